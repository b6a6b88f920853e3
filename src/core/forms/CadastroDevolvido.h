#pragma once
// The "Outros..." entry of a chooser: the user picks it, a quick-add dialog opens modal, and the name
// the dialog handed back through its owner's call-back (AutorNovo, GrupoNovo, FormaPagtoNovo, ...:
// the dialogs call them by name, so each owner keeps its own Q_INVOKABLE) is selected in the refilled
// list. One implementation for every form with such choosers.
#include <QString>

#include <functional>

class QComboBox;

// What a quick-add dialog handed back. The owner's call-back only stores it; TrataOutros empties it
// before each dialog, so a dialog that ends without a hand-back (its close box, a refused or failed
// save) leaves nothing, never the name an earlier use handed back.
struct CadastroDevolvido {
    long id = 0;
    QString nome;
    void recebe(long idNovo, const QString& nomeNovo)
    {
        id = idNovo;
        nome = nomeNovo;
    }
};

// Whether the chosen entry is the quick-add entry "Outros..." (any letter case).
bool EscolheuOutros(const QComboBox* combo);

// Selects the first entry whose text equals `nome` ignoring case; none when there is no such entry.
void SelecionaPorTexto(QComboBox* combo, const QString& nome);

// Nothing (false) unless "Outros..." is chosen. Then `devolvido` is emptied and `abreDialogo` shows
// the dialog modal and says whether there was one to show (false leaves the chooser as it is).
// Afterwards the name this dialog handed back (read only now, after it closed) is selected in the list
// `repreenche` refills; without one no entry is selected.
bool TrataOutros(QComboBox* combo, CadastroDevolvido& devolvido, const std::function<bool()>& abreDialogo,
                 const std::function<void()>& repreenche);
