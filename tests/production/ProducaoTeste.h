#pragma once
// Fixture of the production tests: fresh databases, a logged-in user with all rights, the message
// layer scripted, and a few products, authors, payment conditions and companies.
#include "AuxiliaresDeTeste.h"
#include "GuardaEstado.h"
#include "TestDatabases.h"

#include "core/app/Globals.h"
#include "core/text/CodePage1252.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "production/modProdutos.h"
#include "shell/modDireitos.h"

#include <QDate>
#include <QFile>
#include <QVariant>
#include <gtest/gtest.h>


class ProducaoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        lngIDUsuario = 1;
        strNomeUsuario = QStringLiteral("Ana");
        lngDireitosUsuario = kTodosDireitos;
        lngConfiguracao = 0;
        mensagens::setScripted(true);
        mensagens::clear();
        DescartaCacheProdutos();
    }
    void TearDown() override
    {
        Forms::unloadAll();
        DescartaCacheProdutos();
        mensagens::clear();
    }

    long insere(const QString& sql)
    {
        EXPECT_TRUE(dbs.business().execute(sql)) << sql.toStdString() << " " << dbs.business().errors().join(u' ').toStdString();
        auto rs = dbs.business().openRecordset(QStringLiteral("SELECT last_insert_rowid()"));
        return long(rs->field(0).toLong());
    }
    void executa(const QString& sql)
    {
        EXPECT_TRUE(dbs.business().execute(sql)) << sql.toStdString() << " " << dbs.business().errors().join(u' ').toStdString();
    }
    QVariant valor(const QString& sql)
    {
        auto rs = dbs.business().openRecordset(sql);
        return rs->eof() ? QVariant() : rs->field(0).value();
    }
    long produto(const QString& codigo, const QString& descricao, int status = 1, const QString& extra = {})
    {
        return insere(QStringLiteral("INSERT INTO QVR_PRODUTOS (COD_QVR_PROD, DESCRICAO_PROD, STATUS, "
                                     "PRECO_PRODUTO_PROD, PRECO_SERVICO_PROD, IPI_PROD, ISS_PROD) VALUES (%1, %2, %3, %4)")
                          .arg(lit(codigo), lit(descricao))
                          .arg(status)
                          .arg(extra.isEmpty() ? QStringLiteral("100.5, 20, 5, 2") : extra));
    }
    // The day's log as text ("" while nothing was logged).
    QString logDoDia() const
    {
        QFile f(dbs.folder() + QStringLiteral("/Log/") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + u'_'
                + ExecutableName() + QStringLiteral(".log"));
        return f.open(QIODevice::ReadOnly) ? FromAnsi(f.readAll()) : QString();
    }
    static QString lit(const QString& s) { return QLatin1Char('\'') + QString(s).replace(u'\'', QStringLiteral("''")) + QLatin1Char('\''); }

    GuardaEstado estado;
    TestDatabases dbs;
};
