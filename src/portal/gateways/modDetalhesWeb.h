#pragma once
// The rules of the portal gateway editor (frmDetalhesWeb) that need no window: the checks of the
// installation site, the operator and blocking codes, the numbers read from its boxes, the two
// statements of its save, and the portal lists it offers (states, municipalities, Sigfox contract
// types). The form reads its controls into the plain values below and hands them here.
#include "core/app/modRegravacao.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

// ---- installation-site lists (portal tables TbEstado and TbMunicipio) --------------------------------

struct EntradaLista {
    long codigo = -1;
    QString nome;
};

// Every state by name. A failed or empty query writes "GetState - ..." to the log and gives the one
// entry (-1, ""); `consultou` tells a failed one apart.
QVector<EntradaLista> GetState(bool* consultou);
// The municipalities of a state by name; "GetCities - ..." and (-1, "") the same way.
QVector<EntradaLista> GetCities(long estado, bool* consultou);

// ---- Sigfox contract types (portal table TbSigfoxCfg) --------------------------------------------------

struct TipoSigfox {
    long id = 0;
    QString tipo;   // tipo_contrato as stored
    QString cfg;    // cfg_string
};

// Reads every type in the order the portal returns them. False (one log line
// "PreencheCbmSigfoxContrato - Erro: ...") when the read failed; the rows read before stay.
bool LeTiposSigfox(QVector<TipoSigfox>& tipos);
// Place (from 0) of the type whose text equals `texto`, letter case and surrounding blanks ignored
// (the list shows the types trimmed and upper-cased); -1 when none.
int BuscaIdSigfox(const QVector<TipoSigfox>& tipos, const QString& texto);
// The type text as the table stores it for the listed `texto`; false when no type matches.
bool BuscaCfgSigfox(const QVector<TipoSigfox>& tipos, const QString& texto, QString& armazenado);

// ---- codes and numbers ---------------------------------------------------------------------------------

// Operator code written to CONTROLLERS.OPERADORA for an operator name: "3" Tim, "5" Claro, "10" Vivo,
// "31" Oi, "99" anything else.
QString RetornaCodigoOperadora(const QString& nome);
// The operator code a SIM card names by its characters 5 and 6, when they are two digits (so that the
// code can only ever be written as a whole number); -1 otherwise.
long CodigoOperadoraDoSIM(const QString& sim);
// Entry of cboBloqueio for a stored BLOQUEIO: 0 for no blocking, else the lowest set bit + 1.
int IndiceBloqueio(long bloqueio);
// BLOQUEIO of an entry of cboBloqueio: 0 for entry 0 (or none), else 2 to the power (entry - 1).
long CodigoBloqueio(int indice);
// The number a text starts with (sign and decimal point allowed), 0 when it starts with none.
double ValorNumerico(const QString& texto);
// A point count of the contract mirror: the whole number typed (an empty box is 0), 0 when negative;
// nothing for a text that is no whole number (a fraction is refused by the window, never rounded).
std::optional<long> ContagemPontos(const QString& texto);
// The whole number written to NumeroTelefone for the gateway's phone line: the number the text
// starts with, rounded, when it is below 2000000000; 0 for an empty text and for anything larger (an
// eleven-digit mobile number), which the portal's 32-bit column cannot hold. Linha_Tel_Gat keeps the
// whole text.
long NumeroTelefoneGateway(const QString& texto);
// Point types the editor does not list (internal and virtual channels).
bool TipoPontoOculto(const QVariant& tipo);
// Date window of the editor: year above 2000 and below the current year + 5.
bool DataNaJanela(const QDateTime& data);

// ---- validation of the installation site -----------------------------------------------------------------

bool ValidaEmail(const QString& texto);
bool ValidaTelefone(const QString& texto);

struct LocalInstalacao {
    QString endereco, numero, cep, contato, telefone, email;
    int indiceCidade = -1;   // list index of cmbInsCidade
    int indiceEstado = -1;   // list index of cmbInsUF
};

// The fields the rules point at, in rule order.
enum CampoInstalacao { ciNenhum, ciEndereco, ciCEP, ciEmail, ciContato, ciTelefone, ciNumero, ciCidade, ciEstado };

// Runs the nine rules in order (texts trimmed first). Returns the field of the first rule that fails,
// with its message, or ciNenhum when every rule holds.
CampoInstalacao ValidaDadosInstalacao(const LocalInstalacao& local, QString& mensagem);

// ---- the save ------------------------------------------------------------------------------------------

// What the load read and showed of the values the editor cannot always show whole: a blocking code
// with several bits, an operator or an owner the lists do not hold, a Sigfox type the table does not
// know, a contract date the boxes leave empty (year 2000 or earlier, or none). While the user leaves
// such a list on the entry the load chose (or the date box as the load filled it), the save writes
// the stored value back instead of what the entry stands for.
struct GatewayCarregado {
    bool lido = false;                  // the row was read whole; false: every value as the boxes say
    int indiceBloqueio = -1;
    long bloqueio = 0;
    int indiceOperadora = -1;
    std::optional<long> operadora;      // OPERADORA after the load (Null: none)
    int indiceDono = -1;
    std::optional<long> dono;           // CODIGODONO (Null: none)
    bool sigfoxMarcado = false;
    int indiceSigfox = -1;
    QString inicio, final_;             // texts of txtCTInicio and txtCTFinal after the load
};

// What the editor's boxes hold when it saves, as typed (the statements escape them and read the numbers
// and dates through the one reading, leaving out a column whose text does not read).
struct GravacaoGateway {
    long controllerId = 0;
    QString numSerie, macAddress, versao;
    QString operadora;                 // text of cboOperadora
    int indiceOperadora = -1;
    bool gravaDeltaTempo = false;      // the offset changed
    long deltaTempo = 0;
    int indiceBloqueio = 0;
    bool programacao = false;
    QString telefone;                  // txtNumTelefone
    QString endereco;
    long estado = -1, cidade = -1;     // item codes of the chosen entries
    QString contato, foneContato, email, obs, nomeAlternativo;
    bool temDono = true;               // an owner entry is chosen
    int indiceDono = -1;
    long codigoDono = 0;
    QString numero, cep, cliente;
    QString inicio, final_;            // contract dates as typed
    QString numContrato, numAnexo, numContratoFR, numAnexoFR;
    int tipoFR = 0;
    bool demo = false;
    QString diasDemo;
    bool sigfoxMarcado = false;        // chkIsSigfox
    int indiceSigfox = -1;             // entry of cmbSigfoxContrato
    QString sigfox;                    // stored type text, "" for none
    QString pontos[6];                 // Conc, Set, Virt, Cont, Util, M.Liv
    GatewayCarregado carregado;
};

// The gateway row's columns as the editor writes them (core/app/modRegravacao.h).
QList<ColunaRegistro> ColunasControllers(const GravacaoGateway& g);
// The UPDATE of CONTROLLERS: every column, or with a snapshot only those that changed since ("" when
// none did).
QString MontaUpdateControllers(const GravacaoGateway& g, const InstantaneoRegistro* instantaneo = nullptr);
// The owner the save gives the gateway and all its points: the stored one while the entry the load
// chose is still chosen, else the chosen entry's code; nothing when no entry is chosen (the stored
// owner stays).
std::optional<long> DonoParaGravar(const GravacaoGateway& g);

// Data-treatment flags of one point, as its four boxes show them.
struct FlagsPonto {
    bool filtraPicos = false, preencheBuracos = false, preenchePassado = false, usaOcorrencias = false;
};
// Their columns of SUBSTATIONS.
QList<ColunaRegistro> ColunasFlagsPonto(const FlagsPonto& f);
// Every point of the gateway takes the gateway's owner as stored (run after the gateway row, in its
// transaction).
QString MontaUpdateDonoPontos(long controllerId);
