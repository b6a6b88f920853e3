// The two-workstation rule over the table of actions (tests/support/InventarioEscritas.h). Each action
// is tried as people meet it: the window is opened on rows among neighbours, a second connection on the
// same database (another workstation) changes the rows the action depends on, or deletes them, then
// the user acts. What the action writes must be computed from the rows as stored when it writes (read
// inside its transaction, or guarded in its WHERE clause by what it relied on, the rows counted); a row
// gone, or changed so that the action no longer applies, gets nothing written anywhere, in either
// database, and the user is told (never while a transaction is open: the test main fails a box shown
// inside one); the neighbours stay as they were. Every action of the table has its case here, or says
// in the table why it has none.
#include "GuardaEstado.h"
#include "InventarioEscritas.h"
#include "TestDatabases.h"

#include "billing/accounts/frmContasCorrentes.h"
#include "billing/accounts/frmNovaTransacao.h"
#include "billing/invoices/modCondPgto.h"
#include "core/app/Globals.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/ListaGridModel.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "shell/modDireitos.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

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

// A modal form opened by `abre`, with `acao` run while it is up.
void noModal(const QString& nome, const std::function<void(QDialog*)>& acao, const std::function<void()>& abre)
{
    bool rodou = false;
    mensagens::onNextModal(nome, [&](QDialog* d) {
        rodou = true;
        acao(d);
    });
    abre();
    EXPECT_TRUE(rodou) << nome.toStdString();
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

QList<CasoAcao> casos()
{
    return {movimentoExcluido()};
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
        k.age(m, [&] { k.muda(m); });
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
            k.age(m, [&] {
                desvio.outra(m);
                negocio = m.arquivo(Banco::Negocio);
                portal = m.arquivo(Banco::Portal);
            });
            // Nothing anywhere: no row written, made again or deleted, in either database.
            EXPECT_EQ(m.arquivo(Banco::Negocio), negocio);
            EXPECT_EQ(m.arquivo(Banco::Portal), portal);
            EXPECT_TRUE(avisado(desvio.aviso)) << desvio.aviso.toStdString() << " -- shown: " << mensagensMostradas().toStdString();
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
}

} // namespace
