// Service types of an invoice: the combo's list index is the row, and the row gives the ERP code.
#include "billing/invoices/modCodServicos.h"

#include <QComboBox>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(CodServicos, TwelveTypesAheadOfWhatTheComboHeldWithTheirErpCodes)
{
    QWidget form;
    auto* combo = new QComboBox(&form);
    combo->setObjectName(QStringLiteral("cboCodServico"));
    combo->addItem(QStringLiteral("já estava"));
    ASSERT_TRUE(PreencheCboCodServico(&form));
    ASSERT_EQ(combo->count(), 13);
    EXPECT_EQ(combo->itemText(12), QString::fromUtf8("já estava"));
    const struct {
        int linha;
        const char* descricao;
        const char* codigo;
    } casos[] = {{0, "COLETA E COMPILAÇÃO DE DADOS", "MYQ_TUXAL_MONITOR"},
                 {1, "STARTUP DE CONTROLADOR", "1"},
                 {2, "TREINAMENTO", "2"},
                 {3, "SERVICOS TÉCNICOS ESPECIALIZADOS", "MYQ_TUXAL_DAILY"},
                 {7, "SERVIÇO SELEÇÃO DE FORN. ENERGIA LIMPA", "MYQ_TUXAL_CLNTCPPA"},
                 {11, "RELATÓRIO DE SUSTENTABILIDADE", "MYQ_TUXAL_SUSTRPT"}};
    for (const auto& c : casos) {
        EXPECT_EQ(combo->itemText(c.linha), QString::fromUtf8(c.descricao));
        EXPECT_EQ(arrCodServicos[c.linha].indice, c.linha);
        EXPECT_EQ(arrCodServicos[c.linha].descricao, QString::fromUtf8(c.descricao));
        EXPECT_EQ(arrCodServicos[c.linha].codigoERP, QString::fromLatin1(c.codigo));
        EXPECT_FALSE(combo->itemData(c.linha).isValid());
    }
    EXPECT_TRUE(arrCodServicos[12].descricao.isEmpty());
    EXPECT_TRUE(arrCodServicos[12].codigoERP.isEmpty());

    // A form without the combo still gets the table, and is told.
    arrCodServicos = {};
    QWidget semCombo;
    EXPECT_FALSE(PreencheCboCodServico(&semCombo));
    EXPECT_EQ(arrCodServicos[4].codigoERP, QStringLiteral("MYQ_TUXAL_REG_FEE"));
}

} // namespace
