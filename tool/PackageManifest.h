#pragma once

#include <QByteArray>
#include <QString>

// What the server says about the package it offers, signed by the release key: the version it
// belongs to, its size and its SHA-256. A signature over the package bytes alone would let a
// server (or anyone between) offer an old, genuinely signed package as the newest one; the
// signed version ties the package to the offer, and size and hash let the tool check the
// package while it streams to disk and stop reading at its announced end.
//
// The manifest is a few "Key=value" lines (CR LF or LF), as tool/sign-package.sh writes them:
//     Package=update.exe
//     Version=<the Version line of verinfo.ini, byte for byte>
//     Size=<bytes>
//     SHA256=<64 hexadecimal digits>
// Its signature is the 64-byte Ed25519 signature of the manifest file's bytes.
namespace PackageManifest {

// Packages above this size are refused whatever the manifest says: the download would fill
// a disk long before it could be checked.
constexpr qint64 MaxPackageBytes = qint64(1024) * 1024 * 1024;

struct Manifest
{
    QByteArray version;
    qint64 size = 0;
    QByteArray sha256; // the 32 raw bytes
};

// False for a manifest with a key missing, a size out of 1..MaxPackageBytes, a hash that is
// not 64 hexadecimal digits, or a package name other than update.exe.
bool parse(const QByteArray &text, Manifest *manifest);

} // namespace PackageManifest
