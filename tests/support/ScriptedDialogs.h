#pragma once

#include "Dialogs.h"

#include <QList>
#include <QQueue>
#include <functional>

// Answers every modal interaction from a script and records what was asked, so window tests
// check captions and texts and never block on a modal loop. Installed for its lifetime.
class ScriptedDialogs : public DialogProvider
{
public:
    struct Call
    {
        QString kind; // "message", "question", "open", "save", "folder", "dialog"
        QString caption;
        QString text; // message text, or the filter of a file dialog
        BoxIcon icon = BoxIcon::None;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Answers, taken in order; when a queue is empty: OK, and empty file names.
    QQueue<bool> questionAnswers;
    QQueue<QStringList> openAnswers;
    QQueue<QString> saveAnswers;
    QQueue<QString> folderAnswers;
    // Runs for each modal window instead of its loop; returns the dialog code (Rejected when
    // unset).
    std::function<int(QDialog *)> dialogHandler;

    QList<Call> calls;

    QStringList messages() const; // texts of the message boxes shown, in order

    void showMessage(QWidget *parent, const QString &caption, const QString &text,
                     BoxIcon icon) override;
    bool askOkCancel(QWidget *parent, const QString &caption, const QString &text) override;
    QStringList openFiles(QWidget *parent, const QString &title, const QString &filter,
                          const QString &folder, bool multiple) override;
    QString saveFile(QWidget *parent, const QString &title, const QString &filter,
                     const QString &folder) override;
    QString chooseFolder(QWidget *parent, const QString &title, const QString &folder) override;
    int execDialog(QDialog *dialog) override;
};
