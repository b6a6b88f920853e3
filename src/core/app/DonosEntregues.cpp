#include "core/app/DonosEntregues.h"

ValorEntregue EmpresaEntregue(long idEmpresa, const QString& excluida)
{
    if (idEmpresa <= 0)
        return {};
    return {QStringLiteral("QVR_EMPRESAS"), QStringLiteral("IDEMPRESA=") + QString::number(idEmpresa), QStringLiteral("1=1"),
            QString::fromUtf8("Esta empresa foi alterada"), excluida};
}

ValorEntregue ContatoDaEmpresaEntregue(long idContato, long idEmpresa)
{
    if (idContato <= 0)
        return {};
    return {QStringLiteral("QVR_CONTATOS"), QStringLiteral("IDCONTATO=") + QString::number(idContato),
            CondicaoNumero(QStringLiteral("IDEMPRESA"), idEmpresa),
            QString::fromUtf8("Este contato foi transferido para outra empresa"), QString::fromUtf8("Este contato foi excluído")};
}

ValorEntregue OrdemDaEmpresaEntregue(long idOP, long idEmpresa)
{
    if (idOP <= 0)
        return {};
    return {QStringLiteral("QVR_PRODUCAO"), QStringLiteral("PDC_IDOP=") + QString::number(idOP), CondicaoNumero(QStringLiteral("PDC_IDEmpresa"), idEmpresa),
            QString::fromUtf8("Esta Ordem de Produção foi passada para outra empresa"), QString::fromUtf8("Esta Ordem de Produção foi excluída")};
}

ValorEntregue PontoDoGatewayEntregue(long idPonto, long idGateway, std::optional<long> numero)
{
    if (idPonto <= 0)
        return {};
    QString condicao = CondicaoNumero(QStringLiteral("CONTROLLERID"), idGateway);
    if (numero)
        condicao += QStringLiteral(" AND ") + CondicaoNumero(QStringLiteral("SUBDEVICEID"), *numero);
    return {QStringLiteral("SUBSTATIONS"), QStringLiteral("SUBSTATIONID=") + QString::number(idPonto), condicao,
            numero ? QString::fromUtf8("Este ponto de medição foi transferido para outro gateway ou renumerado")
                   : QString::fromUtf8("Este ponto de medição foi transferido para outro gateway"),
            QString::fromUtf8("Este ponto de medição foi excluído"), true};
}
