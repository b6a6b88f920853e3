#include "core/charts/QuadroGrafico.h"

#include "core/forms/Form.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

QuadroGrafico::QuadroGrafico(Form* janela, const QString& caption, const QString& titulo, const QString& rotuloIndicador)
    : QObject(janela), janela_(janela)
{
    janela->setWindowTitle(caption);
    janela->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lblTitulo = NovoBanner(janela, titulo);
    lblTitulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    imgExcel = NovoBotaoPlanilha(janela);
    imgExcel->setIconSize(QSize(32, 32));

    lblGerente = new QLabel(rotuloIndicador, janela);
    lblGerente->setObjectName(QStringLiteral("lblGerente"));
    lblGerente->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cboIndicador = new QComboBox(janela);
    cboIndicador->setObjectName(QStringLiteral("cboIndicador"));
    cboPrazo = new QComboBox(janela);
    cboPrazo->setObjectName(QStringLiteral("cboPrazo"));
    cmdOK = new QPushButton(QStringLiteral("Ok"), janela);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    QFont negrito = cmdOK->font();
    negrito.setBold(true);
    cmdOK->setFont(negrito);
    Chart2D1 = new GraficoPeriodo(janela);

    // Keys reach the focused control first; the flag must see them wherever they go in the window.
    qApp->installEventFilter(this);
}

QHBoxLayout* QuadroGrafico::montaLayoutPadrao()
{
    auto* topo = new QHBoxLayout;
    topo->addWidget(imgExcel);
    topo->addWidget(lblTitulo, 1);
    auto* escolhas = new QHBoxLayout;
    escolhas->addStretch();
    escolhas->addWidget(lblGerente);
    escolhas->addWidget(cboIndicador);
    escolhas->addWidget(cboPrazo);
    escolhas->addWidget(cmdOK);
    auto* principal = new QVBoxLayout(janela_);
    principal->addLayout(topo);
    principal->addLayout(escolhas);
    principal->addWidget(Chart2D1, 1);
    return escolhas;
}

int QuadroGrafico::mesesEscolhidos() const
{
    return cboPrazo->currentIndex() >= 0 ? cboPrazo->currentData().toInt() : 0;
}

bool QuadroGrafico::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress || evento->type() == QEvent::KeyRelease) {
        auto* w = qobject_cast<QWidget*>(objeto);
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (w && w->window() == janela_ && !tecla->isAutoRepeat())
            Chart2D1->setTeclaPressionada(evento->type() == QEvent::KeyPress);
    }
    return QObject::eventFilter(objeto, evento);
}
