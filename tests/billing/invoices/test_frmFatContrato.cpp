// The contract invoice editor: loading a row, the buttons' states, invoicing by hand and through
// the ERP (and the ERP's invoice read back), moving a row into the current account, deleting it, the
// sales-order code and the external invoice program.
#include "AuxiliaresDeTeste.h"
#include "TeclasDigitadas.h"
#include "../../customers/records/EditorEmpresaTeste.h"

#include "AoEnviar.h"
#include "ArquivoBanco.h"
#include "PontosDeQueda.h"
#include "ProgramaArgumentos.h"
#include "TickDoMenu.h"

#include "billing/accounts/frmContasCorrentes.h"
#include "billing/accounts/frmFatBaaN.h"
#include "billing/accounts/modBaaN.h"
#include "billing/accounts/modContasCorrentes.h"
#include "billing/accounts/modExtratoCC.h"
#include "Despejo.h"
#include "billing/invoices/frmFatContrato.h"
#include "billing/invoices/modCarregaFatContrato.h"
#include "billing/invoices/modCondPgto.h"
#include "billing/invoices/modFaturaContrato.h"
#include "billing/invoices/modNotaFiscal.h"
#include "contracts/monitoring/modCarregaContrato.h"
#include "CelulasPlanilha.h"
#include "core/files/IniFile.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/frmEmail.h"
#include "core/forms/LeituraDigitada.h"
#include "core/text/modLiterais.h"
#include "customers/records/modCacheEmpresas.h"
#include "customers/records/modDadosEmpresa.h"
#include "shell/modINI.h"
#include "core/text/Runtime.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <sqlite3.h>
#include "ConsultaFeita.h"

namespace {

const QString kEditor = QStringLiteral("frmFatContrato");
QString dataHoje(int dias = 0) { return QDate::currentDate().addDays(dias).toString(QStringLiteral("dd/MM/yyyy")); }

class FatContrato : public EditorEmpresaTeste {
protected:
    void SetUp() override
    {
        EditorEmpresaTeste::SetUp();
        DescartaCacheEmpresas();
        arrCondPgto = {{1, QStringLiteral("Z030"), QStringLiteral("30 dias"), 30}, {2, QStringLiteral("Z000"), U("À vista"), 0}, {}};
        strArquivoINI = QDir(dbs.folder()).filePath(QStringLiteral("KPZ.ini"));
        executa(QStringLiteral("UPDATE QVR_EMPRESAS SET CODIGO_SAP='702110', ISS=0 WHERE IDEMPRESA=%1").arg(idBeta));
        executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, DESCRICAO_CONT, IDEMPRESA_CONT, "
                               "IDEMPRESA_INST) VALUES (45, 7, 'Anexo sete', %1, %2)")
                    .arg(idBeta)
                    .arg(idAcme));
        strEmailGerencia = QStringLiteral("gerencia@exemplo.com");
        strEmailFatBaaN = QStringLiteral("erp@exemplo.com");
        strNomeUsuario = QStringLiteral("Ana");
        bolERPBaaN = false;
    }
    void TearDown() override
    {
        bolERPBaaN = false;
        EditorEmpresaTeste::TearDown();
    }

    // The workstation's settings point at the ERP embedded in `pasta` (the test's folder: its erp.db).
    void erpEmbutido(const QString& pasta)
    {
        const auto grava = [](const char* chave, const QString& valor) {
            ASSERT_TRUE(WritePrivateProfileString(QString::fromLatin1(kSecaoSQL), QString::fromLatin1(chave), valor, strArquivoINI));
        };
        grava(kChaveIPBaaN, pasta);
        grava(kChaveBDBaaN, QStringLiteral("erp"));
        grava(kChaveWordBaaN, Base64Encode(QStringLiteral("leitura")));
    }
    // What the ERP issued for row `id`: order `ordem`, invoice `nota` of 10/06/2024, due 10/07/2024.
    void emitidaNoERP(long id, long ordem, long nota)
    {
        const QString ref = QString::number(10000000 + id);
        ASSERT_TRUE(dbs.erp().execute(
            QStringLiteral("INSERT INTO baan.tscsls926170 (T$SEDI$O, T$ORNO$O, T$STAT$O) VALUES ('%1', %2, 2)").arg(ref).arg(ordem)));
        ASSERT_TRUE(dbs.erp().execute(QStringLiteral("INSERT INTO baan.tscsls927170 (T$SEDI$O, T$NDOC$O, T$NDTE$O, T$DDTV$O, T$MESS$O) "
                                                     "VALUES ('%1', %2, '06/10/2024', '07/10/2024', '')")
                                          .arg(ref)
                                          .arg(nota)));
    }

    long fatura(const QString& colunas = QString(), const QString& valores = QString())
    {
        return insere(QStringLiteral("INSERT INTO QVR_FATCONTRATOS (NUM_CONTRATO, NUM_ANEXO, DATA_FATURA, ID_EMPRESA, VALOR_NOMINAL, "
                                     "VALOR_REAL, INICIO_PERIODO, FINAL_PERIODO, DESCRICAO, DETALHES, TIPO_SERVICO, CondPgtoId, VENCIMENTO")
                      + colunas + QStringLiteral(") VALUES (45, 7, ") + FormatDateSQL(rt::Now().addDays(-2), 2, true)
                      + QStringLiteral(", %1, 1000, 1234.5, '05/01/2024', '05/31/2024', 'Mensalidade', 'Linha 1', 1, 2, ")
                            .arg(idBeta)
                      + FormatDateSQL(rt::DataHora(QDate::currentDate().addDays(20)), 2, true) + valores + QStringLiteral(")"));
    }

    // Beta becomes a franchise partner, which has a current account.
    void temContaCorrente()
    {
        executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT) VALUES (46, 0, 1, %1)")
                    .arg(idBeta));
    }

    // Opens the editor as the console does and runs `acao` while it is up.
    void abre(long id, const std::function<void(frmFatContrato*)>& acao, int bloqueio = 0)
    {
        auto* f = Forms::get<frmFatContrato>(kEditor);
        ASSERT_NE(f, nullptr);
        f->IDEmpresaFC = idBeta;
        f->IDFatContrato = id;
        f->BloqueioFat = bloqueio;
        CarregaDadosEmpresa(idBeta, f, ConsultaFeita());
        if (id)
            f->CarregaDadosFatContrato(id);
        bool rodou = false;
        mensagens::onNextModal(kEditor, [&](QDialog* d) {
            rodou = true;
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            acao(qobject_cast<frmFatContrato*>(d));
        });
        f->exec();
        EXPECT_TRUE(rodou);
        Forms::unload(kEditor);
    }

    QVariant campo(const QString& sql)
    {
        auto rs = dbs.business().openRecordset(sql);
        return rs->eof() ? QVariant() : rs->field(0).value();
    }
    QVariant linha(long id, const char* coluna)
    {
        return campo(QStringLiteral("SELECT %1 FROM QVR_FATCONTRATOS WHERE ID_REG_FAT=%2").arg(QString::fromLatin1(coluna)).arg(id));
    }
    long conta(const QString& sql) { return long(campo(sql).toLongLong()); }
    // Every column of a row, "" when it is gone.
    QString retrato(long id)
    {
        auto rs = dbs.business().openRecordsetWhole(QStringLiteral("SELECT * FROM QVR_FATCONTRATOS WHERE ID_REG_FAT=%1").arg(id));
        QStringList r;
        for (int i = 0; !rs->eof() && i < rs->fieldCount(); ++i)
            r << rs->field(i).value().toString();
        return r.join(u'|');
    }
    // Beta's monthly movement of contract 45 (300,00), for the ledger to close into an invoice.
    long movimentoMensal()
    {
        return insere(QStringLiteral("INSERT INTO QVR_CONTAS_CORRENTES (IDEMPRESA, DATA_MOV, NUM_CONTRATO, NUM_ANEXO, DESCRICAO, "
                                     "VALOR_MOV, TIPO) VALUES (%1, '01/01/2024', 45, 0, 'Mensal', 300, 0)")
                          .arg(idBeta));
    }
    // The ledger opened on Beta.
    frmContasCorrentes* ledgerDaBeta()
    {
        auto* ledger = Forms::get<frmContasCorrentes>(QStringLiteral("frmContasCorrentes"));
        ledger->RecebeEmpresa(idBeta);
        ledger->Form_Activate();
        return ledger;
    }

    // An invoice program that writes its arguments, one per line, to a file beside it.
    QString programaDeTeste() { return EscreveProgramaArgumentos(dbs.folder()); }
    static QStringList argumentosRecebidos(const QString& saida) { return ArgumentosRecebidos(saida); }
};

TEST_F(FatContrato, LoadingARowFillsTheBoxesAndTheErpPanel)
{
    executa(QStringLiteral("INSERT INTO QVR_CONTAS_CORRENTES (IDEMPRESA, DATA_MOV, NUM_CONTRATO, NUM_ANEXO, DESCRICAO, VALOR_MOV, TIPO) "
                           "VALUES (%1, '01/01/2024', 45, 7, 'x', 1, 0)")
                .arg(idBeta));
    const long id = fatura(QStringLiteral(", CODIGO_ERP, ERP_STATUS, ERP_NFISCAL, ERP_DATAFAT, ERP_VENCTO"),
                           QStringLiteral(", '  4711  ', 2, 99, '06/10/2024', '07/10/2024'"));
    executa(QStringLiteral("UPDATE QVR_FATCONTRATOS SET DESCRICAO='   ' WHERE ID_REG_FAT=%1").arg(id));
    abre(id, [&](frmFatContrato* f) {
        EXPECT_EQ(f->txtNumContrato->text(), QStringLiteral("45/007"));
        EXPECT_EQ(f->txtNumAnexo->text(), QStringLiteral("7"));
        EXPECT_EQ(f->txtValorFatura->text(), QStringLiteral("1.234,50"));
        EXPECT_EQ(f->txtValorNominal->text(), QStringLiteral("1.000,00"));
        EXPECT_EQ(f->txtPerInicial->text(), QStringLiteral("01/05/2024"));
        EXPECT_EQ(f->txtDescricao->text(), QStringLiteral("Anexo sete"));
        EXPECT_EQ(f->txtDetalhes->toPlainText(), QStringLiteral("Linha 1"));
        EXPECT_EQ(f->cboCodServico->currentIndex(), 0);
        EXPECT_EQ(f->cboCondPgto->currentIndex(), 1);
        EXPECT_EQ(f->txtVencto->text(), dataHoje(20));
        EXPECT_EQ(f->txtCodigoBaan->text(), QStringLiteral("4711"));
        EXPECT_EQ(f->lblOVBaaN->text(), QStringLiteral("OV=4711"));
        EXPECT_TRUE(f->JaMandouProBaaN);
        EXPECT_EQ(f->lblStatus->text(), QStringLiteral("OK"));
        EXPECT_EQ(f->lblNF->text(), QStringLiteral("99"));
        EXPECT_EQ(f->lblDataFat->text(), QStringLiteral("10/06/2024"));
        f->grab().save(QStringLiteral("/tmp/frmFatContrato.png"));
    });
    // ERP states -1 and 0, a 1900 due date, no service type, blanks for the ERP code.
    const long outra = fatura(QStringLiteral(", CODIGO_ERP, ERP_STATUS"), QStringLiteral(", '   ', 0"));
    executa(QStringLiteral("UPDATE QVR_FATCONTRATOS SET VENCIMENTO='01/01/1900', TIPO_SERVICO=0, NUM_ANEXO=0 WHERE ID_REG_FAT=%1").arg(outra));
    abre(outra, [&](frmFatContrato* f) {
        EXPECT_EQ(f->txtNumContrato->text(), QStringLiteral("45"));
        EXPECT_EQ(f->txtVencto->text(), dataHoje(0));   // the row's condition (À vista), not 1900
        EXPECT_EQ(f->lblOVBaaN->text(), QStringLiteral("Sem OV"));
        EXPECT_EQ(f->lblStatus->text(), QStringLiteral("Enviado"));
        EXPECT_EQ(f->lblNumOV->text(), QStringLiteral("N.D."));
        EXPECT_TRUE(f->JaMandouProBaaN);
        EXPECT_EQ(f->cboCodServico->currentIndex(), 0);   // a contract and no service type: the first
    });
    const long nova = fatura();
    abre(nova, [&](frmFatContrato* f) {
        EXPECT_FALSE(f->JaMandouProBaaN);
        EXPECT_FALSE(f->frmBaaN->isVisible());
    });
    EXPECT_EQ(frmFatContrato::BuscaNumUltFatContrato(idBeta, ConsultaFeita()), nova);
    EXPECT_EQ(frmFatContrato::BuscaNumUltFatContrato(idAcme, ConsultaFeita()), 0);
    // The acronym of the point at device address 1 behind the contract's gateway.
    portal(QStringLiteral("INSERT INTO CONTROLLERS (ID_CONTRATO) VALUES (4)"));
    portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID, SIGLA) VALUES (4, 2, 'OUTRO')"));
    portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID, SIGLA) VALUES (4, 1, 'LJ3')"));
    EXPECT_EQ(frmFatContrato::getSigla(45, 7, ConsultaFeita()), QStringLiteral("LJ3"));
    EXPECT_EQ(frmFatContrato::getSigla(45, 8, ConsultaFeita()), QString());
    // A key without row changes nothing.
    abre(99999, [&](frmFatContrato* f) { EXPECT_TRUE(f->txtDataFatura->text().isEmpty()); });
}

TEST_F(FatContrato, ActivationSetsTheButtonsByModeRowAndRights)
{
    programaDeTeste();
    temContaCorrente();
    strEmailUsuario = QStringLiteral("gerencia@exemplo.com");
    struct Caso {
        const char* caso;
        bool novo, erp, faturado;
        const char* numero;
        bool todosDireitos, gerente;
        int bloqueio;
        const char* vencto;
        const char* codigoERP;
        // expected
        bool salvar, sapVisivel, sapHabilitado, notaVisivel, notaHabilitada, contaHabilitada, excluir, bloqueado;
    };
    const Caso casos[] = {
        {"open, no ERP", false, false, false, "", true, true, 0, nullptr, "", true, false, false, true, true, true, true, false},
        {"open, ERP", false, true, false, "", true, true, 0, nullptr, "", true, true, true, false, false, true, true, false},
        {"open, ERP, financial block", false, true, false, "", true, true, 1, nullptr, "", true, true, false, false, false, true, true, true},
        {"open, ERP, no due date", false, true, false, "", true, true, 0, "", "", true, true, false, false, false, true, true, false},
        {"open, ERP, order code typed", false, true, false, "", true, true, 0, nullptr, "123", true, true, false, false, false, true, true, false},
        {"numbered but not invoiced", false, false, false, "77", true, true, 0, nullptr, "", true, false, false, true, false, false, true, false},
        {"invoiced, all rights", false, true, true, "77", true, false, 0, nullptr, "", true, true, false, true, false, false, false, false},
        {"invoiced, manager without all rights", false, false, true, "77", false, true, 0, nullptr, "", false, false, false, true, false,
         false, true, false},
        {"invoiced, neither", false, false, true, "77", false, false, 0, nullptr, "", false, false, false, true, false, false, false, false},
        {"new", true, true, false, "", true, true, 0, nullptr, "", true, false, false, false, false, false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        bolERPBaaN = c.erp;
        lngDireitosUsuario = c.todosDireitos ? kTodosDireitos : (kTodosDireitos & ~(1L << 3));
        strEmailUsuario = c.gerente ? QStringLiteral("gerencia@exemplo.com") : QStringLiteral("outro@exemplo.com");
        const long id = c.novo ? 0
                               : fatura(QStringLiteral(", FATURADO, NUMFATURA, CODIGO_ERP"),
                                        QStringLiteral(", %1, '%2', '%3'").arg(c.faturado ? 1 : 0).arg(QString::fromLatin1(c.numero),
                                                                                                       QString::fromLatin1(c.codigoERP)));
        abre(
            id,
            [&](frmFatContrato* f) {
                if (c.vencto) {
                    f->txtVencto->setText(QString::fromLatin1(c.vencto));
                    f->RegraBotaoSAP();
                }
                EXPECT_EQ(f->cmdSalvar->isEnabled(), c.salvar);
                EXPECT_EQ(f->cmdBaaN->isVisible(), c.sapVisivel);
                EXPECT_EQ(f->cmdBaaN->isEnabled(), c.sapHabilitado);
                EXPECT_EQ(f->cmdNotaFiscal->isVisible(), c.notaVisivel);
                EXPECT_EQ(f->cmdNotaFiscal->isEnabled(), c.notaHabilitada);
                EXPECT_EQ(f->cmdContaCorrente->isEnabled(), c.contaHabilitada);
                EXPECT_EQ(f->cmdExcluir->isEnabled(), c.excluir);
                EXPECT_EQ(f->lblBlock->isVisible(), c.bloqueado);
                if (c.novo) {
                    EXPECT_EQ(f->cmdSalvar->text(), QStringLiteral("Incluir"));
                    EXPECT_FALSE(f->txtNumFatura->isEnabled());
                    EXPECT_FALSE(f->cmdContaCorrente->isVisible());
                }
            },
            c.bloqueio);
    }
}

TEST_F(FatContrato, InvoicedByHandGetsItsNumberAndTheNotifications)
{
    const long id = fatura();
    mensagens::queueAnswer(vbNo);   // no e-mail to the customer
    abre(id, [&](frmFatContrato* f) {
        f->txtNumFatura->setText(QStringLiteral("4711"));
        f->txtDescricao->setText(QStringLiteral("Mensalidade d'Ávila"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    EXPECT_EQ(linha(id, "NUMFATURA").toString(), QStringLiteral("4711"));
    EXPECT_EQ(linha(id, "FATURADO").toInt(), 1);
    EXPECT_EQ(linha(id, "DESCRICAO").toString(), U("Mensalidade d'Ávila"));
    EXPECT_EQ(linha(id, "TIPO_SERVICO").toInt(), 1);
    EXPECT_EQ(linha(id, "CondPgtoId").toInt(), 2);
    EXPECT_EQ(linha(id, "ERP_STATUS").toInt(), -1);
    // The management list only (the ERP list is for "-> SAP").
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")), 1);
    EXPECT_EQ(campo(QStringLiteral("SELECT TXTEMAIL FROM QVR_NOVOSEMAILS")).toString(), QStringLiteral("gerencia@exemplo.com"));
    EXPECT_TRUE(campo(QStringLiteral("SELECT ASSUNTO FROM QVR_NOVOSEMAILS")).toString().startsWith(QStringLiteral("Faturamento Contrato 45/007 - R$ 1.234,50")));
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Deseja enviar email informando o cliente ?"));

    // Saved again with its number: no new notification; the number "CC" asks nothing.
    mensagens::clear();
    mensagens::queueAnswer(vbNo);
    abre(id, [&](frmFatContrato* f) { QTest::mouseClick(f->cmdSalvar, Qt::LeftButton); });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")), 1);
    mensagens::clear();
    const long cc = fatura();
    abre(cc, [&](frmFatContrato* f) {
        f->txtNumFatura->setText(QStringLiteral("CC"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(linha(cc, "FATURADO").toInt(), 1);
}

// Invoiced by hand and the customer told: the e-mail window opens with the invoice's number, value,
// details (their line ends and non-breaking spaces as stored) and period.
TEST_F(FatContrato, TheCustomersEMailCarriesTheInvoiceAndItsDetailsAsStored)
{
    const QString detalhes = QStringLiteral("Linha 1\r\nLinha\u00a02\nfim");
    const long id = fatura();
    executa(QStringLiteral("UPDATE QVR_FATCONTRATOS SET DETALHES=%1 WHERE ID_REG_FAT=%2").arg(SqlQuote(detalhes)).arg(id));
    mensagens::queueAnswer(vbYes);   // e-mail to the customer
    QString periodo, corpo, assunto;
    mensagens::onNextModal(QStringLiteral("frmEmail"), [&](QDialog* d) {
        auto* e = qobject_cast<frmEmail*>(d);
        assunto = e->txtAssunto->text();
        corpo = Texto(e->txtDetalhes);
        Forms::unload(QStringLiteral("frmEmail"));
    });
    abre(id, [&](frmFatContrato* f) {
        periodo = f->txtPerInicial->text() + QStringLiteral(" a ") + f->txtPerFinal->text();
        f->txtNumFatura->setText(QStringLiteral("4711"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    EXPECT_EQ(linha(id, "NUMFATURA").toString(), QStringLiteral("4711"));
    EXPECT_EQ(assunto, QStringLiteral("Faturamento Quorvane"));
    EXPECT_EQ(corpo, U("\r\nNeste momento, estamos emitindo a Nota Fiscal n. 4711, \r\nno valor de R$ 1.234,50, referente aos "
                       "serviços abaixo relacionados:\r\n\r\n")
                         + detalhes + QStringLiteral("\r\nPeriodo de ") + periodo);
}

// The ERP order's text names the company as stored when the row is handed over, not as the copy of
// names loaded earlier had it: another workstation renamed it meanwhile.
TEST_F(FatContrato, TheErpOrderNamesTheCompanyAsStoredWhenHandedOver)
{
    bolERPBaaN = true;
    const long id = fatura();
    // The order names the contract's installation, Acme.
    bool leu = false;
    ASSERT_EQ(RetornaNomeFantasia(idAcme, &leu), QStringLiteral("Acme"));
    ASSERT_TRUE(leu);
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_NomeFantasia='Acme Nova' WHERE IDEMPRESA=") + QString::number(idAcme)));
    mensagens::queueAnswer(vbNo); // no e-mail to the customer
    QString linha2;
    mensagens::onNextModal(QStringLiteral("frmFatBaaN"), [&](QDialog* d) {
        auto* b = qobject_cast<frmFatBaaN*>(d);
        linha2 = b->txtOVL2->text();
        QTest::mouseClick(b->cmdSalvar, Qt::LeftButton);
    });
    abre(id, [&](frmFatContrato* f) { QTest::mouseClick(f->cmdBaaN, Qt::LeftButton); });
    EXPECT_TRUE(linha2.endsWith(QStringLiteral(" - ACME NOVA"))) << linha2.toStdString();
    EXPECT_EQ(linha(id, "ERP_STATUS").toInt(), 1);
}

// A contract a former installation stored without an installation company: the Null is an answer
// (none), so its invoice goes to the ERP; the neighbour row is left alone.
TEST_F(FatContrato, AContractStoredWithoutAnInstallationCompanyIsHandedToTheErp)
{
    bolERPBaaN = true;
    executa(QStringLiteral("UPDATE QVR_CONTRATOS SET IDEMPRESA_INST=NULL WHERE NUM_CONTRATO_CONT=45 AND NUM_ANEXO_CONT=7"));
    const long id = fatura();
    const long vizinha = fatura();
    mensagens::queueAnswer(vbNo); // no e-mail to the customer
    mensagens::onNextModal(QStringLiteral("frmFatBaaN"), [](QDialog* d) { QTest::mouseClick(qobject_cast<frmFatBaaN*>(d)->cmdSalvar, Qt::LeftButton); });
    abre(id, [&](frmFatContrato* f) { QTest::mouseClick(f->cmdBaaN, Qt::LeftButton); });
    for (const auto& m : mensagens::shown())
        EXPECT_FALSE(m.prompt.contains(QString::fromUtf8("não pôde ser lida"))) << m.prompt.toStdString();
    EXPECT_EQ(linha(id, "ERP_STATUS").toInt(), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TSCINT992150 WHERE T_ORCA_O='ZN%1'").arg(10000000 + id)), 1);
    EXPECT_EQ(linha(vizinha, "ERP_STATUS").toInt(), -1);
}

// What the ERP order is made of, changed by another workstation while the export dialog is up: the
// order is not stored, the row stays unmarked, no notice is queued and the user is told what changed.
// The neighbour row and the other company stay as they were.
TEST_F(FatContrato, AnOrderWhosePartsChangedWhileItsDialogWasUpSendsNothing)
{
    bolERPBaaN = true;
    const long id = fatura();
    const long vizinha = fatura(QStringLiteral(", FATURADO, NUMFATURA, ERP_STATUS"), QStringLiteral(", 1, 'BAAN', 1"));
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    const QString beta = QStringLiteral(" WHERE IDEMPRESA=") + QString::number(idBeta);
    const QString acme = QStringLiteral(" WHERE IDEMPRESA=") + QString::number(idAcme);
    const struct {
        QString muda, desfaz;
        const char* aviso;
    } casos[] = {
        {QStringLiteral("UPDATE QVR_EMPRESAS SET CODIGO_SAP='702119'") + beta, QStringLiteral("UPDATE QVR_EMPRESAS SET CODIGO_SAP='702110'") + beta,
         "O cadastro SAP da empresa foi alterado por outro usuário: nada foi enviado para o SAP."},
        {QStringLiteral("UPDATE QVR_EMPRESAS SET ISS=5") + beta, QStringLiteral("UPDATE QVR_EMPRESAS SET ISS=0") + beta,
         "O cadastro SAP da empresa foi alterado por outro usuário: nada foi enviado para o SAP."},
        {QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_NomeFantasia='Acme Nova'") + acme,
         QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_NomeFantasia='Acme'") + acme,
         "O nome da empresa foi alterado por outro usuário: nada foi enviado para o SAP."},
        // The row's condition, "À vista".
        {QStringLiteral("UPDATE BaaN_condicao_pgto SET sap_code='Z001' WHERE id=2"),
         QStringLiteral("UPDATE BaaN_condicao_pgto SET sap_code='Z000' WHERE id=2"),
         "A condição de pagamento foi alterada por outro usuário: nada foi enviado para o SAP."},
        {QStringLiteral("DELETE FROM BaaN_condicao_pgto WHERE id=2"),
         QString::fromUtf8("INSERT INTO BaaN_condicao_pgto (id, BaaN_Code, description, days, sap_code) VALUES (2, 'B00', 'À vista', 0, 'Z000')"),
         "A condição de pagamento foi excluída por outro usuário: nada foi enviado para o SAP."},
        {QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_RazaoSocial='Beta Nova SA'") + beta,
         QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_RazaoSocial='Beta SA'") + beta,
         "O nome da empresa deste faturamento foi alterado por outro usuário: nada foi enviado para o SAP."},
    };
    const QString antesVizinha = retrato(vizinha);
    const QString antes = retrato(id);
    const QString empresasAntes = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_EMPRESAS ORDER BY IDEMPRESA"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.muda.toStdString());
        mensagens::clear();
        mensagens::onShown([](const mensagens::Shown& m) {
            if ((m.style & 7) == vbYesNo)
                mensagens::queueAnswer(vbNo);
        });
        mensagens::onNextModal(QStringLiteral("frmFatBaaN"), [&](QDialog* d) {
            ASSERT_TRUE(outra.execute(c.muda));
            QTest::mouseClick(qobject_cast<frmFatBaaN*>(d)->cmdSalvar, Qt::LeftButton);
        });
        abre(id, [&](frmFatContrato* f) {
            QTest::mouseClick(f->cmdBaaN, Qt::LeftButton);
            if (Forms::isLoaded(QStringLiteral("frmFatContrato")))
                f->unload();
        });
        EXPECT_EQ(mensagens::last().prompt, U(c.aviso));
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TSCINT992150")), 0);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TSCINT993150")), 0);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")), 0);
        EXPECT_EQ(retrato(id), antes);
        EXPECT_EQ(retrato(vizinha), antesVizinha);
        ASSERT_TRUE(outra.execute(c.desfaz));
        EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_EMPRESAS ORDER BY IDEMPRESA")), empresasAntes);
    }
}

// The main window's tick inside the ERP export dialog (and the editor's other loops) leaves the editor and
// the export the connection they hold: the sales order, the row's mark and the e-mails are stored, the
// neighbour invoice stays as it was.
TEST_F(FatContrato, TheMainWindowsTickInsideTheErpDialogLeavesTheHandOverWhole)
{
    bolERPBaaN = true;
    const long id = fatura();
    const long vizinha = fatura(QStringLiteral(", FATURADO, NUMFATURA, ERP_STATUS"), QStringLiteral(", 1, 'BAAN', 1"));
    const QString antesVizinha = retrato(vizinha);
    TickDoMenu tick(dbs.folder());
    mensagens::queueAnswer(vbNo);
    int ticksNoDialogo = -1;
    mensagens::onNextModal(QStringLiteral("frmFatBaaN"), [&](QDialog* d) {
        ticksNoDialogo = tick.ticks();
        QTest::mouseClick(qobject_cast<frmFatBaaN*>(d)->cmdSalvar, Qt::LeftButton);
    });
    tick.nosLacos();
    abre(id, [&](frmFatContrato* f) { QTest::mouseClick(f->cmdBaaN, Qt::LeftButton); });
    tick.parar();
    EXPECT_GT(ticksNoDialogo, 0);
    EXPECT_TRUE(tick.conexoesIntactas());
    const QString ordem = QStringLiteral("ZN") + QString::number(10000000 + id);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TSCINT992150 WHERE T_ORCA_O='%1'").arg(ordem)), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TSCINT993150 WHERE T_ORCA_O='%1'").arg(ordem)), 1);
    EXPECT_EQ(linha(id, "ERP_STATUS").toInt(), 1);
    EXPECT_EQ(linha(id, "FATURADO").toInt(), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")), 2);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Faturamento marcado para ser importado para o SAP!"));
    EXPECT_EQ(retrato(vizinha), antesVizinha);
}

// A due date typed and saved with the focus still in its box: the button and its mnemonic leave the box
// first, as tabbing out does, so an impossible date is told and nothing is written (it is not saved
// without its due date), and a date typed short is stored as the date it is.
TEST_F(FatContrato, EverySaveRouteLeavesTheDueDateBoxFirst)
{
    const long id = fatura();
    const QString antes = retrato(id);
    const auto mnemonico = [](frmFatContrato* f) {
        QTest::keyClick(f, Qt::Key_S, Qt::AltModifier);
        // The mnemonic's click comes after the button's short animation.
        EXPECT_TRUE(QTest::qWaitFor([f] { return !f->cmdSalvar->isDown(); }, 5000));
    };
    const std::pair<const char*, std::function<void(frmFatContrato*)>> rotas[] = {
        {"button", [](frmFatContrato* f) { QTest::mouseClick(f->cmdSalvar, Qt::LeftButton); }},
        {"mnemonic", mnemonico},
    };
    const auto digitaVencimento = [](frmFatContrato* f, const QString& texto) {
        f->txtVencto->setFocus();
        f->txtVencto->clear();
        QTest::keyClicks(f->txtVencto, texto);
    };
    for (const auto& [nome, salva] : rotas) {
        SCOPED_TRACE(nome);
        mensagens::clear();
        abre(id, [&](frmFatContrato* f) {
            digitaVencimento(f, QStringLiteral("31/02/2031"));
            salva(f);
            QApplication::processEvents();
            EXPECT_TRUE(f->isVisible());
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Data inválida"));
            EXPECT_EQ(f->focusWidget(), f->txtVencto);
        });
        EXPECT_EQ(retrato(id), antes);
    }
    mensagens::clear();
    abre(id, [&](frmFatContrato* f) {
        digitaVencimento(f, QStringLiteral("5/3/2031"));
        mnemonico(f);
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_EQ(linha(id, "VENCIMENTO").toDateTime().date(), QDate(2031, 3, 5));
}

// Leaving the due date box sets "-> SAP" by what the box holds once left: off when it was emptied, on
// again once a date is typed (laid out as a date).
TEST_F(FatContrato, LeavingTheDueDateBoxSetsTheErpButton)
{
    bolERPBaaN = true;
    const long id = fatura();
    const QString antes = retrato(id);
    abre(id, [&](frmFatContrato* f) {
        ASSERT_TRUE(f->cmdBaaN->isEnabled());
        f->txtVencto->setFocus();
        f->txtVencto->clear();
        QTest::keyClick(f->txtVencto, Qt::Key_Tab);
        EXPECT_NE(f->focusWidget(), f->txtVencto);
        EXPECT_FALSE(f->cmdBaaN->isEnabled());
        f->txtVencto->setFocus();
        QTest::keyClicks(f->txtVencto, QStringLiteral("5/3/2031"));
        QTest::keyClick(f->txtVencto, Qt::Key_Tab);
        EXPECT_EQ(f->txtVencto->text(), QStringLiteral("05/03/2031"));
        EXPECT_TRUE(f->cmdBaaN->isEnabled());
        EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    });
    EXPECT_EQ(retrato(id), antes);
}

TEST_F(FatContrato, HandedToTheErpThenItsInvoiceIsStoredAtTheNextLoad)
{
    bolERPBaaN = true;
    const long id = fatura();
    // Another invoice of the same annex, already handed to the ERP: what the ERP says of this one is
    // stored on this one only.
    const long vizinha = fatura(QStringLiteral(", FATURADO, NUMFATURA, ERP_STATUS"), QStringLiteral(", 1, 'BAAN', 1"));
    const QString antesVizinha = retrato(vizinha);
    mensagens::queueAnswer(vbNo);
    bool dialogo = false;
    mensagens::onNextModal(QStringLiteral("frmFatBaaN"), [&](QDialog* d) {
        dialogo = true;
        QTest::mouseClick(qobject_cast<frmFatBaaN*>(d)->cmdSalvar, Qt::LeftButton);
    });
    abre(id, [&](frmFatContrato* f) {
        ASSERT_TRUE(f->cmdBaaN->isEnabled());
        QTest::mouseClick(f->cmdBaaN, Qt::LeftButton);
    });
    EXPECT_TRUE(dialogo);
    const QString ordem = QStringLiteral("ZN") + QString::number(10000000 + id);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TSCINT992150 WHERE T_ORCA_O='%1'").arg(ordem)), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TSCINT993150 WHERE T_ORCA_O='%1'").arg(ordem)), 1);
    EXPECT_EQ(linha(id, "NUMFATURA").toString(), QStringLiteral("BAAN"));
    EXPECT_EQ(linha(id, "ERP_STATUS").toInt(), 1);
    EXPECT_EQ(linha(id, "FATURADO").toInt(), 1);
    EXPECT_EQ(linha(id, "DATA_FATURA").toDateTime().date(), QDate::currentDate());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")), 2);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Faturamento marcado para ser importado para o SAP!"));

    // The ERP issues the invoice; the next load stores it.
    erpEmbutido(dbs.folder());
    const QString ref = QString::number(10000000 + id);
    ASSERT_TRUE(dbs.erp().execute(QStringLiteral("INSERT INTO baan.tscsls926170 (T$SEDI$O, T$ORNO$O, T$STAT$O) VALUES ('%1', 5150, 2)").arg(ref)));
    ASSERT_TRUE(dbs.erp().execute(QStringLiteral("INSERT INTO baan.tscsls927170 (T$SEDI$O, T$NDOC$O, T$NDTE$O, T$DDTV$O, T$MESS$O) "
                                                 "VALUES ('%1', 321, '06/10/2024', '07/10/2024', '')")
                                      .arg(ref)));
    mensagens::clear();
    mensagens::queueAnswer(vbNo);   // no e-mail to the customer
    abre(id, [&](frmFatContrato* f) {
        EXPECT_EQ(f->lblStatus->text(), QStringLiteral("OK"));
        EXPECT_EQ(f->lblNumOV->text(), QStringLiteral("5150"));
        EXPECT_FALSE(f->cmdBaaN->isEnabled());
        // What the load stored is what this editor's save holds the row to.
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_FALSE(Forms::isLoaded(kEditor));
    });
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Deseja enviar email informando o cliente ?"));
    EXPECT_EQ(linha(id, "ERP_STATUS").toInt(), 2);
    EXPECT_EQ(linha(id, "CODIGO_ERP").toString().trimmed(), QStringLiteral("5150"));
    EXPECT_EQ(linha(id, "ERP_NFISCAL").toInt(), 321);
    EXPECT_EQ(linha(id, "ERP_VENCTO").toDateTime().date(), QDate(2024, 7, 10));
    EXPECT_EQ(retrato(vizinha), antesVizinha);
}

// What the ERP issued goes onto the row only while the row still waits for it. Another workstation
// acting while the ERP is asked: a row it deleted or took out of the wait keeps what it holds, and the
// user is told; a column the answer does not take stays as it corrected it. The other row waiting for
// the ERP is left alone.
TEST_F(FatContrato, TheErpsInvoiceIsStoredOnlyOnARowStillWaitingForIt)
{
    bolERPBaaN = true;
    erpEmbutido(dbs.folder());
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    const QString pendente = QStringLiteral(", FATURADO, NUMFATURA, ERP_STATUS");
    const long vizinha = fatura(pendente, QStringLiteral(", 1, 'BAAN', 1"));
    emitidaNoERP(vizinha, 5149, 320);
    const QString vizinhaAntes = retrato(vizinha);
    const struct {
        const char* caso;
        const char* outra;  // what the other workstation does (%1: the row)
        const char* aviso;  // nullptr: stored
        const char* linha;  // ERP_STATUS|CODIGO_ERP|ERP_NFISCAL|DETALHES afterwards ("" when gone)
        const char* status; // the panel's status
    } casos[] = {
        {"deleted", "DELETE FROM QVR_FATCONTRATOS WHERE ID_REG_FAT=%1",
         "Este faturamento foi excluído por outro usuário: o status do SAP não foi gravado.", "", "Pendente"},
        {"out of the wait", "UPDATE QVR_FATCONTRATOS SET ERP_STATUS=0 WHERE ID_REG_FAT=%1",
         "Este faturamento foi alterado (ou excluído) por outro usuário: o status do SAP não foi gravado.", "0||0|Linha 1", "Pendente"},
        {"details corrected", "UPDATE QVR_FATCONTRATOS SET DETALHES='Linha 2' WHERE ID_REG_FAT=%1", nullptr, "2|5150|321|Linha 2", "OK"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const long id = fatura(pendente, QStringLiteral(", 1, 'BAAN', 1"));
        emitidaNoERP(id, 5150, 321);
        mensagens::clear();
        {
            AoEnviar naConsulta(QStringLiteral("tscsls927170"), [&] { ASSERT_TRUE(estacao.execute(QString::fromUtf8(c.outra).arg(id))); });
            abre(id, [&](frmFatContrato* f) { EXPECT_EQ(f->lblStatus->text(), QLatin1String(c.status)); });
            EXPECT_TRUE(naConsulta.enviado());
        }
        QStringList colunas;
        if (!retrato(id).isEmpty())
            for (const char* coluna : {"ERP_STATUS", "CODIGO_ERP", "ERP_NFISCAL", "DETALHES"})
                colunas << linha(id, coluna).toString().trimmed();
        const QString depois = colunas.join(u'|');
        EXPECT_EQ(depois, QLatin1String(c.linha));
        ASSERT_EQ(mensagens::shown().size(), c.aviso ? 1 : 0);
        if (c.aviso)
            EXPECT_EQ(mensagens::last().prompt, U(c.aviso));
        EXPECT_EQ(retrato(vizinha), vizinhaAntes);
    }

    // The database refuses the write: the row stays waiting, and the panel does not say stored.
    const long id = fatura(pendente, QStringLiteral(", 1, 'BAAN', 1"));
    emitidaNoERP(id, 5150, 321);
    const QString antes = retrato(id);
    ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("business.db")), GatilhoRecusa(QStringLiteral("UPDATE"), QStringLiteral("QVR_FATCONTRATOS")));
    mensagens::clear();
    abre(id, [&](frmFatContrato* f) { EXPECT_EQ(f->lblStatus->text(), QStringLiteral("Pendente")); });
    EXPECT_EQ(retrato(id), antes);
    EXPECT_FALSE(mensagens::shown().isEmpty());
    EXPECT_EQ(retrato(vizinha), vizinhaAntes);
}

// An ERP that could not be asked is no answer: the row stays waiting, nothing is stored, and the user
// learns why the panel says "Pendente".
TEST_F(FatContrato, AnErpThatCouldNotBeAskedStoresNothingAndSaysSo)
{
    bolERPBaaN = true;
    const long id = fatura(QStringLiteral(", FATURADO, NUMFATURA, ERP_STATUS"), QStringLiteral(", 1, 'BAAN', 1"));
    emitidaNoERP(id, 5150, 321);
    const QString antes = retrato(id);
    // Its password never set on this workstation; then a server that does not answer.
    for (const bool configurado : {false, true}) {
        SCOPED_TRACE(configurado ? "unreachable" : "not configured");
        if (configurado) {
            erpEmbutido(dbs.folder());
            ASSERT_TRUE(WritePrivateProfileString(QString::fromLatin1(kSecaoSQL), QString::fromLatin1(kChaveIPBaaN),
                                                  QStringLiteral("127.0.0.1,1"), strArquivoINI));
        }
        mensagens::clear();
        abre(id, [&](frmFatContrato* f) { EXPECT_EQ(f->lblStatus->text(), QStringLiteral("Pendente")); });
        EXPECT_EQ(retrato(id), antes);
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, U("Não foi possível consultar no SAP o status deste faturamento: ele continua pendente.\r"
                                              "O motivo foi registrado no arquivo de log."));
    }
}

TEST_F(FatContrato, AnInvoiceTheErpRefusedShowsTheErpsWordsAndStoresNothing)
{
    bolERPBaaN = true;
    const long id = fatura(QStringLiteral(", FATURADO, NUMFATURA, ERP_STATUS"), QStringLiteral(", 1, 'BAAN', 1"));
    const long vizinha = fatura(QStringLiteral(", FATURADO, NUMFATURA, ERP_STATUS"), QStringLiteral(", 1, 'BAAN', 1"));
    erpEmbutido(dbs.folder());
    const QString ref = QString::number(10000000 + id);
    ASSERT_TRUE(dbs.erp().execute(QStringLiteral("INSERT INTO baan.tscsls926170 (T$SEDI$O, T$ORNO$O, T$STAT$O) VALUES ('%1', 0, 3)").arg(ref)));
    ASSERT_TRUE(dbs.erp().execute(QStringLiteral("INSERT INTO baan.tscsls927170 (T$SEDI$O, T$NDOC$O, T$NDTE$O, T$DDTV$O, T$MESS$O) "
                                                 "VALUES ('%1', 0, '01/01/1900', '01/01/1900', 'Cliente bloqueado no SAP')")
                                      .arg(ref)));
    const QString antes = retrato(id), antesVizinha = retrato(vizinha);
    abre(id, [&](frmFatContrato* f) {
        EXPECT_EQ(f->lblStatus->text(), QStringLiteral("Erro"));
        EXPECT_TRUE(f->frmMensagem->isVisible());
        EXPECT_EQ(f->lblMsg4->text(), QStringLiteral("Cliente bloqueado no SAP"));
    });
    EXPECT_EQ(retrato(id), antes);
    EXPECT_EQ(retrato(vizinha), antesVizinha);

    // Sent back for reprocessing: said so, with no message of the ERP.
    const QString refVizinha = QString::number(10000000 + vizinha);
    ASSERT_TRUE(dbs.erp().execute(QStringLiteral("INSERT INTO baan.tscsls926170 (T$SEDI$O, T$ORNO$O, T$STAT$O) VALUES ('%1', 0, 4)").arg(refVizinha)));
    ASSERT_TRUE(dbs.erp().execute(QStringLiteral("INSERT INTO baan.tscsls927170 (T$SEDI$O, T$NDOC$O, T$NDTE$O, T$DDTV$O, T$MESS$O) "
                                                 "VALUES ('%1', 0, '01/01/1900', '01/01/1900', '')")
                                      .arg(refVizinha)));
    abre(vizinha, [&](frmFatContrato* f) {
        EXPECT_EQ(f->lblStatus->text(), QStringLiteral("Reproc"));
        EXPECT_FALSE(f->frmMensagem->isVisible());
    });
    EXPECT_EQ(retrato(vizinha), antesVizinha);
}

TEST_F(FatContrato, ErpRefusalsAndACancelledDialogMarkNothing)
{
    bolERPBaaN = true;
    const long id = fatura();
    // Cancelled in the dialog: nothing written, the editor stays.
    mensagens::onNextModal(QStringLiteral("frmFatBaaN"), [](QDialog* d) { QTest::mouseClick(qobject_cast<frmFatBaaN*>(d)->cmdCancelar, Qt::LeftButton); });
    abre(id, [&](frmFatContrato* f) {
        QTest::mouseClick(f->cmdBaaN, Qt::LeftButton);
        EXPECT_TRUE(Forms::isLoaded(kEditor));
    });
    EXPECT_EQ(linha(id, "ERP_STATUS").toInt(), -1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TSCINT992150")), 0);

    // The marking refused by the database: the order is not handed over either.
    sqlite3* arquivo = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(dbs.folder()).filePath(QStringLiteral("business.db")).toUtf8().constData(), &arquivo), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(arquivo,
                           "CREATE TRIGGER recusa BEFORE UPDATE OF ERP_STATUS ON QVR_FATCONTRATOS BEGIN SELECT RAISE(ABORT, 'recusada'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(arquivo);
    mensagens::clear();
    mensagens::onNextModal(QStringLiteral("frmFatBaaN"), [](QDialog* d) { QTest::mouseClick(qobject_cast<frmFatBaaN*>(d)->cmdSalvar, Qt::LeftButton); });
    abre(id, [&](frmFatContrato* f) { QTest::mouseClick(f->cmdBaaN, Qt::LeftButton); });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TSCINT992150")), 0);
    EXPECT_EQ(linha(id, "ERP_STATUS").toInt(), -1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")), 0);
    EXPECT_EQ(mensagens::last().prompt, U("Faturamento não executado !!!"));

    // The checks before the dialog.
    const struct {
        const char* caso;
        QString ajuste;
        const char* vencto;
        const char* mensagem;
    } recusas[] = {
        {"no ERP customer code", QStringLiteral("UPDATE QVR_EMPRESAS SET CODIGO_SAP='70211'"), nullptr, "Empresa não cadastrada no SAP."},
        {"due date too far", QStringLiteral("UPDATE QVR_EMPRESAS SET CODIGO_SAP='702110'"), "+1000", "Vencimento deve ser entre 0 e 999 DDL !!!"},
        {"due date in the past", QString(), "-1", "Vencimento deve ser entre 0 e 999 DDL !!!"},
    };
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.caso);
        mensagens::clear();
        if (!r.ajuste.isEmpty())
            executa(r.ajuste);
        abre(id, [&](frmFatContrato* f) {
            if (r.vencto)
                f->txtVencto->setText(dataHoje(QString::fromLatin1(r.vencto).toInt()));
            f->cmdBaaN_Click();
        });
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, U(r.mensagem));
    }
}

TEST_F(FatContrato, TheErpGetsARowOnceAndNothingIsHeldWhileTheUserReads)
{
    bolERPBaaN = true;
    const long id = fatura();
    const long vizinha = fatura();
    auto retrato = [&](long r) {
        return QStringLiteral("%1|%2|%3|%4").arg(linha(r, "NUMFATURA").toString(), linha(r, "FATURADO").toString(),
                                                  linha(r, "ERP_STATUS").toString(), linha(r, "DATA_FATURA").toString());
    };
    const QString vizinhaAntes = retrato(vizinha);
    auto ordens = [&](long r) {
        return conta(QStringLiteral("SELECT COUNT(*) FROM TSCINT992150 WHERE T_ORCA_O='ZN%1'").arg(10000000 + r));
    };
    // Whether any box came up while the program held a transaction.
    bool emTransacao = false;
    auto vigia = [&] { mensagens::onShown([&](const mensagens::Shown&) { emTransacao = emTransacao || cnLocal->inTransaction(); }); };
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));

    // Stopped six times, then the question, then "No": every box with nothing held; the edits are
    // saved without number or ERP status.
    executa(QStringLiteral("UPDATE QVR_EMPRESAS SET SAP_TIPO_ORDEM='' WHERE IDEMPRESA=%1").arg(idBeta));
    vigia();
    for (int i = 0; i < 6; ++i)
        mensagens::queueAnswer(vbOK);
    mensagens::queueAnswer(vbNo);
    abre(id, [&](frmFatContrato* f) {
        f->txtDescricao->setText(QStringLiteral("Editada"));
        QTest::mouseClick(f->cmdBaaN, Qt::LeftButton);
        EXPECT_TRUE(Forms::isLoaded(kEditor));
    });
    ASSERT_EQ(mensagens::shown().size(), 8);
    EXPECT_EQ(mensagens::shown().at(6).prompt, U("Erro ao 'marcar' a Ordem de Venda para o SAP.\rDeseja tentar novamente ?"));
    EXPECT_EQ(mensagens::last().prompt, U("Faturamento não executado !!!"));
    EXPECT_FALSE(emTransacao);
    EXPECT_EQ(linha(id, "DESCRICAO").toString(), QStringLiteral("Editada"));
    EXPECT_EQ(linha(id, "ERP_STATUS").toInt(), -1);
    EXPECT_EQ(linha(id, "FATURADO").toInt(), 0);
    executa(QStringLiteral("UPDATE QVR_EMPRESAS SET SAP_TIPO_ORDEM='ZOR' WHERE IDEMPRESA=%1").arg(idBeta));

    // Another workstation invoices the row by hand while the dialog is up (which it can: nothing is
    // held). At the write the row is no longer to invoice: the order goes back, the row keeps the
    // other invoice, and the user is told.
    mensagens::clear();
    vigia();
    bool livre = false;
    mensagens::onNextModal(QStringLiteral("frmFatBaaN"), [&](QDialog* d) {
        livre = !cnLocal->inTransaction()
            && estacao.execute(QStringLiteral("UPDATE QVR_FATCONTRATOS SET NUMFATURA='555', FATURADO=1 WHERE ID_REG_FAT=%1").arg(id));
        QTest::mouseClick(qobject_cast<frmFatBaaN*>(d)->cmdSalvar, Qt::LeftButton);
    });
    abre(id, [&](frmFatContrato* f) {
        QTest::mouseClick(f->cmdBaaN, Qt::LeftButton);
        EXPECT_TRUE(Forms::isLoaded(kEditor));
    });
    EXPECT_TRUE(livre);
    EXPECT_EQ(mensagens::last().prompt, U("Este faturamento já foi faturado por outro usuário (N.Fiscal 555): nada foi enviado para o SAP."));
    EXPECT_FALSE(emTransacao);
    EXPECT_EQ(ordens(id), 0);
    EXPECT_EQ(linha(id, "NUMFATURA").toString(), QStringLiteral("555"));
    EXPECT_EQ(linha(id, "ERP_STATUS").toInt(), -1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")), 0);

    // An earlier attempt left the order in the ERP's table but not the row's mark: the next "-> SAP"
    // asks nothing, hands nothing over again and counts the row as sent.
    const long meia = fatura();
    ASSERT_TRUE(estacao.execute(QStringLiteral("INSERT INTO TSCINT992150 (T_ORCA_O) VALUES ('ZN%1')").arg(10000000 + meia)));
    mensagens::clear();
    mensagens::queueAnswer(vbNo);   // no e-mail to the customer
    abre(meia, [&](frmFatContrato* f) { QTest::mouseClick(f->cmdBaaN, Qt::LeftButton); });
    EXPECT_EQ(mensagens::pendingModals(), 0);
    EXPECT_EQ(ordens(meia), 1);
    EXPECT_EQ(linha(meia, "NUMFATURA").toString(), QStringLiteral("BAAN"));
    EXPECT_EQ(linha(meia, "ERP_STATUS").toInt(), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")), 2);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Faturamento marcado para ser importado para o SAP!"));

    // Two editors on one row: the other one handed it over after this one loaded it; this one's
    // "-> SAP" is refused without a dialog, and the ERP still has one order.
    const long dupla = fatura();
    mensagens::clear();
    abre(dupla, [&](frmFatContrato* f) {
        ASSERT_TRUE(f->cmdBaaN->isEnabled());
        ASSERT_TRUE(estacao.execute(QStringLiteral("INSERT INTO TSCINT992150 (T_ORCA_O) VALUES ('ZN%1')").arg(10000000 + dupla)));
        ASSERT_TRUE(estacao.execute(
            QStringLiteral("UPDATE QVR_FATCONTRATOS SET NUMFATURA='BAAN', FATURADO=1, ERP_STATUS=1 WHERE ID_REG_FAT=%1").arg(dupla)));
        QTest::mouseClick(f->cmdBaaN, Qt::LeftButton);
        EXPECT_TRUE(Forms::isLoaded(kEditor));
    });
    EXPECT_EQ(mensagens::last().prompt, U("Este faturamento já foi enviado para o SAP por outro usuário: nada foi gravado."));
    EXPECT_EQ(ordens(dupla), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")), 2);

    EXPECT_EQ(retrato(vizinha), vizinhaAntes);
    EXPECT_EQ(ordens(vizinha), 0);
}

TEST_F(FatContrato, AnInvoicedRowStaysInvoicedWhenItsNumberIsErased)
{
    const long id = fatura(QStringLiteral(", FATURADO, NUMFATURA"), QStringLiteral(", 1, '77'"));
    const long vizinha = fatura(QStringLiteral(", FATURADO, NUMFATURA"), QStringLiteral(", 1, '78'"));
    mensagens::queueAnswer(vbNo);
    abre(id, [&](frmFatContrato* f) {
        ASSERT_TRUE(f->cmdSalvar->isEnabled());
        f->txtNumFatura->clear();
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    EXPECT_EQ(linha(id, "FATURADO").toInt(), 1);
    EXPECT_EQ(linha(id, "NUMFATURA").toString(), QString());
    EXPECT_EQ(linha(vizinha, "FATURADO").toInt(), 1);
    EXPECT_EQ(linha(vizinha, "NUMFATURA").toString(), QStringLiteral("78"));
    // A row never invoiced, saved without a number, stays to invoice.
    const long aberta = fatura();
    abre(aberta, [&](frmFatContrato* f) { QTest::mouseClick(f->cmdSalvar, Qt::LeftButton); });
    EXPECT_EQ(linha(aberta, "FATURADO").toInt(), 0);
    EXPECT_EQ(linha(aberta, "NUMFATURA").toString(), QString());
}

TEST_F(FatContrato, MovedIntoTheCurrentAccountAsOneChange)
{
    bolERPBaaN = false;
    const long id = fatura();
    // Neighbours: another row of the same annex and a movement already in the account.
    const long vizinha = fatura();
    const long movimento = insere(QStringLiteral("INSERT INTO QVR_CONTAS_CORRENTES (IDEMPRESA, DATA_MOV, NUM_CONTRATO, NUM_ANEXO, "
                                                 "DESCRICAO, VALOR_MOV, TIPO) VALUES (%1, '01/01/2024', 45, 7, 'Antigo', 10, 1)")
                                      .arg(idBeta));
    auto vizinhas = [&] {
        return QStringLiteral("%1/%2/%3")
            .arg(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS WHERE ID_REG_FAT=%1 AND FATURADO=0").arg(vizinha)))
            .arg(campo(QStringLiteral("SELECT VALOR_MOV FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=%1").arg(movimento)).toDouble())
            .arg(campo(QStringLiteral("SELECT CONCILIADO FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=%1").arg(movimento)).toInt());
    };
    const QString vizinhasAntes = vizinhas();
    // A failure at the delete leaves both tables as they were.
    sqlite3* arquivo = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(dbs.folder()).filePath(QStringLiteral("business.db")).toUtf8().constData(), &arquivo), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(arquivo, "CREATE TRIGGER recusa BEFORE DELETE ON QVR_FATCONTRATOS BEGIN SELECT RAISE(ABORT, 'recusada'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    abre(id, [&](frmFatContrato* f) { EXPECT_FALSE(f->PoeFatContNaCC()); });
    EXPECT_EQ(mensagens::last().prompt, U(" Não foi possível executar a operação. "));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS WHERE ID_REG_FAT=%1").arg(id)), 1);

    ASSERT_EQ(sqlite3_exec(arquivo, "DROP TRIGGER recusa", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(arquivo);
    temContaCorrente();
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    abre(id, [&](frmFatContrato* f) {
        ASSERT_TRUE(f->cmdContaCorrente->isEnabled());
        QTest::mouseClick(f->cmdContaCorrente, Qt::LeftButton);
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS WHERE ID_REG_FAT=%1").arg(id)), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES WHERE NUM_CONTRATO=45 AND NUM_ANEXO=7 AND "
                                   "VALOR_MOV=1234.5 AND DESCRICAO='Mensalidade' AND TIPO=0 AND IDEMPRESA=%1 AND CONCILIADO=0")
                        .arg(idBeta)),
              1);
    EXPECT_EQ(vizinhas(), vizinhasAntes);

    // Invoiced by another workstation after this editor loaded it: refused, nothing posted, the row stays.
    const long outra = fatura();
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    abre(outra, [&](frmFatContrato* f) {
        ASSERT_TRUE(f->cmdContaCorrente->isEnabled());
        ASSERT_TRUE(estacao.execute(QStringLiteral("UPDATE QVR_FATCONTRATOS SET NUMFATURA='9', FATURADO=1 WHERE ID_REG_FAT=%1").arg(outra)));
        QTest::mouseClick(f->cmdContaCorrente, Qt::LeftButton);
    });
    EXPECT_EQ(mensagens::last().prompt,
              U("Este faturamento já foi faturado por outro usuário (N.Fiscal 9): nada foi lançado na Conta-Corrente."));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES")), 2);
    EXPECT_EQ(linha(outra, "NUMFATURA").toString(), QStringLiteral("9"));
    EXPECT_EQ(vizinhas(), vizinhasAntes);
}

TEST_F(FatContrato, DeleteAndTheSalesOrderCode)
{
    bolERPBaaN = true;
    strEmailUsuario = QStringLiteral("gerencia@exemplo.com");
    const long id = fatura();
    // The code box: Cancel changes nothing, more than 10 characters are refused, a code disables "-> SAP".
    abre(id, [&](frmFatContrato* f) {
        mensagens::queueInput(QString());
        f->lblOVBaaN_DblClick();
        EXPECT_EQ(f->lblOVBaaN->text(), QStringLiteral("Sem OV"));
        mensagens::queueInput(QStringLiteral("12345678901"));
        f->lblOVBaaN_DblClick();
        EXPECT_EQ(mensagens::last().prompt, U("Código inválido !!!"));
        EXPECT_TRUE(f->cmdBaaN->isEnabled());
        mensagens::queueInput(QStringLiteral(" 9'9 "));
        f->lblOVBaaN_DblClick();
        EXPECT_EQ(f->lblOVBaaN->text(), QStringLiteral("OV=9'9"));
        EXPECT_FALSE(f->cmdBaaN->isEnabled());
    });
    EXPECT_EQ(linha(id, "CODIGO_ERP").toString().trimmed(), QStringLiteral("9'9"));
    // A code the database refuses is told, and the label keeps the stored one.
    ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("business.db")),
                     GatilhoRecusa(QStringLiteral("UPDATE"), QStringLiteral("QVR_FATCONTRATOS")));
    abre(id, [&](frmFatContrato* f) {
        mensagens::clear();
        mensagens::queueInput(QStringLiteral("77"));
        f->lblOVBaaN_DblClick();
        EXPECT_TRUE(mensagens::last().prompt.startsWith(U("A ordem de venda não foi gravada na fatura.\r")))
            << mensagens::last().prompt.toStdString();
        EXPECT_EQ(f->lblOVBaaN->text(), QStringLiteral("OV=9'9"));
    });
    ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("business.db")), QStringLiteral("DROP TRIGGER recusa"));
    EXPECT_EQ(linha(id, "CODIGO_ERP").toString().trimmed(), QStringLiteral("9'9"));

    // Delete: No keeps the row and closes; Yes deletes.
    mensagens::queueAnswer(vbNo);
    abre(id, [&](frmFatContrato* f) {
        QTest::mouseClick(f->cmdExcluir, Qt::LeftButton);
        EXPECT_FALSE(Forms::isLoaded(kEditor));
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS WHERE ID_REG_FAT=%1").arg(id)), 1);
    // A delete the database refuses says so and keeps the editor open.
    sqlite3* arquivo = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(dbs.folder()).filePath(QStringLiteral("business.db")).toUtf8().constData(), &arquivo), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(arquivo, "CREATE TRIGGER recusa BEFORE DELETE ON QVR_FATCONTRATOS BEGIN SELECT RAISE(ABORT, 'recusada'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    abre(id, [&](frmFatContrato* f) {
        QTest::mouseClick(f->cmdExcluir, Qt::LeftButton);
        EXPECT_TRUE(Forms::isLoaded(kEditor));
    });
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Erro no acesso ao banco de dados !!!"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS WHERE ID_REG_FAT=%1").arg(id)), 1);
    ASSERT_EQ(sqlite3_exec(arquivo, "DROP TRIGGER recusa", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(arquivo);
    // Without its database the delete says nothing it cannot know and keeps the editor open.
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    abre(id, [&](frmFatContrato* f) {
        const auto conexao = cnLocal;
        cnLocal.reset();
        QTest::mouseClick(f->cmdExcluir, Qt::LeftButton);
        cnLocal = conexao;
        EXPECT_TRUE(Forms::isLoaded(kEditor) && !f->isUnloading());
    });
    EXPECT_EQ(mensagens::shown().size(), 1);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmFatContrato.cmdExcluir_Click - Erro: ")));
    mensagens::queueAnswer(vbYes);
    abre(id, [&](frmFatContrato* f) { QTest::mouseClick(f->cmdExcluir, Qt::LeftButton); });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS WHERE ID_REG_FAT=%1").arg(id)), 0);
}

// The "Contrato:" link opens the row's contract in the editor of its kind, as every other contract
// reference does: an annex in the annex editor, a special-services contract numbered under a franchise
// in its own editor (never in the annex editor, whose save would write an annex over it). A kind that
// could not be read opens nothing and says so; a contract that is not stored opens nothing.
TEST_F(FatContrato, TheContractLinkOpensTheContractInTheEditorOfItsKind)
{
    const QString datas = FormatDateSQL(rt::DataHora(QDate::currentDate().addYears(-1)), 2, true);
    for (const auto& [anexo, tipo] : std::initializer_list<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}})
        executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, IDEMPRESA_INST, "
                               "ID_PESSOA_CONTATO, DATA_INICIO_CONT, DATA_FINAL_CONT, DATA_BASE_REAJ, FATURA_EMPRESA_INST, "
                               "DESCRICAO_CONT) VALUES (57, %1, %2, %3, %4, 0, %5, %5, %5, 0, 'Contrato 57')")
                    .arg(anexo)
                    .arg(tipo)
                    .arg(idBeta)
                    .arg(idAcme)
                    .arg(datas));
    const auto linha = [&](int anexo) {
        const long id = fatura();
        executa(QStringLiteral("UPDATE QVR_FATCONTRATOS SET NUM_CONTRATO=57, NUM_ANEXO=%1 WHERE ID_REG_FAT=%2").arg(anexo).arg(id));
        return id;
    };
    struct Caso {
        int anexo;
        const char* editor; // nullptr: none opens
    };
    for (const Caso& c : {Caso{1, "frmContratoAnexo"}, Caso{2, "frmContratoServico"}, Caso{3, nullptr}}) {
        SCOPED_TRACE(c.anexo);
        const long id = linha(c.anexo);
        QString aberto;
        int caixas = 0;
        abre(id, [&](frmFatContrato* f) {
            EXPECT_EQ(f->lblContrato->cursor().shape(), Qt::WhatsThisCursor);
            mensagens::clear();
            for (const char* editor : {"frmContratoAnexo", "frmContratoServico", "frmContratoMonit"})
                mensagens::onNextModal(QString::fromLatin1(editor), [&](QDialog* d) {
                    aberto = d->objectName();
                    qobject_cast<Form*>(d)->unload();
                });
            f->lblContrato_DblClick();
            for (const mensagens::Shown& m : mensagens::shown())
                caixas += m.kind == QLatin1String("MsgBox");
            mensagens::clear();
        });
        EXPECT_EQ(aberto, c.editor ? QString::fromLatin1(c.editor) : QString());
        EXPECT_EQ(caixas, 0);
    }
    // The kind refused: nothing opens, and the user hears why.
    const long id = linha(2);
    abre(id, [&](frmFatContrato* f) {
        bool abriu = false;
        mensagens::clear();
        for (const char* editor : {"frmContratoAnexo", "frmContratoServico"})
            mensagens::onNextModal(QString::fromLatin1(editor), [&](QDialog* d) {
                abriu = true;
                qobject_cast<Form*>(d)->unload();
            });
        LeituraNegadaNoComando negada(cnLocal, QStringLiteral("SELECT TIPO_CONTRATO FROM QVR_CONTRATOS"), {QStringLiteral("QVR_CONTRATOS")});
        f->lblContrato_DblClick();
        EXPECT_FALSE(abriu);
        EXPECT_EQ(mensagens::last().prompt, MsgContratoNaoLido());
        mensagens::clear();
    });
}

TEST_F(FatContrato, InvoiceProgramGetsTheCompanyAndTheNumber)
{
    const QString saida = programaDeTeste();
    EXPECT_TRUE(ExisteProgramaNotaFiscal());
    const long id = fatura(QStringLiteral(", NUMFATURA"), QStringLiteral(", '321'"));
    const long aberta = fatura();
    abre(aberta, [&](frmFatContrato* f) {
        ASSERT_TRUE(f->cmdNotaFiscal->isEnabled());
        QTest::mouseClick(f->cmdNotaFiscal, Qt::LeftButton);
    });
    EXPECT_EQ(argumentosRecebidos(saida), QStringList{QStringLiteral(" 1, %1").arg(idBeta)});
    abre(id, [&](frmFatContrato* f) {
        EXPECT_EQ(f->Label17->cursor().shape(), Qt::WhatsThisCursor);
        QTest::mouseClick(f->Label17, Qt::LeftButton);
    });
    EXPECT_EQ(argumentosRecebidos(saida), (QStringList{QStringLiteral(" 1, %1").arg(idBeta), QStringLiteral(", NFE=321")}));
    // A program that does not start is told, from the button and from the link.
    abre(aberta, [&](frmFatContrato* f) {
        ASSERT_TRUE(f->cmdNotaFiscal->isEnabled());
        ASSERT_TRUE(QFile::remove(ProgramaNotaFiscal()));
        QTest::mouseClick(f->cmdNotaFiscal, Qt::LeftButton);
        EXPECT_EQ(mensagens::last().prompt, U("Não foi possível abrir o programa de notas fiscais:\r") + ProgramaNotaFiscal());
    });
    programaDeTeste();
    // Another program set in KPZ.ini; without the file there is no link.
    ASSERT_TRUE(WritePrivateProfileString(QString::fromLatin1(kSecaoNotaFiscal), QString::fromLatin1(kChaveProgramaNotaFiscal),
                                          QDir(dbs.folder()).filePath(QStringLiteral("nada")), strArquivoINI));
    EXPECT_FALSE(ExisteProgramaNotaFiscal());
    abre(id, [&](frmFatContrato* f) { EXPECT_EQ(f->Label17->cursor().shape(), Qt::ArrowCursor); });
}

TEST_F(FatContrato, NewInvoiceFromTheLedgerClosesItsMovementsWithTheRow)
{
    const long mov = movimentoMensal();
    const long outraEmpresa = insere(QStringLiteral("INSERT INTO QVR_CONTAS_CORRENTES (IDEMPRESA, DATA_MOV, NUM_CONTRATO, NUM_ANEXO, "
                                                    "DESCRICAO, VALOR_MOV, TIPO) VALUES (%1, '01/01/2024', 45, 0, 'Acme', 70, 0)")
                                         .arg(idAcme));
    auto* ledger = ledgerDaBeta();
    ASSERT_TRUE(ledger->cmdFechaConta->isEnabled());

    // Another workstation closes the ticked movement into its own invoice while the editor is up:
    // the new row and the closing fail together, told once nothing is held any more.
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    bool emTransacao = false;
    mensagens::onShown([&](const mensagens::Shown&) { emTransacao = emTransacao || cnLocal->inTransaction(); });
    bool recusou = false;
    mensagens::onNextModal(kEditor, [&](QDialog* d) {
        auto* f = qobject_cast<frmFatContrato*>(d);
        ASSERT_TRUE(estacao.execute(QStringLiteral("UPDATE QVR_CONTAS_CORRENTES SET CONCILIADO=1, NUM_FATURA='900' WHERE IDMOVTOCC=%1").arg(mov)));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        recusou = Forms::isLoaded(kEditor);
        f->unload();
    });
    ledger->cmdFechaConta_Click();
    EXPECT_TRUE(recusou);
    ASSERT_GE(mensagens::shown().size(), 2);
    EXPECT_EQ(mensagens::shown().at(mensagens::shown().size() - 2).prompt,
              U("Um dos movimentos marcados já foi fechado em outra fatura (ou excluído): nenhum movimento foi fechado."));
    EXPECT_EQ(mensagens::last().prompt, U("Faturamento não executado !!!"));
    EXPECT_FALSE(emTransacao);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS")), 0);
    EXPECT_EQ(campo(QStringLiteral("SELECT NUM_FATURA FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=%1").arg(mov)).toString(), QStringLiteral("900"));
    ASSERT_TRUE(estacao.execute(QStringLiteral("UPDATE QVR_CONTAS_CORRENTES SET CONCILIADO=0, NUM_FATURA='' WHERE IDMOVTOCC=%1").arg(mov)));
    mensagens::clear();

    // The ledger ticks its open movements; the editor comes up preset and "Incluir" saves.
    bool rodou = false;
    mensagens::onNextModal(kEditor, [&](QDialog* d) {
        rodou = true;
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        auto* f = qobject_cast<frmFatContrato*>(d);
        EXPECT_EQ(f->cmdSalvar->text(), QStringLiteral("Incluir"));
        f->txtDataFatura->setText(QStringLiteral("05/06/2024"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    ledger->cmdFechaConta_Click();
    EXPECT_TRUE(rodou);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS WHERE ID_EMPRESA=%1 AND NUM_CONTRATO=45").arg(idBeta)), 1);
    EXPECT_EQ(campo(QStringLiteral("SELECT CONCILIADO FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=%1").arg(mov)).toInt(), 1);
    EXPECT_EQ(campo(QStringLiteral("SELECT CONCILIADO FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=%1").arg(outraEmpresa)).toInt(), 0);
    Forms::unload(QStringLiteral("frmContasCorrentes"));
}

// The database refuses the new row: its error is told once the transaction is over, the ledger's ticked
// movement stays open, another row of the same contract is untouched and the editor stays with the input.
TEST_F(FatContrato, ANewRowTheDatabaseRefusesIsToldAfterTheTransactionAndClosesNothing)
{
    const long vizinha = fatura();
    const QString antes = retrato(vizinha);
    const long mov = movimentoMensal();
    auto* ledger = ledgerDaBeta();
    ASSERT_TRUE(ledger->cmdFechaConta->isEnabled());
    ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("business.db")),
                     GatilhoRecusa(QStringLiteral("INSERT"), QStringLiteral("QVR_FATCONTRATOS")));

    bool emTransacao = false;
    mensagens::onShown([&](const mensagens::Shown&) { emTransacao = emTransacao || cnLocal->inTransaction(); });
    bool ficou = false;
    mensagens::onNextModal(kEditor, [&](QDialog* d) {
        auto* f = qobject_cast<frmFatContrato*>(d);
        f->txtDataFatura->setText(QStringLiteral("05/06/2024"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        ficou = Forms::isLoaded(kEditor) && f->txtDataFatura->text() == QStringLiteral("05/06/2024");
        f->unload();
    });
    ledger->cmdFechaConta_Click();
    EXPECT_TRUE(ficou);
    QStringList mostradas;
    for (const mensagens::Shown& m : mensagens::shown())
        mostradas << m.prompt;
    EXPECT_EQ(mostradas, QStringList({U("Erro no acesso ao banco de dados !!!"), U("Faturamento não executado !!!")}));
    EXPECT_FALSE(emTransacao);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS")), 1);
    EXPECT_EQ(retrato(vizinha), antes);
    EXPECT_EQ(campo(QStringLiteral("SELECT CONCILIADO FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=%1").arg(mov)).toInt(), 0);
    Forms::unload(QStringLiteral("frmContasCorrentes"));
}

// A new row whose statement is never run (a NUL pasted into its description) is no invoice: the ledger's
// ticked movement stays open and the user is told the invoice was not made.
TEST_F(FatContrato, ANewRowWhoseStatementIsNotRunClosesNothing)
{
    const long vizinha = fatura();
    const QString antes = retrato(vizinha);
    const long mov = movimentoMensal();
    auto* ledger = ledgerDaBeta();
    ASSERT_TRUE(ledger->cmdFechaConta->isEnabled());
    mensagens::onNextModal(kEditor, [&](QDialog* d) {
        auto* f = qobject_cast<frmFatContrato*>(d);
        f->txtDataFatura->setText(QStringLiteral("05/06/2024"));
        f->txtDescricao->setText(QStringLiteral("Mensal") + QChar(0) + QStringLiteral("x"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        f->unload();
    });
    ledger->cmdFechaConta_Click();
    EXPECT_EQ(mensagens::last().prompt, U("Faturamento não executado !!!"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS")), 1);
    EXPECT_EQ(retrato(vizinha), antes);
    EXPECT_EQ(campo(QStringLiteral("SELECT CONCILIADO FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=%1").arg(mov)).toInt(), 0);
    Forms::unload(QStringLiteral("frmContasCorrentes"));
}

TEST_F(FatContrato, DoubleClickOnTheDetailsWritesTheirContractsToASpreadsheet)
{
    // The details the ledger composes when it closes two movements into an invoice: an annex charge
    // with its pro-rata period line, and a contract fee without one.
    LinhaContaCorrente anexo, taxa;
    anexo.NumContrato = 45;
    anexo.NumAnexo = 7;
    anexo.Descricao = QStringLiteral("Mensalidade anexo");
    anexo.Valor = 1234.5;
    anexo.Tipo = tmDebito;
    anexo.Selecionado = true;
    anexo.Detalhes = DetalhesAnexoProRata(1000, 1.0, rt::DataHora(QDate(2024, 5, 1)), rt::DataHora(QDate(2024, 5, 31)));
    taxa.NumContrato = 46;
    taxa.Descricao = QStringLiteral("Taxa de 3 pontos");
    taxa.Valor = 10;
    taxa.Tipo = tmDebito;
    taxa.Selecionado = true;
    const QString detalhes = MontaPropostaFaturaCC({anexo, taxa}, 0, rt::Now()).texto;

    const long id = fatura(QStringLiteral(", CODIGO_ERP, ERP_STATUS, ERP_NFISCAL"), QStringLiteral(", '4711', 2, 99"));
    executa(QStringLiteral("UPDATE QVR_FATCONTRATOS SET DETALHES=%1 WHERE ID_REG_FAT=%2").arg(SqlQuote(detalhes)).arg(id));
    QString cnpj;
    abre(id, [&](frmFatContrato* f) {
        cnpj = f->txtCNPJ->text();
        QTest::mouseDClick(f->txtDetalhes->viewport(), Qt::LeftButton);
        f->unload();
    });
    const QStringList arquivos = QDir(dbs.folder()).entryList({QStringLiteral("XLS_*.xls")});
    ASSERT_EQ(arquivos.size(), 1);
    const auto celulas = CelulasPlanilha(QDir(dbs.folder()).filePath(arquivos.first()));
    const std::map<std::pair<int, int>, QVariant> esperadas = {
        {{1, 1}, U("Empresa")},      {{1, 2}, U("Beta")},
        {{2, 1}, U("Razão Social")}, {{2, 2}, U("Beta SA")},
        {{3, 1}, U("CNJP")},         {{3, 2}, cnpj},
        {{4, 1}, U("Nota Fiscal")},  {{4, 2}, 99.0},
        {{5, 1}, U("OV")},           {{5, 2}, 4711.0},
        {{7, 1}, U("Contrato")},     {{7, 2}, U("Anexo")}, {{7, 3}, U("Período")}, {{7, 4}, U("Serviço")}, {{7, 5}, U("Valor")},
        {{8, 1}, 45.0},              {{8, 2}, 7.0},        {{8, 3}, U("01/mai - 31/mai")}, {{8, 4}, U("Mensalidade anexo ")}, {{8, 5}, 1234.5},
        {{9, 1}, 46.0},              {{9, 2}, 0.0},        {{9, 4}, U("Taxa de 3 pontos ")}, {{9, 5}, 10.0},
    };
    EXPECT_EQ(celulas, esperadas);
    EXPECT_FALSE(cnpj.isEmpty());
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

TEST_F(FatContrato, AnEditorLeftOpenChangesNothingThatAnotherWorkstationDidMeanwhile)
{
    temContaCorrente();
    strEmailUsuario = QStringLiteral("gerencia@exemplo.com");   // a manager: "&Excluir" is on
    const long vizinha = fatura();
    const QString vizinhaAntes = retrato(vizinha);
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    struct Mudanca {
        const char* nome;
        const char* sql;
        const char* aviso;
    };
    const Mudanca mudancas[] = {
        {"handed to the ERP", "UPDATE QVR_FATCONTRATOS SET FATURADO=1, NUMFATURA='BAAN', ERP_STATUS=1 WHERE ID_REG_FAT=%1",
         "Este faturamento já foi enviado para o SAP por outro usuário"},
        {"sent to the ERP by another system", "UPDATE QVR_FATCONTRATOS SET ERP_STATUS=0 WHERE ID_REG_FAT=%1",
         "Este faturamento já foi enviado para o SAP por outro usuário"},
        {"invoiced by hand", "UPDATE QVR_FATCONTRATOS SET FATURADO=1, NUMFATURA='555' WHERE ID_REG_FAT=%1",
         "Este faturamento já foi faturado por outro usuário (N.Fiscal 555)"},
        {"given a sales order", "UPDATE QVR_FATCONTRATOS SET CODIGO_ERP='4711' WHERE ID_REG_FAT=%1",
         "A Ordem de Venda SAP deste faturamento foi alterada por outro usuário (OV=4711)"},
        {"numbered", "UPDATE QVR_FATCONTRATOS SET NUMFATURA='556' WHERE ID_REG_FAT=%1",
         "A nota fiscal deste faturamento foi alterada por outro usuário (556)"},
        {"deleted", "DELETE FROM QVR_FATCONTRATOS WHERE ID_REG_FAT=%1", "Este faturamento foi excluído por outro usuário"},
    };
    struct Acao {
        const char* nome;
        std::function<void(frmFatContrato*)> faz;
        const char* consequencia;
        bool ficaAberto;
    };
    const Acao acoes[] = {
        {"untouched save", [](frmFatContrato* f) { QTest::mouseClick(f->cmdSalvar, Qt::LeftButton); }, "nada foi gravado.", true},
        {"save with a number",
         [](frmFatContrato* f) {
             f->txtNumFatura->setText(QStringLiteral("777"));
             QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
         },
         "nada foi gravado.", true},
        {"delete",
         [](frmFatContrato* f) {
             mensagens::queueAnswer(vbYes);
             QTest::mouseClick(f->cmdExcluir, Qt::LeftButton);
         },
         "nada foi excluído.", false},
        {"move into the account",
         [](frmFatContrato* f) {
             mensagens::queueAnswer(vbYes);
             QTest::mouseClick(f->cmdContaCorrente, Qt::LeftButton);
         },
         "nada foi lançado na Conta-Corrente.", false},
    };
    for (const Mudanca& m : mudancas) {
        for (const Acao& a : acoes) {
            SCOPED_TRACE(std::string(m.nome) + " / " + a.nome);
            const long id = fatura();
            mensagens::clear();
            bool emTransacao = false;
            mensagens::onShown([&](const mensagens::Shown&) { emTransacao = emTransacao || cnLocal->inTransaction(); });
            QString depois;
            bool ficou = false;
            abre(id, [&](frmFatContrato* f) {
                ASSERT_TRUE(f->cmdSalvar->isEnabled() && f->cmdExcluir->isEnabled() && f->cmdContaCorrente->isEnabled());
                ASSERT_TRUE(estacao.execute(QString::fromLatin1(m.sql).arg(id)));
                depois = retrato(id);
                a.faz(f);
                ficou = Forms::isLoaded(kEditor) && !f->isUnloading();
            });
            EXPECT_EQ(retrato(id), depois);
            ASSERT_FALSE(mensagens::shown().isEmpty());
            EXPECT_EQ(mensagens::last().prompt, U(m.aviso) + QStringLiteral(": ") + U(a.consequencia));
            EXPECT_EQ(ficou, a.ficaAberto);
            EXPECT_FALSE(emTransacao);
        }
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")), 0);
    EXPECT_EQ(retrato(vizinha), vizinhaAntes);
}

// Each field a user changes in a stored row is stored as the screen shows it, and nothing else of the
// row or of its neighbour is written.
TEST_F(FatContrato, AChangedFieldIsStoredAsShownAndTheRestOfTheRowIsLeftAlone)
{
    auto colunas = [&](long id) {
        auto rs = dbs.business().openRecordsetWhole(QStringLiteral("SELECT * FROM QVR_FATCONTRATOS WHERE ID_REG_FAT=%1").arg(id));
        QMap<QString, QString> r;
        for (int i = 0; !rs->eof() && i < rs->fieldCount(); ++i)
            r.insert(rs->field(i).name().toUpper(), rs->field(i).value().toString());
        return r;
    };
    const long vizinha = fatura();
    const QString vizinhaAntes = retrato(vizinha);
    struct Caso {
        const char* nome;
        const char* condicaoAntes;   // the stored payment condition the editor loads
        std::function<void(frmFatContrato*)> muda;
        const char* coluna;
        const char* esperado;
        bool venceJunto = false;   // the due date follows the chosen condition's days
    };
    const Caso casos[] = {
        {"details", "2", [](frmFatContrato* f) { f->txtDetalhes->setPlainText(QStringLiteral("Linha 2")); }, "DETALHES", "Linha 2"},
        // The stored service type is the combo's position plus one.
        {"service type", "2", [](frmFatContrato* f) { f->cboCodServico->setCurrentIndex(1); }, "TIPO_SERVICO", "2"},
        // The first condition offered is a condition like the others, not "none".
        {"first payment condition", "2", [](frmFatContrato* f) { f->cboCondPgto->setCurrentIndex(0); }, "CONDPGTOID", "1", true},
        {"second payment condition", "1", [](frmFatContrato* f) { f->cboCondPgto->setCurrentIndex(1); }, "CONDPGTOID", "2", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const long id = fatura();
        executa(QStringLiteral("UPDATE QVR_FATCONTRATOS SET DATA_FATURA='05/02/2024', CondPgtoId=%1 WHERE ID_REG_FAT=%2")
                    .arg(QString::fromLatin1(c.condicaoAntes))
                    .arg(id));
        const QString coluna = QString::fromLatin1(c.coluna);
        auto esperado = colunas(id);
        ASSERT_TRUE(esperado.contains(coluna));
        ASSERT_NE(esperado.value(coluna), QString::fromLatin1(c.esperado));
        esperado.insert(coluna, QString::fromLatin1(c.esperado));
        QString vencimento;
        mensagens::clear();
        abre(id, [&](frmFatContrato* f) {
            c.muda(f);
            vencimento = f->txtVencto->text();
            QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
            EXPECT_FALSE(Forms::isLoaded(kEditor));
        });
        auto guardadas = colunas(id);
        if (c.venceJunto) {
            EXPECT_FALSE(vencimento.isEmpty());
            EXPECT_EQ(linha(id, "VENCIMENTO").toDateTime().date().toString(QStringLiteral("dd/MM/yyyy")), vencimento);
            guardadas.remove(QStringLiteral("VENCIMENTO"));
            esperado.remove(QStringLiteral("VENCIMENTO"));
        }
        EXPECT_EQ(guardadas, esperado);
        EXPECT_TRUE(mensagens::shown().isEmpty());
    }
    EXPECT_EQ(retrato(vizinha), vizinhaAntes);
}

// A row without a due date shows the payment condition's proposal; saved as shown, the row stores it.
// A row that holds a due date, saved untouched, changes nothing. Another workstation's due date stored
// meanwhile stands over the proposal (the user typed none), while a date the user typed is stored; an
// emptied box stores none. The neighbour row stays as it was.
TEST_F(FatContrato, TheProposedDueDateLeftAsShownIsStoredWithTheRow)
{
    const long vizinha = fatura();
    const QString vizinhaAntes = retrato(vizinha);
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    const auto vencimento = [&](long id) {
        const QVariant v = linha(id, "VENCIMENTO");
        return v.isNull() ? QStringLiteral("Null") : v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    };
    // Every column but the due date, to see that nothing else moves.
    const auto semVencimento = [&](long id) {
        auto rs = dbs.business().openRecordsetWhole(QStringLiteral("SELECT * FROM QVR_FATCONTRATOS WHERE ID_REG_FAT=%1").arg(id));
        QStringList r;
        for (int i = 0; !rs->eof() && i < rs->fieldCount(); ++i)
            if (rs->field(i).name().toUpper() != QLatin1String("VENCIMENTO"))
                r << rs->field(i).value().toString();
        return r.join(u'|');
    };
    struct Caso {
        const char* nome;
        const char* guardado;   // VENCIMENTO as stored when the editor opens
        const char* outra;      // another workstation while it is open (on %1), or nullptr
        const char* digitado;   // what the user types into the due date box, or nullptr: left as shown
        const char* esperado;   // VENCIMENTO afterwards; "proposta": the date the box proposed
    };
    const Caso casos[] = {
        {"no due date (the 1900 placeholder)", "'01/01/1900'", nullptr, nullptr, "proposta"},
        {"a day before 2000 is no due date", "'12/31/1999'", nullptr, nullptr, "proposta"},
        {"the first day a due date is one", "'01/01/2000'", nullptr, nullptr, "01/01/2000"},
        {"a due date, untouched", "'06/15/2030'", nullptr, nullptr, "15/06/2030"},
        {"no due date, another workstation stores one", "'01/01/1900'",
         "UPDATE QVR_FATCONTRATOS SET VENCIMENTO='01/20/2031' WHERE ID_REG_FAT=%1", nullptr, "20/01/2031"},
        {"no due date, the user types one over another workstation's", "'01/01/1900'",
         "UPDATE QVR_FATCONTRATOS SET VENCIMENTO='01/20/2031' WHERE ID_REG_FAT=%1", "10/10/2032", "10/10/2032"},
        {"no due date, the box emptied", "'01/01/1900'", nullptr, "", "01/01/1900"},
    };

    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const long id = fatura();
        executa(QStringLiteral("UPDATE QVR_FATCONTRATOS SET VENCIMENTO=%1 WHERE ID_REG_FAT=%2").arg(QString::fromLatin1(c.guardado)).arg(id));
        const QString resto = semVencimento(id);
        QString proposta;
        mensagens::clear();
        abre(id, [&](frmFatContrato* f) {
            proposta = f->txtVencto->text();
            EXPECT_TRUE(DataDigitada(proposta)) << proposta.toStdString();
            if (c.outra)
                ASSERT_TRUE(estacao.execute(QString::fromLatin1(c.outra).arg(id)));
            if (c.digitado)
                f->txtVencto->setText(QString::fromLatin1(c.digitado));
            QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
            EXPECT_FALSE(Forms::isLoaded(kEditor));
        });
        EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
        EXPECT_EQ(vencimento(id), QLatin1String(c.esperado) == QLatin1String("proposta") ? proposta : QString::fromLatin1(c.esperado));
        EXPECT_EQ(semVencimento(id), resto);
    }
    EXPECT_EQ(retrato(vizinha), vizinhaAntes);
}

// What is typed into the invoice's value and date boxes, key by key: a value or date that does not read
// is refused by its box (the invoice row, the account and the neighbour as they were, the editor open),
// never posted or stored as 0, NULL or a date left out; an emptied period is no period and an emptied
// due date is none, as stored; what reads is stored as typed.
TEST_F(FatContrato, ValuesAndDatesThatDoNotReadAreRefusedAndNothingIsPostedOrStored)
{
    temContaCorrente();
    const long vizinha = fatura();
    const QString vizinhaAntes = retrato(vizinha);
    const struct {
        const char* caixa;
        const char* digitado;
        const char* recusa;     // nullptr: stored
        const char* coluna;
        const char* gravado;    // the column as read back ("" for NULL)
    } casos[] = {
        {"txtValorFatura", "1.5OO,00", "Valor inválido no campo Val.Faturado !!!", nullptr, nullptr},
        {"txtValorFatura", "mil", "Valor inválido no campo Val.Faturado !!!", nullptr, nullptr},
        {"txtValorNominal", "2-", "Valor inválido no campo Val.Contrato !!!", nullptr, nullptr},
        {"txtDataFatura", "31/02/2024", "Data inválida", nullptr, nullptr},
        {"txtDataFatura", "", "Data inválida", nullptr, nullptr},
        {"txtPerInicial", "3O/06/2026", "Data inválida", nullptr, nullptr},
        {"txtPerFinal", "31/02/2024", "Data inválida", nullptr, nullptr},
        {"txtVencto", "3O/06/2026", "Data inválida", nullptr, nullptr},
        {"txtValorFatura", "1.500,00", nullptr, "VALOR_REAL", "1500"},
        {"txtPerInicial", "15/10/2017", nullptr, "INICIO_PERIODO", "15/10/2017"},
        {"txtPerFinal", "", nullptr, "FINAL_PERIODO", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.caixa) + " <- " + c.digitado);
        const long id = fatura();
        const QString antes = retrato(id);
        const long movimentos = conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES"));
        // Saved, then moved into the account: each refuses what does not read.
        for (const bool paraConta : {false, true}) {
            if (paraConta && QLatin1String(c.caixa) != QLatin1String("txtValorFatura") && QLatin1String(c.caixa) != QLatin1String("txtDataFatura"))
                continue;   // the movement takes the date and the value only
            mensagens::clear();
            abre(id, [&](frmFatContrato* f) {
                auto* caixa = f->findChild<QLineEdit*>(QLatin1String(c.caixa));
                ASSERT_NE(caixa, nullptr);
                DigitaNaCaixa(caixa, QString::fromUtf8(c.digitado));
                mensagens::clear();
                if (paraConta)
                    QTest::mouseClick(f->cmdContaCorrente, Qt::LeftButton);
                else
                    QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
                if (!c.recusa)
                    return;
                EXPECT_TRUE(Forms::isLoaded(kEditor));
                ASSERT_FALSE(mensagens::shown().isEmpty());
                EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.recusa));
                // A date box's leaving rule gives the focus back once its message is answered.
                EXPECT_TRUE(QTest::qWaitFor([&] { return f->focusWidget() == caixa; }));
            });
            if (!c.recusa)
                break;
            EXPECT_EQ(retrato(id), antes);
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES")), movimentos);
        }
        if (c.recusa)
            continue;
        const QVariant v = linha(id, c.coluna);
        EXPECT_EQ(v.isNull() ? QString() : v.typeId() == QMetaType::QDateTime ? rt::Format(v.toDateTime(), u"dd/mm/yyyy") : v.toString(),
                  QString::fromUtf8(c.gravado));
    }
    EXPECT_EQ(retrato(vizinha), vizinhaAntes);
}

TEST_F(FatContrato, ASaveRefusedBeforeTheDatabaseIsNoChangeByAnotherWorkstation)
{
    const long id = fatura();
    const QString antes = retrato(id);
    bool ficou = false;
    abre(id, [&](frmFatContrato* f) {
        // A character no statement may carry: the statement never reaches the database.
        f->txtDescricao->setText(QStringLiteral("Mensalidade") + QChar(0));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        ficou = Forms::isLoaded(kEditor) && !f->isUnloading();
    });
    ASSERT_FALSE(mensagens::shown().isEmpty());
    EXPECT_EQ(mensagens::last().prompt, U("Faturamento não executado !!!"));
    EXPECT_TRUE(ficou);
    EXPECT_EQ(retrato(id), antes);
}

TEST_F(FatContrato, WhatThisEditorWroteItselfIsNoChangeByAnotherWorkstation)
{
    // Rows as other writers leave them: blanks, a number and an order code padded, another negative
    // state of "never handed to the ERP".
    struct Caso {
        const char* nome;
        const char* colunas;
        const char* valores;
    };
    const Caso casos[] = {
        {"state columns blank", ", NUMFATURA, ERP_STATUS, CODIGO_ERP", ", '   ', -5, '   '"},
        {"invoiced, number padded", ", FATURADO, NUMFATURA", ", 1, ' 77  '"},
        {"sent to the ERP, order code padded", ", FATURADO, NUMFATURA, ERP_STATUS, CODIGO_ERP", ", 1, 'BAAN', 0, '4711      '"},
        // Ends other than blanks, which the guard compares as stored on both sides.
        {"invoiced, number ending in a tab", ", FATURADO, NUMFATURA", ", 1, '77\t'"},
        {"invoiced, number ending in a no-break space", ", FATURADO, NUMFATURA", ", 1, '78\xC2\xA0'"},
        {"sent to the ERP, order code ending in CR LF", ", FATURADO, NUMFATURA, ERP_STATUS, CODIGO_ERP", ", 1, 'BAAN', 0, '4711\r\n'"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const long id = fatura(QString::fromLatin1(c.colunas), QString::fromUtf8(c.valores));
        const QString antes = retrato(id);
        mensagens::clear();
        mensagens::queueAnswer(vbNo);   // no e-mail to the customer
        abre(id, [&](frmFatContrato* f) {
            QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
            EXPECT_FALSE(Forms::isLoaded(kEditor));
        });
        // Saved untouched: the row keeps every value as stored, padding and odd ends included.
        EXPECT_EQ(retrato(id), antes);
        for (const auto& m : mensagens::shown())
            EXPECT_FALSE(m.prompt.contains(QStringLiteral("outro usuário"))) << m.prompt.toStdString();
    }

    // A row nobody touched, saved untouched, keeps every column.
    const long limpa = fatura();
    executa(QStringLiteral("UPDATE QVR_FATCONTRATOS SET DATA_FATURA='05/02/2024' WHERE ID_REG_FAT=%1").arg(limpa));
    const QString antes = retrato(limpa);
    mensagens::clear();
    abre(limpa, [&](frmFatContrato* f) { QTest::mouseClick(f->cmdSalvar, Qt::LeftButton); });
    EXPECT_EQ(retrato(limpa), antes);
    EXPECT_TRUE(mensagens::shown().isEmpty());

    // An order code this editor typed is part of what its save holds the row to.
    bolERPBaaN = true;
    lngDireitosUsuario = kTodosDireitos;
    const long codigo = fatura();
    mensagens::clear();
    abre(codigo, [&](frmFatContrato* f) {
        mensagens::queueInput(QStringLiteral("4712"));
        f->lblOVBaaN_DblClick();
        f->txtDescricao->setText(QStringLiteral("Com OV"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_FALSE(Forms::isLoaded(kEditor));
    });
    EXPECT_EQ(linha(codigo, "DESCRICAO").toString(), QStringLiteral("Com OV"));
    EXPECT_EQ(linha(codigo, "CODIGO_ERP").toString().trimmed(), QStringLiteral("4712"));
}

TEST_F(FatContrato, OnlyARowStillToInvoiceWithoutASalesOrderMovesIntoTheAccount)
{
    temContaCorrente();
    const long vizinha = fatura();
    const QString vizinhaAntes = retrato(vizinha);
    struct Caso {
        const char* nome;
        const char* colunas;
        const char* valores;
        const char* aviso;   // nullptr: moved
    };
    const Caso casos[] = {
        {"with a sales order", ", CODIGO_ERP", ", '4711'", "Este faturamento tem Ordem de Venda SAP (OV=4711): nada foi lançado na Conta-Corrente."},
        {"sent to the ERP, not invoiced", ", ERP_STATUS", ", 0", "Este faturamento já foi enviado para o SAP: nada foi lançado na Conta-Corrente."},
        {"state columns blank", ", NUMFATURA, ERP_STATUS, CODIGO_ERP", ", '   ', -5, '   '", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const long id = fatura(QString::fromLatin1(c.colunas), QString::fromUtf8(c.valores));
        const QString antes = retrato(id);
        const long movimentos = conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES"));
        mensagens::clear();
        mensagens::queueAnswer(vbYes);
        abre(id, [&](frmFatContrato* f) {
            ASSERT_TRUE(f->cmdContaCorrente->isEnabled());
            if (c.aviso)
                EXPECT_FALSE(f->PoeFatContNaCC());
            else
                QTest::mouseClick(f->cmdContaCorrente, Qt::LeftButton);
        });
        if (c.aviso) {
            EXPECT_EQ(mensagens::last().prompt, U(c.aviso));
            EXPECT_EQ(retrato(id), antes);
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES")), movimentos);
        } else {
            EXPECT_EQ(retrato(id), QString());
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES")), movimentos + 1);
        }
    }
    EXPECT_EQ(retrato(vizinha), vizinhaAntes);

    // A manager still deletes an invoiced row as it was loaded.
    strEmailUsuario = QStringLiteral("gerencia@exemplo.com");
    const long faturada = fatura(QStringLiteral(", FATURADO, NUMFATURA"), QStringLiteral(", 1, '77'"));
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    abre(faturada, [&](frmFatContrato* f) { QTest::mouseClick(f->cmdExcluir, Qt::LeftButton); });
    EXPECT_EQ(retrato(faturada), QString());
    EXPECT_EQ(retrato(vizinha), vizinhaAntes);
}

TEST_F(FatContrato, AnErpTableThatCannotBeReadIsAFailedExportAndTheEditorStays)
{
    bolERPBaaN = true;
    const long id = fatura();
    executa(QStringLiteral("DROP TABLE TSCINT992150"));
    bool dialogo = false;
    mensagens::onNextModal(QStringLiteral("frmFatBaaN"), [&](QDialog* d) {
        dialogo = true;
        QTest::mouseClick(qobject_cast<frmFatBaaN*>(d)->cmdCancelar, Qt::LeftButton);
    });
    mensagens::queueAnswer(vbNo);   // "tentar novamente ?"
    bool ficou = false;
    abre(id, [&](frmFatContrato* f) {
        f->txtDescricao->setText(QStringLiteral("Editada"));
        QTest::mouseClick(f->cmdBaaN, Qt::LeftButton);
        ficou = Forms::isLoaded(kEditor) && !f->isUnloading();
    });
    EXPECT_FALSE(dialogo);
    EXPECT_TRUE(ficou);
    QStringList vistas;
    for (const auto& m : mensagens::shown())
        vistas << m.prompt;
    EXPECT_EQ(vistas, (QStringList{U("Erro ao 'marcar' a Ordem de Venda para o SAP.\rDeseja tentar novamente ?"),
                                   U("Faturamento não executado !!!")}));
    EXPECT_EQ(logDoDia().count(QStringLiteral("GeraOVBaaN - Erro: ")), 6) << logDoDia().toStdString();
    EXPECT_EQ(linha(id, "DESCRICAO").toString(), QStringLiteral("Editada"));
    EXPECT_EQ(linha(id, "FATURADO").toInt(), 0);
    EXPECT_EQ(linha(id, "ERP_STATUS").toInt(), -1);
    EXPECT_EQ(linha(id, "NUMFATURA").toString(), QString());
    mensagens::clear();   // the dialog's action, never used
}

// The users' clocks went forward at midnight on 15/10/2017 and 04/11/2018 (the tests run in their
// zone). A row dated on those days opens with its dates and, saved untouched, keeps every column; a
// date typed on such a day is stored as typed; the annex's other row (a daytime hour of such a day)
// stays as it was.
TEST_F(FatContrato, DatesOnTheDaysTheClocksWentForwardOpenKeepAndStoreAsWritten)
{
    const long vizinha = fatura();
    executa(QStringLiteral("UPDATE QVR_FATCONTRATOS SET DATA_FATURA='10/15/2017 13:30', VENCIMENTO='11/04/2018 09:00' "
                           "WHERE ID_REG_FAT=%1").arg(vizinha));
    const QString vizinhaAntes = retrato(vizinha);
    const long id = fatura(QStringLiteral(", PEDIDO_CLIENTE, FATURADO, NUMFATURA"), QStringLiteral(", 'PC-9', 1, '77'"));
    executa(QStringLiteral("UPDATE QVR_FATCONTRATOS SET DATA_FATURA='11/04/2018', INICIO_PERIODO='10/15/2017', "
                           "FINAL_PERIODO='11/04/2018', VENCIMENTO='10/15/2017', TIPO_SERVICO=2, CondPgtoId=1 WHERE ID_REG_FAT=%1")
                .arg(id));
    const QString antes = retrato(id);
    mensagens::queueAnswer(vbNo);   // no e-mail to the customer
    abre(id, [&](frmFatContrato* f) {
        EXPECT_EQ(f->txtDataFatura->text(), QStringLiteral("04/11/2018"));
        EXPECT_EQ(f->txtPerInicial->text(), QStringLiteral("15/10/2017"));
        EXPECT_EQ(f->txtPerFinal->text(), QStringLiteral("04/11/2018"));
        EXPECT_EQ(f->txtVencto->text(), QStringLiteral("15/10/2017"));
        EXPECT_EQ(f->txtPedidoCliente->text(), QStringLiteral("PC-9"));
        EXPECT_EQ(f->txtNumFatura->text(), QStringLiteral("77"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_FALSE(Forms::isLoaded(kEditor));
    });
    EXPECT_EQ(retrato(id), antes);
    for (const auto& m : mensagens::shown())
        EXPECT_FALSE(m.prompt.contains(QStringLiteral("Erro"))) << m.prompt.toStdString();

    const long digitada = fatura();
    abre(digitada, [&](frmFatContrato* f) {
        f->txtDataFatura->setText(QStringLiteral("04/11/2018"));
        f->txtPerInicial->setText(QStringLiteral("15/10/2017"));
        f->txtVencto->setText(QStringLiteral("04/11/2018"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_FALSE(Forms::isLoaded(kEditor));
    });
    EXPECT_EQ(linha(digitada, "DATA_FATURA").toDateTime(), rt::DataHora(QDate(2018, 11, 4)));
    EXPECT_EQ(linha(digitada, "INICIO_PERIODO").toDateTime(), rt::DataHora(QDate(2017, 10, 15)));
    EXPECT_EQ(linha(digitada, "VENCIMENTO").toDateTime(), rt::DataHora(QDate(2018, 11, 4)));
    EXPECT_EQ(retrato(vizinha), vizinhaAntes);
}

// A row without a due date whose payment condition proposes one of those days: the box shows that day,
// and the proposal saved as shown is stored on that day (not the evening before, nor left out). The
// neighbour row stays as it was.
TEST_F(FatContrato, ADueDateProposedOnTheDaysTheClocksWentForwardIsStoredOnThatDay)
{
    const long vizinha = fatura();
    const QString vizinhaAntes = retrato(vizinha);
    // The run's first fill reads the conditions from the table: made now, so that these stand after it.
    const QVector<CondicaoPagamento> condicoes = arrCondPgto;
    {
        QComboBox carga;
        PreencheCboCondPgto(&carga);
    }
    arrCondPgto = condicoes;
    for (const QDate dia : {QDate(2017, 10, 15), QDate(2018, 11, 4)}) {
        SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
        // The condition's days take today to that day; a run across midnight proposes another day and
        // is made once more.
        for (int vez = 0; vez < 2; ++vez) {
            const QDate hoje = QDate::currentDate();
            arrCondPgto[1].dias = short(hoje.daysTo(dia));
            const long id = fatura();
            executa(QStringLiteral("UPDATE QVR_FATCONTRATOS SET VENCIMENTO='01/01/1900' WHERE ID_REG_FAT=%1").arg(id));
            QString proposta;
            mensagens::clear();
            abre(id, [&](frmFatContrato* f) {
                proposta = f->txtVencto->text();
                QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
                EXPECT_FALSE(Forms::isLoaded(kEditor));
            });
            if (QDate::currentDate() != hoje)
                continue;
            EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
            EXPECT_EQ(proposta, dia.toString(QStringLiteral("dd/MM/yyyy")));
            EXPECT_EQ(linha(id, "VENCIMENTO").toDateTime().date(), dia);
            break;
        }
    }
    EXPECT_EQ(retrato(vizinha), vizinhaAntes);
}

// A row whose load stops on a value it cannot read opens as far as the load got; neither its save nor
// its move into the current account writes the boxes it never filled (the description, the details,
// the customer's order, the due date the condition proposes): the user is told, the log names the
// column, and the row stays as stored. The next row, read whole, saves as before.
TEST_F(FatContrato, ARowNotReadWholeIsNeitherSavedNorMoved)
{
    temContaCorrente();
    const long id = fatura(QStringLiteral(", PEDIDO_CLIENTE, FATURADO, NUMFATURA"), QStringLiteral(", 'PC-9', 1, '77'"));
    // A value another writer left straight in the file, which no date reading takes.
    ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("business.db")),
                     QStringLiteral("UPDATE QVR_FATCONTRATOS SET INICIO_PERIODO='nunca' WHERE ID_REG_FAT=%1").arg(id));
    const QString antes = retrato(id);
    const long movimentos = conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES"));
    abre(id, [&](frmFatContrato* f) {
        EXPECT_EQ(f->txtNumFatura->text(), QStringLiteral("77"));       // read before the value
        EXPECT_TRUE(f->txtDetalhes->toPlainText().isEmpty());             // never reached
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_TRUE(mensagens::last().prompt.contains(U("não pôde ser lido por inteiro"))) << mensagens::last().prompt.toStdString();
        EXPECT_TRUE(Forms::isLoaded(kEditor));
        mensagens::clear();
        EXPECT_FALSE(f->PoeFatContNaCC());
        EXPECT_TRUE(mensagens::last().prompt.contains(U("não pôde ser lido por inteiro")));
    });
    EXPECT_EQ(retrato(id), antes);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES")), movimentos);
    EXPECT_TRUE(logDoDia().contains(U("CarregaDadosFatContrato - Erro: Tipos incompatíveis (coluna INICIO_PERIODO)")))
        << logDoDia().toStdString();

    // Read whole the next time (the same editor loaded again), it saves.
    executa(QStringLiteral("UPDATE QVR_FATCONTRATOS SET INICIO_PERIODO='05/01/2024' WHERE ID_REG_FAT=%1").arg(id));
    mensagens::clear();
    mensagens::queueAnswer(vbNo);
    abre(id, [&](frmFatContrato* f) {
        f->txtDescricao->setText(QStringLiteral("Lida inteira"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_FALSE(Forms::isLoaded(kEditor));
    });
    EXPECT_EQ(linha(id, "DESCRICAO").toString(), QStringLiteral("Lida inteira"));
    EXPECT_EQ(linha(id, "PEDIDO_CLIENTE").toString(), QStringLiteral("PC-9"));
}

// The billing notifications of "-> SAP" are queued in the transaction that marks the row: a queue that
// refuses them is told once that transaction is over, and the row stays marked.
TEST_F(FatContrato, TheErpNotificationsGoWithTheMarkAndTheirRefusalIsToldAfterIt)
{
    bolERPBaaN = true;
    const long id = fatura();
    ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("business.db")), GatilhoRecusa(QStringLiteral("INSERT"), QStringLiteral("QVR_NOVOSEMAILS")));
    const QString naoEnviado = U("Não foi possível enviar email comunicando o faturamento do contrato");
    for (int r : {vbOK, vbOK, vbOK, vbNo})
        mensagens::queueAnswer(r);
    mensagens::onNextModal(QStringLiteral("frmFatBaaN"),
                           [&](QDialog* d) { QTest::mouseClick(qobject_cast<frmFatBaaN*>(d)->cmdSalvar, Qt::LeftButton); });
    abre(id, [&](frmFatContrato* f) { QTest::mouseClick(f->cmdBaaN, Qt::LeftButton); });
    EXPECT_EQ(linha(id, "ERP_STATUS").toInt(), 1);
    EXPECT_EQ(linha(id, "NUMFATURA").toString(), QStringLiteral("BAAN"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")), 0);
    QStringList vistas;
    for (const auto& m : mensagens::shown())
        vistas << m.prompt;
    EXPECT_EQ(vistas, QStringList({QStringLiteral("Erro no acesso ao banco de dados !!!"), naoEnviado, naoEnviado,
                                   QStringLiteral("Deseja enviar email informando o cliente ?"),
                                   QStringLiteral("Faturamento marcado para ser importado para o SAP!")}));
}

// Run by the test below in a child process: "-> SAP" on a row to invoice, killed right before the write
// the parent names.
TEST_F(FatContrato, DISABLED_ParaOSapNoFilho)
{
    bolERPBaaN = true;
    const long id = fatura();
    ImprimeParaOPai("pasta", dbs.folder());
    ImprimeParaOPai("id", QString::number(id));
    mensagens::queueAnswer(vbNo);   // no e-mail to the customer
    mensagens::onNextModal(QStringLiteral("frmFatBaaN"),
                           [&](QDialog* d) { QTest::mouseClick(qobject_cast<frmFatBaaN*>(d)->cmdSalvar, Qt::LeftButton); });
    abre(id, [&](frmFatContrato* f) {
        ArmaQueda();
        QTest::mouseClick(f->cmdBaaN, Qt::LeftButton);
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")), 2);
}

// Killed at any write of "-> SAP", the program leaves the row marked with its sales order and both
// billing notifications queued, or none of the three.
TEST_F(FatContrato, AKillAtAnyWriteOfTheHandOverLeavesTheMarkAndItsNotificationsTogether)
{
    const int mortes = CadaQueda("FatContrato.DISABLED_ParaOSapNoFilho", 100, [&](const Queda& q, const QString& pasta) {
        BancosDoFilho b(pasta);
        const auto valor = [&](const QString& sql) { return BancosDoFilho::valor(*b.negocio, sql).toLongLong(); };
        const bool marcada = valor(QStringLiteral("SELECT ERP_STATUS FROM QVR_FATCONTRATOS WHERE ID_REG_FAT=") + q.valor("id")) == 1;
        const long long ordens = valor(QStringLiteral("SELECT COUNT(*) FROM TSCINT992150"));
        const long long avisos = valor(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS"));
        EXPECT_EQ(ordens, marcada ? 1 : 0);
        EXPECT_EQ(avisos, marcada ? 2 : 0);
    });
    EXPECT_GT(mortes, 3);
}

} // namespace

// "-> &Conta" posts what the boxes say. A value another workstation corrected in a box this user left
// alone is not posted over the correction, nor is the corrected row deleted: refused and told, both
// tables as they were. A box the user changed is the user's value; a column the movement does not
// take is no reason to refuse.
TEST_F(FatContrato, MovingIntoTheAccountRefusesWhatAnotherWorkstationChangedInABoxLeftAlone)
{
    temContaCorrente();
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    const long vizinha = fatura();
    const QString vizinhaAntes = retrato(vizinha);
    struct Caso {
        const char* caso;
        const char* outra;     // what the other workstation does (%1: the row)
        const char* digitado;  // the value typed in "Val.Faturado"
        const char* aviso;     // nullptr: moved, with `valor`
        double valor;
    };
    const Caso casos[] = {
        {"value corrected", "UPDATE QVR_FATCONTRATOS SET VALOR_REAL=1000 WHERE ID_REG_FAT=%1", nullptr,
         "Este faturamento foi alterado (Val.Faturado) por outro usuário: nada foi lançado na Conta-Corrente.", 0},
        {"details and description corrected", "UPDATE QVR_FATCONTRATOS SET DETALHES='Linha 2', DESCRICAO='Outra' WHERE ID_REG_FAT=%1",
         nullptr, "Este faturamento foi alterado (Descrição, Detalhes) por outro usuário: nada foi lançado na Conta-Corrente.", 0},
        {"deleted", "DELETE FROM QVR_FATCONTRATOS WHERE ID_REG_FAT=%1", nullptr,
         "Este faturamento foi excluído por outro usuário: nada foi lançado na Conta-Corrente.", 0},
        {"value corrected, the user's own typed", "UPDATE QVR_FATCONTRATOS SET VALOR_REAL=1000 WHERE ID_REG_FAT=%1", "1.500,00", nullptr,
         1500},
        {"customer order changed", "UPDATE QVR_FATCONTRATOS SET PEDIDO_CLIENTE='PC-2' WHERE ID_REG_FAT=%1", nullptr, nullptr, 1234.5},
        // Last: the company stays deleted.
        {"company deleted", "DELETE FROM QVR_EMPRESAS WHERE IDEMPRESA=(SELECT ID_EMPRESA FROM QVR_FATCONTRATOS WHERE ID_REG_FAT=%1)", nullptr,
         "A empresa deste faturamento foi excluída por outro usuário: nada foi lançado na Conta-Corrente.", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        const long id = fatura();
        mensagens::clear();
        mensagens::queueAnswer(vbYes);
        abre(id, [&](frmFatContrato* f) {
            ASSERT_TRUE(f->cmdContaCorrente->isEnabled());
            ASSERT_TRUE(estacao.execute(QString::fromUtf8(c.outra).arg(id)));
            if (c.digitado)
                f->txtValorFatura->setText(QString::fromUtf8(c.digitado));
            const QString antes = retrato(id);
            const long movimentos = conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES"));
            QTest::mouseClick(f->cmdContaCorrente, Qt::LeftButton);
            if (c.aviso) {
                EXPECT_EQ(mensagens::last().prompt, U(c.aviso));
                EXPECT_EQ(retrato(id), antes);
                EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES")), movimentos);
            } else {
                EXPECT_EQ(mensagens::shown().size(), 1) << mensagens::last().prompt.toStdString();
                EXPECT_EQ(retrato(id), QString());
                EXPECT_DOUBLE_EQ(campo(QStringLiteral("SELECT VALOR_MOV FROM QVR_CONTAS_CORRENTES ORDER BY IDMOVTOCC DESC")).toDouble(),
                                 c.valor);
            }
        });
        EXPECT_FALSE(cnLocal->inTransaction());
        EXPECT_EQ(retrato(vizinha), vizinhaAntes);
        executa(QStringLiteral("DELETE FROM QVR_CONTAS_CORRENTES"));
    }
}

// "-> SAP" makes the ERP's order and its notices of the boxes: a value another workstation corrected in
// one this user left alone takes the order back, whether it changed before the click or while the
// dialog was up; nothing reaches the ERP, the row is not marked, no notice is queued, and the user is
// not told it was marked. The same holds for the notices of an invoice number typed by hand.
TEST_F(FatContrato, TheErpOrderAndTheNoticesRefuseWhatAnotherWorkstationChangedInABoxLeftAlone)
{
    bolERPBaaN = true;
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    const long vizinha = fatura();
    const QString vizinhaAntes = retrato(vizinha);
    auto ordens = [&](long id) {
        return conta(QStringLiteral("SELECT COUNT(*) FROM TSCINT992150 WHERE T_ORCA_O='ZN%1'").arg(10000000 + id))
            + conta(QStringLiteral("SELECT COUNT(*) FROM TSCINT993150 WHERE T_ORCA_O='ZN%1'").arg(10000000 + id));
    };
    enum class Quando { AntesDoClique, NoDialogo, ErpJaTem, NumeroDigitado };
    const struct {
        const char* caso;
        Quando quando;
        const char* outra;
        const char* aviso;
    } casos[] = {
        {"before the click", Quando::AntesDoClique, "VALOR_REAL=1000",
         "Este faturamento foi alterado (Val.Faturado) por outro usuário: nada foi enviado para o SAP."},
        {"while the dialog is up", Quando::NoDialogo, "INICIO_PERIODO='04/01/2024'",
         "Este faturamento foi alterado (Periodo) por outro usuário: nada foi enviado para o SAP."},
        {"the ERP has the order already", Quando::ErpJaTem, "TIPO_SERVICO=2",
         "Este faturamento foi alterado (Tipo Serviço) por outro usuário: nada foi gravado."},
        {"an invoice number typed", Quando::NumeroDigitado, "VALOR_REAL=1000",
         "Este faturamento foi alterado (Val.Faturado) por outro usuário: nada foi gravado."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const long id = fatura();
        if (c.quando == Quando::ErpJaTem)
            ASSERT_TRUE(estacao.execute(QStringLiteral("INSERT INTO TSCINT992150 (T_ORCA_O) VALUES ('ZN%1')").arg(10000000 + id)));
        const int ordensAntes = ordens(id);
        const QString muda = QStringLiteral("UPDATE QVR_FATCONTRATOS SET %1 WHERE ID_REG_FAT=%2").arg(QLatin1String(c.outra)).arg(id);
        QString antes;
        mensagens::clear();
        mensagens::queueAnswer(vbNo);   // no e-mail to the customer, were the row ever numbered
        if (c.quando == Quando::NoDialogo)
            mensagens::onNextModal(QStringLiteral("frmFatBaaN"), [&](QDialog* d) {
                EXPECT_TRUE(estacao.execute(muda));
                antes = retrato(id);
                QTest::mouseClick(qobject_cast<frmFatBaaN*>(d)->cmdSalvar, Qt::LeftButton);
            });
        else
            mensagens::onNextModal(QStringLiteral("frmFatBaaN"),
                                   [&](QDialog* d) { QTest::mouseClick(qobject_cast<frmFatBaaN*>(d)->cmdSalvar, Qt::LeftButton); });
        abre(id, [&](frmFatContrato* f) {
            if (c.quando != Quando::NoDialogo) {
                EXPECT_TRUE(estacao.execute(muda));
                antes = retrato(id);
            }
            if (c.quando == Quando::NumeroDigitado) {
                f->txtNumFatura->setText(QStringLiteral("321"));
                QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
            } else {
                QTest::mouseClick(f->cmdBaaN, Qt::LeftButton);
            }
            EXPECT_TRUE(Forms::isLoaded(kEditor));
        });
        if (c.quando != Quando::ErpJaTem && c.quando != Quando::NumeroDigitado)
            EXPECT_EQ(mensagens::pendingModals(), 0);
        EXPECT_EQ(mensagens::last().prompt, U(c.aviso));
        EXPECT_EQ(retrato(id), antes);
        EXPECT_EQ(ordens(id), ordensAntes);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")), 0);
        EXPECT_FALSE(cnLocal->inTransaction());
    }
    EXPECT_EQ(retrato(vizinha), vizinhaAntes);

    // A change in a box the user changed too is the user's value: the order and the row carry it.
    const long id = fatura();
    mensagens::clear();
    mensagens::queueAnswer(vbNo);   // no e-mail to the customer
    mensagens::onNextModal(QStringLiteral("frmFatBaaN"),
                           [&](QDialog* d) { QTest::mouseClick(qobject_cast<frmFatBaaN*>(d)->cmdSalvar, Qt::LeftButton); });
    abre(id, [&](frmFatContrato* f) {
        EXPECT_TRUE(estacao.execute(QStringLiteral("UPDATE QVR_FATCONTRATOS SET VALOR_REAL=1000 WHERE ID_REG_FAT=%1").arg(id)));
        f->txtValorFatura->setText(QStringLiteral("2.000,00"));
        QTest::mouseClick(f->cmdBaaN, Qt::LeftButton);
    });
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Faturamento marcado para ser importado para o SAP!"));
    EXPECT_DOUBLE_EQ(linha(id, "VALOR_REAL").toDouble(), 2000);
    EXPECT_EQ(linha(id, "ERP_STATUS").toInt(), 1);
    EXPECT_EQ(ordens(id), 2);
}

// The company header, the ERP code, the installation's company and the contract's description, each
// read failing once: what the editor would write, send or export from them is not made, the user is
// told what could not be read (never "not registered"), and no file is left.
TEST_F(FatContrato, AReadThatFailsIsNeverTakenForTheCompanysOrTheContractsAnswer)
{
    bolERPBaaN = true;
    temContaCorrente();
    const long id = fatura(QStringLiteral(", CODIGO_ERP, ERP_STATUS, ERP_NFISCAL"), QStringLiteral(", '4711', 2, 99"));
    const long aberta = fatura();
    executa(QStringLiteral("UPDATE QVR_FATCONTRATOS SET DESCRICAO='' WHERE ID_REG_FAT=%1").arg(aberta));
    const QString antes = retrato(id) + u'\n' + retrato(aberta);
    auto abreComoALista = [&](long registro, const std::function<void(frmFatContrato*)>& acao) {
        bool rodou = false;
        mensagens::onNextModal(kEditor, [&](QDialog* d) {
            rodou = true;
            acao(qobject_cast<frmFatContrato*>(d));
            d->reject();
        });
        AbreFatContratoNoEditor(idBeta, registro);
        EXPECT_TRUE(rodou);
    };

    // The header: the spreadsheet and the save refuse.
    {
        LeituraNegadaNoComando negada(cnLocal, QStringLiteral("SELECT EMP_NomeFantasia, EMP_RazaoSocial, EMP_Telefone"), {QStringLiteral("QVR_EMPRESAS")});
        mensagens::clear();
        abreComoALista(id, [&](frmFatContrato* f) {
            EXPECT_TRUE(f->txtDetalhes_DblClick().isEmpty());
            EXPECT_EQ(mensagens::last().prompt, U("Os dados da empresa não puderam ser lidos do banco de dados: a planilha não foi gerada."));
            f->txtDescricao->setText(QStringLiteral("Editada"));
            QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
            EXPECT_EQ(mensagens::last().prompt, U("Não foi possível ler a empresa do faturamento do banco de dados.\rNada foi gravado."));
        });
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_TRUE(QDir(dbs.folder()).entryList({QStringLiteral("XLS_*.xls")}).isEmpty());
    // Read the next time, the spreadsheet is written.
    mensagens::clear();
    abreComoALista(id, [&](frmFatContrato* f) { EXPECT_FALSE(f->txtDetalhes_DblClick().isEmpty()); });
    for (const QString& x : QDir(dbs.folder()).entryList({QStringLiteral("XLS_*.xls")}))
        QFile::remove(QDir(dbs.folder()).filePath(x));

    // "-> SAP": the company's ERP code and the contract's installation company.
    const struct {
        const char* leitura;
        const char* aviso;
    } leituras[] = {
        {"SELECT CODIGO_SAP FROM QVR_EMPRESAS", "O cadastro SAP da empresa não pôde ser lido do banco de dados: nada foi enviado para o SAP."},
        {"SELECT IDEMPRESA_INST", "A empresa de instalação do contrato não pôde ser lida do banco de dados: nada foi enviado para o SAP."},
    };
    for (const auto& l : leituras) {
        SCOPED_TRACE(l.leitura);
        mensagens::clear();
        bool dialogo = false;
        mensagens::onNextModal(QStringLiteral("frmFatBaaN"), [&](QDialog* d) {
            dialogo = true;
            d->reject();
        });
        LeituraNegadaNoComando negada(cnLocal, QString::fromUtf8(l.leitura), {QStringLiteral("QVR_EMPRESAS"), QStringLiteral("QVR_CONTRATOS")});
        abre(aberta, [&](frmFatContrato* f) {
            ASSERT_TRUE(f->cmdBaaN->isEnabled());
            QTest::mouseClick(f->cmdBaaN, Qt::LeftButton);
        });
        EXPECT_TRUE(negada.recusou());
        EXPECT_EQ(mensagens::last().prompt, U(l.aviso));
        EXPECT_EQ(mensagens::shown().size(), 1);
        EXPECT_FALSE(dialogo);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TSCINT992150")), 0);
    }

    // The contract's description that stands in an empty box: the editor is not read whole, and neither
    // saves nor moves the row.
    {
        LeituraNegadaNoComando negada(cnLocal, QStringLiteral("SELECT DESCRICAO_CONT FROM QVR_CONTRATOS"), {QStringLiteral("QVR_CONTRATOS")});
        mensagens::clear();
        abre(aberta, [&](frmFatContrato* f) {
            EXPECT_FALSE(f->PoeFatContNaCC());
            EXPECT_TRUE(mensagens::last().prompt.contains(U("não pôde ser lido por inteiro"))) << mensagens::last().prompt.toStdString();
        });
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_TRUE(logDoDia().contains(U("CarregaDadosFatContrato - Erro: a descrição do contrato não pôde ser lida"))) << logDoDia().toStdString();
    EXPECT_EQ(retrato(id) + u'\n' + retrato(aberta), antes);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")), 0);
}

// A new invoice proposed from the ledger adds up the movements as the ledger loaded them: one another
// workstation corrected before the invoice is saved closes nothing and makes no invoice row; a
// proposal whose company or contract could not be read is not made at all.
TEST_F(FatContrato, ANewInvoiceFromTheLedgerIsMadeOnlyOfTheMovementsAsItAddedThemUp)
{
    const long mov = movimentoMensal();
    const long vizinho = insere(QStringLiteral("INSERT INTO QVR_CONTAS_CORRENTES (IDEMPRESA, DATA_MOV, NUM_CONTRATO, NUM_ANEXO, "
                                               "DESCRICAO, VALOR_MOV, TIPO) VALUES (%1, '01/01/2024', 45, 0, 'Acme', 70, 0)")
                                    .arg(idAcme));
    auto movimento = [&](long m) {
        auto rs = dbs.business().openRecordsetWhole(QStringLiteral("SELECT * FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=%1").arg(m));
        QStringList r;
        for (int i = 0; !rs->eof() && i < rs->fieldCount(); ++i)
            r << rs->field(i).value().toString();
        return r.join(u'|');
    };
    const QString vizinhoAntes = movimento(vizinho);
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    auto* ledger = ledgerDaBeta();
    for (const char* outra : {"VALOR_MOV=250", "TIPO=1", "DESCRICAO='Mensal corrigida'"}) {
        SCOPED_TRACE(outra);
        mensagens::clear();
        bool emTransacao = false;
        mensagens::onShown([&](const mensagens::Shown&) { emTransacao = emTransacao || cnLocal->inTransaction(); });
        QString antes;
        mensagens::onNextModal(kEditor, [&](QDialog* d) {
            auto* f = qobject_cast<frmFatContrato*>(d);
            EXPECT_EQ(f->txtValorFatura->text(), QStringLiteral("300,00"));
            ASSERT_TRUE(estacao.execute(QStringLiteral("UPDATE QVR_CONTAS_CORRENTES SET %1 WHERE IDMOVTOCC=%2").arg(QLatin1String(outra)).arg(mov)));
            antes = movimento(mov);
            f->txtDataFatura->setText(QStringLiteral("05/06/2024"));
            QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
            EXPECT_TRUE(Forms::isLoaded(kEditor));
            f->unload();
        });
        ledger->cmdFechaConta_Click();
        ASSERT_GE(mensagens::shown().size(), 2);
        EXPECT_EQ(mensagens::shown().at(mensagens::shown().size() - 2).prompt,
                  U("Um dos movimentos marcados foi alterado por outro usuário: nenhum movimento foi fechado."));
        EXPECT_EQ(mensagens::last().prompt, U("Faturamento não executado !!!"));
        EXPECT_FALSE(emTransacao);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS")), 0);
        EXPECT_EQ(movimento(mov), antes);
        EXPECT_EQ(movimento(vizinho), vizinhoAntes);
        executa(QStringLiteral("UPDATE QVR_CONTAS_CORRENTES SET VALOR_MOV=300, TIPO=0, DESCRICAO='Mensal' WHERE IDMOVTOCC=%1").arg(mov));
    }

    // The company's header or the contract's description not read: no proposal, told, nothing shown.
    for (const char* leitura : {"SELECT EMP_NomeFantasia, EMP_RazaoSocial, EMP_Telefone", "SELECT NUM_CONTRATO_CONT, DESCRICAO_CONT"}) {
        SCOPED_TRACE(leitura);
        mensagens::clear();
        LeituraNegadaNoComando negada(cnLocal, QString::fromUtf8(leitura), {QStringLiteral("QVR_EMPRESAS"), QStringLiteral("QVR_CONTRATOS")});
        ledger->cmdFechaConta_Click();
        EXPECT_TRUE(negada.recusou());
        EXPECT_EQ(mensagens::last().prompt,
                  U("Os dados da empresa ou do contrato não puderam ser lidos do banco de dados: a fatura não foi proposta."));
        EXPECT_EQ(mensagens::pendingModals(), 0);
        EXPECT_FALSE(Forms::isLoaded(kEditor));
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS")), 0);
    EXPECT_EQ(campo(QStringLiteral("SELECT CONCILIADO FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=%1").arg(mov)).toInt(), 0);
    Forms::unload(QStringLiteral("frmContasCorrentes"));
}
