#pragma once
// The whole of what a write must leave as it was: every row of a query, each column as "NAME=value"
// (Null as "<Null>"), one row per line. A test takes it before and after, and compares.
#include "core/db/Connection.h"

#include <QString>
#include <QStringList>

inline QString despejo(db::Connection& c, const QString& sql)
{
    auto rs = c.openRecordset(sql);
    QStringList linhas;
    for (; !rs->eof(); rs->moveNext()) {
        QStringList campos;
        for (int i = 0; i < rs->fieldCount(); ++i) {
            const QVariant v = rs->value(i);
            campos << rs->fieldName(i) + u'=' + (v.isNull() ? QStringLiteral("<Null>") : v.toString());
        }
        linhas << campos.join(u' ');
    }
    return linhas.join(u'\n');
}
