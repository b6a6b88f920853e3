// The batch billing screen: the open rows of a contract, the value list, ticking, sorting, the due
// date of a payment condition; nothing written.
#include "AuxiliaresDeTeste.h"
#include "../../customers/records/EditorEmpresaTeste.h"

#include "billing/invoices/frmFaturamentoLote.h"
#include "billing/invoices/modCondPgto.h"
#include "core/grid/ListaGrid.h"
#include "core/text/modLiterais.h"
#include "core/text/Runtime.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString kLote = QStringLiteral("frmFaturamentoLote");

class FaturamentoLote : public EditorEmpresaTeste {
protected:
    void SetUp() override
    {
        EditorEmpresaTeste::SetUp();
        arrCondPgto = {{1, QStringLiteral("Z030"), QStringLiteral("30 dias"), 30}, {2, QStringLiteral("Z028"), QStringLiteral("28 dias"), 28}, {}};
        executa(QStringLiteral("UPDATE QVR_EMPRESAS SET BLOCK_FINANCEIRO=1, CODIGO_SAP='702110' WHERE IDEMPRESA=%1").arg(idAcme));
        executa(QStringLiteral("UPDATE QVR_EMPRESAS SET BLOCK_FINANCEIRO=0, CODIGO_SAP=NULL WHERE IDEMPRESA=%1").arg(idBeta));
        f = qobject_cast<frmFaturamentoLote*>(Forms::load(kLote));
        ASSERT_NE(f, nullptr);
        f->show();
    }

    void linha(long empresa, long contrato, long anexo, const QString& data, double valor, const QString& descricao, int faturado = 0)
    {
        executa(QStringLiteral("INSERT INTO QVR_FATCONTRATOS (ID_EMPRESA, NUM_CONTRATO, NUM_ANEXO, DATA_FATURA, VALOR_REAL, DESCRICAO, "
                               "FATURADO, INICIO_PERIODO, FINAL_PERIODO) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9)")
                    .arg(empresa)
                    .arg(contrato)
                    .arg(anexo)
                    .arg(data, FormatNumSQL(valor), SqlQuote(descricao))
                    .arg(faturado)
                    .arg(dataSQL(2024, 5, 1), dataSQL(2024, 5, 31)));
    }
    void busca(const QString& contrato)
    {
        f->txtContrato->setText(contrato);
        f->cmdOK->click();
    }
    QStringList grade() const
    {
        QStringList r;
        ListaGridModel* m = f->grdFaturas->modelo();
        for (int l = 0; l < m->numeroLinhas(); ++l) {
            QStringList c;
            const int reg = m->registroDaLinha(l);
            c << (m->valor(reg, 0).toBool() ? QStringLiteral("[x]") : QStringLiteral("[ ]"));
            for (int col = 1; col < m->numeroColunas(); ++col)
                c << m->texto(reg, col);
            r << c.join(QStringLiteral(" | "));
        }
        return r;
    }
    QStringList valores() const
    {
        QStringList r;
        for (int i = 0; i < f->cbxValor->count(); ++i)
            r << f->cbxValor->itemText(i);
        return r;
    }
    QStringList marcas() const
    {
        QStringList r;
        for (const RegFaturaLote& l : f->arrFaturasLote())
            r << (l.Marcado ? QStringLiteral("x") : QStringLiteral("-"));
        return r;
    }
    void clicaCelula(int linhaGrade, int coluna)
    {
        QTableView* v = f->grdFaturas->view();
        const QRect r = v->visualRect(v->model()->index(linhaGrade, coluna));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
    }

    frmFaturamentoLote* f = nullptr;
};

TEST_F(FaturamentoLote, ListsTheOpenRowsOfEveryAnnexOfTheContract)
{
    // A number above the 16-bit range is a contract number like any other.
    linha(idAcme, 40000, 2, dataSQL(2024, 6, 1), 100, QStringLiteral("Beta anexo"));
    linha(idBeta, 40000, 0, dataSQL(2024, 5, 1), 250.5, QStringLiteral("Mensalidade"));
    linha(idAcme, 40000, 0, dataSQL(2024, 6, 1), 100, QStringLiteral("Alfa contrato"));
    linha(idAcme, 40000, 0, dataSQL(2024, 4, 1), 0, QStringLiteral("Sem valor"));
    linha(idAcme, 40000, 0, dataSQL(2024, 4, 2), -5, QStringLiteral("Negativo"));
    linha(idAcme, 40000, 0, dataSQL(2024, 4, 3), 70, QStringLiteral("Faturada"), 1);
    linha(idAcme, 40001, 0, dataSQL(2024, 4, 4), 80, QStringLiteral("Outro contrato"));

    EXPECT_FALSE(f->frmFaturar->isEnabled());
    EXPECT_FALSE(f->Command1->isEnabled());
    busca(QStringLiteral("40000"));
    EXPECT_EQ(grade(), (QStringList{
                           U("[ ] | 40000 | 01/05/2024 | Mensalidade | 250,50 | 01/05 | 31/05 |  | "),
                           U("[ ] | 40000 | 01/06/2024 | Alfa contrato | 100,00 | 01/05 | 31/05 | Bloqueado | 702110"),
                           U("[ ] | 40000 | 01/06/2024 | Beta anexo | 100,00 | 01/05 | 31/05 | Bloqueado | 702110"),
                       }));
    EXPECT_EQ(valores(), (QStringList{U("250,5"), U("100")}));
    EXPECT_TRUE(f->frmFaturar->isEnabled());

    // A contract without open rows empties the grid and closes the frame; a text that is no number
    // searches nothing and only empties the value list.
    busca(QStringLiteral("40001"));
    EXPECT_EQ(f->grdFaturas->numeroRegistros(), 1);
    busca(QStringLiteral("12345"));
    EXPECT_EQ(f->grdFaturas->numeroRegistros(), 0);
    EXPECT_FALSE(f->frmFaturar->isEnabled());
    busca(QStringLiteral("40000"));
    busca(QStringLiteral("abc"));
    EXPECT_TRUE(valores().isEmpty());
    EXPECT_EQ(f->grdFaturas->numeroRegistros(), 3);
    // A company ERP code as its column and the company's ERP box let it be (letters, blanks, the widest
    // text, Null): the rows are listed, the code shown as stored, never a search refused whole.
    const struct {
        const char* codigo; // nullptr: Null
        const char* mostrado;
    } casos[] = {{"ABC", "ABC"}, {"   ", ""}, {"99999999999999999999", "99999999999999999999"}, {"0012", "0012"}, {nullptr, ""}};
    for (const auto& c : casos) {
        executa(QStringLiteral("UPDATE QVR_EMPRESAS SET CODIGO_SAP=%1 WHERE IDEMPRESA=%2")
                    .arg(c.codigo ? SqlQuote(QString::fromLatin1(c.codigo)) : QStringLiteral("NULL"))
                    .arg(idBeta));
        mensagens::clear();
        mensagens::setScripted(true);
        busca(QStringLiteral("40000"));
        EXPECT_TRUE(mensagens::shown().isEmpty()) << (c.codigo ? c.codigo : "Null");
        ASSERT_EQ(f->grdFaturas->numeroRegistros(), 3) << (c.codigo ? c.codigo : "Null");
        // Beta's row is the monthly fee; Acme's keep their code.
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(f->grdFaturas->modelo()->texto(r, 8),
                      f->arrFaturasLote().at(r).Descricao == QLatin1String("Mensalidade") ? QString::fromLatin1(c.mostrado)
                                                                                         : QStringLiteral("702110"))
                << (c.codigo ? c.codigo : "Null");
    }
    // Nothing is written.
    EXPECT_EQ(dbs.business().openRecordset(QStringLiteral("SELECT COUNT(*) FROM LogSQL"))->field(0).toLong(), 0);
}

TEST_F(FaturamentoLote, TicksByCellAndByHeaderAndSortsByTheOtherHeaders)
{
    linha(idAcme, 45, 0, dataSQL(2024, 5, 1), 100, QStringLiteral("A"));
    linha(idAcme, 45, 1, dataSQL(2024, 6, 1), 250, QStringLiteral("B"));
    linha(idAcme, 45, 2, dataSQL(2024, 7, 1), 100, QStringLiteral("C"));
    busca(QStringLiteral("45"));
    EXPECT_EQ(valores(), (QStringList{U("100"), U("250")}));

    QHeaderView* cabecalho = f->grdFaturas->view()->horizontalHeader();
    const auto clicaCabecalho = [&](int coluna) {
        QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {},
                          QPoint(cabecalho->sectionViewportPosition(coluna) + cabecalho->sectionSize(coluna) / 2, cabecalho->height() / 2));
    };
    clicaCabecalho(0);
    EXPECT_EQ(marcas(), (QStringList{"x", "x", "x"}));
    clicaCabecalho(0);
    EXPECT_EQ(marcas(), (QStringList{"-", "-", "-"}));

    // A click in the tick column flips that row; elsewhere it does nothing.
    clicaCelula(0, 0);
    EXPECT_EQ(marcas(), (QStringList{"x", "-", "-"}));
    clicaCelula(1, 3);
    EXPECT_EQ(marcas(), (QStringList{"x", "-", "-"}));
    // With the first row ticked, the header unticks every row.
    clicaCabecalho(0);
    EXPECT_EQ(marcas(), (QStringList{"-", "-", "-"}));

    // "Data Fatura": ascending, then descending; a tick follows its row.
    clicaCabecalho(2);
    clicaCabecalho(2);
    EXPECT_TRUE(grade().first().contains(QStringLiteral("01/07/2024")));
    clicaCelula(0, 0);
    EXPECT_EQ(marcas(), (QStringList{"-", "-", "x"}));
    EXPECT_EQ(grade().first().left(3), QStringLiteral("[x]"));
    clicaCabecalho(2);
    EXPECT_TRUE(grade().first().contains(QStringLiteral("01/05/2024")));
}

TEST_F(FaturamentoLote, ThePaymentConditionProposesTheDueDate)
{
    const auto hoje = [](int dias) { return QDate::currentDate().addDays(dias).toString(QStringLiteral("dd/MM/yyyy")); };
    EXPECT_EQ(f->cbxFormaPagto->currentIndex(), 0);
    EXPECT_EQ(f->txtVencimento->text(), hoje(30));
    f->cbxFormaPagto->setCurrentIndex(1);
    emit f->cbxFormaPagto->activated(1);
    EXPECT_EQ(f->txtVencimento->text(), hoje(28));
}

} // namespace
