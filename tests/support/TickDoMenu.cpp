#include "TickDoMenu.h"
#include "RodaPrograma.h"

#include "core/app/Globals.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LacosDeEventos.h"
#include "shell/frmMenu.h"

#include <QDir>
#include <QTimer>
#include <gtest/gtest.h>

TickDoMenu::TickDoMenu(const QString& pastaBancos) : m_iniAnterior(strArquivoINI), m_configuracaoAnterior(lngConfiguracao)
{
    // An installation with the portal: the reconnection reopens both databases.
    lngConfiguracao = 0;
    strArquivoINI = QDir(pastaBancos).filePath(QStringLiteral("KPZ.ini"));
    ApontaIniPara(pastaBancos, strArquivoINI);
    m_menu = Forms::get<frmMenu>(QStringLiteral("frmMenu"));
    if (m_menu)
        m_menu->tmrUpdate->stop();
    else
        ADD_FAILURE() << "frmMenu could not be loaded";
    guardaConexoes();
}

TickDoMenu::~TickDoMenu()
{
    parar();
    // Unloaded, the main window would close every other window and end the program: it just goes.
    delete m_menu.data();
    lngTempoOcioso = 0;
    strArquivoINI = m_iniAnterior;
    lngConfiguracao = m_configuracaoAnterior;
}

void TickDoMenu::tica()
{
    if (!m_menu)
        return;
    lngTempoOcioso = 914; // 915 at the tick: past 900 and a multiple of 15 above 180
    m_menu->tmrUpdate_Timer();
}

void TickDoMenu::nosLacos()
{
    lacos::aoEntrar([this](const lacos::Laco&) {
        ++m_ticks;
        tica();
    });
}

void TickDoMenu::parar() { lacos::aoEntrar({}); }

bool TickDoMenu::conexoesIntactas() const { return cnLocal == m_local && cnWeb == m_web; }

void TickDoMenu::guardaConexoes()
{
    m_local = cnLocal;
    m_web = cnWeb;
}
