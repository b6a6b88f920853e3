// The cases of the rules over the table of actions (CasosAcoes.h): companies and contacts.
#include "AoEnviar.h"
#include "CasosAcoes.h"

#include "customers/lookup/frmEtiqueta.h"
#include "customers/lookup/frmSearch.h"
#include "customers/lookup/frmTransfEmpresa.h"
#include "customers/records/frmContatos.h"
#include "customers/records/frmEmpresas.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/frmEmail.h"

#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextCursor>

namespace {

using namespace acoes;

// Companies seeded by name, each kept under its name in lower case ("Acme" as "acme").
void empresas(Mundo& m, std::initializer_list<const char*> nomes)
{
    for (const char* nome : nomes)
        m.id[QString::fromLatin1(nome).toLower()] = m.empresa(QLatin1String(nome));
}

// " WHERE IDEMPRESA=<id>" of the company seeded under `nome`.
std::function<QString(Mundo&)> ondeEmpresa(const char* nome)
{
    return [nome](Mundo& m) { return QStringLiteral(" WHERE IDEMPRESA=") + n(m.id[QLatin1String(nome)]); };
}

// A contact deleted from the company editor's tab or from the contact list: only while it belongs to
// the company the user saw it under, and while no contract in force names it.
CasoAcao contatoExcluido(const char* acao)
{
    CasoAcao k;
    k.acao = QLatin1String(acao);
    k.semeia = [](Mundo& m) {
        empresas(m, {"Acme", "Beta"});
        m.contato(m.id[QStringLiteral("acme")], QStringLiteral("Ana Principal"), true);
        m.id[QStringLiteral("contato")] = m.contato(m.id[QStringLiteral("acme")], QStringLiteral("Bruno Saida"));
        m.contato(m.id[QStringLiteral("acme")], QStringLiteral("Carla Fica"));
        m.contato(m.id[QStringLiteral("beta")], QStringLiteral("Bruno Outro"));
    };
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE IDCONTATO=") + n(m.id[QStringLiteral("contato")]); };
    k.muda = [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTATOS SET CONT_TELEFONE='(19) 1234-5678'") + onde(m)); };
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT COUNT(*) FROM QVR_CONTATOS") + onde(m)), QStringLiteral("0"));
    };
    k.desvios = {
        {"moved to another company",
         [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTATOS SET IDEMPRESA=") + n(m.id[QStringLiteral("beta")]) + onde(m)); },
         U("Este contato foi transferido para outra empresa por outro usuário: nada foi excluído.")},
        excluido(Banco::Negocio, QStringLiteral("QVR_CONTATOS"), onde, "Este contato foi excluído por outro usuário: nada foi excluído."),
        {"named by a contract in force",
         [](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, "
                                                       "IDEMPRESA_CONT, ID_PESSOA_CONTATO) VALUES (900, 0, 0, ")
                                            + n(m.id[QStringLiteral("acme")]) + QStringLiteral(", ") + n(m.id[QStringLiteral("contato")]) + u')');
         },
         U("Existe 1 contrato em vigor que o indica como pessoa de contato.")},
        excluido(Banco::Negocio, QStringLiteral("QVR_EMPRESAS"), ondeEmpresa("acme"),
                 "A empresa deste contato foi excluída por outro usuário: nada foi excluído."),
    };
    // The contact's row chosen by its key, as the user clicked it: a name another workstation changed
    // still finds it.
    if (k.acao == QLatin1String("empresa.contato.excluir")) {
        k.age = [](Mundo& m, const std::function<void()>& outra) {
            noEditorDeEmpresa(m.id[QStringLiteral("acme")], [&](frmEmpresasEdit* f) {
                const int linha = linhaDaChave(f->GridEX1, m.id[QStringLiteral("contato")]);
                ASSERT_GE(linha, 0);
                f->GridEX1->setLinhaAtual(linha);
                naPergunta(U("Confirma Exclusão do Contato"), outra);
                mensagens::queueAnswer(vbYes);
                QTest::mouseClick(f->cmdExcluirContatos, Qt::LeftButton);
            });
        };
    } else {
        k.age = [](Mundo& m, const std::function<void()>& outra) {
            auto* f = Forms::get<frmListContatos>(QStringLiteral("frmListContatos"));
            ASSERT_NE(f, nullptr);
            f->show();
            f->findChild<QLineEdit*>(QStringLiteral("txtContato"))->setText(QStringLiteral("BRUNO"));
            f->cmdBuscar_Click();
            const int linha = linhaDaChave(f->grid(), m.id[QStringLiteral("contato")]);
            ASSERT_GE(linha, 0);
            f->grid()->setLinhaAtual(linha);
            naPergunta(U("Confirma Exclusão do Contato"), outra);
            mensagens::queueAnswer(vbYes);
            f->botaoClicado(QStringLiteral("EXCLUIRCONTATO"));
            Forms::unload(QStringLiteral("frmListContatos"));
        };
    }
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTATOS WHERE IDCONTATO<>{contato} ORDER BY IDCONTATO"),
                  QStringLiteral("N:SELECT * FROM QVR_EMPRESAS ORDER BY IDEMPRESA")};
    return k;
}

// A contact moved to another company from the contact list, which knows no company (the editor opened
// from it has none): the move works from the contact as the editor read it. Another workstation's change
// of a column the move takes nothing from flows; the contact moved elsewhere or deleted meanwhile, or
// the company chosen deleted, gets nothing, and the user is told.
CasoAcao contatoTransferido()
{
    CasoAcao k;
    k.acao = QStringLiteral("contato.salvar");
    k.semeia = [](Mundo& m) {
        empresas(m, {"Acme", "Beta", "Destino"});
        m.contato(m.id[QStringLiteral("acme")], QStringLiteral("Ana Principal"), true);
        m.id[QStringLiteral("contato")] = m.contato(m.id[QStringLiteral("acme")], QStringLiteral("Bruno Muda"));
        m.contato(m.id[QStringLiteral("acme")], QStringLiteral("Carla Fica"));
        m.contato(m.id[QStringLiteral("destino")], QStringLiteral("Davi Destino"), true);
    };
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE IDCONTATO=") + n(m.id[QStringLiteral("contato")]); };
    k.muda = [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTATOS SET CONT_TELEFONE='(19) 1234-5678'") + onde(m)); };
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT IDEMPRESA, CONT_TELEFONE, CONT_PRINCIPAL FROM QVR_CONTATOS") + onde(m)),
                  QStringList{n(m.id[QStringLiteral("destino")]) + QStringLiteral("|(19) 1234-5678|0")});
    };
    k.desvios = {
        {"moved to another company",
         [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTATOS SET IDEMPRESA=") + n(m.id[QStringLiteral("beta")]) + onde(m)); },
         U("Este contato foi transferido para outra empresa por outro usuário: nada foi gravado.")},
        excluido(Banco::Negocio, QStringLiteral("QVR_CONTATOS"), onde, "Este contato foi excluído por outro usuário: nada foi gravado."),
        excluido(Banco::Negocio, QStringLiteral("QVR_EMPRESAS"),
                 ondeEmpresa("destino"),
                 "A empresa escolhida foi excluída por outro usuário: nada foi gravado."),
        excluido(Banco::Negocio, QStringLiteral("QVR_EMPRESAS"),
                 ondeEmpresa("acme"),
                 "A empresa deste contato foi excluída por outro usuário: nada foi gravado."),
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        // The row and the company chosen by their keys: a name another workstation changed still finds them.
        auto* lista = Forms::get<frmListContatos>(QStringLiteral("frmListContatos"));
        ASSERT_NE(lista, nullptr);
        lista->show();
        lista->findChild<QLineEdit*>(QStringLiteral("txtContato"))->setText(QStringLiteral("*"));
        lista->cmdBuscar_Click();
        noModal(
            QStringLiteral("frmContatos"),
            [&](QDialog* d) {
                EXPECT_TRUE(QTest::qWaitForWindowActive(d));
                auto* c = qobject_cast<frmContatos*>(d);
                noModal(
                    QStringLiteral("frmTransfEmpresa"),
                    [&](QDialog* dt) {
                        auto* t = qobject_cast<frmTransfEmpresa*>(dt);
                        QTest::keyClicks(t->txtEmpresa, QStringLiteral("*"));
                        noModal(
                            QStringLiteral("frmSearch"),
                            [&](QDialog* s) {
                                auto* busca = qobject_cast<frmSearch*>(s);
                                EXPECT_TRUE(QTest::qWaitForWindowActive(s));
                                for (int i = 0; i < busca->linhas().size(); ++i)
                                    if (busca->linhas().at(i).Id == m.id[QStringLiteral("destino")])
                                        emit busca->grid()->abreLinha(i);
                            },
                            [&] { QTest::mouseClick(t->cmdSalvar, Qt::LeftButton); });
                        outra();
                    },
                    [&] { QTest::mouseClick(c->cmdTransfer, Qt::LeftButton); });
            },
            [&] { clicaNaChave(lista->grid(), m.id[QStringLiteral("contato")], true); });
        Forms::unload(QStringLiteral("frmListContatos"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTATOS WHERE IDCONTATO<>{contato} ORDER BY IDCONTATO"),
                  QStringLiteral("N:SELECT * FROM QVR_EMPRESAS WHERE IDEMPRESA<>{destino} ORDER BY IDEMPRESA")};
    return k;
}

// The contacts of two companies, each with its principal contact, and Acme's contract in force naming
// its principal.
void contatosDeDuasEmpresas(Mundo& m)
{
    empresas(m, {"Acme", "Beta"});
    m.id[QStringLiteral("ana")] = m.contato(m.id[QStringLiteral("acme")], QStringLiteral("Ana Principal"), true);
    m.id[QStringLiteral("contato")] = m.contato(m.id[QStringLiteral("acme")], QStringLiteral("Bruno Novo"));
    m.contato(m.id[QStringLiteral("acme")], QStringLiteral("Carla Fica"));
    m.contato(m.id[QStringLiteral("beta")], QStringLiteral("Davi Beta"), true);
    for (const char* e : {"acme", "beta"})
        m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, IDEMPRESA_INST, "
                                 "ID_PESSOA_CONTATO, DATA_RESCISAO_CONT) VALUES (")
                  + (QLatin1String(e) == QLatin1String("acme") ? QStringLiteral("910") : QStringLiteral("911")) + QStringLiteral(", 0, 0, ")
                  + n(m.id[QLatin1String(e)]) + QStringLiteral(", ") + n(m.id[QLatin1String(e)]) + QStringLiteral(", ")
                  + n(QLatin1String(e) == QLatin1String("acme") ? m.id[QStringLiteral("ana")] : 0) + QStringLiteral(", ")
                  + data(2030, 1, 1) + u')');
}

// A contact made principal from the company editor's contacts tab: the editor is handed the company,
// and the principal rule (the company's other contacts, its contracts in force) works on that company
// only while the contact is still one of its own. Another workstation's change the rule takes nothing
// from stands beside it; the contact moved to another company or deleted after the tab listed it gets
// nothing anywhere, told.
CasoAcao contatoPrincipalPeloEditor()
{
    CasoAcao k;
    k.acao = QStringLiteral("contato.salvar");
    k.caminho = QStringLiteral("customers/records/frmEmpresasEdit.cpp:frmEmpresasEdit::GridEX1_DblClick");
    // Acme has no principal contact yet: the rule's reset finds none, and each of Acme's contacts is
    // only read.
    k.semeia = [](Mundo& m) {
        contatosDeDuasEmpresas(m);
        m.negocio(QStringLiteral("UPDATE QVR_CONTATOS SET CONT_PRINCIPAL=0 WHERE IDCONTATO=") + n(m.id[QStringLiteral("ana")]));
    };
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE IDCONTATO=") + n(m.id[QStringLiteral("contato")]); };
    k.muda = [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTATOS SET CONT_TELEFONE='(19) 1234-5678'") + onde(m)); };
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT IDCONTATO FROM QVR_CONTATOS WHERE CONT_PRINCIPAL=1 ORDER BY IDCONTATO")),
                  (QStringList{n(m.id[QStringLiteral("contato")]), m.le(Banco::Negocio, QStringLiteral("SELECT IDCONTATO FROM QVR_CONTATOS WHERE "
                                                                                                     "CONT_NOME='Davi Beta'"))}));
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT CONT_TELEFONE FROM QVR_CONTATOS") + onde(m)), QStringList{QStringLiteral("(19) 1234-5678")});
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT ID_PESSOA_CONTATO FROM QVR_CONTRATOS ORDER BY NUM_CONTRATO_CONT")),
                  (QStringList{n(m.id[QStringLiteral("contato")]), QStringLiteral("0")}));
    };
    k.desvios = {
        {"moved to another company",
         [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTATOS SET IDEMPRESA=") + n(m.id[QStringLiteral("beta")]) + onde(m)); },
         U("Este contato foi transferido para outra empresa por outro usuário: nada foi gravado.")},
        excluido(Banco::Negocio, QStringLiteral("QVR_CONTATOS"), onde, "Este contato foi excluído por outro usuário: nada foi gravado."),
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        noEditorDeEmpresa(m.id[QStringLiteral("acme")], [&](frmEmpresasEdit* f) {
            // The other workstation acts once the tab has listed the contact, as the contact editor loads.
            AoEnviar naCarga(QStringLiteral("QVR_CONTATOS WHERE IDContato="), outra);
            noModal(
                QStringLiteral("frmContatos"),
                [&](QDialog* d) {
                    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
                    auto* c = qobject_cast<frmContatos*>(d);
                    c->chkPrincipal->setChecked(true);
                    mensagens::queueAnswer(vbYes);
                    QTest::mouseClick(c->cmdSalvar, Qt::LeftButton);
                    if (d->isVisible())
                        d->reject();
                },
                [&] {
                    f->GridEX1->setLinhaAtual(linhaDaChave(f->GridEX1, m.id[QStringLiteral("contato")]));
                    f->GridEX1_DblClick();
                });
        });
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTATOS WHERE IDEMPRESA<>{acme} ORDER BY IDCONTATO"),
                  QStringLiteral("N:SELECT * FROM QVR_EMPRESAS ORDER BY IDEMPRESA")};
    return k;
}

// A new contact from the company editor's "&Novo": stored under the company only while it still
// exists; another workstation's change of the company stands beside it.
CasoAcao contatoNovoPeloEditor()
{
    CasoAcao k;
    k.acao = QStringLiteral("contato.salvar");
    k.caminho = QStringLiteral("customers/records/frmEmpresasEdit.cpp:frmEmpresasEdit::cmdNovoContato_Click");
    k.semeia = contatosDeDuasEmpresas;
    k.muda = [](Mundo& m) {
        m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_TELEFONE='(19) 1234-5678'") + ondeEmpresa("acme")(m));
    };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT IDEMPRESA, CONT_PRINCIPAL FROM QVR_CONTATOS WHERE CONT_NOME='Rui Novo'")),
                  QStringList{n(m.id[QStringLiteral("acme")]) + QStringLiteral("|0")});
    };
    k.desvios = {excluido(Banco::Negocio, QStringLiteral("QVR_EMPRESAS"), ondeEmpresa("acme"),
                          "A empresa deste contato foi excluída por outro usuário: nada foi gravado.")};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        noEditorDeEmpresa(m.id[QStringLiteral("acme")], [&](frmEmpresasEdit* f) {
            noModal(
                QStringLiteral("frmContatos"),
                [&](QDialog* d) {
                    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
                    auto* c = qobject_cast<frmContatos*>(d);
                    // A new contact reads nothing as it opens: the other workstation acts while it is up.
                    outra();
                    c->txtNome->setText(QStringLiteral("Rui Novo"));
                    QTest::mouseClick(c->cmdSalvar, Qt::LeftButton);
                    if (d->isVisible())
                        d->reject();
                },
                [&] { QTest::mouseClick(f->cmdNovoContato, Qt::LeftButton); });
        });
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTATOS WHERE CONT_NOME<>'Rui Novo' ORDER BY IDCONTATO"),
                  QStringLiteral("N:SELECT * FROM QVR_EMPRESAS WHERE IDEMPRESA<>{acme} ORDER BY IDEMPRESA")};
    return k;
}

// A company deleted from the company list: its dependants are checked again inside the deletion's
// own transaction, after the question.
CasoAcao empresaExcluida()
{
    CasoAcao k;
    k.acao = QStringLiteral("empresas.lista.excluir");
    k.semeia = [](Mundo& m) {
        empresas(m, {"Beta", "Acme"});
        for (const char* e : {"acme", "beta"}) {
            m.contato(m.id[QLatin1String(e)], QStringLiteral("Contato ") + QLatin1String(e));
            m.negocio(QStringLiteral("INSERT INTO QVR_OBS (IDEMPRESA) VALUES (") + n(m.id[QLatin1String(e)]) + u')');
        }
    };
    const auto acme = [](Mundo& m) { return n(m.id[QStringLiteral("acme")]); };
    k.muda = [acme](Mundo& m) {
        m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_Telefone='(19) 9999-0000' WHERE IDEMPRESA=") + acme(m));
    };
    k.confere = [acme](Mundo& m) {
        for (const char* t : {"QVR_EMPRESAS", "QVR_CONTATOS", "QVR_OBS"})
            EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t) + QStringLiteral(" WHERE IDEMPRESA=")
                                               + acme(m)),
                      QStringLiteral("0"))
                << t;
    };
    k.desvios = {
        {"a production order added",
         [acme](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa) VALUES (77, ") + acme(m) + u')');
         },
         U("Não é possível excluir Empresa !\r\nExistem OP's relacionadas.")},
        {"a contract added",
         [acme](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, "
                                                       "IDEMPRESA_CONT) VALUES (901, 0, 0, ")
                                            + acme(m) + u')');
         },
         U("Existem contratos relacionados.")},
        {"deleted", [acme](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_EMPRESAS WHERE IDEMPRESA=") + acme(m)); },
         U("Esta empresa foi excluída por outro usuário: nada foi excluído.")},
    };
    k.age = [](Mundo&, const std::function<void()>& outra) {
        auto* f = Forms::get<frmListaEmps2>(QStringLiteral("frmListaEmps2"));
        ASSERT_NE(f, nullptr);
        f->show();
        f->findChild<QLineEdit*>(QStringLiteral("txtEmpresa"))->setText(QStringLiteral("ACME"));
        QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("cmdBuscar")), Qt::LeftButton);
        ASSERT_EQ(f->grid()->numeroLinhas(), 1);
        f->grid()->setLinhaAtual(0);
        naPergunta(U("Confirma Exclusão da Empresa"), outra);
        mensagens::queueAnswer(vbYes);
        f->Excluir_Empresa();
        Forms::unload(QStringLiteral("frmListaEmps2"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_EMPRESAS WHERE IDEMPRESA<>{acme}"),
                  QStringLiteral("N:SELECT * FROM QVR_CONTATOS WHERE IDEMPRESA<>{acme}"),
                  QStringLiteral("N:SELECT * FROM QVR_OBS WHERE IDEMPRESA<>{acme}")};
    return k;
}

// The company editor's double-clicks that write one column: the financial block toggles from what the
// banner shows, the ERP code is told registered only when a company took it.
CasoAcao empresaBloqueio()
{
    CasoAcao k;
    k.acao = QStringLiteral("empresa.bloqueio");
    k.semeia = [](Mundo& m) {
        empresas(m, {"Acme", "Beta"});
        m.negocio(QStringLiteral("UPDATE QVR_EMPRESAS SET BLOCK_FINANCEIRO=0 WHERE IDEMPRESA=") + n(m.id[QStringLiteral("acme")]));
        m.negocio(QStringLiteral("UPDATE QVR_EMPRESAS SET BLOCK_FINANCEIRO=1 WHERE IDEMPRESA=") + n(m.id[QStringLiteral("beta")]));
    };
    const auto acme = ondeEmpresa("acme");
    k.muda = [acme](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_Telefone='(19) 3333-1111'") + acme(m)); };
    k.confere = [acme](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT BLOCK_FINANCEIRO FROM QVR_EMPRESAS") + acme(m)), QStringLiteral("1"));
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT EMP_Telefone FROM QVR_EMPRESAS") + acme(m)), QStringLiteral("(19) 3333-1111"));
    };
    k.desvios = {
        {"blocked meanwhile", [acme](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_EMPRESAS SET BLOCK_FINANCEIRO=1") + acme(m)); },
         U("O bloqueio financeiro desta empresa foi alterado por outro usuário: nada foi gravado.")},
        excluido(Banco::Negocio, QStringLiteral("QVR_EMPRESAS"), acme, "Esta empresa foi excluída por outro usuário: nada foi gravado."),
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        noEditorDeEmpresa(m.id[QStringLiteral("acme")], [&](frmEmpresasEdit* f) {
            EXPECT_FALSE(f->lblBlockFinanceiro->isVisibleTo(f));
            outra();
            f->Image3_DblClick();
        });
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_EMPRESAS WHERE IDEMPRESA<>{acme}")};
    return k;
}

CasoAcao empresaCodigoSAP()
{
    CasoAcao k;
    k.acao = QStringLiteral("empresa.codigosap");
    k.semeia = [](Mundo& m) {
        empresas(m, {"Acme", "Beta"});
        bolERPBaaN = true;
    };
    const auto acme = ondeEmpresa("acme");
    k.muda = [acme](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_Telefone='(19) 3333-1111'") + acme(m)); };
    k.confere = [acme](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT CODIGO_SAP FROM QVR_EMPRESAS") + acme(m)), QStringLiteral("80123"));
        EXPECT_TRUE(avisado(QStringLiteral("cadastrado com sucesso!")));
    };
    k.desvios = {excluido(Banco::Negocio, QStringLiteral("QVR_EMPRESAS"), acme, "Esta empresa foi excluída por outro usuário: nada foi gravado.")};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        noEditorDeEmpresa(m.id[QStringLiteral("acme")], [&](frmEmpresasEdit* f) {
            // The other workstation acts while the code is typed.
            naPergunta(U("Digite o código da empresa no SAP"), outra);
            mensagens::queueInput(QStringLiteral("80123"));
            f->lblIDEmpresa_DblClick();
        });
        bolERPBaaN = false;
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_EMPRESAS WHERE IDEMPRESA<>{acme}")};
    return k;
}

// A group added through "Outros..." of the company editor's group combo: stored once, whatever other
// groups another workstation added; a group of the same name added meanwhile is told, not stored twice.
CasoAcao grupoRapido()
{
    CasoAcao k;
    k.acao = QStringLiteral("cadastro.rapido");
    k.semeia = [](Mundo& m) {
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        m.negocio(QStringLiteral("INSERT INTO QVR_GRUPOS (NOMEGRUPO) VALUES ('Grupo Velho')"));
    };
    const auto novo = [](Mundo& m) { return m.le(Banco::Negocio, QStringLiteral("SELECT COUNT(*) FROM QVR_GRUPOS WHERE NOMEGRUPO='Novo Grupo'")); };
    k.muda = [](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("INSERT INTO QVR_GRUPOS (NOMEGRUPO) VALUES ('Outro Grupo')")); };
    k.confere = [novo](Mundo& m) { EXPECT_EQ(novo(m), QStringLiteral("1")); };
    k.desvios = {{"the same name added meanwhile",
                  [](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("INSERT INTO QVR_GRUPOS (NOMEGRUPO) VALUES ('Novo Grupo')")); },
                  U("Já existe um grupo cadastrado com este nome!")}};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        noEditorDeEmpresa(m.id[QStringLiteral("acme")], [&](frmEmpresasEdit* f) {
            const int antes = f->cboGrupo->currentIndex();
            noModal(
                QStringLiteral("frmGrupos"),
                [&](QDialog* d) {
                    d->findChild<QLineEdit*>(QStringLiteral("txtNomeGrupo"))->setText(QStringLiteral("Novo Grupo"));
                    outra();
                    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSalvar")), Qt::LeftButton);
                    // A name refused stays in the dialog, which the person leaves.
                    if (d->isVisible())
                        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdCancelar")), Qt::LeftButton);
                },
                [&] {
                    const int outros = f->cboGrupo->findText(QStringLiteral("Outros..."));
                    ASSERT_GE(outros, 0);
                    f->cboGrupo->setCurrentIndex(outros);
                    emit f->cboGrupo->activated(outros);
                });
            // The company itself is not saved here.
            f->cboGrupo->setCurrentIndex(antes);
        });
        Forms::unload(QStringLiteral("frmGrupos"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_EMPRESAS ORDER BY IDEMPRESA"),
                  QStringLiteral("N:SELECT * FROM QVR_GRUPOS WHERE NOMEGRUPO NOT IN ('Novo Grupo', 'Outro Grupo') ORDER BY IDGRUPO")};
    return k;
}

// The installation's default sender changed in the shipping label (a user with every right types the
// company's key and confirms): stored over whatever another workstation changed in the companies shown;
// an installation row gone meanwhile gets nothing, and is told.
CasoAcao remetentePadrao()
{
    CasoAcao k;
    k.acao = QStringLiteral("etiqueta.remetente");
    k.semeia = [](Mundo& m) {
        empresas(m, {"Acme", "Remetente"});
        m.id[QStringLiteral("novo")] = m.empresa(QStringLiteral("Novo Remetente"));
        m.negocio(QStringLiteral("INSERT INTO QVR_GESTRIX (ID_GESTRIX, IDEMPRESA_DEFAULT) VALUES (1, ") + n(m.id[QStringLiteral("remetente")])
                  + QStringLiteral("), (2, ") + n(m.id[QStringLiteral("remetente")]) + u')');
    };
    const QString instalacao = QStringLiteral(" WHERE ID_GESTRIX=1");
    k.muda = [](Mundo& m) {
        m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_Telefone='(19) 3333-1111' WHERE IDEMPRESA=")
                                       + n(m.id[QStringLiteral("remetente")]));
    };
    k.confere = [instalacao](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT IDEMPRESA_DEFAULT FROM QVR_GESTRIX") + instalacao), n(m.id[QStringLiteral("novo")]));
    };
    k.desvios = {excluido(Banco::Negocio, QStringLiteral("QVR_GESTRIX"), [instalacao](Mundo&) { return instalacao; },
                          "Esta instalação foi excluída por outro usuário: nada foi gravado.")};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* f = Forms::get<frmEtiqueta>(QStringLiteral("frmEtiqueta"));
        ASSERT_NE(f, nullptr);
        f->RecebeIdEmpresaEtiq(m.id[QStringLiteral("acme")]);
        noModal(
            QStringLiteral("frmEtiqueta"),
            [&](QDialog* d) {
                EXPECT_TRUE(QTest::qWaitForWindowActive(d));
                f->txtIDEmpresa->setText(n(m.id[QStringLiteral("novo")]));
                naPergunta(U("Confirma nova empresa padrão ?"), outra);
                mensagens::queueAnswer(vbYes);
                QTest::mouseClick(f->cmdSai, Qt::LeftButton);
            },
            [&] { f->exec(); });
        Forms::unload(QStringLiteral("frmEtiqueta"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_GESTRIX WHERE ID_GESTRIX<>1"),
                  QStringLiteral("N:SELECT * FROM QVR_EMPRESAS WHERE IDEMPRESA<>{remetente} ORDER BY IDEMPRESA")};
    return k;
}

// A new company with its contact, from the company list's "Nova Empresa": stored whatever other
// companies another workstation stored meanwhile; a company of the same CNPJ stored meanwhile is told,
// and nothing is stored.
CasoAcao empresaNova()
{
    CasoAcao k;
    k.acao = QStringLiteral("empresa.nova");
    const QString cnpj = QStringLiteral("011.222.333/0001-81");
    k.semeia = [](Mundo& m) {
        m.negocio(QStringLiteral("INSERT INTO BaaN_condicao_pgto (id, BaaN_Code, description, days, sap_code) VALUES (1, 'B30', '30 dias', 30, 'Z030')"));
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        m.contato(m.id[QStringLiteral("acme")], QStringLiteral("Ana Acme"), true);
    };
    k.muda = [](Mundo& m) {
        m.outraFaz(Banco::Negocio, QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_Grupo) VALUES ('Outra Ltda', 'Outra', ")
                                       + n(m.id[QStringLiteral("grupo")]) + u')');
    };
    k.confere = [cnpj](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT EMP_RazaoSocial, CONT_NOME FROM QVR_EMPRESAS, QVR_CONTATOS WHERE "
                                                          "QVR_CONTATOS.IDEMPRESA=QVR_EMPRESAS.IDEMPRESA AND EMP_CNPJ=")
                                               + SqlQuote(cnpj)),
                  QStringList{QStringLiteral("Nova SA|Carla Nova")})
            << mensagensMostradas().toStdString();
    };
    k.desvios = {{"the CNPJ stored meanwhile",
                  [cnpj](Mundo& m) {
                      m.outraFaz(Banco::Negocio, QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_CNPJ, EMP_Grupo) "
                                                                "VALUES ('Mesma SA', 'Mesma', ")
                                                     + SqlQuote(cnpj) + QStringLiteral(", ") + n(m.id[QStringLiteral("grupo")]) + u')');
                  },
                  U(" Já existe um empresa cadastrada com  este CNPJ! ")},
                 {"the blank group renamed",
                  [](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_GRUPOS SET NOMEGRUPO='Norte' WHERE IDGRUPO=") + n(m.id[QStringLiteral("grupo")])); },
                  U("O grupo em branco foi renomeado por outro usuário: nada foi gravado.")},
                 excluido(Banco::Negocio, QStringLiteral("QVR_GRUPOS"), [](Mundo& m) { return QStringLiteral(" WHERE IDGRUPO=") + n(m.id[QStringLiteral("grupo")]); },
                          "O grupo da empresa foi excluído por outro usuário: nada foi gravado.")};
    k.age = [cnpj](Mundo&, const std::function<void()>& outra) {
        // The payment conditions are read once per run: the new company's form offers the one seeded.
        const QVector<CondicaoPagamento> condicoes = std::exchange(arrCondPgto, {{1, QStringLiteral("Z030"), QStringLiteral("30 dias"), 30}, {}});
        auto* lista = Forms::get<frmListaEmps2>(QStringLiteral("frmListaEmps2"));
        ASSERT_NE(lista, nullptr);
        auto* barra = lista->findChild<ButtonBar*>(QStringLiteral("ButtonBar1"));
        ASSERT_TRUE(barra->habilitado(QStringLiteral("NOVAEMPRESA")));
        noModal(
            QStringLiteral("frmEmpresas"),
            [&](QDialog* d) {
                auto* f = qobject_cast<frmEmpresas*>(d);
                EXPECT_TRUE(QTest::qWaitForWindowActive(d));
                QTest::keyClicks(f->txtRazaoSocial, QStringLiteral("Nova SA"));
                f->txtCNPJ->setText(cnpj);
                f->txtContato[0]->setText(QStringLiteral("Carla Nova"));
                outra();
                QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
                // A save refused leaves the form, which the person closes.
                if (d->isVisible())
                    d->close();
            },
            [&] { emit barra->clicado(QStringLiteral("NOVAEMPRESA")); });
        Forms::unload(QStringLiteral("frmEmpresas"));
        Forms::unload(QStringLiteral("frmListaEmps2"));
        arrCondPgto = condicoes;
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_EMPRESAS WHERE IDEMPRESA={acme}"),
                  QStringLiteral("N:SELECT * FROM QVR_CONTATOS WHERE IDEMPRESA={acme}")};
    return k;
}

// An e-mail to a company's contacts, prepared by the window that opens the e-mail form (the addresses,
// the subject, the text), checked and edited by the user and queued by "Enviar": queued once, as the
// boxes say it when sent, whatever other e-mails another workstation queued meanwhile.
CasoAcao emailEnviado()
{
    CasoAcao k;
    k.acao = QStringLiteral("email.enviar");
    k.semeia = [](Mundo& m) {
        m.negocio(QStringLiteral("INSERT INTO QVR_NOVOSEMAILS (TXTEMAIL, ACAO, ASSUNTO, TXTMENSAGEM) VALUES ('velho@acme.com', 1, 'Anterior', 'Texto')"));
    };
    const QString fila = QStringLiteral("SELECT TXTEMAIL, ASSUNTO, TXTMENSAGEM FROM QVR_NOVOSEMAILS WHERE ASSUNTO='Conta Corrente com Quorvane'");
    k.muda = [](Mundo& m) {
        m.outraFaz(Banco::Negocio, QStringLiteral("INSERT INTO QVR_NOVOSEMAILS (TXTEMAIL, ACAO, ASSUNTO, TXTMENSAGEM) VALUES "
                                                  "('outro@beta.com', 1, 'Da outra', 'Outro texto')"));
    };
    k.confere = [fila](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, fila),
                  QStringList{U("ana@acme.com;rui@acme.com|Conta Corrente com Quorvane|Saldo: R$ 10,00\r\nObrigado")})
            << mensagensMostradas().toStdString();
    };
    k.age = [](Mundo&, const std::function<void()>& outra) {
        auto* f = Forms::get<frmEmail>(QStringLiteral("frmEmail"));
        ASSERT_NE(f, nullptr);
        f->txtDestinatario->setText(QStringLiteral("ana@acme.com"));
        f->txtAssunto->setText(QStringLiteral("Conta Corrente com Quorvane"));
        DefineTexto(f->txtDetalhes, QStringLiteral("Saldo: R$ 10,00"));
        noModal(
            QStringLiteral("frmEmail"),
            [&](QDialog* d) {
                EXPECT_TRUE(QTest::qWaitForWindowActive(d));
                QTest::keyClicks(f->txtDestinatario, QStringLiteral(";rui@acme.com"));
                f->txtDetalhes->moveCursor(QTextCursor::End);
                QTest::keyClick(f->txtDetalhes, Qt::Key_Return);
                QTest::keyClicks(f->txtDetalhes, QStringLiteral("Obrigado"));
                outra();
                mensagens::queueAnswer(vbYes);
                QTest::mouseClick(f->cmdEnviar, Qt::LeftButton);
            },
            [&] { f->exec(); });
        Forms::unload(QStringLiteral("frmEmail"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_NOVOSEMAILS WHERE ASSUNTO='Anterior'")};
    return k;
}

QList<CasoAcao> casosEmpresas()
{
    return {contatoExcluido("empresa.contato.excluir"), contatoExcluido("contatos.lista.excluir"), contatoTransferido(),
            contatoPrincipalPeloEditor(), contatoNovoPeloEditor(), empresaExcluida(),
            empresaBloqueio(), empresaCodigoSAP(), grupoRapido(), remetentePadrao(), empresaNova(), emailEnviado()};
}

} // namespace

REGISTRA_CASOS_ACOES(casosEmpresas);
