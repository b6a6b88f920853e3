#include "customers/records/rptVisitaClientes.h"

#include "core/app/Globals.h"
#include "core/app/modConsulta.h"
#include "core/forms/Mensagens.h"
#include "core/files/modLog.h"
#include "core/text/Runtime.h"
#include "customers/records/modCombosEmpresa.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QDateTime>

namespace {

// Page width inside the margins of A4 (about 10500 twips).
constexpr double kLargura = 10300;
constexpr double kAltura = 285;   // one text row

QFont fonteFicha(double pontos, bool negrito = false)
{
    QFont f(QStringLiteral("Tahoma"), 1);
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

void montaLayout(Relatorio& r)
{
    SecaoRelatorio& cab = r.cabecalho();
    cab.setFonte(fonteFicha(14, true));
    cab.caixa(60, 60, 4000, 420, QColor(0xC0, 0xC0, 0xC0), false);   // the shadow of the title
    cab.caixa(0, 0, 4000, 420, QColor(Qt::white));
    cab.rotulo(0, 0, 4000, 420, QStringLiteral("Dados da Empresa")).alinhamento = Qt::AlignCenter;
    cab.imagem(kLargura - 2000, 0, 2000, 700, QDir(ProgramFolder()).filePath(QStringLiteral("logotipo.gif")));
    cab.setFonte(fonteFicha(9, true));
    cab.rotulo(0, 800, 1900, kAltura, QStringLiteral("Cliente"));
    cab.rotulo(0, 800 + kAltura + 60, 1900, kAltura, QStringLiteral("Ramo de Atividade"));
    cab.rotulo(4400, 800 + kAltura + 60, 1500, kAltura, QString::fromUtf8("Data Inclusão"));
    cab.setFonte(fonteFicha(9));
    cab.campo(1900, 800, kLargura - 1900, kAltura, QStringLiteral("lblCliente"));
    cab.campo(1900, 800 + kAltura + 60, 2500, kAltura, QStringLiteral("lblRamoAtividade"));
    cab.campo(5900, 800 + kAltura + 60, 1200, kAltura, QStringLiteral("lblDataInclusao"));
    cab.setFonte(fonteFicha(8));
    cab.campo(7100, 800 + kAltura + 60, kLargura - 7100, kAltura, QStringLiteral("lblData")).alinhamento =
        Qt::AlignRight | Qt::AlignVCenter;

    SecaoRelatorio& det = r.detalhe();
    double y = 0;
    auto rot = [&](double x, double l, const QString& t) {
        det.setFonte(fonteFicha(9, true));
        det.rotulo(x, y, l, kAltura, t);
        det.setFonte(fonteFicha(9));
    };
    auto cmp = [&](double x, double l, const char* nome) { det.campo(x, y, l, kAltura, QLatin1String(nome)); };
    det.linha(0, y, kLargura);
    y += 120;
    rot(0, 1300, QString::fromUtf8("Endereço"));
    cmp(1300, kLargura - 1300, "lblEndereco");
    y += kAltura + 60;
    rot(0, 1300, QStringLiteral("Cidade"));
    cmp(1300, 3400, "lblCidade");
    rot(4800, 700, QStringLiteral("Estado"));
    cmp(5500, 800, "lblEstado");
    rot(6500, 500, QStringLiteral("Cep"));
    cmp(7000, 1500, "lblCep");
    y += kAltura + 60;
    rot(0, 1300, QStringLiteral("Telefone"));
    cmp(1300, 3400, "lblFone");
    rot(4800, 700, QStringLiteral("Fax"));
    cmp(5500, 3000, "lblFax");
    y += kAltura + 120;
    const char* nomes[3][5] = {{"lblContCml", "lblCargoCml", "lblFoneCml", "lblCelularCML", "lblEmailCml"},
                               {"lblContatoFin", "lblCargoFin", "lblFoneFin", "lblCelularFin", "lblEmailFin"},
                               {"lblContatoOper", "lblCargoOper", "lblFoneOper", "lblCelularOper", "lblEmailOper"}};
    for (int k = 0; k < 3; ++k) {
        det.linha(0, y, kLargura);
        y += 120;
        rot(0, 1300, QStringLiteral("Contato %1").arg(k + 1));
        cmp(1300, 4200, nomes[k][0]);
        rot(5600, 700, QStringLiteral("Cargo"));
        cmp(6300, kLargura - 6300, nomes[k][1]);
        y += kAltura + 60;
        rot(0, 1300, QStringLiteral("Telefone"));
        cmp(1300, 1900, nomes[k][2]);
        rot(3200, 800, QStringLiteral("Celular"));
        cmp(4000, 1500, nomes[k][3]);
        rot(5600, 700, QStringLiteral("Email"));
        cmp(6300, kLargura - 6300, nomes[k][4]);
        y += kAltura + 120;
    }
    det.linha(0, y, kLargura);
    y += 120;
    rot(0, 2000, QString::fromUtf8("  Histórico"));
    y += kAltura + 60;
    det.caixa(0, y, kLargura, 8900);
    ItemRelatorio& hist = det.campo(60, y + 60, kLargura - 120, 8780, QStringLiteral("lblHistorico"));
    hist.quebraLinhas = true;
    hist.alinhamento = Qt::AlignLeft | Qt::AlignTop;
    y += 8900 + 60;
    det.linha(0, y, kLargura);

    SecaoRelatorio& rod = r.rodape();
    rod.setFonte(fonteFicha(8));
    rod.numeroPagina(kLargura - 2000, 0, 2000, kAltura, QString::fromUtf8("Página ")).alinhamento =
        Qt::AlignRight | Qt::AlignVCenter;
}

QString comBranco(const db::Field& f)
{
    return QStringLiteral(" ") + (f.isNull() ? QString() : f.toString());
}

} // namespace

Relatorio FichaCompletaEmpresa(long idEmpresa, const QVector<ContatoFicha>& contatos, bool* achou, bool* consultou)
{
    Relatorio r(QString::fromUtf8("Relatório de Visita a Clientes"));
    montaLayout(r);
    if (achou)
        *achou = false;
    Consultou(consultou);
    Relatorio::Linha v;
    v.insert(QStringLiteral("lblData"), rt::Format(rt::Date(), u"Long Date"));
    if (idEmpresa < 0)
        return r;
    if (!cnLocal) {
        Consultou(consultou, false);
        return r;
    }
    try {
        // Read whole first: the line of business is looked up on the same connection.
        auto rs = cnLocal->openRecordsetWhole(
            QStringLiteral("SELECT QVR_EMPRESAS.EMP_RazaoSocial, QVR_EMPRESAS.EMP_Endereco, QVR_EMPRESAS.EMP_Cep, "
                           "QVR_EMPRESAS.EMP_Cidade, QVR_EMPRESAS.EMP_Estado, QVR_EMPRESAS.EMP_Bairro, "
                           "QVR_EMPRESAS.EMP_Telefone, QVR_EMPRESAS.EMP_Fax, QVR_EMPRESAS.EMP_RamoAtividade, "
                           "QVR_EMPRESAS.EMP_DataInclusao, QVR_EMPRESAS.EMP_OBS FROM QVR_EMPRESAS "
                           "WHERE QVR_EMPRESAS.IDEMPRESA=")
            + QString::number(idEmpresa));
        if (rs->eof())
            return r;
        v.insert(QStringLiteral("lblCep"), comBranco(rs->field(QStringLiteral("EMP_Cep"))));
        v.insert(QStringLiteral("lblCidade"), comBranco(rs->field(QStringLiteral("EMP_Cidade"))));
        v.insert(QStringLiteral("lblCliente"), comBranco(rs->field(QStringLiteral("EMP_RazaoSocial"))));
        QString endereco = comBranco(rs->field(QStringLiteral("EMP_Endereco")));
        const db::Field bairro = rs->field(QStringLiteral("EMP_Bairro"));
        if (!bairro.isNull() && !bairro.toString().isEmpty())
            endereco += QStringLiteral(" - ") + bairro.toString();
        v.insert(QStringLiteral("lblEndereco"), endereco);
        v.insert(QStringLiteral("lblEstado"), comBranco(rs->field(QStringLiteral("EMP_Estado"))));
        v.insert(QStringLiteral("lblFax"), comBranco(rs->field(QStringLiteral("EMP_Fax"))));
        v.insert(QStringLiteral("lblFone"), comBranco(rs->field(QStringLiteral("EMP_Telefone"))));
        v.insert(QStringLiteral("lblHistorico"), comBranco(rs->field(QStringLiteral("EMP_OBS"))));
        const db::Field inclusao = rs->field(QStringLiteral("EMP_DataInclusao"));
        v.insert(QStringLiteral("lblDataInclusao"),
                 QStringLiteral(" ") + (inclusao.isNull() ? QString() : rt::Format(inclusao.toDateTime(), u"dd/mm/yyyy")));
        const db::Field ramo = rs->field(QStringLiteral("EMP_RamoAtividade"));
        if (!ramo.isNull() && !ramo.toString().isEmpty()) {
            bool leuRamo = false;
            const QString nomeRamo = RetornaRamoAtividade(long(ramo.toLong()), &leuRamo);
            // A sheet is never printed with a line of business that could not be read.
            if (!leuRamo) {
                Consultou(consultou, false);
                return r;
            }
            v.insert(QStringLiteral("lblRamoAtividade"), QStringLiteral(" ") + nomeRamo);
        }
        rs->close();
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("frmEmpresasEdit.ImprimeFichaCompleta - Erro: ") + QString::fromUtf8(e.what()));
        Consultou(consultou, false);
        return r;
    }
    const char* nomes[3][5] = {{"lblContCml", "lblFoneCml", "lblCargoCml", "lblEmailCml", "lblCelularCML"},
                               {"lblContatoFin", "lblFoneFin", "lblCargoFin", "lblEmailFin", "lblCelularFin"},
                               {"lblContatoOper", "lblFoneOper", "lblCargoOper", "lblEmailOper", "lblCelularOper"}};
    for (int k = 0; k < 3 && k < contatos.size(); ++k)
        for (int c = 0; c < 5; ++c)
            v.insert(QLatin1String(nomes[k][c]), QStringLiteral(" ") + contatos.at(k).value(c));
    r.adicionaLinha(v);
    if (achou)
        *achou = true;
    return r;
}

void ImprimeFichaCompleta(long idEmpresa, const QVector<ContatoFicha>& contatos, QWidget* pai)
{
    bool achou = false, leu = true;
    const Relatorio r = FichaCompletaEmpresa(idEmpresa, contatos, &achou, &leu);
    if (!leu) {
        MsgBox(QString::fromUtf8("Não foi possível ler a empresa no banco de dados: o relatório não foi gerado."), vbExclamation);
        return;
    }
    if (achou)
        VisualizaRelatorio(r, pai);
}
