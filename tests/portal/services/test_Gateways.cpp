// Gateway lookups against a real embedded portal: names, serial numbers, contracts, SIM cards,
// operators, and what each gives when the portal is absent.
#include "core/app/Globals.h"
#include "portal/services/modGateways.h"
#include "portal/services/modPontosMedicao.h"
#include "portal/services/modVinculoGateway.h"

#include "PortalTest.h"

#include <QComboBox>
#include <QDialog>
#include "ConsultaFeita.h"

namespace {

class Gateways : public PortalTest {
protected:
    // Adds a gateway row from "COLUMN=value" pairs (values already SQL literals); returns its id.
    long gateway(const QString& colunas, const QString& valores)
    {
        EXPECT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO CONTROLLERS (") + colunas + QStringLiteral(") VALUES (")
                                         + valores + QStringLiteral(")")))
            << dbs.portal().errors().join(u' ').toStdString();
        return static_cast<long>(dbs.portal().lastInsertId());
    }
};

} // namespace

TEST_F(Gateways, NameIsTheAlternativeNameWhenNotBlank)
{
    const long semAlternativo = gateway("CONTROLLERNAME, NOMEALTERNATIVO", "'GW Norte', '   '");
    const long comAlternativo = gateway("CONTROLLERNAME, NOMEALTERNATIVO", "'GW Sul', ' Loja 2 '");
    const long semNome = gateway("CONTROLLERNAME, NOMEALTERNATIVO", "NULL, NULL");
    EXPECT_EQ(RetornaControllerName(semAlternativo, ConsultaFeita()), "GW Norte");
    EXPECT_EQ(RetornaControllerName(comAlternativo, ConsultaFeita()), " Loja 2 "); // as stored, blanks kept
    EXPECT_EQ(RetornaControllerName(semNome, ConsultaFeita()), "");
    EXPECT_EQ(RetornaControllerName(9999, ConsultaFeita()), "");
}

TEST_F(Gateways, SerialNumberReadersDifferInGuardAndSign)
{
    const long negativo = gateway("SERIALNUMBER", "-7");
    const long positivo = gateway("SERIALNUMBER", "4521");
    const long nulo = gateway("SERIALNUMBER", "NULL");
    struct Caso {
        long id, controller, retorna, busca;
    };
    const Caso casos[] = {
        {negativo, -7, 0, 0},
        {positivo, 4521, 4521, 4521},
        {nulo, 0, 0, 0},
        {9999, 0, 0, 0},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(RetornaControllerSerialNumber(c.id, ConsultaFeita()), c.controller) << c.id;
        EXPECT_EQ(RetornaSerialNumber(c.id, ConsultaFeita()), c.retorna) << c.id;
        EXPECT_EQ(BuscaSerialNumber(c.id, ConsultaFeita()), c.busca) << c.id;
    }
    EXPECT_TRUE(logDoDia().isEmpty());
}

TEST_F(Gateways, ContractDefectAndGatewayOfSerialOrPoint)
{
    const long gw = gateway("SERIALNUMBER, ID_CONTRATO, PERDATOTAL", "880, 31, 6");
    const long vazio = gateway("SERIALNUMBER, ID_CONTRATO, PERDATOTAL", "881, NULL, NULL");
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID) VALUES (%1, 1)").arg(gw)));
    const long ponto = static_cast<long>(dbs.portal().lastInsertId());

    EXPECT_EQ(RetornaIDContrato(gw, ConsultaFeita()), 31);
    EXPECT_EQ(RetornaContratoController(gw, ConsultaFeita()), 31);
    EXPECT_EQ(RetornaIDContrato(vazio, ConsultaFeita()), 0);
    EXPECT_EQ(RetornaCodigoDefeito(gw, ConsultaFeita()), 6);
    EXPECT_EQ(RetornaCodigoDefeito(vazio, ConsultaFeita()), 0);
    EXPECT_EQ(RetornaCID(880, ConsultaFeita()), gw);
    EXPECT_EQ(RetornaCID(12345, ConsultaFeita()), 0);
    EXPECT_EQ(BuscaControllerID(ponto, ConsultaFeita()), gw);
    EXPECT_EQ(BuscaControllerID(ponto + 100, ConsultaFeita()), 0);
}

// A point stored without a gateway has none: 0, asked, with the Null logged.
TEST_F(Gateways, NullGatewayOfAPointIsNone)
{
    ASSERT_TRUE(dbs.portal().execute("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID) VALUES (NULL, 1)"));
    EXPECT_EQ(BuscaControllerID(static_cast<long>(dbs.portal().lastInsertId()), ConsultaFeita()), 0);
    EXPECT_TRUE(logDoDia().contains(QString::fromUtf8("BuscaControllerID - Erro: Uso inválido de Null (coluna CONTROLLERID)")))
        << logDoDia().toStdString();
}

TEST_F(Gateways, ValueOutOfRangeTakesTheFailurePath)
{
    const long gw = gateway("CONTROLLERNAME", "'x'");
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET PERDATOTAL=5000000000 WHERE CONTROLLERID=%1").arg(gw)));
    EXPECT_EQ(RetornaCodigoDefeito(gw, ConsultaFeita(false)), 0);
    EXPECT_TRUE(logDoDia().contains("RetornaCodigoDefeito - Erro: Estouro"));
}

TEST_F(Gateways, QzFamilyHasNoRspId)
{
    const long nulo = gateway("RSP_ID", "NULL");
    const long vazio = gateway("RSP_ID", "''");
    const long rsp = gateway("RSP_ID", "'R-1'");
    EXPECT_TRUE(IsQz(nulo, ConsultaFeita()));
    EXPECT_TRUE(IsQz(vazio, ConsultaFeita()));
    EXPECT_FALSE(IsQz(rsp, ConsultaFeita()));
    EXPECT_FALSE(IsQz(9999, ConsultaFeita()));
}

TEST_F(Gateways, SimNumberNeedsTenCharactersAndPhoneEight)
{
    const long curto = gateway("SIM", "' 895503123 '");      // 9 once trimmed
    const long longo = gateway("SIM", "' 8955031234 '");     // 10 once trimmed
    EXPECT_EQ(RetornaNumeroSIMMCard(curto, ConsultaFeita()), "");
    EXPECT_EQ(RetornaNumeroSIMMCard(longo, ConsultaFeita()), "8955031234");

    ASSERT_TRUE(dbs.business().execute("INSERT INTO QVR_Componentes (TipoComponente, NumeroSerie, NumeroTelefone) VALUES "
                                       "(3, '8955031234', ' 11987654 '), (3, '8955059999', '1198765'), "
                                       "(1, '8955050000', '11999999999'), (3, 'O''Neil', '11222233334')"));
    EXPECT_EQ(RetornaNumeroCelular(" 8955031234 ", ConsultaFeita()), "11987654");
    EXPECT_EQ(RetornaNumeroCelular("8955059999", ConsultaFeita()), "");   // 7 characters
    EXPECT_EQ(RetornaNumeroCelular("8955050000", ConsultaFeita()), "");   // not a SIM card
    // A SIM number typed with an apostrophe is looked up as typed, not read as SQL.
    EXPECT_EQ(RetornaNumeroCelular("O'Neil", ConsultaFeita()), "11222233334");
    EXPECT_EQ(RetornaNumeroCelular("x' OR '1'='1", ConsultaFeita()), "");
    EXPECT_TRUE(logDoDia().isEmpty()) << logDoDia().toStdString();
}

TEST_F(Gateways, DetailsClearEveryOutputFirst)
{
    const long gw = gateway("CONTROLLERNAME, NOMEALTERNATIVO, ID_CONTRATO, ControllerVersion, SIM, MODEL, SERIALNUMBER, Linha_Tel_Gat",
                            "'GW 1', NULL, 12, '3.1', '8955100000', 4, 777, '1133334444'");
    QString nome = "antes", versao = "antes", sim = "antes", linha = "antes";
    long contrato = 5, modelo = 5, serial = 5;
    BuscaDetalhesGateway(gw, nome, contrato, versao, sim, modelo, serial, linha, ConsultaFeita());
    EXPECT_EQ(nome, "GW 1");
    EXPECT_EQ(contrato, 12);
    EXPECT_EQ(versao, "3.1");
    EXPECT_EQ(sim, "8955100000");
    EXPECT_EQ(modelo, 4);
    EXPECT_EQ(serial, 777);
    EXPECT_EQ(linha, "1133334444");

    BuscaDetalhesGateway(9999, nome, contrato, versao, sim, modelo, serial, linha, ConsultaFeita());
    EXPECT_TRUE(nome.isEmpty() && versao.isEmpty() && sim.isEmpty() && linha.isEmpty());
    EXPECT_EQ(contrato + modelo + serial, 0);
}

TEST_F(Gateways, OperatorFromSimCharactersFiveAndSix)
{
    const std::pair<const char*, short> casos[] = {
        {"895503123456", 1}, {"895505123456", 2}, {"895531123456", 3}, {"895510123456", 4},
        {"895502123456", 0}, {"8955", 0},         {"", 0},             {"8955 3xxxx", 1},
    };
    for (const auto& [sim, indice] : casos)
        EXPECT_EQ(RetornaIndexOperadoraCelular(QString::fromLatin1(sim)), indice) << sim;
}

TEST_F(Gateways, OperatorComboListsFiveEntriesAndSelectsNothing)
{
    QDialog form;
    auto* cbo = new QComboBox(&form);
    cbo->setObjectName("cboOperadora");
    cbo->addItem("velho");
    PreencheCboOperadora(&form);
    ASSERT_EQ(cbo->count(), 5);
    const QStringList esperado = {QString::fromUtf8("Não definida"), "Tim", "Claro", "Oi", "Vivo"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cbo->itemText(i), esperado[i]);
    EXPECT_EQ(cbo->currentIndex(), -1);

    QDialog semCombo;
    PreencheCboOperadora(&semCombo); // nothing to fill, nothing happens
}

TEST_F(Gateways, GuardsAnswerWithoutAQuery)
{
    // With the portal gone, a lookup that queried would write a log line.
    tiraPortal(Queda::Ausente);
    for (const long id : {0L, -5L}) {
        EXPECT_EQ(BuscaControllerID(id, ConsultaFeita()), 0);
        EXPECT_EQ(RetornaControllerName(id, ConsultaFeita()), "");
        EXPECT_FALSE(IsQz(id, ConsultaFeita()));
        EXPECT_EQ(RetornaNumeroSIMMCard(id, ConsultaFeita()), "");
    }
    EXPECT_EQ(RetornaSerialNumber(0, ConsultaFeita()), 0);
    EXPECT_EQ(RetornaNumeroCelular("   ", ConsultaFeita()), "");
    EXPECT_TRUE(logDoDia().isEmpty()) << logDoDia().toStdString();
    EXPECT_EQ(RetornaSerialNumber(-5, ConsultaFeita(false)), 0); // a negative id is queried
    EXPECT_TRUE(logDoDia().contains("RetornaSerialNumber: "));
}

// What a caller that acts on the answer is told: a lookup that asked counts as asked whatever it found,
// and so does one whose guard answered for an id that names nothing; one that could not reach the portal
// says so.
TEST_F(Gateways, LookupsTellAnActingCallerWhetherTheyCouldAsk)
{
    const long gw = gateway("CONTROLLERNAME, SERIALNUMBER, PERDATOTAL, CODIGODONO", "'GW', 10, 1, 4");
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID) VALUES (%1, 1)").arg(gw)));
    const long ponto = static_cast<long>(dbs.portal().lastInsertId());
    struct Caso {
        const char* nome;
        long id;
        std::function<void(long, bool*)> consulta;
        bool guarda; // answers id 0 without asking
    };
    const Caso casos[] = {
        {"BuscaControllerID", ponto, [](long id, bool* c) { BuscaControllerID(id, c); }, true},
        {"RetornaControllerName", gw, [](long id, bool* c) { RetornaControllerName(id, c); }, true},
        {"RetornaSerialNumber", gw, [](long id, bool* c) { RetornaSerialNumber(id, c); }, true},
        {"RetornaPrimeiraLeitura", ponto, [](long id, bool* c) { RetornaPrimeiraLeitura(id, c); }, true},
        {"PontoParticipaAlgumRateio", ponto, [](long id, bool* c) { PontoParticipaAlgumRateio(id, c); }, true},
        {"EmpresaDona", gw, [](long id, bool* c) { EmpresaDona(id, c); }, true},
        {"RetornaCodigoDefeito", gw, [](long id, bool* c) { RetornaCodigoDefeito(id, c); }, false},
        {"RetornaControllerSerialNumber", gw, [](long id, bool* c) { RetornaControllerSerialNumber(id, c); }, false},
        {"BuscaSerialNumber", gw, [](long id, bool* c) { BuscaSerialNumber(id, c); }, false},
        {"RetornaCID", 10, [](long id, bool* c) { RetornaCID(id, c); }, false},
        {"RetornaSubstationID", gw, [](long id, bool* c) { RetornaSubstationID(id, c); }, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        bool consultou = false;
        c.consulta(c.id, &consultou);
        EXPECT_TRUE(consultou);
        consultou = false;
        c.consulta(c.id + 1000, &consultou); // nothing found is still an answer
        EXPECT_TRUE(consultou);
        tiraPortal(Queda::Fechada);
        c.consulta(c.id, &consultou);
        EXPECT_FALSE(consultou);
        if (c.guarda) {
            consultou = false;
            c.consulta(0, &consultou);
            EXPECT_TRUE(consultou);
        }
        devolvePortal();
    }
}

TEST_F(Gateways, PortalDownGivesDefaultsAndOneLogLineEach)
{
    const long gw = gateway("CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO, PERDATOTAL", "'GW', 10, 3, 1");
    for (const Queda q : {Queda::Ausente, Queda::Fechada}) {
        tiraPortal(q);
        struct Caso {
            const char* texto;
            std::function<bool()> padrao;
        };
        const Caso casos[] = {
            {"RetornaControllerName - Erro: ", [&] { return RetornaControllerName(gw, ConsultaFeita(false)).isEmpty(); }},
            {"RetornaCodigoDefeito - Erro: ", [&] { return RetornaCodigoDefeito(gw, ConsultaFeita(false)) == 0; }},
            {"RetornaControllerSerialNumber - Erro: ", [&] { return RetornaControllerSerialNumber(gw, ConsultaFeita(false)) == 0; }},
            {"RetornaSerialNumber: ", [&] { return RetornaSerialNumber(gw, ConsultaFeita(false)) == 0; }},
            {"BuscaSerialNumber - Erro: ", [&] { return BuscaSerialNumber(gw, ConsultaFeita(false)) == 0; }},
            {"RetornaIDContrato - Erro: ", [&] { return RetornaIDContrato(gw, ConsultaFeita(false)) == 0; }},
            {"RetornaContratoController - Erro: ", [&] { return RetornaContratoController(gw, ConsultaFeita(false)) == 0; }},
            {"RetornaCID - Erro: ", [&] { return RetornaCID(10, ConsultaFeita(false)) == 0; }},
            {"IsQz - Erro: ", [&] { return !IsQz(gw, ConsultaFeita(false)); }},
            {"RetornaNumeroSIMMCard - Erro: ", [&] { return RetornaNumeroSIMMCard(gw, ConsultaFeita(false)).isEmpty(); }},
            {"BuscaControllerID - Erro: ", [&] { return BuscaControllerID(1, ConsultaFeita(false)) == 0; }},
        };
        for (const Caso& c : casos) {
            const int antes = logDoDia().count(QString::fromLatin1(c.texto));
            EXPECT_TRUE(c.padrao()) << c.texto;
            EXPECT_EQ(logDoDia().count(QString::fromLatin1(c.texto)), antes + 1) << c.texto;
        }
        devolvePortal();
    }
}
