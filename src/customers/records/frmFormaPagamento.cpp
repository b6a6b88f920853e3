#include "customers/records/frmFormaPagamento.h"

#include "core/forms/FormRegistry.h"
#include "core/forms/OrigemForm.h"

REGISTRA_FORM(frmFormaPagamento);

frmFormaPagamento::frmFormaPagamento()
    : DialogoCadastroRapido({
          QStringLiteral("frmFormaPagamento"),
          QStringLiteral("Dados da Forma de Pagamento"),
          QStringLiteral("Forma de Pagamento"),
          QStringLiteral("Forma de Pagamento"),
          QStringLiteral("txtFormaPagto"),
          QStringLiteral("QVR_FORMAS_PAGTO"),
          QStringLiteral(" SELECT IDFORMAPAGTO, SIGLA_FPG \r\n FROM QVR_FORMAS_PAGTO \r\n WHERE SIGLA_FPG='"),
          QStringLiteral("SIGLA_FPG"),
          QStringLiteral("IDFORMAPAGTO"),
          QStringLiteral("Deseja inserir Forma de Pagamento em branco ?"),
          QString::fromUtf8("Já existe uma Forma de Pagamento cadastrada com este nome!"),
          QStringLiteral("frmFormaPagamento.cmdSalva_Click - Erro:"),
          QStringLiteral("FormaPagtoNovo"),
          {ofEmpresasEdit, ofEmpresas, ofFaturaOP, ofOrdemProducao},
      })
{
}
