#include "core/text/CodePage1252.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // code page: one plain pass copies them all, sixteen at a time where the processor allows, and
    // only a text that held anything else is converted again character by character.
    const char16_t* p = reinterpret_cast<const char16_t*>(texto);
    qsizetype i = 0;
    bool outros = false;
#if defined(__SSE2__)
    const __m128i mascaraAlta = _mm_set1_epi16(short(0xFF00));
    const __m128i mascaraC1 = _mm_set1_epi8(char(0xE0));
    const __m128i c1 = _mm_set1_epi8(char(0x80));
    __m128i altos = _mm_setzero_si128();
    __m128i controles = _mm_setzero_si128();
    // Characters k to k + 15 as their bytes. The saturating pack keeps 0x00..0xFF as they are (and
    // makes anything above 0xFF a 0xFF, which the high-byte test has already found), so the bytes
    // 0x80..0x9F (where the code page differs from Latin-1) are looked for after the pack.
    const auto dezesseis = [&](qsizetype k) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k + 8));
        altos = _mm_or_si128(altos, _mm_and_si128(_mm_or_si128(a, b), mascaraAlta));
        const __m128i bytes = _mm_packus_epi16(a, b);
        controles = _mm_or_si128(controles, _mm_cmpeq_epi8(_mm_and_si128(bytes, mascaraC1), c1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), bytes);
    };
    const auto oito = [&](qsizetype k) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
        altos = _mm_or_si128(altos, _mm_and_si128(a, mascaraAlta));
        const __m128i bytes = _mm_packus_epi16(a, a);
        controles = _mm_or_si128(controles, _mm_cmpeq_epi8(_mm_and_si128(bytes, mascaraC1), c1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), bytes);
    };
    // The last characters as the last sixteen (or eight), overlapping some already written.
    if (n >= 16) {
        for (; i + 16 <= n; i += 16)
            dezesseis(i);
        if (i < n)
            dezesseis(n - 16);
        i = n;
    } else if (n >= 8) {
        oito(0);
        oito(n - 8);
        i = n;
    }
    outros = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(altos, controles), _mm_setzero_si128())) != 0xFFFF;
#endif
    for (; i < n; ++i) {
        const char16_t c = p[i];
        outros |= (c > 0xFF) | (char16_t(c - 0x80) < 0x20);
        out[i] = static_cast<char>(c);
    }
    if (outros)
        for (i = 0; i < n; ++i)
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
