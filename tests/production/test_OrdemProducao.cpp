// Production orders of a company: the order editor (save, reload, edit), its field rules, its
// choosers and the author quick-add, and the company's order list.
#include "ArquivoBanco.h"
#include "CliqueNaLista.h"
#include "Despejo.h"
#include "core/forms/ControlesTag.h"
#include "ProducaoTeste.h"

#include "billing/invoices/modCondPgto.h"
#include "contracts/monitoring/frmContratoMonit.h"
#include "contracts/registry/modAbreContrato.h"
#include "contracts/registry/modContratos.h"
#include "core/forms/modFormularios.h"
#include "core/grid/ButtonBar.h"
#include "core/grid/ListaGrid.h"
#include "production/frmAutor.h"
#include "production/frmListOrdemProd.h"
#include "production/frmOrdemProducao.h"
#include "production/frmProdutos.h"
#include "production/modOrdemProducao.h"
#include "shell/modCombosEquipe.h"
#include "customers/records/frmEmpresasEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <optional>
#include <QDir>
#include <sqlite3.h>

namespace {

class OrdemTeste : public ProducaoTeste {
protected:
    void SetUp() override
    {
        ProducaoTeste::SetUp();
        strEmailCoordProd = QStringLiteral("producao@empresa.com.br");
        idAna = insere(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_STATUS) VALUES ('ANA', 1)"));
        insere(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_STATUS) VALUES ('BRUNO', 0)"));
        // The conditions are read once per run: every test sees the same ones.
        executa(QStringLiteral("INSERT INTO BaaN_condicao_pgto (id, BaaN_Code, description, days, sap_code) "
                               "VALUES (1, 'B30', '30 dias', 30, 'Z030')"));
        executa(QString::fromUtf8("INSERT INTO BaaN_condicao_pgto (id, BaaN_Code, description, days, sap_code) "
                                  "VALUES (2, 'B00', 'À vista', 0, 'Z000')"));
        idGW = produto(QStringLiteral("GW-01"), QStringLiteral("Gateway"), 1, QStringLiteral("1000, 250.5, 5, 2"));
        idMed = produto(QStringLiteral("MED"), QStringLiteral("Medidor"), 1, QStringLiteral("3800, NULL, NULL, 0.5"));
        idEmpresa = insere(QString::fromUtf8("INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia, EMP_RazaoSocial, EMP_Cidade, "
                                             "EMP_Estado) VALUES ('Acme', 'Acme Medições Ltda', 'Recife', 'PE')"));
    }

    frmOrdemProducao* abreEditor(long acao, long id)
    {
        lngContextoTela = ctOrdensProducao;
        auto* f = dynamic_cast<frmOrdemProducao*>(AbreEditorRegistro(acao, id));
        EXPECT_NE(f, nullptr);
        f->RecebeIdEmpresaOP(idEmpresa);
        return f;
    }
    static void escolhe(QComboBox* c, const QString& texto)
    {
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    QString coluna(const char* nome, long idOP)
    {
        auto rs = dbs.business().openRecordset(
            QStringLiteral("SELECT %1 FROM QVR_PRODUCAO WHERE PDC_IDOP=%2").arg(QLatin1String(nome)).arg(idOP));
        return rs->eof() ? QStringLiteral("<none>") : rs->field(0).toString();
    }

    long idAna = 0, idGW = 0, idMed = 0, idEmpresa = 0;
};

} // namespace

TEST_F(OrdemTeste, FieldRulesForTypedAndPastedText)
{
    auto* f = abreEditor(aeNovo, 0);
    struct Caso {
        const char* caixa;
        bool cola;          // paste instead of typing
        const char* texto;
        const char* resultado;
    };
    const Caso casos[] = {
        // Whole numbers are typed as numbers are written; their reading refuses a fraction.
        {"txtQtde", false, "4a7", "47"},
        {"txtQtde", false, "-1,2", "1,2"},
        {"txtQtde", false, "1.500,00", "1.500,00"},
        {"txtQtde", true, "1.2x3", ""},
        {"txtQtde", true, "R$ 1.500", "1500"},
        {"txtPrazo", false, "30 dias", "30"},
        {"txtPrecoProd", false, "3800.5", "3800,5"},
        {"txtPrecoProd", false, "1,2,3", "1,23"},
        {"txtPrecoProd", true, "R$ 1.234,56", "1234,56"},   // a pasted number goes in whole, as the box shows it
        {"txtPrecoProd", true, "2.5", "2,5"},
        {"txtPrecoProd", true, "1e3", ""},                   // or not at all
        {"txtIPI", true, "-5", ""},
        {"txtIPI", false, "-5%", "5"},
        {"txtPedido", false, "PO 'A'+\"B\" 50%", "PO AB 50"},
        {"txtPedido", true, "PO 'A'+\"B\" 50%", "PO AB 50"},
        {"txtVendedor", false, "D'Ávila", "DÁvila"},
        {"txtLocalEntrega", false, "Rua 1 + 2", "Rua 1  2"},
        {"txtPrioridade", false, "'", "'"},          // any key
        {"txtCodigoBaan", false, "12'4567890123", "12'4567890"},   // ten characters, any key
    };
    for (const Caso& c : casos) {
        auto* caixa = f->findChild<QLineEdit*>(QLatin1String(c.caixa));
        ASSERT_NE(caixa, nullptr) << c.caixa;
        caixa->clear();
        caixa->setFocus();
        if (c.cola) {
            QApplication::clipboard()->setText(QString::fromUtf8(c.texto));
            QTest::keyClick(caixa, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(caixa, QString::fromUtf8(c.texto));
        }
        EXPECT_EQ(caixa->text(), QString::fromUtf8(c.resultado)) << c.caixa << " " << c.texto;
    }
    // Leaving a number box formats it; an empty one stays empty; a text that is no number stays.
    struct Saida {
        QLineEdit* caixa;
        const char* texto;
        const char* resultado;
    };
    const Saida saidas[] = {
        {f->txtPrecoProd, "3800", "3800,00"}, {f->txtPrecoServ, "1234,567", "1234,57"}, {f->txtIPI, "15", "15,0"},
        {f->txtISS, "99", "99,0"},            {f->txtIPI, "", ""},
    };
    for (const Saida& s : saidas) {
        s.caixa->setText(QString::fromUtf8(s.texto));
        QFocusEvent sai(QEvent::FocusOut);
        QApplication::sendEvent(s.caixa, &sai);
        EXPECT_EQ(s.caixa->text(), QString::fromUtf8(s.resultado)) << s.texto;
    }
    // Enter in the remarks is a line break.
    f->txtObs->clear();
    QTest::keyClicks(f->txtObs, QStringLiteral("a"));
    QTest::keyClick(f->txtObs, Qt::Key_Return);
    QTest::keyClicks(f->txtObs, QStringLiteral("b'"));
    EXPECT_EQ(f->txtObs->toPlainText(), QStringLiteral("a\nb"));
}

TEST_F(OrdemTeste, SearchTextsGiveTheirConditions)
{
    intTipoBanco = 2;
    struct Caso {
        const char* texto;
        const char* condicao;
    };
    const Caso casos[] = {
        {"", " WHERE QVR_PRODUCAO.PDC_IDEmpresa=7\r\n"},
        {"12", " WHERE QVR_PRODUCAO.PDC_NumOP=12\r\n AND QVR_PRODUCAO.PDC_IDEmpresa=7\r\n"},
        {"12,4", " WHERE QVR_PRODUCAO.PDC_NumOP=12\r\n AND QVR_PRODUCAO.PDC_IDEmpresa=7\r\n"},
        {"2147483647", " WHERE QVR_PRODUCAO.PDC_NumOP=2147483647\r\n AND QVR_PRODUCAO.PDC_IDEmpresa=7\r\n"},
        {"99999999999", " WHERE 1=0\r\n AND QVR_PRODUCAO.PDC_IDEmpresa=7\r\n"},
        {"15/03/2024", " WHERE QVR_PRODUCAO.PDC_Data_Pedido='03/15/2024 00:00'\r\n AND QVR_PRODUCAO.PDC_IDEmpresa=7\r\n"},
        {"15/10/2017", " WHERE QVR_PRODUCAO.PDC_Data_Pedido='10/15/2017 00:00'\r\n AND QVR_PRODUCAO.PDC_IDEmpresa=7\r\n"},
        {"04/11/2018", " WHERE QVR_PRODUCAO.PDC_Data_Pedido='11/04/2018 00:00'\r\n AND QVR_PRODUCAO.PDC_IDEmpresa=7\r\n"},
        {"15/03/2024 10:30", " WHERE QVR_PRODUCAO.PDC_Data_Pedido='03/15/2024 00:00'\r\n AND QVR_PRODUCAO.PDC_IDEmpresa=7\r\n"},
        {"10/2004", " WHERE QVR_PRODUCAO.PDC_Data_Pedido='10/01/2004 00:00'\r\n AND QVR_PRODUCAO.PDC_IDEmpresa=7\r\n"},
        {" 3-2024 ", " WHERE QVR_PRODUCAO.PDC_Data_Pedido='03/01/2024 00:00'\r\n AND QVR_PRODUCAO.PDC_IDEmpresa=7\r\n"},
        {"13/2004", " WHERE  UPPER(QVR_PRODUCAO.PDC_Pedido) LIKE UPPER('13/2004%') \r\n AND QVR_PRODUCAO.PDC_IDEmpresa=7\r\n"},
        {"10/204", " WHERE  UPPER(QVR_PRODUCAO.PDC_Pedido) LIKE UPPER('10/204%') \r\n AND QVR_PRODUCAO.PDC_IDEmpresa=7\r\n"},
        {"9729/2004", " WHERE  UPPER(QVR_PRODUCAO.PDC_Pedido) LIKE UPPER('9729/2004%') \r\n AND QVR_PRODUCAO.PDC_IDEmpresa=7\r\n"},
        {"*729*", " WHERE  UPPER(QVR_PRODUCAO.PDC_Pedido) LIKE UPPER('%729%') \r\n AND QVR_PRODUCAO.PDC_IDEmpresa=7\r\n"},
        {"D'AGUA", " WHERE  UPPER(QVR_PRODUCAO.PDC_Pedido) LIKE UPPER('D''AGUA%') \r\n AND QVR_PRODUCAO.PDC_IDEmpresa=7\r\n"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FiltroBuscaOrdemProducao(QString::fromUtf8(c.texto), 7), QString::fromUtf8(c.condicao)) << c.texto;
}

TEST_F(OrdemTeste, NewOrderIsSavedReloadedAndEditedColumnByColumn)
{
    auto* f = abreEditor(aeNovo, 0);
    mensagens::onNextModal(QStringLiteral("frmOrdemProducao"), [&](QDialog*) {
        EXPECT_TRUE(f->txtNumOP->isHidden());
        // A new order has no number, sheet or delivery yet; its header condition is chosen here.
        EXPECT_TRUE(f->Label3->isHidden());
        EXPECT_FALSE(f->cmdPrinter->isEnabled());
        EXPECT_TRUE(f->cboCondPgto->isEnabled());
        EXPECT_TRUE(f->cmdBaixar->isHidden());
        EXPECT_EQ(f->txtNomeFantasia->text(), QStringLiteral("Acme"));
        EXPECT_EQ(f->cboEstado->currentText(), QStringLiteral("PE"));
        EXPECT_EQ(f->dtpDataPedido->date(), QDate::currentDate());
        // Nothing chosen yet: the mandatory fields are refused.
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_EQ(mensagens::last().title, QStringLiteral("Gestrix"));
        escolhe(f->cboProduto, QStringLiteral("GW-01"));   // copies the product's prices
        EXPECT_EQ(f->txtPrecoProd->text(), QStringLiteral("1.000,00"));
        EXPECT_EQ(f->txtPrecoServ->text(), QStringLiteral("250,50"));
        EXPECT_EQ(f->txtIPI->text(), QStringLiteral("5,0"));
        escolhe(f->cboAutor, QStringLiteral("ANA"));
        f->dtpDataPedido->setDate(QDate(2024, 3, 15));
        f->txtPedido->setText(QStringLiteral("PC-77 d'água"));
        f->txtVendedor->setText(QStringLiteral("Zé"));
        f->txtQtde->setText(QStringLiteral("3"));
        f->txtPrazo->setText(QStringLiteral("30"));
        f->txtObs01->setText(QStringLiteral("info"));
        f->txtObs->setPlainText(QStringLiteral("linha 1\nlinha 2"));   // stored with CR LF, as typed lines are
        f->txtLocalEntrega->setText(QStringLiteral("Rua A"));
        f->cboCondPgtoOp->setCurrentIndex(f->cboCondPgtoOp->findText(QString::fromUtf8("À vista")));
        mensagens::queueAnswer(vbNo);   // "more orders for this company?"
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    f->exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmOrdemProducao")));
    const long id = valor(QStringLiteral("SELECT MAX(PDC_IDOP) FROM QVR_PRODUCAO")).toInt();
    ASSERT_GT(id, 0);
    const QList<QPair<const char*, QString>> esperado = {
        {"PDC_NumOP", "1"}, {"PDC_Prioridade", "3"}, {"PDC_Vendedor", "Zé"}, {"PDC_ISS", "2"},
        {"PDC_Preco_Serv", "250,5"}, {"PDC_Preco_Prod", "1000"}, {"PDC_IPI", "5"}, {"PDC_OBS_2", "linha 1\r\nlinha 2"},
        {"PDC_Quantidade", "3"}, {"PDC_Prazo_Entrega", "30"}, {"PDC_Obs", "info"}, {"PDC_Pedido", "PC-77 d'água"},
        {"PDC_Local_Entrega", "Rua A"}, {"PDC_IDFormaPagto", "2"}, {"PDC_IdAutor", QString::number(idAna)},
        {"PDC_IDProduto", QString::number(idGW)}, {"PDC_Data_Pedido", "15/03/2024"}, {"PDC_Dolar", "2,89"},
        {"PDC_Equip_Rest", "3"}, {"PDC_IDEmpresa", QString::number(idEmpresa)}, {"PDC_Baixa", "0"},
        {"PDC_Faturado", "0"}};
    for (const auto& [col, v] : esperado)
        EXPECT_EQ(coluna(col, id), QString::fromUtf8(v.toUtf8())) << col;
    // The production coordination is told, with the order's value.
    EXPECT_EQ(valor(QStringLiteral("SELECT ASSUNTO FROM QVR_NOVOSEMAILS")).toString(),
              QStringLiteral("OP 1 cadastrada - R$ 3.751,50"));
    const QString corpo = valor(QStringLiteral("SELECT TXTMENSAGEM FROM QVR_NOVOSEMAILS")).toString();
    EXPECT_TRUE(corpo.startsWith(QStringLiteral("vbCrLfANA cadastrou a OP abaixo:vbCrLfvbCrLfOP num. : 1vbCrLf")));
    EXPECT_TRUE(corpo.endsWith(QStringLiteral("Valor   : R$ 3.751,50vbCrLfvbCrLfvbCrLf")));

    // Edit: every column comes back; a thousand-unit quantity is shown with its separator and written
    // back as a number. It changes that order alone: a second order of the company and the order's
    // delivery stay as they are.
    // An exchange rate other than the one the editor stamps: a save that changes the order stamps it again.
    executa(QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_Quantidade=1200, CODIGO_ERP='OV1', PDC_Dolar=3.1 WHERE PDC_IDOP=%1").arg(id));
    const long vizinha = insere(QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, PDC_Quantidade, "
                                               "PDC_Preco_Prod, PDC_Vendedor, PDC_Dolar) VALUES (2, %1, %2, 7, 10, 'Rui', 1)")
                                    .arg(idEmpresa)
                                    .arg(idMed));
    const long entregue = insere(QStringLiteral("INSERT INTO QVR_ENTREGAS (PDC_NumOP, PDC_IDEmpresa, PDC_Quantidade, PDC_Preco_Prod, "
                                                "PDC_Vendedor) VALUES (1, %1, 3, 1000, 'Zé')")
                                     .arg(idEmpresa));
    auto vizinhas = [&] {
        return QStringList{coluna("PDC_Quantidade", vizinha), coluna("PDC_Preco_Prod", vizinha), coluna("PDC_Vendedor", vizinha),
                           coluna("PDC_Dolar", vizinha), coluna("PDC_IDProduto", vizinha),
                           valor(QStringLiteral("SELECT PDC_Vendedor || '/' || PDC_Quantidade || '/' || PDC_Preco_Prod FROM QVR_ENTREGAS "
                                                "WHERE PDC_IDOP=%1").arg(entregue)).toString()};
    };
    const QStringList vizinhasAntes = vizinhas();
    f = abreEditor(aeEditar, id);
    mensagens::onNextModal(QStringLiteral("frmOrdemProducao"), [&](QDialog*) {
        EXPECT_EQ(f->txtNumOP->text(), QStringLiteral("1"));
        EXPECT_EQ(f->txtQtde->text(), QStringLiteral("1.200"));
        EXPECT_EQ(f->txtPrecoServ->text(), QStringLiteral("250,50"));
        EXPECT_EQ(f->cboProduto->currentText(), QStringLiteral("GW-01"));
        EXPECT_EQ(f->cboAutor->currentText(), QStringLiteral("ANA"));
        EXPECT_EQ(f->cboCondPgtoOp->currentText(), QString::fromUtf8("À vista"));
        EXPECT_EQ(f->txtNumContrato->text(), QStringLiteral("N.D."));
        EXPECT_EQ(f->txtCodigoBaan->text(), QStringLiteral("OV1"));
        EXPECT_EQ(f->dtpDataPedido->date(), QDate(2024, 3, 15));
        EXPECT_EQ(f->txtObs->toPlainText(), QStringLiteral("linha 1\nlinha 2"));
        escolhe(f->cboProduto, QStringLiteral("MED"));   // an edit keeps its prices
        EXPECT_EQ(f->txtPrecoProd->text(), QStringLiteral("1.000,00"));
        escolhe(f->cboAutor, QStringLiteral("BRUNO"));   // every author is listed in an edit
        f->dtpDataPedido->setDate(QDate(2024, 4, 1));
        f->txtPedido->setText(QStringLiteral("PC'78"));
        f->txtVendedor->setText(QStringLiteral("Lia"));
        f->txtPrazo->setText(QStringLiteral("45"));
        f->txtPrecoProd->setText(QStringLiteral("1.500,25"));
        f->txtPrecoServ->setText(QStringLiteral("0"));
        f->txtIPI->setText(QStringLiteral("7,5"));
        f->txtISS->setText(QStringLiteral("3"));
        f->txtPrioridade->setText(QStringLiteral("1"));
        f->txtObs01->setText(QStringLiteral("info 2"));
        f->txtObs->setPlainText(QStringLiteral("obs"));
        f->txtLocalEntrega->setText(QStringLiteral("Rua B"));
        f->txtCodigoBaan->setText(QStringLiteral("OV'2"));
        f->cboCondPgtoOp->setCurrentIndex(f->cboCondPgtoOp->findText(QStringLiteral("30 dias")));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    f->exec();
    const QList<QPair<const char*, QString>> editado = {
        // The quantity was not changed here: the remaining equipment, which follows it, keeps what is stored.
        {"PDC_Quantidade", "1200"}, {"PDC_Equip_Rest", "3"}, {"PDC_IDProduto", QString::number(idMed)},
        {"PDC_IdAutor", QString::number(idAna + 1)}, {"PDC_Data_Pedido", "01/04/2024"}, {"PDC_Pedido", "PC'78"},
        {"PDC_Vendedor", "Lia"}, {"PDC_Prazo_Entrega", "45"}, {"PDC_Preco_Prod", "1500,25"}, {"PDC_Preco_Serv", "0"},
        {"PDC_IPI", "7,5"}, {"PDC_ISS", "3"}, {"PDC_Prioridade", "1"}, {"PDC_Obs", "info 2"}, {"PDC_OBS_2", "obs"},
        {"PDC_Local_Entrega", "Rua B"}, {"PDC_IDFormaPagto", "1"}, {"PDC_NumOP", "1"}, {"PDC_Dolar", "2,89"}};
    for (const auto& [col, v] : editado)
        EXPECT_EQ(coluna(col, id), v) << col;
    EXPECT_EQ(coluna("CODIGO_ERP", id).trimmed(), QStringLiteral("OV'2"));
    EXPECT_EQ(vizinhas(), vizinhasAntes);
}

// Every number box of the order editor (found by its mark), a number typed key by key as users type
// money and rates, saved: the column holds the number typed ("1.500,00" is one thousand five hundred,
// never 1,50). The quantity and the delivery term are whole numbers: "1.500,00" is 1500 there too,
// and a fraction is refused by the field's name with nothing written (never 15005 or 1501). Another
// workstation's change to the order meanwhile stays, and the company's other order is never touched.
TEST_F(OrdemTeste, EveryNumberBoxStoresTheNumberTypedKeyByKey)
{
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    const auto ordem = [&](long numero) {
        return insere(QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, PDC_Quantidade, PDC_Equip_Rest, "
                                     "PDC_Preco_Prod, PDC_Preco_Serv, PDC_IPI, PDC_ISS, PDC_IDFormaPagto, PDC_IdAutor, PDC_Baixa, "
                                     "PDC_Faturado, PDC_Dolar) VALUES (%1, %2, %3, 4, 4, 7, 7, 7, 7, 1, %4, 0, 0, 2.89)")
                          .arg(numero)
                          .arg(idEmpresa)
                          .arg(idGW)
                          .arg(idAna));
    };
    const long id = ordem(1);
    const long vizinha = ordem(2);
    const QString daVizinha = QStringLiteral("SELECT * FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(vizinha);
    const QString vizinhaAntes = despejo(dbs.business(), daVizinha);
    const struct {
        const char* texto;
        double numero;
    } digitados[] = {
        {"1.500,00", 1500}, {"2.345,67", 2345.67}, {"1.000", 1000}, {"1500,5", 1500.5},
        {"3800.5", 3800.5}, {"R$ 2.750,25", 2750.25}, {"12.5", 12.5}, {"99,9", 99.9},
    };
    QStringList caixas;
    for (QLineEdit* c : Forms::get<frmOrdemProducao>(QStringLiteral("frmOrdemProducao"))->findChildren<QLineEdit*>())
        if (CaixaDeNumero(c))
            caixas << c->objectName();
    Forms::unload(QStringLiteral("frmOrdemProducao"));
    ASSERT_EQ(caixas.size(), 6);
    const QMap<QString, QString> inteiros = {{QStringLiteral("txtQtde"), QStringLiteral("Quantidade")},
                                             {QStringLiteral("txtPrazo"), QStringLiteral("Prazo de Entrega")}};
    int gravados = 0, recusados = 0;
    for (const QString& nome : caixas) {
        for (const auto& d : digitados) {
            SCOPED_TRACE(nome.toStdString() + " <- " + d.texto);
            auto* f = abreEditor(aeEditar, id);
            auto* caixa = f->findChild<QLineEdit*>(nome);
            ASSERT_NE(caixa, nullptr);
            const QString col = Tag(caixa);
            executa(QStringLiteral("UPDATE QVR_PRODUCAO SET %1=7 WHERE PDC_IDOP=%2").arg(col).arg(id));
            // Nothing delivered yet: what remains is what was ordered.
            executa(QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_Equip_Rest=PDC_Quantidade WHERE PDC_IDOP=%1").arg(id));
            const QString daOrdem = QStringLiteral("SELECT * FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(id);
            const QString ordemAntes = despejo(dbs.business(), daOrdem);
            const QString texto = QString::fromUtf8(d.texto);
            const bool coube = texto.count(QRegularExpression(QStringLiteral("[0-9.,]"))) <= caixa->maxLength();
            const bool inteiro = inteiros.contains(nome);
            const bool recusa = inteiro && d.numero != std::floor(d.numero);
            mensagens::clear();
            mensagens::onNextModal(QStringLiteral("frmOrdemProducao"), [&](QDialog* janela) {
                janela->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
                // Another workstation, while the order is open here.
                ASSERT_TRUE(estacao.execute(
                    QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_Vendedor='Outra' WHERE PDC_IDOP=%1").arg(id)));
                caixa->setFocus();
                caixa->selectAll();
                QTest::keyClick(caixa, Qt::Key_Delete);
                QTest::keyClicks(caixa, texto);
                QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
                if (coube && recusa)
                    EXPECT_TRUE(janela->isVisible());   // kept open for the correction
            });
            f->exec();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (!coube)
                continue;   // longer than the box takes
            EXPECT_EQ(coluna("PDC_Vendedor", id), QStringLiteral("Outra"));
            executa(QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_Vendedor=NULL WHERE PDC_IDOP=%1").arg(id));
            if (recusa) {
                ++recusados;
                ASSERT_EQ(mensagens::shown().size(), 1);
                EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Valor inválido no campo %1 !!!\r\nInforme um número inteiro.")
                                                        .arg(inteiros.value(nome)));
                EXPECT_EQ(despejo(dbs.business(), daOrdem), ordemAntes);
                continue;
            }
            auto lido = estacao.openRecordsetWhole(
                QStringLiteral("SELECT %1, PDC_Equip_Rest FROM QVR_PRODUCAO WHERE PDC_IDOP=%2").arg(col).arg(id));
            ASSERT_FALSE(lido->eof());
            ++gravados;
            EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
            EXPECT_DOUBLE_EQ(lido->field(0).toString().replace(u',', u'.').toDouble(), d.numero);
            // The remaining equipment follows the quantity of an order of which nothing was delivered.
            if (nome == QLatin1String("txtQtde"))
                EXPECT_EQ(lido->field(1).toString(), QString::number(long(d.numero)));
        }
    }
    EXPECT_GE(gravados, 4 * 2 + 2 * 2);
    EXPECT_GE(recusados, 2 * 2);
    EXPECT_EQ(despejo(dbs.business(), daVizinha), vizinhaAntes);
}

TEST_F(OrdemTeste, LockedOrdersAndUnlistedConditionsAndRefusedUpdates)
{
    const long id = insere(QStringLiteral(
        "INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, PDC_Quantidade, PDC_Equip_Rest, "
        "PDC_Preco_Prod, PDC_Preco_Serv, PDC_IDFormaPagto, PDC_Baixa, PDC_Faturado, PDC_IdAutor, PDC_NumContrato) "
        "VALUES (5, %1, %2, 4, 0, 10, 1, 99, 1, 1, %3, 321)").arg(idEmpresa).arg(idGW).arg(idAna));
    auto* f = abreEditor(aeEditar, id);
    mensagens::onNextModal(QStringLiteral("frmOrdemProducao"), [&](QDialog*) {
        // Delivered and invoiced: the order's fields are locked.
        for (QWidget* w : std::initializer_list<QWidget*>{f->txtQtde, f->txtPedido, f->txtPrecoProd, f->txtIPI,
                                                          f->cboCondPgtoOp, f->txtCodigoBaan, f->cboAutor})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_EQ(f->txtNumContrato->text(), QStringLiteral("321"));
        EXPECT_EQ(f->cboCondPgtoOp->currentIndex(), -1);   // condition 99 is not listed
        f->txtObs->setPlainText(QStringLiteral("depois da entrega"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    f->exec();
    EXPECT_EQ(coluna("PDC_OBS_2", id), QStringLiteral("depois da entrega"));
    EXPECT_EQ(coluna("PDC_IDFormaPagto", id), QStringLiteral("99"));   // kept
    EXPECT_EQ(coluna("PDC_Quantidade", id), QStringLiteral("4"));
    EXPECT_EQ(coluna("PDC_Equip_Rest", id), QStringLiteral("0"));
    EXPECT_EQ(coluna("PDC_Preco_Prod", id), QStringLiteral("10"));

    // An update the database refuses keeps the editor open with what was typed.
    const auto noArquivo = [&](const char* sql) {
        sqlite3* arquivo = nullptr;
        ASSERT_EQ(sqlite3_open(QDir(dbs.folder()).filePath(QStringLiteral("business.db")).toUtf8().constData(), &arquivo), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(arquivo, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(arquivo);
        sqlite3_close(arquivo);
    };
    f = abreEditor(aeEditar, id);
    mensagens::onNextModal(QStringLiteral("frmOrdemProducao"), [&](QDialog* d) {
        noArquivo("CREATE TRIGGER recusa BEFORE UPDATE ON QVR_PRODUCAO BEGIN SELECT RAISE(ABORT, 'recusada'); END");
        f->txtObs->setPlainText(QStringLiteral("nova"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(f->txtObs->toPlainText(), QStringLiteral("nova"));
    });
    f->exec();
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Erro no acesso ao banco de dados !!!"));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral(".Atualiza_Dados_OrdemProducao - Erro: ")));
    noArquivo("DROP TRIGGER recusa");
    EXPECT_EQ(coluna("PDC_OBS_2", id), QStringLiteral("depois da entrega"));

    // So does an order whose company could not be read again as it is saved: told, nothing written.
    f = abreEditor(aeEditar, id);
    mensagens::onNextModal(QStringLiteral("frmOrdemProducao"), [&](QDialog* d) {
        executa(QStringLiteral("ALTER TABLE QVR_PRODUCAO RENAME TO QVR_PRODUCAO_X"));
        f->txtObs->setPlainText(QStringLiteral("nova"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(f->txtObs->toPlainText(), QStringLiteral("nova"));
    });
    f->exec();
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("A Ordem de Produção não foi salva: "))) << mensagens::last().prompt.toStdString();
    EXPECT_TRUE(logDoDia().contains(QStringLiteral(".Atualiza_Dados_OrdemProducao - Erro: no such table")));
    executa(QStringLiteral("ALTER TABLE QVR_PRODUCAO_X RENAME TO QVR_PRODUCAO"));
    EXPECT_EQ(coluna("PDC_OBS_2", id), QStringLiteral("depois da entrega"));
}

TEST_F(OrdemTeste, AnOrderNotLoadedOrNotReadableFromItsBoxesIsNotWrittenOver)
{
    const auto ordem = [&](long numero) {
        return insere(QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, PDC_Quantidade, PDC_Equip_Rest, "
                                     "PDC_Preco_Prod, PDC_Preco_Serv, PDC_IDFormaPagto, PDC_Vendedor, PDC_OBS_2, PDC_Baixa, PDC_Faturado, "
                                     "PDC_Dolar) VALUES (%1, %2, %3, 4, 4, 1000, 250.5, 1, 'Rui', 'obs', 0, 0, 2.89)")
                          .arg(numero)
                          .arg(idEmpresa)
                          .arg(idGW));
    };
    const long id = ordem(7);
    const long vizinha = ordem(8);
    const QString tabela = QStringLiteral("SELECT * FROM QVR_PRODUCAO ORDER BY PDC_IDOP");
    QString antes = despejo(dbs.business(), tabela);

    // A price that cannot be read: refused by name with the focus on it, nothing is written, the editor
    // stays open; corrected, the save
    // goes through, and the remaining equipment follows a changed quantity of an order not delivered.
    auto* f = abreEditor(aeEditar, id);
    mensagens::onNextModal(QStringLiteral("frmOrdemProducao"), [&](QDialog* d) {
        f->txtPrecoProd->setText(QStringLiteral("1,2,3"));
        f->txtQtde->setText(QStringLiteral("6"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Valor inválido no campo Preço do Produto !!!"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return d->focusWidget() == f->txtPrecoProd; }, 1000));
        EXPECT_EQ(despejo(dbs.business(), tabela), antes);
        f->txtPrecoProd->setText(QStringLiteral("1.000,00"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    f->exec();
    EXPECT_EQ(coluna("PDC_Quantidade", id) + u'/' + coluna("PDC_Equip_Rest", id) + u'/' + coluna("PDC_Preco_Prod", id),
              QStringLiteral("6/6/1000"));
    executa(QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_Quantidade=4, PDC_Equip_Rest=4 WHERE PDC_IDOP=%1").arg(id));
    EXPECT_EQ(despejo(dbs.business(), tabela), antes);   // the other order untouched

    // An order whose row could not be read is shown without it: its save writes nothing over the
    // stored order, also in an editor that showed another order before.
    f = abreEditor(aeEditar, vizinha);
    mensagens::onNextModal(QStringLiteral("frmOrdemProducao"), [&](QDialog* d) { d->reject(); });
    f->exec();
    ASSERT_TRUE(Forms::isLoaded(QStringLiteral("frmOrdemProducao")));
    antes = despejo(dbs.business(), tabela);
    mensagens::clear();
    std::optional<LeituraNegada> negada(std::in_place, dbs.business(), QStringList{QStringLiteral("QVR_PRODUCAO.PDC_Vendedor")}, 1);
    f = abreEditor(aeEditar, id);
    mensagens::onNextModal(QStringLiteral("frmOrdemProducao"), [&](QDialog* d) {
        EXPECT_TRUE(negada->recusou());
        negada.reset();
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(" Não foi possível Editar a OP selecionada."));
        f->txtObs->setPlainText(QStringLiteral("por cima"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_TRUE(mensagens::last().prompt.endsWith(QString::fromUtf8("Nada foi gravado.")));
        EXPECT_TRUE(logDoDia().contains(QString::fromUtf8(".Atualiza_Dados_OrdemProducao - Erro: a OP não foi carregada")));
        EXPECT_TRUE(d->isVisible());
        d->reject();
    });
    f->exec();
    EXPECT_EQ(despejo(dbs.business(), tabela), antes);

    // An order deleted by another workstation before its editor opens: read, it is no row, told as
    // such, and its save writes nothing.
    executa(QStringLiteral("DELETE FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(id));
    antes = despejo(dbs.business(), tabela);
    mensagens::clear();
    f = abreEditor(aeEditar, id);
    mensagens::onNextModal(QStringLiteral("frmOrdemProducao"), [&](QDialog* d) {
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(" Não foi possível Editar a OP selecionada."));
        f->txtObs->setPlainText(QStringLiteral("por cima"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_TRUE(mensagens::last().prompt.endsWith(QString::fromUtf8("Nada foi gravado.")));
        d->reject();
    });
    f->exec();
    EXPECT_EQ(despejo(dbs.business(), tabela), antes);
}

// An editor whose product list or company could not be read shows no stored product, or no company
// for its notices: a new order is not stored, an edited one neither saved nor delivered; each is told
// and nothing is written, no notice queued. The company's other order stays as it was.
TEST_F(OrdemTeste, AnOrderWhoseProductsOrCompanyCouldNotBeReadIsNeitherStoredNorDelivered)
{
    const long id = insere(QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, PDC_Quantidade, PDC_Equip_Rest, "
                                          "PDC_Preco_Prod, PDC_Preco_Serv, PDC_IDFormaPagto, PDC_IdAutor, PDC_Vendedor, PDC_Baixa, "
                                          "PDC_Faturado, PDC_Dolar) VALUES (7, %1, %2, 4, 4, 1000, 250.5, 1, %3, 'Rui', 0, 0, 2.89)")
                               .arg(idEmpresa)
                               .arg(idGW)
                               .arg(idAna));
    insere(QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, PDC_Quantidade) VALUES (8, %1, %2, 2)")
               .arg(idEmpresa)
               .arg(idGW));
    const QString tabelas = QStringLiteral("SELECT * FROM QVR_PRODUCAO ORDER BY PDC_IDOP");
    const QString antes = despejo(dbs.business(), tabelas) + despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_NOVOSEMAILS"))
        + despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_ENTREGAS"));
    const QString recusa = QString::fromUtf8("Nada foi gravado.");
    const struct {
        const char* leitura;
        const char* trecho;
        const char* tabela;
        long acao;
        const char* botao;
    } casos[] = {
        {"products, new order", "FROM QVR_PRODUTOS", "QVR_PRODUTOS", aeNovo, "cmdSalvar"},
        {"company, new order", "QVR_EMPRESAS.EMP_FormaPagto", "QVR_EMPRESAS", aeNovo, "cmdSalvar"},
        {"products, edited order", "FROM QVR_PRODUTOS", "QVR_PRODUTOS", aeEditar, "cmdSalvar"},
        {"company, edited order", "QVR_EMPRESAS.EMP_FormaPagto", "QVR_EMPRESAS", aeEditar, "cmdSalvar"},
        {"products, delivery", "FROM QVR_PRODUTOS", "QVR_PRODUTOS", aeEditar, "cmdBaixar"},
        {"company, delivery", "QVR_EMPRESAS.EMP_FormaPagto", "QVR_EMPRESAS", aeEditar, "cmdBaixar"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.leitura);
        DescartaCacheProdutos();
        mensagens::clear();
        std::optional<LeituraNegadaNoComando> negada(std::in_place, dbs.business(), QLatin1String(c.trecho),
                                                     QStringList{QLatin1String(c.tabela)});
        auto* f = abreEditor(c.acao, c.acao == aeNovo ? 0 : id);
        bool abriuEntrega = false;
        mensagens::onNextModal(QStringLiteral("frmBaixaOP"), [&](QDialog* d) {
            abriuEntrega = true;
            d->reject();
        });
        mensagens::onNextModal(QStringLiteral("frmOrdemProducao"), [&](QDialog* d) {
            EXPECT_TRUE(negada->recusou());
            negada.reset();
            if (c.acao == aeNovo) {
                if (f->cboProduto->count() > 0)
                    escolhe(f->cboProduto, QStringLiteral("GW-01"));
                f->txtQtde->setText(QStringLiteral("2"));
                escolhe(f->cboAutor, QStringLiteral("ANA"));
                f->cboCondPgtoOp->setCurrentIndex(0);
            } else {
                f->txtVendedor->setText(QStringLiteral("Ivo"));
            }
            auto* botao = d->findChild<QPushButton*>(QLatin1String(c.botao));
            ASSERT_TRUE(botao->isVisible() && botao->isEnabled());
            QTest::mouseClick(botao, Qt::LeftButton);
            EXPECT_TRUE(mensagens::last().prompt.endsWith(recusa)) << mensagens::last().prompt.toStdString();
            EXPECT_TRUE(d->isVisible());
            d->reject();
        });
        f->exec();
        Forms::unload(QStringLiteral("frmOrdemProducao"));
        EXPECT_FALSE(abriuEntrega);
        EXPECT_EQ(despejo(dbs.business(), tabelas) + despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_NOVOSEMAILS"))
                      + despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_ENTREGAS")),
                  antes);
    }
}

TEST_F(OrdemTeste, ContractLabelOpensTheOrdersMonitoringContract)
{
    QList<QPair<long, long>> abertos;
    RegistraAbridorContrato(tcMonitoracao, [&](long num, long anexo) { abertos << qMakePair(num, anexo); });
    for (const long contrato : {321L, 0L}) {
        abertos.clear();
        const long id = insere(QStringLiteral(
            "INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, PDC_Quantidade, PDC_NumContrato) "
            "VALUES (%1, %2, %3, 1, %4)").arg(contrato + 10).arg(idEmpresa).arg(idGW).arg(contrato));
        auto* f = abreEditor(aeEditar, id);
        mensagens::onNextModal(QStringLiteral("frmOrdemProducao"), [&](QDialog* d) {
            QTest::mouseDClick(f->txtNumContrato, Qt::LeftButton);   // the box takes no double-click
            QTest::mouseDClick(f->lblContrato, Qt::LeftButton);
            d->reject();
        });
        f->exec();
        Forms::unload(QStringLiteral("frmOrdemProducao"));
        const QList<QPair<long, long>> esperado =
            contrato ? QList<QPair<long, long>>{qMakePair(contrato, 0L)} : QList<QPair<long, long>>{};
        EXPECT_EQ(abertos, esperado) << contrato;
    }
    // The program's own opener again: later tests open monitoring contracts for real.
    RegistraAbridorContrato(tcMonitoracao, [](long num, long) { ExibeFormContratoMonit(num); });
}

TEST_F(OrdemTeste, QuickAddsHandTheirRecordsBackAndKeepWhatWasTyped)
{
    auto* f = abreEditor(aeNovo, 0);
    mensagens::queueAnswer(vbYes);   // more orders for this company
    mensagens::onNextModal(QStringLiteral("frmOrdemProducao"), [&](QDialog*) {
        f->txtVendedor->setText(QStringLiteral("Zé"));
        // A new product through "Outros...": it is selected and priced.
        mensagens::onNextModal(QStringLiteral("frmProdutos"), [](QDialog* d) {
            auto* p = static_cast<frmProdutos*>(d);
            p->txtCodigo->setText(QStringLiteral("Kit-9"));
            p->txtDescricao->setText(QStringLiteral("Kit nove"));
            p->txtPrecoProd->setText(QStringLiteral("99,9"));
            QTest::mouseClick(p->cmdSalvar, Qt::LeftButton);
        });
        escolhe(f->cboProduto, QStringLiteral("Outros..."));
        EXPECT_EQ(f->cboProduto->currentText(), QStringLiteral("Kit-9"));
        EXPECT_EQ(f->txtPrecoProd->text(), QStringLiteral("99,90"));
        EXPECT_EQ(f->txtVendedor->text(), QStringLiteral("Zé"));
        // Cancel in the product editor clears the choice and the prices.
        mensagens::onNextModal(QStringLiteral("frmProdutos"), [](QDialog* d) {
            QTest::mouseClick(static_cast<frmProdutos*>(d)->cmdCancelar, Qt::LeftButton);
        });
        escolhe(f->cboProduto, QStringLiteral("Outros..."));
        EXPECT_EQ(f->cboProduto->currentIndex(), -1);
        EXPECT_EQ(f->txtPrecoProd->text(), QStringLiteral("0,00"));
        escolhe(f->cboProduto, QStringLiteral("MED"));
        escolhe(f->cboAutor, QStringLiteral("ANA"));
        f->txtQtde->setText(QStringLiteral("2"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        // Yes: the editor stays for another order, keeping the salesperson.
        EXPECT_EQ(f->cboProduto->currentIndex(), -1);
        EXPECT_EQ(f->txtQtde->text(), QString());
        EXPECT_EQ(f->txtVendedor->text(), QStringLiteral("Zé"));
    });
    f->exec();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_PRODUCAO")).toInt(), 1);
    Forms::unload(QStringLiteral("frmOrdemProducao"));

    // The author quick-add, reached with no active author listed.
    executa(QStringLiteral("UPDATE QVR_AUTORES SET AUT_STATUS=0"));
    f = abreEditor(aeNovo, 0);
    ASSERT_EQ(f->cboAutor->count(), 1);
    mensagens::onNextModal(QStringLiteral("frmAutor"), [](QDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("txtAutor"))->setText(QStringLiteral("  técnico d'obra + 2  "));
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSalvar")), Qt::LeftButton);
    });
    escolhe(f->cboAutor, QStringLiteral("Outros..."));
    EXPECT_EQ(f->cboAutor->currentText(), QString::fromUtf8("TÉCNICO DOBRA  2"));
    auto rs = dbs.business().openRecordset(QString::fromUtf8(
        "SELECT AUT_STATUS, Direitos_User, Senha_User FROM QVR_AUTORES WHERE AUT_Nome='TÉCNICO DOBRA  2'"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field(0).toLong(), 1);
    EXPECT_EQ(rs->field(1).toLong(), 0);
    EXPECT_TRUE(rs->field(2).isNull());
    rs->close();
    // The same name again is refused; Cancel clears the choice.
    mensagens::onNextModal(QStringLiteral("frmAutor"), [](QDialog* d) {
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSalvar")), Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdCancelar")), Qt::LeftButton);
    });
    PreencheCboAutor(f, 2);
    f->cboAutor->addItem(QStringLiteral("Outros..."), 0);
    escolhe(f->cboAutor, QStringLiteral("Outros..."));
    EXPECT_EQ(f->cboAutor->currentIndex(), -1);
}

// A quick-add hands back only what it made: once "KIT-A" was added and chosen, an "Outros..." that ends
// without a product (the editor's close box, a code another workstation stored meanwhile, a product
// stored but not read back) chooses nothing, and the new order takes no price of KIT-A. The product
// stored but not read back is told as stored. The catalogue's other products stay as they were.
TEST_F(OrdemTeste, AQuickAddThatHandsNothingBackChoosesNothingNotTheProductOfAnEarlierOne)
{
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    const QString outros = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_PRODUTOS ORDER BY IDPRODUTO"));
    const auto digita = [](frmProdutos* p, const QString& codigo) {
        p->txtCodigo->setText(codigo);
        p->txtDescricao->setText(QStringLiteral("Kit"));
        p->txtPrecoProd->setText(QStringLiteral("77"));
    };
    const struct {
        const char* nome;
        QString codigo;                              // typed in the editor ("" for none)
        std::function<void(frmProdutos*)> termina;
        const char* mensagem;                        // the last message shown, "" for none
        QString guardado;                            // the code as stored
    } casos[] = {
        {"closed by its close box", QString(), [](frmProdutos* p) { p->close(); }, "", QString()},
        {"a code another workstation stored meanwhile", QStringLiteral("KIT-B"),
         [&](frmProdutos* p) {
             ASSERT_TRUE(estacao.execute(QStringLiteral("INSERT INTO QVR_PRODUTOS (COD_QVR_PROD, DESCRICAO_PROD, STATUS) "
                                                        "VALUES ('KIT-B', 'Outro', 1)")));
             QTest::mouseClick(p->cmdSalvar, Qt::LeftButton);
             EXPECT_TRUE(p->isVisible());
             p->close();
         },
         " Já existe um produto cadastrado com  este Código! ", QStringLiteral("KIT-B")},
        {"stored but its read-back refused", QStringLiteral("KIT-C"),
         [&](frmProdutos* p) {
             LeituraNegadaNoComando negada(dbs.business(), QStringLiteral("WHERE QVR_PRODUTOS.COD_QVR_PROD="), {QStringLiteral("QVR_PRODUTOS")});
             QTest::mouseClick(p->cmdSalvar, Qt::LeftButton);
             EXPECT_TRUE(negada.recusou());
             EXPECT_FALSE(p->isVisible());
         },
         "O produto KIT-C foi gravado, mas não pôde ser lido de volta do banco de dados e não foi escolhido: ele estará na "
         "lista de produtos quando ela for lida de novo.",
         QStringLiteral("KIT-C")},
        // The database stores the code otherwise than typed: the read-back finds no row.
        {"stored under another code", QStringLiteral("KIT-D"),
         [&](frmProdutos* p) {
             ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("business.db")),
                              QStringLiteral("CREATE TRIGGER muda AFTER INSERT ON QVR_PRODUTOS WHEN NEW.COD_QVR_PROD='KIT-D' BEGIN "
                                             "UPDATE QVR_PRODUTOS SET COD_QVR_PROD='KIT-D*' WHERE IDPRODUTO=NEW.IDPRODUTO; END"));
             QTest::mouseClick(p->cmdSalvar, Qt::LeftButton);
             EXPECT_FALSE(p->isVisible());
         },
         "O produto KIT-D foi gravado, mas não pôde ser lido de volta do banco de dados e não foi escolhido: ele estará na "
         "lista de produtos quando ela for lida de novo.",
         QStringLiteral("KIT-D*")},
    };
    auto* f = abreEditor(aeNovo, 0);
    mensagens::onNextModal(QStringLiteral("frmOrdemProducao"), [&](QDialog* d) {
        mensagens::onNextModal(QStringLiteral("frmProdutos"), [&](QDialog* dp) {
            auto* p = static_cast<frmProdutos*>(dp);
            digita(p, QStringLiteral("KIT-A"));
            QTest::mouseClick(p->cmdSalvar, Qt::LeftButton);
            EXPECT_FALSE(p->isVisible());   // a stored product ends the editor
        });
        escolhe(f->cboProduto, QStringLiteral("Outros..."));
        ASSERT_EQ(f->cboProduto->currentText(), QStringLiteral("KIT-A"));
        ASSERT_EQ(f->txtPrecoProd->text(), QStringLiteral("77,00"));
        for (const auto& c : casos) {
            SCOPED_TRACE(c.nome);
            mensagens::clear();
            mensagens::onNextModal(QStringLiteral("frmProdutos"), [&](QDialog* dp) {
                auto* p = static_cast<frmProdutos*>(dp);
                if (!c.codigo.isEmpty())
                    digita(p, c.codigo);
                c.termina(p);
            });
            escolhe(f->cboProduto, QStringLiteral("Outros..."));
            EXPECT_EQ(f->cboProduto->currentIndex(), -1) << f->cboProduto->currentText().toStdString();
            EXPECT_EQ(f->txtPrecoProd->text(), QStringLiteral("0,00"));
            EXPECT_EQ(mensagens::shown().isEmpty() ? QString() : mensagens::last().prompt, QString::fromUtf8(c.mensagem));
            if (!c.guardado.isEmpty())
                EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_PRODUTOS WHERE COD_QVR_PROD='%1'").arg(c.guardado)).toLongLong(), 1);
            if (!c.guardado.isEmpty() && c.guardado != QStringLiteral("KIT-B"))
                EXPECT_TRUE(logDoDia().contains(QString::fromUtf8("Salvar_Produto_Novo :: Erro:o produto gravado não foi lido de volta")))
                    << logDoDia().toStdString();
        }
        d->reject();
    });
    f->exec();
    Forms::unload(QStringLiteral("frmOrdemProducao"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_PRODUCAO")).toInt(), 0);
    // The products that were there before keep every column.
    EXPECT_TRUE(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_PRODUTOS ORDER BY IDPRODUTO")).startsWith(outros));
}

TEST_F(OrdemTeste, CompanyListSearchesOpensAndDeletesLeavingTheDeliveries)
{
    for (int n : {3, 12, 7}) {
        executa(QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, PDC_Quantidade, "
                               "PDC_Preco_Prod, PDC_Preco_Serv, PDC_Dolar, PDC_Pedido, PDC_Data_Pedido, PDC_Baixa) "
                               "VALUES (%1, %2, %3, 2, 10, 5, %4, 'PC-%1', '2024-03-15 00:00:00', %5)")
                    .arg(n).arg(idEmpresa).arg(idGW).arg(n == 7 ? 0 : 2.89).arg(n == 3 ? 1 : 0));
    }
    executa(QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa) VALUES (20, %1)").arg(idEmpresa + 1));
    // Order 12's deliveries: one billed, one still to bill.
    executa(QStringLiteral("INSERT INTO QVR_ENTREGAS (PDC_NumOP, PDC_Faturado) VALUES (12, 1), (12, 0), (3, 0)"));
    const QString entregas = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_ENTREGAS ORDER BY PDC_IDOP"));

    auto* lista = Forms::get<frmListOrdemProd>(QStringLiteral("frmListOrdemProd"));
    lista->RecebeIdEmpresaOrdemProd(idEmpresa);
    lista->RecebeNomeEmpresaOP(QStringLiteral("Acme"));
    EXPECT_EQ(lista->windowTitle(), QString::fromUtf8("Ordens de Produção - Acme"));
    auto nums = [&] {
        QStringList n;
        for (const auto& l : lista->linhas())
            n << QString::number(l.NumOP);
        return n.join(u',');
    };
    lista->BuscaOrdemProducao(QString());
    EXPECT_EQ(nums(), QStringLiteral("12,7,3"));
    ListaGrid* g = lista->grid();
    g->setRegistroAtual(0);
    EXPECT_EQ(g->valor(QStringLiteral("VAL_TOTAL")).toDouble(), 30);
    EXPECT_EQ(g->valor(QStringLiteral("PRODUTO")).toString(), QStringLiteral("GW-01"));
    g->setRegistroAtual(1);
    EXPECT_EQ(g->valor(QStringLiteral("VAL_TOTAL")).toDouble(), 0);   // no dollar rate, no total
    g->setRegistroAtual(2);
    EXPECT_EQ(g->valor(QStringLiteral("BAIXA")).toString(), QStringLiteral("S"));
    lista->BuscaOrdemProducao(QStringLiteral("7"));
    EXPECT_EQ(nums(), QStringLiteral("7"));
    lista->BuscaOrdemProducao(QStringLiteral("15/03/2024"));
    EXPECT_EQ(nums(), QStringLiteral("12,7,3"));
    // A month and year is that month's first day: order 7 of 01/10/2004, not a customer order's text.
    executa(QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_Data_Pedido='2004-10-01 00:00:00' WHERE PDC_NumOP=7"));
    lista->BuscaOrdemProducao(QStringLiteral("10/2004"));
    EXPECT_EQ(nums(), QStringLiteral("7"));
    executa(QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_Data_Pedido='2024-03-15 00:00:00' WHERE PDC_NumOP=7"));
    lista->BuscaOrdemProducao(QStringLiteral("PC-1"));
    EXPECT_EQ(nums(), QStringLiteral("12"));
    lista->BuscaOrdemProducao(QStringLiteral("20"));   // another company's order
    EXPECT_EQ(nums(), QString());

    // Deleting: only the management list; the order named by the question goes, its deliveries (billed
    // and still to bill) stay.
    lista->BuscaOrdemProducao(QString());
    g->setRegistroAtual(0);
    strEmailUsuario.clear();
    lngIDUsuario = 1;
    lista->Excluir_OrdemProducao();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_PRODUCAO")).toInt(), 4);
    strEmailUsuario = QStringLiteral("chefe@empresa.com.br");
    strEmailGerencia = QStringLiteral("chefe@empresa.com.br");
    mensagens::queueAnswer(vbNo);
    lista->Excluir_OrdemProducao();
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Confirma Exclusão da Ordem de Produção (Número:12)  ?"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_PRODUCAO")).toInt(), 4);
    mensagens::queueAnswer(vbYes);
    lista->Excluir_OrdemProducao();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_PRODUCAO WHERE PDC_NumOP=12")).toInt(), 0);
    EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_ENTREGAS ORDER BY PDC_IDOP")), entregas);
    EXPECT_EQ(nums(), QStringLiteral("7,3"));

    // An order another workstation gave to another company, or renumbered, while the list showed it:
    // the list deletes only an order still of its company; no delivery is touched.
    {
        db::Connection outra;
        ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
        g->setRegistroAtual(0);
        ASSERT_EQ(lista->linhas()[0].NumOP, 7);
        ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_IDEmpresa=%1 WHERE PDC_NumOP=7").arg(idEmpresa + 1)));
        mensagens::queueAnswer(vbYes);
        lista->Excluir_OrdemProducao();
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("A Ordem de Produção 7 foi passada para outra empresa por outro usuário: nada foi excluído."));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_PRODUCAO WHERE PDC_NumOP=7")).toInt(), 1);
        ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_IDEmpresa=%1 WHERE PDC_NumOP=7").arg(idEmpresa)));
        lista->BuscaOrdemProducao(QString());
        EXPECT_EQ(nums(), QStringLiteral("7,3"));
        g->setRegistroAtual(1);
        ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_NumOP=4 WHERE PDC_NumOP=3")));
        mensagens::queueAnswer(vbYes);
        lista->Excluir_OrdemProducao();
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_PRODUCAO WHERE PDC_NumOP IN (3, 4)")).toInt(), 0);
        EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_ENTREGAS ORDER BY PDC_IDOP")), entregas);
        EXPECT_EQ(nums(), QStringLiteral("7"));
    }

    // A delete the database refuses leaves the order in place, and is told.
    ExecutaNoArquivo(dbs.folder() + QStringLiteral("/business.db"), GatilhoRecusa(QStringLiteral("DELETE"), QStringLiteral("QVR_PRODUCAO")));
    g->setRegistroAtual(0);
    mensagens::queueAnswer(vbYes);
    lista->Excluir_OrdemProducao();
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Erro no acesso ao banco de dados !!!"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_PRODUCAO WHERE PDC_NumOP=7")).toInt(), 1);
    // The day's log names the list's delete that failed, for whoever looks into it.
    EXPECT_TRUE(logDoDia().contains(QStringLiteral(".Excluir_OrdemProducao - Erro: "))) << logDoDia().toStdString();
    ExecutaNoArquivo(dbs.folder() + QStringLiteral("/business.db"), QStringLiteral("DROP TRIGGER recusa"));
    // The order cannot be read when the deletion runs: told and logged, nothing deleted.
    {
        const qsizetype registrado = logDoDia().size();
        LeituraNegadaNoComando negada(cnLocal, QStringLiteral("WITH (UPDLOCK, HOLDLOCK) WHERE PDC_IDOP="), {QStringLiteral("QVR_PRODUCAO")});
        g->setRegistroAtual(0);
        mensagens::queueAnswer(vbYes);
        lista->Excluir_OrdemProducao();
        EXPECT_TRUE(negada.recusou());
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("A Ordem de Produção não foi excluída: ")));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_PRODUCAO WHERE PDC_NumOP=7")).toInt(), 1);
        EXPECT_TRUE(logDoDia().mid(registrado).contains(QStringLiteral(".Excluir_OrdemProducao - Erro: "))) << logDoDia().toStdString();
    }

    // Opening a row shows that order in the editor.
    g->setRegistroAtual(0);
    mensagens::onNextModal(QStringLiteral("frmOrdemProducao"), [](QDialog* d) {
        EXPECT_EQ(static_cast<frmOrdemProducao*>(d)->txtNumOP->text(), QStringLiteral("7"));
    });
    emit g->abreLinha(0);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmOrdemProducao")));
}

// A number typed into the company list's search that no order number can be lists no order: never the
// company's orders stored without a number, which a search for 0 lists.
TEST_F(OrdemTeste, CompanyListSearchOfANumberNoOrderCanHaveListsNone)
{
    for (int n : {0, 5})
        executa(QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa) VALUES (%1, %2)").arg(n).arg(idEmpresa));
    auto* lista = Forms::get<frmListOrdemProd>(QStringLiteral("frmListOrdemProd"));
    lista->RecebeIdEmpresaOrdemProd(idEmpresa);
    const struct {
        const char* texto;
        const char* listadas;
    } buscas[] = {{"99999999999", ""}, {"2147483648", ""}, {"-2147483649", ""}, {"5", "5"}, {"0", "0"}};
    for (const auto& b : buscas) {
        lista->txtOP->setText(QString::fromLatin1(b.texto));
        lista->cmdBuscar_Click();
        QStringList n;
        for (const auto& l : lista->linhas())
            n << QString::number(l.NumOP);
        EXPECT_EQ(n.join(u','), QString::fromLatin1(b.listadas)) << b.texto;
    }
    Forms::unload(QStringLiteral("frmListOrdemProd"));
}

TEST_F(OrdemTeste, CompanyEditorOpensTheCompanysOrders)
{
    executa(QStringLiteral("INSERT INTO QVR_GRUPOS (NOMEGRUPO) VALUES ('')"));
    executa(QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_Grupo=1, EMP_CNPJ='011.222.333/0001-81'"));
    executa(QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa) VALUES (4, %1), (5, %2)")
                .arg(idEmpresa).arg(idEmpresa + 1));
    bolHabOrdemProducao = true;
    lngContextoTela = ctEmpresaEdit;
    auto* editor = dynamic_cast<frmEmpresasEdit*>(AbreEditorRegistro(aeEditar, idEmpresa));
    ASSERT_NE(editor, nullptr);
    mensagens::onNextModal(QStringLiteral("frmEmpresasEdit"), [&](QDialog*) {
        ASSERT_TRUE(editor->cmdOrdemProducao->isEnabled());
        mensagens::onNextModal(QStringLiteral("frmListOrdemProd"), [](QDialog* d) {
            auto* lista = static_cast<frmListOrdemProd*>(d);
            EXPECT_EQ(lista->windowTitle(), QString::fromUtf8("Ordens de Produção - Acme"));
            lista->BuscaOrdemProducao(QString());
            ASSERT_EQ(lista->linhas().size(), 1);
            EXPECT_EQ(lista->linhas()[0].NumOP, 4);
            EXPECT_EQ(lngContextoTela, ctOrdensProducao);
        });
        QTest::mouseClick(editor->cmdOrdemProducao, Qt::LeftButton);
        EXPECT_EQ(lngContextoTela, ctEmpresaEdit);
    });
    editor->exec();
}

// An order open in its editor is the same window the company's order list opens: going from the order
// to its contract, to the customer, to the customer's orders, and asking there for another order (a
// double click) or a new one ("Nova OP") leaves the open editor as it was, open on its own order with
// what was typed, and tells the user; nothing is written.
TEST_F(OrdemTeste, TheOrderOpenFurtherBackKeepsItsRecordAndInputWhenTheCompanysListOpensAnother)
{
    executa(QStringLiteral("INSERT INTO QVR_GRUPOS (NOMEGRUPO) VALUES ('')"));
    executa(QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_Grupo=1, EMP_CNPJ='011.222.333/0001-81'"));
    const long vizinha = insere(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia, EMP_RazaoSocial, EMP_Grupo) VALUES ('Beta', 'Beta SA', 1)"));
    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, IDEMPRESA_INST, "
                           "ID_PESSOA_CONTATO, DATA_INICIO_CONT, DATA_FINAL_CONT, DATA_BASE_REAJ, DATA_RESCISAO_CONT, DESCRICAO_CONT, "
                           "PLANO_CONT, QTDE_ITEM_1, TIPO_SERV_ITEM_1, PRECO_ADESAO_ITEM_1, PRECO_MENSAL_ITEM_1, TOTAL_MENSAL, TOTAL_ADESAO, "
                           "CONTROLLERID) VALUES (321, 0, 0, %1, %1, 0, '2024-01-10 00:00:00', '2027-01-10 00:00:00', '2024-01-10 00:00:00', "
                           "'2030-01-01 00:00:00', 'Monitoramento', 1, 1, 1, 450, 120.5, 120.5, 450, 0)").arg(idEmpresa));
    const auto ordem = [&](int numero, long empresa) {
        return insere(QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, PDC_Quantidade, PDC_NumContrato, "
                                     "PDC_Obs) VALUES (%1, %2, %3, 1, 321, 'Nada')").arg(numero).arg(empresa).arg(idGW));
    };
    const long id101 = ordem(101, idEmpresa);
    const long id102 = ordem(102, idEmpresa);
    ordem(200, vizinha);
    const QString antes = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_PRODUCAO ORDER BY PDC_IDOP"));
    bolHabOrdemProducao = true;
    for (const char* pedido : {"outra ordem", "nova ordem"}) {
        const bool nova = QLatin1String(pedido) == QLatin1String("nova ordem");
        mensagens::clear();
        bool chegou = false;
        auto* f = abreEditor(aeEditar, id101);
        ASSERT_NE(f, nullptr);
        mensagens::onNextModal(QStringLiteral("frmOrdemProducao"), [&](QDialog*) {
            f->txtObs->setPlainText(QStringLiteral("Entregar antes do dia 10"));
            mensagens::onNextModal(QStringLiteral("frmContratoMonit"), [&](QDialog* contrato) {
                auto* nome = contrato->findChild<QLineEdit*>(QStringLiteral("txtNomeFantasia"));
                ASSERT_NE(nome, nullptr);
                mensagens::onNextModal(QStringLiteral("frmEmpresasEdit"), [&](QDialog* e) {
                    auto* empresa = static_cast<frmEmpresasEdit*>(e);
                    ASSERT_TRUE(empresa->cmdOrdemProducao->isEnabled());
                    mensagens::onNextModal(QStringLiteral("frmListOrdemProd"), [&](QDialog* l) {
                        auto* lista = static_cast<frmListOrdemProd*>(l);
                        ASSERT_TRUE(QTest::qWaitForWindowActive(lista));
                        chegou = true;
                        if (nova)
                            lista->ButtonBar1->botao(QStringLiteral("NOVOOP"))->trigger();
                        else
                            clicaNaChave(lista->grid(), id102, true);
                        lista->close();
                    });
                    QTest::mouseClick(empresa->cmdOrdemProducao, Qt::LeftButton);
                    empresa->close();
                });
                QTest::mouseDClick(nome, Qt::LeftButton);
                contrato->close();
            });
            QTest::mouseDClick(f->lblContrato, Qt::LeftButton);
            EXPECT_EQ(Forms::find(QStringLiteral("frmOrdemProducao")), f) << pedido;
            ASSERT_TRUE(f->isVisible()) << pedido;
            EXPECT_EQ(f->txtNumOP->text(), QStringLiteral("101")) << pedido;
            EXPECT_EQ(f->txtObs->toPlainText(), QStringLiteral("Entregar antes do dia 10")) << pedido;
            f->reject();
        });
        f->exec();
        Forms::unload(QStringLiteral("frmOrdemProducao"));
        EXPECT_TRUE(chegou) << pedido;
        QStringList avisos;
        for (const auto& m : mensagens::shown())
            avisos << m.prompt;
        EXPECT_EQ(avisos, QStringList{QString::fromUtf8("A janela \"Detalhes da Ordem de Produção\" já está aberta: feche-a antes de abri-la de novo.")})
            << pedido;
        EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_PRODUCAO ORDER BY PDC_IDOP")), antes) << pedido;
    }
}

TEST_F(OrdemTeste, ANewOrderIsStoredWithItsNoticeOrNotAtAll)
{
    // Another order of the company stays as it is whatever happens to the new one.
    const long vizinha = insere(QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, PDC_Quantidade, "
                                               "PDC_Equip_Rest, PDC_IdAutor, PDC_IDFormaPagto, PDC_Baixa, PDC_Faturado) VALUES (40, ")
                                + QString::number(idEmpresa) + QStringLiteral(", ") + QString::number(idGW) + QStringLiteral(", 2, 2, ")
                                + QString::number(idAna) + QStringLiteral(", 1, 0, 0)"));
    const QString vizinhaAntes = coluna("PDC_NumOP", vizinha) + u'|' + coluna("PDC_Quantidade", vizinha) + u'|'
                                 + coluna("PDC_Equip_Rest", vizinha);
    const QString recusada = QString::fromUtf8("Não foi possível enviar email comunicando a emissão da Ordem de Produção: a Ordem de "
                                               "Produção não foi gravada.");
    const QString semDestinatario = QString::fromUtf8("Não foi possível enviar email comunicando a emissão da Ordem de Produção");
    const QString maisOPs = QStringLiteral("Desja incluir mais OPs para este cliente ? ");
    struct Caso {
        const char* nome;
        const char* coordenador;
        bool recusaAviso; // the database refuses the notice's row
        int ordens, avisos;
        const QString* mensagem; // the one word about the notice, or none
        bool pergunta;           // saved: the editor asks for another order
    };
    const Caso casos[] = {
        {"told", "producao@empresa.com.br", false, 1, 1, nullptr, true},
        {"nobody to tell: stored and said", "", false, 1, 0, &semDestinatario, true},
        {"notice refused: nothing stored", "producao@empresa.com.br", true, 0, 0, &recusada, false},
    };
    const QString arquivo = QDir(dbs.folder()).filePath(QStringLiteral("business.db"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        executa(QStringLiteral("DELETE FROM QVR_PRODUCAO WHERE PDC_IDOP<>") + QString::number(vizinha));
        executa(QStringLiteral("DELETE FROM QVR_NOVOSEMAILS"));
        if (c.recusaAviso)
            ExecutaNoArquivo(arquivo, GatilhoRecusa(QStringLiteral("INSERT"), QStringLiteral("QVR_NOVOSEMAILS")));
        strEmailCoordProd = QString::fromUtf8(c.coordenador);
        mensagens::clear();
        auto* f = abreEditor(aeNovo, 0);
        QPointer<frmOrdemProducao> p(f);
        mensagens::onNextModal(QStringLiteral("frmOrdemProducao"), [&](QDialog*) {
            escolhe(f->cboProduto, QStringLiteral("GW-01"));
            escolhe(f->cboAutor, QStringLiteral("ANA"));
            f->txtQtde->setText(QStringLiteral("3"));
            f->cboCondPgtoOp->setCurrentIndex(0);
            if (c.mensagem && c.pergunta)
                mensagens::queueAnswer(vbOK);
            mensagens::queueAnswer(vbNo); // no more orders
            QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
            // Not stored, the editor stays with what was typed.
            EXPECT_EQ(p && p->isVisible(), !c.pergunta);
        });
        f->exec();
        Forms::unload(QStringLiteral("frmOrdemProducao"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (c.recusaAviso)
            ExecutaNoArquivo(arquivo, QStringLiteral("DROP TRIGGER recusa"));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_PRODUCAO WHERE PDC_IDOP<>") + QString::number(vizinha)).toInt(), c.ordens);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")).toInt(), c.avisos);
        EXPECT_EQ(coluna("PDC_NumOP", vizinha) + u'|' + coluna("PDC_Quantidade", vizinha) + u'|' + coluna("PDC_Equip_Rest", vizinha),
                  vizinhaAntes);
        QStringList ditas;
        bool perguntou = false;
        for (const auto& m : mensagens::shown()) {
            if (m.prompt.contains(QString::fromUtf8("comunicando a emissão")))
                ditas << m.prompt;
            perguntou = perguntou || m.prompt == maisOPs;
        }
        EXPECT_EQ(ditas, c.mensagem ? QStringList{*c.mensagem} : QStringList{});
        EXPECT_EQ(perguntou, c.pergunta);
    }
}

// What the editor decided when it loaded the order - the quantity open because nothing was delivered
// yet, the prices open because nothing was invoiced - holds when it saves: another workstation's
// delivery or billing meanwhile refuses the save of a box it would have locked, with nothing written
// and the user told, and leaves a save of the remarks alone. What remains to deliver after a new
// quantity keeps the units already delivered out, as the row counts them when the save writes. The
// company's other order is never touched.
TEST_F(OrdemTeste, ANewQuantityKeepsWhatWasDeliveredAndALockDecidedAtLoadHoldsAtTheSave)
{
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    const long vizinha = insere(QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, PDC_Quantidade, "
                                               "PDC_Equip_Rest, PDC_IdAutor, PDC_IDFormaPagto, PDC_Baixa, PDC_Faturado) VALUES (40, %1, %2, "
                                               "2, 2, %3, 1, 0, 0)").arg(idEmpresa).arg(idGW).arg(idAna));
    const QString daVizinha = QStringLiteral("SELECT * FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(vizinha);
    const QString vizinhaAntes = despejo(dbs.business(), daVizinha);
    const QString entregue = QString::fromUtf8("Esta Ordem de Produção foi entregue por outro usuário: nada foi gravado.");
    const QString faturada = QString::fromUtf8("Esta Ordem de Produção foi faturada por outro usuário: nada foi gravado.");
    const struct {
        const char* nome;
        const char* outraFaz;   // the other workstation's change while the editor is open ("" none)
        const char* qtde;       // the quantity typed (nullptr: untouched)
        const char* preco;      // the product price typed (nullptr: untouched)
        QString aviso;          // the box told ("" none)
        const char* fica;       // PDC_Quantidade|PDC_Equip_Rest|PDC_Baixa|PDC_Preco_Prod|PDC_OBS_2 afterwards
        const char* erp = nullptr;   // the ERP order typed, which billing never locks (nullptr: untouched)
    } casos[] = {
        {"three of five delivered, raised to six", "", "6", nullptr, {}, "6|3|0|10|nova"},
        {"three of five delivered, lowered to four", "", "4", nullptr, {}, "4|1|0|10|nova"},
        {"lowered to what was delivered", "", "3", nullptr, {}, "3|0|0|10|nova"},
        {"lowered below what was delivered", "", "2", nullptr,
         QString::fromUtf8("A quantidade não pode ser menor que a já entregue (3): a Ordem de Produção não foi salva."), "5|2|0|10|"},
        {"one more delivered meanwhile, raised to six", "PDC_Equip_Rest=1", "6", nullptr, {}, "6|2|0|10|nova"},
        {"one more delivered meanwhile, lowered below", "PDC_Equip_Rest=1", "3", nullptr,
         QString::fromUtf8("Outro usuário registrou entregas desta Ordem de Produção: foram entregues 4, mais que a quantidade de 3. "
                           "Nada foi gravado."),
         "5|1|0|10|"},
        {"all delivered meanwhile, raised", "PDC_Equip_Rest=0, PDC_Baixa=1", "6", nullptr, entregue, "5|0|1|10|"},
        {"all delivered meanwhile, remarks only", "PDC_Equip_Rest=0, PDC_Baixa=1", nullptr, nullptr, {}, "5|0|1|10|nova"},
        {"invoiced meanwhile, price changed", "PDC_Faturado=1", nullptr, "12,00", faturada, "5|2|0|10|"},
        {"invoiced meanwhile, remarks only", "PDC_Faturado=1", nullptr, nullptr, {}, "5|2|0|10|nova"},
        {"invoiced meanwhile, ERP order typed", "PDC_Faturado=1", nullptr, nullptr, {}, "5|2|0|10|nova", "777"},
        {"deleted meanwhile, raised", "DELETE", "6", nullptr,
         QString::fromUtf8("Esta Ordem de Produção foi excluída por outro usuário: nada foi gravado."), "<none>|<none>|<none>|<none>|<none>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        executa(QStringLiteral("DELETE FROM QVR_PRODUCAO WHERE PDC_IDOP<>%1").arg(vizinha));
        const long id = insere(QStringLiteral(
            "INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, PDC_Quantidade, PDC_Equip_Rest, PDC_QtdEntregue, "
            "PDC_Preco_Prod, PDC_Preco_Serv, PDC_IDFormaPagto, PDC_Baixa, PDC_Faturado, PDC_IdAutor, PDC_OBS_2) "
            "VALUES (7, %1, %2, 5, 2, 3, 10, 1, 1, 0, 0, %3, '')").arg(idEmpresa).arg(idGW).arg(idAna));
        mensagens::clear();
        auto* f = abreEditor(aeEditar, id);
        mensagens::onNextModal(QStringLiteral("frmOrdemProducao"), [&](QDialog*) {
            ASSERT_TRUE(f->txtQtde->isEnabled());
            ASSERT_TRUE(f->txtPrecoProd->isEnabled());
            const QString muda = QLatin1String(c.outraFaz);
            if (muda == QLatin1String("DELETE"))
                ASSERT_TRUE(outra.execute(QStringLiteral("DELETE FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(id)));
            else if (!muda.isEmpty())
                ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_PRODUCAO SET %1 WHERE PDC_IDOP=%2").arg(muda).arg(id)));
            if (c.qtde)
                f->txtQtde->setText(QLatin1String(c.qtde));
            if (c.preco)
                f->txtPrecoProd->setText(QLatin1String(c.preco));
            if (c.erp)
                f->txtCodigoBaan->setText(QLatin1String(c.erp));
            f->txtObs->setPlainText(QStringLiteral("nova"));
            f->txtObs->setFocus();
            QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
            // A save refused leaves the editor with what was typed; one that wrote closes it. A quantity
            // below what was delivered is refused with the focus on it.
            const bool ficou = Forms::isLoaded(QStringLiteral("frmOrdemProducao")) && f->isVisible();
            EXPECT_EQ(ficou, !c.aviso.isEmpty());
            if (c.aviso.startsWith(QString::fromUtf8("A quantidade não pode ser menor")))
                EXPECT_TRUE(QTest::qWaitFor([&] { return f->focusWidget() == f->txtQtde; }, 1000));
            if (ficou)
                f->reject();
        });
        f->exec();
        Forms::unload(QStringLiteral("frmOrdemProducao"));
        QStringList ditas;
        for (const auto& m : mensagens::shown())
            ditas << m.prompt;
        EXPECT_EQ(ditas, c.aviso.isEmpty() ? QStringList{} : QStringList{c.aviso});
        EXPECT_EQ(QStringList({coluna("PDC_Quantidade", id), coluna("PDC_Equip_Rest", id), coluna("PDC_Baixa", id),
                               coluna("PDC_Preco_Prod", id), coluna("PDC_OBS_2", id)})
                      .join(u'|'),
                  QLatin1String(c.fica));
        if (c.erp)
            EXPECT_EQ(coluna("CODIGO_ERP", id), QLatin1String(c.erp));
        EXPECT_EQ(despejo(dbs.business(), daVizinha), vizinhaAntes);
    }
}

// A new order is stored for what it was handed and chose only while each still stands when it is
// stored: the company deleted, the author or product deleted or taken off the lists, the payment
// condition deleted, or the prices copied from the product changed by another workstation while the
// order is typed store nothing (no order, no notice, no number taken) and say what changed, and the
// editor stays with what was typed, without asking for another order. A name another workstation
// changed meanwhile is only named as it stands in the notice.
TEST_F(OrdemTeste, ANewOrderIsStoredOnlyForWhatStillStandsWhenItIsStored)
{
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    const long vizinha = insere(QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, PDC_Quantidade, "
                                               "PDC_Equip_Rest) VALUES (40, %1, %2, 2, 2)").arg(idEmpresa).arg(idGW));
    const QString daVizinha = QStringLiteral("SELECT * FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(vizinha);
    const QString vizinhaAntes = despejo(dbs.business(), daVizinha);
    const QString maisOPs = QStringLiteral("Desja incluir mais OPs para este cliente ? ");
    const QString empresa = QString::number(idEmpresa), autor = QString::number(idAna), gw = QString::number(idGW);
    const struct {
        const char* nome;
        QString faz, desfaz;   // the other workstation's change while the order is typed, and the world put back
        QString aviso;         // "" stored
        const char* nomeado;   // in the notice, when stored
    } casos[] = {
        {"company deleted", QStringLiteral("DELETE FROM QVR_EMPRESAS WHERE IDEMPRESA=") + empresa,
         QString::fromUtf8("INSERT INTO QVR_EMPRESAS (IDEMPRESA, EMP_NomeFantasia, EMP_RazaoSocial, EMP_Cidade, EMP_Estado) VALUES (")
             + empresa + QString::fromUtf8(", 'Acme', 'Acme Medições Ltda', 'Recife', 'PE')"),
         QString::fromUtf8("A empresa desta Ordem de Produção foi excluída por outro usuário: nada foi gravado."), nullptr},
        {"author deleted", QStringLiteral("DELETE FROM QVR_AUTORES WHERE IDAutor=") + autor,
         QStringLiteral("INSERT INTO QVR_AUTORES (IDAutor, AUT_Nome, AUT_STATUS) VALUES (") + autor + QStringLiteral(", 'ANA', 1)"),
         QString::fromUtf8("O autor escolhido foi excluído por outro usuário: nada foi gravado."), nullptr},
        {"author made inactive", QStringLiteral("UPDATE QVR_AUTORES SET AUT_STATUS=0 WHERE IDAutor=") + autor,
         QStringLiteral("UPDATE QVR_AUTORES SET AUT_STATUS=1 WHERE IDAutor=") + autor,
         QString::fromUtf8("O autor escolhido foi desativado por outro usuário: nada foi gravado."), nullptr},
        {"product deleted", QStringLiteral("DELETE FROM QVR_PRODUTOS WHERE IDPRODUTO=") + gw,
         QStringLiteral("INSERT INTO QVR_PRODUTOS (IDPRODUTO, COD_QVR_PROD, DESCRICAO_PROD, STATUS, PRECO_PRODUTO_PROD, PRECO_SERVICO_PROD, "
                        "IPI_PROD, ISS_PROD) VALUES (") + gw + QStringLiteral(", 'GW-01', 'Gateway', 1, 1000, 250.5, 5, 2)"),
         QString::fromUtf8("O produto escolhido foi excluído por outro usuário: nada foi gravado."), nullptr},
        {"product made inactive", QStringLiteral("UPDATE QVR_PRODUTOS SET STATUS=0 WHERE IDPRODUTO=") + gw,
         QStringLiteral("UPDATE QVR_PRODUTOS SET STATUS=1 WHERE IDPRODUTO=") + gw,
         QString::fromUtf8("O produto escolhido foi desativado por outro usuário: nada foi gravado."), nullptr},
        {"product's price changed", QStringLiteral("UPDATE QVR_PRODUTOS SET PRECO_SERVICO_PROD=260 WHERE IDPRODUTO=") + gw,
         QStringLiteral("UPDATE QVR_PRODUTOS SET PRECO_SERVICO_PROD=250.5 WHERE IDPRODUTO=") + gw,
         QString::fromUtf8("Os preços do produto escolhido foram alterados por outro usuário: nada foi gravado."), nullptr},
        {"product's rate changed", QStringLiteral("UPDATE QVR_PRODUTOS SET ISS_PROD=3 WHERE IDPRODUTO=") + gw,
         QStringLiteral("UPDATE QVR_PRODUTOS SET ISS_PROD=2 WHERE IDPRODUTO=") + gw,
         QString::fromUtf8("Os preços do produto escolhido foram alterados por outro usuário: nada foi gravado."), nullptr},
        {"payment condition deleted", QStringLiteral("DELETE FROM BaaN_condicao_pgto WHERE id=2"),
         QString::fromUtf8("INSERT INTO BaaN_condicao_pgto (id, BaaN_Code, description, days, sap_code) VALUES (2, 'B00', 'À vista', 0, 'Z000')"),
         QString::fromUtf8("A forma de pagamento escolhida foi excluída por outro usuário: nada foi gravado."), nullptr},
        {"company renamed", QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_NomeFantasia='Acme Nova' WHERE IDEMPRESA=") + empresa,
         QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_NomeFantasia='Acme' WHERE IDEMPRESA=") + empresa, {}, "Cliente : Acme NovavbCrLf"},
        {"author renamed", QStringLiteral("UPDATE QVR_AUTORES SET AUT_Nome='ANA MARIA' WHERE IDAutor=") + autor,
         QStringLiteral("UPDATE QVR_AUTORES SET AUT_Nome='ANA' WHERE IDAutor=") + autor, {}, "vbCrLfANA MARIA cadastrou"},
        {"product code changed", QStringLiteral("UPDATE QVR_PRODUTOS SET COD_QVR_PROD='GW-02' WHERE IDPRODUTO=") + gw,
         QStringLiteral("UPDATE QVR_PRODUTOS SET COD_QVR_PROD='GW-01' WHERE IDPRODUTO=") + gw, {}, "Produto : GW-02vbCrLf"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        executa(QStringLiteral("DELETE FROM QVR_NUMERACAO"));
        mensagens::clear();
        auto* f = abreEditor(aeNovo, 0);
        QPointer<frmOrdemProducao> p(f);
        mensagens::onNextModal(QStringLiteral("frmOrdemProducao"), [&](QDialog*) {
            escolhe(f->cboProduto, QStringLiteral("GW-01"));
            escolhe(f->cboAutor, QStringLiteral("ANA"));
            f->txtQtde->setText(QStringLiteral("3"));
            f->cboCondPgtoOp->setCurrentIndex(f->cboCondPgtoOp->findText(QString::fromUtf8("À vista")));
            ASSERT_TRUE(outra.execute(c.faz));
            if (c.aviso.isEmpty())
                mensagens::queueAnswer(vbNo); // no more orders
            QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
            EXPECT_EQ(p && p->isVisible(), !c.aviso.isEmpty());
            if (p && p->isVisible()) {
                EXPECT_EQ(f->txtQtde->text(), QStringLiteral("3"));
                f->reject();
            }
        });
        f->exec();
        Forms::unload(QStringLiteral("frmOrdemProducao"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList ditas;
        for (const auto& m : mensagens::shown())
            ditas << m.prompt;
        const QString novas = QStringLiteral(" FROM QVR_PRODUCAO WHERE PDC_IDOP<>%1").arg(vizinha);
        if (c.aviso.isEmpty()) {
            EXPECT_EQ(ditas, QStringList{maisOPs});
            EXPECT_EQ(valor(QStringLiteral("SELECT PDC_NumOP") + novas).toInt(), 41);
            EXPECT_EQ(valor(QStringLiteral("SELECT PDC_IDEmpresa") + novas).toLongLong(), idEmpresa);
            EXPECT_TRUE(valor(QStringLiteral("SELECT TXTMENSAGEM FROM QVR_NOVOSEMAILS")).toString().contains(QString::fromUtf8(c.nomeado)))
                << valor(QStringLiteral("SELECT TXTMENSAGEM FROM QVR_NOVOSEMAILS")).toString().toStdString();
        } else {
            EXPECT_EQ(ditas, QStringList{c.aviso});
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*)") + novas).toInt(), 0);
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")).toInt(), 0);
            // No number was taken for it.
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_NUMERACAO")).toInt(), 0);
        }
        EXPECT_EQ(despejo(dbs.business(), daVizinha), vizinhaAntes);
        executa(QStringLiteral("DELETE") + novas);
        executa(QStringLiteral("DELETE FROM QVR_NOVOSEMAILS"));
        executa(c.desfaz);
    }
}
