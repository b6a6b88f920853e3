// The cases of the rules over the table of actions (CasosAcoes.h): offers.
#include "CasosAcoes.h"

#include "sales/frmOferta.h"
#include "sales/frmOfertas.h"

#include <QPlainTextEdit>

namespace {

using namespace acoes;

// Two offers of one company, requested today (the list's period), the second the one acted on; a
// comment of the first. The user is the management (who may delete offers).
void semeiaOfertas(Mundo& m)
{
    strEmailGerencia = strEmailUsuario;
    const long empresa = m.empresa(QStringLiteral("Acme"));
    m.negocio(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_Email, AUT_STATUS) VALUES ('ANA', 'ana@q.com', 1)"));
    const auto oferta = [&](const char* numero) {
        return m.negocio(QStringLiteral("INSERT INTO QVR_OFERTAS (NumOferta, TipoOferta, IDEmpresa, IDClienteFinal, RamoAtividade, "
                                        "CanalVenda, Estado, NomeProjeto, DataPedido, DataEmissao, ValorOferta, TipoEnvio, IDAutor, "
                                        "Status, DataUpdate, ValorNegociado, Observacao, NumeroSO, Filial, TipoProduto, "
                                        "ID_Pessoa_Contato, IDCriadaPor) VALUES ('")
                         + QLatin1String(numero) + QStringLiteral("', 0, ") + n(empresa) + QStringLiteral(", 0, 0, 0, 'SP', 'Projeto', ")
                         + FormatDateSQL(rt::Date(), 2, true) + QStringLiteral(", ") + data(1900, 1, 1)
                         + QStringLiteral(", 4000, 0, 1, 0, ") + data(1900, 1, 1) + QStringLiteral(", 0, 'obs', '', 0, 0, 0, 1)"));
    };
    const long primeira = oferta("M3.09.24.01.0001");
    m.id[QStringLiteral("oferta")] = oferta("M3.09.24.01.0002");
    m.negocio(QStringLiteral("INSERT INTO QVR_COMENTARIOS (TABELA, IDTABELA, USUARIO, DATA, TEXTO) VALUES ('QVR_OFERTAS', ")
              + n(primeira) + QStringLiteral(", 'ANA', ") + data(2024, 1, 2) + QStringLiteral(", 'primeiro contato')"));
}

// The offers list, searched, with the offer acted on clicked (or opened, `abre`); `acao` runs while it
// is up.
void naListaDeOfertas(Mundo& m, bool abre, const std::function<void(frmOfertas*)>& acao)
{
    auto* f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
    ASSERT_NE(f, nullptr);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    // Searched by the start of the offers' numbers, which lists them whatever their status or date (the
    // list's other filters would hide an offer another workstation sent or dated again); the one acted
    // on is clicked by its key, as the user clicks the row in front of them.
    f->txtNumero->setText(QStringLiteral("M"));
    QTest::mouseClick(f->cmdBuscaOfertas, Qt::LeftButton);
    if (!abre)
        clicaNaChave(f->quadro()->GridEX1, m.id[QStringLiteral("oferta")]);
    acao(f);
    Forms::unload(QStringLiteral("frmOfertas"));
}

const auto ondeOferta = [](Mundo& m) { return QStringLiteral(" WHERE IDOFERTA=") + n(m.id[QStringLiteral("oferta")]); };

// A comment added to a stored offer: stored while the offer is there, whatever another workstation
// changed in it; an offer deleted meanwhile gets none, and the user is told.
CasoAcao comentarioDaOferta()
{
    CasoAcao k;
    k.acao = QStringLiteral("oferta.arquivo");
    k.semeia = semeiaOfertas;
    k.muda = [](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_OFERTAS SET NomeProjeto='Outro projeto'") + ondeOferta(m)); };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT TEXTO FROM QVR_COMENTARIOS WHERE TABELA='QVR_OFERTAS' AND IDTABELA=")
                                               + n(m.id[QStringLiteral("oferta")])),
                  QStringList{QStringLiteral("cliente pediu desconto")});
    };
    k.desvios = {excluido(Banco::Negocio, QStringLiteral("QVR_OFERTAS"), ondeOferta,
                          "Esta oferta foi excluída por outro usuário: o comentário não foi gravado.")};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        naListaDeOfertas(m, true, [&](frmOfertas* f) {
            noModal(
                QStringLiteral("frmOferta"),
                [&](QDialog* d) {
                    auto* o = qobject_cast<frmOferta*>(d);
                    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
                    o->txtComentario->setPlainText(QStringLiteral("cliente pediu desconto"));
                    outra();
                    QTest::mouseClick(o->cmdIncluiComentario, Qt::LeftButton);
                    o->unload();
                },
                [&] { clicaNaChave(f->quadro()->GridEX1, m.id[QStringLiteral("oferta")], true); });
        });
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_OFERTAS WHERE IDOFERTA<>{oferta}"),
                  QStringLiteral("N:SELECT * FROM QVR_COMENTARIOS WHERE IDTABELA<>{oferta}")};
    return k;
}

// An offer deleted from the list by the management: by its key, whatever another workstation changed
// in it; one deleted first is told, not taken for this deletion.
CasoAcao ofertaExcluida()
{
    CasoAcao k;
    k.acao = QStringLiteral("ofertas.excluir");
    k.semeia = semeiaOfertas;
    k.muda = [](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_OFERTAS SET Status=1") + ondeOferta(m)); };
    k.confere = [](Mundo& m) { EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT COUNT(*) FROM QVR_OFERTAS") + ondeOferta(m)), QStringLiteral("0")); };
    k.desvios = {excluido(Banco::Negocio, QStringLiteral("QVR_OFERTAS"), ondeOferta, "Esta oferta foi excluída por outro usuário: nada foi excluído.")};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        naListaDeOfertas(m, false, [&](frmOfertas* f) {
            ASSERT_TRUE(f->cmdExcluir->isEnabled());
            naPergunta(U("Deseja excluir Oferta n."), outra);
            mensagens::queueAnswer(vbYes);
            QTest::mouseClick(f->cmdExcluir, Qt::LeftButton);
        });
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_OFERTAS WHERE IDOFERTA<>{oferta}"), QStringLiteral("N:SELECT * FROM QVR_COMENTARIOS")};
    return k;
}

QList<CasoAcao> casosVendas() { return {comentarioDaOferta(), ofertaExcluida()}; }

} // namespace

REGISTRA_CASOS_ACOES(casosVendas);
