// The invoice details spreadsheet without the editor: the argument splitter, the reading of the
// details' contract lines, file names and a write that fails.
#include "AuxiliaresDeTeste.h"
#include "CelulasPlanilha.h"
#include "PastaPrograma.h"

#include "billing/invoices/modDetalhesFatura.h"
#include "billing/invoices/modFaturaContrato.h"
#include "contracts/monitoring/modGravaContrato.h"
#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"

#include <QDir>
#include <QRegularExpression>


namespace {


TEST(GetCommandLine, SplitsAsTheRunTimeDid)
{
    struct Caso {
        const char* linha;
        int maxArgs;
        QStringList args;
    };
    const Caso casos[] = {
        {"", 10, {}},
        {"   \t ", 10, {}},
        {"a \"b c\" d", 10, {"a", "b c", "d"}},
        {"a b c", 2, {"a", "b"}},
        {"  um\tdois \t tres  ", 10, {"um", "dois", "tres"}},
        // A quote starts an argument at once, also right after other characters, and the scan goes on
        // after the closing quote outside any argument.
        {"ab\"c d\"e", 10, {"ab", "c d", "e"}},
        {"\"\" x", 10, {"", "x"}},
        // An unclosed quote takes the rest of the line.
        {"a \"b c", 10, {"a", "b c"}},
        // A quoted argument beyond the limit ends the scan like any other.
        {"a b \"c\" d", 2, {"a", "b"}},
        {"a b c", 0, {}},
    };
    for (const Caso& c : casos) {
        const QStringList r = GetCommandLine(QString::fromUtf8(c.linha), c.maxArgs);
        ASSERT_FALSE(r.isEmpty()) << c.linha;
        EXPECT_EQ(r.first(), QString()) << c.linha;
        EXPECT_EQ(r.mid(1), c.args) << c.linha;
    }
    // Ten arguments when no limit is given.
    EXPECT_EQ(GetCommandLine(QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12")).size(), 11);
}

TEST(DetalhesFatura, ContractLinesWithTheirPeriods)
{
    const QDateTime inicio = rt::DataHora(QDate(2024, 5, 1)), fim(QDate(2024, 5, 31), QTime(0, 0));
    struct Caso {
        QString detalhes;
        QString contrato, anexo, periodo, servico, valor;   // "" = cell left empty
    };
    const Caso casos[] = {
        // The ledger's entry of an annex, followed by the pro-rata charge's own line.
        {U("Contrato 045/007     Mensalidade anexo                 1.234,50    1.234,50\r\n") + DetalhesAnexoProRata(1000, 1.0, inicio, fim),
         "45", "7", "01/mai - 31/mai", "Mensalidade anexo ", "1234.5"},
        // A count without comma belongs to the description; the first number with a comma is the value.
        {U("Contrato 046/000     Taxa de 3 pontos                      10,00       10,00\r\nOutra linha"), "46", "0", "", "Taxa de 3 pontos ",
         "10"},
        // The single line of a pro-rata charge of a contract: no annex, so the contract itself.
        {DetalhesFaturaContrato(47, U("Mensal"), 99.9), "47", "0", "", "Mensal ", "99.9"},
        // Nothing readable: the line still gives a row, with empty cells.
        {U("Contrato sem numero"), "", "", "", "numero ", ""},
        {U("contrato minusculo 001/001 10,00"), "", "", "", "", ""},
    };
    for (const Caso& c : casos) {
        const QVector<LinhaDetalheFatura> r = LeDetalhesFatura(c.detalhes);
        if (c.servico.isEmpty() && c.contrato.isEmpty()) {
            EXPECT_TRUE(r.isEmpty()) << c.detalhes.toStdString();
            continue;
        }
        ASSERT_EQ(r.size(), 1) << c.detalhes.toStdString();
        const LinhaDetalheFatura& d = r.first();
        EXPECT_EQ(d.temContrato ? QString::number(d.contrato) : QString(), c.contrato) << c.detalhes.toStdString();
        EXPECT_EQ(d.temAnexo ? QString::number(d.anexo) : QString(), c.anexo) << c.detalhes.toStdString();
        EXPECT_EQ(d.periodo, c.periodo) << c.detalhes.toStdString();
        EXPECT_EQ(d.servico, c.servico) << c.detalhes.toStdString();
        EXPECT_EQ(d.temValor ? QString::number(d.valor) : QString(), c.valor) << c.detalhes.toStdString();
    }
}

class PlanilhaDetalhes : public PastaProgramaTest {
protected:
    void SetUp() override
    {
        PastaProgramaTest::SetUp();
        mensagens::setScripted(true);
        mensagens::clear();
    }
    void TearDown() override
    {
        mensagens::clear();
        PastaProgramaTest::TearDown();
    }
};

TEST_F(PlanilhaDetalhes, TwoExportsInOneSecondKeepBothFiles)
{
    const CabecalhoDetalhesFatura cab{U("Acme"), U("Acme Ltda"), U("1"), U("10"), U("20")};
    const QString primeiro = ExportaDetalhesFatura(cab, U("Contrato 001/000 A 1,00"));
    const QString segundo = ExportaDetalhesFatura(cab, U("Contrato 002/000 B 2,00"));
    ASSERT_FALSE(primeiro.isEmpty());
    ASSERT_FALSE(segundo.isEmpty());
    EXPECT_NE(primeiro, segundo);
    EXPECT_TRUE(QFileInfo::exists(primeiro));
    EXPECT_TRUE(QFileInfo::exists(segundo));
    EXPECT_TRUE(QFileInfo(primeiro).fileName().contains(QRegularExpression(QStringLiteral("^XLS_\\d{14}(_\\d+)?\\.xls$"))));
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

// The ERP's invoice number and sales order as the editor shows them: a number goes as a number, a text
// that is none (a code with letters, "N.D.") as it stands, never a blank cell.
TEST_F(PlanilhaDetalhes, TheErpNumbersGoAsNumbersOrAsShown)
{
    const struct {
        const char* nf;
        const char* ov;
        QVariant celulaNF, celulaOV;
    } casos[] = {
        {"98765", "4321", 98765.0, 4321.0},
        {"N.D.", "SO4417XY", QStringLiteral("N.D."), QStringLiteral("SO4417XY")},
        {"", "9999999999", QVariant(), 9999999999.0},
        {"  ", "OV-1234", QVariant(), QStringLiteral("OV-1234")},
    };
    for (const auto& c : casos) {
        const QString arquivo = ExportaDetalhesFatura({U("Acme"), {}, {}, QString::fromLatin1(c.nf), QString::fromLatin1(c.ov)},
                                                      U("Contrato 001/000 A 1,00"));
        ASSERT_FALSE(arquivo.isEmpty());
        const auto celulas = CelulasPlanilha(arquivo);
        const auto celula = [&](int linha) {
            const auto it = celulas.find({linha, 2});
            return it == celulas.end() ? QVariant() : it->second;
        };
        EXPECT_EQ(celula(4), c.celulaNF) << c.nf;
        EXPECT_EQ(celula(5), c.celulaOV) << c.ov;
    }
}

TEST_F(PlanilhaDetalhes, AFailedWriteIsToldAndLeavesNoFile)
{
    // The program folder is gone: nothing can be written there.
    SetProgramFolder(pasta.filePath(QStringLiteral("sumiu")));
    EXPECT_EQ(ExportaDetalhesFatura({U("Acme"), {}, {}, {}, {}}, U("Contrato 001/000 A 1,00")), QString());
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, U("Não foi possível gerar a planilha."));
    EXPECT_TRUE(QDir(pasta.path()).entryList({QStringLiteral("XLS_*")}).isEmpty());
}

} // namespace
