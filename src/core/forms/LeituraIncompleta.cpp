#include "core/forms/LeituraIncompleta.h"

#include "core/forms/Mensagens.h"
#include "core/grid/ListaGrid.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* kPropriedade = "LeituraIncompleta";
constexpr const char* kPropriedadeLeitura = "LeituraIncompletaDe";
}

void MarcaLeituraIncompleta(QWidget* editor, bool incompleta, const QString& leitura)
{
    if (!editor)
        return;
    editor->setProperty(kPropriedade, incompleta);
    editor->setProperty(kPropriedadeLeitura, incompleta ? leitura : QString());
}

namespace {
// A list grid whose read failed: its empty list is no answer.
bool listaNaoLida(const QWidget* w)
{
    const auto* grid = qobject_cast<const ListaGrid*>(w);
    return grid && grid->leituraFalhou();
}
} // namespace

bool LeituraIncompleta(const QWidget* editor) { return editor && (editor->property(kPropriedade).toBool() || listaNaoLida(editor)); }

bool RecusaGravarLeituraIncompleta(QWidget* editor)
{
    if (!LeituraIncompleta(editor))
        return false;
    const QString leitura = editor->property(kPropriedadeLeitura).toString();
    if (!leitura.isEmpty()) {
        MsgBox(QString::fromUtf8("Não foi possível ler ") + leitura + QString::fromUtf8(" do banco de dados.") + QChar(13)
                   + QString::fromUtf8("Nada foi gravado."),
               vbExclamation);
        return true;
    }
    MsgBox(QString::fromUtf8("Este registro não pôde ser lido por inteiro do banco de dados; gravá-lo apagaria o que "
                             "não foi lido.") + QChar(13) + QString::fromUtf8("Nada foi gravado."),
           vbExclamation);
    return true;
}

bool RecusaImprimirLeituraIncompleta(QWidget* janela, const QString& naoFeito)
{
    if (!LeituraIncompleta(janela))
        return false;
    const QString leitura = janela->property(kPropriedadeLeitura).toString();
    MsgBox((!leitura.isEmpty()       ? QString::fromUtf8("Não foi possível ler ") + leitura + QString::fromUtf8(" do banco de dados: ")
            : listaNaoLida(janela) ? QString::fromUtf8("A lista não pôde ser lida do banco de dados: ")
                                   : QString::fromUtf8("Esta janela não pôde ser lida por inteiro do banco de dados: "))
               + naoFeito,
           vbExclamation);
    return true;
}
