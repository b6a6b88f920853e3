// Lookups of one contract row, on a real embedded business database.
#include "ContratosTeste.h"

#include "contracts/registry/modContratos.h"
#include "core/db/DbError.h"
#include "core/text/Runtime.h"

#include <functional>
#include <utility>
#include "ConsultaFeita.h"

namespace {

class LookupsContrato : public ContratosTeste {};

TEST_F(LookupsContrato, MissingContractGivesEveryDefaultAndAskedTrue)
{
    bool consultou = false;
    EXPECT_EQ(RetornaEmpresaInst(9, 0, &consultou), 0);
    EXPECT_TRUE(consultou);
    EXPECT_EQ(RetornaEmpresaContrato(0, 9, 0, ConsultaFeita()), 0);
    EXPECT_EQ(RetornaDiasDemo(9, 0, ConsultaFeita()), 0);
    EXPECT_EQ(RetornaDataEntrega(9, 0, ConsultaFeita()), rt::DataHora(QDate(1900, 1, 1)));
    EXPECT_EQ(RetornaControllerID(9, 0, ConsultaFeita()), 0);
    EXPECT_EQ(BuscaIDContrato(9, 0, ConsultaFeita()), 0);
    EXPECT_EQ(RetornaTipoCobranca(9, ConsultaFeita()), 0);
    EXPECT_EQ(RetornaTipoInstalacao(9, ConsultaFeita()), 0);
    EXPECT_EQ(RetornaDescricaoContrato(9, 0, ConsultaFeita()), QString());
    EXPECT_EQ(BuscaPlanoContrato(9, ConsultaFeita()), 0);
    EXPECT_EQ(BuscaModeloContrato(9, ConsultaFeita()), 0);
    EXPECT_EQ(BuscaTipoContrato(9, 0, ConsultaFeita()), 0);
    EXPECT_EQ(BuscaGrupoKPZ(9, 0, ConsultaFeita()), 0);
    EXPECT_EQ(BuscaEmpresaSuporte(9, 0, ConsultaFeita()), 0);
    long num = 5, anexo = 5;
    short tipo = 5;
    BuscaNumTipoContrato(9, num, anexo, tipo);
    EXPECT_EQ(num, 0);
    EXPECT_EQ(anexo, 0);
    EXPECT_EQ(tipo, -1);
    EXPECT_EQ(log(), QString());
}

TEST_F(LookupsContrato, ReadsTheValuesOfTheRowByNumberAndById)
{
    const QDateTime entrega = rt::DataHora(QDate(2024, 3, 5), QTime(10, 30));
    const long id = insere({{"NUM_CONTRATO_CONT", "37"}, {"NUM_ANEXO_CONT", "2"}, {"TIPO_CONTRATO", "2"},
                            {"IDEMPRESA_CONT", "10"}, {"IDEMPRESA_INST", "11"}, {"Dias_Demonstracao", "30"},
                            {"DATA_ENTREGA", sqlData(entrega)}, {"CONTROLLERID", "77"}, {"TIPO_COBRANCA", "3"},
                            {"INSTALACAO_QVR", "1"}, {"DESCRICAO_CONT", "'Monitoração Filial'"}, {"PLANO_CONT", "3"},
                            {"IDGRUPO", "12"}, {"IDEMPRESA_SUPORTE", "44"}});
    // A second row of another contract so that the key clauses matter.
    insere({{"NUM_CONTRATO_CONT", "37"}, {"NUM_ANEXO_CONT", "0"}, {"TIPO_CONTRATO", "1"}, {"IDEMPRESA_CONT", "10"},
            {"Modelo_Contrato", "6"}, {"CONTROLLERID", "0"}, {"DESCRICAO_CONT", "'Franquia'"}});

    EXPECT_EQ(RetornaEmpresaInst(37, 2, ConsultaFeita()), 11);
    EXPECT_EQ(RetornaDiasDemo(37, 2, ConsultaFeita()), 30);
    EXPECT_EQ(RetornaDataEntrega(37, 2, ConsultaFeita()), entrega);
    EXPECT_EQ(RetornaControllerID(37, 2, ConsultaFeita()), 77);
    EXPECT_EQ(BuscaIDContrato(37, 2, ConsultaFeita()), id);
    EXPECT_EQ(RetornaTipoCobranca(id, ConsultaFeita()), 3);
    EXPECT_EQ(RetornaTipoInstalacao(id, ConsultaFeita()), 1);
    EXPECT_EQ(RetornaDescricaoContrato(37, 2, ConsultaFeita()), QString::fromUtf8("Monitoração Filial"));
    EXPECT_EQ(BuscaPlanoContrato(id, ConsultaFeita()), 3);
    EXPECT_EQ(BuscaGrupoKPZ(37, 2, ConsultaFeita()), 12);
    EXPECT_EQ(BuscaEmpresaSuporte(37, 2, ConsultaFeita()), 44);
    EXPECT_EQ(BuscaTipoContrato(37, 2, ConsultaFeita()), 2);
    // Only the franchise contract's own row carries the model of the number.
    EXPECT_EQ(BuscaModeloContrato(37, ConsultaFeita()), 6);
    EXPECT_EQ(RetornaIdEmpresaInst(id, 0, 0, ConsultaFeita()), 11);
    EXPECT_EQ(RetornaIdEmpresaInst(0, 37, 2, ConsultaFeita()), 11);
    long num = 0, anexo = 0;
    short tipo = 0;
    BuscaNumTipoContrato(id, num, anexo, tipo);
    EXPECT_EQ(num, 37);
    EXPECT_EQ(anexo, 2);
    EXPECT_EQ(tipo, 2);
    EXPECT_EQ(log(), QString());
}

TEST_F(LookupsContrato, CompanyToInvoiceFollowsFaturaEmpresaInst)
{
    insere({{"NUM_CONTRATO_CONT", "1"}, {"IDEMPRESA_CONT", "10"}, {"IDEMPRESA_INST", "20"}, {"FATURA_EMPRESA_INST", "0"}});
    insere({{"NUM_CONTRATO_CONT", "2"}, {"IDEMPRESA_CONT", "10"}, {"IDEMPRESA_INST", "20"}, {"FATURA_EMPRESA_INST", "1"}});
    insere({{"NUM_CONTRATO_CONT", "3"}, {"IDEMPRESA_CONT", "10"}, {"IDEMPRESA_INST", "20"}, {"FATURA_EMPRESA_INST", "NULL"}});
    insere({{"NUM_CONTRATO_CONT", "4"}, {"IDEMPRESA_CONT", "10"}, {"IDEMPRESA_INST", "NULL"}, {"FATURA_EMPRESA_INST", "1"}});
    EXPECT_EQ(RetornaEmpresaContrato(0, 1, 0, ConsultaFeita()), 10);
    EXPECT_EQ(RetornaEmpresaContrato(0, 2, 0, ConsultaFeita()), 20);
    EXPECT_EQ(RetornaEmpresaContrato(0, 3, 0, ConsultaFeita()), 20);
    EXPECT_EQ(RetornaEmpresaContrato(0, 4, 0, ConsultaFeita()), 0);
}

TEST_F(LookupsContrato, NullsAndNonPositiveValues)
{
    const long id = insere({{"NUM_CONTRATO_CONT", "5"}, {"PLANO_CONT", "NULL"}, {"IDGRUPO", "-3"}, {"IDEMPRESA_SUPORTE", "NULL"},
                            {"Dias_Demonstracao", "NULL"}, {"TIPO_CONTRATO", "NULL"}});
    EXPECT_EQ(BuscaPlanoContrato(id, ConsultaFeita()), 2);
    EXPECT_EQ(BuscaGrupoKPZ(5, 0, ConsultaFeita()), 0);
    EXPECT_EQ(BuscaEmpresaSuporte(5, 0, ConsultaFeita()), 0);
    EXPECT_EQ(log(), QString());
    long num = 0, anexo = 0;
    short tipo = 0;
    BuscaNumTipoContrato(id, num, anexo, tipo);
    EXPECT_EQ(num, 5);
    EXPECT_EQ(tipo, -1);
}

// A delivery date never filled in is an answer, "no date" (the caller shows "Não definida"), never a read
// that failed; the neighbours keep theirs.
TEST_F(LookupsContrato, ADeliveryDateNeverFilledInIsNoDateAndARead)
{
    const QDateTime entrega = rt::DataHora(QDate(2018, 11, 4));
    insere({{"NUM_CONTRATO_CONT", "5"}, {"NUM_ANEXO_CONT", "0"}, {"DATA_ENTREGA", sqlData(entrega)}});
    insere({{"NUM_CONTRATO_CONT", "5"}, {"NUM_ANEXO_CONT", "1"}, {"DATA_ENTREGA", "NULL"}});
    insere({{"NUM_CONTRATO_CONT", "6"}, {"NUM_ANEXO_CONT", "1"}, {"DATA_ENTREGA", sqlData(entrega.addDays(1))}});
    EXPECT_EQ(RetornaDataEntrega(5, 1, ConsultaFeita()), DataNaoDefinida());
    EXPECT_EQ(RetornaDataEntrega(5, 0, ConsultaFeita()), entrega);
    EXPECT_EQ(RetornaDataEntrega(6, 1, ConsultaFeita()), entrega.addDays(1));
    EXPECT_EQ(log(), QString());
}

// A stored Null the lookup converts without a test is an answer, 0, with the lookup's log line; a
// value stored as text that is no number is still a read that failed.
TEST_F(LookupsContrato, AStoredNullIsAnAnswerAndAStoredTextThatIsNoNumberIsNot)
{
    struct Consulta {
        const char* nome;
        const char* coluna;
        std::function<long(bool*)> consulta;
    };
    const Consulta consultas[] = {
        {"RetornaDiasDemo", "Dias_Demonstracao", [](bool* c) { return RetornaDiasDemo(5, 1, c); }},
        {"RetornaControllerID", "CONTROLLERID", [](bool* c) { return RetornaControllerID(5, 1, c); }},
        {"RetornaIdEmpresaInst by number", "IDEMPRESA_INST", [](bool* c) { return RetornaIdEmpresaInst(0, 5, 1, c); }},
        {"RetornaIdEmpresaInst by id", "IDEMPRESA_INST", [this](bool* c) {
             return RetornaIdEmpresaInst(long(valor(QStringLiteral("SELECT ID_CONTRATO FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=5 "
                                                                   "AND NUM_ANEXO_CONT=1")).toLongLong()), 0, 0, c);
         }},
    };
    // Neighbours: the contract itself and another annex hold values.
    insere({{"NUM_CONTRATO_CONT", "5"}, {"NUM_ANEXO_CONT", "0"}, {"Dias_Demonstracao", "30"}, {"CONTROLLERID", "7"}, {"IDEMPRESA_INST", "11"}});
    insere({{"NUM_CONTRATO_CONT", "5"}, {"NUM_ANEXO_CONT", "2"}, {"Dias_Demonstracao", "60"}, {"CONTROLLERID", "8"}, {"IDEMPRESA_INST", "12"}});
    const long anexo = insere({{"NUM_CONTRATO_CONT", "5"}, {"NUM_ANEXO_CONT", "1"}, {"Dias_Demonstracao", "NULL"}, {"CONTROLLERID", "NULL"},
                               {"IDEMPRESA_INST", "NULL"}});
    for (const Consulta& k : consultas) {
        SCOPED_TRACE(k.nome);
        limpaLog();
        bool consultou = false;
        EXPECT_EQ(k.consulta(&consultou), 0);
        EXPECT_TRUE(consultou);
        const QString rotina = QString::fromLatin1(k.nome).section(u' ', 0, 0);
        EXPECT_EQ(log().count(rotina + QStringLiteral(" - Erro: Uso inválido de Null (coluna ") + QLatin1String(k.coluna) + u')'), 1) << log().toStdString();
    }
    EXPECT_EQ(RetornaDiasDemo(5, 2, ConsultaFeita()), 60);
    EXPECT_EQ(RetornaControllerID(5, 0, ConsultaFeita()), 7);
    // Text in a number column, as an edit on the server may leave it: no answer can be read there.
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET Dias_Demonstracao='trinta', CONTROLLERID='x', "
                                                      "IDEMPRESA_INST='y' WHERE ID_CONTRATO=") + n(anexo)));
    for (const Consulta& k : consultas) {
        SCOPED_TRACE(k.nome);
        bool consultou = true;
        EXPECT_EQ(k.consulta(&consultou), 0);
        EXPECT_FALSE(consultou);
    }
}

TEST_F(LookupsContrato, FranchiseDescriptionOfACompany)
{
    insere({{"NUM_CONTRATO_CONT", "120"}, {"TIPO_CONTRATO", "1"}, {"IDEMPRESA_CONT", "10"}, {"DESCRICAO_CONT", "'Franquia Sul'"}});
    insere({{"NUM_CONTRATO_CONT", "121"}, {"TIPO_CONTRATO", "0"}, {"IDEMPRESA_CONT", "10"}, {"DESCRICAO_CONT", "'Monit'"}});
    insere({{"NUM_CONTRATO_CONT", "130"}, {"TIPO_CONTRATO", "1"}, {"IDEMPRESA_CONT", "12"}, {"DESCRICAO_CONT", "NULL"}});

    long numero = 0;
    EXPECT_EQ(RetornaDescricaoContratoEmpresa(10, numero, ConsultaFeita()), QStringLiteral("Franquia Sul"));
    EXPECT_EQ(numero, 120);
    numero = 121;   // a monitoring contract is no franchise
    EXPECT_EQ(RetornaDescricaoContratoEmpresa(10, numero, ConsultaFeita()), QString());
    EXPECT_EQ(numero, 121);
    numero = 0;
    EXPECT_EQ(RetornaDescricaoContratoEmpresa(11, numero, ConsultaFeita()), QString());
    EXPECT_EQ(numero, 0);
    EXPECT_EQ(RetornaDescricaoContratoEmpresa(12, numero, ConsultaFeita()), QString());
    EXPECT_EQ(numero, 0);
    // A franchise contract stored without a number still has its description; the number asked for
    // stays as it was.
    insere({{"NUM_CONTRATO_CONT", "NULL"}, {"TIPO_CONTRATO", "1"}, {"IDEMPRESA_CONT", "14"}, {"DESCRICAO_CONT", "'Franquia Norte'"}});
    limpaLog();
    numero = 0;
    EXPECT_EQ(RetornaDescricaoContratoEmpresa(14, numero, ConsultaFeita()), QStringLiteral("Franquia Norte"));
    EXPECT_EQ(numero, 0);
    EXPECT_TRUE(log().contains(QStringLiteral("RetornaDescricaoContratoEmpresa - Erro: Uso inválido de Null (coluna NUM_CONTRATO_CONT)")));
}

TEST_F(LookupsContrato, GuardsRunNoQueryAndMonitoringReadsAsTypeZero)
{
    insere({{"NUM_CONTRATO_CONT", "8"}, {"TIPO_CONTRATO", "0"}, {"Modelo_Contrato", "4"}});
    EXPECT_EQ(BuscaModeloContrato(8, ConsultaFeita()), 0);   // not a franchise contract
    EXPECT_EQ(BuscaTipoContrato(8, 0, ConsultaFeita()), 0);
    // Without a connection a guarded call still answers, and says it asked nothing that failed.
    cnLocal.reset();
    const std::pair<const char*, std::function<long(bool*)>> guardadas[] = {
        {"BuscaModeloContrato", [](bool* c) { return BuscaModeloContrato(0, c); }},
        {"BuscaTipoContrato", [](bool* c) { return BuscaTipoContrato(0, 0, c); }},
        {"RetornaIdEmpresaInst", [](bool* c) { return RetornaIdEmpresaInst(0, 0, 0, c); }},
    };
    for (const auto& [nome, consulta] : guardadas) {
        SCOPED_TRACE(nome);
        bool consultou = false;
        EXPECT_EQ(consulta(&consultou), 0);
        EXPECT_TRUE(consultou);
    }
    EXPECT_EQ(log(), QString());
}

TEST_F(LookupsContrato, FailureIsToldApartFromMissingRow)
{
    insere({{"NUM_CONTRATO_CONT", "8"}, {"CONTROLLERID", "55"}});
    cnLocal.reset();
    bool consultou = true;
    EXPECT_EQ(RetornaControllerID(8, 0, &consultou), 0);
    EXPECT_FALSE(consultou);
    EXPECT_EQ(BuscaTipoContrato(8, 0, &consultou), 0);
    EXPECT_FALSE(consultou);
    EXPECT_TRUE(log().contains(QStringLiteral("RetornaControllerID - Erro: ")));
    EXPECT_TRUE(log().contains(QStringLiteral("BuscaTipoContrato - Erro: ")));
    long num = 0, anexo = 0;
    short tipo = 0;
    EXPECT_THROW(BuscaNumTipoContrato(1, num, anexo, tipo), db::DbError);
}

} // namespace
