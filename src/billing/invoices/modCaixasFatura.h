#pragma once
// Rules that the billing windows' boxes share: a text set by control name, the due date a payment
// condition proposes, and leaving a date box.
#include <QString>

class ListaGrid;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

// Sets the text of the form's control `nome` (text box, plain or rich text box, label); nothing when
// the form has no such control.
void PoeTextoControle(QWidget* form, const char* nome, const QString& texto);

// Today plus the days of the condition at `indice` of arrCondPgto, as "dd/mm/yyyy"; "" when the index
// is no condition.
QString VencimentoDaCondicao(int indice);

// Leaving a date box (a form's leaving routine): a date is rewritten as "dd/mm/yyyy" and a blank box
// is left alone (true); a text that is not blank and not a date shows "Data inválida" and puts the
// focus back into the box once the focus change is over (false: refused).
bool SaiDeCaixaData(QLineEdit* caixa);

// Widens the grid's columns that the texts now listed (or their captions) do not fit; a column never
// becomes narrower than the width it was laid out with.
void AlargaColunasAoConteudo(ListaGrid* grid);

// The read-only company header of the billing lists ("Dados da Empresa"): trade and corporate name,
// phone, fax, city, CNPJ, state registration and the payment condition, each with its caption, filled
// by CarregaDadosEmpresa through the control names.
struct QuadroEmpresaFatura {
    QGroupBox* quadro = nullptr;
    QLabel* rotuloNomeFantasia = nullptr;
    QLineEdit *txtNomeFantasia = nullptr, *txtRazaoSocial = nullptr, *txtTelefone = nullptr, *txtFax = nullptr,
              *txtCidade = nullptr, *txtCNPJ = nullptr, *txtIE = nullptr;
    QComboBox* cboCondPgto = nullptr;
};
QuadroEmpresaFatura NovoQuadroEmpresaFatura(QWidget* pai, const QString& nomeQuadro);
