#include "portal/points/frmSubstations.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/frmDetalhesTabela.h"
#include "core/forms/modAguarde.h"
#include "core/forms/modFormularios.h"
#include "core/grid/JanelaLista.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/modCSV.h"
#include "core/text/Runtime.h"
#include "portal/gateways/modExibeGateways.h"
#include "portal/points/frmManutencao.h"
#include "portal/services/modGateways.h"
#include "shell/modDireitos.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmSubstations);

namespace {

const QString kNomeBrowserPontos = QStringLiteral("frmSubstations");

// The wait box's progress and its "Sair" are looked at this often while the fetched rows are turned
// into the list: looking after every row would cost more than the rows themselves.
constexpr qint64 kIntervaloAndamentoPontosMs = 100;

QString totalPontos(long n) { return QStringLiteral("Total de Pontos = ") + rt::Format(double(n), u"0"); }

} // namespace

frmSubstations::frmSubstations() : Form(kNomeBrowserPontos)
{
    setWindowTitle(QString::fromUtf8("Pontos de Medição"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFechaComEsc(true);

    Label8 = NovoTituloLista(this, QString::fromUtf8("Pontos de Medição"), QStringLiteral("Label8"));
    imgExcel = NovoBotaoPlanilha(this);

    Label3 = new QLabel(QStringLiteral("Nome:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    txtNomeSUB = NovaCaixaTexto(this, QStringLiteral("txtNomeSUB"), 50);
    Label3->setBuddy(txtNomeSUB);
    txtNomeSUB->installEventFilter(this);
    lblGerente = new QLabel(QString::fromUtf8("Seleção:"), this);
    lblGerente->setObjectName(QStringLiteral("lblGerente"));
    cboTipoPonto = new QComboBox(this);
    cboTipoPonto->setObjectName(QStringLiteral("cboTipoPonto"));
    lblGerente->setBuddy(cboTipoPonto);
    Label1 = new QLabel(QStringLiteral("Tipo:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cboMidia = new QComboBox(this);
    cboMidia->setObjectName(QStringLiteral("cboMidia"));
    Label1->setBuddy(cboMidia);
    cmdOK = new QPushButton(QStringLiteral("Ok"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);

    GridEX1 = new ListaGrid(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));

    auto* topo = new QHBoxLayout;
    topo->addWidget(Label8, 1);
    topo->addWidget(imgExcel);
    auto* filtros = new QGridLayout;
    filtros->addWidget(Label3, 0, 0);
    filtros->addWidget(txtNomeSUB, 1, 0);
    filtros->addWidget(lblGerente, 0, 1);
    filtros->addWidget(cboTipoPonto, 1, 1);
    filtros->addWidget(Label1, 0, 2);
    filtros->addWidget(cboMidia, 1, 2);
    filtros->addWidget(cmdOK, 1, 3);
    filtros->setColumnStretch(0, 3);
    filtros->setColumnStretch(1, 3);
    filtros->setColumnStretch(2, 2);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(topo);
    principal->addLayout(filtros);
    principal->addWidget(GridEX1, 1);

    connect(cmdOK, &QPushButton::clicked, this, [this] {
        BuscaPontosMedicao();
        if (Forms::isLoaded(kNomeBrowserPontos) && !isUnloading() && txtNomeSUB->isVisible())
            txtNomeSUB->setFocus();
    });
    connect(cboTipoPonto, &QComboBox::activated, this, [this] {
        Label3->setVisible(true);
        txtNomeSUB->setVisible(true);
    });
    connect(imgExcel, &QToolButton::clicked, this, [this] {
        if (!m_buscando)
            ExportaGridCSV(*GridEX1, QStringLiteral("SUBSTATION"));
    });
    connect(GridEX1, &ListaGrid::abreLinha, this, [this] { GridEX1_DblClick(); });
    GridEX1->setFechaComEsc(false);
    connect(GridEX1, &ListaGrid::esc, this, [this] { unload(); });
}

void frmSubstations::ConfiguraGridEXPontosMed()
{
    try {
        GridEX1->limpaColunas();
        const Qt::Alignment centro = Qt::AlignHCenter | Qt::AlignVCenter;
        GridEX1->adicionaColuna(QStringLiteral("ID"), QStringLiteral("NUMSUB"), 710,
                                [](const QVariant& v) { return rt::Format(v.toDouble(), u"0"); }, centro);
        GridEX1->adicionaColuna(QStringLiteral("Gateway"), QStringLiteral("NOMEGW"), 2700);
        GridEX1->adicionaColuna(QString::fromUtf8("Ponto Medição"), QStringLiteral("NOMESUB"), 2750);
        GridEX1->adicionaColuna(QStringLiteral("Device"), QStringLiteral("DEVICEID"), 910, {}, centro);
        GridEX1->adicionaColuna(QStringLiteral("Tipo"), QStringLiteral("SUBTYPE"), 910, {}, centro);
        GridEX1->adicionaColuna(QStringLiteral("Modelo"), QStringLiteral("MODELO"), 1000, {}, centro);
        GridEX1->setCoresAlternadas(QColor(255, 255, 128), QColor(255, 255, 192));
        GridEX1->view()->horizontalHeader()->setFixedHeight(ListaGrid::pixels(285));
        GridEX1->view()->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
        GridEX1->setCaixaAgrupamento(true, QStringLiteral("Arraste uma coluna até aqui para agrupar por aquela coluna."));
        GridEX1->setLeitor([this](int reg, int col) -> QVariant {
            if (reg < 0 || reg >= m_linhas.size())
                return {};
            const LinhaPontoMedicao& l = m_linhas[reg];
            switch (col) {
            case 0: return qlonglong(l.idPonto);
            case 1: return l.nomeGateway.trimmed();
            case 2: return l.nomePonto.trimmed();
            case 3: return TextoDevice(l.device, l.tipo);
            case 4: return l.tipo;
            default: return l.modelo.trimmed();
            }
        });
        GridEX1->setLeitorChave([this](int reg) -> QVariant {
            return reg >= 0 && reg < m_linhas.size() ? QVariant(qlonglong(m_linhas[reg].idPonto)) : QVariant();
        });
    } catch (const std::exception& e) {
        GravaLog(kNomeBrowserPontos + QStringLiteral(".ConfiguraGridEXPontosMed - ") + DescricaoErro(e));
    }
}

void frmSubstations::Form_Load()
{
    m_linhas.clear();
    ConfiguraGridEXPontosMed();
    GridEX1->setNumeroRegistros(0);
    AdicionaItens(cboTipoPonto, TextosTipoPontoMedicao());
    cboTipoPonto->setCurrentIndex(tpmTodos);
    AdicionaItens(cboMidia, TextosFiltroMidia());
    cboMidia->setCurrentIndex(0);
    setFixedSize(TwipsParaPixels(9420), TwipsParaPixels(8235));
    CentralizaForm(this);
}

void frmSubstations::Form_Activate()
{
    if (txtNomeSUB->isVisible())
        txtNomeSUB->setFocus();
    else
        cmdOK->setFocus();
    // The menu showed the wait box before the window loaded.
    if (VerificaFormCarregado(QStringLiteral("frmAguarde")) && !aguarde::operacaoEmAndamento())
        Forms::unload(QStringLiteral("frmAguarde"));
}

bool frmSubstations::Form_QueryUnload()
{
    // A close asked for while the rows are being read (Esc, the close box, a connection error) waits
    // for the search to end: the search works on this window's rows until then.
    if (m_buscando) {
        m_fechaAposBusca = true;
        return false;
    }
    return true;
}

bool frmSubstations::Form_Unload()
{
    lngTempoOcioso = 0;
    return true;
}

bool frmSubstations::eventFilter(QObject* alvo, QEvent* e)
{
    if (alvo == txtNomeSUB && e->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(txtNomeSUB, &QLineEdit::selectAll, Qt::QueuedConnection);
    return Form::eventFilter(alvo, e);
}

void frmSubstations::BuscaPontosMedicao()
{
    if (m_buscando)
        return;
    const QString texto = TextoBuscaPontos(txtNomeSUB->text());
    const int classe = qMax(0, cboTipoPonto->currentIndex());
    const int midia = qMax(0, cboMidia->currentIndex());
    // A flag that another window's wait box left raised is no answer to this search.
    bolCancelaBusca = false;
    bool cancelada = false;
    QString falha;
    m_buscando = true;
    {
        OperacaoLonga op(QString(), true);
        if (!op) {
            m_buscando = false;
            return;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QVector<LinhaPontoMedicao> linhas;
        try {
            db::Connection& web = ConexaoAberta(cnWeb);
            QVector<QVector<QVariant>> dados;
            {
                auto rs = web.openRecordset(MontaBuscaPontos(texto, classe, lngCodigoDonoSessao));
                dados = rs->getRows();
                rs->close();
            }
            linhas.reserve(dados.size());
            long anterior = 0;
            QElapsedTimer relogio;
            relogio.start();
            bool primeira = true;
            for (const auto& d : dados) {
                LinhaPontoMedicao l;
                if (LinhaDoPonto(d, midia, anterior, l))
                    linhas.append(std::move(l));
                if (primeira || relogio.elapsed() >= kIntervaloAndamentoPontosMs) {
                    primeira = false;
                    relogio.restart();
                    if (op.cancelada()) {
                        cancelada = true;
                        break;
                    }
                    MostraAndamento(rt::Format(double(linhas.size()), u"0"));
                }
            }
        } catch (const std::exception& e) {
            linhas.clear();
            falha = QStringLiteral("BuscaPontosMedicao - Erro: \r") + DescricaoErro(e);
            if (cnWeb)
                VerificaErroConexao(cnWeb.get(), this);
        }
        m_linhas = std::move(linhas);
        GridEX1->setNumeroRegistros(int(m_linhas.size()));
        // A search that failed counts nothing: no "0" that would read as no point found.
        Label8->setText(falha.isEmpty() ? totalPontos(long(m_linhas.size())) : QString::fromUtf8("Pontos de Medição"));
        QApplication::restoreOverrideCursor();
    }
    m_buscando = false;
    // Told once the wait is over; a window that is closing (the lost connection said so, or "Sair")
    // only logs it.
    if (!falha.isEmpty()) {
        if (cancelada || m_fechaAposBusca)
            GravaLog(falha);
        else
            GridEX1->falhaLeitura(falha);
    }
    // "Sair" stops the listing and closes the window; so does a close asked for during the search.
    if ((cancelada || m_fechaAposBusca) && Forms::isLoaded(kNomeBrowserPontos)) {
        m_fechaAposBusca = false;
        unload();
    }
}

void frmSubstations::GridEX1_DblClick()
{
    if (m_buscando || !VerificaDireito(dirCadastroGateways))
        return;
    const int reg = GridEX1->registroAtual();
    if (GridEX1->numeroRegistros() <= 0 || reg < 0 || reg >= m_linhas.size())
        return;
    const LinhaPontoMedicao l = m_linhas[reg];
    try {
        if (PontoAbreManutencao(l.tipo)) {
            // The point's window open further back keeps its point: told before the hourglass.
            if (!JanelaLivre(QStringLiteral("frmManutencao")))
                return;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            auto* f = CarregaJanelaLivre<frmManutencao>(QStringLiteral("frmManutencao"));
            if (f) {
                f->SubstationId = l.idPonto;
                f->lblControlador->setText(l.nomeGateway);
                f->lblSubestacao->setText(l.nomePonto);
            }
            QApplication::restoreOverrideCursor();
            if (f)
                f->exec();
        } else {
            ExibeFormDetalhesGW(l.idGateway);
        }
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        GravaLog(kNomeBrowserPontos + QStringLiteral(".GridEX1_DblClick - Erro: ") + DescricaoErro(e));
    }
}
