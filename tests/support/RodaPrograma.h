#pragma once
// The program started in a test as it starts for a person: Main, the main window's first activation and
// its login; and what a run of Main left, ended without closing the test's connections.
#include <QString>
#include <functional>

// Ends what a previous run of Main left: every window, the main one too (without closing the test's
// connections), and the program's ended state.
void LimpaPrograma();

// Runs Main as the program does and answers the login of the main window's first activation with
// `usuario` and `senha` (an empty name cancels it); `depoisDoMain` runs right after Main. The main
// window's timer is left stopped. True when the login was shown.
// The login dialog of the next modal loop answered with `usuario` and `senha` (an empty name cancels
// it); `mostrou`, when given, is set once it came.
void RespondeLogin(const QString& usuario, const QString& senha, bool* mostrou = nullptr);

// Section "S Q L" of the settings file `ini` pointed at the business and portal databases of the test
// folder `pasta` (as the location dialog's "Ok" or another program would write them).
void ApontaIniPara(const QString& pasta, const QString& ini);

bool RodaMain(const QString& usuario = QString(), const QString& senha = QString(),
              const std::function<void()>& depoisDoMain = {});
