#include "shell/modCombosEquipe.h"

#include "core/forms/CadastroDevolvido.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/Form.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/app/Globals.h"
#include "core/text/Runtime.h"
#include "core/db/DbError.h"
#include "core/files/modLog.h"

#include <QComboBox>
#include <QWidget>

namespace {

QComboBox* cboAutor(QWidget* form)
{
    QComboBox* c = form ? form->findChild<QComboBox*>(QStringLiteral("cboAutor")) : nullptr;
    if (!c)
        throw std::runtime_error("cboAutor não encontrado");
    return c;
}

std::unique_ptr<db::Recordset> abre(const QString& sql)
{
    if (!cnLocal)
        throw db::DbError(QStringLiteral("Conexão com o banco local fechada"), db::errObjectClosed);
    return cnLocal->openRecordset(sql);
}

QString descricao(const std::exception& e)
{
    if (auto* d = dynamic_cast<const db::DbError*>(&e))
        return d->message();
    return QString::fromUtf8(e.what());
}

} // namespace

bool PreencheCboAutor(QWidget* form, long modo, const QString& clausula)
{
    std::unique_ptr<db::Recordset> rs;
    try {
        QComboBox* combo = cboAutor(form);
        combo->clear();
        QString sql;
        if (!rt::Trim(clausula).isEmpty())
            sql = QStringLiteral("SELECT * FROM QVR_AUTORES ") + clausula
                  + QStringLiteral(" ORDER BY QVR_AUTORES.AUT_Nome ");
        else if (modo == 2)
            sql = QStringLiteral("SELECT * FROM QVR_AUTORES ORDER BY QVR_AUTORES.AUT_Nome ");
        else
            sql = QStringLiteral("SELECT *  FROM  QVR_AUTORES \r\n WHERE QVR_AUTORES.AUT_STATUS=1 \r\n")
                  + QStringLiteral(" ORDER BY QVR_AUTORES.AUT_Nome ");
        rs = abre(sql);
        if (rs->eof()) {
            AdicionaItem(combo, QStringLiteral("Outros..."), 0);
        } else {
            for (; !rs->eof(); rs->moveNext())
                AdicionaItem(combo, rs->field(QStringLiteral("AUT_Nome")).toString(),
                             int(rs->field(QStringLiteral("IDAutor")).toLong()));
        }
        rs->close();
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("PreencheCboAutor - Erro: ") + descricao(e));
        if (rs)
            rs->close();
        return false;
    }
    return true;
}

bool PreencheCboGerWeb(QWidget* form)
{
    std::unique_ptr<db::Recordset> rs;
    try {
        QComboBox* combo = cboAutor(form);
        combo->clear();
        AdicionaItem(combo, QString::fromUtf8("Não definido"), 0);
        rs = abre(QStringLiteral("SELECT * FROM QVR_AUTORES WHERE (AUT_STATUS=1 AND WEBGERENTEID>0) ")
                  + QStringLiteral(" ORDER BY QVR_AUTORES.AUT_Nome "));
        for (; !rs->eof(); rs->moveNext())
            AdicionaItem(combo, rs->field(QStringLiteral("AUT_Nome")).toString(),
                         int(rs->field(QStringLiteral("WEBGERENTEID")).toLong()));
        rs->close();
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("PreencheCboGerWeb - Erro: ") + descricao(e));
        if (rs)
            rs->close();
        return false;
    }
    return true;
}

int RetornaAutorIndex(QWidget* form, long idAutor)
{
    if (idAutor < 1)
        return -1;
    try {
        const QComboBox* combo = cboAutor(form);
        for (int i = 0; i < combo->count(); ++i)
            if (ItemData(combo, i) == idAutor)
                return i;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("RetornaAutorIndex - Erro: ") + descricao(e));
    }
    return -1;
}

bool AutorAtivo(db::Connection& c, long idAutor)
{
    auto rs = c.openRecordsetWhole(QStringLiteral("SELECT AUT_STATUS FROM QVR_AUTORES WITH (UPDLOCK, HOLDLOCK) WHERE IDAutor=") + QString::number(idAutor));
    return !rs->eof() && rs->field(0).value().toLongLong() == 1;
}

void EscolheOutroAutor(QWidget* form, QComboBox* cboAutor, CadastroDevolvido& autorNovo, const QString& leitura)
{
    TrataOutros(
        cboAutor, autorNovo,
        [] {
            if (Form* dialogo = Forms::load(QStringLiteral("frmAutor")))
                dialogo->exec();
            return true;
        },
        [=] { MarcaLeituraIncompleta(cboAutor, !PreencheCboAutor(form, 1), leitura); });
}
