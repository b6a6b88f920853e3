#include "shell/frmUsuarios.h"

#include "core/db/HeldRead.h"
#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"
#include "core/forms/frmDetalhesTabela.h"
#include "core/forms/modFormularios.h"
#include "core/text/modLiterais.h"
#include "core/files/modLog.h"
#include "portal/services/modCombosPortal.h"
#include "shell/frmDireitos.h"
#include "shell/modDireitos.h"
#include "shell/modLogin.h"
#include "shell/modSenha.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShowEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmUsuarios);

namespace {
constexpr int kTamanhoPastaOfertas = 250; // QVR_AUTORES.Path_Ofertas
const char* const kMsgDireitosInvalidos = "Os direitos devem ser um número inteiro de 0 a 65535 !!!";
} // namespace

frmUsuarios::frmUsuarios() : Form(QStringLiteral("frmUsuarios"))
{
    setWindowTitle(QStringLiteral("Dados do Usuário"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    imgBanner = new QLabel(this);
    imgBanner->setObjectName(QStringLiteral("imgBanner"));
    imgBanner->setPixmap(style()->standardIcon(QStyle::SP_DirHomeIcon).pixmap(32, 32));
    lblTitulo = new QLabel(QStringLiteral("Usuário"), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont titulo = lblTitulo->font();
    titulo.setBold(true);
    titulo.setPointSize(titulo.pointSize() + 4);
    lblTitulo->setFont(titulo);

    fraDados = new QGroupBox(QStringLiteral("Dados do Usuário"), this);
    fraDados->setObjectName(QStringLiteral("fraDados"));
    txtCodigoUser = NovaCaixaTexto(fraDados, QStringLiteral("txtCodigoUser"), 10);
    txtCodigoUser->setEnabled(false);
    lblEmpresa = new QLabel(QStringLiteral("Empresa:"), fraDados);
    lblEmpresa->setObjectName(QStringLiteral("lblEmpresa"));
    cboLogotipo = new QComboBox(fraDados);
    cboLogotipo->setObjectName(QStringLiteral("cboLogotipo"));
    cboLogotipo->setEditable(false);
    txtNomeUsuario = NovaCaixaTexto(fraDados, QStringLiteral("txtNomeUsuario"), 50);
    txtEmail = NovaCaixaTexto(fraDados, QStringLiteral("txtEmail"), 50);
    txtSenhaUsuario = NovaCaixaTexto(fraDados, QStringLiteral("txtSenhaUsuario"), 50);
    txtSenhaUsuario->setEchoMode(QLineEdit::Password);
    // As long as its column: the box shows a stored folder, or the installation's for a new user, and
    // the save writes it back; a folder cut at 50 characters would be another folder.
    txtPathOfertas = NovaCaixaTexto(fraDados, QStringLiteral("txtPathOfertas"), kTamanhoPastaOfertas);
    txtDireitosUsuario = NovaCaixaTexto(fraDados, QStringLiteral("txtDireitosUsuario"), 10);
    txtDireitosUsuario->setToolTip(QStringLiteral("Clique duas vezes para marcar os direitos"));
    chkAdmin = new QCheckBox(QStringLiteral("Administrador"), fraDados);
    chkAdmin->setObjectName(QStringLiteral("chkAdmin"));

    auto* campos = new QGridLayout(fraDados);
    campos->addWidget(new QLabel(QStringLiteral("ID"), fraDados), 0, 0);
    campos->addWidget(txtCodigoUser, 0, 1);
    campos->addWidget(lblEmpresa, 1, 0);
    campos->addWidget(cboLogotipo, 1, 1);
    campos->addWidget(new QLabel(QStringLiteral("Nome"), fraDados), 2, 0);
    campos->addWidget(txtNomeUsuario, 2, 1);
    campos->addWidget(new QLabel(QStringLiteral("Conta de Email"), fraDados), 3, 0);
    campos->addWidget(txtEmail, 3, 1);
    campos->addWidget(new QLabel(QStringLiteral("Senha"), fraDados), 4, 0);
    campos->addWidget(txtSenhaUsuario, 4, 1);
    campos->addWidget(new QLabel(QStringLiteral("Diretório para Ofertas"), fraDados), 5, 0);
    campos->addWidget(txtPathOfertas, 5, 1);
    campos->addWidget(new QLabel(QStringLiteral("Direitos"), fraDados), 6, 0);
    campos->addWidget(txtDireitosUsuario, 6, 1);
    campos->addWidget(chkAdmin, 7, 1);
    campos->setColumnMinimumWidth(1, 260);

    fraBotoes = new QFrame(this);
    fraBotoes->setObjectName(QStringLiteral("fraBotoes"));
    cmdSalvar = new QPushButton(QStringLiteral("&Salvar"), fraBotoes);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdSalvar->setDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), fraBotoes);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);
    auto* botoes = new QHBoxLayout(fraBotoes);
    botoes->addStretch();
    botoes->addWidget(cmdSalvar);
    botoes->addWidget(cmdCancelar);

    auto* topo = new QHBoxLayout;
    topo->addWidget(imgBanner);
    topo->addWidget(lblTitulo);
    topo->addStretch();
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(topo);
    principal->addWidget(fraDados);
    principal->addWidget(fraBotoes);
    principal->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(cboLogotipo, txtNomeUsuario);
    setTabOrder(txtNomeUsuario, txtEmail);
    setTabOrder(txtEmail, txtSenhaUsuario);
    setTabOrder(txtSenhaUsuario, txtPathOfertas);
    setTabOrder(txtPathOfertas, txtDireitosUsuario);
    setTabOrder(txtDireitosUsuario, chkAdmin);
    setTabOrder(chkAdmin, cmdSalvar);
    setTabOrder(cmdSalvar, cmdCancelar);

    for (QObject* o : {static_cast<QObject*>(txtNomeUsuario), static_cast<QObject*>(txtSenhaUsuario),
                       static_cast<QObject*>(txtDireitosUsuario), static_cast<QObject*>(fraDados),
                       static_cast<QObject*>(fraBotoes), static_cast<QObject*>(imgBanner),
                       static_cast<QObject*>(lblTitulo)})
        o->installEventFilter(this);

    connect(cmdSalvar, &QPushButton::clicked, this, &frmUsuarios::cmdSalvar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { unload(); });
}

void frmUsuarios::RecebeConexaoBD(db::ConnectionPtr DBX) { m_conexao = std::move(DBX); }

void frmUsuarios::DefineIDUser(long lngIdUser) { m_idUser = lngIdUser; }

void frmUsuarios::DefineCodigoEmpresa(long codigo)
{
    m_codigoEmpresa = codigo;
    cboLogotipo->setCurrentIndex(codigo > 0 ? RetornaLogotipoIndex(this, codigo) : -1);
}

void frmUsuarios::Form_Load()
{
    m_idUser = 0;
    m_franquiasLidas = PreencheCboFranquias(this);
    // A franchise list the connected portal could not give shows no user's franchise, as if he had
    // none: the user is told (the save keeps the stored one). Without the portal there is none to show.
    if (!m_franquiasLidas && bolConectadoWeb)
        MsgBox(QString::fromUtf8("Não foi possível ler as franquias no portal: a franquia do usuário não é mostrada e não pode ser mudada."),
               vbExclamation);
    m_senhaDigitada = false;
}

void frmUsuarios::showEvent(QShowEvent* e)
{
    Form::showEvent(e);
    // What the opener filled in for a stored user: the save writes only what the user changes.
    if (!e->spontaneous() && m_idUser > 0 && !m_instantaneo) {
        m_instantaneo = InstantaneoDe(colunas(QString()));
        m_nomeLido = rt::Trim(txtNomeUsuario->text());
    }
}

void frmUsuarios::Form_Activate()
{
    // A franchise's own administrator only creates users of his franchise.
    const bool mostraEmpresa = lngCodigoDonoSessao <= 2;
    cboLogotipo->setVisible(mostraEmpresa);
    lblEmpresa->setVisible(mostraEmpresa);
}

bool frmUsuarios::eventFilter(QObject* alvo, QEvent* e)
{
    switch (e->type()) {
    case QEvent::FocusIn:
        if (alvo == txtSenhaUsuario) {
            txtSenhaUsuario->clear();
            m_senhaDigitada = true;
        }
        break;
    case QEvent::KeyPress:
        if ((alvo == txtNomeUsuario || alvo == txtSenhaUsuario) &&
            static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            unload();
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (alvo == txtDireitosUsuario) {
            if (const auto direitos = direitosDigitados())
                ExibeDireitos(*direitos, ModoDireitos::Usuario);
            else
                recusa(QString::fromUtf8(kMsgDireitosInvalidos), txtDireitosUsuario);
            return true;
        }
        if (alvo == fraDados || alvo == fraBotoes || alvo == imgBanner) {
            MostraDetalhes();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (alvo == lblTitulo) {
            MostraDetalhes();
            return true;
        }
        break;
    default:
        break;
    }
    return Form::eventFilter(alvo, e);
}

void frmUsuarios::mouseDoubleClickEvent(QMouseEvent* e)
{
    MostraDetalhes();
    Form::mouseDoubleClickEvent(e);
}

void frmUsuarios::MostraDetalhes()
{
    if (lngDireitosUsuario != kTodosDireitos)
        return;
    MostraDetalhesTabela(cnLocal.get(), QStringLiteral("QVR_AUTORES"), QStringLiteral("IDAutor=") + QString::number(m_idUser));
}

long frmUsuarios::codigoEmpresa() const
{
    // Company: the session's own franchise when the combo is hidden; the chosen franchise; none when
    // nothing is chosen, unless the franchise list could not be read, when the stored code is kept.
    if (lngCodigoDonoSessao > 2)
        return lngCodigoDonoSessao;
    if (cboLogotipo->currentIndex() >= 0)
        return long(cboLogotipo->currentData().toLongLong());
    if (!m_franquiasLidas)
        return m_codigoEmpresa;
    return 0;
}

std::optional<long> frmUsuarios::direitosDigitados() const
{
    // A mask of the sixteen rights; an empty box is none typed.
    const QString direitos = rt::Trim(txtDireitosUsuario->text());
    return TextoEmBranco(direitos) ? std::nullopt : InteiroDigitado(direitos, {0, kTodosDireitos});
}

QString frmUsuarios::SqlNovoUsuario(const QString& digest) const
{
    // Checked as a whole number of 0 to 65535 before the statement is built; none is built without it.
    const auto direitos = direitosDigitados();
    if (!direitos)
        return QString();
    const QString admin = chkAdmin->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    const QString nome = rt::Trim(txtNomeUsuario->text());
    const QString email = rt::Trim(txtEmail->text());
    const QString pasta = rt::LCase(rt::Trim(txtPathOfertas->text()));
    return QStringLiteral("INSERT INTO QVR_AUTORES ") + QStringLiteral(" (AUT_Nome, Senha_User, Direitos_User, ") +
           QStringLiteral(" Administrador, AUT_Email, CodigoEmpresa, AUT_Status, Path_Ofertas)") + QStringLiteral(" VALUES (") +
           SqlQuote(rt::UCase(nome)) + QStringLiteral(", ") + SqlQuote(digest) + QStringLiteral(", ") + QString::number(*direitos) +
           QStringLiteral(", ") + admin + QStringLiteral(", ") + SqlQuote(email) + QStringLiteral(", ") +
           QString::number(codigoEmpresa()) + QStringLiteral(", 1, ") + SqlQuote(pasta) + QStringLiteral(")");
}

QList<ColunaRegistro> frmUsuarios::colunas(const QString& digest) const
{
    const QString pasta = rt::LCase(rt::Trim(txtPathOfertas->text()));
    // Names are kept in upper case, new or edited, as the list shows them.
    QList<ColunaRegistro> c{{QStringLiteral("AUT_Nome"), SqlQuote(rt::UCase(rt::Trim(txtNomeUsuario->text())))}};
    // The digest is made of the name: written, it takes the name in the box with it.
    if (m_senhaDigitada && !rt::Trim(txtSenhaUsuario->text()).isEmpty())
        c.append({QStringLiteral("Senha_User"), SqlQuote(digest), false, false, false, {QStringLiteral("AUT_Nome")}});
    if (!TextoEmBranco(pasta))
        c.append({QStringLiteral("Path_Ofertas"), SqlQuote(pasta)});
    // Rights the save has read; a box the window shows that does not read is left out.
    if (const auto direitos = direitosDigitados())
        c.append({QStringLiteral("Direitos_User"), QString::number(*direitos)});
    c.append({QStringLiteral("AUT_Email"), SqlQuote(rt::Trim(txtEmail->text()))});
    // The company the rules give (a franchise session's own, none for a franchise not listed) is
    // written by every save; a franchise the user chose, only when it changed.
    const bool regra = lngCodigoDonoSessao > 2 || (cboLogotipo->currentIndex() < 0 && m_franquiasLidas);
    c.append({QStringLiteral("CodigoEmpresa"), QString::number(codigoEmpresa()), false, regra});
    c.append({QStringLiteral("Administrador"), chkAdmin->isChecked() ? QStringLiteral("1") : QStringLiteral("0")});
    return c;
}

bool frmUsuarios::recusa(const QString& mensagem, QWidget* foco)
{
    MsgBox(mensagem, vbExclamation + vbOKOnly);
    foco->setFocus();
    if (auto* caixa = qobject_cast<QLineEdit*>(foco))
        caixa->selectAll();
    return false;
}

bool frmUsuarios::ValidaDados()
{
    const QString nome = rt::Trim(txtNomeUsuario->text());
    const QString senha = rt::Trim(txtSenhaUsuario->text());
    const bool senhaNova = m_idUser == 0 || (m_senhaDigitada && !senha.isEmpty());
    if (TextoEmBranco(nome))
        return recusa(QString::fromUtf8("Digite o nome do usuário !!!"), txtNomeUsuario);
    if (!CabeNoDigest(nome))
        return recusa(QString::fromUtf8(kMsgCaracteresForaDoDigest), txtNomeUsuario);
    // A new user without a password could never log in.
    if (m_idUser == 0 && senha.isEmpty())
        return recusa(QStringLiteral("Digite a senha do usuário !!!"), txtSenhaUsuario);
    if (senhaNova && !CabeNoDigest(senha))
        return recusa(QString::fromUtf8(kMsgCaracteresForaDoDigest), txtSenhaUsuario);
    const auto direitos = direitosDigitados();
    if (!direitos)
        return recusa(QString::fromUtf8(kMsgDireitosInvalidos), txtDireitosUsuario);
    return true;
}

QString frmUsuarios::recusaGuardada(db::Connection& conexao, QWidget*& foco)
{
    const QString nome = rt::Trim(txtNomeUsuario->text());
    const QString senha = rt::Trim(txtSenhaUsuario->text());
    const bool senhaNova = m_idUser == 0 || (m_senhaDigitada && !senha.isEmpty());
    const auto direitos = direitosDigitados();
    foco = nullptr;
    // Names are compared as the login compares them: in any letter case, among the users who can
    // log in (a deleted user does not hold on to his name). Held until the save's transaction ends, so
    // that no other workstation stores the name (or changes this user) in between.
    auto rs = db::openHeld(conexao, QStringLiteral("IDAutor, AUT_Nome, Direitos_User, AUT_STATUS"), QStringLiteral("QVR_AUTORES"),
                           QStringLiteral("(UPPER(AUT_Nome)=") + SqlQuote(rt::UCase(nome))
                               + QStringLiteral(" AND (AUT_STATUS IS NULL OR AUT_STATUS<>0)") + QStringLiteral(" AND IDAutor<>")
                               + QString::number(m_idUser) + QStringLiteral(") OR IDAutor=") + QString::number(m_idUser));
    QString nomeGuardado;
    long direitosGuardados = 0;
    bool repetido = false, guardado = false;
    for (; !rs->eof(); rs->moveNext()) {
        if (rs->field(QStringLiteral("IDAutor")).toLong() == m_idUser) {
            // The list's deletion keeps the row with its status 0: a user deleted so is gone.
            const db::Field status = rs->field(QStringLiteral("AUT_STATUS"));
            guardado = status.isNull() || status.toLong() != 0;
            nomeGuardado = rs->field(QStringLiteral("AUT_Nome")).toString();
            direitosGuardados = long(rs->field(QStringLiteral("Direitos_User")).toLong());
        } else
            repetido = true;
    }
    // A stored user another workstation deleted meanwhile: nothing to check the input against, and
    // nothing is written.
    if (m_idUser > 0 && !guardado)
        return AvisoRegistroExcluido(QString::fromUtf8("Este usuário foi excluído"));
    if (repetido) {
        foco = txtNomeUsuario;
        return QString::fromUtf8("Já existe um usuário com este nome !!!");
    }
    // The digest is salted with the name: a renamed user keeps his login only with a new digest.
    if (m_idUser > 0 && !senhaNova && NormalizaLogin(nomeGuardado) != NormalizaLogin(nome)) {
        foco = txtSenhaUsuario;
        return QString::fromUtf8("Ao mudar o nome do usuário, digite a senha novamente !!!");
    }
    // The last user who can manage the users keeps every right.
    if (m_idUser > 0 && direitosGuardados == kTodosDireitos && direitos && *direitos != kTodosDireitos
        && ContaUsuariosComTodosDireitos(conexao, m_idUser) == 0) {
        foco = txtDireitosUsuario;
        return QString::fromUtf8("Não é possível retirar direitos do último usuário com todos os direitos !!!");
    }
    return {};
}

void frmUsuarios::cmdSalvar_Click()
{
    const QString senha = rt::Trim(txtSenhaUsuario->text());
    QString erro, aviso;
    QWidget* foco = nullptr;
    try {
        if (!ValidaDados())
            return;
        const bool gravaSenha = m_idUser == 0 || (m_senhaDigitada && !senha.isEmpty());
        const QString digest = KPZ_MD5(rt::LCase(rt::Trim(txtNomeUsuario->text())), rt::LCase(senha));
        if (gravaSenha && digest.isEmpty())
            erro = QStringLiteral("não foi possível calcular a senha");
        else if (!m_conexao)
            erro = QStringLiteral("sem conexão com o banco de dados");
        else {
            // The checks against what is stored run in the transaction that writes: the name another
            // workstation stores meanwhile is seen here, or waits until this save is over. Told once
            // the transaction is over.
            db::Transaction t(*m_conexao);
            aviso = recusaGuardada(*m_conexao, foco);
            if (!aviso.isEmpty()) {
                // Nothing is written.
            } else if (m_idUser == 0) {
                m_conexao->clearErrors();
                if (!m_conexao->execute(SqlNovoUsuario(digest)))
                    erro = m_conexao->errors().join(QStringLiteral(" "));
                else
                    t.commit();
            } else {
                // Only what the user changed, over a user that is still there and not deleted.
                const QList<ColunaRegistro> col = colunas(digest);
                const QString ativo = QStringLiteral("IDAutor=") + QString::number(m_idUser) + QStringLiteral(" AND (AUT_STATUS IS NULL OR AUT_STATUS<>0)");
                // A franchise's login writes only over its franchise's users: one the head office moved to
                // another franchise meanwhile is neither written nor pulled back.
                const QString onde = ativo + RestricaoDonoSessao(QStringLiteral("CodigoEmpresa"));
                // A new digest salted with the name the user left as loaded: only over that name still stored.
                const bool nomeDaLeitura = gravaSenha && NormalizaLogin(txtNomeUsuario->text()) == NormalizaLogin(m_nomeLido);
                const QString guarda = nomeDaLeitura ? QStringLiteral(" AND LOWER(LTRIM(RTRIM(AUT_Nome)))=") + SqlQuote(NormalizaLogin(m_nomeLido))
                                                     : QString();
                if (RegravaRegistro(*m_conexao, QStringLiteral("QVR_AUTORES"), col, onde, m_instantaneo ? &*m_instantaneo : nullptr, false, guarda)
                    == Regravacao::SemLinha) {
                    aviso = !RegistroExiste(*m_conexao, QStringLiteral("QVR_AUTORES"), ativo)
                                ? AvisoRegistroExcluido(QString::fromUtf8("Este usuário foi excluído"))
                                : !RegistroExiste(*m_conexao, QStringLiteral("QVR_AUTORES"), onde)
                                ? AvisoOutroUsuario(QString::fromUtf8("Este usuário foi transferido para outra franquia"))
                                : AvisoOutroUsuario(QString::fromUtf8("O nome deste usuário foi alterado"));
                } else {
                    t.commit();
                    m_nomeLido = rt::Trim(txtNomeUsuario->text());
                    m_instantaneo = InstantaneoDe(col);
                }
            }
        }
    } catch (const db::DbError& e) {
        erro = e.message();
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    }

    if (!aviso.isEmpty()) {
        if (foco)
            recusa(aviso, foco);
        else
            MsgBox(aviso, vbExclamation + vbOKOnly);
        return;
    }
    if (!erro.isEmpty()) {
        GravaLog(Name() + QStringLiteral(".cmdSalvar - Erro: ") + erro);
        MsgBox(QStringLiteral("Não foi possível salvar os dados do usuário !!!"), vbExclamation + vbOKOnly);
        return;
    }
    unload();
}
