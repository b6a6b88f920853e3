#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// Error numbers as the SQL Server provider reports them, so that callers that test a number (the
// schema probe tests "error in the command text") read the same value from either engine.
enum DbErrorNumber : long {
    errCommandText = -2147217900,      // syntax error, unknown table or column
    errIntegrity = -2147217873,        // constraint violated
    errTimeout = -2147217871,          // time-out expired
    errObjectClosed = -2146824584,     // operation not allowed on a closed connection
    errGeneric = -2147467259           // any other failure (link lost, server unreachable)
};

// The SQLSTATEs of a name the database does not know, as SQL Server reports them: a column (207,
// "Invalid column name") and a table or view (208, "Invalid object name"). A question a database
// answers so is answered "there is no such thing"; any other failure (a read refused by a permission,
// a deadlock victim, a lost link) answers nothing about it.
inline constexpr const char* kSqlStateUnknownColumn = "42S22";
inline constexpr const char* kSqlStateUnknownTable = "42S02";

// A raised failure of the database layer: the connection is closed or lost, the server cannot be
// reached, a time-out expired. A statement that the database ran and rejected (syntax, constraint,
// missing table) does not raise: it "completes with errors" and lands in Connection::errors().
// openRecordset() also throws for a rejected query; number() then tells which kind it was.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, long number = errGeneric, const QString& sqlState = QString())
        : std::runtime_error(message.toStdString()), m_message(message), m_number(number), m_sqlState(sqlState) {}
    const QString& message() const { return m_message; }
    long number() const { return m_number; }
    // The SQLSTATE of the failure, as a server gives it ("" when the database gave none the program
    // reads: the embedded engine names only the unknown column or table).
    const QString& sqlState() const { return m_sqlState; }
    // The statement named a column or a table the database does not have.
    bool unknownName() const
    {
        return m_sqlState == QLatin1String(kSqlStateUnknownColumn) || m_sqlState == QLatin1String(kSqlStateUnknownTable);
    }

private:
    QString m_message;
    long m_number;
    QString m_sqlState;
};

} // namespace db
