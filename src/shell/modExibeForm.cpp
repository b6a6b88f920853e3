#include "shell/modExibeForm.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"

#include <QDialog>
#include <exception>

void ExibeForm(QDialog& form, bool modal)
{
    lngTempoOcioso = 0;
    try {
        if (modal) {
            form.exec();
        } else {
            form.show();
            form.raise();
            form.activateWindow();
        }
    } catch (const std::exception& e) {
        // The caller goes on without the window; the failure still leaves a trace.
        GravaLog(QStringLiteral("ExibeForm - Erro: ") + QString::fromLocal8Bit(e.what()));
    }
}

void CarregaComandosSQL()
{
    strSelect = QStringLiteral("SELECT ");
    strInsertInto = QStringLiteral("INSERT INTO ");
}
