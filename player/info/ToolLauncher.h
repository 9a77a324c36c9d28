#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Starts the update tool, which is installed beside the player, without waiting for it: with
// "/update" when the user asks for an online update, and with "/tip" at most once per run to
// fetch a new online tip. Only the program folder is searched: a program called "tool" found
// elsewhere on the search path could be anything.
class ToolLauncher
{
public:
    // Starts program with arguments in workingFolder, detached; true when it started.
    using Starter = std::function<bool(const QString &program, const QStringList &arguments,
                                       const QString &workingFolder)>;

    static const QString UpdateErrorText;

    explicit ToolLauncher(QString programFolder, Starter starter = startDetached);

    QString toolPath() const;

    // "tool /update", its window shown by the tool itself.
    bool startUpdate();
    // "tool /tip", unless it already started in this run. A start that fails is tried again
    // at the next call; true only when this call started it.
    bool startTipOnce();
    bool TipToolStarted() const { return m_tipToolStarted; }

    static bool startDetached(const QString &program, const QStringList &arguments,
                              const QString &workingFolder);

private:
    bool start(const QString &option);

    QString m_programFolder;
    Starter m_starter;
    bool m_tipToolStarted = false;
};
