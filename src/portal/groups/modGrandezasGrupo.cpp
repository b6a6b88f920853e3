#include "portal/groups/modGrandezasGrupo.h"

#include "core/files/modLog.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "core/text/modUtilitarios.h"
#include "customers/records/modCombosEmpresa.h"
#include "portal/services/modCombosPortal.h"
#include "portal/services/modGateways.h"

#include <QHash>

#include <algorithm>
#include <stdexcept>

namespace {

using G = GrandezasPontoGrupo;

// The quantities in money: the bills' values and the potential savings, last bill and next. Their sums
// are held to the cent.
double G::* const kEmDinheiro[] = {
    &G::ValorUltFatura,       &G::PotencialDemandaUlt,  &G::PotencialFPotUlt,       &G::PotencialTarifaUlt,
    &G::PotencialGeracaoUlt,  &G::PotencialICMSUlt,     &G::PotencialMercLivreUlt,  &G::ValorPrevisto,
    &G::PotencialDemandaProx, &G::PotencialFPotProx,    &G::PotencialTarifaProx,    &G::PotencialGeracaoProx,
    &G::PotencialICMSProx,    &G::PotencialMercLivreProx};
bool EmDinheiro(double G::* campo) { return std::find(std::begin(kEmDinheiro), std::end(kEmDinheiro), campo) != std::end(kEmDinheiro); }

// The summed quantities by code.
double G::* CampoSomado(long codigo)
{
    switch (codigo) {
    case 2020: return &G::ConsumoMedido1;
    case 2021: return &G::ConsumoMedido2;
    case 2024: return &G::ConsumoProjetado1;
    case 2025: return &G::ConsumoProjetado2;
    case 2026: return &G::ValorPrevisto;
    case 2027: return &G::PotencialDemandaProx;
    case 2028: return &G::PotencialFPotProx;
    case 2029: return &G::PotencialTarifaProx;
    case 2030: return &G::PotencialGeracaoProx;
    case 2031: return &G::PotencialICMSProx;
    case 2033: return &G::PotencialMercLivreProx;
    case 2036: return &G::DemandaPrevista1;
    case 2037: return &G::DemandaPrevista2;
    case 2041: return &G::ConsumoUltFatura1;
    case 2042: return &G::ConsumoUltFatura2;
    case 2043: return &G::ValorUltFatura;
    case 2044: return &G::PotencialDemandaUlt;
    case 2045: return &G::PotencialFPotUlt;
    case 2046: return &G::PotencialTarifaUlt;
    case 2047: return &G::PotencialGeracaoUlt;
    case 2048: return &G::PotencialICMSUlt;
    case 2050: return &G::PotencialMercLivreUlt;
    case 2053: return &G::DemandaUltFatura1;
    case 2054: return &G::DemandaUltFatura2;
    case 2055: return &G::ConsumoFPVespera;
    case 2056: return &G::ConsumoPVespera;
    case 2057: return &G::ConsumoFPMesAtual;
    case 2058: return &G::ConsumoPMesAtual;
    case 2059: return &G::DemandaFPMesAtual;
    case 2060: return &G::DemandaPMesAtual;
    case 2061: return &G::ConsumoFPMesAnterior;
    case 2062: return &G::ConsumoPMesAnterior;
    case 2063: return &G::ErrosMesAtual;
    case 2064: return &G::ErrosMesAnterior;
    default: return nullptr;
    }
}

double NumeroObrigatorio(const QVariant& valor, long codigo)
{
    bool ok = false;
    const double v = valor.isNull() ? 0 : valor.toDouble(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("valor inválido da grandeza %1").arg(codigo).toStdString());
    return v;
}

// A unit cost the portal gives as money per consumption unit (0 < v < 1) is kept per thousand.
void AplicaCustoUnitario(double& campo, const QVariant& valor)
{
    bool ok = false;
    const double v = valor.isNull() ? 0 : valor.toDouble(&ok);
    if (ok && v > 0 && v < 1)
        campo = v * 1000;
}

QString Zeros8(qlonglong n) { return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')); }

long LongDe(const QVariant& v)
{
    bool ok = false;
    const qlonglong n = v.isNull() ? 0 : v.toLongLong(&ok);
    if (!ok && !v.isNull())
        throw std::runtime_error("valor inválido de código");
    return long(n);
}

QString TextoDe(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// A city or a state as the database tells one from another: blanks around it and letter case do not
// count, accents do.
QString ChaveDeLugar(const QString& texto) { return rt::Trim(texto).toCaseFolded(); }

// A label that could not be read is no empty label: the load fails and says which.
void exigeRotulo(bool leu, const char* oQue, long id)
{
    if (!leu)
        throw std::runtime_error(QStringLiteral("%1 %2 não pôde ser lido").arg(QString::fromUtf8(oQue)).arg(id).toStdString());
}

} // namespace

QString RotuloPontoGrupo(const QVariant& nomeGateway, const QVariant& nomeAlternativo, const QVariant& nomePonto,
                         const QVariant& nomeFantasia)
{
    const QString alternativo = rt::Trim(TextoDe(nomeAlternativo));
    const QString gateway = alternativo.isEmpty() ? rt::Trim(TextoDe(nomeGateway)) : alternativo;
    const QString fantasia = rt::Trim(TextoDe(nomeFantasia));
    const QString ponto = fantasia.isEmpty() ? rt::Trim(TextoDe(nomePonto)) : fantasia;
    return gateway + QStringLiteral(" (") + ponto + u')';
}

bool TipoForaDoRelatorio(long tipo) { return tipo == 8000 || tipo == 8100 || tipo == 8200 || tipo == 8300; }

void LimpaGrandezasPonto(GrandezasPontoGrupo& registro)
{
    GrandezasPontoGrupo limpo;
    limpo.SubstationID = registro.SubstationID;
    limpo.Nome = registro.Nome;
    limpo.DataUltimaFatura = rt::DataHora(QDate(1900, 1, 1));
    registro = std::move(limpo);
}

QString SqlGrandezasOnLineDoGrupo(long idGrupo, int agrupamento)
{
    QString ordem;
    switch (agrupamento) {
    case agCidade: ordem = QStringLiteral(" ORDER BY ISNULL(Controllers.Cidade_Instalacao,'')"); break;
    case agEstado: ordem = QStringLiteral(" ORDER BY ISNULL(Controllers.Estado_Instalacao,'')"); break;
    case agRamoAtividade: ordem = QStringLiteral(" ORDER BY ISNULL(Substations.IdRamoAtividade,0)"); break;
    case agConcessionaria: ordem = QStringLiteral(" ORDER BY ISNULL(DetalhesPontoMedicao.ID_Concessionaria,0)"); break;
    case agModalidadeTarifaria: ordem = QStringLiteral(" ORDER BY ISNULL(DetalhesPontoMedicao.TipoTarifa,0)"); break;
    default: ordem = QStringLiteral(" ORDER BY Grupo.SubstationID"); break;
    }
    return QStringLiteral("SELECT Grupo.SubstationID, Controllers.Controllername, ") +
           QStringLiteral(" Substations.Substationname, Substations.NomeFantasia, ") +
           QStringLiteral(" GrandezasOnLine.IDGrandeza , GrandezasOnLine.Valor, ") +
           QStringLiteral(" Substations.SubstationType, ") + QStringLiteral(" ISNULL(Controllers.Cidade_Instalacao,''), ") +
           QStringLiteral(" ISNULL(Controllers.Estado_Instalacao,''), ") +
           QStringLiteral(" ISNULL(Substations.IdRamoAtividade,0),  ") +
           QStringLiteral(" ISNULL(DetalhesPontoMedicao.ID_Concessionaria,0), ") +
           QStringLiteral(" ISNULL(DetalhesPontoMedicao.TipoTarifa,0), ") + QStringLiteral(" CONTROLLERS.NOMEALTERNATIVO ") +
           QStringLiteral(" From Grupo, Substations, Controllers, GrandezasOnLine, DetalhesPontoMedicao ") +
           QStringLiteral(" WHERE GroupID=") + QString::number(idGrupo) +
           QStringLiteral(" AND Substations.Substationid=Grupo.Substationid ") +
           QStringLiteral(" AND Controllers.Controllerid=Substations.Controllerid ") +
           QStringLiteral(" AND GrandezasOnLine.IDSubstation=Grupo.Substationid ") +
           QStringLiteral(" AND DetalhesPontoMedicao.SubstationID=Grupo.Substationid ") + ordem;
}

void AplicaGrandeza(GrandezasPontoGrupo& r, long codigo, const QVariant& valor, int agrupamento)
{
    if (double G::* campo = CampoSomado(codigo)) {
        const double v = NumeroObrigatorio(valor, codigo);
        if (EmDinheiro(campo))
            r.*campo = ArredondaCentavos(r.*campo + v);
        else
            r.*campo += v;
        return;
    }
    switch (codigo) {
    case 2034:
        AplicaCustoUnitario(r.CustoUnitPrevisto, valor);
        break;
    case 2051:
        AplicaCustoUnitario(r.CustoUnitUltFatura, valor);
        break;
    case 2040:
        if (agrupamento == agPontoMedicao) {
            const auto minutos = rt::CLng(NumeroObrigatorio(valor, codigo));
            if (!minutos)
                throw std::runtime_error("data da última fatura fora do intervalo");
            r.DataUltimaFatura = AcertaDataHora(ConverteMinutosEmData(*minutos));
        }
        break;
    default:
        break;
    }
}

void CompletaLinhaGrupo(GrandezasPontoGrupo& r)
{
    const double consumoUlt = r.ConsumoUltFatura1 + r.ConsumoUltFatura2;
    if (consumoUlt > 0)
        r.CustoUnitUltFatura = r.ValorUltFatura * 1000 / consumoUlt;
    if (r.CustoUnitUltFatura > 1000)
        r.CustoUnitUltFatura = 0;
    const double consumoProx = r.ConsumoProjetado1 + r.ConsumoProjetado2;
    if (consumoProx > 0)
        r.CustoUnitPrevisto = r.ValorPrevisto * 1000 / consumoProx;
    if (r.CustoUnitPrevisto > 1000)
        r.CustoUnitPrevisto = 0;
}

void TotalizaGrupo(QVector<GrandezasPontoGrupo>& registros)
{
    if (registros.isEmpty())
        return;
    GrandezasPontoGrupo t;
    t.Nome = QStringLiteral("TOTAIS");
    LimpaGrandezasPonto(t);
    for (const GrandezasPontoGrupo& r : registros) {
        t.DemandaUltFatura1 += RetornaMaiorValor(r.DemandaUltFatura1, r.DemandaUltFatura2);
        t.ConsumoUltFatura1 += r.ConsumoUltFatura1 + r.ConsumoUltFatura2;
        t.DemandaPrevista1 += RetornaMaiorValor(r.DemandaPrevista1, r.DemandaPrevista2);
        t.ConsumoProjetado1 += r.ConsumoProjetado1 + r.ConsumoProjetado2;
        t.ConsumoMedido1 += r.ConsumoMedido1 + r.ConsumoMedido2;
        t.ConsumoFPVespera += r.ConsumoFPVespera;
        t.ConsumoPVespera += r.ConsumoPVespera;
        t.ConsumoFPMesAtual += r.ConsumoFPMesAtual;
        t.ConsumoPMesAtual += r.ConsumoPMesAtual;
        t.DemandaFPMesAtual += r.DemandaFPMesAtual;
        t.DemandaPMesAtual += r.DemandaPMesAtual;
        t.ErrosMesAtual += r.ErrosMesAtual;
        t.ConsumoFPMesAnterior += r.ConsumoFPMesAnterior;
        t.ConsumoPMesAnterior += r.ConsumoPMesAnterior;
        t.ErrosMesAnterior += r.ErrosMesAnterior;
        for (double G::* campo : kEmDinheiro)
            t.*campo = ArredondaCentavos(t.*campo + r.*campo);
    }
    t.CustoUnitUltFatura = -1;
    t.CustoUnitPrevisto = -1;
    registros.append(std::move(t));
}

int GrandezasOnLineDoGrupo(const db::ConnectionPtr& conexao, long idGrupo, int agrupamento,
                           QVector<GrandezasPontoGrupo>& registros, QString* erro)
{
    registros.clear();
    QVector<GrandezasPontoGrupo> novos;
    try {
        QVector<QVector<QVariant>> linhas;
        {
            auto rs = ConexaoAberta(conexao).openRecordset(SqlGrandezasOnLineDoGrupo(idGrupo, agrupamento));
            linhas = rs->getRows();
            rs->close();
        }
        // A record per key: a city or a state typed in another letter case or with blanks around it is
        // the same place, as the database compares it (it orders such rows as ties, in no set order), so
        // its rows all go to the record the key first opened.
        QHash<QString, int> registroDaChave;
        for (const QVector<QVariant>& linha : linhas) {
            if (TipoForaDoRelatorio(LongDe(linha.value(6))))
                continue;
            const long ponto = LongDe(linha.value(0));
            QString chave;
            switch (agrupamento) {
            case agCidade: chave = ChaveDeLugar(TextoDe(linha.value(7))); break;
            case agEstado: chave = ChaveDeLugar(TextoDe(linha.value(8))); break;
            case agRamoAtividade: chave = Zeros8(LongDe(linha.value(9))); break;
            case agConcessionaria: chave = Zeros8(LongDe(linha.value(10))); break;
            case agModalidadeTarifaria: chave = Zeros8(LongDe(linha.value(11))); break;
            default: chave = Zeros8(ponto); break;
            }
            auto registro = registroDaChave.constFind(chave);
            if (registro == registroDaChave.cend()) {
                GrandezasPontoGrupo r;
                LimpaGrandezasPonto(r);
                switch (agrupamento) {
                case agCidade: r.Nome = rt::Trim(TextoDe(linha.value(7))); break;
                case agEstado: r.Nome = rt::Trim(TextoDe(linha.value(8))); break;
                case agRamoAtividade: {
                    bool leu = true;
                    const long ramo = LongDe(linha.value(9));
                    r.Nome = RetornaRamoAtividade(ramo, &leu);
                    exigeRotulo(leu, "o ramo de atividade", ramo);
                    break;
                }
                case agConcessionaria: {
                    bool leu = true;
                    const long concessionaria = LongDe(linha.value(10));
                    r.Nome = RetornaNomeConcessionaria(concessionaria, &leu);
                    exigeRotulo(leu, "a concessionária", concessionaria);
                    break;
                }
                case agModalidadeTarifaria: r.Nome = RetornaTipoTarifa(LongDe(linha.value(11))); break;
                default:
                    r.SubstationID = ponto;
                    r.Nome = RotuloPontoGrupo(linha.value(1), linha.value(12), linha.value(2), linha.value(3));
                    break;
                }
                novos.append(std::move(r));
                registro = registroDaChave.insert(chave, int(novos.size()) - 1);
            }
            AplicaGrandeza(novos[*registro], LongDe(linha.value(4)), linha.value(5), agrupamento);
        }
        // The unit costs come from each record's sums, once all its rows are in.
        for (GrandezasPontoGrupo& r : novos)
            CompletaLinhaGrupo(r);
        TotalizaGrupo(novos);
    } catch (const std::exception& e) {
        const QString descricao = DescricaoErro(e);
        GravaLog(QStringLiteral("frmGrupoKPZ.GrandezasOnLineDoGrupo - Erro: ") + descricao);
        if (erro)
            *erro = descricao;
        return -1;
    }
    registros = std::move(novos);
    return int(registros.size());
}
