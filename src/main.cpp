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
    DefineLacoPrincipal(true);
    const int r = app.exec();
    DefineLacoPrincipal(false);
    EncerraPrograma();
    return r;
}
