#include "portal/users/frmAgendaTarefa.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "portal/services/modGateways.h"
#include "portal/services/modTarefas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmAgendaTarefa);

namespace {

// The entries of the task list, in their order; the corporate spreadsheet comes last, for groups only.
struct EntradaAgenda {
    const char* texto;
    int codigo;
};
constexpr EntradaAgenda kEntradasAgenda[] = {
    {"Consolidar Ponto de Medição", etConsolidacaoDiaria},
    {"Recalcular Metas de Consumo", etRecalculaMetaConsumo},
    {"Recalcular Detalhes do Ponto de Medição", etRecalculaAcumulados},
    {"Enviar Planilha de Medição (XLS)", etPlanilhaMedicao},
    {"Consolidação Semanal (CCEE)", etConsolidacaoSemanalCCEE},
    {"Apaga gráficos e relatórios do 'cache'", etLimpaCachePonto},
    {"Reconstrói resumo do último mês e envia por email", etApagaUltimoMesConsolidado},
    {"Consolidação de Patamares CCEE", etConsolidacaoPatamarCCEE},
    {"Relatório Semanal", etRelatorioSemanal},
    {"Relatório Mensal", etRelatorioMensal},
};
constexpr int kEntradaConsolidar = 0;
constexpr int kEntradaSemanal = 8;
constexpr int kEntradaMensal = 9;
constexpr int kLarguraDestinatario = 4500;  // twips
constexpr int kLarguraData = 1710;          // twips

// Characters no address may hold.
bool CaractereProibidoEmail(QChar c)
{
    static const QString proibidos = QStringLiteral("| !\"#$%(),:;<>[]\\`") + QChar(127);
    return proibidos.contains(c) || c.unicode() < 32;
}

bool EnderecoValido(const QString& e)
{
    const int arroba = e.indexOf(u'@');
    if (arroba < 1 || e.indexOf(u'@', arroba + 1) >= 0)
        return false;
    const int ponto = e.indexOf(u'.', arroba + 2);
    if (ponto < 0 || e.size() - ponto - 1 < 2)
        return false;
    for (QChar c : e)
        if (CaractereProibidoEmail(c))
            return false;
    return true;
}

} // namespace

frmAgendaTarefa::frmAgendaTarefa() : Form(QStringLiteral("frmAgendaTarefa"))
{
    setWindowTitle(QStringLiteral("Agendamento de Tarefas"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Label2 = new QLabel(QStringLiteral("Data para Execução:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    txtDataEnvio = NovaCaixaTexto(this, QStringLiteral("txtDataEnvio"), 20);
    txtDataEnvio->setFixedWidth(TwipsParaPixels(kLarguraData));
    chkMesAnterior = new QCheckBox(QStringLiteral("Relatório do mês anterior"), this);
    chkMesAnterior->setObjectName(QStringLiteral("chkMesAnterior"));
    Label1 = new QLabel(QStringLiteral("Tipo de Tarefa:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cboTarefa = new QComboBox(this);
    cboTarefa->setObjectName(QStringLiteral("cboTarefa"));
    lblFase = new QLabel(QStringLiteral("Email do Destinatário:"), this);
    lblFase->setObjectName(QStringLiteral("lblFase"));
    txtEmailXLS = NovaCaixaTexto(this, QStringLiteral("txtEmailXLS"), 150);
    txtEmailXLS->setFixedWidth(TwipsParaPixels(kLarguraDestinatario));
    lblDataEvento = new QLabel(QStringLiteral("Data do Evento:"), this);
    lblDataEvento->setObjectName(QStringLiteral("lblDataEvento"));
    txtDataEvento = NovaCaixaTexto(this, QStringLiteral("txtDataEvento"), 20);
    txtDataEvento->setFixedWidth(TwipsParaPixels(kLarguraData));
    lblDataEvento->hide();
    txtDataEvento->hide();
    cmdSalvar = new QPushButton(QStringLiteral("Ok"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdSalvar->setDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);

    auto* grade = new QGridLayout;
    grade->addWidget(Label2, 0, 0);
    grade->addWidget(txtDataEnvio, 0, 1, Qt::AlignLeft);
    grade->addWidget(chkMesAnterior, 0, 2);
    grade->addWidget(Label1, 1, 0);
    grade->addWidget(cboTarefa, 1, 1, 1, 2);
    grade->addWidget(lblFase, 2, 0);
    grade->addWidget(txtEmailXLS, 2, 1, 1, 2, Qt::AlignLeft);
    grade->addWidget(lblDataEvento, 3, 0);
    grade->addWidget(txtDataEvento, 3, 1, Qt::AlignLeft);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdSalvar);
    botoes->addWidget(cmdCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(grade);
    principal->addStretch();
    principal->addLayout(botoes);
    resize(TwipsParaPixels(6735), TwipsParaPixels(3075));
    setFixedSize(size());

    connect(cboTarefa, &QComboBox::currentIndexChanged, this, [this] { cboTarefa_Click(); });
    connect(cmdSalvar, &QPushButton::clicked, this, &frmAgendaTarefa::cmdSalvar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { unload(); });
}

void frmAgendaTarefa::Form_Load()
{
    CentralizaForm(this);
    const QSignalBlocker bloqueio(cboTarefa);
    cboTarefa->clear();
    for (const EntradaAgenda& e : kEntradasAgenda)
        AdicionaItem(cboTarefa, QString::fromUtf8(e.texto), e.codigo);
}

void frmAgendaTarefa::DefineFormOrigem(int NumForm)
{
    intFormOrigem = NumForm;
    if (NumForm == oaGrupoKPZ && cboTarefa->count() == 10)
        AdicionaItem(cboTarefa, QStringLiteral("Planilha Corporativa (por grupo)"), int(etPlanilhaCorporativaGrupo));
}

void frmAgendaTarefa::Form_Activate()
{
    txtEmailXLS->clear();
    txtDataEnvio->setText(rt::Format(rt::Now(), u"dd/mm/yyyy hh:mm"));
    const QSignalBlocker bloqueio(cboTarefa);
    cboTarefa->setCurrentIndex(kEntradaConsolidar);
    cboTarefa_Click();
}

QString frmAgendaTarefa::ListaDoPonto(const char* coluna, bool* consultou) const
{
    long ponto = 0;
    if (Form* m = Forms::find(QStringLiteral("frmManutencao")))
        ponto = long(m->property("SubstationId").toLongLong());
    QString lista;
    const bool leu = ConsultaPrimeiraLinha(cnWeb,
                          QStringLiteral("SELECT ") + QLatin1String(coluna) +
                              QStringLiteral(" FROM substations WHERE substationid=") + QString::number(ponto),
                          objectName() + QStringLiteral(".ListaDoPonto - Erro: "),
                          [&](db::Recordset& rs) { lista = rs.field(0).toString(); });
    return Consultou(consultou, leu) ? lista : QString();
}

void frmAgendaTarefa::cboTarefa_Click()
{
    const int entrada = cboTarefa->currentIndex();
    lblFase->setText(QStringLiteral("Email do destinatário:"));
    txtEmailXLS->setFixedWidth(TwipsParaPixels(kLarguraDestinatario));
    chkMesAnterior->show();
    lblDataEvento->hide();
    txtDataEvento->hide();
    if (entrada == kEntradaConsolidar) {
        lblFase->setText(QStringLiteral("Data de Referência:"));
        txtEmailXLS->setFixedWidth(TwipsParaPixels(kLarguraData));
    } else if (entrada == kEntradaSemanal || entrada == kEntradaMensal) {
        chkMesAnterior->hide();
        const QDate hoje = QDate::currentDate();
        bool leu = true;
        txtEmailXLS->setText(ListaDoPonto(entrada == kEntradaSemanal ? "EmailRelSem" : "EmailRelMensal", &leu));
        if (!leu)
            MsgBox(QString::fromUtf8("Não foi possível ler o e-mail do relatório do ponto de medição: escreva o destinatário."),
                   vbExclamation);
        txtDataEvento->setText(rt::Format(rt::DataHora(entrada == kEntradaSemanal ? SabadoAnterior(hoje) : hoje),
                                          u"dd/mm/yyyy"));
        lblDataEvento->show();
        txtDataEvento->show();
    }
}

QDate frmAgendaTarefa::SabadoAnterior(const QDate& dia) { return dia.addDays(-rt::Weekday(dia)); }

QDate frmAgendaTarefa::SabadoDaSemana(const QDate& dia) { return dia.addDays(7 - rt::Weekday(dia)); }

bool frmAgendaTarefa::ValidaListaEmails(const QString& texto)
{
    QString t = rt::Trim(texto);
    if (TextoEmBranco(t))
        return true;
    t.replace(u',', u';');
    const QStringList enderecos = t.split(u';');
    for (const QString& e : enderecos)
        if (!EnderecoValido(e))
            return false;
    return true;
}

bool frmAgendaTarefa::DevolveAoAbridor(const QString& nome)
{
    Form* abridor = Forms::find(nome);
    if (!abridor) {
        GravaLog(objectName() + QStringLiteral(".cmdSalvar_Click - Erro: ") + nome + QStringLiteral(" não está aberto"));
        return false;
    }
    const auto caixa = [abridor](const char* n) { return abridor->findChild<QLineEdit*>(QLatin1String(n)); };
    QLineEdit* data = caixa("txtDataEnvio");
    QLineEdit* destinatario = caixa("txtEmailXLS");
    QLineEdit* tarefa = caixa("txtTarefa");
    if (!data || !destinatario || !tarefa) {
        GravaLog(objectName() + QStringLiteral(".cmdSalvar_Click - Erro: ") + nome +
                 QStringLiteral(" não tem os campos da tarefa"));
        return false;
    }
    data->setText(txtDataEnvio->text());
    destinatario->setText(txtEmailXLS->text());
    tarefa->setText(QString::number(cboTarefa->currentData().toInt()));
    if (auto* mes = abridor->findChild<QCheckBox*>(QStringLiteral("chkMesAnterior")))
        mes->setChecked(chkMesAnterior->isChecked());
    if (intFormOrigem == oaManutencao)
        abridor->setProperty("strDataEvento", txtDataEvento->text());
    return true;
}

void frmAgendaTarefa::cmdSalvar_Click()
{
    const int entrada = cboTarefa->currentIndex();
    if (intFormOrigem == oaGrupoKPZ) {
        DevolveAoAbridor(QStringLiteral("frmGrupoKPZ"));
    } else if (intFormOrigem == oaManutencao) {
        if (entrada == kEntradaSemanal || entrada == kEntradaMensal) {
            if (!DataDigitada(txtDataEnvio->text())) {
                MsgBox(QStringLiteral("Data Inválida."), vbOKOnly);
                txtDataEnvio->setFocus();
                return;
            }
            if (!ValidaListaEmails(txtEmailXLS->text())) {
                MsgBox(QStringLiteral("Email Inválido."), vbOKOnly);
                txtEmailXLS->setFocus();
                return;
            }
            const auto evento = DataDigitada(txtDataEvento->text());
            if (!evento) {
                MsgBox(QStringLiteral("Data Inválida."), vbOKOnly);
                txtDataEvento->setFocus();
                return;
            }
            if (entrada == kEntradaSemanal)
                txtDataEvento->setText(rt::Format(rt::DataHora(SabadoDaSemana(evento->date())), u"dd/mm/yyyy"));
        }
        DevolveAoAbridor(QStringLiteral("frmManutencao"));
    }
    unload();
}
