#include "billing/invoices/modCarregaFatContrato.h"

#include "billing/accounts/modBaaN.h"
#include "billing/invoices/modCondPgto.h"
#include "billing/invoices/modCaixasFatura.h"
#include "billing/invoices/modCodServicos.h"
#include "contracts/registry/modContratos.h"
#include "core/app/Globals.h"
#include "core/app/LinhasCarregadas.h"
#include "core/app/modRegravacao.h"
#include "core/forms/Mensagens.h"
#include "core/db/Connection.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/Form.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/modFormularios.h"
#include "customers/records/modDadosEmpresa.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"
#include "shell/modDireitos.h"

#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

bool temCF(QWidget* form, const char* nome) { return Controle(form, QString::fromLatin1(nome)) != nullptr; }

QString dataCF(const db::Field& f) { return f.isNull() ? QString() : rt::Format(CampoData(f), u"dd/mm/yyyy"); }
QString valorCF(const db::Field& f) { return f.isNull() ? QString() : rt::Format(f.toDouble(), u"###,###,##0.00"); }

const QString kFaturado = QStringLiteral("FATURADO");
const QString kNumFatura = QStringLiteral("NUMFATURA");
const QString kErpStatus = QStringLiteral("ERP_STATUS");
const QString kCodigoERP = QStringLiteral("CODIGO_ERP");

// The invoice the ERP issued, stored on the row where `onde` holds while it still waits for the ERP.
// False, the user told, when it no longer does (deleted, or changed by another workstation from the
// state `carregado` the load read) or the database refused the write: nothing stored then.
bool gravaStatusSAP(db::Connection& c, const QString& onde, const EstadoFaturamento& carregado, long ov, long nf, const QDateTime& dataNF,
                    const QDateTime& vencimento)
{
    const QString naoGravado = QString::fromUtf8("o status do SAP não foi gravado.");
    try {
        if (ExecutaGuardado(c, QStringLiteral("UPDATE QVR_FATCONTRATOS SET CODIGO_ERP=") + SqlQuote(QString::number(ov))
                                   + QStringLiteral(", ERP_NFISCAL=") + QString::number(nf) + QStringLiteral(", ERP_DATAFAT=")
                                   + FormatDateSQL(dataNF, intTipoBanco, true) + QStringLiteral(", ERP_VENCTO=")
                                   + FormatDateSQL(vencimento, intTipoBanco, true) + QStringLiteral(", ERP_STATUS=2 WHERE ") + onde
                                   + QStringLiteral(" AND ERP_STATUS=1"))
            > 0)
            return true;
    } catch (const GravacaoRecusada& e) {
        // The audited execution has told the user.
        GravaLog(QStringLiteral("CarregaDadosFatContrato - Erro: ") + DescricaoErro(e));
        return false;
    }
    MsgBox(MudancaFaturaContrato(carregado, carregado.releituraParaAviso(QStringLiteral("QVR_FATCONTRATOS"), onde,
                                                                         QStringLiteral("CarregaDadosFatContrato")))
               + QStringLiteral(": ") + naoGravado,
           vbExclamation);
    return false;
}

} // namespace

EstadoFaturamento EstadoFaturaContrato(const QVariant& faturado, const QVariant& numFatura, const QVariant& erpStatus,
                                       const QVariant& codigoERP)
{
    EstadoFaturamento e;
    e.poeNumero(kFaturado, faturado, 0);
    e.poeTexto(kNumFatura, numFatura);
    e.poeNumero(kErpStatus, erpStatus, -1);
    e.poeTexto(kCodigoERP, codigoERP);
    return e;
}

QString MudancaFaturaContrato(const EstadoFaturamento& antes, const std::optional<EstadoFaturamento>& agora)
{
    if (!agora)
        return QString::fromUtf8("Este faturamento foi excluído por outro usuário");
    if (agora->numero(kErpStatus) >= 0 && antes.numero(kErpStatus) < 0)
        return QString::fromUtf8("Este faturamento já foi enviado para o SAP por outro usuário");
    const QString numero = agora->texto(kNumFatura);
    if (agora->numero(kFaturado) == 1 && antes.numero(kFaturado) != 1)
        return QString::fromUtf8("Este faturamento já foi faturado por outro usuário")
            + (numero.isEmpty() ? QString() : QStringLiteral(" (N.Fiscal ") + numero + u')');
    const QString codigo = agora->texto(kCodigoERP);
    if (codigo != antes.texto(kCodigoERP))
        return QString::fromUtf8("A Ordem de Venda SAP deste faturamento foi alterada por outro usuário (")
            + (codigo.isEmpty() ? QStringLiteral("Sem OV") : QStringLiteral("OV=") + codigo) + u')';
    if (numero != antes.texto(kNumFatura))
        return QString::fromUtf8("A nota fiscal deste faturamento foi alterada por outro usuário (")
            + (numero.isEmpty() ? QString::fromUtf8("sem número") : numero) + u')';
    return QString::fromUtf8("Este faturamento foi alterado (ou excluído) por outro usuário");
}

QString MotivoFaturaNaoMovivel(const EstadoFaturamento& e)
{
    if (e.vazio())
        return QString::fromUtf8("Este faturamento não pôde ser lido");
    if (e.numero(kErpStatus) >= 0)
        return QString::fromUtf8("Este faturamento já foi enviado para o SAP");
    const QString numero = e.texto(kNumFatura);
    if (e.numero(kFaturado) != 0 || !numero.isEmpty())
        return QString::fromUtf8("Este faturamento já foi faturado") + (numero.isEmpty() ? QString() : QStringLiteral(" (N.Fiscal ") + numero + u')');
    if (!e.texto(kCodigoERP).isEmpty())
        return QStringLiteral("Este faturamento tem Ordem de Venda SAP (OV=") + e.texto(kCodigoERP) + u')';
    return {};
}

namespace {
// The first day a stored due date is one.
QDateTime primeiroVencimentoFC() { return rt::DataHora(QDate(2000, 1, 1)); }
} // namespace

bool VencimentoGuardadoFC(const QVariant& vencimento)
{
    if (vencimento.isNull())
        return false;
    const QDateTime d = db::Field(QString(), vencimento).toDateTime();
    return d.isValid() && d >= primeiroVencimentoFC();
}

QString VencimentoSeNenhumFC(const QString& data)
{
    return QStringLiteral("CASE WHEN VENCIMENTO>=") + FormatDateSQL(primeiroVencimentoFC(), intTipoBanco, true)
           + QStringLiteral(" THEN VENCIMENTO ELSE ") + data + QStringLiteral(" END");
}

void CarregaDadosFatContrato(long idRegFat, QWidget* form, LinhasCarregadas& carregadas)
{
    carregadas.esquece(kLinhaFatCarregada);
    if (!form)
        return;
    // Marked until the boxes are filled: a load that stops before leaves the editor unable to save.
    MarcaLeituraIncompleta(form, true);
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        // The row is read whole first: filling the boxes looks up the contract on the same connection.
        auto rs = c.openRecordsetWhole(QStringLiteral("SELECT * FROM QVR_FATCONTRATOS ") + QStringLiteral(" WHERE ID_REG_FAT=")
                                       + QString::number(idRegFat));
        if (rs->eof()) {
            MarcaLeituraIncompleta(form, false);
            return;
        }
        auto campo = [&rs](const char* nome) { return rs->field(QString::fromLatin1(nome)); };
        carregadas.guarda(kLinhaFatCarregada, QStringLiteral("QVR_FATCONTRATOS"), QStringLiteral("ID_REG_FAT=") + QString::number(idRegFat),
                          *rs);
        // What the editor's writes will hold the row to, taken before anything else can fail.
        EstadoFaturamento carregado = EstadoFaturaContrato(campo("FATURADO").value(), campo("NUMFATURA").value(),
                                                        campo("ERP_STATUS").value(), campo("CODIGO_ERP").value());
        form->setProperty("FaturamentoCarregado", QVariant::fromValue(carregado));
        const bool faturado = !campo("FATURADO").isNull() && campo("FATURADO").toLong() == 1;
        const bool travada = faturado && !VerificaPermissaoGerente();

        PoeTextoControle(form, "txtDataFatura", dataCF(campo("DATA_FATURA")));
        PoeTextoControle(form, "txtValorNominal", valorCF(campo("VALOR_NOMINAL")));
        PoeTextoControle(form, "txtValorFatura", valorCF(campo("VALOR_REAL")));
        PoeTextoControle(form, "txtNumFatura", campo("NUMFATURA").toString().trimmed());
        PoeTextoControle(form, "txtPerInicial", dataCF(campo("INICIO_PERIODO")));
        PoeTextoControle(form, "txtPerFinal", dataCF(campo("FINAL_PERIODO")));
        PoeTextoControle(form, "txtDetalhes", campo("DETALHES").toString());
        const QString contrato = campo("NUM_CONTRATO").isNull() ? QString() : rt::Format(campo("NUM_CONTRATO").toDouble(), u"#####0");
        PoeTextoControle(form, "txtNumContrato", contrato);
        PoeTextoControle(form, "txtNumAnexo", campo("NUM_ANEXO").isNull() ? QString() : rt::Format(campo("NUM_ANEXO").toDouble(), u"#####0"));
        if (!campo("NUM_ANEXO").isNull() && campo("NUM_ANEXO").toLong() > 0)
            PoeTextoControle(form, "txtNumContrato", contrato + u'/' + rt::Format(campo("NUM_ANEXO").toDouble(), u"##000"));
        QString descricao = campo("DESCRICAO").toString().trimmed();
        PoeTextoControle(form, "txtDescricao", descricao);
        if (descricao.isEmpty()) {
            // The contract's description stands in the box, and the movement, the ERP's order and the
            // notices take the box: one that could not be read ends the load here.
            bool leu = false;
            const QString doContrato = RetornaDescricaoContrato(CampoLong(campo("NUM_CONTRATO")), CampoLong(campo("NUM_ANEXO")), &leu);
            if (!leu)
                throw ErroConversao(QString::fromUtf8("a descrição do contrato não pôde ser lida"), QStringLiteral("DESCRICAO"));
            PoeTextoControle(form, "txtDescricao", doContrato.trimmed());
        }
        if (temCF(form, "txtPedidoCliente"))
            PoeTextoControle(form, "txtPedidoCliente", campo("PEDIDO_CLIENTE").toString().trimmed());
        if (auto* servico = qobject_cast<QComboBox*>(Controle(form, QStringLiteral("cboCodServico")))) {
            const long tipo = campo("TIPO_SERVICO").isNull() ? 0 : CampoLong(campo("TIPO_SERVICO"));
            if (tipo < 0 || tipo > kNumCodServicos)
                throw ErroConversao(QStringLiteral("Tipo de serviço inválido: ") + QString::number(tipo));
            servico->setCurrentIndex(int(tipo) - 1);
        }
        if (temCF(form, "txtFaturado"))
            PoeTextoControle(form, "txtFaturado", campo("FATURADO").isNull() ? QStringLiteral("0") : campo("FATURADO").toString());
        if (auto* cond = qobject_cast<QComboBox*>(Controle(form, QStringLiteral("cboCondPgto"))); cond && !campo("CondPgtoId").isNull()) {
            const long id = campo("CondPgtoId").toLong();
            for (int i = 0; i + 1 < arrCondPgto.size(); ++i) {
                if (arrCondPgto.at(i).id == id) {
                    cond->setCurrentIndex(i);
                    break;
                }
            }
        }
        if (temCF(form, "txtVencto") && !campo("VENCIMENTO").isNull()) {
            const QDateTime vence = CampoData(campo("VENCIMENTO"));
            if (VencimentoGuardadoFC(vence))
                PoeTextoControle(form, "txtVencto", rt::Format(vence, u"dd/mm/yyyy"));
        }
        const QString codigoERP = campo("CODIGO_ERP").toString().trimmed();
        if (temCF(form, "txtCodigoBaan"))
            PoeTextoControle(form, "txtCodigoBaan", codigoERP);
        if (temCF(form, "lblOVBaaN"))
            PoeTextoControle(form, "lblOVBaaN", codigoERP.isEmpty() ? QStringLiteral("Sem OV") : QStringLiteral("OV=") + codigoERP);
        MarcaLeituraIncompleta(form, false);
        if (travada && lngDireitosUsuario < kTodosDireitos)
            if (auto* salvar = qobject_cast<QPushButton*>(Controle(form, QStringLiteral("cmdSalvar"))))
                salvar->setEnabled(false);

        // A row without ERP state counts as never handed over.
        const long estado = campo("ERP_STATUS").isNull() ? -1 : campo("ERP_STATUS").toLong();
        form->setProperty("JaMandouProBaaN", estado >= 0);
        auto* painel = qobject_cast<QGroupBox*>(Controle(form, QStringLiteral("frmBaaN")));
        auto rotulo = [form](const char* nome, const QString& texto) { PoeTextoControle(form, nome, texto); };
        auto dadosND = [&] {
            for (const char* n : {"lblNumOV", "lblNF", "lblDataFat", "lblVencto"})
                rotulo(n, QStringLiteral("N.D."));
        };
        if (estado < 0) {
            if (painel)
                painel->setVisible(false);
        } else if (estado == 0) {
            rotulo("lblStatus", QStringLiteral("Enviado"));
            dadosND();
        } else if (estado == 2) {
            rotulo("lblStatus", QStringLiteral("OK"));
            rotulo("lblNumOV", campo("CODIGO_ERP").toString());
            rotulo("lblNF", campo("ERP_NFISCAL").isNull() ? QString() : QString::number(campo("ERP_NFISCAL").toLong()));
            rotulo("lblDataFat", dataCF(campo("ERP_DATAFAT")));
            rotulo("lblVencto", dataCF(campo("ERP_VENCTO")));
        } else if (estado == 1) {
            rotulo("lblStatus", QStringLiteral("Pendente"));
            dadosND();
            rs->close();
            long ov = 0, nf = 0, status = 0;
            QDateTime dataNF, vencimento;
            QString mensagem;
            bool consultou = false;
            const bool emitida = RetornaStatusFaturaBaaN(idRegFat, ov, nf, dataNF, vencimento, status, mensagem, &consultou);
            if (!consultou) {
                // An ERP that could not be asked said nothing: the row stays pending, and the user learns
                // why the panel says so.
                MsgBox(QString::fromUtf8("Não foi possível consultar no SAP o status deste faturamento: ele continua pendente.\r"
                                         "O motivo foi registrado no arquivo de log."),
                       vbExclamation);
                return;
            }
            if (!emitida)
                return;
            if (status == 2) {
                // Stored only on the row still waiting for the ERP: one another workstation deleted or
                // took out of the wait while the ERP was asked keeps what it holds, and the user is told.
                const QString onde = QStringLiteral("ID_REG_FAT=") + QString::number(idRegFat);
                if (!gravaStatusSAP(c, onde, carregado, ov, nf, dataNF, vencimento))
                    return;
                rotulo("lblStatus", QStringLiteral("OK"));
                rotulo("lblNumOV", QString::number(ov));
                rotulo("lblNF", QString::number(nf));
                rotulo("lblDataFat", rt::Format(dataNF, u"dd/mm/yyyy"));
                rotulo("lblVencto", rt::Format(vencimento, u"dd/mm/yyyy"));
                carregado.poeNumero(kErpStatus, 2);
                carregado.poeTexto(kCodigoERP, QString::number(ov));
                form->setProperty("FaturamentoCarregado", QVariant::fromValue(carregado));
            } else if (status == 3) {
                rotulo("lblStatus", QStringLiteral("Erro"));
                if (auto* msg = qobject_cast<QLabel*>(Controle(form, QStringLiteral("lblMsg"), 4)))
                    msg->setText(mensagem.trimmed());
                if (auto* quadro = Controle(form, QStringLiteral("frmMensagem"))) {
                    quadro->move(TwipsParaPixels(1965), TwipsParaPixels(1260));
                    quadro->setVisible(true);
                    quadro->raise();
                }
            } else if (status == 4) {
                rotulo("lblStatus", QStringLiteral("Reproc"));
            }
            return;
        }
        rs->close();
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("CarregaDadosFatContrato - Erro: ") + DescricaoErro(e));
        MsgBox(QString::fromUtf8("Não foi possível ler este faturamento do banco de dados.\r") + DescricaoErro(e), vbExclamation);
    }
}

bool CarregaEmpresaFatContrato(long idEmpresa, QWidget* editor)
{
    bool leu = false;
    CarregaDadosEmpresa(idEmpresa, editor, &leu);
    MarcaLeituraIncompleta(Controle(editor, QStringLiteral("frmEmpresa")), !leu, QStringLiteral("a empresa do faturamento"));
    return leu;
}

void AbreFatContratoNoEditor(long idEmpresa, long idRegFat)
{
    const QString nome = QStringLiteral("frmFatContrato");
    // An invoice editor open further up this road keeps the row it shows.
    Form* f = CarregaJanelaLivre(nome);
    if (!f)
        return;
    // A header not read is held by its mark, which the editor asks.
    CarregaEmpresaFatContrato(idEmpresa, f);
    f->setProperty("IDEmpresaFC", QVariant::fromValue<qlonglong>(idEmpresa));
    f->setProperty("IDFatContrato", QVariant::fromValue<qlonglong>(idRegFat));
    // The editor's own loader, which keeps the row for the editor's actions.
    QMetaObject::invokeMethod(f, "CarregaDadosFatContrato", Qt::DirectConnection, Q_ARG(long, idRegFat));
    f->exec();
    Forms::unload(nome);
}
