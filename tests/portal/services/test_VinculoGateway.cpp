// Gateway-contract link on both sides and the owner of gateways and points, against real embedded
// business and portal databases.
#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"
#include "portal/services/modVinculoGateway.h"

#include "AoEnviar.h"
#include "ArquivoBanco.h"
#include "PortalTest.h"
#include "TickDoMenu.h"

#include <QDir>
#include "ConsultaFeita.h"
#include "Despejo.h"

namespace {

class VinculoGateway : public PortalTest {
protected:
    void SetUp() override
    {
        PortalTest::SetUp();
        mensagens::setScripted(true);
    }
    long insere(db::Connection& c, const QString& sql)
    {
        EXPECT_TRUE(c.execute(sql)) << c.errors().join(u' ').toStdString();
        return static_cast<long>(c.lastInsertId());
    }
    long contrato(const QString& inst, const QString& cont, long gw)
    {
        return insere(dbs.business(), QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_INST, IDEMPRESA_CONT, CONTROLLERID) "
                                                     "VALUES (%1, %2, %3)").arg(inst, cont).arg(gw));
    }
    // A contract row of the two companies naming the gateway, rescinded as `rescisao` says (an SQL value).
    long contratoRescindido(long empresa, long gw, const QString& rescisao)
    {
        return insere(dbs.business(), QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_INST, IDEMPRESA_CONT, CONTROLLERID, "
                                                     "DATA_RESCISAO_CONT) VALUES (%1, %1, %2, %3)")
                                          .arg(empresa)
                                          .arg(gw)
                                          .arg(rescisao));
    }
    // A day counted from today, at midnight, as an SQL value.
    static QString dia(int dias)
    {
        return u'\'' + rt::Date().addDays(dias).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + u'\'';
    }
    long gateway(const QString& dono = "NULL")
    {
        return insere(dbs.portal(), "INSERT INTO CONTROLLERS (CONTROLLERNAME, CODIGODONO) VALUES ('GW', " + dono + ")");
    }
    long ponto(long gw, const QString& dono = "NULL")
    {
        return insere(dbs.portal(), QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID, CODIGODONO) VALUES (%1, 1, %2)")
                                        .arg(gw).arg(dono));
    }
    long long portal(const QString& sql) { return conta(dbs.portal(), sql); }
    long long negocio(const QString& sql) { return conta(dbs.business(), sql); }
};

} // namespace

TEST_F(VinculoGateway, EachSideOfTheLinkIsWritten)
{
    const long gw = gateway();
    const long ct = contrato("1", "1", 0);
    bool escrito = false;
    EXPECT_TRUE(SalvaIDContratoNoGW(gw, ct, 0, &escrito));
    EXPECT_TRUE(escrito);
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_Contrato FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(gw)), ct);
    // Over a link its caller did not read (the gateway holds `ct` now, not none): nothing written, and
    // no failure.
    EXPECT_TRUE(SalvaIDContratoNoGW(gw, ct + 1, 0, &escrito));
    EXPECT_FALSE(escrito);
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_Contrato FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(gw)), ct);
    EXPECT_TRUE(SalvaGWNoContrato(ct, gw));
    EXPECT_EQ(negocio(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(ct)), gw);
    EXPECT_EQ(negocio("SELECT COUNT(*) FROM LogSQL WHERE Tabela='QVR_CONTRATOS' AND Comando='UPDATE'"), 1);

    // A gateway that does not exist changes nothing and is not a failure.
    EXPECT_TRUE(SalvaIDContratoNoGW(gw + 50, ct, 0, &escrito));
    EXPECT_FALSE(escrito);
    EXPECT_TRUE(logDoDia().isEmpty());
}

// The business side's write refused: its box comes before the link reads the connection's errors, and the
// main window's tick inside it leaves the link the connection it holds. The neighbour's row stays.
TEST_F(VinculoGateway, TheMainWindowsTickInTheRefusedWritesBoxLeavesTheLinkItsConnection)
{
    const long gw = gateway();
    const long ct = contrato("1", "1", 0), vizinho = contrato("2", "2", 7);
    ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("business.db")),
                     GatilhoRecusa(QStringLiteral("UPDATE"), QStringLiteral("QVR_CONTRATOS")));
    TickDoMenu tick(dbs.folder());
    tick.nosLacos();
    EXPECT_FALSE(SalvaGWNoContrato(ct, gw));
    tick.parar();
    EXPECT_GT(tick.ticks(), 0);
    EXPECT_TRUE(tick.conexoesIntactas());
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Erro no acesso ao banco de dados !!!"));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("SalvaGWNoContrato - Erro: recusado"))) << logDoDia().toStdString();
    EXPECT_EQ(negocio(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(ct)), 0);
    EXPECT_EQ(negocio(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(vizinho)), 7);
}

TEST_F(VinculoGateway, LinkWritesBothSidesOrTellsItIsHalfDone)
{
    const long gw = gateway();
    const long ct = contrato("1", "1", 0);
    EXPECT_TRUE(VinculaGatewayContrato(ct, gw, 0));
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_Contrato FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(gw)), ct);
    EXPECT_EQ(negocio(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(ct)), gw);
    EXPECT_TRUE(mensagens::shown().isEmpty());

    // The gateway no longer on the contract its caller read: neither side is written.
    const long ct2 = contrato("1", "1", 0);
    EXPECT_FALSE(VinculaGatewayContrato(ct2, gw, 0));
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_Contrato FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(gw)), ct);
    EXPECT_EQ(negocio(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(ct2)), 0);
    EXPECT_EQ(logDoDia().count("VinculaGatewayContrato - Erro: "), 1);
    EXPECT_TRUE(mensagens::shown().isEmpty());

    // Portal down: neither side is written, the business side is not left pointing alone.
    tiraPortal(Queda::Fechada);
    EXPECT_FALSE(VinculaGatewayContrato(ct2, gw, ct));
    EXPECT_EQ(negocio(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(ct2)), 0);
    EXPECT_TRUE(logDoDia().contains("SalvaIDContratoNoGW - Erro: "));
    devolvePortal();

    // The contract cannot be written after the portal was: the half-done link is logged and shown.
    ASSERT_TRUE(dbs.business().execute("DROP TABLE QVR_CONTRATOS"));
    mensagens::clear();
    EXPECT_FALSE(VinculaGatewayContrato(ct2, gw, ct));
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_Contrato FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(gw)), ct2);
    EXPECT_TRUE(logDoDia().contains("SalvaGWNoContrato - Erro: "));
    EXPECT_EQ(logDoDia().count("VinculaGatewayContrato - Erro: "), 2);
    ASSERT_FALSE(mensagens::shown().isEmpty());
    EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8("incompleto"))) << mensagens::last().prompt.toStdString();
}

// A contract that holds another gateway keeps it: the portal side written alone is a half-done link,
// told as such, never reported as made.
TEST_F(VinculoGateway, ALinkWhoseContractHoldsAnotherGatewayIsToldHalfDone)
{
    const long gw = gateway();
    const long ct = contrato("1", "1", 77);
    EXPECT_FALSE(VinculaGatewayContrato(ct, gw, 0));
    EXPECT_EQ(negocio(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(ct)), 77);
    ASSERT_FALSE(mensagens::shown().isEmpty());
    EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8("incompleto"))) << mensagens::last().prompt.toStdString();
}

TEST_F(VinculoGateway, CustomerCompanyOfTheGatewaysContract)
{
    struct Caso {
        QString inst, cont;
        long esperado;
    };
    const Caso casos[] = {{"0", "7", 7}, {"5", "7", 5}, {"NULL", "8", 8}, {"NULL", "NULL", 0}};
    for (const Caso& c : casos) {
        const long gw = 100 + static_cast<long>(&c - casos);
        contrato(c.inst, c.cont, gw);
        EXPECT_EQ(BuscaEmpresaInstController(gw, ConsultaFeita()), c.esperado) << c.inst.toStdString() << " " << c.cont.toStdString();
    }
    EXPECT_EQ(BuscaEmpresaInstController(999, ConsultaFeita()), 0);
}

// A contract rescinded before keeps naming its gateway. Whose the gateway is now, and which contract
// holds it besides the one being saved, is said by the contract in force, in whichever order the rows
// were stored; with none in force, nobody's. A contract rescinded today no longer holds it; one
// rescinded from a day ahead, or with the empty date, still does.
TEST_F(VinculoGateway, TheContractInForceSaysWhoseTheGatewayIsNotARescindedOne)
{
    struct Caso {
        const char* nome;
        QString rescisao;   // of company 2's contract; company 1's was rescinded in 2020
        bool emVigor;
    };
    const Caso casos[] = {
        {"no rescission", QStringLiteral("NULL"), true},
        {"the empty date", QStringLiteral("'1900-01-01 00:00:00'"), true},
        {"rescinded from two days ahead", dia(2), true},
        {"rescinded today", dia(0), false},
        {"rescinded a month ago", dia(-30), false},
    };
    long gw = 300;
    for (const Caso& c : casos) {
        for (const bool rescindidoPrimeiro : {true, false}) {
            SCOPED_TRACE(std::string(c.nome) + (rescindidoPrimeiro ? ", the rescinded row stored first" : ", stored last"));
            ++gw;
            long atual = 0;
            if (!rescindidoPrimeiro)
                atual = contratoRescindido(2, gw, c.rescisao);
            const long antigo = contratoRescindido(1, gw, QStringLiteral("'2020-06-30 00:00:00'"));
            if (rescindidoPrimeiro)
                atual = contratoRescindido(2, gw, c.rescisao);
            EXPECT_EQ(BuscaEmpresaInstController(gw, ConsultaFeita()), c.emVigor ? 2 : 0);
            // A third contract taking the gateway is asked about the holder in force, else the newest
            // that still names it.
            const long novo = contrato("3", "3", 0);
            OutroContratoGateway outro;
            ASSERT_TRUE(OutroContratoDoGateway(gw, novo, outro));
            EXPECT_EQ(outro.idContrato, c.emVigor ? atual : std::max(atual, antigo));
        }
    }
    // Two in force: the newest.
    contratoRescindido(4, 400, QStringLiteral("NULL"));
    contratoRescindido(5, 400, QStringLiteral("NULL"));
    EXPECT_EQ(BuscaEmpresaInstController(400, ConsultaFeita()), 5);
}

// The contract side written from the gateway's: only over a contract that holds no gateway, or this
// one, as it stands when the statement runs; a contract another workstation gave a gateway meanwhile
// keeps it. The neighbour contract is never touched.
TEST_F(VinculoGateway, TheContractSideIsWrittenOnlyOverNoGatewayOrThisOne)
{
    const long vizinho = contrato("9", "9", 77);
    struct Caso {
        const char* nome;
        QString tem;         // what the contract holds (an SQL value)
        QString outraEstacao; // what another workstation gives it as the write begins ("" for nothing)
        bool escreve;
        long fica;           // the gateway the contract holds afterwards
    };
    const Caso casos[] = {
        {"no gateway", QStringLiteral("0"), QString(), true, 50},
        {"a Null gateway", QStringLiteral("NULL"), QString(), true, 50},
        {"this gateway", QStringLiteral("50"), QString(), true, 50},
        {"another gateway", QStringLiteral("51"), QString(), false, 51},
        {"another gateway given meanwhile", QStringLiteral("0"), QStringLiteral("52"), false, 52},
    };
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const long ct = insere(dbs.business(), QStringLiteral("INSERT INTO QVR_CONTRATOS (CONTROLLERID) VALUES (%1)").arg(c.tem));
        bool escrito = !c.escreve;
        {
            AoEnviar meio(QStringLiteral("BEGIN TRANSACTION"), [&] {
                if (!c.outraEstacao.isEmpty())
                    ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=%1 WHERE ID_CONTRATO=%2").arg(c.outraEstacao).arg(ct)));
            });
            EXPECT_TRUE(SalvaGWNoContrato(ct, 50, &escrito));
            EXPECT_TRUE(meio.enviado());
        }
        EXPECT_EQ(escrito, c.escreve);
        EXPECT_EQ(negocio(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(ct)), c.fica);
        EXPECT_EQ(negocio(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(vizinho)), 77);
    }
    // A contract without a row takes nothing, and that is no failure.
    bool escrito = true;
    EXPECT_TRUE(SalvaGWNoContrato(9999, 50, &escrito));
    EXPECT_FALSE(escrito);
    EXPECT_TRUE(logDoDia().isEmpty()) << logDoDia().toStdString();
}

TEST_F(VinculoGateway, OwnerOfGatewayAndPoint)
{
    const long gw = gateway("4");
    const long semDono = gateway();
    const long p = ponto(gw, "3");
    const long pNulo = ponto(gw);
    EXPECT_EQ(EmpresaDona(gw, ConsultaFeita()), 4);
    EXPECT_EQ(EmpresaDona(semDono, ConsultaFeita()), 0);
    EXPECT_EQ(RetornaEmpresaDona(p, ConsultaFeita()), 3);
    // A point without an owner (Null) is asked and answered: none.
    EXPECT_EQ(RetornaEmpresaDona(pNulo, ConsultaFeita()), 0);
    EXPECT_TRUE(logDoDia().isEmpty());

    tiraPortal(Queda::Ausente);
    const int linhas = logDoDia().count(u'\n');
    EXPECT_EQ(EmpresaDona(0, ConsultaFeita()), 0);
    EXPECT_EQ(EmpresaDona(-2, ConsultaFeita()), 0);
    EXPECT_EQ(logDoDia().count(u'\n'), linhas); // no query
    EXPECT_EQ(EmpresaDona(gw, ConsultaFeita(false)), 0);
    EXPECT_TRUE(logDoDia().contains("EmpresaDona - Erro: "));
    EXPECT_EQ(RetornaEmpresaDona(p, ConsultaFeita(false)), 0);
    EXPECT_TRUE(logDoDia().contains("RetornaEmpresaDona - Erro: "));
}

TEST_F(VinculoGateway, OwnerGoesToTheGatewayAndAllItsPoints)
{
    const long gw = gateway("2");
    ponto(gw, "2");
    ponto(gw, "5");
    const long outro = gateway("2");
    ponto(outro, "2");
    EXPECT_TRUE(SalvaEmpresaDona(gw, 0));
    EXPECT_EQ(portal(QStringLiteral("SELECT CODIGODONO FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(gw)), 0);
    EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM SUBSTATIONS WHERE CONTROLLERID=%1 AND CODIGODONO=0").arg(gw)), 2);
    EXPECT_EQ(portal(QStringLiteral("SELECT CODIGODONO FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(outro)), 2);
    EXPECT_EQ(portal(QStringLiteral("SELECT CODIGODONO FROM SUBSTATIONS WHERE CONTROLLERID=%1").arg(outro)), 2);
}

TEST_F(VinculoGateway, OwnerIsWrittenToBothOrNeither)
{
    const long gw = gateway("2");
    ponto(gw, "2");
    // The gateway table refuses the second statement.
    ASSERT_TRUE(dbs.portal().execute("DROP TABLE CONTROLLERS"));
    ASSERT_TRUE(dbs.portal().execute("CREATE TABLE CONTROLLERS (CONTROLLERID int)"));
    EXPECT_FALSE(SalvaEmpresaDona(gw, 3));
    EXPECT_EQ(portal(QStringLiteral("SELECT CODIGODONO FROM SUBSTATIONS WHERE CONTROLLERID=%1").arg(gw)), 2);
    EXPECT_TRUE(logDoDia().contains("SalvaEmpresaDona - Erro: "));
}

TEST_F(VinculoGateway, PortalWritesFailLogAndAreNotQueued)
{
    const long gw = gateway("2");
    for (const Queda q : {Queda::Ausente, Queda::Fechada}) {
        tiraPortal(q);
        EXPECT_FALSE(SalvaIDContratoNoGW(gw, 9, 0));
        EXPECT_FALSE(SalvaEmpresaDona(gw, 3));
        devolvePortal();
    }
    EXPECT_EQ(logDoDia().count("SalvaIDContratoNoGW - Erro: "), 2);
    EXPECT_EQ(logDoDia().count("SalvaEmpresaDona - Erro: "), 2);
    EXPECT_EQ(negocio("SELECT COUNT(*) FROM LogSQL_Web"), 0);
    EXPECT_EQ(portal(QStringLiteral("SELECT CODIGODONO FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(gw)), 2);
}

// A gateway whose portal link is Null is nobody's: it is linked, and nothing is put back to another
// contract. A contract without a key links nothing, and the portal stays as it was.
TEST_F(VinculoGateway, AGatewayWithANullLinkIsFreeAndAContractWithoutAKeyLinksNothing)
{
    const long gw = gateway(), vizinho = gateway();
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET ID_Contrato=NULL WHERE CONTROLLERID=%1").arg(gw)));
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET ID_Contrato=20 WHERE CONTROLLERID=%1").arg(vizinho)));
    const auto ligados = [&] { return portal(QStringLiteral("SELECT COUNT(*) FROM CONTROLLERS WHERE ID_Contrato IS NOT NULL")); };
    VinculoPortalAnterior anterior;
    bool ligadoAOutro = true;
    EXPECT_FALSE(VinculaGatewayNoPortal(0, gw, 0, anterior, &ligadoAOutro));
    EXPECT_FALSE(ligadoAOutro);
    EXPECT_EQ(ligados(), 1);
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_Contrato FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(vizinho)), 20);
    ligadoAOutro = true;
    ASSERT_TRUE(VinculaGatewayNoPortal(10, gw, 0, anterior, &ligadoAOutro)) << logDoDia().toStdString();
    EXPECT_FALSE(ligadoAOutro);
    EXPECT_EQ(anterior.contratoDoGateway, 0);
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_Contrato FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(gw)), 10);
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_Contrato FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(vizinho)), 20);
}

// The portal's link moves to the chosen gateway: the contract's earlier gateway lets go, a gateway of
// another contract keeps its own, and what was there before can be put back.
TEST_F(VinculoGateway, PortalLinkMovesOnlyTheGatewaysOfTheContractAndCanBeUndone)
{
    const long antigo = gateway(), novo = gateway(), vizinho = gateway();
    const auto liga = [&](long gw, long ct) {
        ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET ID_Contrato=%1 WHERE CONTROLLERID=%2").arg(ct).arg(gw)));
    };
    liga(antigo, 10);
    liga(novo, 30);
    liga(vizinho, 20);
    const auto contratoDe = [&](long gw) {
        return portal(QStringLiteral("SELECT ID_Contrato FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(gw));
    };

    // Only the portal ties the new gateway to contract 30, which has no row: it is told as that
    // contract's, one that does not exist; the contract's own gateway is nobody else's.
    OutroContratoGateway outro;
    ASSERT_TRUE(OutroContratoDoGateway(novo, 10, outro));
    EXPECT_EQ(outro.idContrato, 30);
    EXPECT_EQ(outro.descricao, QString::fromUtf8("contrato de ID 30, que não existe no cadastro de contratos"));
    ASSERT_TRUE(OutroContratoDoGateway(antigo, 10, outro));
    EXPECT_EQ(outro.idContrato, 0);

    // Taken only from the contract the user agreed to take it from (none, here, or another): the
    // portal stays as it was, and the caller learns why.
    VinculoPortalAnterior anterior;
    for (const long dono : {0L, 20L}) {
        bool ligadoAOutro = false;
        EXPECT_FALSE(VinculaGatewayNoPortal(10, novo, dono, anterior, &ligadoAOutro));
        EXPECT_TRUE(ligadoAOutro);
        EXPECT_EQ(contratoDe(novo), 30);
        EXPECT_EQ(contratoDe(antigo), 10);
        EXPECT_EQ(contratoDe(vizinho), 20);
    }
    bool ligadoAOutro = true;
    ASSERT_TRUE(VinculaGatewayNoPortal(10, novo, 30, anterior, &ligadoAOutro));
    EXPECT_FALSE(ligadoAOutro);
    EXPECT_EQ(contratoDe(novo), 10);
    EXPECT_EQ(contratoDe(antigo), 0);
    EXPECT_EQ(contratoDe(vizinho), 20);
    EXPECT_EQ(anterior.gatewaysDoContrato, QList<long>{antigo});
    EXPECT_EQ(anterior.contratoDoGateway, 30);

    ASSERT_TRUE(DesfazVinculoNoPortal(10, novo, anterior));
    EXPECT_EQ(contratoDe(novo), 30);
    EXPECT_EQ(contratoDe(antigo), 10);
    EXPECT_EQ(contratoDe(vizinho), 20);
}

// The contract side: a contract takes its gateway and any other row that claimed it lets go; a contract
// that gives its gateway up leaves every other contract's gateway where it is.
TEST_F(VinculoGateway, ContractSideTakesTheGatewayAndUnlinkingTouchesNoOtherContract)
{
    const long ct = contrato("1", "1", 0);
    const long antigoDono = contrato("2", "2", 41);
    const long vizinho = contrato("3", "3", 42);
    const auto gwDe = [&](long id) {
        return negocio(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(id));
    };
    VinculaGatewayNoContrato(dbs.business(), ct, 41);
    EXPECT_EQ(gwDe(ct), 41);
    EXPECT_EQ(gwDe(antigoDono), 0);
    EXPECT_EQ(gwDe(vizinho), 42);
    VinculaGatewayNoContrato(dbs.business(), ct, 0);
    EXPECT_EQ(gwDe(ct), 0);
    EXPECT_EQ(gwDe(vizinho), 42);
}

// The listing's repair of a link the portal alone holds: the contract the portal names takes the
// gateway only while the row it was listed under still names it and no other contract took it; a
// contract that holds another gateway, or is not there, is left as it is. Another contract with its
// own gateway is never touched.
TEST_F(VinculoGateway, AContractTakesTheGatewayThePortalNamesOnlyOverTheRowsAsListed)
{
    const struct {
        const char* nome;
        QString antes; // what another workstation did after the listing read the rows ("" nothing)
        bool nomeadoExiste;
        AcertoVinculo esperado;
    } casos[] = {
        {"as listed", QString(), true, AcertoVinculo::Acertado},
        {"listed row deleted", QStringLiteral("DELETE FROM QVR_CONTRATOS WHERE ID_CONTRATO={listado}"), true, AcertoVinculo::Mudou},
        {"listed row moved to another gateway", QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID={outro} WHERE ID_CONTRATO={listado}"),
         true, AcertoVinculo::Mudou},
        {"another contract took the gateway", QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID={gw} WHERE ID_CONTRATO={vizinho}"), true,
         AcertoVinculo::Mudou},
        {"named contract holds another gateway", QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID={outro} WHERE ID_CONTRATO={nomeado}"),
         true, AcertoVinculo::Ocupado},
        {"named contract not there", QString(), false, AcertoVinculo::Ocupado},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const long gw = gateway(), outro = gateway();
        const long listado = contrato("1", "1", gw);
        const long nomeado = c.nomeadoExiste ? contrato("1", "1", 0) : 999999;
        const long vizinho = contrato("2", "2", 0);
        const long alheio = contrato("3", "3", outro);
        QString sql = c.antes;
        sql.replace(QStringLiteral("{listado}"), QString::number(listado))
            .replace(QStringLiteral("{outro}"), QString::number(outro))
            .replace(QStringLiteral("{gw}"), QString::number(gw))
            .replace(QStringLiteral("{vizinho}"), QString::number(vizinho))
            .replace(QStringLiteral("{nomeado}"), QString::number(nomeado));
        if (!sql.isEmpty())
            ASSERT_TRUE(dbs.business().execute(sql)) << dbs.business().errors().join(u' ').toStdString();
        const QString nomeadoAntes = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(nomeado));
        const QString alheioAntes = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(alheio));

        EXPECT_EQ(AcertaVinculoNoContrato(gw, nomeado, listado), c.esperado);

        if (c.esperado == AcertoVinculo::Acertado)
            EXPECT_EQ(negocio(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(nomeado)), gw);
        else
            EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(nomeado)),
                      nomeadoAntes);
        EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(alheio)), alheioAntes);
        EXPECT_FALSE(dbs.business().inTransaction());
    }
    // The contracts that cannot be read: nothing written, the failure logged.
    const long gw = gateway();
    const long listado = contrato("1", "1", gw), nomeado = contrato("1", "1", 0);
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("ALTER TABLE QVR_CONTRATOS RENAME TO QVR_CONTRATOS_FORA")));
    EXPECT_EQ(AcertaVinculoNoContrato(gw, nomeado, listado), AcertoVinculo::Falhou);
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("ALTER TABLE QVR_CONTRATOS_FORA RENAME TO QVR_CONTRATOS")));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("AcertaVinculoNoContrato - Erro: "))) << logDoDia().toStdString();
    EXPECT_EQ(negocio(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(nomeado)), 0);
}
