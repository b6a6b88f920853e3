#include "portal/points/frmTransfDados.h"

#include "core/app/modConsulta.h"
#include "core/files/modLog.h"
#include "core/forms/BotaoFigura.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/points/modTransfDados.h"
#include "portal/services/modPontosMedicao.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmTransfDados);

namespace {

const QString kNomeTransf = QStringLiteral("frmTransfDados");
const QString kCliqueSelecionar = QStringLiteral("--- Clique aqui para selecionar ---");
const QString kMascaraPeriodo = QStringLiteral("dd/mm/yyyy hh:nn:ss");

QLabel* rotuloTransf(QWidget* pai, const char* nome, const QString& texto, const QString& dica = QString())
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    l->setToolTip(dica);
    return l;
}

QGroupBox* notasTransf(QWidget* pai, const char* nome, const QString& nota1, const QString& nota2)
{
    auto* q = new QGroupBox(QStringLiteral("IMPORTANTE"), pai);
    q->setObjectName(QLatin1String(nome));
    auto* v = new QVBoxLayout(q);
    for (const QString& n : {QStringLiteral("1) ") + nota1, QStringLiteral("2) ") + nota2}) {
        auto* l = new QLabel(n, q);
        l->setWordWrap(true);
        v->addWidget(l);
    }
    return q;
}

} // namespace

frmTransfDados::frmTransfDados() : Form(kNomeTransf)
{
    setWindowTitle(QString::fromUtf8("Transferência de Dados entre Pontos de Medição"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFechaComEsc(true);

    auto* banner = NovoBanner(this, QString::fromUtf8("Transferência de Dados"), QStringLiteral("Label8"));

    auto* frmComissoes = new QGroupBox(QString::fromUtf8("Pontos de Medição Selecionados"), this);
    frmComissoes->setObjectName(QStringLiteral("frmComissoes"));
    const QString dicaAntigo = QStringLiteral("Clique aqui para selecionar o gateway antigo");
    const QString dicaNovo = QStringLiteral("Clique aqui para selecionar o gateway novo");
    lblGW1 = rotuloTransf(frmComissoes, "lblGW1", kCliqueSelecionar, dicaAntigo);
    lblSN1 = rotuloTransf(frmComissoes, "lblSN1", QString(), dicaAntigo);
    lblGW2 = rotuloTransf(frmComissoes, "lblGW2", kCliqueSelecionar, dicaNovo);
    lblSN2 = rotuloTransf(frmComissoes, "lblSN2", QString(), dicaNovo);
    for (QLabel* l : {lblGW1, lblGW2}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    const auto busca = [&](const char* nome, const QString& dica) {
        return NovoBotaoFigura(frmComissoes, QLatin1String(nome), QStyle::SP_FileDialogContentsView, dica);
    };
    imgBuscaGW0 = busca("imgBuscaGW0", QStringLiteral("Selecionar gateway antigo"));
    imgBuscaGW1 = busca("imgBuscaGW1", QStringLiteral("Selecionar gateway novo"));
    cboTranfDados = new QComboBox(frmComissoes);
    cboTranfDados->setObjectName(QStringLiteral("cboTranfDados"));
    lblDtInicial = rotuloTransf(frmComissoes, "lblDtInicial", QString::fromUtf8("Período para Transferência/Cópia -  De:"));
    txtDtInicial = NovaCaixaTexto(frmComissoes, QStringLiteral("txtDtInicial"), 20);
    lblDtFinal = rotuloTransf(frmComissoes, "lblDtFinal", QString::fromUtf8("Até:"));
    txtDtFinal = NovaCaixaTexto(frmComissoes, QStringLiteral("txtDtFinal"), 20);
    auto* g = new QGridLayout(frmComissoes);
    g->addWidget(rotuloTransf(frmComissoes, "Label33", QStringLiteral("Antigo:")), 0, 0);
    g->addWidget(lblGW1, 0, 1, 1, 3);
    g->addWidget(imgBuscaGW0, 0, 4, 2, 1);
    g->addWidget(lblSN1, 1, 1, 1, 3);
    g->addWidget(rotuloTransf(frmComissoes, "Label31", QStringLiteral("Novo:")), 2, 0);
    g->addWidget(lblGW2, 2, 1, 1, 3);
    g->addWidget(imgBuscaGW1, 2, 4, 2, 1);
    g->addWidget(lblSN2, 3, 1, 1, 3);
    g->addWidget(rotuloTransf(frmComissoes, "Label5", QString::fromUtf8("Tipo de Transferência:")), 4, 0, 1, 2);
    g->addWidget(cboTranfDados, 4, 2, 1, 3);
    auto* datas = new QHBoxLayout;
    datas->addWidget(lblDtInicial);
    datas->addWidget(txtDtInicial);
    datas->addWidget(lblDtFinal);
    datas->addWidget(txtDtFinal);
    g->addLayout(datas, 5, 0, 1, 5);
    g->setColumnStretch(3, 1);

    frmTransf = notasTransf(
        this, "frmTransfDados",
        QString::fromUtf8("Esta rotina copiará os dados e parâmetros do ponto antigo para o ponto novo, e depois apagará "
                          "o ponto de mediçao antigo (no dia seguinte apenas)."),
        QString::fromUtf8("Assegure-se que o ponto novo não possui dados no mesmo período do ponto antigo. O "
                          "armazenamento de dados duplicados para um mesmo intervalo forçará o sistema a descartar uma "
                          "das medidas aleatoriamente."));
    frmCopiaDados = notasTransf(
        this, "frmCopiaDados",
        QString::fromUtf8("Esta rotina copiará os dados do ponto antigo para o ponto novo, e manterá os dois pontos ativos "
                          "no sistema."),
        QString::fromUtf8("A massa de dados é transferida de forma bruta. Assegure-se que ambos os pontos possuem as "
                          "mesmas constantes para o período copiado."));

    cmdSalvar = new QPushButton(QStringLiteral("&Trocar"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdSalvar->setAutoDefault(false);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(banner);
    principal->addWidget(frmComissoes);
    // The two note frames take the same place.
    principal->addWidget(frmTransf);
    principal->addWidget(frmCopiaDados);
    principal->addWidget(cmdSalvar, 0, Qt::AlignRight);
    setFixedWidth(TwipsParaPixels(8400));

    for (QWidget* w : std::initializer_list<QWidget*>{lblGW1, lblSN1, lblGW2, lblSN2, txtDtInicial, txtDtFinal})
        w->installEventFilter(this);
    for (QLineEdit* c : {txtDtInicial, txtDtFinal})
        FormataDataAoSair(c, kMascaraPeriodo);
    connect(imgBuscaGW0, &QToolButton::clicked, this, [this] { imgBuscaGW_Click(0); });
    connect(imgBuscaGW1, &QToolButton::clicked, this, [this] { imgBuscaGW_Click(1); });
    connect(cboTranfDados, &QComboBox::currentIndexChanged, this, [this] { AjustaTipoTransferencia(); });
    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
}

void frmTransfDados::Form_Load()
{
    m_antigo = 0;
    m_novo = 0;
    lblGW1->setText(kCliqueSelecionar);
    lblSN1->clear();
    lblGW2->setText(kCliqueSelecionar);
    lblSN2->clear();
    cboTranfDados->clear();
    AdicionaItens(cboTranfDados, TextosModosTransferencia());
    cboTranfDados->setCurrentIndex(mtTransfere);
    txtDtInicial->setText(QStringLiteral("01/01/2000 00:00:00"));
    txtDtFinal->setText(rt::Format(SoData(rt::Now()).addDays(1), kMascaraPeriodo));
    cmdSalvar->setEnabled(false);
    AjustaTipoTransferencia();
    CentralizaForm(this);
}

void frmTransfDados::Form_Activate() { AjustaTipoTransferencia(); }

void frmTransfDados::AjustaTipoTransferencia()
{
    const bool copia = cboTranfDados->currentIndex() == mtCopia;
    frmTransf->setVisible(!copia);
    frmCopiaDados->setVisible(copia);
    for (QWidget* w : std::initializer_list<QWidget*>{txtDtInicial, txtDtFinal, lblDtInicial, lblDtFinal})
        w->setVisible(copia);
}

void frmTransfDados::RecebeCid(long id)
{
    m_cid = id;
    m_respondeu = true;
}

void frmTransfDados::imgBuscaGW_Click(int indice)
{
    const QString nome = QStringLiteral("frmLocalizaSub");
    Form* busca = CarregaJanelaLivre(nome);
    if (!busca)
        return;
    m_respondeu = false;
    busca->exec();
    Forms::unload(nome);
    // A search closed without an answer leaves the side as it was.
    if (m_respondeu) {
        if (indice == 0)
            m_antigo = m_cid;
        else
            m_novo = m_cid;
    }
    AtualizaPontosSelecionados();
}

void frmTransfDados::AtualizaPontosSelecionados()
{
    const auto mostra = [](long id, QLabel* nome, QLabel* ident) {
        if (id != 0) {
            bool leuNome = true;
            // The name is only shown (the run goes by the two ids): "N.D." when not read.
            const QString lido = RetornaNomePontoMedicao(id, &leuNome);
            nome->setText(ComoLido(leuNome, lido));
            ident->setText(QString::fromUtf8("Identificação: ") + QString::number(id));
        } else {
            nome->setText(kCliqueSelecionar);
            ident->clear();
        }
    };
    mostra(m_antigo, lblGW1, lblSN1);
    mostra(m_novo, lblGW2, lblSN2);
    cmdSalvar->setEnabled(m_antigo != 0 && m_novo != 0);
    if (cmdSalvar->isEnabled() && m_antigo == m_novo) {
        cmdSalvar->setEnabled(false);
        MsgBox(QString::fromUtf8("O ponto antigo e o novo são o mesmo !!!"), vbCritical + vbOKOnly);
    }
}

void frmTransfDados::cmdSalvar_Click()
{
    if (MsgBox(QStringLiteral("Tem certeza que deseja transferir os dados dos pontos selecionados?"), vbYesNo + vbCritical)
        != vbYes)
        return;
    QDateTime inicio, fim;
    const int modo = cboTranfDados->currentIndex();
    if (modo == mtCopia) {
        const auto lidaInicio = DataDaCaixa(txtDtInicial, QStringLiteral("Data Inicial"));
        if (!lidaInicio)
            return;
        const auto lidaFim = DataDaCaixa(txtDtFinal, QStringLiteral("Data Final"));
        if (!lidaFim)
            return;
        inicio = *lidaInicio;
        fim = *lidaFim;
        if (inicio.date().year() < 2000) {
            MsgBox(QString::fromUtf8("Data inicial inválida (anterior a 2000)"), vbInformation);
            txtDtInicial->setFocus();
            return;
        }
        if (fim < inicio) {
            MsgBox(QString::fromUtf8("Data final anterior à inicial"), vbInformation);
            txtDtFinal->setFocus();
            return;
        }
    } else {
        inicio = rt::DataHora(QDate(2000, 1, 1));
        fim = rt::Now().addSecs(3 * 3600);
    }
    // The window takes no input while the run lasts (one run at a time).
    setEnabled(false);
    QString erro;
    bool ok = false;
    {
        CursorAmpulheta ampulheta;
        ok = TrocaSUBs(m_antigo, m_novo, modo, inicio, fim, erro);
    }
    setEnabled(true);
    if (!ok) {
        // Nothing was changed: the user may try again or close the window.
        MsgBox(QString::fromUtf8("A operação não foi executada; os dois pontos de medição ficaram como estavam.")
                   + QStringLiteral("\r") + erro,
               vbCritical);
        return;
    }
    MsgBox(QStringLiteral("Operação concluida com sucesso !!!"), vbOKOnly);
    unload();
}

bool frmTransfDados::eventFilter(QObject* alvo, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        if (alvo == lblGW1 || alvo == lblSN1) {
            imgBuscaGW_Click(0);
            return true;
        }
        if (alvo == lblGW2 || alvo == lblSN2) {
            imgBuscaGW_Click(1);
            return true;
        }
    }
    if ((alvo == txtDtInicial || alvo == txtDtFinal) && e->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(static_cast<QLineEdit*>(alvo), &QLineEdit::selectAll, Qt::QueuedConnection);
    return Form::eventFilter(alvo, e);
}
