#pragma once
// "Relatório de Visita a Clientes": the one-page sheet of a company (legal name, line of business,
// address, phones, inclusion date, its first three contacts and its observations), laid out on the
// report layer (core/reports/Relatorio.h).
#include "core/reports/Relatorio.h"

#include <QStringList>
#include <QVector>

class QWidget;

// One contact as the company editor's contacts grid shows it: name, phone, position, e-mail, mobile.
using ContatoFicha = QStringList;

// The sheet of the company, filled from its row and the first three contacts given; `achou` is false
// (and the sheet empty) when the company does not exist or could not be read, `consultou` false (as in
// Consultou of core/app/modConsulta.h) when it could not be read.
Relatorio FichaCompletaEmpresa(long idEmpresa, const QVector<ContatoFicha>& contatos, bool* achou,
                               bool* consultou);

// What the editor's print choice "FICHA COMPLETA DO CLIENTE" does: the sheet in the print preview; a
// company that could not be read is told, and nothing is shown.
void ImprimeFichaCompleta(long idEmpresa, const QVector<ContatoFicha>& contatos, QWidget* pai = nullptr);
