#pragma once
// Where the texts of the program reach the columns of its databases, drawn from the sources (src/) and
// the schema of db/: the rule that a text reaches its column whole, or its user is told first, reads
// them (tests/core/forms/test_RegraTextosInteiros.cpp).
//
// What a text holds is followed through the sources as labels: a box's text ("caixa:<file>:<name>", the
// file where the text is read and the box's name: `txtX->text()`, `Texto(txtX)`, `txtX->currentText()`,
// a box found by its name, a box handed to a helper that reads it), an input box's answer
// ("entrada:<file>:<line>"), a label's text the user sees ("visto:<name>"), and a cut of a text
// ("corte:<file>:<line>": `rt::Left`, `left`, `first`, `truncate`, `chopped`, `chop`, `resize`, `mid(0,`,
// `rt::Mid(x, 1,`). Within a function a label follows the text into the variables it is given to (its
// members too, and "object.member" across files), into the parameters of the functions it is handed to,
// and out of a function that returns it; a value made of the text that is no longer the text (a number,
// a date, a digest, a database's answer) holds none of its labels. The text rules themselves (core/text,
// the one reading of a box, the form-to-SQL builders, whose columns are their controls' Tags) are not
// followed into.
//
// A column a text is written to (a destination) is drawn from the statements the code writes: a pair of
// a column and its value (`{QStringLiteral("COL"), value}`, `.nome = ..., .valor = ...`), an assignment
// in an UPDATE's SET list (`"... COL=" + value`), and a column of an INSERT's list with its value by
// position (a list of values built in braces, here or by a function of the same file, taken element by
// element). A quoted text (SqlQuote) that holds what a person typed and is neither written to a column
// drawn so nor compared in a WHERE clause is "loose": the rule wants each of its boxes to carry its
// column as its Tag.
#include "EsquemaFonte.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace textos {

// A column a text is written to, and what the text written there holds.
struct Destino {
    QString arquivo; // under src/
    int linha = 0;
    QString funcao;
    QString coluna;                  // as the code names it
    QList<esquema::Coluna> colunas;  // the schema's columns it may be: its statement's table's, else every table's
    int tamanho = 0;                 // the fewest characters they hold (0: unbounded)
    bool texto = false;              // a text column
    QString codigo;                  // the value as written
    QSet<QString> origens;           // the labels it holds
    // Labels whose text the function checks for length before it writes (`x.size() > N`): the N.
    QHash<QString, int> guardas;
};

// A cut of a text.
struct Corte {
    QString arquivo;
    int linha = 0;
    QString funcao;
    QString codigo;             // the line as written
    QString tamanho;            // the length it cuts to, as written
    int tamanhoValor = -1;      // that length's value, when it is a number or a named constant
    QSet<QString> origens;      // what the text cut holds
    QString motivo;             // the reason beside it ("corte-na-coluna: ..."), empty when none
    bool mostrado = false;      // its value is shown in a message box too
    QList<int> destinos;        // the destinations it reaches (indexes into Textos::destinos)
};

// An input box the code asks.
struct Entrada {
    QString arquivo;
    int linha = 0;
    QString funcao;
    int maximo = -1;            // the characters it takes, when given (`maximo`); -1 when not given
};

// A quoted text that holds what a person typed, written to no column the sources name.
struct Solto {
    QString arquivo;
    int linha = 0;
    QString funcao;
    QString codigo;
    QSet<QString> origens;
    bool conferido = false; // the function checks the text's length first (`x.size() > limit`), whatever limit
};

struct Textos {
    QList<Destino> destinos;
    QHash<QString, Corte> cortes;        // by label
    QHash<QString, Entrada> entradas;    // by label
    QList<Solto> soltos;
    QHash<QString, QStringList> janelas; // the windows each file registers (REGISTRA_FORM)
    QHash<QString, QStringList> incluidoPor; // the files that include each header (both under src/)
    QHash<QString, QSet<QString>> nomeadosEmExecucao; // by file: members whose box is named at run time
    int funcoes = 0;                     // functions read
};

// The analysis of a source tree: each file by its path under src/ with its text.
Textos Analisa(const QMap<QString, QString>& fontes, const esquema::Esquema& e = esquema::doPrograma());
// The program's (src/, the database layer aside), made once.
const Textos& DoPrograma();

// The marker of a cut that may stand at a write, written in a comment on its line or right above it,
// followed by its reason.
inline constexpr const char* kMarcaCorte = "corte-na-coluna:";

// What a label names: "caixa", "entrada", "visto", "corte" (its kind), the file and the box's name or
// the line.
struct Rotulo {
    QString tipo;
    QString arquivo;
    QString nome;
};
Rotulo LeRotulo(const QString& rotulo);

} // namespace textos
