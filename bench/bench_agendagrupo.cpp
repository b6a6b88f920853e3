// Tasks for a portal group of 5,000 points: from "Ok" in the scheduling dialog ("Recalcular Metas de
// Consumo") to the closing message, every task queued in the embedded portal; target < 2 s.
// Run by hand: build target "benchmarks", then ./bench/bench_agendagrupo (offscreen by default).
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/files/modLog.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "portal/groups/frmGrupoKPZ.h"
#include "portal/users/frmAgendaTarefa.h"
#include "AplicacaoDeBench.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kPontos = 5000;

bool criaPortal(db::Connection& cn)
{
    db::Transaction tr(cn);
    bool ok = cn.execute(QStringLiteral("INSERT INTO GRUPOS (GROUPSID, GROUPSNAME) VALUES (1, 'Grande')"));
    ok = ok && InsereEmLotes(cn, QStringLiteral("CONTROLLERS (CONTROLLERID, CONTROLLERNAME)"), kPontos / 2,
                      [](int i) { return QStringLiteral("(%1, 'GW%1')").arg(i + 1); });
    ok = ok && InsereEmLotes(cn, QStringLiteral("SUBSTATIONS (SUBSTATIONID, CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE)"), kPontos,
                      [](int i) { return QStringLiteral("(%1, %2, 'Ponto %1', 0)").arg(i + 1).arg(i / 2 + 1); });
    ok = ok && InsereEmLotes(cn, QStringLiteral("DetalhesPontoMedicao (SubstationID, TipoTarifa)"), kPontos,
                      [](int i) { return QStringLiteral("(%1, 5)").arg(i + 1); });
    ok = ok && InsereEmLotes(cn, QStringLiteral("GrandezasOnLine (IDSubstation, IDGrandeza, Valor)"), kPontos,
                      [](int i) { return QStringLiteral("(%1, 2055, 1)").arg(i + 1); });
    ok = ok && InsereEmLotes(cn, QStringLiteral("GRUPO (GroupID, SUBSTATIONID)"), kPontos,
                      [](int i) { return QStringLiteral("(1, %1)").arg(i + 1); });
    if (ok)
        tr.commit();
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    AplicacaoDeBench app(argc, argv);
    lngCodigoDonoSessao = 1;

    QTemporaryDir pasta;
    SetProgramFolder(pasta.path());
    auto web = BancoDeBench(pasta.filePath(QStringLiteral("kpz.db")), QStringLiteral("portal"));
    if (!web)
        return 1;
    cnWeb = web;
    bolConectadoWeb = true;
    if (!criaPortal(*web)) {
        std::fprintf(stderr, "insert failed: %s\n", qPrintable(web->errors().join(u' ')));
        return 1;
    }

    auto* f = Forms::get<frmGrupoKPZ>(QStringLiteral("frmGrupoKPZ"));
    f->DefineGrupo(1);
    QElapsedTimer t;
    mensagens::onNextModal(QStringLiteral("frmAgendaTarefa"), [&](QDialog* d) {
        auto* a = static_cast<frmAgendaTarefa*>(d);
        a->cboTarefa->setCurrentIndex(1);
        a->txtEmailXLS->setText(QStringLiteral("metas@empresa.com.br"));
        t.start();
        a->cmdSalvar->click();
    });
    f->mnuAgendaTarefas->trigger();
    const double tempo = t.nsecsElapsed() / 1e9;
    auto rs = web->openRecordset(QStringLiteral("SELECT COUNT(*) FROM TAREFAS WHERE EVENTO=31"));
    const long long n = rs->value(0).toLongLong();
    std::printf("tasks for a group of %d points: %lld queued in %.3f s (target < 2 s), \"%s\"\n", kPontos, n, tempo,
                qPrintable(mensagens::last().prompt));
    ImprimeRazao("agenda_grupo", tempo, 2.0);
    return n == kPontos ? 0 : 1;
}
