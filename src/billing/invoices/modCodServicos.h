#pragma once
// Service types of an invoice, each with the service code the ERP sales order carries. The row of a
// type is its identity everywhere: the list index of a combo filled here, TIPO_SERVICO of an invoice
// row or a service order minus one, and what the sales-order export is handed.
#include <QString>

#include <array>

class QWidget;

struct CodigoServico {
    short indice = 0;
    QString descricao;
    QString codigoERP;
};

// Number of service types (rows 0 to 11); slot kNumCodServicos stays empty and is never offered.
inline constexpr int kNumCodServicos = 12;
extern std::array<CodigoServico, kNumCodServicos + 1> arrCodServicos;

// Writes the table into arrCodServicos and inserts the twelve descriptions at positions 0 to 11 of
// the form's cboCodServico (ahead of what it holds; no item data). Returns false, with the table
// written, when the form has no such combo box.
bool PreencheCboCodServico(QWidget* form);
