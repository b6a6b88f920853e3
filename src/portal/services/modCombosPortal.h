#pragma once
// The portal lists every portal screen shows in its combo boxes: the franchises (cboLogotipo), the
// franchises that own gateways and points (cboDona) and the portal's groups (cboGrupo); the entry of a
// franchise code in them; and the names of a power utility and of a tariff type.
//
// The combo boxes belong to the calling form and are found by name, so any form (any widget) that has
// a combo box of that name can be passed. Every list is read from the portal connection cnWeb; each
// entry carries its code as item data (Qt::UserRole, as AdicionaItem sets it).
#include <QString>
#include <QVector>

class QWidget;

// One franchise as the last successful fill of cboDona read it.
struct FranquiaDona {
    long codigo = 0;
    QString nome;

    bool operator==(const FranquiaDona&) const = default;
};

// cboLogotipo: every franchise by name, code as item data, nothing selected. False when the list could
// not be read (the portal absent or the query refused); the combo then stays empty and a log line is
// written.
bool PreencheCboFranquias(QWidget* frm);
// Index of the first entry of cboLogotipo whose code is `CodigoFranquia`; -1 when the code is below 1,
// not listed, or the form has no cboLogotipo.
int RetornaLogotipoIndex(QWidget* frm, long CodigoFranquia);

// cboDona: "Não definida" (code 0), then the franchises that use this program by name. The entry is
// preselected by the session's owner code: owner 2 selects the franchise of code 2 and leaves the
// combo enabled; owner 3 selects the franchise of code 3 and disables the combo, so that the owner
// cannot be changed; any other owner selects "Não definida". Also keeps the rows read (arrFranquias)
// for RetornaEmpresaDonaIndex. False, after a log line, when the franchises could not be read or the
// owner's franchise is not among them: nothing is selected then, and "no selection" is no owner the
// caller may filter by (a partner's login would see every franchise's gateways), so the caller shows
// nothing it would have filtered and tells the user.
[[nodiscard]] bool PreencheCboEmpresaDona(QWidget* frm);
// Index in cboDona of a franchise code according to the rows of the last fill that read any: the
// franchise's entry, or 0 ("Não definida") when the code is not among them.
long RetornaEmpresaDonaIndex(long CodigoFranquia);
// The rows of the last fill of cboDona that read any (empty before the first).
const QVector<FranquiaDona>& FranquiasDonas();

// cboGrupo: "-- Não definido --" (code 0), then every portal group by name, nothing selected. False
// when the groups could not be read (log line): the combo then holds the placeholder alone, which is
// not "no group", so the caller tells the user.
bool PreencheCboGrupoKPZ(QWidget* frm);
// RetornaGrupoIndex (the list position of a group id) is with the other combo lookups in
// contracts/registry/modCombosParceiros.h.

// Name of a power utility; "" when the id is below 1, unknown, or the portal cannot be read (then
// `consultou` false).
QString RetornaNomeConcessionaria(long IdConcessionaria, bool* consultou);
// Name of a tariff type; "Tarifa Indefinida" for a code outside 1..12.
QString RetornaTipoTarifa(long TipoTarifa);
