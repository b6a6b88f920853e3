#include "customers/lookup/frmListContatos.h"

#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/db/DbError.h"
#include "core/files/modLog.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/grid/JanelaLista.h"
#include "core/grid/ButtonBar.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/modCSV.h"
#include "core/text/modLiterais.h"
#include "customers/lookup/modContatos.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmListContatos);

namespace {

const QString kNomeListaContatos = QStringLiteral("frmListContatos");

QString erroLista(const std::exception& e) { return QString::fromUtf8(e.what()); }

} // namespace

QString MontaBuscaContatos(const QString& texto)
{
    QString padrao = texto;
    if (padrao.contains(u'*'))
        padrao.replace(u'*', u'%');
    else
        padrao += u'%';
    const QString p = SqlQuote(padrao);
    return QStringLiteral("SELECT QVR_CONTATOS.IDCONTATO, QVR_CONTATOS.CONT_NOME, QVR_CONTATOS.CONT_CARGO, "
                          "QVR_CONTATOS.CONT_APELIDO, QVR_CONTATOS.CONT_TELEFONE, QVR_EMPRESAS.EMP_NOMEFANTASIA, QVR_CONTATOS.IDEMPRESA "
                          "FROM QVR_CONTATOS, QVR_EMPRESAS "
                          "WHERE (UPPER(QVR_CONTATOS.CONT_NOME) LIKE UPPER(%1) "
                          "OR UPPER(QVR_CONTATOS.CONT_APELIDO) LIKE UPPER(%1)) "
                          "AND QVR_EMPRESAS.IDEMPRESA = QVR_CONTATOS.IDEMPRESA "
                          "ORDER BY QVR_CONTATOS.CONT_NOME")
        .arg(p);
}

frmListContatos::frmListContatos() : Form(kNomeListaContatos)
{
    setFechaComEsc(true);
    setWindowTitle(QStringLiteral("Contatos"));

    auto* fraLocalizar = new QGroupBox(QStringLiteral("Localizar"), this);
    fraLocalizar->setObjectName(QStringLiteral("fraLocalizar"));
    auto* lbl = new QLabel(QStringLiteral("Nome/Apelido/Cargo"), fraLocalizar);
    txtContato = new QLineEdit(fraLocalizar);
    txtContato->setObjectName(QStringLiteral("txtContato"));
    txtContato->setMaxLength(128);
    lbl->setBuddy(txtContato);
    cmdBuscar = new QPushButton(QStringLiteral("Ok"), fraLocalizar);
    cmdBuscar->setObjectName(QStringLiteral("cmdBuscar"));
    cmdBuscar->setDefault(true);
    auto* gl = new QGridLayout(fraLocalizar);
    gl->addWidget(lbl, 0, 0);
    gl->addWidget(txtContato, 0, 1);
    gl->addWidget(cmdBuscar, 0, 2);
    gl->setColumnStretch(1, 1);

    Label8 = NovoTituloLista(this, QStringLiteral("Agenda de Contatos"), QStringLiteral("Label8"));
    imgExcel = NovoBotaoPlanilha(this);

    ButtonBar1 = new ButtonBar(this);
    ButtonBar1->setObjectName(QStringLiteral("ButtonBar1"));
    ButtonBar1->adicionaGrupo(QStringLiteral("Contatos"), QStringLiteral("btn_Contatos"));
    ButtonBar1->adicionaBotao(QStringLiteral("NOVOCONTATO"), QStringLiteral("Novo Contato"), QStyle::SP_FileIcon,
                              QStringLiteral("Cadastrar Novo contato"));
    ButtonBar1->adicionaBotao(QStringLiteral("EXCLUIRCONTATO"), QStringLiteral("Excluir Contato Selecionado"),
                              QStyle::SP_TrashIcon, QStringLiteral("Excluir Contato"));

    GridEX1 = new ListaGrid(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));

    MontaJanelaLista(this, ButtonBar1, Label8, imgExcel, fraLocalizar, GridEX1);

    // Double quotes, apostrophes and "+" never get into the search box, typed or pasted.
    InstalaFiltros(txtContato, fiBusca);
    connect(cmdBuscar, &QPushButton::clicked, this, &frmListContatos::cmdBuscar_Click);
    connect(imgExcel, &QToolButton::clicked, this, [this] { ExportaGridCSV(*GridEX1, QStringLiteral("CONTATOS")); });
    connect(ButtonBar1, &ButtonBar::clicado, this, &frmListContatos::botaoClicado);
    connect(GridEX1, &ListaGrid::abreLinha, this, [this](int) { abreContato(); });
    GridEX1->setFechaComEsc(false);
    connect(GridEX1, &ListaGrid::esc, this, [this] { unload(); });
}

void frmListContatos::ConfiguraGridEXContatos()
{
    try {
        GridEX1->setNumeroRegistros(0);
        GridEX1->adicionaColuna(QStringLiteral("Nome"), QStringLiteral("NOME"), 2810);
        GridEX1->adicionaColuna(QStringLiteral("Telefone"), QStringLiteral("FONE"), 1300);
        GridEX1->adicionaColuna(QStringLiteral("Cargo"), QStringLiteral("CARGO"), 1700);
        GridEX1->adicionaColuna(QStringLiteral("Empresa"), QStringLiteral("EMPRESA"), 1400);
        GridEX1->adicionaColuna(QStringLiteral("Apelido"), QStringLiteral("APELIDO"), 1330);
        GridEX1->setCoresAlternadas(QColor(255, 255, 128), QColor(255, 255, 192));
        GridEX1->view()->horizontalHeader()->setFixedHeight(ListaGrid::pixels(285));
        GridEX1->setCaixaAgrupamento(true, QStringLiteral("Arraste uma coluna até aqui para agrupar por aquela coluna."));
        GridEX1->setLeitor([this](int reg, int col) -> QVariant {
            if (reg < 0 || reg >= m_linhas.size())
                return {};
            const LinhaContato& l = m_linhas.at(reg);
            switch (col) {
            case 0: return l.nome;
            case 1: return l.telefone.trimmed();
            case 2: return l.cargo.trimmed();
            case 3: return l.empresa.trimmed();
            case 4: return l.apelido.trimmed();
            default: return {};
            }
        });
        GridEX1->setLeitorChave([this](int reg) -> QVariant {
            return reg >= 0 && reg < m_linhas.size() ? QVariant::fromValue<qlonglong>(m_linhas.at(reg).id) : QVariant();
        });
    } catch (const std::exception& e) {
        GravaLog(kNomeListaContatos + QStringLiteral(".ConfiguraGridEXContatos - Erro: ") + erroLista(e));
    }
}

void frmListContatos::Form_Load()
{
    lngContextoTela = ctContatos;
    ConfiguraGridEXContatos();
    int largura = ButtonBar1->sizeHint().width() + 60;
    for (int c = 0; c < GridEX1->numeroColunas(); ++c)
        largura += ListaGrid::pixels(GridEX1->larguraColunaTwips(c));
    resize(qMax(sizeHint().width(), largura), TwipsParaPixels(6330));
}

void frmListContatos::Form_Activate()
{
    txtContato->setFocus();
}

bool frmListContatos::Form_Unload()
{
    lngTempoOcioso = 0;
    return true;
}

void frmListContatos::cmdBuscar_Click()
{
    try {
        BuscaContatos(txtContato->text().trimmed().toUpper());
    } catch (const std::exception& e) {
        GravaLog(kNomeListaContatos + QStringLiteral(".cmdBuscar_Click - Erro: ") + erroLista(e));
        txtContato->setFocus();
    }
}

void frmListContatos::BuscaContatos(const QString& strContato)
{
    GridEX1->buscaLista(
        ListaGrid::Espera::Cursor,
        [&](OperacaoLonga*) {
            if (!cnLocal)
                throw db::DbError(QStringLiteral("sem conexão com o banco de dados"));
            auto rs = cnLocal->openRecordset(MontaBuscaContatos(strContato));
            const auto dados = rs->getRows();
            rs->close();
            QVector<LinhaContato> linhas;
            linhas.reserve(dados.size());
            auto texto = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
            for (const auto& d : dados) {
                LinhaContato l;
                l.id = long(d.value(0).toLongLong());
                l.nome = texto(d.value(1));
                l.cargo = texto(d.value(2));
                l.apelido = texto(d.value(3));
                l.telefone = texto(d.value(4));
                l.empresa = texto(d.value(5));
                l.idEmpresa = long(d.value(6).toLongLong());
                linhas.append(std::move(l));
            }
            m_linhas = std::move(linhas);
            GridEX1->setNumeroRegistros(int(m_linhas.size()));
            if (m_linhas.isEmpty()) {
                txtContato->selectAll();
                txtContato->setFocus();
            }
        },
        [&](const std::exception& e) -> QString {
            m_linhas.clear();
            return kNomeListaContatos + QStringLiteral(".BuscaContatos - Erro: ") + erroLista(e);
        });
}

void frmListContatos::abreEditor(long acao, long id)
{
    if (!Forms::exists(QStringLiteral("frmContatos")))
        return;
    lngContextoTela = ctContatos;
    if (Form* f = AbreEditorRegistro(acao, id)) {
        // No company preset: the list knows none.
        QMetaObject::invokeMethod(f, "RecebeIdEmpresa", Qt::DirectConnection, Q_ARG(long, 0));
        f->exec();
        Forms::unload(QStringLiteral("frmContatos"));
    }
}

void frmListContatos::abreContato()
{
    const int reg = GridEX1->registroAtual();
    if (GridEX1->numeroRegistros() <= 0)
        return;
    if (reg >= 0 && reg < m_linhas.size())
        abreEditor(aeEditar, m_linhas.at(reg).id);
    GridEX1->setFocus();
}

void frmListContatos::botaoClicado(const QString& chave)
{
    if (chave == QLatin1String("NOVOCONTATO"))
        abreEditor(aeNovo, 0);
    else if (chave == QLatin1String("EXCLUIRCONTATO"))
        Excluir_Contato();
}

void frmListContatos::Excluir_Contato()
{
    try {
        const int reg = GridEX1->registroAtual();
        if (GridEX1->numeroRegistros() <= 0 || reg < 0 || reg >= m_linhas.size()) {
            MsgBox(QString::fromUtf8(" É necessário selecionar um Contato da lista. "), vbInformation);
            return;
        }
        const LinhaContato contato = m_linhas.at(reg);
        if (!ConfirmaExclusaoContato(contato.id, contato.nome))
            return;
        // Only under the company the list showed it: one moved elsewhere meanwhile stays there.
        const ExclusaoContato r = ExcluiContato(contato.id, contato.idEmpresa, contato.nome);
        if (!r.aviso.isEmpty())
            MsgBox(r.aviso, vbExclamation);
        else if (!r.excluido) {
            GravaLog(kNomeListaContatos + QStringLiteral(".Excluir_Contato - Erro: ")
                     + (cnLocal && !cnLocal->errors().isEmpty() ? cnLocal->errors().constLast() : QString()));
            return;
        }
        cmdBuscar_Click();
    } catch (const std::exception& e) {
        GravaLog(kNomeListaContatos + QStringLiteral(".Excluir_Contato - Erro: ") + erroLista(e));
    }
}
