#include "portal/gateways/frmGateways.h"

#include "core/app/Globals.h"
#include "core/db/DbError.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/frmDetalhesTabela.h"
#include "core/forms/modAguarde.h"
#include "core/forms/modFormularios.h"
#include "core/grid/JanelaLista.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/modCSV.h"
#include "core/text/Runtime.h"
#include "portal/gateways/modExibeGateways.h"
#include "portal/gateways/modListaGateways.h"
#include "portal/services/modGateways.h"
#include "portal/services/modPontosMedicao.h"
#include "portal/services/modVinculoGateway.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmGateways);

namespace {

const QString kNomeBrowser = QStringLiteral("frmGateways");

const char* const kTextosColuna[] = {"SIMM Card", "Serial Number", "Nome do Ponto de Medição", "Numero do Telefone",
                                     "Frequencia de Upload"};
const char* const kCaptionsColuna[] = {"SIMM Card", "Serial Number", "Nome Ponto", "Num.Telefone", "Freq.Upload"};

// Progress and the "Sair" press are looked at this often while rows are processed: looking at every
// row would cost more than reading the rows.
constexpr qint64 kIntervaloAndamentoMs = 100;

QVariant valorOuNulo(const QVector<QVariant>& linha, int i) { return i < linha.size() ? linha[i] : QVariant(); }

// What the contract selections' link repair could not do, told once the listing is over.
struct VinculosNaoAcertados {
    int naoLidos = 0;   // gateways the portal could not be asked about
    int naoAchados = 0; // gateways the portal no longer has
    int mudados = 0;    // links another workstation changed during the listing
    int falharam = 0;   // repairs a database could not read for or refused (logged)
    int ocupados = 0;   // contracts the portal names that hold another gateway, or have no row
};

// The extra column of a row that asks the portal (2: the first point's name, 4: the upload frequency).
// A point that could not be read raises: the list fails as one read and is told, never listed (nor
// exported) with "N.D." standing for what could not be asked.
void leColunaExtra(int extra, frmGateways::LinhaGateway& l)
{
    bool leu = true;
    if (extra == 2)
        l.NomePonto = RetornaNomePrimeiraSubstacao(l.IDController, &leu);
    else if (extra == 4)
        l.FreqUpload = RetornaFrequenciaUpload(l.IDController, &leu);
    if (!leu)
        throw db::DbError(QString::fromUtf8("os pontos do gateway ") + QString::number(l.IDController)
                          + QString::fromUtf8(" não puderam ser lidos"));
}

// A row of a contract selection: the contract's dates decide, the portal gives the gateway, and a
// link missing on one side is written from the other, only over both sides as they stand when it is
// written; a gateway the portal could not be asked about, or no longer has, writes no link and is
// listed under the contract. What was not mended counts in `falhas`. False when the row is not listed.
bool linhaDeContrato(const QVector<QVariant>& d, int codigo, const QDateTime& agora, int midia, int extra,
                     frmGateways::LinhaGateway& l, VinculosNaoAcertados& falhas)
{
    const long idContratoLinha = long(valorOuNulo(d, 7).toLongLong());
    if (!ContratoNaSelecao(codigo, agora, valorOuNulo(d, 5).toDateTime(), long(valorOuNulo(d, 3).toLongLong()),
                           valorOuNulo(d, 4).toDateTime()))
        return false;
    long idContratoPortal = 0, modelo = 0;
    QString telefone;
    bool leu = true;
    const bool achado = BuscaDetalhesGateway(l.IDController, l.Nome, idContratoPortal, l.Versao, l.SIM, modelo, l.SerialNumber, telefone, &leu);
    l.IDContrato = leu && achado ? idContratoPortal : idContratoLinha;
    if (!leu) {
        ++falhas.naoLidos;
    } else if (!achado) {
        ++falhas.naoAchados;
    } else if (idContratoPortal != idContratoLinha) {
        // The listing mends a link held on one side only; a side that refused (logged by it) or that
        // changed meanwhile keeps what it had and is listed so, and the next listing tries again.
        if (idContratoPortal == 0) {
            const AcertoVinculo acerto = AcertaVinculoNoPortal(l.IDController, idContratoLinha, idContratoPortal);
            if (acerto == AcertoVinculo::Acertado)
                l.IDContrato = idContratoLinha;
            else if (acerto == AcertoVinculo::Mudou)
                ++falhas.mudados;
            else
                ++falhas.falharam;
        } else if (idContratoLinha == 0) {
            // The contract the portal names takes the gateway only while it holds none (or this one),
            // and while the row the gateway was listed under still names it.
            const AcertoVinculo acerto = AcertaVinculoNoContrato(l.IDController, idContratoPortal, idContratoLinha);
            if (acerto == AcertoVinculo::Mudou)
                ++falhas.mudados;
            else if (acerto == AcertoVinculo::Ocupado)
                ++falhas.ocupados;
            else if (acerto == AcertoVinculo::Falhou)
                ++falhas.falharam;
        }
    }
    if (modelo == 1002 || !PassaFiltroMidia(midia, modelo, l.SIM))
        return false;
    l.Modelo = RotuloModelo(modelo, l.Versao);
    if (extra == 3)
        l.Telefone = telefone.trimmed();
    leColunaExtra(extra, l);
    return true;
}

// A row of a portal selection. False when the medium filter drops it.
bool linhaDoPortal(const QVector<QVariant>& d, int midia, int extra, frmGateways::LinhaGateway& l)
{
    const long modelo = long(valorOuNulo(d, 5).toLongLong());
    const QString sim = valorOuNulo(d, 4).toString();
    if (!PassaFiltroMidia(midia, modelo, sim))
        return false;
    l.Nome = valorOuNulo(d, 1).toString();
    const QString alternativo = valorOuNulo(d, 9).toString().trimmed();
    if (!alternativo.isEmpty())
        l.Nome = alternativo;
    if (extra == 3)
        l.Telefone = valorOuNulo(d, 7).toString().trimmed();
    leColunaExtra(extra, l);
    l.IDContrato = long(valorOuNulo(d, 2).toLongLong());
    l.Versao = valorOuNulo(d, 3).toString();
    l.SIM = sim;
    l.Modelo = RotuloModelo(modelo, l.Versao);
    l.SerialNumber = long(valorOuNulo(d, 6).toLongLong());
    if (modelo == 2 || modelo == 200)
        l.Nome += QStringLiteral(" (") + valorOuNulo(d, 11).toString() + u')';
    return true;
}

} // namespace

frmGateways::frmGateways() : Form(kNomeBrowser)
{
    setWindowTitle(QStringLiteral("Gateways"));
    setFechaComEsc(true);

    Label8 = NovoTituloLista(this, QStringLiteral("Gateways"), QStringLiteral("Label8"));

    cboTipoGateway = new QComboBox(this);
    cboTipoGateway->setObjectName(QStringLiteral("cboTipoGateway"));
    cboMidia = new QComboBox(this);
    cboMidia->setObjectName(QStringLiteral("cboMidia"));
    cboColuna = new QComboBox(this);
    cboColuna->setObjectName(QStringLiteral("cboColuna"));
    lblNome = new QLabel(QStringLiteral("Nome:"), this);
    lblNome->setObjectName(QStringLiteral("lblNome"));
    txtNomeGW = NovaCaixaTexto(this, QStringLiteral("txtNomeGW"), 50);
    lblNome->setBuddy(txtNomeGW);
    txtNomeGW->installEventFilter(this);
    cmdOK = new QPushButton(QStringLiteral("Ok"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCaveira = new QPushButton(QStringLiteral("GWs com problemas"), this);
    cmdCaveira->setObjectName(QStringLiteral("cmdCaveira"));
    cmdCaveira->setAutoDefault(false);
    cmdCaveira->setMinimumWidth(cmdCaveira->sizeHint().width() + 12);
    // The problem-gateways report comes with its own screen; until then the button stays disabled.
    cmdCaveira->setEnabled(Forms::exists(QStringLiteral("frmCaveira")));
    imgExcel = NovoBotaoPlanilha(this);

    GridEX1 = new ListaGrid(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));

    auto* topo = new QHBoxLayout;
    topo->addWidget(Label8, 1);
    topo->addWidget(cmdCaveira);
    topo->addWidget(imgExcel);
    auto* filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Seleção:"), this));
    filtros->addWidget(cboTipoGateway, 2);
    filtros->addWidget(new QLabel(QStringLiteral("Mídia:"), this));
    filtros->addWidget(cboMidia);
    filtros->addWidget(new QLabel(QStringLiteral("Exibir:"), this));
    filtros->addWidget(cboColuna);
    auto* busca = new QHBoxLayout;
    busca->addWidget(lblNome);
    busca->addWidget(txtNomeGW, 1);
    busca->addWidget(cmdOK);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(topo);
    principal->addLayout(filtros);
    principal->addLayout(busca);
    principal->addWidget(GridEX1, 1);

    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (txtNomeGW->isVisible())
            txtNomeGW->setFocus();
        else
            cmdOK->setFocus();
        BuscaGateways();
    });
    connect(cboTipoGateway, &QComboBox::activated, this, [this] { cboTipoGateway_Click(); });
    connect(cboColuna, &QComboBox::activated, this, [this] { cboColuna_Click(); });
    connect(cmdCaveira, &QPushButton::clicked, this, [] {
        if (Form* f = Forms::load(QStringLiteral("frmCaveira")))
            f->show();
    });
    connect(imgExcel, &QToolButton::clicked, this, [this] { ExportaGridCSV(*GridEX1, QStringLiteral("GATEWAY")); });
    connect(GridEX1, &ListaGrid::abreLinha, this, [this] { GridEX1_DblClick(); });
    GridEX1->setFechaComEsc(false);
    connect(GridEX1, &ListaGrid::esc, this, [this] { unload(); });
}

void frmGateways::ConfiguraGridEXPontosMed()
{
    try {
        GridEX1->limpaColunas();
        const auto numero = [](const QVariant& v) { return rt::Format(v.toDouble(), u"###########0"); };
        GridEX1->adicionaColuna(QStringLiteral("ID"), QStringLiteral("NUMCONT"), 690, numero,
                                Qt::AlignRight | Qt::AlignVCenter);
        GridEX1->adicionaColuna(QStringLiteral("Nome Controlador"), QStringLiteral("NOME"), 3200);
        GridEX1->adicionaColuna(QStringLiteral("Contrato"), QStringLiteral("IDCONTRATO"), 1000);
        GridEX1->adicionaColuna(QStringLiteral("Modelo"), QStringLiteral("MODELO"), 1140);
        GridEX1->adicionaColuna(QStringLiteral("Versão"), QStringLiteral("VERSAO"), 750);
        GridEX1->adicionaColuna(QStringLiteral("Serial Number"), QStringLiteral("Chip"), 1760);
        GridEX1->setCoresAlternadas(QColor(255, 255, 128), QColor(255, 255, 192));
        GridEX1->view()->horizontalHeader()->setFixedHeight(ListaGrid::pixels(285));
        GridEX1->setCaixaAgrupamento(true, QStringLiteral("Arraste uma coluna até aqui para agrupar por aquela coluna."));
        GridEX1->setLeitor([this](int reg, int col) -> QVariant {
            if (reg < 0 || reg >= m_linhas.size())
                return {};
            const LinhaGateway& l = m_linhas[reg];
            switch (col) {
            case 0: return qlonglong(l.IDController);
            case 1: return l.Nome.trimmed();
            case 2: return l.IDContrato != 0 ? QStringLiteral("Ok") : QStringLiteral("-");
            case 3: return l.Modelo.trimmed();
            case 4: {
                // The version shows as stored; it sorts as a number when it is one written plainly
                // ("3.10" or "0437" read as numbers would show as 310 or 437).
                const QString v = l.Versao.trimmed();
                const auto n = rt::CDbl(v);
                return n && !v.isEmpty() && grid::TextoSimples(*n) == v ? QVariant(*n) : QVariant(v);
            }
            default: return celulaExtra(l);
            }
        });
        GridEX1->setLeitorChave([this](int reg) -> QVariant {
            return reg >= 0 && reg < m_linhas.size() ? QVariant(qlonglong(m_linhas[reg].IDController)) : QVariant();
        });
        AjustaLarguraGrid(GridEX1->view());
    } catch (const std::exception& e) {
        GravaLog(kNomeBrowser + QStringLiteral(".ConfiguraGridEXPontosMed - ") + DescricaoErro(e));
    }
}

QString frmGateways::celulaExtra(const LinhaGateway& l) const
{
    switch (cboColuna->currentIndex()) {
    case 0: return l.SIM.trimmed();
    case 2: return l.NomePonto.trimmed().isEmpty() ? QStringLiteral("N.D.") : l.NomePonto;
    case 3: return l.Telefone.trimmed().size() > 1 ? l.Telefone : QStringLiteral("N.D.");
    case 4: return TextoFrequenciaUpload(l.FreqUpload);
    default: return QString::number(l.SerialNumber);
    }
}

void frmGateways::Form_Load()
{
    ConfiguraGridEXPontosMed();
    for (const SelecaoGateways& s : SelecoesGateways())
        AdicionaItem(cboTipoGateway, QString::fromUtf8(s.texto), int(s.codigo));
    cboTipoGateway->setCurrentIndex(1);
    for (const char* m : {"Todos tipos", "Só Reais", "Só Virtuais", "Só Celulares"})
        AdicionaItem(cboMidia, QString::fromUtf8(m));
    cboMidia->setCurrentIndex(0);
    for (const char* c : kTextosColuna)
        AdicionaItem(cboColuna, QString::fromUtf8(c));
    cboColuna->setCurrentIndex(1);
    cboColuna_Click();
    GridEX1->setNumeroRegistros(0);
    resize(qMax(sizeHint().width(), 860), qMax(sizeHint().height(), 560));
    CentralizaForm(this);
}

void frmGateways::Form_Activate()
{
    if (txtNomeGW->isVisible())
        txtNomeGW->setFocus();
    else
        cmdOK->setFocus();
    if (VerificaFormCarregado(QStringLiteral("frmAguarde")) && !aguarde::operacaoEmAndamento())
        Forms::unload(QStringLiteral("frmAguarde"));
}

bool frmGateways::Form_Unload()
{
    lngTempoOcioso = 0;
    return true;
}

int frmGateways::selecaoAtual() const
{
    const int i = cboTipoGateway->currentIndex();
    return i < 0 ? 6 : cboTipoGateway->itemData(i).toInt();
}

void frmGateways::cboTipoGateway_Click()
{
    const bool comBusca = SelecaoComBusca(selecaoAtual());
    lblNome->setVisible(comBusca);
    txtNomeGW->setVisible(comBusca);
    if (!comBusca)
        txtNomeGW->clear();
}

bool frmGateways::eventFilter(QObject* alvo, QEvent* e)
{
    if (alvo == txtNomeGW && e->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(txtNomeGW, &QLineEdit::selectAll, Qt::QueuedConnection);
    return Form::eventFilter(alvo, e);
}

void frmGateways::BuscaGateways()
{
    const int codigo = selecaoAtual();
    const int midia = qMax(0, cboMidia->currentIndex());
    const int extra = cboColuna->currentIndex();
    const QString texto = TextoBuscaGateways(txtNomeGW->text());
    bool cancelada = false;
    VinculosNaoAcertados falhas;
    // A list that could not be read is emptied and told, once the wait is over; a window the lost
    // connection closes has said so already.
    GridEX1->buscaLista(
        ListaGrid::Espera::Aguarde,
        [&](OperacaoLonga* op) {
            const bool deContratos = SelecaoDeContratos(codigo);
            const QDateTime agora = rt::Now();
            QVector<QVector<QVariant>> dados;
            if (deContratos) {
                if (!cnLocal)
                    throw db::DbError(QStringLiteral("sem conexão com o banco de dados"));
                auto rs = cnLocal->openRecordset(MontaSelecaoContratos(codigo, agora));
                dados = rs->getRows();
                rs->close();
            } else {
                db::Connection& web = ConexaoAberta(cnWeb);
                // The joined selections read the contracts from the portal's server by their
                // catalogue name.
                if (SelecaoComContratos(codigo) && cnLocal && !web.attachCatalog(QStringLiteral("TELVIRA"), *cnLocal))
                    throw db::DbError(web.errors().join(u' '));
                auto rs = web.openRecordset(MontaSelecaoPortal(codigo, texto));
                dados = rs->getRows();
                rs->close();
            }
            QVector<LinhaGateway> linhas;
            linhas.reserve(dados.size());
            long anterior = 0;
            long processadas = 0;
            QElapsedTimer relogio;
            relogio.start();
            for (const auto& d : dados) {
                const long id = long(valorOuNulo(d, 0).toLongLong());
                if (id == anterior)
                    continue;
                anterior = id;
                LinhaGateway l;
                l.IDController = id;
                if (deContratos ? linhaDeContrato(d, codigo, agora, midia, extra, l, falhas)
                                : linhaDoPortal(d, midia, extra, l))
                    linhas.append(l);
                ++processadas;
                if (processadas == 1 || relogio.elapsed() >= kIntervaloAndamentoMs) {
                    relogio.restart();
                    MostraAndamento(QString::number(linhas.size()));
                    if (op->cancelada()) {
                        cancelada = true;
                        break;
                    }
                }
            }
            if (!cancelada) {
                m_linhas = std::move(linhas);
                GridEX1->setNumeroRegistros(int(m_linhas.size()));
                Label8->setText(QStringLiteral("Total de Gateways = ") + rt::Format(double(m_linhas.size()), u"#####0"));
            }
        },
        [&](const std::exception& e) -> QString {
            m_linhas.clear();
            Label8->setText(QStringLiteral("Gateways"));
            const QString falha = QStringLiteral("BuscaGateways - Erro: \r") + DescricaoErro(e);
            if (cnWeb)
                VerificaErroConexao(cnWeb.get(), this);
            return falha;
        });
    if (falhas.naoLidos > 0)
        MsgBox(QString::fromUtf8("Não foi possível ler no portal ") + QString::number(falhas.naoLidos)
                   + QString::fromUtf8(" gateway(s) da lista: o vínculo deles com os contratos não foi conferido nem "
                                       "acertado."),
               vbExclamation);
    if (falhas.naoAchados > 0)
        MsgBox(QString::number(falhas.naoAchados)
                   + QString::fromUtf8(" gateway(s) da lista não existem no portal: o vínculo deles com os contratos não foi acertado."),
               vbExclamation);
    if (falhas.mudados > 0)
        MsgBox(QString::number(falhas.mudados)
                   + QString::fromUtf8(" gateway(s) da lista tiveram o vínculo com os contratos alterado por outro usuário "
                                       "durante a busca: o vínculo deles não foi acertado."),
               vbExclamation);
    if (falhas.ocupados > 0)
        MsgBox(QString::number(falhas.ocupados)
                   + QString::fromUtf8(" gateway(s) da lista estão no portal em contratos que têm outro gateway ou que não "
                                       "existem no cadastro: o vínculo deles não foi acertado."),
               vbExclamation);
    if (falhas.falharam > 0)
        MsgBox(QString::fromUtf8("Não foi possível acertar o vínculo de ") + QString::number(falhas.falharam)
                   + QString::fromUtf8(" gateway(s) da lista com os contratos: veja o log do dia."),
               vbExclamation);
    // "Sair" stops the listing and closes the window.
    if (cancelada && Forms::isLoaded(kNomeBrowser))
        unload();
}

void frmGateways::cboColuna_Click()
{
    const int indice = cboColuna->currentIndex();
    if (indice == intColunaAtual || indice < 0)
        return;
    intColunaAtual = indice;
    if (GridEX1->numeroColunas() > 5) {
        GridEX1->modelo()->coluna(5).caption = QString::fromUtf8(kCaptionsColuna[indice]);
        emit GridEX1->modelo()->headerDataChanged(Qt::Horizontal, 5, 5);
    }
    if (indice == 2 || indice == 4) {
        bool cancelada = false;
        bool lida = true;
        {
            OperacaoLonga op(QString(), true);
            if (!op)
                return;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            for (int i = 0; i < m_linhas.size(); ++i) {
                try {
                    leColunaExtra(indice, m_linhas[i]);
                } catch (const db::DbError&) {
                    // Logged by the lookup; the list is emptied and told once the wait is over.
                    lida = false;
                    break;
                }
                if (indice == 2 || i == 0 || (i + 1) % 30 == 0)
                    MostraAndamento(QString::number(i + 1));
                if (op.cancelada()) {
                    cancelada = true;
                    break;
                }
            }
            QApplication::restoreOverrideCursor();
        }
        if (cancelada) {
            if (Forms::isLoaded(kNomeBrowser))
                unload();
            return;
        }
        if (!lida) {
            m_linhas.clear();
            Label8->setText(QStringLiteral("Gateways"));
            GridEX1->falhaLeitura(QString());
            return;
        }
    }
    GridEX1->recarrega();
}

void frmGateways::GridEX1_DblClick()
{
    const int reg = GridEX1->registroAtual();
    if (reg < 0 || reg >= m_linhas.size())
        return;
    const LinhaGateway l = m_linhas[reg];
    try {
        if (l.IDContrato != 0)
            ExibeFormDetalhesGW(l.IDController);
        else
            ExibeFormDetalhesWeb(l.IDController, QString(), l.IDContrato);
    } catch (const std::exception& e) {
        GravaLog(kNomeBrowser + QStringLiteral(".GridEX1_DblClick - Erro: ") + DescricaoErro(e));
    }
}
