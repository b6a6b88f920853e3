#include "core/Traducao.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qvr_gestrix"));
    InstalaTraducoes(app);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("QVRGestrix"));
    w.resize(1024, 700);
    w.show();
    return app.exec();
}
