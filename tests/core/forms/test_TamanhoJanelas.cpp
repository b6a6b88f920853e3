// Every window of the program opens on a 1366x768 screen: at its default size it is at most 1366
// pixels wide and 740 tall (the rest is the task bar), and every button it shows lies inside it or
// inside a part of it that scrolls.
#include "GuardaEstado.h"
#include "TestDatabases.h"

#include "core/app/Globals.h"
#include "core/forms/Form.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "shell/modDireitos.h"
#include "shell/modMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr int kLarguraTela = 1366;
constexpr int kAlturaUtil = 740;

// A modal window some other window opens while it loads or shows (a login, a question of its own)
// is closed at once: nobody is there to answer it.
class FechaModaisAlheios : public QObject {
public:
    explicit FechaModaisAlheios(QPointer<QWidget>& emTeste) : m_emTeste(emTeste) { qApp->installEventFilter(this); }
    ~FechaModaisAlheios() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        if (e->type() == QEvent::Show) {
            auto* d = qobject_cast<QDialog*>(alvo);
            if (d && d != m_emTeste && d->isModal()) {
                QPointer<QDialog> p(d);
                QTimer::singleShot(0, d, [p] {
                    if (p)
                        p->reject();
                });
            }
        }
        return false;
    }

private:
    QPointer<QWidget>& m_emTeste;
};

// Inside a scroll area a button is reached by scrolling.
bool rola(const QWidget* w, const QWidget* janela)
{
    for (const QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
        if (qobject_cast<const QScrollArea*>(p))
            return true;
    return false;
}

} // namespace

TEST(TamanhoJanelas, EveryRegisteredWindowFitsA1366x768ScreenWithItsButtonsInside)
{
    GuardaEstado estado;
    TestDatabases dbs;
    lngIDUsuario = 1;
    lngDireitosUsuario = kTodosDireitos;
    lngConfiguracao = 0;   // every module offered: every button in sight
    strNomeUsuario = QStringLiteral("admin");
    mensagens::setScripted(true);
    // Guarded: a window may close itself while it opens (the bill-interface window without a point).
    QPointer<QWidget> emTeste;
    FechaModaisAlheios fecha(emTeste);

    // The main window last: unloading it ends the program and closes the connections.
    QStringList nomes = Forms::registered();
    ASSERT_GT(nomes.size(), 50);
    nomes.removeAll(QStringLiteral("frmMenu"));
    nomes.append(QStringLiteral("frmMenu"));
    for (const QString& nome : nomes) {
        SCOPED_TRACE(nome.toStdString());
        mensagens::clear();
        QPointer<Form> f = Forms::load(nome);
        ASSERT_NE(f, nullptr);
        emTeste = f.data();
        // Shown and made the active window, as the program opens it (some lay out their buttons then).
        f->show();
        if (f)
            f->activateWindow();
        QTest::qWaitFor([&f] { return !f || f->isActiveWindow(); }, 1000);
        QApplication::processEvents();
        if (f && Forms::find(nome) == f && f->isVisible()) {
            // Every tab shown in turn: a window must not outgrow the screen on another tab either.
            for (QTabBar* abas : f->findChildren<QTabBar*>()) {
                if (!f || !abas->isVisibleTo(f))
                    continue;
                for (int i = abas->count() - 1; f && i >= 0; --i) {
                    abas->setCurrentIndex(i);
                    QApplication::processEvents();
                    if (f)
                        EXPECT_LE(f->frameGeometry().height(), kAlturaUtil) << "tab " << abas->tabText(i).toStdString();
                }
            }
        }
        if (f && Forms::find(nome) == f && f->isVisible()) {
            const QSize tamanho = f->frameGeometry().size();
            EXPECT_LE(tamanho.width(), kLarguraTela);
            EXPECT_LE(tamanho.height(), kAlturaUtil);
            for (QAbstractButton* b : f->findChildren<QAbstractButton*>()) {
                if (!b->isVisibleTo(f) || b->size().isEmpty() || rola(b, f))
                    continue;
                const QRect r(b->mapTo(f, QPoint(0, 0)), b->size());
                EXPECT_TRUE(f->rect().contains(r))
                    << b->objectName().toStdString() << " " << b->text().toStdString() << " at " << r.x() << "," << r.y()
                    << " " << r.width() << "x" << r.height() << " in " << f->width() << "x" << f->height();
            }
        }
        emTeste = nullptr;
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ReiniciaEstadoPrograma();
}
