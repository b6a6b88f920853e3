#include "contracts/monitoring/modCarregaContrato.h"

#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/db/Recordset.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/files/modLog.h"
#include "core/text/Runtime.h"
#include "customers/lookup/modContatos.h"
#include "portal/services/modGateways.h"
#include "core/forms/modAguarde.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>

namespace {

// The hourglass of the frame: set before the query, taken back before the modal show and on every
// way out.
class PonteiroCarregador {
public:
    PonteiroCarregador() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~PonteiroCarregador() { libera(); }
    void libera()
    {
        if (m_ativo) {
            QApplication::restoreOverrideCursor();
            m_ativo = false;
        }
    }

private:
    bool m_ativo = true;
};

void descarregaEditor(const QString& nomeForm)
{
    try {
        if (VerificaFormCarregado(nomeForm))
            Forms::unload(nomeForm);
    } catch (...) {
    }
}

} // namespace

// acts on nothing: a contract that could not be read whole is not shown in its editor, so nothing is saved over
// it.
QString MsgContratoNaoLido()
{
    return QString::fromUtf8("Não foi possível ler o contrato do banco de dados: ele não foi aberto.");
}

bool CarregaContratoNoEditor(const QString& nomeCarregador, const QString& nomeForm, long numContrato, const QString& sql,
                             const PreencheEditorContrato& preenche)
{
    // An editor open further back on the user's road keeps its contract: told before anything is read.
    if (numContrato == 0 || !JanelaLivre(nomeForm))
        return false;
    PonteiroCarregador ponteiro;
    BombeiaEventos();
    std::unique_ptr<db::Recordset> rs;
    bool mostrou = false, falhou = false;
    try {
        // Only the first row is shown; it is read before the editor loads, so that the editor's own
        // look-ups and saves find the connection free for its whole modal life.
        rs = ConexaoAberta(cnLocal).openRecordset(sql)->readAll(1);
        if (!rs->eof()) {
            Form* editor = CarregaJanelaLivre(nomeForm);
            if (!editor)
                throw ErroConversao(QStringLiteral("Formulário não disponível: ") + nomeForm);
            preenche(editor, *rs);
            ponteiro.libera();
            mostrou = true;
            editor->exec();
        }
    } catch (const std::exception& e) {
        GravaLog(nomeCarregador + QStringLiteral(" - Erro: ") + DescricaoErro(e));
        falhou = !mostrou;
    }
    try {
        if (rs)
            rs->close();
    } catch (...) {
    }
    ponteiro.libera();
    descarregaEditor(nomeForm);
    // The user asked for the contract: an editor that does not open says why.
    if (falhou)
        MsgBox(MsgContratoNaoLido(), vbExclamation);
    return mostrou;
}

void SelecionaContatoContrato(QWidget* editor, long idEmpresaCont, long idEmpresaInst, const QVariant& idContato)
{
    // A contact list that could not be read would show the stored contact as "--- Não definido ---",
    // and a save would write that: the load fails as it does on a contact it cannot read.
    bool consultou = true;
    PreencheCboContatos(editor, idEmpresaCont, idEmpresaInst, &consultou);
    if (!consultou)
        throw ErroConversao(QString::fromUtf8("os contatos da empresa não puderam ser lidos"));
    auto* combo = editor->findChild<QComboBox*>(QStringLiteral("cboContato"));
    if (idContato.isNull())
        throw ErroConversao(QStringLiteral("ID_PESSOA_CONTATO nulo"));
    if (!combo)
        return;
    const long id = long(idContato.toLongLong());
    if (id < 1)
        combo->setCurrentIndex(combo->count() >= 2 ? 1 : 0);
    else
        combo->setCurrentIndex(RetornaContatoIndex(editor, id));
}

QString TextoRescisaoContrato(const QVariant& dataRescisao, const QString& atual)
{
    if (dataRescisao.isNull())
        return QString::fromUtf8("Não definida");
    const QDateTime d = dataRescisao.toDateTime();
    if (d < rt::Now().addDays(190))
        return rt::Format(d, u"dd/mm/yyyy");
    return atual;
}

void SelecionaCodigoContrato(QComboBox* combo, const QVariant& codigo, int padraoNulo)
{
    if (!combo)
        return;
    if (codigo.isNull()) {
        if (padraoNulo >= 0 && padraoNulo < combo->count())
            combo->setCurrentIndex(padraoNulo);
        return;
    }
    const long long c = codigo.toLongLong();
    if (c >= 0 && c < combo->count())
        combo->setCurrentIndex(int(c));
}

QString LegendaJanelaContrato(const QString& legenda, const QString& numContrato, const QString& nomeFantasia)
{
    return legenda + QStringLiteral(" n. ") + numContrato + QStringLiteral(" - ") + nomeFantasia;
}

bool DataNegociadaValida(const QVariant& data)
{
    if (data.isNull())
        return false;
    const int ano = data.toDateTime().date().year();
    return ano > 2000 && ano <= QDate::currentDate().year();
}
