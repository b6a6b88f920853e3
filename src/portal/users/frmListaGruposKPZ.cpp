#include "portal/users/frmListaGruposKPZ.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/modAguarde.h"
#include "core/forms/modFormularios.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/modCSV.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/groups/frmGrupoKPZ.h"
#include "portal/services/modGateways.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

REGISTRA_FORM(frmListaGruposKPZ);

namespace {

enum ColunaGruposKPZ : int { colGrupoCodigo = 0, colGrupoNome = 1, colGrupoDireitos = 2 };

} // namespace

frmListaGruposKPZ::frmListaGruposKPZ(const QString& nome) : Form(nome)
{
    setFechaComEsc(true);
    setWindowTitle(QStringLiteral("Grupos na Zentrova"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lblTitulo = new QLabel(QStringLiteral("Grupos KPZ "), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont titulo = lblTitulo->font();
    titulo.setBold(true);
    titulo.setPointSize(titulo.pointSize() + 4);
    lblTitulo->setFont(titulo);
    imgExcel = NovoBotaoPlanilha(this);

    fraLocalizar = new QGroupBox(QStringLiteral("Localizar"), this);
    fraLocalizar->setObjectName(QStringLiteral("fraLocalizar"));
    auto* lblNome = new QLabel(QStringLiteral("Nome:"), fraLocalizar);
    txtNomeGrupoKPZ = NovaCaixaTexto(fraLocalizar, QStringLiteral("txtNomeGrupoKPZ"), 128);
    cmdBuscar = new QPushButton(QStringLiteral("Ok"), fraLocalizar);
    cmdBuscar->setObjectName(QStringLiteral("cmdBuscar"));
    cmdBuscar->setDefault(true);
    auto* loc = new QHBoxLayout(fraLocalizar);
    loc->addWidget(lblNome);
    loc->addWidget(txtNomeGrupoKPZ, 1);
    loc->addWidget(cmdBuscar);

    fraUsuario = new QGroupBox(this);
    fraUsuario->setObjectName(QStringLiteral("fraUsuario"));
    auto* lblGrupos = new QLabel(QStringLiteral("Grupos do Usuário:"), fraUsuario);
    lblNomeUsuario = new QLabel(fraUsuario);
    lblNomeUsuario->setObjectName(QStringLiteral("lblNomeUsuario"));
    QFont negrito = lblNomeUsuario->font();
    negrito.setBold(true);
    lblNomeUsuario->setFont(negrito);
    auto* usu = new QHBoxLayout(fraUsuario);
    usu->addWidget(lblGrupos);
    usu->addWidget(lblNomeUsuario, 1);
    fraUsuario->hide();

    GridEX1 = new ListaGrid(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    GridEX1->setCaixaAgrupamento(false);
    GridEX1->setCoresAlternadas(QColor(Qt::white), QColor(0xEE, 0xF3, 0xFA));
    GridEX1->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridEX1->setLeitor([this](int registro, int coluna) -> QVariant {
        if (registro < 0 || registro >= arrGrupos.size())
            return {};
        const GrupoPortal& g = arrGrupos.at(registro);
        switch (coluna) {
        case colGrupoCodigo: return qlonglong(g.CodigoGrupo);
        case colGrupoNome: return g.NomeGrupo;
        case colGrupoDireitos: return g.Permissao != 0 ? QStringLiteral("Sim") : QStringLiteral("Não");
        default: return {};
        }
    });
    GridEX1->setLeitorChave([this](int registro) -> QVariant {
        return registro >= 0 && registro < arrGrupos.size() ? QVariant(qlonglong(arrGrupos.at(registro).CodigoGrupo))
                                                            : QVariant();
    });

    auto* topo = new QHBoxLayout;
    topo->addWidget(lblTitulo);
    topo->addStretch();
    topo->addWidget(imgExcel);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(topo);
    principal->addWidget(fraLocalizar);
    principal->addWidget(fraUsuario);
    principal->addWidget(GridEX1, 1);
    resize(TwipsParaPixels(6300), TwipsParaPixels(6600));
    setFixedSize(size());

    connect(cmdBuscar, &QPushButton::clicked, this, &frmListaGruposKPZ::BuscaGruposKPZ);
    connect(GridEX1, &ListaGrid::abreLinha, this, &frmListaGruposKPZ::AbreGrupo);
    connect(imgExcel, &QToolButton::clicked, this, [this] { ExportaGridCSV(*GridEX1, QStringLiteral("GRUPOS")); });
}

void frmListaGruposKPZ::Form_Load()
{
    lngIDUsuarioWeb = 0;
    CentralizaForm(this);
}

void frmListaGruposKPZ::DefineUsuario(long IDUsuario, const QString& Nome_Usuario)
{
    lngIDUsuarioWeb = IDUsuario;
    if (IDUsuario <= 0) {
        fraUsuario->hide();
        fraLocalizar->show();
    } else {
        fraLocalizar->hide();
        lblNomeUsuario->setText(Nome_Usuario);
        fraUsuario->show();
    }
}

frmListaGruposKPZ* frmListaGruposKPZ::JanelaModal()
{
    const QString principal = QStringLiteral("frmListaGruposKPZ");
    if (!Forms::isLoaded(principal))
        return Forms::get<frmListaGruposKPZ>(principal);
    const QString segunda = QStringLiteral("frmListaGruposKPZModal");
    if (JanelaJaAberta(segunda))
        return nullptr;
    auto* f = new frmListaGruposKPZ(segunda);
    Forms::adopt(f);
    return f;
}

void frmListaGruposKPZ::Form_Activate()
{
    BuscaGruposKPZ();
    if (VerificaFormCarregado(QStringLiteral("frmAguarde")) && !aguarde::operacaoEmAndamento())
        Forms::unload(QStringLiteral("frmAguarde"));
    if (txtNomeGrupoKPZ->isVisibleTo(this))
        txtNomeGrupoKPZ->setFocus();
}

void frmListaGruposKPZ::ConfiguraGridEXGrupos()
{
    try {
        GridEX1->setNumeroRegistros(0);
        GridEX1->limpaColunas();
        GridEX1->adicionaColuna(QStringLiteral("Código"), QStringLiteral("CODIGO"), 1440);
        GridEX1->adicionaColuna(QStringLiteral("Nome do Grupo"), QStringLiteral("DESC"),
                                lngIDUsuarioWeb > 0 ? 2370 : 3030);
        if (lngIDUsuarioWeb > 0)
            GridEX1->adicionaColuna(QStringLiteral("Direitos"), QStringLiteral("RIGHTS"), 1440);
    } catch (const std::exception& e) {
        GravaLog(objectName() + QStringLiteral(".ConfiguraGridEXGrupos - Erro: ") + DescricaoErro(e));
    }
}

QString frmListaGruposKPZ::SqlGrupos() const
{
    QString sql;
    if (lngIDUsuarioWeb <= 0) {
        // "*" is the user's wildcard; without one the name only has to begin with the text.
        QString padrao = txtNomeGrupoKPZ->text();
        if (padrao.contains(u'*'))
            padrao.replace(u'*', u'%');
        else
            padrao += u'%';
        sql = QStringLiteral("SELECT GroupsId, GroupsName FROM Grupos ") +
              QStringLiteral(" WHERE (UPPER(GroupsName) LIKE UPPER(") + SqlQuote(padrao) + QStringLiteral(")) ");
    } else {
        sql = QStringLiteral("SELECT GroupID, GroupsName, UserPermission ") + QStringLiteral(" FROM Usuario, Grupos ") +
              QStringLiteral(" WHERE Usuario.GroupID=Grupos.GroupsId ") + QStringLiteral(" AND Usuario.UserId=") +
              QString::number(lngIDUsuarioWeb);
    }
    if (lngCodigoDonoSessao > 2) {
        sql += sql.contains(QStringLiteral("WHERE")) ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ");
        sql += QStringLiteral(" (GRUPOS.CODIGODONO=") + QString::number(lngCodigoDonoSessao) + QStringLiteral(") ");
    }
    sql += QStringLiteral(" ORDER BY GroupsName ");
    return sql;
}

void frmListaGruposKPZ::BuscaGruposKPZ()
{
    ConfiguraGridEXGrupos();
    arrGrupos.clear();
    GridEX1->buscaLista(
        ListaGrid::Espera::Cursor,
        [&](OperacaoLonga*) {
            auto rs = ConexaoAberta(cnWeb).openRecordset(SqlGrupos());
            const auto linhas = rs->getRows();
            rs->close();
            QVector<GrupoPortal> lidos;
            lidos.reserve(linhas.size());
            for (const auto& l : linhas) {
                GrupoPortal g;
                g.CodigoGrupo = long(l.value(0).toLongLong());
                g.NomeGrupo = rt::Trim(l.value(1).toString());
                if (lngIDUsuarioWeb > 0) {
                    const auto permissao = rt::CInt(rt::Trim(l.value(2).toString()));
                    if (!permissao)
                        throw ErroConversao(QStringLiteral("permissão inválida no grupo %1").arg(g.CodigoGrupo));
                    g.Permissao = *permissao;
                }
                lidos.append(g);
            }
            arrGrupos = std::move(lidos);
            GridEX1->setNumeroRegistros(arrGrupos.size());
        },
        [&](const std::exception& e) -> QString {
            arrGrupos.clear();
            return objectName() + QStringLiteral(".BuscaGruposKPZ - Erro: ") + DescricaoErro(e);
        });
}

void frmListaGruposKPZ::AbreGrupo(int registro)
{
    if (registro < 0 || registro >= arrGrupos.size())
        return;
    // The report open further back on this road stays as it is, on its own group: told before the
    // hourglass.
    if (!JanelaLivre(QStringLiteral("frmGrupoKPZ")))
        return;
    const long grupo = arrGrupos.at(registro).CodigoGrupo;
    frmGrupoKPZ* relatorio = nullptr;
    {
        CursorAmpulheta ampulheta;
        relatorio = CarregaJanelaLivre<frmGrupoKPZ>(QStringLiteral("frmGrupoKPZ"));
        if (relatorio)
            relatorio->DefineGrupo(grupo);
    }
    if (!relatorio)
        return;
    QPointer<frmListaGruposKPZ> vivo(this);
    relatorio->exec();
    Forms::unload(QStringLiteral("frmGrupoKPZ"));
    if (vivo)
        GridEX1->view()->setFocus();
}
