#include "core/text/CodePage1252.h"

namespace {

// 0x80..0x9F differ from Latin-1; 0 marks the five unassigned positions.
constexpr char16_t kAlto[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,
    0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
    0x0153, 0, 0x017E, 0x0178};

} // namespace

QByteArray ToAnsi(const QString& texto)
{
    QByteArray out;
    out.reserve(texto.size());
    for (QChar qc : texto) {
        const char16_t c = qc.unicode();
        // The five unassigned positions come back from FromAnsi as the C1 controls of the same
        // value, so they go out as those bytes again.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF) || (c < 0xA0 && kAlto[c - 0x80] == 0)) {
            out.append(static_cast<char>(c));
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i) {
            if (kAlto[i] != 0 && kAlto[i] == c) {
                b = static_cast<char>(0x80 + i);
                break;
            }
        }
        out.append(b);
    }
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
