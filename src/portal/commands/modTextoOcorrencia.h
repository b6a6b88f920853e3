#pragma once
// The words of a gateway's own occurrence (codes below 10000 of OCORRENCIAS, written by the portal's
// communication server) as the occurrence list shows them.
#include <QString>

// The text of the occurrence `codigo` with its parameters in general number form; unknown codes give
// "Ocor.Desconhecida: <code>, <P1>, <P2>, <P3>".
QString TextoOcorrencia(long codigo, double P1, double P2, double P3);
