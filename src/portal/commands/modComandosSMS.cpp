#include "portal/commands/modComandosSMS.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/text/CodePage1252.h"
#include "core/text/modLiterais.h"
#include "core/text/Runtime.h"
#include "portal/commands/modPelk.h"
#include "portal/services/modGateways.h"

#include <QDateTime>

QString MontaComandoSMS(QString& texto, long codigo)
{
    constexpr long kRegistroSMS = 7703;
    constexpr long kPalavrasSMS = 17;
    QString payload = Hex4(kRegistroSMS) + Hex4(kPalavrasSMS);
    if (texto.size() > kMaxDigitosSMS)
        return payload;
    texto = texto.leftJustified(16, QChar(0));
    const QByteArray ansi = ToAnsi(texto);
    for (char c : ansi)
        payload += Hex4(static_cast<unsigned char>(c));
    return payload + Hex4(codigo);
}

bool SalvaComandoGW(long comando, long userId, long subDeviceId, const QString& payload)
{
    try {
        const QString agora = FormatDateSQL(rt::Now(), intTipoBanco, false);
        ExecutaOuFalha(ConexaoAberta(cnWeb),
                       QStringLiteral("INSERT INTO COMANDOS (  DATA, DATAAGEND, USERID, COMANDO, CMDABNT, SUBDEVICEID, "
                                      "  STATUS, STATUS2 ) VALUES ( ") +
                           agora + QStringLiteral(", ") + agora + QStringLiteral(", ") + QString::number(userId) +
                           QStringLiteral(", ") + QString::number(comando) + QStringLiteral(", ") + SqlQuote(payload) +
                           QStringLiteral(", ") + QString::number(subDeviceId) + QStringLiteral(", 1, 0) "));
        return true;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("SalvaComandoGW - Erro: ") + DescricaoErro(e));
        return false;
    }
}

bool EnviaComandoSMS(QString texto, long codigo)
{
    return SalvaComandoGW(kComandoSMS, kUsuarioSMS, kDestinoSMS, MontaComandoSMS(texto, codigo));
}
