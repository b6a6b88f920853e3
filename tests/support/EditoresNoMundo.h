#pragma once
// The record editors as the rules over the program's saves try them (tests/shell/test_RegravacaoEditores.cpp:
// two workstations on one database, a failed load; tests/acoes: the rules drawn from the data): the world
// they work in, seeded on a case's databases (reference rows and, for each kind of record, neighbours),
// the ways each editor is opened as the program opens it, and the table of editors that save a stored
// record.
#include "AuxiliaresDeTeste.h"
#include "GuardaEstado.h"
#include "Mundo.h"
#include "TestDatabases.h"

#include "core/app/Globals.h"
#include "core/forms/Form.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "contracts/registry/modTiposServicos.h"
#include "shell/modDireitos.h"

#include <QDialog>
#include <QDir>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include "ConsultaFeita.h"

class frmListaUsers;

namespace editores {

using acoes::Banco;

inline QString n(long long v) { return QString::number(v); }
inline QString data(int a, int m, int d) { return FormatDateSQL(rt::DataHora(QDate(a, m, d)), 2, true); }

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
    // The place of the table of openers (tests/acoes/test_Abridores.cpp) `abre` goes through: the
    // record's key the editor is handed there is a road the rules take with this case. Empty: a
    // loader of the editor's own.
    QString caminho;
};

// One column of the record's row changed by the other workstation.
inline OutraMudanca coluna(const char* tabela, const char* chave, const char* nome, const QString& sql, const QString& esperado)
{
    const QString t = QLatin1String(tabela), k = QLatin1String(chave), c = QLatin1String(nome);
    return {QStringLiteral("UPDATE ") + t + QStringLiteral(" SET ") + c + u'=' + sql + QStringLiteral(" WHERE ") + k + QStringLiteral("=%1"),
            QStringLiteral("SELECT ") + c + QStringLiteral(" FROM ") + t + QStringLiteral(" WHERE ") + k + QStringLiteral("=%1"), esperado};
}


template <class T>
T* em(QDialog* d, const char* nome)
{
    T* w = d->findChild<T*>(QLatin1String(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
}
inline void clica(QDialog* d, const char* botao) { QTest::mouseClick(em<QPushButton>(d, botao), Qt::LeftButton); }

// The editors' world on the databases of a case (`mundo`): what they are seeded with, how each is
// opened, and the table of editors.
class EditoresNoMundo {
public:
    explicit EditoresNoMundo(acoes::Mundo& mundo) : dbs(mundo.dbs), outra(mundo.outra), outraPortal(mundo.outraPortal), m_mundo(mundo) {}

    long negocio(const QString& sql) { return m_mundo.negocio(sql); }
    long portal(const QString& sql) { return m_mundo.portal(sql); }
    db::Connection& daOutra(Banco b) { return m_mundo.da(b); }
    QString le(Banco b, const QString& sql) { return m_mundo.le(b, sql); }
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
        executaModal(f, nome, acao);
    }
    // A record editor opened through the dispatcher, as the lists open it.
    static void abrePeloDespachante(const QString& nome, long contexto, long id, const std::function<void(Form*)>& prepara,
                                    const std::function<void(QDialog*)>& acao)
    {
        lngContextoTela = contexto;
        auto* f = dynamic_cast<Form*>(AbreEditorRegistro(aeEditar, id));
        ASSERT_NE(f, nullptr) << nome.toStdString();
        if (prepara)
            prepara(f);
        executaModal(f, nome, acao);
    }
    // The form shown modal with `acao` run inside it, then unloaded.
    static void executaModal(Form* f, const QString& nome, const std::function<void(QDialog*)>& acao)
    {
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

protected:
    TestDatabases& dbs;
    db::Connection& outra;
    db::Connection& outraPortal;
    acoes::Mundo& m_mundo;
    long idGrupo = 0, idAna = 0, idBoleto = 0, idEmpresa = 0, idVizinha = 0, idProduto = 0;
};

// The action of the table of actions (tests/support/InventarioEscritas.h) that an editor's save is.
QString AcaoDoEditor(const QString& form);
// The editors of the table, by form name.
QStringList EditoresDaTabela();

// The program's user list opened as the main menu opens it, the row of the user of key `id` clicked
// (double-clicked: its editor opens) as a person does: found by its code, never by a name another
// workstation may change. The list stays open for the caller; null when it cannot be opened.
::frmListaUsers* NaLinhaDoUsuario(long id, bool duplo);

} // namespace editores
