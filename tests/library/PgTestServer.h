#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A throw-away PostgreSQL cluster on 127.0.0.1 for the library tests: initdb into a scratch
// folder, pg_ctl start on a free port (no Unix socket), stopped and removed when the test
// program ends. PostgreSQL refuses to run as root, so under root both run as "nobody".
// The superuser is "admin" with a password that exists only for the test.
class PgTestServer
{
public:
    // The one server of this test program, started on first use. When it cannot start,
    // available() is false and reason() says why, so the tests can skip with it.
    static PgTestServer &instance();
    // Stops and removes the server if one was started; the test program's main calls it
    // before its application object goes.
    static void shutdown();
    ~PgTestServer();

    bool available() const { return m_port != 0; }
    QString reason() const { return m_reason; }
    int port() const { return m_port; }
    static QString user() { return QStringLiteral("admin"); }
    static QString password() { return QStringLiteral("throwaway-Secret-7"); }

    // Creates a new, empty database for one test and returns its name (empty on failure,
    // with the driver's text in error).
    QString createDatabase(QString *error);
    // Stops the server at once (its clients' connections drop) and starts it again on the
    // same port; false when it did not come back.
    bool restart();

private:
    void stop();
    PgTestServer();
    bool start();
    bool run(const QString &program, const QStringList &arguments, int timeoutMs,
             QString *output);

    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_bin;
    QString m_data;
    int m_port = 0;
    int m_databases = 0;
    bool m_asNobody = false;
    QString m_reason;
};
