#pragma once
// Opening a stored contract in its editor, by contract type. Each contract editor registers the
// opener of its type (its ExibeFormContrato... loader) next to its form:
//
//   REGISTRA_ABRIDOR_CONTRATO(tcMonitoracao, [](long num, long) { ExibeFormContratoMonit(num); });
//
// The contract lists (a company's contracts, the contract list, the support partners' list) open a
// row through AbreContrato; a type whose editor is not part of the program opens nothing.
#include <functional>

using AbridorContrato = std::function<void(long numContrato, long numAnexo)>;

void RegistraAbridorContrato(int tipoContrato, AbridorContrato abridor);
// Whether an editor is registered for the type.
bool ExisteAbridorContrato(int tipoContrato);
// Opens the stored contract in the editor of its type (modal, as the loaders do); false when no
// editor is registered for the type.
bool AbreContrato(int tipoContrato, long numContrato, long numAnexo);

// The registration is named after the type it registers (one editor per type), so that two files
// compiled in one batch never name theirs alike, wherever their lines fall.
#define REGISTRA_ABRIDOR_CONTRATO(tipo, ...)                                                            \
    static const bool registroAbridor_##tipo = (RegistraAbridorContrato((tipo), __VA_ARGS__), true)
