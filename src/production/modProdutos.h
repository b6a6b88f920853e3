#pragma once
// Read access to the product catalogue (QVR_PRODUTOS) for every screen that shows or picks products:
// the product code by id (from a copy of the catalogue kept in memory), the product combo with its
// quick-add entry, a product's default prices and the duplicate-code test of the product editor.
//
// The copy of (id, code) pairs is loaded on the first lookup and kept until the flag bolCacheProdutos
// (core/app/Globals.h) is cleared: by start-up, the idle reconnect, the product quick-add and a lookup
// that misses. The next lookup then reloads it. When the program leaves its databases for others the
// copy is dropped whole (core/app/LidosDoBanco.h). Lookups answer from a hash on the id, so a list of
// many thousand orders names its products without one query or one scan per row.
#include <QString>
#include <QVector>

class QWidget;

struct CacheProduto {
    long IdProduto = 0;
    QString Codigo;   // COD_QVR_PROD as stored; Null reads as ""

    bool operator==(const CacheProduto&) const = default;
};

// The loaded copy, in the order the database returned the rows (active and discontinued alike).
extern QVector<CacheProduto> arrProdutos;

// The product code of the id, loading the copy first when it is stale. An id that no product has
// (an empty catalogue included) gives "? " + id + " ?" and marks the copy stale; a failed load gives
// "", a log line and `consultou` false, and the next call tries again.
QString RetornaNomeProdutoOP(long idProduto, bool* consultou);
// The product code for a list's row reader, whose rows are read as a whole: a code that could not be
// read raises (db::DbError), so the list fails as one read and is told, never listed with a blank code.
QString CodigoProdutoDaLinha(long idProduto);
// The code in the loaded copy, without loading; a miss marks the copy stale and gives the miss text.
QString BuscaProdutoCache(long idProduto);
// Forgets the loaded copy altogether (tests; leaving the databases does the same).
void DescartaCacheProdutos();

// Refills the form's combo "cboProduto" with product codes (ItemData the id) ordered by code: every
// product, or the active ones only. Users holding right 7 get a closing "Outros..." (ItemData 0) when
// at least one product is listed and none is already called so. Nothing is selected afterwards.
void PreencheCboProduto(QWidget* form, bool todosProdutos, bool* consultou);

// Default prices and tax rates of a product (discontinued ones too). Each output is written only when
// the product exists and its column is not Null; the others keep the caller's values.
void RetornaPrecos(long idProduto, double& precoProduto, double& precoServico, double& ipi, double& iss, bool* consultou);

// Whether a product carries this code, ignoring letter case. `excetoId` (above 0) leaves that product
// out, for an edit that keeps its own code. Read inside the transaction of the product's save on
// cnLocal and held there until it ends (db::existsHeld). Outside a transaction, and when the read fails,
// it gives false and a log line (`consultou` as in Consultou of modConsulta.h: a save refuses then).
bool ExisteProduto(const QString& codigo, long excetoId, bool* consultou);
