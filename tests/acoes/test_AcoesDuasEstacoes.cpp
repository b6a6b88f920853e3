// The two-workstation rule over the table of actions (tests/support/InventarioEscritas.h). Each action
// is tried as people meet it: the window is opened on rows among neighbours, a second connection on the
// same database (another workstation) changes the rows the action depends on, or deletes them, then
// the user acts. What the action writes must be computed from the rows as stored when it writes (read
// inside its transaction, or guarded in its WHERE clause by what it relied on, the rows counted); a row
// gone, or changed so that the action no longer applies, gets nothing written anywhere, in either
// database, and the user is told (never while a transaction is open: the test main fails a box shown
// inside one); the neighbours stay as they were. Every action of the table has its case here, or says
// in the table why it has none.
#include "ArquivoBanco.h"
#include "GuardaEstado.h"
#include "InventarioEscritas.h"
#include "OrdemDeProducaoNaJanela.h"
#include "TestDatabases.h"

#include "billing/accounts/frmContasCorrentes.h"
#include "billing/accounts/frmNovaTransacao.h"
#include "billing/invoices/frmFatContrato.h"
#include "billing/invoices/modCarregaFatContrato.h"
#include "billing/invoices/modCondPgto.h"
#include "core/app/Globals.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/ButtonBar.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/ListaGridModel.h"
#include "core/text/Runtime.h"
#include "core/forms/modFormularios.h"
#include "core/text/modLiterais.h"
#include "customers/lookup/frmListContatos.h"
#include "customers/lookup/frmListaEmps2.h"
#include "customers/records/frmEmpresasEdit.h"
#include "contracts/monitoring/frmContratoMonit.h"
#include "contracts/monitoring/modCarregaContrato.h"
#include "contracts/registry/frmContratos.h"
#include "contracts/registry/frmNegociaContrato.h"
#include "contracts/franchise/frmModContratos.h"
#include "contracts/registry/modCombosParceiros.h"
#include "contracts/registry/modTiposServicos.h"
#include "market/frmSeriesEconomicas.h"
#include "core/grid/QuadroLista.h"
#include "portal/commands/frmProgGeral.h"
#include "portal/commands/frmProgRelogio.h"
#include "portal/points/frmParametros.h"
#include "portal/gateways/frmDetalhesGW.h"
#include "portal/gateways/frmHistoricoGW.h"
#include "portal/gateways/frmTrocaCadastroGW.h"
#include "portal/gateways/frmLocalizaController.h"
#include "portal/groups/frmGrupoKPZ.h"
#include "portal/groups/frmRateioConfig.h"
#include "portal/points/frmManutencao.h"
#include "portal/users/frmListaUsersKPZ.h"
#include "production/frmBaixaOP.h"
#include "service/frmOrdemServico.h"
#include "service/frmSATs.h"
#include "service/modServicos.h"
#include "production/frmOrdemProducao.h"
#include "portal/users/frmUsuariosKPZ.h"
#include "shell/frmListaUsers.h"
#include "shell/frmUsuarios.h"
#include "shell/modSenha.h"
#include "shell/modDireitos.h"

#include <algorithm>
#include <QCoreApplication>
#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QMap>
#include <QTableView>
#include <QTableWidget>
#include <QCheckBox>
#include <QTest>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using acoes::noModal;

QString U(const char* s) { return QString::fromUtf8(s); }
QString n(long long v) { return QString::number(v); }
QString data(int a, int m, int d) { return FormatDateSQL(rt::DataHora(QDate(a, m, d)), 2, true); }

enum class Banco { Negocio, Portal };

// Every table of an embedded database file, each row as text, read straight from the file (the audit
// table of the program's own writes left out: a guarded statement that changed no row is audited too).
QMap<QString, QStringList> conteudo(const QString& arquivo)
{
    QMap<QString, QStringList> r;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(arquivo.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << arquivo.toStdString();
        return r;
    }
    QStringList tabelas;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        tabelas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const QString& t : tabelas) {
        if (t.compare(QLatin1String("LogSQL"), Qt::CaseInsensitive) == 0)
            continue;
        sqlite3_prepare_v2(h, ("SELECT * FROM \"" + t + "\" ORDER BY rowid").toUtf8().constData(), -1, &st, nullptr);
        QStringList linhas;
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList campos;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const auto* v = sqlite3_column_text(st, i);
                campos << (v ? QString::fromUtf8(reinterpret_cast<const char*>(v)) : QStringLiteral("<Null>"));
            }
            linhas << campos.join(u'|');
        }
        sqlite3_finalize(st);
        r.insert(t, linhas);
    }
    sqlite3_close(h);
    return r;
}

// The databases of one case, the other workstation's connections on them, and the ids of what was
// seeded, by name.
class Mundo {
public:
    Mundo()
    {
        outra.open(dbs.connectionString(QStringLiteral("business")));
        outraPortal.open(dbs.connectionString(QStringLiteral("portal")));
        EXPECT_TRUE(outra.isOpen() && outraPortal.isOpen());
    }
    ~Mundo()
    {
        outra.close();
        outraPortal.close();
    }
    Mundo(const Mundo&) = delete;
    Mundo& operator=(const Mundo&) = delete;

    db::Connection& da(Banco b) { return b == Banco::Portal ? outraPortal : outra; }
    // A row seeded before the window opens; its identity.
    long insere(Banco b, const QString& sql)
    {
        db::Connection& c = b == Banco::Portal ? dbs.portal() : dbs.business();
        c.clearErrors();
        EXPECT_TRUE(c.execute(sql)) << sql.toStdString() << " : " << c.errors().join(u' ').toStdString();
        return long(c.lastInsertId());
    }
    long negocio(const QString& sql) { return insere(Banco::Negocio, sql); }
    long portal(const QString& sql) { return insere(Banco::Portal, sql); }
    // What the other workstation does.
    void outraFaz(Banco b, const QString& sql)
    {
        db::Connection& c = da(b);
        c.clearErrors();
        EXPECT_TRUE(c.execute(sql)) << sql.toStdString() << " : " << c.errors().join(u' ').toStdString();
    }
    // One value, as the other workstation reads it ("(none)" without a row).
    QString le(Banco b, const QString& sql)
    {
        auto rs = da(b).openRecordsetWhole(sql);
        return rs->eof() ? QStringLiteral("(none)") : rs->field(0).isNull() ? QStringLiteral("<Null>") : rs->field(0).toString();
    }
    // Every row of a query, each as text.
    QStringList linhas(Banco b, const QString& sql)
    {
        QStringList r;
        auto rs = da(b).openRecordsetWhole(sql);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList campos;
            for (int i = 0; i < rs->fieldCount(); ++i)
                campos << (rs->field(i).isNull() ? QStringLiteral("<Null>") : rs->field(i).toString());
            r << campos.join(u'|');
        }
        return r;
    }
    QMap<QString, QStringList> arquivo(Banco b) const
    {
        return conteudo(QDir(dbs.folder()).filePath(b == Banco::Portal ? QStringLiteral("portal.db") : QStringLiteral("business.db")));
    }

    long empresa(const QString& nome)
    {
        if (!id.contains(QStringLiteral("grupo")))
            id[QStringLiteral("grupo")] = negocio(QStringLiteral("INSERT INTO QVR_GRUPOS (NOMEGRUPO) VALUES ('')"));
        return negocio(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_Telefone, EMP_Cidade, EMP_Estado, "
                                      "EMP_Grupo, CODIGO_SAP) VALUES ('")
                       + nome + QStringLiteral(" Ltda', '") + nome + QStringLiteral("', '(11) 3333.4444', 'Campinas', 'SP', ")
                       + n(id.value(QStringLiteral("grupo"))) + QStringLiteral(", '70211')"));
    }

    long contato(long idEmpresa, const QString& nome, bool principal = false)
    {
        return negocio(QStringLiteral("INSERT INTO QVR_CONTATOS (IDEMPRESA, CONT_NOME, CONT_TELEFONE, CONT_EMAIL, CONT_PRINCIPAL) VALUES (")
                       + n(idEmpresa) + QStringLiteral(", ") + SqlQuote(nome) + QStringLiteral(", '(11) 2222-1111', 'c@q.com', ")
                       + (principal ? u'1' : u'0') + u')');
    }

    TestDatabases dbs;
    db::Connection outra, outraPortal;
    QMap<QString, long> id;
};

// What the other workstation does so that the action no longer applies, and what the user then reads.
struct Desvio {
    const char* nome;
    std::function<void(Mundo&)> outra;
    QString aviso;
};

struct CasoAcao {
    QString acao; // its id in the table of actions
    // The rows the action works on, among neighbours.
    std::function<void(Mundo&)> semeia;
    // The other workstation changes the rows the action depends on, which it still applies to; then
    // what the action must have written, computed from the rows as they were stored.
    std::function<void(Mundo&)> muda;
    std::function<void(Mundo&)> confere;
    // The other workstation deletes the rows, or changes them so that the action no longer applies.
    QList<Desvio> desvios;
    // Opens the window on the rows as the program does; `outra` runs while it is up, then the user acts.
    std::function<void(Mundo&, const std::function<void()>& outra)> age;
    // Queries of the neighbours, "N:..." on the business database, "P:..." on the portal ("{name}" stands
    // for the id seeded under that name): their rows must read the same after the action as before the
    // other workstation acted.
    QStringList vizinhos;
};

QString leVizinhos(Mundo& m, const CasoAcao& k)
{
    QStringList r;
    for (QString q : k.vizinhos) {
        for (auto it = m.id.cbegin(); it != m.id.cend(); ++it)
            q.replace(u'{' + it.key() + u'}', n(it.value()));
        r << q << m.linhas(q.startsWith(u'P') ? Banco::Portal : Banco::Negocio, q.mid(2));
    }
    return r.join(u'\n');
}

// The tables whose rows differ between two readings of a database, each with both readings.
QString diferencas(const QMap<QString, QStringList>& antes, const QMap<QString, QStringList>& depois)
{
    QStringList r;
    QStringList tabelas = antes.keys() + depois.keys();
    tabelas.removeDuplicates();
    for (const QString& t : tabelas)
        if (antes.value(t) != depois.value(t))
            r << t + QStringLiteral(":\n  before: ") + antes.value(t).join(QStringLiteral("\n          "))
                    + QStringLiteral("\n  after:  ") + depois.value(t).join(QStringLiteral("\n          "));
    return r.join(u'\n');
}

bool avisado(const QString& texto)
{
    for (const auto& m : mensagens::shown())
        if (m.prompt.contains(texto))
            return true;
    return false;
}

QString mensagensMostradas()
{
    QStringList r;
    for (const auto& m : mensagens::shown())
        r << m.prompt;
    return r.isEmpty() ? QStringLiteral("no message") : r.join(QStringLiteral(" / "));
}

// Runs `outra` once, at the moment the box holding `texto` is shown: the other workstation acts while
// the user reads the question, after every check the window made before asking it.
void naPergunta(const QString& texto, const std::function<void()>& outra)
{
    auto feito = std::make_shared<bool>(false);
    mensagens::onShown([=](const mensagens::Shown& s) {
        if (!*feito && s.prompt.contains(texto)) {
            *feito = true;
            outra();
        }
    });
}

// The other workstation deletes the row `onde` (" WHERE ...") names in `tabela`.
Desvio excluido(Banco b, const QString& tabela, const std::function<QString(Mundo&)>& onde, const char* aviso)
{
    return {"deleted", [=](Mundo& m) { m.outraFaz(b, QStringLiteral("DELETE FROM ") + tabela + onde(m)); }, U(aviso)};
}

// The modal form `nome`, loaded and handed its rows as its opener does (`prepara`), then shown; `acao`
// runs while it is up.
template <class F>
void naJanelaModal(const QString& nome, const std::function<void(F*)>& prepara, const std::function<void(F*)>& acao)
{
    auto* f = Forms::get<F>(nome);
    ASSERT_NE(f, nullptr);
    prepara(f);
    noModal(nome, [&](QDialog* d) { acao(static_cast<F*>(d)); }, [f] { f->exec(); });
    Forms::unload(nome);
}

// The company editor open on a company; `acao` runs while it is up, as a person sees it: the editor
// active, its activation done.
void noEditorDeEmpresa(long idEmpresa, const std::function<void(frmEmpresasEdit*)>& acao)
{
    lngContextoTela = ctEmpresaEdit;
    AbreEditorRegistro(aeEditar, idEmpresa);
    auto* f = qobject_cast<frmEmpresasEdit*>(Forms::find(QStringLiteral("frmEmpresasEdit")));
    ASSERT_NE(f, nullptr);
    noModal(
        QStringLiteral("frmEmpresasEdit"),
        [&](QDialog* d) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            acao(f);
        },
        [&] { f->exec(); });
    Forms::unload(QStringLiteral("frmEmpresasEdit"));
}

// ---- the cases ----------------------------------------------------------------------------------

QDateTime hojeMenos(int dias) { return rt::DataHora(QDate::currentDate().addDays(-dias)); }

CasoAcao movimentoExcluido()
{
    CasoAcao k;
    k.acao = QStringLiteral("contas.movimento.excluir");
    const auto movimento = [](Mundo& m, long empresa, const QString& descricao, double valor) {
        return m.negocio(QStringLiteral("INSERT INTO QVR_CONTAS_CORRENTES (IDEMPRESA, DATA_MOV, NUM_CONTRATO, NUM_ANEXO, DESCRICAO, "
                                        "VALOR_MOV, TIPO, CONCILIADO, NUM_FATURA) VALUES (")
                         + n(empresa) + QStringLiteral(", ") + FormatDateSQL(hojeMenos(int(valor)), 2, true) + QStringLiteral(", 12, 0, ")
                         + SqlQuote(descricao) + QStringLiteral(", ") + FormatNumSQL(valor) + QStringLiteral(", 0, 0, '')"));
    };
    k.semeia = [=](Mundo& m) {
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        m.id[QStringLiteral("beta")] = m.empresa(QStringLiteral("Beta"));
        movimento(m, m.id[QStringLiteral("acme")], QStringLiteral("anterior"), 20);
        m.id[QStringLiteral("mov")] = movimento(m, m.id[QStringLiteral("acme")], QStringLiteral("Mensalidade"), 10);
        movimento(m, m.id[QStringLiteral("acme")], QStringLiteral("seguinte"), 5);
        movimento(m, m.id[QStringLiteral("beta")], QStringLiteral("outra empresa"), 10);
    };
    // Another workstation corrects the amount: the movement is still open and goes.
    k.muda = [](Mundo& m) {
        m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTAS_CORRENTES SET VALOR_MOV=11 WHERE IDMOVTOCC=") + n(m.id[QStringLiteral("mov")]));
    };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=") + n(m.id[QStringLiteral("mov")])),
                  QStringLiteral("0"));
    };
    k.desvios = {
        {"closed into an invoice",
         [](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTAS_CORRENTES SET CONCILIADO=1, NUM_FATURA='777' WHERE IDMOVTOCC=")
                                            + n(m.id[QStringLiteral("mov")]));
         },
         U("Esta transação foi fechada na fatura 777 por outro usuário: nada foi excluído.")},
        {"deleted",
         [](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=") + n(m.id[QStringLiteral("mov")]));
         },
         U("Esta transação foi excluída por outro usuário: nada foi excluído.")},
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        // From the company's ledger, a double-click on the movement.
        auto* ledger = Forms::get<frmContasCorrentes>(QStringLiteral("frmContasCorrentes"));
        ASSERT_NE(ledger, nullptr);
        ledger->RecebeEmpresa(m.id[QStringLiteral("acme")]);
        ledger->Form_Activate();
        int registro = -1;
        for (int i = 0; i < ledger->linhas().size(); ++i)
            if (ledger->linhas().at(i).IDMovimento == m.id[QStringLiteral("mov")])
                registro = i;
        ASSERT_GE(registro, 0);
        noModal(
            QStringLiteral("frmNovaTransacao"),
            [&](QDialog* d) {
                outra();
                mensagens::queueAnswer(vbYes);
                qobject_cast<frmNovaTransacao*>(d)->cmdExcluir_Click();
            },
            [&] { emit ledger->GridEX1->abreLinha(registro); });
        Forms::unload(QStringLiteral("frmContasCorrentes"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC<>{mov} ORDER BY IDMOVTOCC")};
    return k;
}

// A contact deleted from the company editor's tab or from the contact list: only while it belongs to
// the company the user saw it under, and while no contract in force names it.
CasoAcao contatoExcluido(const char* acao)
{
    CasoAcao k;
    k.acao = QLatin1String(acao);
    k.semeia = [](Mundo& m) {
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        m.id[QStringLiteral("beta")] = m.empresa(QStringLiteral("Beta"));
        m.contato(m.id[QStringLiteral("acme")], QStringLiteral("Ana Principal"), true);
        m.id[QStringLiteral("contato")] = m.contato(m.id[QStringLiteral("acme")], QStringLiteral("Bruno Saida"));
        m.contato(m.id[QStringLiteral("acme")], QStringLiteral("Carla Fica"));
        m.contato(m.id[QStringLiteral("beta")], QStringLiteral("Bruno Outro"));
    };
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE IDCONTATO=") + n(m.id[QStringLiteral("contato")]); };
    k.muda = [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTATOS SET CONT_TELEFONE='(19) 1234-5678'") + onde(m)); };
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT COUNT(*) FROM QVR_CONTATOS") + onde(m)), QStringLiteral("0"));
    };
    k.desvios = {
        {"moved to another company",
         [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTATOS SET IDEMPRESA=") + n(m.id[QStringLiteral("beta")]) + onde(m)); },
         U("Este contato foi transferido para outra empresa por outro usuário: nada foi excluído.")},
        excluido(Banco::Negocio, QStringLiteral("QVR_CONTATOS"), onde, "Este contato foi excluído por outro usuário: nada foi excluído."),
        {"named by a contract in force",
         [](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, "
                                                       "IDEMPRESA_CONT, ID_PESSOA_CONTATO) VALUES (900, 0, 0, ")
                                            + n(m.id[QStringLiteral("acme")]) + QStringLiteral(", ") + n(m.id[QStringLiteral("contato")]) + u')');
         },
         U("Existe 1 contrato em vigor que o indica como pessoa de contato.")},
    };
    const auto linhaDoContato = [](const QAbstractItemModel* modelo) {
        for (int i = 0; i < modelo->rowCount(); ++i)
            if (modelo->index(i, 0).data().toString() == QLatin1String("Bruno Saida"))
                return i;
        return -1;
    };
    if (k.acao == QLatin1String("empresa.contato.excluir")) {
        k.age = [linhaDoContato](Mundo& m, const std::function<void()>& outra) {
            noEditorDeEmpresa(m.id[QStringLiteral("acme")], [&](frmEmpresasEdit* f) {
                const int linha = linhaDoContato(f->GridEX1->view()->model());
                ASSERT_GE(linha, 0);
                f->GridEX1->setLinhaAtual(linha);
                naPergunta(U("Confirma Exclusão do Contato"), outra);
                mensagens::queueAnswer(vbYes);
                QTest::mouseClick(f->cmdExcluirContatos, Qt::LeftButton);
            });
        };
    } else {
        k.age = [linhaDoContato](Mundo&, const std::function<void()>& outra) {
            auto* f = Forms::get<frmListContatos>(QStringLiteral("frmListContatos"));
            ASSERT_NE(f, nullptr);
            f->show();
            f->findChild<QLineEdit*>(QStringLiteral("txtContato"))->setText(QStringLiteral("BRUNO"));
            f->cmdBuscar_Click();
            const int linha = linhaDoContato(f->grid()->view()->model());
            ASSERT_GE(linha, 0);
            f->grid()->setLinhaAtual(linha);
            naPergunta(U("Confirma Exclusão do Contato"), outra);
            mensagens::queueAnswer(vbYes);
            f->botaoClicado(QStringLiteral("EXCLUIRCONTATO"));
            Forms::unload(QStringLiteral("frmListContatos"));
        };
    }
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTATOS WHERE IDCONTATO<>{contato} ORDER BY IDCONTATO"),
                  QStringLiteral("N:SELECT * FROM QVR_EMPRESAS ORDER BY IDEMPRESA")};
    return k;
}

// A company deleted from the company list: its dependants are checked again inside the deletion's
// own transaction, after the question.
CasoAcao empresaExcluida()
{
    CasoAcao k;
    k.acao = QStringLiteral("empresas.lista.excluir");
    k.semeia = [](Mundo& m) {
        m.id[QStringLiteral("beta")] = m.empresa(QStringLiteral("Beta"));
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        for (const char* e : {"acme", "beta"}) {
            m.contato(m.id[QLatin1String(e)], QStringLiteral("Contato ") + QLatin1String(e));
            m.negocio(QStringLiteral("INSERT INTO QVR_OBS (IDEMPRESA) VALUES (") + n(m.id[QLatin1String(e)]) + u')');
        }
    };
    const auto acme = [](Mundo& m) { return n(m.id[QStringLiteral("acme")]); };
    k.muda = [acme](Mundo& m) {
        m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_Telefone='(19) 9999-0000' WHERE IDEMPRESA=") + acme(m));
    };
    k.confere = [acme](Mundo& m) {
        for (const char* t : {"QVR_EMPRESAS", "QVR_CONTATOS", "QVR_OBS"})
            EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t) + QStringLiteral(" WHERE IDEMPRESA=")
                                               + acme(m)),
                      QStringLiteral("0"))
                << t;
    };
    k.desvios = {
        {"a production order added",
         [acme](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa) VALUES (77, ") + acme(m) + u')');
         },
         U("Não é possível excluir Empresa !\r\nExistem OP's relacionadas.")},
        {"a contract added",
         [acme](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, "
                                                       "IDEMPRESA_CONT) VALUES (901, 0, 0, ")
                                            + acme(m) + u')');
         },
         U("Existem contratos relacionados.")},
        {"deleted", [acme](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_EMPRESAS WHERE IDEMPRESA=") + acme(m)); },
         U("Esta empresa foi excluída por outro usuário: nada foi excluído.")},
    };
    k.age = [](Mundo&, const std::function<void()>& outra) {
        auto* f = Forms::get<frmListaEmps2>(QStringLiteral("frmListaEmps2"));
        ASSERT_NE(f, nullptr);
        f->show();
        f->findChild<QLineEdit*>(QStringLiteral("txtEmpresa"))->setText(QStringLiteral("ACME"));
        QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("cmdBuscar")), Qt::LeftButton);
        ASSERT_EQ(f->grid()->numeroLinhas(), 1);
        f->grid()->setLinhaAtual(0);
        naPergunta(U("Confirma Exclusão da Empresa"), outra);
        mensagens::queueAnswer(vbYes);
        f->Excluir_Empresa();
        Forms::unload(QStringLiteral("frmListaEmps2"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_EMPRESAS WHERE IDEMPRESA<>{acme}"),
                  QStringLiteral("N:SELECT * FROM QVR_CONTATOS WHERE IDEMPRESA<>{acme}"),
                  QStringLiteral("N:SELECT * FROM QVR_OBS WHERE IDEMPRESA<>{acme}")};
    return k;
}

// A program user deleted from the user list: the last user with every right is never deleted, also
// when two workstations each delete one of the last two.
CasoAcao usuarioExcluido()
{
    CasoAcao k;
    k.acao = QStringLiteral("usuarios.excluir");
    k.semeia = [](Mundo& m) {
        const auto usuario = [&m](const char* nome, long direitos) {
            return m.negocio(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, Senha_User, Direitos_User, Administrador, AUT_Email, "
                                            "CodigoEmpresa, AUT_STATUS, Path_Ofertas) VALUES ('")
                             + QLatin1String(nome) + QStringLiteral("', 'x', ") + n(direitos) + QStringLiteral(", 0, '', 0, 1, '')"));
        };
        m.id[QStringLiteral("ana")] = usuario("ANA", kTodosDireitos);
        m.id[QStringLiteral("bruno")] = usuario("BRUNO", kTodosDireitos);
        m.id[QStringLiteral("carla")] = usuario("CARLA", 3);
        lngIDUsuario = m.id[QStringLiteral("carla")];
    };
    const auto bruno = [](Mundo& m) { return QStringLiteral(" WHERE IDAutor=") + n(m.id[QStringLiteral("bruno")]); };
    k.muda = [bruno](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_AUTORES SET AUT_Email='b@q.com'") + bruno(m)); };
    k.confere = [bruno](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT AUT_STATUS FROM QVR_AUTORES") + bruno(m)), QStringLiteral("0"));
    };
    k.desvios = {
        {"the other user with every right deleted",
         [](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_AUTORES SET AUT_STATUS=0 WHERE IDAutor=") + n(m.id[QStringLiteral("ana")]));
         },
         U("Não é possível excluir o último usuário com todos os direitos !!!")},
        {"deleted", [bruno](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_AUTORES SET AUT_STATUS=0") + bruno(m)); },
         U("Este usuário foi excluído por outro usuário: nada foi excluído.")},
    };
    k.age = [](Mundo&, const std::function<void()>& outra) {
        auto* f = Forms::get<frmListaUsers>(QStringLiteral("frmListaUsers"));
        ASSERT_NE(f, nullptr);
        f->RecebeConexaoBD(cnLocal);
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        int linha = -1;
        for (int r = 0; r < f->GridEX1->modelo()->rowCount(); ++r)
            if (f->GridEX1->modelo()->index(r, 1).data().toString() == QLatin1String("BRUNO"))
                linha = r;
        ASSERT_GE(linha, 0);
        QTableView* v = f->GridEX1->view();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(linha, 1)).center());
        naPergunta(U("Confirma Exclusão do Usuário"), outra);
        mensagens::queueAnswer(vbYes);
        f->ButtonBar1->botao(QStringLiteral("EXCLUIRPROD"))->trigger();
        Forms::unload(QStringLiteral("frmListaUsers"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_AUTORES WHERE IDAutor<>{bruno} ORDER BY IDAutor")};
    return k;
}

// A new password typed in the program-user or portal-user editor: its digest is made of the name in
// the box, and is written with it, so the user logs in with that name and that password whatever
// another workstation did to the name meanwhile.
CasoAcao senhaDoUsuario(bool portal)
{
    CasoAcao k;
    k.acao = portal ? QStringLiteral("usuarioskpz.salvar") : QStringLiteral("usuarios.salvar");
    const Banco banco = portal ? Banco::Portal : Banco::Negocio;
    const QString tabela = portal ? QStringLiteral("Usuarios") : QStringLiteral("QVR_AUTORES");
    const QString chave = portal ? QStringLiteral("UsersID") : QStringLiteral("IDAutor");
    const QString colNome = portal ? QStringLiteral("UsersName") : QStringLiteral("AUT_Nome");
    const QString colSenha = portal ? QStringLiteral("UsersPWDMD5") : QStringLiteral("Senha_User");
    // The name as each editor stores it.
    const QString nome = portal ? QStringLiteral("lia") : QStringLiteral("LIA");
    k.semeia = [=](Mundo& m) {
        const auto usuario = [&](const QString& n) {
            return portal ? m.portal(QStringLiteral("INSERT INTO Usuarios (UsersName, UsersPWDMD5, UsersType, UsersEMail, UsersFullName, "
                                                    "UsersArea, UsersCompany, UsersPhone, UsersTemporario, CODIGODONO) VALUES (")
                                     + SqlQuote(n) + QStringLiteral(", ") + SqlQuote(KPZ_MD5(n.toLower(), QStringLiteral("velha")))
                                     + QStringLiteral(", 0, 'u@x.com', 'Nome', 'Area', 'Acme', '11', 0, 0)"))
                          : m.negocio(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_Email, Direitos_User, Administrador, AUT_STATUS, "
                                                     "Senha_User, CodigoEmpresa, Path_Ofertas) VALUES (")
                                      + SqlQuote(n) + QStringLiteral(", 'u@q.com', 8, 0, 1, ")
                                      + SqlQuote(KPZ_MD5(n.toLower(), QStringLiteral("velha"))) + QStringLiteral(", 0, '')"));
        };
        usuario(portal ? QStringLiteral("ana") : QStringLiteral("ANA"));
        m.id[QStringLiteral("usuario")] = usuario(nome);
        usuario(portal ? QStringLiteral("rui") : QStringLiteral("RUI"));
    };
    const auto onde = [=](Mundo& m) { return QStringLiteral(" WHERE ") + chave + u'=' + n(m.id[QStringLiteral("usuario")]); };
    // Renamed by the other workstation while this one typed a new password.
    k.muda = [=](Mundo& m) { m.outraFaz(banco, QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") + colNome + QStringLiteral("='") + nome + QStringLiteral("NA'") + onde(m)); };
    k.confere = [=](Mundo& m) {
        const QString nomeGravado = m.le(banco, QStringLiteral("SELECT ") + colNome + QStringLiteral(" FROM ") + tabela + onde(m));
        const QString digest = m.le(banco, QStringLiteral("SELECT ") + colSenha + QStringLiteral(" FROM ") + tabela + onde(m));
        EXPECT_EQ(nomeGravado, nome);
        EXPECT_EQ(digest, KPZ_MD5(nomeGravado.toLower(), QStringLiteral("nova")));
    };
    k.desvios = {{"deleted", [=](Mundo& m) { m.outraFaz(banco, QStringLiteral("DELETE FROM ") + tabela + onde(m)); },
                  portal ? U("Este usuário do portal foi excluído por outro usuário: nada foi gravado.")
                         : U("Este usuário foi excluído por outro usuário: nada foi gravado.")}};
    const auto digita = [](QLineEdit* caixa, const QString& texto) {
        caixa->setFocus();
        caixa->selectAll();
        QTest::keyClick(caixa, Qt::Key_Delete);
        QTest::keyClicks(caixa, texto);
    };
    if (portal) {
        k.age = [digita](Mundo& m, const std::function<void()>& outra) {
            auto* lista = Forms::get<frmListaUsersKPZ>(QStringLiteral("frmListaUsersKPZ"));
            ASSERT_NE(lista, nullptr);
            noModal(
                QStringLiteral("frmUsuariosKPZ"),
                [&](QDialog* d) {
                    auto* e = qobject_cast<frmUsuariosKPZ*>(d);
                    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
                    digita(e->txtSenhaUsuario, QStringLiteral("nova"));
                    outra();
                    QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
                },
                [&] { lista->ExibeFormUsuario(m.id[QStringLiteral("usuario")]); });
            Forms::unload(QStringLiteral("frmListaUsersKPZ"));
        };
    } else {
        k.age = [digita, nome](Mundo&, const std::function<void()>& outra) {
            auto* lista = Forms::get<frmListaUsers>(QStringLiteral("frmListaUsers"));
            ASSERT_NE(lista, nullptr);
            lista->RecebeConexaoBD(cnLocal);
            lista->show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(lista));
            QTableView* v = lista->GridEX1->view();
            int linha = -1;
            for (int r = 0; r < v->model()->rowCount(); ++r)
                if (v->model()->index(r, 1).data().toString() == nome)
                    linha = r;
            ASSERT_GE(linha, 0);
            const QRect celula = v->visualRect(v->model()->index(linha, 1));
            noModal(
                QStringLiteral("frmUsuarios"),
                [&](QDialog* d) {
                    auto* e = qobject_cast<frmUsuarios*>(d);
                    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
                    digita(e->txtSenhaUsuario, QStringLiteral("nova"));
                    outra();
                    QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
                },
                [&] {
                    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, celula.center());
                    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, celula.center());
                });
            Forms::unload(QStringLiteral("frmListaUsers"));
        };
    }
    k.vizinhos = {(portal ? QStringLiteral("P:") : QStringLiteral("N:")) + QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" WHERE ")
                  + chave + QStringLiteral("<>{usuario} ORDER BY ") + chave};
    return k;
}

// The company editor's double-clicks that write one column: the financial block toggles from what the
// banner shows, the ERP code is told registered only when a company took it.
CasoAcao empresaBloqueio()
{
    CasoAcao k;
    k.acao = QStringLiteral("empresa.bloqueio");
    k.semeia = [](Mundo& m) {
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        m.id[QStringLiteral("beta")] = m.empresa(QStringLiteral("Beta"));
        m.negocio(QStringLiteral("UPDATE QVR_EMPRESAS SET BLOCK_FINANCEIRO=0 WHERE IDEMPRESA=") + n(m.id[QStringLiteral("acme")]));
        m.negocio(QStringLiteral("UPDATE QVR_EMPRESAS SET BLOCK_FINANCEIRO=1 WHERE IDEMPRESA=") + n(m.id[QStringLiteral("beta")]));
    };
    const auto acme = [](Mundo& m) { return QStringLiteral(" WHERE IDEMPRESA=") + n(m.id[QStringLiteral("acme")]); };
    k.muda = [acme](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_Telefone='(19) 3333-1111'") + acme(m)); };
    k.confere = [acme](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT BLOCK_FINANCEIRO FROM QVR_EMPRESAS") + acme(m)), QStringLiteral("1"));
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT EMP_Telefone FROM QVR_EMPRESAS") + acme(m)), QStringLiteral("(19) 3333-1111"));
    };
    k.desvios = {
        {"blocked meanwhile", [acme](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_EMPRESAS SET BLOCK_FINANCEIRO=1") + acme(m)); },
         U("O bloqueio financeiro desta empresa foi alterado por outro usuário: nada foi gravado.")},
        excluido(Banco::Negocio, QStringLiteral("QVR_EMPRESAS"), acme, "Esta empresa foi excluída por outro usuário: nada foi gravado."),
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        noEditorDeEmpresa(m.id[QStringLiteral("acme")], [&](frmEmpresasEdit* f) {
            EXPECT_FALSE(f->lblBlockFinanceiro->isVisibleTo(f));
            outra();
            f->Image3_DblClick();
        });
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_EMPRESAS WHERE IDEMPRESA<>{acme}")};
    return k;
}

CasoAcao empresaCodigoSAP()
{
    CasoAcao k;
    k.acao = QStringLiteral("empresa.codigosap");
    k.semeia = [](Mundo& m) {
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        m.id[QStringLiteral("beta")] = m.empresa(QStringLiteral("Beta"));
        bolERPBaaN = true;
    };
    const auto acme = [](Mundo& m) { return QStringLiteral(" WHERE IDEMPRESA=") + n(m.id[QStringLiteral("acme")]); };
    k.muda = [acme](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_Telefone='(19) 3333-1111'") + acme(m)); };
    k.confere = [acme](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT CODIGO_SAP FROM QVR_EMPRESAS") + acme(m)), QStringLiteral("80123"));
        EXPECT_TRUE(avisado(QStringLiteral("cadastrado com sucesso!")));
    };
    k.desvios = {excluido(Banco::Negocio, QStringLiteral("QVR_EMPRESAS"), acme, "Esta empresa foi excluída por outro usuário: nada foi gravado.")};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        noEditorDeEmpresa(m.id[QStringLiteral("acme")], [&](frmEmpresasEdit* f) {
            // The other workstation acts while the code is typed.
            naPergunta(U("Digite o código da empresa no SAP"), outra);
            mensagens::queueInput(QStringLiteral("80123"));
            f->lblIDEmpresa_DblClick();
        });
        bolERPBaaN = false;
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_EMPRESAS WHERE IDEMPRESA<>{acme}")};
    return k;
}

// A delivery of a production order: the order counts down what it stores, with its delivery row in
// the same transaction; a delivery that no longer fits, an order gone, or a chosen contract gone or
// given another gateway writes nothing.
CasoAcao entregaDaOrdem()
{
    CasoAcao k;
    k.acao = QStringLiteral("producao.entregar");
    const auto ordem = [](Mundo& m, long numero, long restante) {
        return m.negocio(QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, PDC_Quantidade, PDC_Equip_Rest, "
                                        "PDC_Preco_Prod, PDC_Preco_Serv, PDC_IPI, PDC_ISS, PDC_Dolar, PDC_Data_Pedido, PDC_IdAutor, "
                                        "PDC_IDFormaPagto, PDC_Prioridade, PDC_Prazo_Entrega, PDC_Pedido, PDC_Vendedor, PDC_Baixa, "
                                        "PDC_Faturado, PDC_NumContrato, CODIGO_ERP) VALUES (")
                         + n(numero) + QStringLiteral(", ") + n(m.id[QStringLiteral("acme")]) + QStringLiteral(", ") + n(m.id[QStringLiteral("produto")])
                         + QStringLiteral(", 5, ") + n(restante) + QStringLiteral(", 1000, 250.5, 5, 2, 2.89, ") + data(2024, 3, 15) + QStringLiteral(", ")
                         + n(m.id[QStringLiteral("autor")]) + QStringLiteral(", 1, 2, 30, 'PC-1', 'Rui', 0, 0, 0, 'OV1')"));
    };
    k.semeia = [ordem](Mundo& m) {
        acoes::semeiaCatalogo(m);
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        m.contato(m.id[QStringLiteral("acme")], QStringLiteral("Bia"), true);
        ordem(m, 100, 5);
        m.id[QStringLiteral("op")] = ordem(m, 101, 5);
        m.negocio(QStringLiteral("INSERT INTO QVR_ENTREGAS (PDC_NumOP, PDC_QtdEntregue, PDC_Equip_Rest) VALUES (100, 1, 4)"));
        m.id[QStringLiteral("gw")] = m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) VALUES ('GW', 4242, 0)"));
        m.portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, PLANOCONTRATADO) VALUES (") + n(m.id[QStringLiteral("gw")]) + QStringLiteral(", 0)"));
        m.id[QStringLiteral("contrato")] = m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, "
                                                                     "IDEMPRESA_CONT, IDEMPRESA_INST, DESCRICAO_CONT, PLANO_CONT, QTDE_ITEM_1, TIPO_SERV_ITEM_1, CONTROLLERID) VALUES (77, 0, 0, ")
                                                       + n(m.id[QStringLiteral("acme")]) + QStringLiteral(", ") + n(m.id[QStringLiteral("acme")])
                                                       + QStringLiteral(", 'Matriz', 0, 1, 1, 0)"));
        strEmailEntregaOP = QStringLiteral("entregas@q.com");
        strEmailGerencia = QStringLiteral("gerencia@q.com");
    };
    const auto op = [](Mundo& m) { return QStringLiteral(" WHERE PDC_IDOP=") + n(m.id[QStringLiteral("op")]); };
    // Another workstation's delivery of one of the five: this delivery of three counts down the four left.
    const auto outraEntrega = [op](Mundo& m, long quantidade) {
        m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_EQUIP_REST=PDC_EQUIP_REST-") + n(quantidade)
                                       + QStringLiteral(", PDC_QTDENTREGUE=") + n(quantidade) + op(m));
        m.outraFaz(Banco::Negocio, QStringLiteral("INSERT INTO QVR_ENTREGAS (PDC_NumOP, PDC_QtdEntregue, PDC_Equip_Rest) VALUES (101, ")
                                       + n(quantidade) + QStringLiteral(", 5-") + n(quantidade) + u')');
    };
    k.muda = [outraEntrega](Mundo& m) { outraEntrega(m, 1); };
    k.confere = [op](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT PDC_EQUIP_REST FROM QVR_PRODUCAO") + op(m)), QStringLiteral("1"));
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT PDC_QtdEntregue, PDC_Equip_Rest FROM QVR_ENTREGAS WHERE PDC_NumOP=101 "
                                                          "ORDER BY PDC_IDOP")),
                  (QStringList{QStringLiteral("1|4"), QStringLiteral("3|1")}));
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("contrato")])),
                  n(m.id[QStringLiteral("gw")]));
    };
    const auto contrato = [](Mundo& m) { return QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("contrato")]); };
    k.desvios = {
        {"another delivery left less", [outraEntrega](Mundo& m) { outraEntrega(m, 3); },
         U("Outro usuário registrou uma entrega desta ordem de produção: restam 2 a entregar e a entrega de 3 não foi registrada.")},
        {"order deleted", [op](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_PRODUCAO") + op(m)); },
         U("Esta ordem de produção foi excluída por outro usuário: a entrega não foi registrada.")},
        {"contract deleted", [contrato](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_CONTRATOS") + contrato(m)); },
         U("O contrato escolhido foi excluído por outro usuário: a entrega não foi registrada.")},
        {"contract given another gateway",
         [contrato](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=999") + contrato(m)); },
         U("O contrato escolhido recebeu outro gateway por outro usuário: a entrega não foi registrada.")},
    };
    // The other workstation acts while the delivery is being typed.
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        acoes::entregaTres(m.id[QStringLiteral("op")], m.id[QStringLiteral("acme")], m.id[QStringLiteral("gw")], outra);
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_PRODUCAO WHERE PDC_IDOP<>{op}"),
                  QStringLiteral("N:SELECT * FROM QVR_ENTREGAS WHERE PDC_NumOP<>101"),
                  QStringLiteral("N:SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>{contrato}")};
    return k;
}

// The gateway details window's "&Salvar": only a contract date the user changed is written, so
// another workstation's last billing date stays; a contract gone takes no date.
CasoAcao datasDoGateway()
{
    CasoAcao k;
    k.acao = QStringLiteral("detalhesgw.salvar");
    k.semeia = [](Mundo& m) {
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        m.id[QStringLiteral("gw")] = m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO, SIM) VALUES ('GW', 4242, 0, '')"));
        const auto contrato = [&](long numero) {
            return m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, "
                                            "IDEMPRESA_INST, DESCRICAO_CONT, PLANO_CONT, DATA_INICIO_CONT, DATA_ENTREGA, DATA_ULT_FATURA, "
                                            "CONTROLLERID) VALUES (")
                             + n(numero) + QStringLiteral(", 0, 0, ") + n(m.id[QStringLiteral("acme")]) + QStringLiteral(", ")
                             + n(m.id[QStringLiteral("acme")]) + QStringLiteral(", 'Loja', 1, ") + data(2023, 1, 1) + QStringLiteral(", ")
                             + data(2024, 3, 10) + QStringLiteral(", ") + data(2024, 3, 31) + QStringLiteral(", ") + n(m.id[QStringLiteral("gw")]) + u')');
        };
        contrato(511);
        m.id[QStringLiteral("contrato")] = contrato(512);
    };
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("contrato")]); };
    k.muda = [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET DATA_ULT_FATURA=") + data(2024, 4, 30) + onde(m)); };
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT DATA_ULT_FATURA FROM QVR_CONTRATOS") + onde(m)).left(10), QStringLiteral("30/04/2024"));
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT DATA_ENTREGA FROM QVR_CONTRATOS") + onde(m)).left(10), QStringLiteral("15/03/2024"));
    };
    k.desvios = {{"contract deleted", [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_CONTRATOS") + onde(m)); },
                  U("O contrato deste gateway foi excluído por outro usuário: a data não foi gravada.")}};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        naJanelaModal<frmDetalhesGW>(
            QStringLiteral("frmDetalhesGW"),
            [&](frmDetalhesGW* f) {
                f->RecebeIdController(m.id[QStringLiteral("gw")]);
                f->RecebeIDContrato(m.id[QStringLiteral("contrato")]);
            },
            [&](frmDetalhesGW* e) {
                ASSERT_TRUE(QTest::qWaitFor([e] { return e->carregado(); }));
                EXPECT_EQ(e->txtDataUltFatura->text(), QStringLiteral("31/03/2024"));
                outra();
                e->txtDataEntrega->setText(QStringLiteral("15/03/2024"));
                e->cmdSalvar_Click();
            });
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>{contrato}"), QStringLiteral("P:SELECT * FROM CONTROLLERS")};
    return k;
}

// The pro-rata charge a rectified monitoring contract offers after its save: charged from the
// contract as it stands inside the charge's transaction, so the days another workstation charged
// meanwhile are never billed twice.
CasoAcao cobrancaProRata()
{
    CasoAcao k;
    k.acao = QStringLiteral("prorata");
    const QDateTime ultima = rt::DataHora(QDate::currentDate().addMonths(-1));
    const QDateTime outraCobranca = rt::DataHora(QDate::currentDate().addDays(-3));
    k.semeia = [ultima](Mundo& m) {
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        m.negocio(U("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico) VALUES ('Telemedição com gateway')"));
        BuscaTiposServicos();
        const QDateTime inicio = rt::DataHora(QDate::currentDate().addMonths(-6));
        const auto d = [](const QDateTime& t) { return FormatDateSQL(t, 2, true); };
        const auto contrato = [&](long numero) {
            return m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, "
                                            "IDEMPRESA_INST, DATA_INICIO_CONT, DATA_FINAL_CONT, DATA_BASE_REAJ, DATA_RESCISAO_CONT, "
                                            "DESCRICAO_CONT, PLANO_CONT, QTDE_ITEM_1, TIPO_SERV_ITEM_1, PRECO_ADESAO_ITEM_1, "
                                            "PRECO_MENSAL_ITEM_1, TOTAL_MENSAL, TOTAL_ADESAO, CONTROLLERID, ID_PESSOA_CONTATO, "
                                            "DATA_ULT_FATURA) VALUES (")
                             + n(numero) + QStringLiteral(", 0, 0, ") + n(m.id[QStringLiteral("acme")]) + QStringLiteral(", ")
                             + n(m.id[QStringLiteral("acme")]) + QStringLiteral(", ") + d(inicio) + QStringLiteral(", ")
                             + d(inicio.addYears(3)) + QStringLiteral(", ") + d(inicio) + QStringLiteral(", ")
                             + d(rt::DataHora(QDate(2030, 1, 1))) + U(", 'Monitoração', 1, 1, 1, 450, 120.5, 120.5, 450, 0, 0, ")
                             + d(ultima) + u')');
        };
        contrato(80);
        m.id[QStringLiteral("contrato")] = contrato(81);
    };
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("contrato")]); };
    // Another workstation charged the contract up to three days ago while the question was up.
    k.muda = [onde, outraCobranca](Mundo& m) {
        m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET DATA_ULT_FATURA=") + FormatDateSQL(outraCobranca, 2, true) + onde(m));
        m.outraFaz(Banco::Negocio, QStringLiteral("INSERT INTO QVR_FATCONTRATOS (NUM_CONTRATO, NUM_ANEXO, ID_EMPRESA, VALOR_REAL, "
                                                  "INICIO_PERIODO, FINAL_PERIODO) VALUES (81, 0, ")
                                       + n(m.id[QStringLiteral("acme")]) + QStringLiteral(", 100, ") + data(2000, 1, 1) + QStringLiteral(", ")
                                       + FormatDateSQL(outraCobranca, 2, true) + u')');
    };
    k.confere = [outraCobranca](Mundo& m) {
        const QStringList linhas = m.linhas(Banco::Negocio, QStringLiteral("SELECT INICIO_PERIODO FROM QVR_FATCONTRATOS WHERE NUM_CONTRATO=81 "
                                                                           "ORDER BY ID_REG_FAT"));
        ASSERT_EQ(linhas.size(), 2);
        EXPECT_EQ(linhas.at(1).left(10), rt::Format(outraCobranca.addDays(1), u"dd/mm/yyyy"));
    };
    // Another workstation's charge lands between the read and the write, as a server's isolation lets
    // it: a trigger moves the last invoice date when this charge writes its invoice row.
    k.desvios = {{"charged while this charge ran",
                  [onde](Mundo& m) {
                      ExecutaNoArquivo(QDir(m.dbs.folder()).filePath(QStringLiteral("business.db")),
                                       QStringLiteral("CREATE TRIGGER outra_cobranca AFTER INSERT ON QVR_FATCONTRATOS BEGIN "
                                                      "UPDATE QVR_CONTRATOS SET DATA_ULT_FATURA='")
                                           + QDate::currentDate().addDays(30).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00'")
                                           + onde(m)
                                           + QStringLiteral("; END"));
                  },
                  U("Outro usuário cobrou o contrato 81 enquanto esta cobrança era feita")}};
    k.age = [](Mundo&, const std::function<void()>& outra) {
        naPergunta(U("Deseja cobrar mensalidade pró-rata ?"), outra);
        mensagens::queueAnswer(vbYes);
        noModal(
            QStringLiteral("frmContratoMonit"),
            [&](QDialog* d) {
                auto* f = qobject_cast<frmContratoMonit*>(d);
                f->Form_Activate();
                f->cmdRetificar_Click();
                f->txtMensal[0]->setText(QStringLiteral("150"));
                f->CalculaTotais();
                f->cmdSalvar_Click();
            },
            [] { ExibeFormContratoMonit(81); });
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>{contrato}"),
                  QStringLiteral("N:SELECT * FROM QVR_FATCONTRATOS WHERE NUM_CONTRATO<>81")};
    return k;
}

// The company's contract window: two running contracts of Acme with their gateways, and a third
// without one.
void semeiaContratosDaEmpresa(Mundo& m)
{
    m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
    strEmailGerencia = strEmailUsuario; // management: the billing status is open to this user
    const QString inicio = data(2024, 3, 1);
    const auto contrato = [&](long numero, long gw, int cobranca) {
        return m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, "
                                        "IDEMPRESA_INST, DATA_INICIO_CONT, DATA_FINAL_CONT, DATA_RESCISAO_CONT, TOTAL_MENSAL_REAJ, "
                                        "DESCRICAO_CONT, CONTROLLERID, BLOQUEIO, STATUS_COBRANCA, FAT_ULT3MESES) VALUES (")
                         + n(numero) + QStringLiteral(", 0, 0, ") + n(m.id[QStringLiteral("acme")]) + QStringLiteral(", ")
                         + n(m.id[QStringLiteral("acme")]) + QStringLiteral(", ") + inicio + QStringLiteral(", ") + data(2031, 1, 1)
                         + QStringLiteral(", ") + data(2030, 1, 1) + QStringLiteral(", 100, 'Loja ") + n(numero) + QStringLiteral("', ")
                         + n(gw) + QStringLiteral(", 0, ") + n(cobranca) + QStringLiteral(", 0)"));
    };
    m.id[QStringLiteral("c42")] = contrato(42, 501, 0);
    m.id[QStringLiteral("c43")] = contrato(43, 502, 1);
    m.id[QStringLiteral("c45")] = contrato(45, 0, 0);
    for (const char* gw : {"501", "502"})
        m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, CONTROLLERNAME, BLOQUEIO, ID_CONTRATO) VALUES (") + QLatin1String(gw)
                 + QStringLiteral(", 'GW', 0, 0)"));
}

// Opens the company's contract window on Acme with the row of `numero` current in `coluna`.
frmContratos* janelaDeContratos(Mundo& m, long numero, int coluna)
{
    auto* f = Forms::get<frmContratos>(QStringLiteral("frmContratos"));
    EXPECT_NE(f, nullptr);
    f->RecebeIdEmpresaContratos(m.id[QStringLiteral("acme")]);
    f->Form_Activate();
    for (int r = 0; r < f->linhas().size(); ++r)
        if (f->linhas()[r].NumContrato == numero)
            f->grid()->view()->setCurrentIndex(f->grid()->modelo()->index(f->grid()->modelo()->linhaDoRegistro(r), coluna));
    return f;
}

CasoAcao contratoExcluido()
{
    CasoAcao k;
    k.acao = QStringLiteral("contratos.lista.excluir");
    k.semeia = semeiaContratosDaEmpresa;
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("c45")]); };
    k.muda = [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET DESCRICAO_CONT='Outra'") + onde(m)); };
    k.confere = [onde](Mundo& m) { EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS") + onde(m)), QStringLiteral("0")); };
    k.desvios = {
        {"an invoice added",
         [](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("INSERT INTO QVR_FATCONTRATOS (NUM_CONTRATO, NUM_ANEXO, VALOR_REAL) VALUES (45, 0, 95)"));
         },
         U("O Contrato 045 não pode ser excluído: ainda tem faturas.")},
        excluido(Banco::Negocio, QStringLiteral("QVR_CONTRATOS"), onde, "O Contrato 045 foi excluído por outro usuário: nada foi excluído."),
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        frmContratos* f = janelaDeContratos(m, 45, 0);
        naPergunta(U("Deseja excluir Contrato 045"), outra);
        mensagens::queueAnswer(vbYes);
        f->cmdExcluir_Click();
        Forms::unload(QStringLiteral("frmContratos"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>{c45}"), QStringLiteral("P:SELECT * FROM CONTROLLERS")};
    return k;
}

// The double-click steps of the "Status" and "Cobrança" columns: the next value computed from what the
// list shows, written only over a row that still holds what the list read.
CasoAcao passoDoContrato(bool cobranca)
{
    CasoAcao k;
    k.acao = cobranca ? QStringLiteral("contratos.lista.cobranca") : QStringLiteral("contratos.lista.bloqueio");
    const QString coluna = cobranca ? QStringLiteral("STATUS_COBRANCA") : QStringLiteral("BLOQUEIO");
    k.semeia = semeiaContratosDaEmpresa;
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("c42")]); };
    k.muda = [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET DESCRICAO_CONT='Outra'") + onde(m)); };
    k.confere = [onde, coluna, cobranca](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM QVR_CONTRATOS") + onde(m)), QStringLiteral("1"));
        if (!cobranca)
            EXPECT_EQ(m.le(Banco::Portal, QStringLiteral("SELECT BLOQUEIO FROM CONTROLLERS WHERE CONTROLLERID=501")), QStringLiteral("1"));
    };
    const QString aviso = cobranca ? U("O status de cobrança deste contrato foi alterado por outro usuário: nada foi gravado.")
                                   : U("O bloqueio do gateway 501 foi alterado por outro usuário: nada foi gravado.");
    k.desvios = {
        {"stepped meanwhile",
         [onde, coluna](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET ") + coluna + QStringLiteral("=2") + onde(m)); },
         aviso},
        {"deleted", [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_CONTRATOS") + onde(m)); },
         cobranca ? U("Este contrato foi excluído por outro usuário: nada foi gravado.") : aviso},
    };
    k.age = [cobranca](Mundo& m, const std::function<void()>& outra) {
        frmContratos* f = janelaDeContratos(m, 42, cobranca ? 9 : 5);
        outra();
        f->GridEX1_DblClick();
        Forms::unload(QStringLiteral("frmContratos"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>{c42}"),
                  QStringLiteral("P:SELECT * FROM CONTROLLERS WHERE CONTROLLERID<>501")};
    return k;
}

// The registry swap exchanges the pair as the user chose it: after another workstation's exchange,
// or with a contract gone, nothing is exchanged anywhere.
CasoAcao trocaDeCadastro()
{
    CasoAcao k;
    k.acao = QStringLiteral("trocacadastro");
    k.semeia = [](Mundo& m) {
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        for (const char* g : {"1", "2", "3"})
            m.id[QStringLiteral("gw") + QLatin1String(g)] = m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) "
                                                                                    "VALUES ('GW ") + QLatin1String(g) + QStringLiteral("', 10") + QLatin1String(g) + QStringLiteral(", 0)"));
        for (const char* c : {"1", "2", "3"}) {
            const long id = m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, IDEMPRESA_CONT, CONTROLLERID, "
                                                     "DESCRICAO_CONT) VALUES (2") + QLatin1String(c) + QStringLiteral(", 0, ") + n(m.id[QStringLiteral("acme")])
                                      + QStringLiteral(", ") + n(m.id[QStringLiteral("gw") + QLatin1String(c)]) + QStringLiteral(", 'Loja ")
                                      + QLatin1String(c) + QStringLiteral("')"));
            m.id[QStringLiteral("c") + QLatin1String(c)] = id;
            m.portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(id) + QStringLiteral(" WHERE CONTROLLERID=")
                     + n(m.id[QStringLiteral("gw") + QLatin1String(c)]));
        }
    };
    const auto gw = [](Mundo& m, const char* c) { return m.le(Banco::Negocio, QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=")
                                                                                + n(m.id[QLatin1String(c)])); };
    k.muda = [](Mundo& m) {
        m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET DESCRICAO_CONT='Outra' WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("c1")]));
    };
    k.confere = [gw](Mundo& m) {
        EXPECT_EQ(gw(m, "c1"), n(m.id[QStringLiteral("gw2")]));
        EXPECT_EQ(gw(m, "c2"), n(m.id[QStringLiteral("gw1")]));
    };
    k.desvios = {
        {"exchanged by another workstation",
         [](Mundo& m) {
             // Contracts 1 and 3 exchanged their gateways on the other workstation, in both databases.
             m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(m.id[QStringLiteral("gw3")])
                                            + QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("c1")]));
             m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(m.id[QStringLiteral("gw1")])
                                            + QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("c3")]));
             m.outraFaz(Banco::Portal, QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(m.id[QStringLiteral("c1")])
                                           + QStringLiteral(" WHERE CONTROLLERID=") + n(m.id[QStringLiteral("gw3")]));
             m.outraFaz(Banco::Portal, QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(m.id[QStringLiteral("c3")])
                                           + QStringLiteral(" WHERE CONTROLLERID=") + n(m.id[QStringLiteral("gw1")]));
         },
         U("Os gateways dos contratos escolhidos foram trocados por outro usuário: nada foi trocado.")},
        {"a contract deleted",
         [](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("c2")])); },
         U("Um dos contratos escolhidos foi excluído por outro usuário: nada foi trocado.")},
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        naJanelaModal<frmTrocaCadastroGW>(
            QStringLiteral("frmTrocaCadastroGW"), [&](frmTrocaCadastroGW* f) { f->setProperty("IDEmpresa", qlonglong(m.id[QStringLiteral("acme")])); },
            [&](frmTrocaCadastroGW* t) {
                ASSERT_TRUE(QTest::qWaitFor([t] { return !t->contratos().isEmpty(); }));
                for (const char* c : {"c1", "c2"})
                    for (int i = 0; i < t->contratos().size(); ++i)
                        if (t->contratos()[i].IdContrato == m.id[QLatin1String(c)])
                            t->Escolhe(i);
                naPergunta(QStringLiteral("Tem certeza que deseja trocar os gateways selecionados?"), outra);
                mensagens::queueAnswer(vbYes);
                t->cmdSalvar_Click();
            });
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO={c3}"),
                  QStringLiteral("P:SELECT * FROM CONTROLLERS WHERE CONTROLLERID={gw3}")};
    return k;
}

// Two service orders of one contract exchanging gateway 501 for 502 (sent and swapped), the second
// the one acted on.
void ordensDeServico(Mundo& m)
{
    m.id[QStringLiteral("sol")] = m.empresa(QStringLiteral("Sol"));
    m.negocio(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_Email, AUT_STATUS) VALUES ('ANA', 'ana@q.com', 1)"));
    m.id[QStringLiteral("contrato")] = m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, IDEMPRESA_INST, CONTROLLERID, "
                                                                 "NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO) VALUES (")
                                                   + n(m.id[QStringLiteral("sol")]) + QStringLiteral(", ") + n(m.id[QStringLiteral("sol")])
                                                   + QStringLiteral(", 0, 77, 0, 0)"));
    for (const char* sn : {"501", "502"})
        m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO, PERDATOTAL, ID_SAT) VALUES ('GW', ")
                 + QLatin1String(sn) + QStringLiteral(", ") + n(m.id[QStringLiteral("contrato")]) + QStringLiteral(", 0, 0)"));
    const auto ordem = [&](long numero) {
        return m.negocio(QStringLiteral("INSERT INTO QVR_SERVICOS (NUMERO, ID_EMPRESA, DATA_EVENTO, ID_AUTOR, ID_RESPONSAVEL, PRIORIDADE, "
                                        "TIPO_EVENTO, STATUS, PROVIDENCIA, VALOR, IDCONTRATO, CONTROLLERSN, CONTROLLER2, ANDAMENTOTROCA, "
                                        "DESCR_SOLUCAO) VALUES (")
                         + n(numero) + QStringLiteral(", ") + n(m.id[QStringLiteral("sol")]) + QStringLiteral(", ") + data(2024, 3, 5)
                         + QStringLiteral(", 1, 1, 2, ") + n(eoTrocaGateway) + QStringLiteral(", 1, 'Trocar', 0, ") + n(m.id[QStringLiteral("contrato")])
                         + QStringLiteral(", 501, 502, 3, 'Visita')"));
    };
    ordem(40);
    m.id[QStringLiteral("os")] = ordem(41);
}

// The seeded order's row, as a WHERE clause.
QString naOrdem(Mundo& m) { return QStringLiteral(" WHERE ID_SAT=") + n(m.id[QStringLiteral("os")]); }

// Another workstation changes what the order's actions leave alone.
void outraProvidencia(Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_SERVICOS SET PROVIDENCIA='Outra'") + naOrdem(m)); }

// The service-order editor open on the seeded order, its activation done; nullptr when it is not.
frmOrdemServico* ordemAberta(Mundo& m)
{
    auto* f = qobject_cast<frmOrdemServico*>(Forms::load(QStringLiteral("frmOrdemServico")));
    if (!f)
        return nullptr;
    f->setProperty("lngIDSAT", QVariant::fromValue<qlonglong>(m.id[QStringLiteral("os")]));
    f->setProperty("lngIDEmpresaSAT", QVariant::fromValue<long>(m.id[QStringLiteral("sol")]));
    f->show();
    return f->ativado() ? f : nullptr;
}

// A service order's gateway steps go on, and write, only over the order as the editor read it (or
// its last step wrote it): the old gateway received back once, never after another workstation
// received it or deleted the order.
CasoAcao passoDaOrdemDeServico()
{
    CasoAcao k;
    k.acao = QStringLiteral("os.gateway");
    k.semeia = ordensDeServico;
    const auto onde = &naOrdem;
    k.muda = outraProvidencia;
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT ANDAMENTOTROCA FROM QVR_SERVICOS") + onde(m)), QStringLiteral("7"));
        EXPECT_EQ(m.le(Banco::Portal, QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE SERIALNUMBER=501")), QStringLiteral("0"));
    };
    k.desvios = {
        {"received on the other workstation",
         [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_SERVICOS SET ANDAMENTOTROCA=7") + onde(m)); },
         U("A troca de gateways desta ordem de serviço foi alterada por outro usuário: nada foi gravado.")},
        excluido(Banco::Negocio, QStringLiteral("QVR_SERVICOS"), onde, "Esta ordem de serviço foi excluída por outro usuário: nada foi gravado."),
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* f = ordemAberta(m);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->cmdRcvGW->isEnabled());
        outra();
        QTest::mouseClick(f->cmdRcvGW, Qt::LeftButton);
        Forms::unload(QStringLiteral("frmOrdemServico"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_SERVICOS WHERE ID_SAT<>{os}"), QStringLiteral("P:SELECT * FROM CONTROLLERS WHERE SERIALNUMBER<>501")};
    return k;
}

// A service order deleted from the list of orders frees the gateway it holds; one another
// workstation deleted first is told gone, and nothing is written.
CasoAcao ordemDeServicoExcluida()
{
    CasoAcao k;
    k.acao = QStringLiteral("sats.excluir");
    k.semeia = [](Mundo& m) {
        ordensDeServico(m);
        m.portal(QStringLiteral("UPDATE CONTROLLERS SET ID_SAT=") + n(m.id[QStringLiteral("os")]) + QStringLiteral(" WHERE SERIALNUMBER=501"));
    };
    const auto onde = &naOrdem;
    k.muda = outraProvidencia;
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT ID_SAT FROM QVR_SERVICOS") + onde(m)), QStringList{});
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT ID_SAT FROM CONTROLLERS WHERE SERIALNUMBER=501")), QStringList{QStringLiteral("0")});
    };
    k.desvios = {
        {"deleted",
         [onde](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_SERVICOS") + onde(m));
             m.outraFaz(Banco::Portal, QStringLiteral("UPDATE CONTROLLERS SET ID_SAT=0") + onde(m));
         },
         U("Esta Ordem de Serviço foi excluída por outro usuário: nada foi excluído.")},
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* f = Forms::get<frmSATs>(QStringLiteral("frmSATs"));
        ASSERT_NE(f, nullptr);
        f->show();
        f->cboStatus->setCurrentIndex(f->cboStatus->count() - 1);
        f->txtNumero->setText(QStringLiteral("41"));
        QTest::mouseClick(f->cmdBuscaSATs, Qt::LeftButton);
        int linha = -1;
        for (int i = 0; i < f->linhas().size(); ++i)
            if (f->linhas().at(i).ID_SAT == m.id[QStringLiteral("os")])
                linha = i;
        ASSERT_GE(linha, 0);
        QTableView* v = f->quadro()->GridEX1->view();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(linha, 0)).center());
        naPergunta(U("Deseja excluir Ordem de Serviço n. 41"), outra);
        mensagens::queueAnswer(vbYes);
        QTest::mouseClick(f->cmdExcluir, Qt::LeftButton);
        Forms::unload(QStringLiteral("frmSATs"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_SERVICOS WHERE ID_SAT<>{os}"),
                  QStringLiteral("P:SELECT * FROM CONTROLLERS WHERE SERIALNUMBER<>501")};
    return k;
}

// A comment added on a service order goes to the order only while it is stored.
CasoAcao comentarioDaOS()
{
    CasoAcao k;
    k.acao = QStringLiteral("os.comentario");
    k.semeia = [](Mundo& m) {
        ordensDeServico(m);
        m.negocio(QStringLiteral("INSERT INTO QVR_COMENTARIOS (TABELA, IDTABELA, USUARIO, DATA, TEXTO) VALUES ('QVR_SERVICOS', ")
                  + n(m.id[QStringLiteral("os")] - 1) + QStringLiteral(", 'ANA', '2024-01-02 10:00:00', 'vizinho')"));
    };
    const auto onde = &naOrdem;
    k.muda = outraProvidencia;
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT TABELA, TEXTO FROM QVR_COMENTARIOS WHERE IDTABELA=") + n(m.id[QStringLiteral("os")])),
                  QStringList{QStringLiteral("QVR_SERVICOS|aguardando gateway")});
    };
    k.desvios = {excluido(Banco::Negocio, QStringLiteral("QVR_SERVICOS"), onde, "Esta Ordem de Serviço foi excluída por outro usuário: o comentário não foi gravado.")};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* f = ordemAberta(m);
        ASSERT_NE(f, nullptr);
        outra();
        f->txtComentario->setPlainText(QStringLiteral("aguardando gateway"));
        f->cmdIncluiComentario_Click();
        Forms::unload(QStringLiteral("frmOrdemServico"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_SERVICOS WHERE ID_SAT<>{os}"),
                  QStringLiteral("N:SELECT * FROM QVR_COMENTARIOS WHERE IDTABELA<>{os}")};
    return k;
}

// A negotiation registered on a contract goes to the contract as it stands; a contract deleted
// meanwhile is told, and nothing is written.
CasoAcao negociacaoDoContrato()
{
    CasoAcao k;
    k.acao = QStringLiteral("contrato.negocia");
    k.semeia = [](Mundo& m) {
        ordensDeServico(m);
        m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, IDEMPRESA_INST, CONTROLLERID, NUM_CONTRATO_CONT, "
                                 "NUM_ANEXO_CONT, TIPO_CONTRATO, VALOR_NEGOCIADO) VALUES (")
                  + n(m.id[QStringLiteral("sol")]) + QStringLiteral(", ") + n(m.id[QStringLiteral("sol")]) + QStringLiteral(", 0, 78, 0, 0, 12)"));
    };
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("contrato")]); };
    k.muda = [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET NUM_ANEXO_CONT=3") + onde(m)); };
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT NUM_ANEXO_CONT, VALOR_NEGOCIADO, RTRIM(OBSERVACAO_NEGOCIACAO) FROM QVR_CONTRATOS") + onde(m)),
                  QStringList{QStringLiteral("3|950|acordo")});
    };
    k.desvios = {excluido(Banco::Negocio, QStringLiteral("QVR_CONTRATOS"), onde, "Este contrato foi excluído por outro usuário: nada foi gravado.")};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* f = Forms::get<frmNegociaContrato>(QStringLiteral("frmNegociaContrato"));
        ASSERT_NE(f, nullptr);
        f->DefineContrato(m.id[QStringLiteral("contrato")]);
        outra();
        f->txtValorNegociado->setText(QStringLiteral("950,00"));
        f->txtDataBase->setText(QStringLiteral("01/06/2024"));
        f->cboAutor->setCurrentIndex(0);
        f->txtObs->setPlainText(QStringLiteral("acordo"));
        f->cmdSalvar_Click();
        Forms::unload(QStringLiteral("frmNegociaContrato"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>{contrato}")};
    return k;
}

// The sales-order code typed on a service order's label goes to the order only while it is in the
// billing state (and holds the code) the editor loaded.
CasoAcao ordemDeVendaDaOS()
{
    CasoAcao k;
    k.acao = QStringLiteral("os.ov");
    k.semeia = [](Mundo& m) {
        ordensDeServico(m);
        bolERPBaaN = true;
    };
    const auto onde = &naOrdem;
    k.muda = outraProvidencia;
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT CODIGO_ERP, PROVIDENCIA FROM QVR_SERVICOS") + onde(m)),
                  QStringList{QStringLiteral("OV-7|Outra")});
    };
    k.desvios = {
        {"billed", [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_SERVICOS SET FATURADO=1") + onde(m)); },
         U("Esta Ordem de Serviço já foi faturada por outro usuário: nada foi gravado.")},
        {"another code", [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_SERVICOS SET CODIGO_ERP='OV-9'") + onde(m)); },
         U("A Ordem de Venda SAP desta Ordem de Serviço foi alterada por outro usuário (OV=OV-9): nada foi gravado.")},
        excluido(Banco::Negocio, QStringLiteral("QVR_SERVICOS"), onde, "Esta Ordem de Serviço foi excluída por outro usuário: nada foi gravado."),
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* f = ordemAberta(m);
        ASSERT_NE(f, nullptr);
        naPergunta(U("Digite a Ordem de Venda do SAP"), outra);
        mensagens::queueInput(QStringLiteral("OV-7"));
        f->lblOVBaaN_DblClick();
        Forms::unload(QStringLiteral("frmOrdemServico"));
        bolERPBaaN = false;
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_SERVICOS WHERE ID_SAT<>{os}")};
    return k;
}

// The same code typed on a contract invoice's label.
CasoAcao ordemDeVendaDaFatura()
{
    CasoAcao k;
    k.acao = QStringLiteral("fatcontrato.ov");
    const auto fatura = [](Mundo& m, const char* descricao) {
        return m.negocio(QStringLiteral("INSERT INTO QVR_FATCONTRATOS (NUM_CONTRATO, NUM_ANEXO, DATA_FATURA, ID_EMPRESA, VALOR_NOMINAL, "
                                        "VALOR_REAL, INICIO_PERIODO, FINAL_PERIODO, DESCRICAO, DETALHES, TIPO_SERVICO, PEDIDO_CLIENTE) VALUES (72, 0, ")
                         + FormatDateSQL(rt::Now().addDays(-2), 2, true) + QStringLiteral(", ") + n(m.id[QStringLiteral("acme")])
                         + QStringLiteral(", 1000, 1234.5, '05/01/2024', '05/31/2024', ") + SqlQuote(QLatin1String(descricao))
                         + QStringLiteral(", 'Linha 1', 1, 'PC-1')"));
    };
    k.semeia = [fatura](Mundo& m) {
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        fatura(m, "Anterior");
        m.id[QStringLiteral("fat")] = fatura(m, "Mensalidade");
        fatura(m, "Seguinte");
        bolERPBaaN = true;
    };
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE ID_REG_FAT=") + n(m.id[QStringLiteral("fat")]); };
    k.muda = [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_FATCONTRATOS SET DETALHES='da outra'") + onde(m)); };
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT CODIGO_ERP, DETALHES FROM QVR_FATCONTRATOS") + onde(m)),
                  QStringList{QStringLiteral("OV-7|da outra")});
    };
    k.desvios = {
        {"billed",
         [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_FATCONTRATOS SET FATURADO=1, NUMFATURA='88'") + onde(m)); },
         U("Este faturamento já foi faturado por outro usuário (N.Fiscal 88): nada foi gravado.")},
        {"another code",
         [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_FATCONTRATOS SET CODIGO_ERP='OV-9'") + onde(m)); },
         U("A Ordem de Venda SAP deste faturamento foi alterada por outro usuário (OV=OV-9): nada foi gravado.")},
        excluido(Banco::Negocio, QStringLiteral("QVR_FATCONTRATOS"), onde, "Este faturamento foi excluído por outro usuário: nada foi gravado."),
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        bool rodou = false;
        mensagens::onNextModal(QStringLiteral("frmFatContrato"), [&](QDialog* d) {
            rodou = true;
            naPergunta(U("Digite a Ordem de Venda do SAP"), outra);
            mensagens::queueInput(QStringLiteral("OV-7"));
            qobject_cast<frmFatContrato*>(d)->lblOVBaaN_DblClick();
        });
        AbreFatContratoNoEditor(m.id[QStringLiteral("acme")], m.id[QStringLiteral("fat")]);
        EXPECT_TRUE(rodou);
        bolERPBaaN = false;
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_FATCONTRATOS WHERE ID_REG_FAT<>{fat}")};
    return k;
}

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

// A programming window of gateway 31, among the programming rows of 30 and 32: `muda` is what another
// workstation sets in its row (" SET ..."), `aplica` what the user changes before applying.
template <class F>
CasoAcao programacaoDoGateway(const QString& acao, const QString& janela, const QString& muda, const std::function<void(Mundo&)>& confere,
                              const std::function<void(F*)>& aplica)
{
    CasoAcao k;
    k.acao = acao;
    k.semeia = [](Mundo& m) {
        m.portal(QStringLiteral("INSERT INTO Usuarios (UsersName) VALUES ('Operador')"));
        for (int gw : {30, 31, 32})
            m.portal(QStringLiteral("INSERT INTO PROGGERAL (CONTROLLERID, NOME, HISH, HISM, OCOINT, TSMODE, SINC) VALUES (") + n(gw)
                     + QStringLiteral(", 'GW A', 0, 30, 0, 0, 0)"));
    };
    const auto onde = [](Mundo&) { return QStringLiteral(" WHERE CONTROLLERID=31"); };
    k.muda = [=](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("UPDATE PROGGERAL") + muda + onde(m)); };
    k.confere = confere;
    k.desvios = {excluido(Banco::Portal, QStringLiteral("PROGGERAL"), onde, "A programação deste gateway foi excluída por outro usuário: nada foi gravado.")};
    k.age = [=](Mundo&, const std::function<void()>& outra) {
        auto* f = Forms::get<F>(janela);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(QMetaObject::invokeMethod(f, "SetParam", Qt::DirectConnection, Q_ARG(long, 4242), Q_ARG(long, 31), Q_ARG(long, 3000)));
        outra();
        aplica(f);
        f->cmdAplicar_Click();
        Forms::unload(janela);
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM PROGGERAL WHERE CONTROLLERID<>31")};
    return k;
}

// The general programming of a gateway sends and stores only what the user changed: another
// workstation's interval stays; a programming row deleted meanwhile takes its commands back with it.
CasoAcao programacaoGeral()
{
    return programacaoDoGateway<frmProgGeral>(
        QStringLiteral("prog.geral"), QStringLiteral("frmProgGeral"), QStringLiteral(" SET HISM=45"),
        [](Mundo& m) {
            EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT NOME, HISH, HISM, OCOINT FROM PROGGERAL WHERE CONTROLLERID=31")),
                      QStringList{QStringLiteral("GW B|0|45|0")});
            EXPECT_EQ(m.le(Banco::Portal, QStringLiteral("SELECT COUNT(*) FROM COMANDOS")), QStringLiteral("1"));
        },
        [](frmProgGeral* f) { f->txtNome->setText(QStringLiteral("GW B")); });
}

// The defects marked in a gateway's history go over the ones the boxes showed only: the total loss is
// recorded once, from what is stored; a gateway another workstation marked or deleted meanwhile gets
// nothing, and the user is told.
CasoAcao defeitosDoGateway()
{
    CasoAcao k;
    k.acao = QStringLiteral("historicogw.salvar");
    k.semeia = [](Mundo& m) {
        m.id[QStringLiteral("gw")] = m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, PERDATOTAL) VALUES ('GW 9', 900, 0)"));
        m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, PERDATOTAL) VALUES ('GW 8', 800, 5)"));
        m.portal(QStringLiteral("INSERT INTO OCORRENCIAS (ControllerNS, DeviceID, CodOcorrencia, DataOcorrencia, P1, P2, P3) "
                                "VALUES (800, 0, 10010, '2024-03-01 10:00:00', 0, 0, 0)"));
    };
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE CONTROLLERID=") + n(m.id[QStringLiteral("gw")]); };
    k.muda = [onde](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("UPDATE CONTROLLERS SET CONTROLLERNAME='GW Nove'") + onde(m)); };
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT CONTROLLERNAME, PERDATOTAL FROM CONTROLLERS") + onde(m)),
                  QStringList{QStringLiteral("GW Nove|8")});
        EXPECT_EQ(m.le(Banco::Portal, QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS WHERE ControllerNS=900 AND CodOcorrencia=10010")),
                  QStringLiteral("1"));
    };
    k.desvios = {
        {"marked by another", [onde](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("UPDATE CONTROLLERS SET PERDATOTAL=2") + onde(m)); },
         U("Os defeitos deste gateway foram alterados por outro usuário: nada foi gravado.")},
        excluido(Banco::Portal, QStringLiteral("CONTROLLERS"), onde, "Este gateway foi excluído por outro usuário: nada foi gravado."),
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        naJanelaModal<frmHistoricoGW>(
            QStringLiteral("frmHistoricoGW"),
            [&](frmHistoricoGW* h) {
                h->RecebeControllerID(m.id[QStringLiteral("gw")]);
                h->RecebeSerialNumber(900);
            },
            [&](frmHistoricoGW* f) {
                QTest::qWaitFor([f] { return !f->txtSerialNumber->text().isEmpty(); });
                outra();
                f->chkDefeito[3]->setChecked(true);
                f->cmdSalvar_Click();
            });
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM CONTROLLERS WHERE CONTROLLERID<>{gw}"),
                  QStringLiteral("P:SELECT * FROM OCORRENCIAS WHERE ControllerNS<>900")};
    return k;
}

// The gateway clock's programming writes only what the user changed: another workstation's quarter-
// hour adjustment stays; a programming deleted meanwhile is told, and no command goes.
CasoAcao programacaoRelogio()
{
    return programacaoDoGateway<frmProgRelogio>(
        QStringLiteral("prog.relogio"), QStringLiteral("frmProgRelogio"), QStringLiteral(" SET SINC=1"),
        [](Mundo& m) {
            EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT TSMODE, SINC FROM PROGGERAL WHERE CONTROLLERID=31")),
                      QStringList{QStringLiteral("2|1")});
            EXPECT_EQ(m.le(Banco::Portal, QStringLiteral("SELECT COUNT(*) FROM COMANDOS")), QStringLiteral("2"));
        },
        [](frmProgRelogio* f) { f->optAuto[2]->setChecked(true); });
}

// A dated parameter edited in its frame writes only what the user changed: another workstation's
// e-mail stays; a parameter deleted meanwhile is told, not written.
CasoAcao parametroDatado()
{
    CasoAcao k;
    k.acao = QStringLiteral("parametros.salvar");
    k.semeia = [](Mundo& m) {
        const char* nomes[] = {"Geral", "Concessionária", "Contrato", "Ponto", "Gateway", "Grupo"};
        for (int i = 0; i < 6; ++i)
            m.portal(QStringLiteral("INSERT INTO PARAMETROS_TIPOS (IDTIPOPAR, DESCRICAOPARAMETRO) VALUES (") + n(i) + QStringLiteral(", ")
                     + SqlQuote(U(nomes[i])) + u')');
        m.portal(U("INSERT INTO PARAMETROS_LISTA (TIPOPARAMETRO, CODIGOPARAMETRO, DESCRICAO) VALUES (1, 4, 'Tolerância')"));
        m.portal(QStringLiteral("INSERT INTO Concessionarias (Id_Concessionaria, Name_Conces) VALUES (9, 'Luz')"));
        for (int mes : {3, 4, 5}) {
            const long id = m.portal(QStringLiteral("INSERT INTO PARAMETROS (PAR_Tipo, PAR_Codigo, PAR_Chave, PAR_DTValidade, PAR_Valor, "
                                                    "PAR_Texto, PAR_Email) VALUES (1, 4, 9, ")
                                     + data(2024, mes, 5) + QStringLiteral(", ") + n(mes) + QStringLiteral(", 'texto', 'a@q.com')"));
            if (mes == 4)
                m.id[QStringLiteral("par")] = id;
        }
    };
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE ID_GERAL=") + n(m.id[QStringLiteral("par")]); };
    k.muda = [onde](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("UPDATE PARAMETROS SET PAR_Email='outra@q.com'") + onde(m)); };
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT PAR_Valor, PAR_Email, PAR_Texto FROM PARAMETROS") + onde(m)),
                  QStringList{QStringLiteral("7|outra@q.com|texto")});
    };
    k.desvios = {excluido(Banco::Portal, QStringLiteral("PARAMETROS"), onde, "Este parâmetro foi excluído por outro usuário: nada foi gravado.")};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* f = Forms::get<frmParametros>(QStringLiteral("frmParametros"));
        ASSERT_NE(f, nullptr);
        f->cboTipoPar->setCurrentIndex(1);
        f->cboTipoPar_Click();
        f->cboChaveBusca->setCurrentIndex(1);
        f->BuscaListaParametros();
        int registro = -1;
        for (int i = 0; i < f->registros().size(); ++i)
            if (f->registros()[i].id == m.id[QStringLiteral("par")])
                registro = i;
        ASSERT_GE(registro, 0);
        emit f->quadro()->GridEX1->abreLinha(registro);
        ASSERT_TRUE(f->editando());
        outra();
        f->txtValorDado->setText(QStringLiteral("7"));
        f->cmdSalvar_Click();
        Forms::unload(QStringLiteral("frmParametros"));
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM PARAMETROS WHERE ID_GERAL<>{par}")};
    return k;
}

// A contract model's "Salvar" writes only the prices the user changed, over the price rows as they
// stand: another workstation's price of another service stays; a model or price row deleted
// meanwhile is told, and nothing of the save is kept.
CasoAcao modeloDeContrato()
{
    CasoAcao k;
    k.acao = QStringLiteral("contratos.modelos.salvar");
    k.semeia = [](Mundo& m) {
        m.id[QStringLiteral("t1")] = m.negocio(U("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico) VALUES ('Telemedição com gateway')"));
        m.id[QStringLiteral("t2")] = m.negocio(U("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico) VALUES ('Relatório mensal')"));
        // A type the model has no price for yet: the save gives it its row.
        m.id[QStringLiteral("t3")] = m.negocio(U("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico) VALUES ('Visita técnica')"));
        for (const char* nome : {"Vizinho", "Parceiro"}) {
            const long modelo = m.negocio(QStringLiteral("INSERT INTO QVR_MODELOSCONTRATOS (Descr_Mod_Contrato, ATIVO, ORDEM, PRESTA_SUPORTE, "
                                                         "RECEBE_COMISSAO) VALUES ('")
                                          + QLatin1String(nome) + QStringLiteral("', 1, 5, 0, 0)"));
            for (const char* tipo : {"t1", "t2"}) {
                const long preco = m.negocio(QStringLiteral("INSERT INTO QVR_PRECOSCONTRATOS (ID_ModeloContrato, CodigoServico, Taxa_Adesao, "
                                                            "Nota_Fiscal, Valor_Mensalidade) VALUES (")
                                             + n(modelo) + QStringLiteral(", ") + n(m.id[QLatin1String(tipo)])
                                             + (qstrcmp(tipo, "t1") == 0 ? QStringLiteral(", 10, 10, 10)") : QStringLiteral(", 20, 20, 20)")));
                m.id[QLatin1String(nome) + QLatin1String(tipo)] = preco;
            }
            m.id[QLatin1String(nome)] = modelo;
        }
        BuscaTiposServicos();
    };
    const auto preco = [](Mundo& m, const char* tipo) { return QStringLiteral(" WHERE ID_PrecoContrato=") + n(m.id[QStringLiteral("Parceiro") + QLatin1String(tipo)]); };
    k.muda = [preco](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_PRECOSCONTRATOS SET Valor_Mensalidade=25") + preco(m, "t2")); };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT CodigoServico, Taxa_Adesao, Valor_Mensalidade FROM QVR_PRECOSCONTRATOS "
                                                          "WHERE ID_ModeloContrato=")
                                               + n(m.id[QStringLiteral("Parceiro")]) + QStringLiteral(" ORDER BY CodigoServico")),
                  (QStringList{n(m.id[QStringLiteral("t1")]) + QStringLiteral("|10|12"), n(m.id[QStringLiteral("t2")]) + QStringLiteral("|20|25"),
                               n(m.id[QStringLiteral("t3")]) + QStringLiteral("|0|0")}));
    };
    k.desvios = {
        {"model deleted",
         [](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_MODELOSCONTRATOS WHERE ID_ModeloContrato=") + n(m.id[QStringLiteral("Parceiro")]));
         },
         U("Este modelo de contrato foi excluído por outro usuário: nada foi gravado.")},
        {"price row deleted", [preco](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_PRECOSCONTRATOS") + preco(m, "t1")); },
         U("Os preços deste modelo de contrato foram excluídos por outro usuário: nada foi gravado.")},
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* f = Forms::get<frmModContratos>(QStringLiteral("frmModContratos"));
        ASSERT_NE(f, nullptr);
        f->Form_Activate();
        f->cboModContrato->setCurrentIndex(RetornaModContratoIndex(f, m.id[QStringLiteral("Parceiro")]));
        ASSERT_EQ(f->modeloAtual(), m.id[QStringLiteral("Parceiro")]);
        outra();
        int linha = -1;
        for (int i = 0; i < arrTiposServicos.size(); ++i)
            if (arrTiposServicos[i].IDTipoServico == m.id[QStringLiteral("t1")])
                linha = i;
        ASSERT_GE(linha, 0);
        f->GridPrecos->setRegistroAtual(linha);
        f->txtMensalidade->setText(QStringLiteral("12,00"));
        ASSERT_TRUE(f->AplicaPrecosLinha());
        f->cmdSalvar_Click();
        Forms::unload(QStringLiteral("frmModContratos"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_MODELOSCONTRATOS WHERE ID_ModeloContrato<>{Parceiro}"),
                  QStringLiteral("N:SELECT * FROM QVR_PRECOSCONTRATOS WHERE ID_ModeloContrato<>{Parceiro}")};
    return k;
}

// The export settings of a group's points go to the points the view listed that are still in the
// group: a point another workstation took out of the group meanwhile keeps its settings; a group
// whose listed points are all gone gets nothing, and no success is told.
CasoAcao exportacaoDoGrupo()
{
    CasoAcao k;
    k.acao = QStringLiteral("grupo.exportacao");
    k.semeia = [](Mundo& m) {
        m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, CONTROLLERNAME, ControllerVersion, SERIALNUMBER) VALUES (1, 'GW A', '3001', 101)"));
        for (int p : {1, 2, 3}) {
            m.portal(QStringLiteral("INSERT INTO SUBSTATIONS (SUBSTATIONID, CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE, EXPORTA_DADOS, "
                                    "EXPORTA_BANCO, EXPORTA_TABELA) VALUES (")
                     + n(p) + QStringLiteral(", 1, 'Ponto ") + n(p) + QStringLiteral("', 0, 1, 'velho', 'VELHA')"));
            m.portal(QStringLiteral("INSERT INTO DetalhesPontoMedicao (SubstationID, TipoTarifa) VALUES (") + n(p) + QStringLiteral(", 5)"));
            m.portal(QStringLiteral("INSERT INTO GrandezasOnLine (IDSubstation, IDGrandeza, Valor) VALUES (") + n(p) + QStringLiteral(", 2055, 1)"));
        }
        m.portal(QStringLiteral("INSERT INTO GRUPOS (GROUPSID, GROUPSNAME) VALUES (1, 'Centro'), (2, 'Vizinho')"));
        m.portal(QStringLiteral("INSERT INTO GRUPO (GroupID, SUBSTATIONID) VALUES (1, 1), (1, 2), (2, 3)"));
    };
    const QString exportacao = QStringLiteral("SELECT SUBSTATIONID, EXPORTA_DADOS, EXPORTA_BANCO, EXPORTA_TABELA FROM SUBSTATIONS "
                                              "WHERE SUBSTATIONID IN (1, 2) ORDER BY SUBSTATIONID");
    k.muda = [](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("DELETE FROM GRUPO WHERE GroupID=1 AND SUBSTATIONID=2")); };
    k.confere = [exportacao](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Portal, exportacao), (QStringList{QStringLiteral("1|1|srv|LOJAS"), QStringLiteral("2|1|velho|VELHA")}));
        EXPECT_TRUE(avisado(U("Dados cadastrados com sucesso !!!\r\n1 ponto(s) do grupo foi(ram) excluído(s) ou retirado(s) do grupo por "
                              "outro usuário: nada foi gravado para ele(s).")))
            << mensagensMostradas().toStdString();
    };
    const QString aviso = U("Os pontos deste grupo foram excluídos ou retirados do grupo por outro usuário: nada foi gravado.");
    k.desvios = {
        {"points deleted", [](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("DELETE FROM SUBSTATIONS WHERE SUBSTATIONID IN (1, 2)")); }, aviso},
        {"group emptied", [](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("DELETE FROM GRUPO WHERE GroupID=1")); }, aviso},
    };
    k.age = [](Mundo&, const std::function<void()>& outra) {
        auto* f = Forms::get<frmGrupoKPZ>(QStringLiteral("frmGrupoKPZ"));
        ASSERT_NE(f, nullptr);
        f->DefineGrupo(1);
        ASSERT_EQ(f->Grandezas().size(), 3); // two points and the totals
        f->mnuWebService->trigger();
        f->chkExporta->setChecked(true);
        f->txtBancoDados->setText(QStringLiteral("srv"));
        f->txtTabelaBanco->setText(QStringLiteral("lojas"));
        naPergunta(QStringLiteral("configurar Web Service para este grupo"), outra);
        mensagens::queueAnswer(vbYes);
        f->cmdSalvar->click();
        Forms::unload(QStringLiteral("frmGrupoKPZ"));
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM SUBSTATIONS WHERE SUBSTATIONID=3")};
    return k;
}

// The cost-sharing configuration writes only what the user changed, over the group and its members
// as they stand: another workstation's fee and another member's address stay; a group, a changed
// member or a newly chosen main point taken away meanwhile is told, and nothing of the save is kept.
CasoAcao rateioDoGrupo()
{
    CasoAcao k;
    k.acao = QStringLiteral("rateio.salvar");
    k.semeia = [](Mundo& m) {
        m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, CONTROLLERNAME) VALUES (1, 'GW A')"));
        for (int p : {1, 2, 3, 4})
            m.portal(QStringLiteral("INSERT INTO SUBSTATIONS (SUBSTATIONID, CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE) VALUES (") + n(p)
                     + QStringLiteral(", 1, 'Ponto ") + n(p) + QStringLiteral("', 0)"));
        // Basis 1 with the proportional criterion: main point 3, fee 1,5, ICMS charged.
        m.portal(QStringLiteral("INSERT INTO GRUPOS (GROUPSID, GROUPSNAME, RAT_GrandezaCalculo, RAT_Criterio, RAT_P1, RAT_P2, RAT_P3, RAT_P4, "
                                "RAT_P5, RAT_P6) VALUES (1, 'Centro', 1, 2, 3, 1.5, 0, 0, 1, 0), (2, 'Vizinho', 1, 2, 4, 3, 0, 0, 1, 0)"));
        m.portal(QStringLiteral("INSERT INTO GRUPO (ID, GroupID, SUBSTATIONID, ParticipaRateio, EmailRateio) VALUES (11, 1, 1, 1, 'um@x.com'), "
                                "(12, 1, 2, 0, ''), (13, 1, 3, 1, 'tres@x.com'), (14, 2, 4, 1, 'quatro@x.com')"));
    };
    k.muda = [](Mundo& m) {
        m.outraFaz(Banco::Portal, QStringLiteral("UPDATE GRUPOS SET RAT_P2=2.5 WHERE GROUPSID=1"));
        m.outraFaz(Banco::Portal, QStringLiteral("UPDATE GRUPO SET EmailRateio='outro@x.com' WHERE ID=13"));
    };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT RAT_GrandezaCalculo, RAT_Criterio, RAT_P1, RAT_P2, RAT_P5 FROM GRUPOS WHERE GROUPSID=1")),
                  QStringList{QStringLiteral("1|2|1|2,5|1")});
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT ID, ParticipaRateio, EmailRateio FROM GRUPO WHERE GroupID=1 ORDER BY ID")),
                  (QStringList{QStringLiteral("11|1|um@x.com"), QStringLiteral("12|1|dois@x.com"), QStringLiteral("13|1|outro@x.com")}));
    };
    k.desvios = {
        {"group deleted", [](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("DELETE FROM GRUPOS WHERE GROUPSID=1")); },
         U("Este grupo foi excluído por outro usuário: nada foi gravado.")},
        {"changed member taken out", [](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("DELETE FROM GRUPO WHERE ID=12")); },
         U("O ponto \"GW A (Ponto 2)\" foi retirado deste grupo por outro usuário: nada foi gravado.")},
        {"main point taken out", [](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("DELETE FROM GRUPO WHERE ID=11")); },
         U("O ponto principal escolhido foi retirado deste grupo por outro usuário: nada foi gravado.")},
    };
    k.age = [](Mundo&, const std::function<void()>& outra) {
        naJanelaModal<frmRateioConfig>(
            QStringLiteral("frmRateioConfig"), [](frmRateioConfig* f) { f->RecebeGrupo(1); },
            [&](frmRateioConfig* r) {
                ASSERT_TRUE(QTest::qWaitFor([r] { return r->Pontos().size() == 3; }));
                ASSERT_EQ(r->cboPontoPrincipal->currentData().toLongLong(), 3);
                outra();
                // The first point of the list becomes the main point.
                r->cboPontoPrincipal->setCurrentIndex(0);
                // Member 12 takes part, with its address.
                QTableWidget* g = r->GridEX1;
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(1, 0)).center());
                g->item(1, 3)->setText(QStringLiteral("dois@x.com"));
                QTest::mouseClick(r->cmdSalvar, Qt::LeftButton);
            });
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM GRUPOS WHERE GROUPSID<>1"), QStringLiteral("P:SELECT * FROM GRUPO WHERE GroupID<>1")};
    return k;
}

// The gateway chosen for a point in the picker is written over the point as it stands: the later
// choice wins over another workstation's link and its other change stays; a point deleted meanwhile
// gets nothing and is told.
CasoAcao gatewayDoPonto()
{
    CasoAcao k;
    k.acao = QStringLiteral("manutencao.gateway");
    k.semeia = [](Mundo& m) {
        const long gw = m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, PERDATOTAL, MODEL, SERIALNUMBER, ControllerVersion) "
                                                "VALUES ('Gateway Um', 0, 1, 900, '3300')"));
        m.id[QStringLiteral("novo")] = m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, PERDATOTAL, SERIALNUMBER, ID_CONTRATO, "
                                                               "ID_SAT) VALUES ('loja nova', 0, 950, 0, 0)"));
        m.id[QStringLiteral("outro")] = m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, PERDATOTAL, SERIALNUMBER, ID_CONTRATO, "
                                                                "ID_SAT) VALUES ('Gateway Tres', 0, 970, 0, 0)"));
        m.id[QStringLiteral("ponto")] = m.portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE, SUBDEVICEID) "
                                                                "VALUES (")
                                                 + n(gw) + QStringLiteral(", 'Loja Centro', 1002, 1)"));
        m.portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE) VALUES (") + n(gw)
                 + QStringLiteral(", 'Vizinho', 5)"));
    };
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE SUBSTATIONID=") + n(m.id[QStringLiteral("ponto")]); };
    k.muda = [onde](Mundo& m) {
        m.outraFaz(Banco::Portal, QStringLiteral("UPDATE SUBSTATIONS SET CONTROLLERID=") + n(m.id[QStringLiteral("outro")])
                                      + QStringLiteral(", SUBSTATIONNAME='Loja Centro 2'") + onde(m));
    };
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT CONTROLLERID, SUBSTATIONNAME FROM SUBSTATIONS") + onde(m)),
                  QStringList{n(m.id[QStringLiteral("novo")]) + QStringLiteral("|Loja Centro 2")});
    };
    k.desvios = {excluido(Banco::Portal, QStringLiteral("SUBSTATIONS"), onde, "Este ponto de medição foi excluído por outro usuário: nada foi gravado.")};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        naJanelaModal<frmManutencao>(
            QStringLiteral("frmManutencao"),
            [&](frmManutencao* f) {
                f->SubstationId = m.id[QStringLiteral("ponto")];
                f->lblSubestacao->setText(QStringLiteral("Loja Centro"));
            },
            [&](frmManutencao* j) {
                ASSERT_TRUE(QTest::qWaitFor([j] { return j->ativado(); }));
                noModal(
                    QStringLiteral("frmLocalizaController"),
                    [&](QDialog* p) {
                        auto* picker = static_cast<frmLocalizaController*>(p);
                        ASSERT_TRUE(QTest::qWaitFor([picker] { return picker->windowTitle().startsWith(QStringLiteral("Total")); }));
                        int registro = -1;
                        for (int i = 0; i < picker->linhas().size(); ++i)
                            if (picker->linhas()[i].idController == m.id[QStringLiteral("novo")])
                                registro = i;
                        ASSERT_GE(registro, 0);
                        outra();
                        picker->Escolhe(registro);
                    },
                    [j] { j->entrada(QStringLiteral("mnuLigaGateway"))->trigger(); });
            });
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM SUBSTATIONS WHERE SUBSTATIONID<>{ponto}"), QStringLiteral("P:SELECT * FROM CONTROLLERS")};
    return k;
}

QList<CasoAcao> casos()
{
    return {movimentoExcluido(), contatoExcluido("empresa.contato.excluir"), contatoExcluido("contatos.lista.excluir"),
            empresaExcluida(), usuarioExcluido(), senhaDoUsuario(false), senhaDoUsuario(true),
            empresaBloqueio(), empresaCodigoSAP(),
            entregaDaOrdem(), datasDoGateway(), cobrancaProRata(), contratoExcluido(), passoDoContrato(false),
            passoDoContrato(true), trocaDeCadastro(), passoDaOrdemDeServico(), ordemDeServicoExcluida(), comentarioDaOS(), negociacaoDoContrato(), ordemDeVendaDaOS(), ordemDeVendaDaFatura(),
            serieEconomica(), programacaoGeral(), programacaoRelogio(), defeitosDoGateway(), parametroDatado(), modeloDeContrato(),
            exportacaoDoGrupo(), rateioDoGrupo(), gatewayDoPonto()};
}

class AcoesDuasEstacoes : public ::testing::Test {
protected:
    void SetUp() override
    {
        mensagens::setScripted(true);
        mensagens::clear();
        m_condicoes = arrCondPgto;
        arrCondPgto.clear();
    }
    void TearDown() override
    {
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        arrCondPgto = m_condicoes;
        mensagens::clear();
    }
    // The logged-in user of every case: all rights, an installation with every module.
    static void sessao()
    {
        lngIDUsuario = 1;
        strNomeUsuario = QStringLiteral("Operador");
        strEmailUsuario = QStringLiteral("operador@q.com");
        lngDireitosUsuario = kTodosDireitos;
        lngConfiguracao = 0;
        lngCodigoDonoSessao = 1;
        bolERPBaaN = false;
        bolUsaPasseVip = false;
        bolHabContratos = bolHabContas = bolHabOrdemProducao = bolHabImpressao = true;
        mensagens::clear();
    }

    GuardaEstado estado;
    QVector<CondicaoPagamento> m_condicoes;
};

TEST_F(AcoesDuasEstacoes, WhatAnActionWritesIsComputedFromTheRowsAsStoredWhenItWrites)
{
    for (const CasoAcao& k : casos()) {
        if (!k.muda)
            continue;
        SCOPED_TRACE(k.acao.toStdString());
        Mundo m;
        sessao();
        k.semeia(m);
        const auto antes = leVizinhos(m, k);
        bool agiu = false;
        k.age(m, [&] {
            agiu = true;
            k.muda(m);
        });
        EXPECT_TRUE(agiu) << "the other workstation never acted";
        k.confere(m);
        EXPECT_EQ(leVizinhos(m, k).toStdString(), antes.toStdString());
        Forms::unloadAll();
    }
}

TEST_F(AcoesDuasEstacoes, WhatNoLongerAppliesGetsNothingAndTheUserIsTold)
{
    for (const CasoAcao& k : casos()) {
        for (const Desvio& desvio : k.desvios) {
            SCOPED_TRACE(k.acao.toStdString() + ", " + desvio.nome);
            Mundo m;
            sessao();
            k.semeia(m);
            QMap<QString, QStringList> negocio, portal;
            bool agiu = false;
            k.age(m, [&] {
                agiu = true;
                desvio.outra(m);
                negocio = m.arquivo(Banco::Negocio);
                portal = m.arquivo(Banco::Portal);
            });
            EXPECT_TRUE(agiu) << "the other workstation never acted";
            // Nothing anywhere: no row written, made again or deleted, in either database.
            EXPECT_EQ(diferencas(negocio, m.arquivo(Banco::Negocio)).toStdString(), "");
            EXPECT_EQ(diferencas(portal, m.arquivo(Banco::Portal)).toStdString(), "");
            EXPECT_TRUE(avisado(desvio.aviso)) << desvio.aviso.toStdString() << " -- shown: " << mensagensMostradas().toStdString();
            // Never told as done.
            EXPECT_FALSE(avisado(QStringLiteral("sucesso"))) << mensagensMostradas().toStdString();
            Forms::unloadAll();
        }
    }
}

TEST_F(AcoesDuasEstacoes, EveryCaseNamesAnActionOfTheTableThatAsksForIt)
{
    QMap<QString, QString> tabela;
    for (const AcaoEscrita& a : AcoesDeEscrita())
        tabela.insert(a.id, a.duasEstacoes);
    QStringList nomes;
    for (const CasoAcao& k : casos()) {
        EXPECT_TRUE(tabela.contains(k.acao)) << k.acao.toStdString();
        EXPECT_TRUE(tabela.value(k.acao).isEmpty()) << k.acao.toStdString() << " has a case but the table says why it has none";
        EXPECT_FALSE(nomes.contains(k.acao)) << k.acao.toStdString();
        nomes << k.acao;
        EXPECT_TRUE(k.age && k.semeia && (k.muda || !k.desvios.isEmpty())) << k.acao.toStdString();
        EXPECT_EQ(bool(k.muda), bool(k.confere)) << k.acao.toStdString();
    }
    // Every action of the table is tried here or says why it needs no trial: an action added without
    // either fails, so the next place that writes cannot skip the rule. The actions still open are
    // named here, one by one, until their case is written; one that gets a case or a reason leaves
    // the list.
    const QStringList abertas = {};
    for (const AcaoEscrita& a : AcoesDeEscrita()) {
        const bool coberta = nomes.contains(a.id) || !a.duasEstacoes.trimmed().isEmpty();
        if (abertas.contains(a.id))
            EXPECT_FALSE(coberta) << a.id.toStdString() << " is covered now: take it off the list of open actions";
        else
            EXPECT_TRUE(coberta) << a.id.toStdString() << " has neither a case in this table nor a reason in the table of actions";
    }
    for (const QString& id : abertas)
        EXPECT_TRUE(std::any_of(AcoesDeEscrita().cbegin(), AcoesDeEscrita().cend(), [&](const AcaoEscrita& a) { return a.id == id; }))
            << id.toStdString();
}

} // namespace
