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

// The order's editor opened on order `op` of company `empresa`; "&Entregar" delivers three on
// 10/01/2025 to the first contract of the list with gateway `gw`, answering "no" to wiping the
// gateway's data (or "yes" with `apagaDados`). `enquantoDigita` runs once the delivery is typed, before
// it is saved.
inline void entregaTres(long op, long empresa, long gw, const std::function<void()>& enquantoDigita = {}, bool apagaDados = false)
{
    lngContextoTela = ctOrdensProducao;
    AbreEditorRegistro(aeEditar, op);
    auto* f = qobject_cast<frmOrdemProducao*>(Forms::find(QStringLiteral("frmOrdemProducao")));
    ASSERT_NE(f, nullptr);
    f->RecebeIdEmpresaOP(empresa);
    noModal(
        QStringLiteral("frmOrdemProducao"),
        [&](QDialog*) {
            mensagens::onNextModal(QStringLiteral("frmBaixaOP"), [&](QDialog* d) {
                auto* b = static_cast<frmBaixaOP*>(d);
                (void)QTest::qWaitForWindowActive(b, 2000);
                b->Form_Activate();
                b->cboContrato->setCurrentIndex(0);
                b->lngIdController = gw;
                b->txtQtdeBaixa->setText(QStringLiteral("3"));
                b->txtDataBaixa->setText(QStringLiteral("10/01/2025"));
                if (enquantoDigita)
                    enquantoDigita();
                mensagens::queueAnswer(apagaDados ? vbYes : vbNo); // "Deseja apagar os dados deste gateway ?"
                b->cmdSalvar->click();
            });
            ASSERT_TRUE(f->cmdBaixar->isVisible());
            f->cmdBaixar->click();
        },
        [&] { f->exec(); });
    Forms::unload(QStringLiteral("frmOrdemProducao"));
}

} // namespace acoes
