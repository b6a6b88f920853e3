#pragma once
// Small helpers of the test files, defined once: the test files of a folder compile together, so a
// helper two of them need lives here rather than in a copy per file.
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QTime>
#include <ostream>

// A text in GoogleTest's messages as the text it is.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// A text with accents, written in the source as UTF-8.
inline QString U(const char* s) { return QString::fromUtf8(s); }

// A date and time as the program holds them (rt::DataHora), from their parts.
inline QDateTime D(int a, int m, int d, int h = 0, int mi = 0, int s = 0) { return rt::DataHora(QDate(a, m, d), QTime(h, mi, s)); }

// A day as the program writes it in SQL for the business database.
inline QString dataSQL(int ano, int mes, int dia) { return FormatDateSQL(rt::DataHora(QDate(ano, mes, dia)), 2, true); }

// A text file's contents, read as UTF-8 (empty when it cannot be read).
inline QString leTexto(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
