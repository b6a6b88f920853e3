#include "shell/modMain.h"

#include "contracts/registry/modTiposServicos.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LacosDeEventos.h"
#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"
#include "core/app/modExecucao.h"
#include "core/text/modLiterais.h"
#include "core/files/modLog.h"
#include "shell/frmMenu.h"
#include "shell/frmPrimeiraExecucao.h"
#include "shell/modConexao.h"
#include "shell/modDireitos.h"
#include "shell/modExibeForm.h"
#include "shell/modINI.h"
#include "shell/modLogin.h"
#include "shell/modSistema.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <memory>
#include <stdexcept>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

bool g_encerrado = false;
std::unique_ptr<TravaExclusiva> g_trava;

// Failure of a step that the called procedures did not trap themselves: the failure path.
struct FalhaInicio : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void caminhoFalha(const QString& descricao)
{
    GravaLog(QStringLiteral("Main - Erro: ") + descricao);
    MsgBox(QString::fromUtf8("Não foi possível iniciar a aplicação !!!"), vbCritical + vbOKOnly);
    GravaLog(QString::fromUtf8("Gestrix: Não foi possível iniciar a aplicação."));
    EncerraPrograma();
}

// A start-up read that could not be made is never taken for the installation's answer (an
// installation without the ERP, without service types): the start stops, naming what could not be
// read. True when the read was made.
bool leuNoInicio(bool leu, const QString& oQue)
{
    if (leu)
        return true;
    GravaLog(QString::fromUtf8("Main - Erro: não foi possível ler ") + oQue);
    MsgBox(QString::fromUtf8("Não foi possível ler ") + oQue + QString::fromUtf8(" no banco de dados.") + QStringLiteral("\r")
               + QString::fromUtf8("O programa será encerrado; inicie-o de novo quando o banco de dados responder."),
           vbCritical + vbOKOnly);
    EncerraPrograma();
    return false;
}

bool outraCopiaRodando()
{
    g_trava = std::make_unique<TravaExclusiva>(CaminhoTravaInstancia());
    if (g_trava->obtida())
        return false;
    g_trava.reset();
    return true;
}

} // namespace

QString CaminhoTravaInstancia()
{
    // One copy per user and program folder: the lock lives in the user's own runtime folder (never
    // shared with other users), so a read-only program folder still works and a second copy
    // touches nothing of the program folder.
    const QByteArray chave =
        QCryptographicHash::hash(QDir(ProgramFolder()).absolutePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    QString pasta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (pasta.isEmpty())
        pasta = QDir::tempPath() + QStringLiteral("/qvr_gestrix-") + QString::number(::getuid());
    QDir().mkpath(pasta);
    return QDir(pasta).filePath(QStringLiteral("qvr_gestrix_") + QString::fromLatin1(chave) + QStringLiteral(".lock"));
}

TravaExclusiva::TravaExclusiva(const QString& caminho)
{
    const QByteArray nome = QFile::encodeName(caminho);
    m_fd = ::open(nome.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    m_impossivel = m_fd < 0;
    tentaDeNovo();
}

bool TravaExclusiva::tentaDeNovo()
{
    if (!m_obtida && !m_impossivel) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            m_obtida = true;
        else if (errno != EWOULDBLOCK && errno != EINTR)
            m_impossivel = true;
    }
    return m_obtida;
}

TravaExclusiva::~TravaExclusiva()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing the only descriptor releases the lock
}

QString PadraoPlanilhasMesAnterior(const QDate& hoje)
{
    const QDate d = hoje.addMonths(-1);
    return QStringLiteral("XLS_") + QString::number(d.year()).rightJustified(4, u'0') +
           QString::number(d.month()).rightJustified(2, u'0') + QStringLiteral("*.xls");
}

void ApagaPlanilhasMesAnterior(const QDate& hoje)
{
    QDir pasta(ProgramFolder());
    const QStringList nomes = pasta.entryList({PadraoPlanilhasMesAnterior(hoje)}, QDir::Files | QDir::Hidden);
    for (const QString& nome : nomes) {
        // The file pattern is not case-sensitive and matches the start of the name only.
        if (!pasta.remove(nome))
            throw std::runtime_error(("Permissão negada: " + pasta.filePath(nome)).toStdString());
    }
}

QString NormalizaPathOfertas(const QString& pasta)
{
    QString p = rt::Trim(pasta);
    if (p.isEmpty())
        p = QStringLiteral("P:\\");
    if (!p.endsWith(u'\\'))
        p += u'\\';
    return p;
}

bool LeDadosDoBanco(bool inicio)
{
    try {
        // 8.
        const QString chaveAcesso = LeIni(QString::fromLatin1(kSecaoUser), QString::fromLatin1(kChaveIDSistema),
                                          strArquivoINI);
        bool leu = true;
        BuscaDadosSistema(chaveAcesso, bolUsaPasseVip, lngConfiguracao, lngCodigoDonoSessao, strPathOfertas, &leu);
        if (!leuNoInicio(leu, QString::fromUtf8("a configuração desta instalação (QVR_GESTRIX)")))
            return false;
        if (lngConfiguracao < 0) {
            // Without the installation's key in the settings file no installation is found: say so.
            QString semChave;
            if (!TemChaveIni(kSecaoUser, kChaveIDSistema, strArquivoINI)) {
                GravaLog(QStringLiteral("Main - Erro: ") + strArquivoINI + QString::fromUtf8(" sem a chave IDSistema da seção [USER]"));
                semChave = QStringLiteral("\r") + QString::fromUtf8("O arquivo de configuração ")
                    + QDir::toNativeSeparators(strArquivoINI) + QString::fromUtf8(" não tem a chave IDSistema da seção [USER].");
            }
            MsgBox(QString::fromUtf8("Erro na configuração do sistema !!!") + semChave, vbCritical + vbOKOnly);
            EncerraPrograma();
            return false;
        }

        // 9.-10.
        strPathOfertas = NormalizaPathOfertas(strPathOfertas);
        GuardaDadosDaInstalacao(lngCodigoDonoSessao, strPathOfertas);
        bolERPBaaN = UsaBaaN(chaveAcesso, &leu);
        if (!leuNoInicio(leu, QString::fromUtf8("se esta instalação usa o ERP (QVR_GESTRIX.USA_ERPBAAN)")))
            return false;

        // 11.
        lngVersaoBanco = BuscaVersaoGestrix(&leu);
        if (!leuNoInicio(leu, QString::fromUtf8("a versão do banco de dados (QVR_GESTRIX.VERSAO_GESTRIX)")))
            return false;
        if (lngVersaoBanco == 0) {
            MsgBox(QString::fromUtf8("Não foi possível verificar a versão do seu sistema !!!") + QStringLiteral("\r") +
                       QString::fromUtf8("O programa será encerrado para que você possa atualizá-lo agora."),
                   vbExclamation + vbOKOnly);
            EncerraPrograma();
            return false;
        }

        // 12. A database older than the program gets the program's version in every older row;
        // lngVersaoBanco keeps the older value, which the first full-rights login reads to upgrade
        // the schema.
        lngVersaoPrograma = kVersaoPrograma;
        if (lngVersaoBanco < lngVersaoPrograma) {
            const QString versao = QString::number(lngVersaoPrograma);
            const QString sql = QStringLiteral("UPDATE QVR_GESTRIX SET ") + QStringLiteral(" VERSAO_GESTRIX=") + versao +
                                QStringLiteral(", ") + QStringLiteral(" DATA_RELEASE=") +
                                FormatDateSQL(rt::Now(), intTipoBanco, true) +
                                QStringLiteral(" WHERE VERSAO_GESTRIX<") + versao;
            if (!cnLocal || !ExecutaSQL(*cnLocal, sql)) {
                caminhoFalha(QString());
                return false;
            }
        }

        // 13. The portal, unless the installation has none. At the start a portal whose last opening failed
        // is tried again only when the person asks; on the databases chosen in "Bancos de Dados" it is
        // opened as the dialog's reconnection opens it.
        if (!VerificaConfiguracao(cfgBloqueiaZentrova)) {
            const QString ultima = rt::Trim(LeSecaoSQL(kChaveConexaoWeb));
            if (!inicio || rt::Val(ultima) != 0) {
                OpenDB_Web();
            } else if (MsgBox(QString::fromUtf8("Ultima conexão ao banco remoto falhou.") + QStringLiteral("\r") +
                                  QString::fromUtf8("Deseja tentar a conexão novamente ?"),
                              vbYesNo + vbCritical) == vbYes) {
                OpenDB_Web();
            }
        }

        // 14.-15.
        BuscaTiposServicos(&leu);
        if (!leuNoInicio(leu, QString::fromUtf8("os tipos de serviço (QVR_TIPOSSERVICOS)")))
            return false;
    } catch (const std::exception& e) {
        caminhoFalha(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

void Main()
{
    // 1. One copy only: a second one ends at once, silently, touching nothing.
    if (outraCopiaRodando()) {
        g_encerrado = true;
        return;
    }

    try {
        // 3.
        strArquivoINI = CaminhoArquivoINI();
        lngConfiguracao = -1;
        lngTempoOcioso = 0;
        bolCacheProdutos = false;
        bolCacheEmpresas = false;

        // A workstation without KPZ.ini starts on the embedded databases, created here with their
        // first administrator.
        if (!QFileInfo::exists(strArquivoINI) && !PrimeiraExecucao()) {
            EncerraPrograma();
            return;
        }

        // A settings file without what leads to the business database is told by name: the location
        // dialog that follows would otherwise open with no word of why.
        if (const QStringList faltando = ChavesBancoFaltando(strArquivoINI); !faltando.isEmpty()) {
            GravaLog(QStringLiteral("Main - Erro: ") + strArquivoINI + QString::fromUtf8(" sem as chaves ")
                     + faltando.join(QStringLiteral(", ")) + QString::fromUtf8(" da seção [S Q L]"));
            MsgBox(QString::fromUtf8("O arquivo de configuração ") + QDir::toNativeSeparators(strArquivoINI)
                       + QString::fromUtf8(" está incompleto: faltam as chaves ") + faltando.join(QStringLiteral(", "))
                       + QString::fromUtf8(" da seção [S Q L].") + QStringLiteral("\r")
                       + QString::fromUtf8("Confira a localização e a senha do banco de dados, ou peça ao administrador do "
                                           "sistema que complete o arquivo."),
                   vbExclamation + vbOKOnly);
        }

        // 4. The business database; giving up in the location dialog ends the program.
        if (!OpenDB()) {
            EncerraPrograma();
            return;
        }

        // 5.-6.
        CarregaComandosSQL();
        bolModoDiscreto = false;
        bolHabContas = false;
        bolHabContratos = false;
        bolHabReservado = false;
        bolHabOrdemProducao = false;
        bolHabImpressao = false;
        bolCancelaBusca = false;
        dtaRescisaoAberta = rt::DataHora(QDate(2030, 1, 1));
        lngDireitosUsuario = 0;
        strNomeUsuario.clear();
        lngIDUsuario = 0;

        // 7.
        ApagaPlanilhasMesAnterior(QDate::currentDate());

        if (!LeDadosDoBanco(true))
            return;
        auto* menu = Forms::get<frmMenu>(QStringLiteral("frmMenu"));
        if (!menu)
            throw FalhaInicio("frmMenu");
        ExibeForm(*menu, false);
    } catch (const std::exception& e) {
        caminhoFalha(QString::fromUtf8(e.what()));
    }
}

bool ProgramaEncerrado() { return g_encerrado; }

void ReiniciaEstadoPrograma()
{
    g_encerrado = false;
    g_trava.reset();
}

void EncerraPrograma()
{
    if (g_encerrado)
        return;
    g_encerrado = true;
    try {
        if (cnWeb)
            cnWeb->close();
    } catch (...) {
    }
    cnWeb.reset();
    try {
        if (cnLocal)
            cnLocal->close();
    } catch (...) {
    }
    cnLocal.reset();
    g_trava.reset();
    // The hidden main window goes with the program: no more ticks, nothing to show.
    if (auto* menu = qobject_cast<frmMenu*>(Forms::find(QStringLiteral("frmMenu")))) {
        menu->tmrUpdate->stop();
        menu->hide();
    }
    if (lacos::LacoPrincipal())
        QCoreApplication::exit(0);
}

bool EncerraAposFalhaConexao()
{
    QStringList abertas = Forms::loaded();
    abertas.removeAll(QStringLiteral("frmMenu"));
    abertas.removeAll(QStringLiteral("frmAguarde"));
    abertas.removeAll(QStringLiteral("frmBancoDados2"));
    if (!abertas.isEmpty()) {
        MsgBox(QString::fromUtf8("Não foi possível restabelecer a conexão com o banco de dados.") + QStringLiteral("\r") +
                   QString::fromUtf8("O programa será encerrado; as janelas abertas serão fechadas agora."),
               vbCritical + vbOKOnly);
        if (!Forms::unloadAll({QStringLiteral("frmMenu")})) {
            GravaLog(QString::fromUtf8("EncerraAposFalhaConexao - Erro: uma janela com dados não salvos continua aberta"));
            return false;
        }
    }
    EncerraPrograma();
    return true;
}

