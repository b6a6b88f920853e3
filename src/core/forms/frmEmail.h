#pragma once
// "Envio de Email": the user checks and edits a mail that the caller prepared, and queues it. The
// caller loads the form, fills txtDestinatario, txtAssunto and txtDetalhes and shows it modal.
#include "core/forms/Form.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmEmail : public Form {
    Q_OBJECT
public:
    frmEmail();

    QLineEdit* txtDestinatario;
    QLineEdit* txtAssunto;
    QPlainTextEdit* txtDetalhes;
    QPushButton* cmdEnviar;

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void cmdEnviar_Click();
};
