// The report layer: a description drawn into a real PDF file, read back with pdftotext.
#include "TextoPDF.h"

#include "core/reports/Relatorio.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Relatorio, DetailRowsFlowOverPagesWithHeaderFooterAndBreaks)
{
    QTemporaryDir dir;
    Relatorio r(QString::fromUtf8("Lista de Teste"));
    r.cabecalho().rotulo(0, 0, 6000, 400, QString::fromUtf8("Cabeçalho da Lista"));
    r.cabecalho().campo(6000, 0, 4000, 400, QStringLiteral("grupo"));
    r.detalhe().campo(0, 0, 3000, 300, QStringLiteral("nome"));
    r.detalhe().campo(3000, 0, 3000, 300, QStringLiteral("valor")).alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    r.detalhe().linha(0, 320, 6000);
    r.rodape().numeroPagina(0, 0, 3000, 300, QString::fromUtf8("Página "));
    // 60 rows of 320 twips do not fit one A4 page; row 70 asks for its own page.
    for (int i = 1; i <= 70; ++i)
        r.adicionaLinha({{QStringLiteral("nome"), QStringLiteral("Item %1").arg(i, 3, 10, QChar(u'0'))},
                         {QStringLiteral("valor"), QStringLiteral("R$ %1,00").arg(i)},
                         {QStringLiteral("grupo"), i < 70 ? QStringLiteral("Grupo A") : QStringLiteral("Grupo B")}},
                        i == 70);
    const QString pdf = dir.filePath(QStringLiteral("lista.pdf"));
    ASSERT_TRUE(GravaPDFRelatorio(r, pdf));
    const QStringList paginas = PaginasDoPDF(pdf);
    ASSERT_EQ(paginas.size(), 3);
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(paginas[p].contains(QString::fromUtf8("Cabeçalho da Lista"))) << p;
        EXPECT_TRUE(paginas[p].contains(QString::fromUtf8("Página %1").arg(p + 1))) << p;
    }
    EXPECT_TRUE(paginas[0].contains("Item 001"));
    EXPECT_TRUE(paginas[0].contains("R$ 1,00"));
    EXPECT_FALSE(paginas[0].contains("Item 069"));
    EXPECT_TRUE(paginas[1].contains("Item 069"));
    EXPECT_FALSE(paginas[1].contains("Item 070"));
    // The header's fields read the first row of their page.
    EXPECT_TRUE(paginas[1].contains("Grupo A"));
    EXPECT_TRUE(paginas[2].contains("Item 070"));
    EXPECT_TRUE(paginas[2].contains("Grupo B"));
}

TEST(Relatorio, AReportWithoutRowsIsOnePageAndAnUnwritableFileFails)
{
    QTemporaryDir dir;
    Relatorio r;
    r.cabecalho().rotulo(0, 0, 4000, 300, QStringLiteral("Sem linhas"));
    const QString pdf = dir.filePath(QStringLiteral("vazio.pdf"));
    ASSERT_TRUE(GravaPDFRelatorio(r, pdf));
    const QStringList paginas = PaginasDoPDF(pdf);
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas[0].contains("Sem linhas"));
    EXPECT_FALSE(GravaPDFRelatorio(r, dir.filePath(QStringLiteral("nao/existe/x.pdf"))));
}
