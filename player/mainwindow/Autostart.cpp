/*
 * Reads and writes an XDG autostart entry for the player. write builds the Exec value with
 * quoteExec and stores it through QSaveFile. isOn reads the Exec key of the [Desktop Entry] group
 * with execValueOf, splits it with parseExec and compares the result with the program path plus
 * the hide switch. parseExec undoes the desktop-entry string escapes before it undoes the
 * command-line quoting.
 */
#include "Autostart.h"


#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QLatin1String HideSwitch(" /hide");

// Characters that make the desktop-entry format ask for a quoted argument.
bool needsQuotes(const QString &argument)
{
    // An empty argument is quoted, so it is written as "" and parseExec reads it back as an empty
    // argument instead of dropping it.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (argument.isEmpty())
        return true;
    for (const QChar c : argument)
        if (reserved.contains(c))
            return true;
    return false;
}

// The Exec value is first a desktop-entry string, whose own escapes are undone before the
// command line is split.
QString unescapeString(const QString &value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        // Any other escaped character stands for itself, so a doubled backslash becomes one.
        default: out += next; break;
        }
    }
    return out;
}

QString execValueOf(const QString &entryFile)
{
    QFile file(entryFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Only Exec keys under [Desktop Entry] count; any later group header ends that group.
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (inMainGroup && line.startsWith(QLatin1String("Exec"))) {
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            // The key must be exactly Exec after trimming, so keys such as ExecX or Exec[xx] are
            // skipped.
            if (equals > 0 && line.left(equals).trimmed() == QLatin1String("Exec"))
                return line.mid(equals + 1).trimmed();
        }
    }
    return QString();
}

} // namespace

Autostart::Autostart(QString entryFile, QString programPath)
    : m_entryFile(std::move(entryFile)), m_programPath(std::move(programPath))
{
}

Autostart Autostart::forRunningProgram()
{
    // An unset or empty XDG_CONFIG_HOME falls back to ~/.config.
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty())
        configHome = QDir::homePath() + QLatin1String("/.config");
    return Autostart(configHome + QLatin1String("/autostart/Auto_Velmaris.desktop"),
                     QCoreApplication::applicationFilePath());
}

QString Autostart::expectedCommand() const
{
    return m_programPath + HideSwitch;
}

bool Autostart::isOn() const
{
    const QStringList arguments = parseExec(execValueOf(m_entryFile));
    // The parsed arguments are joined with single spaces before the comparison: for the path /a
    // b/v the entry Exec="/a b/v" /hide parses to two arguments that join to "/a b/v /hide".
    return !arguments.isEmpty() && arguments.join(QLatin1Char(' ')) == expectedCommand();
}

void Autostart::write(bool on)
{
    if (!on) {
        QFile::remove(m_entryFile);
        return;
    }
    // QSaveFile replaces the entry only on commit, so a write that fails leaves the old entry in
    // place.
    QDir().mkpath(QFileInfo(m_entryFile).absolutePath());
    QSaveFile file(m_entryFile);
    if (!file.open(QIODevice::WriteOnly))
        return;
    const QString text = QLatin1String("[Desktop Entry]\nType=Application\nName=Velmaris\nExec=") +
                         quoteExec({m_programPath, HideSwitch.mid(1)}) +
                         QLatin1String("\nX-GNOME-Autostart-enabled=true\n");
    file.write(text.toUtf8());
    file.commit();
}

QString Autostart::quoteExec(const QStringList &arguments)
{
    QStringList quoted;
    for (QString argument : arguments) {
        if (needsQuotes(argument)) {
            QString inner;
            for (const QChar c : argument) {
                if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                    c == QLatin1Char('\\'))
                    inner += QLatin1Char('\\');
                inner += c;
            }
            argument = QLatin1Char('"') + inner + QLatin1Char('"');
        }
        // A literal percent sign is doubled because single ones start field codes in Exec.
        argument.replace(QLatin1Char('%'), QLatin1String("%%"));
        // The value is a desktop-entry string too, whose backslashes are escaped once more.
        argument.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        quoted.append(argument);
    }
    return quoted.join(QLatin1Char(' '));
}

QStringList Autostart::parseExec(const QString &execValue)
{
    const QString command = unescapeString(execValue);
    QStringList arguments;
    QString current;
    bool inQuotes = false;
    bool hasArgument = false;
    for (qsizetype i = 0; i < command.size(); ++i) {
        const QChar c = command.at(i);
        if (inQuotes) {
            // Inside quotes a backslash takes the next character literally, undoing the escapes
            // quoteExec added.
            if (c == QLatin1Char('\\') && i + 1 < command.size())
                current += command.at(++i);
            else if (c == QLatin1Char('"'))
                inQuotes = false;
            else
                current += c;
        } else if (c == QLatin1Char('"')) {
            // A quote starts an argument even when nothing follows it, so "" yields an empty
            // argument.
            inQuotes = hasArgument = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (hasArgument)
                arguments.append(current);
            current.clear();
            hasArgument = false;
        } else {
            current += c;
            hasArgument = true;
        }
    }
    if (hasArgument)
        arguments.append(current);
    // Percent signs are restored only after splitting.
    for (QString &argument : arguments)
        argument.replace(QLatin1String("%%"), QLatin1String("%"));
    return arguments;
}
