#include "BancoAlheio.h"
#include "GuardaEstado.h"
#include "TestDatabases.h"
#include "billing/accounts/modBaaN.h"
#include "billing/accounts/modERP.h"
#include "core/app/Globals.h"
#include "core/text/CodePage1252.h"
#include "core/files/IniFile.h"
#include "core/forms/Mensagens.h"
#include "shell/modINI.h"
#include "core/text/Runtime.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

class BaaNTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mensagens::clear();
        strArquivoINI = QDir(dbs.folder()).filePath(QStringLiteral("KPZ.ini"));
    }
    void grava(const char* chave, const QString& valor)
    {
        ASSERT_TRUE(WritePrivateProfileString(QString::fromLatin1(kSecaoSQL), QString::fromLatin1(chave), valor, strArquivoINI));
    }
    // The ERP embedded in the test folder.
    void erpEmbutido()
    {
        grava(kChaveIPBaaN, dbs.folder());
        grava(kChaveBDBaaN, QStringLiteral("erp"));
        grava(kChaveWordBaaN, Base64Encode(QStringLiteral("leitura")));
    }

    // The day's log of the test's program folder.
    QString logDoDia() const
    {
        QFile f(dbs.folder() + QStringLiteral("/Log/") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))
                + u'_' + ExecutableName() + QStringLiteral(".log"));
        return f.open(QIODevice::ReadOnly) ? FromAnsi(f.readAll()) : QString();
    }

    TestDatabases dbs;
    GuardaEstado estado;
};

TEST_F(BaaNTest, ConnectionStringComesFromTheSettingsWithTheFixedDefaults)
{
    // No password ships with the program.
    const QString padrao = StringConexaoBaaN();
    EXPECT_EQ(padrao, QStringLiteral("Provider=MSDASQL.1;Password=;Persist Security Info=True;User ID=O_TELVIRA;"
                                     "Data Source=DOVEVI"));
    EXPECT_FALSE(BaaNConfigurado());
    EXPECT_FALSE(padrao.contains(QStringLiteral("Initial Catalog")));

    grava(kChaveIPBaaN, QStringLiteral("erp.local"));
    grava(kChaveUserBaaN, QStringLiteral("leitor"));
    grava(kChaveWordBaaN, Base64Encode(QStringLiteral("s3nha")));
    grava(kChaveBDBaaN, QStringLiteral("baan"));
    EXPECT_EQ(StringConexaoBaaN(), QStringLiteral("Provider=MSDASQL.1;Password=s3nha;Persist Security Info=True;"
                                                  "User ID=leitor;Data Source=erp.local;Initial Catalog=baan"));
}

TEST_F(BaaNTest, ReachableErpAnswersInOneCall)
{
    erpEmbutido();
    const struct {
        bool silencioso;
        int mensagens;
    } casos[] = {{false, 1}, {true, 0}};
    for (const auto& c : casos) {
        mensagens::clear();
        EXPECT_TRUE(TentaConexaoBaaN(1, c.silencioso, false));
        ASSERT_EQ(mensagens::shown().size(), c.mensagens);
        if (c.mensagens) {
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Conexão com o SAP realizada com sucesso !!!"));
            EXPECT_EQ(mensagens::last().style, int(vbInformation));
        }
    }
    EXPECT_TRUE(TestaConexaoBAAN());
}

// The connection test only opens: an embedded database where the ERP settings point, even another
// program's file (one the program's engine never opened, in the rollback-journal mode), is left byte
// for byte as it was, with nothing added beside it.
TEST_F(BaaNTest, TheConnectionTestLeavesWhatItOpenedAsItWas)
{
    const QString pasta = QDir(dbs.folder()).filePath(QStringLiteral("erp-alheio"));
    CriaBancoAlheio(pasta + QStringLiteral("/erp.db"), "CREATE TABLE Pedidos (Numero INT); INSERT INTO Pedidos VALUES (7);");
    grava(kChaveIPBaaN, pasta);
    grava(kChaveBDBaaN, QStringLiteral("erp"));
    grava(kChaveWordBaaN, Base64Encode(QStringLiteral("leitura")));
    const QMap<QString, QByteArray> antes = ArquivosDaPasta(pasta);
    ASSERT_EQ(antes.size(), 1);
    mensagens::clear();
    EXPECT_TRUE(TentaConexaoBaaN(1, false, false));
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Conexão com o SAP realizada com sucesso !!!"));
    EXPECT_EQ(ArquivosDaPasta(pasta), antes);
}

TEST_F(BaaNTest, WithoutItsPasswordTheErpIsNotConfiguredAndNotTried)
{
    grava(kChaveIPBaaN, dbs.folder());
    grava(kChaveBDBaaN, QStringLiteral("erp"));
    for (const bool silencioso : {false, true}) {
        mensagens::clear();
        EXPECT_FALSE(TentaConexaoBaaN(1, false, silencioso));
        if (silencioso) {
            EXPECT_TRUE(mensagens::shown().isEmpty());
        } else {
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(kBaaNNaoConfigurado));
        }
    }
    EXPECT_FALSE(TestaConexaoBAAN());
    grava(kChaveWordBaaN, Base64Encode(QStringLiteral("leitura")));
    EXPECT_TRUE(BaaNConfigurado());
    EXPECT_TRUE(TestaConexaoBAAN());
}

TEST_F(BaaNTest, UnreachableErpIsTriedOnceMoreThanTheAttemptsAndReportedOnce)
{
    // Nothing listens on port 1: refused at once, through the ODBC driver.
    grava(kChaveIPBaaN, QStringLiteral("127.0.0.1,1"));
    grava(kChaveWordBaaN, Base64Encode(QStringLiteral("SenhaDoErp")));
    const struct {
        short tentativas;
        bool silenciosoFalha;
        int chamadas;
    } casos[] = {{1, false, 2}, {0, false, 2}, {-3, true, 2}, {2, true, 3}};
    for (const auto& c : casos) {
        mensagens::clear();
        QElapsedTimer t;
        t.start();
        const QString antes = logDoDia();
        EXPECT_FALSE(TentaConexaoBaaN(c.tentativas, false, c.silenciosoFalha)) << c.tentativas;
        // One message in Portuguese naming the server, or none; the driver's words go to the log,
        // once per attempt.
        const auto vistas = mensagens::shown();
        ASSERT_EQ(vistas.size(), c.silenciosoFalha ? 0 : 1) << c.tentativas;
        if (!c.silenciosoFalha) {
            EXPECT_EQ(vistas.last().prompt,
                      QString::fromUtf8("Não foi possível abrir conexão com o SAP (servidor \"127.0.0.1,1\").\r"
                                        "O motivo foi registrado no arquivo de log."));
            EXPECT_EQ(vistas.last().style, int(vbCritical));
        }
        const QString novas = logDoDia().mid(antes.size());
        EXPECT_EQ(novas.count(QStringLiteral("TestaConexaoBAAN - Erro: ")), c.chamadas) << c.tentativas;
        EXPECT_FALSE(novas.contains(QStringLiteral("SenhaDoErp")));
    }
}

TEST_F(BaaNTest, InvoiceStatusIsReadBackByTheInvoiceRowsReference)
{
    erpEmbutido();
    auto erp = [this](const QString& sql) { ASSERT_TRUE(dbs.erp().execute(sql)) << sql.toStdString(); };
    // Row 25 invoiced; row 26 refused without an invoice; row 27 an invoice still without dates;
    // row 28's reference only as a longer text; row 29 unknown.
    erp(QStringLiteral("INSERT INTO baan.tscsls926170 (T$SEDI$O, T$ORNO$O, T$STAT$O) VALUES ('10000025', 4711, 2)"));
    erp(QStringLiteral("INSERT INTO baan.tscsls927170 (T$SEDI$O, T$NDOC$O, T$NDTE$O, T$DDTV$O, T$MESS$O) "
                       "VALUES ('10000025', 123, '06/10/2024', '07/10/2024', 'faturada')"));
    erp(QStringLiteral("INSERT INTO baan.tscsls926170 (T$SEDI$O, T$ORNO$O, T$STAT$O) VALUES ('10000026', 4712, 3)"));
    erp(QStringLiteral("INSERT INTO baan.tscsls926170 (T$SEDI$O, T$ORNO$O, T$STAT$O) VALUES ('10000027', 4713, 1)"));
    erp(QStringLiteral("INSERT INTO baan.tscsls927170 (T$SEDI$O, T$NDOC$O, T$NDTE$O, T$DDTV$O, T$MESS$O) "
                       "VALUES ('10000027', 124, NULL, NULL, 'aguardando')"));
    erp(QStringLiteral("INSERT INTO baan.tscsls926170 (T$SEDI$O, T$ORNO$O, T$STAT$O) VALUES ('100000280', 1, 2)"));
    const QDateTime nenhuma = rt::DataHora(QDate(1900, 1, 1));
    const struct {
        long id;
        bool resultado;
        long ov, nf, status;
        QDateTime data, vencto;
        const char* mensagem;
    } casos[] = {
        {25, true, 4711, 123, 2, rt::DataHora(QDate(2024, 6, 10)), rt::DataHora(QDate(2024, 7, 10)), "faturada"},
        {26, false, 4712, 0, 3, nenhuma, nenhuma, ""},
        {27, false, 0, 0, 0, nenhuma, nenhuma, ""},
        {28, false, 0, 0, 0, nenhuma, nenhuma, ""},
        {29, false, 0, 0, 0, nenhuma, nenhuma, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id);
        long ov = -1, nf = -1, status = -1;
        QDateTime data, vencto;
        QString mensagem = QStringLiteral("x");
        bool consultou = false;
        EXPECT_EQ(RetornaStatusFaturaBaaN(c.id, ov, nf, data, vencto, status, mensagem, &consultou), c.resultado);
        EXPECT_TRUE(consultou);
        if (c.id == 27)
            continue;   // half read: only the answer matters
        EXPECT_EQ(ov, c.ov);
        EXPECT_EQ(nf, c.nf);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(data, c.data);
        EXPECT_EQ(vencto, c.vencto);
        EXPECT_EQ(mensagem, QString::fromUtf8(c.mensagem));
    }
    EXPECT_TRUE(mensagens::shown().isEmpty());

    // The order alone, on an open ERP connection: an unknown order leaves the status as it was.
    long status = 9, ov = 9;
    EXPECT_TRUE(RetornaOVGeradaBaaN(dbs.erp(), 26, status, ov));
    EXPECT_EQ(status, 3);
    EXPECT_EQ(ov, 4712);
    EXPECT_FALSE(RetornaOVGeradaBaaN(dbs.erp(), 29, status, ov));
    EXPECT_EQ(status, 3);
    EXPECT_EQ(ov, 0);

    // What the ERP left Null in an order is an answer, not a read that failed: an order without a
    // status leaves the status as it was and has no number; one without a number has none. The
    // invoice found is read all the same.
    for (long id : {30, 31})
        erp(QStringLiteral("INSERT INTO baan.tscsls927170 (T$SEDI$O, T$NDOC$O, T$NDTE$O, T$DDTV$O, T$MESS$O) "
                           "VALUES ('%1', 125, '06/10/2024', '07/10/2024', 'faturada')").arg(10000000 + id));
    erp(QStringLiteral("INSERT INTO baan.tscsls926170 (T$SEDI$O, T$ORNO$O, T$STAT$O) VALUES ('10000030', 4714, NULL)"));
    erp(QStringLiteral("INSERT INTO baan.tscsls926170 (T$SEDI$O, T$ORNO$O, T$STAT$O) VALUES ('10000031', NULL, 2)"));
    const struct {
        long id, ov, status;
    } nulos[] = {{30, 0, 0}, {31, 0, 2}};
    for (const auto& c : nulos) {
        SCOPED_TRACE(c.id);
        long ovLido = -1, nf = -1, statusLido = -1;
        QDateTime data, vencto;
        QString mensagem;
        bool consultou = false;
        EXPECT_TRUE(RetornaStatusFaturaBaaN(c.id, ovLido, nf, data, vencto, statusLido, mensagem, &consultou));
        EXPECT_TRUE(consultou);
        EXPECT_EQ(nf, 125);
        EXPECT_EQ(ovLido, c.ov);
        EXPECT_EQ(statusLido, c.status);
    }
    // The order without a status exists all the same, its status left as the caller had it.
    status = 7;
    EXPECT_TRUE(RetornaOVGeradaBaaN(dbs.erp(), 30, status, ov));
    EXPECT_EQ(status, 7);
    EXPECT_EQ(ov, 0);
}

TEST_F(BaaNTest, InvoiceStatusOfAnErpNotThereIsFalseAndSilent)
{
    long ov, nf, status;
    QDateTime data, vencto;
    QString mensagem;
    bool consultou = true;
    // Not configured: nothing is tried, and nothing was asked.
    EXPECT_FALSE(RetornaStatusFaturaBaaN(25, ov, nf, data, vencto, status, mensagem, &consultou));
    EXPECT_FALSE(consultou);
    EXPECT_EQ(data, rt::DataHora(QDate(1900, 1, 1)));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("RetornaStatusFaturaBaaN - Erro: ")));
    // Unreachable: four silent attempts, one log line.
    grava(kChaveIPBaaN, QStringLiteral("127.0.0.1,1"));
    grava(kChaveWordBaaN, Base64Encode(QStringLiteral("SenhaDoErp")));
    const QString antes = logDoDia();
    consultou = true;
    EXPECT_FALSE(RetornaStatusFaturaBaaN(25, ov, nf, data, vencto, status, mensagem, &consultou));
    EXPECT_FALSE(consultou);
    EXPECT_EQ(logDoDia().mid(antes.size()).count(QStringLiteral("RetornaStatusFaturaBaaN - Erro: ")), 1);
    EXPECT_FALSE(logDoDia().contains(QStringLiteral("SenhaDoErp")));
    EXPECT_TRUE(mensagens::shown().isEmpty());
    // A folder without the ERP database (its name typed wrong): nothing is made there, and nothing was
    // asked - an empty database made on the spot would answer "no invoice" for every order.
    const QString vazio = QDir(dbs.folder()).filePath(QStringLiteral("novo"));
    QDir().mkpath(vazio);
    grava(kChaveIPBaaN, vazio);
    grava(kChaveBDBaaN, QStringLiteral("erp"));
    consultou = true;
    EXPECT_FALSE(RetornaStatusFaturaBaaN(25, ov, nf, data, vencto, status, mensagem, &consultou));
    EXPECT_FALSE(consultou);
    EXPECT_EQ(logDoDia().count(QStringLiteral("RetornaStatusFaturaBaaN - Erro: ")), 3);
    EXPECT_FALSE(QFile::exists(vazio + QStringLiteral("/erp.db")));
    // An embedded ERP database that is still empty gets its tables and answers "no invoice".
    {
        db::Connection vaziaAinda;
        ASSERT_TRUE(vaziaAinda.openEmbedded(vazio + QStringLiteral("/erp.db")));
    }
    EXPECT_FALSE(RetornaStatusFaturaBaaN(25, ov, nf, data, vencto, status, mensagem, &consultou));
    EXPECT_TRUE(consultou);
    EXPECT_EQ(logDoDia().count(QStringLiteral("RetornaStatusFaturaBaaN - Erro: ")), 3);
}

} // namespace
