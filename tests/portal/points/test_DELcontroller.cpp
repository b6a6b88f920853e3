// Deletion requests for gateways and meters: the checks of a request, its row, the last 500 requests
// and the texts of their states and types.
#include "PontosTest.h"
#include "ArquivoBanco.h"

#include "core/grid/ListaGrid.h"
#include "portal/points/frmDELcontroller.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class DELcontroller : public PontosTest {
protected:
    frmDELcontroller* abre() { return Forms::get<frmDELcontroller>(QStringLiteral("frmDELcontroller")); }
    QString celula(frmDELcontroller* f, int linha, int coluna)
    {
        return f->GridEX1->view()->model()->index(linha, coluna).data().toString();
    }
};

TEST_F(DELcontroller, ARequestNeedsAWholeIdATypeAndTheRight)
{
    struct Caso {
        const char* id;
        int tipo;
        int resposta;
        const char* mensagem;
        long linhas;
    };
    const Caso casos[] = {
        {"", 1, vbYes, "Antes de Salvar preencha o campo com um número válido", 0},
        {"12a", 1, vbYes, "Antes de Salvar preencha o campo com um número válido", 0},
        {"1,5", 1, vbYes, "Antes de Salvar preencha o campo com um número válido", 0},
        {"12", 0, vbYes, "Antes de Salvar escolha o TIPO do ITEM a ser excluído", 0},
        {"12", 1, vbNo, "Tem certeza de que deseja apagar os dados deste item? Após a operação não será possível "
                        "recuparar os dados.", 0},
        {" 12 ", 2, vbYes, "Tem certeza de que deseja apagar os dados deste item? Após a operação não será possível "
                           "recuparar os dados.", 1},
        {"12", 2, vbYes, "Tem certeza de que deseja apagar os dados deste item? Após a operação não será possível "
                         "recuparar os dados.", 2},
    };
    auto* f = abre();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.id) + " type " + std::to_string(c.tipo));
        mensagens::clear();
        f->txtControllerId->setText(QString::fromUtf8(c.id));
        f->cmbAssetType->setCurrentIndex(c.tipo);
        mensagens::queueAnswer(c.resposta);
        f->cmd_salvar->click();
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM DEL_ASSET")), c.linhas);
    }
    // The new request on top: "MEDIDOR", "NÃO INICIADO", no start nor end.
    ASSERT_EQ(f->GridEX1->numeroRegistros(), 2);
    EXPECT_EQ(celula(f, 0, 0), QStringLiteral("12"));
    EXPECT_EQ(celula(f, 0, 1), QStringLiteral("MEDIDOR"));
    EXPECT_EQ(celula(f, 0, 5), QString::fromUtf8("NÃO INICIADO"));
    EXPECT_TRUE(celula(f, 0, 3).isEmpty());
    EXPECT_TRUE(celula(f, 0, 4).isEmpty());
    EXPECT_EQ(celula(f, 0, 2).size(), 16); // dd/mm/yyyy hh:mm
    EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT DEL_STATUS FROM DEL_ASSET WHERE ID=2")).toInt(), 3);

    // Without right 2 nothing is queued.
    lngDireitosUsuario = 65535 & ~(1 << 2);
    f->txtControllerId->setText(QStringLiteral("13"));
    f->cmbAssetType->setCurrentIndex(1);
    mensagens::queueAnswer(vbYes);
    f->cmd_salvar->click();
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Você não está autorizado a executar esta operação !!!"));
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM DEL_ASSET")), 2);

    // A refused insert is told and logged; the list is read again.
    lngDireitosUsuario = 65535;
    ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("portal.db")), GatilhoRecusa(QStringLiteral("INSERT"), QStringLiteral("DEL_ASSET")));
    mensagens::queueAnswer(vbYes);
    f->cmd_salvar->click();
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QStringLiteral("Erro ao adionar registro.")));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral(" frmDELcontroller :: InserirItem - ")));
}

// A franchise's login asks for the deletion of its own gateways and meters only: another owner's item,
// the head office's, or an id that names nothing is refused and told, and nothing is queued.
TEST_F(DELcontroller, AFranchisesLoginAsksOnlyForItsOwnItems)
{
    const long meuGw = gateway(QStringLiteral("CONTROLLERNAME, CODIGODONO"), QStringLiteral("'Meu', 7"));
    const long outroGw = gateway(QStringLiteral("CONTROLLERNAME, CODIGODONO"), QStringLiteral("'Outro', 8"));
    const long sedeGw = gateway(QStringLiteral("CONTROLLERNAME, CODIGODONO"), QStringLiteral("'Sede', 1"));
    // A point of another owner first, so that no meter shares its id with a gateway of the same owner.
    ponto(QStringLiteral("CONTROLLERID, SUBSTATIONNAME, CODIGODONO"), QString::number(outroGw) + QStringLiteral(", 'R', 8"));
    const long meuPonto = ponto(QStringLiteral("CONTROLLERID, SUBSTATIONNAME, CODIGODONO"), QString::number(meuGw) + QStringLiteral(", 'P', 7"));
    const long outroPonto = ponto(QStringLiteral("CONTROLLERID, SUBSTATIONNAME, CODIGODONO"), QString::number(outroGw) + QStringLiteral(", 'Q', 8"));
    portal(QStringLiteral("INSERT INTO DEL_ASSET (ASSET_ID, ASSET_TYPE, CREATED_ON, DEL_STATUS) VALUES (4242, 1, '2024-03-15 10:30', 1)"));
    lngCodigoDonoSessao = 7;
    const QString recusa = QString::fromUtf8("Este item não existe ou não pertence à sua empresa: o pedido de exclusão não foi registrado.");
    struct Caso {
        const char* nome;
        long id;
        int tipo;
        bool pede;
    };
    const Caso casos[] = {
        {"own gateway", meuGw, 1, true},
        {"own meter", meuPonto, 2, true},
        {"another franchise's gateway", outroGw, 1, false},
        {"another franchise's meter", outroPonto, 2, false},
        {"the head office's gateway", sedeGw, 1, false},
        {"an id that names nothing", 9999, 2, false},
    };
    auto* f = abre();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens::clear();
        const long antes = conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM DEL_ASSET"));
        f->txtControllerId->setText(QString::number(c.id));
        f->cmbAssetType->setCurrentIndex(c.tipo);
        mensagens::queueAnswer(vbYes);
        f->cmd_salvar->click();
        EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM DEL_ASSET WHERE ASSET_ID=%1 AND ASSET_TYPE=%2 AND DEL_STATUS=3")
                                          .arg(c.id)
                                          .arg(c.tipo)),
                  c.pede ? 1 : 0);
        EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM DEL_ASSET")), antes + (c.pede ? 1 : 0));
        EXPECT_EQ(mensagens::last().prompt == recusa, !c.pede) << mensagens::last().prompt.toStdString();
    }
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM DEL_ASSET WHERE ASSET_ID=4242 AND DEL_STATUS=1")), 1);
    ASSERT_EQ(f->GridEX1->numeroRegistros(), 3);
    EXPECT_EQ(celula(f, 0, 0), QString::number(meuPonto));

    // The head office's logins (codes 1 and 2) queue any id, as typed.
    lngCodigoDonoSessao = 2;
    f->txtControllerId->setText(QStringLiteral("9999"));
    f->cmbAssetType->setCurrentIndex(2);
    mensagens::queueAnswer(vbYes);
    f->cmd_salvar->click();
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM DEL_ASSET WHERE ASSET_ID=9999 AND ASSET_TYPE=2 AND DEL_STATUS=3")), 1);
}

TEST_F(DELcontroller, ListShowsTheLast500WithTheirStates)
{
    struct Caso {
        const char* tipo;
        const char* estado;
        const char* textoTipo;
        const char* textoEstado;
    };
    const Caso casos[] = {
        {"1", "NULL", "GATEWAY", "INICIADO"},      {"2", "1", "MEDIDOR", "FINALIZADO"},
        {"5", "2", "NÃO DEFINIDO", "EXECUTANDO"},  {"1", "3", "GATEWAY", "NÃO INICIADO"},
        {"1", "4", "GATEWAY", "ERRO"},             {"1", "9", "GATEWAY", "DESCONHECIDO"},
    };
    for (int i = 0; i < 495; ++i)
        portal(QStringLiteral("INSERT INTO DEL_ASSET (ASSET_ID, ASSET_TYPE, CREATED_ON, DEL_STATUS) VALUES (%1, 1, "
                              "'2024-01-01', 1)")
                   .arg(1000 + i));
    for (const Caso& c : casos)
        portal(QStringLiteral("INSERT INTO DEL_ASSET (ASSET_ID, ASSET_TYPE, CREATED_ON, DEL_BEGIN, DEL_STATUS, MESSAGE) "
                              "VALUES (7, %1, '2024-03-15 10:30:00', '2024-03-15 11:00:00', %2, ' apagado ')")
                   .arg(QLatin1String(c.tipo), QLatin1String(c.estado)));
    auto* f = abre();
    // 501 requests: the oldest is left out.
    ASSERT_EQ(f->GridEX1->numeroRegistros(), 500);
    EXPECT_EQ(f->pedidos().constLast().assetId, 1001);
    const int n = int(std::size(casos));
    for (int i = 0; i < n; ++i) {
        const Caso& c = casos[n - 1 - i];
        SCOPED_TRACE(c.textoEstado);
        EXPECT_EQ(celula(f, i, 1), QString::fromUtf8(c.textoTipo));
        EXPECT_EQ(celula(f, i, 5), QString::fromUtf8(c.textoEstado));
        EXPECT_EQ(celula(f, i, 2), QStringLiteral("15/03/2024 10:30"));
        EXPECT_EQ(celula(f, i, 3), QStringLiteral("15/03/2024 11:00"));
        EXPECT_EQ(celula(f, i, 6), QStringLiteral("apagado"));
    }
    // Reading cells never asks anything.
    EXPECT_TRUE(mensagens::shown().isEmpty());
    // A failed reading empties the list and says so (the log keeps its line).
    mensagens::setScripted(true);
    tiraPortal(Queda::Fechada);
    EXPECT_FALSE(f->BuscarGW());
    EXPECT_EQ(f->GridEX1->numeroRegistros(), 0);
    EXPECT_TRUE(f->pedidos().isEmpty());
    EXPECT_TRUE(logDoDia().contains(QStringLiteral(" frmDELcontroller :: BuscarGW - ")));
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Não foi possível ler a lista do banco de dados: ela fica vazia até ser lida de novo."));
}

// The list read after a request is queued fails: the list never stands without the request just
// queued, inviting a second one; it is emptied and told, and the request is stored once.
TEST_F(DELcontroller, AListThatCouldNotBeReadAfterARequestStandsForNothing)
{
    portal(QStringLiteral("INSERT INTO DEL_ASSET (ASSET_ID, ASSET_TYPE, CREATED_ON, DEL_STATUS) VALUES (7, 1, '2024-03-15 10:30', 1)"));
    auto* f = abre();
    ASSERT_EQ(f->GridEX1->numeroRegistros(), 1);
    mensagens::clear();
    mensagens::setScripted(true);
    f->txtControllerId->setText(QStringLiteral("12"));
    f->cmbAssetType->setCurrentIndex(1);
    mensagens::queueAnswer(vbYes);
    {
        LeituraNegadaNoComando negada(dbs.portal(), QStringLiteral("FROM dbo.DEL_ASSET"), {QStringLiteral("DEL_ASSET")});
        f->cmd_salvar->click();
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_EQ(f->GridEX1->numeroRegistros(), 0);
    ASSERT_EQ(mensagens::shown().size(), 2);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Não foi possível ler a lista do banco de dados: ela fica vazia até ser lida de novo."));
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM DEL_ASSET WHERE ASSET_ID=12")), 1);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM DEL_ASSET WHERE ASSET_ID=7 AND DEL_STATUS=1")), 1);
    // Read again, the request is on top.
    EXPECT_TRUE(f->BuscarGW());
    ASSERT_EQ(f->GridEX1->numeroRegistros(), 2);
    EXPECT_EQ(celula(f, 0, 0), QStringLiteral("12"));
}

} // namespace

namespace {

TEST_F(DELcontroller, LookOfTheWindows)
{
    portal(QStringLiteral("INSERT INTO DEL_ASSET (ASSET_ID, ASSET_TYPE, CREATED_ON, DEL_STATUS) VALUES (12, 1, '2024-03-15 10:30', 3)"));
    const auto foto = [](QWidget* w, const char* arquivo) {
        w->show();
        w->adjustSize();
        QTest::qWait(20);
        EXPECT_TRUE(w->grab().save(QLatin1String(arquivo)));
    };
    foto(abre(), "/tmp/points_del.png");
    foto(Forms::get<Form>(QStringLiteral("frmTransfDados")), "/tmp/points_transf.png");
    foto(Forms::get<Form>(QStringLiteral("frmImportaHistoricoDemandasXLS")), "/tmp/points_importa.png");
    foto(Forms::get<Form>(QStringLiteral("frmLocalizaSub")), "/tmp/points_localiza.png");
}

} // namespace
