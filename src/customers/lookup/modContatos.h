#pragma once
// Lookups of a company's contacts for the screens of every subsystem: one contact's data or the
// company's principal contact, the company's e-mail recipients, the contact combo "cboContato" with
// its entry lookup, a contact's phone; and what deleting a contact would leave behind. They read
// QVR_CONTATOS through cnLocal, write nothing and show nothing: a failure writes one log line and
// the lookup returns what it had so far.
//
// A company's contacts are always taken principal first, then by name, so its first contact is its
// principal one when it has one. A contact id of 0 or less means no contact.
#include <QString>

class QWidget;

// Data of the contact `idContato` (when above 0; the company is then not used) or of the company's
// first contact. Returns the contact's id, 0 when none was found (the three texts then empty). An
// empty phone (blanks only) is replaced by the mobile. A failure is logged and gives 0 (`consultou` as in
// Consultou of core/app/modConsulta.h).
long BuscaDadosContato(long idEmpresa, long idContato, QString& nome, QString& telefone, QString& email,
                       bool* consultou);

// The company's recipients: the principal contact's valid address alone when it has one, otherwise
// the valid addresses of all its contacts in name order, each once, joined by "; ".
QString BuscaEmailsEmpresa(long idEmpresa, bool* consultou);

// Fills the form's combo "cboContato": "--- Não definido ---" (ItemData 0), then the contacts of the
// company (and of the second company when it is above 0) as "name (job title)". A failure is logged and
// leaves the entries added so far (`consultou`, as Consultou of core/app/modConsulta.h, tells a list
// read in part from a company without more contacts).
void PreencheCboContatos(QWidget* form, long idEmpresa, long idEmpresa2, bool* consultou);

// The index of the entry of the form's "cboContato" whose ItemData is the contact; 0 when none is.
int RetornaContatoIndex(QWidget* form, long idContato);

// The contact's phone, trimmed; its mobile when the phone is empty; "" for no contact, and "" when
// the read fails (logged; `consultou` as Consultou of core/app/modConsulta.h tells the two apart).
QString RetornaTelefoneContato(long idContato, bool* consultou);
// What a phone box left unread by it names when marked (core/forms/LeituraIncompleta.h).
inline const QString kLeituraTelefoneContato = QStringLiteral("o telefone do contato");

// Contracts in force (rescission after today, or none) that name the contact as their contact person.
// -1 when that could not be asked: a contact must not be deleted on a check that was not made.
int ContratosDoContato(long idContato);

// Before a contact is deleted: the refusal when contracts in force name it (or when that could not be
// asked), otherwise the question. True when the contact may go.
bool ConfirmaExclusaoContato(long idContato, const QString& nome);
// Deletes a contact while it still belongs to `idEmpresa` (the company the user saw it under) and no
// contract in force names it, both checked inside the deletion's own transaction. `aviso` holds the
// user's words when nothing was deleted because of what another workstation did (the contact moved to
// another company, deleted, or named by a contract meanwhile); a failure the database reported has
// been told by the audited write. Tell `aviso` after the call: no transaction is open then.
struct ExclusaoContato {
    bool excluido = false;
    QString aviso;
};
ExclusaoContato ExcluiContato(long idContato, long idEmpresa, const QString& nome);

// The installation whose owner code is 1 files contacts saved without a company under one company of
// its own; the setting [USER] "IDEmpresaContatosSemEmpresa" of KPZ.ini names it (174538 when absent).
long IDEmpresaContatosSemEmpresa();
