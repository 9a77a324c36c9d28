#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// A fresh Ed25519 key pair, made for one test and never stored: signs packages as the
// release process would, and gives the public key in the form the settings file takes.
class TestSigner
{
public:
    TestSigner();
    ~TestSigner();

    // The base64 line of the public key's PEM text.
    QString publicKey() const;
    // The whole PEM text of the public key.
    QString publicKeyPem() const;
    // The base64 of the raw 32 key bytes.
    QString rawPublicKey() const;
    // The 64-byte signature of data.
    QByteArray sign(const QByteArray &data) const;
    // The private key as PEM, for signing with the openssl program.
    QByteArray privateKeyPem() const;

private:
    struct Key;
    std::unique_ptr<Key> m_key;
};
