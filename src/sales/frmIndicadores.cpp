#include "sales/frmIndicadores.h"

#include "core/app/Globals.h"
#include "core/charts/QuadroGrafico.h"
#include "core/charts/modPeriodo.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/grid/QuadroLista.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"
#include "shell/modDireitos.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

REGISTRA_FORM(frmIndicadores);

namespace {

const QString kIndicadoresNaoLidos = QString::fromUtf8("Não foi possível ler os indicadores do período no banco de dados.");

// The columns in the order of the statement.
const char* const kColunasIndicadores[frmIndicadores::kColunas] = {
    "ID_Vendas",          "ID_OPsPendentes",       "ID_OPsEntregues",       "ID_ContratosFaturados",
    "ID_OPsFaturar",      "ID_ContratosFaturar",   "ID_ContasCorrentesFaturar", "ID_SATsFaturar",
    "ID_ContratosPendentes", "ID_SATsFaturadas",   "ID_ContratosCarteira",  "ID_GWCelular",
    "ID_GWContrato",      "ID_GWTotal",            "ID_PontosConc",         "ID_PontosSetoriais",
    "ID_PontosVirtuais",  "ID_PontosUtilidades",   "ID_PontosTotal",        "ID_SaidasControle",
    "ID_GWsAVerificar",   "ID_SMSEnviadosTotal",   "ID_SMSEnviadosContratos", "ID_PontosComAnormalidades",
    "ID_GWsAtrasados",    "ID_PontosNaoConsolidados", "ID_GWsBercario",     "ID_ImplantPendentes",
    "ID_ValorOfertas",    "ID_NumOfertas",         "ID_PontosGestrixWeb"};

// Where column c of the statement is kept in the day record: ID_SaidasControle comes before
// ID_PontosTotal there.
int posicaoNoDia(int coluna)
{
    if (coluna == 18)
        return 19;
    if (coluna == 19)
        return 18;
    return coluna;
}

int posicaoDaColuna(const char* nome)
{
    for (int c = 0; c < frmIndicadores::kColunas; ++c)
        if (qstrcmp(kColunasIndicadores[c], nome) == 0)
            return posicaoNoDia(c);
    return -1;
}

struct Indicador {
    const char* legenda;
    const char* colunas[4];  // up to four, the rest nullptr
    int numero() const
    {
        int n = 0;
        while (n < 4 && colunas[n])
            ++n;
        return n;
    }
};

const Indicador kIndicadores[] = {
    {"Vendas", {"ID_Vendas"}},
    {"OPs Entregues", {"ID_OPsEntregues"}},
    {"Contratos Faturados", {"ID_ContratosFaturados"}},
    {"SATs Faturadas", {"ID_SATsFaturadas"}},
    {"OPs Pendentes", {"ID_OPsPendentes"}},
    {"Contratos Pendentes", {"ID_ContratosPendentes"}},
    {"OPs a Faturar", {"ID_OPsFaturar"}},
    {"SATs a Faturar", {"ID_SATsFaturar"}},
    {"Contratos a Faturar", {"ID_ContratosFaturar"}},
    {"Contas Correntes a Faturar", {"ID_ContasCorrentesFaturar"}},
    {"Contratos em Carteira", {"ID_ContratosCarteira"}},
    {"Total Faturado", {"ID_OPsEntregues", "ID_ContratosFaturados", "ID_SATsFaturadas"}},
    {"Total a Faturar", {"ID_OPsFaturar", "ID_SATsFaturar", "ID_ContratosFaturar", "ID_ContasCorrentesFaturar"}},
    {"Total Pendencias Produção", {"ID_OPsPendentes", "ID_ContratosPendentes"}},
    {"Gateways Celulares", {"ID_GWCelular"}},
    {"Gateways com Contrato", {"ID_GWContrato"}},
    {"Total de Gateways", {"ID_GWTotal"}},
    {"Pontos Medição Concessionária", {"ID_PontosConc"}},
    {"Pontos Medições Setoriais", {"ID_PontosSetoriais"}},
    {"Pontos Medições Virtuais", {"ID_PontosVirtuais"}},
    {"Pontos Medições Utilidades", {"ID_PontosUtilidades"}},
    {"Pontos Saidas de Controle", {"ID_SaidasControle"}},
    {"Total de Pontos de Medição", {"ID_PontosTotal"}},
    {"Gateways a serem verificados", {"ID_GWsAVerificar"}},
    {"SMS Enviados - Total", {"ID_SMSEnviadosTotal"}},
    {"SMS Enviados - GWs com contrato", {"ID_SMSEnviadosContratos"}},
    {"Pontos com Anormalidades", {"ID_PontosComAnormalidades"}},
    {"Pontos Atrasados/Off-line", {"ID_GWsAtrasados"}},
    {"Pontos não Consolidados", {"ID_PontosNaoConsolidados"}},
    {"Pontos no Berçário", {"ID_GWsBercario"}},
    {"Implantações Pendentes", {"ID_ImplantPendentes"}},
    {"Valor de Ofertas no mês", {"ID_ValorOfertas"}},
    {"Número de Ofertas no mês", {"ID_NumOfertas"}},
    {"Diferença de Pontos entre Gestrix vs Web", {"ID_PontosGestrixWeb"}},
};
constexpr int kNumIndicadores = int(sizeof(kIndicadores) / sizeof(kIndicadores[0]));
static_assert(kNumIndicadores == 34);

bool ehTotal(int indicador) { return indicador >= 0 && indicador < kNumIndicadores && kIndicadores[indicador].numero() > 1; }

double valorIndicador(const db::Field& campo)
{
    if (campo.isNull())
        throw ErroConversao(QString::fromUtf8("Uso inválido de Null"));
    return campo.toDouble();
}

} // namespace

QStringList frmIndicadores::Legendas()
{
    QStringList l;
    for (const Indicador& i : kIndicadores)
        l << QString::fromUtf8(i.legenda);
    return l;
}

double frmIndicadores::ValorDoDia(const IndicadorDiario& dia, int indicador)
{
    if (indicador < 0 || indicador >= kNumIndicadores)
        return MarcaSemValor;
    const Indicador& ind = kIndicadores[indicador];
    if (ind.numero() == 1)
        return dia.valores.at(posicaoDaColuna(ind.colunas[0]));
    // The totals add amounts billed or to bill: held to the cent as they are made, so that 0,50 +
    // 0,20 + 0,10 is 0,80 and not a binary neighbour of it.
    double soma = 0;
    for (int c = 0; c < ind.numero(); ++c)
        soma = ArredondaCentavos(soma + dia.valores.at(posicaoDaColuna(ind.colunas[c])));
    return soma;
}

frmIndicadores::frmIndicadores() : Form(QStringLiteral("frmIndicadores"))
{
    setFechaComEsc(true);
    m_quadro = new QuadroGrafico(this, QStringLiteral("Indicadores Gerenciais"), QStringLiteral("Indicadores Gerenciais"),
                                 QString::fromUtf8("Critério de Seleção:"));
    AdicionaItens(m_quadro->cboIndicador, Legendas());
    AdicionaItem(m_quadro->cboPrazo, QString::fromUtf8("1 mês"), 1);
    for (int meses : {2, 3, 4, 6, 12})
        AdicionaItem(m_quadro->cboPrazo, QStringLiteral("%1 meses").arg(meses), meses);
    m_quadro->cboIndicador->setCurrentIndex(-1);
    m_quadro->cboPrazo->setCurrentIndex(-1);
    m_quadro->Chart2D1->setUnidade(UnidadeTempo::Dia);
    m_quadro->Chart2D1->setFormatoRotulo(QStringLiteral("dd/mm"));
    m_quadro->montaLayoutPadrao();

    connect(m_quadro->cmdOK, &QPushButton::clicked, this, &frmIndicadores::cmdOK_Click);
    connect(m_quadro->cboIndicador, &QComboBox::activated, this, [this] { cmdOK_Click(); });
    connect(m_quadro->cboPrazo, &QComboBox::activated, this, [this] { cboPrazo_Click(); });
    connect(m_quadro->imgExcel, &QToolButton::clicked, this, [this] { imgExcel_Click(); });
}

void frmIndicadores::Form_Load()
{
    resize(TwipsParaPixels(9555), TwipsParaPixels(6690));
    setFixedSize(size());
    CentralizaForm(this);
    m_quadro->cboIndicador->setCurrentIndex(0);
    cmdOK_Click();  // no period yet: nothing is read
    m_quadro->cboPrazo->setCurrentIndex(5);
    cboPrazo_Click();
}

void frmIndicadores::Form_Activate() { cmdOK_Click(); }

bool frmIndicadores::Form_Unload()
{
    lngTempoOcioso = 0;
    return true;
}

void frmIndicadores::cboPrazo_Click()
{
    const int meses = m_quadro->mesesEscolhidos();
    if (meses <= 0)
        return;
    const PeriodoGrafico p = CalculaPeriodo(meses, false);
    dtaInicio = p.dtaInicio;
    dtaFim = p.dtaFim;
}

void frmIndicadores::BuscaIndicadores(const QDateTime& inicio, const QDateTime& fim)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The day table always describes the period asked for: a period without rows, or a read that
    // failed, shows empty days, never the figures of an earlier period under the new dates.
    const qint64 n = qAbs(DiasEntre(inicio, fim)) + 1;
    arrIndicadores = QVector<IndicadorDiario>(int(n));
    for (int i = 0; i < arrIndicadores.size(); ++i) {
        arrIndicadores[i].data = inicio.addDays(i);
        arrIndicadores[i].valores.fill(MarcaSemValor);
    }
    m_tabelaLida = true;
    try {
        QString sql = QStringLiteral("SELECT ID_Data");
        for (const char* c : kColunasIndicadores)
            sql += QStringLiteral(", ") + QLatin1String(c);
        // Every day of the period is read whole, whatever hour its row carries: the last day too, so
        // the bound is the midnight after it.
        sql += QStringLiteral(" FROM QVR_INDICADORES ") + QStringLiteral(" WHERE ID_Data>=") +
               FormatDateSQL(inicio, intTipoBanco, true) + QStringLiteral(" AND ID_Data<") +
               FormatDateSQL(rt::DateAdd(u"d", 1, SoData(fim)), intTipoBanco, true);
        if (!cnLocal || !cnLocal->isOpen())
            throw db::DbError(QStringLiteral("Sem conexão com o banco de dados"), db::errObjectClosed);
        auto rs = cnLocal->openRecordset(sql);
        try {
            for (; !rs->eof(); rs->moveNext()) {
                const db::Field campoData = rs->field(0);
                if (campoData.isNull())
                    throw ErroConversao(QString::fromUtf8("Uso inválido de Null"));
                const qint64 k = qAbs(DiasEntre(inicio, campoData.toDateTime()));
                if (k >= arrIndicadores.size())
                    continue;
                IndicadorDiario& dia = arrIndicadores[int(k)];
                dia.lido = true;
                for (int c = 0; c < kColunas; ++c)
                    dia.valores[posicaoNoDia(c)] = valorIndicador(rs->field(c + 1));
            }
        } catch (...) {
            rs->close();
            throw;
        }
        rs->close();
    } catch (const std::exception& e) {
        quadro::GravaFalha(QStringLiteral("BuscaIndicadores - Erro: "), e);
        // Days read before the failure would chart and export as the period: none is shown, and the
        // chart and the user say that the period could not be read.
        for (IndicadorDiario& dia : arrIndicadores) {
            dia.lido = false;
            dia.valores.fill(MarcaSemValor);
        }
        m_tabelaLida = false;
    }
    QApplication::restoreOverrideCursor();
    m_quadro->Chart2D1->setTextoSemValores(m_tabelaLida ? GraficoPeriodo::textoPeriodoVazio() : kIndicadoresNaoLidos);
    if (!m_tabelaLida)
        MsgBox(kIndicadoresNaoLidos, vbExclamation, windowTitle());
}

void frmIndicadores::cmdOK_Click()
{
    try {
        if (!dtaInicio.isValid() || dtaInicio.date().year() < 2000)
            return;
        BuscaIndicadores(dtaInicio, dtaFim);
        Window = int(DiasEntre(dtaInicio, dtaFim) + 1);
        const int indicador = m_quadro->cboIndicador->currentIndex();
        GraficoPeriodo::Tabela DataArray(1, QVector<float>(Window, 0.0f));
        for (int i = 0; i < Window && i < arrIndicadores.size(); ++i) {
            double v = ValorDoDia(arrIndicadores.at(i), indicador);
            float ponto = float(v);
            if (ehTotal(indicador) && qAbs(v) < 1)
                ponto = MarcaSemValor;
            if (ponto == 0)
                ponto = MarcaSemValor;
            DataArray[0][i] = ponto;
        }
        PreencheLacunas(DataArray[0]);
        RepaintChart(DataArray, dtaInicio, Window);
        m_quadro->cboIndicador->setFocus();
    } catch (const std::exception& e) {
        GravaLog(Name() + QStringLiteral(".cmdOK_Click - Erro: ") + QString::fromUtf8(e.what()));
    }
}

void frmIndicadores::RepaintChart(const GraficoPeriodo::Tabela& DataArray, const QDateTime& StartDate, int Window)
{
    m_quadro->Chart2D1->RepaintChart(DataArray, StartDate, Window);
}

QString frmIndicadores::imgExcel_Click()
{
    if (!VerificaDireito(dirGerarPlanilhas))
        return {};
    if (!m_tabelaLida) {
        GravaLog(QStringLiteral("imgExcel_Click - Erro: nenhum período lido"));
        MsgBox(kIndicadoresNaoLidos + QChar(13) + QString::fromUtf8("A planilha não foi gerada."), vbExclamation, windowTitle());
        return {};
    }
    const int indicador = m_quadro->cboIndicador->currentIndex();
    QVector<LinhaPlanilha> linhas;
    for (const IndicadorDiario& dia : arrIndicadores) {
        // A day no row described has no figure, also for the totals (whose sum of marks is no mark).
        const double v = ValorDoDia(dia, indicador);
        if (!dia.lido || float(v) == MarcaSemValor)
            continue;
        linhas.append({rt::Format(dia.data, u"dd/mm/yyyy"), {v}});
    }
    return GeraPlanilhaPeriodo({{{1, QStringLiteral("Data")}, {2, QStringLiteral("Valor")}}}, linhas);
}
