#pragma once
// Forward-only, read-only recordset: EOF/MoveNext, fields by name (any letter case) or position,
// typed values with Null. Values come back as QVariant holding QString, qlonglong, double or
// QDateTime; a Null is a null QVariant (isNull()).
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <vector>

namespace db {

class Field {
public:
    Field() = default;
    Field(QString name, QVariant value) : m_name(std::move(name)), m_value(std::move(value)) {}
    const QString& name() const { return m_name; }
    const QVariant& value() const { return m_value; }
    bool isNull() const { return m_value.isNull(); }
    QString toString() const;      // Null gives ""; numbers and dates as the old run-time showed them (1,5; dd/mm/yyyy)
    long long toLong() const;      // Null gives 0
    double toDouble() const;       // Null gives 0
    QDateTime toDateTime() const;  // Null gives an invalid date-time
    bool toBool() const;

private:
    QString m_name;
    QVariant m_value;
};

class RecordsetImpl;
class Recordset;

// The results a connection gave that may still be read (see setOneResultRule in Connection.h).
struct ResultWatch {
    std::vector<const Recordset*> reading;
};

class Recordset {
public:
    explicit Recordset(std::unique_ptr<RecordsetImpl> impl);
    ~Recordset();

    bool eof() const;
    bool EOF_() const { return eof(); }
    void moveNext();
    void close();
    bool isOpen() const;

    int fieldCount() const;
    QString fieldName(int i) const;
    int fieldIndex(const QString& name) const; // -1 when absent; any letter case
    Field field(int i) const;
    Field field(const QString& name) const;    // throws DbError when the name is absent
    Field operator[](int i) const { return field(i); }
    Field operator[](const QString& name) const { return field(name); }
    QVariant value(const QString& name) const { return field(name).value(); }
    // The value at a position without building a Field: the path for loops over many rows.
    QVariant value(int i) const;

    // The remaining rows, each as a vector of values in field order (all rows at once, row by row).
    QVector<QVector<QVariant>> getRows();

    // The rows still to read (all of them, or at most `limit`) copied into memory under the same
    // field names, and this recordset closed. The connection is then free for other statements while
    // the copy is read: a server connection without multiple active result sets takes no statement
    // while a result of it is still being read.
    std::unique_ptr<Recordset> readAll(int limit = -1);

    // The connection that gave this recordset watches it while it is read (the one-result rule);
    // `sql` is the statement it came from, named when another statement is refused.
    void watchedBy(const std::shared_ptr<ResultWatch>& watch, const QString& sql);
    const QString& sourceText() const { return m_sql; }

private:
    QVector<QVector<QVariant>> rowsUpTo(int limit);
    std::unique_ptr<RecordsetImpl> m_impl;
    std::weak_ptr<ResultWatch> m_watch;
    QString m_sql;
};

// A recordset over rows held in memory (results that stored procedures of the embedded engine build).
std::unique_ptr<Recordset> memoryRecordset(const QStringList& names, QVector<QVector<QVariant>> rows);

// What a backend provides for a recordset.
class RecordsetImpl {
public:
    virtual ~RecordsetImpl() = default;
    virtual bool eof() const = 0;
    virtual void moveNext() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual int fieldCount() const = 0;
    virtual const QString& fieldName(int i) const = 0; // i in range
    virtual QVariant value(int i) const = 0;
};

} // namespace db
