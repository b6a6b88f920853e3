// Export of a 200,000-row, 10-column list grid, its money, whole-number and date columns masked as a list
// masks them, to CSV as the grid shows it, against the sqlite3 command-line shell writing the same rows
// of the same database as CSV; and the time to fill the grid and show its first screen.
// Run by hand: build target "benchmarks", then ./bench/bench_grid_csv (offscreen by default).
#include "core/app/Globals.h"
#include "core/grid/ListaGrid.h"
#include "core/forms/Mensagens.h"
#include "core/grid/modCSV.h"
#include "core/text/Runtime.h"
#include "AplicacaoDeBench.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kLinhas = 200000;
constexpr int kRodadas = 3;
const char* const kSelect =
    "SELECT id, nome, cidade, uf, valor, data, codigo, qtd, preco, obs FROM vendas ORDER BY id";

struct Linha {
    int id;
    QString nome, cidade, uf;
    double valor;
    QDate data;
    QString codigo;
    int qtd;
    double preco;
    QString obs;
};

bool criaBanco(const QString& arquivo)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(arquivo.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    sqlite3_exec(db,
                 "CREATE TABLE vendas (id INTEGER PRIMARY KEY, nome TEXT, cidade TEXT, uf TEXT, valor REAL, "
                 "data TEXT, codigo TEXT, qtd INTEGER, preco REAL, obs TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO vendas VALUES (?,?,?,?,?,?,?,?,?,?)", -1, &st, nullptr);
    const char* cidades[] = {"São Paulo", "Curitiba", "Belém", "Recife", "Porto Alegre", "Goiânia"};
    const char* ufs[] = {"SP", "PR", "PA", "PE", "RS", "GO"};
    for (int i = 1; i <= kLinhas; ++i) {
        const QByteArray nome = QStringLiteral("Empresa de Energia %1 Ltda").arg(i).toUtf8();
        const QDate d = QDate(2020, 1, 1).addDays(i % 1500);
        const QByteArray data = d.toString(Qt::ISODate).toUtf8();
        const QByteArray codigo = QStringLiteral("SAP%1").arg(i * 7 % 100000, 6, 10, QLatin1Char('0')).toUtf8();
        const QByteArray obs = (i % 10 == 0) ? QByteArray("Medição revisada; aguarda \"ok\"") : QByteArray("sem observação");
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_text(st, 2, nome.constData(), nome.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, cidades[i % 6], -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 4, ufs[i % 6], -1, SQLITE_STATIC);
        sqlite3_bind_double(st, 5, (i % 9973) * 12.37);
        sqlite3_bind_text(st, 6, data.constData(), data.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 7, codigo.constData(), codigo.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 8, i % 500);
        sqlite3_bind_double(st, 9, (i % 313) * 0.25 + 1);
        sqlite3_bind_text(st, 10, obs.constData(), obs.size(), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return true;
}

// What a list screen does: read every row into its array.
std::vector<Linha> carrega(const QString& arquivo)
{
    std::vector<Linha> linhas;
    linhas.reserve(kLinhas);
    sqlite3* db = nullptr;
    sqlite3_open(arquivo.toUtf8().constData(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kSelect, -1, &st, nullptr);
    const auto texto = [st](int c) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
    };
    while (sqlite3_step(st) == SQLITE_ROW) {
        linhas.push_back({sqlite3_column_int(st, 0), texto(1), texto(2), texto(3), sqlite3_column_double(st, 4),
                          QDate::fromString(texto(5), Qt::ISODate), texto(6), sqlite3_column_int(st, 7),
                          sqlite3_column_double(st, 8), texto(9)});
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return linhas;
}

} // namespace

int main(int argc, char** argv)
{
    AplicacaoDeBench app(argc, argv);

    QTemporaryDir pasta;
    SetProgramFolder(pasta.path());
    const QString banco = pasta.filePath("vendas.db");
    if (!criaBanco(banco)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(banco));
        return 1;
    }
    // Loading the rows from the database into the screen's array, as a list screen does (what the
    // shell's run includes and the export from a filled grid does not).
    std::vector<double> tCarga;
    std::vector<Linha> linhas;
    for (int i = 0; i < kRodadas; ++i) {
        QElapsedTimer t;
        t.start();
        linhas = carrega(banco);
        tCarga.push_back(t.nsecsElapsed() / 1e9);
    }

    // The columns as a list gives them: money with the system's money mask, whole numbers grouped by
    // thousands, dates as dd/mm/yyyy; the texts as they are.
    ListaGrid grid;
    const grid::Formato dinheiro = [](const QVariant& v) { return rt::Format(v.toDouble(), u"###,###,###,##0.00"); };
    const grid::Formato inteiro = [](const QVariant& v) { return rt::Format(v.toDouble(), u"###,###,##0"); };
    const grid::Formato data = [](const QVariant& v) { return rt::Format(rt::DataHora(v.toDate()), u"dd/mm/yyyy"); };
    const struct {
        const char* caption;
        grid::Formato formato;
    } colunas[] = {{"Id", {}},     {"Nome", {}},   {"Cidade", {}},  {"UF", {}},          {"Valor", dinheiro},
                   {"Data", data}, {"Código", {}}, {"Qtd", inteiro}, {"Preço", dinheiro}, {"Obs", {}}};
    for (const auto& c : colunas)
        grid.adicionaColuna(QString::fromUtf8(c.caption), QString::fromUtf8(c.caption).toUpper(), 1500, c.formato);
    grid.setCoresAlternadas(QColor(255, 255, 128), QColor(255, 255, 192));
    grid.setLeitor([&linhas](int r, int c) -> QVariant {
        const Linha& l = linhas[size_t(r)];
        switch (c) {
        case 0: return l.id;
        case 1: return l.nome;
        case 2: return l.cidade;
        case 3: return l.uf;
        case 4: return l.valor;
        case 5: return l.data;
        case 6: return l.codigo;
        case 7: return l.qtd;
        case 8: return l.preco;
        default: return l.obs;
        }
    });
    grid.resize(1200, 800);
    grid.show();
    QApplication::processEvents();

    // Fill and first screen.
    std::vector<double> preenchimento;
    for (int i = 0; i < kRodadas; ++i) {
        grid.setNumeroRegistros(0);
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        grid.setNumeroRegistros(int(linhas.size()));
        grid.view()->viewport()->repaint();
        QApplication::processEvents();
        preenchimento.push_back(t.nsecsElapsed() / 1e9);
    }

    // Export against the shell.
    std::vector<double> nosso, shell;
    qint64 bytesNosso = 0, bytesShell = 0;
    for (int i = 0; i < kRodadas; ++i) {
        const QString saida = pasta.filePath(QStringLiteral("grid%1.csv").arg(i));
        QElapsedTimer t;
        t.start();
        if (!GeraArquivoCSV(grid, saida)) {
            std::fprintf(stderr, "export failed: %s\n", qPrintable(mensagens::last().prompt));
            return 1;
        }
        nosso.push_back(t.nsecsElapsed() / 1e9);
        bytesNosso = QFileInfo(saida).size();

        const QString saidaShell = pasta.filePath(QStringLiteral("shell%1.csv").arg(i));
        QProcess p;
        p.setStandardOutputFile(saidaShell);
        t.restart();
        p.start(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), banco, QString::fromLatin1(kSelect)});
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            std::fprintf(stderr, "sqlite3 failed: %s\n", p.readAllStandardError().constData());
            return 1;
        }
        shell.push_back(t.nsecsElapsed() / 1e9);
        bytesShell = QFileInfo(saidaShell).size();
    }

    const double fill = Mediana(preenchimento), ours = Mediana(nosso), theirs = Mediana(shell);
    std::printf("rows: %d, columns: 10 (median of %d runs)\n", kLinhas, kRodadas);
    std::printf("fill grid and show first screen: %.3f s (target < 0.5 s)\n", fill);
    std::printf("GeraArquivoCSV: %.3f s, %lld bytes\n", ours, static_cast<long long>(bytesNosso));
    std::printf("sqlite3 -csv:   %.3f s, %lld bytes (its whole run: reading the database and writing)\n", theirs,
                static_cast<long long>(bytesShell));
    std::printf("loading the rows from the database into the grid's array: %.3f s\n", Mediana(tCarga));
    std::printf("ratio csv_export: %.2f (target <= 1.0)\n", ours / theirs);
    return 0;
}
