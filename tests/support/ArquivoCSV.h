#pragma once
// A list's CSV file read back, and the same list as its grid shows it, cell for cell, so that a test
// compares what the user took away with what the user saw.
#include "core/grid/ListaGrid.h"
#include "core/text/CodePage1252.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QSet>
#include <QStringList>

namespace csv {

using Linhas = QList<QStringList>;

// The lines of an exported file (ANSI, ";" between fields, CR LF after every line), each split into its
// fields; a field between double quotes is read whole, its doubled quotes as one. A file that cannot be
// read gives no line.
inline Linhas LeArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString texto = FromAnsi(f.readAll());
    Linhas linhas;
    QStringList campos;
    QString campo;
    bool aspas = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (aspas) {
            if (c == u'"' && i + 1 < texto.size() && texto[i + 1] == u'"') {
                campo.append(c);
                ++i;
            } else if (c == u'"') {
                aspas = false;
            } else {
                campo.append(c);
            }
        } else if (c == u'"' && campo.isEmpty()) {
            aspas = true;
        } else if (c == u';') {
            campos << campo;
            campo.clear();
        } else if (c == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n') {
            campos << campo;
            campo.clear();
            linhas << campos;
            campos.clear();
            ++i;
        } else {
            campo.append(c);
        }
    }
    // A last line without its CR LF is a line all the same (and shows as one more line than written).
    if (!campo.isEmpty() || !campos.isEmpty())
        linhas << (campos << campo);
    return linhas;
}

// The files of the program folder `pasta` with the extension ".csv".
inline QSet<QString> Arquivos(const QString& pasta)
{
    const QStringList nomes = QDir(pasta).entryList({QStringLiteral("*.csv")}, QDir::Files);
    return QSet<QString>(nomes.cbegin(), nomes.cend());
}

// What the text of a cell becomes in the file: the ANSI code page has no place for some characters.
inline QString NoArquivo(const QString& texto)
{
    return FromAnsi(ToAnsi(texto));
}

// The grid as its user reads it: the captions of every column (hidden ones too, which the file holds),
// then each listed row, in the order the grid shows them (group header rows aside), each cell's text as
// shown. A check-box column shows a tick, not a text: its cell is the text of its column's mask.
inline Linhas ComoMostra(const ListaGrid& g)
{
    const ListaGridModel& m = *g.modelo();
    Linhas r;
    QStringList captions;
    for (int c = 0; c < m.numeroColunas(); ++c)
        captions << NoArquivo(m.coluna(c).caption);
    r << captions;
    for (int linha = 0; linha < m.numeroLinhas(); ++linha) {
        const int registro = m.registroDaLinha(linha);
        if (registro < 0)
            continue;
        QStringList celulas;
        for (int c = 0; c < m.numeroColunas(); ++c)
            celulas << NoArquivo(m.coluna(c).marcacao ? m.texto(registro, c) : m.index(linha, c).data(Qt::DisplayRole).toString());
        r << celulas;
    }
    return r;
}

// The same rows with each cell's value in its plain text form (what a file of bare values holds).
inline Linhas Valores(const ListaGrid& g)
{
    const ListaGridModel& m = *g.modelo();
    Linhas r = {ComoMostra(g).value(0)};
    for (int linha = 0; linha < m.numeroLinhas(); ++linha) {
        if (m.registroDaLinha(linha) < 0)
            continue;
        QStringList celulas;
        for (int c = 0; c < m.numeroColunas(); ++c)
            celulas << NoArquivo(grid::TextoSimples(m.index(linha, c).data(grid::ValorRole)));
        r << celulas;
    }
    return r;
}

// The cells where two readings of one list differ, "row r, <caption>: <a> | <b>" (rows counted from 1
// after the captions), at most `maximo` of them, and their count.
inline QStringList Diferencas(const Linhas& a, const Linhas& b, int* quantas = nullptr, int maximo = 10)
{
    QStringList r;
    int n = 0;
    const QStringList captions = a.value(0);
    for (qsizetype l = 0; l < std::max(a.size(), b.size()); ++l) {
        const QStringList x = a.value(l), y = b.value(l);
        if (x.size() != y.size()) {
            ++n;
            if (r.size() < maximo)
                r << QStringLiteral("row %1: %2 | %3").arg(l).arg(x.join(u';'), y.join(u';'));
            continue;
        }
        for (qsizetype c = 0; c < x.size(); ++c)
            if (x[c] != y[c]) {
                ++n;
                if (r.size() < maximo)
                    r << QStringLiteral("row %1, %2: %3 | %4").arg(l).arg(captions.value(c), x[c], y[c]);
            }
    }
    if (quantas)
        *quantas = n;
    return r;
}

} // namespace csv
