#include "sales/frmArquivo.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/modFormularios.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/QuadroLista.h"
#include "core/text/Runtime.h"

#include <QDir>
#include <QLabel>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVBoxLayout>

REGISTRA_FORM(frmArquivo);

QString PastaOfertasLocal()
{
    QString p = strPathOfertas;
    p.replace(u'\\', u'/');
    return p;
}

frmArquivo::frmArquivo() : Form(QStringLiteral("frmArquivo"))
{
    setWindowTitle(QString::fromUtf8("Seleção de arquivo"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFechaComEsc(true);
    auto* banner = NovoBanner(this, QStringLiteral("Arquivos"));
    GridEX1 = new ListaGrid(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    GridEX1->setCoresAlternadas(QuadroLista::corLinhaPar(), QuadroLista::corLinhaImpar());
    GridEX1->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridEX1->setLeitor([this](int registro, int) -> QVariant {
        return registro >= 0 && registro < m_arquivos.size() ? QVariant(m_arquivos.at(registro)) : QVariant();
    });
    auto* l = new QVBoxLayout(this);
    l->addWidget(banner);
    l->addWidget(GridEX1, 1);
    resize(TwipsParaPixels(5900), TwipsParaPixels(3600));

    connect(GridEX1, &ListaGrid::abreLinha, this, [this](int registro) {
        if (registro < 0 || registro >= m_arquivos.size())
            return;
        NomeArquivo = m_arquivos.at(registro);
        m_escolheu = true;
        hide();
    });
}

void frmArquivo::Form_Load()
{
    NomeArquivo.clear();
    NumeroDeArquivos = 0;
    m_arquivos.clear();
    ConfiguraGridEXArquivos();
    CentralizaForm(this);
}

void frmArquivo::showEvent(QShowEvent* e)
{
    m_escolheu = false;
    Form::showEvent(e);
}

void frmArquivo::Form_Activate() { GridEX1->recarrega(); }

bool frmArquivo::Form_Unload()
{
    lngTempoOcioso = 0;
    return true;
}

void frmArquivo::ConfiguraGridEXArquivos()
{
    try {
        GridEX1->setNumeroRegistros(0);
        GridEX1->limpaColunas();
        GridEX1->adicionaColuna(QStringLiteral("Arquivo"), QStringLiteral("NOME"), 5040);
    } catch (const std::exception& e) {
        GravaLog(Name() + QStringLiteral("ConfiguraGridEXArquivos - ") + QString::fromUtf8(e.what()));
    }
}

void frmArquivo::BuscaArquivos(const QString& strCaminho)
{
    try {
        QString caminho = strCaminho;
        caminho.replace(u'\\', u'/');
        const QFileInfo padrao(caminho);
        const QDir pasta = padrao.dir();
        const QRegularExpression nome(
            QRegularExpression::wildcardToRegularExpression(padrao.fileName(), QRegularExpression::UnanchoredWildcardConversion),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpression inteiro(QRegularExpression::anchoredPattern(nome.pattern()), nome.patternOptions());
        // Files only, by name; hidden files and folders are left out.
        for (const QString& arquivo : pasta.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
            if (!inteiro.match(arquivo).hasMatch())
                continue;
            ++NumeroDeArquivos;
            m_arquivos.append(rt::Trim(arquivo));
            if (!rt::Trim(arquivo).isEmpty())
                NomeArquivo = rt::Trim(arquivo);
        }
    } catch (const std::exception& e) {
        GravaLog(Name() + QStringLiteral(".BuscaArquivos - Erro: ") + QString::fromUtf8(e.what()));
    }
    GridEX1->setNumeroRegistros(int(m_arquivos.size()));
}
