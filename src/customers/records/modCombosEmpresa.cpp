#include "customers/records/modCombosEmpresa.h"

#include "core/forms/ControlesTag.h"
#include "core/app/Globals.h"
#include "core/app/modConsulta.h"
#include "core/files/modLog.h"
#include "core/db/DbError.h"
#include "shell/modDireitos.h"

#include <QComboBox>
#include <QStringList>
#include <stdexcept>

namespace {

const QString kOutros = QStringLiteral("Outros...");

QComboBox* comboDoForm(QWidget* form, const QString& nome)
{
    auto* combo = form ? qobject_cast<QComboBox*>(Controle(form, nome)) : nullptr;
    if (!combo)
        throw std::runtime_error(QStringLiteral("o formulário não tem o controle %1").arg(nome).toStdString());
    return combo;
}

db::Connection& conexao()
{
    if (!cnLocal)
        throw db::DbError(QStringLiteral("sem conexão com o banco de dados"));
    return *cnLocal;
}

QString descricaoCombo(const std::exception& e) { return QString::fromUtf8(e.what()); }

// A combo box selects its first entry when one is added; the fillers leave the list without a
// selection, whatever way they end, so the form positions it.
struct SemSelecao {
    QComboBox* combo = nullptr;
    ~SemSelecao()
    {
        if (combo)
            combo->setCurrentIndex(-1);
    }
};

// "Outros..." after the rows: for users holding right 7, unless a row already reads so.
void acrescentaOutros(QComboBox* combo)
{
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).toUpper() == kOutros.toUpper())
            return;
    if (VerificaDireito(dirCadastroOutros))
        AdicionaItem(combo, kOutros, 0);
}

// Fills the combo from the statement's first two columns (key, text). An empty table gives the single
// entry "Outros...". A failure stops the filling where it is and throws.
void preencheLista(QComboBox* combo, const QString& sql)
{
    auto rs = conexao().openRecordset(sql);
    if (rs->eof()) {
        AdicionaItem(combo, kOutros, 0);
        return;
    }
    for (; !rs->eof(); rs->moveNext())
        AdicionaItem(combo, rs->field(1).toString(), int(rs->field(0).toLong()));
    acrescentaOutros(combo);
}

} // namespace

bool PreencheCboGrupo(QWidget* form)
{
    QComboBox* combo = nullptr;
    SemSelecao semSelecao;
    try {
        combo = comboDoForm(form, QStringLiteral("cboGrupo"));
        semSelecao.combo = combo;
        combo->clear();
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("PreencheCboGrupo - Erro: ") + descricaoCombo(e));
        return false;
    }
    try {
        preencheLista(combo, QStringLiteral("SELECT QVR_GRUPOS.IDGRUPO, QVR_GRUPOS.NOMEGRUPO FROM QVR_GRUPOS "
                                            "ORDER BY QVR_GRUPOS.NOMEGRUPO "));
    } catch (const std::exception& e) {
        // A failed read leaves only the way to add a group, as for an empty table.
        GravaLog(QStringLiteral("PreencheCboGrupo - Erro: ") + descricaoCombo(e));
        combo->clear();
        AdicionaItem(combo, kOutros, 0);
        return false;
    }
    return true;
}

bool PreencheCboRamoAtiv(QWidget* form)
{
    try {
        QComboBox* combo = comboDoForm(form, QStringLiteral("cboRamoAtividade"));
        SemSelecao semSelecao{combo};
        combo->clear();
        // The key and the name are the table's first two columns.
        preencheLista(combo, QStringLiteral("SELECT * FROM QVR_RAMOATIVIDADE ORDER BY RAMOATIVIDADE"));
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral(" :: modFuncoesComuns :: PreencheCboRamoAtiv :: Erro: ") + descricaoCombo(e));
        return false;
    }
    return true;
}

bool PreencheCboPagto(QWidget* form)
{
    try {
        QComboBox* combo = comboDoForm(form, QStringLiteral("cboFormaPagto"));
        SemSelecao semSelecao{combo};
        combo->clear();
        preencheLista(combo, QStringLiteral("SELECT IDFORMAPAGTO, SIGLA_FPG FROM QVR_FORMAS_PAGTO ORDER BY SIGLA_FPG "));
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("PreencheCboPagto - Erro: ") + descricaoCombo(e));
        return false;
    }
    return true;
}

const QStringList& SiglasEstados()
{
    static const QStringList siglas = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AP"), QStringLiteral("AM"), QStringLiteral("BA"),
        QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
        QStringLiteral("MT"), QStringLiteral("MS"), QStringLiteral("MG"), QStringLiteral("PA"), QStringLiteral("PB"),
        QStringLiteral("PR"), QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RS"), QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("SC"), QStringLiteral("SP"),
        QStringLiteral("SE"), QStringLiteral("TO")};
    return siglas;
}

void PreencheCbosEstados(QWidget* form)
{
    try {
        for (const QString& nome : {QStringLiteral("cboUFEmp"), QStringLiteral("cboUFCob")}) {
            QComboBox* combo = comboDoForm(form, nome);
            combo->clear();
            AdicionaItens(combo, SiglasEstados());
            combo->setCurrentIndex(-1);
        }
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("PreencheCbosEstados - Erro: ") + descricaoCombo(e));
    }
}

void MostraComboFPagto(QWidget* /*form*/, QComboBox* combo, long idFormaPagto)
{
    if (!combo) {
        GravaLog(QStringLiteral("MostraComboFPagto - Erro: combo inexistente"));
        return;
    }
    for (int k = 0; k < combo->count(); ++k)
        if (ItemData(combo, k) == idFormaPagto) {
            combo->setCurrentIndex(k);
            return;
        }
}

void MostraComboFPagtoVazio(QWidget* /*form*/, QComboBox* combo)
{
    if (!combo) {
        GravaLog(QStringLiteral("MostraComboFPagto - Erro: combo inexistente"));
        return;
    }
    for (int k = 0; k < combo->count(); ++k)
        if (combo->itemText(k).trimmed().isEmpty()) {
            combo->setCurrentIndex(k);
            return;
        }
}

QString RetornaRamoAtividade(long idRamoAtividade, bool* consultou)
{
    try {
        auto rs = conexao().openRecordset(QStringLiteral("SELECT RamoAtividade   FROM QVR_RamoAtividade "
                                                         " WHERE IDRamoAtividade=") +
                                          QString::number(idRamoAtividade));
        Consultou(consultou);
        return rs->eof() ? QString() : rs->field(0).toString();
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral(" :: modFuncoesComuns :: RetornaRamoAtividade :: Erro: ") + descricaoCombo(e));
        Consultou(consultou, false);
        return QString();
    }
}
