#include "shell/frmDireitos.h"

#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/forms/LeituraDigitada.h"
#include "core/text/Runtime.h"
#include "core/forms/modFormularios.h"
#include "core/files/modLog.h"
#include "shell/modDireitos.h"
#include "shell/modExibeForm.h"
#include "shell/modINI.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* botao(const QString& nome, const QString& legenda, QWidget* pai)
{
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

// The sixteen boxes of a panel, bit 0 at the top, each named after its control array and index.
void criaCaixas(QCheckBox* (&caixas)[16], const QString& nome, QGroupBox* quadro, QVBoxLayout* layout)
{
    for (int i = 0; i < kQuantidadeBits; ++i) {
        caixas[i] = new QCheckBox(quadro);
        caixas[i]->setObjectName(nome + u'(' + QString::number(i) + u')');
        layout->addWidget(caixas[i]);
    }
}

} // namespace

REGISTRA_FORM(frmDireitos);

frmDireitos::frmDireitos() : Form(QStringLiteral("frmDireitos"))
{
    setWindowTitle(QString::fromUtf8("Direitos de Usuários"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    frameDireitos = new QGroupBox(QString::fromUtf8("Direitos do Usuário"), this);
    frameDireitos->setObjectName(QStringLiteral("frameDireitos"));
    auto* layDireitos = new QVBoxLayout(frameDireitos);
    criaCaixas(chkDireitos, QStringLiteral("chkDireitos"), frameDireitos, layDireitos);
    Label3 = new QLabel(QStringLiteral("Código Atual="), frameDireitos);
    Label3->setObjectName(QStringLiteral("Label3"));
    txtDecimal = new QLineEdit(frameDireitos);
    txtDecimal->setObjectName(QStringLiteral("txtDecimal"));
    cmdSet = botao(QStringLiteral("cmdSet"), QStringLiteral("Set"), frameDireitos);
    auto* linhaDecimal = new QHBoxLayout;
    linhaDecimal->addWidget(Label3);
    linhaDecimal->addWidget(txtDecimal);
    linhaDecimal->addWidget(cmdSet);
    layDireitos->addLayout(linhaDecimal);
    cmdOK = botao(QStringLiteral("cmdOK"), QStringLiteral("OK"), frameDireitos);
    cmdCFG = botao(QStringLiteral("cmdCFG"), QString::fromUtf8("Configuração"), frameDireitos);
    auto* linhaDireitos = new QHBoxLayout;
    linhaDireitos->addWidget(cmdOK);
    linhaDireitos->addWidget(cmdCFG);
    layDireitos->addLayout(linhaDireitos);

    frameConfig = new QGroupBox(QString::fromUtf8("Configuração do Sistema"), this);
    frameConfig->setObjectName(QStringLiteral("frameConfig"));
    auto* layConfig = new QVBoxLayout(frameConfig);
    criaCaixas(chkConfig, QStringLiteral("chkConfig"), frameConfig, layConfig);
    cmdOK2 = botao(QStringLiteral("cmdOK2"), QStringLiteral("OK"), frameConfig);
    cmdDireitos = botao(QStringLiteral("cmdDireitos"), QStringLiteral("Direitos"), frameConfig);
    auto* linhaConfig = new QHBoxLayout;
    linhaConfig->addWidget(cmdOK2);
    linhaConfig->addWidget(cmdDireitos);
    layConfig->addStretch();
    layConfig->addLayout(linhaConfig);

    cmdDiscreto = botao(QStringLiteral("cmdDiscreto"), QStringLiteral("Modo Discreto"), this);
    Label2 = new QLabel(QStringLiteral("0"), this);
    Label2->setObjectName(QStringLiteral("Label2"));

    // Both panels share one place; only one is shown at a time.
    auto* grade = new QGridLayout(this);
    grade->addWidget(frameDireitos, 0, 0, 1, 2);
    grade->addWidget(frameConfig, 0, 0, 1, 2);
    grade->addWidget(cmdDiscreto, 1, 0);
    grade->addWidget(Label2, 1, 1, Qt::AlignRight);
    grade->setSizeConstraint(QLayout::SetFixedSize);

    for (auto* caixa : chkDireitos)
        connect(caixa, &QCheckBox::toggled, this, [this] { mostraTotal(chkDireitos); });
    for (auto* caixa : chkConfig)
        connect(caixa, &QCheckBox::toggled, this, [this] { mostraTotal(chkConfig); });
    connect(cmdSet, &QPushButton::clicked, this, &frmDireitos::cmdSet_Click);
    connect(cmdCFG, &QPushButton::clicked, this, &frmDireitos::cmdCFG_Click);
    connect(cmdDireitos, &QPushButton::clicked, this, &frmDireitos::cmdDireitos_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmDireitos::cmdOK_Click);
    connect(cmdOK2, &QPushButton::clicked, this, &frmDireitos::cmdOK2_Click);
    connect(cmdDiscreto, &QPushButton::clicked, this, &frmDireitos::cmdDiscreto_Click);
}

void frmDireitos::Form_Load()
{
    for (int i = 0; i < kQuantidadeBits; ++i) {
        chkDireitos[i]->setText(LegendaDireito(i));
        chkConfig[i]->setText(LegendaConfiguracao(i));
    }
    cmdDiscreto->setText(bolModoDiscreto ? QStringLiteral("Modo Administrador") : QStringLiteral("Modo Discreto"));
    cmdDiscreto->setVisible(lngDireitosUsuario == kTodosDireitos);
    txtDecimal->setText(QStringLiteral("0"));
    cmdSet_Click();
    const QString configAdm = strArquivoINI.isEmpty() ? QString() : LeIni(QStringLiteral("User"), kChaveConfigAdm, strArquivoINI);
    cmdCFG->setVisible(rt::Val(configAdm) == 1);
    frameDireitos->setVisible(true);
    frameConfig->setVisible(false);
    cmdOK->setDefault(true);
}

void frmDireitos::cmdSet_Click()
{
    // A mask typed wrong (or beyond 32 bits) is refused by name, never read as no rights.
    const auto lida = InteiroDaCaixa(txtDecimal, QString::fromUtf8("Código Atual"));
    if (!lida)
        return;
    const long mascara = *lida;
    for (int i = 0; i < kQuantidadeBits; ++i)
        chkDireitos[i]->setChecked(BitAtivo(mascara, i));
}

void frmDireitos::mostraTotal(QCheckBox* const (&caixas)[16])
{
    long total = 0;
    for (int i = 0; i < kQuantidadeBits; ++i)
        if (caixas[i]->isChecked())
            total += 1L << i;
    Label2->setText(QString::number(total));
}

void frmDireitos::cmdCFG_Click()
{
    frameDireitos->setVisible(false);
    frameConfig->setVisible(true);
    mostraTotal(chkConfig);
    cmdOK2->setDefault(true);
    cmdOK2->setFocus();
}

void frmDireitos::cmdDireitos_Click()
{
    frameConfig->setVisible(false);
    frameDireitos->setVisible(true);
    mostraTotal(chkDireitos);
    cmdOK->setDefault(true);
    // In the main window's view "OK" is hidden: the first box takes the focus then.
    if (cmdOK->isVisible())
        cmdOK->setFocus();
    else
        chkDireitos[0]->setFocus();
}

void frmDireitos::cmdOK_Click()
{
    // The program-user editor takes the new mask back into its rights box.
    if (VerificaFormCarregado(QStringLiteral("frmUsuarios"))) {
        if (auto* caixa = Forms::find(QStringLiteral("frmUsuarios"))->findChild<QLineEdit*>(QStringLiteral("txtDireitosUsuario")))
            caixa->setText(Label2->text());
    }
    unload();
}

void frmDireitos::cmdOK2_Click()
{
    // The configuration panel only shows the value of the ticked boxes; it stores nothing.
    unload();
}

void frmDireitos::cmdDiscreto_Click()
{
    bolModoDiscreto = !bolModoDiscreto;
    unload();
}

void ExibeDireitos(long mascara, ModoDireitos modo)
{
    // Each opening loads the dialog afresh.
    auto* dialogo = CarregaJanelaNova<frmDireitos>(QStringLiteral("frmDireitos"));
    if (!dialogo)
        return;
    dialogo->txtDecimal->setText(QString::number(mascara));
    dialogo->cmdSet_Click();
    dialogo->Label3->setVisible(false);
    dialogo->txtDecimal->setVisible(false);
    dialogo->cmdSet->setVisible(false);
    if (modo == ModoDireitos::Menu)
        dialogo->cmdOK->setVisible(false);
    else
        dialogo->cmdDiscreto->setVisible(false);
    ExibeForm(*dialogo, true);
    Forms::unload(QStringLiteral("frmDireitos"));
}
