#pragma once
// "Detalhes dos hits do upload": the per-gateway hit list that belongs to the upload-hits chart. Its
// grid is laid out but nothing fills it yet, and nothing opens the window.
#include "core/forms/Form.h"

class ListaGrid;
class QPushButton;

class frmHitsUploadDetalhes : public Form {
    Q_OBJECT
public:
    frmHitsUploadDetalhes();
    void RefreshHits() {}

    ListaGrid* GridEX1;
    QPushButton* cmdRefresh;
};
