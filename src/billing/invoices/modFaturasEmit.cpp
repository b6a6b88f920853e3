#include "billing/invoices/modFaturasEmit.h"

#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/db/Recordset.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "customers/records/modCacheEmpresas.h"
#include "portal/services/modGateways.h"
#include "production/modProdutos.h"

#include <QHash>

namespace {

const QDateTime& DataNulaFE()
{
    static const QDateTime nula;
    return nula;
}

// A column that may be Null: Null reads as 0 / "" / an invalid date.
long LongOuZeroFE(const QVariant& v) { return v.isNull() ? 0 : CampoLong(db::Field(QString(), v)); }
short CurtoOuZeroFE(const QVariant& v) { return v.isNull() ? short(0) : CampoInt(db::Field(QString(), v)); }
double DoubleOuZeroFE(const QVariant& v) { return v.isNull() ? 0.0 : db::Field(QString(), v).toDouble(); }
QString TextoOuVazioFE(const QVariant& v) { return v.isNull() ? QString() : rt::Trim(db::Field(QString(), v).toString()); }
QDateTime DataOuInvalidaFE(const QVariant& v) { return v.isNull() ? DataNulaFE() : CampoData(db::Field(QString(), v)); }
long LongObrigatorioFE(const QVariant& v) { return CampoLong(db::Field(QString(), v)); }

// A money value that must be a number: false when the column holds anything else.
bool NumeroEstritoFE(const QVariant& v, double& valor)
{
    if (v.isNull())
        return false;
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
        valor = v.toDouble();
        return true;
    default:
        break;
    }
    // Text as the database layer reads it: a decimal point, or the Brazilian form.
    QString t = rt::Trim(v.toString());
    bool ok = false;
    valor = t.toDouble(&ok);
    if (!ok)
        valor = t.replace(u'.', QString()).replace(u',', u'.').toDouble(&ok);
    return ok;
}

QString DataSQLFE(const QDateTime& d) { return FormatDateSQL(d, intTipoBanco, true); }

} // namespace

LimitesJanela LimitesDaJanela(int janela, const QDate& hoje)
{
    LimitesJanela l;
    if (janela < 1 || janela > 4)
        return l;
    const QDate m0(hoje.year(), hoje.month(), 1);
    l.inicio = rt::DataHora(m0.addMonths(-(janela - 1)));
    if (janela > 1)
        l.fim = rt::DataHora(m0.addMonths(-(janela - 2)));
    return l;
}

QString CondicaoJanelaFaturas(const QString& coluna, int janela, const QDate& hoje)
{
    const LimitesJanela l = LimitesDaJanela(janela, hoje);
    if (!l.inicio.isValid())
        return {};
    QString s = QStringLiteral(" AND (") + coluna + QStringLiteral(">=") + DataSQLFE(l.inicio) + QStringLiteral(") ");
    if (l.fim.isValid())
        s += QStringLiteral(" AND (") + coluna + QStringLiteral("<") + DataSQLFE(l.fim) + QStringLiteral(") ");
    return s;
}

QString CondicaoResponsavelFaturas(long idResponsavel)
{
    if (idResponsavel <= 0)
        return {};
    return QStringLiteral(" AND QVR_EMPRESAS.EMP_IDResponsavel=") + QString::number(idResponsavel);
}

QString SqlOPFaturar(const FiltroFaturas& f)
{
    QString s = QStringLiteral("SELECT PDC_IDOP, PDC_NumOP, PDC_IDEmpresa, "
                               " PDC_Data_Pedido, PDC_IDProduto, PDC_Prazo_Entrega, "
                               " PDC_Equip_Rest, PDC_Data_Entrega, PDC_Preco_Prod, "
                               " PDC_Preco_Serv, PDC_Dolar, PDC_Quantidade, "
                               " PDC_Prioridade, PDC_QtdEntregue, PDC_Data_Fatura, "
                               " QVR_EMPRESAS.BLOCK_FINANCEIRO, QVR_ENTREGAS.CODIGO_ERP, QVR_EMPRESAS.CODIGO_SAP "
                               " FROM QVR_ENTREGAS, QVR_EMPRESAS "
                               " WHERE QVR_ENTREGAS.PDC_IDEmpresa=QVR_EMPRESAS.IDEMPRESA "
                               " AND (PDC_QtdEntregue*(PDC_Preco_Prod+PDC_Preco_Serv)>0) ");
    s += CondicaoResponsavelFaturas(f.idResponsavel);
    if (f.janela == 0)
        s += QStringLiteral(" AND (PDC_Faturado = 0) AND (PDC_Baixa = 1) ");
    else
        s += QStringLiteral(" AND (PDC_Faturado = 1) ") + CondicaoJanelaFaturas(QStringLiteral("PDC_Data_Fatura"), f.janela, f.hoje);
    return s + QStringLiteral(" ORDER BY PDC_Data_Fatura");
}

QString SqlContratosFaturar(const FiltroFaturas& f)
{
    QString s = QStringLiteral("SELECT NUM_CONTRATO, NUM_ANEXO, DATA_FATURA, "
                               " QVR_FATCONTRATOS.ID_EMPRESA, VALOR_NOMINAL, VALOR_REAL, INICIO_PERIODO, "
                               " FINAL_PERIODO, ID_REG_FAT, DESCRICAO, NUMFATURA, "
                               " QVR_EMPRESAS.BLOCK_FINANCEIRO, QVR_FATCONTRATOS.CODIGO_ERP, QVR_EMPRESAS.CODIGO_SAP, ERP_NFISCAL "
                               " FROM QVR_FATCONTRATOS, QVR_EMPRESAS "
                               " WHERE QVR_FATCONTRATOS.ID_EMPRESA=QVR_EMPRESAS.IDEmpresa "
                               " AND VALOR_REAL>0 ");
    s += CondicaoResponsavelFaturas(f.idResponsavel);
    if (f.porAdendo) {
        s += QStringLiteral(" AND NUM_CONTRATO=") + QString::number(f.numContrato) + QStringLiteral(" AND NUM_ANEXO=")
             + QString::number(f.numAnexo);
        s += f.passados ? QStringLiteral(" AND (FATURADO = 1) ") : QStringLiteral(" AND (FATURADO = 0) ");
        return s + QStringLiteral(" ORDER BY DATA_FATURA,DESCRICAO ");
    }
    if (f.janela == 0)
        return s + QStringLiteral(" AND (FATURADO = 0) ") + QStringLiteral(" ORDER BY DATA_FATURA,DESCRICAO ");
    return s + QStringLiteral(" AND (FATURADO = 1) ") + CondicaoJanelaFaturas(QStringLiteral("DATA_FATURA"), f.janela, f.hoje)
           + QStringLiteral(" ORDER BY DATA_FATURA,DESCRICAO");
}

QString SqlContasFaturar(const FiltroFaturas& f)
{
    return QStringLiteral("SELECT QVR_CONTAS_CORRENTES.IDEMPRESA, QVR_CONTAS_CORRENTES.VALOR_MOV, QVR_CONTAS_CORRENTES.TIPO, "
                          " QVR_EMPRESAS.EMP_NOMEFANTASIA, "
                          " QVR_EMPRESAS.EMP_RAZAOSOCIAL, QVR_EMPRESAS.EMP_Cidade, QVR_EMPRESAS.EMP_Estado, "
                          " QVR_EMPRESAS.BLOCK_FINANCEIRO, QVR_EMPRESAS.CODIGO_SAP "
                          " FROM QVR_CONTAS_CORRENTES, QVR_EMPRESAS "
                          " WHERE QVR_EMPRESAS.IDEMPRESA=QVR_CONTAS_CORRENTES.IDEMPRESA ")
           + CondicaoResponsavelFaturas(f.idResponsavel)
           + QStringLiteral(" AND (CONCILIADO=0) ORDER BY QVR_CONTAS_CORRENTES.IDEMPRESA");
}

QString SqlSATFaturar(const FiltroFaturas& f)
{
    QString s = QStringLiteral("SELECT ID_SAT, NUMERO, ID_EMPRESA, "
                               " DATA_EVENTO, TIPO_EVENTO, ID_PRODUTO, STATUS, "
                               " VALOR, PRIORIDADE, DATA_SOLUCAO, DATA_FATURA, "
                               " QVR_EMPRESAS.BLOCK_FINANCEIRO, QVR_SERVICOS.CODIGO_ERP, QVR_EMPRESAS.CODIGO_SAP "
                               " FROM QVR_SERVICOS, QVR_EMPRESAS "
                               " WHERE QVR_SERVICOS.ID_EMPRESA=QVR_EMPRESAS.IDEmpresa "
                               " AND (STATUS=2) AND (VALOR>0) ");
    s += CondicaoResponsavelFaturas(f.idResponsavel);
    if (f.janela == 0)
        return s + QStringLiteral(" AND (FATURADO=0) ") + QStringLiteral(" ORDER BY PRIORIDADE");
    return s + QStringLiteral(" AND (FATURADO=1) ") + CondicaoJanelaFaturas(QStringLiteral("DATA_FATURA"), f.janela, f.hoje)
           + QStringLiteral(" ORDER BY DATA_FATURA");
}

double AcumulaValCC(double soma, double valorMov, int tipo)
{
    const double v = Trunca(valorMov, 2);
    return ArredondaCentavos(tipo == 1 ? soma - v : soma + v);
}

double BuscaValCC(const QVector<MovimentoCC>& movimentos)
{
    double soma = 0;
    for (const MovimentoCC& m : movimentos)
        soma = AcumulaValCC(soma, m.valor, m.tipo);
    return soma < 0 ? 0.0 : soma;
}

QString DetalhesEmpresaFaturas(const QString& razao, const QVariant& cidade, const QVariant& estado)
{
    QString s = rt::Trim(razao);
    if (!cidade.isNull()) {
        s += QStringLiteral(" (") + rt::Trim(cidade.toString());
        if (!estado.isNull())
            s += QStringLiteral("/") + rt::Trim(estado.toString());
        s += QStringLiteral(")");
    }
    return s;
}

ResultadoItens LeOPFaturar(db::Connection& cn, const FiltroFaturas& f)
{
    ResultadoItens r;
    // Read whole first: naming each row's company may query the same connection.
    auto rs = cn.openRecordsetWhole(SqlOPFaturar(f));
    try {
        for (; !rs->eof(); rs->moveNext()) {
            const long bloqueio = LongOuZeroFE(rs->value(15));
            if (f.ocultaBloqueados && bloqueio > 0)
                continue;
            ItemFaturar& i = r.itens.emplaceBack();
            i.IDItem = LongObrigatorioFE(rs->value(0));
            i.NumeroOP = LongOuZeroFE(rs->value(1));
            i.IDEmpresaItem = LongOuZeroFE(rs->value(2));
            i.NomeEmpresa = rt::Trim(NomeFantasiaDaLinha(i.IDEmpresaItem));
            i.CodigoProduto = rt::Trim(CodigoProdutoDaLinha(LongOuZeroFE(rs->value(4))));
            const QVariant entrega = rs->value(7);
            if (!entrega.isNull()) {
                const QDateTime d = db::Field(QString(), entrega).toDateTime();
                if (d.isValid())
                    i.DataEntrega = d;
            }
            i.QtdEntregue = LongOuZeroFE(rs->value(13));
            i.ValorOP = ArredondaCentavos((DoubleOuZeroFE(rs->value(8)) + DoubleOuZeroFE(rs->value(9))) * double(i.QtdEntregue));
            i.BloqueioFinanceiro = bloqueio;
            i.CodigoERP = TextoOuVazioFE(rs->value(16));
            i.CodigoSAP = TextoOuVazioFE(rs->value(17));
            r.total = ArredondaCentavos(r.total + i.ValorOP);
        }
    } catch (...) {
        rs->close();
        throw;
    }
    rs->close();
    return r;
}

ResultadoItens LeContratosFaturar(db::Connection& cn, const FiltroFaturas& f)
{
    ResultadoItens r;
    // Read whole first: naming each row's company may query the same connection.
    auto rs = cn.openRecordsetWhole(SqlContratosFaturar(f));
    try {
        for (; !rs->eof(); rs->moveNext()) {
            const long bloqueio = LongOuZeroFE(rs->value(11));
            if (f.ocultaBloqueados && bloqueio > 0)
                continue;
            ItemFaturar& i = r.itens.emplaceBack();
            i.IDItem = LongObrigatorioFE(rs->value(8));
            i.IDEmpresaItem = LongOuZeroFE(rs->value(3));
            i.NomeEmpresa = rt::Trim(NomeFantasiaDaLinha(i.IDEmpresaItem));
            i.NumeroContrato = LongOuZeroFE(rs->value(0));
            i.DataFatura = DataOuInvalidaFE(rs->value(2));
            i.ValorItem = DoubleOuZeroFE(rs->value(5));
            i.InicioPeriodo = DataOuInvalidaFE(rs->value(6));
            i.FimPeriodo = DataOuInvalidaFE(rs->value(7));
            i.BloqueioFinanceiro = bloqueio;
            i.CodigoERP = TextoOuVazioFE(rs->value(12));
            i.CodigoSAP = TextoOuVazioFE(rs->value(13));
            const long nf = LongOuZeroFE(rs->value(14));
            i.NFiscalERP = nf == 0 ? QString() : QString::number(nf);
            i.Faturado = f.porAdendo ? f.passados : f.janela != 0;
            r.total = ArredondaCentavos(r.total + i.ValorItem);
        }
    } catch (...) {
        rs->close();
        throw;
    }
    rs->close();
    return r;
}

ResultadoItens LeContasFaturar(db::Connection& cn, const FiltroFaturas& f, const std::function<void()>& aCadaEmpresa)
{
    ResultadoItens r;
    auto rs = cn.openRecordset(SqlContasFaturar(f));
    try {
        // The rows come ordered by company: each company's movements are summed, then the company is
        // listed (or not) before the next one starts.
        ItemFaturar atual;
        bool temAtual = false;
        bool saldoLegivel = true;
        double soma = 0;
        const auto fecha = [&] {
            if (!temAtual)
                return;
            if (!saldoLegivel) {
                r.saldosNaoLidos.append(atual.NomeEmpresa.isEmpty() ? QString::number(atual.IDEmpresaItem) : atual.NomeEmpresa);
                return;
            }
            if (f.ocultaBloqueados && atual.BloqueioFinanceiro > 0)
                return;
            const double saldo = soma < 0 ? 0.0 : soma;
            if (saldo == 0)
                return;
            atual.ValorItem = saldo;
            r.total = ArredondaCentavos(r.total + saldo);
            r.itens.append(atual);
        };
        for (; !rs->eof(); rs->moveNext()) {
            const long empresa = LongObrigatorioFE(rs->value(0));
            if (!temAtual || empresa != atual.IDEmpresaItem) {
                fecha();
                if (aCadaEmpresa)
                    aCadaEmpresa();
                atual = ItemFaturar();
                temAtual = true;
                saldoLegivel = true;
                soma = 0;
                atual.IDEmpresaItem = empresa;
                atual.NomeEmpresa = TextoOuVazioFE(rs->value(3));
                atual.DetalhesEmpresa = DetalhesEmpresaFaturas(rs->value(4).toString(), rs->value(5), rs->value(6));
                atual.BloqueioFinanceiro = LongOuZeroFE(rs->value(7));
                atual.CodigoSAP = TextoOuVazioFE(rs->value(8));
            }
            if (!saldoLegivel)
                continue;
            double valor = 0;
            bool tipoOk = false;
            const QVariant tipo = rs->value(2);
            const int t = tipo.isNull() ? 0 : int(tipo.toLongLong(&tipoOk));
            if (!NumeroEstritoFE(rs->value(1), valor) || (!tipo.isNull() && !tipoOk)) {
                saldoLegivel = false;
                continue;
            }
            soma = AcumulaValCC(soma, valor, t);
        }
        fecha();
    } catch (...) {
        rs->close();
        throw;
    }
    rs->close();
    return r;
}

ResultadoSATs LeSATFaturar(db::Connection& cn, const FiltroFaturas& f)
{
    ResultadoSATs r;
    // Read whole first: naming each row's company may query the same connection.
    auto rs = cn.openRecordsetWhole(SqlSATFaturar(f));
    try {
        for (; !rs->eof(); rs->moveNext()) {
            const long bloqueio = LongOuZeroFE(rs->value(11));
            if (f.ocultaBloqueados && bloqueio > 0)
                continue;
            SATFaturar& s = r.sats.emplaceBack();
            s.IDSAT = LongObrigatorioFE(rs->value(0));
            s.NumeroSAT = LongOuZeroFE(rs->value(1));
            s.NomeEmpresa = rt::Trim(NomeFantasiaDaLinha(LongOuZeroFE(rs->value(2))));
            s.ValorItem = DoubleOuZeroFE(rs->value(7));
            s.Prioridade = CurtoOuZeroFE(rs->value(8));
            s.DataSolucao = DataOuInvalidaFE(rs->value(9));
            const QVariant fatura = rs->value(10);
            s.DataFatura = fatura.isNull() ? s.DataSolucao : CampoData(db::Field(QString(), fatura));
            s.BloqueioFinanceiro = bloqueio;
            s.CodigoERP = TextoOuVazioFE(rs->value(12));
            s.CodigoSAP = TextoOuVazioFE(rs->value(13));
            r.total = ArredondaCentavos(r.total + s.ValorItem);
        }
    } catch (...) {
        rs->close();
        throw;
    }
    rs->close();
    return r;
}

QString TituloFaturas(long modo, int janela, const QDate& hoje)
{
    if (janela <= 0) {
        switch (modo) {
        case mfOPs: return QStringLiteral("OPs a Faturar");
        case mfContratos: return QStringLiteral("Contratos a Faturar");
        case mfContasCorrentes: return QStringLiteral("Contas Correntes a Faturar");
        default: return QStringLiteral("SATs a Faturar");
        }
    }
    const QDate mes = QDate(hoje.year(), hoje.month(), 1).addMonths(-(janela - 1));
    const QString m = QStringLiteral(" (") + rt::Format(rt::DataHora(mes), u"mmm/yy") + QStringLiteral(")");
    switch (modo) {
    case mfOPs: return QStringLiteral("OPs Faturadas") + m;
    case mfContratos: return QStringLiteral("Contratos Faturados") + m;
    case mfContasCorrentes: return QStringLiteral("Contas Correntes") + m;
    default: return QStringLiteral("SATs Faturadas") + m;
    }
}

QString TituloFaturasContrato(bool passados)
{
    return passados ? QString::fromUtf8("Histórico de Faturamentos") : QStringLiteral("Valores a Faturar");
}

QString TextoTotalFaturas(double total) { return QStringLiteral(" - R$ ") + rt::Format(total, u"###,###,##0.00"); }
