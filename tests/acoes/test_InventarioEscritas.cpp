// The inventory of writes: every place under src/ that writes is reached by an action of the table or
// exempt with its reason, and every place the table or the exempt list names is still there. The
// places are read from the sources, so a new write fails here, named, until someone says which action
// reaches it.
#include "InventarioEscritas.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(InventarioEscritas, ThePlacesAreDrawnFromTheFunctionBodiesThatWrite)
{
    const QString fonte = QStringLiteral(
        "// ExecutaSQL(*cnLocal, \"x\") in a comment writes nothing\n"
        "bool Grava(long id);\n"
        "\n"
        "namespace {\n"
        "\n"
        "const db::ProcedureRegistration registroProc(\"dbo.P\", [](db::ProcedureCall& call) {\n"
        "    call.connection().execute(QStringLiteral(\"UPDATE T SET A=1\"));\n"
        "});\n"
        "\n"
        "QString texto()\n"
        "{\n"
        "    return QStringLiteral(\"ExecutaSQL(x) in a literal\") + QString(u'\"') + QStringLiteral(\"}\");\n"
        "}\n"
        "\n"
        "} // namespace\n"
        "\n"
        "void frmX::cmdSalvar_Click()\n"
        "{\n"
        "    auto f = [&]() {\n"
        "        MarcaTarefa(1, QString(), rt::Now(), 22, 0, 0, QString(), QString());\n"
        "    };\n"
        "    f();\n"
        "}\n"
        "\n"
        "QList<long> Modulo::le(long id,\n"
        "                       const QString& onde) const\n"
        "{\n"
        "    /* ExecutaSQL(c, s) */ return {};\n"
        "}\n"
        "\n"
        "bool Grava(long id)\n"
        "{\n"
        "    const QString s = R\"(UPDATE \"T\" SET ExecutaSQL(x))\";\n"
        "    return ExecutaSQL(ConexaoAberta(cnLocal), s);\n"
        "}\n"
        "\n"
        "static bool gravaTambem = ExecutaSQL(*cnLocal, QString());\n");
    EXPECT_EQ(LugaresDoTexto(QStringLiteral("a/b.cpp"), fonte).join(u'\n').toStdString(),
              "a/b.cpp:registroProc\na/b.cpp:frmX::cmdSalvar_Click\na/b.cpp:Grava");
    // A write outside every body the inventory can name is reported, a declaration is not.
    EXPECT_EQ(EscritasSemLugar(QStringLiteral("a/b.cpp"), fonte).join(u'\n').toStdString(),
              "a/b.cpp:37: static bool gravaTambem = ExecutaSQL(*cnLocal, QString());");
    const QString classe = QStringLiteral("class Local {\n"
                                          "    void grava() { cnWeb->execute(QStringLiteral(\"DELETE FROM T\")); }\n"
                                          "};\n"
                                          "ResultadoTarefa MarcaTarefa(long SubstationId, const QString& nome);\n");
    EXPECT_TRUE(LugaresDoTexto(QStringLiteral("c.cpp"), classe).isEmpty());
    const QStringList semLugar = EscritasSemLugar(QStringLiteral("c.cpp"), classe);
    ASSERT_EQ(semLugar.size(), 1);
    EXPECT_TRUE(semLugar[0].startsWith(QStringLiteral("c.cpp:2: void grava() { cnWeb->execute("))) << semLugar[0].toStdString();
}

TEST(InventarioEscritas, EveryPlaceThatWritesIsReachedByAnActionOrExemptWithItsReason)
{
    const QString raiz = RaizFontes();
    const QStringList lugares = LugaresDeEscrita(raiz);
    // The reading finds what it should: the write mechanism and the places the actions reach.
    ASSERT_TRUE(lugares.contains(QStringLiteral("core/app/modExecucao.cpp:ExecutaSQL"))) << raiz.toStdString();
    ASSERT_GT(lugares.size(), 100);

    QSet<QString> naTabela;
    QStringList ids;
    for (const AcaoEscrita& a : AcoesDeEscrita()) {
        EXPECT_FALSE(ids.contains(a.id)) << "two actions named " << a.id.toStdString();
        ids << a.id;
        EXPECT_FALSE(a.janela.isEmpty() || a.controle.isEmpty() || a.lugares.isEmpty()) << a.id.toStdString();
        for (const QString& l : a.lugares)
            naTabela.insert(l);
    }
    QStringList semAcao, naoExistem;
    for (const QString& l : lugares)
        if (!naTabela.contains(l) && !LugaresIsentos().contains(l))
            semAcao << l;
    for (const QString& l : naTabela)
        if (!lugares.contains(l))
            naoExistem << l;
    for (auto it = LugaresIsentos().cbegin(); it != LugaresIsentos().cend(); ++it) {
        if (!lugares.contains(it.key()))
            naoExistem << it.key();
        EXPECT_FALSE(it.value().trimmed().isEmpty()) << it.key().toStdString();
        EXPECT_FALSE(naTabela.contains(it.key())) << "both exempt and reached by an action: " << it.key().toStdString();
    }
    naoExistem.sort();
    naoExistem.removeDuplicates();
    EXPECT_TRUE(semAcao.isEmpty()) << "places that write, reached by no action of the table and not exempt "
                                      "(tests/support/InventarioEscritas.cpp):\n"
                                   << semAcao.join(u'\n').toStdString();
    EXPECT_TRUE(naoExistem.isEmpty()) << "places named by the inventory that no longer write or no longer exist:\n"
                                      << naoExistem.join(u'\n').toStdString();
}

TEST(InventarioEscritas, EveryWriteStandsInAFunctionTheInventoryCanName)
{
    const QString raiz = RaizFontes();
    const QDir base(raiz);
    QStringList achadas;
    for (QDirIterator it(raiz, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString arquivo = it.next();
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        achadas += EscritasSemLugar(base.relativeFilePath(arquivo), QString::fromUtf8(f.readAll()));
    }
    EXPECT_TRUE(achadas.isEmpty()) << "writes outside a function body at the left margin, which the inventory cannot name:\n"
                                   << achadas.join(u'\n').toStdString();
}

} // namespace

// The one action of a small source tree: "x.salvar", the control cmdSalvar of frmX, reaching `lugar`.
static AcaoEscrita acaoDoExemplo(const QString& lugar)
{
    AcaoEscrita a;
    a.id = QStringLiteral("x.salvar");
    a.janela = QStringLiteral("frmX");
    a.controle = QStringLiteral("cmdSalvar \"&Salvar\"");
    a.lugares = {lugar};
    return a;
}

// The actions a kill can split, drawn from the source: a table of small sources, each with the one
// action over its function `f` (and its window's control handler), split or whole.
TEST(InventarioEscritas, TheActionsAKillCanSplitAreDrawnFromTheirFunctions)
{
    const struct {
        const char* caso;
        const char* fonte;
        bool dividida;
    } casos[] = {
        {"one statement", "void f()\n{\n    ExecutaSQL(c, a);\n}\n", false},
        {"two statements, each its own commit", "void f()\n{\n    ExecutaSQL(c, a);\n    ExecutaSQL(c, b);\n}\n", true},
        {"two statements in one transaction",
         "void f()\n{\n    db::Transaction t(c);\n    ExecutaSQL(c, a);\n    ExecutaSQL(c, b);\n    t.commit();\n}\n", false},
        {"a write after the commit",
         "void f()\n{\n    db::Transaction t(c);\n    ExecutaSQL(c, a);\n    t.commit();\n    ExecutaOuFalha(w, b);\n}\n", true},
        {"a write after the block that held the transaction",
         "void f()\n{\n    {\n        db::Transaction t(c);\n        ExecutaSQL(c, a);\n    }\n    ExecutaSQL(c, b);\n}\n", true},
        {"two branches, one write each",
         "void f()\n{\n    if (x)\n        ExecutaSQL(c, a);\n    else\n        ExecutaSQL(c, b);\n}\n", false},
        {"a write, then a branch that writes", "void f()\n{\n    ExecutaSQL(c, a);\n    if (x) {\n        ExecutaSQL(c, b);\n    }\n}\n", true},
        {"an early return before the second", "void f()\n{\n    if (x) {\n        ExecutaSQL(c, a);\n        return;\n    }\n    ExecutaSQL(c, b);\n}\n", false},
        {"the two sides of ?:", "void f()\n{\n    const bool r = x ? WrRegs(1, 2, 3, 4, v) : WrRegs(1, 2, 5, 6, v);\n}\n", false},
        {"two cases of a switch",
         "void f()\n{\n    switch (x) {\n    case 1:\n        ExecutaSQL(c, a);\n        break;\n    case 2:\n        ExecutaSQL(c, b);\n        break;\n    }\n}\n", false},
        {"a call of a function that commits, then a write",
         "bool g()\n{\n    db::Transaction t(c);\n    ExecutaSQL(c, a);\n    t.commit();\n    return true;\n}\n\nvoid f()\n{\n    g();\n    InsereOcorrenciaGW(1, d, 2, 3, 4, 5, s);\n}\n", true},
        {"a function that writes twice, called inside the caller's transaction",
         "void g()\n{\n    ExecutaSQL(c, a);\n    ExecutaSQL(c, b);\n}\n\nvoid f()\n{\n    db::Transaction t(c);\n    g();\n    t.commit();\n}\n", false},
        {"the portal's share sent after the business commit",
         "void f()\n{\n    PortalDaAcao portal;\n    {\n        db::Transaction t(c);\n        if (!portal.deve(a))\n            return;\n        ExecutaSQL(c, b);\n        t.commit();\n    }\n    portal.envia();\n}\n", true},
        {"a callback run in the transaction of the function it is handed to",
         "bool grava(const std::function<void(db::Connection&)>& escritas)\n{\n    db::Transaction t(c);\n    escritas(c);\n    t.commit();\n    return true;\n}\n\nvoid f()\n{\n    grava([&](db::Connection& w) {\n        ExecutaOuFalha(w, a);\n        ExecutaOuFalha(w, b);\n    });\n}\n", false},
        {"a local lambda counts where it is called",
         "void f()\n{\n    const auto grava = [&](const QString& s) {\n        ExecutaOuFalha(w, s);\n    };\n    grava(a);\n}\n", false},
        {"a local lambda called twice", "void f()\n{\n    auto grava = [&](const QString& s) { ExecutaOuFalha(w, s); };\n    grava(a);\n    grava(b);\n}\n", true},
        {"a handler that writes after a place that commits",
         "void g()\n{\n    db::Transaction t(c);\n    ExecutaSQL(c, a);\n    t.commit();\n}\n\nvoid frmX::cmdSalvar_Click()\n{\n    g();\n    ExecutaSQL(c, b);\n}\n",
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QMap<QString, QString> fontes{{QStringLiteral("a/x.cpp"), QString::fromUtf8(c.fonte)}};
        const AcaoEscrita a = acaoDoExemplo(QString::fromUtf8(c.fonte).contains(QLatin1String("cmdSalvar_Click")) ? QStringLiteral("a/x.cpp:g")
                                                                                                                 : QStringLiteral("a/x.cpp:f"));
        const QMap<QString, Divisao> r = AcoesQueUmaQuedaDivide(fontes, {a});
        EXPECT_EQ(r.contains(a.id), c.dividida) << (r.contains(a.id) ? r.value(a.id).unidades.join(u';').toStdString() : std::string());
    }
}

// The actions that link a gateway to a contract, drawn from the source: a table of small sources, each
// with the one action whose place is `f` and whose control is cmdSalvar of frmX, linking or not.
TEST(InventarioEscritas, TheActionsThatLinkAGatewayAreDrawnFromTheirStatements)
{
    const struct {
        const char* caso;
        const char* fonte;
        bool liga;
    } casos[] = {
        {"the place sets the contract's gateway",
         "void f()\n{\n    ExecutaSQL(c, QStringLiteral(\"UPDATE QVR_CONTRATOS SET CONTROLLERID=\") + gw + QStringLiteral(\" WHERE ID_CONTRATO=1\"));\n}\n",
         true},
        {"among other columns",
         "void f()\n{\n    ExecutaSQL(c, QStringLiteral(\"update qvr_contratos set BLOQUEIO=0, CONTROLLERID=\") + gw);\n}\n", true},
        {"a function the place calls sets it",
         "void liga(db::Connection& c, long gw)\n{\n    ExecutaComandoContrato(c, QStringLiteral(\"UPDATE QVR_CONTRATOS SET CONTROLLERID=\") + "
         "QString::number(gw));\n}\n\nvoid f()\n{\n    liga(c, 3);\n    ExecutaSQL(c, a);\n}\n",
         true},
        {"the handler of the control reaches it",
         "void liga(long gw)\n{\n    ExecutaSQL(c, QStringLiteral(\"UPDATE QVR_CONTRATOS SET CONTROLLERID=\") + QString::number(gw));\n}\n\n"
         "void f()\n{\n    ExecutaSQL(c, a);\n}\n\nvoid frmX::cmdSalvar_Click()\n{\n    f();\n    liga(2);\n}\n",
         true},
        {"a stored procedure whose registration sets it, called by its name",
         "const db::ProcedureRegistration registroLiga(\"dbo.PR_LIGA\", [](db::ProcedureCall& call) {\n"
         "    call.connection().execute(QStringLiteral(\"UPDATE QVR_CONTRATOS SET CONTROLLERID=\") + gw);\n});\n\n"
         "void f()\n{\n    db::Command cmd(c, QStringLiteral(\"dbo.PR_LIGA\"));\n    cmd.execute();\n}\n",
         true},
        {"a stored procedure that does not, called by its name",
         "const db::ProcedureRegistration registroLiga(\"dbo.PR_LIGA\", [](db::ProcedureCall& call) {\n"
         "    call.connection().execute(QStringLiteral(\"UPDATE QVR_CONTRATOS SET CONTROLLERID=\") + gw);\n});\n\n"
         "void f()\n{\n    db::Command cmd(c, QStringLiteral(\"dbo.PR_OUTRO\"));\n    cmd.execute();\n}\n",
         false},
        {"the gateway taken off (a literal 0)",
         "void f()\n{\n    ExecutaSQL(c, QStringLiteral(\"UPDATE QVR_CONTRATOS SET CONTROLLERID=0 WHERE CONTROLLERID=\") + gw);\n}\n", false},
        {"the gateway's side only", "void f()\n{\n    ExecutaSQL(w, QStringLiteral(\"UPDATE CONTROLLERS SET ID_CONTRATO=\") + id);\n}\n", false},
        {"a function that links, reached by no place or handler of the action",
         "void liga(long gw)\n{\n    ExecutaSQL(c, QStringLiteral(\"UPDATE QVR_CONTRATOS SET CONTROLLERID=\") + QString::number(gw));\n}\n\n"
         "void f()\n{\n    ExecutaSQL(c, a);\n}\n\nvoid frmX::cmdOutro_Click()\n{\n    liga(2);\n}\n",
         false},
        {"the statement in a comment", "void f()\n{\n    // UPDATE QVR_CONTRATOS SET CONTROLLERID=\" + gw\n    ExecutaSQL(c, a);\n}\n", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QMap<QString, QString> fontes{{QStringLiteral("a/x.cpp"), QString::fromUtf8(c.fonte)}};
        const AcaoEscrita a = acaoDoExemplo(QStringLiteral("a/x.cpp:f"));
        EXPECT_EQ(AcoesQueLigamGateway(fontes, {a}), c.liga ? QStringList{a.id} : QStringList{});
    }
    // In the program's own sources: the delivery of a production order links its gateway.
    const QStringList doPrograma = AcoesQueLigamGateway(FontesDe(RaizFontes()), AcoesDeEscrita());
    EXPECT_TRUE(doPrograma.contains(QStringLiteral("producao.entregar"))) << doPrograma.join(u' ').toStdString();
}

// Every command a window queues from a handed key, checked or not, and the ones queued outside the
// checked way: a small source tree with one sample of each way a command is queued.
TEST(InventarioEscritas, TheCommandsOfAHandedKeyAreFoundCheckedOrNot)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    QFile f(raiz.filePath(QStringLiteral("frmProg.cpp")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The command calls, as the program defines them: each writes.
    f.write("void EnviaRegistros(long serial, long tipo, long registro, long quantos, const QVector<long>& valores)\n{\n"
            "    (void)WrRegs(serial, tipo, registro, quantos, valores);\n}\n\n"
            "bool SalvaComandoGW(long comando, long userId, long subDeviceId, const QString& payload)\n{\n"
            "    return ExecutaSQL_Web(QStringLiteral(\"INSERT INTO COMANDOS (C) VALUES (1)\"));\n}\n\n"
            "bool EnviaComandoSMS(QString texto, long codigo)\n{\n    return SalvaComandoGW(codigo, 0, 0, texto);\n}\n\n"
            "void frmProg::SetParam(long SerialNumber)\n{\n    m_serial = SerialNumber;\n}\n\n"
            "void frmProg::aplica()\n{\n    (void)GravaProgramacaoEntregue(this, QString(), [&](db::Connection&) {\n"
            "        EnviaRegistros(m_serial, 1, 7846, 1, {0});\n    });\n}\n\n"
            "void frmProg::linha()\n{\n    auto envia = [&](long r) { SalvaComandoGW(r, 0, m_serial, QString()); };\n"
            "    (void)GravaProgramacaoEntregue(this, QString(), [&](db::Connection&) { envia(7000); });\n}\n\n"
            "void frmProg::direto()\n{\n    (void)WrRegs(m_serial, 1, 7696, 1, {0});\n}\n\n"
            "void frmProg::sms()\n{\n    (void)EnviaComandoSMS(QString::number(m_serial), 1);\n}\n\n"
            "void frmProg::nada()\n{\n    (void)WrRegs(m_outro, 1, 7696, 1, {0});\n}\n");
    f.close();
    const QString abridor = QStringLiteral("void frmDetalhes::abre()\n{\n    auto* f = Forms::load(QStringLiteral(\"frmProg\"));\n"
                                           "    QMetaObject::invokeMethod(f, \"SetParam\", Q_ARG(long, m_serialNumber));\n    f->exec();\n}\n");
    const QList<Abridor> r = AbridoresDoTexto(QStringLiteral("frmDetalhes.cpp"), abridor, {QStringLiteral("frmProg")});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(ComandosDasChaves(r[0], raiz.path()),
              (QStringList{QStringLiteral("SetParam: frmProg::aplica (m_serial)"), QStringLiteral("SetParam: frmProg::direto (m_serial)"),
                           QStringLiteral("SetParam: frmProg::linha (m_serial)"), QStringLiteral("SetParam: frmProg::sms (m_serial)")}));
    EXPECT_EQ(ComandosSemConferencia(r[0], raiz.path()),
              (QStringList{QStringLiteral("SetParam: frmProg::direto (m_serial)"), QStringLiteral("SetParam: frmProg::sms (m_serial)")}));
}
