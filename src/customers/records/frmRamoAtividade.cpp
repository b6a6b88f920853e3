#include "customers/records/frmRamoAtividade.h"

#include "core/forms/FormRegistry.h"
#include "core/forms/OrigemForm.h"

REGISTRA_FORM(frmRamoAtividade);

frmRamoAtividade::frmRamoAtividade()
    : DialogoCadastroRapido({
          QStringLiteral("frmRamoAtividade"),
          QStringLiteral("Dados do Ramo de Atividade"),
          QStringLiteral("Ramo de Atividade"),
          QStringLiteral("Ramo de Atividade"),
          QStringLiteral("txtNomeRamo"),
          QStringLiteral("QVR_RAMOATIVIDADE"),
          QStringLiteral("SELECT IDRamoAtividade, RamoAtividade  FROM QVR_RAMOATIVIDADE  WHERE RamoAtividade='"),
          QStringLiteral("RamoAtividade"),
          QStringLiteral("IDRamoAtividade"),
          QStringLiteral("Deseja inserir Ramo de Atividade em branco ?"),
          QString::fromUtf8("Já existe um Ramo de Atividade cadastrado com este nome!"),
          QStringLiteral("frmRamoAtividade.cmdSalva_Click - Erro: "),
          QStringLiteral("RamoAtividadeNovo"),
          {ofEmpresasEdit, ofEmpresas},
      })
{
}
