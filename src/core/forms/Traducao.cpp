#include "core/forms/Traducao.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstalaTraducoes(QApplication& app)
{
    const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(ptBR);

    // Installed once even when called again (tests share one application).
    static QTranslator* tradutor = nullptr;
    if (tradutor)
        return true;
    auto* t = new QTranslator(&app);
    // "qt_pt_BR" is the meta catalogue that pulls in qtbase_pt_BR and the other modules present.
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!t->load(ptBR, QStringLiteral("qt"), QStringLiteral("_"), pasta)
        && !t->load(ptBR, QStringLiteral("qtbase"), QStringLiteral("_"), pasta)) {
        delete t;
        return false;
    }
    app.installTranslator(t);
    tradutor = t;
    return true;
}
