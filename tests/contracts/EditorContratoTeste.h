#pragma once
// Fixture of the contract-editor tests (monitoring, franchise, annex, special services) and of the
// company contracts window: the registry fixture with a user holding every right, scripted messages, the two service types
// ("Telemedição com gateway" = 1, "Relatório mensal" = 2), contract rows written from a column list
// with a test's overrides, counts and portal reads, and a stored contract opened through its loader.
#include "AuxiliaresDeTeste.h"
#include "TeclasDigitadas.h"
#include "registry/ContratosTeste.h"
#include "Despejo.h"

#include "GuardaEstado.h"
#include "contracts/registry/frmEntrega.h"
#include "contracts/registry/modTiposServicos.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "shell/modDireitos.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QList>
#include <functional>
#include <ostream>


// Amounts as people type them into a money or percentage box, key by key, with the number each is and
// how a total shows it.
struct ValorDigitado {
    const char* digitado;
    double valor;
    const char* exibido;
};
inline constexpr ValorDigitado kValoresDigitados[] = {
    {"1.500,00", 1500, "1.500,00"}, {"1500", 1500, "1.500,00"}, {"1500,5", 1500.5, "1.500,50"}, {"0,99", 0.99, "0,99"}};

// Answers the gateway-delivery dialog, when it opens, with `data` and OK.
inline void RespondeEntrega(const QString& data)
{
    mensagens::onNextModal(QStringLiteral("frmEntrega"), [data](QDialog* d) {
        auto* e = qobject_cast<frmEntrega*>(d);
        ASSERT_TRUE(e);
        e->caixaData->setText(data);
        e->cmdOk_Click();
    });
}

class EditorContratoTeste : public ContratosTeste {
protected:
    void SetUp() override
    {
        lngIDUsuario = 1;
        lngDireitosUsuario = kTodosDireitos;
        bolModoDiscreto = false;
        mensagens::setScripted(true);
        mensagens::clear();
    }
    void TearDown() override
    {
        Forms::unloadAll();
        mensagens::setScripted(false);
    }

    // The two service types; the test reads them into the program's list (BuscaTiposServicos) once
    // its price rows are in.
    void insereTiposServicos()
    {
        auto& c = dbs.business();
        ASSERT_TRUE(c.execute(QString::fromUtf8("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico) VALUES ('Telemedição com gateway')")));
        ASSERT_TRUE(c.execute(QString::fromUtf8("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico) VALUES ('Relatório mensal')")));
    }

    // A QVR_CONTRATOS row from `base`, each of `extra` replacing the column of its name or added.
    using ColunasContrato = QList<std::pair<const char*, QString>>;
    long contratoComColunas(ColunasContrato base, Colunas extra)
    {
        for (const auto& e : extra) {
            bool trocou = false;
            for (auto& k : base)
                if (qstrcmp(k.first, e.first) == 0) {
                    k.second = e.second;
                    trocou = true;
                }
            if (!trocou)
                base.append(e);
        }
        QStringList nomes, valores;
        for (const auto& [nome, v] : base) {
            nomes << QString::fromLatin1(nome);
            valores << v;
        }
        auto& c = dbs.business();
        c.clearErrors();
        EXPECT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_CONTRATOS (") + nomes.join(u',') + QStringLiteral(") VALUES (")
                              + valores.join(u',') + u')'))
            << c.errors().join(u' ').toStdString();
        return long(c.lastInsertId());
    }

    long conta(const QString& sql) { return long(valor(sql).toLongLong()); }

    QString contratos() { return despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS ORDER BY ID_CONTRATO")); }
    // The numbers reserved for new rows, as stored.
    QString reservas()
    {
        return despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_NUMEROS_CONTRATOS ORDER BY NUM_CONTRATO_CONT, NUM_ANEXO_CONT"));
    }
    QString contrato(long id)
    {
        return despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id));
    }
    // What the saves write besides the row: invoice rows, service orders, account movements, the
    // portal's gateways (their link included) and the occurrences.
    QString relacionados()
    {
        return despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_FATCONTRATOS ORDER BY 1")) + u'|'
            + despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_SERVICOS ORDER BY 1")) + u'|'
            + despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTAS_CORRENTES ORDER BY 1")) + u'|'
            + despejo(dbs.portal(), QStringLiteral("SELECT * FROM OCORRENCIAS ORDER BY 1")) + u'|'
            + despejo(dbs.portal(), QStringLiteral("SELECT * FROM GRUPO ORDER BY 1")) + u'|'
            + despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS ORDER BY CONTROLLERID")) + u'|'
            + despejo(dbs.portal(), QStringLiteral("SELECT * FROM SUBSTATIONS ORDER BY 1"));
    }
    QVariant portal(const QString& sql)
    {
        auto rs = dbs.portal().openRecordset(sql);
        return rs->eof() ? QVariant() : rs->field(0).value();
    }

    // Runs `carrega` (a loader) and, inside the editor's modal show, activates it and runs `acao`.
    // Whether the editor was shown; it is unloaded afterwards either way.
    template <class Editor>
    bool abreNoEditor(const QString& nome, const std::function<void()>& carrega, const std::function<void(Editor*)>& acao)
    {
        bool mostrou = false;
        mensagens::onNextModal(nome, [&](QDialog* d) {
            mostrou = true;
            auto* f = qobject_cast<Editor*>(d);
            f->Form_Activate();
            acao(f);
        });
        carrega();
        if (!mostrou)
            mensagens::clear();
        EXPECT_FALSE(Forms::isLoaded(nome));
        return mostrou;
    }

    GuardaEstado estado;
};
