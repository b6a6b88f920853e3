// The two rules drawn from the data (tests/support/Rodadas.h) over every case of the table of actions
// (tests/acoes/Casos*.cpp): the window open while another workstation changes, one at a time, every
// column of every row the program's reads see, and deletes each such row; and every distinct read the
// program sends, refused. Each case is one test per rule, named after its file of cases, so that ctest
// runs the files side by side. What a rule finds that is still open is listed below, each in the list
// of its rule: the rule expects it to fail, and says when it passes, so the lists only shrink.
#include "CasosAcoes.h"
#include "EditoresNoMundo.h"
#include "InventarioEscritas.h"
#include "ListasDaRegra.h"
#include "Rodadas.h"

#include "core/app/LinhasCarregadas.h"

#include <gtest/gtest.h>

namespace {

using namespace acoes;

regra::CasoDaRegra daAcao(const CasoAcao& k)
{
    return {k.arquivo + QStringLiteral(": ") + k.acao,
            [semeia = k.semeia](Mundo& m) {
                sessaoDosCasos();
                semeia(m);
            },
            k.age};
}

// An editor of the editors' table (tests/support/EditoresNoMundo.h) as a case: the record among its
// neighbours; the editor opened on it as the program opens it, the other workstation's moment, then
// the user's change and save.
regra::CasoDaRegra doEditor(const QString& form)
{
    return {QStringLiteral("Editores: ") + form,
            [form](Mundo& m) {
                sessaoDosCasos();
                arrCondPgto.clear();
                EditoresDaRegra e(m);
                e.semeiaMundo();
                m.id[QStringLiteral("registro")] = e.casoEditor(form.toLatin1().constData()).semeia();
                e.guarda();
            },
            [form](Mundo& m, const std::function<void()>& outra) {
                EditoresDaRegra e(m);
                e.retoma();
                const editores::CasoEditor k = e.casoEditor(form.toLatin1().constData());
                k.abre(m.id.value(QStringLiteral("registro")), [&](QDialog* d) {
                    outra();
                    k.muda(d);
                    k.salva(d);
                });
                bolERPBaaN = false;
            }};
}

std::vector<regra::CasoDaRegra> casosDasRegras()
{
    std::vector<regra::CasoDaRegra> r;
    for (const CasoAcao& k : CasosDeAcoes())
        r.push_back(daAcao(k));
    for (const QString& form : editores::EditoresDaTabela())
        r.push_back(doEditor(form));
    return r;
}

// What the stale-window rule still finds: an action that neither refused and told nor ended as a
// window opened after the change.
const QList<Aberta> kJanelaAbertas = {};

// What the failed-read rule still finds: a read that failed and an action that neither refused and told
// with nothing written nor ended as the undisturbed run.
const QList<Aberta> kLeiturasAbertas = {};

// A company left under no group: its group set to 0, which names none, or its group row deleted, which
// no road of the program does. The lists of companies show a company under its group, so no window
// opened after the change finds it, and the actions on a company (a contact moved to it, its deletion)
// take nothing from its group.
QMap<QString, QString> semGrupo()
{
    const QString porque = QStringLiteral("a company under no group (0 names none; the program deletes no group) is shown by no list "
                                          "of companies, and the action takes nothing from the company's group");
    return {{QStringLiteral("QVR_EMPRESAS.EMP_Grupo"), porque}, {QStringLiteral("QVR_GRUPOS (row deleted)"), porque}};
}

// An offer's company gone: deleted, or the value drawn naming no company.
QMap<QString, QString> ofertaSemEmpresa(const QString& acao)
{
    const QString porque = QStringLiteral("an offer whose company is gone (the company list refuses to delete a company with "
                                          "offers; the value drawn names no company) is listed nowhere, so no window opened "
                                          "after the change reaches it, and ")
                           + acao + QStringLiteral(" an offer takes nothing from its company");
    return {{QStringLiteral("QVR_EMPRESAS (row deleted)"), porque}, {QStringLiteral("QVR_OFERTAS.IDEmpresa"), porque}};
}

// The changes the stale-window rule does not draw for a case ("TABLE.COLUMN" or "TABLE (row deleted)"),
// each with the reason.
const QMap<QString, QMap<QString, QString>>& mudancasDeixadas()
{
    // Several changes left out for one reason.
    const auto mesmoMotivo = [](const QStringList& mudancas, const QString& porque) {
        QMap<QString, QString> r;
        for (const QString& m : mudancas)
            r.insert(m, porque);
        return r;
    };
    static const QMap<QString, QMap<QString, QString>> r = {
        {QStringLiteral("CasosEmpresas: empresa.contato.excluir"),
         {{QStringLiteral("QVR_EMPRESAS.EMP_CNPJ"),
           QStringLiteral("the value drawn (\"x\") is no CNPJ: the company editor opened on it refuses every action until it "
                          "is mended, and deleting a contact takes nothing from the company's CNPJ")}}},
        {QStringLiteral("CasosPortalGateways: geremails"),
         mesmoMotivo({QStringLiteral("CONTROLLERS (row deleted)"), QStringLiteral("Usuarios (row deleted)")},
                     QStringLiteral("the window loads no row: the replacement finds the places that hold the address and rewrites "
                                    "them in its one transaction, so a row another workstation deleted first is simply not among "
                                    "them, as for a window opened after the deletion (both end the same, with the count of what "
                                    "was rewritten)"))},
        {QStringLiteral("CasosVendas: oferta.arquivo"), ofertaSemEmpresa(QStringLiteral("commenting on"))},
        {QStringLiteral("CasosVendas: ofertas.excluir"), ofertaSemEmpresa(QStringLiteral("deleting"))},
        {QStringLiteral("Editores: frmEmpresasEdit"),
         {{QStringLiteral("QVR_EMPRESAS.EMP_CNPJ"),
           QStringLiteral("the value drawn is no CNPJ: a window opened on it refuses to save until the user mends it, and the "
                          "save writes only the columns its user changed")},
          {QStringLiteral("QVR_EMPRESAS.EMP_Grupo"),
           QStringLiteral("the value drawn (0) names no group: a window opened on it shows no group and its save puts the "
                          "company in the blank group, while the save after the change writes only the columns its user changed")}}},
        {QStringLiteral("CasosEmpresas: contato.salvar"), semGrupo()},
        {QStringLiteral("CasosEmpresas: empresas.lista.excluir"), semGrupo()},
        {QStringLiteral("Editores: frmSAP"),
         {{QStringLiteral("QVR_EMPRESAS.SAP_TIPO_ORDEM"),
           QStringLiteral("the value drawn is no order type of the dialog's list: a window opened on it refuses to save until "
                          "the user picks one, and the save writes only the columns its user changed")}}},
        {QStringLiteral("Editores: frmDetalhesWeb"),
         mesmoMotivo({QStringLiteral("CONTROLLERS.Cidade"), QStringLiteral("CONTROLLERS.Estado"), QStringLiteral("TbEstado (row deleted)"),
                      QStringLiteral("TbMunicipio (row deleted)"), QStringLiteral("TbMunicipio.Uf")},
                     QStringLiteral("a state or city the lists of states and cities no longer hold: a window opened on it cannot "
                                    "show the gateway's city and refuses to save until the user picks one, and the save writes "
                                    "only the columns its user changed"))},
    };
    return r;
}

// The reads the failed-read rule leaves out, each by a piece of its text, with the reason.
const QMap<QString, QString>& leiturasDeixadas()
{
    static const QMap<QString, QString> r = {
        {QStringLiteral("SELECT @@IDENTITY"),
         QStringLiteral("the identity the connection's own insert was just given: it reads no table, nothing a server refuses as a read")},
        {QStringLiteral("FROM [BaaN_condicao_pgto]"),
         QStringLiteral("the payment conditions, read once per run of the program by its first payment-condition combo "
                        "(PreencheCboCondPgto): only the first window of a run sends it")},
    };
    return r;
}

class RegraMudancaNaJanela : public testing::TestWithParam<regra::CasoDaRegra> {};
class RegraLeituraRecusada : public testing::TestWithParam<regra::CasoDaRegra> {};

// The cases the stale-window rule cannot run yet, each with the reason.
const QMap<QString, QString>& casosForaDaJanela()
{
    static const QMap<QString, QString> r = {};
    return r;
}

TEST_P(RegraMudancaNaJanela, ARefusalToldOrTheSameEndAsAWindowOpenedAfterTheChange)
{
    const regra::CasoDaRegra& caso = GetParam();
    if (casosForaDaJanela().contains(caso.nome))
        GTEST_SKIP() << casosForaDaJanela().value(caso.nome).toStdString();
    const regra::Referencia ref = regra::RodaReferencia(caso);
    ASSERT_TRUE(ref.valida);
    confere(caso.nome, regra::MudancaNaJanelaAberta(caso, ref, mudancasDeixadas().value(caso.nome)), kJanelaAbertas);
}

TEST_P(RegraLeituraRecusada, ARefusalToldWithNothingWrittenOrTheSameEndAsUndisturbed)
{
    const regra::CasoDaRegra& caso = GetParam();
    const regra::Referencia ref = regra::RodaReferencia(caso);
    ASSERT_TRUE(ref.valida);
    confere(caso.nome, regra::LeituraRecusada(caso, ref, leiturasDeixadas()), kLeiturasAbertas);
}

INSTANTIATE_TEST_SUITE_P(Casos, RegraMudancaNaJanela, testing::ValuesIn(casosDasRegras()), nomeDoCaso);
INSTANTIATE_TEST_SUITE_P(Casos, RegraLeituraRecusada, testing::ValuesIn(casosDasRegras()), nomeDoCaso);

TEST(RegrasDosDados, EveryActionHasACaseAndEveryColumnNotReliedOnItsReason)
{
    QStringList comCaso;
    for (const CasoAcao& k : CasosDeAcoes())
        comCaso << k.acao;
    for (const QString& form : editores::EditoresDaTabela())
        comCaso << editores::AcaoDoEditor(form);
    // The actions still without a case for the rules, one by one until their case is written; one that
    // gets a case leaves the list.
    const QStringList abertas = {};
    // The actions no case can be written for, each with the reason.
    const QMap<QString, QString> semCaso = {
        {QStringLiteral("manutencao.zeros"),
         QStringLiteral("no window runs it: with no window there is no load that another workstation could make stale and no "
                        "person's input to repeat; the routine is tested on its own (tests/portal/points/test_CorrecaoDados.cpp)")},
    };
    for (auto it = semCaso.cbegin(); it != semCaso.cend(); ++it)
        EXPECT_FALSE(it.value().trimmed().isEmpty()) << it.key().toStdString() << " has no case without a reason";
    for (const AcaoEscrita& a : AcoesDeEscrita()) {
        if (abertas.contains(a.id) || semCaso.contains(a.id))
            EXPECT_FALSE(comCaso.contains(a.id)) << a.id.toStdString() << " has a case now: take it off the list of open actions";
        else
            EXPECT_TRUE(comCaso.contains(a.id)) << a.id.toStdString() << " has no case for the rules drawn from the data (tests/acoes/Casos*.cpp)";
    }
    for (const QString& id : abertas + semCaso.keys())
        EXPECT_TRUE(std::any_of(AcoesDeEscrita().cbegin(), AcoesDeEscrita().cend(), [&](const AcaoEscrita& a) { return a.id == id; }))
            << id.toStdString() << " is no action of the table";
    for (auto it = ColunasNaoConferidas().cbegin(); it != ColunasNaoConferidas().cend(); ++it)
        EXPECT_FALSE(it.value().trimmed().isEmpty()) << it.key().toStdString() << " is not relied on without a reason";
}

} // namespace
