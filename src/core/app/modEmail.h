#pragma once
// The e-mail queue. The program sends no mail itself: each mail becomes one row of QVR_NOVOSEMAILS,
// which a mail sender outside the program reads and sends.
#include <QString>
#include <QStringList>

// AcaoEmail: what the sender does with a row; the program writes only "send".
enum AcaoEmail : int { aeEnviar = 3 };

// Results of PoeEmailnaTabela.
enum ResultadoEmail : int { reEmailNaFila = 1, reEmailNaoEnviado = 2 };

// Queues one mail through the audited write path. The recipient (it may be a list of addresses) is
// stored trimmed and in lower case; apostrophes of the subject and body become blanks. A recipient
// shorter than five characters is not queued. The fourth text is accepted and not used.
[[nodiscard]] int PoeEmailnaTabela(const QString& destinatario, const QString& assunto, const QString& mensagem,
                     const QString& anexo = QString());

// The address test of the editors: an at sign at the second position or later with at least three
// characters after it.
bool IsEmailAddress(const QString& texto);

// The addresses a recipient list holds, each whole and as written there (letter case kept): entries
// are separated by ";", "," or blanks; a "Nome <endereço>" or "endereço (nota)" entry gives its address;
// a piece without an at sign (a name, a note) is no address.
QStringList EnderecosDaLista(const QString& lista);
