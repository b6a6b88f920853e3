#include "production/modProdutos.h"

#include "core/app/Globals.h"
#include "core/app/LidosDoBanco.h"
#include "core/db/DbError.h"
#include "core/db/HeldRead.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"
#include "shell/modDireitos.h"

#include <QComboBox>
#include <QHash>
#include <QWidget>

QVector<CacheProduto> arrProdutos;
LIDO_DO_BANCO(arrProdutos);

namespace {

// Id -> position in arrProdutos; the first row of an id wins, as a scan from the start would.
QHash<long, int> indiceProdutos;
LIDO_DO_BANCO(indiceProdutos);

QString textoFaltaProduto(long idProduto)
{
    return QStringLiteral("? ") + QString::number(idProduto) + QStringLiteral(" ?");
}

void carregaCacheProdutos()
{
    db::Connection& cn = ConexaoAberta(cnLocal);
    auto rs = cn.openRecordset(QStringLiteral("SELECT IDPRODUTO,COD_QVR_PROD FROM QVR_PRODUTOS"));
    QVector<CacheProduto> produtos;
    QHash<long, int> indice;
    for (; !rs->eof(); rs->moveNext()) {
        CacheProduto p;
        p.IdProduto = CampoLong(rs->field(0));
        p.Codigo = rs->field(1).toString();
        produtos.append(std::move(p));
    }
    rs->close();
    // Keep the first position of a repeated id.
    for (int i = int(produtos.size()) - 1; i >= 0; --i)
        indice.insert(produtos[i].IdProduto, i);
    arrProdutos = std::move(produtos);
    indiceProdutos = std::move(indice);
}

} // namespace

QString BuscaProdutoCache(long idProduto)
{
    const auto it = indiceProdutos.constFind(idProduto);
    if (it != indiceProdutos.constEnd())
        return arrProdutos[*it].Codigo;
    bolCacheProdutos = false;
    return textoFaltaProduto(idProduto);
}

QString RetornaNomeProdutoOP(long idProduto, bool* consultou)
{
    Consultou(consultou);
    if (!bolCacheProdutos) {
        try {
            carregaCacheProdutos();
        } catch (const std::exception& e) {
            GravaLog(QStringLiteral(" :: modFuncoesComuns :: RetornaNomeProdutoOP :: Erro: ") + DescricaoErro(e));
            Consultou(consultou, false);
            return QString();
        }
        bolCacheProdutos = true;
    }
    return BuscaProdutoCache(idProduto);
}

QString CodigoProdutoDaLinha(long idProduto)
{
    bool leu = true;
    const QString codigo = RetornaNomeProdutoOP(idProduto, &leu);
    if (!leu)
        throw db::DbError(QString::fromUtf8("o código do produto ") + QString::number(idProduto) + QString::fromUtf8(" não pôde ser lido"));
    return codigo;
}

void DescartaCacheProdutos()
{
    arrProdutos.clear();
    indiceProdutos.clear();
    bolCacheProdutos = false;
}

void PreencheCboProduto(QWidget* form, bool todosProdutos, bool* consultou)
{
    Consultou(consultou);
    QComboBox* combo = form ? form->findChild<QComboBox*>(QStringLiteral("cboProduto")) : nullptr;
    if (!combo) {
        GravaLog(QStringLiteral(" :: modFuncoesComuns :: PreencheCboProduto :: Erro: cboProduto não encontrado"));
        return;
    }
    combo->clear();
    const QString sql = QStringLiteral("SELECT QVR_PRODUTOS.IDPRODUTO, QVR_PRODUTOS.COD_QVR_PROD ")
        + (todosProdutos ? QStringLiteral(" FROM QVR_PRODUTOS ORDER BY QVR_PRODUTOS.COD_QVR_PROD ")
                         : QStringLiteral(" FROM QVR_PRODUTOS WHERE QVR_PRODUTOS.STATUS=1 ")
                               + QStringLiteral(" ORDER BY QVR_PRODUTOS.COD_QVR_PROD"));
    std::unique_ptr<db::Recordset> rs;
    try {
        rs = ConexaoAberta(cnLocal).openRecordset(sql);
        if (rs->eof()) {
            rs->close();
            return;
        }
        bool temOutros = false;
        for (; !rs->eof(); rs->moveNext()) {
            const QString codigo = rs->field(1).toString();
            AdicionaItem(combo, codigo, int(rs->field(0).toLong()));
            temOutros = temOutros || codigo.toUpper() == QLatin1String("OUTROS...");
        }
        rs->close();
        if (VerificaDireito(dirCadastroOutros) && !temOutros)
            AdicionaItem(combo, QStringLiteral("Outros..."), 0);
    } catch (const std::exception& e) {
        Consultou(consultou, false);
        GravaLog(QStringLiteral(" :: modFuncoesComuns :: PreencheCboProduto :: Erro: ") + DescricaoErro(e));
        if (rs) {
            try {
                rs->close();
            } catch (...) {
            }
        }
    }
    combo->setCurrentIndex(-1);
}

void RetornaPrecos(long idProduto, double& precoProduto, double& precoServico, double& ipi, double& iss, bool* consultou)
{
    Consultou(consultou);
    const QString sql = QStringLiteral("SELECT QVR_PRODUTOS.IDPRODUTO,  \r\n"
                                       " QVR_PRODUTOS.PRECO_PRODUTO_PROD,  \r\n"
                                       " QVR_PRODUTOS.PRECO_SERVICO_PROD,  \r\n"
                                       " QVR_PRODUTOS.IPI_PROD,  \r\n"
                                       " QVR_PRODUTOS.ISS_PROD  \r\n"
                                       " FROM  QVR_PRODUTOS \r\n"
                                       " WHERE QVR_PRODUTOS.IDPRODUTO=")
        + QString::number(idProduto);
    Consultou(consultou, ConsultaPrimeiraLinha(cnLocal, sql, QStringLiteral(" :: modFuncoesComuns :: RetornaPrecos :: Erro: "),
                                               [&](db::Recordset& rs) {
                                                   auto copia = [&](int coluna, double& saida) {
                                                       const db::Field f = rs.field(coluna);
                                                       if (!f.isNull())
                                                           saida = f.toDouble();
                                                   };
                                                   copia(1, precoProduto);
                                                   copia(2, precoServico);
                                                   copia(3, ipi);
                                                   copia(4, iss);
                                               }));
}

bool ExisteProduto(const QString& codigo, long excetoId, bool* consultou)
{
    Consultou(consultou);
    QString onde = QStringLiteral("UPPER(QVR_PRODUTOS.COD_QVR_PROD)=UPPER(") + SqlQuote(codigo) + QLatin1Char(')');
    if (excetoId > 0)
        onde += QStringLiteral(" AND QVR_PRODUTOS.IDPRODUTO<>") + QString::number(excetoId);
    try {
        // Held until the save's transaction ends: no other workstation stores the code in between.
        return db::existsHeld(ConexaoAberta(cnLocal), QStringLiteral("QVR_PRODUTOS"), onde);
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral(" :: modFuncoesComuns :: ExisteProduto :: Erro: ") + DescricaoErro(e));
        Consultou(consultou, false);
    }
    return false;
}
