#pragma once
// "Análise de medições": a window holding one list that fills it; nothing writes into the list yet.
#include "core/forms/Form.h"

class QListWidget;

class frmLogBuraco : public Form {
    Q_OBJECT
public:
    frmLogBuraco();

    QListWidget* List1;

protected:
    void resizeEvent(QResizeEvent* e) override;
};
