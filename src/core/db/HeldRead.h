#pragma once
// A read that holds what it saw against every other writer until the transaction it runs in ends.
//
// An "is it taken?" test (a company's CNPJ, a contact's name in its company, a product's code, a user's
// name) guards the write that follows it. Made before the write's transaction, it leaves a gap: another
// workstation stores the same value between the test and the write, and both rows stand. So the test
// runs inside the transaction of the save it guards, and its read keeps every other writer from storing
// what it looked at (a row it found, and the absence of one it did not find) until that transaction
// commits or rolls back:
//  - on SQL Server the read carries "WITH (UPDLOCK, HOLDLOCK)": update locks on the rows it reads and, as
//    a serializable read, key-range locks over what its WHERE covers, so another session's INSERT of a
//    matching row, or an UPDATE that would make one match, waits for this transaction to end;
//  - on the embedded engine every transaction is begun with the database's write lock (BEGIN IMMEDIATE),
//    so no other connection writes anything until it ends; the translator drops the hint.
// Outside a transaction there is nothing to hold the read in: it is refused, so a test placed before
// its save's transaction fails in every run that reaches it instead of leaving the gap open.
#include "core/db/Recordset.h"

#include <QString>
#include <memory>

namespace db {

class Connection;

// "<table> WITH (UPDLOCK, HOLDLOCK)": a table written so in a read's FROM list holds as described above.
QString heldTable(const QString& table);

// SELECT `columns` FROM `table` WITH (UPDLOCK, HOLDLOCK) WHERE `where`, read whole (the connection is free
// for the save's next statement at once), inside the transaction open on `c`. Throws DbError when `c`
// holds no transaction, and when the read fails.
std::unique_ptr<Recordset> openHeld(Connection& c, const QString& columns, const QString& table, const QString& where);

// Whether a row of `table` where `where` holds is there, read and held as openHeld reads.
bool existsHeld(Connection& c, const QString& table, const QString& where);

// The message of the refusal of a held read made outside a transaction.
inline constexpr const char* kHeldReadOutsideTransaction = "a read that must hold until the write needs the write's transaction";

} // namespace db
