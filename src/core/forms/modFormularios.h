#pragma once
// Small services every form uses: the record-editor dispatcher, the form tests, window placement,
// the key filters of the record editors and the grid width.
#include "core/forms/LeituraDigitada.h"

#include <QString>
#include <functional>
#include <optional>

class Form;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QWidget;

// ContextoTela: the kind of record the screen in use shows, read by AbreEditorRegistro through
// lngContextoTela. Each caller sets lngContextoTela immediately before calling the dispatcher.
enum ContextoTela : long {
    ctEmpresas = 0,          // new company: frmEmpresas (the id is not passed)
    ctContratos = 2,         // no editor
    ctProdutos = 3,          // frmProdutos
    ctContatos = 4,          // frmContatos
    ctOrdensProducao = 5,    // frmOrdemProducao
    ctListaProducao = 6,     // no editor
    ctEmpresaEdit = 7,       // frmEmpresasEdit
    ctAgenda = 8,            // no editor
    ctFaturaOP = 9,          // frmFaturaOP
};

// Action handed to an editor.
enum AcaoEditor : long { aeNovo = 1, aeEditar = 2 };

// What the dispatcher calls on the editor of a context (its DefineAcao...): the editor, loaded, and
// the action and id handed to it.
using EditorRegistro = std::function<void(Form* editor, long acao, long id)>;

// An editor unit registers the form the dispatcher opens for its context and what it hands it, normally
// with REGISTRA_EDITOR in its .cpp. A later registration replaces the earlier one.
void RegistraEditor(long contexto, const QString& nomeForm, EditorRegistro editor);

// Opens the editor of the context in lngContextoTela through CarregaJanelaLivre and hands it action and
// id (the id is 0 for ctEmpresas): the editor, for the caller to show. nullptr when the context has no
// editor, or when its editor is open already further back on the user's road, which keeps its record,
// its action and its typed input (the user told which window to close first). A failure inside the
// editor does not reach the caller; it is written to the daily log.
[[nodiscard]] Form* AbreEditorRegistro(long acao, long id);

// The one way a road opens a window to hand it a record, an action or a "new" and show it: the window
// `nome` loaded (one loaded but not on screen, as a dialog hidden to hand its answer back, is taken as
// it is), or nullptr. A window of that name open already - on screen, modal or modeless, anywhere along
// the user's road - is where the user came from: it is left as it is (its record, its action, its
// typed input, open), the user is told once which window to close first (JanelaJaAberta) and nothing
// is loaded. A window that is not part of the program gives nullptr without a word.
[[nodiscard]] Form* CarregaJanelaLivre(const QString& nome);
// The same for a road that wants the window new: one loaded but not on screen is unloaded first (never
// one on screen); nullptr also when it refuses to go.
[[nodiscard]] Form* CarregaJanelaNova(const QString& nome);
// The same question without loading the window, for a road that asks or saves something of its own
// before it opens the window: true when `nome` is part of the program and not open (free to be
// loaded); false when it is open, the user told as above, or not part of the program.
[[nodiscard]] bool JanelaLivre(const QString& nome);
template <class T>
[[nodiscard]] T* CarregaJanelaLivre(const QString& nome)
{
    return dynamic_cast<T*>(CarregaJanelaLivre(nome));
}
template <class T>
[[nodiscard]] T* CarregaJanelaNova(const QString& nome)
{
    return dynamic_cast<T*>(CarregaJanelaNova(nome));
}

// True when a loaded form has exactly this Name (case-sensitive).
bool VerificaFormCarregado(const QString& nome);
// Whether the single-instance form `nome` is open already (on screen, modal or modeless); when it is,
// the user is told which window to close first. The message of every road that finds its window open
// (CarregaJanelaLivre).
bool JanelaJaAberta(const QString& nome);
// True when the form has a control (at any depth, in control order) of exactly this Name.
bool ExisteControle(const QWidget* form, const QString& nome);

// Centres the form on its screen unless it is taller than 92% of the screen.
void CentralizaForm(Form* form);
// Remembered position of a window (per-user settings, section "FormPos" + Name, keys "TOP" and
// "LEFT", in twips). RestauraPosicaoForm returns false when a stored value is not a number; the form
// then stays where the restoring had got to.
bool RestauraPosicaoForm(Form* form);
void SalvaPosicaoForm(Form* form);

// Key filters of the record editors, on character codes (0 cancels the key).
// Enter (13) sends one Tab to the focused window, moving the focus on; the code is not changed.
void EnterParaTab(int keyAscii);
// Drops "+", the double quote, "%" and the apostrophe.
int FiltraCaracteres(int keyAscii);
// Drops the double quote, the apostrophe and "+" (search boxes).
int FiltraBusca(int keyAscii);
// Digits, Enter, Backspace and one decimal separator; nothing else. The keys agree with the one
// reading of a number box (LeNumeroDigitado): a point typed after whole thousands grouped so far ("1",
// "12", "1.234") stays a point, so "1.500,00" is typed as it is written; any other point is the decimal
// comma ("3800." gives "3800,"); a comma or point after a comma, or after a point that groups no
// thousands ("12.5"), is refused. The rule looks at the box's text before the key.
int FiltraDecimal(const QWidget* form, const QString& textoAtual, int keyAscii);

// The same filters attached to a box: typed keys, pasted text (keyboard, context menu, middle
// button), dropped text and input-method text all pass them. Text set by the program is not filtered.
// fiDigitos lets only digits (and Backspace, Enter) through; fiBusca drops the double quote, the
// apostrophe and "+" of a search box, leaving "%" and "*" to act as wildcards. fiInteiro is a
// whole-number box (a quantity, a count of days): it takes the keys of fiDecimal, so that a number is
// typed there as in a money box ("1.500", "1.500,00"), and is read by InteiroDaCaixa, which refuses
// a fraction instead of letting a digits-only filter turn "1500,5" into 15005.
enum FiltroEntrada : int { fiEnterParaTab = 1, fiCaracteres = 2, fiDecimal = 4, fiDigitos = 8, fiBusca = 16,
                           fiInteiro = 32 };
void InstalaFiltros(QLineEdit* caixa, int filtros);
void InstalaFiltros(QPlainTextEdit* caixa, int filtros);
void InstalaFiltros(QComboBox* caixa, int filtros);   // editable combo boxes: their text box
// What is left of a pasted or dropped text after the filters, given the box's text before it.
QString FiltraTextoInserido(const QString& texto, const QString& textoAtual, int filtros);

// The program's number boxes (money, rates, weights): a box that carries the decimal key filter or
// lays its number out when left (Form::FormataNumeroAoSair) is marked, so that a test can find every
// one of them in the windows and type into it.
void MarcaCaixaDeNumero(QWidget* caixa);
bool CaixaDeNumero(const QWidget* caixa);
// Of those, the whole-number boxes (fiInteiro): read by InteiroDaCaixa (core/forms/LeituraDigitada.h).
bool CaixaDeInteiro(const QWidget* caixa);

// Sets the grid's width to the sum of its column widths plus 300 twips.
void AjustaLarguraGrid(QTableView* grid);

// In an editor's .cpp:
//   REGISTRA_EDITOR(ctEmpresaEdit, frmEmpresasEdit, [](frmEmpresasEdit* f, long acao, long id) {
//       f->DefineAcao(acao, id); });
// The registration is named after the context it registers (one editor per context), not after a
// counter or a line, so that files compiled in one batch never name theirs alike.
#define REGISTRA_EDITOR(contexto, Classe, ...)                                                         \
    static const bool registroEditor_##contexto = (RegistraEditor((contexto), QStringLiteral(#Classe), \
                                                                  [](Form* editor, long acao, long id) { \
                                                                      if (auto* e = dynamic_cast<Classe*>(editor)) \
                                                                          (__VA_ARGS__)(e, acao, id); \
                                                                  }),                                    \
                                                   true)
