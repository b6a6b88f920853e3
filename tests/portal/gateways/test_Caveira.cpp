// The problem-gateway list of a day: the decoding of the joined rows, the day arrows, the counters of
// a clicked gateway and the export.
#include "ArquivoBanco.h"
#include "ArquivoCSV.h"
#include "GatewaysTest.h"

#include "core/grid/ListaGrid.h"
#include "core/grid/QuadroLista.h"
#include "portal/gateways/frmCaveira.h"
#include "portal/gateways/frmGateways.h"
#include "core/text/Runtime.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

class Caveira : public GatewaysTest {
protected:
    static QString dataSql(const QDate& d, int hora = 10)
    {
        return QLatin1Char('\'') + rt::DataHora(d, QTime(hora, 0)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
               QLatin1Char('\'');
    }
    void diag(long gw, const QDate& dia, int alarmes, int timeout = 0, int power = 0, int aut = 0)
    {
        portal(QStringLiteral("INSERT INTO GWDIAG (CONTROLLERID, TS, EMALARME, TIMEOUT, POWERON, AUT) VALUES (%1, %2, %3, %4, %5, %6)")
                   .arg(gw)
                   .arg(dataSql(dia))
                   .arg(alarmes)
                   .arg(timeout)
                   .arg(power)
                   .arg(aut));
    }
    // The text of a cell as the grid shows it.
    static QString celula(ListaGrid* g, int linha, int coluna)
    {
        return g->modelo()->index(linha, coluna).data().toString();
    }
};

TEST(VersaoPontuada, TextoDaVersao)
{
    const struct {
        const char* versao;
        const char* texto;
    } casos[] = {{"41", "41"}, {"305", "3.05"}, {"3264", "3.2.64"}, {"10000", "10000"}, {"", ""}};
    for (const auto& c : casos)
        EXPECT_EQ(VersaoPontuada(QLatin1String(c.versao)), QLatin1String(c.texto)) << c.versao;
}

TEST_F(Caveira, ColunasDecodificadasDoDia)
{
    const QDate hoje = QDate::currentDate();
    const QString c = QStringLiteral("CONTROLLERNAME, MODEL, CONTROLLERVERSION, PLACA, CONTROLLERCOMUNICATION, SIM, CSQ, TS, ID_CONTRATO");
    struct Caso {
        QString valores;
        QStringList celulas; // columns 1 to 10
    };
    // One gateway per case, each with a distinct number of events so the order is known (most first).
    const QList<Caso> casos = {
        {"'Alfa', 600, '305', 1, 'GPRS', '8955031234', '17', '2021-03-05 08:00:00', 12",
         {"Alfa (%1)", "60", "QZ600", "3.05", "QZ600", "GPRS", "TIM", "17", "05/03/2021", "12"}},
        {"'Bravo', 213, '3264', 13, 'Ethernet', '8955011234', '0', '2000-01-01 00:00:00', NULL",
         {"Bravo (%1)", "50", "VEX213", "3.2.64", "JX6", "Ethernet", "OI", "", "", ""}},
        {"'Charlie', 100, '41', 0, 'GPRS', '8955051234', '9', '2022-12-31 23:00:00', 7",
         {"Charlie (%1)", "40", "100", "41", "", "GPRS", "CLARO", "9", "31/12/2022", "7"}},
        {"'Delta', 600, '10000', 14, 'GPRS', '8955001234', '5', NULL, 3",
         {"Delta (%1)", "30", "QZ600", "10000", "", "GPRS", "VIVO", "5", "", "3"}},
        {"'Eco', 600, '305', NULL, 'GPRS', '8955071234', '5', NULL, 3",
         {"Eco (%1)", "20", "QZ600", "3.05", "", "GPRS", "8955071234", "5", "", "3"}},
        {"'Foxtrot', 600, '305', 8, 'GPRS', '', '5', NULL, 3",
         {"Foxtrot (%1)", "10", "QZ600", "3.05", "MB5510", "GPRS", "", "5", "", "3"}},
    };
    QList<long> ids;
    int eventos = 60;
    for (const Caso& k : casos) {
        ids << gateway(c, k.valores);
        diag(ids.last(), hoje, eventos);
        eventos -= 10;
    }
    // No alarm on the day, alarms only on another day: not listed.
    const long calmo = gateway(c, QStringLiteral("'Golf', 600, '305', 1, 'GPRS', '', '5', NULL, 3"));
    diag(calmo, hoje, 0, 4, 4, 4);
    const long ontem = gateway(c, QStringLiteral("'Hotel', 600, '305', 1, 'GPRS', '', '5', NULL, 3"));
    diag(ontem, hoje.addDays(-1), 9);

    auto* f = Forms::get<frmCaveira>(QStringLiteral("frmCaveira"));
    ListaGrid* g = f->quadro()->GridEX1;
    EXPECT_EQ(f->lblData->text(), QStringLiteral("Data: ") + hoje.toString(QStringLiteral("dd/MM/yyyy")));
    ASSERT_EQ(g->numeroLinhas(), casos.size()) << logDoDia().toStdString();
    for (int i = 0; i < casos.size(); ++i)
        for (int col = 0; col < 10; ++col)
            EXPECT_EQ(celula(g, i, col), col == 0 ? casos[i].celulas[col].arg(ids[i]) : casos[i].celulas[col])
                << "row " << i << " col " << col;

    // Version, antenna and creation date sort by value, not by text.
    g->clicaCabecalho(3);
    EXPECT_EQ(celula(g, 0, 3), QStringLiteral("41"));
    EXPECT_EQ(celula(g, casos.size() - 1, 3), QStringLiteral("10000"));
    g->clicaCabecalho(8);
    g->clicaCabecalho(8);
    EXPECT_EQ(celula(g, 0, 8), QStringLiteral("31/12/2022"));
}

TEST_F(Caveira, ContadoresDoGatewayClicado)
{
    const QDate hoje = QDate::currentDate();
    const long gw = gateway(QStringLiteral("CONTROLLERNAME"), QStringLiteral("'Alfa'"));
    diag(gw, hoje, 7, 3, 2, 11);
    diag(gw, hoje.addDays(-1), 1, 9, 9, 9);
    auto* f = Forms::get<frmCaveira>(QStringLiteral("frmCaveira"));
    ListaGrid* g = f->quadro()->GridEX1;
    // The gateway is listed with the events of the day shown, never with those of its other days.
    ASSERT_EQ(g->numeroLinhas(), 1);
    EXPECT_EQ(celula(g, 0, 1), QStringLiteral("7"));
    g->setLinhaAtual(0);
    f->GridEX1_Click();
    EXPECT_EQ(f->txtInt->text(), QStringLiteral("3"));
    EXPECT_EQ(f->txtPower->text(), QStringLiteral("2"));
    EXPECT_EQ(f->txtAUT->text(), QStringLiteral("11"));
    EXPECT_EQ(f->txtTotal->text(), QStringLiteral("7"));

    // Another day keeps the boxes; a click on an empty list empties them and asks nothing.
    f->pctAnterior->click();
    EXPECT_EQ(f->diaAtual(), hoje.addDays(-1));
    EXPECT_EQ(f->txtTotal->text(), QStringLiteral("7"));
    f->pctAnterior->click();
    EXPECT_EQ(g->numeroLinhas(), 0);
    EXPECT_EQ(f->lblData->text(), QStringLiteral("Data: ") + hoje.addDays(-2).toString(QStringLiteral("dd/MM/yyyy")));
    f->GridEX1_Click();
    EXPECT_TRUE(f->txtTotal->text().isEmpty());
    EXPECT_TRUE(f->txtInt->text().isEmpty());
}

// A day lists its gateways with that day's events: the gateway's rows of the evening before and of the
// day after are not listed under it, also on the days whose midnight Brazil's clocks skipped.
TEST_F(Caveira, ADaysListShowsThatDaysEventsOnly)
{
    const long gw = gateway(QStringLiteral("CONTROLLERNAME"), QStringLiteral("'Alfa'"));
    auto* f = Forms::get<frmCaveira>(QStringLiteral("frmCaveira"));
    ListaGrid* g = f->quadro()->GridEX1;
    for (const QDate dia : {QDate(2024, 3, 12), QDate(2017, 10, 15), QDate(2018, 11, 4)}) {
        SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
        const auto diag = [&](const QDate& d, const char* hora, int alarmes) {
            portal(QStringLiteral("INSERT INTO GWDIAG (CONTROLLERID, TS, EMALARME, TIMEOUT, POWERON, AUT) VALUES (%1, '%2 %3', %4, 0, 0, 0)")
                       .arg(gw)
                       .arg(d.toString(Qt::ISODate), QLatin1String(hora))
                       .arg(alarmes));
        };
        diag(dia.addDays(-1), "23:30:00", 40);
        diag(dia, "00:30:00", 7);
        diag(dia.addDays(1), "00:00:00", 90);
        f->RefreshGrid(rt::DataHora(dia));
        EXPECT_EQ(f->lblData->text(), QStringLiteral("Data: ") + dia.toString(QStringLiteral("dd/MM/yyyy")));
        ASSERT_EQ(g->numeroLinhas(), 1);
        EXPECT_EQ(celula(g, 0, 1), QStringLiteral("7"));
    }
}

// The counters shown are the clicked gateway's of the day shown: another gateway's of that day and the
// gateway's own of another day, both stored before them, are not.
TEST_F(Caveira, ContadoresDoGatewayENaoDoVizinho)
{
    const QDate hoje = QDate::currentDate();
    const long beta = gateway(QStringLiteral("CONTROLLERNAME"), QStringLiteral("'Beta'"));
    const long alfa = gateway(QStringLiteral("CONTROLLERNAME"), QStringLiteral("'Alfa'"));
    diag(beta, hoje, 5, 8, 8, 8);
    diag(alfa, hoje.addDays(-1), 1, 9, 9, 9);
    diag(alfa, hoje, 7, 3, 2, 11);
    auto* f = Forms::get<frmCaveira>(QStringLiteral("frmCaveira"));
    ListaGrid* g = f->quadro()->GridEX1;
    auto clica = [&](const QString& alarmes) {
        for (int i = 0; i < g->numeroLinhas(); ++i)
            if (celula(g, i, 1) == alarmes) {
                g->setLinhaAtual(i);
                f->GridEX1_Click();
                return true;
            }
        return false;
    };
    ASSERT_TRUE(clica(QStringLiteral("7")));
    EXPECT_EQ(f->txtInt->text(), QStringLiteral("3"));
    EXPECT_EQ(f->txtPower->text(), QStringLiteral("2"));
    EXPECT_EQ(f->txtAUT->text(), QStringLiteral("11"));
    EXPECT_EQ(f->txtTotal->text(), QStringLiteral("7"));
    ASSERT_TRUE(clica(QStringLiteral("5")));
    EXPECT_EQ(f->txtInt->text(), QStringLiteral("8"));
    EXPECT_EQ(f->txtTotal->text(), QStringLiteral("5"));
}

// Neither arrow has a bound: the forward arrow from today moves to tomorrow and lists nothing, and
// the days go on into the future as into the past.
TEST_F(Caveira, SetasDoDiaSemLimite)
{
    const QDate hoje = QDate::currentDate();
    const long gw = gateway(QStringLiteral("CONTROLLERNAME"), QStringLiteral("'Alfa'"));
    diag(gw, hoje.addDays(-3), 5);
    const long bravo = gateway(QStringLiteral("CONTROLLERNAME"), QStringLiteral("'Bravo'"));
    diag(bravo, hoje, 2);
    auto* f = Forms::get<frmCaveira>(QStringLiteral("frmCaveira"));
    ListaGrid* g = f->quadro()->GridEX1;
    EXPECT_EQ(f->diaAtual(), hoje);
    EXPECT_EQ(g->numeroLinhas(), 1);
    f->pctProximo->click();
    EXPECT_EQ(f->diaAtual(), hoje.addDays(1));
    EXPECT_EQ(g->numeroLinhas(), 0);
    EXPECT_EQ(f->lblData->text(), QStringLiteral("Data: ") + rt::Format(rt::DataHora(hoje.addDays(1)), u"dd/mm/yyyy"));
    for (int i = 0; i < 4; ++i)
        f->pctAnterior->click();
    EXPECT_EQ(f->diaAtual(), hoje.addDays(-3));
    EXPECT_EQ(g->numeroLinhas(), 1);
    f->pctProximo->click();
    EXPECT_EQ(f->diaAtual(), hoje.addDays(-2));
    EXPECT_EQ(g->numeroLinhas(), 0);
    for (int i = 0; i < 7; ++i)
        f->pctProximo->click();
    EXPECT_EQ(f->diaAtual(), hoje.addDays(5));
    EXPECT_EQ(g->numeroLinhas(), 0);
    for (int i = 0; i < 5; ++i)
        f->pctAnterior->click();
    EXPECT_EQ(f->diaAtual(), hoje);

    EXPECT_EQ(g->numeroLinhas(), 1);

    // Refresh reads the current day again.
    const long outro = gateway(QStringLiteral("CONTROLLERNAME"), QStringLiteral("'Charlie'"));
    diag(outro, hoje, 8);
    f->imgRefresh->click();
    EXPECT_EQ(g->numeroLinhas(), 2);
}

// A day that could not be read shows no gateways under its date and says so: never the day before's
// gateways under the new date, nor an empty list that reads as a day without problems. The log keeps
// its line, with the statement.
TEST_F(Caveira, UmDiaQueNaoPodeSerLidoNaoMostraOutroDia)
{
    const QDate hoje = QDate::currentDate();
    const long gw = gateway(QStringLiteral("CONTROLLERNAME"), QStringLiteral("'Alfa'"));
    diag(gw, hoje, 5);
    diag(gw, hoje.addDays(-1), 3);
    mensagens::setScripted(true);
    auto* f = Forms::get<frmCaveira>(QStringLiteral("frmCaveira"));
    ASSERT_EQ(f->quadro()->GridEX1->numeroLinhas(), 1);
    EXPECT_TRUE(mensagens::shown().isEmpty());
    {
        LeituraNegadaNoComando negada(dbs.portal(), QStringLiteral("GWDIAG"), {QStringLiteral("GWDIAG")});
        f->pctAnterior->click();
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_EQ(f->diaAtual(), hoje.addDays(-1));
    EXPECT_EQ(f->lblData->text(), QStringLiteral("Data: ") + hoje.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(f->quadro()->GridEX1->numeroLinhas(), 0);
    EXPECT_TRUE(f->linhas().isEmpty());
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmCaveira:RefreshGrid - "))) << logDoDia().toStdString();
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("- ") + MontaBuscaCaveira(hoje.addDays(-1)))) << logDoDia().toStdString();
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Não foi possível ler a lista do banco de dados: ela fica vazia até ser lida de novo."));
    // Read again, the day shows its gateway with that day's events.
    f->imgRefresh->click();
    ASSERT_EQ(f->quadro()->GridEX1->numeroLinhas(), 1);
    EXPECT_TRUE(celula(f->quadro()->GridEX1, 0, 0).startsWith(QStringLiteral("Alfa")));
    EXPECT_EQ(celula(f->quadro()->GridEX1, 0, 1), QStringLiteral("3"));
    // Without the portal at all, the same.
    tiraPortal(Queda::Fechada);
    f->pctAnterior->click();
    EXPECT_EQ(f->quadro()->GridEX1->numeroLinhas(), 0);
    EXPECT_EQ(mensagens::shown().size(), 2);
}

// The file holds the list as it shows: the version dotted (3264 shows 3.2.64, 305 shows 3.05), the day a
// gateway was created without its time (also on the days Brazil's clocks skipped midnight), an antenna
// of 0 and a gateway without a contract empty. A gateway whose alarms are of another day is not in it.
TEST_F(Caveira, OArquivoTemOQueAListaMostra)
{
    const QDate hoje = QDate::currentDate();
    const QString c = QStringLiteral("CONTROLLERNAME, MODEL, CONTROLLERVERSION, PLACA, CONTROLLERCOMUNICATION, SIM, CSQ, TS, ID_CONTRATO");
    const long bravo = gateway(c, QStringLiteral("'Bravo', 600, '3264', 1, 'GPRS', '8955031234', '0', '2018-11-04 01:00:00', 1234"));
    const long alfa = gateway(c, QStringLiteral("'Alfa', 213, '305', 13, 'Ethernet', '8955011234', '17', '2017-10-15 23:59:59', NULL"));
    const long outroDia = gateway(c, QStringLiteral("'Charlie', 600, '41', 1, 'GPRS', '', '5', NULL, 3"));
    diag(bravo, hoje, 1250);
    diag(alfa, hoje, 7);
    diag(outroDia, hoje.addDays(-1), 9);
    auto* f = Forms::get<frmCaveira>(QStringLiteral("frmCaveira"));
    mensagens::queueAnswer(vbYes);
    const QString caminho = f->quadro()->exporta();
    ASSERT_FALSE(caminho.isEmpty());
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(FromAnsi(arquivo.readAll()).toStdString(),
              QString::fromUtf8("Nome do gateway;Eventos;Modelo;Versão;Placa;Midia;Operadora;Antena;Criado em;Contrato\r\n"
                                "Bravo (%1);1250;QZ600;3.2.64;QZ600;GPRS;TIM;;04/11/2018;1234\r\n"
                                "Alfa (%2);7;VEX213;3.05;JX6;Ethernet;OI;17;15/10/2017;\r\n")
                  .arg(bravo)
                  .arg(alfa)
                  .toStdString());
    const QStringList diferentes = csv::Diferencas(csv::LeArquivo(caminho), csv::ComoMostra(*f->quadro()->GridEX1));
    EXPECT_TRUE(diferentes.isEmpty()) << diferentes.join(u'\n').toStdString();
}

TEST_F(Caveira, ExportacaoEAberturaPeloNavegador)
{
    const long gw = gateway(QStringLiteral("CONTROLLERNAME"), QStringLiteral("'Alfa'"));
    diag(gw, QDate::currentDate(), 5);
    auto* nav = Forms::get<frmGateways>(QStringLiteral("frmGateways"));
    ASSERT_TRUE(nav->cmdCaveira->isEnabled());
    nav->cmdCaveira->click();
    auto* f = qobject_cast<frmCaveira*>(Forms::find(QStringLiteral("frmCaveira")));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Gateways com problemas"));
    // A second click brings the same window forward on the day it shows.
    f->pctAnterior->click();
    nav->cmdCaveira->click();
    EXPECT_EQ(qobject_cast<frmCaveira*>(Forms::find(QStringLiteral("frmCaveira"))), f);
    EXPECT_EQ(f->diaAtual(), QDate::currentDate().addDays(-1));
    f->pctProximo->click();
    mensagens::queueAnswer(vbYes);
    f->quadro()->exporta();
    EXPECT_EQ(QDir(dbs.folder()).entryList({QStringLiteral("GW_PROBLEMAS_*.csv")}).size(), 1);
}

} // namespace
