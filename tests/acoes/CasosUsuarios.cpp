// The cases of the rules over the table of actions (CasosAcoes.h): the program's users and the portal's users' passwords.
#include "CasosAcoes.h"
#include "EditoresNoMundo.h"

#include "billing/accounts/modProjetos.h"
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
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* f = editores::NaLinhaDoUsuario(m.id[QStringLiteral("bruno")], false);
        ASSERT_NE(f, nullptr);
        naPergunta(U("Confirma Exclusão do Usuário"), outra);
        mensagens::queueAnswer(vbYes);
        f->ButtonBar1->botao(QStringLiteral("EXCLUIRPROD"))->trigger();
        Forms::unload(QStringLiteral("frmListaUsers"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_AUTORES WHERE IDAutor<>{bruno} ORDER BY IDAutor")};
    return k;
}

// A new password typed in the program-user or portal-user editor: its digest is made of the name in
// the box, and is written with it, so the user logs in with that name and that password. A name
// another workstation changed meanwhile (the digest's salt) gets nothing written, and is told.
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
    const QString colEmail = portal ? QStringLiteral("UsersEMail") : QStringLiteral("AUT_Email");
    // The other workstation changes the e-mail while this one types a new password.
    k.muda = [=](Mundo& m) { m.outraFaz(banco, QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") + colEmail + QStringLiteral("='lia@nova.com'") + onde(m)); };
    k.confere = [=](Mundo& m) {
        EXPECT_EQ(m.linhas(banco, QStringLiteral("SELECT ") + colNome + QStringLiteral(", ") + colSenha + QStringLiteral(", ") + colEmail
                                      + QStringLiteral(" FROM ") + tabela + onde(m)),
                  QStringList{nome + u'|' + KPZ_MD5(nome.toLower(), QStringLiteral("nova")) + QStringLiteral("|lia@nova.com")});
    };
    k.desvios = {{"deleted", [=](Mundo& m) { m.outraFaz(banco, QStringLiteral("DELETE FROM ") + tabela + onde(m)); },
                  portal ? U("Este usuário do portal foi excluído por outro usuário: nada foi gravado.")
                         : U("Este usuário foi excluído por outro usuário: nada foi gravado.")},
                 {"renamed", [=](Mundo& m) { m.outraFaz(banco, QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") + colNome + QStringLiteral("='") + nome + QStringLiteral("NA'") + onde(m)); },
                  portal ? U("O nome deste usuário do portal foi alterado por outro usuário: nada foi gravado.")
                         : U("O nome deste usuário foi alterado por outro usuário: nada foi gravado.")}};
    if (!portal)
        k.desvios << Desvio{"deleted from the list", [=](Mundo& m) { m.outraFaz(banco, QStringLiteral("UPDATE QVR_AUTORES SET AUT_STATUS=0") + onde(m)); },
                            U("Este usuário foi excluído por outro usuário: nada foi gravado.")};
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
        k.age = [digita](Mundo& m, const std::function<void()>& outra) {
            noModal(
                QStringLiteral("frmUsuarios"),
                [&](QDialog* d) {
                    auto* e = qobject_cast<frmUsuarios*>(d);
                    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
                    digita(e->txtSenhaUsuario, QStringLiteral("nova"));
                    outra();
                    QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
                },
                [&] { ASSERT_NE(editores::NaLinhaDoUsuario(m.id[QStringLiteral("usuario")], true), nullptr); });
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

// The month's ERP project codes, made by the main window's first activation once a user who keeps them
// logged in: each function's code once, skipping one another workstation made meanwhile.
CasoAcao projetosDoMes()
{
    CasoAcao k;
    k.acao = QStringLiteral("projetos.mes");
    const QDate inicio(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    const QString mes = data(inicio.year(), inicio.month(), 1);
    const long usuario = UsuariosProjetos().value(0);
    k.semeia = [=](Mundo& m) {
        // Last month's codes.
        const QDate anterior = inicio.addMonths(-1);
        for (int funcao : {1, 2})
            m.negocio(QStringLiteral("INSERT INTO CodigoProjetos (DATAPROJETO, NUMPROJETO, FuncaoId) VALUES (")
                      + data(anterior.year(), anterior.month(), 1) + QStringLiteral(", ") + SqlQuote(CodigoProjetoMes(short(funcao), anterior))
                      + QStringLiteral(", ") + n(funcao) + u')');
    };
    k.muda = [=](Mundo& m) {
        m.outraFaz(Banco::Negocio, QStringLiteral("INSERT INTO CodigoProjetos (DATAPROJETO, NUMPROJETO, FuncaoId) VALUES (") + mes
                                       + QStringLiteral(", ") + SqlQuote(CodigoProjetoMes(1, inicio)) + QStringLiteral(", 1)"));
    };
    k.confere = [=](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT NUMPROJETO, FuncaoId FROM CodigoProjetos WHERE DATAPROJETO=") + mes
                                               + QStringLiteral(" ORDER BY FuncaoId")),
                  (QStringList{CodigoProjetoMes(1, inicio) + QStringLiteral("|1"), CodigoProjetoMes(2, inicio) + QStringLiteral("|2")}))
            << mensagensMostradas().toStdString();
    };
    k.age = [usuario](Mundo&, const std::function<void()>& outra) {
        // The login is over (the other workstation acted while it was up); the main window's first
        // activation after it takes this step. The activation itself is not driven: its first run also
        // checks the database's version, reopening both connections, which a case's databases do not go
        // through.
        lngIDUsuario = usuario;
        strNomeUsuario = QStringLiteral("lia");
        outra();
        bolProjetosVerificados = false;
        VerificaProjetosMes();
        bolProjetosVerificados = false;
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM CodigoProjetos WHERE DATAPROJETO<>") + mes + QStringLiteral(" ORDER BY IDPROJETO")};
    return k;
}

QList<CasoAcao> casosUsuarios()
{
    return {usuarioExcluido(), senhaDoUsuario(false), senhaDoUsuario(true), senhaAlterada(), projetosDoMes()};
}

} // namespace

REGISTRA_CASOS_ACOES(casosUsuarios);
