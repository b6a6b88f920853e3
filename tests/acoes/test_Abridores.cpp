// The table of openers: every place under src/ that opens a window and hands it something besides
// opening it (tests/support/InventarioEscritas.h, `AbridoresDeJanelas`), with what it hands and why the
// window's writes may rely on it. A value handed beyond a key is a road into the window that the rules
// drawn from the data take through the opener (a case with `CasoAcao::caminho`): the opener reads
// first, another workstation acts, then the window opens through it. So is a key the opened window
// writes from (a statement it writes names it, or a rule it applies works on its row's relations): which
// keys those are is drawn from the sources (`ChavesEscritas`), never classed here, and such an opener is
// a road some case takes (an action's `caminho`, or an editor's of the editors' table), where the
// stale-window rule's second workstation deletes the keyed row and moves it to another owner. The check
// fails on an opener the table does not hold, on one that hands something the table does not say, on
// an entry whose opener is gone, on an opener classed as handing keys only whose window writes from
// one, and on a road without its case.
#include "CasosAcoes.h"
#include "EditoresNoMundo.h"
#include "InventarioEscritas.h"

#include "core/forms/FormRegistry.h"

#include <QFile>
#include <QTemporaryDir>

#include <iostream>

#include <gtest/gtest.h>

namespace {

using namespace acoes;

const char* const kChaves =
    "hands keys only (a record's id, its company, contract, gateway or group, the editor's action, the opener's own name, a "
    "connection) and what the window only shows: where the window writes from one of them (ChavesEscritas), the opener is a "
    "road a case takes";
const char* const kSemEscrita =
    "the window it opens writes nothing from what it is handed: a picker that answers its opener, a prompt, a search, a "
    "calculator, a report or history, an e-mail or SMS its user writes, the wait box";
const char* const kLeCaixas =
    "reads the boxes of a window already open on its record (a printed sheet, the ERP hand-over of what an editor shows): it "
    "hands on what that window shows, and hands it nothing";
const char* const kCarregador = "the window's own loader: fills it from the rows it reads itself";
const char* const kInstantaneo =
    "fills a record editor's boxes from its list's copy: the editor keeps them as its snapshot and its save writes only the "
    "columns its user changed (RegravaRegistro), so a value another workstation changed meanwhile is never written back; the "
    "editors' table tries the editor opened as its list opens it";
const char* const kNovo =
    "opens an editor on a new record with what it is made of (the number reserved for it, the company, the defaults): its save "
    "creates new rows, and what it was handed is its user's input from then on";
const char* const kCaminho = "hands values beyond a key that the window's write relies on: a road the rules take (CasoAcao::caminho)";

struct Entrada {
    const char* lugar;
    const char* entrega;
    const char* porque;
};

const QList<Entrada>& tabela()
{
    static const QList<Entrada> r = {
        {"billing/accounts/frmContasCorrentes.cpp:frmContasCorrentes::abreLinha", "RecebeIdMovCC, box cboTipo, box txtDataFatura, box txtDescricao, box txtDetalhes, box txtNumAnexo, box txtNumContrato, box txtValor, member lngIDEmpresaTR, property lngIDSAT", kInstantaneo},
        {"billing/accounts/frmContasCorrentes.cpp:frmContasCorrentes::cmdEmail_Click", "box txtAssunto, box txtDestinatario, box txtDetalhes", kSemEscrita},
        {"billing/accounts/frmContasCorrentes.cpp:frmContasCorrentes::cmdFechaConta_Click", "box txtDataFatura, box txtDescricao, box txtDetalhes, box txtNumAnexo, box txtNumContrato, box txtNumFatura, box txtPerFinal, box txtPerInicial, box txtValorFatura, box txtValorNominal, property IDEmpresaFC, property IDFatContrato", kChaves},
        {"billing/accounts/frmContasCorrentes.cpp:frmContasCorrentes::cmdIncluir_Click", "RecebeIdMovCC, box cboTipo, box txtDataFatura, box txtValor, member lngIDEmpresaTR", kNovo},
        {"billing/accounts/frmFaturaOP.cpp:REGISTRA_EDITOR", "DefineAcaoOP", kChaves},
        {"billing/accounts/frmFaturaOP.cpp:frmFaturaOP::cmdFaturar_Click", "RecebeDataRescisao", kSemEscrita},
        {"billing/accounts/modOVBaaN.cpp:GeraOVBaaN", "box cboCondPgto, box lblNumContrato, box txtContrato, box txtDataFatura, box txtNumContrato, box txtNumero, box txtOVL1, box txtOVL2, box txtOVL3, box txtPedidoCliente, box txtRefA, box txtRefB, box txtValor, box txtValorFatura, box txtVencto", kLeCaixas},
        {"billing/invoices/frmFatContrato.cpp:frmFatContrato::enviaEmails", "box txtAssunto, box txtDestinatario, box txtDetalhes", kSemEscrita},
        {"billing/invoices/frmFaturasEmit.cpp:frmFaturasEmit::AbreFaturaOP", "RecebeIdEmpresaOP", kChaves},
        {"billing/invoices/frmFaturasEmit.cpp:frmFaturasEmit::AbreRegistro", "RecebeEmpresa, property bolFaturar, property lngIDSAT", kCaminho},
        {"billing/invoices/frmHistFaturas.cpp:ExibeFormHistFaturas", "RecebeContrato, RecebeEmpresa", kChaves},
        {"billing/invoices/frmHistFaturas.cpp:frmHistFaturas::GridEX1_DblClick", "property lngIDEmpresaSAT, property lngIDSAT", kChaves},
        {"billing/invoices/modCarregaFatContrato.cpp:AbreFatContratoNoEditor", "CarregaDadosFatContrato, property IDEmpresaFC, property IDFatContrato", kCarregador},
        {"contracts/franchise/frmContratoAnexo.cpp:frmContratoAnexo::abreFaturas", "RecebeEmpresa, RecebeParametros", kChaves},
        {"contracts/franchise/frmContratoAnexo.cpp:frmContratoAnexo::cmdReajuste_Click", "RecebeDadosReajuste", kSemEscrita},
        {"contracts/franchise/frmContratoFranquia.cpp:frmContratoFranquia::cmdModelo_Click", "box cboModContrato", kChaves},
        {"contracts/franchise/frmContratoFranquia.cpp:frmContratoFranquia::cmdSalvar_Click", "CriaFranquia", kChaves},
        {"contracts/franchise/frmContratoServico.cpp:frmContratoServico::cmdPagtos_Click", "RecebeEmpresa, RecebeParametros", kChaves},
        {"contracts/monitoring/frmContratoMonit.cpp:frmContratoMonit::cmdPagtos_Click", "RecebeContrato, RecebeEmpresa", kChaves},
        {"contracts/monitoring/frmContratoMonit.cpp:frmContratoMonit::cmdReajuste_Click", "RecebeDadosReajuste", kSemEscrita},
        {"contracts/monitoring/frmContratoMonit.cpp:frmContratoMonit::lblControlador_DblClick", "RecebeIDContrato, RecebeIdController", kCaminho},
        {"contracts/registry/frmContratos.cpp:frmContratos::cmdContAnexos_Click", "DefineAcaoCA, RecebeIdEmpresaContAnexo, box lblControlador, box txtNumAnexo, box txtNumContrato, property ModeloContrato, property lngIdController, property lngIdControllerOriginal", kCaminho},
        {"contracts/registry/frmContratos.cpp:frmContratos::cmdContFranquia_Click", "DefineAcaoCF, RecebeIdEmpresaContFranquia, box txtNumContrato", kNovo},
        {"contracts/registry/frmContratos.cpp:frmContratos::cmdContMonitoracao_Click", "DefineAcaoCM, RecebeIdEmpresaContMonit, box lblControlador, box txtNumContrato, property lngIdController, property lngIdControllerOriginal", kNovo},
        {"contracts/registry/frmContratos.cpp:frmContratos::cmdServicos_Click", "DefineAcaoCS, RecebeIdEmpresaContServico, box txtNumAnexo, box txtNumContrato", kCaminho},
        {"contracts/registry/frmContratos.cpp:frmContratos::cmdTrocaGW_Click", "property IDEmpresa", kChaves},
        {"contracts/registry/frmContratos.cpp:frmContratos::escolheFranquia", "RecebeEmpresa", kChaves},
        {"contracts/registry/frmReajustes.cpp:ExibeFormReajustes", "RecebeDadosReajuste", kSemEscrita},
        {"contracts/registry/modDadosContrato.cpp:BuscaExtrasContrato", "box cboComissao1, box cboComissao2, box cboSuporte, box chkProforma, box txtCodFin, box txtComissao1, box txtComissao2, box txtObs, box txtObsContrato", kCarregador},
        {"contracts/registry/modTelaContrato.cpp:LinhasServicoContrato::pedeParcelasAdesao", "box txtVezesAdesao", kSemEscrita},
        {"contracts/registry/modTelaContrato.cpp:NegociaValorContrato", "DefineContrato, DefineFormOrigem, box txtDataBase, box txtValorNegociado", kCaminho},
        {"contracts/registry/modTelaContrato.cpp:PedeDataEntregaContrato", "box txtDataEntrega", kSemEscrita},
        {"contracts/registry/modTelaContrato.cpp:PedeEntregaGateway", "DefineEmpresa, box cboOperadora, box txtDataBaixa, box txtMacAddress, box txtNumSerie, box txtNumTelefone, box txtObs, box txtVersao, property lngIDContrato", kChaves},
        {"contracts/registry/modTelaContrato.cpp:PedeGatewayLivre", "RecebeFormOrigem, property TipoBusca", kSemEscrita},
        {"contracts/registry/modTelaContrato.cpp:PedeRescisaoContrato", "RecebeDataRescisao, box txtDataRescisao, box txtNumNF", kSemEscrita},
        {"core/forms/frmDetalhesTabela.cpp:MostraDetalhesTabela", "box txtCondicao, box txtDetalhes, box txtTabela", kSemEscrita},
        {"core/forms/modAguarde.cpp:MostraAndamento", "box lblAndamento", kSemEscrita},
        {"customers/lookup/frmListContatos.cpp:frmListContatos::abreEditor", "RecebeIdEmpresa", kChaves},
        {"customers/lookup/frmPesquisa.cpp:frmPesquisa::cmdBuscar_Click", "RecebeStrBusca", kSemEscrita},
        {"customers/lookup/frmResultPesq.cpp:frmResultPesq::abrePonto", "RecebeIDContrato, RecebeIdController", kCaminho},
        {"customers/lookup/frmSearch.cpp:EscolheEmpresa", "RecebeStrBusca", kSemEscrita},
        {"customers/lookup/frmTransfEmpresa.cpp:frmTransfEmpresa::cmdSalvar_Click", "RecebeStrBusca", kSemEscrita},
        {"customers/records/DialogoCadastroRapido.cpp:AbreCadastroRapido", "RecebeFormOrigem", kChaves},
        {"customers/records/frmContatos.cpp:REGISTRA_EDITOR", "DefineAcaoContato", kChaves},
        {"customers/records/frmContatos.cpp:frmContatos::cmdTransfer_Click", "member lngIDContato, member lngIDEmpresa", kSemEscrita},
        {"customers/records/frmEmpresas.cpp:REGISTRA_EDITOR", "DefineAcao", kChaves},
        {"customers/records/frmEmpresasEdit.cpp:REGISTRA_EDITOR", "DefineAcao", kChaves},
        {"customers/records/frmEmpresasEdit.cpp:frmEmpresasEdit::GridEX1_DblClick", "RecebeIdEmpresa", kChaves},
        {"customers/records/frmEmpresasEdit.cpp:frmEmpresasEdit::cmdNovoContato_Click", "RecebeIdEmpresa", kChaves},
        {"customers/records/modDadosEmpresa.cpp:CarregaDadosEmpresaAnexo", "box txtInstBairro, box txtInstCEP, box txtInstCNPJ, box txtInstCargo, box txtInstCidade, box txtInstContato, box txtInstEmpresa, box txtInstEndereco, box txtInstFax, box txtInstIEst, box txtInstTelefone", kCarregador},
        {"market/frmListaParCont.cpp:frmListaParCont::ExibeFormParCont", "DefineIDParameter, box txtNomeParCont", kChaves},
        {"portal/gateways/frmDetalhesGW.cpp:frmDetalhesGW::cmdHistorico_Click", "RecebeControllerID, RecebeSerialNumber", kCaminho},
        {"portal/gateways/frmDetalhesWeb.cpp:frmDetalhesWeb::AbreProgramacao", "SetParam", kChaves},
        {"portal/gateways/frmDetalhesWeb.cpp:frmDetalhesWeb::abreManutencao", "box lblControlador, box lblSubestacao, property ControllerVersion, property SubstationId", kChaves},
        {"portal/gateways/frmDetalhesWeb.cpp:frmDetalhesWeb::montaTela", "RecebeNumTelefone, box cboBloqueio, box cboDona, box cboLogotipo, box cboOperadora, box cboPlano, box cboTipoFR, box chkDemo, box chkIsSigfox, box chkProgRemota, box lblNumContrato, box txtCTConc, box txtCTCont, box txtCTFinal, box txtCTInicio, box txtCTMLivre, box txtCTSet, box txtCTUtil, box txtCTVirt, box txtCliente, box txtDeltaTempo, box txtDiasDemo, box txtGw, box txtIP, box txtInsCEP, box txtInsEndNum, box txtInstContato, box txtInstEmail, box txtInstEndereco, box txtInstTelefone, box txtMacAddress, box txtModelo, box txtNomeAlternativo, box txtNomeOriginal, box txtNumAnexo, box txtNumAnexoFR, box txtNumContrato, box txtNumContratoFR, box txtNumSerie, box txtNumTelefone, box txtObsContato, box txtPrimeiraConexao, box txtPrimeiraLeitura, box txtSIMM, box txtSinal, box txtTipo, box txtUltConexao, box txtUltConsolidacao, box txtUltLeitura, box txtVersao, box txtVersion, property ControllerSerialNumber", kSemEscrita},
        {"portal/gateways/frmQueimados.cpp:frmQueimados::GridEX1_DblClick", "RecebeControllerID, RecebeSerialNumber", kCaminho},
        {"portal/gateways/frmTrocaGateway.cpp:frmTrocaGateway::EscolheGateway", "RecebeFormOrigem", kSemEscrita},
        {"portal/gateways/modExibeGateways.cpp:ExibeFormDetalhesGW", "RecebeIDContrato, RecebeIdController", kCaminho},
        {"portal/gateways/modExibeGateways.cpp:ExibeFormDetalhesWeb", "RecebeIdController, box txtNumAnexo, box txtNumAnexoFR, box txtNumContrato, box txtNumContratoFR, member strNumeroTelefone", kChaves},
        {"portal/groups/frmGrupoKPZ.cpp:frmGrupoKPZ::mnuAgendaTarefas_Click", "DefineFormOrigem", kChaves},
        {"portal/groups/frmGrupoKPZ.cpp:frmGrupoKPZ::mnuConfigurarRateio_Click", "RecebeGrupo", kChaves},
        {"portal/points/frmLocalizaSub.cpp:frmLocalizaSub::responde", "property cid", kSemEscrita},
        {"portal/points/frmManutencao.cpp:frmManutencao::mnuAgendaTarefa_Click", "DefineFormOrigem", kChaves},
        {"portal/points/frmManutencao.cpp:frmManutencao::mnuApagaPonto_Click", "BuscaPontosMedicao", kChaves},
        {"portal/points/frmManutencao.cpp:frmManutencao::mnuGMM_Click", "SetParam", kChaves},
        {"portal/points/frmManutencao.cpp:frmManutencao::mnuIncluiDadosFatura_Click", "member lngSubstationId", kChaves},
        {"portal/points/frmManutencao.cpp:frmManutencao::mnuLigaGateway_Click", "RecebeFormOrigem, RecebeNomeGW", kSemEscrita},
        {"portal/points/frmManutencao.cpp:frmManutencao::mnuSemanaMAE_Click", "PassaParametros", kChaves},
        {"portal/points/frmParametros.cpp:frmParametros::cmdOpen_Click", "box lblControlador, box lblSubestacao", kChaves},
        {"portal/points/frmSubstations.cpp:frmSubstations::GridEX1_DblClick", "box lblControlador, box lblSubestacao", kChaves},
        {"portal/users/frmListaGruposKPZ.cpp:frmListaGruposKPZ::AbreGrupo", "DefineGrupo", kChaves},
        {"portal/users/frmListaUsersKPZ.cpp:frmListaUsersKPZ::ButtonBar1_Click", "CarregaHits", kSemEscrita},
        {"portal/users/frmListaUsersKPZ.cpp:frmListaUsersKPZ::ExibeFormUsuario", "DefineIDUser", kChaves},
        {"production/frmBaixaOP.cpp:frmBaixaOP::Form_Activate", "box cboProduto, box txtQtdeRestante", kLeCaixas},
        {"production/frmBaixaOP.cpp:frmBaixaOP::cmdControlador_Click", "RecebeFormOrigem, RecebeNomeGW", kSemEscrita},
        {"production/frmListAllOrdemProducao.cpp:frmListAllOrdemProducao::GridEX1_DblClick", "RecebeIdEmpresaOP", kChaves},
        {"production/frmListOrdemProd.cpp:frmListOrdemProd::abreOrdem", "RecebeIdEmpresaOP", kChaves},
        {"production/frmListOrdemProd.cpp:frmListOrdemProd::novaOrdem", "RecebeIdEmpresaOP", kChaves},
        {"production/frmOrdemProducao.cpp:REGISTRA_EDITOR", "DefineAcaoOP", kChaves},
        {"production/frmOrdemProducao.cpp:frmOrdemProducao::cmdBaixar_Click", "DefineEmpresa, member lngNumContrato", kChaves},
        {"production/frmOrdemProducao.cpp:frmOrdemProducao::criaPasseVIP", "DefineAcaoCM, RecebeIdEmpresaContMonit, box cboAcesso, box cboCondPgto, box cboContato, box cboInstalacao, box cboPropEqptos, box chkDemo, box chkProforma, box lblControlador, box txtDataFinal, box txtDataInicio, box txtDescricao, box txtDiasDemo, box txtNumContrato, box txtNumOP, member lngIdController, member lngIdControllerOriginal", kNovo},
        {"production/frmProdutos.cpp:REGISTRA_EDITOR", "DefineAcaoProduto", kChaves},
        {"production/modCamposOP.cpp:EscolheProdutoOP", "RecebeFormOrigem", kSemEscrita},
        {"production/rptOrdemProducao.cpp:DadosFolhaDoForm", "box cboCondPgto, box cboFormaPagto, box cboProduto, box txtIPI, box txtISS, box txtLocalEntrega, box txtNumOP, box txtObs, box txtObs01, box txtPedido, box txtPrazo, box txtPrecoProd, box txtPrecoServ, box txtQtde, box txtVendedor", kLeCaixas},
        {"sales/frmOfertas.cpp:frmOfertas::AbreOferta", "box cboAutor, box cboContato, box cboEnvio, box cboStatus, box cboTipo, box txtDataEmissao, box txtDataPedido, box txtDataUpdate, box txtNumero, box txtNumeroSO, box txtObs, box txtProjeto, box txtValorNegociado, box txtValorOferta, member lngIDEmpresa, member lngIDOferta", kInstantaneo},
        {"sales/frmOfertas.cpp:frmOfertas::cmdIncluir_Click", "box cboContato, member lngIDEmpresa, member lngIDOferta", kNovo},
        {"service/frmOrdemServico.cpp:frmOrdemServico::escolheGateway", "RecebeFormOrigem, RecebeNomeGW", kSemEscrita},
        {"service/frmSATs.cpp:frmSATs::AbreEditor", "property lngIDEmpresaSAT, property lngIDSAT", kChaves},
        {"service/frmTipoSAT.cpp:AbreSATGateway", "RecebeDadosExtrasSAT, RecebeEvento, box txtDescricao, property lngIDEmpresaSAT, property lngIDSAT", kCaminho},
        {"shell/frmDireitos.cpp:ExibeDireitos", "box txtDecimal", kSemEscrita},
        {"shell/frmDireitos.cpp:frmDireitos::cmdOK_Click", "box txtDireitosUsuario", kSemEscrita},
        {"shell/frmListaUsers.cpp:frmListaUsers::ExibeFormUsuario", "DefineCodigoEmpresa, DefineIDUser, RecebeConexaoBD, box chkAdmin, box txtCodigoUser, box txtDireitosUsuario, box txtEmail, box txtNomeUsuario, box txtPathOfertas, box txtSenhaUsuario", kInstantaneo},
        {"shell/frmMenu.cpp:frmMenu::abreJanela", "DefineUsuario, RecebeConexaoBD, property lngIDEmpresa", kChaves},
        {"shell/frmMenu.cpp:frmMenu::entregaNovaConexao", "RecebeConexaoBD", kChaves},
        {"shell/frmMenu.cpp:frmMenu::mnuReajustes_Click", "RecebeDadosReajuste", kSemEscrita},
        {"shell/frmMenu.cpp:frmMenu::mostraLogin", "RecebeConexaoBD", kChaves},
        {"shell/frmUpdate.cpp:ExibeFormUpdate", "RecebeVersoes", kSemEscrita},
    };
    return r;
}

TEST(Abridores, EveryOpenerThatHandsAWindowSomethingIsInTheTableWithWhatItHands)
{
    QMap<QString, QString> achados;
    for (const Abridor& a : AbridoresDeJanelas(RaizFontes(), Forms::registered()))
        achados.insert(a.lugar, a.entrega.join(QStringLiteral(", ")));
    QMap<QString, const Entrada*> porLugar;
    for (const Entrada& e : tabela()) {
        EXPECT_FALSE(porLugar.contains(QString::fromUtf8(e.lugar))) << e.lugar << " is twice in the table";
        porLugar.insert(QString::fromUtf8(e.lugar), &e);
        EXPECT_TRUE(achados.contains(QString::fromUtf8(e.lugar))) << e.lugar << " opens no window any more: take it off the table";
    }
    for (auto it = achados.cbegin(); it != achados.cend(); ++it) {
        const Entrada* e = porLugar.value(it.key());
        if (!e)
            ADD_FAILURE() << it.key().toStdString() << " opens a window and hands it " << it.value().toStdString()
                          << ": add it to the table with why the window may rely on it (a value beyond a key takes a road case):\n"
                          << "        {\"" << it.key().toStdString() << "\", \"" << it.value().toStdString() << "\", kChaves},";
        else
            EXPECT_EQ(QString::fromUtf8(e->entrega), it.value()) << it.key().toStdString() << " hands something else now (" << it.value().toStdString()
                                                                 << "): look again at why the window may rely on it";
    }
}

// The roads the cases take: the actions' (`CasoAcao::caminho`) and the editors' of the editors' table
// (`CasoEditor::caminho`), each with the case that takes it.
QMap<QString, QString> estradasComCaso()
{
    QMap<QString, QString> r;
    for (const CasoAcao& k : CasosDeAcoes())
        if (!k.caminho.isEmpty())
            r.insert(k.caminho, NomeDoCaso(k));
    Mundo m;
    editores::EditoresNoMundo e(m);
    for (const editores::CasoEditor& k : e.casos())
        if (!k.caminho.isEmpty())
            r.insert(k.caminho, QStringLiteral("Editores: ") + QLatin1String(k.form));
    return r;
}

// The openers whose window writes from a key they hand and that no case takes yet, each with what the
// case would need; one that gets its case leaves the list.
const QMap<QString, QString>& estradasAbertas()
{
    static const QMap<QString, QString> r = {
    };
    return r;
}

TEST(Abridores, AnOpenerWhoseWindowWritesFromAKeyItHandsIsARoadACaseTakes)
{
    const QMap<QString, QString> comCaso = estradasComCaso();
    QMap<QString, const Entrada*> porLugar;
    for (const Entrada& e : tabela())
        porLugar.insert(QString::fromUtf8(e.lugar), &e);
    QSet<QString> escrevem;
    for (const Abridor& a : AbridoresDeJanelas(RaizFontes(), Forms::registered())) {
        QMap<QString, QString> onde;
        const QStringList chaves = ChavesEscritas(a, RaizFontes(), &onde);
        const Entrada* e = porLugar.value(a.lugar);
        if (chaves.isEmpty() || !e)
            continue;
        escrevem.insert(a.lugar);
        QStringList quais;
        for (const QString& c : chaves)
            quais << c + QStringLiteral(" (written in ") + onde.value(c) + u')';
        EXPECT_TRUE(e->porque != kSemEscrita && e->porque != kLeCaixas)
            << a.lugar.toStdString() << " is classed as handing nothing the window writes from, but the window writes from "
            << quais.join(QStringLiteral(", ")).toStdString();
        if (estradasAbertas().contains(a.lugar))
            EXPECT_FALSE(comCaso.contains(a.lugar)) << a.lugar.toStdString() << " is taken by " << comCaso.value(a.lugar).toStdString()
                                                    << " now: take it off the open roads";
        else
            EXPECT_TRUE(comCaso.contains(a.lugar))
                << a.lugar.toStdString() << " hands keys its window writes from (" << quais.join(QStringLiteral(", ")).toStdString()
                << "): a case must take this road (CasoAcao::caminho or CasoEditor::caminho), so that another workstation deletes "
                   "the keyed row and moves it to another owner while the window is up";
    }
    for (auto it = estradasAbertas().cbegin(); it != estradasAbertas().cend(); ++it) {
        EXPECT_TRUE(escrevem.contains(it.key())) << it.key().toStdString() << " writes from no key it hands any more: take it off the open roads";
        EXPECT_FALSE(it.value().trimmed().isEmpty()) << it.key().toStdString();
    }
}

TEST(Abridores, EveryRoadOfTheTableHasItsCaseAndEveryRoadCaseItsEntry)
{
    const QMap<QString, QString> comCaso = estradasComCaso();
    for (auto it = comCaso.cbegin(); it != comCaso.cend(); ++it) {
        const auto e = std::find_if(tabela().cbegin(), tabela().cend(), [&](const Entrada& x) { return it.key() == QLatin1String(x.lugar); });
        EXPECT_TRUE(e != tabela().cend()) << it.value().toStdString() << " takes a road that is no opener of the table: " << it.key().toStdString();
    }
    for (const Entrada& e : tabela())
        if (e.porque == kCaminho)
            EXPECT_TRUE(comCaso.contains(QString::fromUtf8(e.lugar))) << e.lugar << " is a road of the table that no case takes";
}

// One file of a small source tree the scans read.
void gravaFonte(const QTemporaryDir& raiz, const char* nome, const char* texto)
{
    QFile f(raiz.filePath(QLatin1String(nome)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

// The keys' scan on a small source tree: a key kept in a member and named by a write of the window is
// found; a literal handed, a key only compared, one kept in a local and a box's text are not.
TEST(Abridores, TheKeysScanFindsAKeyAWriteNamesAndNothingElse)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    const auto grava = [&](const char* nome, const char* texto) { gravaFonte(raiz, nome, texto); };
    grava("frmEditor.cpp",
          "void frmEditor::RecebeEmpresa(long idEmpresa)\n"
          "{\n"
          "    m_empresa = idEmpresa;\n"
          "}\n"
          "\n"
          "void frmEditor::RecebeAcao(long acao)\n"
          "{\n"
          "    m_acao = acao;\n"
          "}\n"
          "\n"
          "void frmEditor::RecebeOrigem(long origem)\n"
          "{\n"
          "    const long local = origem;\n"
          "    (void)local;\n"
          "}\n"
          "\n"
          "void frmEditor::RecebeGrupo(long grupo)\n"
          "{\n"
          "    m_grupo = grupo;\n"
          "}\n"
          "\n"
          "void frmEditor::salva()\n"
          "{\n"
          "    if (m_acao == 1 && m_grupo > 0)\n"
          "        grava(m_empresa);\n"
          "}\n"
          "\n"
          "void frmEditor::grava(long id)\n"
          "{\n"
          "    (void)ExecutaSQL(c, QStringLiteral(\"INSERT INTO T (IDEMPRESA) VALUES (\") + QString::number(id) + u')');\n"
          "}\n");
    const QString abridor = QStringLiteral(
        "void frmLista::abre()\n"
        "{\n"
        "    auto* f = Forms::get<frmEditor>(QStringLiteral(\"frmEditor\"));\n"
        "    f->RecebeEmpresa(m_id);\n"
        "    f->RecebeAcao(m_acao);\n"
        "    f->RecebeOrigem(m_origem);\n"
        "    f->RecebeGrupo(m_grupo);\n"
        "    f->txtNome->setText(m_nome);\n"
        "    f->exec();\n"
        "}\n"
        "\n"
        "void frmLista::novo()\n"
        "{\n"
        "    auto* f = Forms::get<frmEditor>(QStringLiteral(\"frmEditor\"));\n"
        "    f->RecebeEmpresa(0);\n"
        "    f->exec();\n"
        "}\n");
    grava("frmLista.cpp", abridor.toUtf8().constData());
    const QList<Abridor> r = AbridoresDoTexto(QStringLiteral("frmLista.cpp"), abridor, {QStringLiteral("frmEditor")});
    ASSERT_EQ(r.size(), 2);
    QMap<QString, QString> onde;
    EXPECT_EQ(ChavesEscritas(r[0], raiz.path(), &onde), QStringList{QStringLiteral("RecebeEmpresa")});
    EXPECT_EQ(onde.value(QStringLiteral("RecebeEmpresa")), QStringLiteral("frmEditor::salva (m_empresa)"));
    EXPECT_TRUE(ChavesEscritas(r[1], raiz.path()).isEmpty());
    // The write that names the key adds a row: a place of the table of new rows.
    EXPECT_EQ(InsercoesPorChave(raiz.path(), {QStringLiteral("frmEditor")}), QStringList{QStringLiteral("frmEditor.cpp:frmEditor::salva")});
}

// The keys' scan, one sample for each way a key reaches a write: a property (by the member its
// Q_PROPERTY names) named in a write, a property read back through property() in a write, a member set
// straight, a hand-over that writes itself; a property that holds no whole number is no key.
TEST(Abridores, TheKeysScanFindsAKeyHandedAsPropertyOrMemberOrReadThroughProperty)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    const auto grava = [&](const char* nome, const char* texto) { gravaFonte(raiz, nome, texto); };
    grava("frmJanela.h",
          "class frmJanela : public Form {\n"
          "    Q_PROPERTY(long lngIDSAT MEMBER lngIDSAT)\n"
          "    Q_PROPERTY(long lngIDEmpresaSAT MEMBER m_empresa)\n"
          "    Q_PROPERTY(QString strNome MEMBER strNome)\n"
          "};\n");
    grava("frmJanela.cpp",
          "void frmJanela::RecebeGateway(long gw)\n"
          "{\n"
          "    (void)ExecutaSQL(c, QStringLiteral(\"UPDATE T SET A=1 WHERE G=\") + QString::number(gw));\n"
          "}\n"
          "\n"
          "void frmJanela::porPropriedade()\n"
          "{\n"
          "    (void)ExecutaSQL(c, QStringLiteral(\"DELETE FROM T WHERE ID=\") + property(\"lngIDSAT\").toString());\n"
          "}\n"
          "\n"
          "void frmJanela::daEmpresa()\n"
          "{\n"
          "    (void)ExecutaSQL(c, QStringLiteral(\"UPDATE T SET E=\") + QString::number(m_empresa));\n"
          "}\n"
          "\n"
          "void frmJanela::doContrato()\n"
          "{\n"
          "    (void)ExecutaSQL(c, QStringLiteral(\"UPDATE T SET C=\") + QString::number(m_contrato) + strNome);\n"
          "}\n");
    const QString abridor = QStringLiteral(
        "void frmLista::abre()\n"
        "{\n"
        "    auto* f = Forms::get<frmJanela>(QStringLiteral(\"frmJanela\"));\n"
        "    f->setProperty(\"lngIDSAT\", m_id);\n"
        "    f->setProperty(\"lngIDEmpresaSAT\", m_empresa);\n"
        "    f->setProperty(\"strNome\", m_nome);\n"
        "    f->m_contrato = m_contrato;\n"
        "    f->RecebeGateway(m_gw);\n"
        "    f->exec();\n"
        "}\n");
    grava("frmLista.cpp", abridor.toUtf8().constData());
    const QList<Abridor> r = AbridoresDoTexto(QStringLiteral("frmLista.cpp"), abridor, {QStringLiteral("frmJanela")});
    ASSERT_EQ(r.size(), 1);
    QMap<QString, QString> onde;
    EXPECT_EQ(ChavesEscritas(r[0], raiz.path(), &onde),
              (QStringList{QStringLiteral("RecebeGateway"), QStringLiteral("member m_contrato"), QStringLiteral("property lngIDEmpresaSAT"),
                           QStringLiteral("property lngIDSAT")}));
    EXPECT_EQ(onde.value(QStringLiteral("RecebeGateway")), QStringLiteral("frmJanela::RecebeGateway"));
    EXPECT_EQ(onde.value(QStringLiteral("member m_contrato")), QStringLiteral("frmJanela::doContrato (m_contrato)"));
    EXPECT_EQ(onde.value(QStringLiteral("property lngIDEmpresaSAT")), QStringLiteral("frmJanela::daEmpresa (m_empresa)"));
    EXPECT_EQ(onde.value(QStringLiteral("property lngIDSAT")), QStringLiteral("frmJanela::porPropriedade (lngIDSAT)"));
}

// The openers' scan, one sample for each way a body names a window and each thing it hands one; a
// window's own function that names it, and a literal that names no registered form, open nothing.
TEST(Abridores, TheOpenersScanFindsEachWayOfNamingAWindowAndOfHandingItSomething)
{
    struct Amostra {
        const char* forma;
        const char* corpo;
        const char* achado; // "<windows> | <what it hands>", "" for no opener
    };
    const Amostra amostras[] = {
        {"Forms::load and a Recebe call", "Form* f = Forms::load(kEditor);\n    f->RecebeEmpresa(m_id);", "kEditor | RecebeEmpresa"},
        {"Forms::get and a Define call", "auto* f = Forms::get<frmEditor>(kEditor);\n    f->DefineAcao(2, m_id);", "kEditor | DefineAcao"},
        {"the record editors' dispatcher and a call by name through a helper",
         "AbreEditorRegistro(aeEditar, m_id);\n    chamaPorNome(Forms::find(kEditor), \"RecebeGrupo\", m_grupo);",
         "AbreEditorRegistro | RecebeGrupo"},
        {"a registered form's name as a literal, and invokeMethod",
         "Form* f = achaJanela(\"frmEditor\");\n    QMetaObject::invokeMethod(f, \"SetParam\", Q_ARG(long, m_serial));", "frmEditor | SetParam"},
        {"a property", "Forms::load(QStringLiteral(\"frmEditor\"))->setProperty(\"lngIDSAT\", m_id);", "frmEditor | property lngIDSAT"},
        {"a member set straight", "auto* f = Forms::get<frmEditor>(QStringLiteral(\"frmEditor\"));\n    f->lngIDEmpresa = m_id;",
         "frmEditor | member lngIDEmpresa"},
        {"a box's text set on the box", "auto* f = Forms::get<frmEditor>(QStringLiteral(\"frmEditor\"));\n    f->txtNome->setText(m_nome);",
         "frmEditor | box txtNome"},
        {"a box filled whole", "auto* f = Forms::get<frmEditor>(QStringLiteral(\"frmEditor\"));\n    DefineTextoGuardado(f->txtNota, m_nota);",
         "frmEditor | box txtNota"},
        {"a box named as a literal", "Form* f = Forms::load(QStringLiteral(\"frmEditor\"));\n    f->findChild<QLineEdit*>(\"txtObs\")->clear();",
         "frmEditor | box txtObs"},
        {"a box set through defineTexto", "Form* f = Forms::load(QStringLiteral(\"frmEditor\"));\n    defineTexto(f, \"mskValor\", m_valor);",
         "frmEditor | box mskValor"},
        {"a literal that names no registered form", "auto* q = achaQuadro(\"frmQuadro\");\n    q->txtTotal->setText(QString());", ""},
    };
    for (const Amostra& a : amostras) {
        const QString texto = QStringLiteral("void frmLista::abre()\n{\n    ") + QString::fromUtf8(a.corpo) + QStringLiteral("\n}\n");
        QStringList achados;
        for (const Abridor& x : AbridoresDoTexto(QStringLiteral("x.cpp"), texto, {QStringLiteral("frmEditor")}))
            achados << x.janelas.join(u',') + QStringLiteral(" | ") + x.entrega.join(QStringLiteral(", "));
        EXPECT_EQ(achados.join(u'\n'), QString::fromUtf8(a.achado)) << a.forma;
    }
    // A window's own function names the window and hands it its own boxes: no opener.
    const QString propria = QStringLiteral("void frmEditor::recarrega()\n{\n    Forms::load(QStringLiteral(\"frmEditor\"))->txtNome->setText(QString());\n}\n");
    EXPECT_TRUE(AbridoresDoTexto(QStringLiteral("x.cpp"), propria, {QStringLiteral("frmEditor")}).isEmpty());
}

// A command to a gateway is a write of the serial number handed: it goes through the one way that reads
// the gateway back in the commands' transaction, or another workstation's swap sends it to whatever
// device holds that serial number now.
TEST(Abridores, EveryCommandAWindowQueuesFromAHandedKeyGoesThroughTheCheckedWay)
{
    for (const Abridor& a : AbridoresDeJanelas(RaizFontes(), Forms::registered()))
        EXPECT_EQ(ComandosSemConferencia(a, RaizFontes()), QStringList())
            << a.lugar.toStdString() << " hands a key its window queues gateway commands from straight: queue them inside "
            << "the callback handed to GravaProgramacaoEntregue";
}

// A value beyond a key that decides what a window writes or sends (the firmware version that picks the
// upload register, the version below which a register is not sent) is handed with where the opener read
// it, as a condition the window's write reads again: a gateway whose version another workstation
// changed meanwhile gets no command built for the version it no longer has.
TEST(Abridores, EveryValueAWindowDecidesByIsHandedWithItsCondition)
{
    const QList<Abridor> abridores = AbridoresDeJanelas(RaizFontes(), Forms::registered());
    QStringList decidem;
    for (const Abridor& a : abridores)
        for (const ValorQueDecide& v : ValoresQueDecidem(a, abridores, RaizFontes())) {
            decidem << a.lugar + QStringLiteral(": ") + v.entrega + u' ' + v.valor + QStringLiteral(" -> ") + v.onde
                           + (v.comCondicao ? QStringLiteral(" [handed with its condition]") : QString());
            EXPECT_TRUE(v.comCondicao) << a.lugar.toStdString() << " hands " << v.valor.toStdString() << " (" << v.entrega.toStdString()
                                       << ") and the window decides by it in " << v.onde.toStdString()
                                       << ": hand it with its condition (EntregaValor, or a function that calls it, naming it)";
        }
    // The scan finds what the programming dialogs of a gateway decide by: a rule that finds nothing
    // checks nothing.
    EXPECT_FALSE(decidem.isEmpty());
    if (qEnvironmentVariableIsSet("GX_REGRA_DIZ"))
        std::cout << decidem.join(u'\n').toStdString() << std::endl;
}

// The scan of values that decide, on a small source tree: a version compared with a code, kept in a
// member the write compares, or handed on by a second window, and a flag the write tests, are found; a
// key compared with 0 or 1 only, a literal, a constant and a mode every caller passes as a constant are
// not. Handed with its condition: by a function that calls EntregaValor, naming the box the local is
// made of, or passed on with `this` by a window that was handed it.
TEST(Abridores, TheValuesScanFindsWhatAWindowDecidesByAndWhetherItIsHandedWithItsCondition)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    const auto grava = [&](const char* nome, const char* texto) { gravaFonte(raiz, nome, texto); };
    grava("frmProg.h",
          "enum ModoProg { kModoNovo = 1, kModoCopia = 2 };\n"
          "class frmProg {\n"
          "    long m_serial = 0, m_versao = 0, m_modo = 0, m_id = 0;\n"
          "    bool m_ligado = false;\n"
          "};\n"
          "class frmPonto {\n"
          "    Q_PROPERTY(long Versao MEMBER m_versaoPonto)\n"
          "};\n");
    grava("frmProg.cpp",
          "constexpr long kMinimo = 3077;\n"
          "\n"
          "void frmProg::SetParam(long Serial, long Versao, long Modo, long Id, bool Ligado)\n"
          "{\n"
          "    m_serial = Serial;\n"
          "    m_versao = Versao;\n"
          "    m_modo = Modo;\n"
          "    m_id = Id;\n"
          "    m_ligado = Ligado;\n"
          "}\n"
          "\n"
          "void frmProg::aplica()\n"
          "{\n"
          "    if (m_id > 0 && m_serial >= 1 && m_versao > kMinimo)\n"
          "        EnviaRegistros(m_serial, 1, 7508, 1, {m_id});\n"
          "    switch (m_modo) {\n"
          "    default:\n"
          "        break;\n"
          "    }\n"
          "    if (m_ligado)\n"
          "        EnviaRegistros(m_serial, 1, 7509, 1, {1});\n"
          "}\n"
          "\n"
          "void frmPonto::abreProg()\n"
          "{\n"
          "    Form* f = Forms::load(QStringLiteral(\"frmProg\"));\n"
          "    QMetaObject::invokeMethod(f, \"SetParam\", Q_ARG(long, m_serialPonto), Q_ARG(long, m_versaoPonto), Q_ARG(long, kModoCopia),\n"
          "                              Q_ARG(long, m_idPonto), Q_ARG(bool, true));\n"
          "    RepassaValor(this, f, QStringLiteral(\"versao\"));\n"
          "    f->exec();\n"
          "}\n"
          "\n"
          "void RepassaValor(const QObject* de, QObject* para, const QString& nome)\n"
          "{\n"
          "    EntregaValor(para, nome, ValorEntregue());\n"
          "}\n"
          "\n"
          "void EntregaVersao(QObject* janela, long id, const QString& versao)\n"
          "{\n"
          "    RepassaValor(nullptr, janela, versao);\n"
          "}\n");
    const QString lista = QStringLiteral(
        "void frmLista::abre()\n"
        "{\n"
        "    const long versao = long(ValorNumerico(txtVersao->text()));\n"
        "    long modo = 0;\n"
        "    modo = kModoNovo;\n"
        "    Form* f = Forms::load(QStringLiteral(\"frmProg\"));\n"
        "    QMetaObject::invokeMethod(f, \"SetParam\", Q_ARG(long, m_serial), Q_ARG(long, versao), Q_ARG(long, modo), Q_ARG(long, m_id),\n"
        "                              Q_ARG(bool, m_ligado));\n"
        "    EntregaVersao(f, m_id, txtVersao->text());\n"
        "    f->exec();\n"
        "}\n"
        "\n"
        "void frmLista::abrePonto()\n"
        "{\n"
        "    Form* f = Forms::load(QStringLiteral(\"frmPonto\"));\n"
        "    f->setProperty(\"Versao\", QVariant::fromValue<long>(m_versaoLida));\n"
        "    EntregaValor(f, QStringLiteral(\"serial\"), m_serial);\n"
        "    f->exec();\n"
        "}\n"
        "\n"
        "void frmLista::abrePara(long modo)\n"
        "{\n"
        "    Form* f = Forms::load(QStringLiteral(\"frmProg\"));\n"
        "    QMetaObject::invokeMethod(f, \"SetParam\", Q_ARG(long, m_serial), Q_ARG(long, 0L), Q_ARG(long, modo), Q_ARG(long, m_id),\n"
        "                              Q_ARG(bool, false));\n"
        "    f->exec();\n"
        "}\n"
        "\n"
        "void frmLista::novo()\n"
        "{\n"
        "    abrePara(kModoNovo);\n"
        "}\n"
        "\n"
        "void frmLista::copia()\n"
        "{\n"
        "    abrePara(m_modoLido);\n"
        "}\n");
    grava("frmLista.cpp", lista.toUtf8().constData());
    const QStringList formularios = {QStringLiteral("frmProg"), QStringLiteral("frmPonto")};
    const QList<Abridor> abridores = AbridoresDeJanelas(raiz.path(), formularios);
    QStringList achados;
    for (const Abridor& a : abridores)
        for (const ValorQueDecide& v : ValoresQueDecidem(a, abridores, raiz.path()))
            achados << a.lugar + QStringLiteral(": ") + v.entrega + u' ' + v.valor + QStringLiteral(" -> ") + v.onde
                           + (v.comCondicao ? QStringLiteral(" [with its condition]") : QString());
    EXPECT_EQ(achados,
              (QStringList{
                  QStringLiteral("frmLista.cpp:frmLista::abre: SetParam versao -> frmProg::aplica (m_versao) [with its condition]"),
                  QStringLiteral("frmLista.cpp:frmLista::abre: SetParam m_ligado -> frmProg::aplica (m_ligado)"),
                  QStringLiteral("frmLista.cpp:frmLista::abrePara: SetParam modo -> frmProg::aplica (m_modo)"),
                  QStringLiteral("frmLista.cpp:frmLista::abrePonto: property Versao m_versaoLida -> frmPonto::abreProg hands on m_versaoPonto to "
                                 "frmProg::aplica (m_versao)"),
                  QStringLiteral("frmProg.cpp:frmPonto::abreProg: SetParam m_versaoPonto -> frmProg::aplica (m_versao) [with its condition]"),
              }))
        << achados.join(u'\n').toStdString();
}

// The commands' scan on a small source tree: a command queued straight from the handed serial number is
// found, in the window the opener names through a function of its file; one queued inside the checked
// way's callback, or by a local lambda called only there, is not; a lambda called outside it is.
TEST(Abridores, TheCommandsScanFindsACommandQueuedOutsideTheCheckedWay)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    const auto grava = [&](const char* nome, const char* texto) { gravaFonte(raiz, nome, texto); };
    grava("frmProg.cpp",
          "void EnviaRegistros(long serial, long tipo, long registro, long quantos, const QVector<long>& valores)\n"
          "{\n"
          "    if (WrRegs(serial, tipo, registro, quantos, valores))\n"
          "        throw std::runtime_error(\"\");\n"
          "}\n"
          "\n"
          "bool SalvaComandoGW(long comando, long userId, long subDeviceId, const QString& payload)\n"
          "{\n"
          "    return ExecutaSQL_Web(QStringLiteral(\"INSERT INTO COMANDOS (C, U, D, P) VALUES (\") + QString::number(subDeviceId) + u')');\n"
          "}\n"
          "\n"
          "bool EnviaComandoSMS(QString texto, long codigo)\n"
          "{\n"
          "    return SalvaComandoGW(codigo, 0, 0, texto);\n"
          "}\n"
          "\n"
          "void frmProg::SetParam(long SerialNumber, long ControllerId)\n"
          "{\n"
          "    m_serial = SerialNumber;\n"
          "    m_id = ControllerId;\n"
          "}\n"
          "\n"
          "void frmProg::aplica()\n"
          "{\n"
          "    (void)GravaProgramacaoEntregue(this, QString(), [&](db::Connection&) {\n"
          "        EnviaRegistros(m_serial, 1, 7846, 1, {m_modo});\n"
          "    });\n"
          "}\n"
          "\n"
          "void frmProg::linha()\n"
          "{\n"
          "    auto envia = [&](long r) { EnviaRegistros(m_serial, 1, r, 1, {0}); };\n"
          "    (void)GravaProgramacaoEntregue(this, QString(), [&](db::Connection&) { envia(7000); });\n"
          "}\n"
          "\n"
          "void frmProg::relativo()\n"
          "{\n"
          "    if (m_serial > 0 && WrRegs(m_serial, 1, 7696, 1, {m_minutos}))\n"
          "        return;\n"
          "}\n"
          "\n"
          "void frmProg::solto()\n"
          "{\n"
          "    auto envia = [&](long r) { EnviaRegistros(m_serial, 1, r, 1, {0}); };\n"
          "    envia(7001);\n"
          "}\n"
          "\n"
          "void frmProg::doPonto()\n"
          "{\n"
          "    (void)ExecutaOuFalha(web, QStringLiteral(\"UPDATE PROGGERAL SET X=1 WHERE CONTROLLERID=\") + QString::number(m_id));\n"
          "    EnviaRegistros(m_lido, 1, 7002, 1, {0});\n"
          "}\n"
          "\n"
          "void frmProg::direto()\n"
          "{\n"
          "    EnviaRegistros(m_serial, 1, 7003, 1, {0});\n"
          "}\n"
          "\n"
          "void frmProg::salvo()\n"
          "{\n"
          "    (void)SalvaComandoGW(12, lngIDUsuario, m_serial, QString());\n"
          "}\n"
          "\n"
          "void frmProg::sms()\n"
          "{\n"
          "    (void)EnviaComandoSMS(QString::number(m_serial), 1);\n"
          "}\n");
    const QString abridor = QStringLiteral(
        "QString janelaDoItem(const QString& item)\n"
        "{\n"
        "    if (item == u\"mnuProg\") return QStringLiteral(\"frmProg\");\n"
        "    return QString();\n"
        "}\n"
        "\n"
        "void frmDetalhes::abre(const QString& item)\n"
        "{\n"
        "    Form* f = Forms::load(janelaDoItem(item));\n"
        "    QMetaObject::invokeMethod(f, \"SetParam\", Q_ARG(long, m_serialNumber), Q_ARG(long, m_controllerId));\n"
        "    f->exec();\n"
        "}\n");
    grava("frmDetalhes.cpp", abridor.toUtf8().constData());
    const QList<Abridor> r = AbridoresDoTexto(QStringLiteral("frmDetalhes.cpp"), abridor, {QStringLiteral("frmProg")});
    ASSERT_EQ(r.size(), 1);
    // One sample for each call that queues a command, straight or through a local lambda.
    EXPECT_EQ(ComandosSemConferencia(r[0], raiz.path()),
              (QStringList{QStringLiteral("SetParam: frmProg::direto (m_serial)"), QStringLiteral("SetParam: frmProg::relativo (m_serial)"),
                           QStringLiteral("SetParam: frmProg::salvo (m_serial)"), QStringLiteral("SetParam: frmProg::sms (m_serial)"),
                           QStringLiteral("SetParam: frmProg::solto (m_serial)")}));
}

TEST(Abridores, TheScanFindsTheWindowAndWhatItIsHandedAndLeavesAWindowsOwnBoxesOut)
{
    const QString texto = QStringLiteral(
        "void frmLista::abre()\n"
        "{\n"
        "    auto* f = Forms::get<frmEditor>(QStringLiteral(\"frmEditor\"));\n"
        "    f->RecebeIdRegistro(m_id);\n"
        "    f->setProperty(\"ValorLido\", m_valor);\n"
        "    f->txtNome->setText(m_nome);\n"
        "    DefineTextoGuardado(f->txtNota, m_nota);\n"
        "    f->exec();\n"
        "}\n"
        "\n"
        "void frmLista::frmLista()\n"
        "{\n"
        "    Forms::load(\"frmEditor\")->txtNome->setText(QString());\n"
        "}\n"
        "\n"
        "void frmLista::quadro()\n"
        "{\n"
        "    auto* q = achaQuadro(\"frmQuadro\");\n"
        "    q->txtTotal->setText(QString());\n"
        "}\n");
    const QList<Abridor> r = AbridoresDoTexto(QStringLiteral("x.cpp"), texto, {QStringLiteral("frmEditor")});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].lugar, QStringLiteral("x.cpp:frmLista::abre"));
    EXPECT_EQ(r[0].janelas, QStringList{QStringLiteral("frmEditor")});
    EXPECT_EQ(r[0].entrega, (QStringList{QStringLiteral("RecebeIdRegistro"), QStringLiteral("box txtNome"), QStringLiteral("box txtNota"),
                                   QStringLiteral("property ValorLido")}));
}

} // namespace

