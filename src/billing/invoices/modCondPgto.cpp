#include "billing/invoices/modCondPgto.h"

#include "core/app/Globals.h"
#include "core/app/LidosDoBanco.h"
#include "core/app/modConsulta.h"
#include "core/db/DbError.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"

#include <QComboBox>

QVector<CondicaoPagamento> arrCondPgto;
LIDO_DO_BANCO(arrCondPgto);

namespace {
bool g_carregado = false;
LIDO_DO_BANCO(g_carregado);
} // namespace

void PreencheCboCondPgto(QComboBox* combo)
{
    if (!g_carregado) {
        if (!cnLocal)
            throw db::DbError(QStringLiteral("Sem conexão com o banco de dados"));
        auto rs = cnLocal->openRecordset(QStringLiteral(
            "SELECT id,BaaN_Code,description,days, sap_code FROM [BaaN_condicao_pgto] WHERE sap_code <> '' "
            "ORDER BY description"));
        QVector<CondicaoPagamento> lidas;
        for (; !rs->eof(); rs->moveNext()) {
            CondicaoPagamento c;
            c.id = CampoLong(rs->field(QStringLiteral("id")));
            c.sapCode = rs->field(QStringLiteral("sap_code")).toString();
            c.descricao = rs->field(QStringLiteral("description")).toString().trimmed();
            const db::Field dias = rs->field(QStringLiteral("days"));
            c.dias = dias.isNull() ? 0 : CampoLong(dias);
            lidas.append(c);
        }
        rs->close();
        lidas.append(CondicaoPagamento{});
        arrCondPgto = lidas;
        g_carregado = true;
    }
    combo->clear();
    const int n = static_cast<int>(arrCondPgto.size()) - 1;
    for (int i = 0; i < n; ++i)
        AdicionaItem(combo, arrCondPgto.at(i).descricao);
    for (int i = 0; i < n; ++i) {
        if (arrCondPgto.at(i).id == 1) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    combo->setCurrentIndex(-1);
}

ValorEntregue CondicaoPgtoExistente(long id, const QString& excluida)
{
    return {QStringLiteral("BaaN_condicao_pgto"), QStringLiteral("id=") + QString::number(id), QStringLiteral("1=1"), QString(), excluida};
}

void DescartaCondicoesPgto()
{
    arrCondPgto.clear();
    g_carregado = false;
}

void AvisaCondicoesNaoLidas(std::initializer_list<QComboBox*> combos)
{
    for (QComboBox* c : combos)
        MarcaLeituraIncompleta(c, true, QString::fromUtf8("as condições de pagamento"));
    MsgBox(QString::fromUtf8("Não foi possível ler as condições de pagamento do banco de dados: nenhuma condição pode "
                             "ser mostrada ou escolhida nesta janela."),
           vbExclamation);
}

CondicaoPgto CondicaoParaGravar(int indice)
{
    const int oferecidas = qMax(0, static_cast<int>(arrCondPgto.size()) - 1);
    if (indice >= 0 && indice < oferecidas)
        return CondicaoPgto::Escolhida;
    if (oferecidas > 0)
        return CondicaoPgto::FaltaEscolher;
    // A fresh installation has no ERP and no conditions: its companies are saved without one.
    return bolERPBaaN ? CondicaoPgto::SemCadastro : CondicaoPgto::Dispensada;
}
