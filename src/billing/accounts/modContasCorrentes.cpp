#include "billing/accounts/modContasCorrentes.h"

#include "core/app/Globals.h"
#include "core/app/LinhasCarregadas.h"
#include "core/app/modRegravacao.h"
#include "core/app/modExecucao.h"
#include "core/db/Connection.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/text/modLiterais.h"
#include "customers/records/modDadosEmpresa.h"
#include "portal/services/modGateways.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

bool IncluiContaCorrente(long idEmpresa, const QDateTime& data, long numContrato, long numAnexo, const QString& descricao,
                         double& valor, const QString& detalhes, short tipo)
{
    valor = Trunca(valor, 2);
    const QString sql = QStringLiteral("INSERT INTO QVR_CONTAS_CORRENTES ( IDEMPRESA, DATA_MOV, NUM_CONTRATO, NUM_ANEXO, DESCRICAO, "
                                       "VALOR_MOV,  DETALHES, TIPO, CONCILIADO, NUM_FATURA ) VALUES (")
        + QString::number(idEmpresa) + QStringLiteral(", ") + FormatDateSQL(data, intTipoBanco, true) + QStringLiteral(", ")
        + QString::number(numContrato) + QStringLiteral(", ") + QString::number(numAnexo) + QStringLiteral(", ")
        + SqlQuote(descricao) + QStringLiteral(", ") + FormatNumSQL(valor) + QStringLiteral(", ") + SqlQuote(detalhes)
        + QStringLiteral(", ") + QString::number(tipo) + QStringLiteral(", 0, '') ");
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        c.clearErrors();
        if (ExecutaSQL(c, sql) && c.errors().isEmpty())
            return true;
        GravaLog(QStringLiteral("IncluiContaCorrente - Erro: ") + c.errors().join(QStringLiteral(" ")));
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("IncluiContaCorrente - Erro: ") + DescricaoErro(e));
    }
    return false;
}

QString NomeMovimentoCC(long id) { return QStringLiteral("movimento ") + QString::number(id); }

FechamentoCC FechaMovimentosCC(const QVector<long>& ids, const LinhasCarregadas& carregadas, const QDateTime& dataFatura,
                               const QString& numFatura, QString& erro)
{
    erro.clear();
    const QString data = FormatDateSQL(SoData(dataFatura), intTipoBanco, true);
    const QString numero = SqlQuote(numFatura.trimmed());
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        c.clearErrors();
        db::Transaction t(c);
        // The invoice row written in this transaction bears the contract's number and description
        // as the proposal read them.
        if (carregadas.tem(QLatin1String(kContratoPropostaCC)) && !carregadas.rele(c, QLatin1String(kContratoPropostaCC)).igual())
            return FechamentoCC::ContratoAlterado;
        for (const long id : ids) {
            const ReleituraLinhas agora = carregadas.rele(c, NomeMovimentoCC(id));
            if (agora.estado == ReleituraLinhas::Estado::Excluida)
                return FechamentoCC::JaFechados;
            if (!agora.igual())
                return FechamentoCC::Alterados;
            long long linhas = 0;
            const bool executou = c.execute(QStringLiteral("UPDATE QVR_CONTAS_CORRENTES SET CONCILIADO=1,  DATA_CONCILIACAO=") + data
                                                + QStringLiteral(",  NUM_FATURA=") + numero + QStringLiteral(" WHERE IDMOVTOCC=")
                                                + QString::number(id) + QStringLiteral(" AND CONCILIADO=0"),
                                            &linhas);
            if (!executou || !c.errors().isEmpty()) {
                erro = c.errors().join(QStringLiteral(" "));
                GravaLog(QStringLiteral("FechaFatura - Erro: ") + erro);
                return FechamentoCC::Falhou;
            }
            if (linhas != 1)
                return FechamentoCC::JaFechados;
        }
        t.commit();
        return FechamentoCC::Fechados;
    } catch (const std::exception& e) {
        erro = DescricaoErro(e);
        GravaLog(QStringLiteral("FechaFatura - Erro: ") + erro);
    }
    return FechamentoCC::Falhou;
}

QString MensagemFechamentoCC(FechamentoCC resultado)
{
    switch (resultado) {
    case FechamentoCC::Fechados:
        break;
    case FechamentoCC::JaFechados:
        return QString::fromUtf8("Um dos movimentos marcados já foi fechado em outra fatura (ou excluído): "
                                 "nenhum movimento foi fechado.");
    case FechamentoCC::Alterados:
        return AvisoOutroUsuario(QString::fromUtf8("Um dos movimentos marcados foi alterado"),
                                 QString::fromUtf8("nenhum movimento foi fechado"));
    case FechamentoCC::ContratoAlterado:
        return AvisoOutroUsuario(QString::fromUtf8("O contrato desta fatura foi alterado ou excluído"),
                                 QString::fromUtf8("nenhum movimento foi fechado"));
    case FechamentoCC::Falhou:
        return QString::fromUtf8(" Não foi possível gravar os dados. ");
    }
    return {};
}

bool TemContaCorrente(long idEmpresa, bool* consultou)
{
    Consultou(consultou);
    if (idEmpresa <= 0)
        return false;
    bool tem = false;
    Consultou(consultou, ConsultaPrimeiraLinha(cnLocal,
                                               QStringLiteral("SELECT TIPO_CONTRATO FROM QVR_CONTRATOS  WHERE (IDEMPRESA_CONT = ") + QString::number(idEmpresa)
                                                   + QStringLiteral(")  AND TIPO_CONTRATO=1"),
                                               QStringLiteral("TemContaCorrente - Erro: "), [&](db::Recordset&) { tem = true; }));
    return tem;
}

void PreencheCboTipoMov(QWidget* form)
{
    auto* combo = form ? form->findChild<QComboBox*>(QStringLiteral("cboTipo")) : nullptr;
    if (!combo)
        return;
    combo->clear();
    AdicionaItem(combo, QString::fromUtf8("Débito"));
    AdicionaItem(combo, QString::fromUtf8("Crédito"));
}

void CopiaDadosEmpresa(QWidget* destino, QWidget* origem)
{
    if (!destino || !origem)
        return;
    for (const char* nome : {"txtNomeFantasia", "txtRazaoSocial", "txtTelefone", "txtFax", "txtCidade", "txtCNPJ", "txtIE"}) {
        auto* de = origem->findChild<QLineEdit*>(QString::fromLatin1(nome));
        auto* para = destino->findChild<QLineEdit*>(QString::fromLatin1(nome));
        if (de && para) {
            para->setText(de->text());
            // A box the ledger could not read is no more read in the movement editor.
            MarcaLeituraIncompleta(para, LeituraIncompleta(de), kLeituraDadosEmpresa);
        }
    }
}
