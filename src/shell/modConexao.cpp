#include "shell/modConexao.h"

#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/app/LidosDoBanco.h"
#include "core/app/modConsulta.h"
#include "core/files/IniFile.h"
#include "core/forms/LacosDeEventos.h"
#include "core/forms/Mensagens.h"
#include "core/db/ConnectionString.h"
#include "core/db/IdentityReserve.h"
#include "core/forms/modAguarde.h"
#include "core/files/modLog.h"
#include "core/app/modRede.h"
#include "core/text/modLiterais.h"
#include "shell/frmBancoDados2.h"
#include "shell/modINI.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaMethod>
#include <QMetaObject>
#include <QPointer>
#include <exception>

namespace {

constexpr long kLimiteReconexao = 900; // idle seconds after which the main window's timer reconnects
bool g_reconexaoOciosa = false;         // a ReconexaoOciosa lives
long g_sessoesDeixadas = 0;             // SessoesDeixadas()
bool g_sessaoDeixada = false;           // left, and no opening since
// Between the business and the portal database of an identity: no path or server name holds it.
constexpr QChar kSeparadorBancos = u'\n';

// One database as IdentidadeBancos names it.
QString IdentidadeBanco(const QString& servidor, const QString& banco)
{
    const db::ConnectionString cs(MontaStringConexao(QString(), QString(), banco.trimmed(), servidor.trimmed()));
    if (cs.isEmbedded())
        return QStringLiteral("arquivo:") + QDir::cleanPath(QFileInfo(cs.embeddedFile()).absoluteFilePath());
    return QStringLiteral("servidor:") + cs.dataSource().toLower() + u'/' + cs.catalog().toLower();
}

// "" for a connection made without a location (opened straight on a file or a driver's string).
QString IdentidadeConexao(const db::ConnectionPtr& cn)
{
    if (!cn || cn->connectionString().isEmpty())
        return QString();
    const db::ConnectionString cs(cn->connectionString());
    return IdentidadeBanco(cs.dataSource(), cs.catalog());
}
constexpr int kTempoConexaoLocal = 3;
constexpr int kTempoConexaoWeb = 10;
constexpr int kTempoComandoWeb = 10;

// The trimmed value, or the default when blank (the default is then written into the file too).
QString LeComPadrao(const char* chave, const QString& padrao)
{
    QString valor = LeSecaoSQL(chave).trimmed();
    if (valor.isEmpty()) {
        valor = padrao;
        GravaSecaoSQL(chave, valor);
    }
    return valor;
}

Form* JanelaPrincipal(bool carrega)
{
    const QString nome = QStringLiteral("frmMenu");
    return carrega ? Forms::load(nome) : Forms::find(nome);
}

// Calls an invokable member of the main window when it has one.
template <class... Args>
void ChamaJanelaPrincipal(Form* menu, const char* membro, Args&&... args)
{
    if (!menu)
        return;
    const QMetaObject* mo = menu->metaObject();
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
        if (mo->method(i).name() == membro) {
            QMetaObject::invokeMethod(menu, membro, Qt::DirectConnection, std::forward<Args>(args)...);
            return;
        }
    }
}

// Where the progress of an opening goes: the wait box, or during a reconnection by the main window's
// timer its first status panel (with the window disabled, so nothing is started meanwhile).
void MostraTentativa(const QString& texto)
{
    if (lngTempoOcioso <= kLimiteReconexao && !g_reconexaoOciosa) {
        MostraAguarde(texto, false);
        return;
    }
    if (Form* menu = JanelaPrincipal(false)) {
        ChamaJanelaPrincipal(menu, "MostraStatus", Q_ARG(QString, texto));
        menu->setEnabled(false);
    }
}

void HabilitaJanelaPrincipal()
{
    if (Form* menu = JanelaPrincipal(true)) {
        menu->setEnabled(true);
        ChamaJanelaPrincipal(menu, "AtualizaBarraStatus");
    }
}

// The connection object `cn` (cnLocal or cnWeb) goes away or is replaced now.
void Substitui(const db::ConnectionPtr& cn)
{
    if (cn)
        lacos::ConexaoSubstituida(&cn == &cnLocal ? QStringLiteral("cnLocal") : QStringLiteral("cnWeb"),
                                  JanelasQueRecebemConexao());
}

void Libera(db::ConnectionPtr& cn)
{
    if (!cn)
        return;
    Substitui(cn);
    cn->close();
    cn.reset();
}

// Opens a connection the way both databases are opened. An embedded database gets its missing tables
// and columns, so a file made by an older build works at once; what its opening repaired on its own
// (an identity reserve rebuilt) goes to the log under `rotina`.
bool Abre(db::Connection& cn, const QString& esquema, const QString& rotina)
{
    try {
        const bool abriu = cn.open();
        for (const QString& aviso : cn.notices())
            GravaLog(rotina + QStringLiteral(" - Aviso: ") + aviso);
        if (!abriu)
            return false;
        if (cn.isEmbedded() && !cn.ensureSchema(esquema))
            return false;
        return cn.errors().isEmpty();
    } catch (const std::exception& e) {
        cn.addError(QString::fromUtf8(e.what()));
        return false;
    }
}

// The location's login: what was typed, or the settings' where the box was left blank.
LocalizacaoBanco ComLoginGuardado(LocalizacaoBanco l, const char* chaveUsuario, const char* chaveSenha,
                                  const char* usuarioPadrao)
{
    l.servidor = l.servidor.trimmed();
    l.usuario = l.usuario.trimmed();
    if (l.usuario.isEmpty())
        l.usuario = LeSecaoSQL(chaveUsuario).trimmed();
    if (l.usuario.isEmpty())
        l.usuario = QString::fromLatin1(usuarioPadrao);
    l.senha = l.senha.trimmed();
    if (l.senha.isEmpty())
        l.senha = LeSenhaSecaoSQL(chaveSenha);
    return l;
}

// The database name the settings hold for a location, or its default, as OpenDB opens it.
QString NomeBanco(const char* chave, const char* padrao)
{
    const QString nome = LeSecaoSQL(chave).trimmed();
    return nome.isEmpty() ? QString::fromLatin1(padrao) : nome;
}

// Opens the database `banco` of a location only to look at it, read-only: a missing embedded file is
// not made, no table is added to an older one (the program's own opening does that), and a file of
// another program is left as it was (no journal mode, no identity reserve beside it). Why it could not
// be opened, in the user's words, or "" with `cn` open.
QString AbreParaConferir(db::Connection& cn, const LocalizacaoBanco& l, const QString& banco, int tempo,
                         const QString& qual)
{
    cn.setConnectionString(MontaStringConexao(l.usuario, l.senha, banco, l.servidor));
    cn.setConnectionTimeout(tempo);
    cn.setReadOnly(true);
    const db::ConnectionString cs(cn.connectionString());
    const QString onde = QDir::toNativeSeparators(l.servidor);
    if (cs.isEmbedded()) {
        const QFileInfo arquivo(cs.embeddedFile());
        if (!arquivo.exists())
            return QString::fromUtf8("O ") + qual + QString::fromUtf8(" não foi encontrado: a pasta \"") + onde
                + QString::fromUtf8("\" não tem o arquivo ") + arquivo.fileName() + QStringLiteral(".");
        if (const QString problema = ProblemaArquivoBanco(arquivo.filePath()); !problema.isEmpty())
            return problema;
    }
    try {
        if (cn.open())
            return QString();
    } catch (const std::exception& e) {
        cn.addError(QString::fromUtf8(e.what()));
    }
    return QString::fromUtf8("Não foi possível abrir o ") + qual + QString::fromUtf8(" em \"") + onde + QStringLiteral("\": ")
        + cn.errors().join(QStringLiteral(" | "));
}

// Whether the database tried holds this installation's row with a configuration a start could take.
// A read that fails says so through `consultou`, with the engine's words in `erro` and, in `semTabela`,
// whether the database answered that it has no such table or column (no database of this program).
bool TemConfiguracaoDaInstalacao(db::Connection& cn, const QString& chave, bool* consultou, QString* erro, bool* semTabela)
{
    bool tem = false;
    try {
        auto rs = cn.openRecordset(QStringLiteral("SELECT CONFIGURACAO FROM QVR_GESTRIX WHERE CHAVE_ACESSO=") + SqlQuote(chave));
        tem = !rs->eof() && !rs->field(0).isNull() && rs->field(0).toLong() >= 0;
        rs->close();
        Consultou(consultou, true);
    } catch (const db::DbError& e) {
        *erro = e.message();
        *semTabela = e.unknownName();
        Consultou(consultou, false);
    }
    return tem;
}

} // namespace

QString ProblemaLocalizacao(const LocalizacaoBanco& digitada, const LocalizacaoBanco* webDigitada, bool* doPortal)
{
    if (doPortal)
        *doPortal = false;
    const QString qualLocal = QStringLiteral("banco local");
    const LocalizacaoBanco local = ComLoginGuardado(digitada, kChaveUserLocal, kChaveWordLocal, kPadraoUserLocal);
    const QString onde = QDir::toNativeSeparators(local.servidor);
    db::Connection cn;
    if (QString problema = AbreParaConferir(cn, local, NomeBanco(kChaveBDTelvira, kPadraoBDTelvira),
                                            kTempoConexaoLocal, qualLocal);
        !problema.isEmpty())
        return problema;
    // The installation row, looked for as the start looks for it: without it (or with no configuration
    // the start could take) every start would end.
    const QString chave = LeIni(QString::fromLatin1(kSecaoUser), QString::fromLatin1(kChaveIDSistema), strArquivoINI);
    bool leu = false, semTabela = false;
    QString erro;
    const bool temInstalacao = TemConfiguracaoDaInstalacao(cn, chave, &leu, &erro, &semTabela);
    // The engine's words go with the message, which the dialog logs. A read refused for another reason
    // (a permission, a lock that outlasted the wait) says nothing of what the database is.
    if (!leu && semTabela)
        return QString::fromUtf8("O banco de dados em \"") + onde
            + QString::fromUtf8("\" não é um banco local deste programa (a tabela de configuração QVR_GESTRIX não pôde "
                                "ser lida: ")
            + erro + QStringLiteral(").");
    if (!leu)
        return QString::fromUtf8("O banco local em \"") + onde
            + QString::fromUtf8("\" não pôde ser conferido: a tabela de configuração QVR_GESTRIX não pôde ser lida (") + erro
            + QStringLiteral(").");
    cn.close();
    if (!temInstalacao)
        return QString::fromUtf8("O banco local em \"") + onde
            + QString::fromUtf8("\" é de outra instalação: não tem a configuração desta estação (chave IDSistema da "
                                "seção [USER] do arquivo ")
            + QString::fromLatin1(kNomeArquivoINI) + QStringLiteral(").");

    if (!webDigitada)
        return QString();
    const LocalizacaoBanco web = ComLoginGuardado(*webDigitada, kChaveUserWeb, kChaveWordWeb, kPadraoUserWeb);
    const QString nomeWeb = NomeBanco(kChaveNomeBanco, kPadraoNomeBanco);
    QString guardado = LeSecaoSQL(kChaveLocalizacao).trimmed();
    if (guardado.isEmpty())
        guardado = PadraoServidorBanco();
    if (IdentidadeBanco(web.servidor, nomeWeb) == IdentidadeBanco(guardado, nomeWeb))
        return QString();
    db::Connection cnPortal;
    const QString problema = AbreParaConferir(cnPortal, web, nomeWeb, kTempoConexaoWeb, QStringLiteral("banco remoto"));
    if (doPortal)
        *doPortal = !problema.isEmpty();
    return problema;
}

QString IdentidadeBancos(const QString& servidorLocal, const QString& bancoLocal, const QString& servidorWeb,
                         const QString& bancoWeb)
{
    const auto nome = [](const QString& banco, const char* padrao) {
        return banco.trimmed().isEmpty() ? QString::fromLatin1(padrao) : banco;
    };
    return IdentidadeBanco(servidorLocal, nome(bancoLocal, kPadraoBDTelvira)) + kSeparadorBancos
        + IdentidadeBanco(servidorWeb, nome(bancoWeb, kPadraoNomeBanco));
}

QString BancosConfigurados(const QString& servidorLocal, const QString& servidorWeb)
{
    const auto servidor = [](const QString& dado, const char* chave) {
        QString v = dado.trimmed();
        if (v.isEmpty())
            v = LeSecaoSQL(chave).trimmed();
        return v.isEmpty() ? PadraoServidorBanco() : v;
    };
    return IdentidadeBancos(servidor(servidorLocal, kChaveIPTelvira), LeSecaoSQL(kChaveBDTelvira),
                            servidor(servidorWeb, kChaveLocalizacao), LeSecaoSQL(kChaveNomeBanco));
}

QString BancosDaSessao()
{
    // The start's first openings, before the main window, have no session yet; one that was left has
    // none until the next opening.
    const QString local = IdentidadeConexao(cnLocal);
    if (local.isEmpty() || g_sessaoDeixada || !Forms::isLoaded(QStringLiteral("frmMenu")))
        return QString();
    return local + kSeparadorBancos + (cnWeb && cnWeb->isOpen() ? IdentidadeConexao(cnWeb) : QString());
}

bool OutrosBancos(const QString& identidade)
{
    const QString sessao = BancosDaSessao();
    if (sessao.isEmpty())
        return false;
    const QString local = sessao.section(kSeparadorBancos, 0, 0), web = sessao.section(kSeparadorBancos, 1);
    return identidade.section(kSeparadorBancos, 0, 0) != local || (!web.isEmpty() && identidade.section(kSeparadorBancos, 1) != web);
}

long SessoesDeixadas() { return g_sessoesDeixadas; }

bool DeixaBancosDaSessao()
{
    // A window left open would go on reading and changing the former databases for a session that no
    // longer has them (a list's deletion by id would reach the same id of the other database).
    if (!Forms::closeAll({QStringLiteral("frmMenu"), QStringLiteral("frmBancoDados2")})) {
        GravaLog(QString::fromUtf8("DeixaBancosDaSessao - uma janela com dados não salvos continua aberta: o banco de dados "
                                   "não foi trocado"));
        return false;
    }
    DescartaLidosDoBanco();
    GravaLog(QString::fromUtf8("DeixaBancosDaSessao - sessão encerrada nos bancos ")
             + BancosDaSessao().replace(kSeparadorBancos, QStringLiteral(" e ")));
    ++g_sessoesDeixadas;
    g_sessaoDeixada = true;
    return true;
}

ReconexaoOciosa::ReconexaoOciosa() : m_anterior(g_reconexaoOciosa) { g_reconexaoOciosa = true; }
ReconexaoOciosa::~ReconexaoOciosa() { g_reconexaoOciosa = m_anterior; }

QString MontaStringConexao(const QString& usuario, const QString& senha, const QString& banco,
                           const QString& servidor)
{
    return QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=false") + QStringLiteral(";User ID=")
        + db::QuotaValorConexao(usuario) + QStringLiteral(";Password=") + db::QuotaValorConexao(senha)
        + QStringLiteral(";Initial Catalog=") + db::QuotaValorConexao(banco) + QStringLiteral(";Data Source=")
        + db::QuotaValorConexao(servidor);
}

bool OpenDB()
{
    bool resultado = false;
    for (;;) {
        bolConectadoLocal = false;
        if (LeSecaoSQL(kChaveResolveIP).toUpper() == u"S")
            ResolveEnderecosIP();
        intTipoBanco = 2;

        const QString servidor = PadraoServidorBanco();
        const QString localizacao = LeComPadrao(kChaveLocalizacao, servidor);
        const QString nomeBanco = LeComPadrao(kChaveNomeBanco, QString::fromLatin1(kPadraoNomeBanco));
        const QString userWeb = LeComPadrao(kChaveUserWeb, QString::fromLatin1(kPadraoUserWeb));
        const QString wordWeb = LeSenhaSecaoSQL(kChaveWordWeb);
        strConexaoWeb = MontaStringConexao(userWeb, wordWeb, nomeBanco, localizacao);

        const QString ipTelvira = LeComPadrao(kChaveIPTelvira, servidor);
        const QString bdTelvira = LeComPadrao(kChaveBDTelvira, QString::fromLatin1(kPadraoBDTelvira));
        const QString userLocal = LeComPadrao(kChaveUserLocal, QString::fromLatin1(kPadraoUserLocal));
        const QString wordLocal = LeSenhaSecaoSQL(kChaveWordLocal);
        strConexaoLocal = MontaStringConexao(userLocal, wordLocal, bdTelvira, ipTelvira);

        const db::ConnectionString conexaoLocal(strConexaoLocal);
        const QString problema = conexaoLocal.isEmbedded() ? ProblemaArquivoBanco(conexaoLocal.embeddedFile()) : QString();
        if (!problema.isEmpty()) {
            Forms::unload(QStringLiteral("frmAguarde"));
            GravaLog(QStringLiteral("OpenDB - Erro: ") + problema);
            MsgBox(problema, vbCritical);
            GravaSecaoSQL(kChaveConexaoLocal, QStringLiteral("0"));
        } else if (!wordLocal.isEmpty()) {
            MostraTentativa(QStringLiteral("Tentando conexão ao banco local..."));
            Substitui(cnLocal);
            cnLocal = std::make_shared<db::Connection>();
            cnLocal->setConnectionString(strConexaoLocal);
            cnLocal->setConnectionTimeout(kTempoConexaoLocal);
            if (Abre(*cnLocal, QStringLiteral("business"), QStringLiteral("OpenDB"))) {
                resultado = true;
                bolConectadoLocal = true;
                g_sessaoDeixada = false;
                GravaSecaoSQL(kChaveConexaoLocal, QStringLiteral("1"));
                break;
            }
            // The driver's own words help whoever fixes the settings; they never hold the password.
            const QString erros = cnLocal->errors().join(QStringLiteral(" | "));
            GravaLog(QStringLiteral("OpenDB - Erro: ") + erros);
            GravaSecaoSQL(kChaveConexaoLocal, QStringLiteral("0"));
            // Refusals where the location is right, so the dialog alone would not tell what is wrong: the
            // identity reserve beside the database file could be neither opened nor rebuilt (the file
            // named in the message is what stands in the way), or the server would read dates another way.
            const struct {
                const char* marca;
                const char* aviso;
            } recusas[] = {
                {db::kIdentityReserveFailed,
                 "O banco de dados local não pôde ser aberto: a reserva de identidades ao lado do arquivo do banco não "
                 "pôde ser refeita. Remova ou renomeie o arquivo indicado e abra o programa de novo.\r\n"},
                {db::kSessionRefused,
                 "O servidor de banco de dados recusou o ajuste de datas da conexão (SET LANGUAGE us_english, SET "
                 "DATEFORMAT mdy): a conexão foi recusada para que nenhuma data seja lida com o dia e o mês "
                 "trocados.\r\n"},
            };
            for (const auto& r : recusas)
                if (erros.contains(QLatin1String(r.marca))) {
                    Forms::unload(QStringLiteral("frmAguarde"));
                    MsgBox(QString::fromUtf8(r.aviso) + erros, vbCritical, QString::fromLatin1(kTituloPrograma));
                }
        }

        // The wait box would sit on top of the modal dialog.
        Forms::unload(QStringLiteral("frmAguarde"));
        QPointer<frmBancoDados2> dialogo = Forms::get<frmBancoDados2>(QStringLiteral("frmBancoDados2"));
        if (dialogo)
            dialogo->exec();
        if (!dialogo || !dialogo->SalvouBDs) {
            MsgBox(QStringLiteral("Não foi possível estabelecer conexão com o banco local !!!"), vbCritical,
                   QString::fromLatin1(kTituloPrograma));
            GravaLog(QStringLiteral("Main :: Erro: Não foi possível estabelecer conexão com o banco local."));
            Libera(cnLocal);
            break;
        }
        Forms::unload(QStringLiteral("frmBancoDados2"));
        Libera(cnLocal);
    }

    Forms::unload(QStringLiteral("frmAguarde"));
    HabilitaJanelaPrincipal();
    return resultado;
}

QString ProblemaArquivoBanco(const QString& arquivo)
{
    const QFileInfo fi(arquivo);
    const QString nome = QDir::toNativeSeparators(fi.absoluteFilePath());
    const QString pasta = QDir::toNativeSeparators(fi.absolutePath());
    // The engine writes its journal files beside the database: a folder it cannot write to is a
    // database it cannot use.
    if (QFileInfo::exists(fi.absolutePath()) && !QFileInfo(fi.absolutePath()).isWritable())
        return QString::fromUtf8("A pasta do banco de dados \"") + pasta
            + QString::fromUtf8("\" não permite gravação: o banco de dados não pode ser aberto.");
    if (!fi.exists())
        return QString();
    if (!fi.isReadable())
        return QString::fromUtf8("O arquivo do banco de dados \"") + nome
            + QString::fromUtf8("\" não pode ser lido (sem permissão de leitura).");
    if (!fi.isWritable())
        return QString::fromUtf8("O arquivo do banco de dados \"") + nome
            + QString::fromUtf8("\" não pode ser gravado (somente leitura).");
    if (fi.size() == 0)
        return QString::fromUtf8("O arquivo do banco de dados \"") + nome
            + QString::fromUtf8("\" está vazio (0 bytes): não é um banco de dados do programa.");
    return QString();
}

void OpenDB_Web()
{
    try {
        MostraTentativa(QStringLiteral("Tentando conexão ao banco Zentrova..."));
        Substitui(cnWeb);
        cnWeb = std::make_shared<db::Connection>();
        cnWeb->setConnectionString(strConexaoWeb);
        cnWeb->setConnectionTimeout(kTempoConexaoWeb);
        cnWeb->setCommandTimeout(kTempoComandoWeb);
        if (Abre(*cnWeb, QStringLiteral("portal"), QStringLiteral("OpenDB_Web"))) {
            bolConectadoWeb = true;
            GravaSecaoSQL(kChaveConexaoWeb, QStringLiteral("1"));
        } else {
            bolConectadoWeb = false;
            GravaSecaoSQL(kChaveConexaoWeb, QStringLiteral("0"));
            GravaLog(QStringLiteral("OpenDB_Web - Erro: ") + cnWeb->errors().join(QStringLiteral(" | ")));
            GravaLog(QStringLiteral("Main :: Erro: Não foi possível estabelecer conexão com o banco ZENTROVA."));
            Libera(cnWeb);
        }
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("OpenDB_Web - Erro: ") + QString::fromUtf8(e.what()));
    }
    // The wait box stays: the main window's activation removes it.
    HabilitaJanelaPrincipal();
}

QStringList JanelasQueRecebemConexao()
{
    return {QStringLiteral("frmLoginUsuario"), QStringLiteral("frmMudaSenha"), QStringLiteral("frmListaUsers")};
}

void CloseDB()
{
    try {
        if (bolConectadoWeb)
            Libera(cnWeb);
        Libera(cnLocal);
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("CloseDB - Erro: ") + QString::fromUtf8(e.what()));
    }
}

void ResolveEnderecosIP()
{
    try {
        for (const char* chave : {kChaveLocalizacao, kChaveIPTelvira}) {
            const QString nome = LeSecaoSQL(chave).trimmed();
            if (nome.size() < 2)
                continue;
            const QString endereco = GetIPFromHostName(nome);
            if (endereco.size() < 2 || endereco.section(u'.', 0, 0) == u"127")
                continue;
            GravaSecaoSQL(chave, endereco);
        }
    } catch (const std::exception&) {
        GravaLog(QStringLiteral("Não foi possível resolver endereços IP"));
    }
}
