// The shipping label: recipient and default sender filled from the companies, copy count, the
// installation's default sender, and the printed label read back from a PDF.
#include "ArquivoBanco.h"
#include "GuardaEstado.h"
#include "PastaPrograma.h"
#include "TestDatabases.h"
#include "TextoPDF.h"

#include "core/app/Globals.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "customers/lookup/frmEtiqueta.h"

#include <QDir>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class Etiqueta : public PastaProgramaTest {
protected:
    void SetUp() override
    {
        PastaProgramaTest::SetUp();
        // No print server: printing falls back to the print preview, which the tests drive.
        qputenv("CUPS_SERVER", QByteArray("/nonexistent/cups.sock"));
        mensagens::setScripted(true);
        mensagens::clear();
        lngDireitosUsuario = 65535;
        lngCodigoDonoSessao = 1;
        exec("INSERT INTO QVR_EMPRESAS (IDEMPRESA, EMP_RazaoSocial, EMP_NomeFantasia, EMP_Endereco, EMP_Bairro, EMP_Cidade, "
             "EMP_Estado, EMP_CEP, EMP_CNPJ, EMP_IE, EMP_Telefone, EMP_EndeCobranca, EMP_BairroCob, EMP_CidadeCob, "
             "EMP_EstadoCob, EMP_CepCob) VALUES "
             "(1, 'Acme Medições Ltda', 'ACME', 'Rua das Flores 10', 'Centro', 'São Paulo', 'SP', '01310-100', "
             "'011.222.333/0001-81', NULL, '(11) 3333.4444', 'Caixa Postal 9', 'Vila', 'Osasco', 'SP', '06000-000'),"
             "(2, 'Remetente Telemetria SA', 'REM', 'Av Fiscal 1', 'Fiscal', 'Campinas', 'SP', '13000-000', "
             "'022.333.444/0001-99', '111.222', '(19) 4444.5555', 'Rua da Cobrança 5', 'Jardim', 'Jundiaí', 'SP', '13200-000')");
        exec("INSERT INTO QVR_GESTRIX (ID_GESTRIX, IDEMPRESA_DEFAULT) VALUES (1, 2), (7, NULL)");
    }
    void TearDown() override
    {
        Forms::unloadAll();
        mensagens::clear();
        mensagens::setScripted(false);
        PastaProgramaTest::TearDown();
    }
    void exec(const char* sql) { ASSERT_TRUE(dbs.business().execute(QString::fromUtf8(sql))) << sql; }
    QVariant padrao(int idGestrix)
    {
        auto rs = dbs.business().openRecordset(QStringLiteral("SELECT IDEMPRESA_DEFAULT FROM QVR_GESTRIX WHERE ID_GESTRIX=") +
                                               QString::number(idGestrix));
        return rs->field(0).isNull() ? QVariant() : QVariant(rs->field(0).toDouble());
    }

    // Opens the label for `idEmpresa`, runs `acao` while it is shown (after its activation).
    void abre(long idEmpresa, const std::function<void(frmEtiqueta*)>& acao,
              const std::function<void(frmEtiqueta*)>& antes = nullptr)
    {
        auto* f = Forms::get<frmEtiqueta>(QStringLiteral("frmEtiqueta"));
        ASSERT_NE(f, nullptr);
        f->RecebeIdEmpresaEtiq(idEmpresa);
        if (antes)
            antes(f);
        bool rodou = false;
        mensagens::onNextModal(QStringLiteral("frmEtiqueta"), [&](QDialog* d) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            rodou = true;
            acao(f);
        });
        f->exec();
        EXPECT_TRUE(rodou);
    }

    GuardaEstado estado;
    TestDatabases dbs;
};

TEST_F(Etiqueta, RecipientFromTheMainAddressSenderFromTheDefaultCompanysBillingAddressAllInCapitals)
{
    abre(
        1,
        [](frmEtiqueta* f) {
            EXPECT_EQ(f->txtRazaoSocial->text(), QString::fromUtf8("ACME MEDIÇÕES LTDA"));
            EXPECT_EQ(f->txtEndereco->text(), QStringLiteral("RUA DAS FLORES 10, CENTRO"));
            EXPECT_EQ(f->txtCidade->text(), QString::fromUtf8("SÃO PAULO"));   // the state has its own box
            EXPECT_EQ(f->txtEstado->text(), QStringLiteral("SP"));
            EXPECT_EQ(f->txtCEP->text(), QStringLiteral("01310-100"));
            EXPECT_EQ(f->txtIE->text(), QString());
            EXPECT_EQ(f->txtTelefone->text(), QStringLiteral("(11) 3333.4444"));
            EXPECT_EQ(f->Text1->text(), QString::fromUtf8("JOÃO"));
            EXPECT_EQ(f->txtRazaoSocial2->text(), QStringLiteral("REMETENTE TELEMETRIA SA"));
            EXPECT_EQ(f->txtEndereco2->text(), QString::fromUtf8("RUA DA COBRANÇA 5, JARDIM"));
            EXPECT_EQ(f->txtCidade2->text(), QString::fromUtf8("JUNDIAÍ"));
            EXPECT_EQ(f->txtCEP2->text(), QStringLiteral("13200-000"));
            EXPECT_EQ(f->txtCNPJ2->text(), QStringLiteral("022.333.444/0001-99"));
            EXPECT_EQ(f->txtIE2->text(), QStringLiteral("111.222"));
            EXPECT_TRUE(f->txtIDEmpresa->isVisible());
            EXPECT_EQ(f->txtIDEmpresa->text(), QStringLiteral("2"));
            EXPECT_LT(f->txtRazaoSocial2->width(), f->txtEndereco2->width());
            EXPECT_EQ(f->txtPrintQtde->text(), QStringLiteral("2"));
            QTest::mouseClick(f->cmdSai, Qt::LeftButton);
        },
        [](frmEtiqueta* f) { f->Text1->setText(QString::fromUtf8("João")); });
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmEtiqueta")));
    EXPECT_TRUE(mensagens::shown().isEmpty());   // the key was not changed: no question
}

TEST_F(Etiqueta, WithoutADefaultSenderOrAllRightsTheSenderStaysEmptyAndItsKeyHidden)
{
    lngCodigoDonoSessao = 7;
    lngDireitosUsuario = 255;
    abre(999, [](frmEtiqueta* f) {
        EXPECT_FALSE(f->txtIDEmpresa->isVisible());
        EXPECT_EQ(f->txtRazaoSocial2->text(), QString());
        EXPECT_EQ(f->txtRazaoSocial->text(), QString());   // a company that does not exist
        f->txtIDEmpresa->setText(QStringLiteral("1"));
        QTest::mouseClick(f->cmdSai, Qt::LeftButton);
    });
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_FALSE(padrao(7).isValid());
}

TEST_F(Etiqueta, UnreadableInstallationTableMeansNoSenderAndOneLogLine)
{
    exec("DROP TABLE QVR_GESTRIX");
    abre(1, [](frmEtiqueta* f) {
        EXPECT_EQ(f->txtIDEmpresa->text(), QStringLiteral("0"));
        EXPECT_EQ(f->txtRazaoSocial2->text(), QString());
        EXPECT_EQ(f->txtRazaoSocial->text(), QString::fromUtf8("ACME MEDIÇÕES LTDA"));
        QTest::mouseClick(f->cmdSai, Qt::LeftButton);
    });
    EXPECT_EQ(logDoDia().count(QStringLiteral("frmEtiqueta.RetornaEmpresaDefault - Erro: ")), 1);
}

TEST_F(Etiqueta, CopyCountStaysBetweenOneAndFive)
{
    abre(1, [](frmEtiqueta* f) {
        EXPECT_FALSE(f->txtPrintQtde->isEnabled());
        struct Passo {
            QToolButton* botao;
            int vezes;
            const char* esperado;
        } passos[] = {{f->UpDown1Down, 1, "1"}, {f->UpDown1Down, 3, "1"}, {f->UpDown1Up, 2, "3"}, {f->UpDown1Up, 9, "5"},
                      {f->UpDown1Down, 1, "4"}};
        for (const Passo& p : passos) {
            for (int i = 0; i < p.vezes; ++i)
                QTest::mouseClick(p.botao, Qt::LeftButton);
            EXPECT_EQ(f->txtPrintQtde->text(), QString::fromLatin1(p.esperado));
        }
        QTest::mouseClick(f->cmdSai, Qt::LeftButton);
    });
}

// The sender's key is a whole number: text that is none ("15OO", "1,5", "2a", a negative number) is
// refused with the box named and focused, nothing is asked or stored, and the window stays (leaving or
// printing); "1.500,00" is the key 1500, read as every number box reads it.
TEST_F(Etiqueta, ASenderKeyThatIsNoWholeNumberIsRefusedWithTheBoxNamed)
{
    const struct {
        const char* texto;
        double guardado; // 0: refused, the stored default (2) stays
    } casos[] = {{"15OO", 0}, {"1,5", 0}, {"2a", 0}, {"-1", 0}, {"1.500,00", 1500}, {" 1 ", 1}};
    for (const auto& c : casos) {
        for (const bool imprime : {false, true}) {
            SCOPED_TRACE(std::string(c.texto) + (imprime ? " (print)" : " (leave)"));
            mensagens::clear();
            if (c.guardado != 0)
                mensagens::queueAnswer(vbYes);
            bool viuPrevia = false;
            abre(1, [&](frmEtiqueta* f) {
                if (imprime && c.guardado != 0)
                    mensagens::onNextModal(QStringLiteral("VisualizacaoRelatorio"), [&](QDialog* d) {
                        viuPrevia = true;
                        d->reject();
                    });
                f->txtIDEmpresa->setText(QString::fromUtf8(c.texto));
                QTest::mouseClick(imprime ? f->cmdImprime : f->cmdSai, Qt::LeftButton);
                if (c.guardado == 0) {
                    ASSERT_EQ(mensagens::shown().size(), 1);
                    EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Valor inválido no campo Empresa padrão !!!")))
                        << mensagens::last().prompt.toStdString();
                    EXPECT_TRUE(f->isVisible());
                    EXPECT_TRUE(f->txtIDEmpresa->hasFocus());
                    f->txtIDEmpresa->setText(QStringLiteral("2"));
                    QTest::mouseClick(f->cmdSai, Qt::LeftButton);
                } else {
                    EXPECT_EQ(mensagens::shown().first().prompt, QString::fromUtf8("Confirma nova empresa padrão ?"));
                }
            });
            EXPECT_EQ(padrao(1).toDouble(), c.guardado == 0 ? 2 : c.guardado);
            EXPECT_EQ(viuPrevia, imprime && c.guardado != 0);
            EXPECT_FALSE(padrao(7).isValid());
            mensagens::clear();
            Forms::unload(QStringLiteral("frmEtiqueta"));
            exec("UPDATE QVR_GESTRIX SET IDEMPRESA_DEFAULT=2 WHERE ID_GESTRIX=1");
        }
    }
}

// A new default sender is stored only when confirmed, once, and the window goes on. One the database
// refuses is told by the write itself and the installation keeps its sender; one whose installation
// another workstation deleted meanwhile is told as such, and nothing is stored. Either way the window
// goes on (it leaves, or prints and leaves), and the other installation keeps its own.
TEST_F(Etiqueta, ANewDefaultSenderIsStoredOnlyWhenConfirmedAndToldWhenNotStored)
{
    const QString excluida = QString::fromUtf8("Esta instalação foi excluída por outro usuário");
    const struct {
        const char* caso;
        int resposta;             // to "Confirma nova empresa padrão ?"
        const char* outraEstacao; // the other workstation's change, after the window opened
        bool recusa;              // the database refuses the write
        QVariant guardado;        // the installation's sender afterwards
    } casos[] = {
        {"not confirmed", vbNo, nullptr, false, 2.0},
        {"stored", vbYes, nullptr, false, 1.0},
        {"refused", vbYes, nullptr, true, 2.0},
        {"installation deleted meanwhile", vbYes, "DELETE FROM QVR_GESTRIX WHERE ID_GESTRIX=1", false, QVariant()},
    };
    const QString arquivo = QDir(dbs.folder()).filePath(QStringLiteral("business.db"));
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    for (const auto& c : casos)
        for (const bool imprime : {false, true}) {
            SCOPED_TRACE(std::string(c.caso) + (imprime ? " (print)" : " (leave)"));
            exec("DELETE FROM QVR_GESTRIX");
            exec("INSERT INTO QVR_GESTRIX (ID_GESTRIX, IDEMPRESA_DEFAULT) VALUES (1, 2), (7, 5)");
            if (c.recusa)
                ExecutaNoArquivo(arquivo, GatilhoRecusa(QStringLiteral("UPDATE"), QStringLiteral("QVR_GESTRIX")));
            mensagens::clear();
            mensagens::queueAnswer(c.resposta);
            bool viuPrevia = false;
            abre(1, [&](frmEtiqueta* f) {
                if (c.outraEstacao)
                    ASSERT_TRUE(outra.execute(QString::fromUtf8(c.outraEstacao)));
                if (imprime)
                    mensagens::onNextModal(QStringLiteral("VisualizacaoRelatorio"), [&](QDialog* d) {
                        viuPrevia = true;
                        d->reject();
                    });
                f->txtIDEmpresa->setText(QStringLiteral("1"));
                QTest::mouseClick(imprime ? f->cmdImprime : f->cmdSai, Qt::LeftButton);
                EXPECT_FALSE(f->isVisible());
                if (f->isVisible())
                    (void)f->unload();
            });
            if (c.recusa)
                ExecutaNoArquivo(arquivo, QStringLiteral("DROP TRIGGER recusa"));
            QStringList vistas;
            for (const auto& m : mensagens::shown())
                vistas << m.prompt;
            ASSERT_FALSE(vistas.isEmpty());
            EXPECT_EQ(vistas.first(), QString::fromUtf8("Confirma nova empresa padrão ?"));
            EXPECT_EQ(mensagens::shown().first().style, vbYesNo | vbQuestion);
            // The question, and for a confirmed write not stored one box that says why.
            EXPECT_EQ(vistas.size(), c.resposta == vbNo || c.guardado == QVariant(1.0) ? 1 : 2) << vistas.join(u'|').toStdString();
            if (c.outraEstacao)
                EXPECT_TRUE(vistas.last().startsWith(excluida)) << vistas.last().toStdString();
            else if (c.recusa)
                EXPECT_FALSE(vistas.last().startsWith(excluida)) << vistas.last().toStdString();
            EXPECT_EQ(viuPrevia, imprime);
            // The installations as they stand (none stored for one deleted).
            QStringList instalacoes;
            for (auto rs = dbs.business().openRecordset(QStringLiteral("SELECT ID_GESTRIX, IDEMPRESA_DEFAULT FROM QVR_GESTRIX ORDER BY ID_GESTRIX"));
                 !rs->eof(); rs->moveNext())
                instalacoes << rs->field(0).toString() + u'=' + rs->field(1).toString();
            EXPECT_EQ(instalacoes, (c.guardado.isValid() ? QStringList{QStringLiteral("1=") + c.guardado.toString()} : QStringList())
                                       + QStringList{QStringLiteral("7=5")});
            Forms::unload(QStringLiteral("frmEtiqueta"));
        }
}

// A sender or recipient that could not be read is no label printed with blanks: the user is told, the
// window stays, nothing is printed.
TEST_F(Etiqueta, ASenderOrRecipientThatCouldNotBeReadIsNotPrinted)
{
    const struct {
        const char* caso;
        const char* trecho; // the statement whose read fails
        const char* tabela;
    } casos[] = {
        {"the recipient", "CondPgtoId", "QVR_EMPRESAS"},
        {"the sender", "EMP_FormaPagto", "QVR_EMPRESAS"},
        {"the default sender", "FROM QVR_GESTRIX", "QVR_GESTRIX"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        mensagens::clear();
        LeituraNegadaNoComando negada(dbs.business(), QLatin1String(c.trecho), {QLatin1String(c.tabela)});
        bool viuPrevia = false;
        abre(1, [&](frmEtiqueta* f) {
            EXPECT_TRUE(negada.recusou());
            mensagens::onNextModal(QStringLiteral("VisualizacaoRelatorio"), [&](QDialog* d) {
                viuPrevia = true;
                d->reject();
            });
            QTest::mouseClick(f->cmdImprime, Qt::LeftButton);
            EXPECT_TRUE(f->isVisible());
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível ler o remetente ou o destinatário no banco "
                                                                  "de dados: a etiqueta não foi impressa."));
            QTest::mouseClick(f->cmdSai, Qt::LeftButton);
        });
        EXPECT_FALSE(viuPrevia);
        EXPECT_EQ(padrao(1), QVariant(2.0));
        // The refused print leaves its line in the day's log, as the failed read did.
        EXPECT_TRUE(logDoDia().contains(QString::fromUtf8("frmEtiqueta.cmdImprime_Click - Erro: o remetente ou o destinatário não pôde ser lido")))
            << logDoDia().toStdString();
        mensagens::clear();
        Forms::unload(QStringLiteral("frmEtiqueta"));
    }
    // An installation without a default sender has none to read: the label is printed.
    lngCodigoDonoSessao = 7;
    bool viuPrevia = false;
    mensagens::onNextModal(QStringLiteral("VisualizacaoRelatorio"), [&](QDialog* d) {
        viuPrevia = true;
        d->reject();
    });
    abre(1, [](frmEtiqueta* f) { QTest::mouseClick(f->cmdImprime, Qt::LeftButton); });
    EXPECT_TRUE(viuPrevia);
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

TEST_F(Etiqueta, PrintsTheLabelInAsManyPagesAsCopies)
{
    const QString pdf = pasta.filePath(QStringLiteral("etiqueta.pdf"));
    bool viuPrevia = false;
    mensagens::onNextModal(QStringLiteral("VisualizacaoRelatorio"), [&](QDialog* d) {
        viuPrevia = true;
        auto* previa = qobject_cast<QPrintPreviewDialog*>(d);
        ASSERT_NE(previa, nullptr);
        previa->printer()->setOutputFormat(QPrinter::PdfFormat);
        previa->printer()->setOutputFileName(pdf);
        previa->findChild<QPrintPreviewWidget*>()->print();
        d->reject();
    });
    abre(1, [](frmEtiqueta* f) {
        f->Text11->setText(QStringLiteral("Compras"));
        QTest::mouseClick(f->UpDown1Up, Qt::LeftButton);
        QTest::mouseClick(f->cmdImprime, Qt::LeftButton);
    });
    EXPECT_TRUE(viuPrevia);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmEtiqueta")));
    const QString texto = TextoDoPDF(pdf);
    EXPECT_EQ(texto.count(u'\f'), 3) << texto.toStdString();
    // Once a page, the captions common to both blocks twice.
    for (const char* esperado : {"Destinatário", "ACME MEDIÇÕES LTDA", "RUA DAS FLORES 10, CENTRO", "SÃO PAULO", "01310-100",
                                 "011.222.333/0001-81", "(11) 3333.4444", "A/C:", "Departamento:", "Compras", "Remetente",
                                 "REMETENTE TELEMETRIA SA", "RUA DA COBRANÇA 5, JARDIM", "JUNDIAÍ", "13200-000", "111.222"})
        EXPECT_EQ(texto.count(QString::fromUtf8(esperado)), 3) << esperado;
    for (const char* esperado : {"CNPJ:", "I.E.:", "Fone:", "CEP:"})
        EXPECT_EQ(texto.count(QString::fromUtf8(esperado)), 6) << esperado;
    EXPECT_FALSE(texto.contains(QStringLiteral("Nome Fantasia")));   // the hidden pair is not printed
    EXPECT_FALSE(texto.contains(QStringLiteral("Imprimir")));
}

} // namespace
