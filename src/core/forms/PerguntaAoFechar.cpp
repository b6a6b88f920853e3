#include "core/forms/PerguntaAoFechar.h"

#include "core/forms/Form.h"
#include "core/forms/Mensagens.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

PerguntaAoFechar::PerguntaAoFechar(Form* form, bool& alterado, QString pergunta, int respostaQueSalva,
                                   std::function<bool()> salva)
    : QObject(form), m_form(form), m_alterado(alterado), m_pergunta(std::move(pergunta)),
      m_respostaQueSalva(respostaQueSalva), m_salva(std::move(salva))
{
    for (QWidget* w : form->findChildren<QWidget*>())
        vigia(w);
    form->installEventFilter(this);
}

void PerguntaAoFechar::vigia(QObject* controle)
{
    // Only what the user sees counts: a record loaded before the window is shown is not a change.
    auto marca = [this] {
        if (m_form->isVisible())
            m_alterado = true;
    };
    // A combo's own text box is watched through the combo.
    if (qobject_cast<QComboBox*>(controle->parent()))
        return;
    if (auto* c = qobject_cast<QLineEdit*>(controle))
        connect(c, &QLineEdit::textChanged, this, marca);
    else if (auto* c = qobject_cast<QPlainTextEdit*>(controle))
        connect(c, &QPlainTextEdit::textChanged, this, marca);
    else if (auto* c = qobject_cast<QTextEdit*>(controle))
        connect(c, &QTextEdit::textChanged, this, marca);
    else if (auto* c = qobject_cast<QComboBox*>(controle)) {
        connect(c, &QComboBox::currentIndexChanged, this, marca);
        connect(c, &QComboBox::editTextChanged, this, marca);
    } else if (auto* c = qobject_cast<QDateTimeEdit*>(controle))
        connect(c, &QDateTimeEdit::dateTimeChanged, this, marca);
    else if (auto* c = qobject_cast<QSpinBox*>(controle))
        connect(c, &QSpinBox::valueChanged, this, marca);
    else if (auto* c = qobject_cast<QDoubleSpinBox*>(controle))
        connect(c, &QDoubleSpinBox::valueChanged, this, marca);
    else if (auto* c = qobject_cast<QAbstractButton*>(controle); c && c->isCheckable())
        connect(c, &QAbstractButton::toggled, this, marca);
}

bool PerguntaAoFechar::podeFechar()
{
    if (!m_alterado)
        return true;
    const int resposta = MsgBox(m_pergunta, vbYesNoCancel | vbInformation);
    if (resposta == vbCancel)
        return false;
    // The save reads the boxes as leaving them leaves them; a box that refuses keeps the window.
    if (resposta == m_respostaQueSalva)
        return m_form->SaiDaCaixaEmFoco() && m_salva();
    return true;
}

bool PerguntaAoFechar::eventFilter(QObject* alvo, QEvent* e)
{
    if (alvo == m_form && e->type() == QEvent::Close && !m_form->isUnloading() && !podeFechar()) {
        e->ignore();
        return true;
    }
    return QObject::eventFilter(alvo, e);
}
