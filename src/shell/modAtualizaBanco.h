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
// column (or table) is unknown (db::DbError::unknownName: SQLSTATE 42S22 or 42S02, the embedded
// engine's "no such column/table"), adds it in the dialect intTipoBanco; a probe refused for any other
// reason counts as the column present. True when the column was there
// or was added; False (and one log line "CriaCampo - " + the database's message) when the addition
// failed.
[[nodiscard]] bool CriaCampo(const QString& tabela, const QString& campo, short tipo, short tamanho, db::Connection& cn);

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

// A table the program keeps for itself (numbers it hands out, the portal queue's applied keys) and
// the statement that creates it only when missing ("IF OBJECT_ID(N'dbo.X', N'U') IS NULL CREATE
// TABLE ..."), as the administrator's script db/sqlserver/<banco>.sql holds it.
struct TabelaPrograma {
    QString nome;
    QString comando;
};
// The tables of the script for "business" or "portal", in the script's order (the script is
// compiled into the program, so the login check and the administrator run the same statements).
QList<TabelaPrograma> TabelasPrograma(const QString& banco);

// The columns a program table's statement defines, each with its definition as the statement writes it
// ("TOMADA_POR VARCHAR(64) NULL"); table constraints are no columns.
struct ColunaPrograma {
    QString nome, definicao;
};
QList<ColunaPrograma> ColunasPrograma(const TabelaPrograma& tabela);

// Whether the catalogue of the connection's database holds the table (OBJECT_ID(N'dbo.X', N'U')); a
// probe that is not answered raises, so a failure is never taken for a missing table.
bool TabelaExiste(db::Connection& cn, const QString& tabela);

// Makes sure the program's own tables exist on one connection. Each table is probed with OBJECT_ID;
// with `cria` a missing one is created by its script statement and probed again ("Tabela criada:
// dbo.X." in the daily log; a failure logs "CriaTabela - " + the database's message and "Erro: Não
// foi possível criar tabela X."). A table that is there but was made by an older version lacks the
// columns added since: each column of its statement is probed and, with `cria`, one the database does
// not know is added as the statement defines it ("Campo criado: dbo.X.C."). Returns the tables still
// missing, and the columns still missing as "X.C". A probe that fails (a lost link, a refused read) is
// logged and its table or column left alone, neither created nor reported.
QStringList CriaTabelasPrograma(db::Connection& cn, const QString& banco, bool cria);

// After each login: the program's tables of the business database (cnLocal) and, when connected, of
// the portal (cnWeb). A user with all rights creates the missing ones; any table still missing (the
// user lacks the rights, or the database login may not create tables) is named to the user in one
// message. Returns the names still missing.
QStringList VerificaTabelasPrograma();
