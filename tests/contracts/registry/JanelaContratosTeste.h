#pragma once
// Fixture of the company contracts window tests: two companies (Acme with monitoring, demonstration,
// rescinded and franchise rows with annexes; Beta with one row installed at Acme and one of its own)
// and a logged-in user with all rights.
#include "../EditorContratoTeste.h"

#include "contracts/registry/frmContratos.h"
#include "contracts/registry/modContratos.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/grid/ListaGrid.h"
#include "shell/modDireitos.h"
#include "core/text/Runtime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class JanelaContratosTeste : public EditorContratoTeste {
protected:
    void SetUp() override
    {
        EditorContratoTeste::SetUp();
        auto& c = dbs.business();
        ASSERT_TRUE(c.execute(QString::fromUtf8(
            "INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_CNPJ, EMP_IE, EMP_Telefone, EMP_Fax, "
            "EMP_Cidade, EMP_Estado) VALUES ('Acme Medições Ltda', ' Acme ', '011.222.333/0001-81', '123.456', "
            "'(11) 3333.4444', '(11) 3333.5555', 'Campinas', 'SP')")));
        acme = long(c.lastInsertId());
        ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia) VALUES ('Beta SA', 'Beta')")));
        beta = long(c.lastInsertId());

        const QDateTime agora = rt::Now();
        const QString inicio = sqlData(agora.addYears(-1)), fim = sqlData(agora.addYears(1));
        const QString aberta = sqlData(rt::DataHora(QDate(2030, 1, 1)));
        const QString a = n(acme), b = n(beta);
        // 42: monitoring, running, billed recently though its status was never set.
        insere({{"NUM_CONTRATO_CONT", "42"}, {"TIPO_CONTRATO", "0"}, {"IDEMPRESA_CONT", a}, {"IDEMPRESA_INST", a},
                {"DATA_INICIO_CONT", sqlData(rt::DataHora(QDate(2024, 3, 1)))}, {"DATA_FINAL_CONT", fim},
                {"DATA_RESCISAO_CONT", aberta}, {"TOTAL_MENSAL_REAJ", "150.567"}, {"PASSEVIP_ATIVO", "1"},
                {"DATA_ULT_FATURA", sqlData(rt::DataHora(QDate(2025, 5, 1)))}, {"FAT_ULT3MESES", "150"},
                {"DESCRICAO_CONT", "'  Monitoração Matriz '"}, {"CONTROLLERID", "501"}});
        // 43: rescinded yesterday.
        insere({{"NUM_CONTRATO_CONT", "43"}, {"TIPO_CONTRATO", "0"}, {"IDEMPRESA_CONT", a}, {"DATA_INICIO_CONT", inicio},
                {"DATA_FINAL_CONT", fim}, {"DATA_RESCISAO_CONT", sqlData(agora.addDays(-1))}, {"TOTAL_MENSAL_REAJ", "80"}});
        // 44: in a 30-day demonstration started 10 days ago.
        insere({{"NUM_CONTRATO_CONT", "44"}, {"TIPO_CONTRATO", "0"}, {"IDEMPRESA_CONT", a},
                {"DATA_INICIO_CONT", sqlData(agora.addDays(-10))}, {"Dias_Demonstracao", "30"}, {"DATA_FINAL_CONT", fim},
                {"DATA_RESCISAO_CONT", aberta}, {"TOTAL_MENSAL_REAJ", "99"}, {"STATUS_COBRANCA", "2"}});
        // 120: current franchise contract, payment late; its annex 3 and an end-passed annex 1.
        insere({{"NUM_CONTRATO_CONT", "120"}, {"TIPO_CONTRATO", "1"}, {"IDEMPRESA_CONT", a}, {"DATA_INICIO_CONT", inicio},
                {"DATA_FINAL_CONT", fim}, {"DATA_RESCISAO_CONT", aberta}, {"BLOQUEIO", "2"}, {"Modelo_Contrato", "6"},
                {"INDICE_REAJUSTE_CONT", "2"}, {"FREQUENCIA_REAJUSTE_CONT", "3"}, {"PROFORMA", "1"}});
        insere({{"NUM_CONTRATO_CONT", "120"}, {"NUM_ANEXO_CONT", "3"}, {"TIPO_CONTRATO", "2"}, {"IDEMPRESA_CONT", a},
                {"DATA_INICIO_CONT", inicio}, {"DATA_FINAL_CONT", fim}, {"DATA_RESCISAO_CONT", aberta},
                {"TOTAL_MENSAL_REAJ", "100"}, {"BLOQUEIO", "8"}, {"STATUS_COBRANCA", "1"}});
        insere({{"NUM_CONTRATO_CONT", "120"}, {"NUM_ANEXO_CONT", "1"}, {"TIPO_CONTRATO", "2"}, {"IDEMPRESA_CONT", a},
                {"DATA_INICIO_CONT", inicio}, {"DATA_FINAL_CONT", sqlData(agora.addDays(-5))}, {"DATA_RESCISAO_CONT", aberta},
                {"TOTAL_MENSAL_REAJ", "10"}});
        // 50: Beta's contract installed at Acme, annex 7.
        insere({{"NUM_CONTRATO_CONT", "50"}, {"NUM_ANEXO_CONT", "7"}, {"TIPO_CONTRATO", "2"}, {"IDEMPRESA_CONT", b},
                {"IDEMPRESA_INST", a}, {"DATA_INICIO_CONT", inicio}, {"DATA_FINAL_CONT", fim},
                {"DATA_RESCISAO_CONT", aberta}, {"TOTAL_MENSAL_REAJ", "5"}});
        // 60: Beta alone.
        insere({{"NUM_CONTRATO_CONT", "60"}, {"TIPO_CONTRATO", "0"}, {"IDEMPRESA_CONT", b}, {"IDEMPRESA_INST", b},
                {"DATA_RESCISAO_CONT", aberta}, {"TOTAL_MENSAL_REAJ", "1"}});
    }
    frmContratos* abre(long empresa)
    {
        auto* f = Forms::get<frmContratos>(QStringLiteral("frmContratos"));
        f->RecebeIdEmpresaContratos(empresa);
        f->Form_Activate();
        return f;
    }

    // The displayed cells of the record of contract/annex, by column.
    static QStringList linha(frmContratos* f, long numero, long anexo)
    {
        for (int r = 0; r < f->linhas().size(); ++r) {
            if (f->linhas()[r].NumContrato == numero && f->linhas()[r].NumAnexo == anexo) {
                QStringList t;
                for (int c = 0; c < f->grid()->numeroColunas(); ++c)
                    t << f->grid()->modelo()->texto(r, c);
                return t;
            }
        }
        return {};
    }

    // Row key of contract/annex.
    long idDe(long numero, long anexo)
    {
        return long(valor(QStringLiteral("SELECT ID_CONTRATO FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=") + n(numero)
                          + QStringLiteral(" AND NUM_ANEXO_CONT=") + n(anexo))
                        .toLongLong());
    }

    long acme = 0, beta = 0;
};
