#include "contracts/registry/frmEntrega.h"

#include "core/forms/FormRegistry.h"

REGISTRA_FORM(frmEntrega);

frmEntrega::frmEntrega()
    : DialogoDataContrato(QStringLiteral("frmEntrega"), QStringLiteral("Entrega de Contrato"), QStringLiteral("txtDataEntrega"),
                          QStringLiteral("Data da Entrega:"), true)
{
    txtDataEntrega = caixaData;
}
