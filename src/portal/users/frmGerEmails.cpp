#include "portal/users/frmGerEmails.h"

#include "core/app/Globals.h"
#include "core/app/modEmail.h"
#include "core/files/modLog.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modAguarde.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"

#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <exception>

REGISTRA_FORM(frmGerEmails);

namespace {

// The rows a run left as they were: each logged after `log`, and the first ten listed in `resumo` after
// their count and `titulo`.
void contaNaoAlteradas(QString& resumo, const QStringList& linhas, const char* log, const char* titulo)
{
    if (linhas.isEmpty())
        return;
    for (const QString& l : linhas)
        GravaLog(QString::fromUtf8(log) + l);
    constexpr int kMaxListadas = 10;
    resumo += QStringLiteral("\r\n\r\n") + QString::number(linhas.size()) + QString::fromUtf8(titulo);
    for (int i = 0; i < linhas.size() && i < kMaxListadas; ++i)
        resumo += QStringLiteral("\r\n") + linhas.at(i);
    if (linhas.size() > kMaxListadas)
        resumo += QStringLiteral("\r\n...");
}

// Window events are let through at most this often while the run walks its rows.
constexpr qint64 kMsEntreEventosEmails = 50;

QGroupBox* AvisoEmails(QWidget* pai, const char* nome, const char* texto)
{
    auto* f = new QGroupBox(QStringLiteral("IMPORTANTE"), pai);
    f->setObjectName(QLatin1String(nome));
    f->setStyleSheet(QStringLiteral("QGroupBox { color: red; font-weight: bold; }"));
    auto* l = new QLabel(QString::fromUtf8(texto), f);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: red;"));
    auto* lay = new QVBoxLayout(f);
    lay->addWidget(l);
    return f;
}

} // namespace

frmGerEmails::frmGerEmails() : Form(QStringLiteral("frmGerEmails"))
{
    setWindowTitle(QStringLiteral("Gerenciamento de Emails no Sistema Web"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* lblAntigo = new QLabel(QStringLiteral("Conta de Email:"), this);
    txtEmailAntigo = NovaCaixaTexto(this, QStringLiteral("txtEmailAntigo"), 150);
    lblNovoEmail = new QLabel(QStringLiteral("Novo Email:"), this);
    lblNovoEmail->setObjectName(QStringLiteral("lblNovoEmail"));
    txtNovoEmail = NovaCaixaTexto(this, QStringLiteral("txtNovoEmail"), 150);
    cmdTrocar = new QPushButton(QStringLiteral("Trocar Email"), this);
    cmdTrocar->setObjectName(QStringLiteral("cmdTrocar"));
    cmdTrocar->setAutoDefault(false);
    cmdSalvar = new QPushButton(QStringLiteral("Ok"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdSalvar->setDefault(true);
    frmApagaEmail = AvisoEmails(this, "frmApagaEmail",
                                "Esta rotina apagará todos os registros com o email selecionado. Para substituir o "
                                "email acima por um novo, clique em \"Trocar Email\".");
    frmTrocaEmail = AvisoEmails(this, "frmTrocaEmail",
                                "Esta rotina substituirá todos os registros com o email selecionado pelo novo email. "
                                "Para simplesmente apagar o email selecionado, clique em \"Apagar Email\".");
    lblProcessando = new QLabel(QStringLiteral("Processando ..."), this);
    lblProcessando->setObjectName(QStringLiteral("lblProcessando"));
    prgProcessando = new QProgressBar(this);
    prgProcessando->setObjectName(QStringLiteral("prgProcessando"));
    prgProcessando->setRange(0, 100);
    lblContador = new QLabel(QStringLiteral("0"), this);
    lblContador->setObjectName(QStringLiteral("lblContador"));

    auto* campos = new QGridLayout;
    campos->addWidget(lblAntigo, 0, 0);
    campos->addWidget(txtEmailAntigo, 0, 1);
    campos->addWidget(cmdTrocar, 0, 2);
    campos->addWidget(lblNovoEmail, 1, 0);
    campos->addWidget(txtNovoEmail, 1, 1);
    campos->addWidget(cmdSalvar, 1, 2);
    campos->setColumnStretch(1, 1);
    // Both notices take the same place: one of them is shown at a time.
    auto* avisos = new QVBoxLayout;
    avisos->addWidget(frmApagaEmail);
    avisos->addWidget(frmTrocaEmail);
    auto* andamento = new QHBoxLayout;
    andamento->addWidget(lblProcessando, 1);
    andamento->addWidget(lblContador);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(campos);
    principal->addLayout(avisos);
    principal->addLayout(andamento);
    principal->addWidget(prgProcessando);
    resize(TwipsParaPixels(7200), TwipsParaPixels(3600));

    connect(cmdTrocar, &QPushButton::clicked, this, &frmGerEmails::cmdTrocar_Click);
    connect(cmdSalvar, &QPushButton::clicked, this, &frmGerEmails::cmdSalvar_Click);
}

const QVector<LocalEmail>& frmGerEmails::LocaisEmail()
{
    static const QVector<LocalEmail> locais = {
        {QStringLiteral("SUBSTATIONS"), QStringLiteral("EMAIL_ALARMES"), QStringLiteral("SUBSTATIONID"), 255},
        {QStringLiteral("SUBSTATIONS"), QStringLiteral("EMAILFPOT"), QStringLiteral("SUBSTATIONID"), 255},
        {QStringLiteral("SUBSTATIONS"), QStringLiteral("EMAILFALHAENVIO"), QStringLiteral("SUBSTATIONID"), 255},
        {QStringLiteral("SUBSTATIONS"), QStringLiteral("EMAILRELMENSAL"), QStringLiteral("SUBSTATIONID"), 255},
        {QStringLiteral("SUBSTATIONS"), QStringLiteral("EMAILHW"), QStringLiteral("SUBSTATIONID"), 255},
        {QStringLiteral("SUBSTATIONS"), QStringLiteral("EMAILRELSEM"), QStringLiteral("SUBSTATIONID"), 255},
        {QStringLiteral("SUBSTATIONS"), QStringLiteral("EMAILRELCOMP"), QStringLiteral("SUBSTATIONID"), 255},
        {QStringLiteral("SUBSTATIONS"), QStringLiteral("EMAILLIMITECONSUMO"), QStringLiteral("SUBSTATIONID"), 255},
        {QStringLiteral("SUBSTATIONS"), QStringLiteral("EMAILXLSCONSUMO"), QStringLiteral("SUBSTATIONID"), 255},
        {QStringLiteral("GRUPO"), QStringLiteral("EMAILRATEIO"), QStringLiteral("ID"), 500},
        {QStringLiteral("ALARMES"), QStringLiteral("EMAIL"), QStringLiteral("HIST_ALARMEID"), 500},
        {QStringLiteral("CONTROLLERS"), QStringLiteral("EMAIL_CONTATO"), QStringLiteral("CONTROLLERID"), 256},
        {QStringLiteral("PARAMETROS"), QStringLiteral("PAR_EMAIL"), QStringLiteral("ID_GERAL"), 256},
        {QStringLiteral("FRANQUIAS"), QStringLiteral("EMAIL"), QStringLiteral("CODIGOFRANQUIA"), 255},
        {QStringLiteral("GERENTES"), QStringLiteral("GEREMAIL"), QStringLiteral("GERENTEID"), 255},
        {QStringLiteral("USUARIOS"), QStringLiteral("USERSEMAIL"), QStringLiteral("USERSID"), 150},
        {},
        {},
    };
    return locais;
}

std::optional<QString> frmGerEmails::ReescreveListaEmails(const QString& valor, const QString& antigo,
                                                          const QString& novo, bool substitui)
{
    static const QRegularExpression separadores(QStringLiteral("[;,\\t\\r\\n]"));
    static const QRegularExpression nomeado(QStringLiteral("^(.*)<([^<>]*)>$"));
    QStringList entradas = valor.split(separadores);
    const QString procurado = rt::Trim(antigo);
    int achada = -1;
    QString nomeAchado;
    for (int i = 0; i < entradas.size(); ++i) {
        const QString e = entradas.at(i).trimmed();
        // A piece that is no address is half of a name cut at a comma ("Silva, João <j@x.com>"):
        // rewriting the list would store the halves apart.
        if (!TextoEmBranco(e) && !e.contains(u'@'))
            return std::nullopt;
        if (achada >= 0)
            continue;
        if (e.compare(procurado, Qt::CaseInsensitive) == 0) {
            achada = i;
        } else if (const auto m = nomeado.match(e);
                   m.hasMatch() && m.captured(2).trimmed().compare(procurado, Qt::CaseInsensitive) == 0) {
            achada = i;
            nomeAchado = m.captured(1).trimmed();
        }
    }
    if (achada < 0)
        return std::nullopt;
    if (!substitui)
        entradas.removeAt(achada);
    else if (TextoEmBranco(nomeAchado))
        entradas[achada] = novo;
    else
        entradas[achada] = nomeAchado + QStringLiteral(" <") + novo + u'>';
    // Stored lists carry no blanks and their entries are joined by "; "; a named entry keeps the blanks
    // of its name.
    QStringList limpas;
    for (QString e : std::as_const(entradas)) {
        e = e.trimmed();
        if (const auto m = nomeado.match(e); m.hasMatch()) {
            QString endereco = m.captured(2);
            endereco.remove(u' ');
            e = m.captured(1).trimmed() + QStringLiteral(" <") + endereco + u'>';
        } else {
            e.remove(u' ');
        }
        if (!TextoEmBranco(e))
            limpas << e;
    }
    return limpas.join(QStringLiteral("; "));
}

bool frmGerEmails::ContemEnderecoInteiro(const QString& valor, const QString& antigo)
{
    // Characters that continue an address: an occurrence next to one of them is part of another address.
    const auto deEndereco = [](QChar c) {
        return c.isLetterOrNumber() || QStringLiteral("._%+-@'!#$&*/=?^`{|}~").contains(c);
    };
    const QString procurado = rt::Trim(antigo);
    if (TextoEmBranco(procurado))
        return false;
    for (qsizetype i = valor.indexOf(procurado, 0, Qt::CaseInsensitive); i >= 0;
         i = valor.indexOf(procurado, i + 1, Qt::CaseInsensitive)) {
        const qsizetype fim = i + procurado.size();
        if ((i == 0 || !deEndereco(valor.at(i - 1))) && (fim >= valor.size() || !deEndereco(valor.at(fim))))
            return true;
    }
    return false;
}

void frmGerEmails::Form_Load()
{
    frmTrocaEmail->hide();
    frmApagaEmail->show();
    lblNovoEmail->hide();
    txtNovoEmail->hide();
    lblProcessando->hide();
    prgProcessando->hide();
    lblContador->hide();
    // Room for the progress controls of a run, which show below the notice.
    setFixedSize(TwipsParaPixels(7200), TwipsParaPixels(3600));
    CentralizaForm(this);
}

bool frmGerEmails::ModoTroca() const { return txtNovoEmail->isVisibleTo(this); }

void frmGerEmails::cmdTrocar_Click()
{
    const bool troca = !ModoTroca();
    cmdTrocar->setText(troca ? QStringLiteral("Apagar Email") : QStringLiteral("Trocar Email"));
    lblNovoEmail->setVisible(troca);
    txtNovoEmail->setVisible(troca);
    frmTrocaEmail->setVisible(troca);
    frmApagaEmail->setVisible(!troca);
}

void frmGerEmails::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape)
        return;  // the window closes only by its close box
    Form::keyPressEvent(e);
}

bool frmGerEmails::Form_QueryUnload() { return !m_processando; }

void frmGerEmails::MostraAndamentoEmails(bool forcado)
{
    const qint64 agora = QDateTime::currentMSecsSinceEpoch();
    if (!forcado && agora - m_ultimoAndamento < kMsEntreEventosEmails)
        return;
    m_ultimoAndamento = agora;
    BombeiaEventos();
}

void frmGerEmails::cmdSalvar_Click()
{
    if (m_processando)
        return;
    txtEmailAntigo->setText(rt::Trim(txtEmailAntigo->text()));
    txtNovoEmail->setText(rt::Trim(txtNovoEmail->text()));
    const bool substitui = ModoTroca();
    // The addresses of the run are taken here; the boxes stay fixed until it ends.
    const QString antigo = txtEmailAntigo->text();
    const QString novo = substitui ? txtNovoEmail->text() : QString();
    if (!IsEmailAddress(antigo)) {
        MsgBox(QStringLiteral("Email antigo é inválido !!!"), vbCritical);
        txtEmailAntigo->setFocus();
        return;
    }
    if (substitui && !IsEmailAddress(novo)) {
        MsgBox(QStringLiteral("Novo email é inválido !!!"), vbCritical);
        txtNovoEmail->setFocus();
        return;
    }
    const QString pergunta = substitui ? QStringLiteral("Confirma a troca do email ") + antigo + QStringLiteral(" por ") +
                                             novo + QStringLiteral(" em todos os cadastros do sistema web?")
                                       : QStringLiteral("Confirma a exclusão do email ") + antigo +
                                             QStringLiteral(" de todos os cadastros do sistema web?");
    if (MsgBox(pergunta, vbYesNo | vbQuestion | vbDefaultButton2) != vbYes)
        return;

    QPointer<frmGerEmails> vivo(this);
    m_processando = true;
    txtEmailAntigo->setReadOnly(true);
    txtNovoEmail->setReadOnly(true);
    cmdTrocar->hide();
    cmdSalvar->hide();
    lblProcessando->show();
    prgProcessando->setValue(0);
    prgProcessando->show();
    lblContador->setText(QStringLiteral("0"));
    lblContador->show();

    long lngContador = 0;
    QStringList ignoradas, longas;
    bool gravou = false;
    {
        CursorAmpulheta ampulheta;
        try {
            db::Connection& c = ConexaoAberta(cnWeb);
            db::Transaction tr(c);
            const QVector<LocalEmail>& locais = LocaisEmail();
            for (int k = 0; k < locais.size(); ++k) {
                MostraAndamentoEmails(true);
                const LocalEmail& local = locais.at(k);
                if (!local.Tabela.isEmpty())
                    lblProcessando->setText(QStringLiteral("Processando ") + local.Tabela + QStringLiteral("..."));
                GerenciaEmail(local, antigo, novo, substitui, lngContador, ignoradas, longas);
                prgProcessando->setValue((k + 1) * 100 / int(locais.size()));
                lblContador->setText(QString::number(lngContador));
            }
            tr.commit();
            gravou = true;
        } catch (const std::exception& e) {
            GravaLog(QStringLiteral("frmGerEmails.GerenciaEmail - Erro: ") + DescricaoErro(e));
        }
    }
    m_processando = false;
    if (!vivo)
        return;
    if (!gravou) {
        MsgBox(QStringLiteral("Não foi possível alterar os emails no portal. Nada foi alterado."), vbCritical);
        txtEmailAntigo->setReadOnly(false);
        txtNovoEmail->setReadOnly(false);
        cmdTrocar->show();
        cmdSalvar->show();
        lblProcessando->hide();
        prgProcessando->hide();
        lblContador->hide();
        return;
    }
    QString resumo = QString::number(lngContador) + QStringLiteral(" registros alterados");
    // The address is there, but in a list the rewrite cannot take apart without damaging it; or the new
    // address makes the list longer than its column holds: the rows keep their lists, and the user is
    // told where, so that those rows are corrected by hand.
    contaNaoAlteradas(resumo, ignoradas, "frmGerEmails.GerenciaEmail - Não alterado: ",
                      " registro(s) com o email numa lista em outro formato não foram alterados:");
    contaNaoAlteradas(resumo, longas, "frmGerEmails.GerenciaEmail - Não cabe: ",
                      " registro(s) em que a lista com o novo email não caberia no campo não foram alterados:");
    MsgBox(resumo, vbOKOnly);
    unload();
}

void frmGerEmails::GerenciaEmail(const LocalEmail& local, const QString& antigo, const QString& novo, bool substitui,
                                 long& lngContador, QStringList& ignoradas, QStringList& longas)
{
    if (local.Tabela.isEmpty() || local.Campo.isEmpty() || local.Chave.isEmpty())
        return;
    db::Connection& c = ConexaoAberta(cnWeb);
    QVector<QVector<QVariant>> linhas;
    {
        auto rs = c.openRecordset(QStringLiteral("SELECT ") + local.Chave + QStringLiteral(", ") + local.Campo +
                                  QStringLiteral(" FROM ") + local.Tabela + QStringLiteral(" WHERE UPPER(") + local.Campo +
                                  QStringLiteral(") LIKE UPPER(") + SqlQuote(u'%' + antigo + u'%') + QStringLiteral(") "));
        linhas = rs->getRows();
        rs->close();
    }
    for (const auto& linha : std::as_const(linhas)) {
        MostraAndamentoEmails(false);
        // The query only finds candidates ("_" in an address is a wildcard there): a row changes only
        // when one of its entries is the address itself.
        const QString atual = linha.value(1).toString();
        const auto valor = ReescreveListaEmails(atual, antigo, novo, substitui);
        if (!valor) {
            if (ContemEnderecoInteiro(atual, antigo))
                ignoradas << local.Tabela + u'.' + local.Campo + u' ' + local.Chave + u'=' + linha.value(0).toString();
            continue;
        }
        bool ok = false;
        const qlonglong chave = linha.value(0).toLongLong(&ok);
        if (!ok)
            throw ErroConversao(QStringLiteral("chave inválida em ") + local.Tabela);
        const QString lista = rt::Trim(*valor);
        if (lista.size() > local.Tamanho) {
            longas << local.Tabela + u'.' + local.Campo + u' ' + local.Chave + u'=' + linha.value(0).toString();
            continue;
        }
        ExecutaOuFalha(c, QStringLiteral("UPDATE ") + local.Tabela + QStringLiteral(" SET ") + local.Campo +
                              QStringLiteral("=") + SqlQuote(lista) + QStringLiteral(" ") +
                              QStringLiteral(" WHERE ") + local.Chave + QStringLiteral("=") + QString::number(chave));
        ++lngContador;
    }
}
