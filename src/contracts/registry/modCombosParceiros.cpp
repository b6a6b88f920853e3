#include "contracts/registry/modCombosParceiros.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "portal/services/modGateways.h"
#include "core/forms/modAguarde.h"

#include <QComboBox>

namespace {

const QString kNaoDefinidoParceiro = QString::fromUtf8("---- Não definido ----");

QComboBox* comboParceiro(QWidget* form, const QString& nome)
{
    QComboBox* c = form ? qobject_cast<QComboBox*>(Controle(form, nome)) : nullptr;
    if (!c)
        throw ErroConversao(QStringLiteral("Controle não encontrado: ") + nome);
    return c;
}

QString textoParceiro(const QVariant& fantasia, const QVariant& estado)
{
    const QString uf = estado.isNull() ? QString() : estado.toString().trimmed();
    QString t = fantasia.toString();
    if (!uf.isEmpty())
        t += QStringLiteral(" (") + uf + u')';
    return t.trimmed();
}

void preencheParceiros(QWidget* form, const QStringList& combos, const QString& condicaoTipo, const QString& condicaoModelo,
                       const QString& rotina, bool* consultou)
{
    Consultou(consultou);
    try {
        QList<QComboBox*> cs;
        for (const QString& nome : combos) {
            QComboBox* c = comboParceiro(form, nome);
            c->clear();
            AdicionaItem(c, kNaoDefinidoParceiro, 0);
            cs << c;
        }
        auto rs = ConexaoAberta(cnLocal).openRecordset(
            QStringLiteral("SELECT QVR_EMPRESAS.IDEmpresa, ") + QStringLiteral(" QVR_EMPRESAS.EMP_NomeFantasia, ")
            + QStringLiteral(" QVR_EMPRESAS.Emp_Estado ") + QStringLiteral(" FROM QVR_CONTRATOS, QVR_EMPRESAS, QVR_MODELOSCONTRATOS ")
            + QStringLiteral(" WHERE QVR_CONTRATOS.IDEMPRESA_CONT=QVR_EMPRESAS.IDEmpresa ")
            + QStringLiteral(" AND (QVR_CONTRATOS.MODELO_CONTRATO = QVR_MODELOSCONTRATOS.ID_MODELOCONTRATO) ") + condicaoTipo
            + condicaoModelo + QStringLiteral(" ORDER BY QVR_EMPRESAS.EMP_NomeFantasia "));
        const auto linhas = rs->getRows();
        rs->close();
        for (const auto& l : linhas)
            for (QComboBox* c : cs)
                AdicionaItem(c, textoParceiro(l.value(1), l.value(2)), int(l.value(0).toLongLong()));
    } catch (const std::exception& e) {
        GravaLog(rotina + QStringLiteral(" - Erro: ") + DescricaoErro(e));
        Consultou(consultou, false);
    }
}

int indiceNoCombo(QWidget* form, const QString& nome, long id, int primeira, const QString& textoLog)
{
    if (id <= 0)
        return 0;
    try {
        QComboBox* c = comboParceiro(form, nome);
        for (int p = primeira; p < c->count(); ++p)
            if (ItemData(c, p) == id)
                return p;
    } catch (const std::exception& e) {
        GravaLog(textoLog + DescricaoErro(e));
    }
    return 0;
}

} // namespace

void PreencheCboSuporte(QWidget* form, bool* consultou)
{
    preencheParceiros(form, {QStringLiteral("cboSuporte")}, QStringLiteral(" AND (QVR_CONTRATOS.TIPO_CONTRATO=1) "),
                      QStringLiteral(" AND (QVR_MODELOSCONTRATOS.PRESTA_SUPORTE=1) "), QStringLiteral("PreencheCboSuporte"), consultou);
}

void PreencheCboComissao(QWidget* form, bool* consultou)
{
    preencheParceiros(form, {QStringLiteral("cboComissao1"), QStringLiteral("cboComissao2")},
                      QStringLiteral(" AND (QVR_CONTRATOS.TIPO_CONTRATO = 1) "), QStringLiteral(" AND (QVR_MODELOSCONTRATOS.RECEBE_COMISSAO=1) "),
                      QStringLiteral("PreencheCboComissao"), consultou);
}

void PreencheCboMoeda(QWidget* form, bool* consultou)
{
    Consultou(consultou);
    try {
        QComboBox* c = comboParceiro(form, QStringLiteral("cboMoeda"));
        c->clear();
        AdicionaItem(c, QStringLiteral("Real"), 0);
        BombeiaEventos();
        auto rs = ConexaoAberta(cnLocal).openRecordset(QStringLiteral("SELECT * FROM QVR_MOEDAS "));
        const auto linhas = rs->getRows();
        rs->close();
        BombeiaEventos();
        for (const auto& l : linhas) {
            BombeiaEventos();
            AdicionaItem(c, l.value(1).toString(), int(l.value(0).toLongLong()));
        }
    } catch (const std::exception& e) {
        Consultou(consultou, false);
        GravaLog(QStringLiteral("PreencheCboMoeda - Erro: ") + DescricaoErro(e));
    }
}

int RetornaSuporteIndex(QWidget* form, long id)
{
    return indiceNoCombo(form, QStringLiteral("cboSuporte"), id, 0, QStringLiteral("RetornaSuporteIndex - Erro: "));
}

int RetornaComissaoIndex(QWidget* form, long id)
{
    return indiceNoCombo(form, QStringLiteral("cboComissao1"), id, 0, QStringLiteral("RetornaComissaoIndex - Erro: "));
}

int RetornaModContratoIndex(QWidget* form, long id)
{
    return indiceNoCombo(form, QStringLiteral("cboModContrato"), id, 0, QStringLiteral("RetornaModContratoIndex - Erro: "));
}

int RetornaMoedaIndex(QWidget* form, long id)
{
    return indiceNoCombo(form, QStringLiteral("cboMoeda"), id, 0, QStringLiteral("RetornaMoedaIndex - Erro: "));
}

int RetornaGrupoIndex(QWidget* form, long id)
{
    return indiceNoCombo(form, QStringLiteral("cboGrupo"), id, 1, QStringLiteral("RetornaGrupoIndex: "));
}
