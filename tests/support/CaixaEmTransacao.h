#pragma once
// The rule of no box while a transaction is open, in tests (mensagens::setRegraSemCaixaEmTransacao).
// The test main turns it on for every test: a message box, input box or modal window shown while any
// connection holds a transaction fails the test, naming the box and where each open transaction was
// begun. Show the box after the transaction has ended (committed or rolled back); the audited write's
// own message waits for it through AvisoErroAdiado (core/app/modExecucao.h), declared before the
// db::Transaction.
//
// A box is admitted inside a transaction only where the program must ask a person in the middle of a
// run, and then only by its words, listed below with the words that ask for it. A test of the rule
// itself catches what it reports instead, for its own lifetime:
//
//   CaixasEmTransacao caixas;
//   ... code that shows a box inside a transaction ...
//   EXPECT_EQ(caixas.lista().size(), 1);
#include "core/forms/Mensagens.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

// The boxes admitted while a transaction is open: the box's words (a modal window's name), and, quoted,
// the words that have the program ask that question in the middle of the run.
struct CaixaAdmitidaEmTransacao {
    const char* caixa;
    const char* porque;
};
// None today. The runs that ask or tell something ask before they begin or tell after they end: the
// group actions (their dialogs come before the writes; "Tarefa(s) agendada(s) com sucesso" and "O comando
// foi agendado para ..." after them), the task-scheduling dialog ("The dialog queues nothing itself"),
// the bulk e-mail replacement (the address checks before the run, "... registros alterados" after it).
// An entry reads {"<the box's words>", "<when it is asked>: <the words that ask for it, quoted>"}.
inline const std::vector<CaixaAdmitidaEmTransacao> kCaixasAdmitidasEmTransacao = {};

inline bool AdmitidaEmTransacao(const mensagens::Shown& caixa)
{
    for (const CaixaAdmitidaEmTransacao& a : kCaixasAdmitidasEmTransacao)
        if (caixa.prompt == QString::fromUtf8(a.caixa))
            return true;
    return false;
}

// What the test main installs: the test fails at the box.
inline void FalhaCaixaEmTransacao(const mensagens::Shown& caixa, const QStringList& transacoes)
{
    if (AdmitidaEmTransacao(caixa))
        return;
    ADD_FAILURE() << "A " << caixa.kind.toStdString() << " was shown while a transaction was open (the transaction "
                  << "holds the database's locks while the person reads; another workstation's write waits "
                     "or fails).\n  shown: "
                  << caixa.prompt.toStdString() << "\n  transaction begun at: "
                  << transacoes.join(QStringLiteral("\n                        ")).toStdString()
                  << "\n  Show the box after the transaction has ended (the audited write's message: "
                     "AvisoErroAdiado declared before the db::Transaction).";
}

class CaixasEmTransacao {
public:
    CaixasEmTransacao()
        : m_anterior(mensagens::setRegraSemCaixaEmTransacao(
              [this](const mensagens::Shown& caixa, const QStringList& transacoes) {
                  m_lista << caixa.prompt;
                  m_transacoes << transacoes.join(QLatin1Char('\n'));
              }))
    {
    }
    ~CaixasEmTransacao() { mensagens::setRegraSemCaixaEmTransacao(m_anterior); }
    CaixasEmTransacao(const CaixasEmTransacao&) = delete;
    CaixasEmTransacao& operator=(const CaixasEmTransacao&) = delete;

    // The boxes shown inside a transaction (a modal window by its name), and for each where the open
    // transactions were begun.
    const QStringList& lista() const { return m_lista; }
    const QStringList& transacoes() const { return m_transacoes; }

private:
    mensagens::ViolacaoCaixa m_anterior;
    QStringList m_lista, m_transacoes;
};
