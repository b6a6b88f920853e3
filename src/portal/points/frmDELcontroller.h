#pragma once
// "Apagar Item (GW/Medidor)": queues requests to delete a gateway or a meter with its data (portal
// table DEL_ASSET, worked off by the portal's side) and lists the last 500 requests with their state.
// A request needs right 2 ("Apagar Dados de Medição"); a franchise's login may ask only for its own
// gateways and meters (CODIGODONO).
#include "core/forms/Form.h"

#include <QString>
#include <QVector>

class ListaGrid;
class QComboBox;
class QLineEdit;
class QPushButton;

// The text of a request's state code (Null reads as 0); "DESCONHECIDO" outside 0 to 4.
QString TextoEstadoExclusao(long estado);
// "GATEWAY" (1), "MEDIDOR" (2), "NÃO DEFINIDO" otherwise.
QString TextoTipoItemExclusao(long tipo);

class frmDELcontroller : public Form {
    Q_OBJECT
public:
    struct Pedido {
        long assetId = 0;
        long assetType = 0;
        QString criado, inicio, fim;
        long estado = 0;
        QString mensagem;
    };

    frmDELcontroller();

    bool BuscarGW();
    void cmd_salvar_Click();
    const QVector<Pedido>& pedidos() const { return m_pedidos; }

    QLineEdit* txtControllerId;
    QComboBox* cmbAssetType;
    QPushButton* cmd_salvar;
    ListaGrid* GridEX1;

protected:
    void Form_Load() override;

private:
    void SettingGridEx1();
    void InserirItem(long id, long tipo);
    QVector<Pedido> m_pedidos;
};
