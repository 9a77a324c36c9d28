// Shows the library's windows one after the other and takes a screenshot of each with
// `import -window root` into the folder given as the argument. Run under Xvfb (with a window
// manager for the captions): not a test, it makes the pictures under docs/.
#include "TempFolder.h"

#include "AppPaths.h"
#include "mediadata/LibraryDatabase.h"
#include "mediadata/LibraryModel.h"
#include "medialist/TNetMFrm.h"
#include "medialist/TlstFrm.h"
#include "ui_TlstFrm.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>

namespace {
QString outFolder;

void shoot(const char *name, QWidget *window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        std::fprintf(stderr, "%s was not shown\n", name);
    QTest::qWait(500);
    const QString file = outFolder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
    std::printf("%s\n", qPrintable(file));
}

// The library's rows come from its own thread.
void waitForRows(TlstFrm &list)
{
    (void)QTest::qWaitFor([&list] { return !list.libraryQuery()->isOpening(); }, 10000);
}

void clickNode(TlstFrm &list, int category, int child = -1)
{
    QTreeWidget *tree = list.controls().TreeView1;
    QTreeWidgetItem *node = tree->topLevelItem(2)->child(category - 20);
    node->setExpanded(true);
    if (child >= 0)
        node = node->child(child);
    tree->setCurrentItem(node);
    list.TreeView1Click();
    waitForRows(list);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    outFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    TempFolder folder;
    AppPaths::setProgramFolderForTesting(folder.path());

    TlstFrm list;
    list.move(30, 30);
    list.resize(420, 300);
    clickNode(list, 22);
    shoot("library-category", &list);

    clickNode(list, 23, 5);
    list.QueryLibrary(list.ListMode, QStringLiteral("mms"));
    waitForRows(list);
    shoot("library-search", &list);

    clickNode(list, 23);
    list.libraryQuery()->setCurrentRow(5);
    TNetMFrm record;
    record.move(60, 40);
    record.setCategory(23);
    record.setRecord(list.libraryQuery()->currentRecord());
    list.hide();
    shoot("library-record", &record);
    return 0;
}
