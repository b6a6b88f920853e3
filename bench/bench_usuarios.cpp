// Portal users and the bulk e-mail replacement in the embedded portal database:
//  - the user list over 50,000 portal users (all on-line): from opening the window to its first screen
//    of rows painted; target < 1 s;
//  - the replacement of one address over the 16 e-mail places with about 100,000 rows holding it:
//    from "Ok" (question answered Yes) to the closing message; target < 5 s.
// Run by hand: build target "benchmarks", then ./bench/bench_usuarios (offscreen by default).
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/files/modLog.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/ListaGrid.h"
#include "portal/users/frmGerEmails.h"
#include "portal/users/frmListaUsersKPZ.h"
#include "AplicacaoDeBench.h"
#include "core/text/Runtime.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kUsuarios = 50000;
constexpr int kRodadas = 3;

// Inserts `n` rows of "INSERT INTO <cabeca> VALUES " with `linha(i)` in batches.
bool criaPortal(db::Connection& cn)
{
    db::Transaction tr(cn);
    const QString agora = rt::Now().toString(u"yyyy-MM-dd HH:mm:ss");
    const QString lista = QStringLiteral("'outro@x.com; velho@empresa.com.br; mais@x.com'");
    bool ok = InsereEmLotes(cn, QStringLiteral("Usuarios (UsersName, UsersPWDMD5, UsersType, UsersEMail, UsersLastDate, CODIGODONO)"),
                     kUsuarios, [&](int i) {
                         return QStringLiteral("('usuario%1', 'd41d8cd98f00b204e9800998ecf8427e', 4, %2, '%3', 0)")
                             .arg(i)
                             .arg(i % 12 == 0 ? lista : QStringLiteral("'u%1@x.com'").arg(i), agora);
                     });
    ok = ok && InsereEmLotes(cn,
                      QStringLiteral("SUBSTATIONS (SUBSTATIONNAME, EMAIL_ALARMES, EMAILFPOT, EMAILFALHAENVIO, "
                                     "EMAILRELMENSAL, EMAILHW, EMAILRELSEM, EMAILRELCOMP, EMAILLIMITECONSUMO, "
                                     "EMAILXLSCONSUMO)"),
                      8000, [&](int i) {
                          return QStringLiteral("('P%1', %2, %2, %2, %2, %2, %2, %2, %2, %2)").arg(i).arg(lista);
                      });
    ok = ok && InsereEmLotes(cn, QStringLiteral("GRUPO (GroupID, SUBSTATIONID, EmailRateio)"), 8000,
                      [&](int i) { return QStringLiteral("(1, %1, %2)").arg(i + 1).arg(lista); });
    ok = ok && InsereEmLotes(cn, QStringLiteral("ALARMES (SUBSTATIONID, EMAIL)"), 8000,
                      [&](int i) { return QStringLiteral("(%1, %2)").arg(i + 1).arg(lista); });
    ok = ok && InsereEmLotes(cn, QStringLiteral("CONTROLLERS (CONTROLLERNAME, Email_Contato)"), 4000,
                      [&](int i) { return QStringLiteral("('GW%1', %2)").arg(i).arg(lista); });
    ok = ok && InsereEmLotes(cn, QStringLiteral("PARAMETROS (PAR_Tipo, PAR_Codigo, PAR_EMAIL)"), 2000, [&](int) { return QStringLiteral("(9, 9, ") + lista + u')'; });
    ok = ok && InsereEmLotes(cn, QStringLiteral("GERENTES (GERNOME, GEREMAIL)"), 2000,
                      [&](int i) { return QStringLiteral("('G%1', %2)").arg(i).arg(lista); });
    ok = ok && InsereEmLotes(cn, QStringLiteral("Franquias (CodigoFranquia, NomeFranquia, EMAIL)"), 2000,
                      [&](int i) { return QStringLiteral("(%1, 'F', %2)").arg(i + 1).arg(lista); });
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

    std::vector<double> tempos;
    int linhas = 0;
    for (int i = 0; i < kRodadas; ++i) {
        QElapsedTimer t;
        t.start();
        auto* f = Forms::get<frmListaUsersKPZ>(QStringLiteral("frmListaUsersKPZ"));
        f->show();
        while (f->GridEX1->numeroRegistros() == 0 && t.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        f->GridEX1->view()->viewport()->repaint();
        QApplication::processEvents();
        tempos.push_back(t.nsecsElapsed() / 1e9);
        linhas = f->GridEX1->numeroRegistros();
        Forms::unload(QStringLiteral("frmListaUsersKPZ"));
        QApplication::processEvents();
    }
    if (linhas != kUsuarios) {
        std::fprintf(stderr, "the list showed %d users\n", linhas);
        return 1;
    }
    std::printf("portal user list, %d users on-line: first screen in %.3f s (target < 1 s, median of %d)\n", kUsuarios,
                Mediana(tempos), kRodadas);

    mensagens::clear();
    auto* g = Forms::get<frmGerEmails>(QStringLiteral("frmGerEmails"));
    g->show();
    g->cmdTrocar_Click();
    g->txtEmailAntigo->setText(QStringLiteral("velho@empresa.com.br"));
    g->txtNovoEmail->setText(QStringLiteral("novo@empresa.com.br"));
    mensagens::queueAnswer(vbYes);
    QElapsedTimer t;
    t.start();
    g->cmdSalvar_Click();
    const double troca = t.nsecsElapsed() / 1e9;
    const QString fim = mensagens::last().prompt;
    std::printf("e-mail replacement over 16 places: \"%s\" in %.3f s (target < 5 s)\n", qPrintable(fim), troca);
    ImprimeRazao("troca_emails", troca, 5.0);
    return fim.endsWith(QStringLiteral(" registros alterados")) ? 0 : 1;
}
