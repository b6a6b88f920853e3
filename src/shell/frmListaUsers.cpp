#include "shell/frmListaUsers.h"
#include "core/app/modRegravacao.h"

#include "core/grid/ButtonBar.h"
#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/grid/ListaGrid.h"
#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"
#include "core/forms/modAguarde.h"
#include "core/grid/modCSV.h"
#include "core/forms/modFormularios.h"
#include "core/files/modLog.h"
#include "shell/frmUsuarios.h"
#include "shell/modDireitos.h"
#include "shell/modLogin.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

REGISTRA_FORM(frmListaUsers);

namespace {

enum ColunaUsuarios : int { colCodigo = 0, colNome = 1 };

QString DescricaoFalhaUsuarios(const std::exception& e)
{
    if (auto* d = dynamic_cast<const db::DbError*>(&e))
        return d->message();
    return QString::fromUtf8(e.what());
}

} // namespace

frmListaUsers::frmListaUsers() : Form(QStringLiteral("frmListaUsers"))
{
    setFechaComEsc(true);
    setWindowTitle(QStringLiteral("Usuários"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lblTitulo = new QLabel(QStringLiteral("Usuários "), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont titulo = lblTitulo->font();
    titulo.setBold(true);
    titulo.setPointSize(titulo.pointSize() + 4);
    lblTitulo->setFont(titulo);

    imgExcel = NovoBotaoPlanilha(this);

    ButtonBar1 = new ButtonBar(this);
    ButtonBar1->setObjectName(QStringLiteral("ButtonBar1"));
    ButtonBar1->setOrientation(Qt::Vertical);
    ButtonBar1->adicionaGrupo(QStringLiteral("Usuários"));
    ButtonBar1->adicionaBotao(QStringLiteral("NOVOPROD"), QStringLiteral("Novo Usuário"), QStyle::SP_FileIcon);
    ButtonBar1->adicionaBotao(QStringLiteral("EXCLUIRPROD"), QStringLiteral("Excluir Usuário Selecionado"),
                              QStyle::SP_TrashIcon);

    GridEX1 = new ListaGrid(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    GridEX1->setCaixaAgrupamento(false);
    GridEX1->setCoresAlternadas(QColor(Qt::white), QColor(0xEE, 0xF3, 0xFA));
    GridEX1->setLeitor([this](int registro, int coluna) -> QVariant {
        if (registro < 0 || registro >= m_usuarios.size())
            return {};
        const Usuario& u = m_usuarios.at(registro);
        return coluna == colCodigo ? QVariant(qlonglong(u.id)) : QVariant(u.nome);
    });
    GridEX1->setLeitorChave([this](int registro) -> QVariant {
        return registro >= 0 && registro < m_usuarios.size() ? QVariant(qlonglong(m_usuarios.at(registro).id)) : QVariant();
    });

    auto* topo = new QHBoxLayout;
    topo->addWidget(lblTitulo);
    topo->addStretch();
    topo->addWidget(imgExcel);
    auto* corpo = new QHBoxLayout;
    corpo->addWidget(ButtonBar1);
    corpo->addWidget(GridEX1, 1);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(topo);
    principal->addLayout(corpo);
    resize(TwipsParaPixels(6600), TwipsParaPixels(5400));
    setFixedSize(size());

    connect(ButtonBar1, &ButtonBar::clicado, this, &frmListaUsers::ButtonBar1_Click);
    connect(imgExcel, &QToolButton::clicked, this, [this] {
        if (!FechaSemAdministrador())
            ExportaGridCSV(*GridEX1, QStringLiteral("Usuarios"));
    });
    connect(GridEX1, &ListaGrid::linhaClicada, this, [this](int registro) {
        if (registro >= 0 && registro < m_usuarios.size())
            m_idEscolhido = m_usuarios.at(registro).id;
    });
    connect(GridEX1, &ListaGrid::abreLinha, this, [this](int registro) {
        if (registro < 0 || registro >= m_usuarios.size() || FechaSemAdministrador())
            return;
        m_idEscolhido = m_usuarios.at(registro).id;
        ExibeFormUsuario(m_idEscolhido);
        if (GridEX1)
            GridEX1->view()->setFocus();
    });
}

void frmListaUsers::RecebeConexaoBD(db::ConnectionPtr DBX) { m_conexao = std::move(DBX); }

void frmListaUsers::Form_Load()
{
    ConfiguraGridEXUsuarios();
    // The button bar's captions take their room first; the grid still shows both columns whole, so
    // the window grows rather than hiding part of the names behind a scroll bar.
    QTableView* v = GridEX1->view();
    const QHeaderView* h = v->horizontalHeader();
    int colunas = 0;
    for (int i = 0; i < h->count(); ++i)
        colunas += h->sectionSize(i);
    v->setMinimumWidth(colunas + 2 * v->frameWidth() + v->verticalScrollBar()->sizeHint().width());
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setFixedSize(qMax(width(), sizeHint().width()), height());
    CentralizaForm(this);
}

// Only a login with all rights opens the list, but a logout (or another person's login) at the main
// window leaves it open: from then on it closes instead of acting, so nobody without all rights
// creates, changes or deletes program users through it.
bool frmListaUsers::FechaSemAdministrador()
{
    if (lngDireitosUsuario == kTodosDireitos)
        return false;
    unload();
    return true;
}

void frmListaUsers::Form_Activate()
{
    if (FechaSemAdministrador())
        return;
    BuscaUsuarios();
    if (VerificaFormCarregado(QStringLiteral("frmAguarde")) && !aguarde::operacaoEmAndamento())
        Forms::unload(QStringLiteral("frmAguarde"));
}

void frmListaUsers::ConfiguraGridEXUsuarios()
{
    try {
        GridEX1->setNumeroRegistros(0);
        GridEX1->limpaColunas();
        GridEX1->adicionaColuna(QStringLiteral("Código"), QStringLiteral("CODIGO"), 660);
        GridEX1->adicionaColuna(QStringLiteral("Nome do Usuário"), QStringLiteral("DESC"), 3030);
        GridEX1->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral(" frmListaUsers :: ConfiguraGridEXUsuarios - ") + DescricaoFalhaUsuarios(e));
    }
}

void frmListaUsers::BuscaUsuarios()
{
    GridEX1->buscaLista(
        ListaGrid::Espera::Cursor,
        [&](OperacaoLonga*) {
            if (!m_conexao)
                throw db::DbError(QStringLiteral("Sem conexão com o banco de dados"), db::errObjectClosed);
            QString sql = QStringLiteral("SELECT IDAutor, AUT_Nome, Senha_User, ") +
                          QStringLiteral(" Direitos_User, Administrador, Path_Ofertas FROM QVR_AUTORES ") +
                          QStringLiteral(" WHERE AUT_STATUS=1 ");
            if (lngCodigoDonoSessao > 2) {
                sql += sql.contains(QStringLiteral("WHERE")) ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ");
                sql += QStringLiteral(" (CodigoEmpresa=") + QString::number(lngCodigoDonoSessao) + QStringLiteral(") ");
            }
            sql += QStringLiteral(" ORDER BY AUT_Nome ");

            auto rs = m_conexao->openRecordset(sql);
            QVector<Usuario> lidos;
            // The stored digest is not kept: nothing on this screen needs it.
            for (; !rs->eof(); rs->moveNext()) {
                Usuario u;
                u.id = long(rs->field(QStringLiteral("IDAutor")).toLong());
                u.nome = rt::Trim(rs->field(QStringLiteral("AUT_Nome")).toString());
                u.direitos = long(rs->field(QStringLiteral("Direitos_User")).toLong());
                u.administrador = rs->field(QStringLiteral("Administrador")).toBool();
                u.pastaOfertas = rt::LCase(rt::Trim(rs->field(QStringLiteral("Path_Ofertas")).toString()));
                lidos.append(u);
            }
            rs->close();
            m_usuarios = std::move(lidos);
            GridEX1->setNumeroRegistros(m_usuarios.size());
            if (usuarioEscolhido() < 0)
                m_idEscolhido = 0;
        },
        [&](const std::exception& e) -> QString {
            m_usuarios.clear();
            return Name() + QStringLiteral(".BuscaUsuarios - Erro: ") + DescricaoFalhaUsuarios(e);
        });
}

int frmListaUsers::usuarioEscolhido() const
{
    if (m_idEscolhido == 0)
        return -1;
    for (int i = 0; i < m_usuarios.size(); ++i) {
        if (m_usuarios.at(i).id == m_idEscolhido)
            return i;
    }
    return -1;
}

void frmListaUsers::ButtonBar1_Click(const QString& chave)
{
    if (FechaSemAdministrador())
        return;
    if (chave == QStringLiteral("NOVOPROD"))
        ExibeFormUsuario(0);
    else if (chave == QStringLiteral("EXCLUIRPROD"))
        ExcluiUsuario();
}

namespace {
const QString kUltimoComTodosDireitos = QString::fromUtf8("Não é possível excluir o último usuário com todos os direitos !!!");
} // namespace

void frmListaUsers::ExcluiUsuario()
{
    const int indice = usuarioEscolhido();
    if (indice < 0) {
        MsgBox(QStringLiteral(" É necessário selecionar um usuário da lista. "), vbInformation + vbOKOnly);
        return;
    }
    const Usuario escolhido = m_usuarios.at(indice);
    // Nobody deletes himself, nor the last user who can manage the users: the program would be left
    // without anyone to administer it.
    if (escolhido.id == lngIDUsuario) {
        MsgBox(QString::fromUtf8("Não é possível excluir o seu próprio usuário !!!"), vbExclamation + vbOKOnly);
        return;
    }
    if (escolhido.direitos == kTodosDireitos) {
        long outros = 0;
        try {
            if (!m_conexao)
                throw db::DbError(QStringLiteral("Sem conexão com o banco de dados"), db::errObjectClosed);
            outros = ContaUsuariosComTodosDireitos(*m_conexao, escolhido.id);
        } catch (const std::exception& e) {
            // Unchecked, the user stays.
            GravaLog(Name() + QStringLiteral(".ExcluiUsuario - Erro: ") + DescricaoFalhaUsuarios(e));
            MsgBox(QStringLiteral("Não foi possível excluir o usuário ") + escolhido.nome + QStringLiteral(" !!!"),
                   vbExclamation + vbOKOnly);
            return;
        }
        if (outros == 0) {
            MsgBox(kUltimoComTodosDireitos, vbExclamation + vbOKOnly);
            return;
        }
    }
    if (MsgBox(QStringLiteral("Confirma Exclusão do Usuário (") + escolhido.nome + QStringLiteral(") ") + QStringLiteral(" ?"),
               vbYesNo + vbCritical) != vbYes)
        return;

    // Checked again inside the deletion's own transaction, over the rows as they stand: another
    // workstation may have deleted the other user with all rights, or this one, while the question
    // was up, or (a franchise's login) moved this one to another franchise. The user is told once the
    // transaction is over.
    QString erro, aviso;
    try {
        if (!m_conexao)
            throw db::DbError(QStringLiteral("Sem conexão com o banco de dados"), db::errObjectClosed);
        db::Connection& c = *m_conexao;
        db::Transaction t(c);
        const QString ativo = QStringLiteral("IDAutor=") + QString::number(escolhido.id) + QStringLiteral(" AND (AUT_STATUS IS NULL OR AUT_STATUS<>0)");
        const QString daSessao = QStringLiteral(" WHERE ") + ativo + RestricaoDonoSessao(QStringLiteral("CodigoEmpresa"));
        auto rs = c.openRecordsetWhole(QStringLiteral("SELECT Direitos_User FROM QVR_AUTORES WITH (UPDLOCK, HOLDLOCK)") + daSessao);
        if (rs->eof())
            aviso = RegistroExiste(c, QStringLiteral("QVR_AUTORES"), ativo)
                ? AvisoOutroUsuario(QString::fromUtf8("Este usuário foi transferido para outra franquia"), QString::fromUtf8("nada foi excluído"))
                : AvisoOutroUsuario(QString::fromUtf8("Este usuário foi excluído"), QString::fromUtf8("nada foi excluído"));
        else if (rs->field(0).toLong() == kTodosDireitos && ContaUsuariosComTodosDireitos(c, escolhido.id) == 0)
            aviso = kUltimoComTodosDireitos;
        else {
            // A user row is never removed: an inactive user leaves the list.
            if (ExecutaGuardado(c, QStringLiteral(" UPDATE QVR_AUTORES SET AUT_STATUS=0 ") + daSessao, false) == 0)
                aviso = AvisoOutroUsuario(QString::fromUtf8("Este usuário foi excluído"), QString::fromUtf8("nada foi excluído"));
            else
                t.commit();
        }
    } catch (const std::exception& e) {
        erro = DescricaoFalhaUsuarios(e);
    }
    if (!erro.isEmpty()) {
        GravaLog(Name() + QStringLiteral(".ExcluiUsuario - Erro: ") + erro);
        MsgBox(QStringLiteral("Não foi possível excluir o usuário ") + escolhido.nome + QStringLiteral(" !!!"),
               vbExclamation + vbOKOnly);
    } else if (!aviso.isEmpty()) {
        MsgBox(aviso, vbExclamation + vbOKOnly);
    }
    BuscaUsuarios();
}

// acts on nothing: a user that could not be read opens no editor, so nothing is saved over it; the user is told.
void frmListaUsers::ExibeFormUsuario(long idUsuario)
{
    // The user editor open further back on this road keeps its user: told before anything is read.
    if (!JanelaLivre(QStringLiteral("frmUsuarios")))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BombeiaEventos();

    try {
        if (idUsuario > 0) {
            if (!m_conexao)
                throw db::DbError(QStringLiteral("Sem conexão com o banco de dados"), db::errObjectClosed);
            // A franchise's login opens only its franchise's users: one moved away meanwhile opens nothing.
            auto rs = m_conexao->openRecordset(QStringLiteral("SELECT * FROM QVR_AUTORES ") + QStringLiteral(" WHERE IDAutor=") +
                                               QString::number(idUsuario) + RestricaoDonoSessao(QStringLiteral("CodigoEmpresa")));
            if (!rs->eof()) {
                auto* f = CarregaJanelaLivre<frmUsuarios>(QStringLiteral("frmUsuarios"));
                if (!f)
                    throw std::runtime_error("frmUsuarios não pôde ser carregado");
                f->RecebeConexaoBD(m_conexao);
                f->DefineIDUser(idUsuario);
                f->txtCodigoUser->setText(QString::number(idUsuario));
                f->txtNomeUsuario->setText(rt::Trim(rs->field(QStringLiteral("AUT_Nome")).toString()));
                f->txtEmail->setText(rt::Trim(rs->field(QStringLiteral("AUT_Email")).toString()));
                // Only as many marks as the digest has characters: the digest never reaches the editor.
                f->txtSenhaUsuario->setText(
                    QString(rt::Trim(rs->field(QStringLiteral("Senha_User")).toString()).size(), u'*'));
                f->txtDireitosUsuario->setText(QString::number(rs->field(QStringLiteral("Direitos_User")).toLong()));
                f->chkAdmin->setChecked(rs->field(QStringLiteral("Administrador")).toBool());
                f->txtPathOfertas->setText(rt::LCase(rt::Trim(rs->field(QStringLiteral("Path_Ofertas")).toString())));
                f->DefineCodigoEmpresa(long(rs->field(QStringLiteral("CodigoEmpresa")).toLong()));
                rs->close();
                QApplication::restoreOverrideCursor();
                f->exec();
                QApplication::setOverrideCursor(Qt::WaitCursor);
            }
        } else {
            auto* f = CarregaJanelaLivre<frmUsuarios>(QStringLiteral("frmUsuarios"));
            if (!f)
                throw std::runtime_error("frmUsuarios não pôde ser carregado");
            f->RecebeConexaoBD(m_conexao);
            f->DefineIDUser(0);
            f->txtPathOfertas->setText(rt::LCase(rt::Trim(strPathOfertas)));
            QApplication::restoreOverrideCursor();
            f->exec();
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("ExibeFormUsuario - Erro: ") + DescricaoFalhaUsuarios(e));
        QApplication::restoreOverrideCursor();
        MsgBox(QString::fromUtf8("Não foi possível ler o usuário no banco de dados: o cadastro não foi aberto."), vbExclamation + vbOKOnly);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    QApplication::restoreOverrideCursor();
    Forms::unload(QStringLiteral("frmUsuarios"));
    // What the editor saved shows at once, not only at the list's next activation.
    BuscaUsuarios();
}
