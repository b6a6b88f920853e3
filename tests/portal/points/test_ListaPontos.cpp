// The point browser's rules without the window: which classes list a point (run against the portal
// schema, so the clauses are what the database evaluates), the labels of a row, and the statement's
// search text.
#include "PontosTest.h"

#include "core/text/modLiterais.h"
#include "portal/points/modListaPontos.h"

#include <QSet>

namespace {

class ListaPontos : public PontosTest {
protected:
    // The points each class lists with every medium, as the browser keeps them.
    QSet<long> listados(int classe, const QString& texto = QString(), long dono = 1, int midia = 0)
    {
        QSet<long> r;
        auto rs = dbs.portal().openRecordset(MontaBuscaPontos(TextoBuscaPontos(texto), classe, dono));
        const auto dados = rs->getRows();
        long anterior = 0;
        for (const auto& d : dados) {
            LinhaPontoMedicao l;
            if (LinhaDoPonto(d, midia, anterior, l))
                r.insert(l.idPonto);
        }
        return r;
    }
};

} // namespace

TEST_F(ListaPontos, ClassesOfAPointByModelTypeAndDevice)
{
    struct Caso {
        const char* modelo;
        const char* tipo;
        const char* device;
        QSet<int> classes;   // empty: never listed
    };
    const Caso casos[] = {
        {"100", "8000", "5", {0, 1, 4}},
        {"100", "5", "3", {0, 1, 2}},
        {"7", "1002", "1200", {0, 2, 3}},
        {"7", "1000", "1", {0, 1}},
        {"7", "211", "1", {0, 1}},
        {"7", "22141", "1", {0, 1}},
        {"7", "5", "1", {0, 2}},
        {"7", "48", "1", {0, 2}},
        {"7", "1001", "1", {0, 3}},
        {"7", "1003", "1", {0, 3}},
        {"7", "8300", "601", {0, 5}},
        {"7", "8100", "201", {0, 6}},
        {"7", "8200", "1401", {0, 6}},
        {"7", "8200", "1400", {0, 2}},
        {"7", "2100", "1", {0, 6}},
        {"7", "49", "49", {0, 6}},
        // Class 6 needs the model and the device address present.
        {"NULL", "8100", "1", {0}},
        {"7", "8100", "NULL", {0}},
        // Types never listed, in any class.
        {"7", "99", "1", {}},
        {"7", "22111", "1", {}},
        {"7", "22110", "1", {}},
        {"7", "2210", "1", {}},
        {"7", "2211", "1", {}},
        {"7", "4310", "1", {}},
        {"7", "4311", "1", {}},
        {"7", "2213", "1", {}},
        {"100", "0", "1", {}},
        {"100", "-3", "1", {}},
        {"100", "NULL", "1", {}},
    };
    QList<QPair<long, const Caso*>> pontos;
    for (const Caso& c : casos)
        pontos.append({pontoEmGateway(QStringLiteral("'GW'"), QStringLiteral("'P'"), QLatin1String(c.tipo),
                                      QLatin1String(c.device), QLatin1String(c.modelo)),
                       &c});
    for (int classe = tpmTodos; classe <= tpmOutros; ++classe) {
        const QSet<long> lista = listados(classe);
        for (const auto& [id, c] : pontos)
            EXPECT_EQ(lista.contains(id), c->classes.contains(classe))
                << "model " << c->modelo << " type " << c->tipo << " device " << c->device << " class " << classe;
    }
}

TEST_F(ListaPontos, GatewaysWithADefectOrWithoutADefectValueAreLeftOut)
{
    const long bom = pontoEmGateway(QStringLiteral("'Bom'"), QStringLiteral("'P1'"), QStringLiteral("5"));
    const long gwDefeito = gateway(QStringLiteral("CONTROLLERNAME, PERDATOTAL, MODEL"), QStringLiteral("'Ruim', 4, 7"));
    const long gwSemValor = gateway(QStringLiteral("CONTROLLERNAME, PERDATOTAL, MODEL"), QStringLiteral("'Nulo', NULL, 7"));
    ponto(QStringLiteral("CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE"), QString::number(gwDefeito) + QStringLiteral(", 'P2', 5"));
    ponto(QStringLiteral("CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE"), QString::number(gwSemValor) + QStringLiteral(", 'P3', 5"));
    EXPECT_EQ(listados(tpmTodos), QSet<long>{bom});
}

TEST_F(ListaPontos, SearchTextOwnerAndMedium)
{
    long gwAlfa = 0;
    const long alfa = pontoEmGateway(QStringLiteral("'Alfa Loja'"), QStringLiteral("'Entrada'"), QStringLiteral("5"),
                                     QStringLiteral("1"), QStringLiteral("7"), &gwAlfa);
    const long beta = pontoEmGateway(QStringLiteral("'Beta'"), QStringLiteral("'Abrigo'"), QStringLiteral("5"));
    const long gama = ponto(QStringLiteral("CONTROLLERID, SUBSTATIONNAME, NOMEFANTASIA, SUBSTATIONTYPE, CODIGODONO"),
                            QString::number(gwAlfa) + QStringLiteral(", 'X', 'Cabana', 5, 7"));
    const long obrien = pontoEmGateway(QStringLiteral("'Outro'"), QStringLiteral("'O''Brien'"), QStringLiteral("5"));
    portal(QStringLiteral("UPDATE CONTROLLERS SET NOMEALTERNATIVO='Zeta' WHERE CONTROLLERNAME='Beta'"));
    struct Caso {
        QString texto;
        long dono;
        QSet<long> esperado;
    };
    const QString id = QString::number(alfa);
    const Caso casos[] = {
        {QString(), 1, {alfa, beta, gama, obrien}},
        {QString(), 2, {alfa, beta, gama, obrien}},
        {QString(), 7, {gama}},
        {id, 1, {alfa}},
        {id + QStringLiteral(",9"), 1, {alfa}},
        {id.left(1) + QStringLiteral(".") + id.mid(1), 1, {alfa}},
        {id + QStringLiteral("/"), 1, {alfa}},
        {QStringLiteral("99999999999"), 1, {}},
        {QStringLiteral("ab"), 1, {beta}},            // point name
        {QStringLiteral("al"), 1, {alfa, gama}},      // gateway name
        {QStringLiteral("ze"), 1, {beta}},            // alternative gateway name
        {QStringLiteral("ca"), 1, {gama}},            // trade name
        {QStringLiteral("%loja"), 1, {alfa, gama}},   // "%" keeps its pattern meaning
        {QStringLiteral("_eta"), 1, {beta}},
        {QStringLiteral("o'b"), 1, {obrien}},         // an apostrophe is text, not the end of the literal
        {QStringLiteral("x') OR (1=1"), 1, {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(listados(tpmTodos, c.texto, c.dono), c.esperado) << c.texto.toStdString() << " owner " << c.dono;
}

TEST_F(ListaPontos, MediumFilter)
{
    const long real = pontoEmGateway(QStringLiteral("'R'"), QStringLiteral("'P'"), QStringLiteral("5"));
    const long virt = pontoEmGateway(QStringLiteral("'V'"), QStringLiteral("'P'"), QStringLiteral("5"),
                                     QStringLiteral("1"), QStringLiteral("1"));
    const long semModelo = pontoEmGateway(QStringLiteral("'N'"), QStringLiteral("'P'"), QStringLiteral("5"),
                                          QStringLiteral("1"), QStringLiteral("NULL"));
    portal(QStringLiteral("UPDATE CONTROLLERS SET SIM='8955 01' WHERE CONTROLLERNAME='R'"));
    portal(QStringLiteral("UPDATE CONTROLLERS SET SIM='   ' WHERE CONTROLLERNAME='V'"));
    EXPECT_EQ(listados(tpmTodos, {}, 1, 0), (QSet<long>{real, virt, semModelo}));
    EXPECT_EQ(listados(tpmTodos, {}, 1, 1), (QSet<long>{real, semModelo}));
    EXPECT_EQ(listados(tpmTodos, {}, 1, 2), QSet<long>{virt});
    EXPECT_EQ(listados(tpmTodos, {}, 1, 3), QSet<long>{real});
}

TEST(ListaPontosRegras, RowNamesDuplicatesAndDefaults)
{
    const auto linha = [](QVariant id, QVariant nome, QVariant fantasia, QVariant tipo, QVariant gw, QVariant alt) {
        return QVector<QVariant>{id, nome, fantasia, QVariant(), tipo, gw, QVariant(qlonglong(3)), QVariant(),
                                 QVariant(), QVariant(), QVariant(), alt};
    };
    long anterior = 0;
    LinhaPontoMedicao l;
    ASSERT_TRUE(LinhaDoPonto(linha(10, " Loja ", " Norte ", 5, "GW Reg", "  Apelido "), 0, anterior, l));
    EXPECT_EQ(l.nomePonto, QStringLiteral("Loja (Norte)"));
    EXPECT_EQ(l.nomeGateway, QStringLiteral("Apelido"));
    EXPECT_EQ(l.versao, QStringLiteral("0"));
    EXPECT_EQ(l.modelo, QString::fromUtf8("Não definido"));
    EXPECT_EQ(l.device, 0);
    // The same point again right after: dropped.
    EXPECT_FALSE(LinhaDoPonto(linha(10, "Loja", QVariant(), 5, "GW", QVariant()), 0, anterior, l));
    // A row of a type never listed does not count as the previous point.
    EXPECT_FALSE(LinhaDoPonto(linha(11, "A", QVariant(), 99, "GW", QVariant()), 0, anterior, l));
    EXPECT_EQ(anterior, 10);
    ASSERT_TRUE(LinhaDoPonto(linha(12, QVariant(), "Cabana", 5, "  ", "  "), 0, anterior, l));
    EXPECT_EQ(l.nomePonto, QStringLiteral("(Cabana)"));
    EXPECT_EQ(l.nomeGateway, QStringLiteral("Sem Nome"));
    // A row the medium filter drops still is the previous point.
    EXPECT_FALSE(LinhaDoPonto(linha(13, "B", QVariant(), 5, "GW", QVariant()), 2, anterior, l));
    EXPECT_EQ(anterior, 13);
}

TEST(ListaPontosRegras, TypeLabels)
{
    const std::pair<long, const char*> casos[] = {
        {1000, "Concess."}, {1003, "Web Link"}, {2100, "Exp.RZ8"}, {8000, "Ent.Dig."}, {8100, "Analógica"},
        {8200, "Alarme"},   {8300, "Saída"},    {1002, "1002"},    {5, "5"},
    };
    for (const auto& [tipo, texto] : casos)
        EXPECT_EQ(RotuloTipoPonto(tipo), QString::fromUtf8(texto)) << tipo;
}

TEST(ListaPontosRegras, ModelLabels)
{
    struct Caso {
        long modelo;
        const char* versao;
        long tipo;
        const char* rotulo;
    };
    const Caso casos[] = {
        {0, "3300", 5, "Não definido"}, {100, "2", 5, "VEX-100"},     {100, "0", 5, "Virtual RZ8"},
        {100, "abc", 5, "Virtual RZ8"}, {149, "", 5, "VEX-149"},      {200, "", 5, "ORBI-200"},
        {2111, "", 5, "VEX-211"},       {2131, "", 5, "VEX-213"},     {4312, "", 5, "VEX-431"},
        {600, "", 5, "QZ-600"},         {1, "0", 1003, ""},           {1, "105", 1003, "Lirvo"},
        {1, "109.9", 1003, "Lirvo"},    {1, "110", 1003, "Quorvane"}, {1, "110", 5, "1"},
        {7, "", 5, "7"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RotuloModeloPonto(c.modelo, QLatin1String(c.versao), c.tipo), QString::fromUtf8(c.rotulo))
            << c.modelo << " " << c.versao << " " << c.tipo;
}

TEST(ListaPontosRegras, DeviceTexts)
{
    struct Caso {
        long device;
        const char* tipo;
        const char* texto;
    };
    const Caso casos[] = {
        {1, "5", "Linha 1"},      {2, "5", "Linha 2"},        {3, "5", "Virtual 1"},       {16, "5", "Virtual 14"},
        {17, "5", "Setorial 1"},  {48, "5", "Setorial 32"},   {49, "5", "49"},             {0, "5", "0"},
        {-4, "5", "-4"},          {1234567890, "5", "Virtual KPZ"},
        {1401, "Alarme", "1"},    {601, "Saída", "1"},        {301, "Ent.Dig.", "1"},      {201, "Analógica", "1"},
        {5, "Saída", "-595"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TextoDevice(c.device, QString::fromUtf8(c.tipo)), QString::fromUtf8(c.texto)) << c.device << " " << c.tipo;
}

TEST(ListaPontosRegras, WhichRowsOpenTheMaintenanceWindow)
{
    for (const char* t : {"1002", "Concess.", "Saída", "Web Link", "Alarme"})
        EXPECT_TRUE(PontoAbreManutencao(QString::fromUtf8(t))) << t;
    for (const char* t : {"1001", "5", "2"})
        EXPECT_FALSE(PontoAbreManutencao(QString::fromUtf8(t))) << t;
}

TEST(ListaPontosRegras, SearchStatement)
{
    EXPECT_EQ(TextoBuscaPontos(QStringLiteral("  4.7/11 ")), QStringLiteral("4711"));
    const QString base = MontaBuscaPontos(QString(), tpmTodos, 1);
    EXPECT_TRUE(base.startsWith(QStringLiteral("SELECT SUBSTATIONS.SUBSTATIONID, SUBSTATIONS.SUBSTATIONNAME, ")));
    EXPECT_TRUE(base.endsWith(QStringLiteral(" AND (CONTROLLERS.PERDATOTAL=0) ORDER BY CONTROLLERNAME ")));
    EXPECT_FALSE(base.contains(QStringLiteral("CODIGODONO")));
    EXPECT_TRUE(MontaBuscaPontos(QString(), tpmTodos, 7).contains(QStringLiteral(" AND  (SUBSTATIONS.CODIGODONO=7) ")));
    EXPECT_TRUE(MontaBuscaPontos(QStringLiteral("47,5"), tpmTodos, 1).contains(QStringLiteral(" AND (SUBSTATIONS.SUBSTATIONID=47) ")));
    EXPECT_TRUE(MontaBuscaPontos(QStringLiteral("1E3"), tpmTodos, 1).contains(QStringLiteral("(SUBSTATIONS.SUBSTATIONID=1000)")));
    EXPECT_TRUE(MontaBuscaPontos(QStringLiteral("-5"), tpmTodos, 1).contains(QStringLiteral("(SUBSTATIONS.SUBSTATIONID=-5)")));
    EXPECT_TRUE(MontaBuscaPontos(QStringLiteral("O'B"), tpmTodos, 1)
                    .contains(QStringLiteral(" AND (UPPER(CONTROLLERS.CONTROLLERNAME) LIKE UPPER('O''B%') ")));
    EXPECT_EQ(ClausulaTipoPontoMedicao(tpmUtilidades), QStringLiteral(" AND (SUBSTATIONS.SUBSTATIONTYPE = 8000) "));
    EXPECT_TRUE(ClausulaTipoPontoMedicao(tpmConcessionaria).endsWith(QStringLiteral(" OR (SUBSTATIONS.SUBSTATIONTYPE = 22141)) ")));
    EXPECT_EQ(TextosTipoPontoMedicao().size(), 7);
    EXPECT_EQ(TextosTipoPontoMedicao().at(5), QString::fromUtf8("Pontos de Saídas de Controle "));
}
