// The offers list over 100,000 offers of one company in the embedded business database: from the
// press of the search button to its first screen painted. Target: under 1 s.
// Run by hand: build target "benchmarks", then ./bench/bench_ofertas (offscreen by default).
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/forms/FormRegistry.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/QuadroLista.h"
#include "core/text/modLiterais.h"
#include "sales/frmOfertas.h"
#include "AplicacaoDeBench.h"
#include "core/text/Runtime.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kOfertas = 100'000;
constexpr int kRodadas = 5;
constexpr double kAlvoSegundos = 1.0;

bool criaOfertas(db::Connection& cn)
{
    db::Transaction tr(cn);
    bool ok = cn.execute(QStringLiteral("INSERT INTO QVR_EMPRESAS (Emp_RazaoSocial, EMP_NOMEFANTASIA) VALUES ('Alfa Ltda', 'Alfa')"));
    ok = ok && cn.execute(QStringLiteral("INSERT INTO QVR_AUTORES (IDAutor, AUT_Nome, AUT_Email, AUT_STATUS) VALUES "
                                         "(1, 'VENDAS', 'vendas@quorvane.com', 1)"));
    // One offer a minute back from today, as the list's test builds them.
    const QDateTime hoje = rt::Date();
    ok = ok && InsereEmLotes(cn,
                             QStringLiteral("QVR_OFERTAS (NumOferta, TipoOferta, IDEmpresa, IDClienteFinal, RamoAtividade, "
                                            "CanalVenda, Estado, NomeProjeto, DataPedido, DataEmissao, ValorOferta, TipoEnvio, "
                                            "IDAutor, Status, DataUpdate, ValorNegociado, Observacao, NumeroSO, Filial, "
                                            "TipoProduto, ID_Pessoa_Contato, IDCriadaPor)"),
                             kOfertas, [&](int i) {
                                 const int n = i + 1;
                                 return QStringLiteral("(") + SqlQuote(QStringLiteral("M3.09.24.01.%1").arg(n, 5, 10, QLatin1Char('0'))) +
                                        QStringLiteral(", 0, 1, 0, 0, 0, 'SP', 'Projeto', ") +
                                        FormatDateSQL(hoje.addSecs(-n * 60LL), 2) +
                                        QStringLiteral(", '1900-01-01 00:00:00', %1, 1, 1, 0, '1900-01-01 00:00:00', 0, 'obs', "
                                                       "'SO-1', 0, 0, 0, 1)")
                                            .arg(n);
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
    strNomeUsuario = QStringLiteral("vendas");
    strEmailUsuario = QStringLiteral("chefe@quorvane.com");
    strEmailGerencia = QStringLiteral("chefe@quorvane.com");

    QTemporaryDir pasta;
    auto cn = NegocioDeBench(pasta);
    if (!cn)
        return 1;
    if (!criaOfertas(*cn)) {
        std::fprintf(stderr, "insert failed: %s\n", qPrintable(cn->errors().join(u' ')));
        return 1;
    }
    auto* f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
    f->show();
    QApplication::processEvents();
    const double tempo = CliqueAtePrimeiraTela(f->cmdBuscaOfertas, f->quadro()->GridEX1->view(), kRodadas);
    const auto linhas = f->linhas().size();
    std::printf("offers list, %d offers: %lld listed, first screen in %.3f s (target < %.1f s, median of %d)\n", kOfertas,
                static_cast<long long>(linhas), tempo, kAlvoSegundos, kRodadas);
    Forms::unloadAll();
    if (linhas != kOfertas)
        std::fprintf(stderr, "the list shows %lld offers\n", static_cast<long long>(linhas));
    ImprimeRazao("ofertas_first_screen", tempo, kAlvoSegundos);
    return linhas == kOfertas ? 0 : 1;
}
