#pragma once
// "Gerenciamento de Emails no Sistema Web": removes one e-mail address from every e-mail place of the
// portal (16 table columns holding an address or a ";"-separated list of them), or replaces it there
// by another, in one portal transaction. Opened modeless from the portal menu.
#include "core/forms/Form.h"

#include <QVector>

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// One e-mail place: the table, its e-mail column, its numeric key column and the characters the
// e-mail column holds.
struct LocalEmail {
    QString Tabela, Campo, Chave;
    int Tamanho = 0;
};

class frmGerEmails : public Form {
    Q_OBJECT
public:
    frmGerEmails();

    // The places, slots 1 to 18 at indexes 0 to 17 (the last two empty).
    static const QVector<LocalEmail>& LocaisEmail();
    // The list `valor` with the entry that is `antigo` (the whole entry, or the address of a "Nome <addr>"
    // entry, any letter case) removed, or replaced by `novo` (a named entry keeps its name), written with
    // its entries joined by "; ". Entries may be separated by ";", "," or tabs. Nothing when no entry is
    // `antigo` (the row then stays as it is: a longer address that contains it is another address) or
    // when the list holds a piece that is no address (a name cut by a comma), which would be damaged.
    static std::optional<QString> ReescreveListaEmails(const QString& valor, const QString& antigo,
                                                       const QString& novo, bool substitui);
    // Whether `antigo` stands in `valor` as an address of its own (not inside a longer one): a row where
    // it does and that ReescreveListaEmails cannot rewrite is reported to the user as left alone.
    static bool ContemEnderecoInteiro(const QString& valor, const QString& antigo);

    bool ModoTroca() const;
    void cmdTrocar_Click();
    void cmdSalvar_Click();

    QLineEdit* txtEmailAntigo;
    QLabel* lblNovoEmail;
    QLineEdit* txtNovoEmail;
    QPushButton* cmdTrocar;
    QPushButton* cmdSalvar;
    QGroupBox* frmApagaEmail;
    QGroupBox* frmTrocaEmail;
    QLabel* lblProcessando;
    QProgressBar* prgProcessando;
    QLabel* lblContador;

protected:
    void Form_Load() override;
    bool Form_QueryUnload() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Rewrites the rows of one place; a failure raises (the caller takes the whole run back). A row that
    // holds the address in a list the rewrite does not understand is added to `ignoradas`
    // ("TABELA.CAMPO CHAVE=n"), and one whose rewritten list would not fit its column to `longas`:
    // neither is written.
    void GerenciaEmail(const LocalEmail& local, const QString& antigo, const QString& novo, bool substitui,
                       long& lngContador, QStringList& ignoradas, QStringList& longas);
    void MostraAndamentoEmails(bool forcado);

    bool m_processando = false;
    qint64 m_ultimoAndamento = 0;
};
