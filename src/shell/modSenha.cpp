#include "shell/modSenha.h"

#include "core/text/CodePage1252.h"
#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "shell/modINI.h"

#include <QCryptographicHash>

QString SaltSenha()
{
    const QString salt = strArquivoINI.isEmpty() ? QString() : LeIni(kSecaoUser, kChaveSaltSenha, strArquivoINI);
    return salt.trimmed().isEmpty() ? QString::fromLatin1(kSaltSenhaPadrao) : salt;
}

QString KPZ_MD5(const QString& usuario, const QString& senha)
{
    const QByteArray entrada = ToAnsi(u'*' + senha + u'#' + usuario + SaltSenha());
    const QByteArray digest = QCryptographicHash::hash(entrada, QCryptographicHash::Md5).toHex();
    if (digest.size() != 32) {
        GravaLog(QStringLiteral(" :: modConfig :: KPZ_MD5 :: Erro:") + QStringLiteral("resumo MD5 indisponível"));
        return QString();
    }
    return QString::fromLatin1(digest);
}

bool CabeNoDigest(const QString& texto) { return FromAnsi(ToAnsi(texto)) == texto; }
