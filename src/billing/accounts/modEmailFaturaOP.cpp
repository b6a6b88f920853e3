#include "billing/accounts/modEmailFaturaOP.h"

#include "core/app/Globals.h"
#include "core/app/modEmail.h"
#include "core/files/modLog.h"
#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"
#include "portal/services/modGateways.h"

#include <exception>

bool EnviaEmail_Fatura_OP(const QDateTime& dataFatura, long numOP, long quantidade, double precoServ, double precoProd,
                          const QString& nomeFantasia, const QString& razaoSocial, const QString& produto)
{
    // Without a management address there is nobody to tell: nothing to queue, nothing refused.
    if (rt::Trim(strEmailGerencia).size() < 5) {
        GravaLog(QStringLiteral("EnviaEmail_Fatura_OP - Aviso: sem endereço da gerência, o e-mail não foi posto na fila"));
        return true;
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
            return true;
        GravaLog(QStringLiteral("EnviaEmail_Fatura_OP - Erro: o e-mail não foi posto na fila"));
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("EnviaEmail_Fatura_OP - Erro: ") + DescricaoErro(e));
    }
    return false;
}
