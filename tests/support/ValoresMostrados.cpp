#include "ValoresMostrados.h"

#include "core/forms/LeituraIncompleta.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

#include <algorithm>

namespace {

const QString kLista = QStringLiteral("[]: ");
const QString kOpcao = QStringLiteral("[opção]: ");

// The text of a value on one line: the line breaks of a multi-line text kept visible.
QString umaLinha(QString t) { return t.replace(QStringLiteral("\r\n"), QStringLiteral("\\n")).replace(u'\n', QStringLiteral("\\n")).replace(u'\r', QStringLiteral("\\n")); }

// The rows of a model under `pai`, each its cells in the view's column order, the hidden ones left out;
// the rows of a tree after their parent, indented.
void linhasDoModelo(const QAbstractItemView* v, const QModelIndex& pai, const QString& recuo, const QString& nome, QStringList& r)
{
    const QAbstractItemModel* m = v->model();
    const auto* tabela = qobject_cast<const QTableView*>(v);
    const auto* arvore = qobject_cast<const QTreeView*>(v);
    for (int i = 0; i < m->rowCount(pai); ++i) {
        QStringList celulas;
        for (int c = 0; c < m->columnCount(pai); ++c) {
            if ((tabela && tabela->isColumnHidden(c)) || (arvore && arvore->isColumnHidden(c)))
                continue;
            celulas << umaLinha(m->index(i, c, pai).data(Qt::DisplayRole).toString());
        }
        r << nome + kLista + recuo + celulas.join(QStringLiteral(" | "));
        const QModelIndex filho = m->index(i, 0, pai);
        if (arvore && m->hasChildren(filho))
            linhasDoModelo(v, filho, recuo + QStringLiteral("  "), nome, r);
    }
}

// The captions of a view's columns, as its header shows them.
QString cabecalhos(const QAbstractItemView* v)
{
    const QAbstractItemModel* m = v->model();
    QStringList r;
    for (int c = 0; c < m->columnCount(); ++c)
        if (const auto* t = qobject_cast<const QTableView*>(v); !t || !t->isColumnHidden(c))
            r << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return r.join(QStringLiteral(" | "));
}

class Leitor {
public:
    explicit Leitor(const QWidget* janela) : m_janela(janela) {}
    QStringList le()
    {
        m_r << QStringLiteral("(título): ") + m_janela->windowTitle();
        visita(m_janela);
        return m_r;
    }

private:
    // A control's name in the lines: its object name, else its class and its place among the unnamed
    // controls of that class.
    QString nome(const QWidget* w)
    {
        if (!w->objectName().isEmpty())
            return w->objectName();
        const QString classe = QString::fromLatin1(w->metaObject()->className());
        return classe + u'#' + QString::number(m_semNome[classe]++);
    }
    static QString estado(const QWidget* w) { return w->isEnabled() ? QString() : QStringLiteral(" (desabilitado)"); }

    void visita(const QWidget* pai)
    {
        for (QObject* o : pai->children()) {
            const auto* w = qobject_cast<const QWidget*>(o);
            if (!w || w->isWindow())
                continue;
            // Hidden by the window (a panel it does not use), unless a tab or a page of a stack holds it
            // out of sight only until its user turns to it.
            if (w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->isHidden()
                && !qobject_cast<const QStackedWidget*>(w->parentWidget()))
                continue;
            if (!folha(w))
                visita(w);
        }
    }

    // Reads a control that shows a value; false for a container, whose controls are read in turn.
    bool folha(const QWidget* w)
    {
        if (const auto* c = qobject_cast<const QComboBox*>(w)) {
            const QString n = nome(c);
            m_r << n + QStringLiteral(": ") + umaLinha(c->currentText()) + estado(c);
            for (int i = 0; i < c->count(); ++i)
                m_r << n + kOpcao + umaLinha(c->itemText(i));
            return true;
        }
        if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
            m_r << nome(e) + QStringLiteral(": ") + umaLinha(e->text()) + estado(e);
            return true;
        }
        if (const auto* t = qobject_cast<const QPlainTextEdit*>(w)) {
            m_r << nome(t) + QStringLiteral(": ") + umaLinha(t->toPlainText()) + estado(t);
            return true;
        }
        if (const auto* t = qobject_cast<const QTextEdit*>(w)) {
            m_r << nome(t) + QStringLiteral(": ") + umaLinha(t->toPlainText()) + estado(t);
            return true;
        }
        if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w)) {
            m_r << nome(s) + QStringLiteral(": ") + s->text() + estado(s);
            return true;
        }
        if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            const QString marca = b->isCheckable() ? (b->isChecked() ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) : QString();
            m_r << nome(b) + QStringLiteral(": ") + marca + umaLinha(b->text()) + estado(b);
            return true;
        }
        if (const auto* l = qobject_cast<const QLabel*>(w)) {
            if (!l->text().isEmpty())
                m_r << nome(l) + QStringLiteral(": ") + umaLinha(l->text());
            return true;
        }
        if (const auto* v = qobject_cast<const QAbstractItemView*>(w)) {
            if (!v->model())
                return true;
            const QString n = nome(v);
            m_r << n + QStringLiteral(": ") + cabecalhos(v) + estado(v);
            linhasDoModelo(v, QModelIndex(), QString(), n, m_r);
            return true;
        }
        // Scroll bars and the parts of a view say nothing of the data.
        return qobject_cast<const QScrollBar*>(w) || qobject_cast<const QHeaderView*>(w);
    }

    const QWidget* m_janela;
    QStringList m_r;
    QMap<QString, int> m_semNome;
};

// The program's windows in sight, by name.
QList<QWidget*> janelasVisiveis()
{
    QList<QWidget*> r;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (qobject_cast<QDialog*>(w) || qobject_cast<QMainWindow*>(w) || !w->objectName().isEmpty()))
            r << w;
    std::stable_sort(r.begin(), r.end(), [](const QWidget* a, const QWidget* b) { return a->objectName() < b->objectName(); });
    return r;
}

} // namespace

QStringList ValoresMostrados(const QWidget* janela) { return Leitor(janela).le(); }

bool EntradaDeLista(const QString& linha) { return linha.contains(kLista); }

QStringList ValoresDasJanelas()
{
    QStringList r;
    for (const QWidget* w : janelasVisiveis())
        r << QStringLiteral("== ") + w->objectName() << ValoresMostrados(w);
    return r;
}

bool JanelaMarcadaIncompleta()
{
    for (const QWidget* w : janelasVisiveis()) {
        if (LeituraIncompleta(w))
            return true;
        const QList<QWidget*> controles = w->findChildren<QWidget*>();
        if (std::any_of(controles.cbegin(), controles.cend(), [](const QWidget* c) { return LeituraIncompleta(c); }))
            return true;
    }
    return false;
}
