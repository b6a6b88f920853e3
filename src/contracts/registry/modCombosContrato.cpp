#include "contracts/registry/modCombosContrato.h"

#include "core/forms/ControlesTag.h"

#include <QComboBox>
#include <QVariant>

namespace {

QComboBox* comboContrato(QWidget* form, const QString& nome)
{
    return form ? qobject_cast<QComboBox*>(Controle(form, nome)) : nullptr;
}

// Inserts the set at positions 0 upward, ahead of whatever the combo holds.
void insereLista(QWidget* form, const QString& nome, const QStringList& textos)
{
    if (QComboBox* c = comboContrato(form, nome))
        for (int i = 0; i < textos.size(); ++i)
            InsereItem(c, i, textos[i], 0);
}

// Rebuilds the combo with the set.
void recriaLista(QWidget* form, const QString& nome, const QStringList& textos)
{
    if (QComboBox* c = comboContrato(form, nome)) {
        c->clear();
        for (const QString& t : textos)
            AdicionaItem(c, t, 0);
    }
}

} // namespace

QStringList TextosPlanoContrato()
{
    return {QStringLiteral("Standard"), QStringLiteral("Advanced"), QStringLiteral("Special"), QStringLiteral("Merc.Livre")};
}

QStringList TextosTipoCobranca()
{
    return {QStringLiteral("Mensal"), QStringLiteral("Bimensal"), QStringLiteral("Trimestral"), QStringLiteral("Semestral"),
            QStringLiteral("Anual")};
}

QStringList TextosTipoInstalacao() { return {QStringLiteral("Pelo Cliente"), QStringLiteral("Pela Quorvane")}; }

QStringList TextosTipoAcesso()
{
    return {QStringLiteral("Ethernet"), QStringLiteral("Celular GSM"), QString::fromUtf8("L.Telefônica")};
}

QStringList TextosPropriedadeEqptos()
{
    return {QStringLiteral("da Quorvane (Comodato)"), QStringLiteral("do Cliente"), QString::fromUtf8("GW virtual/Não existe")};
}

QStringList TextosKitStartup() { return {QStringLiteral("Pendente"), QStringLiteral("-- OK --")}; }

QStringList TextosBloqueio()
{
    return {QStringLiteral("Nenhum"), QStringLiteral("Bloquear dados"), QStringLiteral("Pagamento atrasado"),
            QStringLiteral("Demo encerrada"), QString::fromUtf8("Ativação Pendente")};
}

QStringList TextosCarencia()
{
    QStringList t{QStringLiteral("Nenhuma"), QString::fromUtf8("1 mês")};
    for (int m = 2; m <= 12; ++m)
        t << QString::number(m) + QStringLiteral(" meses");
    return t;
}

QStringList TextosTipoContratoFiltro()
{
    return {QStringLiteral("-- Nao Definido --"), QString::fromUtf8("Monitoração"), QStringLiteral("Franquia/Parceria"),
            QStringLiteral("Adendos Contratuais"), QString::fromUtf8("Serviços")};
}

short BloqueioDaPosicao(int posicao) { return posicao <= 0 ? short(0) : short(1 << (posicao - 1)); }

int PosicaoDoBloqueio(long valor)
{
    if (valor == 0)
        return 0;
    for (int bit = 0; bit < 31; ++bit)
        if (valor & (1L << bit))
            return bit + 1;
    return 0;
}

int TipoContratoDoFiltro(int posicao) { return posicao >= 1 && posicao <= 4 ? posicao - 1 : -1; }

short PlanoDoPortal(const QVariant& planoContratado)
{
    return planoContratado.isNull() ? short(pcSpecial) : short(planoContratado.toInt() - kDeslocamentoPlanoPortal);
}

void PreencheCboPlano(QWidget* form)
{
    QComboBox* c = comboContrato(form, QStringLiteral("cboPlano"));
    if (!c)
        throw ComboAusente(QStringLiteral("cboPlano"));
    const QStringList t = TextosPlanoContrato();
    for (int i = 0; i < t.size(); ++i)
        InsereItem(c, i, t[i], 0);
}

void PreencheCboCobranca(QWidget* form) { insereLista(form, QStringLiteral("cboCobranca"), TextosTipoCobranca()); }
void PreencheCboInstalacao(QWidget* form) { insereLista(form, QStringLiteral("cboInstalacao"), TextosTipoInstalacao()); }
void PreencheCboAcesso(QWidget* form) { recriaLista(form, QStringLiteral("cboAcesso"), TextosTipoAcesso()); }
void PreencheCboPropEqptos(QWidget* form) { recriaLista(form, QStringLiteral("cboPropEqptos"), TextosPropriedadeEqptos()); }
void PreencheCboStartup(QWidget* form) { recriaLista(form, QStringLiteral("cboStartup"), TextosKitStartup()); }
void PreencheCboBloqueio(QWidget* form) { recriaLista(form, QStringLiteral("cboBloqueio"), TextosBloqueio()); }
void PreencheCboCarencia(QWidget* form) { insereLista(form, QStringLiteral("cboCarencia"), TextosCarencia()); }
void PreencheCboTipoContrato(QWidget* form) { insereLista(form, QStringLiteral("cboTipoContrato"), TextosTipoContratoFiltro()); }
