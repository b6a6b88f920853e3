// The portal users' access counts of the last 30 days: the HITS text read into day cells, the total
// row, the owner filter, reloads and a failed load.
#include "GuardaEstado.h"
#include "PortalTest.h"
#include "core/app/Globals.h"
#include "core/forms/FormRegistry.h"
#include "core/grid/ButtonBar.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/QuadroLista.h"
#include "portal/users/frmHits.h"
#include "portal/users/frmListaUsersKPZ.h"
#include "core/text/Runtime.h"

#include <QAction>
#include <QDir>
#include <gtest/gtest.h>

namespace {

// "x" then the counts given, tab-separated.
QString textoHits(const QList<int>& contagens, const QString& depois = QString())
{
    QStringList partes{QStringLiteral("x")};
    for (int n : contagens)
        partes << QString::number(n);
    QString t = partes.join(u'\t');
    return depois.isEmpty() ? t : t + u'\t' + depois;
}

QList<int> umAtrinta()
{
    QList<int> l;
    for (int i = 1; i <= 30; ++i)
        l << i;
    return l;
}

class Hits : public PortalTest {
protected:
    void SetUp() override
    {
        PortalTest::SetUp();
        mensagens::setScripted(true);
        lngDireitosUsuario = 65535;
        lngCodigoDonoSessao = 1;
    }
    void TearDown() override
    {
        Forms::unloadAll({});
        PortalTest::TearDown();
    }
    void usuario(const QString& nome, const QString& hits, const QDateTime& ultimo, int dono = 0)
    {
        const QString sql =
            QStringLiteral("INSERT INTO Usuarios (UsersName, HITS, UsersLastDate, CODIGODONO) VALUES (%1, %2, '%3', %4)")
                .arg(nome.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + nome + QLatin1Char('\''),
                     QLatin1Char('\'') + hits + QLatin1Char('\''),
                     ultimo.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                .arg(dono);
        ASSERT_TRUE(dbs.portal().execute(sql)) << dbs.portal().errors().join(u' ').toStdString();
    }
    static QStringList linha(ListaGrid* g, int l)
    {
        QStringList r;
        for (int c = 0; c < g->numeroColunas(); ++c)
            r << g->modelo()->index(l, c).data().toString();
        return r;
    }
    static QStringList nomes(ListaGrid* g)
    {
        QStringList r;
        for (int l = 0; l < g->numeroLinhas(); ++l)
            r << g->modelo()->index(l, 0).data().toString();
        return r;
    }
    GuardaEstado estado;
};

TEST(LeHitsUsuario, TextoParaDias)
{
    struct Caso {
        const char* nome;
        QString texto;
        bool ok;
        int dia0, dia29;
    };
    const QList<Caso> casos = {
        {"1 to 30", textoHits(umAtrinta()), true, 1, 30},
        {"further elements ignored", textoHits(umAtrinta(), QStringLiteral("99\tlixo")), true, 1, 30},
        {"blanks around", QStringLiteral("x\t 7 ") + textoHits(QList<int>(29, 0)).mid(1), true, 7, 0},
        {"29 counts", textoHits(umAtrinta().mid(1)), false, 0, 0},
        {"not a number", textoHits(umAtrinta()).replace(QStringLiteral("\t15\t"), QStringLiteral("\tab\t")), false, 0, 0},
        {"empty element", textoHits(umAtrinta()).replace(QStringLiteral("\t15\t"), QStringLiteral("\t\t")), false, 0, 0},
        {"empty text", QString(), false, 0, 0},
    };
    for (const Caso& c : casos) {
        std::array<int, 30> dias{};
        QString erro;
        EXPECT_EQ(LeHitsUsuario(c.texto, dias, &erro), c.ok) << c.nome;
        EXPECT_EQ(erro.isEmpty(), c.ok) << c.nome;
        if (c.ok) {
            EXPECT_EQ(dias[0], c.dia0) << c.nome;
            EXPECT_EQ(dias[29], c.dia29) << c.nome;
        }
    }
}

TEST_F(Hits, DiasTotaisELinhaTotal)
{
    const QDateTime agora = rt::Now();
    const QDate inicio = QDate::currentDate().addDays(-30);
    QList<int> cinco(30, 0), sete(30, 0);
    cinco[0] = 5;
    sete[0] = 7;
    sete[29] = 2;
    usuario(QStringLiteral("ana"), textoHits(umAtrinta(), QStringLiteral("500")), agora);
    usuario(QStringLiteral("bia"), textoHits(cinco), rt::DataHora(inicio));
    usuario(QStringLiteral("caio"), textoHits(sete), agora);
    usuario(QStringLiteral("velho"), textoHits(umAtrinta()), rt::DataHora(inicio.addDays(-1), QTime(23, 59, 59)));
    usuario(QString(), textoHits(cinco), agora);

    auto* f = Forms::get<frmHits>(QStringLiteral("frmHits"));
    f->CarregaHits();
    ListaGrid* g = f->quadro()->GridEX1;
    ASSERT_EQ(g->numeroColunas(), 32);
    for (int c = 1; c <= 30; ++c)
        EXPECT_EQ(g->caption(c), QString::number(inicio.addDays(c - 1).day())) << c;
    EXPECT_EQ(g->caption(31), QStringLiteral("Total"));

    // No empty record before "TOTAL"; a user without a name shows its id.
    const QStringList n = nomes(g);
    ASSERT_EQ(n.size(), 5) << n.join(u',').toStdString();
    EXPECT_TRUE(n[0].startsWith(QStringLiteral("ID:")) && n[0] != QStringLiteral("ID:0")) << n[0].toStdString();
    EXPECT_EQ(n.mid(1), (QStringList{"ana", "bia", "caio", "TOTAL"}));

    struct Esperado {
        int linha;
        int coluna;
        const char* texto;
    };
    const Esperado esperado[] = {
        {1, 1, "1"},   {1, 30, "30"}, {1, 31, "465"}, // ana
        {2, 1, "5"},   {2, 2, ""},    {2, 31, "5"},   // bia: a 0 is an empty cell
        {3, 1, "7"},   {3, 30, "2"},  {3, 31, "9"},   // caio
        {4, 1, "18"},  {4, 2, "2"},   {4, 30, "32"},  {4, 31, "484"}, // TOTAL: 1+5+7+5, ...
    };
    for (const Esperado& e : esperado)
        EXPECT_EQ(linha(g, e.linha).value(e.coluna), QLatin1String(e.texto)) << e.linha << "," << e.coluna;

    // Header click sorts the total row like any other.
    g->clicaCabecalho(31);
    g->clicaCabecalho(31);
    EXPECT_EQ(nomes(g).first(), QStringLiteral("TOTAL"));

    mensagens::queueAnswer(vbYes);
    f->quadro()->exporta();
    // The file holds what the grid shows, in its order: the day captions, the counts (a 0 empty) and
    // the totals.
    const QStringList linhas = linhasDoCSV(QStringLiteral("HIT"));
    ASSERT_EQ(linhas.size(), 6);
    QStringList cabecalho{QString::fromUtf8("Usuário")};
    for (int c = 1; c <= 30; ++c)
        cabecalho << g->caption(c);
    cabecalho << QStringLiteral("Total");
    EXPECT_EQ(linhas[0], cabecalho.join(u';'));
    for (int l = 0; l < 5; ++l)
        EXPECT_EQ(linhas[l + 1], linha(g, l).join(u';')) << l;
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("TOTAL;18;2;"))) << linhas[1].toStdString();
    EXPECT_TRUE(linhas[1].endsWith(QStringLiteral(";32;484"))) << linhas[1].toStdString();
}

TEST_F(Hits, DonoRecargaEFalha)
{
    const QDateTime agora = rt::Now();
    usuario(QStringLiteral("a1"), textoHits(umAtrinta()), agora, 1);
    usuario(QStringLiteral("b3"), textoHits(umAtrinta()), agora, 3);
    usuario(QStringLiteral("c4"), textoHits(umAtrinta()), agora, 4);
    auto* f = Forms::get<frmHits>(QStringLiteral("frmHits"));
    ListaGrid* g = f->quadro()->GridEX1;
    for (long dono : {1L, 2L})
    {
        lngCodigoDonoSessao = dono;
        f->CarregaHits();
        EXPECT_EQ(nomes(g), (QStringList{"a1", "b3", "c4", "TOTAL"})) << dono;
    }
    lngCodigoDonoSessao = 3;
    f->CarregaHits();
    EXPECT_EQ(nomes(g), (QStringList{"b3", "TOTAL"}));
    EXPECT_EQ(linha(g, 1).value(31), QStringLiteral("465"));

    // A second load with fewer users holds only those.
    lngCodigoDonoSessao = 1;
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("DELETE FROM Usuarios WHERE UsersName <> 'c4'")));
    f->CarregaHits();
    EXPECT_EQ(nomes(g), (QStringList{"c4", "TOTAL"}));

    // A text that cannot be read: told, logged, and the list stays.
    usuario(QStringLiteral("d"), QStringLiteral("x\t1\t2"), agora);
    f->CarregaHits();
    EXPECT_EQ(nomes(g), (QStringList{"c4", "TOTAL"}));
    ASSERT_FALSE(mensagens::shown().isEmpty());
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Não foi possível carregar os acessos")));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmHits.CarregaHits - Erro: "))) << logDoDia().toStdString();

    // No user in the period: only the total row, nothing told.
    mensagens::clear();
    mensagens::setScripted(true);
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("DELETE FROM Usuarios")));
    f->CarregaHits();
    EXPECT_EQ(nomes(g), (QStringList{"TOTAL"}));
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

TEST_F(Hits, AbertoPelaListaDeUsuarios)
{
    usuario(QStringLiteral("ana"), textoHits(umAtrinta()), rt::Now());
    auto* lista = Forms::get<frmListaUsersKPZ>(QStringLiteral("frmListaUsersKPZ"));
    ASSERT_TRUE(lista->quadro()->ButtonBar1->habilitado(QStringLiteral("STATUSERS")));
    lista->quadro()->ButtonBar1->botao(QStringLiteral("STATUSERS"))->trigger();
    auto* f = qobject_cast<frmHits*>(Forms::find(QStringLiteral("frmHits")));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Acessos ao sistema Zentrova"));
    EXPECT_EQ(f->registros().size(), 2);
    // A second press reloads the open window.
    usuario(QStringLiteral("bia"), textoHits(umAtrinta()), rt::Now());
    lista->quadro()->ButtonBar1->botao(QStringLiteral("STATUSERS"))->trigger();
    EXPECT_EQ(qobject_cast<frmHits*>(Forms::find(QStringLiteral("frmHits"))), f);
    EXPECT_EQ(f->registros().size(), 3);
}

} // namespace
