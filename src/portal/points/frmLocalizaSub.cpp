#include "portal/points/frmLocalizaSub.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/frmDetalhesTabela.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/modFormularios.h"
#include "core/grid/ListaGrid.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/points/modTransfDados.h"
#include "portal/services/modGateways.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmLocalizaSub);

namespace {
const QString kNomeLocalizaSub = QStringLiteral("frmLocalizaSub");
} // namespace

QString MontaBuscaPontosTransf(const QString& texto, long codigoDono)
{
    QString sql = QStringLiteral("SELECT SUBSTATIONS.SUBSTATIONID, SUBSTATIONS.SUBSTATIONNAME, ")
                  + QStringLiteral(" SUBSTATIONS.NOMEFANTASIA, CONTROLLERS.CONTROLLERNAME, CONTROLLERS.NOMEALTERNATIVO ")
                  + QStringLiteral(" FROM SUBSTATIONS, CONTROLLERS ")
                  + QStringLiteral(" WHERE CONTROLLERS.CONTROLLERID=SUBSTATIONS.CONTROLLERID ")
                  + QStringLiteral(" AND ") + CondicaoPontoTransferivel(codigoDono) + u' ';
    const QString t = texto.trimmed().toUpper();
    if (!TextoEmBranco(t)) {
        const QString padrao = QStringLiteral("UPPER(") + SqlQuote(t + u'%') + QStringLiteral("))");
        sql += QStringLiteral(" AND ((UPPER(CONTROLLERS.CONTROLLERNAME) LIKE ") + padrao + QStringLiteral(" ")
               + QStringLiteral(" OR (UPPER(CONTROLLERS.NOMEALTERNATIVO) LIKE ") + padrao + QStringLiteral(" ")
               + QStringLiteral(" OR (UPPER(SUBSTATIONS.SUBSTATIONNAME) LIKE ") + padrao + QStringLiteral(" ")
               + QStringLiteral(" OR (UPPER(SUBSTATIONS.NOMEFANTASIA) LIKE ") + padrao + QStringLiteral(") ");
    }
    return sql + QStringLiteral(" ORDER BY CONTROLLERS.CONTROLLERNAME ");
}

frmLocalizaSub::frmLocalizaSub() : Form(kNomeLocalizaSub)
{
    setWindowTitle(QString::fromUtf8("Pontos de Medição cadastrados no Sistema"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFechaComEsc(true);

    auto* banner = NovoBanner(this, QString::fromUtf8("Pontos de Medição"), QStringLiteral("Label8"));
    Image3 = new QToolButton(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    Image3->setAutoRaise(true);
    Image3->setToolTip(QStringLiteral("Desmarca"));
    Label1 = new QLabel(QStringLiteral("Desmarca"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Image3->installEventFilter(this);
    Label1->installEventFilter(this);
    auto* desmarca = new QVBoxLayout;
    desmarca->addWidget(Image3, 0, Qt::AlignHCenter);
    desmarca->addWidget(Label1, 0, Qt::AlignHCenter);
    auto* topo = new QHBoxLayout;
    topo->addLayout(desmarca);
    topo->addWidget(banner, 1);

    auto* Label3 = new QLabel(QString::fromUtf8("Nome do Ponto de Medição:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    txtNomeGW = NovaCaixaTexto(this, QStringLiteral("txtNomeGW"), 50);
    txtNomeGW->installEventFilter(this);
    cmdBuscaContrato = new QPushButton(QStringLiteral("Ok"), this);
    cmdBuscaContrato->setObjectName(QStringLiteral("cmdBuscaContrato"));
    cmdBuscaContrato->setDefault(true);
    auto* linha = new QHBoxLayout;
    linha->addWidget(Label3);
    linha->addWidget(txtNomeGW, 1);
    linha->addWidget(cmdBuscaContrato);

    GridEX1 = new ListaGrid(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    GridEX1->setMinimumSize(TwipsParaPixels(7500), TwipsParaPixels(4500));

    auto* principal = new QVBoxLayout(this);
    principal->addLayout(topo);
    principal->addLayout(linha);
    principal->addWidget(GridEX1, 1);

    connect(cmdBuscaContrato, &QPushButton::clicked, this, [this] { BuscaPontos(); });
    connect(GridEX1, &ListaGrid::abreLinha, this, [this](int reg) { Escolhe(reg); });
}

QString frmLocalizaSub::TextoPonto(const PontoAchado& p)
{
    return p.fantasia.trimmed().isEmpty() ? p.nome : p.nome + QStringLiteral(" - ") + p.fantasia;
}

void frmLocalizaSub::Form_Load()
{
    try {
        GridEX1->limpaColunas();
        GridEX1->adicionaColuna(QStringLiteral("ID"), QStringLiteral("NUMSUB"), 1500,
                                [](const QVariant& v) { return rt::Format(v.toDouble(), u"###########0"); },
                                Qt::AlignRight | Qt::AlignVCenter);
        GridEX1->adicionaColuna(QStringLiteral("Gateway"), QStringLiteral("NOMEGW"), 2845);
        GridEX1->adicionaColuna(QString::fromUtf8("Ponto de Medição"), QStringLiteral("NOMESUB"), 2845);
        GridEX1->setCoresAlternadas(QColor(255, 255, 128), QColor(255, 255, 192));
        GridEX1->setLeitor([this](int reg, int col) -> QVariant {
            if (reg < 0 || reg >= m_pontos.size())
                return {};
            const PontoAchado& p = m_pontos[reg];
            switch (col) {
            case 0: return qlonglong(p.id);
            case 1: return p.gateway.trimmed();
            default: return TextoPonto(p);
            }
        });
        GridEX1->setLeitorChave([this](int reg) -> QVariant {
            return reg >= 0 && reg < m_pontos.size() ? QVariant(qlonglong(m_pontos[reg].id)) : QVariant();
        });
        AjustaLarguraGrid(GridEX1->view());
    } catch (const std::exception& e) {
        GravaLog(kNomeLocalizaSub + QStringLiteral(".ConfiguraGridEXPontosMed - ") + DescricaoErro(e));
    }
    setWidth(7800);
    setHeight(7200);
    CentralizaForm(this);
}

void frmLocalizaSub::Form_Activate()
{
    m_pontos.clear();
    GridEX1->setNumeroRegistros(0);
    txtNomeGW->setFocus();
    txtNomeGW->selectAll();
}

void frmLocalizaSub::RecebeNomeGW(const QString& NomeGW) { txtNomeGW->setText(NomeGW); }

void frmLocalizaSub::BuscaPontos()
{
    GridEX1->buscaLista(
        ListaGrid::Espera::Nenhuma,
        [&](OperacaoLonga*) {
            // The hourglass over the read only: a lost connection is told with the normal pointer.
            CursorAmpulheta ampulheta;
            auto rs = ConexaoAberta(cnWeb).openRecordset(MontaBuscaPontosTransf(txtNomeGW->text(), lngCodigoDonoSessao));
            const auto dados = rs->getRows();
            rs->close();
            QVector<PontoAchado> pontos;
            pontos.reserve(dados.size());
            for (const auto& d : dados) {
                PontoAchado p;
                p.id = long(d.value(0).toLongLong());
                p.nome = d.value(1).toString();
                p.fantasia = d.value(2).toString();
                const QString alternativo = d.value(4).toString().trimmed();
                p.gateway = alternativo.isEmpty() ? d.value(3).toString() : alternativo;
                pontos.append(p);
            }
            m_pontos = std::move(pontos);
            GridEX1->setNumeroRegistros(int(m_pontos.size()));
            setWindowTitle(QStringLiteral("Total de Pontos = ") + rt::Format(double(m_pontos.size()), u"#####0"));
        },
        [&](const std::exception& e) -> QString {
            // The points of another search never stay to be chosen under this one.
            m_pontos.clear();
            setWindowTitle(QStringLiteral("Total de Pontos"));
            const QString falha = kNomeLocalizaSub + QStringLiteral(".BuscaPontos - Erro: ") + DescricaoErro(e);
            if (cnWeb)
                VerificaErroConexao(cnWeb.get(), this);
            return falha;
        });
    if (Forms::isLoaded(kNomeLocalizaSub) && !isUnloading())
        txtNomeGW->setFocus();
}

void frmLocalizaSub::responde(long id)
{
    if (Form* transf = Forms::find(QStringLiteral("frmTransfDados"))) {
        if (!transf->setProperty("cid", QVariant::fromValue<long>(id)))
            GravaLog(kNomeLocalizaSub + QString::fromUtf8(".Escolhe - Erro: frmTransfDados não recebeu o ponto"));
    }
    unload();
}

void frmLocalizaSub::Escolhe(int registro)
{
    if (registro < 0 || registro >= m_pontos.size())
        return;
    responde(m_pontos[registro].id);
}

void frmLocalizaSub::Desmarca() { responde(0); }

bool frmLocalizaSub::eventFilter(QObject* alvo, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick && (alvo == Image3 || alvo == Label1)) {
        Desmarca();
        return true;
    }
    if (e->type() == QEvent::FocusIn && alvo == txtNomeGW)
        QMetaObject::invokeMethod(txtNomeGW, &QLineEdit::selectAll, Qt::QueuedConnection);
    return Form::eventFilter(alvo, e);
}
