#pragma once
// The constant that turns a point's stored whole numbers into kW and kVAr: the product of its meter
// constant and transformer ratios (quantity codes 1, 2, 3), each as it held at an instant, from the
// dated registrations of DADOSCADASTRAIS or, without one, from the point's own column. Also the
// point's other registered quantities by code (contracted demands, utility, tariff, ICMS rate).
// Everything is read on the portal connection; nothing is written.
#include <QDateTime>

#include <array>

// Value of BuscaParametro for a code without a column or a point without a value.
inline constexpr double kParametroNaoEncontrado = -99999;

// One registered quantity as the maintenance window keeps it. A negative value is unknown.
struct DadoCadastral {
    double ValorDado = 0;
    QDateTime InicioValidade;   // 1900-01-01 when the value comes from the point's column
    QDateTime FimValidade;      // the next registration's date, or today ten years ahead
};
// Entries 1 to 3 for the codes 1 to 3 (entry 0 unused).
using DadosCadastrais = std::array<DadoCadastral, 4>;

// The column of a quantity code for the point (codes 1-3 from SUBSTATIONS, 4-7, 9-11, 14, 15, 17 from
// DETALHESPONTOMEDICAO); kParametroNaoEncontrado for another code, no row, Null or failure.
double BuscaParametro(long substationId, long codigo);
// The value of a code that holds at the instant, with its validity; ValorDado -1 when none is known.
void BuscaDadoCadastral(long substationId, long codigo, const QDateTime& instante, DadoCadastral& dado);
// Refreshes the three entries (each only when the instant left its validity, or always when forced)
// and sets the constant to their product (1 when the product is 0). False when any of the three is
// unknown: the constant is then left as it was and must not be used to scale values.
[[nodiscard]] bool AtualizaConstante(long substationId, const QDateTime& instante, double& constante, DadosCadastrais& dados,
                       bool forca);
