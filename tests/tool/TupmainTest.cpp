/*
 * Runs the update tool's window (Tupmain) against a local HTTP test server, inside a fresh
 * temporary program folder, with every message box captured by ScriptedDialogs. Each test then
 * checks the visible outcome: the window state, the label text, the boxes shown, the files left in
 * the folder and the requests the server saw. init gives every test slot a new folder, server and
 * recorder, and cleanup tears them down in reverse order. writeSettings, serveManifest and
 * offerPackage build the settings file, the routes and a tool already showing an offer. The
 * data-driven slots pair a _data table with a body that fetches its row by column name.
 */
#include "Tupmain.h"
#include "AppPaths.h"
#include "FullDisk.h"
#include "Gb18030.h"
#include "IniFile.h"
#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "TestHttpServer.h"
#include "TestSigner.h"
#include "UpdateClient.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <sys/stat.h>

#include <memory>

namespace {
// These must match the tool's texts exactly, since they are compared with the label and with
// m_dialogs->messages(). CannotConnect is expected for failed version checks, Refused for a
// package that fails its checks, CannotStart when the downloaded program cannot be run, and
// NothingNewer is the label when no newer version is found.
const QString CannotConnect = QStringLiteral("无法连接到服务器!");
const QString Refused = QStringLiteral("升级数据包校验失败!");
const QString CannotStart = QStringLiteral("升级程序update.exe调用出错或不存在!");
const QString NothingNewer = QStringLiteral("未发现最新版本的升级数据包。");
// Its Version 9.0 beats the "1.0" that offerPackage writes to sysversion, so the tool offers a
// package, and it equals the version the default manifest names.
const QByteArray NewerInfo = "[Info]\r\nVersion=9.0\r\nDbVersion=1.5\r\nTlVersion=1.2\r\n";

// The manifest tool/sign-package.sh writes for a package.
QByteArray manifestFor(const QByteArray &package, const QByteArray &version = "9.0",
                       qint64 size = -1)
{
    // Each line ends with CRLF, and the hash is lowercase hex from toHex. A negative size means
    // the package's real length, so a 4-byte package gives "Size=4". A non-negative size lets a
    // test announce a wrong length.
    return "Package=update.exe\r\nVersion=" + version + "\r\nSize=" +
           QByteArray::number(size < 0 ? package.size() : size) + "\r\nSHA256=" +
           QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex() + "\r\n";
}
} // namespace

// The tool's window against a local server: the check, the tip, the download and its check,
// and every way a request can fail, in interactive and silent runs.
class TupmainTest : public QObject
{
    Q_OBJECT

private:
    // Recreated by init for every test slot and reset by cleanup, so no test sees another's files,
    // routes or recorded boxes.
    std::unique_ptr<TempFolder> m_folder;
    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<ScriptedDialogs> m_dialogs;

    // Writes the whole file each time, so a later call replaces the server and key set earlier. An
    // empty key leaves out the PublicKey line, which is how the "no key" and failure tests run
    // without a trusted key. The bgImage entry lets onlineTip check that other sections survive a
    // rewrite.
    void writeSettings(const QString &server, const QString &key = QString())
    {
        QByteArray ini =
            "[bgImage]\r\nbgFile=/home/user/bg.jpg\r\n[Update]\r\nServer=" + server.toUtf8() +
            "\r\n";
        if (!key.isEmpty())
            ini += "PublicKey=" + key.toLatin1() + "\r\n";
        m_folder->write("plyset.ini", ini);
    }

    // ReadInstalledVersion runs here, before any command line, so a test must write sysversion
    // before calling makeTool or the tool sees the old value.
    std::unique_ptr<Tupmain> makeTool()
    {
        auto tool = std::make_unique<Tupmain>();
        // Short limits keep a silent server from holding a test up.
        tool->findChild<UpdateClient *>(QStringLiteral("NMHTTP1"))->setLimits(800, 3000);
        tool->ReadInstalledVersion();
        return tool;
    }

    // The finders go by object name and return null if a widget is renamed, which makes the
    // calling test crash instead of fail.
    static QLabel *label(Tupmain &tool) { return tool.findChild<QLabel *>("Label1"); }
    static QPushButton *startButton(Tupmain &tool)
    {
        return tool.findChild<QPushButton *>("BitBtn2");
    }
    static QProgressBar *gauge(Tupmain &tool) { return tool.findChild<QProgressBar *>("CGauge1"); }

    QString updateFolder() const { return m_folder->file("update"); }
    QStringList updateFolderFiles() const
    {
        // Hidden is included so that leftover dot-files count as leftovers. Directories are not
        // listed, and a missing folder gives an empty list.
        return QDir(updateFolder()).entryList(QDir::Files | QDir::Hidden);
    }

    // A failed QCOMPARE here returns only from this helper, but QtTest still marks the test
    // failed. With no recorded calls, the check passes.
    void checkEveryBoxIsTheToolsSimpleBox() const
    {
        for (const ScriptedDialogs::Call &call : m_dialogs->calls) {
            QCOMPARE(call.caption, QStringLiteral("Velmaris在线升级"));
            QCOMPARE(call.icon, DialogProvider::BoxIcon::None);
        }
    }

    // A signed manifest for package, by a key the settings trust.
    void serveManifest(const QByteArray &package, const QByteArray &version = "9.0")
    {
        // The manifest is signed and trusted with the same signer's key, so the signature check
        // passes and any refusal comes from the package itself.
        const TestSigner signer;
        const QByteArray manifest = manifestFor(package, version);
        m_server->setRoute("/download/update.manifest", TestHttpServer::answer(200, manifest));
        m_server->setRoute("/download/update.manifest.sig",
                           TestHttpServer::answer(200, signer.sign(manifest)));
        writeSettings(m_server->baseUrl(), signer.publicKey());
    }

    // An offer of a newer version and a package route; returns the tool, its offer shown.
    std::unique_ptr<Tupmain> offerPackage(bool silentRun)
    {
        // The tests read the result as soon as HandleCommandLine returns, so the check must be
        // finished by then. silentRun picks /autoupdate, which shows no boxes for most failures.
        m_server->setRoute("/download/verinfo.ini", TestHttpServer::answer(200, NewerInfo));
        m_folder->write("sysversion", "1.0\n");
        auto tool = makeTool();
        tool->HandleCommandLine({silentRun ? "/autoupdate" : "/update"});
        return tool;
    }

private Q_SLOTS:
    // The program folder is redirected before anything resolves paths. The default settings point
    // at the started server with no key, so tests that need a key call writeSettings again.
    void init()
    {
        m_folder = std::make_unique<TempFolder>();
        AppPaths::setProgramFolderForTesting(m_folder->path());
        m_server = std::make_unique<TestHttpServer>();
        QVERIFY(m_server->start());
        m_dialogs = std::make_unique<ScriptedDialogs>();
        writeSettings(m_server->baseUrl());
    }

    // The program folder is reset before the temporary folder is deleted, so nothing can still
    // resolve paths into the removed folder.
    void cleanup()
    {
        m_dialogs.reset();
        m_server.reset();
        AppPaths::setProgramFolderForTesting(QString());
        m_folder.reset();
    }

    // installed is written to sysversion with a newline added. verinfo is served as verinfo.ini,
    // and newer says whether the tool must offer a package.
    void versionCheck_data()
    {
        QTest::addColumn<QByteArray>("installed"); // a null array: no "sysversion" file
        QTest::addColumn<QByteArray>("verinfo");
        QTest::addColumn<bool>("newer");

        QTest::newRow("1.5 then 1.6") << QByteArray("1.5") << QByteArray("Version=1.6\r\n") << true;
        QTest::newRow("1.5 then 1.5")
            << QByteArray("1.5") << QByteArray("Version=1.5\r\n") << false;
        // Versions are compared as bytes: at the third byte, '1' is less than '9', so "1.10" is
        // not newer than "1.9".
        QTest::newRow("1.9 then 1.10 (by text)")
            << QByteArray("1.9") << QByteArray("Version=1.10\r\n") << false;
        // With no sysversion the installed version is empty, so any non-empty server version is
        // newer.
        QTest::newRow("nothing installed then 1.0")
            << QByteArray() << QByteArray("[Info]\r\nVersion=1.0\r\n") << true;
        // Without a Version key the server version is empty, and an empty version is never newer.
        QTest::newRow("no Version line")
            << QByteArray("1.0") << QByteArray("[Info]\r\nDbVersion=2.0\r\nTlVersion=3.0\r\n")
            << false;
        QTest::newRow("key in small letters")
            << QByteArray("1.5") << QByteArray("[Info]\r\nversion=1.6\r\n") << true;
        // The key is taken with the blank, "Version ", which does not match, so the value is
        // empty.
        QTest::newRow("blank before =")
            << QByteArray("1.5") << QByteArray("Version =1.6\r\n") << false;
        // The value keeps its leading blank, and a blank (0x20) sorts below '1', so " 1.6" is not
        // newer than "1.5".
        QTest::newRow("blank after = stays")
            << QByteArray("1.5") << QByteArray("Version= 1.6\r\n") << false;
        QTest::newRow("lines ended by LF")
            << QByteArray("1.5") << QByteArray("Tl=1\nVersion=1.6\n") << true;
        QTest::newRow("empty answer") << QByteArray("1.5") << QByteArray() << false;
    }

    // Each row is run twice, interactive and then silent, each time with a new tool on the same
    // routes and sysversion.
    void versionCheck()
    {
        QFETCH(QByteArray, installed);
        QFETCH(QByteArray, verinfo);
        QFETCH(bool, newer);
        if (!installed.isNull())
            m_folder->write("sysversion", installed + "\n");
        m_server->setRoute("/download/verinfo.ini", TestHttpServer::answer(200, verinfo));

        for (const bool silentRun : {false, true}) {
            auto tool = makeTool();
            // The newline written after installed is not part of the version the tool reads.
            QCOMPARE(tool->installedVersion(), installed);
            tool->HandleCommandLine({silentRun ? "/autoupdate" : "/update"});
            // When a package is offered, even the silent run stays open and waits for the user.
            if (newer) {
                QVERIFY(tool->isVisible());
                QVERIFY(
                    label(*tool)->text().startsWith(QStringLiteral("发现最新版本的升级数据包:")));
                QVERIFY(startButton(*tool)->isEnabled());
                QVERIFY(!tool->hasEnded());
            } else if (silentRun) {
                QVERIFY(tool->hasEnded());
                QVERIFY(!tool->isVisible());
            } else {
                QCOMPARE(label(*tool)->text(), NothingNewer);
                QVERIFY(!startButton(*tool)->isEnabled());
                QVERIFY(tool->isVisible());
                QVERIFY(!tool->hasEnded());
            }
            // No row shows a box: "nothing newer" is reported only through the label, or not at
            // all when silent.
            QVERIFY(m_dialogs->calls.isEmpty());
        }
    }

    void labelListsTheVersions_data()
    {
        QTest::addColumn<QByteArray>("verinfo");
        QTest::addColumn<QString>("text");
        QTest::newRow("2.1, 1.5, 1.2")
            << QByteArray("[Info]\r\nVersion=2.1\r\nDbVersion=1.5\r\nTlVersion=1.2\r\n")
            << QStringLiteral(
                   "发现最新版本的升级数据包:\n\n主程序2.1\n网络媒体库1.5\n升级程序1.2\n\n"
                   "\t点击“开始”进行下载升级。");
        // The body has no line end, and it is still read. The missing keys leave their label lines
        // with only the fixed text.
        QTest::newRow("no DbVersion and TlVersion")
            << QByteArray("Version=2.1")
            << QStringLiteral("发现最新版本的升级数据包:\n\n主程序2.1\n网络媒体库\n升级程序\n\n"
                              "\t点击“开始”进行下载升级。");
    }

    void labelListsTheVersions()
    {
        QFETCH(QByteArray, verinfo);
        QFETCH(QString, text);
        m_folder->write("sysversion", "1.0");
        m_server->setRoute("/download/verinfo.ini", TestHttpServer::answer(200, verinfo));
        auto tool = makeTool();
        tool->HandleCommandLine({"/update"});
        QCOMPARE(label(*tool)->text(), text);
        // The gauge stays hidden until a download starts.
        QVERIFY(!gauge(*tool)->isVisible());
    }

    // The 302 points to a relative path. The request list shows that the tool followed it once and
    // made no other request.
    void redirectionIsFollowed()
    {
        TestHttpServer::Route moved;
        moved.status = 302;
        moved.location = "/mirror/verinfo.ini";
        m_server->setRoute("/download/verinfo.ini", moved);
        m_server->setRoute("/mirror/verinfo.ini", TestHttpServer::answer(200, "Version=2.0"));
        m_folder->write("sysversion", "1.0");
        auto tool = makeTool();
        tool->HandleCommandLine({"/update"});
        QVERIFY(startButton(*tool)->isEnabled());
        QCOMPARE(m_server->requests(),
                 (QList<QByteArray>{"/download/verinfo.ini", "/mirror/verinfo.ini"}));
    }

    // boxes is the number of CannotConnect boxes expected. The markers "silent", "404" and "500"
    // are replaced by the local server's address in failedRequest.
    void failedRequest_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("silentRun");
        QTest::addColumn<int>("boxes");

        // closedPort gives a loopback port with nothing listening, so the connection is refused.
        const QString refused =
            QStringLiteral("http://127.0.0.1:%1").arg(TestHttpServer::closedPort());
        // Names under the reserved .invalid top-level domain never resolve.
        const QString unknown = QStringLiteral("http://update.velmaris.invalid");
        // From the connection-failed notice, then again from the failed request.
        QTest::newRow("refused, interactive") << refused << false << 2;
        QTest::newRow("refused, silent") << refused << true << 0;
        QTest::newRow("no answer, interactive") << QStringLiteral("silent") << false << 2;
        QTest::newRow("no answer, silent") << QStringLiteral("silent") << true << 0;
        // An unknown host, an error status, no server or a non-http address gives one box. Silent
        // runs give none in every case.
        QTest::newRow("unknown host, interactive") << unknown << false << 1;
        QTest::newRow("unknown host, silent") << unknown << true << 0;
        QTest::newRow("status 404, interactive") << QStringLiteral("404") << false << 1;
        QTest::newRow("status 404, silent") << QStringLiteral("404") << true << 0;
        QTest::newRow("status 500, interactive") << QStringLiteral("500") << false << 1;
        QTest::newRow("no server configured, interactive") << QString() << false << 1;
        QTest::newRow("no server configured, silent") << QString() << true << 0;
        QTest::newRow("not an http address, interactive")
            << QStringLiteral("ftp://127.0.0.1/") << false << 1;
    }

    void failedRequest()
    {
        QFETCH(QString, server);
        QFETCH(bool, silentRun);
        QFETCH(int, boxes);
        // neverAnswer keeps the request open until the short limits set in makeTool end it.
        if (server == QLatin1String("silent")) {
            TestHttpServer::Route route;
            route.neverAnswer = true;
            m_server->setRoute("/download/verinfo.ini", route);
            server = m_server->baseUrl();
        } else if (server == QLatin1String("404") || server == QLatin1String("500")) {
            m_server->setRoute("/download/verinfo.ini",
                               TestHttpServer::answer(server.toInt(), "Version=9.9"));
            server = m_server->baseUrl();
        }
        // Replaces the settings from init, so the tool asks the chosen address, with no key.
        writeSettings(server);

        auto tool = makeTool();
        tool->HandleCommandLine({silentRun ? "/autoupdate" : "/update"});
        // Every failure ends the tool hidden, whether or not a box was shown.
        QVERIFY(tool->hasEnded());
        QVERIFY(!tool->isVisible());
        // QStringList(boxes, CannotConnect) holds that many copies, so a count of 0 means no box.
        QCOMPARE(m_dialogs->messages(), QStringList(boxes, CannotConnect));
        checkEveryBoxIsTheToolsSimpleBox();
    }

    // stored is appended to the settings before the run, and body is served as tip.txt under
    // contentType. content is the Content value expected afterwards, and rewritten says whether
    // the file must have been replaced.
    void onlineTip_data()
    {
        QTest::addColumn<QByteArray>("stored"); // the whole [OnlineTip] section before the run
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("rewritten");

        QTest::newRow("one line") << QByteArray() << QStringLiteral("今日提示").toUtf8()
                                  << QByteArray("text/plain") << QStringLiteral("今日提示") << true;
        // Only the first line is kept, whether lines end with LF or CRLF.
        QTest::newRow("lines ended by LF")
            << QByteArray() << QStringLiteral("第一行\n第二行\n").toUtf8()
            << QByteArray("text/plain") << QStringLiteral("第一行") << true;
        // The second line looks like a section header. It must not reach the file, or it would add
        // a second bgImage entry.
        QTest::newRow("several lines, one looking like a section")
            << QByteArray("[OnlineTip]\r\nContent=旧提示\r\n")
            << QStringLiteral("第一行\r\n[bgImage]\r\nbgFile=/tmp/other.jpg\r\n").toUtf8()
            << QByteArray("text/plain") << QStringLiteral("第一行") << true;
        // No Content-Type is sent and the bytes are not valid UTF-8, so the tool must decode them
        // as GB18030.
        QTest::newRow("GBK text without a charset")
            << QByteArray() << Gb18030::encode(QStringLiteral("新版本已发布，欢迎升级"))
            << QByteArray() << QStringLiteral("新版本已发布，欢迎升级") << true;
        // A tip equal to the stored one leaves the file byte for byte as it was.
        QTest::newRow("same as stored")
            << QByteArray("[OnlineTip]\r\nContent=同一提示\r\n")
            << QStringLiteral("同一提示\r\n").toUtf8() << QByteArray("text/plain; charset=utf-8")
            << QStringLiteral("同一提示") << false;
        // An empty answer keeps the old tip and leaves the file untouched.
        QTest::newRow("empty") << QByteArray("[OnlineTip]\r\nContent=旧提示\r\n") << QByteArray()
                               << QByteArray("text/plain") << QStringLiteral("旧提示") << false;
    }

    void onlineTip()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, content);
        QFETCH(bool, rewritten);
        // The added section is encoded in GB18030 like the rest of the file, so the tool has to
        // read Chinese text stored that way.
        m_folder->write("plyset.ini",
                        m_folder->read("plyset.ini") + Gb18030::encode(QString::fromUtf8(stored)));
        const QByteArray before = m_folder->read("plyset.ini");
        // Zero-initialised, so a failed stat leaves st_ino at 0 instead of garbage.
        struct stat beforeInfo
        {
        };
        ::stat(QFile::encodeName(m_folder->file("plyset.ini")).constData(), &beforeInfo);
        TestHttpServer::Route route = TestHttpServer::answer(200, body);
        route.contentType = contentType;
        m_server->setRoute("/download/tip.txt", route);

        auto tool = makeTool();
        tool->HandleCommandLine({"/tip"});
        QVERIFY(tool->hasEnded());
        QVERIFY(!tool->isVisible());
        QVERIFY(m_dialogs->calls.isEmpty());

        const IniFile settings(m_folder->file("plyset.ini"));
        QCOMPARE(settings.readString("OnlineTip", "Content", QString()), content);
        // The rewrite must keep the other sections' values, the bgFile path and the server
        // address.
        QCOMPARE(settings.readString("bgImage", "bgFile", QString()),
                 QStringLiteral("/home/user/bg.jpg"));
        QCOMPARE(settings.readString("Update", "Server", QString()), m_server->baseUrl());
        const QByteArray after = m_folder->read("plyset.ini");
        QVERIFY2(!after.contains("/tmp/other.jpg"), "only the first line of a tip is stored");
        struct stat afterInfo
        {
        };
        ::stat(QFile::encodeName(m_folder->file("plyset.ini")).constData(), &afterInfo);
        // A new inode shows that a new file took the old one's place. An unchanged inode together
        // with equal bytes shows the file was not written at all.
        QCOMPARE(afterInfo.st_ino != beforeInfo.st_ino, rewritten);
        if (!rewritten)
            QCOMPARE(after, before);
    }

    // The player fetches a tip at every run: the file must not grow with it.
    void repeatedTipLeavesTheFileAsItWas()
    {
        // The same three-line tip is fetched twice.
        m_server->setRoute("/download/tip.txt",
                           TestHttpServer::answer(200, "first\r\nsecond\r\nthird\r\n"));
        makeTool()->HandleCommandLine({"/tip"});
        const QByteArray once = m_folder->read("plyset.ini");
        makeTool()->HandleCommandLine({"/tip"});
        QCOMPARE(m_folder->read("plyset.ini"), once);
        // Only the first line is stored, and the section appears once, at the end of the file.
        QVERIFY(once.endsWith("[OnlineTip]\r\nContent=first\r\n"));
    }

    // With a length, 1000 bytes come in 1000/250 = 4 pieces, so the maximum is 1000 and the first
    // value is 250. Without one, 250 bytes come in 5 pieces of 50, and the bar reaches its maximum
    // of 100 at the second piece.
    void gauge_data()
    {
        QTest::addColumn<bool>("announceLength");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("piece");

        QTest::newRow("announced length") << true << 1000 << 1000 << 250;
        // Without a length the maximum stays 100: the bar is full after 100 bytes.
        QTest::newRow("no length") << false << 250 << 100 << 50;
    }

    void gauge()
    {
        QFETCH(bool, announceLength);
        QFETCH(int, size);
        QFETCH(int, maximum);
        QFETCH(int, piece);
        // The pause between pieces gives each piece its own progress update. pieces is size/piece,
        // so 4 or 5 here.
        TestHttpServer::Route package = TestHttpServer::answer(200, QByteArray(size, 'p'));
        package.announceLength = announceLength;
        package.pieces = size / piece;
        package.pauseMilliseconds = 80;
        m_server->setRoute("/download/update.exe", package);
        serveManifest(package.body);
        auto tool = offerPackage(false);

        QList<int> values;
        QStringList texts;
        // Records each value and text as it changes, so the intermediate steps can be checked
        // after click returns.
        connect(gauge(*tool), &QProgressBar::valueChanged, this, [&] {
            values.append(gauge(*tool)->value());
            texts.append(gauge(*tool)->text());
        });
        // The checks below run right after click, so the download and its check must be finished
        // when click returns.
        startButton(*tool)->click();

        QVERIFY(gauge(*tool)->isVisible());
        QCOMPARE(gauge(*tool)->maximum(), maximum);
        QCOMPARE(gauge(*tool)->value(), maximum);
        QCOMPARE(gauge(*tool)->text(), QStringLiteral("100%"));
        // It moved on the way, block by block (a slow machine may read two pieces at once).
        QVERIFY(values.size() >= 2);
        QVERIFY(values.first() < maximum);
        // qMin covers the "no length" row, where the piece size of 50 and the maximum of 100 give
        // 50, so any first value must be a multiple of 50.
        QCOMPARE(values.first() % qMin(piece, maximum), 0);
        QVERIFY(std::is_sorted(values.begin(), values.end()));
        // The text is an integer percentage: 250 of 1000 gives 250*100/1000 = 25, shown as "25%".
        for (qsizetype i = 0; i < values.size(); ++i)
            QCOMPARE(texts.at(i), QString::number(values.at(i) * 100 / maximum) + QLatin1Char('%'));
    }

    // kind picks how the package, manifest, signature or settings differ. box is the single
    // message expected, and started says whether the downloaded program must run.
    void package_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("silentRun");
        QTest::addColumn<QString>("box"); // empty when none
        QTest::addColumn<bool>("started");

        QTest::newRow("signed, interactive") << QString("signed") << false << QString() << true;
        QTest::newRow("signed, silent") << QString("signed") << true << QString() << true;
        QTest::newRow("tampered, interactive") << QString("tampered") << false << Refused << false;
        // In a silent run a failed check ends the tool with no box.
        QTest::newRow("tampered, silent") << QString("tampered") << true << QString() << false;
        QTest::newRow("no signature, interactive")
            << QString("no signature") << false << Refused << false;
        QTest::newRow("other key, interactive")
            << QString("other key") << false << Refused << false;
        QTest::newRow("other key, silent") << QString("other key") << true << QString() << false;
        QTest::newRow("no key configured, interactive")
            << QString("no key") << false << Refused << false;
        QTest::newRow("signed but no program, interactive")
            << QString("no program") << false << CannotStart << false;
        // Unlike a failed check, a program that cannot be started is reported even in a silent
        // run.
        QTest::newRow("signed but no program, silent")
            << QString("no program") << true << CannotStart << false;
        // A genuinely signed older release offered as the newest: its manifest names 8.0.
        QTest::newRow("older release replayed, interactive")
            << QString("older version") << false << Refused << false;
        QTest::newRow("older release replayed, silent")
            << QString("older version") << true << QString() << false;
        // The served body is 100000 bytes longer than the Size in the manifest.
        QTest::newRow("package longer than announced")
            << QString("longer") << false << Refused << false;
        QTest::newRow("package shorter than announced")
            << QString("shorter") << false << Refused << false;
        // The server keeps sending past the announced size.
        QTest::newRow("endless package") << QString("endless") << false << Refused << false;
        // The served manifest describes a different body from the one that was signed, so the
        // signature no longer matches.
        QTest::newRow("manifest tampered") << QString("manifest tampered") << false << Refused
                                           << false;
    }

    void package()
    {
        QFETCH(QString, kind);
        QFETCH(bool, silentRun);
        QFETCH(QString, box);
        QFETCH(bool, started);
        // When the build defines a non-zero BUILT_IN_KEY, the tool still has a key without
        // settings, so this row cannot fail as expected.
        if (kind == QLatin1String("no key") && BUILT_IN_KEY)
            QSKIP("this build trusts a key of its own");

        const TestSigner signer;
        const TestSigner stranger;
        const QString marker = m_folder->file("started");
        // The script writes its working directory into the marker, so the test can check both that
        // it ran and where it ran.
        QByteArray script = "#!/bin/sh\necho \"$(pwd)\" > '" + QFile::encodeName(marker) + "'\n";
        if (kind == QLatin1String("no program"))
            script = "this is no program\n";
        // The manifest always describes script, so every change made to served below breaks its
        // hash or its size.
        QByteArray served = script;
        if (kind == QLatin1String("tampered"))
            served += "echo changed on the way\n";
        if (kind == QLatin1String("longer"))
            served += QByteArray(100000, '#');
        if (kind == QLatin1String("shorter"))
            served.chop(1);
        TestHttpServer::Route packageRoute = TestHttpServer::answer(200, served);
        packageRoute.endless = kind == QLatin1String("endless");
        m_server->setRoute("/download/update.exe", packageRoute);
        const QByteArray manifest =
            manifestFor(script, kind == QLatin1String("older version") ? "8.0" : "9.0");
        m_server->setRoute(
            "/download/update.manifest",
            TestHttpServer::answer(200, kind == QLatin1String("manifest tampered")
                                            ? manifestFor(served + "x")
                                            : manifest));
        // For "no signature" the .sig route is never set.
        if (kind != QLatin1String("no signature"))
            m_server->setRoute(
                "/download/update.manifest.sig",
                TestHttpServer::answer(
                    200, (kind == QLatin1String("other key") ? stranger : signer).sign(manifest)));
        writeSettings(m_server->baseUrl(),
                      kind == QLatin1String("no key") ? QString() : signer.publicKey());

        auto tool = offerPackage(silentRun);
        QVERIFY(startButton(*tool)->isEnabled());
        // Kept to show that after a refused package the offer is still on screen.
        const QString offer = label(*tool)->text();
        startButton(*tool)->click();

        QCOMPARE(m_dialogs->messages(), box.isEmpty() ? QStringList() : QStringList{box});
        checkEveryBoxIsTheToolsSimpleBox();
        const QString installed = AppPaths::joinPath(updateFolder(), "update.exe");
        // The program runs as a separate process, so the marker is awaited for up to 5 s instead
        // of checked at once.
        if (started) {
            QVERIFY(tool->hasEnded());
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 5000);
            // The program's working directory must be the update folder, and the kept file must be
            // executable and hold exactly the signed bytes.
            QCOMPARE(m_folder->read("started").trimmed(), QFile::encodeName(updateFolder()));
            QVERIFY(QFileInfo(installed).isExecutable());
            QCOMPARE(m_folder->read("update/update.exe"), script);
        } else if (box.isEmpty()) {
            QVERIFY(tool->hasEnded());
        } else {
            // The window stays as it was, so the user may try again.
            QVERIFY(!tool->hasEnded());
            QVERIFY(tool->isVisible());
            QVERIFY(startButton(*tool)->isEnabled());
            QCOMPARE(label(*tool)->text(), offer);
        }
        if (!started) {
            QVERIFY(!QFile::exists(marker));
            // Only a package that passed every check and then failed to start stays on disk.
            QCOMPARE(QFile::exists(installed), kind == QLatin1String("no program"));
        }
        const QStringList left = updateFolderFiles();
        // At most the package is left, with no temporary or partial files.
        QVERIFY2(left.isEmpty() || left == QStringList{"update.exe"}, qPrintable(left.join(' ')));
        if (kind == QLatin1String("endless"))
            QVERIFY2(m_server->endlessBytesSent() < 64 * 1024 * 1024,
                     "the tool stopped reading soon after the announced size");
        // These kinds fail at the manifest or signature, so the package must not even be
        // requested. For every other kind it is requested exactly once.
        const bool packageAsked = kind != QLatin1String("no signature") &&
                                  kind != QLatin1String("other key") &&
                                  kind != QLatin1String("no key") &&
                                  kind != QLatin1String("older version") &&
                                  kind != QLatin1String("manifest tampered");
        QCOMPARE(m_server->countOf("/download/update.exe"), packageAsked ? 1 : 0);
    }

    // A disk that cannot take the package says so, keeps nothing and starts nothing.
    void fullDiskIsToldAsSuch()
    {
        // The 300 KiB package cannot fit in the 64 KiB disk. The update folder is made a link into
        // that disk, so the tool writes there.
        FullDisk disk(64 * 1024);
        QVERIFY(QFile::link(disk.file("."), updateFolder()));
        const QByteArray package(300 * 1024, 'p');
        m_server->setRoute("/download/update.exe", TestHttpServer::answer(200, package));
        serveManifest(package);
        auto tool = offerPackage(false);
        // The disk is armed only around the click, so the earlier setup writes succeed.
        disk.arm();
        startButton(*tool)->click();
        disk.disarm();
        // The box is expected to show a fixed prefix followed by the cause reported by
        // disk.cause().
        QCOMPARE(m_dialogs->messages(),
                 QStringList{QStringLiteral("无法保存升级数据包：") + disk.cause()});
        // The tool stays open so the user may try again, and nothing is left in the folder.
        QVERIFY(!tool->hasEnded());
        QVERIFY(updateFolderFiles().isEmpty());
    }

    // The maintainer's script signs a package into the form the tool accepts.
    void signingScriptMakesAnAcceptedPackage()
    {
        // The real signing script is run with a test key, so the tool is checked against the
        // script's actual output instead of against manifestFor.
        const TestSigner signer;
        const QString marker = m_folder->file("started");
        const QByteArray script = "#!/bin/sh\ntouch '" + QFile::encodeName(marker) + "'\n";
        QDir().mkpath(m_folder->file("dist"));
        m_folder->write("dist/update.exe", script);
        m_folder->write("key.pem", signer.privateKeyPem());
        QProcess sign;
        // SIGN_SCRIPT is a build-time path. The script takes the key, the package and the version,
        // and the test then reads update.manifest and update.manifest.sig from beside the package.
        sign.start(QStringLiteral(SIGN_SCRIPT),
                   {m_folder->file("key.pem"), m_folder->file("dist/update.exe"), "9.0"});
        QVERIFY(sign.waitForFinished(10000));
        QCOMPARE(sign.exitCode(), 0);
        m_server->setRoute("/download/update.exe", TestHttpServer::answer(200, script));
        m_server->setRoute("/download/update.manifest",
                           TestHttpServer::answer(200, m_folder->read("dist/update.manifest")));
        m_server->setRoute("/download/update.manifest.sig",
                           TestHttpServer::answer(200, m_folder->read("dist/update.manifest.sig")));
        writeSettings(m_server->baseUrl(), signer.publicKey());
        auto tool = offerPackage(false);
        startButton(*tool)->click();
        // If any box appears, its text is printed in the failure message.
        QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join(' ')));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 5000);
    }

    // The manifest describes 400 'q' bytes while 400 'p' bytes are served, so the download runs to
    // the end and is then refused. That gives exactly one Refused box if only one download
    // happened.
    void secondStartDuringTheDownloadIsIgnored()
    {
        TestHttpServer::Route package = TestHttpServer::answer(200, QByteArray(400, 'p'));
        package.pieces = 4;
        package.pauseMilliseconds = 50;
        m_server->setRoute("/download/update.exe", package);
        serveManifest(QByteArray(400, 'q')); // same size, another hash: refused at the end
        auto tool = offerPackage(false);
        bool clicked = false;
        // Clicks start again on the first progress change, while the first click's download is
        // still under way.
        connect(gauge(*tool), &QProgressBar::valueChanged, this, [&] {
            if (!clicked) {
                clicked = true;
                startButton(*tool)->click();
            }
        });
        startButton(*tool)->click();
        QVERIFY(clicked);
        // Only one package request shows that the second click started nothing.
        QCOMPARE(m_server->countOf("/download/update.exe"), 1);
        QCOMPARE(m_dialogs->messages(), QStringList{Refused});
    }

    void closingDuringTheDownloadEndsAndStartsNothing()
    {
        TestHttpServer::Route package = TestHttpServer::answer(200, QByteArray(400, 'p'));
        package.pieces = 4;
        package.pauseMilliseconds = 50;
        m_server->setRoute("/download/update.exe", package);
        serveManifest(package.body);
        auto tool = offerPackage(false);
        // Closes the window on the first progress change, in the middle of the four pieces.
        connect(gauge(*tool), &QProgressBar::valueChanged, tool.get(), &QWidget::close);
        startButton(*tool)->click();
        QVERIFY(tool->hasEnded());
        QVERIFY(m_dialogs->calls.isEmpty());
        // No box is shown and no partial package is kept.
        QVERIFY(updateFolderFiles().isEmpty());
    }

    void enterStartsTheDownloadOnceItIsOffered()
    {
        // An empty Version means nothing newer, so Return on this idle window must not start
        // anything.
        m_server->setRoute("/download/verinfo.ini", TestHttpServer::answer(200, "Version="));
        auto idle = makeTool();
        idle->HandleCommandLine({"/update"});
        QTest::keyClick(idle.get(), Qt::Key_Return);
        QCOMPARE(m_server->countOf("/download/update.manifest"), 0);

        auto tool = offerPackage(false);
        // Once an offer is shown, Return acts as the start button and fetches the manifest.
        QTest::keyClick(tool.get(), Qt::Key_Return);
        QCOMPARE(m_server->countOf("/download/update.manifest"), 1);
    }

    void quitButtonEndsTheTool()
    {
        m_server->setRoute("/download/verinfo.ini", TestHttpServer::answer(200, "Version="));
        auto tool = makeTool();
        // The upper-case switch is still accepted, as the NothingNewer label shows.
        tool->HandleCommandLine({"/UPDATE"});
        QCOMPARE(label(*tool)->text(), NothingNewer);
        QSignalSpy ended(tool.get(), &Tupmain::toolEnded);
        // The quit button must emit toolEnded exactly once and hide the window.
        tool->findChild<QPushButton *>("BitBtn1")->click();
        QCOMPARE(ended.count(), 1);
        QVERIFY(!tool->isVisible());
    }

    void switchesAreTakenInOrder()
    {
        m_server->setRoute("/download/verinfo.ini", TestHttpServer::answer(200, "Version="));
        m_server->setRoute("/download/tip.txt", TestHttpServer::answer(200, "tip"));
        auto tool = makeTool();
        // "update" has no slash and "/updates" is not a switch, so neither makes a request. Then
        // /update checks and /tip fetches and ends the tool.
        tool->HandleCommandLine({"update", "/updates", "/update", "/tip", "/autoupdate"});
        QVERIFY(tool->hasEnded());
        // The test expects autoMode set even though /autoupdate made no second verinfo request.
        QVERIFY(tool->autoMode());
        // The tip ended the tool: the switch after it was not carried out.
        QCOMPARE(m_server->requests(),
                 (QList<QByteArray>{"/download/verinfo.ini", "/download/tip.txt"}));
    }

    void window()
    {
        // Before any command line the window is hidden, start is disabled, the gauge is hidden and
        // the label shows the checking text. The fixed sizes and positions are part of what is
        // checked.
        auto tool = makeTool();
        QCOMPARE(tool->windowTitle(), QStringLiteral("Velmaris在线升级"));
        QCOMPARE(tool->size(), QSize(434, 255));
        QCOMPARE(label(*tool)->pos(), QPoint(128, 32));
        QCOMPARE(label(*tool)->text(), QStringLiteral("正在从服务器检查最新版本的升级包..."));
        QCOMPARE(gauge(*tool)->geometry(), QRect(136, 152, 273, 12));
        QCOMPARE(startButton(*tool)->geometry(), QRect(176, 192, 75, 25));
        QCOMPARE(startButton(*tool)->text(), QStringLiteral("开始"));
        QVERIFY(!startButton(*tool)->isEnabled());
        QCOMPARE(tool->findChild<QPushButton *>("BitBtn1")->text(), QStringLiteral("退出"));
        QCOMPARE(gauge(*tool)->maximum(), 100);
        QVERIFY(!gauge(*tool)->isVisibleTo(tool.get()));
        const QPixmap picture = tool->findChild<QLabel *>("Image2")->pixmap();
        QVERIFY(!picture.isNull());
        QVERIFY(!tool->isVisible());
    }
};

// QTEST_MAIN builds the application object and runs every private slot, with init and cleanup
// around each. The .moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TupmainTest)
#include "TupmainTest.moc"
