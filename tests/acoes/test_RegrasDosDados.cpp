// The two rules drawn from the data (tests/support/Rodadas.h) over every case of the table of actions
// (tests/acoes/Casos*.cpp): the window open while another workstation changes, one at a time, every
// column of every row the program's reads see, and deletes each such row; and every distinct read the
// program sends, refused. Each case is one test per rule, named after its file of cases, so that ctest
// runs the files side by side. What a rule finds that is still open is listed below, each in the list
// of its rule: the rule expects it to fail, and says when it passes, so the lists only shrink.
#include "CasosAcoes.h"
#include "PontosDeQueda.h"
#include "EditoresNoMundo.h"
#include "InventarioEscritas.h"
#include "ListasDaRegra.h"
#include "Logins.h"
#include "Rodadas.h"
#include "CodigoFonte.h"
#include <QRegularExpression>
#include <QDirIterator>
#include <optional>
#include <vector>

#include "core/app/LinhasCarregadas.h"

#include <gtest/gtest.h>

namespace {

using namespace acoes;

// What runs after a case's seeding in a variant of it (a company put in one role, an id stored as 0).
using DepoisDeSemear = std::function<void(Mundo&)>;

// The session of a kind of login (tests/support/Logins.h) before the case's seeding, and after it
// what the kind takes back and the rows moved into its reach; then the variant's own change.
void semeiaComo(const logins::TipoLogin& tipo, const std::function<void(Mundo&)>& semeia, const DepoisDeSemear& depois, Mundo& m)
{
    logins::EntraComo(tipo);
    semeia(m);
    logins::DepoisDaSemeadura(tipo);
    logins::AdotaLinhas(tipo, m.dbs.business(), m.dbs.portal());
    if (depois)
        depois(m);
}

regra::CasoDaRegra daAcao(const CasoAcao& k, const logins::TipoLogin& tipo = logins::TiposDeLogin().first(), const DepoisDeSemear& depois = {})
{
    regra::CasoDaRegra c{NomeDoCaso(k), [tipo, semeia = k.semeia, depois](Mundo& m) { semeiaComo(tipo, semeia, depois, m); },
                         k.age};
    c.soAsFeitas = k.soAsFeitas;
    return c;
}

// An editor of the editors' table (tests/support/EditoresNoMundo.h) as a case: the record among its
// neighbours; the editor opened on it as the program opens it, the other workstation's moment, then
// the user's change and save.
regra::CasoDaRegra doEditor(const QString& form, const logins::TipoLogin& tipo = logins::TiposDeLogin().first(),
                            const DepoisDeSemear& depois = {})
{
    return {QStringLiteral("Editores: ") + form,
            [form, tipo, depois](Mundo& m) {
                semeiaComo(
                    tipo,
                    [form](Mundo& m) {
                        arrCondPgto.clear();
                        EditoresDaRegra e(m);
                        e.semeiaMundo();
                        m.id[QStringLiteral("registro")] = e.casoEditor(form.toLatin1().constData()).semeia();
                        e.guarda();
                    },
                    depois, m);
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

// A case as the dimensions of the rules vary it: under a kind of login, with something changed after
// its seeding; `nome` is the case's own.
struct BaseDaRegra {
    QString nome;
    std::function<regra::CasoDaRegra(const logins::TipoLogin&, const DepoisDeSemear&)> com;
    regra::CasoDaRegra variante(const logins::TipoLogin& tipo, const DepoisDeSemear& depois, const QString& qual) const
    {
        regra::CasoDaRegra c = com(tipo, depois);
        c.nome += QStringLiteral(" [") + qual + u']';
        return c;
    }
};
void PrintTo(const BaseDaRegra& b, std::ostream* os) { *os << b.nome.toStdString(); }

BaseDaRegra baseDaAcao(const CasoAcao& k)
{
    return {NomeDoCaso(k), [k](const logins::TipoLogin& tipo, const DepoisDeSemear& depois) { return daAcao(k, tipo, depois); }};
}

std::vector<BaseDaRegra> basesDasRegras()
{
    std::vector<BaseDaRegra> r;
    for (const CasoAcao& k : CasosDeAcoes())
        r.push_back(baseDaAcao(k));
    for (const QString& form : editores::EditoresDaTabela())
        r.push_back({QStringLiteral("Editores: ") + form,
                     [form](const logins::TipoLogin& tipo, const DepoisDeSemear& depois) { return doEditor(form, tipo, depois); }});
    return r;
}

std::string nomeDaBase(const testing::TestParamInfo<BaseDaRegra>& info) { return nomeDeTeste(info.param.nome).toStdString(); }

// What the stale-window rule still finds: an action that neither refused and told nor ended as a
// window opened after the change.
const QList<Aberta> kJanelaAbertas = {
};

// What the failed-read rule still finds: a read that failed and an action that neither refused and told
// with nothing written nor ended as the undisturbed run.
const QList<Aberta> kLeiturasAbertas = {
};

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
        {QStringLiteral("CasosPortalGateways: detalhesgw.salvar [por customers/lookup/frmResultPesq.cpp:frmResultPesq::abrePonto]"),
         mesmoMotivo({QStringLiteral("FATURAS_MENSAIS (row deleted)"), QStringLiteral("FATURAS_MENSAIS.SUBSTATIONID"),
                      QStringLiteral("SUBSTATIONS (row deleted)"), QStringLiteral("SUBSTATIONS.CONTROLLERID"),
                      QStringLiteral("SUBSTATIONS.CODIGODONO")},
                     QStringLiteral("the search's bills and points only lead to the gateway: a point moved, given to another owner "
                                    "or gone after the double click read it (before, the click refuses and tells) leaves the "
                                    "details open on that gateway, "
                                    "which they read, show and save themselves by its own id on every road; the save takes "
                                    "nothing of the point or its bills, and the contract the click read is checked as handed"))},
        {QStringLiteral("CasosPortalGateways: historicogw.salvar [por portal/gateways/frmQueimados.cpp:frmQueimados::GridEX1_DblClick]"),
         {{QStringLiteral("OCORRENCIAS (row deleted)"),
           QStringLiteral("the total-loss occurrence the withdrawal takes back, deleted first: the withdrawal deletes nothing, and "
                          "the defects go over the ones the boxes showed, as for a window opened after the deletion (both end "
                          "with the defects cleared and no occurrence)")}}},
        {QStringLiteral("CasosProducao: producao.entregar {passe VIP cancelado}"),
         mesmoMotivo({QStringLiteral("QVR_NUMEROS_CONTRATOS.NUM_CONTRATO_CONT"), QStringLiteral("QVR_NUMEROS_CONTRATOS.NUM_ANEXO_CONT"),
                      QStringLiteral("QVR_NUMEROS_CONTRATOS.DATA_RESERVA"), QStringLiteral("QVR_NUMEROS_CONTRATOS.IDAUTOR")},
                     QStringLiteral("the numbering's reservation of the VIP pass's number: the cancel gives back the number no "
                                    "contract holds any more, whoever reserved it and when; the window decides nothing from the "
                                    "reservation, it only keeps the number from being given twice"))},
        {QStringLiteral("CasosProducao: producao.entregar {passe VIP} [por production/frmOrdemProducao.cpp:frmOrdemProducao::criaPasseVIP] "
                        "[no meio da ação]"),
         mesmoMotivo({QStringLiteral("QVR_CONTATOS.IDEmpresa"), QStringLiteral("QVR_CONTATOS (row deleted)"),
                      QStringLiteral("QVR_CONTRATOS.NUM_CONTRATO_CONT"), QStringLiteral("QVR_CONTRATOS (row deleted)"),
                      QStringLiteral("QVR_EMPRESAS.EMP_NomeFantasia"), QStringLiteral("QVR_EMPRESAS (row deleted)"),
                      QStringLiteral("QVR_PRODUTOS.gerapassevip")},
                     QStringLiteral("read by \"&Entregar\" to store the VIP pass, which is stored before the delivery dialog "
                                    "reads its contracts: changed at the moments after that write, it is a later edit of what "
                                    "the pass took as it stood (a window opened after it makes another pass); changed before the "
                                    "pass's save, the save refuses and tells (the case \"passe VIP\" at the window's moment). A "
                                    "renumbered or deleted contract only moves the number the pass takes, as the numbering "
                                    "does for any new contract"))},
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
        {QStringLiteral("CasosEmpresas: contato.salvar [por customers/records/frmEmpresasEdit.cpp:frmEmpresasEdit::cmdNovoContato_Click]"),
         {{QStringLiteral("QVR_EMPRESAS.EMP_CNPJ"),
           QStringLiteral("the value drawn (\"x\") is no CNPJ: the company editor opened on it refuses every action until it is mended, "
                          "and a new contact takes nothing from the company's CNPJ")}}},
        {QStringLiteral("CasosEmpresas: empresas.lista.excluir"), semGrupo()},
        {QStringLiteral("CasosContratos: contrato.anexo.salvar [por customers/records/frmEmpresasEdit.cpp:frmEmpresasEdit::cmdContratos_Click] "
                        "[no meio da ação]"),
         mesmoMotivo({QStringLiteral("QVR_CONTRATOS.IDEMPRESA_CONT"), QStringLiteral("QVR_CONTRATOS.NUM_CONTRATO_CONT"),
                      QStringLiteral("QVR_CONTRATOS (row deleted)")},
                     QStringLiteral("the company editor lists the company's contracts, so the franchise's other annexes are read on this "
                                    "road: one moved to another company, renumbered or deleted after the new annex's number was "
                                    "reserved only moves the number a new annex takes, as the numbering does for any new contract "
                                    "(the number reserved stays unique); the franchise's own row changed meanwhile is refused and "
                                    "told, which the contracts window's road to the same editor tries"))},
        {QStringLiteral("CasosContratos: contrato.anexo.salvar [por customers/records/frmEmpresasEdit.cpp:frmEmpresasEdit::cmdContratos_Click]"),
         {{QStringLiteral("QVR_EMPRESAS.EMP_CNPJ"),
           QStringLiteral("the value drawn (\"x\") is no CNPJ: the company editor opened on it refuses every action until it is mended, "
                          "and a new annex takes nothing from the company's CNPJ")}}},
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
        {QStringLiteral("SELECT COUNT(*) FROM QVR_NUMEROS_CONTRATOS WHERE NUM_CONTRATO_CONT=78 AND NUM_ANEXO_CONT=0 AND NOT EXISTS"),
         QStringLiteral("whether the number of a VIP pass taken back is held by no contract, before it is given back: not "
                        "known, the number is skipped (a gap in the numbering, as an identity's), and nothing else changes")},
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
    confere(caso.nome, [&] { return regra::MudancaNaJanelaAberta(caso, ref, mudancasDeixadas().value(caso.nome)); }, kJanelaAbertas);
}

TEST_P(RegraLeituraRecusada, ARefusalToldWithNothingWrittenOrTheSameEndAsUndisturbed)
{
    const regra::CasoDaRegra& caso = GetParam();
    const regra::Referencia ref = regra::RodaReferencia(caso);
    ASSERT_TRUE(ref.valida);
    confere(caso.nome, [&] { return regra::LeituraRecusada(caso, ref, leiturasDeixadas()); }, kLeiturasAbertas);
}

INSTANTIATE_TEST_SUITE_P(Casos, RegraMudancaNaJanela, testing::ValuesIn(casosDasRegras()), nomeDoCaso);
INSTANTIATE_TEST_SUITE_P(Casos, RegraLeituraRecusada, testing::ValuesIn(casosDasRegras()), nomeDoCaso);

// Whether two seeds hold the same rows in every table.
bool mesmasLinhas(const regra::Foto& a, const regra::Foto& b)
{
    if (a.keys() != b.keys())
        return false;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (it->colunas != b.value(it.key()).colunas || it->linhas != b.value(it.key()).linhas)
            return false;
    return true;
}

// A variant probed and worth its rule: what its rule runs on.
struct VarianteTentada {
    regra::CasoDaRegra caso;
    regra::Sonda sonda;
    QSet<QString> soDe; // the reads its changes are drawn from (empty: every read)
};

// The stale-window rule over a variant of a case, once the variant is worth it: its undisturbed run
// reaches the moment and writes (a run that writes nothing leaves nothing for a change to make stale)
// and, for a login, reads otherwise than the case itself (the same reads of the same rows draw the same
// changes; a role or a stored value changes the rows, not the reads' text). Why a variant was
// not tried is printed with GX_REGRA_DIZ=1.
// `leiturasDoCaso` empty: a variant of the same reads with other values stored, tried whatever it reads.
// `tentadas`: the reads of the variants tried already (a login reading as one of them is not tried again).
// `sementeDoCaso`: the seed of the case the variant changes; a variant seeded the same (its change
// found no row to change) is the case itself, which its own rule tries. Appends the variant to
// `aTentar` when it is worth its rule.
void sondaVariante(const regra::CasoDaRegra& variante, const QStringList& leiturasDoCaso, std::vector<VarianteTentada>& aTentar,
                   const regra::Semente* mesmaSemente = nullptr, QList<QStringList>* tentadas = nullptr,
                   const regra::Semente* sementeDoCaso = nullptr)
{
    regra::Sonda sonda = regra::Sondar(variante, mesmaSemente);
    const char* porque = !sonda.age ? "does not reach the moment (the window refuses that login or finds no row)"
                         : !sonda.escreve ? "writes nothing"
                         : !leiturasDoCaso.isEmpty() && sonda.leituras == leiturasDoCaso ? "reads as the case itself does"
                         : tentadas && tentadas->contains(sonda.leituras) ? "reads as a login tried before"
                         : sementeDoCaso && sonda.semente && mesmasLinhas(sonda.semente->foto(), sementeDoCaso->foto())
                             ? "is seeded as the case itself is (no row held another value): the case's own rule tries it"
                             : nullptr;
    if (tentadas && !porque)
        *tentadas << sonda.leituras;
    if (porque) {
        if (!qEnvironmentVariableIsEmpty("GX_REGRA_DIZ"))
            fprintf(stderr, "%s: not tried: %s\n", qPrintable(variante.nome), porque);
        return;
    }
    // A login's changes are drawn from the reads it sends and the case does not, less those the case's
    // reads see (the case tried them), but the owner columns: whose rows a login may touch.
    QSet<QString> soDe;
    for (const QString& l : sonda.leituras)
        if (!leiturasDoCaso.isEmpty() && !leiturasDoCaso.contains(l))
            soDe.insert(l);
    aTentar.push_back({variante, std::move(sonda), soDe});
}

void regraNaVariante(VarianteTentada& v, const QString& base)
{
    QSet<QString> donos;
    for (const QString& c : logins::ColunasDeDono())
        donos.insert(c.section(u':', 1).toUpper());
    const regra::Referencia ref = regra::RodaReferencia(v.caso, std::move(v.sonda.semente));
    ASSERT_TRUE(ref.valida) << v.caso.nome.toStdString();
    confere(v.caso.nome, [&] { return regra::MudancaNaJanelaAberta(v.caso, ref, mudancasDeixadas().value(base), v.soDe, donos); }, kJanelaAbertas);
}

// The stale-window rule over the variants worth it, each in the parts of a split entry it falls to
// (regra::PartesDasVariantesDaEntrada): its undisturbed runs made there alone, its units shared out
// among them.
void regraNasVariantes(std::vector<VarianteTentada>& aTentar, const QString& base)
{
    QStringList nomes;
    for (const VarianteTentada& v : aTentar)
        nomes << v.caso.nome;
    const QList<QList<int>> partes = regra::PartesDasVariantesDaEntrada(nomes);
    for (size_t i = 0; i < aTentar.size(); ++i) {
        const regra::NasPartes nasPartes(partes[qsizetype(i)]);
        if (nasPartes.nestaEntrada())
            regraNaVariante(aTentar[i], base);
        // A seed no part of this entry runs on is given back at once.
        aTentar[i].sonda.semente.reset();
    }
}

// The dimensions of the stale-window rule beyond the one case, each a suite of its own with one ctest
// entry per file of cases:
//   - every login: the case under each kind of login (tests/support/Logins.h) whose reads differ;
//   - every role: the company of the contract rows the case's reads look for in one role alone, for
//     each role its reads' WHERE clauses name;
//   - every moment: the changes made in the middle of the action's run (regra::MomentosDaAcao).
class RegraMudancaNaJanelaPorLogin : public testing::TestWithParam<BaseDaRegra> {};
class RegraMudancaNaJanelaPorPapel : public testing::TestWithParam<BaseDaRegra> {};
class RegraMudancaNoMeioDaAcao : public testing::TestWithParam<BaseDaRegra> {};

// A variant a dimension makes of a case, and the seed it runs on instead of seeding again (none: its own).
struct VarianteDaRegra {
    regra::CasoDaRegra caso;
    const regra::Semente* mesmaSemente = nullptr;
};

// The case under each kind of login but its own. A kind that moves no row and writes no KPZ.ini seeds
// the same databases as the case: it runs on the case's seed, `sementeDoCaso`.
QList<VarianteDaRegra> variantesPorLogin(const BaseDaRegra& base, const regra::Semente* sementeDoCaso)
{
    QList<VarianteDaRegra> r;
    for (const logins::TipoLogin& tipo : logins::TiposDeLogin().mid(1))
        r.append({base.variante(tipo, {}, QStringLiteral("login ") + tipo.nome), tipo.dono == 1 && !tipo.nomeadoNoIni ? sementeDoCaso : nullptr});
    return r;
}

// A case probed under its own login and the variants of it a dimension finds worth its rule (the case's
// seed, which a variant may run on, lives as long as they do).
struct VariantesDoCaso {
    regra::Sonda caso;
    std::vector<VarianteTentada> aTentar;
};

// The case probed under its own login; when it reaches its moment, `acrescenta` probes the variants of
// it and keeps those worth the rule.
VariantesDoCaso variantesATentar(const BaseDaRegra& base, const std::function<void(VariantesDoCaso&)>& acrescenta)
{
    VariantesDoCaso r{regra::Sondar(base.com(logins::TiposDeLogin().first(), {})), {}};
    EXPECT_TRUE(r.caso.age) << base.nome.toStdString();
    if (r.caso.age)
        acrescenta(r);
    return r;
}

VariantesDoCaso variantesPorLoginATentar(const BaseDaRegra& base)
{
    return variantesATentar(base, [&base](VariantesDoCaso& r) {
        // A login that moves no row and writes no KPZ.ini seeds the same databases: probed on the case's seed.
        // Logins that read alike draw the same changes: the first of them is tried.
        QList<QStringList> tentadas = {r.caso.leituras};
        for (const VarianteDaRegra& v : variantesPorLogin(base, r.caso.semente.get()))
            sondaVariante(v.caso, r.caso.leituras, r.aTentar, v.mesmaSemente, &tentadas);
    });
}

TEST_P(RegraMudancaNaJanelaPorLogin, UnderEachKindOfLoginWhoseReadsDiffer)
{
    const BaseDaRegra& base = GetParam();
    if (casosForaDaJanela().contains(base.nome))
        GTEST_SKIP() << casosForaDaJanela().value(base.nome).toStdString();
    VariantesDoCaso v = variantesPorLoginATentar(base);
    regraNasVariantes(v.aTentar, base.nome);
}

// The company ids the reads look for in each role column of the contract rows ("IDEMPRESA_INST=12").
QMap<QString, QSet<long>> papeisNasLeituras(const QStringList& leituras)
{
    QMap<QString, QSet<long>> r;
    for (const logins::PapelEmpresa& p : logins::PapeisDeEmpresa()) {
        const QRegularExpression onde(QStringLiteral("\\b") + p.coluna + QStringLiteral("\\s*=\\s*(\\d+)"), QRegularExpression::CaseInsensitiveOption);
        for (const QString& l : leituras)
            if (l.contains(QLatin1String("QVR_CONTRATOS"), Qt::CaseInsensitive))
                for (auto it = onde.globalMatch(l); it.hasNext();) {
                    const long id = it.next().captured(1).toLong();
                    if (id > 0)
                        r[p.coluna].insert(id);
                }
    }
    return r;
}

// The contract rows that name one of `empresas` in some role name it in `papel` only: the other roles
// it held given to a company of their own, seeded for it.
DepoisDeSemear soNoPapel(const QString& papel, const QSet<long>& empresas)
{
    return [papel, empresas](Mundo& m) {
        const long outra = m.negocio(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_Grupo) "
                                                    "VALUES ('Outro Papel Ltda', 'Outro Papel', 0)"));
        for (const long id : empresas) {
            QStringList algum;
            for (const logins::PapelEmpresa& p : logins::PapeisDeEmpresa())
                algum << p.coluna + u'=' + n(id);
            m.negocio(QStringLiteral("UPDATE QVR_CONTRATOS SET ") + papel + u'=' + n(id) + QStringLiteral(" WHERE ") + algum.join(QStringLiteral(" OR ")));
            for (const logins::PapelEmpresa& p : logins::PapeisDeEmpresa())
                if (p.coluna != papel)
                    m.negocio(QStringLiteral("UPDATE QVR_CONTRATOS SET ") + p.coluna + u'=' + n(outra) + QStringLiteral(" WHERE ") + p.coluna
                              + u'=' + n(id));
        }
    };
}

VariantesDoCaso variantesPorPapelATentar(const BaseDaRegra& base)
{
    return variantesATentar(base, [&base](VariantesDoCaso& r) {
        const QMap<QString, QSet<long>> papeis = papeisNasLeituras(r.caso.leituras);
        QSet<long> empresas;
        for (const QSet<long>& ids : papeis)
            empresas.unite(ids);
        for (const logins::PapelEmpresa& p : logins::PapeisDeEmpresa())
            if (papeis.contains(p.coluna))
                sondaVariante(base.variante(logins::TiposDeLogin().first(), soNoPapel(p.coluna, empresas), QStringLiteral("papel ") + p.nome), {},
                              r.aTentar);
    });
}

TEST_P(RegraMudancaNaJanelaPorPapel, WithTheCompanyInEachRoleItsReadsNameAlone)
{
    const BaseDaRegra& base = GetParam();
    if (casosForaDaJanela().contains(base.nome))
        GTEST_SKIP() << casosForaDaJanela().value(base.nome).toStdString();
    VariantesDoCaso v = variantesPorPapelATentar(base);
    regraNasVariantes(v.aTentar, base.nome);
}

TEST_P(RegraMudancaNoMeioDaAcao, ARefusalToldOrTheSameEndAsAWindowOpenedAfterTheChange)
{
    const BaseDaRegra& base = GetParam();
    if (casosForaDaJanela().contains(base.nome))
        GTEST_SKIP() << casosForaDaJanela().value(base.nome).toStdString();
    regra::CasoDaRegra caso = base.com(logins::TiposDeLogin().first(), {});
    const regra::Referencia ref = regra::RodaReferencia(caso);
    ASSERT_TRUE(ref.valida);
    caso.nome += QStringLiteral(" [no meio da ação]");
    QMap<QString, QString> deixadas = mudancasDeixadas().value(base.nome);
    deixadas.insert(mudancasDeixadas().value(caso.nome));
    confere(caso.nome, [&] { return regra::MudancaNoMeioDaAcao(caso, ref, deixadas); }, kJanelaAbertas);
}

// The id columns some action of the program stores as 0 or NULL, drawn from the statements of every
// case's undisturbed run (the check below fails on one not here, and on one no run stores any more),
// with the value stored: each is a variant of the cases whose reads read it, the seeded rows holding
// it there.
const QMap<QString, QString>& idsGuardados()
{
    static const QMap<QString, QString> r = {
        {QStringLiteral("CONTROLLERS.ID_CONTRATO"), QStringLiteral("0")},
        {QStringLiteral("CONTROLLERS.ID_SAT"), QStringLiteral("0")},
        {QStringLiteral("OCORRENCIAS.DEVICEID"), QStringLiteral("0")},
        {QStringLiteral("QVR_CONTRATOS.CONTROLLERID"), QStringLiteral("0")},
        {QStringLiteral("QVR_CONTRATOS.GERENTEID"), QStringLiteral("0")},
        {QStringLiteral("QVR_CONTRATOS.IDEMPRESA_COMISSAO1"), QStringLiteral("0")},
        {QStringLiteral("QVR_CONTRATOS.IDEMPRESA_COMISSAO2"), QStringLiteral("0")},
        {QStringLiteral("QVR_CONTRATOS.IDEMPRESA_SUPORTE"), QStringLiteral("0")},
        {QStringLiteral("QVR_CONTRATOS.ID_PESSOA_CONTATO"), QStringLiteral("0")},
        {QStringLiteral("QVR_FATCONTRATOS.CONDPGTOID"), QStringLiteral("0")},
        {QStringLiteral("QVR_OFERTAS.IDCLIENTEFINAL"), QStringLiteral("0")},
        {QStringLiteral("QVR_SERVICOS.IDCONTRATO"), QStringLiteral("0")},
        {QStringLiteral("QVR_SERVICOS.ID_AUTOR"), QStringLiteral("0")},
        {QStringLiteral("QVR_SERVICOS.ID_PRODUTO"), QStringLiteral("0")},
        {QStringLiteral("QVR_SERVICOS.CONDPGTOID"), QStringLiteral("0")},
        {QStringLiteral("SUBSTATIONS.GERENTEID"), QStringLiteral("0")},
    };
    return r;
}

// The ids of idsGuardados() stored as 0 or NULL on a road no case of the table takes yet, each with it.
const QMap<QString, QString>& idsGuardadosPorLeitura()
{
    static const QMap<QString, QString> r = {};
    return r;
}

// The ids a window reads 0 of as "every row" (the mass-memory dialog takes point number 0 for every
// point of the gateway): whatever no action stores, a stored 0 or NULL there must never widen what an
// action touches, so each is a variant of the cases that read it, with both values.
const QList<std::pair<QString, QString>>& idsDeSentidoAmplo()
{
    static const QList<std::pair<QString, QString>> r = {
        {QStringLiteral("SUBSTATIONS.SUBDEVICEID"), QStringLiteral("0")},
        {QStringLiteral("SUBSTATIONS.SUBDEVICEID"), QStringLiteral("NULL")},
    };
    return r;
}

class RegraMudancaNaJanelaComIdGuardado : public testing::TestWithParam<BaseDaRegra> {};

// The program's connections to the databases that have `tabela`.
QList<db::Connection*> conexoesCom(Mundo& m, const QString& tabela)
{
    QList<db::Connection*> r;
    for (db::Connection* c : {&m.dbs.business(), &m.dbs.portal()})
        if (!c->openRecordsetWhole(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND UPPER(name)=") + SqlQuote(tabela.toUpper()))->eof())
            r << c;
    return r;
}

// Stores `valor` in `coluna` of every row of `tabela` (in the database that has it) holding another.
DepoisDeSemear comIdGuardado(const QString& tabela, const QString& coluna, const QString& valor)
{
    return [=](Mundo& m) {
        for (db::Connection* c : conexoesCom(m, tabela)) {
            c->clearErrors();
            EXPECT_TRUE(c->execute(QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") + coluna + u'=' + valor + QStringLiteral(" WHERE ")
                                   + coluna + QStringLiteral(" IS NOT NULL AND ") + coluna + QStringLiteral("<>0")))
                << c->errors().join(u' ').toStdString();
        }
    };
}

// The case with each id some action stores as 0 or NULL, and each a window reads 0 of as "every row",
// stored in the rows of its table, where one of the case's reads (`leituras`) names its table and column.
// Those ids, "TABLE.COLUMN" with the value stored.
QList<std::pair<QString, QString>> idsDaDimensao()
{
    QList<std::pair<QString, QString>> r = idsDeSentidoAmplo();
    for (auto it = idsGuardados().cbegin(); it != idsGuardados().cend(); ++it)
        r.append({it.key(), it.value()});
    return r;
}
QList<regra::CasoDaRegra> variantesComIdGuardado(const BaseDaRegra& base, const QStringList& leituras)
{
    QList<regra::CasoDaRegra> r;
    for (const auto& [chave, valor] : idsDaDimensao()) {
        const QString tabela = chave.section(u'.', 0, 0), coluna = chave.section(u'.', 1);
        const QRegularExpression nomeia(QStringLiteral("\\b") + tabela + QStringLiteral("\\b[\\s\\S]*\\b") + coluna + QStringLiteral("\\b|\\b")
                                            + coluna + QStringLiteral("\\b[\\s\\S]*\\b") + tabela + QStringLiteral("\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
        if (std::any_of(leituras.cbegin(), leituras.cend(), [&](const QString& l) { return nomeia.match(l).hasMatch(); }))
            r << base.variante(logins::TiposDeLogin().first(), comIdGuardado(tabela, coluna, valor), chave + u' ' + valor);
    }
    return r;
}

VariantesDoCaso variantesComIdGuardadoATentar(const BaseDaRegra& base)
{
    return variantesATentar(base, [&base](VariantesDoCaso& r) {
        for (const regra::CasoDaRegra& v : variantesComIdGuardado(base, r.caso.leituras))
            sondaVariante(v, {}, r.aTentar, nullptr, nullptr, r.caso.semente.get());
    });
}

TEST_P(RegraMudancaNaJanelaComIdGuardado, WithEachIdAnActionStoresAs0OrNullStoredInTheRowsItReads)
{
    const BaseDaRegra& base = GetParam();
    if (casosForaDaJanela().contains(base.nome))
        GTEST_SKIP() << casosForaDaJanela().value(base.nome).toStdString();
    VariantesDoCaso v = variantesComIdGuardadoATentar(base);
    regraNasVariantes(v.aTentar, base.nome);
}

// Each of these dimensions tries, of a case, only the variants worth its rule, and most cases have
// none: a filter that let no case of the table through would leave the whole dimension green having
// checked nothing. Some case of the table must give it a variant worth its rule (the cases are walked
// in the table's order and the walk stops at the first).
void algumCasoDaATentar(const char* dimensao, VariantesDoCaso (*variantes)(const BaseDaRegra&))
{
    for (const BaseDaRegra& base : basesDasRegras()) {
        if (casosForaDaJanela().contains(base.nome))
            continue;
        if (!variantes(base).aTentar.empty()) {
            testing::Test::RecordProperty("caso", base.nome.toStdString());
            return;
        }
    }
    ADD_FAILURE() << "no case of the table gives the " << dimensao << " dimension a variant worth its rule: it checks nothing";
}

TEST(DimensoesDasRegras, SomeCaseGivesTheLoginDimensionAVariantWorthItsRule) { algumCasoDaATentar("login", variantesPorLoginATentar); }
TEST(DimensoesDasRegras, SomeCaseGivesTheRoleDimensionAVariantWorthItsRule) { algumCasoDaATentar("role", variantesPorPapelATentar); }
TEST(DimensoesDasRegras, SomeCaseGivesTheStoredIdDimensionAVariantWorthItsRule)
{
    algumCasoDaATentar("stored id", variantesComIdGuardadoATentar);
}

// Drawn from the statements of every case's undisturbed run.
TEST(RegrasDosDados, EveryIdAnActionStoresAs0OrNullIsAVariantOfTheCasesThatReadIt)
{
    QMap<QString, QString> guardados;
    for (const BaseDaRegra& base : basesDasRegras()) {
        const regra::Sonda s = regra::Sondar(base.com(logins::TiposDeLogin().first(), {}));
        for (auto [coluna, valor] : regra::IdsGuardadosZeroOuNulo(s.rodada.comandos).asKeyValueRange())
            if (!guardados.contains(coluna) || valor == QLatin1String("0"))
                guardados.insert(coluna, valor);
    }
    for (auto it = guardados.cbegin(); it != guardados.cend(); ++it)
        EXPECT_TRUE(idsGuardados().contains(it.key()))
            << it.key().toStdString() << " is stored as " << it.value().toStdString() << " by some action: add it to idsGuardados():\n        {QStringLiteral(\""
            << it.key().toStdString() << "\"), QStringLiteral(\"" << it.value().toStdString() << "\")},";
    for (auto it = idsGuardados().cbegin(); it != idsGuardados().cend(); ++it)
        EXPECT_TRUE(guardados.contains(it.key()) != idsGuardadosPorLeitura().contains(it.key()))
            << it.key().toStdString()
            << (guardados.contains(it.key()) ? " is stored by a case now: take it off idsGuardadosPorLeitura()"
                                             : " is stored as 0 or NULL by no action any more: take it off");
}

INSTANTIATE_TEST_SUITE_P(Casos, RegraMudancaNaJanelaComIdGuardado, testing::ValuesIn(basesDasRegras()), nomeDaBase);
INSTANTIATE_TEST_SUITE_P(Casos, RegraMudancaNaJanelaPorLogin, testing::ValuesIn(basesDasRegras()), nomeDaBase);
INSTANTIATE_TEST_SUITE_P(Casos, RegraMudancaNaJanelaPorPapel, testing::ValuesIn(basesDasRegras()), nomeDaBase);
INSTANTIATE_TEST_SUITE_P(Casos, RegraMudancaNoMeioDaAcao, testing::ValuesIn(basesDasRegras()), nomeDaBase);

// ---- The dimensions' own machinery ----
//
// Each dimension of the stale-window rule over a case of its own, a few rows on the real schema: a
// dimension turned off or narrowed (a kind of login skipped, a stored id left unseeded, the changes
// made at one moment of the run only) fails here, where the rule over the table's cases would stay
// green having tried less. None runs the table's cases.

// A case of the dimensions' own: `semeia` its rows, `age` its action (by default it only reaches its
// moment).
CasoAcao casoDaDimensao(const QString& acao, const std::function<void(Mundo&)>& semeia,
                        const std::function<void(Mundo&, const std::function<void()>&)>& age =
                            [](Mundo&, const std::function<void()>& outra) { outra(); })
{
    CasoAcao k;
    k.arquivo = QStringLiteral("Dimensoes");
    k.acao = acao;
    k.semeia = semeia;
    k.age = age;
    return k;
}

TEST(RegrasDosDados, TheLoginDimensionSeedsTheCaseUnderEveryOtherKindInThatKindsSession)
{
    // The case's user passes the management test, as the cases' seedings make it pass.
    const BaseDaRegra base = baseDaAcao(casoDaDimensao(QStringLiteral("sessao"), [](Mundo&) { strEmailGerencia = strEmailUsuario; }));
    QStringList esperados, vistos;
    for (const logins::TipoLogin& tipo : logins::TiposDeLogin().mid(1))
        esperados << tipo.nome;
    for (const VarianteDaRegra& v : variantesPorLogin(base, nullptr)) {
        const GuardaEstado estado;
        Mundo m;
        strArquivoINI.clear();
        v.caso.semeia(m);
        // The kinds whose session the variant's seeding left.
        QStringList em;
        for (const logins::TipoLogin& tipo : logins::TiposDeLogin())
            if (lngCodigoDonoSessao == tipo.dono && lngDireitosUsuario == tipo.direitos && lngConfiguracao == tipo.configuracao
                && VerificaUsuarioGerente() == tipo.gerencia && strArquivoINI.isEmpty() != tipo.nomeadoNoIni)
                em << tipo.nome;
        EXPECT_EQ(em.size(), 1) << v.caso.nome.toStdString() << " leaves the session of the kinds {" << em.join(QStringLiteral(", ")).toStdString() << "}";
        vistos << em;
    }
    EXPECT_EQ(vistos, esperados) << "the kinds of login the dimension runs a case under";
}

TEST(RegrasDosDados, TheStoredIdDimensionStoresEachIdInEveryRowOfItsTable)
{
    // Each id held as 7 by a row of its table, and named by a read of the case.
    QMap<QString, QStringList> colunas; // by table
    QStringList leituras;
    for (const auto& [chave, valor] : idsDaDimensao()) {
        const QString tabela = chave.section(u'.', 0, 0), coluna = chave.section(u'.', 1);
        if (!colunas.value(tabela).contains(coluna))
            colunas[tabela] << coluna;
        leituras << QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM ") + tabela;
    }
    const auto semeia = [colunas](Mundo& m) {
        for (auto it = colunas.cbegin(); it != colunas.cend(); ++it) {
            const QList<db::Connection*> conexoes = conexoesCom(m, it.key());
            EXPECT_FALSE(conexoes.isEmpty()) << it.key().toStdString() << " is in neither database";
            for (db::Connection* c : conexoes) {
                c->clearErrors();
                EXPECT_TRUE(c->execute(QStringLiteral("INSERT INTO ") + it.key() + QStringLiteral(" (") + it->join(QStringLiteral(", "))
                                       + QStringLiteral(") VALUES (") + QStringList(it->size(), QStringLiteral("7")).join(QStringLiteral(", ")) + u')'))
                    << c->errors().join(u' ').toStdString();
            }
        }
    };
    const QList<regra::CasoDaRegra> variantes = variantesComIdGuardado(baseDaAcao(casoDaDimensao(QStringLiteral("ids"), semeia)), leituras);
    const QList<std::pair<QString, QString>> ids = idsDaDimensao();
    ASSERT_EQ(variantes.size(), ids.size()) << "every id the case reads is a variant of it";
    for (qsizetype i = 0; i < variantes.size(); ++i) {
        const auto& [chave, valor] = ids.at(i);
        const QString tabela = chave.section(u'.', 0, 0), coluna = chave.section(u'.', 1);
        SCOPED_TRACE(variantes[i].nome.toStdString());
        const GuardaEstado estado;
        Mundo m;
        variantes[i].semeia(m);
        const QString outro = valor == QLatin1String("NULL") ? coluna + QStringLiteral(" IS NOT NULL")
                                                             : coluna + QStringLiteral(" IS NULL OR ") + coluna + QStringLiteral("<>") + valor;
        for (db::Connection* c : conexoesCom(m, tabela)) {
            const auto linhas = c->openRecordsetWhole(QStringLiteral("SELECT COUNT(*) FROM ") + tabela)->value(0).toLongLong();
            const auto outros = c->openRecordsetWhole(QStringLiteral("SELECT COUNT(*) FROM ") + tabela + QStringLiteral(" WHERE ") + outro)->value(0).toLongLong();
            EXPECT_GT(linhas, 0);
            EXPECT_EQ(outros, 0) << "rows of " << tabela.toStdString() << " still hold another " << coluna.toStdString();
        }
    }
}

TEST(RegrasDosDados, TheMomentsDimensionChangesWhatTheRunReadAtEveryMomentOfIt)
{
    // An action that reads a name and copies it to another row, once per block: no block reads again
    // what it copies, so a change at any moment after a block's read is written stale there.
    const QList<std::pair<int, int>> blocos = {{1, 3}, {2, 4}}; // the row read, the row written
    regra::CasoDaRegra caso;
    caso.nome = QStringLiteral("Dimensoes: momentos");
    caso.semeia = [](Mundo& m) {
        sessaoDosCasos();
        for (const char* nome : {"Preço", "Prazo", "Multa", "Reajuste"})
            m.negocio(QStringLiteral("INSERT INTO CCEE_LISTA_PAR_CONTRATUAIS (NomeParametro) VALUES (") + SqlQuote(QString::fromUtf8(nome)) + u')');
    };
    caso.age = [blocos](Mundo& m, const std::function<void()>& outra) {
        outra();
        db::Connection& c = m.dbs.business();
        for (const auto& [lida, escrita] : blocos) {
            const auto rs = c.openRecordsetWhole(QStringLiteral("SELECT NomeParametro FROM CCEE_LISTA_PAR_CONTRATUAIS WHERE IDParContrato=")
                                                 + QString::number(lida));
            const QString nome = rs->eof() ? QString() : rs->value(0).toString();
            EXPECT_TRUE(c.execute(QStringLiteral("UPDATE CCEE_LISTA_PAR_CONTRATUAIS SET NomeParametro=") + SqlQuote(nome)
                                  + QStringLiteral(" WHERE IDParContrato=") + QString::number(escrita)));
        }
    };
    const regra::Referencia ref = regra::RodaReferencia(caso);
    ASSERT_TRUE(ref.valida);
    const QList<regra::Momento> momentos = regra::MomentosDaAcao(ref.rodada);
    EXPECT_EQ(momentos.size(), blocos.size()) << "a moment after each block's read";
    const QList<regra::Falha> falhas = regra::MudancaNoMeioDaAcao(caso, ref);
    for (const regra::Momento& momento : momentos)
        EXPECT_TRUE(std::any_of(falhas.cbegin(), falhas.cend(),
                                [&](const regra::Falha& f) { return f.texto.contains(QStringLiteral("after its statement ") + momento.depoisDe + u':'); }))
            << "no change was made after " << momento.depoisDe.toStdString();
}

// ---- Every branch of an action's input ----
//
// The choices a window reads are the values its opener hands it back or its mode, which the window
// keeps in the properties its class declares (Q_PROPERTY ... MEMBER ...). An action's choices are
// drawn from the source: the conditions its places, and the functions of their files that run them,
// compare those properties in. A condition is one choice whatever the number of properties it
// compares: its comparisons are taken in the order the code evaluates them, each only where the code
// reaches it (the one after a false one of a chain of && is never evaluated), and each is taken both
// ways by the action's cases (tests/acoes/Casos*.cpp, one per branch of its input, and the editors'
// table): across their undisturbed runs, with what the windows held at the action's first write, it
// is true in one case and false in another; a comparison with something other than a number is taken
// both ways when the property it reads holds two values there.

// The properties of the program's windows: name -> the "<class>::<member>" that hold it, drawn from the
// headers (the class is the one declared last above the property).
QMap<QString, QSet<QString>> propriedadesDasJanelas()
{
    static const QRegularExpression propriedade(QStringLiteral(R"(Q_PROPERTY\(\s*[\w:<> ]+?\s+(\w+)\s+MEMBER\s+(\w+))"));
    static const QRegularExpression classe(QStringLiteral(R"(\bclass\s+(\w+)\s*:\s*public)"));
    QMap<QString, QSet<QString>> r;
    QDirIterator it(RaizFontes(), {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString texto = QString::fromUtf8(f.readAll());
        for (auto m = propriedade.globalMatch(texto); m.hasNext();) {
            const auto p = m.next();
            QString dona;
            for (auto c = classe.globalMatch(texto.left(p.capturedStart())); c.hasNext();)
                dona = c.next().captured(1);
            r[p.captured(1)].insert(dona + QStringLiteral("::") + p.captured(2));
        }
    }
    return r;
}

// One comparison of a window's property in a condition: the property, the windows that may hold it
// (the class whose own function compares its member, or every class that declares it), the operator,
// and the number it is compared with (none: another value).
struct Comparacao {
    QString propriedade;
    QStringList janelas;
    QString operador;
    std::optional<qlonglong> numero;
};

// A condition an action's code compares: the comparisons of window properties of one chain of && (or
// of ||), in the order the code evaluates them.
struct Escolha {
    QString texto;
    bool ou = false;
    QList<Comparacao> comparacoes;
};

// The bounds [de, ate) of the expression the comparison at `pos` stands in: up to the parenthesis,
// statement, argument, initializer or branch of ?: that holds it.
std::pair<qsizetype, qsizetype> expressaoEm(const QString& codigo, qsizetype pos)
{
    const auto em = [&](qsizetype i) { return i >= 0 && i < codigo.size() ? codigo[i] : QChar(); };
    const auto fronteira = [&](qsizetype i) {
        const QChar c = codigo[i];
        if (c == u';' || c == u'{' || c == u'}' || c == u',' || c == u'?')
            return true;
        if (c == u':')
            return em(i - 1) != u':' && em(i + 1) != u':';
        // An assignment, not a part of ==, !=, <= or >=.
        return c == u'=' && !QStringLiteral("=!<>").contains(em(i - 1)) && em(i + 1) != u'=';
    };
    qsizetype de = pos, ate = pos;
    for (qsizetype i = pos - 1, nivel = 0; i >= 0; --i) {
        const QChar c = codigo[i];
        if (c == u')' || c == u']')
            ++nivel;
        else if ((c == u'(' || c == u'[') && nivel-- == 0)
            break;
        else if (nivel == 0 && fronteira(i))
            break;
        de = i;
    }
    for (qsizetype i = pos, nivel = 0; i < codigo.size(); ++i) {
        const QChar c = codigo[i];
        if (c == u'(' || c == u'[')
            ++nivel;
        else if ((c == u')' || c == u']') && nivel-- == 0)
            break;
        else if (nivel == 0 && fronteira(i))
            break;
        ate = i + 1;
    }
    return {de, ate};
}

// The operands of `texto` joined by `op` ("&&" or "||") outside parentheses, with their offsets.
QList<std::pair<qsizetype, QString>> operandos(const QString& texto, const QString& op)
{
    QList<std::pair<qsizetype, QString>> r;
    qsizetype inicio = 0;
    int nivel = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i] == u'(' || texto[i] == u'[')
            ++nivel;
        else if (texto[i] == u')' || texto[i] == u']')
            --nivel;
        else if (nivel == 0 && texto.mid(i, 2) == op) {
            r.append({inicio, texto.mid(inicio, i - inicio)});
            inicio = i + 2;
            ++i;
        }
    }
    r.append({inicio, texto.mid(inicio)});
    return r;
}

// The choices the code of one function (`corpo`, as fonte::codigoDe gives it) compares, by its class
// and the condition's text.
QMap<QString, Escolha> escolhasDaFuncao(const QString& corpo, const QMap<QString, QSet<QString>>& propriedades)
{
    static const QString operador = QStringLiteral(R"(\s*(==|!=|<=|>=|<(?!<)|>(?!>))\s*)");
    static const QRegularExpression comparacao(QStringLiteral(R"(^\s*(?:([\w\]\)]+)\s*(?:->|\.)\s*)?(\w+))") + operador
                                                   + QStringLiteral(R"((.+?)\s*$)"),
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression inteiro(QStringLiteral(R"(^-?\d+$)"));
    static const QRegularExpression retorno(QStringLiteral(R"(^\s*return\b)"));
    QMap<QString, Escolha> escolhas;
    // The class a member function belongs to, from its signature; its members by name, each with the
    // property that exposes it.
    const QString assinatura = corpo.left(corpo.indexOf(u'{'));
    QString dona;
    QMap<QString, QString> membros;
    for (auto p = propriedades.cbegin(); p != propriedades.cend(); ++p)
        for (const QString& membro : p.value())
            if (assinatura.contains(membro.section(QStringLiteral("::"), 0, 0) + QStringLiteral("::"))) {
                dona = membro.section(QStringLiteral("::"), 0, 0);
                membros.insert(membro.section(QStringLiteral("::"), 1), p.key());
            }
    QStringList formas = {QStringLiteral(R"((?:->|\.)\s*(?:)") + QStringList(propriedades.keys()).join(u'|') + QStringLiteral(R"()\b)")
                          + operador};
    if (!membros.isEmpty())
        formas << QStringLiteral(R"((?<![\w.>])\b(?:)") + QStringList(membros.keys()).join(u'|') + QStringLiteral(R"()\b)") + operador;
    for (auto m = QRegularExpression(formas.join(u'|')).globalMatch(corpo); m.hasNext();) {
        const qsizetype pos = m.next().capturedStart();
        const auto [de, ate] = expressaoEm(corpo, pos);
        QString texto = corpo.mid(de, ate - de);
        qsizetype base = de;
        if (const auto r = retorno.match(texto); r.hasMatch()) {
            texto = texto.mid(r.capturedEnd());
            base += r.capturedEnd();
        }
        // The chain that holds the comparison: a chain of && binds inside one of ||.
        Escolha e;
        auto partes = operandos(texto, QStringLiteral("||"));
        e.ou = partes.size() > 1;
        if (e.ou)
            for (const auto& [inicio, parte] : partes)
                if (operandos(parte, QStringLiteral("&&")).size() > 1 && base + inicio <= pos && pos < base + inicio + parte.size()) {
                    texto = parte;
                    base += inicio;
                    e.ou = false;
                    break;
                }
        if (!e.ou)
            partes = operandos(texto, QStringLiteral("&&"));
        for (const auto& [inicio, parte] : partes) {
            const auto c = comparacao.match(parte);
            if (!c.hasMatch())
                continue;
            Comparacao k;
            if (c.captured(1).isEmpty() && membros.contains(c.captured(2))) {
                k.propriedade = membros.value(c.captured(2));
                k.janelas = {dona};
            } else if (!c.captured(1).isEmpty() && propriedades.contains(c.captured(2))) {
                k.propriedade = c.captured(2);
                for (const QString& membro : propriedades.value(k.propriedade))
                    k.janelas << membro.section(QStringLiteral("::"), 0, 0);
                k.janelas.sort();
            } else {
                continue;
            }
            k.operador = c.captured(3);
            if (inteiro.match(c.captured(4)).hasMatch())
                k.numero = c.captured(4).toLongLong();
            e.comparacoes << k;
        }
        e.texto = texto.simplified();
        if (!e.comparacoes.isEmpty())
            escolhas.insert(dona + u' ' + e.texto, e);
    }
    return escolhas;
}

// The choices each action of the table compares, by action id.
QMap<QString, QList<Escolha>> escolhasDasAcoes()
{
    const QMap<QString, QSet<QString>> propriedades = propriedadesDasJanelas();
    const QString raiz = RaizFontes();
    QMap<QString, QList<Escolha>> r;
    QMap<QString, QList<fonte::Funcao>> funcoes; // by file under src/
    for (const AcaoEscrita& a : AcoesDeEscrita()) {
        QMap<QString, Escolha> escolhas; // by the owner class and the condition's text
        for (const QString& lugar : a.lugares) {
            const QString arquivo = lugar.section(u':', 0, 0);
            const QString nome = lugar.section(u':', 1).section(QStringLiteral("::"), -1);
            if (!funcoes.contains(arquivo)) {
                QFile f(raiz + u'/' + arquivo);
                if (f.open(QIODevice::ReadOnly))
                    funcoes.insert(arquivo, fonte::funcoesDe(arquivo, fonte::codigoDe(QString::fromUtf8(f.readAll()))));
            }
            // The place, and the functions of its file that run it (the handler that chooses the branch).
            const QRegularExpression chama(QStringLiteral("\\b") + nome + QStringLiteral("\\s*\\("));
            for (const fonte::Funcao& f : funcoes.value(arquivo))
                if (f.nome == nome || chama.match(f.corpo.mid(f.corpo.indexOf(u'{'))).hasMatch())
                    escolhas.insert(escolhasDaFuncao(f.corpo, propriedades));
        }
        if (!escolhas.isEmpty())
            r.insert(a.id, escolhas.values());
    }
    return r;
}

// A number as a window's property holds it ("true" and "false" for a flag), compared as the code does.
std::optional<bool> comparado(const QString& valor, const QString& op, qlonglong numero)
{
    bool ok = false;
    qlonglong v = valor.toLongLong(&ok);
    if (!ok && (valor == QLatin1String("true") || valor == QLatin1String("false"))) {
        v = valor == QLatin1String("true");
        ok = true;
    }
    if (!ok)
        return std::nullopt;
    return op == QLatin1String("==") ? v == numero
           : op == QLatin1String("!=") ? v != numero
           : op == QLatin1String("<=") ? v <= numero
           : op == QLatin1String(">=") ? v >= numero
           : op == QLatin1String("<")  ? v < numero
                                       : v > numero;
}

// How the cases take one choice: for each of its comparisons, the outcomes where the code reaches it
// (a comparison with a number) or the values the property held there (with another value).
struct Tomada {
    QList<QSet<bool>> resultados;
    QList<QSet<QString>> valores;
    explicit Tomada(const Escolha& e) : resultados(e.comparacoes.size()), valores(e.comparacoes.size()) {}
    // One case, by what its windows held at the action's first write ("<form>.<property>").
    void caso(const Escolha& e, const QMap<QString, QString>& escolhas)
    {
        for (qsizetype i = 0; i < e.comparacoes.size(); ++i) {
            const Comparacao& k = e.comparacoes[i];
            QSet<bool> deste;
            bool numerico = bool(k.numero);
            for (const QString& janela : k.janelas) {
                const auto v = escolhas.constFind(janela + u'.' + k.propriedade);
                if (v == escolhas.cend())
                    continue;
                valores[i].insert(*v);
                const std::optional<bool> c = k.numero ? comparado(*v, k.operador, *k.numero) : std::nullopt;
                if (c)
                    deste.insert(*c);
                else
                    numerico = false;
            }
            resultados[i].unite(deste);
            // The next comparison is reached only past this one's outcome: true in a chain of &&,
            // false in a chain of ||; not known (not held, or no number), nothing after it is known
            // to be reached.
            if (!numerico || deste != QSet<bool>{!e.ou})
                return;
        }
    }
    bool ambos(const Escolha& e, qsizetype i) const
    {
        return e.comparacoes[i].numero ? resultados[i].size() == 2 : valores[i].size() >= 2;
    }
};

// The run's clock takes a stamp of 00:00 for its own only on the day the run began or the next: at
// midnight a date stored without its time (a seeded date, 01/01/1900) is no stamp of the run.
TEST(RegrasDosDados, TheClockTakesMidnightForItsOwnOnlyOnTheDaysTheRunRanOn)
{
    const regra::Relogio meiaNoite{QTime(0, 0, 0, 300), QTime(0, 0, 4), QDate(2026, 12, 18)};
    const regra::Relogio virada{QTime(23, 59, 58), QTime(0, 0, 3), QDate(2026, 12, 17)};
    const regra::Relogio tarde{QTime(14, 33, 20), QTime(14, 33, 25), QDate(2026, 12, 17)};
    const struct {
        const regra::Relogio& relogio;
        const char* valor;
        bool doRelogio;
    } casos[] = {
        {meiaNoite, "2026-12-18 00:00:00", true},   {meiaNoite, "18/12/2026 00:00", true},     {meiaNoite, "12/18/2026 00:00:00", true},
        {meiaNoite, "20261218000000", true},        {meiaNoite, "2026-12-17 00:00:00", false}, {meiaNoite, "1900-01-01 00:00:00", false},
        {meiaNoite, "02/01/2024 00:00", false},     {meiaNoite, "20240102000000", false},      {meiaNoite, "2026-12-18 00:00:03", true},
        {virada, "2026-12-18 00:00:00", true},      {virada, "2026-12-17 23:59:59", true},     {virada, "2026-12-16 00:00:00", false},
        {tarde, "2026-12-17 14:33:21", true},       {tarde, "10/06/2025 14:33", true},         {tarde, "2026-12-17 14:34:00", false},
        {tarde, "2026-12-17 00:00:00", false},
        // To the second when written with its seconds, to the minute when they are 00; the time of day
        // decides, on whatever day.
        {tarde, "2026-12-17 14:33:50", false},      {tarde, "2026-12-17 14:33:00", true},      {tarde, "2020-03-01 14:33:22", true},
    };
    for (const auto& c : casos) {
        const QString valor = QString::fromLatin1(c.valor);
        EXPECT_EQ(c.relogio.mascara(QStringLiteral("x ") + valor + QStringLiteral(" y")),
                  c.doRelogio ? QStringLiteral("x <relógio> y") : QStringLiteral("x ") + valor + QStringLiteral(" y"))
            << c.valor << " in a run from " << c.relogio.de.toString().toStdString() << " on " << c.relogio.dia.toString(Qt::ISODate).toStdString();
    }
}

// The drawing and the taking of choices over a function and runs of their own: a condition over two
// properties is one choice whose second comparison is reached only past the first.
TEST(RegrasDosDados, AChoiceIsAConditionAsTheCodeComparesItTakenBothWaysWhereReached)
{
    const QMap<QString, QSet<QString>> propriedades = {{QStringLiteral("lngA"), {QStringLiteral("frmX::lngA")}},
                                                       {QStringLiteral("lngB"), {QStringLiteral("frmX::lngB"), QStringLiteral("frmY::lngB")}},
                                                       {QStringLiteral("modo"), {QStringLiteral("frmX::m_modo")}},
                                                       {QStringLiteral("flag"), {QStringLiteral("frmY::flag")}}};
    const QString corpo = fonte::codigoDe(QStringLiteral("void frmX::salva()\n{\n"
                                                         "    const bool ambos = d->lngA != 0 && d->lngB != 0;\n"
                                                         "    if (d->lngA == 1 && flag > 0 && lista->total > 0) x();\n"
                                                         "    if (outro == 1 || m_modo == aeNovo) y();\n"
                                                         "    if (d->lngB == 1 && d->lngA == 2) z();\n"
                                                         "    return lngB <= -2;\n"
                                                         "}\n"));
    const QMap<QString, Escolha> escolhas = escolhasDaFuncao(corpo, propriedades);
    QStringList lidas;
    for (const Escolha& e : escolhas) {
        QStringList partes;
        for (const Comparacao& k : e.comparacoes)
            partes << k.propriedade + u'@' + k.janelas.join(u'/') + u' ' + k.operador + u' '
                          + (k.numero ? QString::number(*k.numero) : QStringLiteral("..."));
        lidas << e.texto + QStringLiteral(" -> ") + (e.ou ? QStringLiteral("ou: ") : QStringLiteral("e: ")) + partes.join(QStringLiteral("; "));
    }
    // A name of another window's property, bare, and a member that is no property, are no choice; the
    // window's own member, bare, is its property.
    EXPECT_EQ(lidas, (QStringList{QStringLiteral("d->lngA != 0 && d->lngB != 0 -> e: lngA@frmX != 0; lngB@frmX/frmY != 0"),
                                  QStringLiteral("d->lngA == 1 && flag > 0 && lista->total > 0 -> e: lngA@frmX == 1"),
                                  QStringLiteral("d->lngB == 1 && d->lngA == 2 -> e: lngB@frmX/frmY == 1; lngA@frmX == 2"),
                                  QStringLiteral("lngB <= -2 -> e: lngB@frmX <= -2"),
                                  QStringLiteral("outro == 1 || m_modo == aeNovo -> ou: modo@frmX == ...")}));

    // A property compared with a number, as compared; a flag as 1 and 0.
    const struct {
        const char* valor;
        const char* op;
        qlonglong numero;
        std::optional<bool> resultado;
    } comparacoes[] = {{"2", "<=", 2, true}, {"3", "<=", 2, false}, {"5", ">=", 5, true}, {"4", ">=", 5, false}, {"4", "<", 5, true},
                       {"5", "<", 5, false}, {"-1", ">", -2, true}, {"5", ">", 5, false}, {"5", "!=", 5, false}, {"7", "==", 7, true},
                       {"true", "==", 1, true}, {"false", "!=", 0, false}, {"x", "==", 0, std::nullopt}};
    for (const auto& c : comparacoes)
        EXPECT_EQ(comparado(QString::fromLatin1(c.valor), QString::fromLatin1(c.op), c.numero), c.resultado) << c.valor << ' ' << c.op << ' ' << c.numero;

    // The cases of the condition over two properties: the second is taken both ways only by a case
    // that passes the first.
    const Escolha& ambos = escolhas.value(QStringLiteral("frmX d->lngA != 0 && d->lngB != 0"));
    const auto janelas = [](const QString& a, const QString& b) {
        return QMap<QString, QString>{{QStringLiteral("frmX.lngA"), a}, {QStringLiteral("frmX.lngB"), b}};
    };
    Tomada t(ambos);
    t.caso(ambos, janelas(QStringLiteral("5"), QStringLiteral("7")));
    t.caso(ambos, janelas(QStringLiteral("0"), QStringLiteral("0")));
    t.caso(ambos, {}); // a case whose windows held neither
    EXPECT_TRUE(t.ambos(ambos, 0));
    EXPECT_FALSE(t.ambos(ambos, 1)) << "lngB was false only where lngA != 0 was false already";
    t.caso(ambos, janelas(QStringLiteral("5"), QStringLiteral("0")));
    EXPECT_TRUE(t.ambos(ambos, 1));
    // A value that reads as no number leaves unknown whether the code went past it.
    const Escolha& depois = escolhas.value(QStringLiteral("frmX d->lngB == 1 && d->lngA == 2"));
    Tomada v(depois);
    v.caso(depois, {{QStringLiteral("frmX.lngB"), QStringLiteral("1")}, {QStringLiteral("frmY.lngB"), QStringLiteral("x")},
                    {QStringLiteral("frmX.lngA"), QStringLiteral("2")}});
    v.caso(depois, {{QStringLiteral("frmX.lngB"), QStringLiteral("1")}, {QStringLiteral("frmX.lngA"), QStringLiteral("3")}});
    EXPECT_FALSE(v.ambos(depois, 1));
    // A comparison with no number: two values held where it is reached.
    const Escolha& modo = escolhas.value(QStringLiteral("frmX outro == 1 || m_modo == aeNovo"));
    Tomada u(modo);
    u.caso(modo, {{QStringLiteral("frmX.modo"), QStringLiteral("1")}, {QStringLiteral("frmY.modo"), QStringLiteral("2")}});
    EXPECT_FALSE(u.ambos(modo, 0)) << "another window's property of that name is not the member's";
    u.caso(modo, {{QStringLiteral("frmX.modo"), QStringLiteral("2")}});
    EXPECT_TRUE(u.ambos(modo, 0));
}

// A save that refuses writes nothing: its run holds what its windows held at the moment.
TEST(RegrasDosDados, ARunThatWritesNothingHoldsTheChoicesOfItsWindowsAtTheMoment)
{
    regra::CasoDaRegra caso;
    caso.nome = QStringLiteral("Dimensoes: negociação sem contrato");
    caso.semeia = [](Mundo&) { sessaoDosCasos(); };
    caso.age = [](Mundo&, const std::function<void()>& outra) {
        auto* f = Forms::get<frmNegociaContrato>(QStringLiteral("frmNegociaContrato"));
        ASSERT_NE(f, nullptr);
        f->DefineContrato(0);
        outra();
        f->cmdSalvar_Click();
    };
    const regra::Semente semente(caso);
    const regra::Rodada r = regra::Roda(caso, semente, {}, true);
    EXPECT_TRUE(r.agiu);
    EXPECT_TRUE(LinhasDiferentes(r.naHora, r.fim).isEmpty()) << "the save refused";
    EXPECT_EQ(r.escolhas.value(QStringLiteral("frmNegociaContrato.lngIDContrato")), QStringLiteral("0"));
}

TEST(RegrasDosDados, EveryChoiceAWindowReadsIsTakenBothWaysByTheCasesOfItsAction)
{
    const QMap<QString, QList<Escolha>> escolhas = escolhasDasAcoes();
    const auto compara = [&](const QString& acao, const QStringList& propriedades) {
        for (const Escolha& e : escolhas.value(acao)) {
            QStringList comparadas;
            for (const Comparacao& k : e.comparacoes)
                comparadas << k.propriedade;
            if (comparadas == propriedades)
                return true;
        }
        return false;
    };
    // The drawing finds the branches of the delivery dialog (a contract, and a gateway with it, in one
    // condition) and of the order editor's mode.
    EXPECT_TRUE(compara(QStringLiteral("producao.entregar"), {QStringLiteral("lngIDContrato"), QStringLiteral("lngIdController")}));
    EXPECT_TRUE(compara(QStringLiteral("producao.entregar"), {QStringLiteral("lngIDContrato")}));
    EXPECT_TRUE(compara(QStringLiteral("producao.salvar"), {QStringLiteral("lngAcaoOP")}));
    const QList<CasoAcao> todos = CasosDeAcoes();
    for (auto it = escolhas.cbegin(); it != escolhas.cend(); ++it) {
        QList<QMap<QString, QString>> rodadas;
        for (const BaseDaRegra& base : basesDasRegras()) {
            const bool daAcao = std::any_of(todos.cbegin(), todos.cend(),
                                            [&](const CasoAcao& k) { return k.acao == it.key() && NomeDoCaso(k) == base.nome; });
            bool doEditor = false;
            for (const QString& form : editores::EditoresDaTabela())
                doEditor = doEditor || (base.nome == QStringLiteral("Editores: ") + form && editores::AcaoDoEditor(form) == it.key());
            if (daAcao || doEditor)
                rodadas << regra::Sondar(base.com(logins::TiposDeLogin().first(), {})).rodada.escolhas;
        }
        for (const Escolha& e : it.value()) {
            Tomada t(e);
            for (const QMap<QString, QString>& r : rodadas)
                t.caso(e, r);
            QStringList faltam;
            for (qsizetype i = 0; i < e.comparacoes.size(); ++i)
                if (!t.ambos(e, i)) {
                    const Comparacao& k = e.comparacoes[i];
                    QStringList tomou;
                    for (const bool b : t.resultados[i])
                        tomou << (b ? QStringLiteral("true") : QStringLiteral("false"));
                    faltam << k.propriedade + u' ' + k.operador + u' ' + (k.numero ? QString::number(*k.numero) : QStringLiteral("..."))
                                  + QStringLiteral(" (held {") + QStringList(t.valores[i].cbegin(), t.valores[i].cend()).join(QStringLiteral(", "))
                                  + QStringLiteral("}, taken {") + tomou.join(QStringLiteral(", ")) + QStringLiteral("} where reached)");
                }
            EXPECT_TRUE(faltam.isEmpty()) << it.key().toStdString() << " (" << rodadas.size() << " cases) compares \"" << e.texto.toStdString()
                                          << "\", which its cases do not take both ways: " << faltam.join(QStringLiteral("; ")).toStdString()
                                          << ": give the action a case for each branch (CasoAcao::entrada)";
        }
    }
}

// ---- Every road that links a gateway asks the same ----
//
// The links the undisturbed run of each case makes, drawn from its end: a contract row that holds, at
// the end, a gateway it did not hold at the moment. Each is tried again with the gateway held by another
// company's contract (in both databases) before the window opens: the user who declines the question
// every road asks ("... está ligado ao contrato ... Deseja desligá-lo daquele contrato e ligá-lo a este
// ?") leaves it on that contract; one who agrees gets the link, as the undisturbed run made it, or,
// where the road does not offer it, nothing is taken and nothing asked. A road that takes it unasked,
// or asks and does not link, fails.
const QString kPerguntaVinculo = QString::fromUtf8("Deseja desligá-lo daquele contrato e ligá-lo a este ?");

struct VinculoFeito {
    long contrato = 0, gateway = 0;
};
QList<VinculoFeito> vinculosDe(const regra::Rodada& r)
{
    QList<VinculoFeito> l;
    const QString chave = QStringLiteral("business.db.QVR_CONTRATOS");
    const regra::Tabela antes = r.naHora.value(chave), depois = r.fim.value(chave);
    const int id = int(depois.colunas.indexOf(QStringLiteral("ID_CONTRATO"))), gw = int(depois.colunas.indexOf(QStringLiteral("CONTROLLERID")));
    if (id < 0 || gw < 0)
        return l;
    for (auto it = depois.linhas.cbegin(); it != depois.linhas.cend(); ++it) {
        const long g = it.value().value(gw).toLong();
        const long eraG = antes.linhas.contains(it.key()) ? antes.linhas.value(it.key()).value(gw).toLong() : 0;
        if (g > 0 && g != eraG)
            l << VinculoFeito{it.value().value(id).toLong(), g};
    }
    return l;
}

// The actions that link a gateway to a contract, as their source says (AcoesQueLigamGateway), each with
// every case of the table and every editor of the editors' table that runs it: the rule runs over them,
// and an action whose cases link no gateway fails it instead of passing having tried nothing.
struct AcaoQueLiga {
    QString nome; // "<file of its cases>: <action>"
    QString acao;
    QList<BaseDaRegra> bases;
};
void PrintTo(const AcaoQueLiga& a, std::ostream* os) { *os << a.nome.toStdString(); }

std::vector<AcaoQueLiga> acoesQueLigam()
{
    if (FilhoDaQueda())
        return {};
    std::vector<AcaoQueLiga> r;
    for (const QString& acao : AcoesQueLigamGateway(FontesDe(RaizFontes()), AcoesDeEscrita())) {
        AcaoQueLiga a{QString(), acao, {}};
        QString arquivo;
        for (const CasoAcao& k : CasosDeAcoes())
            if (k.acao == acao) {
                a.bases << baseDaAcao(k);
                if (arquivo.isEmpty())
                    arquivo = k.arquivo;
            }
        for (const QString& form : editores::EditoresDaTabela())
            if (editores::AcaoDoEditor(form) == acao) {
                a.bases << BaseDaRegra{QStringLiteral("Editores: ") + form, [form](const logins::TipoLogin& tipo, const DepoisDeSemear& depois) {
                                           return doEditor(form, tipo, depois);
                                       }};
                if (arquivo.isEmpty())
                    arquivo = QStringLiteral("Editores");
            }
        a.nome = (arquivo.isEmpty() ? QStringLiteral("SemCaso") : arquivo) + QStringLiteral(": ") + acao;
        r.push_back(a);
    }
    return r;
}

// The links the cases make that this entry's part tries: each falls to one part (NestaParte); a part of
// a split test that none falls to tries one anyway (the part's index over the links), so that no part
// passes having tried none.
QList<std::pair<int, VinculoFeito>> vinculosDaParte(const QList<std::pair<int, VinculoFeito>>& todos, const QList<BaseDaRegra>& bases)
{
    QList<std::pair<int, VinculoFeito>> r;
    const auto unidade = [&](const std::pair<int, VinculoFeito>& v) {
        return bases[v.first].nome + QStringLiteral("\nvínculo\n") + QString::number(v.second.contrato) + u'\n'
               + QString::number(v.second.gateway);
    };
    for (const auto& v : todos)
        if (regra::NestaParte(unidade(v)))
            r << v;
    int k = 0, n = 1;
    if (r.isEmpty() && !todos.isEmpty() && regra::LeParte(qgetenv("GX_REGRA_PARTE"), &k, &n))
        r << todos[k % todos.size()];
    return r;
}

class RegraVinculoGateway : public testing::TestWithParam<AcaoQueLiga> {};

TEST_P(RegraVinculoGateway, AGatewayAnotherContractHoldsIsTakenOnlyAfterTheQuestion)
{
    const AcaoQueLiga& acao = GetParam();
    // The links each case of the action makes in its undisturbed run.
    QList<std::pair<int, VinculoFeito>> todos;
    for (int i = 0; i < acao.bases.size(); ++i) {
        const regra::Sonda caso = regra::Sondar(acao.bases[i].com(logins::TiposDeLogin().first(), {}));
        EXPECT_TRUE(caso.age) << acao.bases[i].nome.toStdString() << " did not reach its moment";
        for (const VinculoFeito& v : vinculosDe(caso.rodada))
            todos.append({i, v});
    }
    ASSERT_FALSE(todos.isEmpty()) << acao.acao.toStdString() << " links a gateway to a contract in its source, and none of its "
                                  << acao.bases.size() << " cases linked one: give it a case that does";
    for (const auto& [i, v] : vinculosDaParte(todos, acao.bases)) {
        const BaseDaRegra& base = acao.bases[i];
        SCOPED_TRACE(base.nome.toStdString() + ", contract " + std::to_string(v.contrato) + " takes gateway " + std::to_string(v.gateway));
        // Another company's contract holds the gateway when the window opens.
        const DepoisDeSemear outroDono = [v](Mundo& m) {
            const long e = m.negocio(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_Grupo) "
                                                    "VALUES ('Outro Dono Ltda', 'Outro Dono', 0)"));
            const long c = m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, "
                                                    "IDEMPRESA_INST, DESCRICAO_CONT, QTDE_ITEM_1, CONTROLLERID) VALUES (995, 0, 0, ")
                                     + n(e) + QStringLiteral(", ") + n(e) + QStringLiteral(", 'Outro dono', 1, ") + n(v.gateway) + u')');
            m.negocio(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=0 WHERE CONTROLLERID=") + n(v.gateway) + QStringLiteral(" AND ID_CONTRATO<>")
                      + n(c));
            m.portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(c) + QStringLiteral(" WHERE CONTROLLERID=") + n(v.gateway));
            m.id[QStringLiteral("outroDono")] = c;
        };
        regra::CasoDaRegra variante = base.variante(logins::TiposDeLogin().first(), outroDono, QStringLiteral("gateway de outro contrato"));
        const regra::Semente semente(variante);
        const long outro = semente.ids().value(QStringLiteral("outroDono"));
        for (const int resposta : {vbNo, vbYes}) {
            SCOPED_TRACE(resposta == vbNo ? "declined" : "agreed");
            regra::CasoDaRegra respondido = variante;
            respondido.age = [age = variante.age, resposta](Mundo& m, const std::function<void()>& outra) {
                mensagens::answerFor(kPerguntaVinculo, resposta);
                age(m, outra);
            };
            const regra::Rodada r = regra::Roda(respondido, semente);
            const regra::Tabela contratos = r.fim.value(QStringLiteral("business.db.QVR_CONTRATOS"));
            const regra::Tabela gateways = r.fim.value(QStringLiteral("portal.db.CONTROLLERS"));
            const auto valor = [](const regra::Tabela& t, const char* chave, long id, const char* coluna) {
                const int k = int(t.colunas.indexOf(QLatin1String(chave))), c = int(t.colunas.indexOf(QLatin1String(coluna)));
                for (const QStringList& l : t.linhas)
                    if (k >= 0 && c >= 0 && l.value(k).toLong() == id)
                        return l.value(c).toLong();
                return -1L;
            };
            const bool perguntou = std::any_of(r.caixas.cbegin(), r.caixas.cend(), [](const QString& c) { return c.contains(kPerguntaVinculo); });
            const bool ficou = valor(contratos, "ID_CONTRATO", outro, "CONTROLLERID") == v.gateway
                               && valor(gateways, "CONTROLLERID", v.gateway, "ID_CONTRATO") == outro;
            const bool ligou = valor(contratos, "ID_CONTRATO", v.contrato, "CONTROLLERID") == v.gateway;
            if (resposta == vbNo)
                EXPECT_TRUE(ficou && !ligou) << "declined (" << (perguntou ? "asked" : "never asked")
                                             << "), the gateway left the other contract; boxes: " << r.caixas.join(QStringLiteral(" / ")).toStdString();
            else
                // Asked, the link is made; a road that does not offer a gateway another contract holds
                // (a picker of free gateways) takes nothing and has nothing to ask.
                EXPECT_TRUE((perguntou && ligou && !ficou) || (!perguntou && !ligou && ficou))
                    << (perguntou ? "asked" : "never asked") << ", linked: " << ligou << ", the other kept it: " << ficou
                    << "; boxes: " << r.caixas.join(QStringLiteral(" / ")).toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, RegraVinculoGateway, testing::ValuesIn(acoesQueLigam()),
                         [](const testing::TestParamInfo<AcaoQueLiga>& info) { return nomeDeTeste(info.param.nome).toStdString(); });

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
