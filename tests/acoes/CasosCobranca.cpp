// The cases of the rules over the table of actions (CasosAcoes.h): billing: current-account movements and the contract invoice's sales order.
#include "CasosAcoes.h"

namespace {

using namespace acoes;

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

QList<CasoAcao> casos()
{
    return {movimentoExcluido(), ordemDeVendaDaFatura()};
}

} // namespace

REGISTRA_CASOS_ACOES(casos);
