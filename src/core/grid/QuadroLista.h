#pragma once
// The frame of the list windows that show reference data, offers, rankings and franchises: a banner
// with the window's title, the export picture, the button bar at the left and the one list grid
// (ListaGrid) at the right, which an entry panel may take the place of while it edits one row.
// A window owns one QuadroLista and keeps its own row array; the frame does the rest the same way
// in every window:
//
//   - reload: `recarrega(conexao, sql, m_linhas, leitor, textoLog)` reads the whole result into a
//     fresh array and only then replaces the window's rows and the grid's count; a failed read is
//     logged, empties the list and is told (ListaGrid::preenche); the result is read before the
//     reader runs, so the reader may query the same connection;
//   - the remembered row: the record of the row the user last clicked or double-clicked (-1 until
//     then); a reload does not reset it, sorting does not move it (it is a record, not a position);
//   - double-click or Enter on a listed row: `duploClique(registro)`;
//   - button bar clicks: `botaoClicado(key)`;
//   - the export picture: the CSV export of the grid under the window's prefix;
//   - activation (`ativacao()`, called from the window's Form_Activate): the window's reload, the
//     wait box closed, the entry panel closed;
//   - Esc closes the window (the grid's own Esc, and the window's through Form::setFechaComEsc).
//
//   m_quadro = new QuadroLista(this, "Feriados Cadastrados", "FERIADOS");
//   m_quadro->ButtonBar1->adicionaGrupo("Feriados", "btn_Produtos");
//   m_quadro->ButtonBar1->adicionaBotao("NOVOFER", "Novo Feriado", QStyle::SP_FileIcon, "Cadastrar Novo Feriado");
//   m_quadro->setPainelEntrada(fraPainel);   // only windows that edit a row in place
//   m_quadro->montaLayoutPadrao();
//   m_quadro->setRecarga([this] { BuscaFeriados(); });
//   connect(m_quadro, &QuadroLista::botaoClicado, this, ...);
//   void Form_Activate() override { m_quadro->ativacao(); }
#include "core/db/Connection.h"
#include "core/grid/ButtonBar.h"
#include "core/grid/ListaGrid.h"

#include <QApplication>
#include <QObject>
#include <QVector>

#include <exception>
#include <functional>

class Form;
class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

class QuadroLista : public QObject {
    Q_OBJECT
public:
    // Makes the frame's controls on the window: the banner `lblTitulo` showing `titulo`, the export
    // picture `imgExcel`, the button bar `ButtonBar1` and the grid `GridEX1` (alternating pale
    // yellow rows, no editing, no group-by box until the window asks for one). The window's title is
    // set too, and its frame is fixed (no minimise or maximise box).
    QuadroLista(Form* janela, const QString& titulo, const QString& prefixoCSV);

    QLabel* lblTitulo;
    QToolButton* imgExcel;
    ButtonBar* ButtonBar1;
    ListaGrid* GridEX1;

    // The usual arrangement: banner and export picture on top, button bar at the left, the grid (or
    // the entry panel) at the right. Returns the window's main layout, so a window with filters can
    // insert its own rows into it.
    QVBoxLayout* montaLayoutPadrao();
    // The window's fixed size: at least the given one (twips), and wide enough for the button bar and
    // every column of the grid; then centred on the screen. Called at the end of the window's load.
    void ajustaJanela(int larguraTwips, int alturaTwips);
    // Where the grid and the entry panel take turns; a window that lays itself out places this.
    QStackedWidget* areaGrid() const { return area_; }

    QString prefixoCSV() const { return prefixo_; }

    // ---- rows ----------------------------------------------------------------------------------

    // Reads `sql` on `conexao` into a new array with `le(recordset)` per row (which may throw on a
    // value it cannot convert), then replaces `linhas` and sets the grid's count. On any failure the
    // line `textoLog` + the description goes to the daily log, `linhas` and the grid are emptied and
    // the user is told (ListaGrid::preenche). Returns whether the rows were read.
    template <class Linha, class Leitor>
    bool recarrega(db::Connection* conexao, const QString& sql, QVector<Linha>& linhas, Leitor le,
                   const QString& textoLog);
    // The same with rows put together by `monta()` (which may throw), for a list read from more than
    // one statement.
    template <class Linha, class Monta>
    bool recarregaCom(QVector<Linha>& linhas, Monta monta, const QString& textoLog);

    // The remembered record: the one the user last clicked or double-clicked; -1 until then.
    int registroLembrado() const { return lembrado_; }
    void setRegistroLembrado(int registro) { lembrado_ = registro; }
    // The remembered record when it is one of the listed records, else -1.
    int registroLembradoListado() const;

    // ---- entry panel ---------------------------------------------------------------------------

    // A panel that edits one row in the grid's place; the frame hides it until `abrePainel`.
    void setPainelEntrada(QWidget* painel);
    QWidget* painelEntrada() const { return painel_; }
    // Shows the panel over the grid and disables the button bar; a new row (`edicao` false) starts
    // with every text box of the panel empty.
    void abrePainel(bool edicao);
    // Back to the grid; the button bar takes the enabled state the window gave it.
    void fechaPainel();
    bool painelAberto() const;
    // True while the open panel edits an existing row.
    bool modoEdicao() const { return edicao_; }
    // Whether the button bar is enabled while the grid shows (a right, for instance).
    void setBarraHabilitada(bool habilitada);
    bool barraHabilitada() const { return barraHabilitada_; }

    // ---- activation and export -----------------------------------------------------------------

    void setRecarga(std::function<void()> recarga) { recarga_ = std::move(recarga); }
    // Every activation of the window: the reload, the wait box closed, the entry panel closed.
    void ativacao();
    // The export picture's action. Returns the file written, or "".
    QString exporta();

    // Colours of the list windows' rows: even display rows and odd ones.
    static QColor corLinhaPar();
    static QColor corLinhaImpar();

signals:
    void botaoClicado(const QString& chave);
    // Double-click or Enter on a listed row (the remembered record is already set to it).
    void duploClique(int registro);

private:
    Form* janela_;
    QString prefixo_;
    QStackedWidget* area_;
    QWidget* painel_ = nullptr;
    int lembrado_ = -1;
    bool edicao_ = false;
    bool barraHabilitada_ = true;
    std::function<void()> recarga_;
};

namespace quadro {
// The description of a failure met while reading rows.
QString Descricao(const std::exception& e);
void GravaFalha(const QString& textoLog, const std::exception& e);

// Every row of `sql` on `conexao`, each made by `le(recordset)`; raises what the database or `le` raise.
template <class Linha, class Leitor>
QVector<Linha> LeLinhas(db::Connection* conexao, const QString& sql, Leitor le)
{
    if (!conexao || !conexao->isOpen())
        throw db::DbError(QStringLiteral("Sem conexão com o banco de dados"), db::errObjectClosed);
    // Read whole first: a row's reader may look up names (the company cache, a product) on the
    // same connection, which a server takes only once the result is read.
    auto rs = conexao->openRecordsetWhole(sql);
    QVector<Linha> lidas;
    try {
        for (; !rs->eof(); rs->moveNext())
            lidas.append(le(*rs));
    } catch (...) {
        rs->close();
        throw;
    }
    rs->close();
    return lidas;
}
} // namespace quadro

template <class Linha, class Leitor>
bool QuadroLista::recarrega(db::Connection* conexao, const QString& sql, QVector<Linha>& linhas, Leitor le,
                            const QString& textoLog)
{
    return recarregaCom(linhas, [&] { return quadro::LeLinhas<Linha>(conexao, sql, le); }, textoLog);
}

template <class Linha, class Monta>
bool QuadroLista::recarregaCom(QVector<Linha>& linhas, Monta monta, const QString& textoLog)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool trocou = GridEX1->preenche(linhas, monta, textoLog);
    QApplication::restoreOverrideCursor();
    return trocou;
}
