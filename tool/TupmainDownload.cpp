// The update package: downloaded, checked against the trusted key, and only then started.

#include "Tupmain.h"
#include "ui_Tupmain.h"

#include "AppPaths.h"
#include "BuiltInKey.h"
#include "IniFile.h"
#include "PackageSignature.h"
#include "UpdateClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>

#include <cstdio>

namespace {
// An Ed25519 signature is 64 bytes; a little room for a server that adds a line end.
constexpr qint64 MaxSignatureAnswer = 1024;
} // namespace

// A key in the settings file replaces the one built in; an empty one does not.
QString Tupmain::trustedKey() const
{
    const IniFile settings(AppPaths::settingsFile());
    const QString configured =
        settings.readString(QStringLiteral("Update"), QStringLiteral("PublicKey"), QString());
    return configured.trimmed().isEmpty() ? QString::fromLatin1(BuiltInUpdateKey) : configured;
}

// False when the package could not be fetched or stored; a package that fails its check is
// reported here and counts as done, so the window stays for another try.
bool Tupmain::downloadPackage()
{
    ui->CGauge1->show();
    const QString folder = AppPaths::joinPath(AppPaths::writableFolder(), QStringLiteral("update"));
    QDir().mkdir(folder);

    // The package lands in a file of its own beside its final place, so no unchecked bytes
    // ever stand under the name that gets started, and a rename puts it there in one step.
    // (Not a QTemporaryFile: it may keep a descriptor open for writing after close(), and a
    // program open for writing cannot be started.)
    const QString partName =
        QStringLiteral("update.exe.%1.part").arg(QCoreApplication::applicationPid());
    QFile package(AppPaths::joinPath(folder, partName));
    const auto removePart = qScopeGuard([&package] { package.remove(); });
    if (!package.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const UpdateClient::Answer download =
        NMHTTP1->getToFile(QStringLiteral("/download/update.exe"), &package);
    package.close();
    if (download.result == UpdateClient::Result::Aborted)
        return true;
    if (download.result != UpdateClient::Result::Ok || package.error() != QFileDevice::NoError)
        return false;

    const UpdateClient::Answer signature =
        NMHTTP1->getText(QStringLiteral("/download/update.exe.sig"), MaxSignatureAnswer);
    if (signature.result == UpdateClient::Result::Aborted)
        return true;
    // A server that answers without the signature has none to give: that is a refusal below,
    // not a failed connection.
    if (signature.result != UpdateClient::Result::Ok &&
        signature.result != UpdateClient::Result::BadStatus)
        return false;

    if (!package.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = package.readAll();
    package.close();
    if (!PackageSignature::verify(bytes, signature.body, trustedKey())) {
        if (FAutoMode)
            EndTool();
        else
            showMessage(QStringLiteral("升级数据包校验失败!"));
        return true;
    }

    const QString target = AppPaths::joinPath(folder, QStringLiteral("update.exe"));
    // rename(2) replaces an older package in one step; QFile::rename would refuse to.
    if (std::rename(QFile::encodeName(package.fileName()).constData(),
                    QFile::encodeName(target).constData()) != 0)
        return false;
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                      QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::ExeOther);
    StartPackage(target);
    return true;
}

void Tupmain::StartPackage(const QString &path)
{
    if (QProcess::startDetached(path, {}, QFileInfo(path).absolutePath())) {
        EndTool();
        return;
    }
    showMessage(QStringLiteral("升级程序update.exe调用出错或不存在!"));
}
