#pragma once
// "Feriados Cadastrados": the holidays of the tariff calendar (FERIADOS), listed newest first from
// 740 days ago on, added and changed in the entry panel "Novo Feriado", deleted from the list.
// Changes need right 14; they go to the business copy, which the holiday test reads, and follow to
// the portal's copy.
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
        long IdFeriado = 0;
        QDateTime Dia;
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
};
