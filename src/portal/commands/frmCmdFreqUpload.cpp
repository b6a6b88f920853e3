#include "portal/commands/frmCmdFreqUpload.h"

#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "portal/commands/CabecalhoComandoGrupo.h"
#include "core/forms/Mensagens.h"
#include "portal/commands/modPelk.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

REGISTRA_FORM(frmCmdFreqUpload);

namespace {
constexpr long kRegistroFreqUpload = 26408;

QString HoraCheia(int h) { return QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0')); }
} // namespace

frmCmdFreqUpload::frmCmdFreqUpload() : Form(QStringLiteral("frmCmdFreqUpload"))
{
    setWindowTitle(QStringLiteral("Freqüência de Upload"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lblNomeGw = NovoRotuloComandoGrupo(this, "lblNomeGw");
    lblIdGw = NovoRotuloComandoGrupo(this, "lblIdGw");
    const auto combo = [this](const char* nome) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(nome));
        return c;
    };
    comboHoras = combo("comboHoras");
    comboMinutos = combo("comboMinutos");
    comboDesliga = combo("comboDesliga");
    comboLiga = combo("comboLiga");
    cmdSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdSalvar->setDefault(true);

    auto* grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Periodicidade de envio:"), this), 0, 0);
    grade->addWidget(comboHoras, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("e"), this), 0, 2);
    grade->addWidget(comboMinutos, 0, 3);
    grade->addWidget(new QLabel(QStringLiteral("Não conectar entre:"), this), 1, 0);
    grade->addWidget(comboDesliga, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("e"), this), 1, 2);
    grade->addWidget(comboLiga, 1, 3);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(lblNomeGw);
    principal->addWidget(lblIdGw);
    principal->addLayout(grade);
    principal->addWidget(cmdSalvar, 0, Qt::AlignHCenter);
    connect(cmdSalvar, &QPushButton::clicked, this, &frmCmdFreqUpload::cmdSalvar_Click);
}

void frmCmdFreqUpload::Form_Load()
{
    strComando.clear();
    for (QComboBox* c : {comboHoras, comboMinutos, comboDesliga, comboLiga})
        c->clear();
    AdicionaItem(comboHoras, QStringLiteral("0 hora"), 0);
    AdicionaItem(comboHoras, QStringLiteral("1 hora"), 1);
    for (int n = 2; n <= 24; ++n)
        AdicionaItem(comboHoras, QString::number(n) + QStringLiteral(" horas"), n);
    AdicionaItem(comboMinutos, QStringLiteral("0 minuto"), 0);
    AdicionaItem(comboMinutos, QStringLiteral("1 minuto"), 1);
    for (int n = 2; n <= 59; ++n)
        AdicionaItem(comboMinutos, QString::number(n) + QStringLiteral(" minutos"), n);
    for (int h = 0; h <= 23; ++h) {
        AdicionaItem(comboDesliga, HoraCheia(h), h * 100);
        AdicionaItem(comboLiga, HoraCheia(h), h * 100);
    }
    for (QComboBox* c : {comboHoras, comboMinutos, comboDesliga, comboLiga})
        c->setCurrentIndex(-1);
    if (QWidget* dono = parentWidget()) // centred on its owner
        move(dono->geometry().center() - rect().center());
}

void frmCmdFreqUpload::SetCommand(const QString& GwName, long GwId)
{
    MostraGatewayComandoGrupo(lblNomeGw, lblIdGw, GwName, GwId);
}

QString frmCmdFreqUpload::MontaComandoUpload(long horas, long minutos, long desliga, long liga)
{
    return MontaPayloadRegistros(tvRegistro16, kRegistroFreqUpload, 3, {horas * 100 + minutos, desliga, liga});
}

void frmCmdFreqUpload::cmdSalvar_Click()
{
    for (QComboBox* c : {comboHoras, comboMinutos, comboDesliga, comboLiga}) {
        if (c->currentIndex() < 0) {
            MsgBox(QStringLiteral("Escolha a periodicidade de envio e o horário sem conexão."), vbExclamation);
            c->setFocus();
            return;
        }
    }
    strComando = MontaComandoUpload(comboHoras->currentData().toInt(), comboMinutos->currentData().toInt(),
                                    comboDesliga->currentData().toInt(), comboLiga->currentData().toInt());
    hide();
}
