/*
 * Fakes the dialog provider for tests. Constructing one installs it through Dialogs::setProvider,
 * and destroying it installs nullptr, so an instance must outlive every dialog call it should
 * answer. Each interaction first appends a Call record to calls and then answers from its own
 * queue, with a fallback when that queue is empty. Questions fall back to true, file and folder
 * requests to an empty result, and custom dialogs to Rejected unless dialogHandler is set.
 */
#include "ScriptedDialogs.h"

#include <QDialog>

ScriptedDialogs::ScriptedDialogs()
{
    Dialogs::setProvider(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    Dialogs::setProvider(nullptr);
}

QStringList ScriptedDialogs::messages() const
{
    QStringList texts;
    // Keeps only the "message" records, in the order they were shown; questions and file dialogs
    // are left out.
    for (const Call &call : calls)
        if (call.kind == QLatin1String("message"))
            texts.append(call.text);
    return texts;
}

void ScriptedDialogs::showMessage(QWidget *, const QString &caption, const QString &text,
                                  BoxIcon icon)
{
    calls.append({QStringLiteral("message"), caption, text, icon});
}

bool ScriptedDialogs::askOkCancel(QWidget *, const QString &caption, const QString &text)
{
    calls.append({QStringLiteral("question"), caption, text, BoxIcon::Question});
    // Both question kinds draw from questionAnswers, so a script that mixes OK/Cancel and Yes/No
    // questions is answered in the order they are asked.
    return questionAnswers.isEmpty() ? true : questionAnswers.dequeue();
}

bool ScriptedDialogs::askYesNo(QWidget *, const QString &caption, const QString &text)
{
    calls.append({QStringLiteral("yesno"), caption, text, BoxIcon::Question});
    return questionAnswers.isEmpty() ? true : questionAnswers.dequeue();
}

QStringList ScriptedDialogs::openFiles(QWidget *, FileRequest &request)
{
    calls.append({QStringLiteral("open"), request.title, request.filter, BoxIcon::None,
                  request.filterIndex});
    const QStringList chosen = openAnswers.isEmpty() ? QStringList() : openAnswers.dequeue();
    // A filter answer is spent only when files were chosen. A cancelled open leaves both
    // request.filterIndex and the filter queue untouched.
    if (!chosen.isEmpty() && !filterAnswers.isEmpty())
        request.filterIndex = filterAnswers.dequeue();
    return chosen;
}

QString ScriptedDialogs::saveFile(QWidget *, FileRequest &request)
{
    calls.append({QStringLiteral("save"), request.title, request.filter, BoxIcon::None,
                  request.filterIndex, request.defaultSuffix});
    QString chosen = saveAnswers.isEmpty() ? QString() : saveAnswers.dequeue();
    if (chosen.isEmpty())
        return chosen;
    if (!filterAnswers.isEmpty())
        request.filterIndex = filterAnswers.dequeue();
    // Only the last path component is checked for a dot. With suffix "txt", "/tmp/a.b/save" has no
    // dot in "save", so it becomes "/tmp/a.b/save.txt".
    const QString name = chosen.mid(chosen.lastIndexOf(QLatin1Char('/')) + 1);
    if (!request.defaultSuffix.isEmpty() && !name.contains(QLatin1Char('.')))
        chosen += QLatin1Char('.') + request.defaultSuffix;
    return chosen;
}

QString ScriptedDialogs::chooseFolder(QWidget *, const QString &title, const QString &)
{
    calls.append({QStringLiteral("folder"), title, QString()});
    return folderAnswers.isEmpty() ? QString() : folderAnswers.dequeue();
}

int ScriptedDialogs::execDialog(QDialog *dialog)
{
    calls.append({QStringLiteral("dialog"), dialog->windowTitle(), QString()});
    // The dialog's own exec never runs, so no modal loop starts; the handler gets the dialog to
    // inspect or fill and returns its code.
    return dialogHandler ? dialogHandler(dialog) : int(QDialog::Rejected);
}
