#pragma once
// The text of the raw-row viewer: every column of one database row as "name = value" lines, so that an
// administrator can see what a screen does not show. No widgets here; frmDetalhesTabela shows it.
//
// The viewer reads only what its caller names: a table name (a plain identifier) and a condition of the
// form "Column=<whole number>", both composed by the calling screen from its own constants and the id
// of its record. Anything else is refused, so no text a user typed can reach the statement. Columns that
// hold password digests never show their value.
#include "core/db/Connection.h"

#include <QString>
#include <QVariant>

// The viewer text of the first row of `tabela` matching `condicao` ("" when no row matches). A failure
// (unknown table or column, lost connection, a refused table or condition) writes the log line
// "RetornaDadosTabela - Erro:" followed by its description, answers false in `consultou` and returns "":
// a row that could not be read is no empty row.
QString RetornaDadosTabela(db::Connection* conexao, const QString& tabela, const QString& condicao, bool* consultou);

// Appends one line to `texto`: the column name trimmed and cut or filled to 25 characters, "= ", the
// value (Null as "NULL", dates as "dd/mm/yyyy hh:mm:ss", numbers whole or with three decimals below 1
// or one decimal otherwise, any other text trimmed) and CR LF. Never fails towards its caller.
void FormataLinhaCampo(QString& texto, const QString& nomeCampo, const QVariant& valor);

// True when the value minus the greatest whole number not above it is below 0.00001.
bool EhValorInteiro(double valor);

// Whether a column holds a password or its digest, whose value the viewer never shows.
bool CampoDeSenha(const QString& nomeCampo);

// What the viewer shows instead of the value of a password column.
inline constexpr const char* kValorOculto = "********";
