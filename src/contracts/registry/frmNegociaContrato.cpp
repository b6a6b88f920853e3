#include "contracts/registry/frmNegociaContrato.h"
#include "core/app/modRegravacao.h"

#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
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
#include <QTimer>
#include <QVBoxLayout>

REGISTRA_FORM(frmNegociaContrato);

namespace {

const QString kNomeFormNegocia = QStringLiteral("frmNegociaContrato");
constexpr int kTamanhoObsNegociacao = 250;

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
    AoSairDaCaixa(txtValorNegociado, [this] {
        saiValor();
        return true;
    });
    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { unload(); });
}

void frmNegociaContrato::Form_Load()
{
    txtValorNegociado->setText(QStringLiteral("0,00"));
    txtDataBase->setText(rt::Format(rt::Now(), u"dd/mm/yyyy"));
    txtObs->clear();
    lngIDContrato = 0;
    PreencheCboAutor(this, 1);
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
    if (IDContrato == 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        auto rs = ConexaoAberta(cnLocal).openRecordset(QStringLiteral("SELECT VALOR_NEGOCIADO, DATABASE_NEGOCIADA, ")
                                                       + QStringLiteral(" NEGOCIADOR, OBSERVACAO_NEGOCIACAO FROM QVR_CONTRATOS ")
                                                       + QStringLiteral(" WHERE ID_CONTRATO=") + QString::number(IDContrato));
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
}

void frmNegociaContrato::MostraValoresDoEditor(double valorNegociado, const QDateTime& dataBaseNegociada,
                                               const QString& totalEditor, const QString& dataBaseEditor)
{
    txtValorNegociado->setText(valorNegociado > 0 ? rt::Format(valorNegociado, u"###,###,##0.00") : totalEditor);
    const int ano = dataBaseNegociada.isValid() ? dataBaseNegociada.date().year() : 0;
    txtDataBase->setText(ano > 2000 && ano <= QDate::currentDate().year() ? rt::Format(dataBaseNegociada, u"dd/mm/yyyy")
                                                                          : dataBaseEditor);
}

void frmNegociaContrato::saiValor()
{
    const QString texto = rt::Trim(txtValorNegociado->text());
    const auto valor = LeNumeroDigitado(texto);
    txtValorNegociado->setText(rt::Format(texto.isEmpty() || !valor ? 0.0 : *valor, u"###,###,##0.00"));
}

void frmNegociaContrato::cmdSalvar_Click()
{
    // A negotiation belongs to a stored contract: without one there is nothing to write.
    if (lngIDContrato == 0) {
        MsgBox(QString::fromUtf8("Salve o contrato antes de registrar uma negociação."), vbExclamation);
        return;
    }
    if (RecusaGravarLeituraIncompleta(this))
        return;
    double valor = 0;
    QDateTime dataBase;
    try {
        const auto data = rt::CDate(rt::Trim(txtDataBase->text()));
        if (!data)
            throw ErroConversao(QString::fromUtf8("Tipos incompatíveis (data-base)"));
        if (cboAutor->currentIndex() < 0)
            throw ErroConversao(QString::fromUtf8("Uso inválido de Null (negociador)"));
        const auto numero = LeNumeroDigitado(rt::Trim(txtValorNegociado->text()));
        if (!numero)
            throw ErroConversao(QString::fromUtf8("Tipos incompatíveis (valor)"));
        valor = *numero;
        dataBase = *data;
        db::Connection& c = ConexaoAberta(cnLocal);
        const QString sql = QStringLiteral("UPDATE QVR_CONTRATOS SET ") + QStringLiteral(" VALOR_NEGOCIADO=") + FormatNumSQL(valor)
                            + QStringLiteral(", ") + QStringLiteral(" DATABASE_NEGOCIADA=") + FormatDateSQL(dataBase, intTipoBanco, true)
                            + QStringLiteral(", ") + QStringLiteral(" NEGOCIADOR=") + QString::number(cboAutor->currentData().toLongLong())
                            + QStringLiteral(", ") + QStringLiteral(" OBSERVACAO_NEGOCIACAO=") + SqlQuote(rt::Trim(Texto(txtObs)))
                            + QStringLiteral(" ") + QStringLiteral(" WHERE ID_CONTRATO=") + QString::number(lngIDContrato);
        long long linhas = 0;
        if (!ExecutaSQL(c, sql, nullptr, &linhas)) {
            GravaLog(Name() + QStringLiteral(".cmdSalvar_Click - Erro: "));
            return;
        }
        // A contract another workstation deleted meanwhile: the negotiation has nowhere to go, and
        // the editor is not given values as if they were stored.
        if (linhas == 0) {
            MsgBox(AvisoOutroUsuario(QString::fromUtf8("Este contrato foi excluído")), vbExclamation);
            return;
        }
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
