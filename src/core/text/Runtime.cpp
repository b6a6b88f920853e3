#include "core/text/Runtime.h"
#include <atomic>

#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr char16_t kDecimal = u',';
constexpr char16_t kMilhar = u'.';

const char16_t* const kMesesCurtos[12] = {u"jan", u"fev", u"mar", u"abr", u"mai", u"jun",
                                          u"jul", u"ago", u"set", u"out", u"nov", u"dez"};
const char16_t* const kMeses[12] = {u"janeiro", u"fevereiro", u"março",    u"abril",
                                    u"maio",    u"junho",     u"julho",    u"agosto",
                                    u"setembro", u"outubro",  u"novembro", u"dezembro"};
// Index 0 is Sunday.
const char16_t* const kDiasCurtos[7] = {u"dom", u"seg", u"ter", u"qua", u"qui", u"sex", u"sáb"};
const char16_t* const kDias[7] = {u"domingo",      u"segunda-feira", u"terça-feira", u"quarta-feira",
                                  u"quinta-feira", u"sexta-feira",   u"sábado"};

using Buffer = QVarLengthArray<char16_t, 96>;

void put(Buffer& b, const char16_t* s)
{
    while (*s)
        b.append(*s++);
}

void put(Buffer& b, QStringView s)
{
    b.append(reinterpret_cast<const char16_t*>(s.utf16()), s.size());
}

void putNum(Buffer& b, qint64 n, int largura)
{
    char tmp[24];
    auto r = std::to_chars(tmp, tmp + sizeof tmp, n < 0 ? -n : n);
    if (n < 0)
        b.append(u'-');
    for (int pad = largura - int(r.ptr - tmp); pad > 0; --pad)
        b.append(u'0');
    for (const char* p = tmp; p != r.ptr; ++p)
        b.append(char16_t(*p));
}

QString toQString(const Buffer& b)
{
    return QString(reinterpret_cast<const QChar*>(b.constData()), b.size());
}

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// A non-negative finite value as its 15 significant decimal digits: value = d[0].d[1]... x 10^exp.
// Trailing zeros are dropped; zero has n = 0.
struct Digitos {
    char d[20];
    int n = 0;
    int exp = 0;
};

// The exact conversion: the value's binary expansion rounded to 15 significant digits.
Digitos digitos15Exatos(double a)
{
    Digitos r;
    if (a == 0)
        return r;
    char tmp[40];
    auto res = std::to_chars(tmp, tmp + sizeof tmp, a, std::chars_format::scientific, 14);
    const char* p = tmp;
    r.d[r.n++] = *p++;
    if (*p == '.') {
        ++p;
        while (*p != 'e')
            r.d[r.n++] = *p++;
    }
    ++p; // 'e'
    int e = 0;
    std::from_chars(*p == '+' ? p + 1 : p, res.ptr, e);
    r.exp = e;
    while (r.n > 1 && r.d[r.n - 1] == '0')
        --r.n;
    return r;
}

// Powers of ten, all exact in a double.
constexpr double kPotencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The same 15 digits by integer arithmetic, for the values lists show (1e-6 up to 1e15): the value
// scaled to a whole number of 15 digits by one exact power of ten is off the exact product by at most
// half a unit in its last place (1/16 below 1e15), so its rounding to a whole number is the exact
// one unless it lies that close to a half. Then, and for a value that does not scale to 15 whole
// digits (outside that range, or at a power of ten below 1 whose decade the test missed), the exact
// conversion decides (false).
bool digitos15Inteiros(double a, Digitos& r)
{
    int e = 0; // the decimal exponent: 10^e <= a < 10^(e+1), within the range
    if (a >= 1) {
        while (e < 14 && a >= kPotencias[e + 1])
            ++e;
    } else {
        e = -1;
        while (e > -6 && a * kPotencias[-e] < 1)
            --e;
    }
    const double escalado = a * kPotencias[14 - e];
    if (!(escalado >= 1e14 && escalado < 1e15))
        return false;
    const double inteiro = std::floor(escalado);
    const double fracao = escalado - inteiro;
    if (std::fabs(fracao - 0.5) < 0.125)
        return false;
    const quint64 n = quint64(inteiro) + (fracao > 0.5 ? 1 : 0);
    if (n == 1000000000000000ULL) {
        // 9,99...95 and up round to the next power of ten.
        r.d[0] = '1';
        r.n = 1;
        r.exp = e + 1;
        return true;
    }
    // The trailing zeros dropped before the digits are written (an amount to the cent has a dozen).
    quint64 m = n;
    while (m % 100 == 0)
        m /= 100;
    if (m % 10 == 0)
        m /= 10;
    r.n = int(std::to_chars(r.d, r.d + 15, m).ptr - r.d);
    r.exp = e;
    return true;
}

// The 15 significant digits of a non-negative finite value; `atalho` false takes the exact conversion
// whatever the value (what the shortcut is compared with).
Digitos digitos15(double a, bool atalho = true)
{
    Digitos r;
    if (atalho && digitos15Inteiros(a, r))
        return r;
    return digitos15Exatos(a);
}

// Keeps the digits up to `casas` decimal places, rounding halves away from zero.
void arredonda(Digitos& x, int casas)
{
    if (x.n == 0)
        return;
    const int k = x.exp + 1 + casas; // digits that stay
    if (k >= x.n)
        return;
    if (k < 0) {
        x.n = 0;
        return;
    }
    const bool sobe = x.d[k] >= '5';
    x.n = k;
    if (sobe) {
        int i = k - 1;
        while (i >= 0 && x.d[i] == '9') {
            x.d[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++x.d[i];
        } else {
            x.d[0] = '1';
            x.n = 1;
            ++x.exp;
        }
    }
    while (x.n > 0 && x.d[x.n - 1] == '0')
        --x.n;
}

bool ehBranco(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool ehDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// ---- number masks --------------------------------------------------------------------------------

// Walks a mask: text between double quotes and the character after a backslash reach `f` as
// literal text, every other character as itself, with its position.
template <typename F>
void percorre(QStringView m, F&& f)
{
    bool aspas = false;
    for (qsizetype i = 0; i < m.size(); ++i) {
        const QChar c = m[i];
        if (aspas) {
            if (c == u'"')
                aspas = false;
            else
                f(c, true, i);
        } else if (c == u'"') {
            aspas = true;
        } else if (c == u'\\') {
            if (i + 1 < m.size())
                f(m[i + 1], true, i + 1);
            ++i;
        } else {
            f(c, false, i);
        }
    }
}

// Sections of a mask split at ";" outside quotes and escapes.
int secoes(QStringView m, QStringView out[3])
{
    int n = 0;
    qsizetype ini = 0;
    percorre(m, [&](QChar c, bool literal, qsizetype i) {
        if (literal || c != u';')
            return;
        if (n < 3)
            out[n++] = m.mid(ini, i - ini);
        ini = i + 1;
    });
    if (n < 3)
        out[n++] = m.mid(ini);
    return n;
}

struct Mascara {
    int inteiros = 0;    // integer placeholders
    int minInteiros = 0; // placeholders from the first "0" to the decimal point
    int decimais = 0;    // decimal placeholders
    int minDecimais = 0; // up to the last "0" after the point
    bool ponto = false;
    bool agrupa = false;
    int porcento = 0;
};

Mascara analisa(QStringView m)
{
    Mascara r;
    int primeiroZero = -1;
    percorre(m, [&](QChar c, bool literal, qsizetype) {
        if (literal)
            return;
        switch (c.unicode()) {
        case u'0':
        case u'#':
            if (r.ponto) {
                ++r.decimais;
                if (c == u'0')
                    r.minDecimais = r.decimais;
            } else {
                if (c == u'0' && primeiroZero < 0)
                    primeiroZero = r.inteiros;
                ++r.inteiros;
            }
            break;
        case u'.':
            r.ponto = true;
            break;
        case u',':
            if (!r.ponto && r.inteiros > 0)
                r.agrupa = true;
            break;
        case u'%':
            ++r.porcento;
            break;
        default:
            break;
        }
    });
    if (primeiroZero >= 0)
        r.minInteiros = r.inteiros - primeiroZero;
    return r;
}

// One character of a number mask as the mask is read: a placeholder or a mark, or literal text (between
// double quotes, after a backslash).
struct Sinal {
    char16_t c;
    bool literal;
};
using SinaisMascara = QVarLengthArray<Sinal, 32>;

SinaisMascara sinaisDe(QStringView m)
{
    SinaisMascara r;
    percorre(m, [&r](QChar c, bool literal, qsizetype) { r.append({c.unicode(), literal}); });
    return r;
}

char16_t* agrupa(char16_t* o, const char* d, int n)
{
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            *o++ = kMilhar;
        *o++ = char16_t(d[i]);
    }
    return o;
}

QString formataSecao(double a, const SinaisMascara& m, const Mascara& mk, bool sinal, bool atalho)
{
    for (int i = 0; i < mk.porcento; ++i)
        a *= 100;
    Digitos x = digitos15(a, atalho);
    arredonda(x, mk.decimais);

    // Integer digits, padded with zeros to the mandatory count.
    QVarLengthArray<char, 40> inteiro;
    const int significativos = (x.n && x.exp >= 0) ? x.exp + 1 : 0;
    for (int i = significativos; i < mk.minInteiros; ++i)
        inteiro.append('0');
    for (int i = 0; i < significativos; ++i)
        inteiro.append(i < x.n ? x.d[i] : '0');
    // Decimal digits, trailing zeros dropped down to the mandatory count.
    char frac[400];
    int nFrac = 0;
    for (int j = 1; j <= mk.decimais && j < int(sizeof frac); ++j) {
        const int idx = x.exp + j;
        frac[nFrac++] = (x.n && idx >= 0 && idx < x.n) ? x.d[idx] : '0';
    }
    while (nFrac > mk.minDecimais && frac[nFrac - 1] == '0')
        --nFrac;

    const int nInt = int(inteiro.size());
    // Room for everything the mask can write: its own characters, the integer digits with their
    // separators (written once), the decimals and the sign.
    QVarLengthArray<char16_t, 128> saida(m.size() + nInt + nInt / 3 + nFrac + 2);
    char16_t* o = saida.data();
    if (sinal && x.n)
        *o++ = u'-';
    int k = 0; // integer placeholder index
    int j = 0; // decimal placeholder index
    bool depoisPonto = false;
    for (const Sinal& s : m) {
        if (s.literal) {
            *o++ = s.c;
            continue;
        }
        switch (s.c) {
        case u'0':
        case u'#':
            if (depoisPonto) {
                if (j < nFrac)
                    *o++ = char16_t(frac[j]);
                ++j;
            } else if (mk.agrupa) {
                if (k == 0)
                    o = agrupa(o, inteiro.constData(), nInt);
                ++k;
            } else {
                // Digits fill the placeholders from the right; the first takes any surplus.
                const int idx = nInt - mk.inteiros + k;
                if (k == 0) {
                    for (int t = 0; t <= idx; ++t)
                        *o++ = char16_t(inteiro[t]);
                } else if (idx >= 0) {
                    *o++ = char16_t(inteiro[idx]);
                }
                ++k;
            }
            break;
        case u'.':
            if (depoisPonto) {
                *o++ = u'.';
                break;
            }
            if (mk.inteiros == 0)
                for (int t = 0; t < nInt; ++t)
                    *o++ = char16_t(inteiro[t]);
            depoisPonto = true;
            *o++ = kDecimal;
            break;
        case u',':
            // Grouping marks print nothing; a comma ahead of every digit is plain text.
            if (!depoisPonto && k == 0)
                *o++ = u',';
            break;
        default:
            *o++ = s.c;
            break;
        }
    }
    return QString(reinterpret_cast<const QChar*>(saida.constData()), o - saida.constData());
}

// A number mask read once: its sections and what each asks for. The screens format every cell of a
// column through the same mask, so the last masks used are kept (per thread) instead of being read
// again for every value.
struct MascaraLida {
    QString texto;
    bool geral = false; // empty or "General Number": the general number text
    int nSecoes = 0;
    bool vazia[3] = {};
    SinaisMascara sinais[3];
    Mascara mk[3];
};

void le(MascaraLida& r, QStringView m)
{
    r.texto = m.toString();
    r.geral = m.isEmpty() || m.compare(u"General Number", Qt::CaseInsensitive) == 0;
    QStringView secao[3];
    r.nSecoes = r.geral ? 0 : secoes(m, secao);
    for (int i = 0; i < r.nSecoes; ++i) {
        r.vazia[i] = secao[i].isEmpty();
        r.sinais[i] = sinaisDe(secao[i]);
        r.mk[i] = analisa(secao[i]);
    }
}

// The reading of a mask among the last ones read on this thread (a column formats all its cells through
// one mask), read with `le` when it is not there. `Lida` holds the mask's text in `texto`.
template <class Lida>
const Lida& guardada(QStringView m)
{
    constexpr int kGuardadas = 8;
    thread_local Lida guardadas[kGuardadas];
    thread_local int proxima = 0;
    for (const Lida& g : guardadas) {
        if (!g.texto.isNull() && QStringView(g.texto) == m)
            return g;
    }
    Lida& nova = guardadas[proxima];
    proxima = (proxima + 1) % kGuardadas;
    le(nova, m);
    return nova;
}

QString textoGeral(double valor, bool atalho)
{
    if (!std::isfinite(valor))
        return QString();
    if (valor == 0)
        return QStringLiteral("0");
    Digitos x = digitos15(std::fabs(valor), atalho);
    Buffer b;
    if (valor < 0)
        b.append(u'-');
    if (x.exp < -4 || x.exp >= 15) {
        b.append(char16_t(x.d[0]));
        if (x.n > 1) {
            b.append(kDecimal);
            for (int i = 1; i < x.n; ++i)
                b.append(char16_t(x.d[i]));
        }
        b.append(u'E');
        b.append(x.exp < 0 ? u'-' : u'+');
        putNum(b, std::abs(x.exp), 2);
    } else if (x.exp >= 0) {
        for (int i = 0; i <= x.exp; ++i)
            b.append(char16_t(i < x.n ? x.d[i] : '0'));
        if (x.n > x.exp + 1) {
            b.append(kDecimal);
            for (int i = x.exp + 1; i < x.n; ++i)
                b.append(char16_t(x.d[i]));
        }
    } else {
        b.append(u'0');
        b.append(kDecimal);
        for (int i = -1; i > x.exp; --i)
            b.append(u'0');
        for (int i = 0; i < x.n; ++i)
            b.append(char16_t(x.d[i]));
    }
    return toQString(b);
}

QString formataNumero(double valor, const MascaraLida& m, bool atalho)
{
    if (m.geral)
        return textoGeral(valor, atalho);
    if (!std::isfinite(valor))
        return QString();
    if (valor == 0 && m.nSecoes >= 3 && !m.vazia[2])
        return formataSecao(0, m.sinais[2], m.mk[2], false, atalho);
    if (valor < 0 && m.nSecoes >= 2 && !m.vazia[1])
        return formataSecao(-valor, m.sinais[1], m.mk[1], false, atalho);
    return formataSecao(std::fabs(valor), m.sinais[0], m.mk[0], valor < 0, atalho);
}

// ---- text to number ------------------------------------------------------------------------------

// Hexadecimal or octal whole number after "&": 16 bits when it fits, else 32 bits, both signed.
bool leBase(QStringView s, qsizetype& i, double& valor)
{
    if (i + 1 >= s.size() || s[i] != u'&')
        return false;
    const QChar t = s[i + 1].toUpper();
    int base = t == u'H' ? 16 : t == u'O' ? 8 : 0;
    if (!base)
        return false;
    qsizetype p = i + 2;
    quint64 v = 0;
    int n = 0;
    while (p < s.size()) {
        const char16_t ch = s[p].unicode();
        int dig = -1;
        if (ch >= u'0' && ch <= u'9')
            dig = ch - u'0';
        else if (ch >= u'a' && ch <= u'f')
            dig = ch - u'a' + 10;
        else if (ch >= u'A' && ch <= u'F')
            dig = ch - u'A' + 10;
        if (dig < 0 || dig >= base)
            break;
        v = v * base + dig;
        if (v > 0xFFFFFFFFull)
            return false;
        ++n;
        ++p;
    }
    if (n == 0)
        return false;
    valor = v <= 0xFFFF ? double(qint16(quint16(v))) : double(qint32(quint32(v)));
    i = p;
    return true;
}

bool leRegional(QStringView s, double& out)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto pulaBrancos = [&] {
        while (i < n && ehBranco(s[i]))
            ++i;
    };
    auto moeda = [&] { return i + 1 < n && s[i] == u'R' && s[i + 1] == u'$'; };
    bool neg = false, temSinal = false, parenteses = false, fechou = false, temMoeda = false;

    pulaBrancos();
    for (;;) {
        if (!temMoeda && moeda()) {
            temMoeda = true;
            i += 2;
            pulaBrancos();
        } else if (!temSinal && !parenteses && i < n && (s[i] == u'+' || s[i] == u'-')) {
            temSinal = true;
            neg = s[i] == u'-';
            ++i;
        } else if (!temSinal && !parenteses && i < n && s[i] == u'(') {
            parenteses = true;
            ++i;
        } else {
            break;
        }
    }

    double valor = 0;
    if (i < n && s[i] == u'&') {
        if (!leBase(s, i, valor))
            return false;
    } else {
        QVarLengthArray<char, 64> txt;
        int digitos = 0;
        int inteiros = 0;
        while (i < n) {
            if (ehDigito(s[i])) {
                txt.append(char(s[i].unicode()));
                ++digitos;
                ++inteiros;
            } else if (s[i] != kMilhar || inteiros == 0) {
                break;
            }
            ++i;
        }
        if (i < n && s[i] == kDecimal) {
            txt.append('.');
            ++i;
            while (i < n && ehDigito(s[i])) {
                txt.append(char(s[i].unicode()));
                ++digitos;
                ++i;
            }
        }
        if (digitos == 0)
            return false;
        if (i < n && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
            ++i;
            txt.append('e');
            if (i < n && (s[i] == u'+' || s[i] == u'-'))
                txt.append(char(s[i++].unicode()));
            int ed = 0;
            while (i < n && ehDigito(s[i])) {
                txt.append(char(s[i++].unicode()));
                ++ed;
            }
            if (ed == 0)
                return false;
        }
        const char* ini = txt.constData();
        const auto r = std::from_chars(ini, ini + txt.size(), valor);
        if (r.ec != std::errc() || !std::isfinite(valor))
            return false;
    }

    pulaBrancos();
    for (;;) {
        if (!temMoeda && moeda()) {
            temMoeda = true;
            i += 2;
        } else if (!temSinal && !parenteses && i < n && (s[i] == u'+' || s[i] == u'-')) {
            temSinal = true;
            neg = s[i] == u'-';
            ++i;
        } else if (parenteses && !fechou && i < n && s[i] == u')') {
            fechou = true;
            ++i;
        } else {
            break;
        }
        pulaBrancos();
    }
    if (i != n || parenteses != fechou)
        return false;
    out = (neg || parenteses) ? -valor : valor;
    if (out == 0)
        out = 0; // no negative zero
    return true;
}

double metadeParPar(double x)
{
    const double piso = std::floor(x);
    const double resto = x - piso;
    if (resto > 0.5)
        return piso + 1;
    if (resto < 0.5)
        return piso;
    return std::fmod(piso, 2.0) == 0 ? piso : piso + 1;
}

template <typename T>
std::optional<T> inteiroArredondado(double valor)
{
    if (!std::isfinite(valor))
        return std::nullopt;
    const double r = metadeParPar(valor);
    if (r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max()))
        return std::nullopt;
    return T(r);
}

// ---- dates ---------------------------------------------------------------------------------------

qint64 segundosIngenuos(const QDateTime& d)
{
    return d.date().toJulianDay() * 86400 + d.time().msecsSinceStartOfDay() / 1000;
}

QDateTime somaSegundos(const QDateTime& d, qint64 segundos)
{
    const qint64 ms = d.time().msec();
    const qint64 total = segundosIngenuos(d) + segundos;
    const qint64 dia = floorDiv(total, 86400);
    const qint64 seg = total - dia * 86400;
    return rt::DataHora(QDate::fromJulianDay(dia), QTime::fromMSecsSinceStartOfDay(int(seg * 1000 + ms)));
}

enum class Intervalo { Nenhum, Ano, Trimestre, Mes, DiaDoAno, Dia, DiaSemana, Semana, Hora, Minuto, Segundo };

Intervalo intervalo(QStringView s)
{
    if (s.compare(u"yyyy", Qt::CaseInsensitive) == 0) return Intervalo::Ano;
    if (s.compare(u"q", Qt::CaseInsensitive) == 0) return Intervalo::Trimestre;
    if (s.compare(u"m", Qt::CaseInsensitive) == 0) return Intervalo::Mes;
    if (s.compare(u"y", Qt::CaseInsensitive) == 0) return Intervalo::DiaDoAno;
    if (s.compare(u"d", Qt::CaseInsensitive) == 0) return Intervalo::Dia;
    if (s.compare(u"w", Qt::CaseInsensitive) == 0) return Intervalo::DiaSemana;
    if (s.compare(u"ww", Qt::CaseInsensitive) == 0) return Intervalo::Semana;
    if (s.compare(u"h", Qt::CaseInsensitive) == 0) return Intervalo::Hora;
    if (s.compare(u"n", Qt::CaseInsensitive) == 0) return Intervalo::Minuto;
    if (s.compare(u"s", Qt::CaseInsensitive) == 0) return Intervalo::Segundo;
    return Intervalo::Nenhum;
}

// Weeks start on Sunday; the index grows by one at every Sunday.
qint64 semanaAbsoluta(const QDate& d)
{
    return floorDiv(d.toJulianDay() + 1, 7);
}

void formataData(Buffer& b, const QDateTime& dt, QStringView m);

// A date's year, month and day, worked out of its day number once (each of QDate's year(), month()
// and day() works them out again).
struct Partes {
    int ano = 0, mes = 0, dia = 0;
    explicit Partes(const QDate& d)
    {
        if (d.isValid())
            d.getDate(&ano, &mes, &dia);
    }
};

void dataCurta(Buffer& b, const Partes& p)
{
    putNum(b, p.dia, 2);
    b.append(u'/');
    putNum(b, p.mes, 2);
    b.append(u'/');
    putNum(b, p.ano, 4);
}

void horaLonga(Buffer& b, const QTime& t)
{
    putNum(b, t.hour(), 2);
    b.append(u':');
    putNum(b, t.minute(), 2);
    b.append(u':');
    putNum(b, t.second(), 2);
}

bool meiaNoite(const QTime& t)
{
    return t.hour() == 0 && t.minute() == 0 && t.second() == 0;
}

void dataGeral(Buffer& b, const QDateTime& dt)
{
    const QDate zero(1899, 12, 30);
    if (dt.date() == zero) {
        horaLonga(b, dt.time());
        return;
    }
    dataCurta(b, Partes(dt.date()));
    if (!meiaNoite(dt.time())) {
        b.append(u' ');
        horaLonga(b, dt.time());
    }
}

void dataLonga(Buffer& b, const QDate& d);

// A character of a date mask in lower case: the mask's placeholders are ASCII letters, and every
// other character only stands for itself.
char16_t minuscula(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') ? char16_t(u + (u'a' - u'A')) : u;
}

qsizetype corrida(QStringView m, qsizetype i)
{
    const char16_t c = minuscula(m[i]);
    qsizetype j = i;
    while (j < m.size() && minuscula(m[j]) == c)
        ++j;
    return j - i;
}

// Whether the next placeholder after position i is a seconds one (then "m" means minutes).
bool seguidoDeSegundos(QStringView m, qsizetype i)
{
    for (; i < m.size(); ++i) {
        const QChar c = m[i];
        if (minuscula(c) == u's')
            return true;
        if (c.isLetter() || c == u'"' || c == u'\\')
            return false;
    }
    return false;
}

// A date mask as it is read: runs of one placeholder letter (the letter in lower case, how many; an "m"
// told as minutes or month by its neighbours) and literal text between them. Read once and kept per
// thread, as the number masks are.
struct Trecho {
    char16_t letra = 0; // 0: literal text
    int n = 0;
    bool minutos = false;
    QString texto;
};
struct DataLida {
    QString texto;
    QVarLengthArray<Trecho, 12> trechos;
};

void le(DataLida& r, QStringView m)
{
    r.texto = m.toString();
    r.trechos.clear();
    const auto literal = [&r](QStringView t) {
        if (r.trechos.isEmpty() || r.trechos.last().letra != 0)
            r.trechos.append(Trecho{});
        r.trechos.last().texto += t;
    };
    bool depoisDeHora = false;
    bool aspas = false;
    for (qsizetype i = 0; i < m.size();) {
        const QChar c = m[i];
        if (aspas) {
            if (c == u'"')
                aspas = false;
            else
                literal(m.mid(i, 1));
            ++i;
            continue;
        }
        if (c == u'"') {
            aspas = true;
            ++i;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 < m.size())
                literal(m.mid(i + 1, 1));
            i += 2;
            continue;
        }
        const qsizetype n = corrida(m, i);
        const char16_t l = minuscula(c);
        switch (l) {
        case u'd':
        case u'm':
        case u'y':
        case u'h':
        case u'n':
        case u's':
        case u'w':
        case u'q':
        case u'c':
            r.trechos.append(Trecho{l, int(n), l == u'm' && n <= 2 && (depoisDeHora || seguidoDeSegundos(m, i + n)), {}});
            break;
        case u't':
            if (n == 5)
                r.trechos.append(Trecho{l, 5, false, {}});
            else
                literal(m.mid(i, n));
            break;
        default:
            // Separators and any other character are written as they are.
            literal(m.mid(i, n));
            i += n;
            continue;
        }
        depoisDeHora = l == u'h';
        i += n;
    }
}

void formataData(Buffer& b, const QDateTime& dt, const DataLida& m)
{
    const QDate d = dt.date();
    const Partes p(d);
    const QTime t = dt.time();
    for (const Trecho& k : m.trechos) {
        const int n = k.n;
        switch (k.letra) {
        case 0:
            put(b, k.texto);
            break;
        case u'd':
            if (n <= 2)
                putNum(b, p.dia, n);
            else if (n == 3)
                put(b, kDiasCurtos[rt::Weekday(d) - 1]);
            else if (n == 4)
                put(b, kDias[rt::Weekday(d) - 1]);
            else if (n == 5)
                dataCurta(b, p);
            else
                dataLonga(b, d);
            break;
        case u'm':
            if (k.minutos)
                putNum(b, t.minute(), n);
            else if (n <= 2)
                putNum(b, p.mes, n);
            else if (n == 3)
                put(b, kMesesCurtos[p.mes - 1]);
            else
                put(b, kMeses[p.mes - 1]);
            break;
        case u'y':
            if (n == 1)
                putNum(b, d.dayOfYear(), 1);
            else if (n == 2)
                putNum(b, p.ano % 100, 2);
            else
                putNum(b, p.ano, 4);
            break;
        case u'h':
            putNum(b, t.hour(), n >= 2 ? 2 : 1);
            break;
        case u'n':
            putNum(b, t.minute(), n >= 2 ? 2 : 1);
            break;
        case u's':
            putNum(b, t.second(), n >= 2 ? 2 : 1);
            break;
        case u'w':
            if (n == 1)
                putNum(b, rt::Weekday(d), 1);
            else
                putNum(b, rt::DatePart(u"ww", dt), 1);
            break;
        case u'q':
            for (int r = 0; r < n; ++r)
                putNum(b, (p.mes - 1) / 3 + 1, 1);
            break;
        case u'c':
            for (int r = 0; r < n; ++r)
                dataGeral(b, dt);
            break;
        case u't':
            horaLonga(b, t);
            break;
        }
    }
}

void formataData(Buffer& b, const QDateTime& dt, QStringView m)
{
    formataData(b, dt, guardada<DataLida>(m));
}

// Read once on its own: a mask that asks for the long date ("dddddd") writes it while its own reading,
// kept among the last masks, is in use.
void dataLonga(Buffer& b, const QDate& d)
{
    static const DataLida longa = [] {
        DataLida r;
        le(r, u"dddd, d \"de\" mmmm \"de\" yyyy");
        return r;
    }();
    formataData(b, rt::DataHora(d), longa);
}

QDate dataValida(int dia, int mes, int ano)
{
    const QDate d(ano, mes, dia);
    return d.isValid() ? d : QDate();
}

// Reads 1..max digits; -1 when there are none.
int leInteiro(QStringView s, qsizetype& i, int max, int* lidos = nullptr)
{
    int v = 0, n = 0;
    while (i < s.size() && n < max && ehDigito(s[i])) {
        v = v * 10 + (s[i].unicode() - u'0');
        ++n;
        ++i;
    }
    if (lidos)
        *lidos = n;
    return n ? v : -1;
}

bool leHora(QStringView s, qsizetype& i, QTime& t)
{
    const int h = leInteiro(s, i, 2);
    if (h < 0 || i >= s.size() || s[i] != u':')
        return false;
    ++i;
    const int mi = leInteiro(s, i, 2);
    if (mi < 0)
        return false;
    int se = 0;
    if (i < s.size() && s[i] == u':') {
        ++i;
        se = leInteiro(s, i, 2);
        if (se < 0)
            return false;
    }
    if (h > 23 || mi > 59 || se > 59)
        return false;
    t = QTime(h, mi, se);
    return true;
}

} // namespace

namespace rt {

// ---- numbers as text -----------------------------------------------------------------------------

QString CStr(double valor)
{
    return textoGeral(valor, true);
}

QString Format(double valor, QStringView mascara)
{
    return formataNumero(valor, guardada<MascaraLida>(mascara), true);
}

namespace geral {

QString Format(double valor, QStringView mascara)
{
    MascaraLida m;
    le(m, mascara);
    return formataNumero(valor, m, false);
}

QString CStr(double valor) { return textoGeral(valor, false); }

} // namespace geral

// ---- text as numbers -----------------------------------------------------------------------------

bool IsNumeric(QStringView texto)
{
    double v;
    return leRegional(texto, v);
}

std::optional<double> CDbl(QStringView texto)
{
    double v;
    if (leRegional(texto, v))
        return v;
    return std::nullopt;
}

double Val(QStringView texto)
{
    const qsizetype n = texto.size();
    qsizetype i = 0;
    auto pula = [&] {
        while (i < n && (texto[i] == u' ' || texto[i] == u'\t' || texto[i] == u'\n'))
            ++i;
    };
    pula();
    if (i < n && texto[i] == u'&') {
        // Blanks inside "&H1 0" are skipped like everywhere else.
        QString compacto;
        for (qsizetype p = i; p < n; ++p)
            if (texto[p] != u' ' && texto[p] != u'\t' && texto[p] != u'\n')
                compacto.append(texto[p]);
        qsizetype p = 0;
        double v = 0;
        return leBase(compacto, p, v) ? v : 0;
    }
    QVarLengthArray<char, 64> txt;
    if (i < n && (texto[i] == u'+' || texto[i] == u'-')) {
        txt.append(char(texto[i].unicode()));
        ++i;
    }
    int digitos = 0;
    bool ponto = false;
    for (pula(); i < n; ++i, pula()) {
        const QChar c = texto[i];
        if (ehDigito(c)) {
            txt.append(char(c.unicode()));
            ++digitos;
        } else if (c == u'.' && !ponto) {
            txt.append('.');
            ponto = true;
        } else {
            break;
        }
    }
    if (digitos == 0)
        return 0;
    if (i < n && (texto[i] == u'e' || texto[i] == u'E' || texto[i] == u'd' || texto[i] == u'D')) {
        const qsizetype marca = txt.size();
        txt.append('e');
        ++i;
        pula();
        if (i < n && (texto[i] == u'+' || texto[i] == u'-')) {
            txt.append(char(texto[i].unicode()));
            ++i;
        }
        int ed = 0;
        for (pula(); i < n && ehDigito(texto[i]); ++i, pula()) {
            txt.append(char(texto[i].unicode()));
            ++ed;
        }
        if (ed == 0)
            txt.resize(marca);
    }
    const char* ini = txt.constData();
    const char* fim = ini + txt.size();
    if (*ini == '+')
        ++ini;
    double v = 0;
    const auto r = std::from_chars(ini, fim, v);
    if (r.ec != std::errc() || !std::isfinite(v))
        return 0;
    return v == 0 ? 0 : v;
}

std::optional<qint16> CInt(double valor)
{
    return inteiroArredondado<qint16>(valor);
}

std::optional<qint32> CLng(double valor)
{
    return inteiroArredondado<qint32>(valor);
}

std::optional<qint16> CInt(QStringView texto)
{
    const auto v = CDbl(texto);
    return v ? CInt(*v) : std::nullopt;
}

std::optional<qint32> CLng(QStringView texto)
{
    const auto v = CDbl(texto);
    return v ? CLng(*v) : std::nullopt;
}

double Round(double valor, int casas)
{
    if (!std::isfinite(valor))
        return valor;
    if (casas <= 0)
        return metadeParPar(valor);
    const double p = std::pow(10.0, casas);
    const double escalado = valor * p;
    if (!std::isfinite(escalado))
        return valor;
    return metadeParPar(escalado) / p;
}

double Fix(double valor)
{
    return std::trunc(valor);
}

double Int(double valor)
{
    return std::floor(valor);
}

// ---- dates ---------------------------------------------------------------------------------------

QDateTime DataHora(const QDate& data, const QTime& hora)
{
    return QDateTime(data, hora, Qt::UTC);
}

namespace {
std::atomic<qint64> deslocamentoDoRelogio{0};
} // namespace

void DeslocaRelogio(qint64 segundos)
{
    deslocamentoDoRelogio = segundos;
}

QDateTime Now()
{
    // The one reading of the local clock: its date and time fields, kept without the zone.
    const QDateTime agora = QDateTime::currentDateTime();
    return DataHora(agora.date(), agora.time()).addSecs(deslocamentoDoRelogio);
}

QDateTime Date()
{
    return DataHora(Now().date());
}

QDateTime DataZero()
{
    return DataHora(QDate(1899, 12, 30));
}

QString CStr(const QDateTime& data)
{
    if (!data.isValid())
        return QString();
    Buffer b;
    dataGeral(b, data);
    return toQString(b);
}

QString Format(const QDateTime& data, QStringView mascara)
{
    if (!data.isValid())
        return QString();
    Buffer b;
    // The names' lengths are known while compiling, so a mask of another length is told apart at once.
    static constexpr QStringView kGeral = u"General Date", kCurta = u"Short Date", kLonga = u"Long Date",
                                 kHoraCurta = u"Short Time", kHoraLonga = u"Long Time";
    const auto nomeada = [mascara](QStringView nome) {
        return mascara.size() == nome.size() && mascara.compare(nome, Qt::CaseInsensitive) == 0;
    };
    if (mascara.isEmpty() || nomeada(kGeral))
        dataGeral(b, data);
    else if (nomeada(kCurta))
        dataCurta(b, Partes(data.date()));
    else if (nomeada(kLonga))
        dataLonga(b, data.date());
    else if (nomeada(kHoraCurta))
        formataData(b, data, u"hh:nn");
    else if (nomeada(kHoraLonga))
        horaLonga(b, data.time());
    else
        formataData(b, data, mascara);
    return toQString(b);
}

std::optional<QDateTime> CDate(QStringView texto)
{
    QDate d;
    QTime hora;
    if (!LeDataHora(texto, d, hora))
        return std::nullopt;
    return DataHora(d, hora);
}

bool LeDataHora(QStringView texto, QDate& data, QTime& horaLida)
{
    qsizetype ini = 0, fim = texto.size();
    while (ini < fim && texto[ini] == u' ')
        ++ini;
    while (fim > ini && texto[fim - 1] == u' ')
        --fim;
    const QStringView s = texto.mid(ini, fim - ini);
    if (s.isEmpty())
        return false;

    qsizetype i = 0;
    QTime hora(0, 0);
    // A time alone.
    {
        qsizetype j = 0;
        QTime t;
        if (leHora(s, j, t) && j == s.size()) {
            data = QDate(1899, 12, 30);
            horaLida = t;
            return true;
        }
    }
    const int dia = leInteiro(s, i, 2);
    if (dia < 0 || i >= s.size())
        return false;
    const QChar sep = s[i];
    if (sep != u'/' && sep != u'-' && sep != u'.')
        return false;
    ++i;
    const int mes = leInteiro(s, i, 2);
    if (mes < 0 || i >= s.size() || s[i] != sep)
        return false;
    ++i;
    int digitosAno = 0;
    int ano = leInteiro(s, i, 4, &digitosAno);
    if (digitosAno == 2)
        ano += ano < 30 ? 2000 : 1900;
    else if (digitosAno != 4)
        return false;
    if (i < s.size()) {
        if (s[i] != u' ')
            return false;
        while (i < s.size() && s[i] == u' ')
            ++i;
        if (!leHora(s, i, hora) || i != s.size())
            return false;
    }
    const QDate d = dataValida(dia, mes, ano);
    if (!d.isValid())
        return false;
    data = d;
    horaLida = hora;
    return true;
}

bool IsDate(QStringView texto)
{
    return CDate(texto).has_value();
}

QDateTime DateAdd(QStringView intervaloTexto, qint64 numero, const QDateTime& data)
{
    if (!data.isValid())
        return data;
    const QDate d = data.date();
    switch (intervalo(intervaloTexto)) {
    case Intervalo::Ano:
        return DataHora(d.addYears(int(numero)), data.time());
    case Intervalo::Trimestre:
        return DataHora(d.addMonths(int(numero * 3)), data.time());
    case Intervalo::Mes:
        return DataHora(d.addMonths(int(numero)), data.time());
    case Intervalo::DiaDoAno:
    case Intervalo::Dia:
    case Intervalo::DiaSemana:
        return DataHora(d.addDays(numero), data.time());
    case Intervalo::Semana:
        return DataHora(d.addDays(numero * 7), data.time());
    case Intervalo::Hora:
        return somaSegundos(data, numero * 3600);
    case Intervalo::Minuto:
        return somaSegundos(data, numero * 60);
    case Intervalo::Segundo:
        return somaSegundos(data, numero);
    case Intervalo::Nenhum:
        break;
    }
    return data;
}

qint64 DateDiff(QStringView intervaloTexto, const QDateTime& data1, const QDateTime& data2)
{
    if (!data1.isValid() || !data2.isValid())
        return 0;
    const QDate a = data1.date(), b = data2.date();
    switch (intervalo(intervaloTexto)) {
    case Intervalo::Ano:
        return b.year() - a.year();
    case Intervalo::Trimestre:
        return (b.year() * 4 + (b.month() - 1) / 3) - (a.year() * 4 + (a.month() - 1) / 3);
    case Intervalo::Mes:
        return (qint64(b.year()) * 12 + b.month()) - (qint64(a.year()) * 12 + a.month());
    case Intervalo::DiaDoAno:
    case Intervalo::Dia:
        return b.toJulianDay() - a.toJulianDay();
    case Intervalo::DiaSemana:
        return (b.toJulianDay() - a.toJulianDay()) / 7;
    case Intervalo::Semana:
        return semanaAbsoluta(b) - semanaAbsoluta(a);
    case Intervalo::Hora:
        return floorDiv(segundosIngenuos(data2), 3600) - floorDiv(segundosIngenuos(data1), 3600);
    case Intervalo::Minuto:
        return floorDiv(segundosIngenuos(data2), 60) - floorDiv(segundosIngenuos(data1), 60);
    case Intervalo::Segundo:
        return segundosIngenuos(data2) - segundosIngenuos(data1);
    case Intervalo::Nenhum:
        break;
    }
    return 0;
}

int DatePart(QStringView intervaloTexto, const QDateTime& data)
{
    if (!data.isValid())
        return 0;
    const QDate d = data.date();
    const QTime t = data.time();
    switch (intervalo(intervaloTexto)) {
    case Intervalo::Ano:
        return d.year();
    case Intervalo::Trimestre:
        return (d.month() - 1) / 3 + 1;
    case Intervalo::Mes:
        return d.month();
    case Intervalo::DiaDoAno:
        return d.dayOfYear();
    case Intervalo::Dia:
        return d.day();
    case Intervalo::DiaSemana:
        return Weekday(d);
    case Intervalo::Semana:
        return int(semanaAbsoluta(d) - semanaAbsoluta(QDate(d.year(), 1, 1))) + 1;
    case Intervalo::Hora:
        return t.hour();
    case Intervalo::Minuto:
        return t.minute();
    case Intervalo::Segundo:
        return t.second();
    case Intervalo::Nenhum:
        break;
    }
    return 0;
}

int Weekday(const QDate& data)
{
    return data.dayOfWeek() % 7 + 1;
}

QDate UltimoDiaDoMes(const QDate& data)
{
    return QDate(data.year(), data.month(), data.daysInMonth());
}

QDateTime DateSerial(int ano, int mes, int dia)
{
    if (ano >= 0 && ano <= 29)
        ano += 2000;
    else if (ano >= 30 && ano <= 99)
        ano += 1900;
    const qint64 meses = qint64(ano) * 12 + (mes - 1);
    const int a = int(floorDiv(meses, 12));
    const int m = int(meses - qint64(a) * 12) + 1;
    return DataHora(QDate(a, m, 1).addDays(dia - 1));
}

// ---- text ----------------------------------------------------------------------------------------

QString LTrim(QStringView texto)
{
    qsizetype i = 0;
    while (i < texto.size() && texto[i] == u' ')
        ++i;
    return texto.mid(i).toString();
}

QString RTrim(QStringView texto)
{
    qsizetype n = texto.size();
    while (n > 0 && texto[n - 1] == u' ')
        --n;
    return texto.left(n).toString();
}

QString Trim(QStringView texto)
{
    qsizetype i = 0, n = texto.size();
    while (i < n && texto[i] == u' ')
        ++i;
    while (n > i && texto[n - 1] == u' ')
        --n;
    return texto.mid(i, n - i).toString();
}

QString Left(QStringView texto, qsizetype n)
{
    if (n <= 0)
        return QString();
    return texto.left(qMin(n, texto.size())).toString();
}

QString Right(QStringView texto, qsizetype n)
{
    if (n <= 0)
        return QString();
    return texto.right(qMin(n, texto.size())).toString();
}

QString Mid(QStringView texto, qsizetype inicio, qsizetype tamanho)
{
    if (inicio < 1)
        inicio = 1;
    if (inicio > texto.size() || tamanho == 0)
        return QString();
    const qsizetype resto = texto.size() - (inicio - 1);
    return texto.mid(inicio - 1, tamanho < 0 ? resto : qMin(tamanho, resto)).toString();
}

QString UCase(QStringView texto)
{
    return texto.toString().toUpper();
}

QString LCase(QStringView texto)
{
    return texto.toString().toLower();
}

QString Space(qsizetype n)
{
    return String(n, u' ');
}

QString String(qsizetype n, QChar caractere)
{
    return n > 0 ? QString(n, caractere) : QString();
}

qsizetype InStr(qsizetype inicio, QStringView texto, QStringView procurado, bool ignoraCaixa)
{
    if (inicio < 1)
        inicio = 1;
    if (texto.isEmpty() || inicio > texto.size())
        return 0;
    if (procurado.isEmpty())
        return inicio;
    const qsizetype p =
        texto.indexOf(procurado, inicio - 1, ignoraCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return p < 0 ? 0 : p + 1;
}

qsizetype InStr(QStringView texto, QStringView procurado, bool ignoraCaixa)
{
    return InStr(1, texto, procurado, ignoraCaixa);
}

QString Replace(QStringView texto, QStringView procurado, QStringView novo, bool ignoraCaixa)
{
    QString r = texto.toString();
    if (!procurado.isEmpty())
        r.replace(procurado.toString(), novo.toString(), ignoraCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return r;
}

QString LSet(QStringView texto, qsizetype largura)
{
    if (largura <= 0)
        return QString();
    QString r = texto.left(qMin(largura, texto.size())).toString();
    if (r.size() < largura)
        r.append(QString(largura - r.size(), u' '));
    return r;
}

QString RSet(QStringView texto, qsizetype largura)
{
    if (largura <= 0)
        return QString();
    const QStringView corte = texto.left(qMin(largura, texto.size()));
    QString r;
    r.reserve(largura);
    r.fill(u' ', largura - corte.size());
    r.append(corte);
    return r;
}

} // namespace rt
