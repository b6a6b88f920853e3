#include "market/frmParContratos.h"
#include "core/app/modRegravacao.h"

#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/frmDetalhesTabela.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "shell/modDireitos.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmParContratos);

frmParContratos::frmParContratos() : Form(QStringLiteral("frmParContratos"))
{
    setFechaComEsc(true);
    setWindowTitle(QString::fromUtf8("Parâmetro Contratual"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lblTitulo = new QLabel(QString::fromUtf8("Parâmetro Contratual"), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont fonte = lblTitulo->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 4);
    lblTitulo->setFont(fonte);

    fraDados = new QGroupBox(QString::fromUtf8("Dados do Parâmetro"), this);
    fraDados->setObjectName(QStringLiteral("fraDados"));
    auto* rotulo = new QLabel(QString::fromUtf8("Descrição do Parâmetro Contratual"), fraDados);
    txtNomeParCont = NovaCaixaTexto(fraDados, QStringLiteral("txtNomeParCont"), 50);
    txtNomeParCont->setMinimumWidth(TwipsParaPixels(5200));
    auto* dados = new QVBoxLayout(fraDados);
    dados->addWidget(rotulo);
    dados->addWidget(txtNomeParCont);

    cmdSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdSalvar->setDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdSalvar);
    botoes->addWidget(cmdCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(lblTitulo);
    principal->addWidget(fraDados);
    principal->addLayout(botoes);
    setFixedSize(sizeHint());
    CentralizaForm(this);

    fraDados->installEventFilter(this);
    lblTitulo->installEventFilter(this);

    connect(cmdSalvar, &QPushButton::clicked, this, &frmParContratos::cmdSalvar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { unload(); });
}

bool frmParContratos::eventFilter(QObject* objeto, QEvent* evento)
{
    if ((objeto == fraDados && evento->type() == QEvent::MouseButtonDblClick) ||
        (objeto == lblTitulo && evento->type() == QEvent::MouseButtonRelease)) {
        MostraRegistro();
        return true;
    }
    return Form::eventFilter(objeto, evento);
}

void frmParContratos::mouseDoubleClickEvent(QMouseEvent*) { MostraRegistro(); }

void frmParContratos::MostraRegistro()
{
    if (lngDireitosUsuario != kTodosDireitos)
        return;
    MostraDetalhesTabela(cnLocal.get(), QStringLiteral("CCEE_LISTA_PAR_CONTRATUAIS"),
                         QStringLiteral("IDParContrato=") + QString::number(m_id));
}

void frmParContratos::cmdSalvar_Click()
{
    const QString nome = rt::Trim(txtNomeParCont->text());
    QString sql;
    if (m_id <= 0)
        sql = QStringLiteral("INSERT INTO CCEE_LISTA_PAR_CONTRATUAIS ") + QStringLiteral(" (NomeParametro) VALUES (") +
              SqlQuote(nome) + QStringLiteral(")");
    else
        sql = QStringLiteral("UPDATE CCEE_LISTA_PAR_CONTRATUAIS SET ") + QStringLiteral(" NomeParametro=") + SqlQuote(nome) +
              QStringLiteral(" ") + QStringLiteral(" WHERE IDParContrato=") + QString::number(m_id);
    if (!cnLocal || !cnLocal->isOpen()) {
        MsgBox(QStringLiteral("Erro no acesso ao banco de dados !!!"), vbCritical + vbOKOnly);
        return;
    }
    // A refused statement has been told to the user; the dialog stays with the typed name.
    long long linhas = 0;
    if (!ExecutaSQL(*cnLocal, sql, nullptr, &linhas))
        return;
    // A parameter another workstation deleted meanwhile is not told saved.
    if (m_id > 0 && linhas == 0)
        MsgBox(AvisoRegistroExcluido(QString::fromUtf8("Este parâmetro contratual foi excluído")), vbExclamation + vbOKOnly);
    unload();
}
