#include "portal/commands/frmTipoSMS.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/grid/ListaGrid.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/commands/modComandosSMS.h"
#include "portal/commands/modTextoOcorrencia.h"
#include "portal/services/modGateways.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

REGISTRA_FORM(frmTipoSMS);

namespace {

const QString kNomeTipoSMS = QStringLiteral("frmTipoSMS");
constexpr long kSmsRecebido = 127;
constexpr long kSmsEnviado = 128;

// A stored parameter as a whole number, halves to the even one: Null, empty or text that is not a
// number (the program's own rows carry a user name in P1) read as 0. The column holds the text the
// database made of the server's number, with a decimal point ("120.5"): read so, never as a Brazilian
// "120.5" whose point would be a thousands separator (1205); any other text as the user types it.
long parametroSMS(const db::Field& f)
{
    if (f.isNull())
        return 0;
    const QString texto = f.value().toString().trimmed();
    bool lido = false;
    const double valor = texto.toDouble(&lido);
    if (lido)
        return std::isfinite(valor) ? rt::CLng(valor).value_or(0) : 0;
    return rt::CLng(texto).value_or(0);
}

QString textoSMS(long codigo, long P1, long P2, long P3)
{
    if (codigo == kSmsRecebido) {
        const QString t = QStringLiteral("Servidor recebeu SMS - ");
        if (P2 == 6)
            return t + QStringLiteral("Gateway ligado");
        if (P2 == 9)
            return t + QStringLiteral("Status");
        return t + QStringLiteral("Codigo ") + rt::CStr(double(P2));
    }
    if (codigo == kSmsEnviado) {
        const QString t = QStringLiteral("Servidor enviou SMS - ");
        switch (P2) {
        case 1: return t + QStringLiteral("Pedido de Status");
        case 2: return t + QString::fromUtf8("Comando de Inicialização");
        case 3: return t + QStringLiteral("Comando de Upload");
        default: return t;
        }
    }
    return TextoOcorrencia(codigo, P1, P2, P3);
}

} // namespace

frmTipoSMS::frmTipoSMS() : Form(kNomeTipoSMS)
{
    setWindowTitle(QString::fromUtf8("Ocorrências do gateway"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFechaComEsc(true);

    cboTipoSMS = new QComboBox(this);
    cboTipoSMS->setObjectName(QStringLiteral("cboTipoSMS"));
    cboTipoSMS->setMinimumWidth(260);
    cmdEnviar = new QPushButton(QStringLiteral("Enviar já !!!"), this);
    cmdEnviar->setObjectName(QStringLiteral("cmdEnviar"));
    cmdEnviar->setDefault(true);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Tipo de Mensagem:"), this));
    topo->addWidget(cboTipoSMS, 1);
    topo->addWidget(cmdEnviar);

    auto* frame = new QGroupBox(QString::fromUtf8("Últimas ocorrências"), this);
    GridEX1 = new ListaGrid(frame);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    GridEX1->setLeitor([this](int registro, int coluna) -> QVariant {
        if (registro < 0 || registro >= m_linhas.size())
            return {};
        const OcorrenciaSMS& o = m_linhas[registro];
        return coluna == 0 ? rt::Format(o.data, u"dd/mm/yyyy hh:mm:ss") : o.texto;
    });
    auto* lf = new QVBoxLayout(frame);
    lf->addWidget(GridEX1);

    auto* principal = new QVBoxLayout(this);
    principal->addLayout(topo);
    principal->addWidget(frame, 1);
    resize(TwipsParaPixels(2100 + 4080) + 70, 380);

    connect(GridEX1, &ListaGrid::abreLinha, this, [this](int) { GridEX1_DblClick(); });
    connect(cmdEnviar, &QPushButton::clicked, this, [this] { cmdEnviar_Click(); });
}

void frmTipoSMS::Form_Load()
{
    cboTipoSMS->clear();
    AdicionaItem(cboTipoSMS, QStringLiteral("Pedido de Status/Informações"));
    AdicionaItem(cboTipoSMS, QStringLiteral("Comando de 'boot' do equipamento"));
    AdicionaItem(cboTipoSMS, QStringLiteral("Comando de 'upload' imediato"));
    cboTipoSMS->setCurrentIndex(-1);
    ConfiguraGridEXSMS();
    CentralizaForm(this);
}

void frmTipoSMS::ConfiguraGridEXSMS()
{
    GridEX1->setNumeroRegistros(0);
    GridEX1->limpaColunas();
    GridEX1->adicionaColuna(QStringLiteral("Data"), QStringLiteral("DATAHORA"), 2100);
    GridEX1->adicionaColuna(QStringLiteral("Evento"), QStringLiteral("EVENTO"), 4080);
    GridEX1->setCoresAlternadas(QColor(255, 255, 128), QColor(255, 255, 192));
}

void frmTipoSMS::Form_Activate() { BuscaMensagens(); }

void frmTipoSMS::RecebeNumTelefone(const QString& NumTelefone) { m_telefone = NumTelefone; }

void frmTipoSMS::BuscaMensagens()
{
    QVector<OcorrenciaSMS> lidas;
    GridEX1->buscaLista(
        ListaGrid::Espera::Cursor,
        [&](OperacaoLonga*) {
            auto rs = ConexaoAberta(cnWeb).openRecordset(
                QStringLiteral("SELECT TOP 100 CODOCORRENCIA, DATAOCORRENCIA,  P1, P2, P3 FROM OCORRENCIAS  WHERE "
                               "(CODOCORRENCIA>0) AND (CODOCORRENCIA<10000) AND (CONTROLLERNS=") +
                QString::number(ControllerSerialNumber) + QStringLiteral(")  ORDER BY DATAOCORRENCIA DESC "));
            for (; !rs->eof(); rs->moveNext()) {
                OcorrenciaSMS o;
                o.codigo = CampoLong(rs->field(0));
                o.data = CampoData(rs->field(1));
                o.P1 = parametroSMS(rs->field(2));
                o.P2 = parametroSMS(rs->field(3));
                o.P3 = parametroSMS(rs->field(4));
                o.texto = textoSMS(o.codigo, o.P1, o.P2, o.P3);
                lidas.append(o);
            }
            m_linhas = std::move(lidas);
            GridEX1->setNumeroRegistros(int(m_linhas.size()));
        },
        [&](const std::exception& e) -> QString {
            m_linhas.clear();
            return QStringLiteral("BuscaMensagens - Erro: \r") + DescricaoErro(e);
        });
}

void frmTipoSMS::GridEX1_DblClick()
{
    const int registro = GridEX1->registroAtual();
    if (GridEX1->numeroRegistros() <= 0 || registro < 0 || registro >= m_linhas.size())
        return;
    const OcorrenciaSMS& o = m_linhas[registro];
    if (o.codigo != kSmsRecebido)
        return;
    MsgBox(QStringLiteral("\rMensagem recebida do Gateway\r\rCodigo = ") + QString::number(o.codigo) +
               QStringLiteral("\rP1 = ") + QString::number(o.P1) + QStringLiteral("\rP2 = ") + QString::number(o.P2) +
               QStringLiteral("\rP3 = ") + QString::number(o.P3) + u'\r',
           vbInformation);
}

bool frmTipoSMS::cmdEnviar_Click()
{
    if (cboTipoSMS->currentIndex() < 0)
        return false;
    // The number the server texts: every digit of the phone, as the gateway editor keeps it.
    const QString numero = ApenasDigitos(m_telefone);
    if (numero.isEmpty() || numero.size() > kMaxDigitosSMS) {
        MsgBox(numero.isEmpty() ? QString::fromUtf8("O gateway não tem número de telefone: a mensagem não foi enviada.")
                                : QString::fromUtf8("O número de telefone do gateway tem mais de 15 dígitos: a "
                                                    "mensagem não foi enviada."),
               vbExclamation);
        return false;
    }
    if (!EnviaComandoSMS(numero, cboTipoSMS->currentIndex() + 1)) {
        MsgBox(QString::fromUtf8("Não foi possível armazenar a mensagem no servidor. Tente novamente mais tarde."),
               vbCritical);
        return false;
    }
    MsgBox(QStringLiteral("Mensagem armazenada no Servidor"), vbInformation);
    unload();
    return true;
}
