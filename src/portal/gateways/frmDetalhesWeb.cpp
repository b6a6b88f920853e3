#include "portal/gateways/frmDetalhesWeb.h"
#include "portal/gateways/modExibeGateways.h"

#include "core/app/DonosEntregues.h"
#include "core/app/Globals.h"
#include "core/db/DbError.h"
#include "core/files/modLog.h"
#include "core/forms/BotaoFigura.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/frmDetalhesTabela.h"
#include "core/forms/modFormularios.h"
#include "core/grid/ListaGrid.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modCombosPortal.h"
#include "portal/services/modGateways.h"
#include "portal/services/modOcorrencias.h"
#include "portal/services/modPontosMedicao.h"
#include "portal/services/modVinculoGateway.h"
#include "shell/modDireitos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QCursor>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmDetalhesWeb);

namespace {

const QString kNomeDetalhesWeb = QStringLiteral("frmDetalhesWeb");
const QString kND = QStringLiteral("N.D.");

QLineEdit* caixaWeb(QWidget* pai, const char* nome, int tamanho = 255, bool soMostra = false)
{
    QLineEdit* c = NovaCaixaTexto(pai, QLatin1String(nome), tamanho);
    if (soMostra)
        c->setEnabled(false);
    return c;
}

QComboBox* listaWeb(QWidget* pai, const char* nome, bool editavel = false)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->setEditable(editavel);
    if (editavel)
        c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QCheckBox* marcaWeb(QWidget* pai, const char* nome, const QString& texto)
{
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(QLatin1String(nome));
    return c;
}

QGroupBox* quadroWeb(QWidget* pai, const char* nome, const QString& titulo)
{
    auto* q = new QGroupBox(titulo, pai);
    q->setObjectName(QLatin1String(nome));
    return q;
}

// Adds "label + box" to a grid row.
void linhaWeb(QGridLayout* g, int linha, int coluna, const QString& rotulo, QWidget* w, int span = 1)
{
    auto* l = new QLabel(rotulo, w->parentWidget());
    l->setBuddy(w);
    g->addWidget(l, linha, coluna, Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(w, linha, coluna + 1, 1, span);
}

QString textoCampo(const db::Field& f)
{
    return f.isNull() ? QString() : f.toString();
}

QString dataHora(const QDateTime& d) { return rt::Format(d, u"dd/mm/yyyy hh:nn"); }
QString soDia(const QDateTime& d) { return rt::Format(d, u"dd/mm/yyyy"); }

// The programming dialog of an item of the "GWPROG" menu.
QString janelaProgramacao(const QString& item)
{
    if (item == u"mnuProgGeral") return QStringLiteral("frmProgGeral");
    if (item == u"mnuRelogio") return QStringLiteral("frmProgRelogio");
    if (item == u"mnuUpload") return QStringLiteral("frmProgUpload");
    if (item == u"mnuMemoriaMassa") return QStringLiteral("frmProgMemoriaMassa");
    if (item == u"mnuGMM") return QStringLiteral("frmProgGMM");
    if (item == u"mnuLinha1" || item == u"mnuLinha2") return QStringLiteral("frmProgLinha");
    return QString();
}

// The entry a state or city box stands for: the chosen one while the box shows its name (in any case);
// a name typed over it that the list does not hold is no choice (-1), never the entry still chosen
// behind it.
int indiceMostrado(const QComboBox* lista)
{
    const int i = lista->currentIndex();
    return i >= 0 && lista->currentText().trimmed().compare(lista->itemText(i).trimmed(), Qt::CaseInsensitive) == 0 ? i : -1;
}

void executaPortal(const QString& sql)
{
    ExecutaOuFalha(ConexaoAberta(cnWeb), sql);
}

} // namespace

frmDetalhesWeb::frmDetalhesWeb() : Form(kNomeDetalhesWeb)
{
    setWindowTitle(QStringLiteral("Informações do Gateway"));
    // Esc closes the editor without saving, wherever the focus is.
    setFechaComEsc(true);
    montaTela();
}

void frmDetalhesWeb::montaTela()
{
    // Identification.
    frameIdGW = quadroWeb(this, "frameIdGW", QStringLiteral("Identificação do Gateway"));
    txtNomeOriginal = caixaWeb(frameIdGW, "txtNomeOriginal", 50, true);
    txtNomeAlternativo = caixaWeb(frameIdGW, "txtNomeAlternativo", 50);
    {
        auto* g = new QGridLayout(frameIdGW);
        linhaWeb(g, 0, 0, QStringLiteral("Original:"), txtNomeOriginal);
        linhaWeb(g, 1, 0, QStringLiteral("Alternativo:"), txtNomeAlternativo);
    }

    frmDadosCadastro = quadroWeb(this, "frmDadosCadastro", QStringLiteral("Dados Cadastrados"));
    txtNumSerie = caixaWeb(frmDadosCadastro, "txtNumSerie", 30);
    txtMacAddress = caixaWeb(frmDadosCadastro, "txtMacAddress", 30);
    txtVersao = caixaWeb(frmDadosCadastro, "txtVersao", 20);
    {
        auto* g = new QGridLayout(frmDadosCadastro);
        linhaWeb(g, 0, 0, QStringLiteral("N.Serie"), txtNumSerie);
        linhaWeb(g, 1, 0, QStringLiteral("ID"), txtMacAddress);
        linhaWeb(g, 2, 0, QStringLiteral("Versão"), txtVersao);
    }

    frmDadosCampo = quadroWeb(this, "frmDadosCampo", QStringLiteral("Dados de Campo"));
    txtGw = caixaWeb(frmDadosCampo, "txtGw", 40, true);
    txtIP = caixaWeb(frmDadosCampo, "txtIP", 40, true);
    cmdTabela = new QPushButton(QStringLiteral("..."), frmDadosCampo);
    cmdTabela->setObjectName(QStringLiteral("cmdTabela"));
    cmdTabela->setAutoDefault(false);
    cmdTabela->setFixedWidth(32);
    txtTipo = caixaWeb(frmDadosCampo, "txtTipo", 30, true);
    cboOperadora = listaWeb(frmDadosCampo, "cboOperadora");
    txtNumTelefone = caixaWeb(frmDadosCampo, "txtNumTelefone", 20);
    txtModelo = caixaWeb(frmDadosCampo, "txtModelo", 50, true);
    {
        auto* g = new QGridLayout(frmDadosCampo);
        linhaWeb(g, 0, 0, QStringLiteral("GW:"), txtGw);
        linhaWeb(g, 1, 0, QStringLiteral("IP:"), txtIP);
        g->addWidget(cmdTabela, 1, 2);
        linhaWeb(g, 2, 0, QStringLiteral("Tipo:"), txtTipo, 2);
        linhaWeb(g, 3, 0, QStringLiteral("Operadora:"), cboOperadora, 2);
        linhaWeb(g, 4, 0, QStringLiteral("Telefone:"), txtNumTelefone, 2);
        linhaWeb(g, 5, 0, QStringLiteral("Modelo:"), txtModelo, 2);
    }

    auto* painelVersao = new QWidget(this);
    txtVersion = caixaWeb(painelVersao, "txtVersion", 20, true);
    txtSIMM = caixaWeb(painelVersao, "txtSIMM", 30, true);
    txtSinal = caixaWeb(painelVersao, "txtSinal", 10, true);
    {
        auto* g = new QGridLayout(painelVersao);
        g->setContentsMargins(0, 0, 0, 0);
        linhaWeb(g, 0, 0, QStringLiteral("Versão"), txtVersion);
        linhaWeb(g, 1, 0, QStringLiteral("SIMM"), txtSIMM);
        linhaWeb(g, 2, 0, QStringLiteral("CSQ"), txtSinal);
    }

    auto botao = [this](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        b->setAutoDefault(false);
        return b;
    };
    cmdGWProg = botao("cmdGWProg", QStringLiteral("&GwProg"));
    cmdSMS = botao("cmdSMS", QStringLiteral("S&MS"));
    cmdSMS->setVisible(false);
    cmdExcluir = botao("cmdExcluir", QStringLiteral("&Excluir"));
    cmdExcluir->setVisible(false);
    cmdExcluir->setEnabled(false);
    cmdSalvar = botao("cmdSalvar", QStringLiteral("&Salvar"));

    // Points panel.
    frmPontos = quadroWeb(this, "frmPontos", QStringLiteral("Pontos de Medição"));
    GridEX1 = new ListaGrid(frmPontos);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    (new QVBoxLayout(frmPontos))->addWidget(GridEX1);

    frmDetalhes = quadroWeb(this, "frmDetalhes", QStringLiteral("Detalhes"));
    txtPrimeiraLeitura = caixaWeb(frmDetalhes, "txtPrimeiraLeitura", 30, true);
    txtUltLeitura = caixaWeb(frmDetalhes, "txtUltLeitura", 30, true);
    txtUltConsolidacao = caixaWeb(frmDetalhes, "txtUltConsolidacao", 30, true);
    txtPrimeiraConexao = caixaWeb(frmDetalhes, "txtPrimeiraConexao", 30, true);
    txtUltConexao = caixaWeb(frmDetalhes, "txtUltConexao", 30, true);
    cboLogotipo = listaWeb(frmDetalhes, "cboLogotipo");
    pctSalvaLogo = NovaFiguraSalvar(frmDetalhes, QStringLiteral("pctSalvaLogo"));
    chkProgRemota = marcaWeb(frmDetalhes, "chkProgRemota", QStringLiteral("Permite Programação Remota"));
    txtDeltaTempo = caixaWeb(frmDetalhes, "txtDeltaTempo", 6);
    cboBloqueio = listaWeb(frmDetalhes, "cboBloqueio");
    cboPlano = listaWeb(frmDetalhes, "cboPlano");
    cboPlano->setEnabled(false);
    pctSalvaPlano = NovaFiguraSalvar(frmDetalhes, QStringLiteral("pctSalvaPlano"));
    {
        auto* g = new QGridLayout(frmDetalhes);
        linhaWeb(g, 0, 0, QStringLiteral("Primeira Leitura:"), txtPrimeiraLeitura);
        linhaWeb(g, 1, 0, QStringLiteral("Última Leitura:"), txtUltLeitura);
        linhaWeb(g, 2, 0, QStringLiteral("Últ.Dia Completo:"), txtUltConsolidacao);
        linhaWeb(g, 3, 0, QStringLiteral("Primeira Conexão:"), txtPrimeiraConexao);
        linhaWeb(g, 4, 0, QStringLiteral("Ultima Conexão:"), txtUltConexao);
        linhaWeb(g, 5, 0, QStringLiteral("Logotipo p/ Relatórios:"), cboLogotipo);
        g->addWidget(pctSalvaLogo, 5, 2);
        g->addWidget(chkProgRemota, 6, 0, 1, 3);
        auto* delta = new QHBoxLayout;
        delta->addWidget(txtDeltaTempo);
        delta->addWidget(new QLabel(QStringLiteral("minutos"), frmDetalhes));
        g->addWidget(new QLabel(QStringLiteral("Delta Tempo:"), frmDetalhes), 7, 0, Qt::AlignRight | Qt::AlignVCenter);
        g->addLayout(delta, 7, 1);
        linhaWeb(g, 8, 0, QStringLiteral("Bloqueio:"), cboBloqueio);
        linhaWeb(g, 9, 0, QStringLiteral("Pacote Serviços:"), cboPlano);
        g->addWidget(pctSalvaPlano, 9, 2);
    }

    frmFiltros = quadroWeb(this, "frmFiltros", QStringLiteral("Filtros"));
    Check1 = marcaWeb(frmFiltros, "Check1", QStringLiteral("Filtra Picos de Demanda"));
    Check2 = marcaWeb(frmFiltros, "Check2", QStringLiteral("Preenche Buracos Curtos"));
    Check3 = marcaWeb(frmFiltros, "Check3", QStringLiteral("Preenche Buracos Longos"));
    Check4 = marcaWeb(frmFiltros, "Check4", QStringLiteral("Usa ocorrências para preencher"));
    {
        auto* g = new QGridLayout(frmFiltros);
        g->addWidget(Check1, 0, 0);
        g->addWidget(Check2, 0, 1);
        g->addWidget(Check3, 1, 0);
        g->addWidget(Check4, 1, 1);
    }

    // The franchise's contract with its customer.
    frmContratoCliente = quadroWeb(this, "frmContratoCliente", QStringLiteral("Contrato Cliente"));
    cboTipoFR = listaWeb(frmContratoCliente, "cboTipoFR");
    txtCliente = caixaWeb(frmContratoCliente, "txtCliente", 100);
    txtNumContratoFR = caixaWeb(frmContratoCliente, "txtNumContratoFR", 10);
    txtNumAnexoFR = caixaWeb(frmContratoCliente, "txtNumAnexoFR", 5);
    {
        auto* g = new QGridLayout(frmContratoCliente);
        linhaWeb(g, 0, 0, QStringLiteral("Tipo:"), cboTipoFR);
        linhaWeb(g, 0, 2, QStringLiteral("Contrato:"), txtNumContratoFR);
        linhaWeb(g, 0, 4, QStringLiteral("Anexo:"), txtNumAnexoFR);
        linhaWeb(g, 1, 0, QStringLiteral("Descrição:"), txtCliente, 5);
    }

    // The portal's mirror of the gateway's contract.
    frmZentrova = quadroWeb(this, "frmZentrova", QStringLiteral("Contrato Zentrova"));
    txtNumContrato = caixaWeb(frmZentrova, "txtNumContrato", 10, true);
    txtNumAnexo = caixaWeb(frmZentrova, "txtNumAnexo", 5, true);
    txtCTInicio = caixaWeb(frmZentrova, "txtCTInicio", 10);
    txtCTFinal = caixaWeb(frmZentrova, "txtCTFinal", 10);
    txtCTConc = caixaWeb(frmZentrova, "txtCTConc", 5);
    txtCTSet = caixaWeb(frmZentrova, "txtCTSet", 5);
    txtCTVirt = caixaWeb(frmZentrova, "txtCTVirt", 5);
    txtCTCont = caixaWeb(frmZentrova, "txtCTCont", 5);
    txtCTUtil = caixaWeb(frmZentrova, "txtCTUtil", 5);
    txtCTMLivre = caixaWeb(frmZentrova, "txtCTMLivre", 5);
    chkDemo = marcaWeb(frmZentrova, "chkDemo", QString());
    txtDiasDemo = caixaWeb(frmZentrova, "txtDiasDemo", 5);
    // Point counts and demonstration days are whole numbers of up to five digits, typed as numbers
    // are written ("1.500", "1.500,00"); a fraction is refused at the save, never rounded.
    for (QLineEdit* c : {txtCTConc, txtCTSet, txtCTVirt, txtCTCont, txtCTUtil, txtCTMLivre, txtDiasDemo}) {
        c->setMaxLength(9);
        InstalaFiltros(c, fiInteiro);
    }
    cboDona = listaWeb(frmZentrova, "cboDona");
    chkIsSigfox = marcaWeb(frmZentrova, "chkIsSigfox", QStringLiteral("GW é Sigfox.Escolha um Contrato:"));
    cmbSigfoxContrato = listaWeb(frmZentrova, "cmbSigfoxContrato");
    cmbSigfoxContrato->setEnabled(false);
    {
        auto* g = new QGridLayout(frmZentrova);
        lblNumContrato = new QLabel(QStringLiteral("N.Contrato:"), frmZentrova);
        lblNumContrato->setObjectName(QStringLiteral("lblNumContrato"));
        g->addWidget(lblNumContrato, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(txtNumContrato, 0, 1);
        linhaWeb(g, 0, 2, QStringLiteral("N.Anexo:"), txtNumAnexo);
        linhaWeb(g, 1, 0, QStringLiteral("Data Início:"), txtCTInicio);
        linhaWeb(g, 1, 2, QStringLiteral("Data Final:"), txtCTFinal);
        auto* pts = new QHBoxLayout;
        const std::pair<const char*, QLineEdit*> caixas[] = {{"Conc", txtCTConc}, {"Set", txtCTSet},
                                                              {"Virt", txtCTVirt}, {"Cont", txtCTCont},
                                                              {"Util", txtCTUtil}, {"M.Liv", txtCTMLivre}};
        for (const auto& [rotulo, caixa] : caixas) {
            pts->addWidget(new QLabel(QLatin1String(rotulo), frmZentrova));
            caixa->setMaximumWidth(48);
            pts->addWidget(caixa);
        }
        g->addLayout(pts, 2, 0, 1, 4);
        auto* demo = new QHBoxLayout;
        demo->addWidget(chkDemo);
        txtDiasDemo->setMaximumWidth(60);
        demo->addWidget(txtDiasDemo);
        demo->addWidget(new QLabel(QStringLiteral("dias"), frmZentrova));
        demo->addStretch();
        g->addWidget(new QLabel(QStringLiteral("Demonstração:"), frmZentrova), 3, 0, Qt::AlignRight | Qt::AlignVCenter);
        g->addLayout(demo, 3, 1);
        linhaWeb(g, 3, 2, QStringLiteral("Empresa:"), cboDona);
        g->addWidget(chkIsSigfox, 4, 0, 1, 2);
        g->addWidget(cmbSigfoxContrato, 4, 2, 1, 2);
    }

    // Installation site.
    frmInstalacao = quadroWeb(this, "frmInstalacao", QStringLiteral("Dados do Local de Instalação"));
    txtInstEndereco = caixaWeb(frmInstalacao, "txtInstEndereco", 255);
    txtInsEndNum = caixaWeb(frmInstalacao, "txtInsEndNum", 10);
    txtInsCEP = caixaWeb(frmInstalacao, "txtInsCEP", 9);
    cmbInsUF = listaWeb(frmInstalacao, "cmbInsUF", true);
    cmbInsCidade = listaWeb(frmInstalacao, "cmbInsCidade", true);
    txtInstContato = caixaWeb(frmInstalacao, "txtInstContato", 50);
    txtInstTelefone = caixaWeb(frmInstalacao, "txtInstTelefone", 50);
    txtInstEmail = caixaWeb(frmInstalacao, "txtInstEmail", 256);
    txtObsContato = new QPlainTextEdit(frmInstalacao);
    txtObsContato->setObjectName(QStringLiteral("txtObsContato"));
    txtObsContato->setMaximumHeight(60);
    // The notes column holds 255 characters: more would make the portal refuse the whole gateway row.
    LimitaTexto(txtObsContato, 255);
    {
        auto* g = new QGridLayout(frmInstalacao);
        linhaWeb(g, 0, 0, QStringLiteral("Endereço:*"), txtInstEndereco, 3);
        txtInsEndNum->setMaximumWidth(70);
        g->addWidget(txtInsEndNum, 0, 4);
        linhaWeb(g, 1, 0, QStringLiteral("CEP:* "), txtInsCEP);
        linhaWeb(g, 1, 2, QStringLiteral("UF:*"), cmbInsUF, 2);
        linhaWeb(g, 2, 0, QStringLiteral("Cidade:*"), cmbInsCidade, 4);
        linhaWeb(g, 3, 0, QStringLiteral("Contato:*"), txtInstContato, 4);
        linhaWeb(g, 4, 0, QStringLiteral("Fone:"), txtInstTelefone);
        linhaWeb(g, 4, 2, QStringLiteral("Email:*"), txtInstEmail, 2);
        linhaWeb(g, 5, 0, QStringLiteral("Obs.:"), txtObsContato, 4);
    }

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(cmdGWProg);
    botoes->addWidget(cmdSMS);
    botoes->addWidget(cmdExcluir);
    botoes->addStretch();
    botoes->addWidget(cmdSalvar);

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(frameIdGW);
    esquerda->addWidget(frmDadosCadastro);
    esquerda->addWidget(frmDadosCampo);
    esquerda->addWidget(painelVersao);
    esquerda->addStretch();
    auto* meio = new QVBoxLayout;
    meio->addWidget(frmPontos, 1);
    meio->addWidget(frmDetalhes);
    meio->addWidget(frmFiltros);
    auto* direita = new QVBoxLayout;
    direita->addWidget(frmContratoCliente);
    direita->addWidget(frmZentrova);
    direita->addWidget(frmInstalacao);
    direita->addStretch();
    auto* colunas = new QHBoxLayout;
    colunas->addLayout(esquerda);
    colunas->addLayout(meio, 1);
    colunas->addLayout(direita, 1);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(colunas, 1);
    principal->addLayout(botoes);

    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    connect(pctSalvaLogo, &QToolButton::clicked, this, [this] { pctSalvaLogo_Click(); });
    connect(pctSalvaPlano, &QToolButton::clicked, this, [this] { pctSalvaPlano_Click(); });
    connect(cmdTabela, &QPushButton::clicked, this, [this] {
        MostraDetalhesTabela(cnWeb.get(), QStringLiteral("CONTROLLERS"),
                             QStringLiteral("CONTROLLERID=") + QString::number(m_controllerId));
    });
    connect(chkIsSigfox, &QCheckBox::toggled, this, [this] { chkIsSigfox_Click(); });
    connect(chkDemo, &QCheckBox::clicked, this, [this] { chkDemo_Click(); });
    connect(cmbInsUF, &QComboBox::activated, this, [this] { cmbInsUF_Click(); });
    connect(GridEX1, &ListaGrid::abreLinha, this, &frmDetalhesWeb::abreManutencao);
    GridEX1->setFechaComEsc(false);
    connect(GridEX1, &ListaGrid::esc, this, [this] { unload(); });
    connect(GridEX1->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                if (m_ativacoes < 2 || !atual.isValid())
                    return;
                const int reg = GridEX1->registroAtual();
                if (reg >= 0 && reg < m_idsPontos.size())
                    mudaPontoAtual(m_idsPontos[reg]);
            });
    // Remote programming: each item opens its dialog once that dialog is part of the program.
    mnuGwProg = new QMenu(QStringLiteral("GWPROG"), this);
    mnuGwProg->setObjectName(QStringLiteral("mnuGwProg"));
    const std::pair<const char*, const char*> itens[] = {
        {"mnuProgGeral", "&Geral..."},        {"mnuRelogio", "&Relogio..."}, {"mnuUpload", "&Upload..."},
        {"mnuMemoriaMassa", "Recuperar &Memória de massa..."}, {"mnuGMM", "&Gravação da Memória de Massa"},
        {nullptr, nullptr},                   {"mnuLinha1", "Linha &1..."},  {"mnuLinha2", "Linha &2..."}};
    for (const auto& [nome, texto] : itens) {
        if (!nome) {
            mnuGwProg->addSeparator();
            continue;
        }
        QAction* a = mnuGwProg->addAction(QString::fromUtf8(texto));
        a->setObjectName(QLatin1String(nome));
        const QString item = QLatin1String(nome);
        connect(a, &QAction::triggered, this, [this, item] { AbreProgramacao(item); });
    }
    connect(cmdGWProg, &QPushButton::clicked, this, [this] {
        // The programming dialogs come with their own screens; until then their items stay disabled.
        for (QAction* a : mnuGwProg->actions())
            if (!a->isSeparator())
                a->setEnabled(Forms::exists(janelaProgramacao(a->objectName())));
        mnuGwProg->popup(QCursor::pos());
    });
    connect(cmdSMS, &QPushButton::clicked, this, [this] {
        Form* sms = Forms::exists(QStringLiteral("frmTipoSMS")) ? Forms::load(QStringLiteral("frmTipoSMS")) : nullptr;
        if (!sms)
            return;
        sms->setProperty("ControllerSerialNumber", QVariant::fromValue<long>(m_serialNumber));
        if (!QMetaObject::invokeMethod(sms, "RecebeNumTelefone", Qt::DirectConnection,
                                       Q_ARG(QString, txtNumTelefone->text()))) {
            GravaLog(kNomeDetalhesWeb + QString::fromUtf8(".cmdSMS_Click - Erro: frmTipoSMS não recebeu o telefone"));
            Forms::unload(QStringLiteral("frmTipoSMS"));
            return;
        }
        sms->exec();
    });
    for (QLineEdit* c : {txtCTConc, txtCTSet, txtCTVirt, txtCTCont, txtCTUtil, txtNumContratoFR, txtNumAnexoFR,
                         txtCTInicio, txtCTFinal, txtNumTelefone})
        AoSairDaCaixa(c, [this, c] {
            SaiCaixa(c);
            return true;
        });
    for (QCheckBox* c : {Check1, Check2, Check3, Check4})
        connect(c, &QCheckBox::toggled, this, [this] {
            if (!m_mostrandoFlags)
                guardaFlagsAtuais();
        });
}

void frmDetalhesWeb::ConfiguraGridEXSubes()
{
    try {
        GridEX1->setNumeroRegistros(0);
        GridEX1->limpaColunas();
        GridEX1->adicionaColuna(QStringLiteral("ID"), QStringLiteral("IDSUBES"), 900,
                                [](const QVariant& v) { return rt::Format(v.toDouble(), u"###########0"); },
                                Qt::AlignRight | Qt::AlignVCenter);
        GridEX1->adicionaColuna(QStringLiteral("Nome"), QStringLiteral("NOME"), 4000);
        GridEX1->setLeitor([this](int reg, int col) -> QVariant {
            if (reg < 0 || reg >= m_idsPontos.size())
                return {};
            if (col == 0)
                return qlonglong(m_idsPontos[reg]);
            return m_nomesPontos[reg].trimmed();
        });
        GridEX1->setLeitorChave([this](int reg) -> QVariant {
            return reg >= 0 && reg < m_idsPontos.size() ? QVariant(qlonglong(m_idsPontos[reg])) : QVariant();
        });
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("ConfiguraGridEXSubes - ") + DescricaoErro(e));
    }
}

void frmDetalhesWeb::Form_Load()
{
    strNumeroTelefone.clear();
    for (const char* p : {"Standard", "Advanced", "Special", "Merc.Livre"})
        AdicionaItem(cboPlano, QLatin1String(p));
    m_franquiasLidas = PreencheCboFranquias(this);
    ConfiguraGridEXSubes();
    PreencheCboOperadora(this);
    cboOperadora->setCurrentIndex(-1);
    cboBloqueio->clear();
    for (const char* b : {"Nenhum", "Bloquear dados", "Pagamento atrasado", "Demo encerrada", "Ativação Pendente"})
        AdicionaItem(cboBloqueio, QString::fromUtf8(b));
    cboBloqueio->setCurrentIndex(0);
    cboTipoFR->clear();
    AdicionaItem(cboTipoFR, QStringLiteral("Direto"));
    AdicionaItem(cboTipoFR, QStringLiteral("Franquia"));
    cboTipoFR->setCurrentIndex(0);
    // An owner list that could not be read offers no owner to change to: the save keeps the stored one.
    m_donasLidas = PreencheCboEmpresaDona(this);
    if (!m_donasLidas)
        cboDona->setEnabled(false);
    PreencheCbmSigfoxContrato();
    m_ativacoes = 1;
    resize(qMax(sizeHint().width(), 1180), qMax(sizeHint().height(), 640));
    CentralizaForm(this);
}

void frmDetalhesWeb::RecebeIdController(long IDController)
{
    m_controllerId = IDController;
    strNumeroTelefone.clear();
}

void frmDetalhesWeb::Form_Activate()
{
    if (m_ativacoes > 1)
        return;
    ++m_ativacoes;
    // The connection check below must see only what this load did.
    if (cnWeb)
        cnWeb->clearErrors();

    cmdExcluir->setVisible(lngDireitosUsuario == kTodosDireitos);
    const bool cadastro = VerificaDireito(dirCadastroGateways);
    pctSalvaLogo->setVisible(cadastro);
    cboLogotipo->setEnabled(cadastro);
    pctSalvaPlano->setVisible(cadastro);
    cboPlano->setEnabled(cadastro);

    for (QLineEdit* c : {txtInstEndereco, txtInstContato, txtInstTelefone, txtInstEmail})
        c->clear();
    txtObsContato->clear();
    for (QLineEdit* c : {txtPrimeiraLeitura, txtUltConsolidacao, txtUltConexao, txtUltLeitura, txtPrimeiraConexao})
        c->setText(kND);
    cboLogotipo->setCurrentIndex(-1);

    BuscaPontosMedicao(m_controllerId);
    m_pontoAtual = m_idsPontos.isEmpty() ? 0 : m_idsPontos.first();
    if (!m_idsPontos.isEmpty())
        GridEX1->setRegistroAtual(0);

    mostraPlano(m_pontoAtual);
    mostraPrimeiraLeitura(m_pontoAtual);
    mostraDatasPonto(m_pontoAtual, true);

    PreencheCboEstados();
    BuscaCadGW(m_controllerId);
    // Only a row read to its end says what the boxes stand for.
    if (m_carregado.lido) {
        m_carregado.indiceBloqueio = cboBloqueio->currentIndex();
        m_carregado.indiceOperadora = cboOperadora->currentIndex();
        m_carregado.indiceDono = cboDona->currentIndex();
        m_carregado.sigfoxMarcado = chkIsSigfox->isChecked();
        m_carregado.indiceSigfox = cmbSigfoxContrato->currentIndex();
        m_carregado.inicio = txtCTInicio->text();
        m_carregado.final_ = txtCTFinal->text();
    } else {
        m_carregado = GatewayCarregado{};
    }
    // What the screen says of the gateway once loaded: the save writes only what the user changes.
    m_instantaneo.reset();
    if (m_carregado.lido)
        m_instantaneo = InstantaneoDe(ColunasControllers(gravacaoDaTela()));
    lembraLogoEPlano();
    mostraFlags(m_pontoAtual);
    frmFiltros->setEnabled(cadastro);

    const bool temTelefone = ValorNumerico(txtNumTelefone->text()) > 0;
    cmdSMS->setVisible(temTelefone);
    if (temTelefone && (!VerificaDireito(dirEnviarSMS) || !Forms::exists(QStringLiteral("frmTipoSMS"))))
        cmdSMS->setEnabled(false);
    if (!VerificaDireito(dirContratosClientes))
        frmZentrova->setEnabled(false);
    // A partner's login is offered nothing of the head office's gateway, known by the owner code the
    // row holds (the owner list is sorted by name: no place in it is the head office's).
    if (lngCodigoDonoSessao > 2 && (!donoLido() || DonoDaSede(m_carregado.dono.value_or(0))))
        cmdExcluir->setVisible(false);

    VerificaErroConexao(cnWeb.get(), this);
    if (!Forms::isLoaded(kNomeDetalhesWeb))
        return;

    cmdGWProg->setEnabled(cadastro);
    if (ValorNumerico(txtNumContrato->text()) > 0 && ValorNumerico(txtNumAnexo->text()) > 0 && ExecutavelDoSistema())
        lblNumContrato->setCursor(VerificaFormCarregado(QStringLiteral("frmContratoAnexo")) ? Qt::ArrowCursor
                                                                                            : Qt::WhatsThisCursor);

    if (m_cargaFalhou) {
        // Saving now would write the empty boxes over the portal's real values.
        cmdSalvar->setEnabled(false);
        MsgBox(QString::fromUtf8("Não foi possível ler todos os dados do gateway no portal. "
                                 "Os dados podem ser consultados, mas não serão salvos."),
               vbExclamation, QStringLiteral("Informações do Gateway"));
    } else if (!m_donasLidas) {
        MsgBox(QString::fromUtf8("Não foi possível ler as franquias no portal: a empresa do gateway não pode ser mudada")
                   + (lngCodigoDonoSessao > 2 ? QString::fromUtf8(" e a manutenção dos pontos não pode ser aberta.")
                                              : QStringLiteral(".")),
               vbExclamation, QStringLiteral("Informações do Gateway"));
    }
}

bool frmDetalhesWeb::donoLido() const
{
    return m_donasLidas && m_carregado.lido;
}

bool frmDetalhesWeb::Form_Unload()
{
    QApplication::restoreOverrideCursor();
    lngTempoOcioso = 0;
    return true;
}

// ---- the gateway row --------------------------------------------------------------------------------

void frmDetalhesWeb::BuscaCadGW(long IDController)
{
    txtNomeOriginal->clear();
    txtNomeAlternativo->clear();
    m_carregado = GatewayCarregado{};
    QString nomeGW;
    const QString sql =
        QStringLiteral("SELECT ControllerName, NumSerie, MACAddress, Operadora, NumeroTelefone, Versao, Observacao, "
                       "ControllerComunication, ControllerVersion, SIM, CSQ, Linha_Tel_Gat, ControllerDescription, "
                       "Bloqueio, DeltaTempo, SerialNumber, Programacao, Ende_Instalacao, Cidade_Instalacao, "
                       "Estado_Instalacao, Contato_Local, Telefone_Contato, Email_Contato, OBS_Contato, CODIGODONO, "
                       "CT_Empresa, CT_DataInicio, CT_DataFinal, CT_Pts_Concessionaria, CT_Pts_Setoriais, "
                       "CT_Pts_Virtuais, CT_Pts_Controle, CT_Pts_Utilidades, NOMEALTERNATIVO, CT_Pts_MercLivre, "
                       "CT_NumContratoQRN, CT_NumAnexoQRN, CT_NumContratoCLI, CT_NumAnexoCLI, CT_DiasDemo, "
                       "ID_Contrato, CT_TipoContratoFR, IPCONTROLLER, GATEWAYPADRAO, "
                       "ISNULL(SIGFOX_CFG_CONTRATO,'') AS SIGFOX_CFG_CONTRATO, Estado, Cidade, Endereco_Numero, CEP "
                       "FROM CONTROLLERS WHERE CONTROLLERID=") +
        QString::number(IDController);
    const bool ok = ConsultaPrimeiraLinha(
        cnWeb, sql, QStringLiteral("BuscaCadGW - Erro: \r"), [&](db::Recordset& aberto) {
            // The row is read first: filling the boxes queries and writes on the same connection.
            const auto linha = aberto.readAll(1);
            db::Recordset& rs = *linha;
            auto campo = [&](const char* nome) { return rs.field(QLatin1String(nome)); };
            auto texto = [&](QLineEdit* caixa, const char* nome) {
                const db::Field f = campo(nome);
                if (!f.isNull())
                    caixa->setText(f.toString());
            };
            texto(txtIP, "IPCONTROLLER");
            texto(txtGw, "GATEWAYPADRAO");
            texto(txtInstEndereco, "Ende_Instalacao");
            texto(txtInstContato, "Contato_Local");
            texto(txtInstTelefone, "Telefone_Contato");
            texto(txtInstEmail, "Email_Contato");
            if (!campo("OBS_Contato").isNull())
                DefineTexto(txtObsContato, campo("OBS_Contato").toString());
            texto(txtInsEndNum, "Endereco_Numero");
            texto(txtInsCEP, "CEP");
            if (!campo("Estado").isNull()) {
                PosicionaCboItemData(cmbInsUF, CampoLong(campo("Estado")));
                cmbInsUF_Click();
                if (!campo("Cidade").isNull())
                    PosicionaCboItemData(cmbInsCidade, CampoLong(campo("Cidade")));
            }
            if (!campo("ControllerName").isNull()) {
                nomeGW = campo("ControllerName").toString();
                txtNomeOriginal->setText(nomeGW);
            }
            const QString alternativo = campo("NOMEALTERNATIVO").toString().trimmed();
            if (!alternativo.isEmpty()) {
                nomeGW = alternativo;
                txtNomeAlternativo->setText(alternativo);
            }
            texto(txtNumSerie, "NumSerie");
            texto(txtMacAddress, "MACAddress");
            texto(txtVersao, "Versao");

            // Operator: a known code selects its entry; otherwise it comes from the SIM card, and
            // the derived code is stored only when it is a valid whole number that differs.
            const db::Field operadora = campo("Operadora");
            const long codOperadora = operadora.isNull() ? -1 : long(operadora.toLong());
            if (!operadora.isNull())
                m_carregado.operadora = codOperadora;
            const db::Field sim = campo("SIM");
            switch (codOperadora) {
            case ocTim: cboOperadora->setCurrentIndex(1); break;
            case ocClaro: cboOperadora->setCurrentIndex(2); break;
            case ocOi: cboOperadora->setCurrentIndex(3); break;
            case ocVivo: cboOperadora->setCurrentIndex(4); break;
            default:
                if (sim.isNull()) {
                    cboOperadora->setCurrentIndex(0);
                } else if (!sim.toString().trimmed().isEmpty()) {
                    const long derivado = CodigoOperadoraDoSIM(sim.toString());
                    if (derivado >= 0 && derivado != codOperadora) {
                        try {
                            executaPortal(QStringLiteral("UPDATE CONTROLLERS SET OPERADORA=") + QString::number(derivado) +
                                          QStringLiteral(" WHERE CONTROLLERID=") + QString::number(IDController));
                            m_carregado.operadora = derivado;
                        } catch (const std::exception& e) {
                            GravaLog(QStringLiteral("BuscaCadGW - Erro: \r") + DescricaoErro(e));
                        }
                    }
                    cboOperadora->setCurrentIndex(RetornaIndexOperadoraCelular(sim.toString()));
                }
                break;
            }

            const db::Field serial = campo("SerialNumber");
            if (!serial.isNull() && serial.toLong() > 0) {
                m_serialNumber = CampoLong(serial);
                setWindowTitle(nomeGW + QStringLiteral(" - ID: ") + QString::number(IDController) +
                               QStringLiteral(" - SN: ") + QString::number(m_serialNumber));
            }
            texto(txtTipo, "ControllerComunication");
            texto(txtVersion, "ControllerVersion");
            texto(txtSIMM, "SIM");
            texto(txtSinal, "CSQ");

            texto(txtNumTelefone, "Linha_Tel_Gat");
            // The number as the column holds it (this program writes digits, or 0 for none).
            const db::Field numero = campo("NumeroTelefone");
            const QString telefone = numero.isNull() ? QString() : numero.toString().trimmed();
            if (TextoEmBranco(txtNumTelefone->text()) && !telefone.isEmpty() && InteiroGuardado(telefone).value_or(1) > 0)
                txtNumTelefone->setText(telefone);
            if (!strNumeroTelefone.trimmed().isEmpty())
                txtNumTelefone->setText(strNumeroTelefone);

            texto(txtModelo, "ControllerDescription");
            m_deltaTempo = CampoLong(campo("DeltaTempo"));
            txtDeltaTempo->setText(QString::number(m_deltaTempo));
            chkProgRemota->setChecked(CampoLong(campo("Programacao")) != 0);

            const long bloqueio = CampoLong(campo("Bloqueio"));
            m_carregado.bloqueio = bloqueio;
            const int indice = IndiceBloqueio(bloqueio);
            if (indice >= cboBloqueio->count())
                throw ErroConversao(QStringLiteral("bloqueio sem entrada na lista: ") + QString::number(bloqueio));
            cboBloqueio->setCurrentIndex(indice);

            const db::Field dono = campo("CODIGODONO");
            if (!dono.isNull())
                m_carregado.dono = CampoLong(dono);
            cboDona->setCurrentIndex(!dono.isNull() && dono.toLong() > 0 ? int(RetornaEmpresaDonaIndex(CampoLong(dono)))
                                                                         : 0);

            if (!campo("CT_Empresa").isNull())
                txtCliente->setText(campo("CT_Empresa").toString().trimmed());
            if (TextoEmBranco(txtCliente->text()))
                txtCliente->setText(nomeGW.trimmed().left(50));

            const db::Field inicio = campo("CT_DataInicio");
            if (!inicio.isNull() && inicio.toDateTime().date().year() > 2000)
                txtCTInicio->setText(soDia(inicio.toDateTime()));
            const db::Field final_ = campo("CT_DataFinal");
            if (!final_.isNull() && final_.toDateTime().date().year() > 2000)
                txtCTFinal->setText(soDia(final_.toDateTime()));
            else
                txtCTFinal->clear();

            const std::pair<QLineEdit*, const char*> pontos[] = {
                {txtCTConc, "CT_Pts_Concessionaria"}, {txtCTSet, "CT_Pts_Setoriais"}, {txtCTVirt, "CT_Pts_Virtuais"},
                {txtCTCont, "CT_Pts_Controle"},       {txtCTUtil, "CT_Pts_Utilidades"}, {txtCTMLivre, "CT_Pts_MercLivre"}};
            for (const auto& [caixa, nome] : pontos)
                caixa->setText(QString::number(CampoLong(campo(nome))));

            txtNumContrato->setText(rt::Format(CampoLong(campo("CT_NumContratoQRN")), u"###0"));
            txtNumAnexo->setText(rt::Format(CampoLong(campo("CT_NumAnexoQRN")), u"#000"));
            txtNumContratoFR->setText(rt::Format(CampoLong(campo("CT_NumContratoCLI")), u"###0"));
            txtNumAnexoFR->setText(rt::Format(CampoLong(campo("CT_NumAnexoCLI")), u"#000"));

            const long tipoFR = CampoLong(campo("CT_TipoContratoFR"));
            if (tipoFR < 0 || tipoFR >= cboTipoFR->count())
                throw ErroConversao(QStringLiteral("tipo de contrato sem entrada na lista: ") + QString::number(tipoFR));
            cboTipoFR->setCurrentIndex(int(tipoFR));

            const db::Field dias = campo("CT_DiasDemo");
            const long diasDemo = dias.isNull() ? 0 : CampoLong(dias);
            chkDemo->setChecked(diasDemo > 0);
            txtDiasDemo->setEnabled(diasDemo > 0);
            txtDiasDemo->setText(QString::number(diasDemo > 0 ? diasDemo : 0));

            const int sigfox = BuscaIdSigfox(m_tiposSigfox, campo("SIGFOX_CFG_CONTRATO").toString());
            if (sigfox >= 0) {
                chkIsSigfox->setChecked(true);
                chkIsSigfox_Click();
                cmbSigfoxContrato->setCurrentIndex(sigfox + 1);
            }
            m_carregado.lido = true;
        });
    if (!ok) {
        m_cargaFalhou = true;
        MarcaLeituraIncompleta(this, true);
    }
}

void frmDetalhesWeb::PosicionaCboItemData(QComboBox* lista, long codigo)
{
    for (int i = 0; i < lista->count(); ++i)
        if (ItemData(lista, i) == codigo) {
            lista->setCurrentIndex(i);
            return;
        }
}

short frmDetalhesWeb::BuscaPlanoSubstation(long SubstationId, bool* consultou)
{
    short plano = 0;
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb,
                          QStringLiteral("SELECT PLANOCONTRATADO FROM SUBSTATIONS  WHERE SUBSTATIONID=") +
                              QString::number(SubstationId),
                          QStringLiteral("BuscaPlanoSubstation - Erro: "), [&](db::Recordset& rs) {
                              const db::Field f = rs.field(0);
                              plano = f.isNull() ? 2 : short(CampoInt(f) - 2);
                          }));
    return plano;
}

void frmDetalhesWeb::PreencheCbmSigfoxContrato()
{
    cmbSigfoxContrato->clear();
    AdicionaItem(cmbSigfoxContrato, QString());
    // Types that could not be read show a gateway's stored type as none: the gateway is not read whole.
    if (!LeTiposSigfox(m_tiposSigfox)) {
        m_cargaFalhou = true;
        MarcaLeituraIncompleta(this, true);
    }
    for (const TipoSigfox& t : m_tiposSigfox)
        AdicionaItem(cmbSigfoxContrato, t.tipo.trimmed().toUpper());
}

void frmDetalhesWeb::chkIsSigfox_Click()
{
    if (!chkIsSigfox->isChecked())
        cmbSigfoxContrato->setCurrentIndex(-1);
    cmbSigfoxContrato->setEnabled(chkIsSigfox->isChecked());
}

void frmDetalhesWeb::chkDemo_Click()
{
    txtDiasDemo->setEnabled(chkDemo->isChecked() && VerificaDireito(dirDemonstracoes));
}

// ---- installation-site lists ------------------------------------------------------------------------

void frmDetalhesWeb::PreencheCboEstados()
{
    AdicionaItem(cmbInsUF, QString(), -1);
    bool leu = true;
    for (const EntradaLista& e : GetState(&leu))
        if (e.codigo != -1)
            AdicionaItem(cmbInsUF, e.nome.trimmed().toUpper(), int(e.codigo));
    cmbInsUF->setCurrentIndex(-1);
    // A list that could not be read is no list without the gateway's state: the save refuses.
    MarcaLeituraIncompleta(cmbInsUF, !leu, QStringLiteral("a lista de estados"));
}

void frmDetalhesWeb::PreencheCboCidades(long estado)
{
    cmbInsCidade->clear();
    AdicionaItem(cmbInsCidade, QString(), -1);
    bool leu = true;
    for (const EntradaLista& e : GetCities(estado, &leu))
        if (e.codigo != -1)
            AdicionaItem(cmbInsCidade, e.nome.trimmed().toUpper(), int(e.codigo));
    cmbInsCidade->setCurrentIndex(-1);
    MarcaLeituraIncompleta(cmbInsCidade, !leu, QStringLiteral("a lista de cidades"));
}

void frmDetalhesWeb::cmbInsUF_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int i = cmbInsUF->currentIndex();
    const long estado = i < 0 ? 0 : ItemData(cmbInsUF, i);
    if (estado != 0) {
        PreencheCboCidades(estado);
    } else {
        cmbInsCidade->clear();
        MarcaLeituraIncompleta(cmbInsCidade, false);
    }
    QApplication::restoreOverrideCursor();
}

// ---- measurement points -----------------------------------------------------------------------------

void frmDetalhesWeb::BuscaPontosMedicao(long IDController)
{
    QVector<long> ids;
    QVector<QString> nomes;
    bool achou = false;
    const bool ok = ConsultaPrimeiraLinha(
        cnWeb,
        QStringLiteral("SELECT SubstationId, SubstationName,  NomeFantasia, SUBSTATIONTYPE FROM SUBSTATIONS  WHERE "
                       "(CONTROLLERID=") +
            QString::number(IDController) + QStringLiteral(")  AND (SUBDEVICEID>0) ORDER BY SUBDEVICEID "),
        QStringLiteral("BuscaPontosMedicao - Erro: \r"), [&](db::Recordset& rs) {
            achou = true;
            for (; !rs.eof(); rs.moveNext()) {
                if (TipoPontoOculto(rs.field(3).value()))
                    continue;
                QString nome = rs.field(1).toString();
                const QString fantasia = rs.field(2).toString().trimmed();
                if (!fantasia.isEmpty())
                    nome += QStringLiteral(" (") + fantasia + u')';
                ids.append(CampoLong(rs.field(0)));
                nomes.append(nome);
            }
        });
    if (!ok) {
        // Logged by the read; another gateway's points never stay listed under this one.
        m_idsPontos.clear();
        m_nomesPontos.clear();
        GridEX1->falhaLeitura(QString());
        return;
    }
    if (achou) {
        m_idsPontos = ids;
        m_nomesPontos = nomes;
    } else {
        GridEX1->setNumeroRegistros(0);
        return;
    }
    GridEX1->setNumeroRegistros(int(m_idsPontos.size()));
}

void frmDetalhesWeb::mudaPontoAtual(long ponto)
{
    if (ponto == m_pontoAtual)
        return;
    m_pontoAtual = ponto;
    mostraPrimeiraLeitura(ponto);
    mostraDatasPonto(ponto, false);
    mostraFlags(ponto);
    mostraPlano(ponto);
    lembraLogoEPlano();
}

void frmDetalhesWeb::lembraLogoEPlano()
{
    m_indiceLogoMostrado = cboLogotipo->currentIndex();
    m_indicePlanoMostrado = cboPlano->currentIndex();
}

void frmDetalhesWeb::mostraDatasPonto(long ponto, bool primeiraVez)
{
    QDateTime ultimaAtualizacao, ultimaLeitura, primeiraAtualizacao, consolidada;
    short franquia = 0;
    bool leu = true;
    const long achou =
        RetornaDatasSubestacao(ponto, ultimaAtualizacao, ultimaLeitura, primeiraAtualizacao, franquia, consolidada, &leu);
    // A logo that could not be read shows none, and its icon writes nothing until a point is read; nor
    // does a list of logos that could not be read.
    MarcaLeituraIncompleta(cboLogotipo, !leu || !m_franquiasLidas);
    if (achou < 1) {
        // A point without a row shows nothing of the point shown before.
        for (QLineEdit* c : {txtUltConexao, txtUltLeitura, txtPrimeiraConexao, txtUltConsolidacao})
            c->setText(kND);
        txtUltConexao->setPalette(QPalette());
        cboLogotipo->setCurrentIndex(-1);
        return;
    }
    if (DataNaJanela(ultimaAtualizacao)) {
        txtUltConexao->setText(dataHora(ultimaAtualizacao));
        QPalette p = txtUltConexao->palette();
        const bool atrasado = ultimaAtualizacao.addDays(1) < rt::Now();
        p.setColor(QPalette::Disabled, QPalette::Text, atrasado ? QColor(Qt::red) : QPalette().color(QPalette::Disabled, QPalette::Text));
        p.setColor(QPalette::Active, QPalette::Text, atrasado ? QColor(Qt::red) : QPalette().color(QPalette::Active, QPalette::Text));
        txtUltConexao->setPalette(p);
    } else if (!primeiraVez) {
        txtUltConexao->setText(kND);
    }
    txtUltLeitura->setText(DataNaJanela(ultimaLeitura) ? dataHora(ultimaLeitura) : kND);
    txtPrimeiraConexao->setText(DataNaJanela(primeiraAtualizacao) ? dataHora(primeiraAtualizacao) : kND);
    cboLogotipo->setCurrentIndex(RetornaLogotipoIndex(this, franquia));
    txtUltConsolidacao->setText(DataNaJanela(consolidada) ? soDia(consolidada) : kND);
}

// The first reading of the point the details show, only shown: "N.D." when it has none in the date
// window, and marked when it could not be read.
void frmDetalhesWeb::mostraPrimeiraLeitura(long ponto)
{
    bool leu = true;
    const QDateTime primeira = RetornaPrimeiraLeitura(ponto, &leu);
    if (!leu)
        txtPrimeiraLeitura->setText(ComoLido(false, QString()));
    else
        txtPrimeiraLeitura->setText(DataNaJanela(primeira) ? soDia(primeira) : kND);
}

void frmDetalhesWeb::mostraPlano(long ponto)
{
    bool leu = true;
    const short p = BuscaPlanoSubstation(ponto, &leu);
    cboPlano->setEnabled(true);
    // A plan that could not be read is no plan: none is shown, and its icon writes nothing until a
    // point is read.
    MarcaLeituraIncompleta(cboPlano, !leu);
    if (!leu)
        cboPlano->setCurrentIndex(-1);
    else if (p > cboPlano->count() - 1)
        cboPlano->setCurrentIndex(2);
    else if (p >= -1)
        cboPlano->setCurrentIndex(p);
}

void frmDetalhesWeb::mostraFlags(long ponto)
{
    FlagsPonto f;
    bool lidas = true;
    if (m_flags.contains(ponto)) {
        f = m_flags.value(ponto);
    } else {
        BuscaFlagsFiltros(ponto, f.filtraPicos, f.preencheBuracos, f.preenchePassado, f.usaOcorrencias, &lidas);
        if (lidas && ponto > 0 && ExistePontoMedicao(ponto) == Existencia::Sim) {
            m_flags.insert(ponto, f);
            m_flagsCarregadas.insert(ponto, f);
        }
    }
    // Flags that could not be read cannot be changed: the save writes none of that point's flags.
    for (QCheckBox* c : {Check1, Check2, Check3, Check4})
        c->setEnabled(lidas);
    m_mostrandoFlags = true;
    Check1->setChecked(f.filtraPicos);
    Check2->setChecked(f.preencheBuracos);
    Check3->setChecked(f.preenchePassado);
    Check4->setChecked(f.usaOcorrencias);
    m_mostrandoFlags = false;
}

void frmDetalhesWeb::guardaFlagsAtuais()
{
    if (m_pontoAtual <= 0 || !m_flags.contains(m_pontoAtual))
        return;
    m_flags[m_pontoAtual] = {Check1->isChecked(), Check2->isChecked(), Check3->isChecked(), Check4->isChecked()};
}

void frmDetalhesWeb::abreManutencao(int registro)
{
    if (!VerificaDireito(dirCadastroGateways))
        return;
    // A partner's login is let near a point only once the gateway's owner is known not to be the head
    // office: the owner the portal holds now (not the list's choice, which the user may have moved, nor
    // what the load read, which another workstation may have changed since).
    if (lngCodigoDonoSessao > 2) {
        bool leuDono = donoLido();
        const long dono = leuDono ? EmpresaDona(m_controllerId, &leuDono) : 0;
        if (!leuDono) {
            MsgBox(QString::fromUtf8("Não foi possível ler no portal a empresa dona do gateway: a manutenção do ponto não foi aberta."),
                   vbExclamation);
            return;
        }
        if (DonoDaSede(dono)) {
            // Offered nothing of a gateway the load found the head office's; told when it became one since.
            if (!DonoDaSede(m_carregado.dono.value_or(0)))
                MsgBox(AvisoOutroUsuario(QStringLiteral("A empresa dona deste gateway foi alterada"),
                                         QString::fromUtf8("a manutenção do ponto não foi aberta")),
                       vbExclamation);
            return;
        }
    }
    if (registro < 0 || registro >= m_idsPontos.size())
        return;
    const QString nome = QStringLiteral("frmManutencao");
    if (!Forms::exists(nome))
        return;
    // The point as the list showed it, still a point of this gateway: one another workstation deleted or
    // moved to another gateway since opens no maintenance under this gateway's name, and is told.
    const ValorEntregue pontoListado = PontoDoGatewayEntregue(m_idsPontos[registro], m_controllerId);
    QString pontoMudou;
    try {
        pontoMudou = ConfereValor(ConexaoAberta(cnWeb), pontoListado);
    } catch (const std::exception& e) {
        GravaLog(kNomeDetalhesWeb + QStringLiteral(".GridEX1_DblClick - Erro: ") + DescricaoErro(e));
        MsgBox(QString::fromUtf8("Não foi possível ler no portal o ponto de medição: a manutenção do ponto não foi aberta."),
               vbCritical);
        return;
    }
    if (!pontoMudou.isEmpty()) {
        MsgBox(AvisoOutroUsuario(pontoMudou, QString::fromUtf8("a manutenção do ponto não foi aberta")), vbExclamation);
        return;
    }
    Form* f = Forms::load(nome);
    if (!f)
        return;
    auto* lblControlador = f->findChild<QLabel*>(QStringLiteral("lblControlador"));
    auto* lblSubestacao = f->findChild<QLabel*>(QStringLiteral("lblSubestacao"));
    const bool pronto = f->setProperty("SubstationId", QVariant::fromValue<long>(m_idsPontos[registro])) &&
                        f->setProperty("ControllerVersion",
                                       QVariant::fromValue<long>(long(rt::Round(ValorNumerico(txtVersion->text()))))) &&
                        lblControlador && lblSubestacao;
    if (!pronto) {
        GravaLog(kNomeDetalhesWeb + QString::fromUtf8(".GridEX1_DblClick - Erro: frmManutencao não recebeu os dados "
                                                      "de abertura"));
        Forms::unload(nome);
        return;
    }
    // The maintenance window names the gateway in its notices: a name that could not be read opens nothing.
    bool leuNome = true;
    const QString nomeGateway = RetornaControllerName(m_controllerId, &leuNome);
    if (!leuNome) {
        Forms::unload(nome);
        MsgBox(QString::fromUtf8("Não foi possível ler no portal o nome do gateway: a manutenção do ponto não foi aberta."), vbCritical);
        return;
    }
    lblControlador->setText(nomeGateway);
    lblSubestacao->setText(m_nomesPontos[registro]);
    // The window works under this gateway's name: its tasks go to the point while it is still one of
    // this gateway's. The version is only handed on, to the mass-memory dialog it opens.
    EntregaValor(f, QStringLiteral("pontoDoGateway"), pontoListado);
    EntregaParaRepassar(f, kVersaoDoGateway, VersaoDoGatewayEntregue(m_controllerId, txtVersion->text()));
    f->exec();
}

// A logo or plan the portal did not take is told: the point keeps what it had, and the user must
// not read the icon's silence as saved. So is a point another workstation moved to another gateway
// since the list was read: it is no point of this gateway any more, and gets nothing.
void frmDetalhesWeb::pctSalvaLogo_Click()
{
    if (RecusaGravarLeituraIncompleta(cboLogotipo))
        return;
    QString mudou;
    if (!gravaLogo(&mudou))
        MsgBox(mudou.isEmpty() ? QString::fromUtf8("O logotipo do ponto não foi gravado no portal.") : mudou, vbExclamation);
}

void frmDetalhesWeb::pctSalvaPlano_Click()
{
    if (RecusaGravarLeituraIncompleta(cboPlano))
        return;
    QString mudou;
    if (!gravaPlano(&mudou))
        MsgBox(mudou.isEmpty() ? QString::fromUtf8("O pacote de serviços do ponto não foi gravado no portal.") : mudou, vbExclamation);
}

bool frmDetalhesWeb::gravaLogo(QString* mudou)
{
    const int i = cboLogotipo->currentIndex();
    const long codigo = i < 0 ? 0 : ItemData(cboLogotipo, i);
    return gravaNoPonto(QStringLiteral(" CODIGOFRANQUIA=") + QString::number(codigo), QStringLiteral(".pctSalvaLogo_Click"), mudou);
}

bool frmDetalhesWeb::gravaPlano(QString* mudou)
{
    const int valor = cboPlano->currentIndex() + 2;
    return gravaNoPonto(QStringLiteral(" PLANOCONTRATADO=") + QString::number(valor), QStringLiteral(".pctSalvaPlano_Click"), mudou);
}

bool frmDetalhesWeb::gravaNoPonto(const QString& atribuicao, const QString& origem, QString* mudou)
{
    try {
        db::Connection& web = ConexaoAberta(cnWeb);
        db::Transaction t(web);
        // The point as listed, on this gateway, held until the write: a point deleted meanwhile simply
        // gets nothing, as before; one moved to another gateway is refused and told.
        const ValorEntregue ponto = PontoDoGatewayEntregue(m_pontoAtual, m_controllerId);
        const QString confere = ConfereValor(web, ponto);
        if (!confere.isEmpty() && confere != ponto.excluido) {
            *mudou = AvisoOutroUsuario(confere);
            return false;
        }
        ExecutaOuFalha(web, QStringLiteral("UPDATE SUBSTATIONS SET ") + atribuicao + QStringLiteral(" WHERE SUBSTATIONID=") + QString::number(m_pontoAtual));
        t.commit();
        return true;
    } catch (const std::exception& e) {
        GravaLog(kNomeDetalhesWeb + origem + QStringLiteral(" - Erro: ") + DescricaoErro(e));
    }
    return false;
}

// ---- the save ---------------------------------------------------------------------------------------

void frmDetalhesWeb::cmdSalvar_Click()
{
    if (RecusaGravarLeituraIncompleta(this) || RecusaGravarLeituraIncompleta(cmbInsUF) || RecusaGravarLeituraIncompleta(cmbInsCidade)
        || !cmdSalvar->isEnabled())
        return;
    LocalInstalacao local;
    local.endereco = txtInstEndereco->text();
    local.numero = txtInsEndNum->text();
    local.cep = txtInsCEP->text();
    local.contato = txtInstContato->text();
    local.telefone = txtInstTelefone->text();
    local.email = txtInstEmail->text();
    local.indiceCidade = indiceMostrado(cmbInsCidade);
    local.indiceEstado = indiceMostrado(cmbInsUF);
    QString mensagem;
    const CampoInstalacao campo = ValidaDadosInstalacao(local, mensagem);
    if (campo != ciNenhum) {
        QWidget* foco[] = {nullptr,        txtInstEndereco, txtInsCEP,    txtInstEmail, txtInstContato,
                           txtInstTelefone, txtInsEndNum,    cmbInsCidade, cmbInsUF};
        foco[campo]->setFocus();
        MsgBox(mensagem, vbExclamation | vbOKOnly, QString::fromUtf8("Campos Obrigatórios"));
        foco[campo]->setFocus();
        return;
    }
    long delta = 0;
    if (!valoresLegiveis(delta))
        return;
    if (MsgBox(QStringLiteral("Deseja realmente salvar as alterações?"), vbQuestion | vbYesNo,
               QString::fromUtf8("Salvar Configurações")) != vbYes)
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    guardaFlagsAtuais();
    GravacaoGateway g = gravacaoDaTela();
    g.gravaDeltaTempo = delta != m_deltaTempo;
    g.deltaTempo = delta;

    // Only what the user changed, over a gateway that is still there: what another workstation stored
    // meanwhile in the other columns stays, and a gateway deleted meanwhile gets nothing (no points,
    // no occurrence). The gateway row, the clock-offset occurrence, the points' owner and flags, and the
    // logo and plan of the point shown go in one portal transaction: a failure or a crash leaves none
    // of them, never a gateway whose points keep another owner.
    const InstantaneoRegistro* instantaneo = m_instantaneo ? &*m_instantaneo : nullptr;
    const QList<ColunaRegistro> colunas = ColunasControllers(g);
    // The icons are shown to users who may change logo and plan (hidden, not merely off screen). An
    // entry left as shown is not written: a logo the list does not hold, or a plan without a value,
    // would otherwise be replaced by what the entry stands for. One that could not be read is refused
    // (and told) before anything is written.
    const bool gravaLogoMudado = !pctSalvaLogo->isHidden() && cboLogotipo->currentIndex() != m_indiceLogoMostrado
                                 && !RecusaGravarLeituraIncompleta(cboLogotipo);
    const bool gravaPlanoMudado = !pctSalvaPlano->isHidden() && cboPlano->currentIndex() != m_indicePlanoMostrado
                                  && !RecusaGravarLeituraIncompleta(cboPlano);
    QString falha;
    QStringList naoGravados; // what the portal did not take besides the gateway row
    bool excluido = false;
    try {
        db::Connection& c = ConexaoAberta(cnWeb);
        db::Transaction t(c);
        excluido = RegravaRegistro(c, QStringLiteral("dbo.CONTROLLERS"), colunas,
                                   QStringLiteral("CONTROLLERID=") + QString::number(m_controllerId), instantaneo, false)
            == Regravacao::SemLinha;
        if (!excluido) {
            QString pontoMudou;
            if (gravaLogoMudado && !gravaLogo(&pontoMudou))
                naoGravados << QString::fromUtf8("o logotipo do ponto");
            if (gravaPlanoMudado && !gravaPlano(&pontoMudou))
                naoGravados << QString::fromUtf8("o pacote de serviços do ponto");
            // A point moved to another gateway meanwhile: why the portal did not take them, once.
            if (!pontoMudou.isEmpty())
                naoGravados.last() += QStringLiteral(" (") + pontoMudou.left(pontoMudou.indexOf(QLatin1Char(':'))) + u')';
            // A gateway without a serial number has no occurrence to record.
            if (const QString ocorrencia = g.gravaDeltaTempo ? ComandoOcorrenciaGW(coFusoHorarioAlterado, rt::Now(), m_serialNumber,
                                                                                   g.deltaTempo, lngCodigoDonoSessao, lngIDUsuario,
                                                                                   strNomeUsuario)
                                                             : QString();
                !ocorrencia.isEmpty())
                ExecutaOuFalha(c, ocorrencia);
            // Every point of the gateway takes the gateway's owner as it now stands, at every save; and
            // each point's filling flags the user changed.
            ExecutaOuFalha(c, MontaUpdateDonoPontos(m_controllerId));
            for (auto it = m_flags.cbegin(); it != m_flags.cend(); ++it) {
                const InstantaneoRegistro lidas = InstantaneoDe(ColunasFlagsPonto(m_flagsCarregadas.value(it.key())));
                const QString sql = SqlRegravaRegistro(QStringLiteral("SUBSTATIONS"), ColunasFlagsPonto(it.value()),
                                                       QStringLiteral("SUBSTATIONID=") + QString::number(it.key()), &lidas);
                if (!sql.isEmpty())
                    ExecutaOuFalha(c, sql);
            }
            t.commit();
            m_instantaneo = InstantaneoDe(colunas);
            m_flagsCarregadas = m_flags;
            if (g.gravaDeltaTempo)
                m_deltaTempo = g.deltaTempo;
        }
    } catch (const std::exception& e) {
        falha = DescricaoErro(e);
        naoGravados.clear();
        GravaLog(kNomeDetalhesWeb + QStringLiteral(".cmdSalvar_Click - Erro: ") + falha);
    }
    if (excluido) {
        QApplication::restoreOverrideCursor();
        MsgBox(AvisoRegistroExcluido(QString::fromUtf8("Este gateway foi excluído")), vbExclamation,
               QString::fromUtf8("Salvar Configurações"));
        return;
    }
    QApplication::restoreOverrideCursor();
    if (!falha.isEmpty()) {
        MsgBox(QString::fromUtf8("Não foi possível salvar as alterações do gateway no portal.\r") + falha,
               vbCritical, QString::fromUtf8("Salvar Configurações"));
        return;
    }
    if (!naoGravados.isEmpty())
        MsgBox(QString::fromUtf8("O gateway foi gravado, mas o portal não recebeu ") + naoGravados.join(QStringLiteral(", ")) + u'.',
               vbExclamation, QString::fromUtf8("Salvar Configurações"));
    unload();
}

bool frmDetalhesWeb::valoresLegiveis(long& delta)
{
    // The clock offset, the customer's contract and annex numbers, the point counts and the contract
    // dates as typed: one that does not read is refused by name, never stored as 0, as its leading
    // digits or as 01/01/1900 (an empty date box is no date).
    const auto offset = InteiroDaCaixa(txtDeltaTempo, QStringLiteral("Delta Tempo"));
    if (!offset)
        return false;
    delta = *offset;
    const std::pair<QLineEdit*, QString> caixas[] = {
        {txtNumContratoFR, QStringLiteral("Contrato")}, {txtNumAnexoFR, QStringLiteral("Anexo")},
        {txtCTConc, QStringLiteral("Conc")}, {txtCTSet, QStringLiteral("Set")},   {txtCTVirt, QStringLiteral("Virt")},
        {txtCTCont, QStringLiteral("Cont")}, {txtCTUtil, QStringLiteral("Util")}, {txtCTMLivre, QStringLiteral("M.Liv")}};
    for (const auto& [caixa, campo] : caixas)
        if (!InteiroDaCaixa(caixa, campo))
            return false;
    for (const auto& [caixa, campo] : {std::pair{txtCTInicio, QString::fromUtf8("Data Início")}, std::pair{txtCTFinal, QStringLiteral("Data Final")}})
        if (!DataOpcionalDaCaixa(caixa, campo))
            return false;
    // The days are written only while the demonstration is ticked.
    return !chkDemo->isChecked() || InteiroDaCaixa(txtDiasDemo, QString::fromUtf8("Dias de demonstração"));
}

GravacaoGateway frmDetalhesWeb::gravacaoDaTela() const
{
    GravacaoGateway g;
    g.controllerId = m_controllerId;
    g.numSerie = txtNumSerie->text();
    g.macAddress = txtMacAddress->text();
    g.versao = txtVersao->text();
    g.operadora = cboOperadora->currentText();
    g.indiceOperadora = cboOperadora->currentIndex();
    g.indiceBloqueio = cboBloqueio->currentIndex();
    g.programacao = chkProgRemota->isChecked();
    g.telefone = txtNumTelefone->text();
    g.endereco = txtInstEndereco->text();
    g.estado = ItemData(cmbInsUF, cmbInsUF->currentIndex());
    g.cidade = ItemData(cmbInsCidade, cmbInsCidade->currentIndex());
    g.contato = txtInstContato->text();
    g.foneContato = txtInstTelefone->text();
    g.email = txtInstEmail->text();
    g.obs = Texto(txtObsContato);
    g.nomeAlternativo = txtNomeAlternativo->text();
    g.temDono = cboDona->currentIndex() >= 0;
    g.indiceDono = cboDona->currentIndex();
    g.codigoDono = g.temDono ? ItemData(cboDona, cboDona->currentIndex()) : 0;
    g.numero = txtInsEndNum->text();
    g.cep = txtInsCEP->text();
    g.cliente = txtCliente->text();
    g.inicio = txtCTInicio->text();
    g.final_ = txtCTFinal->text();
    g.numContrato = txtNumContrato->text();
    g.numAnexo = txtNumAnexo->text();
    g.numContratoFR = txtNumContratoFR->text();
    g.numAnexoFR = txtNumAnexoFR->text();
    g.tipoFR = qMax(0, cboTipoFR->currentIndex());
    g.demo = chkDemo->isChecked();
    // Whole numbers as the boxes show them ("1.500" is 1500); a text that is none goes on as typed.
    const auto inteiro = [](const QLineEdit* c) {
        const std::optional<long> v = InteiroDigitado(c->text());
        return v ? QString::number(*v) : c->text();
    };
    g.diasDemo = inteiro(txtDiasDemo);
    // The box says whether there is a type; the list is disabled with its frame for users without
    // right 12, and that must not read as "no Sigfox contract".
    g.sigfoxMarcado = chkIsSigfox->isChecked();
    g.indiceSigfox = cmbSigfoxContrato->currentIndex();
    if (g.sigfoxMarcado && g.indiceSigfox > 0)
        BuscaCfgSigfox(m_tiposSigfox, cmbSigfoxContrato->currentText(), g.sigfox);
    const QLineEdit* pontos[6] = {txtCTConc, txtCTSet, txtCTVirt, txtCTCont, txtCTUtil, txtCTMLivre};
    for (int i = 0; i < 6; ++i)
        g.pontos[i] = inteiro(pontos[i]);
    g.carregado = m_carregado;
    return g;
}

// ---- remote programming and the entry rules -------------------------------------------------------

void frmDetalhesWeb::AbreProgramacao(const QString& item)
{
    const long versao = long(rt::Round(ValorNumerico(txtVersion->text())));
    if (item == u"mnuUpload" && ((versao >= 400 && versao <= 437) || versao < 300)) {
        MsgBox(QStringLiteral("Este modelo de gateway não pode ser programado remotamente"), vbInformation,
               QStringLiteral("Configuração remota"));
        return;
    }
    const QString janela = janelaProgramacao(item);
    if (janela.isEmpty() || !Forms::exists(janela))
        return;
    Form* f = Forms::load(janela);
    if (!f)
        return;
    bool ok;
    if (janela == u"frmProgGMM")
        ok = QMetaObject::invokeMethod(f, "SetParam", Qt::DirectConnection, Q_ARG(long, m_serialNumber),
                                       Q_ARG(long, m_controllerId), Q_ARG(long, versao), Q_ARG(long, 0L));
    else if (janela == u"frmProgLinha")
        ok = QMetaObject::invokeMethod(f, "SetParam", Qt::DirectConnection, Q_ARG(long, m_serialNumber),
                                       Q_ARG(long, m_controllerId), Q_ARG(long, versao),
                                       Q_ARG(long, item == u"mnuLinha1" ? 1L : 2L));
    else
        ok = QMetaObject::invokeMethod(f, "SetParam", Qt::DirectConnection, Q_ARG(long, m_serialNumber),
                                       Q_ARG(long, m_controllerId), Q_ARG(long, versao));
    if (!ok) {
        GravaLog(kNomeDetalhesWeb + QStringLiteral(".AbreProgramacao - Erro: ") + janela +
                 QString::fromUtf8(" não recebeu o gateway"));
        Forms::unload(janela);
        return;
    }
    // The dialog builds its commands for the serial number and the firmware version read here (the
    // version picks registers and leaves some out): it reads both again as it queues them.
    EntregaSerialDoGateway(f, m_controllerId, m_serialNumber);
    EntregaVersaoDoGateway(f, m_controllerId, txtVersion->text());
    f->exec();
}

void frmDetalhesWeb::SaiCaixa(QLineEdit* caixa)
{
    // What does not read stays as typed, for the save to refuse it by name: leaving a box never turns
    // a typing error into 0 or empties a box.
    const QString t = caixa->text();
    if (caixa == txtNumContratoFR || caixa == txtNumAnexoFR) {
        if (const std::optional<long> v = InteiroDigitado(t))
            caixa->setText(rt::Format(double(*v), caixa == txtNumContratoFR ? u"###0" : u"#000"));
    } else if (caixa == txtCTInicio || caixa == txtCTFinal) {
        const auto data = DataDigitada(t);
        if (!data)
            return;
        const int ano = data->date().year();
        if (ano < 2000 || ano > QDate::currentDate().year() + 3) {
            if (caixa == txtCTInicio)
                MsgBox(QStringLiteral("Data Inválida !!!"), vbExclamation, QStringLiteral(" "));
            caixa->clear();
            return;
        }
        caixa->setText(soDia(*data));
    } else if (caixa == txtNumTelefone) {
        caixa->setText(ApenasDigitos(t));
    } else {
        // A point count of the contract mirror; a negative one is none.
        if (const std::optional<long> v = InteiroDigitado(t))
            caixa->setText(QString::number(qMax(*v, 0L)));
    }
}
