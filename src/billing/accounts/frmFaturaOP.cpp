#include "billing/accounts/frmFaturaOP.h"

#include "billing/accounts/modContasCorrentes.h"
#include "billing/accounts/modFaturaOP.h"
#include "billing/invoices/frmFaturasEmit.h"
#include "billing/invoices/modNotaFiscal.h"
#include "contracts/registry/frmRescisao.h"
#include "contracts/registry/modAbreContrato.h"
#include "contracts/registry/modContratos.h"
#include "core/forms/LeituraDigitada.h"
#include "core/grid/JanelaLista.h"
#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/db/Connection.h"
#include "core/files/modLog.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/OrigemForm.h"
#include "core/forms/modFormularios.h"
#include "core/forms/modFuncoesComuns.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "customers/records/DialogoCadastroRapido.h"
#include "customers/records/modCombosEmpresa.h"
#include "portal/services/modGateways.h"
#include "production/modCamposOP.h"
#include "production/modOrdemProducao.h"
#include "production/modProdutos.h"
#include "production/rptOrdemProducao.h"
#include "shell/modCombosEquipe.h"
#include "shell/modDireitos.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmFaturaOP);
REGISTRA_EDITOR(ctFaturaOP, frmFaturaOP, [](frmFaturaOP* f, long acao, long id) {
    f->DefineAcaoOP(acao, id);
});

namespace {

const QString kNomeFaturaOP = QStringLiteral("frmFaturaOP");
// The name under which the form keeps the delivery it loaded.
const QString kEntrega = QStringLiteral("entrega");
const QString kEmpresaOPExcluida = QString::fromUtf8("A empresa desta OP foi excluída");
const QString kOPJaNaConta = QString::fromUtf8("Esta OP já foi enviada para a Conta-Corrente.");

// The console that opened the form lists billed items (any selection but "Itens a faturar").
bool consoleListaFaturados()
{
    if (!VerificaFormCarregado(QStringLiteral("frmFaturasEmit")))
        return false;
    auto* console = qobject_cast<frmFaturasEmit*>(Forms::find(QStringLiteral("frmFaturasEmit")));
    return console && console->IndiceSelecao() > 0;
}

} // namespace

frmFaturaOP::frmFaturaOP() : Form(kNomeFaturaOP)
{
    setWindowTitle(QStringLiteral("Faturamento de OPs"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto rot = [](const QString& t, QWidget* p) { return new QLabel(t, p); };

    const QuadroEmpresaOP empresa = MontaQuadroEmpresaOP(this, QStringLiteral("Dados da Empresa"), "cboFormaPagto");
    QGroupBox* fraEmpresa = empresa.quadro;
    txtNomeFantasia = empresa.txtNomeFantasia;
    txtRazaoSocial = empresa.txtRazaoSocial;
    txtEndereco = empresa.txtEndereco;
    txtCidade = empresa.txtCidade;
    txtCEP = empresa.txtCEP;
    cboEstado = empresa.cboEstado;
    txtTelefone = empresa.txtTelefone;
    txtFax = empresa.txtFax;
    cboFormaPagto = empresa.cboPagto;

    auto* fraOP = new QGroupBox(QString::fromUtf8("Ordem de Produção"), this);
    fraOP->setObjectName(QStringLiteral("fraOP"));
    Label3 = rot(QString::fromUtf8("Número da OP"), fraOP);
    Label3->setObjectName(QStringLiteral("Label3"));
    txtNumOP = ExibicaoOP(fraOP, "txtNumOP", 15, Qt::AlignRight);
    DefineTag(txtNumOP, QStringLiteral("PDC_NumOP"));
    dtpDataPedido = new QDateEdit(fraOP);
    dtpDataPedido->setObjectName(QStringLiteral("dtpDataPedido"));
    DefineTag(dtpDataPedido, QStringLiteral("PDC_Data_Pedido"));
    dtpDataPedido->setCalendarPopup(true);
    dtpDataPedido->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    txtPedido = CaixaOP(fraOP, "txtPedido", 50, "PDC_Pedido");
    cboProduto = ComboOP(fraOP, "cboProduto", "PDC_IDProduto");
    txtVendedor = CaixaOP(fraOP, "txtVendedor", 50, "PDC_Vendedor");
    txtQtde = CaixaOP(fraOP, "txtQtde", kTamanhoQtdeOP, "PDC_Quantidade", Qt::AlignRight);
    txtPrazo = CaixaOP(fraOP, "txtPrazo", kTamanhoPrazoOP, "PDC_Prazo_Entrega", Qt::AlignRight);
    txtPrioridade = CaixaOP(fraOP, "txtPrioridade", 1, "PDC_Prioridade", Qt::AlignHCenter);
    txtPrecoProd = CaixaOP(fraOP, "txtPrecoProd", 20, "PDC_Preco_Prod", Qt::AlignRight);
    txtIPI = CaixaOP(fraOP, "txtIPI", 4, "PDC_IPI", Qt::AlignRight);
    txtPrecoServ = CaixaOP(fraOP, "txtPrecoServ", 20, "PDC_Preco_Serv", Qt::AlignRight);
    txtISS = CaixaOP(fraOP, "txtISS", 4, "PDC_ISS", Qt::AlignRight);
    cboAutor = ComboOP(fraOP, "cboAutor", "PDC_IdAutor");
    cboFormPagtoOP = ComboOP(fraOP, "cboFormPagtoOP", "PDC_IDFormaPagto");
    // CODIGO_ERP holds ten characters.
    txtCodigoBaan = CaixaOP(fraOP, "txtCodigoBaan", 10, "CODIGO_ERP");
    lblContrato = rot(QStringLiteral("Contrato"), fraOP);
    lblContrato->setObjectName(QStringLiteral("lblContrato"));
    lblContrato->installEventFilter(this);
    txtNumContrato = ExibicaoOP(fraOP, "txtNumContrato", 15, Qt::AlignHCenter);
    lblNotaFiscal = rot(QStringLiteral("Nota Fiscal"), fraOP);
    lblNotaFiscal->setObjectName(QStringLiteral("lblNotaFiscal"));
    lblNotaFiscal->installEventFilter(this);
    txtNotaFiscal = ExibicaoOP(fraOP, "txtNotaFiscal", 5, Qt::AlignHCenter);
    txtObs01 = CaixaOP(fraOP, "txtObs01", 256, "PDC_Obs");
    txtLocalEntrega = CaixaOP(fraOP, "txtLocalEntrega", 256, "PDC_Local_Entrega");
    txtObs = new QPlainTextEdit(fraOP);
    txtObs->setObjectName(QStringLiteral("txtObs"));
    DefineTag(txtObs, QStringLiteral("PDC_OBS_2"));
    txtObs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtObs->setFixedHeight(70);

    auto* go = new QGridLayout(fraOP);
    go->addWidget(Label3, 0, 0);
    go->addWidget(txtNumOP, 0, 1);
    go->addWidget(rot(QStringLiteral("Data do Pedido"), fraOP), 0, 2);
    go->addWidget(dtpDataPedido, 0, 3);
    go->addWidget(rot(QStringLiteral("Pedido"), fraOP), 0, 4);
    go->addWidget(txtPedido, 0, 5, 1, 3);
    go->addWidget(rot(QStringLiteral("Produto"), fraOP), 1, 0);
    go->addWidget(cboProduto, 1, 1, 1, 3);
    go->addWidget(rot(QStringLiteral("Vendedor"), fraOP), 1, 4);
    go->addWidget(txtVendedor, 1, 5, 1, 3);
    go->addWidget(rot(QStringLiteral("Quantidade"), fraOP), 2, 0);
    go->addWidget(txtQtde, 2, 1);
    go->addWidget(rot(QStringLiteral("Prazo de Entrega"), fraOP), 2, 2);
    auto* prazo = new QHBoxLayout;
    prazo->addWidget(txtPrazo);
    prazo->addWidget(rot(QStringLiteral("dias"), fraOP));
    go->addLayout(prazo, 2, 3);
    go->addWidget(rot(QStringLiteral("Prior."), fraOP), 2, 4);
    go->addWidget(txtPrioridade, 2, 5);
    go->addWidget(lblNotaFiscal, 2, 6);
    go->addWidget(txtNotaFiscal, 2, 7);
    go->addWidget(rot(QString::fromUtf8("Preço do Produto"), fraOP), 3, 0);
    go->addWidget(txtPrecoProd, 3, 1);
    go->addWidget(rot(QStringLiteral("IPI"), fraOP), 3, 2);
    auto* ipi = new QHBoxLayout;
    ipi->addWidget(txtIPI);
    ipi->addWidget(rot(QStringLiteral("%"), fraOP));
    go->addLayout(ipi, 3, 3);
    go->addWidget(rot(QString::fromUtf8("Preço do Serviço"), fraOP), 3, 4);
    go->addWidget(txtPrecoServ, 3, 5);
    go->addWidget(rot(QStringLiteral("ISS"), fraOP), 3, 6);
    auto* iss = new QHBoxLayout;
    iss->addWidget(txtISS);
    iss->addWidget(rot(QStringLiteral("%"), fraOP));
    go->addLayout(iss, 3, 7);
    go->addWidget(rot(QStringLiteral("Autor"), fraOP), 4, 0);
    go->addWidget(cboAutor, 4, 1, 1, 3);
    go->addWidget(rot(QStringLiteral("Forma de Pagamento"), fraOP), 4, 4);
    go->addWidget(cboFormPagtoOP, 4, 5, 1, 3);
    go->addWidget(rot(QString::fromUtf8("Ordem Venda BaaN"), fraOP), 5, 0);
    go->addWidget(txtCodigoBaan, 5, 1);
    go->addWidget(lblContrato, 5, 2);
    go->addWidget(txtNumContrato, 5, 3);
    go->addWidget(rot(QString::fromUtf8("Informações Adicionais"), fraOP), 6, 0);
    go->addWidget(txtObs01, 6, 1, 1, 7);
    go->addWidget(rot(QString::fromUtf8("Observações"), fraOP), 7, 0, Qt::AlignTop);
    go->addWidget(txtObs, 7, 1, 1, 7);
    go->addWidget(rot(QStringLiteral("Local de Entrega"), fraOP), 8, 0);
    go->addWidget(txtLocalEntrega, 8, 1, 1, 7);

    fraBotoes = new QFrame(this);
    fraBotoes->setObjectName(QStringLiteral("fraBotoes"));
    cmdNotaFiscal = new QToolButton(fraBotoes);
    cmdNotaFiscal->setObjectName(QStringLiteral("cmdNotaFiscal"));
    cmdNotaFiscal->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    cmdNotaFiscal->setIconSize(QSize(24, 24));
    cmdNotaFiscal->setToolTip(QStringLiteral("Imprime Nota Fiscal"));
    cmdNotaFiscal->installEventFilter(this);
    cmdNotaFiscal->hide();
    cmdContaCorrente = new QPushButton(QStringLiteral("-> &Conta"), fraBotoes);
    cmdContaCorrente->setObjectName(QStringLiteral("cmdContaCorrente"));
    cmdContaCorrente->setToolTip(QStringLiteral("Inserir/Editar Contas desta Empresa"));
    cmdExcluir = new QPushButton(QStringLiteral("&Excluir"), fraBotoes);
    cmdExcluir->setObjectName(QStringLiteral("cmdExcluir"));
    cmdFaturar = new QPushButton(QStringLiteral("&Faturar"), fraBotoes);
    cmdFaturar->setObjectName(QStringLiteral("cmdFaturar"));
    cmdPrinter = new QPushButton(QStringLiteral("&Imprimir"), fraBotoes);
    cmdPrinter->setObjectName(QStringLiteral("cmdPrinter"));
    cmdSalvar = new QPushButton(QStringLiteral("&Salvar"), fraBotoes);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdSalvar->setToolTip(QString::fromUtf8("Salvar os dados desta Ordem de Produção"));
    auto* botoes = new QHBoxLayout(fraBotoes);
    botoes->setContentsMargins(0, 0, 0, 0);
    botoes->addWidget(cmdNotaFiscal);
    botoes->addStretch();
    for (QPushButton* b : {cmdContaCorrente, cmdExcluir, cmdFaturar, cmdPrinter, cmdSalvar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }

    QLabel* titulo =
        NovoTituloLista(this, QString::fromUtf8("Faturamento de Ordem de Produção"), QStringLiteral("lblTitulo"));
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(titulo);
    principal->addWidget(fraEmpresa);
    principal->addWidget(fraOP);
    principal->addWidget(fraBotoes);

    const std::pair<QWidget*, int> larguras[] = {
        {txtNumOP, 90}, {txtQtde, 80}, {txtPrazo, 50}, {txtPrecoProd, 120},
        {txtPrecoServ, 120}, {txtIPI, 60}, {txtISS, 60}, {txtPrioridade, 35}, {txtCodigoBaan, 120},
        {txtNumContrato, 90}, {txtNotaFiscal, 80}};
    for (const auto& [w, largura] : larguras)
        w->setMinimumWidth(largura);

    InstalaRegrasCamposOP(this);
    QWidget* ordem[] = {txtPedido, cboProduto, txtVendedor, txtQtde, txtPrazo, txtPrecoProd, txtIPI, txtPrecoServ,
                        txtISS, cboAutor, txtObs01, txtObs, txtLocalEntrega, cmdSalvar, cmdPrinter, txtNumOP,
                        dtpDataPedido, cboFormPagtoOP, txtCodigoBaan, cmdFaturar, cmdContaCorrente, cmdExcluir};
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
    txtObs->setTabChangesFocus(true);

    connect(cmdSalvar, &QPushButton::clicked, this, &frmFaturaOP::cmdSalvar_Click);
    connect(cmdExcluir, &QPushButton::clicked, this, &frmFaturaOP::cmdExcluir_Click);
    connect(cmdPrinter, &QPushButton::clicked, this, &frmFaturaOP::cmdPrinter_Click);
    connect(cmdFaturar, &QPushButton::clicked, this, &frmFaturaOP::cmdFaturar_Click);
    connect(cmdContaCorrente, &QPushButton::clicked, this, &frmFaturaOP::cmdContaCorrente_Click);
    connect(cboAutor, &QComboBox::activated, this, [this](int) { cboAutor_Click(); });
    connect(cboProduto, &QComboBox::activated, this, [this](int) { cboProduto_Click(); });
    connect(cboFormaPagto, &QComboBox::activated, this, [this](int) { cboFormaPagto_Click(); });
}

void frmFaturaOP::Form_Load()
{
    m_numContrato = 0;
    Limpar_Dados(this);
    PreencheCboUF(this);
    m_pagtosLidos = PreencheCboPagto(this);
    m_autoresLidos = PreencheCboAutor(this, aeEditar);
    cboFormPagtoOP->clear();
    for (int i = 0; i < cboFormaPagto->count(); ++i)
        AdicionaItem(cboFormPagtoOP, cboFormaPagto->itemText(i), ItemData(cboFormaPagto, i));
    cboFormPagtoOP->setCurrentIndex(-1);
    adjustSize();
    CentralizaForm(this);
}

bool frmFaturaOP::Form_Unload()
{
    lngTempoOcioso = 0;
    return true;
}

void frmFaturaOP::DefineAcaoOP(long Acao, long lngIdOP)
{
    m_acao = Acao;
    m_idOP = lngIdOP;
    m_preparar = true;
}

void frmFaturaOP::RecebeIdEmpresaOP(long lngIdEmp)
{
    m_idEmpresa = lngIdEmp;
}

void frmFaturaOP::AutorNovo(long lngIdAutor, const QString& strNomeAutor)
{
    m_autorNovo.recebe(lngIdAutor, strNomeAutor);
}

void frmFaturaOP::ProdutoNovo(long lngIdProd, const QString& strNomeProd)
{
    m_produtoNovo.recebe(lngIdProd, strNomeProd);
}

void frmFaturaOP::FormaPagtoNovo(long lngIdForma, const QString& strNomeForma)
{
    m_formaNovo.recebe(lngIdForma, strNomeForma);
}

void frmFaturaOP::showEvent(QShowEvent* e)
{
    Form::showEvent(e);
    if (PreparaNaAbertura(e, m_preparar))
        preparaEntrega();
}

void frmFaturaOP::semEntrega()
{
    MsgBox(QString::fromUtf8("Não foi possível localizar a empresa correspondente a Ordem de Produção! ") + QStringLiteral("\r\n")
               + QString::fromUtf8("Ordem de Produção será fechada!"),
           vbCritical);
}

int frmFaturaOP::exec()
{
    // Without a delivery the form closes before it is ever shown.
    if (m_preparar && m_idOP < 1) {
        m_preparar = false;
        semEntrega();
        unload();
        return QDialog::Rejected;
    }
    return Form::exec();
}

void frmFaturaOP::Form_Activate()
{
    cmdExcluir->setEnabled(VerificaPermissaoGerente());
}

void frmFaturaOP::preparaEntrega()
{
    cmdExcluir->setEnabled(VerificaPermissaoGerente());
    bool leuProdutos = false;
    PreencheCboProduto(this, true, &leuProdutos);
    Label3->setVisible(true);
    txtNumOP->setEnabled(false);
    if (m_idOP < 1) {
        MsgBox(QString::fromUtf8("Não foi possível localizar a empresa correspondente a Ordem de Produção! ") + QStringLiteral("\r\n")
                   + QString::fromUtf8("Ordem de Produção será fechada!"),
               vbCritical);
        unload();
        return;
    }
    cmdPrinter->setEnabled(true);
    cboFormaPagto->setEnabled(false);
    cmdFaturar->setVisible(true);
    cboProduto->setEnabled(true);
    bool leuEmpresa = false;
    const bool achou = BuscaOrdemProducaoEdicao(m_idOP, leuEmpresa);
    // Opened from a list of billed items: the product stays as billed.
    if (consoleListaFaturados())
        cboProduto->setEnabled(false);
    // Billing follows the delivery as stored, not the console's window: a delivery invoiced (or
    // posted) already, also one the console still lists, has nothing left to bill.
    if (m_faturado || m_qtdEntregue < 1)
        cmdFaturar->setVisible(false);
    if (m_baixa)
        for (QWidget* w : std::initializer_list<QWidget*>{txtQtde, dtpDataPedido, txtPedido, txtVendedor, txtPrioridade,
                                                          txtPrazo, cboAutor})
            w->setEnabled(false);
    if (m_faturado)
        for (QWidget* w : std::initializer_list<QWidget*>{txtPrecoProd, txtIPI, txtPrecoServ, txtISS, txtObs01,
                                                          cboFormPagtoOP, txtLocalEntrega})
            w->setEnabled(false);
    bool leuConta = false;
    // A company whose account could not be read keeps "-> &Conta" hidden, so nothing is posted; the
    // button is marked, so that its absence does not stand for "no account".
    cmdContaCorrente->setVisible(TemContaCorrente(m_idEmpresa, &leuConta));
    MarcaLeituraIncompleta(cmdContaCorrente, !leuConta, QString::fromUtf8("a conta-corrente da empresa"));
    cmdNotaFiscal->setVisible(VerificaDireito(dirNotasFiscais) && ExisteProgramaNotaFiscal());
    // What the screen says of the row once it is loaded and locked: the save writes only what the
    // user changes from here.
    m_instantaneo.reset();
    QList<ColunaRegistro> carregadas;
    if (achou && colunas(carregadas, false))
        m_instantaneo = InstantaneoDe(carregadas);
    // A delivery shown without its row: its boxes, written, would replace what is stored, and
    // billing it would bill what the form never read. So is one whose product list or customer could
    // not be read: its product box, its sheet and its invoice would name no product or no customer.
    // So is one whose authors or payment forms could not be read: its box shows none and would store none.
    MarcaLeituraIncompleta(this, !m_instantaneo || !leuProdutos || !leuEmpresa || !m_autoresLidos || !m_pagtosLidos,
                           !m_instantaneo  ? QString()
                           : !leuProdutos  ? QStringLiteral("a lista de produtos")
                           : !leuEmpresa   ? QString::fromUtf8("a empresa da Ordem de Produção")
                           : !m_autoresLidos ? QStringLiteral("a lista de autores")
                                             : QStringLiteral("as formas de pagamento"));
}

bool frmFaturaOP::colunas(QList<ColunaRegistro>& col, bool acertaTela)
{
    if (!Criar_Colunas_Atualizacao(this, QStringLiteral("QVR_ENTREGAS"), col, acertaTela))
        return false;
    col.append({QStringLiteral("QVR_ENTREGAS.PDC_Dolar"), FormatNumSQL(2.89), false, false, true});
    // The remaining equipment follows the quantity while the delivery is not delivered.
    // A quantity the window shows that does not read is left out; the save refuses it first.
    if (const auto qtde = InteiroDigitado(txtQtde->text()); qtde && txtQtde->isEnabled())
        col.append({QStringLiteral("QVR_ENTREGAS.PDC_Equip_Rest"), QString::number(*qtde)});
    return true;
}

bool frmFaturaOP::BuscaOrdemProducaoEdicao(long id, bool& leuEmpresa)
{
    MostraEmpresaOP(m_idEmpresa, this, &leuEmpresa);
    m_carregadas.limpa();
    const QString log = kNomeFaturaOP + QStringLiteral(".BuscaOrdemProducaoEdicao - Erro: ");
    bool achou = false;
    // A delivery that could not be read is not found: the caller marks the form unread and its save
    // refuses.
    const bool lido = ConsultaPrimeiraLinha(
        cnLocal, QStringLiteral("SELECT * FROM ") + QStringLiteral("QVR_ENTREGAS") + QStringLiteral(" WHERE PDC_IDOP=") + QString::number(id),
        log, [&](db::Recordset& rs) {
            achou = true;
            m_carregadas.guarda(kEntrega, QStringLiteral("QVR_ENTREGAS"), QStringLiteral("PDC_IDOP=") + QString::number(id), rs);
            auto campo = [&](const char* nome) { return rs.field(QLatin1String(nome)); };
            auto numero = [&](const char* nome) { return campo(nome).isNull() ? 0.0 : campo(nome).toDouble(); };
            txtNumOP->setText(campo("PDC_NumOP").toString());
            if (!campo("PDC_Data_Pedido").isNull())
                dtpDataPedido->setDate(campo("PDC_Data_Pedido").toDateTime().date());
            const db::Field nota = campo("PDC_NotaFiscal");
            m_notaFiscal = nota.isNull() ? QString() : nota.toString().trimmed();
            lblNotaFiscal->setVisible(!nota.isNull());
            txtNotaFiscal->setVisible(!nota.isNull());
            txtNotaFiscal->setText(m_notaFiscal);
            if (!nota.isNull() && ExisteProgramaNotaFiscal())
                lblNotaFiscal->setCursor(Qt::WhatsThisCursor);
            else
                lblNotaFiscal->unsetCursor();
            txtPedido->setText(campo("PDC_Pedido").toString());
            txtVendedor->setText(campo("PDC_Vendedor").toString());
            txtLocalEntrega->setText(campo("PDC_Local_Entrega").toString());
            const db::Field entregue = campo("PDC_QtdEntregue");
            txtQtde->setText(rt::Format(entregue.isNull() ? numero("PDC_Quantidade") : entregue.toDouble(), u"#,##0"));
            txtPrazo->setText(rt::Format(numero("PDC_Prazo_Entrega"), u"##0"));
            m_precoProd = numero("PDC_Preco_Prod");
            txtPrecoProd->setText(rt::Format(m_precoProd, u"###,###,##0.00"));
            txtIPI->setText(rt::Format(numero("PDC_IPI"), u"##0.0"));
            m_precoServ = numero("PDC_Preco_Serv");
            txtPrecoServ->setText(rt::Format(m_precoServ, u"###,###,##0.00"));
            txtISS->setText(rt::Format(numero("PDC_ISS"), u"##0.0"));
            DefineTexto(txtObs, campo("PDC_OBS_2").toString());
            txtObs01->setText(campo("PDC_Obs").toString());
            if (!campo("PDC_IdAutor").isNull() && !campo("PDC_IdAutor").toString().isEmpty())
                MostraInfoCombo(cboAutor, long(campo("PDC_IdAutor").toLong()), QString());
            if (!campo("PDC_IDProduto").isNull() && !campo("PDC_IDProduto").toString().isEmpty()) {
                const long produto = long(campo("PDC_IDProduto").toLong());
                if (produto == 0) {
                    cboProduto->setCurrentIndex(cboProduto->count() > 0 ? 0 : -1);
                } else {
                    // An id that is not listed leaves no product selected.
                    cboProduto->setCurrentIndex(-1);
                    MostraInfoCombo(cboProduto, produto, QString());
                }
            }
            txtPrioridade->setText(campo("PDC_Prioridade").isNull() ? QString()
                                                                    : rt::Format(numero("PDC_Prioridade"), u"0"));
            m_qtdEntregue = entregue.isNull() ? 0 : long(entregue.toLong());
            m_baixa = !campo("PDC_Baixa").isNull() && campo("PDC_Baixa").toLong() != 0;
            m_faturado = !campo("PDC_Faturado").isNull() && campo("PDC_Faturado").toLong() != 0;
            m_faturamentoCarregado = EstadoFaturamentoOP(campo("PDC_Faturado").value(), campo("CONTACORRENTE").value(), nota.value());
            txtCodigoBaan->setText(campo("CODIGO_ERP").isNull() ? QString() : campo("CODIGO_ERP").toString().trimmed());
            // A delivery without contract (Null or 0) shows "N.D."
            const long contrato = campo("PDC_NumContrato").isNull() ? 0 : long(campo("PDC_NumContrato").toLong());
            txtNumContrato->setText(contrato != 0 ? rt::Format(double(contrato), u"###0") : QStringLiteral("N.D."));
            m_numContrato = bolUsaPasseVip ? contrato : 0;
            if (m_numContrato != 0)
                lblContrato->setCursor(Qt::WhatsThisCursor);
            else
                lblContrato->unsetCursor();
            cboFormPagtoOP->setCurrentIndex(cboFormPagtoOP->count() > 0 ? 0 : -1);
            if (campo("PDC_IDFormaPagto").isNull())
                MostraComboFPagtoVazio(this, cboFormPagtoOP);
            else
                MostraComboFPagto(this, cboFormPagtoOP, long(campo("PDC_IDFormaPagto").toLong()));
        });
    achou = achou && lido;
    if (!achou && cnLocal && cnLocal->isOpen()) {
        GravaLog(log);
        MsgBox(QString::fromUtf8(" Não foi possível Editar a OP selecionada."), vbCritical);
    }
    return achou;
}

frmFaturaOP::Gravacao frmFaturaOP::Atualiza_Dados_OrdemProducao()
{
    const QString log = kNomeFaturaOP + QStringLiteral(".Atualiza_Dados_OrdemProducao - Erro: ");
    if (RecusaGravarLeituraIncompleta(this)) {
        GravaLog(log + QString::fromUtf8("a entrega não foi carregada"));
        return Gravacao::Recusada;
    }
    if (!CaixasLegiveisOP(this, false))
        return Gravacao::Recusada;
    QList<ColunaRegistro> col;
    if (!colunas(col, true)) {
        GravaLog(log + QString::fromUtf8("valor inválido"));
        MsgBox(QString::fromUtf8("Verifique os valores digitados: a Ordem de Produção não foi salva."), vbExclamation);
        return Gravacao::Falhou;
    }
    const InstantaneoRegistro* instantaneo = m_instantaneo ? &*m_instantaneo : nullptr;
    const QString onde = QStringLiteral("PDC_IDOP=") + QString::number(m_idOP);
    // A field that billing locks is written only while the delivery is as billed (or not) as it was
    // loaded: one billed or posted meanwhile keeps its prices.
    const QString guarda =
        AlteraAlgumaDe(col, instantaneo, ColunasTravadasFaturamentoOP()) ? m_faturamentoCarregado.condicao() : QString();
    Regravacao r;
    try {
        r = RegravaRegistro(ConexaoAberta(cnLocal), QStringLiteral("QVR_ENTREGAS"), col, onde, instantaneo, true, guarda);
    } catch (const std::exception& e) {
        GravaLog(log + DescricaoErro(e));
        return Gravacao::Falhou;
    }
    if (r != Regravacao::SemLinha) {
        if (r == Regravacao::Gravada)
            m_instantaneo = InstantaneoDe(col);
        return Gravacao::Gravada;
    }
    const auto agora = m_faturamentoCarregado.releituraParaAviso(QStringLiteral("QVR_ENTREGAS"), onde, kNomeFaturaOP);
    MsgBox(MudancaFaturamentoOP(m_faturamentoCarregado, agora) + QStringLiteral(": nada foi gravado."), vbExclamation);
    return Gravacao::Recusada;
}

void frmFaturaOP::cmdSalvar_Click()
{
    if (Atualiza_Dados_OrdemProducao() == Gravacao::Gravada)
        unload();
}

void frmFaturaOP::cmdExcluir_Click()
{
    if (ConfirmaExclusaoOP(QStringLiteral("QVR_ENTREGAS"), m_idOP))
        unload();
}

bool frmFaturaOP::lidaPorInteiro(const QString& consequencia)
{
    if (!LeituraIncompleta(this))
        return true;
    MsgBox(QString::fromUtf8("Esta Ordem de Produção não pôde ser lida por inteiro do banco de dados: ") + consequencia + u'.',
           vbExclamation);
    return false;
}

void frmFaturaOP::cmdPrinter_Click()
{
    // The sheet is what the form shows: from a form not read whole it would miss the product or the
    // customer.
    if (!lidaPorInteiro(QString::fromUtf8("a folha não foi impressa")))
        return;
    ImprimeOrdemProducao(this, m_idEmpresa, QStringLiteral(" :: frmEntregaOP :: cmdPrinter_Click :: Erro: "));
}

void frmFaturaOP::cmdFaturar_Click()
{
    // The date dialog open further back keeps its date: told before the delivery is saved.
    if (!JanelaLivre(QStringLiteral("frmRescisao")))
        return;
    // A delivery deleted, billed or posted meanwhile is not offered for billing: the save said so.
    if (Atualiza_Dados_OrdemProducao() == Gravacao::Recusada)
        return;
    if (MsgBox(QString::fromUtf8("Confirma faturamento desta Ordem de Produção ?"), vbYesNo | vbExclamation) != vbYes)
        return;
    auto* dialogo = CarregaJanelaLivre<frmRescisao>(QStringLiteral("frmRescisao"));
    if (!dialogo)
        return;
    dialogo->setWindowTitle(QStringLiteral("Data de Faturamento"));
    dialogo->RecebeDataRescisao(rt::Now());
    dialogo->MostraNotaFiscal(true);
    dialogo->exec();
    const bool confirmou = dialogo->SalvouRescisao();
    const QString textoData = dialogo->txtDataRescisao->text();
    Forms::unload(QStringLiteral("frmRescisao"));
    if (!confirmou)
        return;
    const std::optional<QDateTime> data = DataDigitada(textoData);
    if (!data)
        return;
    const QDateTime dia = rt::DataHora(data->date());
    switch (Fatura_OrdemProducao(m_carregadas, kEntrega, dia)) {
    case ResultadoFaturaOP::Faturada:
    case ResultadoFaturaOP::FaturadaSemAviso:
        unload();
        return;
    case ResultadoFaturaOP::JaPostada:
        // Billed through the current account already: there is nothing left to bill here.
        MsgBox(kOPJaNaConta, vbExclamation);
        unload();
        return;
    case ResultadoFaturaOP::JaFaturada:
        MsgBox(QString::fromUtf8("Esta OP já foi faturada por outro usuário: nada foi faturado."), vbExclamation);
        unload();
        return;
    case ResultadoFaturaOP::Excluida:
        MsgBox(QString::fromUtf8("Esta OP foi excluída por outro usuário: nada foi faturado."), vbExclamation);
        unload();
        return;
    case ResultadoFaturaOP::EmpresaExcluida:
        MsgBox(AvisoOutroUsuario(kEmpresaOPExcluida, QString::fromUtf8("nada foi faturado")), vbExclamation);
        unload();
        return;
    case ResultadoFaturaOP::Falhou:
        break;
    }
    // The delivery stays to bill: the form stays open, so the user sees it was not billed.
    MsgBox(QString::fromUtf8("Não foi possível faturar esta Ordem de Produção."), vbCritical);
}

void frmFaturaOP::cmdContaCorrente_Click()
{
    if (Atualiza_Dados_OrdemProducao() == Gravacao::Recusada) {
        unload();
        return;
    }
    // A delivery posted already (also from another workstation) is not offered again; the posting
    // itself still refuses one posted after this look.
    bool postada = false;
    try {
        postada = EntregaPostada(m_idOP).value_or(false);
    } catch (const std::exception& e) {
        GravaLog(kNomeFaturaOP + QStringLiteral(".cmdContaCorrente_Click - Erro: ") + DescricaoErro(e));
    }
    if (postada) {
        MsgBox(kOPJaNaConta, vbExclamation);
        unload();
        return;
    }
    if (MsgBox(QString::fromUtf8("Confirma envio desta OP para a Conta-Corrente ?"), vbYesNo | vbExclamation) == vbYes)
        PoeOPNaCC();
    unload();
}

void frmFaturaOP::PoeOPNaCC()
{
    QString erro;
    // The messages come once the transaction is over, never while it holds the rows.
    switch (PoeEntregaNaContaCorrente(m_carregadas, kEntrega, erro)) {
    case ResultadoContaOP::Postada:
        break;
    case ResultadoContaOP::JaPostada:
        MsgBox(kOPJaNaConta, vbExclamation);
        break;
    case ResultadoContaOP::Excluida:
        MsgBox(AvisoOutroUsuario(QString::fromUtf8("Esta OP foi excluída"), QString::fromUtf8("nada foi lançado na Conta-Corrente")),
               vbExclamation);
        break;
    case ResultadoContaOP::EmpresaExcluida:
        MsgBox(AvisoOutroUsuario(kEmpresaOPExcluida, QString::fromUtf8("nada foi lançado na Conta-Corrente")), vbExclamation);
        break;
    case ResultadoContaOP::Falhou:
        GravaLog(QStringLiteral("PoeOPNaCC - Erro: ") + erro);
        MsgBox(QString::fromUtf8(" Não foi possível executar a operação. "), vbCritical);
        break;
    }
}

void frmFaturaOP::lblContrato_DblClick()
{
    if (m_numContrato != 0)
        AbreContrato(tcMonitoracao, m_numContrato, 0);
}

void frmFaturaOP::lblNotaFiscal_Click()
{
    // A program that is missing or does not start is told (the label shows while there is a number).
    if (lblNotaFiscal->isHidden())
        return;
    AbreProgramaNotaFiscal({QStringLiteral(" 1, ") + QString::number(m_idEmpresa), QStringLiteral(", NFE=") + m_notaFiscal});
}

void frmFaturaOP::cmdNotaFiscal_DblClick()
{
    // A product list that could not be read is no product left unchosen.
    if (!lidaPorInteiro(QString::fromUtf8("a Nota Fiscal não foi emitida")))
        return;
    if (cboProduto->currentIndex() < 0) {
        MsgBox(QString::fromUtf8("Selecione o produto da Nota Fiscal."), vbExclamation);
        return;
    }
    // The unit price handed to the invoice program as typed; one that does not read is refused by name.
    const auto preco = NumeroDaCaixa(txtPrecoProd, QString::fromUtf8("Preço do Produto"));
    if (!preco)
        return;
    AbreProgramaNotaFiscal({QStringLiteral(" 1, ") + QString::number(m_idEmpresa),
                            QStringLiteral(", PR1=") + QString::number(ItemData(cboProduto, cboProduto->currentIndex())),
                            QStringLiteral(", QP1=") + txtQtde->text().trimmed(),
                            QStringLiteral(", UP1=") + rt::Format(*preco, u"########0.00")});
}

void frmFaturaOP::cboAutor_Click()
{
    EscolheAutorOP(this, cboAutor, m_acao, m_autorNovo);
}

void frmFaturaOP::cboProduto_Click()
{
    EscolheProdutoOP(this, cboProduto, ofFaturaOP, m_produtoNovo);
}

void frmFaturaOP::cboFormaPagto_Click()
{
    TrataOutros(
        cboFormaPagto, m_formaNovo,
        [] {
            AbreCadastroRapido(QStringLiteral("frmFormaPagamento"), ofFaturaOP);
            return true;
        },
        [this] {
            if (!PreencheCboPagto(this))
                MarcaLeituraIncompleta(this, true, QStringLiteral("as formas de pagamento"));
        });
}

bool frmFaturaOP::eventFilter(QObject* alvo, QEvent* e)
{
    if (alvo == lblContrato && e->type() == QEvent::MouseButtonDblClick)
        lblContrato_DblClick();
    else if (alvo == lblNotaFiscal && e->type() == QEvent::MouseButtonRelease)
        lblNotaFiscal_Click();
    else if (alvo == cmdNotaFiscal && e->type() == QEvent::MouseButtonDblClick)
        cmdNotaFiscal_DblClick();
    return Form::eventFilter(alvo, e);
}
