#pragma once
// The workstation's settings file KPZ.ini: its name, every section and key the program reads or writes,
// the values used when a key is missing, and the Base64 form in which database passwords are kept.
//
// Values are read with LeIni(section, key, strArquivoINI) (core/files/modLog.h) and written with
// WritePrivateProfileString(section, key, value, strArquivoINI) (core/files/IniFile.h).
#include <QString>
#include <QStringList>
#include <stdexcept>

inline constexpr const char* kNomeArquivoINI = "KPZ.ini";

// Section "S Q L": where the two databases are, how to log in to them, the outcome of the last
// connection attempts and the name-resolution switch.
inline constexpr const char* kSecaoSQL = "S Q L";
inline constexpr const char* kChaveResolveIP = "ResolveIP";        // "S" in any case: resolve names
inline constexpr const char* kChaveLocalizacao = "LOCALIZACAO";    // portal database server
inline constexpr const char* kChaveNomeBanco = "NOMEBANCO";        // portal database
inline constexpr const char* kChaveUserWeb = "USER_WEB";           // portal database user
inline constexpr const char* kChaveWordWeb = "WORD_WEB";           // its password, Base64
inline constexpr const char* kChaveIPTelvira = "IP_TELVIRA";       // business database server
inline constexpr const char* kChaveBDTelvira = "BD_TELVIRA";       // business database
inline constexpr const char* kChaveUserLocal = "USER_LOCAL";       // business database user
inline constexpr const char* kChaveWordLocal = "WORD_LOCAL";       // its password, Base64
inline constexpr const char* kChaveUserQVR = "USER_QVR";           // copy of USER_LOCAL
inline constexpr const char* kChaveWordQVR = "WORD_QVR";           // copy of WORD_LOCAL
inline constexpr const char* kChaveConexaoLocal = "CONEXAO_LOCAL"; // "1" opened, "0" failed
inline constexpr const char* kChaveConexaoWeb = "CONEXAO_WEB";     // "1" opened; "0" or empty failed

// Section "USER" (any letter case): the installation this workstation belongs to, who logged in last.
inline constexpr const char* kSecaoUser = "USER";
inline constexpr const char* kChaveIDSistema = "IDSistema"; // CHAVE_ACESSO of the installation row
inline constexpr const char* kChaveLastUser = "LastUser";
inline constexpr const char* kChaveConfigAdm = "ConfigAdm"; // 1: the configuration panel is offered
inline constexpr const char* kChaveSaltSenha = "SaltSenha"; // replaces the password digest's salt
inline constexpr const char* kChaveIDUsuarioGerente = "IDUsuarioGerente"; // user who passes the management test
inline constexpr const char* kChaveUsuariosProjetos = "UsuariosProjetos"; // users who create the month's ERP project codes
// Ids (";"-separated) of the full-rights users who may delete measurement points; 8163 and 8179 when empty.
inline constexpr const char* kChaveUsuariosExclusaoPonto = "UsuariosExclusaoPonto";
// Where alerts of forbidden actions go (no built-in address: without it no alert is queued).
inline constexpr const char* kChaveEmailSupervisor = "EmailSupervisor";
// company under which the installation of owner code 1 files contacts saved without a company
inline constexpr const char* kChaveIDEmpresaContatosSemEmpresa = "IDEmpresaContatosSemEmpresa";

// Section "PRODUCAO": the product (QVR_PRODUTOS id) whose deliveries always count one unit; 138 when empty.
inline constexpr const char* kSecaoProducao = "PRODUCAO";
inline constexpr const char* kChaveProdutoEntregaUnitaria = "ProdutoEntregaUnitaria";
inline constexpr long kPadraoProdutoEntregaUnitaria = 138;

// Section "SAT": the users a new gateway service order is handed to (QVR_AUTORES ids); 7352 for a
// gateway swap and 7341 for a spare gateway when a key is missing or not a whole number.
inline constexpr const char* kSecaoSAT = "SAT";
inline constexpr const char* kChaveResponsavelTroca = "ResponsavelTrocaGateway";
inline constexpr const char* kChaveResponsavelSobressalente = "ResponsavelSobressalente";
inline constexpr long kPadraoResponsavelTroca = 7352;
inline constexpr long kPadraoResponsavelSobressalente = 7341;
// The product (QVR_PRODUTOS id) of the start-up orders of a contract's first gateway; no built-in
// value: without it those orders name no product (0).
inline constexpr const char* kChaveProdutoStartup = "ProdutoStartup";

// Section "Ofertas": folder of offer attachments (empty: the program folder).
inline constexpr const char* kSecaoOfertas = "Ofertas";
inline constexpr const char* kChaveDirOfertas = "DirOfertas";

// Section "IMPORTAXLSHISTORICO": the demand-history import.
inline constexpr const char* kSecaoImportaXlsHistorico = "IMPORTAXLSHISTORICO";
inline constexpr const char* kChaveLastDir = "LASTDIR"; // empty: the program folder
inline constexpr const char* kChaveSeparador = "SEPARADOR";

// Values used (and written into the file by the connection code) when a key is missing or blank.
inline constexpr const char* kPadraoUsuariosProjetos = "7318;7352;7341";
// The external invoice program: [NOTAFISCAL] "Programa" (a path; default the file below in the program folder).
inline constexpr const char* kSecaoNotaFiscal = "NOTAFISCAL";
inline constexpr const char* kChaveProgramaNotaFiscal = "Programa";
inline constexpr const char* kPadraoProgramaNotaFiscal = "Gestrix_NFs.exe";
inline constexpr const char* kPadraoNomeBanco = "kpz";
inline constexpr const char* kPadraoUserWeb = "sa";
inline constexpr const char* kPadraoBDTelvira = "telvira";
inline constexpr const char* kPadraoUserLocal = "sa";
inline constexpr const char* kPadraoSeparador = ";";
// The default server of both databases ("LOCALIZACAO" and "IP_TELVIRA") is the folder "Dados" of the
// program folder, where the embedded databases live, so a fresh workstation needs no database server.
inline constexpr const char* kPastaDadosPadrao = "Dados";
QString PadraoServidorBanco();

// Full path of KPZ.ini in the program folder.
QString CaminhoArquivoINI();

// Raised by Base64Decode, with the number, source and description that callers test.
class Base64Error : public std::runtime_error {
public:
    Base64Error(int numero, const QString& descricao);
    int numero() const { return m_numero; }
    QString origem() const { return QStringLiteral("Base64Decode"); }
    QString descricao() const { return m_descricao; }

private:
    int m_numero;
    QString m_descricao;
};

// Each character stands for its byte in the Windows ANSI code page; standard alphabet, "=" padding,
// no line breaks.
QString Base64Encode(const QString& texto);
// Blanks, tabs and CR LF pairs are ignored. Throws Base64Error 1 "Bad Base64 string." when the length
// is not a multiple of 4 and 2 "Bad character In Base64 string." for a character outside the alphabet.
QString Base64Decode(const QString& texto);

// The keys of section "S Q L" without which the program does not reach its business database (its
// server, database and password; the user has a default every installation takes), blank or missing
// in `arquivo`.
QStringList ChavesBancoFaltando(const QString& arquivo);
// Whether `arquivo` holds the key at all (a blank value counts).
bool TemChaveIni(const char* secao, const char* chave, const QString& arquivo);

// One value of the database section "S Q L" of the workstation's KPZ.ini (strArquivoINI).
QString LeSecaoSQL(const char* chave);
// Writes it; a failed write leaves the file's old value (the next connection attempt shows it).
void GravaSecaoSQL(const char* chave, const QString& valor);
// A stored database password: Base64 as the location dialog writes it; a value typed into the file by
// hand that is not Base64 is used as it is. Blank stays blank.
QString LeSenhaSecaoSQL(const char* chave);
