#include "core/forms/LeituraIncompleta.h"

#include "core/forms/Mensagens.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* kPropriedade = "LeituraIncompleta";
}

void MarcaLeituraIncompleta(QWidget* editor, bool incompleta)
{
    if (editor)
        editor->setProperty(kPropriedade, incompleta);
}

bool LeituraIncompleta(const QWidget* editor) { return editor && editor->property(kPropriedade).toBool(); }

bool RecusaGravarLeituraIncompleta(QWidget* editor)
{
    if (!LeituraIncompleta(editor))
        return false;
    MsgBox(QString::fromUtf8("Este registro não pôde ser lido por inteiro do banco de dados; gravá-lo apagaria o que "
                             "não foi lido.") + QChar(13) + QString::fromUtf8("Nada foi gravado."),
           vbExclamation);
    return true;
}
