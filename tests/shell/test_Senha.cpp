#include "core/app/Globals.h"
#include "core/files/IniFile.h"
#include "shell/modINI.h"
#include "shell/modSenha.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SenhaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        antigo = strArquivoINI;
        strArquivoINI = dir.filePath(QStringLiteral("KPZ.ini"));
    }
    void TearDown() override { strArquivoINI = antigo; }
    QTemporaryDir dir;
    QString antigo;
};

} // namespace

// Expected digests computed apart, e.g. printf '*minhasenha#joao058' | md5sum.
TEST_F(SenhaTest, DigestOfPasswordAndUserWithTheSalt)
{
    const struct {
        QString usuario;
        QString senha;
        const char* digest;
    } casos[] = {
        {QStringLiteral("joao"), QStringLiteral("minhasenha"), "ceb7f30df17a56db3eb0c3a1f0adefa4"},
        {QStringLiteral("admin"), QStringLiteral("abc"), "271c0ec8ea5fa4982213ca3b2b84a001"},
        {QString(), QString(), "ed53228aafdc766794dbf01fe1516fef"},
        // Accented letters as their Windows ANSI bytes: printf '*s\xe9nha#jos\xe9058' | md5sum
        {QString::fromUtf8("josé"), QString::fromUtf8("sénha"), "141defac31dc5b56c91b4b2313b9caa4"},
    };
    for (const auto& c : casos) {
        const QString d = KPZ_MD5(c.usuario, c.senha);
        EXPECT_EQ(d, QString::fromLatin1(c.digest)) << c.usuario.toStdString();
        EXPECT_EQ(d.size(), 32);
    }
    // Name and password are not interchangeable, and letter case counts.
    EXPECT_NE(KPZ_MD5(QStringLiteral("abc"), QStringLiteral("admin")), KPZ_MD5(QStringLiteral("admin"), QStringLiteral("abc")));
    EXPECT_NE(KPZ_MD5(QStringLiteral("admin"), QStringLiteral("ABC")), KPZ_MD5(QStringLiteral("admin"), QStringLiteral("abc")));
}

TEST_F(SenhaTest, SaltComesFromTheSettingsFileWhenGiven)
{
    EXPECT_EQ(SaltSenha(), QStringLiteral("058"));
    ASSERT_TRUE(WritePrivateProfileString(kSecaoUser, kChaveSaltSenha, QStringLiteral("   "), strArquivoINI));
    EXPECT_EQ(SaltSenha(), QStringLiteral("058"));
    ASSERT_TRUE(WritePrivateProfileString(kSecaoUser, kChaveSaltSenha, QStringLiteral("123"), strArquivoINI));
    EXPECT_EQ(SaltSenha(), QStringLiteral("123"));
    // printf '*abc#admin123' | md5sum
    EXPECT_EQ(KPZ_MD5(QStringLiteral("admin"), QStringLiteral("abc")), QStringLiteral("27b07c2a9348f9242cc6e7e075975e38"));
}
