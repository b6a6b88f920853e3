// The defect registry: its selections against seeded gateways.
#include "GatewaysTest.h"

#include "core/grid/ListaGrid.h"
#include "portal/gateways/frmQueimados.h"

#include <QComboBox>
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

} // namespace
