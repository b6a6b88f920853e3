// The current-account ledger and its movement editor: the sign rule and balance, the contract filter,
// the history mode, the statement and invoice-proposal texts, the closing of the ticked movements,
// the movement editor's saves and refusals, and the company editor's "Con&tas".
#include "AuxiliaresDeTeste.h"
#include "../../customers/records/EditorEmpresaTeste.h"
#include "ArquivoBanco.h"

#include "billing/accounts/frmContasCorrentes.h"
#include "billing/accounts/frmNovaTransacao.h"
#include "billing/accounts/modContasCorrentes.h"
#include "billing/accounts/modExtratoCC.h"
#include "billing/invoices/frmFatContrato.h"
#include "core/app/Globals.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/frmEmail.h"
#include "core/grid/ListaGrid.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <sqlite3.h>

#include <functional>

namespace {

const QString kLedger = QStringLiteral("frmContasCorrentes");
const QString kEditorMov = QStringLiteral("frmNovaTransacao");

QDateTime hojeMenos(int dias) { return rt::DataHora(QDate::currentDate().addDays(-dias)); }

class Ledger : public EditorEmpresaTeste {
protected:
    long movimento(long empresa, const QDateTime& data, long contrato, long anexo, const QString& descricao, double valor, int tipo,
                   const QString& extra = QString(), const QString& valores = QString())
    {
        return insere(QStringLiteral("INSERT INTO QVR_CONTAS_CORRENTES (IDEMPRESA, DATA_MOV, NUM_CONTRATO, NUM_ANEXO, DESCRICAO, "
                                     "VALOR_MOV, TIPO")
                      + extra + QStringLiteral(") VALUES (") + QString::number(empresa) + QStringLiteral(", ")
                      + FormatDateSQL(data, intTipoBanco, true) + QStringLiteral(", ") + QString::number(contrato) + QStringLiteral(", ")
                      + QString::number(anexo) + QStringLiteral(", ") + SqlQuote(descricao) + QStringLiteral(", ") + FormatNumSQL(valor)
                      + QStringLiteral(", ") + QString::number(tipo) + valores + QStringLiteral(")"));
    }

    // The ledger of a company, loaded and activated as its openers leave it.
    frmContasCorrentes* ledger(long empresa)
    {
        auto* f = Forms::get<frmContasCorrentes>(kLedger);
        f->RecebeEmpresa(empresa);
        f->Form_Activate();
        return f;
    }

    // In an open movement editor: its deletion confirmed, or a corrected description and value saved.
    static void corrigeOuExclui(frmNovaTransacao* e, bool exclui)
    {
        if (exclui) {
            mensagens::queueAnswer(vbYes);
            e->cmdExcluir_Click();
            return;
        }
        e->txtDescricao->setText(QStringLiteral("Corrigida"));
        e->txtValor->setText(QStringLiteral("11,00"));
        e->cmdSalvar_Click();
    }

    // The ledger's row of a movement; -1 when it is not listed.
    static int linhaDoMovimento(const frmContasCorrentes* f, long id)
    {
        for (int i = 0; i < f->linhas().size(); ++i)
            if (f->linhas()[i].IDMovimento == id)
                return i;
        return -1;
    }

    // A movement of Acme's ledger opened by a double-click on its row: `edita` acts in the open editor,
    // whose save then closes it.
    void corrigeMovimento(long id, const std::function<void(frmNovaTransacao*)>& edita)
    {
        auto* f = ledger(idAcme);
        const int linha = linhaDoMovimento(f, id);
        ASSERT_GE(linha, 0);
        mensagens::onNextModal(kEditorMov, [&](QDialog* d) {
            auto* e = qobject_cast<frmNovaTransacao*>(d);
            e->Form_Activate();
            edita(e);
            e->cmdSalvar_Click();
            EXPECT_FALSE(Forms::isLoaded(kEditorMov));
        });
        emit f->GridEX1->abreLinha(linha);
    }

    QVariant campo(const QString& sql)
    {
        auto rs = dbs.business().openRecordset(sql);
        return rs->eof() ? QVariant() : rs->field(0).value();
    }

    void sqliteDireto(const char* sql)
    {
        sqlite3* arquivo = nullptr;
        ASSERT_EQ(sqlite3_open(QDir(dbs.folder()).filePath(QStringLiteral("business.db")).toUtf8().constData(), &arquivo), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(arquivo, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(arquivo);
        sqlite3_close(arquivo);
    }
};

TEST_F(Ledger, TypeAndValueGiveTheShownTypeCellAndBalance)
{
    const struct {
        int tipo;
        double valor;
        short mostrado;
        const char* celula;
        const char* saldo;
    } casos[] = {
        {0, 100, 0, "100,00", "100,00"},  {1, 30, 1, "-30,00", "70,00"},    {0, -50, 1, "-50,00", "20,00"},
        {2, 10, 2, "10,00", "30,00"},     {1, -5, 0, "5,00", "35,00"},      {0, 10.019, 0, "10,01", "45,01"},
        {0, 0, 0, "-x-", "45,01"},
    };
    int dia = 1;
    for (const auto& c : casos)
        movimento(idAcme, D(2024, 1, dia++), 0, 0, QStringLiteral("mov"), c.valor, c.tipo);
    auto* f = ledger(idAcme);
    QAbstractItemModelTester tester(f->GridEX1->modelo());
    ASSERT_EQ(f->linhas().size(), int(std::size(casos)));
    for (int i = 0; i < int(std::size(casos)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f->linhas()[i].Tipo, casos[i].mostrado);   // any type but 1 counts as a debit
        EXPECT_GE(f->linhas()[i].Valor, 0);
        EXPECT_EQ(f->GridEX1->modelo()->texto(i, 5), QString::fromLatin1(casos[i].celula));
        EXPECT_EQ(f->GridEX1->modelo()->texto(i, 6), QString::fromLatin1(casos[i].saldo));
    }
    EXPECT_EQ(f->lblValTotal->text(), QStringLiteral("Saldo da Conta: R$ 45,01"));
    EXPECT_TRUE(f->cmdEmail->isEnabled());
    EXPECT_FALSE(f->frmFiltro->isVisibleTo(f));   // no contract at all
    // The check column shows a check box, not text.
    const QModelIndex selec = f->GridEX1->modelo()->index(0, 0);
    EXPECT_EQ(selec.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_FALSE(selec.data(Qt::DisplayRole).isValid());

    // A company without open movements.
    Forms::unload(kLedger);
    auto* vazio = ledger(idBeta);
    EXPECT_EQ(vazio->GridEX1->numeroRegistros(), 0);
    EXPECT_EQ(vazio->lblValTotal->text(), QStringLiteral("Saldo da Conta: R$ 0,00"));
    EXPECT_FALSE(vazio->cmdEmail->isEnabled());
}

TEST_F(Ledger, ContractFilterTicksAndTheStatementEmail)
{
    movimento(idAcme, hojeMenos(40), 12, 2, QStringLiteral("Anexo doze"), 100, 0);
    movimento(idAcme, hojeMenos(30), 0, 0, QStringLiteral("Sem contrato"), 30, 1);
    movimento(idAcme, rt::DataHora(QDate::currentDate().addDays(20)), 12, 2, QStringLiteral("Em 20 dias"), 5, 0);
    movimento(idAcme, rt::DataHora(QDate::currentDate().addMonths(2)), 12, 2, QStringLiteral("Em 2 meses"), 7, 0);
    movimento(idAcme, hojeMenos(10), 12, 2, QStringLiteral("Fechado"), 1000, 0, QStringLiteral(", CONCILIADO"), QStringLiteral(", 1"));
    auto* f = ledger(idAcme);
    EXPECT_EQ(f->cargas(), 1);   // choosing "Todos" did not load the rows a second time
    ASSERT_EQ(f->cboFiltraContrato->count(), 3);
    EXPECT_EQ(f->cboFiltraContrato->itemText(1), QStringLiteral("12"));
    EXPECT_EQ(f->cboFiltraContrato->itemText(2), QStringLiteral("0"));
    EXPECT_EQ(f->cboFiltraContrato->currentIndex(), 0);
    EXPECT_TRUE(f->frmFiltro->isVisibleTo(f));
    ASSERT_EQ(f->linhas().size(), 4);
    EXPECT_TRUE(f->linhas()[0].Selecionado);
    EXPECT_TRUE(f->linhas()[2].Selecionado);    // 20 days ahead
    EXPECT_FALSE(f->linhas()[3].Selecionado);   // two months ahead
    EXPECT_EQ(f->contratoFatura(), 12);

    // Ticking by the check column, one row and then all of them.
    f->GridEX1->view()->setCurrentIndex(f->GridEX1->modelo()->index(1, 0));
    emit f->GridEX1->linhaClicada(1);
    EXPECT_FALSE(f->linhas()[1].Selecionado);
    f->GridEX1->clicaCabecalho(0);
    EXPECT_TRUE(f->linhas()[1].Selecionado);
    EXPECT_FALSE(f->linhas()[0].Selecionado);

    // The statement e-mail lists the loaded movements with the balance.
    mensagens::onNextModal(QStringLiteral("frmEmail"), [&](QDialog* d) {
        auto* e = qobject_cast<frmEmail*>(d);
        EXPECT_EQ(e->txtAssunto->text(), QStringLiteral("Conta Corrente com Quorvane"));
        EXPECT_EQ(e->txtDetalhes->toPlainText(),
                  QString::fromUtf8("Segue movimentação de sua conta corrente:\n") + QString(51, u' ')
                      + QStringLiteral("       Valor       Saldo\n"
                                       "Contrato 012/002     Anexo doze                          100,00      100,00\n"
                                       "                     Sem contrato                        -30,00       70,00\n"
                                       "Contrato 012/002     Em 20 dias                            5,00       75,00\n"
                                       "Contrato 012/002     Em 2 meses                            7,00       82,00\n\n"
                                       "                                             Saldo da Conta: R$       82,00"));
        e->unload();
    });
    f->cmdEmail_Click();

    // Choosing contract 12 lists only its movements.
    f->cboFiltraContrato->setCurrentIndex(1);
    f->cboFiltraContrato_Click();
    EXPECT_EQ(f->linhas().size(), 3);
    EXPECT_EQ(f->lblValTotal->text(), QStringLiteral("Saldo da Conta: R$ 112,00"));
}

// The contract filter offers each contract the account's movements name, whatever the digits of their
// numbers, and only when there are two or more of them.
TEST_F(Ledger, ContractFilterOffersEveryContractOfTheMovementsByItsNumber)
{
    const struct {
        QList<long> contratos;   // in the movements' date order
        QStringList filtro;      // the entries after "Todos"; none when the frame is hidden
    } casos[] = {
        {{123456, 23456}, {QStringLiteral("123456"), QStringLiteral("23456")}},
        {{1234567, 34567}, {QStringLiteral("1234567"), QStringLiteral("34567")}},
        {{1234567}, {}},
        {{12, 0}, {QStringLiteral("12"), QStringLiteral("0")}},
        {{12, 12}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringList(c.filtro).join(u',').toStdString());
        executa(QStringLiteral("DELETE FROM QVR_CONTAS_CORRENTES"));
        int dias = 40;
        for (long contrato : c.contratos)
            movimento(idAcme, hojeMenos(dias--), contrato, 0, QStringLiteral("Mensalidade"), 10, 0);
        auto* f = ledger(idAcme);
        QStringList filtro;
        for (int i = 1; i < f->cboFiltraContrato->count(); ++i)
            filtro << f->cboFiltraContrato->itemText(i);
        if (c.filtro.isEmpty()) {
            EXPECT_FALSE(f->frmFiltro->isVisibleTo(f));
        } else {
            EXPECT_TRUE(f->frmFiltro->isVisibleTo(f));
            EXPECT_EQ(filtro, c.filtro);
            // Each entry lists its own contract's movements.
            for (int i = 1; i < f->cboFiltraContrato->count(); ++i) {
                f->cboFiltraContrato->setCurrentIndex(i);
                f->cboFiltraContrato_Click();
                ASSERT_EQ(f->linhas().size(), 1);
                EXPECT_EQ(QString::number(f->linhas()[0].NumContrato), c.filtro[i - 1]);
            }
        }
        Forms::unload(kLedger);
    }
}

TEST_F(Ledger, HistoryModeAddsBilledInvoicesAndServiceOrdersNewestFirst)
{
    movimento(idAcme, D(2024, 1, 10), 40, 1, QStringLiteral("Fechado"), 100, 0, QStringLiteral(", CONCILIADO"), QStringLiteral(", 1"));
    movimento(idAcme, D(2024, 1, 11), 40, 1, QStringLiteral("Aberto"), 999, 0);
    const auto fatura = [&](const QDateTime& data, double valor, int faturado, const QString& ov) {
        executa(QStringLiteral("INSERT INTO QVR_FATCONTRATOS (NUM_CONTRATO, NUM_ANEXO, DATA_FATURA, VALOR_REAL, FATURADO, CODIGO_ERP, "
                               "DESCRICAO) VALUES (40, 1, ")
                + FormatDateSQL(data, intTipoBanco, true) + QStringLiteral(", ") + FormatNumSQL(valor) + QStringLiteral(", ")
                + QString::number(faturado) + QStringLiteral(", ") + SqlQuote(ov) + QStringLiteral(", 'Fatura')"));
    };
    fatura(D(2024, 2, 1), 50, 1, QStringLiteral("1234"));
    fatura(D(2024, 3, 1), 20, 1, QString());
    fatura(D(2024, 4, 1), 0, 1, QString());    // no value: not shown
    fatura(D(2024, 5, 1), 70, 0, QString());   // not billed: not shown
    executa(QStringLiteral("INSERT INTO QVR_SERVICOS (NUMERO, STATUS, VALOR, FATURADO, IDCONTRATO, DATA_FATURA, PROVIDENCIA) "
                           "VALUES (77, 2, 5, 1, 9, ")
            + FormatDateSQL(D(2024, 3, 1), intTipoBanco, true) + QStringLiteral(", 'Visita')"));
    executa(QStringLiteral("INSERT INTO QVR_SERVICOS (NUMERO, STATUS, VALOR, FATURADO, IDCONTRATO, DATA_FATURA) VALUES (78, 1, 5, 1, 9, ")
            + FormatDateSQL(D(2024, 3, 2), intTipoBanco, true) + QStringLiteral(")"));
    auto* f = Forms::get<frmContasCorrentes>(kLedger);
    f->RecebeEmpresa(idAcme);
    f->RecebeParametros(true, 40, 1, 9, true);
    f->Form_Activate();
    ASSERT_EQ(f->linhas().size(), 4);
    EXPECT_EQ(f->lblValTotal->text(), QStringLiteral("Total Faturado: R$ 175,00"));
    EXPECT_FALSE(f->cmdFechaConta->isVisibleTo(f));
    EXPECT_FALSE(f->frmFiltro->isVisibleTo(f));
    auto* m = f->GridEX1->modelo();
    // Newest first; the invoice (met before the service order) of 01/03 is the current row.
    EXPECT_EQ(m->texto(m->registroDaLinha(0), 1), QStringLiteral("01/03/2024"));
    EXPECT_EQ(f->GridEX1->registroAtual(), 2);
    const struct {
        int registro;
        const char* contrato;
        const char* anexo;
        const char* ov;
    } linhas[] = {{0, "40", "001", "-x-"}, {1, "40", "001", "1234"}, {2, "40", "001", "-x-"}, {3, "SAT", "077", "-x-"}};
    for (const auto& l : linhas) {
        EXPECT_EQ(m->texto(l.registro, 2), QString::fromLatin1(l.contrato));
        EXPECT_EQ(m->texto(l.registro, 3), QString::fromLatin1(l.anexo));
        EXPECT_EQ(m->texto(l.registro, 6), QString::fromLatin1(l.ov));
    }
    EXPECT_EQ(f->GridEX1->larguraColunaTwips(4), 3120);

    // Without a closed movement there is no history at all.
    Forms::unload(kLedger);
    executa(QStringLiteral("UPDATE QVR_CONTAS_CORRENTES SET CONCILIADO=0"));
    f = Forms::get<frmContasCorrentes>(kLedger);
    f->RecebeEmpresa(idAcme);
    f->RecebeParametros(true, 40, 1, 9, true);
    f->Form_Activate();
    EXPECT_EQ(f->linhas().size(), 0);
    EXPECT_EQ(f->lblValTotal->text(), QStringLiteral("Total Faturado: R$ 0,00"));
}

// A billed order's editor asked for another order of the history from inside its own road (the order's
// contract, its ledger): the open editor keeps the order it shows and stays open; nothing else opens.
TEST_F(Ledger, AnOrderEditorAskedForAnotherOrderFromInsideItKeepsItsOrder)
{
    movimento(idAcme, D(2024, 1, 10), 40, 1, QStringLiteral("Fechado"), 100, 0, QStringLiteral(", CONCILIADO"), QStringLiteral(", 1"));
    const auto ordem = [&](int numero, const QDateTime& data) {
        return insere(QStringLiteral("INSERT INTO QVR_SERVICOS (NUMERO, STATUS, VALOR, FATURADO, IDCONTRATO, DATA_FATURA, PROVIDENCIA) "
                                     "VALUES (%1, 2, 5, 1, 9, ")
                          .arg(numero)
                      + FormatDateSQL(data, intTipoBanco, true) + QStringLiteral(", 'Visita')"));
    };
    const long primeira = ordem(77, D(2024, 3, 1));
    const long segunda = ordem(79, D(2024, 2, 1));
    auto* f = Forms::get<frmContasCorrentes>(kLedger);
    f->RecebeEmpresa(idAcme);
    f->RecebeParametros(true, 40, 1, 9, true);
    f->Form_Activate();
    const auto registro = [&](long idSat) {
        for (int r = 0; r < f->linhas().size(); ++r)
            if (f->linhas().at(r).NumContrato < 0 && f->linhas().at(r).IDMovimento == idSat)
                return r;
        return -1;
    };
    ASSERT_GE(registro(primeira), 0);
    ASSERT_GE(registro(segunda), 0);
    const QString editor = QStringLiteral("frmOrdemServico");
    bool abriu = false;
    mensagens::onNextModal(editor, [&](QDialog* d) {
        abriu = true;
        emit f->GridEX1->abreLinha(registro(segunda));
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(Forms::find(editor), d);
        EXPECT_EQ(d->property("lngIDSAT").toLongLong(), primeira);
        qobject_cast<Form*>(d)->unload();
    });
    emit f->GridEX1->abreLinha(registro(primeira));
    EXPECT_TRUE(abriu);
    EXPECT_EQ(mensagens::pendingModals(), 0);
    Forms::unload(editor);
    Forms::unload(kLedger);
}

// The ERP codes of the history as their columns and the boxes that write them let them be (CHAR(10):
// letters, blanks, the ten widest digits; an order's Null): every row is listed, the code shown as the
// number it is or as stored (logged), never a history refused whole, a number wrapped or another row's.
TEST_F(Ledger, HistoryErpCodesAsTheirColumnsHoldThemAreShownAndNeverFailTheLedger)
{
    movimento(idAcme, D(2024, 1, 10), 40, 1, QStringLiteral("Fechado"), 100, 0, QStringLiteral(", CONCILIADO"), QStringLiteral(", 1"));
    struct Caso {
        const char* codigo; // nullptr: Null (orders only: the invoice column takes none)
        const char* ov;
    };
    const Caso casos[] = {{"1234", "1234"}, {"SO4417XY", "SO4417XY"}, {"   ", "-x-"}, {"9999999999", "9999999999"}, {nullptr, "-x-"}};
    int dia = 1;
    for (const Caso& c : casos) {
        const QString codigo = c.codigo ? SqlQuote(QString::fromLatin1(c.codigo)) : QStringLiteral("NULL");
        if (c.codigo)
            executa(QStringLiteral("INSERT INTO QVR_FATCONTRATOS (NUM_CONTRATO, NUM_ANEXO, DATA_FATURA, VALOR_REAL, FATURADO, CODIGO_ERP, "
                                   "DESCRICAO) VALUES (40, 1, ")
                    + FormatDateSQL(D(2024, 2, dia), intTipoBanco, true) + QStringLiteral(", 10, 1, ") + codigo + QStringLiteral(", 'F")
                    + QString::number(dia) + QStringLiteral("')"));
        executa(QStringLiteral("INSERT INTO QVR_SERVICOS (NUMERO, STATUS, VALOR, FATURADO, IDCONTRATO, DATA_FATURA, PROVIDENCIA, CODIGO_ERP) "
                               "VALUES (70, 2, 5, 1, 9, ")
                + FormatDateSQL(D(2024, 3, dia), intTipoBanco, true) + QStringLiteral(", 'S") + QString::number(dia) + QStringLiteral("', ")
                + codigo + QStringLiteral(")"));
        ++dia;
    }
    mensagens::clear();
    auto* f = Forms::get<frmContasCorrentes>(kLedger);
    f->RecebeEmpresa(idAcme);
    f->RecebeParametros(true, 40, 1, 9, true);
    f->Form_Activate();
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_FALSE(LeituraIncompleta(f));
    ASSERT_EQ(f->linhas().size(), 1 + 4 + 5);
    auto* m = f->GridEX1->modelo();
    const auto ovDe = [&](const QString& descricao) {
        for (int r = 0; r < int(f->linhas().size()); ++r)
            if (f->linhas().at(r).Descricao == descricao)
                return m->texto(r, 6);
        return QStringLiteral("(sem linha)");
    };
    dia = 1;
    for (const Caso& c : casos) {
        if (c.codigo)
            EXPECT_EQ(ovDe(QStringLiteral("F") + QString::number(dia)), QString::fromLatin1(c.ov)) << c.codigo;
        EXPECT_EQ(ovDe(QStringLiteral("S") + QString::number(dia)), QString::fromLatin1(c.ov)) << (c.codigo ? c.codigo : "Null");
        ++dia;
    }
    EXPECT_EQ(f->lblValTotal->text(), QStringLiteral("Total Faturado: R$ 165,00"));
    EXPECT_TRUE(logDoDia().contains(QString::fromUtf8("PegaHistFats - Erro: CODIGO_ERP não numérico: SO4417XY")));
    EXPECT_TRUE(logDoDia().contains(QString::fromUtf8("PegaHistSATs - Erro: CODIGO_ERP não numérico: SO4417XY")));
}

TEST(PropostaFatura, TextOfTwoDebitsACreditDetailsAndAMovementWithoutContract)
{
    const QDateTime agora = rt::DataHora(QDate(2024, 6, 15), QTime(10, 0));
    QVector<LinhaContaCorrente> linhas(4);
    linhas[0] = {1, D(2024, 6, 1), 7, 2, 5, 100, QStringLiteral("Mensalidade junho"), QStringLiteral("Periodo: 01/jun a 30/jun"), 0};
    linhas[1] = {2, D(2024, 6, 2), 0, 0, 5, 50, QStringLiteral("Ajuste"), QString(), 0};
    linhas[2] = {3, D(2024, 6, 3), 7, 2, 5, 30, QString::fromUtf8("Comissão"), QString(), 1};
    linhas[3] = {4, D(2024, 6, 4), 8, 0, 5, 999, QStringLiteral("Nao marcado"), QString(), 0};
    for (int i = 0; i < 3; ++i)
        linhas[i].Selecionado = true;
    const PropostaFaturaCC p = MontaPropostaFaturaCC(linhas, 0, agora);
    EXPECT_EQ(p.contrato, 7);
    EXPECT_DOUBLE_EQ(p.total, 120);
    EXPECT_EQ(p.texto,
              QString(51, u' ')
                  + QString::fromUtf8("       Valor       Saldo\r\n"
                                      "Contrato 007/002     Mensalidade junho                   100,00      100,00\r\n"
                                      "Periodo: 01/jun a 30/jun\r\n"
                                      "                     Ajuste                               50,00      150,00\r\n"
                                      "Contrato 007/002     Comissão                            -30,00      120,00\r\n"
                                      "\r\n"
                                      "                                             Saldo da Conta: R$      120,00"));
    // Nothing ticked: the remembered contract, the header, the empty line and 0,00.
    for (auto& l : linhas)
        l.Selecionado = false;
    const PropostaFaturaCC vazia = MontaPropostaFaturaCC(linhas, 12, agora);
    EXPECT_EQ(vazia.contrato, 12);
    EXPECT_EQ(vazia.texto, CabecalhoExtratoCC() + QStringLiteral("\r\n\r\n") + FechamentoExtratoCC(0));
}

TEST(PropostaFatura, PeriodOfTheTickedMovements)
{
    const QDateTime agora = rt::DataHora(QDate(2024, 6, 15), QTime(10, 0));
    const struct {
        const char* caso;
        QVector<std::pair<QDateTime, QDateTime>> periodos;
        QDateTime inicio, fim;
    } casos[] = {
        {"no period: this month", {{QDateTime(), QDateTime()}}, D(2024, 6, 1), D(2024, 6, 30)},
        {"old dates mean no period", {{D(2000, 3, 1), D(1900, 1, 1)}}, D(2024, 6, 1), D(2024, 6, 30)},
        {"March and April", {{D(2024, 3, 1), D(2024, 3, 31)}, {D(2024, 4, 1), D(2024, 4, 30)}}, D(2024, 3, 1), D(2024, 4, 30)},
        {"a service of one day is that day", {{D(2024, 5, 20), D(2024, 5, 20)}}, D(2024, 5, 20), D(2024, 5, 20)},
        {"an end older than eleven months ends today", {{D(2023, 5, 1), D(2023, 6, 30)}}, D(2023, 5, 1), D(2024, 6, 15)},
        {"a start alone runs to today", {{D(2024, 2, 10), QDateTime()}}, D(2024, 2, 10), D(2024, 6, 15)},
        {"an end alone in the future", {{QDateTime(), D(2024, 12, 31)}}, D(2024, 6, 1), D(2024, 6, 30)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QVector<LinhaContaCorrente> linhas;
        for (const auto& [inicio, fim] : c.periodos) {
            LinhaContaCorrente l;
            l.IDMovimento = linhas.size() + 1;
            l.Valor = 1;
            l.Selecionado = true;
            l.DataInicio = inicio;
            l.DataFinal = fim;
            linhas.append(l);
        }
        const PropostaFaturaCC p = MontaPropostaFaturaCC(linhas, 0, agora);
        EXPECT_EQ(p.inicio, c.inicio);
        EXPECT_EQ(p.fim, c.fim);
    }
}

TEST_F(Ledger, FechaFaturaClosesTheTickedMovementsAllOrNone)
{
    const long a = movimento(idAcme, hojeMenos(3), 7, 0, QStringLiteral("a"), 10, 0);
    const long b = movimento(idAcme, hojeMenos(2), 7, 0, QStringLiteral("b"), 20, 0);
    const long c = movimento(idAcme, hojeMenos(1), 7, 0, QStringLiteral("c"), 30, 0);
    auto* f = ledger(idAcme);
    ASSERT_EQ(f->linhas().size(), 3);
    f->linhas()[2].Selecionado = false;

    // The database refuses the second: every movement stays open and the user is told afterwards.
    sqliteDireto(QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE ON QVR_CONTAS_CORRENTES WHEN OLD.IDMOVTOCC=%1 "
                                "BEGIN SELECT RAISE(ABORT, 'recusado'); END")
                     .arg(b)
                     .toUtf8()
                     .constData());
    EXPECT_FALSE(f->FechaFatura(rt::DataHora(QDate(2024, 7, 1), QTime(15, 30)), QStringLiteral(" 123 ")));
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(" Não foi possível gravar os dados. "));
    EXPECT_FALSE(cnLocal->inTransaction());
    EXPECT_EQ(campo(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES WHERE CONCILIADO=1")).toLongLong(), 0);
    {
        // The database's own reason goes to the log, for whoever looks into the refusal later.
        const QString texto = logDoDia();
        ASSERT_FALSE(texto.isEmpty());
        EXPECT_TRUE(texto.contains(QStringLiteral("FechaFatura - Erro: ")) && texto.contains(QStringLiteral("recusado"))) << texto.toStdString();
    }

    sqliteDireto("DROP TRIGGER recusa");
    EXPECT_TRUE(f->FechaFatura(rt::DataHora(QDate(2024, 7, 1), QTime(15, 30)), QStringLiteral(" 123 ")));
    for (const auto& [id, fechado] : {std::pair{a, true}, std::pair{b, true}, std::pair{c, false}}) {
        auto rs = dbs.business().openRecordset(QStringLiteral("SELECT CONCILIADO, NUM_FATURA, DATA_CONCILIACAO FROM QVR_CONTAS_CORRENTES "
                                                              "WHERE IDMOVTOCC=") + QString::number(id));
        EXPECT_EQ(rs->field(0).toLong(), fechado ? 1 : 0);
        if (fechado) {
            EXPECT_EQ(rs->field(1).toString(), QStringLiteral("123"));
            EXPECT_EQ(rs->field(2).toDateTime(), D(2024, 7, 1));
        }
    }
}

TEST_F(Ledger, AMovementAnotherInvoiceClosedMeanwhileIsNeverMovedToThisOne)
{
    const long a = movimento(idAcme, hojeMenos(3), 7, 0, QStringLiteral("a"), 10, 0);
    const long b = movimento(idAcme, hojeMenos(2), 7, 0, QStringLiteral("b"), 20, 0);
    const long outraEmpresa = movimento(idBeta, hojeMenos(2), 8, 0, QStringLiteral("beta"), 50, 0);
    auto* f = ledger(idAcme);
    ASSERT_EQ(f->linhas().size(), 2);
    ASSERT_TRUE(f->linhas()[0].Selecionado && f->linhas()[1].Selecionado);

    // Another workstation closes b into its invoice 900 while this ledger still shows it ticked.
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_CONTAS_CORRENTES SET CONCILIADO=1, NUM_FATURA='900' WHERE IDMOVTOCC=%1").arg(b)));
    bool emTransacao = false;
    mensagens::onShown([&](const mensagens::Shown&) { emTransacao = emTransacao || cnLocal->inTransaction(); });
    EXPECT_FALSE(f->FechaFatura(rt::DataHora(QDate(2024, 7, 1)), QStringLiteral("123")));
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Um dos movimentos marcados já foi fechado em outra fatura (ou excluído): nenhum movimento foi fechado."));
    EXPECT_FALSE(emTransacao);
    auto estado = [&](long id) {
        auto rs = dbs.business().openRecordset(QStringLiteral("SELECT CONCILIADO, NUM_FATURA FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=")
                                               + QString::number(id));
        return QStringLiteral("%1:%2").arg(rs->field(0).toLong()).arg(rs->field(1).toString());
    };
    EXPECT_EQ(estado(a), QStringLiteral("0:"));
    EXPECT_EQ(estado(b), QStringLiteral("1:900"));
    EXPECT_EQ(estado(outraEmpresa), QStringLiteral("0:"));

    // Without b, a closes alone; the other company's movement stays open.
    f->linhas()[1].Selecionado = false;
    EXPECT_EQ(f->MovimentosMarcados(), QVector<long>{a});
    EXPECT_TRUE(f->FechaFatura(rt::DataHora(QDate(2024, 7, 1)), QStringLiteral("123")));
    EXPECT_EQ(estado(a), QStringLiteral("1:123"));
    EXPECT_EQ(estado(b), QStringLiteral("1:900"));
    EXPECT_EQ(estado(outraEmpresa), QStringLiteral("0:"));
}

TEST_F(Ledger, ContractModeListsOnlyItsAnnex)
{
    movimento(idAcme, hojeMenos(5), 45, 7, QStringLiteral("Anexo sete"), 100, 0);
    movimento(idAcme, hojeMenos(4), 45, 8, QStringLiteral("Anexo oito"), 200, 0);
    movimento(idAcme, hojeMenos(3), 46, 7, QStringLiteral("Outro contrato"), 300, 0);
    movimento(idBeta, hojeMenos(2), 45, 7, QStringLiteral("Anexo sete da Beta"), 400, 1);
    movimento(idAcme, hojeMenos(1), 45, 7, QStringLiteral("Fechado"), 500, 0, QStringLiteral(", CONCILIADO"), QStringLiteral(", 1"));
    auto* f = Forms::get<frmContasCorrentes>(kLedger);
    f->RecebeEmpresa(idAcme);
    f->RecebeParametros(false, 45, 7, 0, true);
    f->Form_Activate();
    QStringList descricoes;
    for (const LinhaContaCorrente& l : f->linhas())
        descricoes << l.Descricao;
    // The annex's open movements, whichever company they belong to.
    EXPECT_EQ(descricoes, (QStringList{QStringLiteral("Anexo sete"), QStringLiteral("Anexo sete da Beta")}));
}

TEST_F(Ledger, MovementEditorSavesCorrectsRefusesAndDeletes)
{
    // A management user: only such a user may delete a movement.
    strEmailUsuario = QStringLiteral("gerencia@quorvane.com");
    strEmailGerencia = QStringLiteral("diretoria@quorvane.com; gerencia@quorvane.com");
    // Neighbours the editor's writes must leave alone: another company's movement, and (after the
    // first save) a second movement of this company.
    const long vizinhaBeta = movimento(idBeta, hojeMenos(2), 8, 0, QStringLiteral("beta"), 50, 0);
    auto* f = ledger(idAcme);
    // A new movement through "&Incluir": empty contract and annex are stored as 0.
    mensagens::onNextModal(kEditorMov, [&](QDialog* d) {
        auto* e = qobject_cast<frmNovaTransacao*>(d);
        e->Form_Activate();
        EXPECT_EQ(e->txtNomeFantasia->text(), QStringLiteral("Acme"));
        EXPECT_EQ(e->txtValor->text(), QStringLiteral("0,00"));
        EXPECT_EQ(e->txtDataFatura->text(), rt::Format(rt::Date(), u"dd/mm/yyyy"));   // dated today
        EXPECT_FALSE(e->cmdExcluir->isEnabled());   // a new movement cannot be deleted
        e->txtDataFatura->setText(QStringLiteral("32/01/2024"));
        e->cmdSalvar_Click();   // refused: not a date
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Data inválida !!!"));
        EXPECT_TRUE(Forms::isLoaded(kEditorMov));
        e->txtDataFatura->setText(QStringLiteral("05/02/2024"));
        e->txtValor->setText(QStringLiteral("doze"));
        e->cmdSalvar_Click();   // refused: not an amount
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Valor inválido !!!"));
        e->txtValor->setText(QStringLiteral("70,127"));
        e->txtNumContrato->setText(QStringLiteral("12a"));
        e->cmdSalvar_Click();   // refused: not a contract number
        EXPECT_TRUE(Forms::isLoaded(kEditorMov));
        e->txtNumContrato->clear();
        e->txtDescricao->setText(QStringLiteral("  Acerto d'agua  "));
        e->txtDetalhes->setPlainText(QStringLiteral("  linha\n"));
        e->cboTipo->setCurrentIndex(1);
        e->cmdSalvar_Click();
        EXPECT_FALSE(Forms::isLoaded(kEditorMov));
    });
    f->cmdIncluir_Click();
    EXPECT_TRUE(f->MudouTransacao);
    auto rs = dbs.business().openRecordset(QStringLiteral("SELECT IDMOVTOCC, IDEMPRESA, DATA_MOV, NUM_CONTRATO, NUM_ANEXO, DESCRICAO, "
                                                          "VALOR_MOV, DETALHES, TIPO, CONCILIADO FROM QVR_CONTAS_CORRENTES WHERE IDEMPRESA=")
                                           + QString::number(idAcme));
    ASSERT_FALSE(rs->eof());
    const long id = long(rs->field(0).toLong());
    EXPECT_EQ(rs->field(1).toLong(), idAcme);
    EXPECT_EQ(rs->field(2).toDateTime(), D(2024, 2, 5));
    EXPECT_EQ(rs->field(3).toLong(), 0);
    EXPECT_EQ(rs->field(4).toLong(), 0);
    EXPECT_EQ(rs->field(5).toString(), QStringLiteral("Acerto d'agua"));
    EXPECT_DOUBLE_EQ(rs->field(6).toDouble(), 70.12);
    EXPECT_EQ(rs->field(7).toString(), QStringLiteral("linha"));
    EXPECT_EQ(rs->field(8).toLong(), 1);
    EXPECT_EQ(rs->field(9).toLong(), 0);
    rs->close();
    const long vizinhaAcme = movimento(idAcme, D(2023, 1, 10), 9, 1, QStringLiteral("antigo"), 80, 0);
    auto vizinhas = [&] {
        auto v = dbs.business().openRecordset(QStringLiteral("SELECT IDMOVTOCC, DESCRICAO, VALOR_MOV, TIPO, CONCILIADO FROM QVR_CONTAS_CORRENTES "
                                                             "WHERE IDMOVTOCC IN (%1, %2) ORDER BY IDMOVTOCC")
                                                  .arg(vizinhaBeta)
                                                  .arg(vizinhaAcme));
        QStringList r;
        for (; !v->eof(); v->moveNext())
            r << QStringLiteral("%1 %2 %3 %4 %5").arg(v->field(0).toLong()).arg(v->field(1).toString()).arg(v->field(2).toDouble())
                     .arg(v->field(3).toLong()).arg(v->field(4).toLong());
        return r.join(u'|');
    };
    const QString antes = vizinhas();

    // A correction from a double-click keeps the description as typed; a refused save is told and
    // keeps the editor open. It changes its own row only.
    f->Form_Activate();
    ASSERT_EQ(f->linhas().size(), 2);
    ASSERT_EQ(f->linhas()[1].IDMovimento, id);
    f->GridEX1->view()->setCurrentIndex(f->GridEX1->modelo()->index(1, 4));
    mensagens::onNextModal(kEditorMov, [&](QDialog* d) {
        auto* e = qobject_cast<frmNovaTransacao*>(d);
        e->Form_Activate();
        EXPECT_EQ(e->idMovimento(), id);
        EXPECT_EQ(e->txtValor->text(), QStringLiteral("70,12"));
        EXPECT_EQ(e->txtNumAnexo->text(), QStringLiteral("000"));
        EXPECT_EQ(e->cboTipo->currentIndex(), 1);
        EXPECT_TRUE(e->cmdExcluir->isEnabled());
        e->txtDescricao->setText(QStringLiteral(" Corrigido "));
        e->txtNumContrato->clear();
        e->txtNumAnexo->clear();
        sqliteDireto("CREATE TRIGGER recusa BEFORE UPDATE ON QVR_CONTAS_CORRENTES BEGIN SELECT RAISE(ABORT, 'recusado'); END");
        mensagens::queueAnswer(vbOK);   // the database error
        e->cmdSalvar_Click();
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("A transação não foi gravada."));
        EXPECT_TRUE(Forms::isLoaded(kEditorMov));
        // Empty contract and annex boxes show the 0 they are stored as.
        EXPECT_EQ(e->txtNumContrato->text(), QStringLiteral("0"));
        EXPECT_EQ(e->txtNumAnexo->text(), QStringLiteral("0"));
        // No database at all: the same, never a silent close.
        mensagens::clear();
        auto conexao = cnLocal;
        cnLocal.reset();
        e->cmdSalvar_Click();
        cnLocal = conexao;
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("A transação não foi gravada."));
        EXPECT_TRUE(Forms::isLoaded(kEditorMov));
        // ... and the day's log says what failed, for whoever looks into it.
        EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmNovaTransacao.cmdSalvar_Click - Erro: ")));
        sqliteDireto("DROP TRIGGER recusa");
        // The correction is audited like every write of the business database.
        const long long auditadas = campo(QStringLiteral("SELECT COUNT(*) FROM LogSQL WHERE StringSQL LIKE '%QVR_CONTAS_CORRENTES%'")).toLongLong();
        e->cmdSalvar_Click();
        EXPECT_FALSE(Forms::isLoaded(kEditorMov));
        EXPECT_EQ(campo(QStringLiteral("SELECT COUNT(*) FROM LogSQL WHERE StringSQL LIKE '%QVR_CONTAS_CORRENTES%'")).toLongLong(), auditadas + 1);
    });
    emit f->GridEX1->abreLinha(1);
    EXPECT_TRUE(f->MudouTransacao);
    EXPECT_EQ(campo(QStringLiteral("SELECT DESCRICAO FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=%1").arg(id)).toString(),
              QStringLiteral(" Corrigido "));
    EXPECT_EQ(vizinhas(), antes);

    // Deleting: No keeps the movement, Yes deletes it; both close the editor.
    f->Form_Activate();
    for (int resposta : {vbNo, vbYes}) {
        mensagens::queueAnswer(resposta);
        mensagens::onNextModal(kEditorMov, [&](QDialog* d) {
            auto* e = qobject_cast<frmNovaTransacao*>(d);
            e->Form_Activate();
            e->cmdExcluir_Click();
            EXPECT_FALSE(Forms::isLoaded(kEditorMov));
        });
        emit f->GridEX1->abreLinha(1);
        EXPECT_EQ(campo(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=%1").arg(id)).toLongLong(),
                  resposta == vbYes ? 0 : 1);
    }
    EXPECT_EQ(vizinhas(), antes);
}

// A movement another workstation closed into an invoice or gave to another company while its editor was
// open is neither corrected nor deleted: the user is told what happened; the movement stays as the other
// workstation left it, and the company's other movement as it was.
TEST_F(Ledger, AMovementClosedOrMovedMeanwhileIsNeitherCorrectedNorDeleted)
{
    strEmailUsuario = QStringLiteral("gerencia@quorvane.com");
    strEmailGerencia = QStringLiteral("gerencia@quorvane.com");
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    const struct {
        const char* mudanca;
        const char* oQue;
    } mudancas[] = {
        {"CONCILIADO=1, NUM_FATURA='777'", "Esta transação foi fechada na fatura 777"},
        {"IDEMPRESA=%1", "Esta transação foi passada para outra empresa"},
    };
    for (const auto& m : mudancas)
        for (const bool exclui : {false, true}) {
            SCOPED_TRACE(std::string(m.mudanca) + (exclui ? " / delete" : " / save"));
            const long id = movimento(idAcme, hojeMenos(3), 7, 0, QStringLiteral("Mensalidade"), 10, 0);
            const long vizinha = movimento(idAcme, hojeMenos(2), 7, 0, QStringLiteral("Seguinte"), 20, 0);
            const QString linha = QStringLiteral("SELECT IDEMPRESA, CONCILIADO, NUM_FATURA, DESCRICAO, VALOR_MOV FROM QVR_CONTAS_CORRENTES "
                                                 "WHERE IDMOVTOCC=");
            auto* f = ledger(idAcme);
            ASSERT_EQ(f->linhas().size(), 2);
            ASSERT_EQ(f->linhas()[0].IDMovimento, id);
            const QString antesVizinha = dbs.business().openRecordset(linha + QString::number(vizinha))->field(3).toString();
            mensagens::onNextModal(kEditorMov, [&](QDialog* d) {
                auto* e = qobject_cast<frmNovaTransacao*>(d);
                e->Form_Activate();
                ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_CONTAS_CORRENTES SET ") + QString::fromLatin1(m.mudanca).arg(idBeta)
                                          + QStringLiteral(" WHERE IDMOVTOCC=") + QString::number(id)));
                corrigeOuExclui(e, exclui);
                if (!exclui)
                    e->unload();
            });
            emit f->GridEX1->abreLinha(0);
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(m.oQue) + QString::fromUtf8(" por outro usuário: ")
                                                    + QString::fromUtf8(exclui ? "nada foi excluído." : "nada foi gravado."));
            auto rs = dbs.business().openRecordset(linha + QString::number(id));
            ASSERT_FALSE(rs->eof());
            EXPECT_EQ(rs->field(3).toString(), QStringLiteral("Mensalidade"));
            EXPECT_DOUBLE_EQ(rs->field(4).toDouble(), 10);
            rs->close();
            EXPECT_EQ(dbs.business().openRecordset(linha + QString::number(vizinha))->field(3).toString(), antesVizinha);
            Forms::unload(kLedger);
            ASSERT_TRUE(outra.execute(QStringLiteral("DELETE FROM QVR_CONTAS_CORRENTES")));
        }
}

// "&Fatura" of a ledger whose movements could not be read proposes no invoice (one of 0,00 would be
// saved and close nothing); the movements stay open.
TEST_F(Ledger, AnAccountThatCouldNotBeReadProposesNoInvoice)
{
    const long id = movimento(idAcme, hojeMenos(3), 7, 0, QStringLiteral("Mensalidade"), 300, 0);
    frmContasCorrentes* f = nullptr;
    {
        LeituraNegadaNoComando negada(cnLocal, QStringLiteral("FROM QVR_CONTAS_CORRENTES  WHERE"), {QStringLiteral("QVR_CONTAS_CORRENTES")});
        f = ledger(idAcme);
        ASSERT_TRUE(negada.recusou());
    }
    EXPECT_TRUE(f->linhas().isEmpty());
    bool proposta = false;
    mensagens::clear();
    mensagens::onNextModal(QStringLiteral("frmFatContrato"), [&](QDialog* d) {
        proposta = true;
        d->reject();
    });
    f->cmdFechaConta_Click();
    EXPECT_FALSE(proposta);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível ler os movimentos da conta do banco de dados.\rNada foi gravado."));
    EXPECT_EQ(campo(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS")).toLongLong(), 0);
    EXPECT_EQ(campo(QStringLiteral("SELECT CONCILIADO FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=%1").arg(id)).toLongLong(), 0);
    mensagens::onNextModal(QStringLiteral("frmFatContrato"), [&](QDialog* d) {
        proposta = true;
        d->reject();
    });
    // Read again, the account proposes its invoice.
    f->BuscaCC(idAcme);
    ASSERT_EQ(f->linhas().size(), 1);
    f->cmdFechaConta_Click();
    EXPECT_TRUE(proposta);
}

// The invoice proposed by "&Fatura" bears the contract's number and description as the proposal read
// them: a contract another workstation renamed, renumbered or deleted while the invoice editor was open
// gets no invoice, and no movement is closed; the user is told. Left alone, the invoice is saved and
// the movement closed; the other company's movement stays open either way.
TEST_F(Ledger, AnInvoiceProposedFromAContractChangedMeanwhileIsNotSaved)
{
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    const long beta = movimento(idBeta, hojeMenos(3), 47, 0, QStringLiteral("Beta"), 70, 0);
    const struct {
        const char* nome;
        const char* mudanca;   // on the contract; none: left alone
    } casos[] = {
        {"renamed", "UPDATE QVR_CONTRATOS SET DESCRICAO_CONT='Franquia Nova'"},
        {"renumbered", "UPDATE QVR_CONTRATOS SET NUM_CONTRATO_CONT=48"},
        {"deleted", "DELETE FROM QVR_CONTRATOS"},
        {"left alone", nullptr},
    };
    // "&Fatura" of the ledger, the other workstation acting while the invoice editor is up, then the save.
    const auto propoeESalva = [&](frmContasCorrentes* f, const std::function<void(frmFatContrato*)>& enquantoAberto) {
        bool proposta = false;
        mensagens::clear();
        mensagens::onNextModal(QStringLiteral("frmFatContrato"), [&](QDialog* d) {
            proposta = true;
            auto* e = qobject_cast<frmFatContrato*>(d);
            enquantoAberto(e);
            e->txtDataFatura->setText(QStringLiteral("05/06/2024"));
            QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
            if (d->isVisible())
                d->reject();
        });
        f->cmdFechaConta_Click();
        Forms::unload(QStringLiteral("frmFatContrato"));
        EXPECT_TRUE(proposta);
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        const long contrato = insere(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, "
                                                    "DESCRICAO_CONT) VALUES (46, 0, 1, %1, 'Franquia Acme')")
                                         .arg(idAcme));
        // An annex of the contract, which the invoice takes nothing from.
        const long anexo = insere(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, "
                                                 "DESCRICAO_CONT) VALUES (46, 2, 0, %1, 'Anexo 2')")
                                      .arg(idAcme));
        const long id = movimento(idAcme, hojeMenos(3), 46, 0, QStringLiteral("Mensal"), 300, 0);
        auto* f = ledger(idAcme);
        ASSERT_EQ(f->linhas().size(), 1);
        propoeESalva(f, [&](frmFatContrato* e) {
            EXPECT_EQ(e->txtDescricao->text(), QStringLiteral("Franquia Acme"));
            ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_CONTRATOS SET DESCRICAO_CONT='Anexo dois' WHERE ID_CONTRATO=%1").arg(anexo)));
            if (k.mudanca)
                ASSERT_TRUE(outra.execute(QString::fromLatin1(k.mudanca) + QStringLiteral(" WHERE ID_CONTRATO=") + QString::number(contrato)));
        });
        const long faturas = campo(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS")).toLongLong();
        const long fechado = campo(QStringLiteral("SELECT CONCILIADO FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=%1").arg(id)).toLongLong();
        if (k.mudanca) {
            const QString aviso = QString::fromUtf8("O contrato desta fatura foi alterado ou excluído por outro usuário: nenhum movimento foi "
                                                    "fechado.");
            EXPECT_TRUE(std::any_of(mensagens::shown().cbegin(), mensagens::shown().cend(),
                                    [&](const mensagens::Shown& m) { return m.prompt == aviso; }));
            EXPECT_EQ(faturas, 0);
            EXPECT_EQ(fechado, 0);
        } else {
            EXPECT_EQ(campo(QStringLiteral("SELECT DESCRICAO FROM QVR_FATCONTRATOS WHERE NUM_CONTRATO=46")).toString(), QStringLiteral("Franquia Acme"));
            EXPECT_EQ(fechado, 1);
        }
        EXPECT_EQ(campo(QStringLiteral("SELECT CONCILIADO FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=%1").arg(beta)).toLongLong(), 0);
        Forms::unload(kLedger);
        ASSERT_TRUE(outra.execute(QStringLiteral("DELETE FROM QVR_CONTRATOS WHERE ID_CONTRATO IN (%1, %2)").arg(contrato).arg(anexo)));
        ASSERT_TRUE(outra.execute(QStringLiteral("DELETE FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=%1").arg(id)));
        ASSERT_TRUE(outra.execute(QStringLiteral("DELETE FROM QVR_FATCONTRATOS")));
    }

    // A company without a franchise contract: the invoice is proposed with none; one given to it meanwhile
    // would have named the invoice, which is not saved.
    const long id = movimento(idAcme, hojeMenos(3), 0, 0, QStringLiteral("Avulso"), 90, 0);
    propoeESalva(ledger(idAcme), [&](frmFatContrato*) {
        ASSERT_TRUE(outra.execute(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, "
                                                 "DESCRICAO_CONT) VALUES (50, 0, 1, %1, 'Franquia Nova')")
                                      .arg(idAcme)));
    });
    EXPECT_EQ(campo(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS")).toLongLong(), 0);
    EXPECT_EQ(campo(QStringLiteral("SELECT CONCILIADO FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=%1").arg(id)).toLongLong(), 0);
}

// A new movement whose statement is never run (a NUL pasted into its description) is not stored: the
// user is told and the editor stays open; the company's other movements are left as they were.
TEST_F(Ledger, ANewMovementWhoseStatementIsNotRunIsToldAndStoresNothing)
{
    const long vizinhaBeta = movimento(idBeta, hojeMenos(2), 8, 0, QStringLiteral("beta"), 50, 0);
    const long vizinhaAcme = movimento(idAcme, hojeMenos(3), 9, 1, QStringLiteral("antigo"), 80, 0);
    auto todas = [&] {
        auto v = dbs.business().openRecordset(QStringLiteral("SELECT IDMOVTOCC, IDEMPRESA, DESCRICAO, VALOR_MOV, TIPO, CONCILIADO "
                                                             "FROM QVR_CONTAS_CORRENTES ORDER BY IDMOVTOCC"));
        QStringList r;
        for (; !v->eof(); v->moveNext())
            r << QStringLiteral("%1 %2 %3 %4 %5 %6").arg(v->field(0).toLong()).arg(v->field(1).toLong()).arg(v->field(2).toString())
                     .arg(v->field(3).toDouble()).arg(v->field(4).toLong()).arg(v->field(5).toLong());
        return r.join(u'|');
    };
    const QString antes = todas();
    ASSERT_TRUE(antes.contains(QString::number(vizinhaBeta) + u' ') && antes.contains(QString::number(vizinhaAcme) + u' '));
    auto* f = ledger(idAcme);
    bool aberto = false;
    mensagens::onNextModal(kEditorMov, [&](QDialog* d) {
        auto* e = qobject_cast<frmNovaTransacao*>(d);
        e->Form_Activate();
        e->txtDataFatura->setText(QStringLiteral("05/02/2024"));
        e->txtValor->setText(QStringLiteral("12,50"));
        e->txtDescricao->setText(QStringLiteral("Acerto") + QChar(0) + QStringLiteral("x"));
        mensagens::clear();
        e->cmdSalvar_Click();
        aberto = Forms::isLoaded(kEditorMov);
        e->unload();
    });
    f->cmdIncluir_Click();
    ASSERT_FALSE(mensagens::shown().isEmpty());
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("A transação não foi gravada."));
    EXPECT_TRUE(aberto);
    EXPECT_EQ(todas(), antes);
}

// A movement opened from the ledger shows its details as stored (CR LF, LF, a non-breaking space, a
// tab); what its user types is stored with them, and the company's other movement keeps its own.
TEST_F(Ledger, AMovementOpensWithItsDetailsAsStoredAndKeepsThemAroundWhatIsTyped)
{
    const QString detalhes = QStringLiteral("Leitura de junho\r\nmedidor\u00a0A\tok\nfim");
    const QString outros = QStringLiteral("outra\r\nnota");
    const long id = movimento(idAcme, hojeMenos(3), 5, 1, QStringLiteral("acerto"), 40, 0, QStringLiteral(", DETALHES"),
                              QStringLiteral(", ") + SqlQuote(detalhes));
    const long vizinha = movimento(idAcme, hojeMenos(4), 5, 2, QStringLiteral("outro"), 30, 0, QStringLiteral(", DETALHES"),
                                   QStringLiteral(", ") + SqlQuote(outros));
    QString mostrado;
    corrigeMovimento(id, [&](frmNovaTransacao* e) {
        mostrado = Texto(e->txtDetalhes);
        e->txtDetalhes->moveCursor(QTextCursor::End);
        QTest::keyClicks(e->txtDetalhes, QStringLiteral(" visto"));
    });
    EXPECT_EQ(mostrado, detalhes);
    EXPECT_EQ(campo(QStringLiteral("SELECT DETALHES FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=%1").arg(id)).toString(),
              detalhes + QStringLiteral(" visto"));
    EXPECT_EQ(campo(QStringLiteral("SELECT DETALHES FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=%1").arg(vizinha)).toString(), outros);
}

// A movement described at more length than the editor lets a person type (the fee of a contract's
// billing) opens with its whole description, and a description corrected at its end is stored whole
// with the correction; the company's other movement keeps its own.
TEST_F(Ledger, AMovementOpensWithItsWholeDescriptionAndKeepsItWhole)
{
    const QString longa = QStringLiteral("Mensalidade do contrato 000123/001 - Acme Comércio de Energia Ltda - junho/2024");
    ASSERT_GT(longa.size(), 50);
    const long id = movimento(idAcme, hojeMenos(3), 123, 1, longa, 40, 0);
    const long vizinha = movimento(idAcme, hojeMenos(4), 123, 2, longa, 30, 0);
    QString mostrado;
    corrigeMovimento(id, [&](frmNovaTransacao* e) {
        mostrado = e->txtDescricao->text();
        e->txtDescricao->end(false);
        QTest::keyClick(e->txtDescricao, Qt::Key_Backspace);
        QTest::keyClicks(e->txtDescricao, QStringLiteral("5"));
    });
    EXPECT_EQ(mostrado, longa);
    EXPECT_EQ(campo(QStringLiteral("SELECT DESCRICAO FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=%1").arg(id)).toString(),
              longa.chopped(1) + u'5');
    EXPECT_EQ(campo(QStringLiteral("SELECT DESCRICAO FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=%1").arg(vizinha)).toString(), longa);
}

TEST_F(Ledger, CompanyEditorOpensTheLedgerOfItsCompany)
{
    movimento(idAcme, hojeMenos(3), 0, 0, QStringLiteral("Mensalidade"), 10, 0);
    bool mostrou = false;
    abre(idAcme, [&](frmEmpresasEdit* e) {
        ASSERT_TRUE(e->cmdContas->isEnabled());
        mensagens::onNextModal(kLedger, [&](QDialog* d) {
            mostrou = true;
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            auto* f = qobject_cast<frmContasCorrentes*>(d);
            EXPECT_EQ(f->txtNomeFantasia->text(), QStringLiteral("Acme"));
            EXPECT_EQ(f->linhas().size(), 1);
            EXPECT_TRUE(f->cmdFechaConta->isEnabled());    // the invoice editor is part of the program
            EXPECT_TRUE(f->cmdHistorico->isEnabled());     // and so is the invoice history
            f->unload();
        });
        e->cmdContas->click();
    });
    EXPECT_TRUE(mostrou);
}

} // namespace

// A movement whose state could not be read when its editor opened has nothing to hold the write to:
// neither corrected nor deleted, the user told, the movement and its neighbour as they were.
TEST_F(Ledger, AMovementWhoseStateCouldNotBeReadWhenItOpenedIsNeitherCorrectedNorDeleted)
{
    strEmailUsuario = QStringLiteral("gerencia@quorvane.com");
    strEmailGerencia = QStringLiteral("gerencia@quorvane.com");
    const struct {
        bool exclui;
        const char* aviso;
    } casos[] = {
        {false, "Não foi possível ler a transação do banco de dados: nada foi gravado."},
        {true, "Não foi possível excluir a transação."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.exclui ? "delete" : "save");
        const long id = movimento(idAcme, hojeMenos(3), 7, 0, QStringLiteral("Mensalidade"), 10, 0);
        const long vizinha = movimento(idAcme, hojeMenos(2), 7, 0, QStringLiteral("Seguinte"), 20, 0);
        const auto linhas = [&] {
            QStringList r;
            for (const long m : {id, vizinha})
                r << campo(QStringLiteral("SELECT DESCRICAO FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=%1").arg(m)).toString()
                         + u'/' + campo(QStringLiteral("SELECT VALOR_MOV FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=%1").arg(m)).toString();
            return r.join(u'|');
        };
        const QString antes = linhas();
        auto* f = ledger(idAcme);
        ASSERT_EQ(f->linhas().size(), 2);
        ASSERT_EQ(f->linhas()[0].IDMovimento, id);
        bool aberto = false;
        mensagens::clear();
        mensagens::onNextModal(kEditorMov, [&](QDialog* d) {
            auto* e = qobject_cast<frmNovaTransacao*>(d);
            e->Form_Activate();
            corrigeOuExclui(e, c.exclui);
            aberto = Forms::isLoaded(kEditorMov);
        });
        {
            LeituraNegadaNoComando negada(cnLocal, QStringLiteral("SELECT CONCILIADO, NUM_FATURA, IDEMPRESA FROM QVR_CONTAS_CORRENTES"),
                                          {QStringLiteral("QVR_CONTAS_CORRENTES")});
            emit f->GridEX1->abreLinha(0);
            EXPECT_TRUE(negada.recusou());
        }
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.aviso));
        if (!c.exclui)
            EXPECT_TRUE(aberto);
        EXPECT_EQ(linhas(), antes);
        Forms::unload(kEditorMov);
        Forms::unload(kLedger);
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("DELETE FROM QVR_CONTAS_CORRENTES")));
    }
}
