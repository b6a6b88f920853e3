#include "core/text/CodePage1252.h"

namespace {

// 0x80..0x9F differ from Latin-1; 0 marks the five unassigned positions.
constexpr char16_t kAlto[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,
    0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
    0x0153, 0, 0x017E, 0x0178};

} // namespace

namespace {

char ansiDe(char16_t c)
{
    // The five unassigned positions come back from FromAnsi as the C1 controls of the same value,
    // so they go out as those bytes again.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF) || (c < 0xA0 && kAlto[c - 0x80] == 0))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kAlto[i] != 0 && kAlto[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

void ParaAnsi(const QChar* texto, qsizetype n, char* out)
{
    // Nearly every character of the system's texts (ASCII and Latin-1 letters) keeps its code in the
    // code page: one plain pass copies them all (the compiler turns it into vector code), and only a
    // text that held anything else is converted again character by character.
    const char16_t* p = reinterpret_cast<const char16_t*>(texto);
    bool outros = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        outros |= (c > 0xFF) | (char16_t(c - 0x80) < 0x20);
        out[i] = static_cast<char>(c);
    }
    if (outros)
        for (qsizetype i = 0; i < n; ++i)
            out[i] = ansiDe(p[i]);
}

QByteArray ToAnsi(const QString& texto)
{
    QByteArray out(texto.size(), Qt::Uninitialized);
    ParaAnsi(texto.constData(), texto.size(), out.data());
    return out;
}

QString FromAnsi(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0)
            out.append(QChar(kAlto[b - 0x80] ? kAlto[b - 0x80] : char16_t(b)));
        else
            out.append(QChar(char16_t(b)));
    }
    return out;
}
