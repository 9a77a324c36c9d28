#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QMessageBox;
class QWidget;

// Every modal interaction of both programs goes through one provider, so that tests can answer
// message boxes, questions, file dialogs and modal windows without entering a modal loop.
class DialogProvider
{
public:
    enum class BoxIcon { None, Information, Warning, Error, Question };

    virtual ~DialogProvider() = default;

    virtual void showMessage(QWidget *parent, const QString &caption, const QString &text,
                             BoxIcon icon) = 0;
    // A question with OK and Cancel; true for OK.
    virtual bool askOkCancel(QWidget *parent, const QString &caption, const QString &text) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool askYesNo(QWidget *parent, const QString &caption, const QString &text) = 0;

    // What a file dialog asks for. Filters are given in the "description|patterns|..." form
    // the windows use.
    struct FileRequest
    {
        FileRequest(const QString &title, const QString &filter, const QString &folder = {})
            : title(title), filter(filter), folder(folder)
        {
        }

        QString title;
        QString filter;
        QString folder;
        // The filter (from 1, in the order of the filter text) the dialog opens on; on
        // return, the one the user had chosen.
        int filterIndex = 1;
        // Save dialogs: the extension (without the dot) a name typed without one receives.
        QString defaultSuffix;
        bool multiple = false; // open dialogs: several files may be chosen
    };
    // An empty result means the user cancelled.
    virtual QStringList openFiles(QWidget *parent, FileRequest &request) = 0;
    virtual QString saveFile(QWidget *parent, FileRequest &request) = 0;
    QStringList openFiles(QWidget *parent, const QString &title, const QString &filter,
                          const QString &folder, bool multiple)
    {
        FileRequest request(title, filter, folder);
        request.multiple = multiple;
        return openFiles(parent, request);
    }
    QString saveFile(QWidget *parent, const QString &title, const QString &filter,
                     const QString &folder)
    {
        FileRequest request(title, filter, folder);
        return saveFile(parent, request);
    }
    virtual QString chooseFolder(QWidget *parent, const QString &title, const QString &folder) = 0;
    // Runs a window modally; returns its QDialog::DialogCode.
    virtual int execDialog(QDialog *dialog) = 0;
};

namespace Dialogs {

DialogProvider &provider();
// Installs a provider (tests); nullptr brings back the real dialogs. Not owned.
void setProvider(DialogProvider *provider);

// "description|patterns|..." into Qt's "description (patterns);;..." form.
QString toQtFilter(const QString &filter);

// Installs Qt's own Chinese texts (OK, Cancel, Yes, No, the file dialogs) for the Chinese
// interface, whatever the system language; false when the translation files are missing.
bool loadQtTranslations();

// Widens a message box so that its caption shows whole in the title bar: Qt sizes the box
// by its text only, and a short text cuts a long caption off.
void fitCaption(QMessageBox &box);

// Shorthands for the boxes the programs show.
void information(QWidget *parent, const QString &caption, const QString &text);
void error(QWidget *parent, const QString &caption, const QString &text);
bool askOkCancel(QWidget *parent, const QString &caption, const QString &text);
bool askYesNo(QWidget *parent, const QString &caption, const QString &text);

} // namespace Dialogs
