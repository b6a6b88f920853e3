#include "billing/invoices/modFaturaContrato.h"

#include "billing/accounts/modContasCorrentes.h"
#include "contracts/monitoring/modGravaContrato.h"
#include "contracts/registry/modReajuste.h"
#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/db/Connection.h"
#include "core/files/modLog.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "core/text/modUtilitarios.h"
#include "portal/services/modGateways.h"
#include "portal/services/modPontosMedicao.h"

#include <QVector>

#include <cmath>
#include <optional>

namespace {

// One contract row as the charge reads it; Null columns are empty optionals.
struct ContratoProRata {
    long idContrato = 0;
    long numContrato = 0;
    long numAnexo = 0;
    long tipo = 0;
    std::optional<long> idEmpresaCont, idEmpresaInst;
    long faturaEmpresaInst = 0;
    QString descricao;
    std::optional<QDateTime> inicioContrato, rescisao, ultimaFatura, entrega;
    long tipoServItem1 = 0;
    long instalacao = 0;
    long controllerId = 0;
    long tipoServEsp = 0;
    std::optional<long> idComissao[2];
    std::optional<double> percComissao[2];
};

std::optional<long> longOuNulo(const db::Field& f)
{
    if (f.isNull())
        return std::nullopt;
    return CampoLong(f);
}
std::optional<QDateTime> dataOuNula(const db::Field& f)
{
    if (f.isNull())
        return std::nullopt;
    return CampoData(f);
}

const QString kColunasProRata = QStringLiteral(
    "SELECT ID_CONTRATO, NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, IDEMPRESA_INST, "
    "FATURA_EMPRESA_INST, DESCRICAO_CONT, DATA_INICIO_CONT, DATA_RESCISAO_CONT, DATA_ULT_FATURA, "
    "TIPO_SERV_ITEM_1, INSTALACAO_QVR, CONTROLLERID, DATA_ENTREGA, TIPO_SERV_ESP, IDEMPRESA_COMISSAO1, "
    "PERC_COMISSAO1, IDEMPRESA_COMISSAO2, PERC_COMISSAO2 FROM QVR_CONTRATOS");

ContratoProRata contratoDaLinha(db::Recordset* rs)
{
    ContratoProRata c;
    c.idContrato = CampoLong(rs->field(QStringLiteral("ID_CONTRATO")));
    c.numContrato = longOuNulo(rs->field(QStringLiteral("NUM_CONTRATO_CONT"))).value_or(0);
    c.numAnexo = longOuNulo(rs->field(QStringLiteral("NUM_ANEXO_CONT"))).value_or(0);
    c.tipo = longOuNulo(rs->field(QStringLiteral("TIPO_CONTRATO"))).value_or(-1);
    c.idEmpresaCont = longOuNulo(rs->field(QStringLiteral("IDEMPRESA_CONT")));
    c.idEmpresaInst = longOuNulo(rs->field(QStringLiteral("IDEMPRESA_INST")));
    c.faturaEmpresaInst = longOuNulo(rs->field(QStringLiteral("FATURA_EMPRESA_INST"))).value_or(0);
    c.descricao = rs->field(QStringLiteral("DESCRICAO_CONT")).toString().trimmed();
    c.inicioContrato = dataOuNula(rs->field(QStringLiteral("DATA_INICIO_CONT")));
    c.rescisao = dataOuNula(rs->field(QStringLiteral("DATA_RESCISAO_CONT")));
    c.ultimaFatura = dataOuNula(rs->field(QStringLiteral("DATA_ULT_FATURA")));
    c.tipoServItem1 = longOuNulo(rs->field(QStringLiteral("TIPO_SERV_ITEM_1"))).value_or(0);
    c.instalacao = longOuNulo(rs->field(QStringLiteral("INSTALACAO_QVR"))).value_or(0);
    c.controllerId = longOuNulo(rs->field(QStringLiteral("CONTROLLERID"))).value_or(0);
    c.entrega = dataOuNula(rs->field(QStringLiteral("DATA_ENTREGA")));
    c.tipoServEsp = longOuNulo(rs->field(QStringLiteral("TIPO_SERV_ESP"))).value_or(0);
    for (int k = 0; k < 2; ++k) {
        const QString sufixo = QString::number(k + 1);
        c.idComissao[k] = longOuNulo(rs->field(QStringLiteral("IDEMPRESA_COMISSAO") + sufixo));
        const db::Field perc = rs->field(QStringLiteral("PERC_COMISSAO") + sufixo);
        if (!perc.isNull())
            c.percComissao[k] = perc.toDouble();
    }
    return c;
}

// The rows to charge, to know which there are; each is charged from its row read again inside its
// own transaction.
QVector<ContratoProRata> leContratosProRata(long numContrato, long numAnexo)
{
    auto rs = ConexaoAberta(cnLocal).openRecordset(kColunasProRata + QStringLiteral(" WHERE NUM_CONTRATO_CONT=") + QString::number(numContrato)
                                                   + QStringLiteral(" AND NUM_ANEXO_CONT=") + QString::number(numAnexo));
    QVector<ContratoProRata> linhas;
    for (; !rs->eof(); rs->moveNext())
        linhas.append(contratoDaLinha(rs.get()));
    rs->close();
    return linhas;
}

// One row as it stands, taken for the charge's transaction (nothing when it is gone).
std::optional<ContratoProRata> leContratoProRata(db::Connection& c, long idContrato)
{
    auto rs = c.openRecordsetWhole(QString(kColunasProRata).replace(QStringLiteral(" FROM QVR_CONTRATOS"),
                                                                    QStringLiteral(" FROM QVR_CONTRATOS WITH (UPDLOCK, HOLDLOCK)"))
                                   + QStringLiteral(" WHERE ID_CONTRATO=") + QString::number(idContrato));
    if (rs->eof())
        return std::nullopt;
    return contratoDaLinha(rs.get());
}

QDateTime umDia(const QDateTime& d, int dias) { return rt::DateAdd(u"d", dias, d); }

// The readjustment factor of the charge. A factor that could not be worked out (a month missing
// from the index series, the database unreadable) is not taken for "no readjustment"; the months
// missing go to `motivo`.
double fatorProRata(long numContrato, long numAnexo, const QDateTime& referencia, const QDateTime& inicio, QString& motivo)
{
    bool calculou = true;
    const double fator = CalculaValorReajContrato(numContrato, numAnexo, referencia, inicio, &calculou, &motivo);
    if (!calculou)
        throw ErroConversao(QString::fromUtf8("fator de reajuste do contrato ") + QString::number(numContrato) + u'/'
                            + QString::number(numAnexo) + QString::fromUtf8(" não calculado"));
    return fator;
}

void exige(bool ok, const QString& oque)
{
    if (!ok)
        throw ErroConversao(oque + QString::fromUtf8(" não gravado"));
}

// Charges one row: the amount charged, or nothing when the row is not to be charged. Throws on a
// failure; the caller's transaction then undoes what the row wrote.
std::optional<double> cobraContrato(const ContratoProRata& c, long numArgumento, const QDateTime& inicioArg, const QDateTime& fimArg,
                                    double valorMensal, QString& motivo)
{
    if (!c.idEmpresaCont)
        throw ErroConversao(QString::fromUtf8("contrato ") + QString::number(numArgumento) + QString::fromUtf8(" sem empresa contratante"));
    const QDateTime inicioContrato = c.inicioContrato.value_or(inicioArg);
    const QDateTime ultimaFatura = c.ultimaFatura.value_or(rt::DataHora(QDate(2000, 1, 1)));
    const bool primeiraCobranca = !c.ultimaFatura.has_value();

    QDateTime inicio = inicioArg, fim = fimArg;
    if (c.inicioContrato && *c.inicioContrato > inicio)
        inicio = *c.inicioContrato;
    if (ultimaFatura > inicio)
        inicio = ultimaFatura;
    // The days up to the last invoice date were billed by an earlier charge: this one starts the day
    // after, on a monitoring contract as on an annex.
    if (!(inicio > ultimaFatura))
        inicio = umDia(ultimaFatura, 1);
    const QDateTime rescisao = c.rescisao.value_or(rt::DataHora(QDate(QDate::currentDate().year() + 10, 1, 1)));
    if (rescisao < fim)
        fim = rescisao;
    if (inicio > fim)
        return std::nullopt;
    const QDateTime dataFatura = umDia(fim, 1);

    const bool monitoracao = c.tipo == 0;
    if (monitoracao ? c.numAnexo > 0 : c.numAnexo == 0)
        return std::nullopt;

    const double valor = rt::Round(valorMensal, 2);
    double valorCobrado = 0;
    if (monitoracao) {
        const double meses = ContaMesesPeriodo(inicio, fim, RetornaDiasMes(fim));
        const double fator = fatorProRata(c.numContrato, 0, inicioContrato, inicio, motivo);
        valorCobrado = Trunca(fator * meses * valor, 2);
        exige(IncluiLinhaFatContrato(numArgumento, 0, dataFatura, *c.idEmpresaCont, valor, valorCobrado, inicio, fim,
                                     DetalhesFaturaContrato(c.numContrato, c.descricao, valorCobrado), c.descricao),
              QStringLiteral("a fatura"));
    } else {
        if (primeiraCobranca && c.tipoServItem1 == 1) {
            QDateTime inicioServico;
            if (c.instalacao == 1) {
                if (c.controllerId == 0)
                    return std::nullopt;
                // The start of service is the first reading of the gateway's measurement point. Without
                // the portal it cannot be known, and the charge is not made from the contract's start.
                if (!cnWeb || !cnWeb->isOpen())
                    throw ErroConversao(QString::fromUtf8("sem o portal não se sabe o início do serviço do anexo ")
                                        + QString::number(c.numAnexo));
                // A point or a first reading that could not be read is no "nothing found": the charge
                // would start at the contract's start.
                bool leuPonto = true, leuLeitura = true;
                const long ponto = RetornaSubstationID(c.controllerId, &leuPonto);
                if (leuPonto)
                    inicioServico = RetornaPrimeiraLeitura(ponto, &leuLeitura);
                if (!leuPonto || !leuLeitura) {
                    motivo = QString::fromUtf8("O início do serviço do anexo ") + QString::number(c.numAnexo)
                        + QString::fromUtf8(" não pôde ser lido no portal");
                    throw ErroConversao(motivo);
                }
                if (inicioServico > rt::Now())
                    return std::nullopt;
            } else {
                if (!c.entrega)
                    return std::nullopt;
                inicioServico = umDia(*c.entrega, 6);
            }
            if (inicioServico > inicio)
                inicio = inicioServico;
        }
        if (fim < inicio)
            return std::nullopt;
        const double meses = ContaMesesPeriodo(inicio, fim, 30);
        const double fator = fatorProRata(c.numContrato, c.numAnexo, inicioContrato, inicio, motivo);
        valorCobrado = Trunca(fator * meses * valor, 2);
        const long empresa = c.faturaEmpresaInst > 0 ? c.idEmpresaInst.value_or(*c.idEmpresaCont) : *c.idEmpresaCont;
        double movimento = valorCobrado;
        exige(IncluiContaCorrente(empresa, dataFatura, numArgumento, c.numAnexo, c.descricao, movimento,
                                  DetalhesAnexoProRata(valor, fator, inicio, fim), c.tipoServEsp != 0 ? tmCredito : tmDebito),
              QStringLiteral("o movimento do anexo"));
    }

    for (int k = 0; k < 2; ++k) {
        if (!c.idComissao[k] || *c.idComissao[k] <= 0 || !c.percComissao[k] || *c.percComissao[k] == 0)
            continue;
        const double taxa = *c.percComissao[k];
        double comissao = std::fabs(taxa * valorCobrado / 100.0);
        exige(IncluiContaCorrente(*c.idComissao[k], dataFatura, 0, 0,
                                  QString::fromUtf8("Comissão ") + rt::Format(taxa, u"##0.00") + QStringLiteral("% - Contrato ")
                                      + QString::number(numArgumento),
                                  comissao, DetalhesComissaoProRata(c.numContrato, c.numAnexo, valorCobrado, inicio, fim),
                                  taxa > 0 ? tmCredito : tmDebito),
              QString::fromUtf8("a comissão ") + QString::number(k + 1));
    }

    // Over the last invoice date this charge started from: a charge another workstation made meanwhile
    // moved it on, and this one takes nothing back with it.
    db::Connection& conexao = ConexaoAberta(cnLocal);
    conexao.clearErrors();
    long long linhas = 0;
    exige(ExecutaSQL(conexao, QStringLiteral("UPDATE QVR_CONTRATOS SET DATA_ULT_FATURA=") + FormatDateSQL(fim, intTipoBanco, true)
                                  + QStringLiteral(" WHERE ID_CONTRATO=") + QString::number(c.idContrato)
                                  + (c.ultimaFatura ? QStringLiteral(" AND DATA_ULT_FATURA<=") + FormatDateSQL(*c.ultimaFatura, intTipoBanco, true)
                                                    : QStringLiteral(" AND DATA_ULT_FATURA IS NULL")),
                     nullptr, &linhas)
              && conexao.errors().isEmpty(),
          QStringLiteral("DATA_ULT_FATURA"));
    if (linhas == 0) {
        motivo = QString::fromUtf8("Outro usuário cobrou o contrato ") + QString::number(numArgumento)
            + QString::fromUtf8(" enquanto esta cobrança era feita");
        throw ErroConversao(motivo);
    }
    return valorCobrado;
}

} // namespace

double RetornaDiasMes(const QDateTime& data)
{
    const QDate d = data.date();
    switch (d.month()) {
    case 2:
        return QDate::isLeapYear(d.year()) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

double ContaMesesPeriodo(const QDateTime& inicio, const QDateTime& fim, double divisor)
{
    QDateTime d = umDia(fim, 1);
    double meses = 0;
    const QDateTime umMesDepois = rt::DateAdd(u"m", 1, inicio);
    while (d > inicio) {
        if (d < umMesDepois)
            return meses + double(rt::DateDiff(u"d", inicio, d)) / divisor;
        meses += 1;
        d = rt::DateAdd(u"m", -1, d);
    }
    return meses;
}

QString DetalhesAnexoProRata(double valor, double fator, const QDateTime& inicio, const QDateTime& fim)
{
    QString t = QStringLiteral("Valor Contratado: R$ ") + rt::Format(valor, u"###,###,##0.00");
    if (fator != 1.0)
        t += QStringLiteral(" - Reajuste: ") + rt::Format(Trunca((fator - 1) * 100, 2), u"##0.00") + u'%';
    return t + QStringLiteral(" - Periodo: ") + rt::Format(inicio, u"dd/mmm") + QStringLiteral(" a ") + rt::Format(fim, u"dd/mmm");
}

QString DetalhesComissaoProRata(long numContrato, long numAnexo, double valor, const QDateTime& inicio, const QDateTime& fim)
{
    return QStringLiteral("Contrato ")
        + FormataString(rt::Format(double(numContrato), u"##000") + u'/' + rt::Format(double(numAnexo), u"##000"), 12, false)
        + QStringLiteral(" - Valor: R$ ") + rt::Format(valor, u"###,###,##0.00") + QStringLiteral(" - ")
        + rt::Format(inicio, u"dd/mmm/yyyy") + QStringLiteral(" a ") + rt::Format(fim, u"dd/mmm/yyyy");
}

QString ResultadoProRata::aviso() const
{
    if (!falhou)
        return {};
    const QString porque = motivo.isEmpty() ? QString() : u' ' + motivo + u'.';
    if (cobrados.isEmpty())
        return QString::fromUtf8("não foi possível cobrar a mensalidade pró-rata: nada foi cobrado.") + porque;
    return QString::fromUtf8("a mensalidade pró-rata foi cobrada só em parte. Cobrado: ") + cobrados.join(QStringLiteral("; "))
        + QString::fromUtf8(". Os demais registros do contrato não foram cobrados.") + porque;
}

ResultadoProRata FaturaContrato(long numContrato, long numAnexo, const QDateTime& inicio, const QDateTime& fim, double valorMensal)
{
    ResultadoProRata r;
    if (numContrato < 1 || inicio > fim)
        return r;
    try {
        const QVector<ContratoProRata> linhas = leContratosProRata(numContrato, numAnexo);
        for (const ContratoProRata& lida : linhas) {
            AvisoErroAdiado aviso;
            db::Transaction t(ConexaoAberta(cnLocal));
            // The row as it stands when it is charged: another workstation's charge since the list was
            // read moved its last invoice date, and these days are not billed twice.
            const std::optional<ContratoProRata> c = leContratoProRata(ConexaoAberta(cnLocal), lida.idContrato);
            if (!c)
                continue;
            if (const std::optional<double> cobrado = cobraContrato(*c, numContrato, inicio, fim, valorMensal, r.motivo)) {
                t.commit();
                r.cobrados << QStringLiteral("registro ") + QString::number(c->idContrato) + QStringLiteral(" (R$ ")
                        + rt::Format(*cobrado, u"###,###,##0.00") + u')';
            }
        }
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("FaturaContrato - Erro: ") + DescricaoErro(e));
        r.falhou = true;
    }
    return r;
}

// could not ask: the warning that nothing was charged (FaturaContrato marks the charge failed).
QString CobraProRataContrato(long numContrato, long numAnexo, const QDateTime& inicio, const QDateTime& fim, double valorMensal)
{
    return FaturaContrato(numContrato, numAnexo, inicio, fim, valorMensal).aviso();
}

namespace {
// The contract editors' pro-rata question charges through this routine.
const bool g_faturaContratoRegistrada = (RegistraFaturaContrato(CobraProRataContrato), true);
} // namespace
