#pragma once
// The main window's one-second tick, driven by the test where the program waits: inside its boxes, its
// modal windows and its pumps (lacos::aoEntrar), each tick with the reconnection and the portal queue's
// replay due. The main window is loaded hidden with its timer stopped, and KPZ.ini points at the test's
// databases, so that a reconnection works as in the program. Everything is undone on destruction
// (the main window goes without closing the other windows or the test's connections).
//
//   TestDatabases dbs;
//   TickDoMenu tick(dbs.folder());
//   tick.nosLacos();              // a tick in every box, modal window and pump from now on
//   ... the work ...
//   EXPECT_GT(tick.ticks(), 0);
//   EXPECT_TRUE(tick.conexoesIntactas());
//   tick.tica();                  // at the top level: what came due is done now
#include "core/db/Connection.h"
#include "shell/frmMenu.h"

#include <QPointer>
#include <QString>

class TickDoMenu {
public:
    explicit TickDoMenu(const QString& pastaBancos);
    ~TickDoMenu();
    TickDoMenu(const TickDoMenu&) = delete;
    TickDoMenu& operator=(const TickDoMenu&) = delete;

    // One tick, with the idle count at the reconnection and at a replay.
    void tica();
    // From now on, one tick at every nested loop the program enters; parar() ends it.
    void nosLacos();
    void parar();
    // Ticks given inside the loops.
    int ticks() const { return m_ticks; }
    // cnLocal and cnWeb are the objects they were when this was made (or at the last guardaConexoes()).
    bool conexoesIntactas() const;
    void guardaConexoes();
    frmMenu* menu() const { return m_menu.data(); }

private:
    QPointer<frmMenu> m_menu;
    QString m_iniAnterior;
    long m_configuracaoAnterior = 0;
    db::ConnectionPtr m_local, m_web;
    int m_ticks = 0;
};
