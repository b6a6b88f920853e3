#pragma once
// Fixture of the contract registry tests: fresh embedded databases and a way to put contract rows
// in them with just the columns a test cares about.
#include "PastaPrograma.h"
#include "TestDatabases.h"
#include "core/app/Globals.h"
#include "core/text/modLiterais.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

class ContratosTeste : public ::testing::Test {
protected:
    // Column = SQL value text ("NULL", "'texto'", a number or a date from sqlData()).
    using Colunas = std::initializer_list<std::pair<const char*, QString>>;

    long insere(Colunas colunas)
    {
        QStringList nomes, valores;
        for (const auto& [nome, valor] : colunas) {
            nomes << QString::fromLatin1(nome);
            valores << valor;
        }
        auto& c = dbs.business();
        c.clearErrors();
        EXPECT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_CONTRATOS (") + nomes.join(u',') + QStringLiteral(") VALUES (")
                              + valores.join(u',') + u')'))
            << c.errors().join(u' ').toStdString();
        return long(c.lastInsertId());
    }

    static QString sqlData(const QDateTime& d) { return FormatDateSQL(d, intTipoBanco, true); }
    static QString n(long long v) { return QString::number(v); }

    QVariant valor(const QString& sql)
    {
        auto rs = dbs.business().openRecordset(sql);
        return rs->eof() ? QVariant() : rs->field(0).value();
    }

    QString arquivoLog() const
    {
        return dbs.folder() + QStringLiteral("/Log/") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + u'_'
               + ExecutableName() + QStringLiteral(".log");
    }
    QString log() const
    {
        QFile f(arquivoLog());
        return f.open(QIODevice::ReadOnly) ? FromAnsi(f.readAll()) : QString();
    }
    void limpaLog() const { QFile::remove(arquivoLog()); }

    TestDatabases dbs;
};
