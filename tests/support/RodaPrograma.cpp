#include "RodaPrograma.h"

#include "core/app/Globals.h"
#include "core/files/IniFile.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "shell/frmLoginUsuario.h"
#include "shell/frmMenu.h"
#include "shell/modINI.h"
#include "shell/modMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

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

void RespondeLogin(const QString& usuario, const QString& senha, bool* mostrou)
{
    mensagens::onNextModal(QStringLiteral("frmLoginUsuario"), [=](QDialog* d) {
        if (mostrou)
            *mostrou = true;
        auto* login = qobject_cast<frmLoginUsuario*>(d);
        if (usuario.isEmpty()) {
            login->cmdCancelar->click();
            return;
        }
        login->txtUsuario->setText(usuario);
        QTest::keyClicks(login->txtSenha, senha);
        login->cmdSalvar->click();
    });
}

void ApontaIniPara(const QString& pasta, const QString& ini)
{
    for (const auto& [chave, valor] : std::initializer_list<std::pair<const char*, QString>>{
             {kChaveIPTelvira, pasta},
             {kChaveBDTelvira, QStringLiteral("business")},
             {kChaveUserLocal, QStringLiteral("sa")},
             {kChaveWordLocal, Base64Encode(QStringLiteral("teste"))},
             {kChaveLocalizacao, pasta},
             {kChaveNomeBanco, QStringLiteral("portal")},
             {kChaveUserWeb, QStringLiteral("sa")},
             {kChaveWordWeb, Base64Encode(QStringLiteral("teste"))},
             {kChaveConexaoWeb, QStringLiteral("1")}})
        ASSERT_TRUE(WritePrivateProfileString(QLatin1String(kSecaoSQL), QLatin1String(chave), valor, ini));
}

bool RodaMain(const QString& usuario, const QString& senha, const std::function<void()>& depoisDoMain)
{
    bool mostrou = false;
    RespondeLogin(usuario, senha, &mostrou);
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
