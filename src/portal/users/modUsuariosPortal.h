#pragma once
// The portal users' type mask (Usuarios.UsersType) and how the user editor reads and writes it.
#include <QString>

// TipoUsuarioPortal: bits of the mask, and the administrator's whole value.
enum TipoUsuarioPortal : long {
    tuMenuTelemetria = 2,     // "Menu Telemedição"
    tuBase = 4,               // in every mask the editor writes except the administrator's
    tuTelemetriaGerente = 8,  // written only with 16 and 2; read as gerente
    tuGerente = 16,
    tuRestrito = 32,
    tuBasico = 64,
    tuAdministrador = 2147483647,  // the whole value, compared as a value
};

// Entries of the editor's type list, in index order.
enum IndiceTipoUsuario : int {
    itRestrito = 0,
    itBasico = 1,
    itComum = 2,
    itGerente = 3,
    itAdministrador = 4,
};

// The type list's captions, in index order.
QString NomeTipoUsuario(int indice);

// What a stored mask says.
struct TipoUsuarioLido {
    int indice = itComum;
    bool menuTelemetria = false;
    bool gerente = false;
    bool administrador = false;
    bool basico = false;
    bool restrito = false;
};
TipoUsuarioLido DecodificaTipoUsuario(long mascara);

// The mask of a type index and the telemetry box.
long MontaTipoUsuario(int indice, bool telemetria);
