#include "production/modImplantacoes.h"

#include "contracts/registry/LinhaContrato.h"
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/db/ProcedureRegistry.h"
#include "core/db/Recordset.h"
#include "core/files/modLog.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/modAguarde.h"
#include "core/text/modLiterais.h"
#include "core/text/Runtime.h"
#include "portal/services/modGateways.h"
#include "portal/services/modPontosMedicao.h"

#include <stdexcept>

namespace {

const QStringList kNomesColunas = {
    QStringLiteral("NUM_CONTRATO_CONT"), QStringLiteral("NUM_ANEXO_CONT"), QStringLiteral("IDEMPRESA_CONT"),
    QStringLiteral("DATA_INICIO_CONT"), QStringLiteral("DATA_FINAL_CONT"), QStringLiteral("DATA_RESCISAO_CONT"),
    QStringLiteral("DESCRICAO_CONT"), QStringLiteral("ID_CONTRATO"), QStringLiteral("INDICE_REAJUSTE_CONT"),
    QStringLiteral("FREQUENCIA_REAJUSTE_CONT"), QStringLiteral("IDEMPRESA_INST"), QStringLiteral("CONTROLLERID"),
    QStringLiteral("TIPO_CONTRATO"), QStringLiteral("Modelo_Contrato"), QStringLiteral("TOTAL_MENSAL"),
    QStringLiteral("TOTAL_ADESAO"), QStringLiteral("Dias_Demonstracao"), QStringLiteral("TIPO_SERV_ITEM_1"),
    QStringLiteral("DATA_ENTREGA"), QStringLiteral("INSTALACAO_QVR"), QStringLiteral("KIT_STARTUP"),
    QStringLiteral("PROPRIEDADE_EQPTOS")};

const QString kColunasPendentes = QStringLiteral(
    "SELECT NUM_CONTRATO_CONT, NUM_ANEXO_CONT, IDEMPRESA_CONT, DATA_INICIO_CONT, DATA_FINAL_CONT, DATA_RESCISAO_CONT, "
    "DESCRICAO_CONT, ID_CONTRATO, INDICE_REAJUSTE_CONT, FREQUENCIA_REAJUSTE_CONT, IDEMPRESA_INST, CONTROLLERID, "
    "TIPO_CONTRATO, Modelo_Contrato, TOTAL_MENSAL, TOTAL_ADESAO, Dias_Demonstracao, TIPO_SERV_ITEM_1, DATA_ENTREGA, "
    "INSTALACAO_QVR, KIT_STARTUP, PROPRIEDADE_EQPTOS FROM QVR_CONTRATOS");

// The embedded engine's selection of pending implantations: contracts the company installs, not
// franchises, not rescinded. A real server runs its own procedure.
void implantacoesPendentes(db::ProcedureCall& call)
{
    call.setResult(call.connection().openRecordset(
        kColunasPendentes
        + QStringLiteral(" WHERE (INSTALACAO_QVR = 1) AND (TIPO_CONTRATO <> 1) AND "
                         "(DATA_RESCISAO_CONT IS NULL OR DATA_RESCISAO_CONT > GETDATE()) ORDER BY DATA_INICIO_CONT")));
}
const db::ProcedureRegistration registroImplantacoes("PR_IMPLATACOES_PENDENTES_LIST", implantacoesPendentes);

} // namespace

void AvaliaEtapaImplantacao(short kit, long gateway, short& etapa, bool* portalLido)
{
    if (gateway == 0) {
        etapa = kit != 0 ? eiSemGateway : eiKitStartup;
        return;
    }
    if (!cnWeb || !cnWeb->isOpen()) {
        if (portalLido)
            *portalLido = false;
        etapa = eiInstalacao;
        return;
    }
    // A test the portal could not answer grades the gateway as without the portal, and says so: never
    // "installed and validated" from a read that failed.
    bool leu = true;
    const long ponto = RetornaSubstationID(gateway, &leu);
    bool validado = false, online = false, ativo = false;
    if (leu && ponto > 0)
        validado = PontoValidado(ponto, &leu);
    if (leu && ponto > 0 && !validado)
        online = PontoOnLine(ponto, &leu);
    if (leu && online)
        ativo = PontoAtivo(ponto, &leu);
    if (!leu) {
        if (portalLido)
            *portalLido = false;
        etapa = eiInstalacao;
    } else if (ponto <= 0)
        etapa = eiInstalacao;
    else if (validado)
        etapa = eiConcluida;
    else if (online)
        etapa = ativo ? eiConcluida : eiBercario;
    else
        etapa = eiInstalacao;
}

ResultadoBuscaContratos BuscaContratosPendentes(long tipoLista, const QString& nomeLog)
{
    ResultadoBuscaContratos r;
    const bool implantacoes = tipoLista == 5;
    CursorAmpulheta ampulheta;
    // The wait box keeps the other windows (the console among them) from changing under the search.
    OperacaoLonga operacao(QString(), true);
    if (!operacao) {
        r.falhou = true;
        return r;
    }
    try {
        const QString sql = implantacoes
                                ? QStringLiteral(" EXEC PR_IMPLATACOES_PENDENTES_LIST ")
                                : kColunasPendentes
                                      + QStringLiteral(" WHERE (CONTROLLERID = 0) AND (TIPO_CONTRATO <> 1) "
                                                       " AND (TIPO_SERV_ESP = 0) AND (TIPO_SERV_ITEM_1 > 0) "
                                                       " AND (TIPO_SERV_ITEM_1 <= 8) ORDER BY DATA_INICIO_CONT ");
        auto rs = ConexaoAberta(cnLocal).openRecordset(sql);
        if (!rs)
            throw std::runtime_error("consulta recusada");
        // All rows at once: the grading below may take its time.
        const QVector<QVector<QVariant>> linhas = rs->getRows();
        rs->close();

        const qsizetype ultimo = linhas.size() - 1;
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            if (operacao.cancelada()) {
                r.linhas.clear();
                r.total = 0;
                r.cancelada = true;
                break;
            }
            MostraAndamento(QStringLiteral("Analisando contrato ") + QString::number(i) + u'/' + QString::number(ultimo));
            const QVector<QVariant>& v = linhas.at(i);
            auto nulo = [&](int c) { return c >= v.size() || v.at(c).isNull(); };
            auto data = [&](int c) { return nulo(c) ? QDateTime() : db::Field(kNomesColunas.value(c), v.at(c)).toDateTime(); };
            auto numero = [&](int c) -> long {
                if (nulo(c))
                    throw std::invalid_argument(kNomesColunas.value(c).toStdString());
                return long(db::Field(kNomesColunas.value(c), v.at(c)).toLong());
            };
            auto opcional = [&](int c) { return nulo(c) ? 0L : long(db::Field(kNomesColunas.value(c), v.at(c)).toLong()); };
            try {
                const QDateTime agora = rt::Now();
                const QDateTime rescisao = data(5);
                if (rescisao.isValid() && rescisao < agora.addMonths(1))
                    continue;
                if (!implantacoes && opcional(21) > 1)
                    continue;
                const QDateTime inicio = data(3);
                const long diasDemo = inicio.isValid() ? numero(16) : opcional(16);
                if (bolUsaPasseVip && diasDemo > 300)
                    continue;
                const short servico = short(numero(17));
                const QDateTime entrega = data(18);
                if (servico != 1 && entrega.isValid() && entrega < rt::Now())
                    continue;
                short etapa = 0;
                if (implantacoes) {
                    AvaliaEtapaImplantacao(short(numero(20)), numero(11), etapa, &r.portalLido);
                    if (etapa > eiBercario)
                        continue;
                }
                RegContratoLista reg;
                reg.idContrato = opcional(7);
                reg.numContrato = opcional(0);
                reg.numAnexo = opcional(1);
                reg.idEmpresa = numero(2);
                reg.idEmpresaInst = nulo(10) ? reg.idEmpresa : opcional(10);
                reg.descricao = nulo(6) ? QString() : v.at(6).toString();
                reg.dataInicio = inicio.isValid() ? inicio : rt::DataHora(QDate(1899, 12, 30));
                reg.dataFinal = data(4).isValid() ? data(4) : rt::DataHora(QDate(agora.date().year() + 1, 1, 1));
                reg.dataRescisao = rescisao.isValid() ? rescisao : rt::DataHora(QDate(agora.date().year() + 10, 1, 1));
                reg.indiceReajuste = short(opcional(8));
                reg.frequenciaReajuste = short(opcional(9));
                reg.idController = opcional(11);
                reg.tipoContrato = short(numero(12));
                reg.modeloContrato = numero(13);
                reg.tipoServItem1 = servico;
                reg.instalacaoQVR = opcional(19) == 1;
                reg.kitStartup = opcional(20) == 1;
                reg.etapa = etapa;
                if (nulo(15))
                    throw std::invalid_argument(kNomesColunas.value(15).toStdString());
                // The state rules of every contract list; their "monthly total" is this list's adhesion value.
                LinhaContrato estado;
                estado.DataFinal = reg.dataFinal;
                estado.DataRescisao = reg.dataRescisao;
                estado.TotalMensal = Trunca(db::Field(kNomesColunas.value(15), v.at(15)).toDouble(), 2);
                CalculaEstadoContrato(estado, rt::Now(), inicio, diasDemo);
                reg.estado = estado.Estado;
                reg.valorAdesao = estado.TotalMensal;
                if (reg.valorAdesao > 0)
                    r.total = ArredondaCentavos(r.total + reg.valorAdesao);
                r.linhas.append(reg);
            } catch (const std::invalid_argument& e) {
                // A contract with a Null where a number is needed cannot be graded: skipped, the others go on.
                GravaLog(nomeLog + QStringLiteral(".BuscaContratos - Erro: contrato ") + QString::number(opcional(0)) + u'/'
                         + QString::number(opcional(1)) + QStringLiteral(" sem valor em ") + QString::fromStdString(e.what()));
            }
        }
    } catch (const std::exception& e) {
        GravaLog(nomeLog + QStringLiteral(".BuscaContratos - Erro: ") + DescricaoErro(e));
        r.falhou = true;
    }
    return r;
}
