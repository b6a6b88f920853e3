#pragma once
// The form-to-SQL builders of the common module: they read a record editor's tagged controls
// (core/forms/ControlesTag.h) and produce SQL text; the calling editor wraps it into its statement, adds the
// columns no control covers and runs it through the audited execution.
//
// Every text placed between apostrophes goes through SqlQuote, so an apostrophe typed, pasted or loaded
// from a record stays data. A value that does not convert (a number box holding letters, a date box
// holding no date) makes a builder fail as a whole: it logs one line, leaves its outputs empty and
// returns false, so no statement is ever built with a column that lacks its value.
#include <QString>

#include "core/app/modRegravacao.h"

class QComboBox;
class QWidget;

// Column list and value list of an INSERT into `tabela` (QVR_EMPRESAS, QVR_CONTATOS or QVR_PRODUTOS).
// The caller writes "INSERT INTO " tabela " (" colunas ") VALUES (" valores ")".
bool Criar_String_Gravacao(QWidget* form, const QString& tabela, QString& colunas, QString& valores);

// The SET list of an UPDATE. The rules follow the form's name (frmEmpresasEdit, frmProdutos,
// frmOrdemProducao, frmFaturaOP); `tabela` is only the qualifier of the items. An empty list with a true
// result means there is nothing to save.
bool Criar_String_Atualizacao(QWidget* form, const QString& tabela, QString& lista);
// The same items as columns of a save over the stored row (core/app/modRegravacao.h): taken once the
// editor shows a loaded row, they are its snapshot (`acertaTela` false: the screen is left as it is),
// and taken again by its save, which writes only those that changed.
bool Criar_Colunas_Atualizacao(QWidget* form, const QString& tabela, QList<ColunaRegistro>& colunas, bool acertaTela = true);

// The SELECT that reads one record of QVR_PRODUTOS or QVR_PRODUCAO for its editor ("" for any other
// table).
QString MontaQuerySelecao(const QString& tabela, long id);

// Empties every text box of the form.
void Limpar_Dados(QWidget* form);

// Selects the combo entry that matches a stored value: the state combos by entry text, every other
// combo by ItemData. When nothing matches the selection stays as it was.
void MostraInfoCombo(QComboBox* combo, long id, const QString& texto);
