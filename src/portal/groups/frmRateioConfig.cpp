#include "portal/groups/frmRateioConfig.h"

#include "core/app/Globals.h"
#include "core/app/modEmail.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/forms/frmDetalhesTabela.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"
#include "portal/services/modPontosMedicao.h"
#include "shell/modDireitos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <exception>
#include <optional>

REGISTRA_FORM(frmRateioConfig);

namespace {

enum ColunaMembrosRateio : int { colRatSelec = 0, colRatPonto, colRatNome, colRatEmail };

const char* const kMascaraParametroRateio = "###,###,##0.00";

// The columns of the group's row the sharing is made of: they mean something only together.
const QStringList kColunasConfigRateio = {QStringLiteral("RAT_GRANDEZACALCULO"), QStringLiteral("RAT_CRITERIO"),
                                          QStringLiteral("RAT_P1"), QStringLiteral("RAT_P2"), QStringLiteral("RAT_P3"),
                                          QStringLiteral("RAT_P4"), QStringLiteral("RAT_P5"), QStringLiteral("RAT_P6")};
const QStringList kColunasMembroRateio = {QStringLiteral("ID"), QStringLiteral("SUBSTATIONID"), QStringLiteral("PARTICIPARATEIO"),
                                          QStringLiteral("EMAILRATEIO")};


QLabel* RotuloRateio(QWidget* pai, const char* nome, const char* texto)
{
    auto* l = new QLabel(QString::fromUtf8(texto), pai);
    if (nome)
        l->setObjectName(QLatin1String(nome));
    return l;
}

QString NumeroParametroRateio(double v) { return rt::Format(v, QString::fromLatin1(kMascaraParametroRateio)); }

// The number a parameter box holds, read as the boxes show numbers ("2.500,75", "1.000"); nothing when it
// is not one.
std::optional<double> NumeroDaCaixaRateio(const QLineEdit* caixa) { return NumeroDigitado(rt::Trim(caixa->text())); }

} // namespace

frmRateioConfig::frmRateioConfig() : Form(QStringLiteral("frmRateioConfig"))
{
    setFechaComEsc(true);
    setWindowTitle(QStringLiteral("Configurações para Rateio de Custos"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    cboGrandeza = new QComboBox(this);
    cboGrandeza->setObjectName(QStringLiteral("cboGrandeza"));
    cboCriterioRateio = new QComboBox(this);
    cboCriterioRateio->setObjectName(QStringLiteral("cboCriterioRateio"));

    lblTarifaConsumo1 = RotuloRateio(this, "lblTarifaConsumo1", "Tarifa de Consumo: R$");
    txtTarifaConsumo = NovaCaixaTexto(this, QStringLiteral("txtTarifaConsumo"), 20);
    lblTarifaConsumo2 = RotuloRateio(this, "lblTarifaConsumo2", "/MWh");
    lblValorARatear = RotuloRateio(this, "lblValorARatear", "Valor a ser Rateado: R$");
    txtValorARatear = NovaCaixaTexto(this, QStringLiteral("txtValorARatear"), 20);
    lblPontoPrincipal = RotuloRateio(this, "lblPontoPrincipal", "Ponto Principal:");
    cboPontoPrincipal = new QComboBox(this);
    cboPontoPrincipal->setObjectName(QStringLiteral("cboPontoPrincipal"));
    lblTaxaAdm1 = RotuloRateio(this, "lblTaxaAdm1", "Taxa de Administração:");
    txtTaxaAdm = NovaCaixaTexto(this, QStringLiteral("txtTaxaAdm"), 20);
    lblTaxaAdm2 = RotuloRateio(this, "lblTaxaAdm2", "%");
    for (QLineEdit* c : {txtTarifaConsumo, txtValorARatear, txtTaxaAdm}) {
        c->setText(QStringLiteral("0,00"));
        c->setAlignment(Qt::AlignRight);
        c->installEventFilter(this);
        FormataNumeroAoSair(c, QString::fromLatin1(kMascaraParametroRateio));
    }
    chkICMS = new QCheckBox(QStringLiteral("Cobra ICMS de cada ponto"), this);
    chkICMS->setObjectName(QStringLiteral("chkICMS"));
    chkReativos = new QCheckBox(QStringLiteral("Aplica multas por excedentes reativos para cada ponto"), this);
    chkReativos->setObjectName(QStringLiteral("chkReativos"));
    chkDemCoincidente = new QCheckBox(QStringLiteral("Utiliza demandas coincidentes com o pico do Ponto Principal"), this);
    chkDemCoincidente->setObjectName(QStringLiteral("chkDemCoincidente"));
    chkDivideProp = new QCheckBox(QStringLiteral("Divide proporcionalmente cada item da fatura do Ponto Principal"), this);
    chkDivideProp->setObjectName(QStringLiteral("chkDivideProp"));

    lblUltRateio = RotuloRateio(this, "lblUltRateio", "Último Rateio:");
    lblDataUltRateio = RotuloRateio(this, "lblDataUltRateio", "");
    for (QLabel* l : {lblUltRateio, lblDataUltRateio}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
    }
    cmdSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdSalvar->setDefault(true);

    GridEX1 = new QTableWidget(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    GridEX1->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridEX1->setSelectionMode(QAbstractItemView::SingleSelection);
    GridEX1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                             QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    GridEX1->verticalHeader()->hide();
    GridEX1->verticalHeader()->setDefaultSectionSize(GridEX1->fontMetrics().height() + 6);

    auto* parametros = new QGridLayout;
    parametros->addWidget(RotuloRateio(this, nullptr, "Grandeza (Base de Cálculo):"), 0, 0);
    parametros->addWidget(cboGrandeza, 0, 1, 1, 3);
    parametros->addWidget(RotuloRateio(this, nullptr, "Critério de Rateio:"), 1, 0);
    parametros->addWidget(cboCriterioRateio, 1, 1, 1, 3);
    parametros->addWidget(lblTarifaConsumo1, 2, 0);
    parametros->addWidget(txtTarifaConsumo, 2, 1);
    parametros->addWidget(lblTarifaConsumo2, 2, 2);
    parametros->addWidget(lblValorARatear, 3, 0);
    parametros->addWidget(txtValorARatear, 3, 1);
    parametros->addWidget(lblPontoPrincipal, 4, 0);
    parametros->addWidget(cboPontoPrincipal, 4, 1, 1, 3);
    parametros->addWidget(lblTaxaAdm1, 5, 0);
    parametros->addWidget(txtTaxaAdm, 5, 1);
    parametros->addWidget(lblTaxaAdm2, 5, 2);
    parametros->addWidget(chkICMS, 6, 0, 1, 4);
    parametros->addWidget(chkReativos, 7, 0, 1, 4);
    parametros->addWidget(chkDemCoincidente, 8, 0, 1, 4);
    parametros->addWidget(chkDivideProp, 9, 0, 1, 4);
    parametros->setColumnStretch(3, 1);
    auto* ultimo = new QHBoxLayout;
    ultimo->addStretch();
    ultimo->addWidget(lblUltRateio);
    ultimo->addWidget(lblDataUltRateio);
    ultimo->addStretch();
    ultimo->addWidget(cmdSalvar);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(parametros);
    principal->addWidget(GridEX1, 1);
    principal->addLayout(ultimo);
    resize(TwipsParaPixels(8900), TwipsParaPixels(7800));
    setFixedSize(size());

    connect(cboGrandeza, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_preenchendo)
            cboGrandeza_Click();
    });
    connect(cboCriterioRateio, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_preenchendo)
            cboCriterioRateio_Click();
    });
    connect(GridEX1, &QTableWidget::cellClicked, this, &frmRateioConfig::GridEX1_Click);
    connect(GridEX1, &QTableWidget::cellChanged, this, &frmRateioConfig::GridEX1_Editado);
    connect(cmdSalvar, &QPushButton::clicked, this, [this] {
        if (Salva())
            unload();
    });
}

void frmRateioConfig::Form_Load()
{
    m_preenchendo = true;
    for (const char* g : {"--- Não definida ---", "Energia Acumulada (totalizadores)", "Consumos diários",
                          "Demandas e Consumos diários", "Padrão de demandas e consumos do cliente"})
        AdicionaItem(cboGrandeza, QString::fromUtf8(g));
    for (const char* c : {"--- Não definida ---", "Tarifa fixa por MWh", "Rateio proporcional por MWh",
                          "Rateio de Valor pré-definido", "Padrão de rateio do cliente"})
        AdicionaItem(cboCriterioRateio, QString::fromUtf8(c));
    m_preenchendo = false;
    ConfiguraGridEXRateio(0);
    CentralizaForm(this);
}

void frmRateioConfig::RecebeGrupo(long Grupo) { m_grupo = Grupo; }

void frmRateioConfig::ConfiguraGridEXRateio(int linhas)
{
    try {
        GridEX1->setRowCount(0);
        GridEX1->setColumnCount(4);
        GridEX1->setHorizontalHeaderLabels({QStringLiteral(" "), QStringLiteral("Ponto"), QStringLiteral("Nome do Ponto"),
                                            QStringLiteral("Email")});
        const int larguras[] = {270, 660, 2850, 4440};
        for (int c = 0; c < 4; ++c)
            GridEX1->setColumnWidth(c, TwipsParaPixels(larguras[c]) + (c == 0 ? 8 : 0));
        GridEX1->setRowCount(linhas);
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("ConfiguraGridEXRateio - Erro:") + DescricaoErro(e));
    }
}

void frmRateioConfig::Form_Activate()
{
    // Read once: coming back from the raw-row viewer keeps what the user has changed meanwhile.
    if (m_carregado)
        return;
    m_carregado = true;
    MarcaLeituraIncompleta(this, false);
    BuscaConfigGrupo();
    BuscaPontosParticipantesRateio();
    const int grandeza = m_config.RAT_GrandezaCalculo >= 0 && m_config.RAT_GrandezaCalculo <= 4
                             ? int(m_config.RAT_GrandezaCalculo) : 0;
    m_preenchendo = true;
    cboGrandeza->setCurrentIndex(grandeza);
    m_preenchendo = false;
    cboGrandeza_Click();
    // A stored criterion the basis does not offer shows as "--- Não definida ---".
    const long criterio = m_config.RAT_Criterio;
    if (cboCriterioRateio->isEnabled() && criterio >= 0 && criterio < cboCriterioRateio->count())
        cboCriterioRateio->setCurrentIndex(int(criterio));
    else if (cboCriterioRateio->isEnabled())
        cboCriterioRateio->setCurrentIndex(crNaoDefinido);
    cboCriterioRateio_Click();
    const bool processado = m_config.RAT_UltimoRateio.isValid() && m_config.RAT_UltimoRateio.date().year() > 2000;
    lblUltRateio->setVisible(processado);
    lblDataUltRateio->setVisible(processado);
    if (processado)
        lblDataUltRateio->setText(rt::Format(m_config.RAT_UltimoRateio, u"dd/mm/yyyy hh:nn"));
    // The stored values, not the screen's: an option the criterion hides is saved as 0 over a stored 1.
    const ConfigRateioGrupo& c = m_config;
    m_instantaneoGrupo = {{QStringLiteral("RAT_GrandezaCalculo"), QString::number(c.RAT_GrandezaCalculo)},
                          {QStringLiteral("RAT_Criterio"), QString::number(c.RAT_Criterio)}};
    const double parametros[] = {c.RAT_P1, c.RAT_P2, c.RAT_P3, c.RAT_P4, c.RAT_P5, c.RAT_P6};
    for (int i = 0; i < 6; ++i)
        m_instantaneoGrupo.insert(QStringLiteral("RAT_P") + QString::number(i + 1), FormatNumSQL(parametros[i]));
    m_instantaneoMembros.clear();
    for (const PontoRateio& p : std::as_const(arrPontosRateio))
        m_instantaneoMembros.insert(p.ID, InstantaneoDe(colunasMembro(p)));
}

void frmRateioConfig::BuscaConfigGrupo()
{
    const QDateTime ultimo = m_config.RAT_UltimoRateio;
    m_config = ConfigRateioGrupo();
    m_config.RAT_UltimoRateio = ultimo;
    if (m_grupo <= 0)
        return;
    // A configuration that could not be read is shown as far as it was; the save would write the rest
    // as the defaults, so the window is marked until what the save writes was read (the date of the last
    // processing is only shown).
    bool gravaveisLidos = false;
    m_linhas.esquece(QStringLiteral("grupo"));
    try {
        const QString onde = QStringLiteral("GroupsId=") + QString::number(m_grupo);
        auto rs = ConexaoAberta(cnWeb).openRecordset(QStringLiteral("SELECT * FROM GRUPOS WHERE ") + onde);
        gravaveisLidos = rs->eof();
        if (rs->eof())
            m_linhas.vazia(QStringLiteral("grupo"), QStringLiteral("GRUPOS"), onde, kColunasConfigRateio);
        else {
            m_linhas.guarda(QStringLiteral("grupo"), QStringLiteral("GRUPOS"), onde, *rs, kColunasConfigRateio);
            m_config.RAT_Criterio = CampoLong(rs->field(QStringLiteral("RAT_Criterio")));
            m_config.RAT_GrandezaCalculo = CampoLong(rs->field(QStringLiteral("RAT_GrandezaCalculo")));
            m_config.GroupsId = m_grupo;
            m_config.GroupsName = rs->field(QStringLiteral("GroupsName")).toString();
            const auto numero = [&rs](const char* coluna) {
                const db::Field& f = rs->field(QLatin1String(coluna));
                if (f.isNull())
                    throw ErroConversao(QStringLiteral("%1 nulo").arg(QLatin1String(coluna)));
                return f.toDouble();
            };
            m_config.RAT_P1 = numero("RAT_P1");
            m_config.RAT_P2 = numero("RAT_P2");
            m_config.RAT_P3 = numero("RAT_P3");
            m_config.RAT_P4 = numero("RAT_P4");
            m_config.RAT_P5 = numero("RAT_P5");
            m_config.RAT_P6 = numero("RAT_P6");
            gravaveisLidos = true;
            m_config.RAT_UltimoRateio = CampoData(rs->field(QStringLiteral("RAT_UltimoRateio")));
        }
        rs->close();
    } catch (const std::exception& e) {
        MarcaLeituraIncompleta(this, !gravaveisLidos);
        GravaLog(QStringLiteral("BuscaConfigGrupo - Erro: ") + DescricaoErro(e));
        if (!gravaveisLidos) {
            m_linhas.esquece(QStringLiteral("grupo"));
            MsgBox(QString::fromUtf8("Não foi possível ler a configuração do rateio deste grupo: ela não poderá ser gravada."),
                   vbCritical);
        }
    }
}

void frmRateioConfig::BuscaPontosParticipantesRateio()
{
    cboPontoPrincipal->clear();
    m_linhas.esquece(QStringLiteral("membros"));
    try {
        QVector<QVector<QVariant>> linhas;
        {
            const QString onde = QStringLiteral("(GroupID=") + QString::number(m_grupo) + u')';
            auto rs = ConexaoAberta(cnWeb).openRecordset(QStringLiteral("SELECT ID, SubstationID, ParticipaRateio, EmailRateio ") +
                                                         QStringLiteral(" FROM GRUPO WHERE ") + onde);
            m_linhas.vazia(QStringLiteral("membros"), QStringLiteral("GRUPO"), onde, kColunasMembroRateio);
            for (; !rs->eof(); rs->moveNext()) {
                m_linhas.guarda(QStringLiteral("membros"), QStringLiteral("GRUPO"), onde, *rs);
                QVector<QVariant> l;
                for (int i = 0; i < rs->fieldCount(); ++i)
                    l << rs->value(i);
                linhas << l;
            }
            rs->close();
        }
        arrPontosRateio.clear();
        for (const auto& l : linhas) {
            if (l.value(2).isNull() || l.value(3).isNull())
                throw ErroConversao(QStringLiteral("participação ou e-mail nulo no membro %1").arg(l.value(0).toLongLong()));
            PontoRateio p;
            p.ID = long(l.value(0).toLongLong());
            p.SubstationID = long(l.value(1).toLongLong());
            // The name labels the grid, the main-point list and a refusal's text (the save goes by the
            // members' ids); one that could not be read is no member without a name: the members are not
            // shown, as when they could not be read.
            bool leuNome = true;
            p.NomePonto = RetornaNomePontoMedicao(p.SubstationID, &leuNome);
            if (!leuNome)
                throw ErroConversao(QString::fromUtf8("nome do ponto %1 não lido").arg(p.SubstationID));
            p.ParticipaRateio = l.value(2).toLongLong() != 0;
            p.EmailRateio = rt::Trim(l.value(3).toString());
            arrPontosRateio.append(p);
            AdicionaItem(cboPontoPrincipal, p.NomePonto, qlonglong(p.SubstationID));
        }
        if (!linhas.isEmpty())
            MostraPontos();
    } catch (const std::exception& e) {
        // Members not read are members the save would leave as they are while the window shows
        // none: the window is marked, its save refuses, and the user is told now. Those read before
        // the failure are not offered either.
        arrPontosRateio.clear();
        cboPontoPrincipal->clear();
        MarcaLeituraIncompleta(this, true);
        m_linhas.esquece(QStringLiteral("membros"));
        GravaLog(QStringLiteral("BuscaPontosParticipantesRateio: ") + DescricaoErro(e));
        MsgBox(QString::fromUtf8("Não foi possível ler os pontos deste grupo: a configuração do rateio não poderá ser gravada."),
               vbCritical);
    }
    cboPontoPrincipal->setCurrentIndex(-1);
}

void frmRateioConfig::MostraPontos()
{
    const QSignalBlocker bloqueio(GridEX1);
    if (GridEX1->rowCount() != arrPontosRateio.size())
        GridEX1->clearSelection();
    GridEX1->setRowCount(int(arrPontosRateio.size()));
    const QColor cores[] = {QColor(255, 255, 128), QColor(255, 255, 192)};
    for (int r = 0; r < arrPontosRateio.size(); ++r) {
        const PontoRateio& p = arrPontosRateio.at(r);
        auto* selec = new QTableWidgetItem;
        selec->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        selec->setCheckState(p.ParticipaRateio ? Qt::Checked : Qt::Unchecked);
        auto* ponto = new QTableWidgetItem(rt::Format(double(p.SubstationID), u"####0"));
        ponto->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        ponto->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* nome = new QTableWidgetItem(p.NomePonto);
        nome->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        auto* email = new QTableWidgetItem(p.EmailRateio);
        email->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        const QTableWidgetItem* itens[] = {selec, ponto, nome, email};
        for (int c = 0; c < 4; ++c) {
            auto* item = const_cast<QTableWidgetItem*>(itens[c]);
            item->setBackground(cores[r % 2]);
            GridEX1->setItem(r, c, item);
        }
    }
}

void frmRateioConfig::GridEX1_Click(int linha, int coluna)
{
    // One click on the participation cell toggles that member once (the cell is not user-checkable,
    // so the view itself never toggles it a second time).
    if (coluna != colRatSelec || linha < 0 || linha >= arrPontosRateio.size())
        return;
    arrPontosRateio[linha].ParticipaRateio = !arrPontosRateio[linha].ParticipaRateio;
    MostraPontos();
}

void frmRateioConfig::GridEX1_Editado(int linha, int coluna)
{
    if (coluna != colRatEmail || linha < 0 || linha >= arrPontosRateio.size())
        return;
    // Only an address IsEmailAddress accepts is kept; anything else leaves the member without one.
    QString email = rt::Trim(GridEX1->item(linha, coluna)->text());
    if (!IsEmailAddress(email))
        email.clear();
    arrPontosRateio[linha].EmailRateio = email;
    QTimer::singleShot(0, this, [this] { MostraPontos(); });
}

void frmRateioConfig::FinalizaEdicaoGrid()
{
    // An address still being typed when Save is pressed is stored as if the cell had been left.
    QWidget* editor = QApplication::focusWidget();
    if (!editor || !GridEX1->viewport()->isAncestorOf(editor))
        return;
    QMetaObject::invokeMethod(GridEX1, "commitData", Q_ARG(QWidget*, editor));
    QMetaObject::invokeMethod(GridEX1, "closeEditor", Q_ARG(QWidget*, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

int frmRateioConfig::RetornaPtoPrincipalIndex(long SubID) const
{
    if (SubID <= 0)
        return -1;
    for (int i = 0; i < cboPontoPrincipal->count(); ++i)
        if (cboPontoPrincipal->itemData(i).toLongLong() == SubID)
            return i;
    return -1;
}

void frmRateioConfig::cboGrandeza_Click()
{
    const int grandeza = cboGrandeza->currentIndex();
    m_preenchendo = true;
    cboCriterioRateio->setEnabled(true);
    cboCriterioRateio->clear();
    for (const char* c : {"--- Não definida ---", "Tarifa fixa por MWh", "Rateio proporcional por MWh",
                          "Rateio de Valor pré-definido"})
        AdicionaItem(cboCriterioRateio, QString::fromUtf8(c));
    if (grandeza != gcEnergiaAcumulada && grandeza != gcConsumosDiarios)
        AdicionaItem(cboCriterioRateio, QStringLiteral("Padrão de rateio do cliente"));
    switch (grandeza) {
    case gcEnergiaAcumulada:
    case gcConsumosDiarios:
        cboCriterioRateio->setCurrentIndex(crProporcional);
        break;
    case gcDemandasConsumosDiarios:
        chkDemCoincidente->setChecked(false);
        chkDemCoincidente->setEnabled(false);
        cboCriterioRateio->setCurrentIndex(crPadraoCliente);
        cboCriterioRateio->setEnabled(false);
        break;
    case gcPadraoCliente:
        chkDemCoincidente->setEnabled(true);
        cboCriterioRateio->setCurrentIndex(crPadraoCliente);
        break;
    default:
        cboCriterioRateio->setCurrentIndex(crNaoDefinido);
        break;
    }
    m_preenchendo = false;
    cboCriterioRateio_Click();
}

void frmRateioConfig::cboCriterioRateio_Click()
{
    for (QWidget* w : std::initializer_list<QWidget*>{lblTarifaConsumo1, txtTarifaConsumo, lblTarifaConsumo2, lblValorARatear,
                                                      txtValorARatear, lblPontoPrincipal, cboPontoPrincipal, lblTaxaAdm1,
                                                      txtTaxaAdm, lblTaxaAdm2, chkICMS, chkReativos, chkDemCoincidente,
                                                      chkDivideProp})
        w->hide();
    const ConfigRateioGrupo& c = m_config;
    switch (cboCriterioRateio->currentIndex()) {
    case crTarifaFixa:
        txtTarifaConsumo->setText(NumeroParametroRateio(c.RAT_P1));
        for (QWidget* w : std::initializer_list<QWidget*>{lblTarifaConsumo1, txtTarifaConsumo, lblTarifaConsumo2})
            w->show();
        break;
    case crProporcional:
        txtTaxaAdm->setText(NumeroParametroRateio(c.RAT_P2));
        chkICMS->setChecked(c.RAT_P5 != 0);
        for (QWidget* w : std::initializer_list<QWidget*>{lblPontoPrincipal, cboPontoPrincipal, lblTaxaAdm1, txtTaxaAdm,
                                                          lblTaxaAdm2, chkICMS})
            w->show();
        break;
    case crValorPredefinido:
        txtValorARatear->setText(NumeroParametroRateio(c.RAT_P1));
        lblValorARatear->show();
        txtValorARatear->show();
        break;
    case crPadraoCliente:
        txtTaxaAdm->setText(NumeroParametroRateio(c.RAT_P2));
        chkDemCoincidente->setChecked(chkDemCoincidente->isEnabled() && c.RAT_P3 != 0);
        chkReativos->setChecked(c.RAT_P4 != 0);
        chkICMS->setChecked(c.RAT_P5 != 0);
        chkDivideProp->setChecked(c.RAT_P6 != 0);
        for (QWidget* w : std::initializer_list<QWidget*>{lblPontoPrincipal, cboPontoPrincipal, lblTaxaAdm1, txtTaxaAdm,
                                                          lblTaxaAdm2, chkICMS, chkReativos, chkDemCoincidente, chkDivideProp})
            w->show();
        break;
    default:
        break;
    }
    if (cboPontoPrincipal->isVisibleTo(this))
        cboPontoPrincipal->setCurrentIndex(RetornaPtoPrincipalIndex(long(rt::Round(c.RAT_P1))));
}

bool frmRateioConfig::eventFilter(QObject* alvo, QEvent* e)
{
    auto* caixa = qobject_cast<QLineEdit*>(alvo);
    if (caixa && (caixa == txtTarifaConsumo || caixa == txtValorARatear || caixa == txtTaxaAdm)) {
        if (e->type() == QEvent::FocusIn)
            QTimer::singleShot(0, caixa, [caixa] { caixa->selectAll(); });
    }
    return Form::eventFilter(alvo, e);
}

void frmRateioConfig::mouseDoubleClickEvent(QMouseEvent* e)
{
    Form::mouseDoubleClickEvent(e);
    if (lngDireitosUsuario != kTodosDireitos)
        return;
    MostraDetalhesTabela(cnWeb.get(), QStringLiteral("GRUPOS"), QStringLiteral("GROUPSID=") + QString::number(m_grupo));
}

bool frmRateioConfig::Salva()
{
    if (RecusaGravarLeituraIncompleta(this))
        return false;
    CursorAmpulheta ampulheta;
    cmdSalvar->setEnabled(false);
    const auto reabilita = qScopeGuard([this] { cmdSalvar->setEnabled(true); });
    FinalizaEdicaoGrid();

    // A parameter that is not a number is refused, never left silently as stored.
    const struct {
        QLineEdit* caixa;
        const char* nome;
    } caixas[] = {{txtTarifaConsumo, "Tarifa de Consumo"}, {txtValorARatear, "Valor a ser Rateado"}, {txtTaxaAdm, "Taxa de Administração"}};
    for (const auto& c : caixas) {
        if (c.caixa->isVisibleTo(this) && !NumeroDaCaixaRateio(c.caixa)) {
            MsgBox(QStringLiteral("O valor de \"") + QString::fromUtf8(c.nome) + QStringLiteral("\" não é um número."),
                   vbExclamation);
            c.caixa->setFocus();
            return false;
        }
    }

    const QList<ColunaRegistro> grupo = colunasGrupo();
    // The main point chosen must still be a member of the group when it is written.
    QString guarda;
    const bool principalEscolhido = cboPontoPrincipal->isVisibleTo(this) && cboPontoPrincipal->currentIndex() >= 0;
    if (principalEscolhido && AlteraAlgumaDe(grupo, &m_instantaneoGrupo, {QStringLiteral("RAT_P1")}))
        guarda = QStringLiteral(" AND EXISTS (SELECT 1 FROM GRUPO WHERE GroupID=") + QString::number(m_grupo) +
                 QStringLiteral(" AND SubstationID=") + QString::number(cboPontoPrincipal->currentData().toLongLong()) + u')';

    QString outroUsuario;
    try {
        db::Connection& c = ConexaoAberta(cnWeb);
        db::Transaction tr(c);
        const QString onde = QStringLiteral("GroupsId=") + QString::number(m_grupo);
        // The group and its members as the window loaded them, held until the save ends.
        outroUsuario = mudancasDeOutro(c, !ColunasAlteradas(grupo, &m_instantaneoGrupo).isEmpty(),
                                       guarda.isEmpty() ? 0 : long(cboPontoPrincipal->currentData().toLongLong()));
        if (outroUsuario.isEmpty() && RegravaRegistro(c, QStringLiteral("GRUPOS"), grupo, onde, &m_instantaneoGrupo, false, guarda) == Regravacao::SemLinha)
            outroUsuario = guarda.isEmpty() || !RegistroExiste(c, QStringLiteral("GRUPOS"), onde)
                               ? QString::fromUtf8("Este grupo foi excluído")
                               : QString::fromUtf8("O ponto principal escolhido foi retirado deste grupo");
        // Each member the user changed, and only what was changed, while it is still a member of this group.
        for (const PontoRateio& p : std::as_const(arrPontosRateio)) {
            if (!outroUsuario.isEmpty())
                break;
            const auto antes = m_instantaneoMembros.constFind(p.ID);
            const QString sql = SqlRegravaRegistro(QStringLiteral("GRUPO"), colunasMembro(p),
                                                   QStringLiteral("ID=") + QString::number(p.ID) + QStringLiteral(" AND GroupID=") +
                                                       QString::number(m_grupo),
                                                   antes == m_instantaneoMembros.cend() ? nullptr : &*antes);
            if (!sql.isEmpty() && ExecutaGuardado(c, sql, false) == 0)
                outroUsuario = QStringLiteral("O ponto \"") + p.NomePonto + QString::fromUtf8("\" foi retirado deste grupo");
        }
        if (outroUsuario.isEmpty())
            tr.commit();
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("frmRateioConfig.cmdSalvar_Click - Erro: ") + DescricaoErro(e));
        MsgBox(QStringLiteral("Não foi possível salvar a configuração do rateio. Nada foi alterado."), vbCritical);
        return false;
    }
    if (outroUsuario.isEmpty())
        return true;
    // Told once the transaction is over; the configuration shown again as it stands.
    MsgBox(AvisoOutroUsuario(outroUsuario), vbExclamation);
    m_carregado = false;
    Form_Activate();
    MostraPontos();
    return false;
}

QString frmRateioConfig::mudancasDeOutro(db::Connection& c, bool escreveGrupo, long principal) const
{
    const ReleituraLinhas grupo = m_linhas.rele(c, QStringLiteral("grupo"));
    if (grupo.estado == ReleituraLinhas::Estado::Excluida)
        return QString::fromUtf8("Este grupo foi excluído");
    // The basis, the criterion and the parameters mean something only together: a save that writes any
    // of them is not mixed with another workstation's change to them.
    if (escreveGrupo && !grupo.igual())
        return QString::fromUtf8("A configuração do rateio deste grupo foi alterada");
    const auto nome = [this](long id) {
        for (const PontoRateio& p : arrPontosRateio)
            if (p.ID == id)
                return p.NomePonto;
        return QString::number(id);
    };
    const LinhasLidas& antes = m_linhas.linhas(QStringLiteral("membros"));
    const ReleituraLinhas membros = m_linhas.rele(c, QStringLiteral("membros"));
    const QString id = QStringLiteral("ID");
    for (int i = 0; i < antes.linhas.size(); ++i) {
        const long membro = long(antes.valor(id, i).toLongLong());
        const int agora = membros.atual.linhaCom(id, membro);
        const long ponto = long(antes.valor(QStringLiteral("SUBSTATIONID"), i).toLongLong());
        if (agora >= 0 && membros.valor(QStringLiteral("SUBSTATIONID"), agora).toLongLong() == ponto)
            continue;
        if (principal > 0 && ponto == principal)
            return QString::fromUtf8("O ponto principal escolhido foi retirado deste grupo");
        return QStringLiteral("O ponto \"") + nome(membro) + QString::fromUtf8("\" foi retirado deste grupo");
    }
    if (membros.atual.linhas.size() != antes.linhas.size())
        return QString::fromUtf8("Outros pontos foram incluídos neste grupo");
    // A member this save writes is written over what the window showed of it.
    for (const PontoRateio& p : arrPontosRateio) {
        const auto instantaneo = m_instantaneoMembros.constFind(p.ID);
        if (instantaneo != m_instantaneoMembros.cend() && ColunasAlteradas(colunasMembro(p), &*instantaneo).isEmpty())
            continue;
        const int i = antes.linhaCom(id, p.ID), agora = membros.atual.linhaCom(id, p.ID);
        if (membros.valor(QStringLiteral("PARTICIPARATEIO"), agora).toLongLong() != antes.valor(QStringLiteral("PARTICIPARATEIO"), i).toLongLong()
            || membros.valor(QStringLiteral("EMAILRATEIO"), agora).toString() != antes.valor(QStringLiteral("EMAILRATEIO"), i).toString())
            return QStringLiteral("O ponto \"") + p.NomePonto + QString::fromUtf8("\" deste grupo foi alterado");
    }
    return {};
}

QList<ColunaRegistro> frmRateioConfig::colunasGrupo() const
{
    const auto visivel = [this](QWidget* w) { return w->isVisibleTo(this); };
    // The parameters mean something only under the basis and criterion they were given for: both are
    // written with any of them.
    const QStringList base = {QStringLiteral("RAT_GrandezaCalculo"), QStringLiteral("RAT_Criterio")};
    const auto parametro = [&base](const char* coluna, double valor) {
        ColunaRegistro k{QLatin1String(coluna), FormatNumSQL(valor)};
        k.fontes = base;
        return k;
    };
    const auto marca = [&](QCheckBox* chk, const char* coluna) {
        return parametro(coluna, visivel(chk) && chk->isChecked() ? 1 : 0);
    };
    QList<ColunaRegistro> r = {{base[0], QString::number(qMax(0, cboGrandeza->currentIndex()))},
                               {base[1], QString::number(qMax(0, cboCriterioRateio->currentIndex()))}};
    // A box that is not a number never gets here: the save refuses it first. A box that still shows the
    // stored value, which it rounds to the cent, keeps the value as stored.
    const auto numero = [](QLineEdit* caixa, double gravado) {
        if (caixa->text() == NumeroParametroRateio(gravado))
            return gravado;
        return NumeroDaCaixaRateio(caixa).value_or(0);
    };
    if (visivel(txtTarifaConsumo))
        r << parametro("RAT_P1", numero(txtTarifaConsumo, m_config.RAT_P1));
    else if (visivel(txtValorARatear))
        r << parametro("RAT_P1", numero(txtValorARatear, m_config.RAT_P1));
    else if (visivel(cboPontoPrincipal) && cboPontoPrincipal->currentIndex() >= 0)
        r << parametro("RAT_P1", double(cboPontoPrincipal->currentData().toLongLong()));
    r << parametro("RAT_P2", visivel(txtTaxaAdm) ? numero(txtTaxaAdm, m_config.RAT_P2) : 0);
    r << marca(chkDemCoincidente, "RAT_P3") << marca(chkReativos, "RAT_P4") << marca(chkICMS, "RAT_P5")
      << marca(chkDivideProp, "RAT_P6");
    return r;
}

QList<ColunaRegistro> frmRateioConfig::colunasMembro(const PontoRateio& p)
{
    return {{QStringLiteral("ParticipaRateio"), p.ParticipaRateio ? QStringLiteral("1") : QStringLiteral("0")},
            {QStringLiteral("EmailRateio"), SqlQuote(p.EmailRateio)}};
}
