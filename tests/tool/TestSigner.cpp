/*
 * Holds one Ed25519 key, generated by OpenSSL in the constructor. The key sits behind the private
 * Key struct, so the header needs no OpenSSL types and the key is freed together with the signer.
 * The public key comes out as PEM, as the PEM's base64 body, or as base64 of the raw 32 bytes.
 * sign makes a one-shot Ed25519 signature, and privateKeyPem feeds the openssl program.
 */
#include "TestSigner.h"

#include <QStringList>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

struct TestSigner::Key
{
    EVP_PKEY *pkey = nullptr;
    ~Key() { EVP_PKEY_free(pkey); }
};

namespace {
QByteArray pemOf(EVP_PKEY *key, bool privatePart)
{
    BIO *bio = BIO_new(BIO_s_mem());
    if (privatePart)
        PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    else
        PEM_write_bio_PUBKEY(bio, key);
    char *data = nullptr;
    // The pointer refers to the BIO's own buffer, so the bytes are copied into the array before
    // BIO_free releases that buffer.
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray pem(data, size);
    BIO_free(bio);
    return pem;
}
} // namespace

TestSigner::TestSigner() : m_key(std::make_unique<Key>())
{
    m_key->pkey = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
}

TestSigner::~TestSigner() = default;

QString TestSigner::publicKeyPem() const
{
    return QString::fromLatin1(pemOf(m_key->pkey, false));
}

QString TestSigner::publicKey() const
{
    QStringList lines = publicKeyPem().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Dropping the BEGIN and END lines and joining the rest leaves the bare base64 body of the
    // PEM.
    lines.removeIf([](const QString &line) { return line.startsWith(QLatin1String("-----")); });
    return lines.join(QString());
}

QString TestSigner::rawPublicKey() const
{
    unsigned char raw[32];
    // size works both ways: it holds the buffer's capacity going in and the key's length coming
    // back.
    size_t size = sizeof raw;
    EVP_PKEY_get_raw_public_key(m_key->pkey, raw, &size);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(raw), int(size)).toBase64());
}

QByteArray TestSigner::sign(const QByteArray &data) const
{
    QByteArray signature(64, '\0');
    size_t size = size_t(signature.size());
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    // Ed25519 signs the whole message, so no digest is named and the one-shot EVP_DigestSign is
    // used.
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, m_key->pkey);
    EVP_DigestSign(context, reinterpret_cast<unsigned char *>(signature.data()), &size,
                   reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()));
    EVP_MD_CTX_free(context);
    // Trims the array to the length OpenSSL reported.
    signature.resize(qsizetype(size));
    return signature;
}

QByteArray TestSigner::privateKeyPem() const
{
    return pemOf(m_key->pkey, true);
}
