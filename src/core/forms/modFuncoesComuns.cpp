#include "core/forms/modFuncoesComuns.h"

#include "core/forms/ControlesTag.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/modFormularios.h"
#include "core/app/Globals.h"
#include "core/text/modLiterais.h"
#include "core/files/modLog.h"
#include "core/text/Runtime.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A value that cannot be rendered; caught once per builder, which logs it and returns false.
struct ValorInvalido {
    QString descricao;
};

[[noreturn]] void recusa(const QWidget* controle, const QString& texto)
{
    throw ValorInvalido{
        QStringLiteral("Tipo incompatível em %1: \"%2\"").arg(controle->objectName(), texto)};
}

// Number boxes are read as they show numbers (decimal comma, "." between thousands).
double numeroDaCaixa(const QWidget* caixa)
{
    const QString texto = Texto(caixa);
    const std::optional<double> valor = NumeroDigitado(texto);
    if (!valor)
        recusa(caixa, texto);
    return *valor;
}

// A whole-number box (fiInteiro) as InteiroDaCaixa reads it; any other box as before.
long inteiroDaCaixa(const QWidget* caixa)
{
    const QString texto = Texto(caixa);
    if (!CaixaDeInteiro(caixa))
        return TextoParaInteiro(texto);
    const std::optional<long> valor = InteiroDigitado(texto);
    if (!valor)
        recusa(caixa, texto);
    return *valor;
}

QString dataDaCaixa(const QWidget* caixa)
{
    const QString texto = Texto(caixa);
    const std::optional<QDateTime> data = DataDigitada(texto);
    if (!data)
        recusa(caixa, texto);
    return FormatDateSQL(*data, intTipoBanco, true);
}

QString dataDoSeletor(const QWidget* seletor)
{
    return FormatDateSQL(rt::DataHora(ValorData(seletor).date()), intTipoBanco, false);
}

// A date text box is recognised by its name, in exactly this case.
bool ehCaixaData(const QWidget* caixa)
{
    return caixa->objectName().contains(QLatin1String("txtData"));
}

bool ehComboUF(const QWidget* combo)
{
    return combo->objectName().toUpper().startsWith(QLatin1String("CBOUF"));
}

QString valorCombo(const QComboBox* combo)
{
    if (ehComboUF(combo))
        return SqlQuote(combo->itemText(combo->currentIndex()));
    return QString::number(ItemData(combo, combo->currentIndex()));
}

bool tagComeca(const QWidget* controle, QLatin1String prefixo)
{
    return Tag(controle).toUpper().startsWith(prefixo);
}

bool nomeEm(const QWidget* controle, std::initializer_list<QLatin1String> nomes)
{
    const QString nome = controle->objectName().toUpper();
    return std::any_of(nomes.begin(), nomes.end(), [&](QLatin1String n) { return nome == n; });
}

// The product boxes that hold text; every other product box holds a number.
bool ehTextoProduto(const QWidget* caixa)
{
    return nomeEm(caixa, {QLatin1String("TXTCODIGO"), QLatin1String("TXTDESCR_NFV"),
                          QLatin1String("TXTDESCR_NFC"), QLatin1String("TXTCLASSFISCAL"),
                          QLatin1String("TXTDESCRICAO")});
}

// A value written unquoted must be a plain SQL number; anything else would become part of the
// statement.
bool ehNumeroSQL(const QString& texto)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?\s*$)"));
    return re.match(texto).hasMatch();
}

// Latitude and longitude: a decimal comma becomes a point (in the box itself when `acertaTela`); a
// value that is not a plain number is written as 0.
QString valorCoordenada(QWidget* caixa, bool acertaTela)
{
    if (TextoEmBranco(Texto(caixa)))
        return QStringLiteral("0");
    const QString comPontos = Texto(caixa).replace(QLatin1Char(','), QLatin1Char('.'));
    if (acertaTela)
        DefineTexto(caixa, comPontos);
    return ehNumeroSQL(comPontos) ? comPontos.trimmed() : QStringLiteral("0");
}

// One SET item of an update: the column as the statement names it, its value, and whether the list
// breaks the line after it.
struct ItemAtualizacao {
    QString nome;
    QString valor;
    bool quebraLinha = false;
};

// Appends to an INSERT list: CR LF and the separator before every item but the first.
void acrescentaGravacao(QString& lista, const QString& separador, const QString& item)
{
    if (!lista.isEmpty())
        lista += kCrLf + separador;
    lista += item;
}

} // namespace

bool Criar_String_Gravacao(QWidget* form, const QString& tabela, QString& colunas, QString& valores)
{
    colunas.clear();
    valores.clear();
    const QString tab = tabela.toUpper();
    const QList<QWidget*> controles = Controles(form);
    auto acrescenta = [&](const QWidget* controle, const QString& valor) {
        acrescentaGravacao(colunas, QStringLiteral(", "), tabela + QLatin1Char('.') + Tag(controle));
        acrescentaGravacao(valores, QStringLiteral(","), valor);
    };
    try {
        if (tab == QLatin1String("QVR_EMPRESAS")) {
            for (QWidget* c : controles)
                if (TipoDe(c) == TipoControle::CaixaTexto && tagComeca(c, QLatin1String("EMP")))
                    acrescenta(c, ehCaixaData(c) ? dataDaCaixa(c) : SqlQuote(Texto(c)));
            for (QWidget* c : controles) {
                auto* combo = qobject_cast<QComboBox*>(c);
                if (combo && tagComeca(c, QLatin1String("EMP")) && combo->currentIndex() > -1)
                    acrescenta(c, valorCombo(combo));
            }
        } else if (tab == QLatin1String("QVR_CONTATOS")) {
            // A box without a Tag holds no column: it would leave a column item with no name.
            for (QWidget* c : controles)
                if (TipoDe(c) == TipoControle::CaixaTexto && !Tag(c).isEmpty())
                    acrescenta(c, SqlQuote(Texto(c)));
        } else if (tab == QLatin1String("QVR_PRODUTOS")) {
            for (QWidget* c : controles) {
                if (TipoDe(c) != TipoControle::CaixaTexto || Tag(c).isEmpty() || TextoEmBranco(Texto(c)))
                    continue;
                acrescenta(c, ehTextoProduto(c) ? SqlQuote(Texto(c)) : DblToStr(numeroDaCaixa(c)));
            }
        }
    } catch (const ValorInvalido& e) {
        GravaLog(QStringLiteral(" :: modFuncoesComuns :: Criar_String_Gravacao :: Erro: ") + e.descricao);
        colunas.clear();
        valores.clear();
        return false;
    }
    return true;
}

namespace {

// The SET items of the form's tagged controls, by the rules its name chooses. `acertaTela` lets the
// rules write back what the user then sees (an empty product number shows "0", a coordinate its
// points); a snapshot taken right after a load leaves the screen as it is. Throws ValorInvalido.
QList<ItemAtualizacao> itensAtualizacao(QWidget* form, const QString& tabela, bool acertaTela)
{
    QList<ItemAtualizacao> itens;
    const QString nomeForm = form->objectName().toUpper();
    const bool empresa = nomeForm == QLatin1String("FRMEMPRESASEDIT");
    const bool produto = nomeForm == QLatin1String("FRMPRODUTOS");
    const bool producao =
        nomeForm == QLatin1String("FRMORDEMPRODUCAO") || nomeForm == QLatin1String("FRMFATURAOP");
    const QString qualificador = tabela + QLatin1Char('.');
    auto acrescenta = [&](const QString& nome, const QString& valor, bool quebraLinha) {
        itens.append({nome, valor, quebraLinha});
    };

    for (QWidget* c : Controles(form)) {
        const TipoControle tipo = TipoDe(c);
        const QString tag = Tag(c);
        auto* combo = qobject_cast<QComboBox*>(c);
        if (empresa) {
            if (!tagComeca(c, QLatin1String("EMP")))
                continue;
            if (tipo == TipoControle::CaixaTexto) {
                const QString tagMaiuscula = tag.trimmed().toUpper();
                QString valor;
                if (ehCaixaData(c)) {
                    // An empty company date box stores the 1900 placeholder; one that is no date is
                    // refused, never stored as that placeholder.
                    valor = TextoEmBranco(Texto(c)) ? FormatDateSQL(rt::DataHora(QDate(1900, 1, 1)), intTipoBanco, true)
                                                         : dataDaCaixa(c);
                } else if (tagMaiuscula == QLatin1String("EMP_LATITUDE")
                           || tagMaiuscula == QLatin1String("EMP_LONGITUDE")) {
                    valor = valorCoordenada(c, acertaTela);
                } else {
                    valor = SqlQuote(Texto(c));
                }
                acrescenta(qualificador + tag, valor, false);
            } else if (tipo == TipoControle::Data) {
                acrescenta(qualificador + tag, dataDoSeletor(c), true);
            } else if (combo && combo->currentIndex() > -1) {
                acrescenta(qualificador + tag, valorCombo(combo), true);
            }
        } else if (produto) {
            if (tipo != TipoControle::CaixaTexto || tag.isEmpty())
                continue;
            QString valor;
            if (ehTextoProduto(c)) {
                valor = SqlQuote(Texto(c));
            } else if (TextoEmBranco(Texto(c))) {
                if (acertaTela)
                    DefineTexto(c, QStringLiteral("0"));
                valor = DblToStr(0);
            } else {
                valor = DblToStr(numeroDaCaixa(c));
            }
            acrescenta(qualificador + tag, valor, true);
        } else if (producao) {
            const bool habilitado = Habilitado(c);
            if (tipo == TipoControle::CaixaTexto) {
                if (tag.toUpper() == QLatin1String("CODIGO_ERP")) {
                    acrescenta(tag, SqlQuote(Texto(c)), false);
                } else if (habilitado && tagComeca(c, QLatin1String("PDC"))
                           && !nomeEm(c, {QLatin1String("TXTNUMOP")})) {
                    // Quantity, delivery term and priority are whole numbers, whatever the box
                    // shows ("1.200" after a load); a whole-number box holding a fraction is never
                    // rounded into another figure.
                    const QString tagM = tag.toUpper();
                    if (tagM == QLatin1String("PDC_QUANTIDADE") || tagM == QLatin1String("PDC_PRAZO_ENTREGA")
                        || tagM == QLatin1String("PDC_PRIORIDADE")) {
                        acrescenta(tag, QString::number(inteiroDaCaixa(c)), true);
                        continue;
                    }
                    const QString valor =
                        nomeEm(c, {QLatin1String("TXTPRECOPROD"), QLatin1String("TXTPRECOSERV"),
                                   QLatin1String("TXTIPI"), QLatin1String("TXTISS")})
                            ? FormatNumSQL(numeroDaCaixa(c))
                            : SqlQuote(Texto(c));
                    acrescenta(tag, valor, true);
                }
            } else if (habilitado && tagComeca(c, QLatin1String("PDC"))) {
                if (tipo == TipoControle::Data)
                    acrescenta(qualificador + tag, dataDoSeletor(c), true);
                else if (combo && combo->currentIndex() > -1)
                    acrescenta(qualificador + tag, QString::number(ItemData(combo, combo->currentIndex())), true);
            }
        }
    }
    return itens;
}

} // namespace

bool Criar_String_Atualizacao(QWidget* form, const QString& tabela, QString& lista)
{
    lista.clear();
    try {
        // The item joins the list after ", "; kinds that break lines end every item but the first in CR LF.
        for (const ItemAtualizacao& item : itensAtualizacao(form, tabela, true)) {
            const bool primeiro = lista.isEmpty();
            if (!primeiro)
                lista += QStringLiteral(", ");
            lista += item.nome + QLatin1Char('=') + item.valor;
            if (!primeiro && item.quebraLinha)
                lista += kCrLf;
        }
    } catch (const ValorInvalido& e) {
        GravaLog(QStringLiteral("Criar_String_Atualizacao - Erro: ") + e.descricao);
        lista.clear();
        return false;
    }
    return true;
}

bool Criar_Colunas_Atualizacao(QWidget* form, const QString& tabela, QList<ColunaRegistro>& colunas, bool acertaTela)
{
    colunas.clear();
    try {
        for (const ItemAtualizacao& item : itensAtualizacao(form, tabela, acertaTela))
            colunas.append({item.nome, item.valor});
    } catch (const ValorInvalido& e) {
        GravaLog(QStringLiteral("Criar_String_Atualizacao - Erro: ") + e.descricao);
        colunas.clear();
        return false;
    }
    return true;
}

QString MontaQuerySelecao(const QString& tabela, long id)
{
    static const QStringList kProdutos = {
        QStringLiteral("DESCRICAO_PROD"),     QStringLiteral("COD_QVR_PROD"),
        QStringLiteral("PRECO_PRODUTO_PROD"), QStringLiteral("PRECO_SERVICO_PROD"),
        QStringLiteral("IPI_PROD"),           QStringLiteral("ISS_PROD"),
        QStringLiteral("VALOR_NOTAFISCAL_PROD"), QStringLiteral("LOCACAO_DIR_PROD"),
        QStringLiteral("LOCACAO_FRQ_PROD"),   QStringLiteral("CLASS_FISC_PROD"),
        QStringLiteral("ICMS_PROD"),          QStringLiteral("PESO_PROD"),
        QStringLiteral("DESCR_NFV_PROD"),     QStringLiteral("DESCR_NFC_PROD"),
        QStringLiteral("gerapassevip")};
    static const QStringList kProducao = {
        QStringLiteral("PDC_NumOP"),        QStringLiteral("PDC_Data_Pedido"),
        QStringLiteral("PDC_Pedido"),       QStringLiteral("PDC_IDProduto"),
        QStringLiteral("PDC_Vendedor"),     QStringLiteral("PDC_Quantidade"),
        QStringLiteral("PDC_Prazo_Entrega"), QStringLiteral("PDC_Preco_Prod"),
        QStringLiteral("PDC_IPI"),          QStringLiteral("PDC_Preco_Serv"),
        QStringLiteral("PDC_ISS"),          QStringLiteral("PDC_IdAutor"),
        QStringLiteral("PDC_Obs"),          QStringLiteral("PDC_OBS_2"),
        QStringLiteral("PDC_Local_Entrega"), QStringLiteral("PDC_Equip_Rest"),
        QStringLiteral("PDC_QtdEntregue"),  QStringLiteral("PDC_Prioridade"),
        QStringLiteral("PDC_IDFORMAPAGTO"), QStringLiteral("PDC_Baixa"),
        QStringLiteral("PDC_Faturado"),     QStringLiteral("PDC_NumContrato"),
        QStringLiteral("CODIGO_ERP")};

    const QString tab = tabela.toUpper();
    QString condicao;
    const QStringList* colunas = nullptr;
    if (tab == QLatin1String("QVR_PRODUTOS")) {
        colunas = &kProdutos;
        condicao = QStringLiteral(" WHERE IDPRODUTO=") + QString::number(id);
    } else if (tab == QLatin1String("QVR_PRODUCAO")) {
        colunas = &kProducao;
        condicao = QStringLiteral(" WHERE ") + tabela + QStringLiteral(".PDC_IDOP=") + QString::number(id);
    } else {
        return {};
    }
    return QStringLiteral("SELECT ") + colunas->join(QStringLiteral(",") + kCrLf) + kCrLf
        + QStringLiteral(" FROM ") + tabela + condicao;
}

void Limpar_Dados(QWidget* form)
{
    for (QWidget* c : Controles(form))
        if (TipoDe(c) == TipoControle::CaixaTexto)
            DefineTexto(c, QString());
}

void MostraInfoCombo(QComboBox* combo, long id, const QString& texto)
{
    const QString nome = combo->objectName().toUpper();
    const bool porTexto = nome == QLatin1String("CBOUFEMP") || nome == QLatin1String("CBOUFCOB")
        || nome == QLatin1String("CBOESTADO");
    for (int i = 0; i < combo->count(); ++i) {
        if (porTexto ? combo->itemText(i).toUpper() == texto : ItemData(combo, i) == id) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}
