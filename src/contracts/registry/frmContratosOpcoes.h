#pragma once
// "Seleção de contrato": the company's current franchise and partner contracts, one of which a new
// annex or special-services contract goes under. The caller loads it, passes the company with
// RecebeEmpresa, shows it modal and reads NumContratoEscolhido (below 1: nothing chosen).
#include "core/forms/Form.h"

#include <QVariant>
#include <QVector>

class ListaGrid;
class QLabel;

class frmContratosOpcoes : public Form {
    Q_OBJECT
public:
    frmContratosOpcoes();

    Q_INVOKABLE void RecebeEmpresa(long IdEmpresaContratos);
    // The contract chosen by a double-click (or Enter) on its row; 0 when the chooser was closed
    // without one.
    long NumContratoEscolhido = 0;

    ListaGrid* grid() const { return GridEX1; }
    void Form_Activate() override;
    int exec() override;

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ConfiguraGridEXContratos();
    void BuscaContratosDisponiveis(long idEmpresa);
    long numeroDaLinhaAtual() const;
    void escolhe();

    long m_idEmpresa = 0;
    QVector<QVector<QVariant>> m_linhas;
    QLabel* Label8;
    ListaGrid* GridEX1;
};

// Readjustment index, frequency and contact of the franchise contract's main row (type 1, annex 0).
// Index and frequency start at -1 and keep it when the row or the value is missing; the contact is
// changed only when the row has one.
void BuscaReajusteContrato(long numContrato, short& indice, short& frequencia, long& idContato, bool* consultou);
