#include "core/forms/frmDetalhesTabela.h"

#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modDetalhesTabela.h"
#include "core/forms/modFormularios.h"

#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

REGISTRA_FORM(frmDetalhesTabela);

frmDetalhesTabela::frmDetalhesTabela() : Form(QStringLiteral("frmDetalhesTabela"))
{
    setFechaComEsc(true);
    setWindowTitle(QStringLiteral("Detalhes da Tabela"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    fraDados = new QGroupBox(QStringLiteral("Dados da Mensagem"), this);
    fraDados->setObjectName(QStringLiteral("fraDados"));
    txtTabela = new QLineEdit(fraDados);
    txtTabela->setObjectName(QStringLiteral("txtTabela"));
    txtTabela->setMaxLength(255);
    txtTabela->setReadOnly(true);
    txtCondicao = new QLineEdit(fraDados);
    txtCondicao->setObjectName(QStringLiteral("txtCondicao"));
    txtCondicao->setMaxLength(255);
    txtCondicao->setReadOnly(true);
    txtDetalhes = new QPlainTextEdit(fraDados);
    txtDetalhes->setObjectName(QStringLiteral("txtDetalhes"));
    txtDetalhes->setReadOnly(true);
    txtDetalhes->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtDetalhes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Fixed pitch, so that the values line up after the padded column names.
    QFont fonte(QStringLiteral("Courier New"));
    fonte.setStyleHint(QFont::TypeWriter);
    fonte.setPointSizeF(8.25);
    txtDetalhes->setFont(fonte);
    txtDetalhes->installEventFilter(this);

    auto* campos = new QVBoxLayout(fraDados);
    campos->addWidget(new QLabel(QStringLiteral("Tabela:"), fraDados));
    campos->addWidget(txtTabela);
    campos->addWidget(new QLabel(QStringLiteral("Condição:"), fraDados));
    campos->addWidget(txtCondicao);
    campos->addWidget(new QLabel(QStringLiteral("Detalhes:"), fraDados));
    campos->addWidget(txtDetalhes);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(fraDados);
    resize(TwipsParaPixels(8400), TwipsParaPixels(7200));
    setFixedSize(size());
}

bool frmDetalhesTabela::eventFilter(QObject* alvo, QEvent* e)
{
    if (alvo == txtDetalhes && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        unload();
        return true;
    }
    return Form::eventFilter(alvo, e);
}

void MostraDetalhesTabela(db::Connection* conexao, const QString& tabela, const QString& condicao)
{
    // A fresh window each time; one open further back on the user's road keeps the row it shows, told
    // before anything is read.
    if (!JanelaLivre(QStringLiteral("frmDetalhesTabela")))
        return;
    // One line per column. A row that could not be read opens no viewer: an empty one would say the row
    // is not there.
    bool leu = false;
    const QString texto = RetornaDadosTabela(conexao, tabela, condicao, &leu);
    if (!leu) {
        MsgBox(QString::fromUtf8("Não foi possível ler o registro de ") + tabela.toUpper() + QString::fromUtf8(" do banco de dados."),
               vbExclamation);
        return;
    }
    auto* f = CarregaJanelaNova<frmDetalhesTabela>(QStringLiteral("frmDetalhesTabela"));
    if (!f)
        return;
    DefineTexto(f->txtDetalhes, texto);
    f->txtTabela->setText(tabela.toUpper());
    f->txtCondicao->setText(QStringLiteral("WHERE ") + condicao.toUpper());
    CentralizaForm(f);
    f->exec();
    Forms::unload(QStringLiteral("frmDetalhesTabela"));
}

void VerificaErroConexao(db::Connection* conexao, Form* form)
{
    try {
        if (!conexao || conexao->errors().isEmpty())
            return;
        MsgBox(QStringLiteral("Erro na conexão com o banco de dados.") + QStringLiteral("\r") +
                   QStringLiteral("Essa janela será fechada !!!"),
               vbCritical);
        if (form)
            form->unload();
    } catch (...) {
        // The check itself never disturbs the caller's failure handling.
    }
}
