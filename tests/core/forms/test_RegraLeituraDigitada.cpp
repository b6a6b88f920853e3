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
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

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
    {"contracts/registry/frmListaContratos.cpp", "(BuscaListaContratos)", "the contract list's period filter"},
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
    {"customers/lookup/frmEtiqueta.cpp", "(GravaEmpresaDefault)",
     "the label window's sender key is read by its leading digits after a confirmation"},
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

// The code of a source file: comments blanked, string and character literals emptied, every line
// break kept so that positions keep their line.
QString codigoDe(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    enum { Codigo, Linha, Bloco, Texto, Caractere } estado = Codigo;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        const QChar p = i + 1 < texto.size() ? texto[i + 1] : QChar();
        switch (estado) {
        case Codigo:
            if (c == u'/' && p == u'/') {
                estado = Linha;
                r += u' ';
            } else if (c == u'/' && p == u'*') {
                estado = Bloco;
                r += u' ';
            } else if (c == u'"') {
                // A raw string literal is left whole: none of this program's holds code.
                estado = Texto;
                r += c;
            } else if (c == u'\'') {
                estado = Caractere;
                r += c;
            } else {
                r += c;
            }
            break;
        case Linha:
            if (c == u'\n') {
                estado = Codigo;
                r += c;
            }
            break;
        case Bloco:
            if (c == u'*' && p == u'/') {
                estado = Codigo;
                ++i;
            } else if (c == u'\n') {
                r += c;
            }
            break;
        case Texto:
        case Caractere:
            if (c == u'\\') {
                ++i;
            } else if ((estado == Texto && c == u'"') || (estado == Caractere && c == u'\'')) {
                r += c;
                estado = Codigo;
            } else if (c == u'\n') {
                r += c;
            }
            break;
        }
    }
    return r;
}

// What is written between the parenthesis at `abre` and its match.
QString entreParenteses(const QString& codigo, qsizetype abre)
{
    int nivel = 0;
    for (qsizetype i = abre; i < codigo.size(); ++i) {
        if (codigo[i] == u'(')
            ++nivel;
        else if (codigo[i] == u')' && --nivel == 0)
            return codigo.mid(abre + 1, i - abre - 1);
    }
    return codigo.mid(abre + 1);
}

// The arguments of an argument list, split at its own commas.
QStringList argumentos(const QString& lista)
{
    QStringList r;
    int nivel = 0;
    QString atual;
    for (const QChar c : lista) {
        if (c == u'(' || c == u'[' || c == u'{' || c == u'<')
            ++nivel;
        else if (c == u')' || c == u']' || c == u'}' || c == u'>')
            --nivel;
        if (c == u',' && nivel == 0) {
            r << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    if (!atual.trimmed().isEmpty())
        r << atual;
    return r;
}

// The expression a member call is made on: "m.captured(1)" before ".toInt(".
QString receptor(const QString& codigo, qsizetype ponto)
{
    qsizetype i = ponto;
    int nivel = 0;
    while (i > 0) {
        const QChar c = codigo[i - 1];
        if (c == u')' || c == u']')
            ++nivel;
        else if (nivel > 0 && (c == u'(' || c == u'['))
            --nivel;
        else if (nivel == 0 && c == u'>' && i >= 2 && codigo[i - 2] == u'-')
            --i;
        else if (nivel == 0 && !(c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u':'))
            break;
        --i;
    }
    return codigo.mid(i, ponto - i);
}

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

struct Funcao {
    QString arquivo; // under src/
    QString nome;
    QStringList parametros; // names of its text parameters, by position ("" for another type)
    QString corpo;          // its code, signature included
    int primeiraLinha = 0;  // 1-based line of the corpo's first line
};

// The functions of a file's code: a body opened by a "{" alone at the line's start and closed by a "}"
// at the line's start, with the signature above it; a function written on one line outside them too.
QList<Funcao> funcoesDe(const QString& arquivo, const QString& codigo)
{
    QList<Funcao> r;
    const QStringList linhas = codigo.split(u'\n');
    static const QRegularExpression umaLinha(QStringLiteral(R"(^\s*[\w:<>,*&~ ]+\(.*\)\s*(?:const\s*)?(?:override\s*)?(?:noexcept\s*)?\{.*\}\s*;?\s*$)"));
    int inicio = -1;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& l = linhas[i];
        if (inicio < 0 && l == u"{") {
            inicio = i;
            continue;
        }
        if (inicio < 0) {
            if (umaLinha.match(l).hasMatch()) {
                Funcao f;
                f.arquivo = arquivo;
                f.corpo = l;
                f.primeiraLinha = i + 1;
                r << f;
            }
            continue;
        }
        if (!l.startsWith(u'}'))
            continue;
        // The signature: the lines above the "{" up to one that ends a declaration or is empty.
        int s = inicio;
        while (s > 0) {
            const QString acima = linhas[s - 1].trimmed();
            if (acima.isEmpty() || acima.endsWith(u';') || acima.endsWith(u'}') || acima.endsWith(u'{') || acima.startsWith(u'#'))
                break;
            --s;
        }
        Funcao f;
        f.arquivo = arquivo;
        f.corpo = linhas.mid(s, i - s + 1).join(u'\n');
        f.primeiraLinha = s + 1;
        r << f;
        inicio = -1;
    }
    // Name and text parameters, from the signature (what comes before the body's first "{").
    static const QRegularExpression nome(QStringLiteral(R"(([A-Za-z_]\w*)\s*\($)"));
    static const QRegularExpression textoParam(QStringLiteral(R"(\b(?:QString|QStringView)\b[\s&*]*(\w+)\s*(?:=.*)?$)"));
    for (Funcao& f : r) {
        const qsizetype chave = f.corpo.indexOf(u'{');
        const QString assinatura = f.corpo.left(chave);
        const qsizetype abre = assinatura.indexOf(u'(');
        if (abre < 0)
            continue;
        const auto m = nome.match(assinatura.left(abre + 1));
        if (m.hasMatch())
            f.nome = m.captured(1);
        for (const QString& p : argumentos(entreParenteses(assinatura, abre))) {
            const auto t = textoParam.match(p.trimmed());
            f.parametros << (t.hasMatch() ? t.captured(1) : QString());
        }
    }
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
        R"(\b(openRecordset\w*|getRows|readAll|execute|ConsultaPrimeiraLinha|LeNumero|LeInteiro|LeData|LeDataOpcional)"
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

// The conversions of a control's text in one function.
QList<Conversao> conversoesDe(const Funcao& f, const QSet<QString>& nomes, const Membros& membros)
{
    QList<Conversao> r;
    const auto anota = [&](qsizetype pos) {
        const int linha = f.primeiraLinha + int(f.corpo.left(pos).count(u'\n'));
        const qsizetype ini = f.corpo.lastIndexOf(u'\n', pos) + 1;
        const qsizetype fim = f.corpo.indexOf(u'\n', pos);
        r << Conversao{f.arquivo,
                       f.arquivo + u':' + QString::number(linha) + QStringLiteral(" (") + f.nome + QStringLiteral("): ")
                           + f.corpo.mid(ini, fim < 0 ? -1 : fim - ini).trimmed()};
    };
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
QList<Conversao> conversoesSob(const QString& raiz, const QStringList& mecanismos)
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
    QList<Conversao> r;
    for (int i = 0; i < funcoes.size(); ++i) {
        Membros& m = membros[funcoes[i].arquivo];
        m.qualificados = &qualificados;
        r += conversoesDe(funcoes[i], nomes[i], m);
    }
    return r;
}

// The reading itself, and the number and date rules it rests on.
const QStringList kMecanismos = {QStringLiteral("core/forms/LeituraDigitada.cpp"), QStringLiteral("core/text/Runtime.cpp"),
                                 QStringLiteral("core/text/modLiterais.cpp")};

} // namespace

TEST(RegraLeituraDigitada, EveryControlsTextBecomesANumberOrDateOnlyThroughTheOneReading)
{
    const QString raiz = pastaFontes();
    ASSERT_TRUE(QFileInfo(raiz + QStringLiteral("/core/forms/LeituraDigitada.cpp")).exists()) << raiz.toStdString();
    QList<int> usadas;
    QStringList violacoes;
    for (const Conversao& c : conversoesSob(raiz, kMecanismos)) {
        const QString onde = c.texto.mid(c.texto.indexOf(u' '));
        bool isenta = false;
        for (int i = 0; i < int(std::size(kIsentas)); ++i) {
            if (c.arquivo == QLatin1String(kIsentas[i].arquivo) && onde.contains(QLatin1String(kIsentas[i].trecho))) {
                isenta = true;
                usadas << i;
            }
        }
        if (!isenta)
            violacoes << c.texto;
    }
    violacoes.removeDuplicates();
    EXPECT_TRUE(violacoes.isEmpty()) << violacoes.size()
                                     << " conversion(s) of a control's text outside the one reading "
                                        "(core/forms/LeituraDigitada.h):\n"
                                     << violacoes.join(u'\n').toStdString();
    for (int i = 0; i < int(std::size(kIsentas)); ++i)
        EXPECT_TRUE(usadas.contains(i)) << kIsentas[i].arquivo << " \"" << kIsentas[i].trecho
                                        << "\": listed as exempt, converts no control's text any more";
}
