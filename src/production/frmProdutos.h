#pragma once
// The product editor ("Dados do Produto"), the only writer of the product catalogue. It opens for a
// new product or to edit one (from the product list, through the record-editor dispatcher with
// context 3) and as the quick-add behind the "Outros..." entry of the production-order forms' product
// combos, which hands the new product back to the form that opened it through its ProdutoNovo.
#include "core/app/modRegravacao.h"
#include "core/forms/Form.h"

#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmProdutos : public Form {
    Q_OBJECT
public:
    frmProdutos();

    // Mode of the next opening: 1 new, 2 edit of lngIdProduto. Never a quick-add.
    Q_INVOKABLE void DefineAcaoProduto(long Acao, long lngIdProduto = 0);
    // True: the next opening is the quick-add of a production-order form (a new product, handed back
    // to frmOrdemProducao unless RecebeFormOrigem names another owner). False: a plain editor.
    Q_INVOKABLE void ChamaProdutoOP(bool bolAtivo);
    // Who receives the quick-add's product (OrigemForm: 10 frmOrdemProducao, 9 frmFaturaOP).
    Q_INVOKABLE void RecebeFormOrigem(short NumeroForm);

    void cmdSalvar_Click();
    void cmdCancelar_Click();

    QLabel* lblTitulo;
    QGroupBox* frmEmpresa;
    QGroupBox* frmFiscal;
    QGroupBox* fraBotoes;
    QLineEdit* txtCodigo;
    QLineEdit* txtDescricao;
    QLineEdit* txtPrecoProd;
    QLineEdit* txtIPI;
    QLineEdit* txtPrecoServ;
    QLineEdit* txtISS;
    QLineEdit* txtValLocacao0;
    QLineEdit* txtValLocacao1;
    QCheckBox* chkPasseVIP;
    QLineEdit* txtClassFiscal;
    QLineEdit* txtICMS;
    QLineEdit* txtPeso;
    QLineEdit* txtDescr_NFV;
    QLineEdit* txtDescr_NFC;
    QCheckBox* chkAtivo;
    QPushButton* cmdSalvar;
    QPushButton* cmdCancelar;

protected:
    void Form_Load() override;
    // Every opening (each modal show) sets the editor up for the mode it was given.
    void showEvent(QShowEvent* e) override;
    bool Form_Unload() override;

private:
    void BuscaProdutoEdicao(long id);
    // Each returns false when the input was refused (the editor stays open).
    [[nodiscard]] bool Salvar_Dados_Produto();
    [[nodiscard]] bool Atualiza_Dados_Produto();
    [[nodiscard]] bool Salvar_Produto_Novo();
    bool camposObrigatorios(const QString& mensagem, bool focaCodigo);
    void recusaCodigo(const QString& mensagem);
    // Inside the save's transaction: what refuses the code typed (another product's than `excetoId`, or a
    // check that could not read), "" when it is free; told with recusaCodigo once the transaction is over.
    QString codigoTomado(long excetoId = 0);
    enum class NovoProduto { Recusado, Gravado, NaoGravado };
    // A new product's INSERT `sql`, when `grava`, in one transaction with the test of its code: Recusado
    // (told) when the code is taken or could not be checked, or when the database could not be reached
    // (logged under `log`); NaoGravado when `grava` was false or the statement was refused (the audited
    // execution told it). `rapido`: the quick-add, which marks the product cache stale first.
    [[nodiscard]] NovoProduto insereNovo(const QString& sql, bool grava, bool rapido, const QString& log);
    void devolveProduto(long id, const QString& codigo);
    // The row's columns as the editor shows them (`acertaTela` false: the boxes are left as they are).
    bool colunas(QList<ColunaRegistro>& col, bool acertaTela);

    long m_acao = 0;
    long m_idProduto = 0;
    bool m_rapido = false;
    short m_origem = -1;
    // What the editor said of the row once loaded: the save writes only what the user changed.
    std::optional<InstantaneoRegistro> m_instantaneo;
};
