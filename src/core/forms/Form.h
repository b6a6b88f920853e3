#pragma once
// Base class of every window of the program. A form is a single instance known by its Name (the
// objectName, e.g. "frmEmpresasEdit"); it is created and loaded through the form registry
// (core/forms/FormRegistry.h), shown modal with exec() or modeless with show(), and ends by being unloaded:
// unloading asks the form (Form_QueryUnload, Form_Unload may refuse, e.g. after "save changes?"),
// removes it from the registry and deletes it.
//
// Geometry accessors Top/Left/Width/Height work in twips (15 twips a pixel), the unit the screens'
// layouts and the stored window positions use; Qt's own geometry stays in pixels.
#include "core/forms/Twips.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;
class SaidasDeCaixa;

inline int PixelsParaTwips(int pixels) { return pixels * kTwipsPorPixel; }
int TwipsParaPixels(double twips);

// A named text box of a window: at most `tamanho` characters, masked when it takes a password.
QLineEdit* NovaCaixaTexto(QWidget* pai, const QString& nome, int tamanho = 50, bool senha = false);
// The list screens' spreadsheet button ("imgExcel", "Planilha Excel") that starts the CSV export.
QToolButton* NovoBotaoPlanilha(QWidget* pai);
// The banner across the top of a window: its title in large white bold type on the program's blue
// gradient (named "lblTitulo" unless another name is given).
QLabel* NovoBanner(QWidget* pai, const QString& titulo, const QString& nome = QStringLiteral("lblTitulo"));

class Form : public QDialog {
    Q_OBJECT

public:
    // The name is the form's Name; a second live form of the same name is refused by the registry.
    explicit Form(const QString& nome, QWidget* parent = nullptr);
    ~Form() override;

    QString Name() const { return objectName(); }

    // Outer window position and size in twips.
    int Top() const;
    int Left() const;
    int Width() const;
    int Height() const;
    void setTop(int twips);
    void setLeft(int twips);
    void setWidth(int twips);
    void setHeight(int twips);

    // Unloads the form: Form_QueryUnload, then Form_Unload, either of which may refuse; then the form
    // leaves the registry, the idle counter restarts and the form is deleted. While the form runs a
    // modal loop the deletion waits until exec() has returned to its caller's event loop, so the
    // caller can still read the form's results after exec(). Returns false when the form refused.
    bool unload();
    bool isUnloading() const { return m_descarregando; }
    // Whether the form was unloaded (it may still exist until its deletion).
    bool isUnloaded() const { return m_descarregado; }

    // Modal show. Returns as QDialog::exec; a form unloaded during the loop also ends it.
    int exec() override;

    // From the show until the window manager has framed the window and the form has placed itself
    // in that frame (CabeNaTela.h's PoeNaTela); never while no window manager frames it.
    bool aguardaMoldura() const { return m_aguardaMoldura; }

    // The leaving routine of a box (SaidaDeCaixa.h): what leaving it does, run when the focus leaves
    // it for another control and before every save route acts (a button pressed with the mouse or by
    // its mnemonic, Enter on the default button, the close question's save). It answers false when
    // it refused what the box holds (it told the user and took the focus back); the route then stops.
    // `aposMudarFoco`: on a move of the focus it runs once the focus has moved on (a routine that may
    // take the focus back). Every leaving routine of a window is registered here.
    void AoSairDaCaixa(QWidget* caixa, std::function<bool()> rotina, bool aposMudarFoco = false);
    // Runs the leaving routine of the box that holds the window's focus, as if the user had tabbed
    // out; false when it refused. Every save route calls it before it reads the boxes.
    bool SaiDaCaixaEmFoco();
    // Leaving routines that lay the text out: `reescreve` takes what the box holds and gives what it
    // shows; a number (LeNumeroDigitado) or a date (rt::CDate) is shown by `mascara`, any other text
    // stays as typed.
    void ReescreveAoSair(QLineEdit* caixa, std::function<QString(const QString&)> reescreve);
    void FormataNumeroAoSair(QLineEdit* caixa, const QString& mascara);
    void FormataDataAoSair(QLineEdit* caixa, const QString& mascara);

protected:
    friend class FormsAccess;

    // Called once, by the registry, right after the form was created.
    virtual void Form_Load() {}
    // Return false to keep the form loaded (the user cancelled a "save changes?" question).
    virtual bool Form_QueryUnload() { return true; }
    virtual bool Form_Unload() { return true; }
    // Called when the form becomes the program's active window coming from another of its windows
    // (or for the first time), not when the desktop switches back from another program.
    virtual void Form_Activate() {}

    bool event(QEvent* e) override;
    // The window opens with its whole frame inside the screen (CabeNaTela.h's PoeNaTela).
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Esc does nothing unless the form handles it: each form decides what Esc means. A form that
    // simply closes on Esc (with any modifier) says so with setFechaComEsc(true). Enter presses the
    // push or tool button that holds the focus, in every window (as Space does), else the default
    // button; a form that handles keys itself passes the ones it does not take on to here.
    void keyPressEvent(QKeyEvent* e) override;
    void setFechaComEsc(bool fecha) { m_fechaComEsc = fecha; }

private:
    bool m_fechaComEsc = false;
    bool m_descarregando = false;
    bool m_descarregado = false;
    int m_nivelModal = 0;
    // Shown and not yet framed by the window manager: placed again once the frame is known (centred
    // again when the program gave it no position).
    bool m_aguardaMoldura = false;
    bool m_centralizada = false;
    // Maximized when the program last hid it: a window manager that withdraws a window forgets its
    // state (and may tell Qt so), so the window is maximized again when the program shows it.
    bool m_maximizadaAoOcultar = false;
    // Shown again maximized, until the window manager has taken it so: a window manager that was still
    // withdrawing it may map it at its earlier size, and it is asked again.
    bool m_remaximiza = false;
    SaidasDeCaixa* m_saidas = nullptr;
};
