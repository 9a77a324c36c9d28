/*
 * Verifies an Ed25519 signature with OpenSSL. keyBytes strips the PEM armour and all whitespace,
 * then base64-decodes what is left. parseKey treats exactly 32 decoded bytes as a raw Ed25519 key,
 * treats anything else as DER SubjectPublicKeyInfo, and rejects any key that is not Ed25519.
 * verify makes a single EVP_DigestVerify call over the whole message. The unique_ptr deleters free
 * the OpenSSL key and context on every return path.
 */
#include "PackageSignature.h"

#include <QStringList>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

namespace PackageSignature {
namespace {

struct KeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct ContextFree
{
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Context = std::unique_ptr<EVP_MD_CTX, ContextFree>;

constexpr int RawKeySize = 32;
constexpr int SignatureSize = 64;

// The key's bytes: the PEM armour lines and every blank dropped, the rest base64.
QByteArray keyBytes(const QString &text)
{
    QByteArray base64;
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Lines starting with five dashes are armour. On every other line, simplified followed by
    // removing spaces drops all whitespace, including the CR of CRLF text.
    for (const QString &line : lines) {
        if (!line.trimmed().startsWith(QLatin1String("-----")))
            base64 += line.simplified().remove(QLatin1Char(' ')).toLatin1();
    }
    // Any character outside base64 aborts the decoding and yields an empty array, which parseKey
    // refuses.
    const auto decoded =
        QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

Key parseKey(const QString &text)
{
    const QByteArray bytes = keyBytes(text);
    if (bytes.isEmpty())
        return nullptr;
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    // A DER SubjectPublicKeyInfo for Ed25519 is 44 bytes, so a 32-byte input can only be the raw
    // key.
    if (bytes.size() == RawKeySize)
        return Key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, data, RawKeySize));
    Key key(d2i_PUBKEY(nullptr, &data, long(bytes.size())));
    // A key of another kind would verify nothing we sign; refuse it outright.
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        return nullptr;
    return key;
}

} // namespace

bool verify(const QByteArray &data, const QByteArray &signature, const QString &publicKey)
{
    if (signature.size() != SignatureSize)
        return false;
    const Key key = parseKey(publicKey);
    if (!key)
        return false;
    const Context context(EVP_MD_CTX_new());
    // The digest arguments are null because Ed25519 hashes internally and works only through the
    // one-shot verify call.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Only a return of exactly 1 counts as valid; both 0 and negative error codes are failures.
    return EVP_DigestVerify(
               context.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
               size_t(signature.size()), reinterpret_cast<const unsigned char *>(data.constData()),
               size_t(data.size())) == 1;
}

} // namespace PackageSignature
