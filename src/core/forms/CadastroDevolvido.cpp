#include "core/forms/CadastroDevolvido.h"

#include <QComboBox>

bool EscolheuOutros(const QComboBox* combo)
{
    return combo->currentIndex() >= 0 && combo->currentText().toUpper() == QLatin1String("OUTROS...");
}

void SelecionaPorTexto(QComboBox* combo, const QString& nome)
{
    const QString procurado = nome.toUpper();
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).toUpper() == procurado) {
            combo->setCurrentIndex(i);
            return;
        }
    combo->setCurrentIndex(-1);
}

bool TrataOutros(QComboBox* combo, CadastroDevolvido& devolvido, const std::function<bool()>& abreDialogo,
                 const std::function<void()>& repreenche)
{
    if (!EscolheuOutros(combo))
        return false;
    // Only what this dialog hands back counts.
    devolvido = {};
    if (!abreDialogo())
        return true;
    if (devolvido.nome.isEmpty()) {
        combo->setCurrentIndex(-1);
        return true;
    }
    repreenche();
    SelecionaPorTexto(combo, devolvido.nome);
    return true;
}
