#pragma once
// The small closed code sets of a contract row and the fillers that load them into a form's combo
// boxes. Each filler finds its combo on the form by a fixed control name (cboPlano, cboCobranca,
// ...), so one filler serves every form that has a combo of that name. The stored code is the
// entry's position in the list (item data stays 0), except for the blocking level, which stores a
// bit derived from the position.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

class QWidget;

// PlanoContrato (QVR_CONTRATOS.PLANO_CONT). The portal keeps the plan of a point
// (SUBSTATIONS.PLANOCONTRATADO) as the code plus 2; a Null plan reads as pcSpecial on both sides.
enum PlanoContrato : short { pcStandard = 0, pcAdvanced = 1, pcSpecial = 2, pcMercadoLivre = 3 };
// Offset between the contract's plan code and the portal's PLANOCONTRATADO.
inline constexpr int kDeslocamentoPlanoPortal = 2;

// BloqueioGateway (QVR_CONTRATOS.BLOQUEIO and CONTROLLERS.BLOQUEIO): a bit mask, 0 = not blocked.
enum BloqueioGateway : short {
    bgNenhum = 0,
    bgBloquearDados = 1,
    bgPagamentoAtrasado = 2,
    bgDemoEncerrada = 4,
    bgAtivacaoPendente = 8,
};

// The texts of each set, in code order.
QStringList TextosPlanoContrato();     // "Standard", "Advanced", "Special", "Merc.Livre"
QStringList TextosTipoCobranca();      // "Mensal" ... "Anual"
QStringList TextosTipoInstalacao();    // "Pelo Cliente", "Pela Quorvane"
QStringList TextosTipoAcesso();        // "Ethernet", "Celular GSM", "L.Telefônica"
QStringList TextosPropriedadeEqptos(); // "da Quorvane (Comodato)", "do Cliente", "GW virtual/Não existe"
QStringList TextosKitStartup();        // "Pendente", "-- OK --"
QStringList TextosBloqueio();          // "Nenhum" ... "Ativação Pendente"
QStringList TextosCarencia();          // "Nenhuma", "1 mês", "2 meses" ... "12 meses"
QStringList TextosTipoContratoFiltro();// "-- Nao Definido --", "Monitoração" ... "Serviços"

// Blocking value of a list position: 0 at position 0, otherwise 2^(position - 1).
short BloqueioDaPosicao(int posicao);
// List position that shows a stored blocking value: that of its lowest set bit, 0 for 0.
int PosicaoDoBloqueio(long valor);
// Contract type selected by a position of the contract-type filter: position - 1; -1 for none.
int TipoContratoDoFiltro(int posicao);
// Plan code of a stored portal PLANOCONTRATADO (Null: pcSpecial).
short PlanoDoPortal(const QVariant& planoContratado);

// A filler that must not be called for a form without its combo.
class ComboAusente : public std::runtime_error {
public:
    explicit ComboAusente(const QString& nome) : std::runtime_error(("Controle não encontrado: " + nome).toStdString()) {}
};

// Fillers. PreencheCboPlano throws ComboAusente for a form without cboPlano; the others leave such
// a form alone. The fillers that do not empty their combo insert the set at positions 0 upward
// (call them once, on an empty combo); the others rebuild the list on every call.
void PreencheCboPlano(QWidget* form);        // inserts
void PreencheCboCobranca(QWidget* form);     // inserts
void PreencheCboInstalacao(QWidget* form);   // inserts
void PreencheCboAcesso(QWidget* form);       // empties, appends
void PreencheCboPropEqptos(QWidget* form);   // empties, appends
void PreencheCboStartup(QWidget* form);      // empties, appends
void PreencheCboBloqueio(QWidget* form);     // empties, appends
void PreencheCboCarencia(QWidget* form);     // inserts
void PreencheCboTipoContrato(QWidget* form); // inserts
