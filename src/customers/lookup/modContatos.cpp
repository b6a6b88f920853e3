#include "customers/lookup/modContatos.h"

#include "core/app/Globals.h"
#include "core/app/modConsulta.h"
#include "core/app/modEmail.h"
#include "core/app/modExecucao.h"
#include "core/app/modRegravacao.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modAguarde.h"
#include "core/forms/modFormularios.h"
#include "core/text/modLiterais.h"
#include "core/text/Runtime.h"
#include "portal/services/modGateways.h"
#include "shell/modINI.h"

#include <QComboBox>
#include <QDateTime>
#include <QStringList>
#include <stdexcept>

namespace {

constexpr long kPadraoEmpresaContatosSemEmpresa = 174538;

db::Connection& conexaoContatos()
{
    if (!cnLocal)
        throw db::DbError(QStringLiteral("sem conexão com o banco de dados"));
    return *cnLocal;
}

QString textoDe(const db::Field& f) { return f.isNull() ? QString() : f.toString(); }

QString erroDe(const std::exception& e) { return QString::fromUtf8(e.what()); }

QComboBox* comboContato(QWidget* form)
{
    auto* combo = qobject_cast<QComboBox*>(Controle(form, QStringLiteral("cboContato")));
    if (!combo)
        throw std::runtime_error("o formulário não tem a caixa cboContato");
    return combo;
}

void deixaJanelasAndarem() { BombeiaEventos(1, QEventLoop::ExcludeUserInputEvents); }

} // namespace

long BuscaDadosContato(long idEmpresa, long idContato, QString& nome, QString& telefone, QString& email,
                       bool* consultou)
{
    Consultou(consultou);
    long resultado = 0;
    nome.clear();
    telefone.clear();
    email.clear();
    try {
        QString sql;
        if (idContato > 0)
            sql = QStringLiteral("SELECT Cont_Nome, Cont_Telefone, Cont_Email, Cont_Celular ")
                  + QStringLiteral(" FROM QVR_CONTATOS WHERE IDCONTATO=") + QString::number(idContato);
        else
            sql = QStringLiteral("SELECT IDCONTATO, Cont_Nome, Cont_Telefone, Cont_Email, Cont_Celular ")
                  + QStringLiteral(" FROM QVR_CONTATOS WHERE IDEMPRESA=") + QString::number(idEmpresa)
                  + QStringLiteral(" ORDER BY CONT_PRINCIPAL DESC, CONT_NOME");
        auto rs = conexaoContatos().openRecordset(sql);
        if (rs->eof())
            return 0;
        resultado = idContato > 0 ? idContato : long(rs->field(QStringLiteral("IDCONTATO")).toLong());
        nome = textoDe(rs->field(QStringLiteral("Cont_Nome")));
        telefone = textoDe(rs->field(QStringLiteral("Cont_Telefone")));
        email = textoDe(rs->field(QStringLiteral("Cont_Email")));
        if (telefone.trimmed().isEmpty())
            telefone = textoDe(rs->field(QStringLiteral("Cont_Celular")));
        rs->close();
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("BuscaDadosContato - Erro: ") + erroDe(e));
        Consultou(consultou, false);
    }
    return resultado;
}

QString BuscaEmailsEmpresa(long idEmpresa, bool* consultou)
{
    Consultou(consultou);
    QString lista;
    // The addresses listed so far, each compared whole: one that is the tail of another ("ana@..." in
    // "joana@...") is another person's, and is listed too.
    QStringList listados;
    try {
        auto rs = conexaoContatos().openRecordset(
            QStringLiteral("SELECT Cont_Email, Cont_Principal ") + QStringLiteral(" FROM QVR_CONTATOS WHERE IDEMPRESA=")
            + QString::number(idEmpresa) + QStringLiteral(" ORDER BY CONT_PRINCIPAL DESC, CONT_NOME"));
        for (; !rs->eof(); rs->moveNext()) {
            const db::Field campo = rs->field(QStringLiteral("Cont_Email"));
            if (!campo.isNull()) {
                const QString endereco = campo.toString().trimmed();
                if (IsEmailAddress(endereco) && !listados.contains(endereco, Qt::CaseSensitive)) {
                    listados << endereco;
                    if (!lista.trimmed().isEmpty())
                        lista += QStringLiteral("; ");
                    lista += endereco;
                }
            }
            if (rs->field(QStringLiteral("Cont_Principal")).toLong() == 1 && lista.trimmed().size() > 1)
                break;
        }
        rs->close();
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("BuscaEmailsEmpresa - Erro: ") + erroDe(e));
        Consultou(consultou, false);
        return QString();
    }
    return lista;
}

void PreencheCboContatos(QWidget* form, long idEmpresa, long idEmpresa2, bool* consultou)
{
    Consultou(consultou);
    try {
        QComboBox* combo = comboContato(form);
        combo->clear();
        AdicionaItem(combo, QString::fromUtf8("--- Não definido ---"), 0);
        QString sql = QStringLiteral("SELECT IDCONTATO, CONT_NOME, CONT_CARGO ")
                      + QStringLiteral(" FROM QVR_CONTATOS WHERE IDEMPRESA=") + QString::number(idEmpresa);
        if (idEmpresa2 > 0)
            sql += QStringLiteral(" OR IDEMPRESA=") + QString::number(idEmpresa2);
        sql += QStringLiteral(" ORDER BY CONT_PRINCIPAL DESC, CONT_NOME ");
        // The rows are read whole before the windows run: nothing a pump lets through can cut the
        // result short under the read.
        auto rs = conexaoContatos().openRecordset(sql);
        const auto linhas = rs->getRows();
        rs->close();
        deixaJanelasAndarem();
        for (const auto& linha : linhas) {
            deixaJanelasAndarem();
            if (linha.value(1).isNull())
                throw std::runtime_error("contato sem nome (IDCONTATO " + std::to_string(linha.value(0).toLongLong()) + ")");
            QString texto = linha.value(1).toString().trimmed();
            const QString cargo = linha.value(2).isNull() ? QString() : linha.value(2).toString().trimmed();
            if (!cargo.isEmpty())
                texto += QStringLiteral(" (") + cargo + u')';
            AdicionaItem(combo, texto, int(linha.value(0).toLongLong()));
        }
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("PreencheCboContatos - Erro: ") + erroDe(e));
        Consultou(consultou, false);
    }
}

int RetornaContatoIndex(QWidget* form, long idContato)
{
    if (idContato <= 0)
        return 0;
    try {
        const QComboBox* combo = comboContato(form);
        for (int i = 0; i < combo->count(); ++i)
            if (ItemData(combo, i) == idContato)
                return i;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("RetornaContatoIndex - Erro: ") + erroDe(e));
    }
    return 0;
}

QString RetornaTelefoneContato(long idContato, bool* consultou)
{
    Consultou(consultou);
    if (idContato <= 0)
        return QString();
    try {
        auto rs = conexaoContatos().openRecordset(QStringLiteral("SELECT Cont_Telefone, Cont_Celular FROM QVR_CONTATOS")
                                                  + QStringLiteral(" WHERE IDCONTATO=") + QString::number(idContato));
        if (rs->eof())
            return QString();
        QString fone = textoDe(rs->field(QStringLiteral("Cont_Telefone"))).trimmed();
        if (fone.isEmpty())
            fone = textoDe(rs->field(QStringLiteral("Cont_Celular"))).trimmed();
        rs->close();
        return fone;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("RetornaTelefoneContato - Erro: ") + erroDe(e));
        Consultou(consultou, false);
    }
    return QString();
}

namespace {

QString sqlContratosDoContato(long idContato)
{
    return QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE ID_PESSOA_CONTATO=") + QString::number(idContato)
        + QStringLiteral(" AND (DATA_RESCISAO_CONT IS NULL OR DATA_RESCISAO_CONT>") + FormatDateSQL(rt::Date(), intTipoBanco, true)
        + QStringLiteral(")");
}

QString mensagemContratosDoContato(const QString& nome, long contratos)
{
    return QString::fromUtf8("Não é possível excluir o contato (") + nome + QStringLiteral(") !\r\n")
        + (contratos == 1 ? QStringLiteral("Existe 1 contrato em vigor que o indica")
                          : QStringLiteral("Existem %1 contratos em vigor que o indicam").arg(contratos))
        + QString::fromUtf8(" como pessoa de contato.\r\n"
                            "Indique outro contato nesses contratos antes de excluí-lo.");
}

} // namespace

int ContratosDoContato(long idContato)
{
    try {
        auto rs = conexaoContatos().openRecordset(sqlContratosDoContato(idContato));
        return int(rs->field(0).toLong());
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("ContratosDoContato - Erro: ") + erroDe(e));
        return -1;
    }
}


bool ConfirmaExclusaoContato(long idContato, const QString& nome)
{
    // Contracts keep the id of their contact person: deleting a contact they still name would leave
    // them pointing at nobody, so the user is told before being asked.
    const int contratos = ContratosDoContato(idContato);
    if (contratos < 0) {
        MsgBox(QStringLiteral("Erro no acesso ao banco de dados !!!"), vbCritical);
        return false;
    }
    if (contratos > 0) {
        MsgBox(mensagemContratosDoContato(nome, contratos), vbCritical);
        return false;
    }
    return MsgBox(QString::fromUtf8("Confirma Exclusão do Contato (") + nome + QStringLiteral(") ") + QStringLiteral(" ?"),
                  vbYesNo | vbCritical)
           == vbYes;
}

ExclusaoContato ExcluiContato(long idContato, long idEmpresa, const QString& nome)
{
    ExclusaoContato r;
    bool outraEmpresa = false;
    try {
        db::Connection& c = conexaoContatos();
        AvisoErroAdiado adiado;
        db::Transaction t(c);
        // The contact's row first, as the company the user saw it under holds it, while that company is
        // there; then, with it taken, the contracts that name it.
        if (ExecutaGuardado(c, QStringLiteral("DELETE FROM QVR_CONTATOS WHERE IDCONTATO=") + QString::number(idContato)
                                   + QStringLiteral(" AND IDEMPRESA=") + QString::number(idEmpresa)
                                   + QStringLiteral(" AND EXISTS (SELECT 1 FROM QVR_EMPRESAS WHERE IDEMPRESA=") + QString::number(idEmpresa)
                                   + u')')
            == 0) {
            outraEmpresa = true;
        } else {
            auto rs = c.openRecordsetWhole(sqlContratosDoContato(idContato));
            const long contratos = rs->eof() ? 0 : long(rs->field(0).toLong());
            if (contratos > 0)
                r.aviso = mensagemContratosDoContato(nome, contratos);
            else {
                t.commit();
                r.excluido = true;
            }
        }
    } catch (const GravacaoRecusada&) {
        return r;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("ExcluiContato - Erro: ") + erroDe(e));
        r.aviso = QString::fromUtf8("Não foi possível excluir o contato (") + nome + QStringLiteral(").");
        return r;
    }
    if (outraEmpresa) {
        // Read after the transaction, for the user's words: moved elsewhere, or gone.
        long agora = 0;
        bool existe = false, lido = true;
        try {
            auto rs = conexaoContatos().openRecordsetWhole(QStringLiteral("SELECT IDEMPRESA FROM QVR_CONTATOS WHERE IDCONTATO=")
                                                           + QString::number(idContato));
            existe = !rs->eof();
            agora = existe ? long(rs->field(0).toLong()) : 0;
        } catch (const std::exception& e) {
            // could not ask: the words say only that the contact or its company changed; nothing was
            // deleted either way, and the user is told so.
            lido = false;
            GravaLog(QStringLiteral("ExcluiContato - Erro: ") + erroDe(e));
        }
        r.aviso = AvisoOutroUsuario(!lido                  ? QString::fromUtf8("Este contato ou a sua empresa foi alterado")
                                    : !existe              ? QString::fromUtf8("Este contato foi excluído")
                                    : agora != idEmpresa ? QString::fromUtf8("Este contato foi transferido para outra empresa")
                                                         : QString::fromUtf8("A empresa deste contato foi excluída"),
                                    QString::fromUtf8("nada foi excluído"));
    }
    return r;
}

long IDEmpresaContatosSemEmpresa()
{
    if (strArquivoINI.isEmpty())
        return kPadraoEmpresaContatosSemEmpresa;
    bool ok = false;
    const long id = LeIni(kSecaoUser, kChaveIDEmpresaContatosSemEmpresa, strArquivoINI).trimmed().toLong(&ok);
    return ok && id > 0 ? id : kPadraoEmpresaContatosSemEmpresa;
}
