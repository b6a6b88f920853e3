#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// A raised failure of the database layer: the connection is closed or lost, the server cannot be
// reached, a time-out expired. A statement that the database ran and rejected (syntax, constraint,
// missing table) does not raise: it "completes with errors" and lands in Connection::errors().
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace db
