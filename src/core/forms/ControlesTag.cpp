#include "core/forms/ControlesTag.h"

#include "core/text/Runtime.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace {

const char* const kTag = "Tag";
const char* const kIndex = "Index";

// Composite widgets whose inner widgets are parts of one control, not controls of the form.
bool ehFolha(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
        || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w);
}

void percorre(const QWidget* pai, QList<QWidget*>& saida)
{
    for (QObject* filho : pai->children()) {
        auto* w = qobject_cast<QWidget*>(filho);
        if (!w || w->isWindow())
            continue; // dialogs and popups owned by the form are forms of their own
        saida.append(w);
        if (!ehFolha(w))
            percorre(w, saida);
    }
}

} // namespace

TipoControle TipoDe(const QWidget* controle)
{
    if (qobject_cast<const QLineEdit*>(controle) || qobject_cast<const QPlainTextEdit*>(controle)
        || qobject_cast<const QTextEdit*>(controle))
        return TipoControle::CaixaTexto;
    if (qobject_cast<const QComboBox*>(controle))
        return TipoControle::Combo;
    if (qobject_cast<const QDateTimeEdit*>(controle))
        return TipoControle::Data;
    return TipoControle::Outro;
}

QString Tag(const QWidget* controle)
{
    return controle->property(kTag).toString();
}

void DefineTag(QWidget* controle, const QString& tag)
{
    controle->setProperty(kTag, tag);
}

int Indice(const QWidget* controle)
{
    const QVariant v = controle->property(kIndex);
    return v.isValid() ? v.toInt() : -1;
}

void DefineIndice(QWidget* controle, int indice)
{
    controle->setProperty(kIndex, indice);
}

QList<QWidget*> Controles(const QWidget* form)
{
    QList<QWidget*> saida;
    percorre(form, saida);
    return saida;
}

QList<QWidget*> ControlArray(const QWidget* form, const QString& nome)
{
    QList<QWidget*> membros;
    for (QWidget* w : Controles(form))
        if (w->objectName() == nome && Indice(w) >= 0)
            membros.append(w);
    std::stable_sort(membros.begin(), membros.end(),
                     [](const QWidget* a, const QWidget* b) { return Indice(a) < Indice(b); });
    return membros;
}

QWidget* Controle(const QWidget* form, const QString& nome, int indice)
{
    for (QWidget* w : Controles(form))
        if (w->objectName() == nome && (indice < 0 || Indice(w) == indice))
            return w;
    return nullptr;
}

namespace {

// What DefineTexto gave a multi-line box, and the box's own text of it right after (its line ends made
// the box's paragraph marks).
constexpr const char* kTextoDado = "_textoDado";
constexpr const char* kTextoMostrado = "_textoMostrado";

// The box's text as its document holds it: no character replaced (a non-breaking space stays one), every
// line end a paragraph or line separator.
QString textoDaCaixa(const QWidget* caixa)
{
    if (auto* p = qobject_cast<const QPlainTextEdit*>(caixa))
        return p->document()->toRawText();
    if (auto* t = qobject_cast<const QTextEdit*>(caixa))
        return t->document()->toRawText();
    return {};
}

bool fimDeLinha(QChar c)
{
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// Text the user typed, as it is stored: every line ends with CR LF.
QString comCRLF(QStringView mostrado)
{
    QString s;
    s.reserve(mostrado.size());
    for (const QChar c : mostrado) {
        if (fimDeLinha(c))
            s += QStringLiteral("\r\n");
        else
            s += c;
    }
    return s;
}

// Where in `dado` each character the box shows of it begins, and one position more for the end: the
// box makes one paragraph mark of a CR LF and one character of every other character.
QList<qsizetype> origens(QStringView dado)
{
    QList<qsizetype> inicio;
    inicio.reserve(dado.size() + 1);
    for (qsizetype i = 0; i < dado.size(); ++i) {
        inicio.append(i);
        if (dado[i] == u'\r' && i + 1 < dado.size() && dado[i + 1] == u'\n')
            ++i;
    }
    inicio.append(dado.size());
    return inicio;
}

// Where two texts differ: the characters they begin with alike, and those they end with alike after
// that (what changed lies between).
std::pair<qsizetype, qsizetype> trechoMudado(const QString& antes, const QString& agora)
{
    const qsizetype menor = qMin(antes.size(), agora.size());
    qsizetype prefixo = 0;
    while (prefixo < menor && antes[prefixo] == agora[prefixo])
        ++prefixo;
    qsizetype sufixo = 0;
    while (sufixo < menor - prefixo && antes[antes.size() - 1 - sufixo] == agora[agora.size() - 1 - sufixo])
        ++sufixo;
    return {prefixo, sufixo};
}

// The text as stored: what the box was given, with only what changed since replaced by what the box now
// holds there (typed lines ending with CR LF); everything around an edit keeps its own characters.
QString textoMultilinha(const QWidget* caixa)
{
    const QString agora = textoDaCaixa(caixa);
    const QVariant dadoGuardado = caixa->property(kTextoDado);
    if (!dadoGuardado.isValid())
        return comCRLF(agora);
    const QString dado = dadoGuardado.toString();
    const QVariant mostrado = caixa->property(kTextoMostrado);
    // Not yet known while DefineTexto fills the box: it is filling it with exactly that text.
    if (!mostrado.isValid())
        return dado;
    const QString antes = mostrado.toString();
    if (agora == antes)
        return dado;
    const QList<qsizetype> inicio = origens(dado);
    if (inicio.size() != antes.size() + 1)
        return comCRLF(agora);   // a box that made more of the text than that: nothing to keep
    const auto [prefixo, sufixo] = trechoMudado(antes, agora);
    return dado.left(inicio[prefixo]) + comCRLF(QStringView(agora).mid(prefixo, agora.size() - prefixo - sufixo))
           + dado.mid(inicio[antes.size() - sufixo]);
}

} // namespace

QString Texto(const QWidget* caixa)
{
    if (auto* l = qobject_cast<const QLineEdit*>(caixa))
        return l->text();
    if (qobject_cast<const QPlainTextEdit*>(caixa) || qobject_cast<const QTextEdit*>(caixa))
        return textoMultilinha(caixa);
    return {};
}

void DefineTexto(QWidget* caixa, const QString& texto)
{
    if (auto* l = qobject_cast<QLineEdit*>(caixa)) {
        l->setText(texto);
        return;
    }
    auto* simples = qobject_cast<QPlainTextEdit*>(caixa);
    auto* rica = qobject_cast<QTextEdit*>(caixa);
    if (!simples && !rica)
        return;
    // The text is in place before the box says it changed, so whoever reads the box then reads it.
    caixa->setProperty(kTextoDado, texto);
    caixa->setProperty(kTextoMostrado, QVariant());
    if (simples)
        simples->setPlainText(texto);
    else
        rica->setPlainText(texto);
    caixa->setProperty(kTextoMostrado, textoDaCaixa(caixa));
}

void DefineTextoGuardado(QLineEdit* caixa, const QString& texto)
{
    if (texto.size() > caixa->maxLength())
        caixa->setMaxLength(int(texto.size()));
    DefineTexto(caixa, texto);
}

namespace {

// The limit LimitaTexto gave a box, and the box's text once what last came in was taken: its length as
// stored, and the document's own text.
constexpr const char* kLimiteTexto = "_limiteTexto";
constexpr const char* kTamanhoAceito = "_tamanhoAceito";
constexpr const char* kDocumentoAceito = "_documentoAceito";

void aceitaTexto(QPlainTextEdit* caixa)
{
    caixa->setProperty(kTamanhoAceito, Texto(caixa).size());
    caixa->setProperty(kDocumentoAceito, textoDaCaixa(caixa));
}

// Takes off the end of what came in since the last accepted text as much as goes beyond `permitido`
// (the box's text counted as stored); the rest of the text stays as it was, the cursor after what stayed.
void tiraExcesso(QPlainTextEdit* caixa, qsizetype permitido)
{
    const QString antes = caixa->property(kDocumentoAceito).toString();
    const QString agora = textoDaCaixa(caixa);
    const auto [prefixo, sufixo] = trechoMudado(antes, agora);
    qsizetype fim = agora.size() - sufixo; // the end of what came in
    const QSignalBlocker bloqueio(caixa);
    QTextCursor cursor(caixa->document());
    for (qsizetype excesso = Texto(caixa).size() - permitido; excesso > 0 && fim > prefixo;
         excesso = Texto(caixa).size() - permitido) {
        // A character of the box is one or two as stored (a line end): never more to take than that.
        const qsizetype tira = qMin(fim - prefixo, qMax<qsizetype>(1, excesso / 2));
        cursor.setPosition(int(fim - tira));
        cursor.setPosition(int(fim), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        fim -= tira;
        // The next key goes where the user was typing.
        caixa->setTextCursor(cursor);
    }
}

} // namespace

void LimitaTexto(QPlainTextEdit* caixa, int maximo)
{
    caixa->setProperty(kLimiteTexto, maximo);
    aceitaTexto(caixa);
    QObject::connect(caixa, &QPlainTextEdit::textChanged, caixa, [caixa, maximo] {
        // A text the program gives the box (DefineTexto) is kept whole, also beyond the limit.
        const bool dadoPeloPrograma = !caixa->property(kTextoMostrado).isValid() && caixa->property(kTextoDado).isValid();
        // What is typed or pasted makes the text no longer than the limit, or than it already was.
        const qsizetype permitido = qMax(qsizetype(maximo), caixa->property(kTamanhoAceito).value<qsizetype>());
        if (!dadoPeloPrograma && Texto(caixa).size() > permitido)
            tiraExcesso(caixa, permitido);
        aceitaTexto(caixa);
    });
}

int LimiteTexto(const QWidget* caixa)
{
    if (auto* linha = qobject_cast<const QLineEdit*>(caixa))
        return linha->maxLength();
    if (auto* combo = qobject_cast<const QComboBox*>(caixa))
        return combo->lineEdit() ? combo->lineEdit()->maxLength() : -1;
    const QVariant limite = caixa->property(kLimiteTexto);
    return limite.isValid() ? limite.toInt() : -1;
}

namespace {

// Runs `acrescenta` (entries added to `combo`) keeping the choice as it was: Qt chooses the first
// entry of a combo that had none; that choice is taken back unseen, so nothing reacts to an entry
// nobody chose.
template <class F>
void semEscolher(QComboBox* combo, F acrescenta)
{
    if (combo->currentIndex() >= 0) {
        acrescenta();
        return;
    }
    const QSignalBlocker bloqueio(combo);
    acrescenta();
    combo->setCurrentIndex(-1);
}

} // namespace

void AdicionaItem(QComboBox* combo, const QString& texto, const QVariant& itemData)
{
    semEscolher(combo, [&] { combo->addItem(texto, itemData); });
}

void AdicionaItens(QComboBox* combo, const QStringList& textos)
{
    semEscolher(combo, [&] { combo->addItems(textos); });
}

void InsereItem(QComboBox* combo, int posicao, const QString& texto, const QVariant& itemData)
{
    semEscolher(combo, [&] { combo->insertItem(posicao, texto, itemData); });
}

int ItemData(const QComboBox* combo, int i)
{
    return combo->itemData(i, Qt::UserRole).toInt();
}

QDateTime ValorData(const QWidget* controle)
{
    // The picker's day and time as shown, not its value in the local zone.
    if (auto* d = qobject_cast<const QDateTimeEdit*>(controle))
        return rt::DataHora(d->date(), d->time());
    return {};
}

bool Habilitado(const QWidget* controle)
{
    return !controle->testAttribute(Qt::WA_ForceDisabled);
}
