#include "core/grid/ButtonBar.h"

#include <QAction>
#include <QLabel>

ButtonBar::ButtonBar(QWidget* parent) : QToolBar(parent)
{
    setOrientation(Qt::Vertical);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(32, 32));
}

void ButtonBar::adicionaGrupo(const QString& caption, const QString& chave)
{
    auto* titulo = new QLabel(caption, this);
    titulo->setAlignment(Qt::AlignCenter);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    addWidget(titulo);
    grupos_.insert(chave.isEmpty() ? caption : chave, caption);
}

QAction* ButtonBar::adicionaBotao(const QString& chave, const QString& caption, const QIcon& icone,
                                  const QString& dica)
{
    QAction* a = botoes_.value(chave);
    if (!a) {
        a = addAction(icone, caption);
        a->setObjectName(chave);
        botoes_.insert(chave, a);
        ordem_.append(chave);
        connect(a, &QAction::triggered, this, [this, chave] { emit clicado(chave); });
    } else {
        a->setText(caption);
        a->setIcon(icone);
    }
    a->setToolTip(dica.isEmpty() ? caption : dica);
    return a;
}

QAction* ButtonBar::adicionaBotao(const QString& chave, const QString& caption, QStyle::StandardPixmap icone,
                                  const QString& dica)
{
    return adicionaBotao(chave, caption, style()->standardIcon(icone), dica);
}

void ButtonBar::setHabilitado(const QString& chave, bool habilitado)
{
    if (QAction* a = botao(chave))
        a->setEnabled(habilitado);
}

bool ButtonBar::habilitado(const QString& chave) const
{
    const QAction* a = botao(chave);
    return a && a->isEnabled();
}

void ButtonBar::setVisivel(const QString& chave, bool visivel)
{
    if (QAction* a = botao(chave))
        a->setVisible(visivel);
}

bool ButtonBar::visivel(const QString& chave) const
{
    const QAction* a = botao(chave);
    return a && a->isVisible();
}

void ButtonBar::setCaption(const QString& chave, const QString& caption)
{
    if (QAction* a = botao(chave))
        a->setText(caption);
}

void ButtonBar::setDica(const QString& chave, const QString& dica)
{
    if (QAction* a = botao(chave))
        a->setToolTip(dica);
}
