// The invoice history: both kinds merged newest first, the latest row current, the ERP's numbers over
// typed ones, value 0 behind "Mostrar NF sem valor", a contract's rows, the double-click into each
// editor, the CSV export, and the buttons that open it.
#include "AuxiliaresDeTeste.h"
#include "../../customers/records/EditorEmpresaTeste.h"

#include "ArquivoBanco.h"

#include "billing/accounts/frmContasCorrentes.h"
#include "billing/invoices/frmFatContrato.h"
#include "billing/invoices/frmHistFaturas.h"
#include "billing/invoices/modCondPgto.h"
#include "billing/invoices/modHistFaturas.h"
#include "core/app/ValoresEntregues.h"
#include "core/app/modConsulta.h"
#include "core/grid/ListaGrid.h"
#include "core/text/modLiterais.h"
#include "customers/records/modCacheEmpresas.h"
#include "core/text/Runtime.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString kHist = QStringLiteral("frmHistFaturas");

class HistFaturas : public EditorEmpresaTeste {
protected:
    void SetUp() override
    {
        EditorEmpresaTeste::SetUp();
        DescartaCacheEmpresas();
        executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, DESCRICAO_CONT, IDEMPRESA_CONT) "
                               "VALUES (45, 7, 'Anexo sete da Acme', %1)")
                    .arg(idAcme));
    }

    // An invoiced contract invoice row; `extra` columns and values are appended.
    long fatura(long empresa, long contrato, long anexo, const QString& data, double valor, const QString& descricao,
                const QString& colunas = QString(), const QString& valores = QString(), int faturado = 1)
    {
        return insere(QStringLiteral("INSERT INTO QVR_FATCONTRATOS (ID_EMPRESA, NUM_CONTRATO, NUM_ANEXO, DATA_FATURA, VALOR_REAL, "
                                     "DESCRICAO, FATURADO")
                      + colunas + QStringLiteral(") VALUES (%1, %2, %3, %4, %5, %6, %7")
                                      .arg(empresa)
                                      .arg(contrato)
                                      .arg(anexo)
                                      .arg(data, FormatNumSQL(valor), descricao.isNull() ? QStringLiteral("NULL") : SqlQuote(descricao))
                                      .arg(faturado)
                      + valores + QStringLiteral(")"));
    }
    long ordem(long empresa, const QString& data, double valor, const QString& providencia, const QString& codigoERP,
               int status = 2, int faturado = 1)
    {
        return insere(QStringLiteral("INSERT INTO QVR_SERVICOS (ID_EMPRESA, NUMERO, STATUS, FATURADO, DATA_FATURA, VALOR, PROVIDENCIA, "
                                     "CODIGO_ERP) VALUES (%1, 900, %2, %3, %4, %5, %6, %7)")
                          .arg(empresa)
                          .arg(status)
                          .arg(faturado)
                          .arg(data, FormatNumSQL(valor), SqlQuote(providencia),
                               codigoERP.isNull() ? QStringLiteral("NULL") : SqlQuote(codigoERP)));
    }

    // The grid as shown: one line of the nine cell texts per display row, joined by " | ".
    static QStringList linhas(frmHistFaturas* f)
    {
        QStringList r;
        ListaGridModel* m = f->GridEX1->modelo();
        for (int l = 0; l < m->numeroLinhas(); ++l) {
            QStringList celulas;
            for (int c = 0; c < m->numeroColunas(); ++c)
                celulas << m->texto(m->registroDaLinha(l), c);
            r << celulas.join(QStringLiteral(" | "));
        }
        return r;
    }
    static QString linhaAtual(frmHistFaturas* f)
    {
        const int r = f->GridEX1->registroAtual();
        return r < 0 ? QString() : f->GridEX1->modelo()->texto(r, hfDescricao);
    }

    // Opens the history as its openers do and runs `acao` while it is up.
    void abre(long empresa, long contrato, long anexo, const std::function<void(frmHistFaturas*)>& acao)
    {
        auto* f = Forms::get<frmHistFaturas>(kHist);
        ASSERT_NE(f, nullptr);
        f->RecebeEmpresa(empresa);
        f->RecebeContrato(contrato, anexo);
        bool rodou = false;
        mensagens::onNextModal(kHist, [&](QDialog* d) {
            rodou = true;
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            acao(qobject_cast<frmHistFaturas*>(d));
        });
        f->exec();
        EXPECT_TRUE(rodou);
        Forms::unload(kHist);
    }
};

TEST_F(HistFaturas, BothKindsMergedNewestFirstWithTheLatestRowCurrent)
{
    // Acme's invoiced rows and orders, and what must stay out: another company's, not invoiced, an
    // order of value 0, an order not attended.
    fatura(idAcme, 45, 7, dataSQL(2024, 3, 10), 1234.5, QStringLiteral("Mensalidade marco"),
           QStringLiteral(", NUMFATURA, VENCIMENTO, INICIO_PERIODO, FINAL_PERIODO"),
           QStringLiteral(", '  321 ', ") + dataSQL(2024, 4, 10) + QStringLiteral(", ") + dataSQL(2024, 3, 1) + QStringLiteral(", ")
               + dataSQL(2024, 3, 31));
    fatura(idAcme, 45, 7, dataSQL(2024, 4, 10), 0, QStringLiteral("Sem valor"));
    fatura(idAcme, 45, 7, dataSQL(2024, 4, 20), -80, QStringLiteral("Estorno"), QStringLiteral(", INICIO_PERIODO"),
           QStringLiteral(", ") + dataSQL(2024, 4, 1));
    // The ERP's invoice number, due date and sales order over the typed ones; a blank description
    // shows the annex's.
    fatura(idAcme, 45, 7, dataSQL(2024, 5, 10), 99.9, QStringLiteral("   "),
           QStringLiteral(", NUMFATURA, ERP_NFISCAL, VENCIMENTO, ERP_VENCTO, CODIGO_ERP"),
           QStringLiteral(", '555', 98765, ") + dataSQL(2024, 5, 20) + QStringLiteral(", ") + dataSQL(2024, 6, 9)
               + QStringLiteral(", '4321'"));
    // ERP number 0 keeps the typed one; an ERP due date of 2000 or earlier does not count.
    fatura(idAcme, 0, 0, dataSQL(2024, 1, 5), 10, QStringLiteral("Avulsa"), QStringLiteral(", NUMFATURA, ERP_NFISCAL, ERP_VENCTO"),
           QStringLiteral(", '77', 0, ") + dataSQL(1999, 1, 1));
    fatura(idBeta, 45, 7, dataSQL(2024, 5, 1), 50, QStringLiteral("Da Beta"));
    fatura(idAcme, 45, 7, dataSQL(2024, 5, 2), 50, QStringLiteral("A faturar"), {}, {}, 0);
    ordem(idAcme, dataSQL(2024, 5, 10), 300, QStringLiteral("  Troca de gateway "), QStringLiteral("777"));
    ordem(idAcme, dataSQL(2024, 2, 1), 45, QStringLiteral("Visita"), QString());
    ordem(idAcme, dataSQL(2024, 5, 11), 0, QStringLiteral("Sem valor"), QString());
    ordem(idAcme, dataSQL(2024, 5, 11), 10, QStringLiteral("Pendente"), QString(), 1);
    ordem(idBeta, dataSQL(2024, 5, 11), 10, QStringLiteral("Da Beta"), QString());

    const QStringList semValorZero = {
        U("10/05/2024 | 45 | Anexo sete da Acme | 99,90 | 09/06/2024 | 4321 | 98765 | -x- | -x-"),
        U("10/05/2024 | SAT | Troca de gateway | 300,00 | 30/12/1899 | 777 | BAAN | -x- | -x-"),
        U("20/04/2024 | 45 | Estorno | -80,00 | 01/01/1900 | -x- | - | 01/abr | -x-"),
        U("10/03/2024 | 45 | Mensalidade marco | 1.234,50 | 10/04/2024 | -x- | 321 | 01/mar | 31/mar"),
        U("01/02/2024 | SAT | Visita | 45,00 | 30/12/1899 | -x- | -x- | -x- | -x-"),
        U("05/01/2024 | -x- | Avulsa | 10,00 | 01/01/1900 | -x- | 77 | -x- | -x-"),
    };
    QStringList todas = semValorZero;
    todas.insert(3, U("10/04/2024 | 45 | Sem valor | -x- | 01/01/1900 | -x- | - | -x- | -x-"));

    abre(idAcme, 0, 0, [&](frmHistFaturas* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Historico de Faturas"));
        EXPECT_EQ(f->txtNomeFantasia->text(), QStringLiteral("Acme"));
        EXPECT_FALSE(f->frmEmpresa->isEnabled());
        EXPECT_EQ(linhas(f), semValorZero);
        // The order of the latest day does not displace the invoice row of that day.
        EXPECT_EQ(linhaAtual(f), U("Anexo sete da Acme"));

        f->chkTodos->click();
        EXPECT_EQ(linhas(f), todas);
        f->chkTodos->click();
        EXPECT_EQ(linhas(f), semValorZero);

        // A header click sorts the rest of the way: the date ascending first.
        f->GridEX1->clicaCabecalho(hfData);
        EXPECT_TRUE(linhas(f).first().startsWith(QStringLiteral("05/01/2024")));
        f->unload();
    });
}

TEST_F(HistFaturas, AContractListsItsOwnRowsAndTheCompanysOrders)
{
    fatura(idAcme, 45, 0, dataSQL(2024, 3, 10), 100, QStringLiteral("Contrato 45"));
    fatura(idBeta, 45, 0, dataSQL(2024, 3, 11), 200, QStringLiteral("Contrato 45 pago pela Beta"));
    fatura(idAcme, 45, 7, dataSQL(2024, 3, 12), 300, QStringLiteral("Anexo 7"));
    fatura(idAcme, 46, 0, dataSQL(2024, 3, 13), 400, QStringLiteral("Outro contrato"));
    ordem(idAcme, dataSQL(2024, 3, 1), 50, QStringLiteral("Visita Acme"), QString());
    ordem(idBeta, dataSQL(2024, 3, 2), 60, QStringLiteral("Visita Beta"), QString());

    abre(idAcme, 45, 0, [&](frmHistFaturas* f) {
        QStringList descricoes;
        for (const RegHistFatura& r : f->arrHistFaturas())
            descricoes << r.Descricao;
        EXPECT_EQ(descricoes, (QStringList{U("Contrato 45 pago pela Beta"), U("Contrato 45"), U("Visita Acme")}));
        f->unload();
    });
    // Without a company there are no orders of any company to show.
    abre(0, 0, 0, [&](frmHistFaturas* f) {
        EXPECT_EQ(f->GridEX1->numeroRegistros(), 0);
        f->unload();
    });
}

// A history read in part is no history: an order that fails the read of the orders, or an invoice row
// that fails the read of the invoices, empties the list and says so; the log names what failed.
TEST_F(HistFaturas, AHistoryThatCouldNotBeReadWholeIsEmptiedAndTold)
{
    fatura(idAcme, 45, 7, dataSQL(2024, 3, 10), 100, QStringLiteral("Mensalidade"));
    ordem(idAcme, dataSQL(2024, 3, 5), 50, QStringLiteral("Visita"), QStringLiteral("12"));
    mensagens::clear();
    mensagens::setScripted(true);
    std::optional<LeituraNegadaNoComando> negada;
    negada.emplace(cnLocal, QStringLiteral("FROM QVR_SERVICOS"), QStringList{QStringLiteral("QVR_SERVICOS")});
    abre(idAcme, 0, 0, [&](frmHistFaturas* f) {
        // The orders that could not be read: no part of the history stands for the whole.
        EXPECT_TRUE(negada->recusou());
        EXPECT_TRUE(f->arrHistFaturas().isEmpty());
        EXPECT_EQ(f->GridEX1->numeroRegistros(), 0);
        EXPECT_TRUE(logDoDia().contains(QStringLiteral("BuscaHistSATs - Erro: ")));
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("Não foi possível ler a lista do banco de dados: ela fica vazia até ser lida de novo."));
        // Read the next time, the history is whole.
        negada.reset();
        f->Form_Activate();
        EXPECT_EQ(f->arrHistFaturas().size(), 2);
        f->unload();
    });
}

// The ERP codes as their columns and the boxes that write them let them be (CHAR(10): letters, blanks,
// the ten widest digits; an order's Null): each row is listed, an invoice row's code by its leading
// number, an order's that is no whole number as stored (logged), never a history refused whole, a number
// wrapped or another row's.
TEST_F(HistFaturas, ErpCodesAsTheirColumnsHoldThemAreListedAndNeverFailTheHistory)
{
    struct Caso {
        const char* codigo; // nullptr: Null
        const char* ovFatura;
        const char* ovOrdem;
        const char* nfOrdem;
    };
    const Caso casos[] = {
        {"4321", "4321", "4321", "BAAN"},
        {"SO4417XY", "-x-", "SO4417XY", "BAAN"},
        {"OV-1234", "-x-", "OV-1234", "BAAN"},
        {"   ", "-x-", "-x-", "-x-"},
        {"9999999999", "9999999999", "9999999999", "BAAN"},
        {"-12", "-x-", "-x-", "BAAN"},
        {nullptr, nullptr, "-x-", "-x-"},
    };
    int dia = 1;
    for (const Caso& c : casos) {
        const QString codigo = c.codigo ? QString::fromLatin1(c.codigo) : QString();
        if (c.ovFatura)
            fatura(idAcme, 45, 7, dataSQL(2024, 3, dia), 100 + dia, QStringLiteral("F") + QString::number(dia),
                   QStringLiteral(", CODIGO_ERP"), QStringLiteral(", ") + SqlQuote(codigo));
        ordem(idAcme, dataSQL(2024, 4, dia), 200 + dia, QStringLiteral("S") + QString::number(dia), codigo);
        ++dia;
    }
    // Another company's order with a code that is no number stays out of this history.
    ordem(idBeta, dataSQL(2024, 4, 20), 10, QStringLiteral("Da Beta"), QStringLiteral("XX"));
    mensagens::clear();
    mensagens::setScripted(true);
    abre(idAcme, 0, 0, [&](frmHistFaturas* f) {
        EXPECT_TRUE(mensagens::shown().isEmpty());
        const QStringList l = linhas(f);
        int d = 1;
        for (const Caso& c : casos) {
            const QString fatura = QStringLiteral(" | F") + QString::number(d) + QStringLiteral(" | ");
            const QString ordem = QStringLiteral(" | S") + QString::number(d) + QStringLiteral(" | ");
            const auto acha = [&](const QString& marca) {
                for (const QString& linha : l)
                    if (linha.contains(marca))
                        return linha;
                return QString();
            };
            if (c.ovFatura)
                EXPECT_EQ(acha(fatura).section(QStringLiteral(" | "), 5, 5), QString::fromLatin1(c.ovFatura)) << (c.codigo ? c.codigo : "Null");
            const QString linhaOrdem = acha(ordem);
            EXPECT_EQ(linhaOrdem.section(QStringLiteral(" | "), 5, 5), QString::fromLatin1(c.ovOrdem)) << (c.codigo ? c.codigo : "Null");
            EXPECT_EQ(linhaOrdem.section(QStringLiteral(" | "), 6, 6), QString::fromLatin1(c.nfOrdem)) << (c.codigo ? c.codigo : "Null");
            ++d;
        }
        EXPECT_EQ(l.size(), 6 + 7);
        EXPECT_TRUE(logDoDia().contains(U("BuscaHistSATs - Erro: CODIGO_ERP não numérico: SO4417XY")));
        EXPECT_FALSE(logDoDia().contains(QStringLiteral("XX")));
        f->unload();
    });
}

TEST_F(HistFaturas, DoubleClickOpensTheRowsEditorAndTheListFollowsItsChanges)
{
    const long id = fatura(idAcme, 45, 7, dataSQL(2024, 3, 10), 100, QStringLiteral("Mensalidade"));
    const long sat = ordem(idAcme, dataSQL(2024, 3, 1), 50, QStringLiteral("Visita"), QString());

    abre(idAcme, 0, 0, [&](frmHistFaturas* f) {
        bool abriuFatura = false;
        mensagens::onNextModal(QStringLiteral("frmFatContrato"), [&](QDialog* d) {
            abriuFatura = true;
            auto* e = qobject_cast<frmFatContrato*>(d);
            EXPECT_EQ(e->IDFatContrato, id);
            EXPECT_EQ(e->IDEmpresaFC, idAcme);
            EXPECT_EQ(e->txtNomeFantasia->text(), QStringLiteral("Acme"));
            EXPECT_EQ(e->txtDescricao->text(), QStringLiteral("Mensalidade"));
            // What the editor changes shows when the history comes back.
            executa(QStringLiteral("UPDATE QVR_FATCONTRATOS SET DESCRICAO='Mensalidade corrigida' WHERE ID_REG_FAT=%1").arg(id));
            e->unload();
        });
        f->GridEX1->setRegistroAtual(0);
        emit f->GridEX1->abreLinha(0);
        EXPECT_TRUE(abriuFatura);
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmFatContrato")));
        f->Form_Activate();   // the return to the history
        EXPECT_EQ(f->arrHistFaturas().first().Descricao, QStringLiteral("Mensalidade corrigida"));

        bool abriuOrdem = false;
        mensagens::onNextModal(QStringLiteral("frmOrdemServico"), [&](QDialog* d) {
            abriuOrdem = true;
            EXPECT_EQ(d->property("lngIDSAT").toLongLong(), sat);
            qobject_cast<Form*>(d)->unload();
        });
        f->GridEX1->setRegistroAtual(1);
        emit f->GridEX1->abreLinha(1);
        EXPECT_TRUE(abriuOrdem);
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmOrdemServico")));
        EXPECT_EQ(mensagens::pendingModals(), 0);
        f->unload();
    });

    // A row of contract 0 is an invoice row all the same: the invoice editor opens it.
    const long semContrato = fatura(idAcme, 0, 0, dataSQL(2024, 4, 10), 30, QStringLiteral("Avulsa"));
    abre(idAcme, 0, 0, [&](frmHistFaturas* f) {
        bool abriu = false;
        mensagens::onNextModal(QStringLiteral("frmFatContrato"), [&](QDialog* d) {
            abriu = true;
            EXPECT_EQ(qobject_cast<frmFatContrato*>(d)->IDFatContrato, semContrato);
            qobject_cast<Form*>(d)->unload();
        });
        ASSERT_EQ(f->arrHistFaturas().first().Descricao, QStringLiteral("Avulsa"));
        f->GridEX1->setRegistroAtual(0);
        f->GridEX1_DblClick();
        EXPECT_TRUE(abriu);
        f->unload();
    });
}

TEST_F(HistFaturas, ExportWritesTheGridAsShown)
{
    fatura(idAcme, 45, 7, dataSQL(2024, 3, 10), 1234.5, QStringLiteral("Mensalidade; marco"));
    ordem(idAcme, dataSQL(2024, 4, 1), 50, QStringLiteral("Visita"), QStringLiteral("12"));
    abre(idAcme, 0, 0, [&](frmHistFaturas* f) {
        mensagens::queueAnswer(vbNo);
        EXPECT_EQ(f->imgExcel_Click(), QString());
        mensagens::queueAnswer(vbYes);
        const QString caminho = f->imgExcel_Click();
        ASSERT_FALSE(caminho.isEmpty());
        EXPECT_TRUE(QFileInfo(caminho).fileName().startsWith(QStringLiteral("FATURAS_")));
        QFile arq(caminho);
        ASSERT_TRUE(arq.open(QIODevice::ReadOnly));
        const QStringList texto = FromAnsi(arq.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        EXPECT_EQ(texto, (QStringList{U("Data;Contrato;Descrição;Valor (R$);Vencto;OV;NF;De;Até"),
                                      U("01/04/2024;SAT;Visita;50,00;30/12/1899;12;BAAN;-x-;-x-"),
                                      U("10/03/2024;45;\"Mensalidade; marco\";1.234,50;01/01/1900;-x-;-;-x-;-x-")}));
        f->unload();
    });
}

TEST_F(HistFaturas, EscClosesTheWindow)
{
    abre(idAcme, 0, 0, [&](frmHistFaturas* f) {
        QTest::keyClick(f->GridEX1->view(), Qt::Key_Escape);
        EXPECT_FALSE(Forms::isLoaded(kHist));
    });
}

TEST_F(HistFaturas, TheCompanyEditorAndTheLedgerOpenTheCompanysHistory)
{
    fatura(idAcme, 45, 7, dataSQL(2024, 3, 10), 100, QStringLiteral("Mensalidade"));
    fatura(idBeta, 46, 0, dataSQL(2024, 3, 11), 100, QStringLiteral("Da Beta"));
    const auto confere = [&](bool& mostrou) {
        mensagens::onNextModal(kHist, [&](QDialog* d) {
            mostrou = true;
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            auto* h = qobject_cast<frmHistFaturas*>(d);
            EXPECT_EQ(h->txtNomeFantasia->text(), QStringLiteral("Acme"));
            ASSERT_EQ(h->arrHistFaturas().size(), 1);
            EXPECT_EQ(h->arrHistFaturas().first().Descricao, QStringLiteral("Mensalidade"));
            h->unload();
        });
    };

    bool doEditor = false;
    EditorEmpresaTeste::abre(idAcme, [&](frmEmpresasEdit* e) {
        ASSERT_TRUE(e->cmdHistorico->isEnabled());
        confere(doEditor);
        e->cmdHistorico->click();
        e->unload();
    });
    EXPECT_TRUE(doEditor);
    EXPECT_FALSE(Forms::isLoaded(kHist));

    bool doLedger = false;
    auto* cc = Forms::get<frmContasCorrentes>(QStringLiteral("frmContasCorrentes"));
    cc->RecebeEmpresa(idAcme);
    mensagens::onNextModal(QStringLiteral("frmContasCorrentes"), [&](QDialog* d) {
        auto* l = qobject_cast<frmContasCorrentes*>(d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        ASSERT_TRUE(l->cmdHistorico->isEnabled());
        confere(doLedger);
        l->cmdHistorico->click();
        l->unload();
    });
    cc->exec();
    EXPECT_TRUE(doLedger);
    EXPECT_FALSE(Forms::isLoaded(kHist));
}

// The history asked for again from inside its own road (its invoice row's company editor, the ledger
// of an annex's franchise reached from its row): the open history keeps its contract and company,
// its list, and stays open under its user; the buttons that would ask for it are off meanwhile.
TEST_F(HistFaturas, AskedForAgainFromInsideItTheOpenHistoryKeepsItsListAndStaysOpen)
{
    fatura(idAcme, 45, 7, dataSQL(2024, 3, 10), 100, QStringLiteral("Mensalidade"));
    fatura(idBeta, 46, 0, dataSQL(2024, 3, 11), 100, QStringLiteral("Da Beta"));
    const auto confere = [&](frmHistFaturas* h) {
        EXPECT_TRUE(Forms::isLoaded(kHist));
        EXPECT_TRUE(h->isVisible());
        EXPECT_EQ(h->txtNomeFantasia->text(), QStringLiteral("Acme"));
        ASSERT_EQ(h->arrHistFaturas().size(), 1);
        EXPECT_EQ(h->arrHistFaturas().first().Descricao, QStringLiteral("Mensalidade"));
    };
    abre(idAcme, 45, 7, [&](frmHistFaturas* h) {
        EditorEmpresaTeste::abre(idAcme, [&](frmEmpresasEdit* e) {
            EXPECT_FALSE(e->cmdHistorico->isEnabled());
            e->cmdHistorico_Click();
            e->unload();
        });
        h->Form_Activate();
        confere(h);
        auto* cc = Forms::get<frmContasCorrentes>(QStringLiteral("frmContasCorrentes"));
        cc->RecebeEmpresa(idBeta);
        mensagens::onNextModal(QStringLiteral("frmContasCorrentes"), [&](QDialog* d) {
            auto* l = qobject_cast<frmContasCorrentes*>(d);
            EXPECT_FALSE(l->cmdHistorico->isEnabled());
            l->cmdHistorico_Click();
            l->unload();
        });
        cc->exec();
        h->Form_Activate();
        confere(h);
    });
}

// A row's editor asked for another row from inside its own road (the ledger of the row's contract
// lists the company's invoices and orders too): the open editor keeps the row it shows and stays
// open; nothing else opens over it.
TEST_F(HistFaturas, AnEditorAskedForAnotherRowFromInsideItKeepsItsRowAndStaysOpen)
{
    const long fat1 = fatura(idAcme, 45, 7, dataSQL(2024, 3, 10), 100, QStringLiteral("Mensalidade"));
    fatura(idAcme, 45, 7, dataSQL(2024, 2, 10), 90, QStringLiteral("Mensalidade anterior"));
    const long sat1 = ordem(idAcme, dataSQL(2024, 3, 1), 50, QStringLiteral("Visita"), QString());
    ordem(idAcme, dataSQL(2024, 1, 1), 40, QStringLiteral("Outra visita"), QString());
    struct Caso {
        const char* editor;
        const char* primeira;
        const char* segunda;
        const char* propriedade;
        long id;
    };
    for (const Caso& c : {Caso{"frmFatContrato", "Mensalidade", "Mensalidade anterior", "IDFatContrato", fat1},
                          Caso{"frmOrdemServico", "Visita", "Outra visita", "lngIDSAT", sat1}}) {
        SCOPED_TRACE(c.editor);
        const QString editor = QString::fromLatin1(c.editor);
        abre(idAcme, 0, 0, [&](frmHistFaturas* h) {
            const auto linha = [&](const char* descricao) {
                for (int i = 0; i < h->arrHistFaturas().size(); ++i)
                    if (h->arrHistFaturas().at(i).Descricao == QString::fromUtf8(descricao))
                        return i;
                return -1;
            };
            bool abriu = false;
            mensagens::onNextModal(editor, [&](QDialog* d) {
                abriu = true;
                h->GridEX1->setRegistroAtual(linha(c.segunda));
                h->GridEX1_DblClick();
                EXPECT_TRUE(d->isVisible());
                EXPECT_EQ(Forms::find(editor), d);
                EXPECT_EQ(d->property(c.propriedade).toLongLong(), c.id);
                qobject_cast<Form*>(d)->unload();
            });
            h->GridEX1->setRegistroAtual(linha(c.primeira));
            h->GridEX1_DblClick();
            EXPECT_TRUE(abriu);
            EXPECT_EQ(mensagens::pendingModals(), 0);
            EXPECT_FALSE(Forms::isLoaded(editor));
            h->unload();
        });
    }
}

} // namespace

// A row without description shows its contract's: one whose contract could not be read is a history
// not read, emptied and told, never a row listed (and exported) without its description.
TEST_F(HistFaturas, AContractDescriptionThatCouldNotBeReadIsAHistoryNotRead)
{
    fatura(idAcme, 45, 7, dataSQL(2024, 3, 10), 100, QString());
    fatura(idAcme, 45, 7, dataSQL(2024, 3, 11), 50, QStringLiteral("Mensalidade"));
    mensagens::clear();
    mensagens::setScripted(true);
    LeituraNegadaNoComando negada(cnLocal, QStringLiteral("SELECT DESCRICAO_CONT FROM QVR_CONTRATOS"), {QStringLiteral("QVR_CONTRATOS")});
    abre(idAcme, 0, 0, [&](frmHistFaturas* f) {
        EXPECT_TRUE(negada.recusou());
        EXPECT_EQ(f->GridEX1->numeroRegistros(), 0);
        EXPECT_TRUE(f->arrHistFaturas().isEmpty());
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("Não foi possível ler a lista do banco de dados: ela fica vazia até ser lida de novo."));
        EXPECT_TRUE(logDoDia().contains(U("BuscaHistFat - Erro: a descrição do contrato não pôde ser lida"))) << logDoDia().toStdString();

        // Read the next time, the row shows the contract's description.
        f->Form_Activate();
        QStringList descricoes;
        for (const RegHistFatura& r : f->arrHistFaturas())
            descricoes << r.Descricao;
        EXPECT_EQ(descricoes, (QStringList{QStringLiteral("Mensalidade"), QStringLiteral("Anexo sete da Acme")}));
        f->unload();
    });
}

// An order the history hands to its editor holds only while it is still this company's and still
// listed (solved, with a value, billed); gone, it is told as deleted. The neighbour order of another
// company is never taken for it.
TEST_F(HistFaturas, AnOrderHandedFromTheHistoryHoldsOnlyWhileListedForItsCompany)
{
    const long outra = idAcme + 7;
    const ValorEntregue modelo = SATDoHistorico(idAcme, 0);
    struct Caso {
        const char* nome;
        const char* mudanca; // run on the order; empty: none
        bool apaga;
        QString espera;
    };
    const Caso casos[] = {
        {"as listed", "", false, QString()},
        {"moved to another company", "UPDATE QVR_SERVICOS SET ID_EMPRESA=%2 WHERE ID_SAT=%1", false, modelo.alterado},
        {"no longer billed", "UPDATE QVR_SERVICOS SET FATURADO=0 WHERE ID_SAT=%1", false, modelo.alterado},
        {"no longer solved", "UPDATE QVR_SERVICOS SET STATUS=1 WHERE ID_SAT=%1", false, modelo.alterado},
        {"value taken off", "UPDATE QVR_SERVICOS SET VALOR=0 WHERE ID_SAT=%1", false, modelo.alterado},
        {"deleted", "", true, modelo.excluido},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const long id = ordem(idAcme, QStringLiteral("'2024-03-05 00:00:00'"), 150.5, QStringLiteral("Visita"), QString());
        const long vizinha = ordem(outra, QStringLiteral("'2024-03-05 00:00:00'"), 90, QStringLiteral("Vizinha"), QString());
        if (*c.mudanca)
            executa(QString::fromLatin1(c.mudanca).arg(id).arg(outra));
        if (c.apaga)
            executa(QStringLiteral("DELETE FROM QVR_SERVICOS WHERE ID_SAT=%1").arg(id));
        EXPECT_EQ(ConfereValor(ConexaoAberta(cnLocal), SATDoHistorico(idAcme, id)), c.espera);
        // The other company's order, listed for its own company, is no order of this one.
        EXPECT_EQ(ConfereValor(ConexaoAberta(cnLocal), SATDoHistorico(idAcme, vizinha)), modelo.alterado);
        EXPECT_EQ(ConfereValor(ConexaoAberta(cnLocal), SATDoHistorico(outra, vizinha)), QString());
    }
}
