#include "core/forms/ControlesTag.h"
#include "core/app/Globals.h"
#include "core/forms/modFuncoesComuns.h"
#include "PastaPrograma.h"
#include "core/text/Runtime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// One control of a test form: kind, name, Tag and (for arrays) Index. Kind "T" text box, "M" multi-line
// text box, "C" combo box, "D" date picker, "K" check box, "[" opens a frame whose controls follow up
// to the matching "]".
struct Ctl {
    const char* tipo;
    const char* nome;
    const char* tag = "";
    int indice = -1;
};

// A form built in code, laid out as the editors lay out their tagged controls.
class FormMontado {
public:
    FormMontado(const char* nome, std::initializer_list<Ctl> controles) : w(std::make_unique<QWidget>())
    {
        w->setObjectName(QString::fromLatin1(nome));
        std::vector<QWidget*> pais{w.get()};
        for (const Ctl& c : controles) {
            const QString tipo = QString::fromLatin1(c.tipo);
            if (tipo == QLatin1String("]")) {
                pais.pop_back();
                continue;
            }
            QWidget* novo = nullptr;
            if (tipo == QLatin1String("T"))
                novo = new QLineEdit(pais.back());
            else if (tipo == QLatin1String("M"))
                novo = new QPlainTextEdit(pais.back());
            else if (tipo == QLatin1String("C"))
                novo = new QComboBox(pais.back());
            else if (tipo == QLatin1String("D"))
                novo = new QDateEdit(pais.back());
            else if (tipo == QLatin1String("K"))
                novo = new QCheckBox(pais.back());
            else
                novo = new QGroupBox(pais.back());
            novo->setObjectName(QString::fromLatin1(c.nome));
            if (*c.tag)
                DefineTag(novo, QString::fromLatin1(c.tag));
            if (c.indice >= 0)
                DefineIndice(novo, c.indice);
            if (tipo == QLatin1String("["))
                pais.push_back(novo);
        }
    }
    QWidget* operator->() const { return w.get(); }
    QWidget* get() const { return w.get(); }

    QWidget* c(const char* nome, int indice = -1) const
    {
        QWidget* x = Controle(w.get(), QString::fromLatin1(nome), indice);
        EXPECT_NE(x, nullptr) << nome;
        return x;
    }
    void texto(const char* nome, const QString& t) const { DefineTexto(c(nome), t); }
    QString texto(const char* nome) const { return Texto(c(nome)); }
    QComboBox* combo(const char* nome) const { return qobject_cast<QComboBox*>(c(nome)); }
    QDateEdit* data(const char* nome) const { return qobject_cast<QDateEdit*>(c(nome)); }

private:
    std::unique_ptr<QWidget> w;
};

// State combos hold the abbreviations; id combos hold rows with their ids.
void encheUF(QComboBox* combo)
{
    for (const char* uf : {"MG", "RJ", "SP"})
        AdicionaItem(combo, QString::fromLatin1(uf));
    combo->setCurrentIndex(-1);
}

void encheIds(QComboBox* combo, std::initializer_list<std::pair<const char*, int>> itens)
{
    for (const auto& [texto, id] : itens)
        AdicionaItem(combo, QString::fromUtf8(texto), id);
    combo->setCurrentIndex(-1);
}

// INSERT lists as they read when joined by the builder's separators.
QString juntaGravacao(const QStringList& itens, const QString& separador)
{
    return itens.join(CRLF + separador);
}

// A failing builder leaves one line in the day's log, its only trace.
using ConstrutoresFalha = PastaProgramaTest;

FormMontado novaEmpresa()
{
    return FormMontado("frmEmpresas",
                {{"T", "txtLatitude", "EMP_Latitude"},
                 {"T", "txtLongitude", "EMP_Longitude"},
                 {"[", "fraEndereco"},
                 {"T", "txtEnderecoEmpNumero", "EMP_EnderecoNumero"},
                 {"T", "txtEnderecoEmpComp", "EMP_EnderecoComplemento"},
                 {"T", "txtEnderecoEmp", "EMP_Endereco"},
                 {"T", "txtBairroEmp", "EMP_Bairro"},
                 {"T", "txtCidadeEmp", "EMP_Cidade"},
                 {"C", "cboUFEmp", "EMP_Estado"},
                 {"T", "txtCepEmp", "EMP_CEP"},
                 {"]", ""},
                 {"[", "fraCobranca"},
                 {"C", "cboUFCob", "EMP_EstadoCob"},
                 {"T", "txtEnderecoCobNumero", "EMP_EndeCobrancaNumero"},
                 {"T", "txtEnderecoCobComp", "EMP_EndeCobrancaComplemento"},
                 {"T", "txtEnderecoCob", "EMP_EndeCobranca"},
                 {"T", "txtCidadeCob", "EMP_CidadeCob"},
                 {"T", "txtBairroCob", "EMP_BairroCob"},
                 {"T", "txtCepCob", "EMP_CepCob"},
                 {"]", ""},
                 {"T", "txtCNPJ", "EMP_CNPJ"},
                 {"T", "txtRazaoSocial", "EMP_RazaoSocial"},
                 {"T", "txtNomeFantasia", "EMP_NomeFantasia"},
                 {"T", "txtIE", "EMP_IE"},
                 {"T", "txtFone", "EMP_Telefone"},
                 {"T", "txtFax", "EMP_Fax"},
                 {"C", "cboRamoAtividade", "EMP_RamoAtividade"},
                 {"C", "cboGrupo", "EMP_Grupo"},
                 {"M", "txtObs", "EMP_OBS"},
                 {"[", "fraContatoOPER"},
                 {"T", "txtContatoOPER"},
                 {"T", "txtCargoOPER", "Cont_Cargo"},
                 {"T", "txtCelularOPER", "Cont_Celular"},
                 {"T", "txtFoneOPER", "Cont_Telefone"},
                 {"T", "txtEmailOPER", "Cont_Email"},
                 {"]", ""},
                 {"C", "cboCondPgto"},
                 {"K", "chkCliente", "EMP_Cliente"}});
}

} // namespace

TEST(Construtores, InsertOfANewCompanyTakesTextBoxesThenSelectedCombos)
{
    FormMontado f = novaEmpresa();
    encheUF(f.combo("cboUFEmp"));
    encheUF(f.combo("cboUFCob"));
    encheIds(f.combo("cboRamoAtividade"), {{"Comércio", 3}, {"Indústria", 7}});
    encheIds(f.combo("cboGrupo"), {{"Grupo A", 1}});
    encheIds(f.combo("cboCondPgto"), {{"30 dias", 30}});
    f.combo("cboCondPgto")->setCurrentIndex(0);
    f.texto("txtLatitude", QStringLiteral("-23,5"));
    f.texto("txtLongitude", QStringLiteral("-46,6"));
    f.texto("txtEnderecoEmpNumero", QStringLiteral("100"));
    f.texto("txtEnderecoEmp", QStringLiteral("Rua D'Ávila"));
    f.texto("txtCidadeEmp", QStringLiteral("São Paulo"));
    f.texto("txtCNPJ", QStringLiteral("11.222.333/0001-81"));
    f.texto("txtRazaoSocial", QStringLiteral("Luz & Força Ltda"));
    f.texto("txtObs", QStringLiteral("linha 1\nlinha 2"));
    f.texto("txtContatoOPER", QStringLiteral("Ana"));
    f.texto("txtEmailOPER", QStringLiteral("ana@x.com"));
    f.combo("cboUFEmp")->setCurrentIndex(2);
    f.combo("cboRamoAtividade")->setCurrentIndex(1);
    qobject_cast<QCheckBox*>(f.c("chkCliente"))->setChecked(true);

    QString colunas = QStringLiteral("lixo"), valores = QStringLiteral("lixo");
    ASSERT_TRUE(Criar_String_Gravacao(f.get(), QStringLiteral("QVR_EMPRESAS"), colunas, valores));

    const std::pair<const char*, const char*> esperado[] = {
        {"EMP_Latitude", "'-23,5'"},
        {"EMP_Longitude", "'-46,6'"},
        {"EMP_EnderecoNumero", "'100'"},
        {"EMP_EnderecoComplemento", "''"},
        {"EMP_Endereco", "'Rua D''Ávila'"},
        {"EMP_Bairro", "''"},
        {"EMP_Cidade", "'São Paulo'"},
        {"EMP_CEP", "''"},
        {"EMP_EndeCobrancaNumero", "''"},
        {"EMP_EndeCobrancaComplemento", "''"},
        {"EMP_EndeCobranca", "''"},
        {"EMP_CidadeCob", "''"},
        {"EMP_BairroCob", "''"},
        {"EMP_CepCob", "''"},
        {"EMP_CNPJ", "'11.222.333/0001-81'"},
        {"EMP_RazaoSocial", "'Luz & Força Ltda'"},
        {"EMP_NomeFantasia", "''"},
        {"EMP_IE", "''"},
        {"EMP_Telefone", "''"},
        {"EMP_Fax", "''"},
        {"EMP_OBS", "'linha 1\nlinha 2'"},
        {"EMP_Estado", "'SP'"},
        {"EMP_RamoAtividade", "7"},
    };
    QStringList cols, vals;
    for (const auto& [col, val] : esperado) {
        cols << QStringLiteral("QVR_EMPRESAS.") + QString::fromUtf8(col);
        vals << QString::fromUtf8(val);
    }
    EXPECT_EQ(colunas, juntaGravacao(cols, QStringLiteral(", ")));
    EXPECT_EQ(valores, juntaGravacao(vals, QStringLiteral(",")));
}

TEST(Construtores, InsertSeparatorsAndSelectionRules)
{
    // One item: no separator at all; two: CR LF, then ", " in the columns and "," in the values.
    FormMontado um("frmContatos", {{"T", "txtNome", "Cont_Nome"}});
    um.texto("txtNome", QStringLiteral("Ana"));
    QString colunas, valores;
    ASSERT_TRUE(Criar_String_Gravacao(um.get(), QStringLiteral("QVR_CONTATOS"), colunas, valores));
    EXPECT_EQ(colunas, QStringLiteral("QVR_CONTATOS.Cont_Nome"));
    EXPECT_EQ(valores, QStringLiteral("'Ana'"));

    FormMontado dois("frmContatos", {{"T", "txtNome", "Cont_Nome"}, {"T", "txtEmail", "Cont_Email"}});
    dois.texto("txtNome", QStringLiteral("Ana"));
    ASSERT_TRUE(Criar_String_Gravacao(dois.get(), QStringLiteral("qvr_contatos"), colunas, valores));
    EXPECT_EQ(colunas, QStringLiteral("qvr_contatos.Cont_Nome\r\n, qvr_contatos.Cont_Email"));
    EXPECT_EQ(valores, QStringLiteral("'Ana'\r\n,''"));

    // The Tag's prefix is matched in any case; a date box is known by "txtData" in exactly that case.
    FormMontado empresa("frmEmpresas", {{"T", "txtInscMunicipal", "emp_InscMunicipal"},
                                 {"T", "txtEmail", "Cont_Email"},
                                 {"T", "txtDataCadastro", "EMP_DataCadastro"},
                                 {"T", "txtdataVisita", "EMP_DataVisita"},
                                 {"D", "dtpFundacao", "EMP_Fundacao"},
                                 {"C", "cboGrupo", "EMP_Grupo"}});
    empresa.texto("txtInscMunicipal", QStringLiteral("123"));
    empresa.texto("txtEmail", QStringLiteral("a@b.c"));
    empresa.texto("txtDataCadastro", QStringLiteral("15/06/2024"));
    empresa.texto("txtdataVisita", QStringLiteral("16/06/2024"));
    ASSERT_TRUE(Criar_String_Gravacao(empresa.get(), QStringLiteral("QVR_EMPRESAS"), colunas, valores));
    EXPECT_EQ(colunas, QStringLiteral("QVR_EMPRESAS.emp_InscMunicipal\r\n, QVR_EMPRESAS.EMP_DataCadastro"
                                      "\r\n, QVR_EMPRESAS.EMP_DataVisita"));
    EXPECT_EQ(valores, QStringLiteral("'123'\r\n,'06/15/2024 00:00:00'\r\n,'16/06/2024'"));
}

TEST(Construtores, InsertOfAContactTakesEveryTextBoxQuoted)
{
    FormMontado f("frmContatos", {{"T", "txtDataNasc", "Cont_DTNascimento"},
                           {"M", "txtOutros", "Cont_Outros"},
                           {"T", "txtFoneRes", "Cont_TelefoneRes"},
                           {"T", "txtApelido", "Cont_Apelido"},
                           {"T", "txtCelular", "Cont_Celular"},
                           {"T", "txtFone", "Cont_Telefone"},
                           {"T", "txtEmail", "Cont_Email"},
                           {"T", "txtCargo", "Cont_Cargo"},
                           {"T", "txtNome", "Cont_Nome"},
                           {"K", "chkPrincipal", "Cont_Principal"}});
    f.texto("txtDataNasc", QStringLiteral("01/02/1980"));
    f.texto("txtOutros", QStringLiteral("O'Brien'); DROP TABLE QVR_CONTATOS; --"));
    f.texto("txtNome", QStringLiteral("  Ana  "));
    QString colunas, valores;
    ASSERT_TRUE(Criar_String_Gravacao(f.get(), QStringLiteral("QVR_CONTATOS"), colunas, valores));
    EXPECT_EQ(colunas, QStringLiteral("QVR_CONTATOS.Cont_DTNascimento\r\n, QVR_CONTATOS.Cont_Outros\r\n, "
                                      "QVR_CONTATOS.Cont_TelefoneRes\r\n, QVR_CONTATOS.Cont_Apelido\r\n, "
                                      "QVR_CONTATOS.Cont_Celular\r\n, QVR_CONTATOS.Cont_Telefone\r\n, "
                                      "QVR_CONTATOS.Cont_Email\r\n, QVR_CONTATOS.Cont_Cargo\r\n, "
                                      "QVR_CONTATOS.Cont_Nome"));
    EXPECT_EQ(valores, QStringLiteral("'01/02/1980'\r\n,'O''Brien''); DROP TABLE QVR_CONTATOS; --'\r\n,"
                                      "''\r\n,''\r\n,''\r\n,''\r\n,''\r\n,''\r\n,'  Ana  '"));
}

namespace {

FormMontado produto(const char* nome = "frmProdutos")
{
    return FormMontado(nome, {{"T", "txtDescr_NFC", "DESCR_NFC_PROD"},
                       {"T", "txtDescr_NFV", "DESCR_NFV_PROD"},
                       {"T", "txtPeso", "PESO_PROD"},
                       {"T", "txtICMS", "ICMS_PROD"},
                       {"T", "txtClassFiscal", "CLASS_FISC_PROD"},
                       {"[", "fraLocacao"},
                       {"T", "txtValLocacao", "LOCACAO_DIR_PROD", 0},
                       {"T", "txtValLocacao", "LOCACAO_FRQ_PROD", 1},
                       {"]", ""},
                       {"T", "txtISS", "ISS_PROD"},
                       {"T", "txtPrecoServ", "PRECO_SERVICO_PROD"},
                       {"T", "txtCodigo", "COD_QVR_PROD"},
                       {"T", "txtDescricao", "DESCRICAO_PROD"},
                       {"T", "txtPrecoProd", "PRECO_PRODUTO_PROD"},
                       {"T", "txtIPI", "IPI_PROD"},
                       {"K", "chkAtivo"},
                       {"K", "chkPasseVIP"}});
}

} // namespace

TEST(Construtores, InsertOfAProductLeavesEmptyBoxesOutAndWritesNumbersWithAPoint)
{
    FormMontado f = produto();
    f.texto("txtDescr_NFC", QStringLiteral("Medidor"));
    f.texto("txtPeso", QStringLiteral("1,5"));
    f.texto("txtClassFiscal", QStringLiteral("8543.70"));
    DefineTexto(f.c("txtValLocacao", 1), QStringLiteral("1.234,56"));
    f.texto("txtCodigo", QStringLiteral("12"));
    f.texto("txtPrecoProd", QStringLiteral("250"));
    QString colunas, valores;
    ASSERT_TRUE(Criar_String_Gravacao(f.get(), QStringLiteral("QVR_PRODUTOS"), colunas, valores));
    EXPECT_EQ(colunas, QStringLiteral("QVR_PRODUTOS.DESCR_NFC_PROD\r\n, QVR_PRODUTOS.PESO_PROD\r\n, "
                                      "QVR_PRODUTOS.CLASS_FISC_PROD\r\n, QVR_PRODUTOS.LOCACAO_FRQ_PROD\r\n, "
                                      "QVR_PRODUTOS.COD_QVR_PROD\r\n, QVR_PRODUTOS.PRECO_PRODUTO_PROD"));
    EXPECT_EQ(valores, QStringLiteral("'Medidor'\r\n,1.5\r\n,'8543.70'\r\n,1234.56\r\n,'12'\r\n,250"));
}

TEST_F(ConstrutoresFalha, AValueThatDoesNotConvertFailsTheWholeInsert)
{
    struct Caso {
        const char* descricao;
        const char* tabela;
        const char* caixa;
        const char* texto;
    };
    const Caso casos[] = {
        {"letters in a product number box", "QVR_PRODUTOS", "txtPeso", "abc"},
        {"two decimal commas", "QVR_PRODUTOS", "txtIPI", "1,2,3"},
        {"no date in a company date box", "QVR_EMPRESAS", "txtDataCadastro", "31/02/2024"},
    };
    for (const Caso& c : casos) {
        const qsizetype antes = logDoDia().size();
        FormMontado f("frmX", {{"T", "txtCodigo", "COD_QVR_PROD"},
                        {"T", "txtPeso", "PESO_PROD"},
                        {"T", "txtIPI", "IPI_PROD"},
                        {"T", "txtRazaoSocial", "EMP_RazaoSocial"},
                        {"T", "txtDataCadastro", "EMP_DataCadastro"}});
        f.texto("txtCodigo", QStringLiteral("1"));
        f.texto("txtRazaoSocial", QStringLiteral("Luz"));
        f.texto(c.caixa, QString::fromLatin1(c.texto));
        QString colunas = QStringLiteral("x"), valores = QStringLiteral("x");
        EXPECT_FALSE(Criar_String_Gravacao(f.get(), QString::fromLatin1(c.tabela), colunas, valores))
            << c.descricao;
        EXPECT_EQ(colunas, QString()) << c.descricao;
        EXPECT_EQ(valores, QString()) << c.descricao;
        const QString linha = logDoDia().mid(antes);
        EXPECT_TRUE(linha.contains(QStringLiteral(" :: modFuncoesComuns :: Criar_String_Gravacao :: Erro: ")))
            << c.descricao << ": " << linha.toStdString();
        EXPECT_TRUE(linha.contains(QString::fromLatin1(c.caixa))) << c.descricao;
    }
}

TEST(Construtores, SelectOfOneRecordForItsEditor)
{
    EXPECT_EQ(MontaQuerySelecao(QStringLiteral("QVR_PRODUTOS"), 42),
              QStringLiteral("SELECT DESCRICAO_PROD,\r\nCOD_QVR_PROD,\r\nPRECO_PRODUTO_PROD,\r\n"
                             "PRECO_SERVICO_PROD,\r\nIPI_PROD,\r\nISS_PROD,\r\nVALOR_NOTAFISCAL_PROD,\r\n"
                             "LOCACAO_DIR_PROD,\r\nLOCACAO_FRQ_PROD,\r\nCLASS_FISC_PROD,\r\nICMS_PROD,\r\n"
                             "PESO_PROD,\r\nDESCR_NFV_PROD,\r\nDESCR_NFC_PROD,\r\ngerapassevip\r\n"
                             " FROM QVR_PRODUTOS WHERE IDPRODUTO=42"));
    EXPECT_EQ(MontaQuerySelecao(QStringLiteral("qvr_producao"), 0),
              QStringLiteral("SELECT PDC_NumOP,\r\nPDC_Data_Pedido,\r\nPDC_Pedido,\r\nPDC_IDProduto,\r\n"
                             "PDC_Vendedor,\r\nPDC_Quantidade,\r\nPDC_Prazo_Entrega,\r\nPDC_Preco_Prod,\r\n"
                             "PDC_IPI,\r\nPDC_Preco_Serv,\r\nPDC_ISS,\r\nPDC_IdAutor,\r\nPDC_Obs,\r\n"
                             "PDC_OBS_2,\r\nPDC_Local_Entrega,\r\nPDC_Equip_Rest,\r\nPDC_QtdEntregue,\r\n"
                             "PDC_Prioridade,\r\nPDC_IDFORMAPAGTO,\r\nPDC_Baixa,\r\nPDC_Faturado,\r\n"
                             "PDC_NumContrato,\r\nCODIGO_ERP\r\n"
                             " FROM qvr_producao WHERE qvr_producao.PDC_IDOP=0"));
    EXPECT_EQ(MontaQuerySelecao(QStringLiteral("QVR_EMPRESAS"), 1), QString());
}

TEST(Construtores, ClearingEmptiesEveryTextBoxAndNothingElse)
{
    FormMontado f("frmX", {{"T", "txtA", "EMP_A"},
                    {"[", "fra"},
                    {"M", "txtObs"},
                    {"]", ""},
                    {"C", "cboGrupo", "EMP_Grupo"},
                    {"D", "dtpData", "EMP_Data"},
                    {"K", "chkAtivo"}});
    f.texto("txtA", QStringLiteral("a"));
    f.texto("txtObs", QStringLiteral("b"));
    f.combo("cboGrupo")->setEditable(true);
    encheIds(f.combo("cboGrupo"), {{"Grupo A", 1}});
    f.combo("cboGrupo")->setCurrentIndex(0);
    f.data("dtpData")->setDate(QDate(2024, 6, 15));
    qobject_cast<QCheckBox*>(f.c("chkAtivo"))->setChecked(true);

    Limpar_Dados(f.get());
    EXPECT_EQ(f.texto("txtA"), QString());
    EXPECT_EQ(f.texto("txtObs"), QString());
    EXPECT_EQ(f.combo("cboGrupo")->currentText(), QStringLiteral("Grupo A"));
    EXPECT_EQ(f.data("dtpData")->date(), QDate(2024, 6, 15));
    EXPECT_TRUE(qobject_cast<QCheckBox*>(f.c("chkAtivo"))->isChecked());

    FormMontado semCaixas("frmY", {{"K", "chkAtivo"}});
    Limpar_Dados(semCaixas.get());
}

TEST(Construtores, ComboSelectionByStoredValue)
{
    struct Caso {
        const char* combo;
        int inicial;
        long id;
        const char* texto;
        int esperado;
    };
    const Caso casos[] = {
        {"cboUFEmp", -1, 0, "SP", 2},     {"cboUFCob", -1, 99, "RJ", 1},
        {"cboEstado", 0, 0, "SP", 2},     {"cboUFEmp", 0, 0, "sp", 0},
        {"cboUfEmp", -1, 0, "MG", 0},     {"cboUFX", -1, 20, "SP", 1},
        {"cboGrupo", -1, 30, "", 2},      {"cboGrupo", 1, 31, "", 1},
        {"cboGrupo", -1, 10, "MG", 0},
    };
    for (const Caso& c : casos) {
        QComboBox combo;
        combo.setObjectName(QString::fromLatin1(c.combo));
        AdicionaItem(&combo, QStringLiteral("MG"), 10);
        AdicionaItem(&combo, QStringLiteral("RJ"), 20);
        AdicionaItem(&combo, QStringLiteral("SP"), 30);
        combo.setCurrentIndex(c.inicial);
        MostraInfoCombo(&combo, c.id, QString::fromLatin1(c.texto));
        EXPECT_EQ(combo.currentIndex(), c.esperado) << c.combo << " " << c.id << " " << c.texto;
    }
}

namespace {

FormMontado editorEmpresa()
{
    return FormMontado("frmEmpresasEdit",
                {{"T", "txtLongitude", "EMP_Longitude"},
                 {"T", "txtLatitude", "EMP_Latitude"},
                 {"T", "txtEnderecoEmpNumero", "EMP_EnderecoNumero"},
                 {"C", "cboUFEmp", "EMP_Estado"},
                 {"T", "txtCidadeEmp", "EMP_Cidade"},
                 {"T", "txtBairroEmp", "EMP_Bairro"},
                 {"T", "txtEnderecoEmpComp", "EMP_EnderecoComplemento"},
                 {"T", "txtEnderecoEmp", "EMP_Endereco"},
                 {"T", "txtCepEmp", "EMP_CEP"},
                 {"M", "txtObs", "EMP_OBS"},
                 {"T", "txtCNPJ", "EMP_CNPJ"},
                 {"T", "txtRazaoSocial", "EMP_RazaoSocial"},
                 {"T", "txtNomeFantasia", "EMP_NomeFantasia"},
                 {"T", "txtIE", "EMP_IE"},
                 {"T", "txtFone", "EMP_Telefone"},
                 {"T", "txtFax", "EMP_Fax"},
                 {"C", "cboRamoAtividade", "EMP_RamoAtividade"},
                 {"C", "cboGrupo", "EMP_Grupo"},
                 {"C", "cboAutor", "EMP_IDResponsavel"},
                 {"T", "txtInscMunicipal", "emp_InscMunicipal"},
                 {"[", "fraCobranca"},
                 {"T", "txtEnderecoCobComp", "EMP_EndeCobrancaComplemento"},
                 {"T", "txtEnderecoCobNumero", "EMP_EndeCobrancaNumero"},
                 {"T", "txtEnderecoCob", "EMP_EndeCobranca"},
                 {"C", "cboUFCob", "EMP_EstadoCob"},
                 {"T", "txtCidadeCob", "EMP_CidadeCob"},
                 {"T", "txtBairroCob", "EMP_BairroCob"},
                 {"T", "txtCepCob", "EMP_CepCob"},
                 {"]", ""},
                 {"C", "cboCondPgto"}});
}

} // namespace

TEST(Construtores, UpdateOfACompany)
{
    FormMontado f = editorEmpresa();
    encheUF(f.combo("cboUFEmp"));
    encheUF(f.combo("cboUFCob"));
    encheIds(f.combo("cboRamoAtividade"), {{"Comércio", 3}});
    encheIds(f.combo("cboGrupo"), {{"Grupo A", 1}});
    encheIds(f.combo("cboAutor"), {{"Maria", 15}, {"João", 16}});
    encheIds(f.combo("cboCondPgto"), {{"30 dias", 30}});
    f.combo("cboCondPgto")->setCurrentIndex(0);
    f.texto("txtLongitude", QStringLiteral("-46,6"));
    f.texto("txtLatitude", QStringLiteral("-23,5"));
    f.texto("txtRazaoSocial", QStringLiteral("Luz D'Água"));
    f.combo("cboUFEmp")->setCurrentIndex(2);
    f.combo("cboAutor")->setCurrentIndex(1);
    f.combo("cboUFCob")->setCurrentIndex(0);

    QString lista = QStringLiteral("lixo");
    ASSERT_TRUE(Criar_String_Atualizacao(f.get(), QStringLiteral("QVR_EMPRESAS"), lista));
    const QString q = QStringLiteral("QVR_EMPRESAS.");
    EXPECT_EQ(lista, q + "EMP_Longitude=-46.6, " + q + "EMP_Latitude=-23.5, " + q + "EMP_EnderecoNumero='', "
                         + q + "EMP_Estado='SP'\r\n, " + q + "EMP_Cidade='', " + q + "EMP_Bairro='', " + q
                         + "EMP_EnderecoComplemento='', " + q + "EMP_Endereco='', " + q + "EMP_CEP='', " + q
                         + "EMP_OBS='', " + q + "EMP_CNPJ='', " + q + "EMP_RazaoSocial='Luz D''Água', " + q
                         + "EMP_NomeFantasia='', " + q + "EMP_IE='', " + q + "EMP_Telefone='', " + q
                         + "EMP_Fax='', " + q + "EMP_IDResponsavel=16\r\n, " + q + "emp_InscMunicipal='', "
                         + q + "EMP_EndeCobrancaComplemento='', " + q + "EMP_EndeCobrancaNumero='', " + q
                         + "EMP_EndeCobranca='', " + q + "EMP_EstadoCob='MG'\r\n, " + q
                         + "EMP_CidadeCob='', " + q + "EMP_BairroCob='', " + q + "EMP_CepCob=''");
    EXPECT_EQ(f.texto("txtLongitude"), QStringLiteral("-46.6"));
    EXPECT_EQ(f.texto("txtLatitude"), QStringLiteral("-23.5"));
}

TEST(Construtores, UpdateLineBreaksFollowTheKindOfEachLaterItem)
{
    // Date pickers and combos end every later item in CR LF; company text boxes never do.
    FormMontado f("frmEmpresasEdit", {{"D", "dtpA", "EMP_A"},
                               {"C", "cboB", "EMP_B"},
                               {"D", "dtpC", "EMP_C"},
                               {"T", "txtD", "EMP_D"}});
    f.data("dtpA")->setDate(QDate(2024, 6, 15));
    encheIds(f.combo("cboB"), {{"x", 5}});
    f.combo("cboB")->setCurrentIndex(0);
    f.data("dtpC")->setDate(QDate(2023, 1, 2));
    f.texto("txtD", QStringLiteral("d"));
    QString lista;
    ASSERT_TRUE(Criar_String_Atualizacao(f.get(), QStringLiteral("T"), lista));
    EXPECT_EQ(lista, QStringLiteral("T.EMP_A='06/15/2024 00:00', T.EMP_B=5\r\n, T.EMP_C='01/02/2023 00:00'\r\n, "
                                    "T.EMP_D='d'"));
}

TEST(Construtores, UpdateCompanyCoordinatesAndDateBoxes)
{
    struct Caso {
        const char* caixa;
        const char* texto;
        const char* valor;
        const char* caixaDepois;
    };
    const Caso casos[] = {
        {"txtLatitude", "-23,5", "-23.5", "-23.5"},
        {"txtLatitude", " -23,55 ", "-23.55", " -23.55 "},
        {"txtLongitude", "-46.6", "-46.6", "-46.6"},
        {"txtLongitude", "abc", "0", "abc"},
        {"txtLongitude", "", "0", ""},
        {"txtLongitude", "   ", "0", "   "},
        // Written unquoted, so only a plain number may pass: anything else counts as not numeric.
        {"txtLatitude", "1.234,5", "0", "1.234.5"},
        {"txtLatitude", "0) OR (1=1", "0", "0) OR (1=1"},
        {"txtLatitude", "\xd9\xa3", "0", "\xd9\xa3"}, // a digit of another script
        {"txtLongitude", "1e3", "1e3", "1e3"},
        {"txtDataVisita", "15/06/2024", "'06/15/2024 00:00:00'", "15/06/2024"},
        {"txtDataVisita", "15/06/2024 08:09:10", "'06/15/2024 08:09:10'", "15/06/2024 08:09:10"},
        {"txtDataVisita", "", "'01/01/1900 00:00:00'", ""},
    };
    for (const Caso& c : casos) {
        FormMontado f("frmEmpresasEdit", {{"T", c.caixa}});
        DefineTag(f.c(c.caixa), QStringLiteral("EMP_") + QString::fromLatin1(c.caixa + 3));
        f.texto(c.caixa, QString::fromUtf8(c.texto));
        QString lista;
        ASSERT_TRUE(Criar_String_Atualizacao(f.get(), QStringLiteral("QVR_EMPRESAS"), lista));
        EXPECT_EQ(lista, QStringLiteral("QVR_EMPRESAS.EMP_%1=%2")
                             .arg(QString::fromLatin1(c.caixa + 3), QString::fromLatin1(c.valor)))
            << c.caixa << " " << c.texto;
        EXPECT_EQ(f.texto(c.caixa), QString::fromUtf8(c.caixaDepois)) << c.caixa << " " << c.texto;
    }
    // A date box whose text is no date gives no list: never the 1900 placeholder an empty box stands for.
    for (const char* texto : {"ontem", "31/02/2024", "3O/06/2026"}) {
        FormMontado f("frmEmpresasEdit", {{"T", "txtDataVisita"}});
        DefineTag(f.c("txtDataVisita"), QStringLiteral("EMP_DataVisita"));
        f.texto("txtDataVisita", QString::fromUtf8(texto));
        QString lista;
        EXPECT_FALSE(Criar_String_Atualizacao(f.get(), QStringLiteral("QVR_EMPRESAS"), lista)) << texto;
        EXPECT_EQ(lista, QString()) << texto;
    }
}

TEST(Construtores, UpdateOfAProductZeroesEmptyNumberBoxes)
{
    FormMontado f = produto();
    f.texto("txtDescr_NFC", QStringLiteral("Medidor 'X'"));
    f.texto("txtPeso", QStringLiteral("2,25"));
    f.texto("txtICMS", QStringLiteral("18"));
    DefineTexto(f.c("txtValLocacao", 0), QStringLiteral("1.000,5"));
    f.texto("txtCodigo", QStringLiteral("007"));
    QString lista;
    ASSERT_TRUE(Criar_String_Atualizacao(f.get(), QStringLiteral("QVR_PRODUTOS"), lista));
    EXPECT_EQ(lista, QStringLiteral(
                         "QVR_PRODUTOS.DESCR_NFC_PROD='Medidor ''X''', QVR_PRODUTOS.DESCR_NFV_PROD=''\r\n, "
                         "QVR_PRODUTOS.PESO_PROD=2.25\r\n, QVR_PRODUTOS.ICMS_PROD=18\r\n, "
                         "QVR_PRODUTOS.CLASS_FISC_PROD=''\r\n, QVR_PRODUTOS.LOCACAO_DIR_PROD=1000.5\r\n, "
                         "QVR_PRODUTOS.LOCACAO_FRQ_PROD=0\r\n, QVR_PRODUTOS.ISS_PROD=0\r\n, "
                         "QVR_PRODUTOS.PRECO_SERVICO_PROD=0\r\n, QVR_PRODUTOS.COD_QVR_PROD='007'\r\n, "
                         "QVR_PRODUTOS.DESCRICAO_PROD=''\r\n, QVR_PRODUTOS.PRECO_PRODUTO_PROD=0\r\n, "
                         "QVR_PRODUTOS.IPI_PROD=0\r\n"));
    EXPECT_EQ(Texto(f.c("txtValLocacao", 1)), QStringLiteral("0"));
    EXPECT_EQ(f.texto("txtIPI"), QStringLiteral("0"));
    EXPECT_EQ(f.texto("txtDescricao"), QString()) << "text boxes are not zeroed";
}

namespace {

FormMontado ordemProducao(const char* nome)
{
    return FormMontado(nome, {{"C", "cboFormPagtoOP", "PDC_IDFormaPagto"},
                       {"T", "txtPrioridade", "PDC_Prioridade"},
                       {"T", "txtVendedor", "PDC_Vendedor"},
                       {"T", "txtISS", "PDC_ISS"},
                       {"T", "txtPrecoServ", "PDC_Preco_Serv"},
                       {"T", "txtPrecoProd", "PDC_Preco_Prod"},
                       {"T", "txtIPI", "PDC_IPI"},
                       {"C", "cboAutor", "PDC_IdAutor"},
                       {"M", "txtObs", "PDC_OBS_2"},
                       {"T", "txtQtde", "PDC_Quantidade"},
                       {"T", "txtPrazo", "PDC_Prazo_Entrega"},
                       {"M", "txtObs01", "PDC_Obs"},
                       {"C", "cboProduto", "PDC_IDProduto"},
                       {"T", "txtPedido", "PDC_Pedido"},
                       {"T", "txtNumOP", "PDC_NumOP"},
                       {"D", "dtpDataPedido", "PDC_Data_Pedido"},
                       {"T", "txtCodigoBaan", "CODIGO_ERP"},
                       {"T", "txtLocalEntrega", "PDC_Local_Entrega"}});
}

} // namespace

TEST(Construtores, UpdateOfAProductionOrderOrItsDeliveryBilling)
{
    for (const char* nome : {"frmOrdemProducao", "frmFaturaOP"}) {
        FormMontado f = ordemProducao(nome);
        encheIds(f.combo("cboFormPagtoOP"), {{"Boleto", 4}});
        encheIds(f.combo("cboAutor"), {{"Maria", 15}});
        encheIds(f.combo("cboProduto"), {{"Medidor", 8}, {"Modem", 9}});
        f.combo("cboFormPagtoOP")->setCurrentIndex(0);
        f.combo("cboProduto")->setCurrentIndex(1);
        f.texto("txtPrioridade", QStringLiteral("1"));
        f.texto("txtISS", QStringLiteral("5"));
        f.texto("txtPrecoServ", QStringLiteral("1.500,75"));
        f.texto("txtPrecoProd", QStringLiteral("99,9"));
        f.texto("txtIPI", QStringLiteral("0"));
        f.texto("txtQtde", QStringLiteral("3"));
        f.texto("txtPedido", QStringLiteral("P-1"));
        f.texto("txtNumOP", QStringLiteral("123"));
        f.texto("txtCodigoBaan", QStringLiteral("ERP'1"));
        f.c("txtCodigoBaan")->setEnabled(false);
        f.c("txtVendedor")->setEnabled(false);
        f.data("dtpDataPedido")->setDateTime(rt::DataHora(QDate(2024, 3, 9), QTime(17, 30)));

        QString lista;
        ASSERT_TRUE(Criar_String_Atualizacao(f.get(), QStringLiteral("QVR_ENTREGAS"), lista)) << nome;
        EXPECT_EQ(lista, QStringLiteral("QVR_ENTREGAS.PDC_IDFormaPagto=4, PDC_Prioridade=1\r\n, PDC_ISS=5\r\n, "
                                        "PDC_Preco_Serv=1500.75\r\n, PDC_Preco_Prod=99.9\r\n, PDC_IPI=0\r\n, "
                                        "PDC_OBS_2=''\r\n, PDC_Quantidade=3\r\n, PDC_Prazo_Entrega=0\r\n, "
                                        "PDC_Obs=''\r\n, QVR_ENTREGAS.PDC_IDProduto=9\r\n, PDC_Pedido='P-1'\r\n, "
                                        "QVR_ENTREGAS.PDC_Data_Pedido='03/09/2024 00:00'\r\n, "
                                        "CODIGO_ERP='ERP''1', PDC_Local_Entrega=''\r\n"))
            << nome;
    }

    // Disabled boxes, pickers and combos stay out; the ERP code box alone is its bare item.
    FormMontado f = ordemProducao("frmOrdemProducao");
    for (QWidget* c : Controles(f.get()))
        c->setEnabled(false);
    f.texto("txtCodigoBaan", QStringLiteral("B-77"));
    encheIds(f.combo("cboProduto"), {{"Medidor", 8}});
    f.combo("cboProduto")->setCurrentIndex(0);
    QString lista;
    ASSERT_TRUE(Criar_String_Atualizacao(f.get(), QStringLiteral("QVR_PRODUCAO"), lista));
    EXPECT_EQ(lista, QStringLiteral("CODIGO_ERP='B-77'"));
}

TEST_F(ConstrutoresFalha, UpdateFailsWholeWhenANumberDoesNotConvert)
{
    struct Caso {
        const char* form;
        const char* caixa;
        const char* texto;
    };
    const Caso casos[] = {
        {"frmOrdemProducao", "txtPrecoProd", "abc"},
        {"frmOrdemProducao", "txtIPI", ""},
        {"frmFaturaOP", "txtISS", "1,2,3"},
        {"frmProdutos", "txtPeso", "dez"},
    };
    for (const Caso& c : casos) {
        const qsizetype antes = logDoDia().size();
        FormMontado f = std::string(c.form) == "frmProdutos" ? produto() : ordemProducao(c.form);
        for (QWidget* x : Controles(f.get()))
            if (TipoDe(x) == TipoControle::CaixaTexto)
                DefineTexto(x, QStringLiteral("1"));
        f.texto(c.caixa, QString::fromLatin1(c.texto));
        QString lista = QStringLiteral("x");
        EXPECT_FALSE(Criar_String_Atualizacao(f.get(), QStringLiteral("T"), lista)) << c.form << " " << c.caixa;
        EXPECT_EQ(lista, QString()) << c.form << " " << c.caixa;
        const QString linha = logDoDia().mid(antes);
        EXPECT_TRUE(linha.contains(QStringLiteral(" - Criar_String_Atualizacao - Erro: ")))
            << linha.toStdString();
        EXPECT_TRUE(linha.contains(QString::fromLatin1(c.caixa))) << linha.toStdString();
    }
}

TEST(Construtores, UpdateRulesFollowTheFormNameNotTheTable)
{
    FormMontado outro("frmQualquer", {{"T", "txtA", "EMP_A"}, {"T", "txtB", "PDC_B"}});
    outro.texto("txtA", QStringLiteral("a"));
    QString lista = QStringLiteral("x");
    ASSERT_TRUE(Criar_String_Atualizacao(outro.get(), QStringLiteral("QVR_EMPRESAS"), lista));
    EXPECT_EQ(lista, QString());

    FormMontado empresa("FRMEMPRESASEDIT", {{"T", "txtA", "EMP_A"}, {"T", "txtB", "PDC_B"}, {"T", "txtC"}});
    ASSERT_TRUE(Criar_String_Atualizacao(empresa.get(), QStringLiteral("QVR_PRODUCAO"), lista));
    EXPECT_EQ(lista, QStringLiteral("QVR_PRODUCAO.EMP_A=''"));
}

namespace {

// The columns as "nome=valor" items, in the order the builder gives them.
QStringList itens(const QList<ColunaRegistro>& colunas)
{
    QStringList l;
    for (const ColunaRegistro& k : colunas)
        l << k.nome + u'=' + k.valor;
    return l;
}

} // namespace

TEST(Construtores, ColumnsOfASaveAreTheUpdateItemsAndASnapshotLeavesTheScreenAlone)
{
    // The company's coordinates typed with commas, the product's empty number boxes: a snapshot
    // taken right after a load reads the values the save would write without touching the boxes;
    // the save itself corrects them on screen as the update list does.
    FormMontado empresa = editorEmpresa();
    encheIds(empresa.combo("cboAutor"), {{"Maria", 15}});
    empresa.combo("cboAutor")->setCurrentIndex(0);
    empresa.texto("txtLatitude", QStringLiteral("-23,5"));
    empresa.texto("txtRazaoSocial", QStringLiteral("Luz D'Água"));
    FormMontado prod = produto();
    prod.texto("txtPeso", QStringLiteral("2,25"));
    FormMontado op = ordemProducao("frmFaturaOP");
    op.texto("txtPrecoProd", QStringLiteral("1.500,75"));
    op.texto("txtQtde", QStringLiteral("1.200"));
    for (QWidget* c : Controles(op.get()))
        if (TipoDe(c) == TipoControle::CaixaTexto && Texto(c).isEmpty())
            DefineTexto(c, QStringLiteral("0"));
    const struct {
        const char* caso;
        const FormMontado& form;
        const char* tabela;
        const char* caixa;
        const char* antes;
        const char* depois;
    } casos[] = {
        {"company", empresa, "QVR_EMPRESAS", "txtLatitude", "-23,5", "-23.5"},
        {"product", prod, "QVR_PRODUTOS", "txtIPI", "", "0"},
        {"delivery", op, "QVR_ENTREGAS", "txtQtde", "1.200", "1.200"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QList<ColunaRegistro> instantaneo{{QStringLiteral("lixo"), QStringLiteral("1")}};
        ASSERT_TRUE(Criar_Colunas_Atualizacao(c.form.get(), QString::fromLatin1(c.tabela), instantaneo, false));
        EXPECT_EQ(c.form.texto(c.caixa), QString::fromUtf8(c.antes));
        QList<ColunaRegistro> gravacao{{QStringLiteral("lixo"), QStringLiteral("1")}};
        ASSERT_TRUE(Criar_Colunas_Atualizacao(c.form.get(), QString::fromLatin1(c.tabela), gravacao));
        EXPECT_EQ(c.form.texto(c.caixa), QString::fromUtf8(c.depois));
        EXPECT_EQ(itens(gravacao), itens(instantaneo));
        // The same items as the update list, without its line breaks.
        QString lista;
        ASSERT_TRUE(Criar_String_Atualizacao(c.form.get(), QString::fromLatin1(c.tabela), lista));
        EXPECT_EQ(itens(gravacao).join(QStringLiteral(", ")), QString(lista).remove(CRLF));
        for (const ColunaRegistro& k : gravacao)
            EXPECT_FALSE(k.soInsercao || k.sempre || k.comAlteracao) << k.nome.toStdString();
    }
}

TEST_F(ConstrutoresFalha, ColumnsOfASaveFailWholeWhenANumberDoesNotConvert)
{
    FormMontado f = ordemProducao("frmFaturaOP");
    for (QWidget* x : Controles(f.get()))
        if (TipoDe(x) == TipoControle::CaixaTexto)
            DefineTexto(x, QStringLiteral("1"));
    f.texto("txtPrecoServ", QStringLiteral("mil"));
    for (bool acertaTela : {false, true}) {
        const qsizetype antes = logDoDia().size();
        QList<ColunaRegistro> colunas{{QStringLiteral("lixo"), QStringLiteral("1")}};
        EXPECT_FALSE(Criar_Colunas_Atualizacao(f.get(), QStringLiteral("QVR_ENTREGAS"), colunas, acertaTela));
        EXPECT_TRUE(colunas.isEmpty());
        const QString linha = logDoDia().mid(antes);
        EXPECT_TRUE(linha.contains(QStringLiteral("Criar_String_Atualizacao - Erro: ")) && linha.contains(QStringLiteral("txtPrecoServ")))
            << linha.toStdString();
    }
}
