#pragma once
// The windows of the program as the failed-read rule over every window tries them
// (tests/acoes/test_RegraLeituraNasJanelas.cpp): every registered window opened as the program opens
// it, on one world of rows (companies, contracts, orders, invoices, gateways and points of several
// franchises, portal users and groups, ...) so that each shows something; and every export the program
// makes from a window (a list's file, a spreadsheet, a report), as its user makes it. Each window and
// export is one case; the windows that cannot have one are named with the reason.
#include "CasosAcoes.h"
#include "Logins.h"
#include "Mundo.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <ostream>

namespace janelas {

using acoes::Mundo;

// One export of a window, as its user makes it once the window shows its rows.
struct Exportacao {
    QString nome;         // "CSV", "relatório", ...
    QStringList lugares;  // the export places it reaches ("<path under src>:<function>", as LugaresDeExportacao names them)
    std::function<void(Mundo&, QDialog*)> exporta;
};

struct Janela {
    QString form;
    // The rows it is opened on, beyond the world's (run after the world is seeded; may be empty).
    std::function<void(Mundo&)> semeia;
    // Opens it as the program opens it; `pronta` runs once it is up, has read what it shows and, for a
    // list, has run the search its user runs first. Every window and dialog still open afterwards is
    // closed by the rule.
    std::function<void(Mundo&, const std::function<void(QDialog*)>& pronta)> abre;
    QList<Exportacao> exportacoes;
};

// A window's case is named by its window in a test's messages.
inline void PrintTo(const Janela& j, std::ostream* os) { *os << j.form.toStdString(); }

// The world every window's case is seeded with (its ids kept in `m.id`).
void SemeiaMundo(Mundo& m);
// A window's seeding under a kind of login (tests/support/Logins.h): the session put in that kind, the
// world and the window's rows seeded, what the kind takes back, and the rows moved into its reach.
void SemeiaSob(const logins::TipoLogin& tipo, const Janela& j, Mundo& m);
// The windows with a case.
QList<Janela> JanelasDaRegra();
// The registered windows without a case, each with the reason.
const QMap<QString, QString>& JanelasSemCaso();
// The folder under src of a registered window's source ("portal/gateways"), "" when none holds it.
QString PastaDaJanela(const QString& form);

// The places of the source that make an export (a file, a spreadsheet, a report, a queued e-mail, an
// ERP sales order): the functions that call the export routines, "<path under src>:<function>".
QStringList LugaresDeExportacao(const QString& raiz);

} // namespace janelas
