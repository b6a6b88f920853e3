// The gateway picker: what it lists for each search kind, and what it writes back into each opener
// on a choice, on Esc and on "Desmarca GW".
#include "ArquivoBanco.h"
#include "GatewaysTest.h"

#include "core/forms/OrigemForm.h"
#include "core/grid/ListaGrid.h"
#include "portal/gateways/frmLocalizaController.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Stands in for an opener of another subsystem: its public members as properties, and its label.
class JanelaChamadora : public Form {
public:
    JanelaChamadora(const QString& nome, const QStringList& membros) : Form(nome)
    {
        for (const QString& m : membros)
            setProperty(m.toLatin1().constData(), QVariant::fromValue<long>(55));
        auto* l = new QLabel(QStringLiteral("Anterior"), this);
        l->setObjectName(QStringLiteral("lblControlador"));
    }
    long membro(const char* nome) const { return property(nome).value<long>(); }
    QString rotulo() const { return findChild<QLabel*>(QStringLiteral("lblControlador"))->text(); }
};

class LocalizaController : public GatewaysTest {
protected:
    void SetUp() override
    {
        GatewaysTest::SetUp();
        livre = gateway(QStringLiteral("CONTROLLERNAME, NOMEALTERNATIVO, SERIALNUMBER, ID_CONTRATO, PERDATOTAL, ID_SAT"),
                        QStringLiteral("'Bravo', '  Loja Centro ', 501, 0, 0, 0"));
        comContrato = gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO, PERDATOTAL, ID_SAT"),
                              QStringLiteral("'Alfa', 502, 9, 0, 0"));
        defeito = gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO, PERDATOTAL, ID_SAT"),
                          QStringLiteral("'Charlie', 503, 0, 1, 0"));
        presoSAT = gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO, PERDATOTAL, ID_SAT"),
                           QStringLiteral("'Delta', 504, 0, 0, 12"));
    }

    // Opens the picker for an origin; `acao` runs once it has listed.
    void abre(short origem, const std::function<void(frmLocalizaController*)>& prepara,
              const std::function<void(frmLocalizaController*)>& acao)
    {
        auto* p = Forms::get<frmLocalizaController>(QStringLiteral("frmLocalizaController"));
        ASSERT_NE(p, nullptr);
        p->RecebeFormOrigem(origem);
        if (prepara)
            prepara(p);
        mensagens::onNextModal(QStringLiteral("frmLocalizaController"), [&](QDialog* d) {
            auto* f = static_cast<frmLocalizaController*>(d);
            espera([f] { return f->windowTitle().startsWith(QStringLiteral("Total")) ||
                                f->windowTitle().startsWith(QStringLiteral("Gateways Sobre")); });
            acao(f);
        });
        p->exec();
        Forms::unload(QStringLiteral("frmLocalizaController"));
    }
    // The record of a gateway in the picker's list.
    static int registro(frmLocalizaController* p, long id)
    {
        for (int i = 0; i < p->linhas().size(); ++i)
            if (p->linhas()[i].idController == id)
                return i;
        return -1;
    }
    static QList<long> ids(frmLocalizaController* p)
    {
        QList<long> r;
        for (const auto& l : p->linhas())
            r << l.idController;
        return r;
    }

    long livre = 0, comContrato = 0, defeito = 0, presoSAT = 0;
};

TEST_F(LocalizaController, WritesBackIntoEachOpener)
{
    struct Caso {
        short origem;
        const char* janela;
        QStringList membros;
    };
    const Caso casos[] = {
        {ofEntregaOP, "frmBaixaOP", {"lngIdController"}},
        {ofEntregaOP2, "frmBaixaOP", {"lngIdController"}},
        {ofContratoMonit, "frmContratoMonit", {"lngIdController"}},
        {ofContratoAnexo, "frmContratoAnexo", {"lngIdController"}},
        {ofOrdemServico, "frmOrdemServico", {"ControllerSNAux", "StatusTroca"}},
        {ofTrocaGW, "frmTrocaGateway", {"cid"}},
        {ofManutencaoPonto, "frmManutencao", {"lngControllerID"}},
    };
    enum Resposta { Escolha, Esc, Desmarca };
    for (const Caso& c : casos) {
        for (Resposta r : {Escolha, Esc, Desmarca}) {
            SCOPED_TRACE(std::string(c.janela) + " origin " + std::to_string(c.origem) + " answer " + std::to_string(r));
            auto* chamador = new JanelaChamadora(QLatin1String(c.janela), c.membros);
            Forms::adopt(chamador);
            abre(c.origem, nullptr, [&](frmLocalizaController* p) {
                if (r == Escolha) {
                    p->grid()->setRegistroAtual(registro(p, livre));
                    emit p->grid()->abreLinha(registro(p, livre));
                } else if (r == Esc) {
                    QTest::keyClick(p->txtNomeGW, Qt::Key_Escape);
                } else {
                    QTest::mouseDClick(p->Label1, Qt::LeftButton);
                }
                EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmLocalizaController")));
            });
            const QString primeiro = c.membros.first();
            const long esperado = r == Esc ? 55 : r == Desmarca ? 0 : (c.origem == ofOrdemServico ? 501 : livre);
            EXPECT_EQ(chamador->membro(primeiro.toLatin1().constData()), esperado);
            if (c.origem == ofOrdemServico)
                EXPECT_EQ(chamador->membro("StatusTroca"), r == Esc ? 55 : r == Desmarca ? 0 : 1);
            if (c.origem <= ofContratoAnexo)
                EXPECT_EQ(chamador->rotulo(), r == Esc ? QStringLiteral("Anterior")
                                              : r == Desmarca ? QString::fromUtf8("Não definido")
                                                              : QStringLiteral("Loja Centro"));
            chamador->unload();
        }
    }
}

// The service order takes the chosen gateway by its serial number, read again on the choice: when that
// read fails the choice is no choice - the user is told, the order keeps what it had, and the picker
// stays open for another try, which then writes the gateway.
TEST_F(LocalizaController, AChoiceWhoseSerialCouldNotBeReadIsToldAndWritesNothing)
{
    auto* os = new JanelaChamadora(QStringLiteral("frmOrdemServico"), {QStringLiteral("ControllerSNAux"), QStringLiteral("StatusTroca")});
    Forms::adopt(os);
    abre(ofOrdemServico, nullptr, [&](frmLocalizaController* p) {
        mensagens::clear();
        {
            LeituraNegadaNoComando negada(dbs.portal(), QStringLiteral("SELECT SERIALNUMBER FROM CONTROLLERS"), {QStringLiteral("CONTROLLERS")});
            p->Escolhe(registro(p, livre));
            EXPECT_TRUE(negada.recusou());
        }
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("Não foi possível ler no portal o número de série do gateway escolhido: nada foi escolhido."));
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmLocalizaController")));
        EXPECT_EQ(os->membro("ControllerSNAux"), 55);
        EXPECT_EQ(os->membro("StatusTroca"), 55);
        p->Escolhe(registro(p, livre));
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmLocalizaController")));
    });
    EXPECT_EQ(os->membro("ControllerSNAux"), 501);
    EXPECT_EQ(os->membro("StatusTroca"), 1);
    os->unload();
}

TEST_F(LocalizaController, AGatewayHeldByAServiceOrderIsRefusedForContractsOnly)
{
    auto* monit = new JanelaChamadora(QStringLiteral("frmContratoMonit"), {QStringLiteral("lngIdController")});
    Forms::adopt(monit);
    abre(ofContratoMonit, [](frmLocalizaController* p) { p->setTipoBusca(tbSemDefeito); },
         [&](frmLocalizaController* p) {
             p->Escolhe(registro(p, presoSAT));
             EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Este gateway está preso a uma SAT")));
             EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmLocalizaController")));
             QTest::keyClick(p, Qt::Key_Escape);
         });
    EXPECT_EQ(monit->membro("lngIdController"), 55);
    auto* troca = new JanelaChamadora(QStringLiteral("frmTrocaGateway"), {QStringLiteral("cid")});
    Forms::adopt(troca);
    abre(ofTrocaGW, nullptr, [&](frmLocalizaController* p) { p->Escolhe(registro(p, presoSAT)); });
    EXPECT_EQ(troca->membro("cid"), presoSAT);
}

TEST_F(LocalizaController, SearchKindsAndTexts)
{
    // Free gateways by name; the alternative name shows, the order follows CONTROLLERNAME.
    abre(ofContratoMonit, nullptr, [&](frmLocalizaController* p) {
        EXPECT_EQ(ids(p), (QList<long>{livre, presoSAT}));
        EXPECT_EQ(p->windowTitle(), "Total de Controladores: 2");
        EXPECT_TRUE(p->txtNomeGW->isVisible());
        // A number finds the id as well as names holding the digits; an apostrophe is only text.
        p->txtNomeGW->setText(QString::number(comContrato));
        QTest::mouseClick(p->cmdBuscaContrato, Qt::LeftButton);
        EXPECT_TRUE(ids(p).isEmpty()); // it is under contract, and this search lists free ones
        p->txtNomeGW->setText(QStringLiteral("loja' OR 1=1 --"));
        QTest::mouseClick(p->cmdBuscaContrato, Qt::LeftButton);
        EXPECT_TRUE(ids(p).isEmpty());
        EXPECT_EQ(p->windowTitle(), "Total de Controladores: 0");
        p->txtNomeGW->setText(QStringLiteral("loja"));
        QTest::mouseClick(p->cmdBuscaContrato, Qt::LeftButton);
        EXPECT_EQ(ids(p), QList<long>{livre});
    });
    // Every gateway without a defect, contract or not; the numeric search finds the id.
    abre(ofOrdemServico, nullptr, [&](frmLocalizaController* p) {
        EXPECT_EQ(p->tipoBusca(), tbSemDefeito);
        EXPECT_EQ(ids(p), (QList<long>{comContrato, livre, presoSAT}));
        p->txtNomeGW->setText(QString::number(comContrato));
        QTest::mouseClick(p->cmdBuscaContrato, Qt::LeftButton);
        EXPECT_EQ(ids(p), QList<long>{comContrato});
    });
    EXPECT_TRUE(logDoDia().isEmpty()) << logDoDia().toStdString();
}

TEST_F(LocalizaController, SpareSearchAndTheNextOpenersOwnKind)
{
    const long sobra = gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO, PERDATOTAL"),
                               QStringLiteral("'Eco', 505, 0, 0"));
    contrato(QStringLiteral("IDEMPRESA_CONT, CONTROLLERID, TOTAL_MENSAL"), QStringLiteral("40, ") + QString::number(sobra) +
                                                                              QStringLiteral(", 0"));
    contrato(QStringLiteral("IDEMPRESA_CONT, CONTROLLERID, TOTAL_MENSAL"), QStringLiteral("40, ") +
                                                                              QString::number(livre) + QStringLiteral(", 150"));
    contrato(QStringLiteral("IDEMPRESA_CONT, CONTROLLERID, TOTAL_MENSAL"), QStringLiteral("41, ") +
                                                                              QString::number(livre) + QStringLiteral(", 0"));
    auto* os = new JanelaChamadora(QStringLiteral("frmOrdemServico"),
                                   {QStringLiteral("ControllerSNAux"), QStringLiteral("StatusTroca")});
    Forms::adopt(os);
    abre(ofOrdemServico,
         [](frmLocalizaController* p) {
             p->setTipoBusca(tbSobressalentes);
             p->IDEmpresa = 40;
         },
         [&](frmLocalizaController* p) {
             EXPECT_EQ(ids(p), QList<long>{sobra});
             EXPECT_EQ(p->linhas().first().serialNumber, 505);
             EXPECT_EQ(p->windowTitle(), "Gateways Sobressalentes - Total: 1");
             EXPECT_TRUE(p->txtNomeGW->isHidden());
             p->Escolhe(0);
         });
    EXPECT_EQ(os->membro("ControllerSNAux"), 505);
    // A contract editor that does not set the kind gets the free search, not the spare one of company 0.
    abre(ofContratoMonit, nullptr, [&](frmLocalizaController* p) {
        EXPECT_EQ(p->tipoBusca(), tbLivres);
        EXPECT_EQ(ids(p), (QList<long>{livre, presoSAT, sobra}));
    });
}

TEST_F(LocalizaController, AFailedSearchShowsNoRowsAndNothingIsWritten)
{
    auto* monit = new JanelaChamadora(QStringLiteral("frmContratoMonit"), {QStringLiteral("lngIdController")});
    Forms::adopt(monit);
    abre(ofContratoMonit, nullptr, [&](frmLocalizaController* p) {
        ASSERT_EQ(p->linhas().size(), 2);
        tiraPortal(Queda::Ausente);
        QTest::mouseClick(p->cmdBuscaContrato, Qt::LeftButton);
        EXPECT_EQ(p->grid()->numeroRegistros(), 0);
        EXPECT_TRUE(p->linhas().isEmpty());
        p->Escolhe(0); // nothing to choose
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmLocalizaController")));
        devolvePortal();
        QTest::keyClick(p, Qt::Key_Escape);
    });
    EXPECT_EQ(monit->membro("lngIdController"), 55);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmLocalizaController.BuscaControolers - Erro: ")));
}

TEST_F(LocalizaController, ASearchThatCouldNotBeReadShowsNoRowAndNoCountAndARefusingPortalClosesThePicker)
{
    const QString ccols = QStringLiteral("IDEMPRESA_CONT, CONTROLLERID, TOTAL_MENSAL");
    contrato(ccols, QStringLiteral("40, %1, 0").arg(livre));
    contrato(ccols, QStringLiteral("40, %1, 0").arg(comContrato));
    struct Caso {
        const char* nome;
        long tipo;
        void (frmLocalizaController::*busca)();
        const char* comContagem;
        const char* semContagem;
        // Runs the search with a read that fails while the portal connection holds no error.
        std::function<void(frmLocalizaController*)> falha;
        // Runs the search so that it fails with the portal connection in error.
        std::function<void(frmLocalizaController*)> recusa;
    };
    const Caso casos[] = {
        {"free gateways", tbLivres, &frmLocalizaController::BuscaControolers, "Total de Controladores: 2",
         "Gateways Cadastrados no Sistema",
         [&](frmLocalizaController* p) {
             tiraPortal(Queda::Ausente);
             p->BuscaControolers();
             devolvePortal();
         },
         [&](frmLocalizaController* p) {
             LeituraNegada negada(dbs.portal(), {QStringLiteral("CONTROLLERS")});
             p->BuscaControolers();
             EXPECT_TRUE(negada.recusou());
         }},
        {"spare gateways", tbSobressalentes, &frmLocalizaController::BuscaGWSobressalente,
         "Gateways Sobressalentes - Total: 2", "Gateways Sobressalentes",
         [&](frmLocalizaController* p) {
             LeituraNegada negada(dbs.business(), {QStringLiteral("QVR_CONTRATOS")});
             p->BuscaGWSobressalente();
             EXPECT_TRUE(negada.recusou());
         },
         // The spare list's portal reads are the gateways' details: one that cannot be read stops the
         // search, never a gateway listed nameless with serial 0: here the first gateway's details are
         // read and the second's are not.
         [&](frmLocalizaController* p) {
             LeituraNegadaNoComando negada(dbs.portal(), QStringLiteral("WHERE CONTROLLERID=") + QString::number(comContrato),
                                           {QStringLiteral("CONTROLLERS")});
             p->BuscaGWSobressalente();
             EXPECT_TRUE(negada.recusou());
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from a portal connection that holds no error of the case before.
        dbs.portal().clearErrors();
        auto* p = Forms::get<frmLocalizaController>(QStringLiteral("frmLocalizaController"));
        ASSERT_NE(p, nullptr);
        p->RecebeFormOrigem(ofContratoMonit);
        p->setTipoBusca(c.tipo);
        p->IDEmpresa = 40;
        (p->*c.busca)();
        ASSERT_EQ(p->linhas().size(), 2);
        EXPECT_EQ(p->windowTitle(), c.comContagem);

        // Neither the rows nor the count of the search before stand for this one.
        mensagens::clear();
        c.falha(p);
        EXPECT_TRUE(p->linhas().isEmpty());
        EXPECT_EQ(p->grid()->numeroRegistros(), 0);
        EXPECT_EQ(p->windowTitle(), c.semContagem);
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("Não foi possível ler a lista do banco de dados: ela fica vazia até ser lida de novo."));
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmLocalizaController")));

        // With the portal connection in error: said once, by the connection's own box, and the picker closes.
        (p->*c.busca)();
        ASSERT_EQ(p->linhas().size(), 2);
        mensagens::clear();
        c.recusa(p);
        EXPECT_TRUE(p->linhas().isEmpty());
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Erro na conexão com o banco de dados.\rEssa janela será fechada !!!"));
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmLocalizaController")));
    }
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmLocalizaController.BuscaControolers - Erro: ")));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmLocalizaController.BuscaGWSobressalente - Erro: ")));
}

} // namespace
