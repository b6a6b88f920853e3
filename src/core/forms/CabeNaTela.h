#pragma once
// Windows that fit the screen. A window whose content is taller than the screen leaves (1366x768,
// under its title bar and above the task bar) puts that content into a scroll area: the window opens
// as tall as its content but no taller than the screen allows, as wide as its content, and the
// button row given as `rodape` stays below the scroll area, always in sight.
//
// Called once at the end of a window's constructor, when its controls and layout exist. A window
// without a layout (controls placed by coordinates) scrolls as a whole, at its current size.
#include <QMargins>
#include <QSize>

class QLayout;
class QWidget;

// The tallest a window may be, title bar and frame included: 740 pixels (1366x768 with a task bar),
// less on a smaller screen.
inline constexpr int kAlturaMaximaJanela = 740;
int AlturaMaximaJanela(const QWidget* janela);

void CabeNaTela(QWidget* janela, QWidget* rodape = nullptr);
void CabeNaTela(QWidget* janela, QLayout* rodape);

// Where a window opens: its whole frame, title bar and close box included, inside the available area
// of its screen. Every form calls it when it is shown (`centraliza` when the program gave it no
// position: it is then centred over its parent window, or on the screen) and once more when the window
// manager has framed it. Until then the frame is taken to be that of the program's other framed
// windows, or a title bar of 24 pixels and borders of 4. The window is placed by its client area, so
// that the window manager puts it exactly there whatever size its frame turns out to have.
void PoeNaTela(QWidget* janela, bool centraliza = false);
// True once the window manager has framed the shown window and told Qt the frame's size.
bool MolduraConhecida(const QWidget* janela);
// The frame around the window's client area: the real one once known, else the guess above.
QMargins MolduraDaJanela(const QWidget* janela);
