// Current-account movements: the shared insert and the test whether a company has an account.
#include "../../contracts/registry/ContratosTeste.h"

#include "GuardaEstado.h"
#include "billing/accounts/modContasCorrentes.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"
#include "ConsultaFeita.h"

#include <QLineEdit>

namespace {

class ContasCorrentes : public ContratosTeste {
protected:
    void SetUp() override
    {
        mensagens::setScripted(true);
        mensagens::clear();
    }
    void TearDown() override { mensagens::setScripted(false); }
    GuardaEstado estado;
};

TEST_F(ContasCorrentes, IncluiContaCorrenteCutsToCentsAndWritesAnOpenMovement)
{
    double quantia = 10.019;
    const QDateTime data = rt::DataHora(QDate(2024, 5, 6), QTime(10, 20, 30));
    ASSERT_TRUE(IncluiContaCorrente(12, data, 7, 2, QStringLiteral("Anexo d'Oeste"), quantia, QStringLiteral("linha 1\r\nlinha 2"), tmCredito));
    EXPECT_DOUBLE_EQ(quantia, 10.01);
    auto rs = dbs.business().openRecordset(QStringLiteral("SELECT IDEMPRESA, DATA_MOV, NUM_CONTRATO, NUM_ANEXO, DESCRICAO, VALOR_MOV, "
                                                          "DETALHES, TIPO, CONCILIADO, NUM_FATURA, DATA_INICIO FROM QVR_CONTAS_CORRENTES"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field(0).toLong(), 12);
    EXPECT_EQ(rs->field(1).toDateTime(), data);
    EXPECT_EQ(rs->field(2).toLong(), 7);
    EXPECT_EQ(rs->field(3).toLong(), 2);
    EXPECT_EQ(rs->field(4).toString(), QStringLiteral("Anexo d'Oeste"));
    EXPECT_DOUBLE_EQ(rs->field(5).toDouble(), 10.01);
    EXPECT_EQ(rs->field(6).toString(), QStringLiteral("linha 1\r\nlinha 2"));
    EXPECT_EQ(rs->field(7).toLong(), 1);
    EXPECT_EQ(rs->field(8).toLong(), 0);
    EXPECT_EQ(rs->field(9).toString(), QString());
    EXPECT_LE(rs->field(10).toDateTime().date().year(), 2000);   // no period
    rs->close();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM LogSQL WHERE StringSQL LIKE '%QVR_CONTAS_CORRENTES%'")).toLongLong(), 1);

    // A refused insert is reported to the caller.
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("DROP TABLE QVR_CONTAS_CORRENTES")));
    double outro = 5;
    EXPECT_FALSE(IncluiContaCorrente(12, data, 0, 0, QStringLiteral("x"), outro, QString(), tmDebito));
    EXPECT_TRUE(log().contains(QStringLiteral("IncluiContaCorrente - Erro: ")));
}

TEST_F(ContasCorrentes, OnlyTheContractingPartyOfAFranchiseHasAnAccount)
{
    insere({{"NUM_CONTRATO_CONT", "1"}, {"TIPO_CONTRATO", "1"}, {"IDEMPRESA_CONT", "10"}, {"IDEMPRESA_INST", "20"}});
    insere({{"NUM_CONTRATO_CONT", "2"}, {"TIPO_CONTRATO", "0"}, {"IDEMPRESA_CONT", "30"}});
    insere({{"NUM_CONTRATO_CONT", "1"}, {"NUM_ANEXO_CONT", "1"}, {"TIPO_CONTRATO", "2"}, {"IDEMPRESA_CONT", "40"}});
    const struct {
        long id;
        bool tem;
    } casos[] = {{10, true}, {20, false}, {30, false}, {40, false}, {0, false}, {-10, false}};
    for (const auto& c : casos)
        EXPECT_EQ(TemContaCorrente(c.id, ConsultaFeita()), c.tem) << c.id;
    const auto guardado = cnLocal;
    cnLocal.reset();
    EXPECT_FALSE(TemContaCorrente(10, ConsultaFeita(false)));
    cnLocal = guardado;
    EXPECT_TRUE(log().contains(QStringLiteral("TemContaCorrente - Erro: ")));
}

// The movement editor shows the ledger's header as the ledger read it: a box the ledger could not read
// is no more read in the editor, and one it read takes off a mark the editor kept from before.
TEST_F(ContasCorrentes, CopiaDadosEmpresaCopiesTheTextsWithTheirMarks)
{
    QWidget ledger, editor;
    const auto caixa = [](QWidget* w, const char* nome, const QString& texto) {
        auto* t = new QLineEdit(texto, w);
        t->setObjectName(QLatin1String(nome));
        return t;
    };
    QLineEdit* fantasia = caixa(&ledger, "txtNomeFantasia", QString());
    QLineEdit* razao = caixa(&ledger, "txtRazaoSocial", QStringLiteral("Acme Ltda"));
    MarcaLeituraIncompleta(fantasia, true, QStringLiteral("os dados da empresa"));
    QLineEdit* fantasiaEditor = caixa(&editor, "txtNomeFantasia", QStringLiteral("antes"));
    QLineEdit* razaoEditor = caixa(&editor, "txtRazaoSocial", QStringLiteral("antes"));
    MarcaLeituraIncompleta(razaoEditor, true);
    // A box on one side only is skipped.
    caixa(&ledger, "txtFax", QStringLiteral("(11) 5555.0000"));
    QLineEdit* cnpjEditor = caixa(&editor, "txtCNPJ", QStringLiteral("antes"));
    CopiaDadosEmpresa(&editor, &ledger);
    EXPECT_EQ(cnpjEditor->text(), QStringLiteral("antes"));
    EXPECT_EQ(fantasiaEditor->text(), QString());
    EXPECT_TRUE(LeituraIncompleta(fantasiaEditor));
    EXPECT_EQ(razaoEditor->text(), razao->text());
    EXPECT_FALSE(LeituraIncompleta(razaoEditor));
}

} // namespace
