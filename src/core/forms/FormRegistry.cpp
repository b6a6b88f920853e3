#include "core/forms/FormRegistry.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QPointer>

// Lets the registry run the protected load hook.
class FormsAccess {
public:
    static void carrega(Form* f) { f->Form_Load(); }
};

namespace {

QHash<QString, Forms::Fabrica>& fabricas()
{
    static QHash<QString, Forms::Fabrica> f;
    return f;
}

// Loaded forms, oldest first (the order the forms collection of the old run-time kept).
QList<QPointer<Form>>& carregados()
{
    static QList<QPointer<Form>> l;
    return l;
}

} // namespace

namespace Forms {

namespace detail {

void entra(Form* form)
{
    if (find(form->objectName()))
        qWarning("Forms: a second form named %s was created", qPrintable(form->objectName()));
    carregados().append(form);
}

void retira(Form* form)
{
    auto& l = carregados();
    l.removeIf([form](const QPointer<Form>& p) { return p.isNull() || p.data() == form; });
}

} // namespace detail

void registra(const QString& nome, Fabrica fabrica) { fabricas().insert(nome, std::move(fabrica)); }

void desregistra(const QString& nome) { fabricas().remove(nome); }

Form* find(const QString& nome)
{
    for (const QPointer<Form>& p : carregados())
        if (p && p->objectName() == nome)
            return p.data();
    return nullptr;
}

Form* load(const QString& nome)
{
    if (Form* f = find(nome))
        return f;
    const auto it = fabricas().constFind(nome);
    if (it == fabricas().constEnd())
        return nullptr;
    Form* f = (*it)();
    if (!f)
        return nullptr;
    if (f->objectName() != nome)
        f->setObjectName(nome);
    FormsAccess::carrega(f);
    return f;
}

void adopt(Form* form)
{
    if (form)
        FormsAccess::carrega(form);
}

bool isLoaded(const QString& nome) { return find(nome) != nullptr; }

bool exists(const QString& nome) { return fabricas().contains(nome) || isLoaded(nome); }

QStringList registered()
{
    QStringList nomes = fabricas().keys();
    nomes.sort();
    return nomes;
}

bool unload(const QString& nome)
{
    Form* f = find(nome);
    return !f || f->unload();
}

bool unloadAll(const QStringList& exceto)
{
    bool todos = true;
    const QList<QPointer<Form>> copia = carregados();
    for (auto it = copia.crbegin(); it != copia.crend(); ++it) {
        const QPointer<Form>& p = *it;
        if (p && !exceto.contains(p->objectName()) && !p->unload())
            todos = false;
    }
    return todos;
}

bool closeAll(const QStringList& exceto)
{
    bool todos = true;
    const QList<QPointer<Form>> copia = carregados();
    for (auto it = copia.crbegin(); it != copia.crend(); ++it) {
        const QPointer<Form>& p = *it;
        if (!p || exceto.contains(p->objectName()))
            continue;
        // The event itself, not QWidget::close(): a window never shown has no native window to close,
        // and the event reaches the editors' question and the form's unload either way.
        QCloseEvent fecha;
        QCoreApplication::sendEvent(p, &fecha);
        if (p && carregados().contains(p))
            todos = false;
    }
    return todos;
}

QStringList loaded()
{
    QStringList nomes;
    for (const QPointer<Form>& p : carregados())
        if (p)
            nomes << p->objectName();
    return nomes;
}

} // namespace Forms
