#include "core/app/Globals.h"
#include "core/files/IniFile.h"
#include "core/files/modLog.h"
#include "shell/modINI.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ModINI, Base64EncodesAnsiBytesAndDecodesBack)
{
    const struct {
        QString texto;
        const char* base64;
    } casos[] = {
        {QString(), ""},
        {QStringLiteral("a"), "YQ=="},  // one character: two pads
        {QStringLiteral("ab"), "YWI="},
        {QStringLiteral("abc"), "YWJj"}, // three characters: four, no pad
        {QStringLiteral("senha123"), "c2VuaGExMjM="},
        {QString::fromUtf8("ção"), "5+Nv"},  // one byte per character in the ANSI code page
        {QString::fromUtf8("€"), "gA=="},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Base64Encode(c.texto), QString::fromLatin1(c.base64)) << c.base64;
        EXPECT_EQ(Base64Decode(QString::fromLatin1(c.base64)), c.texto) << c.base64;
    }
    // Blanks, tabs and CR LF pairs inside the stored text are ignored.
    EXPECT_EQ(Base64Decode(QStringLiteral(" c2Vu\taGEx\r\nMjM= ")), QStringLiteral("senha123"));
}

TEST(ModINI, Base64DecodeRaisesItsTwoErrors)
{
    const struct {
        const char* entrada;
        int numero;
        const char* descricao;
    } casos[] = {
        {"YWJ", 1, "Bad Base64 string."},
        {"YWJjY", 1, "Bad Base64 string."},
        {"YW\nJj", 1, "Bad Base64 string."}, // a lone line feed is not skipped
        {"YW*j", 2, "Bad character In Base64 string."},
        {"YWJj-A==", 2, "Bad character In Base64 string."},
        {"YW\nJ", 2, "Bad character In Base64 string."},
    };
    for (const auto& c : casos) {
        try {
            Base64Decode(QString::fromLatin1(c.entrada));
            ADD_FAILURE() << c.entrada << " decoded";
        } catch (const Base64Error& e) {
            EXPECT_EQ(e.numero(), c.numero) << c.entrada;
            EXPECT_EQ(e.origem(), QStringLiteral("Base64Decode"));
            EXPECT_EQ(e.descricao(), QString::fromLatin1(c.descricao)) << c.entrada;
            EXPECT_STREQ(e.what(), c.descricao);
        }
    }
}

TEST(ModINI, KpzIniRoundTripWithSQLKeysAndBase64Passwords)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SetProgramFolder(dir.path());
    const QString ini = CaminhoArquivoINI();
    SetProgramFolder(QString());
    EXPECT_EQ(ini, dir.filePath(QStringLiteral("KPZ.ini")));

    // A workstation without the file reads every key as empty.
    for (const char* chave : {kChaveResolveIP, kChaveLocalizacao, kChaveWordLocal, kChaveConexaoWeb})
        EXPECT_EQ(LeIni(kSecaoSQL, chave, ini), QString()) << chave;

    const QString senhaLocal = QString::fromUtf8("Seg€redo çom 'aspas'");
    const struct {
        const char* secao;
        const char* chave;
        QString valor;
    } valores[] = {
        {kSecaoSQL, kChaveIPTelvira, QStringLiteral("servidor.empresa.local")},
        {kSecaoSQL, kChaveBDTelvira, QString::fromLatin1(kPadraoBDTelvira)},
        {kSecaoSQL, kChaveUserLocal, QString::fromLatin1(kPadraoUserLocal)},
        {kSecaoSQL, kChaveWordLocal, Base64Encode(senhaLocal)},
        {kSecaoSQL, kChaveWordWeb, Base64Encode(QStringLiteral("x"))},
        {kSecaoSQL, kChaveConexaoLocal, QStringLiteral("1")},
        {kSecaoUser, kChaveLastUser, QStringLiteral("maria")},
        {kSecaoImportaXlsHistorico, kChaveSeparador, QString::fromLatin1(kPadraoSeparador)},
    };
    for (const auto& v : valores)
        ASSERT_TRUE(WritePrivateProfileString(v.secao, v.chave, v.valor, ini)) << v.chave;
    for (const auto& v : valores)
        EXPECT_EQ(LeIni(QString::fromLatin1(v.secao).toLower(), QString::fromLatin1(v.chave).toLower(), ini), v.valor);

    EXPECT_EQ(Base64Decode(LeIni(QStringLiteral("s q l"), QStringLiteral("word_local"), ini)), senhaLocal);
    EXPECT_EQ(Base64Decode(LeIni(kSecaoSQL, kChaveWordWeb, ini)), QStringLiteral("x"));
    EXPECT_EQ(LeIni(kSecaoSQL, kChaveWordWeb, ini), QStringLiteral("eA=="));

    // A password rewritten later replaces the old one in place.
    ASSERT_TRUE(WritePrivateProfileString(kSecaoSQL, kChaveWordLocal, Base64Encode(QStringLiteral("nova")), ini));
    EXPECT_EQ(Base64Decode(LeIni(kSecaoSQL, kChaveWordLocal, ini)), QStringLiteral("nova"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("[S Q L]\r\nIP_TELVIRA=servidor.empresa.local\r\n"));
    EXPECT_EQ(bytes.count("WORD_LOCAL="), 1);
    EXPECT_EQ(QFile::permissions(ini) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
