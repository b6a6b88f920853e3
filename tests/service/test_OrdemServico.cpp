// The service-order editor: what its activation shows and enables, the load of a stored order, the
// save of a new and of a stored order (row, portal ties, hand-over e-mail and token history), its
// refusals and failures, and the comment button.
#include "AuxiliaresDeTeste.h"
#include "CliqueNaLista.h"
#include "EsperaPeloLaco.h"
#include "Despejo.h"
#include "AoEnviar.h"
#include "ArquivoBanco.h"
#include "GuardaEstado.h"
#include "PastaPrograma.h"
#include "TestDatabases.h"
#include "TickDoMenu.h"
#include "billing/accounts/modBaaN.h"
#include "billing/invoices/modCondPgto.h"
#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/db/ProcedureRegistry.h"
#include "core/files/IniFile.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/MensagensEntrada.h"
#include "core/forms/OrigemForm.h"
#include "portal/gateways/frmDetalhesGW.h"
#include "portal/gateways/frmLocalizaController.h"
#include "portal/services/modOcorrencias.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "service/frmOrdemServico.h"
#include "service/frmSATs.h"
#include "core/grid/QuadroLista.h"
#include "service/frmTipoSAT.h"
#include "service/modOrdemServico.h"
#include "service/modServicos.h"
#include "shell/modINI.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <tuple>
#include <QTest>
#include <optional>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include "ConsultaFeita.h"


namespace {


const QString kEditor = QStringLiteral("frmOrdemServico");

class OrdemServico : public PastaProgramaTest {
protected:
    void SetUp() override
    {
        PastaProgramaTest::SetUp();
        mensagens::clear();
        lngDireitosUsuario = 65535;
        lngIDUsuario = 1;
        strNomeUsuario = QStringLiteral("suporte");
        strEmailUsuario = QStringLiteral("Suporte@Quorvane.com ");
        strEmailGerencia = QStringLiteral("gerencia@quorvane.com");
        strEmailFatBaaN = QStringLiteral("fat@quorvane.com");
        m_condicoes = arrCondPgto;
        arrCondPgto = {CondicaoPagamento{1, QStringLiteral("V"), QStringLiteral("A vista"), 0},
                       CondicaoPagamento{2, QStringLiteral("T"), QStringLiteral("30 dias"), 30}, CondicaoPagamento{}};
        executa(QStringLiteral("INSERT INTO BaaN_condicao_pgto VALUES (1, 'V', 'A vista', 0, 'V')"));
        executa(QStringLiteral("INSERT INTO BaaN_condicao_pgto VALUES (2, 'T', '30 dias', 30, 'T')"));
        executa(QStringLiteral("INSERT INTO QVR_AUTORES (IDAutor, AUT_Nome, AUT_Email, AUT_STATUS) VALUES "
                               "(1, 'SUPORTE', 'suporte@quorvane.com', 1)"));
        executa(QStringLiteral("INSERT INTO QVR_AUTORES (IDAutor, AUT_Nome, AUT_Email, AUT_STATUS) VALUES "
                               "(2, 'ANA', 'ana@quorvane.com', 1)"));
        executa(QStringLiteral("INSERT INTO QVR_AUTORES (IDAutor, AUT_Nome, AUT_Email, AUT_STATUS) VALUES "
                               "(3, 'BETO', ' Beto@Quorvane.com ', 1)"));
        executa(QStringLiteral("INSERT INTO QVR_EMPRESAS (Emp_RazaoSocial, EMP_NOMEFANTASIA, EMP_CIDADE, EMP_ESTADO) "
                               "VALUES ('Padaria Sol Ltda', 'Sol', 'Campinas', 'SP')"));
    }
    void TearDown() override
    {
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        arrCondPgto = m_condicoes;
        mensagens::clear();
        PastaProgramaTest::TearDown();
    }
    void executa(const QString& sql)
    {
        dbs.business().clearErrors();
        ASSERT_TRUE(dbs.business().execute(sql)) << dbs.business().errors().join(u' ').toStdString() << sql.toStdString();
    }
    void portal(const QString& sql)
    {
        dbs.portal().clearErrors();
        ASSERT_TRUE(dbs.portal().execute(sql)) << dbs.portal().errors().join(u' ').toStdString() << sql.toStdString();
    }
    static QVariant valor(db::Connection& c, const QString& sql)
    {
        auto rs = c.openRecordset(sql);
        return rs->eof() ? QVariant() : rs->field(0).value();
    }
    QVariant coluna(const QString& col, long id = 1)
    {
        return valor(dbs.business(), QStringLiteral("SELECT ") + col + QStringLiteral(" FROM QVR_SERVICOS WHERE ID_SAT=") +
                                         QString::number(id));
    }
    // Serial numbers of the gateways the portal ties to the order.
    QList<long> presos(long idSat)
    {
        QList<long> r;
        auto rs = dbs.portal().openRecordset(QStringLiteral("SELECT SERIALNUMBER FROM CONTROLLERS WHERE ID_SAT=") +
                                             QString::number(idSat) + QStringLiteral(" ORDER BY SERIALNUMBER"));
        for (; !rs->eof(); rs->moveNext())
            r << long(rs->field(0).value().toLongLong());
        return r;
    }
    long long emails() { return valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")).toLongLong(); }

    // Loads the editor as an opener does, lets `prepara` set what the opener sets, and shows it
    // (which is its first activation).
    frmOrdemServico* abre(long idSat, long empresa, const std::function<void(frmOrdemServico*)>& prepara = {})
    {
        auto* f = qobject_cast<frmOrdemServico*>(Forms::load(kEditor));
        EXPECT_NE(f, nullptr);
        f->setProperty("lngIDSAT", QVariant::fromValue<qlonglong>(idSat));
        f->setProperty("lngIDEmpresaSAT", QVariant::fromValue<long>(empresa));
        if (prepara)
            prepara(f);
        f->show();
        EXPECT_TRUE(f->ativado());
        return f;
    }
    bool fechou() { return !Forms::isLoaded(kEditor) || Forms::find(kEditor)->isUnloading(); }

    // A stored order: company 1, old gateway 501, new gateway 502, responsible 2, status as given.
    void ordemGuardada(int status, const QString& extras = QString(), const QString& valores = QString())
    {
        executa(QStringLiteral("INSERT INTO QVR_SERVICOS (NUMERO, ID_EMPRESA, DATA_EVENTO, ID_AUTOR, ID_RESPONSAVEL, "
                               "PRIORIDADE, TIPO_EVENTO, ID_PRODUTO, STATUS, PROVIDENCIA, OBSERVACOES, DESCR_SOLUCAO, VALOR, "
                               "CONTROLLERSN, CONTROLLER2, ANDAMENTOTROCA, PASSAGEM_TOKEN, CondPgtoId") +
                extras + QStringLiteral(") VALUES (41, 1, ") + FormatDateSQL(D(2024, 3, 5, 14, 7), 2) +
                QStringLiteral(", 1, 2, 4, 6, 0, ") + QString::number(status) +
                QStringLiteral(", 'Trocar Gateway', 'Sem leitura', 'Visita marcada', 150.5, 501, 502, 1, '01/03->ANA', 2") +
                valores + QStringLiteral(")"));
    }

    TestDatabases dbs;
    GuardaEstado estado;
    QVector<CondicaoPagamento> m_condicoes;
};

TEST_F(OrdemServico, ActivationButtonStatesAsOneTable)
{
    struct Caso {
        const char* nome;
        SituacaoOS s;
        bool salvar, faturar, conta, notaFiscal, comentarios, passos, enviar, trocar, receber, novoGW, escolhe1, localiza;
        int statusTroca;
    };
    auto sit = [](bool nova, int status, long direitos, double valor, bool faturado, int evento, long antigo, long novo,
                  int troca, const char* nf) {
        SituacaoOS s;
        s.nova = nova;
        s.status = status;
        s.direitos = direitos;
        s.valor = valor;
        s.faturado = faturado;
        s.evento = evento;
        s.gatewayAntigo = antigo;
        s.gatewayNovo = novo;
        s.statusTroca = troca;
        s.notaFiscalCarregada = QString::fromUtf8(nf);
        return s;
    };
    // clang-format off
    const Caso casos[] = {
        // name                               nova  st  rights  value billed ev  old  new tr  nf      salv fat  cc   nf   com  pas  env  tro  rec  nGW  esc1 loc  tr
        {"new order",                  sit(true,  0, 65535, 0,    false, 0,  0,   0,  0,  ""),     true,  false,false,false,false,false,false,false,false,false,false,false, 0},
        {"new swap keeps its progress",sit(true,  0, 65535, 0,    false, 6,  501, 0,  1,  ""),     true,  false,false,false,false,false,false,false,false,false,false,false, 1},
        {"solved, partial rights",     sit(false, 2, 8,     0,    false, 0,  0,   0,  0,  ""),     false, false,false,false,true, false,false,false,false,false,false,false, 0},
        {"solved, all rights",         sit(false, 2, 65535, 0,    false, 0,  0,   0,  0,  ""),     true,  false,false,false,true, false,false,false,false,false,false,false, 0},
        {"pending, partial rights",    sit(false, 1, 8,     0,    false, 0,  0,   0,  0,  ""),     true,  false,false,false,true, false,true, true, true, false,false,false, 0},
        {"value, not billed",          sit(false, 2, 65535, 10,   false, 0,  0,   0,  0,  ""),     true,  true, true, false,true, false,false,false,false,false,false,false, 0},
        {"value, billed",              sit(false, 2, 65535, 10,   true,  0,  0,   0,  0,  "4477"), true,  false,false,true, true, false,false,false,false,false,false,false, 0},
        {"one-letter invoice number",  sit(false, 0, 65535, 0,    false, 0,  0,   0,  0,  "X"),    true,  false,false,false,true, false,true, true, true, false,false,false, 0},
        {"swap, nothing sent",         sit(false, 0, 65535, 0,    false, 6,  501, 0,  1,  ""),     true,  false,false,false,true, true, true, false,false,false,false,false, 0},
        {"swap, sent",                 sit(false, 0, 65535, 0,    false, 6,  501, 502,1,  ""),     true,  false,false,false,true, true, false,true, false,true, false,false, 1},
        {"swap, swapped",              sit(false, 1, 65535, 0,    false, 6,  501, 502,3,  ""),     true,  false,false,false,true, true, false,false,true, true, false,false, 3},
        {"swap, received",             sit(false, 1, 65535, 0,    false, 6,  501, 502,7,  ""),     true,  false,false,false,true, true, false,false,false,true, false,false, 7},
        {"spare solved",               sit(false, 2, 65535, 0,    false, 7,  501, 502,1,  ""),     true,  false,false,false,true, true, false,false,false,true, false,false, 1},
        {"spare without old gateway",  sit(false, 3, 65535, 0,    false, 7,  0,   0,  0,  ""),     true,  false,false,false,true, false,true, false,false,false,false,true,  0},
        {"repair with gateway",        sit(false, 0, 65535, 0,    false, 4,  501, 0,  0,  ""),     true,  false,false,false,true, true, true, true, true, false,true, false, 0},
        {"repair without gateway",     sit(false, 0, 65535, 0,    false, 4,  0,   0,  0,  ""),     true,  false,false,false,true, false,true, true, true, false,false,true,  0},
        {"visit with gateway",         sit(false, 0, 65535, 0,    false, 3,  501, 0,  0,  ""),     true,  false,false,false,true, true, true, true, true, false,false,false, 0},
    };
    // clang-format on
    for (const Caso& c : casos) {
        const EstadoBotoesOS e = CalculaEstadoBotoesOS(c.s);
        EXPECT_EQ(e.salvar, c.salvar) << c.nome;
        EXPECT_EQ(e.faturar, c.faturar) << c.nome;
        EXPECT_EQ(e.contaCorrente, c.conta) << c.nome;
        EXPECT_EQ(e.notaFiscalVisivel, c.notaFiscal) << c.nome;
        EXPECT_EQ(e.comentariosVisiveis, c.comentarios) << c.nome;
        EXPECT_EQ(e.passosVisiveis, c.passos) << c.nome;
        EXPECT_EQ(e.enviar, c.enviar) << c.nome;
        EXPECT_EQ(e.trocar, c.trocar) << c.nome;
        EXPECT_EQ(e.receber, c.receber) << c.nome;
        EXPECT_EQ(e.novoGatewayVisivel, c.novoGW) << c.nome;
        EXPECT_EQ(e.escolheAntigoVisivel, c.escolhe1) << c.nome;
        EXPECT_EQ(e.localizaVisivel, c.localiza) << c.nome;
        EXPECT_EQ(e.statusTroca, c.statusTroca) << c.nome;
        const bool reparo = c.s.evento == eoEquipamentoRecebido;
        EXPECT_EQ(e.legendaEnviar, reparo ? "&Novo gateway" : "&Enviar gateway") << c.nome;
        EXPECT_EQ(e.legendaReceber, reparo ? "&Enviar gateway" : "&Receber gateway") << c.nome;
    }
}

TEST_F(OrdemServico, TheWindowAppliesTheActivationRules)
{
    ordemGuardada(soAtendido, QStringLiteral(", NOTA_FISCAL, FATURADO"), QStringLiteral(", 'BAAN', 1"));
    struct Caso {
        long direitos;
        bool faturar;
        const char* gerencia;
        bool salvar, faturarVisivel;
    };
    // The billing button shows only for a manager opened by the invoices console; a solved order
    // is saved only by a user with every right.
    for (const Caso c : {Caso{65535, false, "suporte@quorvane.com", true, false}, Caso{8, false, "", false, false},
                         Caso{65535, true, "a@quorvane.com;suporte@quorvane.com", true, true},
                         Caso{65535, true, "gerencia@quorvane.com", true, false}}) {
        lngDireitosUsuario = c.direitos;
        strEmailGerencia = QString::fromLatin1(c.gerencia);
        auto* f = abre(1, 0, [&](frmOrdemServico* o) { o->setProperty("bolFaturar", c.faturar); });
        EXPECT_EQ(f->cmdSalvar->isEnabled(), c.salvar) << c.direitos;
        EXPECT_EQ(f->cmdFaturar->isVisibleTo(f), c.faturarVisivel) << c.faturar;
        // The invoice number takes the place of the responsible.
        EXPECT_TRUE(f->lblNotaFiscal->isVisibleTo(f));
        EXPECT_EQ(f->txtNotaFiscal->text(), "BAAN");
        EXPECT_FALSE(f->cboAutor->isVisibleTo(f));
        EXPECT_TRUE(f->frmBaaN->isEnabled());
        EXPECT_FALSE(f->cmdBusca->isEnabled());
        // A solved, billed order offers no gateway step and no billing action.
        for (QWidget* w : std::initializer_list<QWidget*>{f->cmdSendGW, f->cmdChangeGW, f->cmdRcvGW, f->cmdFaturar,
                                                          f->cmdContaCorrente, f->cmdBaaN})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(f->cmdSendGW->isVisibleTo(f));
        EXPECT_TRUE(f->txtController2->isVisibleTo(f));
        EXPECT_EQ(f->txtController2->text(), "502");
        EXPECT_TRUE(f->cmdIncluiComentario->isVisibleTo(f));
        f->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(OrdemServico, StoredOrderLoadsWithItsCommentsAndProposals)
{
    ordemGuardada(soPendenciaQuorvane, QStringLiteral(", TIPO_SERVICO, VENCIMENTO, CODIGO_ERP, PEDIDO_CLIENTE"),
                  QStringLiteral(", -1, ") + FormatDateSQL(D(2025, 2, 10), 2) + QStringLiteral(", 'SO44  ', 'PC-9'"));
    executa(QStringLiteral("INSERT INTO QVR_COMENTARIOS (TABELA, IDTABELA, USUARIO, DATA, TEXTO) VALUES ('QVR_SERVICOS', 1, "
                           "'ANA', ") + FormatDateSQL(D(2024, 3, 6, 9, 30), 2) + QStringLiteral(", 'Peca pedida')"));
    auto* f = abre(1, 0);
    EXPECT_EQ(f->txtNumero->text(), "41");
    EXPECT_EQ(f->txtDataInicio->text(), "05/03/2024 14:07");
    EXPECT_EQ(f->Label30->text(), "Resp.:");
    EXPECT_EQ(f->cboAutor->currentText(), "ANA");
    EXPECT_EQ(f->cboEvento->count(), 8);
    EXPECT_EQ(f->cboEvento->currentIndex(), eoTrocaGateway);
    EXPECT_EQ(f->cboStatus->currentIndex(), soPendenciaQuorvane);
    EXPECT_EQ(f->txtPrioridade->text(), "4");
    EXPECT_EQ(f->txtValor->text(), "150,50");
    EXPECT_EQ(f->txtSolucao->toPlainText(), "Visita marcada\n06/03/24 09:30 ANA: Peca pedida");
    EXPECT_EQ(f->txtTokenPass->toPlainText(), "01/03->ANA");
    EXPECT_EQ(f->txtContrato->text(), "N.D.");
    EXPECT_EQ(f->txtController->text(), "501");
    EXPECT_EQ(f->lblOVBaaN->text(), "OV=SO44");
    EXPECT_EQ(f->txtPedidoCliente->text(), "PC-9");
    EXPECT_EQ(f->txtVencto->text(), "10/02/2025");
    EXPECT_EQ(f->cboCondPgto->currentText(), "30 dias");
    EXPECT_EQ(f->txtInstEmpresa->text(), "Padaria Sol Ltda");
    EXPECT_FALSE(f->frmBaaN->isEnabled());
    // No contract and a swap event: the service row proposed is the technical services'.
    EXPECT_EQ(f->cboCodServico->currentIndex(), 3);

    struct Caso {
        long contrato;
        int evento;
        const char* providencia;
        const char* valor;
        int linha;
    };
    for (const Caso& c : {Caso{0, eoStartUpSolicitado, "", "0,00", 1}, Caso{0, eoVisitaSolicitada, "", "0,00", 3},
                          Caso{7, eoVisitaSolicitada, " Start-up - Monitoração", "9,00", 4},
                          Caso{7, eoVisitaSolicitada, "Visita", "0,50", 0}, Caso{7, eoVisitaSolicitada, "Visita", "1,00", 3}})
        EXPECT_EQ(PropoeLinhaServico(c.contrato, c.evento, QString::fromUtf8(c.providencia), QString::fromUtf8(c.valor)), c.linha)
            << c.providencia << " " << c.valor;
}

TEST_F(OrdemServico, NewOrderFromTheListIsNumberedAndStoredAsTyped)
{
    auto* f = abre(0, 1);
    EXPECT_EQ(f->Label30->text(), "Autor:");
    EXPECT_EQ(f->cboAutor->currentText(), "SUPORTE");
    EXPECT_FALSE(f->cboAutor->isEnabled());
    EXPECT_EQ(f->cboEvento->count(), 6);
    EXPECT_EQ(f->cboEvento->currentText(), "Tel/Fax do Cliente");
    EXPECT_EQ(f->txtPrioridade->text(), "5");
    EXPECT_EQ(f->cboStatus->currentText(), QString::fromUtf8("Pendência Quorvane"));
    EXPECT_EQ(f->txtInstEmpresa->text(), "Padaria Sol Ltda");
    EXPECT_FALSE(f->txtNumero->isEnabled());
    EXPECT_FALSE(f->txtComentario->isVisibleTo(f));
    EXPECT_FALSE(f->cmdSendGW->isVisibleTo(f));
    EXPECT_EQ(f->txtVencto->text(), rt::Format(rt::Now(), u"dd/mm/yyyy"));

    f->txtDescricao->setText(QStringLiteral(" Trocar o modem d'água "));
    f->txtObs->setPlainText(QStringLiteral(" Sem sinal desde 'ontem' "));
    f->txtSolucao->setPlainText(QStringLiteral("Ligado para o cliente"));
    f->txtValor->setText(QStringLiteral("1.200,50"));
    f->txtPrioridade->setText(QStringLiteral(" 3 "));
    f->cboEvento->setCurrentIndex(eoVisitaSolicitada);
    f->cboCondPgto->setCurrentIndex(1);
    QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    EXPECT_TRUE(fechou());
    EXPECT_TRUE(mensagens::shown().isEmpty());

    EXPECT_EQ(coluna("NUMERO").toLongLong(), 1);
    EXPECT_EQ(coluna("ID_EMPRESA").toLongLong(), 1);
    EXPECT_EQ(coluna("ID_AUTOR").toLongLong(), 1);
    EXPECT_EQ(coluna("ID_RESPONSAVEL").toLongLong(), 1);
    EXPECT_EQ(coluna("PRIORIDADE").toLongLong(), 3);
    EXPECT_EQ(coluna("TIPO_EVENTO").toLongLong(), eoVisitaSolicitada);
    EXPECT_EQ(coluna("ID_PRODUTO").toLongLong(), 0);
    EXPECT_EQ(coluna("STATUS").toLongLong(), soPendenciaQuorvane);
    EXPECT_EQ(coluna("PROVIDENCIA").toString(), QString::fromUtf8("Trocar o modem d'água"));
    EXPECT_EQ(coluna("OBSERVACOES").toString(), "Sem sinal desde 'ontem'");
    EXPECT_EQ(coluna("DESCR_SOLUCAO").toString(), "Ligado para o cliente");
    EXPECT_DOUBLE_EQ(coluna("VALOR").toDouble(), 1200.5);
    EXPECT_EQ(coluna("DATA_SOLUCAO").toDateTime(), D(1900, 1, 1));
    EXPECT_EQ(coluna("CondPgtoId").toLongLong(), 2);
    EXPECT_TRUE(coluna("PASSAGEM_TOKEN").isNull());
    EXPECT_EQ(emails(), 0);
}

// The author deactivated or deleted by another workstation while the new order is typed: the order is
// not stored under him (nor numbered), the user is told, and the other users stay as they were.
TEST_F(OrdemServico, ANewOrderWhoseAuthorWasDeactivatedMeanwhileIsNotStored)
{
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    const auto autores = [&] { return despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_AUTORES WHERE IDAutor<>1 ORDER BY IDAutor")); };
    const QString outrosAntes = autores();
    const char* const mudancas[] = {"UPDATE QVR_AUTORES SET AUT_STATUS=0 WHERE IDAutor=1", "DELETE FROM QVR_AUTORES WHERE IDAutor=1"};
    for (const char* muda : mudancas) {
        SCOPED_TRACE(muda);
        auto* f = abre(0, 1);
        ASSERT_EQ(f->cboAutor->currentText(), "SUPORTE");
        f->txtDescricao->setText(QStringLiteral("Visita"));
        ASSERT_TRUE(outra.execute(QString::fromLatin1(muda)));
        mensagens::clear();
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("O autor desta Ordem de Serviço foi desativado ou excluído por outro usuário: nada foi gravado."));
        EXPECT_EQ(dbs.business().openRecordset(QStringLiteral("SELECT COUNT(*) FROM QVR_SERVICOS"))->field(0).toLong(), 0);
        EXPECT_EQ(autores(), outrosAntes);
        Forms::unload(kEditor);
        // SUPORTE active again for the next case.
        ASSERT_TRUE(outra.execute(QStringLiteral("DELETE FROM QVR_AUTORES WHERE IDAutor=1")));
        ASSERT_TRUE(outra.execute(QStringLiteral("INSERT INTO QVR_AUTORES (IDAutor, AUT_Nome, AUT_Email, AUT_STATUS) VALUES "
                                                 "(1, 'SUPORTE', 'suporte@quorvane.com', 1)")));
    }
    // The first author of the list is checked as any other.
    auto* f = abre(0, 1);
    f->cboAutor->setCurrentIndex(0);
    const long primeiro = ItemData(f->cboAutor, 0);
    ASSERT_GT(primeiro, 0);
    f->txtDescricao->setText(QStringLiteral("Visita"));
    ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_AUTORES SET AUT_STATUS=0 WHERE IDAutor=") + QString::number(primeiro)));
    mensagens::clear();
    QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("O autor desta Ordem de Serviço foi desativado ou excluído por outro usuário: nada foi gravado."));
    EXPECT_EQ(dbs.business().openRecordset(QStringLiteral("SELECT COUNT(*) FROM QVR_SERVICOS"))->field(0).toLong(), 0);
}

TEST_F(OrdemServico, NewGatewayOrdersGoToTheirResponsiblesAndASolvedOneIsStamped)
{
    struct Caso {
        int evento;
        int status;
        const char* ini;
        long responsavel;
    };
    const Caso casos[] = {
        {eoTrocaGateway, soPendenciaQuorvane, "", 7352},
        {eoUsoSobressalente, soPendenciaSuporte, "", 7341},
        {eoTrocaGateway, soPendenciaQuorvane, "[SAT]\r\nResponsavelTrocaGateway=15\r\n", 15},
        {eoUsoSobressalente, soPendenciaSuporte, "[SAT]\r\nResponsavelSobressalente=16\r\nResponsavelTrocaGateway=15\r\n", 16},
        {eoUsoSobressalente, soPendenciaSuporte, "[SAT]\r\nResponsavelSobressalente=dezesseis\r\n", 7341},
        {eoEmailCliente, soAtendido, "[SAT]\r\nResponsavelTrocaGateway=15\r\n", 1},
    };
    long id = 0;
    for (const Caso& c : casos) {
        const QString ini = pasta.filePath(QStringLiteral("KPZ%1.ini").arg(id));
        QFile arquivo(ini);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(c.ini);
        arquivo.close();
        strArquivoINI = ini;
        const QDateTime antes = rt::Now().addSecs(-1);
        auto* f = abre(0, 1, [&](frmOrdemServico* o) {
            if (c.evento >= eoTrocaGateway) {
                QMetaObject::invokeMethod(o, "RecebeEvento", Q_ARG(short, short(c.evento)));
                QMetaObject::invokeMethod(o, "RecebeDadosExtrasSAT", Q_ARG(long, 0L), Q_ARG(long, 501L), Q_ARG(long, 0L),
                                          Q_ARG(long, 0L), Q_ARG(long, 0L), Q_ARG(short, short(0)));
                o->txtDescricao->setText(QStringLiteral("texto do chamador"));
            }
        });
        if (c.evento == eoUsoSobressalente) {
            EXPECT_EQ(f->txtDescricao->text(), "Usar Gateway Sobressalente");
            EXPECT_EQ(f->txtPrioridade->text(), "2");
            EXPECT_EQ(f->cboEvento->count(), 8);
            EXPECT_EQ(f->txtContrato->text(), "N.D.");
            EXPECT_TRUE(f->txtController->isVisibleTo(f));
            EXPECT_EQ(f->txtController->text(), "501");
        }
        EXPECT_EQ(f->cboStatus->currentIndex(), c.evento >= eoTrocaGateway ? c.status : soPendenciaQuorvane);
        if (c.evento < eoTrocaGateway) {
            f->cboEvento->setCurrentIndex(c.evento);
            f->cboStatus->setCurrentIndex(c.status);
        }
        f->cmdSalvar_Click();
        ASSERT_TRUE(fechou()) << c.ini;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ++id;
        EXPECT_EQ(coluna("ID_RESPONSAVEL", id).toLongLong(), c.responsavel) << c.ini;
        EXPECT_EQ(coluna("ID_AUTOR", id).toLongLong(), 1);
        EXPECT_EQ(coluna("NUMERO", id).toLongLong(), id);
        const QDateTime solucao = coluna("DATA_SOLUCAO", id).toDateTime();
        if (c.status == soAtendido)
            EXPECT_TRUE(solucao >= antes && solucao <= rt::Now()) << solucao.toString().toStdString();
        else
            EXPECT_EQ(solucao, D(1900, 1, 1));
    }
    // A new order touches no gateway and sends nothing.
    EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM CONTROLLERS WHERE ID_SAT > 0")).toLongLong(), 0);
    EXPECT_EQ(emails(), 0);
}

TEST_F(OrdemServico, RefusedSavesWriteNothingAndKeepTheEditor)
{
    struct Caso {
        const char* nome;
        std::function<void(frmOrdemServico*)> muda;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"no company", [](frmOrdemServico* f) { f->setProperty("lngIDEmpresaSAT", 0); }, "Cadastre o cliente !!!"},
        {"no author", [](frmOrdemServico* f) { f->cboAutor->setCurrentIndex(-1); },
         "Identifique o autor da Ordem de Servico !!!"},
        {"priority not a number", [](frmOrdemServico* f) { f->txtPrioridade->setText(QStringLiteral("5; DROP")); },
         "A prioridade deve ser um número inteiro !!!"},
        {"priority with decimals", [](frmOrdemServico* f) { f->txtPrioridade->setText(QStringLiteral("2,5")); },
         "A prioridade deve ser um número inteiro !!!"},
        {"priority too large", [](frmOrdemServico* f) { f->txtPrioridade->setText(QStringLiteral("99999")); },
         "A prioridade deve ser um número inteiro !!!"},
        {"date", [](frmOrdemServico* f) { f->txtDataInicio->setText(QStringLiteral("31/02/2024")); }, "Data inválida !!!"},
        {"payment condition", [](frmOrdemServico* f) { f->cboCondPgto->setCurrentIndex(-1); },
         "Favor selecionar a forma de pagamento."},
    };
    for (const Caso& c : casos) {
        mensagens::clear();
        auto* f = abre(0, 1);
        c.muda(f);
        f->cmdSalvar_Click();
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.mensagem)) << c.nome;
        EXPECT_FALSE(fechou()) << c.nome;
        f->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_SERVICOS")).toLongLong(), 0);
}

TEST_F(OrdemServico, TheValueIsStoredAsShownOrRefusedNamingTheField)
{
    ordemGuardada(soPendenciaQuorvane);
    ordemGuardada(soPendenciaQuorvane);   // its neighbour
    const struct {
        const char* texto;
        std::optional<double> gravado;   // nothing: refused
    } casos[] = {
        {"1.234,50", 1234.5}, {"1.234", 1234}, {"1.5", 1.5}, {"R$ 80,00", 80}, {"", 0},
        {"abc", std::nullopt}, {"1e3", std::nullopt}, {"12,3,4", std::nullopt}, {"12.34,5", std::nullopt},
    };
    for (const auto& c : casos) {
        executa(QStringLiteral("UPDATE QVR_SERVICOS SET VALOR=150.5"));
        mensagens::clear();
        auto* f = abre(1, 1);
        f->txtValor->setText(QString::fromUtf8(c.texto));
        f->cmdSalvar_Click();
        if (c.gravado) {
            EXPECT_TRUE(fechou()) << c.texto << ": " << mensagens::last().prompt.toStdString();
            EXPECT_DOUBLE_EQ(coluna("VALOR").toDouble(), *c.gravado) << c.texto;
        } else {
            EXPECT_FALSE(fechou()) << c.texto;
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Valor inválido no campo Valor !!!")) << c.texto;
            EXPECT_EQ(f->focusWidget(), f->txtValor) << c.texto;
            EXPECT_DOUBLE_EQ(coluna("VALOR").toDouble(), 150.5) << c.texto;
            // Posting to the current account reads the same box: refused as well, nothing written.
            mensagens::clear();
            f->cmdContaCorrente_Click();
            EXPECT_EQ(mensagens::shown().size(), 1) << c.texto;
            EXPECT_DOUBLE_EQ(coluna("VALOR").toDouble(), 150.5) << c.texto;
        }
        EXPECT_DOUBLE_EQ(coluna("VALOR", 2).toDouble(), 150.5) << c.texto;
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// An order whose load stops on a value it cannot read opens as far as the load got; its save writes
// nothing over the stored order (the contract, the gateways, the billing data it never read): the user
// is told, the log names the column, and both the order and its neighbour stay as stored.
TEST_F(OrdemServico, AnOrderNotReadWholeSavesNothing)
{
    ordemGuardada(soPendenciaQuorvane, QStringLiteral(", PEDIDO_CLIENTE, IDCONTRATO"), QStringLiteral(", 'PC-9', 7"));
    ordemGuardada(soPendenciaQuorvane);   // its neighbour
    // A value another writer left straight in the file, which no date reading takes.
    ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("business.db")),
                     QStringLiteral("UPDATE QVR_SERVICOS SET DATA_SOLUCAO='nunca' WHERE ID_SAT=1"));
    auto retrato = [&](long id) {
        auto rs = dbs.business().openRecordsetWhole(QStringLiteral("SELECT * FROM QVR_SERVICOS WHERE ID_SAT=") + QString::number(id));
        QStringList r;
        for (int i = 0; !rs->eof() && i < rs->fieldCount(); ++i)
            r << rs->field(i).value().toString();
        return r.join(u'|');
    };
    const QString antes = retrato(1);
    const QString vizinhaAntes = retrato(2);
    auto* f = abre(1, 0);
    EXPECT_EQ(f->txtNumero->text(), "41");
    EXPECT_TRUE(f->txtPedidoCliente->text().isEmpty());
    f->txtDescricao->setText(QStringLiteral("Trocar Gateway hoje"));
    f->cmdSalvar_Click();
    EXPECT_FALSE(fechou());
    EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8("não pôde ser lido por inteiro"))) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(retrato(1), antes);
    EXPECT_EQ(retrato(2), vizinhaAntes);
    EXPECT_TRUE(logDoDia().contains(QString::fromUtf8("BuscaDadosSAT - Erro: Tipos incompatíveis (coluna DATA_SOLUCAO)")))
        << logDoDia().toStdString();
}

TEST_F(OrdemServico, ARefusedNumberReservationWritesNothing)
{
    // A neighbour: a stored order of the same company.
    ordemGuardada(soPendenciaQuorvane);
    const auto antes = [&] {
        return valor(dbs.business(), QStringLiteral("SELECT NUMERO || '/' || STATUS || '/' || PROVIDENCIA FROM QVR_SERVICOS WHERE ID_SAT=1"))
            .toString();
    }();
    sqlite3* arquivo = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(dbs.folder()).filePath(QStringLiteral("business.db")).toUtf8().constData(), &arquivo), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(arquivo, "CREATE TRIGGER recusa BEFORE INSERT ON QVR_NUMEROS_SAT BEGIN SELECT RAISE(ABORT, 'recusada'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(arquivo);
    auto* f = abre(0, 1);
    f->txtDescricao->setText(QStringLiteral("Nova"));
    f->cmdSalvar_Click();
    EXPECT_FALSE(fechou());
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível concluir a gravação da Ordem de Serviço.\r"
                                                          "Não foi possível obter o número da Ordem de Serviço.\rNada foi gravado."));
    EXPECT_EQ(f->txtDescricao->text(), "Nova");
    EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_SERVICOS")).toLongLong(), 1);
    EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_NUMEROS_SAT")).toLongLong(), 0);
    EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT NUMERO || '/' || STATUS || '/' || PROVIDENCIA FROM QVR_SERVICOS WHERE ID_SAT=1"))
                  .toString(),
              antes);
}

TEST_F(OrdemServico, AHandOverWhoseAddressCouldNotBeReadStandsAndSaysTheNoticeWasNotQueued)
{
    ordemGuardada(soPendenciaQuorvane);
    auto* f = abre(1, 0);
    f->cboAutor->setCurrentIndex(f->cboAutor->findText(QStringLiteral("BETO")));
    {
        LeituraNegada negada(dbs.business(), {QStringLiteral("QVR_Autores.AUT_Email")});
        f->cmdSalvar_Click();
        EXPECT_TRUE(negada.recusou());
    }
    ASSERT_TRUE(fechou()) << mensagens::last().prompt.toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The order is BETO's; only the notice is missing, and the user knows it.
    EXPECT_EQ(coluna("ID_RESPONSAVEL").toLongLong(), 3);
    EXPECT_EQ(emails(), 0);
    bool avisou = false;
    for (const auto& m : mensagens::shown())
        avisou = avisou || m.prompt == QString::fromUtf8("Não foi possível enviar email comunicando a transferencia da SAT: o "
                                                         "endereço do novo responsável não pôde ser lido.");
    EXPECT_TRUE(avisou);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("BuscaEmailAutor - Erro: ")));
}

// A name typed into the company box and saved without "Busca" leaves the order with its company: the
// hand-over notice names that company, not the text left in the box.
TEST_F(OrdemServico, AHandOverNoticeNamesTheOrdersCompanyNotTextLeftInTheCompanyBox)
{
    ordemGuardada(soPendenciaQuorvane);
    auto* f = abre(1, 0);
    f->cboAutor->setCurrentIndex(f->cboAutor->findText(QStringLiteral("BETO")));
    f->txtInstEmpresa->setText(QStringLiteral("Outra"));
    f->cmdSalvar_Click();
    ASSERT_TRUE(fechou()) << mensagens::last().prompt.toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(emails(), 1);
    const QString corpo = valor(dbs.business(), QStringLiteral("SELECT TXTMENSAGEM FROM QVR_NOVOSEMAILS")).toString();
    EXPECT_TRUE(corpo.contains(QStringLiteral("Cliente    : Padaria Sol LtdavbCrLf"))) << corpo.toStdString();
}

TEST_F(OrdemServico, StoredOrderUpdateTiesItsGatewaysHandsOverAndReleasesWhenSolved)
{
    ordemGuardada(soPendenciaQuorvane, QStringLiteral(", PEDIDO_CLIENTE, TIPO_SERVICO"), QStringLiteral(", 'PC-1', 2"));
    for (int serial : {501, 502, 503, 504})
        portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_SAT) VALUES ('GW', %1, %2)")
                   .arg(serial)
                   .arg(serial == 503 ? 1 : serial == 504 ? 9 : 0));

    // Hand the pending order to BETO.
    auto* f = abre(1, 0);
    f->cboAutor->setCurrentIndex(f->cboAutor->findText(QStringLiteral("BETO")));
    f->txtObs->setPlainText(QStringLiteral("Sem leitura d'agua "));
    f->txtPrioridade->setText(QStringLiteral("3"));
    f->cboProduto->setCurrentIndex(-1);
    f->cmdSalvar_Click();
    ASSERT_TRUE(fechou()) << mensagens::last().prompt.toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(coluna("ID_RESPONSAVEL").toLongLong(), 3);
    EXPECT_EQ(coluna("ID_AUTOR").toLongLong(), 1);
    EXPECT_EQ(coluna("PRIORIDADE").toLongLong(), 3);
    EXPECT_EQ(coluna("ID_PRODUTO").toLongLong(), 0);
    EXPECT_EQ(coluna("OBSERVACOES").toString(), "Sem leitura d'agua ");
    EXPECT_EQ(coluna("DESCR_SOLUCAO").toString(), "Visita marcada");
    EXPECT_EQ(coluna("NUMERO").toLongLong(), 41);
    EXPECT_EQ(coluna("DATA_SOLUCAO").toDateTime(), D(1900, 1, 1));
    // The billing frame is off while the order is pending: its columns stay.
    EXPECT_EQ(coluna("PEDIDO_CLIENTE").toString(), "PC-1");
    EXPECT_EQ(coluna("TIPO_SERVICO").toLongLong(), 2);
    EXPECT_EQ(coluna("CondPgtoId").toLongLong(), 2);
    EXPECT_EQ(presos(1), (QList<long>{501, 502}));
    EXPECT_EQ(presos(9), QList<long>{504});

    const QString hoje = rt::Format(rt::Now(), u"dd/mm");
    EXPECT_EQ(coluna("PASSAGEM_TOKEN").toString(), "01/03->ANA\r\n" + hoje + "->BETO");
    ASSERT_EQ(emails(), 1);
    EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT TXTEMAIL FROM QVR_NOVOSEMAILS")).toString(), "beto@quorvane.com");
    EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT ASSUNTO FROM QVR_NOVOSEMAILS")).toString(), "Transferencia da SAT 41");
    const QString corpo = valor(dbs.business(), QStringLiteral("SELECT TXTMENSAGEM FROM QVR_NOVOSEMAILS")).toString();
    EXPECT_TRUE(corpo.startsWith(QString::fromUtf8("vbCrLfANA passou a você a Ordem de Serviço abaixo:vbCrLfvbCrLfSAT num.   : 41vbCrLf")))
        << corpo.toStdString();
    EXPECT_TRUE(corpo.endsWith(QString::fromUtf8("Cliente    : Padaria Sol LtdavbCrLfValor      : R$ 150,50vbCrLf"
                                                 "Providência: Trocar GatewayvbCrLfProblema   : Sem leitura d agua vbCrLf"
                                                 "Andamento  : Visita marcada")
                                   + QStringLiteral("vbCrLfvbCrLfvbCrLf")))
        << corpo.toStdString();

    // Solved by a user with every right: the gateways are free and the moment is stamped once.
    f = abre(1, 0);
    f->cboStatus->setCurrentIndex(soAtendido);
    f->AjustaFaturamento();
    EXPECT_TRUE(f->frmBaaN->isEnabled());
    f->txtPedidoCliente->setText(QStringLiteral(" PC-'2' "));
    f->cboCodServico->setCurrentIndex(5);
    f->txtVencto->setText(QStringLiteral("não é data"));
    const QDateTime antes = rt::Now().addSecs(-1);
    f->cmdSalvar_Click();
    ASSERT_TRUE(fechou());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QDateTime solucao = coluna("DATA_SOLUCAO").toDateTime();
    EXPECT_GE(solucao, antes);
    EXPECT_EQ(presos(1), QList<long>{});
    EXPECT_EQ(coluna("PEDIDO_CLIENTE").toString(), "PC-'2'");
    EXPECT_EQ(coluna("TIPO_SERVICO").toLongLong(), 6);
    EXPECT_EQ(coluna("VENCIMENTO").toDateTime(), D(1900, 1, 1));
    EXPECT_EQ(emails(), 1); // responsible unchanged: no e-mail, no new token line
    EXPECT_EQ(coluna("PASSAGEM_TOKEN").toString(), "01/03->ANA\r\n" + hoje + "->BETO");

    // A later save keeps the solution date where it was.
    executa(QStringLiteral("UPDATE QVR_SERVICOS SET DATA_SOLUCAO=") + FormatDateSQL(D(2024, 4, 1, 10, 0), 2));
    f = abre(1, 0);
    f->txtVencto->setText(QStringLiteral("15/05/2025"));
    f->cmdSalvar_Click();
    ASSERT_TRUE(fechou());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(coluna("DATA_SOLUCAO").toDateTime(), D(2024, 4, 1, 10, 0));
    EXPECT_EQ(coluna("VENCIMENTO").toDateTime(), D(2025, 5, 15));

    // Back to pending: the date goes and the gateways are tied again.
    f = abre(1, 0);
    f->cboStatus->setCurrentIndex(soPendenciaSuporte);
    f->cmdSalvar_Click();
    ASSERT_TRUE(fechou());
    EXPECT_EQ(coluna("DATA_SOLUCAO").toDateTime(), D(1900, 1, 1));
    EXPECT_EQ(presos(1), (QList<long>{501, 502}));
}

TEST_F(OrdemServico, HandOverOfAnOrderWithoutResponsibleAndTheStatusesThatSendNothing)
{
    struct Caso {
        int status;
        const char* token;
        bool email;
        const char* historico; // "%1" = today's "dd/mm->" and the new responsible
        const char* autor;     // nullptr: the first in the list
    };
    const Caso casos[] = {
        {soPendenciaQuorvane, "", true, "%1", "BETO"},
        {soPendenciaCliente, "ab  ", true, "%1", "BETO"},
        {soPendenciaSuporte, " 02/03 ", false, "02/03\r\n%1", "BETO"},
        {soPendenciaQuorvane, "", true, "%1", nullptr},
    };
    long id = 0;
    for (const Caso& c : casos) {
        ++id;
        executa(QStringLiteral("INSERT INTO QVR_SERVICOS (NUMERO, ID_EMPRESA, DATA_EVENTO, ID_RESPONSAVEL, STATUS, PASSAGEM_TOKEN) "
                               "VALUES (%1, 1, ")
                    .arg(id) +
                FormatDateSQL(D(2024, 3, 5), 2) + QStringLiteral(", 0, %1, '%2')").arg(c.status).arg(QLatin1String(c.token)));
        const long long antes = emails();
        auto* f = abre(id, 0);
        EXPECT_EQ(f->cboAutor->currentIndex(), -1);
        f->cboAutor->setCurrentIndex(c.autor ? f->cboAutor->findText(QLatin1String(c.autor)) : 0);
        const QString autor = f->cboAutor->currentText();
        const long idAutor = ItemData(f->cboAutor, f->cboAutor->currentIndex());
        f->cmdSalvar_Click();
        ASSERT_TRUE(fechou());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QString linha = rt::Format(rt::Now(), u"dd/mm") + QStringLiteral("->") + autor;
        EXPECT_EQ(coluna("ID_RESPONSAVEL", id).toLongLong(), idAutor) << c.status;
        EXPECT_EQ(coluna("PASSAGEM_TOKEN", id).toString(), QString::fromLatin1(c.historico).arg(linha)) << c.status;
        EXPECT_EQ(emails() - antes, c.email ? 1 : 0) << c.status;
        if (c.email) {
            const QString corpo = valor(dbs.business(), QStringLiteral("SELECT TXTMENSAGEM FROM QVR_NOVOSEMAILS ORDER BY IDEMAIL DESC")).toString();
            EXPECT_TRUE(corpo.startsWith(QString::fromUtf8("Acaba de ser incluida a Ordem de Serviço abaixo:vbCrLfvbCrLfSAT num.   : ") +
                                         QString::number(id) + QStringLiteral("vbCrLfData       : ")))
                << corpo.toStdString();
        }
    }
}

TEST_F(OrdemServico, HandOverAndBillingMailsAsGoldenStrings)
{
    DadosTransferenciaSAT t;
    t.idRespAnterior = 2;
    t.respAnterior = QStringLiteral("ANA");
    t.numero = 41;
    t.agora = D(2024, 3, 5, 14, 7);
    t.cliente = QStringLiteral("Padaria Sol Ltda");
    t.valor = QStringLiteral("150,50");
    t.providencia = QStringLiteral("Trocar Gateway");
    t.problema = QStringLiteral("Sem leitura");
    t.andamento = QStringLiteral("Visita marcada");
    EXPECT_EQ(AssuntoTransferenciaSAT(41), "Transferencia da SAT 41");
    EXPECT_EQ(CorpoTransferenciaSAT(t),
              QString::fromUtf8("vbCrLfANA passou a você a Ordem de Serviço abaixo:vbCrLfvbCrLf"
                                "SAT num.   : 41vbCrLf"
                                "Data       : 05/03/2024 14:07vbCrLf"
                                "Cliente    : Padaria Sol LtdavbCrLf"
                                "Valor      : R$ 150,50vbCrLf"
                                "Providência: Trocar GatewayvbCrLf"
                                "Problema   : Sem leituravbCrLf"
                                "Andamento  : Visita marcadavbCrLfvbCrLfvbCrLf"));
    t.idRespAnterior = 0;
    EXPECT_TRUE(CorpoTransferenciaSAT(t).startsWith(
        QString::fromUtf8("Acaba de ser incluida a Ordem de Serviço abaixo:vbCrLfvbCrLfSAT num.   : 41vbCrLf")));

    DadosFaturamentoSAT f;
    f.numero = QStringLiteral(" 41 ");
    f.agora = D(2024, 3, 5, 14, 7);
    f.nomeFantasia = QStringLiteral("Sol");
    f.localInstalacao = QStringLiteral(" Padaria Sol Ltda ");
    f.cidade = QStringLiteral("Campinas/SP ");
    f.valor = 1234.5;
    f.descricao = QStringLiteral(" Visita ");
    f.autorizadoPor = QStringLiteral("suporte");
    EXPECT_EQ(AssuntoFaturamentoSAT(QStringLiteral("41"), 1234.5), "Faturamento SAT 41 - R$ 1.234,50");
    EXPECT_EQ(CorpoFaturamentoSAT(f), QString::fromUtf8("vbCrLfSolicitamos o faturamento do contrato abaixo:vbCrLfvbCrLf"
                                                        "SAT n.   : 41vbCrLf"
                                                        "Data     : 05/03/2024 14:07vbCrLf"
                                                        "Cliente  : SolvbCrLf"
                                                        "L.Instal.: Padaria Sol Ltda - Campinas/SPvbCrLf"
                                                        "Valor    : R$ 1.234,50vbCrLf"
                                                        "Descrição: VisitavbCrLfvbCrLf"
                                                        "Autorizado por: SUPORTEvbCrLf"));

    struct Caso {
        const char* atual;
        const char* esperado;
    };
    for (const Caso& c : {Caso{"", "05/03->BETO"}, Caso{"  ab  ", "05/03->BETO"}, Caso{"abcd", "05/03->BETO"},
                          Caso{" 01/03->ANA ", "01/03->ANA\r\n05/03->BETO"}})
        EXPECT_EQ(HistoricoToken(QString::fromLatin1(c.atual), QDate(2024, 3, 5), QStringLiteral(" BETO ")), c.esperado) << c.atual;
}

// With the portal away the save still stores the order whole - the row, the hand-over's notice and
// token - and owes the portal its ties ("Comando armazenado !!!"), which the replay sends once the
// portal is back. A statement refused in the save's transaction takes all of it back.
TEST_F(OrdemServico, WithThePortalAwayTheSaveIsWholeAndItsTiesAreOwed)
{
    ordemGuardada(soPendenciaQuorvane);
    ordemGuardada(soPendenciaQuorvane);   // a neighbour, tied to 503
    for (int serial : {501, 502, 503})
        portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_SAT) VALUES ('GW', %1, %2)").arg(serial).arg(serial == 503 ? 2 : 0));
    const auto vizinha = [&] {
        return coluna("PROVIDENCIA", 2).toString() + u'|' + coluna("ID_RESPONSAVEL", 2).toString() + u'|' + coluna("PASSAGEM_TOKEN", 2).toString()
            + u'|' + valor(dbs.portal(), QStringLiteral("SELECT ID_SAT FROM CONTROLLERS WHERE SERIALNUMBER=503")).toString();
    };
    const QString antes = vizinha();
    const auto devidos = [&] { return valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10")).toLongLong(); };

    // A statement of the save refused - the token history, or the note of what the portal is owed:
    // nothing of the save stands, the editor keeps what was typed.
    auto* f = abre(1, 0);
    f->cboAutor->setCurrentIndex(f->cboAutor->findText(QStringLiteral("BETO")));
    f->txtDescricao->setText(QStringLiteral("Nova providencia"));
    bool emTransacao = false;
    mensagens::onShown([&](const mensagens::Shown&) { emTransacao = emTransacao || cnLocal->inTransaction() || cnWeb->inTransaction(); });
    const std::pair<const char*, const char*> recusas[] = {
        {"BEFORE UPDATE OF PASSAGEM_TOKEN ON QVR_SERVICOS", "A passagem da Ordem de Serviço não pôde ser registrada"},
        {"BEFORE INSERT ON LogSQL_Web", "Os gateways não puderam ser ligados à Ordem de Serviço no portal."},
    };
    for (const auto& [gatilho, motivo] : recusas) {
        SCOPED_TRACE(gatilho);
        sqlite3* arquivo = nullptr;
        ASSERT_EQ(sqlite3_open(QDir(dbs.folder()).filePath(QStringLiteral("business.db")).toUtf8().constData(), &arquivo), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(arquivo, (QStringLiteral("CREATE TRIGGER recusa ") + QLatin1String(gatilho)
                                         + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'recusada'); END")).toUtf8().constData(),
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        mensagens::clear();
        f->cmdSalvar_Click();
        ASSERT_EQ(sqlite3_exec(arquivo, "DROP TRIGGER recusa", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(arquivo);
        EXPECT_FALSE(fechou());
        EXPECT_FALSE(emTransacao);
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Não foi possível concluir a gravação da Ordem de Serviço.\r") +
                                                        QString::fromUtf8(motivo)))
            << mensagens::last().prompt.toStdString();
        EXPECT_TRUE(mensagens::last().prompt.endsWith(QStringLiteral("Nada foi gravado."))) << mensagens::last().prompt.toStdString();
        EXPECT_EQ(coluna("PROVIDENCIA").toString(), "Trocar Gateway");
        EXPECT_EQ(coluna("ID_RESPONSAVEL").toLongLong(), 2);
        EXPECT_EQ(coluna("PASSAGEM_TOKEN").toString(), "01/03->ANA");
        EXPECT_EQ(emails(), 0);
        EXPECT_EQ(presos(1), QList<long>{});
        EXPECT_EQ(devidos(), 0);
        EXPECT_EQ(f->txtDescricao->text(), "Nova providencia");
    }

    // The portal away: all of it stored, the ties owed.
    dbs.portal().close();
    mensagens::clear();
    f->cmdSalvar_Click();
    EXPECT_TRUE(fechou());
    EXPECT_FALSE(emTransacao);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Comando armazenado !!!"));
    EXPECT_EQ(coluna("PROVIDENCIA").toString(), "Nova providencia");
    EXPECT_EQ(coluna("ID_RESPONSAVEL").toLongLong(), 3);
    EXPECT_EQ(emails(), 1);
    EXPECT_TRUE(coluna("PASSAGEM_TOKEN").toString().endsWith("->BETO"));
    EXPECT_EQ(devidos(), 3);
    dbs.portal().open(dbs.connectionString(QStringLiteral("portal")));
    for (int i = 0; i < 10 && devidos() > 0; ++i)
        TransfereSQLWeb();
    EXPECT_EQ(devidos(), 0);
    EXPECT_EQ(presos(1), (QList<long>{501, 502}));
    EXPECT_EQ(vizinha(), antes);
}

TEST_F(OrdemServico, CommentsAreAddedAndAFailedOneStaysInItsBox)
{
    ordemGuardada(soPendenciaQuorvane);
    auto* f = abre(1, 0);
    QTest::keyClicks(f->txtComentario, QStringLiteral("  Cliente d'acordo  "));
    QTest::mouseClick(f->cmdIncluiComentario, Qt::LeftButton);
    EXPECT_TRUE(f->txtComentario->toPlainText().isEmpty());
    EXPECT_TRUE(f->txtSolucao->toPlainText().endsWith(QStringLiteral(" SUPORTE: Cliente d'acordo")))
        << f->txtSolucao->toPlainText().toStdString();
    EXPECT_FALSE(f->txtSolucao->toPlainText().contains(QStringLiteral("Visita marcada")));

    // Blanks store nothing and leave an empty box.
    f->txtComentario->setPlainText(QStringLiteral("   "));
    f->cmdIncluiComentario_Click();
    EXPECT_TRUE(f->txtComentario->toPlainText().isEmpty());
    EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_COMENTARIOS")).toLongLong(), 1);

    executa(QStringLiteral("DROP TABLE QVR_COMENTARIOS"));
    f->txtComentario->setPlainText(QStringLiteral("Segunda visita"));
    f->cmdIncluiComentario_Click();
    EXPECT_EQ(f->txtComentario->toPlainText(), "Segunda visita");
}

// A long text pasted into the problem, the progress of a new order or a comment is held to what its
// column keeps (a server refuses the whole statement for a longer one); what a stored order shows of
// its progress and comments is shown whole.
TEST_F(OrdemServico, PastedTextsAreHeldToTheirColumnsSize)
{
    const QString longo = QString(4100, u'x');
    auto* f = abre(0, 1);
    f->txtDescricao->setText(QStringLiteral("Visita"));
    f->txtObs->insertPlainText(longo);
    f->txtSolucao->insertPlainText(longo);
    EXPECT_EQ(Texto(f->txtObs).size(), 4000);
    EXPECT_EQ(Texto(f->txtSolucao).size(), 4000);
    QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    ASSERT_TRUE(fechou());
    EXPECT_EQ(coluna("OBSERVACOES").toString(), QString(4000, u'x'));
    EXPECT_EQ(coluna("DESCR_SOLUCAO").toString(), QString(4000, u'x'));
    Forms::unload(kEditor);

    // Stored: the progress (4000 characters) and a comment are shown whole; a pasted comment is held.
    f = abre(1, 0);
    EXPECT_EQ(Texto(f->txtSolucao).size(), 4000);
    f->txtComentario->insertPlainText(longo);
    EXPECT_EQ(Texto(f->txtComentario).size(), 4000);
    QTest::mouseClick(f->cmdIncluiComentario, Qt::LeftButton);
    EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT LEN(TEXTO) FROM QVR_COMENTARIOS")).toLongLong(), 4000);
    EXPECT_GT(Texto(f->txtSolucao).size(), 4000);
    EXPECT_TRUE(Texto(f->txtSolucao).endsWith(QStringLiteral(" SUPORTE: ") + QString(4000, u'x')));
}

// The author of a new order is the logged-in user, by his id: another active user who shares his
// e-mail (listed first), or his own e-mail missing or unknown, changes nothing; the order is stored under
// him. A user the author list does not hold (not active) leaves no author, and the save asks for one.
TEST_F(OrdemServico, TheAuthorIsTheLoggedInUserByHisId)
{
    executa(QStringLiteral("INSERT INTO QVR_AUTORES (IDAutor, AUT_Nome, AUT_Email, AUT_STATUS) VALUES "
                           "(6, 'ZECA', 'suporte@quorvane.com', 1), (7, 'INATIVO', 'velho@quorvane.com', 0)"));
    const struct {
        long usuario;
        const char* email;
        const char* autor; // none: no author chosen
    } casos[] = {
        {6, "suporte@quorvane.com", "ZECA"},
        {1, "suporte@quorvane.com", "SUPORTE"},
        {2, "", "ANA"},
        {3, "ninguem@quorvane.com", "BETO"},
        {7, "velho@quorvane.com", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.usuario);
        lngIDUsuario = c.usuario;
        strEmailUsuario = QString::fromLatin1(c.email);
        executa(QStringLiteral("DELETE FROM QVR_SERVICOS"));
        mensagens::clear();
        auto* f = abre(0, 1);
        EXPECT_FALSE(f->cboAutor->isEnabled());
        if (!c.autor) {
            EXPECT_EQ(f->cboAutor->currentIndex(), -1);
            f->cmdSalvar_Click();
            EXPECT_EQ(mensagens::last().prompt, "Identifique o autor da Ordem de Servico !!!");
            EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_SERVICOS")).toLongLong(), 0);
            Forms::unloadAll();
            continue;
        }
        EXPECT_EQ(f->cboAutor->currentText(), QLatin1String(c.autor));
        f->txtDescricao->setText(QStringLiteral("Visita"));
        f->cmdSalvar_Click();
        EXPECT_TRUE(fechou()) << mensagens::last().prompt.toStdString();
        EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT ID_AUTOR FROM QVR_SERVICOS")).toLongLong(), c.usuario);
        Forms::unloadAll();
    }
}

TEST_F(OrdemServico, SwapEventFindsTheCompanyContractAndTheLinksOpenTheirWindows)
{
    portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_SAT) VALUES ('GW', 777, 0)"));
    portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_SAT) VALUES ('Antigo', 555, 0)"));
    // The company's earlier contract, rescinded, stored first and still naming its gateway: never the
    // one a swap takes.
    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, "
                           "IDEMPRESA_INST, CONTROLLERID, ID_PESSOA_CONTATO, DATA_INICIO_CONT, DATA_RESCISAO_CONT) VALUES (119, 0, 0, 1, 1, 2, 0, ") +
            FormatDateSQL(D(2020, 1, 1), 2) + QStringLiteral(", ") + FormatDateSQL(D(2021, 1, 1), 2) + QStringLiteral(")"));
    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, "
                           "IDEMPRESA_INST, CONTROLLERID, ID_PESSOA_CONTATO, DATA_INICIO_CONT) VALUES (120, 0, 0, 1, 1, 1, 0, ") +
            FormatDateSQL(D(2023, 1, 1), 2) + QStringLiteral(")"));
    executa(QStringLiteral("INSERT INTO QVR_SERVICOS (NUMERO, ID_EMPRESA, DATA_EVENTO, ID_RESPONSAVEL, TIPO_EVENTO, STATUS) "
                           "VALUES (7, 1, ") + FormatDateSQL(D(2024, 3, 5), 2) + QStringLiteral(", 2, 1, 0)"));
    auto* f = abre(1, 0);
    EXPECT_EQ(f->txtContrato->text(), "N.D.");
    EXPECT_EQ(f->txtController->text(), "N.D.");
    f->cboEvento->setCurrentIndex(eoTrocaGateway);
    f->cboEvento_Click();
    EXPECT_EQ(f->txtContrato->text(), "120");
    EXPECT_EQ(f->txtController->text(), "777");
    EXPECT_EQ(f->idContrato(), 0);

    // The contract and the company open in their editors.
    QString aberto;
    mensagens::onNextModal(QStringLiteral("frmContratoMonit"), [&](QDialog* d) {
        aberto = d->findChild<QLineEdit*>(QStringLiteral("txtNumContrato"))->text();
    });
    QTest::mouseDClick(f->lblContrato, Qt::LeftButton);
    EXPECT_EQ(aberto.trimmed(), "120") << logDoDia().toStdString();
    QString empresa;
    mensagens::onNextModal(QStringLiteral("frmEmpresasEdit"), [&](QDialog* d) {
        empresa = d->findChild<QLineEdit*>(QStringLiteral("txtRazaoSocial"))->text();
    });
    QTest::mouseDClick(f->txtInstEmpresa, Qt::LeftButton);
    EXPECT_EQ(empresa, "Padaria Sol Ltda");
    EXPECT_EQ(mensagens::pendingModals(), 0);

    f->cmdSalvar_Click();
    ASSERT_TRUE(fechou());
    EXPECT_EQ(coluna("TIPO_EVENTO").toLongLong(), eoTrocaGateway);
    EXPECT_EQ(coluna("IDCONTRATO").toLongLong(), 0);
    EXPECT_EQ(coluna("CONTROLLERSN").toLongLong(), 777);
    EXPECT_EQ(presos(1), QList<long>{777});
}

TEST_F(OrdemServico, AnAuthorAddedFromTheComboBecomesTheResponsible)
{
    ordemGuardada(soPendenciaSuporte);
    executa(QStringLiteral("UPDATE QVR_AUTORES SET AUT_STATUS=0"));
    auto* f = abre(1, 0);
    ASSERT_EQ(f->cboAutor->count(), 1);
    EXPECT_EQ(f->cboAutor->itemText(0), "Outros...");
    mensagens::onNextModal(QStringLiteral("frmAutor"), [](QDialog* d) {
        QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("txtAutor")), QStringLiteral("CARLA"));
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSalvar")), Qt::LeftButton);
    });
    f->cboAutor->setCurrentIndex(0);
    f->cboAutor_Click();
    EXPECT_EQ(f->cboAutor->currentText(), "CARLA");
    const long carla = valor(dbs.business(), QStringLiteral("SELECT IDAutor FROM QVR_AUTORES WHERE AUT_Nome='CARLA'")).toLongLong();
    ASSERT_GT(carla, 3);

    // Cancelled: no responsible chosen.
    mensagens::onNextModal(QStringLiteral("frmAutor"), [](QDialog* d) {
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdCancelar")), Qt::LeftButton);
    });
    executa(QStringLiteral("UPDATE QVR_AUTORES SET AUT_STATUS=0"));
    f->cboAutor->clear();
    f->cboAutor->addItem(QStringLiteral("Outros..."), 0);
    f->cboAutor->setCurrentIndex(0);
    f->cboAutor_Click();
    EXPECT_EQ(f->cboAutor->currentIndex(), -1);
}

TEST_F(OrdemServico, TheBillingSaveHandsTheOrderToTheErpAsASalesOrder)
{
    executa(QStringLiteral("UPDATE QVR_EMPRESAS SET CODIGO_SAP='70211', SAP_TIPO_ORDEM='ZOR'"));
    auto salvoComOV = [&](const std::function<void(QDialog*)>& noDialogo) {
        auto* f = abre(1, 0);
        f->cboStatus->setCurrentIndex(soAtendido);
        f->AjustaFaturamento();
        f->cboCodServico->setCurrentIndex(0);
        if (noDialogo)
            mensagens::onNextModal(QStringLiteral("frmFatBaaN"), noDialogo);
        f->SalvaComOrdemVenda(QStringLiteral("70211"));
        return f;
    };
    auto ordens = [&] { return valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM TSCINT992150")).toLongLong(); };

    // Cancelled in the ERP dialog: only the order's row is written and the editor stays.
    ordemGuardada(soPendenciaQuorvane);
    portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_SAT) VALUES ('GW', 501, 1)"));
    auto* f = salvoComOV([](QDialog* d) { QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdCancelar")), Qt::LeftButton); });
    EXPECT_FALSE(fechou());
    EXPECT_EQ(coluna("STATUS").toLongLong(), soAtendido);
    EXPECT_EQ(coluna("FATURADO").toLongLong(), 0);
    EXPECT_EQ(presos(1), QList<long>{501}); // the portal step did not run
    EXPECT_EQ(ordens(), 0);
    f->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Refused every time: six calls, then the question; "Não" stops with the row, ties and hand-over written.
    executa(QStringLiteral("UPDATE QVR_EMPRESAS SET SAP_TIPO_ORDEM=''"));
    mensagens::clear();
    for (int i = 0; i < 6; ++i)
        mensagens::queueAnswer(vbOK);
    mensagens::queueAnswer(vbNo);
    f = abre(1, 0);
    f->cboStatus->setCurrentIndex(soAtendido);
    f->AjustaFaturamento();
    f->cboCodServico->setCurrentIndex(0);
    f->SalvaComOrdemVenda(QStringLiteral("70211"));
    EXPECT_FALSE(fechou());
    QStringList vistas;
    for (const auto& m : mensagens::shown())
        vistas << m.prompt;
    ASSERT_EQ(vistas.size(), 8) << vistas.join(u'|').toStdString();
    EXPECT_EQ(vistas.count(QStringLiteral("Informacao nao encontrada: Tipo de ordem (SAP). Processo de faturamento cancelado.")), 6);
    EXPECT_EQ(vistas.at(6), "Erro ao criar Ordem de Venda no SAP.\rDeseja tentar novamente ?");
    EXPECT_EQ(vistas.at(7), QString::fromUtf8("Faturamento não executado !!!"));
    EXPECT_EQ(presos(1), QList<long>{});
    EXPECT_EQ(coluna("FATURADO").toLongLong(), 0);
    f->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Written: billed as "BAAN" on the solution date, billing request to both lists, success told.
    executa(QStringLiteral("UPDATE QVR_EMPRESAS SET SAP_TIPO_ORDEM='ZOR'"));
    executa(QStringLiteral("UPDATE QVR_SERVICOS SET DATA_SOLUCAO=") + FormatDateSQL(rt::DataHora(QDate::currentDate().addDays(-3), QTime(9, 0)), 2));
    mensagens::clear();
    f = salvoComOV([](QDialog* d) { QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSalvar")), Qt::LeftButton); });
    EXPECT_TRUE(fechou()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(mensagens::last().prompt, "Faturamento enviado para o SAP com sucesso!");
    EXPECT_EQ(ordens(), 1);
    EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT T_ORCA_O FROM TSCINT992150")).toString(), "ZN1");
    EXPECT_EQ(coluna("FATURADO").toLongLong(), 1);
    EXPECT_EQ(coluna("NOTA_FISCAL").toString(), "BAAN");
    EXPECT_EQ(coluna("DATA_FATURA").toDateTime(), rt::DataHora(QDate::currentDate().addDays(-3)));
    auto rs = dbs.business().openRecordset(QStringLiteral("SELECT TXTEMAIL, ASSUNTO, TXTMENSAGEM FROM QVR_NOVOSEMAILS ORDER BY IDEMAIL"));
    QStringList para;
    for (; !rs->eof(); rs->moveNext()) {
        para << rs->field(0).value().toString();
        EXPECT_EQ(rs->field(1).value().toString(), "Faturamento SAT 41 - R$ 150,50");
        EXPECT_TRUE(rs->field(2).value().toString().contains(QStringLiteral("Autorizado por: SUPORTEvbCrLf")));
    }
    EXPECT_EQ(para, (QStringList{"fat@quorvane.com", "gerencia@quorvane.com"}));
}

// The main window's tick inside the ERP export dialog (and the editor's other loops) leaves the editor and
// the export the connection they hold: the order is billed, the sales order and the e-mails are stored,
// the neighbour order stays as it was.
TEST_F(OrdemServico, TheMainWindowsTickInsideTheErpDialogLeavesTheBillingWhole)
{
    executa(QStringLiteral("UPDATE QVR_EMPRESAS SET CODIGO_SAP='70211', SAP_TIPO_ORDEM='ZOR'"));
    ordemGuardada(soPendenciaQuorvane);
    ordemGuardada(soAtendido); // a neighbour
    const QString vizinha = coluna("FATURADO", 2).toString() + u'/' + coluna("NOTA_FISCAL", 2).toString();
    auto* f = abre(1, 0);
    f->cboStatus->setCurrentIndex(soAtendido);
    f->AjustaFaturamento();
    f->cboCodServico->setCurrentIndex(0);
    TickDoMenu tick(dbs.folder());
    int ticksNoDialogo = -1;
    mensagens::onNextModal(QStringLiteral("frmFatBaaN"), [&](QDialog* d) {
        ticksNoDialogo = tick.ticks();
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSalvar")), Qt::LeftButton);
    });
    tick.nosLacos();
    f->SalvaComOrdemVenda(QStringLiteral("70211"));
    tick.parar();
    EXPECT_GT(ticksNoDialogo, 0);
    EXPECT_TRUE(tick.conexoesIntactas());
    EXPECT_TRUE(fechou()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(mensagens::last().prompt, "Faturamento enviado para o SAP com sucesso!");
    EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM TSCINT992150")).toLongLong(), 1);
    EXPECT_EQ(coluna("FATURADO").toLongLong(), 1);
    EXPECT_EQ(coluna("NOTA_FISCAL").toString(), "BAAN");
    EXPECT_EQ(emails(), 2);
    EXPECT_EQ(coluna("FATURADO", 2).toString() + u'/' + coluna("NOTA_FISCAL", 2).toString(), vizinha);
}

TEST_F(OrdemServico, TheErpOrderAndTheBilledMarkAreOneAndARetryStillAnnouncesIt)
{
    executa(QStringLiteral("UPDATE QVR_EMPRESAS SET CODIGO_SAP='70211', SAP_TIPO_ORDEM='ZOR'"));
    ordemGuardada(soAtendido);   // 1, the order billed here
    ordemGuardada(soAtendido);   // 2, a neighbour
    ordemGuardada(soAtendido);   // 3, billed by another workstation meanwhile
    executa(QStringLiteral("UPDATE QVR_SERVICOS SET DATA_SOLUCAO=") + FormatDateSQL(rt::DataHora(QDate::currentDate().addDays(-3), QTime(9, 0)), 2));
    auto ordens = [&](const char* ordem) {
        return valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM TSCINT992150 WHERE T_ORCA_O='%1'").arg(QLatin1String(ordem)))
            .toLongLong();
    };
    auto estado = [&](long id) {
        return QStringLiteral("%1/%2/%3").arg(coluna("FATURADO", id).toLongLong()).arg(coluna("NOTA_FISCAL", id).toString())
            .arg(coluna("CONTACORRENTE", id).toLongLong());
    };
    const QString vizinha = estado(2);
    bool emTransacao = false;
    auto vigia = [&] { mensagens::onShown([&](const mensagens::Shown&) { emTransacao = emTransacao || cnLocal->inTransaction(); }); };
    auto envia = [&](long id, const std::function<void(QDialog*)>& noDialogo) {
        auto* f = abre(id, 0);
        f->cboCodServico->setCurrentIndex(0);
        if (noDialogo)
            mensagens::onNextModal(QStringLiteral("frmFatBaaN"), noDialogo);
        f->SalvaComOrdemVenda(QStringLiteral("70211"));
        return f;
    };
    const auto ok = [](QDialog* d) { QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSalvar")), Qt::LeftButton); };

    // The billed mark refused by the database: the sales order goes back with it.
    sqlite3* arquivo = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(dbs.folder()).filePath(QStringLiteral("business.db")).toUtf8().constData(), &arquivo), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(arquivo, "CREATE TRIGGER recusa BEFORE UPDATE OF NOTA_FISCAL ON QVR_SERVICOS BEGIN SELECT RAISE(ABORT, 'recusada'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    vigia();
    auto* f = envia(1, ok);
    EXPECT_FALSE(fechou());
    EXPECT_FALSE(emTransacao);
    EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8("nada foi enviado para o SAP"))) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(ordens("ZN1"), 0);
    EXPECT_EQ(estado(1), "0//0");
    EXPECT_EQ(emails(), 0);
    f->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(sqlite3_exec(arquivo, "DROP TRIGGER recusa", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(arquivo);

    // Sent with the portal away: the sales order, the mark and the billing request are stored as one,
    // the release of the order's gateways owed to the portal; told, and the success with it.
    mensagens::clear();
    vigia();
    dbs.portal().close();
    f = envia(1, ok);
    EXPECT_TRUE(fechou());
    EXPECT_FALSE(emTransacao);
    QStringList vistas;
    for (const auto& m : mensagens::shown())
        vistas << m.prompt;
    EXPECT_EQ(vistas, (QStringList{QStringLiteral("Comando armazenado !!!"), QStringLiteral("Faturamento enviado para o SAP com sucesso!")}));
    EXPECT_EQ(ordens("ZN1"), 1);
    EXPECT_EQ(estado(1), "1/BAAN/0");
    EXPECT_EQ(emails(), 2);
    EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10")).toLongLong(), 1);
    dbs.portal().open(dbs.connectionString(QStringLiteral("portal")));
    EXPECT_EQ(estado(2), vizinha);
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Posted to a current account by another workstation while the dialog is up: refused, the sales
    // order goes back.
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    mensagens::clear();
    vigia();
    f = envia(3, [&](QDialog* d) {
        EXPECT_TRUE(estacao.execute(QStringLiteral("UPDATE QVR_SERVICOS SET FATURADO=1, CONTACORRENTE=1 WHERE ID_SAT=3")));
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSalvar")), Qt::LeftButton);
    });
    EXPECT_FALSE(fechou());
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Esta Ordem de Serviço já foi lançada na Conta-Corrente por outro usuário: nada foi gravado."));
    EXPECT_FALSE(emTransacao);
    EXPECT_EQ(ordens("ZN3"), 0);
    EXPECT_EQ(estado(3), "1//1");
    EXPECT_FALSE(f->cmdBaaN->isEnabled());
    EXPECT_FALSE(f->cmdContaCorrente->isEnabled());
    EXPECT_EQ(estado(2), vizinha);
    f->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // An earlier attempt left the sales order but not the mark: the order counts as sent, no dialog.
    executa(QStringLiteral("INSERT INTO TSCINT992150 (T_ORCA_O) VALUES ('ZN2')"));
    mensagens::clear();
    f = envia(2, {});
    EXPECT_TRUE(fechou()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(mensagens::pendingModals(), 0);
    EXPECT_EQ(mensagens::last().prompt, "Faturamento enviado para o SAP com sucesso!");
    EXPECT_EQ(ordens("ZN2"), 1);
    EXPECT_EQ(estado(2), "1/BAAN/0");
    // Its billing request went with the mark.
    EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS WHERE TXTEMAIL='fat@quorvane.com'")).toLongLong(), 2);
}

TEST_F(OrdemServico, AnOrderBilledAlreadyIsNeverHandedToTheErpAgain)
{
    executa(QStringLiteral("UPDATE QVR_EMPRESAS SET CODIGO_SAP='70211', SAP_TIPO_ORDEM='ZOR'"));
    ordemGuardada(soAtendido);   // 1: billed outside before the editor loaded it
    ordemGuardada(soAtendido);   // 2: billed outside after the editor loaded it
    ordemGuardada(soAtendido);   // 3: a neighbour
    executa(QStringLiteral("UPDATE QVR_SERVICOS SET FATURADO=1, NOTA_FISCAL='9' WHERE ID_SAT=1"));
    auto ordens = [&] { return valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM TSCINT992150")).toLongLong(); };
    auto estado = [&](long id) {
        return QStringLiteral("%1/%2/%3").arg(coluna("FATURADO", id).toLongLong()).arg(coluna("NOTA_FISCAL", id).toString())
            .arg(coluna("CONTACORRENTE", id).toLongLong());
    };
    const QString vizinha = estado(3);
    bool dialogo = false;
    auto ok = [&](QDialog* d) {
        dialogo = true;
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSalvar")), Qt::LeftButton);
    };

    // Billed when loaded: the save runs without any ERP dialog and no sales order is written.
    mensagens::onNextModal(QStringLiteral("frmFatBaaN"), ok);
    auto* f = abre(1, 0);
    f->cboCodServico->setCurrentIndex(0);
    f->SalvaComOrdemVenda(QStringLiteral("70211"));
    EXPECT_TRUE(fechou());
    EXPECT_FALSE(dialogo);
    EXPECT_EQ(ordens(), 0);
    EXPECT_EQ(estado(1), "1/9/0");
    mensagens::clear();
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Billed by another workstation between the load and the save: the sales order goes back with the
    // refused mark.
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    f = abre(2, 0);
    f->cboCodServico->setCurrentIndex(0);
    ASSERT_TRUE(estacao.execute(QStringLiteral("UPDATE QVR_SERVICOS SET FATURADO=1, NOTA_FISCAL='10' WHERE ID_SAT=2")));
    mensagens::onNextModal(QStringLiteral("frmFatBaaN"), ok);
    f->SalvaComOrdemVenda(QStringLiteral("70211"));
    EXPECT_FALSE(fechou());
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Esta Ordem de Serviço já foi faturada por outro usuário (Nota Fiscal 10): nada foi gravado."));
    EXPECT_EQ(ordens(), 0);
    EXPECT_EQ(estado(2), "1/10/0");
    EXPECT_EQ(emails(), 0);
    EXPECT_EQ(estado(3), vizinha);
}

// An editor loaded before another workstation solved and billed the order: its save keeps the billed
// value, status and solution (a changed value is refused with the reason), still writes what billing
// does not fix, and its "-> &Conta" does not solve the order over the billing.
TEST_F(OrdemServico, AStaleEditorKeepsTheBilledValueStatusAndSolution)
{
    ordemGuardada(soPendenciaQuorvane);
    ordemGuardada(soPendenciaQuorvane);   // a neighbour
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    const auto estado = [&](long id) {
        return QStringLiteral("%1|%2|%3|%4|%5")
            .arg(coluna("STATUS", id).toString(), coluna("VALOR", id).toString(), coluna("DATA_SOLUCAO", id).toDateTime().toString(u"yyyy-MM-ddTHH:mm:ss"),
                 coluna("FATURADO", id).toString(), coluna("OBSERVACOES", id).toString());
    };
    const QString vizinha = estado(2);
    const QString cobrada = QStringLiteral("UPDATE QVR_SERVICOS SET STATUS=2, DATA_SOLUCAO='2024-04-01', VALOR=250.75, FATURADO=1, ");
    struct Caso {
        const char* nome;
        QString outra;
        std::function<void(frmOrdemServico*)> faz;
        const char* aviso;   // nullptr: saved and closed
        const char* observacoes;
    };
    const Caso casos[] = {
        {"value changed over a posting", cobrada + QStringLiteral("CONTACORRENTE=1 WHERE ID_SAT=1"),
         [](frmOrdemServico* f) {
             f->txtValor->setText(QStringLiteral("300,00"));
             f->txtObs->setPlainText(QStringLiteral("junto"));
             f->cmdSalvar_Click();
         },
         "Esta Ordem de Serviço já foi lançada na Conta-Corrente por outro usuário: nada foi gravado.", "Sem leitura"},
        {"value changed over an outside invoice", cobrada + QStringLiteral("NOTA_FISCAL='4477' WHERE ID_SAT=1"),
         [](frmOrdemServico* f) {
             f->txtValor->setText(QStringLiteral("300,00"));
             f->cmdSalvar_Click();
         },
         "Esta Ordem de Serviço já foi faturada por outro usuário (Nota Fiscal 4477): nada foi gravado.", "Sem leitura"},
        {"only the observations", cobrada + QStringLiteral("NOTA_FISCAL='4477' WHERE ID_SAT=1"),
         [](frmOrdemServico* f) {
             f->txtObs->setPlainText(QStringLiteral("nova nota"));
             f->cmdSalvar_Click();
         },
         nullptr, "nova nota"},
        {"-> Conta solving it", cobrada + QStringLiteral("CONTACORRENTE=1 WHERE ID_SAT=1"),
         [](frmOrdemServico* f) {
             mensagens::queueAnswer(vbYes);
             f->cmdContaCorrente_Click();
         },
         "Esta Ordem de Serviço já foi lançada na Conta-Corrente por outro usuário: nada foi lançado na Conta-Corrente.", "Sem leitura"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        executa(QStringLiteral("UPDATE QVR_SERVICOS SET STATUS=0, DATA_SOLUCAO='1900-01-01', VALOR=150.5, FATURADO=0, NOTA_FISCAL=NULL, "
                               "CONTACORRENTE=0, OBSERVACOES='Sem leitura' WHERE ID_SAT=1"));
        mensagens::clear();
        auto* f = abre(1, 1);
        ASSERT_TRUE(estacao.execute(c.outra));
        c.faz(f);
        EXPECT_EQ(estado(1), QStringLiteral("2|250.75|2024-04-01T00:00:00|1|") + QString::fromUtf8(c.observacoes));
        if (c.aviso) {
            EXPECT_FALSE(fechou());
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.aviso));
        } else {
            EXPECT_TRUE(fechou());
            EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
        }
        EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES")).toLongLong(), 0);
        EXPECT_EQ(estado(2), vizinha);
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Billed outside by another workstation while the ERP dialog is up: the whole save goes back (no
// sales order, not the row either), and the editor, left open, offers no other billing.
TEST_F(OrdemServico, AnOrderBilledWhileTheErpDialogIsUpIsOfferedNoOtherBilling)
{
    executa(QStringLiteral("UPDATE QVR_EMPRESAS SET CODIGO_SAP='70211', SAP_TIPO_ORDEM='ZOR'"));
    ordemGuardada(soAtendido);
    ordemGuardada(soAtendido);   // a neighbour
    const QString vizinha = coluna("FATURADO", 2).toString() + u'/' + coluna("NOTA_FISCAL", 2).toString();
    strEmailGerencia = QStringLiteral("gerencia@quorvane.com;suporte@quorvane.com");   // a manager, from the invoices console
    auto* f = abre(1, 0, [](frmOrdemServico* o) { o->setProperty("bolFaturar", true); });
    ASSERT_TRUE(f->cmdFaturar->isVisibleTo(f));
    ASSERT_TRUE(f->cmdFaturar->isEnabled());
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    f->cboCodServico->setCurrentIndex(0);
    f->txtObs->setPlainText(QStringLiteral("junto"));
    mensagens::onNextModal(QStringLiteral("frmFatBaaN"), [&](QDialog* d) {
        EXPECT_TRUE(estacao.execute(QStringLiteral("UPDATE QVR_SERVICOS SET FATURADO=1, NOTA_FISCAL='4477' WHERE ID_SAT=1")));
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSalvar")), Qt::LeftButton);
    });
    f->SalvaComOrdemVenda(QStringLiteral("70211"));
    EXPECT_FALSE(fechou());
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Esta Ordem de Serviço já foi faturada por outro usuário (Nota Fiscal 4477): nada foi gravado."));
    EXPECT_EQ(coluna("NOTA_FISCAL").toString(), "4477");
    EXPECT_EQ(coluna("OBSERVACOES").toString(), "Sem leitura");
    EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM TSCINT992150")).toLongLong(), 0);
    EXPECT_EQ(emails(), 0);
    for (QWidget* w : std::initializer_list<QWidget*>{f->cmdFaturar, f->cmdContaCorrente, f->cmdBaaN})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(coluna("FATURADO", 2).toString() + u'/' + coluna("NOTA_FISCAL", 2).toString(), vizinha);
}

// Another workstation acts on the order between the opening and the save: a change to another
// column stands beside this user's; an order deleted takes nothing - no row, no notice, no token, no
// tie owed - whether it went before the save or while the ERP dialog was up (the sales order goes
// back with the rest). The neighbour order stays as it was.
TEST_F(OrdemServico, AnOrderChangedOrDeletedByAnotherWorkstationBeforeTheSave)
{
    executa(QStringLiteral("UPDATE QVR_EMPRESAS SET CODIGO_SAP='70211', SAP_TIPO_ORDEM='ZOR'"));
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    const auto devidos = [&] { return valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web")).toLongLong(); };
    struct Caso {
        const char* nome;
        int status;
        bool fatura;
        bool noDialogo;          // the other workstation acts while the ERP dialog is up
        const char* outra;       // its statement, on the order "%1"
        const char* aviso;       // nullptr: saved and closed
        const char* estado;      // PROVIDENCIA|OBSERVACOES|ID_RESPONSAVEL|FATURADO, "" for no row
        long long emails, devidos;
    };
    const Caso casos[] = {
        {"another column changed", soPendenciaQuorvane, false, false, "UPDATE QVR_SERVICOS SET OBSERVACOES='outra' WHERE ID_SAT=%1", nullptr,
         "Nova|outra|3|0", 1, 3},
        // The responsible replaced is no longer a user the combo would offer; the one chosen is.
        {"the responsible replaced deactivated", soPendenciaQuorvane, false, false, "UPDATE QVR_AUTORES SET AUT_STATUS=0 WHERE IDAutor=2 AND %1>0",
         nullptr, "Nova|Sem leitura|3|0", 1, 3},
        {"deleted", soPendenciaQuorvane, false, false, "DELETE FROM QVR_SERVICOS WHERE ID_SAT=%1",
         "Esta Ordem de Serviço foi excluída por outro usuário: nada foi gravado.", "", 0, 0},
        {"deleted while the ERP dialog is up", soAtendido, true, true, "DELETE FROM QVR_SERVICOS WHERE ID_SAT=%1",
         "Esta Ordem de Serviço foi excluída por outro usuário: nada foi gravado.", "", 0, 0},
        // The responsible chosen (BETO) is no longer a user the combo would offer.
        {"the responsible chosen deactivated", soPendenciaQuorvane, false, false, "UPDATE QVR_AUTORES SET AUT_STATUS=0 WHERE IDAutor=3 AND %1>0",
         "O responsável desta Ordem de Serviço foi desativado ou trocado por outro usuário: nada foi gravado.",
         "Trocar Gateway|Sem leitura|2|0", 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        executa(QStringLiteral("UPDATE QVR_AUTORES SET AUT_STATUS=1"));
        executa(QStringLiteral("DELETE FROM QVR_SERVICOS"));
        executa(QStringLiteral("DELETE FROM QVR_NOVOSEMAILS"));
        executa(QStringLiteral("DELETE FROM LogSQL_Web"));
        ordemGuardada(c.status);
        const long id = valor(dbs.business(), QStringLiteral("SELECT MAX(ID_SAT) FROM QVR_SERVICOS")).toLongLong();
        ordemGuardada(soPendenciaQuorvane);   // a neighbour
        const auto linha = [&](long sat) {
            auto rs = dbs.business().openRecordsetWhole(QStringLiteral("SELECT PROVIDENCIA, OBSERVACOES, ID_RESPONSAVEL, ISNULL(FATURADO, 0) "
                                                                       "FROM QVR_SERVICOS WHERE ID_SAT=") + QString::number(sat));
            return rs->eof() ? QString()
                             : QStringList{rs->field(0).toString(), rs->field(1).toString(), rs->field(2).toString(), rs->field(3).toString()}.join(u'|');
        };
        const QString vizinha = linha(id + 1);
        mensagens::clear();
        auto* f = abre(id, 0);
        f->cboAutor->setCurrentIndex(f->cboAutor->findText(QStringLiteral("BETO")));
        f->txtDescricao->setText(QStringLiteral("Nova"));
        const QString outra = QString::fromLatin1(c.outra).arg(id);
        if (!c.noDialogo)
            ASSERT_TRUE(estacao.execute(outra));
        if (c.fatura) {
            f->cboCodServico->setCurrentIndex(0);
            mensagens::onNextModal(QStringLiteral("frmFatBaaN"), [&](QDialog* d) {
                EXPECT_TRUE(estacao.execute(outra));
                QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSalvar")), Qt::LeftButton);
            });
            f->SalvaComOrdemVenda(QStringLiteral("70211"));
        } else {
            f->cmdSalvar_Click();
        }
        if (c.aviso) {
            EXPECT_FALSE(fechou());
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.aviso));
        } else {
            EXPECT_TRUE(fechou()) << mensagens::last().prompt.toStdString();
        }
        EXPECT_EQ(linha(id), QString::fromLatin1(c.estado));
        EXPECT_EQ(emails(), c.emails);
        EXPECT_EQ(devidos(), c.devidos);
        EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM TSCINT992150")).toLongLong(), 0);
        EXPECT_EQ(linha(id + 1), vizinha);
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Deleted before the editor opened on it (a list row clicked after another workstation deleted it):
    // whatever is typed there, nothing is written, and the user is told.
    executa(QStringLiteral("UPDATE QVR_AUTORES SET AUT_STATUS=1"));
    executa(QStringLiteral("DELETE FROM QVR_SERVICOS"));
    ordemGuardada(soPendenciaQuorvane);
    const long id = valor(dbs.business(), QStringLiteral("SELECT MAX(ID_SAT) FROM QVR_SERVICOS")).toLongLong();
    ASSERT_TRUE(estacao.execute(QStringLiteral("DELETE FROM QVR_SERVICOS WHERE ID_SAT=%1").arg(id)));
    mensagens::clear();
    auto* f = abre(id, 1);
    f->cboAutor->setCurrentIndex(f->cboAutor->findText(QStringLiteral("BETO")));
    f->txtDataInicio->setText(QStringLiteral("05/03/2024 14:07"));
    f->cmdSalvar_Click();
    EXPECT_FALSE(fechou());
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Esta Ordem de Serviço foi excluída por outro usuário: nada foi gravado."));
    EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_SERVICOS")).toLongLong(), 0);
    EXPECT_EQ(emails(), 0);
    EXPECT_EQ(devidos(), 0);
}

// A save that changes nothing writes nothing: the order's row, its neighbours, the gateways' ties and
// the e-mail queue read as before, and no audit row is added.
TEST_F(OrdemServico, AnUntouchedSaveChangesNothingStored)
{
    ordemGuardada(soPendenciaQuorvane);
    ordemGuardada(soAtendido);   // a neighbour
    for (int serial : {501, 502, 503})
        portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_SAT) VALUES ('GW', %1, %2)").arg(serial).arg(serial == 503 ? 2 : 1));
    const auto tudo = [&] {
        QStringList r;
        for (auto [c, q] : {std::pair{&dbs.business(), "SELECT * FROM QVR_SERVICOS ORDER BY ID_SAT"},
                            std::pair{&dbs.business(), "SELECT COUNT(*) FROM QVR_NOVOSEMAILS"},
                            std::pair{&dbs.business(), "SELECT COUNT(*) FROM LogSQL"},
                            std::pair{&dbs.portal(), "SELECT SERIALNUMBER, ID_CONTRATO, ID_SAT FROM CONTROLLERS ORDER BY SERIALNUMBER"}}) {
            auto rs = c->openRecordsetWhole(QLatin1String(q));
            for (; !rs->eof(); rs->moveNext())
                for (int i = 0; i < rs->fieldCount(); ++i)
                    r << rs->field(i).toString();
        }
        return r.join(u'|');
    };
    const QString antes = tudo();
    auto* f = abre(1, 0);
    f->cmdSalvar_Click();
    EXPECT_TRUE(fechou());
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(tudo(), antes);

    // A solved order with no service line shows the one proposed; saved untouched, it keeps none.
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    executa(QStringLiteral("UPDATE QVR_SERVICOS SET TIPO_SERVICO=-1 WHERE ID_SAT=2"));
    f = abre(2, 0);
    EXPECT_GE(f->cboCodServico->currentIndex(), 0);
    f->cmdSalvar_Click();
    EXPECT_EQ(coluna("TIPO_SERVICO", 2).toLongLong(), -1);
}


// The sales order is made from what the ERP dialog showed: another workstation's change, while the
// dialog is up, to what it is made from (the value, the customer's order) takes the whole save back,
// told; a change to what it does not take (the problem's description) flows into the billing request,
// and the sales order is stored. The neighbour order stays as it was.
TEST_F(OrdemServico, TheSalesOrderGoesOnlyFromTheOrderAsTheDialogShowedIt)
{
    executa(QStringLiteral("UPDATE QVR_EMPRESAS SET CODIGO_SAP='70211', SAP_TIPO_ORDEM='ZOR'"));
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    const auto ordens = [&] { return valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM TSCINT992150")).toLongLong(); };
    const auto linha = [&](long id) {
        return QStringLiteral("%1|%2|%3|%4|%5")
            .arg(coluna("VALOR", id).toString(), coluna("PEDIDO_CLIENTE", id).toString(), coluna("OBSERVACOES", id).toString(),
                 coluna("ISNULL(FATURADO, 0)", id).toString(), coluna("NOTA_FISCAL", id).toString());
    };
    struct Caso {
        const char* nome;
        const char* outra;   // on the order "%1", while the dialog is up
        const char* aviso;   // nullptr: handed over
        const char* depois;  // VALOR|PEDIDO_CLIENTE|OBSERVACOES|FATURADO|NOTA_FISCAL
        bool doContrato = false; // an order of contract 77, which bills its installation company
    };
    const Caso casos[] = {
        {"value corrected", "UPDATE QVR_SERVICOS SET VALOR=80 WHERE ID_SAT=%1",
         "O valor desta Ordem de Serviço foi alterado por outro usuário (R$ 80,00): nada foi gravado.", "80|PC-1|Sem leitura|0|"},
        {"customer's order changed", "UPDATE QVR_SERVICOS SET PEDIDO_CLIENTE='PC-9' WHERE ID_SAT=%1",
         "Esta Ordem de Serviço foi alterada por outro usuário: nada foi gravado.", "150.5|PC-9|Sem leitura|0|"},
        {"the problem described again", "UPDATE QVR_SERVICOS SET OBSERVACOES='Sem sinal' WHERE ID_SAT=%1", nullptr,
         "150.5|PC-1|Sem sinal|1|BAAN"},
        {"the contract bills its contracting company now", "UPDATE QVR_CONTRATOS SET FATURA_EMPRESA_INST=0, IDEMPRESA_CONT=2 WHERE %1>0",
         "O contrato desta Ordem de Serviço foi alterado por outro usuário: nada foi gravado.", "150.5|PC-1|Sem leitura|0|", true},
    };
    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, IDEMPRESA_INST, NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO) "
                           "VALUES (1, 1, 77, 0, 0)"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        executa(QStringLiteral("DELETE FROM QVR_SERVICOS"));
        executa(QStringLiteral("DELETE FROM QVR_NOVOSEMAILS"));
        executa(QStringLiteral("DELETE FROM TSCINT992150"));
        executa(QStringLiteral("DELETE FROM TSCINT993150"));
        ordemGuardada(soAtendido, QStringLiteral(", PEDIDO_CLIENTE, DATA_SOLUCAO, IDCONTRATO"),
                      QStringLiteral(", 'PC-1', ") + FormatDateSQL(rt::DataHora(QDate::currentDate().addDays(-3), QTime(9, 0)), 2)
                          + (c.doContrato ? QStringLiteral(", 1") : QStringLiteral(", 0")));
        const long id = long(valor(dbs.business(), QStringLiteral("SELECT MAX(ID_SAT) FROM QVR_SERVICOS")).toLongLong());
        ordemGuardada(soAtendido);   // a neighbour
        const QString vizinha = linha(id + 1);
        mensagens::clear();
        auto* f = abre(id, 0);
        f->cboCodServico->setCurrentIndex(0);
        mensagens::onNextModal(QStringLiteral("frmFatBaaN"), [&](QDialog* d) {
            EXPECT_TRUE(estacao.execute(QString::fromLatin1(c.outra).arg(id)));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSalvar")), Qt::LeftButton);
        });
        f->SalvaComOrdemVenda(QStringLiteral("70211"));
        EXPECT_EQ(linha(id), QString::fromUtf8(c.depois));
        EXPECT_EQ(linha(id + 1), vizinha);
        if (c.aviso) {
            EXPECT_FALSE(fechou());
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.aviso));
            EXPECT_EQ(ordens(), 0);
            EXPECT_EQ(emails(), 0);
        } else {
            EXPECT_TRUE(fechou()) << mensagens::last().prompt.toStdString();
            EXPECT_EQ(ordens(), 1);
            const QString gerencia = valor(dbs.business(), QStringLiteral("SELECT TXTMENSAGEM FROM QVR_NOVOSEMAILS WHERE TXTEMAIL='gerencia@quorvane.com'"))
                                         .toString();
            EXPECT_TRUE(gerencia.contains(QStringLiteral("vbCrLfSem sinalvbCrLf"))) << gerencia.toStdString();
        }
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A read that could not be made is never taken for an answer: the installation company, the author (the
// logged-in user) or the product list that could not be read leaves the editor's save (and the posting
// that saves) refused with what was not read - no row, no hand-over, no notice, no movement - where it
// would be stored or queued empty. A later read that works (the company searched again) lets it save.
TEST_F(OrdemServico, WhatCouldNotBeReadIsNeverSavedQueuedOrToldAsMissing)
{
    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO) VALUES (1, 90, 0, 1)"));
    const QString empresa = QString::fromUtf8("Não foi possível ler a empresa da Ordem de Serviço do banco de dados.\rNada foi gravado.");
    long id = 0;
    const auto estado = [&] {
        return QStringLiteral("%1|%2|%3|%4").arg(valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_SERVICOS")).toString(),
                                                  coluna("ID_RESPONSAVEL", id).toString(), coluna("PASSAGEM_TOKEN", id).toString(),
                                                  coluna("ISNULL(FATURADO, 0)", id).toString())
               + u'|' + QString::number(emails()) + u'|'
               + valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES")).toString();
    };
    struct Caso {
        const char* nome;
        int status;          // -1: a new order from the list, for company 1
        QStringList tabelas; // unreadable while the editor opens
        const char* trecho;  // or: only the statement holding this text
        std::function<void(frmOrdemServico*)> faz;
        QString aviso;
    };
    const auto passa = [](frmOrdemServico* f) {
        f->cboAutor->setCurrentIndex(f->cboAutor->findText(QStringLiteral("BETO")));
        f->cmdSalvar_Click();
    };
    const Caso casos[] = {
        {"company of a hand-over", soPendenciaQuorvane, {QStringLiteral("QVR_EMPRESAS")}, nullptr, passa, empresa},
        {"company of a posting", soAtendido, {QStringLiteral("QVR_EMPRESAS")}, nullptr,
         [](frmOrdemServico* f) {
             mensagens::queueAnswer(vbYes);
             f->cmdContaCorrente_Click();
         },
         empresa},
        {"responsibles of a posting", soPendenciaCliente, {QStringLiteral("QVR_AUTORES")}, "QVR_AUTORES.AUT_STATUS=1",
         [](frmOrdemServico* f) { f->cmdContaCorrente_Click(); },
         QString::fromUtf8("Não foi possível ler a lista de responsáveis do banco de dados.\rNada foi gravado.")},
        {"products of a new order", -1, {QStringLiteral("QVR_PRODUTOS")}, nullptr, [](frmOrdemServico* f) { f->cmdSalvar_Click(); },
         QString::fromUtf8("Não foi possível ler a lista de produtos do banco de dados.\rNada foi gravado.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        executa(QStringLiteral("DELETE FROM QVR_SERVICOS"));
        executa(QStringLiteral("DELETE FROM QVR_NOVOSEMAILS"));
        if (c.status >= 0)
            ordemGuardada(c.status);
        id = c.status >= 0 ? long(valor(dbs.business(), QStringLiteral("SELECT MAX(ID_SAT) FROM QVR_SERVICOS")).toLongLong()) : 0;
        const QString antes = estado();
        mensagens::clear();
        frmOrdemServico* f = nullptr;
        {
            std::optional<LeituraNegada> negada;
            std::optional<LeituraNegadaNoComando> noComando;
            if (c.trecho)
                noComando.emplace(dbs.business(), QLatin1String(c.trecho), c.tabelas);
            else
                negada.emplace(dbs.business(), c.tabelas);
            f = abre(id, id ? 0 : 1);
            EXPECT_TRUE(negada ? negada->recusou() : noComando->recusou());
        }
        c.faz(f);
        EXPECT_FALSE(fechou());
        EXPECT_EQ(mensagens::last().prompt, c.aviso);
        for (const auto& m : mensagens::shown())
            EXPECT_FALSE(m.prompt.contains(QStringLiteral("Identifique o autor"))) << m.prompt.toStdString();
        EXPECT_EQ(estado(), antes);
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The company searched again, read this time: the hand-over is saved and told to the new responsible
    // with the company's name.
    executa(QStringLiteral("DELETE FROM QVR_SERVICOS"));
    ordemGuardada(soPendenciaQuorvane);
    id = long(valor(dbs.business(), QStringLiteral("SELECT MAX(ID_SAT) FROM QVR_SERVICOS")).toLongLong());
    mensagens::clear();
    frmOrdemServico* f = nullptr;
    {
        LeituraNegada negada(dbs.business(), {QStringLiteral("QVR_EMPRESAS")});
        f = abre(id, 0);
    }
    EXPECT_EQ(f->txtDataInicio->text(), "05/03/2024 14:07");
    f->txtInstEmpresa->setText(QStringLiteral("1"));
    f->cmdBusca_Click();
    EXPECT_EQ(f->txtInstEmpresa->text(), "Padaria Sol Ltda");
    passa(f);
    EXPECT_TRUE(fechou()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(coluna("ID_RESPONSAVEL", id).toLongLong(), 3);
    EXPECT_TRUE(valor(dbs.business(), QStringLiteral("SELECT TXTMENSAGEM FROM QVR_NOVOSEMAILS")).toString().contains(QStringLiteral("Cliente    : Padaria Sol Ltda")));
}

TEST_F(OrdemServico, AnInvoiceNumberTypedInTheOrderTellsTheManagementOnce)
{
    ordemGuardada(soAtendido, QStringLiteral(", NOTA_FISCAL"), QStringLiteral(", '12'"));
    ordemGuardada(soAtendido);   // a neighbour
    executa(QStringLiteral("UPDATE QVR_SERVICOS SET DATA_SOLUCAO=") + FormatDateSQL(rt::DataHora(QDate::currentDate().addDays(-3), QTime(9, 0)), 2));
    const QString vizinha = coluna("NOTA_FISCAL", 2).toString();
    const QString falha = QString::fromUtf8("Não foi possível enviar email comunicando o faturamento da SAT");
    auto falhas = [&] {
        long n = 0;
        for (const auto& m : mensagens::shown())
            n += m.prompt == falha;
        return n;
    };

    // The management list is told, with the order's observations; the ERP list is not (that request
    // goes with a sales order only).
    auto* f = abre(1, 0);
    f->txtNotaFiscal->setText(QStringLiteral("4480"));
    f->cmdSalvar_Click();
    EXPECT_TRUE(fechou());
    auto rs = dbs.business().openRecordsetWhole(QStringLiteral("SELECT TXTEMAIL, TXTMENSAGEM FROM QVR_NOVOSEMAILS"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field(0).value().toString(), "gerencia@quorvane.com");
    EXPECT_TRUE(rs->field(1).value().toString().contains(QStringLiteral("Sem leitura"))) << rs->field(1).value().toString().toStdString();
    rs.reset();
    EXPECT_EQ(emails(), 1);
    EXPECT_EQ(falhas(), 0);
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Without observations the body ends at the request; a queue that refuses the e-mail is told once.
    executa(QStringLiteral("DELETE FROM QVR_NOVOSEMAILS"));
    executa(QStringLiteral("UPDATE QVR_SERVICOS SET OBSERVACOES=NULL WHERE ID_SAT=1"));
    mensagens::clear();
    f = abre(1, 0);
    f->txtNotaFiscal->setText(QStringLiteral("4481"));
    f->cmdSalvar_Click();
    EXPECT_TRUE(fechou());
    EXPECT_TRUE(valor(dbs.business(), QStringLiteral("SELECT TXTMENSAGEM FROM QVR_NOVOSEMAILS")).toString().endsWith(QStringLiteral("Autorizado por: SUPORTEvbCrLfvbCrLf")));
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    sqlite3* arquivo = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(dbs.folder()).filePath(QStringLiteral("business.db")).toUtf8().constData(), &arquivo), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(arquivo, "CREATE TRIGGER recusa BEFORE INSERT ON QVR_NOVOSEMAILS BEGIN SELECT RAISE(ABORT, 'recusada'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    mensagens::clear();
    f = abre(1, 0);
    f->txtNotaFiscal->setText(QStringLiteral("4482"));
    f->cmdSalvar_Click();
    EXPECT_TRUE(fechou());
    EXPECT_EQ(falhas(), 1);
    sqlite3_exec(arquivo, "DROP TRIGGER recusa", nullptr, nullptr, nullptr);
    sqlite3_close(arquivo);
    EXPECT_EQ(coluna("NOTA_FISCAL", 2).toString(), vizinha);
}

TEST_F(OrdemServico, ABillingRequestTheQueueRefusesIsToldOnceTheSalesOrderIsStored)
{
    executa(QStringLiteral("UPDATE QVR_EMPRESAS SET CODIGO_SAP='70211', SAP_TIPO_ORDEM='ZOR'"));
    ordemGuardada(soAtendido);
    executa(QStringLiteral("UPDATE QVR_SERVICOS SET DATA_SOLUCAO=") + FormatDateSQL(rt::DataHora(QDate::currentDate().addDays(-3), QTime(9, 0)), 2));
    sqlite3* arquivo = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(dbs.folder()).filePath(QStringLiteral("business.db")).toUtf8().constData(), &arquivo), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(arquivo, "CREATE TRIGGER recusa BEFORE INSERT ON QVR_NOVOSEMAILS BEGIN SELECT RAISE(ABORT, 'recusada'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(arquivo);
    bool emTransacao = false;
    mensagens::onShown([&](const mensagens::Shown&) { emTransacao = emTransacao || cnLocal->inTransaction(); });
    mensagens::onNextModal(QStringLiteral("frmFatBaaN"), [](QDialog* d) {
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSalvar")), Qt::LeftButton);
    });
    auto* f = abre(1, 0);
    f->cboCodServico->setCurrentIndex(0);
    f->SalvaComOrdemVenda(QStringLiteral("70211"));
    EXPECT_TRUE(fechou());
    EXPECT_FALSE(emTransacao);
    QStringList vistas;
    for (const auto& m : mensagens::shown())
        vistas << m.prompt;
    EXPECT_EQ(vistas, (QStringList{QStringLiteral("Erro no acesso ao banco de dados !!!"),
                                   QString::fromUtf8("Não foi possível enviar email comunicando o faturamento da SAT"),
                                   QString::fromUtf8("Não foi possível enviar email comunicando o faturamento da SAT"),
                                   QStringLiteral("Faturamento enviado para o SAP com sucesso!")}));
    EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM TSCINT992150 WHERE T_ORCA_O='ZN1'")).toLongLong(), 1);
    EXPECT_EQ(coluna("NOTA_FISCAL").toString(), "BAAN");
    EXPECT_EQ(emails(), 0);
}

// An order open in its editor is the same window the company's list of orders opens: going from the
// order to its company, to the company's orders, and asking there for another order (a double click)
// or a new one ("&Incluir") leaves the open editor on its own order, with what was typed, and tells the
// user; the save back in it writes its own order and no other, and stores no copy.
TEST_F(OrdemServico, TheOrderOpenFurtherBackKeepsItsRecordWhenTheCompanysOrdersOpenAnother)
{
    executa(QStringLiteral("INSERT INTO QVR_GRUPOS (NOMEGRUPO) VALUES ('')"));
    executa(QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_Grupo=1, EMP_CNPJ='011.222.333/0001-81'"));
    executa(QStringLiteral("INSERT INTO QVR_EMPRESAS (Emp_RazaoSocial, EMP_NOMEFANTASIA, EMP_GRUPO) VALUES ('Lua Ltda', 'Lua', 1)"));
    const QString vizinhas = QStringLiteral("SELECT * FROM QVR_SERVICOS WHERE NUMERO IN (42, 50) ORDER BY NUMERO");
    for (const char* pedido : {"outra ordem", "nova ordem"}) {
        const bool nova = QLatin1String(pedido) == QLatin1String("nova ordem");
        executa(QStringLiteral("DELETE FROM QVR_SERVICOS"));
        for (const auto& [numero, empresa, prioridade] : {std::tuple{41, 1, 4}, std::tuple{42, 1, 3}, std::tuple{50, 2, 1}})
            executa(QStringLiteral("INSERT INTO QVR_SERVICOS (NUMERO, ID_EMPRESA, DATA_EVENTO, ID_AUTOR, ID_RESPONSAVEL, PRIORIDADE, "
                                   "TIPO_EVENTO, STATUS, PROVIDENCIA, VALOR) VALUES (%1, %2, %3, 1, 2, %4, 0, 0, 'Visita %1', 0)")
                        .arg(numero).arg(empresa).arg(FormatDateSQL(D(2024, 3, 5, 14, 7), 2)).arg(prioridade));
        const long id41 = long(valor(dbs.business(), QStringLiteral("SELECT ID_SAT FROM QVR_SERVICOS WHERE NUMERO=41")).toLongLong());
        const long id42 = long(valor(dbs.business(), QStringLiteral("SELECT ID_SAT FROM QVR_SERVICOS WHERE NUMERO=42")).toLongLong());
        const QString antes = despejo(dbs.business(), vizinhas);
        mensagens::clear();
        bool chegou = false;
        mensagens::onNextModal(kEditor, [&](QDialog* d) {
            auto* os = static_cast<frmOrdemServico*>(d);
            os->txtDescricao->setText(QStringLiteral("Levar o gateway novo"));
            mensagens::onNextModal(QStringLiteral("frmEmpresasEdit"), [&](QDialog* empresa) {
                auto* botao = empresa->findChild<QPushButton*>(QStringLiteral("cmdSATs"));
                ASSERT_NE(botao, nullptr);
                ASSERT_TRUE(botao->isEnabled());
                mensagens::onNextModal(QStringLiteral("frmSATs"), [&](QDialog* l) {
                    auto* lista = static_cast<frmSATs*>(l);
                    ASSERT_TRUE(QTest::qWaitForWindowActive(lista));
                    chegou = true;
                    if (nova) {
                        ASSERT_TRUE(lista->cmdIncluir->isEnabled());
                        QTest::mouseClick(lista->cmdIncluir, Qt::LeftButton);
                    } else {
                        clicaNaChave(lista->quadro()->GridEX1, id42, true);
                    }
                    lista->close();
                });
                QTest::mouseClick(botao, Qt::LeftButton);
                empresa->close();
            });
            QTest::mouseDClick(os->txtInstEmpresa, Qt::LeftButton);
            EXPECT_EQ(Forms::find(kEditor), os) << pedido;
            EXPECT_TRUE(os->isVisible()) << pedido;
            EXPECT_EQ(os->lngIDSAT, id41) << pedido;
            EXPECT_EQ(os->lngIDEmpresaSAT, 1) << pedido;
            EXPECT_EQ(os->txtDescricao->text(), QStringLiteral("Levar o gateway novo")) << pedido;
            os->txtPrioridade->setText(QStringLiteral("2"));
            os->cmdSalvar_Click();
        });
        auto* f = qobject_cast<frmOrdemServico*>(Forms::load(kEditor));
        ASSERT_NE(f, nullptr);
        f->setProperty("lngIDSAT", QVariant::fromValue<qlonglong>(id41));
        f->setProperty("bolFaturar", true);
        f->exec();
        Forms::unload(kEditor);
        EXPECT_TRUE(chegou) << pedido;
        QStringList avisos;
        for (const auto& m : mensagens::shown())
            avisos << m.prompt;
        EXPECT_EQ(avisos, QStringList{QString::fromUtf8("A janela \"Detalhes da Ordem de Serviço\" já está aberta: feche-a antes de abri-la de novo.")})
            << pedido;
        EXPECT_EQ(coluna(QStringLiteral("PRIORIDADE"), id41).toInt(), 2) << pedido;
        EXPECT_EQ(coluna(QStringLiteral("PROVIDENCIA"), id41).toString(), QStringLiteral("Levar o gateway novo")) << pedido;
        EXPECT_EQ(despejo(dbs.business(), vizinhas), antes) << pedido;
        EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_SERVICOS")).toInt(), 3) << pedido;
    }
}

// ---- gateway steps, billing actions, swap-type question -----------------------------------------------

// A customer's gateway swap: company 1 ("Sol") has monitoring contract 77 on gateway 501, supported by
// partner company 2, which holds spare gateway 503 under a zero-value contract; 502 is a free gateway.
class PassosOS : public OrdemServico {
protected:
    void SetUp() override
    {
        OrdemServico::SetUp();
        executa(QStringLiteral("INSERT INTO QVR_EMPRESAS (Emp_RazaoSocial, EMP_NOMEFANTASIA) VALUES ('Parceiro Ltda', 'Parceiro')"));
        gw501 = gateway(QStringLiteral("SOL MATRIZ"), 501, 1);
        gw502 = gateway(QStringLiteral("SOL RESERVA"), 502, 0);
        gw503 = gateway(QStringLiteral("PARCEIRO ESTOQUE"), 503, 2);
        executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, IDEMPRESA_INST, CONTROLLERID, NUM_CONTRATO_CONT, "
                               "NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_SUPORTE, TOTAL_MENSAL) VALUES (1, 1, %1, 77, 0, 0, 2, 300)")
                    .arg(gw501));
        executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, IDEMPRESA_INST, CONTROLLERID, NUM_CONTRATO_CONT, "
                               "NUM_ANEXO_CONT, TIPO_CONTRATO, TOTAL_MENSAL) VALUES (2, 2, %1, 78, 0, 0, 0)")
                    .arg(gw503));
    }
    long gateway(const QString& nome, long serial, long contrato)
    {
        portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO, PERDATOTAL, ID_SAT) "
                              "VALUES ('%1', %2, %3, 0, 0)")
                   .arg(nome)
                   .arg(serial)
                   .arg(contrato));
        return long(dbs.portal().lastInsertId());
    }
    // An order of contract 1 (77) for company 1.
    void ordem(int evento, int status, long antigo, long novo = 0, int andamento = 0, double valor = 0)
    {
        executa(QStringLiteral("INSERT INTO QVR_SERVICOS (NUMERO, ID_EMPRESA, DATA_EVENTO, ID_AUTOR, ID_RESPONSAVEL, PRIORIDADE, "
                               "TIPO_EVENTO, STATUS, PROVIDENCIA, VALOR, IDCONTRATO, CONTROLLERSN, CONTROLLER2, ANDAMENTOTROCA, "
                               "DESCR_SOLUCAO) VALUES (41, 1, ") +
                FormatDateSQL(D(2024, 3, 5, 14, 7), 2) +
                QStringLiteral(", 1, 2, 2, %1, %2, 'Trocar Gateway', %3, 1, %4, %5, %6, 'Visita feita')")
                    .arg(evento)
                    .arg(status)
                    .arg(FormatNumSQL(valor))
                    .arg(antigo)
                    .arg(novo)
                    .arg(andamento));
    }
    // The next picker opened chooses the gateway of that serial number (0: it is closed without a
    // choice), after checking the list it was asked for.
    void picker(long serial, long tipo, long empresa = 0, const QString& nome = QString())
    {
        mensagens::onNextModal(QStringLiteral("frmLocalizaController"), [=](QDialog* d) {
            auto* p = static_cast<frmLocalizaController*>(d);
            EXPECT_EQ(p->origem(), ofOrdemServico);
            EXPECT_EQ(p->tipoBusca(), tipo);
            if (tipo == tbSobressalentes) {
                EXPECT_EQ(p->IDEmpresa, empresa);
                p->BuscaGWSobressalente();
            } else {
                if (tipo == tbLivres)
                    EXPECT_EQ(p->txtNomeGW->text(), nome);
                p->BuscaControolers();
            }
            for (int i = 0; serial != 0 && i < p->linhas().size(); ++i)
                if (p->linhas()[i].serialNumber == serial)
                    return p->Escolhe(i);
            EXPECT_EQ(serial, 0) << "gateway " << serial << " not listed";
        });
    }
    // Occurrences as "code@serial/P1/P2", oldest first.
    QString ocorrencias()
    {
        QStringList r;
        auto rs = dbs.portal().openRecordset(
            QStringLiteral("SELECT CodOcorrencia, ControllerNS, P1, P2 FROM OCORRENCIAS ORDER BY IdOcorrencia"));
        for (; !rs->eof(); rs->moveNext())
            r << QStringLiteral("%1@%2/%3/%4")
                     .arg(rs->field(0).value().toLongLong())
                     .arg(rs->field(1).value().toLongLong())
                     .arg(rs->field(2).value().toString().trimmed(), rs->field(3).value().toString().trimmed());
        return r.join(u' ');
    }
    // The contract each gateway serves in the portal, "serial:contract".
    QString contratosPortal()
    {
        QStringList r;
        auto rs = dbs.portal().openRecordset(QStringLiteral("SELECT SERIALNUMBER, ID_CONTRATO FROM CONTROLLERS ORDER BY SERIALNUMBER"));
        for (; !rs->eof(); rs->moveNext())
            r << QStringLiteral("%1:%2").arg(rs->field(0).value().toLongLong()).arg(rs->field(1).value().toLongLong());
        return r.join(u' ');
    }
    // Send, swap, receive: hidden '.', disabled '-', else E T R; then "Localiza gateway" (L) and the
    // old gateway's re-choice (1) when shown.
    static QString botoes(frmOrdemServico* f)
    {
        QString r;
        for (auto [b, letra] : {std::pair{f->cmdSendGW, u'E'}, std::pair{f->cmdChangeGW, u'T'}, std::pair{f->cmdRcvGW, u'R'}})
            r += !b->isVisibleTo(f) ? QChar(u'.') : b->isEnabled() ? QChar(letra) : QChar(u'-');
        r += f->cmdSelectGW->isVisibleTo(f) ? u'L' : u'.';
        r += f->cmdEscolheGW1->isVisibleTo(f) ? u'1' : u'.';
        return r;
    }
    static void clica(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    void trigger(const char* arquivo, const char* sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QDir(dbs.folder()).filePath(QLatin1String(arquivo)).toUtf8().constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    struct Passo {
        const char* nome;
        std::function<void(frmOrdemServico*)> acao;
        int andamento, status;
        long novo, antigo;
        const char* ocorrencias;
        const char* botoes;
        const char* portal;
    };
    void percorre(frmOrdemServico* f, std::initializer_list<Passo> passos)
    {
        for (const Passo& p : passos) {
            if (p.acao)
                p.acao(f);
            EXPECT_EQ(mensagens::pendingModals(), 0) << p.nome;
            EXPECT_EQ(coluna("ANDAMENTOTROCA").toLongLong(), p.andamento) << p.nome;
            EXPECT_EQ(coluna("STATUS").toLongLong(), p.status) << p.nome;
            EXPECT_EQ(coluna("CONTROLLER2").toLongLong(), p.novo) << p.nome;
            EXPECT_EQ(coluna("CONTROLLERSN").toLongLong(), p.antigo) << p.nome;
            EXPECT_EQ(ocorrencias(), QString::fromLatin1(p.ocorrencias)) << p.nome;
            EXPECT_EQ(botoes(f), QString::fromLatin1(p.botoes)) << p.nome;
            EXPECT_EQ(contratosPortal(), QString::fromLatin1(p.portal)) << p.nome;
        }
    }

    long gw501 = 0, gw502 = 0, gw503 = 0;
};

TEST_F(PassosOS, SwapOfTheCustomersGatewayStepByStep)
{
    ordem(eoTrocaGateway, soPendenciaQuorvane, 501);
    auto* f = abre(1, 0);
    EXPECT_EQ(f->cmdRcvGW->text(), "&Receber gateway");
    const char* o1 = "10001@502/1/0";
    const char* o3 = "10001@502/1/0 10002@502/1/501 10004@501/1/502";
    const char* o4 = "10001@502/1/0 10002@502/1/501 10004@501/1/502 10003@501/1/0";
    // clang-format off
    percorre(f, {
        // step                            action                                                                      and st  new  old  occurrences                 buttons  portal
        {"opened",                         {},                                                                          0, 0,  0,   501, "",                         "E--..", "501:1 502:0 503:2"},
        {"send 502",                       [&](auto* f) { picker(502, tbLivres, 0, "Sol"); clica(f->cmdSendGW); },       1, 0,  502, 501, o1,                         "-T-..", "501:1 502:0 503:2"},
        {"cancel the shipment",            [&](auto* f) { mensagens::queueAnswer(vbYes); clica(f->cmdEscolheGW2); },    0, 0,  0,   501, "",                         "E--..", "501:1 502:0 503:2"},
        {"picker closed: nothing stored",  [&](auto* f) { picker(0, tbLivres, 0, "Sol"); clica(f->cmdSendGW); },         0, 0,  0,   501, "",                         "E--..", "501:1 502:0 503:2"},
        {"send 502 again",                 [&](auto* f) { picker(502, tbLivres, 0, "Sol"); clica(f->cmdSendGW); },       1, 0,  502, 501, o1,                         "-T-..", "501:1 502:0 503:2"},
        {"swap answered No",               [&](auto* f) { mensagens::queueAnswer(vbNo); clica(f->cmdChangeGW); },        1, 0,  502, 501, o1,                         "-T-..", "501:1 502:0 503:2"},
        {"swap in the portal",             [&](auto* f) { mensagens::queueAnswer(vbYes); clica(f->cmdChangeGW); },       3, 1,  502, 501, o3,                         "--R..", "501:0 502:1 503:2"},
        {"old gateway back (still tied)",  [&](auto* f) { portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=1 WHERE SERIALNUMBER=501"));
                                                          clica(f->cmdRcvGW); },                                        7, 1,  502, 501, o4,                         "---..", "501:0 502:1 503:2"},
    });
    // clang-format on
    EXPECT_EQ(f->cboStatus->currentIndex(), soPendenciaCliente);
    EXPECT_TRUE(f->frmDadosOS->isVisibleTo(f));
    EXPECT_FALSE(f->frmTroca->isVisibleTo(f));
}

// The swap pumps events after the portal's procedure committed; the main window's tick inside those pumps
// and the swap's messages leaves the swap the portal connection it holds, so its occurrences and the
// order's status are written after it.
TEST_F(PassosOS, TheSwapIsRecordedWhenTheMainWindowTicksInsideIt)
{
    ordem(eoTrocaGateway, soPendenciaQuorvane, 501);
    auto* f = abre(1, 0);
    picker(502, tbLivres, 0, "Sol");
    clica(f->cmdSendGW);
    TickDoMenu tick(dbs.folder());
    tick.nosLacos();
    mensagens::queueAnswer(vbYes);
    clica(f->cmdChangeGW);
    tick.parar();
    EXPECT_GT(tick.ticks(), 1);
    EXPECT_TRUE(tick.conexoesIntactas());
    EXPECT_EQ(coluna("ANDAMENTOTROCA").toLongLong(), 3);
    EXPECT_EQ(coluna("STATUS").toLongLong(), soPendenciaCliente);
    EXPECT_EQ(ocorrencias(), QStringLiteral("10001@502/1/0 10002@502/1/501 10004@501/1/502"));
    EXPECT_EQ(contratosPortal(), QStringLiteral("501:0 502:1 503:2"));
}

// A swap the portal does not make leaves everything as it was: the order's progress and status, the
// gateways' serial numbers, the occurrences and the queue; the user is told why, and the screen goes
// back to the step it was at. The procedure's own answers (2: too much data on the new gateway's
// points, any other code), an occurrence the portal refuses (the swap goes back with it) and a portal
// that is away (the swap cannot wait in the queue: its result decides) each refuse.
TEST_F(PassosOS, ASwapThePortalDoesNotMakeWritesNothingAnywhere)
{
    const db::Procedure procedimento = *db::ProcedureRegistry::find("KPZAdmin.ChangeOfGatewayVB");
    const auto responde = [](long codigo) {
        return [codigo] {
            db::ProcedureRegistry::remove("KPZAdmin.ChangeOfGatewayVB");
            db::ProcedureRegistry::add("KPZAdmin.ChangeOfGatewayVB",
                                       [codigo](db::ProcedureCall& call) { call.setOutput(QStringLiteral("iRC"), qlonglong(codigo)); });
        };
    };
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        const char* aviso;
    };
    const std::vector<Caso> casos = {
        {"too much data", responde(2), "Não foi possível realizar a troca de gateway devido ao grande volume de dados"},
        {"another code", responde(5), "Houve algum erro na realização da troca de gateway no banco de dados !!!"},
        {"occurrence refused",
         [&] {
             trigger("portal.db", "CREATE TRIGGER recusa BEFORE INSERT ON OCORRENCIAS WHEN NEW.CodOcorrencia=10004 "
                                  "BEGIN SELECT RAISE(ABORT, 'recusada'); END");
         },
         "Não foi possível trocar os gateways no servidor: nada foi alterado."},
        {"portal away", [] { bolConectadoWeb = false; }, "Não foi possível trocar os gateways no servidor: nada foi alterado."},
    };
    // Each refusal leaves the order as it was for the next one.
    ordem(eoTrocaGateway, soPendenciaQuorvane, 501, 502, 1);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        auto* f = abre(1, 0);
        const long pendentes = dbs.business().openRecordsetWhole(QStringLiteral("SELECT COUNT(*) FROM LOGSQL_WEB"))->field(0).toLong();
        k.prepara();
        mensagens::clear();
        mensagens::queueAnswer(vbYes);
        clica(f->cmdChangeGW);
        bolConectadoWeb = true;
        db::ProcedureRegistry::remove("KPZAdmin.ChangeOfGatewayVB");
        db::ProcedureRegistry::add("KPZAdmin.ChangeOfGatewayVB", procedimento);
        trigger("portal.db", "DROP TRIGGER IF EXISTS recusa");
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8(k.aviso))) << mensagens::last().prompt.toStdString();
        EXPECT_EQ(coluna("ANDAMENTOTROCA").toLongLong(), 1);
        EXPECT_EQ(coluna("STATUS").toLongLong(), soPendenciaQuorvane);
        EXPECT_EQ(ocorrencias(), QString());
        EXPECT_EQ(contratosPortal(), QStringLiteral("501:1 502:0 503:2"));
        EXPECT_EQ(dbs.business().openRecordsetWhole(QStringLiteral("SELECT COUNT(*) FROM LOGSQL_WEB"))->field(0).toLong(), pendentes);
        EXPECT_EQ(f->cboStatus->currentIndex(), soPendenciaQuorvane);
        EXPECT_EQ(botoes(f), QStringLiteral("-T-.."));
        EXPECT_TRUE(f->frmDadosOS->isVisibleTo(f));
        Forms::unload(QStringLiteral("frmOrdemServico"));
    }
}

// The new gateway's box shows what the send stored: "N.D." when the send was refused (the chosen
// gateway given as lost by another workstation while the picker listed it), its serial number once sent.
TEST_F(PassosOS, TheNewGatewaysBoxShowsWhatTheSendStored)
{
    ordem(eoTrocaGateway, soPendenciaQuorvane, 501);
    auto* f = abre(1, 0);
    mensagens::onNextModal(QStringLiteral("frmLocalizaController"), [&](QDialog* d) {
        auto* p = static_cast<frmLocalizaController*>(d);
        p->BuscaControolers();
        for (int i = 0; i < p->linhas().size(); ++i)
            if (p->linhas()[i].serialNumber == 502) {
                portal(QStringLiteral("UPDATE CONTROLLERS SET PERDATOTAL=1 WHERE SERIALNUMBER=502"));
                return p->Escolhe(i);
            }
        ADD_FAILURE() << "502 not listed";
    });
    clica(f->cmdSendGW);
    EXPECT_EQ(coluna("CONTROLLER2").toLongLong(), 0);
    EXPECT_EQ(f->txtController2->text(), QStringLiteral("N.D."));
    portal(QStringLiteral("UPDATE CONTROLLERS SET PERDATOTAL=0 WHERE SERIALNUMBER=502"));
    picker(502, tbLivres, 0, "Sol");
    clica(f->cmdSendGW);
    EXPECT_EQ(coluna("CONTROLLER2").toLongLong(), 502);
    EXPECT_EQ(f->txtController2->text(), QStringLiteral("502"));
}

// A send whose occurrence the portal refuses still sends: the occurrence is the gateway's history, not
// what the send relies on, so it waits in the queue (told "Comando armazenado !!!") while the order
// records the gateway sent.
TEST_F(PassosOS, ASendWhoseOccurrenceThePortalRefusesLeavesItQueued)
{
    ordem(eoTrocaGateway, soPendenciaQuorvane, 501);
    auto* f = abre(1, 0);
    trigger("portal.db", "CREATE TRIGGER recusa BEFORE INSERT ON OCORRENCIAS BEGIN SELECT RAISE(ABORT, 'recusada'); END");
    mensagens::clear();
    picker(502, tbLivres, 0, "Sol");
    clica(f->cmdSendGW);
    EXPECT_EQ(coluna("CONTROLLER2").toLongLong(), 502);
    EXPECT_EQ(coluna("ANDAMENTOTROCA").toLongLong(), 1);
    EXPECT_EQ(ocorrencias(), QString());
    EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM LOGSQL_WEB WHERE STATUS>=10")).toLongLong(), 1);
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QStringLiteral("Comando armazenado !!!"))) << mensagens::last().prompt.toStdString();
    trigger("portal.db", "DROP TRIGGER recusa");
}

TEST_F(PassosOS, SpareGatewayOfTheSupportPartner)
{
    ordem(eoUsoSobressalente, soPendenciaSuporte, 501);
    auto* f = abre(1, 0);
    const char* o = "10002@503/1/501 10004@501/1/503";
    // clang-format off
    percorre(f, {
        {"opened",                 {},                                                                          0, 3, 0,   501, "", "E--..", "501:1 502:0 503:2"},
        {"spare 503",              [&](auto* f) { picker(503, tbSobressalentes, 2); clica(f->cmdSendGW); },      1, 3, 503, 501, "", "-T-..", "501:1 502:0 503:2"},
        {"swap in the portal",     [&](auto* f) { mensagens::queueAnswer(vbYes); clica(f->cmdChangeGW); },       3, 3, 503, 501, o,  "--R..", "501:2 502:0 503:1"},
        {"receive: nothing",       [&](auto* f) { clica(f->cmdRcvGW); },                                          3, 3, 503, 501, o,  "--R..", "501:2 502:0 503:1"},
        {"cancel the spare",       [&](auto* f) { mensagens::queueAnswer(vbYes); clica(f->cmdEscolheGW2); },     0, 3, 0,   501, o,  "E--..", "501:2 502:0 503:1"},
    });
    // clang-format on
    EXPECT_EQ(mensagens::last().prompt, "Deseja cancelar a escolha do gateway SN:503 ? ");
}

// A spare swapped in puts the order in the support partner's hands, whatever status it had.
TEST_F(PassosOS, ASpareSwappedInLeavesTheOrderPendingOnTheSupport)
{
    ordem(eoUsoSobressalente, soPendenciaQuorvane, 501, 503, 1);
    auto* f = abre(1, 0);
    mensagens::queueAnswer(vbYes);
    clica(f->cmdChangeGW);
    EXPECT_EQ(coluna("ANDAMENTOTROCA").toLongLong(), 3);
    EXPECT_EQ(coluna("STATUS").toLongLong(), soPendenciaSuporte);
    EXPECT_EQ(f->cboStatus->currentIndex(), soPendenciaSuporte);
}

TEST_F(PassosOS, EquipmentReceivedForRepairAndSentBack)
{
    ordem(eoEquipamentoRecebido, soPendenciaQuorvane, 0);
    auto* f = abre(1, 0);
    EXPECT_EQ(f->cmdSendGW->text(), "&Novo gateway");
    EXPECT_EQ(f->cmdRcvGW->text(), "&Enviar gateway");
    // clang-format off
    percorre(f, {
        {"opened without gateway", {},                                                                 0, 0, 0, 0,   "",              "...L.", "501:1 502:0 503:2"},
        {"locate 501",             [&](auto* f) { picker(501, tbSemDefeito); clica(f->cmdSelectGW); },  1, 0, 0, 501, "10008@501/1/0", "ETR.1", "501:1 502:0 503:2"},
        {"the other one: 502",     [&](auto* f) { picker(502, tbSemDefeito); clica(f->cmdEscolheGW1); },1, 0, 0, 502, "10008@502/1/0", "ETR.1", "501:1 502:0 503:2"},
        {"sent back",              [&](auto* f) { clica(f->cmdRcvGW); },                                 0, 0, 0, 502, "10008@502/1/0 10009@502/1/0", "ETR.1", "501:1 502:0 503:2"},
    });
    // clang-format on
}

TEST_F(PassosOS, FailedPortalStepsLeaveTheProgress)
{
    // The new gateway is not in the portal: the swap is refused and told, and nothing is written on
    // the order, not even the status changed on the screen.
    ordem(eoTrocaGateway, soPendenciaQuorvane, 501, 999, 1);
    auto* f = abre(1, 0);
    f->cboStatus->setCurrentIndex(soPendenciaCliente);
    mensagens::queueAnswer(vbYes);
    clica(f->cmdChangeGW);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Erro ao localizar controlador 2.\rOperação abortada."));
    EXPECT_EQ(coluna("ANDAMENTOTROCA").toLongLong(), 1);
    EXPECT_EQ(coluna("STATUS").toLongLong(), soPendenciaQuorvane);
    EXPECT_EQ(ocorrencias(), "");
    EXPECT_EQ(botoes(f), "-T-..");
    f->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The portal refuses to free the old gateway: the user is told, the order is not marked received.
    executa(QStringLiteral("UPDATE QVR_SERVICOS SET CONTROLLER2=502, ANDAMENTOTROCA=3"));
    trigger("portal.db", "CREATE TRIGGER recusa BEFORE UPDATE ON CONTROLLERS BEGIN SELECT RAISE(ABORT, 'recusada'); END");
    f = abre(1, 0);
    ASSERT_EQ(botoes(f), "--R..");
    clica(f->cmdRcvGW);
    EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8("não pôde ser liberado do contrato no portal"))) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(coluna("ANDAMENTOTROCA").toLongLong(), 3);
    EXPECT_EQ(ocorrencias(), "");
    EXPECT_EQ(botoes(f), "--R..");
}

// A step's order columns and its occurrences are one action: a row the business database refuses
// leaves the portal without the occurrence, and the user is told.
TEST_F(PassosOS, AStepTheOrderRefusesSendsNoOccurrence)
{
    ordem(eoTrocaGateway, soPendenciaQuorvane, 501);
    auto* f = abre(1, 0);
    trigger("business.db", "CREATE TRIGGER recusa BEFORE UPDATE ON QVR_SERVICOS BEGIN SELECT RAISE(ABORT, 'recusada'); END");
    picker(502, tbLivres, 0, "Sol");
    clica(f->cmdSendGW);
    bool avisou = false;
    for (const auto& m : mensagens::shown())
        avisou = avisou || m.prompt == QString::fromUtf8("O andamento da troca de gateways não foi gravado na Ordem de Serviço.");
    EXPECT_TRUE(avisou);
    EXPECT_EQ(coluna("ANDAMENTOTROCA").toLongLong(), 0);
    EXPECT_EQ(coluna("CONTROLLER2").toLongLong(), 0);
    EXPECT_EQ(ocorrencias(), "");
    EXPECT_EQ(contratosPortal(), "501:1 502:0 503:2");
}

// A receipt the business database refuses is told as the order's step not stored, never as the
// portal's refusal to free the old gateway; the old gateway stays on the contract.
TEST_F(PassosOS, AReceiptTheOrderRefusesIsToldAsTheOrdersAndFreesNothing)
{
    ordem(eoTrocaGateway, soPendenciaQuorvane, 501, 502, 3);
    auto* f = abre(1, 0);
    ASSERT_EQ(botoes(f), "--R..");
    trigger("business.db", "CREATE TRIGGER recusa BEFORE UPDATE ON QVR_SERVICOS BEGIN SELECT RAISE(ABORT, 'recusada'); END");
    clica(f->cmdRcvGW);
    bool avisou = false;
    for (const auto& m : mensagens::shown()) {
        avisou = avisou || m.prompt == QString::fromUtf8("O andamento da troca de gateways não foi gravado na Ordem de Serviço.");
        EXPECT_FALSE(m.prompt.contains(QString::fromUtf8("não pôde ser liberado do contrato no portal"))) << m.prompt.toStdString();
    }
    EXPECT_TRUE(avisou);
    EXPECT_EQ(coluna("ANDAMENTOTROCA").toLongLong(), 3);
    EXPECT_EQ(ocorrencias(), "");
    EXPECT_EQ(contratosPortal(), "501:1 502:0 503:2");
    EXPECT_EQ(botoes(f), "--R..");
}

// The receipt writes from the order's company (its occurrence), event (which step it is) and contract
// (the old gateway released): an order another workstation gave another of them meanwhile, or one this
// editor could not read at all, is told and gets nothing, in the business database or in the portal.
TEST_F(PassosOS, AReceiptOverAnOrderChangedMeanwhileOrNotReadIsRefused)
{
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    ordem(eoTrocaGateway, soPendenciaQuorvane, 501, 502, 3); // its neighbour, never touched
    struct Caso {
        const char* nome;
        const char* outra; // on the order acted on, "%1"; nullptr: its load fails
        const char* aviso;
    };
    const Caso casos[] = {
        {"another company", "UPDATE QVR_SERVICOS SET ID_EMPRESA=2 WHERE ID_SAT=%1",
         "A troca de gateways desta ordem de serviço foi alterada por outro usuário: nada foi gravado."},
        {"another event", "UPDATE QVR_SERVICOS SET TIPO_EVENTO=7 WHERE ID_SAT=%1",
         "A troca de gateways desta ordem de serviço foi alterada por outro usuário: nada foi gravado."},
        {"another contract", "UPDATE QVR_SERVICOS SET IDCONTRATO=2 WHERE ID_SAT=%1",
         "A troca de gateways desta ordem de serviço foi alterada por outro usuário: nada foi gravado."},
        {"not read", nullptr, "não pôde ser lido por inteiro"},
    };
    const auto linha = [&](long id) {
        auto rs = dbs.business().openRecordsetWhole(QStringLiteral("SELECT * FROM QVR_SERVICOS WHERE ID_SAT=") + QString::number(id));
        QStringList r;
        for (int i = 0; !rs->eof() && i < rs->fieldCount(); ++i)
            r << rs->field(i).value().toString();
        return r.join(u'|');
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        executa(QStringLiteral("DELETE FROM QVR_SERVICOS WHERE ID_SAT>1"));
        ordem(eoTrocaGateway, soPendenciaQuorvane, 501, 502, 3);
        const long id = valor(dbs.business(), QStringLiteral("SELECT MAX(ID_SAT) FROM QVR_SERVICOS")).toLongLong();
        const QString vizinha = linha(1);
        frmOrdemServico* f = nullptr;
        if (c.outra) {
            f = abre(id, 0);
            ASSERT_TRUE(estacao.execute(QString::fromLatin1(c.outra).arg(id)));
        } else {
            LeituraNegadaNoComando negada(dbs.business(), QStringLiteral("WHERE (ID_SAT = "), {QStringLiteral("QVR_SERVICOS")});
            mensagens::clear();
            f = abre(id, 0);
            // The order that could not be read is told when it opens, not only when an action refuses.
            const QList<mensagens::Shown> ditas = mensagens::shown();
            EXPECT_TRUE(std::any_of(ditas.cbegin(), ditas.cend(), [](const mensagens::Shown& m) {
                return m.prompt == QString::fromUtf8("Não foi possível ler a ordem de serviço do banco de dados: ela não pode ser gravada.");
            }));
        }
        const QString antes = linha(id);
        mensagens::clear();
        ASSERT_TRUE(f->cmdRcvGW->isEnabled());
        clica(f->cmdRcvGW);
        ASSERT_FALSE(mensagens::shown().isEmpty());
        EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8(c.aviso))) << mensagens::last().prompt.toStdString();
        EXPECT_EQ(linha(id), antes);
        EXPECT_EQ(linha(1), vizinha);
        EXPECT_EQ(ocorrencias(), "");
        EXPECT_EQ(contratosPortal(), "501:1 502:0 503:2");
        Forms::unload(kEditor);
    }
}

// The old gateway's release reaches it only while it is still on the order's contract: one another
// workstation gave to another contract meanwhile keeps it, and the receipt is recorded.
TEST_F(PassosOS, TheReceiptReleasesTheOldGatewayOnlyFromTheOrdersContract)
{
    ordem(eoTrocaGateway, soPendenciaQuorvane, 501, 502, 3);
    auto* f = abre(1, 0);
    ASSERT_EQ(botoes(f), "--R..");
    portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=2 WHERE SERIALNUMBER=501"));
    clica(f->cmdRcvGW);
    EXPECT_EQ(mensagens::pendingModals(), 0);
    EXPECT_EQ(coluna("ANDAMENTOTROCA").toLongLong(), 7);
    EXPECT_EQ(ocorrencias(), "10003@501/1/0");
    EXPECT_EQ(contratosPortal(), "501:2 502:0 503:2");
}

// A step looks at the order again before its transaction; what another workstation stores after that
// look and before the step's write - another gateway step, or the order solved - is never written over:
// the step's write holds, in its own WHERE clause, the order as the step read it. Nothing is owed the
// portal, and the user is told once.
TEST_F(PassosOS, AStepNeverWritesOverAChangeStoredBetweenItsLookAndItsWrite)
{
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    long id = 0;
    const auto linha = [&] {
        auto rs = dbs.business().openRecordsetWhole(QStringLiteral("SELECT * FROM QVR_SERVICOS WHERE ID_SAT=") + QString::number(id));
        QStringList r;
        for (int i = 0; !rs->eof() && i < rs->fieldCount(); ++i)
            r << rs->field(i).value().toString();
        return r.join(u'|');
    };
    const struct {
        const char* nome;
        int andamento;
        long novo;
        bool envia; // the send step (a gateway chosen), else the receipt
        const char* outra;
    } casos[] = {
        {"send, another step stored", 0, 0, true, "UPDATE QVR_SERVICOS SET CONTROLLER2=503, ANDAMENTOTROCA=1 WHERE ID_SAT=%1"},
        {"send, the order solved", 0, 0, true, "UPDATE QVR_SERVICOS SET STATUS=2, DATA_SOLUCAO='2024-04-01 10:00:00' WHERE ID_SAT=%1"},
        {"receipt, another step stored", 3, 502, false, "UPDATE QVR_SERVICOS SET ANDAMENTOTROCA=7 WHERE ID_SAT=%1"},
        {"receipt, the order solved", 3, 502, false, "UPDATE QVR_SERVICOS SET STATUS=2, DATA_SOLUCAO='2024-04-01 10:00:00' WHERE ID_SAT=%1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        executa(QStringLiteral("DELETE FROM QVR_SERVICOS"));
        ordem(eoTrocaGateway, soPendenciaQuorvane, 501, c.novo, c.andamento);
        id = valor(dbs.business(), QStringLiteral("SELECT MAX(ID_SAT) FROM QVR_SERVICOS")).toLongLong();
        auto* f = abre(id, 0);
        const QString portalAntes = contratosPortal();
        QString depois;
        mensagens::clear();
        {
            // Right before the step's transaction: after its last look at the order.
            AoEnviar outra(QStringLiteral("BEGIN TRANSACTION"), [&] {
                ASSERT_TRUE(estacao.execute(QString::fromLatin1(c.outra).arg(id)));
                depois = linha();
            });
            if (c.envia) {
                picker(502, tbLivres, 0, "Sol");
                clica(f->cmdSendGW);
            } else {
                clica(f->cmdRcvGW);
            }
            EXPECT_TRUE(outra.enviado());
        }
        EXPECT_EQ(linha(), depois);
        EXPECT_EQ(ocorrencias(), "");
        EXPECT_EQ(contratosPortal(), portalAntes);
        EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web")).toLongLong(), 0);
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("A troca de gateways desta ordem de serviço foi alterada por outro usuário: nada foi gravado."));
        Forms::unload(kEditor);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The receipt releases the old gateway from the contract the portal holds it on when that is the
// customer's, whatever contract the order was stored with: none (an order turned into a swap in the
// editor is stored so), Null, its own, or another of the customer's contracts (the one the swap dialog
// was handed). The gateway of the same contract beside it stays on it; a contract of another customer
// keeps the gateway. Each is recorded as received.
TEST_F(PassosOS, TheReceiptReleasesTheOldGatewayFromTheContractThePortalHoldsItOn)
{
    // The customer's second contract (installed at the customer), and a third with no installation
    // company (the customer contracts it).
    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, IDEMPRESA_INST, CONTROLLERID, NUM_CONTRATO_CONT, NUM_ANEXO_CONT, "
                           "TIPO_CONTRATO) VALUES (2, 1, 0, 77, 1, 2)"));
    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, IDEMPRESA_INST, CONTROLLERID, NUM_CONTRATO_CONT, NUM_ANEXO_CONT, "
                           "TIPO_CONTRATO) VALUES (1, 0, 0, 78, 1, 2)"));
    const struct {
        const char* nome;
        const char* idContrato; // as the order was stored
        long noPortal;          // the contract the portal holds the old gateway on
        const char* portal;
    } casos[] = {
        {"stored without a contract", "0", 1, "501:0 502:1 503:2"},
        {"stored with Null", "NULL", 1, "501:0 502:1 503:2"},
        {"stored with its contract", "1", 1, "501:0 502:1 503:2"},
        {"on the customer's other contract", "1", 3, "501:0 502:1 503:2"},
        {"on the customer's contract with no installation company", "0", 4, "501:0 502:1 503:2"},
        {"stored without a contract, on another customer's", "0", 2, "501:2 502:1 503:2"},
        {"stored with Null, on another customer's", "NULL", 2, "501:2 502:1 503:2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        executa(QStringLiteral("DELETE FROM QVR_SERVICOS"));
        portal(QStringLiteral("DELETE FROM OCORRENCIAS"));
        ordem(eoTrocaGateway, soPendenciaQuorvane, 501, 502, 3);
        const long id = valor(dbs.business(), QStringLiteral("SELECT MAX(ID_SAT) FROM QVR_SERVICOS")).toLongLong();
        executa(QStringLiteral("UPDATE QVR_SERVICOS SET IDCONTRATO=") + QLatin1String(c.idContrato));
        portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=CASE SERIALNUMBER WHEN 501 THEN %1 WHEN 502 THEN 1 ELSE 2 END").arg(c.noPortal));
        mensagens::clear();
        auto* f = abre(id, 0);
        ASSERT_EQ(botoes(f), "--R..");
        clica(f->cmdRcvGW);
        EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
        EXPECT_EQ(coluna("ANDAMENTOTROCA", id).toLongLong(), 7);
        EXPECT_EQ(ocorrencias(), "10003@501/1/0");
        EXPECT_EQ(contratosPortal(), QString::fromLatin1(c.portal));
        Forms::unload(kEditor);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The contract the old gateway is on, or the customer of that contract, that could not be read is no
// contract to release it from, and a gateway the portal does not have (deleted, or its serial number
// given to another row meanwhile) none released: the receipt is refused and told, and nothing is written
// anywhere.
TEST_F(PassosOS, AReceiptWhoseOldGatewaysContractCouldNotBeReadOrIsGoneIsRefused)
{
    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, IDEMPRESA_INST, CONTROLLERID, NUM_CONTRATO_CONT, NUM_ANEXO_CONT, "
                           "TIPO_CONTRATO) VALUES (2, 1, 0, 77, 1, 2)"));
    ordem(eoTrocaGateway, soPendenciaQuorvane, 501, 502, 3);
    portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=3 WHERE SERIALNUMBER=501"));
    const QString naoLido = QString::fromUtf8("Não foi possível ler o contrato do gateway SN:501: o recebimento não foi registrado.");
    const struct {
        const char* nome;
        int qual; // 0: the portal's read refused, 1: the contract's, 2: the gateway gone from the portal
        QString aviso;
        const char* portal;
    } casos[] = {
        {"the portal could not be read", 0, naoLido, "501:3 502:0 503:2"},
        {"the contract could not be read", 1, naoLido, "501:3 502:0 503:2"},
        {"the gateway is not in the portal", 2, QString::fromUtf8("O gateway SN:501 não existe no portal: o recebimento não foi registrado."),
         "502:0 503:2 601:3"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto* f = abre(1, 0);
        mensagens::clear();
        {
            std::optional<LeituraNegadaNoComando> negada;
            if (c.qual == 0)
                negada.emplace(dbs.portal(), QStringLiteral("FROM CONTROLLERS WHERE SERIALNUMBER=501"), QStringList{QStringLiteral("CONTROLLERS")});
            else if (c.qual == 1)
                negada.emplace(dbs.business(), QStringLiteral("FROM QVR_CONTRATOS WHERE ID_CONTRATO=3"), QStringList{QStringLiteral("QVR_CONTRATOS")});
            else
                portal(QStringLiteral("UPDATE CONTROLLERS SET SERIALNUMBER=601 WHERE SERIALNUMBER=501"));
            clica(f->cmdRcvGW);
            EXPECT_TRUE(!negada || negada->recusou());
        }
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, c.aviso);
        EXPECT_EQ(coluna("ANDAMENTOTROCA").toLongLong(), 3);
        EXPECT_EQ(ocorrencias(), "");
        EXPECT_EQ(contratosPortal(), QString::fromLatin1(c.portal));
        EXPECT_EQ(botoes(f), "--R..");
        Forms::unload(kEditor);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Another workstation changes the old gateway in the portal after the receipt read its contract and
// before the receipt's transaction: the release and the receipt are decided on the gateway as the
// portal's transaction finds it. Gone, renumbered or moved to another contract: refused and told once,
// nothing written in either database (the order, the occurrences, the queue, the other gateways).
// Released already: nothing more to release, and the receipt is recorded.
TEST_F(PassosOS, AReceiptFindsTheOldGatewayAsThePortalHoldsItInsideItsTransaction)
{
    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, IDEMPRESA_INST, CONTROLLERID, NUM_CONTRATO_CONT, NUM_ANEXO_CONT, "
                           "TIPO_CONTRATO) VALUES (2, 1, 0, 77, 1, 2)"));
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("portal"))));
    const QString fora = QString::fromUtf8("O gateway SN:501 não existe no portal: o recebimento não foi registrado.");
    const QString movido = QString::fromUtf8("O contrato do gateway SN:501 no portal foi alterado por outro usuário: o recebimento não foi registrado.");
    const struct {
        const char* nome;
        long noPortal; // the contract the portal holds the old gateway on when the receipt reads it
        const char* outra;
        QString aviso; // "": recorded
        const char* portal;
    } casos[] = {
        {"deleted", 1, "DELETE FROM CONTROLLERS WHERE SERIALNUMBER=501", fora, "502:0 503:2"},
        {"renumbered", 1, "UPDATE CONTROLLERS SET SERIALNUMBER=601 WHERE SERIALNUMBER=501", fora, "502:0 503:2 601:1"},
        {"moved to the customer's other contract", 1, "UPDATE CONTROLLERS SET ID_CONTRATO=3 WHERE SERIALNUMBER=501", movido, "501:3 502:0 503:2"},
        {"on another customer's, moved to the customer's", 2, "UPDATE CONTROLLERS SET ID_CONTRATO=1 WHERE SERIALNUMBER=501", movido,
         "501:1 502:0 503:2"},
        {"on no contract, deleted", 0, "DELETE FROM CONTROLLERS WHERE SERIALNUMBER=501", fora, "502:0 503:2"},
        {"released meanwhile", 1, "UPDATE CONTROLLERS SET ID_CONTRATO=0 WHERE SERIALNUMBER=501", QString(), "501:0 502:0 503:2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        executa(QStringLiteral("DELETE FROM QVR_SERVICOS"));
        executa(QStringLiteral("DELETE FROM LogSQL_Web"));
        portal(QStringLiteral("DELETE FROM CONTROLLERS WHERE SERIALNUMBER=601"));
        portal(QStringLiteral("DELETE FROM OCORRENCIAS"));
        if (valor(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM CONTROLLERS WHERE SERIALNUMBER=501")).toLongLong() == 0)
            portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) VALUES ('GW', 501, 0)"));
        portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=%1 WHERE SERIALNUMBER=501").arg(c.noPortal));
        ordem(eoTrocaGateway, soPendenciaQuorvane, 501, 502, 3);
        const long id = valor(dbs.business(), QStringLiteral("SELECT MAX(ID_SAT) FROM QVR_SERVICOS")).toLongLong();
        auto* f = abre(id, 0);
        mensagens::clear();
        {
            // After the receipt's read of the gateway, right before its transaction.
            AoEnviar outra(QStringLiteral("BEGIN TRANSACTION"), [&] { ASSERT_TRUE(estacao.execute(QString::fromLatin1(c.outra))); });
            clica(f->cmdRcvGW);
            EXPECT_TRUE(outra.enviado());
        }
        EXPECT_EQ(contratosPortal(), QString::fromLatin1(c.portal));
        if (c.aviso.isEmpty()) {
            EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
            EXPECT_EQ(coluna("ANDAMENTOTROCA", id).toLongLong(), 7);
            EXPECT_EQ(ocorrencias(), "10003@501/1/0");
        } else {
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::last().prompt, c.aviso);
            EXPECT_EQ(coluna("ANDAMENTOTROCA", id).toLongLong(), 3);
            EXPECT_EQ(ocorrencias(), "");
            EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web")).toLongLong(), 0);
            EXPECT_EQ(botoes(f), "--R..");
        }
        Forms::unload(kEditor);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The ties of a save that reach the portal late - with the portal away - go to no gateway moved
// meanwhile to another contract; an older statement the portal refuses holds them back no more: they
// go at the save, to the gateways as they stood then. The
// portal read at the save says each gateway's contract (503, the partner's spare, is tied on the
// partner's contract); without it, a gateway is tied only on no contract or on the order's.
TEST_F(PassosOS, TiesSentLateReachNoGatewayMovedToAnotherContract)
{
    const auto devidos = [&] { return valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10")).toLongLong(); };
    struct Caso {
        const char* nome;
        bool portalFora;
        long novo;
        const char* move;           // the other workstation's move in the portal, before the replay
        QList<long> presos;
        const char* contratos;
    };
    const Caso casos[] = {
        {"an older refused statement holds nothing back", false, 503, "UPDATE CONTROLLERS SET ID_CONTRATO=9 WHERE SERIALNUMBER=501", {501, 503}, "501:9 502:0 503:2"},
        {"the portal away", true, 502, "UPDATE CONTROLLERS SET ID_CONTRATO=2 WHERE SERIALNUMBER=502", {501}, "501:1 502:2 503:2"},
        {"the portal away, nothing moved", true, 503, "UPDATE CONTROLLERS SET ID_CONTRATO=1 WHERE SERIALNUMBER=501", {501}, "501:1 502:0 503:2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        executa(QStringLiteral("DELETE FROM QVR_SERVICOS"));
        executa(QStringLiteral("DELETE FROM LogSQL_Web"));
        portal(QStringLiteral("UPDATE CONTROLLERS SET ID_SAT=0"));
        portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=CASE SERIALNUMBER WHEN 501 THEN 1 WHEN 503 THEN 2 ELSE 0 END"));
        ordem(eoEquipamentoRecebido, soPendenciaQuorvane, 501, c.novo);
        const long id = valor(dbs.business(), QStringLiteral("SELECT MAX(ID_SAT) FROM QVR_SERVICOS")).toLongLong();
        mensagens::clear();
        auto* f = abre(id, 0);
        f->txtDescricao->setText(QStringLiteral("Nova"));
        if (c.portalFora)
            dbs.portal().close();
        else
            executa(QStringLiteral("INSERT INTO LogSQL_Web (DataEvento, UserID, Tabela, Comando, StringSQL) VALUES (GETDATE(), 1, 'NAOEXISTE', "
                                   "'UPDATE', 'UPDATE NAOEXISTE SET X=1')"));
        f->cmdSalvar_Click();
        EXPECT_TRUE(fechou());
        EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Comando armazenado !!!"));
        EXPECT_EQ(coluna("PROVIDENCIA", id).toString(), "Nova");
        if (c.portalFora)
            dbs.portal().open(dbs.connectionString(QStringLiteral("portal")));
        executa(QStringLiteral("UPDATE LogSQL_Web SET STATUS=1 WHERE Tabela='NAOEXISTE'"));
        portal(QLatin1String(c.move));
        for (int i = 0; i < 10 && devidos() > 0; ++i)
            TransfereSQLWeb();
        EXPECT_EQ(devidos(), 0);
        EXPECT_EQ(presos(id), c.presos);
        EXPECT_EQ(contratosPortal(), QString::fromLatin1(c.contratos));
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PassosOS, SwapTypeQuestionAnswers)
{
    struct Caso {
        const char* nome;
        std::function<void(frmTipoSAT*)> responde;
        short esperado;
    };
    const Caso casos[] = {
        {"swap", [](frmTipoSAT* d) { clica(d->cmdTipoSAT[0]); }, 1},
        {"spare", [](frmTipoSAT* d) { clica(d->cmdTipoSAT[1]); }, 2},
        {"cancel", [](frmTipoSAT* d) { clica(d->cmdCancelar); }, 0},
        {"Enter at once", [](frmTipoSAT* d) { QTest::keyClick(d, Qt::Key_Return); }, 0},
        {"close box", [](frmTipoSAT* d) { d->close(); }, 0},
        {"spare again", [](frmTipoSAT* d) { clica(d->cmdTipoSAT[1]); }, 2},
        {"left open", [](frmTipoSAT* d) { EXPECT_EQ(d->BotaoTipoSAT, 0); }, 0},
    };
    for (const Caso& c : casos) {
        mensagens::onNextModal(QStringLiteral("frmTipoSAT"), [&](QDialog* d) {
            auto* t = qobject_cast<frmTipoSAT*>(d);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->windowTitle(), "Escolha o tipo de SAT");
            c.responde(t);
        });
        EXPECT_EQ(PerguntaTipoSAT(), c.esperado) << c.nome;
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmTipoSAT"))) << c.nome;
    }
}

TEST_F(PassosOS, TheSatButtonOfAGatewayOpensASwapOrASpareOrder)
{
    struct Caso {
        const char* nome;
        short resposta;
        long suporte;
        int evento;      // -1: the editor does not open
        long empresa;
        const char* aviso;
    };
    const Caso casos[] = {
        {"swap: the customer's order", 1, 2, eoTrocaGateway, 1, nullptr},
        {"spare: the partner's order", 2, 2, eoUsoSobressalente, 2, nullptr},
        {"spare without a partner", 2, 0, -1, 0, "Não há empresa cadastrada para suporte a este ponto"},
        {"cancelled", 0, 2, -1, 0, nullptr},
    };
    for (const Caso& c : casos) {
        executa(QStringLiteral("UPDATE QVR_CONTRATOS SET IDEMPRESA_SUPORTE=%1 WHERE ID_CONTRATO=1").arg(c.suporte));
        mensagens::clear();
        mensagens::onNextModal(QStringLiteral("frmTipoSAT"), [&](QDialog* d) {
            auto* t = static_cast<frmTipoSAT*>(d);
            clica(c.resposta == 0 ? t->cmdCancelar : t->cmdTipoSAT[c.resposta - 1]);
        });
        bool abriu = false;
        if (c.evento >= 0)
            mensagens::onNextModal(kEditor, [&](QDialog* d) {
                abriu = true;
                auto* f = static_cast<frmOrdemServico*>(d);
                EXPECT_EQ(f->cboEvento->currentIndex(), c.evento) << c.nome;
                EXPECT_EQ(f->lngIDEmpresaSAT, c.empresa) << c.nome;
                EXPECT_EQ(f->idContrato(), 1) << c.nome;
                EXPECT_EQ(f->numContrato(), 77) << c.nome;
                EXPECT_EQ(f->gatewayAntigo(), 501) << c.nome;
                EXPECT_EQ(f->txtController->text(), "501") << c.nome;
            });
        OrigemSATGateway o;
        o.idContrato = 1;
        o.numContrato = 77;
        o.idEmpresaInst = 1;
        o.idEmpresaCont = 1;
        o.idController = gw501;
        EXPECT_EQ(AbreSATGateway(o, QStringLiteral("teste")), c.evento >= 0) << c.nome;
        EXPECT_EQ(abriu, c.evento >= 0) << c.nome;
        EXPECT_EQ(mensagens::pendingModals(), 0) << c.nome;
        if (c.aviso)
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.aviso)) << c.nome;
        EXPECT_FALSE(Forms::isLoaded(kEditor)) << c.nome;
    }
}

// The gateway details opened from a service order offer "&SAT" for the gateway, whose order would go
// to the editor the user came from: pressing it tells the user to close that order first, asks no swap
// type, stores nothing and leaves the order open as it was.
TEST_F(PassosOS, TheSatButtonOfTheDetailsOpenedFromAnOrderTellsTheOrderIsOpen)
{
    ordem(eoTrocaGateway, 0, 501);
    const QString antes = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_SERVICOS")) +
                          despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS"));
    bool detalhes = false;
    mensagens::onNextModal(kEditor, [&](QDialog* d) {
        auto* os = static_cast<frmOrdemServico*>(d);
        os->txtDescricao->setText(QStringLiteral("Levar o gateway novo"));
        ASSERT_TRUE(os->lblGateway->isVisible());
        mensagens::onNextModal(QStringLiteral("frmDetalhesGW"), [&](QDialog* g) {
            auto* gw = static_cast<frmDetalhesGW*>(g);
            ASSERT_TRUE(EsperaPeloLaco([gw] { return gw->carregado(); }));
            detalhes = true;
            // As its window says: on for a gateway.
            EXPECT_TRUE(gw->cmdServicos->isEnabled());
            clica(gw->cmdServicos);
            gw->close();
        });
        QTest::mouseDClick(os->lblGateway, Qt::LeftButton);
        EXPECT_EQ(Forms::find(kEditor), os);
        EXPECT_TRUE(os->isVisible());
        EXPECT_EQ(os->lngIDSAT, 1);
        EXPECT_EQ(os->txtDescricao->text(), QStringLiteral("Levar o gateway novo"));
        os->reject();
    });
    auto* f = qobject_cast<frmOrdemServico*>(Forms::load(kEditor));
    ASSERT_NE(f, nullptr);
    f->setProperty("lngIDSAT", QVariant::fromValue<qlonglong>(1));
    f->exec();
    Forms::unload(kEditor);
    EXPECT_TRUE(detalhes);
    EXPECT_EQ(mensagens::pendingModals(), 0);
    QStringList avisos;
    for (const auto& m : mensagens::shown())
        avisos << m.prompt;
    EXPECT_EQ(avisos, QStringList{QString::fromUtf8("A janela \"Detalhes da Ordem de Serviço\" já está aberta: feche-a antes de abri-la de novo.")});
    EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_SERVICOS")) + despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS")),
              antes);
}

// A swap or spare order opened by "&SAT" is stored with the contract, company and gateway its opener
// read only while they hold when it is saved: what another workstation changed in between refuses the
// save, told, with nothing stored (no order, no number taken); a change the order does not rely on
// stores it. The other contract stays as it was.
TEST_F(PassosOS, ASatOrderIsStoredOnlyWhileWhatItsOpenerReadHolds)
{
    struct Caso {
        const char* nome;
        short resposta;    // 1 swap, 2 spare
        const char* negocio; // the other workstation's change, business database
        const char* web;     // and the portal's ("%1": gateway 501's id)
        const char* aviso;   // nullptr: the order is stored
        long empresa;
        bool semGateway = false; // a contract without a gateway
    };
    const Caso casos[] = {
        {"swap, nothing changed", 1, nullptr, nullptr, nullptr, 1},
        {"spare, nothing changed", 2, nullptr, nullptr, nullptr, 2},
        {"swap, installation company changed", 1, "UPDATE QVR_CONTRATOS SET IDEMPRESA_INST=2 WHERE ID_CONTRATO=1", nullptr,
         "A empresa deste contrato foi alterada por outro usuário: nada foi gravado.", 0},
        {"swap, installation company cleared: the contracting one is still the customer", 1,
         "UPDATE QVR_CONTRATOS SET IDEMPRESA_INST=0 WHERE ID_CONTRATO=1", nullptr, nullptr, 1},
        {"spare, support partner changed", 2, "UPDATE QVR_CONTRATOS SET IDEMPRESA_SUPORTE=1 WHERE ID_CONTRATO=1", nullptr,
         "A empresa deste contrato foi alterada por outro usuário: nada foi gravado.", 0},
        {"spare, installation company changed", 2, "UPDATE QVR_CONTRATOS SET IDEMPRESA_INST=2 WHERE ID_CONTRATO=1", nullptr, nullptr, 2},
        {"swap, gateway moved to the other contract", 1, nullptr, "UPDATE CONTROLLERS SET ID_CONTRATO=2 WHERE CONTROLLERID=%1",
         "O contrato deste gateway foi alterado por outro usuário: nada foi gravado.", 0},
        {"spare, gateway given another serial number", 2, nullptr, "UPDATE CONTROLLERS SET SERIALNUMBER=601 WHERE CONTROLLERID=%1",
         "O número de série deste gateway foi alterado por outro usuário: nada foi gravado.", 0},
        {"swap of a contract without a gateway", 1, nullptr, nullptr, nullptr, 1, true},
    };
    const QString outroContrato = QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO=2");
    const QString vizinho = despejo(dbs.business(), outroContrato);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        executa(QStringLiteral("DELETE FROM QVR_SERVICOS"));
        executa(QStringLiteral("DELETE FROM QVR_NUMEROS_SAT"));
        executa(QStringLiteral("UPDATE QVR_CONTRATOS SET IDEMPRESA_INST=1, IDEMPRESA_SUPORTE=2 WHERE ID_CONTRATO=1"));
        portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=1, SERIALNUMBER=501 WHERE CONTROLLERID=%1").arg(gw501));
        mensagens::clear();
        mensagens::onNextModal(QStringLiteral("frmTipoSAT"), [&](QDialog* d) { clica(static_cast<frmTipoSAT*>(d)->cmdTipoSAT[c.resposta - 1]); });
        bool abriu = false;
        mensagens::onNextModal(kEditor, [&](QDialog* d) {
            abriu = true;
            auto* os = static_cast<frmOrdemServico*>(d);
            if (c.negocio)
                executa(QString::fromUtf8(c.negocio));
            if (c.web)
                portal(QString::fromUtf8(c.web).arg(gw501));
            os->cboCondPgto->setCurrentIndex(1);
            clica(os->cmdSalvar);
            // A refused save keeps what was typed; a stored order closes the editor.
            EXPECT_EQ(fechou(), c.aviso == nullptr);
        });
        OrigemSATGateway o;
        o.idContrato = 1;
        o.numContrato = 77;
        o.idEmpresaInst = 1;
        o.idEmpresaCont = 1;
        o.serialGateway = c.semGateway ? 0 : 501;
        o.idController = c.semGateway ? 0 : gw501;
        EXPECT_TRUE(AbreSATGateway(o, QStringLiteral("teste")));
        EXPECT_TRUE(abriu);
        const long long ordens = valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_SERVICOS")).toLongLong();
        if (c.aviso) {
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.aviso));
            EXPECT_EQ(ordens, 0);
            EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_NUMEROS_SAT")).toLongLong(), 0);
        } else {
            EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
            ASSERT_EQ(ordens, 1);
            const long id = long(valor(dbs.business(), QStringLiteral("SELECT MAX(ID_SAT) FROM QVR_SERVICOS")).toLongLong());
            EXPECT_EQ(coluna("ID_EMPRESA", id).toLongLong(), c.empresa);
            EXPECT_EQ(coluna("IDCONTRATO", id).toLongLong(), 1);
            EXPECT_EQ(coluna("CONTROLLERSN", id).toLongLong(), c.semGateway ? 0 : 501);
            EXPECT_EQ(coluna("TIPO_EVENTO", id).toLongLong(), c.resposta == 1 ? eoTrocaGateway : eoUsoSobressalente);
        }
        EXPECT_EQ(despejo(dbs.business(), outroContrato), vizinho);
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PassosOS, PostingToTheCurrentAccount)
{
    // Company 1 is a franchise partner: it has a current account.
    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO) VALUES (1, 90, 0, 1)"));
    const QString longa = QString(60, u'd');
    struct Caso {
        const char* nome;
        int status;
        QList<int> respostas;
        bool falhaNaMarca;
        bool posta, atendida, fecha;
        const char* ultima;
    };
    const Caso casos[] = {
        {"solved, Yes", soAtendido, {vbYes}, false, true, true, true, nullptr},
        {"solved, No: saved only", soAtendido, {vbNo}, false, false, true, true, nullptr},
        {"pending, Yes: solved and posted", soPendenciaCliente, {vbYes}, false, true, true, true, nullptr},
        {"pending, No", soPendenciaCliente, {vbNo}, false, false, false, false, nullptr},
        {"mark refused: rolled back", soAtendido, {vbYes}, true, false, true, true, " Não foi possível executar a operação. "},
    };
    for (const Caso& c : casos) {
        executa(QStringLiteral("DELETE FROM QVR_SERVICOS"));
        executa(QStringLiteral("DELETE FROM QVR_CONTAS_CORRENTES"));
        ordem(eoVisitaSolicitada, c.status, 0, 0, 0, 250.75);
        const long id = long(valor(dbs.business(), QStringLiteral("SELECT MAX(ID_SAT) FROM QVR_SERVICOS")).toLongLong());
        executa(QStringLiteral("UPDATE QVR_SERVICOS SET PROVIDENCIA=") + SqlQuote(QStringLiteral("  ") + longa) +
                QStringLiteral(", DESCR_SOLUCAO=") + SqlQuote(QString(300, u's') + QStringLiteral("'")));
        if (c.falhaNaMarca)
            trigger("business.db", "CREATE TRIGGER recusa BEFORE UPDATE ON QVR_SERVICOS WHEN NEW.CONTACORRENTE=1 "
                                   "BEGIN SELECT RAISE(ABORT, 'recusada'); END");
        mensagens::clear();
        for (int r : c.respostas)
            mensagens::queueAnswer(r);
        auto* f = abre(id, 0);
        ASSERT_TRUE(f->cmdContaCorrente->isEnabled()) << c.nome;
        clica(f->cmdContaCorrente);
        EXPECT_EQ(fechou(), c.fecha) << c.nome;
        QStringList vistas;
        for (const auto& m : mensagens::shown())
            vistas << m.prompt;
        // The request's first 50 characters go to the movement: the question shows them before anything is written.
        ASSERT_FALSE(vistas.isEmpty()) << c.nome;
        EXPECT_TRUE(vistas.first().endsWith(QString::fromUtf8("\r\n\r\nNa Conta-Corrente, a descrição do lançamento será \"")
                                            + longa.left(50) + QStringLiteral("\".")))
            << c.nome << vistas.first().toStdString();
        if (c.ultima)
            EXPECT_TRUE(vistas.contains(QString::fromUtf8(c.ultima))) << c.nome << vistas.join(u'|').toStdString();
        EXPECT_EQ(coluna("STATUS", id).toLongLong(), c.atendida ? soAtendido : c.status) << c.nome;
        EXPECT_EQ(coluna("FATURADO", id).toLongLong(), c.posta ? 1 : 0) << c.nome;
        EXPECT_EQ(coluna("CONTACORRENTE", id).toLongLong(), c.posta ? 1 : 0) << c.nome;
        auto rs = dbs.business().openRecordsetWhole(QStringLiteral(
            "SELECT IDEMPRESA, NUM_CONTRATO, NUM_ANEXO, DESCRICAO, VALOR_MOV, DETALHES, TIPO, DATA_MOV FROM QVR_CONTAS_CORRENTES"));
        EXPECT_EQ(!rs->eof(), c.posta) << c.nome;
        if (c.posta && !rs->eof()) {
            EXPECT_EQ(rs->field(0).value().toLongLong(), 1);
            EXPECT_EQ(rs->field(1).value().toLongLong(), 77);
            EXPECT_EQ(rs->field(2).value().toLongLong(), 0);
            EXPECT_EQ(rs->field(3).value().toString(), longa.left(50));
            EXPECT_DOUBLE_EQ(rs->field(4).value().toDouble(), 250.75);
            // The progress text is kept whole (quotes and all), not dropped at 256 characters.
            EXPECT_EQ(rs->field(5).value().toString(), QString(300, u's') + QStringLiteral("'"));
            EXPECT_EQ(rs->field(6).value().toLongLong(), 0);
            EXPECT_EQ(rs->field(7).value().toDateTime().date(), QDate::currentDate());
            EXPECT_EQ(coluna("DATA_FATURA", id).toDateTime().date(), QDate::currentDate());
        }
        if (c.falhaNaMarca)
            executa(QStringLiteral("DROP TRIGGER recusa"));
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // No account to post to: the user is told, nothing is posted or saved, the editor stays.
    executa(QStringLiteral("DELETE FROM QVR_CONTRATOS WHERE TIPO_CONTRATO=1"));
    executa(QStringLiteral("DELETE FROM QVR_SERVICOS"));
    ordem(eoVisitaSolicitada, soPendenciaCliente, 0, 0, 0, 250.75);
    const long id = long(valor(dbs.business(), QStringLiteral("SELECT MAX(ID_SAT) FROM QVR_SERVICOS")).toLongLong());
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    auto* f = abre(id, 0);
    clica(f->cmdContaCorrente);
    EXPECT_FALSE(fechou());
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não há conta-corrente para lançar esta Ordem de Serviço."));
    EXPECT_EQ(coluna("FATURADO", id).toLongLong(), 0);
    EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES")).toLongLong(), 0);
}


// A request the movement takes whole: the question is asked in its own words, and the movement's
// description is the request.
TEST_F(PassosOS, APostingsQuestionAddsNothingWhenTheRequestFitsTheMovement)
{
    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO) VALUES (1, 90, 0, 1)"));
    ordem(eoVisitaSolicitada, soAtendido, 0, 0, 0, 80);
    const long id = long(valor(dbs.business(), QStringLiteral("SELECT MAX(ID_SAT) FROM QVR_SERVICOS")).toLongLong());
    const QString pedido = QString(50, u'p');
    executa(QStringLiteral("UPDATE QVR_SERVICOS SET PROVIDENCIA=") + SqlQuote(pedido + QStringLiteral("  ")));
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    auto* f = abre(id, 0);
    clica(f->cmdContaCorrente);
    ASSERT_FALSE(mensagens::shown().isEmpty());
    EXPECT_EQ(mensagens::shown().first().prompt, QStringLiteral("Confirma envio deste valor para a Conta-Corrente ?"));
    EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT DESCRICAO FROM QVR_CONTAS_CORRENTES")).toString(), pedido);
}

TEST_F(PassosOS, APostingAndTheSaveThatFollowsItStandOrFallTogether)
{
    // Company 1 is a franchise partner: it has a current account. Company 2's ledger is a neighbour.
    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO) VALUES (1, 90, 0, 1)"));
    executa(QStringLiteral("INSERT INTO QVR_CONTAS_CORRENTES (IDEMPRESA, DATA_MOV, NUM_CONTRATO, DESCRICAO, VALOR_MOV, TIPO) "
                           "VALUES (2, ") + FormatDateSQL(D(2024, 3, 1), 2) + QStringLiteral(", 78, 'Mensalidade', 300, 0)"));
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    const auto linhas = [&](const QString& sql) {
        QStringList r;
        auto rs = dbs.business().openRecordsetWhole(sql);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList campos;
            for (int i = 0; i < rs->fieldCount(); ++i)
                campos << rs->field(i).value().toString();
            r << campos.join(u'|');
        }
        return r;
    };
    const QString daConta = QStringLiteral("SELECT IDEMPRESA, NUM_CONTRATO, DESCRICAO, VALOR_MOV FROM QVR_CONTAS_CORRENTES WHERE IDEMPRESA=");
    const QString daOrdem = QStringLiteral("SELECT STATUS, DATA_SOLUCAO, VALOR, FATURADO, CONTACORRENTE, DATA_FATURA, OBSERVACOES "
                                           "FROM QVR_SERVICOS WHERE ID_SAT=");

    enum class Falha { LeituraDaFila, EscritaDaGravacao, PrioridadeInvalida };
    struct Caso {
        const char* nome;
        int status;
        Falha falha;
    };
    const Caso casos[] = {
        {"pending: the portal queue's row cannot be read back", soPendenciaCliente, Falha::LeituraDaFila},
        {"solved: the portal queue's row cannot be read back", soAtendido, Falha::LeituraDaFila},
        {"pending: the save's own write refused", soPendenciaCliente, Falha::EscritaDaGravacao},
        {"solved: the save's own write refused", soAtendido, Falha::EscritaDaGravacao},
        {"pending: the save refuses what was typed", soPendenciaCliente, Falha::PrioridadeInvalida},
        {"solved: the save refuses what was typed", soAtendido, Falha::PrioridadeInvalida},
    };
    for (const Caso& c : casos) {
        executa(QStringLiteral("DELETE FROM QVR_SERVICOS"));
        executa(QStringLiteral("DELETE FROM QVR_CONTAS_CORRENTES WHERE IDEMPRESA=1"));
        executa(QStringLiteral("DELETE FROM LOGSQL_WEB"));
        ordem(eoVisitaSolicitada, c.status, 0, 0, 0, 250.75);   // a neighbour
        ordem(eoVisitaSolicitada, c.status, 0, 0, 0, 250.75);
        const long id = long(valor(dbs.business(), QStringLiteral("SELECT MAX(ID_SAT) FROM QVR_SERVICOS")).toLongLong());
        const QStringList ordemAntes = linhas(daOrdem + QString::number(id));
        const QStringList vizinhaAntes = linhas(daOrdem + QString::number(id - 1));
        mensagens::clear();
        auto* f = abre(id, 0, [](frmOrdemServico* o) { o->setProperty("bolFaturar", true); });
        ASSERT_TRUE(f->cmdContaCorrente->isEnabled()) << c.nome;
        const bool faturar = f->cmdFaturar->isEnabled();
        f->txtObs->setPlainText(QStringLiteral("junto"));
        // Another workstation posts to the neighbour company meanwhile.
        ASSERT_TRUE(estacao.execute(QStringLiteral("INSERT INTO QVR_CONTAS_CORRENTES (IDEMPRESA, DATA_MOV, NUM_CONTRATO, DESCRICAO, "
                                                   "VALOR_MOV, TIPO) VALUES (2, ")
                                    + FormatDateSQL(D(2024, 3, 2), 2) + QStringLiteral(", 78, 'Visita', 80, 0)")));
        const QStringList vizinhaConta = linhas(daConta + QStringLiteral("2"));
        ASSERT_EQ(vizinhaConta.size(), 2);
        {
            std::optional<LeituraNegadaNoComando> negada;
            if (c.falha == Falha::LeituraDaFila)
                negada.emplace(dbs.business(), QStringLiteral("FROM LOGSQL_WEB WHERE IDLOG="), QStringList{QStringLiteral("LOGSQL_WEB")});
            else if (c.falha == Falha::EscritaDaGravacao)
                trigger("business.db", "CREATE TRIGGER recusa BEFORE UPDATE OF OBSERVACOES ON QVR_SERVICOS "
                                       "BEGIN SELECT RAISE(ABORT, 'recusada'); END");
            else
                f->txtPrioridade->setText(QStringLiteral("alta"));
            mensagens::queueAnswer(vbYes);
            clica(f->cmdContaCorrente);
            if (negada)
                EXPECT_TRUE(negada->recusou()) << c.nome;
            else if (c.falha == Falha::EscritaDaGravacao)
                trigger("business.db", "DROP TRIGGER recusa");
        }
        // Nothing of the posting nor of the save stands, and the user is told so; the editor stays open
        // offering the posting again.
        EXPECT_FALSE(cnLocal->inTransaction()) << c.nome;
        ASSERT_FALSE(fechou()) << c.nome;
        if (c.falha == Falha::PrioridadeInvalida) {
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("A prioridade deve ser um número inteiro !!!")) << c.nome;
            f->txtPrioridade->setText(QStringLiteral("2"));
        } else {
            EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Não foi possível concluir a gravação da Ordem de Serviço.")))
                << c.nome << mensagens::last().prompt.toStdString();
            EXPECT_TRUE(mensagens::last().prompt.endsWith(QString::fromUtf8("Nada foi gravado nem lançado na Conta-Corrente.")))
                << c.nome << mensagens::last().prompt.toStdString();
        }
        EXPECT_EQ(linhas(daConta + QStringLiteral("1")), QStringList{}) << c.nome;
        EXPECT_EQ(linhas(daOrdem + QString::number(id)), ordemAntes) << c.nome;
        EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM LOGSQL_WEB")).toLongLong(), 0) << c.nome;
        EXPECT_EQ(f->cboStatus->currentIndex(), c.status) << c.nome;
        EXPECT_TRUE(f->cmdContaCorrente->isEnabled()) << c.nome;
        EXPECT_EQ(f->cmdFaturar->isEnabled(), faturar) << c.nome;
        EXPECT_EQ(linhas(daConta + QStringLiteral("2")), vizinhaConta) << c.nome;
        EXPECT_EQ(linhas(daOrdem + QString::number(id - 1)), vizinhaAntes) << c.nome;

        // Tried again with nothing failing: posted once, with the save.
        mensagens::clear();
        mensagens::queueAnswer(vbYes);
        clica(f->cmdContaCorrente);
        EXPECT_TRUE(fechou()) << c.nome;
        EXPECT_EQ(linhas(daConta + QStringLiteral("1")), QStringList{QStringLiteral("1|77|Trocar Gateway|250.75")}) << c.nome;
        EXPECT_EQ(linhas(QStringLiteral("SELECT STATUS, FATURADO, CONTACORRENTE, OBSERVACOES FROM QVR_SERVICOS WHERE ID_SAT=")
                         + QString::number(id)),
                  QStringList{QStringLiteral("2|1|1|junto")})
            << c.nome;
        // Solved with its posting, a pending order is saved as solved: with the service line its screen
        // proposes once solved.
        if (c.status != soAtendido)
            EXPECT_EQ(coluna("TIPO_SERVICO", id).toLongLong(), 4) << c.nome;
        EXPECT_EQ(linhas(daConta + QStringLiteral("2")), vizinhaConta) << c.nome;
        EXPECT_EQ(linhas(daOrdem + QString::number(id - 1)), vizinhaAntes) << c.nome;
        executa(QStringLiteral("DELETE FROM QVR_CONTAS_CORRENTES WHERE DESCRICAO='Visita'"));
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PassosOS, APostingOverASalesOrderGivenMeanwhileLeavesNothingAndIsToldOnce)
{
    // Company 1 is a franchise partner: it has a current account.
    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO) VALUES (1, 90, 0, 1)"));
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    struct Caso {
        const char* nome;
        int status;
        const char* aviso;
    };
    const Caso casos[] = {
        {"solved, its value corrected on screen: the save's guard refuses", soAtendido,
         "A Ordem de Venda SAP desta Ordem de Serviço foi alterada por outro usuário (OV=4711): nada foi gravado."},
        {"pending: the posting's own guard refuses", soPendenciaCliente,
         "A Ordem de Venda SAP desta Ordem de Serviço foi alterada por outro usuário (OV=4711): nada foi lançado na Conta-Corrente."},
    };
    for (const Caso& c : casos) {
        executa(QStringLiteral("DELETE FROM QVR_SERVICOS"));
        ordem(eoVisitaSolicitada, c.status, 0, 0, 0, 250.75);   // a neighbour
        ordem(eoVisitaSolicitada, c.status, 0, 0, 0, 250.75);
        const long id = long(valor(dbs.business(), QStringLiteral("SELECT MAX(ID_SAT) FROM QVR_SERVICOS")).toLongLong());
        mensagens::clear();
        auto* f = abre(id, 0);
        ASSERT_TRUE(f->cmdContaCorrente->isEnabled()) << c.nome;
        f->txtValor->setText(QStringLiteral("300,00"));
        ASSERT_TRUE(estacao.execute(QStringLiteral("UPDATE QVR_SERVICOS SET CODIGO_ERP='4711' WHERE ID_SAT=") + QString::number(id)));
        mensagens::queueAnswer(vbYes);
        clica(f->cmdContaCorrente);
        EXPECT_FALSE(fechou()) << c.nome;
        QStringList vistas;
        for (const auto& m : mensagens::shown())
            vistas << m.prompt;
        ASSERT_FALSE(vistas.isEmpty()) << c.nome;
        vistas.removeFirst();   // the question
        EXPECT_EQ(vistas, QStringList{QString::fromUtf8(c.aviso)}) << c.nome;
        EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES")).toLongLong(), 0) << c.nome;
        for (long i : {id - 1, id}) {
            EXPECT_EQ(coluna("STATUS", i).toLongLong(), c.status) << c.nome;
            EXPECT_DOUBLE_EQ(coluna("VALOR", i).toDouble(), 250.75) << c.nome;
            EXPECT_EQ(coluna("FATURADO", i).toLongLong(), 0) << c.nome;
            EXPECT_EQ(coluna("CONTACORRENTE", i).toLongLong(), 0) << c.nome;
        }
        EXPECT_FALSE(cnLocal->inTransaction()) << c.nome;
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PassosOS, APostingToAnAccountTakenAwayMeanwhileLeavesNothingAndIsTold)
{
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    // The franchise contract that gives company 1 its current account, changed by another workstation
    // after the editor found the account: each way it leaves the company none.
    struct Caso {
        const char* nome;
        const char* muda;
    };
    const Caso casos[] = {
        {"no longer a franchise", "UPDATE QVR_CONTRATOS SET TIPO_CONTRATO=0 WHERE NUM_CONTRATO_CONT=90"},
        {"handed to another company", "UPDATE QVR_CONTRATOS SET IDEMPRESA_CONT=2 WHERE NUM_CONTRATO_CONT=90"},
        {"deleted", "DELETE FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=90"},
    };
    for (const Caso& c : casos) {
        executa(QStringLiteral("DELETE FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT IN (90, 91)"));
        executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO) VALUES (1, 90, 0, 1)"));
        // A neighbour: another company's franchise contract, left as it is.
        executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO) VALUES (3, 91, 0, 1)"));
        executa(QStringLiteral("DELETE FROM QVR_SERVICOS"));
        ordem(eoVisitaSolicitada, soPendenciaCliente, 0, 0, 0, 250.75);   // a neighbour
        ordem(eoVisitaSolicitada, soAtendido, 0, 0, 0, 250.75);
        const long id = long(valor(dbs.business(), QStringLiteral("SELECT MAX(ID_SAT) FROM QVR_SERVICOS")).toLongLong());
        mensagens::clear();
        // A solved order: the editor finds its account as it loads it.
        auto* f = abre(id, 0);
        ASSERT_TRUE(f->cmdContaCorrente->isEnabled()) << c.nome;
        ASSERT_TRUE(estacao.execute(QString::fromUtf8(c.muda)));
        const QString contratos = valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS")).toString();
        mensagens::queueAnswer(vbYes);
        clica(f->cmdContaCorrente);
        EXPECT_FALSE(fechou()) << c.nome;
        QStringList vistas;
        for (const auto& m : mensagens::shown())
            vistas << m.prompt;
        EXPECT_TRUE(vistas.contains(QString::fromUtf8("A empresa desta Ordem de Serviço não tem mais conta-corrente: nada foi lançado na Conta-Corrente.")))
            << c.nome << ": " << vistas.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES")).toLongLong(), 0) << c.nome;
        EXPECT_EQ(coluna("STATUS", id - 1).toLongLong(), soPendenciaCliente) << c.nome;
        EXPECT_EQ(coluna("STATUS", id).toLongLong(), soAtendido) << c.nome;
        for (long i : {id - 1, id}) {
            EXPECT_EQ(coluna("FATURADO", i).toLongLong(), 0) << c.nome;
            EXPECT_EQ(coluna("CONTACORRENTE", i).toLongLong(), 0) << c.nome;
        }
        EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS")).toString(), contratos) << c.nome;
        EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT IDEMPRESA_CONT FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=91")).toLongLong(), 3)
            << c.nome;
        EXPECT_FALSE(cnLocal->inTransaction()) << c.nome;
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PassosOS, AnOrderNotStoredYetIsNotPosted)
{
    // Company 1 is a franchise partner: it has a current account.
    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO) VALUES (1, 90, 0, 1)"));
    struct Caso {
        const char* nome;
        int status;
        bool salva;
    };
    // Solved on screen, the order is saved as after any failed posting; pending, nothing is written.
    for (const Caso& c : {Caso{"solved", soAtendido, true}, Caso{"pending", soPendenciaCliente, false}}) {
        executa(QStringLiteral("DELETE FROM QVR_SERVICOS"));
        mensagens::clear();
        auto* f = abre(0, 1);
        f->txtDescricao->setText(QStringLiteral("Visita"));
        f->txtValor->setText(QStringLiteral("100,00"));
        f->cboCondPgto->setCurrentIndex(1);
        f->cboStatus->setCurrentIndex(soAtendido);
        f->AjustaFaturamento();
        f->cboStatus->setCurrentIndex(c.status);
        ASSERT_TRUE(f->cmdContaCorrente->isEnabled()) << c.nome;
        mensagens::queueAnswer(vbYes);
        clica(f->cmdContaCorrente);
        EXPECT_EQ(fechou(), c.salva) << c.nome;
        QStringList vistas;
        for (const auto& m : mensagens::shown())
            vistas << m.prompt;
        EXPECT_TRUE(vistas.contains(QString::fromUtf8(" Não foi possível executar a operação. "))) << c.nome;
        EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_SERVICOS")).toLongLong(), c.salva ? 1 : 0) << c.nome;
        EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES")).toLongLong(), 0) << c.nome;
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PassosOS, ABilledOrderIsNotPostedAgain)
{
    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO) VALUES (1, 90, 0, 1)"));
    ordem(eoVisitaSolicitada, soAtendido, 0, 0, 0, 250.75);   // 1: billed by hand
    ordem(eoVisitaSolicitada, soAtendido, 0, 0, 0, 250.75);   // 2: billed by another workstation while open
    ordem(eoVisitaSolicitada, soAtendido, 0, 0, 0, 250.75);   // 3: a neighbour
    executa(QStringLiteral("UPDATE QVR_SERVICOS SET FATURADO=1, NOTA_FISCAL='4477' WHERE ID_SAT=1"));
    auto movimentos = [&] { return valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES")).toLongLong(); };

    // Billed: "-> &Conta" and "-> &BaaN" stay off, also when the status is chosen again.
    bolERPBaaN = true;
    auto* f = abre(1, 0);
    EXPECT_FALSE(f->cmdContaCorrente->isEnabled());
    f->cboStatus->setCurrentIndex(soAtendido);
    emit f->cboStatus->activated(soAtendido);
    f->cboCodServico->setCurrentIndex(1);
    f->txtVencto->setText(rt::Format(rt::Now(), u"dd/mm/yyyy"));
    f->AjustaFaturamento();
    EXPECT_FALSE(f->cmdContaCorrente->isEnabled());
    EXPECT_FALSE(f->cmdBaaN->isEnabled());
    bolERPBaaN = false;
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Billed elsewhere after this editor loaded it: the posting is refused and takes its movement back.
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    f = abre(2, 0);
    ASSERT_TRUE(f->cmdContaCorrente->isEnabled());
    ASSERT_TRUE(estacao.execute(QStringLiteral("UPDATE QVR_SERVICOS SET FATURADO=1, NOTA_FISCAL='9' WHERE ID_SAT=2")));
    clica(f->cmdContaCorrente);
    QStringList vistas;
    for (const auto& m : mensagens::shown())
        vistas << m.prompt;
    EXPECT_TRUE(vistas.contains(QString::fromUtf8("Esta Ordem de Serviço já foi faturada: nada foi lançado na Conta-Corrente.")))
        << vistas.join(u'|').toStdString();
    EXPECT_EQ(movimentos(), 0);
    EXPECT_EQ(coluna("NOTA_FISCAL", 2).toString(), "9");
    EXPECT_EQ(coluna("CONTACORRENTE", 2).toLongLong(), 0);
    EXPECT_FALSE(cnLocal->inTransaction());
    // Billed now, it is offered no posting.
    EXPECT_FALSE(f->cmdContaCorrente->isEnabled());
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The neighbour posts once: a debit of its value; a second posting of it is refused.
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    f = abre(3, 0);
    clica(f->cmdContaCorrente);
    EXPECT_EQ(movimentos(), 1);
    EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT TIPO FROM QVR_CONTAS_CORRENTES")).toLongLong(), 0);
    EXPECT_EQ(coluna("CONTACORRENTE", 3).toLongLong(), 1);
    EXPECT_EQ(coluna("FATURADO", 1).toLongLong(), 1);
    EXPECT_EQ(coluna("NOTA_FISCAL", 1).toString(), "4477");
    EXPECT_EQ(coluna("CONTACORRENTE", 1).toLongLong(), 0);
}

TEST_F(PassosOS, InvoiceIssuedOutsideWithItsDateAndNumber)
{
    struct Caso {
        const char* nome;
        int pergunta;
        const char* data;     // nullptr: the date dialog is cancelled
        const char* numero;
        bool recusa;
        bool fatura, fecha;
    };
    const Caso casos[] = {
        {"No", vbNo, nullptr, "", false, false, false},
        {"dialog cancelled", vbYes, nullptr, "", false, false, true},
        {"billed", vbYes, "05/06/2024", " 44'77 ", false, true, true},
        {"update refused", vbYes, "05/06/2024", "4477", true, false, false},
    };
    for (const Caso& c : casos) {
        executa(QStringLiteral("DELETE FROM QVR_SERVICOS"));
        ordem(eoVisitaSolicitada, soAtendido, 0, 0, 0, 99);
        const long id = long(valor(dbs.business(), QStringLiteral("SELECT MAX(ID_SAT) FROM QVR_SERVICOS")).toLongLong());
        if (c.recusa)
            trigger("business.db", "CREATE TRIGGER recusa BEFORE UPDATE ON QVR_SERVICOS BEGIN SELECT RAISE(ABORT, 'recusada'); END");
        mensagens::clear();
        mensagens::queueAnswer(c.pergunta);
        bool dialogo = false;
        if (c.pergunta == vbYes)
            mensagens::onNextModal(QStringLiteral("frmRescisao"), [&](QDialog* d) {
                dialogo = true;
                EXPECT_EQ(d->windowTitle(), "Data de Faturamento");
                auto* nf = d->findChild<QLineEdit*>(QStringLiteral("txtNotaFiscal"));
                EXPECT_TRUE(nf->isVisibleTo(d));
                if (!c.data)
                    return clica(d->findChild<QPushButton*>(QStringLiteral("cmdCancelar")));
                d->findChild<QLineEdit*>(QStringLiteral("txtDataRescisao"))->setText(QString::fromLatin1(c.data));
                nf->setText(QString::fromLatin1(c.numero));
                clica(d->findChild<QPushButton*>(QStringLiteral("cmdOk")));
            });
        auto* f = abre(id, 0);
        f->cmdFaturar_Click();
        EXPECT_EQ(dialogo, c.pergunta == vbYes) << c.nome;
        EXPECT_EQ(fechou(), c.fecha) << c.nome;
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmRescisao"))) << c.nome;
        EXPECT_EQ(coluna("FATURADO", id).toLongLong(), c.fatura ? 1 : 0) << c.nome;
        if (c.fatura) {
            EXPECT_EQ(coluna("DATA_FATURA", id).toDateTime(), D(2024, 6, 5));
            EXPECT_EQ(coluna("NOTA_FISCAL", id).toString(), "44'77");
        }
        if (c.recusa) {
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O faturamento desta Ordem de Serviço não foi gravado."));
            executa(QStringLiteral("DROP TRIGGER recusa"));
        }
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PassosOS, AnInvoiceIssuedOutsideIsNotWrittenOverWhatAnotherWorkstationBilledMeanwhile)
{
    executa(QStringLiteral("INSERT INTO QVR_EMPRESAS (Emp_RazaoSocial, EMP_NOMEFANTASIA) VALUES ('Outra Ltda', 'Outra')"));
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    auto estado = [&](long id) {
        return QStringLiteral("%1/%2/%3/%4/%5")
            .arg(coluna("FATURADO", id).toString(), coluna("NOTA_FISCAL", id).toString(), coluna("CONTACORRENTE", id).toString(),
                 coluna("CODIGO_ERP", id).toString().trimmed(), coluna("DATA_FATURA", id).toString());
    };
    struct Caso {
        const char* nome;
        const char* sql;      // what the other workstation does to order %1
        const char* aviso;    // nullptr: billed here
    };
    const Caso casos[] = {
        {"posted to a current account", "UPDATE QVR_SERVICOS SET FATURADO=1, CONTACORRENTE=1 WHERE ID_SAT=%1",
         "Esta Ordem de Serviço já foi lançada na Conta-Corrente por outro usuário: nada foi faturado."},
        {"handed to the ERP", "UPDATE QVR_SERVICOS SET FATURADO=1, NOTA_FISCAL='BAAN' WHERE ID_SAT=%1",
         "Esta Ordem de Serviço já foi enviada para o SAP por outro usuário: nada foi faturado."},
        {"invoiced outside", "UPDATE QVR_SERVICOS SET FATURADO=1, NOTA_FISCAL='9' WHERE ID_SAT=%1",
         "Esta Ordem de Serviço já foi faturada por outro usuário (Nota Fiscal 9): nada foi faturado."},
        {"billed without a number", "UPDATE QVR_SERVICOS SET FATURADO=1 WHERE ID_SAT=%1",
         "Esta Ordem de Serviço já foi faturada por outro usuário: nada foi faturado."},
        {"given a sales order", "UPDATE QVR_SERVICOS SET CODIGO_ERP='SO1' WHERE ID_SAT=%1",
         "A Ordem de Venda SAP desta Ordem de Serviço foi alterada por outro usuário (OV=SO1): nada foi faturado."},
        {"deleted", "DELETE FROM QVR_SERVICOS WHERE ID_SAT=%1", "Esta Ordem de Serviço foi excluída por outro usuário: nada foi faturado."},
        {"its neighbour billed", "UPDATE QVR_SERVICOS SET FATURADO=1, NOTA_FISCAL='10' WHERE ID_SAT=%1-1", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        executa(QStringLiteral("DELETE FROM QVR_SERVICOS"));
        ordem(eoVisitaSolicitada, soAtendido, 0, 0, 0, 99);   // a neighbour of the same company
        ordem(eoVisitaSolicitada, soAtendido, 0, 0, 0, 99);
        const long id = long(valor(dbs.business(), QStringLiteral("SELECT MAX(ID_SAT) FROM QVR_SERVICOS")).toLongLong());
        mensagens::clear();
        mensagens::queueAnswer(vbYes);
        QString depois, vizinha;
        mensagens::onNextModal(QStringLiteral("frmRescisao"), [&](QDialog* d) {
            d->findChild<QLineEdit*>(QStringLiteral("txtDataRescisao"))->setText(QStringLiteral("05/06/2024"));
            d->findChild<QLineEdit*>(QStringLiteral("txtNotaFiscal"))->setText(QStringLiteral("4477"));
            // Nothing is held while the date is typed: another workstation acts now.
            EXPECT_TRUE(estacao.execute(QString::fromLatin1(c.sql).arg(id)));
            depois = estado(id);
            vizinha = estado(id - 1);
            clica(d->findChild<QPushButton*>(QStringLiteral("cmdOk")));
        });
        auto* f = abre(id, 0);
        ASSERT_TRUE(f->cmdFaturar->isEnabled());
        f->cmdFaturar_Click();
        EXPECT_TRUE(fechou());
        EXPECT_EQ(estado(id - 1), vizinha);
        EXPECT_FALSE(cnLocal->inTransaction());
        if (c.aviso) {
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.aviso));
            EXPECT_EQ(estado(id), depois);
        } else {
            EXPECT_EQ(estado(id), QStringLiteral("1/4477/0//") + coluna("DATA_FATURA", id).toString());
            EXPECT_EQ(coluna("DATA_FATURA", id).toDateTime(), D(2024, 6, 5));
        }
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A sales order code typed in this editor is no change by anyone else: the invoice is stored.
    bolERPBaaN = true;
    lngDireitosUsuario = 65535;
    ordem(eoVisitaSolicitada, soAtendido, 0, 0, 0, 99);
    ordem(eoVisitaSolicitada, soAtendido, 0, 0, 0, 99);
    const long id = long(valor(dbs.business(), QStringLiteral("SELECT MAX(ID_SAT) FROM QVR_SERVICOS")).toLongLong());
    const QString vizinha = estado(id - 1);
    mensagens::clear();
    mensagens::queueInput(QStringLiteral("SO7"));
    mensagens::queueAnswer(vbYes);
    mensagens::onNextModal(QStringLiteral("frmRescisao"), [&](QDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("txtDataRescisao"))->setText(QStringLiteral("05/06/2024"));
        d->findChild<QLineEdit*>(QStringLiteral("txtNotaFiscal"))->setText(QStringLiteral("4478"));
        clica(d->findChild<QPushButton*>(QStringLiteral("cmdOk")));
    });
    auto* f = abre(id, 0);
    QTest::mouseDClick(f->lblOVBaaN, Qt::LeftButton);
    ASSERT_TRUE(f->cmdFaturar->isEnabled());
    f->cmdFaturar_Click();
    EXPECT_EQ(estado(id), QStringLiteral("1/4478/0/SO7/") + coluna("DATA_FATURA", id).toString());
    EXPECT_EQ(estado(id - 1), vizinha);
    for (const auto& m : mensagens::shown())
        EXPECT_FALSE(m.prompt.contains(QStringLiteral("outro usuário"))) << m.prompt.toStdString();
    bolERPBaaN = false;
}

// "-> &Conta" posts from the order as the editor loaded it: a value corrected, a request changed, the
// order deleted or its contract made to bill another company meanwhile gets nothing - no status, no
// movement, no save - and the user is told (whether the order was solved or the click solves it). What
// the posting does not take from the screen (the progress and its comments) is taken as stored then,
// and another workstation's change to the problem's description stands.
TEST_F(PassosOS, APostingGoesOnlyFromTheValueRequestAndContractAsLoaded)
{
    // Company 1 is a franchise partner: it has a current account, and contract 77 bills it.
    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO) VALUES (1, 90, 0, 1)"));
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    const auto linha = [&](long id) {
        return QStringLiteral("%1|%2|%3|%4")
            .arg(coluna("STATUS", id).toString(), coluna("VALOR", id).toString(), coluna("ISNULL(FATURADO, 0)", id).toString(),
                 coluna("OBSERVACOES", id).toString());
    };
    const auto movimentos = [&] {
        QStringList r;
        auto rs = dbs.business().openRecordsetWhole(
            QStringLiteral("SELECT IDEMPRESA, NUM_CONTRATO, VALOR_MOV, DETALHES FROM QVR_CONTAS_CORRENTES ORDER BY IDMOVTOCC"));
        for (; !rs->eof(); rs->moveNext())
            r << QStringLiteral("%1|%2|%3|%4").arg(rs->field(0).toString(), rs->field(1).toString(), QString::number(rs->field(2).value().toDouble()),
                                                     rs->field(3).toString().replace(QRegularExpression(QStringLiteral("\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d")),
                                                                                     QStringLiteral("<data>")));
        return r.join(u'/');
    };
    const auto devidos = [&] { return valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web")).toLongLong(); };
    struct Caso {
        const char* nome;
        int status;
        const char* outra;    // on the order %1
        const char* aviso;    // nullptr: posted and saved
        const char* depois;   // STATUS|VALOR|FATURADO|OBSERVACOES
        const char* movimento;
        const char* pedido = ""; // PEDIDO_CLIENTE after
    };
    const Caso casos[] = {
        {"solved, value corrected", soAtendido, "UPDATE QVR_SERVICOS SET VALOR=80 WHERE ID_SAT=%1",
         "O valor desta Ordem de Serviço foi alterado por outro usuário (R$ 80,00): nada foi lançado na Conta-Corrente.", "2|80|0|", ""},
        {"pending, value corrected", soPendenciaCliente, "UPDATE QVR_SERVICOS SET VALOR=80 WHERE ID_SAT=%1",
         "O valor desta Ordem de Serviço foi alterado por outro usuário (R$ 80,00): nada foi lançado na Conta-Corrente.", "1|80|0|", ""},
        {"solved, request changed", soAtendido, "UPDATE QVR_SERVICOS SET PROVIDENCIA='Outra' WHERE ID_SAT=%1",
         "Esta Ordem de Serviço foi alterada por outro usuário: nada foi lançado na Conta-Corrente.", "2|250.75|0|", ""},
        {"pending, deleted", soPendenciaCliente, "DELETE FROM QVR_SERVICOS WHERE ID_SAT=%1",
         "Esta Ordem de Serviço foi excluída por outro usuário: nada foi lançado na Conta-Corrente.", "|||", ""},
        {"solved, the contract bills its contracting company now",
         soAtendido, "UPDATE QVR_CONTRATOS SET FATURA_EMPRESA_INST=0, IDEMPRESA_CONT=2 WHERE NUM_CONTRATO_CONT=77 AND %1>0",
         "O contrato desta Ordem de Serviço foi alterado por outro usuário: nada foi lançado na Conta-Corrente.", "2|250.75|0|", ""},
        {"pending, described again and commented", soPendenciaCliente,
         "UPDATE QVR_SERVICOS SET OBSERVACOES='Sem sinal', DESCR_SOLUCAO='Trocado' WHERE ID_SAT=%1; "
         "INSERT INTO QVR_COMENTARIOS (TABELA, IDTABELA, USUARIO, DATA, TEXTO) VALUES ('QVR_SERVICOS', %1, 'ANA', '2024-03-06 10:00:00', 'feito')",
         nullptr, "2|250.75|1|Sem sinal", "1|77|250.75|Trocado\r\n<data> ANA: feito"},
        // The save that follows the posting of a pending order keeps what another workstation typed in
        // the billing block, which this editor showed disabled.
        {"pending, the customer's order typed meanwhile", soPendenciaCliente, "UPDATE QVR_SERVICOS SET PEDIDO_CLIENTE='PC-7' WHERE ID_SAT=%1",
         nullptr, "2|250.75|1|", "1|77|250.75|Visita feita", "PC-7"},
        {"solved, another contract changed", soAtendido, "UPDATE QVR_CONTRATOS SET FATURA_EMPRESA_INST=0 WHERE NUM_CONTRATO_CONT IN (78, 90) AND %1>0",
         nullptr, "2|250.75|1|", "1|77|250.75|Visita feita"},
        // The movement names the order's contract, and the order keeps its responsible: posted only while
        // the contract holds the number loaded and the responsible is a user the editor could offer.
        {"pending, the contract renumbered", soPendenciaCliente, "UPDATE QVR_CONTRATOS SET NUM_CONTRATO_CONT=79 WHERE ID_CONTRATO=1 AND %1>0",
         "O contrato desta Ordem de Serviço foi alterado por outro usuário: nada foi lançado na Conta-Corrente.", "1|250.75|0|", ""},
        {"solved, the contract deleted", soAtendido, "DELETE FROM QVR_CONTRATOS WHERE ID_CONTRATO=1 AND %1>0",
         "O contrato desta Ordem de Serviço foi excluído por outro usuário: nada foi lançado na Conta-Corrente.", "2|250.75|0|", ""},
        {"pending, the responsible deactivated", soPendenciaCliente, "UPDATE QVR_AUTORES SET AUT_STATUS=0 WHERE IDAutor=2 AND %1>0",
         "O responsável desta Ordem de Serviço foi desativado ou trocado por outro usuário: nada foi lançado na Conta-Corrente.", "1|250.75|0|", ""},
        {"solved, handed to a user that is not there", soAtendido, "UPDATE QVR_SERVICOS SET ID_RESPONSAVEL=9 WHERE ID_SAT=%1",
         "O responsável desta Ordem de Serviço foi desativado ou trocado por outro usuário: nada foi lançado na Conta-Corrente.", "2|250.75|0|", ""},
    };
    const QString contrato77 = QStringLiteral("INSERT INTO QVR_CONTRATOS (ID_CONTRATO, IDEMPRESA_CONT, IDEMPRESA_INST, CONTROLLERID, NUM_CONTRATO_CONT, "
                                              "NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_SUPORTE, TOTAL_MENSAL) VALUES (1, 1, 1, %1, 77, 0, 0, 2, 300)")
                                   .arg(gw501);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        executa(QStringLiteral("UPDATE QVR_AUTORES SET AUT_STATUS=1"));
        executa(QStringLiteral("DELETE FROM QVR_CONTRATOS WHERE ID_CONTRATO=1"));
        executa(contrato77);
        executa(QStringLiteral("DELETE FROM QVR_SERVICOS"));
        executa(QStringLiteral("DELETE FROM QVR_CONTAS_CORRENTES"));
        executa(QStringLiteral("DELETE FROM QVR_COMENTARIOS"));
        executa(QStringLiteral("DELETE FROM LogSQL_Web"));
        executa(QStringLiteral("UPDATE QVR_CONTRATOS SET FATURA_EMPRESA_INST=NULL, IDEMPRESA_CONT=1 WHERE NUM_CONTRATO_CONT=77"));
        executa(QStringLiteral("UPDATE QVR_CONTRATOS SET FATURA_EMPRESA_INST=NULL WHERE NUM_CONTRATO_CONT IN (78, 90)"));
        ordem(eoVisitaSolicitada, c.status, 0, 0, 0, 250.75);
        const long id = long(valor(dbs.business(), QStringLiteral("SELECT MAX(ID_SAT) FROM QVR_SERVICOS")).toLongLong());
        ordem(eoVisitaSolicitada, c.status, 0, 0, 0, 250.75);   // a neighbour
        const QString vizinha = linha(id + 1);
        mensagens::clear();
        mensagens::queueAnswer(vbYes);
        auto* f = abre(id, 0);
        ASSERT_TRUE(f->cmdContaCorrente->isEnabled());
        for (const QString& sql : QString::fromLatin1(c.outra).arg(id).split(QStringLiteral("; ")))
            ASSERT_TRUE(estacao.execute(sql)) << sql.toStdString();
        clica(f->cmdContaCorrente);
        EXPECT_EQ(linha(id), QString::fromUtf8(c.depois));
        EXPECT_EQ(movimentos(), QString::fromUtf8(c.movimento));
        if (!c.aviso)
            EXPECT_EQ(coluna("ISNULL(PEDIDO_CLIENTE, '')", id).toString(), QString::fromLatin1(c.pedido));
        EXPECT_EQ(linha(id + 1), vizinha);
        EXPECT_FALSE(cnLocal->inTransaction());
        if (c.aviso) {
            EXPECT_FALSE(fechou());
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.aviso));
            EXPECT_EQ(devidos(), 0);   // no save followed
        } else {
            EXPECT_TRUE(fechou()) << mensagens::last().prompt.toStdString();
        }
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The order's contract is found by its row key: a contract whose annex number is Null bills its
// installation company as one whose annex is 0 does (not the order's company instead), among a
// neighbour order; one another workstation deleted after the editor opened gets nothing.
TEST_F(PassosOS, APostingFindsTheOrdersContractByItsRowKeyWhateverItsAnnexHolds)
{
    // Both companies have a current account; contract 77 bills its installation company, Parceiro.
    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO) VALUES (1, 90, 0, 1)"));
    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO) VALUES (2, 91, 0, 1)"));
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    const auto movimentos = [&] {
        QStringList r;
        auto rs = dbs.business().openRecordsetWhole(
            QStringLiteral("SELECT IDEMPRESA, NUM_CONTRATO, VALOR_MOV FROM QVR_CONTAS_CORRENTES ORDER BY IDMOVTOCC"));
        for (; !rs->eof(); rs->moveNext())
            r << QStringLiteral("%1|%2|%3").arg(rs->field(0).toString(), rs->field(1).toString(), QString::number(rs->field(2).value().toDouble()));
        return r.join(u'/');
    };
    const struct {
        const char* nome;
        const char* anexo;
        const char* outra;   // another workstation, once the editor is open
        const char* aviso;   // nullptr: posted
        const char* movimento;
    } casos[] = {
        {"annex Null", "NULL", nullptr, nullptr, "2|77|250.75"},
        {"annex 0", "0", nullptr, nullptr, "2|77|250.75"},
        {"annex Null, the contract deleted", "NULL", "DELETE FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=77",
         "O contrato desta Ordem de Serviço foi excluído por outro usuário: nada foi lançado na Conta-Corrente.", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        executa(QStringLiteral("DELETE FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=77"));
        executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (ID_CONTRATO, IDEMPRESA_CONT, IDEMPRESA_INST, FATURA_EMPRESA_INST, CONTROLLERID, "
                               "NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, TOTAL_MENSAL) VALUES (1, 1, 2, 1, %1, 77, %2, 0, 300)")
                    .arg(gw501)
                    .arg(QString::fromLatin1(c.anexo)));
        executa(QStringLiteral("DELETE FROM QVR_SERVICOS"));
        executa(QStringLiteral("DELETE FROM QVR_CONTAS_CORRENTES"));
        ordem(eoVisitaSolicitada, soAtendido, 0, 0, 0, 250.75);
        const long id = long(valor(dbs.business(), QStringLiteral("SELECT MAX(ID_SAT) FROM QVR_SERVICOS")).toLongLong());
        ordem(eoVisitaSolicitada, soAtendido, 0, 0, 0, 250.75);   // a neighbour
        const QString vizinha = coluna("STATUS", id + 1).toString() + u'|' + coluna("ISNULL(FATURADO, 0)", id + 1).toString();
        mensagens::clear();
        mensagens::queueAnswer(vbYes);
        auto* f = abre(id, 0);
        ASSERT_TRUE(f->cmdContaCorrente->isEnabled());
        if (c.outra)
            ASSERT_TRUE(estacao.execute(QString::fromLatin1(c.outra)));
        clica(f->cmdContaCorrente);
        EXPECT_EQ(movimentos(), QString::fromLatin1(c.movimento));
        EXPECT_EQ(coluna("ISNULL(FATURADO, 0)", id).toLongLong(), c.aviso ? 0 : 1);
        EXPECT_EQ(coluna("STATUS", id + 1).toString() + u'|' + coluna("ISNULL(FATURADO, 0)", id + 1).toString(), vizinha);
        if (c.aviso)
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.aviso));
        else
            EXPECT_TRUE(fechou()) << mensagens::last().prompt.toStdString();
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The save ties the gateways and hands over from the order as stored when it writes: an order another
// workstation solved keeps no gateway tied, a new gateway it recorded is the one tied, its hand-over
// stays in the history (this one's follows it) and is not handed over again, and the hand-over notice
// tells the value and problem as stored. The order loaded BETO as its responsible; a neighbour order
// of the same gateways stays as it was.
TEST_F(PassosOS, TheSaveTiesAndHandsOverTheOrderAsStored)
{
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    const QString hoje = rt::Format(rt::Now(), u"dd/mm");
    struct Caso {
        const char* nome;
        const char* outra;       // on the order %1
        const char* responsavel; // nullptr: left as loaded
        QList<long> presos;
        const char* token;       // "%1": today
        const char* email;       // "" for none: its address, then what its body must hold
        const char* corpo;
    };
    const Caso casos[] = {
        {"solved elsewhere", "UPDATE QVR_SERVICOS SET STATUS=2 WHERE ID_SAT=%1", nullptr, {}, "", "", ""},
        {"new gateway recorded elsewhere", "UPDATE QVR_SERVICOS SET CONTROLLER2=503 WHERE ID_SAT=%1", nullptr, {501, 503}, "", "", ""},
        {"handed over elsewhere, and here", "UPDATE QVR_SERVICOS SET ID_RESPONSAVEL=2, PASSAGEM_TOKEN='05/03->ANA' WHERE ID_SAT=%1",
         "SUPORTE", {501, 502}, "05/03->ANA\r\n%1->SUPORTE", "suporte@quorvane.com", "vbCrLfANA passou a você a Ordem de Serviço abaixo:"},
        {"handed over elsewhere to the same", "UPDATE QVR_SERVICOS SET ID_RESPONSAVEL=2, PASSAGEM_TOKEN='05/03->ANA' WHERE ID_SAT=%1",
         "ANA", {501, 502}, "05/03->ANA", "", ""},
        {"value and problem changed elsewhere", "UPDATE QVR_SERVICOS SET VALOR=80, OBSERVACOES='Sem sinal' WHERE ID_SAT=%1", "ANA",
         {501, 502}, "%1->ANA", "ana@quorvane.com", "Valor      : R$ 80,00vbCrLfProvidência: Trocar GatewayvbCrLfProblema   : Sem sinalvbCrLf"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        executa(QStringLiteral("DELETE FROM QVR_SERVICOS"));
        executa(QStringLiteral("DELETE FROM QVR_NOVOSEMAILS"));
        ordem(eoEquipamentoRecebido, soPendenciaQuorvane, 501, 502);   // a neighbour
        ordem(eoEquipamentoRecebido, soPendenciaQuorvane, 501, 502);
        const long id = long(valor(dbs.business(), QStringLiteral("SELECT MAX(ID_SAT) FROM QVR_SERVICOS")).toLongLong());
        executa(QStringLiteral("UPDATE QVR_SERVICOS SET ID_RESPONSAVEL=3 WHERE ID_SAT=%1").arg(id));
        const QString vizinha = valor(dbs.business(), QStringLiteral("SELECT PRIORIDADE || '|' || ID_RESPONSAVEL || '|' || STATUS FROM QVR_SERVICOS "
                                                                     "WHERE ID_SAT=%1").arg(id - 1)).toString();
        portal(QStringLiteral("UPDATE CONTROLLERS SET ID_SAT=CASE WHEN SERIALNUMBER IN (501, 502) THEN %1 ELSE 9 END").arg(id));
        mensagens::clear();
        auto* f = abre(id, 0);
        ASSERT_EQ(f->cboAutor->itemText(0), "ANA");
        ASSERT_TRUE(estacao.execute(QString::fromLatin1(c.outra).arg(id)));
        f->txtDescricao->setText(QStringLiteral("Trocar Gateway"));
        f->txtPrioridade->setText(QStringLiteral("3"));
        if (c.responsavel)
            f->cboAutor->setCurrentIndex(f->cboAutor->findText(QLatin1String(c.responsavel)));
        f->cmdSalvar_Click();
        ASSERT_TRUE(fechou()) << mensagens::last().prompt.toStdString();
        EXPECT_EQ(coluna("PRIORIDADE", id).toLongLong(), 3);
        EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT PRIORIDADE || '|' || ID_RESPONSAVEL || '|' || STATUS FROM QVR_SERVICOS "
                                                       "WHERE ID_SAT=%1").arg(id - 1)).toString(), vizinha);
        EXPECT_EQ(presos(id), c.presos);
        EXPECT_EQ(presos(9), c.presos.contains(503) ? QList<long>{} : QList<long>{503});
        EXPECT_EQ(coluna("ISNULL(PASSAGEM_TOKEN, '')", id).toString(), QString::fromUtf8(c.token).replace(QStringLiteral("%1"), hoje));
        if (*c.email) {
            ASSERT_EQ(emails(), 1);
            EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT TXTEMAIL FROM QVR_NOVOSEMAILS")).toString(), QString::fromUtf8(c.email));
            const QString corpo = valor(dbs.business(), QStringLiteral("SELECT TXTMENSAGEM FROM QVR_NOVOSEMAILS")).toString();
            EXPECT_TRUE(corpo.contains(QString::fromUtf8(c.corpo))) << corpo.toStdString();
        } else {
            EXPECT_EQ(emails(), 0);
        }
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// What takes the order's comments (the posting's details, the hand-over's notice) reads them itself:
// comments that could not be read stop it, told, with nothing written - no movement, no billed mark,
// no hand-over, no token, no notice.
TEST_F(PassosOS, CommentsThatCouldNotBeReadStopWhatTakesThem)
{
    // Company 1 is a franchise partner: it has a current account.
    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO) VALUES (1, 90, 0, 1)"));
    const auto estado = [&](long id) {
        return QStringLiteral("%1|%2|%3|%4|%5|%6")
            .arg(coluna("STATUS", id).toString(), coluna("ISNULL(FATURADO, 0)", id).toString(), coluna("ID_RESPONSAVEL", id).toString(),
                 coluna("ISNULL(PASSAGEM_TOKEN, '')", id).toString(), QString::number(emails()),
                 valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES")).toString())
            + u'|' + valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web")).toString();
    };
    struct Caso {
        const char* nome;
        int status;
        std::function<void(frmOrdemServico*)> faz;
        const char* aviso;
        QStringList tabelas = {QStringLiteral("QVR_COMENTARIOS")};
        const char* trecho = nullptr; // only the statement holding this text finds them unreadable
    };
    const auto posta = [](frmOrdemServico* f) {
        mensagens::queueAnswer(vbYes);
        clica(f->cmdContaCorrente);
    };
    const Caso casos[] = {
        {"posting", soAtendido, posta, "Não foi possível ler os comentários desta Ordem de Serviço: nada foi lançado na Conta-Corrente."},
        // A pending order is solved by its posting's transaction: whatever stops the posting leaves it pending.
        {"posting a pending order", soPendenciaCliente, posta,
         "Não foi possível ler os comentários desta Ordem de Serviço: nada foi lançado na Conta-Corrente."},
        {"the account of a pending order", soPendenciaCliente, posta,
         "Não foi possível ler a conta-corrente desta Ordem de Serviço: nada foi gravado.", {QStringLiteral("QVR_CONTRATOS")}, "TIPO_CONTRATO=1"},
        {"the contract of a pending order, read again", soPendenciaCliente, posta, " Não foi possível executar a operação. ",
         {QStringLiteral("QVR_CONTRATOS")}, "UPDLOCK"},
        {"hand-over", soPendenciaQuorvane,
         [](frmOrdemServico* f) {
             f->cboAutor->setCurrentIndex(f->cboAutor->findText(QStringLiteral("BETO")));
             f->cmdSalvar_Click();
         },
         "Não foi possível concluir a gravação da Ordem de Serviço.\rOs comentários da Ordem de Serviço não puderam ser lidos.\rNada foi gravado."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        executa(QStringLiteral("DELETE FROM QVR_SERVICOS"));
        ordem(eoVisitaSolicitada, c.status, 0, 0, 0, 250.75);
        const long id = long(valor(dbs.business(), QStringLiteral("SELECT MAX(ID_SAT) FROM QVR_SERVICOS")).toLongLong());
        ordem(eoVisitaSolicitada, c.status, 0, 0, 0, 250.75);   // a neighbour
        const QString antes = estado(id), vizinha = estado(id + 1);
        mensagens::clear();
        auto* f = abre(id, 0);
        if (c.trecho) {
            LeituraNegadaNoComando negada(dbs.business(), QLatin1String(c.trecho), c.tabelas);
            c.faz(f);
            EXPECT_TRUE(negada.recusou());
        } else {
            LeituraNegada negada(dbs.business(), c.tabelas);
            c.faz(f);
            EXPECT_TRUE(negada.recusou());
        }
        EXPECT_FALSE(fechou());
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.aviso));
        EXPECT_EQ(estado(id), antes);
        EXPECT_EQ(estado(id + 1), vizinha);
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A gateway order whose contract or gateway could not be read is not stored without them: its save is
// refused naming what was not read, and nothing is written. A stored order's own gateway replaces a
// lookup of the event that failed while it loaded, and saves.
TEST_F(PassosOS, AGatewayOrderWhoseContractOrGatewayCouldNotBeReadIsNotSaved)
{
    const QString contrato = QString::fromUtf8("Não foi possível ler o contrato da Ordem de Serviço do banco de dados.\rNada foi gravado.");
    const QString gateway = QString::fromUtf8("Não foi possível ler o gateway da Ordem de Serviço do banco de dados.\rNada foi gravado.");
    const auto tudo = [&] {
        QStringList r;
        auto rs = dbs.business().openRecordsetWhole(QStringLiteral("SELECT * FROM QVR_SERVICOS ORDER BY ID_SAT"));
        for (; !rs->eof(); rs->moveNext())
            for (int i = 0; i < rs->fieldCount(); ++i)
                r << rs->field(i).toString();
        return r.join(u'|') + u'/' + QString::number(emails());
    };
    struct Caso {
        const char* nome;
        bool portalNegado;   // else the business database's contracts
        std::function<frmOrdemServico*()> abreEAge;
        QString aviso;       // empty: saved
    };
    const auto novaTroca = [&](long serial, long controller) {
        return [=, this] {
            auto* f = abre(0, 1, [&](frmOrdemServico* o) {
                o->RecebeEvento(eoTrocaGateway);
                o->RecebeDadosExtrasSAT(1, serial, controller, 0, 0, 0);
            });
            return f;
        };
    };
    // A stored visit of no contract whose event the user turns into a swap (the company's contract and
    // gateway are looked for then).
    const auto eventoTroca = [&] {
        return [this] {
            auto* f = abre(1, 0);
            f->cboEvento->setCurrentIndex(eoTrocaGateway);
            emit f->cboEvento->activated(eoTrocaGateway);
            return f;
        };
    };
    const Caso casos[] = {
        {"new swap, its gateway", true, novaTroca(0, gw501), gateway},
        {"new swap, its contract", false, novaTroca(501, 0), contrato},
        {"the event's contract", false, eventoTroca(), contrato},
        {"the event's gateway", true, eventoTroca(), gateway},
    };
    ordem(eoVisitaSolicitada, soPendenciaQuorvane, 0);
    executa(QStringLiteral("UPDATE QVR_SERVICOS SET IDCONTRATO=0"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString antes = tudo();
        mensagens::clear();
        frmOrdemServico* f = nullptr;
        {
            LeituraNegada negada(c.portalNegado ? dbs.portal() : dbs.business(),
                                 {c.portalNegado ? QStringLiteral("CONTROLLERS") : QStringLiteral("QVR_CONTRATOS")});
            f = c.abreEAge();
            EXPECT_TRUE(negada.recusou());
        }
        f->cmdSalvar_Click();
        EXPECT_FALSE(fechou());
        EXPECT_EQ(mensagens::last().prompt, c.aviso);
        EXPECT_EQ(tudo(), antes);
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A stored order whose contract could not be read: the company it is billed to is not known.
    {
        executa(QStringLiteral("UPDATE QVR_SERVICOS SET IDCONTRATO=1 WHERE ID_SAT=1"));
        const QString antes = tudo();
        mensagens::clear();
        frmOrdemServico* f = nullptr;
        {
            LeituraNegada negada(dbs.business(), {QStringLiteral("QVR_CONTRATOS")});
            f = abre(1, 0);
            EXPECT_TRUE(negada.recusou());
        }
        f->txtPrioridade->setText(QStringLiteral("3"));
        f->cmdSalvar_Click();
        EXPECT_FALSE(fechou());
        EXPECT_EQ(mensagens::last().prompt, contrato);
        EXPECT_EQ(tudo(), antes);
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The new swap's gateway given by the opener (RecebeDadosExtrasSAT with serial 0 and the portal id,
    // read): stored with it.
    {
        auto* f = novaTroca(0, gw501)();
        f->cmdSalvar_Click();
        EXPECT_TRUE(fechou()) << mensagens::last().prompt.toStdString();
        EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT CONTROLLERSN FROM QVR_SERVICOS WHERE TIPO_EVENTO=6")).toLongLong(), 501);
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A stored swap of no contract: the gateway the event's lookup could not read is replaced by the
    // order's own, which saves.
    ordem(eoTrocaGateway, soPendenciaQuorvane, 502);
    const long id = long(valor(dbs.business(), QStringLiteral("SELECT MAX(ID_SAT) FROM QVR_SERVICOS")).toLongLong());
    executa(QStringLiteral("UPDATE QVR_SERVICOS SET IDCONTRATO=0 WHERE ID_SAT=%1").arg(id));
    mensagens::clear();
    frmOrdemServico* f = nullptr;
    {
        LeituraNegada negada(dbs.portal(), {QStringLiteral("CONTROLLERS")});
        f = abre(id, 0);
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_EQ(f->gatewayAntigo(), 502);
    f->txtPrioridade->setText(QStringLiteral("3"));
    f->cmdSalvar_Click();
    EXPECT_TRUE(fechou()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(coluna("PRIORIDADE", id).toLongLong(), 3);
}

// The support partner that could not be read opens no spare order (neither the contracting company's
// nor a "no partner" told) and offers no spare gateway to choose: the user is told, nothing is written.
TEST_F(PassosOS, ASupportPartnerThatCouldNotBeReadOpensNothingAndOffersNoSpare)
{
    OrigemSATGateway o;
    o.idContrato = 1;
    o.numContrato = 77;
    o.idEmpresaInst = 1;
    o.idEmpresaCont = 1;
    o.idController = gw501;
    {
        mensagens::onNextModal(QStringLiteral("frmTipoSAT"), [](QDialog* d) { clica(static_cast<frmTipoSAT*>(d)->cmdTipoSAT[1]); });
        LeituraNegadaNoComando negada(dbs.business(), QStringLiteral("IDEMPRESA_SUPORTE"), {QStringLiteral("QVR_CONTRATOS")});
        EXPECT_FALSE(AbreSATGateway(o, QStringLiteral("teste")));
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Não foi possível ler a empresa de suporte deste ponto: a Ordem de Serviço não foi aberta."));
    EXPECT_FALSE(Forms::isLoaded(kEditor));
    EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_SERVICOS")).toLongLong(), 0);

    // The spare step of a stored spare order: its contract's numbers or its partner unread.
    for (const char* trecho : {"IDEMPRESA_SUPORTE", "NUM_ANEXO_CONT FROM QVR_CONTRATOS"}) {
        SCOPED_TRACE(trecho);
        executa(QStringLiteral("DELETE FROM QVR_SERVICOS"));
        ordem(eoUsoSobressalente, soPendenciaSuporte, 501);
        const long id = long(valor(dbs.business(), QStringLiteral("SELECT MAX(ID_SAT) FROM QVR_SERVICOS")).toLongLong());
        mensagens::clear();
        auto* f = abre(id, 0);
        ASSERT_EQ(botoes(f), "E--..");
        bool abriu = false;
        mensagens::onNextModal(QStringLiteral("frmLocalizaController"), [&](QDialog*) { abriu = true; });
        {
            LeituraNegadaNoComando negada(dbs.business(), QLatin1String(trecho), {QStringLiteral("QVR_CONTRATOS")});
            clica(f->cmdSendGW);
            EXPECT_TRUE(negada.recusou());
        }
        EXPECT_FALSE(abriu);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível ler a empresa de suporte deste ponto: nenhum gateway foi escolhido."));
        EXPECT_EQ(coluna("CONTROLLER2", id).toLongLong(), 0);
        EXPECT_EQ(coluna("ANDAMENTOTROCA", id).toLongLong(), 0);
        EXPECT_EQ(ocorrencias(), "");
        mensagens::clear();
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PassosOS, ErpSalesOrderChecksBeforeTheSave)
{
    strArquivoINI = QDir(dbs.folder()).filePath(QStringLiteral("KPZ.ini"));
    auto grava = [&](const char* chave, const QString& v) {
        ASSERT_TRUE(WritePrivateProfileString(QString::fromLatin1(kSecaoSQL), QString::fromLatin1(chave), v, strArquivoINI));
    };
    grava(kChaveIPBaaN, dbs.folder());
    grava(kChaveBDBaaN, QStringLiteral("erp"));
    grava(kChaveWordBaaN, Base64Encode(QStringLiteral("leitura")));
    bolERPBaaN = true;
    const QDate hoje = QDate::currentDate();
    struct Caso {
        const char* nome;
        const char* codigo;
        QString vencimento;
        const char* recusa;  // nullptr: the ERP dialog opens
    };
    const Caso casos[] = {
        {"5-character customer code", "70211", hoje.toString(u"dd/MM/yyyy"), "Empresa não cadastrada no SAP."},
        {"no due date", "702110", QString(), "Favor selecionar a forma de pagamento."},
        {"due yesterday", "702110", hoje.addDays(-1).toString(u"dd/MM/yyyy"), "Vencimento deve ser entre 0 e 999 DDL !!!"},
        {"due in 1000 days", "702110", hoje.addDays(1000).toString(u"dd/MM/yyyy"), "Vencimento deve ser entre 0 e 999 DDL !!!"},
        {"due today", "702110", hoje.toString(u"dd/MM/yyyy"), nullptr},
        {"due in 999 days", "702110", hoje.addDays(999).toString(u"dd/MM/yyyy"), nullptr},
    };
    for (const Caso& c : casos) {
        executa(QStringLiteral("DELETE FROM QVR_SERVICOS"));
        executa(QStringLiteral("UPDATE QVR_EMPRESAS SET CODIGO_SAP='%1', SAP_TIPO_ORDEM='ZOR' WHERE IDEMPRESA=1").arg(QLatin1String(c.codigo)));
        ordem(eoVisitaSolicitada, soAtendido, 0, 0, 0, 99);
        const long id = long(valor(dbs.business(), QStringLiteral("SELECT MAX(ID_SAT) FROM QVR_SERVICOS")).toLongLong());
        mensagens::clear();
        bool dialogo = false;
        if (!c.recusa)
            mensagens::onNextModal(QStringLiteral("frmFatBaaN"), [&](QDialog* d) {
                dialogo = true;
                clica(d->findChild<QPushButton*>(QStringLiteral("cmdCancelar")));
            });
        auto* f = abre(id, 0);
        f->cboCodServico->setCurrentIndex(3);
        f->txtVencto->setText(c.vencimento);
        f->cmdBaaN_Click();
        EXPECT_EQ(dialogo, !c.recusa) << c.nome;
        if (c.recusa) {
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.recusa)) << c.nome;
            EXPECT_EQ(mensagens::last().style & vbCritical, vbCritical) << c.nome;
        }
        // Cancelled in the ERP dialog or refused: nothing billed, the editor stays.
        EXPECT_FALSE(fechou()) << c.nome;
        EXPECT_EQ(coluna("FATURADO", id).toLongLong(), 0) << c.nome;
        EXPECT_EQ(mensagens::pendingModals(), 0) << c.nome;
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PassosOS, ErpOrderCodeTypedByHand)
{
    ordem(eoVisitaSolicitada, soAtendido, 0, 0, 0, 99);
    executa(QStringLiteral("UPDATE QVR_SERVICOS SET CODIGO_ERP='OLD1'"));
    struct Caso {
        const char* nome;
        bool erp;
        long direitos;
        std::optional<QString> resposta; // nothing: cancelled
        const char* gravado;
        const char* rotulo;
        bool perguntou;
    };
    const Caso casos[] = {
        {"8 characters", true, 65535, QStringLiteral(" SO4417XY "), "SO4417XY", "OV=SO4417XY", true},
        {"9 characters", true, 65535, QStringLiteral("SO4417XYZ"), "SO4417XY", "OV=SO4417XY", true},
        {"cancelled", true, 65535, std::nullopt, "SO4417XY", "OV=SO4417XY", true},
        {"quote", true, 65535, QStringLiteral("O'1"), "O'1", "OV=O'1", true},
        {"empty", true, 65535, QString(), "", "Sem OV", true},
        {"no ERP hand-over", false, 65535, QStringLiteral("X1"), "", "Sem OV", false},
        {"without right 12", true, 8, QStringLiteral("X1"), "", "Sem OV", false},
    };
    auto* f = abre(1, 0);
    EXPECT_EQ(f->lblOVBaaN->text(), "OV=OLD1");
    for (const Caso& c : casos) {
        bolERPBaaN = c.erp;
        lngDireitosUsuario = c.direitos;
        mensagens::clear();
        if (c.resposta)
            mensagens::queueInput(*c.resposta);
        else
            mensagens::queueInputCancel();
        QTest::mouseDClick(f->lblOVBaaN, Qt::LeftButton);
        EXPECT_EQ(!mensagens::shown().isEmpty() && mensagens::shown().first().prompt == "Digite a Ordem de Venda do SAP:", c.perguntou)
            << c.nome;
        if (!c.perguntou)
            mensagens::clear();
        EXPECT_EQ(coluna("CODIGO_ERP").toString().trimmed(), QString::fromLatin1(c.gravado)) << c.nome;
        EXPECT_EQ(f->lblOVBaaN->text(), QString::fromLatin1(c.rotulo)) << c.nome;
    }
    bolERPBaaN = true;
    lngDireitosUsuario = 65535;
    mensagens::queueInput(QStringLiteral("SO4417XYZ"));
    QTest::mouseDClick(f->lblOVBaaN, Qt::LeftButton);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Código inválido !!!"));
    // The order read again inside the code's transaction fails: no code stands, and the user is told.
    const QString antes = coluna("CODIGO_ERP").toString();
    {
        LeituraNegadaNoComando negada(dbs.business(), QStringLiteral("PASSAGEM_TOKEN FROM QVR_SERVICOS WHERE"), {QStringLiteral("QVR_SERVICOS")});
        mensagens::queueInput(QStringLiteral("NOVA1"));
        QTest::mouseDClick(f->lblOVBaaN, Qt::LeftButton);
    }
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Não foi possível gravar a Ordem de Venda SAP desta Ordem de Serviço: nada foi gravado."));
    EXPECT_EQ(coluna("CODIGO_ERP").toString(), antes);
    EXPECT_EQ(f->lblOVBaaN->text(), "Sem OV");
}

TEST_F(PassosOS, InvoiceProgramOpensTheOrdersInvoice)
{
    const QString saida = pasta.filePath(QStringLiteral("argumentos.txt"));
    QFile programa(pasta.filePath(QStringLiteral("Gestrix_NFs.exe")));
    ASSERT_TRUE(programa.open(QIODevice::WriteOnly));
    programa.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n").arg(saida).toUtf8());
    programa.close();
    programa.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    auto argumentos = [&] {
        QFile f(saida);
        for (int i = 0; i < 100 && !(f.exists() && f.size() > 0); ++i)
            QTest::qWait(20);
        if (!f.open(QIODevice::ReadOnly))
            return QStringList();
        QStringList l = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        f.close();
        f.remove();
        return l;
    };
    for (const char* nf : {"BAAN", "", "4477"}) {
        executa(QStringLiteral("DELETE FROM QVR_SERVICOS"));
        ordem(eoVisitaSolicitada, soAtendido, 0, 0, 0, 99);
        const long id = long(valor(dbs.business(), QStringLiteral("SELECT MAX(ID_SAT) FROM QVR_SERVICOS")).toLongLong());
        executa(QStringLiteral("UPDATE QVR_SERVICOS SET FATURADO=1, NOTA_FISCAL='%1'").arg(QLatin1String(nf)));
        auto* f = abre(id, 0);
        const bool link = QLatin1String(nf) == QLatin1String("4477");
        EXPECT_EQ(f->lblNotaFiscal->cursor().shape(), link ? Qt::WhatsThisCursor : Qt::ArrowCursor) << nf;
        QTest::mouseClick(f->lblNotaFiscal, Qt::LeftButton);
        if (link)
            EXPECT_EQ(argumentos(), (QStringList{QStringLiteral(" 1, 1"), QStringLiteral(", NFE=4477")}));
        else
            EXPECT_FALSE(QFile::exists(saida)) << nf;
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
