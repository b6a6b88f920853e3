#include "AuxiliaresDeTeste.h"
#include "core/text/Runtime.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <clocale>
#include <iomanip>
#include <limits>
#include <thread>
#include <vector>
#include <cmath>

namespace {


struct NumeroMascara {
    double valor;
    const char* mascara;
    const char* esperado;
};

} // namespace

TEST(Runtime, FormatsNumbersWithTheMasksTheScreensUse)
{
    const NumeroMascara casos[] = {
        {1234.5, "###,###,##0.00", "1.234,50"},
        {-1234.5, "###,###,##0.00", "-1.234,50"},
        {0, "###,###,##0.00", "0,00"},
        {0.004, "###,###,##0.00", "0,00"},
        {-0.004, "###,###,##0.00", "0,00"},
        {9876543.4, "###,###,##0", "9.876.543"},
        {4321.5, "###0.00", "4321,50"},
        {1234567890.125, "###,###,###,##0.00", "1.234.567.890,13"},
        {1.005, "0.00", "1,01"},
        {2.5, "#####0", "3"},
        {-2.5, "#####0", "-3"},
        {0, "#####0", "0"},
        {0, "#", ""},
        {0, "##", ""},
        {0.4, "#", ""},
        {0.5, "#", "1"},
        {-0.5, "#", "-1"},
        {-0.4, "#", ""},
        {1e20, "###,###,##0.00", "100.000.000.000.000.000.000,00"},
        {123456789.987654321, "0.000000", "123456789,987654"},
        {0, "0", "0"},
        {7, "00", "07"},
        {123, "00", "123"},
        {5, "##000", "005"},
        {12.34, "##0.0", "12,3"},
        {-0.06, "##0.0", "-0,1"},
        {99.96, "##0.0", "100,0"},
        {12345678901.0, "###########0", "12345678901"},
        {1.5, "0.##0", "1,500"},
        {1.23456, "#0.##0", "1,235"},
        {10.5, "##0.#0", "10,50"},
        {2500, "###0,##0", "2.500"},
        {-2500, "###0,##0", "-2.500"},
        {0.25, "0%", "25%"},
        {0.12345, "0.00%", "12,35%"},
        {5, "#.##", "5,"},
        {1.5, ".00", "1,50"},
        {5, "\"R$ \"#,##0.00", "R$ 5,00"},
        {-5, "R$ #,##0.00", "-R$ 5,00"},
        {-5, "#,##0.00;(#,##0.00)", "(5,00)"},
        {0, "#,##0.00;(#,##0.00);\"zero\"", "zero"},
        {1234, "000000000000000", "000000000001234"},
        {1.5, "", "1,5"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(rt::Format(c.valor, QString::fromUtf8(c.mascara)), QString::fromUtf8(c.esperado))
            << c.valor << " with " << c.mascara;
}

// The number formatter keeps the masks it has read and finds a value's digits by integer arithmetic
// where that leaves no doubt; it gives, for every mask the screens use and every kind of value, the text
// the routine without those shortcuts gives: negatives, halves at every decimal place, values just off a
// half, zero, the smallest and largest values, NaN and infinities, and many values of every size.
TEST(Runtime, FormatShortcutsGiveTheGeneralRoutinesText)
{
    const char* const mascaras[] = {"###,###,##0.00", "###,###,###,##0.00", "##,###,##0.00", "###,###,##0", "###,###,###,##0",
                                    "#####0", "##0000", "###000", "0", "###########0", "###0.00", "##0.0", "###,###,##0.000",
                                    "0.000000", "0.00%", "0%", "#,##0.00;(#,##0.00);\"zero\"", "#.##", "0.##0", "\"R$ \"#,##0.00", "",
                                    "General Number"};
    std::vector<double> valores = {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, -2.5, 0.005, 0.015, 0.045, 0.125, 1.005, 9.995, 99.995,
                                   999999.995, 1234.5678, -1234.5678, 1e-5, 1e-6, 4.9999e-5, 0.00001234, 0.1, 0.3, 1.0 / 3.0,
                                   123456789012345.0, 999999999999999.0, 999999999999999.5, 1e15, 1e16, 1e20, 1e300, -1e300,
                                   std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                                   std::numeric_limits<double>::min(), std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    // Just below each power of ten, where 15 digits round up to the next one.
    for (int k = -7; k <= 16; ++k)
        for (double v = std::pow(10.0, k), i = 0; i < 3; ++i)
            valores.push_back(v = std::nextafter(v, 0.0));
    // Every size, and decimal halves (which are no halves in binary) at every place.
    quint64 x = 88172645463325252ULL;
    const auto proximo = [&x] {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return x;
    };
    for (int i = 0; i < 4000; ++i) {
        const double inteiro = double(proximo() % 100000000000ULL);
        const int casas = int(proximo() % 9);
        const double v = inteiro / std::pow(10.0, casas);
        valores.insert(valores.end(), {v, -v, v + 0.5 / std::pow(10.0, casas + 1), double(proximo() % 1000) + 0.005,
                                       std::ldexp(double(proximo() % (1ULL << 52)), int(proximo() % 120) - 90)});
    }
    int comparados = 0;
    for (const char* m : mascaras) {
        const QString mascara = QString::fromUtf8(m);
        for (double v : valores) {
            const QString geral = rt::geral::Format(v, mascara);
            ASSERT_EQ(rt::Format(v, mascara).toStdString(), geral.toStdString()) << std::setprecision(17) << v << " with \"" << m << '"';
            ++comparados;
        }
    }
    for (double v : valores)
        ASSERT_EQ(rt::CStr(v).toStdString(), rt::geral::CStr(v).toStdString()) << std::setprecision(17) << v;
    EXPECT_EQ(comparados, int(std::size(mascaras) * valores.size()));
    // The mask read is kept per mask: formatting through many masks in turn keeps each one's own.
    for (int volta = 0; volta < 3; ++volta)
        for (const char* m : mascaras)
            EXPECT_EQ(rt::Format(1234.5, QString::fromUtf8(m)), rt::geral::Format(1234.5, QString::fromUtf8(m))) << m;
}

// A thread keeps the masks it read, starting with none: its first masks are read whole, an empty one
// giving the general number text.
TEST(Runtime, AThreadsFirstMasksAreReadWhole)
{
    QString vazia, dinheiro, data;
    std::thread outra([&] {
        vazia = rt::Format(1.5, u"");
        dinheiro = rt::Format(1234.5, u"###,###,##0.00");
        data = rt::Format(rt::DataHora(QDate(2018, 11, 4), QTime(1, 0, 37)), u"dd/mm/yyyy hh:nn");
    });
    outra.join();
    EXPECT_EQ(vazia, QStringLiteral("1,5"));
    EXPECT_EQ(dinheiro, QStringLiteral("1.234,50"));
    EXPECT_EQ(data, QStringLiteral("04/11/2018 01:00"));
}

// A date's text through the screens' masks is its day and time as written, also on the days Brazil's
// clocks skipped midnight (15/10/2017, 04/11/2018), read the same way as Qt reads them.
TEST(Runtime, DateMasksGiveTheDayAndTimeAsWritten)
{
    const struct {
        const char* nosso;
        const char* qt;
    } mascaras[] = {{"dd/mm/yyyy", "dd/MM/yyyy"}, {"dd/mm/yyyy hh:nn", "dd/MM/yyyy HH:mm"}, {"dd/mm/yyyy hh:mm:ss", "dd/MM/yyyy HH:mm:ss"},
                    {"d/m/yy", "d/M/yy"}, {"yyyy-mm-dd hh:nn:ss", "yyyy-MM-dd HH:mm:ss"}, {"Short Date", "dd/MM/yyyy"},
                    {"DD/MM/YYYY HH:NN", "dd/MM/yyyy HH:mm"}, {"hh:nn:ss", "HH:mm:ss"}, {"dd-mm-yy", "dd-MM-yy"},
                    {"yyyy", "yyyy"}, {"h:n", "H:m"}, {"ddmmyyyyhhnnss", "ddMMyyyyHHmmss"}, {"\"em\" dd/mm", "'em' dd/MM"}};
    for (const QDate& dia : {QDate(2017, 10, 15), QDate(2018, 11, 4), QDate(2024, 2, 29), QDate(1899, 12, 31), QDate(2000, 1, 1)})
        for (const QTime& hora : {QTime(0, 0), QTime(0, 30, 5), QTime(1, 0, 37), QTime(23, 59, 59)}) {
            const QDateTime d = rt::DataHora(dia, hora);
            for (const auto& m : mascaras)
                EXPECT_EQ(rt::Format(d, QString::fromLatin1(m.nosso)).toStdString(), d.toString(QString::fromLatin1(m.qt)).toStdString())
                    << m.nosso << ' ' << d.toString(Qt::ISODate).toStdString();
        }
    EXPECT_EQ(rt::Format(QDateTime(), u"dd/mm/yyyy"), QString());
    // A mask asking for the long date writes it whole among the other masks kept.
    EXPECT_EQ(rt::Format(rt::DataHora(QDate(2018, 11, 4), QTime(1, 0)), u"dddddd (hh:nn)"),
              QString::fromUtf8("domingo, 4 de novembro de 2018 (01:00)"));
}

TEST(Runtime, GeneralNumberTextFollowsTheRunTime)
{
    const struct {
        double valor;
        const char* esperado;
    } casos[] = {
        {0, "0"},
        {-0.0, "0"},
        {1.5, "1,5"},
        {-987.5, "-987,5"},
        {100, "100"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1,23456789012346E+15"},
        {1e15, "1E+15"},
        {1.5e16, "1,5E+16"},
        {-1.5e16, "-1,5E+16"},
        {1e100, "1E+100"},
        {0.0001, "0,0001"},
        {0.00012345, "0,00012345"},
        {0.00001, "1E-05"},
        {-1e-7, "-1E-07"},
        {2.5e-10, "2,5E-10"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(rt::CStr(c.valor), QString::fromUtf8(c.esperado)) << c.valor;
}

TEST(Runtime, IgnoresTheMachineLocale)
{
    // Neither the C library nor Qt's default locale may leak into the fixed Brazilian rules.
    const char* antes = std::setlocale(LC_ALL, nullptr);
    const QByteArray guardado = antes ? QByteArray(antes) : QByteArray("C");
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const QLocale padrao;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(rt::Format(1234.5, u"###,###,##0.00"), QStringLiteral("1.234,50"));
    EXPECT_EQ(rt::CStr(1.5), QStringLiteral("1,5"));
    EXPECT_EQ(rt::CDbl(u"1.234,5").value_or(0), 1234.5);
    EXPECT_EQ(rt::Format(D(2024, 6, 3), u"dddd, dd/mmm"), QStringLiteral("segunda-feira, 03/jun"));
    QLocale::setDefault(padrao);
    std::setlocale(LC_ALL, guardado.constData());
}

TEST(Runtime, NumericTestAndRegionalConversion)
{
    const struct {
        const char* texto;
        bool numerico;
        double valor;
    } casos[] = {
        {"12", true, 12},
        {"  12  ", true, 12},
        {"1.234,56", true, 1234.56},
        {"1.234.567", true, 1234567},
        {"0,5", true, 0.5},
        {",5", true, 0.5},
        {"1,", true, 1},
        {"1.5", true, 15}, // "." groups thousands under Brazilian settings
        {"-3,25", true, -3.25},
        {"+3", true, 3},
        {"3-", true, -3},
        {"(3,5)", true, -3.5},
        {"1e3", true, 1000},
        {"1E-2", true, 0.01},
        {"2D2", true, 200},
        {"R$ 10,50", true, 10.5},
        {"10,50 R$", true, 10.5},
        {"&H10", true, 16},
        {"&hff", true, 255},
        {"&HFFFF", true, -1},
        {"&H10000", true, 65536},
        {"&HFFFFFFFF", true, -1},
        {"&O17", true, 15},
        {"", false, 0},
        {"   ", false, 0},
        {"abc", false, 0},
        {"12abc", false, 0},
        {"1,2,3", false, 0},
        {"1e", false, 0},
        {"--1", false, 0},
        {"(3", false, 0},
        {".5", false, 0},
        {"&H", false, 0},
        {"&H100000000", false, 0},
        {"1e400", false, 0},
    };
    for (const auto& c : casos) {
        const QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(rt::IsNumeric(t), c.numerico) << c.texto;
        const auto v = rt::CDbl(t);
        EXPECT_EQ(v.has_value(), c.numerico) << c.texto;
        if (v)
            EXPECT_DOUBLE_EQ(*v, c.valor) << c.texto;
    }
}

TEST(Runtime, ValReadsTheLeadingNumberWithAPoint)
{
    const struct {
        const char* texto;
        double valor;
    } casos[] = {
        {"", 0},          {"abc", 0},       {"12", 12},           {"  -3.5abc", -3.5},
        {"1,5", 1},       {"1 2 3", 123},   {"\t4\n2", 42},       {".5", 0.5},
        {"1e3", 1000},    {"1e", 1},        {"2.5E-1x", 0.25},    {"+7", 7},
        {"-", 0},         {"+-1", 0},       {"1.2.3", 1.2},       {"&H10", 16},
        {"&HFFFF", -1},   {"&O17", 15},     {"&HZZ", 0},          {"12.", 12},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(rt::Val(QString::fromUtf8(c.texto)), c.valor) << c.texto;
}

TEST(Runtime, WholeNumbersRoundHalvesToEven)
{
    const struct {
        double valor;
        int inteiro;
    } casos[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},    {3.5, 4},   {-0.5, 0}, {-1.5, -2},
        {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7, 7},    {32767.4, 32767},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(rt::CInt(c.valor).value(), c.inteiro) << c.valor;
        EXPECT_EQ(rt::CLng(c.valor).value(), c.inteiro) << c.valor;
        EXPECT_EQ(rt::Round(c.valor), c.inteiro) << c.valor;
    }
    EXPECT_FALSE(rt::CInt(32767.5).has_value());
    EXPECT_FALSE(rt::CInt(-32768.6).has_value());
    EXPECT_EQ(rt::CInt(-32768.4).value(), -32768);
    EXPECT_EQ(rt::CLng(2147483647.4).value(), 2147483647);
    EXPECT_FALSE(rt::CLng(2147483647.5).has_value());
    EXPECT_EQ(rt::CLng(u"2,5").value(), 2);
    EXPECT_EQ(rt::CLng(u"1.234").value(), 1234);
    EXPECT_FALSE(rt::CLng(u"abc").has_value());
    EXPECT_EQ(rt::CInt(u" 3,5 ").value(), 4);

    EXPECT_DOUBLE_EQ(rt::Round(0.125, 2), 0.12);
    EXPECT_DOUBLE_EQ(rt::Round(0.375, 2), 0.38);
    EXPECT_DOUBLE_EQ(rt::Round(1.23456, 3), 1.235);
    EXPECT_DOUBLE_EQ(rt::Round(-1.5, 0), -2);

    const struct {
        double valor, fix, inteiro;
    } partes[] = {{7.8, 7, 7}, {-7.8, -7, -8}, {-7, -7, -7}, {0.2, 0, 0}, {-0.2, 0, -1}};
    for (const auto& c : partes) {
        EXPECT_EQ(rt::Fix(c.valor), c.fix) << c.valor;
        EXPECT_EQ(rt::Int(c.valor), c.inteiro) << c.valor;
    }
}

TEST(Runtime, FormatsDatesWithPortugueseNames)
{
    const QDateTime d = D(2024, 6, 3, 9, 5, 7); // a Monday
    const struct {
        const char* mascara;
        const char* esperado;
    } casos[] = {
        {"dd/mm/yyyy", "03/06/2024"},
        {"d/m/yy", "3/6/24"},
        {"dd/mm/yyyy hh:mm", "03/06/2024 09:05"},
        {"dd/mm/yyyy hh:nn", "03/06/2024 09:05"},
        {"dd/mm/yyyy hh:mm:ss", "03/06/2024 09:05:07"},
        {"dd/MM/yyyy HH:mm", "03/06/2024 09:05"},
        {"mm/dd/yyyy hh:mm:ss", "06/03/2024 09:05:07"},
        {"yyyy-mm-dd", "2024-06-03"},
        {"yyyy-MM-dd", "2024-06-03"},
        {"hh:mm", "09:05"},
        {"h:n:s", "9:5:7"},
        {"mm:ss", "05:07"},
        {"mm/yyyy", "06/2024"},
        {"dd/mmm", "03/jun"},
        {"dd/mmm/yyyy", "03/jun/2024"},
        {"mmm/yy", "jun/24"},
        {"mmmm", "junho"},
        {"ddd", "seg"},
        {"dddd", "segunda-feira"},
        {"yyyymmddhhnnss", "20240603090507"},
        {"\"dia\" d", "dia 3"},
        {"q", "2"},
        {"y", "155"},
        {"w", "2"},
        {"ddddd", "03/06/2024"},
        {"Short Date", "03/06/2024"},
        {"Long Date", "segunda-feira, 3 de junho de 2024"},
        {"Short Time", "09:05"},
        {"Long Time", "09:05:07"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(rt::Format(d, QString::fromUtf8(c.mascara)), QString::fromUtf8(c.esperado)) << c.mascara;

    EXPECT_EQ(rt::Format(D(2023, 3, 4), u"dddd dd mmmm mmm"), QString::fromUtf8("sábado 04 março mar"));
    EXPECT_EQ(rt::Format(D(2023, 12, 5), u"mmm ddd"), QString::fromUtf8("dez ter"));
    EXPECT_EQ(rt::Format(QDateTime(), u"dd/mm/yyyy"), QString());
    // A mask asking for the long date writes it whole among the other masks kept.
    EXPECT_EQ(rt::Format(rt::DataHora(QDate(2018, 11, 4), QTime(1, 0)), u"dddddd (hh:nn)"),
              QString::fromUtf8("domingo, 4 de novembro de 2018 (01:00)"));
}

TEST(Runtime, DateTextBothWays)
{
    const struct {
        QDateTime data;
        const char* texto;
    } exibicao[] = {
        {D(2024, 6, 15), "15/06/2024"},
        {D(2024, 6, 15, 13, 45, 7), "15/06/2024 13:45:07"},
        {D(2024, 6, 15, 0, 0, 1), "15/06/2024 00:00:01"},
        {D(1899, 12, 30, 10, 30), "10:30:00"},
        {D(2017, 10, 15), "15/10/2017"},
        {D(2018, 11, 4, 0, 30), "04/11/2018 00:30:00"},
    };
    // A date formatted with no mask, or with the general date's name in any case, is its general text.
    for (const auto& c : exibicao) {
        EXPECT_EQ(rt::CStr(c.data), QString::fromUtf8(c.texto)) << c.texto;
        for (const QStringView mascara : {u"", u"General Date", u"general date"})
            EXPECT_EQ(rt::Format(c.data, mascara), QString::fromUtf8(c.texto)) << c.texto << ' ' << mascara.toString().toStdString();
    }
    EXPECT_EQ(rt::CStr(QDateTime()), QString());

    const struct {
        const char* texto;
        QDateTime data; // invalid: not a date
    } leitura[] = {
        {"15/06/2024", D(2024, 6, 15)},
        {" 5/6/2024 ", D(2024, 6, 5)},
        {"15/06/2024 13:45:07", D(2024, 6, 15, 13, 45, 7)},
        {"15/06/2024 13:45", D(2024, 6, 15, 13, 45)},
        {"15/06/24", D(2024, 6, 15)},
        {"15/06/29", D(2029, 6, 15)},
        {"15/06/30", D(1930, 6, 15)},
        {"15-06-2024", D(2024, 6, 15)},
        {"15.06.2024", D(2024, 6, 15)},
        {"29/02/2024", D(2024, 2, 29)},
        {"10:30", D(1899, 12, 30, 10, 30)},
        {"29/02/2023", QDateTime()},
        {"31/04/2024", QDateTime()},
        {"15/13/2024", QDateTime()},
        {"15/06/2024 24:00", QDateTime()},
        {"15/06/2024 10:60", QDateTime()},
        {"15/06/202", QDateTime()},
        {"15/06-2024", QDateTime()},
        {"15/06/2024x", QDateTime()},
        {"", QDateTime()},
        {"abc", QDateTime()},
    };
    for (const auto& c : leitura) {
        const auto d = rt::CDate(QString::fromUtf8(c.texto));
        EXPECT_EQ(d.has_value(), c.data.isValid()) << c.texto;
        EXPECT_EQ(rt::IsDate(QString::fromUtf8(c.texto)), c.data.isValid()) << c.texto;
        if (d && c.data.isValid())
            EXPECT_EQ(*d, c.data) << c.texto;
    }
}

// A date is the day and time as written, with no time zone, also on the days Brazil's clocks went
// forward at midnight (15/10/2017, 04/11/2018: no 00:00 to 00:59 in the zone the tests run in):
// read, built, shown, added to, compared.
TEST(Runtime, DatesAreTheDayAndTimeAsWrittenOnTheDaysTheClocksWentForward)
{
    const struct {
        const char* texto;
        QDate dia;
        QTime hora;
    } casos[] = {{"17/10/2010 00:15", QDate(2010, 10, 17), QTime(0, 15)},
                 {"17/10/2010", QDate(2010, 10, 17), QTime(0, 0)},
                 {"15/10/2017", QDate(2017, 10, 15), QTime(0, 0)},
                 {"15/10/2017 13:30", QDate(2017, 10, 15), QTime(13, 30)},
                 {"04/11/2018", QDate(2018, 11, 4), QTime(0, 0)},
                 {"04/11/2018 00:45:30", QDate(2018, 11, 4), QTime(0, 45, 30)}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        QDate dia;
        QTime hora;
        ASSERT_TRUE(rt::LeDataHora(QString::fromLatin1(c.texto), dia, hora));
        EXPECT_EQ(dia, c.dia);
        EXPECT_EQ(hora, c.hora);
        const auto d = rt::CDate(QString::fromLatin1(c.texto));
        ASSERT_TRUE(d.has_value());
        ASSERT_TRUE(d->isValid());
        EXPECT_EQ(d->date(), c.dia);
        EXPECT_EQ(d->time(), c.hora);
        EXPECT_EQ(*d, rt::DataHora(c.dia, c.hora));
        EXPECT_EQ(rt::Format(*d, u"dd/mm/yyyy hh:nn:ss"),
                  c.dia.toString(QStringLiteral("dd/MM/yyyy ")) + c.hora.toString(QStringLiteral("HH:mm:ss")));
    }
    EXPECT_EQ(rt::CStr(D(2018, 11, 4)), QStringLiteral("04/11/2018"));
    EXPECT_EQ(rt::CStr(D(2018, 11, 4, 0, 30)), QStringLiteral("04/11/2018 00:30:00"));
    EXPECT_EQ(rt::DateSerial(2018, 11, 4).date(), QDate(2018, 11, 4));
    EXPECT_EQ(rt::DateSerial(2017, 10, 15).time(), QTime(0, 0));

    const struct {
        const char* intervalo;
        qint64 n;
        QDateTime de, para;
    } somas[] = {
        {"d", 1, D(2018, 11, 3), D(2018, 11, 4)},
        {"m", 1, D(2018, 10, 4), D(2018, 11, 4)},
        {"ww", 1, D(2017, 10, 8), D(2017, 10, 15)},
        {"h", 1, D(2018, 11, 3, 23, 30), D(2018, 11, 4, 0, 30)},
        {"n", -30, D(2018, 11, 4, 0, 15), D(2018, 11, 3, 23, 45)},
        {"h", 24, D(2017, 10, 14, 12), D(2017, 10, 15, 12)},
    };
    for (const auto& c : somas) {
        const QDateTime r = rt::DateAdd(QString::fromUtf8(c.intervalo), c.n, c.de);
        EXPECT_EQ(r.date(), c.para.date()) << c.intervalo << " " << c.n;
        EXPECT_EQ(r.time(), c.para.time()) << c.intervalo << " " << c.n;
    }
    // An hour of the day is an hour: the zone's missing hour plays no part.
    EXPECT_EQ(rt::DateDiff(u"h", D(2018, 11, 3, 23), D(2018, 11, 4, 1)), 2);
    EXPECT_EQ(rt::DateDiff(u"n", D(2018, 11, 3, 23, 59), D(2018, 11, 4, 0, 1)), 2);
    EXPECT_EQ(D(2018, 11, 4).secsTo(D(2018, 11, 4, 1)), 3600);
    EXPECT_EQ(D(2017, 10, 14).daysTo(D(2017, 10, 16)), 2);
    EXPECT_EQ(rt::DatePart(u"h", D(2018, 11, 4, 0, 30)), 0);
    EXPECT_LT(D(2018, 11, 3, 23, 59), D(2018, 11, 4, 0, 30));
    EXPECT_LT(D(2018, 11, 4, 0, 30), D(2018, 11, 4, 1));
    EXPECT_EQ(D(2018, 11, 4, 0, 30).addSecs(1800), D(2018, 11, 4, 1));
}

// Now and Date are the machine's wall clock as such a value: the local date and hour, no zone.
TEST(Runtime, NowAndDateAreTheLocalWallClockWithoutTheZone)
{
    const QDate antes = QDate::currentDate();
    const QTime hora = QTime::currentTime();
    const QDateTime agora = rt::Now();
    const QDateTime hoje = rt::Date();
    const QDate depois = QDate::currentDate();
    EXPECT_EQ(agora.timeSpec(), Qt::UTC);
    EXPECT_TRUE(agora.date() == antes || agora.date() == depois);
    const int ms = std::abs(hora.msecsTo(agora.time()));
    EXPECT_TRUE(ms < 60000 || ms > 86400000 - 60000) << ms;
    EXPECT_TRUE(hoje.date() == antes || hoje.date() == depois);
    EXPECT_EQ(hoje.time(), QTime(0, 0));
    EXPECT_EQ(hoje, rt::DataHora(hoje.date()));
}

TEST(Runtime, DateArithmeticByInterval)
{
    const struct {
        const char* intervalo;
        qint64 n;
        QDateTime de, para;
    } somas[] = {
        {"m", 1, D(2024, 1, 31), D(2024, 2, 29)},
        {"m", 1, D(2023, 1, 31), D(2023, 2, 28)},
        {"m", -1, D(2024, 3, 31), D(2024, 2, 29)},
        {"m", 13, D(2023, 12, 15), D(2025, 1, 15)},
        {"yyyy", 1, D(2024, 2, 29), D(2025, 2, 28)},
        {"yyyy", 4, D(2024, 2, 29), D(2028, 2, 29)},
        {"q", 1, D(2024, 11, 30), D(2025, 2, 28)},
        {"d", 1, D(2024, 12, 31, 8), D(2025, 1, 1, 8)},
        {"y", -1, D(2024, 3, 1), D(2024, 2, 29)},
        {"w", 3, D(2024, 6, 1), D(2024, 6, 4)},
        {"ww", 2, D(2024, 6, 1), D(2024, 6, 15)},
        {"h", 25, D(2024, 6, 1, 23), D(2024, 6, 3, 0)},
        {"n", -1, D(2024, 1, 1), D(2023, 12, 31, 23, 59)},
        {"s", 90, D(2024, 6, 1, 10, 59, 30), D(2024, 6, 1, 11, 1)},
        {"D", 2, D(2024, 6, 1), D(2024, 6, 3)},
        {"x", 2, D(2024, 6, 1), D(2024, 6, 1)},
    };
    for (const auto& c : somas)
        EXPECT_EQ(rt::DateAdd(QString::fromUtf8(c.intervalo), c.n, c.de), c.para)
            << c.intervalo << " " << c.n << " " << c.de.toString().toStdString();

    const struct {
        const char* intervalo;
        QDateTime a, b;
        qint64 diferenca;
    } diferencas[] = {
        {"d", D(2024, 6, 1, 23, 59), D(2024, 6, 2, 0, 1), 1},
        {"d", D(2024, 6, 2, 0, 1), D(2024, 6, 1, 23, 59), -1},
        {"d", D(2024, 6, 1), D(2024, 6, 1, 23, 59), 0},
        {"d", D(2024, 1, 1), D(2025, 1, 1), 366},
        {"m", D(2024, 1, 31), D(2024, 2, 1), 1},
        {"m", D(2023, 11, 1), D(2024, 2, 28), 3},
        {"yyyy", D(2024, 12, 31), D(2025, 1, 1), 1},
        {"q", D(2024, 3, 31), D(2024, 4, 1), 1},
        {"h", D(2024, 6, 1, 10, 59), D(2024, 6, 1, 11, 0), 1},
        {"h", D(2024, 6, 1, 10, 0), D(2024, 6, 1, 10, 59), 0},
        {"n", D(2024, 6, 1, 10, 0, 59), D(2024, 6, 1, 10, 1, 0), 1},
        {"s", D(2024, 6, 1), D(2024, 6, 2), 86400},
        {"w", D(2024, 6, 1), D(2024, 6, 14), 1},
        {"w", D(2024, 6, 14), D(2024, 6, 1), -1},
        {"ww", D(2024, 6, 1), D(2024, 6, 2), 1}, // Saturday to Sunday
        {"ww", D(2024, 6, 2), D(2024, 6, 8), 0},
    };
    for (const auto& c : diferencas)
        EXPECT_EQ(rt::DateDiff(QString::fromUtf8(c.intervalo), c.a, c.b), c.diferenca) << c.intervalo;

    const QDateTime d = D(2024, 6, 3, 9, 5, 7);
    const struct {
        const char* intervalo;
        int parte;
    } partes[] = {{"yyyy", 2024}, {"q", 2}, {"m", 6}, {"y", 155}, {"d", 3}, {"w", 2},
                  {"ww", 23},     {"h", 9}, {"n", 5}, {"s", 7}};
    for (const auto& c : partes)
        EXPECT_EQ(rt::DatePart(QString::fromUtf8(c.intervalo), d), c.parte) << c.intervalo;
    EXPECT_EQ(rt::DatePart(u"ww", D(2022, 1, 1)), 1);  // a Saturday
    EXPECT_EQ(rt::DatePart(u"ww", D(2022, 1, 2)), 2);  // the next Sunday opens week 2
    EXPECT_EQ(rt::DatePart(u"ww", D(2023, 12, 31)), 53);

    const struct {
        QDate data;
        int diaSemana;
    } semana[] = {{QDate(2024, 6, 2), 1}, {QDate(2024, 6, 3), 2}, {QDate(2024, 6, 8), 7}};
    for (const auto& c : semana)
        EXPECT_EQ(rt::Weekday(c.data), c.diaSemana) << c.data.toString().toStdString();

    EXPECT_EQ(rt::UltimoDiaDoMes(QDate(2024, 2, 10)), QDate(2024, 2, 29));
    EXPECT_EQ(rt::UltimoDiaDoMes(QDate(2023, 2, 10)), QDate(2023, 2, 28));
    EXPECT_EQ(rt::UltimoDiaDoMes(QDate(2024, 12, 31)), QDate(2024, 12, 31));

    const struct {
        int a, m, d;
        QDateTime esperado;
    } series[] = {
        {2024, 2, 30, D(2024, 3, 1)}, {2024, 13, 1, D(2025, 1, 1)}, {2024, 3, 0, D(2024, 2, 29)},
        {2024, 0, 1, D(2023, 12, 1)}, {2024, -1, 15, D(2023, 11, 15)}, {24, 6, 1, D(2024, 6, 1)},
        {99, 1, 1, D(1999, 1, 1)},    {2024, 1, -30, D(2023, 12, 1)},
    };
    for (const auto& c : series)
        EXPECT_EQ(rt::DateSerial(c.a, c.m, c.d), c.esperado) << c.a << "-" << c.m << "-" << c.d;
    EXPECT_EQ(rt::DataZero(), D(1899, 12, 30));
}

TEST(Runtime, TextRoutines)
{
    EXPECT_EQ(rt::Trim(u"  a b \t "), QStringLiteral("a b \t"));
    EXPECT_EQ(rt::LTrim(u"  a  "), QStringLiteral("a  "));
    EXPECT_EQ(rt::RTrim(u"  a  "), QStringLiteral("  a"));
    EXPECT_EQ(rt::Trim(u"\ta\t"), QStringLiteral("\ta\t"));
    EXPECT_EQ(rt::Trim(u"   "), QString());

    const struct {
        qsizetype inicio, tamanho;
        const char* esperado;
    } meios[] = {{1, 2, "ab"}, {2, -1, "bcde"}, {4, 10, "de"}, {6, 1, ""}, {0, 2, "ab"}, {3, 0, ""}};
    for (const auto& c : meios)
        EXPECT_EQ(rt::Mid(u"abcde", c.inicio, c.tamanho), QString::fromUtf8(c.esperado)) << c.inicio;
    EXPECT_EQ(rt::Left(u"abc", 2), QStringLiteral("ab"));
    EXPECT_EQ(rt::Left(u"abc", 9), QStringLiteral("abc"));
    EXPECT_EQ(rt::Left(u"abc", -1), QString());
    EXPECT_EQ(rt::Right(u"abc", 2), QStringLiteral("bc"));
    EXPECT_EQ(rt::Right(u"abc", 9), QStringLiteral("abc"));

    EXPECT_EQ(rt::UCase(QString::fromUtf8("ação é")), QString::fromUtf8("AÇÃO É"));
    EXPECT_EQ(rt::LCase(QString::fromUtf8("AÇÃO É")), QString::fromUtf8("ação é"));
    EXPECT_EQ(rt::Space(3), QStringLiteral("   "));
    EXPECT_EQ(rt::Space(-1), QString());
    EXPECT_EQ(rt::String(4, u'-'), QStringLiteral("----"));

    const struct {
        qsizetype inicio;
        const char *texto, *procurado;
        bool caixa;
        qsizetype posicao;
    } buscas[] = {
        {1, "abcabc", "bc", false, 2}, {3, "abcabc", "bc", false, 5}, {1, "abc", "x", false, 0},
        {1, "abc", "", false, 1},      {2, "abc", "", false, 2},      {9, "abc", "", false, 0},
        {1, "", "a", false, 0},        {1, "ABC", "b", false, 0},     {1, "ABC", "b", true, 2},
    };
    for (const auto& c : buscas)
        EXPECT_EQ(rt::InStr(c.inicio, QString::fromUtf8(c.texto), QString::fromUtf8(c.procurado), c.caixa),
                  c.posicao)
            << c.texto << " / " << c.procurado;
    EXPECT_EQ(rt::InStr(u"abc", u"c"), 3);

    EXPECT_EQ(rt::Replace(u"a'b'c", u"'", u"''"), QStringLiteral("a''b''c"));
    EXPECT_EQ(rt::Replace(u"aXbx", u"x", u"-", true), QStringLiteral("a-b-"));
    EXPECT_EQ(rt::Replace(u"abc", u"", u"-"), QStringLiteral("abc"));

    EXPECT_EQ(rt::LSet(u"abc", 5), QStringLiteral("abc  "));
    EXPECT_EQ(rt::RSet(u"abc", 5), QStringLiteral("  abc"));
    EXPECT_EQ(rt::LSet(u"abcdef", 3), QStringLiteral("abc"));
    EXPECT_EQ(rt::RSet(u"abcdef", 3), QStringLiteral("abc"));
    EXPECT_EQ(rt::RSet(u"abc", 0), QString());
}

TEST(Runtime, AccentedLettersThroughTheAnsiCodePage)
{
    const QString texto = QString::fromUtf8("Razão Social: Ótica São João – €5");
    const QByteArray ansi = rt::ToAnsi(texto);
    EXPECT_EQ(ansi.size(), texto.size());
    EXPECT_EQ(static_cast<unsigned char>(ansi[3]), 0xE3); // ã
    EXPECT_EQ(rt::FromAnsi(ansi), texto);
    EXPECT_EQ(rt::ToAnsi(QString::fromUtf8("日本")), QByteArray("??"));
    EXPECT_EQ(rt::UCase(rt::FromAnsi(QByteArray("\xe7\xe3o"))), QString::fromUtf8("ÇÃO"));
}
