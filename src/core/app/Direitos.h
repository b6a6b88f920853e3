#pragma once
// The two masks of a session: what the logged-in user may do (the rights mask of the login) and which
// modules the installation offers (the configuration mask of its row in QVR_GESTRIX). Both are 16-bit
// masks held in 32-bit numbers; every screen and service asks them through VerificaDireito and
// VerificaConfiguracao. Captions and the management test are the shell's (shell/modDireitos.h).
#include <QString>

// DireitoUsuario: the bits of the rights mask, in the order of the rights dialog's boxes.
enum DireitoUsuario : short {
    dirAcessarZentrova = 0,
    dirAplicativosCCEE = 1,
    dirApagarDadosMedicao = 2,
    dirGerarPlanilhas = 3,
    dirConsolidarDados = 4,
    dirFaturasEnergia = 5,
    dirPesquisarClientes = 6,
    dirCadastroOutros = 7,
    dirModelosContratos = 8,
    dirCadastroGateways = 9,
    dirFinancas = 10,
    dirDemonstracoes = 11,
    dirContratosClientes = 12,
    dirEnviarSMS = 13,
    dirParametrosTarifas = 14,
    dirNotasFiscais = 15,
};

// ConfiguracaoSistema: the bits of the configuration mask; a set bit hides or blocks a module.
enum ConfiguracaoSistema : short {
    cfgBloqueiaZentrova = 0,
    cfgBloqueiaSATs = 1,
    cfgBloqueiaOPs = 2,
    cfgBloqueiaGWs = 3,
    cfgBloqueiaFaturas = 4,
    cfgBloqueiaFranquias = 5,
    cfgBloqueiaNFs = 6,
    cfgBloqueiaContratos = 7,
    cfgBloqueiaProdutos = 8,
    cfgBloqueiaCCEE = 9,
    cfgBloqueiaIndicadores = 10,
    cfgBloqueiaConcessionarias = 11,
    cfgBloqueiaEstoques = 12,
    cfgBloqueiaOfertas = 13,
    cfgVago14 = 14,
    cfgVago15 = 15,
};

// All sixteen rights. Several places test for exactly this value, not for single bits: a mask with
// a higher bit set, or a negative one, passes every single right but is not "all rights".
inline constexpr long kTodosDireitos = 65535;
inline constexpr int kQuantidadeBits = 16;

// Whether bit n of the mask is set (n from 0 to 15).
bool BitAtivo(long mascara, int n);
// Bit n of the logged-in user's rights (lngDireitosUsuario).
bool VerificaDireito(short n);
// Bit n of the installation's configuration (lngConfiguracao).
bool VerificaConfiguracao(short n);

// The rows the session's login may touch, as a condition to add to a WHERE clause: a franchise's login
// (owner code above 2) sees and writes only the rows of its own code in `coluna` (" AND (coluna=7)");
// the head office's (1 or 2) every row (""). A write over rows such a login listed holds it in its own
// WHERE clause, so a row another workstation took out of the franchise meanwhile is refused, never
// pulled back into it.
QString RestricaoDonoSessao(const QString& coluna);

// Whether an owner code (the CODIGODONO of a gateway or point, a franchise's code) is the head
// office's: 1 or 2, the codes whose logins see every row. 0 (no owner) is nobody's. Decided by the
// code alone: the owner lists are sorted by name, so no place in them stands for the head office.
bool DonoDaSede(long codigoDono);
