#pragma once
// "Informações do Gateway": the editor of one gateway's portal row (CONTROLLERS): identification,
// communication line, the portal's mirror of its contract, blocking and demonstration, Sigfox contract
// type, installation site, and the measurement points behind it with their plan, logo and data
// filters. It fills itself once, at its first activation after the load; the save validates the
// installation site and rewrites the gateway row and its points.
//
// Opening: Forms::get<frmDetalhesWeb>("frmDetalhesWeb"), RecebeIdController(id), optionally
// strNumeroTelefone, exec(). The point maintenance window calls BuscaPontosMedicao by name after it
// deleted a point.
#include "core/forms/Form.h"
#include "portal/gateways/modDetalhesWeb.h"

#include <QHash>
#include <optional>
#include <QVector>

class ListaGrid;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class frmDetalhesWeb : public Form {
    Q_OBJECT
    Q_PROPERTY(QString strNumeroTelefone MEMBER strNumeroTelefone)

public:
    frmDetalhesWeb();

    Q_INVOKABLE void RecebeIdController(long IDController);
    // Lists the gateway's measurement points (the point maintenance window calls it after a deletion).
    Q_INVOKABLE void BuscaPontosMedicao(long IDController);

    // A phone number known to the opener; when not blank it replaces the gateway's phone line.
    QString strNumeroTelefone;

    // State shown to tests and to the other parts of the editor.
    // True once the first activation has read the gateway.
    bool carregado() const { return m_ativacoes > 1; }
    long controllerId() const { return m_controllerId; }
    long pontoAtual() const { return m_pontoAtual; }
    long serialNumber() const { return m_serialNumber; }
    long deltaTempoCarregado() const { return m_deltaTempo; }
    const QVector<long>& pontos() const { return m_idsPontos; }
    ListaGrid* grid() const { return GridEX1; }

    // The save, as the button runs it.
    void cmdSalvar_Click();
    // Save icons of the current point's logo and plan.
    void pctSalvaLogo_Click();
    void pctSalvaPlano_Click();
    // The current point's logo or plan written, while the point is still on this gateway: false when not
    // written, with `mudou` saying why when another workstation moved the point.
    bool gravaLogo(QString* mudou);
    bool gravaPlano(QString* mudou);
    // Remote programming: the item of the "GWPROG" menu by name ("mnuUpload", ...), as its click runs it.
    void AbreProgramacao(const QString& item);
    // The leave rules of the entry boxes, as leaving the box runs them.
    void SaiCaixa(QLineEdit* caixa);
    QMenu* mnuGwProg;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_Unload() override;

private:
    void montaTela();
    // One column of the current point written, in one portal transaction, while the point is still on
    // this gateway (a point deleted meanwhile gets nothing, silently).
    bool gravaNoPonto(const QString& atribuicao, const QString& origem, QString* mudou);
    void ConfiguraGridEXSubes();
    void BuscaCadGW(long IDController);
    short BuscaPlanoSubstation(long SubstationId, bool* consultou);
    void PreencheCbmSigfoxContrato();
    void PreencheCboEstados();
    void PreencheCboCidades(long estado);
    void cmbInsUF_Click();
    void chkIsSigfox_Click();
    void chkDemo_Click();
    void mudaPontoAtual(long ponto);
    void mostraDatasPonto(long ponto, bool primeiraVez);
    void mostraPlano(long ponto);
    void mostraPrimeiraLeitura(long ponto);
    void guardaFlagsAtuais();
    void lembraLogoEPlano();
    void mostraFlags(long ponto);
    void abreManutencao(int registro);
    // Whether the gateway's owner is known: the franchises listed and the gateway row read.
    bool donoLido() const;
    static void PosicionaCboItemData(QComboBox* lista, long codigo);

public:
    // Controls, named as the system names them.
    QGroupBox* frameIdGW;
    QLineEdit* txtNomeOriginal;
    QLineEdit* txtNomeAlternativo;
    QGroupBox* frmDadosCadastro;
    QLineEdit* txtNumSerie;
    QLineEdit* txtMacAddress;
    QLineEdit* txtVersao;
    QGroupBox* frmDadosCampo;
    QLineEdit* txtGw;
    QLineEdit* txtIP;
    QPushButton* cmdTabela;
    QLineEdit* txtTipo;
    QComboBox* cboOperadora;
    QLineEdit* txtNumTelefone;
    QLineEdit* txtModelo;
    QLineEdit* txtVersion;
    QLineEdit* txtSIMM;
    QLineEdit* txtSinal;
    QPushButton* cmdGWProg;
    QPushButton* cmdSMS;
    QPushButton* cmdExcluir;
    QPushButton* cmdSalvar;
    QGroupBox* frmDetalhes;
    QLineEdit* txtPrimeiraLeitura;
    QLineEdit* txtUltLeitura;
    QLineEdit* txtUltConsolidacao;
    QLineEdit* txtPrimeiraConexao;
    QLineEdit* txtUltConexao;
    QComboBox* cboLogotipo;
    QToolButton* pctSalvaLogo;
    QCheckBox* chkProgRemota;
    QLineEdit* txtDeltaTempo;
    QComboBox* cboBloqueio;
    QComboBox* cboPlano;
    QToolButton* pctSalvaPlano;
    QGroupBox* frmFiltros;
    QCheckBox* Check1;
    QCheckBox* Check2;
    QCheckBox* Check3;
    QCheckBox* Check4;
    QGroupBox* frmContratoCliente;
    QComboBox* cboTipoFR;
    QLineEdit* txtCliente;
    QLineEdit* txtNumContratoFR;
    QLineEdit* txtNumAnexoFR;
    QGroupBox* frmZentrova;
    QLabel* lblNumContrato;
    QLineEdit* txtNumContrato;
    QLineEdit* txtNumAnexo;
    QLineEdit* txtCTInicio;
    QLineEdit* txtCTFinal;
    QLineEdit* txtCTConc;
    QLineEdit* txtCTSet;
    QLineEdit* txtCTVirt;
    QLineEdit* txtCTCont;
    QLineEdit* txtCTUtil;
    QLineEdit* txtCTMLivre;
    QCheckBox* chkDemo;
    QLineEdit* txtDiasDemo;
    QComboBox* cboDona;
    QCheckBox* chkIsSigfox;
    QComboBox* cmbSigfoxContrato;
    QGroupBox* frmInstalacao;
    QLineEdit* txtInstEndereco;
    QLineEdit* txtInsEndNum;
    QLineEdit* txtInsCEP;
    QComboBox* cmbInsUF;
    QComboBox* cmbInsCidade;
    QLineEdit* txtInstContato;
    QLineEdit* txtInstTelefone;
    QLineEdit* txtInstEmail;
    QPlainTextEdit* txtObsContato;
    QGroupBox* frmPontos;
    ListaGrid* GridEX1;

private:
    // The gateway as the screen says it (the clock offset left out).
    GravacaoGateway gravacaoDaTela() const;
    // The typed values the save writes, through the one reading: the clock offset (into `delta`), the
    // customer's contract and annex numbers, the point counts, the contract dates and, while ticked,
    // the demonstration days; false after the message on the first that does not read.
    bool valoresLegiveis(long& delta);

    long m_controllerId = 0;
    long m_pontoAtual = 0;
    long m_serialNumber = 0;
    long m_deltaTempo = 0;
    short m_ativacoes = 0;
    bool m_cargaFalhou = false;
    // Whether cboDona lists the franchises: the partner's guard and the owner's choice need them.
    bool m_donasLidas = true;
    // Whether cboLogotipo lists the franchises: a point's logo is written only from a list read.
    bool m_franquiasLidas = true;
    // What the load read and showed, so that the save keeps what the boxes could not show.
    GatewayCarregado m_carregado;
    // Logo and plan entries shown for the current point: the save writes them only when changed.
    int m_indiceLogoMostrado = -1;
    int m_indicePlanoMostrado = -1;
    QVector<TipoSigfox> m_tiposSigfox;
    QVector<long> m_idsPontos;
    QVector<QString> m_nomesPontos;
    // Flags of each point as its boxes showed them (read from the portal, maybe edited): the save
    // writes each point's own flags, never one point's flags over the others.
    QHash<long, FlagsPonto> m_flags;
    QHash<long, FlagsPonto> m_flagsCarregadas;         // each point's flags as read
    std::optional<InstantaneoRegistro> m_instantaneo;  // the gateway as the screen said it once loaded
    bool m_mostrandoFlags = false;
};
