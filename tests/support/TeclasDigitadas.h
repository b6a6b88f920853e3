#pragma once
// Keys typed into a window as a person types them, through the window system (QWindow: shortcuts and
// mnemonics are looked up first, then the focused control gets the key), and the mnemonics a window
// offers to Alt.
//
//   DigitaAlt(editor, u'S');          // Alt down, S, Alt up
//   DigitaNaCaixa(caixa, "1.500,00"); // the box's text replaced key by key
//   DigitaEnter(editor);              // Enter on whatever holds the focus
//   for (QAbstractButton* b : BotoesSalvar(editor)) ...
#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QChar>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMenuBar>
#include <QRegularExpression>
#include <QString>
#include <QTabBar>
#include <QTest>
#include <QWidget>
#include <QWindow>

// The letter Alt takes to a caption ("&Salvar" -> 'S', "Re&tificar" -> 'T'), in upper case; a null
// QChar when the caption has none ("&&" is an ampersand, not a mnemonic).
inline QChar LetraDoMnemonico(const QString& texto)
{
    for (qsizetype i = 0; i + 1 < texto.size(); ++i) {
        if (texto.at(i) != u'&')
            continue;
        if (texto.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        return texto.at(i + 1).toUpper();
    }
    return QChar();
}

// Alt+letter typed key by key into the window that holds `janela`: Alt down, the letter, Alt up.
inline void DigitaAlt(QWidget* janela, QChar letra)
{
    QWindow* w = janela->window()->windowHandle();
    const auto tecla = Qt::Key(letra.toUpper().unicode());
    QTest::keyPress(w, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(w, tecla, Qt::AltModifier);
    QTest::keyRelease(w, Qt::Key_Alt, Qt::NoModifier);
}

// Enter typed into the window that holds `janela` (the main keyboard's, or the keypad's).
inline void DigitaEnter(QWidget* janela, bool teclado = false)
{
    QWindow* w = janela->window()->windowHandle();
    if (teclado)
        QTest::keyClick(w, Qt::Key_Enter, Qt::KeypadModifier);
    else
        QTest::keyClick(w, Qt::Key_Return);
}

// Who answers an Alt+letter in a window: a button, a label's buddy, a group box, a tab, a menu.
struct Mnemonico {
    QChar letra;
    const QObject* dono;
    QString texto;
};

// Every mnemonic of the window, whatever its controls' state now: a control hidden or disabled in one
// mode of the window is shown or enabled in another.
inline QList<Mnemonico> MnemonicosDaJanela(const QWidget* janela)
{
    QList<Mnemonico> r;
    const auto poe = [&r](const QObject* dono, const QString& texto) {
        const QChar letra = LetraDoMnemonico(texto);
        if (!letra.isNull())
            r.append({letra, dono, texto});
    };
    for (const QWidget* w : janela->findChildren<QWidget*>()) {
        if (w->window() != janela)
            continue;
        if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            poe(b, b->text());
        else if (const auto* l = qobject_cast<const QLabel*>(w); l && l->buddy())
            poe(l, l->text());
        else if (const auto* g = qobject_cast<const QGroupBox*>(w))
            poe(g, g->title());
        else if (const auto* t = qobject_cast<const QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                poe(t, t->tabText(i));
        } else if (const auto* m = qobject_cast<const QMenuBar*>(w)) {
            for (const QAction* a : m->actions())
                poe(m, a->text());
        }
    }
    return r;
}

// The window's save buttons, by what they say or are named: "Salvar"/"Gravar" first in the caption,
// or a name cmdSalvar, btnSalvar, cmd_salvar, cmdGravar ...
inline QList<QAbstractButton*> BotoesSalvar(const QWidget* janela)
{
    static const QRegularExpression legenda(QStringLiteral("^(salvar|gravar)\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression nome(QStringLiteral("^(cmd|btn)_?(salva|grava)"), QRegularExpression::CaseInsensitiveOption);
    QList<QAbstractButton*> r;
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>()) {
        if (b->window() != janela)
            continue;
        const QString texto = QString(b->text()).remove(u'&').trimmed();
        if (legenda.match(texto).hasMatch() || nome.match(b->objectName()).hasMatch())
            r.append(b);
    }
    return r;
}

// Takes away what pressing the button does (its own connections, its group's), so that a test can
// press every button of a window and only count the presses.
inline void DesarmaBotao(QAbstractButton* b)
{
    QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
    QObject::disconnect(b, &QAbstractButton::pressed, nullptr, nullptr);
    QObject::disconnect(b, &QAbstractButton::released, nullptr, nullptr);
    QObject::disconnect(b, &QAbstractButton::toggled, nullptr, nullptr);
    if (QButtonGroup* g = b->group())
        QObject::disconnect(g, nullptr, nullptr, nullptr);
}

// A box's text replaced as a person types it: the box entered, its text selected and deleted, then the
// text key by key (the box's key filters act); the focus stays in the box, as a button press finds it.
inline void DigitaNaCaixa(QLineEdit* caixa, const QString& texto)
{
    caixa->setFocus();
    caixa->selectAll();
    QTest::keyClick(caixa, Qt::Key_Delete);
    QTest::keyClicks(caixa, texto);
}
