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
        QString kind; // "message", "question", "yesno", "open", "save", "folder", "dialog"
        QString caption;
        QString text; // message text, or the filter of a file dialog
        BoxIcon icon = BoxIcon::None;
        int filterIndex = 0;   // file dialogs: the filter they opened on
        QString defaultSuffix = {}; // save dialogs
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Answers, taken in order; when a queue is empty: OK (Yes), and empty file names. A save
    // answer without an extension gets the default suffix, as the real dialog adds it.
    QQueue<bool> questionAnswers;
    QQueue<QStringList> openAnswers;
    QQueue<QString> saveAnswers;
    QQueue<QString> folderAnswers;
    // The filter the user picks in the next file dialogs; the one it opened on when empty.
    QQueue<int> filterAnswers;
    // Runs for each modal window instead of its loop; returns the dialog code (Rejected when
    // unset).
    std::function<int(QDialog *)> dialogHandler;

    QList<Call> calls;

    QStringList messages() const; // texts of the message boxes shown, in order

    void showMessage(QWidget *parent, const QString &caption, const QString &text,
                     BoxIcon icon) override;
    bool askOkCancel(QWidget *parent, const QString &caption, const QString &text) override;
    bool askYesNo(QWidget *parent, const QString &caption, const QString &text) override;
    using DialogProvider::openFiles;
    using DialogProvider::saveFile;
    QStringList openFiles(QWidget *parent, FileRequest &request) override;
    QString saveFile(QWidget *parent, FileRequest &request) override;
    QString chooseFolder(QWidget *parent, const QString &title, const QString &folder) override;
    int execDialog(QDialog *dialog) override;
};
