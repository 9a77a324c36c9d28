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
    return questionAnswers.isEmpty() ? true : questionAnswers.dequeue();
}

QStringList ScriptedDialogs::openFiles(QWidget *, const QString &title, const QString &filter,
                                       const QString &, bool)
{
    calls.append({QStringLiteral("open"), title, filter});
    return openAnswers.isEmpty() ? QStringList() : openAnswers.dequeue();
}

QString ScriptedDialogs::saveFile(QWidget *, const QString &title, const QString &filter,
                                  const QString &)
{
    calls.append({QStringLiteral("save"), title, filter});
    return saveAnswers.isEmpty() ? QString() : saveAnswers.dequeue();
}

QString ScriptedDialogs::chooseFolder(QWidget *, const QString &title, const QString &)
{
    calls.append({QStringLiteral("folder"), title, QString()});
    return folderAnswers.isEmpty() ? QString() : folderAnswers.dequeue();
}

int ScriptedDialogs::execDialog(QDialog *dialog)
{
    calls.append({QStringLiteral("dialog"), dialog->windowTitle(), QString()});
    return dialogHandler ? dialogHandler(dialog) : int(QDialog::Rejected);
}
