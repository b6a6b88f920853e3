// Points in contracts against points in the portal: the embedded procedure on seeded contracts and
// points, and the window that shows its result.
#include "PontosTest.h"

#include "core/db/Command.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/QuadroLista.h"
#include "portal/points/frmContractVsWeb.h"
#include "core/text/Runtime.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace {

class ContractVsWeb : public PontosTest {
protected:
    // A gateway with `pontos` portal points (SUBDEVICEID 1..n), the first `comDados` of them reporting,
    // and one more row at SUBDEVICEID 0 (the gateway's own, not a point).
    long gatewayComPontos(const QString& nome, long serial, int pontos, int comDados)
    {
        const long gw = gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER"),
                                QLatin1Char('\'') + nome + QStringLiteral("', ") + QString::number(serial));
        ponto(QStringLiteral("CONTROLLERID, SUBSTATIONNAME, SUBDEVICEID, LastUpdate"),
              QString::number(gw) + QStringLiteral(", 'GW', 0, '2024-01-01 00:00:00'"));
        for (int i = 1; i <= pontos; ++i)
            ponto(QStringLiteral("CONTROLLERID, SUBSTATIONNAME, SUBDEVICEID, LastUpdate"),
                  QString::number(gw) + QStringLiteral(", 'P', ") + QString::number(i) +
                      (i <= comDados ? QStringLiteral(", '2024-01-01 00:00:00'") : QStringLiteral(", NULL")));
        return gw;
    }
    void contratoDoGateway(long gw, int numero, int anexo, const QString& rescisao, const QString& itens)
    {
        contrato(QStringLiteral("NUM_CONTRATO_CONT, NUM_ANEXO_CONT, CONTROLLERID, DATA_RESCISAO_CONT, QTDE_ITEM_1, "
                                "TIPO_SERV_ITEM_1, QTDE_ITEM_2, TIPO_SERV_ITEM_2, QTDE_ITEM_3, TIPO_SERV_ITEM_3"),
                 QStringLiteral("%1, %2, %3, %4, %5").arg(numero).arg(anexo).arg(gw).arg(rescisao, itens));
    }
    static QStringList linha(ListaGrid* g, int l)
    {
        QStringList r;
        for (int c = 0; c < g->numeroColunas(); ++c)
            r << g->modelo()->index(l, c).data().toString();
        return r;
    }
};

TEST_F(ContractVsWeb, ProcedimentoELista)
{
    const long bravo = gatewayComPontos(QStringLiteral("Bravo"), 222, 3, 1);
    const long alfa = gatewayComPontos(QStringLiteral("Alfa"), 111, 2, 2);
    const long velho = gatewayComPontos(QStringLiteral("Charlie"), 333, 1, 1);
    gatewayComPontos(QStringLiteral("Delta"), 444, 4, 4); // in no contract
    contratoDoGateway(bravo, 10, 0, QStringLiteral("'2030-01-01 00:00:00'"), QStringLiteral("2, 1, 1, 4, 9, 0"));
    contratoDoGateway(bravo, 10, 1, QStringLiteral("NULL"), QStringLiteral("1, 2, 0, 0, 0, 0"));
    contratoDoGateway(alfa, 7, 0, QStringLiteral("NULL"), QStringLiteral("2, 1, 0, 0, 0, 0"));
    contratoDoGateway(velho, 3, 0, QStringLiteral("'2020-01-01 00:00:00'"), QStringLiteral("1, 1, 0, 0, 0, 0"));
    contratoDoGateway(0, 4, 0, QStringLiteral("NULL"), QStringLiteral("5, 1, 0, 0, 0, 0"));

    auto* f = Forms::get<frmContractVsWeb>(QStringLiteral("frmContractVsWeb"));
    ListaGrid* g = f->quadro()->GridEX1;
    ASSERT_EQ(g->numeroLinhas(), 3) << logDoDia().toStdString();
    const QList<QStringList> esperado = {
        {QString::number(alfa), "Alfa", "111", "7", "0", "2", "2", "2"},
        {QString::number(bravo), "Bravo", "222", "10", "0", "3", "3", "1"}, // item 3 has no service type
        {QString::number(bravo), "Bravo", "222", "10", "1", "1", "3", "1"},
    };
    for (int i = 0; i < esperado.size(); ++i)
        EXPECT_EQ(linha(g, i), esperado[i]) << i;
    EXPECT_TRUE(f->lblLista->text().startsWith(QStringLiteral("Lista de Pontos. Atualizado em : ")));
    const QString hora = f->lblLista->text().mid(QStringLiteral("Lista de Pontos. Atualizado em : ").size());
    const QDateTime quando = rt::CDate(hora).value_or(QDateTime());
    ASSERT_TRUE(quando.isValid()) << hora.toStdString();
    EXPECT_LE(std::abs(quando.secsTo(rt::Now())), 120);
    EXPECT_TRUE(mensagens::shown().isEmpty());

    mensagens::queueAnswer(vbYes);
    f->btnExportExcel->click();
    EXPECT_EQ(QDir(dbs.folder()).entryList({QStringLiteral("GESTRIX_WEB_*.csv")}).size(), 1);
}

TEST_F(ContractVsWeb, PoucasLinhasVaziaEFalha)
{
    // One row is shown (the list does not wait for three).
    const long gw = gatewayComPontos(QStringLiteral("Alfa"), 111, 1, 0);
    contratoDoGateway(gw, 7, 0, QStringLiteral("NULL"), QStringLiteral("1, 1, 0, 0, 0, 0"));
    auto* f = Forms::get<frmContractVsWeb>(QStringLiteral("frmContractVsWeb"));
    EXPECT_EQ(f->quadro()->GridEX1->numeroLinhas(), 1);
    EXPECT_GT(f->lblLista->text().size(), QStringLiteral("Lista de Pontos. Atualizado em : ").size());
    Forms::unloadAll({});

    struct Caso {
        const char* nome;
        QString preparo;
    };
    const QList<Caso> casos = {
        {"empty result", QStringLiteral("DELETE FROM QVR_CONTRATOS")},
        {"failing report", QStringLiteral("DROP TABLE QVR_CONTRATOS")},
    };
    for (const Caso& c : casos) {
        business(c.preparo);
        mensagens::clear();
        mensagens::setScripted(true);
        auto* j = Forms::get<frmContractVsWeb>(QStringLiteral("frmContractVsWeb"));
        EXPECT_EQ(j->quadro()->GridEX1->numeroLinhas(), 0) << c.nome;
        EXPECT_EQ(j->lblLista->text(), QStringLiteral("Lista de Pontos. Atualizado em : ")) << c.nome;
        ASSERT_EQ(mensagens::shown().size(), 1) << c.nome;
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("Não foi possível preecher a lista de contratos. Feche a janela e tente novamente."));
        EXPECT_EQ(mensagens::last().title, QStringLiteral("Erro."));
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmContractVsWeb"))) << c.nome;
        Forms::unloadAll({});
    }
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmContractVsWeb.GetMeterSummary - Erro: ")));
}

} // namespace
