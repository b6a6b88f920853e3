#include "contracts/registry/modDadosContrato.h"

#include "contracts/registry/modCombosParceiros.h"
#include "contracts/registry/modContratos.h"
#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/text/Runtime.h"
#include "portal/services/modGateways.h"

#include <QAbstractButton>
#include <QComboBox>

QString LinhaParcelasAdesao(long vezes)
{
    return QString::fromUtf8("*** TAXA DE ADESÃO PARCELADA EM ") + QString::number(vezes) + QStringLiteral(" VEZES ***\r\n");
}

long BuscaDadosContrato(long idContrato, DadosContrato& dados, bool* consultou)
{
    Consultou(consultou);
    dados = DadosContrato{};
    long r = 0;
    if (idContrato < 1)
        return r;
    Consultou(consultou, ConsultaPrimeiraLinha(cnLocal,
                                               QStringLiteral("SELECT NUM_CONTRATO_CONT, NUM_ANEXO_CONT, ") + QStringLiteral(" IDEMPRESA_CONT, IDEMPRESA_INST, DATA_ENTREGA, ")
                                                   + QStringLiteral(" GERENTEID, DESCRICAO_CONT, DATA_ULT_FATURA, ")
                                                   + QStringLiteral(" DATA_INICIO_CONT, DATA_FINAL_CONT, PLANO_CONT ")
                                                   + QStringLiteral(" FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + QString::number(idContrato),
                                               QStringLiteral("BuscaDadosContrato - Erro: "), [&](db::Recordset& rs) {
                                                   r = idContrato;
                                                   auto f = [&](const char* c) { return rs.field(QString::fromLatin1(c)); };
                                                   if (!f("NUM_CONTRATO_CONT").isNull()) dados.NumContrato = CampoLong(f("NUM_CONTRATO_CONT"));
                                                   if (!f("NUM_ANEXO_CONT").isNull()) dados.NumAnexo = CampoLong(f("NUM_ANEXO_CONT"));
                                                   if (!f("IDEMPRESA_CONT").isNull()) dados.IDEmpresa = CampoLong(f("IDEMPRESA_CONT"));
                                                   if (!f("IDEMPRESA_INST").isNull()) dados.IDEmpresaInst = CampoLong(f("IDEMPRESA_INST"));
                                                   if (!f("DATA_ENTREGA").isNull()) dados.DataEntrega = CampoData(f("DATA_ENTREGA"));
                                                   if (!f("GERENTEID").isNull()) dados.IDGerente = CampoLong(f("GERENTEID"));
                                                   if (!f("DESCRICAO_CONT").isNull()) dados.Descricao = f("DESCRICAO_CONT").toString();
                                                   if (!f("DATA_ULT_FATURA").isNull()) dados.DataUltFatura = CampoData(f("DATA_ULT_FATURA"));
                                                   if (!f("DATA_INICIO_CONT").isNull()) dados.DataInicio = CampoData(f("DATA_INICIO_CONT"));
                                                   if (!f("DATA_FINAL_CONT").isNull()) dados.DataFinal = CampoData(f("DATA_FINAL_CONT"));
                                                   if (!f("PLANO_CONT").isNull()) dados.Plano = CampoInt(f("PLANO_CONT"));
                                               }));
    return r;
}

long BuscaContratoEmpresa(long idEmpresa, long& numContrato, long& numAnexo, long& idController, bool* consultou)
{
    Consultou(consultou);
    long r = 0;
    const QString e = QString::number(idEmpresa);
    Consultou(consultou, ConsultaPrimeiraLinha(cnLocal,
                                               QStringLiteral("SELECT NUM_CONTRATO_CONT, NUM_ANEXO_CONT, ") + QStringLiteral(" ID_CONTRATO, CONTROLLERID FROM QVR_CONTRATOS ")
                                                   + QStringLiteral(" WHERE (IDEMPRESA_INST=") + e + QStringLiteral(" OR IDEMPRESA_CONT=") + e + QStringLiteral(") ")
                                                   + QStringLiteral(" AND (TIPO_CONTRATO=0 OR TIPO_CONTRATO=2) ")
                                                   // Of several, the contract in force (the newest): a contract
                                                   // rescinded before never lends its gateway to a swap.
                                                   + QStringLiteral(" ORDER BY ") + OrdemContratoEmVigor() + QStringLiteral(", ID_CONTRATO DESC"),
                                               QStringLiteral("BuscaContratoEmpresa - Erro: "), [&](db::Recordset& rs) {
                                                   r = CampoLong(rs.field(2));
                                                   if (!rs.field(0).isNull()) numContrato = CampoLong(rs.field(0));
                                                   if (!rs.field(1).isNull()) numAnexo = CampoLong(rs.field(1));
                                                   if (!rs.field(3).isNull()) idController = CampoLong(rs.field(3));
                                               }));
    return r;
}

void BuscaExtrasContrato(long numContrato, long numAnexo, QWidget* form, bool* consultou)
{
    Consultou(consultou);
    if (!form)
        return;
    auto controle = [&](const char* nome) {
        QWidget* w = Controle(form, QString::fromLatin1(nome));
        if (!w)
            throw ErroConversao(QStringLiteral("Controle não encontrado: ") + QString::fromLatin1(nome));
        return w;
    };
    Consultou(consultou, ConsultaPrimeiraLinha(
                             cnLocal,
                             QStringLiteral("SELECT OBSERVACOES, PROFORMA, IDEMPRESA_SUPORTE, ") + QStringLiteral(" IDEMPRESA_COMISSAO1, PERC_COMISSAO1, ")
                                 + QStringLiteral(" IDEMPRESA_COMISSAO2, PERC_COMISSAO2, ") + QStringLiteral(" OBS_CONTRATO, NUM_VEZES_ADESAO, CodFinanceiro ")
                                 + QStringLiteral(" FROM QVR_CONTRATOS ") + QStringLiteral(" WHERE NUM_CONTRATO_CONT=") + QString::number(numContrato)
                                 + QStringLiteral(" AND NUM_ANEXO_CONT=") + QString::number(numAnexo),
                             QStringLiteral("BuscaExtrasContrato - Erro: "), [&](db::Recordset& rs) {
                                 auto texto = [](const db::Field& f) { return f.isNull() ? QString() : f.toString(); };
                                 DefineTexto(controle("txtObs"), texto(rs.field(0)));
                                 // The financial code belongs to the annex editor; a form without the box is passed by.
                                 if (form->objectName() != QLatin1String("frmContratoMonit"))
                                     if (QWidget* cod = Controle(form, QStringLiteral("txtCodFin")))
                                         DefineTexto(cod, texto(rs.field(9)).trimmed());
                                 QWidget* obs = Controle(form, QStringLiteral("txtObsContrato"));
                                 if (obs) {
                                     DefineTexto(obs, texto(rs.field(7)));
                                     const db::Field vezes = rs.field(8);
                                     if (!vezes.isNull() && vezes.toLong() > 1 && !Texto(obs).contains(QStringLiteral("PARCELADA")))
                                         DefineTexto(obs, LinhaParcelasAdesao(long(vezes.toLong())) + Texto(obs));
                                 }
                                 auto* proforma = qobject_cast<QAbstractButton*>(controle("chkProforma"));
                                 if (!proforma)
                                     throw ErroConversao(QStringLiteral("chkProforma"));
                                 // A Null flag is the stored row's, which was read: logged, the box left as the
                                 // editor's loader set it, and the partners still shown.
                                 if (rs.field(1).isNull())
                                     GravaLog(QString::fromUtf8("BuscaExtrasContrato - Erro: Uso inválido de Null (coluna PROFORMA)"));
                                 else
                                     proforma->setChecked(CampoLong(rs.field(1)) == 1);
                     
                                 // The partners: a form without them ends here, quietly.
                                 auto* suporte = qobject_cast<QComboBox*>(Controle(form, QStringLiteral("cboSuporte")));
                                 auto* com1 = qobject_cast<QComboBox*>(Controle(form, QStringLiteral("cboComissao1")));
                                 auto* com2 = qobject_cast<QComboBox*>(Controle(form, QStringLiteral("cboComissao2")));
                                 QWidget* perc1 = Controle(form, QStringLiteral("txtComissao1"));
                                 QWidget* perc2 = Controle(form, QStringLiteral("txtComissao2"));
                                 if (!suporte || !com1 || !com2 || !perc1 || !perc2)
                                     return;
                                 auto posicao = [](const db::Field& f, auto busca) { return !f.isNull() && f.toLong() > 0 ? busca(long(f.toLong())) : 0; };
                                 suporte->setCurrentIndex(posicao(rs.field(2), [&](long id) { return RetornaSuporteIndex(form, id); }));
                                 com1->setCurrentIndex(posicao(rs.field(3), [&](long id) { return RetornaComissaoIndex(form, id); }));
                                 DefineTexto(perc1, rs.field(4).isNull() ? QString() : rt::Format(rs.field(4).toDouble(), u"##0.0"));
                                 com2->setCurrentIndex(posicao(rs.field(5), [&](long id) { return RetornaComissaoIndex(form, id); }));
                                 DefineTexto(perc2, rs.field(6).isNull() ? QString() : rt::Format(rs.field(6).toDouble(), u"##0.0"));
                             }));
}
