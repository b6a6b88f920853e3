#include "service/frmTipoSAT.h"

#include "contracts/registry/modContratos.h"
#include "core/app/ValoresEntregues.h"
#include "core/files/modLog.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "customers/records/modCacheEmpresas.h"
#include "portal/gateways/modExibeGateways.h"
#include "service/modServicos.h"

#include <QLineEdit>
#include <QPushButton>

REGISTRA_FORM(frmTipoSAT);

namespace {

const QString kNomeTipoSAT = QStringLiteral("frmTipoSAT");
const QString kEditorSATGateway = QStringLiteral("frmOrdemServico");

} // namespace

frmTipoSAT::frmTipoSAT() : Form(kNomeTipoSAT)
{
    setWindowTitle(QStringLiteral("Escolha o tipo de SAT"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(TwipsParaPixels(5535), TwipsParaPixels(2355));

    auto botao = [this](const char* nome, const QString& texto, int topo) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        b->setGeometry(TwipsParaPixels(495), TwipsParaPixels(topo), TwipsParaPixels(4560), TwipsParaPixels(435));
        return b;
    };
    cmdCancelar = botao("cmdCancelar", QStringLiteral("CANCELAR - Fechar janela e voltar"), 375);
    cmdTipoSAT[0] = botao("cmdTipoSAT_0", QStringLiteral("TROCA DE GATEWAY"), 975);
    cmdTipoSAT[1] = botao("cmdTipoSAT_1", QStringLiteral("USO DE GATEWAY SOBRESSALENTE"), 1560);
    // Enter right away answers "cancel", never a swap.
    cmdTipoSAT[0]->setAutoDefault(false);
    cmdTipoSAT[1]->setAutoDefault(false);
    cmdCancelar->setDefault(true);
    cmdCancelar->setFocus();

    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
    for (int i = 0; i < 2; ++i)
        connect(cmdTipoSAT[i], &QPushButton::clicked, this, [this, i] { cmdTipoSAT_Click(i); });
}

void frmTipoSAT::cmdTipoSAT_Click(int Index)
{
    BotaoTipoSAT = short(Index + 1);
    done(QDialog::Accepted);
}

void frmTipoSAT::cmdCancelar_Click()
{
    BotaoTipoSAT = tsNenhum;
    done(QDialog::Rejected);
}

short PerguntaTipoSAT()
{
    // A fresh dialog for every question, so an earlier answer never leaks into this one.
    auto* f = CarregaJanelaNova<frmTipoSAT>(kNomeTipoSAT);
    if (!f)
        return tsNenhum;
    f->exec();
    const short resposta = f->BotaoTipoSAT > 0 ? f->BotaoTipoSAT : short(tsNenhum);
    Forms::unload(kNomeTipoSAT);
    return resposta;
}

bool AbreSATGateway(const OrigemSATGateway& o, const QString& quemAbre)
{
    // The order would go to the editor the user came from: told before the question.
    if (!JanelaLivre(kEditorSATGateway))
        return false;
    const short tipo = PerguntaTipoSAT();
    long empresa = 0;
    short evento = 0;
    // The company the order goes to, as the contract's row named it when read.
    QString empresaLida;
    if (tipo == tsTrocaGateway) {
        empresa = o.idEmpresaInst;
        evento = eoTrocaGateway;
        empresaLida = QStringLiteral("CASE WHEN ISNULL(IDEMPRESA_INST, 0)>0 THEN IDEMPRESA_INST ELSE ISNULL(IDEMPRESA_CONT, 0) END=")
            + QString::number(empresa);
    } else if (tipo == tsSobressalente) {
        // A partner that could not be read is no partner missing: the order would go to the contracting
        // company, or the point be told it has none.
        bool leu = true;
        empresa = BuscaEmpresaSuporte(o.numContrato, o.numAnexo, &leu);
        empresaLida = CondicaoNumero(QStringLiteral("IDEMPRESA_SUPORTE"), empresa);
        if (!leu) {
            MsgBox(QString::fromUtf8("Não foi possível ler a empresa de suporte deste ponto: a Ordem de Serviço não foi aberta."),
                   vbCritical);
            return false;
        }
        if (empresa <= 0 && o.numAnexo > 0 && o.idEmpresaCont > 0)
            empresa = o.idEmpresaCont;
        if (empresa <= 0) {
            MsgBox(QString::fromUtf8("Não há empresa cadastrada para suporte a este ponto"));
            return false;
        }
        evento = eoUsoSobressalente;
    } else {
        return false;
    }
    // The order is described by the installation company's name: one that could not be read would be
    // stored as a description without it.
    QString nomeInstalacao;
    if (tipo == tsSobressalente) {
        bool leuNome = true;
        nomeInstalacao = RetornaNomeFantasia(o.idEmpresaInst, &leuNome).trimmed().toUpper();
        if (!leuNome) {
            MsgBox(QString::fromUtf8("Não foi possível ler o nome da empresa de instalação: a Ordem de Serviço não foi aberta."),
                   vbCritical);
            return false;
        }
    }
    Form* os = CarregaJanelaLivre(kEditorSATGateway);
    if (!os)
        return false;
    os->setProperty("lngIDSAT", QVariant::fromValue<qlonglong>(0));
    os->setProperty("lngIDEmpresaSAT", QVariant::fromValue<qlonglong>(empresa));
    const bool chamou =
        QMetaObject::invokeMethod(os, "RecebeEvento", Qt::DirectConnection, Q_ARG(short, evento)) &&
        QMetaObject::invokeMethod(os, "RecebeDadosExtrasSAT", Qt::DirectConnection, Q_ARG(long, o.idContrato),
                                  Q_ARG(long, o.serialGateway), Q_ARG(long, o.idController), Q_ARG(long, 0L), Q_ARG(long, 0L),
                                  Q_ARG(short, short(0)));
    if (!chamou) {
        GravaLog(quemAbre + QStringLiteral(".cmdSAT - Erro: ") + kEditorSATGateway + QString::fromUtf8(" não recebe os dados da SAT"));
        Forms::unload(kEditorSATGateway);
        return false;
    }
    // What the order is stored with, as read before it was opened: its save reads each again.
    if (o.idContrato > 0)
        EntregaValor(os, QStringLiteral("empresaDoContrato"),
                     {QStringLiteral("QVR_CONTRATOS"), QStringLiteral("ID_CONTRATO=") + QString::number(o.idContrato), empresaLida,
                      QStringLiteral("A empresa deste contrato foi alterada"), QString::fromUtf8("O contrato deste gateway foi excluído")});
    if (o.idController > 0) {
        EntregaContratoDoGateway(os, o.idController, o.idContrato);
        if (o.serialGateway != 0)
            EntregaSerialDoGateway(os, o.idController, o.serialGateway);
    }
    if (tipo == tsSobressalente) {
        if (auto* descricao = os->findChild<QLineEdit*>(QStringLiteral("txtDescricao")))
            descricao->setText(QStringLiteral("Sobressalente para ") + nomeInstalacao);
    }
    os->exec();
    Forms::unload(kEditorSATGateway);
    return true;
}
