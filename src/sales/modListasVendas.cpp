#include "sales/modListasVendas.h"

#include "core/app/Globals.h"
#include "core/forms/Form.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"

QString CidadeEstado(const QVariant& cidade, const QVariant& estado)
{
    const QString c = cidade.isNull() ? QString() : rt::Trim(cidade.toString());
    const QString e = estado.isNull() ? QString() : rt::Trim(estado.toString());
    return e.isEmpty() ? c : c + u'/' + e;
}

void AbreEmpresaNoEditor(long idEmpresa)
{
    bolHabContratos = true;
    bolHabContas = true;
    bolHabReservado = true;
    bolHabOrdemProducao = true;
    bolHabImpressao = true;
    if (idEmpresa <= 0)
        return;
    const QString editor = QStringLiteral("frmEmpresasEdit");
    if (!Forms::exists(editor))
        return;
    try {
        lngContextoTela = ctEmpresaEdit;
        AbreEditorRegistro(aeEditar, idEmpresa);
    } catch (...) {
    }
    try {
        if (Form* f = Forms::load(editor))
            f->exec();
    } catch (...) {
    }
}

QString PromptAgrupamentoVendas()
{
    return QString::fromUtf8("Arraste uma coluna até aqui para agrupar por aquela coluna.");
}
