#include "production/frmAutor.h"

#include "core/forms/FormRegistry.h"

REGISTRA_FORM(frmAutor);

frmAutor::frmAutor()
    : DialogoCadastroRapido({
          QStringLiteral("frmAutor"),
          QStringLiteral("Dados do Autor"),
          QStringLiteral("Autor"),
          QStringLiteral("Autor"),
          QStringLiteral("txtAutor"),
          QStringLiteral("QVR_AUTORES"),
          QStringLiteral(" SELECT QVR_AUTORES.IDAutor, QVR_AUTORES.AUT_Nome, QVR_AUTORES.AUT_Status \r\n"
                         " FROM  QVR_AUTORES \r\n WHERE QVR_AUTORES.AUT_Nome='"),
          QStringLiteral("AUT_Nome"),
          QStringLiteral("IDAutor"),
          QStringLiteral("Deseja inserir nome do Autor em branco ?"),
          QString::fromUtf8("Já existe um autor cadastrado com este nome!"),
          QStringLiteral(" :: frmAutor :: cmdSalva_Click :: Erro:"),
          QStringLiteral("AutorNovo"),
          {},
          true,
          QStringLiteral(", AUT_STATUS, Direitos_User"),
          QStringLiteral(", 1, 0"),
          {QStringLiteral("frmOrdemProducao"), QStringLiteral("frmFaturaOP"), QStringLiteral("frmOrdemServico"),
           QStringLiteral("frmOferta")},
          50,
      })
{
}
