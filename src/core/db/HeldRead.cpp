#include "core/db/HeldRead.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"

namespace db {

QString heldTable(const QString& table) { return table + QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)"); }

std::unique_ptr<Recordset> openHeld(Connection& c, const QString& columns, const QString& table, const QString& where)
{
    if (!c.inTransaction())
        throw DbError(QString::fromLatin1(kHeldReadOutsideTransaction), errGeneric);
    return c.openRecordsetWhole(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + heldTable(table)
                                + QStringLiteral(" WHERE ") + where);
}

bool existsHeld(Connection& c, const QString& table, const QString& where)
{
    auto rs = openHeld(c, QStringLiteral("COUNT(*)"), table, where);
    return !rs->eof() && rs->field(0).toLong() > 0;
}

} // namespace db
