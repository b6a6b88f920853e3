#include "billing/accounts/frmSAP.h"

#include "billing/accounts/modERP.h"
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"
#include "shell/modDireitos.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kNomeSAP = QStringLiteral("frmSAP");
const char* const kTiposOrdem[] = {"-- Escolha --", "ZOR", "ZORC", "ZORI", "ZNTV"};

} // namespace

frmSAP::frmSAP() : Form(kNomeSAP)
{
    setFechaComEsc(true);
    setWindowTitle(QStringLiteral("Configura SAP"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* fra = new QGroupBox(QStringLiteral("SAP"), this);
    fra->setObjectName(QStringLiteral("fraSAP"));
    txtSAPId = new QLineEdit(fra);
    txtSAPId->setObjectName(QStringLiteral("txtSAPId"));
    txtSAPId->setMaxLength(kTamanhoCodigoSAP);
    cboOrderType = new QComboBox(fra);
    cboOrderType->setObjectName(QStringLiteral("cboOrderType"));
    txtISS = new QLineEdit(fra);
    txtISS->setObjectName(QStringLiteral("txtISS"));
    auto* campos = new QFormLayout(fra);
    campos->addRow(QStringLiteral("Codigo SAP"), txtSAPId);
    campos->addRow(QStringLiteral("Tipo Ordem"), cboOrderType);
    campos->addRow(QStringLiteral("ISS (%)"), txtISS);
    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnSalvar);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(fra);
    principal->addLayout(botoes);
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvar_Click(); });
}

REGISTRA_FORM(frmSAP);

void frmSAP::Form_Load()
{
    cboOrderType->clear();
    for (int i = 0; i < int(std::size(kTiposOrdem)); ++i)
        AdicionaItem(cboOrderType, QString::fromLatin1(kTiposOrdem[i]), i);
    cboOrderType->setCurrentIndex(0);
    adjustSize();
}

void frmSAP::SetCompany(long companyId, const QString& companyName)
{
    m_idEmpresa = companyId;
    m_nomeEmpresa = companyName;
    // Read afresh for every company the dialog is shown for.
    setWindowTitle(QStringLiteral("Configuracao SAP - ") + m_nomeEmpresa);
    QString codigo, tipo;
    double iss = 0;
    // A company whose ERP data could not be read shows empty boxes; saving them would write over the
    // stored data.
    MarcaLeituraIncompleta(this, BuscaDadosSAPEmpresa(m_idEmpresa, codigo, iss, tipo) != 0);
    txtSAPId->setText(codigo);
    cboOrderType->setCurrentIndex(0);
    if (!tipo.isEmpty()) {
        for (int i = 1; i < cboOrderType->count(); ++i) {
            if (cboOrderType->itemText(i).compare(tipo, Qt::CaseInsensitive) == 0) {
                cboOrderType->setCurrentIndex(i);
                break;
            }
        }
    }
    txtISS->setText(rt::CStr(iss * 100));
    // What the dialog says of the company once loaded: a save writes only what the user changes.
    // A rate the box cannot show as a number is kept as its text: a save writes it once it reads.
    const QString issMostrado = txtISS->text();
    const auto issLido = NumeroDigitado(issMostrado);
    m_instantaneo = InstantaneoDe(colunas(issLido ? FormatNumSQL(*issLido) : issMostrado));
    CentralizaForm(this);
}

QList<ColunaRegistro> frmSAP::colunas(const QString& iss) const
{
    return {{QStringLiteral("CODIGO_SAP"), SqlQuote(txtSAPId->text())},
            {QStringLiteral("SAP_TIPO_ORDEM"), SqlQuote(cboOrderType->currentText())},
            {QStringLiteral("ISS"), iss}};
}

void frmSAP::btnSalvar_Click()
{
    if (RecusaGravarLeituraIncompleta(this))
        return;
    if (!bolERPBaaN) {
        MsgBox(QString::fromUtf8("Esta instalação não trabalha com o SAP: nada foi gravado."));
        return;
    }
    if (!VerificaDireito(dirContratosClientes)) {
        MsgBox(QString::fromUtf8("Você não tem permissão para alterar a configuração SAP do cliente."));
        return;
    }
    const QString codigo = txtSAPId->text();
    if (TextoEmBranco(codigo)) {
        MsgBox(QStringLiteral("Codigo SAP nao informado."));
        return;
    }
    if (cboOrderType->currentIndex() <= 0) {
        MsgBox(QStringLiteral("Tipo de Ordem nao informada."));
        return;
    }
    const QString textoISS = txtISS->text().trimmed();
    if (TextoEmBranco(textoISS)) {
        MsgBox(QStringLiteral("ISS nao informado."));
        txtISS->setFocus();
        return;
    }
    const QString issInvalido = QString::fromUtf8("ISS inválido: informe a alíquota em porcentagem (por exemplo 2,5).");
    const auto iss = LeNumero(DaCaixa(txtISS, QStringLiteral("ISS (%)")), issInvalido);
    if (!iss)
        return;
    if (*iss < 0) {
        MsgBox(issInvalido);
        txtISS->setFocus();
        return;
    }
    const QList<ColunaRegistro> col = colunas(FormatNumSQL(*iss));
    Regravacao r;
    try {
        r = RegravaRegistro(ConexaoAberta(cnLocal), QStringLiteral("QVR_EMPRESAS"), col,
                            QStringLiteral("IDEMPRESA = ") + QString::number(m_idEmpresa), &m_instantaneo, false);
    } catch (const std::exception& e) {
        GravaLog(kNomeSAP + QStringLiteral(".btnSalvar_Click - Erro: ") + DescricaoErro(e));
        MsgBox(QStringLiteral("Ocorreu um erro ao gravar as configuracoes do SAP."));
        return;
    }
    if (r == Regravacao::SemLinha) {
        MsgBox(AvisoRegistroExcluido(QString::fromUtf8("Esta empresa foi excluída")));
        return;
    }
    m_instantaneo = InstantaneoDe(col);
    MsgBox(QStringLiteral("Configuracao do cliente SAP ") + codigo.trimmed() + QStringLiteral(" atualizada com sucesso!"));
}
