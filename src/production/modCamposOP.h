#pragma once
// Input rules of the order fields, one implementation for every form that shows a production order
// or a delivery (frmOrdemProducao, frmFaturaOP) and for the number boxes of the product editor:
// which characters a box takes (typed, pasted or dropped), Enter moving on, and numbers reformatted
// when the user leaves a box.
#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;

// When the box loses the focus, a text that reads as a number is rewritten with the mask
// (rt::Format); an empty text stays empty and any other text stays as it is.
void FormataAoSair(QLineEdit* caixa, const QString& mascara);

// Attaches the rules to the order boxes the form has (by name): text boxes drop "+", double quotes,
// "%" and apostrophes and move on with Enter; quantity and delivery term take digits only; prices
// ("########0.00") and tax rates ("##0.0") take one decimal comma and are reformatted on leaving;
// the remarks box keeps Enter as a line break; priority and ERP code take any key; Enter in the
// date picker, the product and the author chooser moves on too.
void InstalaRegrasCamposOP(QWidget* form);

// The choosers' hand-back: selects the first entry whose text equals the name ignoring case; none
// when there is no such entry.
void SelecionaPorTextoOP(QComboBox* combo, const QString& nome);
// Whether the chosen entry is the quick-add entry "Outros..." (any letter case).
bool EscolheuOutrosOP(const QComboBox* combo);
