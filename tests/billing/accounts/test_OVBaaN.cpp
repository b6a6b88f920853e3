// Sales orders handed to the ERP: the dialog's presets by kind and service type, the header and line
// rows written into the interface tables, the argument checks, the refusals and the cancellations,
// and the dialog's own boxes.
#include "AuxiliaresDeTeste.h"
#include "../../customers/records/EditorEmpresaTeste.h"
#include "ArquivoBanco.h"

#include "billing/accounts/frmFatBaaN.h"
#include "billing/accounts/modERP.h"
#include "billing/accounts/modOVBaaN.h"
#include "billing/invoices/modCondPgto.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "customers/records/modCacheEmpresas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <map>

namespace {

const QString kDialogo = QStringLiteral("frmFatBaaN");
QString hoje() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }

// The calling editor as the export sees it: a window of that name with the boxes it reads.
class EditorChamador : public Form {
public:
    explicit EditorChamador(const QString& nome) : Form(nome)
    {
        for (const char* n : {"txtNumContrato", "txtValorFatura", "txtDataFatura", "txtVencto", "txtPedidoCliente", "txtContrato",
                              "txtNumero", "txtValor", "txtDescricao"}) {
            auto* t = new QLineEdit(this);
            t->setObjectName(QString::fromLatin1(n));
        }
        auto* d = new QPlainTextEdit(this);
        d->setObjectName(QStringLiteral("txtDetalhes"));
        cbo = new QComboBox(this);
        cbo->setObjectName(QStringLiteral("cboCondPgto"));
    }
    void Form_Load() override { PreencheCboCondPgto(cbo); }
    void define(const char* nome, const QString& texto) { findChild<QLineEdit*>(QString::fromLatin1(nome))->setText(texto); }
    QComboBox* cbo;
};

// What the dialog showed when it came up.
struct Preset {
    bool mostrou = false;
    QString rotulo, contrato, data, valor, vencto, pedido, refA, refB, l1, l2, l3, fantasia;
    int condicao = -2;
    bool empresaHabilitada = true;
};

class OVBaaN : public EditorEmpresaTeste {
protected:
    void SetUp() override
    {
        EditorEmpresaTeste::SetUp();
        DescartaCacheEmpresas();
        // The conditions are read once per run; the first load of this program may have been elsewhere.
        arrCondPgto = {{1, QStringLiteral("Z030"), QStringLiteral("30 dias"), 30}, {2, QStringLiteral("Z000"), U("À vista"), 0}, {}};
        executa(QStringLiteral("UPDATE QVR_EMPRESAS SET ISS = 0 WHERE IDEMPRESA = %1").arg(idBeta));
    }

    EditorChamador* chamador(const QString& nome)
    {
        auto* f = new EditorChamador(nome);
        Forms::adopt(f);
        return f;
    }

    // Kind 1 from the contract invoice editor with its usual boxes.
    EditorChamador* editorFatura()
    {
        auto* f = chamador(QStringLiteral("frmFatContrato"));
        f->define("txtNumContrato", QStringLiteral("12"));
        f->define("txtValorFatura", QStringLiteral("1.000,00"));
        f->define("txtDataFatura", QStringLiteral("03/06/2024"));
        f->define("txtVencto", QStringLiteral("03/07/2024"));
        f->define("txtPedidoCliente", QStringLiteral("PC-1"));
        f->cbo->setCurrentIndex(0);
        return f;
    }

    // Runs the export; the dialog's action (by default "Ok" as shown) runs inside its modal loop.
    short gera(short tipo, long id, short servico, double valor, Preset* visto = nullptr,
               const std::function<void(frmFatBaaN*)>& acao = {}, const QString& codigo = QStringLiteral("70211"),
               short dias = 30, long contrato = 12, long anexo = 3, const QString& detalhes = U("Relatório mensal"),
               long empresa2 = -1)
    {
        Preset local;
        Preset& p = visto ? *visto : local;
        mensagens::onNextModal(kDialogo, [&](QDialog* d) {
            auto* f = qobject_cast<frmFatBaaN*>(d);
            ASSERT_NE(f, nullptr);
            EXPECT_TRUE(QTest::qWaitForWindowActive(f));
            p.mostrou = true;
            p.rotulo = f->lblNumContrato->text();
            p.contrato = f->txtNumContrato->text();
            p.data = f->txtDataFatura->text();
            p.valor = f->txtValorFatura->text();
            p.vencto = f->txtVencto->text();
            p.pedido = f->txtPedidoCliente->text();
            p.refA = f->txtRefA->text();
            p.refB = f->txtRefB->text();
            p.l1 = f->txtOVL1->text();
            p.l2 = f->txtOVL2->text();
            p.l3 = f->txtOVL3->text();
            p.fantasia = f->txtNomeFantasia->text();
            p.condicao = f->cboCondPgto->currentIndex();
            p.empresaHabilitada = f->frmEmpresa->isEnabled();
            if (acao)
                acao(f);
            else
                QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        });
        const short r = GeraOVBaaN(tipo, codigo, dias, id, QStringLiteral("PC-1"), servico, detalhes, valor, contrato,
                                   QStringLiteral("01/05/2024"), QStringLiteral("31/05/2024"), idBeta, anexo,
                                   empresa2 < 0 ? idAcme : empresa2, QStringLiteral("Z999"), marca);
        EXPECT_FALSE(Forms::isLoaded(kDialogo));
        return r;
    }
    // The caller's mark handed to the export by gera (none by default).
    MarcaEnvioOV marca;

    using Linha = std::map<QString, QVariant>;
    // The row of an interface table with that order number (empty when there is none).
    Linha linha(const QString& tabela, const QString& ordem)
    {
        Linha l;
        auto rs = dbs.business().openRecordset(QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" WHERE T_ORCA_O = ")
                                               + SqlQuote(ordem));
        if (!rs->eof())
            for (int i = 0; i < rs->fieldCount(); ++i)
                l[rs->field(i).name()] = rs->field(i).value();
        return l;
    }
    // Audit rows of the statements written into an interface table.
    long auditadas(const QString& tabela)
    {
        return dbs.business()
            .openRecordset(QStringLiteral("SELECT COUNT(*) FROM LogSQL WHERE StringSQL LIKE ")
                           + SqlQuote(QStringLiteral("insert into ") + tabela + QStringLiteral(" (%")))
            ->field(0)
            .toLong();
    }
    long linhas(const QString& tabela)
    {
        return dbs.business().openRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + tabela)->field(0).toLong();
    }
};

TEST_F(OVBaaN, ServiceTypesGiveTheirLineTextsDescriptionItemAndNetPrice)
{
    editorFatura();
    const QString periodo = QStringLiteral("PERIODO: 01/05/2024 A 31/05/2024");
    const QString ref = QStringLiteral("Contrato 12/003");
    const QString detalhes = U("ZENTROVA - Relatório mensal");
    const struct {
        short servico;
        QString l1, l2, l3, descricao, item;
        double fatorIss0, fatorIss5;
    } casos[] = {
        {0, periodo, ref + U(" - ACME"), {}, U("ZENTROVA - ASSESSORIA/CONSULTORIA/MONITORAÇAO DE ENERGIA PERIODO:"),
         QStringLiteral("MYQ_TUXAL_MONITOR"), 0.9075, 0.8575},
        {1, U("DIARIA TÉCNICA DE START-UP"), U("SISTEMA DE GERENCIAMENTO ENERGIA"), {}, U("ZENTROVA - START-UP - SIST. GERENC. ENERGIA"),
         QStringLiteral("1"), 0.9075, 0.8575},
        {2, U("SERVIÇOS DE TREINAMENTO"), U("SISTEMA DE GERENCIAMENTO ENERGIA"), {}, U("ZENTROVA - TREINAMENTO - SIST. GERENC. ENERGIA"),
         QStringLiteral("2"), 0.9075, 0.8575},
        {3, U("SERVIÇOSOS TÉCNICOS ESPECIALIZADOS"), U("SISTEMA DE GERENCIAMENTO ENERGIA"), {},
         U("ZENTROVA - ASSISTÊNCIA TÉCNICA - SIST. GERENC. ENERGIA"), QStringLiteral("MYQ_TUXAL_DAILY"), 0.9075, 0.8575},
        {4, U("TAXA DE ATIVAÇÃO"), ref, U("ACME"), U("ZENTROVA - TAXA DE ADESÃO - SERVIÇO DE MONIT. REMOTO"),
         QStringLiteral("MYQ_TUXAL_REG_FEE"), 0.9075, 0.8575},
        {5, U("SERVIÇO DE GESTÃO ENERGÉTICA (SUPPLY)"), periodo, ref + U(" - ACME"), U("ZENTROVA -  GESTÃO ENERGÉTICA"),
         QStringLiteral("MYQ_TUXAL_ENMNGMT"), 0.8875, 0.8875},
        {6, {}, {}, {}, detalhes, QStringLiteral("MYQ_TUXAL_CLNTSURV"), 0.9075, 0.8575},
        {7, {}, {}, {}, detalhes, QStringLiteral("MYQ_TUXAL_CLNTCPPA"), 0.9075, 0.8575},
        {8, periodo, ref + U(" - ACME"), {}, detalhes, QStringLiteral("MYQ_TUXAL_DATMNGMT"), 0.9075, 0.8575},
        {9, {}, {}, {}, detalhes, QStringLiteral("MYQ_TUXAL_CLIMCHNG"), 0.9075, 0.8575},
        {10, {}, {}, {}, detalhes, QStringLiteral("MYQ_TUXAL_CONSULT"), 0.9075, 0.8575},
        {11, {}, {}, {}, detalhes, QStringLiteral("MYQ_TUXAL_SUSTRPT"), 0.9075, 0.8575},
    };
    for (const double iss : {0.0, 5.0}) {
        executa(QStringLiteral("UPDATE QVR_EMPRESAS SET ISS = %1 WHERE IDEMPRESA = %2").arg(FormatNumSQL(iss)).arg(idBeta));
        for (const auto& c : casos) {
            SCOPED_TRACE(c.servico);
            SCOPED_TRACE(iss);
            const long id = 100 + c.servico * 2 + (iss > 0 ? 1 : 0);
            Preset p;
            ASSERT_EQ(gera(1, id, c.servico, 1000, &p), 1);
            EXPECT_EQ(p.l1, c.l1);
            EXPECT_EQ(p.l2, c.l2);
            EXPECT_EQ(p.l3, c.l3);
            const QString ordem = QStringLiteral("ZN") + QString::number(10000000 + id);
            Linha cab = linha(QStringLiteral("TSCINT992150"), ordem), lin = linha(QStringLiteral("TSCINT993150"), ordem);
            ASSERT_FALSE(cab.empty());
            ASSERT_FALSE(lin.empty());
            EXPECT_EQ(cab["T_OBSR_O"].toString(), c.descricao);
            EXPECT_EQ(lin["T_ITEM_O"].toString(), c.item);
            EXPECT_DOUBLE_EQ(lin["T_PRIC_O"].toDouble(), 1000 * (iss > 0 ? c.fatorIss5 : c.fatorIss0));
            EXPECT_EQ(lin["T_TEX1_O"].toString(), c.l1);
            EXPECT_EQ(lin["T_TEX2_O"].toString(), c.l2);
            EXPECT_EQ(lin["T_TEX3_O"].toString(), c.l3);
        }
    }
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

TEST_F(OVBaaN, HeaderAndLineCarryEveryColumnAndTheReferenceOfTheirKind)
{
    editorFatura();
    chamador(QStringLiteral("frmOrdemServico"))->define("txtContrato", QStringLiteral("12"));
    const QDateTime antes = rt::Now();
    // The user corrects line 2 (an apostrophe reaches the ERP as typed) and picks another condition.
    ASSERT_EQ(gera(1, 7, 6, 200, nullptr,
                   [](frmFatBaaN* f) {
                       f->txtOVL2->setText(U("Obra D'Ávila"));
                       f->cboCondPgto->setCurrentIndex(1);
                       QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
                   }),
              1);
    const QDateTime depois = rt::Now();
    Linha cab = linha(QStringLiteral("TSCINT992150"), QStringLiteral("ZN10000007"));
    ASSERT_FALSE(cab.empty());
    const std::map<QString, QVariant> esperado = {
        {"T_ORCA_O", "ZN10000007"}, {"T_REVI_O", 0},      {"T_CUNO_O", "70211"},   {"T_CPAY_O", "Z000"},
        {"T_PDCL_O", "10000007"},   {"T_ORTY_O", "ZOR"},  {"T_QONO_O", 0},         {"T_PROC_O", 1},
        {"T_ERRO_O", 0},            {"T_ACAO_O", " "},    {"T_MESS_O", " "},       {"T_DENT_O", ""},
        {"T_LENT_O", " "},          {"T_BTPR_O", " "},    {"T_CNT1_O", " "},       {"T_CNT2_O", " "},
        {"T_TRAN_O", " "},          {"T_ENVI_O", 1},      {"T_RTES_O", 2},         {"T_CMUL_O", 0},
        {"T_SDEA_O", " "},          {"T_CLFI_O", " "},    {"T_EONO_O", " "},       {"T_CREP_O", 0},
        {"T_SNFL_O", "N"},          {"T_CNNU_O", ""},     {"T_EMPR_O", "90000214"}, {"T_POTY_O", "ZNTV"},
    };
    for (const auto& [coluna, valor] : esperado)
        EXPECT_EQ(cab[coluna].toString(), valor.toString()) << coluna.toStdString();
    EXPECT_EQ(cab.size(), 33u);
    // One reading of the clock: the same date and minute twice.
    EXPECT_EQ(cab["T_DTCR_O"], cab["T_DTPR_O"]);
    EXPECT_EQ(cab["T_HRCR_O"], cab["T_HRPR_O"]);
    const QDateTime gravado = rt::DataHora(QDate::fromString(cab["T_DTCR_O"].toString(), QStringLiteral("yyyy-MM-dd")),
                                           QTime::fromString(cab["T_HRCR_O"].toString(), QStringLiteral("HH:mm")));
    EXPECT_GE(gravado, antes.addSecs(-60));
    EXPECT_LE(gravado, depois);

    Linha lin = linha(QStringLiteral("TSCINT993150"), QStringLiteral("ZN10000007"));
    ASSERT_EQ(lin.size(), 32u);
    const std::map<QString, QVariant> esperadoLinha = {
        {"T_REVI_O", 0},   {"T_SEQN_O", 1},   {"T_QONO_O", 0},   {"T_PONO_O", 0},   {"T_OQUA_O", 1},
        {"T_EPOS_O", 1},   {"T_TEX1_O", ""},  {"T_TEX2_O", U("Obra D'Ávila")},  {"T_TEX3_O", ""},
        {"T_TEX4_O", " "}, {"T_TEX5_O", " "}, {"T_ITEM_O", "MYQ_TUXAL_CLNTSURV"}, {"T_PROC_O", 1},
    };
    for (const auto& [coluna, valor] : esperadoLinha)
        EXPECT_EQ(lin[coluna].toString(), valor.toString()) << coluna.toStdString();
    EXPECT_DOUBLE_EQ(lin["T_PRIC_O"].toDouble(), 181.5);
    EXPECT_EQ(auditadas(QStringLiteral("TSCINT992150")), 1);
    EXPECT_EQ(auditadas(QStringLiteral("TSCINT993150")), 1);

    // A service order keeps its own id as the reference.
    ASSERT_EQ(gera(2, 7, 1, 200), 1);
    EXPECT_EQ(linha(QStringLiteral("TSCINT992150"), QStringLiteral("ZN7"))["T_PDCL_O"].toString(), QStringLiteral("7"));
    EXPECT_FALSE(linha(QStringLiteral("TSCINT993150"), QStringLiteral("ZN7")).empty());
    EXPECT_EQ(linhas(QStringLiteral("TSCINT992150")), 2);
    EXPECT_EQ(linhas(QStringLiteral("TSCINT993150")), 2);
}

TEST_F(OVBaaN, DialogIsPresetFromTheCallingEditor)
{
    // Kind 1: the invoice editor's boxes; the name is the installation company's, or the billing one's.
    editorFatura();
    Preset p;
    ASSERT_EQ(gera(1, 8, 0, 10, &p), 1);
    EXPECT_EQ(p.rotulo, QStringLiteral("Contrato:"));
    EXPECT_EQ(p.contrato, QStringLiteral("12"));
    EXPECT_EQ(p.valor, QStringLiteral("1.000,00"));
    EXPECT_EQ(p.data, QStringLiteral("03/06/2024"));
    EXPECT_EQ(p.vencto, QStringLiteral("03/07/2024"));   // the caller's due date, not the condition's
    EXPECT_EQ(p.pedido, QStringLiteral("PC-1"));
    EXPECT_EQ(p.condicao, 0);
    EXPECT_EQ(p.refA, QStringLiteral("Contrato 12/003"));
    EXPECT_EQ(p.refB, QString());
    EXPECT_EQ(p.fantasia, QStringLiteral("Beta"));       // the company frame: the billing company
    EXPECT_FALSE(p.empresaHabilitada);
    ASSERT_EQ(gera(1, 9, 0, 10, &p, {}, QStringLiteral("70211"), 30, 12, 0, {}, 0), 1);
    EXPECT_EQ(p.l2, QStringLiteral("Contrato 12 - BETA"));

    // Contract 743 carries the installation company's municipal registration.
    ASSERT_EQ(gera(1, 10, 0, 10, &p, {}, QStringLiteral("70211"), 30, 743, 0), 1);
    EXPECT_EQ(p.l3, U("Inscrição Municipal: 998"));
    ASSERT_EQ(gera(1, 11, 8, 10, &p, {}, QStringLiteral("70211"), 30, 743, 0), 1);
    EXPECT_EQ(p.l3, U("Inscrição Municipal: 998"));
    Forms::unload(QStringLiteral("frmFatContrato"));

    // Kind 2: the service-order editor's boxes, with and without a contract.
    auto* os = chamador(QStringLiteral("frmOrdemServico"));
    os->define("txtNumero", QStringLiteral(" 345 "));
    os->define("txtValor", QStringLiteral("1.234,50"));
    os->define("txtVencto", QStringLiteral("10/06/2024"));
    os->define("txtPedidoCliente", QStringLiteral("PC-9"));
    os->cbo->setCurrentIndex(1);
    const QString descricao = U("Start-up - Monitoração Loja 3");
    const struct {
        const char* contrato;
        short servico;
        QString rotulo, campo, refA, l2, l3;
    } casos[] = {
        {"12", 4, QStringLiteral("Contrato:"), QStringLiteral("12"), QStringLiteral("Contrato 12/003"),
         QStringLiteral("Contrato 12/003 - SAT 345"), QStringLiteral("Loja 3")},
        {"0", 4, QStringLiteral("SAT num.:"), QStringLiteral(" 345 "), QString(), QStringLiteral(" - SAT 345"), QStringLiteral("Loja 3")},
        {"12", 1, QStringLiteral("Contrato:"), QStringLiteral("12"), QStringLiteral("Contrato 12/003"),
         QStringLiteral("SISTEMA DE GERENCIAMENTO ENERGIA"), QStringLiteral("SAT 345")},
        {"", 0, QStringLiteral("SAT num.:"), QStringLiteral(" 345 "), QString(), QStringLiteral(" - Loja 3"), QString()},
    };
    long id = 50;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.contrato);
        os->define("txtContrato", QString::fromLatin1(c.contrato));
        ASSERT_EQ(gera(2, ++id, c.servico, 10, &p, {}, QStringLiteral("70211"), 0, 12, 3, descricao), 1);
        EXPECT_EQ(p.rotulo, c.rotulo);
        EXPECT_EQ(p.contrato, c.campo);
        EXPECT_EQ(p.refA, c.refA);
        EXPECT_EQ(p.refB, QStringLiteral("SAT 345"));
        EXPECT_EQ(p.l2, c.l2);
        EXPECT_EQ(p.l3, c.l3);
        EXPECT_EQ(p.data, hoje());
        EXPECT_EQ(p.valor, QStringLiteral("1.234,50"));
        EXPECT_EQ(p.vencto, QStringLiteral("10/06/2024"));
        EXPECT_EQ(p.pedido, QStringLiteral("PC-9"));
        EXPECT_EQ(p.condicao, 1);
    }
}

TEST_F(OVBaaN, InvalidArgumentsAnswerZeroWithoutDialogOrMessage)
{
    editorFatura();
    const struct {
        const char* caso;
        short tipo;
        long id;
        QString codigo;
        short dias;
    } casos[] = {
        {"kind 0", 0, 7, QStringLiteral("70211"), 30},
        {"record 0", 1, 0, QStringLiteral("70211"), 30},
        {"blank code", 1, 7, QStringLiteral("   "), 30},
        {"days below 0", 1, 7, QStringLiteral("70211"), -1},
        {"days above 999", 2, 7, QStringLiteral("70211"), 1000},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        mensagens::clear();
        Preset p;
        EXPECT_EQ(gera(c.tipo, c.id, 0, 100, &p, {}, c.codigo, c.dias), 0);
        EXPECT_FALSE(p.mostrou);
        EXPECT_EQ(mensagens::pendingModals(), 1);
        EXPECT_TRUE(mensagens::shown().isEmpty());
    }
    mensagens::clear();
    // The edges are accepted.
    chamador(QStringLiteral("frmOrdemServico"))->cbo->setCurrentIndex(0);
    EXPECT_EQ(gera(2, 7, 0, 100, nullptr, {}, QStringLiteral("70211"), 999), 1);
    EXPECT_EQ(gera(2, 8, 0, 100, nullptr, {}, QStringLiteral("70211"), 0), 1);
    EXPECT_EQ(linhas(QStringLiteral("TSCINT992150")), 2);
}

TEST_F(OVBaaN, CancelStopsAndRefusalsAskAgainWithNothingWritten)
{
    editorFatura();
    // Cancelar, Esc in a line box, Esc on the form, the close box: 3, no rows, dialog unloaded.
    const std::function<void(frmFatBaaN*)> saidas[] = {
        [](frmFatBaaN* f) { QTest::mouseClick(f->cmdCancelar, Qt::LeftButton); },
        [](frmFatBaaN* f) {
            QTest::keyClick(f->txtOVL2, Qt::Key_Escape);
            QCoreApplication::processEvents();
            EXPECT_FALSE(Forms::isLoaded(kDialogo));
        },
        [](frmFatBaaN* f) {
            QTest::keyClick(f, Qt::Key_Escape);
            QCoreApplication::processEvents();
            EXPECT_FALSE(Forms::isLoaded(kDialogo));
        },
        [](frmFatBaaN* f) { f->close(); },
    };
    for (const auto& saida : saidas) {
        EXPECT_EQ(gera(1, 7, 0, 100, nullptr, saida), 3);
        EXPECT_TRUE(mensagens::shown().isEmpty());
    }

    // Stopped after a message: 2, nothing written.
    const struct {
        const char* caso;
        QString antes, depois;
        short servico;
        std::function<void(frmFatBaaN*)> acao;
        const char* mensagem;
        int estilo;
    } recusas[] = {
        {"no order type", QStringLiteral("UPDATE QVR_EMPRESAS SET SAP_TIPO_ORDEM = '  '"),
         QStringLiteral("UPDATE QVR_EMPRESAS SET SAP_TIPO_ORDEM = 'ZOR'"), 0, {},
         "Informacao nao encontrada: Tipo de ordem (SAP). Processo de faturamento cancelado.", vbCritical},
        {"a service type without ERP code", {}, {}, 12, {}, "Código do SERVIÇO não definido. Não é possível gerar OV.", vbOKOnly},
        {"a service type outside the table", {}, {}, 13, {}, "Código do SERVIÇO não definido. Não é possível gerar OV.", vbOKOnly},
        {"no payment condition", {}, {}, 0,
         [](frmFatBaaN* f) {
             f->cboCondPgto->setCurrentIndex(-1);
             QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
         },
         "Favor selecionar a forma de pagamento.", vbCritical},
    };
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.caso);
        mensagens::clear();
        if (!r.antes.isEmpty())
            executa(r.antes);
        Preset p;
        EXPECT_EQ(gera(1, 7, r.servico, 100, &p, r.acao), 2);
        EXPECT_EQ(p.mostrou, r.antes.isEmpty());
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, U(r.mensagem));
        EXPECT_EQ(mensagens::last().style, r.estilo);
        if (!r.depois.isEmpty())
            executa(r.depois);
    }
    mensagens::clear();
    EXPECT_EQ(linhas(QStringLiteral("TSCINT992150")), 0);
    EXPECT_EQ(linhas(QStringLiteral("TSCINT993150")), 0);
}

// A contract's order text names its company: a name that could not be read hands nothing to the ERP
// (2 after a message, before the dialog), and nothing is written.
TEST_F(OVBaaN, ACompanyNameThatCouldNotBeReadHandsNoOrderToTheErp)
{
    editorFatura();
    bolCacheEmpresas = false;
    mensagens::clear();
    Preset p;
    {
        LeituraNegadaNoComando negada(cnLocal, QStringLiteral("EMP_NOMEFANTASIA FROM QVR_EMPRESAS"), {QStringLiteral("QVR_EMPRESAS")});
        EXPECT_EQ(gera(1, 7, 0, 100, &p), 2);
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_FALSE(p.mostrou);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, U("Não foi possível ler o nome da empresa: a ordem de venda não foi gerada."));
    EXPECT_EQ(linhas(QStringLiteral("TSCINT992150")), 0);
    EXPECT_EQ(linhas(QStringLiteral("TSCINT993150")), 0);
}

TEST_F(OVBaaN, AReferenceGoesToTheErpOnceTogetherWithItsRecordsMark)
{
    editorFatura();
    auto conta = [&](const char* tabela, const QString& ordem) {
        return dbs.business()
            .openRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela) + QStringLiteral(" WHERE T_ORCA_O=")
                           + SqlQuote(ordem))
            ->field(0)
            .toLong();
    };
    auto cabecalhos = [&](const QString& ordem) { return conta("TSCINT992150", ordem); };
    auto linhasDa = [&](const QString& ordem) { return conta("TSCINT993150", ordem); };
    // Another workstation, on its own connection to the same database.
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));

    // Another invoice row's order is there first: a neighbour no later call may touch.
    EXPECT_EQ(gera(1, 20, 0, 100), 1);
    // While the user reads the dialog nothing is held: the other workstation writes meanwhile.
    bool livre = false;
    EXPECT_EQ(gera(1, 8, 0, 100, nullptr,
                   [&](frmFatBaaN* f) {
                       livre = !cnLocal->inTransaction()
                           && outra.execute(QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_Cidade=EMP_Cidade WHERE IDEMPRESA=%1").arg(idAcme));
                       QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
                   }),
              1);
    EXPECT_TRUE(livre) << outra.errors().join(u' ').toStdString();
    EXPECT_EQ(cabecalhos(QStringLiteral("ZN10000008")), 1);

    // The same reference again: no dialog, nothing written, "already sent".
    Preset p;
    EXPECT_EQ(gera(1, 8, 0, 100, &p), 4);
    EXPECT_FALSE(p.mostrou);
    mensagens::clear();   // the dialog's unused action
    EXPECT_EQ(cabecalhos(QStringLiteral("ZN10000008")), 1);
    EXPECT_EQ(linhasDa(QStringLiteral("ZN10000008")), 1);

    // Another workstation hands the same record over while this dialog is up: read again at the
    // write, it is "already sent" and this one writes nothing.
    EXPECT_EQ(gera(1, 9, 0, 100, nullptr,
                   [&](frmFatBaaN* f) {
                       EXPECT_TRUE(outra.execute(QStringLiteral("INSERT INTO TSCINT992150 (T_ORCA_O) VALUES ('ZN10000009')")));
                       QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
                   }),
              4);
    EXPECT_EQ(cabecalhos(QStringLiteral("ZN10000009")), 1);
    EXPECT_EQ(linhasDa(QStringLiteral("ZN10000009")), 0);

    // The caller's mark runs in the order's transaction, with both rows written; refused, it takes
    // them back (5), and no retry can be the cure.
    long long vistos = -1;
    bool emTransacao = false;
    marca = [&](db::Connection& c) {
        emTransacao = c.inTransaction();
        auto rs = c.openRecordset(QStringLiteral("SELECT COUNT(*) FROM TSCINT993150 WHERE T_ORCA_O='ZN10000010'"));
        vistos = rs->field(0).toLong();
        return false;
    };
    EXPECT_EQ(gera(1, 10, 0, 100), 5);
    EXPECT_TRUE(emTransacao);
    EXPECT_EQ(vistos, 1);
    EXPECT_EQ(cabecalhos(QStringLiteral("ZN10000010")), 0);
    EXPECT_EQ(linhasDa(QStringLiteral("ZN10000010")), 0);
    EXPECT_FALSE(cnLocal->inTransaction());
    marca = [](db::Connection&) { return true; };
    EXPECT_EQ(gera(1, 10, 0, 100), 1);
    EXPECT_EQ(cabecalhos(QStringLiteral("ZN10000010")), 1);
    EXPECT_TRUE(mensagens::shown().isEmpty());

    // The neighbours are as they were.
    EXPECT_EQ(cabecalhos(QStringLiteral("ZN10000020")), 1);
    EXPECT_EQ(linhasDa(QStringLiteral("ZN10000020")), 1);
    EXPECT_EQ(linhas(QStringLiteral("TSCINT992150")), 4);
    EXPECT_EQ(linhas(QStringLiteral("TSCINT993150")), 3);
}

TEST_F(OVBaaN, TheMarkByUpdateTakesOnlyARecordStillToBill)
{
    executa(QStringLiteral("INSERT INTO QVR_SERVICOS (NUMERO, FATURADO) VALUES (1, 0)"));
    executa(QStringLiteral("INSERT INTO QVR_SERVICOS (NUMERO, FATURADO) VALUES (2, 1)"));
    const QString marca = QStringLiteral("UPDATE QVR_SERVICOS SET FATURADO=1, NOTA_FISCAL='BAAN' WHERE NUMERO=%1 AND FATURADO=0");
    struct Caso {
        const char* caso;
        QString sql;
        bool marcou, jaFaturado;
    };
    const Caso casos[] = {
        {"still to bill", marca.arg(1), true, false},
        {"billed meanwhile", marca.arg(2), false, true},
        {"gone", marca.arg(9), false, true},
        {"refused by the database", QStringLiteral("UPDATE NAOEXISTE SET A=1"), false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        bool jaFaturado = !c.jaFaturado;   // whatever it held before, the call says
        EXPECT_EQ(MarcaEnvioPorUpdate(c.sql, jaFaturado)(*cnLocal), c.marcou);
        EXPECT_EQ(jaFaturado, c.jaFaturado);
    }
    EXPECT_EQ(dbs.business().openRecordset(QStringLiteral("SELECT COUNT(*) FROM QVR_SERVICOS WHERE NOTA_FISCAL='BAAN'"))->field(0).toLong(), 1);
}

TEST_F(OVBaaN, ALostInterfaceTableAtTheWriteIsLoggedAndTold)
{
    editorFatura();
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    EXPECT_EQ(gera(1, 7, 0, 100, nullptr,
                   [&](frmFatBaaN* f) {
                       EXPECT_TRUE(outra.execute(QStringLiteral("DROP TABLE TSCINT992150")));
                       QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
                   }),
              2);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Erro no acesso ao banco de dados !!!"));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("GeraOVBaaN - Erro: "))) << logDoDia().toStdString();
    EXPECT_FALSE(cnLocal->inTransaction());
}

TEST_F(OVBaaN, ALineTheDatabaseRefusesLeavesNoHeader)
{
    editorFatura();
    executa(QStringLiteral("DROP TABLE TSCINT993150"));
    // The refusal is told once the transaction is over.
    bool emTransacao = false;
    mensagens::onShown([&](const mensagens::Shown&) { emTransacao = emTransacao || cnLocal->inTransaction(); });
    EXPECT_EQ(gera(1, 7, 0, 100), 2);
    EXPECT_FALSE(emTransacao);
    EXPECT_EQ(linhas(QStringLiteral("TSCINT992150")), 0);
    ASSERT_FALSE(mensagens::shown().isEmpty());
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Erro no acesso ao banco de dados !!!"));
    EXPECT_EQ(auditadas(QStringLiteral("TSCINT992150")), 0);
}

TEST_F(OVBaaN, DialogBoxesFollowTheirInputRules)
{
    Preset p;
    editorFatura();
    gera(1, 7, 0, 100, &p, [](frmFatBaaN* f) {
        // A condition of 30 days: due today + 30.
        f->cboCondPgto->setCurrentIndex(1);
        f->cboCondPgto->setCurrentIndex(0);
        EXPECT_EQ(f->txtVencto->text(), QDate::currentDate().addDays(30).toString(QStringLiteral("dd/MM/yyyy")));

        auto sai = [f](QLineEdit* caixa, const QString& texto) {
            caixa->setFocus();
            caixa->setText(texto);
            f->txtRefA->setFocus();
        };
        sai(f->txtValorFatura, QStringLiteral("12,5"));
        EXPECT_EQ(f->txtValorFatura->text(), QStringLiteral("12,50"));
        sai(f->txtValorFatura, QStringLiteral("1234567,8"));
        EXPECT_EQ(f->txtValorFatura->text(), QStringLiteral("1.234.567,80"));
        sai(f->txtDataFatura, QStringLiteral("5/6/2024"));
        EXPECT_EQ(f->txtDataFatura->text(), QStringLiteral("05/06/2024"));
        EXPECT_TRUE(mensagens::shown().isEmpty());
        sai(f->txtDataFatura, QStringLiteral("31/02/2024"));
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, U("Data inválida"));
        EXPECT_EQ(mensagens::last().style, int(vbCritical));
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->txtDataFatura->hasFocus());
        f->txtDataFatura->clear();
        sai(f->txtVencto, QStringLiteral("   "));
        EXPECT_EQ(mensagens::shown().size(), 1);
        sai(f->txtVencto, QStringLiteral("ontem"));
        EXPECT_EQ(mensagens::shown().size(), 2);
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->txtVencto->hasFocus());
        // Put right before the save.
        f->txtVencto->setText(QDate::currentDate().addDays(30).toString(QStringLiteral("dd/MM/yyyy")));

        // A long preset is shortened to what the ERP takes.
        f->txtOVL1->setText(QString(60, u'x'));
        EXPECT_EQ(f->txtOVL1->text().size(), 45);
        f->txtDataFatura->setText(QStringLiteral("03/06/2024"));
        f->txtOVL1->setFocus();
        f->grab().save(QStringLiteral("/tmp/frmFatBaaN.png"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    EXPECT_TRUE(p.mostrou);
    EXPECT_EQ(linha(QStringLiteral("TSCINT993150"), QStringLiteral("ZN10000007"))["T_TEX1_O"].toString(), QString(45, u'x'));
}

TEST_F(OVBaaN, MunicipalRegistrationOfACompany)
{
    // A registration, no row and a Null one are read ("" with a log line for the last two); a failed read
    // gives "" too, and says it could not ask.
    struct Caso {
        db::ConnectionPtr conexao;
        long empresa;
        const char* inscricao;
        bool consultou;
    };
    for (const Caso& c : {Caso{cnLocal, idAcme, "998", true}, Caso{cnLocal, idBeta, "", true}, Caso{cnLocal, 99999, "", true},
                          Caso{db::ConnectionPtr(), idAcme, "", false}}) {
        bool consultou = !c.consultou;
        EXPECT_EQ(getInscricaoMunicipal(c.conexao, c.empresa, &consultou), QString::fromLatin1(c.inscricao)) << c.empresa;
        EXPECT_EQ(consultou, c.consultou) << c.empresa;
    }
    EXPECT_EQ(logDoDia().count(QStringLiteral(" :: General :: getInscricaoMunicipal - Erro: ")), 3);
}

// The order of the contract that carries the municipal registration names it: one that could not be
// read hands nothing to the ERP and is told, never an order whose registration is empty.
TEST_F(OVBaaN, ARegistrationThatCouldNotBeReadHandsNoOrderToTheErp)
{
    editorFatura();
    mensagens::clear();
    Preset p;
    {
        LeituraNegadaNoComando negada(cnLocal, QStringLiteral("emp_InscMunicipal"), {QStringLiteral("QVR_EMPRESAS")});
        EXPECT_EQ(gera(1, 10, 0, 10, &p, {}, QStringLiteral("70211"), 30, 743, 0), 2);
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_FALSE(p.mostrou);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, U("Não foi possível ler a inscrição municipal da empresa: a ordem de venda não foi gerada."));
    EXPECT_EQ(linhas(QStringLiteral("TSCINT992150")), 0);
    EXPECT_EQ(linhas(QStringLiteral("TSCINT993150")), 0);
    // Read again, the same order goes with the registration.
    mensagens::clear();
    ASSERT_EQ(gera(1, 10, 0, 10, &p, {}, QStringLiteral("70211"), 30, 743, 0), 1);
    EXPECT_EQ(p.l3, U("Inscrição Municipal: 998"));
}

} // namespace
