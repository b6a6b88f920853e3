#pragma once
// "Gestão de Contratos": every contract row in which one company takes part, as the contracting
// company or as the installation site, with its state, blocking, billing status and monthly value,
// the money total, sorting and export; the place where the company's contracts are started in
// their editors, opened, deleted and blocked. Opened modal by the company editor, which hands over
// the company through RecebeIdEmpresaContratos.
#include "contracts/registry/LinhaContrato.h"
#include "core/forms/Form.h"

#include <QList>
#include <functional>
#include <QVector>
#include <utility>

struct ValorEntregue;

class ListaGrid;
namespace db {
class Connection;
}
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class frmContratos : public Form {
    Q_OBJECT
public:
    frmContratos();

    // The company whose contracts are listed; called after loading and before showing.
    Q_INVOKABLE void RecebeIdEmpresaContratos(long lngIdEmp);

    // The franchise contract editor reports a newly saved franchise contract: new annexes go under it.
    Q_INVOKABLE void CriaFranquia(long lngNumContrato, short IndiceReaj, short FreqReaj);

    // Rebuilds the row array and the grid; returns the number of listed franchise contracts that
    // are not rescinded, or -1 when the contracts could not be read (the list emptied and told).
    long BuscaContratos();

    // The activation: company header, list, total and buttons. Also run by "Mostrar rescindidos".
    void Form_Activate() override;

    // Window state, read by the actions and by tests.
    const QVector<LinhaContrato>& linhas() const { return m_linhas; }
    ListaGrid* grid() const { return GridEX1; }
    long idEmpresa() const { return m_idEmpresa; }
    double totalContratos() const { return m_total; }
    long contagemFranquias() const { return m_franquias; }
    long numFranquia() const { return m_numFranquia; }
    long modeloLembrado() const { return m_modeloFranquia; }
    long proximoAnexo() const { return m_proxAnexo; }
    short indiceLembrado() const { return m_indiceReaj; }
    short frequenciaLembrada() const { return m_freqReaj; }
    long contatoLembrado() const { return m_contato; }

    // Actions (buttons, blocking combo, grid double-click on the grid's current cell).
    void cmdContMonitoracao_Click();
    void cmdContFranquia_Click();
    void cmdContAnexos_Click();
    void cmdServicos_Click();
    void cmdExcluir_Click();
    void cboBloqueio_Click();
    void cmdTrocaGW_Click();
    void GridEX1_DblClick();

    // The record of the grid's current row, -1 when none.
    int registroSelecionado() const { return m_selecionado; }

protected:
    void Form_Load() override;
    bool Form_Unload() override;

private:
    void ConfiguraGridEXOrdemProducao(int registros);
    QVariant celula(int registro, int coluna) const;
    void linhaMudou();
    void exporta();
    // New annexes and services contracts: the franchise contract they go under (the chooser when the
    // company has several). False when none was chosen, or when what the new row takes of it could
    // not be read (told).
    bool escolheFranquia();
    Form* abreEditorNovo(const QString& nome, const char* recebeEmpresa);
    // Hands a new annex's or services contract's editor the franchise it goes under as this window read
    // it (with `comModelo`, its model too, whose prices the annex takes): the editor's save refuses it
    // once another workstation deleted or rescinded it, moved it to another company or changed its model.
    void entregaFranquia(Form* editor, bool comModelo);
    // The franchise as this window read it (with `comModelo`, its model too), as a value handed on.
    ValorEntregue franquiaListada(bool comModelo) const;
    // The next annex number, reserved under the franchise while it still stands as listed (read again
    // in the reservation's transaction); 0, the user told, once another workstation changed it, when
    // it could not be read, or when no number could be reserved.
    long reservaAnexoDaFranquia(bool comModelo);
    // The company header into a new contract's editor (marked unread when this window's could not be read).
    void copiaCabecalho(Form* editor, bool condicaoPagamento);
    // Writes a blocking level into this company's rows of each gateway `gateways` gives, read inside the
    // action's transaction (with the level read for it), and owes it to each gateway's portal row, as
    // one action: one business transaction holding the portal's share (PortalDaAcao). With `guarda` (the
    // step of the "Status" column, computed from the blocking the list read) only rows that still hold
    // the level read take it: a blocking another workstation changed meanwhile is told, not stepped.
    // False, after telling the user, when nothing was written.
    bool gravaBloqueio(const std::function<QList<std::pair<long, short>>(db::Connection&)>& gateways, short valor,
                       bool guarda = false);
    QString dependentesContrato(const LinhaContrato& l, bool& verificou);

    long m_idEmpresa = 0;
    QVector<LinhaContrato> m_linhas;
    int m_selecionado = -1;
    double m_total = 0;
    long m_franquias = 0;
    // The franchise contract that new annexes and special-services contracts go under.
    long m_numFranquia = 0;
    short m_indiceReaj = 1;
    short m_freqReaj = 1;
    // The model of the franchise contract row itself, as read (the list's or the chooser's): a new annex
    // under it takes this model, never that of another row the list shows.
    long m_modeloFranquia = 0;
    long m_contato = 0;
    long m_proxAnexo = 0;
    // Whether the company header was read whole: the new contracts' editors copy it.
    bool m_cabecalhoLido = true;
    int m_ultimoBloqueio = -1;

    QGroupBox* frmEmpresa;
    QLineEdit* txtNomeFantasia;
    QLineEdit* txtRazaoSocial;
    QLineEdit* txtTelefone;
    QLineEdit* txtFax;
    QLineEdit* txtCidade;
    QLineEdit* txtCNPJ;
    QLineEdit* txtIE;
    QComboBox* cboCondPgto;
    QLabel* lblValTotal;
    QLabel* lblBloqueio;
    QComboBox* cboBloqueio;
    QCheckBox* chkTodos;
    QPushButton* cmdContMonitoracao;
    QPushButton* cmdContFranquia;
    QPushButton* cmdContAnexos;
    QPushButton* cmdServicos;
    QPushButton* cmdExcluir;
    QPushButton* cmdTrocaGW;
    ListaGrid* GridEX1;
    QLabel* Label8;
    QToolButton* imgExcel;
};
