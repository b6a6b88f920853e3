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

// One e-mail place: the table, its e-mail column and its numeric key column.
struct LocalEmail {
    QString Tabela, Campo, Chave;
};

class frmGerEmails : public Form {
    Q_OBJECT
public:
    frmGerEmails();

    // The places, slots 1 to 18 at indexes 0 to 17 (the last two empty).
    static const QVector<LocalEmail>& LocaisEmail();
    // The list `valor` with the entry equal to `antigo` (whole entry, any letter case) removed, or
    // replaced by `novo`, written with its entries joined by "; "; nothing when no entry is `antigo`
    // (the row then stays as it is: a longer address that contains it is another address).
    static std::optional<QString> ReescreveListaEmails(const QString& valor, const QString& antigo,
                                                       const QString& novo, bool substitui);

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
    // Rewrites the rows of one place; a failure raises (the caller takes the whole run back).
    void GerenciaEmail(const LocalEmail& local, const QString& antigo, const QString& novo, bool substitui,
                       long& lngContador);
    void MostraAndamentoEmails(bool forcado);

    bool m_processando = false;
    qint64 m_ultimoAndamento = 0;
};
