#include "core/db/Recordset.h"

#include "core/db/DbError.h"
#include "core/db/SqlDates.h"

#include <QLocale>
#include <cmath>

namespace db {

namespace {

class MemoryRecordset : public RecordsetImpl {
public:
    MemoryRecordset(QStringList names, QVector<QVector<QVariant>> rows)
        : m_names(std::move(names)), m_rows(std::move(rows)), m_open(!m_names.isEmpty())
    {
    }
    bool eof() const override { return !m_open || m_pos >= m_rows.size(); }
    void moveNext() override
    {
        if (!eof())
            ++m_pos;
    }
    void close() override
    {
        m_open = false;
        m_rows.clear();
    }
    bool isOpen() const override { return m_open; }
    int fieldCount() const override { return int(m_names.size()); }
    const QString& fieldName(int i) const override { return m_names[i]; }
    QVariant value(int i) const override
    {
        if (eof())
            throw DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
        if (i < 0 || i >= m_names.size())
            throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
        return m_rows[m_pos].value(i);
    }

private:
    QStringList m_names;
    QVector<QVector<QVariant>> m_rows;
    qsizetype m_pos = 0;
    bool m_open;
};

QString numberText(double v)
{
    // The old run-time showed a Double with up to 15 significant digits and the regional decimal comma.
    QString s = QString::number(v, 'g', 15);
    if (s.contains(u'e')) {
        s = QString::number(v, 'f', 15);
        while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
            s.chop(1);
    }
    return s.replace(u'.', u',');
}

} // namespace

std::unique_ptr<Recordset> memoryRecordset(const QStringList& names, QVector<QVector<QVariant>> rows)
{
    return std::make_unique<Recordset>(std::make_unique<MemoryRecordset>(names, std::move(rows)));
}

QString Field::toString() const
{
    switch (m_value.typeId()) {
    case QMetaType::UnknownType:
        return QString();
    case QMetaType::Double:
        return numberText(m_value.toDouble());
    case QMetaType::QDateTime: {
        const QDateTime dt = m_value.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    default:
        return m_value.toString();
    }
}

double Field::toDouble() const
{
    switch (m_value.typeId()) {
    case QMetaType::UnknownType:
        return 0;
    case QMetaType::QString: {
        QString s = m_value.toString().trimmed();
        bool ok = false;
        double d = s.toDouble(&ok);
        if (!ok)
            d = s.replace(u'.', QString()).replace(u',', u'.').toDouble(&ok);
        return ok ? d : 0;
    }
    default:
        return m_value.toDouble();
    }
}

long long Field::toLong() const
{
    switch (m_value.typeId()) {
    case QMetaType::UnknownType:
        return 0;
    case QMetaType::LongLong:
        return m_value.toLongLong();
    case QMetaType::Bool:
        return m_value.toBool() ? -1 : 0;
    default:
        // CLng rounds half to even.
        return static_cast<long long>(std::nearbyint(toDouble()));
    }
}

QDateTime Field::toDateTime() const
{
    if (m_value.typeId() == QMetaType::QDateTime)
        return m_value.toDateTime();
    if (m_value.typeId() == QMetaType::QString) {
        // The server's forms, then the Brazilian day first ("dd/mm/yyyy[ hh:mm:ss]").
        SqlDateParts p;
        if (parseSqlDate(m_value.toString(), p) || parseSqlDate(m_value.toString(), p, true))
            return p.toDateTime();
    }
    return QDateTime();
}

bool Field::toBool() const
{
    if (m_value.typeId() == QMetaType::QString) {
        const QString s = m_value.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return toDouble() != 0;
}

Recordset::Recordset(std::unique_ptr<RecordsetImpl> impl) : m_impl(std::move(impl)) {}

Recordset::~Recordset()
{
    if (const auto watch = m_watch.lock())
        std::erase(watch->reading, this);
}

void Recordset::watchedBy(const std::shared_ptr<ResultWatch>& watch, const QString& sql)
{
    m_watch = watch;
    m_sql = sql;
    watch->reading.push_back(this);
}

std::unique_ptr<Recordset> Recordset::readAll(int limit)
{
    const int n = m_impl->fieldCount();
    QStringList names;
    names.reserve(n);
    for (int i = 0; i < n; ++i)
        names << m_impl->fieldName(i);
    QVector<QVector<QVariant>> rows = rowsUpTo(limit);
    m_impl->close();
    return memoryRecordset(names, std::move(rows));
}

bool Recordset::eof() const { return m_impl->eof(); }
void Recordset::moveNext() { m_impl->moveNext(); }
void Recordset::close() { m_impl->close(); }
bool Recordset::isOpen() const { return m_impl->isOpen(); }
int Recordset::fieldCount() const { return m_impl->fieldCount(); }
QString Recordset::fieldName(int i) const
{
    return i >= 0 && i < m_impl->fieldCount() ? m_impl->fieldName(i) : QString();
}

int Recordset::fieldIndex(const QString& name) const
{
    const int n = m_impl->fieldCount();
    for (int i = 0; i < n; ++i)
        if (m_impl->fieldName(i) == name)
            return i;
    for (int i = 0; i < n; ++i)
        if (m_impl->fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Recordset::value(int i) const { return m_impl->value(i); }

Field Recordset::field(int i) const
{
    // value() checks the position and the current row before the name is looked at.
    QVariant v = m_impl->value(i);
    return Field(m_impl->fieldName(i), std::move(v));
}

Field Recordset::field(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal.")
                      + QStringLiteral(" (") + name + u')');
    return Field(m_impl->fieldName(i), m_impl->value(i));
}

QVector<QVector<QVariant>> Recordset::getRows() { return rowsUpTo(-1); }

QVector<QVector<QVariant>> Recordset::rowsUpTo(int limit)
{
    QVector<QVector<QVariant>> rows;
    const int n = m_impl->fieldCount();
    while (!m_impl->eof() && (limit < 0 || rows.size() < limit)) {
        QVector<QVariant> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.push_back(m_impl->value(i));
        rows.push_back(std::move(row));
        m_impl->moveNext();
    }
    return rows;
}

} // namespace db
