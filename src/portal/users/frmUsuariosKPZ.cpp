#include "portal/users/frmUsuariosKPZ.h"

#include "core/app/Globals.h"
#include "core/app/modRegravacao.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/Mensagens.h"
#include "core/forms/frmDetalhesTabela.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"
#include "portal/services/modPontosMedicao.h"
#include "portal/users/frmListaGruposKPZ.h"
#include "portal/users/modUsuariosPortal.h"
#include "shell/modDireitos.h"
#include "shell/modSenha.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

REGISTRA_FORM(frmUsuariosKPZ);

namespace {

const char* const kSemValorUsuarioKPZ = "-x-";

QLabel* RotuloUsuarioKPZ(QWidget* pai, const char* texto, const char* nome = nullptr)
{
    auto* l = new QLabel(QString::fromUtf8(texto), pai);
    if (nome)
        l->setObjectName(QLatin1String(nome));
    return l;
}

// A text column trimmed; "" for Null.
QString TextoUsuarioKPZ(const db::Recordset& rs, const char* coluna)
{
    return rt::Trim(rs.field(QLatin1String(coluna)).toString());
}

} // namespace

frmUsuariosKPZ::frmUsuariosKPZ() : Form(QStringLiteral("frmUsuariosKPZ"))
{
    setWindowTitle(QStringLiteral("Dados do Usuário Zentrova"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Label30 = RotuloUsuarioKPZ(this, "Usuário Zentrova", "Label30");
    QFont titulo = Label30->font();
    titulo.setBold(true);
    titulo.setPointSize(titulo.pointSize() + 4);
    Label30->setFont(titulo);
    lblID = RotuloUsuarioKPZ(this, "", "lblID");
    lblID->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    frmEmpresa = new QGroupBox(QStringLiteral("Dados do Usuário"), this);
    frmEmpresa->setObjectName(QStringLiteral("frmEmpresa"));
    txtNomeUsuario = NovaCaixaTexto(frmEmpresa, QStringLiteral("txtNomeUsuario"), 50);
    txtSenhaUsuario = NovaCaixaTexto(frmEmpresa, QStringLiteral("txtSenhaUsuario"), 50, true);
    txtEmail = NovaCaixaTexto(frmEmpresa, QStringLiteral("txtEmail"), 150);
    cboTipoUser = new QComboBox(frmEmpresa);
    cboTipoUser->setObjectName(QStringLiteral("cboTipoUser"));
    chkTelemed = new QCheckBox(QStringLiteral("Menu Telemedição"), frmEmpresa);
    chkTelemed->setObjectName(QStringLiteral("chkTelemed"));
    txtFullName = NovaCaixaTexto(frmEmpresa, QStringLiteral("txtFullName"), 150);
    txtEmpresa = NovaCaixaTexto(frmEmpresa, QStringLiteral("txtEmpresa"), 150);
    txtDepto = NovaCaixaTexto(frmEmpresa, QStringLiteral("txtDepto"), 150);
    txtTelefone = NovaCaixaTexto(frmEmpresa, QStringLiteral("txtTelefone"), 50);
    lblDireitos = RotuloUsuarioKPZ(frmEmpresa, "Ponto de Medição", "lblDireitos");
    txtDireitosUsuario = NovaCaixaTexto(frmEmpresa, QStringLiteral("txtDireitosUsuario"), 255);
    txtDireitosUsuario->setEnabled(false);
    lblDireitos->hide();
    txtDireitosUsuario->hide();
    auto* dados = new QGridLayout(frmEmpresa);
    int linha = 0;
    const auto campo = [&](const char* rotulo, QWidget* w) {
        dados->addWidget(RotuloUsuarioKPZ(frmEmpresa, rotulo), linha, 0);
        dados->addWidget(w, linha++, 1, 1, 2);
    };
    campo("Nome", txtNomeUsuario);
    campo("Senha", txtSenhaUsuario);
    campo("Conta de Email", txtEmail);
    dados->addWidget(RotuloUsuarioKPZ(frmEmpresa, "Tipo de Usuário"), linha, 0);
    dados->addWidget(cboTipoUser, linha, 1);
    dados->addWidget(chkTelemed, linha++, 2);
    campo("Nome Completo", txtFullName);
    campo("Empresa", txtEmpresa);
    campo("Departamento", txtDepto);
    campo("Telefone", txtTelefone);
    dados->addWidget(lblDireitos, linha, 0);
    dados->addWidget(txtDireitosUsuario, linha++, 1, 1, 2);
    dados->setColumnStretch(1, 1);

    frmRestricoes = new QGroupBox(QStringLiteral("Restrições"), this);
    frmRestricoes->setObjectName(QStringLiteral("frmRestricoes"));
    chkTempUser = new QCheckBox(QStringLiteral("Usuário Temporário"), frmRestricoes);
    chkTempUser->setObjectName(QStringLiteral("chkTempUser"));
    txtDataSenha = NovaCaixaTexto(frmRestricoes, QStringLiteral("txtDataSenha"), 10);
    txtDataSenha->setText(QStringLiteral("01/01/1900"));
    auto* restr = new QGridLayout(frmRestricoes);
    restr->addWidget(chkTempUser, 0, 0, 1, 2);
    restr->addWidget(RotuloUsuarioKPZ(frmRestricoes, "Data Limite:"), 1, 0);
    restr->addWidget(txtDataSenha, 1, 1);

    frmAcessos = new QGroupBox(QStringLiteral("Acessos"), this);
    frmAcessos->setObjectName(QStringLiteral("frmAcessos"));
    lblUltAcesso = RotuloUsuarioKPZ(frmAcessos, "", "lblUltAcesso");
    lblNumAcessos = RotuloUsuarioKPZ(frmAcessos, "", "lblNumAcessos");
    auto* acessos = new QGridLayout(frmAcessos);
    acessos->addWidget(RotuloUsuarioKPZ(frmAcessos, "Último:"), 0, 0);
    acessos->addWidget(lblUltAcesso, 0, 1);
    acessos->addWidget(RotuloUsuarioKPZ(frmAcessos, "Quantidade no mês:"), 1, 0);
    acessos->addWidget(lblNumAcessos, 1, 1);
    acessos->setColumnStretch(1, 1);

    cmdGruposKPZ = new QPushButton(QStringLiteral("&Grupos"), this);
    cmdGruposKPZ->setObjectName(QStringLiteral("cmdGruposKPZ"));
    cmdGruposKPZ->setAutoDefault(false);
    cmdSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdSalvar->setDefault(true);

    auto* topo = new QHBoxLayout;
    topo->addWidget(Label30);
    topo->addStretch();
    topo->addWidget(RotuloUsuarioKPZ(this, "ID"));
    topo->addWidget(lblID);
    auto* baixo = new QHBoxLayout;
    baixo->addWidget(frmRestricoes, 1);
    baixo->addWidget(frmAcessos, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdGruposKPZ);
    botoes->addWidget(cmdSalvar);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(topo);
    principal->addWidget(frmEmpresa);
    principal->addLayout(baixo);
    principal->addLayout(botoes);

    txtSenhaUsuario->installEventFilter(this);
    frmEmpresa->installEventFilter(this);
    Label30->installEventFilter(this);
    connect(cboTipoUser, &QComboBox::currentIndexChanged, this, &frmUsuariosKPZ::cboTipoUser_Click);
    connect(cmdGruposKPZ, &QPushButton::clicked, this, &frmUsuariosKPZ::cmdGruposKPZ_Click);
    connect(cmdSalvar, &QPushButton::clicked, this, [this] {
        if (Salva())
            unload();
    });
}

void frmUsuariosKPZ::Form_Load()
{
    lngIDUserKPZ = 0;
    bolSenhaAlterada = false;
    cboTipoUser->clear();
    for (int i = itRestrito; i <= itAdministrador; ++i)
        AdicionaItem(cboTipoUser, NomeTipoUsuario(i));
    cboTipoUser->setCurrentIndex(itRestrito);
    cboTipoUser_Click();
    adjustSize();
    setFixedSize(size());
    CentralizaForm(this);
}

void frmUsuariosKPZ::Form_Activate()
{
    // A second group list gets a window of its own, so the button does not depend on the menu's one.
    cmdGruposKPZ->setVisible(lngIDUserKPZ > 0);
}

void frmUsuariosKPZ::DefineIDUser(long lngIdUser)
{
    lngIDUserKPZ = lngIdUser;
    lblID->setText(QString::number(lngIdUser));
    lblID->setVisible(lngIdUser > 0);
    frmAcessos->setVisible(lngIdUser > 0);
    cmdGruposKPZ->setVisible(lngIdUser > 0);
}

void frmUsuariosKPZ::DefineTipoUsuario(long lngTipoUser)
{
    lngTipoUserKPZ = lngTipoUser;
    const TipoUsuarioLido t = DecodificaTipoUsuario(lngTipoUser);
    bolMenuTelemetria = t.menuTelemetria;
    bolUsuarioGerente = t.gerente;
    bolUsuarioAdmin = t.administrador;
    bolUsuarioBasico = t.basico;
    bolUsuarioRestrito = t.restrito;
    cboTipoUser->setCurrentIndex(t.indice);
    // The box shows the stored bit for every type (restricted and basic users included, where it
    // stays disabled), so that saving keeps it.
    if (bolMenuTelemetria)
        chkTelemed->setChecked(true);
    cboTipoUser_Click();
}

void frmUsuariosKPZ::cboTipoUser_Click() { chkTelemed->setEnabled(cboTipoUser->currentIndex() > itBasico); }

void frmUsuariosKPZ::MostraUsuario(const db::Recordset& rs)
{
    const db::Field nome = rs.field(QStringLiteral("UsersName"));
    const db::Field senha = rs.field(QStringLiteral("UsersPWDMD5"));
    // A user without a login name cannot be told apart; one without a digest has no password yet, and
    // opens with an empty password box.
    if (nome.isNull())
        throw ErroConversao(QStringLiteral("nome nulo no usuário"));
    DefineIDUser(CampoLong(rs.field(QStringLiteral("UsersID"))));
    m_nomeLido = rt::Trim(nome.toString());
    txtNomeUsuario->setText(m_nomeLido);
    txtEmail->setText(TextoUsuarioKPZ(rs, "UsersEMail"));
    // Only as many asterisks as the stored digest has characters (none without one): the digest never
    // reaches the box.
    txtSenhaUsuario->setText(QString(rt::Trim(senha.toString()).size(), u'*'));
    const db::Field tipo = rs.field(QStringLiteral("UsersType"));
    DefineTipoUsuario(tipo.isNull() ? 0 : long(tipo.toLong()));
    const db::Field ponto = rs.field(QStringLiteral("UsersSubIDUnico"));
    if (!ponto.isNull() && ponto.toLong() > 0) {
        cmdGruposKPZ->setEnabled(false);
        lblDireitos->show();
        txtDireitosUsuario->show();
        // The point's name is only shown (the save takes the point from the row): "N.D." when not read.
        bool leuPonto = true;
        const QString nomePonto = RetornaNomePontoMedicao(long(ponto.toLong()), &leuPonto);
        txtDireitosUsuario->setText(ComoLido(leuPonto, nomePonto));
    }
    txtFullName->setText(TextoUsuarioKPZ(rs, "UsersFullName"));
    txtEmpresa->setText(TextoUsuarioKPZ(rs, "UsersCompany"));
    txtDepto->setText(TextoUsuarioKPZ(rs, "UsersArea"));
    txtTelefone->setText(TextoUsuarioKPZ(rs, "UsersPhone"));
    const QDateTime ultimo = rs.field(QStringLiteral("UsersLastDate")).toDateTime();
    lblUltAcesso->setText(!ultimo.isValid() || ultimo.date().year() < 2000 ? QString::fromLatin1(kSemValorUsuarioKPZ)
                                                                           : rt::Format(ultimo, u"dd/mm/yyyy hh:mm"));
    const db::Field contagem = rs.field(QStringLiteral("UsersCount"));
    lblNumAcessos->setText(contagem.isNull() ? QString::fromLatin1(kSemValorUsuarioKPZ)
                                             : QString::number(contagem.toLong()));
    txtDataSenha->setText(QString::fromLatin1(kSemValorUsuarioKPZ));
    chkTempUser->setChecked(false);
    const QDateTime limite = rs.field(QStringLiteral("UsersDataSenha")).toDateTime();
    if (limite.isValid() && limite.date().year() > 2000) {
        txtDataSenha->setText(rt::Format(limite, u"dd/mm/yyyy"));
        chkTempUser->setChecked(true);
    }
    // What the editor says of the user once loaded: the save writes only what the user changes. The
    // temporary flag is shown from the limit date, not from the flag: the stored flag is what a save
    // compares with, so one that disagrees with the limit is set as shown.
    m_instantaneo = InstantaneoDe(colunas(std::nullopt));
    const db::Field temporario = rs.field(QStringLiteral("UsersTemporario"));
    m_instantaneo->insert(QStringLiteral("UsersTemporario"),
                          !temporario.isNull() && temporario.toLong() != 0 ? QStringLiteral("1") : QStringLiteral("0"));
}

namespace {

// The limit of a temporary user as the box says it: "-x-" (how the window shows no limit) and an empty
// box are no limit, stored as 01/01/1900; nothing for a text that is no date.
std::optional<QDateTime> limiteMostrado(const QLineEdit* caixa)
{
    const QString t = rt::Trim(caixa->text());
    if (TextoEmBranco(t) || t == QLatin1String(kSemValorUsuarioKPZ))
        return rt::DataHora(QDate(1900, 1, 1));
    return DataDigitada(t);
}

} // namespace

QList<ColunaRegistro> frmUsuariosKPZ::colunas(const std::optional<QString>& digest) const
{
    const auto texto = [](const QLineEdit* caixa) { return SqlQuote(rt::Trim(caixa->text())); };
    // A limit that is no date is left out here; the save refuses it before anything is written.
    const auto limite = limiteMostrado(txtDataSenha);
    QList<ColunaRegistro> c{{QStringLiteral("UsersName"), SqlQuote(rt::Trim(txtNomeUsuario->text()))},
                            {QStringLiteral("UsersFullName"), texto(txtFullName)},
                            {QStringLiteral("UsersArea"), texto(txtDepto)},
                            {QStringLiteral("UsersCompany"), texto(txtEmpresa)},
                            {QStringLiteral("UsersPhone"), texto(txtTelefone)}};
    // The digest is made of the name: written, it takes the name in the box with it.
    if (digest)
        c.append({QStringLiteral("UsersPWDMD5"), SqlQuote(*digest), false, false, false, {QStringLiteral("UsersName")}});
    c.append({QStringLiteral("UsersTemporario"), chkTempUser->isChecked() ? QStringLiteral("1") : QStringLiteral("0")});
    if (limite)
        c.append({QStringLiteral("UsersDataSenha"), FormatDateSQL(*limite, intTipoBanco, true)});
    c.append({QStringLiteral("UsersType"), QString::number(MontaTipoUsuario(cboTipoUser->currentIndex(), chkTelemed->isChecked()))});
    c.append({QStringLiteral("UsersEMail"), texto(txtEmail)});
    return c;
}

bool frmUsuariosKPZ::eventFilter(QObject* alvo, QEvent* e)
{
    if (alvo == txtSenhaUsuario && e->type() == QEvent::FocusIn) {
        // The whole password is typed again whenever the box is entered.
        bolSenhaAlterada = true;
        txtSenhaUsuario->clear();
    } else if ((alvo == frmEmpresa && e->type() == QEvent::MouseButtonDblClick) ||
               (alvo == Label30 && e->type() == QEvent::MouseButtonRelease)) {
        MostraLinhaCrua();
        return true;  // the window must not see the same gesture again
    }
    return Form::eventFilter(alvo, e);
}

void frmUsuariosKPZ::keyPressEvent(QKeyEvent* e)
{
    // Esc in the name or password box leaves without saving; the other boxes do not pass it on.
    if (e->key() == Qt::Key_Escape) {
        if (txtNomeUsuario->hasFocus() || txtSenhaUsuario->hasFocus())
            unload();
        return;
    }
    Form::keyPressEvent(e);
}

void frmUsuariosKPZ::mouseDoubleClickEvent(QMouseEvent* e)
{
    Form::mouseDoubleClickEvent(e);
    MostraLinhaCrua();
}

void frmUsuariosKPZ::MostraLinhaCrua()
{
    if (lngDireitosUsuario != kTodosDireitos)
        return;
    MostraDetalhesTabela(cnWeb.get(), QStringLiteral("Usuarios"), QStringLiteral("UsersId=") + QString::number(lngIDUserKPZ));
}

void frmUsuariosKPZ::cmdGruposKPZ_Click()
{
    QPointer<frmListaGruposKPZ> lista = frmListaGruposKPZ::JanelaModal();
    if (!lista)
        return;
    if (bolUsuarioAdmin)
        lista->DefineUsuario(0, QString());
    else
        lista->DefineUsuario(lngIDUserKPZ, txtNomeUsuario->text());
    lista->exec();
    if (lista)
        lista->unload();
}

bool frmUsuariosKPZ::Salva()
{
    // The name is the user's login: a user without one could never log in, nor be told apart in the list.
    if (TextoEmBranco(txtNomeUsuario->text())) {
        MsgBox(QString::fromUtf8("O campo Nome é obrigatório: digite o login do usuário."), vbExclamation);
        txtNomeUsuario->setFocus();
        return false;
    }
    // A limit typed wrong ("31/06/2026", "3O/06/2026") is refused, never stored as no limit.
    if (const QString t = rt::Trim(txtDataSenha->text()); t != QLatin1String(kSemValorUsuarioKPZ)
        && !DataOpcionalDaCaixa(txtDataSenha, QStringLiteral("Data Limite")))
        return false;
    const QDateTime limite = *limiteMostrado(txtDataSenha);
    CursorAmpulheta ampulheta;
    const QString nome = rt::Trim(txtNomeUsuario->text());
    const QString senha = rt::Trim(txtSenhaUsuario->text());
    const bool novo = lngIDUserKPZ <= 0;
    if (!CabeNoDigest(nome) || !CabeNoDigest(senha)) {
        MsgBox(QString::fromUtf8(kMsgCaracteresForaDoDigest), vbExclamation);
        return false;
    }
    if (novo && senha.isEmpty()) {
        MsgBox(QStringLiteral("Digite a senha do novo usuário."), vbExclamation);
        txtSenhaUsuario->setFocus();
        return false;
    }
    const bool trocaSenha = novo || (bolSenhaAlterada && !senha.isEmpty());
    // The stored digest is made of the name and the password: a new name needs the password again.
    if (!novo && !trocaSenha && nome.toLower() != m_nomeLido.toLower()) {
        MsgBox(QStringLiteral("O nome do usuário faz parte da senha gravada: ao mudar o nome, digite a senha "
                              "novamente."),
               vbExclamation);
        txtSenhaUsuario->setFocus();
        return false;
    }
    QString digest;
    if (trocaSenha) {
        digest = KPZ_MD5(nome.toLower(), senha.toLower());
        if (digest.isEmpty()) {
            MsgBox(QStringLiteral("Não foi possível calcular a senha do usuário. Nada foi gravado."), vbCritical);
            return false;
        }
    }
    if (!novo) {
        // Only what the user changed, over a portal user that is still there.
        const QList<ColunaRegistro> col = colunas(trocaSenha ? std::optional<QString>(digest) : std::nullopt);
        const QString usuario = QStringLiteral("UsersID=") + QString::number(lngIDUserKPZ);
        // A franchise's login writes only over its franchise's users: one the head office moved to
        // another franchise meanwhile is not written.
        const QString onde = usuario + RestricaoDonoSessao(QStringLiteral("CODIGODONO"));
        // A new digest salted with the name the user left as loaded: only over that name still stored.
        const QString guarda = trocaSenha && nome.toLower() == m_nomeLido.toLower()
                                   ? QStringLiteral(" AND LOWER(LTRIM(RTRIM(UsersName)))=") + SqlQuote(m_nomeLido.toLower())
                                   : QString();
        Regravacao r;
        QString aviso;
        try {
            db::Connection& web = ConexaoAberta(cnWeb);
            r = RegravaRegistro(web, QStringLiteral("Usuarios"), col, onde, m_instantaneo ? &*m_instantaneo : nullptr, false, guarda);
            if (r == Regravacao::SemLinha)
                aviso = !RegistroExiste(web, QStringLiteral("Usuarios"), usuario)
                    ? AvisoRegistroExcluido(QString::fromUtf8("Este usuário do portal foi excluído"))
                    : !RegistroExiste(web, QStringLiteral("Usuarios"), onde)
                    ? AvisoOutroUsuario(QString::fromUtf8("Este usuário do portal foi transferido para outra franquia"))
                    : AvisoOutroUsuario(QString::fromUtf8("O nome deste usuário do portal foi alterado"));
        } catch (const std::exception& e) {
            GravaLog(objectName() + QStringLiteral(".cmdSalvar_Click - Erro: ") + DescricaoErro(e));
            MsgBox(QStringLiteral("Não foi possível gravar o usuário no portal. Os dados continuam na tela."), vbCritical);
            return false;
        }
        if (r == Regravacao::SemLinha) {
            MsgBox(aviso, vbExclamation);
            return false;
        }
        m_instantaneo = InstantaneoDe(col);
        m_nomeLido = nome;
        return true;
    }
    const long mascara = MontaTipoUsuario(cboTipoUser->currentIndex(), chkTelemed->isChecked());
    const QString dataSql = FormatDateSQL(limite, intTipoBanco, true);
    const QString temporario = chkTempUser->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    const auto texto = [](const QLineEdit* caixa) { return SqlQuote(rt::Trim(caixa->text())); };
    const QString sql = QStringLiteral("INSERT INTO Usuarios ") + QStringLiteral(" (UsersName, UsersPWDMD5, UsersType, ") +
                        QStringLiteral(" UsersEMail, UsersFullName, UsersArea, ") +
                        QStringLiteral(" UsersCompany, UsersPhone, UsersTemporario, ") +
                        QStringLiteral(" UsersDataSenha, CODIGODONO) VALUES (") + SqlQuote(nome) + QStringLiteral(", ") +
                        SqlQuote(digest) + QStringLiteral(", ") + QString::number(mascara) + QStringLiteral(", ") +
                        texto(txtEmail) + QStringLiteral(", ") + texto(txtFullName) + QStringLiteral(", ") + texto(txtDepto) +
                        QStringLiteral(", ") + texto(txtEmpresa) + QStringLiteral(", ") + texto(txtTelefone) +
                        QStringLiteral(", ") + QStringLiteral(" ") + temporario + QStringLiteral(", ") + dataSql +
                        QStringLiteral(", ") + QString::number(lngCodigoDonoSessao <= 2 ? 0 : lngCodigoDonoSessao) +
                        QStringLiteral(") ");
    try {
        ExecutaOuFalha(ConexaoAberta(cnWeb), sql);
    } catch (const std::exception& e) {
        GravaLog(objectName() + QStringLiteral(".cmdSalvar_Click - Erro: ") + DescricaoErro(e));
        MsgBox(QStringLiteral("Não foi possível gravar o usuário no portal. Os dados continuam na tela."), vbCritical);
        return false;
    }
    return true;
}
