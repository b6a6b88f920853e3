#include "AuxiliaresDeTeste.h"
#include "core/text/modLiterais.h"

#include "PastaPrograma.h"
#include "core/text/Runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using LiteraisTest = PastaProgramaTest;


} // namespace

TEST_F(LiteraisTest, QuotingDoublesEveryApostrophe)
{
    const struct {
        const char *texto, *dobrado;
    } casos[] = {
        {"", ""},
        {"abc", "abc"},
        {"D'Ávila", "D''Ávila"},
        {"'", "''"},
        {"''x'", "''''x''"},
        {"x'; DROP TABLE QVR_EMPRESAS; --", "x''; DROP TABLE QVR_EMPRESAS; --"},
    };
    for (const auto& c : casos) {
        const QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(DobraApostrofos(t), QString::fromUtf8(c.dobrado)) << c.texto;
        EXPECT_EQ(SqlQuote(t), u'\'' + QString::fromUtf8(c.dobrado) + u'\'') << c.texto;
    }
}

TEST_F(LiteraisTest, DateLiteralsAreMonthFirstWhateverTheSettings)
{
    const struct {
        QDateTime data;
        bool segundos;
        const char* literal;
    } casos[] = {
        {D(2026, 6, 15, 13, 45, 7), true, "'06/15/2026 13:45:07'"},
        {D(2026, 6, 15, 13, 45, 7), false, "'06/15/2026 13:45'"},
        {D(2024, 1, 2, 9, 5, 59), false, "'01/02/2024 09:05'"},
        {D(2024, 12, 31), true, "'12/31/2024 00:00:00'"},
        {D(2024, 12, 31, 23, 59, 59), true, "'12/31/2024 23:59:59'"},
        // Wall-clock times held in UTC (as the demand-history import holds a file's times): also the
        // first hour of the days Brazil's clocks went forward, which its time zone skips.
        {rt::DataHora(QDate(2010, 10, 17), QTime(0, 15)), true, "'10/17/2010 00:15:00'"},
        {rt::DataHora(QDate(2018, 11, 4)), false, "'11/04/2018 00:00'"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatDateSQL(c.data, tbSQLServer, c.segundos), QString::fromUtf8(c.literal)) << c.literal;
    EXPECT_EQ(FormatDateSQL(D(2026, 6, 15, 1, 2, 3), tbSQLServer), QStringLiteral("'06/15/2026 01:02:03'"));
    EXPECT_TRUE(logDoDia().isEmpty());

    EXPECT_EQ(FormatDateSQL(QDateTime(), tbSQLServer), QString());
    EXPECT_TRUE(logDoDia().contains(QStringLiteral(" - Funcoes::FormatDateSQL - "))) << logDoDia().toStdString();
}

TEST_F(LiteraisTest, NumberLiteralsReadBackAsTheSameNumber)
{
    const struct {
        double valor;
        const char* literal;
    } casos[] = {
        {0, "0"},
        {12, "12"},
        {-12, "-12"},
        {1.5, "1.5"},
        {987.5, "987.5"},
        {-0.25, "-0.25"},
        {1234567.89, "1234567.89"},
        {0.1 + 0.2, "0.3"},
        {0.0001, "0.0001"},
        {0.0000001, "0"},
        {0.000004, "0"},
        {123456789012345.0, "123456789012345"},
        {2147483647.0, "2147483647"},
        {1e16, "1E+16"},
        {1.5e16, "1.5E+16"},
        // Negative values in exponent form keep sign and size.
        {-1e-7, "-1E-07"},
        {-2.5e-6, "-2.5E-06"},
        {-1.5e16, "-1.5E+16"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(FormatNumSQL(c.valor), QString::fromUtf8(c.literal)) << c.valor;
        EXPECT_EQ(DblToStr(c.valor), QString::fromUtf8(c.literal)) << c.valor;
    }
    EXPECT_TRUE(logDoDia().isEmpty());

    EXPECT_EQ(FormatNumSQL(std::numeric_limits<double>::infinity()), QStringLiteral("1e-20"));
    EXPECT_EQ(DblToStr(std::nan("")), QStringLiteral("1e-20"));
    const QString linhas = logDoDia();
    EXPECT_TRUE(linhas.contains(QStringLiteral(" - TWB::FormatNumSQL - "))) << linhas.toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral(". TagValue: inf"))) << linhas.toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral(" - DblToStr - "))) << linhas.toStdString();
}

TEST_F(LiteraisTest, NumbersInBoxesReadAsTheBoxShowsThem)
{
    // `caixa` is the text the box takes when the number is pasted; nullptr: no number.
    const struct {
        const char* texto;
        std::optional<double> valor;
        const char* caixa;
    } casos[] = {
        {"12", 12, "12"},
        {"0,5", 0.5, "0,5"},
        {" 7,25 ", 7.25, "7,25"},
        {"-3,5", -3.5, "-3,5"},
        {"+3,5", 3.5, "3,5"},
        {",5", 0.5, "0,5"},
        {"1,", 1, "1"},
        // Thousands grouped by points, as the boxes show amounts.
        {"1.234,50", 1234.5, "1234,50"},
        {"9.876,54", 9876.54, "9876,54"},
        {"1.234", 1234, "1234"},
        {"1.234.567", 1234567, "1234567"},
        {"1.234.567,8", 1234567.8, "1234567,8"},
        {"R$ 1.500,00", 1500, "1500,00"},
        {"1.500,00 R$", 1500, "1500,00"},
        // A point that groups nothing is the decimal point the user typed.
        {"0.5", 0.5, "0,5"},
        {"1.5", 1.5, "1,5"},
        {"9876.54", 9876.54, "9876,54"},
        {"0.500", 0.5, "0,500"},
        {"12.3456", 12.3456, "12,3456"},
        {"-1.5", -1.5, "-1,5"},
        // Not a number as a box shows one: refused, never 0 or another figure.
        {"", std::nullopt, nullptr},
        {"   ", std::nullopt, nullptr},
        {"abc", std::nullopt, nullptr},
        {"1e3", std::nullopt, nullptr},
        {"2D-1", std::nullopt, nullptr},
        {"&H10", std::nullopt, nullptr},
        {"12abc", std::nullopt, nullptr},
        {"1,2,3", std::nullopt, nullptr},
        {"9,876.54", std::nullopt, nullptr},
        {"12.34,5", std::nullopt, nullptr},
        {"1.2.3", std::nullopt, nullptr},
        {"1.234.56", std::nullopt, nullptr},
        {".", std::nullopt, nullptr},
        {",", std::nullopt, nullptr},
        {"--1", std::nullopt, nullptr},
        {"R$", std::nullopt, nullptr},
    };
    for (const auto& c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        const std::optional<double> lido = LeNumeroDigitado(texto);
        ASSERT_EQ(lido.has_value(), c.valor.has_value()) << c.texto;
        if (c.valor)
            EXPECT_DOUBLE_EQ(*lido, *c.valor) << c.texto;
        EXPECT_DOUBLE_EQ(TextoParaNumero(texto), c.valor.value_or(0)) << c.texto;
        const std::optional<QString> caixa = NumeroDigitadoComoCaixa(texto);
        ASSERT_EQ(caixa.has_value(), c.caixa != nullptr) << c.texto;
        if (c.caixa)
            EXPECT_EQ(*caixa, QString::fromLatin1(c.caixa)) << c.texto;
    }
}

TEST_F(LiteraisTest, TruncaCutsTowardsZeroAbsorbingBinaryError)
{
    const struct {
        double valor;
        int casas;
        double esperado;
    } casos[] = {
        {2.999, 2, 2.99},  {-2.999, 2, -2.99}, {1.12995, 2, 1.13}, {1.15, 2, 1.15},   {-1.15, 2, -1.15},
        {7.8, 0, 7},       {-7.8, 0, -7},      {7.8, -1, 7},       {0, 2, 0},         {123456789.129, 2, 123456789.12},
        {0.3, 1, 0.3},     {2.5555, 3, 2.555}, {-0.001, 2, 0},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(Trunca(c.valor, c.casas), c.esperado) << c.valor << " / " << c.casas;
    EXPECT_FALSE(std::signbit(Trunca(-0.001, 2)));
    EXPECT_TRUE(logDoDia().isEmpty());

    EXPECT_EQ(Trunca(1e308, 2), 0);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral(" - Trunca - Erro: "))) << logDoDia().toStdString();
}

TEST_F(LiteraisTest, SoDataKeepsTheDayAtMidnight)
{
    EXPECT_EQ(SoData(D(2024, 2, 29, 23, 59, 59)), D(2024, 2, 29));
    EXPECT_EQ(SoData(D(2024, 2, 29)), D(2024, 2, 29));
    EXPECT_FALSE(SoData(QDateTime()).isValid());
}

TEST_F(LiteraisTest, TextCleaners)
{
    QString digitado = QStringLiteral("  O'Neil -- /* x */ fim  ");
    const QString escapado = EscapaTextoSQL(digitado);
    EXPECT_EQ(escapado, QStringLiteral("O''Neil     x   fim"));
    EXPECT_EQ(digitado, escapado);

    QString limpo = QStringLiteral("abc");
    EXPECT_EQ(EscapaTextoSQL(limpo), QStringLiteral("abc"));

    EXPECT_EQ(LimpaTextoSQL(QStringLiteral(" Ponto 1, Sala 'B' >= 3 ")), QStringLiteral("Ponto 1. Sala B  3"));
    EXPECT_EQ(RemoveSinais(QStringLiteral(" +10% - O'Neil ")), QStringLiteral(" 10  ONeil "));
    EXPECT_EQ(TrocaApostrofos(QStringLiteral("'a''b'")), QStringLiteral(" a  b "));
    EXPECT_EQ(TrocaApostrofos(QStringLiteral("sem")), QStringLiteral("sem"));

    for (const char* t : {"0", "0123456789"})
        EXPECT_TRUE(SoDigitos(QString::fromUtf8(t))) << t;
    for (const char* t : {"", " 1", "1 ", "-1", "+1", "1,5", "1.5", "1e3", "１", "12A"})
        EXPECT_FALSE(SoDigitos(QString::fromUtf8(t))) << t;
}

// A stored text read as the whole number it is, as wide as a text column lets it be; nothing for
// letters, blanks alone, a decimal point or a number wider than 18 digits.
TEST(Literais, AStoredTextIsReadAsTheWholeNumberItIs)
{
    const struct {
        const char* texto;
        std::optional<qint64> numero;
    } casos[] = {
        {"4417", 4417},
        {"  0042 ", 42},
        {"-7", -7},
        {"1234567890", 1234567890},
        {"123456789012345678", 123456789012345678LL},
        {"-123456789012345678", -123456789012345678LL},
        {"1234567890123456789", std::nullopt},
        {"SO4417XY", std::nullopt},
        {"OV-1234", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"1.5", std::nullopt},
        {"+5", std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(InteiroGuardado(QString::fromUtf8(c.texto)), c.numero) << c.texto;
}
