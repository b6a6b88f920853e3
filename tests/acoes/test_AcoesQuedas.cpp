// The kill-point rule over the table of actions (tests/support/InventarioEscritas.h). Each action that
// writes more than one row runs in a child process - this very program - killed before each of its
// writes in turn (PontosDeQueda); the program is then started again on the files it left (the
// databases opened as the program opens them) and the portal's write queue is replayed as the main
// window's timer would. Both databases must then hold the state before the action or after it - never
// a half: no sent offer without its notice, no gateway on two contracts or on none, no holiday in one
// copy, no delivery billed without its announcement - and the rows around it stay as they were. Every
// action whose writes a kill can split - drawn from the source (AcoesQueUmaQuedaDivide) - has its case
// here, and no reason in the table stands in for one; any other action has a case or says in the table
// (`quedas`) why it has none.
#include "ArquivoBanco.h"
#include "CasosAcoes.h"
#include "EditoresNoMundo.h"
#include "GuardaEstado.h"
#include "InventarioEscritas.h"
#include "Mundo.h"
#include "OrdemDeProducaoNaJanela.h"
#include "PontosDeQueda.h"
#include "Rodadas.h"
#include "TestDatabases.h"

#include "billing/accounts/modFaturaOP.h"
#include "core/app/LinhasCarregadas.h"
#include "contracts/franchise/frmContratoAnexo.h"
#include "contracts/monitoring/frmContratoMonit.h"
#include "contracts/registry/frmContratos.h"
#include "contracts/registry/modGerentes.h"
#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/QuadroLista.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "customers/records/frmContatos.h"
#include "market/modDadosReferencia.h"
#include "portal/gateways/frmDetalhesWeb.h"
#include "portal/gateways/frmTrocaCadastroGW.h"
#include "portal/points/modCorrecaoDados.h"
#include "portal/services/modManutencaoGateway.h"
#include "production/frmBaixaOP.h"
#include "production/frmOrdemProducao.h"
#include "sales/frmOferta.h"
#include "sales/frmOfertas.h"
#include "sales/modFiliaisProdutos.h"
#include "service/frmOrdemServico.h"
#include "service/frmSATs.h"
#include "service/modServicos.h"
#include "shell/modDireitos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <gtest/gtest.h>
#include "ConsultaFeita.h"

namespace {

using acoes::noModal;

QString n(long long v) { return QString::number(v); }

const char* const kCasoDaQueda = "GX_QUEDA_CASO";

// The databases of one case and the ids of what was seeded, by name.
class Mundo {
public:
    long negocio(const QString& sql) { return insere(dbs.business(), sql); }
    long portal(const QString& sql) { return insere(dbs.portal(), sql); }
    TestDatabases dbs;
    QMap<QString, long> id;

private:
    static long insere(db::Connection& c, const QString& sql)
    {
        c.clearErrors();
        EXPECT_TRUE(c.execute(sql)) << sql.toStdString() << " : " << c.errors().join(u' ').toStdString();
        return long(c.lastInsertId());
    }
};

// Every row of a query ("N:" business, "P:" portal), as text.
QString linhasEm(db::Connection& negocio, db::Connection& portal, const QString& q)
{
    QStringList r;
    auto rs = (q.startsWith(u'P') ? portal : negocio).openRecordsetWhole(q.mid(2));
    for (; !rs->eof(); rs->moveNext()) {
        QStringList campos;
        for (int i = 0; i < rs->fieldCount(); ++i)
            campos << (rs->field(i).isNull() ? QStringLiteral("<Null>") : rs->field(i).toString());
        r << campos.join(u'|');
    }
    return r.join(u'\n');
}

// What the program finds when it starts again on the files a killed child left, once its portal
// queue was replayed.
class Retomada {
public:
    explicit Retomada(const QString& pasta) : m_b(pasta)
    {
        bolConectadoWeb = true;
        for (int i = 0; i < 200 && pendentes() > 0; ++i)
            TransfereSQLWeb();
    }
    long long pendentes() { return n(QStringLiteral("N:SELECT COUNT(*) FROM LOGSQL_WEB WHERE STATUS>=10")); }
    // One number of the business ("N:...") or portal ("P:...") database; -1 without a row.
    long long n(const QString& q)
    {
        const QVariant v = BancosDoFilho::valor(q.startsWith(u'P') ? *m_b.portal : *m_b.negocio, q.mid(2));
        return v.isNull() ? -1 : v.toLongLong();
    }
    QString linhas(const QString& q) { return linhasEm(*m_b.negocio, *m_b.portal, q); }

private:
    BancosDoFilho m_b;
};

struct CasoQueda {
    QString acao; // its id in the table of actions
    QString variante; // one action tried in more than one way: which way
    // The rows the action works on, among neighbours.
    std::function<void(Mundo&)> semeia;
    // The user's action, in the child, killed at the write the parent names.
    std::function<void(Mundo&)> age;
    // Or seeded and run as the two-workstation rule's case of this action (tests/acoes/Casos*.cpp), the
    // other workstation idle; or as the editors' table's save of the window `editor`
    // (tests/support/EditoresNoMundo.h), its record under "registro", after `prepara`.
    bool daRegra = false;
    QString editor;
    std::function<void(acoes::Mundo&, editores::EditoresNoMundo&, long registro)> prepara;
    // Read after the restart: the action's rows, before or after it ("" when neither); or the rows of
    // `consultas` ("N:" business, "P:" portal, "{name}" the seeded id), each query's rows joined by ",".
    std::function<QString(Retomada&, const QMap<QString, long>& id)> estado;
    QStringList consultas;
    // Empty: the state of the world as seeded, and as an undisturbed run leaves it (they must differ).
    QString antes, depois;
    // A state between them the user is told of as its own step, with why (e.g. a delivery that stands
    // while the gateway's link, a later step, was not made).
    QString passo;
    // What completes, after the restart and the replay, what the action left owed elsewhere than in the
    // portal's queue (a contract's portal side, owed to the contract's next save): run on the child's
    // databases before the state is read.
    std::function<void(const QMap<QString, long>& id)> conclui;
    // Queries of the neighbours ("N:" business, "P:" portal, "{name}" the seeded id): their rows read
    // the same after every kill as before the action.
    QStringList vizinhos;
    // The action writes both databases: some kill falls after its business commit and before the
    // portal took its share, which the replay then sends.
    bool duasBases = false;
};

// The case's name for the child process.
QString nomeDoCaso(const CasoQueda& k) { return k.variante.isEmpty() ? k.acao : k.acao + u'/' + k.variante; }

QString troca(QString q, const QMap<QString, long>& id)
{
    for (auto it = id.cbegin(); it != id.cend(); ++it)
        q.replace(u'{' + it.key() + u'}', n(it.value()));
    return q;
}

// ---- the cases ----------------------------------------------------------------------------------

long empresa(Mundo& m, const QString& nome)
{
    return m.negocio(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_Cidade, EMP_Estado) VALUES ('")
                     + nome + QStringLiteral(" Ltda', '") + nome + QStringLiteral("', 'Campinas', 'SP')"));
}

long contrato(Mundo& m, long numero, long idEmpresa, long gateway, long gerente = 1)
{
    return m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, IDEMPRESA_CONT, CONTROLLERID, "
                                    "GERENTEID, DATA_RESCISAO_CONT, DESCRICAO_CONT) VALUES (")
                     + n(numero) + QStringLiteral(", 0, ") + n(idEmpresa) + QStringLiteral(", ") + n(gateway) + QStringLiteral(", ")
                     + n(gerente) + QStringLiteral(", '2030-01-01', 'Contrato ") + n(numero) + QStringLiteral("')"));
}

long gateway(Mundo& m, const QString& nome, long serie)
{
    return m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER) VALUES ('") + nome + QStringLiteral("', ")
                    + n(serie) + QStringLiteral(")"));
}

long ponto(Mundo& m, long gw, const QString& nome)
{
    return m.portal(QStringLiteral("INSERT INTO SUBSTATIONS (SUBSTATIONNAME, CONTROLLERID, SUBSTATIONTYPE, SUBDEVICEID, GERENTEID) "
                                   "VALUES ('")
                    + nome + QStringLiteral("', ") + n(gw) + QStringLiteral(", 1, 1, 1)"));
}

void liga(Mundo& m, long gw, long idContrato)
{
    m.portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(idContrato) + QStringLiteral(" WHERE CONTROLLERID=") + n(gw));
}

// Two gateways, each on its contract of one company, with points; the second is the neighbour.
void doisGateways(Mundo& m)
{
    m.id[QStringLiteral("empresa")] = empresa(m, QStringLiteral("Acme"));
    m.id[QStringLiteral("gw")] = gateway(m, QStringLiteral("Um"), 7001);
    m.id[QStringLiteral("vizinho")] = gateway(m, QStringLiteral("Dois"), 7002);
    m.id[QStringLiteral("contrato")] = contrato(m, 20, m.id[QStringLiteral("empresa")], m.id[QStringLiteral("gw")]);
    m.id[QStringLiteral("contratoVizinho")] = contrato(m, 21, m.id[QStringLiteral("empresa")], m.id[QStringLiteral("vizinho")]);
    liga(m, m.id[QStringLiteral("gw")], m.id[QStringLiteral("contrato")]);
    liga(m, m.id[QStringLiteral("vizinho")], m.id[QStringLiteral("contratoVizinho")]);
    ponto(m, m.id[QStringLiteral("gw")], QStringLiteral("P1"));
    ponto(m, m.id[QStringLiteral("gw")], QStringLiteral("P2"));
    ponto(m, m.id[QStringLiteral("vizinho")], QStringLiteral("P3"));
}

const QStringList kVizinhosGateway = {
    QStringLiteral("N:SELECT ID_CONTRATO, CONTROLLERID, GERENTEID FROM QVR_CONTRATOS WHERE ID_CONTRATO={contratoVizinho}"),
    QStringLiteral("P:SELECT CONTROLLERID, ID_CONTRATO, SERIALNUMBER FROM CONTROLLERS WHERE CONTROLLERID={vizinho}"),
    QStringLiteral("P:SELECT SUBSTATIONID, GERENTEID FROM SUBSTATIONS WHERE CONTROLLERID={vizinho}"),
};

CasoQueda exclusaoGateway()
{
    CasoQueda k;
    k.acao = QStringLiteral("detalhesgw.excluir");
    k.semeia = [](Mundo& m) {
        doisGateways(m);
        m.portal(QStringLiteral("INSERT INTO CONFIGGATEWAY (CONTROLLERID, PARAMETRO, VALOR) VALUES (") + n(m.id[QStringLiteral("gw")])
                 + QStringLiteral(", 'x', '1')"));
    };
    k.age = [](Mundo& m) { EXPECT_TRUE(DeletaGateway(m.id[QStringLiteral("gw")])); };
    // The contract's gateway | the gateway's rows in the portal | its points' and its own tasks.
    k.estado = [](Retomada& r, const QMap<QString, long>& id) {
        return n(r.n(troca(QStringLiteral("N:SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO={contrato}"), id))) + u'|'
            + n(r.n(troca(QStringLiteral("P:SELECT COUNT(*) FROM CONTROLLERS WHERE CONTROLLERID={gw}"), id)))
            + n(r.n(troca(QStringLiteral("P:SELECT COUNT(*) FROM CONFIGGATEWAY WHERE CONTROLLERID={gw}"), id))) + u'|'
            + n(r.n(QStringLiteral("P:SELECT COUNT(*) FROM TAREFAS WHERE EVENTO=29"))) + u'/'
            + n(r.n(QStringLiteral("P:SELECT COUNT(*) FROM TAREFAS WHERE EVENTO=28 AND SUBSTATIONID=7001")));
    };
    k.antes = QStringLiteral("{gw}|11|0/0");
    k.depois = QStringLiteral("0|00|2/1");
    k.vizinhos = kVizinhosGateway;
    k.duasBases = true;
    return k;
}

CasoQueda feriado()
{
    CasoQueda k;
    k.acao = QStringLiteral("referencia.gravar");
    k.semeia = [](Mundo& m) {
        m.negocio(QStringLiteral("INSERT INTO FERIADOS (DIA) VALUES ('2030-01-01')"));
        m.portal(QStringLiteral("INSERT INTO FERIADOS (DIA) VALUES ('2030-01-01')"));
    };
    k.age = [](Mundo&) {
        // A new holiday, as the holiday window writes it: one copy in each database.
        const QString sql = QStringLiteral(" INSERT INTO FERIADOS (DIA) VALUES (")
            + FormatDateSQL(rt::DataHora(QDate(2030, 12, 25)), intTipoBanco, true) + QStringLiteral(") ");
        EXPECT_TRUE(GravaReferencia(sql, sql));
    };
    k.estado = [](Retomada& r, const QMap<QString, long>&) {
        return n(r.n(QStringLiteral("N:SELECT COUNT(*) FROM FERIADOS WHERE DIA='2030-12-25'"))) + u'|'
            + n(r.n(QStringLiteral("P:SELECT COUNT(*) FROM FERIADOS WHERE DIA='2030-12-25'")));
    };
    k.antes = QStringLiteral("0|0");
    k.depois = QStringLiteral("1|1");
    k.vizinhos = {QStringLiteral("N:SELECT DIA FROM FERIADOS WHERE DIA<>'2030-12-25'"),
                  QStringLiteral("P:SELECT DIA FROM FERIADOS WHERE DIA<>'2030-12-25'")};
    k.duasBases = true;
    return k;
}

// The executive of a contract number, to the points of its gateways (the franchise editor's save).
CasoQueda gerenteDoContrato()
{
    CasoQueda k;
    k.acao = QStringLiteral("contrato.franquia.salvar");
    k.semeia = [](Mundo& m) { doisGateways(m); };
    k.age = [](Mundo&) { EXPECT_TRUE(CadastraGerenteContrato(20, 5)); };
    k.estado = [](Retomada& r, const QMap<QString, long>& id) {
        return r.linhas(troca(QStringLiteral("N:SELECT GERENTEID FROM QVR_CONTRATOS WHERE ID_CONTRATO={contrato}"), id)) + u'|'
            + r.linhas(troca(QStringLiteral("P:SELECT GERENTEID FROM SUBSTATIONS WHERE CONTROLLERID={gw} ORDER BY SUBSTATIONID"), id))
                  .replace(u'\n', u',');
    };
    k.antes = QStringLiteral("1|1,1");
    k.depois = QStringLiteral("5|5,5");
    k.vizinhos = kVizinhosGateway;
    k.duasBases = true;
    return k;
}

// The company's new responsible to its contracts and their points (the company editor's save).
CasoQueda responsavelDaEmpresa()
{
    CasoQueda k;
    k.acao = QStringLiteral("empresa.salvar");
    k.semeia = [](Mundo& m) {
        m.negocio(QStringLiteral("INSERT INTO QVR_AUTORES (IDAutor, AUT_Nome, AUT_STATUS, WebGerenteID) VALUES (9, 'ANA', 1, 5)"));
        doisGateways(m);
        // The neighbour's contract belongs to another company.
        const long outra = empresa(m, QStringLiteral("Beta"));
        m.negocio(QStringLiteral("UPDATE QVR_CONTRATOS SET IDEMPRESA_CONT=") + n(outra) + QStringLiteral(" WHERE ID_CONTRATO=")
                  + n(m.id[QStringLiteral("contratoVizinho")]));
    };
    k.age = [](Mundo& m) { EXPECT_TRUE(IndicaNovoResponsavelPelaEmpresa(m.id[QStringLiteral("empresa")], 9)); };
    k.estado = gerenteDoContrato().estado;
    k.antes = QStringLiteral("1|1,1");
    k.depois = QStringLiteral("5|5,5");
    k.vizinhos = kVizinhosGateway;
    k.duasBases = true;
    return k;
}

bool espera(const std::function<bool()>& pronto)
{
    QElapsedTimer t;
    t.start();
    while (!pronto() && t.elapsed() < 5000)
        QTest::qWait(5);
    return pronto();
}

CasoQueda trocaCadastro()
{
    CasoQueda k;
    k.acao = QStringLiteral("trocacadastro");
    k.semeia = [](Mundo& m) {
        doisGateways(m);
        // A third contract of the company with its own gateway stays out of the exchange.
        m.id[QStringLiteral("gwFora")] = gateway(m, QStringLiteral("Tres"), 7003);
        m.id[QStringLiteral("contratoFora")] = contrato(m, 22, m.id[QStringLiteral("empresa")], m.id[QStringLiteral("gwFora")]);
        liga(m, m.id[QStringLiteral("gwFora")], m.id[QStringLiteral("contratoFora")]);
    };
    k.age = [](Mundo& m) {
        auto* f = Forms::get<frmTrocaCadastroGW>(QStringLiteral("frmTrocaCadastroGW"));
        ASSERT_NE(f, nullptr);
        f->setProperty("IDEmpresa", qlonglong(m.id[QStringLiteral("empresa")]));
        noModal(
            QStringLiteral("frmTrocaCadastroGW"),
            [&](QDialog* d) {
                auto* t = static_cast<frmTrocaCadastroGW*>(d);
                ASSERT_TRUE(espera([t] { return !t->contratos().isEmpty(); }));
                for (long c : {m.id[QStringLiteral("contrato")], m.id[QStringLiteral("contratoVizinho")]})
                    for (int i = 0; i < t->contratos().size(); ++i)
                        if (t->contratos()[i].IdContrato == c)
                            t->Escolhe(i);
                mensagens::queueAnswer(vbYes);
                EXPECT_TRUE(t->cmdSalvar_Click());
            },
            [&] { f->exec(); });
        Forms::unload(QStringLiteral("frmTrocaCadastroGW"));
    };
    // Each contract's gateway and each gateway's contract, and the occurrences of the exchange.
    k.estado = [](Retomada& r, const QMap<QString, long>& id) {
        return n(r.n(troca(QStringLiteral("N:SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO={contrato}"), id))) + u' '
            + n(r.n(troca(QStringLiteral("N:SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO={contratoVizinho}"), id))) + u'|'
            + n(r.n(troca(QStringLiteral("P:SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID={gw}"), id))) + u' '
            + n(r.n(troca(QStringLiteral("P:SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID={vizinho}"), id))) + u'|'
            + n(r.n(QStringLiteral("P:SELECT COUNT(*) FROM OCORRENCIAS WHERE CodOcorrencia=10006")));
    };
    k.antes = QStringLiteral("{gw} {vizinho}|{contrato} {contratoVizinho}|0");
    k.depois = QStringLiteral("{vizinho} {gw}|{contratoVizinho} {contrato}|2");
    k.vizinhos = {QStringLiteral("N:SELECT ID_CONTRATO, CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO={contratoFora}"),
                  QStringLiteral("P:SELECT CONTROLLERID, ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID={gwFora}"),
                  QStringLiteral("P:SELECT SUBSTATIONID, CONTROLLERID, GERENTEID FROM SUBSTATIONS ORDER BY SUBSTATIONID")};
    k.duasBases = true;
    return k;
}

CasoQueda exclusaoOrdemServico()
{
    CasoQueda k;
    k.acao = QStringLiteral("sats.excluir");
    k.semeia = [](Mundo& m) {
        const long e = empresa(m, QStringLiteral("Acme"));
        auto ordem = [&](long numero) {
            return m.negocio(QStringLiteral("INSERT INTO QVR_SERVICOS (NUMERO, ID_EMPRESA, DATA_EVENTO, STATUS, TIPO_EVENTO) VALUES (")
                             + n(numero) + QStringLiteral(", ") + n(e) + QStringLiteral(", '2024-02-0") + n(numero - 19)
                             + QStringLiteral(" 10:00:00', 0, 0)"));
        };
        m.id[QStringLiteral("vizinha")] = ordem(20);
        m.id[QStringLiteral("ordem")] = ordem(21);
        m.portal(QStringLiteral("INSERT INTO CONTROLLERS (SERIALNUMBER, ID_SAT) VALUES (555, ") + n(m.id[QStringLiteral("ordem")])
                 + QStringLiteral(")"));
        m.portal(QStringLiteral("INSERT INTO CONTROLLERS (SERIALNUMBER, ID_SAT) VALUES (556, ") + n(m.id[QStringLiteral("vizinha")])
                 + QStringLiteral(")"));
    };
    k.age = [](Mundo& m) {
        auto* f = Forms::get<frmSATs>(QStringLiteral("frmSATs"));
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        QTest::mouseClick(f->cmdBuscaSATs, Qt::LeftButton);
        ASSERT_EQ(f->linhas().size(), 2);
        QTableView* v = f->quadro()->GridEX1->view();
        int linha = -1;
        for (int i = 0; i < f->linhas().size(); ++i)
            if (f->linhas().at(i).ID_SAT == m.id[QStringLiteral("ordem")])
                linha = i;
        ASSERT_GE(linha, 0);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(linha, 0)).center());
        mensagens::queueAnswer(vbYes);
        QTest::mouseClick(f->cmdExcluir, Qt::LeftButton);
        Forms::unload(QStringLiteral("frmSATs"));
    };
    k.estado = [](Retomada& r, const QMap<QString, long>& id) {
        return n(r.n(troca(QStringLiteral("N:SELECT COUNT(*) FROM QVR_SERVICOS WHERE ID_SAT={ordem}"), id))) + u'|'
            + n(r.n(QStringLiteral("P:SELECT ID_SAT FROM CONTROLLERS WHERE SERIALNUMBER=555")));
    };
    k.antes = QStringLiteral("1|{ordem}");
    k.depois = QStringLiteral("0|0");
    k.vizinhos = {QStringLiteral("N:SELECT ID_SAT, NUMERO FROM QVR_SERVICOS WHERE ID_SAT={vizinha}"),
                  QStringLiteral("P:SELECT SERIALNUMBER, ID_SAT FROM CONTROLLERS WHERE SERIALNUMBER=556")};
    k.duasBases = true;
    return k;
}

// The offer editor, once it has finished opening (its company search lets events run meanwhile).
void quandoOfertaPronta(std::function<void(frmOferta*)> acao)
{
    auto* relogio = new QTimer;
    relogio->setInterval(0);
    QObject::connect(relogio, &QTimer::timeout, [relogio, acao] {
        auto* o = qobject_cast<frmOferta*>(Forms::find(QStringLiteral("frmOferta")));
        if (!o || !o->isVisible() || !o->ativado())
            return;
        relogio->stop();
        relogio->deleteLater();
        QPointer<frmOferta> p(o);
        acao(o);
        if (p && p->isVisible())
            p->unload();
    });
    relogio->start();
}

CasoQueda ofertaEnviada()
{
    CasoQueda k;
    k.acao = QStringLiteral("oferta.salvar");
    k.semeia = [](Mundo& m) {
        m.negocio(QStringLiteral("INSERT INTO QVR_AUTORES (IDAutor, AUT_Nome, AUT_Email, AUT_STATUS) VALUES (1, 'VENDAS', "
                                 "'vendas@quorvane.com', 1)"));
        const long e = empresa(m, QStringLiteral("Alfa"));
        m.negocio(QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Principal) VALUES (") + n(e)
                  + QStringLiteral(", 'Carla', 1)"));
        m.negocio(QStringLiteral("INSERT INTO QVR_TIPO_PRODUTOS VALUES (4, 'Telemetria', 'prod@quorvane.com', 1, 1)"));
        CarregaVetorTiposProduto(arrTiposProduto, ConsultaFeita());
        auto oferta = [&](const char* numero) {
            return m.negocio(QStringLiteral("INSERT INTO QVR_OFERTAS (NumOferta, TipoOferta, IDEmpresa, IDClienteFinal, RamoAtividade, "
                                            "CanalVenda, Estado, NomeProjeto, DataPedido, DataEmissao, ValorOferta, TipoEnvio, IDAutor, "
                                            "Status, DataUpdate, ValorNegociado, Observacao, NumeroSO, Filial, TipoProduto, "
                                            "ID_Pessoa_Contato, IDCriadaPor) VALUES ('")
                             + QLatin1String(numero) + QStringLiteral("', 0, ") + n(e)
                             + QStringLiteral(", 0, 0, 0, 'SP', 'Projeto', '2024-05-06', '1900-01-01', 5000, 1, 1, 0, "
                                              "'1900-01-01', 0, 'obs', 'SO-1', 0, 4, 1, 1)"));
        };
        m.id[QStringLiteral("vizinha")] = oferta("M3.09.24.05.0001");
        m.id[QStringLiteral("oferta")] = oferta("M3.09.24.05.0002");
    };
    k.age = [](Mundo& m) {
        auto* f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
        f->setProperty("lngIDEmpresa", QVariant::fromValue<qlonglong>(1));
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        ASSERT_TRUE(espera([f] { return f->linhas().size() == 2; }));
        int linha = -1;
        for (int i = 0; i < f->linhas().size(); ++i)
            if (f->linhas().at(i).IDOferta == m.id[QStringLiteral("oferta")])
                linha = i;
        ASSERT_GE(linha, 0);
        bool salvou = false;
        quandoOfertaPronta([&](frmOferta* o) {
            o->cboStatus->setCurrentIndex(soEmAnalise);
            QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
            salvou = !o->isVisible();
        });
        emit f->quadro()->GridEX1->abreLinha(linha);
        EXPECT_TRUE(espera([&] { return salvou; }));
        Forms::unload(QStringLiteral("frmOfertas"));
    };
    // The offer's status | its notices.
    k.estado = [](Retomada& r, const QMap<QString, long>& id) {
        return n(r.n(troca(QStringLiteral("N:SELECT STATUS FROM QVR_OFERTAS WHERE IDOFERTA={oferta}"), id))) + u'|'
            + n(r.n(QStringLiteral("N:SELECT COUNT(*) FROM QVR_NOVOSEMAILS WHERE ASSUNTO LIKE 'Gerada oferta M3.09.24.05.0002%'")));
    };
    k.antes = QStringLiteral("0|0");
    k.depois = QStringLiteral("1|1");
    k.vizinhos = {QStringLiteral("N:SELECT IDOFERTA, STATUS, NUMOFERTA FROM QVR_OFERTAS WHERE IDOFERTA={vizinha}"),
                  QStringLiteral("N:SELECT COUNT(*) FROM QVR_NOVOSEMAILS WHERE ASSUNTO NOT LIKE 'Gerada oferta M3.09.24.05.0002%'")};
    return k;
}

CasoQueda contatoPrincipal()
{
    CasoQueda k;
    k.acao = QStringLiteral("contato.salvar");
    k.semeia = [](Mundo& m) {
        const long e = empresa(m, QStringLiteral("Alfa"));
        m.id[QStringLiteral("empresa")] = e;
        m.id[QStringLiteral("antigo")] = m.negocio(QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Principal) VALUES (")
                                                    + n(e) + QStringLiteral(", 'Carla', 1)"));
        m.id[QStringLiteral("contato")] = m.negocio(QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Principal) VALUES (")
                                                     + n(e) + QStringLiteral(", 'Bruno', 0)"));
        m.id[QStringLiteral("contrato")] = m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, "
                                                                    "IDEMPRESA_CONT, ID_PESSOA_CONTATO, DATA_RESCISAO_CONT) VALUES (30, 0, ")
                                                      + n(e) + QStringLiteral(", ") + n(m.id[QStringLiteral("antigo")])
                                                      + QStringLiteral(", '2030-01-01')"));
        // Another company's contact and contract stay as they are.
        const long outra = empresa(m, QStringLiteral("Beta"));
        m.negocio(QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Principal) VALUES (") + n(outra)
                  + QStringLiteral(", 'Davi', 1)"));
        m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, IDEMPRESA_CONT, ID_PESSOA_CONTATO, "
                                 "DATA_RESCISAO_CONT) VALUES (31, 0, ")
                  + n(outra) + QStringLiteral(", 0, '2030-01-01')"));
    };
    k.age = [](Mundo& m) {
        auto* f = Forms::get<frmContatos>(QStringLiteral("frmContatos"));
        f->DefineAcaoContato(2, m.id[QStringLiteral("contato")]);
        f->RecebeIdEmpresa(m.id[QStringLiteral("empresa")]);
        noModal(
            QStringLiteral("frmContatos"),
            [&](QDialog* d) {
                // Activated as a person sees it: the contact is read then.
                EXPECT_TRUE(QTest::qWaitForWindowActive(d));
                auto* c = static_cast<frmContatos*>(d);
                c->chkPrincipal->setChecked(true);
                mensagens::queueAnswer(vbYes); // to every contract of the company
                c->cmdSalvar_Click();
            },
            [&] { f->exec(); });
        Forms::unload(QStringLiteral("frmContatos"));
    };
    // The contact, the former principal, the company's contract.
    k.estado = [](Retomada& r, const QMap<QString, long>& id) {
        return n(r.n(troca(QStringLiteral("N:SELECT Cont_Principal FROM QVR_CONTATOS WHERE IDCONTATO={contato}"), id))) + u' '
            + n(r.n(troca(QStringLiteral("N:SELECT Cont_Principal FROM QVR_CONTATOS WHERE IDCONTATO={antigo}"), id))) + u'|'
            + n(r.n(troca(QStringLiteral("N:SELECT ID_PESSOA_CONTATO FROM QVR_CONTRATOS WHERE ID_CONTRATO={contrato}"), id)));
    };
    k.antes = QStringLiteral("0 1|{antigo}");
    k.depois = QStringLiteral("1 0|{contato}");
    k.vizinhos = {QStringLiteral("N:SELECT IDCONTATO, Cont_Principal FROM QVR_CONTATOS WHERE IDEmpresa<>{empresa}"),
                  QStringLiteral("N:SELECT ID_CONTRATO, ID_PESSOA_CONTATO FROM QVR_CONTRATOS WHERE IDEMPRESA_CONT<>{empresa}")};
    return k;
}

CasoQueda faturamentoEntrega()
{
    CasoQueda k;
    k.acao = QStringLiteral("faturaop.faturar");
    k.semeia = [](Mundo& m) {
        auto entrega = [&](long numero) {
            return m.negocio(QStringLiteral("INSERT INTO QVR_ENTREGAS (PDC_NumOP, PDC_QTDENTREGUE, PDC_Preco_Serv, PDC_Preco_Prod, "
                                            "PDC_Baixa, PDC_Faturado, CONTACORRENTE) VALUES (")
                             + n(numero) + QStringLiteral(", 2, 10, 90, 1, 0, 0)"));
        };
        m.id[QStringLiteral("vizinha")] = entrega(70);
        m.id[QStringLiteral("entrega")] = entrega(71);
    };
    k.age = [](Mundo& m) {
        // The delivery as the billing form keeps it from its load.
        LinhasCarregadas carregadas;
        carregadas.carrega(*cnLocal, QStringLiteral("entrega"), QStringLiteral("QVR_ENTREGAS"),
                           QStringLiteral("PDC_IDOP=") + n(m.id[QStringLiteral("entrega")]), {});
        EXPECT_EQ(Fatura_OrdemProducao(carregadas, QStringLiteral("entrega"), rt::DataHora(QDate(2024, 6, 3))), ResultadoFaturaOP::Faturada);
    };
    k.estado = [](Retomada& r, const QMap<QString, long>& id) {
        return n(r.n(troca(QStringLiteral("N:SELECT PDC_FATURADO FROM QVR_ENTREGAS WHERE PDC_IDOP={entrega}"), id))) + u'|'
            + n(r.n(QStringLiteral("N:SELECT COUNT(*) FROM QVR_NOVOSEMAILS WHERE ASSUNTO LIKE 'Faturamento OP 71 %'")));
    };
    k.antes = QStringLiteral("0|0");
    k.depois = QStringLiteral("1|1");
    k.vizinhos = {QStringLiteral("N:SELECT PDC_IDOP, PDC_FATURADO FROM QVR_ENTREGAS WHERE PDC_IDOP={vizinha}")};
    return k;
}

// The production order's "&Entregar" with a gateway for a contract without one, its old data cleared:
// the count-down, the delivery row, its two notices, the gateway's link in both databases and the
// clearing of its old data (its device's occurrences and its point's daily data) are one action: a kill
// leaves all of it or none, never the delivery without its link or its clearing, nor the link in one
// database alone. The neighbouring gateway's data and the gateway's logistic history stay.
CasoQueda entregaDaOrdem()
{
    CasoQueda k;
    k.acao = QStringLiteral("producao.entregar");
    k.semeia = [](Mundo& m) {
        acoes::semeiaCatalogo(m);
        const long autor = m.id[QStringLiteral("autor")];
        const long produto = m.id[QStringLiteral("produto")];
        const long e = empresa(m, QStringLiteral("Acme"));
        m.id[QStringLiteral("empresa")] = e;
        m.negocio(QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Principal) VALUES (") + n(e) + QStringLiteral(", 'Bia', 1)"));
        auto ordem = [&](long numero) {
            return m.negocio(QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, PDC_Quantidade, PDC_Equip_Rest, "
                                            "PDC_Preco_Prod, PDC_Preco_Serv, PDC_IPI, PDC_ISS, PDC_Dolar, PDC_Data_Pedido, PDC_IdAutor, "
                                            "PDC_IDFormaPagto, PDC_Prioridade, PDC_Prazo_Entrega, PDC_Pedido, PDC_Vendedor, PDC_Baixa, "
                                            "PDC_Faturado, PDC_NumContrato, CODIGO_ERP) VALUES (")
                             + n(numero) + QStringLiteral(", ") + n(e) + QStringLiteral(", ") + n(produto)
                             + QStringLiteral(", 5, 5, 1000, 250.5, 5, 2, 2.89, '2024-03-15', ") + n(autor)
                             + QStringLiteral(", 1, 2, 30, 'PC-1', 'Rui', 0, 0, 0, 'OV1')"));
        };
        m.id[QStringLiteral("vizinha")] = ordem(100);
        m.id[QStringLiteral("op")] = ordem(101);
        m.id[QStringLiteral("gw")] = gateway(m, QStringLiteral("GW"), 4242);
        m.id[QStringLiteral("ponto")] = m.portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, PLANOCONTRATADO) VALUES (")
                                                 + n(m.id[QStringLiteral("gw")]) + QStringLiteral(", 0)"));
        // The gateway's old data: its device's events, its logistic history, its point's days.
        for (const char* ocorrencia : {"(4242, 5010, '2024-01-05 10:00:00')", "(4242, 302, '2024-01-06 10:00:00')",
                                       "(4242, 10005, '2024-01-07 10:00:00')", "(4243, 302, '2024-01-06 10:00:00')"})
            m.portal(QStringLiteral("INSERT INTO OCORRENCIAS (ControllerNS, CodOcorrencia, DataOcorrencia) VALUES ") + QLatin1String(ocorrencia));
        m.id[QStringLiteral("contrato")] = m.negocio(
            QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, IDEMPRESA_INST, "
                           "DESCRICAO_CONT, PLANO_CONT, QTDE_ITEM_1, TIPO_SERV_ITEM_1, CONTROLLERID, DATA_RESCISAO_CONT) VALUES (77, 0, 0, ")
            + n(e) + QStringLiteral(", ") + n(e) + QStringLiteral(", 'Matriz', 0, 1, 1, 0, '2030-01-01')"));
        // Another gateway on another contract stays as it is, its data too.
        m.id[QStringLiteral("vizinho")] = gateway(m, QStringLiteral("Dois"), 4243);
        m.id[QStringLiteral("contratoVizinho")] = contrato(m, 78, empresa(m, QStringLiteral("Beta")), m.id[QStringLiteral("vizinho")]);
        liga(m, m.id[QStringLiteral("vizinho")], m.id[QStringLiteral("contratoVizinho")]);
        const long pontoVizinho = ponto(m, m.id[QStringLiteral("vizinho")], QStringLiteral("P9"));
        for (const long p : {m.id[QStringLiteral("ponto")], pontoVizinho})
            for (const char* dia : {"2024-01-05", "2024-01-06"})
                m.portal(QStringLiteral("INSERT INTO GRANDEZASDIARIAS (SUBSTATIONID, DTDATA, Flag_Deletado) VALUES (") + n(p)
                         + QStringLiteral(", '") + QLatin1String(dia) + QStringLiteral("', 0)"));
        strEmailEntregaOP = QStringLiteral("entregas@q.com");
        strEmailGerencia = QStringLiteral("gerencia@q.com");
    };
    k.age = [](Mundo& m) {
        acoes::EscolhaEntrega escolha{true, m.id[QStringLiteral("gw")], true};
        escolha.apagaDados = true;
        acoes::entregaNaJanela(m.id[QStringLiteral("op")], m.id[QStringLiteral("empresa")], escolha);
    };
    // What remains | delivery rows | its notices | the contract's gateway, the gateway's contract.
    k.estado = [](Retomada& r, const QMap<QString, long>& id) {
        return n(r.n(troca(QStringLiteral("N:SELECT PDC_EQUIP_REST FROM QVR_PRODUCAO WHERE PDC_IDOP={op}"), id))) + u'|'
            + n(r.n(QStringLiteral("N:SELECT COUNT(*) FROM QVR_ENTREGAS WHERE PDC_NumOP=101"))) + u'|'
            + n(r.n(QStringLiteral("N:SELECT COUNT(*) FROM QVR_NOVOSEMAILS WHERE ASSUNTO LIKE 'OP 101 entregue%' OR ASSUNTO LIKE "
                                   "'Faturamento OP 101 %'"))) + u'|'
            + n(r.n(troca(QStringLiteral("N:SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO={contrato}"), id))) + u' '
            + n(r.n(troca(QStringLiteral("P:SELECT ISNULL(ID_CONTRATO, 0) FROM CONTROLLERS WHERE CONTROLLERID={gw}"), id))) + u'|'
            + n(r.n(QStringLiteral("P:SELECT COUNT(*) FROM OCORRENCIAS WHERE ControllerNS=4242 AND CodOcorrencia<10000"))) + u' '
            + n(r.n(troca(QStringLiteral("P:SELECT COUNT(*) FROM GRANDEZASDIARIAS WHERE SUBSTATIONID={ponto}"), id)));
    };
    k.antes = QStringLiteral("5|0|0|0 0|2 2");
    k.depois = QStringLiteral("2|1|2|{gw} {contrato}|0 0");
    k.vizinhos = {QStringLiteral("N:SELECT PDC_IDOP, PDC_EQUIP_REST FROM QVR_PRODUCAO WHERE PDC_IDOP={vizinha}"),
                  QStringLiteral("N:SELECT ID_CONTRATO, CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO={contratoVizinho}"),
                  QStringLiteral("P:SELECT CONTROLLERID, ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID={vizinho}"),
                  QStringLiteral("P:SELECT ControllerNS, CodOcorrencia, DataOcorrencia FROM OCORRENCIAS WHERE ControllerNS<>4242 OR CodOcorrencia=10005 "
                                 "ORDER BY IDOcorrencia"),
                  QStringLiteral("P:SELECT SUBSTATIONID, DTDATA FROM GRANDEZASDIARIAS WHERE SUBSTATIONID<>{ponto} ORDER BY SUBSTATIONID, DTDATA")};
    k.duasBases = true;
    return k;
}

// A new production order and the notice that tells the production coordination of it: one
// transaction. The order's number is taken before, on its own: a kill after it leaves a gap in the
// numbering, as a server's identity would, and no order.
CasoQueda novaOrdem()
{
    CasoQueda k;
    k.acao = QStringLiteral("producao.salvar");
    k.semeia = [](Mundo& m) {
        acoes::semeiaCatalogo(m);
        const long autor = m.id[QStringLiteral("autor")];
        const long produto = m.id[QStringLiteral("produto")];
        const long e = empresa(m, QStringLiteral("Acme"));
        m.id[QStringLiteral("empresa")] = e;
        // An order of the company before, with its notice: both stay as they are.
        m.id[QStringLiteral("vizinha")] = m.negocio(
            QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, PDC_Quantidade, PDC_Equip_Rest, "
                           "PDC_Preco_Prod, PDC_Preco_Serv, PDC_IdAutor, PDC_IDFormaPagto, PDC_Baixa, PDC_Faturado) VALUES (40, ")
            + n(e) + QStringLiteral(", ") + n(produto) + QStringLiteral(", 2, 2, 1000, 250.5, ") + n(autor) + QStringLiteral(", 1, 0, 0)"));
        m.negocio(QStringLiteral("INSERT INTO QVR_NOVOSEMAILS (TXTEMAIL, ACAO, ASSUNTO, TXTMENSAGEM) VALUES ('producao@q.com', 1, "
                                 "'OP 40 cadastrada - R$ 2.501,00', 'x')"));
        strEmailCoordProd = QStringLiteral("producao@q.com");
    };
    k.age = [](Mundo& m) {
        lngContextoTela = ctOrdensProducao;
        AbreEditorRegistro(aeNovo, 0);
        auto* f = qobject_cast<frmOrdemProducao*>(Forms::find(QStringLiteral("frmOrdemProducao")));
        ASSERT_NE(f, nullptr);
        f->RecebeIdEmpresaOP(m.id[QStringLiteral("empresa")]);
        noModal(
            QStringLiteral("frmOrdemProducao"),
            [&](QDialog*) {
                ASSERT_GE(f->cboProduto->findText(QStringLiteral("GW-01")), 0);
                ASSERT_GE(f->cboAutor->findText(QStringLiteral("ANA")), 0);
                acoes::digitaNovaOrdem(m, f);
                mensagens::queueAnswer(vbNo); // "more orders for this company?"
                f->cmdSalvar->click();
            },
            [&] { f->exec(); });
        Forms::unload(QStringLiteral("frmOrdemProducao"));
        // Not killed, the order was stored: the run to the end is the state after.
        EXPECT_EQ(BancosDoFilho::valor(m.dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_PRODUCAO")).toInt(), 2);
    };
    // The company's orders besides the neighbour | their notices.
    k.estado = [](Retomada& r, const QMap<QString, long>& id) {
        return n(r.n(troca(QStringLiteral("N:SELECT COUNT(*) FROM QVR_PRODUCAO WHERE PDC_IDEmpresa={empresa} AND PDC_IDOP<>{vizinha}"), id)))
            + u'|'
            + n(r.n(QStringLiteral("N:SELECT COUNT(*) FROM QVR_NOVOSEMAILS WHERE ASSUNTO LIKE 'OP % cadastrada%' AND ASSUNTO NOT LIKE 'OP 40 %'")));
    };
    k.antes = QStringLiteral("0|0");
    k.depois = QStringLiteral("1|1");
    k.vizinhos = {QStringLiteral("N:SELECT PDC_IDOP, PDC_NumOP, PDC_Quantidade, PDC_Equip_Rest FROM QVR_PRODUCAO WHERE PDC_IDOP={vizinha}"),
                  QStringLiteral("N:SELECT TXTEMAIL, ASSUNTO FROM QVR_NOVOSEMAILS WHERE ASSUNTO LIKE 'OP 40 %'")};
    return k;
}

// One quarter hour of a point that exports its data, rewritten: the corrected rows, the
// reconsolidation task and the export copy are one portal transaction.
CasoQueda intervaloDemanda()
{
    CasoQueda k;
    k.acao = QStringLiteral("manutencao.salvar");
    k.semeia = [](Mundo& m) {
        m.id[QStringLiteral("gw")] = gateway(m, QStringLiteral("Um"), 7001);
        m.id[QStringLiteral("ponto")] = ponto(m, m.id[QStringLiteral("gw")], QStringLiteral("P1"));
        m.id[QStringLiteral("outro")] = ponto(m, m.id[QStringLiteral("gw")], QStringLiteral("P2"));
        m.portal(QStringLiteral("CREATE TABLE EXPORTA_CLI1 (COLE_NR_CLIENTE INT, COLE_CD_MEDIDOR INT, COLE_NR_TAG INT, "
                                "COLE_IN_TIPO INT, COLE_MD_VALOR FLOAT, COLE_IN_POSTO INT, COLE_DT_TIMESTAMP DATETIME, "
                                "COLE_DT_DATAHORA DATETIME, COLE_NR_UC INT)"));
        m.portal(QStringLiteral("UPDATE SUBSTATIONS SET EXPORTA_DADOS=1, EXPORTA_TABELA='exporta_cli1', UNID_CONSUMIDORA='98765-4'"));
        const auto demanda = [&](long p, long grandeza, const char* horario, int valor) {
            return m.portal(QStringLiteral("INSERT INTO HISTORICODEMANDAS (IDSUBSTATION, IDGRANDEZA, HORARIO, VALOR, POSTOTARIFARIO, TIPO) "
                                           "VALUES (")
                            + n(p) + QStringLiteral(", ") + n(grandeza) + QStringLiteral(", '") + QLatin1String(horario)
                            + QStringLiteral("', ") + n(valor) + QStringLiteral(", 1, 0)"));
        };
        // The active demand of the quarter hour is stored, its reactive one is not; the quarter hour
        // after it and the other point's same quarter hour are the neighbours.
        m.id[QStringLiteral("ativa")] = demanda(m.id[QStringLiteral("ponto")], 30, "2024-03-15 10:15:00", 6);
        demanda(m.id[QStringLiteral("ponto")], 30, "2024-03-15 10:30:00", 7);
        demanda(m.id[QStringLiteral("outro")], 30, "2024-03-15 10:15:00", 8);
        m.portal(QStringLiteral("INSERT INTO EXPORTA_CLI1 (COLE_NR_CLIENTE, COLE_CD_MEDIDOR, COLE_NR_TAG, COLE_MD_VALOR) VALUES (")
                 + n(m.id[QStringLiteral("gw")]) + QStringLiteral(", ") + n(m.id[QStringLiteral("outro")]) + QStringLiteral(", 30, 8)"));
    };
    k.age = [](Mundo& m) {
        GravacaoIntervalo g;
        g.substationId = m.id[QStringLiteral("ponto")];
        g.intervalo = rt::DataHora(QDate(2024, 3, 15), QTime(10, 15));
        g.ativaDigitada = 400;
        g.reativaDigitada = 80;
        g.posto = 1;
        g.constante = 40;
        long ativa = m.id[QStringLiteral("ativa")], reativa = 0;
        bool exportou = false;
        QString erro;
        EXPECT_TRUE(GravaIntervaloDemanda(g, ativa, reativa, exportou, erro)) << erro.toStdString();
        EXPECT_TRUE(exportou);
    };
    // The quarter hour's rows (quantity=value) | the point's export rows | its reconsolidation tasks.
    k.estado = [](Retomada& r, const QMap<QString, long>& id) {
        return r.linhas(troca(QStringLiteral("P:SELECT IDGRANDEZA, VALOR, TIPO FROM HISTORICODEMANDAS WHERE IDSUBSTATION={ponto} AND "
                                             "HORARIO='2024-03-15 10:15:00' ORDER BY IDGRANDEZA"),
                              id))
                   .replace(u'\n', u',')
            + u'|' + r.linhas(troca(QStringLiteral("P:SELECT COLE_NR_TAG, COLE_MD_VALOR FROM EXPORTA_CLI1 WHERE COLE_CD_MEDIDOR={ponto} "
                                                   "ORDER BY COLE_NR_TAG"),
                                    id))
                         .replace(u'\n', u',')
            + u'|' + n(r.n(troca(QStringLiteral("P:SELECT COUNT(*) FROM TAREFAS WHERE EVENTO=56 AND SUBSTATIONID={ponto}"), id)));
    };
    k.antes = QStringLiteral("30|6|0||0");
    k.depois = QStringLiteral("30|10|7,31|2|7|30|400,31|80|1");
    k.vizinhos = {QStringLiteral("P:SELECT IDSUBSTATION, IDGRANDEZA, HORARIO, VALOR, TIPO FROM HISTORICODEMANDAS WHERE "
                                 "IDSUBSTATION<>{ponto} OR HORARIO<>'2024-03-15 10:15:00' ORDER BY IDHISTDEM"),
                  QStringLiteral("P:SELECT COLE_CD_MEDIDOR, COLE_MD_VALOR FROM EXPORTA_CLI1 WHERE COLE_CD_MEDIDOR<>{ponto}"),
                  QStringLiteral("P:SELECT COUNT(*) FROM TAREFAS WHERE SUBSTATIONID<>{ponto}")};
    return k;
}

// The company's contract window on Acme, listed, with the row of `idContrato` current in `coluna`.
frmContratos* janelaDeContratos(Mundo& m, long idContrato, int coluna)
{
    auto* f = Forms::get<frmContratos>(QStringLiteral("frmContratos"));
    EXPECT_NE(f, nullptr);
    f->RecebeIdEmpresaContratos(m.id[QStringLiteral("empresa")]);
    f->Form_Activate();
    EXPECT_EQ(f->linhas().size(), 2);
    for (int r = 0; r < f->linhas().size(); ++r)
        if (f->linhas()[r].IDContrato == idContrato)
            f->grid()->view()->setCurrentIndex(f->grid()->modelo()->index(f->grid()->modelo()->linhaDoRegistro(r), coluna));
    return f;
}

// The contract list's "Excluir": the row goes and its gateway's link in the portal with it.
CasoQueda contratoExcluido()
{
    CasoQueda k;
    k.acao = QStringLiteral("contratos.lista.excluir");
    k.semeia = [](Mundo& m) { doisGateways(m); };
    k.age = [](Mundo& m) {
        frmContratos* f = janelaDeContratos(m, m.id[QStringLiteral("contrato")], 0);
        mensagens::queueAnswer(vbYes);
        f->cmdExcluir_Click();
        Forms::unload(QStringLiteral("frmContratos"));
    };
    k.estado = [](Retomada& r, const QMap<QString, long>& id) {
        return n(r.n(troca(QStringLiteral("N:SELECT COUNT(*) FROM QVR_CONTRATOS WHERE ID_CONTRATO={contrato}"), id))) + u'|'
            + n(r.n(troca(QStringLiteral("P:SELECT ISNULL(ID_CONTRATO, 0) FROM CONTROLLERS WHERE CONTROLLERID={gw}"), id)));
    };
    k.antes = QStringLiteral("1|{contrato}");
    k.depois = QStringLiteral("0|0");
    k.vizinhos = kVizinhosGateway;
    k.duasBases = true;
    return k;
}

// The contract list's blocking level, chosen for every gateway of the company: each contract and
// each gateway takes it, or none does. Another company's contract and gateway stay as they are.
CasoQueda bloqueioDosContratos()
{
    CasoQueda k;
    k.acao = QStringLiteral("contratos.lista.bloqueio");
    k.semeia = [](Mundo& m) {
        doisGateways(m);
        m.id[QStringLiteral("gwFora")] = gateway(m, QStringLiteral("Tres"), 7003);
        m.id[QStringLiteral("contratoFora")] = contrato(m, 22, empresa(m, QStringLiteral("Beta")), m.id[QStringLiteral("gwFora")]);
        liga(m, m.id[QStringLiteral("gwFora")], m.id[QStringLiteral("contratoFora")]);
    };
    k.age = [](Mundo& m) {
        frmContratos* f = janelaDeContratos(m, m.id[QStringLiteral("contrato")], 0);
        f->findChild<QComboBox*>(QStringLiteral("cboBloqueio"))->setCurrentIndex(3); // "Demo encerrada"
        f->cboBloqueio_Click();
        Forms::unload(QStringLiteral("frmContratos"));
    };
    k.estado = [](Retomada& r, const QMap<QString, long>& id) {
        return n(r.n(troca(QStringLiteral("N:SELECT ISNULL(BLOQUEIO, 0) FROM QVR_CONTRATOS WHERE ID_CONTRATO={contrato}"), id))) + u' '
            + n(r.n(troca(QStringLiteral("N:SELECT ISNULL(BLOQUEIO, 0) FROM QVR_CONTRATOS WHERE ID_CONTRATO={contratoVizinho}"), id))) + u'|'
            + n(r.n(troca(QStringLiteral("P:SELECT ISNULL(BLOQUEIO, 0) FROM CONTROLLERS WHERE CONTROLLERID={gw}"), id))) + u' '
            + n(r.n(troca(QStringLiteral("P:SELECT ISNULL(BLOQUEIO, 0) FROM CONTROLLERS WHERE CONTROLLERID={vizinho}"), id)));
    };
    k.antes = QStringLiteral("0 0|0 0");
    k.depois = QStringLiteral("4 4|4 4");
    k.vizinhos = {QStringLiteral("N:SELECT ID_CONTRATO, CONTROLLERID, BLOQUEIO FROM QVR_CONTRATOS WHERE ID_CONTRATO={contratoFora}"),
                  QStringLiteral("P:SELECT CONTROLLERID, ID_CONTRATO, BLOQUEIO FROM CONTROLLERS WHERE CONTROLLERID={gwFora}")};
    k.duasBases = true;
    return k;
}

// The service order seeded as "os" of company "empresa" opened in its editor as the program opens it,
// and its gateway step `botao` clicked (its question answered Yes when `pergunta`).
void clicaNaOrdem(Mundo& m, QPushButton* frmOrdemServico::*botao, bool pergunta)
{
    auto* f = qobject_cast<frmOrdemServico*>(Forms::load(QStringLiteral("frmOrdemServico")));
    ASSERT_NE(f, nullptr);
    f->setProperty("lngIDSAT", QVariant::fromValue<qlonglong>(m.id[QStringLiteral("os")]));
    f->setProperty("lngIDEmpresaSAT", QVariant::fromValue<long>(m.id[QStringLiteral("empresa")]));
    f->show();
    ASSERT_TRUE(f->ativado());
    ASSERT_TRUE((f->*botao)->isEnabled());
    if (pergunta)
        mensagens::queueAnswer(vbYes);
    QTest::mouseClick(f->*botao, Qt::LeftButton);
    Forms::unload(QStringLiteral("frmOrdemServico"));
}

// A service order's old gateway received back after the swap: the order's progress, the gateway's
// release from the customer's contract in the portal and its occurrence are one action.
CasoQueda recebimentoDaOrdemDeServico()
{
    CasoQueda k;
    k.acao = QStringLiteral("os.gateway");
    k.semeia = [](Mundo& m) {
        const long e = empresa(m, QStringLiteral("Sol"));
        m.id[QStringLiteral("empresa")] = e;
        m.negocio(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_Email, AUT_STATUS) VALUES ('ANA', 'ana@q.com', 1)"));
        m.id[QStringLiteral("contrato")] = contrato(m, 77, e, 0);
        for (const char* sn : {"501", "502"})
            m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO, PERDATOTAL, ID_SAT) VALUES ('GW', ")
                     + QLatin1String(sn) + QStringLiteral(", ") + n(m.id[QStringLiteral("contrato")]) + QStringLiteral(", 0, 0)"));
        const auto ordem = [&](long numero) {
            return m.negocio(QStringLiteral("INSERT INTO QVR_SERVICOS (NUMERO, ID_EMPRESA, DATA_EVENTO, ID_AUTOR, ID_RESPONSAVEL, PRIORIDADE, "
                                            "TIPO_EVENTO, STATUS, PROVIDENCIA, VALOR, IDCONTRATO, CONTROLLERSN, CONTROLLER2, ANDAMENTOTROCA, "
                                            "DESCR_SOLUCAO) VALUES (")
                             + n(numero) + QStringLiteral(", ") + n(e) + QStringLiteral(", '2024-03-05 10:00:00', 1, 1, 2, ")
                             + n(eoTrocaGateway) + QStringLiteral(", 1, 'Trocar', 0, ") + n(m.id[QStringLiteral("contrato")])
                             + QStringLiteral(", 501, 502, 3, 'Visita')"));
        };
        m.id[QStringLiteral("vizinha")] = ordem(40);
        m.id[QStringLiteral("os")] = ordem(41);
    };
    k.age = [](Mundo& m) { clicaNaOrdem(m, &frmOrdemServico::cmdRcvGW, false); };
    // The order's progress | the old gateway's contract in the portal | its received occurrences.
    k.estado = [](Retomada& r, const QMap<QString, long>& id) {
        return n(r.n(troca(QStringLiteral("N:SELECT ANDAMENTOTROCA FROM QVR_SERVICOS WHERE ID_SAT={os}"), id))) + u'|'
            + n(r.n(QStringLiteral("P:SELECT ID_CONTRATO FROM CONTROLLERS WHERE SERIALNUMBER=501"))) + u'|'
            + n(r.n(QStringLiteral("P:SELECT COUNT(*) FROM OCORRENCIAS WHERE CONTROLLERNS=501 AND CODOCORRENCIA=10003")));
    };
    k.antes = QStringLiteral("3|{contrato}|0");
    k.depois = QStringLiteral("7|0|1");
    k.vizinhos = {QStringLiteral("N:SELECT ID_SAT, ANDAMENTOTROCA, STATUS, CONTROLLERSN, CONTROLLER2 FROM QVR_SERVICOS WHERE ID_SAT={vizinha}"),
                  QStringLiteral("P:SELECT SERIALNUMBER, ID_CONTRATO FROM CONTROLLERS WHERE SERIALNUMBER<>501"),
                  QStringLiteral("P:SELECT COUNT(*) FROM OCORRENCIAS WHERE CONTROLLERNS<>501")};
    k.duasBases = true;
    return k;
}

// The swap step of the same order, its new gateway sent: the order's progress, the portal's swap of
// the two gateways and the occurrences that record it are one action, and the replay after a kill
// between the two commits swaps them once (twice would give the old gateway back its serial number).
CasoQueda trocaDaOrdemDeServico()
{
    CasoQueda k = recebimentoDaOrdemDeServico();
    k.variante = QStringLiteral("troca");
    k.semeia = [semeia = k.semeia](Mundo& m) {
        semeia(m);
        m.negocio(QStringLiteral("UPDATE QVR_SERVICOS SET ANDAMENTOTROCA=1 WHERE ID_SAT=") + n(m.id[QStringLiteral("os")]));
        m.id[QStringLiteral("antigo")] =
            BancosDoFilho::valor(m.dbs.portal(), QStringLiteral("SELECT CONTROLLERID FROM CONTROLLERS WHERE SERIALNUMBER=501")).toLongLong();
    };
    k.age = [](Mundo& m) { clicaNaOrdem(m, &frmOrdemServico::cmdChangeGW, true); };
    // The order's progress | the serial number the old gateway's row holds | the swap's occurrences.
    k.estado = [](Retomada& r, const QMap<QString, long>& id) {
        return n(r.n(troca(QStringLiteral("N:SELECT ANDAMENTOTROCA FROM QVR_SERVICOS WHERE ID_SAT={os}"), id))) + u'|'
            + n(r.n(troca(QStringLiteral("P:SELECT SERIALNUMBER FROM CONTROLLERS WHERE CONTROLLERID={antigo}"), id))) + u'|'
            + n(r.n(QStringLiteral("P:SELECT COUNT(*) FROM OCORRENCIAS WHERE CODOCORRENCIA IN (10002, 10004)")));
    };
    k.antes = QStringLiteral("1|501|0");
    k.depois = QStringLiteral("3|502|2");
    k.vizinhos = {QStringLiteral("N:SELECT ID_SAT, ANDAMENTOTROCA, STATUS, CONTROLLERSN, CONTROLLER2 FROM QVR_SERVICOS WHERE ID_SAT={vizinha}"),
                  QStringLiteral("P:SELECT CONTROLLERID, ID_CONTRATO FROM CONTROLLERS")};
    return k;
}

// A stored service order saved from its editor, among neighbours: another order of the company
// holding another gateway of the same contract. Gateway 501 is on the customer's contract, 502 free
// (the replacement), 501 tied to the order when `presa`; the user hands the order from ANA to BETO.
void ordensDeServico(Mundo& m, int status, bool presa)
{
    const long e = empresa(m, QStringLiteral("Sol"));
    m.id[QStringLiteral("empresa")] = e;
    m.negocio(QStringLiteral("UPDATE QVR_EMPRESAS SET CODIGO_SAP='70211', SAP_TIPO_ORDEM='ZOR' WHERE IDEMPRESA=") + n(e));
    strEmailFatBaaN = QStringLiteral("fat@q.com");
    m.id[QStringLiteral("ana")] = m.negocio(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_Email, AUT_STATUS) VALUES ('ANA', 'ana@q.com', 1)"));
    m.id[QStringLiteral("beto")] = m.negocio(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_Email, AUT_STATUS) VALUES ('BETO', 'beto@q.com', 1)"));
    m.negocio(QStringLiteral("INSERT INTO BaaN_condicao_pgto (id, BaaN_Code, description, days, sap_code) VALUES (1, 'B30', '30 dias', 30, 'Z030')"));
    m.id[QStringLiteral("contrato")] = contrato(m, 77, e, 0);
    const QString c = n(m.id[QStringLiteral("contrato")]);
    const auto ordem = [&](long numero, long serial, int estado) {
        return m.negocio(QStringLiteral("INSERT INTO QVR_SERVICOS (NUMERO, ID_EMPRESA, DATA_EVENTO, ID_AUTOR, ID_RESPONSAVEL, PRIORIDADE, "
                                        "TIPO_EVENTO, STATUS, PROVIDENCIA, VALOR, IDCONTRATO, CONTROLLERSN, CONTROLLER2, ANDAMENTOTROCA, "
                                        "DESCR_SOLUCAO, PASSAGEM_TOKEN, DATA_SOLUCAO, CondPgtoId) VALUES (")
                         + n(numero) + QStringLiteral(", ") + n(e) + QStringLiteral(", '2024-03-05 10:00:00', ") + n(m.id[QStringLiteral("ana")])
                         + QStringLiteral(", ") + n(m.id[QStringLiteral("ana")]) + QStringLiteral(", 2, ") + n(eoTrocaGateway) + QStringLiteral(", ")
                         + n(estado) + QStringLiteral(", 'Trocar', 150.5, ") + c + QStringLiteral(", ") + n(serial)
                         + QStringLiteral(", ") + (serial == 501 ? QStringLiteral("502") : QStringLiteral("0"))
                         + QStringLiteral(", 0, 'Visita', '01/03->ANA', ")
                         + FormatDateSQL(rt::DataHora(QDate::currentDate().addDays(-3), QTime(9, 0)), intTipoBanco, true) + QStringLiteral(", 1)"));
    };
    m.id[QStringLiteral("vizinha")] = ordem(40, 503, soPendenciaQuorvane);
    m.id[QStringLiteral("os")] = ordem(41, 501, status);
    const auto gw = [&](long serial, const QString& contrato, long sat) {
        m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO, PERDATOTAL, ID_SAT) VALUES ('GW', ")
                 + n(serial) + QStringLiteral(", ") + contrato + QStringLiteral(", 0, ") + n(sat) + QStringLiteral(")"));
    };
    gw(501, c, presa ? m.id[QStringLiteral("os")] : 0);
    gw(502, QStringLiteral("0"), 0);
    gw(503, c, m.id[QStringLiteral("vizinha")]);
}

void salvaOrdemDeServico(Mundo& m, bool fatura)
{
    auto* f = qobject_cast<frmOrdemServico*>(Forms::load(QStringLiteral("frmOrdemServico")));
    ASSERT_NE(f, nullptr);
    f->setProperty("lngIDSAT", QVariant::fromValue<qlonglong>(m.id[QStringLiteral("os")]));
    f->setProperty("lngIDEmpresaSAT", QVariant::fromValue<long>(m.id[QStringLiteral("empresa")]));
    f->show();
    ASSERT_TRUE(f->ativado());
    f->cboAutor->setCurrentIndex(f->cboAutor->findText(QStringLiteral("BETO")));
    f->txtDescricao->setText(QStringLiteral("Trocada"));
    QPointer<frmOrdemServico> p(f);
    if (fatura) {
        f->cboCodServico->setCurrentIndex(0);
        mensagens::onNextModal(QStringLiteral("frmFatBaaN"), [](QDialog* d) {
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSalvar")), Qt::LeftButton);
        });
        f->SalvaComOrdemVenda(QStringLiteral("70211"));
    } else {
        f->cmdSalvar_Click();
    }
    if (p)
        Forms::unload(QStringLiteral("frmOrdemServico"));
}

const QStringList kVizinhosOrdemDeServico = {
    QStringLiteral("N:SELECT ID_SAT, NUMERO, ID_RESPONSAVEL, PROVIDENCIA, STATUS, FATURADO, NOTA_FISCAL, PASSAGEM_TOKEN FROM QVR_SERVICOS "
                   "WHERE ID_SAT={vizinha}"),
    QStringLiteral("P:SELECT SERIALNUMBER, ID_CONTRATO, ID_SAT FROM CONTROLLERS WHERE SERIALNUMBER=503"),
};

// The save of a pending order handing it to another responsible: the row, the transfer notice and
// the token history in the business database, the ties of its two gateways in the portal.
CasoQueda ordemDeServicoSalva()
{
    CasoQueda k;
    k.acao = QStringLiteral("os.salvar");
    k.semeia = [](Mundo& m) { ordensDeServico(m, soPendenciaQuorvane, false); };
    k.age = [](Mundo& m) { salvaOrdemDeServico(m, false); };
    // The row (description, responsible, token handed to BETO) | transfer notices | the order's ties.
    k.estado = [](Retomada& r, const QMap<QString, long>& id) {
        return r.linhas(troca(QStringLiteral("N:SELECT PROVIDENCIA, ID_RESPONSAVEL, CASE WHEN PASSAGEM_TOKEN LIKE '%->BETO' THEN 1 ELSE 0 END "
                                             "FROM QVR_SERVICOS WHERE ID_SAT={os}"), id)) + u'|'
            + n(r.n(QStringLiteral("N:SELECT COUNT(*) FROM QVR_NOVOSEMAILS WHERE ASSUNTO='Transferencia da SAT 41' AND TXTEMAIL='beto@q.com'")))
            + u'|' + r.linhas(troca(QStringLiteral("P:SELECT SERIALNUMBER FROM CONTROLLERS WHERE ID_SAT={os} ORDER BY SERIALNUMBER"), id)).replace(u'\n', u',');
    };
    k.antes = QStringLiteral("Trocar|{ana}|0|0|");
    k.depois = QStringLiteral("Trocada|{beto}|1|1|501,502");
    k.vizinhos = kVizinhosOrdemDeServico;
    k.duasBases = true;
    return k;
}

// The billing save of a solved order handing it to another responsible: the sales order of the ERP,
// the billed mark, the billing request and the token history in the business database, the release
// of its gateway in the portal.
CasoQueda ordemDeServicoFaturada()
{
    CasoQueda k;
    k.acao = QStringLiteral("os.salvar");
    k.variante = QStringLiteral("faturando");
    k.semeia = [](Mundo& m) { ordensDeServico(m, soAtendido, true); };
    k.age = [](Mundo& m) { salvaOrdemDeServico(m, true); };
    // The row (billed, description, token) | the ERP's order rows | billing requests | the order's ties.
    k.estado = [](Retomada& r, const QMap<QString, long>& id) {
        return r.linhas(troca(QStringLiteral("N:SELECT FATURADO, NOTA_FISCAL, PROVIDENCIA, CASE WHEN PASSAGEM_TOKEN LIKE '%->BETO' THEN 1 ELSE 0 END "
                                             "FROM QVR_SERVICOS WHERE ID_SAT={os}"), id)) + u'|'
            + n(r.n(QStringLiteral("N:SELECT COUNT(*) FROM TSCINT992150 WHERE T_ORCA_O='ZN") + n(id.value(QStringLiteral("os"))) + u'\''))
            + n(r.n(QStringLiteral("N:SELECT COUNT(*) FROM TSCINT993150"))) + u'|'
            + n(r.n(QStringLiteral("N:SELECT COUNT(*) FROM QVR_NOVOSEMAILS WHERE ASSUNTO LIKE 'Faturamento SAT 41 %'"))) + u'|'
            + n(r.n(troca(QStringLiteral("P:SELECT COUNT(*) FROM CONTROLLERS WHERE ID_SAT={os}"), id)));
    };
    k.antes = QStringLiteral("0|<Null>|Trocar|0|00|0|1");
    k.depois = QStringLiteral("1|BAAN|Trocada|1|11|2|0");
    k.vizinhos = kVizinhosOrdemDeServico;
    k.duasBases = true;
    return k;
}

// The portal gateway editor's save changing the gateway's owner and clock offset: the gateway row, the
// owner of every one of its points and the offset's occurrence are one portal transaction. The other
// gateway and its point stay as they are.
CasoQueda donoDoGateway()
{
    CasoQueda k;
    k.acao = QStringLiteral("detalhesweb.salvar");
    k.semeia = [](Mundo& m) {
        m.portal(QStringLiteral("INSERT INTO Franquias (CodigoFranquia, NomeFranquia, USAGESTRIX) VALUES (2, 'Norte', 1)"));
        m.portal(QStringLiteral("INSERT INTO Franquias (CodigoFranquia, NomeFranquia, USAGESTRIX) VALUES (5, 'Sul', 1)"));
        m.portal(QStringLiteral("INSERT INTO TbEstado (Codigo, Nome) VALUES (35, 'Sao Paulo')"));
        m.portal(QStringLiteral("INSERT INTO TbMunicipio (Codigo, Nome, Uf) VALUES (3509502, 'Campinas', 35)"));
        const auto gw = [&](const char* nome, long serial) {
            const long id = m.portal(
                QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, NOMEALTERNATIVO, SERIALNUMBER, Operadora, Linha_Tel_Gat, "
                               "ControllerVersion, Bloqueio, DeltaTempo, Programacao, Ende_Instalacao, Endereco_Numero, CEP, Estado, "
                               "Cidade, Contato_Local, Telefone_Contato, Email_Contato, CODIGODONO, CT_Empresa, CT_NumContratoQRN, "
                               "CT_NumAnexoQRN, CT_NumContratoCLI, CT_NumAnexoCLI, CT_DiasDemo, CT_TipoContratoFR, SIGFOX_CFG_CONTRATO, "
                               "PERDATOTAL) VALUES (")
                + SqlQuote(QLatin1String(nome)) + QStringLiteral(", '', ") + n(serial)
                + QStringLiteral(", 10, '1133334444', '3300', 0, 0, 1, 'Rua Um', '12', '01001-000', 35, 3509502, 'Ana', "
                                 "'(11) 3333-4444', 'ana@x.com', 5, 'Cliente', 512, 7, 0, 1, 0, 0, '', 0)"));
            for (const char* p : {"P1", "P2"})
                m.portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, SUBSTATIONTYPE, CODIGODONO) "
                                        "VALUES (")
                         + n(id) + QStringLiteral(", 1, ") + SqlQuote(QLatin1String(p)) + QStringLiteral(", 1, 5)"));
            return id;
        };
        m.id[QStringLiteral("gw")] = gw("GW Centro", 15);
        m.id[QStringLiteral("vizinho")] = gw("GW Vizinho", 16);
    };
    k.age = [](Mundo& m) {
        editores::EditoresNoMundo::abreModal(
            QStringLiteral("frmDetalhesWeb"), [&](Form* f) { qobject_cast<frmDetalhesWeb*>(f)->RecebeIdController(m.id[QStringLiteral("gw")]); },
            [](QDialog* d) {
                auto* e = qobject_cast<frmDetalhesWeb*>(d);
                ASSERT_TRUE(EsperaPeloLaco([e] { return e->carregado(); }));
                e->cboDona->setCurrentIndex(e->cboDona->findText(QStringLiteral("Norte")));
                e->txtDeltaTempo->setText(QStringLiteral("-180"));
                mensagens::queueAnswer(vbYes);
                e->cmdSalvar_Click();
            });
    };
    k.consultas = {QStringLiteral("P:SELECT CODIGODONO, DeltaTempo FROM CONTROLLERS WHERE CONTROLLERID={gw}"),
                   QStringLiteral("P:SELECT CODIGODONO FROM SUBSTATIONS WHERE CONTROLLERID={gw} ORDER BY SUBSTATIONID"),
                   QStringLiteral("P:SELECT COUNT(*) FROM OCORRENCIAS WHERE CodOcorrencia=5010 AND ControllerNS=15")};
    k.antes = QStringLiteral("5|0 | 5,5 | 0");
    k.depois = QStringLiteral("2|-180 | 2,2 | 1");
    k.vizinhos = {QStringLiteral("P:SELECT * FROM CONTROLLERS WHERE CONTROLLERID={vizinho}"),
                  QStringLiteral("P:SELECT * FROM SUBSTATIONS WHERE CONTROLLERID={vizinho}")};
    return k;
}

// A case seeded and run as the two-workstation rule's case of `acao`, its state the rows of `consultas`.
CasoQueda daRegraDeDuasEstacoes(const char* acao, const QStringList& consultas, bool duasBases = false)
{
    CasoQueda k;
    k.acao = QLatin1String(acao);
    k.daRegra = true;
    k.consultas = consultas;
    k.duasBases = duasBases;
    return k;
}

// The loose gateway swap and its two occurrences: one portal transaction.
CasoQueda trocaAvulsa()
{
    return daRegraDeDuasEstacoes("trocagateway", {QStringLiteral("P:SELECT CONTROLLERID FROM CONTROLLERS WHERE SERIALNUMBER=2000"),
                                                  QStringLiteral("P:SELECT CodOcorrencia, ControllerNS FROM OCORRENCIAS ORDER BY IDOcorrencia")});
}

// The gateway details' save: the contract's delivery date and the gateway's SIM card.
CasoQueda datasESimDoGateway()
{
    return daRegraDeDuasEstacoes("detalhesgw.salvar",
                                 {QStringLiteral("N:SELECT DATA_ENTREGA FROM QVR_CONTRATOS WHERE ID_CONTRATO={contrato}"),
                                  QStringLiteral("P:SELECT SIM FROM CONTROLLERS WHERE CONTROLLERID={gw}")},
                                 true);
}

// A new company and its contact from the company list. The new-company form stores the company first
// and its contacts in a transaction of their own, a step it tells apart (a contact refused leaves the
// company stored, the form says so and its next save writes the contacts): killed between, the company
// stands without them.
CasoQueda empresaNova()
{
    CasoQueda k = daRegraDeDuasEstacoes("empresa.nova", {QStringLiteral("N:SELECT EMP_RazaoSocial FROM QVR_EMPRESAS WHERE EMP_RazaoSocial='Nova SA'"),
                                                         QStringLiteral("N:SELECT CONT_NOME FROM QVR_CONTATOS WHERE CONT_NOME='Carla Nova'")});
    k.passo = QStringLiteral("Nova SA | ");
    return k;
}

// A contract invoice row handed to the ERP from the invoices console.
CasoQueda faturaAoERP()
{
    CasoQueda k = daRegraDeDuasEstacoes("fatcontrato.salvar",
                                        {QStringLiteral("N:SELECT ERP_STATUS, FATURADO, NUMFATURA FROM QVR_FATCONTRATOS WHERE ID_REG_FAT={fat}"),
                                         QStringLiteral("N:SELECT COUNT(*) FROM TSCINT992150"), QStringLiteral("N:SELECT COUNT(*) FROM TSCINT993150"),
                                         QStringLiteral("N:SELECT COUNT(*) FROM QVR_NOVOSEMAILS")});
    // The rows are seeded dated two days ago to the second: the neighbours are read without that date.
    k.vizinhos = {QStringLiteral("N:SELECT ID_REG_FAT, NUM_CONTRATO, ID_EMPRESA, VALOR_REAL, DESCRICAO, FATURADO, NUMFATURA, ERP_STATUS "
                                 "FROM QVR_FATCONTRATOS WHERE ID_REG_FAT<>{fat}"),
                  QStringLiteral("N:SELECT * FROM QVR_EMPRESAS WHERE IDEMPRESA<>{acme}")};
    return k;
}

// A service order posted to the current account, solved with it.
CasoQueda ordemNaConta()
{
    return daRegraDeDuasEstacoes("os.faturar", {QStringLiteral("N:SELECT STATUS, FATURADO, CONTACORRENTE FROM QVR_SERVICOS WHERE ID_SAT={os}"),
                                                QStringLiteral("N:SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES WHERE IDEMPRESA={sol}")});
}

// A stored contract holding a gateway, saved from its editor: the row, and what the portal is owed of
// it (the installation site and plan of its gateway), sent after the row or left pending for the
// contract's next save.
CasoQueda contratoComGateway(const char* editor, const char* acao)
{
    CasoQueda k;
    k.acao = QLatin1String(acao);
    k.editor = QLatin1String(editor);
    // The contract's next save, an untouched rectification, sends what an earlier one left owed.
    k.conclui = [nome = QString::fromLatin1(editor)](const QMap<QString, long>& id) {
        const QString onde = QStringLiteral(" FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id.value(QStringLiteral("registro")));
        const long numero = BancosDoFilho::valor(*cnLocal, QStringLiteral("SELECT NUM_CONTRATO_CONT") + onde).toLongLong();
        const long anexo = BancosDoFilho::valor(*cnLocal, QStringLiteral("SELECT NUM_ANEXO_CONT") + onde).toLongLong();
        bool rodou = false;
        mensagens::onNextModal(nome, [&](QDialog* d) {
            rodou = true;
            QMetaObject::invokeMethod(d, "Form_Activate");
            if (auto* m = qobject_cast<frmContratoMonit*>(d))
                m->cmdRetificar_Click();
            if (auto* a = qobject_cast<frmContratoAnexo*>(d))
                a->cmdRetificar_Click();
            QMetaObject::invokeMethod(d, "cmdSalvar_Click");
        });
        if (nome == u"frmContratoMonit")
            ExibeFormContratoMonit(numero);
        else
            ExibeFormContratoAnexo(numero, anexo);
        EXPECT_TRUE(rodou) << nome.toStdString();
        Forms::unload(nome);
    };
    k.prepara = [](acoes::Mundo& m, editores::EditoresNoMundo& e, long registro) {
        m.id[QStringLiteral("gw")] = e.gatewayComPonto(QStringLiteral("GW Contrato"), 77);
        m.negocio(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(m.id[QStringLiteral("gw")]) + QStringLiteral(" WHERE ID_CONTRATO=")
                  + n(registro));
        m.portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(registro) + QStringLiteral(", Ende_Instalacao='Antigo' WHERE CONTROLLERID=")
                 + n(m.id[QStringLiteral("gw")]));
    };
    k.consultas = {QStringLiteral("N:SELECT DESCRICAO_CONT FROM QVR_CONTRATOS WHERE ID_CONTRATO={registro}"),
                   QStringLiteral("P:SELECT ID_CONTRATO, Ende_Instalacao FROM CONTROLLERS WHERE CONTROLLERID={gw}")};
    k.duasBases = true;
    return k;
}

QList<CasoQueda> casosDeQueda()
{
    return {exclusaoGateway(), feriado(),          gerenteDoContrato(), responsavelDaEmpresa(), trocaCadastro(),
            exclusaoOrdemServico(), ofertaEnviada(), contatoPrincipal(),  faturamentoEntrega(), entregaDaOrdem(),
            novaOrdem(),      intervaloDemanda(),  contratoExcluido(), bloqueioDosContratos(), recebimentoDaOrdemDeServico(), trocaDaOrdemDeServico(),
            ordemDeServicoSalva(), ordemDeServicoFaturada(), donoDoGateway(), trocaAvulsa(), datasESimDoGateway(),
            empresaNova(), faturaAoERP(), ordemNaConta(), contratoComGateway("frmContratoMonit", "contrato.monit.salvar"),
            contratoComGateway("frmContratoAnexo", "contrato.anexo.salvar")};
}

// The session of every case: all rights, an installation with every module and a portal.
void sessao()
{
    acoes::sessaoDosCasos(QStringLiteral("Vendas"), QStringLiteral("chefe@quorvane.com"));
    strEmailGerencia = QStringLiteral("chefe@quorvane.com");
    mensagens::setScripted(true);
}

QString idsEmTexto(const QMap<QString, long>& id)
{
    QStringList r;
    for (auto it = id.cbegin(); it != id.cend(); ++it)
        r << it.key() + u'=' + n(it.value());
    return r.join(u';');
}

QMap<QString, long> idsDoTexto(const QString& texto)
{
    QMap<QString, long> r;
    for (const QString& par : texto.split(u';', Qt::SkipEmptyParts))
        r.insert(par.section(u'=', 0, 0), par.section(u'=', 1).toLong());
    return r;
}

// The world of one case, seeded, with what the user does in it.
struct Semeado {
    std::unique_ptr<Mundo> proprio;
    std::unique_ptr<acoes::Mundo> comum;
    std::unique_ptr<editores::EditoresNoMundo> editores;
    QMap<QString, long> id;
    QStringList vizinhos;
    std::function<void()> age;
    QString pasta() const { return proprio ? proprio->dbs.folder() : comum->dbs.folder(); }
    db::Connection& negocio() { return proprio ? proprio->dbs.business() : comum->dbs.business(); }
    db::Connection& portal() { return proprio ? proprio->dbs.portal() : comum->dbs.portal(); }
};

std::unique_ptr<Semeado> semeia(const CasoQueda& k)
{
    auto s = std::make_unique<Semeado>();
    sessao();
    s->vizinhos = k.vizinhos;
    if (k.daRegra) {
        std::optional<acoes::CasoAcao> caso;
        for (const acoes::CasoAcao& c : acoes::CasosDeAcoes())
            if (c.acao == k.acao && (!caso || (!caso->caminho.isEmpty() && c.caminho.isEmpty())))
                caso = c;
        EXPECT_TRUE(caso.has_value()) << "no case of the two-workstation rule for " << k.acao.toStdString();
        if (!caso)
            return s;
        s->comum = std::make_unique<acoes::Mundo>();
        caso->semeia(*s->comum);
        s->id = s->comum->id;
        if (s->vizinhos.isEmpty())
            s->vizinhos = caso->vizinhos;
        acoes::Mundo* m = s->comum.get();
        s->age = [caso, m] { caso->age(*m, [] {}); };
    } else if (!k.editor.isEmpty()) {
        s->comum = std::make_unique<acoes::Mundo>();
        s->editores = std::make_unique<editores::EditoresNoMundo>(*s->comum);
        s->editores->semeiaMundo();
        std::optional<editores::CasoEditor> caso;
        for (const editores::CasoEditor& c : s->editores->casos())
            if (QLatin1String(c.form) == k.editor)
                caso = c;
        EXPECT_TRUE(caso.has_value()) << "no editor " << k.editor.toStdString();
        if (!caso)
            return s;
        const long registro = caso->semeia();
        if (k.prepara)
            k.prepara(*s->comum, *s->editores, registro);
        s->id = s->comum->id;
        s->id.insert(QStringLiteral("registro"), registro);
        if (s->vizinhos.isEmpty())
            s->vizinhos = {(caso->banco == acoes::Banco::Portal ? QStringLiteral("P:") : QStringLiteral("N:")) + QStringLiteral("SELECT * FROM ")
                           + QLatin1String(caso->tabela) + QStringLiteral(" WHERE ") + QLatin1String(caso->chave) + QStringLiteral("<>{registro} ORDER BY ")
                           + QLatin1String(caso->chave)};
        s->age = [caso, registro] {
            caso->abre(registro, [&](QDialog* d) {
                caso->muda(d);
                caso->salva(d);
            });
        };
    } else {
        s->proprio = std::make_unique<Mundo>();
        k.semeia(*s->proprio);
        s->id = s->proprio->id;
        Mundo* m = s->proprio.get();
        s->age = [&k, m] { k.age(*m); };
    }
    return s;
}

// What a case reads of the action's rows.
QString estadoDe(const CasoQueda& k, Retomada& r, const QMap<QString, long>& id)
{
    if (k.estado)
        return k.estado(r, id);
    QStringList partes;
    for (const QString& q : k.consultas)
        partes << r.linhas(troca(q, id)).replace(u'\n', u',');
    return partes.join(QStringLiteral(" | "));
}

class AcoesQuedas : public ::testing::Test {
protected:
    void TearDown() override
    {
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mensagens::clear();
        arrTiposProduto.clear();
    }
    GuardaEstado estado;
};

// The child: the case named by the parent, seeded, then run killed before the write the parent names.
// Not killed, it says the state the action left, replayed.
TEST_F(AcoesQuedas, DISABLED_NoFilho)
{
    const QString nome = qEnvironmentVariable(kCasoDaQueda);
    for (const CasoQueda& k : casosDeQueda()) {
        if (nomeDoCaso(k) != nome)
            continue;
        const std::unique_ptr<Semeado> s = semeia(k);
        ASSERT_TRUE(s->age);
        ImprimeParaOPai("pasta", s->pasta());
        ImprimeParaOPai("ids", idsEmTexto(s->id));
        ArmaQueda();
        s->age();
        db::setBeforeWriteHook({});
        Retomada r(s->pasta());
        ImprimeParaOPai("estado", estadoDe(k, r, s->id).replace(u'\n', QStringLiteral("\\n")));
        return;
    }
    FAIL() << "no case " << nome.toStdString();
}

TEST_F(AcoesQuedas, KilledAtAnyWriteEachActionIsWholeOrOwedToTheReplay)
{
    bool algum = false;
    for (const CasoQueda& k : casosDeQueda()) {
        // An entry given a part of the cases (GX_REGRA_PARTE) kills only the actions that fall to it.
        if (!regra::NestaParte(nomeDoCaso(k)))
            continue;
        algum = true;
        SCOPED_TRACE(nomeDoCaso(k).toStdString());
        // The neighbours as seeded, and the state before the action.
        QString vizinhosAntes, antes;
        QMap<QString, long> idsSemeados;
        QStringList vizinhos;
        {
            const std::unique_ptr<Semeado> s = semeia(k);
            vizinhos = s->vizinhos;
            idsSemeados = s->id;
            QStringList r;
            for (const QString& q : vizinhos)
                r << q << linhasEm(s->negocio(), s->portal(), troca(q, s->id));
            vizinhosAntes = r.join(u'\n');
            Retomada retomada(s->pasta());
            antes = k.antes.isEmpty() ? estadoDe(k, retomada, s->id) : troca(k.antes, s->id);
            mensagens::clear();
            Forms::unloadAll();
        }
        qputenv(kCasoDaQueda, nomeDoCaso(k).toUtf8());
        // The state after it, as an undisturbed run leaves it.
        const Queda inteira = RodaAteAQueda("AcoesQuedas.DISABLED_NoFilho", 0);
        ASSERT_TRUE(inteira.terminou) << inteira.saida.toStdString();
        const QString depoisLido = inteira.valor("estado").replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        const QString apos = k.depois.isEmpty() ? depoisLido : troca(k.depois, idsSemeados);
        EXPECT_EQ(depoisLido.toStdString(), apos.toStdString()) << "the undisturbed run";
        EXPECT_NE(antes, apos) << "the action changed nothing the case reads";
        int depois = 0;
        const int mortes = CadaQueda("AcoesQuedas.DISABLED_NoFilho", 400, [&](const Queda& q, const QString& pasta) {
            const QMap<QString, long> id = idsDoTexto(q.valor("ids"));
            Retomada r(pasta);
            EXPECT_EQ(r.pendentes(), 0) << "the replay left the portal's share owed";
            if (k.conclui) {
                k.conclui(id);
                mensagens::clear();
            }
            const QString agora = estadoDe(k, r, id);
            EXPECT_TRUE(agora == antes || agora == apos || (!k.passo.isEmpty() && agora == troca(k.passo, id)))
                << "neither before (" << antes.toStdString() << ") nor after (" << apos.toStdString() << "): " << agora.toStdString();
            depois += agora == apos;
            QStringList v;
            for (const QString& consulta : vizinhos)
                v << consulta << r.linhas(troca(consulta, id));
            EXPECT_EQ(v.join(u'\n').toStdString(), vizinhosAntes.toStdString());
            mensagens::clear();
        });
        qunsetenv(kCasoDaQueda);
        EXPECT_GE(mortes, 2);
        if (k.duasBases)
            EXPECT_GE(depois, 1) << "no kill fell between the business commit and the portal's: the replay was never tried";
    }
    EXPECT_TRUE(algum) << "no action of the crash table fell to this part: it killed nothing";
}

// The actions whose writes a kill can split are drawn from the source; each has its case here, which
// no reason in the table stands in for. Every other action has a case or says why none.
TEST_F(AcoesQuedas, EveryActionAKillCanSplitHasACaseAndTheOthersACaseOrAReason)
{
    QMap<QString, QString> tabela;
    for (const AcaoEscrita& a : AcoesDeEscrita())
        tabela.insert(a.id, a.quedas);
    QStringList comCaso;
    for (const CasoQueda& k : casosDeQueda()) {
        EXPECT_TRUE(tabela.contains(k.acao)) << k.acao.toStdString() << " is no action of the table";
        EXPECT_TRUE(tabela.value(k.acao).isEmpty()) << k.acao.toStdString() << " has a case but the table says why it has none";
        comCaso << k.acao;
    }
    const QMap<QString, Divisao> divididas = AcoesQueUmaQuedaDivide(FontesDe(RaizFontes()), AcoesDeEscrita());
    EXPECT_FALSE(divididas.isEmpty()) << "the rule found no action a kill can split: it no longer reads the sources";
    for (auto it = divididas.cbegin(); it != divididas.cend(); ++it)
        EXPECT_TRUE(comCaso.contains(it.key()))
            << it.key().toStdString() << ": a kill can split its writes (" << it->lugar.toStdString() << ": "
            << it->unidades.join(QStringLiteral("; ")).toStdString() << "), and the kill-point rule has no case for it";
    for (auto it = tabela.cbegin(); it != tabela.cend(); ++it)
        EXPECT_TRUE(comCaso.contains(it.key()) || !it.value().trimmed().isEmpty())
            << it.key().toStdString() << ": neither a case of the kill-point rule nor a reason in the table (quedas)";
}

} // namespace
