// Contract and annex numbering and the billing-state tests of one contract row.
#include "ArquivoBanco.h"
#include "ContratosTeste.h"

#include "contracts/registry/modNumeracaoContratos.h"
#include "core/text/Runtime.h"

#include <QSet>
#include "ConsultaFeita.h"

namespace {

class NumeracaoContratos : public ContratosTeste {};

TEST_F(NumeracaoContratos, NextContractNumberIsAboveTheHighestWhateverTheOrder)
{
    EXPECT_EQ(BuscaNumProxContrato(), 1);
    for (const char* numero : {"12", "57", "3", "NULL"})
        insere({{"NUM_CONTRATO_CONT", QString::fromLatin1(numero)}});
    EXPECT_EQ(BuscaNumProxContrato(), 58);
}

TEST_F(NumeracaoContratos, TwoCallsInARowNeverGiveTheSameNumber)
{
    insere({{"NUM_CONTRATO_CONT", "57"}});
    QSet<long> vistos;
    for (int i = 0; i < 5; ++i) {
        const long n = BuscaNumProxContrato();
        EXPECT_GE(n, 58);
        EXPECT_FALSE(vistos.contains(n)) << n;
        vistos.insert(n);
    }
    // Annexes of one contract likewise.
    insere({{"NUM_CONTRATO_CONT", "120"}, {"NUM_ANEXO_CONT", "0"}});
    const long a1 = BuscaNumProxAnexo(120);
    const long a2 = BuscaNumProxAnexo(120);
    EXPECT_EQ(a1, 1);
    EXPECT_EQ(a2, 2);
}

TEST_F(NumeracaoContratos, ANumberTakenByAnotherWorkstationIsSkipped)
{
    insere({{"NUM_CONTRATO_CONT", "57"}});
    // The other workstation: its own connection to the same database.
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    ASSERT_TRUE(outra.execute(QStringLiteral("INSERT INTO QVR_NUMEROS_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT) VALUES (58, 0)")));
    EXPECT_EQ(BuscaNumProxContrato(), 59);
    ASSERT_TRUE(outra.execute(QStringLiteral("INSERT INTO QVR_NUMEROS_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT) VALUES (57, 1)")));
    EXPECT_EQ(BuscaNumProxAnexo(57), 2);
}

// What a new contract's editor shows: the number the numbering would give now, reserved for nobody (the
// save takes its own); an annex reserved under a typed number is no contract. Not readable: 0, logged.
TEST_F(NumeracaoContratos, TheNumberShownForANewContractIsTheNextOneReservedForNobody)
{
    insere({{"NUM_CONTRATO_CONT", "57"}});
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_NUMEROS_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT) VALUES (58, 0)")));
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_NUMEROS_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT) VALUES (9000, 3)")));
    EXPECT_EQ(PreveNumProxContrato(), 59);
    EXPECT_EQ(PreveNumProxContrato(), 59);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_NUMEROS_CONTRATOS")).toInt(), 2);
    EXPECT_EQ(log(), QString());
    EXPECT_EQ(BuscaNumProxContrato(), 59);
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("DROP TABLE QVR_NUMEROS_CONTRATOS")));
    EXPECT_EQ(PreveNumProxContrato(), 0);
    EXPECT_TRUE(log().contains(QStringLiteral("PreveNumProxContrato - Erro: "))) << log().toStdString();
}

TEST_F(NumeracaoContratos, AnAnnexReservedUnderATypedNumberIsNoContract)
{
    insere({{"NUM_CONTRATO_CONT", "57"}});
    // Annex 3 reserved under 9000, a number typed somewhere and never stored as a contract.
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_NUMEROS_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT) VALUES (9000, 3)")));
    EXPECT_EQ(BuscaNumProxContrato(), 58);
    // A contract reservation counts.
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_NUMEROS_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT) VALUES (70, 0)")));
    EXPECT_EQ(BuscaNumProxContrato(), 71);
    // The typed number's own annex numbering still sees its reservation.
    EXPECT_EQ(BuscaNumProxAnexo(9000), 4);
}

TEST_F(NumeracaoContratos, NextAnnexNumber)
{
    for (const char* anexo : {"0", "2", "1"})
        insere({{"NUM_CONTRATO_CONT", "120"}, {"NUM_ANEXO_CONT", QString::fromLatin1(anexo)}, {"TIPO_CONTRATO", "1"}});
    insere({{"NUM_CONTRATO_CONT", "121"}, {"NUM_ANEXO_CONT", "0"}, {"TIPO_CONTRATO", "0"}});
    EXPECT_EQ(BuscaNumProxAnexo(120), 3);
    EXPECT_EQ(BuscaNumProxAnexo(121), 1);
    EXPECT_EQ(BuscaNumProxAnexo(999), 1);
}

TEST_F(NumeracaoContratos, FailureGivesNoNumber)
{
    cnLocal.reset();
    EXPECT_EQ(BuscaNumProxContrato(), 0);
    EXPECT_EQ(BuscaNumProxAnexo(5), 0);
    EXPECT_TRUE(log().contains(QStringLiteral("BuscaNumProxContrato - Erro: ")));
    EXPECT_TRUE(log().contains(QStringLiteral("BuscaNumProxAnexo - Erro: ")));
}

// ---- billing-state tests ----------------------------------------------------------------------

class EstadoFaturamento : public ContratosTeste {
protected:
    void contrato(long numero, const QString& fatAdesao, const QString& ultFatura)
    {
        insere({{"NUM_CONTRATO_CONT", n(numero)}, {"NUM_ANEXO_CONT", "0"}, {"DATA_FAT_ADESAO", fatAdesao},
                {"DATA_ULT_FATURA", ultFatura}});
    }
    QDateTime fatAdesao(long numero)
    {
        return valor(QStringLiteral("SELECT DATA_FAT_ADESAO FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=") + n(numero)).toDateTime();
    }
    long auditoria() { return long(valor(QStringLiteral("SELECT COUNT(*) FROM LogSQL")).toLongLong()); }
};

TEST_F(EstadoFaturamento, AdhesionBilledByTheYearOfItsDate)
{
    struct Caso {
        QDateTime adesao;
        bool faturada;
    } casos[] = {
        {rt::DataHora(QDate(2000, 12, 31), QTime(23, 59)), false},
        {rt::DataHora(QDate(2001, 1, 1)), true},
        {rt::DataHora(QDate(1900, 1, 1)), false},
        {rt::DataHora(QDate(2024, 6, 15), QTime(8, 0)), true},
    };
    long numero = 1;
    for (const Caso& c : casos) {
        contrato(numero, sqlData(c.adesao), QStringLiteral("NULL"));
        bool consultou = false;
        EXPECT_EQ(JaFaturouAdesao(numero, 0, &consultou), c.faturada) << c.adesao.toString().toStdString();
        EXPECT_TRUE(consultou);
        ++numero;
    }
    EXPECT_FALSE(JaFaturouAdesao(999, 0, ConsultaFeita()));
    EXPECT_EQ(auditoria(), 0);
}

TEST_F(EstadoFaturamento, ARowAlreadyBilledIsMarkedOnTheDayOfItsLastInvoice)
{
    const QDateTime ultima = rt::DataHora(QDate(2010, 5, 5));
    contrato(7, sqlData(rt::DataHora(QDate(1900, 1, 1))), sqlData(ultima));
    EXPECT_TRUE(JaFaturouAdesao(7, 0, ConsultaFeita()));
    EXPECT_EQ(fatAdesao(7), ultima);
    EXPECT_EQ(auditoria(), 1);   // the marking is an audited write
    EXPECT_TRUE(JaFaturouAdesao(7, 0, ConsultaFeita()));
    EXPECT_EQ(auditoria(), 1);   // the second call writes nothing
}

TEST_F(EstadoFaturamento, NeverBilledRowsAnswerNotBilled)
{
    // A new row as the editors insert it (the column left to its default) and an older row
    // holding Null: neither counts as billed, and nothing is written.
    insere({{"NUM_CONTRATO_CONT", "8"}});
    contrato(9, QStringLiteral("NULL"), QStringLiteral("NULL"));
    EXPECT_EQ(fatAdesao(8), rt::DataHora(QDate(1900, 1, 1)));
    EXPECT_FALSE(JaFaturouAdesao(8, 0, ConsultaFeita()));
    EXPECT_FALSE(JaFaturouAdesao(9, 0, ConsultaFeita()));
    EXPECT_EQ(auditoria(), 0);
    EXPECT_TRUE(fatAdesao(9).isNull() || !fatAdesao(9).isValid());
}

TEST_F(EstadoFaturamento, FailureIsNotAnAnswer)
{
    contrato(7, QStringLiteral("NULL"), QStringLiteral("NULL"));
    cnLocal.reset();
    // Each lookup says so itself: the flag is set back to "asked" before each.
    bool consultou = true;
    EXPECT_FALSE(JaFaturouAdesao(7, 0, &consultou));
    EXPECT_FALSE(consultou);
    consultou = true;
    EXPECT_FALSE(ContratoAtivo(7, 0, &consultou));
    EXPECT_FALSE(consultou);
    consultou = true;
    EXPECT_FALSE(ContratoEmCobranca(7, 0, &consultou));
    EXPECT_FALSE(consultou);
    EXPECT_FALSE(MarcaFaturamentoAdesao(7, 0, rt::Now()));
    const QString l = log();
    for (const char* rotina : {"JaFaturouAdesao - Erro: ", "ContratoAtivo - Erro: ", "ContratoEmCobranca - Erro: ",
                               "MarcaFaturamentoAdesao - Erro: "})
        EXPECT_TRUE(l.contains(QString::fromLatin1(rotina))) << rotina;
}

// A row never billed is asked again whether it is still active: that second read failing is no answer
// either, though the first one read the row.
TEST_F(EstadoFaturamento, ASecondReadThatFailsIsNotAnAnswer)
{
    contrato(7, QStringLiteral("NULL"), QStringLiteral("NULL"));
    bool consultou = true;
    {
        LeituraNegadaNoComando negada(dbs.business(), QStringLiteral("SELECT DATA_ULT_FATURA FROM QVR_CONTRATOS"),
                                      {QStringLiteral("QVR_CONTRATOS")});
        EXPECT_FALSE(JaFaturouAdesao(7, 0, &consultou));
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_FALSE(consultou);
    EXPECT_FALSE(log().contains(QStringLiteral("JaFaturouAdesao - Erro: ")));
    EXPECT_TRUE(log().contains(QStringLiteral("ContratoAtivo - Erro: ")));
    EXPECT_EQ(auditoria(), 0);
    // Readable again, the same row answers "not billed", asked.
    EXPECT_FALSE(JaFaturouAdesao(7, 0, &consultou));
    EXPECT_TRUE(consultou);
}

TEST_F(EstadoFaturamento, ActiveAndInBillingByTheDateOfTheLastInvoice)
{
    const QDateTime agora = rt::Now();
    const QDateTime hoje = rt::DataHora(agora.date());
    struct Caso {
        const char* nome;
        QDateTime ultima;   // invalid: Null
        bool ativo;
        bool emCobranca;
    } casos[] = {
        {"59 days ago", hoje.addDays(-59), true, true},
        {"60 days ago", hoje.addDays(-60), false, true},
        {"59 days ahead", hoje.addDays(59), true, false},
        {"6 days ahead", agora.addDays(6), true, true},
        {"7 days ahead, earlier time", agora.addDays(7).addSecs(-120), true, true},
        {"7 days ahead, later time", agora.addDays(7).addSecs(120), true, false},
        {"8 days ahead", agora.addDays(8), true, false},
        {"never billed", QDateTime(), false, false},
    };
    long numero = 100;
    for (const Caso& c : casos) {
        contrato(numero, QStringLiteral("NULL"), c.ultima.isValid() ? sqlData(c.ultima) : QStringLiteral("NULL"));
        EXPECT_EQ(ContratoAtivo(numero, 0, ConsultaFeita()), c.ativo) << c.nome;
        EXPECT_EQ(ContratoEmCobranca(numero, 0, ConsultaFeita()), c.emCobranca) << c.nome;
        ++numero;
    }
    EXPECT_FALSE(ContratoAtivo(999, 0, ConsultaFeita()));
    EXPECT_FALSE(ContratoEmCobranca(999, 0, ConsultaFeita()));
}

} // namespace
