#pragma once
// Fixture of the gateway screens: fresh business and portal databases (PortalTest), a logged-in user
// with all rights, and quick ways to seed gateways, points and contracts.
#include "GuardaEstado.h"
#include "PortalTest.h"
#include "core/app/Globals.h"
#include "core/forms/FormRegistry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <functional>

class GatewaysTest : public PortalTest {
protected:
    void SetUp() override
    {
        PortalTest::SetUp();
        mensagens::setScripted(true);
        lngIDUsuario = 7;
        strNomeUsuario = QStringLiteral("Operador");
        lngDireitosUsuario = 65535;
        lngCodigoDonoSessao = 1;
    }
    void TearDown() override
    {
        Forms::unloadAll({});
        PortalTest::TearDown();
    }

    void portal(const QString& sql)
    {
        ASSERT_TRUE(dbs.portal().execute(sql)) << sql.toStdString() << " : "
                                               << dbs.portal().errors().join(u' ').toStdString();
    }
    void business(const QString& sql)
    {
        ASSERT_TRUE(dbs.business().execute(sql)) << sql.toStdString() << " : "
                                                 << dbs.business().errors().join(u' ').toStdString();
    }
    // Inserts a row and returns its identity.
    long insere(db::Connection& c, const QString& tabela, const QString& colunas, const QString& valores)
    {
        const QString sql = QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + colunas +
                            QStringLiteral(") VALUES (") + valores + QStringLiteral(")");
        EXPECT_TRUE(c.execute(sql)) << sql.toStdString() << " : " << c.errors().join(u' ').toStdString();
        return static_cast<long>(c.lastInsertId());
    }
    long gateway(const QString& colunas, const QString& valores)
    {
        return insere(dbs.portal(), QStringLiteral("CONTROLLERS"), colunas, valores);
    }
    long ponto(const QString& colunas, const QString& valores)
    {
        return insere(dbs.portal(), QStringLiteral("SUBSTATIONS"), colunas, valores);
    }
    long contrato(const QString& colunas, const QString& valores)
    {
        return insere(dbs.business(), QStringLiteral("QVR_CONTRATOS"), colunas, valores);
    }

    // Pumps events until `pronto` holds (at most a few seconds).
    static bool espera(const std::function<bool()>& pronto)
    {
        QElapsedTimer t;
        t.start();
        while (!pronto() && t.elapsed() < 5000)
            QTest::qWait(5);
        return pronto();
    }
};
