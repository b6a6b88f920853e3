#include "contracts/registry/modContratos.h"

#include "core/app/Globals.h"
#include "core/db/DbError.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"

namespace {

QString porNumero(long numContrato, long numAnexo) { return QStringLiteral(" WHERE ") + CondicaoLinhaContrato(0, numContrato, numAnexo); }

QString porId(long idContrato) { return QStringLiteral(" WHERE ID_CONTRATO=") + QString::number(idContrato); }

QString textoLog(const char* rotina) { return QString::fromLatin1(rotina) + QStringLiteral(" - Erro: "); }

// One lookup on the business database: the shared read-only pattern, with the outcome handed to
// the caller that asked for it.
void consultaContrato(const QString& sql, const char* rotina, bool* consultou,
                      const std::function<void(db::Recordset&)>& le)
{
    Consultou(consultou, ConsultaPrimeiraLinha(cnLocal, sql, textoLog(rotina), le));
}

long longOuZero(const db::Field& f) { return f.isNull() ? 0 : CampoLong(f); }

// A column the lookup converts without a Null test of its own: a stored Null answers 0, as no row
// does, with the lookup's log line; never "could not read".
long longOuZeroRegistrado(const db::Field& f, const char* rotina) { return NuloRegistrado(f, textoLog(rotina)) ? 0 : CampoLong(f); }

} // namespace

QDateTime DataNaoDefinida() { return rt::DataHora(QDate(1900, 1, 1)); }

QString CondicaoLinhaContrato(long idContrato, long numContrato, long numAnexo)
{
    if (idContrato > 0)
        return QStringLiteral("ID_CONTRATO=") + QString::number(idContrato);
    return QStringLiteral("NUM_CONTRATO_CONT=") + QString::number(numContrato) + QStringLiteral(" AND NUM_ANEXO_CONT=")
           + QString::number(numAnexo);
}

QString CondicaoContratoEmVigor() { return CondicaoContratoEmVigor(rt::Date()); }

QString CondicaoContratoEmVigor(const QDateTime& momento)
{
    return QStringLiteral("(DATA_RESCISAO_CONT IS NULL OR DATA_RESCISAO_CONT<=") + FormatDateSQL(DataNaoDefinida(), intTipoBanco, true)
           + QStringLiteral(" OR DATA_RESCISAO_CONT>") + FormatDateSQL(momento, intTipoBanco, true) + u')';
}

QString OrdemContratoEmVigor()
{
    return QStringLiteral("CASE WHEN ") + CondicaoContratoEmVigor() + QStringLiteral(" THEN 0 ELSE 1 END");
}

long RetornaEmpresaInst(long numContrato, long numAnexo, bool* consultou)
{
    long r = 0;
    consultaContrato(QStringLiteral("SELECT IDEMPRESA_INST FROM QVR_CONTRATOS ") + porNumero(numContrato, numAnexo),
                     "RetornaEmpresaInst", consultou, [&](db::Recordset& rs) { r = longOuZero(rs[0]); });
    return r;
}

long RetornaEmpresaContrato(long idContrato, long numContrato, long numAnexo, bool* consultou)
{
    long r = 0;
    consultaContrato(QStringLiteral("SELECT IDEMPRESA_CONT, IDEMPRESA_INST, FATURA_EMPRESA_INST ")
                         + QStringLiteral(" FROM QVR_CONTRATOS WHERE ") + CondicaoLinhaContrato(idContrato, numContrato, numAnexo),
                     "RetornaEmpresaContrato", consultou, [&](db::Recordset& rs) {
                         // A Null FATURA_EMPRESA_INST is not 0: the installation company is invoiced.
                         const db::Field fatura = rs[QStringLiteral("FATURA_EMPRESA_INST")];
                         const bool contratante = !fatura.isNull() && fatura.toLong() == 0;
                         r = longOuZero(rs[contratante ? QStringLiteral("IDEMPRESA_CONT") : QStringLiteral("IDEMPRESA_INST")]);
                     });
    return r;
}

long RetornaDiasDemo(long numContrato, long numAnexo, bool* consultou)
{
    long r = 0;
    consultaContrato(QStringLiteral("SELECT Dias_Demonstracao FROM QVR_CONTRATOS ") + porNumero(numContrato, numAnexo),
                     "RetornaDiasDemo", consultou, [&](db::Recordset& rs) { r = longOuZeroRegistrado(rs[0], "RetornaDiasDemo"); });
    return r;
}

QDateTime RetornaDataEntrega(long numContrato, long numAnexo, bool* consultou)
{
    QDateTime r = DataNaoDefinida();
    consultaContrato(QStringLiteral("SELECT DATA_ENTREGA FROM QVR_CONTRATOS ") + porNumero(numContrato, numAnexo),
                     "RetornaDataEntrega", consultou, [&](db::Recordset& rs) {
                         if (!rs[0].isNull())
                             r = CampoData(rs[0]);
                     });
    return r;
}

long RetornaControllerID(long numContrato, long numAnexo, bool* consultou)
{
    long r = 0;
    consultaContrato(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS ") + porNumero(numContrato, numAnexo),
                     "RetornaControllerID", consultou, [&](db::Recordset& rs) { r = longOuZeroRegistrado(rs[0], "RetornaControllerID"); });
    return r;
}

long BuscaIDContrato(long numContrato, long numAnexo, bool* consultou)
{
    long r = 0;
    consultaContrato(QStringLiteral("SELECT ID_CONTRATO FROM QVR_CONTRATOS ") + QStringLiteral("WHERE NUM_CONTRATO_CONT=")
                         + QString::number(numContrato) + QStringLiteral(" AND NUM_ANEXO_CONT=") + QString::number(numAnexo),
                     "BuscaIDContrato", consultou, [&](db::Recordset& rs) { r = CampoLong(rs[0]); });
    return r;
}

short RetornaTipoCobranca(long idContrato, bool* consultou)
{
    short r = 0;
    consultaContrato(QStringLiteral("SELECT TIPO_COBRANCA FROM QVR_CONTRATOS ") + porId(idContrato), "RetornaTipoCobranca",
                     consultou, [&](db::Recordset& rs) {
                         if (!rs[0].isNull())
                             r = CampoInt(rs[0]);
                     });
    return r;
}

short RetornaTipoInstalacao(long idContrato, bool* consultou)
{
    short r = 0;
    consultaContrato(QStringLiteral("SELECT INSTALACAO_QVR FROM QVR_CONTRATOS ") + porId(idContrato), "RetornaTipoInstalacao",
                     consultou, [&](db::Recordset& rs) {
                         if (!rs[0].isNull())
                             r = CampoInt(rs[0]);
                     });
    return r;
}

QString RetornaDescricaoContrato(long numContrato, long numAnexo, bool* consultou)
{
    QString r;
    consultaContrato(QStringLiteral("SELECT DESCRICAO_CONT FROM QVR_CONTRATOS ") + porNumero(numContrato, numAnexo),
                     "RetornaDescricaoContrato", consultou, [&](db::Recordset& rs) { r = rs[0].toString(); });
    return r;
}

QString RetornaDescricaoContratoEmpresa(long idEmpresa, long& numContrato, bool* consultou)
{
    QString r;
    QString sql = QStringLiteral("SELECT NUM_CONTRATO_CONT, DESCRICAO_CONT FROM QVR_CONTRATOS ")
                  + QStringLiteral(" WHERE TIPO_CONTRATO=1 AND IDEMPRESA_CONT=") + QString::number(idEmpresa);
    if (numContrato > 0)
        sql += QStringLiteral(" AND NUM_CONTRATO_CONT=") + QString::number(numContrato);
    // Without a number, the company's contract in force (the newest), never one rescinded before it.
    sql += QStringLiteral(" ORDER BY ") + OrdemContratoEmVigor() + QStringLiteral(", NUM_CONTRATO_CONT DESC");
    consultaContrato(sql, "RetornaDescricaoContratoEmpresa", consultou, [&](db::Recordset& rs) {
        const db::Field descricao = rs[QStringLiteral("DESCRICAO_CONT")];
        if (descricao.isNull())
            return;
        r = descricao.toString();
        // A contract stored without a number leaves the caller's number as it was.
        const db::Field numero = rs[QStringLiteral("NUM_CONTRATO_CONT")];
        if (numContrato <= 0 && !NuloRegistrado(numero, textoLog("RetornaDescricaoContratoEmpresa")))
            numContrato = CampoLong(numero);
    });
    return r;
}

long RetornaIdEmpresaInst(long idContrato, long numContrato, long numAnexo, bool* consultou)
{
    long r = 0;
    if (idContrato <= 0 && numContrato <= 0) {
        Consultou(consultou); // nothing asked: the guard answered
        return r;
    }
    consultaContrato(QStringLiteral("SELECT IDEMPRESA_INST  ") + QStringLiteral(" FROM  QVR_CONTRATOS  WHERE ")
                         + CondicaoLinhaContrato(idContrato, numContrato, numAnexo),
                     "RetornaIdEmpresaInst", consultou, [&](db::Recordset& rs) { r = longOuZeroRegistrado(rs[0], "RetornaIdEmpresaInst"); });
    return r;
}

short BuscaPlanoContrato(long idContrato, bool* consultou)
{
    short r = 0;
    consultaContrato(QStringLiteral("SELECT PLANO_CONT FROM QVR_CONTRATOS ") + porId(idContrato), "BuscaPlanoContrato",
                     consultou, [&](db::Recordset& rs) { r = rs[0].isNull() ? short(2) : CampoInt(rs[0]); });
    return r;
}

long BuscaModeloContrato(long numContrato, bool* consultou)
{
    long r = 0;
    if (numContrato <= 0) {
        Consultou(consultou); // nothing asked: the guard answered
        return r;
    }
    consultaContrato(QStringLiteral("SELECT Modelo_Contrato FROM QVR_CONTRATOS ") + QStringLiteral(" WHERE NUM_CONTRATO_CONT=")
                         + QString::number(numContrato) + QStringLiteral(" AND TIPO_CONTRATO=1 AND NUM_ANEXO_CONT=0"),
                     "BuscaModeloContrato", consultou, [&](db::Recordset& rs) { r = longOuZero(rs[0]); });
    return r;
}

long BuscaTipoContrato(long numContrato, long numAnexo, bool* consultou)
{
    long r = 0;
    if (numContrato <= 0) {
        Consultou(consultou); // nothing asked: the guard answered
        return r;
    }
    consultaContrato(QStringLiteral("SELECT TIPO_CONTRATO FROM QVR_CONTRATOS ") + porNumero(numContrato, numAnexo),
                     "BuscaTipoContrato", consultou, [&](db::Recordset& rs) { r = longOuZero(rs[0]); });
    return r;
}

long BuscaGrupoKPZ(long numContrato, long numAnexo, bool* consultou)
{
    long r = 0;
    consultaContrato(QStringLiteral("SELECT IDGRUPO FROM QVR_CONTRATOS ") + porNumero(numContrato, numAnexo), "BuscaGrupoKPZ",
                     consultou, [&](db::Recordset& rs) { r = qMax(0L, longOuZero(rs[0])); });
    return r;
}

long BuscaEmpresaSuporte(long numContrato, long numAnexo, bool* consultou)
{
    long r = 0;
    consultaContrato(QStringLiteral("SELECT IDEMPRESA_SUPORTE ") + QStringLiteral(" FROM QVR_CONTRATOS ")
                         + porNumero(numContrato, numAnexo),
                     "BuscaEmpresaSuporte", consultou, [&](db::Recordset& rs) { r = qMax(0L, longOuZero(rs[0])); });
    return r;
}

void BuscaNumTipoContrato(long idContrato, long& numContrato, long& numAnexo, short& tipo)
{
    numContrato = 0;
    numAnexo = 0;
    tipo = -1;
    auto rs = ConexaoAberta(cnLocal).openRecordset(QStringLiteral("SELECT TIPO_CONTRATO, NUM_CONTRATO_CONT, ")
                                                   + QStringLiteral(" NUM_ANEXO_CONT FROM QVR_CONTRATOS ") + porId(idContrato));
    if (!rs->eof()) {
        if (!rs->field(0).isNull())
            tipo = CampoInt(rs->field(0));
        if (!rs->field(1).isNull())
            numContrato = static_cast<long>(rs->field(1).toLong());
        if (!rs->field(2).isNull())
            numAnexo = static_cast<long>(rs->field(2).toLong());
    }
    rs->close();
}
