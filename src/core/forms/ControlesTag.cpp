#include "core/forms/ControlesTag.h"

#include "core/text/Runtime.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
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

// What DefineTexto gave a multi-line box, and what the box showed of it (its line ends made its own).
constexpr const char* kTextoDado = "_textoDado";
constexpr const char* kTextoMostrado = "_textoMostrado";

QString textoMultilinha(const QWidget* caixa, const QString& mostrado)
{
    if (caixa->property(kTextoMostrado).toString() == mostrado && caixa->property(kTextoDado).isValid())
        return caixa->property(kTextoDado).toString();
    QString comCRLF = mostrado;
    return comCRLF.replace(u'\n', QStringLiteral("\r\n"));
}

} // namespace

QString Texto(const QWidget* caixa)
{
    if (auto* l = qobject_cast<const QLineEdit*>(caixa))
        return l->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(caixa))
        return textoMultilinha(p, p->toPlainText());
    if (auto* t = qobject_cast<const QTextEdit*>(caixa))
        return textoMultilinha(t, t->toPlainText());
    return {};
}

void DefineTexto(QWidget* caixa, const QString& texto)
{
    if (auto* l = qobject_cast<QLineEdit*>(caixa)) {
        l->setText(texto);
        return;
    }
    QString mostrado;
    if (auto* p = qobject_cast<QPlainTextEdit*>(caixa)) {
        p->setPlainText(texto);
        mostrado = p->toPlainText();
    } else if (auto* t = qobject_cast<QTextEdit*>(caixa)) {
        t->setPlainText(texto);
        mostrado = t->toPlainText();
    } else {
        return;
    }
    caixa->setProperty(kTextoDado, texto);
    caixa->setProperty(kTextoMostrado, mostrado);
}

void AdicionaItem(QComboBox* combo, const QString& texto, int itemData)
{
    combo->addItem(texto, itemData);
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
