#include "portal/points/frmLogBuraco.h"

#include "core/forms/FormRegistry.h"
#include "core/forms/modFormularios.h"

#include <QListWidget>
#include <QResizeEvent>

REGISTRA_FORM(frmLogBuraco);

frmLogBuraco::frmLogBuraco() : Form(QStringLiteral("frmLogBuraco"))
{
    setWindowTitle(QString::fromUtf8("Análise de medições"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPointSizeF(8.25);
    List1->setFont(fonte);
    resize(TwipsParaPixels(8715), TwipsParaPixels(4605));
    CentralizaForm(this);
}

void frmLogBuraco::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    // The list takes the whole inner area and starts empty at every size.
    List1->setGeometry(0, 0, width(), height());
    List1->clear();
}
