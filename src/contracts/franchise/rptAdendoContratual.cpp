#include "contracts/franchise/rptAdendoContratual.h"

#include <QFont>

namespace {

const QFont kFonteAdendo(QStringLiteral("Tahoma"), 9);
const QFont kFonteAdendoNegrito(QStringLiteral("Tahoma"), 9, QFont::Bold);
const QFont kFonteAdendoTitulo(QStringLiteral("Tahoma"), 14, QFont::Bold);

// A caption and, right after it, the field it introduces.
void rotuloCampoAD(SecaoRelatorio& s, double x, double y, double largRotulo, double largCampo, const QString& rotulo,
                   const QString& campo)
{
    s.setFonte(kFonteAdendoNegrito);
    s.rotulo(x, y, largRotulo, 260, rotulo);
    s.setFonte(kFonteAdendo);
    s.campo(x + largRotulo, y, largCampo, 260, campo);
}

} // namespace

Relatorio rptAdendoContratual()
{
    Relatorio r(QStringLiteral("Adendo Contratual"));
    const double largura = 10466;   // A4 width inside the margins, in twips

    SecaoRelatorio& cab = r.cabecalho();
    cab.setFonte(kFonteAdendoTitulo);
    ItemRelatorio& titulo = cab.rotulo(0, 0, largura, 400, QStringLiteral("Adendo Contratual para Cliente Monitorado"));
    titulo.alinhamento = Qt::AlignHCenter | Qt::AlignVCenter;
    rotuloCampoAD(cab, 0, 520, 1300, 6000, QStringLiteral("Contratante: "), QStringLiteral("lblCliente"));
    rotuloCampoAD(cab, 0, 800, 1300, 1600, QStringLiteral("Contrato: "), QStringLiteral("lblNumContrato"));
    rotuloCampoAD(cab, 3200, 800, 1000, 1200, QStringLiteral("Adendo: "), QStringLiteral("lblNumAdendo"));
    rotuloCampoAD(cab, 0, 1080, 4600, 1300, QString::fromUtf8("Período de Vigência deste Adendo Contratual: "),
                  QStringLiteral("lblDataInicio"));
    cab.setFonte(kFonteAdendo);
    cab.rotulo(5950, 1080, 400, 260, QString::fromUtf8("até"));
    cab.campo(6350, 1080, 1300, 260, QStringLiteral("lblDataFinal"));
    cab.linha(0, 1420, largura);

    SecaoRelatorio& det = r.detalhe();
    double y = 100;
    auto titulo2 = [&](const QString& texto) {
        det.setFonte(kFonteAdendoNegrito);
        det.caixa(0, y, largura, 280, QColor(225, 225, 225), false);
        det.rotulo(0, y, largura, 280, texto);
        y += 360;
    };
    titulo2(QString::fromUtf8("  Local de Instalação"));
    rotuloCampoAD(det, 0, y, 1300, 9000, QStringLiteral("Empresa:  "), QStringLiteral("lblEmpresaInstalacao"));
    y += 280;
    rotuloCampoAD(det, 0, y, 1300, 9000, QString::fromUtf8("Endereço: "), QStringLiteral("lblEndereco"));
    y += 280;
    rotuloCampoAD(det, 0, y, 1300, 4000, QStringLiteral("Cidade: "), QStringLiteral("lblCidade"));
    rotuloCampoAD(det, 5600, y, 800, 2000, QStringLiteral("CEP: "), QStringLiteral("lblCep"));
    y += 280;
    rotuloCampoAD(det, 0, y, 1300, 3000, QStringLiteral("CNPJ: "), QStringLiteral("lblCNPJ"));
    rotuloCampoAD(det, 4500, y, 2000, 3000, QString::fromUtf8("Inscrição Estadual: "), QStringLiteral("lblIEst"));
    y += 280;
    rotuloCampoAD(det, 0, y, 1300, 4000, QStringLiteral("Contato: "), QStringLiteral("lblContato"));
    rotuloCampoAD(det, 5600, y, 800, 4000, QStringLiteral("Email: "), QStringLiteral("lblEmail"));
    y += 280;
    rotuloCampoAD(det, 0, y, 1300, 3000, QStringLiteral("Telefone: "), QStringLiteral("lblFone"));
    rotuloCampoAD(det, 5600, y, 800, 3000, QStringLiteral("Fax: "), QStringLiteral("lblFax"));
    y += 400;
    det.linha(0, y, largura);
    y += 100;

    titulo2(QString::fromUtf8("  Detalhes Técnicos do Contrato"));
    rotuloCampoAD(det, 0, y, 3400, 6500, QString::fromUtf8("Transmissão de Dados: "), QStringLiteral("lblTransmDados"));
    y += 280;
    rotuloCampoAD(det, 0, y, 3400, 6500, QString::fromUtf8("Propriedade dos Equipamentos: "), QStringLiteral("lblEqptosComodato"));
    y += 280;
    rotuloCampoAD(det, 0, y, 1300, 9000, QString::fromUtf8("Descrição:"), QStringLiteral("lblDescrContrato"));
    y += 400;
    det.linha(0, y, largura);
    y += 100;

    titulo2(QString::fromUtf8("  Cálculo da Taxa de Adesão/Mensalidade"));
    // Columns: quantity, service, unit adhesion, adhesion product, unit monthly, monthly product.
    const double xs[] = {0, 800, 5000, 6400, 7800, 9200};
    const double ls[] = {700, 4100, 1300, 1300, 1300, 1266};
    det.setFonte(kFonteAdendoNegrito);
    det.rotulo(xs[0], y, ls[0], 260, QStringLiteral("Qtde."));
    det.rotulo(xs[1], y, ls[1], 260, QString::fromUtf8("Descrição do Serviço"));
    ItemRelatorio& ta = det.rotulo(xs[2], y, ls[2] + ls[3] + 100, 260, QString::fromUtf8("Taxa de Adesão"));
    ta.alinhamento = Qt::AlignHCenter | Qt::AlignVCenter;
    ItemRelatorio& me = det.rotulo(xs[4], y, ls[4] + ls[5] + 100, 260, QStringLiteral("Mensalidade"));
    me.alinhamento = Qt::AlignHCenter | Qt::AlignVCenter;
    y += 300;
    det.setFonte(kFonteAdendo);
    for (int i = 1; i <= 6; ++i) {
        const QString n = QString::number(i);
        const QString campos[] = {QStringLiteral("lblQtde") + n,    QStringLiteral("lblDescrServico") + n,
                                  QStringLiteral("lblAdesUnit") + n, QStringLiteral("lblAdesTot") + n,
                                  QStringLiteral("lblMensUnit") + n, QStringLiteral("lblMensTot") + n};
        for (int k = 0; k < 6; ++k) {
            ItemRelatorio& it = det.campo(xs[k], y, ls[k], 260, campos[k]);
            if (k != 1)
                it.alinhamento = Qt::AlignRight | Qt::AlignVCenter;
        }
        y += 270;
        if (i == 3) {
            det.linha(0, y, largura);
            y += 30;
        }
    }
    det.linha(xs[2], y, largura - xs[2]);
    y += 40;
    det.setFonte(kFonteAdendoNegrito);
    ItemRelatorio& at = det.campo(xs[3], y, ls[3], 260, QStringLiteral("lblAdesTotal"));
    at.alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    ItemRelatorio& mt = det.campo(xs[5], y, ls[5], 260, QStringLiteral("lblMensTotal"));
    mt.alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    y += 400;

    titulo2(QString::fromUtf8("  Observações"));
    det.setFonte(kFonteAdendo);
    ItemRelatorio& obs = det.campo(200, y, largura - 200, 1000, QStringLiteral("lblObservacoes"));
    obs.quebraLinhas = true;
    obs.alinhamento = Qt::AlignLeft | Qt::AlignTop;
    y += 1100;

    det.campo(0, y, largura, 260, QStringLiteral("lblData"));
    y += 1000;
    det.linha(0, y, 4500);
    det.linha(5900, y, 4566);
    y += 40;
    ItemRelatorio& sc = det.campo(0, y, 4500, 260, QStringLiteral("lblSignContratante"));
    sc.alinhamento = Qt::AlignHCenter | Qt::AlignVCenter;
    ItemRelatorio& sq = det.rotulo(5900, y, 4566, 260, QStringLiteral("Quorvane Ltda."));
    sq.alinhamento = Qt::AlignHCenter | Qt::AlignVCenter;
    return r;
}
