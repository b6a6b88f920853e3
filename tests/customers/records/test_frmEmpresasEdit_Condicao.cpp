// The company editor's save and the payment condition: a fresh installation has no ERP and no
// conditions, and its companies must still be saved; every refused save says why.
#include "ArquivoBanco.h"
#include "Despejo.h"
#include "EditorEmpresaTeste.h"

#include "billing/invoices/modCondPgto.h"

#include <QComboBox>

namespace {

// The conditions the run has loaded, replaced for one test and put back afterwards.
class TrocaCondicoes {
public:
    explicit TrocaCondicoes(QVector<CondicaoPagamento> novas)
    {
        QComboBox carga;
        PreencheCboCondPgto(&carga); // loads them once per run, whichever test comes first
        m_antes = arrCondPgto;
        novas.append(CondicaoPagamento{});
        arrCondPgto = novas;
    }
    ~TrocaCondicoes()
    {
        arrCondPgto = m_antes;
        bolERPBaaN = m_erp;
    }

private:
    QVector<CondicaoPagamento> m_antes;
    bool m_erp = bolERPBaaN;
};

long condicaoGuardada(TestDatabases& dbs, long id)
{
    return long(dbs.business()
                    .openRecordset(QStringLiteral("SELECT CondPgtoId FROM QVR_EMPRESAS WHERE IDEMPRESA=") + QString::number(id))
                    ->field(0)
                    .toLong());
}

} // namespace

TEST_F(EscritaEmpresa, WithoutErpAndWithoutConditionsTheCompanyIsSavedKeepingItsCondition)
{
    TrocaCondicoes troca({});
    bolERPBaaN = false;
    abre(idAcme, [&](frmEmpresasEdit* f) {
        EXPECT_EQ(f->cboCondPgto->count(), 0);
        f->txtNomeFantasia->setText(QStringLiteral("Acme Nova"));
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(nomeFantasia(idAcme), QStringLiteral("Acme Nova"));
    EXPECT_EQ(condicaoGuardada(dbs, idAcme), 2);
    EXPECT_EQ(auditorias(QStringLiteral("UPDATE")), 1);
}

TEST_F(EscritaEmpresa, ASaveThatLacksThePaymentConditionSaysSoAndKeepsTheInput)
{
    const struct {
        const char* caso;
        QVector<CondicaoPagamento> condicoes;
        bool erp;
        QString mensagem;
    } casos[] = {
        {"ERP sem condicoes", {}, true,
         QString::fromUtf8(" Não há condições de pagamento do ERP cadastradas: \r\n a empresa não pode ser salva sem uma. ")},
        {"nenhuma escolhida", {CondicaoPagamento{7, QStringLiteral("Z7"), QStringLiteral("7 dias"), 7}}, false,
         QString::fromUtf8(" Escolha a condição de pagamento da empresa ! ")},
    };
    for (const auto& c : casos) {
        TrocaCondicoes troca(c.condicoes);
        bolERPBaaN = c.erp;
        mensagens::clear();
        abre(idAcme, [&](frmEmpresasEdit* f) {
            f->cboCondPgto->setCurrentIndex(-1);
            QTest::keyClicks(f->txtNomeFantasia, QStringLiteral(" X"));
            QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
            EXPECT_TRUE(f->isVisible()) << c.caso;
            EXPECT_EQ(f->txtNomeFantasia->text(), QStringLiteral("Acme X")) << c.caso;
            ASSERT_EQ(mensagens::shown().size(), 1) << c.caso;
            EXPECT_EQ(mensagens::last().prompt, c.mensagem) << c.caso;
            EXPECT_EQ(mensagens::last().style & vbCritical, vbCritical) << c.caso;

            // The close box's "Sim" is a save like the button's: refused, the editor stays.
            QTest::keyClicks(f->txtNomeFantasia, QStringLiteral("Y"));
            mensagens::queueAnswer(vbYes);
            f->close();
            EXPECT_TRUE(f->isVisible()) << c.caso;
            EXPECT_EQ(mensagens::last().prompt, c.mensagem) << c.caso;
            f->hide();
        });
        EXPECT_EQ(nomeFantasia(idAcme), QStringLiteral("Acme")) << c.caso;
        EXPECT_EQ(auditorias(QStringLiteral("UPDATE")), 0) << c.caso;
    }
}

TEST_F(EscritaEmpresa, ASaveWithoutTheDatabaseSaysSo)
{
    abre(idAcme, [&](frmEmpresasEdit* f) {
        f->txtNomeFantasia->setText(QStringLiteral("Acme Nova"));
        // Without a CNPJ to check, the save goes as far as its own statement.
        f->txtCNPJ->clear();
        const db::ConnectionPtr guardada = cnLocal;
        cnLocal.reset();
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
        cnLocal = guardada;
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(" Sem acesso ao banco de dados: a empresa não foi salva. "));
        f->hide();
    });
    EXPECT_EQ(nomeFantasia(idAcme), QStringLiteral("Acme"));
}

// The company editor whose payment conditions or responsibles could not be read saves nothing,
// untouched or edited, and says what it could not read; the other company is untouched too.
TEST_F(EscritaEmpresa, ACompanyWhoseConditionsOrResponsiblesCouldNotBeReadIsNotSaved)
{
    const struct {
        const char* trecho;
        const char* tabela;
        const char* leitura;
    } listas[] = {{"BaaN_condicao_pgto", "BaaN_condicao_pgto", "as condições de pagamento"},
                  {"WEBGERENTEID>0", "QVR_AUTORES", "a lista de responsáveis"}};
    const QString sql = QStringLiteral("SELECT * FROM QVR_EMPRESAS ORDER BY IDEMPRESA");
    for (const auto& l : listas) {
        SCOPED_TRACE(l.tabela);
        EsqueceCondicoes esquece;
        const QString antes = despejo(dbs.business(), sql);
        LeituraNegadaNoComando negada(cnLocal, QLatin1String(l.trecho), {QLatin1String(l.tabela)});
        abre(idAcme, [&](frmEmpresasEdit* f) {
            EXPECT_TRUE(negada.recusou());
            for (const bool edita : {false, true}) {
                if (edita)
                    f->txtNomeFantasia->setText(QStringLiteral("Acme Nova"));
                mensagens::clear();
                QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
                EXPECT_TRUE(f->isVisible());
                ASSERT_FALSE(mensagens::shown().isEmpty());
                EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível ler ") + QString::fromUtf8(l.leitura)
                                                        + QString::fromUtf8(" do banco de dados.\rNada foi gravado."));
            }
            f->hide();
        });
        EXPECT_EQ(despejo(dbs.business(), sql), antes);
        EXPECT_EQ(auditorias(QStringLiteral("UPDATE")), 0);
    }
}

// A payment condition whose id and days are above 32767 (the table's INT columns) is read, offered,
// saved and checked as it is, never wrapped into another condition's id.
TEST_F(EscritaEmpresa, AConditionIdAbove32767IsKeptWholeFromTheTableToTheCompany)
{
    executa(QStringLiteral("INSERT INTO BaaN_condicao_pgto (id, BaaN_Code, description, days, sap_code) VALUES "
                           "(40000, 'L', 'Larga', 40000, 'Z40K')"));
    EsqueceCondicoes esquece;
    QComboBox carga;
    PreencheCboCondPgto(&carga);
    const auto larga = std::find_if(arrCondPgto.cbegin(), arrCondPgto.cend(), [](const CondicaoPagamento& c) {
        return c.descricao == QLatin1String("Larga");
    });
    ASSERT_NE(larga, arrCondPgto.cend());
    EXPECT_EQ(larga->id, 40000);
    EXPECT_EQ(larga->dias, 40000);
    bolERPBaaN = false;
    const long outra = condicaoGuardada(dbs, idBeta);
    abre(idAcme, [&](frmEmpresasEdit* f) {
        f->cboCondPgto->setCurrentIndex(f->cboCondPgto->findText(QStringLiteral("Larga")));
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(condicaoGuardada(dbs, idAcme), 40000);
    EXPECT_EQ(condicaoGuardada(dbs, idBeta), outra);
    // Opened again, the stored condition is the one chosen.
    abre(idAcme, [&](frmEmpresasEdit* f) {
        EXPECT_EQ(f->cboCondPgto->currentText(), QStringLiteral("Larga"));
        f->hide();
    });
}
