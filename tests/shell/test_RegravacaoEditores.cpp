// Every editor that saves a stored record, tried as two workstations on one database: the editor is
// open on a row among neighbours, the other workstation changes the row's other columns (or deletes
// the row), this user changes one field and saves. The saved row holds this user's field and the
// other workstation's values everywhere else; a deleted row gets nothing written anywhere (no row
// made again, no dependent rows, occurrences, links, tasks or e-mails) and the user is told that the
// record no longer exists; the neighbours stay as they were. Every window the program registers is
// either in the table or named below with the reason it is left out, so a new editor cannot slip by.
//
// A second table: every window that loads stored values and has a write action, opened with one read of
// its load failing (the others answering): each write action, as its user presses it, stores nothing
// in either database and the user is told, through the one incomplete-read refusal. Every registered
// window is in that table too, or named with the reason it is left out.
#include "ArquivoBanco.h"
#include "GuardaEstado.h"
#include "TestDatabases.h"

#include "billing/accounts/frmContasCorrentes.h"
#include "billing/accounts/frmFaturaOP.h"
#include "billing/accounts/frmSAP.h"
#include "billing/invoices/modCarregaFatContrato.h"
#include "billing/invoices/modCondPgto.h"
#include "contracts/franchise/frmContratoAnexo.h"
#include "contracts/franchise/frmContratoFranquia.h"
#include "contracts/franchise/frmContratoServico.h"
#include "contracts/monitoring/frmContratoMonit.h"
#include "contracts/registry/frmNegociaContrato.h"
#include "contracts/registry/modTiposServicos.h"
#include "core/app/Globals.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/ListaGridModel.h"
#include "core/text/modLiterais.h"
#include "core/text/Runtime.h"
#include "customers/lookup/frmEtiqueta.h"
#include "customers/records/frmEmpresasEdit.h"
#include "portal/commands/frmProgGeral.h"
#include "portal/commands/frmProgLinha.h"
#include "portal/commands/frmProgRelogio.h"
#include "portal/commands/frmProgUpload.h"
#include "portal/gateways/frmDetalhesWeb.h"
#include "portal/gateways/frmHistoricoGW.h"
#include "portal/groups/frmRateioConfig.h"
#include "portal/users/frmListaUsersKPZ.h"
#include "production/frmOrdemProducao.h"
#include "production/frmProdutos.h"
#include "sales/frmOfertas.h"
#include "service/frmOrdemServico.h"
#include "shell/frmListaUsers.h"
#include "shell/modDireitos.h"

#include <QCoreApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include "ConsultaFeita.h"

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
QString n(long v) { return QString::number(v); }
QString data(int a, int m, int d) { return FormatDateSQL(rt::DataHora(QDate(a, m, d)), 2, true); }

enum class Banco { Negocio, Portal };

// What the other workstation does to the record (and around it) while the editor is open, and what
// is read back after this user's save. "%1" stands for the record's key.
struct OutraMudanca {
    QString escreve;   // statement the other workstation runs
    QString le;        // query of one value after the save
    QString esperado;  // that value, as text
};

struct CasoEditor {
    const char* form;
    Banco banco;
    const char* tabela;
    const char* chave;
    // The record among its neighbours; its key.
    std::function<long()> semeia;
    QList<OutraMudanca> outras;
    // This user's one change, and where it lands.
    std::function<void(QDialog*)> muda;
    QString leMudanca;
    QString esperadoMudanca;
    // The save as the user does it (button, answers to its questions).
    std::function<void(QDialog*)> salva;
    // Opens the editor on the record as the program does; `acao` runs while it is up.
    std::function<void(long id, const std::function<void(QDialog*)>& acao)> abre;
};

// A window opened with one read of its load failing, and its write actions.
struct AcaoEscrita {
    const char* nome;
    std::function<void(QDialog*)> aperta;   // as its user presses it, answering its questions
};
struct CasoLeitura {
    const char* form;
    const char* leitura;       // what the failing read is, for the trace
    Banco banco;               // the database of that read
    QString trecho;            // text of the load's statement that fails; the others answer
    QStringList tabelas;       // what that statement cannot read
    std::function<long()> semeia;
    // Opens the window on what `semeia` stored as the program does; `acao` runs while it is up.
    std::function<void(long id, const std::function<void(QDialog*)>& acao)> abre;
    std::function<void(QDialog*)> muda;   // what its user changes first (none when empty)
    QList<AcaoEscrita> acoes;
};

// One column of the record's row changed by the other workstation.
OutraMudanca coluna(const char* tabela, const char* chave, const char* nome, const QString& sql, const QString& esperado)
{
    const QString t = QLatin1String(tabela), k = QLatin1String(chave), c = QLatin1String(nome);
    return {QStringLiteral("UPDATE ") + t + QStringLiteral(" SET ") + c + u'=' + sql + QStringLiteral(" WHERE ") + k + QStringLiteral("=%1"),
            QStringLiteral("SELECT ") + c + QStringLiteral(" FROM ") + t + QStringLiteral(" WHERE ") + k + QStringLiteral("=%1"), esperado};
}

// Every table of an embedded database file, each row as text, read straight from the file (the
// audit table of the program's own writes left out).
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

// The rows of each table that one content has and the other has not, as text ("" when the same).
QString diferencas(const QMap<QString, QStringList>& antes, const QMap<QString, QStringList>& depois)
{
    QStringList r;
    QStringList tabelas = antes.keys() + depois.keys();
    tabelas.removeDuplicates();
    for (const QString& t : tabelas) {
        const QStringList a = antes.value(t), d = depois.value(t);
        for (const QString& l : a)
            if (!d.contains(l))
                r << t + QStringLiteral(" - ") + l;
        for (const QString& l : d)
            if (!a.contains(l))
                r << t + QStringLiteral(" + ") + l;
    }
    return r.join(u'\n');
}

class RegravacaoEditores : public ::testing::Test {
protected:
    void SetUp() override
    {
        lngIDUsuario = 1;
        strNomeUsuario = QStringLiteral("Operador");
        lngDireitosUsuario = kTodosDireitos;
        lngConfiguracao = 0;
        lngCodigoDonoSessao = 1;
        bolERPBaaN = false;
        bolUsaPasseVip = false;
        bolHabContratos = bolHabContas = bolHabOrdemProducao = bolHabImpressao = true;
        m_condicoes = arrCondPgto;
        arrCondPgto.clear();
        mensagens::setScripted(true);
        mensagens::clear();
        outra.open(dbs.connectionString(QStringLiteral("business")));
        outraPortal.open(dbs.connectionString(QStringLiteral("portal")));
        ASSERT_TRUE(outra.isOpen() && outraPortal.isOpen());
        semeiaMundo();
    }
    void TearDown() override
    {
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        arrCondPgto = m_condicoes;
        bolERPBaaN = false;
        mensagens::clear();
        outra.close();
        outraPortal.close();
    }

    long insere(db::Connection& c, const QString& sql)
    {
        c.clearErrors();
        EXPECT_TRUE(c.execute(sql)) << sql.toStdString() << " : " << c.errors().join(u' ').toStdString();
        return long(c.lastInsertId());
    }
    long negocio(const QString& sql) { return insere(dbs.business(), sql); }
    long portal(const QString& sql) { return insere(dbs.portal(), sql); }
    db::Connection& daOutra(Banco b) { return b == Banco::Portal ? outraPortal : outra; }
    QString le(Banco b, const QString& sql)
    {
        auto rs = daOutra(b).openRecordsetWhole(sql);
        return rs->eof() ? QStringLiteral("(none)") : rs->field(0).isNull() ? QStringLiteral("<Null>") : rs->field(0).toString();
    }
    QString arquivo(Banco b) const
    {
        return QDir(dbs.folder()).filePath(b == Banco::Portal ? QStringLiteral("portal.db") : QStringLiteral("business.db"));
    }
    // The rows of the table other than the record, as text.
    QStringList vizinhos(const CasoEditor& k, long id)
    {
        QStringList r;
        auto rs = daOutra(k.banco).openRecordsetWhole(QStringLiteral("SELECT * FROM ") + QLatin1String(k.tabela) + QStringLiteral(" WHERE ")
                                                      + QLatin1String(k.chave) + QStringLiteral("<>") + n(id) + QStringLiteral(" ORDER BY ")
                                                      + QLatin1String(k.chave));
        for (; !rs->eof(); rs->moveNext()) {
            QStringList campos;
            for (int i = 0; i < rs->fieldCount(); ++i)
                campos << (rs->field(i).isNull() ? QStringLiteral("<Null>") : rs->field(i).toString());
            r << campos.join(u'|');
        }
        return r;
    }

    // The world the editors work in: the reference rows and, for each kind of record, neighbours.
    void semeiaMundo()
    {
        idGrupo = negocio(QStringLiteral("INSERT INTO QVR_GRUPOS (NOMEGRUPO) VALUES ('')"));
        idAna = negocio(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_Email, AUT_STATUS, WebGerenteID) VALUES ('ANA', 'ana@q.com', 1, 0)"));
        idBoleto = negocio(QStringLiteral("INSERT INTO QVR_FORMAS_PAGTO (SIGLA_FPG) VALUES ('BOLETO')"));
        negocio(U("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico) VALUES ('Telemedição com gateway')"));
        negocio(U("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico) VALUES ('Relatório mensal')"));
        BuscaTiposServicos(ConsultaFeita());
        idEmpresa = empresa(QStringLiteral("Acme"));
        idVizinha = empresa(QStringLiteral("Beta"));
        idProduto = produto(QStringLiteral("MED"));
        produto(QStringLiteral("GW-01"));
        ordemProducao(QStringLiteral("QVR_PRODUCAO"), 900);
        ordemProducao(QStringLiteral("QVR_ENTREGAS"), 900);
        ordemServico(40);
        gatewayComPonto(QStringLiteral("GW Vizinho"), 90);
        portal(QStringLiteral("INSERT INTO TbEstado (Codigo, Nome) VALUES (35, 'Sao Paulo')"));
        portal(QStringLiteral("INSERT INTO TbMunicipio (Codigo, Nome, Uf) VALUES (3509502, 'Campinas', 35)"));
        // A monitoring contract, a franchise with an annex, and special services of another number.
        contrato(70, 0, 0, idVizinha);
        contrato(120, 0, 1, idEmpresa);
        contrato(120, 6, 2, idEmpresa);
        contrato(130, 1, 3, idVizinha);
    }
    long empresa(const QString& nome)
    {
        return negocio(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_Telefone, EMP_Cidade, EMP_Estado, "
                                      "EMP_Bairro, EMP_OBS, EMP_Grupo, CODIGO_SAP, SAP_TIPO_ORDEM, ISS) VALUES ('")
                       + nome + QStringLiteral(" Ltda', '") + nome + QStringLiteral("', '(11) 3333.4444', 'Campinas', 'SP', 'Centro', 'obs', ")
                       + n(idGrupo) + QStringLiteral(", '70211', 'ZOR', 0.02)"));
    }
    long produto(const QString& codigo)
    {
        return negocio(QStringLiteral("INSERT INTO QVR_PRODUTOS (COD_QVR_PROD, DESCRICAO_PROD, PRECO_PRODUTO_PROD, PRECO_SERVICO_PROD, "
                                      "IPI_PROD, ISS_PROD, PESO_PROD, STATUS, gerapassevip) VALUES ('")
                       + codigo + QStringLiteral("', 'Produto ") + codigo + QStringLiteral("', 100, 20, 5, 2, 1, 1, 0)"));
    }
    long ordemProducao(const QString& tabela, long numero)
    {
        return negocio(QStringLiteral("INSERT INTO ") + tabela
                       + QStringLiteral(" (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, PDC_Quantidade, PDC_QtdEntregue, PDC_Equip_Rest, "
                                        "PDC_Preco_Prod, PDC_Preco_Serv, PDC_IPI, PDC_ISS, PDC_Data_Pedido, PDC_IdAutor, PDC_IDFormaPagto, "
                                        "PDC_Prioridade, PDC_Prazo_Entrega, PDC_Pedido, PDC_Vendedor, PDC_Baixa, PDC_Faturado, "
                                        "PDC_NumContrato, CODIGO_ERP, PDC_Obs, PDC_OBS_2, PDC_Local_Entrega, PDC_Dolar) VALUES (")
                       + n(numero) + QStringLiteral(", ") + n(idEmpresa) + QStringLiteral(", ") + n(idProduto)
                       + QStringLiteral(", 5, 2, 3, 3800, 1600, 5, 2, ") + data(2024, 2, 26) + QStringLiteral(", ") + n(idAna)
                       + QStringLiteral(", ") + n(idBoleto)
                       + QStringLiteral(", 2, 10, 'PC-9', 'Rui', 0, 0, 0, 'OV1', 'info', 'obs', 'Doca 2', 2.89)"));
    }
    long ordemServico(long numero)
    {
        return negocio(QStringLiteral("INSERT INTO QVR_SERVICOS (NUMERO, ID_EMPRESA, DATA_EVENTO, ID_AUTOR, ID_RESPONSAVEL, PRIORIDADE, "
                                      "TIPO_EVENTO, ID_PRODUTO, STATUS, PROVIDENCIA, OBSERVACOES, DESCR_SOLUCAO, VALOR, CONTROLLERSN, "
                                      "CONTROLLER2, ANDAMENTOTROCA, DATA_SOLUCAO, FATURADO) VALUES (")
                       + n(numero) + QStringLiteral(", ") + n(idEmpresa) + QStringLiteral(", ") + data(2024, 3, 5) + QStringLiteral(", ")
                       + n(idAna) + QStringLiteral(", ") + n(idAna)
                       + QStringLiteral(", 4, 0, 0, 0, 'Visitar', 'Sem leitura', 'Marcada', 300, 0, 0, 0, ") + data(1900, 1, 1)
                       + QStringLiteral(", 0)"));
    }
    long gatewayComPonto(const QString& nome, long serial)
    {
        const long id = portal(
            QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, NOMEALTERNATIVO, SERIALNUMBER, Operadora, Linha_Tel_Gat, ControllerVersion, "
                           "Bloqueio, DeltaTempo, Programacao, Ende_Instalacao, Endereco_Numero, CEP, Estado, Cidade, Contato_Local, "
                           "Telefone_Contato, Email_Contato, CODIGODONO, CT_Empresa, CT_DataInicio, CT_DataFinal, CT_NumContratoQRN, "
                           "CT_NumAnexoQRN, CT_NumContratoCLI, CT_NumAnexoCLI, CT_DiasDemo, CT_TipoContratoFR, SIGFOX_CFG_CONTRATO, "
                           "PERDATOTAL) VALUES ('")
            + nome + QStringLiteral("', '', ") + n(serial)
            + QStringLiteral(", 10, '1133334444', '3300', 0, 0, 1, 'Rua Um', '12', '01001-000', 35, 3509502, 'Ana', "
                             "'(11) 3333-4444', 'ana@x.com', 0, 'Cliente', ")
            + data(2001, 2, 3) + QStringLiteral(", ") + data(2000, 5, 5) + QStringLiteral(", 512, 7, 0, 1, 0, 0, '', 0)"));
        portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, SUBSTATIONTYPE, PLANOCONTRATADO, "
                              "FILTRAPICOS, PREENCHEBURACOS, PREENCHEPASSADO, USAOCORRENCIAS, CODIGODONO) VALUES (")
               + n(id) + QStringLiteral(", 1, 'Medidor', 1, 2, 0, 0, 0, 0, 0)"));
        return id;
    }
    long contrato(long numero, long anexo, int tipo, long dona)
    {
        const QDateTime inicio(QDate::currentDate().addMonths(-6), QTime(0, 0));
        const auto d = [](const QDateTime& t) { return FormatDateSQL(t, 2, true); };
        return negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, "
                                      "IDEMPRESA_INST, ID_PESSOA_CONTATO, DATA_INICIO_CONT, DATA_FINAL_CONT, DATA_BASE_REAJ, "
                                      "DATA_RESCISAO_CONT, DESCRICAO_CONT, PLANO_CONT, QTDE_ITEM_1, TIPO_SERV_ITEM_1, PRECO_ADESAO_ITEM_1, "
                                      "PRECO_MENSAL_ITEM_1, TOTAL_MENSAL, TOTAL_ADESAO, NUM_VEZES_ADESAO, CONTROLLERID, "
                                      "FATURA_EMPRESA_INST, QTDE_SERV_ESP, TIPO_SERV_ESP, PRECO_ADESAO_SERV_ESP, PRECO_MENSAL_SERV_ESP, "
                                      "INDICE_REAJUSTE_CONT, FREQUENCIA_REAJUSTE_CONT, TIPO_COBRANCA, JUROS_CONT, MULTA_CONT, OBSERVACOES) "
                                      "VALUES (")
                       + n(numero) + QStringLiteral(", ") + n(anexo) + QStringLiteral(", ") + n(tipo) + QStringLiteral(", ") + n(dona)
                       + QStringLiteral(", ") + n(dona) + QStringLiteral(", 0, ") + d(inicio) + QStringLiteral(", ") + d(inicio.addYears(3))
                       + QStringLiteral(", ") + d(inicio) + QStringLiteral(", ") + d(rt::DataHora(QDate(2030, 1, 1)))
                       + QStringLiteral(", 'Contrato ") + n(numero) + u'/' + n(anexo)
                       + QStringLiteral("', 1, 1, 1, 450, 120.5, 120.5, 450, 1, 0, 0, 1, 1, 50, 15, 1, 1, 0, 1, 2, 'notas')"));
    }

    // A form loaded by name and shown modal; `prepara` hands it the record first.
    static void abreModal(const QString& nome, const std::function<void(Form*)>& prepara, const std::function<void(QDialog*)>& acao)
    {
        Form* f = Forms::load(nome);
        ASSERT_NE(f, nullptr) << nome.toStdString();
        prepara(f);
        bool rodou = false;
        mensagens::onNextModal(nome, [&](QDialog* d) {
            rodou = true;
            acao(d);
        });
        f->exec();
        EXPECT_TRUE(rodou) << nome.toStdString();
        Forms::unload(nome);
    }
    // A record editor opened through the dispatcher, as the lists open it.
    static void abrePeloDespachante(const QString& nome, long contexto, long id, const std::function<void(Form*)>& prepara,
                                    const std::function<void(QDialog*)>& acao)
    {
        lngContextoTela = contexto;
        AbreEditorRegistro(aeEditar, id);
        auto* f = qobject_cast<Form*>(Forms::find(nome));
        ASSERT_NE(f, nullptr) << nome.toStdString();
        if (prepara)
            prepara(f);
        bool rodou = false;
        mensagens::onNextModal(nome, [&](QDialog* d) {
            rodou = true;
            acao(d);
        });
        f->exec();
        EXPECT_TRUE(rodou) << nome.toStdString();
        Forms::unload(nome);
    }
    // A contract opened through its loader: the key is the contract row; the loader takes its number.
    void abreContrato(const QString& nome, long id, const std::function<void(long, long)>& carrega,
                      const std::function<void(QDialog*)>& acao)
    {
        const long numero = le(Banco::Negocio, QStringLiteral("SELECT NUM_CONTRATO_CONT FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)).toLong();
        const long anexo = le(Banco::Negocio, QStringLiteral("SELECT NUM_ANEXO_CONT FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)).toLong();
        bool rodou = false;
        mensagens::onNextModal(nome, [&](QDialog* d) {
            rodou = true;
            QMetaObject::invokeMethod(d, "Form_Activate");
            acao(d);
        });
        carrega(numero, anexo);
        EXPECT_TRUE(rodou) << nome.toStdString();
        Forms::unload(nome);
    }

    QList<CasoEditor> casos();
    QList<CasoLeitura> casosLeitura();
    CasoEditor casoEditor(const char* form)
    {
        for (const CasoEditor& k : casos())
            if (qstrcmp(k.form, form) == 0)
                return k;
        ADD_FAILURE() << form;
        return CasoEditor{form, Banco::Negocio, "", ""};
    }
    // A gateway of the portal with its programming, line 1 of its meter and the portal user that
    // queues commands; its id.
    long gatewayProgramado()
    {
        const long gw = gatewayComPonto(QStringLiteral("GW Programado"), 4242);
        portal(QStringLiteral("INSERT INTO Usuarios (UsersName) VALUES ('Operador')"));
        portal(QStringLiteral("INSERT INTO PROGGERAL (CONTROLLERID, NOME, HISH, HISM, OCOINT, TSMODE, SINC, FREQUPLOAD) VALUES (")
               + n(gw) + QStringLiteral(", 'GW A', 1, 30, 1, 2, 1, 600)"));
        portal(QStringLiteral("INSERT INTO PROGMEDIDORES (CONTROLLERID, DEVICEID, NOME, DMAXP, DMAXFP, FPMAX, FPMIN, K, MODELO, NODE, "
                              "IP1, IP2, IP3, IP4, BLOCKMM) VALUES (")
               + n(gw) + QStringLiteral(", 1, 'Entrada', 500, 300, 92, 92, 0.5, 3, 7, 10, 0, 0, 7, 9)"));
        return gw;
    }

    GuardaEstado estado;
    TestDatabases dbs;
    db::Connection outra, outraPortal;
    QVector<CondicaoPagamento> m_condicoes;
    long idGrupo = 0, idAna = 0, idBoleto = 0, idEmpresa = 0, idVizinha = 0, idProduto = 0;
};

template <class T>
T* em(QDialog* d, const char* nome)
{
    T* w = d->findChild<T*>(QLatin1String(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
}
void clica(QDialog* d, const char* botao) { QTest::mouseClick(em<QPushButton>(d, botao), Qt::LeftButton); }

QList<CasoEditor> RegravacaoEditores::casos()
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
        k.abre = [](long, const std::function<void(QDialog*)>& acao) {
            // From the list of users, as the main menu opens it: a double-click on the name.
            auto* lista = Forms::get<frmListaUsers>(QStringLiteral("frmListaUsers"));
            ASSERT_NE(lista, nullptr);
            lista->RecebeConexaoBD(cnLocal);
            lista->show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(lista));
            QTableView* v = lista->GridEX1->view();
            int linha = -1;
            for (int r = 0; r < v->model()->rowCount(); ++r)
                if (v->model()->index(r, 1).data().toString() == QStringLiteral("RITA"))
                    linha = r;
            ASSERT_GE(linha, 0);
            bool rodou = false;
            mensagens::onNextModal(QStringLiteral("frmUsuarios"), [&](QDialog* d) {
                rodou = true;
                acao(d);
            });
            const QRect celula = v->visualRect(v->model()->index(linha, 1));
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, celula.center());
            QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, celula.center());
            EXPECT_TRUE(rodou);
            Forms::unload(QStringLiteral("frmListaUsers"));
        };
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
        r << k;
    }
    {
        CasoEditor k{"frmFatContrato", Banco::Negocio, "QVR_FATCONTRATOS", "ID_REG_FAT"};
        k.semeia = [this] {
            return negocio(QStringLiteral("INSERT INTO QVR_FATCONTRATOS (NUM_CONTRATO, NUM_ANEXO, DATA_FATURA, ID_EMPRESA, VALOR_NOMINAL, "
                                          "VALOR_REAL, INICIO_PERIODO, FINAL_PERIODO, DESCRICAO, DETALHES, TIPO_SERVICO, PEDIDO_CLIENTE) "
                                          "VALUES (72, 0, ")
                           + FormatDateSQL(rt::Now().addDays(-2), 2, true) + QStringLiteral(", ") + n(idEmpresa)
                           + QStringLiteral(", 1000, 1234.5, '05/01/2024', '05/31/2024', 'Mensalidade', 'Linha 1', 1, 'PC-1')"));
        };
        k.outras = {coluna("QVR_FATCONTRATOS", "ID_REG_FAT", "PEDIDO_CLIENTE", QStringLiteral("'PC-2'"), QStringLiteral("PC-2")),
                    coluna("QVR_FATCONTRATOS", "ID_REG_FAT", "DETALHES", QStringLiteral("'da outra'"), QStringLiteral("da outra")),
                    coluna("QVR_FATCONTRATOS", "ID_REG_FAT", "VALOR_REAL", QStringLiteral("999"), QStringLiteral("999"))};
        k.muda = [](QDialog* d) { em<QLineEdit>(d, "txtDescricao")->setText(QStringLiteral("Mensalidade corrigida")); };
        k.leMudanca = QStringLiteral("SELECT DESCRICAO FROM QVR_FATCONTRATOS WHERE ID_REG_FAT=%1");
        k.esperadoMudanca = QStringLiteral("Mensalidade corrigida");
        k.salva = [](QDialog* d) { clica(d, "cmdSalvar"); };
        k.abre = [this](long id, const std::function<void(QDialog*)>& acao) {
            bool rodou = false;
            mensagens::onNextModal(QStringLiteral("frmFatContrato"), [&](QDialog* d) {
                rodou = true;
                acao(d);
            });
            AbreFatContratoNoEditor(idEmpresa, id);
            EXPECT_TRUE(rodou);
        };
        r << k;
    }
    {
        CasoEditor k{"frmOferta", Banco::Negocio, "QVR_OFERTAS", "IDOferta"};
        k.semeia = [this] {
            return negocio(QStringLiteral("INSERT INTO QVR_OFERTAS (NumOferta, TipoOferta, IDEmpresa, IDClienteFinal, RamoAtividade, "
                                          "CanalVenda, Estado, NomeProjeto, DataPedido, DataEmissao, ValorOferta, TipoEnvio, IDAutor, "
                                          "Status, DataUpdate, ValorNegociado, Observacao, NumeroSO, Filial, TipoProduto, "
                                          "ID_Pessoa_Contato, IDCriadaPor) VALUES ('M77', 0, ")
                           + n(idEmpresa) + QStringLiteral(", 0, 0, 0, 'SP', 'Projeto', ") + FormatDateSQL(rt::Now(), 2, true)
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
            // From the offers list, found by its number.
            auto* lista = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
            ASSERT_NE(lista, nullptr);
            lista->show();
            lista->txtNumero->setText(QStringLiteral("M77"));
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
        k.salva = [](QDialog* d) { clica(d, "btnSalvar"); };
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
            abreModal(QStringLiteral("frmDetalhesWeb"), [id](Form* f) { qobject_cast<frmDetalhesWeb*>(f)->RecebeIdController(id); },
                      [&acao](QDialog* d) {
                          auto* e = qobject_cast<frmDetalhesWeb*>(d);
                          ASSERT_TRUE(QTest::qWaitFor([e] { return e->carregado(); }));
                          acao(d);
                      });
        };
        r << k;
    }
    r << contratoCaso("frmContratoMonit", 72, 0, 0, [](long numero, long) { ExibeFormContratoMonit(numero); }, true);
    r << contratoCaso("frmContratoFranquia", 140, 0, 1, [](long numero, long) { ExibeFormContratoFranquia(numero); }, false);
    r << contratoCaso("frmContratoAnexo", 120, 5, 2, [](long numero, long anexo) { ExibeFormContratoAnexo(numero, anexo); }, true);
    r << contratoCaso("frmContratoServico", 130, 2, 3, [](long numero, long anexo) { ExibeFormContratoServico(numero, anexo); }, false);
    return r;
}

// The windows left out of the table, each with its reason.
const QMap<QString, const char*>& foraDaTabela()
{
    static const QMap<QString, const char*> r = {
        // Lists, consoles, charts and reports: they show rows and open them in an editor of the table.
        {QStringLiteral("frmCaveira"), "list of problem gateways: writes nothing"},
        {QStringLiteral("frmContasCorrentes"), "ledger list: its movements open in frmNovaTransacao"},
        {QStringLiteral("frmContractVsWeb"), "report: writes nothing"},
        {QStringLiteral("frmContratos"), "a company's contract list: its rows open in the contract editors"},
        {QStringLiteral("frmContratosWeb"), "portal contract browser: its rows open in frmDetalhesWeb"},
        {QStringLiteral("frmFaturasEmit"), "invoices-to-issue console: its rows open in the invoice, delivery and service-order editors"},
        {QStringLiteral("frmFranquias"), "list: writes nothing"},
        {QStringLiteral("frmGateways"), "gateway browser: its rows open in frmDetalhesWeb"},
        {QStringLiteral("frmGwOffLineByGroup"), "report: writes nothing"},
        {QStringLiteral("frmHistFaturas"), "invoice history list: writes nothing"},
        {QStringLiteral("frmHits"), "report: writes nothing"},
        {QStringLiteral("frmHitsUpload"), "chart: writes nothing"},
        {QStringLiteral("frmHitsUploadDetalhes"), "opened by nothing, writes nothing"},
        {QStringLiteral("frmIndicadores"), "chart: writes nothing"},
        {QStringLiteral("frmListAllOrdemProducao"), "list: its rows open in frmOrdemProducao"},
        {QStringLiteral("frmListContatos"), "list: its rows open in frmContatos"},
        {QStringLiteral("frmListOrdemProd"), "list: its rows open in frmOrdemProducao"},
        {QStringLiteral("frmListaContratos"), "list: its rows open in the contract editors"},
        {QStringLiteral("frmListaEmps2"), "company list: its rows open in frmEmpresasEdit"},
        {QStringLiteral("frmListaGruposKPZ"), "portal group list: writes nothing"},
        {QStringLiteral("frmListaParCont"), "list of contractual parameters"},
        {QStringLiteral("frmListaProds"), "product list: its rows open in frmProdutos"},
        {QStringLiteral("frmListaUsers"), "list of the program's users: its rows open in frmUsuarios"},
        {QStringLiteral("frmListaUsersKPZ"), "portal user list: its rows open in frmUsuariosKPZ"},
        {QStringLiteral("frmLogBuraco"), "opened by nothing, writes nothing"},
        {QStringLiteral("frmOfertas"), "offer list: its rows open in frmOferta"},
        {QStringLiteral("frmPesquisa"), "customer search: writes nothing"},
        {QStringLiteral("frmPrecosMAE"), "market prices chart: writes nothing"},
        {QStringLiteral("frmRanking"), "sales ranking: writes nothing"},
        {QStringLiteral("frmResultPesq"), "search result: writes nothing"},
        {QStringLiteral("frmSATs"), "service-order list: its rows open in frmOrdemServico"},
        {QStringLiteral("frmSemanaMAE"), "market weeks: writes nothing"},
        {QStringLiteral("frmStatSATs"), "statistics: writes nothing"},
        {QStringLiteral("frmSubstations"), "point browser: its rows open in frmManutencao"},
        {QStringLiteral("frmTarefasKPZ"), "task queue viewer: deletes tasks, edits none"},
        // Dialogs that hand a value back to the window that opened them, or ask a question.
        {QStringLiteral("frmAgendaTarefa"), "hands a task back to its opener"},
        {QStringLiteral("frmAguarde"), "wait box"},
        {QStringLiteral("frmArquivo"), "file picker"},
        {QStringLiteral("frmAutor"), "quick-add of a new author: creates rows only"},
        {QStringLiteral("frmBaixaOP"), "delivery dialog: hands its input back to the order editor"},
        {QStringLiteral("frmBancoDados2"), "database location: writes the INI file"},
        {QStringLiteral("frmCmdAnalise"), "hands a command back to its opener"},
        {QStringLiteral("frmCmdFreqUpload"), "hands a command back to its opener"},
        {QStringLiteral("frmCmdRecuperaMM"), "hands a command back to its opener"},
        {QStringLiteral("frmContratosOpcoes"), "chooser: hands a contract back"},
        {QStringLiteral("frmDetalhesTabela"), "raw-row viewer: writes nothing"},
        {QStringLiteral("frmDireitos"), "rights dialog: hands a mask back to its opener"},
        {QStringLiteral("frmEmail"), "e-mail composer: queues new e-mails only"},
        {QStringLiteral("frmEntrega"), "delivery date: hands a date back to the contract editor"},
        {QStringLiteral("frmFatBaaN"), "sales-order dialog: hands its input back to the ERP hand-over"},
        {QStringLiteral("frmFaturamentoLote"), "batch billing: writes nothing"},
        {QStringLiteral("frmFormaPagamento"), "quick-add of a payment form: creates rows only"},
        {QStringLiteral("frmGrupos"), "quick-add of a company group: creates rows only"},
        {QStringLiteral("frmLocalizaController"), "gateway picker: hands a gateway back"},
        {QStringLiteral("frmLocalizaSub"), "point picker: hands a point back"},
        {QStringLiteral("frmLoginUsuario"), "login"},
        {QStringLiteral("frmMudaSenha"), "password change of the logged-in user"},
        {QStringLiteral("frmNegociaContrato"), "hands the negotiated value back to the contract editor, whose save writes it"},
        {QStringLiteral("frmNome"), "a name asked for"},
        {QStringLiteral("frmParcelaAdesao"), "hands the instalments back to the contract editor"},
        {QStringLiteral("frmRamoAtividade"), "quick-add of a line of business: creates rows only"},
        {QStringLiteral("frmReajustes"), "readjustment calculator: writes nothing"},
        {QStringLiteral("frmRescisao"), "hands a date back to its opener"},
        {QStringLiteral("frmSearch"), "company search: hands a company back"},
        {QStringLiteral("frmSuporte"), "chooser: hands a partner back"},
        {QStringLiteral("frmTipoPrint"), "print chooser"},
        {QStringLiteral("frmTipoSAT"), "question: kind of swap order"},
        {QStringLiteral("frmTipoSMS"), "queues SMS commands: creates rows only"},
        {QStringLiteral("frmUpdate"), "update notice"},
        {QStringLiteral("frmEtiqueta"), "shipping label: prints, stores the installation's default sender only"},
        {QStringLiteral("frmEmpresas"), "new company: creates rows only"},
        {QStringLiteral("frmPrimeiraExecucao"), "first run: creates the databases"},
        {QStringLiteral("frmMenu"), "main window"},
        // Windows that act on records they do not edit: each has its own test of a record deleted
        // meanwhile.
        {QStringLiteral("frmGrupoKPZ"), "queues tasks and commands for a group's points (tests/portal/groups: a point deleted meanwhile gets none)"},
        {QStringLiteral("frmIntFaturas"), "adds a bill to a point (tests/portal/points: a point deleted meanwhile gets none)"},
        {QStringLiteral("frmDELcontroller"), "requests the deletion of a gateway's points: creates rows only"},
        {QStringLiteral("frmImportaHistoricoDemandasXLS"), "imports a file into a point's history"},
        {QStringLiteral("frmTransfDados"), "moves data between two points"},
        {QStringLiteral("frmTransfEmpresa"), "hands the destination company back to the contact editor"},
        {QStringLiteral("frmTrocaGateway"), "gateway swap through the portal's procedure"},
        {QStringLiteral("frmGerEmails"), "replaces one address in every e-mail place of the portal"},
        {QStringLiteral("frmProgGMM"), "queues register-write commands: creates rows only"},
        {QStringLiteral("frmProgLinha"), "queues register-write commands: creates rows only"},
        {QStringLiteral("frmProgMemoriaMassa"), "queues register-write commands: creates rows only"},
        {QStringLiteral("frmProgUpload"), "queues register-write commands: creates rows only"},
        {QStringLiteral("frmManutencao"), "point maintenance menu: opens the point's windows"},
        {QStringLiteral("Classe"), "not a window of the program"},
        // Windows that change one column of a record by a dedicated action, with no form-wide save.
        {QStringLiteral("frmDetalhesGW"), "gateway details: SIM card and contract mirror, each written by its own action"},
        {QStringLiteral("frmHistoricoGW"), "logistic history: marks a gateway lost (one column) by its own action"},
        {QStringLiteral("frmTrocaCadastroGW"), "moves a contract link from one gateway to another (the link's own writes)"},
        {QStringLiteral("frmProgGeral"), "programs a gateway: commands queued with its programming row, all or none"},
        {QStringLiteral("frmProgRelogio"), "programs a gateway's clock: commands queued with its programming row, all or none"},
        {QStringLiteral("frmQueimados"), "defect registry: records new defects only"},
        // Reference rows of one value, and configurations saved as a whole.
        {QStringLiteral("frmParContratos"), "names one contractual parameter: its one column is the user's own field"},
        {QStringLiteral("frmFeriados"), "one holiday's date in both databases: its one column is the user's own field"},
        {QStringLiteral("frmSeriesEconomicas"), "a month of published index values, entered as a whole into both databases"},
        {QStringLiteral("frmParametros"), "opened by nothing: the menu entry \"Parâmetros\" keeps its notice"},
        {QStringLiteral("frmModContratos"), "a contract model and its price table, saved as one table"},
        {QStringLiteral("frmReajustePrecos"), "price readjustment: hands a factor back to the contract model editor"},
        {QStringLiteral("frmRateioConfig"), "a group's cost sharing: criterion, parameters and participating points saved as one configuration"},
    };
    return r;
}

// A button of the window pressed with the mouse, as its user presses it.
void aperta(QDialog* d, const char* botao)
{
    auto* b = d->findChild<QAbstractButton*>(QLatin1String(botao));
    ASSERT_NE(b, nullptr) << botao;
    QTest::mouseClick(b, Qt::LeftButton);
}

QList<CasoLeitura> RegravacaoEditores::casosLeitura()
{
    QList<CasoLeitura> r;
    // The editors of the first table, their row's read failing.
    const auto editor = [this](const char* form, const char* leitura, const QString& trecho, const QStringList& tabelas) {
        const CasoEditor k = casoEditor(form);
        return CasoLeitura{form, leitura, k.banco, trecho, tabelas, k.semeia, k.abre, k.muda, {{"save", k.salva}}};
    };
    r << editor("frmEmpresasEdit", "the company", QStringLiteral("FROM QVR_EMPRESAS WHERE IDEMPRESA="), {QStringLiteral("QVR_EMPRESAS")});
    r << editor("frmContatos", "the contact", QStringLiteral("SELECT * FROM QVR_CONTATOS WHERE IDContato="), {QStringLiteral("QVR_CONTATOS")});
    r << editor("frmProdutos", "the product", QStringLiteral("DESCR_NFC_PROD"), {QStringLiteral("QVR_PRODUTOS")});
    r << editor("frmOrdemProducao", "the order", QStringLiteral("PDC_Prazo_Entrega"), {QStringLiteral("QVR_PRODUCAO")});
    r << editor("frmFaturaOP", "the delivery", QStringLiteral("SELECT * FROM QVR_ENTREGAS WHERE PDC_IDOP="), {QStringLiteral("QVR_ENTREGAS")});
    r << editor("frmFatContrato", "the invoice", QStringLiteral("SELECT * FROM QVR_FATCONTRATOS"), {QStringLiteral("QVR_FATCONTRATOS")});
    r << editor("frmOrdemServico", "the service order", QStringLiteral("SELECT * FROM QVR_SERVICOS WHERE (ID_SAT ="),
                {QStringLiteral("QVR_SERVICOS")});
    r << editor("frmSAP", "the company's ERP data", QStringLiteral("SAP_TIPO_ORDEM"), {QStringLiteral("QVR_EMPRESAS")});
    {
        // The gateway editor: its row, and the current point's plan and logo, each with its icon.
        const CasoEditor k = casoEditor("frmDetalhesWeb");
        r << CasoLeitura{"frmDetalhesWeb", "the gateway's row", Banco::Portal, QStringLiteral("SELECT ControllerName, NumSerie"),
                         {QStringLiteral("CONTROLLERS")}, k.semeia, k.abre, k.muda,
                         {{"save", [](QDialog* d) { qobject_cast<frmDetalhesWeb*>(d)->cmdSalvar_Click(); }}}};
        r << CasoLeitura{"frmDetalhesWeb", "the point's plan", Banco::Portal, QStringLiteral("SELECT PLANOCONTRATADO FROM SUBSTATIONS"),
                         {QStringLiteral("SUBSTATIONS")}, k.semeia, k.abre, {},
                         {{"plan icon", [](QDialog* d) { aperta(d, "pctSalvaPlano"); }},
                          {"plan chosen, then its icon", [](QDialog* d) {
                               em<QComboBox>(d, "cboPlano")->setCurrentIndex(1);
                               aperta(d, "pctSalvaPlano");
                           }}}};
        r << CasoLeitura{"frmDetalhesWeb", "the point's logo", Banco::Portal, QStringLiteral("CODIGOFRANQUIA, DATACONSOLIDADA FROM SUBSTATIONS"),
                         {QStringLiteral("SUBSTATIONS")}, k.semeia, k.abre, {},
                         {{"logo icon", [](QDialog* d) { aperta(d, "pctSalvaLogo"); }}}};
    }
    // The gateway programming dialogs, opened as the gateway editor opens them.
    const auto programa = [this](const char* form, const char* leitura, const QString& trecho, std::function<void(QDialog*)> muda,
                                 QList<AcaoEscrita> acoes, std::optional<long> linha) {
        return CasoLeitura{form, leitura, Banco::Portal, trecho, {trecho.contains(QStringLiteral("PROGMEDIDORES"))
                                                                      ? QStringLiteral("PROGMEDIDORES")
                                                                      : QStringLiteral("PROGGERAL")},
                           [this] { return gatewayProgramado(); },
                           [form, linha](long id, const std::function<void(QDialog*)>& acao) {
                               abreModal(QLatin1String(form), [id, linha](Form* f) {
                                   const bool ok = linha ? QMetaObject::invokeMethod(f, "SetParam", Qt::DirectConnection, Q_ARG(long, 4242),
                                                                                     Q_ARG(long, id), Q_ARG(long, 3400), Q_ARG(long, *linha))
                                                         : QMetaObject::invokeMethod(f, "SetParam", Qt::DirectConnection, Q_ARG(long, 4242),
                                                                                     Q_ARG(long, id), Q_ARG(long, 3400));
                                   EXPECT_TRUE(ok);
                               }, acao);
                           },
                           std::move(muda), std::move(acoes)};
    };
    r << programa("frmProgLinha", "the line's programming", QStringLiteral("FROM PROGMEDIDORES"), {},
                  {{"O K", [](QDialog* d) { aperta(d, "cmdOK"); }}}, 1L);
    r << programa("frmProgGeral", "the general programming", QStringLiteral("SELECT NOME, HISH"),
                  [](QDialog* d) { em<QLineEdit>(d, "txtNome")->setText(QStringLiteral("GW Novo")); },
                  {{"Aplicar", [](QDialog* d) { aperta(d, "cmdAplicar"); }}}, std::nullopt);
    r << programa("frmProgRelogio", "the clock programming", QStringLiteral("SELECT TSMODE"), {},
                  {{"Aplicar", [](QDialog* d) { aperta(d, "cmdAplicar"); }}}, std::nullopt);
    r << programa("frmProgUpload", "the upload programming", QStringLiteral("SELECT FREQUPLOAD"), {},
                  {{"Aplicar", [](QDialog* d) { aperta(d, "Command1"); }}}, std::nullopt);
    r << CasoLeitura{"frmNegociaContrato", "the stored negotiation", Banco::Negocio, QStringLiteral("OBSERVACAO_NEGOCIACAO FROM QVR_CONTRATOS"),
                     {QStringLiteral("QVR_CONTRATOS")},
                     [this] {
                         const long id = contrato(150, 0, 0, idEmpresa);
                         negocio(QStringLiteral("UPDATE QVR_CONTRATOS SET VALOR_NEGOCIADO=1278, DATABASE_NEGOCIADA=") + data(2024, 3, 5)
                                 + QStringLiteral(", NEGOCIADOR=") + n(idAna) + QStringLiteral(", OBSERVACAO_NEGOCIACAO='acordo' WHERE ID_CONTRATO=")
                                 + n(id));
                         return id;
                     },
                     [](long id, const std::function<void(QDialog*)>& acao) {
                         abreModal(QStringLiteral("frmNegociaContrato"), [id](Form* f) {
                             auto* n = qobject_cast<frmNegociaContrato*>(f);
                             n->DefineFormOrigem(0);
                             n->DefineContrato(id);
                         }, acao);
                     },
                     [](QDialog* d) { em<QComboBox>(d, "cboAutor")->setCurrentIndex(0); },
                     {{"Salvar", [](QDialog* d) { aperta(d, "cmdSalvar"); }}}};
    r << CasoLeitura{"frmEtiqueta", "the installation's default sender", Banco::Negocio, QStringLiteral("SELECT IDEMPRESA_DEFAULT"),
                     {QStringLiteral("QVR_GESTRIX")},
                     [this] {
                         negocio(QStringLiteral("DELETE FROM QVR_GESTRIX WHERE ID_GESTRIX=1"));
                         negocio(QStringLiteral("INSERT INTO QVR_GESTRIX (ID_GESTRIX, CHAVE_ACESSO, CONFIGURACAO, IDEMPRESA_DEFAULT) VALUES (1, 'chave', 0, ")
                                 + n(idEmpresa) + u')');
                         return idVizinha;
                     },
                     [](long id, const std::function<void(QDialog*)>& acao) {
                         abreModal(QStringLiteral("frmEtiqueta"), [id](Form* f) { qobject_cast<frmEtiqueta*>(f)->RecebeIdEmpresaEtiq(id); }, acao);
                     },
                     [this](QDialog* d) { em<QLineEdit>(d, "txtIDEmpresa")->setText(n(idVizinha)); },
                     {{"Sair", [](QDialog* d) {
                          mensagens::queueAnswer(vbYes);
                          aperta(d, "cmdSai");
                      }}}};
    {
        // A group's cost sharing: its configuration, and its members (the others answering).
        const auto semeia = [this] {
            const long ponto = long(le(Banco::Portal, QStringLiteral("SELECT MIN(SUBSTATIONID) FROM SUBSTATIONS")).toLong());
            const long grupo = portal(QStringLiteral("INSERT INTO GRUPOS (GROUPSNAME, RAT_GrandezaCalculo, RAT_Criterio, RAT_P1, RAT_P2, "
                                                     "RAT_P3, RAT_P4, RAT_P5, RAT_P6, RAT_UltimoRateio) VALUES ('Rateio', 1, 2, 350, 5, 1, 0, 1, 0, ")
                                      + data(2024, 3, 1) + u')');
            portal(QStringLiteral("INSERT INTO GRUPO (GroupID, SUBSTATIONID, ParticipaRateio, EmailRateio) VALUES (") + n(grupo)
                   + QStringLiteral(", ") + n(ponto) + QStringLiteral(", 1, 'rateio@x.com')"));
            return grupo;
        };
        const auto abre = [](long id, const std::function<void(QDialog*)>& acao) {
            abreModal(QStringLiteral("frmRateioConfig"), [id](Form* f) { qobject_cast<frmRateioConfig*>(f)->RecebeGrupo(id); }, acao);
        };
        const QList<AcaoEscrita> salvar = {{"Salvar", [](QDialog* d) { aperta(d, "cmdSalvar"); }}};
        r << CasoLeitura{"frmRateioConfig", "the group's cost sharing", Banco::Portal, QStringLiteral("FROM GRUPOS WHERE GroupsId"),
                         {QStringLiteral("GRUPOS")}, semeia, abre, {}, salvar};
        // The configuration read whole, the members not: a save would store the rate typed over a group
        // whose members the window never showed.
        r << CasoLeitura{"frmRateioConfig", "the group's members", Banco::Portal, QStringLiteral("FROM GRUPO WHERE (GroupID="),
                         {QStringLiteral("GRUPO")}, semeia, abre,
                         [](QDialog* d) { em<QLineEdit>(d, "txtTaxaAdm")->setText(QStringLiteral("7")); }, salvar};
    }
    r << CasoLeitura{"frmHistoricoGW", "the gateway's stored defects", Banco::Portal, QStringLiteral("SELECT PERDATOTAL FROM CONTROLLERS"),
                     {QStringLiteral("CONTROLLERS")},
                     [this] {
                         const long gw = gatewayComPonto(QStringLiteral("GW Perdido"), 777);
                         portal(QStringLiteral("UPDATE CONTROLLERS SET PERDATOTAL=5 WHERE CONTROLLERID=") + n(gw));
                         return gw;
                     },
                     [](long id, const std::function<void(QDialog*)>& acao) {
                         abreModal(QStringLiteral("frmHistoricoGW"), [id](Form* f) {
                             auto* h = qobject_cast<frmHistoricoGW*>(f);
                             h->RecebeControllerID(id);
                             h->RecebeSerialNumber(777);
                         }, acao);
                     },
                     {},
                     {{"Salvar", [](QDialog* d) { aperta(d, "cmdSalvar"); }}}};
    return r;
}

// The windows left out of the table of failed loads, each with its reason.
const QMap<QString, const char*>& foraDaTabelaLeitura()
{
    static const QMap<QString, const char*> r = {
        // Lists, consoles, charts, reports and pickers: what they show is a list, whose failed read is
        // their own business; they write nothing from it, or open a row in a window of the table.
        {QStringLiteral("frmCaveira"), "list: writes nothing"},
        {QStringLiteral("frmContasCorrentes"), "ledger list: its movements open in frmNovaTransacao"},
        {QStringLiteral("frmContractVsWeb"), "report: writes nothing"},
        {QStringLiteral("frmContratos"), "a company's contract list: its rows open in the contract editors"},
        {QStringLiteral("frmContratosWeb"), "portal contract browser: its rows open in frmDetalhesWeb"},
        {QStringLiteral("frmFaturasEmit"), "console: its rows open in the invoice, delivery and service-order editors"},
        {QStringLiteral("frmFranquias"), "list: writes nothing"},
        {QStringLiteral("frmGateways"), "gateway browser: its rows open in frmDetalhesWeb"},
        {QStringLiteral("frmGwOffLineByGroup"), "report: writes nothing"},
        {QStringLiteral("frmHistFaturas"), "list: writes nothing"},
        {QStringLiteral("frmHits"), "report: writes nothing"},
        {QStringLiteral("frmHitsUpload"), "chart: writes nothing"},
        {QStringLiteral("frmHitsUploadDetalhes"), "opened by nothing, writes nothing"},
        {QStringLiteral("frmIndicadores"), "chart: writes nothing"},
        {QStringLiteral("frmListAllOrdemProducao"), "list: its rows open in frmOrdemProducao"},
        {QStringLiteral("frmListContatos"), "list: its rows open in frmContatos"},
        {QStringLiteral("frmListOrdemProd"), "list: its rows open in frmOrdemProducao"},
        {QStringLiteral("frmListaContratos"), "list: its rows open in the contract editors"},
        {QStringLiteral("frmListaEmps2"), "list: its rows open in frmEmpresasEdit"},
        {QStringLiteral("frmListaGruposKPZ"), "list: writes nothing"},
        {QStringLiteral("frmListaParCont"), "list: its rows open in frmParContratos"},
        {QStringLiteral("frmListaProds"), "list: its rows open in frmProdutos"},
        {QStringLiteral("frmListaUsers"), "list: its rows open in frmUsuarios"},
        {QStringLiteral("frmListaUsersKPZ"), "list: its rows open in frmUsuariosKPZ"},
        {QStringLiteral("frmLogBuraco"), "opened by nothing, writes nothing"},
        {QStringLiteral("frmOfertas"), "list: its rows open in frmOferta"},
        {QStringLiteral("frmPesquisa"), "search: writes nothing"},
        {QStringLiteral("frmPrecosMAE"), "chart: writes nothing"},
        {QStringLiteral("frmRanking"), "ranking: writes nothing"},
        {QStringLiteral("frmResultPesq"), "search result: writes nothing"},
        {QStringLiteral("frmSATs"), "list: its rows open in frmOrdemServico"},
        {QStringLiteral("frmSemanaMAE"), "market weeks: writes nothing"},
        {QStringLiteral("frmStatSATs"), "statistics: writes nothing"},
        {QStringLiteral("frmSubstations"), "point browser: its rows open in frmManutencao"},
        {QStringLiteral("frmTarefasKPZ"), "task queue: deletes the tasks its user marks in the list, by their keys"},
        {QStringLiteral("frmDetalhesTabela"), "raw-row viewer: writes nothing"},
        {QStringLiteral("frmLocalizaController"), "gateway picker: hands a gateway back"},
        {QStringLiteral("frmLocalizaSub"), "point picker: hands a point back"},
        {QStringLiteral("frmSearch"), "company search: hands a company back"},
        {QStringLiteral("frmContratosOpcoes"), "chooser: hands a contract back"},
        {QStringLiteral("frmSuporte"), "chooser: hands a partner back"},
        {QStringLiteral("frmReajustes"), "readjustment calculator: writes nothing"},
        {QStringLiteral("frmFaturamentoLote"), "batch billing: writes nothing"},
        // Windows that load nothing stored: they start empty (or from what their opener hands them) and
        // write only what their user enters.
        {QStringLiteral("frmAgendaTarefa"), "loads nothing: hands a task back to its opener"},
        {QStringLiteral("frmAguarde"), "wait box"},
        {QStringLiteral("frmArquivo"), "file picker"},
        {QStringLiteral("frmAutor"), "loads nothing: a new author"},
        {QStringLiteral("frmBaixaOP"), "delivery dialog: hands its input back to the order editor"},
        {QStringLiteral("frmBancoDados2"), "database location: writes the INI file from what is typed"},
        {QStringLiteral("frmCmdAnalise"), "loads nothing: hands a command back"},
        {QStringLiteral("frmCmdFreqUpload"), "loads nothing: hands a command back"},
        {QStringLiteral("frmCmdRecuperaMM"), "loads nothing: hands a command back"},
        {QStringLiteral("frmDireitos"), "rights dialog: hands a mask back to its opener"},
        {QStringLiteral("frmEmail"), "e-mail composer: queues the new e-mail its user writes"},
        {QStringLiteral("frmEntrega"), "loads nothing: hands a date back"},
        {QStringLiteral("frmFatBaaN"), "sales-order dialog: hands its input back to the ERP hand-over"},
        {QStringLiteral("frmFormaPagamento"), "loads nothing: a new payment form"},
        {QStringLiteral("frmGrupos"), "loads nothing: a new company group"},
        {QStringLiteral("frmRamoAtividade"), "loads nothing: a new line of business"},
        {QStringLiteral("frmLoginUsuario"), "login: a user row it could not read is no login"},
        {QStringLiteral("frmMudaSenha"), "password change: checks the typed old password at the save"},
        {QStringLiteral("frmNome"), "a name asked for"},
        {QStringLiteral("frmParcelaAdesao"), "hands the instalments back to the contract editor"},
        {QStringLiteral("frmRescisao"), "hands a date back to its opener"},
        {QStringLiteral("frmTipoPrint"), "print chooser"},
        {QStringLiteral("frmTipoSAT"), "question: kind of swap order"},
        {QStringLiteral("frmUpdate"), "update notice"},
        {QStringLiteral("frmEmpresas"), "new company: creates rows only"},
        {QStringLiteral("frmPrimeiraExecucao"), "first run: creates the databases"},
        {QStringLiteral("frmMenu"), "main window"},
        {QStringLiteral("Classe"), "not a window of the program"},
        {QStringLiteral("frmQueimados"), "defect registry: records the new defects its user enters"},
        {QStringLiteral("frmTipoSMS"), "queues the SMS its user chooses: creates rows only"},
        {QStringLiteral("frmProgMemoriaMassa"), "loads nothing: queues the period its user types"},
        {QStringLiteral("frmProgGMM"), "queues the channels its user ticks for the points it lists; a list it cannot read queues nothing"},
        {QStringLiteral("frmDELcontroller"), "requests the deletion its user chooses: creates rows only"},
        {QStringLiteral("frmImportaHistoricoDemandasXLS"), "imports a file into a point's history"},
        {QStringLiteral("frmTransfDados"), "moves data between two points its user chooses"},
        {QStringLiteral("frmTransfEmpresa"), "hands the destination company back to the contact editor"},
        {QStringLiteral("frmTrocaGateway"), "swaps two gateways; the serial numbers are read at the swap and a failed read refuses it"},
        {QStringLiteral("frmTrocaCadastroGW"), "moves a contract link; the serial numbers are read at the exchange and a failed read refuses it"},
        {QStringLiteral("frmGerEmails"), "replaces the address its user types in every e-mail place, read at the replacement"},
        {QStringLiteral("frmManutencao"), "point maintenance: a panel whose stored values could not be read does not open; owner and name are what its user chooses"},
        {QStringLiteral("frmGrupoKPZ"), "queues tasks and commands for the points it reads when they run"},
        {QStringLiteral("frmIntFaturas"), "adds the bill its user enters; a point that could not be read closes it with a message"},
        // Windows whose load that fails opens no window: there is nothing to press.
        {QStringLiteral("frmUsuarios"), "a user row that could not be read opens no editor"},
        {QStringLiteral("frmUsuariosKPZ"), "a portal user row that could not be read opens no editor"},
        {QStringLiteral("frmContratoMonit"), "a contract row that could not be read opens no editor; what the activation adds is saved only where its user changes it"},
        {QStringLiteral("frmContratoFranquia"), "a contract row that could not be read opens no editor; what the activation adds is saved only where its user changes it"},
        {QStringLiteral("frmContratoAnexo"), "a contract row that could not be read opens no editor; what the activation adds is saved only where its user changes it"},
        {QStringLiteral("frmContratoServico"), "a contract row that could not be read opens no editor"},
        // Windows that show what their opener read and write only what their user changes.
        {QStringLiteral("frmNovaTransacao"), "shows the ledger row its list read; saves only what its user changes"},
        {QStringLiteral("frmOferta"), "shows the offer row its list read; the company and contacts it reads are checked by its save"},
        {QStringLiteral("frmDetalhesGW"), "writes only what its user types: a date box still showing \"N.D.\" and an unchanged SIM are not written"},
        {QStringLiteral("frmParametros"), "opened by nothing; an edited row is the one its list read, written by its key"},
        {QStringLiteral("frmParContratos"), "names one parameter: its one column is what its user types"},
        {QStringLiteral("frmFeriados"), "one holiday's date, typed by its user, in both databases"},
        {QStringLiteral("frmSeriesEconomicas"), "a month of index values, typed by its user, in both databases"},
        {QStringLiteral("frmModContratos"), "contract models: the price reads say when they could not ask (the lookups' rule)"},
        {QStringLiteral("frmReajustePrecos"), "hands a factor back to the contract model editor"},
    };
    return r;
}

TEST_F(RegravacaoEditores, EveryRegisteredWindowIsInTheFailedLoadTableOrSaysWhyNot)
{
    QStringList naTabela;
    for (const CasoLeitura& k : casosLeitura())
        naTabela << QLatin1String(k.form);
    QStringList semRazao;
    for (const QString& nome : Forms::registered())
        if (!naTabela.contains(nome) && !foraDaTabelaLeitura().contains(nome))
            semRazao << nome;
    EXPECT_TRUE(semRazao.isEmpty()) << "windows neither in the failed-load table nor left out with a reason: "
                                    << semRazao.join(QStringLiteral(", ")).toStdString();
    for (const QString& nome : naTabela)
        EXPECT_FALSE(foraDaTabelaLeitura().contains(nome)) << nome.toStdString();
}

TEST_F(RegravacaoEditores, AWindowWhoseLoadFailedWritesNothingAndTellsItsUser)
{
    for (const CasoLeitura& k : casosLeitura()) {
        for (const AcaoEscrita& a : k.acoes) {
            SCOPED_TRACE(std::string(k.form) + ", " + k.leitura + " unread: " + a.nome);
            mensagens::clear();
            const long id = k.semeia();
            const QMap<QString, QStringList> negocioAntes = conteudo(arquivo(Banco::Negocio));
            const QMap<QString, QStringList> portalAntes = conteudo(arquivo(Banco::Portal));
            bool abriu = false;
            std::optional<LeituraNegadaNoComando> negada(std::in_place, k.banco == Banco::Portal ? dbs.portal() : dbs.business(),
                                                         k.trecho, k.tabelas);
            k.abre(id, [&](QDialog* d) {
                abriu = true;
                // Loaded as its user finds it: shown and active.
                EXPECT_TRUE(QTest::qWaitForWindowActive(d));
                EXPECT_TRUE(negada->recusou());
                negada.reset();
                if (k.muda)
                    k.muda(d);
                mensagens::clear();
                a.aperta(d);
            });
            negada.reset();
            EXPECT_TRUE(abriu);
            // Nothing anywhere, in either database.
            const QString negocioMudou = diferencas(negocioAntes, conteudo(arquivo(Banco::Negocio)));
            const QString portalMudou = diferencas(portalAntes, conteudo(arquivo(Banco::Portal)));
            EXPECT_TRUE(negocioMudou.isEmpty()) << negocioMudou.toStdString();
            EXPECT_TRUE(portalMudou.isEmpty()) << portalMudou.toStdString();
            bool avisado = false;
            for (const auto& m : mensagens::shown())
                avisado = avisado || m.prompt.contains(U("não pôde ser lido por inteiro"));
            EXPECT_TRUE(avisado) << (mensagens::shown().isEmpty() ? std::string("no message") : mensagens::last().prompt.toStdString());
            bolERPBaaN = false;
        }
    }
}

TEST_F(RegravacaoEditores, EveryRegisteredWindowIsInTheTableOrSaysWhyNot)
{
    QStringList naTabela;
    for (const CasoEditor& k : casos())
        naTabela << QLatin1String(k.form);
    QStringList semRazao;
    for (const QString& nome : Forms::registered())
        if (!naTabela.contains(nome) && !foraDaTabela().contains(nome))
            semRazao << nome;
    EXPECT_TRUE(semRazao.isEmpty()) << "windows neither in the table nor left out with a reason: "
                                    << semRazao.join(QStringLiteral(", ")).toStdString();
    for (const QString& nome : naTabela)
        EXPECT_FALSE(foraDaTabela().contains(nome)) << nome.toStdString();
}

TEST_F(RegravacaoEditores, ASaveWritesOnlyItsUsersFieldOverTheOtherWorkstationsChanges)
{
    for (const CasoEditor& k : casos()) {
        SCOPED_TRACE(k.form);
        mensagens::clear();
        const long id = k.semeia();
        const QStringList antes = vizinhos(k, id);
        k.abre(id, [&](QDialog* d) {
            db::Connection& c = daOutra(k.banco);
            for (const OutraMudanca& m : k.outras)
                EXPECT_TRUE(c.execute(m.escreve.arg(id))) << m.escreve.toStdString() << c.errors().join(u' ').toStdString();
            k.muda(d);
            k.salva(d);
        });
        EXPECT_EQ(le(k.banco, k.leMudanca.arg(id)), k.esperadoMudanca);
        for (const OutraMudanca& m : k.outras)
            EXPECT_EQ(le(k.banco, m.le.arg(id)), m.esperado) << m.le.toStdString();
        EXPECT_EQ(vizinhos(k, id), antes);
        for (const auto& m : mensagens::shown())
            EXPECT_FALSE(m.prompt.contains(U("excluíd"))) << m.prompt.toStdString();
        bolERPBaaN = false;
    }
}

TEST_F(RegravacaoEditores, ARecordDeletedMeanwhileGetsNothingWrittenAndTheUserIsTold)
{
    for (const CasoEditor& k : casos()) {
        SCOPED_TRACE(k.form);
        mensagens::clear();
        const long id = k.semeia();
        QMap<QString, QStringList> negocioAntes, portalAntes;
        k.abre(id, [&](QDialog* d) {
            db::Connection& c = daOutra(k.banco);
            const QString apaga = QStringLiteral("DELETE FROM ") + QLatin1String(k.tabela) + QStringLiteral(" WHERE ")
                + QLatin1String(k.chave) + QStringLiteral("=") + n(id);
            EXPECT_TRUE(c.execute(apaga)) << c.errors().join(u' ').toStdString();
            negocioAntes = conteudo(arquivo(Banco::Negocio));
            portalAntes = conteudo(arquivo(Banco::Portal));
            k.muda(d);
            k.salva(d);
        });
        // Nothing anywhere: no row made again, nothing that would hang on it, in either database.
        EXPECT_EQ(conteudo(arquivo(Banco::Negocio)), negocioAntes);
        EXPECT_EQ(conteudo(arquivo(Banco::Portal)), portalAntes);
        bool avisado = false;
        for (const auto& m : mensagens::shown())
            avisado = avisado || (m.prompt.contains(U("excluíd")) && m.prompt.contains(U("por outro usuário")));
        EXPECT_TRUE(avisado) << (mensagens::shown().isEmpty() ? std::string("no message") : mensagens::last().prompt.toStdString());
        bolERPBaaN = false;
    }
}

} // namespace
