#include "portal/commands/modProgramacao.h"

#include "core/app/Globals.h"
#include "core/app/ValoresEntregues.h"
#include "core/app/modRegravacao.h"
#include "core/files/modLog.h"
#include "core/forms/Mensagens.h"
#include "portal/commands/modPelk.h"
#include "portal/services/modGateways.h"
#include "shell/modDireitos.h"

#include <QApplication>
#include <QWidget>

#include <stdexcept>

const QString kErroGravaProgramacao =
    QString::fromUtf8("Não foi possível gravar a programação no servidor: nenhum comando foi enviado ao gateway.");

bool GravaProgramacao(const QString& origem, const std::function<void(db::Connection&)>& escritas)
{
    try {
        db::Connection& web = ConexaoAberta(cnWeb);
        db::Transaction t(web);
        escritas(web);
        t.commit();
        return true;
    } catch (const std::exception& e) {
        GravaLog(origem + QStringLiteral("-") + DescricaoErro(e));
        return false;
    }
}

Programacao GravaProgramacaoEntregue(const QObject* janela, const QString& origem, const std::function<void(db::Connection&)>& escritas)
{
    QString entregue;
    const bool gravou = GravaProgramacao(origem, [&](db::Connection& web) {
        entregue = ConfereEntregues(web, janela, true);
        if (!entregue.isEmpty())
            throw std::runtime_error("gateway alterado por outro usuário");
        escritas(web);
    });
    if (!entregue.isEmpty()) {
        MsgBox(AvisoOutroUsuario(entregue, QString::fromUtf8("nenhum comando foi enviado ao gateway")), vbExclamation);
        return Programacao::Recusou;
    }
    return gravou ? Programacao::Gravou : Programacao::Falhou;
}

void EnviaRegistros(long SerialNumber, long Tipo, long PrimeiroRegistro, long Quantidade, const QVector<long>& Valores)
{
    if (WrRegs(SerialNumber, Tipo, PrimeiroRegistro, Quantidade, Valores))
        throw std::runtime_error("comando do registro " + std::to_string(PrimeiroRegistro) + " não gravado");
}

bool PodeProgramarGateway()
{
    if (VerificaDireito(dirCadastroGateways))
        return true;
    MsgBox(QString::fromUtf8("Você não tem permissão para programar gateways."), vbExclamation);
    return false;
}

void RecusaCampo(QWidget* caixa)
{
    QApplication::beep();
    if (caixa)
        caixa->setFocus();
}
