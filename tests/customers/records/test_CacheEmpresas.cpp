// The company name cache: load on first use, answers without queries, stale marks and failures.
#include "ConsultaFeita.h"
#include "PastaPrograma.h"
#include "TestDatabases.h"

#include "core/app/Globals.h"
#include "core/db/DbError.h"
#include "customers/records/modCacheEmpresas.h"

#include <gtest/gtest.h>

namespace {

class CacheEmpresas : public PastaProgramaTest {
protected:
    void SetUp() override
    {
        PastaProgramaTest::SetUp();
        DescartaCacheEmpresas();
    }
    void TearDown() override
    {
        DescartaCacheEmpresas();
        PastaProgramaTest::TearDown();
    }
    void renomeia(int id, const char* razao, const char* fantasia)
    {
        ASSERT_TRUE(cnLocal->execute(QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_RazaoSocial = '%1', "
                                                    "EMP_NomeFantasia = '%2' WHERE IDEMPRESA = %3")
                                         .arg(razao, fantasia)
                                         .arg(id)));
    }
    int linhasDeLog() const { return int(logDoDia().count(QStringLiteral("\r\n"))); }

    TestDatabases dbs;
};

} // namespace

TEST_F(CacheEmpresas, AnswersFromTheCopyUntilMarkedStale)
{
    ASSERT_TRUE(cnLocal->execute("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia) VALUES "
                                 "('ACME Indústria Ltda ', 'ACME'), (NULL, NULL), ('Beta SA', '')"));
    EXPECT_EQ(RetornaNomeFantasia(1, ConsultaFeita()), "ACME");
    EXPECT_TRUE(bolCacheEmpresas);
    EXPECT_EQ(RetornaNomeEmpresa(1, ConsultaFeita()), "ACME Indústria Ltda ");   // as stored
    EXPECT_EQ(RetornaNomeEmpresa(2, ConsultaFeita()), "");
    EXPECT_EQ(RetornaNomeFantasia(2, ConsultaFeita()), "");                      // Null is "", not the miss text
    EXPECT_EQ(RetornaNomeFantasia(3, ConsultaFeita()), "");
    EXPECT_EQ(RetornaNomeEmpresa(3, ConsultaFeita()), "Beta SA");

    // A change made behind the program's back is not seen: no query while the copy is valid.
    renomeia(1, "Nova Razão", "NOVA");
    EXPECT_EQ(RetornaNomeFantasia(1, ConsultaFeita()), "ACME");
    EXPECT_EQ(RetornaNomeEmpresa(1, ConsultaFeita()), "ACME Indústria Ltda ");

    // A miss gives the miss text and makes the next lookup reload.
    EXPECT_EQ(RetornaNomeEmpresa(57, ConsultaFeita()), "? 57 ?");
    EXPECT_FALSE(bolCacheEmpresas);
    EXPECT_EQ(RetornaNomeFantasia(1, ConsultaFeita()), "NOVA");
    EXPECT_EQ(RetornaNomeFantasia(-4, ConsultaFeita()), "? -4 ?");
    EXPECT_FALSE(bolCacheEmpresas);
    EXPECT_EQ(RetornaNomeEmpresa(1, ConsultaFeita()), "Nova Razão");

    // Key 0: the corporate-name search keeps the copy, the trade-name search marks it stale.
    EXPECT_EQ(RetornaNomeEmpresa(0, ConsultaFeita()), "? 0 ?");
    EXPECT_TRUE(bolCacheEmpresas);
    EXPECT_EQ(RetornaNomeFantasia(0, ConsultaFeita()), "? 0 ?");
    EXPECT_FALSE(bolCacheEmpresas);

    // A save or deletion elsewhere in the program clears the flag: the next lookup sees the change.
    EXPECT_EQ(RetornaNomeEmpresa(3, ConsultaFeita()), "Beta SA");
    renomeia(3, "Gama SA", "GAMA");
    bolCacheEmpresas = false;
    EXPECT_EQ(RetornaNomeFantasia(3, ConsultaFeita()), "GAMA");
    EXPECT_TRUE(logDoDia().isEmpty());
}

TEST_F(CacheEmpresas, SearchesOfTheLoadedCopy)
{
    ASSERT_TRUE(cnLocal->execute("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia) VALUES ('A', 'a')"));
    EXPECT_EQ(RetornaNomeEmpresa(1, ConsultaFeita()), "A");
    EXPECT_EQ(ProcuraNomeEmpresaCache(1), "A");
    EXPECT_EQ(ProcuraNomeFantasiaCache(1), "a");
    EXPECT_TRUE(bolCacheEmpresas);
    EXPECT_EQ(ProcuraNomeEmpresaCache(-1), "? -1 ?");
    EXPECT_TRUE(bolCacheEmpresas);   // only keys above 0 mark it stale
    EXPECT_EQ(ProcuraNomeEmpresaCache(2), "? 2 ?");
    EXPECT_FALSE(bolCacheEmpresas);
}

TEST_F(CacheEmpresas, FailedLoads)
{
    // A table with no company answered: no company is found (the miss text, as for any company not
    // there, and no log line), and the copy stays stale so that the next lookup reads it again; a list
    // of rows naming a company deleted since reads whole.
    EXPECT_EQ(RetornaNomeEmpresa(1, ConsultaFeita()), "? 1 ?");
    EXPECT_EQ(RetornaNomeFantasia(1, ConsultaFeita()), "? 1 ?");
    EXPECT_EQ(NomeFantasiaDaLinha(1), "? 1 ?");
    EXPECT_EQ(linhasDeLog(), 0);
    EXPECT_FALSE(bolCacheEmpresas);

    // No table to read: "" with one log line; the trade name answers from the (empty) copy at hand,
    // with the reload's log line; neither could ask.
    ASSERT_TRUE(cnLocal->execute("ALTER TABLE QVR_EMPRESAS RENAME TO QVR_EMPRESAS_FORA"));
    EXPECT_EQ(RetornaNomeEmpresa(1, ConsultaFeita(false)), "");
    EXPECT_EQ(linhasDeLog(), 1);
    EXPECT_TRUE(logDoDia().contains(" :: modFuncoesComuns :: RetornaNomeEmpresa :: Erro: "));
    EXPECT_EQ(RetornaNomeFantasia(1, ConsultaFeita(false)), "? 1 ?");
    EXPECT_EQ(linhasDeLog(), 2);
    EXPECT_THROW(NomeFantasiaDaLinha(1), db::DbError);
    EXPECT_FALSE(bolCacheEmpresas);
    ASSERT_TRUE(cnLocal->execute("ALTER TABLE QVR_EMPRESAS_FORA RENAME TO QVR_EMPRESAS"));

    // After a good load, a failed reload: the corporate name is "", the trade name comes from the
    // previous copy.
    ASSERT_TRUE(cnLocal->execute("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia) VALUES ('A', 'a')"));
    EXPECT_EQ(RetornaNomeEmpresa(1, ConsultaFeita()), "A");
    EXPECT_EQ(linhasDeLog(), 3);
    bolCacheEmpresas = false;
    ASSERT_TRUE(cnLocal->execute("DROP TABLE QVR_EMPRESAS"));
    EXPECT_EQ(RetornaNomeEmpresa(1, ConsultaFeita(false)), "");
    EXPECT_EQ(RetornaNomeFantasia(1, ConsultaFeita(false)), "a");
    EXPECT_FALSE(bolCacheEmpresas);
    // A list's row reader raises instead: its list fails as one read.
    EXPECT_THROW(NomeFantasiaDaLinha(1), db::DbError);
    EXPECT_THROW(NomeEmpresaDaLinha(1), db::DbError);
}

TEST_F(CacheEmpresas, ARowReaderHasTheNameOrTheMissText)
{
    ASSERT_TRUE(cnLocal->execute("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia) VALUES ('A', 'a')"));
    EXPECT_EQ(NomeFantasiaDaLinha(1), "a");
    EXPECT_EQ(NomeEmpresaDaLinha(1), "A");
    EXPECT_EQ(NomeFantasiaDaLinha(2), "? 2 ?");
    EXPECT_TRUE(logDoDia().isEmpty());
}
