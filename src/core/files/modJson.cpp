#include "core/files/modJson.h"

#include <cmath>
#include <charconv>

struct JsonValue::Container
{
    QList<JsonValue> values;          // array elements, or object values in member order
    QStringList keys;                 // object keys, parallel to values
    QHash<QString, qsizetype> index;  // object key -> position
};

namespace {

const JsonValue& nullValue()
{
    static const JsonValue nulo;
    return nulo;
}

} // namespace

JsonValue JsonValue::fromBool(bool b)
{
    JsonValue v;
    v.m_kind = Kind::Bool;
    v.m_bool = b;
    return v;
}

JsonValue JsonValue::fromNumber(double d)
{
    JsonValue v;
    v.m_kind = Kind::Number;
    v.m_number = d;
    return v;
}

JsonValue JsonValue::fromString(const QString& s)
{
    JsonValue v;
    v.m_kind = Kind::String;
    v.m_text = s;
    return v;
}

JsonValue JsonValue::newArray()
{
    JsonValue v;
    v.m_kind = Kind::Array;
    v.m_items = std::make_shared<Container>();
    return v;
}

JsonValue JsonValue::newObject()
{
    JsonValue v;
    v.m_kind = Kind::Object;
    v.m_items = std::make_shared<Container>();
    return v;
}

JsonValue::Container& JsonValue::container()
{
    if (!m_items)
        m_items = std::make_shared<Container>();
    return *m_items;
}

qsizetype JsonValue::count() const
{
    return (m_items && (isArray() || isObject())) ? m_items->values.size() : 0;
}

const JsonValue& JsonValue::at(qsizetype index) const
{
    if (!isArray() || !m_items || index < 0 || index >= m_items->values.size())
        return nullValue();
    return m_items->values.at(index);
}

void JsonValue::append(const JsonValue& value)
{
    if (isArray())
        container().values.append(value);
}

bool JsonValue::contains(const QString& key) const
{
    return isObject() && m_items && m_items->index.contains(key);
}

const JsonValue& JsonValue::value(const QString& key) const
{
    if (!isObject() || !m_items)
        return nullValue();
    const auto it = m_items->index.constFind(key);
    return it == m_items->index.cend() ? nullValue() : m_items->values.at(it.value());
}

QStringList JsonValue::keys() const
{
    return (isObject() && m_items) ? m_items->keys : QStringList();
}

void JsonValue::insert(const QString& key, const JsonValue& value)
{
    if (!isObject())
        return;
    Container& c = container();
    const auto it = c.index.constFind(key);
    if (it != c.index.cend()) {
        c.values[it.value()] = value;
        return;
    }
    c.index.insert(key, c.values.size());
    c.keys.append(key);
    c.values.append(value);
}

bool JsonValue::operator==(const JsonValue& other) const
{
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Kind::Null:
        return true;
    case Kind::Bool:
        return m_bool == other.m_bool;
    case Kind::Number:
        return m_number == other.m_number;
    case Kind::String:
        return m_text == other.m_text;
    case Kind::Array:
    case Kind::Object:
        if (m_items == other.m_items)
            return true;
        return keys() == other.keys() && count() == other.count() &&
               (count() == 0 || m_items->values == other.m_items->values);
    }
    return false;
}

JsonError::JsonError(int number, const QString& message)
    : std::runtime_error(message.toStdString()), m_number(number), m_message(message)
{
}

namespace {

constexpr int kErroJson = 10001;
// Nesting this deep is no real answer of a web service; stopping here keeps a hostile or broken
// document from exhausting the stack.
constexpr int kProfundidadeMaxima = 1000;

class Leitor
{
public:
    explicit Leitor(QString texto) : m_t(std::move(texto)) {}

    JsonValue raiz()
    {
        pulaBrancos();
        if (atual() == u'{')
            return objeto(0);
        if (atual() == u'[')
            return lista(0);
        falha(QStringLiteral("Expecting '{' or '['"));
    }

private:
    QChar atual() const { return m_i < m_t.size() ? m_t.at(m_i) : QChar(); }
    bool fim() const { return m_i >= m_t.size(); }

    void pulaBrancos()
    {
        while (m_i < m_t.size() && m_t.at(m_i) == u' ')
            ++m_i;
    }

    [[noreturn]] void falha(const QString& especifica) const
    {
        // Positions are 1-based; the excerpt runs from ten characters before to ten after.
        const qsizetype p = m_i + 1;
        const qsizetype s = p - 10 > 0 ? p - 10 : 1;
        const qsizetype e = std::min<qsizetype>(p + 10, m_t.size());
        const QString trecho = e >= s ? m_t.mid(s - 1, e - s + 1) : QString();
        const QString msg = QStringLiteral("Error parsing JSON:\r\n") + trecho + QStringLiteral("\r\n") +
                            QString(p - s, u' ') + QStringLiteral("^\r\n") + especifica;
        throw JsonError(kErroJson, msg);
    }

    void desce(int profundidade) const
    {
        if (profundidade >= kProfundidadeMaxima)
            throw JsonError(28, QStringLiteral("Out of stack space"));
    }

    JsonValue objeto(int profundidade)
    {
        desce(profundidade);
        if (atual() != u'{')
            falha(QStringLiteral("Expecting '{'"));
        ++m_i;
        JsonValue obj = JsonValue::newObject();
        for (;;) {
            pulaBrancos();
            if (atual() == u'}') {
                ++m_i;
                return obj;
            }
            if (atual() == u',') {
                ++m_i;
                pulaBrancos();
            }
            const QString chave = chaveDoMembro();
            obj.insert(chave, valor(profundidade));
        }
    }

    QString chaveDoMembro()
    {
        if (atual() != u'"' && atual() != u'\'')
            falha(QStringLiteral("Expecting '\"' or '''"));
        const QString chave = texto();
        pulaBrancos();
        if (atual() != u':')
            falha(QStringLiteral("Expecting ':'"));
        ++m_i;
        return chave;
    }

    JsonValue lista(int profundidade)
    {
        desce(profundidade);
        if (atual() != u'[')
            falha(QStringLiteral("Expecting '['"));
        ++m_i;
        JsonValue arr = JsonValue::newArray();
        for (;;) {
            pulaBrancos();
            if (atual() == u']') {
                ++m_i;
                return arr;
            }
            if (atual() == u',') {
                ++m_i;
                pulaBrancos();
            }
            arr.append(valor(profundidade));
        }
    }

    bool palavra(QStringView p) const { return QStringView(m_t).mid(m_i, p.size()) == p; }

    JsonValue valor(int profundidade)
    {
        pulaBrancos();
        const QChar c = atual();
        if (c == u'{')
            return objeto(profundidade + 1);
        if (c == u'[')
            return lista(profundidade + 1);
        if (c == u'"' || c == u'\'')
            return JsonValue::fromString(texto());
        if (palavra(u"true")) {
            m_i += 4;
            return JsonValue::fromBool(true);
        }
        if (palavra(u"false")) {
            m_i += 5;
            return JsonValue::fromBool(false);
        }
        if (palavra(u"null")) {
            m_i += 4;
            return JsonValue();
        }
        if (c == u'+' || c == u'-' || (c >= u'0' && c <= u'9'))
            return numero();
        falha(QStringLiteral("Expecting 'STRING', 'NUMBER', null, true, false, '{', or '['"));
    }

    static int hex(QChar c)
    {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            return u - u'0';
        if (u >= u'a' && u <= u'f')
            return u - u'a' + 10;
        if (u >= u'A' && u <= u'F')
            return u - u'A' + 10;
        return -1;
    }

    // The opening quotation mark is the delimiter; only the same mark closes the text. A text that
    // runs to the end of the document without its closing mark reads as "".
    QString texto()
    {
        const QChar delim = atual();
        ++m_i;
        QString out;
        while (m_i < m_t.size()) {
            const QChar c = m_t.at(m_i);
            if (c == delim) {
                ++m_i;
                return out;
            }
            if (c != u'\\' || m_i + 1 >= m_t.size()) {
                out.append(c);
                ++m_i;
                continue;
            }
            const QChar e = m_t.at(m_i + 1);
            m_i += 2;
            switch (e.unicode()) {
            case u'b':
                out.append(QChar(8));
                break;
            case u'f':
                out.append(QChar(12));
                break;
            case u'n':
                out.append(QStringLiteral("\r\n"));
                break;
            case u'r':
                out.append(QChar(13));
                break;
            case u't':
                out.append(QChar(9));
                break;
            case u'u': {
                int code = 0;
                int digitos = 0;
                while (digitos < 4 && m_i + digitos < m_t.size() && hex(m_t.at(m_i + digitos)) >= 0) {
                    code = code * 16 + hex(m_t.at(m_i + digitos));
                    ++digitos;
                }
                if (digitos == 4) {
                    out.append(QChar(char16_t(code)));
                    m_i += 4;
                } else {
                    // Not an escape after all: the backslash goes, the letter stays.
                    out.append(e);
                }
                break;
            }
            default:
                // Quotation marks, backslash and slash stand for themselves; so does any other
                // character after a stray backslash.
                out.append(e);
                break;
            }
        }
        return QString();
    }

    static bool caractereNumerico(QChar c)
    {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || u == u'+' || u == u'-' || u == u'.' || u == u'e' || u == u'E';
    }

    // Long numbers (identifiers, document numbers) keep their digits as text: a double would lose
    // the last ones.
    JsonValue numero()
    {
        const qsizetype inicio = m_i;
        while (m_i < m_t.size() && caractereNumerico(m_t.at(m_i)))
            ++m_i;
        const QString num = m_t.mid(inicio, m_i - inicio);
        const bool temPonto = num.contains(u'.');
        if ((temPonto && num.size() >= 17) || (!temPonto && num.size() >= 16))
            return JsonValue::fromString(num);
        const double d = prefixoNumerico(num);
        if (std::isinf(d))
            throw JsonError(6, QStringLiteral("Overflow"));
        return JsonValue::fromNumber(d);
    }

    // Reads the longest leading number ("." as decimal point whatever the regional settings):
    // "1.2.3" gives 1.2, a lone sign gives 0, "1e" gives 1.
    static double prefixoNumerico(const QString& num)
    {
        const QByteArray a = num.toLatin1();
        qsizetype n = 0;
        if (n < a.size() && (a[n] == '+' || a[n] == '-'))
            ++n;
        const qsizetype inicioDigitos = n;
        while (n < a.size() && a[n] >= '0' && a[n] <= '9')
            ++n;
        if (n < a.size() && a[n] == '.') {
            ++n;
            while (n < a.size() && a[n] >= '0' && a[n] <= '9')
                ++n;
        }
        if (n == inicioDigitos || (n == inicioDigitos + 1 && a[inicioDigitos] == '.'))
            return 0.0;
        if (n < a.size() && (a[n] == 'e' || a[n] == 'E')) {
            qsizetype m = n + 1;
            if (m < a.size() && (a[m] == '+' || a[m] == '-'))
                ++m;
            if (m < a.size() && a[m] >= '0' && a[m] <= '9') {
                while (m < a.size() && a[m] >= '0' && a[m] <= '9')
                    ++m;
                n = m;
            }
        }
        // from_chars reads "." as the decimal point whatever the locale; it takes no "+".
        const char* ini = a.constData() + (a[0] == '+' ? 1 : 0);
        const char* fim = a.constData() + n;
        double d = 0.0;
        const auto r = std::from_chars(ini, fim, d);
        if (r.ec == std::errc::result_out_of_range) {
            // Too small rounds to zero; too large is an overflow.
            const qsizetype e = a.indexOf('e') >= 0 ? a.indexOf('e') : a.indexOf('E');
            if (e >= 0 && e + 1 < n && a[e + 1] == '-')
                return 0.0;
            return HUGE_VAL;
        }
        return r.ec == std::errc() ? d : 0.0;
    }

    QString m_t;
    qsizetype m_i = 0;
};

} // namespace

JsonValue InterpretaJson(const QString& texto)
{
    QString limpo = texto;
    // Line breaks and tabs go everywhere, inside texts as well; error positions count without them.
    limpo.remove(QChar(13)).remove(QChar(10)).remove(QChar(9));
    Leitor leitor(std::move(limpo));
    return leitor.raiz();
}
