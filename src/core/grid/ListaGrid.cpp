#include "core/grid/ListaGrid.h"

#include "core/app/modConsulta.h"
#include "core/files/modLog.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/Form.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modAguarde.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

// ---------------------------------------------------------------------------------------------------
// Column headers

CabecalhoGrid::CabecalhoGrid(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSortIndicatorShown(true);
    setSortIndicator(-1, Qt::AscendingOrder);
    setHighlightSections(false);
    setStretchLastSection(false);
}

QString CabecalhoGrid::tipoMime()
{
    return QStringLiteral("application/x-qvrgestrix-coluna");
}

void CabecalhoGrid::mousePressEvent(QMouseEvent* e)
{
    secaoArrastada_ = -1;
    if (e->button() == Qt::LeftButton) {
        const int x = e->position().toPoint().x();
        const int s = logicalIndexAt(x);
        if (s >= 0) {
            // Near a section's edge the press resizes the column; elsewhere it may start a drag.
            const int inicioSecao = sectionViewportPosition(s);
            const int margem = style()->pixelMetric(QStyle::PM_HeaderGripMargin) + 2;
            if (x - inicioSecao > margem && inicioSecao + sectionSize(s) - x > margem) {
                secaoArrastada_ = s;
                inicio_ = e->position().toPoint();
            }
        }
    }
    QHeaderView::mousePressEvent(e);
}

void CabecalhoGrid::mouseMoveEvent(QMouseEvent* e)
{
    if (secaoArrastada_ >= 0 && (e->buttons() & Qt::LeftButton) &&
        (e->position().toPoint() - inicio_).manhattanLength() >= QApplication::startDragDistance()) {
        const int secao = secaoArrastada_;
        secaoArrastada_ = -1;
        auto* mime = new QMimeData;
        mime->setData(tipoMime(), QByteArray::number(secao));
        mime->setText(model() ? model()->headerData(secao, Qt::Horizontal).toString() : QString());
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        drag->exec(Qt::CopyAction);
        return;
    }
    QHeaderView::mouseMoveEvent(e);
}

void CabecalhoGrid::mouseReleaseEvent(QMouseEvent* e)
{
    secaoArrastada_ = -1;
    QHeaderView::mouseReleaseEvent(e);
}

// ---------------------------------------------------------------------------------------------------
// Group-by box

CaixaAgrupamento::CaixaAgrupamento(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("caixaAgrupamento"));
    setFrameShape(QFrame::StyledPanel);
    setAcceptDrops(true);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(6, 4, 6, 4);
    prompt_ = new QLabel(this);
    prompt_->setEnabled(false);  // drawn greyed, like a hint
    grupo_ = new QToolButton(this);
    grupo_->setObjectName(QStringLiteral("grupo"));
    remove_ = new QToolButton(this);
    remove_->setObjectName(QStringLiteral("desagrupa"));
    remove_->setText(QStringLiteral("\u00D7"));
    remove_->setAutoRaise(true);
    l->addWidget(grupo_);
    l->addWidget(remove_);
    l->addWidget(prompt_, 1);
    connect(grupo_, &QToolButton::clicked, this, &CaixaAgrupamento::ordemClicada);
    connect(remove_, &QToolButton::clicked, this, &CaixaAgrupamento::desagrupar);
    mostraGrupo(QString(), Qt::AscendingOrder);
}

void CaixaAgrupamento::setPrompt(const QString& prompt)
{
    prompt_->setText(prompt);
}

QString CaixaAgrupamento::prompt() const
{
    return prompt_->text();
}

void CaixaAgrupamento::mostraGrupo(const QString& caption, Qt::SortOrder ordem)
{
    const bool agrupado = !caption.isEmpty();
    grupo_->setText(caption + (ordem == Qt::AscendingOrder ? QStringLiteral(" \u25B2") : QStringLiteral(" \u25BC")));
    grupo_->setVisible(agrupado);
    remove_->setVisible(agrupado);
    prompt_->setVisible(!agrupado);
}

void CaixaAgrupamento::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasFormat(CabecalhoGrid::tipoMime()))
        e->acceptProposedAction();
}

void CaixaAgrupamento::dropEvent(QDropEvent* e)
{
    bool ok = false;
    const int coluna = e->mimeData()->data(CabecalhoGrid::tipoMime()).toInt(&ok);
    // Only headers of this box's own grid group it.
    auto* origem = qobject_cast<QWidget*>(e->source());
    if (!ok || (origem && parentWidget() && !parentWidget()->isAncestorOf(origem)))
        return;
    e->acceptProposedAction();
    emit colunaSolta(coluna);
}

// ---------------------------------------------------------------------------------------------------
// View

int VisaoGrid::larguraTexto(const QString& texto) const
{
    // Measured as the view measures a cell for its column's size hint (its item option, the style's
    // item size), the grid line included: a sum of text and margins comes out a pixel short.
    QStyleOptionViewItem opcao;
    initViewItemOption(&opcao);
    opcao.features |= QStyleOptionViewItem::HasDisplay;
    opcao.text = texto;
    const int largura = style()->sizeFromContents(QStyle::CT_ItemViewItem, &opcao, QSize(), this).width();
    return showGrid() ? largura + 1 : largura;
}

void VisaoGrid::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        e->accept();
        emit enter();
        return;
    case Qt::Key_Escape:
        e->accept();
        emit esc();
        return;
    default:
        QTableView::keyPressEvent(e);
    }
}

// ---------------------------------------------------------------------------------------------------
// Grid

ListaGrid::ListaGrid(QWidget* parent) : QWidget(parent)
{
    modelo_ = new ListaGridModel(this);
    caixa_ = new CaixaAgrupamento(this);
    caixa_->hide();
    view_ = new VisaoGrid(this);
    view_->setHorizontalHeader(new CabecalhoGrid(view_));
    view_->setModel(modelo_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setWordWrap(false);
    view_->setTabKeyNavigation(false);
    // Fixed row heights: the view never measures a row, so a long list costs nothing to show.
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 4);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(caixa_);
    l->addWidget(view_, 1);
    setFocusProxy(view_);

    connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this, &ListaGrid::clicaCabecalho);
    connect(view_, &QAbstractItemView::doubleClicked, this, &ListaGrid::ativaLinha);
    connect(view_, &VisaoGrid::enter, this, [this] { ativaLinha(view_->currentIndex()); });
    connect(view_, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        const int reg = modelo_->registroDaLinha(i.row());
        if (reg >= 0)
            emit linhaClicada(reg);
    });
    connect(view_, &VisaoGrid::esc, this, [this] {
        emit esc();
        if (fechaComEsc_)
            window()->close();
    });
    connect(caixa_, &CaixaAgrupamento::colunaSolta, this, &ListaGrid::agrupaPor);
    connect(caixa_, &CaixaAgrupamento::ordemClicada, this, [this] { clicaCabecalho(colunaAgrupada()); });
    connect(caixa_, &CaixaAgrupamento::desagrupar, this, &ListaGrid::desagrupa);
}

int ListaGrid::adicionaColuna(const QString& caption, const QString& chave, int larguraTwips, grid::Formato formato,
                              Qt::Alignment alinhamento)
{
    grid::Coluna c;
    c.caption = caption;
    c.chave = chave;
    c.larguraTwips = larguraTwips;
    c.formato = std::move(formato);
    c.alinhamento = alinhamento;
    const int i = modelo_->adicionaColuna(c);
    view_->horizontalHeader()->resizeSection(i, pixels(larguraTwips));
    return i;
}

void ListaGrid::limpaColunas()
{
    modelo_->limpaColunas();
    view_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    aposReorganizar(-1);
}

QString ListaGrid::caption(int coluna) const
{
    return coluna >= 0 && coluna < numeroColunas() ? modelo_->coluna(coluna).caption : QString();
}

QString ListaGrid::chaveColuna(int coluna) const
{
    return coluna >= 0 && coluna < numeroColunas() ? modelo_->coluna(coluna).chave : QString();
}

void ListaGrid::setColunaVisivel(int coluna, bool visivel)
{
    if (coluna < 0 || coluna >= numeroColunas())
        return;
    modelo_->coluna(coluna).visivel = visivel;
    view_->setColumnHidden(coluna, !visivel);
}

int ListaGrid::larguraColunaTwips(int coluna) const
{
    return coluna >= 0 && coluna < numeroColunas() ? modelo_->coluna(coluna).larguraTwips : 0;
}

int ListaGrid::larguraTextoTwips(const QString& texto) const { return view_->larguraTexto(texto) * kTwipsPorPixel; }

void ListaGrid::setNumeroRegistros(int n)
{
    leituraFalhou_ = false;
    modelo_->setNumeroRegistros(n);
    aposReorganizar(-1);
}

void ListaGrid::recarrega()
{
    modelo_->setNumeroRegistros(numeroRegistros());
    aposReorganizar(-1);
}

QString grid::DescricaoFalha(const std::exception& e) { return DescricaoErro(e); }

bool ListaGrid::buscaLista(Espera espera, const std::function<void(OperacaoLonga*)>& busca,
                           const std::function<QString(const std::exception&)>& falhou)
{
    bool falhouLeitura = false;
    QString linhaLog;
    {
        std::optional<OperacaoLonga> op;
        if (espera == Espera::Aguarde) {
            op.emplace(QString(), true);
            if (!*op)
                return false;
        }
        std::optional<CursorAmpulheta> cursor;
        if (espera != Espera::Nenhuma)
            cursor.emplace();
        try {
            busca(op ? &*op : nullptr);
        } catch (const std::exception& e) {
            falhouLeitura = true;
            linhaLog = falhou(e);
        }
    }
    // Told once the wait is over: no wait box or hourglass stands over the message.
    if (falhouLeitura)
        falhaLeitura(linhaLog);
    return !falhouLeitura;
}

void ListaGrid::falhaLeitura(const QString& linhaLog)
{
    if (!linhaLog.isEmpty())
        GravaLog(linhaLog);
    setNumeroRegistros(0);
    leituraFalhou_ = true;
    // A window that went away meanwhile (its lost connection closed it, and said so) tells nothing more.
    if (const auto* janela = qobject_cast<const Form*>(window()); janela && (janela->isUnloading() || janela->isUnloaded()))
        return;
    // The box is read with the normal pointer, whatever wait the fill had put up.
    QList<QCursor> cursores;
    while (QApplication::overrideCursor()) {
        cursores.prepend(*QApplication::overrideCursor());
        QApplication::restoreOverrideCursor();
    }
    MsgBox(QString::fromUtf8("Não foi possível ler a lista do banco de dados: ela fica vazia até ser lida de novo."),
           vbExclamation, window()->windowTitle());
    for (const QCursor& c : std::as_const(cursores))
        QApplication::setOverrideCursor(c);
}

int ListaGrid::linhaAtual() const
{
    const QModelIndex i = view_->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void ListaGrid::setLinhaAtual(int linha)
{
    if (linha < 0 || linha >= modelo_->numeroLinhas()) {
        view_->selectionModel()->clear();
        return;
    }
    const QModelIndex i = modelo_->index(linha, 0);
    view_->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(i);
}

int ListaGrid::registroAtual() const
{
    return modelo_->registroDaLinha(linhaAtual());
}

void ListaGrid::setRegistroAtual(int registro)
{
    setLinhaAtual(modelo_->linhaDoRegistro(registro));
}

QVariant ListaGrid::valor(int coluna) const
{
    return modelo_->valor(registroAtual(), coluna);
}

QVariant ListaGrid::valor(const QString& chave) const
{
    return valor(indiceColuna(chave));
}

void ListaGrid::setColunaMarcacao(int coluna)
{
    if (coluna < 0 || coluna >= numeroColunas())
        return;
    modelo_->coluna(coluna).marcacao = true;
    modelo_->recarrega();
}

void ListaGrid::clicaCabecalho(int coluna)
{
    if (coluna < 0 || coluna >= numeroColunas())
        return;
    emit cabecalhoClicado(coluna);
    if (modelo_->coluna(coluna).marcacao)
        return;
    const int antes = registroAtual();
    if (coluna == modelo_->colunaAgrupada()) {
        modelo_->inverteOrdemGrupo();
    } else {
        const Qt::SortOrder ordem =
            (modelo_->colunaOrdenada() == coluna && modelo_->ordem() == Qt::AscendingOrder) ? Qt::DescendingOrder
                                                                                             : Qt::AscendingOrder;
        modelo_->ordena(coluna, ordem);
    }
    aposReorganizar(antes);
}

void ListaGrid::setCaixaAgrupamento(bool visivel, const QString& prompt)
{
    caixa_->setPrompt(prompt);
    caixa_->setVisible(visivel);
}

void ListaGrid::agrupaPor(int coluna)
{
    const int antes = registroAtual();
    modelo_->agrupaPor(coluna);
    aposReorganizar(antes);
}

void ListaGrid::ativaLinha(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const int linha = index.row();
    if (modelo_->linhaDeGrupo(linha)) {
        // On a group row the same gesture expands or collapses the group; rows above it stay put.
        modelo_->alternaGrupo(linha);
        aposReorganizar(-1);
        setLinhaAtual(linha);
        return;
    }
    emit abreLinha(modelo_->registroDaLinha(linha));
}

void ListaGrid::aposReorganizar(int registroAntes)
{
    // Widths the user dragged survive a sort or a refill; hidden columns stay hidden.
    QHeaderView* h = view_->horizontalHeader();
    for (int c = 0; c < numeroColunas(); ++c)
        view_->setColumnHidden(c, !modelo_->coluna(c).visivel);
    if (modelo_->colunaOrdenada() >= 0)
        h->setSortIndicator(modelo_->colunaOrdenada(), modelo_->ordem());
    else
        h->setSortIndicator(-1, Qt::AscendingOrder);

    view_->clearSpans();
    if (modelo_->colunaAgrupada() >= 0 && numeroColunas() > 1) {
        for (int l = 0; l < modelo_->numeroLinhas(); ++l) {
            if (modelo_->linhaDeGrupo(l))
                view_->setSpan(l, 0, 1, numeroColunas());
        }
    }
    if (registroAntes >= 0)
        setRegistroAtual(registroAntes);
    atualizaCaixa();
}

void ListaGrid::atualizaCaixa()
{
    const int g = modelo_->colunaAgrupada();
    caixa_->mostraGrupo(g >= 0 ? caption(g) : QString(), modelo_->ordemGrupo());
}
