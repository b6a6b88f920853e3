// The rule over the roads into windows: every opener of the table of openers (tests/acoes/test_Abridores.cpp,
// drawn from the sources by AbridoresDeJanelas) that opens a window to hand it something, tried once for
// each window it opens (JanelasDoAbridor) while that window is already open on another record, with input
// typed in it - the window open further back on the user's road. The window must come out of the road as
// it went in: the same window, on screen, its record, its action and what was typed unchanged, nothing
// written in either database, and the user told once which window to close first (JanelaJaAberta). A road
// whose source shows its window modeless (the main window's entries) may show the window again instead,
// as it stands; one whose control is off while the window is open (the source sets its state from
// whether the window is loaded) may do nothing. Each window is opened as the program opens it
// (tests/acoes/JanelasDaRegra.h), and each road is taken by its driver below, from the window it starts
// from; a road drawn from the sources without a driver, or a driver of no road, fails the coverage check.
#include "CasosAcoes.h"
#include "CliqueNaLista.h"
#include "CodigoFonte.h"
#include "EsperaPeloLaco.h"
#include "FechaModaisAlheios.h"
#include "InventarioEscritas.h"
#include "PontosDeQueda.h"
#include "JanelasDaRegra.h"
#include "ListasDaRegra.h"

#include "billing/accounts/modOVBaaN.h"
#include "billing/invoices/frmFatContrato.h"
#include "billing/invoices/frmFaturasEmit.h"
#include "billing/invoices/frmHistFaturas.h"
#include "billing/invoices/modCarregaFatContrato.h"
#include "contracts/registry/frmReajustes.h"
#include "contracts/registry/modTelaContrato.h"
#include "core/forms/CadastroDevolvido.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/OrigemForm.h"
#include "core/forms/frmDetalhesTabela.h"
#include "customers/lookup/frmSearch.h"
#include "customers/records/DialogoCadastroRapido.h"
#include "portal/gateways/modExibeGateways.h"
#include "production/modCamposOP.h"
#include "service/frmTipoSAT.h"
#include "shell/frmDireitos.h"
#include "shell/frmMenu.h"
#include "shell/frmUpdate.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

// A namespace of its own: the test files of the folder compile together.
namespace estradas {

using namespace acoes;
using janelas::Janela;

// ---- what a road's driver does, as a person does it ---------------------------------------------------

// The controls a driver found off when it went for them: "Class.control".
QStringList& desligados()
{
    static QStringList d;
    return d;
}

void assenta()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

QWidget* controle(QWidget* j, const char* nome)
{
    auto* w = j ? j->findChild<QWidget*>(QLatin1String(nome)) : nullptr;
    EXPECT_NE(w, nullptr) << (j ? j->objectName().toStdString() : std::string("no window")) << ": " << nome;
    return w;
}

// A control off is noted and left alone, as a person finds it.
bool ligado(QWidget* j, QWidget* c, const char* nome)
{
    if (c && c->isEnabled())
        return true;
    if (c)
        desligados() << j->objectName() + u'.' + QLatin1String(nome);
    return false;
}

// A button pressed with the mouse.
void aperta(QWidget* j, const char* nome)
{
    if (QWidget* c = controle(j, nome); ligado(j, c, nome))
        QTest::mouseClick(c, Qt::LeftButton);
    assenta();
}

// A box or label double-clicked.
void duplo(QWidget* j, const char* nome)
{
    if (QWidget* c = controle(j, nome); ligado(j, c, nome))
        QTest::mouseDClick(c, Qt::LeftButton);
    assenta();
}

// A menu entry, or a key of the window's button bar, chosen.
void escolhe(QWidget* j, const char* nome)
{
    QAction* a = j ? j->findChild<QAction*>(QLatin1String(nome)) : nullptr;
    ASSERT_NE(a, nullptr) << (j ? j->objectName().toStdString() : std::string()) << ": " << nome;
    if (!a->isEnabled()) {
        desligados() << j->objectName() + u'.' + QLatin1String(nome);
        return;
    }
    a->trigger();
    assenta();
}

ListaGrid* lista(QWidget* j)
{
    auto* g = j ? j->findChild<ListaGrid*>() : nullptr;
    EXPECT_NE(g, nullptr) << (j ? j->objectName().toStdString() : std::string());
    return g;
}

// The row `linha` of the window's list double-clicked, in its second column (a list's first column may
// be the one that ticks the row).
void duploNaLinhaDeIndice(ListaGrid* g, int linha)
{
    QTableView* v = g->view();
    const QPoint centro = v->visualRect(v->model()->index(linha, qMin(1, v->model()->columnCount() - 1))).center();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, centro);
    assenta();
}

// The row of the window's list holding record `id` double-clicked; the first row when `id` is 0.
void duploNaLinha(QWidget* j, long id = 0)
{
    ListaGrid* g = lista(j);
    ASSERT_NE(g, nullptr);
    ASSERT_GT(g->numeroLinhas(), 0) << j->objectName().toStdString() << " lists nothing";
    const int linha = id == 0 ? 0 : linhaDaChave(g, id);
    ASSERT_GE(linha, 0) << j->objectName().toStdString() << " does not list " << id;
    duploNaLinhaDeIndice(g, linha);
}

// The first row of the window's list whose cell in column `coluna` shows `texto`, double-clicked.
void duploNaLinhaQueMostra(QWidget* j, int coluna, const QString& texto)
{
    ListaGrid* g = lista(j);
    ASSERT_NE(g, nullptr);
    for (int i = 0; i < g->numeroLinhas(); ++i)
        if (g->modelo()->index(i, coluna).data().toString() == texto)
            return duploNaLinhaDeIndice(g, i);
    QStringList vistos;
    for (int i = 0; i < g->numeroLinhas(); ++i)
        vistos << g->modelo()->index(i, coluna).data().toString();
    ADD_FAILURE() << j->objectName().toStdString() << " shows no row with " << texto.toStdString() << ": " << vistos.join(u',').toStdString()
                  << " " << mensagensMostradas().toStdString();
}

long id(Mundo& m, const char* nome) { return m.id.value(QLatin1String(nome)); }
long acme(Mundo& m) { return id(m, "editores.empresa"); }
long valorLido(Mundo& m, Banco b, const QString& sql) { return m.le(b, sql).toLong(); }

// ---- the drivers ---------------------------------------------------------------------------------------

// How a road is taken: from the window it starts from, opened as the program opens it (none for a routine
// the driver calls itself), on the world of rows every window shows something of, with rows of its own
// seeded first when the road needs them; `segue` goes down the road towards the window open further back.
struct Conducao {
    QString origem;
    std::function<void(Mundo&)> semeia;
    std::function<void(Mundo&, QDialog* origem, const QString& aberta)> segue;
};

// A service order of Acme billed to its current account (the ledger's order rows), or billed and
// invoiced (the history's), or to bill (the invoices console's).
long ordemFaturada(Mundo& m, const char* colunas, const char* valores)
{
    return m.negocio(QStringLiteral("INSERT INTO QVR_SERVICOS (NUMERO, ID_EMPRESA, DATA_EVENTO, ID_AUTOR, ID_RESPONSAVEL, PRIORIDADE, TIPO_EVENTO, "
                                    "STATUS, PROVIDENCIA, VALOR, ")
                     + QLatin1String(colunas) + QStringLiteral(") VALUES (77, ") + n(acme(m)) + QStringLiteral(", ") + data(2024, 3, 5)
                     + QStringLiteral(", 1, 1, 2, 0, 2, 'Visita', 150, ") + QLatin1String(valores) + u')');
}

// The main window, its entries on as a logged-in user with every right has them; it goes with the
// driver (unloaded, it would end the program).
class MenuPrincipal {
public:
    MenuPrincipal() : m_menu(Forms::get<frmMenu>(QStringLiteral("frmMenu")))
    {
        EXPECT_NE(m_menu, nullptr);
        if (!m_menu)
            return;
        m_menu->tmrUpdate->stop();
        for (QAction* a : m_menu->findChildren<QAction*>())
            a->setEnabled(true);
    }
    ~MenuPrincipal() { delete m_menu.data(); }
    MenuPrincipal(const MenuPrincipal&) = delete;
    MenuPrincipal& operator=(const MenuPrincipal&) = delete;
    frmMenu* operator->() const { return m_menu; }
    explicit operator bool() const { return m_menu; }

private:
    QPointer<frmMenu> m_menu;
};

const QMap<QString, Conducao>& Conducoes()
{
    static const QMap<QString, Conducao> r = [] {
        QMap<QString, Conducao> c;
        const auto rota = [&c](const char* lugar, const char* origem, std::function<void(Mundo&, QDialog*, const QString&)> segue,
                               std::function<void(Mundo&)> semeia = {}) {
            c.insert(QLatin1String(lugar), Conducao{QLatin1String(origem), std::move(semeia), std::move(segue)});
        };
        const auto botao = [&](const char* lugar, const char* origem, const char* nome) {
            rota(lugar, origem, [nome](Mundo&, QDialog* j, const QString&) { aperta(j, nome); });
        };
        const auto entrada = [&](const char* lugar, const char* origem, const char* nome) {
            rota(lugar, origem, [nome](Mundo&, QDialog* j, const QString&) { escolhe(j, nome); });
        };
        const auto linha = [&](const char* lugar, const char* origem) {
            rota(lugar, origem, [](Mundo&, QDialog* j, const QString&) { duploNaLinha(j); });
        };
        // The dispatcher of a context, as a list opens the editor of one of its rows.
        const auto despachante = [&](const char* lugar, long contexto, std::function<long(Mundo&)> registro) {
            rota(lugar, "", [contexto, registro](Mundo& m, QDialog*, const QString&) {
                lngContextoTela = contexto;
                if (Form* f = AbreEditorRegistro(aeEditar, registro(m)))
                    f->exec();
            });
        };

        // Billing: the ledger, the invoices console, the history and the invoice editor.
        // A movement of the company's ledger; the billed order of the annex's past payments.
        rota("billing/accounts/frmContasCorrentes.cpp:frmContasCorrentes::abreLinha", "",
             [](Mundo& m, QDialog*, const QString& aberta) {
                 const bool ordem = aberta == u"frmOrdemServico";
                 naJanelaModal<frmContasCorrentes>(
                     QStringLiteral("frmContasCorrentes"),
                     [&](frmContasCorrentes* f) {
                         f->RecebeEmpresa(acme(m));
                         if (ordem)
                             f->RecebeParametros(true, 120, 6, id(m, "estradas.anexo"), true);
                     },
                     [&](frmContasCorrentes* f) {
                         assenta();
                         if (ordem)
                             duploNaLinhaQueMostra(f, 2, QStringLiteral("SAT"));
                         else
                             duploNaLinha(f, valorLido(m, Banco::Negocio, QStringLiteral("SELECT MIN(IDMOVTOCC) FROM QVR_CONTAS_CORRENTES WHERE IDEMPRESA=")
                                                                             + n(acme(m))));
                     });
             },
             [](Mundo& m) {
                 m.id[QStringLiteral("estradas.anexo")] =
                     valorLido(m, Banco::Negocio, QStringLiteral("SELECT ID_CONTRATO FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT=6"));
                 ordemFaturada(m, "IDCONTRATO, FATURADO, DATA_FATURA",
                               (n(id(m, "estradas.anexo")) + QStringLiteral(", 1, ") + data(2024, 4, 2)).toLatin1().constData());
                 // The past payments list the annex's orders beside its closed movements.
                 m.negocio(QStringLiteral("INSERT INTO QVR_CONTAS_CORRENTES (IDEMPRESA, DATA_MOV, NUM_CONTRATO, NUM_ANEXO, DESCRICAO, VALOR_MOV, TIPO, "
                                          "CONCILIADO, NUM_FATURA) VALUES (")
                           + n(acme(m)) + QStringLiteral(", ") + data(2024, 2, 1) + QStringLiteral(", 120, 6, 'Fechado', 50, 0, 1, '77')"));
             });
        botao("billing/accounts/frmContasCorrentes.cpp:frmContasCorrentes::cmdEmail_Click", "frmContasCorrentes", "cmdEmail");
        botao("billing/accounts/frmContasCorrentes.cpp:frmContasCorrentes::cmdFechaConta_Click", "frmContasCorrentes", "cmdFechaConta");
        botao("billing/accounts/frmContasCorrentes.cpp:frmContasCorrentes::cmdIncluir_Click", "frmContasCorrentes", "cmdIncluir");
        despachante("billing/accounts/frmFaturaOP.cpp:REGISTRA_EDITOR", ctFaturaOP, [](Mundo& m) {
            return valorLido(m, Banco::Negocio, QStringLiteral("SELECT MIN(PDC_IDOP) FROM QVR_ENTREGAS"));
        });
        botao("billing/accounts/frmFaturaOP.cpp:frmFaturaOP::cmdFaturar_Click", "frmFaturaOP", "cmdFaturar");
        rota("billing/accounts/modOVBaaN.cpp:GeraOVBaaN", "", [](Mundo& m, QDialog*, const QString&) {
            const long fatura = valorLido(m, Banco::Negocio, QStringLiteral("SELECT MIN(ID_REG_FAT) FROM QVR_FATCONTRATOS"));
            EXPECT_EQ(GeraOVBaaN(ovFaturaContrato, QStringLiteral("70211"), 30, fatura, QString(), 1, QStringLiteral("Mensalidade"), 500, 120,
                                 QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), acme(m), 6, 0, QString(), {}),
                      ovCancelada);
        });
        rota("billing/invoices/frmFatContrato.cpp:frmFatContrato::enviaEmails", "frmFatContrato", [](Mundo&, QDialog* j, const QString&) {
            auto* f = qobject_cast<frmFatContrato*>(j);
            ASSERT_NE(f, nullptr);
            f->txtNumFatura->setText(QStringLiteral("4321"));
            mensagens::answerFor(QStringLiteral("Deseja enviar email informando o cliente ?"), vbYes);
            f->enviaEmails(500, 0);
        });
        rota("billing/invoices/frmFaturasEmit.cpp:frmFaturasEmit::AbreFaturaOP", "frmFaturasEmit", [](Mundo& m, QDialog* j, const QString&) {
            auto* f = qobject_cast<frmFaturasEmit*>(j);
            ASSERT_NE(f, nullptr);
            f->AbreFaturaOP(valorLido(m, Banco::Negocio, QStringLiteral("SELECT MIN(PDC_IDOP) FROM QVR_ENTREGAS")), acme(m));
        });
        rota("billing/invoices/frmFaturasEmit.cpp:frmFaturasEmit::AbreRegistro", "frmFaturasEmit",
             [](Mundo&, QDialog* j, const QString& aberta) {
                 escolhe(j, aberta == u"frmOrdemServico" ? "FATSATS" : aberta == u"frmContasCorrentes" ? "FATFRANQS" : "FTCONTS");
                 duploNaLinha(j);
             },
             [](Mundo& m) { ordemFaturada(m, "FATURADO", "0"); });
        rota("billing/invoices/frmHistFaturas.cpp:ExibeFormHistFaturas", "",
             [](Mundo& m, QDialog*, const QString&) { ExibeFormHistFaturas(acme(m)); });
        rota("billing/invoices/frmHistFaturas.cpp:frmHistFaturas::GridEX1_DblClick", "frmHistFaturas",
             [](Mundo& m, QDialog* j, const QString&) { duploNaLinha(j, id(m, "estradas.ordem")); },
             [](Mundo& m) {
                 m.id[QStringLiteral("estradas.ordem")] =
                     ordemFaturada(m, "FATURADO, DATA_FATURA, NOTA_FISCAL", (QStringLiteral("1, ") + data(2024, 4, 2) + QStringLiteral(", '12'")).toLatin1().constData());
             });
        rota("billing/invoices/modCarregaFatContrato.cpp:AbreFatContratoNoEditor", "", [](Mundo& m, QDialog*, const QString&) {
            AbreFatContratoNoEditor(acme(m), valorLido(m, Banco::Negocio, QStringLiteral("SELECT MIN(ID_REG_FAT) FROM QVR_FATCONTRATOS")));
        });

        // Contracts.
        rota("contracts/franchise/frmContratoAnexo.cpp:frmContratoAnexo::abreFaturas", "frmContratoAnexo",
             [](Mundo&, QDialog* j, const QString& aberta) {
                 if (auto* nf = j->findChild<QCheckBox*>(QStringLiteral("chkNFInstalacao")))
                     nf->setChecked(aberta == u"frmFaturasEmit");
                 aperta(j, "cmdPagtos");
             });
        botao("contracts/franchise/frmContratoAnexo.cpp:frmContratoAnexo::cmdReajuste_Click", "frmContratoAnexo", "cmdReajuste");
        botao("contracts/franchise/frmContratoFranquia.cpp:frmContratoFranquia::cmdModelo_Click", "frmContratoFranquia", "cmdModelo");
        botao("contracts/franchise/frmContratoServico.cpp:frmContratoServico::cmdPagtos_Click", "frmContratoServico", "cmdPagtos");
        botao("contracts/monitoring/frmContratoMonit.cpp:frmContratoMonit::cmdPagtos_Click", "frmContratoMonit", "cmdPagtos");
        botao("contracts/monitoring/frmContratoMonit.cpp:frmContratoMonit::cmdReajuste_Click", "frmContratoMonit", "cmdReajuste");
        // A contract with its gateway.
        rota("contracts/monitoring/frmContratoMonit.cpp:frmContratoMonit::lblControlador_DblClick", "frmContratoMonit",
             [](Mundo&, QDialog* j, const QString&) { duplo(j, "lblControlador"); },
             [](Mundo& m) {
                 m.negocio(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(id(m, "gw.sul")) + QStringLiteral(" WHERE ID_CONTRATO=")
                           + n(m.id.value(QStringLiteral("registro"))));
             });
        botao("contracts/registry/frmContratos.cpp:frmContratos::cmdContAnexos_Click", "frmContratos", "cmdContAnexos");
        botao("contracts/registry/frmContratos.cpp:frmContratos::cmdContFranquia_Click", "frmContratos", "cmdContFranquia");
        botao("contracts/registry/frmContratos.cpp:frmContratos::cmdContMonitoracao_Click", "frmContratos", "cmdContMonitoracao");
        botao("contracts/registry/frmContratos.cpp:frmContratos::cmdServicos_Click", "frmContratos", "cmdServicos");
        botao("contracts/registry/frmContratos.cpp:frmContratos::cmdTrocaGW_Click", "frmContratos", "cmdTrocaGW");
        // The chooser comes up when the company holds more than one franchise.
        rota("contracts/registry/frmContratos.cpp:frmContratos::escolheFranquia", "frmContratos",
             [](Mundo&, QDialog* j, const QString&) { aperta(j, "cmdContAnexos"); },
             [](Mundo& m) {
                 m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, IDEMPRESA_INST, "
                                          "DESCRICAO_CONT, DATA_RESCISAO_CONT) VALUES (140, 0, 1, ")
                           + n(acme(m)) + QStringLiteral(", ") + n(acme(m)) + QStringLiteral(", 'Franquia Norte', ") + data(2030, 1, 1) + u')');
             });
        rota("contracts/registry/frmReajustes.cpp:ExibeFormReajustes", "", [](Mundo&, QDialog*, const QString&) {
            ExibeFormReajustes(100, rt::DataHora(QDate(2023, 1, 1)), rt::DataHora(QDate(2024, 1, 1)), 1, 2);
        });
        // The instalments are asked of a contract being rectified.
        rota("contracts/registry/modTelaContrato.cpp:LinhasServicoContrato::pedeParcelasAdesao", "frmContratoMonit",
             [](Mundo&, QDialog* j, const QString&) {
                 aperta(j, "cmdRetificar");
                 duplo(j, "lblTaxaAdesao");
             });
        rota("contracts/registry/modTelaContrato.cpp:NegociaValorContrato", "", [](Mundo& m, QDialog*, const QString&) {
            double valor = 0;
            QDateTime base;
            NegociaValorContrato(0, valorLido(m, Banco::Negocio, QStringLiteral("SELECT ID_CONTRATO FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=70")), 70,
                                 0, valor, base, QStringLiteral("100,00"), QStringLiteral("01/01/2024"), QStringLiteral("estradas"));
        });
        rota("contracts/registry/modTelaContrato.cpp:PedeDataEntregaContrato", "", [](Mundo&, QDialog*, const QString&) {
            QLabel rotulo;
            EntregaContrato entrega;
            EXPECT_FALSE(PedeDataEntregaContrato(&rotulo, entrega));
        });
        rota("contracts/registry/modTelaContrato.cpp:PedeEntregaGateway", "", [](Mundo& m, QDialog*, const QString&) {
            EntregaContrato entrega;
            EXPECT_EQ(PedeEntregaGateway(acme(m), 0, false, QStringLiteral("estradas"), entrega), 0);
        });
        rota("contracts/registry/modTelaContrato.cpp:PedeGatewayLivre", "", [](Mundo&, QDialog*, const QString&) { PedeGatewayLivre(2); });
        rota("contracts/registry/modTelaContrato.cpp:PedeRescisaoContrato", "", [](Mundo&, QDialog*, const QString&) {
            QString data;
            EXPECT_FALSE(PedeRescisaoContrato(rt::Date(), data));
        });
        rota("core/forms/frmDetalhesTabela.cpp:MostraDetalhesTabela", "", [](Mundo& m, QDialog*, const QString&) {
            MostraDetalhesTabela(cnLocal.get(), QStringLiteral("QVR_EMPRESAS"), QStringLiteral("IDEMPRESA=") + n(acme(m)));
        });

        // Companies and contacts.
        linha("customers/lookup/frmListContatos.cpp:frmListContatos::abreEditor", "frmListContatos");
        botao("customers/lookup/frmPesquisa.cpp:frmPesquisa::cmdBuscar_Click", "frmPesquisa", "cmdBuscar");
        // A point of Sul's gateway with a bill the search lists.
        rota("customers/lookup/frmResultPesq.cpp:frmResultPesq::abrePonto", "frmResultPesq", [](Mundo&, QDialog* j, const QString&) { duploNaLinha(j); },
             [](Mundo& m) {
                 m.portal(QStringLiteral("INSERT INTO FATURAS_MENSAIS (SUBSTATIONID, DATAFATURA, TARIFAATUAL, DEMANDAMAXIMAPONTA, DEMANDAMAXIMAFORAPONTA, "
                                         "CONSUMOPONTA, CONSUMOFORAPONTA, NUMINTERVALOSPONTA, NUMINTERVALOSFORAPONTA, VALORFATURA, ECONOMIAICMS, "
                                         "VALORCONSUMOPONTA, VALORCONSUMOFORAPONTA) SELECT MIN(SUBSTATIONID), ")
                          + FormatDateSQL(rt::DataHora(QDate::currentDate().addDays(-10)), 2, true)
                          + QStringLiteral(", 5, 870, 1400, 100000, 400000, 2900, 8600, 50000, 0, 1000, 2000 FROM SUBSTATIONS WHERE CONTROLLERID=")
                          + n(id(m, "gw.sul")));
                 // The point and its gateway as the search lists them: with their identity whole.
                 m.portal(QStringLiteral("UPDATE SUBSTATIONS SET SUBDEVICEID=1, SUBSTATIONTYPE=1 WHERE CONTROLLERID=") + n(id(m, "gw.sul")));
                 m.portal(QStringLiteral("UPDATE CONTROLLERS SET MODEL=1 WHERE CONTROLLERID=") + n(id(m, "gw.sul")));
             });
        rota("customers/lookup/frmSearch.cpp:EscolheEmpresa", "", [](Mundo&, QDialog*, const QString&) {
            EXPECT_EQ(EscolheEmpresa(QStringLiteral("Acme")), 0);
        });
        rota("customers/lookup/frmTransfEmpresa.cpp:frmTransfEmpresa::cmdSalvar_Click", "frmTransfEmpresa", [](Mundo&, QDialog* j, const QString&) {
            if (auto* caixa = j->findChild<QLineEdit*>(QStringLiteral("txtEmpresa")))
                caixa->setText(QStringLiteral("Beta"));
            aperta(j, "cmdSalvar");
        });
        rota("customers/records/DialogoCadastroRapido.cpp:AbreCadastroRapido", "", [](Mundo&, QDialog*, const QString& aberta) {
            EXPECT_FALSE(AbreCadastroRapido(aberta, short(ofEmpresasEdit)));
        });
        despachante("customers/records/frmContatos.cpp:REGISTRA_EDITOR", ctContatos, [](Mundo& m) {
            return valorLido(m, Banco::Negocio, QStringLiteral("SELECT MAX(IDCONTATO) FROM QVR_CONTATOS"));
        });
        botao("customers/records/frmContatos.cpp:frmContatos::cmdTransfer_Click", "frmContatos", "cmdTransfer");
        despachante("customers/records/frmEmpresas.cpp:REGISTRA_EDITOR", ctEmpresas, [](Mundo&) { return 0L; });
        despachante("customers/records/frmEmpresasEdit.cpp:REGISTRA_EDITOR", ctEmpresaEdit, [](Mundo& m) { return id(m, "editores.vizinha"); });
        // A contact of the company the editor shows.
        rota("customers/records/frmEmpresasEdit.cpp:frmEmpresasEdit::GridEX1_DblClick", "frmEmpresasEdit",
             [](Mundo&, QDialog* j, const QString&) { duploNaLinha(j); },
             [](Mundo& m) { m.contato(m.id.value(QStringLiteral("registro")), QStringLiteral("Dora")); });
        botao("customers/records/frmEmpresasEdit.cpp:frmEmpresasEdit::cmdContas_Click", "frmEmpresasEdit", "cmdContas");
        botao("customers/records/frmEmpresasEdit.cpp:frmEmpresasEdit::cmdContratos_Click", "frmEmpresasEdit", "cmdContratos");
        botao("customers/records/frmEmpresasEdit.cpp:frmEmpresasEdit::cmdHistorico_Click", "frmEmpresasEdit", "cmdHistorico");
        // The label, chosen in the print dialog, for the label window.
        rota("customers/records/frmEmpresasEdit.cpp:frmEmpresasEdit::cmdImpressao_Click", "frmEmpresasEdit",
             [](Mundo&, QDialog* j, const QString& aberta) {
                 if (aberta == u"frmEtiqueta")
                     mensagens::onNextModal(QStringLiteral("frmTipoPrint"), [](QDialog* t) {
                         const QList<QPushButton*> tipos = t->findChildren<QPushButton*>(QStringLiteral("cmdTipoSAT"));
                         ASSERT_FALSE(tipos.isEmpty());
                         QTest::mouseClick(tipos.at(0), Qt::LeftButton);
                     });
                 aperta(j, "cmdImpressao");
             });
        botao("customers/records/frmEmpresasEdit.cpp:frmEmpresasEdit::cmdNovoContato_Click", "frmEmpresasEdit", "cmdNovoContato");
        botao("customers/records/frmEmpresasEdit.cpp:frmEmpresasEdit::cmdOfertas_Click", "frmEmpresasEdit", "cmdOfertas");
        botao("customers/records/frmEmpresasEdit.cpp:frmEmpresasEdit::cmdOrdemProducao_Click", "frmEmpresasEdit", "cmdOrdemProducao");
        botao("customers/records/frmEmpresasEdit.cpp:frmEmpresasEdit::cmdSATs_Click", "frmEmpresasEdit", "cmdSATs");

        // Market reference data.
        linha("market/frmListaParCont.cpp:frmListaParCont::ExibeFormParCont", "frmListaParCont");

        // Portal.
        botao("portal/gateways/frmDetalhesGW.cpp:frmDetalhesGW::cmdHistorico_Click", "frmDetalhesGW", "cmdHistorico");
        rota("portal/gateways/frmDetalhesWeb.cpp:frmDetalhesWeb::AbreProgramacao", "frmDetalhesWeb", [](Mundo&, QDialog* j, const QString& aberta) {
            const QMap<QString, const char*> itens = {{QStringLiteral("frmProgGeral"), "mnuProgGeral"},
                                                      {QStringLiteral("frmProgRelogio"), "mnuRelogio"},
                                                      {QStringLiteral("frmProgUpload"), "mnuUpload"},
                                                      {QStringLiteral("frmProgMemoriaMassa"), "mnuMemoriaMassa"},
                                                      {QStringLiteral("frmProgGMM"), "mnuGMM"},
                                                      {QStringLiteral("frmProgLinha"), "mnuLinha1"}};
            ASSERT_TRUE(itens.contains(aberta)) << aberta.toStdString();
            escolhe(j, itens.value(aberta));
        });
        linha("portal/gateways/frmDetalhesWeb.cpp:frmDetalhesWeb::abreManutencao", "frmDetalhesWeb");
        botao("portal/gateways/frmDetalhesWeb.cpp:frmDetalhesWeb::montaTela", "frmDetalhesWeb", "cmdSMS");
        linha("portal/gateways/frmQueimados.cpp:frmQueimados::GridEX1_DblClick", "frmQueimados");
        botao("portal/gateways/frmTrocaGateway.cpp:frmTrocaGateway::EscolheGateway", "frmTrocaGateway", "imgBuscaGW");
        rota("portal/gateways/modExibeGateways.cpp:ExibeFormDetalhesGW", "",
             [](Mundo& m, QDialog*, const QString&) { ExibeFormDetalhesGW(id(m, "gw.sul")); });
        rota("portal/gateways/modExibeGateways.cpp:ExibeFormDetalhesWeb", "",
             [](Mundo& m, QDialog*, const QString&) { ExibeFormDetalhesWeb(id(m, "gw.sul"), QString(), 0); });
        entrada("portal/groups/frmGrupoKPZ.cpp:frmGrupoKPZ::mnuAgendaTarefas_Click", "frmGrupoKPZ", "mnuAgendaTarefas");
        entrada("portal/groups/frmGrupoKPZ.cpp:frmGrupoKPZ::mnuConfigurarRateio_Click", "frmGrupoKPZ", "mnuConfigurarRateio");
        entrada("portal/points/frmManutencao.cpp:frmManutencao::mnuAgendaTarefa_Click", "frmManutencao", "mnuAgendaTarefa");
        entrada("portal/points/frmManutencao.cpp:frmManutencao::mnuGMM_Click", "frmManutencao", "mnuGMM");
        // The bill window of a point with its supply details.
        rota("portal/points/frmManutencao.cpp:frmManutencao::mnuIncluiDadosFatura_Click", "frmManutencao",
             [](Mundo&, QDialog* j, const QString&) { escolhe(j, "mnuIncluiDadosFatura"); },
             [](Mundo& m) {
                 m.portal(QStringLiteral("INSERT INTO DETALHESPONTOMEDICAO (SubstationID, ID_Concessionaria, TipoTarifa, DEMCONTRATADAPONTA, "
                                         "DEMCONTRATADAFORAPONTA) SELECT MIN(SUBSTATIONID), 30, 5, 150, 400 FROM SUBSTATIONS WHERE CONTROLLERID=")
                          + n(id(m, "gw.norte")));
             });
        // A virtual point, the kind a gateway is associated with.
        rota("portal/points/frmManutencao.cpp:frmManutencao::mnuLigaGateway_Click", "frmManutencao",
             [](Mundo&, QDialog* j, const QString&) { escolhe(j, "mnuLigaGateway"); },
             [](Mundo& m) {
                 m.portal(QStringLiteral("UPDATE SUBSTATIONS SET SUBSTATIONTYPE=1002 WHERE SUBSTATIONID=(SELECT MIN(SUBSTATIONID) FROM SUBSTATIONS "
                                         "WHERE CONTROLLERID=")
                          + n(id(m, "gw.norte")) + QStringLiteral(")"));
             });
        entrada("portal/points/frmManutencao.cpp:frmManutencao::mnuSemanaMAE_Click", "frmManutencao", "mnuSemanaMAE");
        // The parameters window is opened by nothing: loaded as the point's key list of the gateways' kind.
        rota("portal/points/frmParametros.cpp:frmParametros::cmdOpen_Click", "", [](Mundo&, QDialog*, const QString&) {
            auto* f = Forms::get<Form>(QStringLiteral("frmParametros"));
            ASSERT_NE(f, nullptr);
            f->show();
            assenta();
            auto* tipo = f->findChild<QComboBox*>(QStringLiteral("cboTipoPar"));
            auto* chave = f->findChild<QComboBox*>(QStringLiteral("cboChaveBusca"));
            ASSERT_TRUE(tipo && chave);
            tipo->setCurrentIndex(3);
            emit tipo->activated(3);
            assenta();
            ASSERT_GT(chave->count(), 1);
            chave->setCurrentIndex(1);
            aperta(f, "cmdOpen");
            Forms::unload(QStringLiteral("frmParametros"));
        }, [](Mundo& m) {
            // The kinds of parameter up to the points', and points the points' key list offers.
            if (valorLido(m, Banco::Portal, QStringLiteral("SELECT COUNT(*) FROM PARAMETROS_TIPOS")) < 4)
                for (int tipo = 1; tipo <= 4; ++tipo)
                    m.portal(QStringLiteral("INSERT INTO PARAMETROS_TIPOS (IDTIPOPAR, DESCRICAOPARAMETRO) VALUES (") + n(100 + tipo)
                             + QStringLiteral(", 'Tipo ") + n(tipo) + QStringLiteral("')"));
            m.portal(QStringLiteral("UPDATE SUBSTATIONS SET SUBDEVICEID=1 WHERE CONTROLLERID=") + n(id(m, "gw.norte")));
        });
        // A virtual point: the kind of point whose row opens its maintenance.
        rota("portal/points/frmSubstations.cpp:frmSubstations::GridEX1_DblClick", "frmSubstations",
             [](Mundo& m, QDialog* j, const QString&) { duploNaLinha(j, id(m, "estradas.ponto")); },
             [](Mundo& m) {
                 m.id[QStringLiteral("estradas.ponto")] =
                     valorLido(m, Banco::Portal, QStringLiteral("SELECT MIN(SUBSTATIONID) FROM SUBSTATIONS WHERE CONTROLLERID=") + n(id(m, "gw.norte")));
                 m.portal(QStringLiteral("UPDATE SUBSTATIONS SET SUBSTATIONTYPE=1002 WHERE SUBSTATIONID=") + n(id(m, "estradas.ponto")));
             });
        linha("portal/users/frmListaGruposKPZ.cpp:frmListaGruposKPZ::AbreGrupo", "frmListaGruposKPZ");
        entrada("portal/users/frmListaUsersKPZ.cpp:frmListaUsersKPZ::ButtonBar1_Click", "frmListaUsersKPZ", "STATUSERS");
        // Every user of the portal listed, on-line or not.
        rota("portal/users/frmListaUsersKPZ.cpp:frmListaUsersKPZ::ExibeFormUsuario", "frmListaUsersKPZ", [](Mundo&, QDialog* j, const QString&) {
            if (auto* online = j->findChild<QCheckBox*>(QStringLiteral("chkOnLine")))
                online->setChecked(false);
            if (auto* nome = j->findChild<QLineEdit*>(QStringLiteral("txtNomeUserKPZ")))
                nome->setText(QStringLiteral("*"));
            aperta(j, "cmdBuscar");
            duploNaLinha(j);
        });

        // Production.
        botao("production/frmBaixaOP.cpp:frmBaixaOP::cmdControlador_Click", "frmBaixaOP", "cmdControlador");
        linha("production/frmListAllOrdemProducao.cpp:frmListAllOrdemProducao::GridEX1_DblClick", "frmListAllOrdemProducao");
        linha("production/frmListOrdemProd.cpp:frmListOrdemProd::abreOrdem", "frmListOrdemProd");
        entrada("production/frmListOrdemProd.cpp:frmListOrdemProd::novaOrdem", "frmListOrdemProd", "NOVOOP");
        despachante("production/frmOrdemProducao.cpp:REGISTRA_EDITOR", ctOrdensProducao, [](Mundo& m) {
            return valorLido(m, Banco::Negocio, QStringLiteral("SELECT MIN(PDC_IDOP) FROM QVR_PRODUCAO"));
        });
        botao("production/frmOrdemProducao.cpp:frmOrdemProducao::cmdBaixar_Click", "frmOrdemProducao", "cmdBaixar");
        // The order's product gives a VIP pass, and the installation hands one out.
        rota("production/frmOrdemProducao.cpp:frmOrdemProducao::criaPasseVIP", "frmOrdemProducao",
             [](Mundo&, QDialog* j, const QString&) {
                 bolUsaPasseVip = true;
                 aperta(j, "cmdBaixar");
                 bolUsaPasseVip = false;
             },
             [](Mundo& m) { m.negocio(QStringLiteral("UPDATE QVR_PRODUTOS SET gerapassevip=1")); });
        despachante("production/frmProdutos.cpp:REGISTRA_EDITOR", ctProdutos, [](Mundo& m) { return id(m, "editores.produto"); });
        rota("production/modCamposOP.cpp:EscolheProdutoOP", "frmOrdemProducao", [](Mundo&, QDialog* j, const QString&) {
            auto* produto = j->findChild<QComboBox*>(QStringLiteral("cboProduto"));
            ASSERT_NE(produto, nullptr);
            const int outros = produto->findText(QStringLiteral("Outros..."), Qt::MatchFixedString);
            ASSERT_GE(outros, 0);
            produto->setCurrentIndex(outros);
            emit produto->activated(outros);
            assenta();
        });

        // Sales.
        linha("sales/frmOfertas.cpp:frmOfertas::AbreOferta", "frmOfertas");
        botao("sales/frmOfertas.cpp:frmOfertas::cmdIncluir_Click", "frmOfertas", "cmdIncluir");

        // Service orders.
        botao("service/frmOrdemServico.cpp:frmOrdemServico::escolheGateway", "frmOrdemServico", "cmdSelectGW");
        botao("service/frmSATs.cpp:frmSATs::AbreEditor", "frmSATs", "cmdIncluir");
        rota("service/frmTipoSAT.cpp:AbreSATGateway", "", [](Mundo& m, QDialog*, const QString&) {
            OrigemSATGateway o;
            o.idContrato = valorLido(m, Banco::Negocio, QStringLiteral("SELECT ID_CONTRATO FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=70"));
            o.numContrato = 70;
            o.idEmpresaInst = id(m, "editores.vizinha");
            o.idEmpresaCont = id(m, "editores.vizinha");
            o.idController = id(m, "gw.norte");
            EXPECT_FALSE(AbreSATGateway(o, QStringLiteral("estradas")));
        });

        // The shell.
        rota("shell/frmDireitos.cpp:ExibeDireitos", "", [](Mundo&, QDialog*, const QString&) { ExibeDireitos(kTodosDireitos, ModoDireitos::Menu); });
        linha("shell/frmListaUsers.cpp:frmListaUsers::ExibeFormUsuario", "frmListaUsers");
        // The main window's entries, as a logged-in user with every right chooses them.
        rota("shell/frmMenu.cpp:frmMenu::abreJanela", "", [](Mundo&, QDialog*, const QString& aberta) {
            const QMap<QString, const char*> entradas = {{QStringLiteral("frmListaGruposKPZ"), "mnuGrupos"},
                                                         {QStringLiteral("frmListaUsers"), "mnuUsuarios"},
                                                         {QStringLiteral("frmMudaSenha"), "mnuMudaSenha"},
                                                         {QStringLiteral("frmSATs"), "mnuServicos"},
                                                         {QStringLiteral("frmImportaHistoricoDemandasXLS"), "mnuImportaExcel"}};
            ASSERT_TRUE(entradas.contains(aberta)) << aberta.toStdString();
            const MenuPrincipal menu;
            if (menu)
                menu->executa(QLatin1String(entradas.value(aberta)));
        });
        rota("shell/frmMenu.cpp:frmMenu::mnuReajustes_Click", "", [](Mundo&, QDialog*, const QString&) {
            const MenuPrincipal menu;
            if (menu)
                menu->executa(QStringLiteral("mnuReajustes"));
        });
        // The login asked again from the status bar while nobody is logged in.
        rota("shell/frmMenu.cpp:frmMenu::mostraLogin", "", [](Mundo&, QDialog*, const QString&) {
            const MenuPrincipal menu;
            ASSERT_TRUE(menu);
            const long usuario = lngIDUsuario;
            lngIDUsuario = 0;
            menu->StatusBar1_PanelClick(2);
            lngIDUsuario = usuario;
        });
        rota("shell/frmUpdate.cpp:ExibeFormUpdate", "", [](Mundo&, QDialog*, const QString&) { ExibeFormUpdate(); });
        return c;
    }();
    return r;
}

// ---- the roads, drawn from the sources -----------------------------------------------------------------

struct Tentativa {
    QString lugar;   // the opener, "<path under src>:<function>"
    QString aberta;  // the window open further back, the one the road opens
    bool modeless = false;
};
void PrintTo(const Tentativa& t, std::ostream* os) { *os << t.lugar.toStdString() << " -> " << t.aberta.toStdString(); }

QList<Tentativa> tentativas()
{
    QList<Tentativa> r;
    for (const Abridor& a : AbridoresDeJanelas(RaizFontes(), Forms::registered())) {
        const JanelasDeUmAbridor j = JanelasDoAbridor(a, RaizFontes(), Forms::registered());
        for (const QString& w : j.abre)
            r << Tentativa{a.lugar, w, j.modeless};
    }
    return r;
}

std::string nomeDaTentativa(const testing::TestParamInfo<Tentativa>& info)
{
    const QString lugar = info.param.lugar;
    return nomeDeTeste(lugar.section(u'/', 0, 0) + u'_' + lugar.section(u':', 1) + u'_' + info.param.aberta).toStdString();
}

// ---- what the window open further back holds -----------------------------------------------------------

// What a window holds and shows: its own properties (dynamic ones too, what openers handed it) and every
// control's state, in control order.
QStringList retrato(QWidget* w)
{
    QStringList r;
    const QMetaObject* mo = w->metaObject();
    for (int i = Form::staticMetaObject.propertyCount(); i < mo->propertyCount(); ++i)
        r << QStringLiteral("property ") + QLatin1String(mo->property(i).name()) + u'=' + mo->property(i).read(w).toString();
    for (const QByteArray& nome : w->dynamicPropertyNames())
        r << QStringLiteral("dynamic ") + QString::fromLatin1(nome) + u'=' + QLatin1String(w->property(nome).typeName()) + u':'
                 + w->property(nome).toString();
    for (QWidget* c : w->findChildren<QWidget*>()) {
        const QString nome = c->objectName() + u' ';
        if (auto* e = qobject_cast<QLineEdit*>(c))
            r << nome + e->text();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(c))
            r << nome + p->toPlainText();
        else if (auto* b = qobject_cast<QComboBox*>(c))
            r << nome + QString::number(b->currentIndex()) + u'/' + QString::number(b->count()) + u' ' + b->currentText();
        else if (auto* k = qobject_cast<QAbstractButton*>(c); k && k->isCheckable())
            r << nome + (k->isChecked() ? u'1' : u'0');
        else if (auto* l = qobject_cast<QLabel*>(c))
            r << nome + l->text();
        else if (auto* v = qobject_cast<QAbstractItemView*>(c); v && v->model())
            r << nome + QString::number(v->model()->rowCount());
    }
    return r;
}

// What the user typed into the window: the first box he can type into gets a digit (a number box takes it
// too). The box, or nullptr when the window has none.
QWidget* digita(QWidget* w)
{
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        if (e->isVisible() && e->isEnabled() && !e->isReadOnly()) {
            e->setFocus();
            QTest::keyClicks(e, QStringLiteral("7"));
            return e;
        }
    for (QPlainTextEdit* p : w->findChildren<QPlainTextEdit*>())
        if (p->isVisible() && p->isEnabled() && !p->isReadOnly()) {
            p->setFocus();
            QTest::keyClicks(p, QStringLiteral("7"));
            return p;
        }
    return nullptr;
}

QString textoDe(QWidget* caixa)
{
    if (auto* e = qobject_cast<QLineEdit*>(caixa))
        return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(caixa))
        return p->toPlainText();
    return {};
}

// Whether the source sets the state of control `nome` of window `origem` from whether `aberta` is loaded:
// a function of the window's file that turns the control on or off asks whether that window is loaded
// (straight, or through what it decides first, such as a list it does not read while the window is up).
bool desligadoPelaJanela(const QString& origem, const QString& nome, const QString& aberta)
{
    static const QMap<QString, QString> fontes = FontesDe(RaizFontes());
    for (auto it = fontes.cbegin(); it != fontes.cend(); ++it) {
        if (!it.key().endsWith(QLatin1String("/") + origem + QLatin1String(".cpp")))
            continue;
        const QString comTextos = fonte::codigoDe(it.value(), true);
        // The window's name, as the file writes it: the literal, or a constant holding it.
        QStringList formas = {u'"' + aberta + u'"'};
        static const QRegularExpression constante(QStringLiteral(R"re(\b(k\w+)\s*=\s*QStringLiteral\(\s*"(\w+)"\s*\))re"));
        for (auto c = constante.globalMatch(comTextos); c.hasNext();)
            if (const auto m = c.next(); m.captured(2) == aberta)
                formas << m.captured(1);
        const QRegularExpression estado(QStringLiteral("\\b") + nome + QStringLiteral(R"(\s*->\s*setEnabled\s*\()"));
        static const QRegularExpression pergunta(QStringLiteral(R"(\b(?:VerificaFormCarregado|Forms::isLoaded)\s*\(\s*([^)]*)\))"));
        const QStringList linhas = comTextos.split(u'\n');
        for (const fonte::Funcao& f : fonte::funcoesDe(it.key(), fonte::codigoDe(it.value()))) {
            const QString corpo = linhas.mid(f.primeiraLinha - 1, int(f.corpo.count(u'\n')) + 1).join(u'\n');
            if (!estado.match(corpo).hasMatch())
                continue;
            for (auto p = pergunta.globalMatch(corpo); p.hasNext();) {
                const QString argumento = p.next().captured(1);
                for (const QString& forma : formas)
                    if (argumento.contains(forma))
                        return true;
            }
        }
    }
    return false;
}

const Janela* janelaDaRegra(const QString& form)
{
    static const QList<Janela> todas = janelas::JanelasDaRegra();
    for (const Janela& j : todas)
        if (j.form == form)
            return &j;
    return nullptr;
}

class EstradasComJanelaAberta : public ::testing::TestWithParam<Tentativa> {
protected:
    void SetUp() override
    {
        mensagens::setScripted(true);
        mensagens::clear();
        desligados().clear();
    }
    void TearDown() override
    {
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mensagens::clear();
        lngContextoTela = 0;
    }
    GuardaEstado estado;
};

TEST_P(EstradasComJanelaAberta, TheWindowOpenFurtherBackKeepsItsRecordAndInputAndTheUserIsToldOnce)
{
    const Tentativa& t = GetParam();
    ASSERT_TRUE(Conducoes().contains(t.lugar)) << "no driver takes this road";
    const Conducao& conducao = Conducoes().value(t.lugar);
    const Janela* aberta = janelaDaRegra(t.aberta);
    ASSERT_NE(aberta, nullptr) << t.aberta.toStdString() << " has no way to be opened as the program opens it";
    const Janela* origem = conducao.origem.isEmpty() ? nullptr : janelaDaRegra(conducao.origem);
    ASSERT_TRUE(conducao.origem.isEmpty() || origem) << conducao.origem.toStdString() << " has no way to be opened";

    Mundo m;
    sessaoDosCasos();
    janelas::SemeiaSob(logins::TiposDeLogin().first(), *aberta, m);
    const long registroAberta = m.id.value(QStringLiteral("registro"));
    if (origem && origem->semeia)
        origem->semeia(m);
    const long registroOrigem = m.id.value(QStringLiteral("registro"));
    if (conducao.semeia)
        conducao.semeia(m);
    m.id[QStringLiteral("registro")] = registroAberta;

    bool seguiu = false, travou = false;
    aberta->abre(m, [&](QDialog* d) {
        const QPointer<QDialog> w(d);
        ASSERT_TRUE(w && w->isVisible()) << t.aberta.toStdString() << " did not open; shown: " << mensagensMostradas().toStdString();
        assenta();
        QWidget* caixa = digita(w);
        // Left as a person leaves it, so that what leaving it lays out is laid out before the road.
        if (auto* f = qobject_cast<Form*>(w.data()); f && caixa)
            f->SaiDaCaixaEmFoco();
        assenta();
        const QString digitado = caixa ? textoDe(caixa) : QString();
        const QString titulo = w->windowTitle().isEmpty() ? w->objectName() : w->windowTitle();
        const QString aviso = QString::fromUtf8("A janela \"%1\" já está aberta: feche-a antes de abri-la de novo.").arg(titulo);
        const FechaModaisAlheios::Suspensao suspensao;
        const auto segue = [&](QDialog* o) {
            // Another window in front, so that a road that shows the open window again brings it forward.
            QWidget outra;
            outra.show();
            outra.activateWindow();
            (void)EsperaPeloLaco([&] { return outra.isActiveWindow(); }, 2000);
            const QStringList antes = retrato(w);
            const auto negocio = m.arquivo(Banco::Negocio), portal = m.arquivo(Banco::Portal);
            mensagens::clear();
            desligados().clear();
            // A road that ran the open window's own modal loop again would wait for nobody: it is closed.
            QTimer vigia;
            vigia.setSingleShot(true);
            QObject::connect(&vigia, &QTimer::timeout, [&] {
                // The window the road waits in: a modal one it opened, or the open window's own loop run
                // again (a modeless window made modal is no modal window of the application's).
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal)
                    modal = w;
                if (modal) {
                    travou = true;
                    ADD_FAILURE() << "the road waits in " << modal->objectName().toStdString();
                    QMetaObject::invokeMethod(modal, "reject");
                }
            });
            vigia.start(10000);
            conducao.segue(m, o, t.aberta);
            vigia.stop();
            seguiu = true;
            assenta();
            QStringList avisos;
            for (const auto& s : mensagens::shown())
                avisos << s.prompt;
            const qsizetype contados = avisos.count(aviso);
            EXPECT_FALSE(travou) << "the road ran the open window's modal loop again";
            ASSERT_TRUE(w && Forms::find(t.aberta) == w && w->isVisible() && !qobject_cast<Form*>(w.data())->isUnloading())
                << "the road closed the window open further back; shown: " << avisos.join(QStringLiteral(" / ")).toStdString();
            EXPECT_EQ(diferencas(negocio, m.arquivo(Banco::Negocio)).toStdString(), "");
            EXPECT_EQ(diferencas(portal, m.arquivo(Banco::Portal)).toStdString(), "");
            if (caixa)
                EXPECT_EQ(textoDe(caixa).toStdString(), digitado.toStdString()) << "what was typed in the open window is gone";
            if (contados == 0 && t.modeless) {
                // The main window's way: the modeless window shown again as it stands, in front.
                EXPECT_TRUE(EsperaPeloLaco([&] { return w->isActiveWindow(); }, 2000)) << "the open window was not shown again";
                return;
            }
            if (contados == 0 && !desligados().isEmpty()) {
                for (const QString& d : desligados())
                    EXPECT_TRUE(desligadoPelaJanela(d.section(u'.', 0, 0), d.section(u'.', 1), t.aberta))
                        << d.toStdString() << " was off, but not because " << t.aberta.toStdString() << " is open";
                EXPECT_EQ(retrato(w), antes) << "the open window's record, action or input changed";
                return;
            }
            EXPECT_EQ(contados, 1) << "the user is told once that the window is open; shown: " << avisos.join(QStringLiteral(" / ")).toStdString();
            EXPECT_EQ(retrato(w), antes) << "the open window's record, action or input changed";
        };
        if (origem) {
            m.id[QStringLiteral("registro")] = registroOrigem;
            origem->abre(m, [&](QDialog* o) { segue(o); });
        } else {
            segue(nullptr);
        }
    });
    EXPECT_TRUE(seguiu) << "the road was never taken";
}

std::vector<Tentativa> todasAsTentativas()
{
    if (FilhoDaQueda())
        return {};
    const QList<Tentativa> l = tentativas();
    return {l.cbegin(), l.cend()};
}

INSTANTIATE_TEST_SUITE_P(Estradas, EstradasComJanelaAberta, ::testing::ValuesIn(todasAsTentativas()), nomeDaTentativa);

// Every road drawn from the sources has its driver, and every driver takes a road that is still there.
TEST(EstradasDosAbridores, EveryRoadHasItsDriverAndEveryDriverARoad)
{
    QSet<QString> estradas;
    for (const Tentativa& t : tentativas())
        estradas.insert(t.lugar);
    ASSERT_FALSE(estradas.isEmpty());
    for (const QString& e : estradas)
        EXPECT_TRUE(Conducoes().contains(e)) << e.toStdString() << " opens a window to hand it something: give it its driver";
    for (auto it = Conducoes().cbegin(); it != Conducoes().cend(); ++it)
        EXPECT_TRUE(estradas.contains(it.key())) << it.key().toStdString() << " opens no window any more: take its driver off";
}


// The windows' scan on a small source tree: each way an opener opens a window - the one way named by a
// literal, a constant, a variable of its own or the type it loads, the dispatcher of the context it sets,
// a function of its file that opens the window its text parameter names, the name a function of its file
// answers, the names its callers hand it, and a load whose name it does not write (every window it names
// but where it looks one up) - and a window it only finds open, and a window it shows modeless.
TEST(EstradasDosAbridores, TheWindowsScanTellsWhatAnOpenerOpensFromWhatItOnlyFinds)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    const auto grava = [&](const char* nome, const char* texto) {
        QFile f(raiz.filePath(QLatin1String(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    };
    grava("frmEditor.cpp",
          "REGISTRA_EDITOR(ctE, frmE, [](frmE* f, long acao, long id) {\n"
          "    f->DefineAcao(acao, id);\n"
          "});\n");
    grava("frmLista.cpp",
          "const QString kB = QStringLiteral(\"frmB\");\n"
          "\n"
          "QString janelaDoItem(const QString& item)\n"
          "{\n"
          "    if (item == u\"mnuG\") return QStringLiteral(\"frmG\");\n"
          "    return QString();\n"
          "}\n"
          "\n"
          "void frmLista::literal()\n"
          "{\n"
          "    auto* f = CarregaJanelaLivre(QStringLiteral(\"frmA\"));\n"
          "    f->RecebeA(1);\n"
          "}\n"
          "\n"
          "void frmLista::constante()\n"
          "{\n"
          "    if (!JanelaLivre(kB))\n"
          "        return;\n"
          "    QMetaObject::invokeMethod(Forms::load(kB), \"RecebeB\");\n"
          "}\n"
          "\n"
          "void frmLista::variavel()\n"
          "{\n"
          "    const QString nome = QStringLiteral(\"frmC\");\n"
          "    Form* f = CarregaJanelaNova(nome);\n"
          "    f->setProperty(\"lngC\", 1);\n"
          "}\n"
          "\n"
          "void frmLista::tipo()\n"
          "{\n"
          "    auto* f = CarregaJanelaLivre<frmD>(m_nome);\n"
          "    f->DefineD(1);\n"
          "}\n"
          "\n"
          "void frmLista::despacho()\n"
          "{\n"
          "    lngContextoTela = ctE;\n"
          "    if (Form* f = AbreEditorRegistro(aeEditar, m_id))\n"
          "        QMetaObject::invokeMethod(f, \"RecebeIdEmpresa\");\n"
          "    lngContextoTela = ctLista;\n"
          "}\n"
          "\n"
          "Form* frmLista::abreNovo(const QString& nome)\n"
          "{\n"
          "    return CarregaJanelaLivre(nome);\n"
          "}\n"
          "\n"
          "void frmLista::ajudante()\n"
          "{\n"
          "    Form* f = abreNovo(QStringLiteral(\"frmF\"));\n"
          "    f->RecebeF(1);\n"
          "}\n"
          "\n"
          "void frmLista::devolvida(const QString& item)\n"
          "{\n"
          "    const QString janela = janelaDoItem(item);\n"
          "    Form* f = CarregaJanelaLivre(janela);\n"
          "    f->setProperty(\"lngG\", 1);\n"
          "}\n"
          "\n"
          "void frmLista::achaSo()\n"
          "{\n"
          "    Form* f = Forms::find(QStringLiteral(\"frmH\"));\n"
          "    f->RecebeH(1);\n"
          "}\n"
          "\n"
          "void frmLista::semModal()\n"
          "{\n"
          "    auto* f = Forms::get<frmI>(QStringLiteral(\"frmI\"));\n"
          "    f->RecebeI(1);\n"
          "    f->show();\n"
          "}\n"
          "\n"
          "void frmLista::semNome(const Comando& c)\n"
          "{\n"
          "    const QString nome = QLatin1String(c.janela);\n"
          "    Form* f = Forms::load(nome);\n"
          "    if (nome == u\"frmK\")\n"
          "        f->RecebeK(1);\n"
          "    if (VerificaFormCarregado(QStringLiteral(\"frmL\")))\n"
          "        f->RecebeL(1);\n"
          "    ExibeForm(*f, c.modal);\n"
          "}\n");
    grava("modDialogos.cpp",
          "bool AbreDialogo(const QString& nomeForm, short origem)\n"
          "{\n"
          "    auto* d = CarregaJanelaLivre<Dialogo>(nomeForm);\n"
          "    d->RecebeFormOrigem(origem);\n"
          "    ExibeForm(*d, true);\n"
          "    return true;\n"
          "}\n");
    grava("frmEmpresa.cpp",
          "void frmEmpresa::cmdGrupo_Click()\n"
          "{\n"
          "    (void)AbreDialogo(QStringLiteral(\"frmJ\"), 1);\n"
          "}\n");
    QStringList formularios;
    for (const char* f : {"frmA", "frmB", "frmC", "frmD", "frmE", "frmF", "frmG", "frmH", "frmI", "frmJ", "frmK", "frmL", "frmLista"})
        formularios << QLatin1String(f);
    QMap<QString, QString> achados;
    for (const Abridor& a : AbridoresDeJanelas(raiz.path(), formularios)) {
        const JanelasDeUmAbridor j = JanelasDoAbridor(a, raiz.path(), formularios);
        achados.insert(a.lugar, j.abre.join(u',') + u'|' + j.acha.join(u',') + (j.modeless ? QStringLiteral("|modeless") : QString()));
    }
    const QMap<QString, QString> esperados = {
        {QStringLiteral("frmEditor.cpp:REGISTRA_EDITOR"), QStringLiteral("frmE|")},
        {QStringLiteral("frmLista.cpp:frmLista::literal"), QStringLiteral("frmA|")},
        {QStringLiteral("frmLista.cpp:frmLista::constante"), QStringLiteral("frmB|")},
        {QStringLiteral("frmLista.cpp:frmLista::variavel"), QStringLiteral("frmC|")},
        {QStringLiteral("frmLista.cpp:frmLista::tipo"), QStringLiteral("frmD|")},
        {QStringLiteral("frmLista.cpp:frmLista::despacho"), QStringLiteral("frmE|")},
        {QStringLiteral("frmLista.cpp:frmLista::ajudante"), QStringLiteral("frmF|")},
        {QStringLiteral("frmLista.cpp:frmLista::devolvida"), QStringLiteral("frmG|")},
        {QStringLiteral("frmLista.cpp:frmLista::achaSo"), QStringLiteral("|frmH")},
        {QStringLiteral("frmLista.cpp:frmLista::semModal"), QStringLiteral("frmI||modeless")},
        {QStringLiteral("frmLista.cpp:frmLista::semNome"), QStringLiteral("frmK|frmL|modeless")},
        {QStringLiteral("modDialogos.cpp:AbreDialogo"), QStringLiteral("frmJ|")},
    };
    EXPECT_EQ(achados, esperados);
}

} // namespace estradas
