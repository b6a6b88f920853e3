#include "contracts/registry/frmNegociaContrato.h"
#include "core/app/ValoresEntregues.h"
#include "core/app/modRegravacao.h"
#include "core/db/Connection.h"

#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/forms/OrigemForm.h"
#include "core/forms/modFormularios.h"
#include "core/forms/modFuncoesComuns.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"
#include "shell/modCombosEquipe.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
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

REGISTRA_FORM(frmNegociaContrato);

namespace {

const QString kNomeFormNegocia = QStringLiteral("frmNegociaContrato");
constexpr int kTamanhoObsNegociacao = 250;
// The contract's row as the dialog read it.
const QString kNegociacao = QStringLiteral("negociacao");

// The editor that gets the negotiated value and date back, by origin code.
QString editorDaOrigem(long origem)
{
    if (origem == ofContratoMonit)
        return QStringLiteral("frmContratoMonit");
    if (origem == ofContratoAnexo)
        return QStringLiteral("frmContratoAnexo");
    return {};
}

} // namespace

frmNegociaContrato::frmNegociaContrato() : Form(kNomeFormNegocia)
{
    setWindowTitle(QString::fromUtf8("Negociação de Valores Contratuais"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* fra = new QGroupBox(QStringLiteral("Dados Negociados"), this);
    fra->setObjectName(QStringLiteral("fraDados"));
    txtValorNegociado = NovaCaixaTexto(fra, QStringLiteral("txtValorNegociado"), 15);
    txtValorNegociado->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtValorNegociado->setToolTip(QStringLiteral("Valor mensal a ser pago de hoje em diante"));
    txtDataBase = NovaCaixaTexto(fra, QStringLiteral("txtDataBase"), 10);
    txtDataBase->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtDataBase->setToolTip(QString::fromUtf8("Data-base a ser usada nos reajustes contratuais de hoje em diante"));
    cboAutor = new QComboBox(fra);
    cboAutor->setObjectName(QStringLiteral("cboAutor"));
    txtObs = new QPlainTextEdit(fra);
    txtObs->setObjectName(QStringLiteral("txtObs"));
    txtObs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtObs->setTabChangesFocus(true);
    cmdSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdSalvar->setDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Valor Mensal:"), txtValorNegociado);
    campos->addRow(QStringLiteral("Nova Data-Base:"), txtDataBase);
    campos->addRow(QStringLiteral("Negociado por:"), cboAutor);
    auto* gl = new QVBoxLayout(fra);
    gl->addLayout(campos);
    gl->addWidget(new QLabel(QString::fromUtf8("Observações"), fra));
    gl->addWidget(txtObs, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmdSalvar);
    botoes->addWidget(cmdCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(NovoBanner(this, QString::fromUtf8("Negociação Contratual")));
    principal->addWidget(fra, 1);
    principal->addLayout(botoes);

    InstalaFiltros(txtValorNegociado, fiCaracteres);
    InstalaFiltros(txtObs, fiCaracteres);
    for (QObject* o : std::initializer_list<QObject*>{txtValorNegociado, txtObs})
        o->installEventFilter(this);
    // The column holds 250 characters.
    LimitaTexto(txtObs, kTamanhoObsNegociacao);
    AoSairDaCaixa(txtValorNegociado, [this] { return saiValor(); });
    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { unload(); });
}

void frmNegociaContrato::Form_Load()
{
    txtValorNegociado->setText(QStringLiteral("0,00"));
    txtDataBase->setText(rt::Format(rt::Now(), u"dd/mm/yyyy"));
    txtObs->clear();
    lngIDContrato = 0;
    // A list that could not be read is no list to choose a negotiator from.
    MarcaLeituraIncompleta(cboAutor, !PreencheCboAutor(this, 1), QStringLiteral("a lista de negociadores"));
    cboAutor->setCurrentIndex(-1);
    adjustSize();
    setFixedSize(size().expandedTo(QSize(TwipsParaPixels(5400), TwipsParaPixels(4600))));
    CentralizaForm(this);
}

bool frmNegociaContrato::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn && objeto == txtValorNegociado)
        QTimer::singleShot(0, txtValorNegociado, [this] { txtValorNegociado->selectAll(); });
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape) {
        // Esc in the value or the note leaves without saving; the date and the combo ignore it.
        QTimer::singleShot(0, this, [this] { unload(); });
        return true;
    }
    return Form::eventFilter(objeto, evento);
}

void frmNegociaContrato::DefineFormOrigem(long NumForm) { m_origem = NumForm; }

void frmNegociaContrato::DefineContrato(long IDContrato)
{
    lngIDContrato = IDContrato;
    MarcaLeituraIncompleta(this, false);
    m_carregadas.limpa();
    m_mostrado.reset();
    m_mostrouTela = false;
    if (IDContrato == 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const QString onde = QStringLiteral("ID_CONTRATO=") + QString::number(IDContrato);
        auto rs = ConexaoAberta(cnLocal).openRecordset(QStringLiteral("SELECT VALOR_NEGOCIADO, DATABASE_NEGOCIADA, ")
                                                       + QStringLiteral(" NEGOCIADOR, OBSERVACAO_NEGOCIACAO FROM QVR_CONTRATOS ")
                                                       + QStringLiteral(" WHERE ") + onde);
        // The negotiation as stored, for the save to see what another workstation changed since.
        if (rs->eof())
            m_carregadas.vazia(kNegociacao, QStringLiteral("QVR_CONTRATOS"), onde, colunasNegociacao());
        else
            m_carregadas.guarda(kNegociacao, QStringLiteral("QVR_CONTRATOS"), onde, *rs);
        if (!rs->eof()) {
            if (!rs->field(0).isNull())
                txtValorNegociado->setText(rt::Format(rs->field(0).toDouble(), u"###,###,##0.00"));
            if (!rs->field(1).isNull())
                txtDataBase->setText(rt::Format(CampoData(rs->field(1)), u"dd/mm/yyyy"));
            if (!rs->field(2).isNull()) {
                const long negociador = CampoLong(rs->field(2));
                if (negociador == 0)
                    cboAutor->setCurrentIndex(-1);
                else
                    MostraInfoCombo(cboAutor, negociador, QString());
            }
            if (!rs->field(3).isNull())
                DefineTexto(txtObs, rt::Trim(rs->field(3).toString()));
        }
        rs->close();
    } catch (const std::exception& e) {
        // The dialog still opens; saving it would write its empty note and negotiator over the stored
        // negotiation.
        MarcaLeituraIncompleta(this, true);
        GravaLog(QStringLiteral("DefineContrato - Erro: ") + DescricaoErro(e));
    }
    QApplication::restoreOverrideCursor();
    m_mostrado = InstantaneoDe(colunasTela());
}

void frmNegociaContrato::showEvent(QShowEvent* e)
{
    Form::showEvent(e);
    // What the dialog shows once its opener put the editor's value and date in it: the save tells the
    // user's changes from what is shown.
    if (!e->spontaneous() && lngIDContrato != 0 && !m_mostrouTela) {
        m_mostrouTela = true;
        m_mostrado = InstantaneoDe(colunasTela());
    }
}

QStringList frmNegociaContrato::colunasNegociacao()
{
    return {QStringLiteral("VALOR_NEGOCIADO"), QStringLiteral("DATABASE_NEGOCIADA"), QStringLiteral("NEGOCIADOR"),
            QStringLiteral("OBSERVACAO_NEGOCIACAO")};
}

QList<ColunaRegistro> frmNegociaContrato::colunasTela() const
{
    // A box that holds no value gives an empty text: the save refuses it, and any value typed later
    // differs from it.
    const auto valor = NumeroDigitado(txtValorNegociado->text());
    const auto data = DataDigitada(txtDataBase->text());
    return {
        {QStringLiteral("VALOR_NEGOCIADO"), valor ? FormatNumSQL(*valor) : QString()},
        {QStringLiteral("DATABASE_NEGOCIADA"), data ? FormatDateSQL(*data, intTipoBanco, true) : QString()},
        {QStringLiteral("NEGOCIADOR"), cboAutor->currentIndex() < 0 ? QString() : QString::number(cboAutor->currentData().toLongLong())},
        {QStringLiteral("OBSERVACAO_NEGOCIACAO"), SqlQuote(rt::Trim(Texto(txtObs)))},
    };
}

void frmNegociaContrato::MostraValoresDoEditor(double valorNegociado, const QDateTime& dataBaseNegociada,
                                               const QString& totalEditor, const QString& dataBaseEditor)
{
    txtValorNegociado->setText(valorNegociado > 0 ? rt::Format(valorNegociado, u"###,###,##0.00") : totalEditor);
    const int ano = dataBaseNegociada.isValid() ? dataBaseNegociada.date().year() : 0;
    txtDataBase->setText(ano > 2000 && ano <= QDate::currentDate().year() ? rt::Format(dataBaseNegociada, u"dd/mm/yyyy")
                                                                          : dataBaseEditor);
}

bool frmNegociaContrato::saiValor()
{
    // Text that is no value is refused by its field and stays as typed: never turned into 0,00.
    const auto valor = NumeroDaCaixa(txtValorNegociado, QStringLiteral("Valor Mensal"));
    if (!valor)
        return false;
    txtValorNegociado->setText(rt::Format(*valor, u"###,###,##0.00"));
    return true;
}

void frmNegociaContrato::cmdSalvar_Click()
{
    // A negotiation belongs to a stored contract: without one there is nothing to write.
    if (lngIDContrato == 0) {
        MsgBox(QString::fromUtf8("Salve o contrato antes de registrar uma negociação."), vbExclamation);
        return;
    }
    if (RecusaGravarLeituraIncompleta(this) || RecusaGravarLeituraIncompleta(cboAutor))
        return;
    // A base date or value typed wrong is refused by its field, never only logged.
    const auto data = DataDaCaixa(txtDataBase, QStringLiteral("Nova Data-Base"));
    if (!data)
        return;
    const auto numero = NumeroDaCaixa(txtValorNegociado, QStringLiteral("Valor Mensal"));
    if (!numero)
        return;
    // Without a negotiator there is nothing to save: the user is told which field to fill, never left
    // with a button that does nothing.
    if (cboAutor->currentIndex() < 0) {
        GravaLog(Name() + QStringLiteral(".cmdSalvar_Click - Erro: ") + QString::fromUtf8("Uso inválido de Null (negociador)"));
        MsgBox(QString::fromUtf8("Escolha quem negociou no campo Negociado por !!!"), vbExclamation);
        cboAutor->setFocus();
        return;
    }
    double valor = 0;
    QDateTime dataBase;
    bool excluido = false, negociadorFora = false;
    QString entregue;
    try {
        valor = *numero;
        dataBase = *data;
        db::Connection& c = ConexaoAberta(cnLocal);
        {
            AvisoErroAdiado adiado;
            db::Transaction t(c);
            // The negotiation as it stands now: a field this user left as it was shown takes what another
            // workstation stored in it meanwhile, never what the dialog showed; the user's changes win.
            const ReleituraLinhas lida = m_carregadas.rele(c, kNegociacao);
            excluido = lida.atual.linhas.isEmpty();
            // The value and date the editor that opened the dialog held, shown here: another negotiation
            // stored since the editor read them is never written over with them. The editor gets the row's.
            if (!excluido) {
                entregue = ConfereEntregues(c, this);
                if (!entregue.isEmpty()) {
                    const QVariant v = lida.valor(QStringLiteral("VALOR_NEGOCIADO"));
                    const QVariant d = lida.valor(QStringLiteral("DATABASE_NEGOCIADA"));
                    valor = v.isNull() ? 0 : v.toDouble();
                    dataBase = d.isNull() ? QDateTime() : CampoData(db::Field(QStringLiteral("DATABASE_NEGOCIADA"), d));
                }
            }
            QStringList sets;
            QString negociador;
            for (const ColunaRegistro& coluna : colunasTela()) {
                const bool mudou = !m_mostrado || m_mostrado->value(coluna.nome) != coluna.valor;
                if (mudou || !lida.mudadas.contains(coluna.nome))
                    sets << coluna.nome + u'=' + coluna.valor;
                // "Outros..." (0) names nobody.
                if (mudou && coluna.nome == QLatin1String("NEGOCIADOR") && coluna.valor != QLatin1String("0"))
                    negociador = coluna.valor;
            }
            // The negotiator this user chose from the list must still be an active user: another
            // workstation may have deactivated or deleted him since the list was read.
            negociadorFora = !excluido && entregue.isEmpty() && !negociador.isEmpty() && !AutorAtivo(c, negociador.toLong());
            if (!excluido && !negociadorFora && entregue.isEmpty()) {
                // Every field another workstation changed and this user left: nothing of this save to write.
                if (!sets.isEmpty()
                    && !ExecutaSQL(c, QStringLiteral("UPDATE QVR_CONTRATOS SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ")
                                          + lida.atual.onde))
                    throw GravacaoRecusada(QString());
                // What the editor gets back is what the row holds now.
                auto gravado = c.openRecordsetWhole(QStringLiteral("SELECT VALOR_NEGOCIADO, DATABASE_NEGOCIADA FROM QVR_CONTRATOS WHERE ")
                                                    + lida.atual.onde);
                valor = gravado->field(0).isNull() ? 0 : gravado->field(0).toDouble();
                dataBase = gravado->field(1).isNull() ? QDateTime() : CampoData(gravado->field(1));
                t.commit();
            }
        }
        // A contract another workstation deleted meanwhile: the negotiation has nowhere to go, and
        // the editor is not given values as if they were stored.
        if (excluido) {
            MsgBox(AvisoOutroUsuario(QString::fromUtf8("Este contrato foi excluído")), vbExclamation);
            return;
        }
        if (negociadorFora) {
            MsgBox(AvisoOutroUsuario(QString::fromUtf8("O negociador escolhido foi desativado ou excluído")), vbExclamation);
            return;
        }
        if (!entregue.isEmpty())
            MsgBox(AvisoOutroUsuario(entregue), vbExclamation);
    } catch (const GravacaoRecusada&) {
        // The audited write has told the user once the transaction was over.
        GravaLog(Name() + QStringLiteral(".cmdSalvar_Click - Erro: "));
        return;
    } catch (const db::DbError& e) {
        // The contract could not be read again: nothing was written, and the dialog stays with what was typed.
        GravaLog(Name() + QStringLiteral(".cmdSalvar_Click - Erro: ") + DescricaoErro(e));
        MsgBox(QString::fromUtf8("Não foi possível ler o contrato no banco de dados: a negociação não foi gravada."), vbExclamation);
        return;
    } catch (const std::exception& e) {
        GravaLog(Name() + QStringLiteral(".cmdSalvar_Click - Erro: ") + DescricaoErro(e));
        return;
    }
    const QString editor = editorDaOrigem(m_origem);
    if (!editor.isEmpty()) {
        if (Form* f = Forms::find(editor)) {
            const QMetaObject* mo = f->metaObject();
            if (mo->indexOfProperty("ValorNegociado") < 0 || mo->indexOfProperty("DataBaseNegociada") < 0)
                GravaLog(Name() + QStringLiteral(".cmdSalvar_Click - Erro: ") + editor
                         + QString::fromUtf8(" não tem ValorNegociado/DataBaseNegociada"));
            f->setProperty("ValorNegociado", valor);
            f->setProperty("DataBaseNegociada", dataBase);
        }
    }
    unload();
}
