#include "market/frmListaParCont.h"

#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/app/modRegravacao.h"
#include "core/files/modLog.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/grid/QuadroLista.h"
#include "core/text/Runtime.h"
#include "market/frmParContratos.h"
#include "portal/services/modGateways.h"
#include "core/forms/modAguarde.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>

REGISTRA_FORM(frmListaParCont);

frmListaParCont::frmListaParCont() : Form(QStringLiteral("frmListaParCont"))
{
    setFechaComEsc(true);
    m_quadro = new QuadroLista(this, QString::fromUtf8("Parâmetros Contratuais"), QStringLiteral("ListaPar"));
    ButtonBar* barra = m_quadro->ButtonBar1;
    barra->adicionaGrupo(QString::fromUtf8("Parâmetros"), QStringLiteral("btn_Produtos"));
    barra->adicionaBotao(QStringLiteral("EDITPARCONT"), QString::fromUtf8("Novo Parâmetro"), QStyle::SP_FileIcon,
                         QString::fromUtf8("Cadastrar Novo Parâmetro Contratual"));
    barra->adicionaBotao(QStringLiteral("EXCLUIRPROD"), QString::fromUtf8("Excluir Parâmetro Selecionado"),
                         QStyle::SP_TrashIcon, QString::fromUtf8("Excluir parâmetro contratual"));

    m_quadro->GridEX1->setLeitor([this](int registro, int) -> QVariant {
        if (registro < 0 || registro >= m_parametros.size())
            return {};
        return m_parametros.at(registro).NomeParametro;
    });
    m_quadro->GridEX1->setLeitorChave([this](int registro) -> QVariant {
        return registro >= 0 && registro < m_parametros.size() ? QVariant(qlonglong(m_parametros.at(registro).IDParContrato))
                                                                 : QVariant();
    });
    m_quadro->montaLayoutPadrao();
    m_quadro->setRecarga([this] { BuscaListaParCont(); });

    connect(m_quadro, &QuadroLista::botaoClicado, this, &frmListaParCont::ButtonBar1_Click);
    connect(m_quadro, &QuadroLista::duploClique, this, [this](int registro) {
        ExibeFormParCont(m_parametros.at(registro).IDParContrato);
        if (m_quadro)
            m_quadro->GridEX1->view()->setFocus();
    });
}

void frmListaParCont::Form_Load()
{
    ConfiguraGridEXParCont();
    m_quadro->ajustaJanela(9000, 6300);
}

void frmListaParCont::Form_Activate() { m_quadro->ativacao(); }

void frmListaParCont::ConfiguraGridEXParCont()
{
    try {
        ListaGrid* g = m_quadro->GridEX1;
        g->setNumeroRegistros(0);
        g->limpaColunas();
        g->adicionaColuna(QString::fromUtf8("Descrição do Parâmetro Contratual"), QStringLiteral("DESC"), 5700);
    } catch (const std::exception& e) {
        quadro::GravaFalha(Name() + QStringLiteral(".ConfiguraGridEXParCont - Erro: "), e);
    }
}

void frmListaParCont::BuscaListaParCont()
{
    const QString sql = QStringLiteral("SELECT IDParContrato, NomeParametro ") +
                        QStringLiteral(" FROM CCEE_LISTA_PAR_CONTRATUAIS ORDER BY IDParContrato ");
    m_quadro->recarrega(cnLocal.get(), sql, m_parametros,
                        [](db::Recordset& rs) {
                            ParCont p;
                            p.IDParContrato = CampoLong(rs.field(0));
                            p.NomeParametro = rt::Trim(rs.field(1).toString());
                            return p;
                        },
                        Name() + QStringLiteral(".BuscaListaParCont - Erro: "));
}

void frmListaParCont::ButtonBar1_Click(const QString& chave)
{
    if (chave == QLatin1String("EDITPARCONT"))
        ExibeFormParCont(0);
    else if (chave == QLatin1String("EXCLUIRPROD"))
        Excluir_ParCont();
}

// acts on nothing: a parameter that could not be read opens no editor, and the user is told.
void frmListaParCont::ExibeFormParCont(long id)
{
    // The dialog open further back on the user's road keeps its parameter: told before anything is read.
    if (!JanelaLivre(QStringLiteral("frmParContratos")))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BombeiaEventos();
    bool aberto = false, falhou = false;
    try {
        QString nome;
        bool achou = id <= 0;
        if (id > 0) {
            if (!cnLocal || !cnLocal->isOpen())
                throw db::DbError(QStringLiteral("Sem conexão com o banco de dados"), db::errObjectClosed);
            auto rs = cnLocal->openRecordset(QStringLiteral("SELECT * FROM CCEE_LISTA_PAR_CONTRATUAIS ") +
                                             QStringLiteral(" WHERE IDParContrato=") + QString::number(id));
            if (!rs->eof()) {
                achou = true;
                id = CampoLong(rs->field(QStringLiteral("IDParContrato")));
                nome = rt::Trim(rs->field(QStringLiteral("NomeParametro")).toString());
            }
            rs->close();
        }
        if (achou) {
            auto* dialogo = CarregaJanelaLivre<frmParContratos>(QStringLiteral("frmParContratos"));
            if (dialogo) {
                dialogo->DefineIDParameter(id > 0 ? id : 0);
                dialogo->txtNomeParCont->setText(nome);
                QApplication::restoreOverrideCursor();
                aberto = true;
                dialogo->exec();
                QApplication::setOverrideCursor(Qt::WaitCursor);
            }
        }
    } catch (const std::exception& e) {
        quadro::GravaFalha(Name() + QStringLiteral(".ExibeFormParCont - Erro: \r"), e);
        falhou = !aberto;
    }
    QApplication::restoreOverrideCursor();
    // The parameter asked for could not be read: its dialog does not open, and the user is told why.
    if (falhou)
        MsgBox(QString::fromUtf8("Não foi possível ler o parâmetro contratual do banco de dados: ele não foi aberto."),
               vbExclamation + vbOKOnly);
    if (VerificaFormCarregado(QStringLiteral("frmParContratos")))
        Forms::unload(QStringLiteral("frmParContratos"));
    // The list reads its rows again when it becomes active; a dialog that closes under a test (or
    // without the window system) may not activate it, so the saved name is shown in any case.
    BuscaListaParCont();
}

void frmListaParCont::Excluir_ParCont()
{
    const int registro = m_quadro->registroLembrado();
    if (registro < 0) {
        MsgBox(QString::fromUtf8(" É necessário selecionar um parâmetro da lista. "), vbInformation + vbOKOnly);
        return;
    }
    if (m_quadro->registroLembradoListado() < 0)
        return;
    const ParCont p = m_parametros.at(registro);
    if (MsgBox(QString::fromUtf8("Confirma exclusão do parâmetro (") + p.NomeParametro + QStringLiteral(") ") +
                   QStringLiteral(" ?"),
               vbYesNo + vbCritical) != vbYes)
        return;
    if (!cnLocal || !cnLocal->isOpen()) {
        MsgBox(QStringLiteral("Erro no acesso ao banco de dados !!!"), vbCritical + vbOKOnly);
        return;
    }
    // The name and the contract parameters that use it go together or not at all; a name another
    // workstation deleted first takes nothing with it and is told.
    bool jaExcluido = false;
    try {
        AvisoErroAdiado aviso;
        db::Transaction transacao(*cnLocal);
        long long linhas = 0;
        const bool excluiu = ExecutaSQL(*cnLocal, QStringLiteral(" DELETE FROM CCEE_LISTA_PAR_CONTRATUAIS ") +
                                                      QStringLiteral(" WHERE IDParContrato=") + QString::number(p.IDParContrato),
                                        nullptr, &linhas);
        jaExcluido = excluiu && linhas == 0;
        if (excluiu && !jaExcluido &&
            ExecutaSQL(*cnLocal, QStringLiteral(" DELETE FROM CCEE_CONTRATOS_PARAMETROS ") +
                                     QStringLiteral(" WHERE Codigo_Parametro=") + QString::number(p.IDParContrato)))
            transacao.commit();
    } catch (const std::exception& e) {
        quadro::GravaFalha(Name() + QStringLiteral(".Excluir_ParCont - Erro: "), e);
        MsgBox(QStringLiteral("Erro no acesso ao banco de dados !!!"), vbCritical + vbOKOnly);
    }
    if (jaExcluido)
        MsgBox(AvisoOutroUsuario(QString::fromUtf8("Este parâmetro contratual foi excluído"), QString::fromUtf8("nada foi excluído")),
               vbExclamation + vbOKOnly);
    m_quadro->ativacao();
}
