#pragma once
// Branches (QVR_FILIAIS) and product types (QVR_TIPO_PRODUTOS) of the offers: two small reference
// tables kept outside the program, of which only the active rows are read. The combos "cboFilial"
// and "cboProduto" of the offer screens carry the row id as ItemData (a position is never an id);
// the in-memory copies arrFiliais and arrTiposProduto, loaded by the offers list, serve the grid's
// names and the offer save's notice recipients without a query per row.
#include <QString>
#include <QVariant>
#include <QVector>

class QWidget;

struct LinhaFilial {
    QVariant ID_Filial;          // raw values, as the database returned them (Null stays Null)
    QVariant NomeFilial;
    QVariant DestinatarioEmail;

    bool operator==(const LinhaFilial&) const = default;
};

struct LinhaTipoProduto {
    QVariant ID_TipoProduto;
    QVariant DescricaoProduto;
    QVariant DestinatarioEmail;
    QVariant AvisaFilial;

    bool operator==(const LinhaTipoProduto&) const = default;
};

// The copies, in the database's row order; empty until the offers list is first loaded, and again when
// the program leaves its databases for others (core/app/LidosDoBanco.h). A reload that reads no active
// row empties them; one that fails keeps what they held.
extern QVector<LinhaFilial> arrFiliais;
extern QVector<LinhaTipoProduto> arrTiposProduto;

// Refill the form's cboFilial / cboProduto: "-- Não definida --" / "-- Não definido --" (ItemData 0)
// and then the active rows (trimmed name, ItemData the id). Nothing is selected. A failed read is
// logged and leaves the entries added so far (`consultou` as Consultou of core/app/modConsulta.h).
void PreencheCboFilial(QWidget* form, bool* consultou);
void PreencheCboTipoProduto(QWidget* form, bool* consultou);

// Replace the copies with the active rows (none when none is active); a failed read is logged and
// keeps them (`consultou` says so).
void CarregaVetorFiliais(QVector<LinhaFilial>& tabela, bool* consultou);
void CarregaVetorTiposProduto(QVector<LinhaTipoProduto>& tabela, bool* consultou);

// Names by id from the copies ("" when not found or Null).
QString RetornaNomeFilial(long id);
QString RetornaNomeTipoProduto(long id);

// The recipients of a product type and whether its branch is told too (AvisaFilial = 1); "" and
// false when the id is not found.
void BuscaEmailTipoProduto(long id, QString& lista, bool& avisaFilial);
// The recipients of a branch; "" for an id below 1 or not found.
QString RetornaEmailFilial(long id);
