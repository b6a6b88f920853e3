#include "contracts/registry/frmParcelaAdesao.h"

#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/modFormularios.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmParcelaAdesao);

frmParcelaAdesao::frmParcelaAdesao() : Form(QStringLiteral("frmParcelaAdesao"))
{
    setWindowTitle(QString::fromUtf8("Parcelamento da Taxa de Adesão"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    chkDemo = new QCheckBox(QString::fromUtf8("Parcela Taxa de Adesão"), this);
    chkDemo->setObjectName(QStringLiteral("chkDemo"));
    // "Em [count] vezes iguais": the count sits inside its label.
    lblVezes = new QWidget(this);
    lblVezes->setObjectName(QStringLiteral("lblVezes"));
    txtVezesAdesao = NovaCaixaTexto(lblVezes, QStringLiteral("txtVezesAdesao"), 12);
    txtVezesAdesao->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtVezesAdesao->setMaximumWidth(TwipsParaPixels(800));
    auto* linha = new QHBoxLayout(lblVezes);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(new QLabel(QStringLiteral("Em"), lblVezes));
    linha->addWidget(txtVezesAdesao);
    linha->addWidget(new QLabel(QStringLiteral("vezes iguais"), lblVezes));
    linha->addStretch(1);
    cmdOk = new QPushButton(QStringLiteral("Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmdOk);
    botoes->addWidget(cmdCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(chkDemo);
    principal->addWidget(lblVezes);
    principal->addLayout(botoes);
    InstalaFiltros(txtVezesAdesao, fiCaracteres);

    connect(chkDemo, &QCheckBox::toggled, this, [this] { aplicaRegra(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
}

void frmParcelaAdesao::Form_Load()
{
    SalvouAdesao = false;
    txtVezesAdesao->setText(QStringLiteral("1"));
    adjustSize();
    setFixedSize(size().expandedTo(QSize(TwipsParaPixels(3600), 0)));
    CentralizaForm(this);
}

void frmParcelaAdesao::showEvent(QShowEvent* e)
{
    aplicaRegra();
    Form::showEvent(e);
}

void frmParcelaAdesao::aplicaRegra()
{
    lblVezes->setEnabled(chkDemo->isChecked());
    txtVezesAdesao->setEnabled(chkDemo->isChecked());
    if (const auto vezes = InteiroDigitado(txtVezesAdesao->text()); vezes && *vezes > 1 && !chkDemo->isChecked())
        chkDemo->setChecked(true);   // runs the rule again
    if (!chkDemo->isChecked())
        txtVezesAdesao->setText(QStringLiteral("1"));
}

void frmParcelaAdesao::cmdOk_Click()
{
    // The count as typed: "2x" or "2,5" is no count of instalments, never read as 2 here and stored as 1.
    const auto vezes = InteiroDaCaixa(txtVezesAdesao, QStringLiteral("vezes iguais"));
    if (!vezes)
        return;
    const bool parcela = *vezes > 1;
    if (chkDemo->isChecked() != parcela)
        chkDemo->setChecked(parcela);
    aplicaRegra();
    SalvouAdesao = true;
    hide();
}

void frmParcelaAdesao::cmdCancelar_Click()
{
    SalvouAdesao = false;
    hide();
}
