// Monthly ERP project codes and the company ERP settings dialog.
#include "../../customers/records/EditorEmpresaTeste.h"

#include "AoEnviar.h"
#include "ArquivoBanco.h"
#include "EsquemaFonte.h"

#include "billing/accounts/frmSAP.h"
#include "billing/accounts/modERP.h"
#include "billing/accounts/modProjetos.h"
#include "core/files/IniFile.h"
#include "core/text/modLiterais.h"
#include "shell/modINI.h"
#include "core/text/Runtime.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <sqlite3.h>
#include "ConsultaFeita.h"

namespace {

class ProjetosSAP : public EditorEmpresaTeste {
protected:
    QVariant campo(const QString& sql)
    {
        auto rs = dbs.business().openRecordset(sql);
        return rs->eof() ? QVariant() : rs->field(0).value();
    }
    QStringList codigos()
    {
        QStringList l;
        auto rs = dbs.business().openRecordset(QStringLiteral("SELECT NUMPROJETO, FuncaoId, DATAPROJETO FROM CodigoProjetos ORDER BY IDPROJETO"));
        for (; !rs->eof(); rs->moveNext()) {
            EXPECT_EQ(rs->field(2).toDateTime(), rt::DataHora(QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1)));
            l << rs->field(0).toString() + u'/' + rs->field(1).toString();
        }
        return l;
    }
};

TEST_F(ProjetosSAP, TheMonthsMissingCodesAreCreatedOncePerRunByTheProjectUsers)
{
    const QDate hoje = QDate::currentDate();
    const QString x1 = CodigoProjetoMes(1, hoje), x2 = CodigoProjetoMes(2, hoje);
    EXPECT_EQ(CodigoProjetoMes(1, QDate(2024, 3, 9)), QStringLiteral("X12403"));
    const struct {
        const char* caso;
        long usuario;
        bool temX1, temX2;
        QStringList criados;
    } casos[] = {
        {"another user", 1, false, false, {}},
        {"cancelled login", 0, false, false, {}},
        {"function 2 missing", 7318, true, false, {x2 + QStringLiteral("/2")}},
        {"both present", 7352, true, true, {}},
        {"both missing", 7341, false, false, {x1 + QStringLiteral("/1"), x2 + QStringLiteral("/2")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        executa(QStringLiteral("DELETE FROM CodigoProjetos"));
        if (c.temX1)
            EXPECT_TRUE(CriaCodigoProjeto(x1, 1));
        if (c.temX2)
            EXPECT_TRUE(CriaCodigoProjeto(x2, 2));
        const QStringList antes = codigos();
        lngIDUsuario = c.usuario;
        bolProjetosVerificados = false;
        mensagens::clear();
        VerificaProjetosMes();
        EXPECT_TRUE(bolProjetosVerificados);
        EXPECT_EQ(codigos().mid(antes.size()), c.criados);
        // Nothing failed, nothing to tell.
        EXPECT_TRUE(mensagens::shown().isEmpty());
        const bool temX1 = c.temX1 || c.criados.contains(x1 + QStringLiteral("/1"));
        db::Transaction t(dbs.business());
        EXPECT_EQ(PegaNumeroProjeto(0, ConsultaFeita()), temX1 ? x1 : QString());
    }
    {
        db::Transaction t(dbs.business());
        EXPECT_EQ(PegaNumeroProjeto(3, ConsultaFeita()), x2);
        EXPECT_EQ(PegaNumeroProjeto(7, ConsultaFeita()), QString());
    }
    // Outside a transaction it could hold nothing until the codes are made: it does not ask.
    EXPECT_EQ(PegaNumeroProjeto(3, ConsultaFeita(false)), QString());

    // The users are a setting.
    strArquivoINI = QDir(dbs.folder()).filePath(QStringLiteral("KPZ.ini"));
    ASSERT_TRUE(WritePrivateProfileString(QString::fromLatin1(kSecaoUser), QString::fromLatin1(kChaveUsuariosProjetos),
                                          QStringLiteral("55; 56"), strArquivoINI));
    EXPECT_EQ(UsuariosProjetos(), (QList<long>{55, 56}));
    executa(QStringLiteral("DELETE FROM CodigoProjetos"));
    lngIDUsuario = 7318;
    bolProjetosVerificados = false;
    VerificaProjetosMes();
    EXPECT_TRUE(codigos().isEmpty());

    // Codes that could not be read are not missing ones: the check is made once in the run, logged,
    // told, and creates none (a second code of the month otherwise). A failing procedure is logged.
    lngIDUsuario = 56;
    executa(QStringLiteral("DROP TABLE CodigoProjetos"));
    bolProjetosVerificados = false;
    mensagens::clear();
    VerificaProjetosMes();
    EXPECT_TRUE(bolProjetosVerificados);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Os códigos de projeto do mês não puderam ser lidos: nenhum foi criado (veja o log do dia)."));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("PegaNumeroProjeto - ")));
    EXPECT_FALSE(logDoDia().contains(QStringLiteral("CriaCodigoProjeto - Erro: ")));
    EXPECT_FALSE(CriaCodigoProjeto(x1, 1));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("CriaCodigoProjeto - Erro: ")));
}

// Two project users starting at once: the month's codes are read in the transaction that makes the
// missing ones and held there, so the other workstation's code arriving as this one is made waits for it
// (here, past its time-out) instead of giving the month a second code of that function.
TEST_F(ProjetosSAP, TwoProjectUsersStartingAtOnceMakeOneCodeOfEachFunction)
{
    const QDate hoje = QDate::currentDate();
    const QString x1 = CodigoProjetoMes(1, hoje), x2 = CodigoProjetoMes(2, hoje);
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    outra.setCommandTimeout(1);
    executa(QStringLiteral("DELETE FROM CodigoProjetos"));
    lngIDUsuario = UsuariosProjetos().value(0);
    bolProjetosVerificados = false;
    mensagens::clear();
    bool passou = true;
    {
        AoEnviar entre(QStringLiteral("EXEC SET_PROJ"), [&] {
            try {
                passou = outra.execute(QStringLiteral("INSERT INTO CodigoProjetos (DATAPROJETO, NUMPROJETO, FuncaoId) VALUES (%1, %2, 1)")
                                           .arg(FormatDateSQL(rt::DataHora(QDate(hoje.year(), hoje.month(), 1)), intTipoBanco, true),
                                                SqlQuote(x1)));
            } catch (const db::DbError& e) {
                EXPECT_EQ(e.number(), db::errTimeout) << e.message().toStdString();
                passou = false;
            }
        });
        VerificaProjetosMes();
        EXPECT_TRUE(entre.enviado());
    }
    EXPECT_FALSE(passou);
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(codigos(), (QStringList{x1 + QStringLiteral("/1"), x2 + QStringLiteral("/2")}));
}

// Each month's code read failing alone (the other answering) creates no code at all, and is told: the
// next run makes both.
TEST_F(ProjetosSAP, ACodeThatCouldNotBeReadIsNotCreatedAgain)
{
    const QDate hoje = QDate::currentDate();
    const QString x1 = CodigoProjetoMes(1, hoje), x2 = CodigoProjetoMes(2, hoje);
    for (const char* funcao : {"FuncaoId = 1", "FuncaoId = 2"}) {
        SCOPED_TRACE(funcao);
        executa(QStringLiteral("DELETE FROM CodigoProjetos"));
        lngIDUsuario = UsuariosProjetos().value(0);
        bolProjetosVerificados = false;
        mensagens::clear();
        {
            LeituraNegadaNoComando negada(dbs.business(), QLatin1String(funcao), {QStringLiteral("CodigoProjetos")});
            VerificaProjetosMes();
            EXPECT_TRUE(negada.recusou());
        }
        EXPECT_TRUE(codigos().isEmpty());
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Os códigos de projeto do mês não puderam ser lidos")));
        bolProjetosVerificados = false;
        VerificaProjetosMes();
        EXPECT_EQ(codigos(), (QStringList{x1 + QStringLiteral("/1"), x2 + QStringLiteral("/2")}));
    }
}

// A code the database refuses to create is told once, whichever of the two it is, and the other is
// still created.
TEST_F(ProjetosSAP, ACodeThatCouldNotBeCreatedIsTold)
{
    const QDate hoje = QDate::currentDate();
    const QString x1 = CodigoProjetoMes(1, hoje), x2 = CodigoProjetoMes(2, hoje);
    const struct {
        int recusada;
        QStringList criados;
    } casos[] = {{1, {x2 + QStringLiteral("/2")}}, {2, {x1 + QStringLiteral("/1")}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.recusada);
        executa(QStringLiteral("DELETE FROM CodigoProjetos"));
        sqlite3* arquivo = nullptr;
        ASSERT_EQ(sqlite3_open(QDir(dbs.folder()).filePath(QStringLiteral("business.db")).toUtf8().constData(), &arquivo), SQLITE_OK);
        const QByteArray gatilho = "CREATE TRIGGER recusa BEFORE INSERT ON CodigoProjetos WHEN NEW.FuncaoId = "
                                   + QByteArray::number(c.recusada) + " BEGIN SELECT RAISE(ABORT, 'recusado'); END";
        ASSERT_EQ(sqlite3_exec(arquivo, gatilho.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        lngIDUsuario = UsuariosProjetos().value(0);
        bolProjetosVerificados = false;
        mensagens::clear();
        VerificaProjetosMes();
        EXPECT_EQ(codigos(), c.criados);
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("Os códigos de projeto do mês não puderam ser criados: veja o log do dia."));
        EXPECT_TRUE(logDoDia().contains(QStringLiteral("CriaCodigoProjeto - Erro: ")));
        ASSERT_EQ(sqlite3_exec(arquivo, "DROP TRIGGER recusa", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(arquivo);
    }
}

TEST_F(ProjetosSAP, SettingsDialogReadsRefusesAndSaves)
{
    executa(QStringLiteral("UPDATE QVR_EMPRESAS SET CODIGO_SAP='70211', SAP_TIPO_ORDEM='zorc', ISS=2.5 WHERE IDEMPRESA=%1").arg(idAcme));
    bolERPBaaN = true;
    bool mostrou = false;
    abre(idAcme, [&](frmEmpresasEdit* e) {
        mensagens::onNextModal(QStringLiteral("frmSAP"), [&](QDialog* d) {
            mostrou = true;
            auto* f = qobject_cast<frmSAP*>(d);
            f->grab().save(QStringLiteral("/tmp/frmSAP.png"));
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Configuracao SAP - Acme"));
            EXPECT_EQ(f->txtSAPId->text(), QStringLiteral("70211"));
            EXPECT_EQ(f->cboOrderType->currentText(), QStringLiteral("ZORC"));
            EXPECT_EQ(f->txtISS->text(), QStringLiteral("2,5"));
            // The code box takes no more than the company's column and the ERP order's customer column
            // hold: a longer code would be refused by the server, or reach the ERP cut.
            const esquema::Esquema& esquema = esquema::doPrograma();
            for (const auto& [tabela, coluna] : {std::pair{"QVR_EMPRESAS", "CODIGO_SAP"}, std::pair{"TSCINT992150", "T_CUNO_O"}}) {
                const int tamanho = esquema.tabelas.value(QLatin1String(tabela)).value(QLatin1String(coluna)).tamanho;
                ASSERT_GT(tamanho, 0) << tabela;
                EXPECT_LE(f->txtSAPId->maxLength(), tamanho) << tabela;
            }

            const struct {
                const char* caso;
                bool erp;
                long direitos;
                QString codigo;
                int tipo;
                QString iss;
                const char* mensagem;
            } recusas[] = {
                {"no ERP", false, kTodosDireitos, QStringLiteral("1"), 1, QStringLiteral("1"), "Esta instalação não trabalha com o SAP: nada foi gravado."},
                {"no right 12", true, kTodosDireitos & ~(1L << 12), QStringLiteral("1"), 1, QStringLiteral("1"),
                 "Você não tem permissão para alterar a configuração SAP do cliente."},
                {"blank code", true, kTodosDireitos, QStringLiteral("   "), 1, QStringLiteral("1"), "Codigo SAP nao informado."},
                {"no order type", true, kTodosDireitos, QStringLiteral("1"), 0, QStringLiteral("1"), "Tipo de Ordem nao informada."},
                {"no ISS", true, kTodosDireitos, QStringLiteral("1"), 1, QStringLiteral(" "), "ISS nao informado."},
                {"ISS not a number", true, kTodosDireitos, QStringLiteral("1"), 1, QStringLiteral("5; DROP"),
                 "ISS inválido: informe a alíquota em porcentagem (por exemplo 2,5)."},
            };
            for (const auto& r : recusas) {
                SCOPED_TRACE(r.caso);
                bolERPBaaN = r.erp;
                lngDireitosUsuario = r.direitos;
                f->txtSAPId->setText(r.codigo);
                f->cboOrderType->setCurrentIndex(r.tipo);
                f->txtISS->setText(r.iss);
                f->btnSalvar_Click();
                EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(r.mensagem));
                EXPECT_EQ(campo(QStringLiteral("SELECT CODIGO_SAP FROM QVR_EMPRESAS WHERE IDEMPRESA=%1").arg(idAcme)).toString(),
                          QStringLiteral("70211"));
            }
            bolERPBaaN = true;
            lngDireitosUsuario = kTodosDireitos;
            f->txtSAPId->setText(QStringLiteral("D'70"));
            f->cboOrderType->setCurrentIndex(4);
            f->txtISS->setText(QStringLiteral("3,75"));
            const long auditadas = campo(QStringLiteral("SELECT COUNT(*) FROM LogSQL")).toLongLong();
            f->btnSalvar_Click();
            EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Configuracao do cliente SAP D'70 atualizada com sucesso!"));
            EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmSAP")));   // the dialog stays open
            // The settings are written straight, as they always were: no audit row.
            EXPECT_EQ(campo(QStringLiteral("SELECT COUNT(*) FROM LogSQL")).toLongLong(), auditadas);

            // A save the database refuses is told once, in the dialog's own words, and logged;
            // the company keeps what it had.
            ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("business.db")),
                             GatilhoRecusa(QStringLiteral("UPDATE"), QStringLiteral("QVR_EMPRESAS")));
            f->txtSAPId->setText(QStringLiteral("80300"));
            mensagens::clear();
            f->btnSalvar_Click();
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Ocorreu um erro ao gravar as configuracoes do SAP."));
            EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmSAP.btnSalvar_Click - Erro: ")));
            EXPECT_EQ(campo(QStringLiteral("SELECT CODIGO_SAP FROM QVR_EMPRESAS WHERE IDEMPRESA=%1").arg(idAcme)).toString(),
                      QStringLiteral("D'70"));
            ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("business.db")), QStringLiteral("DROP TRIGGER recusa"));
            f->unload();
        });
        QTest::mouseDClick(e->findChild<QGroupBox*>(QStringLiteral("frmBaaN")), Qt::LeftButton);
    });
    EXPECT_TRUE(mostrou);
    QString codigo, tipo;
    double iss = 0;
    ASSERT_EQ(BuscaDadosSAPEmpresa(idAcme, codigo, iss, tipo), 0);
    EXPECT_EQ(codigo, QStringLiteral("D'70"));
    EXPECT_EQ(tipo, QStringLiteral("ZNTV"));
    EXPECT_DOUBLE_EQ(iss, 0.0375);
}

} // namespace
