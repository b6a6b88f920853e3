#include "customers/records/modValidacaoEmpresa.h"

#include "core/app/Globals.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/Mensagens.h"
#include "core/text/modLiterais.h"
#include "core/files/modLog.h"
#include "core/db/DbError.h"
#include "core/db/HeldRead.h"
#include "portal/services/modGateways.h"

#include "core/forms/ControlesTag.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QLineEdit>

namespace {

bool letraOuDigito(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'); }

// An alphanumeric CNPJ: 14 characters, or 15 with the leading zero of the stored layout; letters and
// digits before the two numeric check digits, at least one letter (a run of digits takes the numeric
// path, which judges any length).
bool cnpjAlfanumerico(const QString& t)
{
    const qsizetype n = t.size();
    if (n != 14 && !(n == 15 && t.front() == u'0'))
        return false;
    bool temLetra = false;
    for (qsizetype i = 0; i < n - 2; ++i) {
        if (!letraOuDigito(t[i]))
            return false;
        temLetra = temLetra || t[i].isLetter();
    }
    return temLetra && t[n - 2].isDigit() && t[n - 1].isDigit() && t[n - 2] <= u'9' && t[n - 1] <= u'9';
}

QString semSeparadores(QString t)
{
    t = RemoveTexto(t, QStringLiteral("."));
    t = RemoveTexto(t, QStringLiteral("/"));
    return RemoveTexto(t, QStringLiteral("-"));
}

// Modulo 11 over the base; each character counts as its code minus 48 (digits keep their value).
int digitoVerificador(const QString& base)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = base.size() - 1; i >= 0; --i) {
        soma += (base[i].unicode() - 48) * peso;
        ++peso;
        if (base.size() > 11 && peso > 9)
            peso = 2;
    }
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

// The number a group of characters forms: blanks ignored, digits read up to the first other
// character, 0 when there is none.
int numeroFormado(QStringView t)
{
    int n = 0;
    for (QChar c : t) {
        if (c == u' ')
            continue;
        if (c < u'0' || c > u'9')
            break;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

QString tiraBarrasIniciais(QString t)
{
    while (t.startsWith(u'/'))
        t.remove(0, 1);
    return t;
}

// Day or month: the first two characters form the number, or only the first when the second is
// "/"; both are consumed either way.
int leParteData(QString& t)
{
    const QString duas = t.left(2);
    const int n = (duas.size() == 2 && duas[1] == u'/') ? numeroFormado(duas.left(1)) : numeroFormado(duas);
    t = t.mid(2);
    return n;
}

} // namespace

QString RemoveTexto(QString texto, const QString& caractere)
{
    if (caractere.isEmpty())
        return texto;
    return texto.remove(caractere);
}

bool ValidaCNPJ_CPF(QString texto)
{
    texto = semSeparadores(texto).toUpper();
    QString base;
    if (SoDigitos(texto)) {
        if (texto.size() < 2) {
            GravaLog(QStringLiteral(" :: modFuncoesComuns :: ValidaCNPJ_CPF :: Erro: ") +
                     QStringLiteral("o número tem um só dígito"));
            return false;
        }
    } else if (!cnpjAlfanumerico(texto)) {
        return false;
    }
    base = texto.left(texto.size() - 2);
    const QString informados = texto.right(2);
    QString calculados;
    for (int i = 0; i < 2; ++i) {
        const int dv = digitoVerificador(base);
        base += QChar(u'0' + dv);
        calculados += QChar(u'0' + dv);
    }
    return calculados == informados;
}

QString FormataCNPJ(const QString& texto)
{
    QString t = semSeparadores(texto).toUpper();
    // Zeros in front beyond the fifteenth character carry nothing (they add nothing to the check
    // digits either); anything longer does not fit the stored layout.
    while (t.size() > 15 && t.startsWith(u'0'))
        t.remove(0, 1);
    if (TextoEmBranco(t) || t.size() > 15)
        return QString();
    t = t.rightJustified(15, u'0');
    return t.mid(0, 3) + u'.' + t.mid(3, 3) + u'.' + t.mid(6, 3) + u'/' + t.mid(9, 4) + u'-' + t.mid(13, 2);
}

bool SaiCaixaCNPJ(QLineEdit* txtCNPJ)
{
    if (TextoEmBranco(txtCNPJ->text()))
        return true;
    // A person's CPF (eleven digits) keeps its own layout: laid out as a CNPJ its check digits would
    // no longer agree and the company could never be saved.
    QString digitos = txtCNPJ->text();
    digitos.remove(u'.');
    digitos.remove(u'-');
    digitos.remove(u'/');
    digitos = digitos.trimmed();
    if (digitos.size() == 11 && SoDigitos(digitos) && ValidaCNPJ_CPF(digitos)) {
        txtCNPJ->setText(digitos.left(3) + u'.' + digitos.mid(3, 3) + u'.' + digitos.mid(6, 3) + u'-' + digitos.mid(9));
        return true;
    }
    const QString layout = ValidaCNPJ_CPF(txtCNPJ->text()) ? FormataCNPJ(txtCNPJ->text()) : QString();
    if (TextoEmBranco(layout)) {
        MsgBox(QStringLiteral(" CNPJ inválido, verifique! "), vbCritical);
        txtCNPJ->setSelection(0, int(txtCNPJ->text().size()));
        txtCNPJ->setFocus();
        return false;
    }
    txtCNPJ->setText(layout);
    return true;
}

long VerificaExistenciaCNPJ(const QString& cnpj, bool* consultou, long outraQue)
{
    Consultou(consultou);
    try {
        if (!cnLocal)
            throw db::DbError(QStringLiteral("sem conexão com o banco de dados"));
        // Held until the save's transaction ends: no other workstation stores this CNPJ in between.
        auto rs = db::openHeld(*cnLocal, QStringLiteral("QVR_EMPRESAS.IDEMPRESA"), QStringLiteral("QVR_EMPRESAS"),
                               QStringLiteral("QVR_EMPRESAS.EMP_CNPJ=") + SqlQuote(cnpj)
                                   + (outraQue > 0 ? QStringLiteral(" AND QVR_EMPRESAS.IDEMPRESA<>") + QString::number(outraQue)
                                                   : QString()));
        return rs->eof() ? 0 : long(rs->field(0).toLong());
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("VerificaExistenciaCNPJ - Erro: ") + QString::fromUtf8(e.what()));
        Consultou(consultou, false);
        return 0;
    }
}

QString MsgCNPJNaoVerificado()
{
    return QString::fromUtf8("Não foi possível verificar se já existe uma empresa com este CNPJ: a empresa não foi salva.");
}

bool CNPJValidoNaGravacao(QLineEdit* txtCNPJ)
{
    const QString cnpj = txtCNPJ->text();
    if (TextoEmBranco(cnpj) || ValidaCNPJ_CPF(cnpj))
        return true;
    RecusaCNPJ(txtCNPJ, QString::fromUtf8(" CNPJ inválido, verifique! "));
    return false;
}

QString CNPJTomadoNaGravacao(const QLineEdit* txtCNPJ, long idEmpresa)
{
    const QString cnpj = txtCNPJ->text();
    if (TextoEmBranco(cnpj))
        return {};
    // Any other company holding it, not only the first row read: with two holders, which one the
    // server reads first would decide whether the one being saved passes.
    bool leu = true;
    const long dono = VerificaExistenciaCNPJ(cnpj, &leu, idEmpresa);
    if (!leu)
        return MsgCNPJNaoVerificado();
    return dono > 0 ? QString::fromUtf8(" Já existe um empresa cadastrada com  este CNPJ! ") : QString();
}

void RecusaCNPJ(QLineEdit* txtCNPJ, const QString& recusa)
{
    MsgBox(recusa, vbCritical);
    txtCNPJ->setSelection(0, int(txtCNPJ->text().size()));
    txtCNPJ->setFocus();
}

void LimitaCaixasEmpresa(QWidget* form)
{
    // The characters each text column of QVR_EMPRESAS stores (db/business/QVR_EMPRESAS.sql).
    static const QHash<QString, int> kTamanhos = {
        {QStringLiteral("EMP_RAZAOSOCIAL"), 150},
        {QStringLiteral("EMP_NOMEFANTASIA"), 100},
        {QStringLiteral("EMP_CNPJ"), 20},
        {QStringLiteral("EMP_IE"), 30},
        {QStringLiteral("EMP_INSCMUNICIPAL"), 30},
        {QStringLiteral("EMP_TELEFONE"), 30},
        {QStringLiteral("EMP_FAX"), 30},
        {QStringLiteral("EMP_ENDERECO"), 150},
        {QStringLiteral("EMP_ENDERECONUMERO"), 20},
        {QStringLiteral("EMP_ENDERECOCOMPLEMENTO"), 60},
        {QStringLiteral("EMP_BAIRRO"), 60},
        {QStringLiteral("EMP_CIDADE"), 60},
        {QStringLiteral("EMP_CEP"), 10},
        {QStringLiteral("EMP_ENDECOBRANCA"), 150},
        {QStringLiteral("EMP_ENDECOBRANCANUMERO"), 20},
        {QStringLiteral("EMP_ENDECOBRANCACOMPLEMENTO"), 60},
        {QStringLiteral("EMP_BAIRROCOB"), 60},
        {QStringLiteral("EMP_CIDADECOB"), 60},
        {QStringLiteral("EMP_CEPCOB"), 10},
    };
    for (QWidget* w : Controles(form)) {
        const auto tamanho = kTamanhos.constFind(Tag(w).toUpper());
        if (auto* linha = qobject_cast<QLineEdit*>(w); linha && tamanho != kTamanhos.constEnd())
            linha->setMaxLength(*tamanho);
    }
}

QString FormataCEP(QString texto)
{
    texto = texto.trimmed();
    texto.remove(u'.');
    texto.remove(u'/');
    for (;;) {
        const qsizetype traco = texto.indexOf(u'-'); // 0-based: position 6 is index 5
        if (traco < 0) {
            const qsizetype n = texto.size();
            if (n == 0 || n == 5)
                break;
            if (n < 5) {
                texto.prepend(u'0');
                continue;
            }
            texto.insert(5, u'-');
            break;
        }
        if (traco == 5)
            break;
        if (traco > 5)
            texto.remove(0, 1);
        else
            texto.prepend(u'0');
    }
    return texto;
}

QString FormataTelefone(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.contains(u'R', Qt::CaseInsensitive) || t.startsWith(QStringLiteral("0800")))
        return t;
    QString d;
    for (QChar c : t)
        if (c >= u'0' && c <= u'9')
            d += c;
    if (d.startsWith(u'0'))
        d.remove(0, 1);
    switch (d.size()) {
    case 7:
        return QStringLiteral("(11) ") + d.mid(0, 3) + u'.' + d.mid(3);
    case 8:
        return QStringLiteral("(11) ") + d.mid(0, 4) + u'.' + d.mid(4);
    case 9:
        return u'(' + d.mid(0, 2) + QStringLiteral(") ") + d.mid(2, 3) + u'.' + d.mid(5);
    case 10:
        return u'(' + d.mid(0, 2) + QStringLiteral(") ") + d.mid(2, 4) + u'.' + d.mid(6);
    default:
        return t;
    }
}

QString FormataDataDigitada(const QString& texto)
{
    const QString aparado = texto.trimmed();
    if (aparado.isEmpty())
        return aparado;
    // Only digits and separators are laid out as a date: a letter ("3O/06/2026", "1e3") is a typing
    // error, left as typed for the save to refuse, never read as the date its digits would make.
    static const QRegularExpression soDigitosESeparadores(QStringLiteral("^[0-9./,\\-]+$"));
    if (!soDigitosESeparadores.match(aparado).hasMatch())
        return aparado;
    QString t = aparado;
    t.replace(u'.', u'/');
    t.replace(u',', u'/');
    t.replace(u'-', u'/');
    t = tiraBarrasIniciais(t);
    const int dia = leParteData(t);
    if (dia < 1 || dia > 31)
        return aparado;
    t = tiraBarrasIniciais(t);
    const int mes = leParteData(t);
    if (mes < 1 || mes > 12)
        return aparado;
    t.remove(u'/');
    int ano = numeroFormado(QStringView(t).left(4));
    if (ano <= 50)
        ano += 2000;
    else if (ano <= 99)
        ano += 1900;
    const QDate data(ano, mes, dia);
    if (!data.isValid())
        return aparado;
    return QStringLiteral("%1/%2/%3")
        .arg(dia, 2, 10, QChar(u'0'))
        .arg(mes, 2, 10, QChar(u'0'))
        .arg(ano, 4, 10, QChar(u'0'));
}
