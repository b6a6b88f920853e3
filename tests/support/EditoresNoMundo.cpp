#include "EditoresNoMundo.h"
#include "EsperaPeloLaco.h"
#include "portal/gateways/modExibeGateways.h"

#include <QPointer>

#include "billing/accounts/frmContasCorrentes.h"
#include "billing/accounts/frmSAP.h"
#include "billing/invoices/modCarregaFatContrato.h"
#include "contracts/franchise/frmContratoAnexo.h"
#include "contracts/franchise/frmContratoFranquia.h"
#include "contracts/franchise/frmContratoServico.h"
#include "contracts/monitoring/frmContratoMonit.h"
#include "contracts/registry/modTiposServicos.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/ListaGridModel.h"
#include "portal/gateways/frmDetalhesWeb.h"
#include "portal/users/frmListaUsersKPZ.h"
#include "sales/frmOfertas.h"
#include "shell/frmListaUsers.h"

#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QTableView>

namespace editores {

QList<CasoEditor> EditoresNoMundo::casos()
{
    const auto contratoCaso = [this](const char* form, long numero, long anexo, int tipo,
                                     std::function<void(long, long)> carrega, bool retifica) {
        CasoEditor k{form, Banco::Negocio, "QVR_CONTRATOS", "ID_CONTRATO"};
        k.semeia = [=] { return contrato(numero, anexo, tipo, idEmpresa); };
        k.outras = {coluna("QVR_CONTRATOS", "ID_CONTRATO", "OBSERVACOES", QStringLiteral("'da outra'"), QStringLiteral("da outra")),
                    coluna("QVR_CONTRATOS", "ID_CONTRATO", "JUROS_CONT", QStringLiteral("7.5"), QStringLiteral("7,5")),
                    coluna("QVR_CONTRATOS", "ID_CONTRATO", "TOTAL_MENSAL", QStringLiteral("999"), QStringLiteral("999")),
                    coluna("QVR_CONTRATOS", "ID_CONTRATO", "DATA_FINAL_CONT", data(2031, 5, 4), QStringLiteral("04/05/2031"))};
        k.muda = [retifica](QDialog* d) {
            // The editors that show a stored contract read-only until the user asks to rectify it.
            if (retifica) {
                if (auto* m = qobject_cast<frmContratoMonit*>(d))
                    m->cmdRetificar_Click();
                if (auto* a = qobject_cast<frmContratoAnexo*>(d))
                    a->cmdRetificar_Click();
            }
            em<QLineEdit>(d, "txtDescricao")->setText(QStringLiteral("Descrição deste usuário"));
        };
        k.leMudanca = QStringLiteral("SELECT DESCRICAO_CONT FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1");
        k.esperadoMudanca = U("Descrição deste usuário");
        k.salva = [](QDialog* d) { QMetaObject::invokeMethod(d, "cmdSalvar_Click"); };
        k.abre = [=](long id, const std::function<void(QDialog*)>& acao) {
            abreContrato(QLatin1String(form), id, carrega, acao);
        };
        return k;
    };

    QList<CasoEditor> r;
    {
        CasoEditor k{"frmEmpresasEdit", Banco::Negocio, "QVR_EMPRESAS", "IDEMPRESA"};
        k.semeia = [this] { return empresa(QStringLiteral("Gama")); };
        k.outras = {coluna("QVR_EMPRESAS", "IDEMPRESA", "EMP_Telefone", QStringLiteral("'(21) 2222.1111'"), QStringLiteral("(21) 2222.1111")),
                    coluna("QVR_EMPRESAS", "IDEMPRESA", "EMP_Cidade", QStringLiteral("'Recife'"), QStringLiteral("Recife")),
                    coluna("QVR_EMPRESAS", "IDEMPRESA", "EMP_OBS", QStringLiteral("'da outra'"), QStringLiteral("da outra")),
                    coluna("QVR_EMPRESAS", "IDEMPRESA", "EMP_Estado", QStringLiteral("'PE'"), QStringLiteral("PE"))};
        k.muda = [](QDialog* d) { em<QLineEdit>(d, "txtFax")->setText(QStringLiteral("(11) 5555.0000")); };
        k.leMudanca = QStringLiteral("SELECT EMP_Fax FROM QVR_EMPRESAS WHERE IDEMPRESA=%1");
        k.esperadoMudanca = QStringLiteral("(11) 5555.0000");
        k.salva = [](QDialog* d) { clica(d, "cmdGravar"); };
        k.abre = [](long id, const std::function<void(QDialog*)>& acao) {
            abrePeloDespachante(QStringLiteral("frmEmpresasEdit"), ctEmpresaEdit, id, {}, acao);
        };
        k.caminho = QStringLiteral("customers/records/frmEmpresasEdit.cpp:REGISTRA_EDITOR");
        r << k;
    }
    {
        CasoEditor k{"frmContatos", Banco::Negocio, "QVR_CONTATOS", "IDContato"};
        k.semeia = [this] {
            return negocio(QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Cargo, Cont_EMail, Cont_Telefone, "
                                          "Cont_Principal) VALUES (")
                           + n(idEmpresa) + QStringLiteral(", 'Rui', 'Gerente', 'rui@acme.com', '(11) 3333.4444', 0)"));
        };
        k.outras = {coluna("QVR_CONTATOS", "IDContato", "Cont_Cargo", QStringLiteral("'Diretor'"), QStringLiteral("Diretor")),
                    coluna("QVR_CONTATOS", "IDContato", "Cont_EMail", QStringLiteral("'rui@novo.com'"), QStringLiteral("rui@novo.com")),
                    coluna("QVR_CONTATOS", "IDContato", "Cont_Principal", QStringLiteral("1"), QStringLiteral("1"))};
        k.muda = [](QDialog* d) { em<QLineEdit>(d, "txtCelular")->setText(QStringLiteral("(11) 99999.0000")); };
        k.leMudanca = QStringLiteral("SELECT Cont_Celular FROM QVR_CONTATOS WHERE IDContato=%1");
        k.esperadoMudanca = QStringLiteral("(11) 99999.0000");
        k.salva = [](QDialog* d) { clica(d, "cmdSalvar"); };
        k.abre = [this](long id, const std::function<void(QDialog*)>& acao) {
            const long empresa = idEmpresa;
            // The contact is read when the editor becomes active.
            abrePeloDespachante(QStringLiteral("frmContatos"), ctContatos, id,
                                [empresa](Form* f) { QMetaObject::invokeMethod(f, "RecebeIdEmpresa", Q_ARG(long, empresa)); },
                                [&acao](QDialog* d) {
                                    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
                                    acao(d);
                                });
        };
        k.caminho = QStringLiteral("customers/records/frmContatos.cpp:REGISTRA_EDITOR");
        r << k;
    }
    {
        CasoEditor k{"frmUsuarios", Banco::Negocio, "QVR_AUTORES", "IDAutor"};
        k.semeia = [this] {
            return negocio(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_Email, Direitos_User, Administrador, AUT_STATUS, "
                                          "Senha_User, CodigoEmpresa, Path_Ofertas) VALUES ('RITA', 'rita@q.com', 8, 0, 1, 'abc', 0, '')"));
        };
        k.outras = {coluna("QVR_AUTORES", "IDAutor", "AUT_Email", QStringLiteral("'rita@novo.com'"), QStringLiteral("rita@novo.com")),
                    coluna("QVR_AUTORES", "IDAutor", "Direitos_User", QStringLiteral("16"), QStringLiteral("16")),
                    coluna("QVR_AUTORES", "IDAutor", "Administrador", QStringLiteral("1"), QStringLiteral("1"))};
        k.muda = [](QDialog* d) { em<QLineEdit>(d, "txtPathOfertas")->setText(QStringLiteral("/ofertas/rita")); };
        k.leMudanca = QStringLiteral("SELECT Path_Ofertas FROM QVR_AUTORES WHERE IDAutor=%1");
        k.esperadoMudanca = QStringLiteral("/ofertas/rita");
        k.salva = [](QDialog* d) { clica(d, "cmdSalvar"); };
        k.abre = [](long id, const std::function<void(QDialog*)>& acao) {
            // From the list of users, as the main menu opens it: a double-click on the user's row.
            bool rodou = false;
            mensagens::onNextModal(QStringLiteral("frmUsuarios"), [&](QDialog* d) {
                rodou = true;
                acao(d);
            });
            EXPECT_NE(NaLinhaDoUsuario(id, true), nullptr);
            EXPECT_TRUE(rodou);
            Forms::unload(QStringLiteral("frmListaUsers"));
        };
        k.caminho = QStringLiteral("shell/frmListaUsers.cpp:frmListaUsers::ExibeFormUsuario");
        r << k;
    }
    {
        CasoEditor k{"frmUsuariosKPZ", Banco::Portal, "Usuarios", "UsersID"};
        k.semeia = [this] {
            return portal(QStringLiteral("INSERT INTO Usuarios (UsersName, UsersPWDMD5, UsersType, UsersEMail, UsersFullName, UsersArea, "
                                         "UsersCompany, UsersPhone, UsersTemporario, CODIGODONO) VALUES ('lia', 'abc', 0, 'lia@x.com', "
                                         "'Lia Souza', 'Compras', 'Acme', '1133334444', 0, 0)"));
        };
        k.outras = {coluna("Usuarios", "UsersID", "UsersEMail", QStringLiteral("'lia@novo.com'"), QStringLiteral("lia@novo.com")),
                    coluna("Usuarios", "UsersID", "UsersArea", QStringLiteral("'Diretoria'"), QStringLiteral("Diretoria")),
                    coluna("Usuarios", "UsersID", "UsersType", QStringLiteral("3"), QStringLiteral("3"))};
        k.muda = [](QDialog* d) { em<QLineEdit>(d, "txtTelefone")->setText(QStringLiteral("1155556666")); };
        k.leMudanca = QStringLiteral("SELECT UsersPhone FROM Usuarios WHERE UsersID=%1");
        k.esperadoMudanca = QStringLiteral("1155556666");
        k.salva = [](QDialog* d) { clica(d, "cmdSalvar"); };
        k.abre = [](long id, const std::function<void(QDialog*)>& acao) {
            auto* lista = Forms::get<frmListaUsersKPZ>(QStringLiteral("frmListaUsersKPZ"));
            ASSERT_NE(lista, nullptr);
            bool rodou = false;
            mensagens::onNextModal(QStringLiteral("frmUsuariosKPZ"), [&](QDialog* d) {
                rodou = true;
                acao(d);
            });
            lista->ExibeFormUsuario(id);
            EXPECT_TRUE(rodou);
            Forms::unload(QStringLiteral("frmListaUsersKPZ"));
        };
        k.caminho = QStringLiteral("portal/users/frmListaUsersKPZ.cpp:frmListaUsersKPZ::ExibeFormUsuario");
        r << k;
    }
    {
        CasoEditor k{"frmNovaTransacao", Banco::Negocio, "QVR_CONTAS_CORRENTES", "IDMOVTOCC"};
        k.semeia = [this] {
            return negocio(QStringLiteral("INSERT INTO QVR_CONTAS_CORRENTES (IDEMPRESA, DATA_MOV, NUM_CONTRATO, NUM_ANEXO, DESCRICAO, "
                                          "VALOR_MOV, DETALHES, TIPO) VALUES (")
                           + n(idEmpresa) + QStringLiteral(", ") + data(2024, 2, 5) + QStringLiteral(", 46, 0, 'Mensalidade', 70.12, 'linha', 0)"));
        };
        k.outras = {coluna("QVR_CONTAS_CORRENTES", "IDMOVTOCC", "VALOR_MOV", QStringLiteral("80"), QStringLiteral("80")),
                    coluna("QVR_CONTAS_CORRENTES", "IDMOVTOCC", "DETALHES", QStringLiteral("'da outra'"), QStringLiteral("da outra")),
                    coluna("QVR_CONTAS_CORRENTES", "IDMOVTOCC", "NUM_FATURA", QStringLiteral("'77'"), QStringLiteral("77"))};
        k.muda = [](QDialog* d) { em<QLineEdit>(d, "txtDescricao")->setText(QStringLiteral("Corrigida")); };
        k.leMudanca = QStringLiteral("SELECT DESCRICAO FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=%1");
        k.esperadoMudanca = QStringLiteral("Corrigida");
        k.salva = [](QDialog* d) { clica(d, "cmdSalvar"); };
        k.abre = [this](long id, const std::function<void(QDialog*)>& acao) {
            // From the company's ledger, a double-click on the movement.
            auto* ledger = Forms::get<frmContasCorrentes>(QStringLiteral("frmContasCorrentes"));
            ASSERT_NE(ledger, nullptr);
            ledger->RecebeEmpresa(idEmpresa);
            ledger->Form_Activate();
            int registro = -1;
            for (int i = 0; i < ledger->linhas().size(); ++i)
                if (ledger->linhas().at(i).IDMovimento == id)
                    registro = i;
            ASSERT_GE(registro, 0);
            ledger->GridEX1->view()->setCurrentIndex(ledger->GridEX1->modelo()->index(registro, 4));
            bool rodou = false;
            mensagens::onNextModal(QStringLiteral("frmNovaTransacao"), [&](QDialog* d) {
                rodou = true;
                acao(d);
            });
            emit ledger->GridEX1->abreLinha(registro);
            EXPECT_TRUE(rodou);
            Forms::unload(QStringLiteral("frmContasCorrentes"));
        };
        k.caminho = QStringLiteral("billing/accounts/frmContasCorrentes.cpp:frmContasCorrentes::abreLinha");
        r << k;
    }
    {
        CasoEditor k{"frmFatContrato", Banco::Negocio, "QVR_FATCONTRATOS", "ID_REG_FAT"};
        k.semeia = [this] {
            return negocio(QStringLiteral("INSERT INTO QVR_FATCONTRATOS (NUM_CONTRATO, NUM_ANEXO, DATA_FATURA, ID_EMPRESA, VALOR_NOMINAL, "
                                          "VALOR_REAL, INICIO_PERIODO, FINAL_PERIODO, DESCRICAO, DETALHES, TIPO_SERVICO, PEDIDO_CLIENTE, "
                                          "VENCIMENTO) VALUES (72, 0, ")
                           + FormatDateSQL(rt::Now().addDays(-2), 2, true) + QStringLiteral(", ") + n(idEmpresa)
                           + QStringLiteral(", 1000, 1234.5, '05/01/2024', '05/31/2024', 'Mensalidade', 'Linha 1', 1, 'PC-1', '06/15/2030')"));
        };
        k.outras = {coluna("QVR_FATCONTRATOS", "ID_REG_FAT", "PEDIDO_CLIENTE", QStringLiteral("'PC-2'"), QStringLiteral("PC-2")),
                    coluna("QVR_FATCONTRATOS", "ID_REG_FAT", "DETALHES", QStringLiteral("'da outra'"), QStringLiteral("da outra")),
                    coluna("QVR_FATCONTRATOS", "ID_REG_FAT", "VALOR_REAL", QStringLiteral("999"), QStringLiteral("999"))};
        k.muda = [](QDialog* d) { em<QLineEdit>(d, "txtDescricao")->setText(QStringLiteral("Mensalidade corrigida")); };
        k.leMudanca = QStringLiteral("SELECT DESCRICAO FROM QVR_FATCONTRATOS WHERE ID_REG_FAT=%1");
        k.esperadoMudanca = QStringLiteral("Mensalidade corrigida");
        // A row that carries an invoice number (another workstation may have given it one) makes the save
        // offer the client's e-mail: its window is closed unsent, as a user who only meant to save does.
        k.salva = [](QDialog* d) {
            mensagens::onNextModal(QStringLiteral("frmEmail"), [](QDialog* e) { e->reject(); });
            clica(d, "cmdSalvar");
        };
        k.abre = [this](long id, const std::function<void(QDialog*)>& acao) {
            bool rodou = false;
            mensagens::onNextModal(QStringLiteral("frmFatContrato"), [&](QDialog* d) {
                rodou = true;
                acao(d);
            });
            AbreFatContratoNoEditor(idEmpresa, id);
            EXPECT_TRUE(rodou);
        };
        k.caminho = QStringLiteral("billing/invoices/modCarregaFatContrato.cpp:AbreFatContratoNoEditor");
        r << k;
    }
    {
        CasoEditor k{"frmOferta", Banco::Negocio, "QVR_OFERTAS", "IDOferta"};
        // Asked today at midnight, not at the clock's time: the editor shows the stamp to the minute, and
        // a stamp of the seeding's minute reads as the clock to the runs of that minute only.
        k.semeia = [this] {
            return negocio(QStringLiteral("INSERT INTO QVR_OFERTAS (NumOferta, TipoOferta, IDEmpresa, IDClienteFinal, RamoAtividade, "
                                          "CanalVenda, Estado, NomeProjeto, DataPedido, DataEmissao, ValorOferta, TipoEnvio, IDAutor, "
                                          "Status, DataUpdate, ValorNegociado, Observacao, NumeroSO, Filial, TipoProduto, "
                                          "ID_Pessoa_Contato, IDCriadaPor) VALUES ('M77', 0, ")
                           + n(idEmpresa) + QStringLiteral(", 0, 0, 0, 'SP', 'Projeto', ") + FormatDateSQL(rt::Date(), 2, true)
                           + QStringLiteral(", ") + data(1900, 1, 1) + QStringLiteral(", 1000, 1, ") + n(idAna) + QStringLiteral(", 0, ")
                           + data(1900, 1, 1) + QStringLiteral(", 0, 'obs', '', 0, 0, 0, 1)"));
        };
        k.outras = {coluna("QVR_OFERTAS", "IDOferta", "ValorOferta", QStringLiteral("1500"), QStringLiteral("1500")),
                    coluna("QVR_OFERTAS", "IDOferta", "NomeProjeto", QStringLiteral("'Projeto B'"), QStringLiteral("Projeto B")),
                    coluna("QVR_OFERTAS", "IDOferta", "Observacao", QStringLiteral("'da outra'"), QStringLiteral("da outra"))};
        k.muda = [](QDialog* d) { em<QLineEdit>(d, "txtNumeroSO")->setText(QStringLiteral("SO-9")); };
        k.leMudanca = QStringLiteral("SELECT NumeroSO FROM QVR_OFERTAS WHERE IDOferta=%1");
        k.esperadoMudanca = QStringLiteral("SO-9");
        k.salva = [](QDialog* d) { clica(d, "cmdSalvar"); };
        k.abre = [](long id, const std::function<void(QDialog*)>& acao) {
            // From the offers list searched by the start of its number, the row picked by its key.
            auto* lista = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
            ASSERT_NE(lista, nullptr);
            lista->show();
            lista->txtNumero->setText(QStringLiteral("M"));
            QTest::mouseClick(lista->cmdBuscaOfertas, Qt::LeftButton);
            int registro = -1;
            for (int i = 0; i < lista->linhas().size(); ++i)
                if (lista->linhas().at(i).IDOferta == id)
                    registro = i;
            ASSERT_GE(registro, 0);
            bool rodou = false;
            mensagens::onNextModal(QStringLiteral("frmOferta"), [&](QDialog* d) {
                rodou = true;
                acao(d);
            });
            lista->AbreOferta(registro);
            EXPECT_TRUE(rodou);
            Forms::unload(QStringLiteral("frmOferta"));
            Forms::unload(QStringLiteral("frmOfertas"));
        };
        k.caminho = QStringLiteral("sales/frmOfertas.cpp:frmOfertas::AbreOferta");
        r << k;
    }
    {
        CasoEditor k{"frmSAP", Banco::Negocio, "QVR_EMPRESAS", "IDEMPRESA"};
        k.semeia = [this] {
            bolERPBaaN = true;
            return empresa(QStringLiteral("Delta"));
        };
        k.outras = {coluna("QVR_EMPRESAS", "IDEMPRESA", "SAP_TIPO_ORDEM", QStringLiteral("'ZORC'"), QStringLiteral("ZORC")),
                    coluna("QVR_EMPRESAS", "IDEMPRESA", "ISS", QStringLiteral("5"), QStringLiteral("5")),
                    coluna("QVR_EMPRESAS", "IDEMPRESA", "EMP_Telefone", QStringLiteral("'(21) 2222.1111'"), QStringLiteral("(21) 2222.1111"))};
        k.muda = [](QDialog* d) { em<QLineEdit>(d, "txtSAPId")->setText(QStringLiteral("70999")); };
        k.leMudanca = QStringLiteral("SELECT CODIGO_SAP FROM QVR_EMPRESAS WHERE IDEMPRESA=%1");
        k.esperadoMudanca = QStringLiteral("70999");
        // The installation works with the ERP at every save (a table that resets the switch between
        // two saves of one window sets it again).
        k.salva = [](QDialog* d) {
            bolERPBaaN = true;
            clica(d, "btnSalvar");
        };
        k.abre = [](long id, const std::function<void(QDialog*)>& acao) {
            abreModal(QStringLiteral("frmSAP"), [id](Form* f) { qobject_cast<frmSAP*>(f)->SetCompany(id, QStringLiteral("Delta")); }, acao);
        };
        r << k;
    }
    {
        CasoEditor k{"frmProdutos", Banco::Negocio, "QVR_PRODUTOS", "IDPRODUTO"};
        k.semeia = [this] { return produto(QStringLiteral("REP")); };
        k.outras = {coluna("QVR_PRODUTOS", "IDPRODUTO", "PRECO_PRODUTO_PROD", QStringLiteral("321"), QStringLiteral("321")),
                    coluna("QVR_PRODUTOS", "IDPRODUTO", "COD_QVR_PROD", QStringLiteral("'REP2'"), QStringLiteral("REP2")),
                    coluna("QVR_PRODUTOS", "IDPRODUTO", "PESO_PROD", QStringLiteral("7"), QStringLiteral("7")),
                    coluna("QVR_PRODUTOS", "IDPRODUTO", "gerapassevip", QStringLiteral("1"), QStringLiteral("1"))};
        k.muda = [](QDialog* d) { em<QLineEdit>(d, "txtDescricao")->setText(QStringLiteral("Repetidor")); };
        k.leMudanca = QStringLiteral("SELECT DESCRICAO_PROD FROM QVR_PRODUTOS WHERE IDPRODUTO=%1");
        k.esperadoMudanca = QStringLiteral("Repetidor");
        k.salva = [](QDialog* d) { clica(d, "cmdSalvar"); };
        k.abre = [](long id, const std::function<void(QDialog*)>& acao) {
            abrePeloDespachante(QStringLiteral("frmProdutos"), ctProdutos, id, {}, acao);
        };
        k.caminho = QStringLiteral("production/frmProdutos.cpp:REGISTRA_EDITOR");
        r << k;
    }
    for (const char* form : {"frmOrdemProducao", "frmFaturaOP"}) {
        const bool entrega = qstrcmp(form, "frmFaturaOP") == 0;
        const char* tabela = entrega ? "QVR_ENTREGAS" : "QVR_PRODUCAO";
        CasoEditor k{form, Banco::Negocio, tabela, "PDC_IDOP"};
        k.semeia = [this, tabela] { return ordemProducao(QLatin1String(tabela), 901); };
        k.outras = {coluna(tabela, "PDC_IDOP", "PDC_Vendedor", QStringLiteral("'Lia'"), QStringLiteral("Lia")),
                    coluna(tabela, "PDC_IDOP", "PDC_Preco_Prod", QStringLiteral("4000"), QStringLiteral("4000")),
                    coluna(tabela, "PDC_IDOP", "PDC_Local_Entrega", QStringLiteral("'Doca 9'"), QStringLiteral("Doca 9")),
                    coluna(tabela, "PDC_IDOP", "CODIGO_ERP", QStringLiteral("'OV7'"), QStringLiteral("OV7")),
                    coluna(tabela, "PDC_IDOP", "PDC_Equip_Rest", QStringLiteral("1"), QStringLiteral("1"))};
        k.muda = [](QDialog* d) { em<QPlainTextEdit>(d, "txtObs")->setPlainText(QStringLiteral("deste usuário")); };
        k.leMudanca = QStringLiteral("SELECT PDC_OBS_2 FROM ") + QLatin1String(tabela) + QStringLiteral(" WHERE PDC_IDOP=%1");
        k.esperadoMudanca = QStringLiteral("deste usuário");
        k.salva = [](QDialog* d) { clica(d, "cmdSalvar"); };
        k.abre = [this, entrega, form](long id, const std::function<void(QDialog*)>& acao) {
            const long empresa = idEmpresa;
            abrePeloDespachante(QLatin1String(form), entrega ? ctFaturaOP : ctOrdensProducao, id,
                                [empresa](Form* f) { QMetaObject::invokeMethod(f, "RecebeIdEmpresaOP", Q_ARG(long, empresa)); }, acao);
        };
        k.caminho = entrega ? QStringLiteral("billing/accounts/frmFaturaOP.cpp:REGISTRA_EDITOR") : QStringLiteral("production/frmOrdemProducao.cpp:REGISTRA_EDITOR");
        r << k;
    }
    {
        CasoEditor k{"frmOrdemServico", Banco::Negocio, "QVR_SERVICOS", "ID_SAT"};
        k.semeia = [this] { return ordemServico(41); };
        // Another workstation solved and billed it meanwhile: its status, solution and value stay.
        k.outras = {coluna("QVR_SERVICOS", "ID_SAT", "PROVIDENCIA", QStringLiteral("'da outra'"), QStringLiteral("da outra")),
                    coluna("QVR_SERVICOS", "ID_SAT", "PRIORIDADE", QStringLiteral("9"), QStringLiteral("9")),
                    coluna("QVR_SERVICOS", "ID_SAT", "STATUS", QStringLiteral("2"), QStringLiteral("2")),
                    coluna("QVR_SERVICOS", "ID_SAT", "DATA_SOLUCAO", data(2024, 4, 1), QStringLiteral("01/04/2024")),
                    coluna("QVR_SERVICOS", "ID_SAT", "VALOR", QStringLiteral("250.75"), QStringLiteral("250,75"))};
        k.muda = [](QDialog* d) { em<QPlainTextEdit>(d, "txtObs")->setPlainText(QStringLiteral("deste usuário")); };
        k.leMudanca = QStringLiteral("SELECT OBSERVACOES FROM QVR_SERVICOS WHERE ID_SAT=%1");
        k.esperadoMudanca = QStringLiteral("deste usuário");
        k.salva = [](QDialog* d) { clica(d, "cmdSalvar"); };
        k.abre = [this](long id, const std::function<void(QDialog*)>& acao) {
            // Shown modeless, as its openers show it.
            auto* f = qobject_cast<Form*>(Forms::load(QStringLiteral("frmOrdemServico")));
            ASSERT_NE(f, nullptr);
            f->setProperty("lngIDSAT", QVariant::fromValue<qlonglong>(id));
            f->setProperty("lngIDEmpresaSAT", QVariant::fromValue<long>(idEmpresa));
            f->show();
            acao(f);
            Forms::unload(QStringLiteral("frmOrdemServico"));
        };
        r << k;
    }
    {
        CasoEditor k{"frmDetalhesWeb", Banco::Portal, "CONTROLLERS", "CONTROLLERID"};
        k.semeia = [this] { return gatewayComPonto(QStringLiteral("GW Centro"), 15); };
        k.outras = {coluna("CONTROLLERS", "CONTROLLERID", "Email_Contato", QStringLiteral("'nova@x.com'"), QStringLiteral("nova@x.com")),
                    coluna("CONTROLLERS", "CONTROLLERID", "Bloqueio", QStringLiteral("4"), QStringLiteral("4")),
                    coluna("CONTROLLERS", "CONTROLLERID", "CT_NumContratoQRN", QStringLiteral("600"), QStringLiteral("600")),
                    coluna("CONTROLLERS", "CONTROLLERID", "CT_NumAnexoQRN", QStringLiteral("9"), QStringLiteral("9")),
                    coluna("CONTROLLERS", "CONTROLLERID", "Ende_Instalacao", QStringLiteral("'Rua Dois'"), QStringLiteral("Rua Dois")),
                    {QStringLiteral("UPDATE SUBSTATIONS SET FILTRAPICOS=1 WHERE CONTROLLERID=%1"),
                     QStringLiteral("SELECT FILTRAPICOS FROM SUBSTATIONS WHERE CONTROLLERID=%1"), QStringLiteral("1")}};
        k.muda = [](QDialog* d) { em<QLineEdit>(d, "txtNomeAlternativo")->setText(QStringLiteral("Loja Nova")); };
        k.leMudanca = QStringLiteral("SELECT NOMEALTERNATIVO FROM CONTROLLERS WHERE CONTROLLERID=%1");
        k.esperadoMudanca = QStringLiteral("Loja Nova");
        k.salva = [](QDialog* d) {
            mensagens::queueAnswer(vbYes);
            qobject_cast<frmDetalhesWeb*>(d)->cmdSalvar_Click();
        };
        k.abre = [](long id, const std::function<void(QDialog*)>& acao) {
            // As the gateway lists open it.
            bool rodou = false;
            mensagens::onNextModal(QStringLiteral("frmDetalhesWeb"), [&](QDialog* d) {
                rodou = true;
                auto* e = qobject_cast<frmDetalhesWeb*>(d);
                ASSERT_TRUE(EsperaPeloLaco([e] { return e->carregado(); }));
                acao(d);
            });
            ExibeFormDetalhesWeb(id, QString(), 0);
            EXPECT_TRUE(rodou);
            Forms::unload(QStringLiteral("frmDetalhesWeb"));
        };
        k.caminho = QStringLiteral("portal/gateways/modExibeGateways.cpp:ExibeFormDetalhesWeb");
        r << k;
    }
    r << contratoCaso("frmContratoMonit", 72, 0, 0, [](long numero, long) { ExibeFormContratoMonit(numero); }, true);
    r << contratoCaso("frmContratoFranquia", 140, 0, 1, [](long numero, long) { ExibeFormContratoFranquia(numero); }, false);
    r << contratoCaso("frmContratoAnexo", 120, 5, 2, [](long numero, long anexo) { ExibeFormContratoAnexo(numero, anexo); }, true);
    r << contratoCaso("frmContratoServico", 130, 2, 3, [](long numero, long anexo) { ExibeFormContratoServico(numero, anexo); }, false);
    return r;
}


QString AcaoDoEditor(const QString& form)
{
    static const QMap<QString, QString> acoes = {
        {QStringLiteral("frmEmpresasEdit"), QStringLiteral("empresa.salvar")},
        {QStringLiteral("frmContatos"), QStringLiteral("contato.salvar")},
        {QStringLiteral("frmUsuarios"), QStringLiteral("usuarios.salvar")},
        {QStringLiteral("frmUsuariosKPZ"), QStringLiteral("usuarioskpz.salvar")},
        {QStringLiteral("frmNovaTransacao"), QStringLiteral("contas.movimento.salvar")},
        {QStringLiteral("frmFatContrato"), QStringLiteral("fatcontrato.salvar")},
        {QStringLiteral("frmOferta"), QStringLiteral("oferta.salvar")},
        {QStringLiteral("frmSAP"), QStringLiteral("sap.salvar")},
        {QStringLiteral("frmProdutos"), QStringLiteral("produtos.salvar")},
        {QStringLiteral("frmOrdemProducao"), QStringLiteral("producao.salvar")},
        {QStringLiteral("frmFaturaOP"), QStringLiteral("faturaop.salvar")},
        {QStringLiteral("frmOrdemServico"), QStringLiteral("os.salvar")},
        {QStringLiteral("frmDetalhesWeb"), QStringLiteral("detalhesweb.salvar")},
        {QStringLiteral("frmContratoMonit"), QStringLiteral("contrato.monit.salvar")},
        {QStringLiteral("frmContratoFranquia"), QStringLiteral("contrato.franquia.salvar")},
        {QStringLiteral("frmContratoAnexo"), QStringLiteral("contrato.anexo.salvar")},
        {QStringLiteral("frmContratoServico"), QStringLiteral("contrato.servico.salvar")},
    };
    return acoes.value(form);
}

frmListaUsers* NaLinhaDoUsuario(long id, bool duplo)
{
    auto* lista = Forms::get<frmListaUsers>(QStringLiteral("frmListaUsers"));
    if (!lista) {
        ADD_FAILURE() << "frmListaUsers";
        return nullptr;
    }
    lista->RecebeConexaoBD(cnLocal);
    // A login without all rights has the list close itself as it activates.
    const QPointer<frmListaUsers> aberta = lista;
    lista->show();
    (void)EsperaPeloLaco([&] { return !aberta || !Forms::isLoaded(QStringLiteral("frmListaUsers")) || aberta->isActiveWindow(); }, 5000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!aberta || !Forms::isLoaded(QStringLiteral("frmListaUsers"))) {
        ADD_FAILURE() << "the user list closed itself: this login may not use it";
        return nullptr;
    }
    EXPECT_TRUE(aberta->isActiveWindow());
    QTableView* v = lista->GridEX1->view();
    int linha = -1;
    for (int r = 0; r < v->model()->rowCount(); ++r)
        if (v->model()->index(r, 0).data().toLongLong() == id)
            linha = r;
    if (linha < 0) {
        ADD_FAILURE() << "no row of user " << id;
        return lista;
    }
    const QRect celula = v->visualRect(v->model()->index(linha, 1));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, celula.center());
    if (duplo)
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, celula.center());
    return lista;
}

QStringList EditoresDaTabela()
{
    QStringList r;
    for (const char* form : {"frmEmpresasEdit", "frmContatos", "frmUsuarios", "frmUsuariosKPZ", "frmNovaTransacao", "frmFatContrato",
                             "frmOferta", "frmSAP", "frmProdutos", "frmOrdemProducao", "frmFaturaOP", "frmOrdemServico",
                             "frmDetalhesWeb", "frmContratoMonit", "frmContratoFranquia", "frmContratoAnexo", "frmContratoServico"})
        r << QLatin1String(form);
    return r;
}

} // namespace editores
