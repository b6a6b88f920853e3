// Service-line and model combos, prices per model, partner and currency combos with their lookups.
#include "ArquivoBanco.h"
#include "ContratosTeste.h"

#include "contracts/registry/modCombosParceiros.h"
#include "contracts/registry/modModelosContrato.h"
#include "contracts/registry/modTiposServicos.h"
#include "core/forms/ControlesTag.h"

#include <QComboBox>
#include "ConsultaFeita.h"

namespace {

class ModelosParceiros : public ContratosTeste {
protected:
    void SetUp() override { arrTiposServicos.clear(); }
    void TearDown() override { arrTiposServicos.clear(); }

    long executa(const QString& sql)
    {
        EXPECT_TRUE(dbs.business().execute(sql)) << dbs.business().errors().join(u' ').toStdString();
        return long(dbs.business().lastInsertId());
    }
    static QComboBox* combo(QWidget* form, const char* nome, int indice = -1)
    {
        auto* c = new QComboBox(form);
        c->setObjectName(QString::fromLatin1(nome));
        if (indice >= 0)
            DefineIndice(c, indice);
        return c;
    }
    static QStringList itens(const QComboBox* c)
    {
        QStringList t;
        for (int i = 0; i < c->count(); ++i)
            t << c->itemText(i) + u'=' + QString::number(c->itemData(i).toInt());
        return t;
    }
};

TEST_F(ModelosParceiros, ServiceLinesListTheActiveTypesAndSelectAStoredCode)
{
    executa(QStringLiteral("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico, DESATIVADO) VALUES (' Telemetria ', 0)"));
    executa(QStringLiteral("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico, DESATIVADO) VALUES ('Antigo', 1)"));
    executa(QStringLiteral("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico, DESATIVADO) VALUES ('Relatórios', 0)"));
    BuscaTiposServicos(ConsultaFeita());
    QWidget form;
    QList<QComboBox*> linhas;
    for (int i = 0; i < 6; ++i)
        linhas << combo(&form, "cboServico", i);
    PreencheCbosServico(&form);
    for (QComboBox* c : linhas) {
        EXPECT_EQ(itens(c), (QStringList{QString::fromUtf8("--- Serviço não Contratado ---=0"), "Telemetria=1",
                                         QString::fromUtf8("Relatórios=3")}));
        EXPECT_EQ(c->currentIndex(), 0);
    }
    MostraComboServico(&form, 2, 3.0);
    EXPECT_EQ(linhas[2]->currentIndex(), 2);
    MostraComboServico(&form, 2, 2.0);   // deactivated since: the selection stays
    EXPECT_EQ(linhas[2]->currentIndex(), 2);
    MostraComboServico(&form, 2, 0.0);
    EXPECT_EQ(linhas[2]->currentIndex(), 0);
    QWidget vazio;
    EXPECT_NO_THROW(PreencheCbosServico(&vazio));
    EXPECT_ANY_THROW(MostraComboServico(&vazio, 0, 1));
}

TEST_F(ModelosParceiros, ModelsByOrderAndPricesOfAServiceUnderAModel)
{
    const long m1 = executa(QStringLiteral("INSERT INTO QVR_MODELOSCONTRATOS (Descr_Mod_Contrato, ATIVO, ORDEM) VALUES ('Franquia A', 1, 1)"));
    const long m2 = executa(QStringLiteral("INSERT INTO QVR_MODELOSCONTRATOS (Descr_Mod_Contrato, ATIVO, ORDEM) VALUES ('Parceria', 1, 5)"));
    executa(QStringLiteral("INSERT INTO QVR_MODELOSCONTRATOS (Descr_Mod_Contrato, ATIVO, ORDEM) VALUES ('Velho', 0, 9)"));
    QWidget form;
    QComboBox* c = combo(&form, "cboModContrato");
    PreencheModContratos(&form, true, ConsultaFeita());
    EXPECT_EQ(itens(c), (QStringList{QString::fromUtf8("---- Não definido ----=0"), "Parceria=" + n(m2), "Franquia A=" + n(m1)}));
    EXPECT_EQ(RetornaModContratoIndex(&form, m1), 2);
    PreencheModContratos(&form, false, ConsultaFeita());
    EXPECT_EQ(c->count(), 2);
    EXPECT_EQ(RetornaModContratoIndex(&form, 999), 0);

    const long preco = executa(QStringLiteral("INSERT INTO QVR_PRECOSCONTRATOS (ID_ModeloContrato, CodigoServico, Taxa_Adesao, "
                                              "Nota_Fiscal, Valor_Mensalidade) VALUES (7, 3, 500, 450.5, 89.9)"));
    executa(QStringLiteral("INSERT INTO QVR_PRECOSCONTRATOS (ID_ModeloContrato, CodigoServico, Taxa_Adesao, Nota_Fiscal, "
                           "Valor_Mensalidade) VALUES (7, 4, 100, 90, NULL)"));
    double adesao = 9, nf = 9, mensal = 9;
    long id = 9;
    BuscaPrecosContrato(7, 3, adesao, nf, mensal, id, ConsultaFeita());
    EXPECT_EQ(adesao, 500);
    EXPECT_EQ(nf, 450.5);
    EXPECT_EQ(mensal, 89.9);
    EXPECT_EQ(id, preco);
    BuscaPrecosContrato(8, 3, adesao, nf, mensal, id, ConsultaFeita());
    EXPECT_EQ(adesao + nf + mensal + id, 0);
    BuscaPrecosContrato(7, 4, adesao, nf, mensal, id, ConsultaFeita(false));
    EXPECT_EQ(adesao, 100);
    EXPECT_EQ(mensal, 0);
    EXPECT_EQ(nf, 0);
    EXPECT_TRUE(log().contains(QStringLiteral("BuscaPrecosContrato - Erro: ")));
}

// A caller that guards on the model list or the prices learns whether they were read: a refused
// read says so (the prices answer 0 and the list keeps only its blank entry), a form without the
// list counts as asked.
TEST_F(ModelosParceiros, ModelsAndPricesTellWhetherTheyCouldBeRead)
{
    executa(QStringLiteral("INSERT INTO QVR_MODELOSCONTRATOS (Descr_Mod_Contrato, ATIVO, ORDEM) VALUES ('Franquia A', 1, 1)"));
    executa(QStringLiteral("INSERT INTO QVR_PRECOSCONTRATOS (ID_ModeloContrato, CodigoServico, Taxa_Adesao, Nota_Fiscal, "
                           "Valor_Mensalidade) VALUES (1, 3, 500, 450.5, 89.9)"));
    QWidget form;
    QComboBox* c = combo(&form, "cboModContrato");
    QWidget vazio;
    double adesao = 9, nf = 9, mensal = 9;
    long id = 9;
    bool consultou = false;
    PreencheModContratos(&vazio, true, &consultou);
    EXPECT_TRUE(consultou);
    consultou = false;
    PreencheModContratos(&form, true, &consultou);
    EXPECT_TRUE(consultou);
    EXPECT_EQ(c->count(), 2);
    consultou = false;
    BuscaPrecosContrato(1, 3, adesao, nf, mensal, id, &consultou);
    EXPECT_TRUE(consultou);
    EXPECT_EQ(adesao, 500);
    {
        LeituraNegada negada(dbs.business(), {QStringLiteral("QVR_MODELOSCONTRATOS"), QStringLiteral("QVR_PRECOSCONTRATOS")});
        PreencheModContratos(&form, true, &consultou);
        EXPECT_FALSE(consultou);
        EXPECT_EQ(itens(c), QStringList{QString::fromUtf8("---- Não definido ----=0")});
        consultou = true;
        BuscaPrecosContrato(1, 3, adesao, nf, mensal, id, &consultou);
        EXPECT_FALSE(consultou);
        EXPECT_EQ(adesao + nf + mensal + id, 0);
        EXPECT_TRUE(negada.recusou());
    }
}

TEST_F(ModelosParceiros, PartnersOfQualifyingModelsAndCurrencies)
{
    const long suporte = executa(QStringLiteral("INSERT INTO QVR_MODELOSCONTRATOS (Descr_Mod_Contrato, PRESTA_SUPORTE, RECEBE_COMISSAO) VALUES ('S', 1, 0)"));
    const long comissao = executa(QStringLiteral("INSERT INTO QVR_MODELOSCONTRATOS (Descr_Mod_Contrato, PRESTA_SUPORTE, RECEBE_COMISSAO) VALUES ('C', 0, 1)"));
    const long sul = executa(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia, Emp_Estado) VALUES ('Sul', ' RS ')"));
    const long norte = executa(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia, Emp_Estado) VALUES ('Norte', '  ')"));
    const long semNome = executa(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia, Emp_Estado) VALUES (NULL, 'SP')"));
    for (long e : {sul, sul, norte})
        insere({{"NUM_CONTRATO_CONT", n(e * 10)}, {"TIPO_CONTRATO", "1"}, {"IDEMPRESA_CONT", n(e)}, {"Modelo_Contrato", n(suporte)}});
    insere({{"NUM_CONTRATO_CONT", "900"}, {"TIPO_CONTRATO", "1"}, {"IDEMPRESA_CONT", n(semNome)}, {"Modelo_Contrato", n(comissao)}});
    insere({{"NUM_CONTRATO_CONT", "901"}, {"TIPO_CONTRATO", "0"}, {"IDEMPRESA_CONT", n(norte)}, {"Modelo_Contrato", n(comissao)}});

    QWidget form;
    QComboBox* s = combo(&form, "cboSuporte");
    QComboBox* c1 = combo(&form, "cboComissao1");
    QComboBox* c2 = combo(&form, "cboComissao2");
    QComboBox* moeda = combo(&form, "cboMoeda");
    PreencheCboSuporte(&form, ConsultaFeita());
    PreencheCboComissao(&form, ConsultaFeita());
    // Listed once per qualifying contract, by trade name.
    EXPECT_EQ(itens(s), (QStringList{QString::fromUtf8("---- Não definido ----=0"), "Norte=" + n(norte), "Sul (RS)=" + n(sul),
                                     "Sul (RS)=" + n(sul)}));
    EXPECT_EQ(itens(c1), (QStringList{QString::fromUtf8("---- Não definido ----=0"), "(SP)=" + n(semNome)}));
    EXPECT_EQ(itens(c1), itens(c2));
    EXPECT_EQ(RetornaSuporteIndex(&form, sul), 2);
    EXPECT_EQ(RetornaSuporteIndex(&form, 0), 0);
    EXPECT_EQ(RetornaSuporteIndex(&form, semNome), 0);
    EXPECT_EQ(RetornaComissaoIndex(&form, semNome), 1);

    executa(QStringLiteral("INSERT INTO QVR_MOEDAS (NOME_MOEDA) VALUES ('Dólar')"));
    PreencheCboMoeda(&form, ConsultaFeita());
    EXPECT_EQ(itens(moeda), (QStringList{"Real=0", QString::fromUtf8("Dólar=1")}));
    EXPECT_EQ(RetornaMoedaIndex(&form, 1), 1);
    EXPECT_EQ(RetornaMoedaIndex(&form, 7), 0);
    EXPECT_EQ(RetornaMoedaIndex(&form, -1), 0);

    // The portal-group combo never compares its first entry.
    QComboBox* g = combo(&form, "cboGrupo");
    AdicionaItem(g, QStringLiteral("-- Não definido --"), 5);
    AdicionaItem(g, QStringLiteral("G"), 5);
    EXPECT_EQ(RetornaGrupoIndex(&form, 5), 1);
    EXPECT_EQ(RetornaGrupoIndex(&form, 6), 0);
    // A form without the combo: logged, nothing shown.
    QWidget vazio;
    PreencheCboSuporte(&vazio, ConsultaFeita(false));
    EXPECT_TRUE(log().contains(QStringLiteral("PreencheCboSuporte - Erro: ")));
}

} // namespace
