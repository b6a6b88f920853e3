#pragma once
// "Conta Corrente": the current-account movements of a company (open ones, with a contract filter), of
// one contract and annex (open ones, "Faturas a Emitir") or its billing history (closed movements,
// then the contract's billed invoices and service orders, "Histórico de Faturamentos"), with the
// running balance; ticking for the invoice proposal ("&Fatura"), new movements ("&Incluir"), the
// statement e-mail ("&Extrato"), the CSV export and the company's invoice history ("&Historico").
//
// Opening: Forms::get, RecebeEmpresa(id) (which fills the company header), RecebeParametros(...) for
// the contract modes, optionally Label8's text and the caption, exec(). Editors that change its rows
// set the Qt property MudouTransacao; the window reloads at its next activation.
#include "billing/accounts/modExtratoCC.h"
#include "core/app/LinhasCarregadas.h"
#include "core/forms/Form.h"

#include <QSet>

class ListaGrid;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class frmContasCorrentes : public Form {
    Q_OBJECT
    Q_PROPERTY(bool MudouTransacao MEMBER MudouTransacao)
public:
    frmContasCorrentes();

    Q_INVOKABLE void RecebeEmpresa(long IDEmpresa);
    Q_INVOKABLE void RecebeParametros(bool PagamentosPassados, long NumContrato, long NumAnexo, long IDContrato, bool VaiPeloAdendo);
    // Loads the rows and totals of the mode in force.
    void BuscaCC(long IDEmpresa);
    // Closes the ticked movements into the invoice of that date and number, all or none
    // (FechaMovimentosCC). False, after the rollback, with MensagemFechamentoCC's message, when any of
    // them could not be written or was already closed into another invoice.
    Q_INVOKABLE bool FechaFatura(const QDateTime& DataFat, const QString& NumFatura);
    // IDMOVTOCC of the ticked movements, in the order of the rows.
    QVector<long> MovimentosMarcados() const;
    // The movements of the last load as they were stored (NomeMovimentoCC), which the closing reads again.
    const LinhasCarregadas& movimentosCarregados() const { return m_carregadas; }

    bool MudouTransacao = true;

    void Form_Activate() override;
    void cmdFechaConta_Click();
    void cmdIncluir_Click();
    void cmdEmail_Click();
    void cmdHistorico_Click();
    void Label2_DblClick();
    void cboFiltraContrato_Click();

    // Window state, read by the actions and by tests.
    const QVector<LinhaContaCorrente>& linhas() const { return m_linhas; }
    QVector<LinhaContaCorrente>& linhas() { return m_linhas; }
    double saldo() const { return m_saldo; }
    QString extrato() const;
    long contratoFatura() const { return m_contratoFatura; }
    int cargas() const { return m_cargas; }

    QLabel* Label8;
    QLabel* Label2;
    QLineEdit *txtNomeFantasia, *txtRazaoSocial, *txtTelefone, *txtFax, *txtCidade, *txtCNPJ, *txtIE;
    QComboBox* cboCondPgto;
    QLabel* lblValTotal;
    QGroupBox* frmFiltro;
    QComboBox* cboFiltraContrato;
    ListaGrid* GridEX1;
    QPushButton *cmdFechaConta, *cmdIncluir, *cmdHistorico, *cmdEmail;
    QToolButton* imgExcel;

protected:
    void Form_Load() override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void ConfiguraGridEXCC(int registros);
    QVariant celula(int registro, int coluna) const;
    void clicaLinha(int registro);
    void clicaCabecalho(int coluna);
    void abreLinha(int registro);
    // The invoiced contract invoices and service orders of the history; false (logged) when they
    // could not be read whole.
    static void leOrdemDeVenda(LinhaContaCorrente& l, const QVariant& codigo, const QString& log);
    bool PegaHistFats(long numContrato, long numAnexo, QDateTime& ultima, int& idxUltima, double& saldo);
    bool PegaHistSATs(long idContrato, QDateTime& ultima, int& idxUltima, double& saldo);
    // A load that failed: the list emptied and told (`linhaLog` as ListaGrid::falhaLeitura takes it).
    void naoLida(const QString& linhaLog);
    // Keeps the contract rows the invoice proposal took its number and description from; false when
    // they could not be read.
    bool guardaContratoProposta();

    long m_idEmpresa = 0;
    bool m_historico = false;
    bool m_porAdendo = false;
    long m_numContrato = 0, m_numAnexo = 0, m_idContrato = 0;
    double m_saldo = 0;
    QVector<LinhaContaCorrente> m_linhas;
    LinhasCarregadas m_carregadas;
    // The contract numbers the filter offers, each by its number (never a number's digits found inside
    // another's), met since the window was loaded.
    QSet<long> m_contratosFiltro;
    int m_proxItemFiltro = 1;
    long m_contratoFatura = 0;
    bool m_carregando = false;
    int m_cargas = 0;
};
