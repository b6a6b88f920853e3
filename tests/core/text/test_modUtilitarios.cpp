#include "AuxiliaresDeTeste.h"
#include "core/text/modUtilitarios.h"

#include "PastaPrograma.h"
#include "core/text/Runtime.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using UtilitariosTest = PastaProgramaTest;


} // namespace

TEST_F(UtilitariosTest, FormataVersao)
{
    const struct {
        long versao;
        const char* texto;
    } casos[] = {{1500, "15.00"}, {105, "1.05"}, {7, "0.07"}, {100, "1.00"}, {2399, "23.99"}, {0, "N.D."}, {-5, "N.D."}};
    for (const auto& c : casos)
        EXPECT_EQ(FormataVersao(c.versao), QString::fromUtf8(c.texto)) << c.versao;
}

TEST_F(UtilitariosTest, FormataStringFixesTheWidth)
{
    const struct {
        const char* texto;
        qint16 largura;
        bool direita;
        const char* esperado;
    } casos[] = {
        {"abc", 5, false, "abc  "},
        {"abc", 5, true, "  abc"},
        {"  abc ", 5, true, "  abc"},
        {"123456789012345678901234567890", 25, false, "1234567890123456789012345"},
        {"123456789012345678901234567890", 25, true, "1234567890123456789012345"},
        {"   ", 3, false, "   "},
        {"abc", 3, true, "abc"},
        {"abc", 0, false, ""},
        {"ação", 6, true, "  ação"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormataString(QString::fromUtf8(c.texto), c.largura, c.direita), QString::fromUtf8(c.esperado))
            << c.texto << " / " << c.largura;
    EXPECT_TRUE(logDoDia().isEmpty());

    EXPECT_EQ(FormataString(QStringLiteral("abc"), -1, false), QString());
    EXPECT_TRUE(logDoDia().contains(QStringLiteral(" - FormataString: "))) << logDoDia().toStdString();
}

TEST_F(UtilitariosTest, FormataRotuloGraficoPicksThePictureByMagnitude)
{
    const struct {
        float valor;
        const char* rotulo;
    } casos[] = {
        {1e-20f, "-"},      {0.f, "0"},          {10.f, "10,000"},   {10.5f, "10,50"},  {0.1f, "0,100"},
        {2.675f, "2,675"},  {-3.14159f, "-3,142"}, {99.999f, "100,00"}, {-150.f, "-150,0"}, {100.f, "100,0"},
        {999.96f, "1000,0"}, {2500.f, "2.500"},  {1234567.f, "1.234.567"}, {-2500.4f, "-2.500"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormataRotuloGrafico(c.valor), QString::fromUtf8(c.rotulo)) << c.valor;
    EXPECT_EQ(FormataRotuloGrafico(std::numeric_limits<float>::quiet_NaN()), QString());
}

TEST_F(UtilitariosTest, ConverteMinutosEmData)
{
    const struct {
        qint32 minutos;
        QDateTime data;
    } casos[] = {
        {0, D(2000, 1, 1)},
        {1440, D(2000, 1, 2)},
        {-1, D(1999, 12, 31, 23, 59)},
        {60 * 24 * 60 + 90, D(2000, 3, 1, 1, 30)}, // 2000 is a leap year
        {std::numeric_limits<qint32>::max(), D(6083, 1, 23, 2, 7)},
        {std::numeric_limits<qint32>::min(), D(1899, 12, 30)}, // out of the range of dates
    };
    for (const auto& c : casos)
        EXPECT_EQ(ConverteMinutosEmData(c.minutos), c.data) << c.minutos;
}

TEST_F(UtilitariosTest, AcertaDataHoraMovesToTheNearestQuarter)
{
    const struct {
        QDateTime de, para;
    } casos[] = {
        {D(2024, 6, 1, 10, 6, 59), D(2024, 6, 1, 10, 0)},
        {D(2024, 6, 1, 10, 7, 0), D(2024, 6, 1, 10, 15)},
        {D(2024, 6, 1, 10, 22), D(2024, 6, 1, 10, 30)},
        {D(2024, 6, 1, 10, 21, 30), D(2024, 6, 1, 10, 15)},
        {D(2024, 6, 1, 10, 45, 30), D(2024, 6, 1, 10, 45)},
        {D(2024, 6, 1, 10, 52), D(2024, 6, 1, 11, 0)},
        {D(2024, 6, 1, 23, 53), D(2024, 6, 2, 0, 0)},
        {D(2024, 12, 31, 23, 59, 59), D(2025, 1, 1, 0, 0)},
    };
    for (const auto& c : casos)
        EXPECT_EQ(AcertaDataHora(c.de), c.para) << c.de.toString().toStdString();
    EXPECT_TRUE(logDoDia().isEmpty());

    EXPECT_FALSE(AcertaDataHora(QDateTime()).isValid());
    EXPECT_TRUE(logDoDia().contains(QStringLiteral(" - AcertaDataHora - "))) << logDoDia().toStdString();
}

TEST_F(UtilitariosTest, RetornaMaiorValorAndUltimoDiaMes)
{
    const struct {
        double a, b, maior;
    } valores[] = {{1, 2, 2}, {2, 1, 2}, {-1, -2, -1}, {3, 3, 3}};
    for (const auto& c : valores)
        EXPECT_EQ(RetornaMaiorValor(c.a, c.b), c.maior) << c.a << " / " << c.b;

    const struct {
        QDateTime data, ultimo;
    } meses[] = {
        {D(2024, 1, 31), D(2024, 1, 31)},
        {D(2024, 2, 15), D(2024, 2, 29)},
        {D(2023, 2, 15), D(2023, 2, 28)},
        {D(2024, 4, 1, 18, 0), D(2024, 4, 30)},
        {D(2024, 12, 5, 23, 59, 59), D(2024, 12, 31)},
    };
    for (const auto& c : meses)
        EXPECT_EQ(UltimoDiaMes(c.data), c.ultimo) << c.data.toString().toStdString();
}
