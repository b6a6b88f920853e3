#include "contracts/registry/modReajuste.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/text/modLiterais.h"
#include "core/text/Runtime.h"
#include "portal/services/modGateways.h"

#include <QComboBox>
#include <QHash>

namespace {

void insereTextos(QWidget* form, const QString& nome, const QStringList& textos)
{
    if (auto* c = form ? qobject_cast<QComboBox*>(Controle(form, nome)) : nullptr)
        for (int i = 0; i < textos.size(); ++i)
            InsereItem(c, i, textos[i], 0);
}

QDate primeiroDoMes(const QDate& d) { return QDate(d.year(), d.month(), 1); }
int meses(const QDate& de, const QDate& ate) { return (ate.year() - de.year()) * 12 + (ate.month() - de.month()); }
int chaveMes(const QDate& d) { return d.year() * 12 + d.month() - 1; }

bool indiceDeNivel(short indice) { return indice == irIGPM || indice == irIPC || indice == irDolar; }

void informa(bool* calculou, bool valor)
{
    if (calculou)
        *calculou = valor;
}

} // namespace

QStringList TextosIndiceReajuste()
{
    return {QStringLiteral("Nenhum"), QStringLiteral("IGP-M (FGV)"), QStringLiteral("IPC (FIPE)"), QStringLiteral("INPC (IBGE)"),
            QString::fromUtf8("Dólar (Com)"), QStringLiteral("IPCA (IBGE)")};
}

QStringList TextosFrequenciaReajuste()
{
    return {QStringLiteral("Nenhum"), QStringLiteral("Anual"), QStringLiteral("Dia 1/ano"), QStringLiteral("Mensal"),
            QString::fromUtf8("Dia 1/mês")};
}

void PreencheCboIndiceReaj(QWidget* form) { insereTextos(form, QStringLiteral("cboIndiceReaj"), TextosIndiceReajuste()); }
void PreencheCboFreqReaj(QWidget* form) { insereTextos(form, QStringLiteral("cboFreqReaj"), TextosFrequenciaReajuste()); }

double CalculaIndiceReajuste(const QDateTime& inicio, const QDateTime& fim, short indice, short frequencia, bool* calculou,
                             QStringList* mesesFaltando)
{
    informa(calculou, true);
    if (mesesFaltando)
        mesesFaltando->clear();
    if (indice < irIGPM || indice > irIPCA || frequencia < frAnual || frequencia > frDia1Mes)
        return 1.0;
    if (!inicio.isValid() || !fim.isValid())
        return 1.0;
    const QDate ini = primeiroDoMes(inicio.date());
    const QDate ate = primeiroDoMes(fim.date());
    QDate w0 = ini, w1 = ini;
    int n = 0;
    switch (frequencia) {
    case frAnual:
        // Whole years only: the window ends on the last anniversary month not after the end month.
        while (meses(w1, ate) >= 12) {
            w1 = w1.addMonths(12);
            n += 12;
        }
        break;
    case frDia1Ano:
        w0 = QDate(ini.year(), 1, 1);
        w1 = QDate(ate.year(), 1, 1);
        n = meses(w0, w1);
        break;
    default:   // monthly, "Dia 1/mês"
        w1 = ate;
        n = meses(w0, w1);
        break;
    }
    if (n <= 0)
        return 1.0;
    const bool nivel = indiceDeNivel(indice);
    if (nivel) {
        // A level index compares the month before the start with the month before the end.
        w0 = w0.addMonths(-1);
        ++n;
    }

    // The series by month, in date order; the first row of a month stands for it.
    QHash<int, QVariant> serie;
    const bool ok = ConsultaPrimeiraLinha(
        cnLocal,
        QStringLiteral("SELECT DATA_SERIE, IGPM_FGV, IPC_FIPE, INPC_IBGE, ") + QStringLiteral(" DOLAR_COM, IPCA_IBGE FROM SERIES_ECONOMICAS ")
            + QStringLiteral(" WHERE DATA_SERIE>=") + FormatDateSQL(rt::DataHora(w0), intTipoBanco, true)
            + QStringLiteral(" AND DATA_SERIE<") + FormatDateSQL(rt::DataHora(w1), intTipoBanco, true)
            + QStringLiteral(" ORDER BY DATA_SERIE"),
        QStringLiteral("CalculaIndiceReajuste - Erro: "), [&](db::Recordset& rs) {
            for (; !rs.eof(); rs.moveNext()) {
                const db::Field data = rs.field(0);
                if (data.isNull())
                    continue;
                const int mes = chaveMes(CampoData(data).date());
                if (!serie.contains(mes))
                    serie.insert(mes, rs.field(indice).value());
            }
        });
    if (!ok) {
        informa(calculou, false);
        return 1.0;
    }
    auto valorDoMes = [&](const QDate& mes, double& v) {
        const QVariant x = serie.value(chaveMes(mes));
        if (x.isNull())
            return false;
        v = x.toDouble();
        return true;
    };

    // The months the factor needs that the series lacks: logged, named to the caller, and the
    // factor is then no readjustment (1.0) with `calculou` false.
    QStringList faltando;
    auto falta = [&](const QDate& mes) { faltando << mes.toString(QStringLiteral("MM/yyyy")); };
    auto semCalculo = [&] {
        GravaLog(QStringLiteral("CalculaIndiceReajuste - Erro: mês sem valor na série: ") + faltando.join(QStringLiteral(", ")));
        if (mesesFaltando)
            *mesesFaltando = faltando;
        informa(calculou, false);
        return 1.0;
    };

    if (!nivel) {
        // Percentages of each month of the window, compounded; every month must be in the series.
        double fator = 1.0;
        for (int i = 0; i < n; ++i) {
            double v = 0;
            if (!valorDoMes(w0.addMonths(i), v))
                falta(w0.addMonths(i));
            else
                fator *= 1.0 + v / 100.0;
        }
        return faltando.isEmpty() ? fator : semCalculo();
    }
    // Levels: the month before the end over the month before the start.
    double primeiro = 0, ultimo = 0;
    const QDate mesUltimo = w0.addMonths(n - 1);
    if (!valorDoMes(w0, primeiro) || primeiro == 0)
        falta(w0);
    if (!valorDoMes(mesUltimo, ultimo) || ultimo == 0)
        falta(mesUltimo);
    return faltando.isEmpty() ? ultimo / primeiro : semCalculo();
}

void BuscaDadosNegociados(long numContrato, long numAnexo, QDateTime& dataBase, double& valor, bool* consultou)
{
    Consultou(consultou);
    valor = 0;
    dataBase = rt::DataHora(QDate(1900, 1, 1));
    // A Null value or date is a contract never negotiated, which the database did answer: logged as
    // the stored row's fault, never as a read that could not be made.
    QString nulo;
    const bool leu = ConsultaPrimeiraLinha(cnLocal,
                                           QStringLiteral("SELECT VALOR_NEGOCIADO, DATABASE_NEGOCIADA ") + QStringLiteral(" FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=")
                                               + QString::number(numContrato) + QStringLiteral(" AND NUM_ANEXO_CONT=") + QString::number(numAnexo),
                                           QStringLiteral("BuscaDadosNegociados - Erro: "), [&](db::Recordset& rs) {
                                               const db::Field v = rs.field(0);
                                               if (v.isNull()) {
                                                   nulo = QStringLiteral("VALOR_NEGOCIADO");
                                                   return;
                                               }
                                               valor = v.toDouble();
                                               if (rs.field(1).isNull())
                                                   nulo = QStringLiteral("DATABASE_NEGOCIADA");
                                               else
                                                   dataBase = CampoData(rs.field(1));
                                           });
    if (leu && !nulo.isEmpty())
        GravaLog(QString::fromUtf8("BuscaDadosNegociados - Erro: Uso inválido de Null (coluna ") + nulo + u')');
    Consultou(consultou, leu);
}

bool SubDadosReajuste(long numContrato, long numAnexo, short& indice, short& frequencia, QDateTime& dataBase,
                      const QDateTime& referencia)
{
    indice = 0;
    frequencia = 0;
    dataBase = rt::DataHora(QDate(QDate::currentDate().year() + 10, 1, 1));
    QString sql = QStringLiteral("SELECT INDICE_REAJUSTE_CONT, FREQUENCIA_REAJUSTE_CONT, ") + QStringLiteral(" DATA_INICIO_CONT, DATA_BASE_REAJ ");
    // An annex is readjusted as its franchise contract.
    if (numAnexo > 0)
        sql += QStringLiteral(" FROM QVR_CONTRATOS WHERE TIPO_CONTRATO=1 ") + QStringLiteral(" AND NUM_CONTRATO_CONT=") + QString::number(numContrato);
    else
        sql += QStringLiteral(" FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=") + QString::number(numContrato)
               + QStringLiteral(" AND NUM_ANEXO_CONT=") + QString::number(numAnexo);
    const bool ok = ConsultaPrimeiraLinha(cnLocal, sql, QStringLiteral("SubDadosReajuste - Erro: "), [&](db::Recordset& rs) {
        if (!rs.field(0).isNull())
            indice = CampoInt(rs.field(0));
        if (!rs.field(1).isNull())
            frequencia = CampoInt(rs.field(1));
        if (!rs.field(3).isNull())
            dataBase = CampoData(rs.field(3));
    });
    if (!ok)
        return false;
    if (!(dataBase < referencia)) {
        dataBase = referencia;
    } else {
        switch (frequencia) {
        case frAnual:
            while (dataBase.addYears(1) <= referencia)
                dataBase = dataBase.addYears(1);
            break;
        case frDia1Ano:
            dataBase = rt::DataHora(QDate(referencia.date().year(), 1, 1));
            break;
        case frMensal:
            while (dataBase.addMonths(1) <= referencia)
                dataBase = dataBase.addMonths(1);
            break;
        case frDia1Mes:
            dataBase = rt::DataHora(QDate(referencia.date().year(), referencia.date().month(), 1));
            break;
        default:
            break;
        }
    }
    // A negotiation that could not be read is no "not negotiated": the base date would be the wrong one.
    QDateTime negociada;
    double valor = 0;
    bool leuNegociacao = true;
    BuscaDadosNegociados(numContrato, numAnexo, negociada, valor, &leuNegociacao);
    if (!leuNegociacao)
        return false;
    if (valor > 0.01 && negociada.date().year() > 2000)
        dataBase = negociada;
    return true;
}

QString AvisoReajusteNaoCalculado(short indice, const QStringList& mesesFaltando)
{
    const QStringList nomes = TextosIndiceReajuste();
    const QString serie = QString::fromUtf8("Série ") + (indice >= 0 && indice < nomes.size() ? nomes[indice] : QString::number(indice));
    return mesesFaltando.isEmpty() ? serie + QString::fromUtf8(" não pôde ser lida: reajuste não calculado.")
                                   : serie + QString::fromUtf8(" incompleta: faltam ") + mesesFaltando.join(QStringLiteral(", "));
}

double CalculaValorReajContrato(long numContrato, long numAnexo, const QDateTime& inicio, const QDateTime& fim, bool* calculou,
                                QString* aviso)
{
    if (aviso)
        aviso->clear();
    short indice = 0, frequencia = 0;
    QDateTime base;
    if (!SubDadosReajuste(numContrato, numAnexo, indice, frequencia, base, inicio)) {
        informa(calculou, false);
        return 1.0;
    }
    QStringList faltando;
    const double fator = CalculaIndiceReajuste(base, fim, indice, frequencia, calculou, &faltando);
    if (aviso && !faltando.isEmpty())
        *aviso = AvisoReajusteNaoCalculado(indice, faltando);
    return fator;
}
