#pragma once
// The model behind every list grid. The screen keeps its rows in memory and hands the model a reader
// that returns one cell of one record; the model asks for cells only when the view shows them, so a
// list of any length fills at once. Sorting and grouping work on a permutation of record indices and
// never copy the screen's rows.
//
// Records are numbered from 0 in the order of the screen's row array. Display rows are the rows the
// view shows: records in their sorted order and, while the grid is grouped, one header row per group.
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

namespace grid {

// Custom roles: screens read the record behind a row through these, never from display text.
enum Papel : int {
    RegistroRole = Qt::UserRole + 1,  // record index in the screen's row array; -1 on group rows
    ChaveRole,                        // the row's key as the screen defines it (record index by default)
    ValorRole,                        // the raw cell value the reader gave
    GrupoRole,                        // true on group header rows
};

// Cell text for a value: the screen's mask for the column, or the plain text form.
using Formato = std::function<QString(const QVariant&)>;

struct Coluna {
    QString caption;
    QString chave;
    int larguraTwips = 1440;  // the screens give widths in twips; 15 twips make one pixel
    Formato formato;          // empty: plain text form
    bool visivel = true;      // hidden columns are still exported
    bool marcacao = false;    // a check box ticked when the reader gives true; its header click does not sort
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
};

// What a screen may set on a row or a cell; invalid colours leave the grid's own.
struct FormatoCelula {
    QColor frente;
    QColor fundo;
    bool negrito = false;
};

// The plain text form of a value under Brazilian settings (the run time's CStr): numbers in the
// general number text with a decimal comma, dates as dd/mm/yyyy followed by hh:mm:ss when the value
// carries a time, texts unchanged, null as nothing.
QString TextoSimples(const QVariant& valor);

} // namespace grid

class ListaGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Leitor = std::function<QVariant(int registro, int coluna)>;
    using LeitorChave = std::function<QVariant(int registro)>;
    using Formatador = std::function<grid::FormatoCelula(int registro, int coluna)>;

    explicit ListaGridModel(QObject* parent = nullptr);

    // Columns.
    int adicionaColuna(const grid::Coluna& coluna);
    void limpaColunas();
    const grid::Coluna& coluna(int indice) const { return colunas_.at(indice); }
    grid::Coluna& coluna(int indice) { return colunas_[indice]; }
    int numeroColunas() const { return colunas_.size(); }
    int indiceColuna(const QString& chave) const;  // -1 when no column has that key

    // Where the cells come from.
    void setLeitor(Leitor leitor) { leitor_ = std::move(leitor); }
    void setLeitorChave(LeitorChave leitor) { leitorChave_ = std::move(leitor); }
    void setFormatador(Formatador f) { formatador_ = std::move(f); }
    void setCoresAlternadas(const QColor& par, const QColor& impar);

    // Number of records; setting it (even to the same value) makes the grid read its rows again, and
    // the sort and grouping in force are applied to the new rows.
    void setNumeroRegistros(int n);
    int numeroRegistros() const { return registros_; }
    void recarrega() { setNumeroRegistros(registros_); }

    QVariant valor(int registro, int coluna) const;
    QString texto(int registro, int coluna) const;  // as displayed

    // Display rows.
    int numeroLinhas() const;
    int registroDaLinha(int linha) const;  // -1 for group rows and rows out of range
    int linhaDoRegistro(int registro) const;  // -1 when the record is not shown (collapsed group)
    bool linhaDeGrupo(int linha) const;
    // Every record in display order, those of collapsed groups included.
    QVector<int> registrosEmOrdem() const;

    // Sorting by one column (stable; numbers as numbers, dates as dates, texts without regard to
    // case or accents). A column of -1 returns to the record order.
    void ordena(int coluna, Qt::SortOrder ordem);
    int colunaOrdenada() const { return colunaOrdem_; }
    Qt::SortOrder ordem() const { return ordem_; }

    // Grouping by one column; groups follow the column's values in the group's own order.
    void agrupaPor(int coluna, Qt::SortOrder ordem = Qt::AscendingOrder);
    void desagrupa() { agrupaPor(-1); }
    int colunaAgrupada() const { return colunaGrupo_; }
    Qt::SortOrder ordemGrupo() const { return ordemGrupo_; }
    void inverteOrdemGrupo();
    int numeroGrupos() const { return grupos_.size(); }
    // Expands or collapses the group of a group row.
    void alternaGrupo(int linha);
    bool grupoExpandido(int linha) const;

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override { ordena(column, order); }

private:
    struct Grupo {
        QString texto;         // the value as displayed
        QString dobrado;       // identity of the group, kept across reorganisations
        QVector<int> registros;
        bool expandido = true;
    };
    // A display row: a record, or the header of group `grupo` when registro is -1.
    struct Linha {
        int registro;
        int grupo;
    };

    void reorganiza();
    QVector<int> ordemPorColuna(const QVector<int>& base, int coluna, Qt::SortOrder ordem) const;
    QVariant dadosRegistro(int registro, int linha, int coluna, int role) const;

    QVector<grid::Coluna> colunas_;
    Leitor leitor_;
    LeitorChave leitorChave_;
    Formatador formatador_;
    QColor corPar_, corImpar_;
    int registros_ = 0;

    int colunaOrdem_ = -1;
    Qt::SortOrder ordem_ = Qt::AscendingOrder;
    int colunaGrupo_ = -1;
    Qt::SortOrder ordemGrupo_ = Qt::AscendingOrder;
    QSet<QString> recolhidos_;  // groups the user collapsed

    QVector<int> ordemRegistros_;  // empty: record order
    QVector<Grupo> grupos_;
    QVector<Linha> linhas_;        // used only while grouped
};
