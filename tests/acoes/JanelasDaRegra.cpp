#include "JanelasDaRegra.h"
#include "EsperaPeloLaco.h"

#include "FechaModaisAlheios.h"
#include "InventarioEscritas.h"
#include "ListasDaRegra.h"
#include "TextoPDF.h"

#include "billing/invoices/modCondPgto.h"
#include "contracts/registry/frmNegociaContrato.h"
#include "contracts/registry/frmReajustes.h"
#include "contracts/registry/frmRescisao.h"
#include "customers/lookup/frmSearch.h"
#include "market/frmParContratos.h"
#include "portal/commands/frmCmdAnalise.h"
#include "portal/commands/frmCmdFreqUpload.h"
#include "portal/commands/frmCmdRecuperaMM.h"
#include "portal/gateways/frmDetalhesGW.h"
#include "portal/gateways/frmHistoricoGW.h"
#include "portal/gateways/modExibeGateways.h"
#include "portal/groups/frmGrupoKPZ.h"
#include "portal/groups/frmRateioConfig.h"
#include "portal/points/frmIntFaturas.h"
#include "portal/points/frmManutencao.h"
#include "portal/users/frmAgendaTarefa.h"
#include "production/frmBaixaOP.h"
#include "service/frmStatSATs.h"
#include "shell/frmDireitos.h"
#include "shell/frmLoginUsuario.h"
#include "shell/frmUpdate.h"
#include "core/forms/frmDetalhesTabela.h"
#include "core/app/Globals.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modAguarde.h"
#include "shell/frmListaUsers.h"
#include "shell/frmMudaSenha.h"
#include "shell/modExibeForm.h"

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace janelas {

namespace {

using acoes::Banco;
using acoes::EditoresDaRegra;
using acoes::n;

// Lets the window finish what its showing started (its activation, timers of zero).
void assenta()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// A button of the window pressed with the mouse, as its user presses it.
void aperta(QWidget* janela, const char* botao)
{
    auto* b = janela->findChild<QAbstractButton*>(QLatin1String(botao));
    ASSERT_NE(b, nullptr) << botao;
    QTest::mouseClick(b, Qt::LeftButton);
    assenta();
}

// What a window's user does first once it is up (its search), and what is handed to it before.
using Passo = std::function<void(Mundo&, Form*)>;

// A window the main menu opens: `lngContextoTela` as its entry sets it (-1: left alone), the wait box
// for the entries that show it, loaded, handed what the entry hands it, shown through the launcher;
// then its user's first step, then `pronta`.
std::function<void(Mundo&, const std::function<void(QDialog*)>&)> doMenu(const QString& nome, int contexto, bool aguarde, bool modal,
                                                                         Passo prepara = {}, Passo busca = {})
{
    return [=](Mundo& m, const std::function<void(QDialog*)>& pronta) {
        const FechaModaisAlheios fecha({nome, QStringLiteral("VisualizacaoRelatorio")});
        if (contexto >= 0)
            lngContextoTela = contexto;
        if (aguarde)
            MostraAguarde(QString(), false);
        Form* f = Forms::load(nome);
        ASSERT_NE(f, nullptr) << nome.toStdString();
        if (prepara)
            prepara(m, f);
        // A window that could not read what it shows may close itself: it is then no longer there to act on.
        const QPointer<Form> vivo(f);
        const auto age = [&](QDialog*) {
            assenta();
            if (busca && vivo)
                busca(m, vivo);
            if (vivo)
                pronta(vivo);
        };
        if (modal) {
            mensagens::onNextModal(nome, age);
            ExibeForm(*f, true);
        } else {
            ExibeForm(*f, false);
            // It may close itself while it activates; one that never activates is read as it stands.
            (void)EsperaPeloLaco([&vivo] { return !vivo || vivo->isActiveWindow(); }, 5000);
            age(f);
        }
    };
}

// The search run as its user runs it: a button pressed.
Passo botao(const char* nome)
{
    return [nome](Mundo&, Form* f) { aperta(f, nome); };
}

// A text typed into a box of the window, then the search button pressed.
Passo digitaEBusca(const char* caixa, const char* texto, const char* botao)
{
    return [=](Mundo&, Form* f) {
        auto* e = f->findChild<QLineEdit*>(QLatin1String(caixa));
        ASSERT_NE(e, nullptr) << caixa;
        e->setText(QString::fromUtf8(texto));
        aperta(f, botao);
    };
}

// A window another window opens modal: loaded, handed what its opener hands it, shown modal; its user's
// first step, then `pronta`.
std::function<void(Mundo&, const std::function<void(QDialog*)>&)> porNome(const QString& nome, Passo prepara = {}, Passo busca = {})
{
    return [=](Mundo& m, const std::function<void(QDialog*)>& pronta) {
        const FechaModaisAlheios fecha({nome, QStringLiteral("VisualizacaoRelatorio")});
        Form* f = Forms::load(nome);
        ASSERT_NE(f, nullptr) << nome.toStdString();
        if (prepara)
            prepara(m, f);
        const QPointer<Form> vivo(f);
        mensagens::onNextModal(nome, [&](QDialog*) {
            assenta();
            if (busca && vivo)
                busca(m, vivo);
            if (vivo)
                pronta(vivo);
        });
        if (vivo && Forms::isLoaded(nome))
            f->exec();
        Forms::unload(nome);
    };
}

// A window the program shows without waiting for it (no modal loop): loaded, prepared as its opener
// does, shown, and handed over once its showing settled.
std::function<void(Mundo&, const std::function<void(QDialog*)>&)> mostrada(const QString& nome, Passo prepara = {})
{
    return [=](Mundo& m, const std::function<void(QDialog*)>& pronta) {
        Form* f = Forms::load(nome);
        ASSERT_NE(f, nullptr) << nome.toStdString();
        if (prepara)
            prepara(m, f);
        const QPointer<Form> vivo(f);
        if (vivo)
            vivo->show();
        assenta();
        if (vivo)
            pronta(vivo);
    };
}

// A window a routine of the program opens modal (the routine loads it and hands it its values).
std::function<void(Mundo&, const std::function<void(QDialog*)>&)> porFuncao(const QString& nome, std::function<void(Mundo&)> abre,
                                                                            Passo busca = {})
{
    return [=](Mundo& m, const std::function<void(QDialog*)>& pronta) {
        const FechaModaisAlheios fecha({nome, QStringLiteral("VisualizacaoRelatorio")});
        mensagens::onNextModal(nome, [&](QDialog* d) {
            const QPointer<QDialog> vivo(d);
            assenta();
            if (busca && vivo)
                busca(m, qobject_cast<Form*>(d));
            if (vivo)
                pronta(vivo);
        });
        abre(m);
    };
}

// The search of a list window run by a key of its button bar, as its user clicks it.
Passo barra(const char* chave)
{
    return [chave](Mundo&, Form* f) {
        auto* a = f->findChild<QAction*>(QLatin1String(chave));
        ASSERT_NE(a, nullptr) << chave;
        a->trigger();
        assenta();
    };
}

// A report as its user prints it: the button pressed; the preview it opens is read as the program
// would print it, its text kept in the program folder as "relatorio.txt" (what the run ends with).
Exportacao relatorio(const QStringList& lugares, const char* botaoImprime)
{
    return {QStringLiteral("relatório"), lugares, [botaoImprime](Mundo&, QDialog* d) {
                mensagens::onNextModal(QStringLiteral("VisualizacaoRelatorio"), [](QDialog* previa) {
                    QTemporaryDir pasta;
                    const QString pdf = pasta.filePath(QStringLiteral("relatorio.pdf"));
                    QPrinter impressora(QPrinter::HighResolution);
                    impressora.setOutputFormat(QPrinter::PdfFormat);
                    impressora.setOutputFileName(pdf);
                    EXPECT_TRUE(QMetaObject::invokeMethod(previa, "paintRequested", Qt::DirectConnection, Q_ARG(QPrinter*, &impressora)));
                    impressora.newPage();
                    QFile texto(QDir(ProgramFolder()).filePath(QStringLiteral("relatorio.txt")));
                    if (texto.open(QIODevice::WriteOnly))
                        texto.write(TextoDoPDF(pdf).toUtf8());
                    previa->reject();
                });
                aperta(d, botaoImprime);
            }};
}

// The CSV export of a list: the picture pressed, the question answered "Sim".
Exportacao csv(const QStringList& lugares, const char* figura = "imgExcel")
{
    return {QStringLiteral("CSV"), lugares, [figura](Mundo&, QDialog* d) {
                mensagens::queueAnswer(vbYes);
                aperta(d, figura);
            }};
}

} // namespace

void SemeiaMundo(Mundo& m)
{
    EditoresDaRegra e(m);
    e.semeiaMundo();
    e.guarda();
    const long acme = m.id[QStringLiteral("editores.empresa")];
    const long beta = m.id[QStringLiteral("editores.vizinha")];
    const long ana = m.id[QStringLiteral("editores.ana")];
    const QString hoje = FormatDateSQL(rt::Date(), 2, true);
    const QString mesPassado = FormatDateSQL(rt::DataHora(QDate::currentDate().addMonths(-1)), 2, true);
    m.contato(acme, QStringLiteral("Ana Principal"), true);
    m.contato(acme, QStringLiteral("Bruno"));
    m.contato(beta, QStringLiteral("Carla"), true);
    m.negocio(QStringLiteral("UPDATE QVR_AUTORES SET WEBGERENTEID=7 WHERE IDAutor=") + n(ana));
    m.negocio(QStringLiteral("UPDATE QVR_EMPRESAS SET VENDAS_ANO1=0, VENDAS_ANO2=0, VENDAS_ANO3=0, CONTRATOS_ANO1=0, CONTRATOS_ANO2=0, "
                             "CONTRATOS_ANO3=0, SATS_ANO1=0, SATS_ANO2=0, SATS_ANO3=0"));
    m.negocio(QStringLiteral("UPDATE QVR_EMPRESAS SET VENDAS_ANO1=1500, CONTRATOS_ANO1=2 WHERE IDEMPRESA=") + n(acme));
    // Acme gives technical support: a franchise contract under a model that gives it; the monitoring
    // contract of Beta is supported by Acme.
    const long modelo = m.negocio(QStringLiteral("INSERT INTO QVR_MODELOSCONTRATOS (Descr_Mod_Contrato, ATIVO, ORDEM, PRESTA_SUPORTE, "
                                                 "RECEBE_COMISSAO) VALUES ('Parceiro', 1, 1, 1, 1)"));
    for (int servico = 1; servico <= 2; ++servico)
        m.negocio(QStringLiteral("INSERT INTO QVR_PRECOSCONTRATOS (ID_ModeloContrato, CodigoServico, Taxa_Adesao, Nota_Fiscal, Valor_Mensalidade) "
                                 "VALUES (")
                  + n(modelo) + QStringLiteral(", ") + n(servico) + QStringLiteral(", 450, 120, ") + n(80 + servico) + u')');
    m.negocio(QStringLiteral("UPDATE QVR_CONTRATOS SET Modelo_Contrato=") + n(modelo)
              + QStringLiteral(" WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT=0"));
    m.negocio(QStringLiteral("UPDATE QVR_CONTRATOS SET IDEMPRESA_SUPORTE=") + n(acme) + QStringLiteral(", PASSEVIP_ATIVO=1 WHERE NUM_CONTRATO_CONT=70"));
    // Franchises of the portal, three that use the program, with gateways and points of their own; Norte's
    // gateway serves Beta's monitoring contract.
    for (const auto& [codigo, nome] : QList<std::pair<int, const char*>>{{10, "Norte"}, {30, "Sul"}, {50, "Leste"}}) {
        m.portal(QStringLiteral("INSERT INTO Franquias (CodigoFranquia, NomeFranquia, USAGESTRIX) VALUES (") + n(codigo) + QStringLiteral(", '")
                 + QLatin1String(nome) + QStringLiteral("', 1)"));
        const long gw = e.gatewayComPonto(QStringLiteral("GW ") + QLatin1String(nome), 1000 + codigo);
        m.portal(QStringLiteral("UPDATE CONTROLLERS SET CODIGODONO=") + n(codigo) + QStringLiteral(", CT_DataInicio=") + acoes::data(2020, 1, 1)
                 + QStringLiteral(", CT_DataFinal=") + acoes::data(1900, 1, 1) + QStringLiteral(", CT_Pts_Concessionaria=2 WHERE CONTROLLERID=")
                 + n(gw));
        m.portal(QStringLiteral("UPDATE SUBSTATIONS SET CODIGODONO=") + n(codigo) + QStringLiteral(", CODIGOFRANQUIA=") + n(codigo)
                 + QStringLiteral(", LASTUPDATE=") + mesPassado + QStringLiteral(" WHERE CONTROLLERID=") + n(gw));
        const long grupo = m.portal(QStringLiteral("INSERT INTO GRUPOS (GROUPSNAME, CODIGODONO) VALUES ('Grupo ") + QLatin1String(nome)
                                    + QStringLiteral("', ") + n(codigo) + u')');
        m.portal(QStringLiteral("INSERT INTO GRUPO (GroupID, SUBSTATIONID) SELECT ") + n(grupo)
                 + QStringLiteral(", SUBSTATIONID FROM SUBSTATIONS WHERE CONTROLLERID=") + n(gw));
        // Last seen today at midnight, not at the clock's time: the user's editor shows it to the minute.
        m.portal(QStringLiteral("INSERT INTO Usuarios (UsersName, UsersPWDMD5, UsersType, UsersEMail, UsersDataSenha, UsersLastDate, CODIGODONO) "
                                "VALUES ('usuario.")
                 + QString::fromLatin1(nome).toLower() + QStringLiteral("', 'abc', 0, 'u@x.com', ") + acoes::data(1900, 1, 1) + QStringLiteral(", ")
                 + hoje + QStringLiteral(", ") + n(codigo) + u')');
        m.portal(QStringLiteral("INSERT INTO TAREFAS (EVENTO, SUBSTATIONID, SUBSTATIONNAME, DATAEVENTO, STATUS, DATAINTRODUCAO, CONTROLLERNAME) "
                                "SELECT 4, SUBSTATIONID, SUBSTATIONNAME, ")
                 + hoje + QStringLiteral(", 10, ") + hoje + QStringLiteral(", 'GW ") + QLatin1String(nome)
                 + QStringLiteral("' FROM SUBSTATIONS WHERE CONTROLLERID=") + n(gw));
        m.portal(QStringLiteral("INSERT INTO GWDIAG (CONTROLLERID, TS, EMALARME, TIMEOUT, POWERON, AUT) VALUES (") + n(gw) + QStringLiteral(", ")
                 + hoje + QStringLiteral(", ") + n(codigo) + QStringLiteral(", 1, 2, 3)"));
        m.id[QStringLiteral("gw.") + QString::fromLatin1(nome).toLower()] = gw;
    }
    const long contrato70 = m.le(Banco::Negocio, QStringLiteral("SELECT ID_CONTRATO FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=70")).toLong();
    m.negocio(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(m.id[QStringLiteral("gw.norte")])
              + QStringLiteral(" WHERE ID_CONTRATO=") + n(contrato70));
    m.portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(contrato70) + QStringLiteral(", CT_NumContratoQRN=70 WHERE CONTROLLERID=")
             + n(m.id[QStringLiteral("gw.norte")]));
    m.id[QStringLiteral("grupo.norte")] = m.le(Banco::Portal, QStringLiteral("SELECT GROUPSID FROM GRUPOS WHERE GROUPSNAME='Grupo Norte'")).toLong();
    m.id[QStringLiteral("gw.programado")] = e.gatewayProgramado();
    // A gateway marked defective.
    const long queimado = e.gatewayComPonto(QStringLiteral("GW Queimado"), 1099);
    m.portal(QStringLiteral("UPDATE CONTROLLERS SET PERDATOTAL=3 WHERE CONTROLLERID=") + n(queimado));
    m.id[QStringLiteral("gw.queimado")] = queimado;
    // What the billing, offer and reference lists show.
    m.negocio(QStringLiteral("INSERT INTO QVR_FATCONTRATOS (NUM_CONTRATO, NUM_ANEXO, DATA_FATURA, ID_EMPRESA, VALOR_NOMINAL, VALOR_REAL, "
                             "INICIO_PERIODO, FINAL_PERIODO, DESCRICAO) VALUES (120, 6, ")
              + hoje + QStringLiteral(", ") + n(acme) + QStringLiteral(", 500, 500, ") + mesPassado + QStringLiteral(", ") + hoje
              + QStringLiteral(", 'Mensalidade')"));
    m.negocio(QStringLiteral("INSERT INTO QVR_CONTAS_CORRENTES (IDEMPRESA, DATA_MOV, NUM_CONTRATO, NUM_ANEXO, DESCRICAO, VALOR_MOV, TIPO) VALUES (")
              + n(acme) + QStringLiteral(", ") + mesPassado + QStringLiteral(", 120, 6, 'Visita', 80, 0)"));
    m.negocio(QStringLiteral("INSERT INTO QVR_TIPO_PRODUTOS (ID_TipoProduto, DescricaoProduto, DestinatarioEmail, AvisaFilial, ATIVO) "
                             "VALUES (1, 'Telemedição', 'vendas@q.com', 0, 1)"));
    m.negocio(QStringLiteral("INSERT INTO QVR_FILIAIS (ID_Filial, NomeFilial, DestinatarioEmail, ATIVA) VALUES (1, 'Sul', 'sul@q.com', 1)"));
    m.negocio(QStringLiteral("INSERT INTO QVR_OFERTAS (NumOferta, TipoOferta, IDEmpresa, IDClienteFinal, RamoAtividade, CanalVenda, Estado, "
                             "NomeProjeto, DataPedido, DataEmissao, ValorOferta, TipoEnvio, IDAutor, Status, DataUpdate, ValorNegociado, "
                             "Filial, TipoProduto, ID_Pessoa_Contato, IDCriadaPor) VALUES ('M3.09.24.03.0001', 1, ")
              + n(acme) + QStringLiteral(", 0, 0, 0, 'SP', 'Projeto', ") + mesPassado + QStringLiteral(", ") + mesPassado
              + QStringLiteral(", 2500, 1, ") + n(ana) + QStringLiteral(", 0, ") + mesPassado + QStringLiteral(", 0, 1, 1, 0, ") + n(ana) + u')');
    for (const char* banco : {"N", "P"}) {
        const auto faz = [&](const QString& sql) { banco[0] == 'N' ? m.negocio(sql) : m.portal(sql); };
        faz(QStringLiteral("INSERT INTO FERIADOS (DIA) VALUES (") + FormatDateSQL(rt::DataHora(QDate(QDate::currentDate().year(), 12, 25)), 2, true)
            + u')');
        for (int i = 1; i <= 3; ++i)
            faz(QStringLiteral("INSERT INTO SERIES_ECONOMICAS (Data_Serie, IGPM_FGV, INPC_IBGE, DOLAR_COM, IPC_FIPE, IPCA_IBGE) VALUES (")
                + FormatDateSQL(rt::DataHora(QDate::currentDate().addMonths(-i)), 2, true) + QStringLiteral(", 1.1, 0.5, 5.2, 1.3, 0.4)"));
    }
    m.negocio(QStringLiteral("INSERT INTO CCEE_LISTA_PAR_CONTRATUAIS (NomeParametro) VALUES ('Preço base')"));
    m.portal(QStringLiteral("INSERT INTO DEL_ASSET (ASSET_ID, ASSET_TYPE, CREATED_ON, DEL_STATUS, MESSAGE) VALUES (77, 1, ") + mesPassado
             + QStringLiteral(", 1, 'ok')"));
}

void SemeiaSob(const logins::TipoLogin& tipo, const Janela& j, Mundo& m)
{
    logins::EntraComo(tipo);
    // The payment conditions are read once per run of the program: every run reads them, as the first
    // window of a program does.
    DescartaCondicoesPgto();
    SemeiaMundo(m);
    if (j.semeia)
        j.semeia(m);
    logins::DepoisDaSemeadura(tipo);
    logins::AdotaLinhas(tipo, m.dbs.business(), m.dbs.portal());
}

QList<Janela> JanelasDaRegra()
{
    QList<Janela> r;
    const auto janela = [&r](const char* form, std::function<void(Mundo&, const std::function<void(QDialog*)>&)> abre,
                             QList<Exportacao> exportacoes = {}, std::function<void(Mundo&)> semeia = {}) {
        r << Janela{QLatin1String(form), std::move(semeia), std::move(abre), std::move(exportacoes)};
    };
    const auto menu = [&](const char* form, int contexto, bool aguarde, Passo busca = {}, QList<Exportacao> exportacoes = {},
                          Passo prepara = {}) {
        janela(form, doMenu(QLatin1String(form), contexto, aguarde, false, std::move(prepara), std::move(busca)), std::move(exportacoes));
    };
    const auto modal = [&](const char* form, Passo prepara = {}, Passo busca = {}, QList<Exportacao> exportacoes = {},
                           std::function<void(Mundo&)> semeia = {}) {
        janela(form, porNome(QLatin1String(form), std::move(prepara), std::move(busca)), std::move(exportacoes), std::move(semeia));
    };
    const auto lugar = [](const char* l) { return QStringList{QLatin1String(l)}; };

    // The windows of the main menu, each searched as its user searches first.
    menu("frmListaEmps2", ctEmpresas, false, botao("cmdBuscar"),
         {csv(lugar("customers/lookup/frmListaEmps2.cpp:frmListaEmps2::frmListaEmps2"))});
    menu("frmListContatos", ctAgenda, false, digitaEBusca("txtContato", "*", "cmdBuscar"),
         {csv(lugar("customers/lookup/frmListContatos.cpp:frmListContatos::frmListContatos"))});
    menu("frmListaProds", ctProdutos, true, botao("cmdBuscar"), {csv(lugar("production/frmListaProds.cpp:frmListaProds::frmListaProds"))});
    menu("frmFranquias", -1, true, botao("cmdOK"),
         {csv(lugar("core/grid/QuadroLista.cpp:QuadroLista::exporta")),
          // A search by a contract model writes the e-mail addresses of its holders' contacts to a file.
          {QStringLiteral("e-mails"), lugar("sales/frmFranquias.cpp:frmFranquias::BuscaFranquias"), [](Mundo&, QDialog* d) {
               auto* modelo = d->findChild<QComboBox*>(QStringLiteral("cboModContrato"));
               ASSERT_NE(modelo, nullptr);
               const int parceiro = modelo->findText(QStringLiteral("Parceiro"));
               if (parceiro < 0)
                   return;   // the models could not be read: there is no model to search by
               modelo->setCurrentIndex(parceiro);
               aperta(d, "cmdOK");
           }}});
    menu("frmSeriesEconomicas", -1, false, {}, {csv(lugar("core/grid/QuadroLista.cpp:QuadroLista::exporta"))});
    menu("frmListaUsers", -1, false, {}, {csv(lugar("shell/frmListaUsers.cpp:frmListaUsers::frmListaUsers"))},
         [](Mundo&, Form* f) { qobject_cast<frmListaUsers*>(f)->RecebeConexaoBD(cnLocal); });
    menu("frmMudaSenha", -1, false, {}, {}, [](Mundo&, Form* f) { qobject_cast<frmMudaSenha*>(f)->RecebeConexaoBD(cnLocal); });
    menu("frmListaParCont", -1, false, {}, {csv(lugar("core/grid/QuadroLista.cpp:QuadroLista::exporta"))});
    menu("frmSubstations", -1, true, botao("cmdOK"), {csv(lugar("portal/points/frmSubstations.cpp:frmSubstations::frmSubstations"))});
    menu("frmGateways", -1, true, botao("cmdOK"), {csv(lugar("portal/gateways/frmGateways.cpp:frmGateways::frmGateways"))});
    menu("frmQueimados", -1, true, botao("cmdOK"), {csv(lugar("portal/gateways/frmQueimados.cpp:frmQueimados::frmQueimados"))});
    menu("frmListaGruposKPZ", -1, false, botao("cmdBuscar"),
         {csv(lugar("portal/users/frmListaGruposKPZ.cpp:frmListaGruposKPZ::frmListaGruposKPZ"))},
         [](Mundo&, Form* f) { QMetaObject::invokeMethod(f, "DefineUsuario", Q_ARG(long, 0L), Q_ARG(QString, QString())); });
    menu("frmContratosWeb", -1, true, botao("cmdOK"), {csv(lugar("portal/users/frmContratosWeb.cpp:frmContratosWeb::frmContratosWeb"))});
    menu("frmListaUsersKPZ", -1, true, digitaEBusca("txtNomeUserKPZ", "*", "cmdBuscar"),
         {csv(lugar("core/grid/QuadroLista.cpp:QuadroLista::exporta"))});
    janela("frmTrocaGateway", doMenu(QStringLiteral("frmTrocaGateway"), -1, false, true));
    janela("frmTransfDados", doMenu(QStringLiteral("frmTransfDados"), -1, false, true));
    menu("frmGerEmails", -1, false);
    janela("frmImportaHistoricoDemandasXLS", porNome(QStringLiteral("frmImportaHistoricoDemandasXLS")));
    menu("frmGwOffLineByGroup", -1, false, botao("btnSearch"),
         {csv(lugar("core/grid/QuadroLista.cpp:QuadroLista::exporta"))});
    menu("frmDELcontroller", -1, false);
    menu("frmListaContratos", ctContratos, true, botao("cmdBuscaContrato"),
         {csv(lugar("core/grid/QuadroLista.cpp:QuadroLista::exporta"))});
    menu("frmRanking", -1, false, botao("cmdOK"), {csv(lugar("core/grid/QuadroLista.cpp:QuadroLista::exporta"))});
    menu("frmFaturasEmit", -1, true, {}, {csv(lugar("core/grid/QuadroLista.cpp:QuadroLista::exporta"))});
    menu("frmSuporte", -1, false, {}, {csv(lugar("core/grid/QuadroLista.cpp:QuadroLista::exporta"))});
    menu("frmListAllOrdemProducao", ctListaProducao, true, barra("OPPENDE"),
         {csv(lugar("core/grid/QuadroLista.cpp:QuadroLista::exporta"))});
    menu("frmSATs", -1, true, botao("cmdBuscaSATs"), {csv(lugar("core/grid/QuadroLista.cpp:QuadroLista::exporta"))},
         [](Mundo&, Form* f) { f->setProperty("lngIDEmpresa", QVariant::fromValue<qlonglong>(0)); });
    menu("frmOfertas", -1, true, botao("cmdBuscaOfertas"), {csv(lugar("core/grid/QuadroLista.cpp:QuadroLista::exporta"))});
    menu("frmModContratos", -1, false, {}, {csv(lugar("contracts/franchise/frmModContratos.cpp:frmModContratos::cmdPlanilha_Click"))});
    menu("frmContractVsWeb", -1, false, {}, {csv(lugar("core/grid/QuadroLista.cpp:QuadroLista::exporta"))});
    menu("frmIndicadores", -1, false, botao("cmdOK"), {csv(lugar("sales/frmIndicadores.cpp:frmIndicadores::imgExcel_Click"))});
    menu("frmPrecosMAE", -1, false, botao("cmdOK"), {csv(lugar("market/frmPrecosMAE.cpp:frmPrecosMAE::imgExcel_Click"))});
    menu("frmFeriados", -1, false, {}, {csv(lugar("core/grid/QuadroLista.cpp:QuadroLista::exporta"))});
    menu("frmPesquisa", -1, false);
    janela("frmReajustes", porFuncao(QStringLiteral("frmReajustes"), [](Mundo&) {
               const QDate hoje = QDate::currentDate();
               ExibeFormReajustes(0.0, rt::DataHora(QDate(hoje.year() - 1, 1, 1)), rt::Now(), 1, 2);
           }));
    janela("frmBancoDados2", doMenu(QStringLiteral("frmBancoDados2"), -1, false, true));

    // The windows other windows open, each through its opening protocol, on a record of the world.
    const auto empresa = [](Mundo& m) { return m.id.value(QStringLiteral("editores.empresa")); };
    const auto invoca = [](Form* f, const char* metodo, long valor) {
        EXPECT_TRUE(QMetaObject::invokeMethod(f, metodo, Qt::DirectConnection, Q_ARG(long, valor))) << metodo;
    };
    const auto ponto = [](Mundo& m, const char* gw) {
        return m.le(Banco::Portal, QStringLiteral("SELECT MIN(SUBSTATIONID) FROM SUBSTATIONS WHERE CONTROLLERID=")
                                       + n(m.id.value(QLatin1String(gw))))
            .toLong();
    };
    const auto contrato = [](Mundo& m, long numero) {
        return m.le(Banco::Negocio, QStringLiteral("SELECT ID_CONTRATO FROM QVR_CONTRATOS WHERE NUM_ANEXO_CONT=0 AND NUM_CONTRATO_CONT=") + n(numero))
            .toLong();
    };
    modal("frmContratos", [=](Mundo& m, Form* f) {
        lngContextoTela = ctContratos;
        invoca(f, "RecebeIdEmpresaContratos", empresa(m));
    }, {}, {csv(lugar("contracts/registry/frmContratos.cpp:frmContratos::exporta"))});
    modal("frmContasCorrentes", [=](Mundo& m, Form* f) { invoca(f, "RecebeEmpresa", empresa(m)); }, {},
          {csv(lugar("billing/accounts/frmContasCorrentes.cpp:frmContasCorrentes::frmContasCorrentes"))});
    modal("frmListOrdemProd", [=](Mundo& m, Form* f) {
        lngContextoTela = ctOrdensProducao;
        invoca(f, "RecebeIdEmpresaOrdemProd", empresa(m));
        EXPECT_TRUE(QMetaObject::invokeMethod(f, "RecebeNomeEmpresaOP", Qt::DirectConnection, Q_ARG(QString, QStringLiteral("Acme"))));
    }, botao("cmdBuscar"), {csv(lugar("production/frmListOrdemProd.cpp:frmListOrdemProd::frmListOrdemProd"))});
    modal("frmHistFaturas", [=](Mundo& m, Form* f) { invoca(f, "RecebeEmpresa", empresa(m)); }, {},
          {csv(lugar("billing/invoices/frmHistFaturas.cpp:frmHistFaturas::imgExcel_Click"))});
    modal("frmTipoPrint");
    modal("frmEtiqueta", [=](Mundo& m, Form* f) { invoca(f, "RecebeIdEmpresaEtiq", empresa(m)); }, {},
          {relatorio(lugar("customers/lookup/frmEtiqueta.cpp:frmEtiqueta::cmdImprime_Click"), "cmdImprime")});
    modal("frmContratosOpcoes", [=](Mundo& m, Form* f) { invoca(f, "RecebeEmpresa", empresa(m)); });
    janela("frmDetalhesGW", porFuncao(QStringLiteral("frmDetalhesGW"), [](Mundo& m) { ExibeFormDetalhesGW(m.id.value(QStringLiteral("gw.norte"))); },
                                      [](Mundo&, Form* f) { (void)EsperaPeloLaco([f] { return qobject_cast<frmDetalhesGW*>(f)->carregado(); }, 5000); }));
    modal("frmHistoricoGW", [](Mundo& m, Form* f) {
        auto* h = qobject_cast<frmHistoricoGW*>(f);
        h->RecebeControllerID(m.id.value(QStringLiteral("gw.queimado")));
        h->RecebeSerialNumber(1099);
    });
    modal("frmManutencao", [=](Mundo& m, Form* f) {
        auto* j = qobject_cast<frmManutencao*>(f);
        j->SubstationId = ponto(m, "gw.norte");
        j->lblControlador->setText(QStringLiteral("GW Norte"));
        j->lblSubestacao->setText(QStringLiteral("Medidor"));
    });
    modal("frmIntFaturas", [=](Mundo& m, Form* f) { qobject_cast<frmIntFaturas*>(f)->lngSubstationId = ponto(m, "gw.norte"); },
          [](Mundo&, Form* f) { (void)EsperaPeloLaco([f] { return qobject_cast<frmIntFaturas*>(f)->pontoLido(); }, 5000); });
    modal("frmSemanaMAE", [=](Mundo& m, Form* f) {
        EXPECT_TRUE(QMetaObject::invokeMethod(f, "PassaParametros", Qt::DirectConnection, Q_ARG(long, ponto(m, "gw.norte")),
                                              Q_ARG(QString, QStringLiteral("Medidor"))));
    }, {}, {csv(lugar("core/grid/QuadroLista.cpp:QuadroLista::exporta"))});
    modal("frmTipoSMS", [](Mundo&, Form* f) {
        f->setProperty("ControllerSerialNumber", QVariant::fromValue<long>(1010));
        EXPECT_TRUE(QMetaObject::invokeMethod(f, "RecebeNumTelefone", Qt::DirectConnection, Q_ARG(QString, QStringLiteral("1133334444"))));
    });
    for (const char* prog : {"frmProgGeral", "frmProgRelogio", "frmProgUpload", "frmProgMemoriaMassa", "frmProgLinha", "frmProgGMM"})
        modal(prog, [prog](Mundo& m, Form* f) {
            const long gw = m.id.value(QStringLiteral("gw.programado"));
            const bool linha = qstrcmp(prog, "frmProgLinha") == 0, gmm = qstrcmp(prog, "frmProgGMM") == 0;
            EXPECT_TRUE(linha || gmm ? QMetaObject::invokeMethod(f, "SetParam", Qt::DirectConnection, Q_ARG(long, 4242), Q_ARG(long, gw),
                                                                 Q_ARG(long, 3400), Q_ARG(long, linha ? 1L : 0L))
                                     : QMetaObject::invokeMethod(f, "SetParam", Qt::DirectConnection, Q_ARG(long, 4242), Q_ARG(long, gw),
                                                                 Q_ARG(long, 3400)));
        });
    modal("frmRateioConfig", [](Mundo& m, Form* f) { qobject_cast<frmRateioConfig*>(f)->RecebeGrupo(m.id.value(QStringLiteral("grupo.norte"))); });
    modal("frmGrupoKPZ", [](Mundo& m, Form* f) { qobject_cast<frmGrupoKPZ*>(f)->DefineGrupo(m.id.value(QStringLiteral("grupo.norte"))); }, {},
          {csv(lugar("portal/groups/frmGrupoKPZ.cpp:frmGrupoKPZ::imgExcel_Click"))});
    modal("frmNegociaContrato", [=](Mundo& m, Form* f) {
        auto* j = qobject_cast<frmNegociaContrato*>(f);
        j->DefineFormOrigem(0);
        j->DefineContrato(contrato(m, 70));
    });
    modal("frmParContratos", [](Mundo& m, Form* f) {
        qobject_cast<frmParContratos*>(f)->DefineIDParameter(
            m.le(Banco::Negocio, QStringLiteral("SELECT MIN(IDParContrato) FROM CCEE_LISTA_PAR_CONTRATUAIS")).toLong());
    });
    modal("frmLocalizaController", [](Mundo&, Form* f) {
        EXPECT_TRUE(QMetaObject::invokeMethod(f, "RecebeFormOrigem", Qt::DirectConnection, Q_ARG(short, short(1))));
        EXPECT_TRUE(QMetaObject::invokeMethod(f, "RecebeNomeGW", Qt::DirectConnection, Q_ARG(QString, QStringLiteral("GW"))));
    }, botao("cmdBuscaContrato"));
    modal("frmLocalizaSub", [](Mundo&, Form* f) {
        EXPECT_TRUE(QMetaObject::invokeMethod(f, "RecebeNomeGW", Qt::DirectConnection, Q_ARG(QString, QStringLiteral("GW"))));
    }, botao("cmdBuscaContrato"));
    modal("frmSearch", [](Mundo&, Form* f) {
        EXPECT_TRUE(QMetaObject::invokeMethod(f, "RecebeStrBusca", Qt::DirectConnection, Q_ARG(QString, QStringLiteral("A"))));
    }, {}, {csv(lugar("customers/lookup/frmSearch.cpp:frmSearch::frmSearch"))});
    // The search's result, opened by the customer search's "Pesquisar".
    janela("frmResultPesq", [](Mundo& m, const std::function<void(QDialog*)>& pronta) {
        doMenu(QStringLiteral("frmPesquisa"), -1, false, false, {}, botao("cmdBuscar"))(m, [&](QDialog*) {
            assenta();
            if (Form* f = Forms::find(QStringLiteral("frmResultPesq")))
                pronta(f);
        });
    }, {csv(lugar("customers/lookup/frmResultPesq.cpp:frmResultPesq::frmResultPesq"))});
    modal("frmStatSATs", [](Mundo&, Form* f) { qobject_cast<frmStatSATs*>(f)->DefinePeriodo(rt::DataHora(QDate::currentDate().addYears(-3))); },
          {}, {csv(lugar("core/grid/QuadroLista.cpp:QuadroLista::exporta"))});
    modal("frmTransfEmpresa", [=](Mundo& m, Form* f) {
        f->setProperty("lngIDEmpresa", QVariant::fromValue<long>(empresa(m)));
        f->setProperty("lngIDContato", QVariant::fromValue<long>(
                                           m.le(Banco::Negocio, QStringLiteral("SELECT MIN(IDCONTATO) FROM QVR_CONTATOS WHERE IDEMPRESA=") + n(empresa(m))).toLong()));
    });
    modal("frmTrocaCadastroGW", [](Mundo& m, Form* f) {
        f->setProperty("IDEmpresa", QVariant::fromValue<long>(m.id.value(QStringLiteral("editores.vizinha"))));
    }, {}, {csv(lugar("portal/gateways/frmTrocaCadastroGW.cpp:frmTrocaCadastroGW::frmTrocaCadastroGW"))});
    janela("frmFaturamentoLote", doMenu(QStringLiteral("frmFaturamentoLote"), -1, false, false, {}, digitaEBusca("txtContrato", "120", "cmdOK")));
    modal("frmReajustePrecos");
    modal("frmAgendaTarefa", [](Mundo&, Form* f) {
        EXPECT_TRUE(QMetaObject::invokeMethod(f, "DefineFormOrigem", Qt::DirectConnection, Q_ARG(int, int(oaManutencao))));
    });
    modal("frmCmdAnalise", [](Mundo& m, Form* f) {
        qobject_cast<frmCmdAnalise*>(f)->SetCommand(QStringLiteral("GW Norte"), m.id.value(QStringLiteral("gw.norte")), QStringLiteral("a@q.com"));
    });
    modal("frmCmdFreqUpload", [](Mundo& m, Form* f) {
        qobject_cast<frmCmdFreqUpload*>(f)->SetCommand(QStringLiteral("GW Norte"), m.id.value(QStringLiteral("gw.norte")));
    });
    modal("frmCmdRecuperaMM", [](Mundo& m, Form* f) {
        qobject_cast<frmCmdRecuperaMM*>(f)->SetCommand(QStringLiteral("GW Norte"), m.id.value(QStringLiteral("gw.norte")));
    });
    modal("frmBaixaOP", [=](Mundo& m, Form* f) {
        auto* j = qobject_cast<frmBaixaOP*>(f);
        j->DefineEmpresa(empresa(m));
        j->lngNumContrato = 70;
    });
    modal("frmFatBaaN");
    janela("frmDireitos", porFuncao(QStringLiteral("frmDireitos"), [](Mundo&) { ExibeDireitos(lngDireitosUsuario, ModoDireitos::Menu); }));
    janela("frmUpdate", porFuncao(QStringLiteral("frmUpdate"), [](Mundo&) {
               if (auto* u = Forms::get<frmUpdate>(QStringLiteral("frmUpdate")))
                   u->RecebeVersoes(100, 101, 100);
               ExibeFormUpdate();
           }));
    janela("frmDetalhesTabela", porFuncao(QStringLiteral("frmDetalhesTabela"), [](Mundo& m) {
               MostraDetalhesTabela(cnWeb.get(), QStringLiteral("CONTROLLERS"), QStringLiteral("CONTROLLERID=") + n(m.id.value(QStringLiteral("gw.norte"))));
           }));
    janela("frmHits", mostrada(QStringLiteral("frmHits"), [](Mundo&, Form* hits) {
               QMetaObject::invokeMethod(hits, "CarregaHits", Qt::DirectConnection);
           }), {csv(lugar("core/grid/QuadroLista.cpp:QuadroLista::exporta"))});
    janela("frmCaveira", mostrada(QStringLiteral("frmCaveira")), {csv(lugar("core/grid/QuadroLista.cpp:QuadroLista::exporta"))});
    janela("frmEmpresas", [](Mundo& m, const std::function<void(QDialog*)>& pronta) {
        lngContextoTela = ctEmpresas;
        AbreEditorRegistro(aeNovo, 0);
        porNome(QStringLiteral("frmEmpresas"))(m, pronta);
    });
    janela("frmAguarde", [](Mundo&, const std::function<void(QDialog*)>& pronta) {
        MostraAguarde(QString(), true);
        assenta();
        if (Form* f = Forms::find(QStringLiteral("frmAguarde")))
            pronta(f);
    });
    modal("frmRescisao", [](Mundo&, Form* f) { qobject_cast<frmRescisao*>(f)->RecebeDataRescisao(rt::Date()); });
    modal("frmLoginUsuario", [](Mundo&, Form* f) { qobject_cast<frmLoginUsuario*>(f)->RecebeConexaoBD(cnLocal); });
    // Dialogs that load nothing stored: what their opener hands them, or nothing.
    for (const char* form : {"frmEmail", "frmEntrega", "frmParcelaAdesao", "frmAutor", "frmFormaPagamento", "frmGrupos", "frmRamoAtividade",
                             "frmArquivo", "frmTipoSAT", "frmPrimeiraExecucao"})
        modal(form);

    // The record editors, each opened on its record as the program opens it, with what they print or
    // export.
    const QMap<QString, QList<Exportacao>> doEditor = {
        {QStringLiteral("frmEmpresasEdit"),
         {{QStringLiteral("ficha"), lugar("customers/records/rptVisitaClientes.cpp:ImprimeFichaCompleta"), [](Mundo& m, QDialog* d) {
               // The full sheet chosen in the print dialog.
               mensagens::onNextModal(QStringLiteral("frmTipoPrint"), [](QDialog* t) {
                   const QList<QPushButton*> tipos = t->findChildren<QPushButton*>(QStringLiteral("cmdTipoSAT"));
                   ASSERT_GE(tipos.size(), 2);
                   QTest::mouseClick(tipos.at(1), Qt::LeftButton);
               });
               relatorio({}, "cmdImpressao").exporta(m, d);
           }}}},
        {QStringLiteral("frmOrdemProducao"), {relatorio(lugar("production/rptOrdemProducao.cpp:ImprimeOrdemProducao"), "cmdPrinter")}},
        {QStringLiteral("frmContratoAnexo"),
         {relatorio(lugar("contracts/franchise/frmContratoAnexo.cpp:frmContratoAnexo::ImprimeAdendoContratual"), "cmdImpressao")}},
        {QStringLiteral("frmFatContrato"),
         {{QStringLiteral("planilha"), lugar("billing/invoices/frmFatContrato.cpp:frmFatContrato::txtDetalhes_DblClick"), [](Mundo&, QDialog* d) {
               auto* detalhes = d->findChild<QPlainTextEdit*>(QStringLiteral("txtDetalhes"));
               ASSERT_NE(detalhes, nullptr);
               QTest::mouseDClick(detalhes->viewport(), Qt::LeftButton);
               assenta();
           }}}},
    };
    for (const QString& form : editores::EditoresDaTabela())
        janela(form.toLatin1().constData(), [form](Mundo& m, const std::function<void(QDialog*)>& pronta) {
            EditoresDaRegra e(m);
            e.retoma();
            e.casoEditor(form.toLatin1().constData()).abre(m.id.value(QStringLiteral("registro")), pronta);
            bolERPBaaN = false;
        }, doEditor.value(form), [form](Mundo& m) {
            EditoresDaRegra e(m);
            e.retoma();
            m.id[QStringLiteral("registro")] = e.casoEditor(form.toLatin1().constData()).semeia();
        });
    return r;
}

const QMap<QString, QString>& JanelasSemCaso()
{
    static const QMap<QString, QString> r = {
        {QStringLiteral("frmHitsUpload"), QStringLiteral("opened by nothing: its menu entry is hidden from the start and never shown")},
        {QStringLiteral("frmHitsUploadDetalhes"), QStringLiteral("opened by nothing")},
        {QStringLiteral("frmLogBuraco"), QStringLiteral("opened by nothing")},
        {QStringLiteral("frmParametros"), QStringLiteral("opened by nothing: the menu entry \"Parâmetros\" only tells that the window is disabled")},
        {QStringLiteral("frmTarefasKPZ"), QStringLiteral("opened by nothing: the menu entry \"Tarefas Zentrova\" only tells that the window is disabled")},
        {QStringLiteral("frmMenu"), QStringLiteral("the main window: what it reads at the start (installation row, version, ERP use, "
                                                   "service types) stops the start when it cannot be read (leuNoInicio, tests/shell)")},
    };
    return r;
}

QString PastaDaJanela(const QString& form)
{
    static const QMap<QString, QString> pastas = [] {
        QMap<QString, QString> r;
        static const QRegularExpression registro(QStringLiteral(R"(^REGISTRA_FORM\((\w+)\))"), QRegularExpression::MultilineOption);
        const QDir raiz(RaizFontes());
        for (QDirIterator it(raiz.path(), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            for (auto m = registro.globalMatch(QString::fromUtf8(f.readAll())); m.hasNext();)
                r.insert(m.next().captured(1), QFileInfo(raiz.relativeFilePath(it.filePath())).path());
        }
        return r;
    }();
    return pastas.value(form);
}

QStringList LugaresDeExportacao(const QString& raiz)
{
    static const QRegularExpression exporta(
        QStringLiteral(R"(\b(ExportaGridCSV|GeraArquivoCSV|GeraPlanilhaPeriodo|ExportaDetalhesFatura|GravaPDFRelatorio|VisualizaRelatorio)"
                       R"(|ImprimeRelatorio|PoeEmailnaTabela|GeraOVBaaN|GravaArquivoInteiro)\s*\(|\bExcelFile\s+\w+|\bQPrinter\s+\w+|QIODevice::(WriteOnly|Append))"));
    return LugaresQueChamam(raiz, exporta);
}

} // namespace janelas
