#include "customers/records/modCacheEmpresas.h"

#include "core/app/Globals.h"
#include "core/app/LidosDoBanco.h"
#include "core/files/modLog.h"
#include "core/db/DbError.h"
#include "core/app/modConsulta.h"

#include <QHash>
#include <QVector>
#include <stdexcept>

namespace {

// The copy in the order the server returned the rows, and an index from key to the first record of
// that key (a lookup is answered by the first match, as a walk of the array would).
QVector<CacheEmpresa> arrEmpresas;
QHash<long, qsizetype> indiceEmpresas;
bool arrayCarregado = false;
LIDO_DO_BANCO(arrEmpresas);
LIDO_DO_BANCO(indiceEmpresas);
LIDO_DO_BANCO(arrayCarregado);

QString textoFalta(long idEmpresa) { return QStringLiteral("? ") + QString::number(idEmpresa) + QStringLiteral(" ?"); }

const CacheEmpresa* procura(long idEmpresa)
{
    if (!arrayCarregado)
        throw std::runtime_error("a cópia das empresas ainda não foi carregada");
    const auto it = indiceEmpresas.constFind(idEmpresa);
    return it == indiceEmpresas.constEnd() ? nullptr : &arrEmpresas[*it];
}

void carrega()
{
    if (!cnLocal)
        throw db::DbError(QStringLiteral("sem conexão com o banco de dados"));
    auto rs = cnLocal->openRecordset(
        QStringLiteral("SELECT IDEMPRESA, EMP_RAZAOSOCIAL, EMP_NOMEFANTASIA FROM QVR_EMPRESAS"));
    const auto linhas = rs->getRows();
    rs->close();
    QVector<CacheEmpresa> novo;
    novo.reserve(linhas.size());
    QHash<long, qsizetype> indice;
    indice.reserve(linhas.size());
    for (const auto& linha : linhas) {
        CacheEmpresa e;
        e.IdEmpresa = long(linha.value(0).toLongLong());
        e.RazaoSocial = linha.value(1).toString();
        e.NomeFantasia = linha.value(2).toString();
        if (!indice.contains(e.IdEmpresa))
            indice.insert(e.IdEmpresa, novo.size());
        novo.append(std::move(e));
    }
    arrEmpresas = std::move(novo);
    indiceEmpresas = std::move(indice);
    arrayCarregado = true;
}

} // namespace

QString ProcuraNomeEmpresaCache(long idEmpresa)
{
    if (const CacheEmpresa* e = procura(idEmpresa))
        return e->RazaoSocial;
    if (idEmpresa > 0)
        bolCacheEmpresas = false;
    return textoFalta(idEmpresa);
}

QString ProcuraNomeFantasiaCache(long idEmpresa)
{
    if (const CacheEmpresa* e = procura(idEmpresa))
        return e->NomeFantasia;
    bolCacheEmpresas = false;
    return textoFalta(idEmpresa);
}

QString RetornaNomeEmpresa(long idEmpresa, bool* consultou)
{
    Consultou(consultou);
    try {
        if (!bolCacheEmpresas) {
            carrega();
            // A table with no company answered: no name is found, and the copy stays stale so that the
            // next lookup reads it again.
            bolCacheEmpresas = !arrEmpresas.isEmpty();
        }
        return ProcuraNomeEmpresaCache(idEmpresa);
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral(" :: modFuncoesComuns :: RetornaNomeEmpresa :: Erro: ") + QString::fromUtf8(e.what()));
        Consultou(consultou, false);
        return QString();
    }
}

QString RetornaNomeFantasia(long idEmpresa, bool* consultou)
{
    Consultou(consultou);
    try {
        // A failed load answers from the copy at hand, if any: a name, but not one this call could ask.
        if (!bolCacheEmpresas)
            RetornaNomeEmpresa(0, consultou);
        return ProcuraNomeFantasiaCache(idEmpresa);
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("RetornaNomeFantasia - Erro: ") + QString::fromUtf8(e.what()));
        Consultou(consultou, false);
        return QString();
    }
}

QString LeNomeFantasiaAtual(long idEmpresa, bool* consultou)
{
    Consultou(consultou);
    try {
        if (!cnLocal)
            throw db::DbError(QStringLiteral("sem conexão com o banco de dados"));
        auto rs = cnLocal->openRecordsetWhole(QStringLiteral("SELECT EMP_NOMEFANTASIA FROM QVR_EMPRESAS WHERE IDEMPRESA=")
                                              + QString::number(idEmpresa));
        return rs->eof() ? textoFalta(idEmpresa) : rs->field(0).toString();
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("LeNomeFantasiaAtual - Erro: ") + QString::fromUtf8(e.what()));
        Consultou(consultou, false);
        return QString();
    }
}

namespace {

QString nomeDaLinha(long idEmpresa, QString (*consulta)(long, bool*))
{
    bool leu = true;
    const QString nome = consulta(idEmpresa, &leu);
    if (!leu)
        throw db::DbError(QString::fromUtf8("o nome da empresa ") + QString::number(idEmpresa) + QString::fromUtf8(" não pôde ser lido"));
    return nome;
}

} // namespace

QString NomeEmpresaDaLinha(long idEmpresa) { return nomeDaLinha(idEmpresa, RetornaNomeEmpresa); }

QString NomeFantasiaDaLinha(long idEmpresa) { return nomeDaLinha(idEmpresa, RetornaNomeFantasia); }

void DescartaCacheEmpresas()
{
    arrEmpresas.clear();
    indiceEmpresas.clear();
    arrayCarregado = false;
    bolCacheEmpresas = false;
}
