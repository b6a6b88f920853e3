#include "portal/points/modImportaHistorico.h"

#include "core/app/modRegravacao.h"

#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/db/HeldRead.h"
#include "core/db/PreparedStatement.h"
#include "core/files/modLog.h"
#include "core/text/CodePage1252.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"
#include "portal/services/modTarefas.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace {

constexpr qint64 kSegundosDia = 86400;
constexpr int kCamposLinha = 6;

// A field of the file as the system's text rules read it. The file is in the Windows code page; the
// rules look only at digits, signs, separators and blanks, which are the same bytes in Latin-1, so
// widening each byte is enough (and costs no allocation for the short fields of these files).
class CampoTexto {
public:
    explicit CampoTexto(std::string_view bytes)
    {
        m_texto.resize(qsizetype(bytes.size()));
        for (std::size_t i = 0; i < bytes.size(); ++i)
            m_texto[qsizetype(i)] = char16_t(static_cast<unsigned char>(bytes[i]));
    }
    QStringView view() const { return QStringView(m_texto.constData(), m_texto.size()); }

private:
    QVarLengthArray<char16_t, 48> m_texto;
};

std::string_view semBrancos(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool comecaComAspas(std::string_view campo)
{
    campo = semBrancos(campo);
    return !campo.empty() && campo.front() == '"';
}

bool ehDigitoByte(char c) { return c >= '0' && c <= '9'; }

// A whole number as the codes, the type and the point are read: the leading decimal number of the
// field ("." as decimal point), rounded.
double valorDoCampo(std::string_view campo) { return rt::Round(rt::Val(CampoTexto(campo).view())); }

// Whether a field's whole number is one of the quantity codes (any size of number may stand there).
bool ehGrandezaImportavel(double valor) { return valor >= 0 && valor <= 99999 && GrandezaImportavel(long(valor)); }

// Digits only (a "+" before them allowed): the point id of a line.
bool inteiroPuro(std::string_view campo)
{
    campo = semBrancos(campo);
    if (!campo.empty() && campo.front() == '+')
        campo.remove_prefix(1);
    if (campo.empty())
        return false;
    for (char c : campo)
        if (!ehDigitoByte(c))
            return false;
    return true;
}

// Pulses whose "." is not a thousands separator ("12.15"): the regional rule would read it as 1215.
bool pontoDecimalAmbiguo(std::string_view campo)
{
    campo = semBrancos(campo);
    std::string_view inteira = campo.substr(0, campo.find(','));
    if (inteira.find('.') == std::string_view::npos)
        return false;
    if (!inteira.empty() && (inteira.front() == '+' || inteira.front() == '-'))
        inteira.remove_prefix(1);
    // Thousands: one to three digits, then groups of exactly three, each after a ".".
    std::size_t grupo = 0;
    bool primeiro = true;
    for (char c : inteira) {
        if (ehDigitoByte(c)) {
            ++grupo;
            continue;
        }
        if (c != '.')
            return false; // not a plain number: the number test decides
        if (grupo == 0 || (primeiro ? grupo > 3 : grupo != 3))
            return true;
        primeiro = false;
        grupo = 0;
    }
    return grupo != 3;
}

// The other separators a spreadsheet may have written.
char outroSeparador(std::string_view linha, char separador)
{
    for (char c : {';', ',', '\t', '|'})
        if (c != separador && linha.find(c) != std::string_view::npos)
            return c;
    return 0;
}

qint64 instanteIngenuo(const QDate& d, const QTime& t)
{
    return d.toJulianDay() * kSegundosDia + t.msecsSinceStartOfDay() / 1000;
}

qint64 diaDoInstante(qint64 instante)
{
    return instante >= 0 ? instante / kSegundosDia : -((-instante + kSegundosDia - 1) / kSegundosDia);
}

// The date and time as the file gives them (the run time's wall-clock value).
QDateTime deInstante(qint64 instante)
{
    const qint64 dia = diaDoInstante(instante);
    return rt::DataHora(QDate::fromJulianDay(dia), QTime::fromMSecsSinceStartOfDay(int((instante - dia * kSegundosDia) * 1000)));
}

char byteDoSeparador(QChar separador)
{
    const QByteArray b = ToAnsi(QString(separador));
    return b.isEmpty() ? ';' : b.at(0);
}

QString nomeSeparador(QChar c)
{
    return c == u'\t' ? QString::fromUtf8("tabulação") : u'"' + QString(c) + u'"';
}

} // namespace

bool GrandezaImportavel(long codigo)
{
    switch (codigo) {
    case 30: case 31: case 2131: case 2132: case 2133: case 2134: case 2135: case 2136: case 2144: case 2145:
        return true;
    default:
        return false;
    }
}

QDateTime LinhaHistorico::horario() const { return deInstante(instante); }

QString TextoMotivo(const LinhaIgnorada& linha, QChar separador)
{
    switch (linha.motivo) {
    case miDataForaDoFormato: return QString::fromUtf8("a data não está no formato dd/mm/aaaa hh:mm");
    case miSoHora: return QString::fromUtf8("a data não tem o dia, só a hora");
    case miOutroSeparador:
        return QString::fromUtf8("a linha não usa o separador %1, e sim %2")
            .arg(nomeSeparador(separador), nomeSeparador(QChar(linha.detalhe)));
    case miAspas: return QString::fromUtf8("campo entre aspas na coluna %1").arg(linha.detalhe);
    case miFaltaColuna:
        return QString::fromUtf8("a linha tem %1 coluna(s); são necessárias %2").arg(linha.detalhe).arg(kCamposLinha);
    case miGrandezaNaoNumero: return QString::fromUtf8("a grandeza (coluna 2) não é um número");
    case miPulsosNaoNumero: return QString::fromUtf8("os pulsos (coluna 4) não são um número");
    case miPulsosPontoDecimal:
        return QString::fromUtf8("os pulsos (coluna 4) têm ponto decimal; o separador decimal é a vírgula");
    case miPostoNaoNumero: return QString::fromUtf8("o posto tarifário (coluna 5) não é um número");
    case miTipoNaoNumero: return QString::fromUtf8("o tipo (coluna 6) não é um número");
    case miPontoNaoInteiro: return QString::fromUtf8("o ponto de medição (coluna 3) não é um número inteiro");
    }
    return QString();
}

namespace {

// The point as this login may write it: for a franchise's login, one of its own.
QString condicaoPontoDoLogin(long ponto)
{
    return QStringLiteral("SUBSTATIONID=") + QString::number(ponto) + QStringLiteral(" AND CODIGODONO=")
           + QString::number(lngCodigoDonoSessao);
}

} // namespace

Existencia PontoDoArquivoExiste(long ponto)
{
    if (lngCodigoDonoSessao <= 2)
        return ExistePontoMedicao(ponto);
    const QString sql = QStringLiteral("SELECT COUNT(SUBSTATIONID) AS NUMSUBS FROM SUBSTATIONS WHERE ") + condicaoPontoDoLogin(ponto);
    Existencia r = Existencia::Nao;
    const bool ok = ConsultaPrimeiraLinha(
        cnWeb, sql, QStringLiteral("frmImportaHistoricoDemandasXLS.PontoDoArquivoExiste - Erro: "),
        [&](db::Recordset& rs) {
            if (CampoLong(rs[QStringLiteral("NUMSUBS")]) >= 1)
                r = Existencia::Sim;
        },
        QStringLiteral(" - ") + sql);
    return ok ? r : Existencia::Desconhecida;
}

bool LeArquivoHistorico(const QString& caminho, QByteArray& bytes, QString& erro)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        erro = f.errorString();
        return false;
    }
    bytes = f.readAll();
    return true;
}

CargaHistorico CarregaHistorico(const QString& texto, QChar separador, const std::function<Existencia(long)>& existe)
{
    // Spreadsheets save their CSV in the Windows code page.
    return CarregaHistorico(ToAnsi(texto.startsWith(QChar(0xFEFF)) ? texto.mid(1) : texto), separador, existe);
}

CargaHistorico CarregaHistorico(const QByteArray& bytes, QChar separadorLido,
                                const std::function<Existencia(long)>& existe)
{
    CargaHistorico c;
    const char separador = byteDoSeparador(separadorLido);
    std::string_view arquivo(bytes.constData(), std::size_t(bytes.size()));
    // A file saved as UTF-8 may start with a byte-order mark, which is not part of its first line.
    if (arquivo.substr(0, 3) == std::string_view("\xEF\xBB\xBF", 3))
        arquivo.remove_prefix(3);
    c.linhasArquivo = int(bytes.count('\n')) + 1;
    c.linhas.reserve(c.linhasArquivo);
    const auto para = [&](const QString& motivo) {
        c.estado = CargaHistorico::Parada;
        c.mensagem = motivo;
        c.linhas.clear();
        c.ponto = 0;
        return c;
    };
    std::string semCR;
    std::size_t inicio = 0;
    for (qint32 numero = 1; inicio <= arquivo.size(); ++numero) {
        std::size_t fim = arquivo.find('\n', inicio);
        if (fim == std::string_view::npos)
            fim = arquivo.size();
        std::string_view linha = arquivo.substr(inicio, fim - inicio);
        inicio = fim + 1;
        // Carriage returns are dropped wherever they are; a line end CR LF costs no copy.
        while (!linha.empty() && linha.back() == '\r')
            linha.remove_suffix(1);
        if (linha.find('\r') != std::string_view::npos) {
            semCR.assign(linha);
            semCR.erase(std::remove(semCR.begin(), semCR.end(), '\r'), semCR.end());
            linha = semCR;
        }
        if (linha.empty())
            continue;
        ++c.linhasLidas;

        std::string_view campos[kCamposLinha];
        int numCampos = 0;
        {
            std::size_t p = 0;
            for (;;) {
                const std::size_t q = linha.find(separador, p);
                if (numCampos < kCamposLinha)
                    campos[numCampos] = linha.substr(p, q == std::string_view::npos ? std::string_view::npos : q - p);
                ++numCampos;
                if (q == std::string_view::npos)
                    break;
                p = q + 1;
            }
        }
        const auto ignora = [&](MotivoIgnorada motivo, int detalhe = 0) {
            c.ignoradas.append({numero, motivo, quint8(detalhe)});
        };
        // A test that fails because its column is missing or quoted says so.
        const auto falhaCampo = [&](int indice, MotivoIgnorada motivo) {
            if (indice >= numCampos)
                ignora(miFaltaColuna, numCampos);
            else if (comecaComAspas(campos[indice]))
                ignora(miAspas, indice + 1);
            else
                ignora(motivo);
        };

        // 1. The date and time of the interval.
        QDate dia;
        QTime hora;
        const CampoTexto data(campos[0]);
        if (!rt::LeDataHora(data.view(), dia, hora)) {
            const std::string_view t = semBrancos(campos[0]);
            if (t.empty() || (t.front() != '"' && !ehDigitoByte(t.front())))
                ++c.semDados; // a title or a comment
            else if (t.front() == '"')
                ignora(miAspas, 1);
            else if (const char outro = numCampos == 1 ? outroSeparador(linha, separador) : 0)
                ignora(miOutroSeparador, static_cast<unsigned char>(outro));
            else
                ignora(miDataForaDoFormato);
            continue;
        }
        if (dia == QDate(1899, 12, 30) && campos[0].find_first_of("/-.") == std::string_view::npos) {
            ignora(miSoHora);
            continue;
        }
        LinhaHistorico l;
        l.numero = numero;
        l.instante = instanteIngenuo(dia, hora);

        // 2. The quantity.
        if (numCampos < 2 || !rt::IsNumeric(CampoTexto(campos[1]).view())) {
            falhaCampo(1, miGrandezaNaoNumero);
            continue;
        }
        const double grandeza = valorDoCampo(campos[1]);
        if (!ehGrandezaImportavel(grandeza)) {
            ++c.semDados; // a quantity this import does not take, whatever the next column holds
            continue;
        }
        l.grandeza = qint32(grandeza);

        // 4. The pulses, by the regional rules; every readable value counts for the warnings.
        if (numCampos >= 4 && pontoDecimalAmbiguo(campos[3])) {
            ignora(miPulsosPontoDecimal);
            continue;
        }
        const auto pulsos = numCampos >= 4 ? rt::CDbl(CampoTexto(campos[3]).view()) : std::nullopt;
        if (!pulsos) {
            falhaCampo(3, miPulsosNaoNumero);
            continue;
        }
        l.pulsos = *pulsos;
        if (l.pulsos > 1800)
            c.pulsosAltos = true;
        if (l.pulsos - std::floor(l.pulsos) > 0.1)
            c.pulsosFracionados = true;

        // 5. The tariff post.
        if (numCampos < 5 || !rt::IsNumeric(CampoTexto(campos[4]).view())) {
            falhaCampo(4, miPostoNaoNumero);
            continue;
        }
        const double posto = valorDoCampo(campos[4]);
        if (posto > 9)
            return para(QString::fromUtf8("Posto tarifário inválido."));
        l.posto = qint16(std::max(posto, double(std::numeric_limits<qint16>::min())));

        // 6. The type.
        if (numCampos < 6 || !rt::IsNumeric(CampoTexto(campos[5]).view())) {
            falhaCampo(5, miTipoNaoNumero);
            continue;
        }
        if (valorDoCampo(campos[5]) != 6)
            return para(QString::fromUtf8("Tipo deferente de 6 (inválido)."));
        l.tipo = 6;

        // 3. The point: a field that names none stays in the preview and is not imported.
        if (comecaComAspas(campos[2])) {
            ignora(miAspas, 3);
            continue;
        }
        const double pontoLido = rt::Val(CampoTexto(campos[2]).view());
        if (pontoLido > 0) {
            if (!inteiroPuro(campos[2]) || pontoLido > double(std::numeric_limits<qint32>::max())) {
                ignora(miPontoNaoInteiro);
                continue;
            }
            const long ponto = long(pontoLido);
            if (c.ponto == 0) {
                switch (existe(ponto)) {
                case Existencia::Sim: c.ponto = ponto; break;
                case Existencia::Nao: return para(QString::fromUtf8("Ponto de medição não existe."));
                case Existencia::Desconhecida:
                    return para(QString::fromUtf8("Não foi possível verificar o ponto de medição no portal."));
                }
            } else if (ponto != c.ponto) {
                return para(QStringLiteral("SubstationID diferente na linha ") + QString::number(numero)
                            + QStringLiteral("."));
            }
            l.pontoLinha = qint32(ponto);
            l.pontoLido = pontoLido;
        } else {
            ++c.semPonto;
            const auto lido = rt::CDbl(CampoTexto(campos[2]).view());
            l.pontoLido = lido ? *lido : std::numeric_limits<double>::quiet_NaN();
        }
        c.maiorNumeroCampos = std::max(c.maiorNumeroCampos, numCampos);
        c.linhas.append(l);
    }
    return c;
}

QString ResumoCarga(const CargaHistorico& carga)
{
    const int aceitas = int(carga.linhas.size());
    QString r = QString::fromUtf8("Linhas lidas: %1  -  aceitas: %2  -  ignoradas: %3")
                    .arg(carga.linhasLidas)
                    .arg(aceitas)
                    .arg(carga.linhasLidas - aceitas);
    if (carga.semDados > 0)
        r += QString::fromUtf8(" (%1 sem dados de medição: títulos, comentários ou grandezas que não se importam)")
                 .arg(carga.semDados);
    if (carga.semPonto > 0)
        r += QString::fromUtf8("  -  %1 aceitas sem ponto de medição não serão importadas").arg(carga.semPonto);
    return r;
}

QString PorQueNenhumaLinha(const CargaHistorico& carga, QChar separador)
{
    const QString inicio = QString::fromUtf8("Nenhuma linha da planilha foi aceita: ");
    if (carga.linhasLidas == 0)
        return inicio + QString::fromUtf8("o arquivo está vazio.");
    if (carga.ignoradas.isEmpty())
        return inicio
               + QString::fromUtf8("nenhuma linha traz uma data dd/mm/aaaa seguida de uma grandeza importada (30, 31, "
                                   "2131 a 2136, 2144 ou 2145).");
    // The reason of most lines (the one met first when two tie), with its first line.
    struct Contagem {
        int vezes = 0;
        int primeira = 0; // index in `ignoradas`
    };
    QHash<int, Contagem> porMotivo;
    for (int i = 0; i < carga.ignoradas.size(); ++i) {
        Contagem& k = porMotivo[carga.ignoradas[i].motivo * 256 + carga.ignoradas[i].detalhe];
        if (k.vezes++ == 0)
            k.primeira = i;
    }
    Contagem escolhida;
    for (const Contagem& k : std::as_const(porMotivo))
        if (k.vezes > escolhida.vezes || (k.vezes == escolhida.vezes && k.primeira < escolhida.primeira))
            escolhida = k;
    const LinhaIgnorada& primeira = carga.ignoradas[escolhida.primeira];
    return inicio
           + QString::fromUtf8("%1 de %2 linhas foram ignoradas porque %3 (a primeira é a linha %4).")
                 .arg(escolhida.vezes)
                 .arg(carga.linhasLidas)
                 .arg(TextoMotivo(primeira, separador))
                 .arg(primeira.numero);
}

QDateTime InicioReconsolidacao(const QVector<LinhaHistorico>& linhas, long ponto)
{
    qint64 inicio = instanteIngenuo(QDate(QDate::currentDate().year() + 1, 1, 1), QTime(0, 0));
    for (const LinhaHistorico& l : linhas)
        if (l.pontoLinha == ponto && l.instante < inicio)
            inicio = diaDoInstante(l.instante) * kSegundosDia - 3 * 3600;
    return deInstante(inicio);
}

namespace {

// The rows of the portal a line of the point of the file would repeat: the point's rows from the file's
// first instant of the point to its last, both included; "" when the file has no line of the point.
QString ondeRepetidas(const CargaHistorico& carga)
{
    qint64 menor = std::numeric_limits<qint64>::max(), maior = std::numeric_limits<qint64>::min();
    for (const LinhaHistorico& l : carga.linhas)
        if (l.pontoLinha == carga.ponto) {
            menor = std::min(menor, l.instante);
            maior = std::max(maior, l.instante);
        }
    if (carga.ponto <= 0 || menor > maior)
        return {};
    return QStringLiteral("IDSUBSTATION=") + QString::number(carga.ponto) + QStringLiteral(" AND HORARIO>=")
           + FormatDateSQL(deInstante(menor), intTipoBanco, true) + QStringLiteral(" AND HORARIO<=")
           + FormatDateSQL(deInstante(maior), intTipoBanco, true);
}

// Takes the quantity and time of every row of `rs` (IDGRANDEZA, HORARIO) from the current one on.
void guardaGravadas(db::Recordset& rs, QSet<QPair<qint32, qint64>>& gravadas)
{
    for (; !rs.eof(); rs.moveNext()) {
        // The stored date and time as written, whether or not the machine's zone has them.
        const QDateTime h = rs.field(1).toDateTime();
        if (h.date().isValid() && h.time().isValid())
            gravadas.insert({qint32(CampoLong(rs.field(0))), instanteIngenuo(h.date(), h.time())});
    }
}

// The lines of the point of the file whose quantity and time are among `gravadas`.
long contaRepetidas(const CargaHistorico& carga, const QSet<QPair<qint32, qint64>>& gravadas)
{
    long quantas = 0;
    if (gravadas.isEmpty())
        return quantas;
    for (const LinhaHistorico& l : carga.linhas)
        if (l.pontoLinha == carga.ponto && gravadas.contains({l.grandeza, l.instante}))
            ++quantas;
    return quantas;
}

} // namespace

bool ContaJaImportadas(const CargaHistorico& carga, long& quantas, QString& erro)
{
    quantas = 0;
    const QString onde = ondeRepetidas(carga);
    if (onde.isEmpty())
        return true;
    QSet<QPair<qint32, qint64>> gravadas;
    const bool ok = ConsultaPrimeiraLinha(cnWeb, QStringLiteral("SELECT IDGRANDEZA, HORARIO FROM HISTORICODEMANDASUP WHERE ") + onde,
                                          QStringLiteral("frmImportaHistoricoDemandasXLS.ContaJaImportadas - Erro: "),
                                          [&](db::Recordset& rs) { guardaGravadas(rs, gravadas); });
    if (!ok) {
        erro = QString::fromUtf8("não foi possível ler os dados já importados deste ponto de medição no portal.");
        return false;
    }
    quantas = contaRepetidas(carga, gravadas);
    return true;
}

bool ImportaHistorico(const CargaHistorico& carga, int& importadas, QString& erro, long aceitas, long& repetidas)
{
    importadas = 0;
    repetidas = 0;
    if (carga.ponto <= 0) {
        erro = QString::fromUtf8("nenhuma linha da planilha indica o ponto de medição.");
        return false;
    }
    // Only the lines of the point of the file go in.
    QVector<const LinhaHistorico*> doPonto;
    doPonto.reserve(carga.linhas.size());
    for (const LinhaHistorico& l : carga.linhas)
        if (l.pontoLinha == carga.ponto)
            doPonto.append(&l);
    try {
        db::Connection& c = ConexaoAberta(cnWeb);
        db::Transaction t(c);
        // A point that passed to another owner since the load is no longer this franchise's to write into.
        if (lngCodigoDonoSessao > 2 && !RegistroExiste(c, QStringLiteral("SUBSTATIONS"), condicaoPontoDoLogin(carga.ponto))) {
            erro = RegistroExiste(c, QStringLiteral("SUBSTATIONS"), QStringLiteral("SUBSTATIONID=") + QString::number(carga.ponto))
                       ? AvisoOutroUsuario(QString::fromUtf8("O dono deste ponto de medição foi alterado"))
                       : AvisoRegistroExcluido(QString::fromUtf8("Este ponto de medição foi excluído"));
            GravaLog(QStringLiteral("frmImportaHistoricoDemandasXLS - ") + erro);
            return false;
        }
        // The repeats counted again in the transaction that writes, their rows held until it ends: rows
        // another workstation imported since the user was asked are not repeated unseen.
        if (const QString onde = ondeRepetidas(carga); !onde.isEmpty()) {
            QSet<QPair<qint32, qint64>> gravadas;
            guardaGravadas(*db::openHeld(c, QStringLiteral("IDGRANDEZA, HORARIO"), QStringLiteral("HISTORICODEMANDASUP"), onde), gravadas);
            repetidas = contaRepetidas(carga, gravadas);
            if (repetidas > aceitas)
                return false;
        }
        // One statement compiled once and run per row: a million rows cost what the database's
        // own writes cost, not the building and reading of a million statements' text.
        const auto insere = db::prepare(c, QStringLiteral("INSERT INTO HISTORICODEMANDASUP (IDSUBSTATION, IDGRANDEZA, ")
                                               + QStringLiteral(" HORARIO, VALOR, POSTOTARIFARIO, TIPO, RAW) VALUES ")
                                               + QStringLiteral("(?, ?, ?, ?, ?, ?, 0)"));
        if (!insere)
            throw db::DbError(c.errors().value(c.errors().size() - 1));
        QVariant valores[6] = {qlonglong(carga.ponto)};
        for (const LinhaHistorico* l : doPonto) {
            valores[1] = qlonglong(l->grandeza);
            valores[2] = l->horario();
            valores[3] = l->pulsos;
            valores[4] = qlonglong(l->posto);
            valores[5] = qlonglong(l->tipo);
            if (!insere->run(valores, 6))
                throw db::DbError(c.errors().value(c.errors().size() - 1));
        }
        // The task is written only while the point is there: rows of a point another workstation deleted
        // after the file was loaded would belong to no point.
        const ResultadoTarefa tarefa = MarcaTarefa(carga.ponto, QString(), InicioReconsolidacao(carga.linhas, carga.ponto),
                                                   etReconsolidaDesdeData, 1, 0, QString(), QString(), true);
        if (tarefa == ResultadoTarefa::SemPonto) {
            erro = AvisoRegistroExcluido(QString::fromUtf8("Este ponto de medição foi excluído"));
            GravaLog(QStringLiteral("frmImportaHistoricoDemandasXLS - ") + erro);
            return false;
        }
        if (tarefa != ResultadoTarefa::Inserida)
            throw db::DbError(QString::fromUtf8("a tarefa de reconsolidação não pôde ser agendada."));
        t.commit();
        importadas = int(doPonto.size());
        return true;
    } catch (const std::exception& e) {
        erro = DescricaoErro(e);
        GravaLog(QStringLiteral("frmImportaHistoricoDemandasXLS - Erro: ") + erro);
        return false;
    }
}
