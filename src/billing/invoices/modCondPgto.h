#pragma once
// ERP payment conditions, read once per session on its databases (dropped when the program leaves them:
// core/app/LidosDoBanco.h) and offered by the payment-condition combos: entry i of every combo filled
// here is element i of arrCondPgto.
#include "core/app/ValoresEntregues.h"

#include <QString>
#include <QVector>

#include <initializer_list>

class QComboBox;

// The id and the days as the table's INT columns hold them.
struct CondicaoPagamento {
    long id = 0;
    QString sapCode;
    QString descricao;
    long dias = 0;

    bool operator==(const CondicaoPagamento&) const = default;
};

// The conditions in combo order, followed by one empty element (id 0) that is no condition.
extern QVector<CondicaoPagamento> arrCondPgto;

// Loads arrCondPgto on the first call of the session, refills the combo with the descriptions in array
// order and selects the condition whose id is 1 (nothing when there is none). Throws db::DbError
// when the first load fails.
void PreencheCboCondPgto(QComboBox* combo);
// The condition `id`, chosen from a list read earlier, as a value a save checks in its transaction: it
// must still exist (another workstation may delete it meanwhile); `excluida` starts the user's sentence
// when it is gone.
ValorEntregue CondicaoPgtoExistente(long id, const QString& excluida);
// Forgets the loaded conditions (tests; leaving the databases does the same): the next fill reads them
// again.
void DescartaCondicoesPgto();
// What a window's load does once it has logged that failure: its payment combos are marked unread
// (naming the conditions), so that a save or an action that takes a condition from one of them
// refuses and says so, and the user is told now that no condition can be shown or chosen there.
void AvisaCondicoesNaoLidas(std::initializer_list<QComboBox*> combos);

// What a save does with the payment condition at position `indice` of a combo filled above.
enum class CondicaoPgto {
    Escolhida,     // a condition is chosen: store its id
    Dispensada,    // nothing to choose from and the installation uses no ERP: store none
    FaltaEscolher, // conditions are offered and none is chosen: the user must choose one
    SemCadastro,   // the installation uses the ERP and no condition is registered
};
CondicaoPgto CondicaoParaGravar(int indice);
