#include "contracts/registry/DialogoDataContrato.h"

#include "core/forms/LeituraDigitada.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DialogoDataContrato::DialogoDataContrato(const QString& nome, const QString& titulo, const QString& nomeCaixa,
                                         const QString& rotulo, bool aceitaVazio)
    : Form(nome), m_aceitaVazio(aceitaVazio)
{
    setWindowTitle(titulo);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    lblFase = new QLabel(rotulo, this);
    lblFase->setObjectName(QStringLiteral("lblFase"));
    caixaData = NovaCaixaTexto(this, nomeCaixa, 10);
    caixaData->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    lblFase->setBuddy(caixaData);
    cmdOk = new QPushButton(QStringLiteral("Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);

    m_grade = new QGridLayout;
    m_grade->addWidget(lblFase, 0, 0, Qt::AlignRight);
    m_grade->addWidget(caixaData, 0, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmdOk);
    botoes->addWidget(cmdCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(m_grade);
    principal->addLayout(botoes);
    // As large as what it shows (the invoice-number row may come and go), and no larger.
    principal->setSizeConstraint(QLayout::SetFixedSize);
    caixaData->setMinimumWidth(TwipsParaPixels(1500));
    InstalaFiltros(caixaData, fiCaracteres);

    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
}

void DialogoDataContrato::Form_Load()
{
    m_salvou = false;
    m_proposta = SoData(rt::Now());
    adjustSize();
    CentralizaForm(this);
}

void DialogoDataContrato::showEvent(QShowEvent* e)
{
    caixaData->setText(rt::Format(m_proposta, u"dd/mm/yyyy"));
    caixaData->selectAll();
    Form::showEvent(e);
}

QDateTime DialogoDataContrato::data() const
{
    const auto d = DataDigitada(caixaData->text());
    return d ? *d : QDateTime();
}

void DialogoDataContrato::cmdOk_Click()
{
    const QString texto = rt::Trim(caixaData->text());
    const auto d = DataDigitada(texto);
    if (d)
        caixaData->setText(rt::Format(*d, u"dd/mm/yyyy"));
    // A text that is not a date is never taken for "no date".
    if (!d && !(m_aceitaVazio && TextoEmBranco(texto))) {
        MsgBox(QString::fromUtf8("Data inválida !!!"), vbCritical | vbOKOnly);
        caixaData->setFocus();
        return;
    }
    m_salvou = true;
    hide();
}

void DialogoDataContrato::cmdCancelar_Click()
{
    m_salvou = false;
    hide();
}
