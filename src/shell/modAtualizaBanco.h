#pragma once
// The schema upgrade: brings an older business database up to the columns this version reads and
// writes. Run once by the main window's first activation after a full-rights login when the database
// version is older than the program. Reports only through the daily log.
#include "core/db/Connection.h"

#include <QList>
#include <QString>

// Name of a column-type code (0..23 SQL Server names, 24..29 Oracle names); "" outside 0..29.
QString NomeTipoCampo(short tipo);

// The ALTER TABLE statement that adds a column in the dialect `tipoBanco` (2 SQL Server, 3 Oracle);
// "" for a dialect without one. The embedded engine takes the SQL Server form.
QString ComandoCriaCampo(const QString& tabela, const QString& campo, short tipo, short tamanho, int tipoBanco);

// Makes sure the column exists: probes it with a SELECT and, when the database answers that the
// column (or table) is unknown, adds it in the dialect intTipoBanco. True when the column was there
// or was added; False (and one log line "CriaCampo - " + the database's message) when the addition
// failed.
bool CriaCampo(const QString& tabela, const QString& campo, short tipo, short tamanho, db::Connection& cn);

// One column of the upgrade list, its type resolved for a dialect (the date columns are "datetime"
// for SQL Server, "DATE" for Oracle).
struct CampoNovo {
    QString tabela, campo;
    short tipo = 0, tamanho = 0;
    QString separador; // between table and column in the failure's log line
};
// The 29 columns added over the program's versions, in the order CriaNovosCampos adds them.
QList<CampoNovo> ListaNovosCampos(int tipoBanco);

// Runs CriaCampo on cnLocal for the fixed list of columns added over the program's versions, in order,
// stopping at the first one that cannot be added (with its own log line).
void CriaNovosCampos();
