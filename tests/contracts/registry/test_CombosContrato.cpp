// Code sets of the contract row, their combo fillers, and the state of a listed contract.
#include "contracts/registry/LinhaContrato.h"
#include "contracts/registry/modCombosContrato.h"
#include "core/text/Runtime.h"

#include <QComboBox>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QComboBox* combo(QWidget* form, const char* nome)
{
    auto* c = new QComboBox(form);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

QStringList itens(const QComboBox* c)
{
    QStringList t;
    for (int i = 0; i < c->count(); ++i)
        t << c->itemText(i);
    return t;
}

TEST(CombosContrato, EachFillerLoadsItsSetInCodeOrderWithZeroItemData)
{
    struct Caso {
        const char* nome;
        void (*filler)(QWidget*);
        QStringList textos;
    } casos[] = {
        {"cboPlano", PreencheCboPlano, {"Standard", "Advanced", "Special", "Merc.Livre"}},
        {"cboCobranca", PreencheCboCobranca, {"Mensal", "Bimensal", "Trimestral", "Semestral", "Anual"}},
        {"cboInstalacao", PreencheCboInstalacao, {"Pelo Cliente", "Pela Quorvane"}},
        {"cboAcesso", PreencheCboAcesso, {"Ethernet", "Celular GSM", QString::fromUtf8("L.Telefônica")}},
        {"cboPropEqptos", PreencheCboPropEqptos, {"da Quorvane (Comodato)", "do Cliente", QString::fromUtf8("GW virtual/Não existe")}},
        {"cboStartup", PreencheCboStartup, {"Pendente", "-- OK --"}},
        {"cboBloqueio", PreencheCboBloqueio,
         {"Nenhum", "Bloquear dados", "Pagamento atrasado", "Demo encerrada", QString::fromUtf8("Ativação Pendente")}},
        {"cboTipoContrato", PreencheCboTipoContrato,
         {"-- Nao Definido --", QString::fromUtf8("Monitoração"), "Franquia/Parceria", "Adendos Contratuais", QString::fromUtf8("Serviços")}},
    };
    for (const Caso& c : casos) {
        QWidget form;
        QComboBox* cbo = combo(&form, c.nome);
        c.filler(&form);
        EXPECT_EQ(itens(cbo), c.textos) << c.nome;
        for (int i = 0; i < cbo->count(); ++i)
            EXPECT_EQ(cbo->itemData(i).toInt(), 0) << c.nome;
    }
}

TEST(CombosContrato, GracePeriodHasThirteenEntries)
{
    QWidget form;
    QComboBox* c = combo(&form, "cboCarencia");
    PreencheCboCarencia(&form);
    ASSERT_EQ(c->count(), 13);
    EXPECT_EQ(c->itemText(0), QStringLiteral("Nenhuma"));
    EXPECT_EQ(c->itemText(1), QString::fromUtf8("1 mês"));
    EXPECT_EQ(c->itemText(2), QStringLiteral("2 meses"));
    EXPECT_EQ(c->itemText(12), QStringLiteral("12 meses"));
}

TEST(CombosContrato, SecondCallInsertsAgainOrRebuilds)
{
    QWidget form;
    QComboBox* cobranca = combo(&form, "cboCobranca");
    QComboBox* acesso = combo(&form, "cboAcesso");
    cobranca->addItem(QStringLiteral("antes"));
    PreencheCboCobranca(&form);
    PreencheCboCobranca(&form);
    ASSERT_EQ(cobranca->count(), 11);
    EXPECT_EQ(itens(cobranca).mid(0, 5), TextosTipoCobranca());
    EXPECT_EQ(itens(cobranca).mid(5, 5), TextosTipoCobranca());
    EXPECT_EQ(cobranca->itemText(10), QStringLiteral("antes"));
    PreencheCboAcesso(&form);
    PreencheCboAcesso(&form);
    EXPECT_EQ(itens(acesso), TextosTipoAcesso());
}

TEST(CombosContrato, MissingComboOnlyThePlanFillerComplains)
{
    QWidget form;
    EXPECT_NO_THROW(PreencheCboAcesso(&form));
    EXPECT_NO_THROW(PreencheCboCarencia(&form));
    EXPECT_NO_THROW(PreencheCboBloqueio(&form));
    EXPECT_THROW(PreencheCboPlano(&form), ComboAusente);
}

TEST(CombosContrato, BlockingValuesPlanAndTypeFilter)
{
    const short valores[] = {0, 1, 2, 4, 8};
    for (int p = 0; p < 5; ++p) {
        EXPECT_EQ(BloqueioDaPosicao(p), valores[p]);
        EXPECT_EQ(PosicaoDoBloqueio(valores[p]), p);
    }
    // A stored mask with several bits shows its lowest one.
    EXPECT_EQ(PosicaoDoBloqueio(6), 2);
    EXPECT_EQ(PosicaoDoBloqueio(12), 3);
    EXPECT_EQ(PlanoDoPortal(QVariant()), pcSpecial);
    EXPECT_EQ(PlanoDoPortal(5), pcMercadoLivre);
    EXPECT_EQ(PlanoDoPortal(2), pcStandard);
    EXPECT_EQ(TipoContratoDoFiltro(0), -1);
    EXPECT_EQ(TipoContratoDoFiltro(1), 0);
    EXPECT_EQ(TipoContratoDoFiltro(4), 3);
}

TEST(EstadoContrato, StateAndMonthlyTotalByDates)
{
    const QDateTime agora = rt::DataHora(QDate(2025, 6, 15), QTime(12, 0));
    const QDateTime futuro = agora.addYears(1), passado = agora.addDays(-1);
    struct Caso {
        const char* nome;
        QDateTime fim, rescisao, inicio;
        long dias;
        QString estado;
        double total;
    } casos[] = {
        {"running", futuro, futuro, agora.addYears(-1), 0, kEstadoEmVigor, 100},
        {"end passed", passado, futuro, agora.addYears(-2), 0, kEstadoProrrogado, 100},
        {"rescinded yesterday", futuro, passado, agora.addYears(-1), 0, kEstadoRescindido, 0},
        {"end and rescission passed", passado, passado, agora.addYears(-1), 0, kEstadoRescindido, 0},
        {"demo 30 days started 10 days ago", futuro, futuro, agora.addDays(-10), 30, kEstadoDemo, 0},
        {"demo 5 days started 10 days ago", futuro, futuro, agora.addDays(-10), 5, kEstadoEmVigor, 100},
        {"demo over, end passed", passado, futuro, agora.addDays(-10), 5, kEstadoProrrogado, 100},
        {"demo on a rescinded row", futuro, passado, agora.addDays(-10), 30, kEstadoDemo, 0},
        {"demo without start", futuro, futuro, QDateTime(), 30, kEstadoEmVigor, 100},
        {"demo ends exactly now", futuro, futuro, agora.addDays(-30), 30, kEstadoEmVigor, 100},
    };
    for (const Caso& c : casos) {
        LinhaContrato l;
        l.DataFinal = c.fim;
        l.DataRescisao = c.rescisao;
        l.TotalMensal = 100;
        CalculaEstadoContrato(l, agora, c.inicio, c.dias);
        EXPECT_EQ(l.Estado, c.estado) << c.nome;
        EXPECT_EQ(l.TotalMensal, c.total) << c.nome;
    }
}

TEST(EstadoContrato, BillingStatusRaisedByRecentBilling)
{
    EXPECT_EQ(StatusCobrancaEfetivo(0, 150), 1);
    EXPECT_EQ(StatusCobrancaEfetivo(0, 0), 0);
    EXPECT_EQ(StatusCobrancaEfetivo(2, 150), 2);
    EXPECT_EQ(StatusCobrancaEfetivo(1, 0), 1);
}

} // namespace
