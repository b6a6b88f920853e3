#include "contracts/registry/modAbreContrato.h"

#include <QHash>

namespace {

QHash<int, AbridorContrato>& abridores()
{
    static QHash<int, AbridorContrato> tabela;
    return tabela;
}

} // namespace

void RegistraAbridorContrato(int tipoContrato, AbridorContrato abridor) { abridores()[tipoContrato] = std::move(abridor); }

bool ExisteAbridorContrato(int tipoContrato) { return abridores().contains(tipoContrato); }

bool AbreContrato(int tipoContrato, long numContrato, long numAnexo)
{
    const auto it = abridores().constFind(tipoContrato);
    if (it == abridores().constEnd() || !*it)
        return false;
    (*it)(numContrato, numAnexo);
    return true;
}
