#include "customers/lookup/frmPesquisa.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "customers/lookup/frmResultPesq.h"
#include "portal/services/modCombosPortal.h"

#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

REGISTRA_FORM(frmPesquisa);

namespace {

struct CriterioPesquisa {
    const char* legenda;
    const char* unidade;
    const char* inicial;
    const char16_t* formato;
};

const CriterioPesquisa kCriterios[kCriteriosPesquisa] = {
    {"Demanda Ponta", "kW", "0", u"###########0"},
    {"Demanda Fora de Ponta", "kW", "0", u"###########0"},
    {"Consumo Ponta", "kWh", "0", u"###########0"},
    {"Consumo Fora Ponta", "kWh", "0", u"###########0"},
    {"Fator de Carga Ponta", "%", "0.0", u"###########0.0"},
    {"Fator de Carga Fora Ponta", "%", "0.0", u"###########0.0"},
    {"Fator de Carga Global", "%", "0.0", u"###########0.0"},
    {"Custo Unitário Ponta", "R$/MWh", "0.00", u"###########0.00"},
    {"Custo Unitário Fora Ponta", "R$/MWh", "0.00", u"###########0.00"},
    {"Custo Unitário Global", "R$/MWh", "0.00", u"###########0.00"},
    {"Valor Fatura", "R$", "0.00", u"###########0.00"},
    {"Econ. Contrato Demandas", "%", "0.0", u"###########0.0"},
    {"Econ. Corr. Fator Potência", "%", "0.0", u"###########0.0"},
    {"Econ. Enquadram. Tarifário", "%", "0.0", u"###########0.0"},
    {"Econ. Geração em Ponta", "%", "0.0", u"###########0.0"},
    {"Econ. Recuperação ICMS", "%", "0.0", u"###########0"},
    {"Econ. Migr. Mercado Livre", "%", "0.0", u"###########0"},
};

const char* const kTarifas[] = {"-- Todas --", "A1 Azul",  "A2 Azul",  "A3 Azul",  "A3a Azul",
                                "A4 Azul",     "AS Azul",  "A3a Verde", "A4 Verde", "AS Verde",
                                "A3a Convencional", "A4 Convencional", "AS Convencional", "Consumo apenas"};

// The four quantities the statement itself can filter, by criterion row.
const char* const kColunasFiltradas[4] = {"DEMANDAMAXIMAPONTA", "DEMANDAMAXIMAFORAPONTA", "CONSUMOPONTA",
                                          "CONSUMOFORAPONTA"};

} // namespace

QString MontaBuscaPesquisa(long idGrupo, int indiceTarifa, const LimitesPesquisa& limites, const QDate& hoje,
                           long codigoDono)
{
    QString s = QStringLiteral(
        "SELECT SUBSTATIONS.SUBSTATIONID, SUBSTATIONS.SUBDEVICEID, SUBSTATIONS.SUBSTATIONNAME, "
        "SUBSTATIONS.NOMEFANTASIA, SUBSTATIONS.SUBSTATIONTYPE, SUBSTATIONS.GERENTEID, "
        "CONTROLLERS.CONTROLLERNAME, CONTROLLERS.MODEL, "
        "FATURAS_MENSAIS.DEMANDAMAXIMAFORAPONTA, FATURAS_MENSAIS.DEMANDAMAXIMAPONTA, "
        "FATURAS_MENSAIS.VALORDEMANDAFORAPONTA, FATURAS_MENSAIS.VALORDEMANDAPONTA, "
        "FATURAS_MENSAIS.MULTADEMANDAFORAPONTA, FATURAS_MENSAIS.MULTADEMANDAPONTA, "
        "FATURAS_MENSAIS.MULTAFATPOTENCIAFORAPONTA, FATURAS_MENSAIS.MULTAFATPOTENCIAPONTA, "
        "FATURAS_MENSAIS.CONSUMOFORAPONTA, FATURAS_MENSAIS.CONSUMOPONTA, "
        "FATURAS_MENSAIS.VALORCONSUMOFORAPONTA, FATURAS_MENSAIS.VALORCONSUMOPONTA, "
        "FATURAS_MENSAIS.NUMINTERVALOSFORAPONTA, FATURAS_MENSAIS.NUMINTERVALOSPONTA, "
        "FATURAS_MENSAIS.TARIFAATUAL, FATURAS_MENSAIS.ECONOMIADEMANDA, FATURAS_MENSAIS.ECONOMIAFP, "
        "FATURAS_MENSAIS.ECONOMIATARIFACAO, FATURAS_MENSAIS.ECONOMIAGERACAO, FATURAS_MENSAIS.VALORFATURA, "
        "FATURAS_MENSAIS.DATAFATURA, FATURAS_MENSAIS.ECONOMIAICMS, FATURAS_MENSAIS.ECONOMIAMERCLIVRE, "
        "CONTROLLERS.NOMEALTERNATIVO");
    s += QStringLiteral(" FROM FATURAS_MENSAIS, CONTROLLERS, SUBSTATIONS ");
    if (idGrupo > 0)
        s += QStringLiteral("INNER JOIN Grupo g ON Substations.SubstationId = g.SubstationId AND g.GroupId = ")
             + QString::number(idGrupo);
    if (indiceTarifa >= 1 && indiceTarifa <= 12)
        s += QStringLiteral(" WHERE (FATURAS_MENSAIS.TARIFAATUAL=") + QString::number(indiceTarifa) + QStringLiteral(")")
             + QStringLiteral(" AND (FATURAS_MENSAIS.SUBSTATIONID = SUBSTATIONS.SUBSTATIONID) ");
    else
        s += QStringLiteral(" WHERE (FATURAS_MENSAIS.SUBSTATIONID = SUBSTATIONS.SUBSTATIONID) ");
    s += QStringLiteral(" AND (SUBSTATIONS.CONTROLLERID = CONTROLLERS.CONTROLLERID) ");
    s += QStringLiteral(" AND (FATURAS_MENSAIS.CONSUMOPONTA + FATURAS_MENSAIS.CONSUMOFORAPONTA > 0) ");
    s += QStringLiteral(" AND (FATURAS_MENSAIS.DATAFATURA >= ")
         + FormatDateSQL(rt::DataHora(hoje.addMonths(-6)), intTipoBanco, true) + QStringLiteral(") ");
    for (int i = 0; i < 4; ++i) {
        const QString coluna = QStringLiteral("FATURAS_MENSAIS.") + QLatin1String(kColunasFiltradas[i]);
        if (limites.minimo[i] != 0)
            s += QStringLiteral(" AND (") + coluna + QStringLiteral(" >= ") + FormatNumSQL(limites.minimo[i])
                 + QStringLiteral(") \r\n");
        else if (i == 3)
            s += QStringLiteral(" AND (FATURAS_MENSAIS.CONSUMOFORAPONTA >= 0) \r\n");
        if (limites.maximo[i] != 0)
            s += QStringLiteral(" AND (") + coluna + QStringLiteral(" <= ") + FormatNumSQL(limites.maximo[i])
                 + QStringLiteral(") \r\n");
    }
    if (codigoDono > 2)
        s += QStringLiteral(" AND ") + QStringLiteral(" (SUBSTATIONS.CODIGODONO=") + QString::number(codigoDono)
             + QStringLiteral(") ");
    s += QStringLiteral(" ORDER BY FATURAS_MENSAIS.DATAFATURA DESC ");
    return s;
}

frmPesquisa::frmPesquisa() : Form(QStringLiteral("frmPesquisa"))
{
    setWindowTitle(QStringLiteral("Pesquisa de Clientes"));
    setFechaComEsc(true);

    auto* quadro = new QGroupBox(QStringLiteral("Dados para Busca de Clientes"), this);
    quadro->setObjectName(QStringLiteral("frmDadosFatura"));
    auto* g = new QGridLayout(quadro);
    cboGrupo = new QComboBox(quadro);
    cboGrupo->setObjectName(QStringLiteral("cboGrupo"));
    cboTarifa = new QComboBox(quadro);
    cboTarifa->setObjectName(QStringLiteral("cboTarifa"));
    g->addWidget(new QLabel(QStringLiteral("Grupo"), quadro), 0, 0);
    g->addWidget(cboGrupo, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Tarifa Atual"), quadro), 1, 0);
    g->addWidget(cboTarifa, 1, 1, 1, 3);
    g->addWidget(new QLabel(QString::fromUtf8("Mínimo"), quadro), 2, 1, Qt::AlignCenter);
    g->addWidget(new QLabel(QString::fromUtf8("Máximo"), quadro), 2, 2, Qt::AlignCenter);
    for (int i = 0; i < kCriteriosPesquisa; ++i) {
        auto* legenda = new QLabel(QString::fromUtf8(kCriterios[i].legenda), quadro);
        legenda->setObjectName(QStringLiteral("lblGrandeza"));
        DefineIndice(legenda, i);
        auto* unidade = new QLabel(QString::fromUtf8(kCriterios[i].unidade), quadro);
        unidade->setObjectName(QStringLiteral("lblUnidade"));
        DefineIndice(unidade, i);
        for (int lado = 0; lado < 2; ++lado) {
            auto* c = new QLineEdit(QLatin1String(kCriterios[i].inicial), quadro);
            c->setObjectName(lado == 0 ? QStringLiteral("txtMinimo") : QStringLiteral("txtMaximo"));
            DefineIndice(c, i);
            c->setAlignment(Qt::AlignRight);
            c->setMaximumWidth(TwipsParaPixels(1500));
            c->installEventFilter(this);
            // Leaving a limit shows it as a number in the criterion's format (no number: 0).
            ReescreveAoSair(c, [formato = kCriterios[i].formato](const QString& t) { return rt::Format(TextoParaNumero(t), formato); });
            (lado == 0 ? txtMinimo : txtMaximo)[i] = c;
        }
        g->addWidget(legenda, i + 3, 0);
        g->addWidget(txtMinimo[i], i + 3, 1);
        g->addWidget(txtMaximo[i], i + 3, 2);
        g->addWidget(unidade, i + 3, 3);
    }
    cmdBuscar = new QPushButton(QStringLiteral("Pesquisar"), this);
    cmdBuscar->setObjectName(QStringLiteral("cmdBuscar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmdBuscar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(quadro);
    v->addLayout(botoes);
    connect(cmdBuscar, &QPushButton::clicked, this, &frmPesquisa::cmdBuscar_Click);
}

void frmPesquisa::Form_Load()
{
    for (const char* t : kTarifas)
        AdicionaItem(cboTarifa, QString::fromUtf8(t));
    cboTarifa->setCurrentIndex(0);
    // A group missing from a list read in part would look like one without customers.
    if (!PreencheCboGrupoKPZ(this))
        MsgBox(QString::fromUtf8("Não foi possível ler os grupos no portal: a lista de grupos está incompleta."), vbExclamation);
    cboGrupo->setCurrentIndex(-1);
}

bool frmPesquisa::Form_Unload()
{
    lngTempoOcioso = 0;
    return true;
}

bool frmPesquisa::eventFilter(QObject* alvo, QEvent* e)
{
    auto* caixa = qobject_cast<QLineEdit*>(alvo);
    if (caixa && e->type() == QEvent::FocusIn)
        QTimer::singleShot(0, caixa, [caixa] { caixa->selectAll(); });
    return Form::eventFilter(alvo, e);
}

LimitesPesquisa frmPesquisa::limites() const
{
    LimitesPesquisa l;
    for (int i = 0; i < kCriteriosPesquisa; ++i) {
        l.minimo[i] = TextoParaNumero(txtMinimo[i]->text());
        l.maximo[i] = TextoParaNumero(txtMaximo[i]->text());
    }
    return l;
}

void frmPesquisa::cmdBuscar_Click()
{
    try {
        const long grupo = cboGrupo->currentIndex() > 0 ? ItemData(cboGrupo, cboGrupo->currentIndex()) : 0;
        const QString sql =
            MontaBuscaPesquisa(grupo, cboTarifa->currentIndex(), limites(), QDate::currentDate(), lngCodigoDonoSessao);
        // The result window shows this search's answer, modeless: one open already is handed the new search.
        auto* resultado = Forms::get<frmResultPesq>(QStringLiteral("frmResultPesq"));
        if (!resultado)
            return;
        resultado->RecebeStrBusca(sql);
        // A search stopped with "Sair" ends with the result window closed.
        if (resultado->cancelada()) {
            Forms::unload(QStringLiteral("frmResultPesq"));
        } else {
            // Shown, or brought forward when it was open already.
            resultado->show();
            resultado->raise();
            resultado->activateWindow();
        }
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("cmdBuscar_Click - Erro: ") + QString::fromUtf8(e.what()));
    }
}
