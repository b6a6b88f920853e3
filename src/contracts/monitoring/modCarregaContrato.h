#pragma once
// The contract loader frame that every ExibeFormContrato... loader shares, and the rules the loaders
// apply while they hand a stored QVR_CONTRATOS row to their editor.
//
// A loader is the frame plus its query and its filling:
//
//   CarregaContratoNoEditor(QStringLiteral("ExibeFormContratoMonit"), QStringLiteral("frmContratoMonit"),
//                           numContrato, sql, [](Form* editor, db::Recordset& rs) { ... });
//
// The frame: nothing for contract number 0 or while the editor is loaded (the open editor is left
// untouched); the hourglass and one event pump; the query on cnLocal; no row: nothing shown, nothing
// logged; otherwise the editor is loaded, filled, shown modal, and unloaded after it closes. Any
// failure between the guard and the show writes one log line "<loader> - Erro: <description>",
// unloads the editor that was loaded but not shown, and tells the user (MsgContratoNaoLido): the
// contract asked for is never left unopened without a word.
#include <QString>
#include <QVariant>
#include <functional>

class Form;
class QComboBox;
class QWidget;
namespace db {
class Recordset;
}

using PreencheEditorContrato = std::function<void(Form* editor, db::Recordset& linha)>;

// What the user is told when the contract could not be read and its editor did not open.
QString MsgContratoNaoLido();
// Runs the frame. Returns true when the editor was shown.
bool CarregaContratoNoEditor(const QString& nomeCarregador, const QString& nomeForm, long numContrato, const QString& sql,
                             const PreencheEditorContrato& preenche);

// Contact preselection: fills the editor's cboContato with the contacts of both companies; a stored
// contact below 1 selects entry 1 when the list holds two or more entries (else entry 0), otherwise
// the entry of that contact (0 when it is not listed). A Null contact, or contacts that could not be
// read, is a failure (throws).
void SelecionaContatoContrato(QWidget* editor, long idEmpresaCont, long idEmpresaInst, const QVariant& idContato);

// Rescission display: Null gives "Não definida"; a date earlier than now plus 190 days is shown as
// "dd/mm/yyyy"; a later one (the open date 2030-01-01) leaves `atual`, the editor's initial text.
QString TextoRescisaoContrato(const QVariant& dataRescisao, const QString& atual);

// Stored code selection of a combo whose entry index is the code: a code below the number of entries
// selects it, a larger one leaves the combo as it was, a Null selects `padraoNulo` (-1: leave it).
void SelecionaCodigoContrato(QComboBox* combo, const QVariant& codigo, int padraoNulo = -1);

// Window caption: the editor's design caption + " n. " + contract number text + " - " + trade name.
QString LegendaJanelaContrato(const QString& legenda, const QString& numContrato, const QString& nomeFantasia);

// The negotiated base date counts when its year is after 2000 and not after the current year.
bool DataNegociadaValida(const QVariant& data);
