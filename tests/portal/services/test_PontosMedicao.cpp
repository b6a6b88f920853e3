// Measurement-point lookups and status tests against a real embedded portal.
#include "core/app/Globals.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modPontosMedicao.h"

#include "PortalTest.h"
#include "ConsultaFeita.h"

namespace {

class PontosMedicao : public PortalTest {
protected:
    long insere(const QString& tabela, const QString& colunas, const QString& valores)
    {
        EXPECT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + colunas
                                         + QStringLiteral(") VALUES (") + valores + QStringLiteral(")")))
            << dbs.portal().errors().join(u' ').toStdString();
        return static_cast<long>(dbs.portal().lastInsertId());
    }
    long gateway(const QString& nome, const QString& alternativo)
    {
        return insere("CONTROLLERS", "CONTROLLERNAME, NOMEALTERNATIVO", nome + ", " + alternativo);
    }
    long ponto(long gw, int endereco, const QString& colunas = QString(), const QString& valores = QString())
    {
        return insere("SUBSTATIONS", "CONTROLLERID, SUBDEVICEID" + (colunas.isEmpty() ? QString() : ", " + colunas),
                      QString::number(gw) + ", " + QString::number(endereco) + (valores.isEmpty() ? QString() : ", " + valores));
    }
    // A daily row of the point `dias` days (and `horas` hours) before now.
    void dia(long p, double dias, double consumo = 10, int deletado = 0)
    {
        const QDateTime d = rt::Now().addSecs(static_cast<qint64>(-dias * 86400));
        insere("GRANDEZASDIARIAS", "SUBSTATIONID, DTDATA, CONSUMOFORAPONTA, Flag_Deletado",
               QString::number(p) + ", " + FormatDateSQL(d, 2, true) + ", " + QString::number(consumo) + ", "
                   + QString::number(deletado));
    }
};

} // namespace

TEST_F(PontosMedicao, DisplayNameJoinsGatewayAndPoint)
{
    struct Caso {
        QString gwNome, gwAlt, nome, fantasia, esperado;
    };
    const Caso casos[] = {
        {"'N'", "'A'", "'X'", "NULL", "A"},                       // point text shorter than 2
        {"'N'", "' A '", "'X'", "' Loja '", "A (Loja)"},
        {"' N '", "'  '", "'Ponto 1'", "NULL", "N (Ponto 1)"},
        {"' N '", "NULL", "'Ponto 1'", "'   '", "N (Ponto 1)"},
        {"NULL", "'A'", "'Ponto 1'", "'T'", "T"},                // gateway without a name
    };
    for (const Caso& c : casos) {
        const long p = ponto(gateway(c.gwNome, c.gwAlt), 1, "SUBSTATIONNAME, NOMEFANTASIA", c.nome + ", " + c.fantasia);
        EXPECT_EQ(RetornaNomePontoMedicao(p, ConsultaFeita()), c.esperado) << c.esperado.toStdString();
    }
    EXPECT_EQ(RetornaNomePontoMedicao(0, ConsultaFeita()), "");
    EXPECT_EQ(RetornaNomePontoMedicao(9999, ConsultaFeita()), "");
}

TEST_F(PontosMedicao, SimpleReadsOfThePoint)
{
    const long gw = gateway("'G'", "NULL");
    const long p = ponto(gw, 1, "EMAILRELSEM, SUBSTATIONTYPE", "' a@b.com.br ', 8100");
    const long vazio = ponto(gw, 2, "EMAILRELSEM, SUBSTATIONTYPE", "NULL, NULL");
    EXPECT_EQ(RetornaEmailRelSemanal(p, ConsultaFeita()), "a@b.com.br");
    EXPECT_EQ(RetornaEmailRelSemanal(vazio, ConsultaFeita()), "");
    EXPECT_EQ(BuscaSubstationType(p, ConsultaFeita()), 8100);
    EXPECT_TRUE(logDoDia().isEmpty());
    // A point stored without a type: 0, the Null logged, and asked; a type stored as text that is no
    // number could not be read.
    EXPECT_EQ(BuscaSubstationType(vazio, ConsultaFeita()), 0);
    EXPECT_TRUE(logDoDia().contains(QString::fromUtf8("BuscaSubstationType - Erro: Uso inválido de Null (coluna SUBSTATIONTYPE)")))
        << logDoDia().toStdString();
    const long texto = ponto(gw, 3, "SUBSTATIONTYPE", "'oito'");
    EXPECT_EQ(BuscaSubstationType(texto, ConsultaFeita(false)), 0);
    // No point asks nothing, and says it asked.
    bool consultou = false;
    EXPECT_EQ(BuscaSubstationType(0, &consultou), 0);
    EXPECT_TRUE(consultou);
}

TEST_F(PontosMedicao, FirstReadingIsTheFirstLiveDayWithConsumption)
{
    const long p = ponto(gateway("'G'", "NULL"), 1);
    dia(p, 40, 0);     // no off-peak consumption
    dia(p, 30, 5, 1);  // deleted
    dia(p, 10);
    dia(p, 20);
    const QDateTime esperado = SoData(rt::Now().addDays(-20));
    EXPECT_EQ(SoData(RetornaPrimeiraLeitura(p, ConsultaFeita())), esperado);

    const long semDados = ponto(gateway("'G'", "NULL"), 1);
    dia(semDados, 3, 0);
    const QDateTime d1900 = rt::DataHora(QDate(1900, 1, 1));
    EXPECT_EQ(RetornaPrimeiraLeitura(semDados, ConsultaFeita()), d1900);
    EXPECT_EQ(RetornaPrimeiraLeitura(-3, ConsultaFeita()), d1900);
    tiraPortal(Queda::Ausente);
    EXPECT_EQ(RetornaPrimeiraLeitura(0, ConsultaFeita()), d1900); // no query
    EXPECT_TRUE(logDoDia().isEmpty());
}

TEST_F(PontosMedicao, PointOfAGatewayPrefersTheLastThatReadSomething)
{
    struct Caso {
        QList<QString> leituras; // ULTVALORLIDO of the candidates in device-address order
        int esperado;            // index of the expected point, -1 for none
    };
    const Caso casos[] = {
        {{"0"}, 0},
        {{"5", "0"}, 0},
        {{"5", "7"}, 1},
        {{"0", "NULL"}, -1},
    };
    for (const Caso& c : casos) {
        const long gw = gateway("'G'", "NULL");
        // Never candidates: a control output and a point without a device address.
        ponto(gw, 9, "SUBSTATIONTYPE, ULTVALORLIDO, ULTDATALIDA", "8300, 99, '01/02/2026'");
        ponto(gw, 0, "SUBSTATIONTYPE, ULTVALORLIDO, ULTDATALIDA", "1, 99, '01/02/2026'");
        QList<long> ids;
        for (int i = 0; i < c.leituras.size(); ++i)
            ids.append(ponto(gw, i + 1, "SUBSTATIONTYPE, ULTVALORLIDO, ULTDATALIDA", "1, " + c.leituras[i] + ", '01/02/2026'"));
        EXPECT_EQ(RetornaSubstationID(gw, ConsultaFeita()), c.esperado < 0 ? 0 : ids[c.esperado]) << c.leituras.join(',').toStdString();
    }
    EXPECT_EQ(RetornaSubstationID(9999, ConsultaFeita()), 0);
}

TEST_F(PontosMedicao, FirstPointNameAndUploadFrequency)
{
    const long gw = gateway("'G'", "NULL");
    ponto(gw, 0, "SUBSTATIONNAME, Frequencia", "'Zero', 1");
    ponto(gw, 3, "SUBSTATIONNAME, NOMEFANTASIA, Frequencia", "'Tres', NULL, 30");
    ponto(gw, 2, "SUBSTATIONNAME, NOMEFANTASIA, SUBSTATIONTYPE, Frequencia", "' Dois ', ' Fantasia ', 8300, 15");
    EXPECT_EQ(RetornaNomePrimeiraSubstacao(gw, ConsultaFeita()), "Fantasia"); // control outputs count here
    EXPECT_EQ(RetornaFrequenciaUpload(gw, ConsultaFeita()), 15);
    const long semPontos = gateway("'H'", "NULL");
    EXPECT_EQ(RetornaNomePrimeiraSubstacao(semPontos, ConsultaFeita()), "");
    EXPECT_EQ(RetornaFrequenciaUpload(semPontos, ConsultaFeita()), -1);
    // A first point with no trade name goes by its own name, trimmed.
    const long semFantasia = gateway("'I'", "NULL");
    ponto(semFantasia, 1, "SUBSTATIONNAME, NOMEFANTASIA", "' Um ', NULL");
    ponto(semFantasia, 4, "SUBSTATIONNAME, NOMEFANTASIA", "'Quatro', 'Outro'");
    EXPECT_EQ(RetornaNomePrimeiraSubstacao(semFantasia, ConsultaFeita()), "Um");
}

TEST_F(PontosMedicao, DatesOfThePointKeepTheCallersWhenMissing)
{
    const long p = ponto(gateway("'G'", "NULL"), 1, "LastUpdate, ULTDATALIDA, FIRST_UPDATE, CODIGOFRANQUIA, DATACONSOLIDADA",
                         "'03/04/2026 10:20:30', NULL, '01/02/2025', 3, NULL");
    const QDateTime antes = rt::DataHora(QDate(2000, 1, 1));
    QDateTime ultima = antes, leitura = antes, primeira = antes, consolidada = antes;
    short franquia = 9;
    EXPECT_EQ(RetornaDatasSubestacao(p, ultima, leitura, primeira, franquia, consolidada, ConsultaFeita()), p);
    EXPECT_EQ(ultima, rt::DataHora(QDate(2026, 3, 4), QTime(10, 20, 30)));
    EXPECT_EQ(leitura, antes);
    EXPECT_EQ(primeira, rt::DataHora(QDate(2025, 1, 2)));
    EXPECT_EQ(franquia, 3);
    EXPECT_EQ(consolidada, antes);

    // The other way round: what was Null there is read here, and the rest is kept.
    const long q = ponto(gateway("'H'", "NULL"), 1, "LastUpdate, ULTDATALIDA, FIRST_UPDATE, CODIGOFRANQUIA, DATACONSOLIDADA",
                         "NULL, '05/06/2026 07:08:09', NULL, NULL, '04/06/2026'");
    ultima = leitura = primeira = consolidada = antes;
    franquia = 9;
    EXPECT_EQ(RetornaDatasSubestacao(q, ultima, leitura, primeira, franquia, consolidada, ConsultaFeita()), q);
    EXPECT_EQ(ultima, antes);
    EXPECT_EQ(leitura, rt::DataHora(QDate(2026, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(primeira, antes);
    EXPECT_EQ(franquia, 0);
    EXPECT_EQ(consolidada, rt::DataHora(QDate(2026, 4, 6)));

    ultima = antes;
    franquia = 9;
    EXPECT_EQ(RetornaDatasSubestacao(9999, ultima, leitura, primeira, franquia, consolidada, ConsultaFeita()), 0);
    EXPECT_EQ(franquia, 0);
    EXPECT_EQ(ultima, antes);
}

// A flag stored as Null is logged, and it and the flags after it keep what the caller put in them; the
// read is an answer, asked.
TEST_F(PontosMedicao, FilterFlagsStopAtTheFirstNull)
{
    const long gw = gateway("'G'", "NULL");
    const long todas = ponto(gw, 1, "FILTRAPICOS, PREENCHEBURACOS, PREENCHEPASSADO, USAOCORRENCIAS", "1, 0, 1, 0");
    const long nula = ponto(gw, 2, "FILTRAPICOS, PREENCHEBURACOS, PREENCHEPASSADO, USAOCORRENCIAS", "0, NULL, 0, 0");
    bool a = false, b = true, c = false, d = true;
    BuscaFlagsFiltros(todas, a, b, c, d, ConsultaFeita());
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(c);
    EXPECT_FALSE(d);

    a = true, b = true, c = true, d = true;
    BuscaFlagsFiltros(nula, a, b, c, d, ConsultaFeita());
    EXPECT_FALSE(a);
    EXPECT_TRUE(b && c && d);
    EXPECT_TRUE(logDoDia().contains(QString::fromUtf8("BuscaFlagsFiltros - Erro: Uso inválido de Null (coluna PREENCHEBURACOS)")))
        << logDoDia().toStdString();

    BuscaFlagsFiltros(9999, a, b, c, d, ConsultaFeita()); // no row: untouched
    EXPECT_FALSE(a);
    EXPECT_TRUE(b && c && d);
    const long ultima = ponto(gw, 3, "FILTRAPICOS, PREENCHEBURACOS, PREENCHEPASSADO, USAOCORRENCIAS", "1, 1, 1, NULL");
    a = false, b = false, c = false, d = true;
    BuscaFlagsFiltros(ultima, a, b, c, d, ConsultaFeita());
    EXPECT_TRUE(a && b && c && d);
}

TEST_F(PontosMedicao, ActiveAndValidatedCountRecentDaysWithConsumption)
{
    struct Caso {
        QList<double> dias;
        bool ativo, validado;
    };
    QList<double> quinze, catorze;
    for (int i = 1; i <= 15; ++i)
        quinze.append(i * 3);
    catorze = quinze.mid(0, 14);
    const Caso casos[] = {
        {{1, 2}, false, false},
        {{1, 2, 3}, true, false},
        {{1, 2, 14.01}, false, false},  // just before the cut-off: does not count
        {catorze, true, false},
        {quinze, true, true},
    };
    for (const Caso& c : casos) {
        const long p = ponto(gateway("'G'", "NULL"), 1);
        for (const double d : c.dias)
            dia(p, d);
        dia(p, 1, 0);     // days without consumption
        dia(p, 2, 9, 1);  // and deleted days never count
        EXPECT_EQ(PontoAtivo(p, ConsultaFeita()), c.ativo) << c.dias.size();
        EXPECT_EQ(PontoValidado(p, ConsultaFeita()), c.validado) << c.dias.size();
    }
}

TEST_F(PontosMedicao, OnLineWithinTwelveHours)
{
    const long gw = gateway("'G'", "NULL");
    const QDateTime agora = rt::Now();
    const struct {
        QString valor;
        bool online;
    } casos[] = {
        {FormatDateSQL(agora.addSecs(-12 * 3600), 2, true), false},
        {FormatDateSQL(agora.addSecs(-12 * 3600 + 60), 2, true), true},
        {"NULL", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PontoOnLine(ponto(gw, 1, "LastUpdate", c.valor), ConsultaFeita()), c.online) << c.valor.toStdString();
}

TEST_F(PontosMedicao, CostSharingNeedsAConfiguredGroup)
{
    const long p = ponto(gateway("'G'", "NULL"), 1);
    const long semCriterio = insere("GRUPOS", "GROUPSNAME, RAT_GrandezaCalculo, RAT_Criterio", "'A', 1, 0");
    insere("GRUPO", "GroupID, SUBSTATIONID, ParticipaRateio", QString::number(semCriterio) + ", " + QString::number(p) + ", 1");
    EXPECT_FALSE(PontoParticipaAlgumRateio(p, ConsultaFeita()));

    const long configurado = insere("GRUPOS", "GROUPSNAME, RAT_GrandezaCalculo, RAT_Criterio", "'B', 2, 3");
    insere("GRUPO", "GroupID, SUBSTATIONID, ParticipaRateio", QString::number(configurado) + ", " + QString::number(p) + ", 0");
    EXPECT_FALSE(PontoParticipaAlgumRateio(p, ConsultaFeita()));
    insere("GRUPO", "GroupID, SUBSTATIONID, ParticipaRateio", QString::number(configurado) + ", " + QString::number(p) + ", 1");
    EXPECT_TRUE(PontoParticipaAlgumRateio(p, ConsultaFeita()));

    tiraPortal(Queda::Ausente);
    EXPECT_FALSE(PontoParticipaAlgumRateio(0, ConsultaFeita())); // no query
    EXPECT_TRUE(logDoDia().isEmpty());
}

TEST_F(PontosMedicao, ExistenceIsUnknownWhenThePortalIsDown)
{
    const long p = ponto(gateway("'G'", "NULL"), 1);
    EXPECT_EQ(ExistePontoMedicao(p), Existencia::Sim);
    EXPECT_EQ(ExistePontoMedicao(p + 1), Existencia::Nao);
    for (const Queda q : {Queda::Ausente, Queda::Fechada}) {
        tiraPortal(q);
        EXPECT_EQ(ExistePontoMedicao(p), Existencia::Desconhecida);
        devolvePortal();
    }
    const QString sql = "SELECT  COUNT(SUBSTATIONID) AS NUMSUBS  FROM SUBSTATIONS  WHERE SUBSTATIONID=" + QString::number(p);
    EXPECT_TRUE(logDoDia().contains("ExistePontoMedicao - Erro: ")) << logDoDia().toStdString();
    EXPECT_TRUE(logDoDia().trimmed().endsWith("-" + sql)) << logDoDia().toStdString();
}

TEST_F(PontosMedicao, PortalDownGivesDefaults)
{
    const long p = ponto(gateway("'G'", "NULL"), 1, "EMAILRELSEM, LastUpdate", "'a@b', " + FormatDateSQL(rt::Now(), 2, true));
    dia(p, 1);
    tiraPortal(Queda::Ausente);
    EXPECT_EQ(RetornaNomePontoMedicao(p, ConsultaFeita(false)), "");
    EXPECT_EQ(RetornaEmailRelSemanal(p, ConsultaFeita(false)), "");
    EXPECT_EQ(RetornaFrequenciaUpload(1, ConsultaFeita(false)), -1);
    EXPECT_EQ(RetornaNomePrimeiraSubstacao(1, ConsultaFeita(false)), "");
    EXPECT_FALSE(PontoAtivo(p, ConsultaFeita(false)));
    EXPECT_FALSE(PontoValidado(p, ConsultaFeita(false)));
    EXPECT_FALSE(PontoOnLine(p, ConsultaFeita(false)));
    EXPECT_EQ(RetornaSubstationID(1, ConsultaFeita(false)), 0);
    for (const char* texto : {"RetornaNomePontoMedicao - Erro: ", "RetornaEmailRelSemanal - Erro: ", "RetornaFrequenciaUpload: ", "RetornaNomePrimeiraSubstacao: ",
                              "PontoAtivo - Erro: ", "PontoValidado - Erro: ", "PontoOnLine - Erro: ", "RetornaSubstationID: "})
        EXPECT_EQ(logDoDia().count(QString::fromLatin1(texto)), 1) << texto;
}
