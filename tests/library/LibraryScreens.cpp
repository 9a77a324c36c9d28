// Shows the library's windows one after the other for screenshots (docs/): run under Xvfb,
// it prints "ready <name>" when a window is on screen and waits for a line on its input
// before going on, so a script can take the picture with `import -window root`.
#include "TempFolder.h"

#include "AppPaths.h"
#include "mediadata/LibraryCategories.h"
#include "mediadata/LibraryDatabase.h"
#include "mediadata/LibraryModel.h"
#include "mediadata/LibraryStatements.h"
#include "medialist/TNetMFrm.h"
#include "ui_TNetMFrm.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include <cstdio>
#include <iostream>
#include <string>

namespace {
void waitForShot(const char *name, QWidget *window)
{
    window->move(40, 40);
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        std::fprintf(stderr, "%s was not shown\n", name);
    QTest::qWait(300);
    std::printf("ready %s\n", name);
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TempFolder folder;
    AppPaths::setProgramFolderForTesting(folder.path());
    QString error;
    if (!LibraryDatabase::ensureOpen(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    LibraryModel films;
    films.run(LibraryStatements::category(235, QString(), LibraryDatabase::engine()),
              LibraryCategories::tableFor(235), &error);
    TNetMFrm record;
    record.setCategory(235);
    record.setRecord(films.currentRecord());
    waitForShot("netmfrm-film", &record);
    return 0;
}
