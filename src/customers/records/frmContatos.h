#pragma once
// "Dados do Contato": creates and edits one contact of a company. Saving an existing contact as
// principal makes it the only principal contact of its company and can make it the contact person of
// the company's open contracts; the contact can also be moved or copied to another company and
// written to by e-mail. Opened as the record editor of the context ctContatos: the opener sets
// lngContextoTela, calls AbreEditorRegistro(action, id), then RecebeIdEmpresa, and shows it modal. A
// new contact is stored under its company only while that company still exists; an opener that hands
// the company of a stored contact also hands, as read (EntregaValor), that the contact is still one of
// its own: the save, and the principal rule it applies to that company, read it again in their
// transaction and write nothing when it no longer holds.
#include "core/app/LinhasCarregadas.h"
#include "core/app/modRegravacao.h"
#include "core/forms/Form.h"

#include <QString>
#include <optional>

namespace db {
class Connection;
}
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// True when the company has a contact of that name (letter case ignored, nothing else). Read inside the
// transaction of the contact's save on cnLocal and held there until it ends (db::existsHeld). Outside a
// transaction, and when the read fails, it is logged and gives false (`consultou` as in Consultou of
// modConsulta.h): the save refuses then.
bool ExisteContato(const QString& nome, long idEmpresa, bool* consultou);
// Makes the contact the contact person of the company's contracts in force (rescission after today).
[[nodiscard]] bool AplicaContatoPrincipalEmpresa(long idEmpresa, long idContato, bool aplica);

class frmContatos : public Form {
    Q_OBJECT
public:
    frmContatos();

    // Action 1 (new contact) or 2 (edit the contact), and the contact id.
    Q_INVOKABLE void DefineAcaoContato(long Acao, long lngIDContato);
    // The contact's company; 0 or less when none is known.
    Q_INVOKABLE void RecebeIdEmpresa(long lngIdEmp);

    long acao() const { return m_acao; }
    long idContato() const { return m_idContato; }
    long idEmpresa() const { return m_idEmpresa; }

    void cmdSalvar_Click();
    void cmdEmail_Click();
    void cmdTransfer_Click();

    QLineEdit* txtNome;
    QLineEdit* txtCargo;
    QLineEdit* txtFone;
    QLineEdit* txtCelular;
    QLineEdit* txtEmail;
    QLineEdit* txtApelido;
    QLineEdit* txtFoneRes;
    QPlainTextEdit* txtOutros;
    QLineEdit* txtDataNasc;
    QCheckBox* chkPrincipal;
    QPushButton* cmdSalvar;
    QPushButton* cmdEmail;
    QPushButton* cmdTransfer;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_Unload() override;

private:
    enum class Resultado { Gravou, Recusou, Falhou };

    void BuscaContatoEdicao(long id);
    // A new row of the editor's boxes under `idEmpresa`; `copia`: the stored contact copied (or a new one
    // moved) to another company, never its principal, and only while the contact and that company are
    // as the editor left them.
    [[nodiscard]] Resultado Salvar_Dados_Contatos(long idEmpresa, bool copia);
    [[nodiscard]] Resultado Atualiza_Dados_Contato();
    void AplicaTransferencia();
    // Inside a move's or copy's transaction: why the contact can no longer go to `destino` (the contact
    // deleted, or changed in one of `colunas`, told as `mudou`; the company chosen deleted), in the
    // user's words, or "" when it can. A failed read throws.
    QString mudouDesdeALeitura(db::Connection& conexao, long destino, const QStringList& colunas, const QString& mudou) const;
    // Inside the save's transaction: the other contacts of the company stop being principal and, when
    // `aplica`, the company's open contracts take this one. False (log line) when refused.
    bool aplicaRegraPrincipal(long idContato, bool aplica);
    // Inside the save's transaction: whether the contact is stored as principal now. A failed read throws.
    bool principalGravado(db::Connection& conexao) const;
    // Whether the new principal contact goes to every contract of the company (asked before writing).
    bool perguntaAplicaPrincipal();
    void limpaDataInvalida();
    // The contact's columns as the editor shows them.
    QList<ColunaRegistro> colunas() const;

    long m_acao = 0;
    long m_idContato = 0;
    long m_idEmpresa = 0;
    bool m_excluido = false; // the stored contact was not found when loaded
    short m_principalCarregado = 0;
    bool m_lido = false;                              // the stored contact was read
    LinhasCarregadas m_linhas;                        // the contact's row as stored when the editor read it
    std::optional<InstantaneoRegistro> m_instantaneo; // what the editor said of it once loaded
};
