#include "portal/gateways/modDetalhesWeb.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/LeituraDigitada.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// The entries of a "NAME, ID" query by name; the fallback entry when nothing came back, and when the
// read failed, which `consultou` tells apart.
QVector<EntradaLista> leListaNomes(const QString& sql, const QString& textoLog, bool* consultou)
{
    QVector<EntradaLista> lista;
    const bool ok = ConsultaPrimeiraLinha(cnWeb, sql, textoLog, [&](db::Recordset& rs) {
        for (; !rs.eof(); rs.moveNext())
            lista.append({CampoLong(rs.field(1)), rs.field(0).toString()});
    });
    if (ok && lista.isEmpty())
        GravaLog(textoLog + QStringLiteral("nenhum registro encontrado"));
    if (!Consultou(consultou, ok) || lista.isEmpty())
        return {EntradaLista{}};
    return lista;
}

// A text value of the gateway statement: escaped, between apostrophes.
QString textoSQL(QString texto)
{
    return u'\'' + EscapaTextoSQL(texto) + u'\'';
}

QString bit(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// A contract date box: an empty one is no date (01/01/1900); nothing for a text that is no date, whose
// column is then left out (the window refuses it before it saves).
std::optional<QString> dataSQL(const QString& texto)
{
    if (TextoEmBranco(texto))
        return FormatDateSQL(rt::DateSerial(1900, 1, 1), intTipoBanco, true);
    const auto data = DataDigitada(texto);
    return data ? std::optional<QString>(FormatDateSQL(*data, intTipoBanco, true)) : std::nullopt;
}

// A whole number of the contract mirror (an empty box is 0); nothing for a text that is none.
std::optional<QString> inteiroSQL(const QString& texto)
{
    const auto v = InteiroDigitado(texto);
    return v ? std::optional<QString>(QString::number(*v)) : std::nullopt;
}

bool casaInteiro(const QString& texto, const QString& padrao)
{
    const QRegularExpression re(QRegularExpression::anchoredPattern(padrao));
    return re.match(texto).hasMatch();
}

} // namespace

QVector<EntradaLista> GetState(bool* consultou)
{
    return leListaNomes(QStringLiteral("select [Nome] as NAME, [Codigo] as ID from [dbo].[TbEstado] order by [Nome]"),
                        QStringLiteral("GetState - "), consultou);
}

QVector<EntradaLista> GetCities(long estado, bool* consultou)
{
    // The state code is a number: it is written as one, never as text.
    return leListaNomes(QStringLiteral("select [Nome] as NAME, [Codigo] as ID from [dbo].[TbMunicipio] where [Uf] = ") +
                            QString::number(estado) + QStringLiteral(" order by [Nome]"),
                        QStringLiteral("GetCities - "), consultou);
}

bool LeTiposSigfox(QVector<TipoSigfox>& tipos)
{
    tipos.clear();
    return ConsultaPrimeiraLinha(cnWeb, QStringLiteral("select id, tipo_contrato, cfg_string from dbo.TbSigfoxCfg;"),
                                 QStringLiteral("PreencheCbmSigfoxContrato - Erro: "), [&](db::Recordset& rs) {
                                     for (; !rs.eof(); rs.moveNext())
                                         tipos.append({CampoLong(rs.field(0)), rs.field(1).toString(),
                                                       rs.field(2).toString()});
                                 });
}

int BuscaIdSigfox(const QVector<TipoSigfox>& tipos, const QString& texto)
{
    const QString procurado = texto.trimmed();
    if (TextoEmBranco(procurado))
        return -1;
    for (int i = 0; i < tipos.size(); ++i)
        if (tipos[i].tipo.trimmed().compare(procurado, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool BuscaCfgSigfox(const QVector<TipoSigfox>& tipos, const QString& texto, QString& armazenado)
{
    armazenado.clear();
    const int i = BuscaIdSigfox(tipos, texto);
    if (i < 0)
        return false;
    armazenado = tipos[i].tipo;
    return true;
}

QString RetornaCodigoOperadora(const QString& nome)
{
    const QString n = nome.trimmed().toUpper();
    if (n == u"TIM")
        return QStringLiteral("3");
    if (n == u"CLARO")
        return QStringLiteral("5");
    if (n == u"VIVO")
        return QStringLiteral("10");
    if (n == u"OI")
        return QStringLiteral("31");
    return QStringLiteral("99");
}

long CodigoOperadoraDoSIM(const QString& sim)
{
    const QString par = sim.mid(4, 2);
    if (par.size() != 2 || !SoDigitos(par))
        return -1;
    return par.toLong();
}

int IndiceBloqueio(long bloqueio)
{
    if (bloqueio <= 0)
        return 0;
    for (int n = 0; n < 32; ++n)
        if (bloqueio & (1L << n))
            return n + 1;
    return 0;
}

long CodigoBloqueio(int indice)
{
    return indice < 1 ? 0 : (1L << (indice - 1));
}

double ValorNumerico(const QString& texto)
{
    return rt::Val(texto);
}

std::optional<long> ContagemPontos(const QString& texto)
{
    const auto v = InteiroDigitado(texto);
    if (!v)
        return std::nullopt;
    return qMax(*v, 0L);
}

long NumeroTelefoneGateway(const QString& texto)
{
    const QString t = texto.trimmed();
    if (TextoEmBranco(t))
        return 0;
    const double v = ValorNumerico(t);
    // NumeroTelefone is a 32-bit column: a mobile number with its area code does not fit and is kept
    // only in Linha_Tel_Gat.
    if (!(v < 2000000000.0) || v < -2147483648.0)
        return 0;
    return long(rt::Round(v));
}

bool TipoPontoOculto(const QVariant& tipo)
{
    if (tipo.isNull())
        return false;
    bool ok = false;
    const long t = long(tipo.toLongLong(&ok));
    if (!ok)
        return false;
    switch (t) {
    case 99: case 22111: case 22110: case 2210: case 2211: case 4310: case 4311: case 2213: case 8100: case 8200:
    case 8300:
        return true;
    default:
        return false;
    }
}

bool DataNaJanela(const QDateTime& data)
{
    if (!data.isValid())
        return false;
    const int ano = data.date().year();
    return ano > 2000 && ano < QDate::currentDate().year() + 5;
}

bool ValidaEmail(const QString& texto)
{
    return casaInteiro(texto, QStringLiteral("^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,}$"));
}

bool ValidaTelefone(const QString& texto)
{
    // \s is kept to the blank and tab of the old pattern engine (no other Unicode spaces).
    return casaInteiro(texto, QStringLiteral("^\\([1-9]{2}\\)[ \\t\\r\\n\\f\\v]9?[0-9]{4}\\-[0-9]{4,5}$"));
}

CampoInstalacao ValidaDadosInstalacao(const LocalInstalacao& local, QString& mensagem)
{
    const QString endereco = local.endereco.trimmed();
    mensagem.clear();
    auto falha = [&](CampoInstalacao campo, const char* texto) {
        mensagem = QString::fromUtf8(texto);
        return campo;
    };
    if (TextoEmBranco(endereco))
        return falha(ciEndereco, "O logradouro não pode ser vazio");
    if (endereco.size() < 3)
        return falha(ciEndereco, "O logradou não tem um nome válido");
    if (!casaInteiro(local.cep.trimmed(), QStringLiteral("[0-9][0-9][0-9][0-9][0-9]-[0-9][0-9][0-9]")))
        return falha(ciCEP, "O CEP não é válido");
    if (!ValidaEmail(local.email.trimmed()))
        return falha(ciEmail, "O endereço de email não é válido");
    if (TextoEmBranco(local.contato))
        return falha(ciContato, "O campo 'Contato' precisa conter uma valor");
    const QString fone = local.telefone.trimmed();
    if (TextoEmBranco(fone) || !ValidaTelefone(fone))
        return falha(ciTelefone,
                     "O campo 'Telefone' precisa conter uma valor. Ex.: (99) 9999-9999 ou (99) 99999-9999");
    if (TextoEmBranco(local.numero))
        return falha(ciNumero, "O número do endereço precisa conter uma valor.");
    if (local.indiceCidade < 1)
        return falha(ciCidade, "Escolha uma Cidade para salvar o registro.");
    if (local.indiceEstado < 1)
        return falha(ciEstado, "Escolha um Estado para salvar o registro.");
    return ciNenhum;
}

std::optional<long> DonoParaGravar(const GravacaoGateway& g)
{
    const GatewayCarregado& c = g.carregado;
    if (c.lido && c.dono && g.indiceDono == c.indiceDono)
        return *c.dono;
    if (!g.temDono)
        return std::nullopt;
    return g.codigoDono;
}

QList<ColunaRegistro> ColunasControllers(const GravacaoGateway& g)
{
    const GatewayCarregado& c = g.carregado;
    // The entry the load chose still stands for the stored value, even when it cannot show it whole.
    const bool mesmaOperadora = c.lido && c.operadora && g.indiceOperadora == c.indiceOperadora;
    const bool mesmoBloqueio = c.lido && g.indiceBloqueio == c.indiceBloqueio;
    const bool mesmoSigfox = c.lido && g.sigfoxMarcado == c.sigfoxMarcado && g.indiceSigfox == c.indiceSigfox;
    QList<ColunaRegistro> k{
        {QStringLiteral("NUMSERIE"), textoSQL(g.numSerie)},
        {QStringLiteral("MACADDRESS"), textoSQL(g.macAddress)},
        {QStringLiteral("VERSAO"), textoSQL(g.versao)},
        {QStringLiteral("OPERADORA"), mesmaOperadora ? QString::number(*c.operadora) : RetornaCodigoOperadora(g.operadora)},
    };
    if (g.gravaDeltaTempo)
        k.append({QStringLiteral("DELTATEMPO"), QString::number(g.deltaTempo)});
    k.append({QStringLiteral("BLOQUEIO"), QString::number(mesmoBloqueio ? c.bloqueio : CodigoBloqueio(g.indiceBloqueio))});
    k.append({QStringLiteral("PROGRAMACAO"), bit(g.programacao)});
    k.append({QStringLiteral("Linha_Tel_Gat"), textoSQL(g.telefone)});
    k.append({QStringLiteral("NumeroTelefone"), QString::number(NumeroTelefoneGateway(g.telefone))});
    k.append({QStringLiteral("Ende_Instalacao"), textoSQL(g.endereco)});
    k.append({QStringLiteral("Estado"), QString::number(g.estado)});
    k.append({QStringLiteral("Cidade"), QString::number(g.cidade)});
    k.append({QStringLiteral("Contato_Local"), textoSQL(g.contato)});
    k.append({QStringLiteral("Telefone_Contato"), textoSQL(g.foneContato)});
    k.append({QStringLiteral("Email_Contato"), textoSQL(g.email)});
    k.append({QStringLiteral("OBS_Contato"), textoSQL(g.obs)});
    k.append({QStringLiteral("NOMEALTERNATIVO"), textoSQL(g.nomeAlternativo)});
    // Without a chosen owner the stored one stays.
    if (const auto dono = DonoParaGravar(g))
        k.append({QStringLiteral("CODIGODONO"), QString::number(*dono)});
    k.append({QStringLiteral("Endereco_Numero"), textoSQL(g.numero)});
    k.append({QStringLiteral("CEP"), textoSQL(g.cep)});
    k.append({QStringLiteral("CT_Empresa"), textoSQL(g.cliente)});
    // A date box as the load left it may hide the stored date (none, or of 2000 or before) or its
    // time: the stored date stays.
    // A date, number or count that does not read is left out: the window refuses it before it saves.
    const auto coluna = [&k](const char* nome, const std::optional<QString>& valor) {
        if (valor)
            k.append({QLatin1String(nome), *valor});
    };
    if (!c.lido || g.inicio != c.inicio)
        coluna("CT_DataInicio", dataSQL(g.inicio));
    if (!c.lido || g.final_ != c.final_)
        coluna("CT_DataFinal", dataSQL(g.final_));
    coluna("CT_NumContratoQRN", inteiroSQL(g.numContrato));
    coluna("CT_NumAnexoQRN", inteiroSQL(g.numAnexo));
    coluna("CT_NumContratoCLI", inteiroSQL(g.numContratoFR));
    coluna("CT_NumAnexoCLI", inteiroSQL(g.numAnexoFR));
    k.append({QStringLiteral("CT_TipoContratoFR"), QString::number(g.tipoFR)});
    coluna("CT_DiasDemo", g.demo ? inteiroSQL(g.diasDemo) : std::optional<QString>(QStringLiteral("0")));
    // An untouched Sigfox choice keeps the stored type and its sync date, also a type the table
    // does not know (shown as none).
    if (!mesmoSigfox) {
        k.append({QStringLiteral("SIGFOX_CFG_CONTRATO"), SqlQuote(g.sigfox)});
        if (g.sigfox.isEmpty())
            k.append({QStringLiteral("SIGFOX_CFG_SYNC"), QStringLiteral("NULL")});
    }
    static const char* const kColunasPontos[6] = {"CT_Pts_Concessionaria", "CT_Pts_Setoriais", "CT_Pts_Virtuais",
                                                  "CT_Pts_Controle",       "CT_Pts_Utilidades", "CT_Pts_MercLivre"};
    for (int i = 0; i < 6; ++i)
        if (const auto n = ContagemPontos(g.pontos[i]))
            k.append({QLatin1String(kColunasPontos[i]), QString::number(*n)});
    return k;
}

QString MontaUpdateControllers(const GravacaoGateway& g, const InstantaneoRegistro* instantaneo)
{
    return SqlRegravaRegistro(QStringLiteral("dbo.CONTROLLERS"), ColunasControllers(g),
                              QStringLiteral("CONTROLLERID=") + QString::number(g.controllerId), instantaneo);
}

QList<ColunaRegistro> ColunasFlagsPonto(const FlagsPonto& f)
{
    return {{QStringLiteral("FILTRAPICOS"), bit(f.filtraPicos)},
            {QStringLiteral("PREENCHEBURACOS"), bit(f.preencheBuracos)},
            {QStringLiteral("PREENCHEPASSADO"), bit(f.preenchePassado)},
            {QStringLiteral("USAOCORRENCIAS"), bit(f.usaOcorrencias)}};
}

QString MontaUpdateDonoPontos(long controllerId)
{
    const QString gateway = QString::number(controllerId);
    return QStringLiteral("UPDATE SUBSTATIONS SET  CODIGODONO=(SELECT CODIGODONO FROM CONTROLLERS WHERE CONTROLLERID=") + gateway
        + QStringLiteral(") WHERE CONTROLLERID=") + gateway;
}
