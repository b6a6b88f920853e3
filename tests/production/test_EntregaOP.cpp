// Delivery of a production order from its editor: the order and delivery rows, the delivery and
// billing e-mails, the VIP-pass contract made and undone, the gateway linked in both databases, and
// the deletion of an order with its deliveries.
#include "AoEnviar.h"
#include "ArquivoBanco.h"
#include "Despejo.h"
#include "ProducaoTeste.h"

#include "billing/invoices/modCondPgto.h"
#include "contracts/franchise/frmContratoAnexo.h"
#include "contracts/registry/modTelaContrato.h"
#include "contracts/registry/modTiposServicos.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "production/frmBaixaOP.h"
#include "production/frmOrdemProducao.h"
#include "production/modOrdemProducao.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <optional>
#include <sqlite3.h>
#include "ConsultaFeita.h"

namespace {

class EntregaOP : public ProducaoTeste {
protected:
    void SetUp() override
    {
        ProducaoTeste::SetUp();
        strEmailEntregaOP = QStringLiteral("entregas@quorvane.com");
        strEmailGerencia = QStringLiteral("gerencia@quorvane.com");
        strEmailCoordProd = QStringLiteral("producao@quorvane.com");
        strEmailUsuario = QStringLiteral("gerencia@quorvane.com");
        varEmailContratoLib = QVariant();
        vip = bolUsaPasseVip;
        bolUsaPasseVip = false;
        idAna = insere(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_STATUS) VALUES ('ANA', 1)"));
        // The conditions are read once per run: the same ones as the other order tests.
        executa(QStringLiteral("INSERT INTO BaaN_condicao_pgto (id, BaaN_Code, description, days, sap_code) "
                               "VALUES (1, 'B30', '30 dias', 30, 'Z030')"));
        executa(QString::fromUtf8("INSERT INTO BaaN_condicao_pgto (id, BaaN_Code, description, days, sap_code) "
                                  "VALUES (2, 'B00', 'À vista', 0, 'Z000')"));
        idGW = produto(QStringLiteral("GW-01"), QStringLiteral("Gateway"), 1, QStringLiteral("1000, 250.5, 5, 2"));
        idEmpresa = insere(QString::fromUtf8("INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia, EMP_RazaoSocial, EMP_Cidade, EMP_Estado, "
                                             "EMP_Endereco, EMP_EnderecoNumero) VALUES ('Acme', 'Acme Medições Ltda', 'Recife', "
                                             "'PE', 'Rua A', '10')"));
        executa(QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Principal, Cont_Email, Cont_Telefone) VALUES (%1, "
                               "'Bia', 1, 'bia@acme.com', '(81) 3333.4444')")
                    .arg(idEmpresa));
        executa(QString::fromUtf8("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico) VALUES ('Telemedição com gateway')"));
        BuscaTiposServicos(ConsultaFeita());
    }
    void TearDown() override
    {
        bolUsaPasseVip = vip;
        ProducaoTeste::TearDown();
    }

    long ordem(long numero, long quantidade, long restante, const QDate& data = QDate(2024, 3, 15), long baixa = 0, long faturado = 0)
    {
        return insere(QStringLiteral(
                          "INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, PDC_Quantidade, PDC_Equip_Rest, "
                          "PDC_Preco_Prod, PDC_Preco_Serv, PDC_IPI, PDC_ISS, PDC_Dolar, PDC_Data_Pedido, PDC_IdAutor, PDC_IDFormaPagto, "
                          "PDC_Prioridade, PDC_Prazo_Entrega, PDC_Pedido, PDC_Vendedor, PDC_Baixa, PDC_Faturado, PDC_NumContrato, "
                          "CODIGO_ERP) VALUES (%1, %2, %3, %4, %5, 1000, 250.5, 5, 2, 2.89, '%6 00:00:00', %7, 1, 2, 30, "
                          "'PC-1', 'Rui', %8, %9, 0, 'OV123')")
                          .arg(numero)
                          .arg(idEmpresa)
                          .arg(idGW)
                          .arg(quantidade)
                          .arg(restante)
                          .arg(data.toString(QStringLiteral("yyyy-MM-dd")))
                          .arg(idAna)
                          .arg(baixa)
                          .arg(faturado));
    }

    // Opens the order in its editor; `acao` runs while the editor is shown.
    void naOrdem(long idOP, const std::function<void(frmOrdemProducao*)>& acao)
    {
        lngContextoTela = ctOrdensProducao;
        auto* f = dynamic_cast<frmOrdemProducao*>(AbreEditorRegistro(aeEditar, idOP));
        ASSERT_NE(f, nullptr);
        f->RecebeIdEmpresaOP(idEmpresa);
        mensagens::onNextModal(QStringLiteral("frmOrdemProducao"), [&](QDialog* d) { acao(static_cast<frmOrdemProducao*>(d)); });
        f->exec();
        Forms::unload(QStringLiteral("frmOrdemProducao"));
    }
    // "&Entregar" with the dialog filled by `preenche` and then saved (or cancelled); `depois` runs in
    // the editor once the delivery is dealt with, and the editor is closed if it is still open.
    void entrega(long idOP, const std::function<void(frmBaixaOP*)>& preenche, bool salva = true,
                 const std::function<void(frmOrdemProducao*)>& depois = {})
    {
        naOrdem(idOP, [&](frmOrdemProducao* f) {
            mensagens::onNextModal(QStringLiteral("frmBaixaOP"), [&](QDialog* d) {
                auto* b = static_cast<frmBaixaOP*>(d);
                // Shown and active first, so that its activation (which presets the quantity) is over.
                EXPECT_TRUE(QTest::qWaitForWindowActive(b, 2000));
                b->Form_Activate();
                preenche(b);
                (salva ? b->cmdSalvar : b->cmdCancelar)->click();
            });
            ASSERT_TRUE(f->cmdBaixar->isVisible());
            ASSERT_TRUE(f->cmdBaixar->isEnabled());
            f->cmdBaixar->click();
            if (!depois)
                return;
            depois(f);
            if (Forms::isLoaded(QStringLiteral("frmOrdemProducao")) && f->isVisible())
                f->reject();
        });
    }
    // "&Entregar" of one unit to the dialog's only contract with gateway `gw`: `antes` runs in the
    // dialog just before its "&Salvar", `depois` in the editor once the delivery is dealt with.
    void entregaComGateway(long idOP, long gw, const std::function<void(frmBaixaOP*)>& antes,
                           const std::function<void(frmOrdemProducao*)>& depois)
    {
        entrega(
            idOP,
            [&](frmBaixaOP* b) {
                b->cboContrato->setCurrentIndex(0);
                b->lngIdController = gw;
                b->txtQtdeBaixa->setText(QStringLiteral("1"));
                if (antes)
                    antes(b);
            },
            true, depois);
    }
    QVariant portal(const QString& sql)
    {
        auto rs = dbs.portal().openRecordset(sql);
        return rs->eof() ? QVariant() : rs->field(0).value();
    }
    QStringList emails(const QString& coluna)
    {
        QStringList l;
        auto rs = dbs.business().openRecordset(QStringLiteral("SELECT %1 FROM QVR_NOVOSEMAILS ORDER BY IDEMAIL").arg(coluna));
        for (; !rs->eof(); rs->moveNext())
            l << rs->field(0).toString();
        return l;
    }

    bool vip = false;
    long idAna = 0, idGW = 0, idEmpresa = 0;
};

} // namespace

TEST_F(EntregaOP, DeliveriesWriteTheOrderTheDeliveryRowAndTheirEmails)
{
    const struct {
        long restante;
        const char* quantidade;
        const char* data;
        long restaDepois;
        bool baixa;
    } casos[] = {
        {5, "3", "10/01/2025", 2, false},
        {2, "2", "11/01/2025", 0, true},
    };
    long numero = 100;
    for (const auto& c : casos) {
        SCOPED_TRACE(numero);
        executa(QStringLiteral("DELETE FROM QVR_NOVOSEMAILS"));
        const long id = ordem(++numero, 5, c.restante);
        entrega(id, [&](frmBaixaOP* d) {
            d->txtQtdeBaixa->setText(QLatin1String(c.quantidade));
            d->txtDataBaixa->setText(QLatin1String(c.data));
            d->txtNumSerie->setText(QStringLiteral(" 77'01 "));
        });
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmBaixaOP")));
        EXPECT_EQ(intBotaoBaixaOP, 0);
        auto o = dbs.business().openRecordset(QStringLiteral("SELECT * FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(id));
        EXPECT_EQ(o->field(QStringLiteral("PDC_Equip_Rest")).toLong(), c.restaDepois);
        EXPECT_EQ(o->field(QStringLiteral("PDC_Baixa")).toLong(), c.baixa ? 1 : 0);
        EXPECT_EQ(o->field(QStringLiteral("PDC_QtdEntregue")).toLong(), QByteArray(c.quantidade).toLong());
        EXPECT_EQ(o->field(QStringLiteral("PDC_Data_Entrega")).isNull(), !c.baixa);
        o.reset();
        auto e = dbs.business().openRecordset(QStringLiteral("SELECT * FROM QVR_ENTREGAS WHERE PDC_NumOP=%1").arg(numero));
        ASSERT_FALSE(e->eof());
        EXPECT_EQ(e->field(QStringLiteral("PDC_QtdEntregue")).toLong(), QByteArray(c.quantidade).toLong());
        EXPECT_EQ(e->field(QStringLiteral("PDC_Equip_Rest")).toLong(), c.restaDepois);
        EXPECT_EQ(e->field(QStringLiteral("PDC_Quantidade")).toLong(), 5);
        EXPECT_EQ(e->field(QStringLiteral("PDC_NumSerie")).toString(), QStringLiteral("77'01"));
        EXPECT_EQ(e->field(QStringLiteral("PDC_Baixa")).toLong(), 1);
        EXPECT_EQ(e->field(QStringLiteral("PDC_Faturado")).toLong(), 1);
        EXPECT_DOUBLE_EQ(e->field(QStringLiteral("PDC_Dolar")).toDouble(), 2.89);
        EXPECT_EQ(e->field(QStringLiteral("PDC_NotaFiscal")).toString(), QStringLiteral("BAAN"));
        EXPECT_EQ(e->field(QStringLiteral("CODIGO_ERP")).toString().trimmed(), QStringLiteral("OV123"));
        EXPECT_EQ(e->field(QStringLiteral("PDC_Data_Entrega")).toDateTime().date(), rt::CDate(QString::fromLatin1(c.data))->date());
        EXPECT_EQ(e->field(QStringLiteral("PDC_Data_Fatura")).toDateTime().date(), rt::CDate(QString::fromLatin1(c.data))->date());
        EXPECT_EQ(e->field(QStringLiteral("PDC_IdAutor")).toLong(), idAna);
        EXPECT_EQ(e->field(QStringLiteral("PDC_IDFormaPagto")).toLong(), 1);
        EXPECT_DOUBLE_EQ(e->field(QStringLiteral("PDC_Preco_Serv")).toDouble(), 250.5);
        e.reset();
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS WHERE PDC_NumOP=%1").arg(numero)).toInt(), 1);
    }

    // The last delivery's two e-mails, word for word (the delivery mail carries the time it was sent).
    const QString q = QStringLiteral("vbCrLf");
    const QStringList assuntos = emails(QStringLiteral("ASSUNTO"));
    EXPECT_EQ(assuntos, (QStringList{QStringLiteral("OP 102 entregue - R$ 2.501,00"), QStringLiteral("Faturamento OP 102 - R$ 2.501,00")}));
    const QStringList corpos = emails(QStringLiteral("TXTMENSAGEM"));
    ASSERT_EQ(corpos.size(), 2);
    EXPECT_EQ(corpos.at(1), q + QStringLiteral("Registramos o faturamento abaixo:") + q + q + QStringLiteral("OP num. : 102") + q
                                + QStringLiteral("Data    : 11/01/2025") + q + QStringLiteral("Cliente : Acme") + q
                                + QString::fromUtf8("R.Social: Acme Medições Ltda") + q + QStringLiteral("Quant.  : 2") + q
                                + QStringLiteral("Produto : GW-01") + q + QStringLiteral("Valor   : R$ 2.501,00") + q + q);
    EXPECT_TRUE(corpos.at(0).startsWith(q + QStringLiteral("Registramos a entrega da OP abaixo:") + q + q + QStringLiteral("OP num. : 102")
                                        + q + QStringLiteral("Data    : ")));
    EXPECT_TRUE(corpos.at(0).endsWith(QStringLiteral("Cliente : Acme") + q + QString::fromUtf8("R.Social: Acme Medições Ltda") + q
                                      + QStringLiteral("Quant.  : 2") + q + QStringLiteral("Produto : GW-01") + q
                                      + QStringLiteral("Valor   : R$ 2.501,00") + q + q + q));
    const QStringList para = emails(QStringLiteral("TXTEMAIL"));
    EXPECT_TRUE(para.contains(QStringLiteral("gerencia@quorvane.com")));
    EXPECT_TRUE(para.contains(QStringLiteral("entregas@quorvane.com")));

    // Cancelling records nothing.
    const long id = ordem(200, 3, 3);
    entrega(id, [](frmBaixaOP* d) { d->txtQtdeBaixa->setText(QStringLiteral("1")); }, false);
    EXPECT_EQ(valor(QStringLiteral("SELECT PDC_Equip_Rest FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(id)).toInt(), 3);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS WHERE PDC_NumOP=200")).toInt(), 0);
}

// Another workstation corrects the order while its editor is open: the delivery row, born billed, and
// its notices take the order as it stands when the delivery is made (the product's price and the
// salesman corrected), and what this user typed in the editor (the service's price) as typed; the
// other order stays as it was.
TEST_F(EntregaOP, TheDeliveryTakesTheOrderAsItStandsAndWhatTheUserTyped)
{
    const long id = ordem(120, 5, 5);
    const long vizinha = ordem(121, 5, 5);
    const QString daVizinha = QStringLiteral("SELECT * FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(vizinha);
    const QString vizinhaAntes = despejo(dbs.business(), daVizinha);
    db::Connection outra;
    outra.open(dbs.connectionString(QStringLiteral("business")));
    ASSERT_TRUE(outra.isOpen());
    naOrdem(id, [&](frmOrdemProducao* f) {
        f->txtPrecoServ->setText(QStringLiteral("300,00"));
        ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_Preco_Prod=900, PDC_Vendedor='Ivo' WHERE PDC_IDOP=%1").arg(id)));
        mensagens::onNextModal(QStringLiteral("frmBaixaOP"), [&](QDialog* d) {
            auto* b = static_cast<frmBaixaOP*>(d);
            // The activation is run below whether or not the window manager made it active.
            (void)QTest::qWaitForWindowActive(b, 2000);
            b->Form_Activate();
            b->txtQtdeBaixa->setText(QStringLiteral("2"));
            b->txtDataBaixa->setText(QStringLiteral("10/01/2025"));
            b->cmdSalvar->click();
        });
        f->cmdBaixar->click();
    });
    auto e = dbs.business().openRecordset(QStringLiteral("SELECT PDC_Preco_Prod, PDC_Preco_Serv, PDC_Vendedor, PDC_Faturado, PDC_IDProduto, "
                                                         "PDC_IDEmpresa, PDC_NumOP FROM QVR_ENTREGAS WHERE PDC_NumOP=120"));
    ASSERT_FALSE(e->eof());
    EXPECT_DOUBLE_EQ(e->field(0).toDouble(), 900);
    EXPECT_DOUBLE_EQ(e->field(1).toDouble(), 300);
    EXPECT_EQ(e->field(2).toString(), QStringLiteral("Ivo"));
    EXPECT_EQ(e->field(3).toLong(), 1);
    EXPECT_EQ(e->field(4).toLong(), idGW);
    EXPECT_EQ(e->field(5).toLong(), idEmpresa);
    EXPECT_EQ(e->field(6).toLong(), 120);
    e.reset();
    // (900 + 300) x 2, in both notices.
    EXPECT_EQ(emails(QStringLiteral("ASSUNTO")),
              (QStringList{QStringLiteral("OP 120 entregue - R$ 2.400,00"), QStringLiteral("Faturamento OP 120 - R$ 2.400,00")}));
    EXPECT_EQ(despejo(dbs.business(), daVizinha), vizinhaAntes);
}

// Another workstation renumbers the order, renames its company and corrects its ERP code while its
// editor is open: the delivery row and its notices take them as stored. An order it bills, or whose
// author or product it deletes, takes no delivery: told, nothing written. The other order stays.
TEST_F(EntregaOP, TheDeliveryNamesTheOrderAsStoredAndRefusesOneBilledOrLeftWithoutItsRecords)
{
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    const long vizinha = ordem(129, 5, 5);
    const QString daVizinha = QStringLiteral("SELECT * FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(vizinha);
    const QString vizinhaAntes = despejo(dbs.business(), daVizinha);
    const auto entregaUma = [&](long id, const QString& mudanca) {
        naOrdem(id, [&](frmOrdemProducao* f) {
            for (const QString& sql : mudanca.split(u';'))
                ASSERT_TRUE(outra.execute(sql.arg(id))) << sql.toStdString();
            mensagens::onNextModal(QStringLiteral("frmBaixaOP"), [&](QDialog* d) {
                auto* b = static_cast<frmBaixaOP*>(d);
                (void)QTest::qWaitForWindowActive(b, 2000);
                b->Form_Activate();
                b->txtQtdeBaixa->setText(QStringLiteral("2"));
                b->txtDataBaixa->setText(QStringLiteral("10/01/2025"));
                b->cmdSalvar->click();
            });
            f->cmdBaixar->click();
        });
    };
    const long id = ordem(125, 5, 5);
    entregaUma(id, QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_NumOP=126, CODIGO_ERP='OV9' WHERE PDC_IDOP=%1;"
                                  "UPDATE QVR_EMPRESAS SET EMP_NomeFantasia='Acme Nova' WHERE IDEMPRESA=") + QString::number(idEmpresa));
    auto e = dbs.business().openRecordset(QStringLiteral("SELECT PDC_NumOP, CODIGO_ERP FROM QVR_ENTREGAS WHERE PDC_QtdEntregue=2"));
    ASSERT_FALSE(e->eof());
    EXPECT_EQ(e->field(0).toLong(), 126);
    EXPECT_EQ(e->field(1).toString().trimmed(), QStringLiteral("OV9"));
    e.reset();
    const QStringList assuntos = emails(QStringLiteral("ASSUNTO"));
    ASSERT_EQ(assuntos.size(), 2);
    EXPECT_TRUE(assuntos[0].startsWith(QStringLiteral("OP 126 entregue"))) << assuntos[0].toStdString();
    for (const QString& corpo : emails(QStringLiteral("TXTMENSAGEM")))
        EXPECT_TRUE(corpo.contains(QStringLiteral("Acme Nova"))) << corpo.toStdString();

    const struct {
        const char* mudanca;
        const char* aviso;
    } recusas[] = {
        {"UPDATE QVR_PRODUCAO SET PDC_Faturado=1 WHERE PDC_IDOP=%1", "Esta ordem de produção foi faturada"},
        {"UPDATE QVR_PRODUCAO SET PDC_IdAutor=9999 WHERE PDC_IDOP=%1", "O autor desta ordem de produção foi excluído"},
        {"UPDATE QVR_PRODUCAO SET PDC_IDProduto=9999 WHERE PDC_IDOP=%1", "O produto desta ordem de produção foi excluído"},
    };
    long numero = 130;
    for (const auto& k : recusas) {
        SCOPED_TRACE(k.mudanca);
        const long outraOrdem = ordem(++numero, 5, 5);
        const QString antes = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_ENTREGAS"));
        const QStringList emailsAntes = emails(QStringLiteral("IDEMAIL"));
        entregaUma(outraOrdem, QString::fromLatin1(k.mudanca));
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(k.aviso) + QString::fromUtf8(" por outro usuário: a entrega não foi registrada."));
        EXPECT_EQ(valor(QStringLiteral("SELECT PDC_Equip_Rest FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(outraOrdem)).toInt(), 5);
        EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_ENTREGAS")), antes);
        EXPECT_EQ(emails(QStringLiteral("IDEMAIL")), emailsAntes);
    }
    EXPECT_EQ(despejo(dbs.business(), daVizinha), vizinhaAntes);
}

// An order with more than a thousand units left: the dialog offers the remaining quantity as the
// order shows it ("1.500"), and a quantity typed key by key as numbers are written ("1.000,00") is
// delivered whole; a fraction is refused by name and nothing is written. The company's other order
// stays as it was.
TEST_F(EntregaOP, AQuantityInThousandsIsDeliveredAsTypedAndAFractionIsRefused)
{
    const long id = ordem(300, 2000, 1500);
    const long vizinha = ordem(301, 2000, 1500);
    const QString daOrdem = QStringLiteral("SELECT * FROM QVR_PRODUCAO WHERE PDC_IDOP=%1");
    const QString vizinhaAntes = despejo(dbs.business(), daOrdem.arg(vizinha));
    const auto digita = [](frmBaixaOP* b, const char* texto) {
        b->txtQtdeBaixa->setFocus();
        b->txtQtdeBaixa->selectAll();
        QTest::keyClick(b->txtQtdeBaixa, Qt::Key_Delete);
        QTest::keyClicks(b->txtQtdeBaixa, QString::fromLatin1(texto));
        b->txtDataBaixa->setText(QStringLiteral("10/01/2025"));
    };

    // A fraction: refused by name in the dialog, which stays; then cancelled, nothing written.
    const QString ordemAntes = despejo(dbs.business(), daOrdem.arg(id));
    mensagens::clear();
    entrega(id, [&](frmBaixaOP* b) {
        EXPECT_EQ(b->txtQtdeBaixa->text(), QStringLiteral("1.500"));
        digita(b, "1000,5");
        b->cmdSalvar->click();
        EXPECT_TRUE(b->isVisible());
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Valor inválido no campo Quantidade !!!\r\nInforme um número inteiro."));
    }, false);
    EXPECT_EQ(despejo(dbs.business(), daOrdem.arg(id)), ordemAntes);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS WHERE PDC_NumOP=300")).toInt(), 0);

    entrega(id, [&](frmBaixaOP* b) { digita(b, "1.000,00"); });
    EXPECT_EQ(valor(QStringLiteral("SELECT PDC_Equip_Rest FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(id)).toInt(), 500);
    EXPECT_EQ(valor(QStringLiteral("SELECT PDC_QtdEntregue FROM QVR_ENTREGAS WHERE PDC_NumOP=300")).toInt(), 1000);
    EXPECT_EQ(despejo(dbs.business(), daOrdem.arg(vizinha)), vizinhaAntes);
}

TEST_F(EntregaOP, VipPassIsMadeBeforeTheDialogAndUndoneByItsIdWhenCancelled)
{
    executa(QStringLiteral("UPDATE QVR_PRODUTOS SET gerapassevip=1 WHERE IDPRODUTO=%1").arg(idGW));
    bolUsaPasseVip = true;
    const QDate hoje = QDate::currentDate();
    const struct {
        QDate pedido;
        double mensal;
        long dias;
    } casos[] = {
        {QDate(2008, 7, 31), 108.33, 730},
        {QDate(2008, 8, 1), 216.66, 365},
    };
    long numero = 300;
    for (const auto& c : casos) {
        SCOPED_TRACE(numero);
        const long id = ordem(++numero, 2, 2, c.pedido);
        long preset = -1;
        QVariantList passe;
        entrega(
            id,
            [&](frmBaixaOP* d) {
                preset = d->lngNumContrato;
                auto rs = dbs.business().openRecordset(
                    QStringLiteral("SELECT DESCRICAO_CONT, TOTAL_MENSAL, Dias_Demonstracao, DATA_INICIO_CONT, DATA_FINAL_CONT, NUM_OP, "
                                   "PROFORMA, PROPRIEDADE_EQPTOS, INSTALACAO_QVR, TOTAL_ADESAO FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=%1")
                        .arg(d->lngNumContrato));
                if (!rs->eof())
                    for (int i = 0; i < 10; ++i)
                        passe << rs->field(i).value();
            },
            false);
        ASSERT_GT(preset, 0);
        ASSERT_EQ(passe.size(), 10);
        EXPECT_EQ(passe[0].toString(), QStringLiteral("Passe VIP - ACME"));
        EXPECT_DOUBLE_EQ(passe[1].toDouble(), c.mensal);
        EXPECT_EQ(passe[2].toLongLong(), c.dias);
        EXPECT_EQ(passe[3].toDateTime().date(), hoje);
        EXPECT_EQ(passe[4].toDateTime().date(), hoje.addMonths(12).addDays(-1));
        EXPECT_EQ(passe[5].toLongLong(), numero);
        EXPECT_EQ(passe[6].toLongLong(), 1);
        EXPECT_EQ(passe[7].toLongLong(), 1);
        EXPECT_EQ(passe[8].toLongLong(), 0);
        EXPECT_DOUBLE_EQ(passe[9].toDouble(), 0);
        // Cancelled: the pass and the order's pointer to it are gone.
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE NUM_OP=%1").arg(numero)).toInt(), 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT PDC_NumContrato FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(id)).toInt(), 0);
    }

    // Saved: the pass stays, serves the delivery, and the order points to it.
    const long id = ordem(400, 2, 2, QDate(2024, 1, 1));
    long passe = 0;
    entrega(id, [&](frmBaixaOP* d) {
        passe = d->lngNumContrato;
        d->txtQtdeBaixa->setText(QStringLiteral("1"));
    });
    ASSERT_GT(passe, 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE NUM_OP=400")).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT PDC_NumContrato FROM QVR_ENTREGAS WHERE PDC_NumOP=400")).toLongLong(), passe);
    // One pass per ordered unit: the second unit earns the second pass, then no more.
    executa(QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_Equip_Rest=2 WHERE PDC_IDOP=%1").arg(id));
    long segundo = 0, terceiro = -1;
    entrega(id, [&](frmBaixaOP* d) { segundo = d->lngNumContrato; d->txtQtdeBaixa->setText(QStringLiteral("1")); });
    entrega(id, [&](frmBaixaOP* d) { terceiro = d->lngNumContrato; d->txtQtdeBaixa->setText(QStringLiteral("1")); });
    EXPECT_GT(segundo, passe);
    EXPECT_EQ(terceiro, 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE NUM_OP=400")).toInt(), 2);

    // Without VIP passes, or for a product that earns none (beside one that does), the dialog opens with no
    // contract.
    bolUsaPasseVip = false;
    long semPasse = -1;
    entrega(ordem(500, 1, 1), [&](frmBaixaOP* d) { semPasse = d->lngNumContrato; }, false);
    EXPECT_EQ(semPasse, 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE NUM_OP=500")).toInt(), 0);
    bolUsaPasseVip = true;
    executa(QStringLiteral("UPDATE QVR_PRODUTOS SET gerapassevip=0 WHERE IDPRODUTO=%1").arg(idGW));
    executa(QStringLiteral("UPDATE QVR_PRODUTOS SET gerapassevip=1 WHERE IDPRODUTO=%1")
                .arg(produto(QStringLiteral("VIP-02"), QStringLiteral("Gateway com passe"))));
    // Nor does it need the count of the order's passes: one that cannot be read stops nothing.
    std::optional<LeituraNegada> negada(std::in_place, dbs.business(), QStringList{QStringLiteral("QVR_CONTRATOS.NUM_OP")});
    semPasse = -1;
    entrega(ordem(510, 1, 1), [&](frmBaixaOP* d) {
        negada.reset();
        semPasse = d->lngNumContrato;
    }, false);
    EXPECT_EQ(semPasse, 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE NUM_OP=510")).toInt(), 0);
}

TEST_F(EntregaOP, AVipPassThatCouldNotBeCheckedOpensNoDelivery)
{
    executa(QStringLiteral("UPDATE QVR_PRODUTOS SET gerapassevip=1 WHERE IDPRODUTO=%1").arg(idGW));
    bolUsaPasseVip = true;
    const long id = ordem(410, 2, 2);
    // One pass was made for the first unit already.
    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, NUM_OP) VALUES (9000, 0, 410)"));
    const QString antes = valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS")).toString()
                          + valor(QStringLiteral("SELECT PDC_NumContrato FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(id)).toString();
    // Read as "earns no pass" the unit would go without one; as "no pass yet" it would get a second;
    // without the company's name the pass would be named after nobody, without a number stored under
    // none.
    const QString ganha = QString::fromUtf8("Não foi possível ler se a entrega ganha um Passe VIP: a entrega não foi aberta.");
    const struct {
        const char* coluna;
        QString aviso;
    } leituras[] = {{"QVR_PRODUTOS.gerapassevip", ganha},
                    {"QVR_CONTRATOS.NUM_OP", ganha},
                    {"QVR_EMPRESAS.EMP_NomeFantasia",
                     QString::fromUtf8("Não foi possível ler a empresa da ordem de produção: a entrega não foi aberta.")},
                    {"QVR_NUMEROS_CONTRATOS.NUM_CONTRATO_CONT",
                     QString::fromUtf8("Não foi possível obter o número do contrato do Passe VIP: a entrega não foi aberta.")}};
    for (const auto& l : leituras) {
        SCOPED_TRACE(l.coluna);
        mensagens::clear();
        bool abriu = false;
        naOrdem(id, [&](frmOrdemProducao* f) {
            LeituraNegada negada(dbs.business(), {QString::fromLatin1(l.coluna)}, 1);
            // A delivery opened all the same is closed at once, so that it is seen, not waited on.
            mensagens::onNextModal(QStringLiteral("frmBaixaOP"), [&](QDialog* d) {
                abriu = true;
                static_cast<frmBaixaOP*>(d)->cmdCancelar_Click();
            });
            f->cmdBaixar->click();
            EXPECT_TRUE(negada.recusou());
        });
        EXPECT_FALSE(abriu);
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmBaixaOP")));
        // Nor is the pass's editor left loaded, holding a pass nobody will store.
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmContratoMonit")));
        EXPECT_EQ(mensagens::last().prompt, l.aviso);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS")).toString()
                      + valor(QStringLiteral("SELECT PDC_NumContrato FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(id)).toString(),
                  antes);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS WHERE PDC_NumOP=410")).toInt(), 0);
    }
    bolUsaPasseVip = false;
}

// The link of a delivered gateway is written with the delivery, as one: a read of it that fails (the
// contract's row, the installation's address or contact, the gateway's serial number) records nothing
// at all - no delivery, no link on either side, nothing owed to the portal - and the user reads why.
// Read as company 0, plan 0 or serial 0 the site would be blanked, the plan skipped or the sending lost.
TEST_F(EntregaOP, AReadOfTheLinkThatFailsRecordsNothingOfTheDeliveryAndIsSaid)
{
    auto& p = dbs.portal();
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO, Cidade_Instalacao, "
                                         "Contato_Local) VALUES ('GW', 4242, 0, 'Antiga', 'Vera')")));
    const long gw = long(p.lastInsertId());
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, PLANOCONTRATADO) VALUES (%1, 0)").arg(gw)));
    const long contrato = insere(QStringLiteral(
        "INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, IDEMPRESA_INST, DESCRICAO_CONT, "
        "PLANO_CONT, QTDE_ITEM_1, TIPO_SERV_ITEM_1, CONTROLLERID) VALUES (77, 0, 0, %1, %1, 'Matriz', 1, 1, 1, 0)").arg(idEmpresa));
    const long vizinha = ordem(799, 3, 3);
    const QString vizinhaAntes = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(vizinha));
    const QString portalAntes = despejo(p, QStringLiteral("SELECT * FROM CONTROLLERS")) + despejo(p, QStringLiteral("SELECT * FROM SUBSTATIONS"));
    const char* naoLidos[] = {"QVR_CONTRATOS.IDEMPRESA_INST", "QVR_CONTRATOS.PLANO_CONT", "QVR_EMPRESAS.EMP_Cidade",
                              "QVR_CONTATOS.Cont_Nome", "CONTROLLERS.SERIALNUMBER"};
    long n = 800;
    for (const char* naoLido : naoLidos) {
        SCOPED_TRACE(naoLido);
        mensagens::clear();
        mensagens::queueAnswer(vbNo);   // keep the gateway's data
        const bool doPortal = QLatin1String(naoLido).startsWith(QLatin1String("CONTROLLERS"));
        std::optional<LeituraNegada> negada;
        const long id = ordem(++n, 1, 1);
        entrega(id, [&](frmBaixaOP* d) {
            d->cboContrato->setCurrentIndex(0);
            d->lngIdController = gw;
            d->txtQtdeBaixa->setText(QStringLiteral("1"));
            negada.emplace(doPortal ? p : dbs.business(), QStringList{QString::fromLatin1(naoLido)}, 1);
        });
        ASSERT_TRUE(negada && negada->recusou());
        negada.reset();
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Não foi possível registrar a entrega: ")))
            << mensagens::last().prompt.toStdString();
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS WHERE PDC_NumOP=%1").arg(n)).toInt(), 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT PDC_Equip_Rest FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(id)).toInt(), 1);
        EXPECT_EQ(valor(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(contrato)).toInt(), 0);
        EXPECT_TRUE(valor(QStringLiteral("SELECT DATA_ENTREGA FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(contrato)).isNull());
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS")).toInt(), 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_SERVICOS")).toInt(), 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM LOGSQL_WEB")).toInt(), 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")).toInt(), 0);
        EXPECT_EQ(despejo(p, QStringLiteral("SELECT * FROM CONTROLLERS")) + despejo(p, QStringLiteral("SELECT * FROM SUBSTATIONS")), portalAntes);
        EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS")).toInt(), 0);
    }
    EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(vizinha)), vizinhaAntes);
    // Read again, the same delivery goes through whole.
    mensagens::clear();
    mensagens::queueAnswer(vbNo);
    entrega(ordem(++n, 1, 1), [&](frmBaixaOP* d) {
        d->cboContrato->setCurrentIndex(0);
        d->lngIdController = gw;
        d->txtQtdeBaixa->setText(QStringLiteral("1"));
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS WHERE PDC_NumOP=%1").arg(n)).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(contrato)).toLongLong(), gw);
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(gw)).toLongLong(), contrato);
    EXPECT_EQ(portal(QStringLiteral("SELECT Cidade_Instalacao FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(gw)).toString(), QStringLiteral("Recife"));
    EXPECT_EQ(portal(QStringLiteral("SELECT PLANOCONTRATADO FROM SUBSTATIONS WHERE CONTROLLERID=%1").arg(gw)).toInt(), 3);
    EXPECT_EQ(portal(QStringLiteral("SELECT P1 FROM OCORRENCIAS WHERE CodOcorrencia=10001")).toString(), QString::number(idEmpresa));
}

// The gateway's old data, cleared at the user's request, go with the delivery and its link as one
// action: a clearing the portal refuses refuses the delivery (told, nothing of it written, nothing owed
// to the portal); once the portal takes it, the delivery, its link and the clearing are all made. Another
// gateway's occurrences and data, the gateway's logistic history and today's data stay.
TEST_F(EntregaOP, OldDataThatCannotBeClearedRefusesTheDeliveryAndAreClearedWithIt)
{
    auto& p = dbs.portal();
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) VALUES ('GW', 4242, 0)")));
    const long gw = long(p.lastInsertId());
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, PLANOCONTRATADO) VALUES (%1, 0)").arg(gw)));
    const long ponto = long(p.lastInsertId());
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) VALUES ('Outro', 9999, 0)")));
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, PLANOCONTRATADO) VALUES (%1, 0)").arg(p.lastInsertId())));
    const long outroPonto = long(p.lastInsertId());
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO OCORRENCIAS (ControllerNS, CodOcorrencia, DataOcorrencia) VALUES "
                                         "(4242, 5010, '2025-01-01'), (4242, 10005, '2025-01-01'), (9999, 5010, '2025-01-01')")));
    const QString hoje = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    for (const long pt : {ponto, outroPonto})
        for (const QString& dia : {QStringLiteral("2025-01-01"), hoje})
            ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO GRANDEZASDIARIAS (SUBSTATIONID, DTDATA, Flag_Deletado) VALUES (%1, '%2', 0)")
                                      .arg(pt)
                                      .arg(dia)));
    const long contrato = insere(QStringLiteral(
        "INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, IDEMPRESA_INST, DESCRICAO_CONT, "
        "PLANO_CONT, QTDE_ITEM_1, TIPO_SERV_ITEM_1, CONTROLLERID) VALUES (77, 0, 0, %1, %1, 'Matriz', 1, 1, 1, 0)").arg(idEmpresa));
    const QString outros = despejo(p, QStringLiteral("SELECT * FROM OCORRENCIAS WHERE ControllerNS<>4242 OR CodOcorrencia>=10000"))
        + despejo(p, QStringLiteral("SELECT * FROM GRANDEZASDIARIAS WHERE SUBSTATIONID<>%1 OR DTDATA>='%2' ORDER BY 1").arg(ponto).arg(hoje));
    const QString arquivo = QDir(dbs.folder()).filePath(QStringLiteral("portal.db"));
    ExecutaNoArquivo(arquivo, QStringLiteral("CREATE TRIGGER recusa_limpeza BEFORE DELETE ON OCORRENCIAS BEGIN SELECT RAISE(ABORT, 'recusada'); END"));
    mensagens::clear();
    mensagens::queueAnswer(vbYes);   // clear the gateway's data
    entrega(ordem(830, 1, 1), [&](frmBaixaOP* d) {
        d->cboContrato->setCurrentIndex(0);
        d->lngIdController = gw;
        d->txtQtdeBaixa->setText(QStringLiteral("1"));
    });
    ExecutaNoArquivo(arquivo, QStringLiteral("DROP TRIGGER recusa_limpeza"));
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Não foi possível registrar a entrega: o portal recusou a limpeza dos dados do gateway"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS WHERE PDC_NumOP=830")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(contrato)).toLongLong(), 0);
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(gw)).toLongLong(), 0);
    EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS WHERE ControllerNS=4242 AND CodOcorrencia<10000")).toInt(), 1);
    EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM GRANDEZASDIARIAS WHERE SUBSTATIONID=%1").arg(ponto)).toInt(), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM LOGSQL_WEB WHERE STATUS>=10")).toInt(), 0);
    // The portal takes it now: the delivery, its link and the clearing.
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    entrega(ordem(831, 1, 1), [&](frmBaixaOP* d) {
        d->cboContrato->setCurrentIndex(0);
        d->lngIdController = gw;
        d->txtQtdeBaixa->setText(QStringLiteral("1"));
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS WHERE PDC_NumOP=831")).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(contrato)).toLongLong(), gw);
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(gw)).toLongLong(), contrato);
    EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS WHERE ControllerNS=4242 AND CodOcorrencia<10000")).toInt(), 0);
    EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM GRANDEZASDIARIAS WHERE SUBSTATIONID=%1 AND DTDATA<'%2'").arg(ponto).arg(hoje)).toInt(), 0);
    EXPECT_EQ(despejo(p, QStringLiteral("SELECT * FROM OCORRENCIAS WHERE (ControllerNS<>4242 OR CodOcorrencia>=10000) AND CodOcorrencia<>10001"))
                  + despejo(p, QStringLiteral("SELECT * FROM GRANDEZASDIARIAS WHERE SUBSTATIONID<>%1 OR DTDATA>='%2' ORDER BY 1").arg(ponto).arg(hoje)),
              outros);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM LOGSQL_WEB WHERE STATUS>=10")).toInt(), 0);
    bool disse = false;
    for (const mensagens::Shown& m : mensagens::shown())
        disse = disse || m.prompt == QStringLiteral("Dados apagados com sucesso !!!");
    EXPECT_TRUE(disse);
}

// The delivered gateway takes the contract from the portal's gateway that still named it (a link the
// business side had already let go) and touches no other gateway; the editor, its order delivered,
// closes. A delivery refused leaves the editor open on the order as it is stored now.
TEST_F(EntregaOP, TheDeliveredGatewayTakesTheContractFromAStaleOneAndTouchesNoOther)
{
    auto& p = dbs.portal();
    const auto gateway = [&](const char* nome, long serie, long contrato) {
        EXPECT_TRUE(p.execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO, Cidade_Instalacao) "
                                             "VALUES ('%1', %2, %3, 'Natal')").arg(QLatin1String(nome)).arg(serie).arg(contrato)));
        return long(p.lastInsertId());
    };
    const long contrato = insere(QStringLiteral(
        "INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, IDEMPRESA_INST, DESCRICAO_CONT, "
        "PLANO_CONT, QTDE_ITEM_1, TIPO_SERV_ITEM_1, CONTROLLERID) VALUES (77, 0, 0, %1, %1, 'Matriz', 1, 1, 1, 0)").arg(idEmpresa));
    const long gw = gateway("GW", 4242, 0);
    const long velho = gateway("Velho", 4343, contrato);
    const long vizinho = gateway("Vizinho", 4444, 555);
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, PLANOCONTRATADO) VALUES (%1, 0)").arg(gw)));
    const QString doVizinho = QStringLiteral("SELECT * FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(vizinho);
    const QString vizinhoAntes = despejo(p, doVizinho);
    // Refused (the contract's row cannot be read): nothing stands, and the editor shows the price
    // another workstation stored while the dialog was open.
    const long recusada = ordem(840, 1, 1);
    {
        std::optional<LeituraNegada> negada;
        mensagens::clear();
        mensagens::queueAnswer(vbNo);   // keep the gateway's data
        entregaComGateway(
            recusada, gw,
            [&](frmBaixaOP*) {
                executa(QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_Preco_Prod=900 WHERE PDC_IDOP=%1").arg(recusada));
                negada.emplace(dbs.business(), QStringList{QStringLiteral("QVR_CONTRATOS.TOTAL_ADESAO")}, 1);
            },
            [&](frmOrdemProducao* f) {
                negada.reset();
                EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmOrdemProducao")));
                EXPECT_TRUE(f->isVisible());
                EXPECT_EQ(rt::Val(f->txtPrecoProd->text()), 900.0) << f->txtPrecoProd->text().toStdString();
            });
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Não foi possível registrar a entrega: ")));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS WHERE PDC_NumOP=840")).toInt(), 0);
        EXPECT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(velho)).toLongLong(), contrato);
    }
    mensagens::clear();
    mensagens::queueAnswer(vbNo);   // keep the gateway's data
    entregaComGateway(ordem(841, 1, 1), gw, {}, [&](frmOrdemProducao*) { EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmOrdemProducao"))); });
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS WHERE PDC_NumOP=841")).toInt(), 1);
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(gw)).toLongLong(), contrato);
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(velho)).toLongLong(), 0);
    EXPECT_EQ(portal(QStringLiteral("SELECT Cidade_Instalacao FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(velho)).toString(), QStringLiteral("Natal"));
    EXPECT_EQ(despejo(p, doVizinho), vizinhoAntes);
}

// A contract without a plan and a gateway without a serial number have nothing to hand the portal: the
// point's plan stays, no sending is recorded under serial 0, and nothing is told missing.
TEST_F(EntregaOP, NoPlanAndNoSerialNumberWriteNeitherAndAreNotMissing)
{
    auto& p = dbs.portal();
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) VALUES ('GW', NULL, 0)")));
    const long gw = long(p.lastInsertId());
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, PLANOCONTRATADO) VALUES (%1, 5)").arg(gw)));
    const long contrato = insere(QStringLiteral(
        "INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, IDEMPRESA_INST, DESCRICAO_CONT, "
        "PLANO_CONT, QTDE_ITEM_1, TIPO_SERV_ITEM_1, CONTROLLERID) VALUES (78, 0, 0, %1, %1, 'Matriz', 0, 1, 1, 0)").arg(idEmpresa));
    mensagens::queueAnswer(vbNo); // keep the gateway's data
    entrega(ordem(820, 1, 1), [&](frmBaixaOP* d) {
        d->cboContrato->setCurrentIndex(0);
        d->lngIdController = gw;
        d->txtQtdeBaixa->setText(QStringLiteral("1"));
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(contrato)).toLongLong(), gw);
    EXPECT_EQ(portal(QStringLiteral("SELECT PLANOCONTRATADO FROM SUBSTATIONS WHERE CONTROLLERID=%1").arg(gw)).toInt(), 5);
    EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS")).toInt(), 0);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Deseja apagar os dados deste gateway ?"));
}

// A gateway without a serial number whose data the user asks to clear: the delivery stands with its
// points' old data cleared, and the events stored under serial 0 (no gateway's own) stay.
TEST_F(EntregaOP, ClearingAGatewayWithoutSerialNumberClearsItsPointsAndNoEvents)
{
    auto& p = dbs.portal();
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) VALUES ('GW', NULL, 0)")));
    const long gw = long(p.lastInsertId());
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, PLANOCONTRATADO) VALUES (%1, 0)").arg(gw)));
    const long ponto = long(p.lastInsertId());
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO GRANDEZASDIARIAS (SUBSTATIONID, DTDATA, Flag_Deletado) VALUES (%1, '2025-01-01', 0)").arg(ponto)));
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO OCORRENCIAS (ControllerNS, CodOcorrencia, DataOcorrencia) VALUES (0, 5010, '2025-01-01')")));
    const long contrato = insere(QStringLiteral(
        "INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, IDEMPRESA_INST, DESCRICAO_CONT, "
        "PLANO_CONT, QTDE_ITEM_1, TIPO_SERV_ITEM_1, CONTROLLERID) VALUES (79, 0, 0, %1, %1, 'Matriz', 0, 1, 1, 0)").arg(idEmpresa));
    const QString eventos = despejo(p, QStringLiteral("SELECT * FROM OCORRENCIAS"));
    mensagens::queueAnswer(vbYes); // clear the gateway's data
    entrega(ordem(821, 1, 1), [&](frmBaixaOP* d) {
        d->cboContrato->setCurrentIndex(0);
        d->lngIdController = gw;
        d->txtQtdeBaixa->setText(QStringLiteral("1"));
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS WHERE PDC_NumOP=821")).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(contrato)).toLongLong(), gw);
    EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM GRANDEZASDIARIAS WHERE SUBSTATIONID=%1").arg(ponto)).toInt(), 0);
    EXPECT_EQ(despejo(p, QStringLiteral("SELECT * FROM OCORRENCIAS")), eventos);
}

TEST_F(EntregaOP, DeliveredGatewayIsLinkedInBothDatabasesWithItsOccurrence)
{
    auto& p = dbs.portal();
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) VALUES ('GW', 4242, 0)")));
    const long gw = long(p.lastInsertId());
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, PLANOCONTRATADO) VALUES (%1, 0)").arg(gw)));
    const long contrato = insere(QStringLiteral(
        "INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, IDEMPRESA_INST, DESCRICAO_CONT, "
        "PLANO_CONT, QTDE_ITEM_1, TIPO_SERV_ITEM_1, CONTROLLERID) VALUES (77, 0, 0, %1, %1, 'Matriz', 1, 1, 1, 0)").arg(idEmpresa));
    // Events the gateway reported, and another gateway's.
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO OCORRENCIAS (ControllerNS, CodOcorrencia, DataOcorrencia) VALUES "
                                         "(4242, 5010, '2024-01-01 10:00:00'), (9999, 5010, '2024-01-01 10:00:00')")));
    const struct {
        const char* operadora;
        const char* linha;
        long codigo;
        qint64 numero;
        int resposta;   // to "Deseja apagar os dados deste gateway ?"
    } casos[] = {
        {"Oi", "81987654321", 31, 81987654321LL, vbNo},
        {"", "(81)98765", 99, 0, vbYes},
    };
    long n = 600;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.operadora);
        executa(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=0 WHERE ID_CONTRATO=%1").arg(contrato));
        EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS WHERE CodOcorrencia=5010 AND ControllerNS=4242")).toInt(), 1);
        mensagens::queueAnswer(c.resposta);
        entrega(ordem(++n, 1, 1), [&](frmBaixaOP* d) {
            d->cboContrato->setCurrentIndex(0);
            d->lngIdController = gw;
            d->txtQtdeBaixa->setText(QStringLiteral("1"));
            d->txtDataBaixa->setText(QStringLiteral("05/02/2025"));
            d->txtNumSerie->setText(QStringLiteral("SN'9"));
            d->txtMacAddress->setText(QStringLiteral("00:11"));
            d->txtVersao->setText(QStringLiteral("3.1"));
            d->txtObs->setText(QStringLiteral("caixa d'água"));
            d->txtNumTelefone->setText(QLatin1String(c.linha));
            d->cboOperadora->setCurrentIndex(d->cboOperadora->findText(QString::fromUtf8(c.operadora)));
        });
        EXPECT_EQ(mensagens::last().prompt, c.resposta == vbYes ? QStringLiteral("Dados apagados com sucesso !!!")
                                                                 : QStringLiteral("Deseja apagar os dados deste gateway ?"));
        auto g = p.openRecordset(QStringLiteral("SELECT * FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(gw));
        EXPECT_EQ(g->field(QStringLiteral("ID_CONTRATO")).toLong(), contrato);
        EXPECT_EQ(g->field(QStringLiteral("NUMSERIE")).toString(), QStringLiteral("SN'9"));
        EXPECT_EQ(g->field(QStringLiteral("OBSERVACAO")).toString(), QStringLiteral("caixa d'água"));
        EXPECT_EQ(g->field(QStringLiteral("OPERADORA")).toLong(), c.codigo);
        EXPECT_EQ(g->field(QStringLiteral("Linha_Tel_Gat")).toString(), QLatin1String(c.linha));
        EXPECT_EQ(g->field(QStringLiteral("NUMEROTELEFONE")).value().toLongLong(), c.numero);
        EXPECT_EQ(g->field(QStringLiteral("Cidade_Instalacao")).toString(), QStringLiteral("Recife"));
        EXPECT_EQ(g->field(QStringLiteral("Contato_Local")).toString(), QStringLiteral("Bia"));
        g.reset();
        EXPECT_EQ(valor(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(contrato)).toLongLong(), gw);
        EXPECT_EQ(valor(QStringLiteral("SELECT DATA_ENTREGA FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(contrato)).toDateTime().date(),
                  QDate(2025, 2, 5));
        EXPECT_EQ(valor(QStringLiteral("SELECT PDC_NumContrato FROM QVR_ENTREGAS WHERE PDC_NumOP=%1").arg(n)).toLongLong(), 77);
        EXPECT_EQ(portal(QStringLiteral("SELECT PLANOCONTRATADO FROM SUBSTATIONS WHERE CONTROLLERID=%1").arg(gw)).toInt(), 3);
    }
    EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS WHERE CodOcorrencia=10001 AND ControllerNS=4242")).toInt(), 1);
    // Answered "yes", the gateway's reported events are wiped; the other gateway keeps its own.
    EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS WHERE CodOcorrencia=5010 AND ControllerNS=4242")).toInt(), 0);
    EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS WHERE CodOcorrencia=5010 AND ControllerNS=9999")).toInt(), 1);
    EXPECT_EQ(portal(QStringLiteral("SELECT P1 FROM OCORRENCIAS WHERE CodOcorrencia=10001")).toString(), QString::number(idEmpresa));

    // Without the portal the delivery is kept and the user told which link is left to make.
    executa(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=0 WHERE ID_CONTRATO=%1").arg(contrato));
    auto web = cnWeb;
    cnWeb.reset();
    mensagens::clear();
    entrega(ordem(700, 1, 1), [&](frmBaixaOP* d) {
        d->cboContrato->setCurrentIndex(0);
        d->lngIdController = gw;
        d->txtQtdeBaixa->setText(QStringLiteral("1"));
    });
    cnWeb = web;
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS WHERE PDC_NumOP=700")).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(contrato)).toInt(), 0);
    bool avisou = false;
    for (const auto& m : mensagens::shown())
        avisou = avisou || (m.prompt.contains(QString::fromUtf8("não foi vinculado")) && m.prompt.contains(QStringLiteral("77")));
    EXPECT_TRUE(avisou);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmBaixaOP")));

    // A contract that refuses the gateway: the delivery goes back with the link, whatever activates later.
    sqlite3* arquivo = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(dbs.folder()).filePath(QStringLiteral("business.db")).toUtf8().constData(), &arquivo), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(arquivo,
                           "CREATE TRIGGER recusa BEFORE UPDATE OF CONTROLLERID ON QVR_CONTRATOS BEGIN "
                           "SELECT RAISE(ABORT, 'recusado'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(arquivo);
    const long id = ordem(710, 2, 2);
    entregaComGateway(id, gw, {}, [&](frmOrdemProducao* f) {
        EXPECT_TRUE(f->isVisible());
        f->TrataResultadoEntrega();
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS WHERE PDC_NumOP=710")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT PDC_Equip_Rest FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(id)).toInt(), 2);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmBaixaOP")));
}

// A contract's first gateway, delivered by a production order, bills the contract's adhesion and opens
// its start-up order in the link's transaction, as the contract editors' saves do; once: a second link
// bills nothing again. Another annex of the same contract, unbilled too, keeps its adhesion owed.
TEST_F(EntregaOP, AContractsFirstGatewayDeliveredBillsItsAdhesionOnceAndOpensItsStartUpOrder)
{
    auto& p = dbs.portal();
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) VALUES ('GW', 4242, 0)")));
    const long gw = long(p.lastInsertId());
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, PLANOCONTRATADO) VALUES (%1, 0)").arg(gw)));
    const auto anexo = [&](long numero, long controlador) {
        return insere(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, "
                                     "IDEMPRESA_INST, FATURA_EMPRESA_INST, ID_PESSOA_CONTATO, DESCRICAO_CONT, PLANO_CONT, QTDE_ITEM_1, "
                                     "TIPO_SERV_ITEM_1, PRECO_ADESAO_ITEM_1, PRECO_MENSAL_ITEM_1, TOTAL_MENSAL, CONTROLLERID, TOTAL_ADESAO, "
                                     "NUM_VEZES_ADESAO, DATA_INICIO_CONT, DATA_FINAL_CONT, DATA_RESCISAO_CONT, DATA_FAT_ADESAO) VALUES "
                                     "(77, %1, 2, %2, %2, 0, 0, 'Loja %1', 1, 1, 1, 2000, 95, 95, %3, 2000, 2, '2025-01-06 00:00:00', "
                                     "'2028-01-05 00:00:00', '2030-01-01 00:00:00', '1900-01-01 00:00:00')")
                          .arg(numero)
                          .arg(idEmpresa)
                          .arg(controlador));
    };
    const long contrato = anexo(1, 0);
    const long vizinho = anexo(2, 9999);
    const QString doVizinho = QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(vizinho);
    const QString vizinhoAntes = despejo(dbs.business(), doVizinho);
    const auto liga = [&](long numero) {
        mensagens::clear();
        mensagens::queueAnswer(vbNo);   // keep the gateway's data
        entrega(ordem(numero, 1, 1), [&](frmBaixaOP* d) {
            ASSERT_EQ(d->cboContrato->count(), 1);
            d->cboContrato->setCurrentIndex(0);
            d->lngIdController = gw;
            d->txtQtdeBaixa->setText(QStringLiteral("1"));
            d->txtDataBaixa->setText(QStringLiteral("05/02/2025"));
        });
    };
    liga(801);
    EXPECT_EQ(valor(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(contrato)).toLongLong(), gw);
    const QString faturas = QStringLiteral("SELECT NUM_ANEXO, ID_EMPRESA, VALOR_REAL, DESCRICAO FROM QVR_FATCONTRATOS ORDER BY ID_REG_FAT");
    const auto linhas = [&](const QString& sql) {
        QStringList r;
        for (auto rs = dbs.business().openRecordset(sql); !rs->eof(); rs->moveNext()) {
            QStringList campos;
            for (int i = 0; i < rs->fieldCount(); ++i)
                campos << rs->field(i).toString();
            r << campos.join(u'|');
        }
        return r;
    };
    const QStringList adesao = {QStringLiteral("1|%1|1000|Taxa de Adesão Loja 1 1/2").arg(idEmpresa),
                                QStringLiteral("1|%1|1000|Taxa de Adesão Loja 1 2/2").arg(idEmpresa)};
    EXPECT_EQ(linhas(faturas), adesao);
    EXPECT_GT(valor(QStringLiteral("SELECT DATA_FAT_ADESAO FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(contrato)).toDateTime().date().year(),
              2000);
    const QString startup = QStringLiteral("SELECT IDCONTRATO, ID_EMPRESA, PROVIDENCIA FROM QVR_SERVICOS ORDER BY ID_SAT");
    const QStringList ordens = {QStringLiteral("%1|%2|Start-up - Loja 1").arg(contrato).arg(idEmpresa)};
    EXPECT_EQ(linhas(startup), ordens);
    EXPECT_EQ(despejo(dbs.business(), doVizinho), vizinhoAntes);

    // A later save of the annex, rectified in its editor, finds the gateway stored and bills nothing again.
    {
        auto* editor = new frmContratoAnexo();
        Forms::adopt(editor);
        {
            auto rs = dbs.business().openRecordsetWhole(QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(contrato));
            PreencheEditorAnexo(editor, *rs, 77, 1);
        }
        editor->Form_Activate();
        editor->cmdRetificar_Click();
        editor->txtDescricao->setText(QStringLiteral("Loja 1, fundos"));
        mensagens::clear();
        editor->cmdSalvar_Click();
        Forms::unload(QStringLiteral("frmContratoAnexo"));
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO_CONT FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(contrato)).toString(),
              QStringLiteral("Loja 1, fundos"));
    EXPECT_EQ(linhas(faturas), adesao);
    EXPECT_EQ(linhas(startup), ordens);

    // The contract let go of its gateway and takes one again: its adhesion is billed already.
    executa(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=0 WHERE ID_CONTRATO=%1").arg(contrato));
    ASSERT_TRUE(p.execute(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=0")));
    liga(802);
    EXPECT_EQ(valor(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(contrato)).toLongLong(), gw);
    EXPECT_EQ(linhas(faturas), adesao);
    EXPECT_EQ(despejo(dbs.business(), doVizinho), vizinhoAntes);
}

// The adhesion of a first gateway delivered is billed to the company the contract bills (its
// installation company's when the row says so) and the start-up order goes to the installation (the
// contracting company when the row names none); a start-up order the database refuses records nothing
// of the delivery - no link, no adhesion - and the user is told.
TEST_F(EntregaOP, AFirstGatewaysAdhesionGoesToTheCompanyTheContractBillsAndItsStartUpToTheInstallation)
{
    const long filial = insere(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia, EMP_RazaoSocial, EMP_Cidade, EMP_Estado) "
                                              "VALUES ('Filial', 'Acme Filial Ltda', 'Olinda', 'PE')"));
    const struct {
        long instalacao;
        int faturaInstalacao;
        bool recusaStartup;
        long faturada;
        long startup;
    } casos[] = {{filial, 0, false, idEmpresa, filial},
                 {filial, 1, false, filial, filial},
                 {0, 1, false, idEmpresa, idEmpresa},
                 {filial, 1, true, filial, 0}};
    long numero = 90;
    for (const auto& k : casos) {
        ++numero;
        SCOPED_TRACE(numero);
        ASSERT_TRUE(dbs.portal().execute(
            QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) VALUES ('GW', %1, 0)").arg(5000 + numero)));
        const long gw = long(dbs.portal().lastInsertId());
        const long contrato = insere(
            QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, IDEMPRESA_INST, "
                           "FATURA_EMPRESA_INST, ID_PESSOA_CONTATO, DESCRICAO_CONT, PLANO_CONT, QTDE_ITEM_1, TIPO_SERV_ITEM_1, "
                           "PRECO_ADESAO_ITEM_1, PRECO_MENSAL_ITEM_1, TOTAL_MENSAL, CONTROLLERID, TOTAL_ADESAO, NUM_VEZES_ADESAO, "
                           "DATA_INICIO_CONT, DATA_FINAL_CONT, DATA_RESCISAO_CONT, DATA_FAT_ADESAO) VALUES (%1, 0, 0, %2, %3, %4, 0, "
                           "'Loja %1', 1, 1, 1, 600, 95, 95, 0, 600, 1, '2025-01-06 00:00:00', '2028-01-05 00:00:00', "
                           "'2030-01-01 00:00:00', '1900-01-01 00:00:00')")
                .arg(numero)
                .arg(idEmpresa)
                .arg(k.instalacao)
                .arg(k.faturaInstalacao));
        if (k.recusaStartup)
            ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("business.db")),
                             QStringLiteral("CREATE TRIGGER recusa_startup BEFORE INSERT ON QVR_SERVICOS BEGIN SELECT RAISE(ABORT, 'recusada'); END"));
        mensagens::clear();
        mensagens::queueAnswer(vbNo);   // keep the gateway's data
        entrega(ordem(800 + numero, 1, 1), [&](frmBaixaOP* d) {
            ASSERT_EQ(d->cboContrato->count(), 1);
            d->cboContrato->setCurrentIndex(0);
            d->lngIdController = gw;
            d->txtQtdeBaixa->setText(QStringLiteral("1"));
            d->txtDataBaixa->setText(QStringLiteral("05/02/2025"));
        });
        if (k.recusaStartup)
            ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("business.db")), QStringLiteral("DROP TRIGGER recusa_startup"));
        EXPECT_EQ(valor(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(contrato)).toLongLong(),
                  k.recusaStartup ? 0 : gw);
        EXPECT_EQ(valor(QStringLiteral("SELECT ID_EMPRESA FROM QVR_FATCONTRATOS WHERE NUM_CONTRATO=%1").arg(numero)).toLongLong(),
                  k.recusaStartup ? 0 : k.faturada);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS WHERE NUM_CONTRATO=%1").arg(numero)).toInt(),
                  k.recusaStartup ? 0 : 1);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS WHERE PDC_NumOP=%1").arg(800 + numero)).toInt(),
                  k.recusaStartup ? 0 : 1);
        EXPECT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(gw)).toLongLong(),
                  k.recusaStartup ? 0 : contrato);
        const QVariant startup = valor(QStringLiteral("SELECT ID_EMPRESA FROM QVR_SERVICOS WHERE IDCONTRATO=%1").arg(contrato));
        bool avisou = false;
        for (const auto& m : mensagens::shown())
            avisou = avisou || m.prompt.contains(QStringLiteral("start-up"));
        if (k.recusaStartup) {
            EXPECT_FALSE(startup.isValid());
            EXPECT_TRUE(avisou);
        } else {
            EXPECT_EQ(startup.toLongLong(), k.startup);
            EXPECT_FALSE(avisou);
        }
    }
}

// An order another workstation deletes while its VIP pass is being stored gets no pass: the
// contract goes back with the order's pointer, and the user reads why; the other order stays.
TEST_F(EntregaOP, AnOrderDeletedWhileItsVipPassIsStoredGetsNoPass)
{
    executa(QStringLiteral("UPDATE QVR_PRODUTOS SET gerapassevip=1 WHERE IDPRODUTO=%1").arg(idGW));
    bolUsaPasseVip = true;
    const long vizinha = ordem(420, 2, 2);
    const long id = ordem(421, 2, 2);
    const QString antes = valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS")).toString();
    const QString reservas = QStringLiteral("SELECT * FROM QVR_NUMEROS_CONTRATOS ORDER BY NUM_CONTRATO_CONT, NUM_ANEXO_CONT");
    const QString reservadas = despejo(dbs.business(), reservas);
    // The other workstation's deletion, as the pass's row goes in: inside the save's transaction.
    sqlite3* arquivo = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(dbs.folder()).filePath(QStringLiteral("business.db")).toUtf8().constData(), &arquivo), SQLITE_OK);
    const QByteArray gatilho = QStringLiteral("CREATE TRIGGER outra AFTER INSERT ON QVR_CONTRATOS BEGIN "
                                              "DELETE FROM QVR_PRODUCAO WHERE PDC_IDOP=%1; END").arg(id).toUtf8();
    ASSERT_EQ(sqlite3_exec(arquivo, gatilho.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    mensagens::clear();
    naOrdem(id, [&](frmOrdemProducao* f) { f->cmdBaixar->click(); });
    ASSERT_EQ(sqlite3_exec(arquivo, "DROP TRIGGER outra", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(arquivo);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmBaixaOP")));
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Esta ordem de produção foi excluída por outro usuário: a entrega não foi aberta."));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS")).toString(), antes);
    // Nor is the pass's number left reserved.
    EXPECT_EQ(despejo(dbs.business(), reservas), reservadas);
    EXPECT_EQ(valor(QStringLiteral("SELECT PDC_NumContrato FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(id)).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT PDC_NumContrato FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(vizinha)).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS WHERE PDC_NumOP IN (420, 421)")).toInt(), 0);
    bolUsaPasseVip = false;
}

// The delivery's two notices go with it: a notice the e-mail queue refuses records nothing of the
// delivery, and the user reads why; without an address for deliveries there is nobody to tell, the
// delivery and its billing notice are stored and the user is told. The other order stays as it was.
TEST_F(EntregaOP, ADeliveryWhoseNoticeIsRefusedRecordsNothing)
{
    const long vizinha = ordem(730, 2, 2);
    sqlite3* arquivo = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(dbs.folder()).filePath(QStringLiteral("business.db")).toUtf8().constData(), &arquivo), SQLITE_OK);
    const struct {
        const char* nome;
        const char* assunto; // the notice the queue refuses ("" none)
        const char* entregas; // the address for deliveries
        int restante, linhas, avisos;
        const char* mensagem;
        const char* gerencia = "gerencia@quorvane.com"; // the management list
    } casos[] = {
        {"delivery notice refused", "OP %", "entregas@quorvane.com", 2, 0, 0,
         "Não foi possível registrar a entrega: o aviso da entrega não foi posto na fila de e-mails"},
        {"billing notice refused", "Faturamento OP %", "entregas@quorvane.com", 2, 0, 0,
         "Não foi possível registrar a entrega: o aviso da entrega não foi posto na fila de e-mails"},
        {"no address for deliveries", "", "", 1, 1, 1, "Não foi possível enviar email comunicando a baixa da OP"},
        // The delivery stands, its billing announcement is not sent, and the user is told.
        {"no management address", "", "entregas@quorvane.com", 1, 1, 1,
         "Não foi possível enviar email comunicando o faturamento da Ordem de Produção", ""},
    };
    long numero = 740;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const long id = ordem(++numero, 2, 2);
        strEmailEntregaOP = QString::fromUtf8(c.entregas);
        strEmailGerencia = QString::fromUtf8(c.gerencia);
        if (*c.assunto)
            ASSERT_EQ(sqlite3_exec(arquivo,
                                   (QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON QVR_NOVOSEMAILS WHEN NEW.ASSUNTO LIKE '")
                                    + QString::fromUtf8(c.assunto) + QStringLiteral("' BEGIN SELECT RAISE(ABORT, 'recusado'); END"))
                                       .toUtf8()
                                       .constData(),
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
        mensagens::clear();
        entrega(id, [](frmBaixaOP* d) { d->txtQtdeBaixa->setText(QStringLiteral("1")); });
        sqlite3_exec(arquivo, "DROP TRIGGER IF EXISTS recusa", nullptr, nullptr, nullptr);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(valor(QStringLiteral("SELECT PDC_Equip_Rest FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(id)).toInt(), c.restante);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS WHERE PDC_NumOP=%1").arg(numero)).toInt(), c.linhas);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS WHERE ASSUNTO LIKE '%OP %1 %'").arg(numero)).toInt(),
                  c.avisos);
        EXPECT_EQ(valor(QStringLiteral("SELECT PDC_Equip_Rest FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(vizinha)).toInt(), 2);
    }
    sqlite3_close(arquivo);
}

// A contract another workstation deletes between the delivery and the gateway's link takes nothing,
// in neither database: the delivery stands and the user reads why; the other contract keeps its date.
// The gateway chosen for the contract, deleted by another workstation while the delivery is typed
// (another gateway still there): no delivery is recorded, the user is told, the contract keeps none.
TEST_F(EntregaOP, AGatewayDeletedWhileTheDeliveryIsTypedTakesNoDelivery)
{
    auto& p = dbs.portal();
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) VALUES ('GW', 4242, 0)")));
    const long gw = long(p.lastInsertId());
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) VALUES ('Outro', 4343, 0)")));
    const long contrato = insere(QStringLiteral(
        "INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, IDEMPRESA_INST, DESCRICAO_CONT, "
        "PLANO_CONT, QTDE_ITEM_1, TIPO_SERV_ITEM_1, CONTROLLERID) VALUES (77, 0, 0, %1, %1, 'Matriz', 1, 1, 1, 0)").arg(idEmpresa));
    const long id = ordem(770, 1, 1);
    entrega(id, [&](frmBaixaOP* d) {
        d->cboContrato->setCurrentIndex(0);
        d->lngIdController = gw;
        d->txtQtdeBaixa->setText(QStringLiteral("1"));
        ASSERT_TRUE(p.execute(QStringLiteral("DELETE FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(gw)));
    });
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O gateway escolhido foi excluído por outro usuário: a entrega não foi registrada."));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS WHERE PDC_NumOP=770")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT PDC_Equip_Rest FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(id)).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(contrato)).toInt(), 0);
}

// The dialog offers the company's contracts without a gateway, the company contracting or installed:
// a contract another workstation gave to another company, in the role the dialog listed it by, while
// the delivery is typed takes neither the delivery nor the gateway nor a start-up order, and the user
// is told; one that keeps the company in its other role is still the company's and takes both. The
// neighbour contract of the other company keeps what it had.
TEST_F(EntregaOP, AContractGivenToAnotherCompanyWhileTheDeliveryIsTypedTakesNothing)
{
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    auto& p = dbs.portal();
    const long beta = insere(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia) VALUES ('Beta')"));
    const QString contratoSql = QStringLiteral(
        "INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, IDEMPRESA_INST, DESCRICAO_CONT, "
        "PLANO_CONT, QTDE_ITEM_1, TIPO_SERV_ITEM_1, CONTROLLERID) VALUES (%1, 0, 0, %2, %3, 'Matriz', 1, 1, 1, 0)");
    const long vizinho = insere(contratoSql.arg(90).arg(beta).arg(beta));
    const QString vizinhoAntes = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(vizinho));
    const struct {
        const char* nome;
        bool contratante, instalada;   // the roles the company plays in the contract offered
        const char* muda;              // the other workstation's change, BETA standing for the other company
        bool registra;
    } casos[] = {
        {"contracting only, moved", true, false, "IDEMPRESA_CONT=BETA", false},
        {"installation only, moved", false, true, "IDEMPRESA_INST=BETA", false},
        {"both, contracting moved", true, true, "IDEMPRESA_CONT=BETA", true},
    };
    long numero = 780;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ++numero;
        ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) VALUES ('GW', %1, 0)").arg(numero)));
        const long gw = long(p.lastInsertId());
        executa(QStringLiteral("DELETE FROM QVR_CONTRATOS WHERE ID_CONTRATO<>%1").arg(vizinho));
        const long contrato = insere(contratoSql.arg(numero).arg(c.contratante ? idEmpresa : beta).arg(c.instalada ? idEmpresa : beta));
        const long ordens = valor(QStringLiteral("SELECT COUNT(*) FROM QVR_SERVICOS")).toInt();
        const long id = ordem(numero, 1, 1);
        mensagens::clear();
        entrega(id, [&](frmBaixaOP* d) {
            ASSERT_EQ(d->cboContrato->count(), 1);
            d->cboContrato->setCurrentIndex(0);
            d->lngIdController = gw;
            d->txtQtdeBaixa->setText(QStringLiteral("1"));
            ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_CONTRATOS SET %1 WHERE ID_CONTRATO=%2")
                                          .arg(QString::fromLatin1(c.muda).replace(QStringLiteral("BETA"), QString::number(beta)))
                                          .arg(contrato)));
            mensagens::queueAnswer(vbNo); // "Deseja apagar os dados deste gateway ?"
        });
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS WHERE PDC_NumOP=%1").arg(numero)).toInt(), c.registra ? 1 : 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(contrato)).toInt(), c.registra ? gw : 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_SERVICOS")).toInt(), ordens + (c.registra ? 1 : 0));
        EXPECT_EQ(valor(QStringLiteral("SELECT PDC_Equip_Rest FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(id)).toInt(), c.registra ? 0 : 1);
        if (!c.registra) {
            EXPECT_EQ(mensagens::last().prompt,
                      QString::fromUtf8("O contrato escolhido foi transferido para outra empresa por outro usuário: a entrega não foi registrada."));
            EXPECT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(gw)).toInt(), 0);
        }
        EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(vizinho)), vizinhoAntes);
    }
}

// A contract gone as the delivery's link is written (the delivery's own transaction holds the row it
// read, so only a statement inside that transaction can take it): the link finds no contract, and
// nothing of the delivery stands; the other contract keeps its delivery date.
TEST_F(EntregaOP, AContractGoneAsTheLinkIsWrittenTakesNothingOfTheDelivery)
{
    auto& p = dbs.portal();
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) VALUES ('GW', 4242, 0)")));
    const long gw = long(p.lastInsertId());
    const QString contratoSql = QStringLiteral(
        "INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, IDEMPRESA_INST, DESCRICAO_CONT, "
        "PLANO_CONT, QTDE_ITEM_1, TIPO_SERV_ITEM_1, CONTROLLERID, DATA_ENTREGA) VALUES (%1, 0, 0, %2, %2, 'Matriz', 1, 1, 1, 0, '2024-01-02')");
    const long contrato = insere(contratoSql.arg(77).arg(idEmpresa));
    const long vizinho = insere(contratoSql.arg(78).arg(insere(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia) VALUES ('Beta')"))));
    // The other workstation's deletion, as the delivery row goes in: committed with the delivery.
    sqlite3* arquivo = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(dbs.folder()).filePath(QStringLiteral("business.db")).toUtf8().constData(), &arquivo), SQLITE_OK);
    const QByteArray gatilho = QStringLiteral("CREATE TRIGGER outra AFTER INSERT ON QVR_ENTREGAS BEGIN "
                                              "DELETE FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1; END").arg(contrato).toUtf8();
    ASSERT_EQ(sqlite3_exec(arquivo, gatilho.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    mensagens::clear();
    entrega(ordem(760, 1, 1), [&](frmBaixaOP* d) {
        d->cboContrato->setCurrentIndex(0);
        d->lngIdController = gw;
        d->txtQtdeBaixa->setText(QStringLiteral("1"));
        mensagens::queueAnswer(vbNo); // "Deseja apagar os dados deste gateway ?"
    });
    ASSERT_EQ(sqlite3_exec(arquivo, "DROP TRIGGER outra", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(arquivo);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível registrar a entrega: o contrato escolhido não existe mais"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS WHERE PDC_NumOP=760")).toInt(), 0);
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(gw)).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM LOGSQL_WEB WHERE STATUS>=10")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(vizinho)).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT DATA_ENTREGA FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(vizinho)).toDateTime().date(),
              QDate(2024, 1, 2));
}

// A gateway that another contract holds is taken from it only after the question every road that links
// a gateway asks, naming that contract: declined, nothing of the delivery is written and the other
// contract keeps its gateway in both databases; agreed, the delivery links it to the chosen contract and
// the other lets it go. The delivery then finds the gateway held as the user was asked: another
// workstation that links it to yet another contract while the question is read, or while a free
// gateway's delivery is asked about, gets nothing of the delivery written, and the user is told.
TEST_F(EntregaOP, AGatewayAnotherContractHoldsIsLinkedOnlyAfterTheQuestionEveryRoadAsks)
{
    db::Connection outraWeb;
    ASSERT_TRUE(outraWeb.open(dbs.connectionString(QStringLiteral("portal"))));
    auto& p = dbs.portal();
    const long beta = insere(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia) VALUES ('Beta')"));
    const QString contratoSql = QStringLiteral(
        "INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, IDEMPRESA_INST, DESCRICAO_CONT, "
        "PLANO_CONT, QTDE_ITEM_1, TIPO_SERV_ITEM_1, CONTROLLERID) VALUES (%1, 0, 0, %2, %2, 'Matriz', 0, 1, 1, %3)");
    const QString pergunta = QString::fromUtf8("O gateway GW Beta está ligado ao contrato 005.\nDeseja desligá-lo daquele contrato e ligá-lo a este ?");
    const QString ligadoAOutro = QString::fromUtf8("O gateway escolhido foi ligado a outro contrato por outro usuário: a entrega não foi registrada.");
    const struct {
        const char* nome;
        bool deOutro;          // contract 005 of Beta holds the gateway when the delivery is typed
        int resposta;          // to the question about it
        bool outraLiga;        // another workstation links it to contract 006 while the user reads a question
        bool registra;
        const QString* aviso;
    } casos[] = {
        {"held, declined", true, vbNo, false, false, nullptr},
        {"held, agreed", true, vbYes, false, true, nullptr},
        {"held, agreed, linked elsewhere meanwhile", true, vbYes, true, false, &ligadoAOutro},
        {"free, linked elsewhere meanwhile", false, 0, true, false, &ligadoAOutro},
    };
    long numero = 900;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ++numero;
        executa(QStringLiteral("DELETE FROM QVR_CONTRATOS"));
        ASSERT_TRUE(p.execute(QStringLiteral("DELETE FROM CONTROLLERS")));
        ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) VALUES ('GW Beta', %1, 0)").arg(numero)));
        const long gw = long(p.lastInsertId());
        const long escolhido = insere(contratoSql.arg(77).arg(idEmpresa).arg(0));
        const long daBeta = insere(contratoSql.arg(5).arg(beta).arg(c.deOutro ? gw : 0));
        const long terceiro = insere(contratoSql.arg(6).arg(beta).arg(0));
        if (c.deOutro)
            ASSERT_TRUE(p.execute(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=%1 WHERE CONTROLLERID=%2").arg(daBeta).arg(gw)));
        const long id = ordem(numero, 1, 1);
        mensagens::clear();
        bool ligou = false;
        if (c.outraLiga)
            mensagens::onShown([&](const mensagens::Shown&) {
                if (ligou)
                    return;
                ligou = true;
                EXPECT_TRUE(outraWeb.execute(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=%1 WHERE CONTROLLERID=%2").arg(terceiro).arg(gw)));
            });
        if (c.deOutro)
            mensagens::queueAnswer(c.resposta);
        mensagens::queueAnswer(vbNo); // "Deseja apagar os dados deste gateway ?"
        entrega(id, [&](frmBaixaOP* d) {
            ASSERT_EQ(d->cboContrato->count(), 1);
            d->cboContrato->setCurrentIndex(0);
            d->lngIdController = gw;
            d->txtQtdeBaixa->setText(QStringLiteral("1"));
        });
        QStringList ditas;
        for (const auto& m : mensagens::shown())
            ditas << m.prompt;
        QStringList esperadas;
        if (c.deOutro)
            esperadas << pergunta;
        if (c.deOutro ? c.resposta == vbYes : true)
            esperadas << QStringLiteral("Deseja apagar os dados deste gateway ?");
        if (c.aviso)
            esperadas << *c.aviso;
        EXPECT_EQ(ditas, esperadas);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS WHERE PDC_NumOP=%1").arg(numero)).toInt(), c.registra ? 1 : 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT PDC_Equip_Rest FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(id)).toInt(), c.registra ? 0 : 1);
        EXPECT_EQ(valor(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(escolhido)).toLongLong(),
                  c.registra ? gw : 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(daBeta)).toLongLong(),
                  c.deOutro && !c.registra ? gw : 0);
        EXPECT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(gw)).toLongLong(),
                  c.registra ? escolhido : c.outraLiga ? terceiro : c.deOutro ? daBeta : 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_SERVICOS")).toInt(), c.registra ? 1 : 0);
        executa(QStringLiteral("DELETE FROM QVR_SERVICOS"));
        mensagens::clear();
    }
}

// The contract editors take a first gateway through the same delivery dialog: what it took waits in
// the editor, and the dialog is unloaded as soon as it closes. So a contract editor whose save was
// refused leaves nothing in it, and the order's "&Entregar" opens it empty, with no contract and no
// gateway chosen - even when a dialog were left loaded with another window's choice.
TEST_F(EntregaOP, TheDeliveryDialogOpensHoldingNothingAnotherWindowChoseInIt)
{
    auto& p = dbs.portal();
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) VALUES ('GW-ACME-3', 3, 0)")));
    const long gw = long(p.lastInsertId());
    const QString contratoSql = QStringLiteral(
        "INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, IDEMPRESA_INST, DESCRICAO_CONT, "
        "PLANO_CONT, QTDE_ITEM_1, TIPO_SERV_ITEM_1, CONTROLLERID) VALUES (%1, 0, 0, %2, %2, 'Matriz', 0, 1, 1, 0)");
    const long dois = insere(contratoSql.arg(2).arg(idEmpresa));
    insere(contratoSql.arg(3).arg(idEmpresa));
    // The contract editor's road: the gateway chosen and saved in the dialog.
    EntregaContrato digitada;
    mensagens::onNextModal(QStringLiteral("frmBaixaOP"), [&](QDialog* d) {
        auto* b = static_cast<frmBaixaOP*>(d);
        b->Form_Activate();
        b->lngIdController = gw;
        b->txtNumSerie->setText(QStringLiteral("SN-3"));
        b->txtDataBaixa->setText(QStringLiteral("05/03/2026"));
        b->cmdSalvar_Click();
    });
    EXPECT_EQ(PedeEntregaGateway(idEmpresa, dois, true, QStringLiteral("teste"), digitada), gw);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmBaixaOP")));
    EXPECT_TRUE(digitada.doGateway);
    EXPECT_EQ(digitada.numSerie, QStringLiteral("SN-3"));
    EXPECT_EQ(DataEntregaContrato(digitada, true).date(), QDate(2026, 3, 5));

    // A dialog left loaded holding a choice (as no road leaves it now) is not the one either road opens.
    const auto deixaEscolha = [&] {
        auto* b = qobject_cast<frmBaixaOP*>(Forms::load(QStringLiteral("frmBaixaOP")));
        ASSERT_NE(b, nullptr);
        b->DefineEmpresa(idEmpresa);
        b->cboContrato->setCurrentIndex(0);
        b->lngIDContrato = dois;
        b->lngNumContrato = 2;
        b->lngIdController = gw;
        b->lblControlador->setText(QStringLiteral("GW-ACME-3"));
        b->txtNumSerie->setText(QStringLiteral("SN-3"));
    };
    const auto vazio = [](frmBaixaOP* d) {
        d->Form_Activate();
        EXPECT_EQ(d->lngIdController, 0);
        EXPECT_EQ(d->lngNumContrato, 0);
        EXPECT_EQ(d->lblControlador->text(), QString::fromUtf8("Não definido"));
        EXPECT_EQ(d->txtNumSerie->text(), QString());
    };
    for (bool deixado : {false, true}) {
        SCOPED_TRACE(deixado ? "left loaded" : "none loaded");
        if (deixado)
            deixaEscolha();
        const long id = ordem(deixado ? 951 : 950, 1, 1);
        entrega(
            id,
            [&](frmBaixaOP* d) {
                vazio(d);
                EXPECT_EQ(d->lngIDContrato, 0);
                EXPECT_EQ(d->cboContrato->currentIndex(), -1);
            },
            false);
    }
    // The contract editors' road, the same.
    deixaEscolha();
    EntregaContrato outra;
    bool abriu = false;
    mensagens::onNextModal(QStringLiteral("frmBaixaOP"), [&](QDialog* d) {
        abriu = true;
        vazio(static_cast<frmBaixaOP*>(d));
        static_cast<frmBaixaOP*>(d)->cmdCancelar_Click();
    });
    EXPECT_EQ(PedeEntregaGateway(idEmpresa, dois, true, QStringLiteral("teste"), outra), 0);
    EXPECT_TRUE(abriu);
    EXPECT_FALSE(outra.doGateway);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmBaixaOP")));
}

// Cancelling the delivery takes back the VIP pass it made only as "&Entregar" stored it: a pass another
// workstation gave a gateway, or changed otherwise, while the dialog was open stays, with the order's
// pointer to it, and the user is told; a pass it deleted leaves nothing to take back but the pointer; an
// order another workstation pointed elsewhere keeps that pointer.
TEST_F(EntregaOP, ACancelledDeliveryTakesBackItsVipPassOnlyAsItStoredIt)
{
    executa(QStringLiteral("UPDATE QVR_PRODUTOS SET gerapassevip=1 WHERE IDPRODUTO=%1").arg(idGW));
    bolUsaPasseVip = true;
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    const QString mantido = QString::fromUtf8("O contrato do Passe VIP desta entrega foi alterado por outro usuário: o contrato foi mantido.");
    const struct {
        const char* nome;
        const char* contrato;   // the other workstation's change of the pass ("" none; "DELETE")
        const char* ordem;      // ... and of the order
        bool passeFica;
        const char* ponteiro;   // PDC_NumContrato afterwards: "passe", "0" or a number
        QString aviso;          // the one box told ("" none)
    } casos[] = {
        {"untouched", "", "", false, "0", {}},
        {"given a gateway", "CONTROLLERID=4242", "", true, "passe", mantido},
        {"described otherwise", "DESCRICAO_CONT='Outra'", "", true, "passe", mantido},
        {"deleted", "DELETE", "", false, "0", {}},
        {"the order pointed elsewhere", "", "PDC_NumContrato=999", false, "999", {}},
        // The pass hangs on the order: one given to another company meanwhile keeps it, told.
        {"the order given to another company", "", "PDC_IDEmpresa=0", true, "passe",
         QString::fromUtf8("Esta Ordem de Produção foi passada para outra empresa por outro usuário: o contrato do Passe VIP foi mantido.")},
        // The pass could not be read again: kept, and the user told to delete it by hand.
        {"unreadable", "UNREADABLE", "", true, "passe",
         QString::fromUtf8("A entrega não foi registrada, mas o contrato do Passe VIP não pôde ser excluído: exclua-o pela lista de contratos.")},
    };
    long numero = 600;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const long id = ordem(++numero, 1, 1);
        const long antes = valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS")).toInt();
        long passe = 0;
        std::optional<LeituraNegadaNoComando> negada;
        mensagens::clear();
        entrega(
            id,
            [&](frmBaixaOP* d) {
                passe = d->lngNumContrato;
                const QString onde = QStringLiteral(" WHERE NUM_CONTRATO_CONT=%1").arg(passe);
                if (qstrcmp(c.contrato, "UNREADABLE") == 0)
                    negada.emplace(cnLocal, QStringLiteral("FROM QVR_CONTRATOS WITH (UPDLOCK, HOLDLOCK) WHERE ID_CONTRATO="),
                                   QStringList{QStringLiteral("QVR_CONTRATOS")});
                else if (qstrcmp(c.contrato, "DELETE") == 0)
                    EXPECT_TRUE(outra.execute(QStringLiteral("DELETE FROM QVR_CONTRATOS") + onde));
                else if (*c.contrato)
                    EXPECT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_CONTRATOS SET ") + QLatin1String(c.contrato) + onde));
                if (*c.ordem)
                    EXPECT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_PRODUCAO SET %1 WHERE PDC_IDOP=%2").arg(QLatin1String(c.ordem)).arg(id)));
            },
            false);
        if (negada)
            EXPECT_TRUE(negada->recusou());
        negada.reset();
        ASSERT_GT(passe, 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=%1").arg(passe)).toInt(), c.passeFica ? 1 : 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS")).toInt(), antes + (c.passeFica ? 1 : 0));
        EXPECT_EQ(valor(QStringLiteral("SELECT PDC_NumContrato FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(id)).toString(),
                  qstrcmp(c.ponteiro, "passe") == 0 ? QString::number(passe) : QLatin1String(c.ponteiro));
        QStringList ditas;
        for (const auto& m : mensagens::shown())
            ditas << m.prompt;
        EXPECT_EQ(ditas, c.aviso.isEmpty() ? QStringList{} : QStringList{c.aviso});
        executa(QStringLiteral("DELETE FROM QVR_CONTRATOS"));
    }
}

// "&Entregar" makes the VIP pass from the order and its company as they stand when it is made: a name
// another workstation changed since the editor opened names the pass; an order another workstation
// changed (its product, quantity, number or date) or a company gone since takes no pass and opens no
// delivery, told; so do a company renamed, a product no longer earning passes and a contact moved to
// another company after they were read, before the pass is stored. Nothing of a pass
// stays then, nor its number reserved.
TEST_F(EntregaOP, TheVipPassIsMadeFromTheOrderAndItsCompanyAsTheyStand)
{
    executa(QStringLiteral("UPDATE QVR_PRODUTOS SET gerapassevip=1 WHERE IDPRODUTO=%1").arg(idGW));
    bolUsaPasseVip = true;
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    const long beta = insere(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia) VALUES ('Beta')"));
    const long contato = valor(QStringLiteral("SELECT IDContato FROM QVR_CONTATOS WHERE IDEmpresa=%1").arg(idEmpresa)).toInt();
    const QString reservas = QStringLiteral("SELECT * FROM QVR_NUMEROS_CONTRATOS ORDER BY NUM_CONTRATO_CONT, NUM_ANEXO_CONT");
    const QString alterada = QString::fromUtf8("Esta ordem de produção foi alterada por outro usuário: a entrega não foi aberta.");
    const struct {
        const char* nome;
        QString antes;        // the other workstation, while the editor is open
        QString noPasse;      // ... once the company, its contacts and the product were read, as the pass's number is taken
        QString aviso;        // "" the dialog opens with the pass
        const char* descricao;
    } casos[] = {
        {"company renamed", QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_NomeFantasia='Acme Nova' WHERE IDEMPRESA=%1").arg(idEmpresa), {}, {},
         "Passe VIP - ACME NOVA"},
        {"product changed", QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_IDProduto=%1 WHERE PDC_NumOP=%2").arg(idGW + 1), {}, alterada, nullptr},
        {"quantity changed", QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_Quantidade=3 WHERE PDC_NumOP=%2"), {}, alterada, nullptr},
        {"number changed", QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_NumOP=PDC_NumOP+100 WHERE PDC_NumOP=%2"), {}, alterada, nullptr},
        {"date changed", QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_Data_Pedido='2024-03-16 00:00:00' WHERE PDC_NumOP=%2"), {}, alterada, nullptr},
        {"invoiced", QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_Faturado=1 WHERE PDC_NumOP=%2"), {}, alterada, nullptr},
        {"pointed to another contract", QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_NumContrato=5 WHERE PDC_NumOP=%2"), {}, alterada, nullptr},
        {"company deleted", QStringLiteral("DELETE FROM QVR_EMPRESAS WHERE IDEMPRESA=%1").arg(idEmpresa), {},
         QString::fromUtf8("A empresa desta ordem de produção foi excluída por outro usuário: a entrega não foi aberta."), nullptr},
        {"company renamed before the pass is stored", {}, QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_NomeFantasia='Acme Nova' WHERE IDEMPRESA=%1").arg(idEmpresa),
         QString::fromUtf8("A empresa desta ordem de produção foi alterada por outro usuário: a entrega não foi aberta."), nullptr},
        {"product earning no pass before the pass is stored", {}, QStringLiteral("UPDATE QVR_PRODUTOS SET gerapassevip=0 WHERE IDPRODUTO=%1").arg(idGW),
         QString::fromUtf8("O produto desta ordem de produção foi alterado por outro usuário: a entrega não foi aberta."), nullptr},
        // The pass's own contract refuses a contact no longer the company's, naming it; the delivery is
        // then not opened.
        {"contact moved before the pass is stored", {}, QStringLiteral("UPDATE QVR_CONTATOS SET IDEmpresa=%1 WHERE IDContato=%2").arg(beta).arg(contato),
         QString::fromUtf8("Não foi possível gravar o contrato do Passe VIP: a entrega não foi aberta."), nullptr},
    };
    long numero = 660;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ++numero;
        executa(QStringLiteral("DELETE FROM QVR_EMPRESAS WHERE IDEMPRESA=%1").arg(idEmpresa));
        executa(QString::fromUtf8("INSERT INTO QVR_EMPRESAS (IDEMPRESA, EMP_NomeFantasia, EMP_RazaoSocial, EMP_Cidade, EMP_Estado) VALUES "
                                  "(%1, 'Acme', 'Acme Medições Ltda', 'Recife', 'PE')").arg(idEmpresa));
        executa(QStringLiteral("UPDATE QVR_CONTATOS SET IDEmpresa=%1 WHERE IDContato=%2").arg(idEmpresa).arg(contato));
        executa(QStringLiteral("UPDATE QVR_PRODUTOS SET gerapassevip=1 WHERE IDPRODUTO=%1").arg(idGW));
        const long id = ordem(numero, 2, 2);
        const QString reservadas = despejo(dbs.business(), reservas);
        const long contratos = valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS")).toInt();
        mensagens::clear();
        bool abriu = false;
        long passe = 0;
        QString descricao;
        std::optional<AoEnviar> noPasse;
        if (!c.noPasse.isEmpty())
            noPasse.emplace(QStringLiteral("SELECT TOP 3 NUM_CONTRATO_CONT FROM QVR_CONTRATOS"), [&] { EXPECT_TRUE(outra.execute(c.noPasse)); });
        naOrdem(id, [&](frmOrdemProducao* f) {
            if (!c.antes.isEmpty())
                EXPECT_TRUE(outra.execute(QString(c.antes).replace(QStringLiteral("%2"), QString::number(numero))));
            mensagens::onNextModal(QStringLiteral("frmBaixaOP"), [&](QDialog* d) {
                abriu = true;
                passe = static_cast<frmBaixaOP*>(d)->lngNumContrato;
                descricao = valor(QStringLiteral("SELECT DESCRICAO_CONT FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=%1").arg(passe)).toString();
                static_cast<frmBaixaOP*>(d)->cmdCancelar_Click();
            });
            f->cmdBaixar->click();
        });
        if (noPasse)
            EXPECT_TRUE(noPasse->enviado());
        noPasse.reset();
        EXPECT_EQ(abriu, c.aviso.isEmpty());
        if (c.aviso.isEmpty()) {
            ASSERT_GT(passe, 0);
            EXPECT_EQ(mensagens::shown().size(), 0) << mensagens::last().prompt.toStdString();
        } else {
            EXPECT_EQ(mensagens::last().prompt, c.aviso);
            if (c.noPasse.contains(QLatin1String("QVR_CONTATOS"))) {
                ASSERT_EQ(mensagens::shown().size(), 2);
                EXPECT_EQ(mensagens::shown().first().prompt,
                          QString::fromUtf8("Este contato foi transferido para outra empresa por outro usuário: nada foi gravado."));
            }
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS")).toInt(), contratos);
            EXPECT_EQ(despejo(dbs.business(), reservas), reservadas);
        }
        if (c.descricao)
            EXPECT_EQ(descricao, QLatin1String(c.descricao));
        executa(QStringLiteral("DELETE FROM QVR_PRODUCAO"));
        executa(QStringLiteral("DELETE FROM QVR_CONTRATOS"));
        executa(QStringLiteral("DELETE FROM QVR_NUMEROS_CONTRATOS"));
    }
    bolUsaPasseVip = false;
}

// A delivery that is not recorded (refused, or its gateway's question declined) takes back the VIP pass
// "&Entregar" made for it, with the order's pointer and the pass's number, as the dialog's "&Cancelar"
// does: nothing of it stays; the order's other delivered pass stays as it is.
TEST_F(EntregaOP, ADeliveryNotRecordedTakesBackItsVipPassAndItsNumber)
{
    executa(QStringLiteral("UPDATE QVR_PRODUTOS SET gerapassevip=1 WHERE IDPRODUTO=%1").arg(idGW));
    bolUsaPasseVip = true;
    auto& p = dbs.portal();
    const long beta = insere(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia) VALUES ('Beta')"));
    const long daBeta = insere(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, "
                                              "IDEMPRESA_INST, DESCRICAO_CONT, QTDE_ITEM_1, CONTROLLERID) VALUES (5, 0, 0, %1, %1, 'Beta', 1, 0)")
                                   .arg(beta));
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) VALUES ('GW Beta', 4545, %1)").arg(daBeta)));
    const long gw = long(p.lastInsertId());
    executa(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=%1 WHERE ID_CONTRATO=%2").arg(gw).arg(daBeta));
    const QString reservas = QStringLiteral("SELECT * FROM QVR_NUMEROS_CONTRATOS ORDER BY NUM_CONTRATO_CONT, NUM_ANEXO_CONT");
    const struct {
        const char* nome;
        bool recusa;     // the order delivered whole by another workstation while the dialog is up
        bool declina;    // the gateway's question declined
    } casos[] = {{"refused", true, false}, {"declined", false, true}};
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    long numero = 680;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const long id = ordem(++numero, 2, 2);
        const long contratos = valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS")).toInt();
        const QString reservadas = despejo(dbs.business(), reservas);
        mensagens::clear();
        if (c.declina)
            mensagens::queueAnswer(vbNo); // "... está ligado ao contrato 005 ... ?"
        long passe = 0;
        entrega(id, [&](frmBaixaOP* d) {
            passe = d->lngNumContrato;
            d->lngIdController = c.declina ? gw : 0;
            d->txtQtdeBaixa->setText(QStringLiteral("1"));
            if (c.recusa)
                EXPECT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_Equip_Rest=0, PDC_Baixa=1 WHERE PDC_IDOP=%1").arg(id)));
        });
        ASSERT_GT(passe, 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS")).toInt(), contratos);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=%1").arg(passe)).toInt(), 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT PDC_NumContrato FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(id)).toInt(), 0);
        EXPECT_EQ(despejo(dbs.business(), reservas), reservadas);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS WHERE PDC_NumOP=%1").arg(numero)).toInt(), 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(daBeta)).toLongLong(), gw);
    }
    bolUsaPasseVip = false;
}

TEST_F(EntregaOP, DeleteRemovesTheOrderAndItsDeliveriesTogether)
{
    const long id = ordem(800, 2, 2);
    executa(QStringLiteral("INSERT INTO QVR_ENTREGAS (PDC_NumOP) VALUES (800), (800), (801)"));
    // A delete the database refuses for the deliveries leaves the order too.
    executa(QStringLiteral("ALTER TABLE QVR_ENTREGAS RENAME TO QVR_ENTREGAS_X"));
    naOrdem(id, [](frmOrdemProducao* f) {
        ASSERT_TRUE(f->cmdExcluir->isVisible());
        ASSERT_TRUE(f->cmdExcluir->isEnabled());
        mensagens::queueAnswer(vbYes);
        f->cmdExcluir->click();
        // Nothing deleted: the editor still shows the order.
        EXPECT_TRUE(f->isVisible());
    });
    executa(QStringLiteral("ALTER TABLE QVR_ENTREGAS_X RENAME TO QVR_ENTREGAS"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_PRODUCAO WHERE PDC_NumOP=800")).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS")).toInt(), 3);

    naOrdem(id, [](frmOrdemProducao* f) {
        mensagens::queueAnswer(vbNo);
        f->cmdExcluir->click();
        mensagens::queueAnswer(vbYes);
        f->cmdExcluir->click();
    });
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Confirma EXCLUSÃO desta Ordem de Produção ?"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_PRODUCAO WHERE PDC_NumOP=800")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS")).toInt(), 1);

    // Another workstation renumbers the order (and its deliveries) while the editor shows it: the
    // deletion takes the order's number as stored, never the one the editor loaded; the other order's
    // delivery stays.
    const long renumerada = ordem(830, 2, 2);
    executa(QStringLiteral("INSERT INTO QVR_ENTREGAS (PDC_NumOP) VALUES (830), (830)"));
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    naOrdem(renumerada, [&](frmOrdemProducao* f) {
        EXPECT_EQ(f->txtNumOP->text(), QStringLiteral("830"));
        ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_NumOP=835 WHERE PDC_IDOP=%1").arg(renumerada)));
        ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_ENTREGAS SET PDC_NumOP=835 WHERE PDC_NumOP=830")));
        mensagens::queueAnswer(vbYes);
        f->cmdExcluir->click();
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(renumerada)).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS WHERE PDC_NumOP IN (830, 835)")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS WHERE PDC_NumOP=801")).toInt(), 1);

    // The order's row cannot be read when the deletion runs: told, nothing deleted.
    const long ilegivel = ordem(840, 1, 1);
    executa(QStringLiteral("INSERT INTO QVR_ENTREGAS (PDC_NumOP) VALUES (840)"));
    naOrdem(ilegivel, [&](frmOrdemProducao* f) {
        LeituraNegadaNoComando negada(cnLocal, QStringLiteral("WITH (UPDLOCK, HOLDLOCK) WHERE PDC_IDOP="), {QStringLiteral("QVR_PRODUCAO")});
        mensagens::queueAnswer(vbYes);
        f->cmdExcluir->click();
        EXPECT_TRUE(negada.recusou());
        EXPECT_TRUE(f->isVisible());
    });
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("A Ordem de Produção não foi excluída: "))) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(ilegivel)).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS WHERE PDC_NumOP=840")).toInt(), 1);

    // "&Entregar" only for a remaining quantity of an order not yet invoiced; "&Excluir" for right 12.
    const struct {
        long restante, faturado, direitos;
        bool entregar, excluir;
    } casos[] = {
        {1, 0, kTodosDireitos, true, true},
        {0, 0, kTodosDireitos, false, true},
        {1, 1, kTodosDireitos, false, true},
        {1, 0, kTodosDireitos & ~(1L << dirContratosClientes), true, false},
    };
    long n = 900;
    for (const auto& c : casos) {
        lngDireitosUsuario = c.direitos;
        naOrdem(ordem(++n, 1, c.restante, QDate(2024, 1, 1), 0, c.faturado), [&](frmOrdemProducao* f) {
            EXPECT_EQ(f->cmdBaixar->isVisible(), c.entregar) << n;
            EXPECT_EQ(f->cmdExcluir->isVisible(), c.excluir) << n;
        });
    }
    // Enabled for a manager only.
    lngDireitosUsuario = kTodosDireitos;
    strEmailUsuario = QStringLiteral("rui@quorvane.com");
    naOrdem(ordem(++n, 1, 1), [](frmOrdemProducao* f) {
        EXPECT_TRUE(f->cmdExcluir->isVisible());
        EXPECT_FALSE(f->cmdExcluir->isEnabled());
    });
}

// "&Excluir" compares the company of the order as it reads it for the deletion with the company the
// editor was opened under: an order another workstation gave to another company, or left without one,
// is not this editor's to delete; an order left without a number goes alone (never with the orders and
// deliveries numbered 0). Other orders of the company, with their deliveries, are never touched.
TEST_F(EntregaOP, DeleteTakesTheCompanyFromTheRowItReads)
{
    const long beta = insere(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia) VALUES ('Beta')"));
    const long vizinha = ordem(970, 2, 2);
    const long numeradaZero = ordem(0, 1, 1);
    executa(QStringLiteral("INSERT INTO QVR_ENTREGAS (PDC_NumOP) VALUES (970), (0)"));
    const QString vizinhas = QStringLiteral("SELECT * FROM QVR_PRODUCAO WHERE PDC_IDOP IN (%1, %2) ORDER BY PDC_IDOP").arg(vizinha).arg(numeradaZero);
    const QString entregasVizinhas = QStringLiteral("SELECT * FROM QVR_ENTREGAS WHERE PDC_NumOP IN (970, 0) ORDER BY PDC_IDOP");
    const QString antes = despejo(dbs.business(), vizinhas);
    const QString entregasAntes = despejo(dbs.business(), entregasVizinhas);
    const QString confirma = QString::fromUtf8("Confirma EXCLUSÃO desta Ordem de Produção ?");
    const QString passada = QString::fromUtf8("Esta Ordem de Produção foi passada para outra empresa por outro usuário: nada foi excluído.");
    const struct {
        const char* nome;
        const char* outraFaz;   // %1 the order's key, %2 another company
        QString ultima;         // the last box shown
        bool excluida;
        int entregasFicam;      // of the order's two deliveries
    } casos[] = {
        {"untouched", "", confirma, true, 0},
        {"deleted meanwhile", "DELETE FROM QVR_PRODUCAO WHERE PDC_IDOP=%1",
         QString::fromUtf8("Esta Ordem de Produção foi excluída por outro usuário: nada foi excluído."), true, 2},
        {"given to another company", "UPDATE QVR_PRODUCAO SET PDC_IDEmpresa=%2 WHERE PDC_IDOP=%1", passada, false, 2},
        {"left without a company", "UPDATE QVR_PRODUCAO SET PDC_IDEmpresa=NULL WHERE PDC_IDOP=%1", passada, false, 2},
        {"left without a number", "UPDATE QVR_PRODUCAO SET PDC_NumOP=NULL WHERE PDC_IDOP=%1", confirma, true, 2},
    };
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    long numero = 960;
    for (const auto& c : casos) {
        const long id = ordem(++numero, 2, 2);
        executa(QStringLiteral("INSERT INTO QVR_ENTREGAS (PDC_NumOP) VALUES (%1), (%1)").arg(numero));
        bool aberto = true;
        naOrdem(id, [&](frmOrdemProducao* f) {
            if (*c.outraFaz)
                ASSERT_TRUE(outra.execute(QString::fromUtf8(c.outraFaz).arg(id).arg(beta)));
            mensagens::queueAnswer(vbYes);
            f->cmdExcluir->click();
            aberto = f->isVisible();
        });
        EXPECT_EQ(mensagens::last().prompt, c.ultima) << c.nome;
        EXPECT_EQ(aberto, !c.excluida) << c.nome;
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(id)).toInt(), c.excluida ? 0 : 1) << c.nome;
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS WHERE PDC_NumOP=%1").arg(numero)).toInt(), c.entregasFicam) << c.nome;
        EXPECT_EQ(despejo(dbs.business(), vizinhas), antes) << c.nome;
        EXPECT_EQ(despejo(dbs.business(), entregasVizinhas), entregasAntes) << c.nome;
    }

    // The delivery billing form deletes a delivery by its key whatever its company; one stored without
    // a number or a company goes alone.
    const long solta = insere(QStringLiteral("INSERT INTO QVR_ENTREGAS (PDC_NumOP, PDC_IDEmpresa) VALUES (NULL, NULL)"));
    EXPECT_TRUE(ExcluiOrdemProducao(QStringLiteral("QVR_ENTREGAS"), solta));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS WHERE PDC_IDOP=%1").arg(solta)).toInt(), 0);
    EXPECT_EQ(despejo(dbs.business(), entregasVizinhas), entregasAntes);
    EXPECT_EQ(despejo(dbs.business(), vizinhas), antes);
    // Deleted already (by another workstation): told as a delivery, and gone as far as the form goes.
    EXPECT_TRUE(ExcluiOrdemProducao(QStringLiteral("QVR_ENTREGAS"), solta));
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Esta entrega foi excluída por outro usuário: nada foi excluído."));
}

// A delivery cancelled leaves the editor waiting for no dialog: an outcome another window's delivery
// dialog leaves afterwards (the contract editor's, loaded and confirmed) is never recorded as a
// delivery of this order.
TEST_F(EntregaOP, ACancelledDeliveryLeavesTheEditorWaitingForNoOtherDialog)
{
    const long id = ordem(990, 2, 2);
    const QString ordens = QStringLiteral("SELECT * FROM QVR_PRODUCAO ORDER BY PDC_IDOP");
    const QString antes = despejo(dbs.business(), ordens);
    entrega(
        id, [](frmBaixaOP* b) { b->txtQtdeBaixa->setText(QStringLiteral("1")); }, false,
        [&](frmOrdemProducao* f) {
            auto* outro = qobject_cast<frmBaixaOP*>(Forms::load(QStringLiteral("frmBaixaOP")));
            ASSERT_NE(outro, nullptr);
            outro->txtQtdeBaixa->setText(QStringLiteral("1"));
            intBotaoBaixaOP = 1;
            mensagens::clear();
            f->TrataResultadoEntrega();
            EXPECT_TRUE(mensagens::shown().isEmpty());
            EXPECT_TRUE(f->isVisible());
            Forms::unload(QStringLiteral("frmBaixaOP"));
            intBotaoBaixaOP = 0;
        });
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS")).toInt(), 0);
    EXPECT_EQ(despejo(dbs.business(), ordens), antes);
}
