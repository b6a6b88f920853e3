// The company and contact tables as the company forms and lists write and read them.
#include "EsquemaFonte.h"
#include "TestDatabases.h"

#include "core/app/Globals.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "customers/records/DialogoCadastroRapido.h"
#include "customers/records/frmContatos.h"
#include "customers/records/frmEmpresas.h"
#include "customers/records/frmEmpresasEdit.h"

#include <QLineEdit>

#include <gtest/gtest.h>

TEST(TabelasEmpresas, EveryColumnTheScreensUseIsThere)
{
    TestDatabases dbs;
    db::Connection& cn = dbs.business();
    ASSERT_TRUE(cn.execute(
        "INSERT INTO QVR_GRUPOS (NOMEGRUPO, EmailGerenteGrupo, CIDADE, ESTADO, VENDAS_ANO1, VENDAS_ANO2, VENDAS_ANO3, "
        "CONTRATOS_ANO1, CONTRATOS_ANO2, CONTRATOS_ANO3, SATS_ANO1, SATS_ANO2, SATS_ANO3) "
        "VALUES ('GRUPO A', 'g@x.com', 'Campinas', 'SP', 1, 2, 3, 4, 5, 6, 7, 8, 9)"));
    ASSERT_TRUE(cn.execute(
        "INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_CNPJ, EMP_IE, emp_InscMunicipal, "
        "EMP_Telefone, EMP_Fax, EMP_Endereco, EMP_EnderecoNumero, EMP_EnderecoComplemento, EMP_Bairro, EMP_Cidade, "
        "EMP_Estado, EMP_CEP, EMP_EndeCobranca, EMP_EndeCobrancaNumero, EMP_EndeCobrancaComplemento, EMP_BairroCob, "
        "EMP_CidadeCob, EMP_EstadoCob, EMP_CepCob, EMP_Latitude, EMP_Longitude, EMP_Grupo, EMP_RamoAtividade, "
        "EMP_IDResponsavel, CondPgtoId, EMP_OBS, EMP_DataInclusao, CODIGO_SAP, SAP_TIPO_ORDEM, ISS, BLOCK_FINANCEIRO, "
        "VENDAS_ANO1, VENDAS_ANO2, VENDAS_ANO3, CONTRATOS_ANO1, CONTRATOS_ANO2, CONTRATOS_ANO3, SATS_ANO1, SATS_ANO2, "
        "SATS_ANO3, EMP_FormaPagto, EMP_DataPagto, EMP_CONT_CML, EMP_CONT_FIN, EMP_CONT_OPER) VALUES "
        "('ACME Ltda', 'ACME', '011.222.333/0001-81', 'isento', '123', '(11) 5555.1234', '', 'Rua A', '10', 'sl 2', "
        "'Centro', 'São Paulo', 'SP', '01001-000', 'Rua B', '20', '', 'Sé', 'São Paulo', 'SP', '01002-000', -23.5, "
        "-46.6, 1, 1, 1, 1, 'obs', '06/15/2026', 'C100', 'ZOR', 5, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 10, '', '', '')"));
    auto rs = cn.openRecordsetWhole("SELECT IDEMPRESA, EMP_CNPJ, EMP_Latitude, EMP_DataInclusao, "
                                    "CONTRATOS_ANO1 + VENDAS_ANO1 + SATS_ANO1 AS TOTAL FROM QVR_EMPRESAS");
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field("IDEMPRESA").toLong(), 1);
    EXPECT_EQ(rs->field("EMP_CNPJ").toString(), "011.222.333/0001-81");
    EXPECT_DOUBLE_EQ(rs->field("EMP_Latitude").toDouble(), -23.5);
    EXPECT_EQ(rs->field("EMP_DataInclusao").toDateTime().date(), QDate(2026, 6, 15));
    EXPECT_DOUBLE_EQ(rs->field("TOTAL").toDouble(), 12);

    // A contact inserted without Cont_Principal is not the main contact.
    ASSERT_TRUE(cn.execute("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Cargo, Cont_Email, Cont_Telefone, "
                           "Cont_Celular, Cont_TelefoneRes, Cont_Apelido, Cont_DTNascimento, Cont_Outros) VALUES "
                           "(1, 'Ana', 'Compras', 'ana@acme.com', '(11) 5555.1234', '', '', 'Aninha', '02/28/1980', '')"));
    rs = cn.openRecordsetWhole("SELECT IDContato, Cont_Principal FROM QVR_CONTATOS");
    EXPECT_EQ(rs->field("IDContato").toLong(), 1);
    EXPECT_FALSE(rs->field("Cont_Principal").isNull());
    EXPECT_EQ(rs->field("Cont_Principal").toLong(), 0);

    // The line-of-business combo reads the table by position: key first, name second.
    ASSERT_TRUE(cn.execute("INSERT INTO QVR_RAMOATIVIDADE (RamoAtividade) VALUES ('Indústria')"));
    rs = cn.openRecordsetWhole("SELECT * FROM QVR_RAMOATIVIDADE ORDER BY RAMOATIVIDADE");
    EXPECT_EQ(rs->field(0).toLong(), 1);
    EXPECT_EQ(rs->field(1).toString(), "Indústria");

    ASSERT_TRUE(cn.execute("INSERT INTO QVR_FORMAS_PAGTO (SIGLA_FPG) VALUES ('BOLETO')"));
    ASSERT_TRUE(cn.execute("INSERT INTO QVR_OBS (IDEMPRESA) VALUES (1)"));
    ASSERT_TRUE(cn.execute("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa, PDC_IDFormaPagto) VALUES (100, 1, 1)"));
    rs = cn.openRecordsetWhole("SELECT PDC_IDOP FROM QVR_PRODUCAO WHERE PDC_IDEmpresa = 1");
    EXPECT_EQ(rs->field(0).toLong(), 1);
}

// Every one-line box of the company and contact forms whose Tag names a text column takes no more than
// the column stores, as the schema of db/ declares it: a longer text has the whole save refused by the
// server (the embedded engine would store it whole, so only this check sees it). The multi-line notes
// are not held: their columns in installations made before this program may be unbounded.
TEST(TabelasEmpresas, EveryBoxOfTheRecordFormsTakesNoMoreThanItsColumnStores)
{
    const esquema::Esquema& e = esquema::doPrograma();
    const QStringList tabelas{QStringLiteral("QVR_EMPRESAS"), QStringLiteral("QVR_CONTATOS")};
    frmEmpresasEdit editor;
    frmEmpresas nova;
    frmContatos contato;
    int conferidas = 0;
    for (const Form* form : std::initializer_list<const Form*>{&editor, &nova, &contato}) {
        for (QWidget* w : Controles(form)) {
            const QList<esquema::Coluna> colunas = e.colunas(Tag(w).toUpper(), tabelas);
            if (Tag(w).isEmpty() || colunas.isEmpty() || !colunas.first().texto || colunas.first().tamanho <= 0)
                continue;
            const int tamanho = colunas.first().tamanho;
            SCOPED_TRACE((form->objectName() + u'.' + w->objectName() + u' ' + Tag(w)).toStdString());
            ++conferidas;
            if (auto* linha = qobject_cast<QLineEdit*>(w))
                EXPECT_LE(linha->maxLength(), tamanho);
        }
    }
    // The three forms' boxes were all there to be looked at.
    EXPECT_GT(conferidas, 40);
}

// Every quick-add dialog behind an "Outros..." entry takes no more of a name than its column stores: a
// longer name would be refused by the server after the user typed it, with nothing added and no word
// said (the embedded engine would store it whole, so only this check sees it).
TEST(TabelasEmpresas, EveryQuickAddDialogTakesNoLongerANameThanItsColumnStores)
{
    TestDatabases dbs;
    const esquema::Esquema& e = esquema::doPrograma();
    QStringList conferidos;
    for (const QString& nome : Forms::registered()) {
        auto* dialogo = qobject_cast<DialogoCadastroRapido*>(Forms::get<Form>(nome));
        if (!dialogo) {
            Forms::unload(nome);
            continue;
        }
        const DefinicaoCadastroRapido& d = dialogo->definicao();
        const QList<esquema::Coluna> colunas = e.colunas(d.colunaNome.toUpper(), {d.tabela.toUpper()});
        SCOPED_TRACE((nome + u' ' + d.tabela + u'.' + d.colunaNome).toStdString());
        ASSERT_EQ(colunas.size(), 1);
        ASSERT_TRUE(colunas.first().texto);
        if (colunas.first().tamanho > 0)
            EXPECT_LE(dialogo->caixaNome->maxLength(), colunas.first().tamanho);
        conferidos << nome;
        Forms::unload(nome);
    }
    EXPECT_TRUE(conferidos.contains(QStringLiteral("frmAutor")));
    EXPECT_GE(conferidos.size(), 4);
}
