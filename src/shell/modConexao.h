#pragma once
// The program's two database connections: the business database on cnLocal and the Zentrova portal
// database on cnWeb (core/app/Globals.h), both described by section "S Q L" of KPZ.ini.
//
// A server that names a local folder (the default "Dados" folder of the program folder, any path)
// opens the embedded engine on "<folder>/<database>.db", creating its missing tables and columns; any
// other server goes through ODBC to SQL Server.
//
// The main window takes part through its name only, so this unit does not depend on it: at the end of
// OpenDB the form "frmMenu" is loaded through the form registry (when registered) and enabled, and
// its status bar is refreshed by calling its invokable member AtualizaBarraStatus(). During a
// reconnection by the main window's timer (lngTempoOcioso above 900) the progress text goes to its
// invokable member MostraStatus(QString) instead of the wait box, with the window disabled. frmMenu
// declares both with Q_INVOKABLE; a main window without them is simply not told.
#include <QString>
#include <QStringList>

// The connection string of one database, the same form for both.
QString MontaStringConexao(const QString& usuario, const QString& senha, const QString& banco,
                           const QString& servidor);

// Reads section "S Q L" (writing the defaults of missing server, database and user keys), builds
// strConexaoLocal and strConexaoWeb and opens the business database into cnLocal. After every failed
// attempt (or at once when no business password is stored) it shows the database location dialog
// frmBancoDados2 modal and tries again with what was saved there. True when cnLocal is open; False
// only when the user cancelled the dialog ("Não foi possível estabelecer conexão com o banco local
// !!!"). Sets intTipoBanco = 2, bolConectadoLocal, "CONEXAO_LOCAL".
bool OpenDB();

// What keeps the embedded database file `arquivo` from being used, in the words the user is told
// ("" when nothing does): a read-only folder, an empty (0-byte) file, a file that cannot be read or
// written. OpenDB tells it and logs it instead of opening (and silently refilling) such a file.
QString ProblemaArquivoBanco(const QString& arquivo);

// One database as the location dialog names it: its server (a folder for the embedded engine) and the
// login typed for it; a blank user or password stands for the one the settings hold, as the dialog
// keeps it.
struct LocalizacaoBanco {
    QString servidor, usuario, senha;
};
// Why the databases a location names cannot be saved as this workstation's, in the words the user is
// told ("" when they can). The business database must open as it stands (a folder without its file is
// refused: nothing is made where nothing was) and hold the configuration row of this workstation's
// installation (the key "IDSistema" of KPZ.ini, as the start reads it): a database of another
// installation, or no database of this program, would end every start. The portal (null: not given)
// is looked at only when it is not the one the settings name, and must open as it stands. Nothing is
// written anywhere, nor added to the databases looked at. `doPortal` (when given) tells whether the
// problem is the portal's.
QString ProblemaLocalizacao(const LocalizacaoBanco& local, const LocalizacaoBanco* web, bool* doPortal = nullptr);

// Opens the portal database from strConexaoWeb (OpenDB must have run) into cnWeb. On failure cnWeb
// is left empty, bolConectadoWeb False, "CONEXAO_WEB" = "0" and one log line; nothing is shown.
void OpenDB_Web();

// The main window's idle reconnection, for its lifetime: OpenDB and OpenDB_Web report in the main
// window's status bar with the window disabled, as they do while the idle count is above 900. The
// timer holds one over its reconnection, which waits for the top level: a window closed meanwhile
// puts the idle count back to 0, and the wait box OpenDB_Web leaves for the main window's activation
// would then stay on the screen, the main window being active already.
class ReconexaoOciosa {
public:
    ReconexaoOciosa();
    ~ReconexaoOciosa();
    ReconexaoOciosa(const ReconexaoOciosa&) = delete;
    ReconexaoOciosa& operator=(const ReconexaoOciosa&) = delete;

private:
    bool m_anterior;
};

// Closes and releases cnWeb (when bolConectadoWeb) and then cnLocal. The flags are left as they are.
void CloseDB();

// Which databases a location names, as one text: the business database's server and name, then the
// portal's. Two openings on the same text open the same databases, whatever their logins and
// passwords; an embedded database is named by its file ("<folder>/<database>.db", the path made
// absolute and clean), a server's database by the server and the database in lower case (the server
// compares names without regard to case). A blank database name is the default one, as OpenDB
// opens it.
QString IdentidadeBancos(const QString& servidorLocal, const QString& bancoLocal, const QString& servidorWeb,
                         const QString& bancoWeb);
// The databases section "S Q L" names now (blank servers and names read as their defaults, as OpenDB
// opens them; nothing is written); a server given here (not blank) stands for the setting's, as the
// location dialog asks before it saves what was typed.
QString BancosConfigurados(const QString& servidorLocal = QString(), const QString& servidorWeb = QString());
// The databases of the running session, as IdentidadeBancos names them: those the business connection
// (cnLocal, also one whose opening failed) was made for, and the portal's while cnWeb is open (else
// its part is empty). "" without a business connection made from a location (the settings' connection
// string), before the main window is loaded (the start's first openings), and from the moment the
// session is left until the next opening.
QString BancosDaSessao();
// Whether `identidade` (IdentidadeBancos) names other databases than the session's: another business
// database, or another portal database while the session has its portal open (a portal that could not
// be opened held nothing: pointing it elsewhere is a mending, not a change of databases). False
// without a session. The location dialog's "Ok" and every reconnection of the main window ask it.
bool OutrosBancos(const QString& identidade);
// Counts the sessions left (DeixaBancosDaSessao): a caller that reopens the connections compares it
// before and after, to know whether the databases it reopened begin a session of their own.
long SessoesDeixadas();

// The session leaves its databases, which the settings are about to stop naming: every window but the
// main one and the location dialog closes as its close box would (Forms::closeAll: an editor holding
// unsaved input asks whether to save it) while the former connections still stand, so what a window
// saves goes where it was read; then everything registered as read from the databases
// (core/app/LidosDoBanco.h: the caches, the installation's values, the login) is dropped, and the
// session has no databases until the next opening begins another (the login is asked again on it, as
// at the start: frmMenu). False when a window kept its input: nothing else is done and the session
// goes on.
bool DeixaBancosDaSessao();

// The windows that are handed the new business connection after a reconnection (the login, the
// password change, the program users' list). They hold no result while they wait, so the main
// window's timer may reopen both connections while one of them runs modal. Every other loop waiting
// below a reconnection holds it back (core/forms/LacosDeEventos.h); OpenDB, OpenDB_Web and CloseDB
// tell the tests' rule each time they close or replace a connection.
QStringList JanelasQueRecebemConexao();

// When "ResolveIP" is "S": replaces the server names in "LOCALIZACAO" and "IP_TELVIRA" by their
// first IPv4 address; names that do not resolve, or resolve to a loopback address, stay as they are.
void ResolveEnderecosIP();
