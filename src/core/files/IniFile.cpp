#include "core/files/IniFile.h"

#include "core/text/CodePage1252.h"

#include <QFile>
#include <QFileInfo>
#include <QVector>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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
    // Opened first and asked after: a file another program is replacing at this moment is the old one
    // or the new one, never missing (a separate existence check can answer "none" in between).
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_RDONLY | O_CLOEXEC);
    existe = fd >= 0 || errno != ENOENT;
    if (fd < 0)
        return !existe;
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    linhas = Divide(f.readAll());
    return true;
}

QByteArray Terminada(const QByteArray& bruto) { return bruto.endsWith('\n') ? bruto : bruto + "\r\n"; }

bool TemQuebra(const QString& s) { return s.contains(u'\r') || s.contains(u'\n'); }

// The new contents under a temporary name of this writer's own in the file's folder, given `modo`
// (and the owner and group when `dono` is set), flushed to disk and then renamed over the file: a
// reader finds the old file or the new one, never none nor half of one. False, with nothing left
// behind, when the folder takes no new file or the owner cannot be given.
bool Substitui(const QString& arquivo, const QByteArray& conteudo, mode_t modo, const struct stat* dono)
{
    const QByteArray destino = QFile::encodeName(arquivo);
    QByteArray temporario = destino + ".gravando-XXXXXX";
    const int fd = ::mkstemp(temporario.data());
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, modo) == 0 && (!dono || ::fchown(fd, dono->st_uid, dono->st_gid) == 0);
    for (qsizetype feito = 0; ok && feito < conteudo.size();) {
        const ssize_t n = ::write(fd, conteudo.constData() + feito, size_t(conteudo.size() - feito));
        ok = n > 0;
        feito += ok ? n : 0;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporario.constData(), destino.constData()) == 0;
    if (!ok)
        ::unlink(temporario.constData());
    return ok;
}

// A new file holds database credentials until its administrator says otherwise: its owner's only.
bool Cria(const QString& arquivo, const QByteArray& conteudo) { return Substitui(arquivo, conteudo, S_IRUSR | S_IWUSR, nullptr); }

// An existing file keeps what its administrator set: its permissions, its owner and its group (a
// settings file the staff group reads stays readable to the next account that starts). It is replaced
// whole by a new file given those, when this account may give them; otherwise (another account owns
// the file, or the folder takes no new file) it is rewritten where it lies, which keeps them as they are.
bool Regrava(const QString& arquivo, const QByteArray& conteudo)
{
    struct stat atual {};
    if (::stat(QFile::encodeName(arquivo).constData(), &atual) != 0)
        return false;
    if (Substitui(arquivo, conteudo, atual.st_mode & 07777, &atual))
        return true;
    // Written over the old contents first and cut to size after, so no moment leaves the file empty.
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    if (f.write(conteudo) != conteudo.size() || !f.resize(conteudo.size()) || !f.flush())
        return false;
    return ::fsync(f.handle()) == 0;
}

// The writers of the settings files of one folder, in every program, one at a time: a write reads the
// file, changes one key and puts the whole file back, so two at once would put back the value the
// other had just changed. Held on the folder itself, which leaves no file of its own behind.
class TravaGravacao {
public:
    explicit TravaGravacao(const QString& arquivo)
        : m_fd(::open(QFile::encodeName(QFileInfo(arquivo).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd >= 0)
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~TravaGravacao()
    {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    TravaGravacao(const TravaGravacao&) = delete;
    TravaGravacao& operator=(const TravaGravacao&) = delete;

private:
    int m_fd;
};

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

    const TravaGravacao trava(arquivo);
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
