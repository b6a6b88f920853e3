#include "billing/invoices/modCodServicos.h"

#include "core/forms/ControlesTag.h"

#include <QComboBox>
#include <QWidget>

std::array<CodigoServico, kNumCodServicos + 1> arrCodServicos;

namespace {

struct LinhaCodServico {
    const char* descricao;
    const char* codigoERP;
};

// Rows 1 and 2 carry the plain codes the ERP knows them by, not catalogue codes.
constexpr LinhaCodServico kTabelaCodServicos[kNumCodServicos] = {
    {"COLETA E COMPILAÇÃO DE DADOS", "MYQ_TUXAL_MONITOR"},
    {"STARTUP DE CONTROLADOR", "1"},
    {"TREINAMENTO", "2"},
    {"SERVICOS TÉCNICOS ESPECIALIZADOS", "MYQ_TUXAL_DAILY"},
    {"TAXA DE ATIVAÇÃO", "MYQ_TUXAL_REG_FEE"},
    {"GESTÃO ENERGÉTICA", "MYQ_TUXAL_ENMNGMT"},
    {"SERVIÇO DE ANÁLISE DE ENERGIA LIMPA", "MYQ_TUXAL_CLNTSURV"},
    {"SERVIÇO SELEÇÃO DE FORN. ENERGIA LIMPA", "MYQ_TUXAL_CLNTCPPA"},
    {"GESTÃO DE DADOS", "MYQ_TUXAL_DATMNGMT"},
    {"GESTÃO DE MUDANÇA CLIMÁTICA", "MYQ_TUXAL_CLIMCHNG"},
    {"CONSULTORIA EM EFICIÊNCIA ENERGÉTICA", "MYQ_TUXAL_CONSULT"},
    {"RELATÓRIO DE SUSTENTABILIDADE", "MYQ_TUXAL_SUSTRPT"},
};

} // namespace

bool PreencheCboCodServico(QWidget* form)
{
    for (int r = 0; r < kNumCodServicos; ++r)
        arrCodServicos[r] = CodigoServico{short(r), QString::fromUtf8(kTabelaCodServicos[r].descricao),
                                          QString::fromLatin1(kTabelaCodServicos[r].codigoERP)};
    auto* combo = form ? form->findChild<QComboBox*>(QStringLiteral("cboCodServico")) : nullptr;
    if (!combo)
        return false;
    for (int r = 0; r < kNumCodServicos; ++r)
        InsereItem(combo, r, arrCodServicos[r].descricao, QVariant());
    return true;
}
