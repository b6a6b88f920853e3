#include "portal/points/frmDELcontroller.h"

#include "core/app/Direitos.h"
#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/grid/ListaGrid.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"
#include "shell/modDireitos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmDELcontroller);

namespace {
const QString kNomeDel = QStringLiteral("frmDELcontroller");
} // namespace

QString TextoEstadoExclusao(long estado)
{
    switch (estado) {
    case 0: return QStringLiteral("INICIADO");
    case 1: return QStringLiteral("FINALIZADO");
    case 2: return QStringLiteral("EXECUTANDO");
    case 3: return QString::fromUtf8("NÃO INICIADO");
    case 4: return QStringLiteral("ERRO");
    default: return QStringLiteral("DESCONHECIDO");
    }
}

QString TextoTipoItemExclusao(long tipo)
{
    switch (tipo) {
    case 1: return QStringLiteral("GATEWAY");
    case 2: return QStringLiteral("MEDIDOR");
    default: return QString::fromUtf8("NÃO DEFINIDO");
    }
}

frmDELcontroller::frmDELcontroller() : Form(kNomeDel)
{
    setWindowTitle(QStringLiteral("Apagar Item (GW/Medidor)"));
    setFechaComEsc(true);
    auto* lblId = new QLabel(QStringLiteral("Informe o ID do item:"), this);
    txtControllerId = NovaCaixaTexto(this, QStringLiteral("txtControllerId"), 7);
    txtControllerId->setAlignment(Qt::AlignRight);
    // An id is typed as its digits, never grouped nor with a fraction.
    InstalaFiltros(txtControllerId, fiDigitos); // codigo-so-digitos
    auto* lblTipo = new QLabel(QStringLiteral("Informe o TIPO do Item:"), this);
    cmbAssetType = new QComboBox(this);
    cmbAssetType->setObjectName(QStringLiteral("cmbAssetType"));
    cmd_salvar = new QPushButton(QStringLiteral("Salvar "), this);
    cmd_salvar->setObjectName(QStringLiteral("cmd_salvar"));
    GridEX1 = new ListaGrid(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    GridEX1->setMinimumSize(TwipsParaPixels(13400), TwipsParaPixels(4500));

    auto* g = new QGridLayout;
    g->addWidget(lblId, 0, 0);
    g->addWidget(lblTipo, 0, 1);
    g->addWidget(txtControllerId, 1, 0);
    g->addWidget(cmbAssetType, 1, 1);
    g->addWidget(cmd_salvar, 1, 2);
    g->setColumnStretch(3, 1);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(g);
    principal->addWidget(GridEX1, 1);
    connect(cmd_salvar, &QPushButton::clicked, this, [this] { cmd_salvar_Click(); });
}

void frmDELcontroller::SettingGridEx1()
{
    try {
        GridEX1->setNumeroRegistros(0);
        GridEX1->limpaColunas();
        const auto centro = Qt::AlignCenter;
        GridEX1->adicionaColuna(QStringLiteral("ID"), QStringLiteral("ASSET_ID"), 1000, {}, Qt::AlignRight | Qt::AlignVCenter);
        GridEX1->adicionaColuna(QStringLiteral("TIPO DO ITEM"), QStringLiteral("ASSET_TYPE"), 1600, {}, centro);
        GridEX1->adicionaColuna(QStringLiteral("CRIADO"), QStringLiteral("CREATED_ON"), 1800, {}, centro);
        GridEX1->adicionaColuna(QString::fromUtf8("INÍCIO"), QStringLiteral("DEL_BEGIN"), 1800, {}, centro);
        GridEX1->adicionaColuna(QStringLiteral("FIM"), QStringLiteral("DEL_END"), 1800, {}, centro);
        GridEX1->adicionaColuna(QStringLiteral("STATUS"), QStringLiteral("DEL_STATUS"), 1600, {}, centro);
        GridEX1->adicionaColuna(QStringLiteral("MENSAGEM"), QStringLiteral("MESSAGE"), 5000, {}, centro);
        GridEX1->setLeitor([this](int reg, int col) -> QVariant {
            if (reg < 0 || reg >= m_pedidos.size())
                return {};
            const Pedido& p = m_pedidos[reg];
            switch (col) {
            case 0: return QString::number(p.assetId);
            case 1: return TextoTipoItemExclusao(p.assetType);
            case 2: return p.criado.trimmed();
            case 3: return p.inicio.trimmed();
            case 4: return p.fim.trimmed();
            case 5: return TextoEstadoExclusao(p.estado);
            default: return p.mensagem.trimmed();
            }
        });
        AjustaLarguraGrid(GridEX1->view());
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral(" frmDELcontroller :: SettingGridEx1 - ") + DescricaoErro(e));
    }
}

void frmDELcontroller::Form_Load()
{
    SettingGridEx1();
    BuscarGW();
    cmbAssetType->clear();
    AdicionaItem(cmbAssetType, QString::fromUtf8("ESCOLHA UMA OPÇÃO"), 0);
    AdicionaItem(cmbAssetType, QStringLiteral("GATEWAY"), 1);
    AdicionaItem(cmbAssetType, QStringLiteral("MEDIDOR"), 2);
    cmbAssetType->setCurrentIndex(0);
    setWidth(14400);
    setHeight(7200);
    CentralizaForm(this);
}

bool frmDELcontroller::BuscarGW()
{
    CursorAmpulheta ampulheta;
    // A list that could not be read is emptied and told: without the request just queued, it would
    // invite a second one.
    return GridEX1->preenche(
        m_pedidos,
        [] {
            auto rs = ConexaoAberta(cnWeb).openRecordset(
                QStringLiteral("SELECT TOP 500 ASSET_ID, ASSET_TYPE, ")
                + QStringLiteral("FORMAT(CREATED_ON, 'dd/MM/yyyy HH:mm') AS CREATED_ON , ")
                + QStringLiteral("CASE WHEN DEL_BEGIN IS NULL THEN '' ELSE FORMAT(DEL_BEGIN, 'dd/MM/yyyy HH:mm') END AS DEL_BEGIN, ")
                + QStringLiteral("CASE WHEN DEL_END IS NULL THEN '' ELSE FORMAT(DEL_END, 'dd/MM/yyyy HH:mm') END AS DEL_END, ")
                + QStringLiteral("ISNULL(DEL_STATUS, 0) AS DEL_STATUS, ") + QStringLiteral("ISNULL(MESSAGE, '') AS MESSAGE ")
                + QStringLiteral("FROM dbo.DEL_ASSET ORDER BY ID DESC;"));
            const auto dados = rs->getRows();
            rs->close();
            QVector<Pedido> pedidos;
            pedidos.reserve(dados.size());
            for (const auto& d : dados) {
                Pedido p;
                p.assetId = long(d.value(0).toLongLong());
                p.assetType = long(d.value(1).toLongLong());
                p.criado = d.value(2).toString();
                p.inicio = d.value(3).toString();
                p.fim = d.value(4).toString();
                p.estado = long(d.value(5).toLongLong());
                p.mensagem = d.value(6).toString();
                pedidos.append(p);
            }
            return pedidos;
        },
        QStringLiteral(" frmDELcontroller :: BuscarGW - "));
}

// Tells the user itself why a request was not queued.
void frmDELcontroller::InserirItem(long id, long tipo)
{
    try {
        const QString insercao = QStringLiteral("INSERT INTO dbo.DEL_ASSET(ASSET_ID, ASSET_TYPE, CREATED_ON, DEL_STATUS) ");
        if (lngCodigoDonoSessao <= 2) {
            ExecutaOuFalha(ConexaoAberta(cnWeb), insercao + QStringLiteral("VALUES (") + QString::number(id) + QStringLiteral(", ")
                                                     + QString::number(tipo) + QStringLiteral(" , GETDATE(), 3 ) "));
            return;
        }
        // A franchise's login asks only for the deletion of its own gateways and meters: the item is
        // looked for among its rows in the same statement, so one of another owner, or one moved to
        // another meanwhile, is never queued.
        const QString item = tipo == 1 ? QStringLiteral("CONTROLLERS WHERE CONTROLLERID=") : QStringLiteral("SUBSTATIONS WHERE SUBSTATIONID=");
        long long linhas = 0;
        ExecutaOuFalha(ConexaoAberta(cnWeb),
                       insercao + QStringLiteral("SELECT ") + QString::number(id) + QStringLiteral(", ") + QString::number(tipo)
                           + QStringLiteral(", GETDATE(), 3 FROM ") + item + QString::number(id) + RestricaoDonoSessao(QStringLiteral("CODIGODONO")),
                       &linhas);
        if (linhas == 0) {
            MsgBox(QString::fromUtf8("Este item não existe ou não pertence à sua empresa: o pedido de exclusão não foi registrado."),
                   vbExclamation, QStringLiteral("Marcar item para Exclusão"));
        }
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral(" frmDELcontroller :: InserirItem - ") + DescricaoErro(e));
        MsgBox(QStringLiteral("Erro ao adionar registro.") + QStringLiteral("\r") + DescricaoErro(e), vbCritical,
               QStringLiteral("Error"));
    }
}

void frmDELcontroller::cmd_salvar_Click()
{
    if (!VerificaDireito(dirApagarDadosMedicao)) {
        MsgBox(QString::fromUtf8("Você não está autorizado a executar esta operação !!!"), vbInformation);
        return;
    }
    const auto lido = InteiroDigitado(txtControllerId->text());
    const long id = lido ? *lido : 0;
    if (id <= 0) {
        MsgBox(QString::fromUtf8("Antes de Salvar preencha o campo com um número válido"), vbExclamation,
               QStringLiteral("Id do ITEM"));
        txtControllerId->setFocus();
        return;
    }
    const long tipo = cmbAssetType->currentIndex();
    if (tipo != 1 && tipo != 2) {
        MsgBox(QString::fromUtf8("Antes de Salvar escolha o TIPO do ITEM a ser excluído"), vbExclamation,
               QStringLiteral("Tipo do ITEM"));
        cmbAssetType->setFocus();
        return;
    }
    if (MsgBox(QString::fromUtf8("Tem certeza de que deseja apagar os dados deste item? Após a operação não será "
                                 "possível recuparar os dados."),
               vbYesNo + vbQuestion, QStringLiteral("Marcar item para Exclusão"))
        == vbYes)
        InserirItem(id, tipo);
    BuscarGW();
}
