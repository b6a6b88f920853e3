#pragma once
// The database the database layer's tests (and TestDatabases) run on. By default the embedded engine;
// with the environment variable GX_DB_VIA_ODBC set, the same SQLite file reached through unixODBC and the
// SQLite ODBC driver (registered in an odbcinst file of the test's own, never the system's), with
// the embedded engine's dialect translation and functions in front of it, so that the same
// expectations are proven through a real driver manager and driver.
#include "core/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdlib>

inline bool TestesViaOdbc() { return !qEnvironmentVariableIsEmpty("GX_DB_VIA_ODBC"); }

// The built SQLite extension with the embedded engine's functions. Its path is known only to the one
// support source that is compiled with it, so that no other test object depends on the build folder.
QString ExtensaoSqliteDeTeste();

// Registers the driver once per test program and answers the driver's name.
inline QString DriverOdbcDeTeste()
{
    static QTemporaryDir pasta;
    static const bool pronto = [] {
        QFile ini(pasta.filePath(QStringLiteral("odbcinst.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            return false;
        ini.write("[GestrixSQLite]\nDescription=SQLite 3 for the database layer's tests\nDriver="
                  GX_SQLITE_ODBC_DRIVER "\nThreading=2\n");
        ini.close();
        QFile(pasta.filePath(QStringLiteral("odbc.ini"))).open(QIODevice::WriteOnly);
        qputenv("ODBCSYSINI", QFile::encodeName(pasta.path()));
        qputenv("ODBCINSTINI", "odbcinst.ini");
        qputenv("ODBCINI", QFile::encodeName(pasta.filePath(QStringLiteral("odbc.ini"))));
        return true;
    }();
    return pronto ? QStringLiteral("GestrixSQLite") : QString();
}

// Opens file (":memory:" for a private database) on the chosen path.
inline bool AbreBancoDeTeste(db::Connection& cn, const QString& file)
{
    if (!TestesViaOdbc())
        return cn.openEmbedded(file);
    const QString driver = DriverOdbcDeTeste();
    return cn.openOdbc(QStringLiteral("Driver=") + driver + QStringLiteral(";Database=") + file
                           + QStringLiteral(";LoadExt=") + ExtensaoSqliteDeTeste()
                           + QStringLiteral(";Timeout=30000;SyncPragma=NORMAL;JournalMode=WAL;StepAPI=1"),
                       true);
}
