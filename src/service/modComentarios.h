#pragma once
// Dated, signed comments of a record (QVR_COMENTARIOS by table name and record id): only ever added
// and read, newest first. One comment shows as "dd/mm/yy hh:nn USER: text".
#include <QString>

class QWidget;

// Characters one comment's column holds: a box a comment is typed into keeps no more (a server
// refuses the whole statement for a longer text).
inline constexpr int kTamanhoComentario = 4000;

// Adds one comment (nothing for a blank one) through the audited path, signed with the logged-in
// user's name in upper case. False when the comment could not be stored (a blank one needs nothing).
// With `chave` (the record's key column in `tabela`), the comment is added only while the record is
// stored when it is written; `semRegistro` (when given) says that another workstation had deleted it.
[[nodiscard]] bool IncluiComentario(const QString& tabela, long idRegistro, const QString& texto, const QString& chave = QString(),
                                    bool* semRegistro = nullptr);
// The newest comment of the record, in its shown form; "" when none or the id is 0 or below, and when
// the read failed (logged), which `consultou` tells apart.
QString BuscaUltimoComentario(const QString& tabela, long idRegistro, bool* consultou);
// Appends every comment of the record, newest first, one per line, to `texto` (a text already there
// is followed by a line break). False when the comments could not be read (one log line; `texto`
// holds what was read before the failure).
bool BuscaComentarios(QString& texto, const QString& tabela, long idRegistro);
// The multi-line box shows every comment of the record (empty for an id of 0 or below); comments that
// could not be read are shown as such and the box is marked unread (LeituraIncompleta).
void MostraComentarios(QWidget* caixa, const QString& tabela, long idRegistro);
