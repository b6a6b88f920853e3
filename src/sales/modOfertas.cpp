#include "sales/modOfertas.h"

#include "core/app/Globals.h"
#include "core/app/modEmail.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/LeituraDigitada.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"
#include "sales/modFiliaisProdutos.h"

#include <QLineEdit>
#include <QWidget>

namespace {

const QString kPrefixoOferta = QStringLiteral("M3.09.");
// Attempts at reserving a number before giving up: each failed one means another save took it.
constexpr int kTentativasNumeroOferta = 20;
const QString kQuebra = QStringLiteral("vbCrLf");

// The sequence written after the prefix of a number ("0042" -> 42); -1 when it holds no digits.
long sequenciaDoNumero(const QString& numero, const QString& prefixo)
{
    if (!numero.startsWith(prefixo))
        return -1;
    const QString resto = rt::Trim(numero.mid(prefixo.size()));
    if (resto.isEmpty() || !SoDigitos(resto))
        return -1;
    bool ok = false;
    const long n = resto.toLong(&ok);
    return ok ? n : -1;
}

long maiorSequencia(db::Connection& c, const QString& tabela, const QString& prefixo)
{
    auto rs = c.openRecordset(QStringLiteral("SELECT NumOferta FROM ") + tabela + QStringLiteral(" WHERE NumOferta LIKE ") +
                              SqlQuote(prefixo + QStringLiteral("%")));
    long maior = 0;
    for (; !rs->eof(); rs->moveNext())
        maior = qMax(maior, sequenciaDoNumero(rs->field(0).isNull() ? QString() : rs->field(0).value().toString(), prefixo));
    rs->close();
    return maior;
}

// First column of the first row as text, trimmed; "" when none or Null. Failures are logged.
QString primeiroTexto(const QString& sql, const QString& textoLog, int coluna, bool* consultou)
{
    QString r;
    Consultou(consultou, ConsultaPrimeiraLinha(cnLocal, sql, textoLog, [&](db::Recordset& rs) {
        const db::Field f = rs.field(coluna);
        if (!f.isNull())
            r = rt::Trim(f.value().toString());
    }));
    return r;
}

} // namespace

QStringList LegendasStatusOferta()
{
    return {QString::fromUtf8("Não enviada"), QString::fromUtf8("Em análise"), QStringLiteral("Fechada"),
            QStringLiteral("Perdida"),        QStringLiteral("Cancelada"),     QString::fromUtf8("Orç.apenas")};
}

QStringList LegendasModalidadeOferta() { return {QStringLiteral("Compra"), QString::fromUtf8("Orçamento")}; }

QStringList LegendasMeioEnvioOferta()
{
    return {QStringLiteral("Nenhum"), QStringLiteral("Email"), QString::fromUtf8("Em mãos"), QStringLiteral("Correio")};
}

QString TextoStatusListaOferta(int status)
{
    switch (status) {
    case soEmAnalise: return QString::fromUtf8("Em análise");
    case soFechada: return QStringLiteral("Fechada");
    case soPerdida: return QStringLiteral("Perdida");
    case soCancelada: return QStringLiteral("Cancelada");
    case soOrcamentoApenas: return QStringLiteral("Orçam.apenas");
    default: return QString::fromUtf8("Não enviada");
    }
}

QString NumeroProximaOferta(const QDateTime& data)
{
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        const QString prefixo = kPrefixoOferta + rt::Format(double(data.date().year() - 2000), u"00") +
                                QStringLiteral(".") + rt::Format(double(data.date().month()), u"00") +
                                QStringLiteral(".");
        // The month's sequence goes on from the highest number of that year and month, stored or
        // reserved; a new month (or year) starts at 1.
        long sequencia = qMax(maiorSequencia(c, kTabelaOfertas, prefixo),
                              maiorSequencia(c, QStringLiteral("QVR_NUMEROS_OFERTAS"), prefixo)) +
                         1;
        for (int i = 0; i < kTentativasNumeroOferta; ++i, ++sequencia) {
            const QString numero = prefixo + rt::Format(double(sequencia), u"0000");
            c.clearErrors();
            // The key refuses a number another save reserved first; the next one is tried then.
            if (c.execute(QStringLiteral("INSERT INTO QVR_NUMEROS_OFERTAS (NumOferta, DATA_RESERVA) VALUES (") +
                          SqlQuote(numero) + QStringLiteral(", ") + FormatDateSQL(data, intTipoBanco, true) +
                          QStringLiteral(")")))
                return numero;
        }
        GravaLog(QStringLiteral("NumeroProximaOferta - Erro: ") + c.errors().join(QLatin1Char(' ')));
    } catch (const std::exception& e) {
        // could not ask: "", which the offer's save refuses and tells.
        GravaLog(QStringLiteral("NumeroProximaOferta - Erro: ") + DescricaoErro(e));
    }
    return {};
}

QString ExtraiProximoEmail(QString& texto)
{
    texto = rt::LCase(rt::Trim(texto));
    const qsizetype p = texto.indexOf(u';');
    if (p < 0) {
        const QString tudo = texto;
        texto.clear();
        return tudo;
    }
    const QString primeiro = rt::Trim(texto.left(p));
    texto = rt::Trim(texto.mid(p + 1));
    return primeiro;
}

QString AdicionaEmail(const QString& texto, const QString& lista)
{
    if (!IsEmailAddress(texto))
        return lista;
    QString resto = texto;
    QString r = lista;
    while (!resto.isEmpty()) {
        const QString endereco = ExtraiProximoEmail(resto);
        // Compared whole with each address listed: one that is the tail of another ("ana@..." after
        // "joana@...") is another person.
        if (endereco.isEmpty() || EnderecosDaLista(r).contains(endereco))
            continue;
        if (rt::Trim(r).size() > 1)
            r += QStringLiteral("; ") + endereco;
        else
            r = endereco;
    }
    return r;
}

QString RetornaNomeAutor(long idAutor, bool* consultou)
{
    return rt::UCase(primeiroTexto(QStringLiteral("SELECT AUT_Nome FROM QVR_AUTORES ") + QStringLiteral(" WHERE IDAutor=") +
                                       QString::number(idAutor),
                                   QStringLiteral("RetornaNomeAutor - Erro: "), 0, consultou));
}

QString RetornaEmailAutor(long idAutor, bool* consultou)
{
    return rt::LCase(primeiroTexto(QStringLiteral("SELECT AUT_Email FROM QVR_AUTORES ") + QStringLiteral(" WHERE IDAutor=") +
                                       QString::number(idAutor),
                                   QStringLiteral("RetornaEmailAutor - Erro: "), 0, consultou));
}

QString RetornaEmailGerenteGrupo(long idEmpresa, bool* consultou)
{
    return rt::LCase(primeiroTexto(QStringLiteral("SELECT NomeGrupo, EmailGerenteGrupo ") +
                                       QStringLiteral(" FROM QVR_EMPRESAS, QVR_GRUPOS ") +
                                       QStringLiteral(" WHERE QVR_EMPRESAS.EMP_GRUPO=QVR_GRUPOS.IDGrupo ") +
                                       QStringLiteral(" AND QVR_EMPRESAS.IDEmpresa=") + QString::number(idEmpresa),
                                   QStringLiteral("RetornaEmailGerenteGrupo - Erro: "), 1, consultou));
}

QString DestinatariosOferta(long idProduto, long idFilial, long idEmpresa, double valor, bool* consultou)
{
    Consultou(consultou);
    QString produto;
    bool avisaFilial = false;
    BuscaEmailTipoProduto(idProduto, produto, avisaFilial);
    QString lista = AdicionaEmail(produto, QString());
    if (valor > 3999.0) {
        if (avisaFilial)
            lista = AdicionaEmail(RetornaEmailFilial(idFilial), lista);
        lista = AdicionaEmail(RetornaEmailGerenteGrupo(idEmpresa, consultou), lista);
    }
    return lista;
}

QVector<AvisoOferta> MontaAvisosOferta(const DadosAvisosOferta& d, bool* leuEnderecos)
{
    Consultou(leuEnderecos);
    bool leu = true;
    QVector<AvisoOferta> avisos;
    const QString numero = rt::Trim(d.numero);
    const QString empresa = rt::Trim(d.empresa);
    const QString usuario = rt::UCase(d.usuario);
    QString resumo = kQuebra + QStringLiteral("Numero     : ") + numero + kQuebra + QStringLiteral("Data       : ") +
                     rt::Format(d.agora, u"dd/mm/yyyy hh:mm") + kQuebra + QStringLiteral("Cliente    : ") + d.empresa +
                     kQuebra + QStringLiteral("Cidade     : ") + d.cidade + kQuebra + QStringLiteral("Contato    : ") +
                     d.contato + kQuebra + QStringLiteral("Valor      : R$ ") + d.valorTexto + kQuebra +
                     QStringLiteral("Produto    : ") + d.produto + kQuebra;
    if (!TextoEmBranco(d.projeto))
        resumo += QStringLiteral("Projeto    : ") + rt::Trim(d.projeto) + kQuebra;
    resumo += kQuebra + kQuebra;

    if (IsEmailAddress(d.emailDelegado))
        avisos.append({d.emailDelegado, QStringLiteral("Delegada oferta ") + numero + QStringLiteral(" - ") + empresa,
                       kQuebra + QString::fromUtf8(" A oferta abaixo foi delegada para você:") + kQuebra + resumo, QString()});

    QString corpo = resumo;
    if (!rt::Trim(d.pdfs).isEmpty() || (d.status > soNaoEnviada && d.statusAbertura == soNaoEnviada)) {
        corpo = kQuebra + usuario + QStringLiteral(" acaba de gerar a oferta abaixo:") + kQuebra + resumo;
        if (!rt::Trim(d.historico).isEmpty())
            corpo += QString::fromUtf8("Histórico da Oferta: ") + kQuebra + rt::Trim(d.historico) + kQuebra;
        corpo += kQuebra + kQuebra;
        const QString para = DestinatariosOferta(d.idProduto, d.idFilial, d.idEmpresa, d.valor, &leu);
        if (!leu)
            Consultou(leuEnderecos, false);
        if (IsEmailAddress(para))
            avisos.append({para, QStringLiteral("Gerada oferta ") + numero + QStringLiteral(" - ") + empresa, corpo,
                           rt::Trim(d.pdfs)});
    }

    if (d.status != d.statusAbertura && (d.status == soFechada || d.status == soPerdida)) {
        const bool ganha = d.status == soFechada;
        const QString para = DestinatariosOferta(d.idProduto, d.idFilial, d.idEmpresa, d.valor, &leu);
        if (!leu)
            Consultou(leuEnderecos, false);
        if (IsEmailAddress(para))
            avisos.append({para,
                           QStringLiteral("Oferta ") + (ganha ? QStringLiteral("GANHA:") : QStringLiteral("PERDIDA:")) +
                               numero + QStringLiteral(" - ") + empresa,
                           kQuebra + usuario + QStringLiteral(" acaba de reportar que ") +
                               (ganha ? QStringLiteral("GANHAMOS") : QStringLiteral("PERDEMOS")) +
                               QStringLiteral(" a oferta abaixo:") + kQuebra + corpo + kQuebra + kQuebra,
                           QString()});
    }
    return avisos;
}

void PeriodoOfertas(int periodo, long idEmpresa, const QDate& hoje, QDateTime& inicio, QDateTime& fim)
{
    const QDateTime dia = rt::DataHora(hoje);
    const QDateTime amanha = rt::DateAdd(u"d", 1, dia);
    const QDateTime primeiroDoMes = rt::DataHora(QDate(hoje.year(), hoje.month(), 1));
    if (idEmpresa >= 1) {
        inicio = rt::DateAdd(u"m", -60, dia);
        fim = amanha;
    } else {
        switch (periodo) {
        case 0:
            inicio = primeiroDoMes;
            fim = rt::DateAdd(u"m", 1, primeiroDoMes);
            break;
        case 1:
            inicio = rt::DateAdd(u"m", -1, primeiroDoMes);
            fim = primeiroDoMes;
            break;
        case 2:
            inicio = rt::DateAdd(u"m", -2, primeiroDoMes);
            fim = rt::DateAdd(u"m", -1, primeiroDoMes);
            break;
        default: {
            static const int meses[] = {3, 6, 12, 24, 36};
            const int i = periodo >= 3 && periodo <= 7 ? periodo - 3 : 1;
            inicio = rt::DateAdd(u"m", -meses[i], dia);
            fim = amanha;
        }
        }
    }
    inicio = SoData(inicio);
    // The window ends at the last second before the next boundary, not at the boundary itself.
    fim = rt::DateAdd(u"s", -1, SoData(fim));
}

QString MontaBuscaOfertas(const QString& numero, long filial, long produto, int status, long idEmpresa, long autor,
                          int periodo, const QDate& hoje)
{
    QString sql = QStringLiteral("SELECT IDOferta, NumOferta, TipoOferta, QVR_OFERTAS.IDEmpresa, ") +
                  QStringLiteral(" IDClienteFinal, QVR_OFERTAS.RamoAtividade, CanalVenda, QVR_OFERTAS.Estado, ") +
                  QStringLiteral(" NomeProjeto, DataPedido, DataEmissao, ValorOferta, TipoEnvio, IDAutor, ") +
                  QStringLiteral(" Status, DataUpdate, ValorNegociado, Observacao, EMP_NOMEFANTASIA, ") +
                  QStringLiteral(" Filial, TipoProduto, ID_Pessoa_Contato, IDCriadaPor, NumeroSO ") +
                  QStringLiteral(" FROM QVR_OFERTAS, QVR_EMPRESAS ") +
                  QStringLiteral(" WHERE QVR_EMPRESAS.IDEmpresa=QVR_OFERTAS.IDEmpresa ") +
                  QStringLiteral(" AND (VALOROFERTA>=0)");
    if (!numero.isEmpty())
        return sql + QStringLiteral(" AND (NUMOFERTA LIKE UPPER(") + SqlQuote(rt::Trim(numero) + QStringLiteral("%")) +
               QStringLiteral("))");
    if (filial > 0)
        sql += QStringLiteral(" AND (FILIAL = ") + QString::number(filial) + QStringLiteral(") ");
    if (produto > 0)
        sql += QStringLiteral(" AND (TIPOPRODUTO = ") + QString::number(produto) + QStringLiteral(") ");
    if (idEmpresa == 0 && status >= 0 && status <= soOrcamentoApenas)
        sql += QStringLiteral(" AND (STATUS=") + QString::number(status) + QStringLiteral(") ");
    if (idEmpresa > 0)
        sql += QStringLiteral(" AND (QVR_OFERTAS.IDEMPRESA=") + QString::number(idEmpresa) +
               QStringLiteral(" OR IDCLIENTEFINAL=") + QString::number(idEmpresa) + QStringLiteral(") ");
    if (autor > 0)
        sql += QStringLiteral(" AND (IDAUTOR=") + QString::number(autor) + QStringLiteral(") ");
    QDateTime inicio, fim;
    PeriodoOfertas(periodo, idEmpresa, hoje, inicio, fim);
    const QString coluna = status >= 1 && status <= 4 ? QStringLiteral("DATAEMISSAO") : QStringLiteral("DATAPEDIDO");
    sql += QStringLiteral(" AND ") + coluna + QStringLiteral(">=") + FormatDateSQL(inicio, intTipoBanco, true) +
           QStringLiteral(" AND ") + coluna + QStringLiteral("<=") + FormatDateSQL(fim, intTipoBanco, true);
    if (status == 1)
        sql += QStringLiteral(" ORDER BY DATAEMISSAO ");
    else if (status >= 2 && status <= 4)
        sql += QStringLiteral(" ORDER BY DATAUPDATE ");
    else
        sql += QStringLiteral(" ORDER BY DATAPEDIDO ");
    return sql;
}
