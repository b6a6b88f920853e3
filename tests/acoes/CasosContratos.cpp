// The cases of the rules over the table of actions (CasosAcoes.h): contracts: the list's steps and deletion, negotiation, models, the pro-rata charge.
#include "CasosAcoes.h"
#include "ConsultaFeita.h"

#include "contracts/franchise/frmContratoAnexo.h"
#include "contracts/franchise/frmContratoServico.h"
#include "contracts/registry/modContratos.h"
#include "portal/gateways/frmLocalizaController.h"


namespace {

using namespace acoes;

// A running monitoring contract of `empresa` (in both roles) with one gateway item, begun six months
// ago, as its editor loads it; `colunas` and `valores` add what a case needs of it.
long contratoMonitorado(Mundo& m, long numero, long empresa, const QString& colunas, const QString& valores)
{
    const QDateTime inicio = rt::DataHora(QDate::currentDate().addMonths(-6));
    const auto d = [](const QDateTime& t) { return FormatDateSQL(t, 2, true); };
    return m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, "
                                    "IDEMPRESA_INST, DATA_INICIO_CONT, DATA_FINAL_CONT, DATA_BASE_REAJ, DATA_RESCISAO_CONT, "
                                    "DESCRICAO_CONT, PLANO_CONT, QTDE_ITEM_1, TIPO_SERV_ITEM_1, PRECO_ADESAO_ITEM_1, "
                                    "PRECO_MENSAL_ITEM_1, TOTAL_MENSAL, TOTAL_ADESAO, CONTROLLERID, ID_PESSOA_CONTATO, ")
                     + colunas + QStringLiteral(") VALUES (") + n(numero) + QStringLiteral(", 0, 0, ") + n(empresa) + QStringLiteral(", ")
                     + n(empresa) + QStringLiteral(", ") + d(inicio) + QStringLiteral(", ") + d(inicio.addYears(3)) + QStringLiteral(", ")
                     + d(inicio) + QStringLiteral(", ") + d(rt::DataHora(QDate(2030, 1, 1)))
                     + U(", 'Monitoração', 1, 1, 1, 450, 120.5, 120.5, 450, 0, 0, ") + valores + u')');
}

// The pro-rata charge a rectified monitoring contract offers after its save: charged from the
// contract as it stands inside the charge's transaction, so the days another workstation charged
// meanwhile are never billed twice.
CasoAcao cobrancaProRata()
{
    CasoAcao k;
    k.acao = QStringLiteral("prorata");
    const QDateTime ultima = rt::DataHora(QDate::currentDate().addMonths(-1));
    const QDateTime outraCobranca = rt::DataHora(QDate::currentDate().addDays(-3));
    k.semeia = [ultima](Mundo& m) {
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        m.negocio(U("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico) VALUES ('Telemedição com gateway')"));
        BuscaTiposServicos(ConsultaFeita());
        const auto contrato = [&](long numero) {
            return contratoMonitorado(m, numero, m.id[QStringLiteral("acme")], QStringLiteral("DATA_ULT_FATURA"),
                                      FormatDateSQL(ultima, 2, true));
        };
        contrato(80);
        m.id[QStringLiteral("contrato")] = contrato(81);
    };
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("contrato")]); };
    // Another workstation charged the contract up to three days ago while the question was up.
    k.muda = [onde, outraCobranca](Mundo& m) {
        m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET DATA_ULT_FATURA=") + FormatDateSQL(outraCobranca, 2, true) + onde(m));
        m.outraFaz(Banco::Negocio, QStringLiteral("INSERT INTO QVR_FATCONTRATOS (NUM_CONTRATO, NUM_ANEXO, ID_EMPRESA, VALOR_REAL, "
                                                  "INICIO_PERIODO, FINAL_PERIODO) VALUES (81, 0, ")
                                       + n(m.id[QStringLiteral("acme")]) + QStringLiteral(", 100, ") + data(2000, 1, 1) + QStringLiteral(", ")
                                       + FormatDateSQL(outraCobranca, 2, true) + u')');
    };
    k.confere = [outraCobranca](Mundo& m) {
        const QStringList linhas = m.linhas(Banco::Negocio, QStringLiteral("SELECT INICIO_PERIODO FROM QVR_FATCONTRATOS WHERE NUM_CONTRATO=81 "
                                                                           "ORDER BY ID_REG_FAT"));
        ASSERT_EQ(linhas.size(), 2);
        EXPECT_EQ(linhas.at(1).left(10), rt::Format(outraCobranca.addDays(1), u"dd/mm/yyyy"));
    };
    // Another workstation's charge lands between the read and the write, as a server's isolation lets
    // it: a trigger moves the last invoice date when this charge writes its invoice row.
    k.desvios = {{"charged while this charge ran",
                  [onde](Mundo& m) {
                      ExecutaNoArquivo(QDir(m.dbs.folder()).filePath(QStringLiteral("business.db")),
                                       QStringLiteral("CREATE TRIGGER outra_cobranca AFTER INSERT ON QVR_FATCONTRATOS BEGIN "
                                                      "UPDATE QVR_CONTRATOS SET DATA_ULT_FATURA='")
                                           + QDate::currentDate().addDays(30).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00'")
                                           + onde(m)
                                           + QStringLiteral("; END"));
                  },
                  U("Outro usuário cobrou o contrato 81 enquanto esta cobrança era feita")}};
    k.age = [](Mundo&, const std::function<void()>& outra) {
        naPergunta(U("Deseja cobrar mensalidade pró-rata ?"), outra);
        mensagens::queueAnswer(vbYes);
        noModal(
            QStringLiteral("frmContratoMonit"),
            [&](QDialog* d) {
                auto* f = qobject_cast<frmContratoMonit*>(d);
                f->Form_Activate();
                f->cmdRetificar_Click();
                f->txtMensal[0]->setText(QStringLiteral("150"));
                f->CalculaTotais();
                f->cmdSalvar_Click();
            },
            [] { ExibeFormContratoMonit(81); });
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>{contrato}"),
                  QStringLiteral("N:SELECT * FROM QVR_FATCONTRATOS WHERE NUM_CONTRATO<>81")};
    return k;
}

// The company's contract window: two running contracts of Acme with their gateways, and a third
// without one.
void semeiaContratosDaEmpresa(Mundo& m)
{
    m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
    strEmailGerencia = strEmailUsuario; // management: the billing status is open to this user
    const QString inicio = data(2024, 3, 1);
    const auto contrato = [&](long numero, long gw, int cobranca) {
        return m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, "
                                        "IDEMPRESA_INST, DATA_INICIO_CONT, DATA_FINAL_CONT, DATA_RESCISAO_CONT, TOTAL_MENSAL_REAJ, "
                                        "DESCRICAO_CONT, CONTROLLERID, BLOQUEIO, STATUS_COBRANCA, FAT_ULT3MESES) VALUES (")
                         + n(numero) + QStringLiteral(", 0, 0, ") + n(m.id[QStringLiteral("acme")]) + QStringLiteral(", ")
                         + n(m.id[QStringLiteral("acme")]) + QStringLiteral(", ") + inicio + QStringLiteral(", ") + data(2031, 1, 1)
                         + QStringLiteral(", ") + data(2030, 1, 1) + QStringLiteral(", 100, 'Loja ") + n(numero) + QStringLiteral("', ")
                         + n(gw) + QStringLiteral(", 0, ") + n(cobranca) + QStringLiteral(", 0)"));
    };
    m.id[QStringLiteral("c42")] = contrato(42, 501, 0);
    m.id[QStringLiteral("c43")] = contrato(43, 502, 1);
    m.id[QStringLiteral("c45")] = contrato(45, 0, 0);
    for (const char* gw : {"501", "502"})
        m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, CONTROLLERNAME, BLOQUEIO, ID_CONTRATO) VALUES (") + QLatin1String(gw)
                 + QStringLiteral(", 'GW', 0, 0)"));
}

// Opens the company's contract window on Acme with the row the user clicks current in `coluna`: the
// contract seeded under `chave`, found by its key as the user finds it by its place in the list, so
// that a number another workstation gave it is no other row.
frmContratos* janelaDeContratos(Mundo& m, const QString& chave, int coluna)
{
    auto* f = Forms::get<frmContratos>(QStringLiteral("frmContratos"));
    EXPECT_NE(f, nullptr);
    f->RecebeIdEmpresaContratos(m.id[QStringLiteral("acme")]);
    f->Form_Activate();
    for (int r = 0; r < f->linhas().size(); ++r)
        if (f->linhas()[r].IDContrato == m.id[chave])
            f->grid()->view()->setCurrentIndex(f->grid()->modelo()->index(f->grid()->modelo()->linhaDoRegistro(r), coluna));
    return f;
}

CasoAcao contratoExcluido()
{
    CasoAcao k;
    k.acao = QStringLiteral("contratos.lista.excluir");
    k.semeia = semeiaContratosDaEmpresa;
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("c45")]); };
    k.muda = [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET DESCRICAO_CONT='Outra'") + onde(m)); };
    k.confere = [onde](Mundo& m) { EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS") + onde(m)), QStringLiteral("0")); };
    k.desvios = {
        {"an invoice added",
         [](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("INSERT INTO QVR_FATCONTRATOS (NUM_CONTRATO, NUM_ANEXO, VALOR_REAL) VALUES (45, 0, 95)"));
         },
         U("O Contrato 045 não pode ser excluído: ainda tem faturas.")},
        excluido(Banco::Negocio, QStringLiteral("QVR_CONTRATOS"), onde, "O Contrato 045 foi excluído por outro usuário: nada foi excluído."),
    };
    // A dependant another workstation stores after the window's own check and before the row goes, as a
    // server's isolation lets it: a trigger adds it when this deletion deletes the row, so that only the
    // check made inside the deletion's transaction can see it.
    const struct {
        const char* nome;
        const char* insere;
        const char* resta;
    } dependentes[] = {
        {"an invoice stored after the check", "INSERT INTO QVR_FATCONTRATOS (NUM_CONTRATO, NUM_ANEXO, VALOR_REAL) VALUES (45, 0, 95)",
         "faturas"},
        {"a service order stored after the check", "INSERT INTO QVR_SERVICOS (NUMERO, ID_EMPRESA, IDCONTRATO) VALUES (900, 0, OLD.ID_CONTRATO)",
         "ordens de serviço"},
        {"an annex stored after the check",
         "INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, DESCRICAO_CONT) VALUES (45, 1, 2, 'Anexo')", "anexos"},
        {"a ledger movement stored after the check",
         "INSERT INTO QVR_CONTAS_CORRENTES (IDEMPRESA, NUM_CONTRATO, NUM_ANEXO, VALOR_MOV) VALUES (0, 45, 0, 95)",
         "movimentos de conta corrente"},
    };
    for (const auto& d : dependentes)
        k.desvios << Desvio{d.nome,
                            [insere = QString::fromUtf8(d.insere)](Mundo& m) {
                                ExecutaNoArquivo(QDir(m.dbs.folder()).filePath(QStringLiteral("business.db")),
                                                 QStringLiteral("CREATE TRIGGER outro_dependente AFTER DELETE ON QVR_CONTRATOS WHEN OLD.ID_CONTRATO=")
                                                     + n(m.id[QStringLiteral("c45")]) + QStringLiteral(" BEGIN ") + insere
                                                     + QStringLiteral("; END"));
                            },
                            U("O Contrato 045 não pode ser excluído: ainda tem ") + QString::fromUtf8(d.resta) + u'.'};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        frmContratos* f = janelaDeContratos(m, QStringLiteral("c45"), 0);
        naPergunta(U("Deseja excluir Contrato 045"), outra);
        mensagens::queueAnswer(vbYes);
        f->cmdExcluir_Click();
        Forms::unload(QStringLiteral("frmContratos"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>{c45}"), QStringLiteral("P:SELECT * FROM CONTROLLERS")};
    return k;
}

// The double-click steps of the "Status" and "Cobrança" columns: the next value computed from what the
// list shows, written only over a row that still holds what the list read.
CasoAcao passoDoContrato(bool cobranca)
{
    CasoAcao k;
    k.acao = cobranca ? QStringLiteral("contratos.lista.cobranca") : QStringLiteral("contratos.lista.bloqueio");
    const QString coluna = cobranca ? QStringLiteral("STATUS_COBRANCA") : QStringLiteral("BLOQUEIO");
    k.semeia = semeiaContratosDaEmpresa;
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("c42")]); };
    k.muda = [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET DESCRICAO_CONT='Outra'") + onde(m)); };
    k.confere = [onde, coluna, cobranca](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM QVR_CONTRATOS") + onde(m)), QStringLiteral("1"));
        if (!cobranca)
            EXPECT_EQ(m.le(Banco::Portal, QStringLiteral("SELECT BLOQUEIO FROM CONTROLLERS WHERE CONTROLLERID=501")), QStringLiteral("1"));
    };
    const QString aviso = cobranca ? U("O status de cobrança deste contrato foi alterado por outro usuário: nada foi gravado.")
                                   : U("O bloqueio do gateway 501 foi alterado por outro usuário: nada foi gravado.");
    k.desvios = {
        {"stepped meanwhile",
         [onde, coluna](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET ") + coluna + QStringLiteral("=2") + onde(m)); },
         aviso},
        {"deleted", [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_CONTRATOS") + onde(m)); },
         cobranca ? U("Este contrato foi excluído por outro usuário: nada foi gravado.") : aviso},
    };
    k.age = [cobranca](Mundo& m, const std::function<void()>& outra) {
        frmContratos* f = janelaDeContratos(m, QStringLiteral("c42"), cobranca ? 9 : 5);
        outra();
        f->GridEX1_DblClick();
        Forms::unload(QStringLiteral("frmContratos"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>{c42}"),
                  QStringLiteral("P:SELECT * FROM CONTROLLERS WHERE CONTROLLERID<>501")};
    return k;
}

// A negotiation registered on a contract goes to the contract as it stands; a contract deleted
// meanwhile is told, and nothing is written.
CasoAcao negociacaoDoContrato()
{
    CasoAcao k;
    k.acao = QStringLiteral("contrato.negocia");
    k.semeia = [](Mundo& m) {
        ordensDeServico(m);
        m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, IDEMPRESA_INST, CONTROLLERID, NUM_CONTRATO_CONT, "
                                 "NUM_ANEXO_CONT, TIPO_CONTRATO, VALOR_NEGOCIADO) VALUES (")
                  + n(m.id[QStringLiteral("sol")]) + QStringLiteral(", ") + n(m.id[QStringLiteral("sol")]) + QStringLiteral(", 0, 78, 0, 0, 12)"));
    };
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("contrato")]); };
    k.muda = [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET NUM_ANEXO_CONT=3") + onde(m)); };
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT NUM_ANEXO_CONT, VALOR_NEGOCIADO, RTRIM(OBSERVACAO_NEGOCIACAO) FROM QVR_CONTRATOS") + onde(m)),
                  QStringList{QStringLiteral("3|950|acordo")});
    };
    k.desvios = {excluido(Banco::Negocio, QStringLiteral("QVR_CONTRATOS"), onde, "Este contrato foi excluído por outro usuário: nada foi gravado.")};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* f = Forms::get<frmNegociaContrato>(QStringLiteral("frmNegociaContrato"));
        ASSERT_NE(f, nullptr);
        f->DefineContrato(m.id[QStringLiteral("contrato")]);
        outra();
        f->txtValorNegociado->setText(QStringLiteral("950,00"));
        f->txtDataBase->setText(QStringLiteral("01/06/2024"));
        f->cboAutor->setCurrentIndex(0);
        f->txtObs->setPlainText(QStringLiteral("acordo"));
        f->cmdSalvar_Click();
        Forms::unload(QStringLiteral("frmNegociaContrato"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>{contrato}")};
    return k;
}

// The same negotiation on the road a person takes: the monitoring contract's editor loaded (it keeps
// the negotiated value and base date it read), another workstation acts, then the double click on the
// monthly total opens the negotiation with the editor's copy; the user writes only a note.
CasoAcao negociacaoPeloEditor()
{
    CasoAcao k = negociacaoDoContrato();
    k.caminho = QStringLiteral("contracts/registry/modTelaContrato.cpp:NegociaValorContrato");
    k.semeia = [](Mundo& m) {
        m.id[QStringLiteral("sol")] = m.empresa(QStringLiteral("Sol"));
        m.negocio(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_Email, AUT_STATUS) VALUES ('ANA', 'ana@q.com', 1)"));
        m.negocio(U("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico) VALUES ('Telemedição com gateway')"));
        BuscaTiposServicos(ConsultaFeita());
        const auto contrato = [&](long numero) {
            return contratoMonitorado(m, numero, m.id[QStringLiteral("sol")], QStringLiteral("VALOR_NEGOCIADO, DATABASE_NEGOCIADA"),
                                      QStringLiteral("500, ") + data(2024, 6, 1));
        };
        contrato(78);
        m.id[QStringLiteral("contrato")] = contrato(77);
    };
    // The editor hands the number and annex it shows, checked by the save: the other workstation's
    // change here is one the negotiation does not rely on.
    k.muda = [](Mundo& m) {
        m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET DESCRICAO_CONT='da outra' WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("contrato")]));
    };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT RTRIM(DESCRICAO_CONT), VALOR_NEGOCIADO, RTRIM(OBSERVACAO_NEGOCIACAO) FROM QVR_CONTRATOS "
                                                          "WHERE ID_CONTRATO=")
                                               + n(m.id[QStringLiteral("contrato")])),
                  QStringList{QStringLiteral("da outra|500|acordo")});
    };
    k.age = [](Mundo&, const std::function<void()>& outra) {
        noEditorMonitorado(77, [&](frmContratoMonit* f) {
            // The monthly total answers its double click once the contract is being rectified.
            f->cmdRetificar_Click();
            outra();
            noModal(
                QStringLiteral("frmNegociaContrato"),
                [&](QDialog* n) {
                    auto* g = qobject_cast<frmNegociaContrato*>(n);
                    g->cboAutor->setCurrentIndex(0);
                    g->txtObs->setPlainText(QStringLiteral("acordo"));
                    g->cmdSalvar_Click();
                },
                [&] { f->TotalMensal_DblClick(); });
        });
    };
    return k;
}

// A negotiation asked for on a contract not stored yet: a new monitoring contract of the company in its
// editor, the monthly total double-clicked before "&Salvar". The negotiation belongs to a stored
// contract, so its save refuses and tells; the editor is left unsaved and nothing is written, whatever
// another workstation changed meanwhile.
CasoAcao negociacaoDeContratoNovo()
{
    CasoAcao k;
    k.acao = QStringLiteral("contrato.negocia");
    k.caminho = QStringLiteral("contracts/registry/modTelaContrato.cpp:NegociaValorContrato");
    k.entrada = QStringLiteral("contrato ainda não gravado");
    k.semeia = [](Mundo& m) {
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        m.contato(m.id[QStringLiteral("acme")], QStringLiteral("Bia"), true);
        m.negocio(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_Email, AUT_STATUS) VALUES ('ANA', 'ana@q.com', 1)"));
        m.negocio(U("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico) VALUES ('Telemedição com gateway')"));
        BuscaTiposServicos(ConsultaFeita());
        m.id[QStringLiteral("contrato")] = contratoMonitorado(m, 78, m.id[QStringLiteral("acme")], QStringLiteral("VALOR_NEGOCIADO, DATABASE_NEGOCIADA"),
                                                              QStringLiteral("500, ") + data(2024, 6, 1));
    };
    const auto empresa = [](Mundo& m) { return QStringLiteral(" WHERE IDEMPRESA=") + n(m.id[QStringLiteral("acme")]); };
    k.muda = [empresa](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_TELEFONE='(19) 1234-5678'") + empresa(m)); };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE ID_CONTRATO<>") + n(m.id[QStringLiteral("contrato")])),
                  QStringLiteral("0"));
        EXPECT_TRUE(avisado(U("Salve o contrato antes de registrar uma negociação."))) << mensagensMostradas().toStdString();
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* janela = Forms::get<frmContratos>(QStringLiteral("frmContratos"));
        ASSERT_NE(janela, nullptr);
        janela->RecebeIdEmpresaContratos(m.id[QStringLiteral("acme")]);
        janela->Form_Activate();
        noModal(
            QStringLiteral("frmContratoMonit"),
            [&](QDialog* d) {
                auto* f = qobject_cast<frmContratoMonit*>(d);
                f->Form_Activate();
                noModal(
                    QStringLiteral("frmNegociaContrato"),
                    [&](QDialog* n) {
                        auto* g = qobject_cast<frmNegociaContrato*>(n);
                        // The negotiation is up on the editor's contract: the other workstation acts.
                        outra();
                        g->cboAutor->setCurrentIndex(0);
                        g->txtValorNegociado->setText(QStringLiteral("950,00"));
                        g->txtObs->setPlainText(QStringLiteral("acordo"));
                        g->cmdSalvar_Click();
                        if (n->isVisible())
                            n->reject();
                    },
                    [&] { f->TotalMensal_DblClick(); });
                if (d->isVisible())
                    d->reject();
            },
            [&] { QTest::mouseClick(janela->findChild<QPushButton*>(QStringLiteral("cmdContMonitoracao")), Qt::LeftButton); });
        Forms::unload(QStringLiteral("frmContratos"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTRATOS"), QStringLiteral("N:SELECT * FROM QVR_EMPRESAS WHERE IDEMPRESA<>{acme}")};
    return k;
}

// Three service types, and two models ("Vizinho", "Parceiro") pricing the first two of them.
void semeiaModelos(Mundo& m)
{
    m.id[QStringLiteral("t1")] = m.negocio(U("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico) VALUES ('Telemedição com gateway')"));
    m.id[QStringLiteral("t2")] = m.negocio(U("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico) VALUES ('Relatório mensal')"));
    // A type the model has no price for yet: the save gives it its row.
    m.id[QStringLiteral("t3")] = m.negocio(U("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico) VALUES ('Visita técnica')"));
    for (const char* nome : {"Vizinho", "Parceiro"}) {
        const long modelo = m.negocio(QStringLiteral("INSERT INTO QVR_MODELOSCONTRATOS (Descr_Mod_Contrato, ATIVO, ORDEM, PRESTA_SUPORTE, "
                                                     "RECEBE_COMISSAO) VALUES ('")
                                      + QLatin1String(nome) + QStringLiteral("', 1, 5, 0, 0)"));
        for (const char* tipo : {"t1", "t2"}) {
            const long preco = m.negocio(QStringLiteral("INSERT INTO QVR_PRECOSCONTRATOS (ID_ModeloContrato, CodigoServico, Taxa_Adesao, "
                                                        "Nota_Fiscal, Valor_Mensalidade) VALUES (")
                                         + n(modelo) + QStringLiteral(", ") + n(m.id[QLatin1String(tipo)])
                                         + (qstrcmp(tipo, "t1") == 0 ? QStringLiteral(", 10, 10, 10)") : QStringLiteral(", 20, 20, 20)")));
            m.id[QLatin1String(nome) + QLatin1String(tipo)] = preco;
        }
        m.id[QLatin1String(nome)] = modelo;
    }
    BuscaTiposServicos(ConsultaFeita());
}

// A contract model's "Salvar" writes only the prices the user changed, over the price rows as they
// stand: another workstation's price of another service stays; a model or price row deleted
// meanwhile is told, and nothing of the save is kept.
CasoAcao modeloDeContrato()
{
    CasoAcao k;
    k.acao = QStringLiteral("contratos.modelos.salvar");
    k.semeia = semeiaModelos;
    const auto preco = [](Mundo& m, const char* tipo) { return QStringLiteral(" WHERE ID_PrecoContrato=") + n(m.id[QStringLiteral("Parceiro") + QLatin1String(tipo)]); };
    k.muda = [preco](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_PRECOSCONTRATOS SET Valor_Mensalidade=25") + preco(m, "t2")); };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT CodigoServico, Taxa_Adesao, Valor_Mensalidade FROM QVR_PRECOSCONTRATOS "
                                                          "WHERE ID_ModeloContrato=")
                                               + n(m.id[QStringLiteral("Parceiro")]) + QStringLiteral(" ORDER BY CodigoServico")),
                  (QStringList{n(m.id[QStringLiteral("t1")]) + QStringLiteral("|10|12"), n(m.id[QStringLiteral("t2")]) + QStringLiteral("|20|25"),
                               n(m.id[QStringLiteral("t3")]) + QStringLiteral("|0|0")}));
    };
    k.desvios = {
        {"model deleted",
         [](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_MODELOSCONTRATOS WHERE ID_ModeloContrato=") + n(m.id[QStringLiteral("Parceiro")]));
         },
         U("Este modelo de contrato foi excluído por outro usuário: nada foi gravado.")},
        {"price row deleted", [preco](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_PRECOSCONTRATOS") + preco(m, "t1")); },
         U("Os preços deste modelo de contrato foram excluídos por outro usuário: nada foi gravado.")},
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* f = Forms::get<frmModContratos>(QStringLiteral("frmModContratos"));
        ASSERT_NE(f, nullptr);
        f->Form_Activate();
        f->cboModContrato->setCurrentIndex(RetornaModContratoIndex(f, m.id[QStringLiteral("Parceiro")]));
        ASSERT_EQ(f->modeloAtual(), m.id[QStringLiteral("Parceiro")]);
        outra();
        int linha = -1;
        for (int i = 0; i < arrTiposServicos.size(); ++i)
            if (arrTiposServicos[i].IDTipoServico == m.id[QStringLiteral("t1")])
                linha = i;
        ASSERT_GE(linha, 0);
        f->GridPrecos->setRegistroAtual(linha);
        f->txtMensalidade->setText(QStringLiteral("12,00"));
        ASSERT_TRUE(f->AplicaPrecosLinha());
        f->cmdSalvar_Click();
        Forms::unload(QStringLiteral("frmModContratos"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_MODELOSCONTRATOS WHERE ID_ModeloContrato<>{Parceiro}"),
                  QStringLiteral("N:SELECT * FROM QVR_PRECOSCONTRATOS WHERE ID_ModeloContrato<>{Parceiro}")};
    return k;
}

// "Novo" of the contract models: the model named in the input box is a new row, whatever another
// workstation changed meanwhile in the model shown; the other models and their prices stay.
CasoAcao modeloNovo()
{
    CasoAcao k;
    k.acao = QStringLiteral("contratos.modelos.novo");
    k.semeia = semeiaModelos;
    k.muda = [](Mundo& m) {
        m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_MODELOSCONTRATOS SET Descr_Mod_Contrato='Parceiro Sul', ORDEM=9 "
                                                  "WHERE ID_ModeloContrato=")
                                       + n(m.id[QStringLiteral("Parceiro")]));
    };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT Descr_Mod_Contrato, ATIVO, ORDEM FROM QVR_MODELOSCONTRATOS ORDER BY ID_ModeloContrato")),
                  (QStringList{QStringLiteral("Vizinho|1|5"), QStringLiteral("Parceiro Sul|1|9"), QStringLiteral("Modelo Novo|1|0")}));
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* f = Forms::get<frmModContratos>(QStringLiteral("frmModContratos"));
        ASSERT_NE(f, nullptr);
        f->Form_Activate();
        f->cboModContrato->setCurrentIndex(RetornaModContratoIndex(f, m.id[QStringLiteral("Parceiro")]));
        outra();
        mensagens::queueInput(QStringLiteral("Modelo Novo"));
        f->cmdNovo_Click();
        Forms::unload(QStringLiteral("frmModContratos"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_MODELOSCONTRATOS WHERE ID_ModeloContrato={Vizinho}"),
                  QStringLiteral("N:SELECT * FROM QVR_PRECOSCONTRATOS")};
    return k;
}

// Franchise 120 of "Sul" (model 3, whose gateway line costs 300,00 / 95,00; model 4's costs 400,00 /
// 120,00) with its annex 1 for the client "Pao", and another company's monitoring contract 130.
void semeiaFranquia(Mundo& m)
{
    m.id[QStringLiteral("sul")] = m.empresa(QStringLiteral("Sul"));
    m.id[QStringLiteral("pao")] = m.empresa(QStringLiteral("Pao"));
    m.id[QStringLiteral("norte")] = m.empresa(QStringLiteral("Norte"));
    const long tipo = m.negocio(U("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico) VALUES ('Telemedição com gateway')"));
    BuscaTiposServicos(ConsultaFeita());
    for (const char* preco : {"3, %1, 300, 0, 95", "4, %1, 400, 0, 120"})
        m.negocio(QStringLiteral("INSERT INTO QVR_PRECOSCONTRATOS (ID_ModeloContrato, CodigoServico, Taxa_Adesao, Nota_Fiscal, Valor_Mensalidade) "
                                 "VALUES (")
                  + QString::fromLatin1(preco).arg(tipo) + u')');
    const QDateTime inicio = rt::DataHora(QDate::currentDate().addYears(-1));
    const auto linha = [&](long numero, long anexo, int tipoContrato, const char* empresa, const char* instalacao, const QString& extra) {
        return m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, "
                                        "IDEMPRESA_INST, DATA_INICIO_CONT, DATA_FINAL_CONT, DATA_BASE_REAJ, DATA_RESCISAO_CONT, "
                                        "DESCRICAO_CONT, INDICE_REAJUSTE_CONT, FREQUENCIA_REAJUSTE_CONT, QTDE_ITEM_1, TIPO_SERV_ITEM_1, "
                                        "PRECO_ADESAO_ITEM_1, PRECO_MENSAL_ITEM_1, TOTAL_MENSAL, TOTAL_MENSAL_REAJ, Modelo_Contrato) VALUES (")
                         + n(numero) + QStringLiteral(", ") + n(anexo) + QStringLiteral(", ") + n(tipoContrato) + QStringLiteral(", ")
                         + n(m.id[QLatin1String(empresa)]) + QStringLiteral(", ") + n(instalacao ? m.id[QLatin1String(instalacao)] : 0)
                         + QStringLiteral(", ") + data(inicio.date().year(), inicio.date().month(), inicio.date().day()) + QStringLiteral(", ")
                         + data(inicio.date().year() + 5, 1, 1) + QStringLiteral(", ")
                         + data(inicio.date().year(), inicio.date().month(), inicio.date().day()) + QStringLiteral(", ") + data(2030, 1, 1)
                         + QStringLiteral(", ") + extra + u')');
    };
    m.id[QStringLiteral("f120")] = linha(120, 0, tcFranquia, "sul", nullptr, QStringLiteral("'Franquia Sul', 1, 1, 0, 0, 0, 0, 0, 0, 3"));
    linha(120, 1, tcAnexo, "sul", "pao", QStringLiteral("'Anexo 1', 1, 1, 1, ") + n(tipo) + QStringLiteral(", 300, 95, 95, 95, 3"));
    linha(130, 0, tcMonitoracao, "norte", "norte", QStringLiteral("'Loja Norte', 1, 1, 1, ") + n(tipo) + QStringLiteral(", 300, 95, 95, 95, 3"));
}

// The contracts window's "&Anexos" (or "&Serviços") pressed and the editor it opens saved with one
// gateway line.
void salvaAnexoNovo(QWidget* janela, bool servicos)
{
    const QString editor = servicos ? QStringLiteral("frmContratoServico") : QStringLiteral("frmContratoAnexo");
    mensagens::onNextModal(editor, [&](QDialog* d) {
        auto* f = qobject_cast<Form*>(d);
        QMetaObject::invokeMethod(f, "Form_Activate", Qt::DirectConnection);
        if (servicos)
            qobject_cast<frmContratoServico*>(f)->txtQtde[0]->setText(QStringLiteral("1"));
        else
            qobject_cast<frmContratoAnexo*>(f)->cboServico[0]->setCurrentIndex(1);
        QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("cmdSalvar")), Qt::LeftButton);
        if (Forms::isLoaded(editor))
            f->unload();
    });
    QTest::mouseClick(janela->findChild<QPushButton*>(servicos ? QStringLiteral("cmdServicos") : QStringLiteral("cmdContAnexos")), Qt::LeftButton);
}

// A new annex ("&Anexos") or special-services contract ("&Serviços") of the company's contracts window,
// on the road a person takes: the window lists the company's rows (the franchise, its model), another
// workstation acts, then the button opens the editor with the franchise as listed and the user saves
// one gateway line. The franchise rescinded, moved to another company or deleted meanwhile opens no
// editor and reserves no number under it, told; a new annex takes the franchise's model and its prices, so a model changed
// meanwhile opens no annex either, while a services contract, which takes no price from the model, is
// stored under it. The franchise's annex and the other company's contract stay as they were.
CasoAcao anexoPelaLista(bool servicos)
{
    CasoAcao k;
    k.acao = servicos ? QStringLiteral("contrato.servico.salvar") : QStringLiteral("contrato.anexo.salvar");
    k.caminho = QStringLiteral("contracts/registry/frmContratos.cpp:frmContratos::") + (servicos ? QStringLiteral("cmdServicos_Click")
                                                                                                  : QStringLiteral("cmdContAnexos_Click"));
    k.semeia = semeiaFranquia;
    const auto franquia = [](Mundo& m) { return QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("f120")]); };
    const auto outraMuda = [franquia](const QString& sets) { return [=](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET ") + sets + franquia(m)); }; };
    const QString alterado = U("O contrato de franquia 120 foi alterado por outro usuário: nada foi aberto.");
    const Desvio outroModelo{"another model", outraMuda(QStringLiteral("Modelo_Contrato=4")), alterado};
    k.muda = servicos ? outroModelo.outra : outraMuda(QStringLiteral("DESCRICAO_CONT='Franquia Sul Nova'"));
    k.confere = [servicos](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT TIPO_CONTRATO, IDEMPRESA_CONT, PRECO_ADESAO_ITEM_1, PRECO_MENSAL_ITEM_1 FROM "
                                                          "QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT>1")),
                  QStringList{n(servicos ? tcServicos : tcAnexo) + u'|' + n(m.id[QStringLiteral("sul")]) + (servicos ? QStringLiteral("|0|0") : QStringLiteral("|300|95"))})
            << mensagensMostradas().toStdString();
    };
    k.desvios = {
        {"rescinded", outraMuda(QStringLiteral("DATA_RESCISAO_CONT=") + FormatDateSQL(rt::Date().addDays(-1), 2, true)), alterado},
        {"moved to another company", [franquia](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET IDEMPRESA_CONT=") + n(m.id[QStringLiteral("norte")]) + franquia(m));
         }, alterado},
        excluido(Banco::Negocio, QStringLiteral("QVR_CONTRATOS"), franquia, "O contrato de franquia 120 foi excluído por outro usuário: nada foi aberto."),
    };
    if (!servicos)
        k.desvios << outroModelo
                  << excluido(Banco::Negocio, QStringLiteral("QVR_EMPRESAS"),
                              [](Mundo& m) { return QStringLiteral(" WHERE IDEMPRESA=") + n(m.id[QStringLiteral("sul")]); },
                              "A empresa deste contrato foi excluída por outro usuário: nada foi gravado.");
    k.age = [servicos](Mundo& m, const std::function<void()>& outra) {
        auto* janela = Forms::get<frmContratos>(QStringLiteral("frmContratos"));
        ASSERT_NE(janela, nullptr);
        janela->RecebeIdEmpresaContratos(m.id[QStringLiteral("sul")]);
        janela->Form_Activate();
        ASSERT_EQ(janela->contagemFranquias(), 1);
        outra();
        salvaAnexoNovo(janela, servicos);
        Forms::unload(QStringLiteral("frmContratos"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT<>120 OR NUM_ANEXO_CONT=1")};
    return k;
}

// The same new annex with the contracts window opened by the company editor's "Con&tratos", which hands
// the window the company it shows: the company deleted after the editor read it stores no annex, told; a
// change of the company stands beside the annex.
CasoAcao anexoPeloEditorDeEmpresa()
{
    CasoAcao k = anexoPelaLista(false);
    k.caminho = QStringLiteral("customers/records/frmEmpresasEdit.cpp:frmEmpresasEdit::cmdContratos_Click");
    const auto empresa = [](Mundo& m) { return QStringLiteral(" WHERE IDEMPRESA=") + n(m.id[QStringLiteral("sul")]); };
    k.muda = [empresa](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_TELEFONE='(19) 1234-5678'") + empresa(m)); };
    k.desvios = {excluido(Banco::Negocio, QStringLiteral("QVR_EMPRESAS"), empresa, "A empresa deste contrato foi excluída por outro usuário: nada foi gravado.")};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        noEditorDeEmpresa(m.id[QStringLiteral("sul")], [&](frmEmpresasEdit* e) {
            // The editor has read its company: the other workstation acts before the button.
            outra();
            ASSERT_TRUE(e->cmdContratos->isEnabled());
            mensagens::onNextModal(QStringLiteral("frmContratos"), [&](QDialog* d) {
                auto* janela = static_cast<frmContratos*>(d);
                janela->Form_Activate();
                // The window lists the company as it is when it opens: a franchise gone or no longer a
                // franchise by then is not offered, and the user has nothing to add an annex to.
                if (janela->contagemFranquias() == 0) {
                    janela->close();
                    return;
                }
                ASSERT_EQ(janela->contagemFranquias(), 1);
                salvaAnexoNovo(janela, false);
                janela->close();
            });
            QTest::mouseClick(e->cmdContratos, Qt::LeftButton);
        });
    };
    return k;
}

// Acme and Beta, each with its principal contact; a service type priced by model 7; Beta's monitoring
// contract 300.
void semeiaContratoNovo(Mundo& m)
{
    m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
    m.id[QStringLiteral("beta")] = m.empresa(QStringLiteral("Beta"));
    m.id[QStringLiteral("ana")] = m.contato(m.id[QStringLiteral("acme")], QStringLiteral("Ana Principal"), true);
    m.contato(m.id[QStringLiteral("beta")], QStringLiteral("Bia Beta"), true);
    const long tipo = m.negocio(U("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico) VALUES ('Telemedição com gateway')"));
    BuscaTiposServicos(ConsultaFeita());
    m.negocio(QStringLiteral("INSERT INTO QVR_PRECOSCONTRATOS (ID_ModeloContrato, CodigoServico, Taxa_Adesao, Nota_Fiscal, Valor_Mensalidade) "
                             "VALUES (7, ")
              + n(tipo) + QStringLiteral(", 450, 0, 120.5)"));
    m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, IDEMPRESA_INST, "
                             "DESCRICAO_CONT) VALUES (300, 0, 0, ")
              + n(m.id[QStringLiteral("beta")]) + QStringLiteral(", ") + n(m.id[QStringLiteral("beta")]) + QStringLiteral(", 'Loja Beta')"));
}

// A new monitoring contract or franchise from the company's contracts window ("&Monitoração",
// "&Franquia"): the editor is handed the company the window lists. The contract is stored for the
// company only while the company still exists; another workstation's change of the company stands
// beside it, and the number reserved for the editor goes back when nothing is stored.
CasoAcao contratoNovoDaEmpresa(bool franquia)
{
    CasoAcao k;
    k.acao = franquia ? QStringLiteral("contrato.franquia.salvar") : QStringLiteral("contrato.monit.salvar");
    k.caminho = QStringLiteral("contracts/registry/frmContratos.cpp:frmContratos::")
                + (franquia ? QStringLiteral("cmdContFranquia_Click") : QStringLiteral("cmdContMonitoracao_Click"));
    k.semeia = semeiaContratoNovo;
    const auto empresa = [](Mundo& m) { return QStringLiteral(" WHERE IDEMPRESA=") + n(m.id[QStringLiteral("acme")]); };
    k.muda = [empresa](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_TELEFONE='(19) 1234-5678'") + empresa(m)); };
    k.confere = [franquia](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT TIPO_CONTRATO, IDEMPRESA_CONT, ID_PESSOA_CONTATO, DESCRICAO_CONT FROM QVR_CONTRATOS "
                                                          "WHERE NUM_CONTRATO_CONT<>300")),
                  QStringList{n(franquia ? tcFranquia : tcMonitoracao) + u'|' + n(m.id[QStringLiteral("acme")]) + u'|'
                              + n(m.id[QStringLiteral("ana")]) + QStringLiteral("|Contrato Novo")})
            << mensagensMostradas().toStdString();
    };
    k.desvios = {
        excluido(Banco::Negocio, QStringLiteral("QVR_EMPRESAS"), empresa, "A empresa deste contrato foi excluída por outro usuário: nada foi gravado."),
    };
    k.age = [franquia](Mundo& m, const std::function<void()>& outra) {
        auto* janela = Forms::get<frmContratos>(QStringLiteral("frmContratos"));
        ASSERT_NE(janela, nullptr);
        janela->RecebeIdEmpresaContratos(m.id[QStringLiteral("acme")]);
        janela->Form_Activate();
        // The window has listed the company: the other workstation acts before the button.
        outra();
        const QString editor = franquia ? QStringLiteral("frmContratoFranquia") : QStringLiteral("frmContratoMonit");
        mensagens::onNextModal(editor, [&](QDialog* d) {
            auto* f = qobject_cast<Form*>(d);
            QMetaObject::invokeMethod(f, "Form_Activate", Qt::DirectConnection);
            if (auto* monit = qobject_cast<frmContratoMonit*>(f))
                monit->cboServico[0]->setCurrentIndex(1);
            f->findChild<QLineEdit*>(QStringLiteral("txtDescricao"))->setText(QStringLiteral("Contrato Novo"));
            QMetaObject::invokeMethod(f, "cmdSalvar_Click", Qt::DirectConnection);
            if (Forms::isLoaded(editor))
                f->unload();
        });
        QTest::mouseClick(janela->findChild<QPushButton*>(franquia ? QStringLiteral("cmdContFranquia") : QStringLiteral("cmdContMonitoracao")),
                          Qt::LeftButton);
        Forms::unload(QStringLiteral("frmContratos"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=300"),
                  QStringLiteral("N:SELECT * FROM QVR_CONTATOS ORDER BY IDCONTATO")};
    return k;
}

// The picker of free gateways as the user works it: searched by the gateway's own name, `gw` chosen.
void escolheGatewayLivre(QDialog* p, long gw)
{
    auto* picker = static_cast<frmLocalizaController*>(p);
    picker->findChild<QLineEdit*>(QStringLiteral("txtNomeGW"))->setText(QStringLiteral("Centro"));
    picker->findChild<QPushButton*>(QStringLiteral("cmdBuscaContrato"))->click();
    EXPECT_TRUE(EsperaPeloLaco([picker, gw] {
        return std::any_of(picker->linhas().cbegin(), picker->linhas().cend(),
                           [gw](const frmLocalizaController::LinhaPicker& l) { return l.idController == gw; });
    }));
    int linha = -1;
    for (int i = 0; i < picker->linhas().size(); ++i)
        if (picker->linhas()[i].idController == gw)
            linha = i;
    EXPECT_GE(linha, 0) << "the free gateway is not listed";
    if (linha >= 0)
        picker->Escolhe(linha);
}

// A contract editor as shown, then unlocked by "Re&tificar".
void retificaEditor(QDialog* d)
{
    QMetaObject::invokeMethod(d, "Form_Activate", Qt::DirectConnection);
    if (auto* f = qobject_cast<frmContratoMonit*>(d))
        f->cmdRetificar_Click();
    if (auto* f = qobject_cast<frmContratoAnexo*>(d))
        f->cmdRetificar_Click();
}

// The editor holding the gateway chosen: the other workstation acts, then "&Salvar", keeping the
// gateway's data.
void salvaDepoisDaOutra(QDialog* d, const std::function<void()>& outra)
{
    outra();
    mensagens::answerFor(QStringLiteral("Deseja apagar os dados deste gateway ?"), vbNo);
    QMetaObject::invokeMethod(d, "cmdSalvar_Click", Qt::DirectConnection);
}

// The gateway cases' contract opened in its editor: annex 3 of franchise 120, or monitoring contract 81.
void abreContratoDoGateway(bool anexo)
{
    if (anexo)
        ExibeFormContratoAnexo(120, 3);
    else
        ExibeFormContratoMonit(81);
}

// A stored contract's first gateway, on the road a person takes: the editor opened on the contract
// (a monitoring contract of Acme, or annex 1 of franchise 120 for Pao) and rectified, its gateway
// button opens the delivery dialog, whose "&Localizar" picks the free gateway from the portal's list
// and whose "&Salvar" hands it back with its delivery data; another workstation acts while the editor
// holds the gateway, then "&Salvar" stores the link with its adhesion invoice and its start-up service
// order, numbered by the numbering of service orders, and sends the installation site (and for an
// annex, the point's membership of the franchise's group) to the portal. The other contracts, the
// other gateway and its point stay as they were.
CasoAcao primeiroGateway(bool anexo)
{
    CasoAcao k;
    k.acao = anexo ? QStringLiteral("contrato.anexo.salvar") : QStringLiteral("contrato.monit.salvar");
    k.entrada = QStringLiteral("primeiro gateway");
    const QString quem = anexo ? QStringLiteral("pao") : QStringLiteral("acme");
    k.semeia = [anexo](Mundo& m) {
        if (anexo) {
            semeiaFranquia(m);
            m.negocio(QStringLiteral("UPDATE QVR_CONTRATOS SET IDGRUPO=7 WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT=0"));
            // Annex 3 of the franchise for Pao, as its editor loads it, without a gateway.
            const QDateTime inicio = rt::DataHora(QDate::currentDate().addMonths(-6));
            const auto d = [](const QDateTime& t) { return FormatDateSQL(t, 2, true); };
            m.id[QStringLiteral("contrato")] = m.negocio(
                QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, IDEMPRESA_INST, "
                               "DATA_INICIO_CONT, DATA_FINAL_CONT, DATA_BASE_REAJ, DATA_RESCISAO_CONT, DESCRICAO_CONT, PLANO_CONT, QTDE_ITEM_1, "
                               "TIPO_SERV_ITEM_1, PRECO_ADESAO_ITEM_1, PRECO_MENSAL_ITEM_1, TOTAL_MENSAL, TOTAL_ADESAO, NUM_VEZES_ADESAO, CONTROLLERID, "
                               "FATURA_EMPRESA_INST, QTDE_SERV_ESP, TIPO_SERV_ESP, PRECO_ADESAO_SERV_ESP, PRECO_MENSAL_SERV_ESP, INDICE_REAJUSTE_CONT, "
                               "FREQUENCIA_REAJUSTE_CONT, TIPO_COBRANCA, JUROS_CONT, MULTA_CONT, Modelo_Contrato) VALUES (120, 3, ")
                + n(tcAnexo) + QStringLiteral(", ") + n(m.id[QStringLiteral("sul")]) + QStringLiteral(", ") + n(m.id[QStringLiteral("pao")]) + QStringLiteral(", ")
                + d(inicio) + QStringLiteral(", ") + d(inicio.addYears(3)) + QStringLiteral(", ") + d(inicio) + QStringLiteral(", ")
                + d(rt::DataHora(QDate(2030, 1, 1))) + QStringLiteral(", 'Anexo 3', 1, 1, 1, 300, 95, 95, 300, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 2, 3)"));
            m.id[QStringLiteral("outro")] = m.le(Banco::Negocio, QStringLiteral("SELECT ID_CONTRATO FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=130")).toLong();
        } else {
            m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
            m.id[QStringLiteral("norte")] = m.empresa(QStringLiteral("Norte"));
            m.negocio(U("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico) VALUES ('Telemedição com gateway')"));
            BuscaTiposServicos(ConsultaFeita());
            contratoMonitorado(m, 80, m.id[QStringLiteral("acme")], QStringLiteral("NUM_VEZES_ADESAO"), QStringLiteral("1"));
            m.id[QStringLiteral("contrato")] = contratoMonitorado(m, 81, m.id[QStringLiteral("acme")], QStringLiteral("NUM_VEZES_ADESAO"), QStringLiteral("1"));
            m.id[QStringLiteral("outro")] = contratoMonitorado(m, 130, m.id[QStringLiteral("norte")], QStringLiteral("NUM_VEZES_ADESAO"), QStringLiteral("1"));
        }
        const QString empresa = anexo ? QStringLiteral("pao") : QStringLiteral("acme");
        m.negocio(QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_Endereco='Rua das Flores', EMP_EnderecoNumero='10' WHERE IDEMPRESA=") + n(m.id[empresa]));
        m.id[QStringLiteral("contato")] = m.contato(m.id[empresa], QStringLiteral("Ana Local"), true);
        m.negocio(QStringLiteral("UPDATE QVR_CONTRATOS SET ID_PESSOA_CONTATO=") + n(m.id[QStringLiteral("contato")]) + QStringLiteral(" WHERE ID_CONTRATO=")
                  + n(m.id[QStringLiteral("contrato")]));
        // The free gateway the picker finds by the company's name, and the other company's.
        const auto gateway = [&](const QString& nome, long serie, long contrato) {
            const long gw = m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO, PERDATOTAL, ID_SAT) VALUES ('")
                                     + nome + QStringLiteral("', ") + n(serie) + QStringLiteral(", ") + n(contrato) + QStringLiteral(", 0, 0)"));
            m.portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, PLANOCONTRATADO, SUBDEVICEID, SUBSTATIONTYPE) VALUES (") + n(gw)
                     + QStringLiteral(", 0, 1, 0)"));
            return gw;
        };
        m.id[QStringLiteral("gw")] = gateway(anexo ? QStringLiteral("GW Pao Centro") : QStringLiteral("GW Acme Centro"), 4501, 0);
        m.id[QStringLiteral("gwOutro")] = gateway(QStringLiteral("GW Norte"), 4502, m.id[QStringLiteral("outro")]);
        m.negocio(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(m.id[QStringLiteral("gwOutro")]) + QStringLiteral(" WHERE ID_CONTRATO=")
                  + n(m.id[QStringLiteral("outro")]));
        m.portal(QStringLiteral("INSERT INTO GRUPO (GroupID, SUBSTATIONID) VALUES (7, ")
                 + m.le(Banco::Portal, QStringLiteral("SELECT SUBSTATIONID FROM SUBSTATIONS WHERE CONTROLLERID=") + n(m.id[QStringLiteral("gwOutro")])) + u')');
        // The service orders numbered so far.
        m.negocio(QStringLiteral("INSERT INTO QVR_SERVICOS (NUMERO, ID_EMPRESA, IDCONTRATO, PROVIDENCIA) VALUES (40, ") + n(m.id[QStringLiteral("norte")])
                  + QStringLiteral(", ") + n(m.id[QStringLiteral("outro")]) + QStringLiteral(", 'Visita')"));
    };
    const auto contrato = [](Mundo& m) { return QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("contrato")]); };
    // Another workstation moves the company to another address and numbers a service order of its own:
    // the portal gets the address as stored, and the start-up order the next number.
    k.muda = [quem](Mundo& m) {
        m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_Endereco='Av. Nova', EMP_EnderecoNumero='20' WHERE IDEMPRESA=") + n(m.id[quem]));
        m.outraFaz(Banco::Negocio, QStringLiteral("INSERT INTO QVR_SERVICOS (NUMERO, ID_EMPRESA, IDCONTRATO, PROVIDENCIA) VALUES (41, ") + n(m.id[quem])
                                       + QStringLiteral(", 0, 'Outra')"));
    };
    k.confere = [contrato, anexo, quem](Mundo& m) {
        const QString gw = n(m.id[QStringLiteral("gw")]);
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS") + contrato(m)), gw) << mensagensMostradas().toStdString();
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT ID_CONTRATO, Ende_Instalacao, Contato_Local, NUMSERIE FROM CONTROLLERS WHERE CONTROLLERID=") + gw),
                  QStringList{n(m.id[QStringLiteral("contrato")]) + QStringLiteral("|Av. Nova, 20|Ana Local|SN-4501")});
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT NUMERO, ID_EMPRESA FROM QVR_SERVICOS WHERE IDCONTRATO=") + n(m.id[QStringLiteral("contrato")])),
                  QStringList{QStringLiteral("42|") + n(m.id[quem])});
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS WHERE NUM_CONTRATO=") + (anexo ? QStringLiteral("120 AND NUM_ANEXO=3")
                                                                                                                  : QStringLiteral("81"))),
                  QStringLiteral("1"));
        if (anexo)
            EXPECT_EQ(m.le(Banco::Portal, QStringLiteral("SELECT COUNT(*) FROM GRUPO WHERE GroupID=7 AND SUBSTATIONID=(SELECT SUBSTATIONID FROM SUBSTATIONS "
                                                         "WHERE CONTROLLERID=") + gw + QStringLiteral(")")),
                      QStringLiteral("1"));
    };
    const QString naoGravado = anexo ? U("O anexo não foi gravado: ele foi excluído por outro usuário") : U("O contrato não foi gravado: ele foi excluído por outro usuário");
    k.desvios = {
        excluido(Banco::Negocio, QStringLiteral("QVR_CONTRATOS"), contrato, naoGravado.toUtf8().constData()),
        // Linked to the other company's contract meanwhile: the question every road asks, declined.
        {"gateway linked to another contract",
         [](Mundo& m) {
             const QString gw = n(m.id[QStringLiteral("gw")]);
             m.outraFaz(Banco::Portal, QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(m.id[QStringLiteral("outro")]) + QStringLiteral(" WHERE CONTROLLERID=") + gw);
             m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + gw + QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("outro")]));
             mensagens::answerFor(U("Deseja desligá-lo daquele contrato e ligá-lo a este ?"), vbNo);
         },
         U("está ligado ao contrato 130.\nDeseja desligá-lo daquele contrato e ligá-lo a este ?")},
    };
    k.age = [anexo](Mundo& m, const std::function<void()>& outra) {
        const QString editor = anexo ? QStringLiteral("frmContratoAnexo") : QStringLiteral("frmContratoMonit");
        const long gw = m.id[QStringLiteral("gw")];
        noModal(
            editor,
            [&](QDialog* d) {
                retificaEditor(d);
                // The gateway button opens the delivery dialog only for a contract without a gateway
                // whose first line needs one; otherwise there is no first gateway to give.
                auto* botao = d->findChild<QPushButton*>(QStringLiteral("cmdControlador"));
                ASSERT_TRUE(botao && botao->isEnabled() && botao->text() == QStringLiteral("Controlador")
                            && d->property("lngIdController").toLongLong() == 0)
                    << "the editor offers no first gateway";
                mensagens::onNextModal(QStringLiteral("frmBaixaOP"), [&](QDialog* b) {
                    auto* entrega = static_cast<frmBaixaOP*>(b);
                    entrega->Form_Activate();
                    // "&Localizar": the picker lists the free gateways by the company's name.
                    mensagens::onNextModal(QStringLiteral("frmLocalizaController"), [gw](QDialog* p) { escolheGatewayLivre(p, gw); });
                    entrega->cmdControlador->click();
                    entrega->txtDataBaixa->setText(QStringLiteral("10/01/2025"));
                    entrega->txtNumSerie->setText(QStringLiteral("SN-4501"));
                    entrega->txtMacAddress->setText(QStringLiteral("00:1A:2B"));
                    entrega->txtNumTelefone->setText(QStringLiteral("11987654321"));
                    entrega->cmdSalvar->click();
                });
                botao->click();
                // The editor holds the gateway the dialog took: the other workstation acts before "&Salvar".
                salvaDepoisDaOutra(d, outra);
            },
            [anexo] { abreContratoDoGateway(anexo); });
        Forms::unload(editor);
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>{contrato}"),
                  QStringLiteral("N:SELECT * FROM QVR_SERVICOS WHERE NUMERO=40"),
                  QStringLiteral("P:SELECT * FROM CONTROLLERS WHERE CONTROLLERID<>{gw}"),
                  QStringLiteral("P:SELECT * FROM SUBSTATIONS WHERE CONTROLLERID<>{gw}"),
                  QStringLiteral("P:SELECT * FROM GRUPO WHERE SUBSTATIONID NOT IN (SELECT SUBSTATIONID FROM SUBSTATIONS WHERE CONTROLLERID={gw})")};
    return k;
}

// A stored contract's gateway swapped for another, on the road a person takes: the editor opened on the
// contract (the monitoring contract of Acme, or annex 3 of franchise 120 for Pao, as the first gateway's
// case seeds them) holding gateway "GW ... Antigo", rectified; its gateway button opens the picker of free
// gateways, which finds "GW ... Centro" by its name; another workstation acts while the editor holds the
// choice, then "&Salvar" links the new gateway in both databases, lets the old one go and sends the new
// one's installation site to the portal, with no adhesion invoice and no start-up order (the contract
// had a gateway). The other contracts, the other gateway and its point stay as they were.
CasoAcao trocaDeGateway(bool anexo)
{
    CasoAcao k = primeiroGateway(anexo);
    k.entrada = QStringLiteral("troca de gateway");
    const QString quem = anexo ? QStringLiteral("pao") : QStringLiteral("acme");
    k.semeia = [semeia = k.semeia, anexo](Mundo& m) {
        semeia(m);
        const QString contrato = n(m.id[QStringLiteral("contrato")]);
        const long gw = m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO, PERDATOTAL, ID_SAT, Ende_Instalacao) "
                                                "VALUES ('")
                                 + (anexo ? QStringLiteral("GW Pao Antigo") : QStringLiteral("GW Acme Antigo")) + QStringLiteral("', 4500, ") + contrato
                                 + QStringLiteral(", 0, 0, 'Rua Velha, 1')"));
        m.portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, PLANOCONTRATADO, SUBDEVICEID, SUBSTATIONTYPE) VALUES (") + n(gw)
                 + QStringLiteral(", 3, 1, 0)"));
        m.negocio(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(gw) + QStringLiteral(" WHERE ID_CONTRATO=") + contrato);
        m.id[QStringLiteral("gwAntigo")] = gw;
    };
    // Another workstation moves the company to another address: the portal gets the address as stored.
    k.muda = [quem](Mundo& m) {
        m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_Endereco='Av. Nova', EMP_EnderecoNumero='20' WHERE IDEMPRESA=") + n(m.id[quem]));
    };
    k.confere = [anexo](Mundo& m) {
        const QString gw = n(m.id[QStringLiteral("gw")]), contrato = n(m.id[QStringLiteral("contrato")]);
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + contrato), gw)
            << mensagensMostradas().toStdString();
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT CONTROLLERID, ID_CONTRATO, Ende_Instalacao, Contato_Local FROM CONTROLLERS "
                                                         "WHERE CONTROLLERID IN (") + gw + QStringLiteral(", ") + n(m.id[QStringLiteral("gwAntigo")])
                                              + QStringLiteral(") ORDER BY CONTROLLERID")),
                  (QStringList{gw + u'|' + contrato + QStringLiteral("|Av. Nova, 20|Ana Local"),
                               n(m.id[QStringLiteral("gwAntigo")]) + QStringLiteral("|0|Rua Velha, 1|<Null>")}));
        // Not a first gateway: no adhesion invoice, no start-up order.
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS WHERE NUM_CONTRATO=")
                                           + (anexo ? QStringLiteral("120 AND NUM_ANEXO=3") : QStringLiteral("81"))),
                  QStringLiteral("0"));
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT COUNT(*) FROM QVR_SERVICOS WHERE IDCONTRATO=") + contrato), QStringLiteral("0"));
    };
    k.age = [anexo](Mundo& m, const std::function<void()>& outra) {
        const QString editor = anexo ? QStringLiteral("frmContratoAnexo") : QStringLiteral("frmContratoMonit");
        const long gw = m.id[QStringLiteral("gw")], antigo = m.id[QStringLiteral("gwAntigo")];
        noModal(
            editor,
            [&](QDialog* d) {
                retificaEditor(d);
                // A contract holding a gateway: the button opens the picker of free gateways. An editor
                // that does not show the gateway (its read failed) has none to swap: the user saves.
                auto* botao = d->findChild<QPushButton*>(QStringLiteral("cmdControlador"));
                const bool trocavel = botao && botao->isEnabled() && botao->text() == QStringLiteral("Controlador")
                                      && d->property("lngIdController").toLongLong() == antigo;
                EXPECT_TRUE(trocavel) << "the editor offers no gateway to swap";
                if (trocavel) {
                    mensagens::onNextModal(QStringLiteral("frmLocalizaController"), [gw](QDialog* p) { escolheGatewayLivre(p, gw); });
                    botao->click();
                }
                // The editor holds the gateway the picker gave: the other workstation acts before "&Salvar".
                salvaDepoisDaOutra(d, outra);
            },
            [anexo] { abreContratoDoGateway(anexo); });
        Forms::unload(editor);
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>{contrato}"),
                  QStringLiteral("N:SELECT * FROM QVR_SERVICOS"),
                  QStringLiteral("N:SELECT * FROM QVR_FATCONTRATOS"),
                  QStringLiteral("P:SELECT * FROM CONTROLLERS WHERE CONTROLLERID NOT IN ({gw}, {gwAntigo})"),
                  QStringLiteral("P:SELECT * FROM SUBSTATIONS WHERE CONTROLLERID<>{gw}"),
                  QStringLiteral("P:SELECT * FROM GRUPO")};
    return k;
}

// A new franchise stored from the company's contracts window, followed by its first annex: the
// franchise's save hands the window the franchise just stored, the window lists it again, another
// workstation acts, then "&Anexos" reserves the annex's number under the franchise as listed and the
// user saves one gateway line. Another workstation's change the annex does not take (the franchise's
// description) stands beside it; the franchise deleted, moved to another company or rescinded after
// the window listed it opens no annex and reserves no number under it, told; the company deleted gets
// no annex, told. The other company's contract stays as it was.
CasoAcao anexoDaFranquiaNova()
{
    CasoAcao k;
    k.acao = QStringLiteral("contrato.anexo.salvar");
    k.caminho = QStringLiteral("contracts/franchise/frmContratoFranquia.cpp:frmContratoFranquia::cmdSalvar_Click");
    k.soAsFeitas = QStringLiteral("the annex goes under the franchise this run stored before the moment, from the rows as they stood "
                                  "then: a window opened after a change of them stores another franchise (another number, contact or "
                                  "model) before its annex, so only the rows the run made and took back are tried; the franchise "
                                  "deleted, moved to another company or rescinded, and its company deleted, while the window holds it "
                                  "are this case's changes of the other workstation");
    k.semeia = semeiaContratoNovo;
    // The franchise the run stores: Acme's only one.
    const auto franquia = [](Mundo& m) {
        return QStringLiteral(" WHERE TIPO_CONTRATO=") + n(tcFranquia) + QStringLiteral(" AND IDEMPRESA_CONT=") + n(m.id[QStringLiteral("acme")]);
    };
    const auto outraMuda = [franquia](const QString& sets) {
        return [=](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET ") + sets + franquia(m)); };
    };
    k.muda = outraMuda(QStringLiteral("DESCRICAO_CONT='Franquia Acme Nova'"));
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT f.DESCRICAO_CONT, a.TIPO_CONTRATO, a.IDEMPRESA_CONT, a.NUM_ANEXO_CONT FROM QVR_CONTRATOS f "
                                                          "JOIN QVR_CONTRATOS a ON a.NUM_CONTRATO_CONT=f.NUM_CONTRATO_CONT AND a.NUM_ANEXO_CONT>0 "
                                                          "WHERE f.NUM_ANEXO_CONT=0 AND f.TIPO_CONTRATO=")
                                               + n(tcFranquia)),
                  QStringList{QStringLiteral("Franquia Acme Nova|") + n(tcAnexo) + u'|' + n(m.id[QStringLiteral("acme")]) + QStringLiteral("|1")})
            << mensagensMostradas().toStdString();
    };
    k.desvios = {
        {"franchise deleted", [franquia](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_CONTRATOS") + franquia(m)); },
         U("foi excluído por outro usuário: nada foi aberto.")},
        {"franchise moved to another company",
         [franquia](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET IDEMPRESA_CONT=") + n(m.id[QStringLiteral("beta")]) + franquia(m));
         },
         U("foi alterado por outro usuário: nada foi aberto.")},
        {"franchise rescinded", outraMuda(QStringLiteral("DATA_RESCISAO_CONT=") + FormatDateSQL(rt::Date().addDays(-1), 2, true)),
         U("foi alterado por outro usuário: nada foi aberto.")},
        excluido(Banco::Negocio, QStringLiteral("QVR_EMPRESAS"), [](Mundo& m) { return QStringLiteral(" WHERE IDEMPRESA=") + n(m.id[QStringLiteral("acme")]); },
                 "A empresa deste contrato foi excluída por outro usuário: nada foi gravado."),
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* janela = Forms::get<frmContratos>(QStringLiteral("frmContratos"));
        ASSERT_NE(janela, nullptr);
        janela->RecebeIdEmpresaContratos(m.id[QStringLiteral("acme")]);
        janela->Form_Activate();
        ASSERT_EQ(janela->contagemFranquias(), 0);
        // The franchise, as the user stores it from "&Franquia".
        mensagens::onNextModal(QStringLiteral("frmContratoFranquia"), [](QDialog* d) {
            auto* f = qobject_cast<Form*>(d);
            QMetaObject::invokeMethod(f, "Form_Activate", Qt::DirectConnection);
            f->findChild<QLineEdit*>(QStringLiteral("txtDescricao"))->setText(QStringLiteral("Franquia Acme"));
            QMetaObject::invokeMethod(f, "cmdSalvar_Click", Qt::DirectConnection);
            if (Forms::isLoaded(QStringLiteral("frmContratoFranquia")))
                f->unload();
        });
        QTest::mouseClick(janela->findChild<QPushButton*>(QStringLiteral("cmdContFranquia")), Qt::LeftButton);
        // The window holds the franchise it was handed, listed again: the other workstation acts
        // before "&Anexos".
        ASSERT_EQ(janela->contagemFranquias(), 1) << mensagensMostradas().toStdString();
        outra();
        mensagens::onNextModal(QStringLiteral("frmContratoAnexo"), [](QDialog* d) {
            auto* f = qobject_cast<frmContratoAnexo*>(d);
            QMetaObject::invokeMethod(f, "Form_Activate", Qt::DirectConnection);
            f->cboServico[0]->setCurrentIndex(1);
            QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("cmdSalvar")), Qt::LeftButton);
            if (Forms::isLoaded(QStringLiteral("frmContratoAnexo")))
                f->unload();
        });
        QTest::mouseClick(janela->findChild<QPushButton*>(QStringLiteral("cmdContAnexos")), Qt::LeftButton);
        Forms::unload(QStringLiteral("frmContratos"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=300"),
                  QStringLiteral("N:SELECT * FROM QVR_CONTATOS ORDER BY IDCONTATO")};
    return k;
}

QList<CasoAcao> casosContratos()
{
    return {cobrancaProRata(), contratoExcluido(), passoDoContrato(false), passoDoContrato(true), negociacaoDoContrato(), negociacaoDeContratoNovo(),
            negociacaoPeloEditor(), modeloDeContrato(), modeloNovo(), anexoPelaLista(false), anexoPelaLista(true), anexoPeloEditorDeEmpresa(),
            contratoNovoDaEmpresa(false), contratoNovoDaEmpresa(true), primeiroGateway(false), primeiroGateway(true),
            trocaDeGateway(false), trocaDeGateway(true), anexoDaFranquiaNova()};
}

} // namespace

REGISTRA_CASOS_ACOES(casosContratos);
