#include "core/app/Globals.h"
#include "core/app/LidosDoBanco.h"
#include "core/text/Runtime.h"

#include <QCoreApplication>
#include <QFileInfo>

db::ConnectionPtr cnLocal;
db::ConnectionPtr cnWeb;
bool bolConectadoLocal = false;
bool bolConectadoWeb = false;
int intTipoBanco = 2;
QString strConexaoLocal;
QString strConexaoWeb;

long lngIDUsuario = 0;
QString strNomeUsuario;
QString strEmailUsuario;
long lngDireitosUsuario = 0;
long lngConfiguracao = -1;
long lngCodigoDonoSessao = 0;
bool bolModoDiscreto = false;
QString strPathOfertas;
bool bolERPBaaN = false;
bool bolUsaPasseVip = false;

bool bolCancelaBusca = false;
long lngContextoTela = 0;
long lngTempoOcioso = 0;
long lngVersaoPrograma = 0;
long lngVersaoBanco = 0;
long lngVersaoWeb = 0;
bool bolSairPrograma = false;
QString strArquivoINI;
QString strSelect = QStringLiteral("SELECT ");
QString strInsertInto = QStringLiteral("INSERT INTO ");
bool bolCacheProdutos = false;
bool bolCacheEmpresas = false;
bool bolHabContratos = false;
bool bolHabContas = false;
bool bolHabOrdemProducao = false;
bool bolHabImpressao = false;
bool bolHabReservado = false;
QDateTime dtaRescisaoAberta = rt::DataHora(QDate(2030, 1, 1));

QString strEmailGerencia;
QString strEmailCoordProd;
QString strEmailEntregaOP;
QVariant varEmailContratoLib;
QString strEmailFatBaaN;

// The login, the installation's row and version, and the caches' flags: what the session read from
// its databases, dropped when it leaves them.
LIDO_DO_BANCO(lngIDUsuario);
LIDO_DO_BANCO(strNomeUsuario);
LIDO_DO_BANCO(strEmailUsuario);
LIDO_DO_BANCO(lngDireitosUsuario);
LIDO_DO_BANCO(lngConfiguracao);
LIDO_DO_BANCO(lngCodigoDonoSessao);
LIDO_DO_BANCO(bolModoDiscreto);
LIDO_DO_BANCO(strPathOfertas);
LIDO_DO_BANCO(bolERPBaaN);
LIDO_DO_BANCO(bolUsaPasseVip);
LIDO_DO_BANCO(lngVersaoBanco);
LIDO_DO_BANCO(lngVersaoWeb);
LIDO_DO_BANCO(bolCacheProdutos);
LIDO_DO_BANCO(bolCacheEmpresas);
LIDO_DO_BANCO(strEmailGerencia);
LIDO_DO_BANCO(strEmailCoordProd);
LIDO_DO_BANCO(strEmailEntregaOP);
LIDO_DO_BANCO(varEmailContratoLib);
LIDO_DO_BANCO(strEmailFatBaaN);

namespace {
QString g_programFolder;
QString g_executableName;
}

QString ProgramFolder()
{
    if (!g_programFolder.isEmpty())
        return g_programFolder;
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral(".")).absoluteFilePath();
}

void SetProgramFolder(const QString& folder) { g_programFolder = folder; }

void SetExecutableName(const QString& name) { g_executableName = name; }

QString ExecutableName()
{
    if (!g_executableName.isEmpty())
        return g_executableName;
    if (QCoreApplication::instance()) {
        const QString n = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        if (!n.isEmpty())
            return n;
    }
    return QStringLiteral("qvr_gestrix");
}

bool ExecutavelDoSistema()
{
    return ExecutableName().compare(QStringLiteral("QVR_Gestrix"), Qt::CaseInsensitive) == 0;
}
