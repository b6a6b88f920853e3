#pragma once
// A modal window that another window opens by itself while a test drives it (a login, a question of
// its own) is closed at once: nobody is there to answer it. The windows the test expects are left
// alone: the one under test (a widget the test points at) or those of the names given.
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

class FechaModaisAlheios : public QObject {
public:
    explicit FechaModaisAlheios(QPointer<QWidget>& emTeste)
        : m_esperada([&emTeste](QDialog* d) { return d == emTeste; })
    {
        qApp->installEventFilter(this);
    }
    explicit FechaModaisAlheios(QStringList esperadas)
        : m_esperada([nomes = std::move(esperadas)](QDialog* d) { return nomes.contains(d->objectName()); })
    {
        qApp->installEventFilter(this);
    }
    ~FechaModaisAlheios() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        if (e->type() != QEvent::Show)
            return false;
        auto* d = qobject_cast<QDialog*>(alvo);
        if (!d || !d->isModal() || m_esperada(d))
            return false;
        QPointer<QDialog> p(d);
        QTimer::singleShot(0, d, [p] {
            if (p)
                p->reject();
        });
        return false;
    }

private:
    std::function<bool(QDialog*)> m_esperada;
};
