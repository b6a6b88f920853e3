#pragma once
// Fixture of the company editor tests: fresh databases with a few groups, lines of business,
// account executives, payment conditions, two companies with contacts and contracts, and portal
// gateways and points behind those contracts; a logged-in user with all rights.
#include "AuxiliaresDeTeste.h"
#include "EmpresaVizinha.h"
#include "GuardaEstado.h"
#include "TestDatabases.h"

#include "billing/invoices/modCondPgto.h"
#include "core/text/CodePage1252.h"
#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "customers/records/frmEmpresasEdit.h"
#include "shell/modDireitos.h"

#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <functional>
#include <gtest/gtest.h>

// Readable texts in failure messages.

// Notes as stored rows hold them: line ends of every kind, non-breaking spaces, tabs, blanks at the end
// of a line (none at either end of the whole text, which the contact editor trims). A save must give
// each back exactly, untouched or with one character typed elsewhere in the box.
struct NotaGuardada {
    const char* nome;
    QString texto;
};
inline const NotaGuardada kNotasGuardadas[] = {
    {"CR LF", QStringLiteral("linha 1\r\nlinha 2\r\n")},
    {"LF", QStringLiteral("linha 1\nlinha 2")},
    {"a lone CR", QStringLiteral("linha 1\rlinha 2")},
    {"non-breaking spaces", QStringLiteral("R$\u00a0100,00 por\u00a0mês")},
    {"tabs and blanks at a line's end", QStringLiteral("item\tqtde  \r\n\tcaixa\t2")},
};

// Types into a multi-line box as a person does, at its start or at its end: "\n" is the Enter key.
inline void DigitaNaCaixa(QPlainTextEdit* caixa, const QString& texto, bool noInicio = false)
{
    caixa->setFocus();
    caixa->moveCursor(noInicio ? QTextCursor::Start : QTextCursor::End);
    for (const QChar ch : texto) {
        if (ch == u'\n')
            QTest::keyClick(caixa, Qt::Key_Return);
        else
            QTest::keyClicks(caixa, QString(ch));
    }
}

// The payment conditions the run has loaded, forgotten while it lives (the next fill reads them) and
// put back.
class EsqueceCondicoes {
public:
    EsqueceCondicoes()
    {
        QComboBox carga;
        PreencheCboCondPgto(&carga);
        m_antes = arrCondPgto;
        DescartaCondicoesPgto();
    }
    ~EsqueceCondicoes()
    {
        QComboBox carga;
        PreencheCboCondPgto(&carga);
        arrCondPgto = m_antes;
    }
    EsqueceCondicoes(const EsqueceCondicoes&) = delete;
    EsqueceCondicoes& operator=(const EsqueceCondicoes&) = delete;

private:
    QVector<CondicaoPagamento> m_antes;
};

class EditorEmpresaTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        lngIDUsuario = 1;
        lngDireitosUsuario = kTodosDireitos;
        lngConfiguracao = 0;
        bolHabContratos = bolHabContas = bolHabOrdemProducao = bolHabImpressao = true;
        bolCacheEmpresas = true;
        // Nothing here may wait for a person, whatever an earlier test left.
        mensagens::setScripted(true);
        mensagens::clear();

        idGrupoVazio = insere(QStringLiteral("INSERT INTO QVR_GRUPOS (NOMEGRUPO) VALUES ('')"));
        idGrupoA = insere(QStringLiteral("INSERT INTO QVR_GRUPOS (NOMEGRUPO) VALUES ('Grupo A')"));
        idGrupoB = insere(QStringLiteral("INSERT INTO QVR_GRUPOS (NOMEGRUPO) VALUES ('Grupo B')"));
        insere(QString::fromUtf8("INSERT INTO QVR_RAMOATIVIDADE (RamoAtividade) VALUES ('Comércio')"));
        const long industria = insere(QString::fromUtf8("INSERT INTO QVR_RAMOATIVIDADE (RamoAtividade) VALUES ('Indústria')"));
        idAna = insere(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_STATUS, WebGerenteID) VALUES ('Ana', 1, 33)"));
        insere(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_STATUS, WebGerenteID) VALUES ('Bruno', 1, 77)"));
        insere(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_STATUS, WebGerenteID) VALUES ('Carla', 0, 40)"));
        insere(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_STATUS, WebGerenteID) VALUES ('Davi', 1, 0)"));
        // The conditions are read once per run: every test sees the same ones.
        executa(QStringLiteral("INSERT INTO BaaN_condicao_pgto (id, BaaN_Code, description, days, sap_code) "
                               "VALUES (1, 'B30', '30 dias', 30, 'Z030')"));
        executa(QString::fromUtf8("INSERT INTO BaaN_condicao_pgto (id, BaaN_Code, description, days, sap_code) "
                                  "VALUES (2, 'B00', 'À vista', 0, 'Z000')"));
        executa(QStringLiteral("INSERT INTO BaaN_condicao_pgto (id, BaaN_Code, description, days, sap_code) "
                               "VALUES (3, 'B99', 'Fora do ERP', 0, '')"));

        idAcme = insere(QString::fromUtf8(
            "INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_CNPJ, EMP_IE, emp_InscMunicipal, "
            "EMP_Telefone, EMP_Endereco, EMP_Cidade, EMP_Estado, EMP_CepCob, EMP_EstadoCob, EMP_OBS, EMP_Grupo, "
            "EMP_RamoAtividade, EMP_IDResponsavel, CondPgtoId, BLOCK_FINANCEIRO, "
            "VENDAS_ANO1, CONTRATOS_ANO1, SATS_ANO1, VENDAS_ANO2, CONTRATOS_ANO2, SATS_ANO2, "
            "VENDAS_ANO3, CONTRATOS_ANO3, SATS_ANO3) VALUES ('Acme Medições Ltda', 'Acme', "
            "'011.222.333/0001-81', '123.456', '998', '(11) 3333.4444', 'Rua A', 'São Paulo', 'SP', "
            "'04000-000', 'sp', 'linha 1\nlinha 2', %1, %2, %3, 2, 1, "
            "1000.5, 500, 100, 10, 20, 30, 0, 0, 0)")
                            .arg(idGrupoA)
                            .arg(industria)
                            .arg(idAna));
        idBeta = insere(QStringLiteral(
            "INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_CNPJ, EMP_Grupo, CODIGO_SAP, "
            "SAP_TIPO_ORDEM) VALUES ('Beta SA', 'Beta', '%1', 999, '70211', 'ZOR')")
                            .arg(cnpjBeta));
        executa(QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Principal) VALUES (%1, 'Ana Contato', 0)")
                    .arg(idAcme));
        executa(QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Principal) VALUES (%1, 'Zeca', 1)")
                    .arg(idAcme));

        // Contract 1: Acme contracts; 2: Beta contracts, installed at Acme; 3: Beta alone.
        executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, IDEMPRESA_INST, GerenteID) VALUES (%1, %1, 5)").arg(idAcme));
        executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, IDEMPRESA_INST, GerenteID) VALUES (%1, %2, 5)")
                    .arg(idBeta)
                    .arg(idAcme));
        executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, IDEMPRESA_INST, GerenteID) VALUES (%1, %1, 5)").arg(idBeta));
        for (int contrato = 1; contrato <= 3; ++contrato)
            portal(QStringLiteral("INSERT INTO CONTROLLERS (ID_CONTRATO) VALUES (%1)").arg(contrato));
        for (int gw : {1, 1, 2, 3})
            portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, GERENTEID) VALUES (%1, 5)").arg(gw));
        EXPECT_TRUE(dbs.business().execute(QStringLiteral("DELETE FROM LogSQL")));
    }

    void TearDown() override
    {
        Forms::unloadAll();
        mensagens::clear();
    }

    // Opens the editor as the company list does and runs `acao` while it is up (modal).
    void abre(long id, const std::function<void(frmEmpresasEdit*)>& acao)
    {
        lngContextoTela = ctEmpresaEdit;
        auto* f = dynamic_cast<frmEmpresasEdit*>(AbreEditorRegistro(aeEditar, id));
        ASSERT_NE(f, nullptr);
        bool rodou = false;
        mensagens::onNextModal(QStringLiteral("frmEmpresasEdit"), [&](QDialog* d) {
            rodou = true;
            // As a person sees it: the editor active, its activation done.
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            acao(qobject_cast<frmEmpresasEdit*>(d));
        });
        f->exec();
        EXPECT_TRUE(rodou);
        EXPECT_EQ(mensagens::pendingModals(), 0);
        Forms::unload(QStringLiteral("frmEmpresasEdit"));
    }

    int auditorias(const QString& comando, const QString& tabela = QStringLiteral("QVR_EMPRESAS"))
    {
        auto rs = dbs.business().openRecordset(QStringLiteral("SELECT COUNT(*) FROM LogSQL WHERE Comando='")
                                               + comando + QStringLiteral("' AND Tabela='") + tabela
                                               + QStringLiteral("'"));
        return static_cast<int>(rs->field(0).toLong());
    }

    QString nomeFantasia(long id)
    {
        return dbs.business()
            .openRecordset(QStringLiteral("SELECT EMP_NomeFantasia FROM QVR_EMPRESAS WHERE IDEMPRESA=")
                           + QString::number(id))
            ->field(0)
            .toString();
    }

    long insere(const QString& sql)
    {
        executa(sql);
        return static_cast<long>(
            dbs.business().openRecordset(QStringLiteral("SELECT @@IDENTITY"))->field(0).toLong());
    }

    // The day's log of the test's program folder ("" while nothing was logged).
    QString logDoDia() const
    {
        QFile f(dbs.folder() + QStringLiteral("/Log/") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))
                + u'_' + ExecutableName() + QStringLiteral(".log"));
        return f.open(QIODevice::ReadOnly) ? FromAnsi(f.readAll()) : QString();
    }

    void executa(const QString& sql) { ASSERT_TRUE(dbs.business().execute(sql)) << sql.toStdString(); }
    void portal(const QString& sql) { ASSERT_TRUE(dbs.portal().execute(sql)) << sql.toStdString(); }

    QTemporaryDir dir;
    GuardaEstado estado;
    TestDatabases dbs;
    const QString cnpjBeta = QStringLiteral("011.444.777/0001-61");
    long idGrupoVazio = 0, idGrupoA = 0, idGrupoB = 0, idAna = 0, idAcme = 0, idBeta = 0;
};

// The fixture of the company and contact writes: the rows above beside a neighbouring company with
// its principal contact (EmpresaVizinha), which every test must leave exactly as it found them.
class EscritaEmpresa : public EditorEmpresaTeste {
protected:
    void SetUp() override
    {
        EditorEmpresaTeste::SetUp();
        ASSERT_TRUE(vizinha.cria(dbs.business(), idGrupoA));
    }

    void TearDown() override
    {
        // The forms close first: closing one may write too.
        EditorEmpresaTeste::TearDown();
        EXPECT_TRUE(vizinha.intacta());
    }

    EmpresaVizinha vizinha;
};
