#include "contracts/registry/LinhaContrato.h"

void CalculaEstadoContrato(LinhaContrato& linha, const QDateTime& agora, const QDateTime& inicio, long diasDemonstracao)
{
    linha.Estado = kEstadoEmVigor;
    if (linha.DataFinal < agora)
        linha.Estado = kEstadoProrrogado;
    if (linha.DataRescisao < agora) {
        linha.Estado = kEstadoRescindido;
        linha.TotalMensal = 0;
    }
    // Last, so that a running demonstration shows as such even on a rescinded row.
    if (inicio.isValid() && diasDemonstracao > 0 && inicio.addDays(diasDemonstracao) > agora) {
        linha.Estado = kEstadoDemo;
        linha.TotalMensal = 0;
    }
}

int StatusCobrancaEfetivo(int statusCobranca, double fatUlt3Meses)
{
    return statusCobranca == 0 && fatUlt3Meses > 0 ? 1 : statusCobranca;
}
