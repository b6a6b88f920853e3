// The cases of the rules over the table of actions (CasosAcoes.h): billing: current-account movements,
// a delivery posted to the account, and the contract invoice's sales order, deletion, move into the
// account and closing of the ledger's movements.
#include "AoEnviar.h"
#include "CasosAcoes.h"
#include "FechaModaisAlheios.h"

#include "billing/accounts/frmFaturaOP.h"
#include "billing/accounts/modBaaN.h"
#include "billing/invoices/frmFaturasEmit.h"
#include "core/files/IniFile.h"
#include "shell/modINI.h"

#include <QTemporaryDir>

namespace {

using namespace acoes;

CasoAcao movimentoExcluido()
{
    CasoAcao k;
    k.acao = QStringLiteral("contas.movimento.excluir");
    const auto movimento = [](Mundo& m, long empresa, const QString& descricao, double valor) {
        return m.negocio(QStringLiteral("INSERT INTO QVR_CONTAS_CORRENTES (IDEMPRESA, DATA_MOV, NUM_CONTRATO, NUM_ANEXO, DESCRICAO, "
                                        "VALOR_MOV, TIPO, CONCILIADO, NUM_FATURA) VALUES (")
                         + n(empresa) + QStringLiteral(", ") + FormatDateSQL(hojeMenos(int(valor)), 2, true) + QStringLiteral(", 12, 0, ")
                         + SqlQuote(descricao) + QStringLiteral(", ") + FormatNumSQL(valor) + QStringLiteral(", 0, 0, '')"));
    };
    k.semeia = [=](Mundo& m) {
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        m.id[QStringLiteral("beta")] = m.empresa(QStringLiteral("Beta"));
        movimento(m, m.id[QStringLiteral("acme")], QStringLiteral("anterior"), 20);
        m.id[QStringLiteral("mov")] = movimento(m, m.id[QStringLiteral("acme")], QStringLiteral("Mensalidade"), 10);
        movimento(m, m.id[QStringLiteral("acme")], QStringLiteral("seguinte"), 5);
        movimento(m, m.id[QStringLiteral("beta")], QStringLiteral("outra empresa"), 10);
    };
    // Another workstation corrects the amount: the movement is still open and goes.
    k.muda = [](Mundo& m) {
        m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTAS_CORRENTES SET VALOR_MOV=11 WHERE IDMOVTOCC=") + n(m.id[QStringLiteral("mov")]));
    };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=") + n(m.id[QStringLiteral("mov")])),
                  QStringLiteral("0"));
    };
    k.desvios = {
        {"closed into an invoice",
         [](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTAS_CORRENTES SET CONCILIADO=1, NUM_FATURA='777' WHERE IDMOVTOCC=")
                                            + n(m.id[QStringLiteral("mov")]));
         },
         U("Esta transação foi fechada na fatura 777 por outro usuário: nada foi excluído.")},
        {"deleted",
         [](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=") + n(m.id[QStringLiteral("mov")]));
         },
         U("Esta transação foi excluída por outro usuário: nada foi excluído.")},
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        // From the company's ledger, a double-click on the movement.
        auto* ledger = Forms::get<frmContasCorrentes>(QStringLiteral("frmContasCorrentes"));
        ASSERT_NE(ledger, nullptr);
        ledger->RecebeEmpresa(m.id[QStringLiteral("acme")]);
        ledger->Form_Activate();
        int registro = -1;
        for (int i = 0; i < ledger->linhas().size(); ++i)
            if (ledger->linhas().at(i).IDMovimento == m.id[QStringLiteral("mov")])
                registro = i;
        ASSERT_GE(registro, 0);
        noModal(
            QStringLiteral("frmNovaTransacao"),
            [&](QDialog* d) {
                outra();
                mensagens::queueAnswer(vbYes);
                qobject_cast<frmNovaTransacao*>(d)->cmdExcluir_Click();
            },
            [&] { emit ledger->GridEX1->abreLinha(registro); });
        Forms::unload(QStringLiteral("frmContasCorrentes"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC<>{mov} ORDER BY IDMOVTOCC")};
    return k;
}

// The same code typed on a contract invoice's label.
CasoAcao ordemDeVendaDaFatura()
{
    CasoAcao k;
    k.acao = QStringLiteral("fatcontrato.ov");
    const auto fatura = [](Mundo& m, const char* descricao) {
        return m.negocio(QStringLiteral("INSERT INTO QVR_FATCONTRATOS (NUM_CONTRATO, NUM_ANEXO, DATA_FATURA, ID_EMPRESA, VALOR_NOMINAL, "
                                        "VALOR_REAL, INICIO_PERIODO, FINAL_PERIODO, DESCRICAO, DETALHES, TIPO_SERVICO, PEDIDO_CLIENTE) VALUES (72, 0, ")
                         + FormatDateSQL(rt::Now().addDays(-2), 2, true) + QStringLiteral(", ") + n(m.id[QStringLiteral("acme")])
                         + QStringLiteral(", 1000, 1234.5, '05/01/2024', '05/31/2024', ") + SqlQuote(QLatin1String(descricao))
                         + QStringLiteral(", 'Linha 1', 1, 'PC-1')"));
    };
    k.semeia = [fatura](Mundo& m) {
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        fatura(m, "Anterior");
        m.id[QStringLiteral("fat")] = fatura(m, "Mensalidade");
        fatura(m, "Seguinte");
        bolERPBaaN = true;
    };
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE ID_REG_FAT=") + n(m.id[QStringLiteral("fat")]); };
    k.muda = [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_FATCONTRATOS SET DETALHES='da outra'") + onde(m)); };
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT CODIGO_ERP, DETALHES FROM QVR_FATCONTRATOS") + onde(m)),
                  QStringList{QStringLiteral("OV-7|da outra")});
    };
    k.desvios = {
        {"billed",
         [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_FATCONTRATOS SET FATURADO=1, NUMFATURA='88'") + onde(m)); },
         U("Este faturamento já foi faturado por outro usuário (N.Fiscal 88): nada foi gravado.")},
        {"another code",
         [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_FATCONTRATOS SET CODIGO_ERP='OV-9'") + onde(m)); },
         U("A Ordem de Venda SAP deste faturamento foi alterada por outro usuário (OV=OV-9): nada foi gravado.")},
        excluido(Banco::Negocio, QStringLiteral("QVR_FATCONTRATOS"), onde, "Este faturamento foi excluído por outro usuário: nada foi gravado."),
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        bool rodou = false;
        mensagens::onNextModal(QStringLiteral("frmFatContrato"), [&](QDialog* d) {
            rodou = true;
            naPergunta(U("Digite a Ordem de Venda do SAP"), outra);
            mensagens::queueInput(QStringLiteral("OV-7"));
            qobject_cast<frmFatContrato*>(d)->lblOVBaaN_DblClick();
            d->reject();
        });
        AbreFatContratoNoEditor(m.id[QStringLiteral("acme")], m.id[QStringLiteral("fat")]);
        EXPECT_TRUE(rodou);
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_FATCONTRATOS WHERE ID_REG_FAT<>{fat}")};
    return k;
}

// A company with a current account (the contracting party of a franchise contract) and three contract
// invoice rows to invoice, the middle one acted on.
void faturasDaAcme(Mundo& m)
{
    m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
    m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT) VALUES (46, 0, 1, ")
              + n(m.id[QStringLiteral("acme")]) + u')');
    const auto fatura = [&](const char* descricao) {
        return m.negocio(QStringLiteral("INSERT INTO QVR_FATCONTRATOS (NUM_CONTRATO, NUM_ANEXO, DATA_FATURA, ID_EMPRESA, VALOR_NOMINAL, "
                                        "VALOR_REAL, INICIO_PERIODO, FINAL_PERIODO, DESCRICAO, DETALHES, TIPO_SERVICO, PEDIDO_CLIENTE, "
                                        "FATURADO, NUMFATURA) VALUES (72, 0, ")
                         + FormatDateSQL(rt::Now().addDays(-2), 2, true) + QStringLiteral(", ") + n(m.id[QStringLiteral("acme")])
                         + QStringLiteral(", 1000, 1234.5, '05/01/2024', '05/31/2024', ") + SqlQuote(QLatin1String(descricao))
                         + QStringLiteral(", 'Linha 1', 1, 'PC-1', 0, '')"));
    };
    fatura("Anterior");
    m.id[QStringLiteral("fat")] = fatura("Mensalidade");
    fatura("Seguinte");
    // Deleting an invoice row takes a manager.
    strEmailGerencia = strEmailUsuario;
}

QString ondeFatura(Mundo& m) { return QStringLiteral(" WHERE ID_REG_FAT=") + n(m.id[QStringLiteral("fat")]); }

// The invoice row opened from a list; `outra` runs while it is up, then "Sim" to the question and the
// click on `botao`.
void naFatura(Mundo& m, const std::function<void()>& outra, const char* botao)
{
    bool rodou = false;
    mensagens::onNextModal(QStringLiteral("frmFatContrato"), [&](QDialog* d) {
        rodou = true;
        auto* f = qobject_cast<frmFatContrato*>(d);
        outra();
        mensagens::queueAnswer(vbYes);
        QTest::mouseClick(f->findChild<QPushButton*>(QLatin1String(botao)), Qt::LeftButton);
        // A refused action leaves the editor up, as the user would see it: closed here.
        if (d->isVisible())
            d->reject();
    });
    AbreFatContratoNoEditor(m.id[QStringLiteral("acme")], m.id[QStringLiteral("fat")]);
    EXPECT_TRUE(rodou);
}

// The other workstation invoices the row by hand.
Desvio faturadaPorOutro(const char* aviso)
{
    return {"invoiced",
            [](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_FATCONTRATOS SET FATURADO=1, NUMFATURA='88'") + ondeFatura(m)); },
            U(aviso)};
}

// Deleting a contract invoice row takes the row as it stands, whatever was corrected in it; one
// invoiced or deleted meanwhile stays as the other workstation left it.
CasoAcao exclusaoDaFatura()
{
    CasoAcao k;
    k.acao = QStringLiteral("fatcontrato.excluir");
    k.semeia = faturasDaAcme;
    k.muda = [](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_FATCONTRATOS SET VALOR_REAL=1000") + ondeFatura(m)); };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS") + ondeFatura(m)), QStringLiteral("0"));
    };
    k.desvios = {
        faturadaPorOutro("Este faturamento já foi faturado por outro usuário (N.Fiscal 88): nada foi excluído."),
        excluido(Banco::Negocio, QStringLiteral("QVR_FATCONTRATOS"), ondeFatura, "Este faturamento foi excluído por outro usuário: nada foi excluído."),
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) { naFatura(m, outra, "cmdExcluir"); };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_FATCONTRATOS WHERE ID_REG_FAT<>{fat}")};
    return k;
}

// "-> &Conta" of a contract invoice row: the movement is what the editor shows. A column it does not
// take changes nothing of it; a value another workstation corrected in a box the user left alone, a
// row invoiced or deleted meanwhile, moves nothing.
CasoAcao faturaNaConta()
{
    CasoAcao k;
    k.acao = QStringLiteral("fatcontrato.conta");
    k.semeia = faturasDaAcme;
    k.muda = [](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_FATCONTRATOS SET PEDIDO_CLIENTE='PC-2'") + ondeFatura(m)); };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS") + ondeFatura(m)), QStringLiteral("0"));
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT NUM_CONTRATO, DESCRICAO, VALOR_MOV, DETALHES, TIPO, IDEMPRESA FROM "
                                                          "QVR_CONTAS_CORRENTES")),
                  QStringList{QStringLiteral("72|Mensalidade|1234,5|Linha 1|0|") + n(m.id[QStringLiteral("acme")])});
    };
    k.desvios = {
        {"value corrected",
         [](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_FATCONTRATOS SET VALOR_REAL=1000") + ondeFatura(m)); },
         U("Este faturamento foi alterado (Val.Faturado) por outro usuário: nada foi lançado na Conta-Corrente.")},
        faturadaPorOutro("Este faturamento já foi faturado por outro usuário (N.Fiscal 88): nada foi lançado na Conta-Corrente."),
        excluido(Banco::Negocio, QStringLiteral("QVR_FATCONTRATOS"), ondeFatura,
                 "Este faturamento foi excluído por outro usuário: nada foi lançado na Conta-Corrente."),
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) { naFatura(m, outra, "cmdContaCorrente"); };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_FATCONTRATOS WHERE ID_REG_FAT<>{fat}")};
    return k;
}

// The workstation's settings point at the ERP embedded in the case's program folder. The settings
// file lies outside that folder: the folder's files are the case's databases, copied whole into every
// run, and the ERP's place is the run's own folder.
void erpDoMundo(Mundo& m)
{
    static QTemporaryDir configuracao;
    strArquivoINI = QDir(configuracao.path()).filePath(QStringLiteral("KPZ.ini"));
    const auto grava = [](const char* chave, const QString& valor) {
        EXPECT_TRUE(WritePrivateProfileString(QString::fromLatin1(kSecaoSQL), QString::fromLatin1(chave), valor, strArquivoINI));
    };
    grava(kChaveIPBaaN, m.dbs.folder());
    grava(kChaveBDBaaN, QStringLiteral("erp"));
    grava(kChaveWordBaaN, Base64Encode(QStringLiteral("leitura")));
    bolERPBaaN = true;
}

// Opening a contract invoice row handed to the ERP and still waiting for its answer: what the ERP
// issued (order, invoice number and dates) goes onto that row, as stored when it writes. A column the
// answer does not take (the details another workstation corrected) stays as corrected; a row deleted
// while the ERP was asked gets nothing, told. The neighbours: an earlier row of the same annex waiting
// for the ERP too, whose answer is the ERP's as well, and a row never handed over.
CasoAcao statusDoSAPNaAbertura()
{
    CasoAcao k;
    k.acao = QStringLiteral("fatcontrato.abrir");
    k.semeia = [](Mundo& m) {
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        const auto fatura = [&](const char* descricao, const char* estado) {
            return m.negocio(QStringLiteral("INSERT INTO QVR_FATCONTRATOS (NUM_CONTRATO, NUM_ANEXO, DATA_FATURA, ID_EMPRESA, VALOR_NOMINAL, "
                                            "VALOR_REAL, INICIO_PERIODO, FINAL_PERIODO, DESCRICAO, DETALHES, TIPO_SERVICO, PEDIDO_CLIENTE, "
                                            "FATURADO, NUMFATURA, ERP_STATUS) VALUES (72, 0, ")
                             + FormatDateSQL(rt::Now().addDays(-2), 2, true) + QStringLiteral(", ") + n(m.id[QStringLiteral("acme")])
                             + QStringLiteral(", 1000, 1234.5, '05/01/2024', '05/31/2024', ") + SqlQuote(QLatin1String(descricao))
                             + QStringLiteral(", 'Linha 1', 1, 'PC-1', ") + QLatin1String(estado) + u')');
        };
        const long anterior = fatura("Anterior", "1, 'BAAN', 1");
        m.id[QStringLiteral("fat")] = fatura("Mensalidade", "1, 'BAAN', 1");
        fatura("Seguinte", "0, '', -1");
        // What the ERP issued for both rows waiting for it.
        const auto emitida = [&](long id, const char* ordem, const char* nota) {
            const QString ref = SqlQuote(n(10000000 + id));
            EXPECT_TRUE(m.dbs.erp().execute(QStringLiteral("INSERT INTO baan.tscsls926170 (T$SEDI$O, T$ORNO$O, T$STAT$O) VALUES (") + ref
                                            + QStringLiteral(", ") + QLatin1String(ordem) + QStringLiteral(", 2)")));
            EXPECT_TRUE(m.dbs.erp().execute(QStringLiteral("INSERT INTO baan.tscsls927170 (T$SEDI$O, T$NDOC$O, T$NDTE$O, T$DDTV$O, T$MESS$O) "
                                                           "VALUES (")
                                            + ref + QStringLiteral(", ") + QLatin1String(nota) + QStringLiteral(", '06/10/2024', '07/10/2024', '')")));
        };
        emitida(anterior, "5149", "320");
        emitida(m.id[QStringLiteral("fat")], "5150", "321");
        erpDoMundo(m);
    };
    k.muda = [](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_FATCONTRATOS SET DETALHES='da outra'") + ondeFatura(m)); };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT ERP_STATUS, CODIGO_ERP, ERP_NFISCAL, DETALHES, FATURADO, NUMFATURA FROM "
                                                          "QVR_FATCONTRATOS")
                                               + ondeFatura(m)),
                  QStringList{QStringLiteral("2|5150|321|da outra|1|BAAN")});
    };
    k.desvios = {excluido(Banco::Negocio, QStringLiteral("QVR_FATCONTRATOS"), ondeFatura,
                          "Este faturamento foi excluído por outro usuário: o status do SAP não foi gravado.")};
    // Opened from a list of the company's invoices, as the history opens it; closed once up.
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        bool rodou = false;
        mensagens::onNextModal(QStringLiteral("frmFatContrato"), [&](QDialog* d) {
            rodou = true;
            // A load that never asked the ERP (a row no longer waiting for it) is the moment too.
            outra();
            d->reject();
        });
        {
            // The other workstation acts while the program asks the ERP: between the load's read of the
            // row and what it stores of the answer.
            const AoEnviar naConsulta(QStringLiteral("tscsls927170"), outra);
            AbreFatContratoNoEditor(m.id[QStringLiteral("acme")], m.id[QStringLiteral("fat")]);
        }
        EXPECT_TRUE(rodou);
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_FATCONTRATOS WHERE ID_REG_FAT<>{fat}")};
    return k;
}

// A new invoice from the ledger ("&Fatura", then "Incluir"): the invoice row and the closing of the
// ticked movement are one change, made only of the movement as the ledger added it up.
// Opens the ledger of Acme as its window opens it and, through `abre`, the dialog `dialogo`, which
// `noDialogo` works while it is up; both are closed after.
void naContaDaAcme(Mundo& m, const QString& dialogo, const std::function<void(QDialog*)>& noDialogo,
                   const std::function<void(frmContasCorrentes*)>& abre)
{
    auto* ledger = Forms::get<frmContasCorrentes>(QStringLiteral("frmContasCorrentes"));
    ASSERT_NE(ledger, nullptr);
    ledger->RecebeEmpresa(m.id[QStringLiteral("acme")]);
    ledger->Form_Activate();
    bool rodou = false;
    mensagens::onNextModal(dialogo, [&](QDialog* d) {
        rodou = true;
        noDialogo(d);
        if (d->isVisible())
            d->reject();
    });
    abre(ledger);
    EXPECT_TRUE(rodou);
    Forms::unload(dialogo);
    Forms::unload(QStringLiteral("frmContasCorrentes"));
}

CasoAcao fechamentoDaConta()
{
    CasoAcao k;
    k.acao = QStringLiteral("contas.fechamento");
    // The ledger hands the invoice editor the company it lists: the road the rules take.
    k.caminho = QStringLiteral("billing/accounts/frmContasCorrentes.cpp:frmContasCorrentes::cmdFechaConta_Click");
    const auto movimento = [](Mundo& m, long empresa, const char* descricao, double valor) {
        return m.negocio(QStringLiteral("INSERT INTO QVR_CONTAS_CORRENTES (IDEMPRESA, DATA_MOV, NUM_CONTRATO, NUM_ANEXO, DESCRICAO, "
                                        "VALOR_MOV, TIPO, CONCILIADO, NUM_FATURA) VALUES (")
                         + n(empresa) + QStringLiteral(", '01/01/2024', 46, 0, ") + SqlQuote(QLatin1String(descricao)) + QStringLiteral(", ")
                         + FormatNumSQL(valor) + QStringLiteral(", 0, 0, '')"));
    };
    k.semeia = [movimento](Mundo& m) {
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        m.id[QStringLiteral("beta")] = m.empresa(QStringLiteral("Beta"));
        m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, DESCRICAO_CONT) "
                                 "VALUES (46, 0, 1, ")
                  + n(m.id[QStringLiteral("acme")]) + QStringLiteral(", 'Franquia Acme')"));
        m.id[QStringLiteral("mov")] = movimento(m, m.id[QStringLiteral("acme")], "Mensal", 300);
        movimento(m, m.id[QStringLiteral("beta")], "Beta", 70);
    };
    const auto ondeMovimento = [](Mundo& m) { return QStringLiteral(" WHERE IDMOVTOCC=") + n(m.id[QStringLiteral("mov")]); };
    k.desvios = {
        {"amount corrected",
         [ondeMovimento](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTAS_CORRENTES SET VALOR_MOV=250") + ondeMovimento(m)); },
         U("Um dos movimentos marcados foi alterado por outro usuário: nenhum movimento foi fechado.")},
        {"closed into another invoice",
         [ondeMovimento](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTAS_CORRENTES SET CONCILIADO=1, NUM_FATURA='900'") + ondeMovimento(m));
         },
         U("Um dos movimentos marcados já foi fechado em outra fatura (ou excluído): nenhum movimento foi fechado.")},
        excluido(Banco::Negocio, QStringLiteral("QVR_CONTAS_CORRENTES"), ondeMovimento,
                 "Um dos movimentos marcados já foi fechado em outra fatura (ou excluído): nenhum movimento foi fechado."),
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        naContaDaAcme(
            m, QStringLiteral("frmFatContrato"),
            [&](QDialog* d) {
                auto* f = qobject_cast<frmFatContrato*>(d);
                outra();
                f->txtDataFatura->setText(QStringLiteral("05/06/2024"));
                QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
            },
            [](frmContasCorrentes* ledger) { ledger->cmdFechaConta_Click(); });
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC<>{mov}")};
    return k;
}

// A delivery posted to the current account ("-> &Conta" of the delivery billing form) is posted as
// stored when the posting writes: a price another workstation corrected meanwhile is the price posted;
// a delivery posted or deleted meanwhile gets nothing.
CasoAcao entregaNaConta()
{
    CasoAcao k;
    k.acao = QStringLiteral("faturaop.faturar");
    k.semeia = [](Mundo& m) {
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT) VALUES (46, 0, 1, ")
                  + n(m.id[QStringLiteral("acme")]) + u')');
        const long produto = m.negocio(QStringLiteral("INSERT INTO QVR_PRODUTOS (COD_QVR_PROD, DESCRICAO_PROD, STATUS) VALUES ('MED', 'Medidor', 1)"));
        const auto entrega = [&](long numero) {
            return m.negocio(QStringLiteral("INSERT INTO QVR_ENTREGAS (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, PDC_Quantidade, PDC_QtdEntregue, "
                                            "PDC_Equip_Rest, PDC_Preco_Prod, PDC_Preco_Serv, PDC_IPI, PDC_ISS, PDC_Baixa, PDC_Faturado, "
                                            "PDC_NumContrato) VALUES (")
                             + n(numero) + QStringLiteral(", ") + n(m.id[QStringLiteral("acme")]) + QStringLiteral(", ") + n(produto)
                             + QStringLiteral(", 5, 2, 3, 3800, 1600, 5, 2, 1, 0, 0)"));
        };
        entrega(122);
        m.id[QStringLiteral("op")] = entrega(123);
    };
    const auto ondeEntrega = [](Mundo& m) { return QStringLiteral(" WHERE PDC_IDOP=") + n(m.id[QStringLiteral("op")]); };
    k.muda = [ondeEntrega](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_ENTREGAS SET PDC_Preco_Prod=3000") + ondeEntrega(m)); };
    k.confere = [ondeEntrega](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT DESCRICAO, VALOR_MOV, DETALHES, IDEMPRESA FROM QVR_CONTAS_CORRENTES")),
                  QStringList{U("Ordem Produção 123|9200|Qtde: 2 - Produto: MED - Pr.Unit.: R$ 4.600,00|") + n(m.id[QStringLiteral("acme")])});
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT CONTACORRENTE FROM QVR_ENTREGAS") + ondeEntrega(m)), QStringLiteral("1"));
    };
    k.desvios = {
        {"posted", [ondeEntrega](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_ENTREGAS SET CONTACORRENTE=1, PDC_Faturado=1") + ondeEntrega(m)); },
         U("Esta OP já foi enviada para a Conta-Corrente.")},
        excluido(Banco::Negocio, QStringLiteral("QVR_ENTREGAS"), ondeEntrega, "Esta OP foi excluída por outro usuário: nada foi gravado."),
    };
    // Opened from the invoices-to-issue console.
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        lngContextoTela = ctFaturaOP;
        auto* f = dynamic_cast<frmFaturaOP*>(AbreEditorRegistro(aeEditar, m.id[QStringLiteral("op")]));
        ASSERT_NE(f, nullptr);
        f->RecebeIdEmpresaOP(m.id[QStringLiteral("acme")]);
        bool rodou = false;
        mensagens::onNextModal(QStringLiteral("frmFaturaOP"), [&](QDialog* d) {
            rodou = true;
            outra();
            mensagens::queueAnswer(vbYes);
            QTest::mouseClick(static_cast<frmFaturaOP*>(d)->cmdContaCorrente, Qt::LeftButton);
        });
        f->exec();
        EXPECT_TRUE(rodou);
        Forms::unload(QStringLiteral("frmFaturaOP"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_ENTREGAS WHERE PDC_IDOP<>{op}")};
    return k;
}

// "-> SAP" of a contract invoice row on the road a person takes: the invoices console lists the rows to
// invoice with their company's financial block, another workstation acts, then the double click opens
// the row's editor with the block as listed and the user hands the row to the ERP. A block changed to
// another value that still lets the company be invoiced hands the row over; a company blocked, or a row
// moved to another company, meanwhile gets nothing in the ERP, the row stays unmarked and the user is
// told. The
// company's other rows, and another company's, stay as they were.
CasoAcao sapPeloConsole()
{
    CasoAcao k;
    k.acao = QStringLiteral("fatcontrato.salvar");
    k.caminho = QStringLiteral("billing/invoices/frmFaturasEmit.cpp:frmFaturasEmit::AbreRegistro");
    k.semeia = [](Mundo& m) {
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        m.id[QStringLiteral("beta")] = m.empresa(QStringLiteral("Beta"));
        m.negocio(QStringLiteral("UPDATE QVR_EMPRESAS SET CODIGO_SAP='702110', ISS=0, SAP_TIPO_ORDEM='ZN'"));
        m.negocio(QStringLiteral("INSERT INTO BaaN_condicao_pgto (id, BaaN_Code, description, days, sap_code) VALUES (1, 'B30', '30 dias', 30, 'Z030')"));
        DescartaCondicoesPgto();
        const auto fatura = [&](const char* empresa, const char* descricao) {
            return m.negocio(QStringLiteral("INSERT INTO QVR_FATCONTRATOS (NUM_CONTRATO, NUM_ANEXO, DATA_FATURA, ID_EMPRESA, VALOR_NOMINAL, "
                                            "VALOR_REAL, INICIO_PERIODO, FINAL_PERIODO, DESCRICAO, DETALHES, TIPO_SERVICO, PEDIDO_CLIENTE, "
                                            "FATURADO, NUMFATURA, ERP_STATUS, CondPgtoId, VENCIMENTO) VALUES (72, 0, ")
                             + FormatDateSQL(rt::Now().addDays(-2), 2, true) + QStringLiteral(", ") + n(m.id[QLatin1String(empresa)])
                             + QStringLiteral(", 1000, 1234.5, '05/01/2024', '05/31/2024', ") + SqlQuote(QLatin1String(descricao))
                             + QStringLiteral(", 'Linha 1', 1, 'PC-1', 0, '', -1, 1, ")
                             + FormatDateSQL(rt::DataHora(QDate::currentDate().addDays(20)), 2, true) + u')');
        };
        fatura("acme", "Anterior");
        m.id[QStringLiteral("fat")] = fatura("acme", "Mensalidade");
        fatura("beta", "Outra empresa");
        bolERPBaaN = true;
        strEmailGerencia = QStringLiteral("gerencia@q.com");
        strEmailFatBaaN = QStringLiteral("erp@q.com");
    };
    const auto empresa = [](Mundo& m) { return QStringLiteral(" WHERE IDEMPRESA=") + n(m.id[QStringLiteral("acme")]); };
    // Another workstation gives the company a block that still lets it be invoiced.
    k.muda = [empresa](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_EMPRESAS SET BLOCK_FINANCEIRO=-1") + empresa(m)); };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT ERP_STATUS, FATURADO, NUMFATURA FROM QVR_FATCONTRATOS") + ondeFatura(m)),
                  QStringList{QStringLiteral("1|1|BAAN")});
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT COUNT(*) FROM TSCINT992150 WHERE T_ORCA_O='ZN") + n(10000000 + m.id[QStringLiteral("fat")])
                                           + u'\''),
                  QStringLiteral("1"));
        EXPECT_TRUE(avisado(QStringLiteral("Faturamento marcado para ser importado para o SAP!"))) << mensagensMostradas().toStdString();
    };
    k.desvios = {
        {"company blocked", [empresa](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_EMPRESAS SET BLOCK_FINANCEIRO=1") + empresa(m)); },
         U("O bloqueio financeiro da empresa deste faturamento foi alterado por outro usuário: nada foi enviado para o SAP.")},
        // The editor names the customer the console listed: a row moved to another company hands nothing.
        {"row moved to another company",
         [](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_FATCONTRATOS SET ID_EMPRESA=") + n(m.id[QStringLiteral("beta")]) + ondeFatura(m));
         },
         U("A empresa deste faturamento foi alterada por outro usuário: nada foi enviado para o SAP.")},
        // Listed to invoice, invoiced by hand meanwhile: not opened on what the list showed.
        {"row invoiced meanwhile",
         [](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_FATCONTRATOS SET FATURADO=1, NUMFATURA='88'") + ondeFatura(m)); },
         U("Este faturamento já foi faturado por outro usuário: a lista foi atualizada.")},
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* console = Forms::get<frmFaturasEmit>(QStringLiteral("frmFaturasEmit"));
        ASSERT_NE(console, nullptr);
        console->show();
        ASSERT_TRUE(EsperaPeloLaco([console] { return console->cargas() >= 1; }));
        int registro = -1;
        for (int i = 0; i < console->itens().size(); ++i)
            if (console->itens()[i].IDItem == m.id[QStringLiteral("fat")])
                registro = i;
        ASSERT_GE(registro, 0);
        outra();
        // No e-mail to the customer once the row is handed over; and no trying again when the order could
        // not be made, so that a read refused ends the action: each question answered as it is asked (a
        // message box before it would take queued answers). A window nobody here answers is closed.
        mensagens::onShown([](const mensagens::Shown& m) {
            if ((m.style & 7) == vbYesNo)
                mensagens::queueAnswer(vbNo);
        });
        const FechaModaisAlheios fecha({QStringLiteral("frmFaturasEmit"), QStringLiteral("frmFatContrato"), QStringLiteral("frmFatBaaN")});
        mensagens::onNextModal(QStringLiteral("frmFatContrato"), [&](QDialog* d) {
            auto* f = qobject_cast<frmFatContrato*>(d);
            // The export dialog of each try the editor makes on its own before it asks.
            for (int tentativa = 0; tentativa < 6; ++tentativa)
                mensagens::onNextModal(QStringLiteral("frmFatBaaN"), [](QDialog* b) {
                    QTest::mouseClick(b->findChild<QPushButton*>(QStringLiteral("cmdSalvar")), Qt::LeftButton);
                });
            QTest::mouseClick(f->cmdBaaN, Qt::LeftButton);
            if (Forms::isLoaded(QStringLiteral("frmFatContrato")))
                f->unload();
        });
        console->AbreRegistro(registro);
        mensagens::onShown({});
        Forms::unload(QStringLiteral("frmFaturasEmit"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_FATCONTRATOS WHERE ID_REG_FAT<>{fat}"),
                  QStringLiteral("N:SELECT * FROM QVR_EMPRESAS WHERE IDEMPRESA<>{acme}")};
    return k;
}

// A new movement from the company's ledger ("&Incluir"): stored for the company the ledger lists only
// while that company still exists. Another workstation's change of the company stands beside it;
// the company deleted while the movement is typed gets nothing, told. The other company's movements
// stay as they were.
CasoAcao movimentoNovo()
{
    CasoAcao k;
    k.acao = QStringLiteral("contas.movimento.salvar");
    k.caminho = QStringLiteral("billing/accounts/frmContasCorrentes.cpp:frmContasCorrentes::cmdIncluir_Click");
    k.semeia = [](Mundo& m) {
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        m.id[QStringLiteral("beta")] = m.empresa(QStringLiteral("Beta"));
        for (const char* e : {"acme", "beta"})
            m.negocio(QStringLiteral("INSERT INTO QVR_CONTAS_CORRENTES (IDEMPRESA, DATA_MOV, NUM_CONTRATO, NUM_ANEXO, DESCRICAO, VALOR_MOV, TIPO, "
                                     "CONCILIADO, NUM_FATURA) VALUES (")
                      + n(m.id[QLatin1String(e)]) + QStringLiteral(", ") + data(2024, 1, 1) + QStringLiteral(", 46, 0, 'Mensal', 300, 0, 0, '')"));
    };
    const auto empresa = [](Mundo& m) { return QStringLiteral(" WHERE IDEMPRESA=") + n(m.id[QStringLiteral("acme")]); };
    k.muda = [empresa](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_TELEFONE='(19) 1234-5678'") + empresa(m)); };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT IDEMPRESA, DESCRICAO, VALOR_MOV FROM QVR_CONTAS_CORRENTES WHERE DESCRICAO='Ajuste'")),
                  QStringList{n(m.id[QStringLiteral("acme")]) + QStringLiteral("|Ajuste|150")});
    };
    k.desvios = {excluido(Banco::Negocio, QStringLiteral("QVR_EMPRESAS"), empresa,
                          "A empresa desta conta corrente foi excluída por outro usuário: nada foi gravado.")};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        naContaDaAcme(
            m, QStringLiteral("frmNovaTransacao"),
            [&](QDialog* d) {
                auto* f = qobject_cast<frmNovaTransacao*>(d);
                // A new movement reads nothing as it opens: the other workstation acts while it is typed.
                outra();
                f->txtValor->setText(QStringLiteral("150,00"));
                f->txtDescricao->setText(QStringLiteral("Ajuste"));
                QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
            },
            [](frmContasCorrentes* ledger) { QTest::mouseClick(ledger->cmdIncluir, Qt::LeftButton); });
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTAS_CORRENTES WHERE DESCRICAO<>'Ajuste' ORDER BY IDMOVTOCC"),
                  QStringLiteral("N:SELECT * FROM QVR_EMPRESAS WHERE IDEMPRESA<>{acme}")};
    return k;
}

QList<CasoAcao> casosCobranca()
{
    return {movimentoExcluido(),   ordemDeVendaDaFatura(), exclusaoDaFatura(), faturaNaConta(), statusDoSAPNaAbertura(),
            fechamentoDaConta(), entregaNaConta(), sapPeloConsole(), movimentoNovo()};
}

} // namespace

REGISTRA_CASOS_ACOES(casosCobranca);
