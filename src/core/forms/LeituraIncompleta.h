#pragma once
// A record editor whose loader stopped on a value it could not read still shows its form, as far as
// the load got; the boxes after that value keep what they had (empty, or what the form proposes), and
// a save would write them over the stored row. So the loader marks the editor (its log line names the
// column), and the editor's save asks first: a marked editor tells the user and writes nothing, the
// stored row stays as it is.
#include <QString>

class QWidget;

// Marks `editor` as loaded whole (false) or not (true); a loader marks it false before it starts.
// `leitura` names what could not be read ("a empresa da Ordem de Serviço"), for the refusal to say it;
// without it the refusal speaks of the record.
void MarcaLeituraIncompleta(QWidget* editor, bool incompleta, const QString& leitura = QString());
// Whether `editor` is marked; a list grid (ListaGrid) also while its list could not be read.
bool LeituraIncompleta(const QWidget* editor);
// The save's first question: true, after telling the user that the record (or what the mark names)
// could not be read whole and nothing was saved, when `editor` is marked; the caller then writes
// nothing.
bool RecusaGravarLeituraIncompleta(QWidget* editor);
// The same question before a print made from what a window shows (blank boxes would be printed as if
// they had been read): true, after telling the user what could not be read (or that the window could
// not be read whole) and `naoFeito` ("a ordem de produção não foi impressa."), when `janela` is marked;
// the caller then prints nothing. Asked of a list grid, it also refuses while the grid's list could not
// be read (an empty list that failed is no list without rows).
bool RecusaImprimirLeituraIncompleta(QWidget* janela, const QString& naoFeito);
