#include "portal/points/frmImportaHistoricoDemandasXLS.h"

#include "core/app/modConsulta.h"
#include "core/app/Globals.h"
#include "core/files/IniFile.h"
#include "core/files/modLog.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/grid/ListaGrid.h"
#include "core/text/Runtime.h"
#include "portal/services/modPontosMedicao.h"
#include "shell/modINI.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

REGISTRA_FORM(frmImportaHistoricoDemandasXLS);

namespace {

const QString kNomeImporta = QStringLiteral("frmImportaHistoricoDemandasXLS");
const QString kCorrijaPlanilha = QStringLiteral("Corrija a planilha e repita o processo !!!");
const QString kVerifique = QStringLiteral("Verifique atentamente a planilha antes de prosseguir.");

QLabel* rotuloImporta(QWidget* pai, const char* nome, const QString& texto)
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    return l;
}

} // namespace

frmImportaHistoricoDemandasXLS::frmImportaHistoricoDemandasXLS() : Form(kNomeImporta)
{
    setWindowTitle(QString::fromUtf8("Importar dados de planilha para Histórico de Demandas"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFechaComEsc(true);
    Text1 = NovaCaixaTexto(this, QStringLiteral("Text1"), 260);
    Text1->setReadOnly(true);
    Command1 = new QPushButton(QStringLiteral("..."), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFixedWidth(TwipsParaPixels(480));
    txtSep = NovaCaixaTexto(this, QStringLiteral("txtSep"), 1);
    txtSep->setAlignment(Qt::AlignCenter);
    txtSep->setFixedWidth(TwipsParaPixels(400));
    txtSep->setReadOnly(true);
    QFont f = txtSep->font();
    f.setBold(true);
    txtSep->setFont(f);
    txtSep->setText(QStringLiteral(";"));
    lblSubestacao = rotuloImporta(this, "lblSubestacao", QString());
    lblSubestacao->setFont(f);
    GridEX1 = new ListaGrid(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    GridEX1->setMinimumSize(TwipsParaPixels(8400), TwipsParaPixels(4905));
    lblResumo = rotuloImporta(this, "lblResumo", QString());
    lblResumo->setWordWrap(true);
    GridIgnoradas = new ListaGrid(this);
    GridIgnoradas->setObjectName(QStringLiteral("GridIgnoradas"));
    GridIgnoradas->setMaximumHeight(TwipsParaPixels(1800));
    GridIgnoradas->hide();
    Command2 = new QPushButton(QStringLiteral("Importar Dados"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);

    auto* g = new QGridLayout;
    g->addWidget(rotuloImporta(this, "Label1", QStringLiteral("Arquivo")), 0, 0);
    g->addWidget(Text1, 0, 1);
    g->addWidget(Command1, 0, 2);
    g->addWidget(rotuloImporta(this, "Label2", QStringLiteral("Separador")), 0, 3);
    g->addWidget(txtSep, 0, 4);
    g->addWidget(rotuloImporta(this, "Label3", QString::fromUtf8("Ponto de Medição:")), 1, 0);
    g->addWidget(lblSubestacao, 1, 1, 1, 4);
    g->setColumnStretch(1, 1);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(g);
    principal->addWidget(GridEX1, 1);
    principal->addWidget(lblResumo);
    principal->addWidget(GridIgnoradas);
    principal->addWidget(Command2, 0, Qt::AlignHCenter);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void frmImportaHistoricoDemandasXLS::ConfiguraGrid()
{
    GridEX1->limpaColunas();
    const auto numero = [](const QVariant& v) { return v.isNull() ? QString() : rt::CStr(v.toDouble()); };
    GridEX1->adicionaColuna(QStringLiteral("Data"), QStringLiteral("DATA"), 1515,
                            [](const QVariant& v) { return v.isNull() ? QString() : rt::CStr(v.toDateTime()); },
                            Qt::AlignCenter);
    GridEX1->adicionaColuna(QString::fromUtf8("Ponto de medição"), QStringLiteral("SUBID"), 1900, numero, Qt::AlignCenter);
    GridEX1->adicionaColuna(QStringLiteral("Grandeza"), QStringLiteral("GRANDEZA"), 1005, numero, Qt::AlignCenter);
    GridEX1->adicionaColuna(QStringLiteral("Pulsos"), QStringLiteral("PULSOS"), 1005, numero,
                            Qt::AlignRight | Qt::AlignVCenter);
    GridEX1->adicionaColuna(QString::fromUtf8("Posto Tarifário"), QStringLiteral("POSTO"), 1500, numero, Qt::AlignCenter);
    GridEX1->adicionaColuna(QStringLiteral("Tipo"), QStringLiteral("TIPO"), 1005, numero, Qt::AlignCenter);
    GridEX1->setLeitor([this](int reg, int col) -> QVariant {
        if (reg < 0 || reg >= m_carga.linhas.size())
            return {};
        const LinhaHistorico& l = m_carga.linhas[reg];
        switch (col) {
        case 0: return l.horario();
        case 1: return std::isnan(l.pontoLido) ? QVariant() : QVariant(l.pontoLido);
        case 2: return double(l.grandeza);
        case 3: return l.pulsos;
        case 4: return double(l.posto);
        default: return double(l.tipo);
        }
    });
    AjustaLarguraGrid(GridEX1->view());
}

void frmImportaHistoricoDemandasXLS::ConfiguraGridIgnoradas()
{
    GridIgnoradas->limpaColunas();
    GridIgnoradas->adicionaColuna(QStringLiteral("Linha"), QStringLiteral("LINHA"), 900,
                                  [](const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toLongLong()); },
                                  Qt::AlignRight | Qt::AlignVCenter);
    GridIgnoradas->adicionaColuna(QStringLiteral("Motivo"), QStringLiteral("MOTIVO"), 7000);
    GridIgnoradas->setLeitor([this](int reg, int col) -> QVariant {
        if (reg < 0 || reg >= m_carga.ignoradas.size())
            return {};
        const LinhaIgnorada& l = m_carga.ignoradas[reg];
        return col == 0 ? QVariant(qlonglong(l.numero)) : QVariant(TextoMotivo(l, m_separador));
    });
}

void frmImportaHistoricoDemandasXLS::Form_Load()
{
    ConfiguraGrid();
    ConfiguraGridIgnoradas();
    // Nothing to import until a file naming a point has been loaded.
    Command2->setEnabled(false);
    setWidth(8010);
    setHeight(6810);
    CentralizaForm(this);
}

void frmImportaHistoricoDemandasXLS::Command1_Click()
{
    const QString sep = LeIni(QString::fromLatin1(kSecaoImportaXlsHistorico), QString::fromLatin1(kChaveSeparador),
                              strArquivoINI)
                            .trimmed();
    const QChar separador = sep.isEmpty() ? QChar(u';') : sep.at(0);
    txtSep->setText(QString(separador));
    WritePrivateProfileString(QString::fromLatin1(kSecaoImportaXlsHistorico), QString::fromLatin1(kChaveSeparador),
                              QString(separador), strArquivoINI);
    QString pasta = LeIni(QString::fromLatin1(kSecaoImportaXlsHistorico), QString::fromLatin1(kChaveLastDir),
                          strArquivoINI)
                        .trimmed();
    if (pasta.isEmpty())
        pasta = ProgramFolder();

    QFileDialog dlg(this, QStringLiteral("Selecione planilha a ser importada"), pasta);
    dlg.setObjectName(QStringLiteral("dlg"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilters({QStringLiteral("Arquivos CSV (*.csv)"), QStringLiteral("Todos os arquivos (*.*)")});
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    const QString caminho = dlg.selectedFiles().constFirst();
    if (const qsizetype barra = caminho.lastIndexOf(u'/'); barra > 0)
        WritePrivateProfileString(QString::fromLatin1(kSecaoImportaXlsHistorico), QString::fromLatin1(kChaveLastDir),
                                  caminho.left(barra + 1), strArquivoINI);
    Text1->setText(caminho.trimmed());
    CarregaXLSGrid(caminho, separador);
}

bool frmImportaHistoricoDemandasXLS::CarregaXLSGrid(const QString& caminho, QChar separador)
{
    m_carga = CargaHistorico{};
    m_separador = separador;
    GridEX1->setNumeroRegistros(0);
    GridIgnoradas->setNumeroRegistros(0);
    GridIgnoradas->hide();
    lblResumo->clear();
    Command2->setEnabled(false);
    lblSubestacao->clear();
    QString erro;
    CargaHistorico carga;
    {
        CursorAmpulheta ampulheta;
        QByteArray bytes;
        if (!LeArquivoHistorico(caminho, bytes, erro))
            carga.estado = CargaHistorico::Falhou;
        else
            carga = CarregaHistorico(bytes, separador);
    }
    if (carga.estado == CargaHistorico::Falhou) {
        GravaLog(kNomeImporta + QStringLiteral(".CarregaXLSGrid - Erro: ") + erro);
        MsgBox(QString::fromUtf8("Erro na aplicação: ") + erro, vbCritical);
        return false;
    }
    if (carga.estado == CargaHistorico::Parada) {
        MsgBox(carga.mensagem + QStringLiteral("\r") + kCorrijaPlanilha, vbCritical);
        unload();
        return false;
    }
    m_carga = std::move(carga);
    bool leuNome = true;
    // The name is only shown (the import goes by the point's id): "N.D." when not read.
    if (m_carga.ponto > 0) {
        const QString nome = RetornaNomePontoMedicao(m_carga.ponto, &leuNome);
        lblSubestacao->setText(ComoLido(leuNome, nome));
    }
    GridEX1->setNumeroRegistros(int(m_carga.linhas.size()));
    lblResumo->setText(ResumoCarga(m_carga));
    GridIgnoradas->setNumeroRegistros(int(m_carga.ignoradas.size()));
    GridIgnoradas->setVisible(!m_carga.ignoradas.isEmpty());
    // A file that names no point has nothing to import.
    Command2->setEnabled(m_carga.ponto > 0);
    if (m_carga.pulsosFracionados)
        MsgBox(QStringLiteral("Pulsos de energia fracionados !!!") + QStringLiteral("\r") + kVerifique, vbExclamation);
    if (m_carga.pulsosAltos)
        MsgBox(QString::fromUtf8("Valor dos Pulsos é alto demais !!!") + QStringLiteral("\r") + kVerifique,
               vbExclamation);
    if (m_carga.linhas.isEmpty())
        MsgBox(PorQueNenhumaLinha(m_carga, separador), vbExclamation);
    else if (m_carga.ponto <= 0)
        MsgBox(QString::fromUtf8("Nenhuma linha da planilha indica o ponto de medição: não há o que importar."),
               vbExclamation);
    return true;
}

void frmImportaHistoricoDemandasXLS::Command2_Click()
{
    if (m_carga.ponto <= 0)
        return;
    int importadas = 0;
    QString erro;
    long repetidas = 0;
    bool ok = false;
    {
        CursorAmpulheta ampulheta;
        ok = ContaJaImportadas(m_carga, repetidas, erro);
    }
    // The repeats the user agreed to import. The import counts them again in its own transaction: more
    // of them there (another workstation imported some meanwhile) store nothing and are asked about again.
    long aceitas = 0;
    bool tenta = ok;
    while (tenta) {
        if (repetidas > aceitas
            && MsgBox(QString::fromUtf8("O portal já tem %1 registro(s) deste ponto de medição com a mesma grandeza e o "
                                        "mesmo horário de linhas da planilha.")
                              .arg(repetidas)
                          + QStringLiteral("\r") + QString::fromUtf8("Deseja importar a planilha assim mesmo?"),
                      vbYesNo + vbQuestion)
                   != vbYes) {
            Command2->setEnabled(true);
            return;
        }
        aceitas = repetidas;
        Command2->setEnabled(false);
        {
            CursorAmpulheta ampulheta;
            ok = ImportaHistorico(m_carga, importadas, erro, aceitas, repetidas);
        }
        tenta = !ok && erro.isEmpty() && repetidas > aceitas;
    }
    if (!ok) {
        Command2->setEnabled(true);
        MsgBox(QString::fromUtf8("Os dados não foram importados; nada foi gravado.") + QStringLiteral("\r") + erro,
               vbCritical);
        return;
    }
    MsgBox(QStringLiteral("Dados importados com sucesso !!!"), vbInformation);
    unload();
}
