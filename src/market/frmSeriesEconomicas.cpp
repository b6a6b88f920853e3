#include "market/frmSeriesEconomicas.h"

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

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmSeriesEconomicas);

namespace {

const char16_t* const kMascaraIndice = u"###,###,##0.000";
// Wide enough for "12.345,678" in the program's font.
constexpr int kLarguraIndice = 1400;

// Grid columns after the date, in their order.
enum ColunaSerie : int { csData = 0, csIGPM, csIPCA, csIPCFIPE, csINPC, csDolar };

double CampoDouble(const db::Field& campo)
{
    if (campo.isNull())
        throw ErroConversao(QString::fromUtf8("Uso inválido de Null"));
    return campo.toDouble();
}

QString TextoIndice(double v) { return rt::Format(v, kMascaraIndice); }

} // namespace

frmSeriesEconomicas::frmSeriesEconomicas() : Form(QStringLiteral("frmSeriesEconomicas"))
{
    setFechaComEsc(true);
    m_quadro = new QuadroLista(this, QString::fromUtf8("Séries Econômicas"), QStringLiteral("SERIES_ECONOMICAS"));
    ButtonBar* barra = m_quadro->ButtonBar1;
    barra->adicionaGrupo(QString::fromUtf8("Séries"), QStringLiteral("btn_Produtos"));
    barra->adicionaBotao(QStringLiteral("NOVOFER"), QString::fromUtf8("Nova Série"), QStyle::SP_FileIcon,
                         QString::fromUtf8("Cadastrar Nova Série Econômica"));
    barra->adicionaBotao(QStringLiteral("EXCLUIRFER"), QString::fromUtf8("Excluir Série Selecionada"),
                         QStyle::SP_TrashIcon, QString::fromUtf8("Excluir Série"));

    frmNovoDado = new QGroupBox(QString::fromUtf8("Nova Série"), this);
    frmNovoDado->setObjectName(QStringLiteral("frmNovoDado"));
    auto* campos = new QGridLayout;
    struct Campo {
        const char* rotulo;
        const char* nome;
        int tamanho;
        const char* unidade;
        QLineEdit** caixa;
    };
    const Campo lista[] = {
        {"Data:", "txtDataDado", 16, "", &txtDataDado},
        {"Valor IGPM (FGV):", "txtValorIGPM", 10, "acum.", &txtValorIGPM},
        {"Valor IPCA (IBGE):", "txtValorIPCA", 10, "%", &txtValorIPCA},
        {"Valor IPC (FIPE):", "txtValorIPCFIPE", 10, "acum.", &txtValorIPCFIPE},
        {"Valor INPC (IBGE):", "txtValorINPC", 10, "%", &txtValorINPC},
        {"Valor Dólar Comercial:", "txtValorDolar", 10, "", &txtValorDolar},
    };
    int linha = 0;
    for (const Campo& c : lista) {
        auto* rotulo = new QLabel(QString::fromUtf8(c.rotulo), frmNovoDado);
        rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        *c.caixa = NovaCaixaTexto(frmNovoDado, QString::fromUtf8(c.nome), c.tamanho);
        (*c.caixa)->setAlignment(Qt::AlignCenter);
        (*c.caixa)->setFixedWidth(ListaGrid::pixels(1900));
        campos->addWidget(rotulo, linha, 0);
        campos->addWidget(*c.caixa, linha, 1);
        campos->addWidget(new QLabel(QString::fromUtf8(c.unidade), frmNovoDado), linha, 2);
        ++linha;
    }
    campos->setColumnStretch(3, 1);
    cmdOk = new QPushButton(QStringLiteral("Ok"), frmNovoDado);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), frmNovoDado);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    for (QPushButton* b : {cmdOk, cmdCancelar})
        b->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdOk);
    botoes->addWidget(cmdCancelar);
    auto* painel = new QVBoxLayout(frmNovoDado);
    painel->addLayout(campos);
    painel->addLayout(botoes);
    painel->addStretch();
    m_quadro->setPainelEntrada(frmNovoDado);

    m_quadro->GridEX1->setLeitor([this](int registro, int coluna) -> QVariant {
        if (registro < 0 || registro >= m_series.size())
            return {};
        const Serie& s = m_series.at(registro);
        switch (coluna) {
        case csData: return s.Data_Serie;
        case csIGPM: return s.IGPM;
        case csIPCA: return s.IPCA;
        case csIPCFIPE: return s.IPCFIPE;
        case csINPC: return s.INPC;
        case csDolar: return s.Dolar;
        default: return {};
        }
    });
    m_quadro->GridEX1->setLeitorChave([this](int registro) -> QVariant {
        return registro >= 0 && registro < m_series.size() ? QVariant(qlonglong(m_series.at(registro).IdSerieEconomica))
                                                             : QVariant();
    });
    m_quadro->montaLayoutPadrao();
    m_quadro->setRecarga([this] {
        m_quadro->setBarraHabilitada(VerificaDireito(dirParametrosTarifas));
        BuscaParGerais();
    });

    connect(m_quadro, &QuadroLista::botaoClicado, this, &frmSeriesEconomicas::ButtonBar1_Click);
    connect(m_quadro, &QuadroLista::duploClique, this, &frmSeriesEconomicas::GridEX1_DblClick);
    connect(cmdOk, &QPushButton::clicked, this, &frmSeriesEconomicas::cmdOk_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { m_quadro->fechaPainel(); });
}

void frmSeriesEconomicas::Form_Load()
{
    ConfiguraGridEXParGer();
    m_quadro->ajustaJanela(9000, 6300);
}

void frmSeriesEconomicas::Form_Activate()
{
    m_quadro->ativacao();
}

void frmSeriesEconomicas::ConfiguraGridEXParGer()
{
    try {
        ListaGrid* g = m_quadro->GridEX1;
        g->setNumeroRegistros(0);
        g->limpaColunas();
        g->adicionaColuna(QStringLiteral("Data"), QStringLiteral("DATA"), 1155,
                          [](const QVariant& v) { return rt::Format(v.toDateTime(), u"dd/mm/yyyy"); });
        const auto numero = [](const QVariant& v) { return TextoIndice(v.toDouble()); };
        const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
        g->adicionaColuna(QStringLiteral("IGPM-FGV"), QStringLiteral("IGPM"), kLarguraIndice, numero, direita);
        g->adicionaColuna(QStringLiteral("IPCA"), QStringLiteral("IPCA"), kLarguraIndice, numero, direita);
        g->adicionaColuna(QStringLiteral("IPC-FIPE"), QStringLiteral("IPCFIPE"), kLarguraIndice, numero, direita);
        g->adicionaColuna(QStringLiteral("INPC-IBGE"), QStringLiteral("INPC"), kLarguraIndice, numero, direita);
        g->adicionaColuna(QStringLiteral("DOLAR"), QStringLiteral("DOLAR"), kLarguraIndice, numero, direita);
    } catch (const std::exception& e) {
        quadro::GravaFalha(QStringLiteral(" frmSeriesEconomicas :: ConfiguraGridEXParGer - "), e);
    }
}

void frmSeriesEconomicas::BuscaParGerais()
{
    const QDateTime limite = rt::Now().addDays(-740);
    const QString sql = QStringLiteral("SELECT IdSerieEconomica, Data_Serie, IGPM_FGV, ") +
                        QStringLiteral(" INPC_IBGE, DOLAR_COM, IPC_FIPE, IPCA_IBGE ") +
                        QStringLiteral(" FROM SERIES_ECONOMICAS ") + QStringLiteral(" WHERE Data_Serie>") +
                        FormatDateSQL(limite, intTipoBanco, true) + QStringLiteral(" ORDER BY Data_Serie DESC");
    const QString textoLog = QStringLiteral("BuscaParGerais - Erro: ");
    m_quadro->recarregaCom(
        m_series,
        [&] {
            return LeCopiasReferencia<Serie>(
                sql,
                [](db::Recordset& rs) {
                    Serie s;
                    s.IdSerieEconomica = CampoLong(rs.field(0));
                    s.Data_Serie = CampoData(rs.field(1));
                    s.IGPM = CampoDouble(rs.field(2));
                    s.INPC = CampoDouble(rs.field(3));
                    s.Dolar = CampoDouble(rs.field(4));
                    s.IPCFIPE = CampoDouble(rs.field(5));
                    s.IPCA = CampoDouble(rs.field(6));
                    return s;
                },
                &Serie::Data_Serie, &Serie::IdSerieEconomica, &Serie::IdPortal, m_portalLido, textoLog);
        },
        textoLog);
}

void frmSeriesEconomicas::ButtonBar1_Click(const QString& chave)
{
    if (chave == QLatin1String("NOVOFER")) {
        m_quadro->abrePainel(false);
        txtDataDado->setFocus();
    } else if (chave == QLatin1String("EXCLUIRFER")) {
        Excluir_Serie();
    }
}

void frmSeriesEconomicas::GridEX1_DblClick(int registro)
{
    if (!VerificaDireito(dirParametrosTarifas))
        return;
    const Serie& s = m_series.at(registro);
    m_quadro->abrePainel(true);
    txtDataDado->setText(rt::Format(s.Data_Serie, u"dd/mm/yyyy"));
    txtValorIGPM->setText(TextoIndice(s.IGPM));
    txtValorIPCA->setText(TextoIndice(s.IPCA));
    txtValorIPCFIPE->setText(TextoIndice(s.IPCFIPE));
    txtValorINPC->setText(TextoIndice(s.INPC));
    txtValorDolar->setText(TextoIndice(s.Dolar));
    m_textosCarregados = textosDasCaixas();
    txtValorIGPM->setFocus();
}

QStringList frmSeriesEconomicas::textosDasCaixas() const
{
    QStringList r;
    for (const QLineEdit* caixa : {txtDataDado, txtValorIGPM, txtValorINPC, txtValorDolar, txtValorIPCFIPE, txtValorIPCA})
        r << rt::Trim(caixa->text());
    return r;
}

void frmSeriesEconomicas::cmdOk_Click()
{
    if (!m_quadro->painelAberto())
        return;
    const auto data = DataDigitada(txtDataDado->text());
    if (!data) {
        MsgBox(QString::fromUtf8("Data inválida !!!"), vbCritical + vbOKOnly);
        txtDataDado->setFocus();
        return;
    }
    // A value that is not a number is refused: stored as 0 it would silently change every
    // readjustment that reads the month.
    struct Valor {
        QLineEdit* caixa;
        const char* nome;
        double valor = 0;
    };
    Valor valores[] = {{txtValorIGPM, "IGPM (FGV)"},
                       {txtValorINPC, "INPC (IBGE)"},
                       {txtValorDolar, "Dólar Comercial"},
                       {txtValorIPCFIPE, "IPC (FIPE)"},
                       {txtValorIPCA, "IPCA (IBGE)"}};
    // The indices come with a decimal comma or a decimal point: the last "." or "," of a value is its
    // decimal separator ("1.023" is 1,023), and the grid's own "2.345,125" reads again as 2345,125.
    for (Valor& v : valores) {
        const auto lido = NumeroDigitado(rt::Trim(v.caixa->text()), Separadores::UltimoDecimal);
        if (!lido) {
            MsgBox(QString::fromUtf8("Valor ") + QString::fromUtf8(v.nome) + QString::fromUtf8(" inválido !!!"),
                   vbCritical + vbOKOnly);
            v.caixa->setFocus();
            v.caixa->selectAll();
            return;
        }
        v.valor = *lido;
    }

    const bool edicao = m_quadro->modoEdicao();
    const int registro = edicao ? m_quadro->registroLembradoListado() : -1;
    if (edicao && registro < 0) {
        m_quadro->fechaPainel();
        return;
    }
    const Serie antes = edicao ? m_series.at(registro) : Serie{};

    // The readjustment reads one row per month: a second row for a month is refused.
    const QDateTime inicioMes = rt::DataHora(QDate(data->date().year(), data->date().month(), 1));
    const QString dataSQL = FormatDateSQL(*data, intTipoBanco, true);
    const QString igpm = FormatNumSQL(valores[0].valor);
    const QString inpc = FormatNumSQL(valores[1].valor);
    const QString dolar = FormatNumSQL(valores[2].valor);
    const QString ipc = FormatNumSQL(valores[3].valor);
    const QString ipca = FormatNumSQL(valores[4].valor);
    // A new row gets every value; an edited one only those whose box the user changed.
    const QString valoresSQL[] = {dataSQL, igpm, inpc, dolar, ipc, ipca};
    const char* const colunas[] = {"Data_Serie", "IGPM_FGV", "INPC_IBGE", "DOLAR_COM", "IPC_FIPE", "IPCA_IBGE"};
    const QStringList textos = textosDasCaixas();
    QStringList alteradas;
    for (int i = 0; i < 6; ++i)
        if (!edicao || i >= m_textosCarregados.size() || textos.at(i) != m_textosCarregados.at(i))
            alteradas << QStringLiteral(" ") + QLatin1String(colunas[i]) + u'=' + valoresSQL[i];
    if (alteradas.isEmpty()) {
        m_quadro->ativacao();
        return;
    }
    const QString sets = alteradas.join(QStringLiteral(", "));
    QString local;
    QString portal;
    if (edicao) {
        // Each copy that holds the row changes; the other gets nothing.
        if (antes.IdSerieEconomica > 0)
            local = QStringLiteral(" UPDATE SERIES_ECONOMICAS SET ") + sets + QStringLiteral(" WHERE IdSerieEconomica=") +
                    QString::number(antes.IdSerieEconomica);
        portal = ComandoCopiaPortal(
            m_portalLido, antes.IdPortal,
            QStringLiteral(" UPDATE SERIES_ECONOMICAS SET ") + sets + QStringLiteral(" WHERE IdSerieEconomica=") +
                QString::number(antes.IdPortal),
            QStringLiteral(" UPDATE SERIES_ECONOMICAS SET ") + sets + QStringLiteral(" WHERE Data_Serie=") +
                FormatDateSQL(antes.Data_Serie, intTipoBanco, true));
    } else {
        local = QStringLiteral(" INSERT INTO SERIES_ECONOMICAS ") + QStringLiteral(" (Data_Serie, IGPM_FGV, INPC_IBGE, DOLAR_COM, ") +
                QStringLiteral(" IPC_FIPE, IPCA_IBGE) VALUES (") + dataSQL + QStringLiteral(", ") + igpm + QStringLiteral(", ") +
                inpc + QStringLiteral(", ") + dolar + QStringLiteral(", ") + ipc + QStringLiteral(", ") + ipca +
                QStringLiteral(") ");
        portal = local;
    }
    // The month is tested in the transaction that stores it: another workstation storing a row of it
    // meanwhile is seen there, or waits until this change is over.
    bool erro = false;
    QDateTime existente;
    const bool gravou = GravaReferencia(local, portal, QString::fromUtf8("Esta série foi excluída"), QString::fromUtf8("nada foi gravado"),
                                        false, [&](db::Connection& c) {
                                            existente = DataJaCadastrada(c, QStringLiteral("SERIES_ECONOMICAS"),
                                                                         QStringLiteral("IdSerieEconomica"), QStringLiteral("Data_Serie"),
                                                                         inicioMes, inicioMes.addMonths(1), antes.IdSerieEconomica,
                                                                         antes.IdPortal,
                                                                         QStringLiteral(" :: frmSeriesEconomicas :: cmdOk_Click ::  Erro: "),
                                                                         erro);
                                            return erro || existente.isValid();
                                        });
    if (erro) {
        MsgBox(QStringLiteral("Erro no acesso ao banco de dados !!!"), vbCritical + vbOKOnly);
        return;
    }
    if (existente.isValid()) {
        MsgBox(QString::fromUtf8("Já existe uma série cadastrada para ") + rt::Format(inicioMes, u"mm/yyyy") +
                   QStringLiteral(" (") + rt::Format(existente, u"dd/mm/yyyy") + QStringLiteral(") !!!"),
               vbExclamation + vbOKOnly);
        txtDataDado->setFocus();
        return;
    }
    if (!gravou)
        return;
    m_quadro->ativacao();
}

void frmSeriesEconomicas::Excluir_Serie()
{
    if (m_quadro->GridEX1->numeroRegistros() < 1)
        return;
    const int registro = m_quadro->registroLembradoListado();
    if (registro < 0) {
        GravaLog(QStringLiteral(" :: frmSeriesEconomicas :: Excluir_Serie ::  Erro: ") +
                 QString::fromUtf8("nenhuma série da lista foi selecionada"));
        return;
    }
    const Serie s = m_series.at(registro);
    if (MsgBox(QString::fromUtf8("Confirma exclusão da série selecionada ?"), vbYesNo + vbCritical) != vbYes)
        return;
    const QString local = s.IdSerieEconomica > 0 ? QStringLiteral(" DELETE FROM SERIES_ECONOMICAS WHERE ") +
                                                       QStringLiteral(" IdSerieEconomica=") +
                                                       QString::number(s.IdSerieEconomica)
                                                 : QString();
    const QString portal = ComandoCopiaPortal(
        m_portalLido, s.IdPortal,
        QStringLiteral(" DELETE FROM SERIES_ECONOMICAS WHERE IdSerieEconomica=") + QString::number(s.IdPortal),
        QStringLiteral(" DELETE FROM SERIES_ECONOMICAS WHERE Data_Serie=") + FormatDateSQL(s.Data_Serie, intTipoBanco, true));
    // Deleted meanwhile by another workstation, the row is gone all the same: the user is told, the
    // list read again.
    if (GravaReferencia(local, portal, QString::fromUtf8("Esta série já foi excluída"), QString::fromUtf8("a lista foi atualizada"), true))
        m_quadro->ativacao();
}
