#include "RodaPrograma.h"

#include "core/app/Globals.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "shell/frmLoginUsuario.h"
#include "shell/frmMenu.h"
#include "shell/modMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

void LimpaPrograma()
{
    // Window-system events of the windows about to go are handled first, their deletion right after.
    QApplication::processEvents();
    const db::ConnectionPtr local = cnLocal, web = cnWeb;
    cnLocal.reset();
    cnWeb.reset();
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    cnLocal = local;
    cnWeb = web;
    ReiniciaEstadoPrograma();
}

bool RodaMain(const QString& usuario, const QString& senha, const std::function<void()>& depoisDoMain)
{
    bool mostrou = false;
    mensagens::onNextModal(QStringLiteral("frmLoginUsuario"), [&](QDialog* d) {
        mostrou = true;
        auto* login = qobject_cast<frmLoginUsuario*>(d);
        if (usuario.isEmpty()) {
            login->cmdCancelar->click();
            return;
        }
        login->txtUsuario->setText(usuario);
        QTest::keyClicks(login->txtSenha, senha);
        login->cmdSalvar->click();
    });
    Main();
    if (depoisDoMain)
        depoisDoMain();
    QApplication::processEvents();
    // The activation follows the show; without a window system that activates windows, run it here.
    if (auto* menu = qobject_cast<frmMenu*>(Forms::find(QStringLiteral("frmMenu")));
        menu && !mostrou && !ProgramaEncerrado()) {
        menu->tmrUpdate->stop();
        menu->Form_Activate();
    }
    if (auto* menu = qobject_cast<frmMenu*>(Forms::find(QStringLiteral("frmMenu"))))
        menu->tmrUpdate->stop();
    return mostrou;
}
