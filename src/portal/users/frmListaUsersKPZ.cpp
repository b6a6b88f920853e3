#include "portal/users/frmListaUsersKPZ.h"
#include "core/app/modRegravacao.h"

#include "core/app/Direitos.h"
#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/grid/QuadroLista.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"
#include "portal/users/frmUsuariosKPZ.h"
#include "core/forms/modAguarde.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

REGISTRA_FORM(frmListaUsersKPZ);

namespace {

const char* const kTituloListaUsersKPZ = "Usuários Zentrova";

} // namespace

frmListaUsersKPZ::frmListaUsersKPZ(const QString& nome) : Form(nome)
{
    setFechaComEsc(true);
    m_quadro = new QuadroLista(this, QString::fromUtf8(kTituloListaUsersKPZ), QStringLiteral("KPZ_USERS"));
    Label8 = m_quadro->lblTitulo;
    GridEX1 = m_quadro->GridEX1;
    ButtonBar* barra = m_quadro->ButtonBar1;
    barra->adicionaGrupo(QStringLiteral("Usuários"), QStringLiteral("btn_Usuarios"));
    barra->adicionaBotao(QStringLiteral("NOVOPROD"), QStringLiteral("Novo Usuário"), QStyle::SP_FileIcon,
                         QStringLiteral("Cadastrar Novo Usuário"));
    barra->adicionaBotao(QStringLiteral("EXCLUIRPROD"), QStringLiteral("Excluir Usuário Selecionado"),
                         QStyle::SP_TrashIcon, QStringLiteral("Excluir usuário"));
    barra->adicionaBotao(QStringLiteral("STATUSERS"), QStringLiteral("Acessos"), QStyle::SP_FileDialogDetailedView,
                         QStringLiteral("Acessos dos usuários"));

    fraLocalizar = new QGroupBox(QStringLiteral("Localizar"), this);
    fraLocalizar->setObjectName(QStringLiteral("fraLocalizar"));
    auto* lblNome = new QLabel(QStringLiteral("Nome:"), fraLocalizar);
    txtNomeUserKPZ = NovaCaixaTexto(fraLocalizar, QStringLiteral("txtNomeUserKPZ"), 128);
    cmdBuscar = new QPushButton(QStringLiteral("Ok"), fraLocalizar);
    cmdBuscar->setObjectName(QStringLiteral("cmdBuscar"));
    cmdBuscar->setDefault(true);
    chkOnLine = new QCheckBox(QStringLiteral("Usuários on-line"), fraLocalizar);
    chkOnLine->setObjectName(QStringLiteral("chkOnLine"));
    auto* loc = new QHBoxLayout(fraLocalizar);
    loc->addWidget(lblNome);
    loc->addWidget(txtNomeUserKPZ, 1);
    loc->addWidget(cmdBuscar);
    loc->addSpacing(12);
    loc->addWidget(chkOnLine);
    // The group of group mode; never shown.
    txtIDGrupo = NovaCaixaTexto(this, QStringLiteral("txtIDGrupo"), 128);
    txtIDGrupo->setText(QStringLiteral("0"));
    txtIDGrupo->hide();

    GridEX1->setLeitor([this](int registro, int coluna) -> QVariant {
        if (registro < 0 || registro >= arrUsuariosKPZ.size())
            return {};
        const UsuarioPortal& u = arrUsuariosKPZ.at(registro);
        return coluna == 0 ? QVariant(qlonglong(u.CodigoUsuario)) : QVariant(u.NomeUsuario);
    });
    GridEX1->setLeitorChave([this](int registro) -> QVariant {
        return registro >= 0 && registro < arrUsuariosKPZ.size() ? QVariant(qlonglong(arrUsuariosKPZ.at(registro).CodigoUsuario))
                                                                  : QVariant();
    });
    QVBoxLayout* principal = m_quadro->montaLayoutPadrao();
    principal->insertWidget(1, fraLocalizar);
    m_quadro->setRecarga([this] {
        BuscaUsuarios();
        if (txtNomeUserKPZ->isVisibleTo(this))
            txtNomeUserKPZ->setFocus();
    });

    connect(m_quadro, &QuadroLista::botaoClicado, this, &frmListaUsersKPZ::ButtonBar1_Click);
    connect(GridEX1, &ListaGrid::linhaClicada, this, &frmListaUsersKPZ::Escolhe);
    connect(m_quadro, &QuadroLista::duploClique, this, [this](int registro) {
        Escolhe(registro);
        if (registro >= 0 && registro < arrUsuariosKPZ.size())
            ExibeFormUsuario(arrUsuariosKPZ.at(registro).CodigoUsuario);
        if (m_quadro)
            GridEX1->view()->setFocus();
    });
    connect(cmdBuscar, &QPushButton::clicked, this, &frmListaUsersKPZ::BuscaUsuarios);
    connect(chkOnLine, &QCheckBox::clicked, this, [this](bool marcado) {
        if (!marcado)
            return;
        txtNomeUserKPZ->clear();
        BuscaUsuarios();
    });
}

frmListaUsersKPZ* frmListaUsersKPZ::JanelaModal()
{
    const QString principal = QStringLiteral("frmListaUsersKPZ");
    if (!Forms::isLoaded(principal))
        return Forms::get<frmListaUsersKPZ>(principal);
    const QString segunda = QStringLiteral("frmListaUsersKPZModal");
    if (JanelaJaAberta(segunda))
        return nullptr;
    auto* f = new frmListaUsersKPZ(segunda);
    Forms::adopt(f);
    return f;
}

void frmListaUsersKPZ::Form_Load()
{
    ConfiguraGridEXUsuarios();
    // The access report opens once its window is part of the program.
    m_quadro->ButtonBar1->setHabilitado(QStringLiteral("STATUSERS"), Forms::exists(QStringLiteral("frmHits")));
    m_quadro->ajustaJanela(6300, 6900);
    // The list starts with the users on-line; the activation that follows the show reads it.
    chkOnLine->setChecked(true);
    txtNomeUserKPZ->clear();
}

void frmListaUsersKPZ::Form_Activate() { m_quadro->ativacao(); }

void frmListaUsersKPZ::DefineModoGrupo(long IDGrupo)
{
    txtIDGrupo->setText(QString::number(IDGrupo));
    m_quadro->setBarraHabilitada(false);
    fraLocalizar->hide();
}

void frmListaUsersKPZ::ConfiguraGridEXUsuarios()
{
    try {
        GridEX1->setNumeroRegistros(0);
        GridEX1->limpaColunas();
        GridEX1->adicionaColuna(QStringLiteral("Código"), QStringLiteral("CODIGO"), 660);
        GridEX1->adicionaColuna(QStringLiteral("Nome do Usuário"), QStringLiteral("DESC"), 3030);
    } catch (const std::exception& e) {
        quadro::GravaFalha(Name() + QStringLiteral(".ConfiguraGridEXUsuarios - "), e);
    }
}

QString frmListaUsersKPZ::SqlUsuarios(const QString& nome, bool onLine, long idGrupo, long codigoDono)
{
    if (idGrupo > 0)
        return QStringLiteral("SELECT Usuario.UserID, Usuarios.UsersName, UsersPWDMD5, UsersType ") +
               QStringLiteral(" FROM Usuario, Usuarios WHERE Usuario.UserID=Usuarios.UsersID ") +
               QStringLiteral(" AND Usuario.GroupID=") + QString::number(idGrupo) +
               QStringLiteral(" ORDER BY Usuarios.UsersName ");
    QString padrao = nome;
    if (padrao.contains(u'*'))
        padrao.replace(u'*', u'%');
    else
        padrao += u'%';
    QString sql = QStringLiteral("SELECT UsersID, UsersName, UsersPWDMD5, ") + QStringLiteral(" UsersType FROM Usuarios ");
    if (padrao.size() >= 2)
        sql += QStringLiteral(" WHERE (UPPER(USERSNAME) LIKE UPPER(") + SqlQuote(padrao) + QStringLiteral(")) ");
    else if (onLine)
        sql += QStringLiteral(" WHERE USERSLASTDATE>=DATEADD(n, -16, getdate())");
    if (codigoDono > 2)
        sql += (sql.contains(QStringLiteral("WHERE")) ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) +
               QStringLiteral(" (CODIGODONO=") + QString::number(codigoDono) + QStringLiteral(") ");
    return sql + QStringLiteral(" ORDER BY UsersName ");
}

void frmListaUsersKPZ::BuscaUsuarios()
{
    const long grupo = long(rt::Val(rt::Trim(txtIDGrupo->text())));
    const QString sql = SqlUsuarios(txtNomeUserKPZ->text(), chkOnLine->isChecked(), grupo, lngCodigoDonoSessao);
    const bool lido = m_quadro->recarrega(
        cnWeb.get(), sql, arrUsuariosKPZ,
        [](db::Recordset& rs) {
            // A user the portal stored without a name, a digest or a type is a user all the same: he is
            // listed (with no name; the digest and the type are never shown), so that no such row keeps
            // the others from the list.
            UsuarioPortal u;
            u.CodigoUsuario = CampoLong(rs.field(0));
            u.NomeUsuario = rt::Trim(rs.value(1).toString());
            u.SenhaMD5 = rt::Trim(rs.value(2).toString());
            u.TipoUsuario = rs.value(3).isNull() ? 0 : CampoLong(rs.field(3));
            return u;
        },
        Name() + QStringLiteral(".BuscaUsuarios - Erro: "));
    Label8->setText(!lido || arrUsuariosKPZ.isEmpty() ? QString::fromUtf8(kTituloListaUsersKPZ)
                                                      : QStringLiteral("Usuários Web: ") + QString::number(arrUsuariosKPZ.size()));
}

void frmListaUsersKPZ::Escolhe(int registro)
{
    if (registro >= 0 && registro < arrUsuariosKPZ.size())
        m_idEscolhido = arrUsuariosKPZ.at(registro).CodigoUsuario;
}

void frmListaUsersKPZ::ButtonBar1_Click(const QString& chave)
{
    if (chave == QLatin1String("NOVOPROD")) {
        ExibeFormUsuario(0);
    } else if (chave == QLatin1String("EXCLUIRPROD")) {
        ExcluiUsuario();
    } else if (chave == QLatin1String("STATUSERS")) {
        Form* hits = Forms::load(QStringLiteral("frmHits"));
        if (!hits)
            return;
        QMetaObject::invokeMethod(hits, "CarregaHits", Qt::DirectConnection);
        // Shown, or read again and brought forward when it was open already.
        hits->show();
        hits->raise();
        hits->activateWindow();
    }
}

// acts on nothing: a user that could not be read opens no editor, so nothing is saved over it; the user is told.
void frmListaUsersKPZ::ExibeFormUsuario(long id)
{
    // The user editor open further back on this road keeps its user: told before anything is read.
    if (!JanelaLivre(QStringLiteral("frmUsuariosKPZ")))
        return;
    QPointer<frmListaUsersKPZ> vivo(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BombeiaEventos();
    try {
        frmUsuariosKPZ* editor = nullptr;
        if (id > 0) {
            // The row is copied and its statement closed before the editor looks anything else up.
            std::unique_ptr<db::Recordset> linha;
            {
                // A franchise's login opens only its franchise's users: one moved away meanwhile opens nothing.
                auto rs = ConexaoAberta(cnWeb).openRecordset(QStringLiteral("SELECT * FROM Usuarios ") + QStringLiteral(" WHERE UsersID=")
                                                             + QString::number(id) + RestricaoDonoSessao(QStringLiteral("CODIGODONO")));
                QStringList nomes;
                for (int i = 0; i < rs->fieldCount(); ++i)
                    nomes << rs->fieldName(i);
                auto valores = rs->getRows();
                rs->close();
                if (!valores.isEmpty()) {
                    valores.resize(1);
                    linha = db::memoryRecordset(nomes, valores);
                }
            }
            if (linha) {
                editor = CarregaJanelaLivre<frmUsuariosKPZ>(QStringLiteral("frmUsuariosKPZ"));
                if (editor)
                    editor->MostraUsuario(*linha);
            }
        } else {
            editor = CarregaJanelaLivre<frmUsuariosKPZ>(QStringLiteral("frmUsuariosKPZ"));
            if (editor)
                editor->DefineIDUser(0);
        }
        if (editor) {
            QApplication::restoreOverrideCursor();
            editor->exec();
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("frmListaUsersKPZ.ExibeFormUsuario - Erro: ") + DescricaoErro(e));
        QApplication::restoreOverrideCursor();
        MsgBox(QString::fromUtf8("Não foi possível ler o usuário do portal no banco de dados: o cadastro não foi aberto."), vbExclamation);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    QApplication::restoreOverrideCursor();
    if (VerificaFormCarregado(QStringLiteral("frmUsuariosKPZ")))
        Forms::unload(QStringLiteral("frmUsuariosKPZ"));
    // The list is read again in any case (the activation may not come when the editor closes).
    if (vivo)
        BuscaUsuarios();
}

void frmListaUsersKPZ::ExcluiUsuario()
{
    int registro = -1;
    for (int i = 0; m_idEscolhido > 0 && i < arrUsuariosKPZ.size(); ++i)
        if (arrUsuariosKPZ.at(i).CodigoUsuario == m_idEscolhido)
            registro = i;
    if (registro < 0) {
        MsgBox(QStringLiteral(" É necessário selecionar um usuário da lista. "), vbInformation + vbOKOnly);
        return;
    }
    const UsuarioPortal u = arrUsuariosKPZ.at(registro);
    if (MsgBox(QStringLiteral("Confirma Exclusão do Usuário (") + u.NomeUsuario + QStringLiteral(") ") + QStringLiteral(" ?"),
               vbYesNo + vbCritical) != vbYes)
        return;
    try {
        db::Connection& web = ConexaoAberta(cnWeb);
        const QString usuario = QStringLiteral("UsersID=") + QString::number(u.CodigoUsuario);
        // A franchise's login deletes only its franchise's users: one the head office moved to another
        // franchise meanwhile stays where it is.
        long long excluidos = 0;
        ExecutaOuFalha(web, QStringLiteral(" DELETE FROM Usuarios ") + QStringLiteral(" WHERE ") + usuario
                                + RestricaoDonoSessao(QStringLiteral("CODIGODONO")),
                       &excluidos);
        m_idEscolhido = 0;
        // A user another workstation deleted or moved first leaves nothing to delete: said so, not passed over.
        if (excluidos == 0)
            MsgBox(RegistroExiste(web, QStringLiteral("Usuarios"), usuario)
                       ? AvisoOutroUsuario(QString::fromUtf8("Este usuário do portal foi transferido para outra franquia"),
                                           QString::fromUtf8("nada foi excluído"))
                       : AvisoOutroUsuario(QString::fromUtf8("Este usuário do portal foi excluído")),
                   vbExclamation);
    } catch (const std::exception& e) {
        GravaLog(Name() + QStringLiteral(".ExcluiUsuario - Erro: ") + DescricaoErro(e));
        MsgBox(QStringLiteral("Não foi possível excluir o usuário."), vbCritical);
    }
    m_quadro->ativacao();
}
