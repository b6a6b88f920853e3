#include "contracts/monitoring/modGravaContrato.h"

#include "contracts/registry/modCombosContrato.h"
#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/db/Connection.h"
#include "contracts/registry/modNumeracaoContratos.h"
#include "contracts/registry/modTelaContrato.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/Mensagens.h"
#include "core/files/modLog.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "core/text/modUtilitarios.h"
#include "customers/lookup/modContatos.h"
#include "portal/gateways/modDetalhesWeb.h"
#include "portal/services/modGateways.h"
#include "portal/services/modManutencaoGateway.h"
#include "portal/services/modOcorrencias.h"
#include "portal/services/modVinculoGateway.h"
#include "service/modOrdemServico.h"
#include "service/modServicos.h"

#include <QComboBox>

namespace {

FaturaProRata& faturaRegistrada()
{
    static FaturaProRata f;
    return f;
}

QDateTime hojeContrato() { return rt::Date(); }

} // namespace

bool IncluiLinhaFatContrato(long numContrato, long numAnexo, const QDateTime& data, long idEmpresa, double valorNominal,
                            double valorReal, const QDateTime& inicio, const QDateTime& fim, const QString& detalhes,
                            const QString& descricao)
{
    const QString sql = QStringLiteral("INSERT INTO QVR_FATCONTRATOS (NUM_CONTRATO, NUM_ANEXO, DATA_FATURA, ID_EMPRESA, "
                                       "VALOR_NOMINAL, VALOR_REAL, INICIO_PERIODO, FINAL_PERIODO, DETALHES, DESCRICAO) VALUES (")
        + QString::number(numContrato) + QStringLiteral(", ") + QString::number(numAnexo) + QStringLiteral(", ")
        + FormatDateSQL(data, intTipoBanco, true) + QStringLiteral(", ") + QString::number(idEmpresa) + QStringLiteral(", ")
        + FormatNumSQL(valorNominal) + QStringLiteral(", ") + FormatNumSQL(valorReal) + QStringLiteral(", ")
        + FormatDateSQL(inicio, intTipoBanco, true) + QStringLiteral(", ") + FormatDateSQL(fim, intTipoBanco, true)
        + QStringLiteral(", ") + SqlQuote(detalhes) + QStringLiteral(", ") + SqlQuote(descricao) + QStringLiteral(") ");
    db::Connection& c = ConexaoAberta(cnLocal);
    c.clearErrors();
    return ExecutaSQL(c, sql) && c.errors().isEmpty();
}

QString DetalhesFaturaContrato(long numContrato, const QString& descricao, double valor)
{
    QString t;
    if (numContrato >= 1)
        t = FormataString(QStringLiteral("Contrato "), 9, false)
            + FormataString(rt::Format(double(numContrato), u"##000"), 12, false);
    else
        t = rt::Space(21);
    t += FormataString(descricao, 30, false) + FormataString(rt::Format(valor, u"###,###,##0.00"), 13, true);
    return t.trimmed();
}

bool IncluiFaturasAdesao(long numContrato, long numAnexo, long idEmpresa, const QString& descricao, double total,
                         long vezes, const QDateTime& inicio)
{
    if (total <= 0)
        return true;
    const long n = vezes > 1 ? vezes : 1;
    const double parcela = Trunca(total / double(n), 2);
    const QString base = QString::fromUtf8("Taxa de Adesão ") + descricao.trimmed();
    for (long i = 1; i <= n; ++i) {
        const double valor = i < n ? parcela : rt::Round(total - parcela * double(n - 1), 2);
        const QString desc = n > 1 ? base + QStringLiteral(" ") + QString::number(i) + u'/' + QString::number(n) : base;
        const QDateTime data = rt::DateAdd(u"m", i - 1, hojeContrato());
        if (!IncluiLinhaFatContrato(numContrato, numAnexo, data, idEmpresa, valor, valor, inicio, inicio,
                                  DetalhesFaturaContrato(numContrato, desc, valor), desc))
            return false;
    }
    return true;
}

bool IncluiFaturaRetificacaoAdesao(long numContrato, long numAnexo, long idEmpresa, const QString& descricao,
                                   double diferenca, const QDateTime& inicio)
{
    const QString desc = QString::fromUtf8("Retificação de Taxa de Adesão ") + descricao.trimmed();
    return IncluiLinhaFatContrato(numContrato, numAnexo, hojeContrato(), idEmpresa, diferenca, diferenca, inicio, inicio,
                                DetalhesFaturaContrato(numContrato, desc, diferenca), desc);
}

// could not ask: 0, no order (an order number starts at 1), which the caller tells.
long IncluiSATStartup(long idEmpresa, long idContrato, const QString& descricao)
{
    const long numero = BuscaNumProxSAT();
    if (numero <= 0)
        return 0;
    const QString sql = QStringLiteral("INSERT INTO QVR_SERVICOS (NUMERO, ID_EMPRESA, DATA_EVENTO, ID_AUTOR, ID_RESPONSAVEL, "
                                       "PRIORIDADE, TIPO_EVENTO, ID_PRODUTO, STATUS, IDCONTRATO, PROVIDENCIA) VALUES (")
        + QString::number(numero) + QStringLiteral(", ") + QString::number(idEmpresa) + QStringLiteral(", ")
        + FormatDateSQL(rt::Now(), intTipoBanco, true) + QStringLiteral(", 0, ")
        + QString::number(ResponsavelNovaOS(eoUsoSobressalente, 0)) + QStringLiteral(", 3, 2, ")
        + QString::number(ProdutoStartupOS()) + QStringLiteral(", 0, ") + QString::number(idContrato)
        + QStringLiteral(", ") + SqlQuote(QStringLiteral("Start-up - ") + descricao.trimmed()) + QStringLiteral(")");
    db::Connection& c = ConexaoAberta(cnLocal);
    c.clearErrors();
    return ExecutaSQL(c, sql) && c.errors().isEmpty() ? numero : 0;
}

void RegistraOcorrenciasTrocaGateway(PortalDaAcao& portal, long idEmpresa, long gwAntigo, long gwNovo)
{
    if (gwAntigo == gwNovo)
        return;
    const QDateTime agora = rt::Now();
    // The serial number is the occurrence's key, and each occurrence names the other gateway by it. A
    // gateway the portal no longer has is one another user deleted since the editor showed it: its
    // occurrence would name no gateway.
    const auto serie = [](long gw) {
        bool achou = false;
        long sn = 0;
        if (!ConsultaPrimeiraLinha(cnWeb, QStringLiteral("SELECT SERIALNUMBER FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(gw),
                                   QStringLiteral("RegistraOcorrenciasTrocaGateway - Erro: "), [&](db::Recordset& rs) {
                                       achou = true;
                                       sn = rs.field(0).isNull() ? 0 : CampoLong(rs.field(0));
                                   }))
            throw ErroConversao(QString::fromUtf8("o número de série do gateway não pôde ser lido no portal"));
        if (!achou)
            throw ErroConversao(QString::fromUtf8("o gateway ") + QString::number(gw) + QString::fromUtf8(" foi excluído do portal por outro usuário"));
        return sn;
    };
    const long snAntigo = gwAntigo > 0 ? serie(gwAntigo) : 0;
    const long snNovo = gwNovo > 0 ? serie(gwNovo) : 0;
    auto deve = [&portal](const QString& sql) {
        if (!sql.isEmpty() && !portal.deve(sql))
            throw ErroConversao(QString::fromUtf8("a ocorrência da troca de gateway não foi anotada para o portal"));
    };
    if (gwAntigo > 0)
        deve(ComandoOcorrenciaGW(coRetiradoContrato, agora, snAntigo, idEmpresa, snNovo, 0, QString()));
    if (gwNovo > 0)
        deve(ComandoOcorrenciaGW(coEnviadoCliente, agora, snNovo, idEmpresa, snAntigo, 0, QString()));
}

QString GuardaGatewayDoContrato(long idContrato) { return QStringLiteral(" AND ID_CONTRATO=") + QString::number(idContrato); }

void DeveGatewayContratoNoPortal(PortalDaAcao& portal, long idContrato, const ContratoGravado& gravado, bool vincula, long visto,
                                 bool comGerente)
{
    if (gravado.gateway <= 0)
        return;
    const QString gw = QString::number(gravado.gateway), id = QString::number(idContrato);
    auto deve = [&portal](const QString& sql) {
        if (!portal.deve(sql))
            throw ErroConversao(QString::fromUtf8("os dados do gateway não foram anotados para o portal"));
    };
    if (vincula) {
        // Whatever the portal gave this contract before, only this gateway is its own after.
        deve(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=0 WHERE ID_CONTRATO=") + id + QStringLiteral(" AND CONTROLLERID<>") + gw);
        deve(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + id + QStringLiteral(" WHERE CONTROLLERID=") + gw
             + QStringLiteral(" AND ISNULL(ID_CONTRATO, 0) IN (0, ") + QString::number(visto) + u')');
    }
    bool leuEmpresa = true, leuContato = true;
    const QString local = ComandoLocalInstalacaoGateway(gravado.gateway, gravado.empresaInst, gravado.contato, leuEmpresa, leuContato);
    if (!leuEmpresa || !leuContato)
        throw ErroConversao(QString::fromUtf8("o endereço ou o contato do local de instalação do gateway não pôde ser lido"));
    deve(local + GuardaGatewayDoContrato(idContrato));
    deve(ComandoPlanoGerenteGateway(gravado.gateway, short(gravado.plano), comGerente ? std::optional<long>(gravado.gerente) : std::nullopt)
         + QStringLiteral(" AND CONTROLLERID IN (SELECT CONTROLLERID FROM CONTROLLERS WHERE CONTROLLERID=") + gw
         + GuardaGatewayDoContrato(idContrato) + u')');
}

void ApagaDadosGatewayContrato(long controllerId)
{
    CursorAmpulheta ampulheta;
    // The wipe tells its success itself; a wipe that failed part-way is told here.
    if (!DeletaDadosController(controllerId))
        MsgBox(QString::fromUtf8("Os dados antigos do gateway não foram todos apagados: veja o log do dia."), vbExclamation);
}

QString ComandoLocalInstalacaoGateway(long controllerId, long idEmpresaInst, long idContato, bool& leuEmpresa, bool& leuContato)
{
    leuEmpresa = leuContato = true;
    QString endereco, cidade, estado;
    const bool leu = ConsultaPrimeiraLinha(
        cnLocal,
        QStringLiteral("SELECT EMP_Endereco, EMP_EnderecoNumero, EMP_Cidade, EMP_Estado FROM QVR_EMPRESAS WHERE IDEMPRESA=")
            + QString::number(idEmpresaInst),
        QStringLiteral("GravaLocalInstalacaoGateway - Erro: "), [&](db::Recordset& rs) {
            auto t = [&](int i) { return rs.field(i).isNull() ? QString() : rs.field(i).toString().trimmed(); };
            endereco = t(0);
            if (!t(1).isEmpty())
                endereco += QStringLiteral(", ") + t(1);
            cidade = t(2);
            estado = t(3);
        });
    if (!leu) {
        leuEmpresa = false;
        return QString();
    }
    // A contact that could not be read is left out: the gateway keeps the one it has.
    QString nome, telefone, email;
    BuscaDadosContato(idEmpresaInst, idContato, nome, telefone, email, &leuContato);
    QString contato;
    if (leuContato)
        // corte-na-coluna: the portal's copy of the site's contact, made from the contact's row (which keeps the
        // whole texts, and from which every link makes it again), held to what the portal's columns take.
        contato = QStringLiteral(", Contato_Local=") + SqlQuote(rt::Left(nome, 50))
            + QStringLiteral(", Telefone_Contato=") + SqlQuote(rt::Left(telefone, 50))
            + QStringLiteral(", Email_Contato=") + SqlQuote(rt::Left(email, 256));
    // corte-na-coluna: the portal's copy of the installation site, made from the company's row (which keeps
    // the whole texts, and from which every link makes it again), held to what the portal's columns take.
    return QStringLiteral("UPDATE CONTROLLERS SET ") + QStringLiteral(" Ende_Instalacao=") + SqlQuote(rt::Left(endereco, 255))
        + QStringLiteral(", Cidade_Instalacao=") + SqlQuote(rt::Left(cidade, 50))
        + QStringLiteral(", Estado_Instalacao=") + SqlQuote(rt::Left(estado, 2)) + contato
        + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(controllerId);
}

QString ComandoPlanoGerenteGateway(long controllerId, short plano, std::optional<long> idGerente)
{
    QString sets = QStringLiteral(" PlanoContratado=") + rt::Format(double(plano + kDeslocamentoPlanoPortal), u"#0");
    if (idGerente)
        sets += QStringLiteral(", GERENTEID=") + QString::number(*idGerente);
    return QStringLiteral("UPDATE SUBSTATIONS SET ") + sets + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(controllerId);
}

void DeveEntregaGateway(PortalDaAcao& portal, const EntregaContrato& entrega, long controllerId, long idContrato)
{
    if (!entrega.doGateway || controllerId <= 0)
        return;
    if (!portal.deve(ComandoEntregaGateway(entrega, controllerId) + QStringLiteral(" AND (ISNULL(ID_CONTRATO, 0)=0 OR ID_CONTRATO=")
                    + QString::number(idContrato) + u')'))
        throw ErroConversao(QString::fromUtf8("os dados de entrega do gateway não foram anotados para o portal"));
}

QString ComandoEntregaGateway(const EntregaContrato& entrega, long controllerId)
{
    return QStringLiteral("UPDATE CONTROLLERS SET NUMSERIE=") + SqlQuote(entrega.numSerie) + QStringLiteral(", MACADDRESS=")
        + SqlQuote(entrega.macAddress) + QStringLiteral(", VERSAO=") + SqlQuote(entrega.versao) + QStringLiteral(", OBSERVACAO=")
        + SqlQuote(entrega.obs) + QStringLiteral(", OPERADORA=") + RetornaCodigoOperadora(entrega.operadora)
        + QStringLiteral(", Linha_Tel_Gat=") + SqlQuote(entrega.linha) + QStringLiteral(", NUMEROTELEFONE=")
        + SqlQuote(QString::number(qint64(rt::Val(entrega.linha)))) + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(controllerId);
}

void RegistraFaturaContrato(FaturaProRata fatura) { faturaRegistrada() = std::move(fatura); }

bool ExisteFaturaContrato() { return bool(faturaRegistrada()); }

QString ChamaFaturaContrato(long numContrato, long numAnexo, const QDateTime& inicio, const QDateTime& fim, double valor)
{
    if (!faturaRegistrada())
        return QString::fromUtf8("não foi possível cobrar a mensalidade pró-rata: nada foi cobrado.");
    return faturaRegistrada()(numContrato, numAnexo, inicio, fim, valor);
}

const QString kLinhaProRata = QStringLiteral("prorata");

QStringList ColunasProRata()
{
    QStringList c{QStringLiteral("NUM_CONTRATO_CONT"), QStringLiteral("NUM_ANEXO_CONT"), QStringLiteral("TIPO_CONTRATO")};
    // A contract row holds six service lines (QTDE_ITEM_1 to QTDE_ITEM_6, ...).
    for (int i = 1; i <= 6; ++i)
        for (const char* coluna : {"QTDE_ITEM_", "TIPO_SERV_ITEM_", "PRECO_ADESAO_ITEM_", "PRECO_MENSAL_ITEM_"})
            c << QLatin1String(coluna) + QString::number(i);
    c << QStringLiteral("QTDE_SERV_ESP") << QStringLiteral("TIPO_SERV_ESP") << QStringLiteral("PRECO_ADESAO_SERV_ESP")
      << QStringLiteral("PRECO_MENSAL_SERV_ESP") << QStringLiteral("TOTAL_MENSAL") << QStringLiteral("TOTAL_MENSAL_REAJ")
      << QStringLiteral("TOTAL_ADESAO") << QStringLiteral("VALOR_NEGOCIADO");
    return c;
}

namespace {
QString ondeContrato(long idContrato) { return QStringLiteral("ID_CONTRATO=") + QString::number(idContrato); }
} // namespace

namespace {
const QString kLinhaGateway = QStringLiteral("gatewayDoContrato");

// What a gateway change is made of, besides the lines and totals: the description, the start, the
// companies and which of them is invoiced, the instalments (a first gateway's adhesion invoice and
// start-up order), and the gateway the window found on the row.
QStringList ColunasDoGateway()
{
    return ColunasProRata() + QStringList{QStringLiteral("DESCRICAO_CONT"),      QStringLiteral("DATA_INICIO_CONT"),
                                          QStringLiteral("IDEMPRESA_CONT"),      QStringLiteral("IDEMPRESA_INST"),
                                          QStringLiteral("FATURA_EMPRESA_INST"), QStringLiteral("NUM_VEZES_ADESAO"),
                                          QStringLiteral("CONTROLLERID")};
}
} // namespace

void GuardaProRataCarregada(LinhasCarregadas& linhas, const db::Recordset& rs)
{
    linhas.limpa();
    const QString onde = ondeContrato(CampoLong(rs.field(QStringLiteral("ID_CONTRATO"))));
    linhas.guarda(kLinhaProRata, QStringLiteral("QVR_CONTRATOS"), onde, rs, ColunasProRata());
    linhas.guarda(kLinhaGateway, QStringLiteral("QVR_CONTRATOS"), onde, rs, ColunasDoGateway());
}

void ConfereGatewayCarregado(db::Connection& c, const LinhasCarregadas& linhas)
{
    if (!linhas.tem(kLinhaGateway))
        return;
    // A row gone is told by the save's own write.
    if (linhas.rele(c, kLinhaGateway).estado == ReleituraLinhas::Estado::Mudou)
        throw ErroConversao(QString::fromUtf8("outro usuário alterou seus serviços, valores, empresas ou gateway enquanto ele era editado"));
}

bool ProRataComoCarregada(db::Connection& c, const LinhasCarregadas& linhas)
{
    return linhas.tem(kLinhaProRata) && linhas.rele(c, kLinhaProRata).igual();
}

void GuardaProRataGravada(db::Connection& c, LinhasCarregadas& linhas, long idContrato)
{
    linhas.carrega(c, kLinhaProRata, QStringLiteral("QVR_CONTRATOS"), ondeContrato(idContrato), ColunasProRata());
}

// What is told after "... foi gravado, mas " when the charge columns were changed by another workstation
// (`excluido`: the row was deleted): no charge was made.
static QString MsgProRataOutroUsuario(bool excluido)
{
    return (excluido ? QString::fromUtf8("outro usuário o excluiu") : QString::fromUtf8("outro usuário alterou seus serviços ou valores"))
        + QString::fromUtf8(": a mensalidade pró-rata não foi cobrada.");
}

// The charge over the row kept under kLinhaProRata (see OfereceProRata); answers what to tell ("": nothing failed).
static QString CobraProRataConferida(const LinhasCarregadas& linhas, const QDateTime& inicio, const QDateTime& fim, double valor)
{
    ReleituraLinhas::Estado estado = ReleituraLinhas::Estado::Igual;
    QString aviso;
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        // A refused statement of the charge is told once this transaction has ended.
        AvisoErroAdiado adiado;
        db::Transaction t(c);
        const ReleituraLinhas lida = linhas.rele(c, kLinhaProRata);
        estado = lida.estado;
        if (lida.igual()) {
            aviso = ChamaFaturaContrato(long(lida.valor(QStringLiteral("NUM_CONTRATO_CONT")).toLongLong()),
                                        long(lida.valor(QStringLiteral("NUM_ANEXO_CONT")).toLongLong()), inicio, fim, valor);
            t.commit();
        }
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("CobraProRataConferida - Erro: ") + DescricaoErro(e));
        return QString::fromUtf8("não foi possível cobrar a mensalidade pró-rata: nada foi cobrado.");
    }
    if (estado != ReleituraLinhas::Estado::Igual)
        return MsgProRataOutroUsuario(estado == ReleituraLinhas::Estado::Excluida);
    return aviso;
}

bool PerguntaApagaDadosGateway()
{
    return MsgBox(QStringLiteral("Deseja apagar os dados deste gateway ?"), vbYesNo | vbCritical) == vbYes;
}

bool PerguntaDiferencaAdesao(long idContrato, long numContrato, long numAnexo, std::optional<long> diasDemo,
                             const QDateTime& inicio, double totalNovo, bool* consultou)
{
    Consultou(consultou);
    try {
        if (totalNovo <= LeContratoGravado(idContrato).totalAdesao)
            return false;
    } catch (const std::exception&) {
        // Logged by the read. Without the stored total the rise is unknown: "no rise" would store it
        // uncharged.
        return Consultou(consultou, false);
    }
    if (!diasDemo)
        return Consultou(consultou, false);
    const bool demoEncerrada = *diasDemo <= 0 || rt::DateAdd(u"d", *diasDemo, inicio) < rt::Now();
    return demoEncerrada && ContratoEmCobranca(numContrato, numAnexo, consultou)
        && MsgBox(QString::fromUtf8("Deseja cobrar diferença na Taxa de Adesão ?"), vbYesNo | vbQuestion) == vbYes;
}

QString MsgCobrancaAdesaoNaoLida(const QString& oQue)
{
    return QString::fromUtf8("Não foi possível ler a demonstração e a cobrança do ") + oQue
        + QString::fromUtf8(" para saber se a diferença da taxa de adesão pode ser cobrada: nada foi gravado.");
}

bool PreparaTrocaGateway(long idContrato, long gwNovo, long& gwAntigo, long* visto)
{
    if (!PortalAbertoContrato()) {
        MsgBox(MsgSemPortalContrato(), vbExclamation);
        return false;
    }
    if (idContrato > 0 && !GatewayDoContrato(idContrato, gwAntigo)) {
        MsgBox(QString::fromUtf8("Não foi possível ler o gateway gravado no contrato. Nada foi gravado."), vbCritical);
        return false;
    }
    // A gateway that another contract holds is taken only when the user says so.
    return gwNovo <= 0 || ConfirmaGatewayDeOutroContrato(gwNovo, idContrato, visto);
}

namespace {

QString gatewayLigadoAOutro() { return QString::fromUtf8("o gateway escolhido foi ligado a outro contrato por outro usuário"); }

} // namespace

void ConfereGatewayEscolhido(long controllerId, long idContrato, long visto)
{
    bool achou = false;
    long perda = 0, sat = 0;
    if (!ConsultaPrimeiraLinha(cnWeb,
                               QStringLiteral("SELECT ISNULL(PERDATOTAL, 0), ISNULL(ID_SAT, 0) FROM CONTROLLERS WHERE CONTROLLERID=")
                                   + QString::number(controllerId),
                               QStringLiteral("ConfereGatewayEscolhido - Erro: "), [&](db::Recordset& rs) {
                                   achou = true;
                                   perda = CampoLong(rs.field(0));
                                   sat = CampoLong(rs.field(1));
                               }))
        throw ErroConversao(QString::fromUtf8("o gateway escolhido não pôde ser lido no portal"));
    if (!achou)
        throw ErroConversao(QString::fromUtf8("o gateway escolhido foi excluído por outro usuário"));
    if (perda != 0 || sat != 0)
        throw ErroConversao(QString::fromUtf8("o gateway escolhido foi marcado com defeito ou preso a uma SAT por outro usuário"));
    OutroContratoGateway outro;
    if (!OutroContratoDoGateway(controllerId, idContrato, outro))
        throw ErroConversao(QString::fromUtf8("não foi possível verificar se o gateway escolhido está ligado a outro contrato"));
    if (outro.idContrato != visto)
        throw ErroConversao(gatewayLigadoAOutro());
}

void TrocaGatewayContrato(db::Connection& conexao, long idContrato, bool novo, long gwNovo, VinculoPortalAnterior& anterior,
                          bool& portalTrocado, long visto)
{
    // The gateway as the picker offered it and the question found it, before anything is linked.
    if (gwNovo > 0)
        ConfereGatewayEscolhido(gwNovo, idContrato, visto);
    if (novo) {
        VinculaGatewayNoContrato(conexao, idContrato, gwNovo);
        return;
    }
    bool ligadoAOutro = false;
    if (!VinculaGatewayNoPortal(idContrato, gwNovo, visto, anterior, &ligadoAOutro))
        throw ErroConversao(ligadoAOutro ? gatewayLigadoAOutro() : QString::fromUtf8("o portal não aceitou a troca do gateway"));
    portalTrocado = true;
    VinculaGatewayNoContrato(conexao, idContrato, gwNovo);
}

bool FaturaAdesaoPrimeiroGateway(long numContrato, long numAnexo, long idEmpresa, const QString& descricao, double total,
                                 long vezes, const QDateTime& inicio)
{
    bool consultou = false;
    const bool jaFaturada = JaFaturouAdesao(numContrato, numAnexo, &consultou);
    if (!consultou)
        throw ErroConversao(QString::fromUtf8("não foi possível saber se a adesão já foi faturada"));
    if (!jaFaturada) {
        if (!IncluiFaturasAdesao(numContrato, numAnexo, idEmpresa, descricao, total, vezes, inicio))
            throw ErroConversao(QString::fromUtf8("fatura da taxa de adesão recusada"));
        if (!MarcaFaturamentoAdesao(numContrato, numAnexo, rt::Now()))
            throw ErroConversao(QString::fromUtf8("faturamento da adesão não marcado"));
    }
    return jaFaturada;
}

ContratoGravado LeContratoGravado(long idContrato)
{
    ContratoGravado g;
    const bool leu = ConsultaPrimeiraLinha(
        cnLocal,
        QStringLiteral("SELECT CONTROLLERID, PLANO_CONT, GERENTEID, ID_PESSOA_CONTATO, IDEMPRESA_INST, IDEMPRESA_CONT, TOTAL_ADESAO, "
                       "NUM_CONTRATO_CONT, NUM_ANEXO_CONT, FATURA_EMPRESA_INST, DESCRICAO_CONT, NUM_VEZES_ADESAO, DATA_INICIO_CONT "
                       "FROM QVR_CONTRATOS WITH (UPDLOCK, HOLDLOCK) WHERE ID_CONTRATO=")
            + QString::number(idContrato),
        QStringLiteral("LeContratoGravado - Erro: "), [&](db::Recordset& rs) {
            auto inteiro = [&](int i) { return rs.field(i).isNull() ? 0L : CampoLong(rs.field(i)); };
            g.gateway = inteiro(0);
            g.plano = rs.field(1).isNull() ? pcSpecial : CampoLong(rs.field(1));   // a Null plan reads as Special
            g.gerente = inteiro(2);
            g.contato = inteiro(3);
            g.empresaInst = inteiro(4) > 0 ? inteiro(4) : inteiro(5);
            g.totalAdesao = rs.field(6).isNull() ? 0 : rs.field(6).toDouble();
            g.numContrato = inteiro(7);
            g.numAnexo = inteiro(8);
            g.empresaFaturada = inteiro(9) == 1 ? g.empresaInst : inteiro(5);
            g.descricao = rs.field(10).isNull() ? QString() : rs.field(10).toString();
            g.vezesAdesao = inteiro(11) > 1 ? inteiro(11) : 1;
            g.inicio = rs.field(12).isNull() ? rt::Date() : CampoData(rs.field(12));
        });
    if (!leu)
        throw ErroConversao(QString::fromUtf8("não foi possível ler o contrato gravado"));
    return g;
}

bool FaturaPrimeiroGatewayGravado(long idContrato, const ContratoGravado& gravado)
{
    // Whether it had been invoiced before only words the editors' notices; it is never invoiced twice,
    // and what cannot be known raises.
    (void)FaturaAdesaoPrimeiroGateway(gravado.numContrato, gravado.numAnexo, gravado.empresaFaturada, gravado.descricao, gravado.totalAdesao,
                                gravado.vezesAdesao, gravado.inicio);
    if (IncluiSATStartup(gravado.empresaInst, idContrato, gravado.descricao) > 0)
        return true;
    GravaLog(QStringLiteral("FaturaPrimeiroGatewayGravado - Erro: SAT de start-up não gravada, contrato ") + QString::number(gravado.numContrato)
             + u'/' + QString::number(gravado.numAnexo));
    return false;
}

// could not ask: a gateway whose name could not be read is named by its number.
QString MsgGatewayTrocadoContrato(const QString& oQue, long gwCarregado, long gwGravado)
{
    auto nome = [](long gw) {
        bool leu = true;
        // acts on nothing: the message names the gateway, by its number when its name could not be read.
        const QString n = RetornaControllerName(gw, &leu).trimmed();
        return n.isEmpty() ? QString::number(gw) : n;
    };
    QString texto = QStringLiteral("O ") + oQue + QString::fromUtf8(" foi gravado. Enquanto esta tela estava aberta, outro usuário trocou o gateway do ")
        + oQue + QStringLiteral(": ");
    texto += gwGravado > 0 ? QString::fromUtf8("agora ele está ligado ao gateway ") + nome(gwGravado)
                           : QString::fromUtf8("agora ele não tem gateway");
    if (gwCarregado > 0)
        texto += QStringLiteral(", e o gateway ") + nome(gwCarregado) + QString::fromUtf8(" não foi alterado");
    return texto + u'.';
}

QString FalhaGravacaoContrato(const QString& oQue, const QString& falha, bool portalTrocado, long idContrato, long gwNovo,
                              const VinculoPortalAnterior& anterior)
{
    QString texto = QStringLiteral("O ") + oQue + QString::fromUtf8(" não foi gravado: ") + falha;
    if (portalTrocado && !DesfazVinculoNoPortal(idContrato, gwNovo, anterior))
        texto += QString::fromUtf8("\nAtenção: no portal o gateway ficou ligado ao ") + oQue + QStringLiteral(" (ID ")
            + QString::number(idContrato) + QString::fromUtf8("); corrija o vínculo pela tela de gateways.");
    return texto;
}

void OfereceProRata(const LinhasCarregadas& linhas, bool conferida, const QDateTime& inicio, double totalAntes,
                    const QString& gravado)
{
    QString aviso;
    if (!conferida)
        aviso = MsgProRataOutroUsuario(false);
    else if (MsgBox(QString::fromUtf8("Deseja cobrar mensalidade pró-rata ?"), vbYesNo | vbQuestion) == vbYes)
        aviso = CobraProRataConferida(linhas, inicio, rt::DataHora(QDate::currentDate().addDays(7)), totalAntes);
    if (!aviso.isEmpty())
        MsgBox(gravado + aviso, vbExclamation);
}
