#include "shell/frmPrimeiraExecucao.h"

#include "core/db/ConnectionString.h"
#include "core/forms/LeituraDigitada.h"

#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/files/IniFile.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modAguarde.h"
#include "core/db/Connection.h"
#include "core/app/modExecucao.h"
#include "core/text/modLiterais.h"
#include "core/files/modLog.h"
#include "core/text/Runtime.h"
#include "shell/modDadosIniciais.h"
#include "shell/modDireitos.h"
#include "shell/modINI.h"
#include "shell/modMain.h"
#include "shell/modLogin.h"
#include "shell/modSenha.h"
#include "shell/modSistema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QUuid>
#include <QVBoxLayout>

REGISTRA_FORM(frmPrimeiraExecucao);

namespace {

const QString kTitulo = QString::fromUtf8("Primeira Execução");
// KPZ.ini is written under its own name followed by this and a name of the writer's own.
constexpr const char* kSufixoIniNovo = ".novo-";

// The embedded databases of a fresh workstation: the folder "Dados" of the program folder, with the
// default database names the connection code uses.
QString conexaoEmbutida(const QString& banco)
{
    return QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=false;User ID=") +
           db::QuotaValorConexao(QString::fromLatin1(kPadraoUserLocal)) + QStringLiteral(";Password=;Initial Catalog=") +
           db::QuotaValorConexao(banco) + QStringLiteral(";Data Source=") + db::QuotaValorConexao(PadraoServidorBanco());
}

db::ConnectionPtr abreEmbutido(const QString& banco, const QString& esquema, QString* erro)
{
    if (!QDir().mkpath(PadraoServidorBanco())) {
        if (erro)
            *erro = QString::fromUtf8("Não foi possível criar a pasta ") + PadraoServidorBanco();
        return nullptr;
    }
    auto c = std::make_shared<db::Connection>();
    // The one opening that makes its databases: a new installation.
    c->setCreateIfMissing(true);
    const bool abriu = c->open(conexaoEmbutida(banco));
    for (const QString& aviso : c->notices())
        GravaLog(QStringLiteral("frmPrimeiraExecucao - Aviso: ") + aviso);
    if (!abriu || !c->ensureSchema(esquema)) {
        if (erro)
            *erro = c->errors().join(QStringLiteral("; "));
        return nullptr;
    }
    return c;
}

bool temGrupoEmBranco(db::Connection& c)
{
    auto rs = c.openRecordset(
        QStringLiteral("SELECT COUNT(*) AS N FROM QVR_GRUPOS WHERE LTRIM(RTRIM(ISNULL(NOMEGRUPO, '')))=''"));
    const bool tem = !rs->eof() && rs->field(QStringLiteral("N")).toLong() > 0;
    rs->close();
    return tem;
}

// The access key of the installation already in the database (the lowest id), or "".
QString chaveExistente(db::Connection& c, bool& existe)
{
    auto rs = c.openRecordset(QStringLiteral("SELECT ID_GESTRIX, CHAVE_ACESSO FROM QVR_GESTRIX ORDER BY ID_GESTRIX"));
    existe = !rs->eof();
    const QString chave = existe ? rs->field(QStringLiteral("CHAVE_ACESSO")).toString() : QString();
    rs->close();
    return chave;
}

} // namespace

frmPrimeiraExecucao::frmPrimeiraExecucao() : Form(QStringLiteral("frmPrimeiraExecucao"))
{
    setWindowTitle(QStringLiteral("QVRGestrix - ") + kTitulo);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* texto = new QLabel(QString::fromUtf8("Esta é a primeira execução do programa neste computador.\n"
                                               "Os bancos de dados serão criados na pasta:\n") +
                                 QDir::toNativeSeparators(PadraoServidorBanco()) +
                                 QString::fromUtf8("\n\nEscolha o usuário e a senha do administrador do sistema."),
                             this);
    texto->setWordWrap(true);
    txtUsuario = NovaCaixaTexto(this, QStringLiteral("txtUsuario"));
    txtSenha = NovaCaixaTexto(this, QStringLiteral("txtSenha"), 50, true);
    txtConfirmaSenha = NovaCaixaTexto(this, QStringLiteral("txtConfirmaSenha"), 50, true);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);

    auto* campos = new QFormLayout;
    campos->addRow(QString::fromUtf8("Usuário:"), txtUsuario);
    campos->addRow(QStringLiteral("Senha:"), txtSenha);
    campos->addRow(QStringLiteral("Confirme a senha:"), txtConfirmaSenha);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdOK);
    botoes->addWidget(cmdCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(texto);
    principal->addLayout(campos);
    principal->addLayout(botoes);
    principal->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(txtUsuario, txtSenha);
    setTabOrder(txtSenha, txtConfirmaSenha);
    setTabOrder(txtConfirmaSenha, cmdOK);
    setTabOrder(cmdOK, cmdCancelar);
    txtUsuario->setText(QStringLiteral("admin"));

    connect(cmdOK, &QPushButton::clicked, this, &frmPrimeiraExecucao::cmdOK_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { unload(); });
}

void frmPrimeiraExecucao::cmdOK_Click()
{
    const QString usuario = NormalizaLogin(txtUsuario->text());
    const QString senha = NormalizaLogin(txtSenha->text());
    if (TextoEmBranco(usuario)) {
        MsgBox(QString::fromUtf8("Informe o nome do usuário administrador."), vbExclamation + vbOKOnly, kTitulo);
        txtUsuario->setFocus();
        return;
    }
    if (senha.isEmpty()) {
        MsgBox(QString::fromUtf8("Informe a senha do administrador."), vbExclamation + vbOKOnly, kTitulo);
        txtSenha->setFocus();
        return;
    }
    if (!CabeNoDigest(usuario) || !CabeNoDigest(senha)) {
        MsgBox(QString::fromUtf8(kMsgCaracteresForaDoDigest), vbExclamation + vbOKOnly, kTitulo);
        (CabeNoDigest(usuario) ? txtSenha : txtUsuario)->setFocus();
        return;
    }
    if (NormalizaLogin(txtConfirmaSenha->text()) != senha) {
        MsgBox(QString::fromUtf8("As duas senhas digitadas não são iguais."), vbExclamation + vbOKOnly, kTitulo);
        txtConfirmaSenha->clear();
        txtSenha->setFocus();
        txtSenha->selectAll();
        return;
    }
    // The password lives only as long as the creation needs it.
    txtSenha->clear();
    txtConfirmaSenha->clear();
    Confirmou = true;
    QString erro;
    ResultadoOK = !CriaInstalacaoInicial(usuario, senha, &erro).isEmpty();
    if (!ResultadoOK) {
        MsgBox(QString::fromUtf8("Não foi possível criar os bancos de dados do programa.") + QStringLiteral("\r") + erro,
               vbCritical + vbOKOnly, kTitulo);
        Confirmou = false;
        return;
    }
    hide();
}

bool PrecisaAdministrador()
{
    // Nothing is created before the person has chosen the administrator, and a database already there
    // is only looked at (read-only): until the person confirms, it stays as it was.
    if (!QFile::exists(QDir(PadraoServidorBanco()).filePath(QString::fromLatin1(kPadraoBDTelvira) + QStringLiteral(".db"))))
        return true;
    db::Connection c;
    c.setReadOnly(true);
    if (!c.open(conexaoEmbutida(QString::fromLatin1(kPadraoBDTelvira))))
        return true;
    try {
        return ContaUsuariosComTodosDireitos(c) == 0;
    } catch (const db::DbError&) {
        // could not ask: true; the dialog asks for an administrator, and the installation reads the
        // users again before it makes one.
        return true;
    }
}

QString CriaInstalacaoInicial(const QString& usuario, const QString& senha, QString* erro)
{
    QString falha;
    try {
        auto negocio = abreEmbutido(QString::fromLatin1(kPadraoBDTelvira), QStringLiteral("business"), &falha);
        if (!negocio)
            throw db::DbError(falha);
        auto portal = abreEmbutido(QString::fromLatin1(kPadraoNomeBanco), QStringLiteral("portal"), &falha);
        if (!portal)
            throw db::DbError(falha);
        portal->close();

        // A database that already holds an installation (KPZ.ini was removed) keeps it and its users.
        bool existe = false;
        QString chave = chaveExistente(*negocio, existe);
        const bool criaAdministrador = ContaUsuariosComTodosDireitos(*negocio) == 0;
        if (criaAdministrador && (TextoEmBranco(usuario) || senha.isEmpty()))
            throw db::DbError(QString::fromUtf8("o administrador precisa de um nome e de uma senha"));

        AvisoErroAdiado aviso;
        db::Transaction t(*negocio);
        if (!existe) {
            chave = QUuid::createUuid().toString(QUuid::WithoutBraces);
            const QString sql =
                QStringLiteral("INSERT INTO QVR_GESTRIX (ID_GESTRIX, CHAVE_ACESSO, CONFIGURACAO, USA_PASSEVIP, "
                               "USA_ERPBAAN, Path_Ofertas, EMAIL_GER_EE001, EMAIL_COORD_PROD, EMAIL_ENTREGA_OP, "
                               "EMAIL_FAT_BAAN, VERSAO_GESTRIX, DATA_RELEASE) VALUES (1, ") +
                SqlQuote(chave) + QStringLiteral(", 0, 0, 0, '', '', '', '', '', ") + QString::number(kVersaoPrograma) +
                QStringLiteral(", ") + FormatDateSQL(rt::Now(), intTipoBanco, true) + QStringLiteral(")");
            if (!ExecutaSQL(*negocio, sql))
                throw db::DbError(negocio->errors().join(QStringLiteral("; ")));
        }
        // The company list joins every company to its group, and the company forms file a company
        // without a group under the blank-named one: without that row such companies are never listed.
        if (!temGrupoEmBranco(*negocio) &&
            !ExecutaSQL(*negocio, QStringLiteral("INSERT INTO QVR_GRUPOS (NOMEGRUPO) VALUES ('')")))
            throw db::DbError(negocio->errors().join(QStringLiteral("; ")));
        // A new database gets the reference rows of the main road once; a database that already held
        // an installation keeps what its administrator made of them.
        if (!existe)
            GravaDadosIniciais(*negocio);
        if (criaAdministrador) {
            const QString digest = KPZ_MD5(usuario, senha);
            if (digest.isEmpty())
                throw db::DbError(QString::fromUtf8("não foi possível calcular a senha"));
            // Like the program-user editor, the user row is written directly: the audit would keep
            // the password digest.
            negocio->clearErrors();
            if (!negocio->execute(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, Senha_User, Direitos_User, "
                                                 "Administrador, CodigoEmpresa, AUT_Email, Path_Ofertas, AUT_STATUS) "
                                                 "VALUES (") +
                                  SqlQuote(usuario) + QStringLiteral(", ") + SqlQuote(digest) + QStringLiteral(", ") +
                                  QString::number(kTodosDireitos) + QStringLiteral(", 1, 0, '', '', 1)")))
                throw db::DbError(negocio->errors().join(QStringLiteral("; ")));
        }
        t.commit();
        negocio->close();

        // KPZ.ini last, whole or not at all: until it exists the next start runs the first run again.
        // Written under a name of this writer's own, then put in place only while there is none.
        const QString ini = CaminhoArquivoINI();
        const QString novo = ini + QString::fromLatin1(kSufixoIniNovo) + QUuid::createUuid().toString(QUuid::Id128);
        const QString servidor = PadraoServidorBanco();
        // The embedded engine asks for no password, but the connection code tries a database only
        // when one is stored: a random one, particular to this workstation, stands in.
        const QString senhaBanco = Base64Encode(QUuid::createUuid().toString(QUuid::Id128).left(20));
        const struct {
            const char* secao;
            const char* chave;
            QString valor;
        } valores[] = {
            {kSecaoSQL, kChaveLocalizacao, servidor},
            {kSecaoSQL, kChaveNomeBanco, QString::fromLatin1(kPadraoNomeBanco)},
            {kSecaoSQL, kChaveUserWeb, QString::fromLatin1(kPadraoUserWeb)},
            {kSecaoSQL, kChaveIPTelvira, servidor},
            {kSecaoSQL, kChaveBDTelvira, QString::fromLatin1(kPadraoBDTelvira)},
            {kSecaoSQL, kChaveUserLocal, QString::fromLatin1(kPadraoUserLocal)},
            {kSecaoSQL, kChaveWordLocal, senhaBanco},
            {kSecaoSQL, kChaveWordWeb, senhaBanco},
            {kSecaoSQL, kChaveConexaoWeb, QStringLiteral("1")},
            {kSecaoUser, kChaveIDSistema, chave},
            {kSecaoUser, kChaveLastUser, criaAdministrador ? usuario : QString()},
        };
        for (const auto& v : valores) {
            if (!WritePrivateProfileString(QString::fromLatin1(v.secao), QString::fromLatin1(v.chave), v.valor, novo)) {
                QFile::remove(novo);
                throw db::DbError(QString::fromUtf8("não foi possível gravar ") + ini);
            }
        }
        if (!QFile::rename(novo, ini)) {
            QFile::remove(novo);
            throw db::DbError(QString::fromUtf8("não foi possível gravar ") + ini);
        }
        GravaLog(QString::fromUtf8("Primeira execução: bancos de dados criados em ") + servidor);
        return chave;
    } catch (const db::DbError& e) {
        GravaLog(QStringLiteral("CriaInstalacaoInicial - Erro: ") + e.message());
        if (erro)
            *erro = e.message();
        return QString();
    }
}

QString CaminhoTravaPrimeiraExecucao() { return QDir(ProgramFolder()).filePath(QStringLiteral("PrimeiraExecucao.trava")); }

namespace {

// Waits while another program makes the first start of this folder (two workstations installed
// together), showing why; "Sair" gives up. False when the lock could not be had.
bool esperaVezDaPrimeiraExecucao(TravaExclusiva& trava)
{
    if (!trava.obtida() && !trava.impossivel()) {
        GravaLog(QString::fromUtf8("Primeira execução: outro programa está criando os bancos de dados; aguardando"));
        OperacaoLonga espera(QString::fromUtf8("Outro computador está criando os bancos de dados deste programa. Aguarde..."), true);
        while (!trava.tentaDeNovo() && !trava.impossivel()) {
            if (espera.cancelada()) {
                GravaLog(QString::fromUtf8("Primeira execução: a espera foi abandonada"));
                return false;
            }
            QThread::msleep(50);
        }
    }
    if (trava.obtida())
        return true;
    GravaLog(QStringLiteral("PrimeiraExecucao - Erro: não foi possível travar ") + CaminhoTravaPrimeiraExecucao());
    MsgBox(QString::fromUtf8("Não foi possível criar os bancos de dados do programa.") + QStringLiteral("\r")
               + QString::fromUtf8("não foi possível travar ") + QDir::toNativeSeparators(CaminhoTravaPrimeiraExecucao()),
           vbCritical + vbOKOnly, kTitulo);
    return false;
}

// What a first start killed before it put KPZ.ini in place left behind (nobody else writes these
// while the lock is held).
void apagaIniNaoTerminado()
{
    QDir pasta(ProgramFolder());
    const QString prefixo = QString::fromLatin1(kNomeArquivoINI) + QString::fromLatin1(kSufixoIniNovo);
    for (const QString& nome : pasta.entryList({prefixo + u'*'}, QDir::Files | QDir::Hidden))
        pasta.remove(nome);
}

} // namespace

bool PrimeiraExecucao()
{
    // One program at a time makes the first start of a folder, from its question to KPZ.ini; one that
    // waited finds what the other made and opens it.
    TravaExclusiva trava(CaminhoTravaPrimeiraExecucao());
    if (!esperaVezDaPrimeiraExecucao(trava))
        return false;
    apagaIniNaoTerminado();
    if (QFileInfo::exists(CaminhoArquivoINI())) {
        GravaLog(QString::fromUtf8("Primeira execução: feita por outro programa enquanto este esperava"));
        return true;
    }
    if (!PrecisaAdministrador()) {
        QString erro;
        if (!CriaInstalacaoInicial(QString(), QString(), &erro).isEmpty())
            return true;
        MsgBox(QString::fromUtf8("Não foi possível criar os bancos de dados do programa.") + QStringLiteral("\r") + erro,
               vbCritical + vbOKOnly, kTitulo);
        return false;
    }
    auto* dialogo = Forms::get<frmPrimeiraExecucao>(QStringLiteral("frmPrimeiraExecucao"));
    if (!dialogo)
        return false;
    dialogo->exec();
    const bool ok = dialogo->Confirmou && dialogo->ResultadoOK;
    Forms::unload(QStringLiteral("frmPrimeiraExecucao"));
    return ok;
}
