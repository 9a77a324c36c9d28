// The update package: its signed manifest checked against the trusted key, the package
// checked against the manifest as it streams to disk, and only then started.

#include "Tupmain.h"
#include "ui_Tupmain.h"

#include "AppPaths.h"
#include "BuiltInKey.h"
#include "IniFile.h"
#include "FileSave.h"
#include "PackageManifest.h"
#include "PackageSignature.h"
#include "PackageSink.h"
#include "UpdateClient.h"
#include "VersionInfo.h"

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
// The manifest is four short lines.
constexpr qint64 MaxManifestAnswer = 4096;

const QString Refused = QStringLiteral("升级数据包校验失败!");
} // namespace

// A key in the settings file replaces the one built in; an empty one does not.
QString Tupmain::trustedKey() const
{
    const IniFile settings(AppPaths::settingsFile());
    const QString configured =
        settings.readString(QStringLiteral("Update"), QStringLiteral("PublicKey"), QString());
    return configured.trimmed().isEmpty() ? QString::fromLatin1(BuiltInUpdateKey) : configured;
}

void Tupmain::refusePackage()
{
    if (FAutoMode)
        EndTool();
    else
        showMessage(Refused);
}

// False when the server could not be reached; every other outcome (a refused package, a disk
// that cannot take it) is reported here and counts as done, so the window stays for another
// try.
bool Tupmain::downloadPackage()
{
    ui->CGauge1->show();

    // First what the server offers, signed: the package must be the one for the version that
    // was offered, of that size and hash. Without a valid manifest nothing is downloaded.
    const UpdateClient::Answer manifestAnswer =
        NMHTTP1->getText(QStringLiteral("/download/update.manifest"), MaxManifestAnswer);
    if (manifestAnswer.result == UpdateClient::Result::Aborted)
        return true;
    // A server that answers without a manifest has none to give: that is a refusal below,
    // not a failed connection.
    if (manifestAnswer.result != UpdateClient::Result::Ok &&
        manifestAnswer.result != UpdateClient::Result::BadStatus)
        return false;
    const UpdateClient::Answer signature =
        NMHTTP1->getText(QStringLiteral("/download/update.manifest.sig"), MaxSignatureAnswer);
    if (signature.result == UpdateClient::Result::Aborted)
        return true;
    if (signature.result != UpdateClient::Result::Ok &&
        signature.result != UpdateClient::Result::BadStatus)
        return false;

    PackageManifest::Manifest manifest;
    if (manifestAnswer.result != UpdateClient::Result::Ok ||
        signature.result != UpdateClient::Result::Ok ||
        !PackageSignature::verify(manifestAnswer.body, signature.body, trustedKey()) ||
        !PackageManifest::parse(manifestAnswer.body, &manifest) ||
        manifest.version != FOfferedVersion ||
        !VersionInfo::isNewer(manifest.version, FInstalledVersion)) {
        refusePackage();
        return true;
    }

    const QString folder = AppPaths::joinPath(AppPaths::writableFolder(), QStringLiteral("update"));
    QDir().mkdir(folder);

    // The package lands in a file of its own beside its final place, so no unchecked bytes
    // ever stand under the name that gets started, and a rename puts it there in one step.
    const QString partName =
        QStringLiteral("update.exe.%1.part").arg(QCoreApplication::applicationPid());
    PackageSink package(AppPaths::joinPath(folder, partName), manifest.size);
    const auto removePart = qScopeGuard([&package] { package.remove(); });
    const auto cannotStore = [this, &package] {
        showMessage(QStringLiteral("无法保存升级数据包：%1").arg(FileSave::cause(package.lastError())));
        return true;
    };
    if (!package.create())
        return cannotStore();
    const UpdateClient::Answer download =
        NMHTTP1->getToFile(QStringLiteral("/download/update.exe"), &package);
    package.close();
    if (download.result == UpdateClient::Result::Aborted)
        return true;
    if (package.lastError() != 0)
        return cannotStore();
    if (package.overLimit()) {
        refusePackage();
        return true;
    }
    if (download.result != UpdateClient::Result::Ok)
        return false;
    if (package.written() != manifest.size || package.sha256() != manifest.sha256) {
        refusePackage();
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
