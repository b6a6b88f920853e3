#pragma once
// Fixture of the measurement-point screens: the gateway screens' fixture (fresh databases, a user with
// every right, quick inserts) and a gateway-with-point seed.
#include "../gateways/GatewaysTest.h"

class PontosTest : public GatewaysTest {
protected:
    // A gateway (defect-free unless told) and one point on it; returns the point id.
    long pontoEmGateway(const QString& nomeGateway, const QString& nomePonto, const QString& tipo,
                        const QString& device = QStringLiteral("1"), const QString& modelo = QStringLiteral("7"),
                        long* idGateway = nullptr)
    {
        const long gw = gateway(QStringLiteral("CONTROLLERNAME, PERDATOTAL, MODEL, SERIALNUMBER, ControllerVersion"),
                                nomeGateway + QStringLiteral(", 0, ") + modelo + QStringLiteral(", 900, '3300'"));
        if (idGateway)
            *idGateway = gw;
        return ponto(QStringLiteral("CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE, SUBDEVICEID"),
                     QString::number(gw) + QStringLiteral(", ") + nomePonto + QStringLiteral(", ") + tipo +
                         QStringLiteral(", ") + device);
    }
};
