#include "billing/accounts/modEmailFaturaOP.h"

#include "core/app/Globals.h"
#include "core/app/modEmail.h"
#include "core/files/modLog.h"
#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"
#include "portal/services/modGateways.h"

#include <exception>

AvisoFaturaOP EnviaEmail_Fatura_OP(const QDateTime& dataFatura, long numOP, long quantidade, double precoServ, double precoProd,
                                   const QString& nomeFantasia, const QString& razaoSocial, const QString& produto)
{
    // Without a management address the queue takes nothing: the announcement is not sent, which the
    // caller tells, and nothing was refused that its billing should go back for.
    if (rt::Trim(strEmailGerencia).size() < 5) {
        GravaLog(QStringLiteral("EnviaEmail_Fatura_OP - Erro: sem endereço da gerência, o e-mail não foi posto na fila"));
        return AvisoFaturaOP::SemDestinatario;
    }
    try {
        const QString quebra = QStringLiteral("vbCrLf");
        const QString valor = QStringLiteral("R$ ") + rt::Format((precoServ + precoProd) * double(quantidade), u"##,###,##0.00");
        const QString numero = QString::number(numOP);
        const QString corpo = quebra + QStringLiteral("Registramos o faturamento abaixo:") + quebra + quebra
                              + QStringLiteral("OP num. : ") + numero + quebra
                              + QStringLiteral("Data    : ") + rt::Format(dataFatura, u"dd/mm/yyyy") + quebra
                              + QStringLiteral("Cliente : ") + nomeFantasia + quebra
                              + QStringLiteral("R.Social: ") + razaoSocial + quebra
                              + QStringLiteral("Quant.  : ") + rt::Format(double(quantidade), u"#####0") + quebra
                              + QStringLiteral("Produto : ") + produto + quebra
                              + QStringLiteral("Valor   : ") + valor + quebra + quebra;
        if (PoeEmailnaTabela(strEmailGerencia, QStringLiteral("Faturamento OP ") + numero + QStringLiteral(" - ") + valor, corpo,
                             QString())
            == reEmailNaFila)
            return AvisoFaturaOP::Enfileirado;
        GravaLog(QStringLiteral("EnviaEmail_Fatura_OP - Erro: o e-mail não foi posto na fila"));
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("EnviaEmail_Fatura_OP - Erro: ") + DescricaoErro(e));
    }
    return AvisoFaturaOP::Falhou;
}
