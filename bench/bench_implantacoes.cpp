// The production-order console's "Implantações Pendentes" over 2,000 contracts with gateways: each
// contract's point is looked up and graded in the embedded portal database (up to four queries each),
// from the click on the view to the first screen painted. Target: under 3 s.
// Baseline: the same statements on the same two files through the bare sqlite3 C API, opened with
// the program's flags and pragmas, each statement prepared once and stepped per contract. The ratio
// printed last is the console over that baseline.
// Run by hand: build target "benchmarks", then ./bench/bench_implantacoes (offscreen by default).
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/db/SqliteBackend.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/QuadroLista.h"
#include "core/grid/ButtonBar.h"
#include "core/text/modLiterais.h"
#include "production/frmListAllOrdemProducao.h"
#include "AplicacaoDeBench.h"
#include "core/text/Runtime.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int kContratos = 2000;
constexpr int kDiasHistorico = 120;
constexpr int kRodadas = 5;
constexpr double kAlvoSegundos = 3.0;
constexpr double kAlvoRazao = 2.5;

QString data(const QDateTime& d) { return FormatDateSQL(d, intTipoBanco, true); }

bool insereLote(db::Connection& cn, const QString& inicio, QString& lote)
{
    if (lote.isEmpty())
        return true;
    const bool ok = cn.execute(inicio + lote);
    lote.clear();
    return ok;
}

// Four kinds of point in turn: validated (dropped after two queries), on line and active (dropped
// after four), on line but not active (nursery) and silent for two days (installation).
int diasComConsumo(int tipo) { return tipo == 0 ? 20 : tipo == 1 ? 5 : tipo == 2 ? 2 : 0; }

bool criaDados(db::Connection& negocio, db::Connection& portal)
{
    const QDateTime agora = rt::Now();
    const QDate hoje = QDate::currentDate();
    {
        db::Transaction tr(portal);
        QString gws, pontos, dias;
        const QString insGws = QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, CONTROLLERNAME, PERDATOTAL, ID_CONTRATO) VALUES ");
        const QString insPontos = QStringLiteral(
            "INSERT INTO SUBSTATIONS (SUBSTATIONID, CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE, SUBDEVICEID, LastUpdate) VALUES ");
        const QString insDias = QStringLiteral(
            "INSERT INTO GRANDEZASDIARIAS (SUBSTATIONID, DTDATA, CONSUMOPONTA, CONSUMOFORAPONTA, Flag_Deletado) VALUES ");
        for (int g = 1; g <= kContratos; ++g) {
            const int tipo = g % 4;
            gws += QStringLiteral("%1(%2, 'GW %2', 0, %2)").arg(gws.isEmpty() ? QString() : QStringLiteral(",")).arg(g);
            const QDateTime ultima = tipo == 3 ? agora.addDays(-2) : agora.addSecs(-3600);
            pontos += QStringLiteral("%1(%2, %2, 'Ponto %2', 5, 1, %3)")
                          .arg(pontos.isEmpty() ? QString() : QStringLiteral(","))
                          .arg(g)
                          .arg(data(ultima));
            for (int d = 1; d <= kDiasHistorico; ++d) {
                const bool consumo = d <= diasComConsumo(tipo);
                dias += QStringLiteral("%1(%2, %3, 10, %4, 0)")
                            .arg(dias.isEmpty() ? QString() : QStringLiteral(","))
                            .arg(g)
                            .arg(data(rt::DataHora(hoje.addDays(-d))))
                            .arg(consumo ? 25 : 0);
            }
            if (!insereLote(portal, insDias, dias))
                return false;
            if (g % 200 == 0 && (!insereLote(portal, insGws, gws) || !insereLote(portal, insPontos, pontos)))
                return false;
        }
        tr.commit();
    }
    db::Transaction tr(negocio);
    const QString ins = QStringLiteral(
        "INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, IDEMPRESA_CONT, IDEMPRESA_INST, DATA_INICIO_CONT, "
        "DATA_FINAL_CONT, DESCRICAO_CONT, CONTROLLERID, TIPO_CONTRATO, Modelo_Contrato, TOTAL_MENSAL, TOTAL_ADESAO, "
        "Dias_Demonstracao, TIPO_SERV_ITEM_1, TIPO_SERV_ESP, INSTALACAO_QVR, KIT_STARTUP, PROPRIEDADE_EQPTOS) VALUES ");
    QString lote;
    for (int c = 1; c <= kContratos; ++c) {
        lote += QStringLiteral("%1(%2, 0, %3, %3, %4, %5, 'Contrato %2', %2, 0, 1, 300, 1200.5, 0, 1, 0, 1, 1, 0)")
                    .arg(lote.isEmpty() ? QString() : QStringLiteral(","))
                    .arg(c)
                    .arg(1 + c % 700)
                    .arg(data(agora.addDays(-(c % 900))), data(agora.addYears(2)));
        if (c % 250 == 0 && !insereLote(negocio, ins, lote))
            return false;
    }
    if (!insereLote(negocio, ins, lote))
        return false;
    tr.commit();
    return true;
}

sqlite3* abreComoOPrograma(const QString& arquivo)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(arquivo.toUtf8().constData(), &h, db::kFlagsAbertura, nullptr);
    sqlite3_exec(h, db::kPragmasAbertura, nullptr, nullptr, nullptr);
    return h;
}

QByteArray textoData(const QDateTime& d) { return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8(); }

long contaDias(sqlite3_stmt* s, long ponto, const QDateTime& corte)
{
    const QByteArray t = textoData(corte);
    sqlite3_reset(s);
    sqlite3_bind_int64(s, 1, ponto);
    sqlite3_bind_text(s, 2, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    long n = 0;
    if (sqlite3_step(s) == SQLITE_ROW)
        n = long(sqlite3_column_int64(s, 0));
    return n;
}

// The same work on the same files without the program: the selection, every row fetched, and the
// grading of each contract through the four point queries. Returns the number of rows kept.
int baseline(const QString& arquivoNegocio, const QString& arquivoPortal, double& segundos)
{
    sqlite3* negocio = abreComoOPrograma(arquivoNegocio);
    sqlite3* portal = abreComoOPrograma(arquivoPortal);
    QElapsedTimer t;
    t.start();
    const QDateTime agora = rt::Now();
    const QByteArray agoraTexto = textoData(agora);
    sqlite3_stmt* lista = nullptr;
    sqlite3_prepare_v2(negocio,
                       "SELECT NUM_CONTRATO_CONT, NUM_ANEXO_CONT, IDEMPRESA_CONT, DATA_INICIO_CONT, DATA_FINAL_CONT, "
                       "DATA_RESCISAO_CONT, DESCRICAO_CONT, ID_CONTRATO, INDICE_REAJUSTE_CONT, FREQUENCIA_REAJUSTE_CONT, "
                       "IDEMPRESA_INST, CONTROLLERID, TIPO_CONTRATO, Modelo_Contrato, TOTAL_MENSAL, TOTAL_ADESAO, "
                       "Dias_Demonstracao, TIPO_SERV_ITEM_1, DATA_ENTREGA, INSTALACAO_QVR, KIT_STARTUP, PROPRIEDADE_EQPTOS "
                       "FROM QVR_CONTRATOS WHERE (INSTALACAO_QVR = 1) AND (TIPO_CONTRATO <> 1) AND "
                       "(DATA_RESCISAO_CONT IS NULL OR DATA_RESCISAO_CONT > ?1) ORDER BY DATA_INICIO_CONT",
                       -1, &lista, nullptr);
    sqlite3_bind_text(lista, 1, agoraTexto.constData(), int(agoraTexto.size()), SQLITE_TRANSIENT);
    struct Linha {
        long numero, gateway, kit;
        QString descricao;
        double adesao;
    };
    std::vector<Linha> linhas;
    while (sqlite3_step(lista) == SQLITE_ROW)
        linhas.push_back({long(sqlite3_column_int64(lista, 0)), long(sqlite3_column_int64(lista, 11)),
                          long(sqlite3_column_int64(lista, 20)),
                          QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(lista, 6))),
                          sqlite3_column_double(lista, 15)});
    sqlite3_finalize(lista);

    sqlite3_stmt *ponto = nullptr, *dias = nullptr, *online = nullptr;
    sqlite3_prepare_v2(portal,
                       "SELECT SUBSTATIONS.SUBSTATIONID, SUBSTATIONS.ULTVALORLIDO, SUBSTATIONS.ULTDATALIDA, "
                       "SUBSTATIONS.SUBSTATIONTYPE FROM SUBSTATIONS, CONTROLLERS WHERE "
                       "CONTROLLERS.CONTROLLERID=SUBSTATIONS.CONTROLLERID AND (SUBSTATIONS.CONTROLLERID=?1) AND "
                       "(SUBSTATIONS.SUBDEVICEID>0) AND (SUBSTATIONS.SUBSTATIONTYPE<>8300) ORDER BY SUBSTATIONS.SUBDEVICEID",
                       -1, &ponto, nullptr);
    sqlite3_prepare_v2(portal,
                       "SELECT COUNT(DTDATA) AS NUMEVENTS FROM GRANDEZASDIARIAS WHERE SUBSTATIONID=?1 AND DTDATA>?2 "
                       "AND (CONSUMOFORAPONTA<>0) AND (Flag_Deletado=0)",
                       -1, &dias, nullptr);
    sqlite3_prepare_v2(portal, "SELECT LastUpdate FROM SUBSTATIONS WHERE (SUBSTATIONID=?1)", -1, &online, nullptr);
    int mantidas = 0;
    for (const Linha& l : linhas) {
        if (l.gateway == 0) {
            ++mantidas;
            continue;
        }
        sqlite3_reset(ponto);
        sqlite3_bind_int64(ponto, 1, l.gateway);
        long idPonto = 0;
        int candidatos = 0;
        while (sqlite3_step(ponto) == SQLITE_ROW) {
            ++candidatos;
            idPonto = long(sqlite3_column_int64(ponto, 0));
        }
        if (candidatos != 1 || idPonto <= 0) {
            ++mantidas;
            continue;
        }
        if (contaDias(dias, idPonto, agora.addMonths(-2)) > 14)
            continue;
        sqlite3_reset(online);
        sqlite3_bind_int64(online, 1, idPonto);
        bool noAr = false;
        if (sqlite3_step(online) == SQLITE_ROW && sqlite3_column_type(online, 0) != SQLITE_NULL)
            noAr = db::Field(QString(), QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(online, 0))))
                       .toDateTime() > agora.addSecs(-12 * 3600);
        if (noAr && contaDias(dias, idPonto, agora.addDays(-14)) > 2)
            continue;
        ++mantidas;
    }
    sqlite3_finalize(ponto);
    sqlite3_finalize(dias);
    sqlite3_finalize(online);
    segundos = t.nsecsElapsed() / 1e9;
    sqlite3_close(negocio);
    sqlite3_close(portal);
    return mantidas;
}

} // namespace

int main(int argc, char** argv)
{
    AplicacaoDeBench app(argc, argv);
    lngIDUsuario = 1;
    intTipoBanco = tbSQLServer;

    QTemporaryDir pasta;
    SetProgramFolder(pasta.path());
    const QString arquivoNegocio = pasta.filePath(QStringLiteral("business.db"));
    const QString arquivoPortal = pasta.filePath(QStringLiteral("kpz.db"));
    auto negocio = std::make_shared<db::Connection>();
    auto portal = std::make_shared<db::Connection>();
    if (!negocio->openEmbedded(arquivoNegocio) || !negocio->ensureSchema(QStringLiteral("business")) ||
        !portal->openEmbedded(arquivoPortal) || !portal->ensureSchema(QStringLiteral("portal"))) {
        std::fprintf(stderr, "cannot create the databases\n");
        return 1;
    }
    cnLocal = negocio;
    cnWeb = portal;
    bolConectadoWeb = true;
    QElapsedTimer carga;
    carga.start();
    if (!criaDados(*negocio, *portal)) {
        std::fprintf(stderr, "insert failed: %s %s\n", qPrintable(negocio->errors().join(u' ')),
                     qPrintable(portal->errors().join(u' ')));
        return 1;
    }
    std::printf("%d contracts with gateways, %d points, %d daily rows inserted in %.1f s\n", kContratos, kContratos,
                kContratos * kDiasHistorico, carga.nsecsElapsed() / 1e9);

    auto* console = Forms::get<frmListAllOrdemProducao>(QStringLiteral("frmListAllOrdemProducao"));
    console->show();
    QApplication::processEvents();
    std::vector<double> programa, bare;
    int linhas = 0, linhasBare = 0;
    for (int i = 0; i < kRodadas; ++i) {
        QElapsedTimer t;
        t.start();
        console->quadro()->ButtonBar1->botao(QStringLiteral("IMPLANTS"))->trigger();
        console->quadro()->GridEX1->view()->viewport()->repaint();
        QApplication::processEvents();
        programa.push_back(t.nsecsElapsed() / 1e9);
        linhas = int(console->contratos().size());
        double s = 0;
        linhasBare = baseline(arquivoNegocio, arquivoPortal, s);
        bare.push_back(s);
    }
    if (linhas != linhasBare || linhas != kContratos / 2) {
        std::fprintf(stderr, "rows kept: console %d, baseline %d, expected %d\n", linhas, linhasBare, kContratos / 2);
        return 1;
    }
    const double m = Mediana(programa), b = Mediana(bare);
    std::printf("pending implantations, %d contracts graded, %d listed: click to first screen median %.3f s (target < %.1f s) %s\n",
                kContratos, linhas, m, kAlvoSegundos, m < kAlvoSegundos ? "OK" : "TOO SLOW");
    std::printf("bare sqlite3 baseline, same statements prepared once: median %.3f s\n", b);
    Forms::unloadAll();
    cnWeb.reset();
    cnLocal.reset();
    std::printf("ratio implantacoes_view5: %.2f (target <= %.1f)\n", m / b, kAlvoRazao);
    return 0;
}
