#include "portal/points/frmParametros.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/grid/QuadroLista.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/gateways/modExibeGateways.h"
#include "portal/points/frmManutencao.h"
#include "portal/services/modGateways.h"
#include "portal/services/modPontosMedicao.h"
#include "shell/modDireitos.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmParametros);

namespace {

const QString kNomeParametros = QStringLiteral("frmParametros");
constexpr int kUltimoCodigoNomeado = 50;
constexpr short kDireitoParametros = 14;
constexpr short kDireitoGateways = 9;

const char* const kRotulosChave[] = {"", "Concessionária:", "Contrato:", "Ponto Medição:", "Gateway:", "Grupo:"};

QString trimmed(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

// The gateway of a key entry: its alternative name when filled, else its name.
QString gatewayDaChave(db::Recordset& rs)
{
    const QString alt = trimmed(rs[QStringLiteral("NOMEALTERNATIVO")].value());
    return alt.isEmpty() ? trimmed(rs[QStringLiteral("ControllerName")].value()) : alt;
}

// The point of a key entry: " (" + trade name + ")", else " (" + name + ")", else nothing.
QString pontoDaChave(db::Recordset& rs)
{
    const QString fantasia = trimmed(rs[QStringLiteral("NomeFantasia")].value());
    if (!fantasia.isEmpty())
        return QStringLiteral(" (") + fantasia + u')';
    const QVariant nome = rs[QStringLiteral("SubstationName")].value();
    return nome.isNull() ? QString() : QStringLiteral(" (") + nome.toString().trimmed() + u')';
}

} // namespace

namespace {

// The keys offered for the type at list position `posicao`: the columns listed, the tables and the
// condition they are drawn from, the key column and the order; empty columns for a type without keys.
struct ListaChaves {
    QString colunas, tabelas, condicao, chave, ordem;
};

ListaChaves listaChaves(int posicao, long codigoDono)
{
    auto dono = [codigoDono](const char* tabela) {
        return codigoDono > 2 ? QStringLiteral(" AND  (") + QLatin1String(tabela) + QStringLiteral(".CODIGODONO=") +
                                    QString::number(codigoDono) + QStringLiteral(") ")
                              : QString();
    };
    switch (posicao) {
    case 1:
        return {QStringLiteral("Id_Concessionaria, Name_Conces"), QStringLiteral("Concessionarias"), QString(),
                QStringLiteral("Id_Concessionaria"), QStringLiteral("Name_Conces")};
    case 2:
        return {QStringLiteral("ID_ContFornEnergia, Empresa_Forn, ControllerName,  SubstationName, NomeFantasia, NOMEALTERNATIVO"),
                QStringLiteral("Contratos_FornEnergia, Substations, Controllers"),
                QStringLiteral("SUBSTATIONS.SUBSTATIONID=Contratos_FornEnergia.SUBSTATIONID "
                               " AND CONTROLLERS.CONTROLLERID=SUBSTATIONS.ControllerId ") + dono("SUBSTATIONS"),
                QStringLiteral("ID_ContFornEnergia"), QStringLiteral("ID_ContFornEnergia")};
    case 3:
        return {QStringLiteral("SubstationId, ControllerName,  SubstationName, NomeFantasia, NOMEALTERNATIVO"),
                QStringLiteral("Substations, Controllers"),
                QStringLiteral("CONTROLLERS.CONTROLLERID=SUBSTATIONS.ControllerId  AND (SUBDEVICEID<300) ") + dono("SUBSTATIONS"),
                QStringLiteral("SUBSTATIONS.SubstationId"), QStringLiteral("ControllerName")};
    case 4:
        return {QStringLiteral("Controllers.ControllerId, ControllerName,  NOMEALTERNATIVO"), QStringLiteral("Controllers"),
                QStringLiteral("PerdaTotal=0 AND CONTROLLERVERSION>200 ") + dono("CONTROLLERS"),
                QStringLiteral("Controllers.ControllerId"), QStringLiteral("ControllerName")};
    case 5:
        return {QStringLiteral("GroupsId, GroupsName"), QStringLiteral("Grupos"), QString(), QStringLiteral("GroupsId"),
                QStringLiteral("GroupsName")};
    default:
        return {};
    }
}

// What a row is filed under still as the lists offered it: its type, its parameter (code 0 of a type
// that names none is the frame's "-- Não definido --") and its key (`chaveOferecida`; empty: none to check).
QString CondicaoArquivamento(const QString& tipo, const QString& codigo, const QString& chaveOferecida)
{
    QString r = QStringLiteral("EXISTS (SELECT 1 FROM PARAMETROS_TIPOS WHERE IDTIPOPAR=") + tipo +
                QStringLiteral(") AND (EXISTS (SELECT 1 FROM PARAMETROS_LISTA WHERE TIPOPARAMETRO=") + tipo +
                QStringLiteral(" AND CODIGOPARAMETRO=") + codigo + u')';
    if (codigo == u"0")
        r += QStringLiteral(" OR NOT EXISTS (SELECT 1 FROM PARAMETROS_LISTA WHERE TIPOPARAMETRO=") + tipo + u')';
    r += u')';
    if (!chaveOferecida.isEmpty())
        r += QStringLiteral(" AND ") + chaveOferecida;
    return r;
}

} // namespace

QString MontaBuscaChaves(int posicao, long codigoDono)
{
    const ListaChaves l = listaChaves(posicao, codigoDono);
    if (l.colunas.isEmpty())
        return {};
    return QStringLiteral("SELECT ") + l.colunas + QStringLiteral(" FROM ") + l.tabelas +
           (l.condicao.isEmpty() ? QString() : QStringLiteral(" WHERE ") + l.condicao) + QStringLiteral(" ORDER BY ") + l.ordem;
}

QString CondicaoChaveOferecida(int posicao, long chave, long codigoDono)
{
    const ListaChaves l = listaChaves(posicao, codigoDono);
    // "-- N.D. --" (key 0) heads every key list: it names no row that another workstation could take away.
    if (l.colunas.isEmpty() || chave == 0)
        return {};
    return QStringLiteral("EXISTS (SELECT 1 FROM ") + l.tabelas + QStringLiteral(" WHERE ") +
           (l.condicao.isEmpty() ? QString() : l.condicao + QStringLiteral(" AND ")) + l.chave + u'=' + QString::number(chave) + u')';
}

frmParametros::frmParametros() : Form(kNomeParametros)
{
    setFechaComEsc(true);
    m_quadro = new QuadroLista(this, QString::fromUtf8("Manutenção de Parâmetros"), QStringLiteral("PARAMETROS"));
    m_quadro->lblTitulo->setText(QStringLiteral("Parametros"));
    m_quadro->ButtonBar1->adicionaGrupo(QString::fromUtf8("Parâmetros"), QStringLiteral("btn_Produtos"));
    m_quadro->ButtonBar1->adicionaBotao(QStringLiteral("NOVOFER"), QString::fromUtf8("Novo Parâmetro"), QStyle::SP_FileIcon,
                                        QString::fromUtf8("Cadastrar Novo Parâmetro"));
    m_quadro->ButtonBar1->adicionaBotao(QStringLiteral("EXCLUIRFER"), QString::fromUtf8("Excluir Parâmetro Selecionado"),
                                        QStyle::SP_TrashIcon, QString::fromUtf8("Excluir Parâmetro"));

    auto combo = [this](const char* nome) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(nome));
        c->setEditable(false);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(28);
        return c;
    };
    cboTipoPar = combo("cboTipoPar");
    cboChaveBusca = combo("cboChaveBusca");
    cboParConc2 = combo("cboParConc2");
    lblChaveBusca = new QLabel(this);
    lblChaveBusca->setObjectName(QStringLiteral("lblChaveBusca"));
    cmdOpen = new QPushButton(QStringLiteral(".."), this);
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    cmdOpen->setFixedWidth(28);

    frmNovoDado = new QGroupBox(QString::fromUtf8("Novo Parâmetro"), this);
    frmNovoDado->setObjectName(QStringLiteral("frmNovoDado"));
    txtDataDado = NovaCaixaTexto(frmNovoDado, QStringLiteral("txtDataDado"), 16);
    txtDataDado->setAlignment(Qt::AlignCenter);
    cboParConc = new QComboBox(frmNovoDado);
    cboParConc->setObjectName(QStringLiteral("cboParConc"));
    txtValorDado = NovaCaixaTexto(frmNovoDado, QStringLiteral("txtValorDado"), 10);
    txtValorDado->setAlignment(Qt::AlignCenter);
    txtTexto = new QPlainTextEdit(frmNovoDado);
    txtTexto->setObjectName(QStringLiteral("txtTexto"));
    LimitaTexto(txtTexto, 100);
    txtEmail = new QPlainTextEdit(frmNovoDado);
    txtEmail->setObjectName(QStringLiteral("txtEmail"));
    LimitaTexto(txtEmail, 256);
    cmdSalvar = new QPushButton(QStringLiteral("Ok"), frmNovoDado);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), frmNovoDado);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    auto* campos = new QFormLayout;
    campos->addRow(QString::fromUtf8("Válido a partir de:"), txtDataDado);
    campos->addRow(QString::fromUtf8("Parâmetro:"), cboParConc);
    campos->addRow(QString::fromUtf8("Valor Numérico:"), txtValorDado);
    campos->addRow(QStringLiteral("Texto:"), txtTexto);
    campos->addRow(QStringLiteral("Email:"), txtEmail);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmdSalvar);
    botoes->addWidget(cmdCancelar);
    auto* quadroEntrada = new QVBoxLayout(frmNovoDado);
    quadroEntrada->addLayout(campos);
    quadroEntrada->addLayout(botoes);
    quadroEntrada->addStretch(1);
    m_quadro->setPainelEntrada(frmNovoDado);

    QVBoxLayout* principal = m_quadro->montaLayoutPadrao();
    auto* filtros = new QFormLayout;
    filtros->addRow(QStringLiteral("Tipo:"), cboTipoPar);
    auto* chave = new QHBoxLayout;
    chave->addWidget(cboChaveBusca, 1);
    chave->addWidget(cmdOpen);
    filtros->addRow(lblChaveBusca, chave);
    filtros->addRow(QString::fromUtf8("Parâmetro:"), cboParConc2);
    principal->insertLayout(1, filtros);

    connect(cboTipoPar, &QComboBox::activated, this, [this] { cboTipoPar_Click(); });
    connect(cboChaveBusca, &QComboBox::activated, this, [this] { BuscaListaParametros(); });
    connect(cboParConc2, &QComboBox::activated, this, [this] { BuscaListaParametros(); });
    connect(cmdOpen, &QPushButton::clicked, this, [this] { cmdOpen_Click(); });
    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
    connect(m_quadro, &QuadroLista::botaoClicado, this, [this](const QString& chave) {
        if (chave == u"NOVOFER")
            NovoParametro();
        else if (chave == u"EXCLUIRFER")
            Excluir_ParConc();
    });
    connect(m_quadro, &QuadroLista::duploClique, this, [this](int registro) { EditaParametro(registro); });
}

void frmParametros::ConfiguraGridEXParametros()
{
    ListaGrid* g = m_quadro->GridEX1;
    g->setNumeroRegistros(0);
    g->limpaColunas();
    g->adicionaColuna(QStringLiteral("Data"), QStringLiteral("DATA"), 2100, [](const QVariant& v) {
        return v.toDateTime().isValid() ? rt::Format(v.toDateTime(), u"dd/mm/yyyy hh:nn") : QString();
    });
    g->adicionaColuna(QStringLiteral("Parametro"), QStringLiteral("CODPAR"), 2970);
    g->adicionaColuna(QStringLiteral("Valor"), QStringLiteral("VALOR"), 2370);
    g->setLeitor([this](int reg, int col) -> QVariant {
        if (reg < 0 || reg >= m_registros.size())
            return {};
        const Registro& r = m_registros[reg];
        switch (col) {
        case 0: return r.validade.isValid() ? QVariant(r.validade) : QVariant();
        case 1: return r.codigo >= 0 && r.codigo <= kUltimoCodigoNomeado ? arrNomesParametros.value(r.codigo) : QString();
        case 2:
            return r.valor == 0 && !r.texto.trimmed().isEmpty() ? r.texto.trimmed() : rt::CStr(r.valor);
        default: return {};
        }
    });
    g->setLeitorChave([this](int reg) -> QVariant {
        return reg >= 0 && reg < m_registros.size() ? QVariant(qlonglong(m_registros[reg].id)) : QVariant();
    });
}

void frmParametros::Form_Load()
{
    intTipoAnterior = -1;
    ConfiguraGridEXParametros();
    m_conexao = cnWeb ? cnWeb : cnLocal;
    PreencheCboTipoPar();
    m_quadro->ajustaJanela(10500, 6500);
    if (cboTipoPar->count() > 0) {
        cboTipoPar->setCurrentIndex(0);
        cboTipoPar_Click();
    }
}

void frmParametros::Form_Activate()
{
    // Coming back from another window keeps a row being entered or edited as it is.
    if (m_quadro->painelAberto())
        return;
    Navegacao();
}

void frmParametros::Navegacao()
{
    if (cboParConc2->count() > 0)
        cboParConc2->setCurrentIndex(0);
    BuscaListaParametros();
    if (VerificaFormCarregado(QStringLiteral("frmAguarde")))
        Forms::unload(QStringLiteral("frmAguarde"));
    m_quadro->setBarraHabilitada(VerificaDireito(kDireitoParametros));
    m_quadro->fechaPainel();
    cboChaveBusca->setEnabled(true);
    cboParConc2->setEnabled(true);
    bolEditando = false;
}

void frmParametros::PreencheCboTipoPar()
{
    cboTipoPar->clear();
    m_tiposLidos = true;
    try {
        if (!m_conexao || !m_conexao->isOpen())
            throw db::DbError(QString::fromUtf8("Sem conexão com o banco de dados"), db::errObjectClosed);
        auto rs = m_conexao->openRecordset(QStringLiteral("SELECT IDTIPOPAR, DESCRICAOPARAMETRO FROM PARAMETROS_TIPOS ORDER BY IDTIPOPAR "));
        if (rs->eof())
            AdicionaItem(cboTipoPar, QString::fromUtf8("-- Não há tipos cadastrados --"), 0);
        for (; !rs->eof(); rs->moveNext())
            AdicionaItem(cboTipoPar, rs->value(1).toString(), rs->value(0).toLongLong());
        rs->close();
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("PreencheCboTipoPar - Erro: ") + quadro::Descricao(e));
        m_tiposLidos = false;
        MsgBox(QString::fromUtf8("Não foi possível ler os tipos de parâmetros: nenhum parâmetro pode ser listado nem gravado."),
               vbCritical);
    }
}

void frmParametros::PreencheCboParametros(long tipo)
{
    cboParConc2->clear();
    AdicionaItem(cboParConc2, QStringLiteral("-- Todos --"), 0);
    arrNomesParametros = QStringList(kUltimoCodigoNomeado + 1);
    arrNomesParametros[0] = QString::fromUtf8("---Não definido---");
    cboParConc->clear();
    m_parametrosLidos = true;
    try {
        if (!m_conexao || !m_conexao->isOpen())
            throw db::DbError(QString::fromUtf8("Sem conexão com o banco de dados"), db::errObjectClosed);
        auto rs = m_conexao->openRecordset(QStringLiteral("SELECT IDLISTAPARAM, CODIGOPARAMETRO, DESCRICAO  FROM PARAMETROS_LISTA WHERE TIPOPARAMETRO=") +
                                           QString::number(tipo) + QStringLiteral(" ORDER BY DESCRICAO "));
        if (rs->eof())
            AdicionaItem(cboParConc, QString::fromUtf8("-- Não definido --"), 0);
        for (; !rs->eof(); rs->moveNext()) {
            const long codigo = long(rs->value(1).toLongLong());
            if (codigo < 0) {
                rs->close();
                throw std::runtime_error("código de parâmetro negativo");
            }
            const QString descricao = rs->value(2).toString();
            AdicionaItem(cboParConc2, descricao, qlonglong(codigo));
            AdicionaItem(cboParConc, descricao, qlonglong(codigo));
            if (codigo <= kUltimoCodigoNomeado)
                arrNomesParametros[int(codigo)] = descricao;
        }
        rs->close();
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("PreencheCboParametros - Erro: ") + quadro::Descricao(e));
        m_parametrosLidos = false;
        MsgBox(QString::fromUtf8("Não foi possível ler a lista de parâmetros deste tipo: nenhum parâmetro pode ser gravado."),
               vbCritical);
    }
}

void frmParametros::PreencheCboChaveBusca(int posicao)
{
    CursorAmpulheta ampulheta;
    cboChaveBusca->clear();
    AdicionaItem(cboChaveBusca, QStringLiteral("-- N.D. --"), 0);
    m_chavesLidas = true;
    try {
        if (!m_conexao || !m_conexao->isOpen())
            throw db::DbError(QString::fromUtf8("Sem conexão com o banco de dados"), db::errObjectClosed);
        auto rs = m_conexao->openRecordset(MontaBuscaChaves(posicao, lngCodigoDonoSessao));
        try {
            for (; !rs->eof(); rs->moveNext()) {
                QString texto;
                switch (posicao) {
                case 1: texto = trimmed(rs->value(1)); break;
                case 2:
                    texto = trimmed((*rs)[QStringLiteral("Empresa_Forn")].value()) + QStringLiteral(" - ") + gatewayDaChave(*rs) +
                            pontoDaChave(*rs);
                    break;
                case 3: texto = gatewayDaChave(*rs) + pontoDaChave(*rs); break;
                case 4: texto = gatewayDaChave(*rs); break;
                default: texto = trimmed(rs->value(1)); break;
                }
                AdicionaItem(cboChaveBusca, texto, rs->value(0).toLongLong());
            }
        } catch (...) {
            rs->close();
            throw;
        }
        rs->close();
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("PreencheCboChaveBusca - Erro: ") + quadro::Descricao(e));
        // The business copy holds none of the key tables: there, "-- N.D. --" alone is the list.
        m_chavesLidas = m_conexao.get() == cnLocal.get();
        if (!m_chavesLidas)
            MsgBox(QString::fromUtf8("Não foi possível ler as chaves deste tipo de parâmetro: nenhum parâmetro pode ser gravado."),
                   vbCritical);
    }
}

void frmParametros::cboTipoPar_Click()
{
    const int posicao = cboTipoPar->currentIndex();
    if (posicao == intTipoAnterior)
        return;
    intTipoAnterior = posicao;
    CursorAmpulheta ampulheta;
    cboChaveBusca->setVisible(false);
    m_chavesLidas = true;
    PreencheCboParametros(long(cboTipoPar->currentData().toLongLong()));
    if (posicao >= 1 && posicao <= 5) {
        PreencheCboChaveBusca(posicao);
        lblChaveBusca->setText(QString::fromUtf8(kRotulosChave[posicao]));
        cboChaveBusca->setVisible(true);
    }
    lblChaveBusca->setVisible(!cboChaveBusca->isHidden());
    cmdOpen->setVisible(!cboChaveBusca->isHidden());
    if (!cboChaveBusca->isHidden() && cboChaveBusca->currentIndex() < 0)
        cboChaveBusca->setCurrentIndex(0);
    cboParConc2->setCurrentIndex(0);
    BuscaListaParametros();
}

void frmParametros::BuscaListaParametros()
{
    // Without the types no type is chosen: rows read for none (type 0) would stand for a list the
    // window does not show, and "Excluir" would act on them. The types' read logged itself.
    if (!m_tiposLidos) {
        m_registros.clear();
        m_quadro->GridEX1->falhaLeitura(QString());
        return;
    }
    CursorAmpulheta ampulheta;
    QString sql = QStringLiteral("SELECT ID_Geral, PAR_Codigo, PAR_Valor, PAR_DTValidade,  PAR_Texto, PAR_Email, PAR_Tipo, "
                                 "ISNULL(PAR_Chave,0) FROM PARAMETROS "
                                 " WHERE PAR_Tipo=") +
                  QString::number(cboTipoPar->currentData().toLongLong());
    if (cboParConc2->currentIndex() > 0)
        sql += QStringLiteral(" AND PAR_Codigo=") + QString::number(cboParConc2->currentData().toLongLong());
    if (!cboChaveBusca->isHidden() && cboChaveBusca->currentIndex() >= 0)
        sql += QStringLiteral(" AND PAR_CHAVE=") + QString::number(cboChaveBusca->currentData().toLongLong());
    sql += QStringLiteral(" ORDER BY PAR_DTValidade DESC ");
    m_quadro->recarrega(m_conexao.get(), sql, m_registros, [](db::Recordset& rs) {
        if (rs.value(1).isNull() || rs.value(3).isNull())
            throw std::runtime_error("Uso inválido de Null");
        Registro r;
        r.id = long(rs.value(0).toLongLong());
        r.codigo = long(rs.value(1).toLongLong());
        r.valor = rs.value(2).isNull() ? 0 : rs.value(2).toDouble();
        r.validade = rs.value(3).toDateTime();
        r.texto = rs.value(4).toString();
        r.email = rs.value(5).toString();
        r.tipo = long(rs.value(6).toLongLong());
        r.chave = long(rs.value(7).toLongLong());
        return r;
    }, QStringLiteral("BuscaListaParametros - Erro: "));
}

short frmParametros::RetornaParIndex(const QComboBox* o, long IDParam)
{
    if (IDParam <= 0 || !o)
        return -1;
    for (int i = 0; i < o->count(); ++i)
        if (o->itemData(i).toLongLong() == IDParam)
            return short(i);
    return -1;
}

void frmParametros::abreQuadro()
{
    // The frame keeps the texts last entered or shown (only the value and date are set by the callers).
    m_quadro->abrePainel(true);
    cboChaveBusca->setEnabled(false);
    cboParConc2->setEnabled(false);
}

void frmParametros::NovoParametro()
{
    abreQuadro();
    bolEditando = false;
    m_idEditado = 0;
    txtValorDado->clear();
    txtDataDado->setText(rt::Format(SoData(rt::Now()), u"dd/mm/yyyy hh:nn"));
    const int p = cboParConc2->currentIndex();
    if (p > 0)
        cboParConc->setCurrentIndex(p - 1);
    if (cboParConc->currentIndex() < 0) {
        cboParConc->setCurrentIndex(0);
        cboParConc->setFocus();
    } else {
        txtValorDado->setFocus();
    }
}

void frmParametros::EditaParametro(int registro)
{
    if (!VerificaDireito(kDireitoParametros) || registro < 0 || registro >= m_registros.size())
        return;
    const Registro r = m_registros[registro];
    abreQuadro();
    txtValorDado->setText(rt::CStr(r.valor));
    txtDataDado->setText(r.validade.isValid() ? rt::Format(r.validade, u"dd/mm/yyyy hh:nn") : QString());
    DefineTexto(txtTexto, r.texto);
    DefineTexto(txtEmail, r.email);
    const int p = cboParConc2->currentIndex();
    cboParConc->setCurrentIndex(p <= 0 ? RetornaParIndex(cboParConc, r.codigo) : p - 1);
    txtValorDado->setFocus();
    // The row is known by its key from here on, whatever the list does meanwhile.
    m_idEditado = r.id;
    m_editado = r;
    // The key as the list offered it, under the type the row was listed by.
    m_chaveOferecida = cboChaveBusca->isHidden() || m_conexao.get() == cnLocal.get()
                           ? QString()
                           : CondicaoChaveOferecida(cboTipoPar->currentIndex(), r.chave, lngCodigoDonoSessao);
    bolEditando = true;
    m_instantaneo = InstantaneoDe(colunasDoQuadro(QString()));
}

QList<ColunaRegistro> frmParametros::colunasDoQuadro(const QString& agora) const
{
    const std::optional<QDateTime> data = DataDigitada(txtDataDado->text());
    QList<ColunaRegistro> c{{QStringLiteral("PAR_DTValidade"), data ? FormatDateSQL(*data, intTipoBanco, true) : txtDataDado->text()},
                            {QStringLiteral("PAR_Tipo"), QString::number(cboTipoPar->currentData().toLongLong())},
                            {QStringLiteral("PAR_Codigo"), QString::number(cboParConc->currentData().toLongLong())},
                            {QStringLiteral("PAR_Texto"), SqlQuote(Texto(txtTexto).trimmed())},
                            {QStringLiteral("PAR_Email"), SqlQuote(Texto(txtEmail).trimmed())}};
    // The value as the save has read it; one the window shows that does not read is left out of what
    // it says of the row.
    if (const auto valor = NumeroMostrado(txtValorDado->text()))
        c.append({QStringLiteral("PAR_Valor"), FormatNumSQL(*valor)});
    c.append({QStringLiteral("PAR_DTIntroducao"), agora, false, false, true});
    return c;
}

void frmParametros::cmdSalvar_Click()
{
    const std::optional<QDateTime> data = DataDaCaixa(txtDataDado, QString::fromUtf8("Válido a partir de"),
                                                      QString::fromUtf8("Data inválida !!!"));
    if (!data)
        return;
    // A value typed wrong ("1.5OO", "mil", "2,5%") is refused, never stored as 0 over the stored one.
    const auto valorLido = NumeroDaCaixa(txtValorDado, QString::fromUtf8("Valor Numérico"));
    if (!valorLido)
        return;
    // The type, code and key come from those lists: one read in part would file the row under
    // another type, code or key (the key "-- N.D. --" alone reads as key 0).
    if (!m_tiposLidos || !m_parametrosLidos || !m_chavesLidas) {
        MsgBox(QString::fromUtf8("Não foi possível ler os tipos, os parâmetros ou as chaves do banco de dados: o "
                                 "parâmetro não foi gravado."),
               vbCritical | vbOKOnly);
        return;
    }
    if (cboParConc->currentIndex() < 0) {
        MsgBox(QString::fromUtf8("Parametro inválido !!!"), vbCritical | vbOKOnly);
        cboParConc->setFocus();
        return;
    }
    const QString agora = FormatDateSQL(rt::Now(), intTipoBanco, true);
    const QString validade = FormatDateSQL(*data, intTipoBanco, true);
    const QString valor = FormatNumSQL(*valorLido);
    const QString tipo = QString::number(cboTipoPar->currentData().toLongLong());
    const QString codigo = QString::number(cboParConc->currentData().toLongLong());
    const QString texto = SqlQuote(Texto(txtTexto).trimmed());
    const QString email = SqlQuote(Texto(txtEmail).trimmed());
    QString sql;
    if (bolEditando) {
        // Only what the user changed, over the row as it stands; a row deleted meanwhile is told, not
        // written. The row is still the parameter the user opened (the type, code and key it was listed
        // under), and the type and parameter it is filed under are still in their lists: a row another
        // workstation filed elsewhere, or whose definition it removed, is told and not written.
        QString erro;
        try {
            if (!m_conexao || !m_conexao->isOpen())
                throw db::DbError(QString::fromUtf8("Sem conexão com o banco de dados"), db::errObjectClosed);
            const QString onde = QStringLiteral("ID_GERAL=") + QString::number(m_idEditado);
            // Nor is a parameter whose key (a utility, a gateway, a group...) is no longer offered.
            const QString guarda =
                QStringLiteral(" AND PAR_Tipo=") + QString::number(m_editado.tipo) + QStringLiteral(" AND PAR_Codigo=") +
                QString::number(m_editado.codigo) + QStringLiteral(" AND ISNULL(PAR_Chave,0)=") + QString::number(m_editado.chave) +
                QStringLiteral(" AND ") + CondicaoArquivamento(tipo, codigo, m_chaveOferecida);
            if (RegravaRegistro(*m_conexao, QStringLiteral("PARAMETROS"), colunasDoQuadro(agora), onde, &m_instantaneo, false,
                                guarda)
                == Regravacao::SemLinha) {
                MsgBox(RegistroExiste(*m_conexao, QStringLiteral("PARAMETROS"), onde)
                           ? AvisoOutroUsuario(QString::fromUtf8("Este parâmetro ou a sua definição foi alterado"))
                           : AvisoRegistroExcluido(QString::fromUtf8("Este parâmetro foi excluído")),
                       vbExclamation | vbOKOnly, QString::fromUtf8("Parâmetros"));
                Navegacao();
                return;
            }
        } catch (const std::exception& e) {
            erro = quadro::Descricao(e);
        }
        if (!erro.isEmpty()) {
            GravaLog(kNomeParametros + QStringLiteral(".cmdSalvar_Click - Erro: ") + erro);
            MsgBox(QString::fromUtf8("Não foi possível gravar o parâmetro.\n") + erro, vbCritical | vbOKOnly,
                   QString::fromUtf8("Parâmetros"));
            return;
        }
        Navegacao();
        return;
    } else {
        // A type without a key list files its rows under key 0.
        const long chave = cboChaveBusca->isHidden() || cboChaveBusca->currentIndex() < 0
                               ? 0
                               : long(cboChaveBusca->currentData().toLongLong());
        // A type, parameter or key another workstation deleted since the lists were read files nothing.
        const QString chaveOferecida = cboChaveBusca->isHidden() || m_conexao.get() == cnLocal.get()
                                           ? QString()
                                           : CondicaoChaveOferecida(cboTipoPar->currentIndex(), chave, lngCodigoDonoSessao);
        sql = QStringLiteral(" INSERT INTO PARAMETROS  (PAR_DTIntroducao, PAR_Chave, PAR_Codigo, PAR_Valor, PAR_DTValidade, "
                             "PAR_Tipo, PAR_Texto, PAR_Email) SELECT ") +
              agora + QStringLiteral(", ") + QString::number(chave) + QStringLiteral(", ") + codigo + QStringLiteral(", ") +
              valor + QStringLiteral(", ") + validade + QStringLiteral(", ") + tipo + QStringLiteral(", ") + texto +
              QStringLiteral(", ") + email + QStringLiteral(" WHERE ") + CondicaoArquivamento(tipo, codigo, chaveOferecida);
    }
    long long inseridas = 0;
    const QString erro = executa(sql, &inseridas);
    if (erro.isEmpty() && inseridas == 0) {
        MsgBox(AvisoOutroUsuario(QString::fromUtf8("O tipo, o parâmetro ou a chave deste parâmetro foi excluído")),
               vbExclamation | vbOKOnly, QString::fromUtf8("Parâmetros"));
        Navegacao();
        return;
    }
    if (!erro.isEmpty()) {
        GravaLog(kNomeParametros + QStringLiteral(".cmdSalvar_Click - Erro: ") + erro + QStringLiteral(" - ") + sql);
        MsgBox(QString::fromUtf8("Não foi possível gravar o parâmetro.\n") + erro, vbCritical | vbOKOnly,
               QString::fromUtf8("Parâmetros"));
        return;
    }
    Navegacao();
}

QString frmParametros::executa(const QString& sql, long long* linhas)
{
    try {
        if (!m_conexao || !m_conexao->isOpen())
            throw db::DbError(QString::fromUtf8("Sem conexão com o banco de dados"), db::errObjectClosed);
        m_conexao->clearErrors();
        if (!m_conexao->execute(sql, linhas))
            return m_conexao->errors().isEmpty() ? sql : m_conexao->errors().constLast();
    } catch (const std::exception& e) {
        return quadro::Descricao(e);
    }
    return {};
}

void frmParametros::cmdCancelar_Click()
{
    m_quadro->fechaPainel();
    cboChaveBusca->setEnabled(true);
    cboParConc2->setEnabled(true);
    bolEditando = false;
}

void frmParametros::Excluir_ParConc()
{
    ListaGrid* g = m_quadro->GridEX1;
    if (g->numeroRegistros() == 0)
        return;
    // The row the user stands on, by its key.
    const int reg = g->registroAtual();
    if (reg < 0 || reg >= m_registros.size())
        return;
    const long id = m_registros[reg].id;
    if (MsgBox(QString::fromUtf8("Confirma exclusão do parâmetro selecionado ?"), vbYesNo | vbCritical) != vbYes)
        return;
    const QString sql = QStringLiteral("DELETE FROM PARAMETROS WHERE  ID_GERAL=") + QString::number(id);
    const QString erro = executa(sql);
    if (!erro.isEmpty()) {
        GravaLog(kNomeParametros + QStringLiteral(".Excluir_ParConc - Erro: ") + erro);
        MsgBox(QString::fromUtf8("Não foi possível excluir o parâmetro.\n") + erro, vbCritical | vbOKOnly,
               QString::fromUtf8("Parâmetros"));
    }
    Navegacao();
}

void frmParametros::cmdOpen_Click()
{
    const int posicao = cboTipoPar->currentIndex();
    const long id = cboChaveBusca->currentIndex() >= 0 ? long(cboChaveBusca->currentData().toLongLong()) : 0;
    try {
        if (posicao == 3) {
            if (!VerificaDireito(kDireitoGateways))
                return;
            if (!JanelaLivre(QStringLiteral("frmManutencao")))
                return;
            frmManutencao* f = nullptr;
            {
                CursorAmpulheta ampulheta;
                f = CarregaJanelaLivre<frmManutencao>(QStringLiteral("frmManutencao"));
                if (f) {
                    f->SubstationId = id;
                    // The labels name the point in the deletion's occurrence and alert: one that could not be
                    // read is marked, and the deletion refuses.
                    bool leuGateway = true, leuNomeGateway = true, leuNomePonto = true;
                    const long gateway = BuscaControllerID(id, &leuGateway);
                    f->lblControlador->setText(leuGateway ? RetornaControllerName(gateway, &leuNomeGateway) : QString());
                    MarcaLeituraIncompleta(f->lblControlador, !leuGateway || !leuNomeGateway,
                                           QString::fromUtf8("o nome do gateway do ponto de medição"));
                    f->lblSubestacao->setText(RetornaNomePontoMedicao(id, &leuNomePonto));
                    MarcaLeituraIncompleta(f->lblSubestacao, !leuNomePonto, QString::fromUtf8("o nome do ponto de medição"));
                }
            }
            if (f)
                f->exec();
        } else if (posicao == 4) {
            ExibeFormDetalhesGW(id);
        }
    } catch (const std::exception& e) {
        GravaLog(kNomeParametros + QStringLiteral(".cmdOpen_Click - Erro: ") + quadro::Descricao(e));
    }
}
