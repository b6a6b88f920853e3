#include "market/frmFeriados.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/grid/QuadroLista.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "market/modDadosReferencia.h"
#include "portal/services/modGateways.h"
#include "shell/modDireitos.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmFeriados);

namespace {

QString TextoDia(const QDateTime& d) { return rt::Format(d, u"dd/mm/yyyy"); }

} // namespace

frmFeriados::frmFeriados() : Form(QStringLiteral("frmFeriados"))
{
    setFechaComEsc(true);
    m_quadro = new QuadroLista(this, QStringLiteral("Feriados Cadastrados"), QStringLiteral("FERIADOS"));
    ButtonBar* barra = m_quadro->ButtonBar1;
    barra->adicionaGrupo(QStringLiteral("Feriados"), QStringLiteral("btn_Produtos"));
    barra->adicionaBotao(QStringLiteral("NOVOFER"), QStringLiteral("Novo Feriado"), QStyle::SP_FileIcon,
                         QStringLiteral("Cadastrar Novo Feriado"));
    barra->adicionaBotao(QStringLiteral("EXCLUIRFER"), QStringLiteral("Excluir Feriado Selecionado"),
                         QStyle::SP_TrashIcon, QStringLiteral("Excluir Feriado"));

    frmNovoFeriado = new QGroupBox(QStringLiteral("Novo Feriado"), this);
    frmNovoFeriado->setObjectName(QStringLiteral("frmNovoFeriado"));
    auto* lblData = new QLabel(QStringLiteral("Data:"), frmNovoFeriado);
    txtFeriado = NovaCaixaTexto(frmNovoFeriado, QStringLiteral("txtFeriado"), 10);
    txtFeriado->setAlignment(Qt::AlignCenter);
    txtFeriado->setFixedWidth(ListaGrid::pixels(1500));
    cmdOk = new QPushButton(QStringLiteral("Ok"), frmNovoFeriado);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), frmNovoFeriado);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    for (QPushButton* b : {cmdOk, cmdCancelar})
        b->setAutoDefault(false);
    auto* linha = new QHBoxLayout;
    linha->addWidget(lblData);
    linha->addWidget(txtFeriado);
    linha->addStretch();
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdOk);
    botoes->addWidget(cmdCancelar);
    auto* painel = new QVBoxLayout(frmNovoFeriado);
    painel->addLayout(linha);
    painel->addLayout(botoes);
    painel->addStretch();
    m_quadro->setPainelEntrada(frmNovoFeriado);

    m_quadro->GridEX1->setLeitor([this](int registro, int) -> QVariant {
        if (registro < 0 || registro >= m_feriados.size())
            return {};
        return m_feriados.at(registro).Dia;
    });
    m_quadro->GridEX1->setLeitorChave([this](int registro) -> QVariant {
        return registro >= 0 && registro < m_feriados.size() ? QVariant(qlonglong(m_feriados.at(registro).IdFeriado))
                                                               : QVariant();
    });
    m_quadro->montaLayoutPadrao();
    m_quadro->setRecarga([this] {
        m_quadro->setBarraHabilitada(VerificaDireito(dirParametrosTarifas));
        BuscaFeriados();
    });

    connect(m_quadro, &QuadroLista::botaoClicado, this, &frmFeriados::ButtonBar1_Click);
    connect(m_quadro, &QuadroLista::duploClique, this, &frmFeriados::GridEX1_DblClick);
    connect(cmdOk, &QPushButton::clicked, this, &frmFeriados::cmdOk_Click);
    connect(txtFeriado, &QLineEdit::returnPressed, this, &frmFeriados::cmdOk_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { m_quadro->fechaPainel(); });
}

void frmFeriados::Form_Load()
{
    ConfiguraGridEXFeriados();
    m_quadro->ajustaJanela(6000, 6300);
}

void frmFeriados::Form_Activate()
{
    m_quadro->ativacao();
}

void frmFeriados::ConfiguraGridEXFeriados()
{
    try {
        ListaGrid* g = m_quadro->GridEX1;
        g->setNumeroRegistros(0);
        g->limpaColunas();
        g->adicionaColuna(QStringLiteral("Data"), QStringLiteral("DATA"), 2370,
                          [](const QVariant& v) { return TextoDia(v.toDateTime()); });
    } catch (const std::exception& e) {
        quadro::GravaFalha(QStringLiteral(" frmFeriados :: ConfiguraGridEXFeriados - "), e);
    }
}

void frmFeriados::BuscaFeriados()
{
    const QDateTime limite = rt::Now().addDays(-740);
    const QString sql = QStringLiteral("SELECT IdFeriado, Dia FROM FERIADOS ") + QStringLiteral(" WHERE DIA>") +
                        FormatDateSQL(limite, intTipoBanco, true) + QStringLiteral(" ORDER BY DIA DESC ");
    const QString textoLog = QStringLiteral("BuscaFeriados - Erro: ");
    m_quadro->recarregaCom(
        m_feriados,
        [&] {
            return LeCopiasReferencia<Feriado>(
                sql,
                [](db::Recordset& rs) {
                    Feriado f;
                    f.IdFeriado = CampoLong(rs.field(0));
                    f.Dia = CampoData(rs.field(1));
                    return f;
                },
                &Feriado::Dia, &Feriado::IdFeriado, &Feriado::IdPortal, m_portalLido, textoLog);
        },
        textoLog);
}

void frmFeriados::ButtonBar1_Click(const QString& chave)
{
    if (chave == QLatin1String("NOVOFER")) {
        m_quadro->abrePainel(false);
        txtFeriado->setFocus();
    } else if (chave == QLatin1String("EXCLUIRFER")) {
        Excluir_Feriado();
    }
}

void frmFeriados::GridEX1_DblClick(int registro)
{
    if (!VerificaDireito(dirParametrosTarifas))
        return;
    m_quadro->abrePainel(true);
    txtFeriado->setText(rt::Format(m_feriados.at(registro).Dia, u"Short Date"));
    txtFeriado->setFocus();
    txtFeriado->selectAll();
}

void frmFeriados::cmdOk_Click()
{
    if (!m_quadro->painelAberto())
        return;
    const auto lida = DataDigitada(txtFeriado->text());
    if (!lida) {
        MsgBox(QString::fromUtf8("Data inválida !!!"), vbCritical + vbOKOnly);
        txtFeriado->setFocus();
        return;
    }
    // The holiday test compares with the day at midnight, so a holiday is stored at midnight.
    const QDateTime dia = SoData(*lida);
    const bool edicao = m_quadro->modoEdicao();
    const int registro = edicao ? m_quadro->registroLembradoListado() : -1;
    if (edicao && registro < 0) {
        m_quadro->fechaPainel();
        return;
    }
    const Feriado antes = edicao ? m_feriados.at(registro) : Feriado{};

    const QString literal = FormatDateSQL(dia, intTipoBanco, true);
    QString local;
    QString portal;
    if (edicao) {
        // Each copy that holds the row changes; the other gets nothing.
        if (antes.IdFeriado > 0)
            local = QStringLiteral(" UPDATE FERIADOS SET ") + QStringLiteral(" DIA=") + literal +
                    QStringLiteral(" WHERE IdFeriado=") + QString::number(antes.IdFeriado);
        const QString sets = QStringLiteral(" UPDATE FERIADOS SET DIA=") + literal;
        portal = ComandoCopiaPortal(m_portalLido, antes.IdPortal,
                                    sets + QStringLiteral(" WHERE IdFeriado=") + QString::number(antes.IdPortal),
                                    sets + QStringLiteral(" WHERE DIA=") + FormatDateSQL(antes.Dia, intTipoBanco, true));
    } else {
        local = QStringLiteral(" INSERT INTO FERIADOS (DIA) VALUES (") + literal + QStringLiteral(") ");
        portal = local;
    }
    // The day is tested in the transaction that stores it: another workstation storing it meanwhile is
    // seen there, or waits until this change is over.
    bool erro = false;
    QDateTime existente;
    const bool gravou = GravaReferencia(local, portal, QString::fromUtf8("Este feriado foi excluído"), QString::fromUtf8("nada foi gravado"),
                                        false, [&](db::Connection& c) {
                                            existente = DataJaCadastrada(c, QStringLiteral("FERIADOS"), QStringLiteral("IdFeriado"),
                                                                         QStringLiteral("DIA"), dia, dia.addDays(1), antes.IdFeriado,
                                                                         antes.IdPortal,
                                                                         QStringLiteral(" :: frmFeriados :: cmdOk_Click ::  Erro: "), erro);
                                            return erro || existente.isValid();
                                        });
    if (erro) {
        MsgBox(QStringLiteral("Erro no acesso ao banco de dados !!!"), vbCritical + vbOKOnly);
        return;
    }
    if (existente.isValid()) {
        MsgBox(QString::fromUtf8("O feriado de ") + TextoDia(dia) + QString::fromUtf8(" já está cadastrado !!!"),
               vbExclamation + vbOKOnly);
        txtFeriado->setFocus();
        return;
    }
    // A refused statement has been told to the user; the panel keeps what was typed.
    if (!gravou)
        return;
    m_quadro->ativacao();
}

void frmFeriados::Excluir_Feriado()
{
    if (m_quadro->GridEX1->numeroRegistros() < 1)
        return;
    const int registro = m_quadro->registroLembradoListado();
    if (registro < 0) {
        GravaLog(QStringLiteral(" :: frmFeriados :: Excluir_Feriado ::  Erro: ") +
                 QString::fromUtf8("nenhum feriado da lista foi selecionado"));
        return;
    }
    const Feriado f = m_feriados.at(registro);
    if (MsgBox(QString::fromUtf8("Confirma Exclusão de ") + TextoDia(f.Dia) + QStringLiteral(" ?"), vbYesNo + vbCritical) !=
        vbYes)
        return;
    const QString local = f.IdFeriado > 0 ? QStringLiteral(" DELETE FROM FERIADOS WHERE ") +
                                                QStringLiteral(" IdFeriado=") + QString::number(f.IdFeriado)
                                          : QString();
    const QString portal = ComandoCopiaPortal(
        m_portalLido, f.IdPortal, QStringLiteral(" DELETE FROM FERIADOS WHERE IdFeriado=") + QString::number(f.IdPortal),
        QStringLiteral(" DELETE FROM FERIADOS WHERE DIA=") + FormatDateSQL(f.Dia, intTipoBanco, true));
    // Deleted meanwhile by another workstation, the row is gone all the same: the user is told, the
    // list read again.
    if (GravaReferencia(local, portal, QString::fromUtf8("Este feriado já foi excluído"), QString::fromUtf8("a lista foi atualizada"), true))
        m_quadro->ativacao();
}
