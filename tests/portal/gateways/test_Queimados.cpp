// The defect registry: its selections against seeded gateways.
#include "ArquivoBanco.h"
#include "GatewaysTest.h"

#include "core/grid/ListaGrid.h"
#include "portal/gateways/frmQueimados.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

class Queimados : public GatewaysTest {};

TEST_F(Queimados, SelectionsAndSearches)
{
    const QString c = QStringLiteral("CONTROLLERNAME, NOMEALTERNATIVO, SERIALNUMBER, PERDATOTAL");
    const long fonte = gateway(c, QStringLiteral("'Alfa', 'Loja Sul  ', 111, 1"));
    const long rs485 = gateway(c, QStringLiteral("'Bravo', NULL, 987654, 6"));
    const long alto = gateway(c, QStringLiteral("'Charlie', '', 333, 16"));
    const long intermit = gateway(c, QStringLiteral("'Delta 77', NULL, 444, 10"));
    gateway(c, QStringLiteral("'Eco', NULL, 555, 0"));
    auto* f = Forms::get<frmQueimados>(QStringLiteral("frmQueimados"));
    auto ids = [f] {
        QList<long> r;
        for (const auto& l : f->linhas())
            r << l.idController;
        return r;
    };
    struct Caso {
        int tipo;
        QString nome;
        const char* serial;
        QList<long> esperado;
    };
    const Caso casos[] = {
        {0, "", "", {fonte, rs485, alto, intermit}},
        {1, "", "", {fonte}},
        {2, "", "", {rs485, intermit}},
        {3, "", "", {rs485}},
        {4, "", "", {intermit}},
        {0, "98.765-4", "", {}},
        {0, "zzz", "98.765-4", {rs485}},
        {0, "b", "", {rs485}},
        {0, "ravo", "", {}},
        {0, "loja", "", {fonte}},
        {0, "d'x", "", {}},
        {0, QString::number(alto), "", {alto}},
    };
    for (const Caso& k : casos) {
        f->cboTipoDefeito->setCurrentIndex(k.tipo);
        f->txtNomeGW->setText(k.nome);
        f->txtSerialNumber->setText(QString::fromLatin1(k.serial));
        f->BuscaGWQueimados();
        EXPECT_EQ(ids(), k.esperado) << k.tipo << " " << k.nome.toStdString() << " " << k.serial;
    }
    f->cboTipoDefeito->setCurrentIndex(0);
    f->txtNomeGW->clear();
    f->txtSerialNumber->clear();
    f->BuscaGWQueimados();
    auto* m = f->grid()->modelo();
    EXPECT_EQ(m->texto(0, 1), "Loja Sul");
    EXPECT_EQ(m->texto(0, 3), "Sim");
    EXPECT_EQ(m->texto(2, 3), "-");   // code 16: no named defect
    EXPECT_EQ(m->texto(2, 6), "-");
    EXPECT_EQ(m->texto(1, 4), "Sim"); // 6: RS485 and Ethernet
    EXPECT_EQ(m->texto(1, 5), "Sim");
    EXPECT_EQ(f->Label8->text(), "Total de Gateways = 4");
    EXPECT_TRUE(logDoDia().isEmpty()) << logDoDia().toStdString();
}

TEST_F(Queimados, ASearchThatCouldNotBeReadShowsNoRowAndNoCountAndARefusingPortalClosesTheWindow)
{
    gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER, PERDATOTAL"), QStringLiteral("'Alfa', 111, 1"));
    gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER, PERDATOTAL"), QStringLiteral("'Bravo', 222, 2"));
    auto* f = Forms::get<frmQueimados>(QStringLiteral("frmQueimados"));
    f->BuscaGWQueimados();
    ASSERT_EQ(f->linhas().size(), 2);
    EXPECT_EQ(f->Label8->text(), "Total de Gateways = 2");

    // No portal: neither the rows nor the count of the search before stand for this one.
    mensagens::clear();
    tiraPortal(Queda::Ausente);
    f->BuscaGWQueimados();
    devolvePortal();
    EXPECT_TRUE(f->linhas().isEmpty());
    EXPECT_EQ(f->grid()->numeroRegistros(), 0);
    EXPECT_EQ(f->Label8->text(), "Gateways Queimados");
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Não foi possível ler a lista do banco de dados: ela fica vazia até ser lida de novo."));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("BuscaGWQueimados - Erro: ")));
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmQueimados")));

    // The portal refuses the read and reports it: said once, by the connection's own box, and the window closes.
    f->BuscaGWQueimados();
    ASSERT_EQ(f->linhas().size(), 2);
    mensagens::clear();
    {
        LeituraNegada negada(dbs.portal(), {QStringLiteral("CONTROLLERS")});
        f->BuscaGWQueimados();
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_TRUE(f->linhas().isEmpty());
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Erro na conexão com o banco de dados.\rEssa janela será fechada !!!"));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmQueimados")));
}

} // namespace
