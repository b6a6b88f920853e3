#include "core/files/ExcelFile.h"

#include "PastaPrograma.h"
#include "core/text/Runtime.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <functional>

namespace {

QByteArray hex(const char* texto)
{
    return QByteArray::fromHex(QByteArray(texto).replace(' ', ""));
}

QByteArray duplo(double d)
{
    QByteArray b(8, '\0');
    std::memcpy(b.data(), &d, 8); // the test machines are little-endian, like the format
    return b;
}

QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Registro
{
    quint16 numero;
    QByteArray dados;
};

// Walks a file record by record, as a spreadsheet program reads it; fails when a length runs past the
// end of the file.
QList<Registro> registros(const QByteArray& arquivo)
{
    QList<Registro> out;
    qsizetype pos = 0;
    while (pos < arquivo.size()) {
        if (pos + 4 > arquivo.size()) {
            ADD_FAILURE() << "truncated record header at " << pos;
            break;
        }
        const auto u = reinterpret_cast<const uchar*>(arquivo.constData() + pos);
        const quint16 numero = quint16(u[0] | (u[1] << 8));
        const quint16 tamanho = quint16(u[2] | (u[3] << 8));
        if (pos + 4 + tamanho > arquivo.size()) {
            ADD_FAILURE() << "record " << numero << " runs past the end";
            break;
        }
        out.append({numero, arquivo.mid(pos + 4, tamanho)});
        pos += 4 + tamanho;
    }
    return out;
}

quint16 u16(const QByteArray& b, int pos)
{
    return quint16(uchar(b[pos]) | (uchar(b[pos + 1]) << 8));
}

const char* const kFormatosEsperados[24] = {
    "General", "0", "0.00", "#,##0", "#,##0.00",
    R"(#,##0\ "$";\-#,##0\ "$")", R"(#,##0\ "$";[Red]\-#,##0\ "$")",
    R"(#,##0.00\ "$";\-#,##0.00\ "$")", R"(#,##0.00\ "$";[Red]\-#,##0.00\ "$")",
    "0%", "0.00%", "0.00E+00", "dd/mm/yy", R"(dd/\ mmm\ yy)", R"(dd/\ mmm)", R"(mmm\ yy)",
    R"(h:mm\ AM/PM)", R"(h:mm:ss\ AM/PM)", "hh:mm", "hh:mm:ss", R"(dd/mm/yy\ hh:mm)", "##0.0E+0", "mm:ss",
    "@"};

// What CreateFile alone writes: beginning of file, format count, the 24 formats.
QByteArray inicioEsperado()
{
    QByteArray b = hex("09 00 04 00 02 00 0A 00 1F 00 02 00 17 00");
    for (const char* f : kFormatosEsperados) {
        const auto n = char(std::strlen(f));
        b += hex("1E 00");
        b += char(n + 1);
        b += '\0';
        b += n;
        b += f;
    }
    return b;
}

const QByteArray kFim = hex("0A 00 00 00");

class ExcelFileTest : public PastaProgramaTest
{
protected:
    void SetUp() override
    {
        PastaProgramaTest::SetUp();
        caminho = pasta.filePath(QStringLiteral("XLS_teste.xls"));
    }

    QString caminho;
};

} // namespace

TEST_F(ExcelFileTest, EmptyFileHoldsBeginningFormatsAndEnd)
{
    ExcelFile xl;
    ASSERT_EQ(xl.CreateFile(caminho), 0);
    ASSERT_EQ(xl.CloseFile(), 0);
    const QByteArray arquivo = lerArquivo(caminho);
    EXPECT_EQ(arquivo, inicioEsperado() + kFim);

    const QList<Registro> regs = registros(arquivo);
    ASSERT_EQ(regs.size(), 1 + 1 + 24 + 1);
    EXPECT_EQ(regs.first().numero, 0x0009);
    EXPECT_EQ(regs[1].numero, 0x001F);
    EXPECT_EQ(u16(regs[1].dados, 0), 23);
    EXPECT_EQ(regs[8].dados.mid(1), QByteArray("#,##0\\ \"$\";[Red]\\-#,##0\\ \"$\""));
    EXPECT_EQ(regs.last().numero, 0x000A);
}

namespace {

struct CasoRegistro
{
    const char* nome;
    std::function<int(ExcelFile&)> chamada;
    QByteArray esperado; // bytes between the formats and the end of file
};

} // namespace

TEST_F(ExcelFileTest, EachMemberWritesItsRecordByteForByte)
{
    const CasoRegistro casos[] = {
        {"text cell", [](ExcelFile& x) { x.Cell(1, 1, QStringLiteral("Data"), 2); return 0; },
         hex("04 00 0C 00 00 00 00 00 00 00 01 04") + "Data"},
        {"number cell", [](ExcelFile& x) { x.Cell(2, 2, 1.5, 1); return 0; },
         hex("03 00 0F 00 01 00 01 00 00 00 01") + duplo(1.5)},
        {"empty text", [](ExcelFile& x) { return x.WriteValue(2, 0, 1, 0, 1, 1, QString(""), 0); },
         hex("04 00 08 00 00 00 00 00 00 00 01 00")},
        {"text of 255 characters, the longest", [](ExcelFile& x) { return x.WriteValue(2, 0, 1, 0, 1, 1, QString(255, u'x'), 0); },
         hex("04 00 07 01 00 00 00 00 00 00 01 FF") + QByteArray(255, 'x')},
        {"text in the ANSI code page",
         [](ExcelFile& x) { return x.WriteValue(2, 0, 0, 0, 3, 4, QString::fromUtf8("Ação €"), 0); },
         hex("04 00 0E 00 02 00 03 00 00 00 00 06 41 E7 E3 6F 20 80")},
        {"number passed as text uses the decimal comma",
         [](ExcelFile& x) { return x.WriteValue(2, 0, 1, 0, 1, 1, 1234.5, 0); },
         hex("04 00 0E 00 00 00 00 00 00 00 01 06") + "1234,5"},
        {"date passed as text", [](ExcelFile& x) { return x.WriteValue(2, 0, 1, 0, 1, 1, QDate(2024, 3, 5), 0); },
         hex("04 00 12 00 00 00 00 00 00 00 01 0A") + "05/03/2024"},
        {"date on the day the clocks went forward as text",
         [](ExcelFile& x) { return x.WriteValue(2, 0, 1, 0, 1, 1, QDate(2018, 11, 4), 0); },
         hex("04 00 12 00 00 00 00 00 00 00 01 0A") + "04/11/2018"},
        {"date and time passed as text",
         [](ExcelFile& x) { return x.WriteValue(2, 0, 1, 0, 1, 1, rt::DataHora(QDate(2024, 3, 5), QTime(14, 30)), 0); },
         hex("04 00 1B 00 00 00 00 00 00 00 01 13") + "05/03/2024 14:30:00"},
        {"numeric text with thousands as an integer",
         [](ExcelFile& x) { return x.WriteValue(0, 0, 0, 0, 1, 1, QStringLiteral("1.234,6"), 0); },
         hex("02 00 09 00 00 00 00 00 00 00 00 D3 04")},
        {"numeric text as a number", [](ExcelFile& x) { return x.WriteValue(1, 0, 0, 0, 1, 1, QStringLiteral(" 1,5 "), 0); },
         hex("03 00 0F 00 00 00 00 00 00 00 00") + duplo(1.5)},
        {"date as a number", [](ExcelFile& x) { return x.WriteValue(1, 0, 0, 0, 1, 1, QDate(2000, 1, 1), 0); },
         hex("03 00 0F 00 00 00 00 00 00 00 00") + duplo(36526)},
        {"date on the day the clocks went forward as a whole number",
         [](ExcelFile& x) { return x.WriteValue(1, 0, 0, 0, 1, 1, QDate(2017, 10, 15), 0); },
         hex("03 00 0F 00 00 00 00 00 00 00 00") + duplo(43023)},
        // Whole days from 30/12/1899 and the time as the fraction, whatever the time zone: also the
        // midnight Brazil's clocks skipped.
        {"date-time as a number", [](ExcelFile& x) { return x.WriteValue(1, 0, 0, 0, 1, 1, rt::DataHora(QDate(2000, 1, 1)), 0); },
         hex("03 00 0F 00 00 00 00 00 00 00 00") + duplo(36526)},
        {"date on the day the clocks went forward as a number",
         [](ExcelFile& x) { return x.WriteValue(1, 0, 0, 0, 1, 1, rt::DataHora(QDate(2018, 11, 4)), 0); },
         hex("03 00 0F 00 00 00 00 00 00 00 00") + duplo(43408)},
        {"its afternoon as a number",
         [](ExcelFile& x) { return x.WriteValue(1, 0, 0, 0, 1, 1, rt::DataHora(QDate(2018, 11, 4), QTime(18, 0)), 0); },
         hex("03 00 0F 00 00 00 00 00 00 00 00") + duplo(43408.75)},
        {"integer cell rounds halves to even", [](ExcelFile& x) {
             return x.WriteValue(0, 0, 0, 0, 1, 1, 2.5, 0) | x.WriteValue(0, 0, 0, 0, 1, 2, 3.5, 0) |
                    x.WriteValue(0, 0, 0, 0, 1, 3, -32768, 0);
         },
         hex("02 00 09 00 00 00 00 00 00 00 00 02 00") + hex("02 00 09 00 00 00 01 00 00 00 00 04 00") +
             hex("02 00 09 00 00 00 02 00 00 00 00 00 80")},
        {"attribute bytes: locked, font 1 with format 2, right aligned",
         [](ExcelFile& x) { return x.WriteValue(1, 64, 3, 64, 65536, 256, 0.0, 2); },
         hex("03 00 0F 00 FF FF FF 00 40 42 03") + duplo(0.0)},
        {"unknown value type writes nothing", [](ExcelFile& x) { return x.WriteValue(7, 0, 0, 0, 1, 1, 1, 0); },
         QByteArray()},
        {"column width", [](ExcelFile& x) { return x.SetColumnWidth(1, 3, 20); }, hex("24 00 04 00 00 02 00 14")},
        {"grid lines on", [](ExcelFile& x) { x.PrintGridLines(true); return 0; }, hex("2B 00 02 00 01 00")},
        {"grid lines off", [](ExcelFile& x) { x.PrintGridLines(false); return 0; }, hex("2B 00 02 00 00 00")},
        {"sheet protection", [](ExcelFile& x) { x.ProtectSpreadsheet(true); return 0; }, hex("12 00 02 00 01 00")},
        {"left margin", [](ExcelFile& x) { return x.SetMargin(38, 0.75); }, hex("26 00 08 00") + duplo(0.75)},
        {"bold font", [](ExcelFile& x) { return x.SetFont(QStringLiteral("Arial"), 10, 1); },
         hex("31 00 0A 00 C8 00 01 00 05") + "Arial"},
        {"header", [](ExcelFile& x) { return x.SetHeader(QStringLiteral("&CRelatório")); },
         hex("14 00 0C 00 0B 26 43 52 65 6C 61 74 F3 72 69 6F")},
        {"footer", [](ExcelFile& x) { return x.SetFooter(QStringLiteral("P")); }, hex("15 00 02 00 01 50")},
        {"default row height", [](ExcelFile& x) { return x.SetDefaultRowHeight(12); }, hex("25 00 02 00 F0 00")},
        {"row height", [](ExcelFile& x) { return x.SetRowHeight(3, 15); },
         hex("08 00 10 00 02 00 00 00 00 01 2C 01 00 00 00 00 00 00 00 00")},
        {"page breaks are sorted and written last", [](ExcelFile& x) {
             const int s = x.InsertHorizPageBreak(30) | x.InsertHorizPageBreak(10) | x.InsertHorizPageBreak(10);
             x.Cell(1, 1, 1.0, 1);
             return s;
         },
         hex("03 00 0F 00 00 00 00 00 00 00 01") + duplo(1.0) + hex("1B 00 08 00 03 00 09 00 09 00 1D 00")},
        // The format's password record would carry the password in clear: nothing is written.
        {"file password", [](ExcelFile& x) { return x.SetFilePassword(QStringLiteral("segredo")); }, QByteArray()},
    };
    for (const CasoRegistro& c : casos) {
        SCOPED_TRACE(c.nome);
        ExcelFile xl;
        ASSERT_EQ(xl.CreateFile(caminho), 0);
        EXPECT_EQ(c.chamada(xl), 0);
        ASSERT_EQ(xl.CloseFile(), 0);
        const QByteArray arquivo = lerArquivo(caminho);
        EXPECT_EQ(arquivo.toHex(' '), (inicioEsperado() + c.esperado + kFim).toHex(' '));
        EXPECT_FALSE(arquivo.contains("segredo"));
    }
}

TEST_F(ExcelFileTest, FailingCallsWriteNothingAndReturnTheErrorNumber)
{
    const QString longo(256, u'x');
    const struct
    {
        const char* nome;
        std::function<int(ExcelFile&)> chamada;
        int status;
        const char* log;
    } casos[] = {
        {"text of 256 characters", [&](ExcelFile& x) { return x.WriteValue(2, 0, 1, 0, 1, 1, longo, 0); }, 6,
         "WriteValue - Erro: Overflow"},
        {"text that is not a number", [](ExcelFile& x) { return x.WriteValue(1, 0, 1, 0, 1, 1, QStringLiteral("abc"), 0); },
         13, "WriteValue - Erro: Type mismatch"},
        {"null value", [](ExcelFile& x) { return x.WriteValue(2, 0, 1, 0, 1, 1, QVariant(), 0); }, 94,
         "WriteValue - Erro: Invalid use of Null"},
        {"integer out of range", [](ExcelFile& x) { return x.WriteValue(0, 0, 1, 0, 1, 1, 32767.5, 0); }, 6, nullptr},
        {"format byte out of range", [](ExcelFile& x) { return x.WriteValue(1, 0, 1, 0, 1, 1, 1, 256); }, 6, nullptr},
        {"format plus font beyond a byte", [](ExcelFile& x) { return x.WriteValue(1, 192, 1, 0, 1, 1, 1, 64); }, 6,
         nullptr},
        {"negative alignment", [](ExcelFile& x) { return x.WriteValue(1, 0, -1, 0, 1, 1, 1, 0); }, 6, nullptr},
        {"row 0", [](ExcelFile& x) { return x.WriteValue(1, 0, 1, 0, 0, 1, 1, 0); }, 6, nullptr},
        {"column 65537", [](ExcelFile& x) { return x.WriteValue(1, 0, 1, 0, 1, 65537, 1, 0); }, 6, nullptr},
        {"column 0 in a width", [](ExcelFile& x) { return x.SetColumnWidth(0, 3, 10); }, 6,
         "SetColumnWidth - Erro: Overflow"},
        {"width of 128 characters", [](ExcelFile& x) { return x.SetColumnWidth(1, 1, 128); }, 6, nullptr},
        {"font height of 1639 points", [](ExcelFile& x) { return x.SetFont(QStringLiteral("Arial"), 1639, 0); }, 6,
         nullptr},
        {"font option outside a byte", [](ExcelFile& x) { return x.SetFont(QStringLiteral("Arial"), 10, 256); }, 6,
         nullptr},
        {"header of 256 characters", [&](ExcelFile& x) { return x.SetHeader(longo); }, 6, "SetHeader - Erro: Overflow"},
        {"footer of 256 characters", [&](ExcelFile& x) { return x.SetFooter(longo); }, 6, nullptr},
        {"row height of 1639 points", [](ExcelFile& x) { return x.SetRowHeight(1, 1639); }, 6, nullptr},
        {"default row height of 1639 points", [](ExcelFile& x) { return x.SetDefaultRowHeight(1639); }, 6, nullptr},
        {"page break at row 0", [](ExcelFile& x) { return x.InsertHorizPageBreak(0); }, 6, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ExcelFile xl;
        ASSERT_EQ(xl.CreateFile(caminho), 0);
        EXPECT_EQ(c.chamada(xl), c.status);
        ASSERT_EQ(xl.CloseFile(), 0);
        EXPECT_EQ(lerArquivo(caminho).toHex(' '), (inicioEsperado() + kFim).toHex(' '));
        if (c.log)
            EXPECT_TRUE(logDoDia().contains(QString::fromLatin1(c.log))) << logDoDia().toStdString();
    }
}

TEST_F(ExcelFileTest, CallsWithoutAnOpenFileReturn52)
{
    ExcelFile xl;
    // Nothing created yet: closing is harmless, writing is refused.
    EXPECT_EQ(xl.CloseFile(), 0);
    EXPECT_EQ(xl.WriteValue(1, 0, 1, 0, 1, 1, 1.0, 0), 52);
    EXPECT_EQ(xl.SetHeader(QStringLiteral("x")), 52);

    ASSERT_EQ(xl.CreateFile(caminho), 0);
    xl.Cell(1, 1, QStringLiteral("A"), 2);
    ASSERT_EQ(xl.CloseFile(), 0);
    const QByteArray fechado = lerArquivo(caminho);

    // After closing, every writing call is refused and the file stays as it was; callers close twice
    // in their clean-up.
    EXPECT_NE(xl.CloseFile(), 0);
    EXPECT_EQ(xl.WriteValue(2, 0, 1, 0, 1, 1, QStringLiteral("B"), 0), 52);
    EXPECT_EQ(xl.SetColumnWidth(1, 1, 10), 52);
    EXPECT_EQ(xl.SetFont(QStringLiteral("Arial"), 10, 0), 52);
    EXPECT_EQ(xl.SetMargin(38, 1.0), 52);
    EXPECT_EQ(xl.SetRowHeight(1, 10), 52);
    EXPECT_EQ(xl.SetDefaultRowHeight(10), 52);
    EXPECT_EQ(xl.SetFooter(QStringLiteral("x")), 52);
    EXPECT_EQ(xl.SetFilePassword(QStringLiteral("x")), 52);
    EXPECT_EQ(xl.InsertHorizPageBreak(2), 52);
    xl.PrintGridLines(true);
    xl.ProtectSpreadsheet(true);
    xl.Cell(2, 2, 1.0, 1);
    EXPECT_EQ(lerArquivo(caminho), fechado);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("CloseFile - Erro: Bad file name or number")));
}

TEST_F(ExcelFileTest, CreateFileReplacesAnOldFileAndReportsAFolderThatIsMissing)
{
    {
        QFile velho(caminho);
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write(QByteArray(100000, 'z'));
    }
    ExcelFile xl;
    ASSERT_EQ(xl.CreateFile(caminho), 0);
    ASSERT_EQ(xl.CloseFile(), 0);
    EXPECT_EQ(lerArquivo(caminho), inicioEsperado() + kFim);

    ExcelFile semPasta;
    const QString impossivel = pasta.filePath(QStringLiteral("nao/existe.xls"));
    EXPECT_NE(semPasta.CreateFile(impossivel), 0);
    EXPECT_EQ(semPasta.WriteValue(1, 0, 1, 0, 1, 1, 1.0, 0), 52);
    EXPECT_NE(semPasta.CloseFile(), 0);
    EXPECT_FALSE(QFile::exists(impossivel));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("CreateFile - Erro: ")));

    // A name held by a folder cannot be replaced: nothing is created, so closing is harmless.
    const QString ocupado = pasta.filePath(QStringLiteral("XLS_pasta.xls"));
    ASSERT_TRUE(QDir(pasta.path()).mkpath(QStringLiteral("XLS_pasta.xls/dentro")));
    ExcelFile naoSubstitui;
    EXPECT_EQ(naoSubstitui.CreateFile(ocupado), 70);
    EXPECT_EQ(naoSubstitui.WriteValue(1, 0, 1, 0, 1, 1, 1.0, 0), 52);
    EXPECT_EQ(naoSubstitui.CloseFile(), 0);
    EXPECT_TRUE(QFileInfo(ocupado).isDir());
}

// The page-break record counts its breaks in its 16-bit length: 32,766 breaks fill it.
TEST_F(ExcelFileTest, PageBreaksStopWhereTheirRecordIsFull)
{
    ExcelFile xl;
    ASSERT_EQ(xl.CreateFile(caminho), 0);
    for (int i = 1; i <= 32766; ++i)
        ASSERT_EQ(xl.InsertHorizPageBreak(i), 0) << i;
    EXPECT_EQ(xl.InsertHorizPageBreak(40000), 6);
    ASSERT_EQ(xl.CloseFile(), 0);
    const QByteArray arquivo = lerArquivo(caminho);
    const QByteArray inicio = inicioEsperado();
    ASSERT_EQ(arquivo.size(), inicio.size() + 4 + 2 + 2 * 32766 + 4);
    EXPECT_EQ(arquivo.mid(inicio.size(), 8).toHex(' '), hex("1B 00 FE FF FE 7F 00 00").toHex(' '));
}

TEST_F(ExcelFileTest, LargeSheetReadsBackRecordByRecord)
{
    // Enough cells to pass through the write buffer many times.
    constexpr int kLinhas = 60000;
    ExcelFile xl;
    ASSERT_EQ(xl.CreateFile(caminho), 0);
    ASSERT_EQ(xl.SetColumnWidth(1, 2, 12), 0);
    for (int r = 1; r <= kLinhas; ++r) {
        xl.Cell(qint16(r % 30000 + 1), 1, r * 0.5, 1);
        xl.Cell(qint16(r % 30000 + 1), 2, QStringLiteral("Linha %1").arg(r), 2);
        if (r % 20000 == 0)
            ASSERT_EQ(xl.InsertHorizPageBreak(r / 10), 0);
    }
    ASSERT_EQ(xl.CloseFile(), 0);

    const QList<Registro> regs = registros(lerArquivo(caminho));
    ASSERT_EQ(regs.size(), 26 + 1 + 2 * kLinhas + 1 + 1);
    EXPECT_EQ(regs[26].numero, 0x0024);
    for (int r = 1; r <= kLinhas; ++r) {
        const Registro& num = regs[26 + 2 * r - 1];
        const Registro& txt = regs[26 + 2 * r];
        ASSERT_EQ(num.numero, 0x0003);
        ASSERT_EQ(u16(num.dados, 0), r % 30000);
        double d = 0;
        std::memcpy(&d, num.dados.constData() + 7, 8);
        ASSERT_EQ(d, r * 0.5);
        ASSERT_EQ(txt.numero, 0x0004);
        ASSERT_EQ(txt.dados.mid(8), QStringLiteral("Linha %1").arg(r).toLatin1());
    }
    EXPECT_EQ(regs[regs.size() - 2].dados.toHex(' '), hex("03 00 CF 07 9F 0F 6F 17").toHex(' '));
    EXPECT_EQ(regs.last().numero, 0x000A);
}

TEST_F(ExcelFileTest, AFailedWriteIsReportedAndLogged)
{
    // A file-size limit makes the disk refuse the sheet part-way, as a full disk would.
    const auto antigo = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limite), 0);
    rlimit pequeno = limite;
    pequeno.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &pequeno), 0);

    // Each cell path: a number through WriteValue, the typed number path, a text. The call after the
    // refusal is refused as well, and closing says so.
    struct Resultado {
        int primeiroErro = 0, seguinte = 0, fechamento = 0;
    } resultados[3];
    for (int caminhoCelula = 0; caminhoCelula < 3; ++caminhoCelula) {
        const auto escreve = [caminhoCelula](ExcelFile& xl, int i) {
            const int linha = i / 2 + 1, coluna = i % 2 + 1;
            switch (caminhoCelula) {
            case 0:
                return xl.WriteValue(1, 0, 1, 0, linha, coluna, i * 1.0, 0);
            case 1:
                return xl.WriteNumber(0, 1, 0, linha, coluna, i * 1.0);
            default:
                return xl.WriteValue(2, 0, 1, 0, linha, coluna, QStringLiteral("Texto %1").arg(i), 0);
            }
        };
        Resultado& r = resultados[caminhoCelula];
        ExcelFile xl;
        if (xl.CreateFile(caminho) == 0) {
            // 120,000 cells (over 2 MB): more than the writer's buffer holds, so the refusal comes while writing.
            int i = 0;
            for (; i < 120000 && r.primeiroErro == 0; ++i)
                r.primeiroErro = escreve(xl, i);
            r.seguinte = escreve(xl, i);
            r.fechamento = xl.CloseFile();
        }
    }
    setrlimit(RLIMIT_FSIZE, &limite);
    std::signal(SIGXFSZ, antigo);

    for (const Resultado& r : resultados) {
        EXPECT_EQ(r.primeiroErro, 57);
        EXPECT_EQ(r.seguinte, 57);
        EXPECT_NE(r.fechamento, 0);
    }
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("WriteValue - Erro: Device I/O error")));
}

TEST(ExcelFileMKI, TwoBytesLowFirst)
{
    EXPECT_EQ(ExcelFile::MKI(0x1234), hex("34 12"));
    EXPECT_EQ(ExcelFile::MKI(-1), hex("FF FF"));
    EXPECT_EQ(ExcelFile::MKI(0), hex("00 00"));
}

// The typed number path writes the very bytes of WriteValue with a number, and fails the same way.
TEST_F(ExcelFileTest, TypedNumberPathWritesTheSameBytes)
{
    const QString outro = pasta.filePath(QStringLiteral("XLS_outro.xls"));
    ExcelFile a, b;
    ASSERT_EQ(a.CreateFile(caminho), 0);
    ASSERT_EQ(b.CreateFile(outro), 0);
    const double valores[] = {0.0, -1.5, 1e300, 123456.789, -0.0};
    int k = 0;
    for (double v : valores) {
        ++k;
        EXPECT_EQ(a.WriteValue(ExcelFile::xlsNumber, 64, 2, 1, k, k + 1, QVariant(v), 3), 0);
        EXPECT_EQ(b.WriteNumber(64, 2, 1, k, k + 1, v, 3), 0);
    }
    // The same verdict on every field at and beyond its limits (font, alignment, hidden, row, column,
    // format); accepted cells land in both files.
    struct Limite {
        qint32 fonte, alinhamento, oculto, linha, coluna, formato;
    } limites[] = {{0, 1, 0, 70000, 1, 0},     {0, 300, 0, 1, 1, 0},    {0, 1, 0, 0, 1, 0},
                   {0, 1, 0, -1, 1, 0},        {0, 1, 0, INT_MIN, 1, 0}, {0, 1, 0, 65536, 65536, 0},
                   {0, 1, 0, 65537, 1, 0},     {0, 1, 0, 1, 0, 0},      {0, 1, 0, 1, 65537, 0},
                   {0, 1, -1, 1, 1, 0},        {0, 1, 256, 1, 1, 0},    {0, -1, 0, 1, 1, 0},
                   {-64, 1, 0, 1, 1, 64},      {192, 1, 0, 1, 1, 63},   {192, 1, 0, 1, 1, 64},
                   {0, 1, 0, 1, 1, 255},       {0, 1, 0, 1, 1, 256},    {0, 1, 0, 1, 1, -1}};
    for (const Limite& l : limites)
        EXPECT_EQ(a.WriteValue(ExcelFile::xlsNumber, l.fonte, l.alinhamento, l.oculto, l.linha, l.coluna, QVariant(2.5), l.formato),
                  b.WriteNumber(l.fonte, l.alinhamento, l.oculto, l.linha, l.coluna, 2.5, l.formato))
            << l.linha << "," << l.coluna << " font " << l.fonte << " format " << l.formato;
    // Enough cells to fill the write buffer several times over.
    for (int i = 0; i < 50000; ++i) {
        a.WriteValue(ExcelFile::xlsNumber, 0, 1, 0, i / 20 + 1, i % 20 + 1, QVariant(i * 0.5));
        b.WriteNumber(0, 1, 0, i / 20 + 1, i % 20 + 1, i * 0.5);
    }
    ASSERT_EQ(a.CloseFile(), 0);
    ASSERT_EQ(b.CloseFile(), 0);
    EXPECT_EQ(lerArquivo(caminho), lerArquivo(outro));
    ExcelFile fechado;
    EXPECT_EQ(fechado.WriteNumber(0, 1, 0, 1, 1, 1.0), 52);
}
