// Every editor that saves a stored record, tried as two workstations on one database: the editor is
// open on a row among neighbours, the other workstation changes the row's other columns (or deletes
// the row), this user changes one field and saves. The saved row holds this user's field and the
// other workstation's values everywhere else; a deleted row gets nothing written anywhere (no row
// made again, no dependent rows, occurrences, links, tasks or e-mails) and the user is told that the
// record no longer exists; the neighbours stay as they were. Every window the program registers is
// either in the table or named below with the reason it is left out, so a new editor cannot slip by.
//
// A second table: every window that loads stored values and has a write action, opened with one read of
// its load failing (the others answering): each write action, as its user presses it, stores nothing
// in either database and the user is told, through the one incomplete-read refusal. Every registered
// window is in that table too, or named with the reason it is left out.
#include "ArquivoBanco.h"
#include "EditoresNoMundo.h"
#include "GuardaEstado.h"
#include "TeclasDigitadas.h"
#include "TestDatabases.h"

#include "billing/accounts/frmContasCorrentes.h"
#include "billing/accounts/frmFaturaOP.h"
#include "billing/accounts/frmSAP.h"
#include "billing/invoices/frmFatContrato.h"
#include "billing/invoices/modCarregaFatContrato.h"
#include "billing/invoices/modCondPgto.h"
#include "contracts/franchise/frmContratoAnexo.h"
#include "contracts/franchise/frmContratoFranquia.h"
#include "contracts/franchise/frmContratoServico.h"
#include "contracts/monitoring/frmContratoMonit.h"
#include "contracts/registry/frmNegociaContrato.h"
#include "contracts/registry/frmParcelaAdesao.h"
#include "contracts/registry/modTiposServicos.h"
#include "core/app/Globals.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/ListaGridModel.h"
#include "core/text/modLiterais.h"
#include "core/text/Runtime.h"
#include "customers/lookup/frmEtiqueta.h"
#include "customers/records/frmEmpresasEdit.h"
#include "portal/commands/frmProgGeral.h"
#include "portal/commands/frmProgLinha.h"
#include "portal/commands/frmProgRelogio.h"
#include "portal/commands/frmProgUpload.h"
#include "portal/gateways/frmDetalhesGW.h"
#include "portal/gateways/frmDetalhesWeb.h"
#include "portal/gateways/frmHistoricoGW.h"
#include "portal/groups/frmRateioConfig.h"
#include "portal/points/frmIntFaturas.h"
#include "portal/users/frmListaUsersKPZ.h"
#include "production/frmOrdemProducao.h"
#include "production/frmProdutos.h"
#include "sales/frmOfertas.h"
#include "service/frmOrdemServico.h"
#include "shell/frmListaUsers.h"
#include "shell/modDireitos.h"

#include <QCoreApplication>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include "ConsultaFeita.h"

namespace {

using namespace editores;
using acoes::conteudo;

// A window opened with one read of its load failing, and its write actions.
struct AcaoEscrita {
    const char* nome;
    std::function<void(QDialog*)> aperta;   // as its user presses it, answering its questions
};
struct CasoLeitura {
    const char* form;
    const char* leitura;       // what the failing read is, for the trace
    Banco banco;               // the database of that read
    QString trecho;            // text of the load's statement that fails; the others answer
    QStringList tabelas;       // what that statement cannot read
    std::function<long()> semeia;
    // Opens the window on what `semeia` stored as the program does; `acao` runs while it is up.
    std::function<void(long id, const std::function<void(QDialog*)>& acao)> abre;
    std::function<void(QDialog*)> muda;   // what its user changes first (none when empty)
    QList<AcaoEscrita> acoes;
};

// The rows of each table that one content has and the other has not, as text ("" when the same).
QString diferencas(const QMap<QString, QStringList>& antes, const QMap<QString, QStringList>& depois)
{
    QStringList r;
    QStringList tabelas = antes.keys() + depois.keys();
    tabelas.removeDuplicates();
    for (const QString& t : tabelas) {
        const QStringList a = antes.value(t), d = depois.value(t);
        for (const QString& l : a)
            if (!d.contains(l))
                r << t + QStringLiteral(" - ") + l;
        for (const QString& l : d)
            if (!a.contains(l))
                r << t + QStringLiteral(" + ") + l;
    }
    return r.join(u'\n');
}

// The databases of the table's tests: held before the editors' world is made on them.
struct ComMundo {
    acoes::Mundo mundo;
};

class RegravacaoEditores : public ::testing::Test, protected ComMundo, protected EditoresNoMundo {
protected:
    RegravacaoEditores() : EditoresNoMundo(mundo) {}
    void SetUp() override
    {
        acoes::sessaoDosCasos();
        m_condicoes = arrCondPgto;
        arrCondPgto.clear();
        mensagens::setScripted(true);
        mensagens::clear();
        semeiaMundo();
    }
    void TearDown() override
    {
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        arrCondPgto = m_condicoes;
        bolERPBaaN = false;
        mensagens::clear();
    }

    QList<CasoLeitura> casosLeitura();

    GuardaEstado estado;
    QVector<CondicaoPagamento> m_condicoes;
};

// The windows left out of the table, each with its reason.
const QMap<QString, const char*>& foraDaTabela()
{
    static const QMap<QString, const char*> r = {
        // Lists, consoles, charts and reports: they show rows and open them in an editor of the table.
        {QStringLiteral("frmCaveira"), "list of problem gateways: writes nothing"},
        {QStringLiteral("frmContasCorrentes"), "ledger list: its movements open in frmNovaTransacao"},
        {QStringLiteral("frmContractVsWeb"), "report: writes nothing"},
        {QStringLiteral("frmContratos"), "a company's contract list: its rows open in the contract editors"},
        {QStringLiteral("frmContratosWeb"), "portal contract browser: its rows open in frmDetalhesWeb"},
        {QStringLiteral("frmFaturasEmit"), "invoices-to-issue console: its rows open in the invoice, delivery and service-order editors"},
        {QStringLiteral("frmFranquias"), "list: writes nothing"},
        {QStringLiteral("frmGateways"), "gateway browser: its rows open in frmDetalhesWeb"},
        {QStringLiteral("frmGwOffLineByGroup"), "report: writes nothing"},
        {QStringLiteral("frmHistFaturas"), "invoice history list: writes nothing"},
        {QStringLiteral("frmHits"), "report: writes nothing"},
        {QStringLiteral("frmHitsUpload"), "chart: writes nothing"},
        {QStringLiteral("frmHitsUploadDetalhes"), "opened by nothing, writes nothing"},
        {QStringLiteral("frmIndicadores"), "chart: writes nothing"},
        {QStringLiteral("frmListAllOrdemProducao"), "list: its rows open in frmOrdemProducao"},
        {QStringLiteral("frmListContatos"), "list: its rows open in frmContatos"},
        {QStringLiteral("frmListOrdemProd"), "list: its rows open in frmOrdemProducao"},
        {QStringLiteral("frmListaContratos"), "list: its rows open in the contract editors"},
        {QStringLiteral("frmListaEmps2"), "company list: its rows open in frmEmpresasEdit"},
        {QStringLiteral("frmListaGruposKPZ"), "portal group list: writes nothing"},
        {QStringLiteral("frmListaParCont"), "list of contractual parameters"},
        {QStringLiteral("frmListaProds"), "product list: its rows open in frmProdutos"},
        {QStringLiteral("frmListaUsers"), "list of the program's users: its rows open in frmUsuarios"},
        {QStringLiteral("frmListaUsersKPZ"), "portal user list: its rows open in frmUsuariosKPZ"},
        {QStringLiteral("frmLogBuraco"), "opened by nothing, writes nothing"},
        {QStringLiteral("frmOfertas"), "offer list: its rows open in frmOferta"},
        {QStringLiteral("frmPesquisa"), "customer search: writes nothing"},
        {QStringLiteral("frmPrecosMAE"), "market prices chart: writes nothing"},
        {QStringLiteral("frmRanking"), "sales ranking: writes nothing"},
        {QStringLiteral("frmResultPesq"), "search result: writes nothing"},
        {QStringLiteral("frmSATs"), "service-order list: its rows open in frmOrdemServico"},
        {QStringLiteral("frmSemanaMAE"), "market weeks: writes nothing"},
        {QStringLiteral("frmStatSATs"), "statistics: writes nothing"},
        {QStringLiteral("frmSubstations"), "point browser: its rows open in frmManutencao"},
        {QStringLiteral("frmTarefasKPZ"), "task queue viewer: deletes tasks, edits none"},
        // Dialogs that hand a value back to the window that opened them, or ask a question.
        {QStringLiteral("frmAgendaTarefa"), "hands a task back to its opener"},
        {QStringLiteral("frmAguarde"), "wait box"},
        {QStringLiteral("frmArquivo"), "file picker"},
        {QStringLiteral("frmAutor"), "quick-add of a new author: creates rows only"},
        {QStringLiteral("frmBaixaOP"), "delivery dialog: hands its input back to the order editor"},
        {QStringLiteral("frmBancoDados2"), "database location: writes the INI file"},
        {QStringLiteral("frmCmdAnalise"), "hands a command back to its opener"},
        {QStringLiteral("frmCmdFreqUpload"), "hands a command back to its opener"},
        {QStringLiteral("frmCmdRecuperaMM"), "hands a command back to its opener"},
        {QStringLiteral("frmContratosOpcoes"), "chooser: hands a contract back"},
        {QStringLiteral("frmDetalhesTabela"), "raw-row viewer: writes nothing"},
        {QStringLiteral("frmDireitos"), "rights dialog: hands a mask back to its opener"},
        {QStringLiteral("frmEmail"), "e-mail composer: queues new e-mails only"},
        {QStringLiteral("frmEntrega"), "delivery date: hands a date back to the contract editor"},
        {QStringLiteral("frmFatBaaN"), "sales-order dialog: hands its input back to the ERP hand-over"},
        {QStringLiteral("frmFaturamentoLote"), "batch billing: writes nothing"},
        {QStringLiteral("frmFormaPagamento"), "quick-add of a payment form: creates rows only"},
        {QStringLiteral("frmGrupos"), "quick-add of a company group: creates rows only"},
        {QStringLiteral("frmLocalizaController"), "gateway picker: hands a gateway back"},
        {QStringLiteral("frmLocalizaSub"), "point picker: hands a point back"},
        {QStringLiteral("frmLoginUsuario"), "login"},
        {QStringLiteral("frmMudaSenha"), "password change of the logged-in user"},
        {QStringLiteral("frmNegociaContrato"), "hands the negotiated value back to the contract editor, whose save writes it"},
        {QStringLiteral("frmNome"), "a name asked for"},
        {QStringLiteral("frmParcelaAdesao"), "hands the instalments back to the contract editor"},
        {QStringLiteral("frmRamoAtividade"), "quick-add of a line of business: creates rows only"},
        {QStringLiteral("frmReajustes"), "readjustment calculator: writes nothing"},
        {QStringLiteral("frmRescisao"), "hands a date back to its opener"},
        {QStringLiteral("frmSearch"), "company search: hands a company back"},
        {QStringLiteral("frmSuporte"), "chooser: hands a partner back"},
        {QStringLiteral("frmTipoPrint"), "print chooser"},
        {QStringLiteral("frmTipoSAT"), "question: kind of swap order"},
        {QStringLiteral("frmTipoSMS"), "queues SMS commands: creates rows only"},
        {QStringLiteral("frmUpdate"), "update notice"},
        {QStringLiteral("frmEtiqueta"), "shipping label: prints, stores the installation's default sender only"},
        {QStringLiteral("frmEmpresas"), "new company: creates rows only"},
        {QStringLiteral("frmPrimeiraExecucao"), "first run: creates the databases"},
        {QStringLiteral("frmMenu"), "main window"},
        // Windows that act on records they do not edit: each has its own test of a record deleted
        // meanwhile.
        {QStringLiteral("frmGrupoKPZ"), "queues tasks and commands for a group's points (tests/portal/groups: a point deleted meanwhile gets none)"},
        {QStringLiteral("frmIntFaturas"), "adds a bill to a point (tests/portal/points: a point deleted meanwhile gets none)"},
        {QStringLiteral("frmDELcontroller"), "requests the deletion of a gateway's points: creates rows only"},
        {QStringLiteral("frmImportaHistoricoDemandasXLS"), "imports a file into a point's history"},
        {QStringLiteral("frmTransfDados"), "moves data between two points"},
        {QStringLiteral("frmTransfEmpresa"), "hands the destination company back to the contact editor"},
        {QStringLiteral("frmTrocaGateway"), "gateway swap through the portal's procedure"},
        {QStringLiteral("frmGerEmails"), "replaces one address in every e-mail place of the portal"},
        {QStringLiteral("frmProgGMM"), "queues register-write commands: creates rows only"},
        {QStringLiteral("frmProgLinha"), "queues register-write commands: creates rows only"},
        {QStringLiteral("frmProgMemoriaMassa"), "queues register-write commands: creates rows only"},
        {QStringLiteral("frmProgUpload"), "queues register-write commands: creates rows only"},
        {QStringLiteral("frmManutencao"), "point maintenance menu: opens the point's windows"},
        {QStringLiteral("Classe"), "not a window of the program"},
        // Windows that change one column of a record by a dedicated action, with no form-wide save.
        {QStringLiteral("frmDetalhesGW"), "gateway details: SIM card and contract mirror, each written by its own action"},
        {QStringLiteral("frmHistoricoGW"), "logistic history: marks a gateway lost (one column) by its own action"},
        {QStringLiteral("frmTrocaCadastroGW"), "moves a contract link from one gateway to another (the link's own writes)"},
        {QStringLiteral("frmProgGeral"), "programs a gateway: commands queued with its programming row, all or none"},
        {QStringLiteral("frmProgRelogio"), "programs a gateway's clock: commands queued with its programming row, all or none"},
        {QStringLiteral("frmQueimados"), "defect registry: records new defects only"},
        // Reference rows of one value, and configurations saved as a whole.
        {QStringLiteral("frmParContratos"), "names one contractual parameter: its one column is the user's own field"},
        {QStringLiteral("frmFeriados"), "one holiday's date in both databases: its one column is the user's own field"},
        {QStringLiteral("frmSeriesEconomicas"), "a month of published index values, entered as a whole into both databases"},
        {QStringLiteral("frmParametros"), "opened by nothing: the menu entry \"Parâmetros\" keeps its notice"},
        {QStringLiteral("frmModContratos"), "a contract model and its price table, saved as one table"},
        {QStringLiteral("frmReajustePrecos"), "price readjustment: hands a factor back to the contract model editor"},
        {QStringLiteral("frmRateioConfig"), "a group's cost sharing: criterion, parameters and participating points saved as one configuration"},
    };
    return r;
}

// A button of the window pressed with the mouse, as its user presses it.
void aperta(QDialog* d, const char* botao)
{
    auto* b = d->findChild<QAbstractButton*>(QLatin1String(botao));
    ASSERT_NE(b, nullptr) << botao;
    QTest::mouseClick(b, Qt::LeftButton);
}

QList<CasoLeitura> RegravacaoEditores::casosLeitura()
{
    QList<CasoLeitura> r;
    // The editors of the first table, their row's read failing.
    const auto editor = [this](const char* form, const char* leitura, const QString& trecho, const QStringList& tabelas) {
        const CasoEditor k = casoEditor(form);
        return CasoLeitura{form, leitura, k.banco, trecho, tabelas, k.semeia, k.abre, k.muda, {{"save", k.salva}}};
    };
    r << editor("frmEmpresasEdit", "the company", QStringLiteral("FROM QVR_EMPRESAS WHERE IDEMPRESA="), {QStringLiteral("QVR_EMPRESAS")});
    r << editor("frmContatos", "the contact", QStringLiteral("SELECT * FROM QVR_CONTATOS WHERE IDContato="), {QStringLiteral("QVR_CONTATOS")});
    r << editor("frmProdutos", "the product", QStringLiteral("DESCR_NFC_PROD"), {QStringLiteral("QVR_PRODUTOS")});
    r << editor("frmOrdemProducao", "the order", QStringLiteral("PDC_Prazo_Entrega"), {QStringLiteral("QVR_PRODUCAO")});
    r << editor("frmFaturaOP", "the delivery", QStringLiteral("SELECT * FROM QVR_ENTREGAS WHERE PDC_IDOP="), {QStringLiteral("QVR_ENTREGAS")});
    r << editor("frmFatContrato", "the invoice", QStringLiteral("SELECT * FROM QVR_FATCONTRATOS"), {QStringLiteral("QVR_FATCONTRATOS")});
    r << editor("frmOrdemServico", "the service order", QStringLiteral("SELECT * FROM QVR_SERVICOS WHERE (ID_SAT ="),
                {QStringLiteral("QVR_SERVICOS")});
    r << editor("frmSAP", "the company's ERP data", QStringLiteral("SAP_TIPO_ORDEM"), {QStringLiteral("QVR_EMPRESAS")});
    {
        // The gateway editor: its row, and the current point's plan and logo, each with its icon.
        const CasoEditor k = casoEditor("frmDetalhesWeb");
        r << CasoLeitura{"frmDetalhesWeb", "the gateway's row", Banco::Portal, QStringLiteral("SELECT ControllerName, NumSerie"),
                         {QStringLiteral("CONTROLLERS")}, k.semeia, k.abre, k.muda,
                         {{"save", [](QDialog* d) { qobject_cast<frmDetalhesWeb*>(d)->cmdSalvar_Click(); }}}};
        r << CasoLeitura{"frmDetalhesWeb", "the point's plan", Banco::Portal, QStringLiteral("SELECT PLANOCONTRATADO FROM SUBSTATIONS"),
                         {QStringLiteral("SUBSTATIONS")}, k.semeia, k.abre, {},
                         {{"plan icon", [](QDialog* d) { aperta(d, "pctSalvaPlano"); }},
                          {"plan chosen, then its icon", [](QDialog* d) {
                               em<QComboBox>(d, "cboPlano")->setCurrentIndex(1);
                               aperta(d, "pctSalvaPlano");
                           }}}};
        r << CasoLeitura{"frmDetalhesWeb", "the point's logo", Banco::Portal, QStringLiteral("CODIGOFRANQUIA, DATACONSOLIDADA FROM SUBSTATIONS"),
                         {QStringLiteral("SUBSTATIONS")}, k.semeia, k.abre, {},
                         {{"logo icon", [](QDialog* d) { aperta(d, "pctSalvaLogo"); }}}};
    }
    // The gateway programming dialogs, opened as the gateway editor opens them.
    const auto programa = [this](const char* form, const char* leitura, const QString& trecho, std::function<void(QDialog*)> muda,
                                 QList<AcaoEscrita> acoes, std::optional<long> linha) {
        return CasoLeitura{form, leitura, Banco::Portal, trecho, {trecho.contains(QStringLiteral("PROGMEDIDORES"))
                                                                      ? QStringLiteral("PROGMEDIDORES")
                                                                      : QStringLiteral("PROGGERAL")},
                           [this] { return gatewayProgramado(); },
                           [form, linha](long id, const std::function<void(QDialog*)>& acao) {
                               abreModal(QLatin1String(form), [id, linha](Form* f) {
                                   const bool ok = linha ? QMetaObject::invokeMethod(f, "SetParam", Qt::DirectConnection, Q_ARG(long, 4242),
                                                                                     Q_ARG(long, id), Q_ARG(long, 3400), Q_ARG(long, *linha))
                                                         : QMetaObject::invokeMethod(f, "SetParam", Qt::DirectConnection, Q_ARG(long, 4242),
                                                                                     Q_ARG(long, id), Q_ARG(long, 3400));
                                   EXPECT_TRUE(ok);
                               }, acao);
                           },
                           std::move(muda), std::move(acoes)};
    };
    r << programa("frmProgLinha", "the line's programming", QStringLiteral("FROM PROGMEDIDORES"), {},
                  {{"O K", [](QDialog* d) { aperta(d, "cmdOK"); }}}, 1L);
    r << programa("frmProgGeral", "the general programming", QStringLiteral("SELECT NOME, HISH"),
                  [](QDialog* d) { em<QLineEdit>(d, "txtNome")->setText(QStringLiteral("GW Novo")); },
                  {{"Aplicar", [](QDialog* d) { aperta(d, "cmdAplicar"); }}}, std::nullopt);
    r << programa("frmProgRelogio", "the clock programming", QStringLiteral("SELECT TSMODE"), {},
                  {{"Aplicar", [](QDialog* d) { aperta(d, "cmdAplicar"); }}}, std::nullopt);
    r << programa("frmProgUpload", "the upload programming", QStringLiteral("SELECT FREQUPLOAD"), {},
                  {{"Aplicar", [](QDialog* d) { aperta(d, "Command1"); }}}, std::nullopt);
    r << CasoLeitura{"frmNegociaContrato", "the stored negotiation", Banco::Negocio, QStringLiteral("OBSERVACAO_NEGOCIACAO FROM QVR_CONTRATOS"),
                     {QStringLiteral("QVR_CONTRATOS")},
                     [this] {
                         const long id = contrato(150, 0, 0, idEmpresa);
                         negocio(QStringLiteral("UPDATE QVR_CONTRATOS SET VALOR_NEGOCIADO=1278, DATABASE_NEGOCIADA=") + data(2024, 3, 5)
                                 + QStringLiteral(", NEGOCIADOR=") + n(idAna) + QStringLiteral(", OBSERVACAO_NEGOCIACAO='acordo' WHERE ID_CONTRATO=")
                                 + n(id));
                         return id;
                     },
                     [](long id, const std::function<void(QDialog*)>& acao) {
                         abreModal(QStringLiteral("frmNegociaContrato"), [id](Form* f) {
                             auto* n = qobject_cast<frmNegociaContrato*>(f);
                             n->DefineFormOrigem(0);
                             n->DefineContrato(id);
                         }, acao);
                     },
                     [](QDialog* d) { em<QComboBox>(d, "cboAutor")->setCurrentIndex(0); },
                     {{"Salvar", [](QDialog* d) { aperta(d, "cmdSalvar"); }}}};
    r << CasoLeitura{"frmEtiqueta", "the installation's default sender", Banco::Negocio, QStringLiteral("SELECT IDEMPRESA_DEFAULT"),
                     {QStringLiteral("QVR_GESTRIX")},
                     [this] {
                         negocio(QStringLiteral("DELETE FROM QVR_GESTRIX WHERE ID_GESTRIX=1"));
                         negocio(QStringLiteral("INSERT INTO QVR_GESTRIX (ID_GESTRIX, CHAVE_ACESSO, CONFIGURACAO, IDEMPRESA_DEFAULT) VALUES (1, 'chave', 0, ")
                                 + n(idEmpresa) + u')');
                         return idVizinha;
                     },
                     [](long id, const std::function<void(QDialog*)>& acao) {
                         abreModal(QStringLiteral("frmEtiqueta"), [id](Form* f) { qobject_cast<frmEtiqueta*>(f)->RecebeIdEmpresaEtiq(id); }, acao);
                     },
                     [this](QDialog* d) { em<QLineEdit>(d, "txtIDEmpresa")->setText(n(idVizinha)); },
                     {{"Sair", [](QDialog* d) {
                          mensagens::queueAnswer(vbYes);
                          aperta(d, "cmdSai");
                      }}}};
    {
        // A group's cost sharing: its configuration, and its members (the others answering).
        const auto semeia = [this] {
            const long ponto = long(le(Banco::Portal, QStringLiteral("SELECT MIN(SUBSTATIONID) FROM SUBSTATIONS")).toLong());
            const long grupo = portal(QStringLiteral("INSERT INTO GRUPOS (GROUPSNAME, RAT_GrandezaCalculo, RAT_Criterio, RAT_P1, RAT_P2, "
                                                     "RAT_P3, RAT_P4, RAT_P5, RAT_P6, RAT_UltimoRateio) VALUES ('Rateio', 1, 2, 350, 5, 1, 0, 1, 0, ")
                                      + data(2024, 3, 1) + u')');
            portal(QStringLiteral("INSERT INTO GRUPO (GroupID, SUBSTATIONID, ParticipaRateio, EmailRateio) VALUES (") + n(grupo)
                   + QStringLiteral(", ") + n(ponto) + QStringLiteral(", 1, 'rateio@x.com')"));
            return grupo;
        };
        const auto abre = [](long id, const std::function<void(QDialog*)>& acao) {
            abreModal(QStringLiteral("frmRateioConfig"), [id](Form* f) { qobject_cast<frmRateioConfig*>(f)->RecebeGrupo(id); }, acao);
        };
        const QList<AcaoEscrita> salvar = {{"Salvar", [](QDialog* d) { aperta(d, "cmdSalvar"); }}};
        r << CasoLeitura{"frmRateioConfig", "the group's cost sharing", Banco::Portal, QStringLiteral("FROM GRUPOS WHERE GroupsId"),
                         {QStringLiteral("GRUPOS")}, semeia, abre, {}, salvar};
        // The configuration read whole, the members not: a save would store the rate typed over a group
        // whose members the window never showed.
        r << CasoLeitura{"frmRateioConfig", "the group's members", Banco::Portal, QStringLiteral("FROM GRUPO WHERE (GroupID="),
                         {QStringLiteral("GRUPO")}, semeia, abre,
                         [](QDialog* d) { em<QLineEdit>(d, "txtTaxaAdm")->setText(QStringLiteral("7")); }, salvar};
    }
    r << CasoLeitura{"frmHistoricoGW", "the gateway's stored defects", Banco::Portal, QStringLiteral("SELECT PERDATOTAL FROM CONTROLLERS"),
                     {QStringLiteral("CONTROLLERS")},
                     [this] {
                         const long gw = gatewayComPonto(QStringLiteral("GW Perdido"), 777);
                         portal(QStringLiteral("UPDATE CONTROLLERS SET PERDATOTAL=5 WHERE CONTROLLERID=") + n(gw));
                         return gw;
                     },
                     [](long id, const std::function<void(QDialog*)>& acao) {
                         abreModal(QStringLiteral("frmHistoricoGW"), [id](Form* f) {
                             auto* h = qobject_cast<frmHistoricoGW*>(f);
                             h->RecebeControllerID(id);
                             h->RecebeSerialNumber(777);
                         }, acao);
                     },
                     {},
                     {{"Salvar", [](QDialog* d) { aperta(d, "cmdSalvar"); }}}};
    return r;
}

// The windows left out of the table of failed loads, each with its reason.
const QMap<QString, const char*>& foraDaTabelaLeitura()
{
    static const QMap<QString, const char*> r = {
        // Lists, consoles, charts, reports and pickers: what they show is a list, whose failed read is
        // their own business; they write nothing from it, or open a row in a window of the table.
        {QStringLiteral("frmCaveira"), "list: writes nothing"},
        {QStringLiteral("frmContasCorrentes"), "ledger list: its movements open in frmNovaTransacao"},
        {QStringLiteral("frmContractVsWeb"), "report: writes nothing"},
        {QStringLiteral("frmContratos"), "a company's contract list: its rows open in the contract editors"},
        {QStringLiteral("frmContratosWeb"), "portal contract browser: its rows open in frmDetalhesWeb"},
        {QStringLiteral("frmFaturasEmit"), "console: its rows open in the invoice, delivery and service-order editors"},
        {QStringLiteral("frmFranquias"), "list: writes nothing"},
        {QStringLiteral("frmGateways"), "gateway browser: its rows open in frmDetalhesWeb"},
        {QStringLiteral("frmGwOffLineByGroup"), "report: writes nothing"},
        {QStringLiteral("frmHistFaturas"), "list: writes nothing"},
        {QStringLiteral("frmHits"), "report: writes nothing"},
        {QStringLiteral("frmHitsUpload"), "chart: writes nothing"},
        {QStringLiteral("frmHitsUploadDetalhes"), "opened by nothing, writes nothing"},
        {QStringLiteral("frmIndicadores"), "chart: writes nothing"},
        {QStringLiteral("frmListAllOrdemProducao"), "list: its rows open in frmOrdemProducao"},
        {QStringLiteral("frmListContatos"), "list: its rows open in frmContatos"},
        {QStringLiteral("frmListOrdemProd"), "list: its rows open in frmOrdemProducao"},
        {QStringLiteral("frmListaContratos"), "list: its rows open in the contract editors"},
        {QStringLiteral("frmListaEmps2"), "list: its rows open in frmEmpresasEdit"},
        {QStringLiteral("frmListaGruposKPZ"), "list: writes nothing"},
        {QStringLiteral("frmListaParCont"), "list: its rows open in frmParContratos"},
        {QStringLiteral("frmListaProds"), "list: its rows open in frmProdutos"},
        {QStringLiteral("frmListaUsers"), "list: its rows open in frmUsuarios"},
        {QStringLiteral("frmListaUsersKPZ"), "list: its rows open in frmUsuariosKPZ"},
        {QStringLiteral("frmLogBuraco"), "opened by nothing, writes nothing"},
        {QStringLiteral("frmOfertas"), "list: its rows open in frmOferta"},
        {QStringLiteral("frmPesquisa"), "search: writes nothing"},
        {QStringLiteral("frmPrecosMAE"), "chart: writes nothing"},
        {QStringLiteral("frmRanking"), "ranking: writes nothing"},
        {QStringLiteral("frmResultPesq"), "search result: writes nothing"},
        {QStringLiteral("frmSATs"), "list: its rows open in frmOrdemServico"},
        {QStringLiteral("frmSemanaMAE"), "market weeks: writes nothing"},
        {QStringLiteral("frmStatSATs"), "statistics: writes nothing"},
        {QStringLiteral("frmSubstations"), "point browser: its rows open in frmManutencao"},
        {QStringLiteral("frmTarefasKPZ"), "task queue: deletes the tasks its user marks in the list, by their keys"},
        {QStringLiteral("frmDetalhesTabela"), "raw-row viewer: writes nothing"},
        {QStringLiteral("frmLocalizaController"), "gateway picker: hands a gateway back"},
        {QStringLiteral("frmLocalizaSub"), "point picker: hands a point back"},
        {QStringLiteral("frmSearch"), "company search: hands a company back"},
        {QStringLiteral("frmContratosOpcoes"), "chooser: hands a contract back"},
        {QStringLiteral("frmSuporte"), "chooser: hands a partner back"},
        {QStringLiteral("frmReajustes"), "readjustment calculator: writes nothing"},
        {QStringLiteral("frmFaturamentoLote"), "batch billing: writes nothing"},
        // Windows that load nothing stored: they start empty (or from what their opener hands them) and
        // write only what their user enters.
        {QStringLiteral("frmAgendaTarefa"), "loads nothing: hands a task back to its opener"},
        {QStringLiteral("frmAguarde"), "wait box"},
        {QStringLiteral("frmArquivo"), "file picker"},
        {QStringLiteral("frmAutor"), "loads nothing: a new author"},
        {QStringLiteral("frmBaixaOP"), "delivery dialog: hands its input back to the order editor"},
        {QStringLiteral("frmBancoDados2"), "database location: writes the INI file from what is typed"},
        {QStringLiteral("frmCmdAnalise"), "loads nothing: hands a command back"},
        {QStringLiteral("frmCmdFreqUpload"), "loads nothing: hands a command back"},
        {QStringLiteral("frmCmdRecuperaMM"), "loads nothing: hands a command back"},
        {QStringLiteral("frmDireitos"), "rights dialog: hands a mask back to its opener"},
        {QStringLiteral("frmEmail"), "e-mail composer: queues the new e-mail its user writes"},
        {QStringLiteral("frmEntrega"), "loads nothing: hands a date back"},
        {QStringLiteral("frmFatBaaN"), "sales-order dialog: hands its input back to the ERP hand-over"},
        {QStringLiteral("frmFormaPagamento"), "loads nothing: a new payment form"},
        {QStringLiteral("frmGrupos"), "loads nothing: a new company group"},
        {QStringLiteral("frmRamoAtividade"), "loads nothing: a new line of business"},
        {QStringLiteral("frmLoginUsuario"), "login: a user row it could not read is no login"},
        {QStringLiteral("frmMudaSenha"), "password change: checks the typed old password at the save"},
        {QStringLiteral("frmNome"), "a name asked for"},
        {QStringLiteral("frmParcelaAdesao"), "hands the instalments back to the contract editor"},
        {QStringLiteral("frmRescisao"), "hands a date back to its opener"},
        {QStringLiteral("frmTipoPrint"), "print chooser"},
        {QStringLiteral("frmTipoSAT"), "question: kind of swap order"},
        {QStringLiteral("frmUpdate"), "update notice"},
        {QStringLiteral("frmEmpresas"), "new company: creates rows only"},
        {QStringLiteral("frmPrimeiraExecucao"), "first run: creates the databases"},
        {QStringLiteral("frmMenu"), "main window"},
        {QStringLiteral("Classe"), "not a window of the program"},
        {QStringLiteral("frmQueimados"), "defect registry: records the new defects its user enters"},
        {QStringLiteral("frmTipoSMS"), "queues the SMS its user chooses: creates rows only"},
        {QStringLiteral("frmProgMemoriaMassa"), "loads nothing: queues the period its user types"},
        {QStringLiteral("frmProgGMM"), "queues the channels its user ticks for the points it lists; a list it cannot read queues nothing"},
        {QStringLiteral("frmDELcontroller"), "requests the deletion its user chooses: creates rows only"},
        {QStringLiteral("frmImportaHistoricoDemandasXLS"), "imports a file into a point's history"},
        {QStringLiteral("frmTransfDados"), "moves data between two points its user chooses"},
        {QStringLiteral("frmTransfEmpresa"), "hands the destination company back to the contact editor"},
        {QStringLiteral("frmTrocaGateway"), "swaps two gateways; the serial numbers are read at the swap and a failed read refuses it"},
        {QStringLiteral("frmTrocaCadastroGW"), "moves a contract link; the serial numbers are read at the exchange and a failed read refuses it"},
        {QStringLiteral("frmGerEmails"), "replaces the address its user types in every e-mail place, read at the replacement"},
        {QStringLiteral("frmManutencao"), "point maintenance: a panel whose stored values could not be read does not open; owner and name are what its user chooses"},
        {QStringLiteral("frmGrupoKPZ"), "queues tasks and commands for the points it reads when they run"},
        {QStringLiteral("frmIntFaturas"), "adds the bill its user enters; a point that could not be read closes it with a message"},
        // Windows whose load that fails opens no window: there is nothing to press.
        {QStringLiteral("frmUsuarios"), "a user row that could not be read opens no editor"},
        {QStringLiteral("frmUsuariosKPZ"), "a portal user row that could not be read opens no editor"},
        {QStringLiteral("frmContratoMonit"), "a contract row that could not be read opens no editor; what the activation adds is saved only where its user changes it"},
        {QStringLiteral("frmContratoFranquia"), "a contract row that could not be read opens no editor; what the activation adds is saved only where its user changes it"},
        {QStringLiteral("frmContratoAnexo"), "a contract row that could not be read opens no editor; what the activation adds is saved only where its user changes it"},
        {QStringLiteral("frmContratoServico"), "a contract row that could not be read opens no editor"},
        // Windows that show what their opener read and write only what their user changes.
        {QStringLiteral("frmNovaTransacao"), "shows the ledger row its list read; saves only what its user changes"},
        {QStringLiteral("frmOferta"), "shows the offer row its list read; the company and contacts it reads are checked by its save"},
        {QStringLiteral("frmDetalhesGW"), "writes only what its user types: a date box still showing \"N.D.\" and an unchanged SIM are not written"},
        {QStringLiteral("frmParametros"), "opened by nothing; an edited row is the one its list read, written by its key"},
        {QStringLiteral("frmParContratos"), "names one parameter: its one column is what its user types"},
        {QStringLiteral("frmFeriados"), "one holiday's date, typed by its user, in both databases"},
        {QStringLiteral("frmSeriesEconomicas"), "a month of index values, typed by its user, in both databases"},
        {QStringLiteral("frmModContratos"), "contract models: the price reads say when they could not ask (the lookups' rule)"},
        {QStringLiteral("frmReajustePrecos"), "hands a factor back to the contract model editor"},
    };
    return r;
}

TEST_F(RegravacaoEditores, EveryRegisteredWindowIsInTheFailedLoadTableOrSaysWhyNot)
{
    QStringList naTabela;
    for (const CasoLeitura& k : casosLeitura())
        naTabela << QLatin1String(k.form);
    QStringList semRazao;
    for (const QString& nome : Forms::registered())
        if (!naTabela.contains(nome) && !foraDaTabelaLeitura().contains(nome))
            semRazao << nome;
    EXPECT_TRUE(semRazao.isEmpty()) << "windows neither in the failed-load table nor left out with a reason: "
                                    << semRazao.join(QStringLiteral(", ")).toStdString();
    for (const QString& nome : naTabela)
        EXPECT_FALSE(foraDaTabelaLeitura().contains(nome)) << nome.toStdString();
}

TEST_F(RegravacaoEditores, AWindowWhoseLoadFailedWritesNothingAndTellsItsUser)
{
    for (const CasoLeitura& k : casosLeitura()) {
        for (const AcaoEscrita& a : k.acoes) {
            SCOPED_TRACE(std::string(k.form) + ", " + k.leitura + " unread: " + a.nome);
            mensagens::clear();
            const long id = k.semeia();
            const QMap<QString, QStringList> negocioAntes = conteudo(arquivo(Banco::Negocio));
            const QMap<QString, QStringList> portalAntes = conteudo(arquivo(Banco::Portal));
            bool abriu = false;
            std::optional<LeituraNegadaNoComando> negada(std::in_place, k.banco == Banco::Portal ? dbs.portal() : dbs.business(),
                                                         k.trecho, k.tabelas);
            k.abre(id, [&](QDialog* d) {
                abriu = true;
                // Loaded as its user finds it: shown and active.
                EXPECT_TRUE(QTest::qWaitForWindowActive(d));
                EXPECT_TRUE(negada->recusou());
                negada.reset();
                if (k.muda)
                    k.muda(d);
                mensagens::clear();
                a.aperta(d);
            });
            negada.reset();
            EXPECT_TRUE(abriu);
            // Nothing anywhere, in either database.
            const QString negocioMudou = diferencas(negocioAntes, conteudo(arquivo(Banco::Negocio)));
            const QString portalMudou = diferencas(portalAntes, conteudo(arquivo(Banco::Portal)));
            EXPECT_TRUE(negocioMudou.isEmpty()) << negocioMudou.toStdString();
            EXPECT_TRUE(portalMudou.isEmpty()) << portalMudou.toStdString();
            bool avisado = false;
            for (const auto& m : mensagens::shown())
                avisado = avisado || m.prompt.contains(U("não pôde ser lido por inteiro"));
            EXPECT_TRUE(avisado) << (mensagens::shown().isEmpty() ? std::string("no message") : mensagens::last().prompt.toStdString());
            bolERPBaaN = false;
        }
    }
}

TEST_F(RegravacaoEditores, EveryRegisteredWindowIsInTheTableOrSaysWhyNot)
{
    QStringList naTabela;
    for (const CasoEditor& k : casos())
        naTabela << QLatin1String(k.form);
    QStringList semRazao;
    for (const QString& nome : Forms::registered())
        if (!naTabela.contains(nome) && !foraDaTabela().contains(nome))
            semRazao << nome;
    EXPECT_TRUE(semRazao.isEmpty()) << "windows neither in the table nor left out with a reason: "
                                    << semRazao.join(QStringLiteral(", ")).toStdString();
    for (const QString& nome : naTabela)
        EXPECT_FALSE(foraDaTabela().contains(nome)) << nome.toStdString();
}

TEST_F(RegravacaoEditores, ASaveWritesOnlyItsUsersFieldOverTheOtherWorkstationsChanges)
{
    for (const CasoEditor& k : casos()) {
        SCOPED_TRACE(k.form);
        mensagens::clear();
        const long id = k.semeia();
        const QStringList antes = vizinhos(k, id);
        k.abre(id, [&](QDialog* d) {
            db::Connection& c = daOutra(k.banco);
            for (const OutraMudanca& m : k.outras)
                EXPECT_TRUE(c.execute(m.escreve.arg(id))) << m.escreve.toStdString() << c.errors().join(u' ').toStdString();
            k.muda(d);
            k.salva(d);
        });
        EXPECT_EQ(le(k.banco, k.leMudanca.arg(id)), k.esperadoMudanca);
        for (const OutraMudanca& m : k.outras)
            EXPECT_EQ(le(k.banco, m.le.arg(id)), m.esperado) << m.le.toStdString();
        EXPECT_EQ(vizinhos(k, id), antes);
        for (const auto& m : mensagens::shown())
            EXPECT_FALSE(m.prompt.contains(U("excluíd"))) << m.prompt.toStdString();
        bolERPBaaN = false;
    }
}

TEST_F(RegravacaoEditores, ARecordDeletedMeanwhileGetsNothingWrittenAndTheUserIsTold)
{
    for (const CasoEditor& k : casos()) {
        SCOPED_TRACE(k.form);
        mensagens::clear();
        const long id = k.semeia();
        QMap<QString, QStringList> negocioAntes, portalAntes;
        k.abre(id, [&](QDialog* d) {
            db::Connection& c = daOutra(k.banco);
            const QString apaga = QStringLiteral("DELETE FROM ") + QLatin1String(k.tabela) + QStringLiteral(" WHERE ")
                + QLatin1String(k.chave) + QStringLiteral("=") + n(id);
            EXPECT_TRUE(c.execute(apaga)) << c.errors().join(u' ').toStdString();
            negocioAntes = conteudo(arquivo(Banco::Negocio));
            portalAntes = conteudo(arquivo(Banco::Portal));
            k.muda(d);
            k.salva(d);
        });
        // Nothing anywhere: no row made again, nothing that would hang on it, in either database.
        EXPECT_EQ(conteudo(arquivo(Banco::Negocio)), negocioAntes);
        EXPECT_EQ(conteudo(arquivo(Banco::Portal)), portalAntes);
        bool avisado = false;
        for (const auto& m : mensagens::shown())
            avisado = avisado || (m.prompt.contains(U("excluíd")) && m.prompt.contains(U("por outro usuário")));
        EXPECT_TRUE(avisado) << (mensagens::shown().isEmpty() ? std::string("no message") : mensagens::last().prompt.toStdString());
        bolERPBaaN = false;
    }
}

// ---- What a person types, read the one way -------------------------------------------------------
// Every box an action of a window reads as a number, a whole number or a date (found from the data: the
// one reading reports what each action of the windows of both tables above read, run on the window as
// it opens with its stored values), typed key by key with what does not read: the action refuses it
// with a message, every database as it was and the focus back on the box; where the box's key filter
// kept the text out, the action works on what the box shows. A required date is tried empty too. What
// reads ("1.500,00", "1.500", "15/10/2017", the day the clocks skipped midnight) is not refused.

// A box of a window: its name and, in a control array, its index; how an action read it.
struct CaixaLida {
    QString nome;
    int indice = -1;
    TipoLeitura tipo = TipoLeitura::Numero;
    bool vazioRecusado = false;
};

QLineEdit* caixaLida(QDialog* d, const CaixaLida& c)
{
    for (QLineEdit* e : d->findChildren<QLineEdit*>(c.nome))
        if (Indice(e) == c.indice)
            return e;
    return nullptr;
}

// The box a reading read, when it is one of this window's: the control the reading names, or the one
// box of the window that holds the text a silent reading read.
std::optional<CaixaLida> caixaDaLeitura(QDialog* d, const LeituraObservada& l)
{
    QLineEdit* e = qobject_cast<QLineEdit*>(l.controle);
    if (!l.controle) {
        if (l.texto.trimmed().isEmpty())
            return std::nullopt;
        QList<QLineEdit*> comTexto;
        for (QLineEdit* c : d->findChildren<QLineEdit*>())
            if (c->text() == l.texto)
                comTexto << c;
        if (comTexto.size() != 1)
            return std::nullopt;
        e = comTexto.first();
    }
    if (!e || e->window() != d)
        return std::nullopt;
    return CaixaLida{e->objectName(), Indice(e), l.tipo, l.vazioRecusado};
}

// The windows of the tables above that take no part here, and the windows outside both that read a
// typed number or date: each with the reason, or the test that types into it.
const QMap<QString, const char*>& foraDaTabelaDigitada()
{
    static const QMap<QString, const char*> r = {
        {QStringLiteral("frmBaixaOP"), "delivery dialog: its quantity and date refused by name (tests/production)"},
        {QStringLiteral("frmRescisao"), "date dialog: a date that is no date refused in its own words (tests/contracts/registry)"},
        {QStringLiteral("frmEntrega"), "date dialog: a date that is no date refused in its own words (tests/contracts/registry)"},
        {QStringLiteral("frmAgendaTarefa"), "scheduling dialog: its dates refused in its own words; hands the task back"},
        {QStringLiteral("frmCmdAnalise"), "command dialog: its period refused in its own words (tests/portal/commands)"},
        {QStringLiteral("frmCmdRecuperaMM"), "command dialog: its period refused in its own words (tests/portal/commands)"},
        {QStringLiteral("frmProgMemoriaMassa"), "command dialog: its period refused in its own words (tests/portal/commands)"},
        {QStringLiteral("frmTransfDados"), "moves data between two points; its period read by name (tests/portal/points)"},
        {QStringLiteral("frmFeriados"), "one holiday's date refused in its own words (tests/market)"},
        {QStringLiteral("frmSeriesEconomicas"), "a month of index values refused by name (tests/market)"},
        {QStringLiteral("frmModContratos"), "contract models: order and percentage refused in its own words (tests/contracts/franchise)"},
        {QStringLiteral("frmDireitos"), "rights dialog: its mask read by name (tests/shell/test_frmDireitos.cpp)"},
        {QStringLiteral("frmReajustes"), "readjustment calculator: writes nothing; its dates and value read by name"},
        {QStringLiteral("frmManutencao"), "point maintenance: its date boxes refuse with a beep and the box focused (tests/portal/points)"},
        {QStringLiteral("frmGrupoKPZ"), "queues the task its scheduling dialog chose, with the dialog's date"},
        {QStringLiteral("frmDELcontroller"), "the item's id refused in its own words (tests/portal/points)"},
        {QStringLiteral("frmFatBaaN"), "sales-order dialog: hands the ERP hand-over what it shows"},
    };
    return r;
}

TEST_F(RegravacaoEditores, EveryBoxAnActionReadsRefusesWhatDoesNotReadByNameAndWritesNothing)
{
    const char* const ilegiveis[] = {"1.5OO,00", "mil", "2-", "1e3", "(2)", "31/02/2024", "3O/06/2026"};
    // The windows of the two tables above, each action with the window as it opens; and the windows
    // whose typed values reach an action outside them.
    struct CasoDigitado {
        QString form;
        std::function<long()> semeia;
        std::function<void(long, const std::function<void(QDialog*)>&)> abre;
        std::function<void(QDialog*)> muda;
        QList<AcaoEscrita> acoes;
    };
    QList<CasoDigitado> casosDigitados;
    for (const CasoEditor& k : casos())
        casosDigitados << CasoDigitado{QLatin1String(k.form), k.semeia, k.abre, k.muda, {{"save", k.salva}}};
    for (const CasoLeitura& k : casosLeitura())
        casosDigitados << CasoDigitado{QLatin1String(k.form), k.semeia, k.abre, k.muda, k.acoes};
    {
        const CasoEditor k = casoEditor("frmFatContrato");
        casosDigitados << CasoDigitado{QStringLiteral("frmFatContrato"), k.semeia, k.abre, {},
                                       {{"-> Conta", [](QDialog* d) { qobject_cast<frmFatContrato*>(d)->cmdContaCorrente_Click(); }}}};
    }
    {
        // A temporary portal user, whose limit the save reads; a closed offer, whose negotiated value it reads.
        const CasoEditor usuario = casoEditor("frmUsuariosKPZ");
        casosDigitados << CasoDigitado{QStringLiteral("frmUsuariosKPZ"),
                                       [this] {
                                           return portal(QStringLiteral("INSERT INTO Usuarios (UsersName, UsersPWDMD5, UsersType, "
                                                                        "UsersTemporario, UsersDataSenha, CODIGODONO) VALUES ('tina', "
                                                                        "'abc', 0, 1, ")
                                                         + data(2030, 5, 31) + QStringLiteral(", 0)"));
                                       },
                                       usuario.abre, {}, {{"save", usuario.salva}}};
        const CasoEditor oferta = casoEditor("frmOferta");
        casosDigitados << CasoDigitado{QStringLiteral("frmOferta"), oferta.semeia, oferta.abre,
                                       [](QDialog* d) {
                                           em<QComboBox>(d, "cboStatus")->setCurrentIndex(2);
                                           em<QLineEdit>(d, "txtValorNegociado")->setText(QStringLiteral("900,00"));
                                       },
                                       {{"save", oferta.salva}}};
    }
    casosDigitados << CasoDigitado{
        QStringLiteral("frmProgRelogio"), [this] { return gatewayProgramado(); },
        [](long id, const std::function<void(QDialog*)>& acao) {
            abreModal(QStringLiteral("frmProgRelogio"), [id](Form* f) {
                EXPECT_TRUE(QMetaObject::invokeMethod(f, "SetParam", Qt::DirectConnection, Q_ARG(long, 4242), Q_ARG(long, id),
                                                      Q_ARG(long, 3400)));
            }, acao);
        },
        [](QDialog* d) { em<QLineEdit>(d, "txtrelativo")->setText(QStringLiteral("5")); },
        {{"Adiantar / Atrasar", [](QDialog* d) { aperta(d, "cmdRelativo"); }}}};
    casosDigitados << CasoDigitado{
        QStringLiteral("frmParcelaAdesao"), [] { return 0L; },
        [](long, const std::function<void(QDialog*)>& acao) { abreModal(QStringLiteral("frmParcelaAdesao"), [](Form*) {}, acao); },
        [](QDialog* d) {
            em<QCheckBox>(d, "chkDemo")->setChecked(true);
            em<QLineEdit>(d, "txtVezesAdesao")->setText(QStringLiteral("3"));
        },
        {{"Ok", [](QDialog* d) { aperta(d, "cmdOk"); }}}};
    casosDigitados << CasoDigitado{
        QStringLiteral("frmIntFaturas"),
        [this] {
            const long gw = gatewayComPonto(QStringLiteral("GW Fatura"), 5151);
            const long ponto = le(Banco::Portal, QStringLiteral("SELECT MAX(SUBSTATIONID) FROM SUBSTATIONS WHERE CONTROLLERID=") + n(gw)).toLong();
            portal(QStringLiteral("INSERT INTO DETALHESPONTOMEDICAO (SubstationID, ID_Concessionaria, TipoTarifa, DEMCONTRATADAPONTA, "
                                  "DEMCONTRATADAFORAPONTA) VALUES (")
                   + n(ponto) + QStringLiteral(", 30, 5, 150, 400)"));
            return ponto;
        },
        [](long id, const std::function<void(QDialog*)>& acao) {
            abreModal(QStringLiteral("frmIntFaturas"), [id](Form* f) { qobject_cast<frmIntFaturas*>(f)->lngSubstationId = id; },
                      [&acao](QDialog* d) {
                          auto* j = qobject_cast<frmIntFaturas*>(d);
                          ASSERT_TRUE(QTest::qWaitFor([j] { return j->pontoLido(); }));
                          acao(d);
                      });
        },
        [](QDialog* d) { em<QLineEdit>(d, "txtData")->setText(QStringLiteral("15/03/2024")); },
        {{"Gravar", [](QDialog* d) { aperta(d, "cmdGravar"); }}}};
    casosDigitados << CasoDigitado{
        QStringLiteral("frmDetalhesGW"),
        [this] {
            const long gw = gatewayComPonto(QStringLiteral("GW Detalhes"), 6161);
            const long contrato = this->contrato(161, 0, 0, idEmpresa);
            negocio(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(gw) + QStringLiteral(", DATA_ENTREGA=") + data(2010, 5, 6)
                    + QStringLiteral(" WHERE ID_CONTRATO=") + n(contrato));
            portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(contrato) + QStringLiteral(" WHERE CONTROLLERID=") + n(gw));
            return gw * 100000 + contrato;
        },
        [](long id, const std::function<void(QDialog*)>& acao) {
            abreModal(QStringLiteral("frmDetalhesGW"), [id](Form* f) {
                auto* g = qobject_cast<frmDetalhesGW*>(f);
                g->RecebeIdController(id / 100000);
                g->RecebeIDContrato(id % 100000);
            }, [&acao](QDialog* d) {
                auto* g = qobject_cast<frmDetalhesGW*>(d);
                ASSERT_TRUE(QTest::qWaitFor([g] { return g->carregado(); }));
                acao(d);
            });
        },
        {},
        {{"Salvar", [](QDialog* d) { qobject_cast<frmDetalhesGW*>(d)->cmdSalvar_Click(); }},
         {"delivery icon", [](QDialog* d) { qobject_cast<frmDetalhesGW*>(d)->pctSalvaEntrega_Click(); }},
         {"billing icon", [](QDialog* d) { qobject_cast<frmDetalhesGW*>(d)->pctSalvaCobranca_Click(); }}}};

    QSet<QString> examinadas, comCaixas;
    for (const CasoDigitado& k : casosDigitados) {
        examinadas << k.form;
        for (const AcaoEscrita& a : k.acoes) {
            SCOPED_TRACE((k.form + QStringLiteral(": ") + QLatin1String(a.nome)).toStdString());
            // The boxes the action reads, with the window as it opens.
            QList<CaixaLida> lidas;
            k.abre(k.semeia(), [&](QDialog* d) {
                if (k.muda)
                    k.muda(d);
                mensagens::clear();
                const ObservadorLeitura anterior = DefineObservadorLeitura([&](const LeituraObservada& l) {
                    if (const auto c = caixaDaLeitura(d, l)) {
                        bool nova = true;
                        for (CaixaLida& j : lidas)
                            if (j.nome == c->nome && j.indice == c->indice) {
                                j.vazioRecusado = j.vazioRecusado || c->vazioRecusado;
                                nova = false;
                            }
                        if (nova)
                            lidas << *c;
                    }
                });
                a.aperta(d);
                DefineObservadorLeitura(anterior);
            });
            bolERPBaaN = false;
            if (!lidas.isEmpty())
                comCaixas << k.form;
            for (const CaixaLida& c : lidas) {
                QStringList textos;
                for (const char* t : ilegiveis)
                    textos << QLatin1String(t);
                if (c.vazioRecusado)
                    textos << QString();
                int proximo = 0;
                while (proximo < textos.size()) {
                    const int antes = proximo;
                    k.abre(k.semeia(), [&](QDialog* d) {
                        if (k.muda)
                            k.muda(d);
                        const QPointer<QDialog> janela(d);
                        for (; proximo < textos.size(); ++proximo) {
                            const QString& texto = textos[proximo];
                            SCOPED_TRACE((c.nome + u'(' + QString::number(c.indice) + QStringLiteral(") <- \"") + texto + u'"').toStdString());
                            QLineEdit* e = caixaLida(d, c);
                            ASSERT_NE(e, nullptr);
                            if (!e->isEnabled() || e->isReadOnly() || !e->isVisibleTo(d)) {
                                proximo = int(textos.size());   // nobody types into it: what it shows is read
                                return;
                            }
                            DigitaNaCaixa(e, texto);
                            const QString mostrado = e->text();
                            const auto negocioAntes = conteudo(arquivo(Banco::Negocio));
                            const auto portalAntes = conteudo(arquivo(Banco::Portal));
                            mensagens::clear();
                            bool recusou = false;
                            const ObservadorLeitura anterior = DefineObservadorLeitura([&](const LeituraObservada& l) {
                                recusou = recusou || (l.recusada && (l.controle == e || (!l.controle && l.texto == mostrado)));
                            });
                            a.aperta(d);
                            DefineObservadorLeitura(anterior);
                            bolERPBaaN = false;
                            if (recusou) {
                                // The programming dialogs refuse a field with a beep and the focus on it.
                                if (k.form != QLatin1String("frmProgLinha"))
                                    EXPECT_FALSE(mensagens::shown().isEmpty()) << "refused without a word";
                                EXPECT_EQ(diferencas(negocioAntes, conteudo(arquivo(Banco::Negocio))), QString());
                                EXPECT_EQ(diferencas(portalAntes, conteudo(arquivo(Banco::Portal))), QString());
                                // The focus goes back to the box (a leaving rule gives it back once its box is answered).
                                if (janela && janela->isVisible())
                                    EXPECT_TRUE(QTest::qWaitFor([&] { return !janela || janela->focusWidget() == e; }, 1000));
                            } else {
                                // Only a text the box's keys kept out leaves it showing what reads.
                                EXPECT_NE(mostrado, texto) << "the action took a text that does not read";
                            }
                            if (!janela || !janela->isVisible()) {
                                ++proximo;
                                return;
                            }
                        }
                    });
                    bolERPBaaN = false;
                    if (proximo == antes)
                        break;   // the window did not open
                }
                // What reads is read, the day the clocks skipped included.
                const QStringList bons = c.tipo == TipoLeitura::Data     ? QStringList{QStringLiteral("15/10/2017"), QStringLiteral("04/11/2018")}
                                         : c.tipo == TipoLeitura::Inteiro ? QStringList{QStringLiteral("1.500")}
                                                                          : QStringList{QStringLiteral("1.500,00")};
                for (const QString& bom : bons) {
                    SCOPED_TRACE((c.nome + QStringLiteral(" <- ") + bom).toStdString());
                    k.abre(k.semeia(), [&](QDialog* d) {
                        if (k.muda)
                            k.muda(d);
                        QLineEdit* e = caixaLida(d, c);
                        ASSERT_NE(e, nullptr);
                        if (!e->isEnabled() || e->isReadOnly() || !e->isVisibleTo(d))
                            return;
                        DigitaNaCaixa(e, bom);
                        mensagens::clear();
                        bool recusou = false;
                        const ObservadorLeitura anterior = DefineObservadorLeitura([&](const LeituraObservada& l) {
                            recusou = recusou || (l.recusada && l.controle == e);
                        });
                        a.aperta(d);
                        DefineObservadorLeitura(anterior);
                        EXPECT_FALSE(recusou) << mensagens::last().prompt.toStdString();
                    });
                    bolERPBaaN = false;
                }
            }
        }
    }
    // The places this table is for: each has boxes an action reads.
    for (const char* form : {"frmFatContrato", "frmUsuariosKPZ", "frmDetalhesWeb", "frmContratoMonit", "frmContratoAnexo",
                             "frmParcelaAdesao", "frmIntFaturas", "frmOferta", "frmProgRelogio", "frmContatos", "frmDetalhesGW"})
        EXPECT_TRUE(comCaixas.contains(QLatin1String(form))) << form;
    // Every registered window is examined, or named with its reason (the reasons of the failed-load
    // table hold here: what writes nothing from typed values, or opens its rows elsewhere).
    for (const QString& nome : Forms::registered())
        EXPECT_TRUE(examinadas.contains(nome) || foraDaTabelaDigitada().contains(nome) || foraDaTabelaLeitura().contains(nome))
            << nome.toStdString();
    for (const QString& nome : examinadas)
        EXPECT_FALSE(foraDaTabelaDigitada().contains(nome)) << nome.toStdString();
}

} // namespace

namespace {

// The boxes of a window a person types text into: single- and multi-line, shown, enabled, not read
// only, no password box (a password is taken as typed) and no combo's or spin box's own line.
QList<QWidget*> caixasDeTexto(QDialog* d)
{
    QList<QWidget*> r;
    for (QWidget* w : d->findChildren<QWidget*>()) {
        auto* linha = qobject_cast<QLineEdit*>(w);
        auto* plano = qobject_cast<QPlainTextEdit*>(w);
        if (!linha && !plano)
            continue;
        if (!w->isVisibleTo(d) || !w->isEnabled() || w->objectName().isEmpty())
            continue;
        if (linha && (linha->isReadOnly() || linha->echoMode() != QLineEdit::Normal || qobject_cast<QComboBox*>(w->parentWidget())
                      || qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
            continue;
        if (plano && plano->isReadOnly())
            continue;
        r << w;
    }
    return r;
}

void poeTexto(QWidget* w, const QString& texto)
{
    if (auto* linha = qobject_cast<QLineEdit*>(w))
        linha->setText(texto);
    else if (auto* plano = qobject_cast<QPlainTextEdit*>(w))
        plano->setPlainText(texto);
}

} // namespace

// Every box a record editor's save refuses when it is empty (a required name, a description) refuses a
// text of blanks, tabs and line breaks alike: with the same words, and nothing written in either
// database. The boxes are the windows' own: each text box of each editor of the table, emptied and saved.
TEST_F(RegravacaoEditores, EveryBoxASaveRefusesEmptyRefusesBlanksAlike)
{
    QStringList recusadas;
    for (const CasoEditor& k : casos()) {
        int total = 0;
        k.abre(k.semeia(), [&](QDialog* d) { total = int(caixasDeTexto(d).size()); });
        for (int i = 0; i < total; ++i) {
            QString nome, recusa, guardado;
            bool multilinha = false;
            const auto salvaCom = [&](const QString& texto, QString& mensagem, QString& escrito) {
                k.abre(k.semeia(), [&](QDialog* d) {
                    const QList<QWidget*> caixas = caixasDeTexto(d);
                    ASSERT_EQ(caixas.size(), total);
                    QWidget* w = caixas[i];
                    nome = QLatin1String(k.form) + u'.' + w->objectName();
                    multilinha = qobject_cast<QPlainTextEdit*>(w) != nullptr;
                    guardado = multilinha ? static_cast<QPlainTextEdit*>(w)->toPlainText() : static_cast<QLineEdit*>(w)->text();
                    poeTexto(w, texto);
                    const auto negocioAntes = conteudo(arquivo(Banco::Negocio));
                    const auto portalAntes = conteudo(arquivo(Banco::Portal));
                    mensagens::clear();
                    k.salva(d);
                    mensagem = mensagens::shown().isEmpty() ? QString() : mensagens::shown().first().prompt;
                    escrito = diferencas(negocioAntes, conteudo(arquivo(Banco::Negocio)))
                              + diferencas(portalAntes, conteudo(arquivo(Banco::Portal)));
                });
                bolERPBaaN = false;
            };
            QString escrito;
            salvaCom(QString(), recusa, escrito);
            // A box that takes an empty text, or one that held none (emptied, it is no change, and what
            // the save says of that is no refusal).
            if (recusa.isEmpty() || !escrito.isEmpty() || TextoEmBranco(guardado))
                continue;
            recusadas << nome;
            const QStringList brancos = multilinha ? QStringList{QStringLiteral(" \t "), QStringLiteral("\r\n"), QStringLiteral(" \n \t\r\n ")}
                                                   : QStringList{QStringLiteral(" "), QStringLiteral(" \t ")};
            for (const QString& branco : brancos) {
                SCOPED_TRACE((nome + QStringLiteral(" <- \"") + QString(branco).replace(u'\t', QStringLiteral("\\t")).replace(u'\n', QStringLiteral("\\n")).replace(u'\r', QStringLiteral("\\r")) + u'"').toStdString());
                QString mensagem;
                salvaCom(branco, mensagem, escrito);
                EXPECT_EQ(mensagem, recusa);
                EXPECT_EQ(escrito, QString());
            }
        }
    }
    // The boxes this table is for, found by it among the others.
    for (const char* caixa : {"frmContatos.txtNome", "frmEmpresasEdit.txtRazaoSocial"})
        EXPECT_TRUE(recusadas.contains(QLatin1String(caixa))) << caixa << " in " << recusadas.join(QStringLiteral(", ")).toStdString();
}
