#include "shell/modDireitos.h"

#include "core/app/Globals.h"
#include "core/app/modEmail.h"
#include "core/files/modLog.h"
#include "shell/modINI.h"

namespace {

// Captions as the rights dialog shows them, bit 0 first.
constexpr const char* kLegendasDireitos[kQuantidadeBits] = {
    "Acessar Servidor Zentrova",
    "Acessar Aplicativos CCEE",
    "Apagar Dados de Medição",
    "Gerar Planilhas Excel",
    "Consolidar Dados de Ponto de Medição",
    "Cadastrar Faturas de Energia",
    "Pesquisar Clientes",
    "Cadastro 'Outros' nos combos",
    "Cadastro de Modelos de Contratos",
    "Cadastro de Gateways",
    "Acessar funções de Finanças",
    "Cadastrar Demonstrações",
    "Cadastrar Contratos de Clientes",
    "Enviar mensagens SMS",
    "Cadastra Parâmetros e Tarifas",
    "Emitir Notas Fiscais",
};

constexpr const char* kLegendasConfiguracao[kQuantidadeBits] = {
    "Bloqueia Zentrova",
    "Bloqueia SATs",
    "Bloqueia OPs",
    "Bloqueia GWs",
    "Bloqueia Faturas",
    "Bloqueia Franquias",
    "Bloqueia NFs",
    "Bloqueia Contratos",
    "Bloqueia Produtos",
    "Bloqueia CCEE",
    "Bloqueia Indicadores",
    "Bloqueia Concessionárias",
    "Bloqueia Estoques",
    "Bloqueia Ofertas",
    "Vago 14",
    "Vago 15",
};

QString legenda(const char* const (&tabela)[kQuantidadeBits], int bit)
{
    return bit >= 0 && bit < kQuantidadeBits ? QString::fromUtf8(tabela[bit]) : QString();
}

} // namespace

QString LegendaDireito(int bit) { return legenda(kLegendasDireitos, bit); }

QString LegendaConfiguracao(int bit) { return legenda(kLegendasConfiguracao, bit); }

long IDUsuarioGerente()
{
    if (strArquivoINI.isEmpty())
        return kIDUsuarioGerentePadrao;
    bool ok = false;
    const long id = LeIni(kSecaoUser, kChaveIDUsuarioGerente, strArquivoINI).trimmed().toLong(&ok);
    return ok ? id : kIDUsuarioGerentePadrao;
}

bool VerificaUsuarioGerente()
{
    // An address of blanks would be found in any list, so it counts as no address.
    const QString email = strEmailUsuario.trimmed().toLower();
    if (email.isEmpty())
        return false;
    if (lngIDUsuario == IDUsuarioGerente())
        return true;
    // One of the list's addresses, whole and with the letter case it is written with: a piece of a longer
    // address ("ana@..." inside "joana@...") is somebody else's.
    return EnderecosDaLista(strEmailGerencia).contains(email);
}

bool VerificaPermissaoGerente() { return VerificaUsuarioGerente(); }
