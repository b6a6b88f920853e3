#pragma once
// The databases of one case of the rules over the program's actions and saves (tests/acoes), with
// another workstation's connections on them and the ids of what was seeded, by name.
#include "ArquivoBanco.h"
#include "TestDatabases.h"
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/forms/Mensagens.h"
#include "core/text/modLiterais.h"
#include "shell/modDireitos.h"

#include <QDir>
#include <QMap>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace acoes {

enum class Banco { Negocio, Portal };

// The logged-in user of every case and editor (`nome`, `email`): all rights, an installation with every
// module.
inline void sessaoDosCasos(const QString& nome = QStringLiteral("Operador"), const QString& email = QStringLiteral("operador@q.com"))
{
    lngIDUsuario = 1;
    strNomeUsuario = nome;
    strEmailUsuario = email;
    lngDireitosUsuario = kTodosDireitos;
    lngConfiguracao = 0;
    lngCodigoDonoSessao = 1;
    bolERPBaaN = false;
    bolUsaPasseVip = false;
    bolHabContratos = bolHabContas = bolHabOrdemProducao = bolHabImpressao = true;
    mensagens::clear();
}

// Every table of an embedded database file, each row as text, read straight from the file (the audit
// table of the program's own writes left out: a guarded statement that changed no row is audited too).
inline QMap<QString, QStringList> conteudo(const QString& arquivo)
{
    QMap<QString, QStringList> r;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(arquivo.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << arquivo.toStdString();
        return r;
    }
    sqlite3_stmt* st = nullptr;
    for (const QString& t : TabelasDoBanco(h)) {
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

    // Closes every connection of the world, the program's and the other workstation's.
    void fecha()
    {
        outra.close();
        outraPortal.close();
        dbs.fecha();
    }
    // The files of `pasta` (a folder another world's databases were closed in) in place of this world's,
    // its connections and the other workstation's opened again on them.
    void copiaDe(const QString& pasta)
    {
        outra.close();
        outraPortal.close();
        dbs.copiaDe(pasta);
        outra.open(dbs.connectionString(QStringLiteral("business")));
        outraPortal.open(dbs.connectionString(QStringLiteral("portal")));
        EXPECT_TRUE(outra.isOpen() && outraPortal.isOpen());
    }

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
                       + QString::number(id.value(QStringLiteral("grupo"))) + QStringLiteral(", '70211')"));
    }

    long contato(long idEmpresa, const QString& nome, bool principal = false)
    {
        return negocio(QStringLiteral("INSERT INTO QVR_CONTATOS (IDEMPRESA, CONT_NOME, CONT_TELEFONE, CONT_EMAIL, CONT_PRINCIPAL) VALUES (")
                       + QString::number(idEmpresa) + QStringLiteral(", ") + SqlQuote(nome) + QStringLiteral(", '(11) 2222-1111', 'c@q.com', ")
                       + (principal ? u'1' : u'0') + u')');
    }

    TestDatabases dbs;
    db::Connection outra, outraPortal;
    QMap<QString, long> id;
};

} // namespace acoes
