#include "contracts/registry/modAbreContrato.h"

#include <QHash>

namespace {

QHash<short, AbridorContrato>& abridores()
{
    static QHash<short, AbridorContrato> tabela;
    return tabela;
}

} // namespace

void RegistraAbridorContrato(short tipoContrato, AbridorContrato abridor) { abridores()[tipoContrato] = std::move(abridor); }

bool ExisteAbridorContrato(short tipoContrato) { return abridores().contains(tipoContrato); }

bool AbreContrato(short tipoContrato, long numContrato, long numAnexo)
{
    const auto it = abridores().constFind(tipoContrato);
    if (it == abridores().constEnd() || !*it)
        return false;
    (*it)(numContrato, numAnexo);
    return true;
}
