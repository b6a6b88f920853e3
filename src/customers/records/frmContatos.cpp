#include "customers/records/frmContatos.h"
#include "contracts/registry/modContratos.h"
#include "core/app/modRegravacao.h"
#include "core/app/DonosEntregues.h"

#include "core/app/Globals.h"
#include "core/app/modEmail.h"
#include "core/app/modExecucao.h"
#include "core/db/DbError.h"
#include "core/db/HeldRead.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/forms/modFuncoesComuns.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"
#include "customers/lookup/frmTransfEmpresa.h"
#include "customers/lookup/modContatos.h"
#include "customers/records/modValidacaoEmpresa.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

REGISTRA_FORM(frmContatos);
REGISTRA_EDITOR(ctContatos, frmContatos, [](frmContatos* f, long acao, long id) {
    f->DefineAcaoContato(acao, id);
});

namespace {

const QString kTabelaContatos = QStringLiteral("QVR_CONTATOS");
const QString kCrLfContatos = QStringLiteral("\r\n");
// The contact's row as the editor read it (LinhasCarregadas).
const QString kContato = QStringLiteral("contato");
const QString kContatoNaoLido = QString::fromUtf8("Não foi possível acessar o contato no banco de dados: nada foi gravado.");
// What a copy takes from the contact: the columns of its boxes.
const QStringList kColunasCopiadas = {QStringLiteral("CONT_NOME"),     QStringLiteral("CONT_CARGO"),       QStringLiteral("CONT_EMAIL"),
                                      QStringLiteral("CONT_TELEFONE"), QStringLiteral("CONT_CELULAR"),     QStringLiteral("CONT_APELIDO"),
                                      QStringLiteral("CONT_OUTROS"),   QStringLiteral("CONT_TELEFONERES"), QStringLiteral("CONT_DTNASCIMENTO")};

// The last message the database gave, for the log line ("" when the failure left none).
QString ultimoErro()
{
    return cnLocal && !cnLocal->errors().isEmpty() ? cnLocal->errors().constLast() : QString();
}

bool executaContatos(const QString& sql)
{
    return cnLocal && ExecutaSQL(*cnLocal, sql);
}

} // namespace

bool ExisteContato(const QString& nome, long idEmpresa, bool* consultou)
{
    Consultou(consultou);
    try {
        if (!cnLocal)
            throw db::DbError(QStringLiteral("sem conexão com o banco de dados"));
        // Held until the save's transaction ends: no other workstation stores the name in between.
        return db::existsHeld(*cnLocal, QStringLiteral("QVR_CONTATOS"),
                              QStringLiteral("UPPER(QVR_CONTATOS.CONT_NOME)=UPPER(") + SqlQuote(nome) + QStringLiteral(")") + kCrLfContatos
                                  + QStringLiteral("   AND QVR_CONTATOS.IDEMPRESA=") + QString::number(idEmpresa));
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral(" :: modFuncoesComuns :: ExisteContato :: Erro: ") + QString::fromUtf8(e.what()));
        Consultou(consultou, false);
    }
    return false;
}

bool AplicaContatoPrincipalEmpresa(long idEmpresa, long idContato, bool aplica)
{
    if (!aplica)
        return true;
    const QString sql = QStringLiteral("UPDATE QVR_CONTRATOS SET ") + QStringLiteral(" ID_PESSOA_CONTATO=")
                        + QString::number(idContato) + QStringLiteral(" WHERE IDEMPRESA_CONT=")
                        // A contract whose rescission was never filled in (Null, or the empty date) has none.
                        + QString::number(idEmpresa) + QStringLiteral(" AND ") + CondicaoContratoEmVigor();
    if (executaContatos(sql))
        return true;
    GravaLog(QStringLiteral("AplicaContatoPrincipalEmpresa - Erro: ") + ultimoErro());
    return false;
}

frmContatos::frmContatos() : Form(QStringLiteral("frmContatos"))
{
    setWindowTitle(QStringLiteral("Dados do Contato"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFechaComEsc(true);

    auto* g = new QGridLayout;
    int linha = 0;
    auto caixa = [&](const char* nome, const char* legenda, const char* tag, int tamanho) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QLatin1String(nome));
        c->setMaxLength(tamanho);
        if (tag)
            DefineTag(c, QLatin1String(tag));
        auto* l = new QLabel(QString::fromUtf8(legenda), this);
        l->setBuddy(c);
        g->addWidget(l, linha, 0);
        g->addWidget(c, linha, 1);
        ++linha;
        return c;
    };
    txtNome = caixa("txtNome", "Nome", "Cont_Nome", 128);
    txtCargo = caixa("txtCargo", "Cargo", "Cont_Cargo", 128);
    txtFone = caixa("txtFone", "Telefone", "Cont_Telefone", 20);
    txtCelular = caixa("txtCelular", "Celular", "Cont_Celular", 20);
    txtEmail = caixa("txtEmail", "Email", "Cont_Email", 128);
    txtApelido = caixa("txtApelido", "Apelido", "Cont_Apelido", 50);
    txtFoneRes = caixa("txtFoneRes", "Telefone Residencial", "Cont_TelefoneRes", 20);

    txtOutros = new QPlainTextEdit(this);
    txtOutros->setObjectName(QStringLiteral("txtOutros"));
    txtOutros->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtOutros->setTabChangesFocus(true);
    txtOutros->setFixedHeight(TwipsParaPixels(1100));
    DefineTag(txtOutros, QStringLiteral("Cont_Outros"));
    auto* lblOutros = new QLabel(QStringLiteral("Outros"), this);
    lblOutros->setBuddy(txtOutros);
    g->addWidget(lblOutros, linha, 0, Qt::AlignTop);
    g->addWidget(txtOutros, linha, 1);
    ++linha;

    // The birth date has no Tag: the insert writes it as a date literal itself, only when it is a date.
    txtDataNasc = caixa("txtDataNasc", "Data Nascimento", nullptr, 20);
    txtDataNasc->setMaximumWidth(TwipsParaPixels(1500));

    chkPrincipal = new QCheckBox(QStringLiteral("Contato Principal ?"), this);
    chkPrincipal->setObjectName(QStringLiteral("chkPrincipal"));
    g->addWidget(chkPrincipal, linha, 1);
    g->setColumnMinimumWidth(1, TwipsParaPixels(4800));

    cmdSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdSalvar->setDefault(true);
    cmdEmail = new QPushButton(QStringLiteral("&Email"), this);
    cmdEmail->setObjectName(QStringLiteral("cmdEmail"));
    cmdEmail->setAutoDefault(false);
    cmdEmail->setEnabled(false);
    cmdTransfer = new QPushButton(QStringLiteral("&Transferir"), this);
    cmdTransfer->setObjectName(QStringLiteral("cmdTransfer"));
    cmdTransfer->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(cmdTransfer);
    botoes->addStretch(1);
    botoes->addWidget(cmdEmail);
    botoes->addWidget(cmdSalvar);

    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(botoes);
    setFixedSize(sizeHint());

    ReescreveAoSair(txtDataNasc, FormataDataDigitada);
    for (QLineEdit* c : {txtFone, txtCelular, txtFoneRes})
        ReescreveAoSair(c, FormataTelefone);
    connect(cmdSalvar, &QPushButton::clicked, this, &frmContatos::cmdSalvar_Click);
    connect(cmdEmail, &QPushButton::clicked, this, &frmContatos::cmdEmail_Click);
    connect(cmdTransfer, &QPushButton::clicked, this, &frmContatos::cmdTransfer_Click);
}

void frmContatos::Form_Load()
{
    // Removes whatever the boxes held before.
    Limpar_Dados(this);
}

void frmContatos::DefineAcaoContato(long Acao, long lngIDContato)
{
    m_acao = Acao;
    m_idContato = lngIDContato;
    // A new contact has no address to write to yet; a stored one gets the button once its address is valid.
    cmdEmail->setVisible(Acao != aeNovo);
    cmdEmail->setEnabled(false);
}

void frmContatos::RecebeIdEmpresa(long lngIdEmp)
{
    m_idEmpresa = lngIdEmp;
}

void frmContatos::Form_Activate()
{
    // The transfer dialog left loaded and hidden has found the company the contact goes to: the move or
    // copy works from the contact as this editor read it, before the editor reads it again.
    const Form* transf = Forms::find(QStringLiteral("frmTransfEmpresa"));
    if (transf && !transf->isVisible()) {
        AplicaTransferencia();
        return;
    }
    if (m_acao == aeEditar) {
        BuscaContatoEdicao(m_idContato);
        cmdEmail->setEnabled(IsEmailAddress(txtEmail->text()));
    } else {
        txtNome->setFocus();
    }
    limpaDataInvalida();
    // What the editor says of the contact once loaded: the save writes only what the user changes.
    if (m_acao == aeEditar && m_lido)
        m_instantaneo = InstantaneoDe(colunas());
    // A stored contact never read is shown without its row: its boxes, written, would replace it.
    MarcaLeituraIncompleta(this, m_acao == aeEditar && !m_lido);
    chkPrincipal->setEnabled(m_idEmpresa > 0);
}

void frmContatos::limpaDataInvalida()
{
    // 1900-01-01 is what an empty birth date used to be stored as.
    const auto data = DataDigitada(txtDataNasc->text());
    if (!data || data->date() > QDate::currentDate() || data->date().year() < 1901)
        txtDataNasc->clear();
}

void frmContatos::BuscaContatoEdicao(long id)
{
    if (id <= 0)
        return;
    // Each reading replaces the last: what the editor shows is the contact as stored now.
    m_lido = false;
    m_excluido = false;
    m_linhas.esquece(kContato);
    try {
        if (!cnLocal)
            throw db::DbError(QStringLiteral("sem conexão com o banco de dados"));
        auto rs = cnLocal->openRecordset(QStringLiteral("SELECT * FROM QVR_CONTATOS WHERE IDContato=") + QString::number(id));
        if (rs->eof()) {
            // Deleted since the list showed it: a save tells so, and writes nothing.
            m_excluido = true;
            return;
        }
        m_linhas.guarda(kContato, kTabelaContatos, QStringLiteral("IDCONTATO=") + QString::number(id), *rs);
        const std::pair<const char*, QWidget*> campos[] = {
            {"Cont_Nome", txtNome},         {"Cont_Cargo", txtCargo},     {"Cont_EMail", txtEmail},
            {"Cont_Telefone", txtFone},     {"Cont_Celular", txtCelular}, {"Cont_Apelido", txtApelido},
            {"Cont_Outros", txtOutros},     {"Cont_TelefoneRes", txtFoneRes},
        };
        for (const auto& [coluna, caixa] : campos) {
            const db::Field f = rs->field(QLatin1String(coluna));
            // Blanks are trimmed; the notes' line ends, tabs and non-breaking spaces stay as stored.
            DefineTexto(caixa, f.isNull() ? QString() : rt::Trim(f.toString()));
        }
        m_principalCarregado = short(rs->field(QStringLiteral("Cont_Principal")).toLong() == 1 ? 1 : 0);
        m_lido = true;
        chkPrincipal->setChecked(m_principalCarregado == 1);
        const db::Field nasc = rs->field(QStringLiteral("Cont_DTNascimento"));
        txtDataNasc->setText(nasc.isNull() ? QString() : rt::Format(nasc.toDateTime(), u"dd/mm/yyyy"));
        rs->close();
    } catch (const std::exception& e) {
        GravaLog(Name() + QStringLiteral(".BuscaContatoEdicao - Erro: ") + QString::fromUtf8(e.what()));
    }
}

void frmContatos::cmdSalvar_Click()
{
    txtNome->setText(txtNome->text().trimmed());
    txtEmail->setText(txtEmail->text().trimmed());
    // A birth date typed wrong is refused by name, never dropped without a word; an empty box is none.
    if (!DataOpcionalDaCaixa(txtDataNasc, QStringLiteral("Data Nascimento")))
        return;
    const Resultado r = m_acao == aeEditar ? Atualiza_Dados_Contato() : Salvar_Dados_Contatos(m_idEmpresa, false);
    // A refused or failed save keeps the editor open with what the user typed.
    if (r == Resultado::Gravou)
        unload();
}

frmContatos::Resultado frmContatos::Salvar_Dados_Contatos(long idEmpresa, bool copia)
{
    if (TextoEmBranco(txtNome->text())) {
        MsgBox(QString::fromUtf8(" O campo Nome do Contato é obrigatório ! ") + kCrLfContatos
                   + QString::fromUtf8(" Favor preenchê-lo !!!"),
               vbCritical);
        return Resultado::Recusou;
    }
    // The name is looked for under the company chosen, before a contact without one is filed under the
    // installation's folder for such contacts.
    const long idEscolhida = idEmpresa;
    QString colunas, valores;
    if (!Criar_String_Gravacao(this, kTabelaContatos, colunas, valores))
        return Resultado::Falhou;
    if (idEmpresa <= 0 && lngCodigoDonoSessao == 1)
        idEmpresa = IDEmpresaContatosSemEmpresa();
    if (idEmpresa > 0) {
        colunas += QStringLiteral(",") + kTabelaContatos + QStringLiteral(".IDEmpresa ");
        valores += QStringLiteral(",") + QString::number(idEmpresa);
    }
    // The typed day, month and year, as a date: a text would be read month first by the server.
    if (const auto nasc = DataDigitada(txtDataNasc->text())) {
        colunas += QStringLiteral(",") + kTabelaContatos + QStringLiteral(".Cont_DTNascimento ");
        valores += QStringLiteral(",") + FormatDateSQL(*nasc, intTipoBanco, true);
    }
    // A contact created as principal is stored so, and then made the only principal of its company. A
    // copy to another company is never its principal.
    const bool principal = !copia && chkPrincipal->isEnabled() && chkPrincipal->isChecked() && idEmpresa > 0;
    if (principal) {
        colunas += QStringLiteral(",") + kTabelaContatos + QStringLiteral(".Cont_Principal ");
        valores += QStringLiteral(",1");
    }
    const QString sql = QStringLiteral(" INSERT INTO ") + kTabelaContatos + kCrLfContatos + QStringLiteral(" (") + colunas
                        + QStringLiteral(") ") + kCrLfContatos + QStringLiteral(" VALUES  ") + kCrLfContatos
                        + QStringLiteral(" (") + valores + QStringLiteral(") ");
    // The contact and the principal rule it brings are one: the question first, then every write in
    // one transaction.
    const bool aplica = principal && perguntaAplicaPrincipal();
    bool gravou = false, leu = true, existe = false;
    QString mudou;
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        AvisoErroAdiado aviso;
        db::Transaction tx(c);
        // The name is tested in the transaction that stores the contact, under the company the user
        // chose: another workstation storing it there meanwhile is seen here, or waits until this save
        // is over.
        existe = ExisteContato(txtNome->text(), idEscolhida, &leu);
        if (leu && !existe) {
            // A copy takes the boxes as the editor read them: only while the stored contact still holds
            // it. A new contact goes to the company the opener handed while that still exists (the
            // installation's folder for contacts without a company is no company a window handed).
            if (copia)
                mudou = mudouDesdeALeitura(c, idEmpresa, kColunasCopiadas, QString::fromUtf8("Este contato foi alterado"));
            else if (const QString excluida = ConfereValor(c, EmpresaEntregue(m_idEmpresa, QString::fromUtf8("A empresa deste contato foi excluída")));
                     !excluida.isEmpty())
                mudou = AvisoOutroUsuario(excluida);
            if (mudou.isEmpty()) {
                long long novo = 0;
                gravou = ExecutaSQL(c, sql, &novo) && (!principal || aplicaRegraPrincipal(long(novo), aplica));
                if (gravou)
                    tx.commit();
            }
        }
    } catch (const std::exception& e) {
        GravaLog(Name() + QStringLiteral(".Salvar_Dados_Contatos - Erro: ") + QString::fromUtf8(e.what()));
        MsgBox(kContatoNaoLido, vbExclamation);
        return Resultado::Falhou;
    }
    if (!leu) {
        MsgBox(QString::fromUtf8("Não foi possível verificar se a empresa já tem um contato com este nome: o contato não "
                                 "foi salvo."),
               vbCritical);
        return Resultado::Recusou;
    }
    if (existe) {
        MsgBox(QString::fromUtf8(" Já existe um contato cadastrado com  este Nome! "), vbCritical);
        txtNome->selectAll();
        txtNome->setFocus();
        return Resultado::Recusou;
    }
    if (!mudou.isEmpty()) {
        MsgBox(mudou, vbExclamation);
        return Resultado::Recusou;
    }
    if (!gravou) {
        GravaLog(Name() + QStringLiteral(".Salvar_Dados_Contatos - Erro: ") + ultimoErro());
        return Resultado::Falhou;
    }
    return Resultado::Gravou;
}

QString frmContatos::mudouDesdeALeitura(db::Connection& conexao, long destino, const QStringList& colunas, const QString& mudou) const
{
    if (m_linhas.tem(kContato)) {
        const ReleituraLinhas r = m_linhas.rele(conexao, kContato, colunas);
        if (r.estado == ReleituraLinhas::Estado::Excluida)
            return AvisoOutroUsuario(QString::fromUtf8("Este contato foi excluído"));
        if (!r.igual())
            return AvisoOutroUsuario(mudou);
    }
    if (!RegistroExiste(conexao, QStringLiteral("QVR_EMPRESAS WITH (UPDLOCK, HOLDLOCK)"), QStringLiteral("IDEMPRESA=") + QString::number(destino)))
        return AvisoOutroUsuario(QString::fromUtf8("A empresa escolhida foi excluída"));
    return {};
}

frmContatos::Resultado frmContatos::Atualiza_Dados_Contato()
{
    if (m_excluido) {
        MsgBox(AvisoRegistroExcluido(QString::fromUtf8("Este contato foi excluído")), vbExclamation);
        return Resultado::Recusou;
    }
    if (RecusaGravarLeituraIncompleta(this)) {
        GravaLog(Name() + QString::fromUtf8(".Atualiza_Dados_Contato - Erro: o contato não foi carregado"));
        return Resultado::Recusou;
    }
    if (TextoEmBranco(txtNome->text())) {
        MsgBox(QString::fromUtf8(" O campo Nome do Contato é obrigatório ! ") + kCrLfContatos
                   + QString::fromUtf8(" Favor preenchê-lo !!!"),
               vbCritical);
        return Resultado::Recusou;
    }
    const QList<ColunaRegistro> col = colunas();
    // The contact and the principal rule it brings are one: the question first, then every write in
    // one transaction.
    const bool principal = chkPrincipal->isChecked() && m_idEmpresa > 0;
    const bool aplica = principal && m_principalCarregado != 1 && perguntaAplicaPrincipal();
    Regravacao r = Regravacao::SemLinha;
    bool gravou = false;
    QString entregue;
    try {
        if (!cnLocal)
            throw db::DbError(QStringLiteral("sem conexão com o banco de dados"));
        AvisoErroAdiado aviso;
        db::Transaction tx(*cnLocal);
        // The rule works on the company the opener handed: only while the contact is still one of its own.
        entregue = ConfereEntregues(*cnLocal, this);
        if (entregue.isEmpty()) {
            r = RegravaRegistro(*cnLocal, QStringLiteral("QVR_CONTATOS"), col, QStringLiteral("IDContato=") + QString::number(m_idContato),
                                m_instantaneo ? &*m_instantaneo : nullptr);
            // The rule follows the contact as this save leaves it: a box ticked as loaded and left alone
            // writes nothing, so a contact another workstation made no longer principal meanwhile makes
            // no other contact lose it.
            gravou = r != Regravacao::SemLinha && (!principal || !principalGravado(*cnLocal) || aplicaRegraPrincipal(m_idContato, aplica));
            if (gravou)
                tx.commit();
        }
    } catch (const std::exception& e) {
        GravaLog(Name() + QStringLiteral(".Atualiza_Dados_Contato - Erro: ") + QString::fromUtf8(e.what()));
        // A write the database refused is told once, by the deferred error box; a read that failed here.
        if (!dynamic_cast<const GravacaoRecusada*>(&e))
            MsgBox(kContatoNaoLido, vbExclamation);
        return Resultado::Falhou;
    }
    if (!entregue.isEmpty()) {
        MsgBox(AvisoOutroUsuario(entregue), vbExclamation);
        return Resultado::Recusou;
    }
    if (r == Regravacao::SemLinha) {
        MsgBox(AvisoRegistroExcluido(QStringLiteral("Este contato foi excluído")), vbExclamation);
        return Resultado::Recusou;
    }
    if (!gravou)
        return Resultado::Falhou;
    m_instantaneo = InstantaneoDe(col);
    return Resultado::Gravou;
}

QList<ColunaRegistro> frmContatos::colunas() const
{
    auto valor = [](const QString& texto) { return SqlQuote(rt::Trim(texto)); };
    QList<ColunaRegistro> c{{QStringLiteral("Cont_Nome"), valor(txtNome->text())},
                            {QStringLiteral("Cont_Cargo"), valor(txtCargo->text())},
                            {QStringLiteral("Cont_Email"), valor(txtEmail->text())},
                            {QStringLiteral("Cont_Telefone"), valor(txtFone->text())},
                            {QStringLiteral("Cont_Celular"), valor(txtCelular->text())},
                            {QStringLiteral("Cont_Apelido"), valor(txtApelido->text())}};
    // An empty birth date leaves the stored one as it is (the save refuses one that is no date).
    if (const auto nasc = DataDigitada(txtDataNasc->text()))
        c.append({QStringLiteral("Cont_DTNascimento"), FormatDateSQL(*nasc, intTipoBanco, true)});
    c.append({QStringLiteral("Cont_Outros"), valor(Texto(txtOutros))});
    c.append({QStringLiteral("Cont_TelefoneRes"), valor(txtFoneRes->text())});
    c.append({QStringLiteral("Cont_Principal"), chkPrincipal->isChecked() ? QStringLiteral("1") : QStringLiteral("0")});
    return c;
}

bool frmContatos::principalGravado(db::Connection& conexao) const
{
    auto rs = conexao.openRecordsetWhole(QStringLiteral("SELECT Cont_Principal FROM QVR_CONTATOS WHERE IDContato=") + QString::number(m_idContato));
    return !rs->eof() && rs->field(0).toLong() == 1;
}

bool frmContatos::perguntaAplicaPrincipal()
{
    return MsgBox(QStringLiteral("Deseja aplicar este novo contato principal") + u'\r'
                      + QStringLiteral("a todos os contratos desta empresa ?"),
                  vbYesNo | vbQuestion)
        == vbYes;
}

bool frmContatos::aplicaRegraPrincipal(long idContato, bool aplica)
{
    // Every other contact of the company stops being principal.
    if (!executaContatos(QStringLiteral("UPDATE QVR_CONTATOS SET CONT_PRINCIPAL=0 ") + QStringLiteral(" WHERE IDEmpresa=")
                         + QString::number(m_idEmpresa) + QStringLiteral(" AND IDCONTATO<>") + QString::number(idContato))) {
        GravaLog(Name() + QStringLiteral(".Atualiza_Dados_Contato - Erro: ") + ultimoErro());
        return false;
    }
    return AplicaContatoPrincipalEmpresa(m_idEmpresa, idContato, aplica);
}

void frmContatos::cmdEmail_Click()
{
    // The desktop's mail program, addressed to the contact; nothing is started while tests script the
    // message layer.
    if (!mensagens::isScripted())
        QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + txtEmail->text().trimmed()));
    unload();
}

void frmContatos::cmdTransfer_Click()
{
    auto* dialogo = CarregaJanelaLivre<frmTransfEmpresa>(QStringLiteral("frmTransfEmpresa"));
    if (!dialogo)
        return;
    dialogo->lngIDEmpresa = m_idEmpresa;
    dialogo->lngIDContato = m_idContato;
    dialogo->exec();
    // Still loaded: a company was chosen.
    if (VerificaFormCarregado(QStringLiteral("frmTransfEmpresa")))
        AplicaTransferencia();
}

void frmContatos::AplicaTransferencia()
{
    auto* dialogo = qobject_cast<frmTransfEmpresa*>(Forms::find(QStringLiteral("frmTransfEmpresa")));
    if (!dialogo)
        return;
    const long destino = dialogo->lngIDEmpresa;
    const bool transfere = dialogo->transfere();
    Forms::unload(QStringLiteral("frmTransfEmpresa"));
    // A stored contact the editor could not read goes nowhere: its boxes are not the contact.
    if (RecusaGravarLeituraIncompleta(this)) {
        GravaLog(Name() + QString::fromUtf8(".AplicaTransferencia - Erro: o contato não foi carregado"));
        return;
    }
    // A copy, or a contact not stored yet: a new row under the company chosen (the boxes the user sees).
    if (!transfere || m_acao != aeEditar) {
        if (Salvar_Dados_Contatos(destino, true) != Resultado::Falhou)
            unload();
        return;
    }
    // The move: the contact's company as the editor read it, not the opener's (the contact list knows
    // none). A principal contact moved to a company that has its own principal, as it stands when the
    // move runs, stops being principal (two principals otherwise).
    QString mudou;
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        AvisoErroAdiado aviso;
        db::Transaction tx(c);
        mudou = mudouDesdeALeitura(c, destino, {QStringLiteral("IDEMPRESA")},
                                   QString::fromUtf8("Este contato foi transferido para outra empresa"));
        // The company it is moved from, still there: a contact left behind by a deleted company is gone
        // with it for the user, whom no list shows it.
        if (mudou.isEmpty() && m_linhas.tem(kContato)
            && !RegistroExiste(c, QStringLiteral("QVR_EMPRESAS WITH (UPDLOCK, HOLDLOCK)"),
                               QStringLiteral("IDEMPRESA=") + QString::number(m_linhas.linhas(kContato).valor(QStringLiteral("IDEMPRESA")).toLongLong())))
            mudou = AvisoOutroUsuario(QString::fromUtf8("A empresa deste contato foi excluída"));
        if (mudou.isEmpty()) {
            const QString id = QString::number(m_idContato);
            const QString sql = QStringLiteral("UPDATE QVR_CONTATOS SET IDEmpresa=") + QString::number(destino)
                                + QStringLiteral(", Cont_Principal=CASE WHEN EXISTS (SELECT 1 FROM QVR_CONTATOS WHERE IDEmpresa=")
                                + QString::number(destino) + QStringLiteral(" AND CONT_PRINCIPAL=1 AND IDCONTATO<>") + id
                                + QStringLiteral(") THEN 0 ELSE Cont_Principal END WHERE IDCONTATO=") + id;
            // A refusal is told by the audited execution once the transaction is over.
            if (!ExecutaSQL(c, sql)) {
                GravaLog(Name() + QStringLiteral(".AplicaTransferencia - Erro: ") + ultimoErro());
                return;
            }
            tx.commit();
        }
    } catch (const std::exception& e) {
        GravaLog(Name() + QStringLiteral(".AplicaTransferencia - Erro: ") + QString::fromUtf8(e.what()));
        MsgBox(kContatoNaoLido, vbExclamation);
        return;
    }
    if (!mudou.isEmpty())
        MsgBox(mudou, vbExclamation);
    unload();
}

bool frmContatos::Form_Unload()
{
    lngTempoOcioso = 0;
    return true;
}
