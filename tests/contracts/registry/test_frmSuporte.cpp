// The support partners' contracts: every partner or one, names from the company cache, the title,
// opening a row by its type, export.
#include "ArquivoBanco.h"
#include "JanelaContratosTeste.h"

#include "contracts/registry/frmSuporte.h"
#include "contracts/registry/modAbreContrato.h"
#include "core/grid/QuadroLista.h"
#include "customers/records/modCacheEmpresas.h"
#include "core/text/Runtime.h"

#include <QDirIterator>
#include <QTableView>
#include <QToolButton>

namespace {

class Suporte : public JanelaContratosTeste {
protected:
    void SetUp() override
    {
        JanelaContratosTeste::SetUp();
        auto& c = dbs.business();
        // Gama is a support partner: a franchise contract under a model that gives support.
        ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_Estado) VALUES ('Gama Ltda', 'Gama', 'PR')")));
        gama = long(c.lastInsertId());
        ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_MODELOSCONTRATOS (Descr_Mod_Contrato, PRESTA_SUPORTE) VALUES ('Parceiro', 1)")));
        const long modelo = long(c.lastInsertId());
        insere({{"NUM_CONTRATO_CONT", "300"}, {"TIPO_CONTRATO", "1"}, {"IDEMPRESA_CONT", n(gama)}, {"Modelo_Contrato", n(modelo)}});
        // Rows served: 42 by Gama (installed at Acme), 24680/7 by Gama (rescinded), 60 by Acme.
        EXPECT_TRUE(c.execute(QStringLiteral("UPDATE QVR_CONTRATOS SET IDEMPRESA_SUPORTE=") + n(gama) + QStringLiteral(" WHERE NUM_CONTRATO_CONT=42")));
        insere({{"NUM_CONTRATO_CONT", "24680"}, {"NUM_ANEXO_CONT", "7"}, {"TIPO_CONTRATO", "2"}, {"IDEMPRESA_CONT", n(beta)},
                {"IDEMPRESA_SUPORTE", n(gama)}, {"DATA_RESCISAO_CONT", sqlData(rt::Now().addYears(-1))}});
        EXPECT_TRUE(c.execute(QStringLiteral("UPDATE QVR_CONTRATOS SET IDEMPRESA_SUPORTE=") + n(acme) + QStringLiteral(" WHERE NUM_CONTRATO_CONT=60")));
        bolCacheEmpresas = false;
    }

    frmSuporte* abre()
    {
        auto* f = Forms::get<frmSuporte>(QStringLiteral("frmSuporte"));
        f->show();
        f->BuscaSuporte();
        return f;
    }
    static QStringList linha(frmSuporte* f, long numero, long anexo)
    {
        for (int r = 0; r < f->linhas().size(); ++r)
            if (f->linhas()[r].NumContrato == numero && f->linhas()[r].NumAnexo == anexo) {
                QStringList t;
                for (int c = 0; c < f->quadro()->GridEX1->numeroColunas(); ++c)
                    t << f->quadro()->GridEX1->modelo()->texto(r, c);
                return t;
            }
        return {};
    }
    long gama = 0;
};

TEST_F(Suporte, ListsEveryPartnersContractsOrOnePartners)
{
    frmSuporte* f = abre();
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Suporte Técnico"));
    EXPECT_EQ(f->cboSuporte->currentText(), QString::fromUtf8("---- Não definido ----"));
    ASSERT_EQ(f->linhas().size(), 3) << log().toStdString();
    EXPECT_EQ(f->quadro()->lblTitulo->text(), QStringLiteral("Total de Pontos = 3"));
    EXPECT_EQ(linha(f, 42, 0), (QStringList{"0042", "-", "Gama", "Acme", "Acme"}));
    // Rescinded rows too; without an installation company the contracting one.
    EXPECT_EQ(linha(f, 24680, 7), (QStringList{"24680", "007", "Gama", "Beta", "Beta"}));
    EXPECT_EQ(linha(f, 60, 0)[2], QStringLiteral("Acme"));
    // The row keeps the contract's description as stored (blanks included); one without any has none.
    for (const LinhaSuporte& l : f->linhas())
        EXPECT_EQ(l.Descricao, l.NumContrato == 42 ? QString::fromUtf8("  Monitoração Matriz ") : QString()) << l.NumContrato;

    // Only Gama's (the partner list holds Gama, "Gama (PR)").
    ASSERT_EQ(f->cboSuporte->count(), 2);
    f->cboSuporte->setCurrentIndex(1);
    f->cmdBuscaContrato->click();
    EXPECT_EQ(f->linhas().size(), 2);
    EXPECT_EQ(f->quadro()->lblTitulo->text(), QStringLiteral("Total de Pontos = 2"));
    // A partner without rows: empty grid, 0.
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET IDEMPRESA_SUPORTE=0")));
    f->cmdBuscaContrato->click();
    EXPECT_EQ(f->quadro()->GridEX1->numeroRegistros(), 0);
    EXPECT_EQ(f->quadro()->lblTitulo->text(), QStringLiteral("Total de Pontos = 0"));
}

// A search that fails shows no rows and no count (neither the partner's earlier rows nor "0" stand for
// its answer), logs, tells and exports nothing: a value that does not convert, or a company name that
// could not be read (no row is listed with a blank name). Read again, the list is back.
TEST_F(Suporte, ASearchThatFailsEmptiesTheListAndTells)
{
    frmSuporte* f = abre();
    ASSERT_EQ(f->linhas().size(), 3);
    const struct {
        const char* caso;
        std::function<void()> busca;
    } falhas[] = {
        {"a Null type",
         [&] {
             ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET TIPO_CONTRATO=NULL WHERE NUM_CONTRATO_CONT=60")));
             f->cmdBuscaContrato->click();
             ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET TIPO_CONTRATO=0 WHERE NUM_CONTRATO_CONT=60")));
         }},
        {"a company name unread",
         [&] {
             bolCacheEmpresas = false;
             LeituraNegadaNoComando negada(cnLocal, QStringLiteral("EMP_NOMEFANTASIA FROM QVR_EMPRESAS"), {QStringLiteral("QVR_EMPRESAS")});
             f->cmdBuscaContrato->click();
             EXPECT_TRUE(negada.recusou());
         }},
    };
    for (const auto& k : falhas) {
        SCOPED_TRACE(k.caso);
        mensagens::clear();
        mensagens::setScripted(true);
        k.busca();
        EXPECT_EQ(f->linhas().size(), 0);
        EXPECT_EQ(f->quadro()->GridEX1->numeroRegistros(), 0);
        EXPECT_EQ(f->quadro()->lblTitulo->text(), QString::fromUtf8("Suporte Técnico"));
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Não foi possível ler a lista")));
        mensagens::queueAnswer(vbYes);
        f->quadro()->imgExcel->click();
        EXPECT_FALSE(QDirIterator(dbs.folder(), {QStringLiteral("SUPORTE_*.csv")}).hasNext());
        f->cmdBuscaContrato->click();
        EXPECT_EQ(linha(f, 42, 0), (QStringList{"0042", "-", "Gama", "Acme", "Acme"}));
    }
    EXPECT_EQ(log().count(QStringLiteral("BuscaSuporte - Erro: ")), 2);
}

// The partners' list that could not be read is told: a partner missing from it is no partner without
// contracts.
TEST_F(Suporte, APartnersListThatCouldNotBeReadIsTold)
{
    mensagens::clear();
    mensagens::setScripted(true);
    {
        LeituraNegadaNoComando negada(dbs.business(), QStringLiteral("PRESTA_SUPORTE=1"), {QStringLiteral("QVR_CONTRATOS")});
        Forms::get<frmSuporte>(QStringLiteral("frmSuporte"));
        EXPECT_TRUE(negada.recusou());
    }
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Não foi possível ler os parceiros de suporte no banco de dados: a lista de parceiros está incompleta."));
}

TEST_F(Suporte, DoubleClickOpensTheEditorOfTheRowsTypeAndSearchesAgain)
{
    QList<QPair<long, long>> anexos;
    RegistraAbridorContrato(tcAnexo, [&](long num, long anexo) {
        anexos.append({num, anexo});
        EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET IDEMPRESA_SUPORTE=0 WHERE NUM_CONTRATO_CONT=60")));
    });
    frmSuporte* f = abre();
    ListaGrid* g = f->quadro()->GridEX1;
    int r = 0;
    while (f->linhas()[r].NumContrato != 24680)
        ++r;
    g->view()->setCurrentIndex(g->modelo()->index(g->modelo()->linhaDoRegistro(r), 0));
    f->GridEX1_DblClick();
    EXPECT_EQ(anexos, (QList<QPair<long, long>>{{24680, 7}}));
    EXPECT_EQ(f->linhas().size(), 2);
    RegistraAbridorContrato(tcAnexo, nullptr);
}

TEST_F(Suporte, ExportAsksFirst)
{
    frmSuporte* f = abre();
    mensagens::queueAnswer(vbNo);
    f->quadro()->imgExcel->click();
    EXPECT_FALSE(QDirIterator(dbs.folder(), {QStringLiteral("SUPORTE_*.csv")}).hasNext());
    mensagens::queueAnswer(vbYes);
    f->quadro()->imgExcel->click();
    EXPECT_TRUE(QDirIterator(dbs.folder(), {QStringLiteral("SUPORTE_*.csv")}).hasNext());
}

} // namespace
