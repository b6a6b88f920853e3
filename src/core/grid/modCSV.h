#pragma once
// CSV export of any list grid: a text file in the program folder that a spreadsheet opens.
// Columns are separated by ";", lines end with CR LF, texts are in the Windows ANSI code page and
// every column is written, hidden ones included, in the grid's column and row order.
#include <QString>

class ListaGrid;

// "<program folder>/<prefix>_yyyymmddhhnnss.csv". When a file of that name already exists (a second
// export in the same second) the name gets "_2", "_3", ... before ".csv". The file is not created.
QString GeraNomeArquivoCSV(const QString& prefixo);

// Writes the grid to the file after checking the user's right to export; tells the user where the
// file is. Each cell holds the text the grid shows for it (its column's mask applied), so the file is
// the list the user saw. Returns true when the file was written. A failed export leaves no file behind, tells the
// user and writes a log line. A grid whose read failed (ListaGrid::leituraFalhou) or that its window
// marked as not read whole (MarcaLeituraIncompleta on the grid) writes no file and is told.
bool GeraArquivoCSV(ListaGrid& grid, const QString& caminho);

// What every list screen does on its export picture: the question, the hourglass, the file name
// from the screen's prefix, the export and, on success, the file shown in the desktop's file manager.
// Returns the path written, or "" when nothing was written.
QString ExportaGridCSV(ListaGrid& grid, const QString& prefixo);

// Opens the file manager on the folder of an exported file. Does nothing while the message layer
// is scripted (tests), so no window appears during a test run.
void MostraArquivoExportado(const QString& caminho);

// One value as a CSV field: unchanged, unless it holds ";", a double quote or a line break; then it is
// put between double quotes with its double quotes doubled, so that it cannot break its line.
QString CampoCSV(const QString& valor);
