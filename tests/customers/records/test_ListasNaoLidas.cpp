// The lists a window's load reads to offer as choices (payment conditions; responsibles, executives,
// groups, franchises) that could not be read as it opens: the window tells its user once, and marks the
// combos a save or a print takes a value from; read, it says and marks nothing. A name missing from a
// list read in part would look like one with nothing to list.
#include "ArquivoBanco.h"
#include "EditorEmpresaTeste.h"

#include "core/forms/LeituraIncompleta.h"

#include <functional>
#include <optional>

namespace {

using ListasNaoLidas = EditorEmpresaTeste;

// Loads `janela` with the first statement carrying `trecho` refused (when `recusada`) on the portal's or
// the business connection, runs `olha` on it, unloads it, and answers the messages its load showed.
QStringList avisosDaCarga(const char* janela, bool portal, const char* trecho, const char* tabela, bool recusada,
                          const std::function<void(Form*)>& olha = {})
{
    mensagens::clear();
    std::optional<LeituraNegadaNoComando> negada;
    if (recusada)
        negada.emplace(portal ? cnWeb : cnLocal, QLatin1String(trecho), QStringList{QLatin1String(tabela)});
    Form* f = Forms::load(QLatin1String(janela));
    EXPECT_NE(f, nullptr);
    EXPECT_EQ(negada && negada->recusou(), recusada);
    negada.reset();
    QStringList avisos;
    for (const auto& m : mensagens::shown())
        avisos << m.prompt;
    if (f && olha)
        olha(f);
    Forms::unload(QLatin1String(janela));
    return avisos;
}

} // namespace

// Every window whose load fills a payment combo: its combos marked unread, naming the conditions, and
// its user told once; the log line stays.
TEST_F(ListasNaoLidas, AWindowWhoseConditionsCouldNotBeReadMarksItsCombosAndTells)
{
    const struct {
        const char* janela;
        QStringList combos;
    } janelas[] = {
        {"frmEmpresas", {QStringLiteral("cboCondPgto")}},
        {"frmEmpresasEdit", {QStringLiteral("cboCondPgto")}},
        {"frmHistFaturas", {QStringLiteral("cboCondPgto")}},
        {"frmFaturamentoLote", {QStringLiteral("cbxFormaPagto")}},
        {"frmFatContrato", {QStringLiteral("cboCondPgto2"), QStringLiteral("cboCondPgto")}},
        {"frmNovaTransacao", {QStringLiteral("cboCondPgto")}},
        {"frmContasCorrentes", {QStringLiteral("cboCondPgto")}},
        {"frmFatBaaN", {QStringLiteral("cboCondPgto")}},
        {"frmOrdemProducao", {QStringLiteral("cboCondPgto"), QStringLiteral("cboCondPgtoOp")}},
        {"frmOrdemServico", {QStringLiteral("cboCondPgto")}},
        {"frmContratoMonit", {QStringLiteral("cboCondPgto")}},
        {"frmContratoServico", {QStringLiteral("cboCondPgto")}},
        {"frmContratoFranquia", {QStringLiteral("cboCondPgto")}},
        {"frmContratos", {QStringLiteral("cboCondPgto")}},
    };
    const QString aviso = QString::fromUtf8("Não foi possível ler as condições de pagamento do banco de dados: nenhuma condição "
                                            "pode ser mostrada ou escolhida nesta janela.");
    for (const auto& j : janelas) {
        SCOPED_TRACE(j.janela);
        for (const bool recusada : {true, false}) {
            EsqueceCondicoes esquece;
            const QStringList avisos = avisosDaCarga(j.janela, false, "BaaN_condicao_pgto", "BaaN_condicao_pgto", recusada, [&](Form* f) {
                for (const QString& c : j.combos) {
                    auto* combo = f->findChild<QComboBox*>(c);
                    ASSERT_NE(combo, nullptr) << c.toStdString();
                    EXPECT_EQ(LeituraIncompleta(combo), recusada) << c.toStdString();
                    EXPECT_EQ(combo->count(), recusada ? 0 : 2) << c.toStdString();
                }
            });
            EXPECT_EQ(avisos, recusada ? QStringList{aviso} : QStringList{});
        }
    }
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmContratos.Form_Load - Erro: ")));
}

TEST_F(ListasNaoLidas, AWindowWhoseChoiceListCouldNotBeReadTellsItsUser)
{
    const QString responsaveis =
        QString::fromUtf8("Não foi possível ler os responsáveis no banco de dados: a lista de responsáveis está incompleta.");
    const struct {
        const char* janela;
        bool portal;
        const char* trecho;
        const char* tabela;
        QString aviso;
    } casos[] = {
        {"frmFaturasEmit", false, "QVR_AUTORES", "QVR_AUTORES", responsaveis},
        {"frmSATs", false, "QVR_AUTORES", "QVR_AUTORES", responsaveis},
        {"frmListaContratos", false, "QVR_AUTORES", "QVR_AUTORES",
         QString::fromUtf8("Não foi possível ler os gerentes no banco de dados: a lista de gerentes está incompleta.")},
        {"frmPesquisa", true, "FROM GRUPOS", "GRUPOS",
         QString::fromUtf8("Não foi possível ler os grupos no portal: a lista de grupos está incompleta.")},
        {"frmManutencao", true, "FROM Franquias", "Franquias",
         QString::fromUtf8("Não foi possível ler as franquias no portal: a empresa dona não pode ser mudada.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.janela);
        for (const bool recusada : {true, false})
            EXPECT_EQ(avisosDaCarga(c.janela, c.portal, c.trecho, c.tabela, recusada), recusada ? QStringList{c.aviso} : QStringList{})
                << recusada;
    }
}

// The company editor's group and line-of-business combos: a list that could not be read marks its own
// combo (the stored value is kept, the save writes it only when the user picks one), and nothing else.
TEST_F(ListasNaoLidas, TheCompanyEditorMarksTheGroupOrLineOfBusinessComboItCouldNotFill)
{
    const struct {
        const char* trecho;
        const char* tabela;
        const char* combo;
        const char* outro;
    } casos[] = {
        {"FROM QVR_GRUPOS", "QVR_GRUPOS", "cboGrupo", "cboRamoAtividade"},
        {"FROM QVR_RAMOATIVIDADE", "QVR_RAMOATIVIDADE", "cboRamoAtividade", "cboGrupo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.combo);
        for (const bool recusada : {true, false}) {
            const QStringList avisos = avisosDaCarga("frmEmpresasEdit", false, c.trecho, c.tabela, recusada, [&](Form* f) {
                EXPECT_EQ(LeituraIncompleta(f->findChild<QComboBox*>(QLatin1String(c.combo))), recusada);
                EXPECT_FALSE(LeituraIncompleta(f->findChild<QComboBox*>(QLatin1String(c.outro))));
                EXPECT_FALSE(LeituraIncompleta(f));
            });
            EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
        }
    }
}
