#pragma once
// "Gestão de Faturas": the billing staff's console of what is to be invoiced, or was invoiced in one
// of the last four calendar months. Four modes on the button bar (deliveries of production orders,
// contract invoice rows, current accounts with an open balance, attended service orders), a window
// list ("Seleção:"), a responsible-person filter ("Gerente:") and "Ocultar bloqueados"; the title
// shows the listing and its money total (hidden in the discreet mode); a double-click opens the row
// in its editor, and every return to the console lists anew until the user sorts or groups the grid.
// The grid exports to "FATURAS_*.csv"; "Faturamento em Lote" opens the batch billing screen.
//
// Opening: from the main menu modeless (the wait box shown first; the console closes it); from the
// annex editor: Forms::get, RecebeParametros(contract, annex, true, invoiced?), exec() (contract mode:
// one contract and annex, the filters disabled).
#include "billing/invoices/modFaturasEmit.h"
#include "core/forms/Form.h"

#include <QElapsedTimer>
#include <QVector>

class QuadroLista;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class frmFaturasEmit : public Form {
    Q_OBJECT
public:
    frmFaturasEmit();

    // The contract mode of the annex editor; called after loading and before showing.
    Q_INVOKABLE void RecebeParametros(long NumContrato, long NumAnexo, bool VaiPeloAdendo, bool PastPayments);
    // The window chosen in cboSelecao (0 to invoice, 1 to 4 invoiced months back); the OP billing form
    // reads it to know whether the delivery it shows is already invoiced.
    Q_INVOKABLE int IndiceSelecao() const;

    // The selections of the four modes: each replaces its rows, the grid's count and the total.
    void BuscaOPFaturar();
    void BuscaContratosFaturar();
    void BuscaContasFaturar();
    void BuscaSATFaturar();

    // A button of the bar: a mode key changes the mode (new columns) and lists; "FatLote" opens the
    // batch billing screen; any other key lists again.
    void ButtonBar1_Click(const QString& chave);
    // "Ok": the selection of the current mode, then the title and the first row made current.
    void cmdOK_Click();
    // Opens the editor of a listed record (its position in the mode's rows).
    void AbreRegistro(int registro);
    // The OP billing form for a delivery of a production order.
    void AbreFaturaOP(long idItem, long idEmpresa);

    long modo() const { return lngModoFaturas; }
    double total() const { return dblTotalFaturar; }
    bool ordenado() const { return bolOrdenado; }
    bool contratoPorAdendo() const { return VaiPeloAdendo; }
    const QVector<ItemFaturar>& itens() const { return arrItensFaturar; }
    const QVector<SATFaturar>& sats() const { return arrSATsFaturar; }
    QuadroLista* quadro() const { return m_quadro; }
    // How many times "Ok" ran a listing since loading.
    int cargas() const { return m_cargas; }

    QLabel* lblSelecao;
    QComboBox* cboSelecao;
    QLabel* lblGerente;
    QComboBox* cboAutor;
    QCheckBox* chkBloqueados;
    QPushButton* cmdOK;
    // The note seen in the grid's place while the grid is hidden.
    QLabel* Label2;

    // Every return to the console lists anew, unless the user has sorted or grouped the grid.
    void Form_Activate() override;

protected:
    void Form_Load() override;

private:
    void ConfiguraGridEXFaturasEmit();
    QVariant celula(int registro, int coluna) const;
    FiltroFaturas filtro() const;
    long responsavelEscolhido() const;
    void mostraGrid(bool visivel);
    void escreveTitulo();
    // The end of a selection that failed: no rows, no total, the user told.
    void falhou(const QString& rotina, const std::exception& e);
    void ordenaPor(int coluna, bool descendente);
    void fechaAguarde();
    void voltaDoEditor();

    QuadroLista* m_quadro;
    long lngModoFaturas = mfContratos;
    double dblTotalFaturar = 0;
    bool bolCarregado = false;
    bool bolOrdenado = false;
    long NumContrato = 0;
    long NumAnexo = 0;
    bool VaiPeloAdendo = false;
    bool PastPayments = false;
    QVector<ItemFaturar> arrItensFaturar;
    QVector<SATFaturar> arrSATsFaturar;

    bool m_buscando = false;         // a selection runs: nothing else may start one
    bool m_falhou = false;           // the last selection failed: its title has no total
    bool m_semSelecao = false;
    QString m_aviso;                 // what the listing has to tell the user when it is over       // the last "Ok" ran no selection (current accounts, invoiced window)
    // A listing that showed the console's own wait box or message: the activation that follows when
    // it goes is not a return from an editor and does not list again.
    void janelaPropriaMostrada();
    bool m_janelaPropria = false;
    QElapsedTimer m_fimJanelaPropria;
    int m_cargas = 0;
};
