// The cases of the rules over the table of actions (CasosAcoes.h): companies and contacts.
#include "CasosAcoes.h"

namespace {

using namespace acoes;

// A contact deleted from the company editor's tab or from the contact list: only while it belongs to
// the company the user saw it under, and while no contract in force names it.
CasoAcao contatoExcluido(const char* acao)
{
    CasoAcao k;
    k.acao = QLatin1String(acao);
    k.semeia = [](Mundo& m) {
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        m.id[QStringLiteral("beta")] = m.empresa(QStringLiteral("Beta"));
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
    };
    const auto linhaDoContato = [](const QAbstractItemModel* modelo) {
        for (int i = 0; i < modelo->rowCount(); ++i)
            if (modelo->index(i, 0).data().toString() == QLatin1String("Bruno Saida"))
                return i;
        return -1;
    };
    if (k.acao == QLatin1String("empresa.contato.excluir")) {
        k.age = [linhaDoContato](Mundo& m, const std::function<void()>& outra) {
            noEditorDeEmpresa(m.id[QStringLiteral("acme")], [&](frmEmpresasEdit* f) {
                const int linha = linhaDoContato(f->GridEX1->view()->model());
                ASSERT_GE(linha, 0);
                f->GridEX1->setLinhaAtual(linha);
                naPergunta(U("Confirma Exclusão do Contato"), outra);
                mensagens::queueAnswer(vbYes);
                QTest::mouseClick(f->cmdExcluirContatos, Qt::LeftButton);
            });
        };
    } else {
        k.age = [linhaDoContato](Mundo&, const std::function<void()>& outra) {
            auto* f = Forms::get<frmListContatos>(QStringLiteral("frmListContatos"));
            ASSERT_NE(f, nullptr);
            f->show();
            f->findChild<QLineEdit*>(QStringLiteral("txtContato"))->setText(QStringLiteral("BRUNO"));
            f->cmdBuscar_Click();
            const int linha = linhaDoContato(f->grid()->view()->model());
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

// A company deleted from the company list: its dependants are checked again inside the deletion's
// own transaction, after the question.
CasoAcao empresaExcluida()
{
    CasoAcao k;
    k.acao = QStringLiteral("empresas.lista.excluir");
    k.semeia = [](Mundo& m) {
        m.id[QStringLiteral("beta")] = m.empresa(QStringLiteral("Beta"));
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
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
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        m.id[QStringLiteral("beta")] = m.empresa(QStringLiteral("Beta"));
        m.negocio(QStringLiteral("UPDATE QVR_EMPRESAS SET BLOCK_FINANCEIRO=0 WHERE IDEMPRESA=") + n(m.id[QStringLiteral("acme")]));
        m.negocio(QStringLiteral("UPDATE QVR_EMPRESAS SET BLOCK_FINANCEIRO=1 WHERE IDEMPRESA=") + n(m.id[QStringLiteral("beta")]));
    };
    const auto acme = [](Mundo& m) { return QStringLiteral(" WHERE IDEMPRESA=") + n(m.id[QStringLiteral("acme")]); };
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
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        m.id[QStringLiteral("beta")] = m.empresa(QStringLiteral("Beta"));
        bolERPBaaN = true;
    };
    const auto acme = [](Mundo& m) { return QStringLiteral(" WHERE IDEMPRESA=") + n(m.id[QStringLiteral("acme")]); };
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

QList<CasoAcao> casos()
{
    return {contatoExcluido("empresa.contato.excluir"), contatoExcluido("contatos.lista.excluir"), empresaExcluida(), empresaBloqueio(), empresaCodigoSAP()};
}

} // namespace

REGISTRA_CASOS_ACOES(casos);
