#pragma once
// The audited write path to the business database and the store-and-forward path to the portal.
#include "core/db/Connection.h"

#include <QString>

// Runs one statement and its audit row. For an INSERT, `idInserido` (when given) receives the identity
// the statement itself assigned, read before the audit row is written.
bool ExecutaSQL(db::Connection& conexao, const QString& sql, long long* idInserido = nullptr);
bool ExecutaSQL_Web(const QString& sql);
void TransfereSQLWeb();
