#pragma once
// A row of a list grid chosen by its record's key, as a person picks it: never by a text another
// workstation may change, nor by its place in the list.
#include "core/grid/ListaGrid.h"
#include "core/grid/ListaGridModel.h"

#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

// The row of a list grid that holds the record of key `id` (-1 when none).
inline int linhaDaChave(ListaGrid* g, long id)
{
    for (int i = 0; i < g->numeroLinhas(); ++i)
        if (g->modelo()->index(i, 0).data(grid::ChaveRole).toLongLong() == id)
            return i;
    return -1;
}

// Clicks (or double-clicks) the row of key `id` of a list grid, as a person does.
inline void clicaNaChave(ListaGrid* g, long id, bool duplo = false)
{
    const int linha = linhaDaChave(g, id);
    ASSERT_GE(linha, 0) << id;
    QTableView* v = g->view();
    const QRect celula = v->visualRect(v->model()->index(linha, 0));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, celula.center());
    if (duplo)
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, celula.center());
}
