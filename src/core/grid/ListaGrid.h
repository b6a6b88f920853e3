#pragma once
// The one list grid of the system. A screen adds its columns, hands over a reader of its in-memory
// rows and sets the record count; the grid shows the rows on demand, sorts on a header click, groups
// by a column dragged into the group-by box, and tells the screen when the user opens a row.
//
//   grid->adicionaColuna("Código", "CODIGO", 660);
//   grid->adicionaColuna("Nome do Usuário", "DESC", 3030);
//   grid->setLeitor([this](int reg, int col) -> QVariant { ... m_linhas[reg] ... });
//   grid->setNumeroRegistros(m_linhas.size());
//   connect(grid, &ListaGrid::abreLinha, this, [this](int reg) { ... });
//
// Widths are in twips, as the screens' layouts give them (15 twips = 1 pixel). Records are numbered
// from 0 in the order of the screen's row array; registroAtual() is -1 when no record row is current.
#include "core/grid/ListaGridModel.h"
#include "core/forms/Twips.h"

#include <QFrame>
#include <QHeaderView>
#include <QTableView>
#include <QWidget>

#include <exception>
#include <functional>

class OperacaoLonga;
class QLabel;
class QToolButton;


// Column headers that can be dragged into the group-by box.
class CabecalhoGrid : public QHeaderView {
    Q_OBJECT
public:
    explicit CabecalhoGrid(QWidget* parent = nullptr);
    static QString tipoMime();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int secaoArrastada_ = -1;
    QPoint inicio_;
};

// The box above the grid: shows the screen's prompt, accepts a dragged column header, and once the
// grid is grouped shows the column (a click flips the group order) with a button that ungroups.
class CaixaAgrupamento : public QFrame {
    Q_OBJECT
public:
    explicit CaixaAgrupamento(QWidget* parent = nullptr);
    void setPrompt(const QString& prompt);
    QString prompt() const;
    void mostraGrupo(const QString& caption, Qt::SortOrder ordem);  // empty caption: not grouped

signals:
    void colunaSolta(int coluna);
    void ordemClicada();
    void desagrupar();

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    QLabel* prompt_;
    QToolButton* grupo_;
    QToolButton* remove_;
};

class VisaoGrid : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

    // Width in pixels that the view's own size hint asks of a column to show this text in a cell whole.
    int larguraTexto(const QString& texto) const;

signals:
    void enter();
    void esc();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

class ListaGrid : public QWidget {
    Q_OBJECT
public:
    explicit ListaGrid(QWidget* parent = nullptr);

    ListaGridModel* modelo() const { return modelo_; }
    QTableView* view() const { return view_; }
    CaixaAgrupamento* caixaAgrupamento() const { return caixa_; }

    // Columns.
    int adicionaColuna(const QString& caption, const QString& chave, int larguraTwips,
                       grid::Formato formato = {}, Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter);
    void limpaColunas();
    int numeroColunas() const { return modelo_->numeroColunas(); }
    QString caption(int coluna) const;
    QString chaveColuna(int coluna) const;
    int indiceColuna(const QString& chave) const { return modelo_->indiceColuna(chave); }
    void setColunaVisivel(int coluna, bool visivel);
    // Makes the column a check box column (see grid::Coluna::marcacao); the screen flips the value on
    // linhaClicada / cabecalhoClicado itself.
    void setColunaMarcacao(int coluna);
    int larguraColunaTwips(int coluna) const;
    // The twips a cell needs to show `texto` whole in the grid's font, margins included: a column laid
    // out narrower than its longest value (a number, a date) takes at least this.
    int larguraTextoTwips(const QString& texto) const;

    // Rows.
    void setLeitor(ListaGridModel::Leitor leitor) { modelo_->setLeitor(std::move(leitor)); }
    void setLeitorChave(ListaGridModel::LeitorChave leitor) { modelo_->setLeitorChave(std::move(leitor)); }
    void setFormatador(ListaGridModel::Formatador f) { modelo_->setFormatador(std::move(f)); }
    void setCoresAlternadas(const QColor& par, const QColor& impar) { modelo_->setCoresAlternadas(par, impar); }
    // Sets the record count and reads the rows again, keeping the sort and grouping in force: the
    // list is filled (an earlier failed read no longer stands).
    void setNumeroRegistros(int n);
    // What is up while a list is read: nothing of its own (the caller's wait, if any), the wait cursor,
    // or the wait box with its "Sair" and the wait cursor.
    enum class Espera { Nenhuma, Cursor, Aguarde };
    // The one way a list window reads its list and meets a read that failed. `busca(op)` reads the
    // rows the criteria ask for and puts them in the window (its rows, the grid's count, its caption);
    // it may throw. `espera` is up while it runs; under the wait box `busca` is handed the box to ask
    // whether "Sair" was pressed (else a null pointer), and while another long operation runs nothing
    // is read. A search that throws: `falhou(e)` empties the window's rows and puts back its caption
    // (a portal window also checks its connection, which may close it) and returns the log line; then,
    // once the wait is over, the grid is emptied and the user told once (falhaLeitura). True when the
    // search ran through.
    bool buscaLista(Espera espera, const std::function<void(OperacaoLonga*)>& busca,
                    const std::function<QString(const std::exception&)>& falhou);
    // The one way a list is filled from a read (a `buscaLista` with no wait of its own): `monta()`
    // returns every row (it may throw: the database, a value that does not convert). When the whole
    // read worked, `linhas` takes the rows, the grid their count, and the result is true. When it
    // failed, the line `textoLog`, the description and `sufixoLog` go to the daily log, the list is
    // emptied (rows and count: the rows of an earlier read, another key's or another day's, never
    // stand in for this one's answer) and the user is told that it could not be read; false.
    template <class Linhas, class Monta>
    bool preenche(Linhas& linhas, Monta monta, const QString& textoLog, const QString& sufixoLog = QString());
    // The failure half of `preenche`, for a fill whose rows are not one container: the log line
    // `linhaLog` (none when it is empty: the failed read logged itself), the grid emptied (the caller
    // empties its rows), the user told.
    void falhaLeitura(const QString& linhaLog);
    // True from a read told failed until the list is filled again: the empty list is no answer (an
    // export or anything else taken from it refuses instead of saying there is nothing).
    bool leituraFalhou() const { return leituraFalhou_; }
    int numeroRegistros() const { return modelo_->numeroRegistros(); }
    // Reads the same rows again (a sort, a group): a list whose read failed stays failed.
    void recarrega();
    // Display rows, group rows included.
    int numeroLinhas() const { return modelo_->numeroLinhas(); }

    // Current row (display position) and the record behind it.
    int linhaAtual() const;
    void setLinhaAtual(int linha);
    int registroAtual() const;
    void setRegistroAtual(int registro);
    // Cell values of the current row, by column index or key; invalid on group rows.
    QVariant valor(int coluna) const;
    QVariant valor(const QString& chave) const;

    // Sorting as a header click does it: when the grid is grouped by the column the group order
    // flips; otherwise the grid sorts by that column alone, descending when it is sorted ascending
    // now and ascending in every other case.
    void clicaCabecalho(int coluna);

    // Group-by box, hidden until a screen gives its prompt.
    void setCaixaAgrupamento(bool visivel, const QString& prompt = QString());
    void agrupaPor(int coluna);
    void desagrupa() { agrupaPor(-1); }
    int colunaAgrupada() const { return modelo_->colunaAgrupada(); }

    // Esc closes the window the grid lives in unless the screen turns it off (esc() is emitted either way).
    void setFechaComEsc(bool fecha) { fechaComEsc_ = fecha; }

    // Pixels of a number of twips.
    static int pixels(int twips) { return (twips + kTwipsPorPixel / 2) / kTwipsPorPixel; }

signals:
    void abreLinha(int registro);         // double-click or Enter on a record row
    void linhaClicada(int registro);      // a click on a record row
    void cabecalhoClicado(int coluna);    // before the grid sorts
    void esc();

private:
    void ativaLinha(const QModelIndex& index);
    void aposReorganizar(int registroAntes);
    void atualizaCaixa();

    ListaGridModel* modelo_;
    VisaoGrid* view_;
    CaixaAgrupamento* caixa_;
    bool fechaComEsc_ = true;
    bool leituraFalhou_ = false;
};

namespace grid {
// The description of a failure met while reading rows (a value that did not convert names its column).
QString DescricaoFalha(const std::exception& e);
} // namespace grid

template <class Linhas, class Monta>
bool ListaGrid::preenche(Linhas& linhas, Monta monta, const QString& textoLog, const QString& sufixoLog)
{
    return buscaLista(
        Espera::Nenhuma,
        [&](OperacaoLonga*) {
            Linhas lidas = monta();
            linhas = std::move(lidas);
            setNumeroRegistros(int(linhas.size()));
        },
        [&](const std::exception& e) -> QString {
            linhas = Linhas();
            return textoLog + grid::DescricaoFalha(e) + sufixoLog;
        });
}
