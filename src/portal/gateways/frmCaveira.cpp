#include "portal/gateways/frmCaveira.h"

#include "core/app/modConsulta.h"
#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/BotaoFigura.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/modFormularios.h"
#include "core/grid/QuadroLista.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmCaveira);

namespace {

const QString kNomeCaveira = QStringLiteral("frmCaveira");

// Board codes of CONTROLLERS.PLACA, from 1.
const char* const kPlacasCaveira[] = {"QZ600", "LINK BUS", "VEX213", "DUO",      "VEX214", "RN41", "RN42",
                                      "MB5510", "FLEXNODE", "RN43", "JX5",       "MB5512", "JX6"};

QString descricaoCaveira(const std::exception& e) { return quadro::Descricao(e); }

// "5/3/2021" as a date (the creation date the query writes without leading zeros); an empty text or
// anything else is no date.
QVariant dataCriacaoCaveira(const QVariant& v)
{
    const QDate d = QDate::fromString(v.toString().trimmed(), QStringLiteral("d/M/yyyy"));
    return d.isValid() ? QVariant(d) : QVariant();
}

// A text that holds a whole number reads as that number (so the column sorts by value); any other
// text stays as it is.
QVariant numeroOuTextoCaveira(const QVariant& v)
{
    if (v.isNull())
        return {};
    bool ok = false;
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant(v.toString());
}

} // namespace

QString VersaoPontuada(const QString& versao)
{
    if (versao.size() == 3)
        return versao.left(1) + u'.' + versao.right(2);
    if (versao.size() == 4)
        return versao.left(1) + u'.' + versao.mid(1, 1) + u'.' + versao.right(2);
    return versao;
}

QString MontaBuscaCaveira(const QDate& dia)
{
    const QString hoje = FormatDateSQL(rt::DataHora(dia), intTipoBanco, true);
    const QString amanha = FormatDateSQL(rt::DataHora(dia.addDays(1)), intTipoBanco, true);
    QString placa = QStringLiteral("CASE CONTROLLERS.PLACA");
    for (int k = 0; k < int(std::size(kPlacasCaveira)); ++k)
        placa += QStringLiteral(" WHEN ") + QString::number(k + 1) + QStringLiteral(" THEN ") +
                 SqlQuote(QLatin1String(kPlacasCaveira[k]));
    placa += QStringLiteral(" ELSE '' END");
    return QStringLiteral(" SELECT") +
           QStringLiteral(" NOME = CONTROLLERS.CONTROLLERNAME  + ' (' + CAST(CONTROLLERS.CONTROLLERID AS VARCHAR(10)) + ')',") +
           QStringLiteral(" EVENTOS = GWDIAG.EMALARME,") +
           QStringLiteral(" MODELO = CASE CONTROLLERS.MODEL WHEN 600 THEN 'QZ600' WHEN 213 THEN 'VEX213'"
                          " ELSE CAST (CONTROLLERS.MODEL AS VARCHAR(10)) END,") +
           QStringLiteral(" VERSAO = CONTROLLERS.CONTROLLERVERSION,") + QStringLiteral(" PLACA = ") + placa +
           u',' + QStringLiteral(" MIDIA = CONTROLLERS.CONTROLLERCOMUNICATION,") +
           QStringLiteral(" OPERADORA = CASE SUBSTRING(CONTROLLERS.SIM, 6, 1) WHEN '3' THEN 'TIM' WHEN '1' THEN 'OI'"
                          " WHEN '5' THEN 'CLARO' WHEN '0' THEN 'VIVO' ELSE CONTROLLERS.SIM END,") +
           QStringLiteral(" ANTENA = CASE CONTROLLERS.CSQ WHEN 0 THEN '' ELSE CAST(CONTROLLERS.CSQ AS VARCHAR(5)) END,") +
           QStringLiteral(" [CRIADO EM]= CASE (YEAR(CONTROLLERS.TS)) WHEN 2000 THEN ''"
                          " ELSE CAST(DAY  (CONTROLLERS.TS) AS VARCHAR(10)) + '/' +"
                          " CAST(MONTH(CONTROLLERS.TS) AS VARCHAR(10)) + '/' +"
                          " CAST(YEAR (CONTROLLERS.TS) AS VARCHAR(10)) END,") +
           QStringLiteral(" CONTRATO = CONTROLLERS.ID_Contrato,") +
           QStringLiteral(" [ID] = CONTROLLERS.CONTROLLERID") + QStringLiteral(" From CONTROLLERS, GWDIAG") +
           QStringLiteral(" WHERE CONTROLLERS.CONTROLLERID IN (SELECT CONTROLLERID FROM GWDIAG WHERE EMALARME>0") +
           QStringLiteral(" AND ts>=") + hoje + QStringLiteral(" and ts < ") + amanha + QStringLiteral(" )") +
           QStringLiteral(" AND GWDIAG.CONTROLLERID=CONTROLLERS.CONTROLLERID") +
           // The counters shown are the day's: a gateway's rows of other days would put their events
           // under this date.
           QStringLiteral(" AND GWDIAG.TS>=") + hoje + QStringLiteral(" AND GWDIAG.TS < ") + amanha +
           QStringLiteral(" ORDER BY GWDIAG.EMALARME DESC");
}

frmCaveira::frmCaveira() : Form(kNomeCaveira)
{
    setFechaComEsc(true);
    m_quadro = new QuadroLista(this, QStringLiteral("Gateways com problemas"), QStringLiteral("GW_PROBLEMAS"));
    m_quadro->ButtonBar1->hide();
    m_quadro->imgExcel->setToolTip(QStringLiteral("Planilha Excel"));

    auto novaSeta = [this](const char* nome, QStyle::StandardPixmap icone, const QString& dica) {
        return NovoBotaoFigura(this, QLatin1String(nome), icone, dica, 24);
    };
    pctAnterior = novaSeta("pctAnterior", QStyle::SP_ArrowBack, QStringLiteral("Dia anterior"));
    pctProximo = novaSeta("pctProximo", QStyle::SP_ArrowForward, QString::fromUtf8("Próximo dia"));
    imgRefresh = novaSeta("imgRefresh", QStyle::SP_BrowserReload, QStringLiteral("Refresh"));
    lblData = new QLabel(this);
    lblData->setObjectName(QStringLiteral("lblData"));
    QFont negrito = lblData->font();
    negrito.setBold(true);
    lblData->setFont(negrito);

    auto caixa = [this](const char* nome) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QLatin1String(nome));
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight);
        t->setMaximumWidth(90);
        return t;
    };
    txtInt = caixa("txtInt");
    txtPower = caixa("txtPower");
    txtAUT = caixa("txtAUT");
    txtTotal = caixa("txtTotal");

    auto* topo = new QHBoxLayout;
    topo->addWidget(m_quadro->lblTitulo, 1);
    topo->addWidget(imgRefresh);
    topo->addWidget(m_quadro->imgExcel);
    auto* dia = new QHBoxLayout;
    dia->addWidget(pctAnterior);
    dia->addWidget(lblData);
    dia->addWidget(pctProximo);
    dia->addStretch(1);
    auto* contadores = new QFormLayout;
    contadores->addRow(QStringLiteral("Fechamento de intervalo por timeout:"), txtInt);
    contadores->addRow(QStringLiteral("Eventos de religamento:"), txtPower);
    contadores->addRow(QString::fromUtf8("Conexões com o servidor:"), txtAUT);
    contadores->addRow(QStringLiteral("Total de eventos:"), txtTotal);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(topo);
    principal->addLayout(dia);
    principal->addWidget(m_quadro->areaGrid(), 1);
    principal->addLayout(contadores);

    connect(pctAnterior, &QToolButton::clicked, this, [this] { pctAnterior_Click(); });
    connect(pctProximo, &QToolButton::clicked, this, [this] { pctProximo_Click(); });
    connect(imgRefresh, &QToolButton::clicked, this, [this] { RefreshGrid(rt::DataHora(m_dia)); });
    connect(m_quadro->GridEX1, &ListaGrid::linhaClicada, this, [this] { GridEX1_Click(); });
}

void frmCaveira::Form_Load()
{
    ListaGrid* g = m_quadro->GridEX1;
    g->setNumeroRegistros(0);
    g->limpaColunas();
    const auto centro = Qt::AlignHCenter | Qt::AlignVCenter;
    const auto direita = Qt::AlignRight | Qt::AlignVCenter;
    g->adicionaColuna(QStringLiteral("Nome do gateway"), QStringLiteral("NOME"), 4005);
    g->adicionaColuna(QStringLiteral("Eventos"), QStringLiteral("EVENTOS"), 795, {}, direita);
    g->adicionaColuna(QStringLiteral("Modelo"), QStringLiteral("MODELO"), 795, {}, centro);
    g->adicionaColuna(QString::fromUtf8("Versão"), QStringLiteral("VERSAO"), 705,
                      [](const QVariant& v) { return v.isNull() ? QString() : VersaoPontuada(v.toString()); }, centro);
    g->adicionaColuna(QStringLiteral("Placa"), QStringLiteral("PLACA"), 1005, {}, centro); // "FLEXNODE" whole
    g->adicionaColuna(QStringLiteral("Midia"), QStringLiteral("MIDIA"), 1200, {}, centro);
    g->adicionaColuna(QStringLiteral("Operadora"), QStringLiteral("OPERADORA"), 1095, {}, centro);
    g->adicionaColuna(QStringLiteral("Antena"), QStringLiteral("ANTENA"), 705, {}, direita);
    g->adicionaColuna(QStringLiteral("Criado em"), QStringLiteral("CRIADO"), 1200, {}, centro);
    g->adicionaColuna(QStringLiteral("Contrato"), QStringLiteral("CONTRATO"), 1005, {}, direita);
    g->setLeitor([this](int reg, int col) -> QVariant {
        if (reg < 0 || reg >= m_linhas.size() || col < 0 || col > 9)
            return {};
        const QVariant& v = m_linhas[reg].value(col);
        switch (col) {
        case 3: // the version sorts by its number and shows dotted
        case 7: return numeroOuTextoCaveira(v);
        case 8: return dataCriacaoCaveira(v);
        default: return v;
        }
    });
    g->setLeitorChave([this](int reg) -> QVariant {
        return reg >= 0 && reg < m_linhas.size() ? m_linhas[reg].value(10) : QVariant();
    });
    m_quadro->ajustaJanela(13500, 7000);
    RefreshGrid(rt::Now());
}

void frmCaveira::RefreshGrid(const QDateTime& Dia)
{
    CursorAmpulheta ampulheta;
    m_dia = Dia.date();
    lblData->setText(QStringLiteral("Data: ") + m_dia.toString(QStringLiteral("dd/MM/yyyy")));
    const QString sql = MontaBuscaCaveira(m_dia);
    // A day that could not be read shows no gateways under its date, and says so: never the day
    // before's list under the new date, nor an empty list that would read as a day without problems.
    m_quadro->GridEX1->preenche(
        m_linhas,
        [&] {
            return quadro::LeLinhas<Linha>(cnWeb.get(), sql, [](db::Recordset& rs) {
                Linha l(11);
                for (int i = 0; i < 11; ++i)
                    l[i] = rs.value(i);
                return l;
            });
        },
        QStringLiteral("frmCaveira:RefreshGrid - "), QStringLiteral("- ") + sql);
}

// The counters are only shown: "N.D." when they could not be read.
void frmCaveira::GridEX1_Click()
{
    CursorAmpulheta ampulheta;
    txtAUT->clear();
    txtPower->clear();
    txtTotal->clear();
    txtInt->clear();
    ListaGrid* g = m_quadro->GridEX1;
    const int reg = g->registroAtual();
    if (g->numeroRegistros() == 0 || reg < 0 || reg >= m_linhas.size())
        return;
    const QString sql =
        QStringLiteral("SELECT POWERON, TIMEOUT, AUT, EMALARME FROM GWDIAG") + QStringLiteral(" WHERE TS >= ") +
        FormatDateSQL(rt::DataHora(m_dia), intTipoBanco, true) + QStringLiteral(" AND ") +
        QStringLiteral("TS < ") + FormatDateSQL(rt::DataHora(m_dia.addDays(1)), intTipoBanco, true) +
        QStringLiteral(" AND ") + QStringLiteral("CONTROLLERID=") + QString::number(m_linhas[reg].value(10).toLongLong());
    try {
        if (!cnWeb || !cnWeb->isOpen())
            throw db::DbError(QString::fromUtf8("Sem conexão com o banco de dados"), db::errObjectClosed);
        auto rs = cnWeb->openRecordset(sql);
        if (!rs->eof()) {
            txtAUT->setText(rs->value(2).toString());
            txtPower->setText(rs->value(0).toString());
            txtTotal->setText(rs->value(3).toString());
            txtInt->setText(rs->value(1).toString());
        }
        rs->close();
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("frmCaveira:GridEX1_Click - ") + descricaoCaveira(e) + QStringLiteral(" - ") + sql);
        for (QLineEdit* caixa : {txtAUT, txtPower, txtTotal, txtInt})
            caixa->setText(ComoLido(false, QString()));
    }
}

void frmCaveira::pctAnterior_Click() { RefreshGrid(rt::DataHora(m_dia.addDays(-1))); }

// Neither arrow has a bound: a day to come shows an empty list, as a day without problems does.
void frmCaveira::pctProximo_Click() { RefreshGrid(rt::DataHora(m_dia.addDays(1))); }
