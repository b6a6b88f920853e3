#include "customers/lookup/frmListaEmps2.h"

#include "core/forms/LeituraDigitada.h"
#include "core/grid/JanelaLista.h"
#include "core/grid/ButtonBar.h"
#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/grid/ListaGrid.h"
#include "core/forms/Mensagens.h"
#include "core/grid/modCSV.h"
#include "core/app/modExecucao.h"
#include "core/app/modRegravacao.h"
#include "core/forms/modFormularios.h"
#include "core/text/modLiterais.h"
#include "core/files/modLog.h"
#include "core/db/DbError.h"
#include "customers/records/modValidacaoEmpresa.h"
#include "shell/modDireitos.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmListaEmps2);

namespace {

const QString kNomeForm = QStringLiteral("frmListaEmps2");

QString semPontoBarra(QString t)
{
    t.remove(u'.');
    t.remove(u'/');
    return t;
}

QString descricaoFalhaLista(const std::exception& e) { return QString::fromUtf8(e.what()); }

// Whether a production order refers to the company. A failed read is reported as an exception: a
// company must not be deleted on a check that could not be made.
bool existeOP(long idEmpresa)
{
    if (!cnLocal)
        throw db::DbError(QStringLiteral("sem conexão com o banco de dados"));
    auto rs = cnLocal->openRecordset(QStringLiteral("SELECT PDC_IDOP FROM QVR_PRODUCAO WHERE PDC_IDEmpresa = ") +
                                     QString::number(idEmpresa));
    return !rs->eof();
}

// Rows of other tables that point at a company and keep it from being deleted: the table, the
// condition (the company id follows "=") and how the user is told. Every column of the schema that
// names a company is here, in every role it plays (a contract names the contracting company, the
// installation site, the support partner and two commission partners), but those deleted with the
// company (contacts, notes) and the production orders, checked first. Tables that this build's schema
// does not define yet are skipped.
struct VinculoEmpresa {
    const char* tabela;
    const char* condicao;
    const char* descricao;
};
const VinculoEmpresa kVinculosEmpresa[] = {
    {"QVR_CONTRATOS",
     "IDEMPRESA_CONT = %1 OR IDEMPRESA_INST = %1 OR IDEMPRESA_SUPORTE = %1 OR IDEMPRESA_COMISSAO1 = %1 OR IDEMPRESA_COMISSAO2 = %1",
     "contratos"},
    {"QVR_FATCONTRATOS", "ID_EMPRESA = %1", "faturas"},
    {"QVR_SERVICOS", "ID_EMPRESA = %1", "ordens de serviço"},
    {"QVR_OFERTAS", "IDEMPRESA = %1 OR IDCLIENTEFINAL = %1", "ofertas"},
    {"QVR_CONTAS_CORRENTES", "IDEMPRESA = %1", "movimentos de conta corrente"},
    {"QVR_ENTREGAS", "PDC_IDEMPRESA = %1", "entregas de OP"},
    {"QVR_GESTRIX", "IDEMPRESA_DEFAULT = %1", "instalações (remetente padrão)"},
};

// Whether the business schema compiled into the program defines the table (so every business
// database the program opens has it).
bool tabelaNoEsquemaNegocio(const QString& tabela)
{
    static QSet<QString> tabelas;
    if (tabelas.isEmpty()) {
        static const QRegularExpression criacao(QStringLiteral("CREATE\\s+TABLE\\s+\\[?(\\w+)"),
                                                QRegularExpression::CaseInsensitiveOption);
        const QDir dir(QStringLiteral(":/db/business"));
        for (const QString& nome : dir.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
            QFile f(dir.filePath(nome));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            auto it = criacao.globalMatch(QString::fromUtf8(f.readAll()));
            while (it.hasNext())
                tabelas.insert(it.next().captured(1).toUpper());
        }
    }
    return tabelas.contains(tabela.toUpper());
}

// What still points at the company, for the refusal message ("contratos, ofertas"); empty when
// nothing does. A failed read throws: a company is never deleted on a check that could not be made.
QStringList vinculosDaEmpresa(long idEmpresa)
{
    if (!cnLocal)
        throw db::DbError(QStringLiteral("sem conexão com o banco de dados"));
    QStringList encontrados;
    for (const VinculoEmpresa& v : kVinculosEmpresa) {
        if (!tabelaNoEsquemaNegocio(QLatin1String(v.tabela)))
            continue;
        auto rs = cnLocal->openRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(v.tabela)
                                         + QStringLiteral(" WHERE ")
                                         + QString::fromLatin1(v.condicao).arg(idEmpresa));
        if (rs->field(0).toLong() > 0)
            encontrados << QString::fromUtf8(v.descricao);
        rs->close();
    }
    return encontrados;
}

} // namespace

QString FormataBuscaCNPJ(const QString& digitos)
{
    const QString& d = digitos;
    if (d.size() == 15)
        return d.mid(0, 3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'/' + d.mid(9, 4) + u'-' + d.mid(13, 2);
    if (d.size() > 15)
        return d.mid(0, 2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8);
    return QString();
}

bool PareceCNPJAlfanumerico(const QString& texto)
{
    QString t = texto.trimmed().toUpper();
    t.remove(u'.');
    t.remove(u'/');
    t.remove(u'-');
    if (t.size() == 15 && t.front() == u'0')
        t.remove(0, 1);
    if (t.size() != 14)
        return false;
    bool letra = false;
    for (qsizetype i = 0; i < 12; ++i) {
        const QChar c = t[i];
        if (c >= u'A' && c <= u'Z')
            letra = true;
        else if (c < u'0' || c > u'9')
            return false;
    }
    return letra && t[12] >= u'0' && t[12] <= u'9' && t[13] >= u'0' && t[13] <= u'9' && ValidaCNPJ_CPF(t);
}

bool CNPJAlfanumericoComSeparadores(const QString& texto)
{
    static const QRegularExpression forma(
        QStringLiteral("^0?[0-9A-Z]{2}\\.[0-9A-Z]{3}\\.[0-9A-Z]{3}/[0-9A-Z]{4}-[0-9]{2}$"));
    return forma.match(texto.trimmed().toUpper()).hasMatch() && PareceCNPJAlfanumerico(texto);
}

BuscaEmpresasSQL MontaBuscaEmpresas(const QString& texto, const QString& cidade)
{
    BuscaEmpresasSQL busca;
    QString copia = semPontoBarra(texto);
    QString cidadeBusca = semPontoBarra(cidade).toUpper().trimmed();
    QString procura = texto;
    QString procuraCNPJ;
    QString padraoSAP;

    if (PareceCNPJAlfanumerico(texto)) {
        // Alphanumeric CNPJs are searched in their stored layout, like the numeric ones.
        copia.remove(u'-');
        procuraCNPJ = FormataBuscaCNPJ(copia.trimmed().toUpper().rightJustified(15, u'0'));
        // Laid out with its separators the text can only be a CNPJ. Without them it can as well be
        // a name followed by a number ("SUPERMERCADO44") whose last two digits happen to check: it
        // stays a name search, which also takes the company holding that CNPJ.
        if (CNPJAlfanumericoComSeparadores(texto)) {
            busca.tipo = BuscaEmpresasSQL::CNPJ;
            busca.limpaCidade = true;
            procura = procuraCNPJ;
        } else {
            busca.tipo = BuscaEmpresasSQL::NomeOuCNPJ;
        }
    } else if (SoDigitos(copia.trimmed())) {
        busca.limpaCidade = true;
        copia = copia.trimmed();
        if (copia.size() < 14) {
            busca.tipo = BuscaEmpresasSQL::SAP;
            padraoSAP = u'%' + copia + u'%';
        } else {
            if (copia.size() == 14)
                copia.prepend(u'0');
            const QString mascara = FormataBuscaCNPJ(copia);
            if (!TextoEmBranco(mascara)) {
                busca.tipo = BuscaEmpresasSQL::CNPJ;
                procura = mascara;
            }
        }
    }
    if (busca.limpaCidade)
        cidadeBusca.clear();

    // The user's wildcard is "*"; without one the text matches from the start of the column.
    if (procura.contains(u'*'))
        procura.replace(u'*', u'%');
    else
        procura += u'%';

    auto condicaoCNPJ = [](const QString& padrao) {
        return QStringLiteral("UPPER(QVR_EMPRESAS.EMP_CNPJ) LIKE UPPER(") + SqlQuote(padrao) + u')';
    };
    QString condicaoNome = QStringLiteral("(UPPER(QVR_GRUPOS.NOMEGRUPO) LIKE UPPER(%1) "
                                          "OR UPPER(QVR_EMPRESAS.EMP_NOMEFANTASIA) LIKE UPPER(%1) "
                                          "OR UPPER(QVR_EMPRESAS.EMP_RAZAOSOCIAL) LIKE UPPER(%1)) ")
                               .arg(SqlQuote(procura));
    if (!cidadeBusca.isEmpty())
        condicaoNome += QStringLiteral("AND UPPER(QVR_EMPRESAS.EMP_CIDADE) LIKE UPPER(") + SqlQuote(cidadeBusca + u'%')
                        + QStringLiteral(") ");

    QString sql = QStringLiteral(
        "SELECT QVR_EMPRESAS.IDEMPRESA, QVR_EMPRESAS.EMP_GRUPO, QVR_EMPRESAS.EMP_NOMEFANTASIA, "
        "QVR_EMPRESAS.EMP_RAZAOSOCIAL, QVR_EMPRESAS.EMP_CIDADE, QVR_EMPRESAS.EMP_ESTADO, QVR_EMPRESAS.EMP_CNPJ, "
        "QVR_GRUPOS.NOMEGRUPO, ISNULL(QVR_EMPRESAS.CODIGO_SAP, '') AS CODIGO_SAP "
        "FROM QVR_EMPRESAS, QVR_GRUPOS "
        "WHERE QVR_EMPRESAS.EMP_GRUPO = QVR_GRUPOS.IDGRUPO ");
    switch (busca.tipo) {
    case BuscaEmpresasSQL::SAP:
        sql += QStringLiteral("AND QVR_EMPRESAS.CODIGO_SAP LIKE ") + SqlQuote(padraoSAP) + u' ';
        break;
    case BuscaEmpresasSQL::CNPJ:
        sql += QStringLiteral("AND ") + condicaoCNPJ(procura) + u' ';
        break;
    case BuscaEmpresasSQL::Nome:
        sql += QStringLiteral("AND ") + condicaoNome;
        break;
    case BuscaEmpresasSQL::NomeOuCNPJ:
        sql += QStringLiteral("AND (") + condicaoCNPJ(procuraCNPJ + u'%') + QStringLiteral(" OR (") + condicaoNome
               + QStringLiteral(")) ");
        break;
    }
    sql += QStringLiteral("ORDER BY (QVR_EMPRESAS.CONTRATOS_ANO1 + QVR_EMPRESAS.VENDAS_ANO1 + QVR_EMPRESAS.SATS_ANO1) "
                          "DESC, QVR_EMPRESAS.EMP_GRUPO DESC, QVR_EMPRESAS.EMP_NOMEFANTASIA, "
                          "QVR_EMPRESAS.EMP_RAZAOSOCIAL");
    busca.sql = sql;
    return busca;
}

frmListaEmps2::frmListaEmps2() : Form(kNomeForm)
{
    setFechaComEsc(true);
    setWindowTitle(QStringLiteral("Empresas"));

    auto* fraLocalizar = new QGroupBox(QStringLiteral("Localizar"), this);
    fraLocalizar->setObjectName(QStringLiteral("fraLocalizar"));
    auto* lblEmpresa = new QLabel(QStringLiteral("Empresa/CNPJ:"), fraLocalizar);
    txtEmpresa = new QLineEdit(fraLocalizar);
    txtEmpresa->setObjectName(QStringLiteral("txtEmpresa"));
    txtEmpresa->setMaxLength(128);
    lblEmpresa->setBuddy(txtEmpresa);
    auto* lblCidade = new QLabel(QStringLiteral("Cidade:"), fraLocalizar);
    txtCidade = new QLineEdit(fraLocalizar);
    txtCidade->setObjectName(QStringLiteral("txtCidade"));
    txtCidade->setMaxLength(128);
    lblCidade->setBuddy(txtCidade);
    cmdBuscar = new QPushButton(QStringLiteral("Ok"), fraLocalizar);
    cmdBuscar->setObjectName(QStringLiteral("cmdBuscar"));
    cmdBuscar->setDefault(true);
    cmdBuscar->setAutoDefault(true);
    auto* gl = new QGridLayout(fraLocalizar);
    gl->addWidget(lblEmpresa, 0, 0);
    gl->addWidget(txtEmpresa, 0, 1);
    gl->addWidget(lblCidade, 0, 2);
    gl->addWidget(txtCidade, 0, 3);
    gl->addWidget(cmdBuscar, 0, 4);
    gl->setColumnStretch(1, 3);
    gl->setColumnStretch(3, 2);

    lblTitulo = NovoTituloLista(this, QStringLiteral("Empresas "), QStringLiteral("lblTitulo"));

    imgExcel = NovoBotaoPlanilha(this);

    ButtonBar1 = new ButtonBar(this);
    ButtonBar1->setObjectName(QStringLiteral("ButtonBar1"));
    ButtonBar1->adicionaGrupo(QStringLiteral("Empresas"), QStringLiteral("btn_Empresas"));
    ButtonBar1->adicionaBotao(QStringLiteral("NOVAEMPRESA"), QStringLiteral("Nova Empresa"), QStyle::SP_FileIcon,
                              QStringLiteral("Cadastrar Nova Empresa"));
    ButtonBar1->adicionaBotao(QStringLiteral("EXCLUIREMPRESA"), QStringLiteral("Excluir Empresa Selecionada"),
                              QStyle::SP_TrashIcon, QStringLiteral("Excluir empresa"));
    ButtonBar1->adicionaBotao(QStringLiteral("RANKING"), QStringLiteral("Ranking Vendas"),
                              QStyle::SP_FileDialogListView, QStringLiteral("Ranking de Vendas"));
    // Windows that are not part of this build yet leave their buttons disabled.
    ButtonBar1->setHabilitado(QStringLiteral("NOVAEMPRESA"), Forms::exists(QStringLiteral("frmEmpresas")));
    ButtonBar1->setHabilitado(QStringLiteral("RANKING"), Forms::exists(QStringLiteral("frmRanking")));

    GridEX1 = new ListaGrid(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));

    MontaJanelaLista(this, ButtonBar1, lblTitulo, imgExcel, fraLocalizar, GridEX1);

    // Double quotes, apostrophes and "+" never get into the search box, typed or pasted.
    InstalaFiltros(txtEmpresa, fiBusca);
    connect(txtEmpresa, &QLineEdit::textChanged, this, [] { lngContextoTela = ctEmpresaEdit; });
    connect(cmdBuscar, &QPushButton::clicked, this, [this] { cmdBuscar_Click(); });
    connect(imgExcel, &QToolButton::clicked, this, [this] { ExportaGridCSV(*GridEX1, QStringLiteral("EMPRESAS")); });
    connect(ButtonBar1, &ButtonBar::clicado, this, &frmListaEmps2::botaoClicado);
    connect(GridEX1, &ListaGrid::abreLinha, this, &frmListaEmps2::abreEmpresa);
    // Esc is handled by the form itself (keyPressEvent), wherever the focus is.
    GridEX1->setFechaComEsc(false);
    connect(GridEX1, &ListaGrid::esc, this, [this] { unload(); });
}

void frmListaEmps2::ConfiguraGridEXPontosMed()
{
    try {
        GridEX1->setNumeroRegistros(0);
        GridEX1->adicionaColuna(QStringLiteral("Grupo"), QStringLiteral("GRUPO"), 1710);
        GridEX1->adicionaColuna(QStringLiteral("Nome Fantasia"), QStringLiteral("FANTASIA"), 2040);
        GridEX1->adicionaColuna(QStringLiteral("Razão Social"), QStringLiteral("RSOCIAL"), 3160);
        GridEX1->adicionaColuna(QStringLiteral("Cidade/Estado"), QStringLiteral("CIDEST"), 1800);
        GridEX1->adicionaColuna(QStringLiteral("SAP"), QStringLiteral("BAAN"), 800);
        GridEX1->setCoresAlternadas(QColor(255, 255, 128), QColor(255, 255, 192));
        GridEX1->view()->horizontalHeader()->setFixedHeight(ListaGrid::pixels(285));
        GridEX1->setCaixaAgrupamento(true, QStringLiteral("Arraste uma coluna até aqui para agrupar por aquela coluna."));
        GridEX1->setLeitor([this](int registro, int coluna) -> QVariant {
            if (registro < 0 || registro >= m_linhas.size())
                return {};
            const LinhaEmpresa& l = m_linhas[registro];
            switch (coluna) {
            case 0:
                return l.grupo.trimmed();
            case 1:
                return l.fantasia.trimmed();
            case 2:
                return l.razao.trimmed();
            case 3:
                if (!l.cidade.isEmpty() && !l.estado.isEmpty())
                    return l.cidade + u'/' + l.estado;
                return l.cidade.isEmpty() ? l.estado : l.cidade;
            case 4:
                return l.sap;
            default:
                return {};
            }
        });
        GridEX1->setLeitorChave([this](int registro) -> QVariant {
            return registro >= 0 && registro < m_linhas.size() ? QVariant(qlonglong(m_linhas[registro].idEmpresa))
                                                               : QVariant();
        });
        AjustaLarguraGrid(GridEX1->view());
    } catch (const std::exception& e) {
        GravaLog(kNomeForm + QStringLiteral(".ConfiguraGridEXPontosMed - Erro: ") + descricaoFalhaLista(e));
    }
}

void frmListaEmps2::Form_Load()
{
    ConfiguraGridEXPontosMed();
    resize(qMax(sizeHint().width(), GridEX1->view()->width() + ButtonBar1->sizeHint().width() + 40),
           qMax(height(), 480));
    RestauraPosicaoForm(this);
}

void frmListaEmps2::Form_Activate()
{
    if (VerificaFormCarregado(QStringLiteral("frmAguarde")))
        Forms::unload(QStringLiteral("frmAguarde"));
    txtEmpresa->setFocus();
}

bool frmListaEmps2::Form_Unload()
{
    lngTempoOcioso = 0;
    SalvaPosicaoForm(this);
    return true;
}

void frmListaEmps2::cmdBuscar_Click()
{
    try {
        BuscaEmpresas(txtEmpresa->text().trimmed().toUpper(), txtCidade->text().trimmed().toUpper());
    } catch (const std::exception& e) {
        GravaLog(kNomeForm + QStringLiteral(".cmdBuscar_Click - Erro: ") + descricaoFalhaLista(e));
        txtEmpresa->setFocus();
    }
}

void frmListaEmps2::BuscaEmpresas(const QString& texto, const QString& cidade)
{
    GridEX1->buscaLista(
        ListaGrid::Espera::Cursor,
        [&](OperacaoLonga*) {
            const BuscaEmpresasSQL busca = MontaBuscaEmpresas(texto, cidade);
            if (busca.limpaCidade)
                txtCidade->clear();
            if (!cnLocal)
                throw db::DbError(QStringLiteral("sem conexão com o banco de dados"));
            auto rs = cnLocal->openRecordset(busca.sql);
            const auto dados = rs->getRows();
            rs->close();
            QVector<LinhaEmpresa> linhas;
            linhas.reserve(dados.size());
            for (const auto& d : dados) {
                LinhaEmpresa l;
                l.idEmpresa = long(d.value(0).toLongLong());
                l.fantasia = d.value(2).toString();
                l.razao = d.value(3).toString();
                l.cidade = d.value(4).toString().trimmed();
                l.estado = d.value(5).toString().trimmed();
                l.grupo = d.value(7).toString();
                l.sap = d.value(8).toString();
                linhas.append(std::move(l));
            }
            m_linhas = std::move(linhas);
            GridEX1->setNumeroRegistros(int(m_linhas.size()));
            lblTitulo->setText(QStringLiteral("Empresas = ") + QString::number(m_linhas.size()));
            if (m_linhas.isEmpty()) {
                txtEmpresa->selectAll();
                txtEmpresa->setFocus();
            }
        },
        [&](const std::exception& e) -> QString {
            m_linhas.clear();
            lblTitulo->setText(QStringLiteral("Empresas "));
            return kNomeForm + QStringLiteral(".BuscaEmpresas - Erro: ") + descricaoFalhaLista(e);
        });
}

int frmListaEmps2::registroSelecionado() const
{
    const int reg = GridEX1->registroAtual();
    return reg >= 0 && reg < m_linhas.size() ? reg : -1;
}

void frmListaEmps2::abreEmpresa(int /*registro*/)
{
    bolHabContratos = true;
    bolHabContas = true;
    bolHabOrdemProducao = true;
    bolHabImpressao = true;
    // The highlighted row is the one opened, whatever row the event came from.
    const int reg = registroSelecionado();
    if (reg < 0)
        return;
    lngContextoTela = ctEmpresaEdit;
    if (Form* editor = AbreEditorRegistro(aeEditar, m_linhas[reg].idEmpresa))
        editor->exec();
}

void frmListaEmps2::botaoClicado(const QString& chave)
{
    if (chave == QLatin1String("NOVAEMPRESA")) {
        bolHabContratos = false;
        bolHabContas = false;
        bolHabOrdemProducao = false;
        bolHabImpressao = false;
        lngContextoTela = ctEmpresas;
        if (Form* novo = AbreEditorRegistro(aeNovo, 0))
            novo->exec();
    } else if (chave == QLatin1String("EXCLUIREMPRESA")) {
        Excluir_Empresa();
    } else if (chave == QLatin1String("RANKING")) {
        Form* ranking = nullptr;
        if (VerificaDireito(dirFinancas) && !VerificaConfiguracao(cfgBloqueiaProdutos))
            ranking = Forms::load(QStringLiteral("frmRanking"));
        if (ranking)
            ranking->show();
        else
            MsgBox(QStringLiteral("Não disponível"), vbOKOnly);
    }
}

void frmListaEmps2::Excluir_Empresa()
{
    try {
        const int reg = registroSelecionado();
        if (m_linhas.isEmpty() || reg < 0) {
            MsgBox(QStringLiteral(" É necessário selecionar uma Empresa da lista. "), vbInformation);
            return;
        }
        const LinhaEmpresa empresa = m_linhas[reg];
        bool temOP = true;
        try {
            temOP = existeOP(empresa.idEmpresa);
        } catch (const std::exception& e) {
            GravaLog(QStringLiteral(" :: modFuncoesComuns :: ExisteOP :: Erro: ") + descricaoFalhaLista(e));
            MsgBox(QStringLiteral("Erro no acesso ao banco de dados !!!"), vbCritical);
            return;
        }
        if (temOP) {
            MsgBox(QStringLiteral("Não é possível excluir Empresa !\r\nExistem OP's relacionadas."), vbCritical);
            return;
        }
        QStringList vinculos;
        try {
            vinculos = vinculosDaEmpresa(empresa.idEmpresa);
        } catch (const std::exception& e) {
            GravaLog(kNomeForm + QStringLiteral(".Excluir_Empresa - Erro: ") + descricaoFalhaLista(e));
            MsgBox(QStringLiteral("Erro no acesso ao banco de dados !!!"), vbCritical);
            return;
        }
        if (!vinculos.isEmpty()) {
            MsgBox(QStringLiteral("Não é possível excluir Empresa !\r\nExistem ") + vinculos.join(QStringLiteral(", "))
                       + QStringLiteral(" relacionados."),
                   vbCritical);
            return;
        }
        const QString nome = empresa.razao.isEmpty() ? empresa.fantasia : empresa.razao;
        if (MsgBox(QStringLiteral("Confirma Exclusão da Empresa (") + nome + QStringLiteral(") ") + QStringLiteral(" ?"),
                   vbCritical + vbYesNo) != vbYes)
            return;
        bolCacheEmpresas = false;
        const QString id = QString::number(empresa.idEmpresa);
        if (!cnLocal)
            throw db::DbError(QStringLiteral("sem conexão com o banco de dados"));
        // All or nothing, over the company as it stands: its row first, then, with it taken, what points
        // at it again (another workstation may have added an order or a contract while the question was
        // up), then its contacts and notes. The user is told once the transaction is over.
        QString aviso;
        {
            AvisoErroAdiado adiado;
            db::Transaction transacao(*cnLocal);
            try {
                if (ExecutaGuardado(*cnLocal, QStringLiteral("DELETE FROM QVR_EMPRESAS WHERE QVR_EMPRESAS.IDEMPRESA = ") + id) == 0) {
                    aviso = AvisoOutroUsuario(QString::fromUtf8("Esta empresa foi excluída"), QString::fromUtf8("nada foi excluído"));
                } else if (existeOP(empresa.idEmpresa)) {
                    aviso = QStringLiteral("Não é possível excluir Empresa !\r\nExistem OP's relacionadas.");
                } else if (const QStringList agora = vinculosDaEmpresa(empresa.idEmpresa); !agora.isEmpty()) {
                    aviso = QStringLiteral("Não é possível excluir Empresa !\r\nExistem ") + agora.join(QStringLiteral(", "))
                        + QStringLiteral(" relacionados.");
                } else {
                    // A company may have no contacts or notes: any count is right; a refusal throws.
                    (void)ExecutaGuardado(*cnLocal, QStringLiteral("DELETE FROM QVR_CONTATOS WHERE QVR_CONTATOS.IDEMPRESA = ") + id);
                    (void)ExecutaGuardado(*cnLocal, QStringLiteral("DELETE FROM QVR_OBS WHERE QVR_OBS.IDEMPRESA = ") + id);
                    transacao.commit();
                }
            } catch (const GravacaoRecusada& e) {
                GravaLog(kNomeForm + QStringLiteral(".Excluir_Empresa - Erro: ") + descricaoFalhaLista(e));
                return;
            }
        }
        if (!aviso.isEmpty())
            MsgBox(aviso, vbCritical);
        BuscaEmpresas(txtEmpresa->text().trimmed().toUpper(), QString());
    } catch (const std::exception& e) {
        // What the deletion read again inside its transaction could not be read: nothing was deleted.
        GravaLog(kNomeForm + QStringLiteral(".Excluir_Empresa - Erro: ") + descricaoFalhaLista(e));
        MsgBox(QStringLiteral("Erro no acesso ao banco de dados !!!"), vbCritical);
    }
}
