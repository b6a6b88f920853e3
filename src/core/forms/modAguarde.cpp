#include "core/forms/modAguarde.h"

#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/forms/frmAguarde.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace {

int g_profundidadeBomba = 0;      // pumps currently running, nested
bool g_operacaoAtiva = false;
int g_nivelOperacao = 0;          // pump depth at which the running operation's own code runs

} // namespace

namespace aguarde {

bool operacaoEmAndamento() { return g_operacaoAtiva; }
bool dentroDeOutraOperacao() { return g_operacaoAtiva && g_profundidadeBomba > g_nivelOperacao; }

} // namespace aguarde

void BombeiaEventos(int vezes)
{
    ++g_profundidadeBomba;
    for (int i = 0; i < vezes; ++i)
        QApplication::processEvents();
    --g_profundidadeBomba;
}

void MostraAguarde(const QString& texto, bool exibeSair)
{
    if (aguarde::dentroDeOutraOperacao())
        return;
    auto* f = Forms::get<frmAguarde>(QStringLiteral("frmAguarde"));
    if (!f)
        return;
    const QString t = texto.trimmed();
    f->Label2->setText(t.isEmpty() ? QStringLiteral("Buscando dados solicitados...") : t);
    f->cmdSair->setVisible(exibeSair);
    f->show();
    BombeiaEventos();
}

void MostraAndamento(const QString& texto)
{
    BombeiaEventos();
    if (aguarde::dentroDeOutraOperacao())
        return;
    if (auto* f = qobject_cast<frmAguarde*>(Forms::find(QStringLiteral("frmAguarde")))) {
        f->Label2->setText(texto);
        return;
    }
    if (Form* os = Forms::find(QStringLiteral("frmOrdemServico")))
        if (auto* l = os->findChild<QLabel*>(QStringLiteral("lblAndamento")))
            l->setText(texto);
}

bool VerificaCancelamento()
{
    BombeiaEventos(16);
    if (aguarde::dentroDeOutraOperacao())
        return false;
    return bolCancelaBusca;
}

OperacaoLonga::OperacaoLonga(const QString& texto, bool exibeSair)
{
    if (g_operacaoAtiva)
        return;
    g_operacaoAtiva = true;
    g_nivelOperacao = g_profundidadeBomba;
    m_iniciada = true;
    MostraAguarde(texto, exibeSair);
    // Input to the other windows waits until the operation ends (the wait box is shown, not run
    // modal, so the operation's code goes on).
    if (auto* f = Forms::find(QStringLiteral("frmAguarde")); f && f->windowModality() != Qt::ApplicationModal) {
        f->hide();
        f->setWindowModality(Qt::ApplicationModal);
        f->show();
        BombeiaEventos();
    }
}

OperacaoLonga::~OperacaoLonga()
{
    if (!m_iniciada)
        return;
    g_operacaoAtiva = false;
    Forms::unload(QStringLiteral("frmAguarde"));
}

bool OperacaoLonga::cancelada()
{
    if (!VerificaCancelamento())
        return false;
    bolCancelaBusca = false;
    return true;
}
