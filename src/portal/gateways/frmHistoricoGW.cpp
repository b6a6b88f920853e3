#include "portal/gateways/frmHistoricoGW.h"
#include "core/app/ValoresEntregues.h"
#include "core/app/modRegravacao.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "customers/records/modCacheEmpresas.h"
#include "portal/services/modGateways.h"
#include "portal/services/modOcorrencias.h"
#include "portal/services/modVinculoGateway.h"
#include "shell/modDireitos.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmHistoricoGW);

namespace {

const QString kNomeHistorico = QStringLiteral("frmHistoricoGW");
const char* const kCaptionsDefeito[] = {"Fonte", "RS485", "Ethernet", "Intermitente"};

// The number a stored parameter starts with, rounded; 0 for a missing or non-numeric one.
long numeroParametro(const QVariant& p)
{
    if (p.isNull())
        return 0;
    const double v = rt::Round(rt::Val(p.toString()));
    return v > 2147483647.0 || v < -2147483648.0 ? 0 : long(v);
}

} // namespace

QString TextoOcorrenciaLogistica(long codigo, const QString& nomeEmpresa, long serialOutro, const QVariant& p1,
                                 const QVariant& p2, const QVariant& p3)
{
    const QString s = QString::number(serialOutro);
    switch (codigo) {
    case coEnviadoCliente: return QStringLiteral("Enviado para ") + nomeEmpresa;
    case coInstaladoNoLugar:
        return serialOutro == 0 ? QStringLiteral("Instalado em ") + nomeEmpresa
                                : QStringLiteral("Instalado em ") + nomeEmpresa +
                                      QStringLiteral(" no lugar do gateway SN: ") + s;
    case coRecebidoTroca: return QString::fromUtf8("Recebido (após troca) de ") + nomeEmpresa;
    case coSubstituido: return QStringLiteral("Substituido em ") + nomeEmpresa + QStringLiteral(" pelo gateway SN: ") + s;
    case coRetiradoContrato: return QStringLiteral("Retirado de ") + nomeEmpresa;
    case coTrocaRegistro:
        return QStringLiteral("Troca no cadastro de ") + nomeEmpresa + QStringLiteral(" pelo gateway SN: ") + s;
    case coEnvioCancelado: return QStringLiteral("Cancelado envio para ") + nomeEmpresa;
    case coRecebidoConserto: return QStringLiteral("Recebido (para conserto) de ") + nomeEmpresa;
    case coDevolvidoConserto: return QString::fromUtf8("Enviado (após conserto) para ") + nomeEmpresa;
    case coPerdaTotal: return QStringLiteral("Registrada PERDA TOTAL do equipamento ");
    default: {
        QString t = QStringLiteral("Ocorrencia ") + QString::number(codigo);
        for (const QVariant* p : {&p1, &p2, &p3})
            if (!p->isNull())
                t += QStringLiteral(", ") + p->toString();
        return t;
    }
    }
}

QString BuscaHistGW(long serialNumber, bool* consultou)
{
    QString texto;
    bool nomesLidos = true;
    const bool lida = ConsultaPrimeiraLinha(
        cnWeb,
        QStringLiteral("SELECT DATAOCORRENCIA, CODOCORRENCIA, P1, P2, P3  FROM OCORRENCIAS  WHERE (CODOCORRENCIA>10000) "
                       " AND (CONTROLLERNS=") +
            QString::number(serialNumber) + QStringLiteral(")  ORDER BY DATAOCORRENCIA "),
        QStringLiteral("BuscaHistGW - Erro: "), [&](db::Recordset& rs) {
            for (; !rs.eof(); rs.moveNext()) {
                const db::Field data = rs.field(0);
                const long codigo = CampoLong(rs.field(1));
                const QVariant p1 = rs.field(2).value(), p2 = rs.field(3).value(), p3 = rs.field(4).value();
                const long empresa = numeroParametro(p1);
                // The total loss names no company: it is listed whatever its P1 holds.
                if (data.isNull() || (codigo != coPerdaTotal && (p1.isNull() || empresa == 0)))
                    continue;
                bool leuNome = true;
                const QString nome = codigo == coPerdaTotal ? QString() : RetornaNomeFantasia(empresa, &leuNome);
                nomesLidos = nomesLidos && leuNome;
                texto += rt::Format(CampoData(data), u"dd/mm/yyyy hh:nn") + u' ' +
                         TextoOcorrenciaLogistica(codigo, nome, numeroParametro(p2), p1, p2, p3) +
                         QStringLiteral("\r\n");
            }
        });
    Consultou(consultou, lida && nomesLidos);
    return texto;
}

frmHistoricoGW::frmHistoricoGW() : Form(kNomeHistorico)
{
    setWindowTitle(QString::fromUtf8("Histórico do Gateway"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFechaComEsc(true);

    auto* fraDados = new QGroupBox(QStringLiteral("Dados Cadastrais"), this);
    txtSerialNumber = NovaCaixaTexto(fraDados, QStringLiteral("txtSerialNumber"), 20);
    txtSerialNumber->setEnabled(false);
    txtNomeGW = NovaCaixaTexto(fraDados, QStringLiteral("txtNomeGW"), 50);
    txtNomeGW->setEnabled(false);
    auto* gd = new QGridLayout(fraDados);
    gd->addWidget(new QLabel(QStringLiteral("Serial Number:"), fraDados), 0, 0);
    gd->addWidget(txtSerialNumber, 0, 1);
    gd->addWidget(new QLabel(QStringLiteral("Nome Atual:"), fraDados), 0, 2);
    gd->addWidget(txtNomeGW, 0, 3);
    gd->setColumnStretch(3, 1);

    auto* fraHist = new QGroupBox(QStringLiteral("Histórico do Equipamento"), this);
    txtHistorico = new QPlainTextEdit(fraHist);
    txtHistorico->setObjectName(QStringLiteral("txtHistorico"));
    // What is shown here is read from the occurrences; nothing typed would be stored.
    txtHistorico->setReadOnly(true);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    txtHistorico->setFont(mono);
    txtHistorico->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    (new QVBoxLayout(fraHist))->addWidget(txtHistorico);

    frmPT = new QGroupBox(QStringLiteral("Perda Total"), this);
    frmPT->setObjectName(QStringLiteral("frmPT"));
    auto* gp = new QGridLayout(frmPT);
    for (int i = 0; i < 16; ++i) {
        auto* c = new QCheckBox(i < 4 ? QLatin1String(kCaptionsDefeito[i]) : QLatin1String("Check1"), frmPT);
        c->setObjectName(QStringLiteral("chkDefeito"));
        DefineIndice(c, i);
        if (i < 4)
            gp->addWidget(c, i / 2, i % 2);
        else
            c->setVisible(false);
        chkDefeito.append(c);
    }

    cmdSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdSalvar->setDefault(true);
    cmdPrinter = new QPushButton(QStringLiteral("&Imprimir"), this);
    cmdPrinter->setObjectName(QStringLiteral("cmdPrinter"));
    cmdPrinter->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(frmPT, 1);
    auto* coluna = new QVBoxLayout;
    coluna->addWidget(cmdSalvar);
    coluna->addWidget(cmdPrinter);
    coluna->addStretch();
    botoes->addLayout(coluna);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(fraDados);
    principal->addWidget(fraHist, 1);
    principal->addLayout(botoes);
    resize(640, 460);

    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    connect(cmdPrinter, &QPushButton::clicked, this, [this] {
        // A history read in part, or a name not read, printed as the gateway's would leave out what could
        // not be read.
        if (!m_historicoLido || !m_nomeLido) {
            MsgBox(QString::fromUtf8("Não foi possível ler todo o histórico do gateway: ele não foi impresso."), vbExclamation,
                   QString::fromUtf8("Histórico do Gateway"));
            return;
        }
        QPrinter impressora;
        QPrintDialog dialogo(&impressora, this);
        if (dialogo.exec() == QDialog::Accepted && !ImprimeJanela(impressora))
            MsgBox(QString::fromUtf8("Não foi possível imprimir o histórico."), vbExclamation);
    });
}

void frmHistoricoGW::RecebeControllerID(long ControllerId)
{
    m_controllerId = ControllerId;
    m_codigoAbertura = RetornaCodigoDefeito(ControllerId, &m_leuAbertura);
}

void frmHistoricoGW::RecebeSerialNumber(long NumeroSerie) { m_serialNumber = NumeroSerie; }

void frmHistoricoGW::Form_Activate()
{
    const bool pode = (lngDireitosUsuario & 512) != 0;
    frmPT->setEnabled(pode);
    cmdSalvar->setEnabled(pode);
    txtSerialNumber->setText(QString::number(m_serialNumber));
    // The name heads the window and its print: one that could not be read is told, and not printed blank.
    txtNomeGW->setText(RetornaControllerName(m_controllerId, &m_nomeLido));
    if (!m_nomeLido)
        MsgBox(QString::fromUtf8("Não foi possível ler o nome do gateway no portal."), vbExclamation,
               QString::fromUtf8("Histórico do Gateway"));
    m_codigoAtual = RetornaCodigoDefeito(m_controllerId, &m_leuAtual);
    // Boxes that could not show the stored defects would store 0 over them, and the total loss would
    // be recorded or withdrawn on a guess.
    MarcaLeituraIncompleta(this, !m_leuAbertura || !m_leuAtual);
    DefineTexto(txtHistorico, BuscaHistGW(m_serialNumber, &m_historicoLido));
    for (int i = 0; i < chkDefeito.size(); ++i) {
        if (chkDefeito[i]->text() == u"Check1")
            chkDefeito[i]->setVisible(false);
        chkDefeito[i]->setChecked((m_codigoAtual >> i) & 1);
    }
    if (pode)
        cmdSalvar->setFocus();
    else
        cmdPrinter->setFocus();
}

long frmHistoricoGW::CodigoMarcado() const
{
    long codigo = 0;
    for (int i = 0; i < chkDefeito.size(); ++i)
        if (chkDefeito[i]->isChecked())
            codigo |= 1L << i;
    return codigo;
}

void frmHistoricoGW::cmdSalvar_Click()
{
    if (!cmdSalvar->isEnabled())
        return;
    if (RecusaGravarLeituraIncompleta(this))
        return;
    const long novo = CodigoMarcado();
    // The defects go over the ones the boxes showed only: the total loss is recorded or withdrawn from
    // what is stored, never twice nor over another workstation's marks.
    const QString mostrado = m_codigoAtual == 0 ? QStringLiteral(" AND (PERDATOTAL=0 OR PERDATOTAL IS NULL)")
                                                : QStringLiteral(" AND PERDATOTAL=") + QString::number(m_codigoAtual);
    // The total loss carries the company that held the gateway, so the history can name where it was.
    // A company that could not be read is left out (0), as an occurrence without one.
    bool leuEmpresa = true;
    const long empresa = BuscaEmpresaInstController(m_controllerId, &leuEmpresa);
    const bool registra = (m_codigoAtual == 0) != (novo == 0);
    long long linhas = 0;
    QString entregue;
    // The defects and the occurrence of a total loss recorded or withdrawn are one: both or neither.
    try {
        db::Connection& web = ConexaoAberta(cnWeb);
        db::Transaction t(web);
        // The serial number the opener read: the occurrence goes under the gateway's serial, never one
        // it no longer has.
        entregue = ConfereEntregues(web, this, true);
        if (!entregue.isEmpty())
            throw GravacaoRecusada(entregue);
        ExecutaOuFalha(web,
                       QStringLiteral("UPDATE CONTROLLERS SET PERDATOTAL=") + QString::number(novo) + QStringLiteral(" WHERE CONTROLLERID=") +
                           QString::number(m_controllerId) + mostrado,
                       &linhas);
        if (linhas != 0) {
            const QString ocorrencia = registra ? ComandoOcorrenciaGW(novo != 0 ? coPerdaTotal : -coPerdaTotal, rt::Now(), m_serialNumber,
                                                                      leuEmpresa ? empresa : 0, 0, 0, QString())
                                                : QString();
            if (!ocorrencia.isEmpty())
                ExecutaOuFalha(web, ocorrencia);
            t.commit();
        }
    } catch (const std::exception& e) {
        if (!entregue.isEmpty()) {
            MsgBox(AvisoOutroUsuario(entregue), vbExclamation, QString::fromUtf8("Histórico do Gateway"));
            return;
        }
        GravaLog(kNomeHistorico + QStringLiteral(".cmdSalvar_Click - Erro: ") + DescricaoErro(e));
        MsgBox(QString::fromUtf8("Não foi possível salvar os defeitos do gateway no portal.\r") + DescricaoErro(e),
               vbCritical, QString::fromUtf8("Histórico do Gateway"));
        return;
    }
    if (linhas == 0) {
        bool leu = true;
        const bool existe = RetornaSerialNumber(m_controllerId, &leu) != 0 || !leu;
        MsgBox(AvisoOutroUsuario(existe ? QString::fromUtf8("Os defeitos deste gateway foram alterados")
                                        : QString::fromUtf8("Este gateway foi excluído")),
               vbExclamation, QString::fromUtf8("Histórico do Gateway"));
        return;
    }
    if (registra && !leuEmpresa && novo != 0)
        MsgBox(QString::fromUtf8("Os defeitos foram salvos, mas não foi possível ler a empresa do contrato do gateway: "
                                 "a perda total foi registrada sem ela."),
               vbExclamation, QString::fromUtf8("Histórico do Gateway"));
    unload();
}

bool frmHistoricoGW::ImprimeJanela(QPrinter& impressora)
{
    const QPixmap imagem = grab();
    QPainter p;
    if (!p.begin(&impressora))
        return false;
    const QRect area = p.viewport();
    QSize tamanho = imagem.size();
    tamanho.scale(area.size(), Qt::KeepAspectRatio);
    p.setViewport(area.x(), area.y(), tamanho.width(), tamanho.height());
    p.setWindow(imagem.rect());
    p.drawPixmap(0, 0, imagem);
    return p.end();
}
