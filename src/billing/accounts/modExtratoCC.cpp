#include "billing/accounts/modExtratoCC.h"

#include "billing/accounts/modContasCorrentes.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "core/text/modUtilitarios.h"

namespace {

const QString kQuebraCC = QStringLiteral("\r\n");

QString dinheiroCC(double v) { return rt::Format(v, u"###,###,##0.00"); }

bool temPeriodoCC(const QDateTime& d) { return d.isValid() && d.date().year() > 2000; }

} // namespace

void AplicaRegraSinal(double& valor, short& tipo)
{
    valor = Trunca(valor, 2);
    if (valor < 0) {
        valor = -valor;
        tipo = tipo == tmDebito ? short(tmCredito) : short(tmDebito);
    }
}

QString PrefixoContratoCC(long numContrato, long numAnexo)
{
    if (numContrato < 1)
        return FormataString(QStringLiteral(" "), 21, false);
    return QStringLiteral("Contrato ")
        + FormataString(rt::Format(double(numContrato), u"##000") + u'/' + rt::Format(double(numAnexo), u"##000"), 12, false);
}

QString EntradaExtratoCC(const LinhaContaCorrente& l, double saldoApos)
{
    QString t = PrefixoContratoCC(l.NumContrato, l.NumAnexo) + FormataString(l.Descricao, 30, false)
        + FormataString(dinheiroCC(l.Tipo == tmCredito ? -l.Valor : l.Valor), 12, true)
        + FormataString(dinheiroCC(saldoApos), 12, true);
    if (!l.Detalhes.isEmpty())
        t += kQuebraCC + l.Detalhes;
    return t + kQuebraCC;
}

QString CabecalhoExtratoCC()
{
    return FormataString(QStringLiteral(" "), 51, false) + FormataString(QStringLiteral("Valor"), 12, true)
        + FormataString(QStringLiteral("Saldo"), 12, true);
}

QString FechamentoExtratoCC(double saldo)
{
    return FormataString(QStringLiteral(" "), 33, false) + FormataString(QStringLiteral("Saldo da Conta: R$ "), 30, true)
        + FormataString(dinheiroCC(saldo), 12, true);
}

QString TextoEmailExtratoCC(const QString& extrato, double saldo)
{
    return QString::fromUtf8("Segue movimentação de sua conta corrente:") + kQuebraCC + CabecalhoExtratoCC() + kQuebraCC + extrato
        + kQuebraCC + FechamentoExtratoCC(saldo);
}

PropostaFaturaCC MontaPropostaFaturaCC(const QVector<LinhaContaCorrente>& linhas, long contratoLembrado, const QDateTime& agora)
{
    PropostaFaturaCC p;
    p.contrato = contratoLembrado;
    for (const LinhaContaCorrente& l : linhas) {
        if (l.Selecionado && l.NumContrato > 0) {
            p.contrato = l.NumContrato;
            break;
        }
    }
    p.inicio = rt::DateAdd(u"m", 12, agora);
    p.fim = rt::DateAdd(u"m", -12, agora);
    QString entradas;
    for (const LinhaContaCorrente& l : linhas) {
        if (!l.Selecionado)
            continue;
        p.total = ArredondaCentavos(p.total + (l.Tipo == tmCredito ? -l.Valor : l.Valor));
        entradas += EntradaExtratoCC(l, p.total);
        if (temPeriodoCC(l.DataInicio) && l.DataInicio < p.inicio)
            p.inicio = l.DataInicio;
        if (temPeriodoCC(l.DataFinal) && l.DataFinal > p.fim)
            p.fim = l.DataFinal;
    }
    // An end older than eleven months is no period of this invoice: it ends today.
    if (p.fim < rt::DateAdd(u"m", -11, agora))
        p.fim = rt::DataHora(agora.date());
    if (p.inicio > p.fim) {
        const QDate primeiro(agora.date().year(), agora.date().month(), 1);
        p.inicio = rt::DataHora(primeiro);
        p.fim = rt::DataHora(primeiro.addMonths(1).addDays(-1));
    }
    p.texto = CabecalhoExtratoCC() + kQuebraCC + entradas + kQuebraCC + FechamentoExtratoCC(p.total);
    return p;
}
