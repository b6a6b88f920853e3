#include "core/files/IniFile.h"

#include "core/text/CodePage1252.h"

#include <QFile>
#include <QSaveFile>
#include <QVector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Tipo { Outra, Secao, Chave };

// One line of the file as it lies on disk (terminator included, so an untouched line is written back
// byte for byte) and what it means.
struct Linha {
    QByteArray bruto;
    Tipo tipo = Tipo::Outra;
    QString nome;  // section or key name, as spelled in the file
    QString valor; // a key's value without surrounding blanks
};

QByteArray SemTerminador(const QByteArray& bruto)
{
    QByteArray s = bruto;
    if (s.endsWith('\n'))
        s.chop(1);
    if (s.endsWith('\r'))
        s.chop(1);
    return s;
}

Linha Interpreta(const QByteArray& bruto)
{
    Linha l;
    l.bruto = bruto;
    const QString texto = FromAnsi(SemTerminador(bruto)).trimmed();
    if (texto.isEmpty() || texto.startsWith(u';'))
        return l;
    if (texto.startsWith(u'[')) {
        const qsizetype fim = texto.lastIndexOf(u']');
        l.tipo = Tipo::Secao;
        l.nome = (fim > 0 ? texto.mid(1, fim - 1) : texto.mid(1)).trimmed();
        return l;
    }
    l.tipo = Tipo::Chave;
    const qsizetype igual = texto.indexOf(u'=');
    if (igual < 0) {
        l.nome = texto;
    } else {
        l.nome = texto.left(igual).trimmed();
        l.valor = texto.mid(igual + 1).trimmed();
    }
    return l;
}

QVector<Linha> Divide(const QByteArray& conteudo)
{
    QVector<Linha> linhas;
    qsizetype inicio = 0;
    while (inicio < conteudo.size()) {
        qsizetype fim = conteudo.indexOf('\n', inicio);
        fim = fim < 0 ? conteudo.size() : fim + 1;
        linhas.append(Interpreta(conteudo.mid(inicio, fim - inicio)));
        inicio = fim;
    }
    return linhas;
}

bool MesmoNome(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Index of the first header of the section, or -1.
qsizetype AchaSecao(const QVector<Linha>& linhas, const QString& secao)
{
    for (qsizetype i = 0; i < linhas.size(); ++i)
        if (linhas[i].tipo == Tipo::Secao && MesmoNome(linhas[i].nome, secao))
            return i;
    return -1;
}

// One past the section's last line (the next header or the end of the file).
qsizetype FimSecao(const QVector<Linha>& linhas, qsizetype cabecalho)
{
    qsizetype i = cabecalho + 1;
    while (i < linhas.size() && linhas[i].tipo != Tipo::Secao)
        ++i;
    return i;
}

qsizetype AchaChave(const QVector<Linha>& linhas, qsizetype cabecalho, const QString& chave)
{
    const qsizetype fim = FimSecao(linhas, cabecalho);
    for (qsizetype i = cabecalho + 1; i < fim; ++i)
        if (linhas[i].tipo == Tipo::Chave && MesmoNome(linhas[i].nome, chave))
            return i;
    return -1;
}

bool Le(const QString& arquivo, QVector<Linha>& linhas, bool& existe)
{
    QFile f(arquivo);
    existe = f.exists();
    if (!existe)
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    linhas = Divide(f.readAll());
    return true;
}

QByteArray Terminada(const QByteArray& bruto) { return bruto.endsWith('\n') ? bruto : bruto + "\r\n"; }

bool TemQuebra(const QString& s) { return s.contains(u'\r') || s.contains(u'\n'); }

// A new file holds database credentials until its administrator says otherwise: its owner's only.
bool Cria(const QString& arquivo, const QByteArray& conteudo)
{
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(conteudo);
    return f.commit();
}

// An existing file keeps what its administrator set: its permissions, its owner and its group (a
// settings file the staff group reads stays readable to the next account that starts). It is replaced
// whole by a new file given those, when this account may give them; otherwise (another account owns
// the file, or the folder takes no new file) it is rewritten where it lies, which keeps them as they are.
bool Regrava(const QString& arquivo, const QByteArray& conteudo)
{
    struct stat atual {};
    if (::stat(QFile::encodeName(arquivo).constData(), &atual) != 0)
        return false;
    {
        QSaveFile f(arquivo);
        if (f.open(QIODevice::WriteOnly) && ::fchmod(f.handle(), atual.st_mode & 07777) == 0
            && ::fchown(f.handle(), atual.st_uid, atual.st_gid) == 0) {
            f.write(conteudo);
            return f.commit();
        }
    }
    // Written over the old contents first and cut to size after, so no moment leaves the file empty.
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    if (f.write(conteudo) != conteudo.size() || !f.resize(conteudo.size()) || !f.flush())
        return false;
    return ::fsync(f.handle()) == 0;
}

} // namespace

QString GetPrivateProfileString(const QString& secao, const QString& chave, const QString& padrao,
                                const QString& arquivo, int tamanhoBuffer)
{
    const qsizetype maximo = tamanhoBuffer > 0 ? tamanhoBuffer - 1 : 0;
    QString resultado = padrao;
    while (!resultado.isEmpty() && resultado.back().isSpace())
        resultado.chop(1);

    QVector<Linha> linhas;
    bool existe = false;
    if (Le(arquivo, linhas, existe) && existe) {
        const qsizetype s = AchaSecao(linhas, secao);
        const qsizetype k = s < 0 ? -1 : AchaChave(linhas, s, chave);
        if (k >= 0) {
            resultado = linhas[k].valor;
            if (resultado.size() >= 2 && (resultado.front() == u'"' || resultado.front() == u'\'')
                && resultado.back() == resultado.front())
                resultado = resultado.mid(1, resultado.size() - 2);
        }
    }
    return resultado.left(maximo);
}

bool WritePrivateProfileString(const QString& secao, const QString& chave, const QString& valor,
                               const QString& arquivo)
{
    if (TemQuebra(secao) || TemQuebra(chave) || TemQuebra(valor) || chave.trimmed().isEmpty())
        return false;

    QVector<Linha> linhas;
    bool existe = false;
    if (!Le(arquivo, linhas, existe))
        return false;

    QVector<QByteArray> saida;
    saida.reserve(linhas.size() + 3);
    for (const Linha& l : linhas)
        saida.append(l.bruto);

    const qsizetype s = AchaSecao(linhas, secao);
    const qsizetype k = s < 0 ? -1 : AchaChave(linhas, s, chave);
    if (k >= 0) {
        // Replaced in place; the key keeps the spelling it has in the file.
        const QByteArray& antigo = linhas[k].bruto;
        const QByteArray fim = antigo.endsWith("\r\n") ? QByteArray("\r\n")
                               : antigo.endsWith('\n') ? QByteArray("\n")
                                                       : QByteArray();
        saida[k] = ToAnsi(linhas[k].nome + u'=' + valor) + fim;
    } else if (s >= 0) {
        // After the section's last non-blank line, so the blank line before the next section stays.
        qsizetype depois = FimSecao(linhas, s);
        while (depois - 1 > s && linhas[depois - 1].tipo == Tipo::Outra
               && FromAnsi(SemTerminador(linhas[depois - 1].bruto)).trimmed().isEmpty())
            --depois;
        saida[depois - 1] = Terminada(saida[depois - 1]);
        saida.insert(depois, ToAnsi(chave + u'=' + valor) + "\r\n");
    } else {
        if (!saida.isEmpty()) {
            saida.last() = Terminada(saida.last());
            if (!SemTerminador(saida.last()).trimmed().isEmpty())
                saida.append("\r\n");
        }
        saida.append(ToAnsi(u'[' + secao + u']') + "\r\n");
        saida.append(ToAnsi(chave + u'=' + valor) + "\r\n");
    }

    QByteArray conteudo;
    for (const QByteArray& b : saida)
        conteudo += b;
    return existe ? Regrava(arquivo, conteudo) : Cria(arquivo, conteudo);
}
