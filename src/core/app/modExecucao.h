#pragma once
// The audited write path to the business database and the store-and-forward path to the portal.
#include "core/db/Connection.h"

#include <QString>

// Runs one statement and its audit row. For an INSERT, `idInserido` (when given) receives the identity
// the statement itself assigned, read before the audit row is written; `linhasAfetadas` (when given)
// receives the rows the statement itself changed (0 when it failed), so a write guarded by its WHERE
// clause can tell that another workstation got there first.
bool ExecutaSQL(db::Connection& conexao, const QString& sql, long long* idInserido = nullptr, long long* linhasAfetadas = nullptr);

// While one of these lives, a statement ExecutaSQL sees refused is told ("Erro no acesso ao banco de
// dados !!!") only when the last of them ends, once. Declared before a db::Transaction, it ends after
// the transaction did, so nobody reads the message while the transaction holds the database.
class AvisoErroAdiado {
public:
    AvisoErroAdiado();
    ~AvisoErroAdiado();
    AvisoErroAdiado(const AvisoErroAdiado&) = delete;
    AvisoErroAdiado& operator=(const AvisoErroAdiado&) = delete;
};
bool ExecutaSQL_Web(const QString& sql);
void TransfereSQLWeb();
