#pragma once
// "Parâmetros Contratuais": the names of the contractual parameters of CCEE energy contracts
// (CCEE_LISTA_PAR_CONTRATUAIS). New and double-clicked names open in the dialog frmParContratos;
// deleting a name deletes the contract parameters that use it, in one transaction.
#include "core/forms/Form.h"

#include <QVector>

class QuadroLista;

class frmListaParCont : public Form {
    Q_OBJECT
public:
    frmListaParCont();

    // Reads the list again (every activation, after every delete).
    void BuscaListaParCont();

    QuadroLista* quadro() const { return m_quadro; }

    struct ParCont {
        long IDParContrato = 0;
        QString NomeParametro;
    };
    const QVector<ParCont>& parametros() const { return m_parametros; }

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void ConfiguraGridEXParCont();
    void ButtonBar1_Click(const QString& chave);
    void ExibeFormParCont(long id);
    void Excluir_ParCont();

    QuadroLista* m_quadro;
    QVector<ParCont> m_parametros;
};
