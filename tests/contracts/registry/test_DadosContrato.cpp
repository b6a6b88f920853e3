// Readers of one contract for other screens: main data by id, a company's monitoring contract or
// annex, and the extras that fill an open contract editor.
#include "ArquivoBanco.h"
#include "ContratosTeste.h"

#include "contracts/registry/modContratos.h"
#include "contracts/registry/modDadosContrato.h"
#include "core/text/Runtime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include "ConsultaFeita.h"

namespace {

class DadosContratoTeste : public ContratosTeste {};

TEST_F(DadosContratoTeste, MainDataByIdWithItsDefaults)
{
    DadosContrato d;
    d.NumContrato = 5;
    EXPECT_EQ(BuscaDadosContrato(0, d, ConsultaFeita()), 0);
    EXPECT_EQ(d.NumContrato, 0);
    EXPECT_EQ(d.DataInicio, rt::DataHora(QDate(2000, 1, 1)));
    EXPECT_EQ(d.DataFinal, rt::DataHora(QDate(1900, 1, 1)));
    const long id = insere({{"NUM_CONTRATO_CONT", "33"}, {"NUM_ANEXO_CONT", "2"}, {"IDEMPRESA_CONT", "4"}, {"IDEMPRESA_INST", "5"},
                            {"GERENTEID", "40000"}, {"DESCRICAO_CONT", "'Monit'"}, {"PLANO_CONT", "3"},
                            {"DATA_INICIO_CONT", sqlData(rt::DataHora(QDate(2024, 2, 1)))}});
    EXPECT_EQ(BuscaDadosContrato(id, d, ConsultaFeita()), id);
    EXPECT_EQ(d.NumContrato, 33);
    EXPECT_EQ(d.NumAnexo, 2);
    EXPECT_EQ(d.IDGerente, 40000);   // beyond 16 bits, kept
    EXPECT_EQ(d.Plano, 3);
    EXPECT_EQ(d.Descricao, QStringLiteral("Monit"));
    EXPECT_EQ(d.DataInicio, rt::DataHora(QDate(2024, 2, 1)));
    EXPECT_EQ(d.DataEntrega, rt::DataHora(QDate(1900, 1, 1)));
    EXPECT_EQ(BuscaDadosContrato(id + 100, d, ConsultaFeita()), 0);
}

TEST_F(DadosContratoTeste, FirstMonitoringContractOrAnnexOfACompany)
{
    insere({{"NUM_CONTRATO_CONT", "1"}, {"TIPO_CONTRATO", "1"}, {"IDEMPRESA_CONT", "7"}});
    insere({{"NUM_CONTRATO_CONT", "2"}, {"TIPO_CONTRATO", "3"}, {"IDEMPRESA_CONT", "7"}});
    long num = -1, anexo = -1, gw = -1;
    EXPECT_EQ(BuscaContratoEmpresa(7, num, anexo, gw, ConsultaFeita()), 0);
    EXPECT_EQ(num, -1);
    const long id = insere({{"NUM_CONTRATO_CONT", "1"}, {"NUM_ANEXO_CONT", "4"}, {"TIPO_CONTRATO", "2"}, {"IDEMPRESA_CONT", "9"},
                            {"IDEMPRESA_INST", "7"}, {"CONTROLLERID", "88"}});
    EXPECT_EQ(BuscaContratoEmpresa(7, num, anexo, gw, ConsultaFeita()), id);
    EXPECT_EQ(num, 1);
    EXPECT_EQ(anexo, 4);
    EXPECT_EQ(gw, 88);
}

// A company's contract asked for without its number is the one in force, in whichever order the rows
// were stored: a contract rescinded before never lends a service order's swap its gateway, nor a ledger's
// invoice its number. Of several in force, the newest; with none in force, the newest rescinded one.
TEST_F(DadosContratoTeste, ACompanysContractIsTheOneInForceNotARescindedOne)
{
    const QString rescindido = sqlData(rt::DataHora(QDate(2020, 6, 30)));
    for (const bool rescindidoPrimeiro : {true, false}) {
        SCOPED_TRACE(rescindidoPrimeiro ? "the rescinded rows stored first" : "stored last");
        const long empresa = rescindidoPrimeiro ? 20 : 21;
        const QString e = QString::number(empresa);
        const auto monitoramento = [&](const char* numero, const QString& rescisao, const char* gw) {
            return insere({{"NUM_CONTRATO_CONT", numero}, {"TIPO_CONTRATO", "0"}, {"IDEMPRESA_CONT", e}, {"CONTROLLERID", gw},
                           {"DATA_RESCISAO_CONT", rescisao}});
        };
        const auto franquia = [&](const char* numero, const QString& rescisao, const char* descricao) {
            insere({{"NUM_CONTRATO_CONT", numero}, {"TIPO_CONTRATO", "1"}, {"IDEMPRESA_CONT", e}, {"DESCRICAO_CONT", descricao},
                    {"DATA_RESCISAO_CONT", rescisao}});
        };
        const char* numeroAtual = rescindidoPrimeiro ? "601" : "602";
        long atual = 0;
        const auto emVigor = [&] {
            atual = monitoramento("71", QStringLiteral("NULL"), "82");
            franquia(numeroAtual, QStringLiteral("NULL"), "'Atual'");
        };
        if (!rescindidoPrimeiro)
            emVigor();
        monitoramento("73", rescindido, "81");
        franquia("701", rescindido, "'Antiga'");
        if (rescindidoPrimeiro)
            emVigor();
        long num = 0, anexo = 0, gw = 0;
        EXPECT_EQ(BuscaContratoEmpresa(empresa, num, anexo, gw, ConsultaFeita()), atual);
        EXPECT_EQ(gw, 82);
        long numero = 0;
        EXPECT_EQ(RetornaDescricaoContratoEmpresa(empresa, numero, ConsultaFeita()), QStringLiteral("Atual"));
        EXPECT_EQ(numero, QString::fromLatin1(numeroAtual).toLong());
    }
    // Two in force: the newest. None in force: the newest of the rescinded ones.
    insere({{"NUM_CONTRATO_CONT", "90"}, {"TIPO_CONTRATO", "0"}, {"IDEMPRESA_INST", "30"}, {"CONTROLLERID", "91"}});
    const long novo = insere({{"NUM_CONTRATO_CONT", "91"}, {"TIPO_CONTRATO", "0"}, {"IDEMPRESA_INST", "30"}, {"CONTROLLERID", "92"}});
    insere({{"NUM_CONTRATO_CONT", "92"}, {"TIPO_CONTRATO", "0"}, {"IDEMPRESA_INST", "31"}, {"DATA_RESCISAO_CONT", rescindido}});
    const long ultimo = insere({{"NUM_CONTRATO_CONT", "93"}, {"TIPO_CONTRATO", "0"}, {"IDEMPRESA_INST", "31"}, {"DATA_RESCISAO_CONT", rescindido}});
    long num = 0, anexo = 0, gw = 0;
    EXPECT_EQ(BuscaContratoEmpresa(30, num, anexo, gw, ConsultaFeita()), novo);
    EXPECT_EQ(BuscaContratoEmpresa(31, num, anexo, gw, ConsultaFeita()), ultimo);
}

TEST_F(DadosContratoTeste, ExtrasFillTheEditorOnce)
{
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia) VALUES ('Sul')")));
    insere({{"NUM_CONTRATO_CONT", "50"}, {"OBSERVACOES", "'nota'"}, {"OBS_CONTRATO", "'contrato'"}, {"NUM_VEZES_ADESAO", "3"},
            {"PROFORMA", "1"}, {"CodFinanceiro", "'  F-9  '"}, {"IDEMPRESA_SUPORTE", "1"}, {"IDEMPRESA_COMISSAO1", "1"},
            {"PERC_COMISSAO1", "2.5"}, {"IDEMPRESA_COMISSAO2", "0"}, {"PERC_COMISSAO2", "0"}});
    QWidget form;
    form.setObjectName(QStringLiteral("frmContratoAnexo"));
    auto caixa = [&](const char* nome) {
        auto* t = new QLineEdit(&form);
        t->setObjectName(QString::fromLatin1(nome));
        return t;
    };
    auto* obs = caixa("txtObs");
    auto* cod = caixa("txtCodFin");
    auto* obsContrato = new QPlainTextEdit(&form);
    obsContrato->setObjectName(QStringLiteral("txtObsContrato"));
    auto* proforma = new QCheckBox(&form);
    proforma->setObjectName(QStringLiteral("chkProforma"));
    QList<QComboBox*> combos;
    for (const char* nome : {"cboSuporte", "cboComissao1", "cboComissao2"}) {
        auto* c = new QComboBox(&form);
        c->setObjectName(QString::fromLatin1(nome));
        c->addItem(QStringLiteral("---"), 0);
        c->addItem(QStringLiteral("Sul"), 1);
        c->setCurrentIndex(1);
        combos << c;
    }
    auto* perc1 = caixa("txtComissao1");
    auto* perc2 = caixa("txtComissao2");

    BuscaExtrasContrato(50, 0, &form, ConsultaFeita());
    EXPECT_EQ(obs->text(), QStringLiteral("nota"));
    EXPECT_EQ(cod->text(), QStringLiteral("F-9"));
    EXPECT_TRUE(obsContrato->toPlainText().startsWith(QString::fromUtf8("*** TAXA DE ADESÃO PARCELADA EM 3 VEZES ***")));
    EXPECT_TRUE(obsContrato->toPlainText().endsWith(QStringLiteral("contrato")));
    EXPECT_TRUE(proforma->isChecked());
    EXPECT_EQ(combos[0]->currentIndex(), 1);
    EXPECT_EQ(combos[1]->currentIndex(), 1);
    EXPECT_EQ(combos[2]->currentIndex(), 0);
    EXPECT_EQ(perc1->text(), QStringLiteral("2,5"));
    EXPECT_EQ(perc2->text(), QStringLiteral("0,0"));
    // A second run adds no second instalment line.
    const QString antes = obsContrato->toPlainText();
    BuscaExtrasContrato(50, 0, &form, ConsultaFeita());
    EXPECT_EQ(obsContrato->toPlainText(), antes);
    // The monitoring editor's financial code is never touched; no row changes nothing.
    form.setObjectName(QStringLiteral("frmContratoMonit"));
    cod->setText(QStringLiteral("fica"));
    BuscaExtrasContrato(50, 0, &form, ConsultaFeita());
    EXPECT_EQ(cod->text(), QStringLiteral("fica"));
    obs->setText(QStringLiteral("x"));
    bool leu = false;
    BuscaExtrasContrato(51, 0, &form, &leu);
    EXPECT_EQ(obs->text(), QStringLiteral("x"));
    EXPECT_TRUE(leu);

    // A Null proforma flag is the row's, read: the box keeps what it had and the partners are shown;
    // a read refused is no answer.
    insere({{"NUM_CONTRATO_CONT", "52"}, {"PROFORMA", "NULL"}, {"IDEMPRESA_SUPORTE", "0"}, {"IDEMPRESA_COMISSAO1", "1"}});
    for (QComboBox* c : combos)
        c->setCurrentIndex(1);
    BuscaExtrasContrato(52, 0, &form, &leu);
    EXPECT_TRUE(leu);
    EXPECT_TRUE(proforma->isChecked());
    EXPECT_EQ(combos[0]->currentIndex(), 0);
    EXPECT_EQ(combos[1]->currentIndex(), 1);
    EXPECT_TRUE(log().contains(QStringLiteral("BuscaExtrasContrato - Erro: ")));
    LeituraNegada negada(dbs.business(), {QStringLiteral("QVR_CONTRATOS")});
    BuscaExtrasContrato(52, 0, &form, &leu);
    EXPECT_FALSE(leu);
}

} // namespace
