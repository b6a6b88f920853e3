// Spreadsheet writer throughput: 50,000 rows of 20 number cells and 4 text cells (1,000,000 numbers,
// 200,000 texts) through ExcelFile, against writing the same bytes to the same folder with one
// buffered write: a new file beside the path opened as ExcelFile opens it (write only, truncated, no Qt
// buffer), the bytes handed over in one call, the file closed and renamed over the path. Target: at most twice the one write,
// written to the page cache (what a caller waits for); the median of many alternated rounds, since
// the machine is shared.
// Usage: bench_excel [folder] (default: the current folder).
#include "core/files/ExcelFile.h"
#include "AplicacaoDeBench.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kLinhas = 50'000;
constexpr int kColunasNumero = 20;
constexpr int kColunasTexto = 4;
constexpr int kNumeros = kLinhas * kColunasNumero;
constexpr int kTextos = kLinhas * kColunasTexto;
// Rounds of each figure: the page-cache one is short, so it gets many.
constexpr int kRodadasCache = 61;
constexpr int kRodadasDisco = 7;

// Forces the file's data onto the disk (any descriptor of the file will do).
void sincroniza(const QString& caminho)
{
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// As a caller writes a sheet: row by row, the numbers of the row, then its texts.
double escreveComExcelFile(const QString& caminho, const std::vector<QVariant>& textos, bool noDisco)
{
    QElapsedTimer t;
    t.start();
    ExcelFile xl;
    if (xl.CreateFile(caminho) != 0) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(caminho));
        std::exit(1);
    }
    size_t texto = 0;
    for (int linha = 1; linha <= kLinhas; ++linha) {
        const int primeiro = (linha - 1) * kColunasNumero;
        for (int coluna = 1; coluna <= kColunasNumero; ++coluna)
            xl.WriteNumber(0, 1, 0, linha, coluna, (primeiro + coluna - 1) * 1.25, 0);
        for (int c = 1; c <= kColunasTexto; ++c)
            xl.WriteValue(2, 0, 1, 0, linha, kColunasNumero + c, textos[texto++], 0);
    }
    xl.CloseFile();
    if (noDisco)
        sincroniza(caminho);
    return double(t.nsecsElapsed()) / 1e9;
}

// The same bytes, in the same steps as ExcelFile's CreateFile and CloseFile, with one write.
double escreveDeUmaVez(const QString& caminho, const QByteArray& bytes, bool noDisco)
{
    QElapsedTimer t;
    t.start();
    // A new file beside the path, which then takes the path's place in one rename.
    const QString novo = caminho + QStringLiteral(".novo");
    QFile f(novo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) ||
        f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(novo));
        std::exit(1);
    }
    f.close();
    if (::rename(QFile::encodeName(novo).constData(), QFile::encodeName(caminho).constData()) != 0) {
        std::fprintf(stderr, "cannot rename %s\n", qPrintable(novo));
        std::exit(1);
    }
    if (noDisco)
        sincroniza(caminho);
    return double(t.nsecsElapsed()) / 1e9;
}

// What the variant-typed interface costs by itself: building each number's variant as a caller does
// and reading its type and value, with no writing at all.
__attribute__((noinline)) double leVariante(const QVariant& v)
{
    return v.typeId() == QMetaType::Double && !v.isNull() ? *static_cast<const double*>(v.constData()) : 0.0;
}

double soVariantes(const std::vector<QVariant>& textos)
{
    QElapsedTimer t;
    t.start();
    double soma = 0;
    for (int i = 0; i < kNumeros; ++i)
        soma += leVariante(QVariant(i * 1.25));
    qsizetype tamanho = 0;
    for (const QVariant& v : textos)
        tamanho += v.typeId() == QMetaType::QString ? static_cast<const QString*>(v.constData())->size() : 0;
    const double s = double(t.nsecsElapsed()) / 1e9;
    if (soma < 0 || tamanho < 0)
        std::printf("?\n");
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString pasta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QTemporaryDir dir(QDir(pasta).filePath(QStringLiteral("bench_excel_XXXXXX")));
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot use folder %s\n", qPrintable(pasta));
        return 1;
    }
    std::vector<QVariant> textos;
    textos.reserve(kTextos);
    for (int i = 0; i < kTextos; ++i)
        textos.emplace_back(QStringLiteral("Cliente nº %1 - São Paulo").arg(i));

    const QString arqXls = dir.filePath(QStringLiteral("XLS_bench.xls"));
    const QString arqBruto = dir.filePath(QStringLiteral("XLS_bruto.xls"));
    escreveComExcelFile(arqXls, textos, false);
    QByteArray bytes;
    {
        QFile f(arqXls);
        if (f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
    }
    std::printf("folder: %s\n", qPrintable(pasta));
    // With the data forced onto the disk, then into the page cache (what a caller waits for, and the
    // figure the target is about). The two writers alternate, so that a busy moment of the machine
    // falls on both.
    double razaoCache = 0;
    for (const bool noDisco : {true, false}) {
        const int rodadas = noDisco ? kRodadasDisco : kRodadasCache;
        std::vector<double> tXls, tBruto, razoes;
        for (int r = 0; r < rodadas; ++r) {
            tXls.push_back(escreveComExcelFile(arqXls, textos, noDisco));
            tBruto.push_back(escreveDeUmaVez(arqBruto, bytes, noDisco));
            razoes.push_back(tXls.back() / tBruto.back());
        }
        const double xls = Mediana(tXls);
        const double bruto = Mediana(tBruto);
        // Each round's two writes ran side by side, under the same load: the median of their ratios.
        const double razao = Mediana(razoes);
        const double mb = double(bytes.size()) / (1024.0 * 1024.0);
        const int celulas = kNumeros + kTextos;
        std::printf("\n%s\n", noDisco ? "written and synced to the disk (fsync)" : "written to the page cache");
        std::printf("file: %.1f MiB, %d cells (%d numbers, %d texts); median of %d runs\n", mb, celulas, kNumeros,
                    kTextos, rodadas);
        std::printf("ExcelFile:          %8.1f ms  %7.1f MiB/s  %6.2f M cells/s\n", xls * 1e3, mb / xls,
                    celulas / xls / 1e6);
        std::printf("one buffered write: %8.1f ms  %7.1f MiB/s\n", bruto * 1e3, mb / bruto);
        std::printf("ExcelFile / one write: %.2f (median of the rounds' ratios)\n", razao);
        if (!noDisco)
            razaoCache = razao;
    }
    std::vector<double> tVar;
    for (int r = 0; r < kRodadasDisco; ++r)
        tVar.push_back(soVariantes(textos));
    std::printf("\nbuilding and reading variant values for the same cells (what the typed number path avoids): %.1f ms\n",
                Mediana(tVar) * 1e3);
    ImprimeRazao("excel_writer", razaoCache, 1.0, 2.0);
    return 0;
}
