// The monitoring contract editor's pro-rata question after a rectification charges for real: the
// row in QVR_FATCONTRATOS, and the user told when the charge could not be written.
#include "../../contracts/registry/ContratosTeste.h"

#include "GuardaEstado.h"
#include "contracts/monitoring/frmContratoMonit.h"
#include "contracts/monitoring/modCarregaContrato.h"
#include "contracts/registry/modTiposServicos.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "shell/modDireitos.h"
#include "core/text/Runtime.h"

#include <QDir>
#include <QLineEdit>
#include <sqlite3.h>
#include "ConsultaFeita.h"

namespace {

class ProRataEditor : public ContratosTeste {
protected:
    void SetUp() override
    {
        lngIDUsuario = 1;
        lngDireitosUsuario = kTodosDireitos;
        varEmailContratoLib = QVariant();
        mensagens::setScripted(true);
        mensagens::clear();
        auto& c = dbs.business();
        ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_Cidade) "
                                             "VALUES ('Acme Ltda', 'Acme', 'Campinas')")));
        acme = long(c.lastInsertId());
        ASSERT_TRUE(c.execute(QString::fromUtf8("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico) VALUES ('Telemedição com gateway')")));
        BuscaTiposServicos(ConsultaFeita());
        inicio = rt::DataHora(QDate::currentDate().addMonths(-6));
        ultima = rt::DataHora(QDate::currentDate().addMonths(-1));
        ASSERT_TRUE(c.execute(
            QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, IDEMPRESA_INST, "
                           "DATA_INICIO_CONT, DATA_FINAL_CONT, DATA_BASE_REAJ, DATA_RESCISAO_CONT, DESCRICAO_CONT, PLANO_CONT, "
                           "QTDE_ITEM_1, TIPO_SERV_ITEM_1, PRECO_ADESAO_ITEM_1, PRECO_MENSAL_ITEM_1, TOTAL_MENSAL, TOTAL_ADESAO, CONTROLLERID, "
                           "ID_PESSOA_CONTATO, DATA_ULT_FATURA) VALUES (81, 0, 0, ")
            + n(acme) + QStringLiteral(", ") + n(acme) + QStringLiteral(", ") + sqlData(inicio) + QStringLiteral(", ")
            + sqlData(inicio.addYears(3)) + QStringLiteral(", ") + sqlData(inicio) + QStringLiteral(", ")
            + sqlData(rt::DataHora(QDate(2030, 1, 1))) + QString::fromUtf8(", 'Monitoração Matriz', 1, 1, 1, 450, 120.5, 120.5, 450, 0, 0, ")
            + sqlData(ultima) + QStringLiteral(")")))
            << c.errors().join(u' ').toStdString();
    }
    void TearDown() override
    {
        Forms::unloadAll();
        mensagens::setScripted(false);
    }

    // Opens contract 81, rectifies its monthly price and saves, answering `resposta` to the pro-rata
    // question.
    void retificaMensalidade(int resposta, const QString& mensal = QStringLiteral("150"))
    {
        mensagens::queueAnswer(resposta);
        bool mostrou = false;
        mensagens::onNextModal(QStringLiteral("frmContratoMonit"), [&](QDialog* d) {
            mostrou = true;
            auto* f = qobject_cast<frmContratoMonit*>(d);
            f->Form_Activate();
            f->cmdRetificar_Click();
            f->txtMensal[0]->setText(mensal);
            f->CalculaTotais();
            f->cmdSalvar_Click();
        });
        ExibeFormContratoMonit(81);
        EXPECT_TRUE(mostrou) << log().toStdString();
    }

    bool perguntou()
    {
        for (const auto& m : mensagens::shown())
            if (m.prompt == QString::fromUtf8("Deseja cobrar mensalidade pró-rata ?"))
                return true;
        return false;
    }

    GuardaEstado estado;
    long acme = 0;
    QDateTime inicio, ultima;
};

TEST_F(ProRataEditor, YesChargesTheMonthsSinceTheLastInvoiceAtTheOldMonthlyTotal)
{
    retificaMensalidade(vbYes);
    ASSERT_TRUE(perguntou());
    const QDateTime fim = rt::DataHora(QDate::currentDate().addDays(7));
    auto rs = dbs.business().openRecordset(QStringLiteral("SELECT NUM_CONTRATO, NUM_ANEXO, ID_EMPRESA, VALOR_NOMINAL, VALOR_REAL, "
                                                          "INICIO_PERIODO, FINAL_PERIODO, DATA_FATURA, FATURADO FROM QVR_FATCONTRATOS"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field(0).toLong(), 81);
    EXPECT_EQ(rs->field(1).toLong(), 0);
    EXPECT_EQ(rs->field(2).toLong(), acme);
    EXPECT_DOUBLE_EQ(rs->field(3).toDouble(), 120.5);
    EXPECT_GT(rs->field(4).toDouble(), 120.5);   // a month and some days
    EXPECT_EQ(rs->field(5).toDateTime(), ultima.addDays(1));   // the last invoice's own day was billed then
    EXPECT_EQ(rs->field(6).toDateTime(), fim);
    EXPECT_EQ(rs->field(7).toDateTime(), fim.addDays(1));
    EXPECT_EQ(rs->field(8).toLong(), 0);
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(valor(QStringLiteral("SELECT DATA_ULT_FATURA FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=81")).toDateTime(), fim);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT TOTAL_MENSAL FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=81")).toDouble(), 150);
}

TEST_F(ProRataEditor, NoChargesNothingAndAFailedChargeIsToldWithNothingWritten)
{
    retificaMensalidade(vbNo);
    ASSERT_TRUE(perguntou());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS")).toLongLong(), 0);

    // The database refuses the last invoice date: the contract is saved, the charge is not, and the
    // user hears of it.
    sqlite3* arquivo = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(dbs.folder()).filePath(QStringLiteral("business.db")).toUtf8().constData(), &arquivo), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(arquivo,
                           "CREATE TRIGGER recusa BEFORE UPDATE OF DATA_ULT_FATURA ON QVR_CONTRATOS "
                           "BEGIN SELECT RAISE(ABORT, 'recusado'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(arquivo);
    mensagens::clear();
    mensagens::queueAnswer(vbOK);   // the database error of the refused statement
    retificaMensalidade(vbYes, QStringLiteral("160"));
    ASSERT_TRUE(perguntou());
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("O contrato foi gravado, mas não foi possível cobrar a mensalidade pró-rata: nada foi cobrado."));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS")).toLongLong(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT DATA_ULT_FATURA FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=81")).toDateTime(), ultima);
}

TEST_F(ProRataEditor, AChargeTheIndexSeriesCannotReadjustIsToldWithTheMissingMonths)
{
    // Readjusted monthly by the IPCA from its start; the series holds none of those months.
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET INDICE_REAJUSTE_CONT=5, FREQUENCIA_REAJUSTE_CONT=3 "
                                                      "WHERE NUM_CONTRATO_CONT=81")));
    QStringList meses;
    for (QDate m(inicio.date().year(), inicio.date().month(), 1); m < QDate(ultima.date().year(), ultima.date().month(), 1); m = m.addMonths(1))
        meses << m.toString(QStringLiteral("MM/yyyy"));
    ASSERT_EQ(meses.size(), 5);
    retificaMensalidade(vbYes);
    ASSERT_TRUE(perguntou());
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O contrato foi gravado, mas não foi possível cobrar a mensalidade pró-rata: "
                                                          "nada foi cobrado. Série IPCA (IBGE) incompleta: faltam ")
                                            + meses.join(QStringLiteral(", ")) + u'.');
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS")).toLongLong(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT DATA_ULT_FATURA FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=81")).toDateTime(), ultima);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT TOTAL_MENSAL FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=81")).toDouble(), 150);
}

} // namespace
