#include "shell/frmMudaSenha.h"

#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"
#include "shell/modLogin.h"
#include "shell/modSenha.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmMudaSenha);

frmMudaSenha::frmMudaSenha() : Form(QStringLiteral("frmMudaSenha"))
{
    setWindowTitle(QString::fromUtf8("Alteração de Senha"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    txtUsuario = NovaCaixaTexto(this, QStringLiteral("txtUsuario"), 50, false);
    txtUsuario->setEnabled(false);
    txtSenhaVelha = NovaCaixaTexto(this, QStringLiteral("txtSenhaVelha"), 50, true);
    txtSenhaNova = NovaCaixaTexto(this, QStringLiteral("txtSenhaNova"), 50, true);
    cmdSalvar = new QPushButton(QStringLiteral("Ok"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdSalvar->setDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);

    auto* campos = new QFormLayout;
    campos->addRow(QString::fromUtf8("Usuário:"), txtUsuario);
    campos->addRow(QStringLiteral("Senha Antiga:"), txtSenhaVelha);
    campos->addRow(QStringLiteral("Senha Nova:"), txtSenhaNova);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdSalvar);
    botoes->addWidget(cmdCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(campos);
    principal->addLayout(botoes);
    principal->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(txtSenhaVelha, txtSenhaNova);
    setTabOrder(txtSenhaNova, cmdSalvar);
    setTabOrder(cmdSalvar, cmdCancelar);

    connect(cmdSalvar, &QPushButton::clicked, this, &frmMudaSenha::cmdSalvar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { unload(); });
}

void frmMudaSenha::RecebeConexaoBD(db::ConnectionPtr DBX) { m_conexao = std::move(DBX); }

void frmMudaSenha::Form_Activate()
{
    txtUsuario->setText(strNomeUsuario);
    if (m_ativacoes == 0)
        txtSenhaVelha->setFocus();
    ++m_ativacoes;
}

void frmMudaSenha::cmdSalvar_Click()
{
    if (rt::Trim(txtSenhaNova->text()).isEmpty()) {
        MsgBox(QStringLiteral("Digite a nova senha !!!"), vbExclamation + vbOKOnly);
        txtSenhaNova->setFocus();
        return;
    }
    if (!CabeNoDigest(rt::Trim(txtSenhaNova->text()))) {
        MsgBox(QString::fromUtf8(kMsgCaracteresForaDoDigest), vbExclamation + vbOKOnly);
        txtSenhaNova->setFocus();
        return;
    }
    if (AlteraSenhaLogin(m_conexao.get(), lngIDUsuario, txtSenhaVelha->text(), txtSenhaNova->text())) {
        unload();
        return;
    }
    MsgBox(QString::fromUtf8("Alteração de senha não efetuada !!!"), vbExclamation + vbOKOnly);
    txtSenhaVelha->setFocus();
}
