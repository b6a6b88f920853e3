#include "portal/commands/modPelk.h"

#include "core/app/Globals.h"
#include "core/app/modRede.h"
#include "core/db/Connection.h"
#include "core/files/modLog.h"
#include "core/forms/LeituraDigitada.h"
#include "core/text/CodePage1252.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"
#include "portal/services/modOcorrencias.h"


#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

// "ana maria SOUZA" -> "Ana Maria Souza": each word's first letter upper case, the rest lower case.
QString NomeProprio(const QString& texto)
{
    QString r = texto.toLower();
    bool inicio = true;
    for (QChar& c : r) {
        if (c.isSpace() || c == QChar(0)) {
            inicio = true;
        } else if (inicio) {
            c = c.toUpper();
            inicio = false;
        }
    }
    return r;
}

QDateTime Base1980() { return rt::DataHora(QDate(1980, 1, 1)); }

} // namespace

QString Hex4(long valor)
{
    return QStringLiteral("%1").arg(quint32(valor) & 0xFFFFu, 4, 16, QLatin1Char('0')).toUpper();
}

QString MontaPayloadRegistros(long Tipo, long PrimeiroRegistro, long Quantidade, const QVector<long>& Valores)
{
    QString payload = Hex4(PrimeiroRegistro) + Hex4(Tipo <= tvRegistro16 ? Quantidade : 2 * Quantidade);
    for (long i = 0; i < Quantidade; ++i) {
        const long v = Valores.at(i);
        if (Tipo == tvRegistro16)
            payload += Hex4(v);
        else // C++ division and remainder truncate toward zero, as the register layout asks
            payload += Hex4(v / 65536) + Hex4(v % 65536);
    }
    return payload;
}

// could not ask: true (failed), and nothing is queued.
bool WrRegs(long SerialNumber, long Tipo, long PrimeiroRegistro, long Quantidade, const QVector<long>& Valores)
{
    try {
        db::Connection& web = ConexaoAberta(cnWeb);
        {
            auto rs = web.openRecordset(QStringLiteral("SELECT UsersId FROM Usuarios WHERE UsersName = ") +
                                        SqlQuote(strNomeUsuario));
            if (rs->eof())
                throw std::runtime_error("usuário " + strNomeUsuario.toStdString() + " não cadastrado no portal");
            const db::Field id = rs->field(0);
            if (id.isNull() || !rt::CInt(id.value().toDouble()))
                throw std::runtime_error("código do usuário " + strNomeUsuario.toStdString() + " inválido no portal");
        }
        if (Quantidade < 0 || Valores.size() < std::max<long>(Quantidade, 1))
            throw std::runtime_error("índice fora do intervalo");
        const QString payload = MontaPayloadRegistros(Tipo, PrimeiroRegistro, Quantidade, Valores);

        // The occurrence tells who asked for the write: it must never stand without its command.
        db::Transaction t(web);
        // A serial number of 0 names no gateway: the command goes without an occurrence.
        if (SerialNumber > 0
            && !InsereOcorrencias(cnWeb, SerialNumber, 0, coComandoEscritaRegistro, rt::Now(), NomeProprio(strNomeUsuario),
                                  QString::number(PrimeiroRegistro), QString::number(Valores.at(0))))
            throw std::runtime_error("a ocorrência do comando foi recusada");
        GravaLog(QStringLiteral("WrRegs ") + QString::number(PrimeiroRegistro) + u':' + QString::number(Valores.at(0)));
        ExecutaOuFalha(web, QStringLiteral("INSERT INTO COMANDOS (DATA, DATAAGEND, COMANDO, USERID, CMDABNT, "
                                           "SUBDEVICEID, STATUS, STATUS2 ) VALUES (GETDATE(),GETDATE(),") +
                                QString::number(PrimeiroRegistro) + QStringLiteral(", ") + QString::number(lngIDUsuario) +
                                QStringLiteral(", ") + SqlQuote(payload) + QStringLiteral(", ") +
                                QString::number(SerialNumber) + QStringLiteral(", 1, 0)"));
        t.commit();
        return false;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("modPelk:WrRegs-") + DescricaoErro(e));
        return true;
    }
}

void DesmontaNome(const QString& Texto, QVector<long>& Palavras, int Base)
{
    try {
        auto palavra = [&](int k) -> long& {
            if (Base < 0 || Base + k >= Palavras.size())
                throw std::out_of_range("índice fora do intervalo");
            return Palavras[Base + k];
        };
        for (int k = 0; k <= 16; ++k)
            palavra(k) = 0;
        const QByteArray ansi = ToAnsi(Texto);
        int k = 0;
        for (qsizetype i = 0; i < ansi.size(); ++i) {
            const long codigo = static_cast<unsigned char>(ansi.at(i));
            if (i % 2 == 0) {
                palavra(k) = codigo * 256;
            } else {
                palavra(k) += codigo;
                ++k;
            }
        }
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("DesmontaNome - ") + QString::fromStdString(e.what()));
    }
}

bool DesmontaIP(QString Texto, QVector<long>& Octetos)
{
    if (Octetos.size() < 5)
        Octetos.resize(5);
    if (!TextoEmBranco(Texto) && !Texto.at(0).isDigit())
        Texto = GetIPFromHostName(Texto);
    for (int i = 0; i <= 4; ++i)
        Octetos[i] = 0;
    if (TextoEmBranco(Texto))
        return true;
    for (int i = 4; i >= 1; --i) {
        QString parte;
        const qsizetype ponto = Texto.lastIndexOf(u'.');
        if (ponto >= 0) {
            parte = Texto.mid(ponto + 1);
            Texto.truncate(ponto);
        } else if (i == 1) {
            parte = Texto;
        } else {
            return false;
        }
        // Plain digits only: "1e2", "0x10", " 7" or "7,5" are typing errors, never another address.
        static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
        const auto v = digitos.match(parte).hasMatch() ? InteiroDigitado(parte, {0, 255}) : std::nullopt;
        if (!v)
            return false;
        Octetos[i] = *v;
    }
    return true;
}

std::optional<long> SegundosDesde1980(const QDateTime& instante)
{
    const QDateTime campos = rt::DataHora(
        instante.date(), QTime(instante.time().hour(), instante.time().minute(), instante.time().second()));
    const qint64 s = Base1980().secsTo(campos);
    if (!instante.isValid() || s > std::numeric_limits<qint32>::max() || s < std::numeric_limits<qint32>::min())
        return std::nullopt;
    return long(s);
}
