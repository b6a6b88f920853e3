#pragma once
// "Feriados Cadastrados": the holidays of the tariff calendar (FERIADOS), listed newest first from
// 740 days ago on, added and changed in the entry panel "Novo Feriado", deleted from the list.
// Changes need right 14. The list shows both copies of the table (business and portal) merged by
// date; a new holiday goes into both, a listed one is changed or deleted in the copies that hold it.
#include "core/forms/Form.h"

#include <QDateTime>
#include <QVector>

class QuadroLista;
class QGroupBox;
class QLineEdit;
class QPushButton;

class frmFeriados : public Form {
    Q_OBJECT
public:
    frmFeriados();

    // Reads the list again (every activation, after every save or delete).
    void BuscaFeriados();

    QuadroLista* quadro() const { return m_quadro; }
    QGroupBox* frmNovoFeriado;
    QLineEdit* txtFeriado;
    QPushButton* cmdOk;
    QPushButton* cmdCancelar;

    struct Feriado {
        long IdFeriado = 0;   // in the business copy; 0 when only the portal's holds it
        QDateTime Dia;
        long IdPortal = 0;    // in the portal's copy; 0 when it does not hold it (or was not read)
    };
    const QVector<Feriado>& feriados() const { return m_feriados; }

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void ConfiguraGridEXFeriados();
    void ButtonBar1_Click(const QString& chave);
    void GridEX1_DblClick(int registro);
    void Excluir_Feriado();
    void cmdOk_Click();

    QuadroLista* m_quadro;
    QVector<Feriado> m_feriados;
    bool m_portalLido = false;   // the last reload read the portal's copy
};
