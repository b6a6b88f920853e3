#include "AuxiliaresDeTeste.h"
#include "Logins.h"

#include "InventarioEscritas.h"
#include "Mundo.h"

#include "core/app/Direitos.h"
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/files/IniFile.h"
#include "shell/modINI.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <optional>
#include <tuple>
#include <gtest/gtest.h>

namespace logins {

namespace {

// Every right but sending SMS: each check of a single right the cases reach passes, the checks of the
// whole mask do not.
constexpr long kQuaseTodos = kTodosDireitos & ~(1L << dirEnviarSMS);


QString lido(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString raizDoBanco() { return QDir::cleanPath(RaizFontes() + QStringLiteral("/../db")); }

} // namespace

const QList<TipoLogin>& TiposDeLogin()
{
    static const QList<TipoLogin> r = {
        {QStringLiteral("matriz"), U("the head office's administrator (owner code 1, all rights, every module)")},
        {QStringLiteral("dona2"), U("the partner of owner code 2 (its franchise chosen in the owner combos, which it may change; "
                                    "its lists unfiltered)"),
         2},
        {QStringLiteral("dona3"), U("the partner of owner code 3 (its franchise fixed in the owner combos, its lists filtered on it)"), 3},
        {QStringLiteral("franquia"), U("a franchise's administrator (owner code 7: its lists show only its own rows, what it "
                                       "creates is its own)"),
         7},
        {QStringLiteral("restrito"), U("a user with every right but one (sending SMS): each single right passes, the checks of the "
                                       "whole mask do not"),
         1, kQuaseTodos},
        {QStringLiteral("semDireitos"), U("a user with no right at all"), 1, 0},
        {QStringLiteral("bloqueios"), U("an installation with every module blocked in its configuration"), 1, kTodosDireitos, 0xFFFF},
        {QStringLiteral("naoGerente"), U("a user outside the installation's management lists, whose address is the tail of a "
                                         "manager's"),
         1, kTodosDireitos, 0, false},
        {QStringLiteral("nomeadoNoIni"), U("a user KPZ.ini names in every setting that names users (manager, project codes, point "
                                           "deletion, service-order hand-over)"),
         1, kTodosDireitos, 0, true, true},
    };
    return r;
}

const TipoLogin& TipoDeLogin(const QString& nome)
{
    for (const TipoLogin& t : TiposDeLogin())
        if (t.nome == nome)
            return t;
    ADD_FAILURE() << "no login kind " << nome.toStdString();
    return TiposDeLogin().first();
}

void EntraComo(const TipoLogin& tipo)
{
    acoes::sessaoDosCasos();
    lngCodigoDonoSessao = tipo.dono;
    lngDireitosUsuario = tipo.direitos;
    lngConfiguracao = tipo.configuracao;
    if (!tipo.nomeadoNoIni)
        return;
    strArquivoINI = QDir(ProgramFolder()).filePath(QStringLiteral("KPZ.ini"));
    const QString usuario = QString::number(lngIDUsuario);
    const QString user = QString::fromLatin1(kSecaoUser), sat = QString::fromLatin1(kSecaoSAT);
    for (const auto& [secao, chave, valor] : std::initializer_list<std::tuple<QString, const char*, QString>>{
             {user, kChaveIDUsuarioGerente, usuario},
             {user, kChaveUsuariosProjetos, usuario},
             {user, kChaveUsuariosExclusaoPonto, usuario},
             {user, kChaveEmailSupervisor, QStringLiteral("supervisor@q.com")},
             {sat, kChaveResponsavelTroca, usuario},
             {sat, kChaveResponsavelSobressalente, usuario}})
        EXPECT_TRUE(WritePrivateProfileString(secao, QLatin1String(chave), valor, strArquivoINI)) << chave;
}

void DepoisDaSemeadura(const TipoLogin& tipo)
{
    // The management is somebody whose address ends with the user's ("cooperador@" for "operador@"):
    // a piece of an address is no address.
    if (!tipo.gerencia)
        strEmailGerencia = QStringLiteral("co") + strEmailUsuario.trimmed().toLower();
}

QStringList ColunasDeDono()
{
    // The owner columns: the schema's columns named as the owner code the franchise lists filter on.
    static const QRegularExpression tabela(QStringLiteral(R"(CREATE\s+TABLE\s+\[?(\w+)\]?)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression coluna(QStringLiteral(R"(^\s*,?\s*\[?(CODIGODONO|CodigoEmpresa)\]?\s+INT)"),
                                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    QStringList r;
    for (const QString& banco : {QStringLiteral("business"), QStringLiteral("portal")})
        for (QDirIterator it(raizDoBanco() + u'/' + banco, {QStringLiteral("*.sql")}, QDir::Files); it.hasNext();) {
            const QString texto = lido(it.next());
            const auto t = tabela.match(texto);
            if (!t.hasMatch())
                continue;
            for (auto c = coluna.globalMatch(texto); c.hasNext();)
                r << banco + u':' + t.captured(1) + u'.' + c.next().captured(1);
        }
    r.sort();
    return r;
}

void AdotaLinhas(const TipoLogin& tipo, db::Connection& negocio, db::Connection& portal)
{
    if (tipo.dono < 2)
        return;
    const auto faz = [](db::Connection& c, const QString& sql) {
        c.clearErrors();
        EXPECT_TRUE(c.execute(sql)) << sql.toStdString() << " : " << c.errors().join(u' ').toStdString();
    };
    // The kind's franchise, one that runs the program, named to come first in the owner lists (sorted by
    // name), before the head office's: a place in such a list says nothing of whose it is.
    const auto franquia = [&](long codigo, const QString& nome) {
        const QString c = QString::number(codigo);
        if (portal.openRecordsetWhole(QStringLiteral("SELECT CodigoFranquia FROM Franquias WHERE CodigoFranquia=") + c)->eof())
            faz(portal, QStringLiteral("INSERT INTO Franquias (CodigoFranquia, NomeFranquia, USAGESTRIX, EMAIL) VALUES (") + c
                            + QStringLiteral(", '") + nome + QStringLiteral("', 1, 'franquia") + c + QStringLiteral("@q.com')"));
        else
            faz(portal, QStringLiteral("UPDATE Franquias SET USAGESTRIX=1 WHERE CodigoFranquia=") + c);
    };
    const QString dono = QString::number(tipo.dono);
    franquia(tipo.dono, QStringLiteral("Alfa Franquia ") + dono);
    // The owner codes 2 and below see every row: only a filtering login needs the rows made its own.
    if (tipo.dono <= 2)
        return;
    franquia(2, QStringLiteral("Sede"));
    for (const QString& c : ColunasDeDono()) {
        const QString banco = c.section(u':', 0, 0), tabela = c.section(u':', 1).section(u'.', 0, 0),
                      coluna = c.section(u'.', 1);
        faz(banco == QLatin1String("portal") ? portal : negocio, QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") + coluna
                                                                      + u'=' + dono + QStringLiteral(" WHERE ") + coluna
                                                                      + QStringLiteral(" IS NULL OR ") + coluna + QStringLiteral(" IN (0, 1, 2)"));
    }
}

QStringList ColunasDeEmpresaDoContrato()
{
    static const QRegularExpression coluna(QStringLiteral(R"(^\s*,?\s*(IDEMPRESA_\w+)\s+INT)"),
                                           QRegularExpression::MultilineOption);
    QStringList r;
    for (auto it = coluna.globalMatch(lido(raizDoBanco() + QStringLiteral("/business/QVR_CONTRATOS.sql"))); it.hasNext();)
        r << it.next().captured(1);
    return r;
}

const QList<PapelEmpresa>& PapeisDeEmpresa()
{
    static const QList<PapelEmpresa> r = {
        {QStringLiteral("contratante"), QStringLiteral("IDEMPRESA_CONT")},
        {U("instalação"), QStringLiteral("IDEMPRESA_INST")},
        {QStringLiteral("suporte"), QStringLiteral("IDEMPRESA_SUPORTE")},
        {U("comissão 1"), QStringLiteral("IDEMPRESA_COMISSAO1")},
        {U("comissão 2"), QStringLiteral("IDEMPRESA_COMISSAO2")},
    };
    return r;
}

namespace {

bool compara(long a, const QString& op, long b)
{
    if (op == QLatin1String("=="))
        return a == b;
    if (op == QLatin1String("!="))
        return a != b;
    if (op == QLatin1String("<="))
        return a <= b;
    if (op == QLatin1String(">="))
        return a >= b;
    if (op == QLatin1String("<"))
        return a < b;
    return a > b;
}

// The bit of each named right or configuration bit: the enums of the rights header and the named
// constants of the source ("constexpr short kDireitoGateways = 9").
QMap<QString, long> bitsComNome(const QString& raiz)
{
    QMap<QString, long> r;
    static const QRegularExpression enumerado(QStringLiteral(R"(\b((?:dir|cfg)\w+)\s*=\s*(\d+))"));
    for (auto it = enumerado.globalMatch(lido(raiz + QStringLiteral("/core/app/Direitos.h"))); it.hasNext();) {
        const auto m = it.next();
        r.insert(m.captured(1), m.captured(2).toLong());
    }
    static const QRegularExpression constante(QStringLiteral(R"(constexpr\s+\w+\s+(k\w+)\s*=\s*(\d+)\s*;)"));
    for (QDirIterator it(raiz, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        for (auto c = constante.globalMatch(lido(it.next())); c.hasNext();) {
            const auto m = c.next();
            if (m.captured(1).startsWith(QLatin1String("kDireito")) || m.captured(1).startsWith(QLatin1String("kConfig")))
                r.insert(m.captured(1), m.captured(2).toLong());
        }
    return r;
}

} // namespace

QStringList ComparacoesSemOsDoisLados(const QString& raiz)
{
    const QMap<QString, long> bits = bitsComNome(raiz);
    const auto numero = [](const QString& texto) { return texto == QLatin1String("kTodosDireitos") ? kTodosDireitos : texto.toLong(); };
    struct Forma {
        QRegularExpression expressao;
        // What the comparison says under a kind; empty when the text names nothing the check can read.
        std::function<std::optional<bool>(const QRegularExpressionMatch&, const TipoLogin&)> valor;
    };
    const QList<Forma> formas = {
        {QRegularExpression(QStringLiteral(R"(lngCodigoDonoSessao\s*(==|!=|<=|>=|<|>)\s*(\d+))")),
         [](const QRegularExpressionMatch& m, const TipoLogin& t) { return std::optional<bool>(compara(t.dono, m.captured(1), m.captured(2).toLong())); }},
        {QRegularExpression(QStringLiteral(R"(lngDireitosUsuario\s*(==|!=|<=|>=|<|>)\s*(kTodosDireitos|\d+))")),
         [numero](const QRegularExpressionMatch& m, const TipoLogin& t) {
             return std::optional<bool>(compara(t.direitos, m.captured(1), numero(m.captured(2))));
         }},
        {QRegularExpression(QStringLiteral(R"(lngDireitosUsuario\s*&\s*(\d+))")),
         [](const QRegularExpressionMatch& m, const TipoLogin& t) { return std::optional<bool>((t.direitos & m.captured(1).toLong()) != 0); }},
        {QRegularExpression(QStringLiteral(R"(VerificaDireito\(\s*(\w+)\s*\))")),
         [bits](const QRegularExpressionMatch& m, const TipoLogin& t) -> std::optional<bool> {
             if (!bits.contains(m.captured(1)))
                 return std::nullopt;
             return BitAtivo(t.direitos, int(bits.value(m.captured(1))));
         }},
        {QRegularExpression(QStringLiteral(R"(VerificaConfiguracao\(\s*(\w+)\s*\))")),
         [bits](const QRegularExpressionMatch& m, const TipoLogin& t) -> std::optional<bool> {
             if (!bits.contains(m.captured(1)))
                 return std::nullopt;
             return BitAtivo(t.configuracao, int(bits.value(m.captured(1))));
         }},
    };
    QStringList r;
    for (QDirIterator it(raiz, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString caminho = it.next();
        const QString relativo = QDir(raiz).relativeFilePath(caminho);
        // The routines that read a bit for any caller are the mechanism, not a comparison of a window.
        if (relativo == QLatin1String("core/app/Direitos.cpp"))
            continue;
        const QStringList linhas = lido(caminho).split(u'\n');
        for (int i = 0; i < linhas.size(); ++i)
            for (const Forma& f : formas)
                for (auto m = f.expressao.globalMatch(linhas[i]); m.hasNext();) {
                    const auto achado = m.next();
                    // A wrapper that hands on whatever bit it is given ("[](short n) { return VerificaDireito(n); }")
                    // is the mechanism; its callers name the bits.
                    if (linhas[i].contains(QStringLiteral("(short ") + achado.captured(1) + u')'))
                        continue;
                    QSet<bool> lados;
                    bool legivel = true;
                    for (const TipoLogin& t : TiposDeLogin()) {
                        const auto v = f.valor(achado, t);
                        if (!v) {
                            legivel = false;
                            break;
                        }
                        lados.insert(*v);
                    }
                    if (!legivel || lados.size() < 2)
                        r << relativo + u':' + QString::number(i + 1) + QStringLiteral(": ") + linhas[i].trimmed()
                                 + (legivel ? QString() : QStringLiteral(" (a bit the check cannot name)"));
                }
    }
    return r;
}

const QMap<QString, QString>& ChavesIniQueNaoNomeiamUsuarios()
{
    static const QString conexao = U("where the databases are and how to reach them: the same for every login");
    static const QMap<QString, QString> r = {
        {QStringLiteral("kChaveResolveIP"), conexao},
        {QStringLiteral("kChaveLocalizacao"), conexao},
        {QStringLiteral("kChaveNomeBanco"), conexao},
        {QStringLiteral("kChaveUserWeb"), conexao},
        {QStringLiteral("kChaveWordWeb"), conexao},
        {QStringLiteral("kChaveIPTelvira"), conexao},
        {QStringLiteral("kChaveBDTelvira"), conexao},
        {QStringLiteral("kChaveUserLocal"), conexao},
        {QStringLiteral("kChaveWordLocal"), conexao},
        {QStringLiteral("kChaveUserQVR"), conexao},
        {QStringLiteral("kChaveWordQVR"), conexao},
        {QStringLiteral("kChaveConexaoLocal"), conexao},
        {QStringLiteral("kChaveConexaoWeb"), conexao},
        {QStringLiteral("kChaveIPBaaN"), conexao},
        {QStringLiteral("kChaveBDBaaN"), conexao},
        {QStringLiteral("kChaveUserBaaN"), conexao},
        {QStringLiteral("kChaveWordBaaN"), conexao},
        {QStringLiteral("kChaveURLCEP"), U("the postal-code service's address: the same for every login")},
        {QStringLiteral("kChaveTokenCEP"), U("the postal-code service's token: the same for every login")},
        {QStringLiteral("kChaveIDSistema"), U("the installation's row, read before anyone logs in")},
        {QStringLiteral("kChaveLastUser"), U("the name the login box shows first: read before anyone logs in, it reads no row")},
        {QStringLiteral("kChaveConfigAdm"), U("whether the rights dialog offers the configuration panel: a button, for every login")},
        {QStringLiteral("kChaveSaltSenha"), U("the password digest's salt: the same for every login")},
        {QStringLiteral("kChaveIDEmpresaContatosSemEmpresa"), U("a company, not a user: the head office's contacts without a company")},
        {QStringLiteral("kChaveProdutoEntregaUnitaria"), U("a product, not a user")},
        {QStringLiteral("kChaveProdutoStartup"), U("a product, not a user")},
        {QStringLiteral("kChaveDirOfertas"), U("a folder, not a user")},
        {QStringLiteral("kChaveLastDir"), U("a folder, not a user")},
        {QStringLiteral("kChaveSeparador"), U("a separator, not a user")},
        {QStringLiteral("kChaveProgramaNotaFiscal"), U("a program, not a user")},
        {QStringLiteral("kChaveHorasGatewayOffLine"), U("a number of hours, not a user")},
    };
    return r;
}

QStringList ChavesIniSemTipo(const QString& raiz)
{
    // The keys the kind "nomeadoNoIni" sets.
    static const QSet<QString> nomeiam = {QStringLiteral("kChaveIDUsuarioGerente"), QStringLiteral("kChaveUsuariosProjetos"),
                                          QStringLiteral("kChaveUsuariosExclusaoPonto"), QStringLiteral("kChaveEmailSupervisor"),
                                          QStringLiteral("kChaveResponsavelTroca"), QStringLiteral("kChaveResponsavelSobressalente")};
    static const QRegularExpression chave(QStringLiteral(R"(constexpr\s+const\s+char\s*\*\s*(kChave\w+)\s*=)"));
    QStringList r;
    for (QDirIterator it(raiz, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        for (auto m = chave.globalMatch(lido(it.next())); m.hasNext();) {
            const QString k = m.next().captured(1);
            if (!nomeiam.contains(k) && !ChavesIniQueNaoNomeiamUsuarios().contains(k))
                r << k;
        }
    return r;
}

} // namespace logins
