#pragma once
// The cells of a spreadsheet file the program wrote (BIFF2 number and label records), for tests:
// (row, column) -> number or text, both 1-based.
#include <QFile>
#include <QString>
#include <QVariant>
#include <QtEndian>

#include <cstring>
#include <map>
#include <utility>

inline std::map<std::pair<int, int>, QVariant> CelulasPlanilha(const QString& caminho)
{
    std::map<std::pair<int, int>, QVariant> r;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return r;
    const QByteArray b = f.readAll();
    const auto u16 = [&](qsizetype p) { return int(qFromLittleEndian<quint16>(b.constData() + p)); };
    for (qsizetype p = 0; p + 4 <= b.size();) {
        const int tipo = u16(p);
        const int tamanho = u16(p + 2);
        const qsizetype d = p + 4;
        if (tipo == 0x0003) {
            double v;
            std::memcpy(&v, b.constData() + d + 7, 8);
            r[{u16(d) + 1, u16(d + 2) + 1}] = v;
        } else if (tipo == 0x0004) {
            r[{u16(d) + 1, u16(d + 2) + 1}] = QString::fromLatin1(b.mid(d + 8, uchar(b[d + 7])));
        }
        p = d + tamanho;
    }
    return r;
}
