// Customer search by energy profile: the statement the criteria window composes and the walk of the
// result window over real portal rows.
#include "ArquivoBanco.h"
#include "Despejo.h"
#include "GuardaEstado.h"
#include "PastaPrograma.h"
#include "TestDatabases.h"

#include "core/app/Globals.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/ListaGrid.h"
#include "customers/lookup/frmPesquisa.h"
#include "portal/gateways/frmDetalhesGW.h"
#include "customers/lookup/frmResultPesq.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(PesquisaSQL, ComposesTheStatementInItsOrder)
{
    GuardaEstado estado;
    intTipoBanco = 2;
    LimitesPesquisa l;
    l.minimo[0] = 100;
    l.maximo[0] = 500;
    l.minimo[5] = 30;   // only the result window applies this one
    const QString s = MontaBuscaPesquisa(12, 5, l, QDate(2026, 12, 10), 5);
    const QStringList pecas = {
        "SELECT SUBSTATIONS.SUBSTATIONID, SUBSTATIONS.SUBDEVICEID",
        "CONTROLLERS.NOMEALTERNATIVO FROM FATURAS_MENSAIS, CONTROLLERS, SUBSTATIONS ",
        "INNER JOIN Grupo g ON Substations.SubstationId = g.SubstationId AND g.GroupId = 12",
        " WHERE (FATURAS_MENSAIS.TARIFAATUAL=5) AND (FATURAS_MENSAIS.SUBSTATIONID = SUBSTATIONS.SUBSTATIONID) ",
        " AND (SUBSTATIONS.CONTROLLERID = CONTROLLERS.CONTROLLERID) ",
        " AND (FATURAS_MENSAIS.CONSUMOPONTA + FATURAS_MENSAIS.CONSUMOFORAPONTA > 0) ",
        " AND (FATURAS_MENSAIS.DATAFATURA >= '06/10/2026 00:00:00') ",
        " AND (FATURAS_MENSAIS.DEMANDAMAXIMAPONTA >= 100) \r\n",
        " AND (FATURAS_MENSAIS.DEMANDAMAXIMAPONTA <= 500) \r\n",
        " AND (FATURAS_MENSAIS.CONSUMOFORAPONTA >= 0) \r\n",
        " AND  (SUBSTATIONS.CODIGODONO=5) ",
        " ORDER BY FATURAS_MENSAIS.DATAFATURA DESC ",
    };
    qsizetype pos = 0;
    for (const QString& p : pecas) {
        const qsizetype achou = s.indexOf(p, pos);
        ASSERT_GE(achou, 0) << p.toStdString();
        pos = achou + p.size();
    }
    EXPECT_FALSE(s.contains("FATORCARGA"));
    // "Consumo apenas" is "-- Todas --"; no group and owner 2 add nothing; six months back from August 31.
    const QString todas = MontaBuscaPesquisa(0, 0, {}, QDate(2026, 8, 31), 2);
    EXPECT_EQ(MontaBuscaPesquisa(0, 13, {}, QDate(2026, 8, 31), 2), todas);
    EXPECT_FALSE(todas.contains("INNER JOIN"));
    EXPECT_FALSE(todas.contains("CODIGODONO"));
    EXPECT_TRUE(todas.contains("'02/28/2026 00:00:00'"));
}

namespace {

class PesquisaClientes : public PastaProgramaTest {
protected:
    void SetUp() override
    {
        PastaProgramaTest::SetUp();
        mensagens::setScripted(true);
        mensagens::clear();
        lngCodigoDonoSessao = 1;
        portal("INSERT INTO GERENTES (GERNOME) VALUES ('Marta')");
        portal("INSERT INTO CONTROLLERS (CONTROLLERNAME, NOMEALTERNATIVO, MODEL) VALUES ('GW-17', '   ', 1), "
               "('GW-18', 'Loja Centro', 1)");
        portal("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, NOMEFANTASIA, SUBSTATIONTYPE, "
               "GERENTEID) VALUES (1, 1, 'Entrada', '', 1, 1), (2, 1, 'Geral', 'Mercado Bom', 1, 0), "
               "(2, 2, 'Sem demanda', 'X', 1, 0)");
        // Point 1: the newer bill has a low load factor off-peak, the older one a high one.
        fatura(1, 10, 5, 870.2, 1412.6, 100000, 400000, 2900, 8600, 50000, "NULL");
        fatura(1, 40, 5, 800, 1000, 100000, 800000, 2900, 8600, 60000, "0");
        // Point 2: two good bills; tariff outside the list.
        fatura(2, 5, 13, 100, 200, 10000, 30000, 2900, 8600, 9000, "10");
        fatura(2, 35, 13, 100, 200, 10000, 30000, 2900, 8600, 9000, "10");
        // Point 3: no peak demand, never listed.
        fatura(3, 5, 5, 0, 200, 10000, 30000, 2900, 8600, 9000, "0");
        // Point 2, eight months ago: outside the period.
        fatura(2, 240, 5, 100, 200, 10000, 30000, 2900, 8600, 9000, "0");
    }
    void TearDown() override
    {
        Forms::unloadAll();
        mensagens::clear();
        mensagens::setScripted(false);
        PastaProgramaTest::TearDown();
    }
    void portal(const char* sql) { ASSERT_TRUE(dbs.portal().execute(QString::fromUtf8(sql))) << sql; }
    void fatura(int ponto, int diasAtras, int tarifa, double dPonta, double dFora, double cPonta, double cFora,
                int iPonta, int iFora, double valor, const char* icms)
    {
        const QString sql = QStringLiteral(
            "INSERT INTO FATURAS_MENSAIS (SUBSTATIONID, DATAFATURA, TARIFAATUAL, DEMANDAMAXIMAPONTA, "
            "DEMANDAMAXIMAFORAPONTA, CONSUMOPONTA, CONSUMOFORAPONTA, NUMINTERVALOSPONTA, NUMINTERVALOSFORAPONTA, "
            "VALORFATURA, ECONOMIAICMS, VALORCONSUMOPONTA, VALORCONSUMOFORAPONTA) "
            "VALUES (%1, '%2', %3, %4, %5, %6, %7, %8, %9, %10, %11, 1000, 2000)")
                                .arg(ponto)
                                .arg(QDate::currentDate().addDays(-diasAtras).toString(Qt::ISODate))
                                .arg(tarifa)
                                .arg(dPonta)
                                .arg(dFora)
                                .arg(cPonta)
                                .arg(cFora)
                                .arg(iPonta)
                                .arg(iFora)
                                .arg(valor)
                                .arg(QLatin1String(icms));
        ASSERT_TRUE(dbs.portal().execute(sql)) << sql.toStdString();
    }
    frmResultPesq* pesquisa(const std::function<void(frmPesquisa*)>& criterios = {})
    {
        auto* f = Forms::get<frmPesquisa>("frmPesquisa");
        f->show();
        if (criterios)
            criterios(f);
        QTest::mouseClick(f->cmdBuscar, Qt::LeftButton);
        return qobject_cast<frmResultPesq*>(Forms::find("frmResultPesq"));
    }

    GuardaEstado estado;
    TestDatabases dbs;
};

} // namespace

TEST_F(PesquisaClientes, ListsEachPointOnceWithItsNewestQualifyingBill)
{
    auto* r = pesquisa();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->isVisible());
    ASSERT_EQ(r->linhas().size(), 2);
    // Newest bill first: point 2 (5 days), then point 1 (10 days).
    EXPECT_EQ(r->linhas()[0].nome, "Loja Centro (Mercado Bom)");
    EXPECT_EQ(r->linhas()[0].tarifa, "Tarifa Indefinida");
    EXPECT_EQ(r->linhas()[1].nome, "GW-17 (Entrada)");
    EXPECT_EQ(r->linhas()[1].demanda, "1.413 kW");
    EXPECT_EQ(r->linhas()[1].tarifa, "A4 (Azul)");
    EXPECT_EQ(r->linhas()[1].gerente, "Marta");
    EXPECT_EQ(r->findChild<QLabel*>("Label8")->text(), "Pesquisa de Clientes = 2");
    EXPECT_EQ(r->grid()->modelo()->index(1, 1).data().toString(), "1.413 kW");
}

TEST_F(PesquisaClientes, ComputedRangesPickAnOlderBillAndBoundsAreInclusive)
{
    // Off-peak load factor of point 1: newer bill 400*400000/(1412.6*8600) = 13.2 %, older 37.2 %.
    auto* r = pesquisa([](frmPesquisa* f) {
        f->txtMinimo[5]->setText("30");
        f->cboTarifa->setCurrentIndex(5);
    });
    ASSERT_EQ(r->linhas().size(), 1);
    EXPECT_EQ(r->linhas()[0].demanda, "1.000 kW");
    // Exactly the minimum passes, 0.01 above it does not.
    const double fc = 400.0 * 800000 / (1000.0 * 8600);
    LimitesPesquisa l;
    l.minimo[5] = fc;
    FaturaPesquisa fatura;
    fatura.demandaPonta = 800;
    fatura.demandaForaPonta = 1000;
    fatura.consumoPonta = 100000;
    fatura.consumoForaPonta = 800000;
    fatura.intervalosPonta = 2900;
    fatura.intervalosForaPonta = 8600;
    fatura.valorFatura = 60000;
    EXPECT_TRUE(FaturaAtendeCriterios(fatura, l));
    l.minimo[5] = fc + 0.01;
    EXPECT_FALSE(FaturaAtendeCriterios(fatura, l));
    // With every bound 0, a divisor of 0 still keeps the bill out.
    fatura.intervalosPonta = 0;
    EXPECT_FALSE(FaturaAtendeCriterios(fatura, LimitesPesquisa{}));
}

TEST_F(PesquisaClientes, BoxesAreFormattedWhenLeftAndAnEmptyResultSaysZero)
{
    auto* f = Forms::get<frmPesquisa>("frmPesquisa");
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_EQ(f->cboTarifa->count(), 14);
    EXPECT_EQ(f->cboGrupo->currentIndex(), -1);
    for (int i : {4, 15}) {
        f->txtMinimo[i]->setFocus();
        f->txtMinimo[i]->setText("2,7");
        f->cmdBuscar->setFocus();
    }
    EXPECT_EQ(f->txtMinimo[4]->text(), "2,7");
    EXPECT_EQ(f->txtMinimo[15]->text(), "3");
    auto* r = pesquisa([](frmPesquisa* p) { p->txtMinimo[0]->setText("100000"); });
    EXPECT_TRUE(r->linhas().isEmpty());
    EXPECT_EQ(r->findChild<QLabel*>("Label8")->text(), "Pesquisa de Clientes = 0");
}

TEST_F(PesquisaClientes, ASearchThatCouldNotBeReadShowsNoRowAndNoCount)
{
    auto* r = pesquisa();
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->linhas().size(), 2);
    auto* total = r->findChild<QLabel*>("Label8");
    EXPECT_EQ(total->text(), "Pesquisa de Clientes = 2");

    // Neither the rows nor the count of the search before stand for this one; the user is told once.
    mensagens::clear();
    {
        LeituraNegada negada(dbs.portal(), {QStringLiteral("FATURAS_MENSAIS")});
        EXPECT_EQ(pesquisa(), r);
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_TRUE(r->linhas().isEmpty());
    EXPECT_EQ(r->grid()->numeroRegistros(), 0);
    EXPECT_EQ(total->text(), "Pesquisa de Clientes");
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Não foi possível ler a lista do banco de dados: ela fica vazia até ser lida de novo."));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmResultPesq.BuscaClientes: ")));
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmResultPesq")));
}

// A point whose gateway could not be read opens no gateway window (it would stand for a gateway 0): the
// user is told.
TEST_F(PesquisaClientes, APointWhoseGatewayCouldNotBeReadIsToldAndNotOpened)
{
    auto* r = pesquisa();
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->linhas().size(), 2);
    ASSERT_TRUE(Forms::exists(QStringLiteral("frmDetalhesGW")));
    mensagens::clear();
    bool abriu = false;
    mensagens::onNextModal(QStringLiteral("frmDetalhesGW"), [&](QDialog* d) {
        abriu = true;
        d->reject();
    });
    {
        LeituraNegadaNoComando negada(dbs.portal(), QStringLiteral("SELECT CONTROLLERID FROM SUBSTATIONS"), {QStringLiteral("SUBSTATIONS")});
        emit r->grid()->abreLinha(0);
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_FALSE(abriu);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível ler o gateway deste ponto no banco de dados."));
    mensagens::clear();

    // A point stored without a gateway (an edit on the server) could be read: it has none, and the
    // gateway window opens on none.
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE SUBSTATIONS SET CONTROLLERID=NULL WHERE SUBSTATIONID=")
                                     + QString::number(r->linhas().at(0).idPonto)));
    abriu = false;
    mensagens::onNextModal(QStringLiteral("frmDetalhesGW"), [&](QDialog* d) {
        abriu = true;
        EXPECT_EQ(qobject_cast<frmDetalhesGW*>(d)->serialNumber(), 0);
        d->reject();
    });
    emit r->grid()->abreLinha(0);
    EXPECT_TRUE(abriu);
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    mensagens::clear();
}

namespace {

// The point a search listed, changed by another workstation before the double click: a point deleted,
// or given to another owner while a franchise's login has it listed, opens no gateway window and the
// user is told; the head office, who sees every owner, and a franchise whose point stays its own, open
// the point's gateway as it stands.
TEST_F(PesquisaClientes, APointTakenFromTheLoginSinceTheSearchOpensNothing)
{
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("portal"))));
    const struct {
        const char* nome;
        long dono;            // the session's owner code
        const char* muda;     // the other workstation's change to the listed point (%1: its id)
        bool abre;
    } casos[] = {
        {"franchise, point unchanged", 7, "UPDATE SUBSTATIONS SET SUBSTATIONNAME=SUBSTATIONNAME WHERE SUBSTATIONID=%1", true},
        {"franchise, point given to another owner", 7, "UPDATE SUBSTATIONS SET CODIGODONO=9 WHERE SUBSTATIONID=%1", false},
        {"franchise, point deleted", 7, "DELETE FROM SUBSTATIONS WHERE SUBSTATIONID=%1", false},
        {"head office, point given to another owner", 1, "UPDATE SUBSTATIONS SET CODIGODONO=9 WHERE SUBSTATIONID=%1", true},
        {"head office, point deleted", 1, "DELETE FROM SUBSTATIONS WHERE SUBSTATIONID=%1", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(outra.execute(QStringLiteral("DELETE FROM SUBSTATIONS WHERE SUBSTATIONID=9")));
        // The point listed for the franchise, and its neighbour on the same gateway left as it is.
        ASSERT_TRUE(outra.execute(QStringLiteral("INSERT INTO SUBSTATIONS (SUBSTATIONID, CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, "
                                                 "NOMEFANTASIA, SUBSTATIONTYPE, GERENTEID, CODIGODONO) VALUES (9, 2, 9, 'Franquia', "
                                                 "'Loja da Franquia', 1, 0, 7)")));
        ASSERT_TRUE(outra.execute(QStringLiteral("DELETE FROM FATURAS_MENSAIS WHERE SUBSTATIONID=9")));
        fatura(9, 5, 5, 100, 200, 10000, 30000, 2900, 8600, 9000, "0");
        lngCodigoDonoSessao = c.dono;
        auto* r = pesquisa();
        ASSERT_NE(r, nullptr);
        int linha = -1;
        for (int i = 0; i < r->linhas().size(); ++i)
            if (r->linhas().at(i).idPonto == 9)
                linha = i;
        ASSERT_GE(linha, 0);
        if (c.dono > 2)
            EXPECT_EQ(r->linhas().size(), 1);   // the franchise lists its own point only
        const QString vizinho = despejo(dbs.portal(), QStringLiteral("SELECT * FROM SUBSTATIONS WHERE SUBSTATIONID<>9 ORDER BY SUBSTATIONID"));
        ASSERT_TRUE(outra.execute(QString::fromLatin1(c.muda).arg(9)));
        mensagens::clear();
        bool abriu = false;
        mensagens::onNextModal(QStringLiteral("frmDetalhesGW"), [&](QDialog* d) {
            abriu = true;
            d->reject();
        });
        emit r->grid()->abreLinha(linha);
        EXPECT_EQ(abriu, c.abre);
        if (c.abre) {
            EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
        } else {
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::last().prompt,
                      QString::fromUtf8("Este ponto foi excluído ou passou a outra franquia por outro usuário: nada foi aberto."));
        }
        EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT * FROM SUBSTATIONS WHERE SUBSTATIONID<>9 ORDER BY SUBSTATIONID")), vizinho);
        mensagens::clear();
        Forms::unloadAll();
    }
    lngCodigoDonoSessao = 1;
}

} // namespace
