#include "core/forms/modFormularios.h"

#include "core/forms/ControlesTag.h"
#include "core/forms/Form.h"
#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"
#include "core/files/modLog.h"
#include "core/text/modLiterais.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHash>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTableView>
#include <QTextCursor>
#include <cmath>
#include <exception>

// ---------------------------------------------------------------------------------------------------
// Record-editor dispatcher

namespace {

struct EditorDoContexto {
    QString form;
    EditorRegistro entrega;
};

QHash<long, EditorDoContexto>& editores()
{
    static QHash<long, EditorDoContexto> e;
    return e;
}

} // namespace

void RegistraEditor(long contexto, const QString& nomeForm, EditorRegistro editor)
{
    editores().insert(contexto, {nomeForm, std::move(editor)});
}

Form* AbreEditorRegistro(long acao, long id)
{
    const long contexto = lngContextoTela;
    const auto it = editores().constFind(contexto);
    if (it == editores().constEnd() || !it->entrega)
        return nullptr;
    Form* editor = CarregaJanelaLivre(it->form);
    if (!editor)
        return nullptr;
    // The caller goes on whatever happens in the editor, but a failure must leave a trace.
    try {
        it->entrega(editor, acao, contexto == ctEmpresas ? 0 : id);
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("AbreEditorRegistro - Erro: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        GravaLog(QStringLiteral("AbreEditorRegistro - Erro: erro desconhecido no editor do contexto ")
                 + QString::number(contexto));
    }
    return editor;
}

// ---------------------------------------------------------------------------------------------------
// Form tests and the one way a road opens a window

bool VerificaFormCarregado(const QString& nome) { return Forms::isLoaded(nome); }

bool JanelaJaAberta(const QString& nome)
{
    // On screen: shown modal or modeless (minimized too). A window loaded but not shown is no window
    // the user has open.
    const Form* aberta = Forms::find(nome);
    if (!aberta || !aberta->isVisible())
        return false;
    const QString titulo = aberta->windowTitle().isEmpty() ? nome : aberta->windowTitle();
    MsgBox(QString::fromUtf8("A janela \"%1\" já está aberta: feche-a antes de abri-la de novo.").arg(titulo), vbInformation);
    return true;
}

bool JanelaLivre(const QString& nome) { return Forms::exists(nome) && !JanelaJaAberta(nome); }

Form* CarregaJanelaLivre(const QString& nome) { return JanelaLivre(nome) ? Forms::load(nome) : nullptr; }

Form* CarregaJanelaNova(const QString& nome)
{
    if (!JanelaLivre(nome))
        return nullptr;
    // Loaded but not on screen, it is what a road that ended left behind (a dialog hidden to hand its
    // answer back): this road finds the window as new.
    if (Forms::isLoaded(nome) && !Forms::unload(nome))
        return nullptr;
    return Forms::load(nome);
}

bool ExisteControle(const QWidget* form, const QString& nome)
{
    // The form's controls in control order (core/forms/ControlesTag.h), names compared exactly.
    return form && Controle(form, nome) != nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Window placement

namespace {

QRect telaDe(const QWidget* w)
{
    QScreen* s = w->screen();
    if (!s)
        s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 800, 600);
}

int telaLarguraTwips(const QWidget* w) { return PixelsParaTwips(telaDe(w).width()); }
int telaAlturaTwips(const QWidget* w) { return PixelsParaTwips(telaDe(w).height()); }

QSettings posicoes()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kTituloPrograma),
                     ExecutableName());
}

QString secaoPosicao(const Form* form) { return QStringLiteral("FormPos") + form->Name(); }

// The text of a single-precision number as the regional settings write it (decimal comma).
QString textoSingle(float valor)
{
    QString t = QString::number(static_cast<double>(valor), 'g', 7);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

bool lerSingle(const QString& texto, float& valor)
{
    bool ok = false;
    const QString t = texto.trimmed();
    valor = QLocale(QLocale::Portuguese, QLocale::Brazil).toFloat(t, &ok);
    if (!ok)
        valor = QLocale::c().toFloat(t, &ok);
    return ok;
}

} // namespace

void CentralizaForm(Form* form)
{
    if (!form)
        return;
    const float h = static_cast<float>(telaAlturaTwips(form)) * 0.92f;
    if (h - static_cast<float>(form->Height()) >= 0.0f) {
        const float topo = h / 2.0f - static_cast<float>(form->Height()) / 2.0f;
        const float esquerda = static_cast<float>(telaLarguraTwips(form)) / 2.0f
                               - static_cast<float>(form->Width()) / 2.0f;
        form->move(TwipsParaPixels(esquerda), TwipsParaPixels(topo));
    }
}

bool RestauraPosicaoForm(Form* form)
{
    if (!form)
        return false;
    QSettings s = posicoes();
    s.beginGroup(secaoPosicao(form));
    float valor = 0;
    if (!lerSingle(s.value(QStringLiteral("TOP"), QString::number(form->Top())).toString(), valor))
        return false;
    form->setTop(static_cast<int>(valor));
    if (!lerSingle(s.value(QStringLiteral("LEFT"), QString::number(form->Left())).toString(), valor))
        return false;
    form->setLeft(static_cast<int>(valor));

    int topo = std::max(0, form->Top());
    int esquerda = std::max(0, form->Left());
    if (form->Height() + topo > telaAlturaTwips(form))
        topo = telaAlturaTwips(form) - form->Height();
    if (form->Width() + esquerda > telaLarguraTwips(form))
        esquerda = telaLarguraTwips(form) - form->Width();
    form->move(TwipsParaPixels(esquerda), TwipsParaPixels(topo));
    return true;
}

void SalvaPosicaoForm(Form* form)
{
    if (!form)
        return;
    QSettings s = posicoes();
    s.beginGroup(secaoPosicao(form));
    s.setValue(QStringLiteral("TOP"), textoSingle(static_cast<float>(form->Top())));
    s.setValue(QStringLiteral("LEFT"), textoSingle(static_cast<float>(form->Left())));
    s.endGroup();
    s.sync();
    lngTempoOcioso = 0;
}

void AjustaLarguraGrid(QTableView* grid)
{
    if (!grid)
        return;
    const QHeaderView* h = grid->horizontalHeader();
    int soma = 0;
    for (int i = 0; i < h->count(); ++i)
        soma += h->sectionSize(i);
    grid->resize(soma + TwipsParaPixels(300), grid->height());
}

// ---------------------------------------------------------------------------------------------------
// Key filters

void EnterParaTab(int keyAscii)
{
    if (keyAscii != 13)
        return;
    QWidget* foco = QApplication::focusWidget();
    if (!foco)
        return;
    // Sent to the window, so that a multi-line box does not take the Tab as text.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(foco->window(), &tab);
}

int FiltraCaracteres(int keyAscii)
{
    switch (keyAscii) {
    case 34: case 37: case 39: case 43: return 0;
    default: return keyAscii;
    }
}

namespace {

// The box holds whole thousands grouped by points so far ("1", "12", "1.234", "12.345"): a point typed
// now may group one more, as in "1.500,00", so it stays a point and the box's reading decides.
bool AgrupaMilhares(const QString& texto)
{
    static const QRegularExpression grupos(QStringLiteral("^[1-9][0-9]{0,2}(\\.[0-9]{3})*$"));
    return grupos.match(texto).hasMatch();
}

} // namespace

int FiltraDecimal(const QWidget*, const QString& textoAtual, int keyAscii)
{
    if (keyAscii == 13 || keyAscii == 8)
        return keyAscii;
    if (keyAscii >= '0' && keyAscii <= '9')
        return keyAscii;
    if (keyAscii != 46 && keyAscii != 44)
        return 0;
    // One decimal separator: after a comma, or after a point that groups no thousands (the decimal
    // point of "12.5"), no other is taken.
    const bool agrupa = AgrupaMilhares(textoAtual);
    if (textoAtual.contains(QLatin1Char(',')) || (textoAtual.contains(QLatin1Char('.')) && !agrupa))
        return 0;
    // A point that cannot group thousands ("3800." or a first ".") is the decimal comma.
    if (keyAscii == 46 && agrupa)
        return 46;
    return 44;
}

int FiltraBusca(int keyAscii)
{
    return keyAscii == '"' || keyAscii == '\'' || keyAscii == '+' ? 0 : keyAscii;
}

QString FiltraTextoInserido(const QString& texto, const QString& textoAtual, int filtros)
{
    // A number pasted or dropped into a number box is read as a whole, as the box shows numbers:
    // "1.234,50" goes in as 1234,50, never as the digits that survive a key-by-key filter (1,23450).
    // What the box cannot take whole (no number, a sign, a second comma) is not taken at all.
    if ((filtros & fiDecimal) && texto.size() > 1) {
        const std::optional<QString> numero = NumeroDigitadoComoCaixa(texto);
        if (!numero)
            return {};
        const QString filtrado = FiltraTextoInserido(*numero, textoAtual, filtros & ~fiDecimal);
        QString corrente = textoAtual;
        for (const QChar c : filtrado) {
            if (FiltraDecimal(nullptr, corrente, c.unicode()) != c.unicode())
                return {};
            corrente += c;
        }
        return filtrado;
    }
    QString resultado;
    QString corrente = textoAtual;
    for (const QChar c : texto) {
        int k = c.unicode();
        if (filtros & fiCaracteres)
            k = FiltraCaracteres(k);
        if (k && (filtros & fiBusca))
            k = FiltraBusca(k);
        if (k && (filtros & fiDecimal))
            k = k < 32 ? 0 : FiltraDecimal(nullptr, corrente, k);
        if (k && (filtros & fiDigitos))
            k = k >= '0' && k <= '9' ? k : 0;
        if (k) {
            resultado += QChar(k);
            corrente += QChar(k);
        }
    }
    return resultado;
}

namespace {

// The "Paste" entry of a text box's standard context menu: named "edit-paste" by newer Qt versions,
// otherwise recognised by its (translated) caption, with or without the shortcut after a tab.
QAction* acaoColar(QMenu* menu)
{
    const QString legendas[] = {QCoreApplication::translate("QLineEdit", "&Paste"),
                                QCoreApplication::translate("QWidgetTextControl", "&Paste")};
    for (QAction* a : menu->actions()) {
        if (a->objectName() == QLatin1String("edit-paste"))
            return a;
        const QString texto = a->text().section(QLatin1Char('\t'), 0, 0);
        for (const QString& l : legendas)
            if (texto == l)
                return a;
    }
    return nullptr;
}

// Attached to a text box (and to the viewport of a multi-line one): every way text gets in by the
// user passes the box's filters.
class FiltroCaixa : public QObject {
public:
    FiltroCaixa(QWidget* caixa, int filtros) : QObject(caixa), m_caixa(caixa), m_filtros(filtros) {}

    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        if (m_repassando)
            return false;
        switch (e->type()) {
        case QEvent::KeyPress: return tecla(static_cast<QKeyEvent*>(e));
        case QEvent::InputMethod: return metodoEntrada(alvo, static_cast<QInputMethodEvent*>(e));
        case QEvent::ContextMenu: return menuContexto(static_cast<QContextMenuEvent*>(e));
        case QEvent::Drop: return soltar(alvo, static_cast<QDropEvent*>(e));
        case QEvent::MouseButtonRelease: return botaoMeio(static_cast<QMouseEvent*>(e));
        default: return false;
        }
    }

private:
    QString texto() const
    {
        if (auto* le = qobject_cast<QLineEdit*>(m_caixa))
            return le->text();
        if (auto* pe = qobject_cast<QPlainTextEdit*>(m_caixa))
            return pe->toPlainText(); // as shown, not stored
        return {};
    }

    bool somenteLeitura() const
    {
        if (auto* le = qobject_cast<QLineEdit*>(m_caixa))
            return le->isReadOnly();
        if (auto* pe = qobject_cast<QPlainTextEdit*>(m_caixa))
            return pe->isReadOnly();
        return true;
    }

    void insere(const QString& t)
    {
        if (t.isEmpty() || somenteLeitura())
            return;
        if (auto* le = qobject_cast<QLineEdit*>(m_caixa))
            le->insert(t);
        else if (auto* pe = qobject_cast<QPlainTextEdit*>(m_caixa))
            pe->insertPlainText(t);
    }

    // The box's text as it will be around what goes in: a selection is replaced by it.
    QString textoForaDaSelecao() const
    {
        if (auto* le = qobject_cast<QLineEdit*>(m_caixa); le && le->hasSelectedText())
            return le->text().remove(le->selectionStart(), le->selectedText().size());
        if (auto* pe = qobject_cast<QPlainTextEdit*>(m_caixa); pe && pe->textCursor().hasSelection()) {
            const QTextCursor c = pe->textCursor();
            QString mostrado = pe->toPlainText(); // as shown, not stored
            return mostrado.remove(c.selectionStart(), c.selectionEnd() - c.selectionStart());
        }
        return texto();
    }

    void cola(QClipboard::Mode modo)
    {
        insere(FiltraTextoInserido(QGuiApplication::clipboard()->text(modo), textoForaDaSelecao(), m_filtros));
    }

    bool tecla(QKeyEvent* e)
    {
        if (e->matches(QKeySequence::Paste)) {
            cola(QClipboard::Clipboard);
            return true;
        }
        int codigo = 0;
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            codigo = 13;
        else if (e->key() == Qt::Key_Backspace)
            codigo = 8;
        else if (e->text().size() == 1 && e->text().at(0).unicode() >= 32 && e->text().at(0).unicode() != 127
                 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            codigo = e->text().at(0).unicode();
        else
            return false;   // navigation, deletion and shortcuts are not characters

        const int original = codigo;
        if (m_filtros & fiCaracteres)
            codigo = FiltraCaracteres(codigo);
        if (codigo == 13 && (m_filtros & fiEnterParaTab)) {
            EnterParaTab(13);
            return true;   // the focus has moved on: the Enter must not also press a default button
        }
        if (m_filtros & fiBusca)
            codigo = FiltraBusca(codigo);
        // A key typed over a selection replaces it: the separators the selection held are going.
        if (m_filtros & fiDecimal)
            codigo = FiltraDecimal(m_caixa->window(), textoForaDaSelecao(), codigo);
        if ((m_filtros & fiDigitos) && codigo != 8 && codigo != 13 && (codigo < '0' || codigo > '9'))
            codigo = 0;
        if (codigo == 0)
            return true;
        if (codigo == original)
            return false;
        insere(QString(QChar(codigo)));
        return true;
    }

    bool metodoEntrada(QObject* alvo, QInputMethodEvent* e)
    {
        const QString filtrado = FiltraTextoInserido(e->commitString(), textoForaDaSelecao(), m_filtros);
        if (filtrado == e->commitString())
            return false;
        QInputMethodEvent novo(e->preeditString(), e->attributes());
        novo.setCommitString(filtrado, e->replacementStart(), e->replacementLength());
        repassa(alvo, &novo);
        return true;
    }

    bool menuContexto(QContextMenuEvent* e)
    {
        QMenu* menu = nullptr;
        if (auto* le = qobject_cast<QLineEdit*>(m_caixa))
            menu = le->createStandardContextMenu();
        else if (auto* pe = qobject_cast<QPlainTextEdit*>(m_caixa))
            menu = pe->createStandardContextMenu(e->pos());
        if (!menu)
            return false;
        if (QAction* colar = acaoColar(menu)) {
            QObject::disconnect(colar, &QAction::triggered, nullptr, nullptr);
            QObject::connect(colar, &QAction::triggered, this, [this] { cola(QClipboard::Clipboard); });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(e->globalPos());
        return true;
    }

    bool soltar(QObject* alvo, QDropEvent* e)
    {
        const QMimeData* dados = e->mimeData();
        if (!dados || !dados->hasText())
            return false;
        const QString filtrado = FiltraTextoInserido(dados->text(), texto(), m_filtros);
        if (filtrado == dados->text())
            return false;
        QMimeData limpo;
        limpo.setText(filtrado);
        QDropEvent novo(e->position(), e->possibleActions(), &limpo, e->buttons(), e->modifiers());
        novo.setDropAction(e->dropAction());
        repassa(alvo, &novo);
        e->setDropAction(novo.dropAction());
        e->setAccepted(novo.isAccepted());
        return true;
    }

    bool botaoMeio(QMouseEvent* e)
    {
        if (e->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
            return false;
        if (auto* le = qobject_cast<QLineEdit*>(m_caixa))
            le->setCursorPosition(le->cursorPositionAt(e->position().toPoint()));
        else if (auto* pe = qobject_cast<QPlainTextEdit*>(m_caixa))
            pe->setTextCursor(pe->cursorForPosition(e->position().toPoint()));
        cola(QClipboard::Selection);
        return true;
    }

    void repassa(QObject* alvo, QEvent* e)
    {
        m_repassando = true;
        QApplication::sendEvent(alvo, e);
        m_repassando = false;
    }

    QWidget* m_caixa;
    int m_filtros;
    bool m_repassando = false;
};

} // namespace

namespace {
constexpr const char* kCaixaDeInteiro = "caixaDeInteiro";
}

void InstalaFiltros(QLineEdit* caixa, int filtros)
{
    if (!caixa)
        return;
    // A whole number is typed as any number; its reading refuses a fraction.
    if (filtros & fiInteiro) {
        filtros = (filtros & ~(fiInteiro | fiDigitos)) | fiDecimal;
        caixa->setProperty(kCaixaDeInteiro, true);
    }
    caixa->installEventFilter(new FiltroCaixa(caixa, filtros));
    if (filtros & fiDecimal)
        MarcaCaixaDeNumero(caixa);
}

void InstalaFiltros(QPlainTextEdit* caixa, int filtros)
{
    if (!caixa)
        return;
    auto* f = new FiltroCaixa(caixa, filtros);
    caixa->installEventFilter(f);
    // Mouse, drops and the context menu arrive at the viewport.
    caixa->viewport()->installEventFilter(f);
}

void InstalaFiltros(QComboBox* caixa, int filtros)
{
    if (caixa && caixa->lineEdit())
        InstalaFiltros(caixa->lineEdit(), filtros);
}

// ---------------------------------------------------------------------------------------------------
// Number boxes read for a save

namespace {
constexpr const char* kCaixaDeNumero = "caixaDeNumero";
}

void MarcaCaixaDeNumero(QWidget* caixa)
{
    if (caixa)
        caixa->setProperty(kCaixaDeNumero, true);
}

bool CaixaDeNumero(const QWidget* caixa) { return caixa && caixa->property(kCaixaDeNumero).toBool(); }

bool CaixaDeInteiro(const QWidget* caixa) { return caixa && caixa->property(kCaixaDeInteiro).toBool(); }
