#include "portal/gateways/modExibeGateways.h"

#include "core/app/Globals.h"
#include "core/app/ValoresEntregues.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modAguarde.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/gateways/frmDetalhesWeb.h"
#include "portal/services/modGateways.h"

#include <QApplication>
#include <QLineEdit>

namespace {

// Contract and annex numbers of a contract id; false when there is no such row, and when it cannot be
// read, which `consultou` tells apart.
bool numerosContrato(long idContrato, long& numero, long& anexo, bool* consultou)
{
    numero = 0;
    anexo = 0;
    bool achou = false;
    const bool leu = ConsultaPrimeiraLinha(cnLocal,
                          QStringLiteral("SELECT NUM_CONTRATO_CONT, NUM_ANEXO_CONT FROM QVR_CONTRATOS WHERE ID_CONTRATO=") +
                              QString::number(idContrato),
                          QStringLiteral("ExibeFormDetalhesWeb - Erro: "), [&](db::Recordset& rs) {
                              achou = true;
                              if (!rs.field(0).isNull())
                                  numero = CampoLong(rs.field(0));
                              if (!rs.field(1).isNull())
                                  anexo = CampoLong(rs.field(1));
                          });
    return Consultou(consultou, leu) && achou;
}

} // namespace

void ExibeFormDetalhesGW(long IDController)
{
    const QString nome = QStringLiteral("frmDetalhesGW");
    if (!Forms::exists(nome))
        return;
    // A contract that could not be read would show the gateway as one without a contract.
    bool leuContrato = true;
    const long idContrato = RetornaContratoController(IDController, &leuContrato);
    if (!leuContrato) {
        MsgBox(QString::fromUtf8("Não foi possível ler no portal o contrato do gateway: os detalhes não foram abertos."), vbCritical);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Form* f = Forms::load(nome);
    bool pronto = f != nullptr;
    if (f) {
        pronto = QMetaObject::invokeMethod(f, "RecebeIdController", Qt::DirectConnection, Q_ARG(long, IDController)) &&
                 QMetaObject::invokeMethod(f, "RecebeIDContrato", Qt::DirectConnection, Q_ARG(long, idContrato));
        EntregaContratoDoGateway(f, IDController, idContrato);
    }
    QApplication::restoreOverrideCursor();
    if (!pronto) {
        Forms::unload(nome);
        return;
    }
    f->exec();
}

void EntregaContratoDoGateway(QObject* janela, long IDController, long IDContrato)
{
    EntregaValor(janela, QStringLiteral("contratoDoGateway"),
                 {QStringLiteral("CONTROLLERS"), QStringLiteral("CONTROLLERID=") + QString::number(IDController),
                  CondicaoNumero(QStringLiteral("ID_CONTRATO"), IDContrato), QStringLiteral("O contrato deste gateway foi alterado"),
                  QString::fromUtf8("Este gateway foi excluído"), true});
}

void EntregaSerialDoGateway(QObject* janela, long IDController, long SerialNumber)
{
    EntregaValor(janela, QStringLiteral("serialDoGateway"),
                 {QStringLiteral("CONTROLLERS"), QStringLiteral("CONTROLLERID=") + QString::number(IDController),
                  CondicaoNumero(QStringLiteral("SERIALNUMBER"), SerialNumber),
                  QString::fromUtf8("O número de série deste gateway foi alterado"), QString::fromUtf8("Este gateway foi excluído"), true});
}

const QString kVersaoDoGateway = QStringLiteral("versaoDoGateway");

ValorEntregue VersaoDoGatewayEntregue(long IDController, const QString& versao)
{
    return {QStringLiteral("CONTROLLERS"), QStringLiteral("CONTROLLERID=") + QString::number(IDController),
            QStringLiteral("ISNULL(CONTROLLERVERSION, '')=") + SqlQuote(versao),
            QString::fromUtf8("A versão do firmware deste gateway foi alterada"), QString::fromUtf8("Este gateway foi excluído"), true};
}

void EntregaVersaoDoGateway(QObject* janela, long IDController, const QString& versao)
{
    EntregaValor(janela, kVersaoDoGateway, VersaoDoGatewayEntregue(IDController, versao));
}

void ExibeFormDetalhesWeb(long IDController, const QString& NumTelefone, long IDContrato)
{
    auto* f = Forms::get<frmDetalhesWeb>(QStringLiteral("frmDetalhesWeb"));
    if (!f)
        return;
    f->RecebeIdController(IDController);
    QString telefone = NumTelefone;
    // A phone that could not be read is handed none, and the editor shows the stored one.
    bool leuSim = true, leuTelefone = true;
    if (telefone.trimmed().isEmpty()) {
        const QString sim = RetornaNumeroSIMMCard(IDController, &leuSim);
        telefone = leuSim ? RetornaNumeroCelular(sim, &leuTelefone).trimmed() : QString();
        if (!leuTelefone)
            telefone.clear();
    }
    if (!telefone.isEmpty())
        f->strNumeroTelefone = telefone;
    if (ExecutavelDoSistema()) {
        long numero = 0, anexo = 0;
        if (IDContrato > 0 && lngCodigoDonoSessao == 1) {
            // Numbers that could not be read show as such until the gateway's row replaces them.
            bool leu = true;
            (void)numerosContrato(IDContrato, numero, anexo, &leu);
            f->txtNumContrato->setText(ComoLido(leu, rt::Format(numero, u"###0")));
            f->txtNumAnexo->setText(ComoLido(leu, rt::Format(anexo, u"000")));
        } else {
            f->txtNumContrato->clear();
            f->txtNumAnexo->clear();
        }
        f->txtNumContratoFR->setText(f->txtNumContrato->text());
        f->txtNumAnexoFR->setText(f->txtNumAnexo->text());
    }
    f->exec();
    BombeiaEventos();
}
