#include "contracts/registry/frmReajustes.h"

#include "contracts/registry/modReajuste.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "shell/modExibeForm.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

REGISTRA_FORM(frmReajustes);

namespace {

const QString kNomeFormReajustes = QStringLiteral("frmReajustes");

} // namespace

void ExibeFormReajustes(double valor, const QDateTime& inicio, const QDateTime& fim, int indice, int frequencia)
{
    auto* f = CarregaJanelaLivre<frmReajustes>(kNomeFormReajustes);
    if (!f)
        return;
    f->RecebeDadosReajuste(valor, inicio, fim, indice, frequencia);
    ExibeForm(*f, true);
}

frmReajustes::frmReajustes() : Form(kNomeFormReajustes)
{
    setFechaComEsc(true);
    setWindowTitle(QString::fromUtf8("Cálculo de Reajustes"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    txtValOriginal = NovaCaixaTexto(this, QStringLiteral("txtValOriginal"), 12);
    txtValOriginal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtDataInicio = NovaCaixaTexto(this, QStringLiteral("txtDataInicio"), 20);
    txtDataInicio->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    txtDataFinal = NovaCaixaTexto(this, QStringLiteral("txtDataFinal"), 20);
    txtDataFinal->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    cboIndiceReaj = new QComboBox(this);
    cboIndiceReaj->setObjectName(QStringLiteral("cboIndiceReaj"));
    cboFreqReaj = new QComboBox(this);
    cboFreqReaj->setObjectName(QStringLiteral("cboFreqReaj"));
    cmdCalcular = new QPushButton(QStringLiteral("&Calcular"), this);
    cmdCalcular->setObjectName(QStringLiteral("cmdCalcular"));
    cmdCalcular->setDefault(true);
    auto resultado = [this](const QString& nome) {
        auto* l = new QLabel(QStringLiteral("0,00"), this);
        l->setObjectName(nome);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        return l;
    };
    lblReajuste = resultado(QStringLiteral("lblReajuste"));
    lblValAtual = resultado(QStringLiteral("lblValAtual"));
    lblAviso = new QLabel(this);
    lblAviso->setObjectName(QStringLiteral("lblAviso"));
    lblAviso->setWordWrap(true);
    // Room for two lines is kept, so that the fixed window never clips a notice.
    lblAviso->setMinimumHeight(lblAviso->fontMetrics().lineSpacing() * 2 + 4);
    QPalette aviso = lblAviso->palette();
    aviso.setColor(QPalette::WindowText, Qt::darkRed);
    lblAviso->setPalette(aviso);

    auto* g = new QGridLayout;
    int linha = 0;
    auto campo = [&](const QString& rotulo, QWidget* w, QWidget* depois = nullptr) {
        auto* l = new QLabel(rotulo, this);
        l->setBuddy(w);
        g->addWidget(l, linha, 0, Qt::AlignRight);
        g->addWidget(w, linha, 1);
        if (depois)
            g->addWidget(depois, linha, 2);
        ++linha;
    };
    campo(QStringLiteral("Valor Original:"), txtValOriginal);
    campo(QStringLiteral("Data Inicial:"), txtDataInicio);
    campo(QStringLiteral("Data Final:"), txtDataFinal);
    campo(QStringLiteral("Indice de Reajuste:"), cboIndiceReaj);
    campo(QString::fromUtf8("Frequência de Reajuste:"), cboFreqReaj);
    campo(QStringLiteral("Reajuste:"), lblReajuste, new QLabel(QStringLiteral("%"), this));
    campo(QStringLiteral("Valor Atual:"), lblValAtual);
    g->setColumnStretch(1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmdCalcular);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(NovoBanner(this, QStringLiteral("Reajustes")));
    principal->addLayout(g);
    principal->addWidget(lblAviso);
    principal->addLayout(botoes);

    InstalaFiltros(txtValOriginal, fiCaracteres | fiEnterParaTab);
    for (QLineEdit* t : {txtValOriginal, txtDataInicio, txtDataFinal})
        t->installEventFilter(this);
    AoSairDaCaixa(txtValOriginal, [this] {
        saiValor();
        return true;
    });
    connect(cmdCalcular, &QPushButton::clicked, this, [this] { cmdCalcular_Click(); });
}

void frmReajustes::Form_Load()
{
    PreencheCboFreqReaj(this);
    PreencheCboIndiceReaj(this);
    adjustSize();
    setFixedSize(size().expandedTo(QSize(TwipsParaPixels(5200), 0)));
    CentralizaForm(this);
}

void frmReajustes::RecebeDadosReajuste(double valor, QDateTime inicio, QDateTime fim, int indice, int frequencia)
{
    txtValOriginal->setText(rt::Format(valor, u"###,###,###,##0.00"));
    txtDataInicio->setText(rt::Format(inicio, u"dd/mm/yyyy"));
    txtDataFinal->setText(rt::Format(fim, u"dd/mm/yyyy"));
    // A code outside the list leaves no entry chosen, which computes no readjustment.
    cboIndiceReaj->setCurrentIndex(indice >= 0 && indice < cboIndiceReaj->count() ? indice : -1);
    cboFreqReaj->setCurrentIndex(frequencia >= 0 && frequencia < cboFreqReaj->count() ? frequencia : -1);
}

void frmReajustes::showEvent(QShowEvent* e)
{
    Form::showEvent(e);
    // The result is on screen as soon as the window opens (the activation that follows the show
    // finds it computed).
    cmdCalcular_Click();
    m_calculadoAoExibir = true;
}

void frmReajustes::Form_Activate()
{
    // Whenever the window comes back, the result is computed again.
    if (m_calculadoAoExibir) {
        m_calculadoAoExibir = false;
        return;
    }
    cmdCalcular_Click();
}

bool frmReajustes::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn)
        if (auto* caixa = qobject_cast<QLineEdit*>(objeto))
            QTimer::singleShot(0, caixa, [caixa] { caixa->selectAll(); });
    return Form::eventFilter(objeto, evento);
}

void frmReajustes::saiValor()
{
    // A value that does not read stays as typed (a beep says so), never laid out as 0,00.
    if (const auto v = NumeroMostrado(txtValOriginal->text()))
        txtValOriginal->setText(rt::Format(*v, u"###,###,##0.00"));
    else
        QApplication::beep();
}

void frmReajustes::cmdCalcular_Click()
{
    const auto inicio = DataDigitada(txtDataInicio->text());
    if (!inicio) {
        MsgBox(QStringLiteral("Formato incorreto do campo Data Inicial "), vbOKOnly, QString::fromUtf8("Atenção"));
        return;
    }
    const auto fim = DataDigitada(txtDataFinal->text());
    if (!fim) {
        MsgBox(QStringLiteral("Formato incorreto do campo Data Final "), vbOKOnly, QString::fromUtf8("Atenção"));
        return;
    }
    const auto valorOriginal = NumeroDaCaixa(txtValOriginal, QStringLiteral("Valor Original"));
    if (!valorOriginal)
        return;
    bool calculou = true;
    QStringList faltando;
    const double fator = CalculaIndiceReajuste(*inicio, *fim, short(cboIndiceReaj->currentIndex()),
                                               short(cboFreqReaj->currentIndex()), &calculou, &faltando);
    lblReajuste->setText(rt::Format(rt::Round((fator - 1) * 100, 2), u"##0.00"));
    lblValAtual->setText(rt::Format(Trunca(fator * *valorOriginal, 2), u"##,###,###,##0.00"));
    QString aviso;
    if (!calculou)
        aviso = AvisoReajusteNaoCalculado(short(cboIndiceReaj->currentIndex()), faltando);
    lblAviso->setText(aviso);
}
