#include "portal/users/modUsuariosPortal.h"

QString NomeTipoUsuario(int indice)
{
    switch (indice) {
    case itRestrito: return QStringLiteral("Usuário Restrito");
    case itBasico: return QStringLiteral("Usuário Básico");
    case itComum: return QStringLiteral("Usuário Comum");
    case itGerente: return QStringLiteral("Usuário Gerente");
    case itAdministrador: return QStringLiteral("Usuário Administrador");
    default: return QString();
    }
}

TipoUsuarioLido DecodificaTipoUsuario(long mascara)
{
    TipoUsuarioLido t;
    if (mascara == tuAdministrador) {
        t.menuTelemetria = t.gerente = t.administrador = true;
    } else {
        t.menuTelemetria = (mascara & tuMenuTelemetria) != 0;
        t.gerente = (mascara & (tuTelemetriaGerente | tuGerente)) != 0;
        t.basico = (mascara & tuBasico) != 0;
        t.restrito = (mascara & tuRestrito) != 0;
    }
    if (t.administrador)
        t.indice = itAdministrador;
    else if (t.gerente)
        t.indice = itGerente;
    else if (t.basico)
        t.indice = itBasico;
    else if (t.restrito)
        t.indice = itRestrito;
    else
        t.indice = itComum;
    return t;
}

long MontaTipoUsuario(int indice, bool telemetria)
{
    long mascara = tuBase;
    if (telemetria)
        mascara += tuMenuTelemetria;
    switch (indice) {
    case itRestrito: mascara += tuRestrito; break;
    case itBasico: mascara += tuBasico; break;
    case itGerente:
        mascara += tuGerente;
        if (telemetria)
            mascara += tuTelemetriaGerente;
        break;
    case itAdministrador: mascara = tuAdministrador; break;
    default: break;
    }
    return mascara;
}
