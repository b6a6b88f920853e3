#include "customers/records/DialogoCadastroRapido.h"

#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/Mensagens.h"
#include "core/forms/OrigemForm.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/HeldRead.h"
#include "core/forms/modFormularios.h"
#include "core/text/modLiterais.h"
#include "core/files/modLog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A failure of the save that ends it with a log line and no message.
struct FalhaGravacao {
    QString descricao;
};

} // namespace

bool AbreCadastroRapido(const QString& nomeForm, short origem)
{
    auto* dialogo = CarregaJanelaLivre<DialogoCadastroRapido>(nomeForm);
    if (!dialogo)
        return false;
    dialogo->RecebeFormOrigem(origem);
    dialogo->exec();
    return true;
}

QString FormDaOrigem(short origem)
{
    switch (origem) {
    case ofEmpresasEdit: return QStringLiteral("frmEmpresasEdit");
    case ofEmpresas: return QStringLiteral("frmEmpresas");
    case ofFaturaOP: return QStringLiteral("frmFaturaOP");
    case ofOrdemProducao: return QStringLiteral("frmOrdemProducao");
    default: return {};
    }
}

QString LimpaNomeCadastro(const QString& texto)
{
    QString nome = texto.trimmed();
    for (const QChar c : {QChar(u'\''), QChar(u'+'), QChar(u'%'), QChar(u'"')})
        nome.remove(c);
    return nome;
}

DialogoCadastroRapido::DialogoCadastroRapido(DefinicaoCadastroRapido definicao)
    : Form(definicao.nomeForm), m_def(std::move(definicao))
{
    setWindowTitle(m_def.titulo);
    // Fixed border, no minimise or maximise button, not in the task bar.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Label1 = new QLabel(m_def.cabecalho, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont negrito = Label1->font();
    negrito.setBold(true);
    negrito.setPointSizeF(negrito.pointSizeF() * 1.3);
    Label1->setFont(negrito);

    Frame1 = new QGroupBox(m_def.moldura, this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    caixaNome = new QLineEdit(Frame1);
    caixaNome->setObjectName(m_def.nomeCaixa);
    caixaNome->setMaxLength(m_def.tamanhoNome);
    // The column the name is written to.
    DefineTag(caixaNome, m_def.colunaNome);
    caixaNome->setMinimumWidth(280);
    auto* layMoldura = new QVBoxLayout(Frame1);
    layMoldura->addWidget(caixaNome);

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
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Frame1);
    layout->addLayout(botoes);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdSalvar, &QPushButton::clicked, this, &DialogoCadastroRapido::cmdSalvar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &DialogoCadastroRapido::cmdCancelar_Click);
}

void DialogoCadastroRapido::Form_Load()
{
    caixaNome->clear();
    adjustSize();
    CentralizaForm(this);
}

void DialogoCadastroRapido::Form_Activate()
{
    caixaNome->setFocus();
}

void DialogoCadastroRapido::RecebeFormOrigem(short NumeroForm)
{
    m_origem = NumeroForm;
}

void DialogoCadastroRapido::devolve(long chave, const QString& nome)
{
    for (const QString& nomeDono : m_def.donos)
        if (Form* dono = Forms::find(nomeDono))
            QMetaObject::invokeMethod(dono, m_def.retorno.toLatin1().constData(), Qt::DirectConnection,
                                      Q_ARG(long, chave), Q_ARG(QString, nome));
    if (!m_def.origens.contains(m_origem))
        return;
    Form* dono = Forms::find(FormDaOrigem(m_origem));
    if (!dono)
        return;
    QMetaObject::invokeMethod(dono, m_def.retorno.toLatin1().constData(), Qt::DirectConnection,
                              Q_ARG(long, chave), Q_ARG(QString, nome));
}

void DialogoCadastroRapido::cmdSalvar_Click()
{
    const QString nome = LimpaNomeCadastro(m_def.maiusculas ? caixaNome->text().toUpper() : caixaNome->text());
    if (TextoEmBranco(nome) || nome == QLatin1String("OUTROS...")) {
        if (MsgBox(m_def.perguntaEmBranco, vbYesNo | vbCritical) != vbYes)
            return;
    }

    bool inseriu = false;
    // A name stored but not read back is no failed save: told as stored, the dialog closes handing
    // nothing back, so that a second try does not store it twice nor meet it as a duplicate.
    const auto naoLido = [&](const QString& descricao) {
        GravaLog(m_def.logErro + descricao);
        MsgBox(QString::fromUtf8("O cadastro foi gravado, mas não pôde ser lido de volta do banco de dados e não foi "
                                 "escolhido: ")
                   + descricao,
               vbExclamation);
        hide();
    };
    try {
        if (!cnLocal)
            throw FalhaGravacao{QStringLiteral("Sem conexão com o banco de dados")};
        db::Connection& cn = *cnLocal;
        bool existe = false;
        {
            // The name is tested in the transaction that adds it: another workstation adding the same
            // name meanwhile is seen here, or waits until this one is stored.
            db::Transaction transacao(cn);
            existe = db::existsHeld(cn, m_def.tabela, m_def.colunaNome + QLatin1Char('=') + SqlQuote(nome));
            if (!existe) {
                cn.clearErrors();
                const QString insere = QStringLiteral("INSERT INTO ") + m_def.tabela + QStringLiteral(" (")
                    + m_def.colunaNome + m_def.colunasExtras + QStringLiteral(") VALUES (") + SqlQuote(nome)
                    + m_def.valoresExtras + QLatin1Char(')');
                if (!cn.execute(insere))
                    throw FalhaGravacao{cn.errors().isEmpty() ? QString() : cn.errors().constLast()};
                transacao.commit();
                inseriu = true;
            }
        }
        if (existe) {
            MsgBox(m_def.mensagemDuplicado, vbOKOnly | vbCritical);
            caixaNome->selectAll();
            caixaNome->setFocus();
            return;
        }
        // The new row read back by the look-up: it must come back; if it does not (a column that alters
        // the stored text), it was stored and not read.
        auto rs = cn.openRecordsetWhole(m_def.consulta + DobraApostrofos(nome) + QLatin1Char('\''));
        if (rs->eof())
            throw FalhaGravacao{QStringLiteral("O registro incluído não foi encontrado")};
        devolve(static_cast<long>(rs->field(m_def.colunaChave).toLong()), nome);
        hide();
    } catch (const FalhaGravacao& f) {
        if (inseriu)
            return naoLido(f.descricao);
        GravaLog(m_def.logErro + f.descricao);
        MsgBox(QString::fromUtf8("Não foi possível gravar o cadastro: ") + f.descricao, vbCritical);
    } catch (const db::DbError& e) {
        if (inseriu)
            return naoLido(e.message());
        // The name could not be looked for (or stored): nothing was added, and the user is told.
        GravaLog(m_def.logErro + e.message());
        MsgBox(QString::fromUtf8("Não foi possível gravar o cadastro: ") + e.message(), vbCritical);
    }
}

void DialogoCadastroRapido::cmdCancelar_Click()
{
    devolve(0, QString());
    hide();
}
