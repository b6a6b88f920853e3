#include "shell/modLogin.h"

#include "core/app/Globals.h"
#include "core/app/LidosDoBanco.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "core/files/modLog.h"
#include "shell/modDireitos.h"
#include "shell/modSenha.h"

QString NormalizaLogin(const QString& texto) { return rt::LCase(rt::Trim(texto)); }

namespace {

long g_donoInstalacao = 0;
LIDO_DO_BANCO(g_donoInstalacao);
QString g_pastaOfertasInstalacao;
LIDO_DO_BANCO(g_pastaOfertasInstalacao);

// Whether the digest of the name and password equals the stored one. A digest that is missing on
// either side never matches, so a row without a password cannot be entered with any password.
bool senhaConfere(const QString& nome, const QString& senha, const db::Field& armazenado)
{
    if (armazenado.isNull())
        return false;
    const QString guardado = rt::Trim(armazenado.toString());
    const QString digest = KPZ_MD5(nome, senha);
    return !guardado.isEmpty() && !digest.isEmpty() && digest == guardado;
}

} // namespace

// could not ask: -1, which logs nobody in and which the login window tells apart from a refused
// password.
long RetornaUsuarioLogin(db::Connection* conexao, const QString& nome, const QString& senha, long& direitos)
{
    direitos = 0;
    long resultado = 0;
    // A character the digest cannot hold would be compared as "?": such an attempt never matches.
    if (!CabeNoDigest(nome) || !CabeNoDigest(senha)) {
        GravaLog(QStringLiteral("RetornaUsuarioLogin - Erro: nome ou senha com caracteres fora do código de página"));
        return 0;
    }
    try {
        if (!conexao)
            throw db::DbError(QStringLiteral("Conexão com o banco de dados não está aberta"));
        // Deleted users keep their rows (and their names) but may not log in.
        auto rs = conexao->openRecordset(QStringLiteral("SELECT IDAutor, AUT_Nome, Senha_User, ") +
                                         QStringLiteral(" Direitos_User, Administrador, CodigoEmpresa, AUT_Email, Path_Ofertas ") +
                                         QStringLiteral(" FROM QVR_AUTORES ") + QStringLiteral(" WHERE AUT_Nome=") +
                                         SqlQuote(rt::Trim(nome)) +
                                         QStringLiteral(" AND (AUT_STATUS IS NULL OR AUT_STATUS<>0)"));
        if (!rs->eof() && senhaConfere(nome, senha, rs->field(QStringLiteral("Senha_User")))) {
            resultado = long(rs->field(QStringLiteral("IDAutor")).toLong());
            direitos = long(rs->field(QStringLiteral("Direitos_User")).toLong());
            // A user without an e-mail or an owner code is a user all the same.
            strEmailUsuario = NormalizaLogin(rs->field(QStringLiteral("AUT_Email")).toString());
            const long codigoEmpresa = long(rs->field(QStringLiteral("CodigoEmpresa")).toLong());
            if (codigoEmpresa > 0)
                lngCodigoDonoSessao = codigoEmpresa;
            const QString pasta = NormalizaLogin(rs->field(QStringLiteral("Path_Ofertas")).toString());
            if (!pasta.isEmpty())
                strPathOfertas = pasta.endsWith(u'\\') ? pasta : pasta + u'\\';
        }
        rs->close();
    } catch (const db::DbError& e) {
        GravaLog(QStringLiteral("RetornaUsuarioLogin - Erro: ") + e.message());
        direitos = 0;
        return -1;
    }
    return resultado;
}

bool AlteraSenhaLogin(db::Connection* conexao, long idUsuario, const QString& senhaVelha, const QString& senhaNova)
{
    if (idUsuario <= 0)
        return false;
    const QString velha = NormalizaLogin(senhaVelha);
    const QString nova = NormalizaLogin(senhaNova);
    if (!CabeNoDigest(velha) || !CabeNoDigest(nova))
        return false;
    try {
        if (!conexao)
            throw db::DbError(QStringLiteral("Conexão com o banco de dados não está aberta"));
        // The old password is checked against the stored digest, so the program never has to keep
        // the password typed at the login.
        auto rs = conexao->openRecordset(QStringLiteral("SELECT Senha_User FROM QVR_AUTORES WHERE IDAutor = ") +
                                         QString::number(idUsuario));
        const bool confere = !rs->eof() && senhaConfere(strNomeUsuario, velha, rs->field(QStringLiteral("Senha_User")));
        const QString conferida = confere ? rs->field(QStringLiteral("Senha_User")).toString() : QString();
        rs->close();
        if (!confere || nova.isEmpty())
            return false;
        const QString digest = KPZ_MD5(strNomeUsuario, nova);
        if (digest.isEmpty())
            return false; // an empty digest would lock the user out for good
        conexao->clearErrors();
        // Over the password that was checked: one another workstation changed (or a user it deleted)
        // since is not written over, and the change is not told as made.
        long long linhas = 0;
        if (!conexao->execute(QStringLiteral("UPDATE QVR_Autores") + QStringLiteral("   SET Senha_User = ") + SqlQuote(digest)
                                  + QStringLiteral(" WHERE IDAutor = ") + QString::number(idUsuario) + QStringLiteral(" AND Senha_User = ")
                                  + SqlQuote(conferida),
                              &linhas))
            throw db::DbError(conexao->errors().join(QStringLiteral("; ")));
        return linhas > 0;
    } catch (const db::DbError& e) {
        GravaLog(QStringLiteral("frmMudaSenha.AlteraSenhaLogin - Erro: ") + e.message());
        return false;
    }
}

void GuardaDadosDaInstalacao(long codigoDono, const QString& pastaOfertas)
{
    g_donoInstalacao = codigoDono;
    g_pastaOfertasInstalacao = pastaOfertas;
}

void EncerraLogin()
{
    lngIDUsuario = 0;
    strNomeUsuario.clear();
    lngDireitosUsuario = 0;
    strEmailUsuario.clear();
    // A login keeps these when the user has none of his own: they must be the installation's then.
    lngCodigoDonoSessao = g_donoInstalacao;
    strPathOfertas = g_pastaOfertasInstalacao;
}

long ContaUsuariosComTodosDireitos(db::Connection& conexao, long exceto)
{
    auto rs = conexao.openRecordset(QStringLiteral("SELECT COUNT(*) AS N FROM QVR_AUTORES WITH (UPDLOCK, HOLDLOCK) WHERE Direitos_User=")
                                    + QString::number(kTodosDireitos)
                                    + QStringLiteral(" AND (AUT_STATUS IS NULL OR AUT_STATUS<>0) AND IDAutor<>")
                                    + QString::number(exceto));
    const long n = rs->eof() ? 0 : long(rs->field(QStringLiteral("N")).toLong());
    rs->close();
    return n;
}
