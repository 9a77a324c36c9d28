/*
 * Stands in for the dialog provider so that message boxes are written to standard error and never
 * shown, both for tests that run the tool as a separate process and for runs without a display.
 * installIfRequested installs the tab-separated form only when VELMARIS_TOOL_BOX_ECHO is 1.
 * installForNoDisplay installs the plain "caption: text" form, but leaves the test's form in place
 * when that variable is 1. Each provider is a function-local static, so it outlives every dialog
 * call made through it.
 */
#include "BoxEcho.h"

#include "Dialogs.h"

#include <QDialog>

#include <cstdio>

namespace BoxEcho {
namespace {

class EchoProvider : public DialogProvider
{
public:
    explicit EchoProvider(bool plain) : m_plain(plain) {}

    void showMessage(QWidget *, const QString &caption, const QString &text, BoxIcon icon) override
    {
        echo(iconName(icon), caption, text);
    }
    bool askOkCancel(QWidget *, const QString &caption, const QString &text) override
    {
        echo("question", caption, text);
        // Questions are answered yes so that a run under test goes on without anyone at the
        // keyboard.
        return true;
    }
    bool askYesNo(QWidget *, const QString &caption, const QString &text) override
    {
        echo("question", caption, text);
        return true;
    }
    QStringList openFiles(QWidget *, FileRequest &) override { return {}; }
    QString saveFile(QWidget *, FileRequest &) override { return {}; }
    QString chooseFolder(QWidget *, const QString &, const QString &) override { return {}; }
    int execDialog(QDialog *) override { return QDialog::Rejected; }

private:
    bool m_plain;

    static const char *iconName(BoxIcon icon)
    {
        switch (icon) {
        case BoxIcon::Information:
            return "information";
        case BoxIcon::Warning:
            return "warning";
        case BoxIcon::Error:
            return "error";
        case BoxIcon::Question:
            return "question";
        case BoxIcon::None:
            break;
        }
        // BoxIcon::None, and any value outside the listed cases, falls through to "none".
        return "none";
    }
    void echo(const char *icon, const QString &caption, const QString &text) const
    {
        // The plain form uses the locale's 8-bit encoding for a person at a terminal. The tab form
        // uses UTF-8 so a test can parse it whatever the locale.
        if (m_plain)
            std::fprintf(stderr, "%s: %s\n", caption.toLocal8Bit().constData(),
                         text.toLocal8Bit().constData());
        else
            std::fprintf(stderr, "box\t%s\t%s\t%s\n", icon, caption.toUtf8().constData(),
                         text.toUtf8().constData());
        // Flushed at once so a reader of stderr sees the line at the moment the box would have
        // appeared.
        std::fflush(stderr);
    }
};

} // namespace

void installIfRequested()
{
    if (qEnvironmentVariable("VELMARIS_TOOL_BOX_ECHO") != QLatin1String("1"))
        return;
    static EchoProvider echo(false);
    Dialogs::setProvider(&echo);
}

void installForNoDisplay()
{
    if (qEnvironmentVariable("VELMARIS_TOOL_BOX_ECHO") == QLatin1String("1"))
        return; // the test's form stays
    static EchoProvider echo(true);
    Dialogs::setProvider(&echo);
}

} // namespace BoxEcho
