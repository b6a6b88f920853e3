#pragma once
// The connection string the system builds, read robustly, and its ODBC (FreeTDS) form.
#include <QMap>
#include <QString>

namespace db {

// A value as it must stand in a connection string the program builds: between braces (with "}"
// doubled) when it holds ";", "{" or "}", starts with a quote or has blanks at its ends, otherwise
// as it is. Both the
// ADO-style strings and their ODBC form use it, so a password like "ab;cd" reaches the driver whole.
QString QuotaValorConexao(const QString& valor);

class ConnectionString {
public:
    explicit ConnectionString(const QString& text);

    // Keys in any letter case; values without their quotes ("..", '..' or {..}) and, when not
    // quoted, without surrounding blanks.
    QString value(const QString& key) const;
    QString dataSource() const { return value(QStringLiteral("Data Source")); }
    QString catalog() const { return value(QStringLiteral("Initial Catalog")); }
    QString user() const { return value(QStringLiteral("User ID")); }
    QString password() const { return value(QStringLiteral("Password")); }

    // Data Source names a local folder: a path with "/", one starting with "." or "file:".
    bool isEmbedded() const;
    // "<Data Source>/<Initial Catalog>.db" ("file:" dropped).
    QString embeddedFile() const;
    // Driver=FreeTDS;Server=..;Port=..;Database=..;UID=..;PWD=..;TDS_Version=7.4;ClientCharset=UTF-8
    QString toOdbc() const;
    // The ODBC form with the password replaced, for messages.
    QString toOdbcForDisplay() const;

private:
    QMap<QString, QString> m_values; // keys upper case, blanks collapsed
};

} // namespace db
