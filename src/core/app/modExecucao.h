#pragma once
// The audited write path to the business database and the store-and-forward path to the portal.
#include "core/db/Connection.h"

#include <QString>

bool ExecutaSQL(db::Connection& conexao, const QString& sql);
bool ExecutaSQL_Web(const QString& sql);
void TransfereSQLWeb();
