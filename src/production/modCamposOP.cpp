#include "production/modCamposOP.h"

#include "core/forms/ControlesTag.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QDateEdit>
#include <QWidget>

namespace {

class FormatoAoSair : public QObject {
public:
    FormatoAoSair(QLineEdit* caixa, QString mascara) : QObject(caixa), m_caixa(caixa), m_mascara(std::move(mascara))
    {
        caixa->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        if (alvo == m_caixa && e->type() == QEvent::FocusOut) {
            if (const auto valor = rt::CDbl(m_caixa->text()))
                m_caixa->setText(rt::Format(*valor, m_mascara));
        }
        return false;
    }

private:
    QLineEdit* m_caixa;
    QString m_mascara;
};

// Enter in the date picker moves on, as in the boxes.
class EnterNoSeletor : public QObject {
public:
    explicit EnterNoSeletor(QWidget* seletor) : QObject(seletor) { seletor->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                EnterParaTab(13);
                return true;
            }
        }
        return false;
    }
};

// Enter in a chooser moves on as well; the key still reaches the combo.
class EnterNoComboOP : public QObject {
public:
    explicit EnterNoComboOP(QComboBox* combo) : QObject(combo) { combo->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter)
                EnterParaTab(13);
        }
        return false;
    }
};

QLineEdit* caixaOP(QWidget* form, const char* nome)
{
    return form->findChild<QLineEdit*>(QLatin1String(nome));
}

} // namespace

void FormataAoSair(QLineEdit* caixa, const QString& mascara)
{
    if (caixa)
        new FormatoAoSair(caixa, mascara);
}

void InstalaRegrasCamposOP(QWidget* form)
{
    for (const char* nome : {"txtPedido", "txtVendedor", "txtObs01", "txtLocalEntrega"})
        if (QLineEdit* c = caixaOP(form, nome))
            InstalaFiltros(c, fiCaracteres | fiEnterParaTab);
    for (const char* nome : {"txtQtde", "txtPrazo"})
        if (QLineEdit* c = caixaOP(form, nome))
            InstalaFiltros(c, fiCaracteres | fiEnterParaTab | fiDigitos);
    for (const char* nome : {"txtPrecoProd", "txtPrecoServ"})
        if (QLineEdit* c = caixaOP(form, nome)) {
            InstalaFiltros(c, fiCaracteres | fiEnterParaTab | fiDecimal);
            FormataAoSair(c, QStringLiteral("########0.00"));
        }
    for (const char* nome : {"txtIPI", "txtISS"})
        if (QLineEdit* c = caixaOP(form, nome)) {
            InstalaFiltros(c, fiCaracteres | fiEnterParaTab | fiDecimal);
            FormataAoSair(c, QStringLiteral("##0.0"));
        }
    if (auto* obs = form->findChild<QPlainTextEdit*>(QStringLiteral("txtObs")))
        InstalaFiltros(obs, fiCaracteres);
    if (auto* data = form->findChild<QDateEdit*>(QStringLiteral("dtpDataPedido")))
        new EnterNoSeletor(data);
    for (const char* nome : {"cboProduto", "cboAutor"})
        if (auto* combo = form->findChild<QComboBox*>(QLatin1String(nome)))
            new EnterNoComboOP(combo);
}

void SelecionaPorTextoOP(QComboBox* combo, const QString& nome)
{
    const QString procurado = nome.toUpper();
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).toUpper() == procurado) {
            combo->setCurrentIndex(i);
            return;
        }
    combo->setCurrentIndex(-1);
}

bool EscolheuOutrosOP(const QComboBox* combo)
{
    return combo->currentIndex() >= 0 && combo->currentText().toUpper() == QLatin1String("OUTROS...");
}
