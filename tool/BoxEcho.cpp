#include "BoxEcho.h"

#include "Dialogs.h"

#include <QDialog>

#include <cstdio>

namespace BoxEcho {
namespace {

class EchoProvider : public DialogProvider
{
public:
    void showMessage(QWidget *, const QString &caption, const QString &text, BoxIcon icon) override
    {
        echo(iconName(icon), caption, text);
    }
    bool askOkCancel(QWidget *, const QString &caption, const QString &text) override
    {
        echo("question", caption, text);
        return true;
    }
    QStringList openFiles(QWidget *, const QString &, const QString &, const QString &,
                          bool) override
    {
        return {};
    }
    QString saveFile(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString chooseFolder(QWidget *, const QString &, const QString &) override { return {}; }
    int execDialog(QDialog *) override { return QDialog::Rejected; }

private:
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
        return "none";
    }
    static void echo(const char *icon, const QString &caption, const QString &text)
    {
        std::fprintf(stderr, "box\t%s\t%s\t%s\n", icon, caption.toUtf8().constData(),
                     text.toUtf8().constData());
        std::fflush(stderr);
    }
};

} // namespace

void installIfRequested()
{
    if (qEnvironmentVariable("VELMARIS_TOOL_BOX_ECHO") != QLatin1String("1"))
        return;
    static EchoProvider echo;
    Dialogs::setProvider(&echo);
}

} // namespace BoxEcho
