#pragma once
// Windows that fit the screen. A window whose content is taller than the screen leaves (1366x768,
// under its title bar and above the task bar) puts that content into a scroll area: the window opens
// as tall as its content but no taller than the screen allows, as wide as its content, and the
// button row given as `rodape` stays below the scroll area, always in sight.
//
// Called once at the end of a window's constructor, when its controls and layout exist. A window
// without a layout (controls placed by coordinates) scrolls as a whole, at its current size.
#include <QSize>

class QLayout;
class QWidget;

// The tallest a window may be, title bar and frame included: 740 pixels (1366x768 with a task bar),
// less on a smaller screen.
inline constexpr int kAlturaMaximaJanela = 740;
int AlturaMaximaJanela(const QWidget* janela);

void CabeNaTela(QWidget* janela, QWidget* rodape = nullptr);
void CabeNaTela(QWidget* janela, QLayout* rodape);
