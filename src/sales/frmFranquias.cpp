#include "sales/frmFranquias.h"

#include "contracts/registry/modContratos.h"
#include "contracts/registry/modModelosContrato.h"
#include "core/app/Globals.h"
#include "core/app/modEmail.h"
#include "core/files/ArquivoInteiro.h"
#include "core/files/modLog.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modAguarde.h"
#include "core/forms/modFormularios.h"
#include "core/grid/QuadroLista.h"
#include "core/text/Runtime.h"
#include "core/text/CodePage1252.h"
#include "core/text/modLiterais.h"
#include "sales/modListasVendas.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

REGISTRA_FORM(frmFranquias);

namespace {

long longFranquia(const QVariant& v) { return v.isNull() ? 0 : long(v.toLongLong()); }

} // namespace

QString MontaBuscaFranquias(long idModelo, const QDateTime& agora)
{
    QString sql = QStringLiteral("SELECT    QVR_EMPRESAS.IDEMPRESA, ") + QStringLiteral(" QVR_EMPRESAS.EMP_NOMEFANTASIA, ") +
                  QStringLiteral(" QVR_EMPRESAS.EMP_CIDADE, ") + QStringLiteral(" QVR_EMPRESAS.EMP_ESTADO, ") +
                  QStringLiteral(" QVR_EMPRESAS.EMP_TELEFONE, ") + QStringLiteral(" QVR_CONTRATOS.NUM_CONTRATO_CONT, ") +
                  QStringLiteral(" QVR_CONTRATOS.DATA_INICIO_CONT ") + QStringLiteral(" FROM  QVR_CONTRATOS, QVR_EMPRESAS ");
    if (idModelo == 0)
        sql += QStringLiteral(" WHERE (QVR_CONTRATOS.TIPO_CONTRATO=1) ");
    else
        sql += QStringLiteral(" WHERE (QVR_CONTRATOS.Modelo_Contrato=") + QString::number(idModelo) + QStringLiteral(") ");
    sql += QStringLiteral(" AND (QVR_CONTRATOS.NUM_ANEXO_CONT=0) ") +
           QStringLiteral(" AND (QVR_EMPRESAS.IDEMPRESA=QVR_CONTRATOS.IDEMPRESA_CONT) ") +
           QStringLiteral(" AND (QVR_CONTRATOS.DATA_INICIO_CONT<=") + FormatDateSQL(agora, intTipoBanco, true) +
           QStringLiteral(") ") +
           // A contract whose rescission was never filled in (Null, or the empty date) has none.
           QStringLiteral(" AND ") + CondicaoContratoEmVigor(agora) + QStringLiteral(" ") +
           // A company's contracts come together, its oldest first: the line shows that one.
           QStringLiteral(" ORDER BY QVR_CONTRATOS.IDEMPRESA_CONT, QVR_CONTRATOS.DATA_INICIO_CONT, ") +
           QStringLiteral("QVR_CONTRATOS.NUM_CONTRATO_CONT ");
    return sql;
}

double BuscaValContratos(long numContrato, long& anexos)
{
    double soma = 0;
    anexos = 0;
    // A total that could not be read is no total of 0: the failure reaches the list, which is then
    // not shown at all.
    if (!cnLocal || !cnLocal->isOpen())
        throw db::DbError(QStringLiteral("Sem conexão com o banco de dados"), db::errObjectClosed);
    auto rs = cnLocal->openRecordset(
        QStringLiteral("SELECT SUM(TOTAL_MENSAL_REAJ) AS VALTOTAL, ") +
        QStringLiteral(" COUNT(TOTAL_MENSAL_REAJ) AS NUMEROADENDOS ") + QStringLiteral(" FROM QVR_CONTRATOS ") +
        QStringLiteral(" WHERE (NUM_CONTRATO_CONT=") + QString::number(numContrato) + QStringLiteral(") ") +
        QStringLiteral(" AND (TOTAL_MENSAL_REAJ<>0) "));
    if (!rs->eof()) {
        if (!rs->value(0).isNull())
            soma = ArredondaCentavos(rs->value(0).toDouble());
        if (!rs->value(1).isNull())
            anexos = long(rs->value(1).toLongLong());
    }
    rs->close();
    return soma;
}

QString ArquivoEmailsModelo(const QString& descricaoModelo)
{
    // Only what a file name may hold: no folder separators, no characters the desktop refuses, no
    // control characters; so the file stays in the program folder whatever the description says.
    QString nome;
    for (QChar c : descricaoModelo)
        if (c.unicode() >= 32 && !QStringLiteral("\\/:*?\"<>|").contains(c))
            nome += c;
    nome = rt::Trim(nome);
    while (nome.startsWith(u'.'))
        nome.remove(0, 1);
    if (nome.isEmpty())
        return QString();
    return QDir(ProgramFolder()).filePath(nome + QStringLiteral(".txt"));
}

frmFranquias::frmFranquias() : Form(QStringLiteral("frmFranquias"))
{
    setFechaComEsc(true);
    m_quadro = new QuadroLista(this, QStringLiteral("Franquias e Parceiros"), QStringLiteral("FRANQUIAS"));
    ListaGrid* g = m_quadro->GridEX1;
    QHBoxLayout* escolhas = MontaQuadroVendas(m_quadro, cmdOK);
    g->setLeitor([this](int registro, int coluna) { return celula(registro, coluna); });
    g->setLeitorChave([this](int registro) -> QVariant {
        return registro >= 0 && registro < m_linhas.size() ? QVariant(qlonglong(m_linhas.at(registro).idEmpresa))
                                                           : QVariant();
    });

    cboModContrato = new QComboBox(this);
    cboModContrato->setObjectName(QStringLiteral("cboModContrato"));
    escolhas->insertWidget(0, new QLabel(QString::fromUtf8("Seleção por tipo de contrato:"), this));
    escolhas->insertWidget(1, cboModContrato, 1);

    connect(cmdOK, &QPushButton::clicked, this, [this] { BuscaFranquias(); });
    connect(m_quadro, &QuadroLista::duploClique, this, [this](int registro) {
        if (registro >= 0 && registro < m_linhas.size())
            AbreEmpresaNoEditor(m_linhas.at(registro).idEmpresa);
    });
}

void frmFranquias::Form_Load()
{
    ConfiguraGridEXPontosMed();
    // The contract models only narrow the list; a list that could not be read offers only the entry
    // that lists every franchise, and the user is told that a choice by model is missing.
    bool leuModelos = true;
    PreencheModContratos(this, true, &leuModelos);
    if (!leuModelos)
        AvisaModelosNaoLidos();
    cboModContrato->setCurrentIndex(0);
    m_quadro->ajustaJanela(10500, 7500);
    BuscaFranquias();
}

void frmFranquias::Form_Activate()
{
    if (VerificaFormCarregado(QStringLiteral("frmAguarde")) && !aguarde::operacaoEmAndamento())
        Forms::unload(QStringLiteral("frmAguarde"));
}

void frmFranquias::ConfiguraGridEXPontosMed()
{
    ListaGrid* g = m_quadro->GridEX1;
    try {
        g->setNumeroRegistros(0);
        g->limpaColunas();
        const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
        g->adicionaColuna(QStringLiteral("Contrato"), QStringLiteral("NUMCONT"), 850,
                          [](const QVariant& v) { return rt::Format(double(v.toLongLong()), u"##0000"); }, direita);
        g->adicionaColuna(QStringLiteral("Nome Fantasia"), QStringLiteral("FANTASIA"), 2000);
        g->adicionaColuna(QStringLiteral("Cidade/Estado"), QStringLiteral("CIDEST"), 2100);
        g->adicionaColuna(QString::fromUtf8("Início"), QStringLiteral("INICIO"), 1300, [](const QVariant& v) {
            return v.toDateTime().isValid() ? rt::Format(v.toDateTime(), u"dd/mm/yyyy") : QString();
        });
        g->adicionaColuna(QStringLiteral("Adendos"), QStringLiteral("NUMPTOS"), 850,
                          [](const QVariant& v) { return rt::Format(double(v.toLongLong()), u"####0"); }, direita);
        g->adicionaColuna(QStringLiteral("Contratos (R$)"), QStringLiteral("TOTCONTRATOS"), 1530,
                          [](const QVariant& v) {
                              return bolModoDiscreto ? QStringLiteral("-x-") : rt::Format(v.toDouble(), u"###,###,##0.00");
                          },
                          direita);
    } catch (const std::exception& e) {
        quadro::GravaFalha(Name() + QStringLiteral(".ConfiguraGridEXPontosMed - "), e);
    }
}

QVariant frmFranquias::celula(int registro, int coluna) const
{
    if (registro < 0 || registro >= m_linhas.size())
        return {};
    const LinhaFranquia& l = m_linhas.at(registro);
    switch (coluna) {
    case 0: return qlonglong(l.numContrato);
    case 1: return rt::Trim(l.nome);
    case 2: return rt::Trim(l.cidadeEstado);
    case 3: return l.inicio;
    case 4: return qlonglong(l.anexos);
    case 5: return l.totalMensal;
    default: return {};
    }
}

void frmFranquias::BuscaFranquias()
{
    const int escolha = cboModContrato->currentIndex();
    const long idModelo = escolha > 0 ? long(cboModContrato->itemData(escolha).toLongLong()) : 0;
    const QString descricao = cboModContrato->currentText();
    const bool gravaEmails = idModelo != 0 && lngDireitosUsuario == 65535;
    m_emailsFalharam = false;
    m_emails.clear();
    // A search that lists no contract leaves the model's file as it was.
    bool temEmails = gravaEmails;
    const bool buscou = m_quadro->GridEX1->buscaLista(
        ListaGrid::Espera::Cursor,
        [&](OperacaoLonga*) {
            if (!cnLocal || !cnLocal->isOpen())
                throw db::DbError(QStringLiteral("Sem conexão com o banco de dados"), db::errObjectClosed);
            auto rs = cnLocal->openRecordset(MontaBuscaFranquias(idModelo, rt::Now()));
            QVector<QVector<QVariant>> linhas;
            try {
                linhas = rs->getRows();
            } catch (...) {
                rs->close();
                throw;
            }
            rs->close();

            QVector<LinhaFranquia> registros;
            double melhor = 0;
            int melhorRegistro = -1;
            // The model's file is made anew by a search that lists contracts; it replaces the old one
            // only once every company's contacts were read (below).
            temEmails = gravaEmails && !linhas.isEmpty();
            if (temEmails)
                m_emailsGravados.clear();
            for (const QVector<QVariant>& r : linhas) {
                const long numero = longFranquia(r.value(5));
                if (numero == 0)
                    continue;
                const long empresa = longFranquia(r.value(0));
                if (registros.isEmpty() || registros.last().idEmpresa != empresa)
                    registros.append(LinhaFranquia{});
                LinhaFranquia& l = registros.last();
                l.idEmpresa = empresa;
                long anexos = 0;
                l.totalMensal = ArredondaCentavos(l.totalMensal + BuscaValContratos(numero, anexos));
                l.anexos += anexos;
                if (bolModoDiscreto)
                    l.totalMensal = 0;
                if (l.totalMensal > melhor) {
                    melhor = l.totalMensal;
                    melhorRegistro = int(registros.size()) - 1;
                }
                l.nome = r.value(1).isNull() ? QString() : r.value(1).toString();
                l.cidadeEstado = CidadeEstado(r.value(2), r.value(3));
                // The number and the start shown are of one contract, never one's number beside
                // another's start.
                if (l.numContrato == 0) {
                    l.numContrato = numero;
                    l.inicio = r.value(6).isNull() ? QDateTime() : r.value(6).toDateTime();
                }
                if (gravaEmails)
                    SalvaEmails(descricao, empresa);
            }
            m_linhas = registros;
            ListaGrid* g = m_quadro->GridEX1;
            g->setNumeroRegistros(int(m_linhas.size()));
            m_quadro->lblTitulo->setText(m_linhas.isEmpty() ? QStringLiteral("Franquias e Parceiros")
                                                            : QStringLiteral("Franquias e Parceiros = ") +
                                                                  QString::number(m_linhas.size()));
            g->modelo()->ordena(g->indiceColuna(QStringLiteral("TOTCONTRATOS")), Qt::DescendingOrder);
            g->setRegistroAtual(melhorRegistro);
        },
        [&](const std::exception& e) -> QString {
            m_linhas.clear();
            m_quadro->lblTitulo->setText(QStringLiteral("Franquias e Parceiros"));
            return Name() + QStringLiteral(".BuscaFranquias - Erro: ") + quadro::Descricao(e);
        });
    // The model's address file is a file written from reads: written whole, or left as it was and told.
    if (!temEmails)
        return;
    QString erro;
    if (!buscou || m_emailsFalharam)
        erro = QString::fromUtf8("a lista ou os contatos de uma empresa não puderam ser lidos");
    else if (!GravaArquivoInteiro(ArquivoEmailsModelo(descricao), m_emails, &erro, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        GravaLog(Name() + QStringLiteral(".SalvaEmails - Erro: ") + erro);
    else
        return;
    MsgBox(QString::fromUtf8("O arquivo de e-mails do modelo não foi gravado (") + erro
               + QString::fromUtf8("): o arquivo anterior foi mantido."),
           vbExclamation);
}

void frmFranquias::SalvaEmails(const QString& descricaoModelo, long idEmpresa)
{
    try {
        const QString arquivo = ArquivoEmailsModelo(descricaoModelo);
        if (TextoEmBranco(arquivo))
            throw std::runtime_error("nome de arquivo vazio");
        auto rs = cnLocal->openRecordset(QStringLiteral("SELECT CONT_EMAIL FROM  QVR_CONTATOS") +
                                         QStringLiteral(" WHERE IDEMPRESA=") + QString::number(idEmpresa));
        const QVector<QVector<QVariant>> linhas = rs->getRows();
        rs->close();
        for (const QVector<QVariant>& r : linhas) {
            if (r.value(0).isNull())
                continue;
            const QString email = r.value(0).toString();
            if (!IsEmailAddress(rt::Trim(email)))
                continue;
            // Each address once: a company listed twice, or two companies sharing a contact, would
            // otherwise repeat it.
            const QString chave = rt::Trim(email).toLower();
            if (m_emailsGravados.contains(chave))
                continue;
            m_emails += ToAnsi(email) + "\r\n";
            m_emailsGravados.insert(chave);
        }
    } catch (const std::exception& e) {
        quadro::GravaFalha(Name() + QStringLiteral(".SalvaEmails - Erro: "), e);
        m_emailsFalharam = true;
    }
}
