#include "market/frmPrecosMAE.h"

#include "core/app/Globals.h"
#include "core/charts/QuadroGrafico.h"
#include "core/charts/modPeriodo.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

REGISTRA_FORM(frmPrecosMAE);

namespace {

// Price columns in the order of the week record.
const char* const kColunasPrecos[12] = {"SulLeve",       "SulMedia",      "SulPesada",      "SudesteLeve",
                                        "SudesteMedia",  "SudestePesada", "NordesteLeve",   "NordesteMedia",
                                        "NordestePesada", "NorteLeve",    "NorteMedia",     "NortePesada"};
// First price field of each submarket entry of cboIndicador (Sul, Sudeste, Norte, Nordeste).
const int kPrimeiroPreco[4] = {0, 3, 9, 6};

const QString kPrecosNaoLidos = QString::fromUtf8("Não foi possível ler os preços do período no banco de dados.");
const QString kPlanilhaNaoGerada = QString::fromUtf8("A planilha não foi gerada.");

double PrecoDaColuna(const db::Field& campo)
{
    if (campo.isNull())
        throw ErroConversao(QString::fromUtf8("Uso inválido de Null"));
    return campo.toDouble();
}

} // namespace

frmPrecosMAE::frmPrecosMAE() : Form(QStringLiteral("frmPrecosMAE"))
{
    setFechaComEsc(true);
    m_quadro = new QuadroGrafico(this, QString::fromUtf8("Preços CCEE"), QString::fromUtf8("Preços CCEE por Patamar"),
                                 QStringLiteral("Submercado:"));
    for (const char* r : {"Região Sul", "Região Sudeste", "Região Norte", "Região Nordeste"})
        AdicionaItem(m_quadro->cboIndicador, QString::fromUtf8(r));
    for (int meses : {2, 3, 4, 6, 12, 24, 36})
        AdicionaItem(m_quadro->cboPrazo, QStringLiteral("%1 meses").arg(meses), meses);
    m_quadro->cboIndicador->setCurrentIndex(-1);
    m_quadro->cboPrazo->setCurrentIndex(-1);
    GraficoPeriodo* g = m_quadro->Chart2D1;
    g->setUnidade(UnidadeTempo::Semana);
    g->setFormatoRotulo(QStringLiteral("dd/mm/yy"));
    g->setNomesSeries({QStringLiteral("Leve"), QString::fromUtf8("Média"), QStringLiteral("Pesada")});
    m_quadro->montaLayoutPadrao();

    connect(m_quadro->cmdOK, &QPushButton::clicked, this, &frmPrecosMAE::cmdOK_Click);
    connect(m_quadro->cboIndicador, &QComboBox::activated, this, [this] { cmdOK_Click(); });
    connect(m_quadro->cboPrazo, &QComboBox::activated, this, [this] { cboPrazo_Click(); });
    connect(m_quadro->imgExcel, &QToolButton::clicked, this, [this] { imgExcel_Click(); });
}

void frmPrecosMAE::Form_Load()
{
    resize(TwipsParaPixels(9555), TwipsParaPixels(6690));
    setFixedSize(size());
    CentralizaForm(this);
    m_quadro->cboIndicador->setCurrentIndex(1);
    m_quadro->cboPrazo->setCurrentIndex(3);
    cboPrazo_Click();
}

void frmPrecosMAE::Form_Activate() { cmdOK_Click(); }

void frmPrecosMAE::cboPrazo_Click()
{
    const int meses = m_quadro->mesesEscolhidos();
    if (meses > 0) {
        const PeriodoGrafico p = CalculaPeriodo(meses, true);
        dtaInicio = p.dtaInicio;
        dtaFim = p.dtaFim;
    }
    BuscaIndicadores(dtaInicio, dtaFim);
    cmdOK_Click();
}

void frmPrecosMAE::BuscaIndicadores(QDateTime inicio, const QDateTime& fim)
{
    if (!inicio.isValid() || !fim.isValid())
        return;
    inicio = RecuaParaSabado(inicio);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A period without rows is a period of empty weeks: never the weeks of an earlier period under
    // the new dates.
    const qint64 n = 1 + DiasEntre(inicio, fim) / 7;
    QVector<PrecoSemanaMAE> semanas(qMax<qint64>(n, 0));
    for (int i = 0; i < semanas.size(); ++i) {
        semanas[i].DataSemana = inicio.addDays(7 * i);
        semanas[i].precos.fill(MarcaSemValor);
    }
    arrPrecosSemana = semanas;
    try {
        QString sql = QStringLiteral("SELECT DataVigencia, SulLeve, ") +
                      QStringLiteral(" SulMedia, SulPesada, SudesteLeve, SudesteMedia, ") +
                      QStringLiteral(" SudestePesada, NordesteLeve, NordesteMedia, ") +
                      QStringLiteral(" NordestePesada, NorteLeve, NorteMedia, NortePesada ") +
                      QStringLiteral(" FROM ML_PRECOSMAE ") + QStringLiteral(" WHERE DataVigencia>=") +
                      FormatDateSQL(inicio, intTipoBanco, true) + QStringLiteral(" AND DataVigencia<=") +
                      FormatDateSQL(fim, intTipoBanco, true);
        auto rs = ConexaoAberta(cnWeb).openRecordset(sql);
        try {
            for (; !rs->eof(); rs->moveNext()) {
                const QDateTime vigencia = CampoData(rs->field(0));
                const qint64 k = DiasEntre(inicio, vigencia) / 7;
                if (k < 0 || k >= arrPrecosSemana.size())
                    continue;
                for (int c = 0; c < 12; ++c)
                    arrPrecosSemana[int(k)].precos[c] = PrecoDaColuna(rs->field(QLatin1String(kColunasPrecos[c])));
            }
        } catch (...) {
            rs->close();
            throw;
        }
        rs->close();
        m_precosLidos = true;
    } catch (const std::exception& e) {
        GravaLog(Name() + QStringLiteral(".BuscaIndicadores - Erro: ") + DescricaoErro(e));
        // Prices of part of the period would read as weeks without prices: the period shows none,
        // and the chart and the user are told that they could not be read.
        for (PrecoSemanaMAE& s : arrPrecosSemana)
            s.precos.fill(MarcaSemValor);
        m_precosLidos = false;
    }
    QApplication::restoreOverrideCursor();
    m_quadro->Chart2D1->setTextoSemValores(m_precosLidos ? GraficoPeriodo::textoPeriodoVazio() : kPrecosNaoLidos);
    if (!m_precosLidos)
        MsgBox(kPrecosNaoLidos, vbExclamation, windowTitle());
}

void frmPrecosMAE::cmdOK_Click()
{
    try {
        Window = dtaInicio.isValid() && dtaFim.isValid() ? int(DiasEntre(dtaInicio, dtaFim) / 7) : 0;
        if (Window <= 0)
            return;
        if (arrPrecosSemana.size() < Window)
            throw std::runtime_error("tabela de semanas menor que o período");
        const int submercado = qBound(0, m_quadro->cboIndicador->currentIndex(), 3);
        GraficoPeriodo::Tabela DataArray(3, QVector<float>(Window, MarcaSemValor));
        for (int i = 0; i < Window; ++i)
            for (int s = 0; s < 3; ++s) {
                DataArray[s][i] = ValorGrafico(arrPrecosSemana[i].precos[kPrimeiroPreco[submercado] + s]);
            }
        RepaintChart(DataArray, dtaInicio, Window);
        m_quadro->cboIndicador->setFocus();
    } catch (const std::exception& e) {
        GravaLog(Name() + QStringLiteral(".cmdOK_Click - Erro: ") + QString::fromUtf8(e.what()));
    }
}

void frmPrecosMAE::RepaintChart(const GraficoPeriodo::Tabela& DataArray, const QDateTime& StartDate, int Window)
{
    m_quadro->Chart2D1->RepaintChart(DataArray, StartDate, Window);
}

QString frmPrecosMAE::imgExcel_Click()
{
    // Prices that could not be read are no prices of 0: no spreadsheet is written of them.
    if (!m_precosLidos) {
        GravaLog(QStringLiteral("imgExcel_Click - Erro: os preços do período não foram lidos"));
        MsgBox(kPrecosNaoLidos + QChar(13) + kPlanilhaNaoGerada, vbExclamation, windowTitle());
        return {};
    }
    QVector<QVector<CelulaCabecalho>> cabecalhos(2);
    cabecalhos[0] = {{1, QStringLiteral("Data")}, {2, QStringLiteral("Sul")}, {5, QStringLiteral("Sudeste")},
                     {8, QStringLiteral("Norte")}, {11, QStringLiteral("Nordeste")}};
    for (int g = 0; g < 4; ++g) {
        cabecalhos[1].append({2 + 3 * g, QStringLiteral("Leve")});
        cabecalhos[1].append({3 + 3 * g, QString::fromUtf8("Média")});
        cabecalhos[1].append({4 + 3 * g, QStringLiteral("Pesada")});
    }
    // Every week but the one that holds yesterday, as the chart shows them; Norte before Nordeste.
    QVector<LinhaPlanilha> linhas;
    for (int i = 0; i + 1 < arrPrecosSemana.size(); ++i) {
        LinhaPlanilha l;
        l.data = rt::Format(arrPrecosSemana[i].DataSemana, u"dd/mm/yyyy");
        for (int submercado = 0; submercado < 4; ++submercado)
            for (int s = 0; s < 3; ++s) {
                const double v = arrPrecosSemana[i].precos[kPrimeiroPreco[submercado] + s];
                l.valores.append(Trunca(SemValor(float(v)) ? 0.0 : v, 2));
            }
        linhas.append(l);
    }
    return GeraPlanilhaPeriodo(cabecalhos, linhas);
}
