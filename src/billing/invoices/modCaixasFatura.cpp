#include "billing/invoices/modCaixasFatura.h"

#include "core/grid/ListaGrid.h"

#include <QHeaderView>
#include <QTableView>

#include "billing/invoices/modCondPgto.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

void PoeTextoControle(QWidget* form, const char* nome, const QString& texto)
{
    QWidget* w = Controle(form, QString::fromLatin1(nome));
    if (auto* t = qobject_cast<QLineEdit*>(w))
        t->setText(texto);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(texto);
    else if (auto* r = qobject_cast<QTextEdit*>(w))
        r->setPlainText(texto);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(texto);
}

QString VencimentoDaCondicao(int indice)
{
    if (indice < 0 || indice + 1 >= arrCondPgto.size())
        return {};
    return rt::Format(QDateTime(QDate::currentDate().addDays(arrCondPgto.at(indice).dias), QTime(0, 0)), u"dd/mm/yyyy");
}

bool SaiDeCaixaData(QLineEdit* caixa)
{
    if (const auto d = rt::CDate(caixa->text())) {
        caixa->setText(rt::Format(*d, u"dd/mm/yyyy"));
        return true;
    }
    if (caixa->text().trimmed().isEmpty())
        return false;
    MsgBox(QString::fromUtf8("Data inválida"), vbCritical);
    QTimer::singleShot(0, caixa, [caixa] { caixa->setFocus(); });
    return false;
}

void AlargaColunasAoConteudo(ListaGrid* grid)
{
    // The view's own hint is reached through the public base.
    const QAbstractItemView* v = grid->view();
    QHeaderView* h = grid->view()->horizontalHeader();
    for (int c = 0; c < grid->numeroColunas(); ++c) {
        const int pedido = qMax(v->sizeHintForColumn(c), h->sectionSizeHint(c));
        h->resizeSection(c, qMax(ListaGrid::pixels(grid->larguraColunaTwips(c)), pedido));
    }
}
