// Boundaries of the portal services that a slip in the code would move unnoticed: which task events
// are alarms that merge within 12 hours, and the gateway id a negative value turns into.
#include "portal/services/modGateways.h"
#include "portal/services/modTarefas.h"

#include "PortalTest.h"
#include "core/text/Runtime.h"

#include <QDateTime>
#include "ConsultaFeita.h"

namespace {

class LimitesServicos : public PortalTest {};

} // namespace

TEST_F(LimitesServicos, EveryAlarmEventAndOnlyTheyMergeWithinTwelveHours)
{
    const QDateTime quando = rt::DataHora(QDate(2026, 3, 10), QTime(14, 30, 15));
    QList<int> alarmes;
    for (int evento = 1; evento <= 40; ++evento) {
        ASSERT_TRUE(dbs.portal().execute(QStringLiteral("DELETE FROM TAREFAS")));
        // A pending task of the same event and point, 11 hours earlier.
        ASSERT_TRUE(dbs.portal().execute(
            QStringLiteral("INSERT INTO TAREFAS (EVENTO, SUBSTATIONID, SUBSTATIONNAME, DATAEVENTO, VALORMEDIDO, "
                           "VALORLIMITE, EMAIL, STATUS, DATAINTRODUCAO, CONTROLLERNAME) VALUES (%1, 10, 'antigo', "
                           "'%2', 1, 1, '', 10, '01/01/2020 00:00:00', '')")
                .arg(evento)
                .arg(quando.addSecs(-11 * 3600).toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")))));
        const ResultadoTarefa r = MarcaTarefa(10, "P", quando, evento, 0, 0, "", "");
        if (r == ResultadoTarefa::Renovada)
            alarmes << evento;
        else
            EXPECT_EQ(r, ResultadoTarefa::Inserida) << evento;
    }
    EXPECT_EQ(alarmes, (QList<int>{1, 2, 3, 14, 15, 16, 17, 18, 19, 20, 21}));
}

TEST_F(LimitesServicos, ANegativeGatewayIdIsNoGateway)
{
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, SERIALNUMBER) VALUES (-5, 990)")));
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, SERIALNUMBER) VALUES (7, 991)")));
    EXPECT_EQ(RetornaCID(990, ConsultaFeita()), 0);
    EXPECT_EQ(RetornaCID(991, ConsultaFeita()), 7);
}
