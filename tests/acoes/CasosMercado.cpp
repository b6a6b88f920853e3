// The cases of the rules over the table of actions (CasosAcoes.h): market reference data.
#include "CasosAcoes.h"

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

QList<CasoAcao> casos()
{
    return {serieEconomica()};
}

} // namespace

REGISTRA_CASOS_ACOES(casos);
