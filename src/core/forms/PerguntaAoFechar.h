#pragma once
// Unsaved input of a record editor and the question asked before it is lost, one mechanism for every
// editor that asks. The editor keeps its own "changed" flag; this watcher sets it on every change of
// the content of the editor's text boxes, combos, tick boxes and date pickers made while the editor
// is shown, however it came (typed, pasted, dropped, picked with the keys or the mouse, or filled by a
// lookup the user started). Loading a record happens before the editor is shown and does not count.
//
// When the window is closed by its close box or by close() (the editors' Esc calls close()) with the
// flag set, the editor's question is asked with Yes, No and Cancel: Cancel keeps the window open; the
// answer that saves first leaves the box that holds the focus (Form::SaiDaCaixaEmFoco), then runs the
// editor's save; a box that refuses or a save that fails keeps the window open with the input and the
// flag; the other answer closes without saving. An unload by the program asks nothing.
#include <QObject>
#include <QString>
#include <functional>

class Form;

class PerguntaAoFechar : public QObject {
public:
    // Build it once the editor's controls exist. `alterado` is the editor's flag (it outlives the
    // watcher, which the editor owns); `respostaQueSalva` is vbYes or vbNo, by the question's words;
    // `salva` returns true when the input was stored.
    PerguntaAoFechar(Form* form, bool& alterado, QString pergunta, int respostaQueSalva, std::function<bool()> salva);

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    // Whether the window may close now: asks when the input changed.
    bool podeFechar();
    void vigia(QObject* controle);

    Form* m_form;
    bool& m_alterado;
    QString m_pergunta;
    int m_respostaQueSalva;
    std::function<bool()> m_salva;
};
