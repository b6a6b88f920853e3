#pragma once
// Staff combos: the program's users (QVR_AUTORES) are also the people that records point to (author
// of an offer or order, account executive of a company or contract). These routines fill and search
// the combo box named "cboAutor" of the form they are given.
#include <QString>

class QComboBox;
class QWidget;
struct CadastroDevolvido;
namespace db {
class Connection;
}

// Fills the form's cboAutor with users ordered by name, ItemData the user id. A non-blank selection
// clause (a fixed "WHERE ..." of the caller) decides the rows; otherwise mode 2 (an existing order
// being edited) lists every user and any other mode the active ones. No row: the single entry
// "Outros..." with ItemData 0.
// False when the users could not be read (the list may then be empty or in part).
bool PreencheCboAutor(QWidget* form, long modo, const QString& clausula = QString());

// The author chooser's "Outros..." (TrataOutros): the author quick-add shown modal, then, with an author
// handed back, the active users listed again and that one chosen; a list not read whole marks the
// chooser with `leitura` (what the window could not read). Nothing unless "Outros..." is chosen.
void EscolheOutroAutor(QWidget* form, QComboBox* cboAutor, CadastroDevolvido& autorNovo, const QString& leitura);

// Fills the form's cboAutor with "Não definido" (ItemData 0) followed by the active account
// executives that have a portal identity, ItemData their portal id (WEBGERENTEID). False when they
// could not be read (the list may then be in part).
[[nodiscard]] bool PreencheCboGerWeb(QWidget* form);

// The position of the first entry of the form's cboAutor whose ItemData is the id; -1 when none or
// the id is below 1.
int RetornaAutorIndex(QWidget* form, long idAutor);

// Whether the user `idAutor` is still there and active, read on `c` (inside a write's transaction, the
// responsible a record keeps, and held there until it ends): one deactivated or deleted meanwhile is
// offered by no combo any more. A failed read throws.
bool AutorAtivo(db::Connection& c, long idAutor);
