#include "production/frmOrdemProducao.h"

#include "billing/invoices/modCondPgto.h"
#include "contracts/registry/modAbreContrato.h"
#include "contracts/registry/modContratos.h"
#include "core/app/Globals.h"
#include "core/app/modEmail.h"
#include "core/app/modExecucao.h"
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
#include "shell/modCombosEquipe.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

REGISTRA_FORM(frmOrdemProducao);
REGISTRA_EDITOR(ctOrdensProducao, [](long acao, long id) {
    Forms::get<frmOrdemProducao>(QStringLiteral("frmOrdemProducao"))->DefineAcaoOP(acao, id);
});

namespace {

const QString kNomeOP = QStringLiteral("frmOrdemProducao");

// Enter in a chooser moves on, as in the boxes; the key still reaches the combo.
class EnterNoCombo : public QObject {
public:
    explicit EnterNoCombo(QComboBox* combo) : QObject(combo) { combo->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter)
                EnterParaTab(13);
        }
        return false;
    }
};

QLineEdit* caixaOP(QWidget* pai, const char* nome, int tamanho, const char* tag = nullptr,
                   Qt::Alignment alinhamento = Qt::AlignLeft)
{
    QLineEdit* c = NovaCaixaTexto(pai, QLatin1String(nome), tamanho);
    if (tag)
        DefineTag(c, QLatin1String(tag));
    c->setAlignment(alinhamento | Qt::AlignVCenter);
    return c;
}

QLineEdit* exibicao(QWidget* pai, const char* nome, int tamanho, Qt::Alignment alinhamento = Qt::AlignLeft)
{
    QLineEdit* c = caixaOP(pai, nome, tamanho, nullptr, alinhamento);
    c->setEnabled(false);
    return c;
}

QComboBox* comboOP(QWidget* pai, const char* nome, const char* tag = nullptr)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    if (tag)
        DefineTag(c, QLatin1String(tag));
    return c;
}

// Selects the first entry whose text equals the name ignoring case; none when there is no such entry.
void selecionaPorTexto(QComboBox* combo, const QString& nome)
{
    const QString procurado = nome.toUpper();
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).toUpper() == procurado) {
            combo->setCurrentIndex(i);
            return;
        }
    combo->setCurrentIndex(-1);
}

bool ehOutros(const QComboBox* combo)
{
    return combo->currentIndex() >= 0 && combo->currentText().toUpper() == QLatin1String("OUTROS...");
}

} // namespace

frmOrdemProducao::frmOrdemProducao() : Form(kNomeOP)
{
    setWindowTitle(QString::fromUtf8("Detalhes da Ordem de Produção"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* titulo = new QLabel(QString::fromUtf8("Ordem de Produção"), this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titulo->setFont(f);

    // Company block (display only).
    auto* fraEmpresa = new QGroupBox(QStringLiteral("Empresa"), this);
    fraEmpresa->setObjectName(QStringLiteral("fraEmpresa"));
    txtNomeFantasia = exibicao(fraEmpresa, "txtNomeFantasia", 128);
    txtRazaoSocial = exibicao(fraEmpresa, "txtRazaoSocial", 128);
    txtEndereco = exibicao(fraEmpresa, "txtEndereco", 128);
    txtCidade = exibicao(fraEmpresa, "txtCidade", 40);
    txtCEP = exibicao(fraEmpresa, "txtCEP", 9);
    cboEstado = comboOP(fraEmpresa, "cboEstado");
    cboEstado->setEnabled(false);
    txtTelefone = exibicao(fraEmpresa, "txtTelefone", 20);
    txtFax = exibicao(fraEmpresa, "txtFax", 20);
    cboCondPgto = comboOP(fraEmpresa, "cboCondPgto");
    auto rot = [](const QString& t, QWidget* p) { return new QLabel(t, p); };
    auto* ge = new QGridLayout(fraEmpresa);
    ge->addWidget(rot(QStringLiteral("Nome Fantasia"), fraEmpresa), 0, 0);
    ge->addWidget(txtNomeFantasia, 0, 1, 1, 3);
    ge->addWidget(rot(QString::fromUtf8("Razão Social"), fraEmpresa), 0, 4);
    ge->addWidget(txtRazaoSocial, 0, 5, 1, 3);
    ge->addWidget(rot(QString::fromUtf8("Endereço"), fraEmpresa), 1, 0);
    ge->addWidget(txtEndereco, 1, 1, 1, 3);
    ge->addWidget(rot(QStringLiteral("Cidade"), fraEmpresa), 1, 4);
    ge->addWidget(txtCidade, 1, 5);
    ge->addWidget(rot(QStringLiteral("Estado"), fraEmpresa), 1, 6);
    ge->addWidget(cboEstado, 1, 7);
    ge->addWidget(rot(QStringLiteral("CEP"), fraEmpresa), 2, 0);
    ge->addWidget(txtCEP, 2, 1);
    ge->addWidget(rot(QStringLiteral("Telefone"), fraEmpresa), 2, 2);
    ge->addWidget(txtTelefone, 2, 3);
    ge->addWidget(rot(QStringLiteral("Fax"), fraEmpresa), 2, 4);
    ge->addWidget(txtFax, 2, 5);
    ge->addWidget(rot(QString::fromUtf8("Padrão Pagamento"), fraEmpresa), 2, 6);
    ge->addWidget(cboCondPgto, 2, 7);

    // The order.
    auto* fraOP = new QGroupBox(QString::fromUtf8("Ordem de Produção"), this);
    fraOP->setObjectName(QStringLiteral("fraOP"));
    Label3 = rot(QString::fromUtf8("Número da OP"), fraOP);
    Label3->setObjectName(QStringLiteral("Label3"));
    txtNumOP = exibicao(fraOP, "txtNumOP", 15, Qt::AlignRight);
    dtpDataPedido = new QDateEdit(fraOP);
    dtpDataPedido->setObjectName(QStringLiteral("dtpDataPedido"));
    DefineTag(dtpDataPedido, QStringLiteral("PDC_Data_Pedido"));
    dtpDataPedido->setCalendarPopup(true);
    dtpDataPedido->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    txtPedido = caixaOP(fraOP, "txtPedido", 50, "PDC_Pedido");
    cboProduto = comboOP(fraOP, "cboProduto", "PDC_IDProduto");
    txtVendedor = caixaOP(fraOP, "txtVendedor", 50, "PDC_Vendedor");
    txtQtde = caixaOP(fraOP, "txtQtde", 5, "PDC_Quantidade", Qt::AlignRight);
    txtPrazo = caixaOP(fraOP, "txtPrazo", 4, "PDC_Prazo_Entrega", Qt::AlignRight);
    txtQtdeRestante = exibicao(fraOP, "txtQtdeRestante", 5, Qt::AlignRight);
    txtPrecoProd = caixaOP(fraOP, "txtPrecoProd", 20, "PDC_Preco_Prod");
    txtIPI = caixaOP(fraOP, "txtIPI", 4, "PDC_IPI");
    txtPrecoServ = caixaOP(fraOP, "txtPrecoServ", 20, "PDC_Preco_Serv");
    txtISS = caixaOP(fraOP, "txtISS", 4, "PDC_ISS");
    cboAutor = comboOP(fraOP, "cboAutor", "PDC_IdAutor");
    txtPrioridade = caixaOP(fraOP, "txtPrioridade", 1, "PDC_Prioridade", Qt::AlignHCenter);
    cboCondPgtoOp = comboOP(fraOP, "cboCondPgtoOp");
    txtCodigoBaan = caixaOP(fraOP, "txtCodigoBaan", 10, "CODIGO_ERP");
    lblContrato = rot(QStringLiteral("Contrato"), fraOP);
    lblContrato->setObjectName(QStringLiteral("lblContrato"));
    lblContrato->installEventFilter(this);
    txtNumContrato = exibicao(fraOP, "txtNumContrato", 15, Qt::AlignHCenter);
    txtObs01 = caixaOP(fraOP, "txtObs01", 256, "PDC_Obs");
    txtLocalEntrega = caixaOP(fraOP, "txtLocalEntrega", 256, "PDC_Local_Entrega");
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
    // Printing, delivery and deletion come with their own screens; until then they stay disabled.
    cmdPrinter->setEnabled(false);
    cmdBaixar->setEnabled(false);
    cmdExcluir->setEnabled(false);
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
        {txtNomeFantasia, 240}, {txtRazaoSocial, 280}, {txtEndereco, 240}, {txtCidade, 170}, {txtCEP, 90},
        {txtTelefone, 120}, {txtFax, 120}, {txtNumOP, 90}, {txtQtde, 80}, {txtQtdeRestante, 80}, {txtPrazo, 50},
        {txtPrecoProd, 120}, {txtPrecoServ, 120}, {txtIPI, 60}, {txtISS, 60}, {txtPrioridade, 35},
        {txtCodigoBaan, 120}, {txtNumContrato, 90}, {cboCondPgto, 150}, {cboEstado, 60}};
    for (const auto& [w, largura] : larguras)
        w->setMinimumWidth(largura);

    InstalaRegrasCamposOP(this);
    new EnterNoCombo(cboProduto);
    new EnterNoCombo(cboAutor);
    QWidget* ordem[] = {txtPedido, cboProduto, txtVendedor, txtQtde, txtPrazo, txtPrecoProd, txtIPI, txtPrecoServ,
                        txtISS, cboAutor, txtObs01, txtObs, txtLocalEntrega, cmdSalvar, cmdPrinter, txtNumOP,
                        dtpDataPedido};
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
    txtObs->setTabChangesFocus(true);

    connect(cmdSalvar, &QPushButton::clicked, this, &frmOrdemProducao::cmdSalvar_Click);
    connect(cboAutor, &QComboBox::activated, this, [this](int) { cboAutor_Click(); });
    connect(cboProduto, &QComboBox::activated, this, [this](int) { cboProduto_Click(); });
}

void frmOrdemProducao::Form_Load()
{
    setHeight(7680);
    m_numContrato = 0;
    Limpar_Dados(this);
    PreencheCboUF(this);
    PreencheCboAutor(this, m_acao);
    for (QComboBox* c : {cboCondPgto, cboCondPgtoOp}) {
        try {
            PreencheCboCondPgto(c);
        } catch (const std::exception& e) {
            GravaLog(kNomeOP + QStringLiteral(".Form_Load - Erro: ") + DescricaoErro(e));
        }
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
    PreencheCboProduto(this, Acao == aeEditar);
    PreencheCboAutor(this, m_acao);
}

void frmOrdemProducao::RecebeIdEmpresaOP(long lngIdEmp)
{
    m_idEmpresa = lngIdEmp;
}

void frmOrdemProducao::AutorNovo(long lngIdAutor, const QString& strNomeAutor)
{
    m_idAutorNovo = lngIdAutor;
    m_nomeAutorNovo = strNomeAutor;
}

void frmOrdemProducao::ProdutoNovo(long lngIdProd, const QString& strNomeProd)
{
    m_idProdNovo = lngIdProd;
    m_nomeProdNovo = strNomeProd;
}

void frmOrdemProducao::FormaPagtoNovo(long lngIdForma, const QString& strNomeForma)
{
    m_idFormaNovo = lngIdForma;
    m_nomeFormaNovo = strNomeForma;
}

void frmOrdemProducao::showEvent(QShowEvent* e)
{
    Form::showEvent(e);
    if (!e->spontaneous() && m_preparar) {
        m_preparar = false;
        preparaModo();
    }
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
        cboCondPgto->setEnabled(false);
        BuscaOrdemProducaoEdicao(m_idOP);
        if (m_baixa)
            for (QWidget* w : std::initializer_list<QWidget*>{txtQtde, dtpDataPedido, txtPedido, txtVendedor,
                                                              txtPrioridade, txtPrazo, cboAutor})
                w->setEnabled(false);
        if (m_faturado)
            for (QWidget* w : std::initializer_list<QWidget*>{txtPrecoProd, txtIPI, txtPrecoServ, txtISS, txtObs01,
                                                              cboCondPgtoOp, txtLocalEntrega, txtCodigoBaan})
                w->setEnabled(false);
    } else {
        Label3->setVisible(false);
        txtNumOP->setVisible(false);
        MostraEmpresaOP(m_idEmpresa, this);
        dtpDataPedido->setDate(QDate::currentDate());
        cboCondPgto->setEnabled(true);
    }
}

void frmOrdemProducao::BuscaOrdemProducaoEdicao(long id)
{
    if (id == 0)
        return;
    MostraEmpresaOP(m_idEmpresa, this);
    bool achou = false;
    ConsultaPrimeiraLinha(
        cnLocal, MontaQuerySelecao(QStringLiteral("QVR_PRODUCAO"), id),
        QStringLiteral("frmOrdemProducao :: BuscaOrdemProducaoEdicao :: Erro: "), [&](db::Recordset& rs) {
            achou = true;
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
            txtObs->setPlainText(campo("PDC_OBS_2").toString());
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
    if (!achou && cnLocal && cnLocal->isOpen()) {
        GravaLog(kNomeOP + QString::fromUtf8(".BuscaOrdemProducaoEdicao - Erro: não foi encontrada a OP"));
        MsgBox(QString::fromUtf8(" Não foi possível Editar a OP selecionada."), vbCritical);
    }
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

bool frmOrdemProducao::Salvar_Dados_OrdemProducao()
{
    const QString log = kNomeOP + QStringLiteral(".Salvar_Dados_OrdemProducao - Erro: ");
    if (TextoParaInteiro(txtPrioridade->text()) == 0)
        txtPrioridade->setText(QStringLiteral("3"));
    if (cboProduto->currentText().isEmpty() || TextoParaInteiro(txtQtde->text()) == 0 || cboAutor->currentText().isEmpty()) {
        MsgBox(QString::fromUtf8(" Os campos Produto, Quantidade e Autor são obrigatórios ! ") + QStringLiteral("\r\n")
                   + QString::fromUtf8(" Favor preenchê-los !!!"),
               vbCritical, QStringLiteral("Gestrix"));
        return false;
    }
    // Prices and rates must be numbers, and the order needs a payment condition.
    double numeros[4] = {};
    QLineEdit* caixas[4] = {txtISS, txtPrecoServ, txtPrecoProd, txtIPI};
    for (int i = 0; i < 4; ++i) {
        const QString texto = caixas[i]->text();
        const auto v = texto.trimmed().isEmpty() ? std::optional<double>(0) : rt::CDbl(texto);
        if (!v) {
            GravaLog(log + QString::fromUtf8("Tipo incompatível em ") + caixas[i]->objectName());
            return false;
        }
        numeros[i] = *v;
    }
    long idForma = 0;
    if (!condicaoPagamento(idForma)) {
        GravaLog(log + QString::fromUtf8("nenhuma forma de pagamento selecionada"));
        return false;
    }
    const long numero = RetornaNumOP();
    if (numero == 0)
        return false;

    const long quantidade = TextoParaInteiro(txtQtde->text());
    const QStringList valores = {
        QString::number(numero),
        QString::number(TextoParaInteiro(txtPrioridade->text())),
        SqlQuote(txtVendedor->text()),
        DblToStr(numeros[0]),
        DblToStr(numeros[1]),
        DblToStr(numeros[2]),
        DblToStr(numeros[3]),
        SqlQuote(txtObs->toPlainText()),
        QString::number(quantidade),
        QString::number(TextoParaInteiro(txtPrazo->text())),
        SqlQuote(txtObs01->text()),
        SqlQuote(txtPedido->text()),
        SqlQuote(txtLocalEntrega->text()),
        QString::number(idForma),
        QString::number(ItemData(cboAutor, cboAutor->currentIndex())),
        QString::number(ItemData(cboProduto, cboProduto->currentIndex())),
        FormatDateSQL(QDateTime(dtpDataPedido->date(), QTime(0, 0)), intTipoBanco, true),
        FormatNumSQL(2.89),
        QString::number(quantidade),
        QString::number(m_idEmpresa),
    };
    const QString sql = QStringLiteral(
                            "INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_Prioridade, PDC_Vendedor, PDC_ISS, PDC_Preco_Serv, "
                            "PDC_Preco_Prod, PDC_IPI, PDC_OBS_2, PDC_Quantidade, PDC_Prazo_Entrega, PDC_Obs, PDC_Pedido, "
                            "PDC_Local_Entrega, PDC_IDFormaPagto, PDC_IdAutor, PDC_IDProduto, PDC_Data_Pedido, PDC_Dolar, "
                            "PDC_Equip_Rest, PDC_IDEmpresa, PDC_Baixa, PDC_Faturado) VALUES (")
        + valores.join(QStringLiteral(", ")) + QStringLiteral(", 0, 0)");
    if (!cnLocal || !ExecutaSQL(*cnLocal, sql)) {
        GravaLog(log + QString::fromUtf8("instrução não executada"));
        return false;
    }
    m_precoServ = numeros[1];
    m_precoProd = numeros[2];

    const double valor = double(quantidade) * (m_precoServ + m_precoProd);
    const QString textoValor = QStringLiteral("R$ ") + rt::Format(valor, u"##,###,##0.00");
    const QString num = rt::Format(double(numero), u"######0");
    const QString br = QStringLiteral("vbCrLf");
    const QString assunto = QStringLiteral("OP ") + num + QStringLiteral(" cadastrada - ") + textoValor;
    const QString mensagem = br + cboAutor->currentText().trimmed() + QStringLiteral(" cadastrou a OP abaixo:") + br + br
        + QStringLiteral("OP num. : ") + num + br + QStringLiteral("Data    : ")
        + rt::Format(QDateTime::currentDateTime(), u"dd/mm/yyyy hh:mm") + br + QStringLiteral("Vendedor: ")
        + txtVendedor->text() + br + QStringLiteral("Cliente : ") + txtNomeFantasia->text() + br
        + QStringLiteral("R.Social: ") + txtRazaoSocial->text() + br + QStringLiteral("Quant.  : ")
        + rt::Format(double(quantidade), u"#####0") + br + QStringLiteral("Produto : ") + cboProduto->currentText() + br
        + QStringLiteral("Valor   : ") + textoValor + br + br + br;
    if (PoeEmailnaTabela(strEmailCoordProd, assunto, mensagem, QString()) != reEmailNaFila)
        MsgBox(QString::fromUtf8("Não foi possível enviar email comunicando a emissão da Ordem de Produção"),
               vbExclamation, QStringLiteral(" "));
    return true;
}

bool frmOrdemProducao::Atualiza_Dados_OrdemProducao()
{
    const QString log = kNomeOP + QStringLiteral(".Atualiza_Dados_OrdemProducao - Erro: ");
    QString lista;
    if (!Criar_String_Atualizacao(this, QStringLiteral("QVR_PRODUCAO"), lista) || lista.isEmpty()) {
        GravaLog(log + QString::fromUtf8("valor inválido"));
        MsgBox(QString::fromUtf8("Verifique os valores digitados: a Ordem de Produção não foi salva."), vbExclamation);
        return false;
    }
    QString sql = QStringLiteral(" UPDATE QVR_PRODUCAO SET ") + lista + QStringLiteral(", PDC_Dolar=") + FormatNumSQL(2.89);
    if (txtQtde->isEnabled())
        sql += QStringLiteral(", PDC_Equip_Rest=") + QString::number(TextoParaInteiro(txtQtde->text())) + QStringLiteral("\r\n");
    long idForma = 0;
    if (condicaoPagamento(idForma))
        sql += QStringLiteral(",PDC_IDFormaPagto=") + QString::number(idForma);
    sql += QStringLiteral(" WHERE  PDC_IDOP=") + QString::number(m_idOP);
    if (!cnLocal || !ExecutaSQL(*cnLocal, sql)) {
        GravaLog(log + QString::fromUtf8("instrução não executada"));
        return false;
    }
    return true;
}

void frmOrdemProducao::cboAutor_Click()
{
    if (!ehOutros(cboAutor))
        return;
    if (Form* dialogo = Forms::load(QStringLiteral("frmAutor")))
        dialogo->exec();
    if (m_nomeAutorNovo.isEmpty()) {
        cboAutor->setCurrentIndex(-1);
        return;
    }
    PreencheCboAutor(this, m_acao);
    selecionaPorTexto(cboAutor, m_nomeAutorNovo);
}

void frmOrdemProducao::cboProduto_Click()
{
    if (ehOutros(cboProduto)) {
        if (auto* editor = Forms::get<frmProdutos>(QStringLiteral("frmProdutos"))) {
            editor->ChamaProdutoOP(true);
            editor->RecebeFormOrigem(ofOrdemProducao);
            editor->exec();
        }
        if (m_nomeProdNovo.isEmpty()) {
            cboProduto->setCurrentIndex(-1);
        } else {
            PreencheCboProduto(this, false);
            selecionaPorTexto(cboProduto, m_nomeProdNovo);
        }
    }
    if (m_acao == aeNovo)
        copiaPrecos();
}

void frmOrdemProducao::copiaPrecos()
{
    double prod = 0, serv = 0, ipi = 0, iss = 0;
    if (cboProduto->currentIndex() >= 0)
        RetornaPrecos(ItemData(cboProduto, cboProduto->currentIndex()), prod, serv, ipi, iss);
    txtPrecoProd->setText(rt::Format(prod, u"###,###,##0.00"));
    txtPrecoServ->setText(rt::Format(serv, u"###,###,##0.00"));
    txtIPI->setText(rt::Format(ipi, u"#0.0"));
    txtISS->setText(rt::Format(iss, u"#0.0"));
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
