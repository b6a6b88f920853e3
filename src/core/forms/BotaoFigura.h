#pragma once
// A picture used as a button: a flat tool button that raises under the mouse, with a standard icon,
// a name tests and the tag helpers find it by, and a tooltip saying what it does.
#include <QSize>
#include <QString>
#include <QStyle>
#include <QToolButton>
#include <QWidget>

inline QToolButton* NovoBotaoFigura(QWidget* pai, const QString& nome, QStyle::StandardPixmap icone,
                                    const QString& dica, int lado = 0)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setIcon(pai->style()->standardIcon(icone));
    if (lado > 0)
        b->setIconSize(QSize(lado, lado));
    b->setToolTip(dica);
    b->setAutoRaise(true);
    return b;
}

// The small "Salvar" picture beside a group of boxes that it stores on its own.
inline QToolButton* NovaFiguraSalvar(QWidget* pai, const QString& nome)
{
    return NovoBotaoFigura(pai, nome, QStyle::SP_DialogSaveButton, QStringLiteral("Salvar"));
}
