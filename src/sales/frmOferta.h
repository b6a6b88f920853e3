#pragma once
// "Detalhes da Oferta": creates and edits one offer (QVR_OFERTAS): customer company and contact,
// responsible, type, project, branch, product type, status, values, dates, notes, order number and
// the comment history. Opened modal by the offers list only, which sets lngIDOferta (0 = new),
// lngIDEmpresa and IDCriador and, for a stored offer, fills the boxes before the show. "&Salvar"
// validates, numbers a new offer, stores it, records a delegation and queues the e-mail notices.
#include "core/app/modRegravacao.h"
#include "core/forms/CadastroDevolvido.h"
#include "core/forms/Form.h"

#include <QString>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmOferta : public Form {
    Q_OBJECT
    Q_PROPERTY(qlonglong lngIDOferta MEMBER lngIDOferta)
    Q_PROPERTY(qlonglong lngIDEmpresa MEMBER lngIDEmpresa)
    Q_PROPERTY(qlonglong IDCriador MEMBER IDCriador)
public:
    frmOferta();

    qlonglong lngIDOferta = 0;
    qlonglong lngIDEmpresa = 0;
    qlonglong IDCriador = 0;
    // Whether the contact list was read whole for the company (the fill's `consultou`): a list read in
    // part, or not at all, would store the offer without its contact, so the save refuses.
    bool bolContatosLidos = true;

    // Fills the company's boxes (address, city, principal contact) from its row; boxes that could not be
    // read mark the editor, whose save refuses naming them: they go into the offer's notices.
    void CarregaEmpresa(long idEmpresa);
    // The product types or branches could not be read (by the editor, or by the list that opened it):
    // their combo is marked, and a save refuses naming them (they choose the notices' recipients).
    void MarcaReferenciasNaoLidas(bool tipos, bool filiais);

    // The author quick-add dialog reports the author it added (0 and "" when cancelled).
    Q_INVOKABLE void AutorNovo(long lngIdAutor, const QString& strNomeAutor);

    // What a person's actions run.
    void cmdSalvar_Click();
    void cmdBusca_Click();
    void cmdIncluiComentario_Click();
    void cboAutor_Click();
    void cboContato_Click();
    void lblEmpresa_DblClick();
    // "&Arquivo": copies a chosen document into the offers folder and records it in the history.
    void cmdFile_Click();
    // "&Word": opens the offer's document (chosen in the picker when there are several), then saves.
    void cmdWord_Click();
    // The document last handed to the desktop to open ("" until then).
    QString documentoAberto() const { return m_documentoAberto; }
    // Target paths of the PDF files copied during this editing, joined with "; ".
    QString listaPdfs() const { return m_pdfs; }
    // The fields that depend on the status (run at every change of cboStatus).
    void AjustaCamposStatus();

    // Whether the first activation (the opening's set-up) has run.
    bool ativado() const { return m_ativacoes > 1; }
    int statusAbertura() const { return m_statusAbertura; }
    long responsavelAbertura() const { return m_responsavelAbertura; }

    QLabel* lblNumero;
    QLineEdit* txtNumero;
    QComboBox* cboTipo;
    QLineEdit* txtProjeto;
    QPlainTextEdit* txtObs;
    QComboBox* cboStatus;
    QComboBox* cboAutor;
    QComboBox* cboEnvio;
    QComboBox* cboProduto;
    QComboBox* cboFilial;
    QLineEdit* txtNumeroSO;
    QLineEdit* txtValorOferta;
    QLineEdit* txtValorNegociado;
    QLineEdit* txtDataPedido;
    QLineEdit* txtDataEmissao;
    QLineEdit* txtDataUpdate;
    QLabel* lblCriador;
    QLabel* lblEmpresa;
    QLineEdit* txtInstEmpresa;
    QLineEdit* txtInstEndereco;
    QLineEdit* txtInstBairro;
    QLineEdit* txtInstCidade;
    QLineEdit* txtInstCEP;
    QLineEdit* txtInstTelefone;
    QLineEdit* txtInstContato;
    QLineEdit* txtInstCargo;
    QComboBox* cboContato;
    QGroupBox* fraHistorico;
    QPlainTextEdit* txtSolucao;
    QPlainTextEdit* txtComentario;
    QPushButton* cmdIncluiComentario;
    QPushButton* cmdBusca;
    QPushButton* cmdFile;
    QPushButton* cmdWord;
    QPushButton* cmdSalvar;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_Unload() override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void ativacao();
    bool salva(QString& erro);
    void defineBotaoPadrao(QPushButton* botao);
    // Loads the file picker and collects the offer's documents; "&Word" follows what it found.
    void coletaDocumentos();
    // The company's line of business and state, which every save copies onto the offer, each only when
    // it could be read.
    struct DaEmpresa {
        long ramo = 0;
        QString estado;
        bool leuRamo = true, leuEstado = true;
    };
    DaEmpresa leDaEmpresa() const;
    // A stored offer's columns as the editor shows them, with the company's as read.
    QList<ColunaRegistro> colunas(const DaEmpresa& empresa) const;

    int m_ativacoes = 1;
    bool m_pulaAtivacaoDoShow = false;
    int m_statusAbertura = 0;
    long m_responsavelAbertura = -1;
    QString m_numero;
    QString m_nomeEmpresa;   // the company's name as its boxes were last filled: the offer's notices name it
    CadastroDevolvido m_autorNovo; // what the author quick-add handed back (TrataOutros)
    QString m_pdfs;
    QString m_documentoAberto;
    std::optional<InstantaneoRegistro> m_instantaneo;   // the stored offer as the editor showed it once loaded
};
