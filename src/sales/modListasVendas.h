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
