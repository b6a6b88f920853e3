#include "production/rptOrdemProducao.h"

#include "core/forms/Mensagens.h"

#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/files/modLog.h"
#include "core/text/Runtime.h"
#include "portal/services/modGateways.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include <stdexcept>

namespace {

constexpr double kLinhaFolhaOP = 285;   // one text row

QFont fonteFolhaOP(double pontos, bool negrito = false, const char* familia = "Tahoma")
{
    QFont f(QLatin1String(familia), 1);
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

// The delivery table's columns: left edge, width, head.
struct ColunaEntregaOP {
    double x, largura;
    const char* titulo;
    const char* prefixo;   // the cells' names end in 1..5 or "Saldo"
};
const ColunaEntregaOP kColunasEntregaOP[] = {
    {227, 1077, "Data", "lblData"},          {1361, 680, "Qtde.", "lblQtde"},
    {2098, 2324, "Produto", "lblProd"},      {4479, 1304, "Pr. Unitário", "lblPreUni"},
    {5839, 964, "Volumes", "lblVol"},        {6860, 1190, "Pr. Bruto", "lblPreBr"},
    {8107, 1304, "Num. Série", "lblNumSer"}, {9468, 737, "Visto", "lblVisto"},
};

void montaFolhaOP(Relatorio& r)
{
    SecaoRelatorio& cab = r.cabecalho();
    cab.altura = 1800;
    cab.caixa(170 + 113, 170 + 113, 5159, 500, QColor(0xE0, 0xE0, 0xE0), false);   // Label37
    cab.caixa(170, 170, 5159, 500, QColor(0x80, 0x80, 0x80), false);
    cab.setFonte(fonteFolhaOP(18, true));
    ItemRelatorio& titulo = cab.rotulo(170, 170, 5159, 500, QString::fromUtf8("Ordem de Produção"));
    titulo.cor = QColor(Qt::white);
    titulo.alinhamento = Qt::AlignCenter;
    cab.imagem(6463, 57, 3912, 900, QDir(ProgramFolder()).filePath(QStringLiteral("logotipo.gif")));
    cab.caixa(8107, 1077, 2211, 340, QColor(0xE0, 0xE0, 0xE0), false);
    cab.setFonte(fonteFolhaOP(12, true));
    cab.campo(8107, 1077, 2211, 340, QStringLiteral("lblNumOP"));
    cab.setFonte(fonteFolhaOP(9));
    cab.campo(283, 1361, 7711, kLinhaFolhaOP, QStringLiteral("lblData"));
    cab.linha(113, 1757, 10375 - 113);

    SecaoRelatorio& det = r.detalhe();
    det.altura = 12900;
    auto rot = [&](double x, double y, double l, const QString& t) {
        det.setFonte(fonteFolhaOP(8, true));
        det.rotulo(x, y, l, kLinhaFolhaOP, t);
    };
    auto cmp = [&](double x, double y, double l, const char* nome) {
        det.setFonte(fonteFolhaOP(9));
        det.campo(x, y, l, kLinhaFolhaOP, QLatin1String(nome));
    };
    cmp(170, 113, 10200, "lblCliente");
    cmp(170, 454, 10200, "lblEndereco");
    cmp(170, 794, 4300, "lblCidade");
    cmp(4550, 794, 1400, "lblEstado");
    rot(6100, 794, 600, QStringLiteral("Cep"));
    cmp(6700, 794, 1800, "lblCep");
    rot(170, 1134, 2300, QString::fromUtf8("Endereço de Cobrança"));
    cmp(2500, 1134, 7870, "lblEndeCob");
    rot(170, 1474, 800, QStringLiteral("CNPJ"));
    cmp(1000, 1474, 3300, "lblCNPJ");
    rot(4550, 1474, 1600, QStringLiteral("Inscr. Estadual"));
    cmp(6200, 1474, 4170, "lblIE");
    rot(170, 1814, 1000, QStringLiteral("Telefone"));
    cmp(1200, 1814, 3100, "lblFone");
    rot(4550, 1814, 600, QStringLiteral("Fax"));
    cmp(5200, 1814, 5170, "lblFax");
    det.linha(113, 2211, 10431 - 113);

    cmp(170, 2324, 4300, "lblProduto");
    rot(4550, 2324, 1100, QStringLiteral("Quantidade"));
    cmp(5700, 2324, 1300, "lblQtde");
    rot(7100, 2324, 1300, QStringLiteral("Data Pedido"));
    cmp(8450, 2324, 1900, "lblDataPedido");
    rot(170, 2665, 1500, QString::fromUtf8("Preço Produto"));
    cmp(1700, 2665, 2700, "lblPrecoProduto");
    rot(4550, 2665, 500, QStringLiteral("IPI"));
    cmp(5100, 2665, 1900, "lblIPI");
    det.setFonte(fonteFolhaOP(8, true));
    ItemRelatorio& rotuloEntrega = det.rotulo(7100, 2665, 1300, 560, QStringLiteral("Data Prevista para Entrega"));
    rotuloEntrega.quebraLinhas = true;
    rotuloEntrega.alinhamento = Qt::AlignLeft | Qt::AlignTop;
    cmp(8450, 2721, 1900, "lblDataEntrega");
    rot(170, 3005, 1500, QString::fromUtf8("Preço Serviço"));
    cmp(1700, 3005, 2700, "lblPrecoServico");
    rot(4550, 3005, 500, QStringLiteral("ISS"));
    cmp(5100, 3005, 1900, "lblISS");
    rot(170, 3345, 2000, QString::fromUtf8("Condição Pagamento"));
    cmp(2200, 3345, 4800, "lblCondPagto");
    rot(7100, 3345, 1300, QStringLiteral("Prazo Entrega"));
    cmp(8450, 3345, 1900, "lblPrazo");
    rot(170, 3685, 1000, QStringLiteral("Vendedor"));
    cmp(1200, 3685, 5800, "lblVendedor");
    rot(7100, 3685, 1350, QString::fromUtf8("Número Pedido"));
    cmp(8550, 3685, 1800, "lblNumPedido");
    rot(170, 4025, 1400, QStringLiteral("Local Entrega"));
    cmp(1600, 4025, 8770, "lblLocalEntrega");
    det.linha(113, 4422, 10375 - 113);

    rot(170, 4535, 10200, QStringLiteral("Entregas Efetuadas"));
    auto tabela = [&](double y, const QString& sufixo) {
        det.setFonte(fonteFolhaOP(8));
        for (const ColunaEntregaOP& c : kColunasEntregaOP) {
            det.caixa(c.x, y, c.largura, 340);
            det.campo(c.x + 30, y, c.largura - 60, 340, QLatin1String(c.prefixo) + sufixo);
        }
    };
    det.setFonte(fonteFolhaOP(8, true));
    for (const ColunaEntregaOP& c : kColunasEntregaOP)
        det.rotulo(c.x, 4876, c.largura, 340, QString::fromUtf8(c.titulo)).alinhamento = Qt::AlignCenter;
    for (int k = 1; k <= 5; ++k)
        tabela(5216 + (k - 1) * 340, QString::number(k));
    rot(170, 6917, 10200, QStringLiteral("Saldo a Entregar"));
    tabela(7257, QStringLiteral("Saldo"));
    det.linha(113, 7654, 10375 - 113);

    rot(170, 7767, 10200, QString::fromUtf8("Informações Adicionais"));
    det.setFonte(fonteFolhaOP(9));
    ItemRelatorio& info = det.campo(170, 8050, 10200, 624, QStringLiteral("lblInfo"));
    info.quebraLinhas = true;
    info.alinhamento = Qt::AlignLeft | Qt::AlignTop;
    rot(170, 8731, 10200, QString::fromUtf8("Observações"));
    det.setFonte(fonteFolhaOP(9));
    ItemRelatorio& obs = det.campo(170, 9014, 10200, 3175, QStringLiteral("lblOBS"));
    obs.quebraLinhas = true;
    obs.alinhamento = Qt::AlignLeft | Qt::AlignTop;
    det.linha(170, 12813, 10431 - 170);

    SecaoRelatorio& rod = r.rodape();
    rod.altura = 300;
    rod.setFonte(fonteFolhaOP(8, false, "Arial"));
    rod.rotulo(4819, 0, 1200, kLinhaFolhaOP, QString::fromUtf8("Página")).alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    rod.numeroPagina(6066, 0, 800, kLinhaFolhaOP);
}

QString textoCombo(QWidget* form, const char* nome)
{
    auto* c = form->findChild<QComboBox*>(QLatin1String(nome));
    return c ? c->currentText() : QString();
}

QString textoCaixa(QWidget* form, const char* nome)
{
    if (auto* c = form->findChild<QLineEdit*>(QLatin1String(nome)))
        return c->text();
    if (auto* c = form->findChild<QPlainTextEdit*>(QLatin1String(nome)))
        return c->toPlainText(); // as shown, not stored
    return {};
}

// A Null column adds nothing: the field keeps its leading blank.
QString comBrancoOP(const db::Field& f)
{
    return QStringLiteral(" ") + (f.isNull() ? QString() : f.toString());
}

} // namespace

DadosFolhaOP DadosFolhaDoForm(QWidget* form)
{
    DadosFolhaOP d;
    d.numOP = textoCaixa(form, "txtNumOP");
    d.produto = textoCombo(form, "cboProduto");
    d.qtde = textoCaixa(form, "txtQtde");
    if (auto* data = form->findChild<QDateEdit*>(QStringLiteral("dtpDataPedido")))
        d.dataPedido = data->date();
    d.precoProd = textoCaixa(form, "txtPrecoProd");
    d.ipi = textoCaixa(form, "txtIPI");
    d.precoServ = textoCaixa(form, "txtPrecoServ");
    d.iss = textoCaixa(form, "txtISS");
    d.prazo = textoCaixa(form, "txtPrazo");
    d.vendedor = textoCaixa(form, "txtVendedor");
    d.localEntrega = textoCaixa(form, "txtLocalEntrega");
    d.info = textoCaixa(form, "txtObs01");
    d.obs = textoCaixa(form, "txtObs");
    if (form->objectName() == QLatin1String("frmOrdemProducao"))
        d.numPedido = textoCaixa(form, "txtPedido");
    d.condPagto = form->findChild<QComboBox*>(QStringLiteral("cboCondPgto")) ? textoCombo(form, "cboCondPgto")
                                                                              : textoCombo(form, "cboFormaPagto");
    return d;
}

bool MontaFolhaOrdemProducao(long idEmpresa, const DadosFolhaOP& dados, Relatorio& folha, QString& erro)
{
    erro.clear();
    folha = Relatorio(QString::fromUtf8("Relatório de Ordem de Produção"));
    montaFolhaOP(folha);
    Relatorio::Linha v;
    v.insert(QStringLiteral("lblData"),
             QStringLiteral("Emitido em ") + rt::Format(rt::Date(), u"Long Date"));
    try {
        const QString crlf = QStringLiteral("\r\n");
        const QString sql = QStringLiteral(" SELECT QVR_EMPRESAS.EMP_RazaoSocial, ") + crlf
            + QStringLiteral(" QVR_EMPRESAS.EMP_NomeFantasia, ") + crlf + QStringLiteral(" QVR_EMPRESAS.EMP_Endereco, ") + crlf
            + QStringLiteral(" QVR_EMPRESAS.EMP_Cep, ") + crlf + QStringLiteral(" QVR_EMPRESAS.EMP_Cidade, ") + crlf
            + QStringLiteral(" QVR_EMPRESAS.EMP_Estado, ") + crlf + QStringLiteral(" QVR_EMPRESAS.EMP_Bairro, ") + crlf
            + QStringLiteral(" QVR_EMPRESAS.EMP_Telefone, ") + crlf + QStringLiteral(" QVR_EMPRESAS.EMP_Fax, ") + crlf
            + QStringLiteral(" QVR_EMPRESAS.EMP_EndeCobranca, ") + crlf + QStringLiteral(" QVR_EMPRESAS.EMP_CNPJ, ") + crlf
            + QStringLiteral(" QVR_EMPRESAS.EMP_IE ") + crlf + QStringLiteral(" FROM  QVR_EMPRESAS ") + crlf
            + QStringLiteral(" WHERE QVR_EMPRESAS.IDEMPRESA=") + QString::number(idEmpresa) + crlf;
        auto rs = ConexaoAberta(cnLocal).openRecordset(sql);
        if (rs->eof())
            return false;
        auto campo = [&](const char* nome) { return rs->field(QLatin1String(nome)); };
        const db::Field fantasia = campo("EMP_NomeFantasia");
        if (!fantasia.isNull() && !fantasia.toString().isEmpty())
            v.insert(QStringLiteral("lblCliente"), comBrancoOP(fantasia) + QStringLiteral(" - ") + campo("EMP_RazaoSocial").toString());
        else
            v.insert(QStringLiteral("lblCliente"), comBrancoOP(campo("EMP_RazaoSocial")));
        QString endereco = comBrancoOP(campo("EMP_Endereco"));
        const db::Field bairro = campo("EMP_Bairro");
        if (!bairro.isNull() && !bairro.toString().isEmpty())
            endereco += QStringLiteral(" - ") + bairro.toString();
        v.insert(QStringLiteral("lblEndereco"), endereco);
        const std::pair<const char*, const char*> colunas[] = {
            {"lblCidade", "EMP_Cidade"},        {"lblEstado", "EMP_Estado"}, {"lblCep", "EMP_Cep"},
            {"lblEndeCob", "EMP_EndeCobranca"}, {"lblCNPJ", "EMP_CNPJ"},     {"lblIE", "EMP_IE"},
            {"lblFone", "EMP_Telefone"},        {"lblFax", "EMP_Fax"}};
        for (const auto& [rotulo, coluna] : colunas)
            v.insert(QLatin1String(rotulo), comBrancoOP(campo(coluna)));
        rs->close();

        const QString b = QStringLiteral(" ");
        v.insert(QStringLiteral("lblProduto"), b + dados.produto);
        v.insert(QStringLiteral("lblNumOP"), QString::fromUtf8(" Nº ") + dados.numOP);
        v.insert(QStringLiteral("lblQtde"), b + dados.qtde);
        const QDateTime pedido = rt::DataHora(dados.dataPedido);
        v.insert(QStringLiteral("lblDataPedido"), b + rt::Format(pedido, u"dd/mm/yyyy"));
        if (!dados.precoProd.isEmpty())
            v.insert(QStringLiteral("lblPrecoProduto"), QStringLiteral(" R$ ") + dados.precoProd);
        if (!dados.ipi.isEmpty())
            v.insert(QStringLiteral("lblIPI"), b + dados.ipi + QStringLiteral(" %"));
        if (!dados.precoServ.isEmpty())
            v.insert(QStringLiteral("lblPrecoServico"), QStringLiteral(" R$ ") + dados.precoServ);
        if (!dados.iss.isEmpty())
            v.insert(QStringLiteral("lblISS"), b + dados.iss + QStringLiteral(" %"));
        if (!dados.numPedido.isEmpty())
            v.insert(QStringLiteral("lblNumPedido"), dados.numPedido);
        v.insert(QStringLiteral("lblCondPagto"), b + dados.condPagto);
        v.insert(QStringLiteral("lblPrazo"), b + dados.prazo);
        v.insert(QStringLiteral("lblVendedor"), b + dados.vendedor);
        v.insert(QStringLiteral("lblLocalEntrega"), b + dados.localEntrega);
        v.insert(QStringLiteral("lblInfo"), b + dados.info);
        v.insert(QStringLiteral("lblOBS"), b + dados.obs);
        if (!dados.prazo.isEmpty()) {
            const std::optional<double> dias = rt::CDbl(dados.prazo);
            if (!dias || !dados.dataPedido.isValid())
                throw std::runtime_error("Tipo incompatível");
            v.insert(QStringLiteral("lblDataEntrega"),
                     b + rt::Format(rt::DateAdd(u"d", qint64(*dias), pedido), u"dd/mm/yyyy"));
        }
    } catch (const std::exception& e) {
        erro = DescricaoErro(e);
        if (erro.isEmpty())
            erro = QStringLiteral("erro");
        return false;
    }
    folha.adicionaLinha(v);
    return true;
}

void ImprimeOrdemProducao(QWidget* form, long idEmpresa, const QString& linhaLog)
{
    Relatorio folha;
    QString erro;
    if (MontaFolhaOrdemProducao(idEmpresa, DadosFolhaDoForm(form), folha, erro)) {
        VisualizaRelatorio(folha, form);
        return;
    }
    // A sheet that could not be made (the company could not be read, a term that is no number) is
    // told: the preview never just fails to come up.
    if (!erro.isEmpty()) {
        GravaLog(linhaLog + erro);
        MsgBox(QString::fromUtf8("Não foi possível montar o relatório da Ordem de Produção: ") + erro, vbExclamation);
    }
}
