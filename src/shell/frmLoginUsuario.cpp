#include "shell/frmLoginUsuario.h"

#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/app/Globals.h"
#include "core/files/IniFile.h"
#include "core/files/modLog.h"
#include "core/forms/LeituraDigitada.h"
#include "shell/modAtualizaBanco.h"
#include "shell/modINI.h"
#include "shell/modLogin.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

REGISTRA_FORM(frmLoginUsuario);

frmLoginUsuario::frmLoginUsuario() : Form(QStringLiteral("frmLoginUsuario"))
{
    setWindowTitle(QStringLiteral("Gestrix - Controle de Acesso"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* titulo = new QLabel(QStringLiteral("Login"), this);
    QFont fonte = titulo->font();
    fonte.setPointSize(fonte.pointSize() * 2);
    fonte.setBold(true);
    titulo->setFont(fonte);

    txtUsuario = NovaCaixaTexto(this, QStringLiteral("txtUsuario"));
    txtSenha = NovaCaixaTexto(this, QStringLiteral("txtSenha"), 50, true);
    imgSenhaInvalida = new QLabel(this);
    imgSenhaInvalida->setObjectName(QStringLiteral("imgSenhaInvalida"));
    imgSenhaInvalida->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    imgSenhaInvalida->setVisible(false);
    lblSenhaInvalida = new QLabel(QString::fromUtf8("senha inválida"), this);
    lblSenhaInvalida->setObjectName(QStringLiteral("lblSenhaInvalida"));
    lblSenhaInvalida->setVisible(false);
    cmdSalvar = new QPushButton(QStringLiteral("Ok"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdSalvar->setDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);

    auto* linhaUsuario = new QHBoxLayout;
    linhaUsuario->addWidget(txtUsuario);
    linhaUsuario->addWidget(imgSenhaInvalida);
    auto* campos = new QFormLayout;
    campos->addRow(QString::fromUtf8("Usuário:"), linhaUsuario);
    campos->addRow(QStringLiteral("Senha:"), txtSenha);
    campos->addRow(QString(), lblSenhaInvalida);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdSalvar);
    botoes->addWidget(cmdCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(titulo);
    principal->addLayout(campos);
    principal->addLayout(botoes);
    principal->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(txtUsuario, txtSenha);
    setTabOrder(txtSenha, cmdSalvar);
    setTabOrder(cmdSalvar, cmdCancelar);

    txtUsuario->installEventFilter(this);
    txtSenha->installEventFilter(this);
    connect(cmdSalvar, &QPushButton::clicked, this, &frmLoginUsuario::cmdSalvar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { unload(); });
}

void frmLoginUsuario::RecebeConexaoBD(db::ConnectionPtr DBX) { m_conexao = std::move(DBX); }

void frmLoginUsuario::Form_Load()
{
    if (!strArquivoINI.isEmpty())
        txtUsuario->setText(LeIni(kSecaoUser, kChaveLastUser, strArquivoINI));
}

void frmLoginUsuario::Form_Activate()
{
    (TextoEmBranco(txtUsuario->text()) ? txtUsuario : txtSenha)->setFocus();
}

bool frmLoginUsuario::eventFilter(QObject* objeto, QEvent* evento)
{
    // A box that receives the focus has its whole text selected, however the focus came.
    if (evento->type() == QEvent::FocusIn) {
        if (auto* caixa = qobject_cast<QLineEdit*>(objeto))
            QTimer::singleShot(0, caixa, [caixa] { caixa->selectAll(); });
    }
    return Form::eventFilter(objeto, evento);
}

void frmLoginUsuario::cmdSalvar_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    txtUsuario->setText(NormalizaLogin(txtUsuario->text()));
    txtSenha->setText(NormalizaLogin(txtSenha->text()));
    const long id = RetornaUsuarioLogin(m_conexao.get(), txtUsuario->text(), txtSenha->text(), lngDireitosUsuario);
    QApplication::restoreOverrideCursor();
    // Users that could not be read are no refused password.
    if (id < 0) {
        MsgBox(QString::fromUtf8("Não foi possível ler os usuários no banco de dados: ninguém entrou."), vbExclamation);
        return;
    }
    if (id <= 0) {
        QApplication::beep();
        lblSenhaInvalida->setVisible(true);
        imgSenhaInvalida->setVisible(true);
        // A trail of refused attempts, never with the password.
        GravaLog(QStringLiteral("frmLoginUsuario - Login recusado para o usuário: ") + txtUsuario->text());
        txtSenha->setFocus();
        txtSenha->selectAll();
        return;
    }
    lngIDUsuario = id;
    strNomeUsuario = txtUsuario->text();
    txtSenha->clear();
    if (!strArquivoINI.isEmpty())
        WritePrivateProfileString(kSecaoUser, kChaveLastUser, strNomeUsuario, strArquivoINI);
    // Every login checks the tables the program keeps for itself: one with all rights creates the
    // missing ones, anyone else is told which are missing.
    VerificaTabelasPrograma();
    repaint();
    unload();
}
