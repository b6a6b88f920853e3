#include "contracts/registry/modGerentes.h"

#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/app/modRegravacao.h"
#include "core/db/DbError.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/Mensagens.h"
#include "portal/services/modGateways.h"
#include "core/forms/modAguarde.h"
#include "core/text/Runtime.h"

#include <QApplication>
#include <stdexcept>
#include <QComboBox>

namespace {

// A refusal inside a change, with what was refused (UTF-8, as DescricaoErro reads it back); a
// std::exception so that whatever runs the change logs it like any other failure.
struct FalhaGerente : std::runtime_error {
    explicit FalhaGerente(const QString& d) : std::runtime_error(d.toStdString()) {}
};

QComboBox* comboGerente(QWidget* form)
{
    return form ? qobject_cast<QComboBox*>(Controle(form, QStringLiteral("cboGerente"))) : nullptr;
}

bool portalConectado() { return cnWeb && cnWeb->isOpen() && bolConectadoWeb; }

// One statement straight on the portal; false when the portal refused it.
bool executaNoPortal(const QString& sql, QString& erro)
{
    cnWeb->clearErrors();
    if (cnWeb->execute(sql) && cnWeb->errors().isEmpty())
        return true;
    erro = cnWeb->errors().isEmpty() ? QString() : cnWeb->errors().constLast();
    return false;
}

} // namespace

QString MensagemGerentePortal()
{
    return QString::fromUtf8("O gerente foi gravado nos contratos, mas não pôde ser gravado nos pontos de medição "
                             "do portal.\rVerifique a conexão com o portal e grave novamente.");
}

long BuscaGerente(long numContrato, long numAnexo, bool* consultou)
{
    Consultou(consultou);
    long r = 0;
    if (numContrato < 1)
        return r;
    QString sql = QStringLiteral("SELECT GERENTEID FROM QVR_CONTRATOS ") + QStringLiteral(" WHERE NUM_CONTRATO_CONT=")
                  + QString::number(numContrato);
    if (numAnexo > 0)
        sql += QStringLiteral(" AND NUM_ANEXO_CONT=") + QString::number(numAnexo);
    // Annex 0 asks for the contract itself: its own row before its annexes'.
    sql += QStringLiteral(" ORDER BY NUM_ANEXO_CONT");
    Consultou(consultou, ConsultaPrimeiraLinha(cnLocal, sql, QStringLiteral("BuscaGerente - Erro: "), [&](db::Recordset& rs) {
                             if (!rs.field(0).isNull())
                                 r = CampoLong(rs.field(0));
                         }));
    return r;
}

void PreencheCboGerente(QWidget* form, bool* consultou)
{
    Consultou(consultou);
    QComboBox* c = comboGerente(form);
    if (!c)
        return;
    c->clear();
    if (!portalConectado()) {
        AdicionaItem(c, QStringLiteral(" "), 0);
        return;
    }
    try {
        BombeiaEventos();
        auto rs = cnWeb->openRecordset(QStringLiteral("SELECT GERENTEID,GERNOME FROM GERENTES ORDER BY GERNOME "));
        const auto linhas = rs->getRows();
        rs->close();
        BombeiaEventos();
        for (const auto& l : linhas) {
            BombeiaEventos();
            AdicionaItem(c, l.value(1).toString(), int(l.value(0).toLongLong()));
        }
    } catch (const std::exception& e) {
        Consultou(consultou, false);
        GravaLog(QStringLiteral("PreencheCboGerente - Erro: ") + DescricaoErro(e));
    }
}

bool MostraGerentesContrato(QWidget* form, long idGerente)
{
    bool leu = true;
    PreencheCboGerente(form, &leu);
    // A contract without an executive keeps showing none, not the first one listed.
    if (QComboBox* c = comboGerente(form))
        c->setCurrentIndex(RetornaGerenteIndex(form, idGerente));
    return leu;
}

long RetornaGerenteID(long controllerId, bool* consultou)
{
    Consultou(consultou);
    long r = 0;
    if (controllerId < 1)
        return r;
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb,
                                               QStringLiteral("SELECT GERENTEID ") + QStringLiteral(" FROM SUBSTATIONS ")
                                                   + QStringLiteral(" WHERE SUBSTATIONTYPE<>99 AND CONTROLLERID=") + QString::number(controllerId)
                                                   // The gateway's first point, as the other first-point reads take it.
                                                   + QStringLiteral(" ORDER BY SUBDEVICEID"),
                                               QStringLiteral("RetornaGerenteID - Erro: "), [&](db::Recordset& rs) {
                                                   if (!rs.field(0).isNull())
                                                       r = static_cast<long>(rs.field(0).toString().trimmed().toLongLong());
                                               }));
    return r;
}

int RetornaGerenteIndex(QWidget* form, long idGerente)
{
    if (idGerente < 1)
        return -1;
    QComboBox* c = comboGerente(form);
    if (!c)
        return -1;
    for (int i = 0; i < c->count(); ++i)
        if (ItemData(c, i) == idGerente)
            return i;
    return -1;
}

QString RetornaNomeGerente(long idGerente, bool* consultou)
{
    Consultou(consultou);
    QString r;
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb, QStringLiteral("SELECT GERNOME FROM GERENTES ") + QStringLiteral(" WHERE GERENTEID=") + QString::number(idGerente),
                                               QStringLiteral("RetornaNomeGerente - Erro: "), [&](db::Recordset& rs) {
                                                   const db::Field f = rs.field(QStringLiteral("Gernome"));
                                                   if (!f.isNull())
                                                       r = f.toString();
                                               }));
    return r;
}

QString BuscaEmailAutor(long id, bool porGerente, bool* consultou)
{
    QString r;
    bool nulo = false;
    const bool ok = ConsultaPrimeiraLinha(cnLocal,
                          QStringLiteral("SELECT AUT_Email FROM QVR_Autores ")
                              + (porGerente ? QStringLiteral(" WHERE WebGerenteID=") : QStringLiteral(" WHERE IDAutor=")) + QString::number(id),
                          QStringLiteral("BuscaEmailAutor - Erro: "), [&](db::Recordset& rs) {
                              const db::Field f = rs.field(0);
                              nulo = f.isNull();
                              if (nulo)
                                  throw ErroConversao(QString::fromUtf8("Uso inválido de Null"));
                              r = f.toString().trimmed().toLower();
                          });
    Consultou(consultou, ok || nulo);
    return r;
}

long RetornaWebGerID(long idAutor, bool* consultou)
{
    long r = 0;
    if (idAutor < 1) {
        Consultou(consultou);
        return r;
    }
    // A Null id is logged as the failure it always was, yet it says "no account executive".
    bool nulo = false;
    const bool ok = ConsultaPrimeiraLinha(cnLocal, QStringLiteral("SELECT WebGerenteID FROM QVR_AUTORES ") + QStringLiteral(" WHERE IDAUTOR=") + QString::number(idAutor),
                          QStringLiteral("RetornaWebGerID - Erro: "), [&](db::Recordset& rs) {
                              nulo = rs.field(0).isNull();
                              r = CampoLong(rs.field(0));
                          });
    Consultou(consultou, ok || nulo);
    return r;
}

// could not ask: false, after telling the user what was not written.
bool CadastraGerenteContrato(long numContrato, long idGerente)
{
    // One change in both databases: every row of the number takes the executive, and the points of
    // the gateways of its rows that are not rescinded are owed it in the same business transaction
    // (PortalDaAcao): taken by the portal right after, or sent by the replay. Each point's statement
    // holds its guard: never while the portal gives the gateway to another contract.
    bool enviou = false;
    const bool gravou = GravaComPortal(QStringLiteral("CadastraGerenteContrato"), [&](db::Connection& c, PortalDaAcao& portal) {
        if (!ExecutaSQL(c, QStringLiteral(" UPDATE QVR_CONTRATOS SET GERENTEID=") + QString::number(idGerente)
                               + QStringLiteral(" WHERE NUM_CONTRATO_CONT=") + QString::number(numContrato)))
            throw FalhaGerente{c.errors().isEmpty() ? QString() : c.errors().constLast()};
        auto rs = c.openRecordset(QStringLiteral(" SELECT CONTROLLERID, DATA_RESCISAO_CONT, ID_CONTRATO FROM QVR_CONTRATOS ")
                                  + QStringLiteral(" WHERE NUM_CONTRATO_CONT=") + QString::number(numContrato));
        const auto linhas = rs->getRows();
        rs->close();
        const QDateTime agora = rt::Now();
        for (const auto& l : linhas) {
            const QVariant rescisao = l.value(1);
            if (rescisao.isNull())
                continue;
            const QDateTime data = rescisao.toDateTime();
            if (data.date().year() > 2000 && data < agora)
                continue;   // rescinded: its points keep their account executive
            const long controller = static_cast<long>(l.value(0).toLongLong());
            if (controller <= 0)
                continue;
            const QString gw = QString::number(controller);
            if (!portal.deve(QStringLiteral("UPDATE SUBSTATIONS SET GERENTEID=") + QString::number(idGerente)
                             + QStringLiteral(" WHERE CONTROLLERID=") + gw
                             + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM CONTROLLERS WHERE CONTROLLERID=") + gw
                             + QStringLiteral(" AND ID_CONTRATO>0 AND ID_CONTRATO<>") + QString::number(l.value(2).toLongLong()) + u')'))
                throw FalhaGerente{QString::fromUtf8("o portal recusou o gerente dos pontos do gateway ") + gw};
        }
        return true;
    }, &enviou);
    if (!gravou) {
        MsgBox(QStringLiteral("Erro ao cadastrar gerente. Tente novamente."), vbCritical);
        return false;
    }
    return enviou;
}

// could not ask: the contracts read inside the change failing undoes it whole, and the user is told.
bool IndicaNovoResponsavelPelaEmpresa(long idEmpresa, long idAutor)
{
    bool leu = true;
    const long gerente = RetornaWebGerID(idAutor, &leu);
    if (!leu) {
        // Read as "no account executive" it would leave every contract with the old one, unseen.
        MsgBox(QString::fromUtf8("Não foi possível ler o gerente de contas do novo responsável: ele não foi aplicado aos "
                                 "contratos da empresa."),
               vbExclamation);
        return false;
    }
    if (gerente < 1)
        return true;
    // One change in both databases: the company's contract rows take the executive, and the points
    // of the gateways the portal links to each of those rows are owed it in the same transaction. The
    // portal finds the gateways itself when the statement runs, so a late one never reaches a gateway
    // that has since gone to another contract.
    bool enviou = false, mudou = false;
    const bool gravou = GravaComPortal(QStringLiteral("IndicaNovoResponsavelPelaEmpresa"), [&](db::Connection& c, PortalDaAcao& portal) {
        // The executive as the user's row holds it now: another workstation may have changed it since
        // it was read, and the contracts would take the old one.
        bool releu = true;
        if (RetornaWebGerID(idAutor, &releu) != gerente || !releu) {
            mudou = releu;
            return false;
        }
        // A business write like any other: it leaves its audit row.
        if (!ExecutaSQL(c, QStringLiteral("UPDATE QVR_CONTRATOS SET ") + QStringLiteral(" GerenteID=") + QString::number(gerente)
                               + QStringLiteral(" WHERE IDEMPRESA_CONT=") + QString::number(idEmpresa)
                               + QStringLiteral(" OR IDEMPRESA_INST=") + QString::number(idEmpresa)))
            throw FalhaGerente{QStringLiteral("UPDATE QVR_CONTRATOS recusado")};
        auto rs = c.openRecordset(QStringLiteral("SELECT ID_CONTRATO FROM QVR_CONTRATOS ") + QStringLiteral(" WHERE IDEMPRESA_CONT= ")
                                  + QString::number(idEmpresa) + QStringLiteral(" OR IDEMPRESA_INST= ") + QString::number(idEmpresa));
        const auto linhas = rs->getRows();
        rs->close();
        for (const auto& linha : linhas)
            if (!portal.deve(ComandoGerenteDoContrato(long(linha.value(0).toLongLong()), gerente)))
                throw FalhaGerente{QString::fromUtf8("o portal recusou o gerente dos pontos do contrato ")
                                   + QString::number(linha.value(0).toLongLong())};
        return true;
    }, &enviou);
    if (mudou) {
        MsgBox(AvisoOutroUsuario(QString::fromUtf8("O gerente de contas do novo responsável foi alterado"),
                                 QString::fromUtf8("ele não foi aplicado aos contratos da empresa")),
               vbExclamation);
        return false;
    }
    if (!gravou) {
        MsgBox(QString::fromUtf8("O novo responsável não foi aplicado aos contratos da empresa: nada foi gravado."), vbExclamation);
        return false;
    }
    return enviou;
}

QString ComandoGerenteDoContrato(long idContrato, long idGerente)
{
    return QStringLiteral("UPDATE SUBSTATIONS SET ") + QStringLiteral(" GerenteID=") + QString::number(idGerente)
        + QStringLiteral(" WHERE CONTROLLERID IN (SELECT CONTROLLERID FROM CONTROLLERS WHERE ID_CONTRATO=") + QString::number(idContrato)
        + u')';
}

// could not ask: false, which its caller counts and tells.
bool IndicaNovoGerenteParaContrato(long idContrato, long idGerente)
{
    try {
        db::Connection& web = ConexaoAberta(cnWeb);
        auto rs = web.openRecordset(QStringLiteral("SELECT CONTROLLERID ") + QStringLiteral(" FROM CONTROLLERS WHERE ID_CONTRATO=")
                                    + QString::number(idContrato));
        const auto gateways = rs->getRows();
        rs->close();
        if (gateways.isEmpty())
            return true;
        BombeiaEventos();
        for (const auto& gw : gateways) {
            BombeiaEventos();
            QString erro;
            // Straight to the portal, as the contract editors do for the same link; not queued.
            if (!executaNoPortal(QStringLiteral("UPDATE SUBSTATIONS SET ") + QStringLiteral(" GerenteID=") + QString::number(idGerente)
                                     + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(static_cast<long>(gw.value(0).toLongLong())),
                                 erro))
                throw FalhaGerente{erro};
        }
        return true;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("IndicaNovoGerenteParaContrato - Erro: ") + DescricaoErro(e));
    }
    return false;
}
