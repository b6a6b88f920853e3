#include "market/frmSemanaMAE.h"

#include "core/app/Globals.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/modFormularios.h"
#include "core/grid/QuadroLista.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "market/modSemanaMAE.h"
#include "portal/services/modGateways.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmSemanaMAE);

namespace {

enum ColunaSemana : int { cwSemana = 0, cwLeve, cwMedia, cwPesada, cwTotal };

double ConsumoDaColuna(const db::Field& campo)
{
    if (campo.isNull())
        throw ErroConversao(QString::fromUtf8("Uso inválido de Null"));
    return campo.toDouble();
}

} // namespace

frmSemanaMAE::frmSemanaMAE() : Form(QStringLiteral("frmSemanaMAE"))
{
    setFechaComEsc(true);
    m_quadro = new QuadroLista(this, QStringLiteral("Consumo Mensal por Semana"), QStringLiteral("SEMANA_MAE"));
    m_quadro->ButtonBar1->hide();
    m_quadro->GridEX1->setFechaComEsc(true);

    auto* lblPonto = new QLabel(QString::fromUtf8("Ponto de Medição:"), this);
    txtNomeSUB = NovaCaixaTexto(this, QStringLiteral("txtNomeSUB"), 200);
    txtNomeSUB->setEnabled(false);
    auto* lblMes = new QLabel(QString::fromUtf8("Mês:"), this);
    cboMes = new QComboBox(this);
    cboMes->setObjectName(QStringLiteral("cboMes"));
    cmdOK = new QPushButton(QStringLiteral("Ok"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    // Enter reads the month: the button lies outside the visible part of the window.
    cmdOK->setFixedSize(0, 0);

    m_quadro->GridEX1->setLeitor([this](int registro, int coluna) -> QVariant {
        if (registro < 0 || registro >= m_linhas.size())
            return {};
        const SemanaConsumo& s = m_linhas.at(registro);
        switch (coluna) {
        case cwSemana: return QString::number(s.semana);
        case cwLeve: return s.leve;
        case cwMedia: return s.media;
        case cwPesada: return s.pesada;
        case cwTotal: return s.leve + s.media + s.pesada;
        default: return {};
        }
    });

    auto* topo = new QHBoxLayout;
    topo->addWidget(m_quadro->imgExcel);
    topo->addWidget(m_quadro->lblTitulo, 1);
    auto* escolhas = new QHBoxLayout;
    escolhas->addWidget(lblPonto);
    escolhas->addWidget(txtNomeSUB, 1);
    escolhas->addWidget(lblMes);
    escolhas->addWidget(cboMes);
    escolhas->addWidget(cmdOK);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(topo);
    principal->addLayout(escolhas);
    principal->addWidget(m_quadro->areaGrid(), 1);

    connect(cboMes, &QComboBox::activated, this, [this] { BuscaDados(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { BuscaDados(); });
}

void frmSemanaMAE::Form_Load()
{
    ConfiguraGridEXPontosMed();
    m_quadro->GridEX1->setNumeroRegistros(0);
    // The entries name months counted from the moment the list was made; a reading takes its month from
    // that same moment, so a window left open past a month's end reads the month its entry names.
    m_listaFeita = rt::Now();
    for (int j = 0; j < 6; ++j)
        AdicionaItem(cboMes, RetornaMesAno(rt::DateAdd(u"m", -j, m_listaFeita)));
    m_mesLido = -1;
    m_quadro->ajustaJanela(8490, 3420);
}

void frmSemanaMAE::PassaParametros(long SubstationId, const QString& SubstationName)
{
    m_idPonto = SubstationId;
    txtNomeSUB->setText(rt::Trim(SubstationName));
    m_mesLido = -1;
    cboMes->setCurrentIndex(0);
    BuscaDados();
}

void frmSemanaMAE::Form_Activate()
{
    if (VerificaFormCarregado(QStringLiteral("frmAguarde")))
        Forms::unload(QStringLiteral("frmAguarde"));
    BuscaDados();
}

void frmSemanaMAE::ConfiguraGridEXPontosMed()
{
    try {
        ListaGrid* g = m_quadro->GridEX1;
        g->limpaColunas();
        const auto consumo = [](const QVariant& v) { return rt::Format(v.toDouble(), u"###,###,###,##0"); };
        const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
        g->adicionaColuna(QStringLiteral("Semana"), QStringLiteral("SEMANA"), 870, {}, direita);
        g->adicionaColuna(QStringLiteral("Leve"), QStringLiteral("CONSLEVE"), 1860, consumo, direita);
        g->adicionaColuna(QString::fromUtf8("Média"), QStringLiteral("CONSMEDIA"), 1860, consumo, direita);
        g->adicionaColuna(QStringLiteral("Pesada"), QStringLiteral("CONSPES"), 1860, consumo, direita);
        g->adicionaColuna(QStringLiteral("Total"), QStringLiteral("CONSTOT"), 1860, consumo, direita);
    } catch (const std::exception& e) {
        quadro::GravaFalha(QStringLiteral(" frmSemanaMAE :: ConfiguraGridEXPontosMed - "), e);
    }
}

void frmSemanaMAE::BuscaDados()
{
    const int indice = cboMes->currentIndex();
    if (indice < 0 || indice == m_mesLido)
        return;
    m_mesLido = indice;
    const QDateTime referencia = rt::DateAdd(u"m", -indice, m_listaFeita);
    const QDateTime inicio = rt::DataHora(QDate(referencia.date().year(), referencia.date().month(), 1));
    const QDateTime fim = inicio.addMonths(1);
    const QString sql = QStringLiteral("SELECT DATA_MED, CONSUMO_LEVE, CONSUMO_MEDIA, ") +
                        QStringLiteral(" CONSUMO_PESADA FROM GrandezasSemanaisCCEE ") + QStringLiteral(" WHERE SUBSTATIONID=") +
                        QString::number(m_idPonto) + QStringLiteral(" AND DATA_MED>=") + FormatDateSQL(inicio, intTipoBanco, true) +
                        QStringLiteral(" AND DATA_MED<") + FormatDateSQL(fim, intTipoBanco, true) +
                        QStringLiteral(" ORDER BY DATA_MED ");
    m_quadro->recarrega(cnWeb.get(), sql, m_linhas,
                        [](db::Recordset& rs) {
                            SemanaConsumo s;
                            s.semana = RetornaSemanaMAE(CampoData(rs.field(0)));
                            s.leve = ConsumoDaColuna(rs.field(1));
                            s.media = ConsumoDaColuna(rs.field(2));
                            s.pesada = ConsumoDaColuna(rs.field(3));
                            return s;
                        },
                        QStringLiteral("BuscaDados - Erro: \r"));
}
