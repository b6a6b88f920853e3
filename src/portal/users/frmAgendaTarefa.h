#pragma once
// "Agendamento de Tarefas": the choice of one portal server task, the date on which the portal's task
// server runs it and, by task, a recipient list or a reference date. It queues nothing: on "Ok" it
// writes the choice into the hidden fields of the window that opened it, which queues the tasks.
//
// Opening: Forms::load("frmAgendaTarefa"), DefineFormOrigem(origin), exec(), read the opener's own
// fields, Forms::unload. Origin 1 is the group report frmGrupoKPZ (fields txtDataEnvio, txtEmailXLS,
// txtTarefa, chkMesAnterior; the corporate spreadsheet task is offered), origin 2 the point
// maintenance frmManutencao (the same three text boxes and its property strDataEvento; the weekly and
// monthly reports are checked first). "Cancelar" and the close box write nothing.
#include "core/forms/Form.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The openers of the dialog.
enum OrigemAgendaTarefa : int { oaGrupoKPZ = 1, oaManutencao = 2 };

class frmAgendaTarefa : public Form {
    Q_OBJECT
public:
    frmAgendaTarefa();

    Q_INVOKABLE void DefineFormOrigem(int NumForm);
    int FormOrigem() const { return intFormOrigem; }

    // A recipient list: empty, or addresses separated by ";" or "," that are each well formed.
    static bool ValidaListaEmails(const QString& texto);
    // The Saturday before a day (a Saturday gives the one a week earlier).
    static QDate SabadoAnterior(const QDate& dia);
    // The Saturday that ends the week of a day (a Saturday stays).
    static QDate SabadoDaSemana(const QDate& dia);

    void cmdSalvar_Click();

    QLabel* Label2;
    QLineEdit* txtDataEnvio;
    QCheckBox* chkMesAnterior;
    QLabel* Label1;
    QComboBox* cboTarefa;
    QLabel* lblFase;
    QLineEdit* txtEmailXLS;
    QLabel* lblDataEvento;
    QLineEdit* txtDataEvento;
    QPushButton* cmdSalvar;
    QPushButton* cmdCancelar;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void cboTarefa_Click();
    QString ListaDoPonto(const char* coluna, bool* consultou) const;
    bool DevolveAoAbridor(const QString& nome);

    int intFormOrigem = 0;
};
