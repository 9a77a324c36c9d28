/*
 * Runs a throw-away PostgreSQL cluster for the tests. A single process-wide instance is made on
 * first use. Its constructor finds initdb and pg_ctl, builds a cluster with a password user in a
 * temporary folder and starts it on a free TCP port of the local host. m_port is nonzero only
 * while that server runs, and stop and restart check it before calling pg_ctl. createDatabase
 * gives each caller a new numbered database. As root, every program runs as the user nobody
 * through runuser.
 */
#include "PgTestServer.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpServer>
#include <QVersionNumber>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// The newest server installed the Debian way, else one on the PATH.
QString serverBinFolder()
{
    // Picks the highest version folder that holds initdb. QVersionNumber compares numerically, so
    // 16 beats 9 even though "16" sorts first as text.
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    QVersionNumber best;
    QString folder;
    for (const QString &version : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QVersionNumber number = QVersionNumber::fromString(version);
        if (QFile::exists(root.filePath(version + QStringLiteral("/bin/initdb"))) && number > best) {
            best = number;
            folder = root.filePath(version + QStringLiteral("/bin"));
        }
    }
    // Falls back to an initdb found on the PATH. An empty result means neither exists, and start()
    // reports that.
    if (folder.isEmpty()) {
        const QString initdb = QStandardPaths::findExecutable(QStringLiteral("initdb"));
        if (!initdb.isEmpty())
            folder = QFileInfo(initdb).absolutePath();
    }
    return folder;
}

// Listening on port 0 lets the system choose a free port. The probe closes when it goes out of
// scope, so the port is free again for the server. The result is 0 if listening fails.
int freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

} // namespace

namespace {
PgTestServer *theServer = nullptr;
}

// The constructor starts the server, so the first call can take as long as initdb and pg_ctl do.
PgTestServer &PgTestServer::instance()
{
    if (!theServer)
        theServer = new PgTestServer;
    return *theServer;
}

// Deleting stops the server through the destructor. A later instance() builds and starts a new
// one.
void PgTestServer::shutdown()
{
    delete theServer;
    theServer = nullptr;
}

// A failed start leaves m_port at 0, so stop and restart do nothing, and m_reason keeps the
// explanation.
PgTestServer::PgTestServer()
{
    if (!start())
        m_port = 0;
}

PgTestServer::~PgTestServer()
{
    stop();
}

// Stdout and stderr are merged into one trimmed text. As root the command becomes runuser -u
// nobody -- program arguments, run in the scratch folder that start opens to others. Success needs
// a normal exit with code 0. A process that outlives the timeout is killed, and " (timed out)" is
// added to its output.
bool PgTestServer::run(const QString &program, const QStringList &arguments, int timeoutMs,
                       QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(m_folder->path());
    if (m_asNobody)
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QStringLiteral("nobody"),
                                  QStringLiteral("--"), program} +
                          arguments);
    else
        process.start(program, arguments);
    if (!process.waitForStarted(5000)) {
        *output = process.errorString();
        return false;
    }
    const bool finished = process.waitForFinished(timeoutMs);
    *output = QString::fromLocal8Bit(process.readAll()).trimmed();
    if (!finished) {
        process.kill();
        process.waitForFinished(2000);
        *output += QStringLiteral(" (timed out)");
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool PgTestServer::start()
{
    m_bin = serverBinFolder();
    if (m_bin.isEmpty()) {
        m_reason = QStringLiteral("PostgreSQL server programs (initdb, pg_ctl) are not installed");
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        m_reason = QStringLiteral("Qt's PostgreSQL driver (libqt6sql6-psql) is not installed");
        return false;
    }
    // The scratch folder and everything in it go away when m_folder is destroyed.
    m_folder = std::make_unique<QTemporaryDir>();
    if (!m_folder->isValid()) {
        m_reason = QStringLiteral("no scratch folder: ") + m_folder->errorString();
        return false;
    }
    m_data = m_folder->filePath(QStringLiteral("data"));
    QDir().mkpath(m_data);
    // initdb reads the superuser's password from this file through --pwfile.
    const QString passwordFile = m_folder->filePath(QStringLiteral("password"));
    {
        QFile file(passwordFile);
        file.open(QIODevice::WriteOnly);
        file.write(password().toUtf8() + '\n');
    }

    // PostgreSQL's programs refuse to run as root. The server's data folder must belong to the
    // user it runs as, which here is nobody, and have mode 0700.
    if (::geteuid() == 0) {
        const passwd *nobody = ::getpwnam("nobody");
        if (!nobody || QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty()) {
            m_reason = QStringLiteral("running as root without a user \"nobody\" and runuser "
                                      "to start PostgreSQL as");
            return false;
        }
        m_asNobody = true;
        // The server's user must reach its folder and read the password file.
        ::chmod(QFile::encodeName(m_folder->path()).constData(), 0755);
        ::chmod(QFile::encodeName(passwordFile).constData(), 0644);
        if (::chown(QFile::encodeName(m_data).constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
            m_reason = QStringLiteral("could not hand the data folder to nobody");
            return false;
        }
        ::chmod(QFile::encodeName(m_data).constData(), 0700);
    }

    QString output;
    // Creates user() as superuser with scram-sha-256 password checks, UTF8 encoding and the
    // C.UTF-8 locale. --no-sync skips flushing to disk, and it may take up to two minutes.
    if (!run(m_bin + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), m_data, QStringLiteral("-U"), user(),
              QStringLiteral("--pwfile=") + passwordFile, QStringLiteral("-A"),
              QStringLiteral("scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
              QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync")},
             120000, &output)) {
        m_reason = QStringLiteral("initdb failed: ") + output;
        return false;
    }
    const int port = freePort();
    {
        QFile conf(m_data + QStringLiteral("/postgresql.conf"));
        if (!conf.open(QIODevice::Append)) {
            m_reason = QStringLiteral("could not configure the cluster: ") + conf.errorString();
            return false;
        }
        conf.write(QStringLiteral("\nlisten_addresses = '127.0.0.1'\nport = %1\n"
                                  "unix_socket_directories = ''\nfsync = off\n"
                                  "synchronous_commit = off\nfull_page_writes = off\n")
                       .arg(port)
                       .toUtf8());
    }
    // -w waits up to 60 seconds for the server to accept connections. On failure the reason
    // includes the server log.
    if (!run(m_bin + QStringLiteral("/pg_ctl"),
             {QStringLiteral("-D"), m_data, QStringLiteral("-l"),
              m_data + QStringLiteral("/server.log"), QStringLiteral("-w"),
              QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("start")},
             90000, &output)) {
        QFile log(m_data + QStringLiteral("/server.log"));
        log.open(QIODevice::ReadOnly);
        m_reason = QStringLiteral("pg_ctl start failed: ") + output + QLatin1Char(' ') +
                   QString::fromLocal8Bit(log.readAll());
        return false;
    }
    // The port is recorded only once the server is running.
    m_port = port;
    return true;
}

void PgTestServer::stop()
{
    if (m_port == 0)
        return;
    QString output;
    // Immediate mode stops at once without waiting for open connections to close.
    run(m_bin + QStringLiteral("/pg_ctl"),
        {QStringLiteral("-D"), m_data, QStringLiteral("-m"), QStringLiteral("immediate"),
         QStringLiteral("-w"), QStringLiteral("stop")},
        30000, &output);
    m_port = 0;
}

bool PgTestServer::restart()
{
    if (m_port == 0)
        return false;
    QString output;
    // Immediate mode drops every open connection. The configuration is unchanged, so the server
    // comes back on the same port.
    return run(m_bin + QStringLiteral("/pg_ctl"),
               {QStringLiteral("-D"), m_data, QStringLiteral("-l"),
                m_data + QStringLiteral("/server.log"), QStringLiteral("-m"),
                QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("-t"),
                QStringLiteral("60"), QStringLiteral("restart")},
               90000, &output);
}

QString PgTestServer::createDatabase(QString *error)
{
    if (!available()) {
        *error = m_reason;
        return QString();
    }
    // The names follow a counter of this server: library_test_1, library_test_2 and so on.
    const QString name = QStringLiteral("library_test_%1").arg(++m_databases);
    const QString connection = QStringLiteral("pg_test_admin");
    bool ok = false;
    {
        // The admin connection goes to the postgres maintenance database as the superuser. The
        // inner scope ends this handle before removeDatabase, which Qt needs so that no copy of
        // the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(m_port);
        db.setDatabaseName(QStringLiteral("postgres"));
        db.setUserName(user());
        db.setPassword(password());
        if (db.open()) {
            QSqlQuery query(db);
            // The name is ours (a counter), not outside text.
            ok = query.exec(QStringLiteral("create database ") + name);
            if (!ok)
                *error = query.lastError().text();
        } else {
            *error = db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok ? name : QString();
}
