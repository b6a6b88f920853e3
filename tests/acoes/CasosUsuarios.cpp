// The cases of the rules over the table of actions (CasosAcoes.h): the program's users and the portal's users' passwords.
#include "CasosAcoes.h"

#include "shell/frmMudaSenha.h"

namespace {

using namespace acoes;

// A program user deleted from the user list: the last user with every right is never deleted, also
// when two workstations each delete one of the last two.
CasoAcao usuarioExcluido()
{
    CasoAcao k;
    k.acao = QStringLiteral("usuarios.excluir");
    k.semeia = [](Mundo& m) {
        const auto usuario = [&m](const char* nome, long direitos) {
            return m.negocio(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, Senha_User, Direitos_User, Administrador, AUT_Email, "
                                            "CodigoEmpresa, AUT_STATUS, Path_Ofertas) VALUES ('")
                             + QLatin1String(nome) + QStringLiteral("', 'x', ") + n(direitos) + QStringLiteral(", 0, '', 0, 1, '')"));
        };
        m.id[QStringLiteral("ana")] = usuario("ANA", kTodosDireitos);
        m.id[QStringLiteral("bruno")] = usuario("BRUNO", kTodosDireitos);
        m.id[QStringLiteral("carla")] = usuario("CARLA", 3);
        lngIDUsuario = m.id[QStringLiteral("carla")];
    };
    const auto bruno = [](Mundo& m) { return QStringLiteral(" WHERE IDAutor=") + n(m.id[QStringLiteral("bruno")]); };
    k.muda = [bruno](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_AUTORES SET AUT_Email='b@q.com'") + bruno(m)); };
    k.confere = [bruno](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT AUT_STATUS FROM QVR_AUTORES") + bruno(m)), QStringLiteral("0"));
    };
    k.desvios = {
        {"the other user with every right deleted",
         [](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_AUTORES SET AUT_STATUS=0 WHERE IDAutor=") + n(m.id[QStringLiteral("ana")]));
         },
         U("Não é possível excluir o último usuário com todos os direitos !!!")},
        {"deleted", [bruno](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_AUTORES SET AUT_STATUS=0") + bruno(m)); },
         U("Este usuário foi excluído por outro usuário: nada foi excluído.")},
    };
    k.age = [](Mundo&, const std::function<void()>& outra) {
        auto* f = Forms::get<frmListaUsers>(QStringLiteral("frmListaUsers"));
        ASSERT_NE(f, nullptr);
        f->RecebeConexaoBD(cnLocal);
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        int linha = -1;
        for (int r = 0; r < f->GridEX1->modelo()->rowCount(); ++r)
            if (f->GridEX1->modelo()->index(r, 1).data().toString() == QLatin1String("BRUNO"))
                linha = r;
        ASSERT_GE(linha, 0);
        QTableView* v = f->GridEX1->view();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(linha, 1)).center());
        naPergunta(U("Confirma Exclusão do Usuário"), outra);
        mensagens::queueAnswer(vbYes);
        f->ButtonBar1->botao(QStringLiteral("EXCLUIRPROD"))->trigger();
        Forms::unload(QStringLiteral("frmListaUsers"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_AUTORES WHERE IDAutor<>{bruno} ORDER BY IDAutor")};
    return k;
}

// A new password typed in the program-user or portal-user editor: its digest is made of the name in
// the box, and is written with it, so the user logs in with that name and that password whatever
// another workstation did to the name meanwhile.
CasoAcao senhaDoUsuario(bool portal)
{
    CasoAcao k;
    k.acao = portal ? QStringLiteral("usuarioskpz.salvar") : QStringLiteral("usuarios.salvar");
    const Banco banco = portal ? Banco::Portal : Banco::Negocio;
    const QString tabela = portal ? QStringLiteral("Usuarios") : QStringLiteral("QVR_AUTORES");
    const QString chave = portal ? QStringLiteral("UsersID") : QStringLiteral("IDAutor");
    const QString colNome = portal ? QStringLiteral("UsersName") : QStringLiteral("AUT_Nome");
    const QString colSenha = portal ? QStringLiteral("UsersPWDMD5") : QStringLiteral("Senha_User");
    // The name as each editor stores it.
    const QString nome = portal ? QStringLiteral("lia") : QStringLiteral("LIA");
    k.semeia = [=](Mundo& m) {
        const auto usuario = [&](const QString& n) {
            return portal ? m.portal(QStringLiteral("INSERT INTO Usuarios (UsersName, UsersPWDMD5, UsersType, UsersEMail, UsersFullName, "
                                                    "UsersArea, UsersCompany, UsersPhone, UsersTemporario, CODIGODONO) VALUES (")
                                     + SqlQuote(n) + QStringLiteral(", ") + SqlQuote(KPZ_MD5(n.toLower(), QStringLiteral("velha")))
                                     + QStringLiteral(", 0, 'u@x.com', 'Nome', 'Area', 'Acme', '11', 0, 0)"))
                          : m.negocio(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_Email, Direitos_User, Administrador, AUT_STATUS, "
                                                     "Senha_User, CodigoEmpresa, Path_Ofertas) VALUES (")
                                      + SqlQuote(n) + QStringLiteral(", 'u@q.com', 8, 0, 1, ")
                                      + SqlQuote(KPZ_MD5(n.toLower(), QStringLiteral("velha"))) + QStringLiteral(", 0, '')"));
        };
        usuario(portal ? QStringLiteral("ana") : QStringLiteral("ANA"));
        m.id[QStringLiteral("usuario")] = usuario(nome);
        usuario(portal ? QStringLiteral("rui") : QStringLiteral("RUI"));
    };
    const auto onde = [=](Mundo& m) { return QStringLiteral(" WHERE ") + chave + u'=' + n(m.id[QStringLiteral("usuario")]); };
    // Renamed by the other workstation while this one typed a new password.
    k.muda = [=](Mundo& m) { m.outraFaz(banco, QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") + colNome + QStringLiteral("='") + nome + QStringLiteral("NA'") + onde(m)); };
    k.confere = [=](Mundo& m) {
        const QString nomeGravado = m.le(banco, QStringLiteral("SELECT ") + colNome + QStringLiteral(" FROM ") + tabela + onde(m));
        const QString digest = m.le(banco, QStringLiteral("SELECT ") + colSenha + QStringLiteral(" FROM ") + tabela + onde(m));
        EXPECT_EQ(nomeGravado, nome);
        EXPECT_EQ(digest, KPZ_MD5(nomeGravado.toLower(), QStringLiteral("nova")));
    };
    k.desvios = {{"deleted", [=](Mundo& m) { m.outraFaz(banco, QStringLiteral("DELETE FROM ") + tabela + onde(m)); },
                  portal ? U("Este usuário do portal foi excluído por outro usuário: nada foi gravado.")
                         : U("Este usuário foi excluído por outro usuário: nada foi gravado.")}};
    const auto digita = [](QLineEdit* caixa, const QString& texto) {
        caixa->setFocus();
        caixa->selectAll();
        QTest::keyClick(caixa, Qt::Key_Delete);
        QTest::keyClicks(caixa, texto);
    };
    if (portal) {
        k.age = [digita](Mundo& m, const std::function<void()>& outra) {
            auto* lista = Forms::get<frmListaUsersKPZ>(QStringLiteral("frmListaUsersKPZ"));
            ASSERT_NE(lista, nullptr);
            noModal(
                QStringLiteral("frmUsuariosKPZ"),
                [&](QDialog* d) {
                    auto* e = qobject_cast<frmUsuariosKPZ*>(d);
                    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
                    digita(e->txtSenhaUsuario, QStringLiteral("nova"));
                    outra();
                    QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
                },
                [&] { lista->ExibeFormUsuario(m.id[QStringLiteral("usuario")]); });
            Forms::unload(QStringLiteral("frmListaUsersKPZ"));
        };
    } else {
        k.age = [digita, nome](Mundo&, const std::function<void()>& outra) {
            auto* lista = Forms::get<frmListaUsers>(QStringLiteral("frmListaUsers"));
            ASSERT_NE(lista, nullptr);
            lista->RecebeConexaoBD(cnLocal);
            lista->show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(lista));
            QTableView* v = lista->GridEX1->view();
            int linha = -1;
            for (int r = 0; r < v->model()->rowCount(); ++r)
                if (v->model()->index(r, 1).data().toString() == nome)
                    linha = r;
            ASSERT_GE(linha, 0);
            const QRect celula = v->visualRect(v->model()->index(linha, 1));
            noModal(
                QStringLiteral("frmUsuarios"),
                [&](QDialog* d) {
                    auto* e = qobject_cast<frmUsuarios*>(d);
                    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
                    digita(e->txtSenhaUsuario, QStringLiteral("nova"));
                    outra();
                    QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
                },
                [&] {
                    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, celula.center());
                    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, celula.center());
                });
            Forms::unload(QStringLiteral("frmListaUsers"));
        };
    }
    k.vizinhos = {(portal ? QStringLiteral("P:") : QStringLiteral("N:")) + QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" WHERE ")
                  + chave + QStringLiteral("<>{usuario} ORDER BY ") + chave};
    return k;
}

// The logged-in user's own password changed, the old one given: checked against the digest as stored
// when the change runs, so another workstation's change of the user's other columns does not stop it,
// and a password another workstation changed meanwhile (the old one no longer right) is refused.
CasoAcao senhaAlterada()
{
    CasoAcao k;
    k.acao = QStringLiteral("senha.alterar");
    k.semeia = [](Mundo& m) {
        const auto usuario = [&m](const char* nome) {
            return m.negocio(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_Email, Direitos_User, Administrador, AUT_STATUS, "
                                            "Senha_User, CodigoEmpresa, Path_Ofertas) VALUES ('")
                             + QLatin1String(nome) + QStringLiteral("', 'u@q.com', 8, 0, 1, ")
                             + SqlQuote(KPZ_MD5(QString::fromLatin1(nome).toLower(), QStringLiteral("velha"))) + QStringLiteral(", 0, '')"));
        };
        usuario("ANA");
        m.id[QStringLiteral("usuario")] = usuario("LIA");
        lngIDUsuario = m.id[QStringLiteral("usuario")];
        strNomeUsuario = QStringLiteral("lia");
    };
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE IDAutor=") + n(m.id[QStringLiteral("usuario")]); };
    k.muda = [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_AUTORES SET AUT_Email='lia@q.com'") + onde(m)); };
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT Senha_User FROM QVR_AUTORES") + onde(m)), KPZ_MD5(QStringLiteral("lia"), QStringLiteral("nova")));
    };
    k.desvios = {{"the password changed meanwhile",
                  [onde](Mundo& m) {
                      m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_AUTORES SET Senha_User=")
                                                     + SqlQuote(KPZ_MD5(QStringLiteral("lia"), QStringLiteral("outra"))) + onde(m));
                  },
                  U("Alteração de senha não efetuada !!!")},
                 excluido(Banco::Negocio, QStringLiteral("QVR_AUTORES"), onde, "Alteração de senha não efetuada !!!")};
    k.age = [](Mundo&, const std::function<void()>& outra) {
        auto* f = Forms::get<frmMudaSenha>(QStringLiteral("frmMudaSenha"));
        ASSERT_NE(f, nullptr);
        f->RecebeConexaoBD(cnLocal);
        noModal(
            QStringLiteral("frmMudaSenha"),
            [&](QDialog* d) {
                EXPECT_TRUE(QTest::qWaitForWindowActive(d));
                QTest::keyClicks(f->txtSenhaVelha, QStringLiteral("velha"));
                QTest::keyClicks(f->txtSenhaNova, QStringLiteral("nova"));
                outra();
                QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
                if (d->isVisible())
                    QTest::mouseClick(f->cmdCancelar, Qt::LeftButton);
            },
            [&] { f->exec(); });
        Forms::unload(QStringLiteral("frmMudaSenha"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_AUTORES WHERE IDAutor<>{usuario} ORDER BY IDAutor")};
    return k;
}

QList<CasoAcao> casos()
{
    return {usuarioExcluido(), senhaDoUsuario(false), senhaDoUsuario(true), senhaAlterada()};
}

} // namespace

REGISTRA_CASOS_ACOES(casos);
