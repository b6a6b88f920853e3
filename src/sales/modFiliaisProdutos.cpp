#include "sales/modFiliaisProdutos.h"

#include "core/app/Globals.h"
#include "core/app/LidosDoBanco.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/text/Runtime.h"
#include "portal/services/modGateways.h"

#include <QComboBox>
#include <QWidget>

#include <stdexcept>

QVector<LinhaFilial> arrFiliais;
QVector<LinhaTipoProduto> arrTiposProduto;
LIDO_DO_BANCO(arrFiliais);
LIDO_DO_BANCO(arrTiposProduto);

namespace {

const QString kSqlFiliais =
    QStringLiteral("SELECT ID_Filial, NomeFilial, DestinatarioEmail ") + QStringLiteral(" FROM QVR_FILIAIS WHERE ATIVA=1 ");
const QString kSqlTiposProduto = QStringLiteral("SELECT ID_TipoProduto, DescricaoProduto, ") +
                                 QStringLiteral(" DestinatarioEmail, AvisaFilial ") +
                                 QStringLiteral(" FROM QVR_TIPO_PRODUTOS WHERE ATIVO=1 ");

// Fills the named combo: the no-choice entry, then one entry per row (column 0 the id, 1 the name).
// Entries added before a failure stay.
void preencheComboReferencia(QWidget* form, const QString& nomeCombo, const QString& primeira, const QString& sql,
                             const QString& textoLog, bool* consultou)
{
    Consultou(consultou);
    std::unique_ptr<db::Recordset> rs;
    try {
        auto* combo = qobject_cast<QComboBox*>(Controle(form, nomeCombo));
        if (!combo)
            throw std::runtime_error(("o formulário não tem a caixa " + nomeCombo).toStdString());
        combo->clear();
        AdicionaItem(combo, primeira, 0);
        rs = ConexaoAberta(cnLocal).openRecordset(sql);
        for (; !rs->eof(); rs->moveNext()) {
            const db::Field nome = rs->field(1);
            if (nome.isNull())
                throw std::runtime_error("nome nulo");
            AdicionaItem(combo, rt::Trim(nome.toString()), int(CampoLong(rs->field(0))));
        }
        // Nothing is selected: the caller positions the combo.
        combo->setCurrentIndex(-1);
    } catch (const std::exception& e) {
        GravaLog(textoLog + DescricaoErro(e));
        Consultou(consultou, false);
    }
    if (rs) {
        try {
            rs->close();
        } catch (...) {
        }
    }
}

template <class Linha, class Le>
void carregaTabela(QVector<Linha>& tabela, const QString& sql, const QString& textoLog, Le le, bool* consultou)
{
    Consultou(consultou);
    std::unique_ptr<db::Recordset> rs;
    try {
        rs = ConexaoAberta(cnLocal).openRecordset(sql);
        QVector<Linha> lidas;
        for (; !rs->eof(); rs->moveNext())
            lidas.append(le(*rs));
        // No active row is an answer: a branch or product type deactivated is named and told of no offer.
        tabela = std::move(lidas);
    } catch (const std::exception& e) {
        GravaLog(textoLog + DescricaoErro(e));
        Consultou(consultou, false);
    }
    if (rs) {
        try {
            rs->close();
        } catch (...) {
        }
    }
}

// The value read as a whole number for an id comparison; false for Null or text that is no number.
bool mesmoId(const QVariant& valor, long id)
{
    if (valor.isNull())
        return false;
    bool ok = false;
    const double v = valor.toDouble(&ok);
    return ok && v == double(id);
}

QString textoOuVazio(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

} // namespace

void PreencheCboFilial(QWidget* form, bool* consultou)
{
    preencheComboReferencia(form, QStringLiteral("cboFilial"), QString::fromUtf8("-- Não definida --"), kSqlFiliais,
                            QStringLiteral("PreencheCboFilial - Erro: "), consultou);
}

void PreencheCboTipoProduto(QWidget* form, bool* consultou)
{
    preencheComboReferencia(form, QStringLiteral("cboProduto"), QString::fromUtf8("-- Não definido --"),
                            kSqlTiposProduto, QStringLiteral("PreencheCboTipoProduto - Erro: "), consultou);
}

void CarregaVetorFiliais(QVector<LinhaFilial>& tabela, bool* consultou)
{
    carregaTabela(
        tabela, kSqlFiliais, QStringLiteral("CarregaVetorFiliais - Erro: "),
        [](db::Recordset& rs) { return LinhaFilial{rs.field(0).value(), rs.field(1).value(), rs.field(2).value()}; }, consultou);
}

void CarregaVetorTiposProduto(QVector<LinhaTipoProduto>& tabela, bool* consultou)
{
    carregaTabela(
        tabela, kSqlTiposProduto, QStringLiteral("CarregaVetorTiposProduto - Erro: "),
        [](db::Recordset& rs) {
            return LinhaTipoProduto{rs.field(0).value(), rs.field(1).value(), rs.field(2).value(), rs.field(3).value()};
        },
        consultou);
}

QString RetornaNomeFilial(long id)
{
    for (const LinhaFilial& l : arrFiliais)
        if (mesmoId(l.ID_Filial, id))
            return textoOuVazio(l.NomeFilial);
    return {};
}

QString RetornaNomeTipoProduto(long id)
{
    for (const LinhaTipoProduto& l : arrTiposProduto)
        if (mesmoId(l.ID_TipoProduto, id))
            return textoOuVazio(l.DescricaoProduto);
    return {};
}

void BuscaEmailTipoProduto(long id, QString& lista, bool& avisaFilial)
{
    lista.clear();
    avisaFilial = false;
    for (const LinhaTipoProduto& l : arrTiposProduto)
        if (mesmoId(l.ID_TipoProduto, id)) {
            lista = textoOuVazio(l.DestinatarioEmail);
            avisaFilial = mesmoId(l.AvisaFilial, 1);
            return;
        }
}

QString RetornaEmailFilial(long id)
{
    if (id < 1)
        return {};
    for (const LinhaFilial& l : arrFiliais)
        if (mesmoId(l.ID_Filial, id))
            return textoOuVazio(l.DestinatarioEmail);
    return {};
}
