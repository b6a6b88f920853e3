#include "production/frmBaixaOP.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/forms/OrigemForm.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "customers/records/modCacheEmpresas.h"
#include "portal/gateways/frmLocalizaController.h"
#include "portal/services/modGateways.h"
#include "shell/modINI.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmBaixaOP);

int intBotaoBaixaOP = 0;

namespace {

const QString kNomeBaixa = QStringLiteral("frmBaixaOP");
constexpr int kAlturaSemContrato = 5400;
constexpr int kAlturaComContrato = 6810;

QLineEdit* caixaBaixa(QWidget* pai, const char* nome, int tamanho)
{
    QLineEdit* c = NovaCaixaTexto(pai, QLatin1String(nome), tamanho);
    return c;
}

} // namespace

long ProdutoEntregaUnitaria()
{
    if (strArquivoINI.isEmpty())
        return kPadraoProdutoEntregaUnitaria;
    bool ok = false;
    const long id = LeIni(QLatin1String(kSecaoProducao), QLatin1String(kChaveProdutoEntregaUnitaria), strArquivoINI).trimmed().toLong(&ok);
    return ok ? id : kPadraoProdutoEntregaUnitaria;
}

frmBaixaOP::frmBaixaOP() : Form(kNomeBaixa)
{
    setWindowTitle(QString::fromUtf8("Baixa de Ordem de Produção"));
    montaTela();
}

void frmBaixaOP::montaTela()
{
    Label30 = NovoBanner(this, QString::fromUtf8("Baixa de Ordem de Produção"), QStringLiteral("Label30"));

    frmEmpresa = new QGroupBox(QStringLiteral("Dados do Equipamento Entregue"), this);
    frmEmpresa->setObjectName(QStringLiteral("frmEmpresa"));
    // The remaining quantity arrives grouped ("1.500"); typed, "1.500,00" fits whole.
    txtQtdeBaixa = caixaBaixa(frmEmpresa, "txtQtdeBaixa", 9);
    txtQtdeBaixa->setAlignment(Qt::AlignRight);
    InstalaFiltros(txtQtdeBaixa, fiInteiro);
    txtDataBaixa = caixaBaixa(frmEmpresa, "txtDataBaixa", 10);
    // The gateway's data as long as the portal's gateway row holds it (the delivery row holds more).
    txtNumSerie = caixaBaixa(frmEmpresa, "txtNumSerie", 30);
    txtMacAddress = caixaBaixa(frmEmpresa, "txtMacAddress", 30);
    txtVersao = caixaBaixa(frmEmpresa, "txtVersao", 20);
    txtNumTelefone = caixaBaixa(frmEmpresa, "txtNumTelefone", 20);
    cboOperadora = new QComboBox(frmEmpresa);
    cboOperadora->setObjectName(QStringLiteral("cboOperadora"));
    txtObs = caixaBaixa(frmEmpresa, "txtObs", 255);
    // The columns of the delivery row these boxes are written to.
    DefineTag(txtNumSerie, QStringLiteral("PDC_NumSerie"));
    DefineTag(txtMacAddress, QStringLiteral("PDC_MacAddress"));
    DefineTag(txtVersao, QStringLiteral("PDC_Versao"));
    DefineTag(txtObs, QStringLiteral("PDC_Observacao"));

    auto rot = [](const QString& t, QWidget* p) { return new QLabel(t, p); };
    auto* ge = new QGridLayout(frmEmpresa);
    ge->addWidget(rot(QStringLiteral("Quant. entegue"), frmEmpresa), 0, 0);
    ge->addWidget(txtQtdeBaixa, 0, 1);
    ge->addWidget(rot(QStringLiteral("Data de Entrega"), frmEmpresa), 0, 2);
    ge->addWidget(txtDataBaixa, 0, 3);
    ge->addWidget(rot(QStringLiteral("N.Serie"), frmEmpresa), 1, 0);
    ge->addWidget(txtNumSerie, 1, 1);
    ge->addWidget(rot(QStringLiteral("ID"), frmEmpresa), 1, 2);
    ge->addWidget(txtMacAddress, 1, 3);
    ge->addWidget(rot(QString::fromUtf8("Versão"), frmEmpresa), 2, 0);
    ge->addWidget(txtVersao, 2, 1);
    ge->addWidget(rot(QString::fromUtf8("Número (com DDD)"), frmEmpresa), 3, 0);
    ge->addWidget(txtNumTelefone, 3, 1);
    ge->addWidget(rot(QStringLiteral("Operadora"), frmEmpresa), 3, 2);
    ge->addWidget(cboOperadora, 3, 3);
    ge->addWidget(rot(QString::fromUtf8("Observações"), frmEmpresa), 4, 0);
    ge->addWidget(txtObs, 4, 1, 1, 3);

    frameContrato = new QGroupBox(QString::fromUtf8("Dados do Contrato de Monitoração (se aplicável)"), this);
    frameContrato->setObjectName(QStringLiteral("frameContrato"));
    cboContrato = new QComboBox(frameContrato);
    cboContrato->setObjectName(QStringLiteral("cboContrato"));
    cboContrato->setMinimumWidth(260);
    cmdControlador = new QPushButton(QStringLiteral("&Localizar"), frameContrato);
    cmdControlador->setObjectName(QStringLiteral("cmdControlador"));
    cmdControlador->setAutoDefault(false);
    lblControlador = new QLabel(QString::fromUtf8("Não Definido"), frameContrato);
    lblControlador->setObjectName(QStringLiteral("lblControlador"));
    auto* gc = new QGridLayout(frameContrato);
    gc->addWidget(rot(QStringLiteral("Contrato/Anexo"), frameContrato), 0, 0);
    gc->addWidget(cboContrato, 0, 1, 1, 2);
    gc->addWidget(rot(QStringLiteral("Controlador:"), frameContrato), 1, 0);
    gc->addWidget(lblControlador, 1, 1);
    gc->addWidget(cmdControlador, 1, 2);
    gc->setColumnStretch(1, 1);

    cmdSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    for (QPushButton* b : {cmdSalvar, cmdCancelar})
        b->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdSalvar);
    botoes->addWidget(cmdCancelar);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(Label30);
    principal->addWidget(frmEmpresa);
    principal->addWidget(frameContrato);
    principal->addStretch();
    principal->addLayout(botoes);

    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
    connect(cmdControlador, &QPushButton::clicked, this, [this] { cmdControlador_Click(); });

    for (QLineEdit* c : {txtQtdeBaixa, txtNumSerie, txtMacAddress, txtVersao, txtObs, txtNumTelefone})
        c->installEventFilter(this);
    // The SIM line keeps its digits only.
    ReescreveAoSair(txtNumTelefone, ApenasDigitos);
    setMinimumWidth(TwipsParaPixels(7200));
}

void frmBaixaOP::ajustaAltura(int twips)
{
    setMinimumHeight(0);
    setHeight(twips);
}

void frmBaixaOP::Form_Load()
{
    intBotaoBaixaOP = 2;
    txtQtdeBaixa->setText(QStringLiteral("1"));
    txtDataBaixa->setText(rt::Format(rt::Now(), u"dd/mm/yyyy"));
    for (QLineEdit* c : {txtMacAddress, txtNumSerie, txtVersao, txtObs})
        c->clear();
    lngIDContrato = 0;
    lngNumContrato = 0;
    lngIdController = 0;
    PreencheCboContratos();
    if (cboContrato->count() == 1)
        cboContrato->setCurrentIndex(0);
    PreencheCboOperadora(this);
    cboOperadora->setCurrentIndex(-1);
}

void frmBaixaOP::DefineEmpresa(long lngIDEmpresa)
{
    m_idEmpresa = lngIDEmpresa;
    // The name proposes the gateway picker's search, which the user reads and changes; one that could
    // not be read proposes none, and the log says why.
    bool leuNome = true;
    m_palavraBusca = RetornaNomeFantasia(lngIDEmpresa, &leuNome).trimmed();
    if (!leuNome)
        m_palavraBusca.clear();
    const qsizetype branco = m_palavraBusca.indexOf(u' ');
    if (branco >= 1)
        m_palavraBusca = m_palavraBusca.left(branco);
    // The window is already loaded when its opener names the company: its contracts come in now.
    PreencheCboContratos();
    if (cboContrato->count() == 1)
        cboContrato->setCurrentIndex(0);
}

void frmBaixaOP::PreencheCboContratos()
{
    const QString empresa = QString::number(m_idEmpresa);
    const QString sql = QStringLiteral("SELECT NUM_CONTRATO_CONT, NUM_ANEXO_CONT, IDEMPRESA_CONT, DESCRICAO_CONT, ID_CONTRATO "
                                       "FROM QVR_CONTRATOS WHERE (IDEMPRESA_CONT=")
                        + empresa + QStringLiteral(" OR IDEMPRESA_INST=") + empresa
                        + QStringLiteral(") AND CONTROLLERID=0 AND (QTDE_ITEM_1<>0 OR QTDE_ITEM_2<>0 OR QTDE_ITEM_3<>0 OR "
                                         "QTDE_ITEM_4<>0 OR QTDE_ITEM_5<>0 OR QTDE_ITEM_6<>0) "
                                         "ORDER BY NUM_CONTRATO_CONT, NUM_ANEXO_CONT");
    bool achou = false;
    m_contratosLidos = ConsultaPrimeiraLinha(cnLocal, sql, kNomeBaixa + QStringLiteral(".PreencheCboContratos - Erro: "), [&](db::Recordset& rs) {
        achou = true;
        m_contratos.clear();
        cboContrato->clear();
        frameContrato->setEnabled(true);
        ajustaAltura(kAlturaComContrato);
        for (; !rs.eof(); rs.moveNext()) {
            EntradaContrato e;
            e.numContrato = long(rs.field(0).toLong());
            e.numAnexo = long(rs.field(1).toLong());
            e.idEmpresa = long(rs.field(2).toLong());
            e.descricao = rs.field(3).toString();
            e.idContrato = long(rs.field(4).toLong());
            AdicionaItem(cboContrato, rt::Format(double(e.numContrato), u"##000") + QLatin1Char('/')
                                 + rt::Format(double(e.numAnexo), u"##000") + QLatin1Char(' ') + e.descricao.trimmed());
            m_contratos.append(e);
        }
        cboContrato->setCurrentIndex(-1);
    });
    // Not "no contract": the combo is marked as not read, the frame is not disabled as for none, and
    // "Salvar" refuses.
    MarcaLeituraIncompleta(cboContrato, !m_contratosLidos, QStringLiteral("os contratos da empresa"));
    if (!m_contratosLidos) {
        m_contratos.clear();
        cboContrato->clear();
        frameContrato->setEnabled(true);
        ajustaAltura(kAlturaComContrato);
    } else if (!achou) {
        frameContrato->setEnabled(false);
        ajustaAltura(kAlturaSemContrato);
    }
}

void frmBaixaOP::Form_Activate()
{
    if (lngIdController == 0)
        lblControlador->setText(QString::fromUtf8("Não definido"));
    txtQtdeBaixa->setEnabled(false);
    m_qtdeRestante = 0;
    bool quantidadeLivre = false;
    if (Form* op = Forms::find(QStringLiteral("frmOrdemProducao"))) {
        auto* produto = op->findChild<QComboBox*>(QStringLiteral("cboProduto"));
        auto* restante = op->findChild<QLineEdit*>(QStringLiteral("txtQtdeRestante"));
        // Without a selected product there is nothing to compare: one unit, as for the fixed product.
        if (produto && restante && produto->currentIndex() >= 0
            && produto->currentData().toLongLong() != ProdutoEntregaUnitaria()) {
            txtQtdeBaixa->setText(restante->text());
            txtQtdeBaixa->setEnabled(true);
            // Shown grouped ("1.500"): read as the box shows it, not up to its first point; a remainder
            // the order shows that does not read leaves nothing to deliver.
            const auto lido = InteiroDigitado(restante->text());
            m_qtdeRestante = lido ? *lido : 0;
            quantidadeLivre = true;
        }
    }
    if (!quantidadeLivre)
        txtQtdeBaixa->setText(QStringLiteral("1"));

    if (lngNumContrato <= 0) {
        cboContrato->setEnabled(true);
    } else if (cboContrato->count() > 0) {
        for (int i = 0; i < m_contratos.size(); ++i) {
            if (m_contratos.at(i).numContrato == lngNumContrato) {
                cboContrato->setCurrentIndex(i);
                break;
            }
        }
        cboContrato->setEnabled(false);
    }
    cmdSalvar->setFocus();
}

bool frmBaixaOP::validaEntrega()
{
    // The openers store these as they stand: a quantity they cannot deliver or a date that is not a
    // date would corrupt the order or the gateway's delivery record.
    if (txtQtdeBaixa->isEnabled()) {
        const std::optional<long> lida = InteiroDaCaixa(txtQtdeBaixa, QStringLiteral("Quantidade"));
        if (!lida)
            return false;
        const long qtde = *lida;
        if (qtde < 1 || qtde > m_qtdeRestante) {
            MsgBox(QString::fromUtf8("Quantidade inválida: informe um número inteiro de 1 a %1.").arg(m_qtdeRestante), vbExclamation);
            txtQtdeBaixa->setFocus();
            return false;
        }
    }
    if (!DataDigitada(txtDataBaixa->text())) {
        MsgBox(QString::fromUtf8("Data inválida !!!"), vbExclamation);
        txtDataBaixa->setFocus();
        return false;
    }
    return true;
}

void frmBaixaOP::cmdSalvar_Click()
{
    if (!validaEntrega())
        return;
    // The delivery would be recorded without its contract, and an opener's preset contract wiped.
    if (!m_contratosLidos) {
        MsgBox(QString::fromUtf8("Não foi possível ler os contratos da empresa no banco de dados: a entrega não foi "
                                 "registrada."),
               vbExclamation);
        return;
    }
    intBotaoBaixaOP = 1;
    if (!frameContrato->isEnabled()) {
        lngIDContrato = 0;
        lngNumContrato = 0;
        lngIdController = 0;
    } else {
        const int i = cboContrato->currentIndex();
        if (i >= 0 && i < m_contratos.size()) {
            lngIDContrato = m_contratos.at(i).idContrato;
            lngNumContrato = m_contratos.at(i).numContrato;
        }
    }
    // Stays loaded: the opener reads the boxes and unloads it.
    hide();
}

void frmBaixaOP::cmdCancelar_Click()
{
    intBotaoBaixaOP = 2;
    unload();
}

bool frmBaixaOP::Form_Unload()
{
    intBotaoBaixaOP = 2;
    lngTempoOcioso = 0;
    return true;
}

void frmBaixaOP::cmdControlador_Click()
{
    const QString nome = QStringLiteral("frmLocalizaController");
    auto* picker = CarregaJanelaLivre<frmLocalizaController>(nome);
    if (!picker)
        return;
    picker->RecebeFormOrigem(short(ofEntregaOP2));
    picker->RecebeNomeGW(m_palavraBusca);
    picker->exec();
    Forms::unload(nome);
    Form_Activate();
}

bool frmBaixaOP::eventFilter(QObject* obj, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape) {
            cmdCancelar_Click();
            return true;
        }
        if (obj == txtNumTelefone) {
            const QString t = k->text();
            if (!t.isEmpty() && t.at(0).isPrint() && !(t.at(0) >= u'0' && t.at(0) <= u'9'))
                QApplication::beep();
        }
    }
    return Form::eventFilter(obj, e);
}
