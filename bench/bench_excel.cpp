// Spreadsheet writer throughput: 1,000,000 number cells and 200,000 text cells through ExcelFile,
// against writing the same bytes to the same folder with one buffered write.
// Usage: bench_excel [folder] (default: the current folder).
#include "core/files/ExcelFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kNumeros = 1'000'000;
constexpr int kTextos = 200'000;
constexpr int kColunasNumero = 20; // 50,000 rows of 20 numbers and 4 texts
constexpr int kColunasTexto = 4;
constexpr int kRodadas = 5;

// Forces the file's data onto the disk (any descriptor of the file will do).
void sincroniza(const QString& caminho)
{
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

double escreveComExcelFile(const QString& caminho, const std::vector<QVariant>& textos, bool noDisco)
{
    QElapsedTimer t;
    t.start();
    ExcelFile xl;
    if (xl.CreateFile(caminho) != 0) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(caminho));
        std::exit(1);
    }
    int texto = 0;
    for (int i = 0; i < kNumeros; ++i) {
        const int linha = i / kColunasNumero + 1;
        const int coluna = i % kColunasNumero + 1;
        xl.WriteNumber(0, 1, 0, linha, coluna, i * 1.25, 0);
        if (coluna == kColunasNumero) {
            for (int c = 1; c <= kColunasTexto; ++c)
                xl.WriteValue(2, 0, 1, 0, linha, kColunasNumero + c, textos[size_t(texto++)], 0);
        }
    }
    xl.CloseFile();
    if (noDisco)
        sincroniza(caminho);
    return double(t.nsecsElapsed()) / 1e9;
}

double escreveDeUmaVez(const QString& caminho, const QByteArray& bytes, bool noDisco)
{
    QElapsedTimer t;
    t.start();
    QFile::remove(caminho);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(caminho));
        std::exit(1);
    }
    f.close();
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
    const QString arqBruto = dir.filePath(QStringLiteral("bruto.bin"));
    QByteArray bytes;
    std::printf("folder: %s\n", qPrintable(pasta));
    // With the data forced onto the disk, then into the page cache (what a caller waits for, and the
    // figure the target is about).
    double razaoCache = 0;
    for (const bool noDisco : {true, false}) {
        std::vector<double> tXls, tBruto;
        for (int r = 0; r < kRodadas; ++r) {
            tXls.push_back(escreveComExcelFile(arqXls, textos, noDisco));
            if (bytes.isEmpty()) {
                QFile f(arqXls);
                if (f.open(QIODevice::ReadOnly))
                    bytes = f.readAll();
            }
            tBruto.push_back(escreveDeUmaVez(arqBruto, bytes, noDisco));
        }
        std::sort(tXls.begin(), tXls.end());
        std::sort(tBruto.begin(), tBruto.end());
        const double xls = tXls[kRodadas / 2];
        const double bruto = tBruto[kRodadas / 2];
        const double mb = double(bytes.size()) / (1024.0 * 1024.0);
        const int celulas = kNumeros + kTextos;
        std::printf("\n%s\n", noDisco ? "written and synced to the disk (fsync)" : "written to the page cache");
        std::printf("file: %.1f MiB, %d cells (%d numbers, %d texts); median of %d runs\n", mb, celulas, kNumeros,
                    kTextos, kRodadas);
        std::printf("ExcelFile:          %8.1f ms  %7.1f MiB/s  %6.2f M cells/s\n", xls * 1e3, mb / xls,
                    celulas / xls / 1e6);
        std::printf("one buffered write: %8.1f ms  %7.1f MiB/s\n", bruto * 1e3, mb / bruto);
        std::printf("ExcelFile / one write: %.2f\n", xls / bruto);
        if (!noDisco)
            razaoCache = xls / bruto;
    }
    std::vector<double> tVar;
    for (int r = 0; r < kRodadas; ++r)
        tVar.push_back(soVariantes(textos));
    std::sort(tVar.begin(), tVar.end());
    std::printf("\nbuilding and reading variant values for the same cells (what the typed number path avoids): %.1f ms\n",
                tVar[kRodadas / 2] * 1e3);
    std::printf("ratio excel_writer: %.2f (target <= 2.0)\n", razaoCache);
    return 0;
}
