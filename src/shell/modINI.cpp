#include "shell/modINI.h"

#include "core/text/CodePage1252.h"
#include "core/app/Globals.h"
#include "core/files/IniFile.h"
#include "core/files/modLog.h"

#include <QDir>

QString PadraoServidorBanco() { return QDir(ProgramFolder()).filePath(QString::fromLatin1(kPastaDadosPadrao)); }

QString CaminhoArquivoINI() { return QDir(ProgramFolder()).filePath(QString::fromLatin1(kNomeArquivoINI)); }

Base64Error::Base64Error(int numero, const QString& descricao)
    : std::runtime_error(descricao.toStdString()), m_numero(numero), m_descricao(descricao)
{
}

QString Base64Encode(const QString& texto) { return QString::fromLatin1(ToAnsi(texto).toBase64()); }

namespace {

int ValorBase64(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return -1;
}

} // namespace

QString Base64Decode(const QString& texto)
{
    QString limpo = texto;
    limpo.remove(QStringLiteral("\r\n"));
    limpo.remove(u'\t');
    limpo.remove(u' ');
    if (limpo.size() % 4 != 0)
        throw Base64Error(1, QStringLiteral("Bad Base64 string."));

    QByteArray bytes;
    bytes.reserve(limpo.size() / 4 * 3);
    for (qsizetype i = 0; i < limpo.size(); i += 4) {
        quint32 grupo = 0;
        int pads = 0;
        for (int j = 0; j < 4; ++j) {
            const char16_t c = limpo[i + j].unicode();
            int v = 0;
            if (c == u'=') {
                ++pads; // counts as 0 and shortens the group's output by one byte
            } else {
                v = ValorBase64(c);
                if (v < 0)
                    throw Base64Error(2, QStringLiteral("Bad character In Base64 string."));
            }
            grupo = (grupo << 6) | quint32(v);
        }
        const char tres[3] = {char(grupo >> 16), char((grupo >> 8) & 0xFF), char(grupo & 0xFF)};
        bytes.append(tres, qMax(0, 3 - pads));
    }
    return FromAnsi(bytes);
}

QString LeSecaoSQL(const char* chave)
{
    return LeIni(QString::fromLatin1(kSecaoSQL), QString::fromLatin1(chave), strArquivoINI);
}

void GravaSecaoSQL(const char* chave, const QString& valor)
{
    WritePrivateProfileString(QString::fromLatin1(kSecaoSQL), QString::fromLatin1(chave), valor, strArquivoINI);
}

QString LeSenhaSecaoSQL(const char* chave)
{
    const QString lida = LeSecaoSQL(chave).trimmed();
    if (lida.isEmpty())
        return lida;
    try {
        return Base64Decode(lida);
    } catch (const Base64Error&) {
        return lida;
    }
}

QStringList ChavesBancoFaltando(const QString& arquivo)
{
    QStringList faltando;
    for (const char* chave : {kChaveIPTelvira, kChaveBDTelvira, kChaveWordLocal})
        if (LeIni(QString::fromLatin1(kSecaoSQL), QString::fromLatin1(chave), arquivo).trimmed().isEmpty())
            faltando << QString::fromLatin1(chave);
    return faltando;
}

bool TemChaveIni(const char* secao, const char* chave, const QString& arquivo)
{
    // A value no file holds: what comes back when the key is not there.
    const QString ausente = QStringLiteral("\x01");
    return GetPrivateProfileString(QString::fromLatin1(secao), QString::fromLatin1(chave), ausente, arquivo) != ausente;
}
