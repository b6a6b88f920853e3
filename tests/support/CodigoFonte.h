#pragma once
// The program's sources as the source rules read them (the one reading of a typed value, the one
// reading of blank text, money held to the cent): the code of a file with its comments blanked and its
// string and character literals emptied, line for line; the functions of that code with their names,
// text parameters and first lines; and what is written between a pair of parentheses, split at its own
// commas.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace fonte {

// The code of a source file: comments blanked, string and character literals emptied, every line
// break kept so that positions keep their line. `textos`: the literals kept whole (the SQL the code
// writes), comments still blanked.
QString codigoDe(const QString& texto, bool textos = false);
// What is written between the parenthesis at `abre` and its match.
QString entreParenteses(const QString& codigo, qsizetype abre);
// The arguments of an argument list, split at its own commas.
QStringList argumentos(const QString& lista);
// The expression a member call is made on: "m.captured(1)" before ".toInt(".
QString receptor(const QString& codigo, qsizetype ponto);

struct Funcao {
    QString arquivo; // under src/
    QString nome;
    QStringList parametros; // names of its text parameters, by position ("" for another type)
    QString corpo;          // its code, signature included
    int primeiraLinha = 0;  // 1-based line of the corpo's first line
};
// The functions of a file's code: a body opened by a "{" alone at the line's start and closed by a "}"
// at the line's start, with the signature above it; a function written on one line outside them too.
QList<Funcao> funcoesDe(const QString& arquivo, const QString& codigo);

// The calls through which the program sends a statement and has its rows handed back, drawn from the
// database layer's headers (`src/core/db`): the members of its classes that return a recordset, but the
// recordset's own (which read a result already sent). A name the layer also declares returning something
// else (a write that answers whether it ran) is known by its class instead (`db::Command`).
struct EntradasBanco {
    QSet<QString> chamadas;
    QStringList classes;
};
EntradasBanco entradasDe(const QStringList& cabecalhos);

} // namespace fonte
