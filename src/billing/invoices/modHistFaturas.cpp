#include "billing/invoices/modHistFaturas.h"

#include "contracts/registry/modContratos.h"
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/files/modLog.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"

#include <cmath>

namespace {

// A date column that holds a date of a year after 2000 (older dates stand for "none").
bool dataDepoisDe2000HF(const QVariant& v)
{
    if (v.isNull())
        return false;
    const QDateTime d = v.toDateTime();
    return d.isValid() && d.date().year() > 2000;
}

long inteiroHF(double valor, const char* coluna)
{
    const auto n = rt::CLng(valor);
    if (!n)
        throw ErroConversao(QString::fromLatin1(coluna) + QString::fromUtf8(" fora do intervalo"));
    return long(*n);
}

QString dataHF(const QDateTime& d) { return rt::Format(d, u"dd/mm/yyyy"); }

QString periodoHF(const QDateTime& d) { return dataDepoisDe2000HF(d) ? rt::Format(d, u"dd/mmm") : QStringLiteral("-x-"); }

} // namespace

RegHistFatura::RegHistFatura() : DataMov(rt::DataZero()), Vencto(rt::DataZero()), IniPeriodo(rt::DataZero()), FimPeriodo(rt::DataZero()) {}

QString MontaBuscaHistFat(long idEmpresa, long numContrato, long numAnexo, bool todos)
{
    QString sql = QStringLiteral("SELECT DATA_FATURA, NUM_CONTRATO, NUM_ANEXO, DESCRICAO, VALOR_REAL, NUMFATURA, ID_REG_FAT, "
                                 "VENCIMENTO, CODIGO_ERP, ERP_VENCTO, ERP_NFISCAL, INICIO_PERIODO, FINAL_PERIODO "
                                 "FROM QVR_FATCONTRATOS WHERE FATURADO=1");
    if (numContrato >= 1)
        sql += QStringLiteral(" AND NUM_CONTRATO=") + QString::number(numContrato) + QStringLiteral(" AND NUM_ANEXO=")
            + QString::number(numAnexo);
    else
        sql += QStringLiteral(" AND ID_EMPRESA=") + QString::number(idEmpresa);
    if (!todos)
        sql += QStringLiteral(" AND VALOR_REAL<>0");
    return sql + QStringLiteral(" ORDER BY DATA_FATURA DESC");
}

namespace {

// The service orders a history lists: solved, billed, of some value.
const QString kSATsDoHistorico = QStringLiteral("STATUS=2 AND VALOR>0 AND FATURADO=1");

} // namespace

QString MontaBuscaHistSATs(long idEmpresa)
{
    QString sql = QStringLiteral("SELECT ID_SAT, DATA_FATURA, PROVIDENCIA, VALOR, CODIGO_ERP, VENCIMENTO FROM QVR_SERVICOS WHERE ")
                  + kSATsDoHistorico;
    if (idEmpresa > 0)
        sql += QStringLiteral(" AND ID_EMPRESA=") + QString::number(idEmpresa);
    return sql + QStringLiteral(" ORDER BY DATA_FATURA DESC");
}

RegHistFatura LeHistFat(db::Recordset& rs)
{
    RegHistFatura r;
    r.ID = CampoLong(rs.field(QStringLiteral("ID_REG_FAT")));
    r.DataMov = CampoData(rs.field(QStringLiteral("DATA_FATURA")));
    r.NumContr = long(rs.value(QStringLiteral("NUM_CONTRATO")).toLongLong());
    r.Valor = rs.value(QStringLiteral("VALOR_REAL")).toDouble();
    r.Descricao = rs.value(QStringLiteral("DESCRICAO")).toString().trimmed();
    if (r.Descricao.isEmpty()) {
        // The contract's description stands in the list and its spreadsheet: one that could not be read
        // is a history not read.
        bool leu = false;
        r.Descricao = RetornaDescricaoContrato(r.NumContr, long(rs.value(QStringLiteral("NUM_ANEXO")).toLongLong()), &leu).trimmed();
        if (!leu)
            throw ErroConversao(QString::fromUtf8("a descrição do contrato não pôde ser lida"), QStringLiteral("DESCRICAO"));
    }
    r.NotaFiscal = rs.value(QStringLiteral("NUMFATURA")).toString().trimmed();
    const QVariant nfERP = rs.value(QStringLiteral("ERP_NFISCAL"));
    if (!nfERP.isNull() && nfERP.toDouble() != 0)
        r.NotaFiscal = QString::number(inteiroHF(nfERP.toDouble(), "ERP_NFISCAL"));
    const QVariant vencto = rs.value(QStringLiteral("VENCIMENTO"));
    if (!vencto.isNull())
        r.Vencto = CampoData(rs.field(QStringLiteral("VENCIMENTO")));
    const QVariant venctoERP = rs.value(QStringLiteral("ERP_VENCTO"));
    if (dataDepoisDe2000HF(venctoERP))
        r.Vencto = venctoERP.toDateTime();
    // The number the code starts with, whatever the code holds after it; one too wide for a number
    // (an exponent) is shown as stored.
    const QVariant ov = rs.value(QStringLiteral("CODIGO_ERP"));
    if (!ov.isNull()) {
        const double n = rt::Val(ov.toString());
        if (std::abs(n) < 1e18)
            r.NumOV = std::llround(n);
        else
            r.OVComoGravado = ov.toString().trimmed();
    }
    const QVariant inicio = rs.value(QStringLiteral("INICIO_PERIODO"));
    if (dataDepoisDe2000HF(inicio))
        r.IniPeriodo = inicio.toDateTime();
    const QVariant fim = rs.value(QStringLiteral("FINAL_PERIODO"));
    if (dataDepoisDe2000HF(fim))
        r.FimPeriodo = fim.toDateTime();
    return r;
}

RegHistFatura LeHistSAT(db::Recordset& rs)
{
    RegHistFatura r;
    r.ID = CampoLong(rs.field(QStringLiteral("ID_SAT")));
    r.DataMov = CampoData(rs.field(QStringLiteral("DATA_FATURA")));
    r.NumContr = -1;
    r.Descricao = rs.value(QStringLiteral("PROVIDENCIA")).toString().trimmed();
    r.Valor = rs.value(QStringLiteral("VALOR")).toDouble();
    r.NotaFiscal = QStringLiteral("-x-");
    const QVariant vencto = rs.value(QStringLiteral("VENCIMENTO"));
    if (dataDepoisDe2000HF(vencto))
        r.Vencto = vencto.toDateTime();
    // An order that never went to the ERP keeps a blank code: it has no sales order.
    const QString codigo = rs.value(QStringLiteral("CODIGO_ERP")).toString().trimmed();
    if (!codigo.isEmpty()) {
        // A code the order's own box took that is no number ends no reading: the order is listed with
        // its code as stored, and the log says so.
        if (const auto n = InteiroGuardado(codigo)) {
            r.NumOV = *n;
        } else {
            r.OVComoGravado = codigo;
            GravaLog(QStringLiteral("BuscaHistSATs - Erro: ") + QString::fromUtf8("CODIGO_ERP não numérico: ") + codigo
                     + QStringLiteral(" (ID_SAT ") + QString::number(r.ID) + u')');
        }
        r.NotaFiscal = QStringLiteral("BAAN");
    }
    return r;
}

namespace {

// Appends every row of `sql` to the history; a row dated after the running maximum (or on it, with
// `empateConta`) becomes the latest one.
void leHistoricoHF(const QString& sql, RegHistFatura (*ler)(db::Recordset&), bool empateConta, HistoricoFaturas& h,
                   QDateTime& maxima)
{
    // Read whole first: a row's reader may look up its contract on the same connection.
    auto rs = ConexaoAberta(cnLocal).openRecordsetWhole(sql);
    try {
        for (; !rs->eof(); rs->moveNext()) {
            h.linhas.append(ler(*rs));
            const QDateTime& data = h.linhas.last().DataMov;
            if (data > maxima || (empateConta && data == maxima)) {
                maxima = data;
                h.ultima = int(h.linhas.size()) - 1;
            }
        }
    } catch (...) {
        rs->close();
        throw;
    }
    rs->close();
}

} // namespace

bool BuscaHistSATs(long idEmpresa, HistoricoFaturas& historico, QDateTime& maxima)
{
    if (idEmpresa <= 0)
        return true;
    CursorAmpulheta ampulheta;
    try {
        // An order dated on the day of the latest invoice row leaves that row current.
        leHistoricoHF(MontaBuscaHistSATs(idEmpresa), LeHistSAT, false, historico, maxima);
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("BuscaHistSATs - Erro: ") + DescricaoErro(e));
        return false;
    }
    return true;
}

bool BuscaHistoricoFaturas(long idEmpresa, long numContrato, long numAnexo, bool todos, HistoricoFaturas& historico)
{
    CursorAmpulheta ampulheta;
    HistoricoFaturas novo;
    QDateTime maxima = rt::DataZero();
    try {
        leHistoricoHF(MontaBuscaHistFat(idEmpresa, numContrato, numAnexo, todos), LeHistFat, true, novo, maxima);
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("BuscaHistFat - Erro: ") + DescricaoErro(e));
        return false;
    }
    if (!BuscaHistSATs(idEmpresa, novo, maxima))
        return false;
    historico = std::move(novo);
    return true;
}

QVariant ValorCelulaHist(const RegHistFatura& r, int coluna)
{
    switch (coluna) {
    case hfData:
        return r.DataMov;
    case hfContrato:
        return qlonglong(r.NumContr);
    case hfDescricao:
        return r.Descricao;
    case hfValor:
        return r.Valor;
    case hfVencto:
        return r.Vencto;
    case hfOV:
        return r.OVComoGravado.isEmpty() ? QVariant(qlonglong(r.NumOV)) : QVariant(r.OVComoGravado);
    case hfNF:
        // Invoice numbers sort as numbers (those that read back as the same text); the markers of
        // service orders and rows without a number sort after them.
        if (SoDigitos(r.NotaFiscal) && r.NotaFiscal.size() < 19 && (r.NotaFiscal.size() == 1 || !r.NotaFiscal.startsWith(u'0')))
            return r.NotaFiscal.toLongLong();
        return r.NotaFiscal;
    case hfDe:
        return r.IniPeriodo;
    case hfAte:
        return r.FimPeriodo;
    default:
        return {};
    }
}

QString TextoCelulaHist(int coluna, const QVariant& valor)
{
    switch (coluna) {
    case hfData:
    case hfVencto:
        return dataHF(valor.toDateTime());
    case hfContrato: {
        const long n = long(valor.toLongLong());
        return n < 0 ? QStringLiteral("SAT") : n == 0 ? QStringLiteral("-x-") : rt::Format(double(n), u"#####0");
    }
    case hfDescricao:
        return valor.toString();
    case hfValor:
        return valor.toDouble() != 0 ? rt::Format(valor.toDouble(), u"##,###,##0.00") : QStringLiteral("-x-");
    case hfOV:
        if (valor.typeId() == QMetaType::QString)
            return valor.toString();
        return valor.toLongLong() < 1 ? QStringLiteral("-x-") : QString::number(valor.toLongLong());
    case hfNF:
        return valor.toString().isEmpty() ? QStringLiteral("-") : valor.toString();
    case hfDe:
    case hfAte:
        return periodoHF(valor.toDateTime());
    default:
        return {};
    }
}

ValorEntregue SATDoHistorico(long idEmpresa, long idSat)
{
    return {QStringLiteral("QVR_SERVICOS"), QStringLiteral("ID_SAT=") + QString::number(idSat),
            CondicaoNumero(QStringLiteral("ID_EMPRESA"), idEmpresa) + QStringLiteral(" AND ") + kSATsDoHistorico,
            QString::fromUtf8("Esta Ordem de Serviço foi alterada ou transferida para outra empresa"),
            QString::fromUtf8("Esta Ordem de Serviço foi excluída")};
}
