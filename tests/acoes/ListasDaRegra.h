#pragma once
// What the rules drawn from the data (tests/support/Rodadas.h) share between their test files: the
// lists of failures still open and how a run's failures are held against them, the names of the
// cases as the tests are named, and the editors' world kept across a case's runs.
#include "EditoresNoMundo.h"
#include "Rodadas.h"

#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <QSet>
#include <gtest/gtest.h>

namespace acoes {

// A case's test name: its name with every run of other characters made one "_".
inline QString nomeDeTeste(const QString& nome)
{
    static const QRegularExpression fora(QStringLiteral("[^A-Za-z0-9]+"));
    return QString(nome).replace(fora, QStringLiteral("_"));
}
inline std::string nomeDoCaso(const testing::TestParamInfo<regra::CasoDaRegra>& info) { return nomeDeTeste(info.param.nome).toStdString(); }

// A failure a rule found that is not mended yet: the case ("<file>: <action>"), where (for a change,
// "TABLE.COLUMN" or "TABLE (row deleted)"; for a read, the start of its text).
struct Aberta {
    const char* caso;
    const char* onde;
};

// Where a failure is, as its entry in a list of open ones names it: a change's "TABLE.COLUMN" or "TABLE (row
// deleted)" whole; a read by the start of its text, its blanks and line breaks folded to one blank.
inline QString ondeNaLista(const regra::Falha& f)
{
    const QString onde = f.onde.simplified();
    return onde.size() > 150 ? onde.left(150) : onde;
}

// Runs a rule over a case (`regra`, its failures) and reports every failure not on the list of open ones
// (with the entry that would list it), and every entry of the list for this case that found nothing.
// A case with entries on the list is tried whole by the first part of an entry split by its runs
// (regra::NestaParte), which alone can tell that an entry found nothing.
inline void confere(const QString& caso, const std::function<QList<regra::Falha>()>& regra, const QList<Aberta>& abertas)
{
    const bool listado = std::any_of(abertas.cbegin(), abertas.cend(), [&](const Aberta& a) { return caso == QString::fromUtf8(a.caso); });
    const regra::CasoInteiro inteiro(listado);
    const QList<regra::Falha> falhas = regra();
    if (listado && !regra::NestaParte(caso))
        return;
    QSet<int> usadas;
    for (const regra::Falha& f : falhas) {
        bool esperada = false;
        for (int i = 0; i < abertas.size(); ++i)
            if (caso == QString::fromUtf8(abertas[i].caso) && ondeNaLista(f) == QString::fromUtf8(abertas[i].onde)) {
                usadas.insert(i);
                esperada = true;
            }
        if (!esperada)
            ADD_FAILURE() << f.caso.toStdString() << ": " << f.texto.toStdString() << "\n  open entry: {\"" << caso.toStdString()
                          << "\", \"" << ondeNaLista(f).replace(u'"', QStringLiteral("\\\"")).toStdString() << "\"},";
    }
    for (int i = 0; i < abertas.size(); ++i)
        if (caso == QString::fromUtf8(abertas[i].caso) && !usadas.contains(i))
            ADD_FAILURE() << caso.toStdString() << ", " << abertas[i].onde << ": the rule passes now: take it off the list of open failures";
}

// The editors' world on a case's databases, the ids of its seeding kept in the case's world so that the
// run that opens the editor finds them (every run seeds the same rows, so the same ids).
class EditoresDaRegra : public editores::EditoresNoMundo {
public:
    explicit EditoresDaRegra(Mundo& m) : EditoresNoMundo(m), m_mundo(m) {}
    void guarda()
    {
        for (const auto& [nome, id] : ids())
            m_mundo.id[nome] = *id;
    }
    void retoma()
    {
        for (const auto& [nome, id] : ids())
            *id = m_mundo.id.value(nome);
    }

private:
    QList<std::pair<QString, long*>> ids()
    {
        return {{QStringLiteral("editores.grupo"), &idGrupo},     {QStringLiteral("editores.ana"), &idAna},
                {QStringLiteral("editores.boleto"), &idBoleto},   {QStringLiteral("editores.empresa"), &idEmpresa},
                {QStringLiteral("editores.vizinha"), &idVizinha}, {QStringLiteral("editores.produto"), &idProduto}};
    }
    Mundo& m_mundo;
};

} // namespace acoes
