#pragma once
// What a window shows, as a person reads it: every control in sight, one line each, in the window's
// order: a box's text, a combo's choice, a check box's tick, a label, and, one line per entry, the
// entries of a combo, a list or a grid (rows with their cells). The rules drawn from the data compare
// it between two runs of a case: a read that failed may leave the window showing another answer.
#include <QString>
#include <QStringList>

class QWidget;

// The lines of one window: "<control>: <value>" for a single value, "<control>[]: <row>" for each row
// of a list or a grid, "<control>[opção]: <entry>" for each entry of a combo. The window's own caption
// comes first.
QStringList ValoresMostrados(const QWidget* janela);
// Whether a line is a row of a list or a grid (what a list shows more of when a restriction falls open).
bool EntradaDeLista(const QString& linha);
// Every window of the program in sight (the top-level windows shown), each as "== <name>" followed by
// its lines, by name.
QStringList ValoresDasJanelas();
// Whether a window in sight (or one of its controls) is marked as not read whole (MarcaLeituraIncompleta).
bool JanelaMarcadaIncompleta();
