#pragma once
// Check digits of the Brazilian tax numbers and the normalisers of typed company and contact fields.
// The forms run them when the user leaves a field and again when a company is saved; every result
// is the layout the business database stores and is searched in:
//   CNPJ      nnn.nnn.nnn/nnnn-nn  (15 characters: a CNPJ gains one leading zero)
//   CEP       nnnnn-nnn
//   phone     (aa) nnnn.nnnn or (aa) nnn.nnnn
//   date      dd/mm/yyyy
//
// The CNPJ may be alphanumeric (issued since July 2026): 12 characters 0-9 or A-Z and two numeric
// check digits, each character counting as its code minus 48. Letters are taken in upper case.
#include <QString>

class QLineEdit;
class QWidget;

// True when the check digits agree. ".", "/" and "-" are ignored; the weights follow from the
// length alone (a base of up to 11 characters: 2, 3, 4, ...; a longer one: 2 to 9, then 2 again),
// so it judges a CPF, a CNPJ and the 15-character stored layout of a CNPJ. Letters are accepted only
// in a CNPJ (14 characters, or 15 with a leading zero) before its two check digits. Anything else
// that is not a run of digits is False. A single digit is False with a log line.
bool ValidaCNPJ_CPF(QString texto);

// The text without any occurrence of `caractere`.
QString RemoveTexto(QString texto, const QString& caractere);

// The stored layout nnn.nnn.nnn/nnnn-nn of a CNPJ whose check digits were verified: separators
// removed, letters in upper case, zero-filled on the left to 15 characters. "" when the text does
// not fit in 15 characters.
QString FormataCNPJ(const QString& texto);

// What the CNPJ box of the company forms does when the user leaves it: an empty box is left alone;
// an invalid number shows " CNPJ inválido, verifique! ", selects the whole text and takes the focus
// back (false); a valid one is rewritten in the stored layout (true).
bool SaiCaixaCNPJ(QLineEdit* txtCNPJ);

// A company that holds exactly this CNPJ text (the stored layout), other than `outraQue` (0: any), or 0.
// Read inside the transaction of the company's save on cnLocal, and held there until it ends, so that no
// other workstation stores the CNPJ between the test and the write (db::openHeld). Outside a
// transaction, and when the read fails, it is logged and gives 0 (`consultou` as in Consultou of
// modConsulta.h): a save refuses then.
long VerificaExistenciaCNPJ(const QString& cnpj, bool* consultou, long outraQue = 0);
// What a company save tells when the CNPJ check could not be made.
QString MsgCNPJNaoVerificado();
// The CNPJ checks of a company save, in two steps. Before the save's transaction: an empty box passes;
// one that is not a valid CNPJ is refused with " CNPJ inválido, verifique! " (RecusaCNPJ, false).
bool CNPJValidoNaGravacao(QLineEdit* txtCNPJ);
// Inside the save's transaction on cnLocal: "" for an empty box or a CNPJ no company but `idEmpresa` (0
// for a new one) holds; else what refuses the save (another company holds it, or the check could not
// read), for RecusaCNPJ once the transaction is over.
QString CNPJTomadoNaGravacao(const QLineEdit* txtCNPJ, long idEmpresa);
// The refusal `recusa` told (error icon), the box's whole text selected and the focus back in it.
void RecusaCNPJ(QLineEdit* txtCNPJ, const QString& recusa);

// The company boxes of a form (every one-line text box whose Tag names a text column of QVR_EMPRESAS)
// held to what their column stores, as the schema of db/ declares it: a longer text typed would have the
// whole save refused by the server. An installation whose column is wider still shows a longer stored
// text whole: the editor's load lets such a box take it.
void LimitaCaixasEmpresa(QWidget* form);

// Postal code: the part before the first "-" brought to five characters (zero-filled, or cut to its
// last five); eight or more characters without "-" get one after the fifth.
QString FormataCEP(QString texto);
// Phone: 7 or 8 digits get the area code "(11) "; 9 or 10 digits are split into area code and
// number; a number with an extension mark ("r"), a "0800" number or any other digit count comes
// back trimmed.
QString FormataTelefone(const QString& texto);
// A typed date ("1/2/26", "150626", "15.06.2026", ...) as dd/mm/yyyy; a text that names no real
// date comes back trimmed.
QString FormataDataDigitada(const QString& texto);
