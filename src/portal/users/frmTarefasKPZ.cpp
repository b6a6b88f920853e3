#include "portal/users/frmTarefasKPZ.h"
#include "core/app/modRegravacao.h"

#include "core/app/Globals.h"
#include "core/app/modConsulta.h"
#include "core/files/modLog.h"
#include "core/forms/BotaoFigura.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/Mensagens.h"
#include "core/forms/frmDetalhesTabela.h"
#include "core/forms/modAguarde.h"
#include "core/forms/modFormularios.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/modCSV.h"
#include "core/text/Runtime.h"
#include "portal/services/modGateways.h"
#include "portal/services/modPontosMedicao.h"
#include "portal/services/modTarefas.h"
#include "shell/modDireitos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

REGISTRA_FORM(frmTarefasKPZ);

namespace {

enum ColunaTarefasKPZ : int { colTarId = 0, colTarNome, colTarTipo, colTarIntroducao, colTarEvento, colTarStatus };

// Rows between two looks at the wait box's "Sair" while the names are known already: looking at
// every row would pump the window events a hundred thousand times on a long queue.
constexpr int kLinhasEntreAndamentos = 1000;

QVariant DataOuNulo(const QVariant& v)
{
    return v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid() ? v : QVariant();
}

QToolButton* NovoBotaoImagemTarefas(QWidget* pai, const char* nome, QStyle::StandardPixmap icone, const char* dica)
{
    return NovoBotaoFigura(pai, QLatin1String(nome), icone, QString::fromUtf8(dica));
}

} // namespace

frmTarefasKPZ::frmTarefasKPZ() : Form(QStringLiteral("frmTarefasKPZ"))
{
    setFechaComEsc(true);
    setWindowTitle(QStringLiteral("Tarefas Pendentes - Servidor Zentrova"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Label8 = new QLabel(QStringLiteral("Tarefas no Servidor"), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    QFont titulo = Label8->font();
    titulo.setBold(true);
    titulo.setPointSize(titulo.pointSize() + 6);
    Label8->setFont(titulo);
    Label8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    imgExcel = NovoBotaoPlanilha(this);
    imgRefresh = NovoBotaoImagemTarefas(this, "imgRefresh", QStyle::SP_BrowserReload, "Refresh");
    imgDeleta = NovoBotaoImagemTarefas(this, "imgDeleta", QStyle::SP_TrashIcon, "Apaga Tarefa");

    GridEX1 = new ListaGrid(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    GridEX1->setCaixaAgrupamento(true, QStringLiteral("Arraste uma coluna até aqui para agrupar por aquela coluna."));
    GridEX1->setCoresAlternadas(QColor(255, 255, 128), QColor(255, 255, 192));
    GridEX1->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridEX1->setLeitor([this](int registro, int coluna) -> QVariant {
        if (registro < 0 || registro >= arrTarefas.size())
            return {};
        const Tarefa& t = arrTarefas.at(registro);
        const bool aberta = t.Status.isNull() ? false
                                              : (t.Status.toInt() == stTarefaPendente || t.Status.toInt() == stTarefaBloqueada);
        switch (coluna) {
        case colTarId: return qlonglong(t.SubstationID);
        case colTarNome: return t.SubstationName;
        case colTarTipo: return RetornaNomeTarefa(t.Evento);
        case colTarIntroducao: return DataOuNulo(t.DataIntroducao);
        case colTarEvento: return DataOuNulo(aberta ? t.DataEvento : t.DataEnvio);
        case colTarStatus: return TextoStatusTarefa(t.Status, t.DataEvento, rt::Now());
        default: return {};
        }
    });
    GridEX1->setLeitorChave([this](int registro) -> QVariant {
        return registro >= 0 && registro < arrTarefas.size() ? QVariant(qlonglong(arrTarefas.at(registro).IdTarefa))
                                                              : QVariant();
    });

    Label1 = new QLabel(QStringLiteral("SubstationID:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtSubID = NovaCaixaTexto(this, QStringLiteral("txtSubID"), 20);
    cmdOK = new QPushButton(QStringLiteral("Refresh"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    QFont negrito = cmdOK->font();
    negrito.setBold(true);
    cmdOK->setFont(negrito);
    cmdOK->setDefault(true);

    auto* topo = new QHBoxLayout;
    topo->addWidget(imgExcel);
    topo->addWidget(imgRefresh);
    topo->addWidget(imgDeleta);
    topo->addStretch();
    topo->addWidget(Label8);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(Label1);
    rodape->addWidget(txtSubID);
    rodape->addWidget(cmdOK);
    rodape->addStretch();
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(topo);
    principal->addWidget(GridEX1, 1);
    principal->addLayout(rodape);
    resize(TwipsParaPixels(12600), TwipsParaPixels(8205));
    setFixedSize(size());

    connect(cmdOK, &QPushButton::clicked, this, &frmTarefasKPZ::BuscaTarefas);
    connect(imgRefresh, &QToolButton::clicked, this, &frmTarefasKPZ::imgRefresh_Click);
    connect(imgDeleta, &QToolButton::clicked, this, &frmTarefasKPZ::imgDeleta_Click);
    connect(imgExcel, &QToolButton::clicked, this, [this] { ExportaGridCSV(*GridEX1, QStringLiteral("TAREFAS")); });
    connect(GridEX1, &ListaGrid::abreLinha, this, [this](int registro) {
        if (lngDireitosUsuario != kTodosDireitos || registro < 0 || registro >= arrTarefas.size())
            return;
        MostraDetalhesTabela(cnWeb.get(), QStringLiteral("TAREFAS"),
                             QStringLiteral("IDTAREFA=") + QString::number(arrTarefas.at(registro).IdTarefa));
    });
}

void frmTarefasKPZ::Form_Load()
{
    ConfiguraGridEXPontosMed();
    GridEX1->setNumeroRegistros(0);
    txtSubID->setText(QStringLiteral("0"));
    bolCarregado = false;
    CentralizaForm(this);
}

void frmTarefasKPZ::ConfiguraGridEXPontosMed()
{
    // The dates and the state get the width their whole text needs in this program's font.
    constexpr int kLarguraData = 1800;
    try {
        GridEX1->limpaColunas();
        const grid::Formato data = [](const QVariant& v) {
            return v.isNull() ? QStringLiteral("-") : rt::Format(v.toDateTime(), u"dd/mm/yyyy hh:mm");
        };
        GridEX1->adicionaColuna(QStringLiteral("ID"), QStringLiteral("NUMCONT"), 660,
                                [](const QVariant& v) { return rt::Format(v.toDouble(), u"###########0"); },
                                Qt::AlignRight | Qt::AlignVCenter);
        GridEX1->adicionaColuna(QStringLiteral("Ponto de Medição"), QStringLiteral("NOME"), 3600);
        GridEX1->adicionaColuna(QStringLiteral("Tipo de Tarefa"), QStringLiteral("TAREFA"), 3285);
        GridEX1->adicionaColuna(QStringLiteral("Introdução"), QStringLiteral("DTINICIO"), kLarguraData, data);
        GridEX1->adicionaColuna(QStringLiteral("Evento"), QStringLiteral("DTFINAL"), kLarguraData, data);
        GridEX1->adicionaColuna(QStringLiteral("Status"), QStringLiteral("STATUS"), 1000);
    } catch (const std::exception& e) {
        GravaLog(objectName() + QStringLiteral(".ConfiguraGridEXPontosMed - Erro: ") + DescricaoErro(e));
    }
}

long frmTarefasKPZ::FiltroPonto() const
{
    // A point's id as users write numbers ("1.500" is point 1500, not 1.5 rounded to point 2); any
    // other text by the number it begins with, none when it begins with a letter.
    if (const std::optional<long> id = InteiroDigitado(txtSubID->text()))
        return *id;
    const double v = rt::Val(txtSubID->text());
    const auto n = rt::CLng(v);
    return n ? long(*n) : 0;
}

void frmTarefasKPZ::Form_Activate()
{
    if (!bolCarregado)
        Ativa();
}

void frmTarefasKPZ::Ativa()
{
    if (m_carregando)
        return;
    try {
        if (FiltroPonto() == 0 && ResumoTarefas() == vbNo) {
            unload();
            return;
        }
        QPointer<frmTarefasKPZ> vivo(this);
        BuscaTarefas();
        if (vivo)
            bolCarregado = true;
    } catch (const std::exception& e) {
        GravaLog(objectName() + QStringLiteral(".Form_Activate - Erro: ") + DescricaoErro(e));
    }
}

void frmTarefasKPZ::imgRefresh_Click()
{
    bolCarregado = false;
    Ativa();
}

// could not ask: vbYes, so that the list of tasks shows, which reads them itself and tells its own failure.
int frmTarefasKPZ::ResumoTarefas()
{
    try {
        QVector<QVector<QVariant>> linhas;
        {
            auto rs = ConexaoAberta(cnWeb).openRecordset(
                QStringLiteral("select evento, count(*) as c from tarefas where status = 10 and prioridade<100 and "
                               "evento<>52 and evento<>53") +
                QStringLiteral("group by evento"));
            linhas = rs->getRows();
            rs->close();
        }
        if (linhas.isEmpty())
            return vbYes;
        long long total = 0;
        QString texto;
        for (const auto& l : linhas) {
            const long long c = l.value(1).toLongLong();
            total += c;
            texto += QString::number(c) + (c > 1 ? QStringLiteral(" Tarefas") : QStringLiteral(" Tarefa")) +
                     QStringLiteral(" de ") + RetornaNomeTarefa(long(l.value(0).toLongLong())) + QStringLiteral("\r\n");
        }
        return MsgBox(QStringLiteral("Total de tarefas: ") + QString::number(total) + QStringLiteral("\r\n\r\n") + texto +
                          QStringLiteral("\r\n\r\n") + QStringLiteral("Deseja ver os detalhes das tarefas?"),
                      vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("Resumo das tarefas"));
    } catch (const std::exception& e) {
        GravaLog(objectName() + QStringLiteral(".ResumoTarefas - Erro: ") + DescricaoErro(e));
        return vbYes;
    }
}

QString frmTarefasKPZ::SqlTarefas(long filtro, const QDateTime& agora)
{
    QString sql = QStringLiteral("SELECT SubstationID, Evento, SubstationName, DataEvento, ") +
                  QStringLiteral(" DataIntroducao, ControllerName, DataEnvio, Status, IdTarefa FROM TAREFAS ");
    if (filtro != 0) {
        sql += QStringLiteral(" WHERE SubstationID=") + QString::number(filtro) + QStringLiteral(" and prioridade < 100 ") +
               QStringLiteral(" ORDER BY DataIntroducao DESC ");
    } else {
        sql += QStringLiteral(" WHERE Status=10 AND prioridade < 100 and (EVENTO<>46 AND EVENTO<>52 AND EVENTO<>53) ");
        const int dia = rt::Weekday(agora.date());
        const int hora = agora.time().hour();
        if (dia >= 2 && dia <= 6 && hora > 8 && hora < 17)
            sql += QStringLiteral(" AND (EVENTO<>5 AND EVENTO<>6 ") + QStringLiteral(" AND EVENTO<>28 AND EVENTO<>37 ") +
                   QStringLiteral(" AND EVENTO<>38 AND EVENTO<>39 ") + QStringLiteral(" AND EVENTO<>40) ");
    }
    return sql;
}

void frmTarefasKPZ::BuscaTarefas()
{
    // The load pumps window events; a second load started from one of them would mix two lists.
    if (m_carregando)
        return;
    m_carregando = true;
    QPointer<frmTarefasKPZ> vivo(this);
    bool fechar = false;
    QString falha;
    {
        CursorAmpulheta ampulheta;
        BombeiaEventos();
        if (!vivo)
            return;
        const long filtro = FiltroPonto();
        try {
            // Every row is read in one pass, before any name is looked up (one statement open at a time).
            QVector<Tarefa> lidas;
            {
                auto rs = ConexaoAberta(cnWeb).openRecordset(SqlTarefas(filtro, rt::Now()));
                for (; !rs->eof(); rs->moveNext()) {
                    Tarefa t;
                    t.SubstationID = long(rs->value(0).toLongLong());
                    t.Evento = long(rs->value(1).toLongLong());
                    t.SubstationName = rs->value(2).toString();  // Null gives ""
                    t.DataEvento = rs->value(3);
                    t.DataIntroducao = rs->value(4);
                    t.ControllerName = rs->value(5).toString();
                    t.DataEnvio = rs->value(6);
                    t.Status = rs->value(7);
                    t.IdTarefa = long(rs->value(8).toLongLong());
                    lidas.append(std::move(t));
                }
                rs->close();
            }
            if (lidas.isEmpty()) {
                arrTarefas.clear();
                GridEX1->setNumeroRegistros(0);
            } else {
                arrNomesPontos.clear();
                const QString titulo = windowTitle();
                const int n = int(lidas.size());
                for (int i = 0; i < n; ++i) {
                    Tarefa& t = lidas[i];
                    bool consultou = false;
                    QString nome;
                    if (arrNomesPontos.contains(t.SubstationID)) {
                        nome = RetornaNomePontoCache(t.SubstationID);
                    } else {
                        bool leuNome = true;
                        const QString lido = RetornaNomePontoMedicao(t.SubstationID, &leuNome);
                        nome = ComoLido(leuNome, lido);
                        consultou = true;
                        const QString pct = i == 0 ? QString() : rt::Format(double(i) / n * 100, u"##");
                        setWindowTitle(QStringLiteral("Carregando: ") + pct + QStringLiteral("% - ") + nome);
                        if (leuNome)
                            GuardaNomePontoCache(t.SubstationID, nome);
                    }
                    if (t.SubstationID > 0 && t.SubstationName.isEmpty())
                        t.SubstationName = nome;
                    if (consultou || (i + 1) % kLinhasEntreAndamentos == 0) {
                        if (VerificaCancelamento() || !vivo)
                            break;
                        MostraAndamento(QString::number(i + 1));
                    }
                }
                if (vivo) {
                    arrTarefas = std::move(lidas);
                    GridEX1->setNumeroRegistros(arrTarefas.size());
                    setWindowTitle(titulo);
                }
            }
            if (vivo)
                Label8->setText((filtro == 0 ? QStringLiteral("Número de Tarefas Pendentes = ")
                                             : QStringLiteral("Número de Tarefas para o Ponto = ")) +
                                rt::Format(double(GridEX1->numeroRegistros()), u"#####0"));
        } catch (const std::exception& e) {
            falha = QStringLiteral("BuscaTarefas - Erro: ") + DescricaoErro(e);
            if (vivo) {
                // Tasks of another point, or another moment, never stand for these: one of them could be deleted.
                arrTarefas.clear();
                Label8->setText(QStringLiteral("Tarefas no Servidor"));
                VerificaErroConexao(cnWeb.get(), this);
            }
        }
        if (bolCancelaBusca) {
            bolCancelaBusca = false;
            fechar = true;
        }
    }
    if (!vivo) {
        if (!falha.isEmpty())
            GravaLog(falha);
        return;
    }
    if (!falha.isEmpty())
        GridEX1->falhaLeitura(falha);
    m_carregando = false;
    if (fechar)
        unload();
}

void frmTarefasKPZ::imgDeleta_Click()
{
    const int registro = GridEX1->registroAtual();
    if (registro < 0 || registro >= arrTarefas.size())
        return;
    const long id = arrTarefas.at(registro).IdTarefa;
    const long ponto = arrTarefas.at(registro).SubstationID;
    if (MsgBox(QStringLiteral("Tem certeza que deseja apagar esta tarefa ?"), vbYesNo | vbCritical) != vbYes)
        return;
    try {
        // Only a task the server has not taken may go, and only for the point the list showed it on:
        // both are part of the statement, so a task carried out, or moved to another point, since the
        // list was read stays.
        long long apagadas = 0;
        db::Connection& c = ConexaoAberta(cnWeb);
        c.clearErrors();
        if (!c.execute(QStringLiteral("DELETE FROM TAREFAS WHERE IDTAREFA=") + QString::number(id) + QStringLiteral(" AND SUBSTATIONID=")
                           + QString::number(ponto) + QStringLiteral(" AND STATUS IN (10, 11)"),
                       &apagadas))
            throw db::DbError(c.errors().isEmpty() ? QString() : c.errors().constLast(), db::errCommandText);
        if (apagadas == 0) {
            // Why it stayed, as the task stands now: moved to another point, or no longer pending.
            long pontoAgora = ponto;
            const bool leu = ConsultaPrimeiraLinha(cnWeb, QStringLiteral("SELECT SUBSTATIONID FROM TAREFAS WHERE IDTAREFA=") + QString::number(id),
                                                   objectName() + QStringLiteral(".imgDeleta_Click - Erro: "),
                                                   [&](db::Recordset& rs) { pontoAgora = long(rs.value(0).toLongLong()); });
            if (leu && pontoAgora != ponto)
                MsgBox(AvisoOutroUsuario(QString::fromUtf8("Esta tarefa foi passada para outro ponto"),
                                         QString::fromUtf8("ela não foi apagada")),
                       vbExclamation);
            else
                MsgBox(QStringLiteral("A tarefa não está mais pendente no servidor e não foi apagada."), vbInformation);
        }
    } catch (const std::exception& e) {
        GravaLog(objectName() + QStringLiteral(".imgDeleta_Click - Erro: ") + DescricaoErro(e));
        MsgBox(QStringLiteral("Não foi possível apagar a tarefa."), vbCritical);
    }
    imgRefresh_Click();
}
