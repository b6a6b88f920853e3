#pragma once
// Reference tables kept in both databases (FERIADOS, SERIES_ECONOMICAS). The program's readers (the
// holiday test of the measurement points, the readjustment factor of the contracts) read the
// business copy. The editors list the rows of both copies merged by date (a row the portal's copy
// alone holds is shown too), and change a row in the copy or copies that hold it: the business copy
// through the audited path, the portal's through the portal write queue (a portal that is down gets
// the change at the replay). Nothing is copied from one database to the other beyond what the user
// changes; a new row goes into both.
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/grid/QuadroLista.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <algorithm>
#include <functional>
#include <exception>

// Whether this installation has a portal whose copy must follow (configuration bit 0 clear).
bool PortalTemCopiaReferencia();
// Whether the portal's copy can be read now: the installation has one and the portal is connected.
bool PortalCopiaLegivel();

// One change of both copies: `sqlLocal` (when not empty) on the business database through ExecutaSQL
// (audit row) and, when the installation has a portal, `sqlPortal` (when not empty) owed to the portal
// in the same business transaction (PortalDaAcao): taken by the portal right after, or queued while it
// is down or refuses it (as ExecutaSQL_Web stores it). Both or neither: a copy that can be neither
// written nor stored for the portal is told and nothing is written, and so is a transaction the
// business database refuses to begin or commit. Returns whether the change was made (the portal's
// part possibly queued).
// With `semLinha` ("Este feriado foi excluído"), a local statement over a stored row that changed none
// (another workstation deleted it meanwhile) writes nothing and sends nothing to the portal, tells the
// user "`semLinha` por outro usuário: `consequencia`." and returns `linhaSumidaBasta` (a deletion whose
// row is gone all the same).
// `recusa`, when given, runs first inside the business transaction, on its connection (its reads held
// there until the transaction ends): true refuses the change (a row of that date stored meanwhile, or
// that could not be read), which writes nothing, sends nothing and returns false; the caller tells why.
[[nodiscard]] bool GravaReferencia(const QString& sqlLocal, const QString& sqlPortal, const QString& semLinha = QString(),
                                   const QString& consequencia = QString::fromUtf8("nada foi gravado"), bool linhaSumidaBasta = false,
                                   const std::function<bool(db::Connection&)>& recusa = {});

// Looks for another row of `tabela` whose date column falls in [inicio, fim) in the business copy through
// `negocio` (leaving out the row of id `idLocalExcluido`; read inside the transaction of the save it
// guards, and held there until it ends) and, when it can be read, in the portal's (leaving out
// `idPortalExcluido`); 0 leaves out nothing. Returns that row's date, an invalid date when there is none;
// `erro` is set (and a log line written under `textoLog`) when the business copy could not be asked. A
// portal that cannot be asked only writes the log line.
QDateTime DataJaCadastrada(db::Connection& negocio, const QString& tabela, const QString& colunaId, const QString& colunaData,
                           const QDateTime& inicio, const QDateTime& fim, long idLocalExcluido, long idPortalExcluido,
                           const QString& textoLog, bool& erro);

// The rows of `sql` in the business copy and, when it can be read, in the portal's, merged by date and
// ordered newest first. `le` fills a row with the id it read in `idLocal`; a portal row has it moved to
// `idPortal`. A portal row whose date matches a business row not yet matched is that row held by both
// copies; the others are listed on their own. `portalLido` tells whether the portal's copy was read (a
// failure there is logged under `textoLog` and the business rows are listed alone). A failure on the
// business copy raises.
template <class Linha, class Leitor>
QVector<Linha> LeCopiasReferencia(const QString& sql, Leitor le, QDateTime Linha::*data, long Linha::*idLocal,
                                  long Linha::*idPortal, bool& portalLido, const QString& textoLog)
{
    QVector<Linha> linhas = quadro::LeLinhas<Linha>(cnLocal.get(), sql, le);
    portalLido = false;
    QVector<Linha> doPortal;
    if (PortalCopiaLegivel()) {
        try {
            doPortal = quadro::LeLinhas<Linha>(cnWeb.get(), sql, le);
            portalLido = true;
        } catch (const std::exception& e) {
            quadro::GravaFalha(textoLog, e);
        }
    }
    for (Linha p : std::as_const(doPortal)) {
        const long id = p.*idLocal;
        const auto par = std::find_if(linhas.begin(), linhas.end(), [&](const Linha& l) {
            return l.*idLocal > 0 && l.*idPortal == 0 && l.*data == p.*data;
        });
        if (par != linhas.end()) {
            (*par).*idPortal = id;
        } else {
            p.*idPortal = id;
            p.*idLocal = 0;
            linhas.append(p);
        }
    }
    std::stable_sort(linhas.begin(), linhas.end(), [&](const Linha& a, const Linha& b) { return a.*data > b.*data; });
    return linhas;
}

// The statement for the portal's copy of a listed row: `porId` when the portal was read and holds the row,
// nothing when it was read and does not, `porData` when it could not be read (its copy may hold the row).
QString ComandoCopiaPortal(bool portalLido, long idPortal, const QString& porId, const QString& porData);
