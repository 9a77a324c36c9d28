#pragma once

#include <QString>
#include <QStringList>

// Starting with the desktop session: an XDG autostart entry whose Exec line runs this program
// with "/hide". It counts as on only when it names this very program file, so a program that
// was moved reads off and its stale entry is removed at the end of the run.
class Autostart
{
public:
    Autostart(QString entryFile, QString programPath);

    // The entry "Auto_Velmaris.desktop" in $XDG_CONFIG_HOME/autostart for the running program.
    static Autostart forRunningProgram();

    bool isOn() const;
    // Writes the entry when on, removes it when off. Failures are silent: the entry then stays
    // as it was.
    void write(bool on);

    const QString &entryFile() const { return m_entryFile; }

    // The desktop-entry forms of a command line, exposed for tests.
    static QString quoteExec(const QStringList &arguments);
    static QStringList parseExec(const QString &execValue);

private:
    QString expectedCommand() const;

    QString m_entryFile;
    QString m_programPath;
};
