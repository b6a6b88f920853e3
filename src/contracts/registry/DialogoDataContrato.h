#pragma once
// The small modal dialogs that ask one date for another window (frmRescisao, frmEntrega): a date
// box proposed with a date when shown, "Ok" (Enter) and "Cancelar". Neither button unloads the
// dialog: both hide it and the caller reads the saved flag and the date box after exec(), then
// unloads it (Forms::unload). Esc does nothing and there is no close box.
#include "core/forms/Form.h"

#include <QDateTime>

class QLabel;
class QLineEdit;
class QPushButton;

class DialogoDataContrato : public Form {
    Q_OBJECT
public:
    // `aceitaVazio`: an empty box is a valid answer ("no date"); any other text must be a date.
    DialogoDataContrato(const QString& nome, const QString& titulo, const QString& nomeCaixa, const QString& rotulo,
                        bool aceitaVazio);

    QLabel* lblFase;
    QLineEdit* caixaData;
    QPushButton* cmdOk;
    QPushButton* cmdCancelar;

    // True after "Ok" with an acceptable date.
    bool salvou() const { return m_salvou; }
    // The date in the box after "Ok"; invalid when the box was left empty.
    QDateTime data() const;

    void cmdOk_Click();
    void cmdCancelar_Click();

protected:
    void Form_Load() override;
    void showEvent(QShowEvent* e) override;
    // Where the derived dialogs place controls of their own, below the date.
    class QGridLayout* grade() const { return m_grade; }
    QDateTime m_proposta;
    bool m_salvou = false;

private:
    bool m_aceitaVazio;
    QGridLayout* m_grade;
};
