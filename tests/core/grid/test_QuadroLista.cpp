// The list screen frame over a small window of its own: reload, remembered row, sort, panel, export.
#include "GuardaEstado.h"
#include "PastaPrograma.h"
#include "core/db/Connection.h"
#include "core/forms/Form.h"
#include "core/forms/Mensagens.h"
#include "core/grid/QuadroLista.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class JanelaTeste : public Form {
public:
    struct Linha {
        long id = 0;
        QString nome;
        double valor = 0;
    };
    JanelaTeste() : Form(QStringLiteral("JanelaTesteQuadro"))
    {
        quadro = new QuadroLista(this, QStringLiteral("Título"), QStringLiteral("TESTE"));
        quadro->ButtonBar1->adicionaGrupo(QStringLiteral("Grupo"), QStringLiteral("btn_Produtos"));
        quadro->ButtonBar1->adicionaBotao(QStringLiteral("NOVO"), QStringLiteral("Novo"));
        painel = new QWidget(this);
        caixa = new QLineEdit(painel);
        quadro->setPainelEntrada(painel);
        quadro->GridEX1->adicionaColuna(QStringLiteral("Nome"), QStringLiteral("NOME"), 1500);
        quadro->GridEX1->adicionaColuna(QStringLiteral("Valor"), QStringLiteral("VALOR"), 1500);
        quadro->GridEX1->setLeitor([this](int r, int c) -> QVariant {
            return c == 0 ? QVariant(linhas.at(r).nome) : QVariant(linhas.at(r).valor);
        });
        quadro->montaLayoutPadrao();
        quadro->setRecarga([this] { recarrega(); });
    }
    bool recarrega()
    {
        return quadro->recarrega(&conexao, sql, linhas,
                                 [](db::Recordset& rs) {
                                     if (rs.field(2).isNull())
                                         throw std::runtime_error("Null");
                                     return Linha{long(rs.field(0).toLong()), rs.field(1).toString(), rs.field(2).toDouble()};
                                 },
                                 QStringLiteral("Teste.recarrega - Erro: "));
    }

    db::Connection conexao;
    QString sql = QStringLiteral("SELECT id, nome, valor FROM T ORDER BY id");
    QVector<Linha> linhas;
    QuadroLista* quadro;
    QWidget* painel;
    QLineEdit* caixa;
};

class Quadro : public PastaProgramaTest {
protected:
    void SetUp() override
    {
        PastaProgramaTest::SetUp();
        mensagens::clear();
        lngDireitosUsuario = 65535;
        j = new JanelaTeste;
        ASSERT_TRUE(j->conexao.openEmbedded(QStringLiteral(":memory:")));
        ASSERT_TRUE(j->conexao.execute(QStringLiteral("CREATE TABLE T (id INT, nome VARCHAR(20), valor FLOAT)")));
        ASSERT_TRUE(j->conexao.execute(QStringLiteral(
            "INSERT INTO T VALUES (1, 'Carla', 30); INSERT INTO T VALUES (2, 'Ana', 10); INSERT INTO T VALUES (3, 'Bia', 20)")));
    }
    void TearDown() override
    {
        delete j;
        PastaProgramaTest::TearDown();
    }
    QStringList nomes() const
    {
        QStringList r;
        auto* m = j->quadro->GridEX1->modelo();
        for (int i = 0; i < m->rowCount(); ++i)
            r << m->index(i, 0).data().toString();
        return r;
    }
    void clica(int linha, bool duplo = false)
    {
        QTableView* v = j->quadro->GridEX1->view();
        const QRect ret = v->visualRect(v->model()->index(linha, 0));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, ret.center());
        if (duplo)
            QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, ret.center());
    }

    GuardaEstado estado;
    JanelaTeste* j = nullptr;
};

TEST_F(Quadro, AReadThatFailsEmptiesTheListAndSaysSoAndTheNextReadFillsIt)
{
    QAbstractItemModelTester tester(j->quadro->GridEX1->modelo());
    mensagens::setScripted(true);
    j->setWindowTitle(QStringLiteral("Lista de teste"));
    j->show();
    j->quadro->ativacao();
    EXPECT_EQ(nomes(), (QStringList{"Carla", "Ana", "Bia"}));
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Lista de teste"));
    EXPECT_TRUE(mensagens::shown().isEmpty());

    // A Null in the third row: the read fails whole; the rows read before it are no answer, nor are the
    // rows of the read before. One log line, one message, an empty list behind it.
    ASSERT_TRUE(j->conexao.execute(QStringLiteral("UPDATE T SET valor=NULL WHERE id=3; UPDATE T SET nome='Zé' WHERE id=1")));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Qt::CursorShape cursorDaCaixa = Qt::WaitCursor;
    mensagens::onShown([&](const mensagens::Shown&) {
        cursorDaCaixa = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
    });
    EXPECT_FALSE(j->recarrega());
    EXPECT_TRUE(nomes().isEmpty());
    EXPECT_TRUE(j->linhas.isEmpty());
    EXPECT_EQ(j->quadro->GridEX1->numeroRegistros(), 0);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("Teste.recarrega - Erro: Null")));
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Não foi possível ler a lista do banco de dados: ela fica vazia até ser lida de novo."));
    EXPECT_EQ(mensagens::last().title, QStringLiteral("Lista de teste"));
    EXPECT_EQ(mensagens::last().style, int(vbExclamation));
    // The box is read with the normal pointer; the caller's wait pointer is back afterwards.
    EXPECT_EQ(cursorDaCaixa, Qt::ArrowCursor);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A rejected query too; a double-click then opens nothing.
    ASSERT_TRUE(j->conexao.execute(QStringLiteral("UPDATE T SET valor=30 WHERE id=3")));
    j->quadro->ativacao();
    EXPECT_EQ(nomes(), (QStringList{"Zé", "Ana", "Bia"}));
    j->sql = QStringLiteral("SELECT id, nome, valor FROM Nada");
    EXPECT_FALSE(j->recarrega());
    EXPECT_EQ(j->linhas.size(), 0);
    EXPECT_EQ(mensagens::shown().size(), 2);
    int duplos = 0;
    QObject::connect(j->quadro, &QuadroLista::duploClique, [&](int) { ++duplos; });
    QTest::mouseDClick(j->quadro->GridEX1->view()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(duplos, 0);
    EXPECT_EQ(j->quadro->registroLembradoListado(), -1);

    // An empty result is an answer: empty, and nothing said.
    j->sql = QStringLiteral("SELECT id, nome, valor FROM T WHERE id>99");
    EXPECT_TRUE(j->recarrega());
    EXPECT_EQ(j->quadro->GridEX1->numeroRegistros(), 0);
    EXPECT_EQ(mensagens::shown().size(), 2);
}

TEST_F(Quadro, SortKeepsTheRememberedRecordOnTheRowShown)
{
    j->show();
    j->quadro->ativacao();
    int aberto = -1;
    QObject::connect(j->quadro, &QuadroLista::duploClique, [&](int r) { aberto = r; });

    ListaGrid* g = j->quadro->GridEX1;
    g->clicaCabecalho(0);
    EXPECT_EQ(nomes(), (QStringList{"Ana", "Bia", "Carla"}));
    g->clicaCabecalho(0);
    EXPECT_EQ(nomes(), (QStringList{"Carla", "Bia", "Ana"}));
    g->clicaCabecalho(0);
    EXPECT_EQ(nomes(), (QStringList{"Ana", "Bia", "Carla"}));
    g->clicaCabecalho(1);
    EXPECT_EQ(nomes(), (QStringList{"Ana", "Bia", "Carla"}));

    // Top row after sorting is "Ana", record 1 of the array.
    clica(0);
    EXPECT_EQ(j->quadro->registroLembrado(), 1);
    clica(2, true);
    EXPECT_EQ(aberto, 0);
    EXPECT_EQ(j->linhas.at(aberto).nome, QStringLiteral("Carla"));

    // A reload does not forget it.
    j->quadro->ativacao();
    EXPECT_EQ(j->quadro->registroLembrado(), 0);
}

TEST_F(Quadro, EntryPanelTakesTheGridsPlace)
{
    j->show();
    j->quadro->ativacao();
    j->caixa->setText(QStringLiteral("velho"));
    j->quadro->abrePainel(false);
    EXPECT_TRUE(j->quadro->painelAberto());
    EXPECT_FALSE(j->quadro->modoEdicao());
    EXPECT_TRUE(j->caixa->text().isEmpty());
    EXPECT_FALSE(j->quadro->ButtonBar1->isEnabled());
    EXPECT_FALSE(j->quadro->GridEX1->isVisible());

    j->quadro->setBarraHabilitada(false);
    j->quadro->ativacao();
    EXPECT_FALSE(j->quadro->painelAberto());
    EXPECT_TRUE(j->quadro->GridEX1->isVisible());
    EXPECT_FALSE(j->quadro->ButtonBar1->isEnabled());
    j->quadro->setBarraHabilitada(true);
    EXPECT_TRUE(j->quadro->ButtonBar1->isEnabled());

    j->caixa->setText(QStringLiteral("mantido"));
    j->quadro->abrePainel(true);
    EXPECT_TRUE(j->quadro->modoEdicao());
    EXPECT_EQ(j->caixa->text(), QStringLiteral("mantido"));
}

TEST_F(Quadro, ExportWritesTheRowsAsShownAfterTheQuestion)
{
    j->show();
    j->quadro->ativacao();
    j->quadro->GridEX1->clicaCabecalho(1);
    mensagens::queueAnswer(vbNo);
    EXPECT_TRUE(j->quadro->exporta().isEmpty());
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Tem certeza de que deseja exportar os dados para um arquivo texto?"));
    EXPECT_TRUE(QDir(pasta.path()).entryList({QStringLiteral("TESTE_*.csv")}).isEmpty());

    mensagens::queueAnswer(vbYes);
    const QString caminho = j->quadro->exporta();
    ASSERT_FALSE(caminho.isEmpty());
    EXPECT_TRUE(QFileInfo(caminho).fileName().startsWith(QStringLiteral("TESTE_")));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(f.readAll()), QStringLiteral("Nome;Valor\r\nAna;10\r\nBia;20\r\nCarla;30\r\n"));
}

} // namespace
