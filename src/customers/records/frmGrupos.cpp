#include "customers/records/frmGrupos.h"

#include "core/forms/FormRegistry.h"
#include "core/forms/OrigemForm.h"

REGISTRA_FORM(frmGrupos);

frmGrupos::frmGrupos()
    : DialogoCadastroRapido({
          QStringLiteral("frmGrupos"),
          QStringLiteral("Dados do Grupo"),
          QStringLiteral("Grupos"),
          QStringLiteral("Nome do Grupo"),
          QStringLiteral("txtNomeGrupo"),
          QStringLiteral("QVR_GRUPOS"),
          QStringLiteral(" SELECT QVR_GRUPOS.IDGRUPO, QVR_GRUPOS.NOMEGRUPO \r\n FROM  QVR_GRUPOS \r\n"
                         " WHERE QVR_GRUPOS.NOMEGRUPO='"),
          QStringLiteral("NomeGrupo"),
          QStringLiteral("IDGrupo"),
          QStringLiteral("Deseja inserir nome do grupo em branco ?"),
          QString::fromUtf8("Já existe um grupo cadastrado com este nome!"),
          QStringLiteral("frmGrupos.cmdSalva_Click - Erro: "),
          QStringLiteral("GrupoNovo"),
          {ofEmpresasEdit, ofEmpresas},
      })
{
}
