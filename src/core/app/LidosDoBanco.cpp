#include "core/app/LidosDoBanco.h"

namespace {

// Filled during static initialisation by every unit's registrations: made on first use.
QList<lidos::Registro>& registrosLidos()
{
    static QList<lidos::Registro> r;
    return r;
}

} // namespace

void lidos::registra(Registro registro) { registrosLidos().append(std::move(registro)); }

QList<lidos::Registro> LidosDoBanco() { return registrosLidos(); }

void DescartaLidosDoBanco()
{
    for (const lidos::Registro& r : registrosLidos())
        r.descarta();
}
