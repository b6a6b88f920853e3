// Offline gateways of an operator: the embedded procedures on seeded groups, points and gateways, and
// the window that lists them.
#include "ArquivoBanco.h"
#include "GatewaysTest.h"

#include "core/db/Command.h"
#include "core/files/IniFile.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/QuadroLista.h"
#include "portal/gateways/frmGwOffLineByGroup.h"
#include "portal/services/ProcedimentosRelatorios.h"
#include "core/text/Runtime.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace {

class GwOffLine : public GatewaysTest {
protected:
    GuardaEstado estado{QDir(dbs.folder()).filePath(QStringLiteral("KPZ.ini"))};

    // A gateway with one point per last-report time (hours ago; -1 for a point that never reported),
    // all members of `grupo`.
    long gatewayNoGrupo(const QString& nome, long grupo, const QList<int>& horasAtras)
    {
        const long gw = gateway(QStringLiteral("CONTROLLERNAME"), QLatin1Char('\'') + nome + QLatin1Char('\''));
        for (int h : horasAtras) {
            const QString ultimo = h < 0 ? QStringLiteral("NULL")
                                         : QLatin1Char('\'') +
                                               rt::Now().addSecs(-3600LL * h).toString(
                                                   QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                                               QLatin1Char('\'');
            const long p = ponto(QStringLiteral("CONTROLLERID, SUBSTATIONNAME, LastUpdate"),
                                 QString::number(gw) + QStringLiteral(", 'P', ") + ultimo);
            portal(QStringLiteral("INSERT INTO GRUPO (GroupID, SUBSTATIONID) VALUES (%1, %2)").arg(grupo).arg(p));
        }
        return gw;
    }
    void grupo(long id, const QString& nome)
    {
        portal(QStringLiteral("INSERT INTO GRUPOS (GROUPSID, GROUPSNAME) VALUES (%1, '%2')").arg(id).arg(nome));
    }
    QList<QVariantList> chama(const QString& procedimento, const QVariant& grupo = QVariant())
    {
        db::Command cmd(dbs.portal(), procedimento);
        if (grupo.isValid())
            cmd.addParameter(QStringLiteral("group_id"), db::ParamDirection::Input, grupo);
        auto rs = cmd.execute();
        QList<QVariantList> linhas;
        EXPECT_TRUE(rs) << dbs.portal().errors().join(u' ').toStdString();
        if (!rs)
            return linhas;
        for (; !rs->eof(); rs->moveNext())
            linhas.append({rs->value(0), rs->value(1)});
        return linhas;
    }
};

TEST_F(GwOffLine, ProcedimentosSobreDadosSemeados)
{
    grupo(1, QStringLiteral("  operadora sul "));
    grupo(40000, QStringLiteral("Norte"));
    grupo(7, QStringLiteral("Sem pontos"));
    const long mudo = gatewayNoGrupo(QStringLiteral("Bravo"), 1, {20, 30});
    const long nunca = gatewayNoGrupo(QStringLiteral("Alfa"), 1, {-1});
    gatewayNoGrupo(QStringLiteral("Charlie"), 1, {20, 0});  // one point still reports
    const long delta = gatewayNoGrupo(QStringLiteral("Delta"), 1, {2});
    const long norte = gatewayNoGrupo(QStringLiteral("Eco"), 40000, {13});
    gatewayNoGrupo(QStringLiteral("Foxtrot"), 40000, {11});

    const auto operadores = chama(QStringLiteral("dbo.PR_OPERATOR_LIST"));
    ASSERT_EQ(operadores.size(), 2);
    EXPECT_EQ(operadores[0][0].toString(), QStringLiteral("  operadora sul "));
    EXPECT_EQ(operadores[0][1].toLongLong(), 1);
    EXPECT_EQ(operadores[1][1].toLongLong(), 40000);

    struct Caso {
        const char* nome;
        QVariant grupo;
        int horas; // the setting; 0 leaves it unset
        QList<long> esperado;
    };
    const QList<Caso> casos = {
        {"default 12 h", 1, 0, {nunca, mudo}},
        {"ids above 16 bits", 40000, 0, {norte}},
        {"group as text", QStringLiteral("40000"), 0, {norte}},
        {"setting 25 h", 1, 25, {nunca}},
        {"setting 1 h", 1, 1, {nunca, mudo, delta}},
        {"bad setting is 12 h", 1, -5, {nunca, mudo}},
        {"group without points", 7, 0, {}},
    };
    for (const Caso& c : casos) {
        WritePrivateProfileString(QLatin1String(kSecaoZentrova), QLatin1String(kChaveHorasGatewayOffLine),
                                  c.horas == 0 ? QString() : QString::number(c.horas), strArquivoINI);
        QList<long> ids;
        for (const auto& l : chama(QStringLiteral("dbo.PR_GW_OFFLINE_BY_GROUP"), c.grupo))
            ids << long(l[0].toLongLong());
        EXPECT_EQ(ids, c.esperado) << c.nome;
    }
    db::Command semGrupo(dbs.portal(), QStringLiteral("dbo.PR_GW_OFFLINE_BY_GROUP"));
    EXPECT_FALSE(semGrupo.execute());
}

TEST_F(GwOffLine, JanelaListaConsultaEExporta)
{
    grupo(1, QStringLiteral("  operadora sul "));
    grupo(40000, QStringLiteral("Norte"));
    QList<long> esperados;
    for (int i = 0; i < 12; ++i)
        esperados << gatewayNoGrupo(QStringLiteral("GW%1").arg(i, 2, 10, QLatin1Char('0')), 40000, {24});
    gatewayNoGrupo(QStringLiteral("Vivo"), 1, {1});

    auto* f = Forms::get<frmGwOffLineByGroup>(QStringLiteral("frmGwOffLineByGroup"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Gateway Off-line"));
    ASSERT_EQ(f->cmbOperator->count(), 2);
    // In the order of the stored names ("  operadora sul " first), trimmed and in capitals.
    EXPECT_EQ(f->cmbOperator->itemText(0), QStringLiteral("OPERADORA SUL"));
    EXPECT_EQ(f->cmbOperator->itemText(1), QStringLiteral("NORTE"));
    EXPECT_EQ(f->cmbOperator->itemData(1).toInt(), 40000);
    EXPECT_EQ(f->cmbOperator->currentIndex(), 0);
    EXPECT_TRUE(f->lblMesage->text().isEmpty());

    f->cmbOperator->setCurrentIndex(1);
    f->btnSearch->click();
    ListaGrid* g = f->quadro()->GridEX1;
    ASSERT_EQ(g->numeroLinhas(), 12);
    EXPECT_EQ(g->modelo()->index(0, 0).data().toString(), QString::number(esperados.first()));
    EXPECT_EQ(g->modelo()->index(0, 1).data().toString(), QStringLiteral("GW00"));
    EXPECT_EQ(f->lblMesage->text(), QStringLiteral("Total de Registros: 12"));

    // A second search replaces the list; an operator without offline gateways: empty and logged.
    f->cmbOperator->setCurrentIndex(0);
    f->btnSearch->click();
    EXPECT_EQ(g->numeroLinhas(), 0);
    EXPECT_EQ(f->lblMesage->text(), QStringLiteral("Total de Registros: 0"));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmGwOffLineByGroup.GetGwOffLineByGroup - Erro: ")));
    EXPECT_TRUE(mensagens::shown().isEmpty());

    f->cmbOperator->setCurrentIndex(1);
    f->btnSearch->click();
    mensagens::queueAnswer(vbYes);
    f->quadro()->exporta();
    // The file holds the captions and the rows the grid shows, in the procedure's order.
    {
        const QStringList linhas = linhasDoCSV(QStringLiteral("GWOFF"));
        ASSERT_EQ(linhas.size(), 13);
        EXPECT_EQ(linhas[0], QStringLiteral("Id. Controller;Nome Controlador"));
        for (int l = 0; l < 12; ++l)
            EXPECT_EQ(linhas[l + 1], g->modelo()->index(l, 0).data().toString() + u';' + g->modelo()->index(l, 1).data().toString()) << l;
        EXPECT_EQ(linhas[1], QString::number(esperados.first()) + QStringLiteral(";GW00"));
    }
    // The connection's own time-out is back after the call.
    EXPECT_EQ(dbs.portal().commandTimeout(), 30);

    // A search that fails counts nothing (no "0" that would read as an operator without gateways off
    // line) and says so; the time-out is given back; the log keeps its line.
    mensagens::clear();
    mensagens::setScripted(true);
    {
        LeituraNegada negada(dbs.portal(), {QStringLiteral("CONTROLLERS")}, 1);
        f->btnSearch->click();
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_EQ(g->numeroLinhas(), 0);
    EXPECT_TRUE(f->linhas().isEmpty());
    EXPECT_TRUE(f->lblMesage->text().isEmpty());
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Não foi possível ler a lista do banco de dados: ela fica vazia até ser lida de novo."));
    EXPECT_EQ(dbs.portal().commandTimeout(), 30);
    // The portal gone: the same, and the next search with it back lists again.
    mensagens::clear();
    mensagens::setScripted(true);
    tiraPortal(Queda::Fechada);
    f->btnSearch->click();
    EXPECT_EQ(g->numeroLinhas(), 0);
    EXPECT_EQ(mensagens::shown().size(), 1);
    devolvePortal();
    f->btnSearch->click();
    EXPECT_EQ(g->numeroLinhas(), 12);
    EXPECT_EQ(f->lblMesage->text(), QStringLiteral("Total de Registros: 12"));
}

TEST_F(GwOffLine, SemOperadoresAJanelaAvisaEFecha)
{
    struct Caso {
        const char* nome;
        QString preparo;
        QString aviso;
    };
    const QList<Caso> casos = {
        {"empty list", QString(), QString::fromUtf8("Não há operadores cadastrados.")},
        {"failing list", QStringLiteral("DROP TABLE GRUPOS"), QString::fromUtf8("Não foi possível ler a lista de operadores.")},
    };
    for (const Caso& c : casos) {
        if (!c.preparo.isEmpty())
            portal(c.preparo);
        mensagens::clear();
        mensagens::setScripted(true);
        Form* f = Forms::load(QStringLiteral("frmGwOffLineByGroup"));
        ASSERT_NE(f, nullptr);
        f->show();
        EXPECT_FALSE(f->isVisible()) << c.nome;
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmGwOffLineByGroup"))) << c.nome;
        ASSERT_EQ(mensagens::shown().size(), 1) << c.nome;
        EXPECT_TRUE(mensagens::last().prompt.startsWith(c.aviso)) << c.nome;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

// The operator shown first is searched by its own group: its off-line gateway is listed, and the
// other operator's is not.
TEST_F(GwOffLine, OPrimeiroOperadorDaListaEBuscadoPeloSeuGrupo)
{
    grupo(1, QStringLiteral("Centro"));
    grupo(2, QStringLiteral("Sul"));
    const long centro = gatewayNoGrupo(QStringLiteral("GWCENTRO"), 1, {24});
    gatewayNoGrupo(QStringLiteral("GWSUL"), 2, {24});
    auto* f = Forms::get<frmGwOffLineByGroup>(QStringLiteral("frmGwOffLineByGroup"));
    ASSERT_EQ(f->cmbOperator->currentIndex(), 0);
    ASSERT_EQ(f->cmbOperator->currentData().toInt(), 1);
    f->btnSearch->click();
    ListaGrid* g = f->quadro()->GridEX1;
    ASSERT_EQ(g->numeroLinhas(), 1);
    EXPECT_EQ(g->modelo()->index(0, 0).data().toString(), QString::number(centro));
    EXPECT_EQ(g->modelo()->index(0, 1).data().toString(), QStringLiteral("GWCENTRO"));
    EXPECT_EQ(f->lblMesage->text(), QStringLiteral("Total de Registros: 1"));
}
