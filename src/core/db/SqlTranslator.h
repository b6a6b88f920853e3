#pragma once
// Translates the SQL Server dialect that the system writes into statements the embedded SQLite
// engine runs. Works on tokens (string literals with doubled apostrophes, N'..', [bracketed] and
// "quoted" identifiers, comments, numbers), never on raw text. Translations are cached by text, so a
// repeated statement costs one hash look-up.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <list>
#include <memory>

namespace db {

// A CREATE TABLE broken into what the schema upgrade needs.
struct TableDefinition {
    QString name;
    QStringList columnNames;
    QStringList columnDefinitions; // translated, one per column ("IDLOG INTEGER PRIMARY KEY ...")
};

struct ProcedureArgument {
    QString name; // without "@"; empty when given by position
    QVariant value;
};

struct TranslatedStatement {
    enum Kind { Sql, Procedure, NoOp };
    Kind kind = Sql;
    QByteArray sql;                     // UTF-8 text for SQLite (Sql)
    QString procedure;                  // the name as written (Procedure)
    QVector<ProcedureArgument> arguments;
    bool createsTable = false;          // sql is a CREATE TABLE; see table
    bool createsIndex = false;          // sql is a CREATE INDEX IF NOT EXISTS
    TableDefinition table;
};

struct Translation {
    QVector<TranslatedStatement> statements;
};

class SqlTranslator {
public:
    explicit SqlTranslator(int cacheSize = 256) : m_capacity(cacheSize) {}

    // Cached translation of a batch.
    std::shared_ptr<const Translation> translate(const QString& sql);

    // Uncached work behind translate().
    static Translation translateBatch(const QString& sql);
    // The translated SQL of every statement joined by "; " (procedure calls as "EXEC name"); for
    // tests and diagnostics.
    static QString toSqlite(const QString& sql);

    // Canonical name under which a procedure is registered: without "dbo."/"KPZAdmin." and square
    // brackets, upper case.
    static QString procedureKey(const QString& name);

private:
    using Entry = std::pair<QString, std::shared_ptr<const Translation>>;
    int m_capacity;
    std::list<Entry> m_lru;
    QHash<QString, std::list<Entry>::iterator> m_index;
};

} // namespace db
