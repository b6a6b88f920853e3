#pragma once
// The leaving routines of a window's boxes (what leaving a box does: lay out or check what was typed),
// one mechanism for every window; a form registers them with Form::AoSairDaCaixa.
//
// A routine runs when the focus leaves its box for another control of the window (not when a list
// opens or another window takes the focus), and before every route that saves acts, since none of
// them moves the focus out of the box: a button pressed with the mouse (a picture button takes no
// focus) or by its mnemonic, Enter on the window's default button, the close question's save
// (PerguntaAoFechar). So what a save reads is what tabbing out would have left in the box. A routine
// answers false when it refused what the box holds (it told the user and took the focus back): the
// button, Enter or the save then does nothing.
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class Form;

class SaidasDeCaixa : public QObject {
public:
    explicit SaidasDeCaixa(Form* form);

    // `aposMudarFoco`: when the focus moves, the routine runs once it has moved on (a routine that may
    // take the focus back); a save route runs it at once. Routines of one box run in the order they
    // were registered, up to the first that refuses.
    void registra(QWidget* caixa, std::function<bool()> rotina, bool aposMudarFoco);
    // The routine of the box the window's focus is in, and one a move of the focus has left waiting;
    // false when one refused.
    bool saiDaCaixaEmFoco();

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    struct Rotinas {
        QList<std::function<bool()>> rotinas;
        bool aposMudarFoco = false;
    };
    bool roda(QWidget* caixa);

    Form* m_form;
    QHash<QWidget*, Rotinas> m_rotinas;
    // A box left by a move of the focus whose routine waits for the move to end.
    QPointer<QWidget> m_pendente;
    // A box whose routine refused while the focus was moving out of it, until that move has ended:
    // the button whose press moved the focus does nothing.
    QPointer<QWidget> m_recusada;
};
