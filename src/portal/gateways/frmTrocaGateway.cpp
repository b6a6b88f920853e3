#include "portal/gateways/frmTrocaGateway.h"

#include "core/app/Globals.h"
#include "core/app/modRegravacao.h"
#include "core/forms/BotaoFigura.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/OrigemForm.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "portal/gateways/frmLocalizaController.h"
#include "portal/services/modGateways.h"
#include "portal/services/modManutencaoGateway.h"
#include "portal/services/modOcorrencias.h"
#include "portal/services/modPontosMedicao.h"
#include "portal/services/modVinculoGateway.h"
#include "shell/modDireitos.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmTrocaGateway);

namespace {

const QString kNomeTrocaGateway = QStringLiteral("frmTrocaGateway");
const QString kCliqueParaSelecionar = QStringLiteral("--- Clique aqui para selecionar ---");
// The picker was closed without an answer: the side keeps what it had.
constexpr long kSemResposta = -1;

} // namespace

frmTrocaGateway::frmTrocaGateway() : Form(kNomeTrocaGateway)
{
    setWindowTitle(QStringLiteral("Troca Avulsa de Gateways"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFechaComEsc(true);

    auto* banner = new QLabel(QStringLiteral("Troca de Gateways"), this);
    QFont fb = banner->font();
    fb.setPointSizeF(fb.pointSizeF() * 1.4);
    fb.setBold(true);
    banner->setFont(fb);

    auto* frame = new QGroupBox(QStringLiteral("Gateways Selecionados"), this);
    auto linha = [frame](const char* nome, const QString& dica) {
        auto* l = new QLabel(frame);
        l->setObjectName(QLatin1String(nome));
        l->setToolTip(dica);
        l->setCursor(Qt::PointingHandCursor);
        l->setMinimumWidth(360);
        return l;
    };
    const QString dicaAntigo = QStringLiteral("Clique aqui para selecionar o gateway antigo");
    const QString dicaNovo = QStringLiteral("Clique aqui para selecionar o gateway novo");
    lblGW1 = linha("lblGW1", dicaAntigo);
    lblSN1 = linha("lblSN1", dicaAntigo);
    lblGW2 = linha("lblGW2", dicaNovo);
    lblSN2 = linha("lblSN2", dicaNovo);
    auto imagem = [this, frame](int indice, const QString& dica) {
        QToolButton* b =
            NovoBotaoFigura(frame, QStringLiteral("imgBuscaGW"), QStyle::SP_FileDialogContentsView, dica);
        DefineIndice(b, indice);
        return b;
    };
    imgBuscaGW0 = imagem(0, QStringLiteral("Selecionar gateway antigo"));
    imgBuscaGW1 = imagem(1, QStringLiteral("Selecionar gateway novo"));
    auto* g = new QGridLayout(frame);
    g->addWidget(new QLabel(QStringLiteral("Antigo:"), frame), 0, 0);
    g->addWidget(imgBuscaGW0, 0, 1, 2, 1);
    g->addWidget(lblGW1, 0, 2);
    g->addWidget(lblSN1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Novo:"), frame), 2, 0);
    g->addWidget(imgBuscaGW1, 2, 1, 2, 1);
    g->addWidget(lblGW2, 2, 2);
    g->addWidget(lblSN2, 3, 2);
    g->setColumnStretch(2, 1);

    cmdSalvar = new QPushButton(QStringLiteral("&Trocar"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdSalvar->setDefault(true);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdSalvar);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(banner);
    principal->addWidget(frame);
    principal->addLayout(botoes);

    for (QLabel* l : {lblGW1, lblSN1, lblGW2, lblSN2})
        l->installEventFilter(this);
    connect(imgBuscaGW0, &QToolButton::clicked, this, [this] { EscolheGateway(0); });
    connect(imgBuscaGW1, &QToolButton::clicked, this, [this] { EscolheGateway(1); });
    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });

    lblGW1->setText(kCliqueParaSelecionar);
    lblGW2->setText(kCliqueParaSelecionar);
    cmdSalvar->setEnabled(false);
    CentralizaForm(this);
}

bool frmTrocaGateway::eventFilter(QObject* alvo, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        if (alvo == lblGW1 || alvo == lblSN1) {
            EscolheGateway(0);
            return true;
        }
        if (alvo == lblGW2 || alvo == lblSN2) {
            EscolheGateway(1);
            return true;
        }
    }
    return Form::eventFilter(alvo, e);
}

void frmTrocaGateway::EscolheGateway(int lado)
{
    auto* picker = CarregaJanelaLivre<frmLocalizaController>(QStringLiteral("frmLocalizaController"));
    if (!picker)
        return;
    picker->RecebeFormOrigem(ofTrocaGW);
    picker->setTipoBusca(tbSemDefeito);
    cid = kSemResposta;
    // The activation that the picker's closing brings is drawn here, with its message, once.
    m_voltouDoPicker = true;
    picker->exec();
    // "Desmarca GW" answers 0 and clears the side; closing the picker without an answer keeps it.
    if (cid != kSemResposta)
        (lado == 0 ? m_idAntigo : m_idNovo) = cid;
    cid = 0;
    AtualizaTela(true);
}

void frmTrocaGateway::Form_Activate()
{
    // The return from the picker is shown (and said) by the choice itself.
    AtualizaTela(!m_voltouDoPicker);
    m_voltouDoPicker = false;
}

void frmTrocaGateway::AtualizaTela(bool avisa)
{
    auto lado = [](long id, QLabel* nome, QLabel* serie) {
        if (id != 0) {
            // The labels only show the gateways (the swap reads the serial numbers again): what could
            // not be read shows as such.
            bool leuNome = true, leuPonto = true, leuSerie = true;
            const QString gateway = RetornaControllerName(id, &leuNome);
            const QString ponto = RetornaNomePrimeiraSubstacao(id, &leuPonto);
            const long numero = BuscaSerialNumber(id, &leuSerie);
            nome->setText(ComoLido(leuNome, gateway) + QStringLiteral(" - ") + ComoLido(leuPonto, ponto));
            serie->setText(QStringLiteral("Serial Number: ") + ComoLido(leuSerie, QString::number(numero)));
        } else {
            nome->setText(kCliqueParaSelecionar);
            serie->clear();
        }
    };
    lado(m_idAntigo, lblGW1, lblSN1);
    lado(m_idNovo, lblGW2, lblSN2);
    cmdSalvar->setEnabled(m_idAntigo != 0 && m_idNovo != 0);
    if (cmdSalvar->isEnabled() && m_idAntigo == m_idNovo) {
        cmdSalvar->setEnabled(false);
        if (avisa)
            MsgBox(QString::fromUtf8("O gateway antigo e o novo são o mesmo !!!"), vbCritical);
    }
}

void frmTrocaGateway::cmdSalvar_Click()
{
    if (m_idAntigo == 0 || m_idNovo == 0 || m_idAntigo == m_idNovo)
        return;
    if (MsgBox(QStringLiteral("Tem certeza que deseja trocar os gateways selecionados?"), vbYesNo | vbCritical) != vbYes)
        return;
    // The menu entry that opens this window asks for right 2 and the portal; so does the swap.
    if (!VerificaDireito(dirApagarDadosMedicao) || !cnWeb) {
        MsgBox(!cnWeb ? QString::fromUtf8("Sem conexão com o servidor: a troca não pode ser feita.")
                      : QString::fromUtf8("Você não tem permissão para trocar gateways."),
               vbExclamation);
        return;
    }
    // A serial number that could not be read would be taken for a gateway that does not exist.
    bool leuAntigo = true, leuNovo = true;
    const long serialAntigo = BuscaSerialNumber(m_idAntigo, &leuAntigo);
    const long serialNovo = BuscaSerialNumber(m_idNovo, &leuNovo);
    if (!leuAntigo || !leuNovo) {
        MsgBox(QString::fromUtf8("Não foi possível ler no portal o número de série dos gateways: a troca não foi feita."),
               vbCritical);
        return;
    }
    // What the swap relies on is read in the swap's own transaction, as it stands when the swap is made:
    // the picker offers only gateways without a defect, so one marked meanwhile is not swapped; and the
    // company the occurrences name is read there. The occurrences go in the same transaction as the swap:
    // never a swap without the record of which gateway replaced which, for whom.
    QString recusa;
    int estilo = vbCritical;
    long empresa = 0;
    const short r = TrocaGWs(
        serialAntigo, serialNovo,
        [&] {
            bool leuDefeitoAntigo = true, leuDefeitoNovo = true;
            const long defeitoAntigo = RetornaCodigoDefeito(m_idAntigo, &leuDefeitoAntigo);
            const long defeitoNovo = RetornaCodigoDefeito(m_idNovo, &leuDefeitoNovo);
            if (!leuDefeitoAntigo || !leuDefeitoNovo) {
                recusa = QString::fromUtf8("Não foi possível ler no portal o defeito dos gateways: a troca não foi feita.");
            } else if (defeitoAntigo != 0 || defeitoNovo != 0) {
                recusa = AvisoOutroUsuario(QString::fromUtf8("Um dos gateways escolhidos foi marcado com defeito"),
                                           QString::fromUtf8("a troca não foi feita"));
                estilo = vbExclamation;
            } else {
                bool leuEmpresa = true;
                empresa = BuscaEmpresaInstController(m_idNovo, &leuEmpresa);
                if (!leuEmpresa)
                    recusa = QString::fromUtf8("Não foi possível ler a empresa do contrato do gateway novo: a troca não foi feita.");
            }
            // A swap refused keeps the window open; one under way hides it, as it closes once made.
            if (recusa.isEmpty())
                hide();
            return recusa.isEmpty();
        },
        [&] {
            // Without a contract's company, no occurrence.
            if (empresa <= 0)
                return QStringList();
            return QStringList{ComandoOcorrenciaGW(coInstaladoNoLugar, rt::Now(), serialNovo, empresa, serialAntigo, 0, QString()),
                               ComandoOcorrenciaGW(coSubstituido, rt::Now(), serialAntigo, empresa, serialNovo, 0, QString())};
        });
    if (!recusa.isEmpty()) {
        MsgBox(recusa, estilo);
        return;
    }
    unload();
}

bool frmTrocaGateway::Form_Unload()
{
    lngTempoOcioso = 0;
    return true;
}
