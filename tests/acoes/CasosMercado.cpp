// The cases of the rules over the table of actions (CasosAcoes.h): market reference data.
#include "CasosAcoes.h"

#include "market/frmListaParCont.h"
#include "market/frmParContratos.h"

namespace {

using namespace acoes;

// An economic series edited in its panel writes only the index the user changed: another
// workstation's correction of another index stays; a series deleted meanwhile is told, not written.
CasoAcao serieEconomica()
{
    CasoAcao k;
    k.acao = QStringLiteral("referencia.gravar");
    k.semeia = [](Mundo& m) {
        for (int mes : {2, 3, 4}) {
            const long id = m.negocio(QStringLiteral("INSERT INTO SERIES_ECONOMICAS (Data_Serie, IGPM_FGV, INPC_IBGE, DOLAR_COM, IPC_FIPE, "
                                                     "IPCA_IBGE) VALUES (")
                                      + data(2099, mes, 1) + QStringLiteral(", 1.5, 0.5, 5.1, 600.2, 0.21)"));
            if (mes == 3)
                m.id[QStringLiteral("serie")] = id;
        }
    };
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE IdSerieEconomica=") + n(m.id[QStringLiteral("serie")]); };
    k.muda = [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE SERIES_ECONOMICAS SET IPCA_IBGE=0.83") + onde(m)); };
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT DOLAR_COM, IPCA_IBGE, IGPM_FGV FROM SERIES_ECONOMICAS") + onde(m)),
                  QStringList{QStringLiteral("5,2|0,83|1,5")});
    };
    k.desvios = {excluido(Banco::Negocio, QStringLiteral("SERIES_ECONOMICAS"), onde, "Esta série foi excluída por outro usuário: nada foi gravado.")};
    k.age = [](Mundo&, const std::function<void()>& outra) {
        auto* f = Forms::get<frmSeriesEconomicas>(QStringLiteral("frmSeriesEconomicas"));
        ASSERT_NE(f, nullptr);
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        // Newest first: March is the second row.
        QTableView* v = f->quadro()->GridEX1->view();
        const QRect ret = v->visualRect(v->model()->index(1, 0));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, ret.center());
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, ret.center());
        ASSERT_TRUE(f->quadro()->painelAberto());
        ASSERT_EQ(f->txtDataDado->text(), QStringLiteral("01/03/2099"));
        outra();
        f->txtValorDolar->setText(QStringLiteral("5,2"));
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        Forms::unload(QStringLiteral("frmSeriesEconomicas"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM SERIES_ECONOMICAS WHERE IdSerieEconomica<>{serie}"), QStringLiteral("P:SELECT * FROM SERIES_ECONOMICAS")};
    return k;
}

// A contractual parameter's name, and the one stored under it.
long parametro(Mundo& m, const char* nome)
{
    return m.negocio(QStringLiteral("INSERT INTO CCEE_LISTA_PAR_CONTRATUAIS (NomeParametro) VALUES ('") + QLatin1String(nome) + QStringLiteral("')"));
}

// The parameter acted on, and another workstation's rename of it.
QString ondeParametro(Mundo& m) { return QStringLiteral(" WHERE IDParContrato=") + n(m.id[QStringLiteral("par")]); }
void parametroRenomeadoPorOutra(Mundo& m)
{
    m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE CCEE_LISTA_PAR_CONTRATUAIS SET NomeParametro='Flexível'") + ondeParametro(m));
}

// The list of contractual parameters, as the main menu opens it.
frmListaParCont* listaDeParametros()
{
    auto* f = Forms::get<frmListaParCont>(QStringLiteral("frmListaParCont"));
    f->show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    return f;
}

// A contractual parameter deleted from its list takes the contract parameters that use it: by its key,
// whatever another workstation renamed; one another workstation deleted first takes nothing with it
// and is told.
CasoAcao parametroExcluido()
{
    CasoAcao k;
    k.acao = QStringLiteral("parcont.excluir");
    k.semeia = [](Mundo& m) {
        m.id[QStringLiteral("par")] = parametro(m, "Flexibilidade");
        m.id[QStringLiteral("outro")] = parametro(m, "Sazonalidade");
        for (const char* p : {"par", "par", "outro"})
            m.negocio(QStringLiteral("INSERT INTO CCEE_CONTRATOS_PARAMETROS (Codigo_Parametro) VALUES (") + n(m.id[QLatin1String(p)]) + u')');
    };
    const auto onde = ondeParametro;
    k.muda = parametroRenomeadoPorOutra;
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT COUNT(*) FROM CCEE_LISTA_PAR_CONTRATUAIS") + onde(m)), QStringLiteral("0"));
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT COUNT(*) FROM CCEE_CONTRATOS_PARAMETROS WHERE Codigo_Parametro=")
                                           + n(m.id[QStringLiteral("par")])),
                  QStringLiteral("0"));
    };
    k.desvios = {excluido(Banco::Negocio, QStringLiteral("CCEE_LISTA_PAR_CONTRATUAIS"), onde,
                          "Este parâmetro contratual foi excluído por outro usuário: nada foi excluído.")};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* f = listaDeParametros();
        clicaNaChave(f->quadro()->GridEX1, m.id[QStringLiteral("par")]);
        naPergunta(U("Confirma exclusão do parâmetro"), outra);
        mensagens::queueAnswer(vbYes);
        f->quadro()->ButtonBar1->botao(QStringLiteral("EXCLUIRPROD"))->trigger();
        Forms::unload(QStringLiteral("frmListaParCont"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM CCEE_LISTA_PAR_CONTRATUAIS WHERE IDParContrato<>{par}"),
                  QStringLiteral("N:SELECT * FROM CCEE_CONTRATOS_PARAMETROS WHERE Codigo_Parametro<>{par}")};
    return k;
}

// A contractual parameter renamed in its dialog: the name typed is stored (where another workstation
// renamed it too, the later save wins); one deleted meanwhile is told, not made again.
CasoAcao parametroRenomeado()
{
    CasoAcao k;
    k.acao = QStringLiteral("parcont.salvar");
    k.semeia = [](Mundo& m) {
        m.id[QStringLiteral("par")] = parametro(m, "Flexibilidade");
        parametro(m, "Sazonalidade");
    };
    const auto onde = ondeParametro;
    k.muda = parametroRenomeadoPorOutra;
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT NomeParametro FROM CCEE_LISTA_PAR_CONTRATUAIS") + onde(m)), U("Modulação"));
    };
    k.desvios = {excluido(Banco::Negocio, QStringLiteral("CCEE_LISTA_PAR_CONTRATUAIS"), onde,
                          "Este parâmetro contratual foi excluído por outro usuário: nada foi gravado.")};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* f = listaDeParametros();
        noModal(
            QStringLiteral("frmParContratos"),
            [&](QDialog* d) {
                auto* p = qobject_cast<frmParContratos*>(d);
                p->txtNomeParCont->setText(U("Modulação"));
                outra();
                QTest::mouseClick(p->cmdSalvar, Qt::LeftButton);
            },
            [&] { clicaNaChave(f->quadro()->GridEX1, m.id[QStringLiteral("par")], true); });
        Forms::unload(QStringLiteral("frmListaParCont"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM CCEE_LISTA_PAR_CONTRATUAIS WHERE IDParContrato<>{par}")};
    return k;
}

QList<CasoAcao> casosMercado()
{
    return {serieEconomica(), parametroExcluido(), parametroRenomeado()};
}

} // namespace

REGISTRA_CASOS_ACOES(casosMercado);
