// The company block fillers on forms of different layouts.
#include "TestDatabases.h"

#include "billing/invoices/modCondPgto.h"
#include "core/forms/ControlesTag.h"
#include "customers/records/modDadosEmpresa.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class DadosEmpresa : public ::testing::Test {
protected:
    long empresa(const QString& colunas, const QString& valores)
    {
        EXPECT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_EMPRESAS (") + colunas + QStringLiteral(") VALUES (")
                                           + valores + u')'));
        return long(dbs.business().lastInsertId());
    }
    static QLineEdit* caixa(QWidget* form, const char* nome)
    {
        auto* t = new QLineEdit(form);
        t->setObjectName(QString::fromLatin1(nome));
        return t;
    }
    TestDatabases dbs;
};

TEST_F(DadosEmpresa, CityAndStateComposition)
{
    struct Caso {
        const char* cidade;
        const char* estado;
        const char* esperado;
    } casos[] = {
        {"'Campinas'", "'SP'", "Campinas/SP"}, {"'Campinas'", "NULL", "Campinas"}, {"'Campinas'", "'  '", "Campinas"},
        {"NULL", "'SP'", "SP"},                {"'  '", "'SP'", "SP"},            {"NULL", "NULL", ""},
    };
    for (const Caso& c : casos) {
        const long id = empresa(QStringLiteral("EMP_Cidade, EMP_Estado"), QString::fromLatin1(c.cidade) + u',' + QString::fromLatin1(c.estado));
        QWidget form;
        QLineEdit* cidade = caixa(&form, "txtCidade");
        cidade->setText(QStringLiteral("antes"));
        CarregaDadosEmpresa(id, &form);
        EXPECT_EQ(cidade->text(), QString::fromLatin1(c.esperado)) << c.cidade << ' ' << c.estado;
    }
}

TEST_F(DadosEmpresa, FillsTheControlsTheFormHasAndSelectsThePaymentCondition)
{
    const QVector<CondicaoPagamento> anteriores = arrCondPgto;
    arrCondPgto = {CondicaoPagamento{4, "A", "Quatro", 0}, CondicaoPagamento{7, "B", "Sete", 0}, CondicaoPagamento{9, "C", "Nove", 0},
                   CondicaoPagamento{}};
    const long id = empresa(QStringLiteral("EMP_NomeFantasia, EMP_RazaoSocial, EMP_Telefone, EMP_CNPJ, EMP_IE, EMP_Cidade, EMP_Estado, "
                                           "EMP_Endereco, EMP_Bairro, CondPgtoId, EMP_CidadeCob, EMP_EstadoCob, EMP_EndeCobranca, "
                                           "EMP_BairroCob, EMP_FormaPagto"),
                            QStringLiteral("' Acme ', 'Acme Ltda', '(11) 3333.4444', '011.222.333/0001-81', '123', 'Campinas', 'SP', "
                                           "'Rua A 10', 'Centro  ', 9, 'Santos', 'SP', 'Av B', NULL, 5"));
    QWidget form;
    QLineEdit* fantasia = caixa(&form, "txtNomeFantasia");
    QLineEdit* estado = caixa(&form, "txtEstado");
    QLineEdit* cidade = caixa(&form, "txtCidade");
    QLineEdit* endereco = caixa(&form, "txtEndereco");
    QLineEdit* cnpj = caixa(&form, "txtCNPJ");
    auto* cond = new QComboBox(&form);
    cond->setObjectName(QStringLiteral("cboCondPgto"));
    cond->addItems({QStringLiteral("Quatro"), QStringLiteral("Sete"), QStringLiteral("Nove")});
    auto* forma = new QComboBox(&form);
    forma->setObjectName(QStringLiteral("cboFormaPagto"));
    AdicionaItem(forma, QStringLiteral("Boleto"), 3);
    AdicionaItem(forma, QStringLiteral("Depósito"), 5);

    CarregaDadosEmpresa(id, &form);
    EXPECT_EQ(fantasia->text(), QStringLiteral("Acme"));
    EXPECT_EQ(estado->text(), QStringLiteral("SP"));
    EXPECT_EQ(cidade->text(), QStringLiteral("Campinas"));   // txtEstado present: the city alone
    EXPECT_EQ(endereco->text(), QStringLiteral("Rua A 10, Centro  "));
    EXPECT_EQ(cnpj->text(), QStringLiteral("011.222.333/0001-81"));
    EXPECT_EQ(cond->currentIndex(), 2);
    EXPECT_EQ(forma->currentIndex(), 0);   // the main filler leaves the payment form alone

    CarregaDadosCobrancaEmpresa(id, &form);
    EXPECT_EQ(cidade->text(), QStringLiteral("Santos"));
    EXPECT_EQ(endereco->text(), QStringLiteral("Av B"));
    EXPECT_EQ(forma->currentIndex(), 1);

    // No row: nothing changes.
    fantasia->setText(QStringLiteral("fica"));
    CarregaDadosEmpresa(9999, &form);
    EXPECT_EQ(fantasia->text(), QStringLiteral("fica"));
    arrCondPgto = anteriores;
}

} // namespace
