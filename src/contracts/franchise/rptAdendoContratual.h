#pragma once
// Layout of the printed contract addendum of an annex ("Adendo Contratual"): page header with the
// contracting company, contract, addendum and term; detail with the installation site, the data
// transmission and equipment ownership, the description, the six service lines with their adhesion
// and monthly values, the notes and the two signature lines. Every value is a field bound by its
// label name (lblCliente, lblQtde1 ... lblMensTot6, lblObservacoes, lblData, ...); the annex editor
// fills one row from what it shows.
#include "core/reports/Relatorio.h"

Relatorio rptAdendoContratual();
