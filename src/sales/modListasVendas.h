#pragma once
// What the sales list windows (ranking, franchises) share: the city/state text of a row, the
// opening of a company in the company editor, and the prompt of their group-by box.
#include <QString>
#include <QVariant>

// Trimmed city, then "/" and the trimmed state when there is one; Null counts as empty.
QString CidadeEstado(const QVariant& cidade, const QVariant& estado);

// Opens the company in the company editor, modal, with every button of the editor enabled. Nothing
// happens for an id of 0 or less or when the editor is not available.
void AbreEmpresaNoEditor(long idEmpresa);

QString PromptAgrupamentoVendas();

class QHBoxLayout;
class QPushButton;
class QuadroLista;
// The frame of a sales list: no button bar, several rows selectable, the group-by box, and under the
// banner a row of choices ending in "Ok" (the default button, returned in `cmdOK`). Returns that row,
// so the window puts its own labels and combos before the "Ok".
QHBoxLayout* MontaQuadroVendas(QuadroLista* quadro, QPushButton*& cmdOK);
