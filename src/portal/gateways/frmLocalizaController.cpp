#include "portal/gateways/frmLocalizaController.h"

#include "core/app/Globals.h"
#include "core/db/DbError.h"
#include "core/files/modLog.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/Mensagens.h"
#include "core/forms/OrigemForm.h"
#include "core/forms/frmDetalhesTabela.h"
#include "core/forms/modFormularios.h"
#include "core/grid/ListaGrid.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmLocalizaController);

namespace {

const QString kNomePicker = QStringLiteral("frmLocalizaController");

// Kept for the whole run, as the openers expect: the search kind and the origin of the last opening.
long g_tipoBuscaPicker = tbLivres;
short g_origemPicker = 0;

enum ColunaEscrita { ceEscolha, ceDesmarca };

// Sets one member of the opener; a window without it gets nothing and one log line.
void defineMembroChamador(Form* janela, const char* membro, const QVariant& valor)
{
    if (!janela->property(membro).isValid()) {
        GravaLog(kNomePicker + QStringLiteral(".EscreveNoChamador - Erro: ") + janela->Name() +
                 QString::fromUtf8(" não tem ") + QLatin1String(membro));
        return;
    }
    janela->setProperty(membro, valor);
}

void defineRotuloChamador(Form* janela, const QString& texto)
{
    if (auto* l = janela->findChild<QLabel*>(QStringLiteral("lblControlador")))
        l->setText(texto);
    else
        GravaLog(kNomePicker + QStringLiteral(".EscreveNoChamador - Erro: ") + janela->Name() +
                 QString::fromUtf8(" não tem lblControlador"));
}

QString semPontoEBarra(QString t)
{
    t.remove(u'.');
    t.remove(u'/');
    return t.trimmed();
}

} // namespace

QString MontaBuscaControladores(long tipoBusca, const QString& texto)
{
    const QString t = semPontoEBarra(texto).toUpper();
    QString sql = QStringLiteral("SELECT CONTROLLERID, CONTROLLERNAME, SERIALNUMBER,  Linha_Tel_Gat, SIM, "
                                 "NumeroTelefone, ID_SAT, NOMEALTERNATIVO  FROM CONTROLLERS WHERE (PERDATOTAL=0) ");
    if (tipoBusca == tbLivres)
        sql += QStringLiteral(" AND ID_CONTRATO=0 ");
    if (!TextoEmBranco(t)) {
        const QString padrao = SqlQuote(u'%' + t + u'%');
        const QString nomes = QStringLiteral("UPPER(CONTROLLERNAME) LIKE UPPER(") + padrao +
                              QStringLiteral(")  OR UPPER(NOMEALTERNATIVO) LIKE UPPER(") + padrao + QStringLiteral(")");
        bool numero = false;
        const qlonglong id = SoDigitos(t) ? t.toLongLong(&numero) : 0;
        if (numero && id <= 2147483647LL)
            sql += QStringLiteral(" AND (CONTROLLERID=") + QString::number(id) + QStringLiteral(" OR ") + nomes +
                   QStringLiteral(") ");
        else
            sql += QStringLiteral(" AND (") + nomes + QStringLiteral(") ");
    }
    sql += QStringLiteral(" ORDER BY CONTROLLERNAME ");
    return sql;
}

frmLocalizaController::frmLocalizaController() : Form(kNomePicker)
{
    setWindowTitle(QStringLiteral("Gateways Cadastrados no Sistema"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFechaComEsc(true);

    auto* banner = new QWidget(this);
    banner->setObjectName(QStringLiteral("picBanner"));
    banner->setAutoFillBackground(true);
    QPalette pb = banner->palette();
    pb.setColor(QPalette::Window, QColor(255, 255, 255));
    banner->setPalette(pb);
    Image3 = new QToolButton(banner);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    Image3->setAutoRaise(true);
    Image3->setToolTip(QStringLiteral("Desmarca GW"));
    Label1 = new QLabel(QStringLiteral("Desmarca GW"), banner);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto* titulo = new QLabel(QStringLiteral("Gateways"), banner);
    QFont ft = titulo->font();
    ft.setBold(true);
    ft.setPointSizeF(ft.pointSizeF() * 1.6);
    titulo->setFont(ft);
    auto* desmarca = new QVBoxLayout;
    desmarca->addWidget(Image3, 0, Qt::AlignHCenter);
    desmarca->addWidget(Label1, 0, Qt::AlignHCenter);
    auto* lb = new QHBoxLayout(banner);
    lb->addLayout(desmarca);
    lb->addStretch();
    lb->addWidget(titulo);
    lb->addStretch();
    Image3->installEventFilter(this);
    Label1->installEventFilter(this);

    Label3 = new QLabel(QStringLiteral("Nome do Gateway:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    txtNomeGW = NovaCaixaTexto(this, QStringLiteral("txtNomeGW"), 50);
    Label3->setBuddy(txtNomeGW);
    txtNomeGW->installEventFilter(this);
    cmdBuscaContrato = new QPushButton(QStringLiteral("Ok"), this);
    cmdBuscaContrato->setObjectName(QStringLiteral("cmdBuscaContrato"));
    cmdBuscaContrato->setDefault(true);
    auto* linhaBusca = new QHBoxLayout;
    linhaBusca->addWidget(Label3);
    linhaBusca->addWidget(txtNomeGW, 1);
    linhaBusca->addWidget(cmdBuscaContrato);

    GridEX1 = new ListaGrid(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(banner);
    principal->addLayout(linhaBusca);
    principal->addWidget(GridEX1, 1);

    connect(cmdBuscaContrato, &QPushButton::clicked, this, [this] { busca(); });
    connect(GridEX1, &ListaGrid::abreLinha, this, [this](int reg) { Escolhe(reg); });
}

long frmLocalizaController::tipoBusca() const { return g_tipoBuscaPicker; }
void frmLocalizaController::setTipoBusca(long tipo) { g_tipoBuscaPicker = tipo; }
short frmLocalizaController::origem() const { return g_origemPicker; }

void frmLocalizaController::RecebeNomeGW(const QString& NomeGW) { txtNomeGW->setText(NomeGW); }

void frmLocalizaController::RecebeFormOrigem(short intForm)
{
    g_origemPicker = intForm;
    // The search kind each opener uses, so that an opener that does not set it never inherits the
    // kind the previous opener left (a spare search for company 0 lists nothing).
    switch (intForm) {
    case ofOrdemServico:
    case ofTrocaGW:
    case ofManutencaoPonto:
        g_tipoBuscaPicker = tbSemDefeito;
        break;
    default:
        g_tipoBuscaPicker = tbLivres;
        break;
    }
}

void frmLocalizaController::Form_Load()
{
    try {
        GridEX1->limpaColunas();
        GridEX1->adicionaColuna(QStringLiteral("ID"), QStringLiteral("NUMCONT"), 1500,
                                [](const QVariant& v) { return rt::Format(v.toDouble(), u"###########0"); },
                                Qt::AlignRight | Qt::AlignVCenter);
        GridEX1->adicionaColuna(QStringLiteral("Nome Controlador"), QStringLiteral("NOME"), 3790);
        GridEX1->adicionaColuna(QStringLiteral("Serial Number"), QStringLiteral("SNUMBER"), 1900, {},
                                Qt::AlignRight | Qt::AlignVCenter);
        GridEX1->setCoresAlternadas(QColor(255, 255, 128), QColor(255, 255, 192));
        GridEX1->setLeitor([this](int reg, int col) -> QVariant {
            if (reg < 0 || reg >= m_linhas.size())
                return {};
            const LinhaPicker& l = m_linhas[reg];
            switch (col) {
            case 0: return qlonglong(l.idController);
            case 1: return l.nome.trimmed();
            default: return qlonglong(l.serialNumber);
            }
        });
        GridEX1->setLeitorChave([this](int reg) -> QVariant {
            return reg >= 0 && reg < m_linhas.size() ? QVariant(qlonglong(m_linhas[reg].idController)) : QVariant();
        });
        AjustaLarguraGrid(GridEX1->view());
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral(" frmLocalizaController :: ConfiguraGridEXPontosMed - ") + DescricaoErro(e));
    }
    IDEmpresa = 0;
    setWidth(7800);
    setHeight(8280);
    CentralizaForm(this);
}

void frmLocalizaController::posiciona(bool comBusca)
{
    Label3->setVisible(comBusca);
    txtNomeGW->setVisible(comBusca);
    cmdBuscaContrato->setVisible(comBusca);
    setHeight(comBusca ? 8280 : 7785);
}

void frmLocalizaController::Form_Activate()
{
    const long tipo = tipoBusca();
    if (tipo == tbLivres || tipo == tbSemDefeito) {
        BuscaControolers();
        if (Forms::isLoaded(kNomePicker))
            posiciona(true);
    } else if (tipo == tbSobressalentes) {
        BuscaGWSobressalente();
        if (Forms::isLoaded(kNomePicker))
            posiciona(false);
    }
}

void frmLocalizaController::busca()
{
    const long tipo = tipoBusca();
    if (tipo == tbLivres || tipo == tbSemDefeito)
        BuscaControolers();
    else if (tipo == tbSobressalentes)
        BuscaGWSobressalente();
}

// A search that failed: the grid never shows more rows than the list holds, the caption goes back to
// the search's own, and the failure is told (a portal in error closes the picker).
QString frmLocalizaController::buscaFalhou(const std::exception& e, const QString& titulo, const QString& rotina)
{
    m_linhas.clear();
    setWindowTitle(titulo);
    const QString falha = kNomePicker + u'.' + rotina + QStringLiteral(" - Erro: ") + DescricaoErro(e);
    if (cnWeb)
        VerificaErroConexao(cnWeb.get(), this);
    return falha;
}

void frmLocalizaController::BuscaControolers()
{
    GridEX1->buscaLista(
        ListaGrid::Espera::Cursor,
        [&](OperacaoLonga*) {
            auto rs = ConexaoAberta(cnWeb).openRecordset(MontaBuscaControladores(tipoBusca(), txtNomeGW->text()));
            const auto dados = rs->getRows();
            rs->close();
            QVector<LinhaPicker> linhas;
            linhas.reserve(dados.size());
            for (const auto& d : dados) {
                LinhaPicker l;
                l.idController = long(d.value(0).toLongLong());
                const QString alternativo = d.value(7).toString().trimmed();
                l.nome = alternativo.isEmpty() ? d.value(1).toString() : alternativo;
                l.serialNumber = long(d.value(2).toLongLong());
                l.idSAT = long(d.value(6).toLongLong());
                linhas.append(l);
            }
            m_linhas = std::move(linhas);
            GridEX1->setNumeroRegistros(int(m_linhas.size()));
            setWindowTitle(QStringLiteral("Total de Controladores: ") + QString::number(m_linhas.size()));
        },
        [&](const std::exception& e) {
            return buscaFalhou(e, QStringLiteral("Gateways Cadastrados no Sistema"), QStringLiteral("BuscaControolers"));
        });
    if (Forms::isLoaded(kNomePicker) && !isUnloading()) {
        txtNomeGW->setFocus();
        txtNomeGW->selectAll();
    }
}

void frmLocalizaController::BuscaGWSobressalente()
{
    GridEX1->buscaLista(
        ListaGrid::Espera::Cursor,
        [&](OperacaoLonga*) {
            if (!cnLocal)
                throw db::DbError(QStringLiteral("sem conexão com o banco de dados"));
            auto rs = cnLocal->openRecordset(
                QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS  WHERE CONTROLLERID>0 AND TOTAL_MENSAL=0  AND "
                               "IDEMPRESA_CONT=") +
                QString::number(IDEmpresa));
            const auto dados = rs->getRows();
            rs->close();
            QVector<LinhaPicker> linhas;
            for (const auto& d : dados) {
                LinhaPicker l;
                l.idController = long(d.value(0).toLongLong());
                long idContrato = 0, modelo = 0;
                QString versao, sim, telefone;
                bool leu = true;
                BuscaDetalhesGateway(l.idController, l.nome, idContrato, versao, sim, modelo, l.serialNumber, telefone, &leu);
                // A gateway whose details could not be read would be listed nameless with serial 0.
                if (!leu)
                    throw db::DbError(QString::fromUtf8("os detalhes do gateway ") + QString::number(l.idController) +
                                      QString::fromUtf8(" não puderam ser lidos"));
                linhas.append(l);
            }
            m_linhas = std::move(linhas);
            GridEX1->setNumeroRegistros(int(m_linhas.size()));
            setWindowTitle(QStringLiteral("Gateways Sobressalentes - Total: ") + QString::number(m_linhas.size()));
        },
        [&](const std::exception& e) {
            return buscaFalhou(e, QStringLiteral("Gateways Sobressalentes"), QStringLiteral("BuscaGWSobressalente"));
        });
}

void frmLocalizaController::Escolhe(int registro)
{
    if (registro < 0 || registro >= m_linhas.size())
        return;
    const LinhaPicker linha = m_linhas[registro];
    if (linha.idSAT > 0 && origem() < ofTrocaGW) {
        MsgBox(QString::fromUtf8("Este gateway está preso a uma SAT, e portanto não pode ser usado.") +
                   QStringLiteral("\r\n") + QStringLiteral("Resolva o problema e tente novamente."),
               vbCritical);
        return;
    }
    if (!escreveNoChamador(ceEscolha, &linha))
        return;
    unload();
}

void frmLocalizaController::Desmarca()
{
    escreveNoChamador(ceDesmarca, nullptr); // clearing reads nothing, so it always writes
    unload();
}

bool frmLocalizaController::escreveNoChamador(int coluna, const LinhaPicker* linha)
{
    const bool escolha = coluna == ceEscolha && linha;
    const long id = escolha ? linha->idController : 0;
    try {
        switch (origem()) {
        case ofEntregaOP:
        case ofEntregaOP2:
        case ofContratoMonit:
        case ofContratoAnexo: {
            const char* nome = origem() == ofContratoMonit   ? "frmContratoMonit"
                               : origem() == ofContratoAnexo ? "frmContratoAnexo"
                                                             : "frmBaixaOP";
            Form* janela = Forms::find(QLatin1String(nome));
            if (!janela)
                return true;
            defineMembroChamador(janela, "lngIdController", QVariant::fromValue<long>(id));
            defineRotuloChamador(janela, escolha ? linha->nome.trimmed() : QString::fromUtf8("Não definido"));
            break;
        }
        case ofOrdemServico: {
            Form* janela = Forms::find(QStringLiteral("frmOrdemServico"));
            if (!janela)
                return true;
            // The order takes the gateway by its serial number: one that could not be read is no choice,
            // and the user may choose again.
            bool leu = true;
            const long serial = escolha ? RetornaControllerSerialNumber(id, &leu) : 0;
            if (!leu) {
                MsgBox(QString::fromUtf8("Não foi possível ler no portal o número de série do gateway escolhido: nada foi escolhido."),
                       vbCritical);
                return false;
            }
            // A gateway the list showed that has no serial number now (deleted meanwhile) is no choice
            // either: the order would take it as none chosen, with nothing said.
            if (escolha && serial <= 0) {
                MsgBox(QString::fromUtf8("O gateway escolhido foi excluído por outro usuário ou não tem número de série: nada foi "
                                         "escolhido."),
                       vbExclamation);
                return false;
            }
            defineMembroChamador(janela, "ControllerSNAux", QVariant::fromValue<long>(serial));
            defineMembroChamador(janela, "StatusTroca", QVariant::fromValue<long>(escolha ? 1 : 0));
            break;
        }
        case ofTrocaGW:
            if (Form* janela = Forms::find(QStringLiteral("frmTrocaGateway")))
                defineMembroChamador(janela, "cid", QVariant::fromValue<long>(id));
            break;
        case ofManutencaoPonto:
            if (Form* janela = Forms::find(QStringLiteral("frmManutencao")))
                defineMembroChamador(janela, "lngControllerID", QVariant::fromValue<long>(id));
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        GravaLog(kNomePicker + QStringLiteral(".EscreveNoChamador - Erro: ") + DescricaoErro(e));
    }
    return true;
}

bool frmLocalizaController::Form_Unload()
{
    // Closed without an answer: the opener keeps the gateway it had; only "Desmarca GW" clears it.
    lngTempoOcioso = 0;
    QApplication::restoreOverrideCursor();
    return true;
}

bool frmLocalizaController::eventFilter(QObject* alvo, QEvent* e)
{
    if ((alvo == Image3 || alvo == Label1) && e->type() == QEvent::MouseButtonDblClick) {
        Desmarca();
        return true;
    }
    if (alvo == txtNomeGW && e->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(txtNomeGW, &QLineEdit::selectAll, Qt::QueuedConnection);
    return Form::eventFilter(alvo, e);
}
