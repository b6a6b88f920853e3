#include "billing/accounts/frmNovaTransacao.h"
#include "core/app/DonosEntregues.h"

#include "billing/accounts/modContasCorrentes.h"
#include "billing/invoices/modCondPgto.h"
#include "contracts/registry/modAbreContrato.h"
#include "contracts/registry/modContratos.h"
#include "core/app/Globals.h"
#include "core/app/modRegravacao.h"
#include "core/app/modExecucao.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"
#include "shell/modDireitos.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace {

const QString kNomeNovaTransacao = QStringLiteral("frmNovaTransacao");
const QString kLedgerNT = QStringLiteral("frmContasCorrentes");
const QString kEditorEmpresaNT = QStringLiteral("frmEmpresasEdit");

QLineEdit* caixaNT(QWidget* pai, const QString& nome, int tamanho, bool leitura)
{
    auto* t = new QLineEdit(pai);
    t->setObjectName(nome);
    t->setMaxLength(tamanho);
    t->setReadOnly(leitura);
    return t;
}

} // namespace

frmNovaTransacao::frmNovaTransacao() : Form(kNomeNovaTransacao)
{
    setWindowTitle(QString::fromUtf8("Transação de Conta Corrente"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* fraEmpresa = new QGroupBox(QStringLiteral("Dados da Empresa"), this);
    fraEmpresa->setObjectName(QStringLiteral("fraEmpresa"));
    txtNomeFantasia = caixaNT(fraEmpresa, QStringLiteral("txtNomeFantasia"), 128, true);
    txtRazaoSocial = caixaNT(fraEmpresa, QStringLiteral("txtRazaoSocial"), 255, true);
    txtTelefone = caixaNT(fraEmpresa, QStringLiteral("txtTelefone"), 20, true);
    txtFax = caixaNT(fraEmpresa, QStringLiteral("txtFax"), 20, true);
    txtCidade = caixaNT(fraEmpresa, QStringLiteral("txtCidade"), 20, true);
    txtCNPJ = caixaNT(fraEmpresa, QStringLiteral("txtCNPJ"), 20, true);
    txtIE = caixaNT(fraEmpresa, QStringLiteral("txtIE"), 20, true);
    cboCondPgto = new QComboBox(fraEmpresa);
    cboCondPgto->setObjectName(QStringLiteral("cboCondPgto"));
    auto* ge = new QGridLayout(fraEmpresa);
    Label2 = new QLabel(QStringLiteral("Nome Fantasia:"), fraEmpresa);
    Label2->setObjectName(QStringLiteral("Label2"));
    auto rotuloE = [&](QLabel* l, const QString& texto, QWidget* w, int linha, int coluna, int largura = 1) {
        if (!l)
            l = new QLabel(texto, fraEmpresa);
        l->setBuddy(w);
        ge->addWidget(l, linha, coluna, Qt::AlignRight);
        ge->addWidget(w, linha, coluna + 1, 1, largura);
    };
    rotuloE(Label2, {}, txtNomeFantasia, 0, 0, 3);
    rotuloE(nullptr, QString::fromUtf8("Razão Social:"), txtRazaoSocial, 1, 0, 3);
    rotuloE(nullptr, QStringLiteral("Telefone:"), txtTelefone, 2, 0);
    rotuloE(nullptr, QStringLiteral("Fax:"), txtFax, 2, 2);
    rotuloE(nullptr, QStringLiteral("Cidade:"), txtCidade, 3, 0);
    rotuloE(nullptr, QStringLiteral("CNPJ:"), txtCNPJ, 3, 2);
    rotuloE(nullptr, QStringLiteral("I.Estadual:"), txtIE, 4, 0);
    rotuloE(nullptr, QStringLiteral("Pagamento:"), cboCondPgto, 4, 2);

    auto* fraTransacao = new QGroupBox(QString::fromUtf8("Dados da Transação"), this);
    fraTransacao->setObjectName(QStringLiteral("fraTransacao"));
    txtDataFatura = caixaNT(fraTransacao, QStringLiteral("txtDataFatura"), 20, false);
    txtNumContrato = caixaNT(fraTransacao, QStringLiteral("txtNumContrato"), 50, false);
    txtNumAnexo = caixaNT(fraTransacao, QStringLiteral("txtNumAnexo"), 12, false);
    txtValor = caixaNT(fraTransacao, QStringLiteral("txtValor"), 20, false);
    txtValor->setAlignment(Qt::AlignRight);
    txtDescricao = caixaNT(fraTransacao, QStringLiteral("txtDescricao"), 50, false);
    cboTipo = new QComboBox(fraTransacao);
    cboTipo->setObjectName(QStringLiteral("cboTipo"));
    txtDetalhes = new QPlainTextEdit(fraTransacao);
    txtDetalhes->setObjectName(QStringLiteral("txtDetalhes"));
    txtDetalhes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Statement lines are 75 fixed-width columns: they are not wrapped.
    txtDetalhes->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixa = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixa.setFamilies({QStringLiteral("Courier New"), fixa.family()});
    fixa.setPointSizeF(8.25);
    txtDetalhes->setFont(fixa);
    txtDetalhes->setMinimumWidth(fixa.pointSizeF() > 0 ? QFontMetrics(fixa).horizontalAdvance(QString(76, u'0')) : 480);
    lblContrato = new QLabel(QStringLiteral("Contrato:"), fraTransacao);
    lblContrato->setObjectName(QStringLiteral("lblContrato"));
    auto* gt = new QGridLayout(fraTransacao);
    auto rotuloT = [&](QLabel* l, const QString& texto, QWidget* w, int linha, int coluna, int largura = 1) {
        if (!l)
            l = new QLabel(texto, fraTransacao);
        l->setBuddy(w);
        gt->addWidget(l, linha, coluna, Qt::AlignRight);
        gt->addWidget(w, linha, coluna + 1, 1, largura);
    };
    rotuloT(nullptr, QStringLiteral("Data:"), txtDataFatura, 0, 0);
    rotuloT(nullptr, QStringLiteral("Tipo:"), cboTipo, 0, 2);
    rotuloT(lblContrato, {}, txtNumContrato, 1, 0);
    rotuloT(nullptr, QStringLiteral("Anexo:"), txtNumAnexo, 1, 2);
    rotuloT(nullptr, QStringLiteral("Valor:"), txtValor, 2, 0);
    rotuloT(nullptr, QString::fromUtf8("Descrição:"), txtDescricao, 3, 0, 3);
    auto* lblDetalhes = new QLabel(QStringLiteral("Detalhes:"), fraTransacao);
    lblDetalhes->setBuddy(txtDetalhes);
    gt->addWidget(lblDetalhes, 4, 0, Qt::AlignRight | Qt::AlignTop);
    gt->addWidget(txtDetalhes, 4, 1, 1, 3);

    cmdSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdSalvar->setDefault(true);
    cmdExcluir = new QPushButton(QStringLiteral("&Excluir"), this);
    cmdExcluir->setObjectName(QStringLiteral("cmdExcluir"));
    cmdExcluir->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmdExcluir);
    botoes->addWidget(cmdSalvar);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(fraEmpresa);
    principal->addWidget(fraTransacao, 1);
    principal->addLayout(botoes);

    for (QWidget* w : std::initializer_list<QWidget*>{txtDataFatura, txtNumContrato, txtNumAnexo, txtValor, txtDescricao, cboTipo,
                                                      txtDetalhes, lblContrato, Label2})
        w->installEventFilter(this);
    FormataDataAoSair(txtDataFatura, QStringLiteral("dd/mm/yyyy"));
    FormataNumeroAoSair(txtValor, QStringLiteral("###,###,##0.00"));
    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    connect(cmdExcluir, &QPushButton::clicked, this, [this] { cmdExcluir_Click(); });
}

REGISTRA_FORM(frmNovaTransacao);

void frmNovaTransacao::RecebeIdMovCC(long IDMovCC) { m_idMovCC = IDMovCC; }

void frmNovaTransacao::Form_Load()
{
    try {
        PreencheCboCondPgto(cboCondPgto);
    } catch (const std::exception& e) {
        GravaLog(kNomeNovaTransacao + QStringLiteral(".Form_Load - Erro: ") + DescricaoErro(e));
        AvisaCondicoesNaoLidas({cboCondPgto});
    }
    PreencheCboTipoMov(this);
    m_tipoContrato = -1;
    adjustSize();
    CentralizaForm(this);
}

void frmNovaTransacao::Form_Activate()
{
    cmdExcluir->setEnabled(VerificaPermissaoGerente() && m_idMovCC != 0);
    const auto contrato = InteiroDigitado(txtNumContrato->text());
    lblContrato->setCursor(contrato && *contrato > 0 ? Qt::WhatsThisCursor : Qt::ArrowCursor);
    if (lngIDEmpresaTR != 0)
        Label2->setCursor(VerificaFormCarregado(kEditorEmpresaNT) ? Qt::ArrowCursor : Qt::WhatsThisCursor);
}

bool frmNovaTransacao::eventFilter(QObject* alvo, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        QTimer::singleShot(0, this, [this] { unload(); });
        return true;
    }
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (alvo == lblContrato) {
            lblContrato_DblClick();
            return true;
        }
        if (alvo == Label2) {
            Label2_DblClick();
            return true;
        }
    }
    if (e->type() == QEvent::FocusIn) {
        if (auto* caixa = qobject_cast<QLineEdit*>(alvo);
            caixa && (caixa == txtDataFatura || caixa == txtNumContrato || caixa == txtNumAnexo || caixa == txtValor))
            QTimer::singleShot(0, caixa, [caixa] { caixa->selectAll(); });
    }
    return Form::eventFilter(alvo, e);
}

void frmNovaTransacao::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        unload();
        return;
    }
    Form::keyPressEvent(e);
}

void frmNovaTransacao::avisaLedger()
{
    if (Form* ledger = Forms::find(kLedgerNT))
        ledger->setProperty("MudouTransacao", true);
}

void frmNovaTransacao::cmdSalvar_Click()
{
    const auto data = DataDigitada(txtDataFatura->text());
    if (!data) {
        MsgBox(QString::fromUtf8("Data inválida !!!"), vbExclamation);
        txtDataFatura->setFocus();
        return;
    }
    const auto contrato = InteiroDigitado(txtNumContrato->text());
    const auto anexo = InteiroDigitado(txtNumAnexo->text());
    if (!contrato || !anexo) {
        MsgBox(QString::fromUtf8("Número de contrato ou de anexo inválido !!!"), vbExclamation);
        (contrato ? txtNumAnexo : txtNumContrato)->setFocus();
        return;
    }
    const auto valor = NumeroDigitado(txtValor->text());
    if (!valor) {
        MsgBox(QString::fromUtf8("Valor inválido !!!"), vbExclamation);
        txtValor->setFocus();
        return;
    }
    if (*contrato == 0)
        txtNumContrato->setText(QStringLiteral("0"));
    if (*anexo == 0)
        txtNumAnexo->setText(QStringLiteral("0"));

    avisaLedger();
    bool gravou = false;
    QString excluida;
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        c.clearErrors();
        if (m_idMovCC == 0) {
            // A new movement goes to the ledger's company while it still exists: the company is held
            // until the movement is stored.
            AvisoErroAdiado aviso;
            db::Transaction t(c);
            excluida = ConfereValor(c, EmpresaEntregue(lngIDEmpresaTR, QString::fromUtf8("A empresa desta conta corrente foi excluída")));
            if (!excluida.isEmpty())
                throw std::runtime_error("empresa excluída por outro usuário");
            const QString sql =
                QStringLiteral("INSERT INTO QVR_CONTAS_CORRENTES ( DATA_MOV, NUM_CONTRATO, NUM_ANEXO,  DESCRICAO, VALOR_MOV, DETALHES, TIPO,  "
                               "IDEMPRESA) VALUES (")
                + FormatDateSQL(rt::DataHora(data->date()), intTipoBanco, true) + QStringLiteral(", ") + QString::number(*contrato)
                + QStringLiteral(", ") + QString::number(*anexo) + QStringLiteral(", ") + SqlQuote(txtDescricao->text().trimmed())
                + QStringLiteral(", ") + FormatNumSQL(Trunca(*valor, 2)) + QStringLiteral(", ") + SqlQuote(Texto(txtDetalhes).trimmed())
                + QStringLiteral(", ") + QString::number(qMax(0, cboTipo->currentIndex())) + QStringLiteral(", ")
                + FormatNumSQL(double(lngIDEmpresaTR)) + QStringLiteral(") ");
            gravou = ExecutaSQL(c, sql) && c.errors().isEmpty();
            if (gravou)
                t.commit();
        } else {
            // Only what the user changed, over a movement still of this company and as closed (or open)
            // as it was loaded: one closed into an invoice or moved to another company meanwhile is
            // left alone.
            if (!m_fechamento) {
                MsgBox(QString::fromUtf8("Não foi possível ler a transação do banco de dados: nada foi gravado."), vbExclamation);
                return;
            }
            // The invoice number alone is a column like the others: another user's change of it is kept.
            EstadoFaturamento guarda;
            for (const QString& coluna : {QStringLiteral("CONCILIADO"), QStringLiteral("IDEMPRESA")})
                guarda.poeNumero(coluna, QVariant::fromValue(m_fechamento->numero(coluna)));
            const QList<ColunaRegistro> col = *colunas();
            if (RegravaRegistro(c, QStringLiteral("QVR_CONTAS_CORRENTES"), col, QStringLiteral("IDMOVTOCC=") + QString::number(m_idMovCC),
                                m_instantaneo ? &*m_instantaneo : nullptr, true, guarda.condicao())
                == Regravacao::SemLinha) {
                MsgBox(AvisoOutroUsuario(mudancaDaTransacao()), vbExclamation);
                return;
            }
            m_instantaneo = InstantaneoDe(col);
            gravou = true;
        }
    } catch (const std::exception& e) {
        if (excluida.isEmpty())
            GravaLog(kNomeNovaTransacao + QStringLiteral(".cmdSalvar_Click - Erro: ") + DescricaoErro(e));
    }
    if (!excluida.isEmpty()) {
        MsgBox(AvisoOutroUsuario(excluida), vbExclamation);
        return;
    }
    if (!gravou) {
        MsgBox(QString::fromUtf8("A transação não foi gravada."), vbCritical);
        return;
    }
    unload();
}

std::optional<QList<ColunaRegistro>> frmNovaTransacao::colunas() const
{
    const auto data = DataDigitada(txtDataFatura->text());
    const auto contrato = InteiroDigitado(txtNumContrato->text());
    const auto anexo = InteiroDigitado(txtNumAnexo->text());
    const auto valor = NumeroDigitado(txtValor->text());
    if (!data || !contrato || !anexo || !valor)
        return std::nullopt;
    return QList<ColunaRegistro>{
        {QStringLiteral("DATA_MOV"), FormatDateSQL(rt::DataHora(data->date()), intTipoBanco, true)},
        {QStringLiteral("NUM_CONTRATO"), QString::number(*contrato)},
        {QStringLiteral("NUM_ANEXO"), QString::number(*anexo)},
        {QStringLiteral("DESCRICAO"), SqlQuote(txtDescricao->text())},
        {QStringLiteral("VALOR_MOV"), FormatNumSQL(Trunca(*valor, 2))},
        {QStringLiteral("DETALHES"), SqlQuote(Texto(txtDetalhes).trimmed())},
        {QStringLiteral("TIPO"), QString::number(qMax(0, cboTipo->currentIndex()))},
    };
}

void frmNovaTransacao::showEvent(QShowEvent* e)
{
    Form::showEvent(e);
    // What the ledger filled in for a stored movement: the save writes only what the user changes.
    if (!e->spontaneous() && m_idMovCC != 0 && !m_instantaneo) {
        if (const auto col = colunas())
            m_instantaneo = InstantaneoDe(*col);
        // Open or closed into an invoice, as the ledger showed it: the deletion holds it in its WHERE clause.
        try {
            EstadoFaturamento lido;
            auto rs = ConexaoAberta(cnLocal).openRecordsetWhole(
                QStringLiteral("SELECT CONCILIADO, NUM_FATURA, IDEMPRESA FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=")
                + QString::number(m_idMovCC));
            if (!rs->eof()) {
                lido.poeNumero(QStringLiteral("CONCILIADO"), rs->field(0).value());
                lido.poeTexto(QStringLiteral("NUM_FATURA"), rs->field(1).value());
                lido.poeNumero(QStringLiteral("IDEMPRESA"), rs->field(2).value());
            }
            m_fechamento = lido;
        } catch (const std::exception& e) {
            // No state read is the deletion's "could not ask": it refuses and tells the user.
            m_fechamento.reset();
            GravaLog(kNomeNovaTransacao + QStringLiteral(".Form_Activate - Erro: ") + DescricaoErro(e));
        }
    }
}

void frmNovaTransacao::cmdExcluir_Click()
{
    if (MsgBox(QString::fromUtf8("Confirma exclusão da transação ?"), vbYesNo | vbCritical) == vbYes) {
        // Only the movement as the ledger showed it: one closed into an invoice since then, or deleted,
        // is left alone and the user is told.
        QString aviso;
        try {
            if (!m_fechamento)
                throw db::DbError(QString::fromUtf8("a transação não pôde ser lida ao abrir"));
            db::Connection& c = ConexaoAberta(cnLocal);
            const QString onde = QStringLiteral("IDMOVTOCC=") + QString::number(m_idMovCC);
            if (ExecutaGuardado(c, QStringLiteral("DELETE FROM QVR_CONTAS_CORRENTES  WHERE ") + onde + m_fechamento->condicao()) == 0)
                aviso = AvisoOutroUsuario(mudancaDaTransacao(), QString::fromUtf8("nada foi excluído"));
        } catch (const GravacaoRecusada& e) {
            GravaLog(kNomeNovaTransacao + QStringLiteral(".cmdExcluir_Click - Erro: ") + DescricaoErro(e));
        } catch (const std::exception& e) {
            GravaLog(kNomeNovaTransacao + QStringLiteral(".cmdExcluir_Click - Erro: ") + DescricaoErro(e));
            aviso = QString::fromUtf8("Não foi possível excluir a transação.");
        }
        avisaLedger();
        if (!aviso.isEmpty())
            MsgBox(aviso, vbExclamation);
    }
    unload();
}

// could not ask: the movement as loaded (releituraParaAviso), so the message says only that it changed.
QString frmNovaTransacao::mudancaDaTransacao() const
{
    const auto agora = m_fechamento->releituraParaAviso(QStringLiteral("QVR_CONTAS_CORRENTES"),
                                                        QStringLiteral("IDMOVTOCC=") + QString::number(m_idMovCC), kNomeNovaTransacao);
    if (!agora)
        return QString::fromUtf8("Esta transação foi excluída");
    if (agora->numero(QStringLiteral("CONCILIADO")) != m_fechamento->numero(QStringLiteral("CONCILIADO"))
        && agora->numero(QStringLiteral("CONCILIADO")) != 0)
        return QString::fromUtf8("Esta transação foi fechada na fatura ") + agora->texto(QStringLiteral("NUM_FATURA"));
    if (agora->numero(QStringLiteral("IDEMPRESA")) != m_fechamento->numero(QStringLiteral("IDEMPRESA")))
        return QString::fromUtf8("Esta transação foi passada para outra empresa");
    return QString::fromUtf8("Esta transação foi alterada");
}

void frmNovaTransacao::lblContrato_DblClick()
{
    // The contract the movement names; a number or annex that does not read opens none.
    const auto lidoNumero = InteiroDigitado(txtNumContrato->text());
    const auto lidoAnexo = InteiroDigitado(txtNumAnexo->text());
    if (!lidoNumero || *lidoNumero <= 0 || !lidoAnexo)
        return;
    const long numero = *lidoNumero, anexo = *lidoAnexo;
    if (m_tipoContrato == -1) {
        bool consultou = false;
        const long tipo = BuscaTipoContrato(numero, anexo, &consultou);
        bool achou = false;
        if (consultou && BuscaIDContrato(numero, anexo, &achou) > 0 && achou)
            m_tipoContrato = tipo;
    }
    if (m_tipoContrato >= 0)
        AbreContrato(int(m_tipoContrato), numero, anexo);
}

void frmNovaTransacao::Label2_DblClick()
{
    bolHabContratos = true;
    bolHabContas = true;
    bolHabReservado = true;
    bolHabOrdemProducao = true;
    bolHabImpressao = true;
    if (lngIDEmpresaTR == 0)
        return;
    lngContextoTela = ctEmpresaEdit;
    if (Form* f = AbreEditorRegistro(aeEditar, lngIDEmpresaTR))
        f->exec();
}
