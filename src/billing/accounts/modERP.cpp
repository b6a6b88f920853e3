#include "billing/accounts/modERP.h"

#include "core/app/Globals.h"
#include "core/db/DbError.h"
#include "core/files/modLog.h"
#include "portal/services/modGateways.h"

long BuscaDadosSAPEmpresa(long idEmpresa, QString& codigoSAP, double& iss, QString& tipoOrdem)
{
    iss = 0;
    tipoOrdem.clear();
    try {
        if (!cnLocal)
            return -1;
        auto rs = cnLocal->openRecordset(
            QStringLiteral("select  isnull(CODIGO_SAP, '') as CODIGO_SAP, isnull(SAP_TIPO_ORDEM, '') as "
                           "SAP_TIPO_ORDEM, isnull(ISS, 0) as ISS from QVR_EMPRESAS where IDEmpresa = ")
            + QString::number(idEmpresa));
        if (!rs->eof()) {
            codigoSAP = rs->field(QStringLiteral("CODIGO_SAP")).toString();
            tipoOrdem = rs->field(QStringLiteral("SAP_TIPO_ORDEM")).toString();
            iss = rs->field(QStringLiteral("ISS")).toDouble();
        }
        rs->close();
        if (iss > 0)
            iss /= 100.0;
        return 0;
    } catch (const db::DbError&) {
        return -1;
    }
}

QString RetornaCodigoEmpresaBaaN(long idEmpresa, bool* consultou)
{
    Consultou(consultou);
    try {
        if (!cnLocal)
            return {};
        auto rs = cnLocal->openRecordset(QStringLiteral("SELECT CODIGO_SAP FROM QVR_EMPRESAS ")
                                         + QStringLiteral(" WHERE IDEMPRESA=") + QString::number(idEmpresa));
        if (rs->eof())
            return {};
        const db::Field campo = rs->field(0);
        if (campo.isNull() || campo.toString().trimmed().isEmpty())
            return {};
        return campo.toString().trimmed();
    } catch (const db::DbError& e) {
        Consultou(consultou, false);
        GravaLog(QStringLiteral("RetornaCodigoEmpresaBaaN - Erro: ") + e.message());
        return {};
    }
}

QString getInscricaoMunicipal(const db::ConnectionPtr& conexao, long idEmpresa, bool* consultou)
{
    QString inscricao;
    bool achou = false;
    const bool leu = ConsultaPrimeiraLinha(
        conexao, QStringLiteral("SELECT emp_InscMunicipal FROM qvr_Empresas WHERE IDEmpresa = ") + QString::number(idEmpresa),
        QStringLiteral(" :: General :: getInscricaoMunicipal - Erro: "), [&](db::Recordset& rs) {
            const db::Field campo = rs.field(0);
            achou = !campo.isNull();
            inscricao = campo.toString();
        });
    if (leu && !achou)
        GravaLog(QStringLiteral(" :: General :: getInscricaoMunicipal - Erro: ") + QString::fromUtf8("a empresa ")
                 + QString::number(idEmpresa) + QString::fromUtf8(" não tem inscrição municipal"));
    return Consultou(consultou, leu) ? inscricao : QString();
}

bool RetornaStatusClienteBaaN(const QString&, long& bloqueio, long& limite, double& valorLimite,
                              double& valorDevido)
{
    bloqueio = 0;
    limite = 9999999;
    valorLimite = 9999999.0;
    valorDevido = 0.0;
    return true;
}
