#include "Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>
#include <QRegularExpression>
#include <QTranslator>

namespace {

class QtDialogProvider : public DialogProvider
{
public:
    void showMessage(QWidget *parent, const QString &caption, const QString &text,
                     BoxIcon icon) override
    {
        QMessageBox box(toQtIcon(icon), caption, text, QMessageBox::Ok, parent);
        Dialogs::fitCaption(box);
        box.exec();
    }

    bool askOkCancel(QWidget *parent, const QString &caption, const QString &text) override
    {
        QMessageBox box(QMessageBox::Question, caption, text,
                        QMessageBox::Ok | QMessageBox::Cancel, parent);
        Dialogs::fitCaption(box);
        return box.exec() == QMessageBox::Ok;
    }

    bool askYesNo(QWidget *parent, const QString &caption, const QString &text) override
    {
        QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                        parent);
        Dialogs::fitCaption(box);
        return box.exec() == QMessageBox::Yes;
    }

    QStringList openFiles(QWidget *parent, FileRequest &request) override
    {
        QFileDialog dialog(parent, request.title, request.folder,
                           Dialogs::toQtFilter(request.filter));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles
                                            : QFileDialog::ExistingFile);
        return run(dialog, request);
    }

    QString saveFile(QWidget *parent, FileRequest &request) override
    {
        QFileDialog dialog(parent, request.title, request.folder,
                           Dialogs::toQtFilter(request.filter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(request.defaultSuffix);
        const QStringList chosen = run(dialog, request);
        return chosen.isEmpty() ? QString() : chosen.first();
    }

    QString chooseFolder(QWidget *parent, const QString &title, const QString &folder) override
    {
        return QFileDialog::getExistingDirectory(parent, title, folder);
    }

    int execDialog(QDialog *dialog) override { return dialog->exec(); }

private:
    static QStringList run(QFileDialog &dialog, FileRequest &request)
    {
        fitFileDialog(dialog);
        const QStringList filters = dialog.nameFilters();
        const int opening = request.filterIndex - 1;
        if (opening >= 0 && opening < filters.size())
            dialog.selectNameFilter(filters.at(opening));
        if (dialog.exec() != QDialog::Accepted)
            return {};
        const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
        if (chosen >= 0)
            request.filterIndex = int(chosen) + 1;
        return dialog.selectedFiles();
    }

    // Qt's own file dialog opens at a size where long Chinese names, sizes and dates are cut
    // off in their columns; it opens larger, within the screen it shows on.
    static void fitFileDialog(QFileDialog &dialog)
    {
        const QScreen *screen = dialog.parentWidget() ? dialog.parentWidget()->screen()
                                                      : QGuiApplication::primaryScreen();
        QSize size = dialog.sizeHint().expandedTo(QSize(760, 480));
        if (screen)
            size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
        dialog.resize(size);
        // The name column takes the room the others leave; they are as wide as their usual
        // texts. Measured from the font, so they hold at every scale.
        auto *files = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
        if (!files)
            return;
        const QFontMetrics metrics(files->font());
        QHeaderView *header = files->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        const int padding = metrics.height();
        header->resizeSection(1, metrics.horizontalAdvance(QStringLiteral("1023.9 KiB")) + padding);
        header->resizeSection(2, metrics.horizontalAdvance(QStringLiteral("MPEG-4 video")) + padding);
        // The list writes its dates in the system's short form.
        const QString latestDate = QLocale::system().toString(
            QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), QLocale::ShortFormat);
        header->resizeSection(3, metrics.horizontalAdvance(latestDate) + padding);
        if (auto *splitter = dialog.findChild<QSplitter *>(QStringLiteral("splitter")))
            splitter->setSizes({metrics.horizontalAdvance(QLatin1Char('M')) * 12, size.width()});
    }

    static QMessageBox::Icon toQtIcon(BoxIcon icon)
    {
        switch (icon) {
        case BoxIcon::Information: return QMessageBox::Information;
        case BoxIcon::Warning: return QMessageBox::Warning;
        case BoxIcon::Error: return QMessageBox::Critical;
        case BoxIcon::Question: return QMessageBox::Question;
        case BoxIcon::None: break;
        }
        return QMessageBox::NoIcon;
    }
};

DialogProvider *&installed()
{
    static DialogProvider *current = nullptr;
    return current;
}

} // namespace

namespace Dialogs {

DialogProvider &provider()
{
    static QtDialogProvider real;
    return installed() ? *installed() : real;
}

void setProvider(DialogProvider *provider)
{
    installed() = provider;
}

QString toQtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList qtParts;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // A bare extension (".mpeg") means the files that end in it: as a pattern it would
        // match only a file of that very name.
        for (QString &pattern : patterns) {
            if (pattern.startsWith(QLatin1Char('.')))
                pattern.prepend(QLatin1Char('*'));
        }
        // The file dialog shows the patterns after the description itself; a description
        // that names patterns of its own ("媒体列表(*.m3u;*.pls)") would show them twice.
        static const QRegularExpression ownPatterns(
            QStringLiteral("\\s*\\([\\w*?.;, ]*\\*[\\w*?.;, ]*\\)\\s*$"));
        QString description = parts.at(i);
        description.remove(ownPatterns);
        if (description.isEmpty())
            description = parts.at(i);
        qtParts.append(description + QLatin1String(" (") + patterns.join(QLatin1Char(' '))
                       + QLatin1Char(')'));
    }
    return qtParts.join(QLatin1String(";;"));
}

namespace {

// Texts of Qt's file dialogs that its Chinese translation (Qt 6.4) lacks: the file list's type
// column names folders and drives in English otherwise.
class MissingQtTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return QString();
        static const struct
        {
            const char *source;
            const char *chinese;
        } texts[] = {{"Folder", "文件夹"}, {"Drive", "驱动器"}, {"File", "文件"},
                     {"%1 File", "%1 文件"}, {"Shortcut", "快捷方式"}, {"Alias", "别名"},
                     {"Unknown", "未知"}};
        for (const auto &text : texts) {
            if (qstrcmp(sourceText, text.source) == 0)
                return QString::fromUtf8(text.chinese);
        }
        return QString();
    }
};

} // namespace

bool loadQtTranslations()
{
    static bool loaded = [] {
        QCoreApplication::installTranslator(new MissingQtTexts(qApp));
        auto *translator = new QTranslator(qApp);
        if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            delete translator;
            return false;
        }
        return QCoreApplication::installTranslator(translator);
    }();
    return loaded;
}

void fitCaption(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    // The title bar font is the window manager's; the application font, bold, is a fair
    // stand-in. Room is left for the window manager's buttons at the right end of the bar.
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int buttonsRoom = 4 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // Qt adds the application's display name to the title the window manager shows.
    QString shown = box.windowTitle();
    const QString displayName = QGuiApplication::applicationDisplayName();
    if (!displayName.isEmpty() && displayName != shown)
        shown += QStringLiteral(" \u2014 ") + displayName;
    const int width = QFontMetrics(titleFont).horizontalAdvance(shown) + buttonsRoom;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

void information(QWidget *parent, const QString &caption, const QString &text)
{
    provider().showMessage(parent, caption, text, DialogProvider::BoxIcon::Information);
}

void error(QWidget *parent, const QString &caption, const QString &text)
{
    provider().showMessage(parent, caption, text, DialogProvider::BoxIcon::Error);
}

bool askOkCancel(QWidget *parent, const QString &caption, const QString &text)
{
    return provider().askOkCancel(parent, caption, text);
}

bool askYesNo(QWidget *parent, const QString &caption, const QString &text)
{
    return provider().askYesNo(parent, caption, text);
}

} // namespace Dialogs
