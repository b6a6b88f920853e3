#pragma once
// Fixture for the portal services: fresh embedded business and portal databases, the day's log, and
// a way to take the portal away (cnWeb empty or closed, as after a failed or lost connection) and
// bring it back.
#include "core/text/CodePage1252.h"
#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"

#include "TestDatabases.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

class PortalTest : public ::testing::Test {
protected:
    enum class Queda { Ausente, Fechada };

    void SetUp() override { mensagens::clear(); }
    void TearDown() override
    {
        devolvePortal();
        mensagens::clear();
    }

    // Ausente: cnWeb empty and marked down. Fechada: the connection object stays but is closed.
    void tiraPortal(Queda queda)
    {
        if (queda == Queda::Ausente) {
            cnWeb.reset();
        } else {
            dbs.portal().close();
        }
        bolConectadoWeb = false;
    }
    void devolvePortal()
    {
        if (!dbs.portal().isOpen())
            dbs.portal().open(dbs.connectionString(QStringLiteral("portal")));
        if (!cnWeb) // TestDatabases keeps the owning pointer; this one only lends it back
            cnWeb = std::shared_ptr<db::Connection>(&dbs.portal(), [](db::Connection*) {});
        bolConectadoWeb = true;
    }

    // The first column of the first row of a query (0 / invalid when there is no row).
    static QVariant valor(db::Connection& c, const QString& sql)
    {
        auto rs = c.openRecordset(sql);
        return rs->eof() ? QVariant() : rs->field(0).value();
    }
    static long long conta(db::Connection& c, const QString& sql) { return valor(c, sql).toLongLong(); }

    // The day's log as text ("" while nothing was logged).
    QString logDoDia() const
    {
        QFile f(dbs.folder() + QStringLiteral("/Log/") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))
                + u'_' + ExecutableName() + QStringLiteral(".log"));
        return f.open(QIODevice::ReadOnly) ? FromAnsi(f.readAll()) : QString();
    }

    // The lines of the one CSV export in the program folder whose name starts with `prefixo`, read as
    // the program writes them (Windows code page, CR LF); none when there is not exactly one such file.
    QStringList linhasDoCSV(const QString& prefixo) const
    {
        const QStringList arquivos = QDir(dbs.folder()).entryList({prefixo + QStringLiteral("_*.csv")});
        if (arquivos.size() != 1)
            return {};
        QFile f(QDir(dbs.folder()).filePath(arquivos.first()));
        return f.open(QIODevice::ReadOnly) ? FromAnsi(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
                                           : QStringList();
    }

    TestDatabases dbs;
};
