#include "portal/points/modConstantesPonto.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/text/Runtime.h"
#include "portal/services/modGateways.h"

namespace {

QString digitosConstante(long n) { return rt::Format(double(n), u"0"); }

const char* colunaDoCodigo(long codigo)
{
    switch (codigo) {
    case 1: return "Const_Ke";
    case 2: return "Const_RTP";
    case 3: return "Const_RTC";
    case 4: return "DemContratadaPontaSeco";
    case 5: return "DemContratadaPonta";
    case 6: return "DemContratadaFPontaSeco";
    case 7: return "DemContratadaForaPonta";
    case 9: return "ID_Concessionaria";
    case 10: return "TipoTarifa";
    case 11: return "AliquotaICMS";
    case 14: return "EST_Tipo";
    case 15: return "EST_CONS";
    case 17: return "EST_PRECO";
    default: return nullptr;
    }
}

QDateTime dezAnosAFrente() { return rt::DataHora(QDate::currentDate().addYears(10)); }

} // namespace

// could not ask: the not-found mark, which leaves the value unknown, and the constant is then not computed.
double BuscaParametro(long substationId, long codigo)
{
    double resultado = kParametroNaoEncontrado;
    const char* coluna = colunaDoCodigo(codigo);
    if (!coluna)
        return resultado;
    const QString sql = QStringLiteral("SELECT ") + QLatin1String(coluna) + QStringLiteral(" ") +
                        (codigo <= 3 ? QStringLiteral(" FROM SUBSTATIONS ") : QStringLiteral(" FROM DETALHESPONTOMEDICAO ")) +
                        QStringLiteral(" WHERE (SUBSTATIONID = ") + digitosConstante(substationId) + QStringLiteral(")");
    ConsultaPrimeiraLinha(cnWeb, sql, QStringLiteral("BuscaParametro: "), [&](db::Recordset& rs) {
        if (!rs.field(0).isNull())
            resultado = rs.field(0).toDouble();
    });
    return resultado;
}

void BuscaDadoCadastral(long substationId, long codigo, const QDateTime& instante, DadoCadastral& dado)
{
    dado.ValorDado = -1;
    const QDateTime inicioAberto = rt::DataHora(QDate(1900, 1, 1));
    dado.InicioValidade = inicioAberto;
    QDateTime limite = dezAnosAFrente();
    const QString sql = QStringLiteral("SELECT DC_Valor, DC_DTValidade FROM DADOSCADASTRAIS ") +
                        QStringLiteral(" WHERE (SubstationID=") + digitosConstante(substationId) + QStringLiteral(")") +
                        QStringLiteral(" AND (DC_GrandezaID=") + digitosConstante(codigo) + QStringLiteral(")") +
                        // Of two registrations on one date the one entered last corrects the other.
                        QStringLiteral(" ORDER BY DC_DTValidade DESC, DC_ID DESC");
    const bool leu = ConsultaPrimeiraLinha(cnWeb, sql, QStringLiteral("BuscaDadoCadastral: "), [&](db::Recordset& rs) {
        // Newest first: a registration after the instant ends the validity of the one that holds.
        for (; !rs.eof(); rs.moveNext()) {
            // A registration without a date starts no validity: passed over like one of 1900.
            if (rs.field(1).isNull())
                continue;
            const QDateTime validade = CampoData(rs.field(1));
            if (validade > instante) {
                limite = validade;
            } else if (validade > dado.InicioValidade) {
                if (rs.field(0).isNull())
                    throw ErroConversao(QStringLiteral("registro sem valor em ") + rt::Format(validade, u"dd/mm/yyyy hh:nn"));
                dado.ValorDado = rs.field(0).toDouble();
                dado.FimValidade = limite;
                dado.InicioValidade = validade;
                break;
            }
        }
    });
    if (!leu) {
        dado.ValorDado = -1;
        return;
    }
    if (dado.ValorDado < 0) {
        const double x = BuscaParametro(substationId, codigo);
        if (x != kParametroNaoEncontrado) {
            dado.ValorDado = x;
            dado.FimValidade = dezAnosAFrente();
        }
    }
}

bool AtualizaConstante(long substationId, const QDateTime& instante, double& constante, DadosCadastrais& dados,
                       bool forca)
{
    for (int i = 1; i <= 3; ++i) {
        if (forca || !(instante < dados[i].FimValidade))
            BuscaDadoCadastral(substationId, i, instante, dados[i]);
    }
    for (int i = 1; i <= 3; ++i) {
        if (dados[i].ValorDado < 0) {
            GravaLog(QStringLiteral("AtualizaConstante: a grandeza ") + digitosConstante(i) +
                     QStringLiteral(" do ponto ") + digitosConstante(substationId) +
                     QStringLiteral(" não tem valor conhecido no instante ") + rt::Format(instante, u"dd/mm/yyyy hh:nn"));
            return false;
        }
    }
    const double produto = dados[1].ValorDado * dados[2].ValorDado * dados[3].ValorDado;
    constante = produto == 0 ? 1 : produto;
    return true;
}
