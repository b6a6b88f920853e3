// The cases of the rules over the table of actions (CasosAcoes.h): offers.
#include "CasosAcoes.h"

#include "customers/lookup/modContatos.h"
#include "sales/frmOferta.h"
#include "sales/frmOfertas.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>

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

// Acts on the modal window `nome` once its own loop runs with it in front. A new offer's editor reads
// its company and contacts as it is first shown, letting the windows run meanwhile: a zero timer fired
// then (onNextModal's) would act on an editor not up yet.
void naFrente(const QString& nome, const std::function<void(QDialog*)>& acao, const std::function<void()>& abre)
{
    bool rodou = false;
    QTimer vigia;
    vigia.setInterval(10);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(Forms::find(nome));
        if (rodou || !d || !d->isVisible() || QApplication::activeModalWidget() != d || !d->isActiveWindow())
            return;
        rodou = true;
        vigia.stop();
        acao(d);
    });
    vigia.start();
    abre();
    EXPECT_TRUE(rodou) << nome.toStdString();
}

// "Incluir" of the offers list of `empresa` (0: the list opened from the menu, of no company): once the
// new offer's editor is up, the other workstation acts while the user picks the responsible, types the
// project and a value, does what `preenche` adds and saves.
void novaOferta(long empresa, const std::function<void()>& outra, const QString& projeto, const std::function<void(frmOferta*)>& preenche)
{
    auto* f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
    ASSERT_NE(f, nullptr);
    if (empresa != 0)
        f->setProperty("lngIDEmpresa", QVariant::fromValue<qlonglong>(empresa));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    naFrente(
        QStringLiteral("frmOferta"),
        [&](QDialog* d) {
            auto* o = qobject_cast<frmOferta*>(d);
            // The editor has read the company and its contacts: the other workstation acts while the
            // user fills the offer in.
            outra();
            o->cboAutor->setCurrentIndex(0);
            if (preenche)
                preenche(o);
            o->txtProjeto->setText(projeto);
            o->txtValorOferta->setText(QStringLiteral("2.500,00"));
            QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
            if (Forms::isLoaded(QStringLiteral("frmOferta")))
                o->unload();
        },
        [&] { QTest::mouseClick(f->cmdIncluir, Qt::LeftButton); });
    Forms::unload(QStringLiteral("frmOfertas"));
}

// A new offer from the offers list of a company ("Incluir" of the list its company editor opens): the
// list hands the editor its company, whose block and contacts the editor reads as it opens; the user
// picks the responsible and one of the company's contacts and saves. The offer is stored for the
// company, naming the contact, only while the company still exists and the contact is still one of
// its own, and the responsible is still active; another workstation's change of the company stands
// beside it. A company deleted, the contact moved to another company or deleted, or the responsible
// deactivated while the editor is up gets no offer, told, and no number is kept for it.
CasoAcao ofertaNovaDaEmpresa()
{
    CasoAcao k;
    k.acao = QStringLiteral("oferta.salvar");
    k.caminho = QStringLiteral("sales/frmOfertas.cpp:frmOfertas::cmdIncluir_Click");
    k.entrada = QStringLiteral("nova oferta");
    k.semeia = [](Mundo& m) {
        semeiaOfertas(m);
        m.id[QStringLiteral("acme")] = m.le(Banco::Negocio, QStringLiteral("SELECT IDEMPRESA FROM QVR_EMPRESAS WHERE EMP_NomeFantasia='Acme'")).toLong();
        m.id[QStringLiteral("beta")] = m.empresa(QStringLiteral("Beta"));
        m.contato(m.id[QStringLiteral("acme")], QStringLiteral("Ana Principal"), true);
        m.id[QStringLiteral("contato")] = m.contato(m.id[QStringLiteral("acme")], QStringLiteral("Bruno Compras"));
        m.contato(m.id[QStringLiteral("beta")], QStringLiteral("Davi Beta"), true);
    };
    const auto empresa = [](Mundo& m) { return QStringLiteral(" WHERE IDEMPRESA=") + n(m.id[QStringLiteral("acme")]); };
    const auto contato = [](Mundo& m) { return QStringLiteral(" WHERE IDCONTATO=") + n(m.id[QStringLiteral("contato")]); };
    k.muda = [empresa](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_TELEFONE='(19) 1234-5678'") + empresa(m)); };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT IDEmpresa, ID_Pessoa_Contato, NomeProjeto, ValorOferta, Status FROM QVR_OFERTAS "
                                                          "WHERE NomeProjeto='Medição Loja Nova'")),
                  QStringList{n(m.id[QStringLiteral("acme")]) + u'|' + n(m.id[QStringLiteral("contato")]) + U("|Medição Loja Nova|2500|0")})
            << mensagensMostradas().toStdString();
    };
    k.desvios = {
        excluido(Banco::Negocio, QStringLiteral("QVR_EMPRESAS"), empresa, "não está cadastrada: a oferta não foi gravada."),
        {"contact moved to another company",
         [contato](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTATOS SET IDEMPRESA=") + n(m.id[QStringLiteral("beta")]) + contato(m)); },
         U("Este contato foi transferido para outra empresa por outro usuário: a oferta não foi gravada.")},
        excluido(Banco::Negocio, QStringLiteral("QVR_CONTATOS"), contato, "Este contato foi excluído por outro usuário: a oferta não foi gravada."),
        {"responsible deactivated",
         [](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_AUTORES SET AUT_STATUS=0 WHERE AUT_Nome='ANA'")); },
         U("O responsável por esta oferta foi desativado ou trocado por outro usuário: a oferta não foi gravada.")},
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        // The company's offers, handed the company as its editor hands it.
        novaOferta(m.id[QStringLiteral("acme")], outra, U("Medição Loja Nova"), [&](frmOferta* o) {
            o->cboContato->setCurrentIndex(RetornaContatoIndex(o, m.id[QStringLiteral("contato")]));
        });
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_OFERTAS WHERE NomeProjeto<>'Medição Loja Nova'"),
                  QStringLiteral("N:SELECT * FROM QVR_CONTATOS WHERE IDCONTATO<>{contato} ORDER BY IDCONTATO"),
                  QStringLiteral("N:SELECT * FROM QVR_EMPRESAS WHERE IDEMPRESA<>{acme} ORDER BY IDEMPRESA")};
    return k;
}

// A new offer from the offers list opened from the menu, with no company: the user fills the project and
// saves without choosing a company. The save refuses and tells ("Cadastre a empresa !!!"); no offer is
// stored and no number kept for it, whatever another workstation changed meanwhile.
CasoAcao ofertaNovaSemEmpresa()
{
    CasoAcao k;
    k.acao = QStringLiteral("oferta.salvar");
    k.caminho = QStringLiteral("sales/frmOfertas.cpp:frmOfertas::cmdIncluir_Click");
    k.entrada = QStringLiteral("nova oferta sem empresa");
    k.semeia = [](Mundo& m) {
        semeiaOfertas(m);
        m.id[QStringLiteral("acme")] = m.le(Banco::Negocio, QStringLiteral("SELECT IDEMPRESA FROM QVR_EMPRESAS WHERE EMP_NomeFantasia='Acme'")).toLong();
    };
    k.muda = [](Mundo& m) {
        m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_TELEFONE='(19) 1234-5678' WHERE IDEMPRESA=") + n(m.id[QStringLiteral("acme")]));
    };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Negocio, U("SELECT COUNT(*) FROM QVR_OFERTAS WHERE NomeProjeto='Medição Sem Empresa'")), QStringLiteral("0"));
        EXPECT_TRUE(avisado(QStringLiteral("Cadastre a empresa !!!"))) << mensagensMostradas().toStdString();
    };
    k.age = [](Mundo&, const std::function<void()>& outra) { novaOferta(0, outra, U("Medição Sem Empresa"), {}); };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_OFERTAS"), QStringLiteral("N:SELECT * FROM QVR_EMPRESAS WHERE IDEMPRESA<>{acme}")};
    return k;
}

QList<CasoAcao> casosVendas() { return {comentarioDaOferta(), ofertaExcluida(), ofertaNovaDaEmpresa(), ofertaNovaSemEmpresa()}; }

} // namespace

REGISTRA_CASOS_ACOES(casosVendas);
