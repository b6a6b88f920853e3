#include "core/text/modLiterais.h"

#include "core/text/Runtime.h"
#include "core/files/modLog.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// The general number text with a point for the decimal comma, as the database reads numbers.
// Small non-negative values that take the exponent form are written as their whole number ("0"),
// so amounts never carry a floating-point residue into a statement; every other value keeps its
// digits, exponent included, which the database reads back as the same number.
QString literalNumerico(double valor)
{
    QString texto = rt::CStr(valor);
    if (texto.contains(u'E') && valor >= 0 && valor < 2147483640.0)
        return QString::number(rt::CLng(valor).value_or(0));
    const qsizetype virgula = texto.lastIndexOf(u',');
    if (virgula >= 0)
        texto[virgula] = u'.';
    return texto;
}

QString literalOuFalha(double valor, const char* prefixo)
{
    if (!std::isfinite(valor)) {
        GravaLog(QString::fromLatin1(prefixo) + QStringLiteral("Estouro de capacidade. TagValue: ") +
                 QString::number(valor));
        return QStringLiteral("1e-20");
    }
    return literalNumerico(valor);
}

} // namespace

QString DobraApostrofos(const QString& texto)
{
    if (!texto.contains(u'\''))
        return texto;
    QString r;
    r.reserve(texto.size() + 8);
    for (QChar c : texto) {
        r.append(c);
        if (c == u'\'')
            r.append(c);
    }
    return r;
}

QString SqlQuote(const QString& texto)
{
    return u'\'' + DobraApostrofos(texto) + u'\'';
}

QString FormatDateSQL(const QDateTime& data, int tipoBanco, bool comSegundos)
{
    // SQL Server is the only dialect the program runs on; every dialect code gets its literal,
    // read by both connections as month/day/year.
    Q_UNUSED(tipoBanco);
    if (!data.isValid()) {
        GravaLog(QStringLiteral("Funcoes::FormatDateSQL - Data inválida"));
        return QString();
    }
    return u'\'' + rt::Format(data, comSegundos ? u"mm/dd/yyyy hh:nn:ss" : u"mm/dd/yyyy hh:nn") + u'\'';
}

QString FormatNumSQL(double valor)
{
    return literalOuFalha(valor, "TWB::FormatNumSQL - ");
}

QString DblToStr(double valor)
{
    return literalOuFalha(valor, "DblToStr - ");
}

std::optional<QString> NumeroDigitadoComoCaixa(const QString& texto)
{
    QString t = texto.trimmed();
    if (t.startsWith(QLatin1String("R$")))
        t = t.mid(2).trimmed();
    else if (t.endsWith(QLatin1String("R$")))
        t = t.chopped(2).trimmed();
    QString sinal;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        if (t.startsWith(u'-'))
            sinal = QStringLiteral("-");
        t = t.mid(1).trimmed();
    }
    // Digits and the two separators only: an exponent, a hexadecimal prefix or a stray letter is
    // a typing error, not another way of writing the amount.
    static const QRegularExpression soNumero(QStringLiteral("^[0-9.,]*[0-9][0-9.,]*$"));
    if (!soNumero.match(t).hasMatch())
        return std::nullopt;

    static const QRegularExpression milhares(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{3})*$"));
    static const QRegularExpression soMilhares(QStringLiteral("^[1-9][0-9]{0,2}(\\.[0-9]{3})+$"));
    static const QRegularExpression digitos(QStringLiteral("^[0-9]*$"));
    QString inteiro = t;
    QString decimais;
    bool temDecimais = false;
    const qsizetype virgulas = t.count(u',');
    const qsizetype pontos = t.count(u'.');
    if (virgulas > 1)
        return std::nullopt;
    if (virgulas == 1) {
        // The comma is the decimal separator; points before it can only group thousands.
        const qsizetype v = t.indexOf(u',');
        inteiro = t.left(v);
        decimais = t.mid(v + 1);
        temDecimais = true;
        if (inteiro.contains(u'.') && !milhares.match(inteiro).hasMatch())
            return std::nullopt;
    } else if (pontos > 0 && !soMilhares.match(t).hasMatch()) {
        // A point that does not group thousands is the decimal point the user typed.
        if (pontos > 1)
            return std::nullopt;
        const qsizetype p = t.indexOf(u'.');
        inteiro = t.left(p);
        decimais = t.mid(p + 1);
        temDecimais = true;
    }
    inteiro.remove(u'.');
    if (!digitos.match(inteiro).hasMatch() || !digitos.match(decimais).hasMatch())
        return std::nullopt;
    if (inteiro.isEmpty())
        inteiro = QStringLiteral("0");
    return sinal + inteiro + (temDecimais && !decimais.isEmpty() ? u',' + decimais : QString());
}

std::optional<double> LeNumeroDigitado(const QString& texto)
{
    const std::optional<QString> caixa = NumeroDigitadoComoCaixa(texto);
    if (!caixa)
        return std::nullopt;
    return rt::CDbl(*caixa);
}

long TextoParaInteiro(const QString& texto)
{
    QString t = texto.trimmed();
    t.remove(u'.');
    t.replace(u',', u'.');
    const double valor = rt::Round(rt::Val(t));
    if (!(valor >= -2147483648.0 && valor <= 2147483647.0))
        return 0;
    return static_cast<long>(valor);
}
double TextoParaNumero(const QString& texto) { return LeNumeroDigitado(texto).value_or(0); }

QDateTime SoData(const QDateTime& data)
{
    QDateTime r = data;
    if (r.isValid())
        r.setTime(QTime(0, 0));
    return r;
}

double Trunca(double valor, int casas)
{
    if (casas <= 0)
        return rt::Fix(valor) + 0.0;
    const double p = std::pow(10.0, casas);
    const double escalado = valor * p;
    if (!std::isfinite(escalado)) {
        GravaLog(QStringLiteral("Trunca - Erro: Estouro de capacidade"));
        return 0;
    }
    // The 0.01 in scaled units absorbs the binary error of decimal amounts (1.15 * 100 < 115).
    const double inteiro = valor > 0 ? rt::Int(escalado + 0.01) : rt::Fix(escalado - 0.01);
    return inteiro / p + 0.0;
}

double ArredondaCentavos(double valor)
{
    const double centavos = valor * 100.0;
    if (!std::isfinite(centavos))
        return valor;
    return std::round(centavos) / 100.0 + 0.0;
}

QString EscapaTextoSQL(QString& texto)
{
    QString r = DobraApostrofos(rt::Trim(texto));
    r.replace(QStringLiteral("--"), QStringLiteral(" "));
    r.replace(QStringLiteral("/*"), QStringLiteral(" "));
    r.replace(QStringLiteral("*/"), QStringLiteral(" "));
    texto = r;
    return r;
}

QString LimpaTextoSQL(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        if (c == u'\'' || c == u'>' || c == u'=')
            continue;
        r.append(c == u',' ? QChar(u'.') : c);
    }
    return rt::Trim(r);
}

QString RemoveSinais(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (c != u'+' && c != u'-' && c != u'%' && c != u'\'')
            r.append(c);
    return r;
}

QString TrocaApostrofos(const QString& texto)
{
    QString r = texto;
    r.replace(u'\'', u' ');
    return r;
}

QString ApenasDigitos(const QString& texto)
{
    QString digitos;
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9')
            digitos += c;
    return digitos;
}

std::optional<qint64> InteiroGuardado(const QString& texto)
{
    const QString t = texto.trimmed();
    const QString digitos = t.startsWith(u'-') ? t.mid(1) : t;
    if (!SoDigitos(digitos) || digitos.size() > 18)
        return std::nullopt;
    return t.toLongLong();
}

bool SoDigitos(const QString& texto)
{
    if (texto.isEmpty())
        return false;
    for (QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}
