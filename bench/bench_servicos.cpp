// The service-order list with its last comments: 20,000 orders of one company, half of them with a
// comment, in the embedded business database; from the press of the search button (comments
// shown) to the list filled. Target: under 1 s.
// Run by hand: build target "benchmarks", then ./bench/bench_servicos (offscreen by default).
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/forms/FormRegistry.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/QuadroLista.h"
#include "service/frmSATs.h"
#include "AplicacaoDeBench.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kOrdens = 20'000;
constexpr int kRodadas = 5;
constexpr double kAlvoSegundos = 1.0;

bool criaOrdens(db::Connection& cn)
{
    db::Transaction tr(cn);
    bool ok = cn.execute(QStringLiteral("INSERT INTO QVR_EMPRESAS (Emp_RazaoSocial, EMP_NOMEFANTASIA) VALUES ('Alfa Ltda', 'Alfa')"));
    ok = ok && InsereEmLotes(cn, QStringLiteral("QVR_SERVICOS (NUMERO, ID_EMPRESA, DATA_EVENTO, STATUS, TIPO_EVENTO)"),
                             kOrdens, [](int i) { return QStringLiteral("(%1, 1, '2024-01-01 10:00:00', 0, 0)").arg(i + 1); });
    // A comment on every second order.
    ok = ok && InsereEmLotes(cn, QStringLiteral("QVR_COMENTARIOS (TABELA, IDTABELA, USUARIO, DATA, TEXTO)"), kOrdens / 2,
                             [](int i) {
                                 return QStringLiteral("('QVR_SERVICOS', %1, 'ANA', '2024-01-02 10:00:00', 'ok')").arg(2 * (i + 1));
                             });
    if (ok)
        tr.commit();
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    AplicacaoDeBench app(argc, argv);
    lngIDUsuario = 1;
    strNomeUsuario = QStringLiteral("suporte");

    QTemporaryDir pasta;
    auto cn = NegocioDeBench(pasta);
    if (!cn)
        return 1;
    if (!criaOrdens(*cn)) {
        std::fprintf(stderr, "insert failed: %s\n", qPrintable(cn->errors().join(u' ')));
        return 1;
    }
    auto* f = Forms::get<frmSATs>(QStringLiteral("frmSATs"));
    f->show();
    QApplication::processEvents();
    f->chkOBS->setChecked(true);
    const double tempo = CliqueAtePrimeiraTela(f->cmdBuscaSATs, f->quadro()->GridEX1->view(), kRodadas);
    const auto linhas = f->linhas().size();
    const bool comentario = linhas > 1 && f->linhas().at(1).ultimoRelato == QStringLiteral("02/01/24 10:00 ANA: ok");
    std::printf("service orders with comments, %d orders: %lld listed, first screen in %.3f s (target < %.1f s, "
                "median of %d)\n",
                kOrdens, static_cast<long long>(linhas), tempo, kAlvoSegundos, kRodadas);
    Forms::unloadAll();
    const bool certo = linhas == kOrdens && comentario;
    if (!certo)
        std::fprintf(stderr, "the list shows %lld orders%s\n", static_cast<long long>(linhas),
                     comentario ? "" : ", without the expected comment");
    ImprimeRazao("servicos_comentarios", tempo, kAlvoSegundos);
    return certo ? 0 : 1;
}
