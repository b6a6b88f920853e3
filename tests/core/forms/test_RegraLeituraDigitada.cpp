// One reading for every typed value: code under src/ turns a control's text (a box's, a combo's, a
// multi-line box's, a grid cell's, an input box's answer) into a number, a date or a register value
// only through core/forms/LeituraDigitada, which refuses what does not read instead of storing 0,
// 01/01/1900, today or the leading digits. The rule reads the sources: within each function it follows
// a control's text into the variables and members it is given to, and into the parameters of the
// functions it is handed to, and fails on any other conversion of it (the run time's CDbl, CDate,
// IsDate, IsNumeric, Val, CLng, CInt, LeNumeroDigitado, TextoParaNumero, TextoParaInteiro, QString's
// toInt and toDouble family, a date parsed from a string) and on a silent reading whose "no value" is
// turned into a default on the spot (`.value_or(...)`). The few places that may convert a control's
// text otherwise are listed below with their reasons; a listed place that no longer converts fails too.
#include "CodigoFonte.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A place that may convert a control's text otherwise: the conversions of a file under src/ whose line
// or function ("(name)") holds `trecho`.
struct Isenta {
    const char* arquivo;
    const char* trecho;
    const char* motivo;
};

const Isenta kIsentas[] = {
    // Search filters: what is typed chooses the rows a list shows; nothing is written from it.
    {"sales/frmOferta.cpp", "(cmdBusca_Click)", "the offer's company box: digits are the company's id, other text a name search"},
    {"customers/lookup/frmSearch.cpp", "(EscolheEmpresa)", "a company box's search: a number typed is the company's id"},
    {"customers/lookup/frmPesquisa.cpp", "(limites)", "the customer search's energy limits (an empty box is no limit)"},
    {"contracts/franchise/frmContratoAnexo.cpp", "(txtInstEmpresa_LostFocus)", "the installation company box: digits load that company"},
    {"billing/invoices/frmFaturamentoLote.cpp", "(cmdOK_Click)", "the batch billing screen's search by contract number"},
    {"production/modOrdemProducao.cpp", "(FiltroBuscaOrdemProducao)", "the production-order list's search (number, date or text)"},
    {"production/frmListAllOrdemProducao.cpp", "(NumeroOPDigitado)", "the production-order console's search by order number"},
    {"production/frmListAllOrdemProducao.cpp", "(AtualizaLista)", "the production-order console's date filter"},
    {"production/frmListAllOrdemProducao.cpp", "(Command1_Click)", "the production-order console's period filter"},
    {"service/frmSATs.cpp", "(BuscaSATs)", "the service-order list's search by number"},
    {"contracts/registry/frmListaContratos.cpp", "(NumeroContratoDigitado)", "the contract list's search by number"},
    {"portal/users/frmContratosWeb.cpp", "(SqlBuscaGateways)", "the portal contract view's search by gateway id"},
    {"portal/users/frmListaUsersKPZ.cpp", "(BuscaUsuarios)", "the portal user list's group filter"},
    {"portal/users/frmTarefasKPZ.cpp", "(FiltroPonto)", "the task list's point filter"},
    {"portal/points/modListaPontos.cpp", "(MontaBuscaPontos)", "the point list's search by id"},
    {"portal/gateways/modListaGateways.cpp", "(MontaSelecaoPortal)", "the gateway list's search by id"},
    {"portal/gateways/frmQueimados.cpp", "(MontaBuscaQueimados)", "the burnt-gateway list's search by id"},
    {"portal/gateways/frmLocalizaController.cpp", "(MontaBuscaControladores)", "the gateway picker's search by id"},
    // What is only shown: a box the program fills and the person does not type into, a link pointer,
    // a printout or a spreadsheet of what the window shows.
    {"billing/invoices/frmFatContrato.cpp", "(numeroInicialFC)",
     "contract and annex numbers as the ledger or the row wrote them (\"45/001\"): their leading number"},
    {"billing/invoices/frmFatContrato.cpp", "(linkNotaFiscal)", "whether the invoice number label shows the link pointer"},
    {"billing/invoices/modDetalhesFatura.cpp", "(numeroDF)", "the invoice details spreadsheet, made of the details text"},
    {"billing/invoices/modDetalhesFatura.cpp", "(inteiroDF)", "the invoice details spreadsheet, made of the details text"},
    {"billing/invoices/modDetalhesFatura.cpp", "(LeDetalhesFatura)", "the invoice details spreadsheet, made of the details text"},
    {"production/frmOrdemProducao.cpp", "txtNumOP", "the order's number, shown by the window (disabled), never typed"},
    {"service/frmOrdemServico.cpp", "TextoParaInteiro(txtNumero->text())", "the order's number, shown by the window, never typed"},
    {"service/frmOrdemServico.cpp", "rt::Val(txtContrato->text())", "the order's contract number, shown by the window, never typed"},
    {"contracts/franchise/frmContratoAnexo.cpp", "(imgBack_Click)", "the annex number the editor shows, for the previous annex"},
    {"contracts/franchise/frmContratoAnexo.cpp", "(imgNext_Click)", "the annex number the editor shows, for the next annex"},
    {"contracts/franchise/frmContratoAnexo.cpp", "(MontaAdendoContratual)", "the printed addendum, made of what the editor shows"},
    {"customers/lookup/frmEtiqueta.cpp", "(Copias)", "the copy count box is disabled: only its spinner writes it"},
    {"portal/gateways/modDetalhesWeb.cpp", "(ValorNumerico)",
     "the firmware version the gateway editor shows, and the number a gateway line's phone text begins with"},
    {"production/frmOrdemProducao.cpp", "rt::Val(linha)", "the number a gateway line's phone text begins with; the text is stored whole"},
    // Read by name at the action before these uses, or read as the window shows it after its save read it.
    {"contracts/registry/modTelaContrato.cpp", "(NumeroCaixaContrato)",
     "the contract editors' number of what they show (contract and annex numbers, totals) or of a box their "
     "save has read by name already (ValoresLegiveisContrato)"},
    {"contracts/registry/modTelaContrato.cpp", "(DataCaixaContrato)",
     "the contract editors' date of a box their save has read already (DatasContrato::podeGravar) or a "
     "dialog has (rescission, delivery)"},
    {"service/frmOrdemServico.cpp", "TextoParaNumero(txtValor->text())",
     "the service order's value, read by name (NumeroDaCaixa) at every action that writes it; the buttons' rules only look at it"},
    {"service/frmOrdemServico.cpp", "rt::CInt(",
     "the service order's priority, read whole by validaGravacao before every save"},
    // Readings the Parts ask for.
    {"production/frmOrdemProducao.cpp", "TextoParaInteiro(txtPrioridade->text())",
     "a production order's priority without a leading digit becomes 3"},
    {"core/forms/modFuncoesComuns.cpp", "(inteiroDaCaixa)",
     "a production order's priority without a leading digit becomes 3 (its other whole numbers are read whole)"},
};

// The places that may test a control's text for emptiness otherwise than through TextoEmBranco.
const Isenta kVaziosIsentos[] = {
    // A typed password (and the digest made of it) is taken exactly as typed.
    {"shell/frmMudaSenha.cpp", "txtSenhaNova", "a typed password is taken exactly as typed"},
    {"shell/frmBancoDados2.cpp", "txtWORD", "a typed password: a blank box keeps the one the file holds"},
    {"shell/frmUsuarios.cpp", "txtSenhaUsuario", "a typed password is taken exactly as typed"},
    {"shell/frmUsuarios.cpp", "senha.isEmpty()", "a typed password is taken exactly as typed"},
    {"shell/frmUsuarios.cpp", "digest.isEmpty()", "the digest of a typed password"},
    {"shell/frmPrimeiraExecucao.cpp", "senha.isEmpty()", "a typed password is taken exactly as typed"},
    {"shell/frmPrimeiraExecucao.cpp", "digest.isEmpty()", "the digest of a typed password"},
    {"shell/frmPrimeiraExecucao.cpp", "CriaInstalacaoInicial(usuario, senha", "the installation key the first start hands back"},
    {"shell/modLogin.cpp", "(senhaConfere)", "the digest of a typed password against the stored one"},
    {"portal/users/frmUsuariosKPZ.cpp", "senha.isEmpty()", "a typed password is taken exactly as typed"},
    {"portal/users/frmUsuariosKPZ.cpp", "digest.isEmpty()", "the digest of a typed password"},
    // What is made of the text, not the text itself.
    {"customers/records/frmEmpresas.cpp", "e->text()", "the text of a key pressed"},
    {"customers/records/frmEmpresasEdit.cpp", "e->text()", "the text of a key pressed"},
    {"production/frmBaixaOP.cpp", "(eventFilter)", "the text of a key pressed"},
    {"billing/invoices/frmFatContrato.cpp", "motivo.isEmpty()", "a message the save composed"},
    {"portal/points/frmParametros.cpp", "erro.isEmpty()", "a failure's description"},
    {"core/app/modExecucao.cpp", "a.limpo.isEmpty()", "a statement's text, which may hold a typed value: an empty statement is none"},
    {"core/files/modLog.cpp", "(GravaLog)", "a log line, which may name a typed value"},
    {"core/files/IniFile.cpp", "(WritePrivateProfileString)", "the INI file's own rules for keys and lines"},
    // A search filter: a number of blanks searches every offer's number, the other filters left aside.
    {"sales/modOfertas.cpp", "(MontaBuscaOfertas): if (!numero.isEmpty())", "a search filter whose blanks search every number"},
    // An input box whose empty answer is its Cancel: blanks typed there are an answer (they clear the code).
    {"billing/invoices/frmFatContrato.cpp", "resposta.isEmpty()", "the input box's Cancel; blanks typed clear the code"},
};

// This file's path as compiled: absolute, or (a compiler cache that rewrites paths) relative to the
// build folder, the one above the test program's.
QString pastaFontes()
{
    QString arquivo = QStringLiteral(__FILE__);
    if (QFileInfo(arquivo).isRelative())
        arquivo = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).dir().filePath(QStringLiteral("../") + arquivo);
    return QFileInfo(arquivo).absoluteDir().filePath(QStringLiteral("../../../src"));
}

using fonte::argumentos;
using fonte::codigoDe;
using fonte::entreParenteses;
using fonte::Funcao;
using fonte::funcoesDe;
using fonte::receptor;

// A control's text: what a person typed into the program. A label's is what the program wrote there.
const QRegularExpression& textoDeControle()
{
    static const QRegularExpression r(QStringLiteral(
        R"((?<![\w])(?!lbl|Label)(\w+)\s*(?:\[[^\]]*\]\s*)?(?:->|\.)\s*(?:text|currentText|displayText|toPlainText|textValue)\s*\(\s*\))"
        R"(|\bTexto\s*\(|\bInputBox\s*\()"));
    return r;
}

// A conversion of text into a number, a date or a register value outside the one reading.
const QRegularExpression& conversaoDeChamada()
{
    static const QRegularExpression r(QStringLiteral(
        R"(\b(rt::(?:CDbl|CDate|IsDate|IsNumeric|Val|CLng|CInt|LeDataHora)|TextoParaNumero|TextoParaInteiro|LeNumeroDigitado)"
        R"(|Q(?:Date|DateTime|Time)::fromString|std::sto(?:i|l|ll|ul|ull|f|d|ld)|ato[ifl]|strto(?:l|ll|ul|ull|d|f))\s*\()"));
    return r;
}
const QRegularExpression& conversaoDeMembro()
{
    static const QRegularExpression r(QStringLiteral(
        R"((?:\.|->)\s*(toInt|toUInt|toLong|toULong|toLongLong|toULongLong|toShort|toUShort|toDouble|toFloat)\s*\()"));
    return r;
}
// A silent reading whose "no value" becomes a default at once.
const QRegularExpression& leituraSilenciosa()
{
    static const QRegularExpression r(QStringLiteral(R"(\b(NumeroDigitado|InteiroDigitado|DataDigitada)\s*\()"));
    return r;
}

// Members holding a control's text: by their name within their file, and as "object.member" in every
// file (a record of what a window shows, handed to the unit that writes it).
struct Membros {
    QSet<QString> doArquivo;
    QSet<QString>* qualificados = nullptr;
};

bool mencionaAlgum(const QString& expressao, const QSet<QString>& nomes, const Membros& membros)
{
    // A member named after the text it was given, not a member function of the same name.
    static const QRegularExpression palavra(QStringLiteral(R"((->|\.)?\s*\b([A-Za-z_]\w*)\b(?!\s*\())"));
    static const QRegularExpression objeto(QStringLiteral(R"(([A-Za-z_]\w*)\s*$)"));
    for (auto it = palavra.globalMatch(expressao); it.hasNext();) {
        const auto m = it.next();
        const QString w = m.captured(2);
        if (m.captured(1).isEmpty()) {
            if (nomes.contains(w))
                return true;
            continue;
        }
        if (membros.doArquivo.contains(w))
            return true;
        const auto o = objeto.match(expressao.left(m.capturedStart()));
        if (o.hasMatch() && membros.qualificados && membros.qualificados->contains(o.captured(1) + u'.' + w))
            return true;
    }
    return false;
}

bool tocaTexto(const QString& expressao, const QSet<QString>& nomes, const Membros& membros)
{
    return textoDeControle().match(expressao).hasMatch() || mencionaAlgum(expressao, nomes, membros);
}

// The names a function's statements give a control's text to: locals, members ("x.y = ..."), the
// variable of a range-for over it, the text a box's leaving rule is handed; from the text parameters
// it was handed.
void propagaNoCorpo(const Funcao& f, QSet<QString>& nomes, Membros& membros)
{
    static const QRegularExpression atribuicao(QStringLiteral(
        R"((?:(\b[A-Za-z_]\w*)\s*(?:\.|->)\s*)?\b([A-Za-z_]\w*)\s*(?:\[[^\]]*\])?\s*(?:=(?!=)|\{(?=[^{}]*\}\s*;))([^;]*))"));
    // The text a box's leaving rule is handed.
    static const QRegularExpression reescreve(QStringLiteral(R"(\bReescreveAoSair\s*\([^,]*,\s*\[[^\]]*\]\s*\(\s*const\s+QString\s*&\s*(\w+)\s*\))"));
    static const QRegularExpression paraCada(QStringLiteral(R"(\bfor\s*\([^;:)]*\b([A-Za-z_]\w*)\s*:([^)]*)\))"));
    // What the database answers to a statement made of the text is no longer the text, nor is the value
    // a reading or a conversion made of it (a conversion is found where it is made).
    static const QRegularExpression banco(QStringLiteral(
        R"(\b(openRecordset\w*|openHeld|existsHeld|getRows|readAll|execute|ConsultaPrimeiraLinha|LeNumero|LeInteiro|LeData|LeDataOpcional)"
        R"(|NumeroDaCaixa|InteiroDaCaixa|DataDaCaixa|DataOpcionalDaCaixa|LeNumeroDigitado|NumeroDigitado|NumeroMostrado)"
        R"(|InteiroDigitado|DataDigitada)\b|\brt::(CDbl|CDate|Val|CLng|CInt)\b|\b(TextoParaNumero|TextoParaInteiro)\b)"
        R"(|(\.|->)\s*(toInt|toUInt|toLong|toULong|toLongLong|toULongLong|toShort|toUShort|toDouble|toFloat)\s*\()"));
    const qsizetype chave = f.corpo.indexOf(u'{');
    const QString corpo = chave < 0 ? f.corpo : f.corpo.mid(chave);
    for (auto it = reescreve.globalMatch(corpo); it.hasNext();)
        nomes.insert(it.next().captured(1));
    for (bool mudou = true; mudou;) {
        mudou = false;
        for (auto it = atribuicao.globalMatch(corpo); it.hasNext();) {
            const auto m = it.next();
            if (!tocaTexto(m.captured(3), nomes, membros) || banco.match(m.captured(3)).hasMatch())
                continue;
            if (m.captured(1).isEmpty()) {
                if (!nomes.contains(m.captured(2))) {
                    nomes.insert(m.captured(2));
                    mudou = true;
                }
                continue;
            }
            if (!membros.doArquivo.contains(m.captured(2))) {
                membros.doArquivo.insert(m.captured(2));
                mudou = true;
            }
            if (membros.qualificados)
                membros.qualificados->insert(m.captured(1) + u'.' + m.captured(2));
        }
        for (auto it = paraCada.globalMatch(corpo); it.hasNext();) {
            const auto m = it.next();
            if (tocaTexto(m.captured(2), nomes, membros) && !nomes.contains(m.captured(1))) {
                nomes.insert(m.captured(1));
                mudou = true;
            }
        }
    }
}

struct Conversao {
    QString arquivo; // under src/
    QString texto;   // "path:line (function): code"
};

// The place of a position in a function's code: "path:line (function): code".
Conversao lugarDe(const Funcao& f, qsizetype pos)
{
    const int linha = f.primeiraLinha + int(f.corpo.left(pos).count(u'\n'));
    const qsizetype ini = f.corpo.lastIndexOf(u'\n', pos) + 1;
    const qsizetype fim = f.corpo.indexOf(u'\n', pos);
    return Conversao{f.arquivo, f.arquivo + u':' + QString::number(linha) + QStringLiteral(" (") + f.nome + QStringLiteral("): ")
                                    + f.corpo.mid(ini, fim < 0 ? -1 : fim - ini).trimmed()};
}

// The conversions of a control's text in one function.
QList<Conversao> conversoesDe(const Funcao& f, const QSet<QString>& nomes, const Membros& membros)
{
    QList<Conversao> r;
    const auto anota = [&](qsizetype pos) { r << lugarDe(f, pos); };
    for (auto it = conversaoDeChamada().globalMatch(f.corpo); it.hasNext();) {
        const auto m = it.next();
        if (tocaTexto(entreParenteses(f.corpo, m.capturedEnd() - 1), nomes, membros))
            anota(m.capturedStart());
    }
    for (auto it = conversaoDeMembro().globalMatch(f.corpo); it.hasNext();) {
        const auto m = it.next();
        if (tocaTexto(receptor(f.corpo, m.capturedStart()), nomes, membros))
            anota(m.capturedStart());
    }
    static const QRegularExpression valorPadrao(QStringLiteral(R"(^\s*\.\s*value_or\s*\()"));
    for (auto it = leituraSilenciosa().globalMatch(f.corpo); it.hasNext();) {
        const auto m = it.next();
        const qsizetype abre = m.capturedEnd() - 1;
        const QString arg = entreParenteses(f.corpo, abre);
        if (tocaTexto(arg, nomes, membros) && valorPadrao.match(f.corpo.mid(abre + arg.size() + 2)).hasMatch())
            anota(m.capturedStart());
    }
    return r;
}

// Every conversion of a control's text under `raiz`, following the text into the parameters of the
// functions it is handed to (by position, by the function's name) until nothing more is handed on.
// Every function under `raiz` (but the mechanisms) with the names that hold a control's text in it,
// following the text into the parameters of the functions it is handed to (by position, by the
// function's name) until nothing more is handed on.
void percorreSob(const QString& raiz, const QStringList& mecanismos,
                 const std::function<void(const Funcao&, const QSet<QString>&, const Membros&)>& porFuncao)
{
    QList<Funcao> funcoes;
    QDirIterator it(raiz, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        const QString rel = QDir(raiz).relativeFilePath(caminho);
        if (mecanismos.contains(rel))
            continue;
        QFile arq(caminho);
        if (!arq.open(QIODevice::ReadOnly))
            continue;
        funcoes += funcoesDe(rel, codigoDe(QString::fromUtf8(arq.readAll())));
    }
    QHash<QString, QList<int>> porNome;
    for (int i = 0; i < funcoes.size(); ++i)
        if (!funcoes[i].nome.isEmpty())
            porNome[funcoes[i].nome] << i;

    // Names holding a control's text: per function; members by their name within a file, and as
    // "object.member" in every file (a record of what a window shows, handed to the unit that writes it).
    QList<QSet<QString>> nomes(funcoes.size());
    QHash<QString, Membros> membros;
    QSet<QString> qualificados;
    static const QRegularExpression chamada(QStringLiteral(R"(\b([A-Za-z_]\w*)\s*\()"));
    for (bool mudou = true; mudou;) {
        mudou = false;
        for (int i = 0; i < funcoes.size(); ++i) {
            const Funcao& f = funcoes[i];
            Membros& m = membros[f.arquivo];
            m.qualificados = &qualificados;
            const auto antes = std::make_tuple(nomes[i].size(), m.doArquivo.size(), qualificados.size());
            propagaNoCorpo(f, nomes[i], m);
            mudou |= antes != std::make_tuple(nomes[i].size(), m.doArquivo.size(), qualificados.size());
            // The text handed to another function of the program: its parameter in that position.
            const qsizetype chave = f.corpo.indexOf(u'{');
            const QString corpo = chave < 0 ? QString() : f.corpo.mid(chave);
            for (auto c = chamada.globalMatch(corpo); c.hasNext();) {
                const auto cm = c.next();
                const auto alvos = porNome.constFind(cm.captured(1));
                if (alvos == porNome.constEnd())
                    continue;
                const QStringList args = argumentos(entreParenteses(corpo, cm.capturedEnd() - 1));
                for (int a = 0; a < args.size(); ++a) {
                    if (!tocaTexto(args[a], nomes[i], m))
                        continue;
                    for (const int j : *alvos) {
                        if (a < funcoes[j].parametros.size() && !funcoes[j].parametros[a].isEmpty()
                            && !nomes[j].contains(funcoes[j].parametros[a])) {
                            nomes[j].insert(funcoes[j].parametros[a]);
                            mudou = true;
                        }
                    }
                }
            }
        }
    }
    for (int i = 0; i < funcoes.size(); ++i) {
        Membros& m = membros[funcoes[i].arquivo];
        m.qualificados = &qualificados;
        porFuncao(funcoes[i], nomes[i], m);
    }
}

QList<Conversao> conversoesSob(const QString& raiz, const QStringList& mecanismos)
{
    QList<Conversao> r;
    percorreSob(raiz, mecanismos, [&](const Funcao& f, const QSet<QString>& nomes, const Membros& m) { r += conversoesDe(f, nomes, m); });
    return r;
}

// The tests of a control's text for emptiness in one function: "x.isEmpty()", "x.isNull()",
// "x != QString()", "x.size() == 0", "rt::Len(x) == 0", whatever x does to the text first (trimmed,
// rt::Trim, ...).
QList<Conversao> vaziosDe(const Funcao& f, const QSet<QString>& nomes, const Membros& membros)
{
    QList<Conversao> r;
    const auto anota = [&](qsizetype pos) { r << lugarDe(f, pos); };
    // The operand written left of `pos`, over the blanks before it.
    const auto operando = [&](qsizetype pos) {
        while (pos > 0 && f.corpo[pos - 1].isSpace())
            --pos;
        return receptor(f.corpo, pos);
    };
    static const QRegularExpression vazio(QStringLiteral(R"((?:\.|->)\s*(?:isEmpty|isNull)\s*\(\s*\))"));
    static const QRegularExpression tamanho(QStringLiteral(R"((?:\.|->)\s*(?:size|length|count)\s*\(\s*\)\s*(?:==|!=|<=|<|>)\s*[01]\b)"));
    // A literal's text is gone from the code read, so an empty one is told only as "QString()".
    static const QRegularExpression textoVazio(QStringLiteral(R"((?:==|!=)\s*QString\s*\(\s*\))"));
    static const QRegularExpression len(QStringLiteral(R"(\brt::Len\s*\()"));
    static const QRegularExpression comparaZero(QStringLiteral(R"(^\s*(?:==|!=|<=|<|>)\s*[01]\b)"));
    for (const QRegularExpression* padrao : {&vazio, &tamanho, &textoVazio})
        for (auto it = padrao->globalMatch(f.corpo); it.hasNext();) {
            const auto m = it.next();
            if (tocaTexto(operando(m.capturedStart()), nomes, membros))
                anota(m.capturedStart());
        }
    for (auto it = len.globalMatch(f.corpo); it.hasNext();) {
        const auto m = it.next();
        const QString arg = entreParenteses(f.corpo, m.capturedEnd() - 1);
        if (tocaTexto(arg, nomes, membros) && comparaZero.match(f.corpo.mid(m.capturedEnd() + arg.size() + 1)).hasMatch())
            anota(m.capturedStart());
    }
    return r;
}

QList<Conversao> vaziosSob(const QString& raiz, const QStringList& mecanismos)
{
    QList<Conversao> r;
    percorreSob(raiz, mecanismos, [&](const Funcao& f, const QSet<QString>& nomes, const Membros& m) { r += vaziosDe(f, nomes, m); });
    return r;
}

// The reading itself, and the number and date rules it rests on.
const QStringList kMecanismos = {QStringLiteral("core/forms/LeituraDigitada.cpp"), QStringLiteral("core/text/Runtime.cpp"),
                                 QStringLiteral("core/text/modLiterais.cpp")};

// The places found that no exemption covers fail, and so does an exemption that covers none of them.
template <std::size_t N>
void confereIsentas(const QList<Conversao>& achadas, const Isenta (&isentas)[N], const char* oQue, const char* sobra)
{
    QList<std::size_t> usadas;
    QStringList violacoes;
    for (const Conversao& c : achadas) {
        const QString onde = c.texto.mid(c.texto.indexOf(u' '));
        bool isenta = false;
        for (std::size_t i = 0; i < N; ++i) {
            if (c.arquivo == QLatin1String(isentas[i].arquivo) && onde.contains(QLatin1String(isentas[i].trecho))) {
                isenta = true;
                usadas << i;
            }
        }
        if (!isenta)
            violacoes << c.texto;
    }
    violacoes.removeDuplicates();
    EXPECT_TRUE(violacoes.isEmpty()) << violacoes.size() << " " << oQue << " (core/forms/LeituraDigitada.h):\n"
                                     << violacoes.join(u'\n').toStdString();
    for (std::size_t i = 0; i < N; ++i)
        EXPECT_TRUE(usadas.contains(i)) << isentas[i].arquivo << " \"" << isentas[i].trecho << "\": listed as exempt, " << sobra;
}

} // namespace

TEST(RegraLeituraDigitada, EveryControlsTextBecomesANumberOrDateOnlyThroughTheOneReading)
{
    const QString raiz = pastaFontes();
    ASSERT_TRUE(QFileInfo(raiz + QStringLiteral("/core/forms/LeituraDigitada.cpp")).exists()) << raiz.toStdString();
    confereIsentas(conversoesSob(raiz, kMecanismos), kIsentas, "conversion(s) of a control's text outside the one reading",
                   "converts no control's text any more");
}

// One reading of blank text: code under src/ tells an empty text from what a person typed (a box's, a
// combo's, a multi-line box's, a grid cell's, an input box's answer, followed as above) only through
// TextoEmBranco, so that a text of blanks, tabs and line breaks is empty wherever an empty one is
// refused or skipped; a test of the text for emptiness any other way ("isEmpty()", "!= QString()",
// "size() == 0", whatever was done to the text first) fails, except in the places listed with their reasons.
TEST(RegraLeituraDigitada, EveryControlsTextIsFoundEmptyOnlyThroughTheOneReading)
{
    const QString raiz = pastaFontes();
    ASSERT_TRUE(QFileInfo(raiz + QStringLiteral("/core/forms/LeituraDigitada.cpp")).exists()) << raiz.toStdString();
    confereIsentas(vaziosSob(raiz, kMecanismos), kVaziosIsentos,
                   "test(s) of a control's text for emptiness outside the one reading (TextoEmBranco)",
                   "tests no control's text for emptiness any more");
}
