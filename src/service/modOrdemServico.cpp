#include "service/modOrdemServico.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"
#include "service/modServicos.h"
#include "shell/modINI.h"

namespace {

const QString kQuebraEmailOS = QStringLiteral("vbCrLf");

QString dataSqlOS(const QDateTime& d) { return FormatDateSQL(d, intTipoBanco, true); }

// A user or product id of section [SAT]; `padrao` when missing or not a whole number above 0.
long idDoIniSAT(const char* chave, long padrao)
{
    if (strArquivoINI.isEmpty())
        return padrao;
    bool ok = false;
    const long id = rt::Trim(LeIni(QLatin1String(kSecaoSAT), QLatin1String(chave), strArquivoINI)).toLong(&ok);
    return ok && id > 0 ? id : padrao;
}

} // namespace

long ResponsavelNovaOS(int evento, long idAutor)
{
    if (evento == eoTrocaGateway)
        return idDoIniSAT(kChaveResponsavelTroca, kPadraoResponsavelTroca);
    if (evento == eoUsoSobressalente)
        return idDoIniSAT(kChaveResponsavelSobressalente, kPadraoResponsavelSobressalente);
    return idAutor;
}

long ProdutoStartupOS() { return idDoIniSAT(kChaveProdutoStartup, 0); }

QString MontaInsertSAT(const OrdemParaGravar& o)
{
    const QStringList valores = {
        QString::number(o.numero),
        QString::number(o.idEmpresa),
        dataSqlOS(o.dataEvento),
        QString::number(o.idAutor),
        QString::number(o.idResponsavel.value_or(o.idAutor)),
        QString::number(o.prioridade),
        QString::number(o.evento),
        QString::number(o.idProduto.value_or(0)),
        QString::number(o.status),
        SqlQuote(o.providencia),
        FormatNumSQL(o.valor),
        dataSqlOS(o.dataSolucao),
        SqlQuote(o.observacoes),
        QString::number(o.idContrato),
        QString::number(o.gatewayAntigo),
        SqlQuote(o.solucao),
        QString::number(o.condPgto.value_or(0)),
    };
    return QStringLiteral("INSERT INTO QVR_SERVICOS (NUMERO, ") +
           QStringLiteral("ID_EMPRESA, DATA_EVENTO, ID_AUTOR, ID_RESPONSAVEL, PRIORIDADE, TIPO_EVENTO, ID_PRODUTO, ") +
           QStringLiteral("STATUS, PROVIDENCIA, VALOR, DATA_SOLUCAO, OBSERVACOES, IDCONTRATO, CONTROLLERSN, ") +
           QStringLiteral(" DESCR_SOLUCAO, CondPgtoId) VALUES ( ") + valores.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QList<ColunaRegistro> ColunasSAT(const OrdemParaGravar& o)
{
    QList<ColunaRegistro> c{
        {QStringLiteral("NUMERO"), QString::number(o.numero)},
        {QStringLiteral("ID_EMPRESA"), QString::number(o.idEmpresa)},
        {QStringLiteral("DATA_EVENTO"), dataSqlOS(o.dataEvento)},
    };
    if (o.idResponsavel)
        c.append({QStringLiteral("ID_RESPONSAVEL"), QString::number(*o.idResponsavel)});
    c.append({QStringLiteral("PRIORIDADE"), QString::number(o.prioridade)});
    c.append({QStringLiteral("TIPO_EVENTO"), QString::number(o.evento)});
    if (o.idProduto)
        c.append({QStringLiteral("ID_PRODUTO"), QString::number(*o.idProduto)});
    c.append({QStringLiteral("STATUS"), QString::number(o.status)});
    c.append({QStringLiteral("PROVIDENCIA"), SqlQuote(o.providencia)});
    c.append({QStringLiteral("OBSERVACOES"), SqlQuote(o.observacoes)});
    if (o.gravaFaturamento) {
        c.append({QStringLiteral("PEDIDO_CLIENTE"), SqlQuote(o.pedidoCliente)});
        c.append({QStringLiteral("TIPO_SERVICO"), QString::number(o.tipoServico)});
        if (o.vencimento)
            c.append({QStringLiteral("VENCIMENTO"), dataSqlOS(*o.vencimento)});
    }
    c.append({QStringLiteral("DATA_SOLUCAO"), dataSqlOS(o.dataSolucao)});
    c.append({QStringLiteral("IDCONTRATO"), QString::number(o.idContrato)});
    c.append({QStringLiteral("CONTROLLERSN"), QString::number(o.gatewayAntigo)});
    c.append({QStringLiteral("VALOR"), FormatNumSQL(o.valor)});
    if (o.condPgto)
        c.append({QStringLiteral("CondPgtoId"), QString::number(*o.condPgto)});
    return c;
}

const QStringList& ColunasFaturadasSAT()
{
    static const QStringList colunas = {QStringLiteral("VALOR"), QStringLiteral("STATUS"), QStringLiteral("DATA_SOLUCAO")};
    return colunas;
}

QStringList MontaLigacoesPortalSAT(long idSat, int status, long gatewayAntigo, long gatewayNovo,
                                   const QMap<long, QList<long>>& contratos)
{
    QStringList sql{QStringLiteral("UPDATE CONTROLLERS SET ID_SAT=0 WHERE ID_SAT=") + QString::number(idSat)};
    if (status == soAtendido)
        return sql;
    for (long serial : {gatewayAntigo, gatewayNovo})
        if (serial > 0) {
            QStringList lidos;
            for (long c : contratos.value(serial, {0}))
                lidos << QString::number(c);
            sql << QStringLiteral("UPDATE CONTROLLERS SET ") + QStringLiteral(" ID_SAT=") + QString::number(idSat) +
                       QStringLiteral(" WHERE SERIALNUMBER=") + QString::number(serial) +
                       QStringLiteral(" AND ISNULL(ID_CONTRATO, 0) IN (") + lidos.join(QStringLiteral(", ")) + u')';
        }
    return sql;
}

QString MontaUpdateTokenSAT(long idSat, const QString& historico)
{
    return QStringLiteral("UPDATE QVR_SERVICOS SET ") + QStringLiteral(" PASSAGEM_TOKEN=") + SqlQuote(historico) +
           QStringLiteral(" ") + QStringLiteral(" WHERE ID_SAT=") + QString::number(idSat);
}

QString HistoricoToken(const QString& historicoAtual, const QDate& hoje, const QString& novoResponsavel)
{
    const QString linha = rt::Format(rt::DataHora(hoje), u"dd/mm") + QStringLiteral("->") + rt::Trim(novoResponsavel);
    const QString atual = rt::Trim(historicoAtual);
    return atual.size() >= 5 ? atual + QStringLiteral("\r\n") + linha : linha;
}

QString AssuntoTransferenciaSAT(long numero)
{
    return QStringLiteral("Transferencia da SAT ") + rt::Format(double(numero), u"######0");
}

QString CorpoTransferenciaSAT(const DadosTransferenciaSAT& d)
{
    const QString& q = kQuebraEmailOS;
    QString corpo = d.idRespAnterior < 1
                        ? QString::fromUtf8("Acaba de ser incluida a Ordem de Serviço abaixo:") + q + q
                        : q + d.respAnterior + QString::fromUtf8(" passou a você a Ordem de Serviço abaixo:") + q + q;
    corpo += QStringLiteral("SAT num.   : ") + rt::Format(double(d.numero), u"######0") + q;
    corpo += QStringLiteral("Data       : ") + rt::Format(d.agora, u"dd/mm/yyyy hh:nn") + q;
    corpo += QStringLiteral("Cliente    : ") + d.cliente + q;
    corpo += QStringLiteral("Valor      : R$ ") + d.valor + q;
    corpo += QString::fromUtf8("Providência: ") + d.providencia + q;
    corpo += QStringLiteral("Problema   : ") + d.problema + q;
    corpo += QStringLiteral("Andamento  : ") + d.andamento + q + q + q;
    return corpo;
}

QString ValorFaturamentoSAT(double valor) { return QStringLiteral("R$ ") + rt::Format(valor, u"##,###,##0.00"); }

QString AssuntoFaturamentoSAT(const QString& numero, double valor)
{
    return QStringLiteral("Faturamento SAT ") + numero + QStringLiteral(" - ") + ValorFaturamentoSAT(valor);
}

QString CorpoFaturamentoSAT(const DadosFaturamentoSAT& d)
{
    const QString& q = kQuebraEmailOS;
    QString corpo = q + QStringLiteral("Solicitamos o faturamento do contrato abaixo:") + q + q;
    corpo += QStringLiteral("SAT n.   : ") + rt::Trim(d.numero) + q;
    corpo += QStringLiteral("Data     : ") + rt::Format(d.agora, u"dd/mm/yyyy hh:nn") + q;
    corpo += QStringLiteral("Cliente  : ") + d.nomeFantasia + q;
    corpo += QStringLiteral("L.Instal.: ") + rt::Trim(d.localInstalacao) + QStringLiteral(" - ") + rt::Trim(d.cidade) + q;
    corpo += QStringLiteral("Valor    : ") + ValorFaturamentoSAT(d.valor) + q;
    corpo += QString::fromUtf8("Descrição: ") + rt::Trim(d.descricao) + q + q;
    corpo += QStringLiteral("Autorizado por: ") + rt::UCase(d.autorizadoPor) + q;
    return corpo;
}

namespace {

const QString kFaturadoOS = QStringLiteral("FATURADO");
const QString kNotaFiscalOS = QStringLiteral("NOTA_FISCAL");
const QString kContaCorrenteOS = QStringLiteral("CONTACORRENTE");
const QString kCodigoERPOS = QStringLiteral("CODIGO_ERP");

} // namespace

EstadoFaturamento EstadoFaturamentoOS(const QVariant& faturado, const QVariant& notaFiscal, const QVariant& contaCorrente,
                                      const QVariant& codigoERP)
{
    EstadoFaturamento e;
    e.poeNumero(kFaturadoOS, faturado, 0);
    e.poeTexto(kNotaFiscalOS, notaFiscal);
    e.poeNumero(kContaCorrenteOS, contaCorrente, 0);
    e.poeTexto(kCodigoERPOS, codigoERP);
    return e;
}

QString MudancaFaturamentoOS(const EstadoFaturamento& antes, const std::optional<EstadoFaturamento>& agora)
{
    if (!agora)
        return QString::fromUtf8("Esta Ordem de Serviço foi excluída por outro usuário");
    if (agora->numero(kContaCorrenteOS) == 1 && antes.numero(kContaCorrenteOS) != 1)
        return QString::fromUtf8("Esta Ordem de Serviço já foi lançada na Conta-Corrente por outro usuário");
    const QString nota = agora->texto(kNotaFiscalOS);
    if (nota == QLatin1String("BAAN") && antes.texto(kNotaFiscalOS) != nota)
        return QString::fromUtf8("Esta Ordem de Serviço já foi enviada para o SAP por outro usuário");
    if (agora->numero(kFaturadoOS) == 1 && antes.numero(kFaturadoOS) != 1)
        return QString::fromUtf8("Esta Ordem de Serviço já foi faturada por outro usuário")
            + (nota.isEmpty() ? QString() : QStringLiteral(" (Nota Fiscal ") + nota + u')');
    const QString codigo = agora->texto(kCodigoERPOS);
    if (codigo != antes.texto(kCodigoERPOS))
        return QString::fromUtf8("A Ordem de Venda SAP desta Ordem de Serviço foi alterada por outro usuário (")
            + (codigo.isEmpty() ? QStringLiteral("Sem OV") : QStringLiteral("OV=") + codigo) + u')';
    return QString::fromUtf8("Esta Ordem de Serviço foi alterada (ou excluída) por outro usuário");
}

const QStringList& ColunasLancamentoSAT()
{
    static const QStringList colunas = {QStringLiteral("VALOR"), QStringLiteral("STATUS"), QStringLiteral("ID_EMPRESA"),
                                        QStringLiteral("IDCONTRATO"), QStringLiteral("PROVIDENCIA"), QStringLiteral("TIPO_SERVICO")};
    return colunas;
}

const QStringList& ColunasOrdemVendaSAT()
{
    static const QStringList colunas = {QStringLiteral("NUMERO"),       QStringLiteral("ID_EMPRESA"),     QStringLiteral("DATA_EVENTO"),
                                        QStringLiteral("STATUS"),       QStringLiteral("DATA_SOLUCAO"),   QStringLiteral("VALOR"),
                                        QStringLiteral("PROVIDENCIA"),  QStringLiteral("PEDIDO_CLIENTE"), QStringLiteral("TIPO_SERVICO"),
                                        QStringLiteral("VENCIMENTO"),   QStringLiteral("CONDPGTOID"),     QStringLiteral("IDCONTRATO")};
    return colunas;
}

QString MudancaOrdemOS(const LinhasLidas& antes, const ReleituraLinhas& agora)
{
    if (agora.estado == ReleituraLinhas::Estado::Excluida)
        return MudancaFaturamentoOS(EstadoFaturamento(), std::nullopt);
    const auto faturamento = [](const LinhasLidas& l) {
        return EstadoFaturamentoOS(l.valor(kFaturadoOS), l.valor(kNotaFiscalOS), l.valor(kContaCorrenteOS), l.valor(kCodigoERPOS));
    };
    const EstadoFaturamento carregado = faturamento(antes);
    const EstadoFaturamento atual = faturamento(agora.atual);
    if (carregado != atual)
        return MudancaFaturamentoOS(carregado, atual);
    if (agora.mudadas.contains(QStringLiteral("VALOR")))
        return QString::fromUtf8("O valor desta Ordem de Serviço foi alterado por outro usuário (")
            + ValorFaturamentoSAT(agora.valor(QStringLiteral("VALOR")).toDouble()) + u')';
    return QString::fromUtf8("Esta Ordem de Serviço foi alterada por outro usuário");
}

int PropoeLinhaServico(long idContrato, int evento, const QString& providencia, const QString& valorTexto)
{
    if (idContrato < 1)
        return evento == eoStartUpSolicitado ? 1 : 3;
    if (rt::Trim(providencia).contains(QStringLiteral("Start-up - Monit")))
        return 4;
    return rt::Val(valorTexto) < 1 ? 0 : 3;
}

EstadoBotoesOS CalculaEstadoBotoesOS(const SituacaoOS& s)
{
    EstadoBotoesOS e;
    const bool atendido = s.status == soAtendido;
    e.salvar = !(atendido && s.direitos < 65535);
    if (s.valor > 0)
        e.faturar = e.contaCorrente = !s.faturado;
    e.notaFiscalVisivel = s.notaFiscalCarregada.size() > 1;
    e.comentariosVisiveis = !s.nova;

    const bool recebido = s.evento == eoEquipamentoRecebido;
    e.legendaEnviar = recebido ? QStringLiteral("&Novo gateway") : QStringLiteral("&Enviar gateway");
    e.legendaReceber = recebido ? QStringLiteral("&Enviar gateway") : QStringLiteral("&Receber gateway");
    e.statusTroca = s.statusTroca;
    if (s.nova)
        return e;
    if (s.gatewayNovo == 0)
        e.statusTroca = 0;
    e.passosVisiveis = s.gatewayAntigo > 0;
    e.novoGatewayVisivel = s.gatewayNovo > 0;
    e.escolheAntigoVisivel = recebido && s.gatewayAntigo > 0;
    e.localizaVisivel = s.gatewayAntigo <= 0 &&
                        (recebido || s.evento == eoTrocaGateway || s.evento == eoUsoSobressalente);
    if (s.evento == eoTrocaGateway || s.evento == eoUsoSobressalente) {
        if (!(e.statusTroca & atGatewayEnviado))
            e.enviar = true;
        else if (!(e.statusTroca & atGatewaysTrocados))
            e.trocar = true;
        else if (!(e.statusTroca & atGatewayRecebido))
            e.receber = true;
    } else {
        e.enviar = e.trocar = e.receber = true;
    }
    if (atendido)
        e.enviar = e.trocar = e.receber = false;
    return e;
}
