#pragma once
// A statement written once with "?" marks and run for many rows of values: it is translated and
// compiled once, and each run only binds the values. For bulk writes, where building and reading the
// text of every row would cost more than the database's own work.
//
// Values: an invalid QVariant is Null; integers and booleans, doubles, QDateTime / QDate and text
// are sent as such (a date reaches a date column as the date, whatever the locale).
#include <QString>
#include <QVariant>
#include <memory>

namespace db {

class Connection;

class PreparedStatement {
public:
    virtual ~PreparedStatement() = default;
    // Runs once with these values, one per mark in order. False with the message in the
    // connection's errors() when the database rejects the row; throws DbError on a raised failure
    // (also when the connection was closed since).
    [[nodiscard]] virtual bool run(const QVariant* values, int count) = 0;
    [[nodiscard]] bool run(std::initializer_list<QVariant> values) { return run(values.begin(), int(values.size())); }

    // The connection is closing: the compiled statement goes with it.
    virtual void detach() = 0;
};

// Compiles one statement (the SQL Server dialect, "?" for each value) on the connection. nullptr
// with the message in errors() when it is rejected; throws DbError when the connection is closed.
std::unique_ptr<PreparedStatement> prepare(Connection& connection, const QString& sql);

} // namespace db
