#pragma once
// What the kill-point and the two-workstation tables both do with production orders: the catalogue an
// order is made of, and a delivery typed into the order's editor as a user types it.

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QString>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

#include "core/app/Globals.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "production/frmBaixaOP.h"
#include "production/frmOrdemProducao.h"

namespace acoes {

// Acts on a modal window once it is up; a window that never came up fails the test.
inline void noModal(const QString& nome, const std::function<void(QDialog*)>& acao, const std::function<void()>& abre)
{
    bool rodou = false;
    mensagens::onNextModal(nome, [&](QDialog* d) {
        rodou = true;
        acao(d);
    });
    abre();
    EXPECT_TRUE(rodou) << nome.toStdString();
}

// The payment condition, author "ANA" and product "GW-01" an order is made of; the author's and the
// product's ids go to `id` as "autor" and "produto".
template <class Mundo>
void semeiaCatalogo(Mundo& m)
{
    m.negocio(QStringLiteral("INSERT INTO BaaN_condicao_pgto (id, BaaN_Code, description, days, sap_code) VALUES (1, 'B30', '30 dias', 30, 'Z030')"));
    m.id[QStringLiteral("autor")] = m.negocio(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_STATUS) VALUES ('ANA', 1)"));
    m.id[QStringLiteral("produto")] = m.negocio(QStringLiteral("INSERT INTO QVR_PRODUTOS (COD_QVR_PROD, DESCRICAO_PROD, STATUS, PRECO_PRODUTO_PROD, "
                                                                "PRECO_SERVICO_PROD, IPI_PROD, ISS_PROD) VALUES ('GW-01', 'Gateway', 1, 1000, 250.5, 5, 2)"));
}

// A new order typed into the order's editor as a person types it: the catalogue's product and author
// (semeiaCatalogo) chosen by what they are, whatever they are called now (one not listed is left
// unchosen, as the person would find it), three units and the first payment condition.
template <class Mundo>
void digitaNovaOrdem(Mundo& m, frmOrdemProducao* f)
{
    for (QComboBox* c : {f->cboProduto, f->cboAutor}) {
        const int i = c->findData(int(m.id[c == f->cboProduto ? QStringLiteral("produto") : QStringLiteral("autor")]));
        if (i < 0)
            continue;
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    f->txtQtde->setText(QStringLiteral("3"));
    f->cboCondPgtoOp->setCurrentIndex(0);
}

// What a person chooses in the delivery dialog: the first contract of its list or none, a gateway
// (0: none), and "&Salvar" or "&Cancelar".
struct EscolhaEntrega {
    bool contrato = true;
    long gw = 0;
    bool salva = true;
    // `enquantoDigita` runs before "&Entregar" is pressed, not in the dialog.
    bool antesDeEntregar = false;
    // "Deseja apagar os dados deste gateway ?" answered "yes".
    bool apagaDados = false;
};

// The order's editor opened on order `op` of company `empresa`; "&Entregar" delivers three on
// 10/01/2025 as `escolha` says, answering "no" to wiping a chosen gateway's data
// ("yes" with `escolha.apagaDados`). A contract the dialog
// preselects (the order's VIP pass) is left as it is. `enquantoDigita` runs once the delivery is typed,
// before it is saved or cancelled (or before "&Entregar", as `escolha` says).
inline void entregaNaJanela(long op, long empresa, const EscolhaEntrega& escolha, const std::function<void()>& enquantoDigita = {})
{
    lngContextoTela = ctOrdensProducao;
    auto* f = dynamic_cast<frmOrdemProducao*>(AbreEditorRegistro(aeEditar, op));
    ASSERT_NE(f, nullptr);
    f->RecebeIdEmpresaOP(empresa);
    noModal(
        QStringLiteral("frmOrdemProducao"),
        [&](QDialog*) {
            mensagens::onNextModal(QStringLiteral("frmBaixaOP"), [&](QDialog* d) {
                auto* b = static_cast<frmBaixaOP*>(d);
                (void)QTest::qWaitForWindowActive(b, 2000);
                b->Form_Activate();
                if (b->cboContrato->isEnabled())
                    b->cboContrato->setCurrentIndex(escolha.contrato ? 0 : -1);
                b->lngIdController = escolha.gw;
                b->txtQtdeBaixa->setText(QStringLiteral("3"));
                b->txtDataBaixa->setText(QStringLiteral("10/01/2025"));
                if (enquantoDigita && !escolha.antesDeEntregar)
                    enquantoDigita();
                if (escolha.gw != 0)
                    mensagens::queueAnswer(escolha.apagaDados ? vbYes : vbNo); // "Deseja apagar os dados deste gateway ?"
                (escolha.salva ? b->cmdSalvar : b->cmdCancelar)->click();
            });
            if (enquantoDigita && escolha.antesDeEntregar)
                enquantoDigita();
            ASSERT_TRUE(f->cmdBaixar->isVisible());
            f->cmdBaixar->click();
        },
        [&] { f->exec(); });
    Forms::unload(QStringLiteral("frmOrdemProducao"));
}

// The same, delivering three to the first contract of the list with gateway `gw`.
inline void entregaTres(long op, long empresa, long gw, const std::function<void()>& enquantoDigita = {})
{
    entregaNaJanela(op, empresa, {true, gw, true}, enquantoDigita);
}

} // namespace acoes
