#include "contracts/registry/frmRescisao.h"

#include "core/forms/FormRegistry.h"
#include "core/text/modLiterais.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

REGISTRA_FORM(frmRescisao);

frmRescisao::frmRescisao()
    : DialogoDataContrato(QStringLiteral("frmRescisao"), QString::fromUtf8("Rescisão de Contrato"),
                          QStringLiteral("txtDataRescisao"), QStringLiteral("Data:"), false)
{
    txtDataRescisao = caixaData;
    lblNotaFiscal = new QLabel(QStringLiteral("Nota Fiscal:"), this);
    lblNotaFiscal->setObjectName(QStringLiteral("lblNotaFiscal"));
    txtNotaFiscal = NovaCaixaTexto(this, QStringLiteral("txtNotaFiscal"), 10);
    lblNotaFiscal->setBuddy(txtNotaFiscal);
    grade()->addWidget(lblNotaFiscal, 1, 0, Qt::AlignRight);
    grade()->addWidget(txtNotaFiscal, 1, 1);
    MostraNotaFiscal(false);
}

void frmRescisao::RecebeDataRescisao(const QDateTime& dtaAux) { m_proposta = SoData(dtaAux); }

void frmRescisao::MostraNotaFiscal(bool mostra)
{
    lblNotaFiscal->setVisible(mostra);
    txtNotaFiscal->setVisible(mostra);
}
