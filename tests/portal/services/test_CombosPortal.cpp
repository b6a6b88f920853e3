#include "GuardaEstado.h"
#include "PastaPrograma.h"
#include "TestDatabases.h"
#include "core/app/Globals.h"
#include "portal/services/modCombosPortal.h"

#include <QComboBox>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include "ConsultaFeita.h"

namespace {

// A form with the three combos the fillers look for, and a portal with franchises whose name order
// differs from their code order.
class CombosPortal : public PastaProgramaTest {
protected:
    void SetUp() override
    {
        PastaProgramaTest::SetUp();
        for (const char* nome : {"cboLogotipo", "cboDona", "cboGrupo"}) {
            auto* c = new QComboBox(&form);
            c->setObjectName(QLatin1String(nome));
        }
        executa("INSERT INTO Franquias (CodigoFranquia, NomeFranquia, USAGESTRIX) VALUES (2, 'Zeta Energia  ', 1)");
        executa("INSERT INTO Franquias (CodigoFranquia, NomeFranquia, USAGESTRIX) VALUES (3, 'Alfa Telemetria', 1)");
        executa("INSERT INTO Franquias (CodigoFranquia, NomeFranquia, USAGESTRIX) VALUES (4, 'Beta Parceira', 0)");
        executa("INSERT INTO Franquias (CodigoFranquia, NomeFranquia, USAGESTRIX) VALUES (5, 'Gama Medicao', 1)");
    }
    void executa(const char* sql)
    {
        ASSERT_TRUE(dbs.portal().execute(QString::fromUtf8(sql))) << dbs.portal().errors().join(u' ').toStdString();
    }
    QComboBox* combo(const char* nome) { return form.findChild<QComboBox*>(QLatin1String(nome)); }
    static QStringList textos(QComboBox* c)
    {
        QStringList t;
        for (int i = 0; i < c->count(); ++i)
            t << c->itemText(i);
        return t;
    }
    static QList<long long> codigos(QComboBox* c)
    {
        QList<long long> t;
        for (int i = 0; i < c->count(); ++i)
            t << c->itemData(i).toLongLong();
        return t;
    }
    void semPortal()
    {
        cnWeb.reset();
        bolConectadoWeb = false;
    }

    TestDatabases dbs;
    GuardaEstado estado;
    QWidget form;
};

} // namespace

TEST_F(CombosPortal, FranchisesByNameWithTheirCodes)
{
    EXPECT_TRUE(PreencheCboFranquias(&form));
    QComboBox* c = combo("cboLogotipo");
    EXPECT_EQ(textos(c), (QStringList{"Alfa Telemetria", "Beta Parceira", "Gama Medicao", "Zeta Energia"}));
    EXPECT_EQ(codigos(c), (QList<long long>{3, 4, 5, 2}));
    EXPECT_EQ(c->currentIndex(), -1);

    const struct {
        long codigo;
        int indice;
    } casos[] = {{3, 0}, {2, 3}, {5, 2}, {0, -1}, {-1, -1}, {99, -1}};
    for (const auto& k : casos)
        EXPECT_EQ(RetornaLogotipoIndex(&form, k.codigo), k.indice) << k.codigo;

    // A second fill replaces the entries.
    EXPECT_TRUE(PreencheCboFranquias(&form));
    EXPECT_EQ(c->count(), 4);

    QWidget semCombo;
    EXPECT_EQ(RetornaLogotipoIndex(&semCombo, 0), -1);
    EXPECT_EQ(logDoDia(), QString());
    EXPECT_EQ(RetornaLogotipoIndex(&semCombo, 3), -1);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("RetornaLogotipoIndex - Erro: ")));
}

TEST_F(CombosPortal, OwnerEntryChosenByTheSessionOwnerCode)
{
    const struct {
        long dono;
        const char* selecionado;
        bool habilitado;
    } casos[] = {
        {1, "Não definida", true},
        {2, "Zeta Energia", true},       // the franchise of code 2, last in name order
        {3, "Alfa Telemetria", false},   // the franchise of code 3 cannot be changed
        {4, "Não definida", true},
        {5, "Não definida", true},
    };
    for (const auto& k : casos) {
        QComboBox* c = combo("cboDona");
        c->setEnabled(true);
        lngCodigoDonoSessao = k.dono;
        EXPECT_TRUE(PreencheCboEmpresaDona(&form)) << k.dono;
        EXPECT_EQ(textos(c), (QStringList{"Não definida", "Alfa Telemetria", "Gama Medicao", "Zeta Energia"}));
        EXPECT_EQ(codigos(c), (QList<long long>{0, 3, 5, 2}));
        EXPECT_EQ(c->currentText(), QString::fromUtf8(k.selecionado)) << k.dono;
        EXPECT_EQ(c->isEnabled(), k.habilitado) << k.dono;
    }
    EXPECT_EQ(logDoDia(), QString());

    const struct {
        long codigo;
        long indice;
    } indices[] = {{3, 1}, {5, 2}, {2, 3}, {4, 0}, {0, 0}, {99, 0}};
    for (const auto& k : indices)
        EXPECT_EQ(RetornaEmpresaDonaIndex(k.codigo), k.indice) << k.codigo;
}

TEST_F(CombosPortal, OwnerWhoseFranchiseIsNotListedGetsNoSelection)
{
    executa("UPDATE Franquias SET USAGESTRIX=0 WHERE CodigoFranquia=3");
    lngCodigoDonoSessao = 3;
    // No owner entry to select: "could not ask" which entry the login may see.
    EXPECT_FALSE(PreencheCboEmpresaDona(&form));
    QComboBox* c = combo("cboDona");
    EXPECT_EQ(c->count(), 3);
    EXPECT_EQ(c->currentIndex(), -1);
    EXPECT_TRUE(c->isEnabled());
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("PreencheCboEmpresaDona - Erro: ")));
}

TEST_F(CombosPortal, NoOwnerFranchiseKeepsThePreviousRows)
{
    lngCodigoDonoSessao = 1;
    EXPECT_TRUE(PreencheCboEmpresaDona(&form));
    executa("UPDATE Franquias SET USAGESTRIX=0");
    EXPECT_TRUE(PreencheCboEmpresaDona(&form));
    QComboBox* c = combo("cboDona");
    EXPECT_EQ(textos(c), QStringList{QStringLiteral("Não definida")});
    EXPECT_EQ(c->currentIndex(), -1);
    EXPECT_EQ(RetornaEmpresaDonaIndex(5), 2);
    ASSERT_EQ(FranquiasDonas().size(), 3);
    EXPECT_EQ(FranquiasDonas().first().nome, QStringLiteral("Alfa Telemetria"));
    EXPECT_EQ(logDoDia(), QString());
    // A login whose owner is one of them finds none to select: it is told, the rows stay.
    for (const long dono : {2L, 3L}) {
        lngCodigoDonoSessao = dono;
        EXPECT_FALSE(PreencheCboEmpresaDona(&form)) << dono;
        EXPECT_EQ(c->currentIndex(), -1);
    }
    EXPECT_EQ(logDoDia().count(QStringLiteral("PreencheCboEmpresaDona - Erro: ")), 2);
    EXPECT_EQ(FranquiasDonas().size(), 3);
}

TEST_F(CombosPortal, GroupsAfterTheUndefinedEntry)
{
    executa("INSERT INTO GRUPOS (GROUPSNAME) VALUES ('Shopping Sul')");
    executa("INSERT INTO GRUPOS (GROUPSNAME) VALUES ('Hospital Central')");
    EXPECT_TRUE(PreencheCboGrupoKPZ(&form));
    QComboBox* c = combo("cboGrupo");
    EXPECT_EQ(textos(c), (QStringList{"-- Não definido --", "Hospital Central", "Shopping Sul"}));
    EXPECT_EQ(codigos(c), (QList<long long>{0, 2, 1}));
    EXPECT_EQ(c->currentIndex(), -1);
}

TEST_F(CombosPortal, AFillStartedWhileTheGroupsAreFillingDoesNotMixEntries)
{
    executa("INSERT INTO GRUPOS (GROUPSNAME) VALUES ('A')");
    executa("INSERT INTO GRUPOS (GROUPSNAME) VALUES ('B')");
    // A handler that runs while the fill pumps window events and asks for the same combo again.
    QTimer::singleShot(0, &form, [this] { PreencheCboGrupoKPZ(&form); });
    PreencheCboGrupoKPZ(&form);
    EXPECT_EQ(textos(combo("cboGrupo")), (QStringList{"-- Não definido --", "A", "B"}));
    // Afterwards the combo can be filled again.
    PreencheCboGrupoKPZ(&form);
    EXPECT_EQ(combo("cboGrupo")->count(), 3);
}

TEST_F(CombosPortal, WithoutThePortalTheCombosKeepTheirFirstEntryAndLog)
{
    semPortal();
    EXPECT_FALSE(PreencheCboFranquias(&form));
    EXPECT_FALSE(PreencheCboEmpresaDona(&form));
    // The placeholder alone is not "no group": the caller is told the list could not be read.
    EXPECT_FALSE(PreencheCboGrupoKPZ(&form));
    EXPECT_EQ(combo("cboLogotipo")->count(), 0);
    EXPECT_EQ(textos(combo("cboDona")), QStringList{QStringLiteral("Não definida")});
    EXPECT_EQ(combo("cboDona")->currentIndex(), -1);
    EXPECT_EQ(textos(combo("cboGrupo")), QStringList{QStringLiteral("-- Não definido --")});
    const QString log = logDoDia();
    for (const char* linha : {"PreencheCboFranquias - Erro: ", "PreencheCboEmpresaDona - Erro: ", "PreencheCboGrupoKPZ - Erro: "})
        EXPECT_TRUE(log.contains(QLatin1String(linha))) << linha;
}

TEST_F(CombosPortal, APortalMarkedDownByAFailedWriteIsStillRead)
{
    // A failed portal write marks the portal down but keeps the connection until the reconnection.
    executa("INSERT INTO GRUPOS (GROUPSID, GROUPSNAME) VALUES (11, 'Norte')");
    executa("INSERT INTO Concessionarias (Id_Concessionaria, Name_Conces) VALUES (7, 'CEMIG')");
    bolConectadoWeb = false;
    lngCodigoDonoSessao = 2;
    EXPECT_TRUE(PreencheCboFranquias(&form));
    EXPECT_TRUE(PreencheCboEmpresaDona(&form));
    PreencheCboGrupoKPZ(&form);
    EXPECT_EQ(combo("cboLogotipo")->count(), 4);
    EXPECT_EQ(combo("cboDona")->count(), 4);
    EXPECT_EQ(combo("cboDona")->currentData().toLongLong(), 2);
    EXPECT_EQ(textos(combo("cboGrupo")), (QStringList{QStringLiteral("-- Não definido --"), QStringLiteral("Norte")}));
    EXPECT_EQ(RetornaNomeConcessionaria(7, ConsultaFeita()), QStringLiteral("CEMIG"));
    EXPECT_EQ(logDoDia(), QString());
}

TEST_F(CombosPortal, UtilityNames)
{
    executa("INSERT INTO Concessionarias (Id_Concessionaria, Name_Conces) VALUES (7, 'CEMIG  ')");
    executa("INSERT INTO Concessionarias (Id_Concessionaria, Name_Conces) VALUES (8, NULL)");
    // An unknown or unnamed utility was asked about: "" is its answer.
    for (long id : {7L, 8L, 9L}) {
        bool consultou = false;
        EXPECT_EQ(RetornaNomeConcessionaria(id, &consultou), id == 7 ? QStringLiteral("CEMIG") : QString());
        EXPECT_TRUE(consultou) << id;
    }
    EXPECT_EQ(logDoDia(), QString());

    semPortal();
    bool consultou = false;
    EXPECT_EQ(RetornaNomeConcessionaria(0, &consultou), QString());   // no query at all
    EXPECT_TRUE(consultou);
    EXPECT_EQ(logDoDia(), QString());
    // Could not ask: "" too, but said.
    EXPECT_EQ(RetornaNomeConcessionaria(7, &consultou), QString());
    EXPECT_FALSE(consultou);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("RetornaNomeConcessionaria - Erro: ")));
}

TEST(RetornaTipoTarifa, TariffNames)
{
    const struct {
        qint16 codigo;
        const char* texto;
    } casos[] = {
        {1, "A1 (Azul)"},  {2, "A2 (Azul)"},          {3, "A3 (Azul)"},          {4, "A3a (Azul)"},
        {5, "A4 (Azul)"},  {6, "AS (Azul)"},          {7, "A3a (Verde)"},        {8, "A4 (Verde)"},
        {9, "AS (Verde)"}, {10, "A3a (Convencional)"}, {11, "A4 (Convencional)"}, {12, "AS (Convencional)"},
        {0, "Tarifa Indefinida"}, {13, "Tarifa Indefinida"}, {-1, "Tarifa Indefinida"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RetornaTipoTarifa(c.codigo), QString::fromUtf8(c.texto)) << c.codigo;
}
