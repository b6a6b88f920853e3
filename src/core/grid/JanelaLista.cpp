#include "core/grid/JanelaLista.h"

#include "core/grid/ButtonBar.h"
#include "core/grid/ListaGrid.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

QLabel* NovoTituloLista(QWidget* janela, const QString& texto, const QString& nome)
{
    auto* l = new QLabel(texto, janela);
    l->setObjectName(nome);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    l->setFont(f);
    return l;
}

void MontaJanelaLista(QWidget* janela, ButtonBar* barra, QLabel* titulo, QToolButton* imgExcel,
                      QWidget* localizar, ListaGrid* grade)
{
    auto* topo = new QHBoxLayout;
    topo->addWidget(titulo, 1);
    topo->addWidget(imgExcel);
    auto* direita = new QVBoxLayout;
    direita->addLayout(topo);
    direita->addWidget(localizar);
    direita->addWidget(grade, 1);
    auto* principal = new QHBoxLayout(janela);
    principal->addWidget(barra);
    principal->addLayout(direita, 1);
}
