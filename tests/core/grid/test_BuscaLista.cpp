// A list window's search through the grid: the wait it puts up, the rows it reads, and a read the database
// refuses (the window's rows and the grid emptied, one log line, one message read once the wait is over).
#include "ArquivoBanco.h"
#include "GuardaEstado.h"
#include "PastaPrograma.h"
#include "core/db/Connection.h"
#include "core/forms/Form.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/frmAguarde.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modAguarde.h"
#include "core/grid/ListaGrid.h"
#include "core/text/modLiterais.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A list window as the searches build one: its rows, a caption that counts them, the grid.
class JanelaBusca : public Form {
public:
    JanelaBusca() : Form(QStringLiteral("JanelaTesteBusca"))
    {
        setWindowTitle(QStringLiteral("Busca de teste"));
        grid = new ListaGrid(this);
        grid->adicionaColuna(QStringLiteral("Nome"), QStringLiteral("NOME"), 1500);
        grid->setLeitor([this](int r, int) -> QVariant { return r < linhas.size() ? QVariant(linhas.at(r)) : QVariant(); });
        auto* l = new QVBoxLayout(this);
        l->addWidget(grid);
    }

    // The window's search: `criterio` picks the rows, as a search box does.
    bool busca(ListaGrid::Espera espera, const QString& criterio)
    {
        return grid->buscaLista(
            espera,
            [&](OperacaoLonga* op) {
                operacaoRecebida = op != nullptr;
                cursorNaLeitura = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
                caixaDeEsperaNaLeitura = aguarde::operacaoEmAndamento();
                const auto* caixa = qobject_cast<frmAguarde*>(Forms::find(QStringLiteral("frmAguarde")));
                sairNaLeitura = caixa && caixa->cmdSair && !caixa->cmdSair->isHidden();
                auto rs = conexao.openRecordset(QStringLiteral("SELECT nome FROM T WHERE nome LIKE ") + SqlQuote(criterio)
                                                + QStringLiteral(" ORDER BY id"));
                const auto dados = rs->getRows();
                rs->close();
                QStringList lidas;
                for (const auto& d : dados)
                    lidas.append(d.value(0).toString());
                linhas = lidas;
                grid->setNumeroRegistros(int(linhas.size()));
                legenda = QStringLiteral("Nomes = ") + QString::number(linhas.size());
            },
            [&](const std::exception& e) -> QString {
                ++falhas;
                linhas.clear();
                legenda = QStringLiteral("Nomes");
                if (fechaAoFalhar)
                    unload();
                return QStringLiteral("JanelaTesteBusca.busca - Erro: ") + QString::fromUtf8(e.what());
            });
    }

    db::Connection conexao;
    ListaGrid* grid;
    QStringList linhas;
    QString legenda;
    int falhas = 0;
    bool fechaAoFalhar = false;
    bool operacaoRecebida = false;
    bool caixaDeEsperaNaLeitura = false;
    bool sairNaLeitura = false;
    Qt::CursorShape cursorNaLeitura = Qt::ArrowCursor;
};

class BuscaLista : public PastaProgramaTest {
protected:
    void SetUp() override
    {
        PastaProgramaTest::SetUp();
        mensagens::clear();
        mensagens::setScripted(true);
        j = new JanelaBusca;
        ASSERT_TRUE(j->conexao.openEmbedded(QStringLiteral(":memory:")));
        ASSERT_TRUE(j->conexao.execute(QStringLiteral("CREATE TABLE T (id INT, nome VARCHAR(20))")));
        ASSERT_TRUE(j->conexao.execute(QStringLiteral("INSERT INTO T VALUES (1, 'Ana'); INSERT INTO T VALUES (2, 'Bia'); "
                                                      "INSERT INTO T VALUES (3, 'D''Ávila')")));
        j->show();
    }
    void TearDown() override
    {
        delete j.data();
        mensagens::clear();
        PastaProgramaTest::TearDown();
    }
    QStringList nomes() const
    {
        QStringList r;
        for (int i = 0; i < j->grid->modelo()->rowCount(); ++i)
            r << j->grid->modelo()->index(i, 0).data().toString();
        return r;
    }

    GuardaEstado estado;
    QPointer<JanelaBusca> j;
};

struct CasoEspera {
    ListaGrid::Espera espera;
    const char* nome;
    Qt::CursorShape cursor;   // while the rows are read
    bool caixaDeEspera;       // the wait box up while they are read, with its "Sair", handed to the search
};

const CasoEspera kEsperas[] = {
    {ListaGrid::Espera::Nenhuma, "Nenhuma", Qt::ArrowCursor, false},
    {ListaGrid::Espera::Cursor, "Cursor", Qt::WaitCursor, false},
    {ListaGrid::Espera::Aguarde, "Aguarde", Qt::WaitCursor, true},
};

TEST_F(BuscaLista, EveryWaitReadsTheRowsAndARefusedReadEmptiesTheListAndIsToldOnceAfterTheWait)
{
    for (const CasoEspera& c : kEsperas) {
        SCOPED_TRACE(c.nome);
        mensagens::clear();
        mensagens::setScripted(true);
        j->falhas = 0;

        // The wait is up only while the rows are read.
        EXPECT_TRUE(j->busca(c.espera, QStringLiteral("%")));
        EXPECT_EQ(nomes(), (QStringList{"Ana", "Bia", "D'Ávila"}));
        EXPECT_EQ(j->legenda, QStringLiteral("Nomes = 3"));
        EXPECT_EQ(j->cursorNaLeitura, c.cursor);
        EXPECT_EQ(j->caixaDeEsperaNaLeitura, c.caixaDeEspera);
        EXPECT_EQ(j->sairNaLeitura, c.caixaDeEspera);
        EXPECT_EQ(j->operacaoRecebida, c.caixaDeEspera);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(aguarde::operacaoEmAndamento());
        EXPECT_EQ(j->falhas, 0);
        EXPECT_TRUE(mensagens::shown().isEmpty());

        // Refused: the rows of the search before never stand for this one's answer.
        const qsizetype logadas = logDoDia().count(QStringLiteral("JanelaTesteBusca.busca - Erro: "));
        bool esperaNaCaixa = true;
        Qt::CursorShape cursorDaCaixa = Qt::WaitCursor;
        mensagens::onShown([&](const mensagens::Shown&) {
            esperaNaCaixa = aguarde::operacaoEmAndamento();
            cursorDaCaixa = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
        });
        {
            LeituraNegada negada(j->conexao, {QStringLiteral("T")});
            EXPECT_FALSE(j->busca(c.espera, QStringLiteral("B%")));
            EXPECT_TRUE(negada.recusou());
        }
        EXPECT_EQ(j->falhas, 1);
        EXPECT_TRUE(j->linhas.isEmpty());
        EXPECT_EQ(j->grid->numeroRegistros(), 0);
        EXPECT_TRUE(nomes().isEmpty());
        EXPECT_EQ(j->legenda, QStringLiteral("Nomes"));
        EXPECT_EQ(logDoDia().count(QStringLiteral("JanelaTesteBusca.busca - Erro: ")), logadas + 1);
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("Não foi possível ler a lista do banco de dados: ela fica vazia até ser lida de novo."));
        EXPECT_EQ(mensagens::last().title, QStringLiteral("Busca de teste"));
        EXPECT_FALSE(esperaNaCaixa);
        EXPECT_EQ(cursorDaCaixa, Qt::ArrowCursor);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);

        // Readable again: the next search fills the list.
        mensagens::clear();
        EXPECT_TRUE(j->busca(c.espera, QStringLiteral("%")));
        EXPECT_EQ(nomes(), (QStringList{"Ana", "Bia", "D'Ávila"}));
    }
}

TEST_F(BuscaLista, AWindowItsFailureClosedTellsNothingMore)
{
    // A lost connection closes the window and says so itself: no second box over it.
    j->fechaAoFalhar = true;
    LeituraNegada negada(j->conexao, {QStringLiteral("T")});
    EXPECT_FALSE(j->busca(ListaGrid::Espera::Aguarde, QStringLiteral("%")));
    EXPECT_EQ(j->falhas, 1);
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("JanelaTesteBusca.busca - Erro: ")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(BuscaLista, UnderTheWaitBoxNothingIsReadWhileAnotherLongOperationRuns)
{
    ASSERT_TRUE(j->busca(ListaGrid::Espera::Nenhuma, QStringLiteral("%")));
    j->cursorNaLeitura = Qt::BusyCursor;
    {
        OperacaoLonga outra(QString(), false);
        ASSERT_TRUE(outra);
        ASSERT_TRUE(j->conexao.execute(QStringLiteral("DELETE FROM T WHERE id=2")));
        EXPECT_FALSE(j->busca(ListaGrid::Espera::Aguarde, QStringLiteral("%")));
    }
    // Not read, not failed: the list as it was, nothing told.
    EXPECT_EQ(j->cursorNaLeitura, Qt::BusyCursor);
    EXPECT_EQ(nomes(), (QStringList{"Ana", "Bia", "D'Ávila"}));
    EXPECT_EQ(j->falhas, 0);
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
