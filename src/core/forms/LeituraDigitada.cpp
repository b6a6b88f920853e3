#include "core/forms/LeituraDigitada.h"

#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

ObservadorLeitura& observadorLeitura()
{
    static ObservadorLeitura o;
    return o;
}

void relataLeitura(const TextoDigitado& d, TipoLeitura tipo, bool vazioRecusado, bool recusada)
{
    if (const ObservadorLeitura& o = observadorLeitura())
        o({d.texto, d.controle, d.campo, tipo, vazioRecusado, recusada});
}

template <class T>
std::optional<T> relataSilenciosa(const QString& texto, TipoLeitura tipo, std::optional<T> valor)
{
    relataLeitura({texto, QString(), nullptr}, tipo, false, !valor);
    return valor;
}

std::optional<double> numeroLido(const QString& texto)
{
    std::optional<double> valor = LeNumeroDigitado(texto);
    if (valor && !std::isfinite(*valor))
        valor.reset();
    return valor;
}

// The last "." or "," is the decimal separator; any before it groups thousands by threes.
std::optional<double> numeroUltimoDecimal(const QString& texto)
{
    const QString t = texto.trimmed();
    const qsizetype ultimo = std::max(t.lastIndexOf(u'.'), t.lastIndexOf(u','));
    if (ultimo < 0)
        return numeroLido(t);
    static const QRegularExpression inteiroAgrupado(QStringLiteral("^([+-]?)([0-9]{1,3}(?:[.,][0-9]{3})*|[0-9]*)$"));
    static const QRegularExpression digitos(QStringLiteral("^[0-9]*$"));
    const auto m = inteiroAgrupado.match(t.left(ultimo));
    const QString decimais = t.mid(ultimo + 1);
    if (!m.hasMatch() || !digitos.match(decimais).hasMatch() || (m.captured(2).isEmpty() && decimais.isEmpty()))
        return std::nullopt;
    const QString inteiro = m.captured(2).isEmpty() ? QStringLiteral("0") : QString(m.captured(2)).remove(u'.').remove(u',');
    return numeroLido(m.captured(1) + inteiro + (decimais.isEmpty() ? QString() : u',' + decimais));
}

std::optional<long> inteiroLido(const QString& texto, FaixaInteira faixa)
{
    if (TextoEmBranco(texto))
        return 0L;
    const std::optional<double> valor = numeroLido(texto);
    if (!valor || *valor != std::floor(*valor) || *valor < double(faixa.minimo) || *valor > double(faixa.maximo))
        return std::nullopt;
    return static_cast<long>(*valor);
}

std::optional<QDateTime> dataLida(const QString& texto)
{
    // Day, month and year come first; a time of day alone is no date.
    static const QRegularExpression diaMesAno(QStringLiteral("^\\s*\\d{1,2}([/.-])\\d{1,2}\\1\\d"));
    if (!diaMesAno.match(texto).hasMatch())
        return std::nullopt;
    const std::optional<QDateTime> data = rt::CDate(texto);
    if (!data || data->date().year() < kPrimeiroAnoData)
        return std::nullopt;
    return data;
}

// The refusal: the message, then the field again, its text selected for the correction.
void recusaDigitado(const TextoDigitado& d, const QString& mensagem)
{
    MsgBox(mensagem, vbCritical);
    QWidget* c = d.controle;
    if (!c)
        return;
    c->setFocus();
    if (auto* caixa = qobject_cast<QLineEdit*>(c))
        caixa->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(c); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

QString valorInvalido(const QString& campo)
{
    return QString::fromUtf8("Valor inválido no campo ") + campo + QStringLiteral(" !!!");
}

QString textoInteiroFaixa(qint64 v) { return rt::Format(double(v), u"#,##0"); }

QString dataInvalida(const TextoDigitado& d, const QString& mensagem)
{
    return mensagem.isEmpty() ? QString::fromUtf8("Data inválida no campo ") + d.campo + QStringLiteral(" !!!") : mensagem;
}

} // namespace

TextoDigitado DaCaixa(QLineEdit* caixa, const QString& campo) { return {caixa->text(), campo, caixa}; }

bool TextoEmBranco(const QString& texto)
{
    for (const QChar c : texto)
        if (!c.isSpace())
            return false;
    return true;
}

std::optional<double> NumeroDigitado(const QString& texto, Separadores separadores)
{
    return relataSilenciosa(texto, TipoLeitura::Numero,
                            separadores == Separadores::UltimoDecimal ? numeroUltimoDecimal(texto) : numeroLido(texto));
}

std::optional<double> NumeroMostrado(const QString& texto)
{
    return relataSilenciosa(texto, TipoLeitura::Numero, TextoEmBranco(texto) ? std::optional<double>(0.0) : numeroLido(texto));
}

std::optional<long> InteiroDigitado(const QString& texto, FaixaInteira faixa)
{
    return relataSilenciosa(texto, TipoLeitura::Inteiro, inteiroLido(texto, faixa));
}

std::optional<QDateTime> DataDigitada(const QString& texto) { return relataSilenciosa(texto, TipoLeitura::Data, dataLida(texto)); }

std::optional<QString> LeTexto(const TextoDigitado& d, int maximo)
{
    if (d.texto.size() <= maximo)
        return d.texto;
    recusaDigitado(d, QString::fromUtf8("O campo %1 tem %2 caracteres; cabem %3.\r\nEncurte o texto para salvar: nada foi gravado.")
                          .arg(d.campo)
                          .arg(d.texto.size())
                          .arg(maximo));
    return std::nullopt;
}

std::optional<double> LeNumero(const TextoDigitado& d, const QString& mensagem)
{
    const std::optional<double> valor = TextoEmBranco(d.texto) ? std::optional<double>(0.0) : numeroLido(d.texto);
    relataLeitura(d, TipoLeitura::Numero, false, !valor);
    if (!valor)
        recusaDigitado(d, mensagem.isEmpty() ? valorInvalido(d.campo) : mensagem);
    return valor;
}

std::optional<long> LeInteiro(const TextoDigitado& d, FaixaInteira faixa, const QString& mensagem)
{
    const std::optional<long> valor = inteiroLido(d.texto, faixa);
    relataLeitura(d, TipoLeitura::Inteiro, false, !valor);
    if (valor)
        return valor;
    QString texto = mensagem;
    if (texto.isEmpty()) {
        const bool int32 = faixa.minimo <= kFaixaInt.minimo && faixa.maximo >= kFaixaInt.maximo;
        texto = valorInvalido(d.campo) + QStringLiteral("\r\n")
                + (int32 ? QString::fromUtf8("Informe um número inteiro.")
                         : QString::fromUtf8("Informe um número inteiro de ") + textoInteiroFaixa(faixa.minimo)
                               + QStringLiteral(" a ") + textoInteiroFaixa(faixa.maximo) + u'.');
    }
    recusaDigitado(d, texto);
    return std::nullopt;
}

std::optional<std::optional<QDateTime>> LeDataOpcional(const TextoDigitado& d, const QString& mensagem)
{
    if (TextoEmBranco(d.texto)) {
        relataLeitura(d, TipoLeitura::Data, false, false);
        return std::optional<QDateTime>();
    }
    const std::optional<QDateTime> data = dataLida(d.texto);
    relataLeitura(d, TipoLeitura::Data, false, !data);
    if (data)
        return data;
    recusaDigitado(d, dataInvalida(d, mensagem));
    return std::nullopt;
}

std::optional<QDateTime> LeData(const TextoDigitado& d, const QString& mensagem)
{
    const std::optional<QDateTime> data = dataLida(d.texto);
    relataLeitura(d, TipoLeitura::Data, true, !data);
    if (!data)
        recusaDigitado(d, dataInvalida(d, mensagem));
    return data;
}

std::optional<double> NumeroDaCaixa(QLineEdit* caixa, const QString& campo) { return LeNumero(DaCaixa(caixa, campo)); }

std::optional<long> InteiroDaCaixa(QLineEdit* caixa, const QString& campo, FaixaInteira faixa)
{
    return LeInteiro(DaCaixa(caixa, campo), faixa);
}

std::optional<QDateTime> DataDaCaixa(QLineEdit* caixa, const QString& campo, const QString& mensagem)
{
    return LeData(DaCaixa(caixa, campo), mensagem);
}

std::optional<std::optional<QDateTime>> DataOpcionalDaCaixa(QLineEdit* caixa, const QString& campo, const QString& mensagem)
{
    return LeDataOpcional(DaCaixa(caixa, campo), mensagem);
}

ObservadorLeitura DefineObservadorLeitura(ObservadorLeitura observador)
{
    ObservadorLeitura anterior = std::move(observadorLeitura());
    observadorLeitura() = std::move(observador);
    return anterior;
}
