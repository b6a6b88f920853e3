#pragma once
// The table of active service types (QVR_TIPOSSERVICOS) that the contract line combos offer. Loaded
// once at start-up and again by the contract-models screen; nothing else reloads it.
#include <QString>
#include <QVector>

struct TipoServico {
    long IDPreco = 0;        // price row of the type under the model the contract-models screen shows
    long IDTipoServico = 0;
    QString Descricao;
    double TaxaAdesao = 0;
    double NotaFiscal = 0;
    double Mensalidade = 0;

    bool operator==(const TipoServico&) const = default;
};

// One element per active service type, in the order the database returned them; empty until the
// first load that finds a row, and again when the program leaves its databases for others.
extern QVector<TipoServico> arrTiposServicos;

// Reloads arrTiposServicos from cnLocal. With no active type the table keeps what it held. A failure
// (a Null id or description among them) writes "BuscaTiposServicos - Erro: " + the description and
// stops: the elements read so far keep their values, the rest stay zero and empty, and the answer is
// false (a table read in part is no table to write prices from); true otherwise. `consultou` (when
// given) is false when the table could not be read at all: what arrTiposServicos holds is then no
// answer of the database's.
bool BuscaTiposServicos(bool* consultou);
