#pragma once
// The tagged-control protocol: how the record editors describe their fields by their controls, and how
// the builders that turn a form into SQL read them.
//
// - A control that holds a column carries the column's name, as the SQL text writes it, in the dynamic
//   property "Tag" (QString). In Designer: a dynamic string property named Tag.
// - A control's `Name` is its objectName. Controls that the screens treat as one array share one
//   objectName and carry their position in the dynamic property "Index" (int); a control without
//   "Index" is not part of an array.
// - A form's control order is a depth-first pre-order walk of its QObject children: a container comes
//   before the controls inside it, and siblings follow the parent's child order, which is creation order
//   (a widget created without a parent counts from the moment a layout or setParent gives it one).
//   raise()/lower() move a widget within that order, so tagged controls are never restacked.
//   Controls are leaves: the walk never enters a text box, combo box or date picker (their inner line
//   edits, popups and scroll bars are not controls of the form), nor an item view.
// - Kinds the builders read: text boxes (QLineEdit, QPlainTextEdit, QTextEdit: their plain text), combo
//   boxes (current index as ListIndex, entry texts, the entry's ItemData in Qt::UserRole as a 32-bit
//   integer, 0 when an entry has none) and date pickers (QDateTimeEdit and QDateEdit: their date-time).
//   Check boxes, option buttons, labels and every other kind are never read; an editor that stores such
//   a field appends its column itself.
// - Enabled is the control's own flag as setEnabled sets it, whatever its containers say, so a box in a
//   disabled frame still counts as enabled.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

enum class TipoControle { Outro, CaixaTexto, Combo, Data };

TipoControle TipoDe(const QWidget* controle);

QString Tag(const QWidget* controle);
void DefineTag(QWidget* controle, const QString& tag);

// Position in a control array, -1 when the control is not part of one.
int Indice(const QWidget* controle);
void DefineIndice(QWidget* controle, int indice);

// Every control of the form in control order (the form itself excluded).
QList<QWidget*> Controles(const QWidget* form);

// The members of the control array `nome`, by ascending Index.
QList<QWidget*> ControlArray(const QWidget* form, const QString& nome);
// The control named `nome` (case-sensitive); with an index, the array member of that Index. nullptr
// when there is none. Without an index the first control of that name in control order is returned.
QWidget* Controle(const QWidget* form, const QString& nome, int indice = -1);

// Text boxes: the one reading of a box for a save, and the one way to put a text there. A multi-line box
// gives back exactly the text DefineTexto gave it (line ends CR LF, LF or a lone CR, non-breaking
// spaces, tabs, blanks), except where the user changed it since: what was typed there comes with its
// lines ending in CR LF, as rows written on a server hold them, and everything else stays as given. No
// code stores from a multi-line box by other means (the ctest check "caixas_multilinha").
QString Texto(const QWidget* caixa);
void DefineTexto(QWidget* caixa, const QString& texto);
// A stored text put into a one-line box: shown whole also when it is longer than the box takes as typed
// (a wider column, a row another writer made); cut, an edit of the box would store it cut.
void DefineTextoGuardado(QLineEdit* caixa, const QString& texto);
// A multi-line box that takes at most `maximo` characters as Texto gives them (a line end counts two,
// as the column stores it): what is typed or pasted beyond it is taken off where it comes in, at the
// cursor, so the rest of the text (its end too) stays as the user sees it. A text the program gives the
// box (DefineTexto) is kept whole, also a longer one, which the user can then shorten but not lengthen:
// a save that writes such a text refuses it with the field named (LeTexto), never cutting it unseen.
void LimitaTexto(QPlainTextEdit* caixa, int maximo);
// The characters a box takes: a line box's or an editable combo's maxLength, a multi-line box's limit
// (LimitaTexto); -1 for a box without one (a multi-line box without a limit, a list combo).
int LimiteTexto(const QWidget* caixa);

// Combo boxes: the one way to fill them. Entries added never choose one by themselves: a combo with
// no entry chosen has none after it is filled (Qt alone would choose the first entry it is given), and
// one with an entry chosen keeps it. What a combo shows as chosen is then what the screen's code or its
// user chose, never a value nobody read or picked. An entry with its ItemData (kept as given: an int, a
// qlonglong), entries without one, an entry at a position; and the ItemData of entry i. No code under
// src/ fills a combo around these (the ctest check "combos_sem_escolha").
void AdicionaItem(QComboBox* combo, const QString& texto, const QVariant& itemData = 0);
void AdicionaItens(QComboBox* combo, const QStringList& textos);
void InsereItem(QComboBox* combo, int posicao, const QString& texto, const QVariant& itemData = 0);
int ItemData(const QComboBox* combo, int i);

// Date pickers: the value (date and time).
QDateTime ValorData(const QWidget* controle);

bool Habilitado(const QWidget* controle);
