// GoogleTest with an application object (the SQL drivers are plug-ins) and the throw-away
// PostgreSQL server stopped before it goes.
#include "PgTestServer.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    PgTestServer::shutdown();
    return result;
}
