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

// A raised failure of the database layer: the connection is closed or lost, the server cannot be
// reached, a time-out expired. A statement that the database ran and rejected (syntax, constraint,
// missing table) does not raise: it "completes with errors" and lands in Connection::errors().
// openRecordset() also throws for a rejected query; number() then tells which kind it was.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, long number = errGeneric)
        : std::runtime_error(message.toStdString()), m_message(message), m_number(number) {}
    const QString& message() const { return m_message; }
    long number() const { return m_number; }

private:
    QString m_message;
    long m_number;
};

} // namespace db
