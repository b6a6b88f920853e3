#pragma once
// "Resultado da Pesquisa": runs a customer search composed by frmPesquisa on the portal, applies the
// seventeen ranges to every bill, keeps for each measurement point its newest bill that passes and
// lists those points. A double-click opens the point's gateway details; the list exports to CSV.
#include "core/forms/Form.h"

#include <QString>
#include <QVector>

class ListaGrid;
class QLabel;
class QToolButton;
struct LimitesPesquisa;

// One bill as the statement of frmPesquisa returns it (Null values already 0).
struct FaturaPesquisa {
    double demandaForaPonta = 0, demandaPonta = 0;
    double valorDemandaForaPonta = 0, valorDemandaPonta = 0;
    double multaDemandaForaPonta = 0, multaDemandaPonta = 0;
    double multaFPForaPonta = 0, multaFPPonta = 0;
    double consumoForaPonta = 0, consumoPonta = 0;
    double valorConsumoForaPonta = 0, valorConsumoPonta = 0;
    double intervalosForaPonta = 0, intervalosPonta = 0;
    double economiaDemanda = 0, economiaFP = 0, economiaTarifacao = 0, economiaGeracao = 0;
    double valorFatura = 0, economiaICMS = 0, economiaMercLivre = 0;
};

// True when the bill passes every range (a bound of 0 is no bound; a quantity whose divisor is 0
// fails whatever the bounds).
bool FaturaAtendeCriterios(const FaturaPesquisa& f, const LimitesPesquisa& limites);

class frmResultPesq : public Form {
    Q_OBJECT
public:
    struct LinhaCliente {
        long idPonto = 0;
        QString nome, demanda, tarifa, gerente;
    };

    frmResultPesq();

    // Stores the statement and runs the search; returns when the walk has ended.
    Q_INVOKABLE void RecebeStrBusca(const QString& strBusca);
    bool cancelada() const { return m_cancelada; }

    const QVector<LinhaCliente>& linhas() const { return arrClientes; }
    ListaGrid* grid() const { return GridEX1; }
    long lngIDSubstation = 0;

protected:
    void Form_Load() override;
    bool Form_Unload() override;

private:
    void ConfiguraGridEXPesq();
    void BuscaClientes();
    void abrePonto(int registro);

    QLabel* Label8;
    QToolButton* imgExcel;
    ListaGrid* GridEX1;
    QString m_sql;
    QVector<LinhaCliente> arrClientes;
    bool m_cancelada = false;
};
