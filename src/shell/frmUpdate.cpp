#include "shell/frmUpdate.h"

#include "core/forms/FormRegistry.h"
#include "core/forms/modFormularios.h"
#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/text/modUtilitarios.h"
#include "shell/modExibeForm.h"
#include "shell/modSistema.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* caixaVersao(const QString& nome, QWidget* pai)
{
    auto* caixa = new QLineEdit(pai);
    caixa->setObjectName(nome);
    caixa->setEnabled(false);
    caixa->setAlignment(Qt::AlignCenter);
    caixa->setMaxLength(10);
    return caixa;
}

} // namespace

REGISTRA_FORM(frmUpdate);

frmUpdate::frmUpdate() : Form(QStringLiteral("frmUpdate"))
{
    setWindowTitle(QString::fromUtf8("Atualização de Versão"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    txtEstaVersao = caixaVersao(QStringLiteral("txtEstaVersao"), this);
    txtVersaoRecente = caixaVersao(QStringLiteral("txtVersaoRecente"), this);
    txtVersaoSite = caixaVersao(QStringLiteral("txtVersaoSite"), this);
    cmdCancelar = new QPushButton(QStringLiteral("Sair"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);
    cmdDownload = new QPushButton(QStringLiteral("Atualizar agora"), this);
    cmdDownload->setObjectName(QStringLiteral("cmdDownload"));
    cmdDownload->setDefault(true);

    auto* campos = new QFormLayout;
    campos->addRow(QString::fromUtf8("Esta Versão:"), txtEstaVersao);
    campos->addRow(QString::fromUtf8("Versão mais recente:"), txtVersaoRecente);
    campos->addRow(QString::fromUtf8("Versão disponível no site:"), txtVersaoSite);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(cmdCancelar);
    botoes->addWidget(cmdDownload);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(campos);
    principal->addLayout(botoes);
    principal->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(cmdCancelar, cmdDownload);

    connect(cmdCancelar, &QPushButton::clicked, this, &frmUpdate::cmdCancelar_Click);
    connect(cmdDownload, &QPushButton::clicked, this, &frmUpdate::cmdDownload_Click);
}

void frmUpdate::Form_Load()
{
    txtEstaVersao->setText(FormataVersao(lngVersaoPrograma));
    txtVersaoSite->setText(FormataVersao(lngVersaoWeb));
    txtVersaoRecente->setText(FormataVersao(lngVersaoBanco));
}

void frmUpdate::RecebeVersoes(long vAtual, long vRecente, long vWEB)
{
    lngVersaoWeb = vWEB;
    lngVersaoPrograma = vAtual;
    lngVersaoBanco = vRecente;
    cmdDownload->setEnabled(!(lngVersaoWeb < lngVersaoPrograma || lngVersaoWeb == 0));
}

void frmUpdate::cmdCancelar_Click()
{
    if (lngVersaoBanco > lngVersaoPrograma)
        bolSairPrograma = true;
    unload();
}

void frmUpdate::cmdDownload_Click()
{
    bolSairPrograma = true;
    GravaLog(QString::fromUtf8("Preparando para download de nova versão"));
    AbreURLDownload();
    GravaLog(QStringLiteral("Software encerrado"));
    unload();
}

void ExibeFormUpdate()
{
    auto* dialogo = CarregaJanelaLivre<frmUpdate>(QStringLiteral("frmUpdate"));
    if (!dialogo)
        return;
    dialogo->RecebeVersoes(lngVersaoPrograma, lngVersaoBanco, lngVersaoWeb);
    ExibeForm(*dialogo, true);
    // Whatever ended the modal show, the dialog does not outlive it.
    Forms::unload(QStringLiteral("frmUpdate"));
}
