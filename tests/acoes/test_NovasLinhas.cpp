// The table of new rows: every place under src/ that adds a row for a key an opener handed (the company
// a movement, a contract, an order or a contact is added for; the contract, invoice, point or order the
// row hangs on), drawn from the sources (`InsercoesPorChave`), with the case whose second workstation
// deletes the row the key names while the window is up: an action of the table of actions with such a
// deviation (test_AcoesDuasEstacoes runs it: nothing written, the user told), or the editors' table,
// whose every editor is tried with its record deleted meanwhile (tests/shell/test_RegravacaoEditores.cpp).
// The check fails on a place the table does not hold, on an entry whose place is gone, and on an entry
// whose case no longer deletes anything.
#include "CasosAcoes.h"
#include "EditoresNoMundo.h"
#include "InventarioEscritas.h"

#include "core/forms/FormRegistry.h"

#include <gtest/gtest.h>

namespace {

using namespace acoes;

// Place -> the case that deletes the row its key names (NomeDoCaso, or "Editores: <form>").
const QMap<QString, QString>& novasLinhas()
{
    static const QMap<QString, QString> r = {
        {QStringLiteral("billing/accounts/frmNovaTransacao.cpp:frmNovaTransacao::cmdSalvar_Click"),
         QStringLiteral("CasosCobranca: contas.movimento.salvar [por billing/accounts/frmContasCorrentes.cpp:frmContasCorrentes::cmdIncluir_Click]")},
        {QStringLiteral("billing/invoices/frmFatContrato.cpp:frmFatContrato::PoeFatContNaCC"), QStringLiteral("CasosCobranca: fatcontrato.conta")},
        {QStringLiteral("billing/invoices/frmFatContrato.cpp:frmFatContrato::cmdBaaN_Click"), QStringLiteral("CasosCobranca: fatcontrato.ov")},
        {QStringLiteral("billing/invoices/frmFatContrato.cpp:frmFatContrato::cmdExcluir_Click"), QStringLiteral("CasosCobranca: fatcontrato.excluir")},
        {QStringLiteral("billing/invoices/frmFatContrato.cpp:frmFatContrato::cmdSalvar_Click"), QStringLiteral("Editores: frmFatContrato")},
        {QStringLiteral("contracts/franchise/frmContratoAnexo.cpp:frmContratoAnexo::cmdSalvar_Click"),
         QStringLiteral("CasosContratos: contrato.anexo.salvar [por contracts/registry/frmContratos.cpp:frmContratos::cmdContAnexos_Click]")},
        {QStringLiteral("contracts/franchise/frmContratoFranquia.cpp:frmContratoFranquia::cmdSalvar_Click"),
         QStringLiteral("CasosContratos: contrato.franquia.salvar [por contracts/registry/frmContratos.cpp:frmContratos::cmdContFranquia_Click]")},
        {QStringLiteral("contracts/monitoring/frmContratoMonit.cpp:frmContratoMonit::cmdSalvar_Click"),
         QStringLiteral("CasosContratos: contrato.monit.salvar [por contracts/registry/frmContratos.cpp:frmContratos::cmdContMonitoracao_Click]")},
        {QStringLiteral("contracts/registry/frmNegociaContrato.cpp:frmNegociaContrato::cmdSalvar_Click"), QStringLiteral("CasosContratos: contrato.negocia")},
        {QStringLiteral("customers/records/frmContatos.cpp:frmContatos::AplicaTransferencia"), QStringLiteral("CasosEmpresas: contato.salvar")},
        {QStringLiteral("customers/records/frmContatos.cpp:frmContatos::Salvar_Dados_Contatos"),
         QStringLiteral("CasosEmpresas: contato.salvar [por customers/records/frmEmpresasEdit.cpp:frmEmpresasEdit::cmdNovoContato_Click]")},
        {QStringLiteral("customers/records/frmContatos.cpp:frmContatos::cmdSalvar_Click"),
         QStringLiteral("CasosEmpresas: contato.salvar [por customers/records/frmEmpresasEdit.cpp:frmEmpresasEdit::cmdNovoContato_Click]")},
        {QStringLiteral("portal/points/frmIntFaturas.cpp:frmIntFaturas::cmdGravar_Click"), QStringLiteral("CasosPortalPontos: pontos.fatura")},
        {QStringLiteral("production/frmOrdemProducao.cpp:frmOrdemProducao::desfazPasseVIP"),
         QStringLiteral("CasosProducao: producao.entregar {passe VIP cancelado}")},
        {QStringLiteral("production/frmOrdemProducao.cpp:frmOrdemProducao::registraEntrega"), QStringLiteral("CasosProducao: producao.entregar")},
        {QStringLiteral("sales/frmOferta.cpp:frmOferta::cmdIncluiComentario_Click"), QStringLiteral("CasosVendas: oferta.arquivo")},
        {QStringLiteral("sales/frmOferta.cpp:frmOferta::salva"), QStringLiteral("Editores: frmOferta")},
        {QStringLiteral("service/frmOrdemServico.cpp:frmOrdemServico::cmdFaturar_Click"), QStringLiteral("CasosServico: os.faturar")},
        {QStringLiteral("service/frmOrdemServico.cpp:frmOrdemServico::cmdIncluiComentario_Click"), QStringLiteral("CasosServico: os.comentario")},
        {QStringLiteral("service/frmOrdemServico.cpp:frmOrdemServico::gravaExistente"), QStringLiteral("Editores: frmOrdemServico")},
        {QStringLiteral("service/frmOrdemServico.cpp:frmOrdemServico::insereNova"),
         QStringLiteral("CasosServico: os.salvar [por service/frmSATs.cpp:frmSATs::AbreEditor]")},
        {QStringLiteral("service/frmOrdemServico.cpp:frmOrdemServico::lancaNaConta"), QStringLiteral("CasosServico: os.faturar")},
        {QStringLiteral("shell/frmUsuarios.cpp:frmUsuarios::cmdSalvar_Click"), QStringLiteral("CasosUsuarios: usuarios.salvar")},
    };
    return r;
}

// The places no case deletes the keyed row of yet, each with why; one that gets its case leaves the list.
const QMap<QString, QString>& novasLinhasAbertas()
{
    static const QMap<QString, QString> r = {
    };
    return r;
}

TEST(NovasLinhas, EveryPlaceThatAddsARowForAHandedKeyHasTheCaseThatDeletesThatRow)
{
    const QStringList lugares = InsercoesPorChave(RaizFontes(), Forms::registered());
    for (const QString& l : lugares)
        EXPECT_TRUE(novasLinhas().contains(l) != novasLinhasAbertas().contains(l))
            << l.toStdString() << " adds a row for a key its opener handed: name the case whose other workstation deletes that row";
    for (const QString& l : novasLinhas().keys() + novasLinhasAbertas().keys())
        EXPECT_TRUE(lugares.contains(l)) << l.toStdString() << " adds no row for a handed key any more: take it off the table";

    QMap<QString, const CasoAcao*> casos;
    const QList<CasoAcao> todos = CasosDeAcoes();
    for (const CasoAcao& k : todos)
        casos.insert(NomeDoCaso(k), &k);
    for (auto it = novasLinhas().cbegin(); it != novasLinhas().cend(); ++it) {
        if (it.value().startsWith(QLatin1String("Editores: "))) {
            EXPECT_TRUE(editores::EditoresDaTabela().contains(it.value().mid(10))) << it.value().toStdString();
            continue;
        }
        const CasoAcao* k = casos.value(it.value());
        ASSERT_NE(k, nullptr) << it.key().toStdString() << ": no case " << it.value().toStdString();
        EXPECT_TRUE(std::any_of(k->desvios.cbegin(), k->desvios.cend(), [](const Desvio& d) { return d.aviso.contains(QString::fromUtf8("excluíd")); }))
            << it.value().toStdString() << " deletes no row while the window is up";
    }
}

} // namespace
