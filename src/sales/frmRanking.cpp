#include "sales/frmRanking.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/modAguarde.h"
#include "core/forms/modFormularios.h"
#include "core/grid/QuadroLista.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "sales/modListasVendas.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

REGISTRA_FORM(frmRanking);

namespace {

// The years each period adds up (1 = the most recent twelve months).
const QVector<QVector<int>>& anosDoPeriodo()
{
    static const QVector<QVector<int>> anos = {{1, 2, 3}, {1, 2}, {1}, {2}, {3}};
    return anos;
}

QString somaAnos(const char* coluna, const QVector<int>& anos)
{
    QStringList termos;
    for (int a : anos)
        termos << QStringLiteral("%1_ANO%2").arg(QLatin1String(coluna)).arg(a);
    return termos.join(u'+');
}

QString valorRanking(double v) { return rt::Format(v, u"###,###,##0.00"); }

double numeroRanking(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

} // namespace

QString MontaBuscaRanking(int periodo, int agrupamento)
{
    const QVector<int>& anos = anosDoPeriodo().at(qBound(0, periodo, 4));
    QString soma;
    for (const char* tipo : {"VENDAS", "CONTRATOS", "SATS"})
        soma += (soma.isEmpty() ? QString() : QStringLiteral("+")) + somaAnos(tipo, anos);
    QString sql = strSelect;
    sql += agrupamento == 1 ? QStringLiteral(" IDGRUPO, NOMEGRUPO, CIDADE, ESTADO, ")
                            : QStringLiteral(" IDEMPRESA, EMP_NOMEFANTASIA, EMP_CIDADE, EMP_ESTADO, ");
    sql += QStringLiteral(" ") + somaAnos("VENDAS", anos) + QStringLiteral(" AS VENDASOPS, ");
    sql += QStringLiteral(" ") + somaAnos("CONTRATOS", anos) + QStringLiteral(" AS CONTRATOS, ");
    sql += QStringLiteral(" ") + somaAnos("SATS", anos) + QStringLiteral(" AS VENDASSATS FROM ");
    sql += agrupamento == 1 ? QStringLiteral("QVR_GRUPOS") : QStringLiteral("QVR_EMPRESAS");
    sql += QStringLiteral(" WHERE (") + soma + QStringLiteral(")>0 ");
    sql += QStringLiteral(" ORDER BY (") + soma + QStringLiteral(") DESC ");
    return sql;
}

frmRanking::frmRanking() : Form(QStringLiteral("frmRanking"))
{
    setFechaComEsc(true);
    m_quadro = new QuadroLista(this, QStringLiteral("Ranking de Vendas"), QStringLiteral("RANKING"));
    ListaGrid* g = m_quadro->GridEX1;
    QHBoxLayout* escolhas = MontaQuadroVendas(m_quadro, cmdOK);
    g->setLeitor([this](int registro, int coluna) { return celula(registro, coluna); });
    g->setLeitorChave([this](int registro) -> QVariant {
        return registro >= 0 && registro < m_linhas.size() ? QVariant(qlonglong(m_linhas.at(registro).id)) : QVariant();
    });

    cboModCriterio = new QComboBox(this);
    cboModCriterio->setObjectName(QStringLiteral("cboModCriterio"));
    cboAgrupamento = new QComboBox(this);
    cboAgrupamento->setObjectName(QStringLiteral("cboAgrupamento"));
    escolhas->insertWidget(0, new QLabel(QString::fromUtf8("Período:"), this));
    escolhas->insertWidget(1, cboModCriterio, 1);
    escolhas->insertSpacing(2, 12);
    escolhas->insertWidget(3, new QLabel(QStringLiteral("Agrupamento:"), this));
    escolhas->insertWidget(4, cboAgrupamento, 1);

    connect(cboModCriterio, &QComboBox::currentIndexChanged, this, [this] { BuscaRanking(); });
    connect(cboAgrupamento, &QComboBox::currentIndexChanged, this, [this] { BuscaRanking(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(m_quadro, &QuadroLista::duploClique, this, [this](int registro) { abreEmpresa(registro); });
}

void frmRanking::Form_Load()
{
    m_carregado = false;
    ConfiguraGridEXPontosMed();
    cboModCriterio->clear();
    AdicionaItens(cboModCriterio, {QString::fromUtf8("Últimos 36 meses"), QString::fromUtf8("Últimos 24 meses"),
                              QString::fromUtf8("Últimos 12 meses (último ano)"), QString::fromUtf8("Penúltimo ano"),
                              QString::fromUtf8("Antepenúltimo ano")});
    cboModCriterio->setCurrentIndex(0);
    cboAgrupamento->clear();
    AdicionaItens(cboAgrupamento, {QStringLiteral("Por Empresa"), QStringLiteral("Por Grupo Empresarial")});
    cboAgrupamento->setCurrentIndex(0);
    m_quadro->ajustaJanela(10500, 7500);
    m_carregado = true;
    BuscaRanking();
}

void frmRanking::Form_Activate()
{
    if (VerificaFormCarregado(QStringLiteral("frmAguarde")) && !aguarde::operacaoEmAndamento())
        Forms::unload(QStringLiteral("frmAguarde"));
}

bool frmRanking::Form_Unload()
{
    lngTempoOcioso = 0;
    return true;
}

void frmRanking::ConfiguraGridEXPontosMed()
{
    ListaGrid* g = m_quadro->GridEX1;
    try {
        g->setNumeroRegistros(0);
        g->limpaColunas();
        const bool porGrupo = cboAgrupamento->currentIndex() == 1;
        const auto valor = [](const QVariant& v) { return valorRanking(v.toDouble()); };
        const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
        g->adicionaColuna(QStringLiteral("Nome Fantasia"), QStringLiteral("FANTASIA"), porGrupo ? 3830 : 1910);
        if (!porGrupo)
            g->adicionaColuna(QStringLiteral("Cidade/Estado"), QStringLiteral("CIDEST"), 1920);
        g->adicionaColuna(QStringLiteral("Total (R$)"), QStringLiteral("TOTCONTRATOS"), 1530, valor, direita);
        g->adicionaColuna(QStringLiteral("Eqptos (R$)"), QStringLiteral("EQPTOS"), 1380, valor, direita);
        g->adicionaColuna(QStringLiteral("Contratos (R$)"), QStringLiteral("CONTS"), 1380, valor, direita);
        g->adicionaColuna(QStringLiteral("SATs (R$)"), QStringLiteral("SATS"), 1380, valor, direita);
    } catch (const std::exception& e) {
        quadro::GravaFalha(Name() + QStringLiteral(".ConfiguraGridEXPontosMed - "), e);
    }
}

QVariant frmRanking::celula(int registro, int coluna) const
{
    if (registro < 0 || registro >= m_linhas.size())
        return {};
    const LinhaRanking& l = m_linhas.at(registro);
    const QString chave = m_quadro->GridEX1->chaveColuna(coluna);
    if (chave == u"FANTASIA")
        return rt::Trim(l.nome).isEmpty() ? QString::fromUtf8("NÃO CADASTRADO") : l.nome;
    if (chave == u"CIDEST")
        return rt::Trim(l.cidadeEstado);
    if (chave == u"TOTCONTRATOS")
        return l.total;
    if (chave == u"EQPTOS")
        return l.vendas;
    if (chave == u"CONTS")
        return l.contratos;
    if (chave == u"SATS")
        return l.sats;
    return {};
}

void frmRanking::BuscaRanking()
{
    if (!m_carregado)
        return;
    const int agrupamento = cboAgrupamento->currentIndex() == 1 ? 1 : 0;
    // The columns follow the grouping; with the same grouping they stay.
    if (m_quadro->GridEX1->numeroColunas() != (agrupamento == 1 ? 5 : 6))
        ConfiguraGridEXPontosMed();
    const QString sql = MontaBuscaRanking(qMax(0, cboModCriterio->currentIndex()), agrupamento);
    double totalGeral = 0, melhor = 0;
    int melhorRegistro = -1, registro = 0;
    // The whole result is read before anything is shown: a failed read shows no ranking (and says so).
    const bool lido = m_quadro->recarrega(
        cnLocal.get(), sql, m_linhas,
        [&](db::Recordset& rs) {
            LinhaRanking l;
            l.id = long(rs.value(0).toLongLong());
            l.nome = rs.value(1).isNull() ? QString() : rs.value(1).toString();
            l.cidadeEstado = CidadeEstado(rs.value(2), rs.value(3));
            l.vendas = numeroRanking(rs.value(4));
            l.contratos = numeroRanking(rs.value(5));
            l.sats = numeroRanking(rs.value(6));
            l.total = ArredondaCentavos(l.vendas + l.contratos + l.sats);
            totalGeral = ArredondaCentavos(totalGeral + l.total);
            if (l.total > melhor) {
                melhor = l.total;
                melhorRegistro = registro;
            }
            ++registro;
            return l;
        },
        Name() + QStringLiteral(".BuscaRanking - Erro: "));
    if (!lido) {
        m_totalGeral = 0;
        m_quadro->lblTitulo->setText(QStringLiteral("Ranking de Vendas"));
        return;
    }
    m_totalGeral = totalGeral;
    ListaGrid* g = m_quadro->GridEX1;
    g->modelo()->ordena(g->indiceColuna(QStringLiteral("TOTCONTRATOS")), Qt::DescendingOrder);
    g->setRegistroAtual(melhorRegistro);
    m_quadro->lblTitulo->setText(totalGeral > 0 && !bolModoDiscreto
                                     ? QStringLiteral("Ranking de Vendas (") +
                                           rt::Format(totalGeral, u"###,###,###,##0.00") + u')'
                                     : QStringLiteral("Ranking de Vendas"));
}

void frmRanking::abreEmpresa(int registro)
{
    if (cboAgrupamento->currentIndex() == 1 || registro < 0 || registro >= m_linhas.size())
        return;
    AbreEmpresaNoEditor(m_linhas.at(registro).id);
}
