#include "portal/services/modGateways.h"

#include "core/app/Globals.h"
#include "core/forms/ControlesTag.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "core/files/modLog.h"

#include <QComboBox>
#include <QWidget>


namespace {

// The text of a column that the lookup tests for Null before reading.
QString texto(const db::Field& campo) { return campo.toString(); }

} // namespace

long BuscaControllerID(long substationId, bool* consultou)
{
    long r = 0;
    if (substationId <= 0) {
        Consultou(consultou);
        return r;
    }
    const QString textoLog = QStringLiteral("BuscaControllerID - Erro: ");
    // A point stored without a gateway answers 0, as a point without a row does (the Null is logged).
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb, QStringLiteral("SELECT CONTROLLERID FROM SUBSTATIONS ") + QStringLiteral(" WHERE SUBSTATIONID=") + QString::number(substationId),
                          textoLog, [&](db::Recordset& rs) {
                              if (!NuloRegistrado(rs[QStringLiteral("CONTROLLERID")], textoLog))
                                  r = CampoLong(rs[QStringLiteral("CONTROLLERID")]);
                          }));
    return r;
}

QString RetornaControllerName(long controllerId, bool* consultou)
{
    QString r;
    if (controllerId <= 0) {
        Consultou(consultou);
        return r;
    }
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb,
                          QStringLiteral("SELECT CONTROLLERNAME, NOMEALTERNATIVO ") + QStringLiteral(" FROM CONTROLLERS ")
                              + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(controllerId),
                          QStringLiteral("RetornaControllerName - Erro: "), [&](db::Recordset& rs) {
                              if (!rs[QStringLiteral("CONTROLLERNAME")].isNull())
                                  r = texto(rs[QStringLiteral("CONTROLLERNAME")]);
                              // The alternative name is shown as stored, blanks and all.
                              const db::Field alt = rs[QStringLiteral("NOMEALTERNATIVO")];
                              if (!alt.isNull() && !rt::Trim(alt.toString()).isEmpty())
                                  r = alt.toString();
                          }));
    return r;
}

long RetornaCodigoDefeito(long controllerId, bool* consultou)
{
    long r = 0;
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb, QStringLiteral("SELECT PERDATOTAL FROM CONTROLLERS ") + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(controllerId),
                          QStringLiteral("RetornaCodigoDefeito - Erro: "), [&](db::Recordset& rs) {
                              if (!rs[QStringLiteral("PERDATOTAL")].isNull())
                                  r = CampoLong(rs[QStringLiteral("PERDATOTAL")]);
                          }));
    return r;
}

long RetornaControllerSerialNumber(long controllerId, bool* consultou)
{
    long r = 0;
    const bool ok = ConsultaPrimeiraLinha(
        cnWeb, QStringLiteral("SELECT SERIALNUMBER FROM CONTROLLERS ") + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(controllerId),
        QStringLiteral("RetornaControllerSerialNumber - Erro: "), [&](db::Recordset& rs) {
            if (!rs[QStringLiteral("SERIALNUMBER")].isNull())
                r = CampoLong(rs[QStringLiteral("SERIALNUMBER")]);
        });
    return Consultou(consultou, ok) ? r : 0;
}

long RetornaSerialNumber(long controllerId, bool* consultou)
{
    long r = 0;
    if (controllerId == 0) {
        Consultou(consultou);
        return r;
    }
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb, QStringLiteral("SELECT SERIALNUMBER FROM CONTROLLERS ") + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(controllerId),
                          QStringLiteral("RetornaSerialNumber: "), [&](db::Recordset& rs) {
                              if (!rs[QStringLiteral("SERIALNUMBER")].isNull()) {
                                  const long serial = CampoLong(rs[QStringLiteral("SERIALNUMBER")]);
                                  r = serial < 0 ? 0 : serial;
                              }
                          }));
    return r;
}

long BuscaSerialNumber(long controllerId, bool* consultou)
{
    long r = 0;
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb, QStringLiteral("SELECT SerialNumber FROM CONTROLLERS ") + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(controllerId),
                          QStringLiteral("BuscaSerialNumber - Erro: "), [&](db::Recordset& rs) {
                              const db::Field f = rs[QStringLiteral("SerialNumber")];
                              if (!f.isNull() && f.toDouble() > 0)
                                  r = CampoLong(f);
                          }));
    return r;
}

namespace {

long contratoDoGateway(const QString& coluna, long controllerId, const QString& textoLog, bool* consultou)
{
    long r = 0;
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb, QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM CONTROLLERS ")
                                                          + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(controllerId),
                                               textoLog, [&](db::Recordset& rs) {
                                                   if (!rs[0].isNull())
                                                       r = CampoLong(rs[0]);
                                               }));
    return r;
}

} // namespace

long RetornaIDContrato(long controllerId, bool* consultou)
{
    return contratoDoGateway(QStringLiteral("ID_CONTRATO"), controllerId, QStringLiteral("RetornaIDContrato - Erro: "), consultou);
}

long RetornaContratoController(long controllerId, bool* consultou)
{
    return contratoDoGateway(QStringLiteral("ID_Contrato "), controllerId,
                             QStringLiteral("RetornaContratoController - Erro: "), consultou);
}

long RetornaCID(long serialNumber, bool* consultou)
{
    long r = 0;
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb, QStringLiteral("SELECT CONTROLLERID FROM CONTROLLERS ") + QStringLiteral(" WHERE SERIALNUMBER=") + QString::number(serialNumber),
                          QStringLiteral("RetornaCID - Erro: "), [&](db::Recordset& rs) {
                              if (!rs[QStringLiteral("CONTROLLERID")].isNull()) {
                                  const long cid = CampoLong(rs[QStringLiteral("CONTROLLERID")]);
                                  r = cid < 0 ? 0 : cid;
                              }
                          }));
    return r;
}

bool IsQz(long controllerId, bool* consultou)
{
    Consultou(consultou);
    bool r = false;
    if (controllerId <= 0)
        return r;
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb, QStringLiteral("SELECT TP=ISNULL(RSP_ID, '') FROM dbo.CONTROLLERS WHERE CONTROLLERID=") + QString::number(controllerId),
                                               QStringLiteral("IsQz - Erro: "),
                                               [&](db::Recordset& rs) { r = rs[QStringLiteral("TP")].toString().isEmpty(); }));
    return r;
}

QString RetornaNumeroSIMMCard(long controllerId, bool* consultou)
{
    Consultou(consultou);
    QString r;
    if (controllerId <= 0)
        return r;
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb,
                                               QStringLiteral("SELECT SIM, Linha_Tel_Gat, NUMEROTELEFONE ")
                                                   + QStringLiteral(" FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(controllerId),
                                               QStringLiteral("RetornaNumeroSIMMCard - Erro: "), [&](db::Recordset& rs) {
                                                   const db::Field sim = rs[QStringLiteral("SIM")];
                                                   if (!sim.isNull() && rt::Trim(sim.toString()).size() >= 10)
                                                       r = rt::Trim(sim.toString());
                                               }));
    return r;
}

QString RetornaNumeroCelular(const QString& numeroSIM, bool* consultou)
{
    Consultou(consultou);
    QString r;
    const QString sim = rt::Trim(numeroSIM);
    if (sim.isEmpty())
        return r;
    Consultou(consultou, ConsultaPrimeiraLinha(cnLocal,
                                               QStringLiteral("SELECT NumeroTelefone ") + QStringLiteral(" FROM QVR_Componentes WHERE TipoComponente=3 ")
                                                   + QStringLiteral(" AND NumeroSerie=") + SqlQuote(sim),
                                               QStringLiteral("RetornaNumeroCelular - Erro: "), [&](db::Recordset& rs) {
                                                   const db::Field tel = rs[QStringLiteral("NumeroTelefone")];
                                                   if (!tel.isNull() && rt::Trim(tel.toString()).size() >= 8)
                                                       r = rt::Trim(tel.toString());
                                               }));
    return r;
}

bool BuscaDetalhesGateway(long controllerId, QString& nome, long& idContrato, QString& versao, QString& sim,
                          long& modelo, long& serialNumber, QString& linhaTelefone, bool* consultou)
{
    bool achado = false;
    nome.clear();
    idContrato = 0;
    versao.clear();
    sim.clear();
    modelo = 0;
    serialNumber = 0;
    linhaTelefone.clear();
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb,
                          QStringLiteral("SELECT CONTROLLERNAME, ID_CONTRATO, ControllerVersion, ")
                              + QStringLiteral(" SIM, MODEL, SERIALNUMBER, Linha_Tel_Gat, NOMEALTERNATIVO ")
                              + QStringLiteral(" FROM CONTROLLERS ") + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(controllerId),
                          QStringLiteral("BuscaDetalhesGateway - Erro: "), [&](db::Recordset& rs) {
                              achado = true;
                              auto f = [&](const char* coluna) { return rs[QString::fromLatin1(coluna)]; };
                              if (!f("CONTROLLERNAME").isNull())
                                  nome = texto(f("CONTROLLERNAME"));
                              if (!f("ID_CONTRATO").isNull())
                                  idContrato = CampoLong(f("ID_CONTRATO"));
                              if (!f("ControllerVersion").isNull())
                                  versao = texto(f("ControllerVersion"));
                              if (!f("SIM").isNull())
                                  sim = texto(f("SIM"));
                              if (!f("MODEL").isNull())
                                  modelo = CampoLong(f("MODEL"));
                              if (!f("SERIALNUMBER").isNull())
                                  serialNumber = CampoLong(f("SERIALNUMBER"));
                              if (!f("Linha_Tel_Gat").isNull())
                                  linhaTelefone = texto(f("Linha_Tel_Gat"));
                              const db::Field alt = f("NOMEALTERNATIVO");
                              if (!alt.isNull() && !rt::Trim(alt.toString()).isEmpty())
                                  nome = alt.toString();
                          }));
    return achado;
}

short RetornaIndexOperadoraCelular(const QString& numeroSIM)
{
    // Characters 5 and 6 of the SIM number carry the operator's code.
    const auto codigo = static_cast<long long>(rt::Fix(rt::Val(rt::Mid(numeroSIM, 5, 2))));
    switch (codigo) {
    case ocTim:
        return 1;
    case ocClaro:
        return 2;
    case ocOi:
        return 3;
    case ocVivo:
        return 4;
    default:
        return 0;
    }
}

void PreencheCboOperadora(QWidget* frm)
{
    if (!frm)
        return;
    auto* cbo = frm->findChild<QComboBox*>(QStringLiteral("cboOperadora"));
    if (!cbo)
        return;
    cbo->clear();
    for (const char* t : {"Não definida", "Tim", "Claro", "Oi", "Vivo"})
        AdicionaItem(cbo, QString::fromUtf8(t));
    cbo->setCurrentIndex(-1); // the caller selects the operator it read
}
