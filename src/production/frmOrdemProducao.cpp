#include "production/frmOrdemProducao.h"

#include "billing/invoices/modCondPgto.h"
#include "billing/accounts/modEmailFaturaOP.h"
#include "contracts/monitoring/frmContratoMonit.h"
#include "contracts/monitoring/modGravaContrato.h"
#include "contracts/registry/modNumeracaoContratos.h"
#include "core/forms/LeituraDigitada.h"
#include "core/grid/JanelaLista.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/CursorAmpulheta.h"
#include "customers/lookup/modContatos.h"
#include "portal/gateways/modDetalhesWeb.h"
#include "portal/services/modManutencaoGateway.h"
#include "portal/services/modOcorrencias.h"
#include "portal/services/modVinculoGateway.h"
#include "production/frmBaixaOP.h"
#include "shell/modDireitos.h"
#include "contracts/registry/modAbreContrato.h"
#include "contracts/registry/modContratos.h"
#include "core/app/Globals.h"
#include "core/app/modEmail.h"
#include "core/app/modExecucao.h"
#include "core/app/DonosEntregues.h"
#include "core/app/ValoresEntregues.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/OrigemForm.h"
#include "core/forms/modFormularios.h"
#include "core/forms/modFuncoesComuns.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"
#include "production/frmProdutos.h"
#include "production/modCamposOP.h"
#include "production/modOrdemProducao.h"
#include "production/modProdutos.h"
#include "production/rptOrdemProducao.h"
#include "shell/modCombosEquipe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHash>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <optional>
#include <stdexcept>

REGISTRA_FORM(frmOrdemProducao);
REGISTRA_EDITOR(ctOrdensProducao, frmOrdemProducao, [](frmOrdemProducao* f, long acao, long id) {
    f->DefineAcaoOP(acao, id);
});

namespace {

const QString kNomeOP = QStringLiteral("frmOrdemProducao");
// The order's row as the editor loaded it.
const QString kOrdem = QStringLiteral("ordem");
// The VIP pass's contract as "&Entregar" stored it.
const QString kPasseVIP = QStringLiteral("passeVIP");
// The units of the order delivered so far, as its row counts them.
const QString kEntreguesOP = QStringLiteral("(ISNULL(PDC_Quantidade, 0)-ISNULL(PDC_Equip_Rest, 0))");

// The columns the boxes `caixas` write (their tags, without the table's name).
QStringList colunasDasCaixas(const QList<QWidget*>& caixas)
{
    QStringList r;
    for (const QWidget* w : caixas)
        r << Tag(w).section(u'.', -1);
    return r;
}

} // namespace

frmOrdemProducao::frmOrdemProducao() : Form(kNomeOP)
{
    setWindowTitle(QString::fromUtf8("Detalhes da Ordem de Produção"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    QLabel* titulo = NovoTituloLista(this, QString::fromUtf8("Ordem de Produção"), QStringLiteral("lblTitulo"));

    // Company block (display only).
    const QuadroEmpresaOP empresa = MontaQuadroEmpresaOP(this, QStringLiteral("Empresa"), "cboCondPgto");
    QGroupBox* fraEmpresa = empresa.quadro;
    txtNomeFantasia = empresa.txtNomeFantasia;
    txtRazaoSocial = empresa.txtRazaoSocial;
    txtEndereco = empresa.txtEndereco;
    txtCidade = empresa.txtCidade;
    txtCEP = empresa.txtCEP;
    cboEstado = empresa.cboEstado;
    txtTelefone = empresa.txtTelefone;
    txtFax = empresa.txtFax;
    cboCondPgto = empresa.cboPagto;
    auto rot = [](const QString& t, QWidget* p) { return new QLabel(t, p); };

    // The order.
    auto* fraOP = new QGroupBox(QString::fromUtf8("Ordem de Produção"), this);
    fraOP->setObjectName(QStringLiteral("fraOP"));
    Label3 = rot(QString::fromUtf8("Número da OP"), fraOP);
    Label3->setObjectName(QStringLiteral("Label3"));
    txtNumOP = ExibicaoOP(fraOP, "txtNumOP", 15, Qt::AlignRight);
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
    txtQtdeRestante = ExibicaoOP(fraOP, "txtQtdeRestante", 5, Qt::AlignRight);
    txtPrecoProd = CaixaOP(fraOP, "txtPrecoProd", 20, "PDC_Preco_Prod");
    txtIPI = CaixaOP(fraOP, "txtIPI", 4, "PDC_IPI");
    txtPrecoServ = CaixaOP(fraOP, "txtPrecoServ", 20, "PDC_Preco_Serv");
    txtISS = CaixaOP(fraOP, "txtISS", 4, "PDC_ISS");
    cboAutor = ComboOP(fraOP, "cboAutor", "PDC_IdAutor");
    txtPrioridade = CaixaOP(fraOP, "txtPrioridade", 1, "PDC_Prioridade", Qt::AlignHCenter);
    cboCondPgtoOp = ComboOP(fraOP, "cboCondPgtoOp");
    txtCodigoBaan = CaixaOP(fraOP, "txtCodigoBaan", 10, "CODIGO_ERP");
    lblContrato = rot(QStringLiteral("Contrato"), fraOP);
    lblContrato->setObjectName(QStringLiteral("lblContrato"));
    lblContrato->installEventFilter(this);
    txtNumContrato = ExibicaoOP(fraOP, "txtNumContrato", 15, Qt::AlignHCenter);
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
    go->addWidget(rot(QStringLiteral("Quant."), fraOP), 2, 0);
    go->addWidget(txtQtde, 2, 1);
    go->addWidget(rot(QStringLiteral("Pr.Entrega"), fraOP), 2, 2);
    auto* prazo = new QHBoxLayout;
    prazo->addWidget(txtPrazo);
    prazo->addWidget(rot(QStringLiteral("dias"), fraOP));
    go->addLayout(prazo, 2, 3);
    go->addWidget(rot(QStringLiteral("Restante"), fraOP), 2, 4);
    go->addWidget(txtQtdeRestante, 2, 5);
    go->addWidget(rot(QStringLiteral("Prior."), fraOP), 2, 6);
    go->addWidget(txtPrioridade, 2, 7);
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
    go->addWidget(cboCondPgtoOp, 4, 5, 1, 3);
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

    cmdSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdPrinter = new QPushButton(QStringLiteral("&Imprimir"), this);
    cmdPrinter->setObjectName(QStringLiteral("cmdPrinter"));
    cmdBaixar = new QPushButton(QStringLiteral("&Entregar"), this);
    cmdBaixar->setObjectName(QStringLiteral("cmdBaixar"));
    cmdExcluir = new QPushButton(QStringLiteral("&Excluir"), this);
    cmdExcluir->setObjectName(QStringLiteral("cmdExcluir"));
    for (QPushButton* b : {cmdSalvar, cmdPrinter, cmdBaixar, cmdExcluir})
        b->setAutoDefault(false);
    cmdPrinter->setEnabled(false);
    cmdBaixar->hide();
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton* b : {cmdBaixar, cmdExcluir, cmdPrinter, cmdSalvar})
        botoes->addWidget(b);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(titulo);
    principal->addWidget(fraEmpresa);
    principal->addWidget(fraOP);
    principal->addLayout(botoes);

    // Wide enough for the longest values the boxes take.
    const std::pair<QWidget*, int> larguras[] = {
        {txtNumOP, 90}, {txtQtde, 80}, {txtQtdeRestante, 80}, {txtPrazo, 50},
        {txtPrecoProd, 120}, {txtPrecoServ, 120}, {txtIPI, 60}, {txtISS, 60}, {txtPrioridade, 35},
        {txtCodigoBaan, 120}, {txtNumContrato, 90}};
    for (const auto& [w, largura] : larguras)
        w->setMinimumWidth(largura);

    InstalaRegrasCamposOP(this);
    QWidget* ordem[] = {txtPedido, cboProduto, txtVendedor, txtQtde, txtPrazo, txtPrecoProd, txtIPI, txtPrecoServ,
                        txtISS, cboAutor, txtObs01, txtObs, txtLocalEntrega, cmdSalvar, cmdPrinter, txtNumOP,
                        dtpDataPedido};
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
    txtObs->setTabChangesFocus(true);

    connect(cmdSalvar, &QPushButton::clicked, this, &frmOrdemProducao::cmdSalvar_Click);
    connect(cmdBaixar, &QPushButton::clicked, this, &frmOrdemProducao::cmdBaixar_Click);
    connect(cmdExcluir, &QPushButton::clicked, this, &frmOrdemProducao::cmdExcluir_Click);
    connect(cmdPrinter, &QPushButton::clicked, this, &frmOrdemProducao::cmdPrinter_Click);
    connect(cboAutor, &QComboBox::activated, this, [this](int) { cboAutor_Click(); });
    connect(cboProduto, &QComboBox::activated, this, [this](int) { cboProduto_Click(); });
}

void frmOrdemProducao::Form_Load()
{
    setHeight(7680);
    m_numContrato = 0;
    intBotaoBaixaOP = 0;
    Limpar_Dados(this);
    PreencheCboUF(this);
    m_autoresLidos = PreencheCboAutor(this, m_acao);
    try {
        for (QComboBox* c : {cboCondPgto, cboCondPgtoOp})
            PreencheCboCondPgto(c);
    } catch (const std::exception& e) {
        GravaLog(kNomeOP + QStringLiteral(".Form_Load - Erro: ") + DescricaoErro(e));
        AvisaCondicoesNaoLidas({cboCondPgto, cboCondPgtoOp});
    }
    adjustSize();
    CentralizaForm(this);
}

bool frmOrdemProducao::Form_Unload()
{
    lngTempoOcioso = 0;
    return true;
}

void frmOrdemProducao::DefineAcaoOP(long Acao, long lngIdOP)
{
    m_acao = Acao;
    m_idOP = lngIdOP;
    m_preparar = true;
    m_produtosLidos = true;
    PreencheCboProduto(this, Acao == aeEditar, &m_produtosLidos);
    m_autoresLidos = PreencheCboAutor(this, m_acao);
}

void frmOrdemProducao::RecebeIdEmpresaOP(long lngIdEmp)
{
    m_idEmpresa = lngIdEmp;
    // A new order is stored for the company only while it still stands: its row is held by the insert.
    EntregaValor(this, QStringLiteral("empresa"),
                 {QStringLiteral("QVR_EMPRESAS"), QStringLiteral("IDEMPRESA=") + QString::number(lngIdEmp), QStringLiteral("1=1"), QString(),
                  QString::fromUtf8("A empresa desta Ordem de Produção foi excluída")});
}

void frmOrdemProducao::AutorNovo(long lngIdAutor, const QString& strNomeAutor)
{
    m_autorNovo.recebe(lngIdAutor, strNomeAutor);
}

void frmOrdemProducao::ProdutoNovo(long lngIdProd, const QString& strNomeProd)
{
    m_produtoNovo.recebe(lngIdProd, strNomeProd);
}

void frmOrdemProducao::FormaPagtoNovo(long lngIdForma, const QString& strNomeForma)
{
    m_formaNovo.recebe(lngIdForma, strNomeForma);
}

void frmOrdemProducao::showEvent(QShowEvent* e)
{
    Form::showEvent(e);
    if (PreparaNaAbertura(e, m_preparar))
        preparaModo();
}

void frmOrdemProducao::preparaModo()
{
    if (m_acao == aeEditar) {
        Label3->setVisible(true);
        txtNumOP->setVisible(true);
        txtNumOP->setEnabled(false);
        if (m_idOP < 1) {
            MsgBox(QString::fromUtf8("Não foi possível localizar a empresa correspondente a Ordem de Produção! ")
                       + QStringLiteral("\r\n") + QString::fromUtf8("Ordem de Produção será fechada!"),
                   vbCritical);
            unload();
            return;
        }
        cmdPrinter->setEnabled(true);
        cboCondPgto->setEnabled(false);
        const bool achou = BuscaOrdemProducaoEdicao(m_idOP);
        if (m_baixa)
            for (QWidget* w : travadosNaEntrega())
                w->setEnabled(false);
        if (m_faturado)
            for (QWidget* w : travadosNaFatura())
                w->setEnabled(false);
        cmdBaixar->setVisible(m_equipRest > 0 && !m_faturado);
        // What the screen says of the row once it is loaded and locked: the save writes only what
        // the user changes from here.
        m_instantaneo.reset();
        QList<ColunaRegistro> carregadas;
        if (achou && colunas(carregadas, false))
            m_instantaneo = InstantaneoDe(carregadas);
        // An order shown without its row, its product list, its author list or its company: its boxes,
        // written or announced, would replace what is stored.
        MarcaLeituraIncompleta(this, !m_instantaneo || !m_produtosLidos || !m_autoresLidos || !m_empresaLida);
    } else {
        Label3->setVisible(false);
        txtNumOP->setVisible(false);
        m_empresaLida = true;
        MostraEmpresaOP(m_idEmpresa, this, &m_empresaLida);
        // A new order whose product list, author list or company could not be read stores and announces
        // neither.
        MarcaLeituraIncompleta(this, !m_produtosLidos || !m_autoresLidos || !m_empresaLida);
        dtpDataPedido->setDate(QDate::currentDate());
        cmdPrinter->setEnabled(false);
        cboCondPgto->setEnabled(true);
        cmdBaixar->setVisible(false);
    }
    cmdExcluir->setVisible(VerificaDireito(dirContratosClientes));
    cmdExcluir->setEnabled(VerificaPermissaoGerente());
}

bool frmOrdemProducao::BuscaOrdemProducaoEdicao(long id)
{
    if (id == 0)
        return false;
    m_carregadas.limpa();
    m_empresaLida = true;
    MostraEmpresaOP(m_idEmpresa, this, &m_empresaLida);
    bool achou = false;
    // An order that could not be read is not found: the caller marks the form unread and its save
    // refuses.
    const bool lido = ConsultaPrimeiraLinha(
        cnLocal, MontaQuerySelecao(QStringLiteral("QVR_PRODUCAO"), id),
        QStringLiteral("frmOrdemProducao :: BuscaOrdemProducaoEdicao :: Erro: "), [&](db::Recordset& rs) {
            achou = true;
            // The order as stored: a delivery takes it as it stands when it is made.
            m_carregadas.guarda(kOrdem, QStringLiteral("QVR_PRODUCAO"), QStringLiteral("PDC_IDOP=") + QString::number(id), rs);
            auto campo = [&](const char* nome) { return rs.field(QLatin1String(nome)); };
            txtNumOP->setText(campo("PDC_NumOP").toString());
            if (!campo("PDC_Data_Pedido").isNull())
                dtpDataPedido->setDate(campo("PDC_Data_Pedido").toDateTime().date());
            txtPedido->setText(campo("PDC_Pedido").toString());
            txtVendedor->setText(campo("PDC_Vendedor").toString());
            txtLocalEntrega->setText(campo("PDC_Local_Entrega").toString());
            m_quantidade = long(campo("PDC_Quantidade").toLong());
            txtQtde->setText(rt::Format(double(m_quantidade), u"#,##0"));
            txtQtdeRestante->setText(rt::Format(double(campo("PDC_Equip_Rest").toLong()), u"#,##0"));
            txtPrazo->setText(rt::Format(double(campo("PDC_Prazo_Entrega").toLong()), u"##0"));
            m_precoProd = campo("PDC_Preco_Prod").toDouble();
            txtPrecoProd->setText(rt::Format(m_precoProd, u"###,###,##0.00"));
            txtIPI->setText(rt::Format(campo("PDC_IPI").toDouble(), u"##0.0"));
            m_precoServ = campo("PDC_Preco_Serv").toDouble();
            txtPrecoServ->setText(rt::Format(m_precoServ, u"###,###,##0.00"));
            txtISS->setText(rt::Format(campo("PDC_ISS").toDouble(), u"##0.0"));
            DefineTexto(txtObs, campo("PDC_OBS_2").toString());
            txtObs01->setText(campo("PDC_Obs").toString());
            if (!campo("PDC_IdAutor").isNull())
                MostraInfoCombo(cboAutor, long(campo("PDC_IdAutor").toLong()), QString());
            if (!campo("PDC_IDProduto").isNull()) {
                const long produto = long(campo("PDC_IDProduto").toLong());
                if (produto == 0)
                    cboProduto->setCurrentIndex(cboProduto->count() > 0 ? 0 : -1);
                else
                    MostraInfoCombo(cboProduto, produto, QString());
            }
            m_equipRest = long(campo("PDC_Equip_Rest").toLong());
            txtPrioridade->setText(campo("PDC_Prioridade").isNull()
                                       ? QString()
                                       : rt::Format(double(campo("PDC_Prioridade").toLong()), u"0"));
            m_qtdEntregue = long(campo("PDC_QtdEntregue").toLong());
            m_baixa = campo("PDC_Baixa").toLong() != 0;
            m_faturado = campo("PDC_Faturado").toLong() != 0;
            txtCodigoBaan->setText(campo("CODIGO_ERP").toString().trimmed());
            m_numContrato = long(campo("PDC_NumContrato").toLong());
            if (m_numContrato != 0) {
                txtNumContrato->setText(rt::Format(double(m_numContrato), u"###0"));
                lblContrato->setCursor(Qt::WhatsThisCursor);
            } else {
                txtNumContrato->setText(QStringLiteral("N.D."));
                lblContrato->unsetCursor();
            }
            m_idFormaPagtoGuardada = -1;
            if (!campo("PDC_IDFORMAPAGTO").isNull()) {
                const long forma = long(campo("PDC_IDFORMAPAGTO").toLong());
                int indice = -1;
                for (int i = 0; i < cboCondPgtoOp->count() && i < arrCondPgto.size(); ++i)
                    if (arrCondPgto[i].id == forma) {
                        indice = i;
                        break;
                    }
                // A condition that is no longer listed is kept: the combo shows none and the save
                // writes the stored one back.
                cboCondPgtoOp->setCurrentIndex(indice);
                if (indice < 0)
                    m_idFormaPagtoGuardada = forma;
            }
        });
    achou = achou && lido;
    if (!achou && cnLocal && cnLocal->isOpen()) {
        GravaLog(kNomeOP + QString::fromUtf8(".BuscaOrdemProducaoEdicao - Erro: não foi encontrada a OP"));
        MsgBox(QString::fromUtf8(" Não foi possível Editar a OP selecionada."), vbCritical);
    }
    return achou;
}

bool frmOrdemProducao::condicaoPagamento(long& id) const
{
    const int i = cboCondPgtoOp->currentIndex();
    if (i >= 0 && i < arrCondPgto.size()) {
        id = arrCondPgto[i].id;
        return true;
    }
    if (m_idFormaPagtoGuardada >= 0) {
        id = m_idFormaPagtoGuardada;
        return true;
    }
    return false;
}

void frmOrdemProducao::cmdSalvar_Click()
{
    if (m_acao == aeEditar) {
        if (Atualiza_Dados_OrdemProducao())
            unload();
    } else if (m_acao == aeNovo) {
        if (!Salvar_Dados_OrdemProducao())
            return;
        if (MsgBox(QStringLiteral("Desja incluir mais OPs para este cliente ? "), vbYesNo | vbCritical, QStringLiteral(" "))
            == vbYes) {
            setHeight(7680);
            cboProduto->setCurrentIndex(-1);
            for (QLineEdit* c : {txtQtde, txtNumOP, txtPrecoProd, txtIPI, txtPrecoServ, txtISS})
                c->clear();
        } else {
            unload();
        }
    }
}

bool frmOrdemProducao::lePrecosOP(double (&numeros)[4], long& idForma, QString& erro) const
{
    // ISS, service price, product price and IPI must be numbers, and the order needs a payment condition.
    QLineEdit* const caixas[4] = {txtISS, txtPrecoServ, txtPrecoProd, txtIPI};
    for (int i = 0; i < 4; ++i) {
        const QString texto = caixas[i]->text();
        const auto v = NumeroMostrado(texto);
        if (!v) {
            erro = QString::fromUtf8("Tipo incompatível em ") + caixas[i]->objectName();
            return false;
        }
        numeros[i] = *v;
    }
    if (!condicaoPagamento(idForma)) {
        erro = QString::fromUtf8("nenhuma forma de pagamento selecionada");
        return false;
    }
    return true;
}

QStringList frmOrdemProducao::valoresOrdemOP(long numOP, long quantidade, long prazo, long restante,
                                             const double (&numeros)[4], long idForma) const
{
    return {
        QString::number(numOP),
        QString::number(TextoParaInteiro(txtPrioridade->text())),
        SqlQuote(txtVendedor->text()),
        DblToStr(numeros[0]),
        DblToStr(numeros[1]),
        DblToStr(numeros[2]),
        DblToStr(numeros[3]),
        SqlQuote(Texto(txtObs)),
        QString::number(quantidade),
        QString::number(prazo),
        SqlQuote(txtObs01->text()),
        SqlQuote(txtPedido->text()),
        SqlQuote(txtLocalEntrega->text()),
        QString::number(idForma),
        QString::number(ItemData(cboAutor, cboAutor->currentIndex())),
        QString::number(ItemData(cboProduto, cboProduto->currentIndex())),
        FormatDateSQL(rt::DataHora(dtpDataPedido->date()), intTipoBanco, true),
        FormatNumSQL(2.89),
        QString::number(restante),
        QString::number(m_idEmpresa),
    };
}

bool frmOrdemProducao::Salvar_Dados_OrdemProducao()
{
    const QString log = kNomeOP + QStringLiteral(".Salvar_Dados_OrdemProducao - Erro: ");
    if (RecusaGravarLeituraIncompleta(this) || RecusaGravarLeituraIncompleta(txtPrecoProd))
        return false;
    if (!CaixasLegiveisOP(this, true))
        return false;
    if (TextoParaInteiro(txtPrioridade->text()) == 0)
        txtPrioridade->setText(QStringLiteral("3"));
    const auto qtde = InteiroDaCaixa(txtQtde, QStringLiteral("Quantidade"));
    const auto prazo = InteiroDaCaixa(txtPrazo, QStringLiteral("Prazo de Entrega"));
    if (!qtde || !prazo)
        return false;
    const long quantidade = *qtde;
    if (TextoEmBranco(cboProduto->currentText()) || quantidade == 0 || TextoEmBranco(cboAutor->currentText())) {
        MsgBox(QString::fromUtf8(" Os campos Produto, Quantidade e Autor são obrigatórios ! ") + QStringLiteral("\r\n")
                   + QString::fromUtf8(" Favor preenchê-los !!!"),
               vbCritical, QStringLiteral("Gestrix"));
        return false;
    }
    double numeros[4] = {};
    long idForma = 0;
    QString erro;
    if (!lePrecosOP(numeros, idForma, erro)) {
        GravaLog(log + erro);
        return false;
    }
    const long idAutor = ItemData(cboAutor, cboAutor->currentIndex());
    const long idProduto = ItemData(cboProduto, cboProduto->currentIndex());
    const double valor = ArredondaCentavos(double(quantidade) * (numeros[1] + numeros[2]));
    const QString textoValor = QStringLiteral("R$ ") + rt::Format(valor, u"##,###,##0.00");
    const QString br = QStringLiteral("vbCrLf");
    // The order and its notice are one: stored together or not at all. Without a coordinator's
    // address there is nobody to tell: the order is stored and the user told. The number is taken
    // in the same transaction, so that an order refused gives it back.
    const bool temDestinatario = rt::Trim(strEmailCoordProd).size() >= 5;
    bool gravou = false, avisou = false;
    long numero = 0;
    QString mudou, erroLeitura;
    if (cnLocal) {
        AvisoErroAdiado aviso;
        db::Transaction tx(*cnLocal);
        try {
            // The company the order is for, the author, product and payment condition chosen from the
            // lists and the prices copied from the product, as they stand now, held until the order is
            // stored: one deleted or changed meanwhile takes no order. The notice names them as stored.
            mudou = confereNovaOrdem(*cnLocal, idAutor, idProduto, idForma);
            if (mudou.isEmpty())
                numero = RetornaNumOP();
        } catch (const std::exception& e) {
            GravaLog(log + DescricaoErro(e));
            erroLeitura = DescricaoErro(e);
        }
        if (numero != 0) {
            const QStringList valores = valoresOrdemOP(numero, quantidade, *prazo, quantidade, numeros, idForma);
            const QString sql = QStringLiteral(
                                    "INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_Prioridade, PDC_Vendedor, PDC_ISS, PDC_Preco_Serv, "
                                    "PDC_Preco_Prod, PDC_IPI, PDC_OBS_2, PDC_Quantidade, PDC_Prazo_Entrega, PDC_Obs, PDC_Pedido, "
                                    "PDC_Local_Entrega, PDC_IDFormaPagto, PDC_IdAutor, PDC_IDProduto, PDC_Data_Pedido, PDC_Dolar, "
                                    "PDC_Equip_Rest, PDC_IDEmpresa, PDC_Baixa, PDC_Faturado) VALUES (")
                + valores.join(QStringLiteral(", ")) + QStringLiteral(", 0, 0)");
            const QString num = rt::Format(double(numero), u"######0");
            const QString assunto = QStringLiteral("OP ") + num + QStringLiteral(" cadastrada - ") + textoValor;
            const QString mensagem = br + m_nomesNovaOrdem.autor.trimmed() + QStringLiteral(" cadastrou a OP abaixo:") + br + br
                + QStringLiteral("OP num. : ") + num + br + QStringLiteral("Data    : ") + rt::Format(rt::Now(), u"dd/mm/yyyy hh:mm") + br
                + QStringLiteral("Vendedor: ") + txtVendedor->text() + br + QStringLiteral("Cliente : ") + m_nomesNovaOrdem.fantasia + br
                + QStringLiteral("R.Social: ") + m_nomesNovaOrdem.razaoSocial + br + QStringLiteral("Quant.  : ")
                + rt::Format(double(quantidade), u"#####0") + br + QStringLiteral("Produto : ") + m_nomesNovaOrdem.produto + br
                + QStringLiteral("Valor   : ") + textoValor + br + br + br;
            gravou = ExecutaSQL(*cnLocal, sql);
            avisou = gravou
                     && (!temDestinatario || PoeEmailnaTabela(strEmailCoordProd, assunto, mensagem, QString()) == reEmailNaFila);
            if (avisou)
                tx.commit();
        }
    }
    if (!mudou.isEmpty()) {
        MsgBox(AvisoOutroUsuario(mudou), vbExclamation);
        return false;
    }
    if (!erroLeitura.isEmpty()) {
        MsgBox(QString::fromUtf8("Não foi possível ler no banco de dados o que a Ordem de Produção usa: nada foi gravado."), vbExclamation);
        return false;
    }
    // No number, no order: the user is told rather than left with a save that did nothing.
    if (numero == 0) {
        MsgBox(QString::fromUtf8("Não foi possível obter o número da Ordem de Produção: nada foi gravado."), vbExclamation);
        return false;
    }
    if (!gravou) {
        GravaLog(log + QString::fromUtf8("instrução não executada"));
        return false;
    }
    if (!avisou) {
        GravaLog(log + QString::fromUtf8("o aviso da OP não foi posto na fila"));
        MsgBox(QString::fromUtf8("Não foi possível enviar email comunicando a emissão da Ordem de Produção: a Ordem de "
                                 "Produção não foi gravada."),
               vbExclamation, QStringLiteral(" "));
        return false;
    }
    if (!temDestinatario)
        MsgBox(QString::fromUtf8("Não foi possível enviar email comunicando a emissão da Ordem de Produção"),
               vbExclamation, QStringLiteral(" "));
    m_precoServ = numeros[1];
    m_precoProd = numeros[2];
    return true;
}

QString frmOrdemProducao::confereNovaOrdem(db::Connection& c, long idAutor, long idProduto, long idForma)
{
    m_nomesNovaOrdem = {};
    const QString mudou = confereEntregue(c);
    if (!mudou.isEmpty())
        return mudou;
    {
        auto e = c.openRecordsetWhole(QStringLiteral("SELECT EMP_NomeFantasia, EMP_RazaoSocial FROM QVR_EMPRESAS WHERE IDEMPRESA=")
                                      + QString::number(m_idEmpresa));
        // Held by the check above.
        if (!e->eof()) {
            m_nomesNovaOrdem.fantasia = e->field(0).toString();
            m_nomesNovaOrdem.razaoSocial = e->field(1).toString();
        }
    }
    // A new order offers the active authors and products only.
    {
        auto a = c.openRecordsetWhole(QStringLiteral("SELECT AUT_Nome, ISNULL(AUT_STATUS, 0) FROM QVR_AUTORES WITH (UPDLOCK, HOLDLOCK) "
                                                     "WHERE IDAutor=")
                                      + QString::number(idAutor));
        if (a->eof())
            return QString::fromUtf8("O autor escolhido foi excluído");
        if (CampoLong(a->field(1)) != 1)
            return QString::fromUtf8("O autor escolhido foi desativado");
        m_nomesNovaOrdem.autor = a->field(0).toString();
    }
    {
        auto p = c.openRecordsetWhole(QStringLiteral("SELECT COD_QVR_PROD, ISNULL(STATUS, 0) FROM QVR_PRODUTOS WITH (UPDLOCK, HOLDLOCK) "
                                                     "WHERE IDPRODUTO=")
                                      + QString::number(idProduto));
        if (p->eof())
            return QString::fromUtf8("O produto escolhido foi excluído");
        if (CampoLong(p->field(1)) != 1)
            return QString::fromUtf8("O produto escolhido foi desativado");
        m_nomesNovaOrdem.produto = p->field(0).toString();
    }
    return ConfereValor(c, CondicaoPgtoExistente(idForma, QString::fromUtf8("A forma de pagamento escolhida foi excluída")));
}

QString frmOrdemProducao::confereEntregue(db::Connection& c) const
{
    const QString mudou = ConfereEntregues(c, this);
    if (!mudou.isEmpty() || m_acao != aeEditar)
        return mudou;
    return ConfereValor(c, OrdemDaEmpresaEntregue(m_idOP, m_idEmpresa));
}

bool frmOrdemProducao::colunas(QList<ColunaRegistro>& col, bool acertaTela) const
{
    if (!Criar_Colunas_Atualizacao(const_cast<frmOrdemProducao*>(this), QStringLiteral("QVR_PRODUCAO"), col, acertaTela))
        return false;
    col.append({QStringLiteral("PDC_Dolar"), FormatNumSQL(2.89), false, false, true});
    // The remaining equipment follows the quantity while the order is not delivered: the new quantity
    // less the units already delivered, as the row counts them when the save writes (the quantity
    // ordered less what remains), so that a raise never offers again what was delivered.
    // A quantity the window shows that does not read is left out; the save refuses it first.
    if (const auto qtde = InteiroDigitado(txtQtde->text()); qtde && txtQtde->isEnabled())
        col.append({QStringLiteral("PDC_Equip_Rest"), QString::number(*qtde) + u'-' + kEntreguesOP});
    long idForma = 0;
    if (condicaoPagamento(idForma))
        col.append({QStringLiteral("PDC_IDFormaPagto"), QString::number(idForma)});
    return true;
}

QList<QWidget*> frmOrdemProducao::travadosNaEntrega() const
{
    return {txtQtde, dtpDataPedido, txtPedido, txtVendedor, txtPrioridade, txtPrazo, cboAutor};
}

QList<QWidget*> frmOrdemProducao::travadosNaFatura() const
{
    return {txtPrecoProd, txtIPI, txtPrecoServ, txtISS, txtObs01, cboCondPgtoOp, txtLocalEntrega, txtCodigoBaan};
}

bool frmOrdemProducao::Atualiza_Dados_OrdemProducao()
{
    const QString log = kNomeOP + QStringLiteral(".Atualiza_Dados_OrdemProducao - Erro: ");
    if (RecusaGravarLeituraIncompleta(this)) {
        GravaLog(log + QString::fromUtf8("a OP não foi carregada"));
        return false;
    }
    if (!CaixasLegiveisOP(this, false))
        return false;
    QList<ColunaRegistro> col;
    if (!colunas(col, true)) {
        GravaLog(log + QString::fromUtf8("valor inválido"));
        MsgBox(QString::fromUtf8("Verifique os valores digitados: a Ordem de Produção não foi salva."), vbExclamation);
        return false;
    }
    const InstantaneoRegistro* instantaneo = m_instantaneo ? &*m_instantaneo : nullptr;
    // The quantity is never set below what was delivered of it: what remains would go below nothing.
    const auto quantidade = InteiroDigitado(txtQtde->text());
    const bool mudaQuantidade = quantidade && AlteraAlgumaDe(col, instantaneo, {QStringLiteral("PDC_Quantidade")});
    if (mudaQuantidade && *quantidade < m_quantidade - m_equipRest) {
        MsgBox(QString::fromUtf8("A quantidade não pode ser menor que a já entregue (") + QString::number(m_quantidade - m_equipRest)
                   + QString::fromUtf8("): a Ordem de Produção não foi salva."),
               vbExclamation);
        txtQtde->setFocus();
        return false;
    }
    // The boxes the load left open because the order was neither delivered nor invoiced are written
    // only while it is still so, and a new quantity only while it still covers what was delivered:
    // another workstation's delivery or billing meanwhile is never written over.
    QString guarda;
    if (AlteraAlgumaDe(col, instantaneo, colunasDasCaixas(travadosNaEntrega()) << QStringLiteral("PDC_Equip_Rest")))
        guarda += QStringLiteral(" AND ISNULL(PDC_Baixa, 0)=") + QString::number(m_baixa ? 1 : 0);
    QStringList daFatura = colunasDasCaixas(travadosNaFatura());
    // The ERP order and the payment condition are written whatever the locks (their boxes show the
    // stored values once locked): billing governs neither.
    daFatura.removeIf([](const QString& c) { return c.compare(QLatin1String("CODIGO_ERP"), Qt::CaseInsensitive) == 0 || c.isEmpty(); });
    if (AlteraAlgumaDe(col, instantaneo, daFatura))
        guarda += QStringLiteral(" AND ISNULL(PDC_Faturado, 0)=") + QString::number(m_faturado ? 1 : 0);
    if (mudaQuantidade)
        guarda += QStringLiteral(" AND ") + kEntreguesOP + QStringLiteral("<=") + QString::number(*quantidade);
    const QString onde = QStringLiteral("PDC_IDOP=") + QString::number(m_idOP);
    QString aviso;
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        AvisoErroAdiado adiado;
        db::Transaction tx(c);
        // The order is saved under the company the editor shows only while it is still that company's.
        if (const QString mudou = confereEntregue(c); !mudou.isEmpty())
            aviso = AvisoOutroUsuario(mudou);
        else if (RegravaRegistro(c, QStringLiteral("QVR_PRODUCAO"), col, onde, instantaneo, true, guarda) == Regravacao::SemLinha)
            aviso = mudancaDaOrdem(c, onde, quantidade.value_or(0));
        else
            tx.commit();
    } catch (const GravacaoRecusada& e) {
        // The audited execution told it.
        GravaLog(log + DescricaoErro(e));
        return false;
    } catch (const std::exception& e) {
        // A check that could not be read, or a connection that failed: nothing was written.
        GravaLog(log + DescricaoErro(e));
        MsgBox(QString::fromUtf8("A Ordem de Produção não foi salva: ") + DescricaoErro(e), vbExclamation);
        return false;
    }
    // Told once the transaction is over.
    if (!aviso.isEmpty()) {
        MsgBox(aviso, vbExclamation);
        return false;
    }
    m_instantaneo = InstantaneoDe(col);
    return true;
}

QString frmOrdemProducao::mudancaDaOrdem(db::Connection& c, const QString& onde, long quantidade) const
{
    auto rs = c.openRecordsetWhole(QStringLiteral("SELECT ISNULL(PDC_Baixa, 0), ISNULL(PDC_Faturado, 0), ") + kEntreguesOP
                                   + QStringLiteral(" FROM QVR_PRODUCAO WHERE ") + onde);
    if (rs->eof())
        return AvisoRegistroExcluido(QString::fromUtf8("Esta Ordem de Produção foi excluída"));
    if ((CampoLong(rs->field(0)) != 0) != m_baixa)
        return AvisoOutroUsuario(QString::fromUtf8("Esta Ordem de Produção foi entregue"));
    if ((CampoLong(rs->field(1)) != 0) != m_faturado)
        return AvisoOutroUsuario(QString::fromUtf8("Esta Ordem de Produção foi faturada"));
    return QString::fromUtf8("Outro usuário registrou entregas desta Ordem de Produção: foram entregues ")
           + QString::number(CampoLong(rs->field(2))) + QString::fromUtf8(", mais que a quantidade de ") + QString::number(quantidade)
           + QString::fromUtf8(". Nada foi gravado.");
}

void frmOrdemProducao::cmdPrinter_Click()
{
    // The sheet names the company's payment condition and what the editor shows: without the
    // conditions, or with boxes the editor could not read, it would print blanks as if they had been read.
    const QString naoImpressa = QString::fromUtf8("a ordem de produção não foi impressa.");
    if (RecusaImprimirLeituraIncompleta(cboCondPgto, naoImpressa) || RecusaImprimirLeituraIncompleta(this, naoImpressa))
        return;
    ImprimeOrdemProducao(this, m_idEmpresa, kNomeOP + QStringLiteral(".cmdPrinter_Click - Erro: "));
}

void frmOrdemProducao::cboAutor_Click()
{
    EscolheAutorOP(this, cboAutor, m_acao, m_autorNovo);
}

void frmOrdemProducao::cboProduto_Click()
{
    EscolheProdutoOP(this, cboProduto, ofOrdemProducao, m_produtoNovo);
    if (m_acao == aeNovo)
        copiaPrecos();
}

void frmOrdemProducao::copiaPrecos()
{
    double prod = 0, serv = 0, ipi = 0, iss = 0;
    bool leu = true;
    if (cboProduto->currentIndex() >= 0)
        RetornaPrecos(ItemData(cboProduto, cboProduto->currentIndex()), prod, serv, ipi, iss, &leu);
    // Prices that could not be read are no prices of 0,00: the boxes keep what they hold, and a new order
    // is not stored with them until the product's prices are read.
    MarcaLeituraIncompleta(txtPrecoProd, !leu, QString::fromUtf8("os preços do produto"));
    if (!leu) {
        MsgBox(QString::fromUtf8("Não foi possível ler os preços do produto no banco de dados: os valores não foram "
                                 "mudados."),
               vbExclamation);
        return;
    }
    txtPrecoProd->setText(rt::Format(prod, u"###,###,##0.00"));
    txtPrecoServ->setText(rt::Format(serv, u"###,###,##0.00"));
    txtIPI->setText(rt::Format(ipi, u"#0.0"));
    txtISS->setText(rt::Format(iss, u"#0.0"));
    // The prices copied, as read: a new order refuses once another workstation changed them.
    if (cboProduto->currentIndex() < 0) {
        EsqueceValor(this, QStringLiteral("precos"));
        return;
    }
    const auto igual = [](const char* coluna, double v) {
        return QStringLiteral("ABS(ISNULL(") + QLatin1String(coluna) + QStringLiteral(", 0)-") + FormatNumSQL(v) + QStringLiteral(")<0.005");
    };
    EntregaValor(this, QStringLiteral("precos"),
                 {QStringLiteral("QVR_PRODUTOS"), QStringLiteral("IDPRODUTO=") + QString::number(ItemData(cboProduto, cboProduto->currentIndex())),
                  igual("PRECO_PRODUTO_PROD", prod) + QStringLiteral(" AND ") + igual("PRECO_SERVICO_PROD", serv) + QStringLiteral(" AND ")
                      + igual("IPI_PROD", ipi) + QStringLiteral(" AND ") + igual("ISS_PROD", iss),
                  QString::fromUtf8("Os preços do produto escolhido foram alterados"),
                  QString::fromUtf8("O produto escolhido foi excluído")});
}

bool frmOrdemProducao::eventFilter(QObject* alvo, QEvent* e)
{
    if (alvo == lblContrato && e->type() == QEvent::MouseButtonDblClick)
        lblContrato_DblClick();
    return Form::eventFilter(alvo, e);
}

void frmOrdemProducao::lblContrato_DblClick()
{
    // The opener does nothing while the monitoring editor is already open.
    if (m_numContrato != 0)
        AbreContrato(tcMonitoracao, m_numContrato, 0);
}

// ---- delivery ----------------------------------------------------------------------------------

void frmOrdemProducao::Form_Activate()
{
    cmdExcluir->setEnabled(VerificaPermissaoGerente());
    if (intBotaoBaixaOP == 1 || intBotaoBaixaOP == 2)
        TrataResultadoEntrega();
}

bool frmOrdemProducao::GanhaPasseVIP(long numOP, long idProduto, long idEmpresa, bool* consultou)
{
    Q_UNUSED(numOP);
    Q_UNUSED(idEmpresa);
    bool ganha = false;
    Consultou(consultou, ConsultaPrimeiraLinha(cnLocal,
                          QStringLiteral("SELECT IDPRODUTO FROM QVR_PRODUTOS WHERE IDPRODUTO = ") + QString::number(idProduto)
                              + QStringLiteral(" AND gerapassevip = 1"),
                          QStringLiteral("GanhaPasseVIP - Erro: "), [&](db::Recordset&) { ganha = true; }));
    return ganha;
}

bool frmOrdemProducao::criaPasseVIP(long idProduto)
{
    const QString log = kNomeOP + QStringLiteral(".cmdBaixar_Click - Erro: ");
    const long numOP = TextoParaInteiro(txtNumOP->text());
    // Read as "no pass" the delivery would go without one; as "no contract yet" it would make a second.
    bool leu = true;
    const bool ganha = GanhaPasseVIP(numOP, idProduto, m_idEmpresa, &leu);
    const long feitos = leu && ganha ? BuscaContratoOP(numOP, &leu) : 0;
    if (!leu) {
        MsgBox(QString::fromUtf8("Não foi possível ler se a entrega ganha um Passe VIP: a entrega não foi aberta."),
               vbExclamation);
        return false;
    }
    if (!ganha)
        return true;
    const auto qtde = InteiroDaCaixa(txtQtde, QStringLiteral("Quantidade"));
    if (!qtde)
        return false;
    if (*qtde <= feitos)
        return true;
    // The pass is named after the company as it stands when it is made; a company gone takes none.
    QString fantasia;
    bool empresa = false;
    if (!ConsultaPrimeiraLinha(cnLocal, QStringLiteral("SELECT EMP_NomeFantasia FROM QVR_EMPRESAS WHERE IDEMPRESA=") + QString::number(m_idEmpresa),
                               log, [&](db::Recordset& rs) {
                                   empresa = true;
                                   fantasia = rs.field(0).toString();
                               })) {
        MsgBox(QString::fromUtf8("Não foi possível ler a empresa da ordem de produção: a entrega não foi aberta."), vbExclamation);
        return false;
    }
    if (!empresa) {
        MsgBox(AvisoOutroUsuario(QString::fromUtf8("A empresa desta ordem de produção foi excluída"), QString::fromUtf8("a entrega não foi aberta")),
               vbExclamation);
        return false;
    }
    // A contract editor open further back on the user's road is never made into the pass.
    auto* cm = CarregaJanelaLivre<frmContratoMonit>(QStringLiteral("frmContratoMonit"));
    if (!cm)
        return false;
    cm->RecebeIdEmpresaContMonit(m_idEmpresa);
    // Contacts that could not be read would store the pass's contract without its contact.
    bool leuContatos = true;
    PreencheCboContatos(cm, m_idEmpresa, 0, &leuContatos);
    if (!leuContatos) {
        Forms::unload(QStringLiteral("frmContratoMonit"));
        MsgBox(QString::fromUtf8("Não foi possível ler os contatos da empresa: a entrega não foi aberta."), vbExclamation);
        return false;
    }
    cm->cboContato->setCurrentIndex(cm->cboContato->count() >= 2 ? 1 : 0);
    cm->lngIdController = 0;
    cm->lngIdControllerOriginal = 0;
    // The number the pass would get now; its save takes the number inside its own transaction.
    const long numero = PreveNumProxContrato();
    if (numero <= 0) {
        Forms::unload(QStringLiteral("frmContratoMonit"));
        MsgBox(QString::fromUtf8("Não foi possível obter o número do contrato do Passe VIP: a entrega não foi aberta."), vbExclamation);
        return false;
    }
    cm->cboCondPgto->setCurrentIndex(cboCondPgtoOp->currentIndex());
    cm->txtNumContrato->setText(rt::Format(double(numero), u"#####0"));
    cm->DefineAcaoCM(1);
    cm->Form_Activate();
    const QDateTime hoje = rt::Date();
    const bool antigo = dtpDataPedido->date() < QDate(2008, 8, 1);
    cm->lblControlador->setText(QString::fromUtf8("Não definido"));
    cm->txtDataInicio->setText(rt::Format(hoje, u"dd/mm/yyyy"));
    cm->txtDataFinal->setText(rt::Format(rt::DateAdd(u"d", -1, rt::DateAdd(u"m", 12, hoje)), u"dd/mm/yyyy"));
    cm->txtDescricao->setText(QStringLiteral("Passe VIP - ") + rt::UCase(fantasia));
    cm->cboAcesso->setCurrentIndex(0);
    cm->cboInstalacao->setCurrentIndex(0);
    cm->txtQtde[0]->setText(QStringLiteral("1"));
    cm->cboServico[0]->setCurrentIndex(cm->cboServico[0]->count() > 1 ? 1 : -1);
    cm->cboServico_Click(0);
    cm->txtAdesao[0]->setText(QStringLiteral("0"));
    cm->txtMensal[0]->setText(antigo ? QStringLiteral("108,33") : QStringLiteral("216,66"));
    cm->txtDiasDemo->setText(antigo ? QStringLiteral("730") : QStringLiteral("365"));
    cm->chkDemo->setChecked(true);
    cm->chkProforma->setChecked(true);
    cm->cboPropEqptos->setCurrentIndex(1);
    cm->txtNumOP->setText(txtNumOP->text());
    cm->CalculaTotais();
    // The pass and the order that points to it are one: the order's pointer is written inside the
    // contract's own save, so either both are stored or neither (the number is the one stored, should
    // the save have had to take another).
    long id = 0;
    long numeroGravado = 0;
    QString mudou;
    cm->NaGravacao = [this, cm, &id, &numeroGravado, &mudou, idProduto, fantasia](db::Connection& c, long idContrato) {
        numeroGravado = long(NumeroCaixaContrato(cm->txtNumContrato->text()));
        // The pass is made from the order as loaded (its number, product, quantity, date, billing and
        // contract), its product earning passes and its company as named: changed or gone meanwhile,
        // none is stored and the contract goes back.
        const ReleituraLinhas ordem = m_carregadas.rele(c, kOrdem,
                                                        {QStringLiteral("PDC_NUMOP"), QStringLiteral("PDC_IDPRODUTO"), QStringLiteral("PDC_QUANTIDADE"),
                                                         QStringLiteral("PDC_DATA_PEDIDO"), QStringLiteral("PDC_FATURADO"),
                                                         QStringLiteral("PDC_NUMCONTRATO")});
        if (ordem.estado == ReleituraLinhas::Estado::Excluida)
            mudou = QString::fromUtf8("Esta ordem de produção foi excluída");
        else if (!ordem.igual())
            mudou = QString::fromUtf8("Esta ordem de produção foi alterada");
        else {
            const QList<ValorEntregue> valores = {{QStringLiteral("QVR_PRODUTOS"), QStringLiteral("IDPRODUTO=") + QString::number(idProduto),
                                        QStringLiteral("ISNULL(gerapassevip, 0)=1"), QString::fromUtf8("O produto desta ordem de produção foi alterado"),
                                        QString::fromUtf8("O produto desta ordem de produção foi excluído")},
                                       {QStringLiteral("QVR_EMPRESAS"), QStringLiteral("IDEMPRESA=") + QString::number(m_idEmpresa),
                                        QStringLiteral("ISNULL(EMP_NomeFantasia, '')=") + SqlQuote(fantasia),
                                        QString::fromUtf8("A empresa desta ordem de produção foi alterada"),
                                        QString::fromUtf8("A empresa desta ordem de produção foi excluída")}};
            // The contact chosen from the company's list is the contract's own save's to check, before this.
            mudou = ConfereValores(c, valores);
            // ... and the order still the company's the pass is made for.
            if (mudou.isEmpty())
                mudou = confereEntregue(c);
        }
        if (!mudou.isEmpty())
            throw std::runtime_error("a ordem de produção mudou antes do Passe VIP");
        if (ExecutaGuardado(c, QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_NumContrato=") + QString::number(numeroGravado)
                                   + QStringLiteral(" WHERE PDC_IDOP=") + QString::number(m_idOP))
            != 1)
            throw db::DbError(QString::fromUtf8("a ordem de produção não recebeu o Passe VIP"));
        // The pass as this save stores it: a delivery not recorded takes it back only while it is so.
        m_carregadas.carrega(c, kPasseVIP, QStringLiteral("QVR_CONTRATOS"), QStringLiteral("ID_CONTRATO=") + QString::number(idContrato), {});
        id = idContrato;
    };
    cm->cmdSalvar_Click();
    // The contract's save unloads it; one that stopped at a check keeps it, unsaved.
    Forms::unload(QStringLiteral("frmContratoMonit"));
    if (id == 0 && !mudou.isEmpty()) {
        MsgBox(AvisoOutroUsuario(mudou, QString::fromUtf8("a entrega não foi aberta")), vbExclamation);
        return false;
    }
    if (id == 0) {
        // Not stored (the editor refused or failed): neither is the order's pointer.
        GravaLog(log + QString::fromUtf8("o contrato do Passe VIP não foi gravado"));
        MsgBox(QString::fromUtf8("Não foi possível gravar o contrato do Passe VIP: a entrega não foi aberta."), vbExclamation);
        return false;
    }
    m_idContratoVIP = id;
    m_numContrato = numeroGravado;
    m_numPasseVIP = numeroGravado;
    return true;
}

void frmOrdemProducao::cmdBaixar_Click()
{
    // The delivery's notices name the company and the product the editor shows.
    if (RecusaGravarLeituraIncompleta(this))
        return;
    // The delivery writes the order's quantity, term and prices as the boxes hold them.
    if (!CaixasLegiveisOP(this, false))
        return;
    // A delivery dialog open further back keeps what was typed in it: told before a pass is made.
    if (!JanelaLivre(QStringLiteral("frmBaixaOP")))
        return;
    m_numContrato = 0;
    m_idContratoVIP = 0;
    // What a failure closes is only what this delivery opened, never a window open further back.
    const QPointer<Form> contratoAntes = Forms::find(QStringLiteral("frmContratoMonit"));
    try {
        const long idProduto = cboProduto->currentIndex() >= 0 ? ItemData(cboProduto, cboProduto->currentIndex()) : 0;
        if (bolUsaPasseVip && !criaPasseVIP(idProduto))
            return;
        // Opened fresh: never holding what another window chose in it.
        auto* dialogo = CarregaJanelaNova<frmBaixaOP>(QStringLiteral("frmBaixaOP"));
        if (!dialogo)
            return;
        dialogo->DefineEmpresa(m_idEmpresa);
        dialogo->lngNumContrato = m_numContrato;
        m_aguardaEntrega = true;
        dialogo->exec();
    } catch (const std::exception& e) {
        GravaLog(kNomeOP + QStringLiteral(".cmdBaixar_Click - Erro: ") + DescricaoErro(e));
        if (Forms::find(QStringLiteral("frmContratoMonit")) != contratoAntes)
            Forms::unload(QStringLiteral("frmContratoMonit"));
        Forms::unload(QStringLiteral("frmBaixaOP"));
        MsgBox(QString::fromUtf8("Não foi possível abrir a entrega: ") + DescricaoErro(e), vbExclamation);
    }
    // What the editor's next activation does; run here so the outcome never waits for the window manager.
    TrataResultadoEntrega();
}

void frmOrdemProducao::desfazPasseVIP()
{
    if (m_idContratoVIP == 0)
        return;
    // The pass, its number and the order's pointer to it go together, or all stay; the pass only as it
    // was stored (another workstation may have linked a gateway to it, or changed it otherwise: then it
    // is kept and the user told), and the pointer only while it still names the pass.
    bool desfez = false;
    bool mudou = false;
    QString ordem;
    try {
        AvisoErroAdiado aviso;
        db::Connection& c = ConexaoAberta(cnLocal);
        db::Transaction tx(c);
        const ReleituraLinhas passe = m_carregadas.rele(c, kPasseVIP);
        mudou = passe.estado == ReleituraLinhas::Estado::Mudou;
        // The pass hangs on the order it was made for: an order gone or given to another company (or
        // its company gone) meanwhile is another user's to settle, and the pass stays with it.
        if (!mudou)
            ordem = confereEntregue(c);
        if (!mudou && ordem.isEmpty() && ExecutaSQL(c, QStringLiteral("DELETE FROM QVR_CONTRATOS  WHERE ID_CONTRATO=") + QString::number(m_idContratoVIP))
            && ExecutaSQL(c, QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_NumContrato=0") + QStringLiteral(" WHERE PDC_IDOP=")
                                 + QString::number(m_idOP) + QStringLiteral(" AND PDC_NumContrato=") + QString::number(m_numPasseVIP))) {
            // No contract holds its number any more: it is given back.
            DevolveNumeroNaoUsado(m_numPasseVIP, 0);
            tx.commit();
            desfez = true;
        }
    } catch (const std::exception& e) {
        GravaLog(kNomeOP + QStringLiteral(".desfazPasseVIP - Erro: ") + DescricaoErro(e));
    }
    m_carregadas.esquece(kPasseVIP);
    if (!ordem.isEmpty()) {
        MsgBox(AvisoOutroUsuario(ordem, QString::fromUtf8("o contrato do Passe VIP foi mantido")), vbExclamation);
        m_idContratoVIP = 0;
        return;
    }
    if (mudou) {
        MsgBox(AvisoOutroUsuario(QString::fromUtf8("O contrato do Passe VIP desta entrega foi alterado"), QString::fromUtf8("o contrato foi mantido")),
               vbExclamation);
        m_idContratoVIP = 0;
        m_numContrato = 0;
        // The order as it stands now, pointing to the pass kept.
        preparaModo();
        return;
    }
    if (!desfez) {
        GravaLog(kNomeOP + QString::fromUtf8(".desfazPasseVIP - Erro: o contrato do Passe VIP não foi excluído"));
        MsgBox(QString::fromUtf8("A entrega não foi registrada, mas o contrato do Passe VIP não pôde ser excluído: "
                                 "exclua-o pela lista de contratos."),
               vbExclamation);
        return;
    }
    m_idContratoVIP = 0;
    m_numContrato = 0;
}

void frmOrdemProducao::TrataResultadoEntrega()
{
    const int resultado = intBotaoBaixaOP;
    // Only the outcome of the dialog this editor opened (a contract editor opens it too).
    if (!m_aguardaEntrega || (resultado != 1 && resultado != 2))
        return;
    // While the dialog is still on screen its outcome is not known yet (loading it already says 2).
    if (Form* aberto = Forms::find(QStringLiteral("frmBaixaOP")); aberto && aberto->isVisible())
        return;
    m_aguardaEntrega = false;
    // Read once: a later activation never records the same delivery again.
    intBotaoBaixaOP = 0;
    const QString log = kNomeOP + QStringLiteral(".form_activate - Erro: ");
    try {
        if (resultado == 2) {
            desfazPasseVIP();
            return;
        }
        auto* d = qobject_cast<frmBaixaOP*>(Forms::find(QStringLiteral("frmBaixaOP")));
        if (!d)
            return;
        // The quantity the delivery dialog has read (frmBaixaOP refuses one that does not read).
        const auto lida = InteiroDaCaixa(d->txtQtdeBaixa, QStringLiteral("Quantidade"));
        if (!lida)
            return;
        const long pedida = *lida;
        // The quantity actually delivered, as the order counts it.
        const long quantidade = m_equipRest > 0 ? qMin(pedida, m_equipRest) : pedida;
        const QString data = d->txtDataBaixa->text();
        m_numContrato = d->lngNumContrato;
        // The gateway chosen for a contract is linked to it in the delivery's own transaction; without
        // the portal the delivery is recorded alone and the link left to the contract editor.
        const bool escolheuGateway = d->lngIDContrato != 0 && d->lngIdController != 0;
        const bool semPortal = escolheuGateway && (!cnWeb || !cnWeb->isOpen());
        const bool vincula = escolheuGateway && !semPortal;
        // Nothing of the delivery written: the pass made for it goes back, and the editor stays, showing
        // the order as it stands.
        const auto semEntrega = [this](const QString& aviso) {
            Forms::unload(QStringLiteral("frmBaixaOP"));
            intBotaoBaixaOP = 0;
            if (!TextoEmBranco(aviso))
                MsgBox(aviso, vbExclamation);
            desfazPasseVIP();
            preparaModo();
        };
        // Asked before anything is written: nobody waits on a box while the delivery is being written.
        // A gateway another contract holds is taken from it only after the question every road that
        // links a gateway asks, naming that contract; the delivery then finds it held as asked.
        long contratoVisto = 0;
        if (vincula && !ConfirmaGatewayDeOutroContrato(d->lngIdController, d->lngIDContrato, &contratoVisto)) {
            semEntrega(QString());
            return;
        }
        const bool apagaDados = vincula && MsgBox(QStringLiteral("Deseja apagar os dados deste gateway ?"), vbYesNo | vbCritical) == vbYes;
        m_apagaDadosEntrega = apagaDados;
        const Entrega entrega = registraEntrega(d, quantidade, data, vincula, contratoVisto);
        if (!entrega.gravada) {
            semEntrega(entrega.aviso);
            return;
        }
        // The pass, if any, now serves the delivery: it stays.
        m_idContratoVIP = 0;
        m_carregadas.esquece(kPasseVIP);
        const long numContrato = d->lngNumContrato;
        const long gateway = d->lngIdController;
        Forms::unload(QStringLiteral("frmBaixaOP"));
        // The dialog's unloading sets the outcome again; it has been dealt with.
        intBotaoBaixaOP = 0;
        if (semPortal) {
            GravaLog(log + QString::fromUtf8("sem conexão com o portal; gateway ") + QString::number(gateway)
                     + QString::fromUtf8(" não vinculado ao contrato ") + QString::number(numContrato));
            MsgBox(QString::fromUtf8("A entrega foi registrada, mas o gateway não foi vinculado ao contrato ")
                       + rt::Format(double(numContrato), u"#####0")
                       + QString::fromUtf8(": o Zentrova não está acessível. Faça o vínculo pelo contrato (botão do gateway) "
                                           "quando o portal voltar."),
                   vbExclamation);
        }
        // The old data went with the delivery's link (or wait with it in the portal's queue).
        if (apagaDados && entrega.portalRecebeu)
            MsgBox(QStringLiteral("Dados apagados com sucesso !!!"), vbOKOnly + vbInformation);
        unload();
    } catch (const std::exception& e) {
        GravaLog(log + DescricaoErro(e));
    }
}

// Inside the delivery's transaction on `local`: the chosen contract takes the delivered gateway (any
// other gateway that held the contract lets it go) with its delivery date; the contract's first gateway
// bills its adhesion and opens its start-up order, as its editor's save does; and what the portal is
// owed - the link with the delivery data, the site, the plan and the sending occurrence - goes through
// `portal`, taken by the portal right after the commit. Everything is taken from the rows as they stand
// inside the transaction; what cannot be read or written throws, and the whole delivery goes back.
void frmOrdemProducao::vinculaGatewayEntregue(db::Connection& local, PortalDaAcao& portal, frmBaixaOP* d, const QDateTime& entrega)
{
    const long contrato = d->lngIDContrato;
    const long gateway = d->lngIdController;
    const QString c = QString::number(contrato), g = QString::number(gateway);
    // What the portal shows of the link now: the gateway's contract and the contract's other
    // gateways. The portal's share moves only what still stands as read, so a replay after a crash
    // never carries a gateway that has since gone to another contract.
    db::Connection& web = ConexaoAberta(cnWeb);
    long antes = 0;
    {
        auto rs = web.openRecordsetWhole(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + g);
        antes = rs->eof() || rs->field(0).isNull() ? 0 : CampoLong(rs->field(0));
    }
    QStringList outros;
    for (auto o = web.openRecordsetWhole(QStringLiteral("SELECT CONTROLLERID FROM CONTROLLERS WHERE ID_CONTRATO=") + c
                                         + QStringLiteral(" AND CONTROLLERID<>") + g);
         !o->eof(); o->moveNext())
        outros << QString::number(CampoLong(o->field(0)));
    bool leuSerie = true;
    const long serie = RetornaControllerSerialNumber(gateway, &leuSerie);
    if (!leuSerie)
        throw std::runtime_error("não foi possível ler o número de série do gateway no portal");

    const QString doContrato = QStringLiteral(" AND ID_CONTRATO=") + c;
    if (ExecutaGuardado(local, QStringLiteral("UPDATE QVR_CONTRATOS SET DATA_ENTREGA=") + FormatDateSQL(entrega, intTipoBanco, true)
                                   + QStringLiteral(" WHERE ID_CONTRATO=") + c)
        == 0)
        throw db::DbError(QString::fromUtf8("o contrato escolhido não existe mais"));
    // The contract's row as it stands says whether this is its first gateway, and gives the site and
    // the plan the portal takes.
    const ContratoGravado gravado = LeContratoGravado(contrato);
    VinculaGatewayNoContrato(local, contrato, gateway);
    if (gravado.gateway == 0 && !FaturaPrimeiroGatewayGravado(contrato, gravado))
        throw std::runtime_error("a ordem de serviço de start-up do gateway não pôde ser gravada");
    QString vinculo;
    if (!outros.isEmpty())
        vinculo = QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=0 WHERE CONTROLLERID IN (") + outros.join(QStringLiteral(", "))
            + QStringLiteral(")") + doContrato + QStringLiteral("; ");
    const QString linha = d->txtNumTelefone->text().trimmed();
    vinculo += QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + c + QStringLiteral(", ")
               + QStringLiteral(" NUMSERIE=") + SqlQuote(d->txtNumSerie->text().trimmed()) + QStringLiteral(", ")
               + QStringLiteral(" MACADDRESS=") + SqlQuote(d->txtMacAddress->text().trimmed()) + QStringLiteral(", ")
               + QStringLiteral(" VERSAO=") + SqlQuote(d->txtVersao->text().trimmed()) + QStringLiteral(", ")
               + QStringLiteral(" OBSERVACAO=") + SqlQuote(d->txtObs->text().trimmed()) + QStringLiteral(", ")
               + QStringLiteral(" OPERADORA=") + RetornaCodigoOperadora(d->cboOperadora->currentText()) + QStringLiteral(", ")
               + QStringLiteral(" Linha_Tel_Gat=") + SqlQuote(linha) + QStringLiteral(", ")
               + QStringLiteral(" NUMEROTELEFONE=") + QString::number(qint64(rt::Val(linha)))
               + QStringLiteral(" WHERE CONTROLLERID=") + g + QStringLiteral(" AND ISNULL(ID_CONTRATO, 0)=") + QString::number(antes);
    if (!portal.deve(vinculo))
        throw std::runtime_error("o portal recusou o vínculo do gateway");
    bool leuEmpresa = true, leuContato = true;
    const QString sitio = ComandoLocalInstalacaoGateway(gateway, gravado.empresaInst, 0, leuEmpresa, leuContato);
    if (!leuEmpresa || !leuContato)
        throw std::runtime_error("não foi possível ler o local de instalação do gateway");
    if (!sitio.isEmpty() && !portal.deve(sitio + doContrato))
        throw std::runtime_error("o portal recusou o local de instalação");
    if (gravado.plano > 0
        && !portal.deve(ComandoPlanoGerenteGateway(gateway, short(gravado.plano), std::nullopt)
                        + QStringLiteral(" AND CONTROLLERID IN (SELECT CONTROLLERID FROM CONTROLLERS WHERE ID_CONTRATO=") + c
                        + QStringLiteral(")")))
        throw std::runtime_error("o portal recusou o plano");
    // The gateway's old data the user asked to clear go with the delivery: never a delivery whose
    // clearing a crash lost.
    if (m_apagaDadosEntrega && !DeveApagarDadosController(portal, gateway, serie))
        throw std::runtime_error("o portal recusou a limpeza dos dados do gateway");
    if (serie > 0 && !portal.deve(ComandoOcorrenciaGW(coEnviadoCliente, rt::Now(), serie, gravado.empresaInst, 0, 0, QString())))
        throw std::runtime_error("o portal recusou a ocorrência do envio");
}

frmOrdemProducao::Entrega frmOrdemProducao::registraEntrega(frmBaixaOP* d, long quantidade, const QString& data, bool vincula,
                                                            long contratoDoGateway)
{
    const QString log = kNomeOP + QStringLiteral(".Salva_Entrega - Erro: ");
    Entrega r;
    if (quantidade <= 0) {
        r.gravada = true;
        return r;
    }
    QDateTime entrega;
    bool semDestinatario = false, semGerencia = false;
    // Declared before the transaction, so that it ends after it.
    PortalDaAcao portal;
    try {
        // What the delivery row takes from the editor, read before anything is written.
        double numeros[4] = {};
        long idForma = 0;
        QString erro;
        QList<ColunaRegistro> tela;
        if (!lePrecosOP(numeros, idForma, erro) || !colunas(tela, false))
            throw std::runtime_error(erro.isEmpty() ? "valor inválido" : erro.toStdString());
        if (cboAutor->currentIndex() < 0 || cboProduto->currentIndex() < 0)
            throw std::runtime_error("autor ou produto não selecionado");
        // A column the user changed in the editor goes to the delivery as typed; any other as the order
        // holds it when the delivery is made, so that a price another workstation corrected meanwhile is
        // the one billed.
        const auto digitado = [&](const QString& coluna) -> std::optional<QString> {
            for (const ColunaRegistro& c : std::as_const(tela))
                if (c.nome.compare(coluna, Qt::CaseInsensitive) == 0
                    && (!m_instantaneo || m_instantaneo->value(c.nome) != c.valor))
                    return c.valor;
            return std::nullopt;
        };
        const QString texto = data.trimmed();
        const auto dataDigitada = DataDigitada(texto);
        entrega = dataDigitada ? *dataDigitada : rt::Now();

        db::Connection& c = ConexaoAberta(cnLocal);
        const QString ordem = QStringLiteral(" WHERE  QVR_PRODUCAO.PDC_IDOP=") + QString::number(m_idOP);
        {
            AvisoErroAdiado adiado;
            db::Transaction t(c);
            // The order as it stands, taken for the transaction.
            const ReleituraLinhas lida = m_carregadas.rele(c, kOrdem);
            if (lida.atual.linhas.isEmpty()) {
                r.aviso = AvisoOutroUsuario(QString::fromUtf8("Esta ordem de produção foi excluída"),
                                            QString::fromUtf8("a entrega não foi registrada"));
                return r;
            }
            const auto numeroGravado = [&](const char* coluna) {
                const QVariant v = lida.valor(QLatin1String(coluna));
                return v.isNull() ? 0.0 : v.toDouble();
            };
            // Delivered under the company the editor shows and offered the contracts of: the order still
            // that company's, and the company still there.
            if (const QString mudou = confereEntregue(c); !mudou.isEmpty()) {
                r.aviso = AvisoOutroUsuario(mudou, QString::fromUtf8("a entrega não foi registrada"));
                return r;
            }
            const long restante = long(numeroGravado("PDC_EQUIP_REST"));
            if (quantidade > restante) {
                r.aviso = QString::fromUtf8("Outro usuário registrou uma entrega desta ordem de produção: restam ")
                    + QString::number(restante) + QString::fromUtf8(" a entregar e a entrega de ") + QString::number(quantidade)
                    + QString::fromUtf8(" não foi registrada.");
                return r;
            }
            // The gateway chosen for the contract, while the portal can be asked: one deleted meanwhile
            // takes no delivery (the link would be made to nothing).
            if (vincula
                && ConexaoAberta(cnWeb)
                       .openRecordsetWhole(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(d->lngIdController))
                       ->eof()) {
                r.aviso = AvisoOutroUsuario(QString::fromUtf8("O gateway escolhido foi excluído"), QString::fromUtf8("a entrega não foi registrada"));
                return r;
            }
            // ... and held by the contract the user was asked about (none: free): one another
            // workstation linked to another contract since was never asked about.
            if (vincula) {
                OutroContratoGateway outro;
                if (!OutroContratoDoGateway(d->lngIdController, d->lngIDContrato, outro))
                    throw db::DbError(QString::fromUtf8("não foi possível ler o contrato do gateway escolhido"));
                if (outro.idContrato != contratoDoGateway) {
                    r.aviso = AvisoOutroUsuario(QString::fromUtf8("O gateway escolhido foi ligado a outro contrato"),
                                                QString::fromUtf8("a entrega não foi registrada"));
                    return r;
                }
            }
            // An order billed meanwhile takes no delivery: its editor offers none.
            if (numeroGravado("PDC_FATURADO") != 0) {
                r.aviso = AvisoOutroUsuario(QString::fromUtf8("Esta ordem de produção foi faturada"),
                                            QString::fromUtf8("a entrega não foi registrada"));
                return r;
            }
            // The contract the dialog offered without a gateway, as it stands: the delivery takes its
            // number as stored.
            if (d->lngIDContrato != 0) {
                auto ct = c.openRecordsetWhole(QStringLiteral("SELECT CONTROLLERID, NUM_CONTRATO_CONT, IDEMPRESA_CONT, IDEMPRESA_INST "
                                                              "FROM QVR_CONTRATOS WITH (UPDLOCK, HOLDLOCK) WHERE ID_CONTRATO=")
                                               + QString::number(d->lngIDContrato));
                if (ct->eof()) {
                    r.aviso = AvisoOutroUsuario(QString::fromUtf8("O contrato escolhido foi excluído"),
                                                QString::fromUtf8("a entrega não foi registrada"));
                    return r;
                }
                // Offered as one of the order's company's contracts (contracting company or installation
                // site): one that went to another company meanwhile takes neither the delivery nor a gateway.
                const auto daEmpresa = [&](int i) { return !ct->field(i).isNull() && CampoLong(ct->field(i)) == m_idEmpresa; };
                if (!daEmpresa(2) && !daEmpresa(3)) {
                    r.aviso = AvisoOutroUsuario(QString::fromUtf8("O contrato escolhido foi transferido para outra empresa"),
                                                QString::fromUtf8("a entrega não foi registrada"));
                    return r;
                }
                // The dialog offers only contracts without a gateway: one given a gateway meanwhile takes
                // neither the delivery nor another gateway.
                if (CampoLong(ct->field(0)) != 0) {
                    r.aviso = AvisoOutroUsuario(QString::fromUtf8("O contrato escolhido recebeu outro gateway"),
                                                QString::fromUtf8("a entrega não foi registrada"));
                    return r;
                }
                m_numContrato = CampoLong(ct->field(1));
                d->lngNumContrato = m_numContrato;
            }
            // The author and the product the delivery row takes, and the company its notices name, as
            // stored: an author or product deleted meanwhile takes no delivery.
            const auto idDe = [&](const char* coluna) {
                const auto tela = digitado(QLatin1String(coluna));
                return tela ? *tela : QString::number(long(numeroGravado(coluna)));
            };
            NomesEntrega nomes;
            nomes.numero = QString::number(long(numeroGravado("PDC_NUMOP")));
            if (c.openRecordsetWhole(QStringLiteral("SELECT IDAutor FROM QVR_AUTORES WHERE IDAutor=") + idDe("PDC_IDAUTOR"))->eof()) {
                r.aviso = AvisoOutroUsuario(QString::fromUtf8("O autor desta ordem de produção foi excluído"),
                                            QString::fromUtf8("a entrega não foi registrada"));
                return r;
            }
            {
                auto p = c.openRecordsetWhole(QStringLiteral("SELECT COD_QVR_PROD FROM QVR_PRODUTOS WHERE IDPRODUTO=") + idDe("PDC_IDPRODUTO"));
                if (p->eof()) {
                    r.aviso = AvisoOutroUsuario(QString::fromUtf8("O produto desta ordem de produção foi excluído"),
                                                QString::fromUtf8("a entrega não foi registrada"));
                    return r;
                }
                nomes.produto = p->field(0).toString().trimmed();
            }
            {
                auto e = c.openRecordsetWhole(QStringLiteral("SELECT EMP_NomeFantasia, EMP_RazaoSocial FROM QVR_EMPRESAS WHERE IDEMPRESA=")
                                              + QStringLiteral("(SELECT PDC_IDEmpresa FROM QVR_PRODUCAO WHERE PDC_IDOP=") + QString::number(m_idOP)
                                              + u')');
                if (!e->eof()) {
                    nomes.fantasia = e->field(0).toString();
                    nomes.razaoSocial = e->field(1).toString();
                }
            }
            const long novo = restante - quantidade;
            QString sql;
            if (novo != 0) {
                sql = QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_EQUIP_REST=") + QString::number(novo);
            } else {
                sql = QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_EQUIP_REST=0, PDC_BAIXA=1");
                if (!TextoEmBranco(texto) && dataDigitada)
                    sql += QStringLiteral(", PDC_DATA_ENTREGA=") + FormatDateSQL(*dataDigitada, intTipoBanco, false);
            }
            sql += QStringLiteral(", PDC_QTDENTREGUE=") + QString::number(quantidade) + ordem
                + QStringLiteral(" AND PDC_EQUIP_REST=") + QString::number(restante);
            if (ExecutaGuardado(c, sql) != 1)
                throw db::DbError(QString::fromUtf8("a ordem de produção mudou durante a entrega"));
            // The order (the quantity ordered, what remains after this delivery), then the delivery.
            QStringList valores;
            for (const char* coluna : {"PDC_NumOP", "PDC_Prioridade", "PDC_Vendedor", "PDC_ISS", "PDC_Preco_Serv", "PDC_Preco_Prod",
                                       "PDC_IPI", "PDC_OBS_2", "PDC_Quantidade", "PDC_Prazo_Entrega", "PDC_Obs", "PDC_Pedido",
                                       "PDC_Local_Entrega", "PDC_IDFormaPagto", "PDC_IdAutor", "PDC_IDProduto", "PDC_Data_Pedido"})
                valores << digitado(QLatin1String(coluna)).value_or(QLatin1String(coluna));
            valores << QStringList{
                FormatNumSQL(2.89),
                QString::number(novo),
                QStringLiteral("PDC_IDEmpresa"),
                QStringLiteral("1"),
                QStringLiteral("1"),
                QString::number(quantidade),
                SqlQuote(d->txtNumSerie->text().trimmed()),
                SqlQuote(d->txtMacAddress->text().trimmed()),
                SqlQuote(d->txtVersao->text().trimmed()),
                SqlQuote(d->txtObs->text().trimmed()),
                FormatDateSQL(entrega, intTipoBanco, true),
                QString::number(m_numContrato),
                digitado(QStringLiteral("CODIGO_ERP")).value_or(QStringLiteral("LTRIM(RTRIM(CODIGO_ERP))")),
                FormatDateSQL(entrega, intTipoBanco, true),
                SqlQuote(QStringLiteral("BAAN")),
            };
            const long long entregas = ExecutaGuardado(c, QStringLiteral("INSERT INTO QVR_ENTREGAS (") + QStringLiteral(" PDC_NumOP, PDC_Prioridade, PDC_Vendedor, PDC_ISS, ")
                                   + QStringLiteral(" PDC_Preco_Serv, PDC_Preco_Prod, PDC_IPI, PDC_OBS_2, ")
                                   + QStringLiteral(" PDC_Quantidade, PDC_Prazo_Entrega, PDC_Obs, PDC_Pedido, ")
                                   + QStringLiteral(" PDC_Local_Entrega, PDC_IDFormaPagto, PDC_IdAutor, ")
                                   + QStringLiteral(" PDC_IDProduto, PDC_Data_Pedido, PDC_Dolar, PDC_Equip_Rest, ")
                                   + QStringLiteral(" PDC_IDEmpresa, PDC_Baixa, PDC_Faturado, PDC_QTDENTREGUE, ")
                                   + QStringLiteral(" PDC_NUMSERIE, PDC_MACADDRESS, PDC_VERSAO, PDC_OBSERVACAO, ")
                                   + QStringLiteral(" PDC_Data_Entrega, PDC_NumContrato, CODIGO_ERP, ")
                                   + QStringLiteral(" PDC_Data_Fatura, PDC_NotaFiscal) SELECT ") + valores.join(QStringLiteral(", "))
                                   + QStringLiteral(" FROM QVR_PRODUCAO") + ordem);
            if (entregas != 1)
                throw db::DbError(QString::fromUtf8("a linha da entrega não foi gravada"));
            // The notices name the prices and the product the delivery row took.
            const double precoServ = digitado(QStringLiteral("PDC_Preco_Serv")) ? numeros[1] : numeroGravado("PDC_PRECO_SERV");
            const double precoProd = digitado(QStringLiteral("PDC_Preco_Prod")) ? numeros[2] : numeroGravado("PDC_PRECO_PROD");
            // The delivery's notices go with it: never a delivery whose announcement was lost.
            if (!avisaEntrega(quantidade, entrega, precoServ, precoProd, nomes, semDestinatario, semGerencia))
                throw std::runtime_error("o aviso da entrega não foi posto na fila de e-mails");
            if (vincula)
                vinculaGatewayEntregue(c, portal, d, entrega);
            t.commit();
            m_equipRest = novo;
        }
    } catch (const GravacaoRecusada& e) {
        GravaLog(log + DescricaoErro(e));
        return r;
    } catch (const std::exception& e) {
        GravaLog(log + DescricaoErro(e));
        r.aviso = QString::fromUtf8("Não foi possível registrar a entrega: ") + DescricaoErro(e);
        return r;
    }
    r.gravada = true;
    if (vincula)
        r.portalRecebeu = portal.envia();
    if (semDestinatario)
        MsgBox(QString::fromUtf8("Não foi possível enviar email comunicando a baixa da OP"), vbExclamation);
    r.semAvisoFatura = semGerencia;
    if (semGerencia)
        MsgBox(QString::fromUtf8(kMsgEmailFaturaOP), vbExclamation);
    return r;
}

bool frmOrdemProducao::avisaEntrega(long quantidade, const QDateTime& entrega, double precoServ, double precoProd, const NomesEntrega& nomes,
                                    bool& semDestinatario, bool& semGerencia)
{
    // Without an address for deliveries there is nobody to tell: nothing refused, the user told after.
    semDestinatario = rt::Trim(strEmailEntregaOP).size() < 5;
    const QString valor = QStringLiteral("R$ ") + rt::Format((precoServ + precoProd) * double(quantidade), u"##,###,##0.00");
    const QString& num = nomes.numero;
    const QString br = QStringLiteral("vbCrLf");
    const QString corpo = br + QStringLiteral("Registramos a entrega da OP abaixo:") + br + br + QStringLiteral("OP num. : ") + num
                          + br + QStringLiteral("Data    : ") + rt::Format(rt::Now(), u"dd/mm/yyyy hh:mm") + br
                          + QStringLiteral("Cliente : ") + nomes.fantasia + br + QStringLiteral("R.Social: ")
                          + nomes.razaoSocial + br + QStringLiteral("Quant.  : ") + rt::Format(double(quantidade), u"#####0")
                          + br + QStringLiteral("Produto : ") + nomes.produto + br + QStringLiteral("Valor   : ")
                          + valor + br + br + br;
    if (!semDestinatario
        && PoeEmailnaTabela(strEmailEntregaOP, QStringLiteral("OP ") + num + QStringLiteral(" entregue - ") + valor, corpo, QString())
               != reEmailNaFila)
        return false;
    const AvisoFaturaOP fatura = EnviaEmail_Fatura_OP(entrega, TextoParaInteiro(num), quantidade, precoServ, precoProd, nomes.fantasia,
                                                      nomes.razaoSocial, nomes.produto);
    semGerencia = fatura == AvisoFaturaOP::SemDestinatario;
    return fatura != AvisoFaturaOP::Falhou;
}

void frmOrdemProducao::cmdExcluir_Click()
{
    // Deleted only while it is still the order of the company the editor was opened under.
    if (ConfirmaExclusaoOP(QStringLiteral("QVR_PRODUCAO"), m_idOP, m_idEmpresa))
        unload();
}
