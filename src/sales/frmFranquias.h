#pragma once
// "Franquias e Parceiros": the companies holding an active franchise or partner contract, or an
// active contract of a chosen model, one line per company with the sum of its contracts' readjusted
// monthly values, largest first. For a full-rights user a search by model also writes the contacts'
// e-mail addresses to "<model>.txt" in the program folder.
#include "core/forms/Form.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QVector>

class QComboBox;
class QPushButton;
class QuadroLista;

// The list statement: model 0 lists franchise and partner contracts (type 1), another model the
// contracts of that model; only contracts themselves (annex 0) started at `agora` and not rescinded by then,
// a company's contracts together and its oldest first.
QString MontaBuscaFranquias(long idModelo, const QDateTime& agora);
// Sum of the readjusted monthly totals of a contract number (contract and annexes) and, in
// `anexos`, how many of its rows have a non-zero total. Raises what the database raises.
double BuscaValContratos(long numContrato, long& anexos);
// The e-mail file of a model: its description reduced to the characters a file name may hold, in
// the program folder, ".txt"; "" when nothing of the description is left.
QString ArquivoEmailsModelo(const QString& descricaoModelo);

class frmFranquias : public Form {
    Q_OBJECT
public:
    frmFranquias();

    struct LinhaFranquia {
        long idEmpresa = 0;
        long numContrato = 0;
        QString nome;
        QString cidadeEstado;
        QDateTime inicio;
        double totalMensal = 0;
        long anexos = 0;
    };

    void BuscaFranquias();
    // Appends the valid contact addresses of the company to the search's e-mail list (each address once
    // per search); the model's file takes the list whole once the search has read every company.
    void SalvaEmails(const QString& descricaoModelo, long idEmpresa);

    QuadroLista* quadro() const { return m_quadro; }
    const QVector<LinhaFranquia>& linhas() const { return m_linhas; }

    QComboBox* cboModContrato;
    QPushButton* cmdOK;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void ConfiguraGridEXPontosMed();
    QVariant celula(int registro, int coluna) const;

    QuadroLista* m_quadro;
    QVector<LinhaFranquia> m_linhas;
    QSet<QString> m_emailsGravados;
    // Whether an address list of the model's file failed in the last search.
    bool m_emailsFalharam = false;
    QByteArray m_emails;   // the e-mail file of the running search, written whole when it ends
};
