#pragma once

#include <QCoreApplication>

#include <memory>

// An application for one test: the settings writer and the kept threads' answers belong to
// one, as in the programs.
inline std::unique_ptr<QCoreApplication> makeApplication()
{
    static int argc = 1;
    static char name[] = "common_tests";
    static char *argv[] = {name, nullptr};
    return std::make_unique<QCoreApplication>(argc, argv);
}
