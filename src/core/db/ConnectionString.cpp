#include "core/db/ConnectionString.h"

#include <QDir>
#include <QStringList>

namespace db {

namespace {

QString normalizeKey(const QString& k) { return k.simplified().toUpper(); }

} // namespace

QString QuotaValorConexao(const QString& v)
{
    // A quote matters only at the start, where a reader takes it for the opening of a quoted value.
    if (v.contains(u';') || v.contains(u'{') || v.contains(u'}') || v.startsWith(u'"') || v.startsWith(u'\'')
        || v != v.trimmed())
        return u'{' + QString(v).replace(u'}', QLatin1String("}}")) + u'}';
    return v;
}

ConnectionString::ConnectionString(const QString& text)
{
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        qsizetype eq = i;
        while (eq < n && p[eq] != u'=' && p[eq] != u';')
            ++eq;
        if (eq >= n)
            break;
        if (p[eq] == u';') {
            i = eq + 1;
            continue;
        }
        const QString key = normalizeKey(QString(p + i, eq - i));
        qsizetype v = eq + 1;
        while (v < n && p[v] == u' ')
            ++v;
        QString value;
        if (v < n && p[v] == u'{') {
            // ODBC quoting: up to the "}" that is not doubled.
            ++v;
            while (v < n) {
                if (p[v] == u'}') {
                    if (v + 1 < n && p[v + 1] == u'}') {
                        value += u'}';
                        v += 2;
                        continue;
                    }
                    ++v;
                    break;
                }
                value += p[v++];
            }
            while (v < n && p[v] != u';')
                ++v;
        } else if (v < n && (p[v] == u'"' || p[v] == u'\'')) {
            const QChar q = p[v++];
            while (v < n) {
                if (p[v] == q) {
                    if (v + 1 < n && p[v + 1] == q) {
                        value += q;
                        v += 2;
                        continue;
                    }
                    ++v;
                    break;
                }
                value += p[v++];
            }
            while (v < n && p[v] != u';')
                ++v;
        } else {
            const qsizetype s = v;
            while (v < n && p[v] != u';')
                ++v;
            value = QString(p + s, v - s).trimmed();
        }
        if (!key.isEmpty())
            m_values.insert(key, value);
        i = v + 1;
    }
}

QString ConnectionString::value(const QString& key) const { return m_values.value(normalizeKey(key)); }

bool ConnectionString::isEmbedded() const
{
    const QString ds = dataSource();
    return ds.contains(u'/') || ds.startsWith(u'.') || ds.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
}

QString ConnectionString::embeddedFile() const
{
    QString folder = dataSource();
    if (folder.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        folder = folder.mid(5);
        if (folder.startsWith(QLatin1String("//")))
            folder = folder.mid(2);
    }
    if (folder.isEmpty())
        folder = QStringLiteral(".");
    return QDir(folder).filePath(catalog() + QStringLiteral(".db"));
}

QString ConnectionString::toOdbc() const
{
    QString server = dataSource();
    QString port;
    // "server,port" and "server\instance" (FreeTDS takes the instance name as "server\instance").
    const qsizetype comma = server.lastIndexOf(u',');
    if (comma >= 0) {
        port = server.mid(comma + 1).trimmed();
        server = server.left(comma).trimmed();
    } else if (!server.contains(u'\\')) {
        port = QStringLiteral("1433");
    }
    if (server.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive))
        server = server.mid(4);
    QStringList parts;
    parts << QStringLiteral("Driver=FreeTDS") << QStringLiteral("Server=") + QuotaValorConexao(server);
    if (!port.isEmpty())
        parts << QStringLiteral("Port=") + QuotaValorConexao(port);
    parts << QStringLiteral("Database=") + QuotaValorConexao(catalog()) << QStringLiteral("UID=") + QuotaValorConexao(user())
          << QStringLiteral("PWD=") + QuotaValorConexao(password()) << QStringLiteral("TDS_Version=7.4")
          << QStringLiteral("ClientCharset=UTF-8");
    return parts.join(u';');
}

QString ConnectionString::toOdbcForDisplay() const
{
    QString s = toOdbc();
    const QString pwd = QStringLiteral("PWD=") + QuotaValorConexao(password());
    return s.replace(pwd, QStringLiteral("PWD=***"));
}

} // namespace db
