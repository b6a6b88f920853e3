// The kinds of login and the company roles the rules run their cases under (tests/support/Logins.h):
// drawn from the source and the schema, so that a new comparison of the login's globals, a new KPZ.ini
// setting or a new company column of the contract row is taken by them or fails here.
#include "GuardaEstado.h"
#include "InventarioEscritas.h"
#include "Logins.h"
#include "Mundo.h"

#include "core/app/Direitos.h"
#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "shell/modDireitos.h"
#include "shell/modINI.h"

#include <gtest/gtest.h>

namespace {

using namespace logins;

TEST(Logins, EveryComparisonOfTheLoginInTheSourceIsTakenBothWaysByTheKinds)
{
    const QStringList sem = ComparacoesSemOsDoisLados(RaizFontes());
    EXPECT_TRUE(sem.isEmpty()) << "comparisons of the login no two kinds take both ways (add a kind to tests/support/Logins.cpp):\n"
                               << sem.join(u'\n').toStdString();
}

TEST(Logins, TheCheckFindsAComparisonNoKindTakesBothWays)
{
    QTemporaryDir raiz;
    QDir(raiz.path()).mkpath(QStringLiteral("core/app"));
    QFile f(raiz.filePath(QStringLiteral("tela.cpp")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("if (lngCodigoDonoSessao > 2) x();\n"    // 3 and 7 against 1 and 2: both ways
            "if (lngCodigoDonoSessao == 99) y();\n"  // no kind has 99
            "if (VerificaDireito(bitSemNome)) z();\n" // a bit the check cannot name
            "if (lngDireitosUsuario & 512) w();\n");
    f.close();
    const QStringList sem = ComparacoesSemOsDoisLados(raiz.path());
    EXPECT_EQ(sem, (QStringList{QStringLiteral("tela.cpp:2: if (lngCodigoDonoSessao == 99) y();"),
                                QStringLiteral("tela.cpp:3: if (VerificaDireito(bitSemNome)) z(); (a bit the check cannot name)")}));
}

TEST(Logins, EveryKpzIniKeyIsSetByTheKindThatNamesUsersOrNamesNoneWithItsReason)
{
    EXPECT_TRUE(ChavesIniSemTipo(RaizFontes()).isEmpty()) << ChavesIniSemTipo(RaizFontes()).join(u' ').toStdString();
    for (auto it = ChavesIniQueNaoNomeiamUsuarios().cbegin(); it != ChavesIniQueNaoNomeiamUsuarios().cend(); ++it)
        EXPECT_FALSE(it.value().trimmed().isEmpty()) << it.key().toStdString();
}

TEST(Logins, TheRolesAreEveryCompanyColumnOfTheContractRow)
{
    QStringList papeis;
    for (const PapelEmpresa& p : PapeisDeEmpresa())
        papeis << p.coluna;
    EXPECT_EQ(papeis, ColunasDeEmpresaDoContrato());
    EXPECT_EQ(ColunasDeDono(), (QStringList{QStringLiteral("business:QVR_AUTORES.CodigoEmpresa"), QStringLiteral("portal:CONTROLLERS.CODIGODONO"),
                                            QStringLiteral("portal:GRUPOS.CODIGODONO"), QStringLiteral("portal:SUBSTATIONS.CODIGODONO"),
                                            QStringLiteral("portal:Usuarios.CODIGODONO")}));
}

TEST(Logins, EachKindPutsTheSessionInItsStateAndTheHeadOfficeIsTheCasesOwn)
{
    acoes::Mundo m;
    const GuardaEstado estado;
    strArquivoINI.clear();
    EntraComo(QStringLiteral("matriz"));
    EXPECT_EQ(lngCodigoDonoSessao, 1);
    EXPECT_EQ(lngDireitosUsuario, kTodosDireitos);
    EXPECT_EQ(lngConfiguracao, 0);
    EXPECT_TRUE(strArquivoINI.isEmpty());

    EntraComo(QStringLiteral("franquia"));
    EXPECT_EQ(lngCodigoDonoSessao, 7);
    EntraComo(QStringLiteral("restrito"));
    EXPECT_TRUE(VerificaDireito(dirFinancas));
    EXPECT_NE(lngDireitosUsuario, kTodosDireitos);
    EntraComo(QStringLiteral("bloqueios"));
    EXPECT_TRUE(VerificaConfiguracao(cfgBloqueiaFaturas));

    // Outside the management: the list the seeding made holds only an address that ends with the user's.
    strEmailGerencia = strEmailUsuario;
    EXPECT_TRUE(VerificaUsuarioGerente());
    DepoisDaSemeadura(TipoDeLogin(QStringLiteral("naoGerente")));
    EXPECT_EQ(strEmailGerencia, QStringLiteral("cooperador@q.com"));
    EXPECT_TRUE(strEmailGerencia.endsWith(strEmailUsuario));
    EXPECT_FALSE(VerificaUsuarioGerente());

    EntraComo(QStringLiteral("nomeadoNoIni"));
    EXPECT_EQ(strArquivoINI, QDir(m.dbs.folder()).filePath(QStringLiteral("KPZ.ini")));
    EXPECT_EQ(LeIni(QString::fromLatin1(kSecaoUser), QString::fromLatin1(kChaveIDUsuarioGerente), strArquivoINI), QStringLiteral("1"));
    EXPECT_EQ(LeIni(QString::fromLatin1(kSecaoSAT), QString::fromLatin1(kChaveResponsavelTroca), strArquivoINI), QStringLiteral("1"));
}

TEST(Logins, AFranchiseTakesTheHeadOfficesRowsAndLeavesAnotherFranchisesWhereTheyAre)
{
    acoes::Mundo m;
    m.negocio(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, CodigoEmpresa) VALUES ('SEM', NULL)"));
    m.negocio(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, CodigoEmpresa) VALUES ('MATRIZ', 1)"));
    m.negocio(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, CodigoEmpresa) VALUES ('OUTRA', 8)"));
    m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, CODIGODONO) VALUES ('GW', 1, 0)"));
    m.portal(QStringLiteral("INSERT INTO Franquias (CodigoFranquia, NomeFranquia, USAGESTRIX) VALUES (3, 'Tres', 0)"));

    AdotaLinhas(TipoDeLogin(QStringLiteral("matriz")), m.dbs.business(), m.dbs.portal());
    EXPECT_EQ(m.linhas(acoes::Banco::Negocio, QStringLiteral("SELECT CodigoEmpresa FROM QVR_AUTORES ORDER BY IDAutor")),
              (QStringList{QStringLiteral("<Null>"), QStringLiteral("1"), QStringLiteral("8")}));

    AdotaLinhas(TipoDeLogin(QStringLiteral("franquia")), m.dbs.business(), m.dbs.portal());
    EXPECT_EQ(m.linhas(acoes::Banco::Negocio, QStringLiteral("SELECT CodigoEmpresa FROM QVR_AUTORES ORDER BY IDAutor")),
              (QStringList{QStringLiteral("7"), QStringLiteral("7"), QStringLiteral("8")}));
    EXPECT_EQ(m.le(acoes::Banco::Portal, QStringLiteral("SELECT CODIGODONO FROM CONTROLLERS")), QStringLiteral("7"));
    EXPECT_EQ(m.le(acoes::Banco::Portal, QStringLiteral("SELECT USAGESTRIX FROM Franquias WHERE CodigoFranquia=7")), QStringLiteral("1"));
    // Its franchise comes first in the owner lists, before the head office's.
    EXPECT_EQ(m.linhas(acoes::Banco::Portal, QStringLiteral("SELECT CodigoFranquia FROM Franquias WHERE USAGESTRIX=1 ORDER BY NomeFranquia")),
              (QStringList{QStringLiteral("7"), QStringLiteral("2")}));

    // A partner whose lists are not filtered keeps the rows; its franchise row is made one that runs the program.
    AdotaLinhas(TipoDeLogin(QStringLiteral("dona2")), m.dbs.business(), m.dbs.portal());
    EXPECT_EQ(m.le(acoes::Banco::Portal, QStringLiteral("SELECT USAGESTRIX FROM Franquias WHERE CodigoFranquia=2")), QStringLiteral("1"));
    AdotaLinhas(TipoDeLogin(QStringLiteral("dona3")), m.dbs.business(), m.dbs.portal());
    EXPECT_EQ(m.le(acoes::Banco::Portal, QStringLiteral("SELECT USAGESTRIX FROM Franquias WHERE CodigoFranquia=3")), QStringLiteral("1"));
}

} // namespace
