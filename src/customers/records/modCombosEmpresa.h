#pragma once
// The list boxes of the company forms, filled by control name so that one routine serves every form
// that carries a combo of that name: business groups (cboGrupo), lines of business
// (cboRamoAtividade), payment forms (cboFormaPagto) and the two state lists (cboUFEmp, cboUFCob).
// The table lists end with "Outros..." (ItemData 0), through which the form opens its quick-add
// dialog: always while the table is empty, otherwise only for users holding right 7, and never a
// second time when a row already bears that name. The fillers leave no entry selected; the form
// positions the combo afterwards. Failures are logged, never shown.
#include <QString>

class QComboBox;
class QWidget;

// What a window or combo marked as not read whole names when these lists could not be read.
inline const QString kLeituraGrupos = QStringLiteral("a lista de grupos");
inline const QString kLeituraRamos = QStringLiteral("a lista de ramos de atividade");

// False when the groups could not be read (the combo then offers only "Outros...").
[[nodiscard]] bool PreencheCboGrupo(QWidget* form);
// False when the lines of business / the payment forms could not be read (the combo then holds what
// was added before the failure).
[[nodiscard]] bool PreencheCboRamoAtiv(QWidget* form);
[[nodiscard]] bool PreencheCboPagto(QWidget* form);
void PreencheCbosEstados(QWidget* form);

// Selects the first entry whose ItemData is the key / whose text is blank; with no match the
// selection stays as it was. The form is not used.
void MostraComboFPagto(QWidget* form, QComboBox* combo, long idFormaPagto);
void MostraComboFPagtoVazio(QWidget* form, QComboBox* combo);

// The text of a line of business, "" when the key has none (or, `consultou` false, could not be read).
QString RetornaRamoAtividade(long idRamoAtividade, bool* consultou);

// The 27 state codes, in the order of the units' full names.
const QStringList& SiglasEstados();
