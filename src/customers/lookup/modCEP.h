#pragma once
// Postal-code (CEP) lookup: completes a company's address from the postal-code web service. The
// service's address and its access token are settings of KPZ.ini (section "CEP", keys "URL" and
// "Token"); neither has a built-in value, and until both are set the lookup answers NaoConfigurado.
#include <QString>

class QWidget;

// The address the service gives for a postal code. Bairro, Endereco, Cidade and UF come without
// accents and in upper case; the coordinates as the service wrote them.
struct EnderecoCEP {
    QString Bairro;
    QString Extra;
    QString Latitude;
    QString Longitude;
    QString Endereco;
    QString Cidade;
    QString UF;
};

enum class ResultadoCEP {
    Encontrado,
    NaoEncontrado,      // fewer than eight digits, or the service knows no such postal code
    NaoConfigurado,     // the service's address or token is not set
    FalhaRede,          // the service could not be reached (or did not answer in time)
    ErroHTTP,           // the service answered with an error status
    RespostaInvalida,   // the answer is not the expected XML document
};

inline constexpr const char* kSecaoCEP = "CEP";
inline constexpr const char* kChaveURLCEP = "URL";     // e.g. https://cep.example.com.br (no path)
inline constexpr const char* kChaveTokenCEP = "Token";

// True, with `digitos` set to the text's digits in order, when the text holds at least eight digits.
bool ExtraiDigitosCEP(const QString& texto, QString& digitos);
// Accented letters replaced by their base letters (the text is rewritten and returned).
QString RemoveAcentos(QString& texto);

// Asks the service. The record is cleared first; it is filled only when the result is Encontrado.
// `detalhe` receives what went wrong (the setting missing, the network error, the HTTP status).
ResultadoCEP ConsultaCEP(const QString& cep, EnderecoCEP& endereco, QString* detalhe = nullptr);
// True when the address was found.
bool GetEndereco(const QString& cep, EnderecoCEP& endereco);

// What the "Consultar CEP" buttons of the company forms do: look the postal code up and replace the
// address boxes of the fiscal (txtCepEmp, ... and the coordinates) or the billing (txtCepCob, ...)
// block with the address found, or tell the user why nothing was filled and leave the boxes as they were.
void ConsultaCEPFormulario(QWidget* form, bool cobranca);
