#pragma once

#include <QByteArray>
#include <QString>

// Downloaded code is never run unchecked: an update package is started only when its bytes
// carry a valid Ed25519 signature by the key the tool trusts.
namespace PackageSignature {

// The key is the PEM text of an Ed25519 public key, or only its base64 line, or the base64
// of the raw 32 key bytes. The signature is the 64 raw bytes that
// `openssl pkeyutl -sign -rawin` writes. Any fault (no key, a key of another kind, a
// signature of the wrong length) counts as a signature that does not verify.
bool verify(const QByteArray &data, const QByteArray &signature, const QString &publicKey);

} // namespace PackageSignature
