// The failed-read rule (tests/support/Rodadas.h, LeituraRecusada) over every window and every export:
// each registered window opened as the program opens it, and each export made from a window as its
// user makes it (tests/acoes/JanelasDaRegra.h), under each login kind its reads depend on; every
// distinct read the undisturbed run sends, refused alone. A run passes when the window showed or
// exported nothing and told (or marked itself as not read whole), with nothing written, or ended as the
// undisturbed run: the same databases, the same files with the same contents, the same boxes and the
// same values shown. Each case is one test, named after the source folder of its window, so that ctest
// runs the folders side by side. What the rule finds that is still open is listed below: the rule
// expects it to fail, and says when it passes, so the list only shrinks.
#include "JanelasDaRegra.h"
#include "ListasDaRegra.h"

#include "InventarioEscritas.h"
#include "Logins.h"

#include "core/forms/FormRegistry.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

using namespace acoes;
using janelas::Janela;

// A window's cases under a kind of login: the window alone when it exports nothing, else each export
// (its window shown first); named after the window's source folder.
std::vector<regra::CasoDaRegra> casosDaJanela(const Janela& j, const logins::TipoLogin& tipo)
{
    std::vector<regra::CasoDaRegra> r;
    const QString base = janelas::PastaDaJanela(j.form) + QStringLiteral(": ") + j.form;
    const auto semeia = [j, tipo](Mundo& m) { janelas::SemeiaSob(tipo, j, m); };
    if (j.exportacoes.isEmpty()) {
        regra::CasoDaRegra k{base, semeia, [j](Mundo& m, const std::function<void()>& outra) { j.abre(m, [&](QDialog*) { outra(); }); }};
        k.janela = true;
        r.push_back(k);
    }
    for (const janelas::Exportacao& e : j.exportacoes) {
        regra::CasoDaRegra k{base + QStringLiteral(": ") + e.nome, semeia, [j, e](Mundo& m, const std::function<void()>& outra) {
                                 j.abre(m, [&](QDialog* d) {
                                     const QPointer<QDialog> vivo(d);
                                     outra();
                                     // A window that closed itself exports nothing.
                                     if (vivo && vivo->isVisible())
                                         e.exporta(m, vivo);
                                 });
                             }};
        k.janela = true;
        r.push_back(k);
    }
    return r;
}

// A window's case with its variants under the other kinds of login.
struct CasoDeJanela {
    regra::CasoDaRegra caso; // under the cases' own login
    std::function<regra::CasoDaRegra(const logins::TipoLogin&)> sob;
};
void PrintTo(const CasoDeJanela& c, std::ostream* os) { *os << c.caso.nome.toStdString(); }
std::string nomeDoCasoDeJanela(const testing::TestParamInfo<CasoDeJanela>& info) { return nomeDeTeste(info.param.caso.nome).toStdString(); }

std::vector<CasoDeJanela> casosDasJanelas()
{
    std::vector<CasoDeJanela> r;
    for (const Janela& j : janelas::JanelasDaRegra()) {
        const std::vector<regra::CasoDaRegra> casos = casosDaJanela(j, logins::TiposDeLogin().first());
        for (size_t i = 0; i < casos.size(); ++i)
            r.push_back({casos[i], [j, i](const logins::TipoLogin& tipo) {
                             regra::CasoDaRegra k = casosDaJanela(j, tipo)[i];
                             k.nome += QStringLiteral(" [login ") + tipo.nome + u']';
                             return k;
                         }});
    }
    return r;
}

// What the rule still finds: a read that failed and a window or export that neither showed nothing and
// told nor ended as the undisturbed run.
const QList<Aberta> kJanelasAbertas = {};

// The reads the rule leaves out, each by a piece of its text, with the reason.
const QMap<QString, QString>& leiturasDeixadasNasJanelas()
{
    static const QMap<QString, QString> r = {
        {QStringLiteral("SELECT @@IDENTITY"),
         QStringLiteral("the identity the connection's own insert was just given: it reads no table, nothing a server refuses as a read")},
    };
    return r;
}

class RegraLeituraNasJanelas : public testing::TestWithParam<CasoDeJanela> {};
class RegraLeituraNasJanelasPorLogin : public testing::TestWithParam<CasoDeJanela> {};

TEST_P(RegraLeituraNasJanelas, NothingShownAndToldOrTheSameEndAsUndisturbed)
{
    const regra::CasoDaRegra& caso = GetParam().caso;
    const regra::Referencia ref = regra::RodaReferencia(caso);
    ASSERT_TRUE(ref.valida);
    confere(caso.nome, [&] { return regra::LeituraRecusada(caso, ref, leiturasDeixadasNasJanelas()); }, kJanelasAbertas);
}

// Under each other kind of login whose window reaches its moment and reads otherwise than under the
// cases' own (a login that reads the same statements refuses the same reads); logins that read alike
// are tried once. A login that moves no row and writes no KPZ.ini seeds the same databases: probed on the
// case's seed. Why a kind was not tried is printed with GX_REGRA_DIZ=1.
// The window's case probed under the cases' own login, and the kinds of login worth the rule, each
// with its probe (the case's seed, which a kind may run on, lives as long as they do).
struct LoginsDaJanela {
    regra::Sonda caso;
    std::vector<std::pair<regra::CasoDaRegra, regra::Sonda>> aTentar;
};

LoginsDaJanela loginsATentar(const CasoDeJanela& janela)
{
    LoginsDaJanela r{regra::Sondar(janela.caso), {}};
    EXPECT_TRUE(r.caso.age) << janela.caso.nome.toStdString();
    if (!r.caso.age)
        return r;
    QList<QStringList> tentadas = {r.caso.leituras};
    for (const logins::TipoLogin& tipo : logins::TiposDeLogin().mid(1)) {
        regra::CasoDaRegra variante = janela.sob(tipo);
        regra::Sonda sonda = regra::Sondar(variante, tipo.dono == 1 && !tipo.nomeadoNoIni ? r.caso.semente.get() : nullptr);
        const char* porque = !sonda.age                               ? "does not reach the moment (the window refuses that login)"
                             : sonda.leituras == r.caso.leituras     ? "reads as under the cases' own login"
                             : tentadas.contains(sonda.leituras)     ? "reads as a login tried before"
                                                                     : nullptr;
        if (porque) {
            if (!qEnvironmentVariableIsEmpty("GX_REGRA_DIZ"))
                fprintf(stderr, "%s: not tried: %s\n", qPrintable(variante.nome), porque);
            continue;
        }
        tentadas << sonda.leituras;
        r.aTentar.emplace_back(std::move(variante), std::move(sonda));
    }
    return r;
}

TEST_P(RegraLeituraNasJanelasPorLogin, UnderEachKindOfLoginWhoseReadsDiffer)
{
    LoginsDaJanela logins = loginsATentar(GetParam());
    for (auto& [variante, sonda] : logins.aTentar) {
        const regra::Referencia ref = regra::RodaReferencia(variante, std::move(sonda.semente));
        ASSERT_TRUE(ref.valida) << variante.nome.toStdString();
        confere(variante.nome, [&] { return regra::LeituraRecusada(variante, ref, leiturasDeixadasNasJanelas()); }, kJanelasAbertas);
    }
}

// Most windows read alike under every login, and the kinds that do not are tried: a filter that let no
// window through would leave the whole dimension green having checked nothing. Some window of the table
// must read otherwise under some kind (walked in the table's order, stopping at the first).
TEST(DimensoesDasRegras, SomeWindowReadsOtherwiseUnderSomeKindOfLogin)
{
    for (const CasoDeJanela& janela : casosDasJanelas())
        if (!loginsATentar(janela).aTentar.empty())
            return;
    ADD_FAILURE() << "no window of the table reads otherwise under another kind of login: the login dimension checks nothing";
}

INSTANTIATE_TEST_SUITE_P(Janelas, RegraLeituraNasJanelas, testing::ValuesIn(casosDasJanelas()), nomeDoCasoDeJanela);
INSTANTIATE_TEST_SUITE_P(Janelas, RegraLeituraNasJanelasPorLogin, testing::ValuesIn(casosDasJanelas()), nomeDoCasoDeJanela);

TEST(RegraLeituraNasJanelas_, EveryRegisteredWindowHasACaseOrItsReason)
{
    QStringList comCaso;
    for (const Janela& j : janelas::JanelasDaRegra())
        comCaso << j.form;
    for (const QString& nome : Forms::registered()) {
        // The windows of the program, not those of the tests.
        if (janelas::PastaDaJanela(nome).isEmpty())
            continue;
        if (janelas::JanelasSemCaso().contains(nome))
            EXPECT_FALSE(comCaso.contains(nome)) << nome.toStdString() << " has a case now: take it off the windows without one";
        else
            EXPECT_TRUE(comCaso.contains(nome)) << nome.toStdString()
                                                << " has no case in the failed-read rule over every window (tests/acoes/JanelasDaRegra.cpp)";
    }
    for (auto it = janelas::JanelasSemCaso().cbegin(); it != janelas::JanelasSemCaso().cend(); ++it) {
        EXPECT_FALSE(it.value().trimmed().isEmpty()) << it.key().toStdString() << " has no case without a reason";
        EXPECT_TRUE(Forms::exists(it.key())) << it.key().toStdString() << " is no registered window";
    }
}

// The export places that make no export of what a window read, or whose export another rule tries,
// each with the reason.
const QMap<QString, QString>& exportacoesSemCaso()
{
    const QString rotina = QStringLiteral("the export routine itself, which the windows' exports reach");
    static const QMap<QString, QString> r = {
        {QStringLiteral("core/grid/modCSV.cpp:ExportaGridCSV"), rotina},
        {QStringLiteral("core/grid/modCSV.cpp:GeraArquivoCSV"), rotina},
        {QStringLiteral("core/reports/Relatorio.cpp:GravaPDFRelatorio"), rotina},
        {QStringLiteral("core/reports/Relatorio.cpp:ImprimeRelatorio"), rotina},
        {QStringLiteral("core/reports/Relatorio.cpp:VisualizaRelatorio"), rotina},
        {QStringLiteral("core/files/ExcelFile.cpp:ExcelFile::CreateFile"), rotina},
        {QStringLiteral("core/files/ArquivoInteiro.cpp:GravaArquivoInteiro"), rotina},
        {QStringLiteral("core/charts/modPeriodo.cpp:GeraPlanilhaPeriodo"), rotina},
        {QStringLiteral("billing/invoices/modDetalhesFatura.cpp:GravaPlanilhaDetalhesFatura"), rotina},
        {QStringLiteral("core/files/modLog.cpp:GravaLog"), QStringLiteral("the daily log of the program, for its support, not for its users")},
        {QStringLiteral("portal/users/frmTarefasKPZ.cpp:frmTarefasKPZ::frmTarefasKPZ"),
         QStringLiteral("a window opened by nothing (see the windows without a case)")},
        {QStringLiteral("portal/gateways/frmHistoricoGW.cpp:frmHistoricoGW::frmHistoricoGW"),
         QStringLiteral("prints the window as it shows itself: the window's case compares what it shows")},
    };
    return r;
}

// The export places an action of the table of actions reaches through a function that does not write
// itself: the e-mails and ERP sales orders it queues are rows of the databases the failed-read rule over
// that table compares (test_RegrasDosDados.cpp). Each with the action.
const QMap<QString, QString>& exportacoesDasAcoes()
{
    static const QMap<QString, QString> r = {
        {QStringLiteral("service/frmOrdemServico.cpp:frmOrdemServico::geraOrdemVenda"), QStringLiteral("os.faturar")},
    };
    return r;
}

TEST(RegraLeituraNasJanelas_, EveryExportHasACaseOrItsReason)
{
    QSet<QString> comCaso;
    for (const Janela& j : janelas::JanelasDaRegra())
        for (const janelas::Exportacao& e : j.exportacoes)
            for (const QString& l : e.lugares)
                comCaso.insert(l);
    // The e-mails and ERP sales orders an action queues are rows of its databases: the failed-read rule
    // over the table of actions (test_RegrasDosDados.cpp) compares them.
    QSet<QString> dasAcoes;
    for (const AcaoEscrita& a : AcoesDeEscrita()) {
        for (const QString& l : a.lugares)
            dasAcoes.insert(l);
        for (auto it = exportacoesDasAcoes().cbegin(); it != exportacoesDasAcoes().cend(); ++it)
            if (it.value() == a.id)
                dasAcoes.insert(it.key());
    }
    for (const QString& acao : exportacoesDasAcoes())
        EXPECT_TRUE(std::any_of(AcoesDeEscrita().cbegin(), AcoesDeEscrita().cend(), [&](const AcaoEscrita& a) { return a.id == acao; }))
            << acao.toStdString() << " is no action of the table";
    const QStringList lugares = janelas::LugaresDeExportacao(RaizFontes());
    for (const QString& l : lugares) {
        const bool razao = exportacoesSemCaso().contains(l);
        EXPECT_TRUE(comCaso.contains(l) || dasAcoes.contains(l) || razao)
            << l.toStdString() << " exports with no case in the failed-read rule over every window (tests/acoes/JanelasDaRegra.cpp)";
        EXPECT_FALSE(razao && (comCaso.contains(l) || dasAcoes.contains(l))) << l.toStdString() << " has a case now: take its reason off";
    }
    for (const QString& l : comCaso + QSet<QString>(exportacoesSemCaso().keyBegin(), exportacoesSemCaso().keyEnd()))
        EXPECT_TRUE(lugares.contains(l)) << l.toStdString() << " is no export place of the source";
}

} // namespace

