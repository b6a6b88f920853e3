// Account executives: lookups, the contract editors' combo, and the write-through to a contract's
// rows and the portal points of their gateways.
#include "AoEnviar.h"
#include "ArquivoBanco.h"
#include "ContratosTeste.h"
#include "Despejo.h"
#include "TickDoMenu.h"

#include "contracts/registry/modGerentes.h"
#include "core/app/modExecucao.h"
#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"

#include <QComboBox>
#include <QDir>

#include <functional>
#include "ConsultaFeita.h"

namespace {

class Gerentes : public ContratosTeste {
protected:
    void SetUp() override
    {
        mensagens::setScripted(true);
        mensagens::clear();
        bolConectadoWeb = true;
        auto& w = dbs.portal();
        ASSERT_TRUE(w.execute(QStringLiteral("INSERT INTO GERENTES (GERNOME) VALUES ('Zilda')")));   // 1
        ASSERT_TRUE(w.execute(QStringLiteral("INSERT INTO GERENTES (GERNOME) VALUES ('Abel')")));    // 2
        auto& b = dbs.business();
        ASSERT_TRUE(b.execute(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_STATUS, AUT_Email, WebGerenteID) "
                                             "VALUES ('Abel', 1, '  Abel@Quorvane.COM ', 2)")));
        idAbel = long(b.lastInsertId());
        ASSERT_TRUE(b.execute(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_STATUS, AUT_Email, WebGerenteID) "
                                             "VALUES ('Nulo', 1, NULL, NULL)")));
        idNulo = long(b.lastInsertId());
    }
    void TearDown() override { mensagens::setScripted(false); }

    void ponto(long controller, int tipo, long gerente)
    {
        ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBSTATIONTYPE, GERENTEID) VALUES (")
                                         + n(controller) + u',' + n(tipo) + u',' + n(gerente) + u')'));
    }
    // Company 5's contract 20, its gateway 62 linked in the portal with one point, and company 6's
    // contract 21 beside it; both with executive 1.
    void contratosDeDuasEmpresas()
    {
        insere({{"NUM_CONTRATO_CONT", "20"}, {"CONTROLLERID", "62"}, {"IDEMPRESA_CONT", "5"}, {"GERENTEID", "1"},
                {"DATA_RESCISAO_CONT", sqlData(rt::DataHora(QDate(2030, 1, 1)))}});
        insere({{"NUM_CONTRATO_CONT", "21"}, {"CONTROLLERID", "63"}, {"IDEMPRESA_CONT", "6"}, {"GERENTEID", "1"},
                {"DATA_RESCISAO_CONT", sqlData(rt::DataHora(QDate(2030, 1, 1)))}});
        ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, ID_CONTRATO) VALUES (62, 1)")));
        ponto(62, 1, 1);
    }
    long gerenteDoPonto(long controller)
    {
        auto rs = dbs.portal().openRecordset(QStringLiteral("SELECT GERENTEID FROM SUBSTATIONS WHERE CONTROLLERID=") + n(controller));
        return rs->eof() ? -1 : long(rs->field(0).toLong());
    }

    long idAbel = 0, idNulo = 0;
};

TEST_F(Gerentes, Lookups)
{
    insere({{"NUM_CONTRATO_CONT", "10"}, {"NUM_ANEXO_CONT", "0"}, {"GerenteID", "7"}});
    insere({{"NUM_CONTRATO_CONT", "10"}, {"NUM_ANEXO_CONT", "2"}, {"GerenteID", "9"}});
    EXPECT_EQ(BuscaGerente(0, 0, ConsultaFeita()), 0);
    EXPECT_EQ(BuscaGerente(10, 0, ConsultaFeita()), 7);
    EXPECT_EQ(BuscaGerente(10, 2, ConsultaFeita()), 9);
    ponto(50, 99, 4);
    EXPECT_EQ(RetornaGerenteID(50, ConsultaFeita()), 0);   // only points of type 99
    ponto(50, 1, 2);
    EXPECT_EQ(RetornaGerenteID(50, ConsultaFeita()), 2);
    EXPECT_EQ(RetornaNomeGerente(1, ConsultaFeita()), QStringLiteral("Zilda"));
    EXPECT_EQ(RetornaNomeGerente(99, ConsultaFeita()), QString());
    EXPECT_EQ(BuscaEmailAutor(2, true, ConsultaFeita()), QStringLiteral("abel@quorvane.com"));
    EXPECT_EQ(BuscaEmailAutor(1, true, ConsultaFeita()), QString());   // Zilda is no author's executive
    EXPECT_EQ(BuscaEmailAutor(idAbel, false, ConsultaFeita()), QStringLiteral("abel@quorvane.com"));
    EXPECT_EQ(BuscaEmailAutor(idNulo, false, ConsultaFeita()), QString());
    EXPECT_TRUE(log().contains(QStringLiteral("BuscaEmailAutor - Erro: ")));
    EXPECT_EQ(RetornaWebGerID(idAbel, ConsultaFeita()), 2);
    EXPECT_EQ(RetornaWebGerID(idNulo, ConsultaFeita()), 0);
    EXPECT_TRUE(log().contains(QStringLiteral("RetornaWebGerID - Erro: ")));
}

// Rows that disagree answer as the row meant, whatever order they were stored in: annex 0 is the
// contract's own row, not an annex's; a gateway's executive is its first point's (lowest device address).
TEST_F(Gerentes, TheExecutiveIsReadFromTheRowMeantNotTheFirstStored)
{
    insere({{"NUM_CONTRATO_CONT", "30"}, {"NUM_ANEXO_CONT", "2"}, {"GerenteID", "9"}});
    insere({{"NUM_CONTRATO_CONT", "30"}, {"NUM_ANEXO_CONT", "0"}, {"GerenteID", "7"}});
    EXPECT_EQ(BuscaGerente(30, 0, ConsultaFeita()), 7);
    EXPECT_EQ(BuscaGerente(30, 2, ConsultaFeita()), 9);
    for (const auto& [dispositivo, gerente] : {std::pair{3, 8}, std::pair{1, 4}, std::pair{2, 6}})
        ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID, SUBSTATIONTYPE, GERENTEID) "
                                                        "VALUES (70, %1, 1, %2)")
                                             .arg(dispositivo)
                                             .arg(gerente)));
    EXPECT_EQ(RetornaGerenteID(70, ConsultaFeita()), 4);
}

// Beside the answer, a caller that acts on it is told whether the lookup could ask: a row, a Null
// and an author id that needs no read all count as asked, whatever the flag held; a refused read
// does not, and answers the default.
TEST_F(Gerentes, LookupsTellTheCallerWhetherTheyCouldAsk)
{
    const auto email = [](long id, bool porGerente) { return [=](bool* c) { return BuscaEmailAutor(id, porGerente, c); }; };
    const auto gerente = [](long id) { return [=](bool* c) { return QString::number(RetornaWebGerID(id, c)); }; };
    const struct {
        const char* nome;
        std::function<QString(bool*)> le;
        QString resposta, semLeitura;
    } casos[] = {
        {"address by author", email(idAbel, false), QStringLiteral("abel@quorvane.com"), QString()},
        {"address by executive", email(2, true), QStringLiteral("abel@quorvane.com"), QString()},
        {"Null address", email(idNulo, false), QString(), QString()},
        {"executive", gerente(idAbel), QStringLiteral("2"), QStringLiteral("0")},
        {"Null executive", gerente(idNulo), QStringLiteral("0"), QStringLiteral("0")},
        {"no author", gerente(0), QStringLiteral("0"), QStringLiteral("0")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        bool consultou = false;
        EXPECT_EQ(c.le(&consultou), c.resposta);
        EXPECT_TRUE(consultou);
        LeituraNegada negada(dbs.business(), {QStringLiteral("QVR_AUTORES")});
        consultou = true;
        const QString semLeitura = c.le(&consultou);
        EXPECT_EQ(semLeitura, negada.recusou() ? c.semLeitura : c.resposta);
        // Only "no author" asks nothing, so nothing can be refused to it.
        EXPECT_EQ(negada.recusou(), QString::fromLatin1(c.nome) != QStringLiteral("no author"));
        EXPECT_EQ(consultou, !negada.recusou());
    }
}

TEST_F(Gerentes, ComboByNameAndIndexOfAnId)
{
    QWidget form;
    auto* c = new QComboBox(&form);
    c->setObjectName(QStringLiteral("cboGerente"));
    c->addItem(QStringLiteral("velho"), 0);
    PreencheCboGerente(&form, ConsultaFeita());
    ASSERT_EQ(c->count(), 2);
    EXPECT_EQ(c->itemText(0), QStringLiteral("Abel"));
    EXPECT_EQ(RetornaGerenteIndex(&form, 1), 1);
    EXPECT_EQ(RetornaGerenteIndex(&form, 0), -1);
    EXPECT_EQ(RetornaGerenteIndex(&form, 55), -1);
    bolConectadoWeb = false;
    PreencheCboGerente(&form, ConsultaFeita());
    ASSERT_EQ(c->count(), 1);
    EXPECT_EQ(c->itemText(0), QStringLiteral(" "));
    EXPECT_EQ(c->itemData(0).toInt(), 0);
}

TEST_F(Gerentes, ContractExecutiveGoesToEveryRowAndToThePointsOfTheCurrentOnes)
{
    const QDateTime agora = rt::Now();
    insere({{"NUM_CONTRATO_CONT", "20"}, {"NUM_ANEXO_CONT", "0"}, {"CONTROLLERID", "61"},
            {"DATA_RESCISAO_CONT", sqlData(agora.addYears(-1))}});
    insere({{"NUM_CONTRATO_CONT", "20"}, {"NUM_ANEXO_CONT", "1"}, {"CONTROLLERID", "62"},
            {"DATA_RESCISAO_CONT", sqlData(rt::DataHora(QDate(2030, 1, 1)))}});
    insere({{"NUM_CONTRATO_CONT", "20"}, {"NUM_ANEXO_CONT", "2"}, {"CONTROLLERID", "63"}, {"DATA_RESCISAO_CONT", "NULL"}});
    insere({{"NUM_CONTRATO_CONT", "20"}, {"NUM_ANEXO_CONT", "3"}, {"CONTROLLERID", "64"},
            {"DATA_RESCISAO_CONT", sqlData(rt::DataHora(QDate(1900, 1, 1)))}});
    for (long gw : {61, 62, 63, 64})
        ponto(gw, 1, 0);
    EXPECT_TRUE(CadastraGerenteContrato(20, 2));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE GERENTEID=2")).toLongLong(), 4);
    EXPECT_EQ(gerenteDoPonto(61), 0);
    EXPECT_EQ(gerenteDoPonto(62), 2);
    EXPECT_EQ(gerenteDoPonto(63), 0);
    EXPECT_EQ(gerenteDoPonto(64), 2);
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

// A row of the number with no gateway owes the portal nothing: a point that is on no gateway keeps its
// executive, and only the gateway's statement is queued.
TEST_F(Gerentes, AContractRowWithoutAGatewayOwesThePortalNothing)
{
    insere({{"NUM_CONTRATO_CONT", "20"}, {"NUM_ANEXO_CONT", "0"}, {"CONTROLLERID", "0"}, {"DATA_RESCISAO_CONT", "NULL"}});
    insere({{"NUM_CONTRATO_CONT", "20"}, {"NUM_ANEXO_CONT", "1"}, {"CONTROLLERID", "0"},
            {"DATA_RESCISAO_CONT", sqlData(rt::DataHora(QDate(2030, 1, 1)))}});
    insere({{"NUM_CONTRATO_CONT", "20"}, {"NUM_ANEXO_CONT", "2"}, {"CONTROLLERID", "62"},
            {"DATA_RESCISAO_CONT", sqlData(rt::DataHora(QDate(2030, 1, 1)))}});
    ponto(0, 1, 1);
    ponto(62, 1, 0);
    EXPECT_TRUE(CadastraGerenteContrato(20, 2));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE GERENTEID=2")).toLongLong(), 3);
    EXPECT_EQ(gerenteDoPonto(0), 1);
    EXPECT_EQ(gerenteDoPonto(62), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web")).toLongLong(), 1);
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

// A refused write shows its box before the save reads the connection's errors: the main window's tick
// inside that box leaves the save the connection it holds. The other contract's row stays.
TEST_F(Gerentes, TheMainWindowsTickInTheRefusedWritesBoxLeavesTheSaveItsConnection)
{
    insere({{"NUM_CONTRATO_CONT", "20"}, {"CONTROLLERID", "62"}, {"GERENTEID", "1"}});
    insere({{"NUM_CONTRATO_CONT", "21"}, {"CONTROLLERID", "63"}, {"GERENTEID", "1"}});
    ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("business.db")),
                     GatilhoRecusa(QStringLiteral("UPDATE"), QStringLiteral("QVR_CONTRATOS")));
    TickDoMenu tick(dbs.folder());
    tick.nosLacos();
    EXPECT_FALSE(CadastraGerenteContrato(20, 2));
    tick.parar();
    EXPECT_GT(tick.ticks(), 1);
    EXPECT_TRUE(tick.conexoesIntactas());
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Erro ao cadastrar gerente. Tente novamente."));
    EXPECT_TRUE(log().contains(QStringLiteral("CadastraGerenteContrato - Erro: recusado"))) << log().toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE GERENTEID=1")).toLongLong(), 2);
}

// The portal down: the contracts take the executive and the points are owed it, stored in the portal
// queue with the contracts ("Comando armazenado !!!"); the replay sends it once the portal is back.
TEST_F(Gerentes, WithThePortalDownThePointsAreOwedAndTheReplaySendsThem)
{
    insere({{"NUM_CONTRATO_CONT", "20"}, {"CONTROLLERID", "62"}, {"IDEMPRESA_CONT", "5"},
            {"DATA_RESCISAO_CONT", sqlData(rt::DataHora(QDate(2030, 1, 1)))}});
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, ID_CONTRATO) VALUES (62, 1)")));
    ponto(62, 1, 0);
    const auto portal = cnWeb;
    cnWeb.reset();
    bolConectadoWeb = false;
    const auto devidos = [&] { return valor(QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10")).toLongLong(); };
    EXPECT_FALSE(CadastraGerenteContrato(20, 3));
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Comando armazenado !!!"));
    EXPECT_EQ(valor(QStringLiteral("SELECT GERENTEID FROM QVR_CONTRATOS")).toLongLong(), 3);
    EXPECT_EQ(devidos(), 1);

    mensagens::clear();
    EXPECT_FALSE(IndicaNovoResponsavelPelaEmpresa(5, idAbel));
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Comando armazenado !!!"));
    EXPECT_EQ(devidos(), 2);
    EXPECT_EQ(gerenteDoPonto(62), 0);
    cnWeb = portal;
    bolConectadoWeb = true;
    // In the order they were stored: the later executive is the one the points keep.
    TransfereSQLWeb();
    EXPECT_EQ(gerenteDoPonto(62), 3);
    TransfereSQLWeb();
    EXPECT_EQ(gerenteDoPonto(62), 2);
    EXPECT_EQ(devidos(), 0);
    // A point whose gateway the portal has since given to another contract gets nothing.
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=99 WHERE CONTROLLERID=62")));
    EXPECT_TRUE(CadastraGerenteContrato(20, 4));
    EXPECT_EQ(gerenteDoPonto(62), 2);
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=1 WHERE CONTROLLERID=62")));

    mensagens::clear();
    EXPECT_TRUE(IndicaNovoResponsavelPelaEmpresa(5, idAbel));
    EXPECT_EQ(gerenteDoPonto(62), 2);
    EXPECT_TRUE(mensagens::shown().isEmpty());
    // A user who is no account executive changes nothing and is told nothing.
    EXPECT_TRUE(IndicaNovoResponsavelPelaEmpresa(5, idNulo));
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

TEST_F(Gerentes, AnExecutiveThatCouldNotBeReadIsAppliedToNothingAndTheUserIsTold)
{
    ASSERT_NO_FATAL_FAILURE(contratosDeDuasEmpresas());
    const auto tudo = [&] {
        return despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS ORDER BY 1"))
               + despejo(dbs.portal(), QStringLiteral("SELECT * FROM SUBSTATIONS ORDER BY 1"));
    };
    const QString antes = tudo();
    // Read as "no account executive", the company's contracts would silently keep the old one.
    {
        LeituraNegada negada(dbs.business(), {QStringLiteral("QVR_AUTORES")});
        EXPECT_FALSE(IndicaNovoResponsavelPelaEmpresa(5, idAbel));
    }
    EXPECT_EQ(tudo(), antes);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível ler o gerente de contas do novo responsável: ele não "
                                                          "foi aplicado aos contratos da empresa."));
    EXPECT_TRUE(log().contains(QStringLiteral("RetornaWebGerID - Erro: ")));
    // Read: applied to the company's contract and its point, not to the other company's.
    mensagens::clear();
    EXPECT_TRUE(IndicaNovoResponsavelPelaEmpresa(5, idAbel));
    EXPECT_EQ(valor(QStringLiteral("SELECT GERENTEID FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=20")).toLongLong(), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT GERENTEID FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=21")).toLongLong(), 1);
    EXPECT_EQ(gerenteDoPonto(62), 2);
}

// Another workstation changes the user's account-executive id after it was read and before the
// change's transaction: the contracts are not given the old one. Refused and told, nothing written in
// either database, the other company's contract untouched. A change back to the same id is no change.
TEST_F(Gerentes, AnExecutiveChangedAfterItWasReadIsAppliedToNothingAndTheUserIsTold)
{
    ASSERT_NO_FATAL_FAILURE(contratosDeDuasEmpresas());
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    const auto tudo = [&] {
        return despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS ORDER BY 1"))
               + despejo(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web"))
               + despejo(dbs.portal(), QStringLiteral("SELECT * FROM SUBSTATIONS ORDER BY 1"));
    };
    const QString antes = tudo();
    const struct {
        const char* nome;
        const char* outra;
        bool aplicado;
    } casos[] = {
        {"another executive", "UPDATE QVR_AUTORES SET WebGerenteID=1 WHERE IDAUTOR=%1", false},
        {"no executive any more", "UPDATE QVR_AUTORES SET WebGerenteID=NULL WHERE IDAUTOR=%1", false},
        {"the same executive", "UPDATE QVR_AUTORES SET WebGerenteID=2, AUT_Nome='Abel S.' WHERE IDAUTOR=%1", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_AUTORES SET WebGerenteID=2 WHERE IDAUTOR=") + n(idAbel)));
        mensagens::clear();
        bool aplicado = false;
        {
            // After the read of the executive, right before the change's transaction.
            AoEnviar outra(QStringLiteral("BEGIN TRANSACTION"), [&] { ASSERT_TRUE(estacao.execute(QString::fromLatin1(c.outra).arg(idAbel))); });
            aplicado = IndicaNovoResponsavelPelaEmpresa(5, idAbel);
            EXPECT_TRUE(outra.enviado());
        }
        EXPECT_EQ(aplicado, c.aplicado);
        if (c.aplicado) {
            EXPECT_TRUE(mensagens::shown().isEmpty());
            EXPECT_EQ(valor(QStringLiteral("SELECT GERENTEID FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=20")).toLongLong(), 2);
            EXPECT_EQ(gerenteDoPonto(62), 2);
        } else {
            EXPECT_EQ(tudo(), antes);
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O gerente de contas do novo responsável foi alterado por outro usuário: "
                                                                  "ele não foi aplicado aos contratos da empresa."));
        }
        EXPECT_EQ(valor(QStringLiteral("SELECT GERENTEID FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=21")).toLongLong(), 1);
    }
}

// A company without contracts: the change owes the portal nothing and is done, told as such to the
// caller with no box; the other company's contract keeps its executive.
TEST_F(Gerentes, ACompanyWithoutContractsTakesTheExecutiveAsDone)
{
    insere({{"NUM_CONTRATO_CONT", "21"}, {"CONTROLLERID", "63"}, {"IDEMPRESA_CONT", "6"}, {"GERENTEID", "1"},
            {"DATA_RESCISAO_CONT", sqlData(rt::DataHora(QDate(2030, 1, 1)))}});
    EXPECT_TRUE(IndicaNovoResponsavelPelaEmpresa(5, idAbel));
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(valor(QStringLiteral("SELECT GERENTEID FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=21")).toLongLong(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web")).toLongLong(), 0);
}

} // namespace
