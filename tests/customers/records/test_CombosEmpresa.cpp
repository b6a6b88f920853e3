// The group, line-of-business, payment-form and state lists of the company forms.
#include "GuardaEstado.h"
#include "PastaPrograma.h"
#include "TestDatabases.h"

#include "core/forms/ControlesTag.h"
#include "core/app/Globals.h"
#include "customers/records/modCombosEmpresa.h"

#include <QComboBox>
#include <QWidget>
#include <gtest/gtest.h>
#include "ConsultaFeita.h"

namespace {

constexpr long kComDireito7 = 1 << 7;
constexpr long kSemDireito7 = 65535 & ~(1 << 7);

struct Entrada {
    QString texto;
    int itemData;
    bool operator==(const Entrada&) const = default;
};

QList<Entrada> entradas(const QComboBox* c)
{
    QList<Entrada> r;
    for (int i = 0; i < c->count(); ++i)
        r.append({c->itemText(i), ItemData(c, i)});
    return r;
}

void PrintTo(const Entrada& e, std::ostream* os) { *os << e.texto.toStdString() << "=" << e.itemData; }

class CombosEmpresa : public PastaProgramaTest {
protected:
    QComboBox* combo(const char* nome)
    {
        auto* c = new QComboBox(&form);
        c->setObjectName(nome);
        return c;
    }
    GuardaEstado estado;
    TestDatabases dbs;
    QWidget form;
};

} // namespace

TEST_F(CombosEmpresa, TableListsAndTheOutrosEntry)
{
    auto* cboGrupo = combo("cboGrupo");
    auto* cboRamoAtividade = combo("cboRamoAtividade");
    auto* cboFormaPagto = combo("cboFormaPagto");

    // Empty tables: "Outros..." alone, whatever the rights.
    lngDireitosUsuario = 0;
    EXPECT_TRUE(PreencheCboGrupo(&form));
    EXPECT_TRUE(PreencheCboRamoAtiv(&form));
    EXPECT_TRUE(PreencheCboPagto(&form));
    for (auto* c : {cboGrupo, cboRamoAtividade, cboFormaPagto}) {
        EXPECT_EQ(entradas(c), QList<Entrada>({{"Outros...", 0}})) << c->objectName().toStdString();
        EXPECT_EQ(c->currentIndex(), -1);
    }

    ASSERT_TRUE(cnLocal->execute("INSERT INTO QVR_GRUPOS (NOMEGRUPO) VALUES ('Zeta'), (''), ('Alfa')"));
    ASSERT_TRUE(cnLocal->execute("INSERT INTO QVR_RAMOATIVIDADE (RamoAtividade) VALUES ('Varejo'), ('Indústria')"));
    ASSERT_TRUE(cnLocal->execute("INSERT INTO QVR_FORMAS_PAGTO (SIGLA_FPG) VALUES ('BOLETO'), ('outros...'), ('PIX')"));

    // Rows in name order with their keys; "Outros..." only for right 7, never twice.
    struct Caso {
        long direitos;
        QList<Entrada> grupos, ramos, pagtos;
    };
    const Caso casos[] = {
        {kSemDireito7,
         {{"", 2}, {"Alfa", 3}, {"Zeta", 1}},
         {{"Indústria", 2}, {"Varejo", 1}},
         {{"BOLETO", 1}, {"outros...", 2}, {"PIX", 3}}},
        {kComDireito7,
         {{"", 2}, {"Alfa", 3}, {"Zeta", 1}, {"Outros...", 0}},
         {{"Indústria", 2}, {"Varejo", 1}, {"Outros...", 0}},
         {{"BOLETO", 1}, {"outros...", 2}, {"PIX", 3}}},
    };
    for (const auto& c : casos) {
        lngDireitosUsuario = c.direitos;
        cboGrupo->setCurrentIndex(0);
        EXPECT_TRUE(PreencheCboGrupo(&form));
        EXPECT_TRUE(PreencheCboRamoAtiv(&form));
        EXPECT_TRUE(PreencheCboPagto(&form));
        EXPECT_EQ(entradas(cboGrupo), c.grupos);
        EXPECT_EQ(entradas(cboRamoAtividade), c.ramos);
        EXPECT_EQ(entradas(cboFormaPagto), c.pagtos);
        EXPECT_EQ(cboGrupo->currentIndex(), -1);
    }
    EXPECT_TRUE(logDoDia().isEmpty());
}

TEST_F(CombosEmpresa, FailuresAreLoggedNeverShown)
{
    lngDireitosUsuario = kComDireito7;
    // A form without the combo: one log line per filler.
    EXPECT_FALSE(PreencheCboGrupo(&form));
    EXPECT_FALSE(PreencheCboRamoAtiv(&form));
    EXPECT_FALSE(PreencheCboPagto(&form));
    PreencheCbosEstados(&form);
    const QString log = logDoDia();
    EXPECT_TRUE(log.contains("PreencheCboGrupo - Erro: "));
    EXPECT_TRUE(log.contains(" :: modFuncoesComuns :: PreencheCboRamoAtiv :: Erro: "));
    EXPECT_TRUE(log.contains("PreencheCboPagto - Erro: "));
    EXPECT_TRUE(log.contains("PreencheCbosEstados - Erro: "));

    // A failed group query leaves only the way to add a group; the payment forms stop without it.
    auto* cboGrupo = combo("cboGrupo");
    auto* cboFormaPagto = combo("cboFormaPagto");
    AdicionaItem(cboGrupo, "velho", 9);
    AdicionaItem(cboFormaPagto, "velho", 9);
    ASSERT_TRUE(cnLocal->execute("DROP TABLE QVR_GRUPOS; DROP TABLE QVR_FORMAS_PAGTO; DROP TABLE QVR_RAMOATIVIDADE"));
    EXPECT_FALSE(PreencheCboGrupo(&form));
    EXPECT_FALSE(PreencheCboPagto(&form));
    EXPECT_FALSE(PreencheCboRamoAtiv(&form));
    EXPECT_EQ(entradas(cboGrupo), QList<Entrada>({{"Outros...", 0}}));
    EXPECT_TRUE(entradas(cboFormaPagto).isEmpty());
    bool consultou = true;
    EXPECT_EQ(RetornaRamoAtividade(1, &consultou), "");
    EXPECT_FALSE(consultou);
    EXPECT_TRUE(logDoDia().contains(" :: modFuncoesComuns :: RetornaRamoAtividade :: Erro: "));
}

TEST_F(CombosEmpresa, StateListsInTheOrderOfTheNames)
{
    auto* cboUFEmp = combo("cboUFEmp");
    auto* cboUFCob = combo("cboUFCob");
    cboUFEmp->addItem("XX");
    PreencheCbosEstados(&form);
    const QStringList esperado = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                                  "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
    for (auto* c : {cboUFEmp, cboUFCob}) {
        QStringList itens;
        for (int i = 0; i < c->count(); ++i)
            itens << c->itemText(i);
        EXPECT_EQ(itens, esperado);
        EXPECT_EQ(c->currentIndex(), -1);
    }
}

TEST_F(CombosEmpresa, PositioningAPaymentForm)
{
    QComboBox c;
    AdicionaItem(&c, "BOLETO", 1);
    AdicionaItem(&c, "PIX", 2);
    AdicionaItem(&c, "PIX 2", 2);
    AdicionaItem(&c, "DEPÓSITO", 3);
    c.setCurrentIndex(0);
    MostraComboFPagto(&form, &c, 2);
    EXPECT_EQ(c.currentIndex(), 1);          // the first of two entries with the key
    MostraComboFPagto(&form, &c, 99);
    EXPECT_EQ(c.currentIndex(), 1);          // no match: unchanged
    MostraComboFPagtoVazio(&form, &c);
    EXPECT_EQ(c.currentIndex(), 1);          // no blank entry: unchanged
    AdicionaItem(&c, "   ", 4);
    MostraComboFPagtoVazio(&form, &c);
    EXPECT_EQ(c.currentIndex(), 4);          // blanks only count as blank
}

TEST_F(CombosEmpresa, LineOfBusinessText)
{
    ASSERT_TRUE(cnLocal->execute("INSERT INTO QVR_RAMOATIVIDADE (RamoAtividade) VALUES ('Indústria'), (NULL)"));
    EXPECT_EQ(RetornaRamoAtividade(1, ConsultaFeita()), "Indústria");
    EXPECT_EQ(RetornaRamoAtividade(2, ConsultaFeita()), "");
    EXPECT_EQ(RetornaRamoAtividade(0, ConsultaFeita()), "");
    bool consultou = false;
    EXPECT_EQ(RetornaRamoAtividade(77, &consultou), "");
    EXPECT_TRUE(consultou);
    EXPECT_TRUE(logDoDia().isEmpty());
}
