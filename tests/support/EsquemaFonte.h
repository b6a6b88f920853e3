#pragma once
// The columns the program's code reads, as the schema declares them: the tables of db/ (business,
// portal, ERP) with each column's type, width and whether it holds text; and, in a function's code
// (literals kept: tests/support/CodigoFonte.h), each read of a column (by name or by its position in
// the statement the function writes), with the columns it may be. The source rules of what a stored
// value becomes (a number read from text, an id narrowed) are drawn from them.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace esquema {

struct Coluna {
    QString tabela;   // upper case, without schema
    QString nome;     // upper case
    QString tipo;     // as declared, upper case: "CHAR(10)", "SMALLINT"
    int bits = 0;     // an integer's width (BIT 1, TINYINT 8, SMALLINT 16, INT 32, BIGINT 64); 0 otherwise
    bool texto = false;
    int tamanho = 0;  // a text's characters (0: unbounded)
    bool anulavel = true;
    bool chave = false;   // its table's key (PRIMARY KEY or IDENTITY)
};

struct Esquema {
    QHash<QString, QHash<QString, Coluna>> tabelas;   // by table, then column
    QHash<QString, QList<Coluna>> porNome;            // every table's column of a name
    // Whether a column holds an id: it is its table's key, or bears the name of a table's key.
    bool ehId(const Coluna& c) const;
    // The columns of `nome` in `tabelas` (those that have it), else in every table.
    QList<Coluna> colunas(const QString& nome, const QStringList& tabelas = {}) const;
};

// The schema of db/ (the CREATE TABLE and ALTER TABLE ... ADD of every file), read once.
const Esquema& doPrograma();
// The project's root folder (the one holding src/ and db/).
QString raizDoProjeto();
// The program's sources (src/, the database layer aside), each by its path under src/ with its text;
// `cabecalho` is the text of a .cpp's header beside it (empty for a header). The number of files.
int fontesDoPrograma(const std::function<void(const QString& relativo, const QString& texto, const QString& cabecalho)>& cada);

// One statement's columns: the tables after FROM (and JOIN) and the items of its list, each with the
// name a reader sees (its alias, else its column) and the columns it is made of.
struct Selecao {
    qsizetype posicao = 0;   // where its text starts in the code
    QStringList tabelas;
    struct Item {
        QString nome;
        QStringList colunas;
        bool semNulo = false; // ISNULL(...) or COALESCE(...): never Null
    };
    QList<Item> itens;
    bool todas = false;      // SELECT *
    // The columns its WHERE clause compares with a value (=, <, LIKE, IN, ...), with no OR and no IS NULL
    // that would let a Null through: a row it returns holds none there.
    QSet<QString> comparadas;
};
QList<Selecao> selecoesDe(const QString& codigo);

// A column read in a function's code: `rs->field(QStringLiteral("X"))`, `rs.value(3)`, `campo("X")`,
// `campo(d, 12)`, `rs[QStringLiteral("X")]`, `l.value(2)`; or a combo's item data, which holds a
// column's value too. `expressao` runs from the object read to the end of the call chain on it.
struct Leitura {
    qsizetype inicio = 0;
    qsizetype fim = 0;
    QString expressao;
    QString nome;          // the name read (upper case), or empty
    int posicao = -1;      // the position read, or -1
    bool dadoDeCombo = false;
    QList<Coluna> colunas; // what it may be (empty: not known)
    // Never Null, whatever its columns let hold: every statement item it may be is an ISNULL or a
    // COALESCE, or a column its statement's WHERE clause compares with a value.
    bool semNulo = false;
};
// `deOutras`: the statements of the functions of the same file the code calls, for a function that
// writes none itself (its statement built by a helper).
QList<Leitura> leiturasDe(const QString& codigo, const Esquema& e = doPrograma(), const QList<Selecao>& deOutras = {});
// The functions of a file's code (literals kept) with the statements each reads: its own, or those of
// the functions of the same file it calls when it writes none.
struct FuncaoLida {
    QString nome;
    QString corpo;
    int primeiraLinha = 0;
    QList<Selecao> deOutras;
};
QList<FuncaoLida> funcoesLidas(const QString& arquivo, const QString& codigo);

} // namespace esquema

namespace esquema {

// A place that turns a stored text into a number, a date or an id: a read of a column every table
// declares as text, converted on the spot (`.toLong()`, `CampoLong(`, `rt::Val(`, ...), or kept in a
// variable that is converted further down the function.
struct TextoConvertido {
    QString arquivo;
    QString funcao;
    int linha = 0;
    QList<Coluna> colunas;
    QString expressao;
};
QList<TextoConvertido> textosConvertidos(const QString& arquivo, const QString& texto, const Esquema& e = doPrograma());

} // namespace esquema
