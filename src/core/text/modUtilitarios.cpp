#include "core/text/modUtilitarios.h"

#include "core/text/Runtime.h"
#include "core/files/modLog.h"

#include <charconv>
#include <cmath>

QString FormataVersao(long versao)
{
    if (versao <= 0)
        return QStringLiteral("N.D.");
    return QString::number(versao / 100) + u'.' + rt::Format(double(versao % 100), u"00");
}

QString FormataString(const QString& texto, qint16 largura, bool alinhaDireita)
{
    if (largura < 0) {
        GravaLog(QStringLiteral("FormataString: Chamada de procedimento ou argumento inválido"));
        return QString();
    }
    const QString limpo = rt::Trim(texto);
    return alinhaDireita ? rt::RSet(limpo, largura) : rt::LSet(limpo, largura);
}

QString FormataRotuloGrafico(float valor)
{
    if (valor == 1e-20f)
        return QStringLiteral("-");
    if (!std::isfinite(valor))
        return QString();
    // A single-precision value carries about seven digits: take the shortest decimal text that
    // reads back as the same single, so 0.1f labels as 0,100 and not as its binary residue.
    char texto[32];
    const auto fim = std::to_chars(texto, texto + sizeof texto, valor).ptr;
    double v = 0;
    std::from_chars(texto, fim, v);

    const double m = std::fabs(v);
    const char16_t* mascara = u"#0";
    if (m >= 1000)
        mascara = u"###0,##0";
    else if (m >= 100)
        mascara = u"###0.0";
    else if (m > 10)
        mascara = u"##0.#0";
    else if (m > 0)
        mascara = u"#0.##0";
    return rt::Format(v, mascara);
}

QDateTime ConverteMinutosEmData(qint32 minutos)
{
    const QDateTime r = rt::DateAdd(u"n", minutos, rt::DataHora(QDate(2000, 1, 1)));
    // The run time's dates span the years 100 to 9999.
    if (!r.isValid() || r.date().year() < 100 || r.date().year() > 9999)
        return rt::DataZero();
    return r;
}

QDateTime AcertaDataHora(const QDateTime& data)
{
    if (!data.isValid()) {
        GravaLog(QStringLiteral("AcertaDataHora - Data inválida"));
        return data;
    }
    QDateTime r = data;
    r.setTime(QTime(data.time().hour(), data.time().minute()));
    const int resto = r.time().minute() % 15;
    return rt::DateAdd(u"n", resto <= 6 ? -resto : 15 - resto, r);
}

double RetornaMaiorValor(double valor1, double valor2)
{
    return valor2 > valor1 ? valor2 : valor1;
}

QDateTime UltimoDiaMes(const QDateTime& data)
{
    if (!data.isValid())
        return data;
    QDateTime r = data;
    r.setDate(rt::UltimoDiaDoMes(data.date()));
    r.setTime(QTime(0, 0));
    return r;
}
