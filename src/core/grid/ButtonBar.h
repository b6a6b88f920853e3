#pragma once
// The one button bar of the list screens. Buttons are found by their key strings ("NOVOPROD",
// "EXCLUIRPROD", ...), compared exactly; a click reports the key, so a screen handles its bar in one
// switch on the key.
//
//   bar->adicionaGrupo("Usuários", "btn_Usuarios");
//   bar->adicionaBotao("NOVOPROD", "Novo Usuário", QStyle::SP_FileIcon);
//   connect(bar, &ButtonBar::clicado, this, [this](const QString& chave) { ... });
#include <QHash>
#include <QStyle>
#include <QToolBar>

class QAction;

class ButtonBar : public QToolBar {
    Q_OBJECT
public:
    explicit ButtonBar(QWidget* parent = nullptr);

    // A group heading; the buttons added after it belong to it.
    void adicionaGrupo(const QString& caption, const QString& chave = QString());
    QString grupo(const QString& chave) const { return grupos_.value(chave); }

    QAction* adicionaBotao(const QString& chave, const QString& caption, const QIcon& icone = QIcon(),
                           const QString& dica = QString());
    QAction* adicionaBotao(const QString& chave, const QString& caption, QStyle::StandardPixmap icone,
                           const QString& dica = QString());

    // nullptr when no button has that key.
    QAction* botao(const QString& chave) const { return botoes_.value(chave); }
    QStringList chaves() const { return ordem_; }

    void setHabilitado(const QString& chave, bool habilitado);
    bool habilitado(const QString& chave) const;
    void setVisivel(const QString& chave, bool visivel);
    bool visivel(const QString& chave) const;
    void setCaption(const QString& chave, const QString& caption);
    void setDica(const QString& chave, const QString& dica);

signals:
    void clicado(const QString& chave);

private:
    QHash<QString, QAction*> botoes_;
    QHash<QString, QString> grupos_;
    QStringList ordem_;
};
