#pragma once
// "Consumo Mensal por Semana": one measurement point's consumption per market week of one of the
// last six months (GrandezasSemanaisCCEE on the portal), by load level with the week's total. The
// point maintenance window hands it the point (PassaParametros) and shows it modal.
#include "core/forms/Form.h"

#include <QDateTime>
#include <QVector>

class QuadroLista;
class QComboBox;
class QLineEdit;
class QPushButton;

class frmSemanaMAE : public Form {
    Q_OBJECT
public:
    frmSemanaMAE();

    Q_INVOKABLE void PassaParametros(long SubstationId, const QString& SubstationName);

    QuadroLista* quadro() const { return m_quadro; }
    QLineEdit* txtNomeSUB;
    QComboBox* cboMes;
    QPushButton* cmdOK;

    struct SemanaConsumo {
        int semana = 0;
        double leve = 0, media = 0, pesada = 0;
    };
    const QVector<SemanaConsumo>& linhas() const { return m_linhas; }
    long ponto() const { return m_idPonto; }

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void ConfiguraGridEXPontosMed();
    void BuscaDados();

    QuadroLista* m_quadro;
    QVector<SemanaConsumo> m_linhas;
    long m_idPonto = 0;
    int m_mesLido = -1;
    QDateTime m_listaFeita;
};
