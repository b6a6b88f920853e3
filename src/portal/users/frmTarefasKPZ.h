#pragma once
// "Tarefas Pendentes - Servidor Zentrova": the portal server's task queue. With 0 in the point box it
// lists the pending tasks of all points (after a per-kind summary the user may decline); with a point
// id, every task of that point, newest first. A single task can be deleted while it is still pending
// or blocked; full-rights users see a task's raw row; the list exports to CSV.
#include "core/forms/Form.h"

#include <QDateTime>
#include <QHash>
#include <QVariant>
#include <QVector>

class ListaGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class frmTarefasKPZ : public Form {
    Q_OBJECT
public:
    frmTarefasKPZ();

    // One row of the list, as read.
    struct Tarefa {
        long SubstationID = 0;
        long Evento = 0;
        QString SubstationName;
        QVariant DataEvento, DataIntroducao;
        QString ControllerName;
        QVariant DataEnvio, Status;
        long IdTarefa = 0;
    };

    const QVector<Tarefa>& Tarefas() const { return arrTarefas; }
    // The statement of the list for a point filter (0: all points) at a moment of the workstation's clock.
    static QString SqlTarefas(long filtro, const QDateTime& agora);
    // The point filter typed in the box: the whole number it reads as ("1.500" is 1500), else its
    // leading number, rounded; 0 when it has none.
    long FiltroPonto() const;

    // "Refresh" button: the list alone, without the summary.
    void BuscaTarefas();
    // Refresh image: back through the first activation (the summary again for all points).
    void imgRefresh_Click();
    void imgDeleta_Click();

    QLabel* Label8;
    QToolButton* imgExcel;
    QToolButton* imgRefresh;
    QToolButton* imgDeleta;
    ListaGrid* GridEX1;
    QLabel* Label1;
    QLineEdit* txtSubID;
    QPushButton* cmdOK;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void Ativa();
    int ResumoTarefas();
    void ConfiguraGridEXPontosMed();
    QString RetornaNomePontoCache(long id) const { return arrNomesPontos.value(id); }
    void GuardaNomePontoCache(long id, const QString& nome) { arrNomesPontos.insert(id, nome); }

    QVector<Tarefa> arrTarefas;
    QHash<long, QString> arrNomesPontos;
    bool bolCarregado = false;
    bool m_carregando = false;
};
