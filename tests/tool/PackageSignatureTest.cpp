/*
 * Checks PackageSignature::verify against Ed25519 keys made by TestSigner. A genuine signature
 * must verify with the public key in each of the three forms TestSigner gives. Changed data, a
 * foreign signer, a wrong key, a malformed signature, unusable key text or a key of another
 * algorithm must all fail. Two tests run the openssl program through a helper, to make an EC key
 * and to sign as the command line does, so they need that program on the path.
 */
#include "PackageSignature.h"

#include "TempFolder.h"
#include "TestSigner.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

const QByteArray Package("#!/bin/sh\necho updated\n");

// Runs the openssl program; its standard output, or an empty array when it failed.
QByteArray openssl(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("openssl"), arguments);
    // Waits up to ten seconds. A timeout, a failure to start or a nonzero exit all yield an empty
    // array, which the callers assert against.
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

TEST(PackageSignature, AcceptsTheSignatureOfTheTrustedKeyInEveryKeyForm)
{
    const TestSigner signer;
    const QByteArray signature = signer.sign(Package);
    EXPECT_TRUE(PackageSignature::verify(Package, signature, signer.publicKey()));
    EXPECT_TRUE(PackageSignature::verify(Package, signature, signer.publicKeyPem()));
    EXPECT_TRUE(PackageSignature::verify(Package, signature, signer.rawPublicKey()));
}

TEST(PackageSignature, RefusesWhatTheTrustedKeyDidNotSign)
{
    const TestSigner signer;
    const TestSigner stranger;
    const QByteArray signature = signer.sign(Package);

    QByteArray tampered = Package;
    // Index size-2 is the last byte before the final newline, so exactly one byte of the package
    // changes.
    tampered[tampered.size() - 2] = 'X';
    EXPECT_FALSE(PackageSignature::verify(tampered, signature, signer.publicKey()));
    EXPECT_FALSE(PackageSignature::verify(Package, stranger.sign(Package), signer.publicKey()));
    EXPECT_FALSE(PackageSignature::verify(Package, signature, stranger.publicKey()));
    EXPECT_FALSE(PackageSignature::verify(Package, QByteArray(), signer.publicKey()));
    // 63 bytes is one short of an Ed25519 signature's 64, and the appended newline makes 65, so
    // verify is expected to insist on the exact length.
    EXPECT_FALSE(PackageSignature::verify(Package, signature.left(63), signer.publicKey()));
    EXPECT_FALSE(PackageSignature::verify(Package, signature + '\n', signer.publicKey()));
}

TEST(PackageSignature, WithoutAUsableKeyNothingVerifies)
{
    const TestSigner signer;
    const QByteArray signature = signer.sign(Package);
    EXPECT_FALSE(PackageSignature::verify(Package, signature, QString()));
    EXPECT_FALSE(
        PackageSignature::verify(Package, signature, QStringLiteral("not base64 at all!")));
    // Key text that looks like base64 but is far too short to hold a key.
    EXPECT_FALSE(PackageSignature::verify(Package, signature, QStringLiteral("AAAA")));
    EXPECT_FALSE(PackageSignature::verify(Package, signature, signer.publicKey().left(40)));
}

TEST(PackageSignature, RefusesAKeyOfAnotherKind)
{
    const QByteArray ecKey =
        openssl({"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256"});
    ASSERT_FALSE(ecKey.isEmpty());
    TempFolder folder;
    folder.write("ec.pem", ecKey);
    const QByteArray ecPublic = openssl({"pkey", "-in", folder.file("ec.pem"), "-pubout"});
    ASSERT_FALSE(ecPublic.isEmpty());
    // The 64-byte filler has a signature's length, so the refusal must come from the key's
    // algorithm and not from the signature's size.
    EXPECT_FALSE(
        PackageSignature::verify(Package, QByteArray(64, 'x'), QString::fromLatin1(ecPublic)));
}

// The release side signs with the openssl program; what it writes must verify as it is.
TEST(PackageSignature, AcceptsWhatTheOpensslProgramSigns)
{
    const TestSigner signer;
    TempFolder folder;
    folder.write("key.pem", signer.privateKeyPem());
    folder.write("update.exe", Package);
    const QByteArray signature =
        openssl({"pkeyutl", "-sign", "-rawin", "-inkey", folder.file("key.pem"), "-in",
                 folder.file("update.exe")});
    // pkeyutl with -rawin signs the package bytes directly. The size check confirms the output is
    // the bare signature, which verify then receives unchanged.
    ASSERT_EQ(signature.size(), 64);
    EXPECT_TRUE(PackageSignature::verify(Package, signature, signer.publicKey()));
}

} // namespace
