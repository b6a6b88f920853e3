#include "core/forms/LacosDeEventos.h"
#include "core/forms/Traducao.h"
#include "shell/modMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qvr_gestrix"));
    InstalaTraducoes(app);
    // The program ends when the main window unloads (or a start-up step gives up), not when some
    // window happens to be the last one closed.
    QApplication::setQuitOnLastWindowClosed(false);
    Main();
    if (ProgramaEncerrado())
        return 0;
    // The top level, where the main window waits, is inside this loop; ending the program stops it.
    lacos::DefineLacoPrincipal(true);
    const int r = app.exec();
    lacos::DefineLacoPrincipal(false);
    EncerraPrograma();
    return r;
}
