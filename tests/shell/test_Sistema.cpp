#include "ArquivoBanco.h"
#include "GuardaEstado.h"
#include "PastaPrograma.h"
#include "TestDatabases.h"
#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"
#include "shell/frmUpdate.h"
#include "shell/modSistema.h"

#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>
#include "ConsultaFeita.h"

namespace {

// A business database with installation rows, the daily log in its own program folder.
class SistemaTest : public PastaProgramaTest {
protected:
    void SetUp() override
    {
        PastaProgramaTest::SetUp();
        ASSERT_TRUE(dbs.business().execute(QString::fromUtf8(
            "INSERT INTO QVR_GESTRIX (ID_GESTRIX, CHAVE_ACESSO, CONFIGURACAO, USA_PASSEVIP, USA_ERPBAAN, Path_Ofertas, "
            " EMAIL_GER_EE001, EMAIL_COORD_PROD, EMAIL_ENTREGA_OP, EMAIL_CONTRATO_LIB, EMAIL_FAT_BAAN, VERSAO_GESTRIX, "
            " URLDownload) VALUES "
            "(1, 'MATRIZ', 5, 1, 1, 'C:\\Ofertas', 'ger@qvr.com', 'prod@qvr.com', 'op@qvr.com', 'lib@qvr.com', "
            " 'fat@qvr.com', 1502, 'https://atualiza.qvr.com/gestrix.zip'), "
            "(2, 'FRANQUIA', 0, NULL, NULL, 'D:\\Franquia', 'g2@f.com', 'p2@f.com', 'o2@f.com', NULL, 'f2@f.com', NULL, NULL), "
            "(3, 'SEMPASTA', 9, 0, 0, NULL, 'g3', 'p3', 'o3', 'l3', 'f3', 1400, '  '), "
            "(4, 'O''Brien', 17, 0, 0, '', 'g4', 'p4', 'o4', 'l4', 'f4', 1400, 'file:///etc/passwd')")))
            << dbs.business().errors().join(u' ').toStdString();
    }
    void poeEmails(const QString& valor)
    {
        strEmailGerencia = strEmailCoordProd = strEmailEntregaOP = strEmailFatBaaN = valor;
        varEmailContratoLib = valor;
    }
    QStringList emails() const
    {
        return {strEmailGerencia, strEmailCoordProd, strEmailEntregaOP,
                varEmailContratoLib.isNull() ? QStringLiteral("<null>") : varEmailContratoLib.toString(),
                strEmailFatBaaN};
    }

    TestDatabases dbs;
    GuardaEstado estado;
};

} // namespace

TEST_F(SistemaTest, InstallationRowFillsTheSettingsAndTheRecipientLists)
{
    const QString antes = QStringLiteral("antes");
    const struct {
        QString chave;
        bool passe;
        long config;
        long id;
        QString pasta;
        QStringList emails;
        bool logaErro;
    } casos[] = {
        {QStringLiteral("MATRIZ"), true, 5, 1, QStringLiteral("C:\\Ofertas"),
         {QStringLiteral("ger@qvr.com"), QStringLiteral("prod@qvr.com"), QStringLiteral("op@qvr.com"),
          QStringLiteral("lib@qvr.com"), QStringLiteral("fat@qvr.com")}, false},
        // A missing pass flag is False; a missing contract-release list stays missing.
        {QStringLiteral("franquia"), false, 0, 2, QStringLiteral("D:\\Franquia"),
         {QStringLiteral("g2@f.com"), QStringLiteral("p2@f.com"), QStringLiteral("o2@f.com"), QStringLiteral("<null>"),
          QStringLiteral("f2@f.com")}, false},
        // A folder stored without a value is no folder: the lists after it are read all the same.
        {QStringLiteral("SEMPASTA"), false, 9, 3, QString(),
         {QStringLiteral("g3"), QStringLiteral("p3"), QStringLiteral("o3"), QStringLiteral("l3"), QStringLiteral("f3")}, false},
        // The key reaches the statement quoted: an apostrophe is part of the key...
        {QStringLiteral("O'Brien"), false, 17, 4, QString(),
         {QStringLiteral("g4"), QStringLiteral("p4"), QStringLiteral("o4"), QStringLiteral("l4"), QStringLiteral("f4")}, false},
        // ...and cannot change what the statement selects.
        {QStringLiteral("x' OR '1'='1"), false, -1, 0, QString(), {antes, antes, antes, antes, antes}, false},
        {QStringLiteral("NENHUMA"), false, -1, 0, QString(), {antes, antes, antes, antes, antes}, false},
    };
    for (const auto& c : casos) {
        poeEmails(antes);
        bool passe = true;
        long config = 99, id = 99;
        QString pasta = QStringLiteral("velha");
        const qsizetype tamanhoLog = logDoDia().size();
        BuscaDadosSistema(c.chave, passe, config, id, pasta, ConsultaFeita());
        EXPECT_EQ(passe, c.passe) << c.chave.toStdString();
        EXPECT_EQ(config, c.config) << c.chave.toStdString();
        EXPECT_EQ(id, c.id) << c.chave.toStdString();
        EXPECT_EQ(pasta, c.pasta) << c.chave.toStdString();
        EXPECT_EQ(emails(), c.emails) << c.chave.toStdString();
        EXPECT_EQ(logDoDia().mid(tamanhoLog).contains(QStringLiteral("BuscaDadosSistema - Erro: ")), c.logaErro)
            << c.chave.toStdString();
    }
}

TEST_F(SistemaTest, ErpFlagVersionAndDownloadAddress)
{
    const struct {
        QString chave;
        bool baan;
    } chaves[] = {{QStringLiteral("MATRIZ"), true}, {QStringLiteral("FRANQUIA"), false},
                  {QStringLiteral("SEMPASTA"), false}, {QStringLiteral("NENHUMA"), false}};
    for (const auto& c : chaves)
        EXPECT_EQ(UsaBaaN(c.chave, ConsultaFeita()), c.baan) << c.chave.toStdString();

    const struct {
        long dono;
        long versao;
        QString url;
        QString endereco; // what the browser would get
    } casos[] = {
        {1, 1502, QStringLiteral("https://atualiza.qvr.com/gestrix.zip"), QStringLiteral("https://atualiza.qvr.com/gestrix.zip")},
        {2, 0, QString(), QString::fromLatin1(kURLDownloadPadrao)},         // no version, no address
        {3, 1400, QStringLiteral("  "), QString::fromLatin1(kURLDownloadPadrao)},
        {4, 1400, QStringLiteral("file:///etc/passwd"), QString()},         // not a web address: refused
        {77, 0, QString(), QString::fromLatin1(kURLDownloadPadrao)},        // no row
    };
    for (const auto& c : casos) {
        lngCodigoDonoSessao = c.dono;
        EXPECT_EQ(BuscaVersaoGestrix(ConsultaFeita()), c.versao) << c.dono;
        EXPECT_EQ(BuscaURLDownload(ConsultaFeita()), c.url) << c.dono;
        EXPECT_EQ(EnderecoDownload(nullptr, ConsultaFeita()).toString(), c.endereco) << c.dono;
    }
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("AbreURLDownload - Erro: endereço de download recusado: file:///etc/passwd")));
}

TEST_F(SistemaTest, OnlyWebAddressesReachTheBrowser)
{
    const struct {
        const char* armazenado;
        const char* aberto;
    } casos[] = {
        {" http://qvr.com.br/baixar ", "http://qvr.com.br/baixar"},
        {"HTTPS://qvr.com.br/x?v=2", "https://qvr.com.br/x?v=2"},
        {"javascript:alert(1)", ""},
        {"ftp://qvr.com.br/gestrix.zip", ""},
        {"/usr/bin/xterm", ""},
        {"smb://servidor/programas", ""},
        {"http://", ""},
    };
    lngCodigoDonoSessao = 1;
    for (const auto& c : casos) {
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_GESTRIX SET URLDownload='") +
                                           QString::fromLatin1(c.armazenado) + QStringLiteral("' WHERE ID_GESTRIX=1")));
        EXPECT_EQ(EnderecoDownload(nullptr, ConsultaFeita()).toString(), QString::fromLatin1(c.aberto)) << c.armazenado;
    }
}

// An address is opened as the installation stored it: a file name with blanks or accents on the web
// server is that file, and the browser gets it encoded.
TEST_F(SistemaTest, AStoredDownloadAddressIsOpenedAsStored)
{
    const struct {
        const char* armazenado;
        const char* codificado;
    } casos[] = {
        {"https://download.qvr.com.br/Gestrix Setup 15.02.exe", "https://download.qvr.com.br/Gestrix%20Setup%2015.02.exe"},
        {"https://download.qvr.com.br/versões/Atualização 15.02.zip",
         "https://download.qvr.com.br/vers%C3%B5es/Atualiza%C3%A7%C3%A3o%2015.02.zip"},
        {"https://download.qvr.com.br/Gestrix%20Setup.exe?v=15 02", "https://download.qvr.com.br/Gestrix%20Setup.exe?v=15%2002"},
    };
    lngCodigoDonoSessao = 1;
    for (const auto& c : casos) {
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_GESTRIX SET URLDownload=N'") + QString::fromUtf8(c.armazenado)
                                           + QStringLiteral("' WHERE ID_GESTRIX=1")));
        QString lido;
        const QUrl url = EnderecoDownload(&lido, ConsultaFeita());
        EXPECT_EQ(lido, QString::fromUtf8(c.armazenado));
        EXPECT_EQ(url.host(), QStringLiteral("download.qvr.com.br")) << c.armazenado;
        EXPECT_EQ(url.toEncoded(), QByteArray(c.codificado)) << c.armazenado;
    }
    EXPECT_FALSE(logDoDia().contains(QStringLiteral("recusado")));
}

// "Atualizar agora" ends the program: an address that is not opened is told before it ends, with the
// address, and the rest goes on as before.
TEST_F(SistemaTest, ARefusedDownloadAddressIsToldBeforeTheProgramEnds)
{
    lngCodigoDonoSessao = 4;   // its address is a local file
    lngVersaoPrograma = 1400;
    lngVersaoBanco = lngVersaoWeb = 1400;
    bolSairPrograma = false;
    mensagens::setScripted(true);
    mensagens::clear();
    QString logNaCaixa;
    mensagens::onShown([&](const mensagens::Shown&) { logNaCaixa = logDoDia(); });
    mensagens::onNextModal(QStringLiteral("frmUpdate"), [](QDialog* d) { qobject_cast<frmUpdate*>(d)->cmdDownload->click(); });
    ExibeFormUpdate();
    mensagens::onShown(nullptr);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().kind, QStringLiteral("MsgBox"));
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("O endereço de download da nova versão não é um endereço da web e não foi aberto:\r\n"
                                "file:///etc/passwd\r\nProcure o administrador do sistema para obter a nova versão."));
    EXPECT_TRUE(logNaCaixa.contains(QStringLiteral("endereço de download recusado: file:///etc/passwd")));
    EXPECT_FALSE(logNaCaixa.contains(QStringLiteral("Software encerrado")));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("Software encerrado")));
    EXPECT_TRUE(bolSairPrograma);

    // An address that is opened says nothing.
    lngCodigoDonoSessao = 1;
    mensagens::clear();
    mensagens::onNextModal(QStringLiteral("frmUpdate"), [](QDialog* d) { qobject_cast<frmUpdate*>(d)->cmdDownload->click(); });
    ExibeFormUpdate();
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

TEST_F(SistemaTest, ReadersLogAndGiveTheirDefaultsWhenTheDatabaseFails)
{
    lngCodigoDonoSessao = 1;
    dbs.business().close();
    bool passe = true;
    long config = 5, id = 5;
    QString pasta = QStringLiteral("x");
    BuscaDadosSistema(QStringLiteral("MATRIZ"), passe, config, id, pasta, ConsultaFeita(false));
    EXPECT_FALSE(passe);
    EXPECT_EQ(config, -1);
    EXPECT_EQ(id, 0);
    EXPECT_TRUE(pasta.isEmpty());
    EXPECT_FALSE(UsaBaaN(QStringLiteral("MATRIZ"), ConsultaFeita(false)));
    EXPECT_EQ(BuscaVersaoGestrix(ConsultaFeita(false)), 0);
    EXPECT_TRUE(BuscaURLDownload(ConsultaFeita(false)).isEmpty());
    const QString log = logDoDia();
    for (const char* linha : {"BuscaDadosSistema - Erro: ", "UsaBaaN - Erro: ", "BuscaVersaoGestrix - Erro: ",
                              "BuscaURLDownload - Erro: "})
        EXPECT_TRUE(log.contains(QString::fromLatin1(linha))) << linha;
}

// Each reader says whether it could ask: a row and a key without a row are answers; a database that
// fails is none, whatever the caller's flag held before.
TEST_F(SistemaTest, ReadersSayWhetherTheyCouldAsk)
{
    lngCodigoDonoSessao = 1;
    bool passe = false;
    long config = 0, id = 0;
    QString pasta;
    const struct {
        const char* chave;
        long dono;
    } casos[] = {{"MATRIZ", 1}, {"NENHUMA", 77}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chave);
        lngCodigoDonoSessao = c.dono;
        bool dados = false, erp = false, versao = false, url = false, endereco = false;
        BuscaDadosSistema(QString::fromLatin1(c.chave), passe, config, id, pasta, &dados);
        UsaBaaN(QString::fromLatin1(c.chave), &erp);
        BuscaVersaoGestrix(&versao);
        BuscaURLDownload(&url);
        EXPECT_FALSE(EnderecoDownload(nullptr, &endereco).isEmpty());
        EXPECT_TRUE(dados);
        EXPECT_TRUE(erp);
        EXPECT_TRUE(versao);
        EXPECT_TRUE(url);
        EXPECT_TRUE(endereco);
    }
    lngCodigoDonoSessao = 1;
    dbs.business().close();
    bool dados = true, erp = true, versao = true, url = true, endereco = true;
    BuscaDadosSistema(QStringLiteral("MATRIZ"), passe, config, id, pasta, &dados);
    UsaBaaN(QStringLiteral("MATRIZ"), &erp);
    BuscaVersaoGestrix(&versao);
    BuscaURLDownload(&url);
    EXPECT_TRUE(EnderecoDownload(nullptr, &endereco).isEmpty());
    EXPECT_FALSE(dados);
    EXPECT_FALSE(erp);
    EXPECT_FALSE(versao);
    EXPECT_FALSE(url);
    EXPECT_FALSE(endereco);
}

// "Atualizar agora" with the address's read failing alone (the versions answer): the default address
// is no stand-in for the installation's own, so nothing is opened and the user is told before the
// program ends.
TEST_F(SistemaTest, ADownloadAddressThatCouldNotBeReadIsToldAndNotReplacedByTheDefault)
{
    lngCodigoDonoSessao = 1;
    lngVersaoPrograma = 1400;
    lngVersaoBanco = lngVersaoWeb = 1400;
    bolSairPrograma = false;
    mensagens::setScripted(true);
    mensagens::clear();
    LeituraNegadaNoComando negada(dbs.business(), QStringLiteral("SELECT URLDownload"), {QStringLiteral("QVR_GESTRIX")});
    mensagens::onNextModal(QStringLiteral("frmUpdate"), [](QDialog* d) { qobject_cast<frmUpdate*>(d)->cmdDownload->click(); });
    ExibeFormUpdate();
    EXPECT_TRUE(negada.recusou());
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().kind, QStringLiteral("MsgBox"));
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("O endereço de download da nova versão não pôde ser lido do banco de dados e nenhum endereço "
                                "foi aberto.\r\nProcure o administrador do sistema para obter a nova versão."));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("BuscaURLDownload - Erro: ")));
    EXPECT_TRUE(bolSairPrograma);
}
