#pragma once
// Table-valued functions of the embedded engine: C++ functions registered by name that a query reads
// in its FROM clause, as SQL Server reads a database's inline functions:
//
//   SELECT Id, Valor FROM Energy.getHistoricoDemandas(12, 30, '03/15/2024 10:08:00', '03/15/2024 10:22:00')
//
// The schema name ("dbo.", "KPZAdmin.", "Energy.") is dropped by the translator; the name matches in
// any letter case. The function receives the connection and its arguments (numbers, texts or null,
// as written or bound) and returns its rows; a thrown exception rejects the query with its message.
//
//   static db::TableFunctionRegistration reg("Energy.getExemplo", {"Id", "Valor"}, {"Ponto"},
//       [](db::Connection& c, const QVector<QVariant>& args) { ... return linhas; });
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

struct sqlite3;

namespace db {

class Connection;

using TableFunctionRows = QVector<QVector<QVariant>>;
using TableFunctionBody = std::function<TableFunctionRows(Connection&, const QVector<QVariant>& arguments)>;

struct TableFunction {
    QString name;           // without schema
    QStringList columns;    // result columns, in order
    QStringList parameters; // argument names, in order (all of them must be given)
    TableFunctionBody body;
};

class TableFunctionRegistry {
public:
    static void add(const QString& name, const QStringList& columns, const QStringList& parameters,
                    TableFunctionBody body);
};

struct TableFunctionRegistration {
    TableFunctionRegistration(const char* name, const QStringList& columns, const QStringList& parameters,
                              TableFunctionBody body)
    {
        TableFunctionRegistry::add(QString::fromUtf8(name), columns, parameters, std::move(body));
    }
};

// Makes every registered function readable on an embedded connection (done when it opens).
void registerTableFunctions(sqlite3* handle, Connection& owner);

} // namespace db
