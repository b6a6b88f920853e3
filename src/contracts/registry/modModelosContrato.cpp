#include "contracts/registry/modModelosContrato.h"

#include "contracts/registry/modTiposServicos.h"
#include "core/app/Globals.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"
#include "portal/services/modGateways.h"

#include <QComboBox>
#include <cmath>

namespace {

QComboBox* linhaServico(QWidget* form, int linha)
{
    return form ? qobject_cast<QComboBox*>(Controle(form, QStringLiteral("cboServico"), linha)) : nullptr;
}

double campoValor(const db::Field& f)
{
    if (f.isNull())
        throw ErroConversao(QString::fromUtf8("Uso inválido de Null"));
    return f.toDouble();
}

} // namespace

void PreencheCbosServico(QWidget* form)
{
    for (int linha = 0; linha <= 5; ++linha) {
        QComboBox* c = linhaServico(form, linha);
        if (!c)
            continue;
        AdicionaItem(c, QString::fromUtf8("--- Serviço não Contratado ---"), 0);
        for (const TipoServico& t : std::as_const(arrTiposServicos))
            AdicionaItem(c, rt::Trim(t.Descricao), int(t.IDTipoServico));
        c->setCurrentIndex(0);
    }
}

void MostraComboServico(QWidget* form, int linha, double codigo)
{
    QComboBox* c = linhaServico(form, linha);
    if (!c)
        throw ErroConversao(QStringLiteral("Controle não encontrado: cboServico(") + QString::number(linha) + u')');
    const long id = static_cast<long>(std::nearbyint(codigo));   // halves to even
    for (int p = 0; p < c->count(); ++p) {
        if (ItemData(c, p) == id) {
            c->setCurrentIndex(p);
            return;
        }
    }
}

void PreencheModContratos(QWidget* form, bool comBranco, bool* consultou)
{
    Consultou(consultou);
    auto* c = form ? qobject_cast<QComboBox*>(Controle(form, QStringLiteral("cboModContrato"))) : nullptr;
    if (!c)
        return;
    c->clear();
    if (comBranco)
        AdicionaItem(c, QString::fromUtf8("---- Não definido ----"), 0);
    Consultou(consultou, ConsultaPrimeiraLinha(cnLocal,
                                               QStringLiteral("SELECT ID_ModeloContrato, Descr_Mod_Contrato ") + QStringLiteral("FROM QVR_MODELOSCONTRATOS WHERE ATIVO=1 ")
                                                   + QStringLiteral("ORDER BY ORDEM DESC"),
                                               QStringLiteral("PreencheModContratos - Erro: "), [&](db::Recordset& rs) {
                                                   for (; !rs.eof(); rs.moveNext()) {
                                                       const db::Field nome = rs.field(1);
                                                       if (nome.isNull())
                                                           throw ErroConversao(QString::fromUtf8("Uso inválido de Null"));
                                                       AdicionaItem(c, nome.toString(), int(CampoLong(rs.field(0))));
                                                   }
                                               }));
}

void AvisaModelosNaoLidos()
{
    MsgBox(QString::fromUtf8("Não foi possível ler a lista de modelos de contrato do banco de dados: ela está incompleta."),
           vbExclamation);
}

void BuscaPrecosContrato(long idModelo, long codigoServico, double& taxaAdesao, double& notaFiscal, double& mensalidade,
                         long& idPreco, bool* consultou)
{
    taxaAdesao = notaFiscal = mensalidade = 0;
    idPreco = 0;
    Consultou(consultou, ConsultaPrimeiraLinha(cnLocal,
                          QStringLiteral("SELECT Taxa_Adesao, Nota_Fiscal, Valor_Mensalidade, ID_PrecoContrato ")
                              + QStringLiteral(" FROM QVR_PRECOSCONTRATOS ") + QStringLiteral(" WHERE ID_ModeloContrato=") + QString::number(idModelo)
                              + QStringLiteral(" AND CodigoServico=") + QString::number(codigoServico),
                          QStringLiteral("BuscaPrecosContrato - Erro: "), [&](db::Recordset& rs) {
                              taxaAdesao = campoValor(rs.field(0));
                              mensalidade = campoValor(rs.field(2));
                              notaFiscal = campoValor(rs.field(1));
                              idPreco = CampoLong(rs.field(3));
                          }));
}
