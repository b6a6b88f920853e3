#pragma once
// The parts of the searchable list windows (companies, contacts, products, production orders,
// gateways, points): the title over the list with the export picture beside it, and the usual
// arrangement of button bar, title, search frame and grid.
#include <QString>

class ButtonBar;
class ListaGrid;
class QLabel;
class QToolButton;
class QWidget;

// The list's title: bold, a little larger than the window's text.
QLabel* NovoTituloLista(QWidget* janela, const QString& texto, const QString& nome);
// The button bar at the left; at the right the title with the export picture, the search frame and
// the grid, which takes the height that is left.
void MontaJanelaLista(QWidget* janela, ButtonBar* barra, QLabel* titulo, QToolButton* imgExcel,
                      QWidget* localizar, ListaGrid* grade);
