#include "shell/frmBancoDados2.h"

#include "billing/accounts/modBaaN.h"
#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/files/IniFile.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/files/modLog.h"
#include "shell/modConexao.h"
#include "shell/modDireitos.h"
#include "shell/modINI.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmBancoDados2);

namespace {

QPushButton* Botao(const QString& nome, const QString& legenda, QWidget* pai)
{
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmBancoDados2::frmBancoDados2() : Form(QStringLiteral("frmBancoDados2"))
{
    setWindowTitle(QString::fromUtf8("Localização dos Bancos de Dados"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // A server or user box shows what the settings file holds and "Ok" writes it back: it takes the whole
    // of a stored value (a data folder longer than 50 characters cut would point the program at a new,
    // empty database). A password is never shown, only typed.
    txtBDqvr = NovaCaixaTexto(this, QStringLiteral("txtBDqvr"), kTamanhoValorIni, false);
    txtUSERqvr = NovaCaixaTexto(this, QStringLiteral("txtUSERqvr"), kTamanhoValorIni, false);
    txtWORDqvr = NovaCaixaTexto(this, QStringLiteral("txtWORDqvr"), 50, true);
    Label1 = new QLabel(QStringLiteral("Banco Remoto:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtBDweb = NovaCaixaTexto(this, QStringLiteral("txtBDweb"), kTamanhoValorIni, false);
    txtUSERweb = NovaCaixaTexto(this, QStringLiteral("txtUSERweb"), kTamanhoValorIni, false);
    txtWORDweb = NovaCaixaTexto(this, QStringLiteral("txtWORDweb"), 50, true);
    lblBaaN = new QLabel(QStringLiteral("ERP (BaaN):"), this);
    lblBaaN->setObjectName(QStringLiteral("lblBaaN"));
    txtBDbaan = NovaCaixaTexto(this, QStringLiteral("txtBDbaan"), kTamanhoValorIni, false);
    txtUSERbaan = NovaCaixaTexto(this, QStringLiteral("txtUSERbaan"), kTamanhoValorIni, false);
    txtWORDbaan = NovaCaixaTexto(this, QStringLiteral("txtWORDbaan"), 50, true);

    cmdBaaN = Botao(QStringLiteral("cmdBaaN"), QString::fromUtf8("Conexão BaaN"), this);
    cmdBaaN->setCursor(Qt::PointingHandCursor);
    cmdCancelar = Botao(QStringLiteral("cmdCancelar"), QStringLiteral("Cancelar"), this);
    cmdSalvar = Botao(QStringLiteral("cmdSalvar"), QStringLiteral("Ok"), this);
    cmdSalvar->setDefault(true);

    auto* grade = new QGridLayout;
    grade->addWidget(new QLabel(QString::fromUtf8("Endereço dos Servidores"), this), 0, 1);
    grade->addWidget(new QLabel(QString::fromUtf8("Usuário"), this), 0, 2);
    grade->addWidget(new QLabel(QStringLiteral("Senha"), this), 0, 3);
    grade->addWidget(new QLabel(QStringLiteral("Banco Local:"), this), 1, 0);
    grade->addWidget(txtBDqvr, 1, 1);
    grade->addWidget(txtUSERqvr, 1, 2);
    grade->addWidget(txtWORDqvr, 1, 3);
    grade->addWidget(Label1, 2, 0);
    grade->addWidget(txtBDweb, 2, 1);
    grade->addWidget(txtUSERweb, 2, 2);
    grade->addWidget(txtWORDweb, 2, 3);
    grade->addWidget(lblBaaN, 3, 0);
    grade->addWidget(txtBDbaan, 3, 1);
    grade->addWidget(txtUSERbaan, 3, 2);
    grade->addWidget(txtWORDbaan, 3, 3);
    grade->setColumnMinimumWidth(1, 220);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(cmdBaaN);
    botoes->addStretch();
    botoes->addWidget(cmdCancelar);
    botoes->addWidget(cmdSalvar);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(grade);
    principal->addLayout(botoes);
    principal->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(txtBDqvr, txtUSERqvr);
    setTabOrder(txtUSERqvr, txtWORDqvr);
    setTabOrder(txtWORDqvr, txtBDweb);
    setTabOrder(txtBDweb, txtUSERweb);
    setTabOrder(txtUSERweb, txtWORDweb);
    setTabOrder(txtWORDweb, txtBDbaan);
    setTabOrder(txtBDbaan, txtUSERbaan);
    setTabOrder(txtUSERbaan, txtWORDbaan);
    setTabOrder(txtWORDbaan, cmdSalvar);
    setTabOrder(cmdSalvar, cmdCancelar);
    setTabOrder(cmdCancelar, cmdBaaN);

    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
    connect(cmdBaaN, &QPushButton::clicked, this, [this] { cmdBaaN_Click(); });
}

void frmBancoDados2::Form_Load()
{
    CentralizaForm(this);
    SalvouBDs = false;
}

void frmBancoDados2::Form_Activate()
{
    txtBDqvr->setText(LeSecaoSQL(kChaveIPTelvira).trimmed());
    txtUSERqvr->setText(LeSecaoSQL(kChaveUserLocal).trimmed());
    txtBDweb->setText(LeSecaoSQL(kChaveLocalizacao).trimmed());
    txtUSERweb->setText(LeSecaoSQL(kChaveUserWeb).trimmed());
    txtBDbaan->setText(LeSecaoSQL(kChaveIPBaaN).trimmed());
    txtUSERbaan->setText(LeSecaoSQL(kChaveUserBaaN).trimmed());
    // A stored password is never shown, only said to be there: typing replaces it.
    const struct {
        QLineEdit* caixa;
        const char* chave;
    } senhas[] = {{txtWORDqvr, kChaveWordLocal}, {txtWORDweb, kChaveWordWeb}, {txtWORDbaan, kChaveWordBaaN}};
    for (const auto& s : senhas) {
        s.caixa->clear();
        s.caixa->setPlaceholderText(LeSecaoSQL(s.chave).trimmed().isEmpty() ? QString()
                                                                            : QStringLiteral("(guardada)"));
    }

    // Opened from the menu, an installation without the portal has no portal row; opened by a failed
    // opening of the business database the configuration is unknown, so the row is always there.
    bool portal = true;
    if (bolConectadoLocal && VerificaConfiguracao(cfgBloqueiaZentrova))
        portal = false;
    mostraLinhaPortal(portal);

    // The ERP account is an administrator's business.
    m_linhaERP = lngIDUsuario > 0 && lngDireitosUsuario == kTodosDireitos;
    for (QWidget* w : {static_cast<QWidget*>(lblBaaN), static_cast<QWidget*>(txtBDbaan),
                       static_cast<QWidget*>(txtUSERbaan), static_cast<QWidget*>(txtWORDbaan)})
        w->setVisible(m_linhaERP);
}

bool frmBancoDados2::Form_Unload()
{
    lngTempoOcioso = 0;
    return true;
}

void frmBancoDados2::mostraLinhaPortal(bool visivel)
{
    m_linhaPortal = visivel;
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(txtBDweb),
                       static_cast<QWidget*>(txtUSERweb), static_cast<QWidget*>(txtWORDweb)})
        w->setVisible(visivel);
}

void frmBancoDados2::cmdSalvar_Click()
{
    if (TextoEmBranco(txtBDqvr->text())) {
        MsgBox(QString::fromUtf8("Localização inválida !!!"), vbCritical);
        txtBDqvr->setFocus();
        return;
    }
    // A location is written only once it opens as this installation's databases: a folder typed with
    // one wrong letter, or another installation's, would end every start of this workstation, and of
    // any other that shares its settings, before this dialog could be offered again.
    const LocalizacaoBanco local{txtBDqvr->text(), txtUSERqvr->text(), txtWORDqvr->text()};
    const LocalizacaoBanco portal{txtBDweb->text(), txtUSERweb->text(), txtWORDweb->text()};
    bool doPortal = false;
    if (const QString problema =
            ProblemaLocalizacao(local, m_linhaPortal && !TextoEmBranco(portal.servidor) ? &portal : nullptr, &doPortal);
        !TextoEmBranco(problema)) {
        GravaLog(QStringLiteral("frmBancoDados2.cmdSalvar_Click - Erro: ") + problema);
        MsgBox(problema + QStringLiteral("\r")
                   + QString::fromUtf8("A localização não foi gravada: o arquivo de configuração continua com a anterior."),
               vbCritical);
        (doPortal ? txtBDweb : txtBDqvr)->setFocus();
        return;
    }
    // What the settings will name once this click has written: other databases end the session on
    // these first, while their connections still stand (every other window closes with its question,
    // and what was read from them is dropped). A portal box hidden, or left blank (refused below,
    // unwritten), leaves the portal the settings name.
    if (OutrosBancos(BancosConfigurados(txtBDqvr->text(), m_linhaPortal ? txtBDweb->text() : QString()))
        && !DeixaBancosDaSessao()) {
        MsgBox(QString::fromUtf8("A localização não foi gravada: uma janela aberta no banco de dados atual continua aberta.")
                   + QStringLiteral("\r")
                   + QString::fromUtf8("Feche-a, gravando ou não o que ela tem, e grave a localização de novo."),
               vbExclamation);
        return;
    }
    GravaSecaoSQL(kChaveIPTelvira, txtBDqvr->text().trimmed());
    if (const QString u = txtUSERqvr->text().trimmed(); !TextoEmBranco(u)) {
        GravaSecaoSQL(kChaveUserQVR, u);
        GravaSecaoSQL(kChaveUserLocal, u);
    }
    if (const QString s = txtWORDqvr->text().trimmed(); !s.isEmpty()) {
        const QString codificada = Base64Encode(s);
        GravaSecaoSQL(kChaveWordQVR, codificada);
        GravaSecaoSQL(kChaveWordLocal, codificada);
    }
    if (m_linhaPortal) {
        if (TextoEmBranco(txtBDweb->text())) {
            MsgBox(QString::fromUtf8("Localização inválida !!!"), vbCritical);
            txtBDweb->setFocus();
            return;
        }
        GravaSecaoSQL(kChaveLocalizacao, txtBDweb->text().trimmed());
        if (const QString u = txtUSERweb->text().trimmed(); !TextoEmBranco(u))
            GravaSecaoSQL(kChaveUserWeb, u);
        if (const QString s = txtWORDweb->text().trimmed(); !s.isEmpty())
            GravaSecaoSQL(kChaveWordWeb, Base64Encode(s));
    }
    if (m_linhaERP) {
        // Like the other rows: a blank box keeps what the file holds.
        if (const QString v = txtBDbaan->text().trimmed(); !TextoEmBranco(v))
            GravaSecaoSQL(kChaveIPBaaN, v);
        if (const QString u = txtUSERbaan->text().trimmed(); !TextoEmBranco(u))
            GravaSecaoSQL(kChaveUserBaaN, u);
        if (const QString s = txtWORDbaan->text().trimmed(); !s.isEmpty())
            GravaSecaoSQL(kChaveWordBaaN, Base64Encode(s));
    }
    SalvouBDs = true;
    hide();
}

void frmBancoDados2::cmdCancelar_Click()
{
    SalvouBDs = false;
    hide();
}

void frmBancoDados2::cmdBaaN_Click() { TentaConexaoBaaN(1, false, false); }
