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

    // The names of the windows closed so far, in the order they came up.
    const QStringList& fechadas() const { return m_fechadas; }

    // While one lives, the watchers made before it leave modal windows alone: a test that goes on, from
    // inside a window it watches, into windows opened further along the road watches those itself.
    class Suspensao {
    public:
        Suspensao() : m_antes(limite()) { limite() = geracao(); }
        ~Suspensao() { limite() = m_antes; }
        Suspensao(const Suspensao&) = delete;
        Suspensao& operator=(const Suspensao&) = delete;

    private:
        int m_antes;
    };

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        if (e->type() != QEvent::Show || m_geracao <= limite())
            return false;
        auto* d = qobject_cast<QDialog*>(alvo);
        if (!d || !d->isModal() || m_esperada(d))
            return false;
        m_fechadas << d->objectName();
        QPointer<QDialog> p(d);
        QTimer::singleShot(0, d, [p] {
            if (p)
                p->reject();
        });
        return false;
    }

private:
    static int& geracao()
    {
        static int g = 0;
        return g;
    }
    static int& limite()
    {
        static int l = 0;
        return l;
    }

    std::function<bool(QDialog*)> m_esperada;
    QStringList m_fechadas;
    int m_geracao = ++geracao();
};
