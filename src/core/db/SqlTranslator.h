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

// A placeholder "?n" of a translated statement: which literal of the text it stands for, and whether
// SQL Server would read that literal as a date there.
struct LiteralParameter {
    int slot = 0;
    bool date = false;
};

// A literal as the caller wrote it: a text (quotes removed, doubled apostrophes undone) or a number.
struct Literal {
    QString text;
    bool number = false;
};

struct TranslatedStatement {
    enum Kind { Sql, Procedure, NoOp };
    Kind kind = Sql;
    QByteArray sql;                     // UTF-8 text for SQLite (Sql)
    QString procedure;                  // the name as written (Procedure)
    QVector<ProcedureArgument> arguments;
    bool createsTable = false;          // sql is a CREATE TABLE; see table
    bool createsIndex = false;          // sql is a CREATE INDEX IF NOT EXISTS
    bool changesSchema = false;         // CREATE, ALTER or DROP: what the engine knows of tables changes
    TableDefinition table;
    // Statements that differ only in their literals share one translation: the literals are
    // bound to these placeholders, in order ("?1" is parameters[0]).
    QVector<LiteralParameter> parameters;
};

struct Translation {
    QVector<TranslatedStatement> statements;
    // False when a table the batch names was unknown to the schema (or the batch changes the
    // schema): the translation may differ once the table exists, so it is not cached.
    bool cacheable = true;
};

// What the translator needs to know of the tables: which columns hold dates and which hold text. A
// text literal turns into a date only where SQL Server would convert it (assigned to or compared with
// a date column, or given to a date function, CAST or CONVERT); everywhere else it stays the text that
// was written. A text column compared with a number is read as a number, as SQL Server's type
// precedence reads it (and a text that is no number fails the statement, as there).
struct ColumnInfo {
    QString name;
    bool isDate = false;
    bool isText = false;
};

class SchemaInfo {
public:
    virtual ~SchemaInfo() = default;
    // The columns of a table in their order; empty when the table is unknown.
    virtual QVector<ColumnInfo> columns(const QString& table) const = 0;
};

// A fixed description, for tests and for translating without a database.
class FixedSchema : public SchemaInfo {
public:
    // "T(ID, NOME, DATA:date)" style: add(T, {{"ID"}, {"NOME", false, true}, {"DATA", true}}).
    FixedSchema& add(const QString& table, QVector<ColumnInfo> columns)
    {
        m_tables.insert(table.toUpper(), std::move(columns));
        return *this;
    }
    QVector<ColumnInfo> columns(const QString& table) const override { return m_tables.value(table.toUpper()); }

private:
    QHash<QString, QVector<ColumnInfo>> m_tables;
};

class SqlTranslator {
public:
    explicit SqlTranslator(int cacheSize = 256) : m_capacity(cacheSize) {}

    // The tables that decide where a literal is a date (none: literals stay text everywhere but in
    // date functions, CAST and CONVERT).
    void setSchema(const SchemaInfo* schema) { m_schema = schema; }
    // Forgets every cached translation (the schema changed).
    void clear();

    // A translation and the literals its placeholders take.
    struct Prepared {
        std::shared_ptr<const Translation> translation;
        QVector<Literal> literals;
    };
    // Cached translation of a batch. Texts that differ only in their literals share one entry (found
    // by the text's shape, without tokenizing it); a translation that depends on a literal's value is
    // kept under the whole text with its literals written in.
    Prepared translate(const QString& sql);

    // Uncached translation with the literals written in the text.
    static Translation translateBatch(const QString& sql, const SchemaInfo* schema = nullptr);
    // The text's literals in order and its shape (the text with each literal replaced by a mark).
    static bool shapeOf(const QString& sql, QString& key, QVector<Literal>& literals);
    // The translated SQL of every statement joined by "; " (procedure calls as "EXEC name"); for
    // tests and diagnostics.
    static QString toSqlite(const QString& sql, const SchemaInfo* schema = nullptr);

    // Canonical name under which a procedure is registered: without "dbo."/"KPZAdmin." and square
    // brackets, upper case.
    static QString procedureKey(const QString& name);

private:
    static Translation translateWith(const QString& sql, const SchemaInfo* schema, int literals, bool& dependent);
    using Entry = std::pair<QString, std::shared_ptr<const Translation>>;
    int m_capacity;
    const SchemaInfo* m_schema = nullptr;
    std::list<Entry> m_lru;
    QHash<QString, std::list<Entry>::iterator> m_index;
};

} // namespace db
