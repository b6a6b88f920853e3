#include "portal/groups/frmGrupoKPZ.h"

#include "contracts/registry/modCombosParceiros.h"
#include "core/app/Globals.h"
#include "core/db/DbError.h"
#include "core/app/modRegravacao.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LacosDeEventos.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modAguarde.h"
#include "core/forms/modFormularios.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/modCSV.h"
#include "core/text/Runtime.h"
#include "core/text/modUtilitarios.h"
#include <QSet>
#include "core/app/modEmail.h"
#include "core/text/modLiterais.h"
#include "portal/commands/frmCmdAnalise.h"
#include "portal/commands/frmCmdFreqUpload.h"
#include "portal/commands/frmCmdRecuperaMM.h"
#include "portal/commands/modProgramacao.h"
#include "portal/groups/frmRateioConfig.h"
#include "portal/services/modOcorrencias.h"
#include "portal/users/frmAgendaTarefa.h"
#include "portal/users/frmListaUsersKPZ.h"
#include "portal/services/modCombosPortal.h"
#include "portal/services/modGateways.h"
#include "portal/services/modPontosMedicao.h"
#include "portal/services/modTarefas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

REGISTRA_FORM(frmGrupoKPZ);

namespace {

const char* const kMascaraInteiro = "###,###,##0";
const char* const kMascaraDinheiro = "###,###,###,##0.00";

// One column of a view: key, caption, width in twips, right-aligned (numbers) or left (text), mask
// of its values and a text after them. A value the view leaves empty is read as null.
struct ColunaVistaGrupo {
    const char* chave;
    const char* caption;
    int largura;
    bool direita;
    const char* mascara;
    const char* sufixo;
};

grid::Formato FormatoVistaGrupo(const QString& mascara, const QString& sufixo)
{
    if (mascara.isEmpty())
        return {};
    return [mascara, sufixo](const QVariant& v) -> QString {
        if (v.isNull())
            return QString();
        if (v.typeId() == QMetaType::QDateTime)
            return rt::Format(v.toDateTime(), mascara);
        return rt::Format(v.toDouble(), mascara) + sufixo;
    };
}

void MontaColunasGrupo(ListaGrid& grid, std::initializer_list<ColunaVistaGrupo> colunas)
{
    grid.limpaColunas();
    for (const ColunaVistaGrupo& c : colunas)
        grid.adicionaColuna(QString::fromUtf8(c.caption), QString::fromLatin1(c.chave), c.largura,
                            FormatoVistaGrupo(QString::fromLatin1(c.mascara ? c.mascara : ""),
                                              QString::fromLatin1(c.sufixo ? c.sufixo : "")),
                            (c.direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

QVariant PositivoOuVazio(double v) { return v > 0 ? QVariant(v) : QVariant(); }

// The cell of column `coluna` (0-based) of a record in a view; the first column is the label.
QVariant CelulaGrandezasGrupo(const GrandezasPontoGrupo& r, int vista, int coluna)
{
    if (coluna == 0)
        return r.Nome;
    const int c = coluna + 1;  // the views' tables count from 1
    switch (vista) {
    case trValoresMedidos:
        switch (c) {
        case 2: return RetornaMaiorValor(r.DemandaUltFatura1, r.DemandaUltFatura2);
        case 3: return r.ConsumoUltFatura1 + r.ConsumoUltFatura2;
        case 4: return r.ValorUltFatura;
        case 5: return PositivoOuVazio(r.CustoUnitUltFatura);
        }
        break;
    case trValoresPrevistos:
        switch (c) {
        case 2: return RetornaMaiorValor(r.DemandaPrevista1, r.DemandaPrevista2);
        case 3: return r.ConsumoProjetado1 + r.ConsumoProjetado2;
        case 4: return r.ValorPrevisto;
        case 5: return PositivoOuVazio(r.CustoUnitPrevisto);
        }
        break;
    case trPotenciaisUltima:
        switch (c) {
        case 2: return r.PotencialDemandaUlt;
        case 3: return r.PotencialFPotUlt;
        case 4: return r.PotencialTarifaUlt;
        case 5: return r.PotencialGeracaoUlt;
        case 6: return r.PotencialICMSUlt;
        case 7: return r.PotencialMercLivreUlt;
        }
        break;
    case trPotenciaisProxima:
        switch (c) {
        case 2: return r.PotencialDemandaProx;
        case 3: return r.PotencialFPotProx;
        case 4: return r.PotencialTarifaProx;
        case 5: return r.PotencialGeracaoProx;
        case 6: return r.PotencialICMSProx;
        case 7: return r.PotencialMercLivreProx;
        }
        break;
    case trPrevisaoConsumo: {
        const double medido = r.ConsumoMedido1 + r.ConsumoMedido2;
        const double projetado = r.ConsumoProjetado1 + r.ConsumoProjetado2;
        switch (c) {
        case 2: return r.DataUltimaFatura.date().year() > 2000 ? QVariant(r.DataUltimaFatura) : QVariant();
        case 3: return medido;
        // The percentage is kept as a number, so that the column sorts by its value.
        case 4: return projetado > 0 ? QVariant(medido / projetado * 100) : QVariant();
        case 5: return projetado;
        }
        break;
    }
    case trVespera:
        switch (c) {
        case 2: return r.ConsumoFPVespera;
        case 3: return r.ConsumoPVespera;
        }
        break;
    case trMesAtual:
        switch (c) {
        case 2: return r.DemandaFPMesAtual;
        case 3: return r.DemandaPMesAtual;
        case 4: return r.ConsumoFPMesAtual;
        case 5: return r.ConsumoPMesAtual;
        case 6: return r.ErrosMesAtual;
        }
        break;
    case trMesAnterior:
        switch (c) {
        case 2: return r.ConsumoFPMesAnterior;
        case 3: return r.ConsumoPMesAnterior;
        case 4: return r.ErrosMesAnterior;
        }
        break;
    default:
        break;
    }
    return {};
}

QVariant CelulaRateioGrupo(const RateioPontoGrupo& r, int coluna)
{
    switch (coluna) {
    case 0: return r.NomePonto;
    case 1: return r.DemandaFP >= 0 ? QVariant(r.DemandaFP) : QVariant();
    case 2: return r.DemandaP >= 0 ? QVariant(r.DemandaP) : QVariant();
    case 3: return r.ConsumoFP;
    case 4: return r.ConsumoP;
    case 5: return r.ValorRateio;
    default: return {};
    }
}

QAction* NovaEntradaGrupo(QMenu* menu, const char* nome, const char* caption)
{
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QLatin1String(nome));
    return a;
}

void PreparaGridGrupo(ListaGrid* g, const char* nome)
{
    g->setObjectName(QLatin1String(nome));
    g->setCaixaAgrupamento(false);
    g->setCoresAlternadas(QColor(255, 255, 128), QColor(255, 255, 192));
    g->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

} // namespace

frmGrupoKPZ::frmGrupoKPZ() : Form(QStringLiteral("frmGrupoKPZ"))
{
    setFechaComEsc(true);
    setWindowTitle(QStringLiteral("Relatório por Grupo de Pontos"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    menuPrincipal = new QMenuBar(this);
    menuPrincipal->setObjectName(QStringLiteral("menuPrincipal"));
    mnuEstatisticas = menuPrincipal->addMenu(QStringLiteral("&Estatísticas"));
    mnuEstatisticas->setObjectName(QStringLiteral("mnuEstatisticas"));
    mnuUsuariosAcesso = NovaEntradaGrupo(mnuEstatisticas, "mnuUsuariosAcesso", "&Usuários com acesso");
    mnuVespera = NovaEntradaGrupo(mnuEstatisticas, "mnuVespera", "Vé&spera");
    mnuMesAtual = NovaEntradaGrupo(mnuEstatisticas, "mnuMesAtual", "&Mês Atual");
    mnuMesAnterior = NovaEntradaGrupo(mnuEstatisticas, "mnuMesAnterior", "Mês Anter&ior");
    mnuProximaConta = menuPrincipal->addMenu(QStringLiteral("&Próxima Conta"));
    mnuProximaConta->setObjectName(QStringLiteral("mnuProximaConta"));
    mnuValoresPrevistos = NovaEntradaGrupo(mnuProximaConta, "mnuValoresPrevistos", "V&alores Previstos");
    mnuPotenciaisProx = NovaEntradaGrupo(mnuProximaConta, "mnuPotenciaisProx", "Po&tenciais Economia");
    mnuPrevisaoConsumo = NovaEntradaGrupo(mnuProximaConta, "mnuPrevisaoConsumo", "P&revisão de Consumo");
    mnuUltimaConta = menuPrincipal->addMenu(QStringLiteral("&Ultima Conta"));
    mnuUltimaConta->setObjectName(QStringLiteral("mnuUltimaConta"));
    mnuValoresMedidos = NovaEntradaGrupo(mnuUltimaConta, "mnuValoresMedidos", "&Valores Medidos");
    mnuPotenciaisUlt = NovaEntradaGrupo(mnuUltimaConta, "mnuPotenciaisUlt", "P&otenciais Economia");
    mnuRateio = menuPrincipal->addMenu(QStringLiteral("&Rateio de Custos"));
    mnuRateio->setObjectName(QStringLiteral("mnuRateio"));
    mnuConfigurarRateio = NovaEntradaGrupo(mnuRateio, "mnuConfigurarRateio", "Configurar");
    mnuProcessarRateio = NovaEntradaGrupo(mnuRateio, "mnuProcessarRateio", "Processar");
    mnuExibirRateio = NovaEntradaGrupo(mnuRateio, "mnuExibirRateio", "Exibir Resultado");
    mnuAcoes = menuPrincipal->addMenu(QStringLiteral("&Ações"));
    mnuAcoes->setObjectName(QStringLiteral("mnuAcoes"));
    mnuAgendaTarefas = NovaEntradaGrupo(mnuAcoes, "mnuAgendaTarefas", "Agenda Tarefas para o Grupo");
    mnuWebService = NovaEntradaGrupo(mnuAcoes, "mnuWebService", "Configura Web Service");
    mnuAcoes->addSeparator();
    mnuRecuperaMM = NovaEntradaGrupo(mnuAcoes, "mnuRecuperaMM", "Recupera memória de massa");
    mnuFreqUpload = NovaEntradaGrupo(mnuAcoes, "mnuFreqUpload", "Ajusta freqüência de upload");
    mnuAnaliseMedicoes = NovaEntradaGrupo(mnuAcoes, "mnuAnaliseMedicoes", "Análise de medições");
    mnuRefresh = menuPrincipal->addAction(QStringLiteral("Re&fresh"));
    mnuRefresh->setObjectName(QStringLiteral("mnuRefresh"));
    // The action entries follow the grouping and the dialogs in this build (AtualizaEntradasAcoes at load).

    Label1 = new QLabel(QStringLiteral("Grupo para Análise: "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cboGrupo = new QComboBox(this);
    cboGrupo->setObjectName(QStringLiteral("cboGrupo"));
    cboGrupo->setMinimumWidth(TwipsParaPixels(4200));
    Label2 = new QLabel(QStringLiteral("Agrupar por: "), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    cboAgrupar = new QComboBox(this);
    cboAgrupar->setObjectName(QStringLiteral("cboAgrupar"));
    cboAgrupar->setMinimumWidth(TwipsParaPixels(2400));
    cmdOK = new QPushButton(QStringLiteral("Ok"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAutoDefault(false);

    lblTitulo = new QLabel(this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont titulo = lblTitulo->font();
    titulo.setBold(true);
    titulo.setPointSize(titulo.pointSize() + 3);
    lblTitulo->setFont(titulo);
    imgExcel = NovoBotaoPlanilha(this);
    lblRateio = new QLabel(QStringLiteral("Aguarde: Rateio de Custos em construção..."), this);
    lblRateio->setObjectName(QStringLiteral("lblRateio"));
    lblRateio->hide();
    tmrRateio = new QTimer(this);
    tmrRateio->setObjectName(QStringLiteral("tmrRateio"));
    tmrRateio->setInterval(15000);

    GridEX1 = new ListaGrid(this);
    PreparaGridGrupo(GridEX1, "GridEX1");
    GridEX1->setLeitor([this](int registro, int coluna) -> QVariant {
        if (lngLinhasGrid1 < 1 || registro < 0 || registro >= arrGrandezasGrupo.size())
            return {};
        return CelulaGrandezasGrupo(arrGrandezasGrupo.at(registro), intTipoRelatorio, coluna);
    });
    GridEX2 = new ListaGrid(this);
    PreparaGridGrupo(GridEX2, "GridEX2");
    GridEX2->setLeitor([this](int registro, int coluna) -> QVariant {
        if (lngLinhasGrid2 < 1 || registro < 0 || registro >= arrRateioGrupo.size())
            return {};
        return CelulaRateioGrupo(arrRateioGrupo.at(registro), coluna);
    });

    // Web-service export settings of the group's points.
    frmExportacao = new QGroupBox(QStringLiteral("Parâmetros para Exportação de Dados"), this);
    frmExportacao->setObjectName(QStringLiteral("frmExportacao"));
    chkExporta = new QCheckBox(QStringLiteral("Exporta dados via Web Service"), frmExportacao);
    chkExporta->setObjectName(QStringLiteral("chkExporta"));
    auto* Label3 = new QLabel(QStringLiteral("Nome da Tabela:"), frmExportacao);
    Label3->setObjectName(QStringLiteral("Label3"));
    txtTabelaBanco = NovaCaixaTexto(frmExportacao, QStringLiteral("txtTabelaBanco"), 20);
    txtTabelaBanco->setText(QStringLiteral("EXPORTA_"));
    auto* Label4 = new QLabel(QStringLiteral("Banco de Dados:"), frmExportacao);
    Label4->setObjectName(QStringLiteral("Label4"));
    txtBancoDados = NovaCaixaTexto(frmExportacao, QStringLiteral("txtBancoDados"), 20);
    txtBancoDados->setText(QHostInfo::localHostName());
    cmdSalvar = new QPushButton(QStringLiteral("Ok"), frmExportacao);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdSalvar->setAutoDefault(false);
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), frmExportacao);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);
    auto* exp = new QGridLayout(frmExportacao);
    exp->addWidget(chkExporta, 0, 0, 1, 2);
    exp->addWidget(Label3, 1, 0);
    exp->addWidget(txtTabelaBanco, 1, 1);
    exp->addWidget(Label4, 2, 0);
    exp->addWidget(txtBancoDados, 2, 1);
    auto* botoesExp = new QHBoxLayout;
    botoesExp->addStretch();
    botoesExp->addWidget(cmdSalvar);
    botoesExp->addWidget(cmdCancelar);
    exp->addLayout(botoesExp, 3, 0, 1, 2);
    frmExportacao->hide();

    txtTarefa = NovaCaixaTexto(this, QStringLiteral("txtTarefa"), 32767);
    // As long as a task's EMAIL holds.
    txtEmailXLS = NovaCaixaTexto(this, QStringLiteral("txtEmailXLS"), 500);
    txtDataEnvio = NovaCaixaTexto(this, QStringLiteral("txtDataEnvio"), 32767);
    chkMesAnterior = new QCheckBox(QStringLiteral("Relatório do mês anterior"), this);
    chkMesAnterior->setObjectName(QStringLiteral("chkMesAnterior"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    for (QWidget* w : std::initializer_list<QWidget*>{txtTarefa, txtEmailXLS, txtDataEnvio, chkMesAnterior, List1})
        w->hide();

    auto* filtros = new QHBoxLayout;
    filtros->addWidget(Label1);
    filtros->addWidget(cboGrupo, 1);
    filtros->addSpacing(12);
    filtros->addWidget(Label2);
    filtros->addWidget(cboAgrupar);
    filtros->addWidget(cmdOK);
    auto* cabecalho = new QHBoxLayout;
    cabecalho->addWidget(lblTitulo);
    cabecalho->addStretch();
    cabecalho->addWidget(lblRateio);
    cabecalho->addWidget(imgExcel);
    auto* principal = new QVBoxLayout(this);
    principal->setMenuBar(menuPrincipal);
    principal->addLayout(filtros);
    principal->addLayout(cabecalho);
    // Both grids take the same place; at most one of them is visible.
    principal->addWidget(GridEX1, 1);
    principal->addWidget(GridEX2, 1);
    principal->addWidget(frmExportacao);
    resize(TwipsParaPixels(11400), TwipsParaPixels(7200));

    const std::pair<QAction*, int> vistas[] = {
        {mnuValoresMedidos, trValoresMedidos}, {mnuPotenciaisUlt, trPotenciaisUltima},
        {mnuValoresPrevistos, trValoresPrevistos}, {mnuPotenciaisProx, trPotenciaisProxima},
        {mnuPrevisaoConsumo, trPrevisaoConsumo}, {mnuVespera, trVespera},
        {mnuMesAtual, trMesAtual}, {mnuMesAnterior, trMesAnterior},
    };
    for (const auto& [acao, codigo] : vistas)
        connect(acao, &QAction::triggered, this, [this, codigo = codigo] { ExibeVista(codigo); });
    connect(cmdOK, &QPushButton::clicked, this, &frmGrupoKPZ::cmdOK_Click);
    connect(cboGrupo, &QComboBox::activated, frmExportacao, &QWidget::hide);
    connect(cmdCancelar, &QPushButton::clicked, frmExportacao, &QWidget::hide);
    connect(cboAgrupar, &QComboBox::activated, this, [this] {
        AtualizaEntradasAcoes();
        frmExportacao->hide();
    });
    connect(mnuAgendaTarefas, &QAction::triggered, this, &frmGrupoKPZ::mnuAgendaTarefas_Click);
    connect(mnuWebService, &QAction::triggered, frmExportacao, &QWidget::show);
    connect(cmdSalvar, &QPushButton::clicked, this, &frmGrupoKPZ::cmdSalvar_Click);
    connect(mnuRecuperaMM, &QAction::triggered, this, &frmGrupoKPZ::mnuRecuperaMM_Click);
    connect(mnuFreqUpload, &QAction::triggered, this, &frmGrupoKPZ::mnuFreqUpload_Click);
    connect(mnuAnaliseMedicoes, &QAction::triggered, this, &frmGrupoKPZ::mnuAnaliseMedicoes_Click);
    connect(mnuUsuariosAcesso, &QAction::triggered, this, &frmGrupoKPZ::mnuUsuariosAcesso_Click);
    connect(mnuRefresh, &QAction::triggered, this, [this] {
        List1->clear();
        List1->hide();
    });
    connect(imgExcel, &QToolButton::clicked, this, &frmGrupoKPZ::imgExcel_Click);
    connect(mnuConfigurarRateio, &QAction::triggered, this, &frmGrupoKPZ::mnuConfigurarRateio_Click);
    connect(mnuProcessarRateio, &QAction::triggered, this, &frmGrupoKPZ::mnuProcessarRateio_Click);
    connect(mnuExibirRateio, &QAction::triggered, this, &frmGrupoKPZ::mnuExibirRateio_Click);
    connect(tmrRateio, &QTimer::timeout, this, &frmGrupoKPZ::tmrRateio_Timer);
}

void frmGrupoKPZ::Form_Load()
{
    ConfiguraGridEXMedicoes();
    ConfiguraGridEXRateio();
    GridEX1->setNumeroRegistros(0);
    GridEX1->show();
    GridEX2->hide();
    bool leuGrupos = true;
    {
        CursorAmpulheta ampulheta;
        cboAgrupar->clear();
        for (const char* g : {"Ponto de Medição", "Cidade", "Estado", "Ramo de Atividade", "Concessionária",
                              "Modalidade Tarifária"})
            AdicionaItem(cboAgrupar, QString::fromUtf8(g));
        cboAgrupar->setCurrentIndex(agPontoMedicao);
        lngAgrupamentoCarregado = agPontoMedicao;
        AtualizaEntradasAcoes();
        leuGrupos = PreencheCboGrupoKPZ(this);
        // Group 1 when it exists, else the first group by name, else the placeholder.
        int indice = RetornaGrupoIndex(this, 1);
        if (indice == 0 && cboGrupo->count() > 1)
            indice = 1;
        cboGrupo->setCurrentIndex(cboGrupo->count() > 0 ? indice : -1);
    }
    lngGrupoCarregado = -1;
    lngGrupoRateioCarregado = -1;
    intTipoRelatorio = 0;
    CentralizaForm(this);
    // A list that could not be read is not a portal without groups.
    if (!leuGrupos) {
        MsgBox(QString::fromUtf8("Não foi possível ler no portal a lista de grupos; nenhum grupo pode ser analisado agora."),
               vbCritical);
        return;
    }
    ExibeVista(trVespera);
}

void frmGrupoKPZ::Form_Activate()
{
    if (VerificaFormCarregado(QStringLiteral("frmAguarde")) && !aguarde::operacaoEmAndamento())
        Forms::unload(QStringLiteral("frmAguarde"));
}

QString frmGrupoKPZ::TituloVista(int codigo)
{
    switch (codigo) {
    case trValoresMedidos: return QStringLiteral("Valores Medidos (Última Conta)");
    case trPotenciaisUltima: return QStringLiteral("Potenciais de Economia (Última Conta)");
    case trValoresPrevistos: return QStringLiteral("Valores Previstos (Próxima Conta)");
    case trPotenciaisProxima: return QStringLiteral("Potenciais de Economia (Próxima Conta)");
    case trPrevisaoConsumo: return QStringLiteral("Previsão de Consumo Mensal");
    case trVespera: return QStringLiteral("Estatísticas (Véspera)");
    case trMesAtual: return QStringLiteral("Estatísticas (Mês Atual)");
    case trMesAnterior: return QStringLiteral("Estatísticas (Mês Anterior)");
    default: return QString();
    }
}

QAction* frmGrupoKPZ::EntradaVista(int codigo) const
{
    switch (codigo) {
    case trValoresMedidos: return mnuValoresMedidos;
    case trPotenciaisUltima: return mnuPotenciaisUlt;
    case trValoresPrevistos: return mnuValoresPrevistos;
    case trPotenciaisProxima: return mnuPotenciaisProx;
    case trPrevisaoConsumo: return mnuPrevisaoConsumo;
    case trVespera: return mnuVespera;
    case trMesAtual: return mnuMesAtual;
    case trMesAnterior: return mnuMesAnterior;
    case trRateio: return mnuExibirRateio;
    default: return nullptr;
    }
}

void frmGrupoKPZ::AplicaLayoutVista(int codigo)
{
    switch (codigo) {
    case trValoresMedidos:
    case trValoresPrevistos: ConfiguraGridEXMedicoes(); break;
    case trPotenciaisUltima:
    case trPotenciaisProxima: ConfiguraGridEXPotenciais(); break;
    case trPrevisaoConsumo: ConfiguraGridPrevConsumo(); break;
    case trVespera: ConfiguraGridEXVespera(); break;
    case trMesAtual: ConfiguraGridEXMesAtual(); break;
    case trMesAnterior: ConfiguraGridEXMesAnterior(); break;
    default: break;
    }
}

void frmGrupoKPZ::ExibeVista(int codigo)
{
    if (codigo < trValoresMedidos || codigo > trMesAnterior)
        return;
    intTipoRelatorio = codigo;
    AplicaLayoutVista(codigo);
    ExibeRelatorioGrupo();
    lblTitulo->setText(TituloVista(codigo));
}

void frmGrupoKPZ::cmdOK_Click()
{
    frmExportacao->hide();
    if (intTipoRelatorio >= trValoresMedidos && intTipoRelatorio <= trMesAnterior)
        ExibeVista(intTipoRelatorio);
    else if (intTipoRelatorio == trRateio && mnuExibirRateio->isEnabled())
        mnuExibirRateio->trigger();
}

void frmGrupoKPZ::DefineGrupo(long IDGrupo)
{
    const int indice = RetornaGrupoIndex(this, IDGrupo);
    cboGrupo->setCurrentIndex(cboGrupo->count() > 0 ? indice : -1);
    if (indice == 0)
        lngIDGrupo = 0;
    cmdOK_Click();
}

void frmGrupoKPZ::ExibeRelatorioGrupo()
{
    frmExportacao->hide();
    if (cboGrupo->currentIndex() <= 0) {
        MsgBox(QStringLiteral("Selecione um grupo para análise"), vbCritical);
        return;
    }
    lngIDGrupo = long(cboGrupo->currentData().toLongLong());
    if (lngIDGrupo == 0) {
        MsgBox(QStringLiteral("O grupo selecionado é inválido"), vbCritical);
        return;
    }
    CursorAmpulheta ampulheta;
    if (intTipoRelatorio == trRateio) {
        GridEX1->hide();
        GridEX2->show();
        BuscaRateio(lngIDGrupo);
    } else {
        GridEX1->show();
        GridEX2->hide();
        BuscaDados(lngIDGrupo);
    }
}

void frmGrupoKPZ::BuscaDados(long idGrupo)
{
    try {
        const int agrupamento = cboAgrupar->currentIndex();
        if (idGrupo != lngGrupoCarregado || agrupamento != lngAgrupamentoCarregado) {
            QString erro;
            const int linhas = GrandezasOnLineDoGrupo(cnWeb, idGrupo, agrupamento, arrGrandezasGrupo, &erro);
            lngLinhasGrid1 = linhas > 0 ? linhas : 0;
            lngAgrupamentoCarregado = agrupamento;
            // Only a load that found rows answers for the group; an empty or failed one is read again
            // at the next view.
            lngGrupoCarregado = linhas > 0 ? idGrupo : -1;
            m_linhas.limpa();
            MarcaLeituraIncompleta(GridEX1, linhas < 0);
            if (linhas < 0) {
                GridEX1->setNumeroRegistros(0);
                MsgBox(QStringLiteral("Não foi possível ler as grandezas do grupo no portal; o relatório não foi "
                                      "exibido."),
                       vbCritical);
                return;
            }
            guardaLinhasDoGrupo(idGrupo);
        }
        GridEX1->setNumeroRegistros(lngLinhasGrid1);
    } catch (const std::exception& e) {
        // Nothing of a load that failed half-way is acted on or exported.
        arrGrandezasGrupo.clear();
        m_linhas.limpa();
        MarcaLeituraIncompleta(GridEX1, true);
        lngLinhasGrid1 = 0;
        lngGrupoCarregado = -1;
        GridEX1->falhaLeitura(QStringLiteral("frmGrupoKPZ.BuscaDados - Erro: ") + QString::fromUtf8(e.what()));
    }
}

void frmGrupoKPZ::guardaLinhasDoGrupo(long idGrupo)
{
    db::Connection& web = ConexaoAberta(cnWeb);
    const QString grupo = QString::number(idGrupo);
    const QString pontos = QStringLiteral("SUBSTATIONID IN (SELECT SUBSTATIONID FROM GRUPO WHERE GroupID=") + grupo + u')';
    m_linhas.carrega(web, QStringLiteral("grupo"), QStringLiteral("GRUPOS"), QStringLiteral("GROUPSID=") + grupo,
                     {QStringLiteral("GROUPSID"), QStringLiteral("GROUPSNAME")});
    m_linhas.carrega(web, QStringLiteral("membros"), QStringLiteral("GRUPO"), QStringLiteral("GroupID=") + grupo,
                     {QStringLiteral("GROUPID"), QStringLiteral("SUBSTATIONID")});
    m_linhas.carrega(web, QStringLiteral("pontos"), QStringLiteral("SUBSTATIONS"), pontos,
                     {QStringLiteral("SUBSTATIONID"), QStringLiteral("CONTROLLERID"), QStringLiteral("SUBSTATIONNAME"),
                      QStringLiteral("NOMEFANTASIA"), QStringLiteral("SUBSTATIONTYPE")});
    m_linhas.carrega(web, QStringLiteral("gateways"), QStringLiteral("CONTROLLERS"),
                     QStringLiteral("CONTROLLERID IN (SELECT CONTROLLERID FROM SUBSTATIONS WHERE ") + pontos + u')',
                     {QStringLiteral("CONTROLLERID"), QStringLiteral("CONTROLLERNAME"), QStringLiteral("NOMEALTERNATIVO")});
    const QString membros = QStringLiteral(" IN (SELECT SUBSTATIONID FROM GRUPO WHERE GroupID=") + grupo + u')';
    m_linhas.carrega(web, QStringLiteral("detalhes"), QStringLiteral("DetalhesPontoMedicao"), QStringLiteral("SubstationID") + membros,
                     {QStringLiteral("SUBSTATIONID")});
    m_linhas.carrega(web, QStringLiteral("grandezas"), QStringLiteral("GrandezasOnLine"), QStringLiteral("IDSubstation") + membros,
                     {QStringLiteral("IDSUBSTATION")});
}

void frmGrupoKPZ::ConfiguraGridEXMedicoes()
{
    MontaColunasGrupo(*GridEX1, {
                                    {"NOMESUB", "Ponto Medição", 3900, false, nullptr, nullptr},
                                    {"DEMAN", "Demanda", 1540, true, kMascaraInteiro, nullptr},
                                    {"CONS", "Consumo", 1540, true, kMascaraInteiro, nullptr},
                                    {"CTOT", "Total R$", 1840, true, kMascaraDinheiro, nullptr},
                                    {"CUNIT", "C.Unitário", 1440, true, kMascaraDinheiro, nullptr},
                                });
}

void frmGrupoKPZ::ConfiguraGridEXPotenciais()
{
    MontaColunasGrupo(*GridEX1, {
                                    {"NOMESUB", "Ponto Medição", 3900, false, nullptr, nullptr},
                                    {"DEMAN", "Demanda", 1060, true, kMascaraInteiro, nullptr},
                                    {"FPOT", "F.Potência", 1060, true, kMascaraInteiro, nullptr},
                                    {"TARIF", "Tarifação", 1060, true, kMascaraInteiro, nullptr},
                                    {"GERAC", "Geração", 1060, true, kMascaraInteiro, nullptr},
                                    {"ICMS", "ICMS", 1060, true, kMascaraInteiro, nullptr},
                                    {"MERCLIVRE", "Merc.Livre", 1060, true, kMascaraInteiro, nullptr},
                                });
}

void frmGrupoKPZ::ConfiguraGridPrevConsumo()
{
    MontaColunasGrupo(*GridEX1, {
                                    {"NOMESUB", "Ponto Medição", 4400, false, nullptr, nullptr},
                                    {"DATAULT", "Ultima Fatura", 1900, false, "dd/mm/yyyy hh:mm", nullptr},
                                    {"CONSMED", "Medido", 1460, true, kMascaraInteiro, nullptr},
                                    {"PERC", "%", 1060, true, "###0.00", " %"},
                                    {"CONSPROJ", "Projetado", 1460, true, kMascaraInteiro, nullptr},
                                });
}

void frmGrupoKPZ::ConfiguraGridEXVespera()
{
    MontaColunasGrupo(*GridEX1, {
                                    {"NOMESUB", "Ponto Medição", 3900, false, nullptr, nullptr},
                                    {"CTOT", "Consumo Fora Ponta", 3180, true, kMascaraInteiro, nullptr},
                                    {"CUNIT", "Consumo Ponta", 3180, true, kMascaraInteiro, nullptr},
                                });
}

void frmGrupoKPZ::ConfiguraGridEXMesAtual()
{
    MontaColunasGrupo(*GridEX1, {
                                    {"NOMESUB", "Ponto Medição", 3900, false, nullptr, nullptr},
                                    {"DEMAN", "Demanda FP", 1410, true, kMascaraInteiro, nullptr},
                                    {"CONS", "Demanda P", 1410, true, kMascaraInteiro, nullptr},
                                    {"CTOT", "Consumo FP", 1410, true, kMascaraInteiro, nullptr},
                                    {"CUNIT", "Consumo P", 1410, true, kMascaraInteiro, nullptr},
                                    {"INTS", "Erros", 720, true, kMascaraInteiro, nullptr},
                                });
}

void frmGrupoKPZ::ConfiguraGridEXMesAnterior()
{
    MontaColunasGrupo(*GridEX1, {
                                    {"NOMESUB", "Ponto Medição", 3900, false, nullptr, nullptr},
                                    {"CTOT", "Consumo Fora Ponta", 2350, true, kMascaraInteiro, nullptr},
                                    {"CUNIT", "Consumo Ponta", 2350, true, kMascaraInteiro, nullptr},
                                    {"INTS", "Erros", 1660, true, kMascaraInteiro, nullptr},
                                });
}

void frmGrupoKPZ::ConfiguraGridEXRateio()
{
    MontaColunasGrupo(*GridEX2, {
                                    {"NOMESUB", "Ponto Medição", 3900, false, nullptr, nullptr},
                                    {"DEMAN", "Demanda FP", 1110, true, "###,###,##0.0", nullptr},
                                    {"CONS", "Demanda P", 1110, true, "###,###,##0.0", nullptr},
                                    {"CTOT", "Consumo FP", 1230, true, kMascaraInteiro, nullptr},
                                    {"CUNIT", "Consumo P", 1230, true, kMascaraInteiro, nullptr},
                                    {"VALPAG", "A Pagar R$", 1680, true, "###,###,##0.00", nullptr},
                                });
}

void frmGrupoKPZ::imgExcel_Click()
{
    ListaGrid& grid = intTipoRelatorio == trRateio ? *GridEX2 : *GridEX1;
    // A view whose rows could not be read is not exported as if the group had none.
    if (LeituraIncompleta(&grid)) {
        MsgBox(QString::fromUtf8("Os dados deste relatório não puderam ser lidos no portal: nada foi exportado."), vbExclamation);
        return;
    }
    ExportaGridCSV(grid, QStringLiteral("GRUPOS"));
}

// ---- cost sharing -----------------------------------------------------------------------------------

namespace {

const char* const kTextoRateioEmConstrucao = "Aguarde: Rateio de Custos em construção...";
const char* const kTextoRateioSemConsulta =
    "Não foi possível consultar a fila de tarefas do portal; o rateio será verificado de novo em 15 segundos.";

// The group the three entries act on; tells the user when no group has been analysed yet.
bool GrupoRateioEscolhido(long idGrupo)
{
    if (idGrupo > 0)
        return true;
    MsgBox(QStringLiteral("Selecione um grupo para análise"), vbCritical);
    return false;
}

} // namespace

void frmGrupoKPZ::mnuConfigurarRateio_Click()
{
    frmExportacao->hide();
    if (!GrupoRateioEscolhido(lngIDGrupo))
        return;
    auto* f = CarregaJanelaLivre<frmRateioConfig>(QStringLiteral("frmRateioConfig"));
    if (!f)
        return;
    f->RecebeGrupo(lngIDGrupo);
    f->exec();
    Forms::unload(QStringLiteral("frmRateioConfig"));
}

void frmGrupoKPZ::mnuProcessarRateio_Click()
{
    frmExportacao->hide();
    if (!GrupoRateioEscolhido(lngIDGrupo))
        return;
    try {
        const int resposta = MsgBox(QStringLiteral("Esse rateio é definitivo ?") + QStringLiteral("\r") +
                                        QStringLiteral("Deseja salvar os resultados ?"),
                                    vbYesNoCancel);
        if (resposta != vbYes && resposta != vbNo)
            return;  // nothing queued, nothing to wait for
        // Yes and No answer both lines at once: 1/1 a definitive run whose results are kept, 0/0 a trial
        // whose report goes to the main point's address.
        const bool definitivo = resposta == vbYes;
        bool leuEmail = true;
        const QString email = definitivo ? QString() : RetornaEmailGerenteGrupo(lngIDGrupo, &leuEmail);
        const ResultadoTarefa r = MarcaTarefa(lngIDGrupo, QString(), rt::Now(), etRateioGrupo,
                                              definitivo ? 1 : 0, definitivo ? 1 : 0, email, QString());
        if (r != ResultadoTarefa::Inserida) {
            MsgBox(QStringLiteral("Não foi possível agendar o rateio do grupo no portal."), vbCritical);
            return;
        }
        bolRateioPronto = false;
        m_estadoRateio = EstadoRateio::EmConstrucao;
        // Another group shown meanwhile does not change whose run is awaited.
        m_grupoRateioAguardado = lngIDGrupo;
        tmrRateio->start();
        // The trial stands; only the report to the main point's address is lost, and that is said.
        if (!leuEmail)
            MsgBox(QString::fromUtf8("Rateio do grupo agendado, mas o endereço do relatório (o do ponto principal do grupo) "
                                     "não pôde ser lido: o relatório não será enviado por email."),
                   vbExclamation);
        else
            MsgBox(QStringLiteral("Rateio do grupo agendado com sucesso !!!"), vbInformation);
    } catch (const std::exception& e) {
        GravaLog(objectName() + QStringLiteral(".mnuMarcaTarefaRateio_Click - Erro: ") + DescricaoErro(e));
    }
}

void frmGrupoKPZ::tmrRateio_Timer()
{
    // The poll reads the portal and may ask something: only in this window's own loop. A tick inside
    // a run, a box or another modal window is let go; the next one polls.
    const lacos::Tick tick(tmrRateio);
    if (!tick.podeAgir())
        return;
    m_estadoRateio = TemRateioEmConstrucao(m_grupoRateioAguardado);
    bolRateioPronto = m_estadoRateio == EstadoRateio::Pronto;
    mnuExibirRateio_Click();
}

void frmGrupoKPZ::mnuExibirRateio_Click()
{
    frmExportacao->hide();
    intTipoRelatorio = trRateio;
    const bool poll = tmrRateio->isActive();
    if (!poll) {
        // The result shown is that of the group now chosen in the combo, so its own queue is asked, not
        // the queue of the group shown before it; with no group chosen the dispatch says so.
        m_estadoRateio = TemRateioEmConstrucao(long(cboGrupo->currentData().toLongLong()));
        bolRateioPronto = m_estadoRateio == EstadoRateio::Pronto;
    }
    switch (m_estadoRateio) {
    case EstadoRateio::Pronto:
        tmrRateio->stop();
        lblRateio->hide();
        ExibeRelatorioGrupo();
        break;
    case EstadoRateio::EmConstrucao:
        GridEX1->hide();
        GridEX2->hide();
        lblRateio->setText(QString::fromUtf8(kTextoRateioEmConstrucao));
        lblRateio->show();
        break;
    case EstadoRateio::Desconhecido:
        // Not knowing is not "done": the stored result is not shown as if it were the new one.
        GridEX1->hide();
        GridEX2->hide();
        if (poll) {
            lblRateio->setText(QString::fromUtf8(kTextoRateioSemConsulta));
            lblRateio->show();
        } else {
            lblRateio->hide();
            MsgBox(QStringLiteral("Não foi possível consultar no portal se o rateio do grupo está em construção."),
                   vbCritical);
        }
        break;
    }
}

EstadoRateio frmGrupoKPZ::TemRateioEmConstrucao(long idGrupo)
{
    bool pendente = false;
    // Only a pending task counts: one the server blocked or finished ends the wait.
    const bool lido = ConsultaPrimeiraLinha(
        cnWeb,
        QStringLiteral("SELECT EVENTO FROM TAREFAS ") + QStringLiteral(" WHERE SUBSTATIONID=") + QString::number(idGrupo) +
            QStringLiteral(" AND EVENTO=33 AND STATUS=10 "),
        QStringLiteral("frmGrupoKPZ.TemRateioEmConstrucao - Erro: "), [&pendente](db::Recordset&) { pendente = true; });
    if (!lido)
        return EstadoRateio::Desconhecido;
    return pendente ? EstadoRateio::EmConstrucao : EstadoRateio::Pronto;
}

void frmGrupoKPZ::BuscaRateio(long idGrupo)
{
    lngGrupoRateioCarregado = idGrupo;
    QVector<RateioPontoGrupo> linhas;
    QVector<long> pontos;
    const bool lido = ConsultaPrimeiraLinha(
        cnWeb,
        QStringLiteral("SELECT SubstationID, RAT_DemandaFP, RAT_DemandaP, ") +
            QStringLiteral(" RAT_ConsumoFP, RAT_ConsumoP, RAT_ValorRateio, ") +
            QStringLiteral(" RAT_InicioSimulacao, RAT_FimSimulacao ") + QStringLiteral(" FROM GRUPO WHERE GroupID=") +
            QString::number(idGrupo) + QStringLiteral(" AND ParticipaRateio=1 "),
        objectName() + QStringLiteral(".BuscaRateio - Erro: "), [&linhas, &pontos](db::Recordset& rs) {
            const auto numero = [&rs](int i) {
                const QVariant v = rs.value(i);
                if (v.isNull())
                    throw ErroConversao(QStringLiteral("resultado nulo em ") + rs.fieldName(i));
                return v.toDouble();
            };
            for (; !rs.eof(); rs.moveNext()) {
                RateioPontoGrupo r;
                pontos.append(CampoLong(rs.field(0)));
                r.DemandaFP = numero(1);
                r.DemandaP = numero(2);
                r.ConsumoFP = numero(3);
                r.ConsumoP = numero(4);
                r.ValorRateio = numero(5);
                r.InicioSimulacao = CampoData(rs.field(6));
                r.FimSimulacao = CampoData(rs.field(7));
                linhas.append(r);
            }
        });
    // The names are looked up once the result is read whole (one statement open at a time); a name that
    // could not be read is no nameless point.
    bool leuNomes = lido;
    for (int i = 0; leuNomes && i < linhas.size(); ++i)
        linhas[i].NomePonto = RetornaNomePontoMedicao(pontos.at(i), &leuNomes);
    MarcaLeituraIncompleta(GridEX2, !leuNomes);
    if (!leuNomes) {
        // A result that cannot be read whole is not shown at all: never the rows of an earlier group
        // under this one's name.
        arrRateioGrupo.clear();
        lngLinhasGrid2 = 0;
        GridEX2->setNumeroRegistros(0);
        lblTitulo->setText(QStringLiteral("Rateio de Custos"));
        MsgBox(QStringLiteral("Não foi possível ler o resultado do rateio do grupo no portal."), vbCritical);
        return;
    }
    if (linhas.isEmpty()) {
        // No participating point (or never processed): an empty view, no dates to show.
        arrRateioGrupo.clear();
        lngLinhasGrid2 = 0;
        GridEX2->setNumeroRegistros(0);
        lblTitulo->setText(QStringLiteral("Rateio de Custos: nenhum resultado para o grupo"));
        return;
    }
    RateioPontoGrupo totais;
    totais.NomePonto = QStringLiteral("TOTAIS");
    for (const RateioPontoGrupo& r : linhas) {
        totais.ConsumoFP += r.ConsumoFP;
        totais.ConsumoP += r.ConsumoP;
        totais.ValorRateio = ArredondaCentavos(totais.ValorRateio + r.ValorRateio);
        // A demand below 0 stands for none measured and is shown empty; the total is of what is shown.
        if (r.DemandaFP >= 0)
            totais.DemandaFP += r.DemandaFP;
        if (r.DemandaP >= 0)
            totais.DemandaP += r.DemandaP;
    }
    const RateioPontoGrupo ultimo = linhas.constLast();
    linhas.append(totais);
    arrRateioGrupo = std::move(linhas);
    lngLinhasGrid2 = int(arrRateioGrupo.size());
    GridEX2->setNumeroRegistros(lngLinhasGrid2);
    lblTitulo->setText(QStringLiteral("Rateio de ") + rt::Format(ultimo.InicioSimulacao, u"dd/mm/yyyy hh:mm") +
                       QStringLiteral(" a ") + rt::Format(ultimo.FimSimulacao, u"dd/mm/yyyy hh:mm"));
}

long frmGrupoKPZ::RetornaSubPrincipalGrupo(long idGrupo, bool* consultou)
{
    long principal = 0;
    if (idGrupo <= 0) {
        Consultou(consultou);
        return principal;
    }
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb, QStringLiteral("SELECT * FROM GRUPOS WHERE GroupsId=") + QString::number(idGrupo),
                          QStringLiteral("frmGrupoKPZ.RetornaSubPrincipalGrupo - Erro: "),
                          [&principal](db::Recordset& rs) {
                              const db::Field criterio = rs.field(QStringLiteral("RAT_Criterio"));
                              const db::Field p1 = rs.field(QStringLiteral("RAT_P1"));
                              if (criterio.isNull() || p1.isNull())
                                  return;
                              const long long c = criterio.toLong();
                              if (c == 2 || c == 4)
                                  principal = long(rt::Round(p1.toDouble()));
                          }));
    return principal;
}

QString frmGrupoKPZ::RetornaEmailGerenteGrupo(long idGrupo, bool* consultou)
{
    QString email;
    const long principal = RetornaSubPrincipalGrupo(idGrupo, consultou);
    if (principal <= 0)
        return email;
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb,
                          QStringLiteral("SELECT EmailRateio FROM GRUPO ") + QStringLiteral(" WHERE GroupID=") +
                              QString::number(idGrupo) + QStringLiteral(" AND SubstationId=") + QString::number(principal),
                          QStringLiteral("frmGrupoKPZ.RetornaEmailGerenteGrupo: "), [&email](db::Recordset& rs) {
                              const QVariant v = rs.value(0);
                              if (!v.isNull())
                                  email = v.toString();
                          }));
    return email;
}

QString frmGrupoKPZ::BuscaNomeGrupo(long idGrupo, bool* consultou)
{
    QString nome;
    if (idGrupo < 0) {
        Consultou(consultou);
        return nome;
    }
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb,
                                               QStringLiteral("SELECT GROUPSNAME ") + QStringLiteral(" FROM GRUPOS WHERE GroupsId=") +
                                                   QString::number(idGrupo),
                                               QStringLiteral("frmGrupoKPZ.BuscaNomeGrupo - Erro: "), [&nome](db::Recordset& rs) {
                                                   const QVariant v = rs.value(0);
                                                   if (!v.isNull())
                                                       nome = v.toString();
                                               }));
    return nome;
}

// ---- Group actions ----

namespace {

constexpr long kVersaoMinimaFreqUpload = 3002;
constexpr long kVersaoMinimaRecuperaMM = 3264;
constexpr int kComandoFreqUpload = 1011;
constexpr int kComandoRecuperaMM = 7697;

// "maria DA silva" -> "Maria Da Silva".
QString NomeProprioGrupoKPZ(const QString& nome)
{
    QString r = nome.toLower();
    bool inicio = true;
    for (QChar& c : r) {
        if (inicio && c.isLetter())
            c = c.toUpper();
        inicio = c.isSpace();
    }
    return r;
}

// The sentences that tell how many points of the view another workstation deleted or took out of the
// group meanwhile, and so got nothing (`consequencia`); empty when none did.
QString PontosExcluidosGrupo(long excluidos, long retirados = 0,
                             const QString& consequencia = QString::fromUtf8("nenhuma tarefa foi agendada para ele(s)"))
{
    QString r;
    if (excluidos > 0)
        r += QStringLiteral("\r\n") + QString::number(excluidos)
             + QString::fromUtf8(" ponto(s) do grupo foi(ram) excluído(s) por outro usuário: ") + consequencia + u'.';
    if (retirados > 0)
        r += QStringLiteral("\r\n") + QString::number(retirados)
             + QString::fromUtf8(" ponto(s) foi(ram) retirado(s) do grupo por outro usuário: ") + consequencia + u'.';
    return r;
}

// What the group's actions say when they refuse: nothing of theirs was written.
const char* const kNadaAgendado = "nada foi agendado";

} // namespace

QVector<frmGrupoKPZ::PontoAtual> frmGrupoKPZ::pontosAtuais(db::Connection& web, long& excluidos, long& retirados,
                                                           QString& recusa, const QString& consequencia,
                                                           ReleituraLinhas* grupo) const
{
    excluidos = retirados = 0;
    recusa.clear();
    const QString id = QStringLiteral("SUBSTATIONID");
    const ReleituraLinhas g = m_linhas.rele(web, QStringLiteral("grupo"));
    if (grupo)
        *grupo = g;
    if (g.estado == ReleituraLinhas::Estado::Excluida) {
        recusa = AvisoOutroUsuario(QString::fromUtf8("Este grupo foi excluído"), consequencia);
        return {};
    }
    // A point that joined the group meanwhile is not in the view: acting on the view would leave it out.
    const LinhasLidas& membrosAntes = m_linhas.linhas(QStringLiteral("membros"));
    const ReleituraLinhas membros = m_linhas.rele(web, QStringLiteral("membros"));
    for (int i = 0; i < membros.atual.linhas.size(); ++i)
        if (membrosAntes.linhaCom(id, membros.valor(id, i).toLongLong()) < 0) {
            recusa = AvisoOutroUsuario(QString::fromUtf8("Outros pontos foram incluídos neste grupo"), consequencia);
            return {};
        }
    const ReleituraLinhas pontos = m_linhas.rele(web, QStringLiteral("pontos"));
    const ReleituraLinhas gateways = m_linhas.rele(web, QStringLiteral("gateways"));
    const ReleituraLinhas detalhes = m_linhas.rele(web, QStringLiteral("detalhes"));
    const ReleituraLinhas grandezas = m_linhas.rele(web, QStringLiteral("grandezas"));
    QVector<PontoAtual> r;
    for (const GrandezasPontoGrupo& registro : arrGrandezasGrupo) {
        if (registro.SubstationID < 1)
            continue;
        if (membros.atual.linhaCom(id, registro.SubstationID) < 0) {
            ++retirados;
            continue;
        }
        const int p = pontos.atual.linhaCom(id, registro.SubstationID);
        if (p < 0) {
            ++excluidos;
            continue;
        }
        // A point the report would no longer list (its type or its gateway changed) is out of the view.
        const int gw = gateways.atual.linhaCom(QStringLiteral("CONTROLLERID"), pontos.valor(QStringLiteral("CONTROLLERID"), p).toLongLong());
        // Nor does it list one without details or on-line values.
        if (gw < 0 || TipoForaDoRelatorio(long(pontos.valor(QStringLiteral("SUBSTATIONTYPE"), p).toLongLong()))
            || detalhes.atual.linhaCom(id, registro.SubstationID) < 0
            || grandezas.atual.linhaCom(QStringLiteral("IDSUBSTATION"), registro.SubstationID) < 0) {
            ++retirados;
            continue;
        }
        r.append({registro.SubstationID,
                  RotuloPontoGrupo(gateways.valor(QStringLiteral("CONTROLLERNAME"), gw), gateways.valor(QStringLiteral("NOMEALTERNATIVO"), gw),
                                   pontos.valor(QStringLiteral("SUBSTATIONNAME"), p), pontos.valor(QStringLiteral("NOMEFANTASIA"), p))});
    }
    return r;
}

void frmGrupoKPZ::AtualizaEntradasAcoes()
{
    mnuAgendaTarefas->setEnabled(Forms::exists(QStringLiteral("frmAgendaTarefa")) &&
                                 cboAgrupar->currentIndex() == agPontoMedicao);
    mnuRecuperaMM->setEnabled(Forms::exists(QStringLiteral("frmCmdRecuperaMM")));
    mnuFreqUpload->setEnabled(Forms::exists(QStringLiteral("frmCmdFreqUpload")));
    mnuAnaliseMedicoes->setEnabled(Forms::exists(QStringLiteral("frmCmdAnalise")));
    mnuUsuariosAcesso->setEnabled(Forms::exists(QStringLiteral("frmListaUsersKPZ")));
}

// A gateway whose version or serial number could not be read is no gateway without them: the read
// raises, and the command that asked is not scheduled for any (its transaction goes back, the user is told).
long frmGrupoKPZ::LeCampoGatewayDoPonto(const char* coluna, const char* rotina, long SubID) const
{
    const QString sql = QStringLiteral("SELECT ") + QLatin1String(coluna) +
                        QStringLiteral(" FROM CONTROLLERS WHERE CONTROLLERID IN (") +
                        QStringLiteral("SELECT CONTROLLERID FROM SUBSTATIONS WHERE SUBSTATIONID=") + QString::number(SubID) +
                        QStringLiteral(")");
    long valor = 0;
    if (!ConsultaPrimeiraLinha(cnWeb, sql, objectName() + u'.' + QLatin1String(rotina) + QStringLiteral("  - Erro: "),
                               [&](db::Recordset& rs) {
                                   // A gateway without one (Null) has none: 0.
                                   const db::Field campo = rs.field(0);
                                   valor = campo.isNull() ? 0 : CampoLong(campo);
                               },
                               QStringLiteral(". ") + sql))
        throw db::DbError(QString::fromUtf8("não foi possível ler o gateway do ponto ") + QString::number(SubID));
    return valor;
}

long frmGrupoKPZ::GetGwVersionBySubId(long SubID) const
{
    return LeCampoGatewayDoPonto("CONTROLLERVERSION", "GetGwVersionBySubId", SubID);
}

long frmGrupoKPZ::GetGwSerialNumberBySubId(long SubID) const
{
    return LeCampoGatewayDoPonto("SERIALNUMBER", "GetGwSerialNumberBySubId", SubID);
}

void frmGrupoKPZ::mnuAgendaTarefas_Click()
{
    frmExportacao->hide();
    // Only the answer of this dialog counts: a cancelled one leaves the fields empty.
    txtTarefa->clear();
    txtEmailXLS->clear();
    txtDataEnvio->clear();
    chkMesAnterior->setChecked(false);
    const QString nome = QStringLiteral("frmAgendaTarefa");
    auto* d = CarregaJanelaLivre<frmAgendaTarefa>(nome);
    if (!d)
        return;
    d->DefineFormOrigem(oaGrupoKPZ);
    d->exec();
    Forms::unload(nome);

    // The task the scheduling dialog chose, as it wrote it.
    const auto lido = InteiroDigitado(txtTarefa->text());
    int codigo = lido ? int(*lido) : 0;
    QString destino = rt::Trim(txtEmailXLS->text());
    if (codigo <= 0)
        return;
    if ((codigo == etApagaUltimoMesConsolidado || codigo == etPlanilhaMedicao) && !IsEmailAddress(destino))
        return;
    const auto digitada = DataDigitada(txtDataEnvio->text());
    QDateTime execucao = digitada ? *digitada : rt::Now();
    long semPonto = 0, retirados = 0;
    QString recusa;
    try {
        CursorAmpulheta ampulheta;
        db::Connection& web = ConexaoAberta(cnWeb);
        db::Transaction tr(web);
        const auto marca = [&semPonto](long ponto, const QString& nomePonto, const QDateTime& data, int evento, double medido,
                                       const QString& email, bool soPontoExistente) {
            const ResultadoTarefa r = MarcaTarefa(ponto, nomePonto, data, evento, medido, 0, email, QString(), soPontoExistente);
            if (r == ResultadoTarefa::Falhou)
                throw std::runtime_error("tarefa " + std::to_string(evento) + " do ponto " + std::to_string(ponto) +
                                         " não gravada");
            if (r == ResultadoTarefa::SemPonto)
                ++semPonto;
        };
        // The group and the points of the view as they stand now, held until the tasks are written.
        ReleituraLinhas grupo;
        const QVector<PontoAtual> pontos = pontosAtuais(web, semPonto, retirados, recusa, QString::fromUtf8(kNadaAgendado), &grupo);
        if (recusa.isEmpty()) {
            if (codigo == etPlanilhaCorporativaGrupo) {
                // The group's own task, under the group's id and its name as stored now.
                marca(long(grupo.valor(QStringLiteral("GROUPSID")).toLongLong()), grupo.valor(QStringLiteral("GROUPSNAME")).toString(),
                      execucao, codigo, chkMesAnterior->isChecked() ? 1 : 0, destino, false);
            } else {
                if (codigo == etConsolidacaoDiaria) {
                    if (const auto referencia = DataDigitada(destino)) {
                        codigo = etReconsolidaDesdeData;
                        execucao = *referencia;
                        destino.clear();
                    }
                }
                for (const PontoAtual& p : pontos)
                    marca(p.id, p.nome, execucao, codigo, 0, destino, true);
            }
            tr.commit();
        }
    } catch (const std::exception& e) {
        GravaLog(objectName() + QStringLiteral(".mnuAgendTarefas_Click - Erro: ") + DescricaoErro(e));
        MsgBox(QStringLiteral("As tarefas não foram agendadas."), vbCritical);
        return;
    }
    // Told once the transaction is over.
    if (!recusa.isEmpty()) {
        MsgBox(recusa, vbExclamation);
        return;
    }
    MsgBox(QStringLiteral("Tarefa(s) agendada(s) com sucesso") + PontosExcluidosGrupo(semPonto, retirados), vbExclamation);
}

void frmGrupoKPZ::mnuAnaliseMedicoes_Click()
{
    const QString email = rt::Trim(strEmailUsuario);
    if (TextoEmBranco(email)) {
        MsgBox(NomeProprioGrupoKPZ(strNomeUsuario) +
                   QStringLiteral(", seu cadastro no sistema está incompleto. Por favor, edite seu endereço eletrônico "
                                  "no Gestrix para receber a análise."),
               vbInformation, QStringLiteral("E-mail incompleto"));
        return;
    }
    const QString nome = QStringLiteral("frmCmdAnalise");
    auto* d = CarregaJanelaLivre<frmCmdAnalise>(nome);
    if (!d)
        return;
    bool leuNome = true;
    // The name only titles the dialog (each task is labelled by its point): "N.D." when not read.
    const QString grupo = BuscaNomeGrupo(lngIDGrupo, &leuNome);
    d->SetCommand(QStringLiteral("Grupo:") + ComoLido(leuNome, grupo), 0, email);
    d->exec();
    QDateTime di, df;
    QString destino;
    d->GetCommand(di, df, destino);
    Forms::unload(nome);
    if (destino == u"cancel")
        return;

    long agendadas = 0, semPonto = 0, retirados = 0;
    QString recusa;
    if (di.isValid() && df.isValid() && di < df && !TextoEmBranco(destino)) {
        try {
            CursorAmpulheta ampulheta;
            db::Connection& web = ConexaoAberta(cnWeb);
            db::Transaction tr(web);
            // The points of the view as they stand now: one deleted or taken out of the group meanwhile gets
            // no task and is not counted; each task carries its point's label as stored now.
            const QVector<PontoAtual> pontos = pontosAtuais(web, semPonto, retirados, recusa, QString::fromUtf8(kNadaAgendado));
            for (const PontoAtual& p : pontos) {
                long long linhas = 0;
                // corte-na-coluna: the task's label for the task server, made of the point's stored name (whose
                // own row keeps it whole); the label is what its column takes of it.
                ExecutaOuFalha(web, QStringLiteral("INSERT INTO TAREFAS (EVENTO, SUBSTATIONID, SUBSTATIONNAME, DATAEVENTO, "
                                                   "EMAIL, STATUS, DATAINTRODUCAO) ") +
                                        QStringLiteral(" SELECT 54,") + QString::number(p.id) +
                                        QStringLiteral(", ") + SqlQuote(LimpaTextoSQL(p.nome).left(kTamanhoNomeTarefa)) + u',' +
                                        FormatDateSQL(di, intTipoBanco, true) + QStringLiteral(", ") + SqlQuote(destino) +
                                        QStringLiteral(",10,") + FormatDateSQL(df, intTipoBanco, true) +
                                        QStringLiteral(" FROM SUBSTATIONS WHERE SUBSTATIONID=") + QString::number(p.id),
                               &linhas);
                if (linhas > 0)
                    ++agendadas;
                else
                    ++semPonto;
            }
            if (recusa.isEmpty())
                tr.commit();
        } catch (const std::exception& e) {
            GravaLog(objectName() + QStringLiteral(".mnuAnaliseMedi_Click - Erro: ") + DescricaoErro(e));
            MsgBox(QStringLiteral("As tarefas de análise não foram agendadas."), vbCritical);
            return;
        }
    }
    // Told once the transaction is over.
    if (!recusa.isEmpty()) {
        MsgBox(recusa, vbExclamation, QStringLiteral("Análise de medição"));
        return;
    }
    MsgBox(QString::number(agendadas) +
               QStringLiteral(" tarefa(s) agendada(s). Os relatórios serão enviados para a seguinte conta de e-mail:") +
               QStringLiteral("\r\n") + destino + PontosExcluidosGrupo(semPonto, retirados),
           vbInformation, QStringLiteral("Análise de medição"));
}

void frmGrupoKPZ::mnuFreqUpload_Click() { ComandoGrupo(false); }

void frmGrupoKPZ::mnuRecuperaMM_Click() { ComandoGrupo(true); }

void frmGrupoKPZ::ComandoGrupo(bool recuperaMM)
{
    if (!PodeProgramarGateway())
        return;
    bool leuNome = true;
    // The name only titles the dialog (the command goes to the points' gateways): "N.D." when not read.
    const QString grupo = BuscaNomeGrupo(lngIDGrupo, &leuNome);
    const QString titulo = QStringLiteral("Grupo:") + ComoLido(leuNome, grupo);
    QString comando;
    if (recuperaMM) {
        auto* d = CarregaJanelaLivre<frmCmdRecuperaMM>(QStringLiteral("frmCmdRecuperaMM"));
        if (!d)
            return;
        d->SetCommand(titulo, 0);
        d->exec();
        comando = d->GetCommand();
        Forms::unload(QStringLiteral("frmCmdRecuperaMM"));
    } else {
        auto* d = CarregaJanelaLivre<frmCmdFreqUpload>(QStringLiteral("frmCmdFreqUpload"));
        if (!d)
            return;
        d->SetCommand(titulo, 0);
        d->exec();
        comando = d->GetCommand();
        Forms::unload(QStringLiteral("frmCmdFreqUpload"));
    }
    if (comando.isEmpty())
        return;

    const long versaoMinima = recuperaMM ? kVersaoMinimaRecuperaMM : kVersaoMinimaFreqUpload;
    const int codigoComando = recuperaMM ? kComandoRecuperaMM : kComandoFreqUpload;
    const long ocorrencia = recuperaMM ? coComandoRecuperaMemoria : coComandoFrequenciaUpload;
    int pontosContados = 0;
    long excluidos = 0, retirados = 0;
    QString recusa;
    // A gateway that serves several points of the group gets the command once.
    QSet<long> gateways;
    try {
        CursorAmpulheta ampulheta;
        db::Connection& web = ConexaoAberta(cnWeb);
        db::Transaction tr(web);
        const QDateTime agora = rt::Now();
        // The points of the view as they stand now: a point deleted or taken out of the group meanwhile
        // programs no gateway; each reaches the gateway it is on now.
        const QVector<PontoAtual> pontos = pontosAtuais(web, excluidos, retirados, recusa, QString::fromUtf8(kNadaAgendado));
        pontosContados = int(excluidos + retirados);
        for (const PontoAtual& g : pontos) {
            ++pontosContados;
            if (GetGwVersionBySubId(g.id) < versaoMinima)
                continue;
            const long serial = GetGwSerialNumberBySubId(g.id);
            if (serial <= 0)
                continue;
            if (!gateways.contains(serial)) {
                ExecutaOuFalha(web, QStringLiteral("insert into comandos (DATA, DATAAGEND, USERID, COMANDO, CMDABNT, "
                                                   "SUBDEVICEID, STATUS, STATUS2) ") +
                                        QStringLiteral(" values (getdate(),getdate(),") + QString::number(lngIDUsuario) +
                                        u',' + QString::number(codigoComando) + u',' + SqlQuote(comando) + u',' +
                                        QString::number(serial) + QStringLiteral(",1,0)"));
                gateways.insert(serial);
            }
            if (!InsereOcorrencias(cnWeb, serial, recuperaMM ? g.id : 0, ocorrencia, agora, strNomeUsuario,
                                   recuperaMM ? g.nome : QString(), QString()))
                throw std::runtime_error("ocorrência do gateway " + std::to_string(serial) + " não gravada");
        }
        if (recusa.isEmpty())
            tr.commit();
    } catch (const std::exception& e) {
        GravaLog(objectName() + (recuperaMM ? QStringLiteral(".RecMM_Click - Erro: ")
                                            : QStringLiteral(".mnuFreqUpload_Click - Erro: ")) +
                 DescricaoErro(e));
        MsgBox(QStringLiteral("O comando não foi agendado."), vbCritical);
        return;
    }
    // Told once the transaction is over.
    if (!recusa.isEmpty()) {
        MsgBox(recusa, vbExclamation);
        return;
    }
    if (pontosContados > 0)
        MsgBox(QStringLiteral("O comando foi agendado para ") + QString::number(gateways.size()) +
                   QStringLiteral(" gateways") + PontosExcluidosGrupo(excluidos, retirados, QString::fromUtf8("o comando não foi agendado para ele(s)")),
               vbOKOnly);
}

void frmGrupoKPZ::cmdSalvar_Click()
{
    if (frmExportacao->isHidden())
        return;
    // The settings belong to points: a report grouped by city, state or the like lists none, and a save
    // would write nothing while it reads as done.
    bool temPonto = false;
    for (const GrandezasPontoGrupo& g : std::as_const(arrGrandezasGrupo))
        temPonto = temPonto || g.SubstationID >= 1;
    if (!temPonto) {
        if (lngAgrupamentoCarregado != agPontoMedicao)
            MsgBox(QString::fromUtf8("Nada foi gravado: os dados de exportação são configurados por ponto de medição e o "
                                     "relatório está agrupado por ") +
                       cboAgrupar->itemText(int(lngAgrupamentoCarregado)) +
                       QString::fromUtf8(".\r\nAgrupe por Ponto de Medição e tente novamente."),
                   vbExclamation);
        else
            MsgBox(QString::fromUtf8("Nada foi gravado: nenhum ponto de medição deste grupo está listado."), vbExclamation);
        return;
    }
    if (MsgBox(QStringLiteral("Tem certeza que deseja configurar Web Service para este grupo ?"), vbYesNo | vbCritical) !=
        vbYes) {
        frmExportacao->hide();
        return;
    }
    QString recusa;
    try {
        CursorAmpulheta ampulheta;
        if (!chkExporta->isChecked()) {
            txtBancoDados->clear();
            txtTabelaBanco->clear();
        }
        db::Connection& web = ConexaoAberta(cnWeb);
        db::Transaction tr(web);
        // The settings go to the points the view lists, as they stand now (held until written): one that
        // another workstation deleted, took out of the group or out of the view meanwhile would leave the
        // group half configured, so nothing is written and the user is told.
        long excluidos = 0, retirados = 0;
        const QString nada = QString::fromUtf8("nada foi gravado");
        const QVector<PontoAtual> pontos = pontosAtuais(web, excluidos, retirados, recusa, nada);
        if (recusa.isEmpty() && excluidos + retirados > 0)
            recusa = AvisoOutroUsuario(QString::number(excluidos + retirados) +
                                           QString::fromUtf8(" ponto(s) do grupo foi(ram) excluído(s) ou retirado(s) do grupo"),
                                       nada);
        if (recusa.isEmpty()) {
            for (const PontoAtual& p : pontos)
                ExecutaOuFalha(web, QStringLiteral("UPDATE SUBSTATIONS SET EXPORTA_DADOS=") +
                                        (chkExporta->isChecked() ? QStringLiteral("1") : QStringLiteral("0")) +
                                        QStringLiteral(", EXPORTA_BANCO=") + SqlQuote(rt::Trim(txtBancoDados->text())) +
                                        QStringLiteral(", EXPORTA_TABELA=") + SqlQuote(rt::Trim(txtTabelaBanco->text()).toUpper()) +
                                        QStringLiteral(" WHERE SUBSTATIONID=") + QString::number(p.id));
            tr.commit();
        }
    } catch (const std::exception& e) {
        GravaLog(objectName() + QStringLiteral(".cmdSalvar_Click - Erro: ") + DescricaoErro(e));
        // Told once the transaction is over: nothing of the settings was stored.
        MsgBox(QString::fromUtf8("Os dados de exportação não foram gravados.\r") + DescricaoErro(e), vbCritical);
        return;
    }
    frmExportacao->hide();
    if (!recusa.isEmpty()) {
        MsgBox(recusa, vbExclamation);
        return;
    }
    MsgBox(QStringLiteral("Dados cadastrados com sucesso !!!"), vbInformation);
}

void frmGrupoKPZ::mnuUsuariosAcesso_Click()
{
    frmListaUsersKPZ* f = frmListaUsersKPZ::JanelaModal();
    if (!f)
        return;
    const QString nome = f->objectName();
    f->DefineModoGrupo(lngIDGrupo);
    f->exec();
    Forms::unload(nome);
}
