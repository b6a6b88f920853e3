// The measurement-point browser as a person uses it: search, total, the grid, the double-click into
// the maintenance or the gateway details window, the export, Esc, and the guards around a search
// (cancel, a second "Ok", a close asked for meanwhile, the portal gone).
#include "PontosTest.h"

#include "core/files/modLog.h"
#include "core/forms/frmAguarde.h"
#include "core/grid/ListaGrid.h"
#include "core/text/CodePage1252.h"
#include "portal/points/frmManutencao.h"
#include "portal/points/frmSubstations.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

// Stands in for the gateway details window while its screen is not part of the build.
class DetalhesGWSubstituto : public Form {
    Q_OBJECT
public:
    DetalhesGWSubstituto() : Form(QStringLiteral("frmDetalhesGW")) {}
    Q_INVOKABLE void RecebeIdController(long id) { ultimoGateway() = id; }
    Q_INVOKABLE void RecebeIDContrato(long) {}
    static long& ultimoGateway()
    {
        static long id = 0;
        return id;
    }
};

class Substations : public PontosTest {
protected:
    void SetUp() override
    {
        PontosTest::SetUp();
        SetProgramFolder(dbs.folder());
        if (!Forms::exists(QStringLiteral("frmDetalhesGW")))
            Forms::registra(QStringLiteral("frmDetalhesGW"), [] { return new DetalhesGWSubstituto; });
        DetalhesGWSubstituto::ultimoGateway() = 0;
        concess = pontoEmGateway(QStringLiteral("'Alfa'"), QStringLiteral("'Entrada'"), QStringLiteral("1000"),
                                 QStringLiteral("1"), QStringLiteral("7"), &gwAlfa);
        setorial = pontoEmGateway(QStringLiteral("'Beta'"), QStringLiteral("'Setor'"), QStringLiteral("5"),
                                  QStringLiteral("17"), QStringLiteral("7"), &gwBeta);
        virtual1002 = pontoEmGateway(QStringLiteral("'Gama'"), QStringLiteral("'Virtual'"), QStringLiteral("1002"));
    }

    frmSubstations* abre()
    {
        auto* f = Forms::get<frmSubstations>(QStringLiteral("frmSubstations"));
        EXPECT_NE(f, nullptr);
        f->show();
        return f;
    }
    static bool aberto() { return Forms::isLoaded(QStringLiteral("frmSubstations")); }
    static int registroDe(frmSubstations* f, long ponto)
    {
        for (int i = 0; i < f->arrPontosMedicao().size(); ++i)
            if (f->arrPontosMedicao()[i].idPonto == ponto)
                return i;
        return -1;
    }

    long concess = 0, setorial = 0, virtual1002 = 0, gwAlfa = 0, gwBeta = 0;
};

} // namespace

TEST_F(Substations, OpensEmptyAndListsOnOk)
{
    auto* f = abre();
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Pontos de Medição"));
    EXPECT_EQ(f->Label8->text(), QString::fromUtf8("Pontos de Medição"));
    EXPECT_EQ(f->cboTipoPonto->currentText(), QStringLiteral("Todos os pontos"));
    EXPECT_EQ(f->cboTipoPonto->count(), 7);
    EXPECT_EQ(f->cboMidia->currentText(), QStringLiteral("Todos tipos"));
    EXPECT_EQ(f->cboMidia->count(), 4);
    EXPECT_EQ(f->GridEX1->numeroRegistros(), 0);
    QStringList captions;
    for (int i = 0; i < f->GridEX1->numeroColunas(); ++i)
        captions << f->GridEX1->caption(i);
    EXPECT_EQ(captions, (QStringList{"ID", "Gateway", QString::fromUtf8("Ponto Medição"), "Device", "Tipo", "Modelo"}));

    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_EQ(f->Label8->text(), QStringLiteral("Total de Pontos = 3"));
    ASSERT_EQ(f->GridEX1->numeroRegistros(), 3);
    // Ordered by gateway name; the cells as the row reader gives them.
    f->GridEX1->setRegistroAtual(1);
    EXPECT_EQ(f->GridEX1->valor(QStringLiteral("NUMSUB")).toLongLong(), setorial);
    EXPECT_EQ(f->GridEX1->valor(QStringLiteral("NOMEGW")).toString(), QStringLiteral("Beta"));
    EXPECT_EQ(f->GridEX1->valor(QStringLiteral("DEVICEID")).toString(), QStringLiteral("Setorial 1"));
    EXPECT_EQ(f->GridEX1->valor(QStringLiteral("SUBTYPE")).toString(), QStringLiteral("5"));
    EXPECT_EQ(f->GridEX1->valor(QStringLiteral("MODELO")).toString(), QStringLiteral("7"));

    // A search that finds nothing: empty grid, total 0, the window stays.
    f->txtNomeSUB->setText(QStringLiteral("zzz"));
    QTest::keyClick(f->txtNomeSUB, Qt::Key_Return);
    EXPECT_EQ(f->Label8->text(), QStringLiteral("Total de Pontos = 0"));
    EXPECT_EQ(f->GridEX1->numeroRegistros(), 0);
    EXPECT_TRUE(aberto());
    // The class change neither searches nor hides the box.
    f->cboTipoPonto->setCurrentIndex(tpmSetorial);
    emit f->cboTipoPonto->activated(tpmSetorial);
    EXPECT_FALSE(f->txtNomeSUB->isHidden());
    EXPECT_EQ(f->GridEX1->numeroRegistros(), 0);
    f->txtNomeSUB->clear();
    f->cmdOK->click();
    EXPECT_EQ(f->arrPontosMedicao().size(), 1);
    EXPECT_EQ(f->arrPontosMedicao()[0].idPonto, setorial);
}

TEST_F(Substations, EscClosesFromTheBoxTheCombosAndTheButton)
{
    for (int i = 0; i < 4; ++i) {
        auto* f = abre();
        QWidget* alvos[] = {f->txtNomeSUB, f->cboTipoPonto, f->cboMidia, f->cmdOK};
        alvos[i]->setFocus();
        QTest::keyClick(alvos[i], Qt::Key_Escape);
        EXPECT_FALSE(aberto()) << i;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Substations, DoubleClickOpensTheMaintenanceOrTheGatewayWindowByRightAndType)
{
    auto* f = abre();
    f->cmdOK->click();
    ASSERT_EQ(f->lngTotalPontos(), 3);
    struct Caso {
        long ponto;
        long direitos;
        const char* janela;   // nullptr: nothing opens
    };
    const Caso casos[] = {
        {concess, 65535, "frmManutencao"},       // a labelled type
        {virtual1002, 65535, "frmManutencao"},   // 1002
        {setorial, 65535, "frmDetalhesGW"},      // a numeric type
        {concess, 65535 & ~(1 << 9), nullptr},   // without right 9
    };
    for (const Caso& c : casos) {
        lngDireitosUsuario = c.direitos;
        DetalhesGWSubstituto::ultimoGateway() = 0;
        QString aberta, controlador, subestacao;
        long id = 0;
        for (const char* nome : {"frmManutencao", "frmDetalhesGW"})
            mensagens::onNextModal(QLatin1String(nome), [&, nome](QDialog* d) {
                aberta = QLatin1String(nome);
                if (auto* m = qobject_cast<frmManutencao*>(d)) {
                    id = m->SubstationId;
                    controlador = m->lblControlador->text();
                    subestacao = m->lblSubestacao->text();
                }
                d->reject();
            });
        const int r = registroDe(f, c.ponto);
        f->GridEX1->setRegistroAtual(r);
        emit f->GridEX1->abreLinha(r);
        EXPECT_EQ(aberta, c.janela ? QLatin1String(c.janela) : QString()) << c.ponto;
        if (aberta == u"frmManutencao") {
            EXPECT_EQ(id, c.ponto);
            EXPECT_EQ(controlador, f->arrPontosMedicao()[r].nomeGateway);
            EXPECT_EQ(subestacao, f->arrPontosMedicao()[r].nomePonto);
        } else if (aberta == u"frmDetalhesGW" && !Forms::exists(QStringLiteral("frmDetalhesGW"))) {
            EXPECT_EQ(DetalhesGWSubstituto::ultimoGateway(), gwBeta);
        }
        // The action that was not used is dropped before the next case.
        mensagens::clear();
        Forms::unload(QStringLiteral("frmManutencao"));
        Forms::unload(QStringLiteral("frmDetalhesGW"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Substations, ExportWritesTheSixColumnsUnderItsPrefix)
{
    auto* f = abre();
    f->cmdOK->click();
    mensagens::queueAnswer(vbYes);
    QTest::mouseClick(f->imgExcel, Qt::LeftButton);
    const QStringList arquivos = QDir(dbs.folder()).entryList({QStringLiteral("SUBSTATION_*.csv")});
    ASSERT_EQ(arquivos.size(), 1);
    QFile arq(dbs.folder() + u'/' + arquivos.first());
    ASSERT_TRUE(arq.open(QIODevice::ReadOnly));
    const QStringList linhas = FromAnsi(arq.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[0], QString::fromUtf8("ID;Gateway;Ponto Medição;Device;Tipo;Modelo"));
    EXPECT_EQ(linhas[1], QString::number(concess) + QStringLiteral(";Alfa;Entrada;Linha 1;Concess.;7"));
}

TEST_F(Substations, SairDuringTheSearchStopsItAndClosesTheWindow)
{
    auto* f = abre();
    QTimer::singleShot(0, [] {
        if (auto* a = qobject_cast<frmAguarde*>(Forms::find(QStringLiteral("frmAguarde"))))
            a->cmdSair->click();
    });
    f->cmdOK->click();
    EXPECT_FALSE(aberto());
    EXPECT_FALSE(bolCancelaBusca);
}

TEST_F(Substations, AFlagLeftRaisedByAnotherWindowDoesNotStopTheSearch)
{
    auto* f = abre();
    bolCancelaBusca = true;
    f->cmdOK->click();
    ASSERT_TRUE(aberto());
    EXPECT_EQ(f->lngTotalPontos(), 3);
    EXPECT_FALSE(bolCancelaBusca);
}

TEST_F(Substations, RequestsDuringASearchNeverRunASecondSearchNorTouchAClosedWindow)
{
    auto* f = abre();
    int dentro = 0;
    QTimer::singleShot(0, [&] {
        // Inside the search: a second "Ok", a double-click and Esc.
        dentro = f->buscando() ? 1 : -1;
        f->BuscaPontosMedicao();
        EXPECT_EQ(f->lngTotalPontos(), 0);
        f->GridEX1_DblClick();
        f->unload();
        EXPECT_TRUE(aberto());
    });
    f->cmdOK->click();
    EXPECT_EQ(dentro, 1);
    // The search ended with its rows, then the close asked for meanwhile took place.
    EXPECT_FALSE(aberto());
}

TEST_F(Substations, PortalDownOrFailingGivesAnEmptyListAndALogLine)
{
    auto* f = abre();
    f->cmdOK->click();
    ASSERT_EQ(f->lngTotalPontos(), 3);
    // No portal connection: an empty grid that counts nothing (no "0 points" that would read as an
    // answer), and the user told that the list could not be read.
    mensagens::clear();
    mensagens::setScripted(true);
    tiraPortal(Queda::Ausente);
    f->cmdOK->click();
    EXPECT_TRUE(aberto());
    EXPECT_EQ(f->GridEX1->numeroRegistros(), 0);
    EXPECT_EQ(f->Label8->text(), QString::fromUtf8("Pontos de Medição"));
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Não foi possível ler a lista do banco de dados: ela fica vazia até ser lida de novo."));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("BuscaPontosMedicao - Erro: ")));
    devolvePortal();
    // A query the portal refuses: the connection error message, and the window closes.
    portal(QStringLiteral("DROP TABLE SUBSTATIONS"));
    mensagens::clear();
    mensagens::setScripted(true);
    f->cmdOK->click();
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Erro na conexão com o banco de dados.\rEssa janela será fechada !!!"));
    EXPECT_FALSE(aberto());
}

TEST_F(Substations, AFranchiseLoginSeesOnlyItsPoints)
{
    portal(QStringLiteral("UPDATE SUBSTATIONS SET CODIGODONO=7 WHERE SUBSTATIONID=") + QString::number(setorial));
    lngCodigoDonoSessao = 7;
    auto* f = abre();
    f->cmdOK->click();
    ASSERT_EQ(f->lngTotalPontos(), 1);
    EXPECT_EQ(f->arrPontosMedicao()[0].idPonto, setorial);
}

#include "test_Substations.moc"
