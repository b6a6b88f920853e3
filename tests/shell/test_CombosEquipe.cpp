#include "core/forms/ControlesTag.h"
#include "core/app/Globals.h"
#include "shell/modCombosEquipe.h"

#include "TestDatabases.h"

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QWidget>

namespace {

struct Entrada {
    QString texto;
    int dado;
    bool operator==(const Entrada&) const = default;
};

class CombosEquipe : public ::testing::Test {
protected:
    void SetUp() override
    {
        combo = new QComboBox(&form);
        combo->setObjectName(QStringLiteral("cboAutor"));
    }

    void autor(const QString& nome, int status, int webGerente)
    {
        ASSERT_TRUE(dbs.business().execute(
            QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_STATUS, WEBGERENTEID) VALUES ('%1', %2, %3)")
                .arg(nome)
                .arg(status)
                .arg(webGerente)));
    }
    int id(const QString& nome)
    {
        auto rs = dbs.business().openRecordset("SELECT IDAutor FROM QVR_AUTORES WHERE AUT_Nome='" + nome + "'");
        return int(rs->field(0).toLong());
    }
    void povoa()
    {
        autor("MARIA", 1, 0);
        autor("CARLOS", 1, 71);
        autor("ZECA", 0, 72);    // inactive executive
        autor("BEATRIZ", 1, 73);
        autor("ANTONIO", 0, 0);  // inactive
    }
    QList<Entrada> entradas() const
    {
        QList<Entrada> r;
        for (int i = 0; i < combo->count(); ++i)
            r.append({combo->itemText(i), ItemData(combo, i)});
        return r;
    }
    QString logDoDia() const
    {
        QFile f(dbs.folder() + "/Log/" + QDate::currentDate().toString("yyyy-MM-dd") + '_' + ExecutableName() + ".log");
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    TestDatabases dbs;
    QWidget form;
    QComboBox* combo = nullptr;
};

} // namespace

TEST_F(CombosEquipe, AuthorComboBySelection)
{
    povoa();
    struct Caso {
        const char* nome;
        long modo;
        QString clausula;
        QStringList nomes;
    };
    const QList<Caso> casos = {
        {"active users", 1, "", {"BEATRIZ", "CARLOS", "MARIA"}},
        {"blank clause: the mode decides", 1, "   ", {"BEATRIZ", "CARLOS", "MARIA"}},
        {"editing an order: everyone", 2, "", {"ANTONIO", "BEATRIZ", "CARLOS", "MARIA", "ZECA"}},
        {"account executives", 1, "WHERE AUT_STATUS=1 AND WEBGERENTEID>0", {"BEATRIZ", "CARLOS"}},
        {"clause overrides mode 2", 2, "WHERE AUT_STATUS=1 AND WEBGERENTEID>0", {"BEATRIZ", "CARLOS"}},
    };
    for (const Caso& c : casos) {
        AdicionaItem(combo, "resto", 99);
        PreencheCboAutor(&form, c.modo, c.clausula);
        QList<Entrada> esperado;
        for (const QString& n : c.nomes)
            esperado.append({n, id(n)});
        EXPECT_EQ(entradas(), esperado) << c.nome;
    }
    EXPECT_TRUE(logDoDia().isEmpty());
}

TEST_F(CombosEquipe, NoUserLeavesOnlyOthers)
{
    // Read, with nobody to list: an answer, not a failure.
    EXPECT_TRUE(PreencheCboAutor(&form, 1));
    EXPECT_EQ(entradas(), (QList<Entrada>{{"Outros...", 0}}));
    autor("INATIVO", 0, 5);
    EXPECT_TRUE(PreencheCboAutor(&form, 1));
    EXPECT_EQ(entradas(), (QList<Entrada>{{"Outros...", 0}}));
    EXPECT_TRUE(PreencheCboGerWeb(&form));
    EXPECT_EQ(entradas(), (QList<Entrada>{{QString::fromUtf8("Não definido"), 0}}));
}

TEST_F(CombosEquipe, AccountExecutiveComboCarriesPortalIds)
{
    povoa();
    EXPECT_TRUE(PreencheCboGerWeb(&form));
    EXPECT_EQ(entradas(),
              (QList<Entrada>{{QString::fromUtf8("Não definido"), 0}, {"BEATRIZ", 73}, {"CARLOS", 71}}));
    // The search looks at portal ids on this combo, not at user ids.
    EXPECT_EQ(RetornaAutorIndex(&form, 71), 2);
    EXPECT_EQ(RetornaAutorIndex(&form, id("CARLOS")), -1);
}

TEST_F(CombosEquipe, AuthorIndexFindsTheFirstEqualEntry)
{
    AdicionaItem(combo, "A", 5);
    AdicionaItem(combo, "B", 9);
    AdicionaItem(combo, "C", 9);
    AdicionaItem(combo, "Outros...", 0);
    EXPECT_EQ(RetornaAutorIndex(&form, 9), 1);
    EXPECT_EQ(RetornaAutorIndex(&form, 5), 0);
    EXPECT_EQ(RetornaAutorIndex(&form, 7), -1);
    EXPECT_EQ(RetornaAutorIndex(&form, 0), -1);
    EXPECT_EQ(RetornaAutorIndex(&form, -3), -1);
}

TEST_F(CombosEquipe, FailuresAreLoggedAndLeaveTheComboAsFilledSoFar)
{
    QWidget semCombo;
    EXPECT_FALSE(PreencheCboAutor(&semCombo, 1));
    EXPECT_EQ(RetornaAutorIndex(&semCombo, 3), -1);
    ASSERT_TRUE(dbs.business().execute("DROP TABLE QVR_AUTORES"));
    EXPECT_FALSE(PreencheCboGerWeb(&form));
    EXPECT_EQ(entradas(), (QList<Entrada>{{QString::fromUtf8("Não definido"), 0}}));
    EXPECT_FALSE(PreencheCboAutor(&form, 1));
    EXPECT_TRUE(entradas().isEmpty());
    const QString log = logDoDia();
    EXPECT_EQ(log.count("PreencheCboAutor - Erro: "), 2) << log.toStdString();
    EXPECT_TRUE(log.contains("RetornaAutorIndex - Erro: "));
    EXPECT_TRUE(log.contains("PreencheCboGerWeb - Erro: "));
}

// Whether a user is still one a combo would offer: active, among inactive and deleted neighbours; a
// table that cannot be read is no answer.
TEST_F(CombosEquipe, AnActiveUserIsTheOneStoredActive)
{
    povoa();
    db::Connection& c = dbs.business();
    for (const auto& [nome, ativo] : {std::pair{"MARIA", true}, {"ZECA", false}, {"BEATRIZ", true}, {"ANTONIO", false}})
        EXPECT_EQ(AutorAtivo(c, id(QLatin1String(nome))), ativo) << nome;
    EXPECT_FALSE(AutorAtivo(c, 9999));
    ASSERT_TRUE(c.execute("DROP TABLE QVR_AUTORES"));
    EXPECT_THROW(AutorAtivo(c, 1), std::exception);
}
