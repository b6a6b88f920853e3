#include "sales/frmOferta.h"
#include "core/forms/LeituraDigitada.h"
#include "sales/frmArquivo.h"

#include "core/app/Globals.h"
#include "core/app/DonosEntregues.h"
#include "core/app/modRegravacao.h"
#include "core/app/modEmail.h"
#include "core/app/modConsulta.h"
#include "core/app/modExecucao.h"
#include "core/files/ArquivoInteiro.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "customers/lookup/frmSearch.h"
#include "customers/lookup/modContatos.h"
#include "portal/services/modGateways.h"
#include "sales/modFiliaisProdutos.h"
#include "customers/records/modDadosEmpresa.h"
#include "sales/modOfertas.h"
#include "service/modComentarios.h"
#include "shell/modCombosEquipe.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QUrl>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

REGISTRA_FORM(frmOferta);

namespace {

const QString kSemValorOferta = QStringLiteral("-x-x-");
const QString kMascaraValorOferta = QStringLiteral("###,###,##0.00");
const QString kLeituraAutoresOferta = QString::fromUtf8("a lista de responsáveis");

QString agoraOferta() { return rt::Format(rt::Now(), u"dd/mm/yyyy hh:nn"); }

// A date box's date when it holds one after the year 2000.
std::optional<QDateTime> dataDaCaixa(const QLineEdit* caixa)
{
    const auto d = DataDigitada(caixa->text());
    if (d && d->date().year() > 2000)
        return d;
    return std::nullopt;
}

QLineEdit* caixaOferta(QWidget* pai, const char* nome, int tamanho, bool habilitada = true)
{
    QLineEdit* c = NovaCaixaTexto(pai, QLatin1String(nome), tamanho);
    c->setEnabled(habilitada);
    return c;
}

QComboBox* comboOferta(QWidget* pai, const char* nome)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    return c;
}

QPushButton* botaoOferta(QWidget* pai, const char* nome, const QString& texto, const QString& dica)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    b->setToolTip(dica);
    b->setAutoDefault(false);
    return b;
}

QLabel* rotuloOferta(const QString& texto, QWidget* pai) { return new QLabel(texto, pai); }

} // namespace

frmOferta::frmOferta() : Form(QStringLiteral("frmOferta"))
{
    setWindowTitle(QStringLiteral("Detalhes da Oferta"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // Customer.
    auto* fraCliente = new QGroupBox(QStringLiteral("Dados do Cliente"), this);
    fraCliente->setObjectName(QStringLiteral("fraCliente"));
    lblEmpresa = rotuloOferta(QStringLiteral("Empresa:"), fraCliente);
    lblEmpresa->setObjectName(QStringLiteral("lblEmpresa"));
    lblEmpresa->setToolTip(QStringLiteral("Clique duas vezes para abrir o cadastro da empresa"));
    txtInstEmpresa = caixaOferta(fraCliente, "txtInstEmpresa", 255);
    cmdBusca = botaoOferta(fraCliente, "cmdBusca", QStringLiteral("Busca"), QStringLiteral("Busca a empresa"));
    txtInstEndereco = caixaOferta(fraCliente, "txtInstEndereco", 255, false);
    txtInstBairro = caixaOferta(fraCliente, "txtInstBairro", 100, false);
    txtInstCidade = caixaOferta(fraCliente, "txtInstCidade", 100, false);
    txtInstCEP = caixaOferta(fraCliente, "txtInstCEP", 20, false);
    txtInstTelefone = caixaOferta(fraCliente, "txtInstTelefone", 40, false);
    txtInstContato = caixaOferta(fraCliente, "txtInstContato", 128, false);
    txtInstCargo = caixaOferta(fraCliente, "txtInstCargo", 128, false);
    cboContato = comboOferta(fraCliente, "cboContato");
    auto* gc = new QGridLayout(fraCliente);
    gc->addWidget(lblEmpresa, 0, 0);
    gc->addWidget(txtInstEmpresa, 0, 1, 1, 3);
    gc->addWidget(cmdBusca, 0, 4);
    gc->addWidget(rotuloOferta(QString::fromUtf8("Endereço:"), fraCliente), 1, 0);
    gc->addWidget(txtInstEndereco, 1, 1, 1, 4);
    gc->addWidget(rotuloOferta(QStringLiteral("Bairro:"), fraCliente), 2, 0);
    gc->addWidget(txtInstBairro, 2, 1);
    gc->addWidget(rotuloOferta(QStringLiteral("Cidade:"), fraCliente), 2, 2);
    gc->addWidget(txtInstCidade, 2, 3, 1, 2);
    gc->addWidget(rotuloOferta(QStringLiteral("CEP:"), fraCliente), 3, 0);
    gc->addWidget(txtInstCEP, 3, 1);
    gc->addWidget(rotuloOferta(QStringLiteral("Telefone:"), fraCliente), 3, 2);
    gc->addWidget(txtInstTelefone, 3, 3, 1, 2);
    gc->addWidget(rotuloOferta(QStringLiteral("Contato:"), fraCliente), 4, 0);
    gc->addWidget(txtInstContato, 4, 1);
    gc->addWidget(rotuloOferta(QStringLiteral("Cargo:"), fraCliente), 4, 2);
    gc->addWidget(txtInstCargo, 4, 3, 1, 2);
    gc->addWidget(cboContato, 5, 1, 1, 4);
    gc->setColumnStretch(1, 1);
    gc->setColumnStretch(3, 1);

    // The offer.
    auto* fraOferta = new QGroupBox(QStringLiteral("Oferta"), this);
    fraOferta->setObjectName(QStringLiteral("fraOferta"));
    lblNumero = rotuloOferta(QStringLiteral("Numero:"), fraOferta);
    lblNumero->setObjectName(QStringLiteral("lblNumero"));
    txtNumero = caixaOferta(fraOferta, "txtNumero", 20);
    txtNumero->setReadOnly(true);
    cboTipo = comboOferta(fraOferta, "cboTipo");
    txtProjeto = caixaOferta(fraOferta, "txtProjeto", 50);
    cboStatus = comboOferta(fraOferta, "cboStatus");
    cboAutor = comboOferta(fraOferta, "cboAutor");
    cboEnvio = comboOferta(fraOferta, "cboEnvio");
    cboProduto = comboOferta(fraOferta, "cboProduto");
    cboFilial = comboOferta(fraOferta, "cboFilial");
    txtValorOferta = caixaOferta(fraOferta, "txtValorOferta", 20);
    txtValorNegociado = caixaOferta(fraOferta, "txtValorNegociado", 20);
    for (QLineEdit* v : {txtValorOferta, txtValorNegociado}) {
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setText(QStringLiteral("0,00"));
    }
    txtDataPedido = caixaOferta(fraOferta, "txtDataPedido", 20, false);
    txtDataEmissao = caixaOferta(fraOferta, "txtDataEmissao", 20, false);
    txtDataUpdate = caixaOferta(fraOferta, "txtDataUpdate", 20, false);
    lblCriador = rotuloOferta(QString(), fraOferta);
    lblCriador->setObjectName(QStringLiteral("lblCriador"));
    auto* fraSO = new QGroupBox(QString::fromUtf8("Número da SO"), fraOferta);
    fraSO->setObjectName(QStringLiteral("fraSO"));
    txtNumeroSO = caixaOferta(fraSO, "txtNumeroSO", 20);
    (new QHBoxLayout(fraSO))->addWidget(txtNumeroSO);
    auto* go = new QGridLayout(fraOferta);
    go->addWidget(lblNumero, 0, 0);
    go->addWidget(txtNumero, 0, 1);
    go->addWidget(rotuloOferta(QStringLiteral("Tipo:"), fraOferta), 0, 2);
    go->addWidget(cboTipo, 0, 3);
    go->addWidget(rotuloOferta(QStringLiteral("Projeto:"), fraOferta), 1, 0);
    go->addWidget(txtProjeto, 1, 1, 1, 3);
    go->addWidget(rotuloOferta(QStringLiteral("Status:"), fraOferta), 2, 0);
    go->addWidget(cboStatus, 2, 1);
    go->addWidget(rotuloOferta(QStringLiteral("Envio:"), fraOferta), 2, 2);
    go->addWidget(cboEnvio, 2, 3);
    go->addWidget(rotuloOferta(QString::fromUtf8("Responsável:"), fraOferta), 3, 0);
    go->addWidget(cboAutor, 3, 1, 1, 3);
    go->addWidget(rotuloOferta(QString::fromUtf8("Tipo de Produto/Serviço:"), fraOferta), 4, 0);
    go->addWidget(cboProduto, 4, 1, 1, 3);
    go->addWidget(rotuloOferta(QStringLiteral("Filial:"), fraOferta), 5, 0);
    go->addWidget(cboFilial, 5, 1, 1, 3);
    go->addWidget(rotuloOferta(QStringLiteral("Ofertado:"), fraOferta), 6, 0);
    go->addWidget(txtValorOferta, 6, 1);
    go->addWidget(rotuloOferta(QStringLiteral("Negociado:"), fraOferta), 6, 2);
    go->addWidget(txtValorNegociado, 6, 3);
    go->addWidget(rotuloOferta(QStringLiteral("Solic.:"), fraOferta), 7, 0);
    go->addWidget(txtDataPedido, 7, 1);
    go->addWidget(rotuloOferta(QStringLiteral("Envio:"), fraOferta), 7, 2);
    go->addWidget(txtDataEmissao, 7, 3);
    go->addWidget(rotuloOferta(QStringLiteral("Update:"), fraOferta), 8, 0);
    go->addWidget(txtDataUpdate, 8, 1);
    go->addWidget(fraSO, 8, 2, 1, 2);
    go->addWidget(rotuloOferta(QStringLiteral("Criada por:"), fraOferta), 9, 0);
    go->addWidget(lblCriador, 9, 1);
    go->setColumnStretch(1, 1);
    go->setColumnStretch(3, 1);
    go->setRowStretch(10, 1);
    for (QLineEdit* d : {txtDataPedido, txtDataEmissao, txtDataUpdate})
        d->setMinimumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00")) + 16);

    txtObs = new QPlainTextEdit(this);
    txtObs->setObjectName(QStringLiteral("txtObs"));
    txtObs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // History.
    fraHistorico = new QGroupBox(QString::fromUtf8("Histórico da Oferta"), this);
    fraHistorico->setObjectName(QStringLiteral("fraHistorico"));
    txtSolucao = new QPlainTextEdit(fraHistorico);
    txtSolucao->setObjectName(QStringLiteral("txtSolucao"));
    txtSolucao->setReadOnly(true);
    txtSolucao->setToolTip(QString::fromUtf8("Para incluir comentário, use o quadro abaixo."));
    txtComentario = new QPlainTextEdit(fraHistorico);
    txtComentario->setObjectName(QStringLiteral("txtComentario"));
    txtComentario->setToolTip(QString::fromUtf8("Digite seu comentário aqui e clique no botão ao lado."));
    txtComentario->setMaximumHeight(TwipsParaPixels(900));
    LimitaTexto(txtComentario, kTamanhoComentario);
    cmdIncluiComentario = botaoOferta(fraHistorico, "cmdIncluiComentario", QStringLiteral("+"),
                                      QString::fromUtf8("Inclui comentário"));
    auto* gh = new QGridLayout(fraHistorico);
    gh->addWidget(txtSolucao, 0, 0, 1, 2);
    gh->addWidget(rotuloOferta(QString::fromUtf8("Digite seu comentário aqui:"), fraHistorico), 1, 0, 1, 2);
    gh->addWidget(txtComentario, 2, 0);
    gh->addWidget(cmdIncluiComentario, 2, 1, Qt::AlignTop);

    cmdFile = botaoOferta(this, "cmdFile", QStringLiteral("&Arquivo"), QStringLiteral("Envia arquivo de proposta para o servidor"));
    cmdWord = botaoOferta(this, "cmdWord", QStringLiteral("&Word"), QStringLiteral("Abre arquivos de propostas"));
    cmdSalvar = botaoOferta(this, "cmdSalvar", QStringLiteral("&Salvar"), QString::fromUtf8("Salva alterações"));
    cmdFile->setEnabled(false);
    cmdWord->setEnabled(false);

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(fraCliente);
    esquerda->addWidget(rotuloOferta(QString::fromUtf8("Observações:"), this));
    esquerda->addWidget(txtObs, 1);
    auto* cima = new QHBoxLayout;
    cima->addLayout(esquerda, 1);
    cima->addWidget(fraOferta, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdFile);
    botoes->addWidget(cmdWord);
    botoes->addWidget(cmdSalvar);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(cima);
    principal->addWidget(fraHistorico, 1);
    principal->addLayout(botoes);
    resize(TwipsParaPixels(13500), TwipsParaPixels(9000));

    // Esc closes the editor from these controls only.
    for (QWidget* w : std::initializer_list<QWidget*>{cboAutor, cboFilial, cboProduto, cboStatus, cmdBusca, txtProjeto,
                                                      txtValorOferta})
        w->installEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*>{txtInstEmpresa, txtValorNegociado, txtNumero, lblEmpresa})
        w->installEventFilter(this);
    // The number shows its dots again once left; the amounts are laid out.
    AoSairDaCaixa(txtNumero, [this] {
        txtNumero->setText(m_numero);
        return true;
    });
    for (QLineEdit* c : {txtValorOferta, txtValorNegociado})
        FormataNumeroAoSair(c, kMascaraValorOferta);

    connect(cboStatus, &QComboBox::currentIndexChanged, this, [this] { AjustaCamposStatus(); });
    connect(cboContato, &QComboBox::activated, this, [this] { cboContato_Click(); });
    connect(cboAutor, &QComboBox::activated, this, [this] { cboAutor_Click(); });
    connect(cmdBusca, &QPushButton::clicked, this, [this] { cmdBusca_Click(); });
    connect(cmdIncluiComentario, &QPushButton::clicked, this, [this] { cmdIncluiComentario_Click(); });
    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    connect(cmdFile, &QPushButton::clicked, this, [this] { cmdFile_Click(); });
    connect(cmdWord, &QPushButton::clicked, this, [this] { cmdWord_Click(); });
}

void frmOferta::Form_Load()
{
    // The product and branch a save stores, and whom its notices go to. The company's boxes are read by
    // "Busca" or the opener.
    for (QWidget* lido : {static_cast<QWidget*>(txtInstEmpresa), static_cast<QWidget*>(cboProduto), static_cast<QWidget*>(cboFilial)})
        MarcaLeituraIncompleta(lido, false);
    // A responsible list that could not be read shows the offer's as none, and a save would store none.
    MarcaLeituraIncompleta(cboAutor, !PreencheCboAutor(this, 1), kLeituraAutoresOferta);
    bool leuProdutos = true, leuFiliais = true;
    PreencheCboTipoProduto(this, &leuProdutos);
    cboProduto->setCurrentIndex(0);
    PreencheCboFilial(this, &leuFiliais);
    cboFilial->setCurrentIndex(0);
    MarcaReferenciasNaoLidas(!leuProdutos, !leuFiliais);
    cboStatus->clear();
    AdicionaItens(cboStatus, LegendasStatusOferta());
    cboStatus->setCurrentIndex(0);
    cboEnvio->clear();
    AdicionaItens(cboEnvio, LegendasMeioEnvioOferta());
    cboEnvio->setCurrentIndex(0);
    cboTipo->clear();
    AdicionaItens(cboTipo, LegendasModalidadeOferta());
    cboTipo->setCurrentIndex(0);
    m_responsavelAbertura = -1;
    m_pdfs.clear();
    m_ativacoes = 1;
    AjustaCamposStatus();
}

void frmOferta::showEvent(QShowEvent* e)
{
    Form::showEvent(e);
    // The show is the editor's first activation; the window system's own activation that follows it
    // must not count as a second one.
    if (m_ativacoes == 1) {
        m_pulaAtivacaoDoShow = true;
        ativacao();
    }
}

void frmOferta::Form_Activate()
{
    if (m_pulaAtivacaoDoShow) {
        m_pulaAtivacaoDoShow = false;
        return;
    }
    ativacao();
}

void frmOferta::ativacao()
{
    if (m_ativacoes == 1) {
        m_numero.clear();
        m_statusAbertura = cboStatus->currentIndex();
        // The responsible at opening is the stored one, as loaded; a new offer has none, so choosing
        // its responsible is never a delegation.
        if (lngIDOferta != 0 && cboAutor->currentIndex() >= 0)
            m_responsavelAbertura = ItemData(cboAutor, cboAutor->currentIndex());
        if (lngIDOferta != 0) {
            defineBotaoPadrao(cmdSalvar);
            lblNumero->show();
            txtNumero->show();
            m_numero = txtNumero->text();
        } else {
            cboAutor->setCurrentIndex(-1);
            txtDataPedido->setText(agoraOferta());
            txtObs->clear();
            txtValorOferta->setText(QStringLiteral("0,00"));
            lblNumero->hide();
            txtNumero->hide();
            defineBotaoPadrao(cmdBusca);
            if (lngIDEmpresa != 0)
                txtInstEmpresa->setText(QString::number(lngIDEmpresa));
            if (!TextoEmBranco(txtInstEmpresa->text()))
                cmdBusca_Click();
        }
        if (!txtNumero->isHidden())
            coletaDocumentos();
    } else {
        defineBotaoPadrao(cmdSalvar);
    }
    if (lngIDEmpresa != 0)
        txtInstEmpresa->setEnabled(!VerificaFormCarregado(QStringLiteral("frmEmpresasEdit")));
    MostraComentarios(txtSolucao, kTabelaOfertas, long(lngIDOferta));
    fraHistorico->setVisible(lngIDOferta > 0);
    cmdWord->setVisible(!txtNumero->isHidden());
    cmdFile->setVisible(!cmdWord->isHidden());
    if (IDCriador <= 0)
        IDCriador = lngIDUsuario;
    // The creator's name is only shown (a save stores the id, never this label); one that could not be
    // read is marked, not shown blank as if the offer had no creator. So is a contact list the opener or
    // "Busca" could not read, which the save refuses.
    bool leuCriador = true;
    lblCriador->setText(RetornaNomeAutor(long(IDCriador), &leuCriador));
    MarcaLeituraIncompleta(lblCriador, !leuCriador, QStringLiteral("o criador da oferta"));
    MarcaLeituraIncompleta(cboContato, !bolContatosLidos, QStringLiteral("os contatos da empresa"));
    // What the editor says of a stored offer once loaded: the save writes only what the user changes.
    if (m_ativacoes == 1 && lngIDOferta != 0)
        m_instantaneo = InstantaneoDe(colunas(leDaEmpresa()));
    ++m_ativacoes;
}

bool frmOferta::Form_Unload()
{
    if (VerificaFormCarregado(QStringLiteral("frmArquivo")))
        Forms::unload(QStringLiteral("frmArquivo"));
    return true;
}

void frmOferta::defineBotaoPadrao(QPushButton* botao)
{
    for (QPushButton* b : {cmdBusca, cmdSalvar})
        b->setDefault(b == botao);
}

bool frmOferta::eventFilter(QObject* alvo, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape && alvo != txtInstEmpresa &&
        alvo != txtValorNegociado && alvo != txtNumero && alvo != lblEmpresa) {
        QTimer::singleShot(0, this, [this] { unload(); });
        return true;
    }
    if (e->type() == QEvent::MouseButtonDblClick && alvo == lblEmpresa) {
        lblEmpresa_DblClick();
        return true;
    }
    if (e->type() == QEvent::FocusIn) {
        if (alvo == txtNumero) {
            txtNumero->setText(QString(m_numero).remove(u'.'));
            QTimer::singleShot(0, txtNumero, [c = txtNumero] { c->selectAll(); });
        } else if (auto* caixa = qobject_cast<QLineEdit*>(alvo); caixa && caixa != txtNumero) {
            if (caixa == txtInstEmpresa || caixa == txtProjeto || caixa == txtValorOferta || caixa == txtValorNegociado)
                QTimer::singleShot(0, caixa, [caixa] { caixa->selectAll(); });
        }
    }
    return Form::eventFilter(alvo, e);
}

void frmOferta::AutorNovo(long lngIdAutor, const QString& strNomeAutor) { m_autorNovo.recebe(lngIdAutor, strNomeAutor); }

void frmOferta::AjustaCamposStatus()
{
    const int status = cboStatus->currentIndex();
    txtValorOferta->setEnabled(status > soNaoEnviada);
    txtValorNegociado->setEnabled(status == soFechada);
    cmdFile->setEnabled(status > soNaoEnviada);
}

void frmOferta::coletaDocumentos()
{
    auto* picker = qobject_cast<frmArquivo*>(Forms::load(QStringLiteral("frmArquivo")));
    if (!picker)
        return;
    const QString base = PastaOfertasLocal() + rt::Trim(QString(m_numero).remove(u'.'));
    for (const char* tipo : {"*.DOC", "*.XLS", "*.PDF"})
        picker->BuscaArquivos(base + QLatin1String(tipo));
    cmdWord->setEnabled(picker->NumeroDeArquivos > 0);
}

void frmOferta::cmdFile_Click()
{
    QString pastaInicial = LeIni(QStringLiteral("Ofertas"), QStringLiteral("DirOfertas"), strArquivoINI);
    if (rt::Trim(pastaInicial).isEmpty())
        pastaInicial = ProgramFolder();
    QFileDialog dialogo(this, QStringLiteral("Selecione o arquivo a ser transferido"), pastaInicial.replace(u'\\', u'/'));
    dialogo.setObjectName(QStringLiteral("dlgArquivoOferta"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setNameFilters({QStringLiteral("Arquivos Word (*.doc *.DOC)"), QStringLiteral("Arquivos Excel (*.xls *.XLS)"),
                            QStringLiteral("Arquivos Adobe (*.pdf *.PDF)"), QStringLiteral("Todos os arquivos (*)")});
    dialogo.selectNameFilter(dialogo.nameFilters().first());
    dialogo.setModal(true);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    const QString origem = rt::Trim(dialogo.selectedFiles().value(0));
    if (origem.isEmpty())
        return;
    QString nome = origem;
    nome.replace(u'\\', u'/');
    nome = nome.mid(nome.lastIndexOf(u'/') + 1);
    const QString destino = rt::Trim(PastaOfertasLocal() + nome);
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restaura = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        if (QFileInfo::exists(destino)) {
            QApplication::setOverrideCursor(Qt::ArrowCursor);
            const int resposta = MsgBox(QStringLiteral("Já existe o arquivo ") + nome +
                                            QStringLiteral(" na pasta de ofertas.") + QChar(13) +
                                            QStringLiteral("Deseja substituí-lo?"),
                                        vbYesNo + vbQuestion + vbDefaultButton2);
            QApplication::restoreOverrideCursor();
            if (resposta != vbYes)
                throw std::runtime_error("o arquivo já existe e não foi substituído");
        }
        // The copy lands beside the target first and replaces it in one step only when whole, so a
        // failed copy never leaves the offer without its document (nor one cut short).
        const QString temporario = NomeProvisorio(destino);
        QFile entrada(origem);
        if (!entrada.copy(temporario))
            throw std::runtime_error(entrada.errorString().toStdString());
        if (QString erro; !PoeNoLugar(temporario, destino, &erro))
            throw std::runtime_error(("a cópia não pôde ser gravada na pasta de ofertas: " + erro).toStdString());
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8("Não foi possível enviar arquivo"), vbCritical);
        GravaLog(Name() + QStringLiteral(".cmdFile - Erro: ") + QString::fromUtf8(e.what()));
        return;
    }
    if (rt::UCase(destino.right(3)) == u"PDF")
        m_pdfs += (m_pdfs.isEmpty() ? QString() : QStringLiteral("; ")) + destino;
    DefineTexto(txtComentario, QStringLiteral("Enviado arquivo ") + rt::UCase(nome) + QStringLiteral(" para o servidor"));
    cmdIncluiComentario_Click();
}

void frmOferta::cmdWord_Click()
{
    QPointer<frmArquivo> picker = qobject_cast<frmArquivo*>(Forms::find(QStringLiteral("frmArquivo")));
    if (!picker) {
        // The picker closed with Esc is gone: collect the documents again.
        coletaDocumentos();
        picker = qobject_cast<frmArquivo*>(Forms::find(QStringLiteral("frmArquivo")));
    }
    if (!picker || picker->NumeroDeArquivos <= 0)
        return;
    if (picker->NumeroDeArquivos > 1) {
        picker->exec();
        // Closed without a choice: nothing is opened and the offer is not saved.
        if (!picker || !picker->escolheu())
            return;
    }
    const QString caminho = PastaOfertasLocal() + picker->NomeArquivo;
    Forms::unload(QStringLiteral("frmArquivo"));
    m_documentoAberto = caminho;
    if (!mensagens::isScripted())
        QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
    cmdSalvar_Click();
}

void frmOferta::cmdBusca_Click()
{
    try {
        const QString texto = rt::Trim(txtInstEmpresa->text());
        if (SoDigitos(texto)) {
            const auto id = rt::CLng(texto);
            if (!id)
                throw std::runtime_error("número de empresa fora do limite");
            lngIDEmpresa = *id;
        } else {
            const long escolhida = EscolheEmpresa(texto);
            if (escolhida > 0)
                lngIDEmpresa = escolhida;
        }
        CarregaEmpresa(long(lngIDEmpresa));
        PreencheCboContatos(this, long(lngIDEmpresa), 0, &bolContatosLidos);
        cboContato->setCurrentIndex(0);
        if (TextoEmBranco(txtInstEmpresa->text()))
            txtInstEmpresa->setFocus();
        defineBotaoPadrao(cmdSalvar);
    } catch (const std::exception& e) {
        GravaLog(Name() + QStringLiteral(".cmdBusca_Click - Erro: ") + DescricaoErro(e));
    }
}

void frmOferta::CarregaEmpresa(long idEmpresa)
{
    bool leu = true;
    CarregaDadosEmpresaAnexo(idEmpresa, this, &leu);
    m_nomeEmpresa = txtInstEmpresa->text();
    MarcaLeituraIncompleta(txtInstEmpresa, !leu, QStringLiteral("a empresa da oferta"));
}

void frmOferta::MarcaReferenciasNaoLidas(bool tipos, bool filiais)
{
    if (tipos)
        MarcaLeituraIncompleta(cboProduto, true, QStringLiteral("os tipos de produto"));
    if (filiais)
        MarcaLeituraIncompleta(cboFilial, true, QStringLiteral("as filiais"));
}

void frmOferta::cboContato_Click()
{
    if (cboContato->count() == 0)
        AdicionaItem(cboContato, QString::fromUtf8("--- Não definido ---"), 0);
    const int i = cboContato->currentIndex();
    bool leu = true;
    txtInstTelefone->setText(RetornaTelefoneContato(i >= 0 ? ItemData(cboContato, i) : 0, &leu));
    MarcaLeituraIncompleta(txtInstTelefone, !leu, kLeituraTelefoneContato);
}

void frmOferta::cboAutor_Click() { EscolheOutroAutor(this, cboAutor, m_autorNovo, kLeituraAutoresOferta); }

void frmOferta::lblEmpresa_DblClick()
{
    const QString editor = QStringLiteral("frmEmpresasEdit");
    if (VerificaFormCarregado(editor) || !Forms::exists(editor))
        return;
    bolHabContratos = true;
    bolHabContas = true;
    bolHabOrdemProducao = true;
    bolHabImpressao = true;
    bolHabReservado = true;
    if (lngIDEmpresa == 0)
        return;
    lngContextoTela = ctEmpresaEdit;
    AbreEditorRegistro(aeEditar, long(lngIDEmpresa));
    if (Form* f = Forms::find(editor))
        f->exec();
}

void frmOferta::cmdIncluiComentario_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A stored offer gets the comment only while it is still stored.
    bool semRegistro = false;
    const bool gravou = IncluiComentario(kTabelaOfertas, long(lngIDOferta), Texto(txtComentario),
                                         lngIDOferta > 0 ? QStringLiteral("IDOferta") : QString(), &semRegistro);
    MostraComentarios(txtSolucao, kTabelaOfertas, long(lngIDOferta));
    QApplication::restoreOverrideCursor();
    // A comment the database refused stays in its box, to be added again.
    if (!gravou && !semRegistro) {
        MsgBox(QString::fromUtf8("O comentário não foi gravado."), vbExclamation);
        return;
    }
    txtComentario->clear();
    if (semRegistro)
        MsgBox(AvisoOutroUsuario(QString::fromUtf8("Esta oferta foi excluída"), QString::fromUtf8("o comentário não foi gravado")),
               vbExclamation);
}

void frmOferta::cmdSalvar_Click()
{
    QString erro;
    bool gravou = false;
    try {
        gravou = salva(erro);
    } catch (const std::exception& e) {
        erro = DescricaoErro(e);
    }
    if (gravou) {
        unload();
        return;
    }
    // A save that failed keeps the editor open with what was typed, so nothing is lost.
    if (!erro.isNull()) {
        GravaLog(Name() + QStringLiteral(".cmdSalvar - Erro: ") + erro);
        MsgBox(QString::fromUtf8("A oferta não foi gravada.") + QChar(13) + erro, vbCritical);
    }
}

frmOferta::DaEmpresa frmOferta::leDaEmpresa() const
{
    DaEmpresa r;
    r.ramo = BuscaRamoAtividade(long(lngIDEmpresa), &r.leuRamo);
    r.estado = BuscaEstadoUF(long(lngIDEmpresa), &r.leuEstado);
    return r;
}

QList<ColunaRegistro> frmOferta::colunas(const DaEmpresa& empresa) const
{
    const int status = cboStatus->currentIndex();
    auto dataSQL = [](const QDateTime& d) { return FormatDateSQL(d, intTipoBanco, true); };
    QList<ColunaRegistro> c{
        {QStringLiteral("TIPOOFERTA"), QString::number(qMax(0, cboTipo->currentIndex()))},
        {QStringLiteral("IDEMPRESA"), QString::number(lngIDEmpresa)},
        {QStringLiteral("IDCLIENTEFINAL"), QStringLiteral("0")},
        {QStringLiteral("CANALVENDA"), QStringLiteral("0")},
    };
    // The company's line of business and state are copied by every save, each only when it could be
    // read: one that could not stays as stored.
    if (empresa.leuRamo)
        c.append({.nome = QStringLiteral("RAMOATIVIDADE"), .valor = QString::number(empresa.ramo), .sempre = true});
    if (empresa.leuEstado)
        c.append({.nome = QStringLiteral("ESTADO"), .valor = SqlQuote(empresa.estado), .sempre = true});
    c.append({QStringLiteral("NOMEPROJETO"), SqlQuote(rt::Trim(txtProjeto->text()))});
    // A request date the box does not hold (an old offer shows "-x-x-") stays as stored.
    if (const auto pedido = dataDaCaixa(txtDataPedido))
        c.append({QStringLiteral("DATAPEDIDO"), dataSQL(*pedido)});
    if (const auto emissao = dataDaCaixa(txtDataEmissao))
        c.append({QStringLiteral("DATAEMISSAO"), dataSQL(*emissao)});
    // The values as the save has read them; one the window shows that does not read is left out.
    if (const auto valor = NumeroMostrado(txtValorOferta->text()))
        c.append({QStringLiteral("VALOROFERTA"), FormatNumSQL(*valor)});
    c.append({QStringLiteral("TIPOENVIO"), QString::number(qMax(0, cboEnvio->currentIndex()))});
    c.append({QStringLiteral("IDAUTOR"), QString::number(cboAutor->currentIndex() >= 0 ? ItemData(cboAutor, cboAutor->currentIndex()) : 0)});
    c.append({QStringLiteral("STATUS"), QString::number(status)});
    c.append({QStringLiteral("FILIAL"), QString::number(cboFilial->currentIndex() >= 0 ? ItemData(cboFilial, cboFilial->currentIndex()) : 0)});
    c.append({QStringLiteral("TIPOPRODUTO"),
              QString::number(cboProduto->currentIndex() >= 0 ? ItemData(cboProduto, cboProduto->currentIndex()) : 0)});
    if (IDCriador <= 0)
        c.append({QStringLiteral("IDCRIADAPOR"), QString::number(IDCriador)});
    c.append({QStringLiteral("ID_PESSOA_CONTATO"), QString::number(ItemData(cboContato, cboContato->currentIndex()))});
    if (const auto atualizacao = dataDaCaixa(txtDataUpdate))
        c.append({QStringLiteral("DATAUPDATE"), dataSQL(*atualizacao)});
    c.append({QStringLiteral("NUMEROSO"), SqlQuote(rt::Trim(txtNumeroSO->text()))});
    if (status != soFechada)
        c.append({QStringLiteral("VALORNEGOCIADO"), QStringLiteral("0")});
    else if (const auto negociado = NumeroMostrado(txtValorNegociado->text()))
        c.append({QStringLiteral("VALORNEGOCIADO"), FormatNumSQL(*negociado)});
    c.append({QStringLiteral("OBSERVACAO"), SqlQuote(Texto(txtObs))});
    return c;
}

// True when the offer was stored. False with `erro` null when a check stopped the save (its message
// already shown), or with the description of what failed.
bool frmOferta::salva(QString& erro)
{
    erro = QString();
    if (lngIDEmpresa == 0) {
        MsgBox(QStringLiteral("Cadastre a empresa !!!"), vbExclamation);
        txtInstEmpresa->setFocus();
        return false;
    }
    // What the editor could not read (the company's boxes, the product or branch list) would go into the
    // offer and its notices as empty.
    for (QWidget* lido : {static_cast<QWidget*>(txtInstEmpresa), static_cast<QWidget*>(cboProduto), static_cast<QWidget*>(cboFilial),
                          static_cast<QWidget*>(cboAutor)})
        if (RecusaGravarLeituraIncompleta(lido)) {
            GravaLog(Name() + QStringLiteral(".cmdSalvar - Erro: ") + lido->objectName() + QString::fromUtf8(" não pôde ser lido"));
            return false;
        }
    // The company is asked for as the offer is stored: a typed number that names no company, or one
    // deleted since "Busca", would get an offer that the offers list can never reach.
    // Only its key is read: a column of the company that cannot be read is told after the write.
    bool empresaExiste = false;
    const bool leuEmpresa = ConsultaPrimeiraLinha(
        cnLocal, QStringLiteral("SELECT IDEMPRESA FROM QVR_EMPRESAS WHERE IDEMPRESA=") + QString::number(lngIDEmpresa),
        Name() + QStringLiteral(".salva - Erro: "), [&](db::Recordset&) { empresaExiste = true; });
    if (!leuEmpresa) {
        MsgBox(QString::fromUtf8("Não foi possível ler a empresa da oferta no banco de dados: a oferta não foi gravada."),
               vbExclamation);
        return false;
    }
    if (!empresaExiste) {
        MsgBox(QString::fromUtf8("A empresa ") + QString::number(lngIDEmpresa)
                   + QString::fromUtf8(" não está cadastrada: a oferta não foi gravada."),
               vbExclamation);
        txtInstEmpresa->setFocus();
        return false;
    }
    // The contact rule below needs the company's contacts whole: a list that could not be read would
    // store the offer with no contact, or over the one it had.
    if (!bolContatosLidos) {
        MsgBox(QString::fromUtf8("Não foi possível ler os contatos da empresa no banco de dados: a oferta não foi "
                                 "gravada. Use \"Busca\" para ler a empresa de novo."),
               vbExclamation);
        return false;
    }
    if (cboContato->count() == 0)
        AdicionaItem(cboContato, QString::fromUtf8("--- Não definido ---"), 0);
    if (cboContato->currentIndex() < 0)
        cboContato->setCurrentIndex(0);
    if (cboContato->count() == 2)
        cboContato->setCurrentIndex(1);
    const int status = cboStatus->currentIndex();
    if (status > soNaoEnviada && cboContato->count() > 1 && cboContato->currentIndex() < 1) {
        MsgBox(QStringLiteral("Cadastre o contato !!!"), vbExclamation);
        cboContato->setFocus();
        return false;
    }
    if (cboAutor->currentIndex() < 0) {
        MsgBox(QString::fromUtf8("Identifique o responsável pela Oferta !!!"), vbExclamation);
        cboAutor->setFocus();
        return false;
    }
    const auto valorLido = NumeroDigitado(txtValorOferta->text());
    // The value as it is stored: in single precision R$ 3.999,0001 would read as 3999 and pass under
    // the thresholds below.
    const double valor = valorLido ? *valorLido : 0.0;
    if (!valorLido || (valor == 0.0 && status > soNaoEnviada)) {
        MsgBox(QStringLiteral("Cadastre o valor da oferta !!!"), vbExclamation);
        txtValorOferta->setFocus();
        return false;
    }
    // A closed offer without a negotiated value ("-x-x-" or an empty box) was closed at the offered
    // value; one typed wrong ("2-", "1e3", "mil") is refused by name, never stored as 0 or replaced.
    double negociadoLido = 0;
    if (status == soFechada) {
        const QString negociado = rt::Trim(txtValorNegociado->text());
        if (TextoEmBranco(negociado) || negociado == kSemValorOferta) {
            txtValorNegociado->setText(txtValorOferta->text());
            negociadoLido = *valorLido;
        } else if (const auto lido = NumeroDaCaixa(txtValorNegociado, QStringLiteral("Negociado"))) {
            negociadoLido = *lido;
        } else {
            return false;
        }
    } else {
        txtValorNegociado->setText(kSemValorOferta);
    }
    if (status > soNaoEnviada && m_statusAbertura == soNaoEnviada)
        txtDataEmissao->setText(agoraOferta());
    if (status > soNaoEnviada)
        txtDataUpdate->setText(agoraOferta());
    txtProjeto->setText(RemoveSinais(txtProjeto->text()));
    DefineTexto(txtObs, RemoveSinais(Texto(txtObs)));
    const long responsavel = ItemData(cboAutor, cboAutor->currentIndex());
    const bool delegada = responsavel != m_responsavelAbertura && m_responsavelAbertura > 0;

    const QString tipo = QString::number(qMax(0, cboTipo->currentIndex()));
    const QString envio = QString::number(qMax(0, cboEnvio->currentIndex()));
    const QString filial = QString::number(cboFilial->currentIndex() >= 0 ? ItemData(cboFilial, cboFilial->currentIndex()) : 0);
    const QString produto =
        QString::number(cboProduto->currentIndex() >= 0 ? ItemData(cboProduto, cboProduto->currentIndex()) : 0);
    const QString contato = QString::number(ItemData(cboContato, cboContato->currentIndex()));
    const QString valorSQL = FormatNumSQL(*valorLido);
    const QString negociado = status == soFechada ? FormatNumSQL(negociadoLido) : QStringLiteral("0");
    const QString dataNula = FormatDateSQL(rt::DateSerial(1900, 1, 1), intTipoBanco, true);
    const auto pedido = dataDaCaixa(txtDataPedido);
    const auto emissao = dataDaCaixa(txtDataEmissao);
    const auto atualizacao = dataDaCaixa(txtDataUpdate);
    auto dataSQL = [](const QDateTime& d) { return FormatDateSQL(d, intTipoBanco, true); };

    // The new offer's INSERT under the number reserved for it, with the company's line of business and
    // state as read.
    std::function<QString(const QString&, const DaEmpresa&)> insercao;
    if (lngIDOferta == 0) {
        if (!pedido)
            throw std::runtime_error("data de solicitação inválida");
        insercao = [=, this](const QString& numero, const DaEmpresa& e) {
            return QStringLiteral("INSERT INTO QVR_OFERTAS (NumOferta, ") +
                  QStringLiteral(" TipoOferta, IDEmpresa, IDClienteFinal, RamoAtividade, ") +
                  QStringLiteral(" CanalVenda, Estado, NomeProjeto, DataPedido, ") +
                  QStringLiteral(" DataEmissao, ValorOferta, TipoEnvio, IDAutor, ") +
                  QStringLiteral(" Status, DataUpdate, ValorNegociado, Observacao, NumeroSO, ") +
                  QStringLiteral(" Filial, TipoProduto, ID_Pessoa_Contato, IDCriadaPor) VALUES ( ") +
                  SqlQuote(rt::Trim(numero)) + QStringLiteral(", ") + tipo + QStringLiteral(", ") +
                  QString::number(lngIDEmpresa) + QStringLiteral(", 0, ") +
                  (e.leuRamo ? QString::number(e.ramo) : QStringLiteral("NULL")) + QStringLiteral(", 0, ") +
                  (e.leuEstado ? SqlQuote(e.estado) : QStringLiteral("NULL")) + QStringLiteral(", ") + SqlQuote(rt::Trim(txtProjeto->text())) + QStringLiteral(", ") +
                  dataSQL(*pedido) + QStringLiteral(", ") + (emissao ? dataSQL(*emissao) : dataNula) + QStringLiteral(", ") +
                  valorSQL + QStringLiteral(", ") + envio + QStringLiteral(", ") + QString::number(responsavel) +
                  QStringLiteral(", ") + QString::number(status) + QStringLiteral(", ") +
                  (atualizacao ? dataSQL(*atualizacao) : dataNula) + QStringLiteral(", ") + negociado + QStringLiteral(", ") +
                  SqlQuote(rt::Trim(Texto(txtObs))) + QStringLiteral(", ") + SqlQuote(rt::Trim(txtNumeroSO->text())) +
                  QStringLiteral(", ") + filial + QStringLiteral(", ") + produto + QStringLiteral(", ") + contato +
                  QStringLiteral(", ") + QString::number(IDCriador) + QStringLiteral(")");
        };
    }

    // The offer, its delegation comment and its notices are one: stored together or not at all, so a
    // sent offer never goes without its notice.
    DadosAvisosOferta d;
    d.numero = txtNumero->text();
    d.agora = rt::Now();
    // The company the offer is stored for, not a text typed into its box and never searched.
    d.empresa = m_nomeEmpresa;
    d.cidade = txtInstCidade->text();
    d.contato = cboContato->currentText();
    d.valorTexto = txtValorOferta->text();
    d.valor = valor;
    d.produto = cboProduto->currentText();
    d.projeto = txtProjeto->text();
    d.pdfs = m_pdfs;
    d.usuario = strNomeUsuario;
    d.statusAbertura = m_statusAbertura;
    d.status = status;
    d.idProduto = produto.toLong();
    d.idFilial = filial.toLong();
    d.idEmpresa = long(lngIDEmpresa);
    bool leuDelegado = true, leuGerenteGrupo = true;
    long long idNovo = 0;
    bool excluida = false;
    bool responsavelInativo = false;
    QList<ColunaRegistro> col;
    DaEmpresa daEmpresa;
    bool empresaExcluida = false;
    QString contatoMudou;
    QString numeroNovo;
    bool empresaNaoLida = false;
    bool semNumero = false; // a new offer for which no number could be reserved
    db::Connection& conexao = ConexaoAberta(cnLocal);
    {
        AvisoErroAdiado avisoAdiado;
        db::Transaction tx(conexao);
        // The company as it stands when the offer is stored: one another workstation deleted since the
        // check above gets no offer, and its line of business and state are copied as they are now.
        empresaExcluida = conexao.openRecordsetWhole(QStringLiteral("SELECT IDEMPRESA FROM QVR_EMPRESAS WHERE IDEMPRESA=")
                                                     + QString::number(lngIDEmpresa))
                              ->eof();
        if (!empresaExcluida)
            daEmpresa = leDaEmpresa();
        // The contact the offer is stored naming, chosen from the company's contacts as the editor
        // read them: one another workstation moved to another company or deleted since is no contact
        // of this company, and the offer is not stored naming it. Only a contact this save writes (a
        // new offer's, or one the user chose instead of the stored one) is checked.
        const bool contatoGravado =
            lngIDOferta == 0 || !m_instantaneo || m_instantaneo->value(QStringLiteral("ID_PESSOA_CONTATO")) != contato;
        if (!empresaExcluida && contatoGravado)
            contatoMudou = ConfereValor(conexao, ContatoDaEmpresaEntregue(contato.toLong(), long(lngIDEmpresa)));
        // A new offer is made of its company's line of business and state as they stand: one that could
        // not be read would store the offer without them, so none is stored. Its responsible is one the
        // editor listed as active: deactivated or deleted since, he is no responsible to store.
        if (lngIDOferta == 0 && !empresaExcluida && contatoMudou.isEmpty()) {
            empresaNaoLida = !daEmpresa.leuRamo || !daEmpresa.leuEstado;
            responsavelInativo = !empresaNaoLida && !AutorAtivo(conexao, responsavel);
        }
        // Only what the user changed, over an offer that is still there.
        if (lngIDOferta != 0)
            col = colunas(daEmpresa);
        if (empresaExcluida || !contatoMudou.isEmpty() || empresaNaoLida || (lngIDOferta == 0 && responsavelInativo)) {
            // Nothing is written: told once the transaction is over.
        } else if (lngIDOferta != 0) {
            // The offer as stored now: the responsible it keeps once written (the one chosen, else the one
            // stored) must still be a user the editor could offer; and a sent offer is stamped updated by
            // every save, also one another workstation sent while this editor showed it unsent.
            QList<ColunaRegistro> gravadas = col;
            auto atual = conexao.openRecordsetWhole(QStringLiteral("SELECT IDAutor, Status FROM QVR_OFERTAS WHERE IDOFERTA=")
                                                    + QString::number(lngIDOferta));
            if (!atual->eof()) {
                responsavelInativo = !AutorAtivo(conexao, responsavel != m_responsavelAbertura
                                                              ? responsavel
                                                              : long(atual->field(0).value().toLongLong()));
                if (status == soNaoEnviada && m_statusAbertura == soNaoEnviada && atual->field(1).value().toLongLong() > soNaoEnviada) {
                    gravadas.removeIf([](const ColunaRegistro& c) { return c.nome == QLatin1String("DATAUPDATE"); });
                    gravadas.append({.nome = QStringLiteral("DATAUPDATE"), .valor = dataSQL(*DataDigitada(agoraOferta())), .sempre = true});
                }
            }
            Regravacao r = Regravacao::NadaMudou;
            try {
                if (!responsavelInativo)
                    r = RegravaRegistro(conexao, kTabelaOfertas, gravadas, QStringLiteral("IDOFERTA=") + QString::number(lngIDOferta),
                                        m_instantaneo ? &*m_instantaneo : nullptr);
            } catch (const GravacaoRecusada& e) {
                // The audited execution tells the user once the transaction is over.
                GravaLog(Name() + QStringLiteral(".cmdSalvar - Erro: ") + e.message());
                return false;
            }
            excluida = r == Regravacao::SemLinha;
        } else {
            // The number is reserved in the save's own transaction: a save that stores nothing keeps none.
            numeroNovo = rt::Trim(NumeroProximaOferta(rt::Now()));
            d.numero = numeroNovo;
            semNumero = numeroNovo.isEmpty();
            if (!semNumero && !ExecutaSQL(conexao, insercao(numeroNovo, daEmpresa), &idNovo)) {
                // ExecutaSQL tells the user once the transaction is over.
                GravaLog(Name() + QStringLiteral(".cmdSalvar - Erro: ") + conexao.errors().join(QLatin1Char(' ')));
                return false;
            }
        }
        if (!empresaExcluida && contatoMudou.isEmpty() && !empresaNaoLida && !excluida && !responsavelInativo && !semNumero) {
            const long idOferta = lngIDOferta != 0 ? long(lngIDOferta) : long(idNovo);
            // The delegation is recorded only with the stored offer.
            if (delegada) {
                // A name that could not be read is the one the list of responsibles shows.
                bool leuNome = true;
                const QString nome = RetornaNomeAutor(responsavel, &leuNome);
                if (!IncluiComentario(kTabelaOfertas, idOferta,
                                      QStringLiteral("Oferta delegada para ")
                                          + (leuNome ? nome : rt::UCase(rt::Trim(cboAutor->currentText())))))
                    throw std::runtime_error("o comentário da delegação não foi gravado");
                d.emailDelegado = RetornaEmailAutor(responsavel, &leuDelegado);
            }
            // The history as it stands with this save's delegation; one that could not be read goes into
            // no notice.
            QString historico;
            const bool leuHistorico = BuscaComentarios(historico, kTabelaOfertas, idOferta);
            d.historico = historico;
            const QVector<AvisoOferta> avisos = MontaAvisosOferta(d, &leuGerenteGrupo);
            if (!leuHistorico && !avisos.isEmpty())
                throw std::runtime_error("o histórico da oferta não pôde ser lido");
            for (const AvisoOferta& a : avisos)
                if (PoeEmailnaTabela(a.destinatarios, a.assunto, a.corpo, a.anexos) != reEmailNaFila)
                    throw std::runtime_error("um aviso da oferta não foi posto na fila de e-mails");
            tx.commit();
        }
    }
    if (empresaExcluida) {
        MsgBox(AvisoRegistroExcluido(QString::fromUtf8("A empresa desta oferta foi excluída")), vbExclamation);
        return false;
    }
    if (empresaNaoLida) {
        MsgBox(QString::fromUtf8("Não foi possível ler o estado e o ramo de atividade da empresa no banco de dados: a oferta não foi "
                                 "gravada."),
               vbExclamation);
        return false;
    }
    if (semNumero) {
        MsgBox(QString::fromUtf8("Erro na numeração da proposta.") + QChar(13) + QStringLiteral("Tente novamente."), vbExclamation);
        txtProjeto->setFocus();
        return false;
    }
    if (!contatoMudou.isEmpty()) {
        MsgBox(AvisoOutroUsuario(contatoMudou, QString::fromUtf8("a oferta não foi gravada")), vbExclamation);
        cboContato->setFocus();
        return false;
    }
    if (responsavelInativo) {
        MsgBox(AvisoOutroUsuario(QString::fromUtf8("O responsável por esta oferta foi desativado ou trocado"),
                                 QString::fromUtf8("a oferta não foi gravada")),
               vbExclamation);
        cboAutor->setFocus();
        return false;
    }
    if (excluida) {
        MsgBox(AvisoRegistroExcluido(QString::fromUtf8("Esta oferta foi excluída")), vbExclamation);
        return false;
    }
    if (lngIDOferta != 0) {
        m_instantaneo = InstantaneoDe(col);
    } else {
        lngIDOferta = idNovo;
        txtNumero->setText(numeroNovo);
    }
    MostraComentarios(txtSolucao, kTabelaOfertas, long(lngIDOferta));

    // What could not be read is told once, after the offer is stored.
    QStringList naoLidos;
    if (!daEmpresa.leuRamo || !daEmpresa.leuEstado)
        naoLidos << QString::fromUtf8("- o estado e o ramo de atividade da empresa não puderam ser lidos e não foram "
                                      "copiados para a oferta;");
    if (!leuDelegado)
        naoLidos << QString::fromUtf8("- o aviso de delegação não foi posto na fila: o endereço do novo responsável não "
                                      "pôde ser lido;");
    if (!leuGerenteGrupo)
        naoLidos << QString::fromUtf8("- o aviso da oferta não foi posto na fila para o gerente do grupo da empresa: o "
                                      "endereço dele não pôde ser lido;");
    if (!naoLidos.isEmpty())
        MsgBox(QStringLiteral("A oferta foi gravada, mas:") + QChar(13) + naoLidos.join(QChar(13)), vbExclamation);

    if (status != soNaoEnviada && m_statusAbertura == soNaoEnviada && valor > 19999.0)
        MsgBox(QStringLiteral("Os dados foram gravados com sucesso.") + QChar(13) + QChar(13) +
                   QString::fromUtf8("ATENÇÃO: Não envie esta oferta ao destinatário sem aprovação da gerência !!!"),
               vbCritical);
    m_statusAbertura = status;
    return true;
}
