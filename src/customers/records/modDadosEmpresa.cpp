#include "customers/records/modDadosEmpresa.h"

#include "billing/invoices/modCondPgto.h"
#include "core/app/Globals.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/modFuncoesComuns.h"
#include "core/files/modLog.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"

#include <QComboBox>
#include <QLocale>

#include <stdexcept>

namespace {

// The columns each filler reads; the names, phones, CNPJ and state registration are shared.
struct ColunasEndereco {
    const char* rotina;
    const char* estado;
    const char* cidade;
    const char* cep;
    const char* endereco;
    const char* bairro;
    bool cobranca;   // payment form (cboFormaPagto) instead of the payment condition (cboCondPgto)
};

const ColunasEndereco kPrincipal{"CarregaDadosEmpresa", "EMP_Estado", "EMP_Cidade", "EMP_CEP", "EMP_Endereco", "EMP_Bairro", false};
const ColunasEndereco kCobranca{"CarregaDadosCobrancaEmpresa", "EMP_EstadoCob", "EMP_CidadeCob", "EMP_CepCob", "EMP_EndeCobranca",
                                "EMP_BairroCob", true};

QString textoColunaEmpresa(const db::Field& f) { return f.isNull() ? QString() : f.toString().trimmed(); }

// The block's text boxes, marked together when the company could not be read.
const char* const kCaixasBloco[] = {"txtNomeFantasia", "txtRazaoSocial", "txtTelefone", "txtFax", "txtEstado",
                                    "txtCidade",       "txtCEP",         "txtCNPJ",     "txtIE",  "txtEndereco"};

void preencheBloco(long idEmpresa, QWidget* form, const ColunasEndereco& c, bool* consultou)
{
    Consultou(consultou);
    if (!form)
        return;
    const QString sql = QStringLiteral("SELECT EMP_NomeFantasia, EMP_RazaoSocial, EMP_Telefone, EMP_Fax, ")
                        + QString::fromLatin1(c.estado) + QStringLiteral(", ") + QString::fromLatin1(c.cidade) + QStringLiteral(", ")
                        + QString::fromLatin1(c.cep) + QStringLiteral(", EMP_CNPJ, EMP_IE, ")
                        + (c.cobranca ? QStringLiteral("EMP_FormaPagto") : QStringLiteral("CondPgtoId")) + QStringLiteral(", ")
                        + QString::fromLatin1(c.endereco) + QStringLiteral(", ") + QString::fromLatin1(c.bairro)
                        + QStringLiteral(" FROM QVR_EMPRESAS WHERE QVR_EMPRESAS.IDEMPRESA = ") + QString::number(idEmpresa);
    const bool leu = ConsultaPrimeiraLinha(cnLocal, sql, QString::fromLatin1(c.rotina) + QStringLiteral(" - Erro: "), [&](db::Recordset& rs) {
                             auto caixa = [&](const char* nome, int coluna) {
                                 if (QWidget* w = Controle(form, QString::fromLatin1(nome)))
                                     DefineTexto(w, textoColunaEmpresa(rs.field(coluna)));
                             };
                             caixa("txtNomeFantasia", 0);
                             caixa("txtRazaoSocial", 1);
                             caixa("txtTelefone", 2);
                             caixa("txtFax", 3);
                             QWidget* estado = Controle(form, QStringLiteral("txtEstado"));
                             if (estado)
                                 DefineTexto(estado, textoColunaEmpresa(rs.field(4)));
                             if (QWidget* cidade = Controle(form, QStringLiteral("txtCidade"))) {
                                 DefineTexto(cidade, textoColunaEmpresa(rs.field(5)));
                                 if (!estado && !rs.field(4).isNull()) {
                                     const QString uf = rs.field(4).toString().trimmed();
                                     const QString nome = textoColunaEmpresa(rs.field(5));
                                     if (!nome.isEmpty()) {
                                         if (!uf.isEmpty())
                                             DefineTexto(cidade, Texto(cidade) + u'/' + uf);
                                     } else {
                                         DefineTexto(cidade, uf);
                                     }
                                 }
                             }
                             caixa("txtCEP", 6);
                             caixa("txtCNPJ", 7);
                             caixa("txtIE", 8);
                             const db::Field combo = rs.field(9);
                             if (!c.cobranca) {
                                 auto* cbo = qobject_cast<QComboBox*>(Controle(form, QStringLiteral("cboCondPgto")));
                                 if (cbo && !combo.isNull()) {
                                     // The combo lists the cached conditions in cache order, less the closing empty slot.
                                     const long id = CampoLong(combo);
                                     const int listadas = qMin(int(arrCondPgto.size()) - 1, cbo->count());
                                     for (int i = 0; i < listadas; ++i) {
                                         if (arrCondPgto[i].id == id) {
                                             cbo->setCurrentIndex(i);
                                             break;
                                         }
                                     }
                                 }
                             } else {
                                 auto* cbo = qobject_cast<QComboBox*>(Controle(form, QStringLiteral("cboFormaPagto")));
                                 if (cbo && !combo.isNull() && !combo.toString().trimmed().isEmpty())
                                     MostraInfoCombo(cbo, CampoLong(combo), QString());
                             }
                             if (QWidget* endereco = Controle(form, QStringLiteral("txtEndereco"))) {
                                 DefineTexto(endereco, textoColunaEmpresa(rs.field(10)));
                                 // The district is appended as stored, blanks and all.
                                 if (!rs.field(11).isNull())
                                     DefineTexto(endereco, Texto(endereco) + QStringLiteral(", ") + rs.field(11).toString());
                             }
                         });
    Consultou(consultou, leu);
    for (const char* nome : kCaixasBloco)
        MarcaLeituraIncompleta(Controle(form, QString::fromLatin1(nome)), !leu, kLeituraDadosEmpresa);
}

// The column's value untouched; the empty text for Null.
QString comoGravado(db::Recordset& rs, const char* coluna)
{
    const db::Field f = rs.field(QLatin1String(coluna));
    return f.isNull() ? QString() : f.toString();
}

// The column's value without leading and trailing blanks; the empty text for Null.
QString textoAparado(db::Recordset& rs, const char* coluna) { return rt::Trim(comoGravado(rs, coluna)); }

// A control the filler sets without asking whether the form has it: its absence is a failure.
QWidget* controleObrigatorio(QWidget* form, const char* nome)
{
    if (QWidget* w = Controle(form, QLatin1String(nome)))
        return w;
    throw std::runtime_error(std::string("o formulário não tem o controle ") + nome);
}

void poeSeExiste(QWidget* form, const char* nome, const QString& texto)
{
    if (QWidget* w = Controle(form, QLatin1String(nome)))
        DefineTexto(w, texto);
}

const QString kMonitoracao = QString::fromUtf8("Monitoração ");

// A coordinate read as the number it is and written with every digit it has ("-25.43219876"): a
// server's own float-to-text keeps six digits ("-25.4322", some hundred metres away), so the text is
// never the database's.
QString coordenada(const QVariant& valor)
{
    bool ok = false;
    const double numero = valor.toDouble(&ok);
    return ok ? QString::number(numero, 'f', QLocale::FloatingPointShortest) : QStringLiteral("0");
}

// An empty annex or problem description (blanks only counts as empty).
QWidget* descricaoVazia(QWidget* form)
{
    QWidget* d = Controle(form, QStringLiteral("txtDescricao"));
    return d && TextoEmBranco(Texto(d)) ? d : nullptr;
}

} // namespace

void CarregaDadosEmpresa(long idEmpresa, QWidget* form, bool* consultou) { preencheBloco(idEmpresa, form, kPrincipal, consultou); }

void CarregaDadosCobrancaEmpresa(long idEmpresa, QWidget* form, bool* consultou)
{
    preencheBloco(idEmpresa, form, kCobranca, consultou);
}

long BuscaDadosEmpresa(long idEmpresa, DadosEmpresa& dados, bool* consultou)
{
    dados = DadosEmpresa{};
    long achou = 0;
    DadosEmpresa lidos;
    const bool ok = ConsultaPrimeiraLinha(
        cnLocal,
        QStringLiteral("SELECT EMP_RAZAOSOCIAL, EMP_ENDERECO, EMP_Cidade, EMP_Estado, EMP_Telefone, EMP_Fax, EMP_CNPJ, "
                       "EMP_IE, EMP_NomeFantasia,  ISNULL(EMP_Latitude, 0) as EMP_Latitude,  "
                       "ISNULL(EMP_Longitude, 0) as EMP_Longitude  FROM QVR_EMPRESAS  WHERE "
                       "(QVR_EMPRESAS.IDEMPRESA=") +
            QString::number(idEmpresa) + QStringLiteral(") "),
        QStringLiteral("BuscaDadosEmpresa - Erro: "), [&](db::Recordset& rs) {
            auto texto = [&](int i) { return rs.field(i).isNull() ? QString() : rs.field(i).toString(); };
            lidos.RazaoSocial = texto(0);
            lidos.Endereco = texto(1);
            lidos.Cidade = texto(2);
            lidos.Estado = texto(3);
            lidos.Telefone = texto(4);
            lidos.Fax = texto(5);
            lidos.CNPJ = texto(6);
            lidos.IE = texto(7);
            lidos.NomeFantasia = texto(8);
            lidos.Latitude = coordenada(rs.field(9).value());
            lidos.Longitude = coordenada(rs.field(10).value());
            achou = idEmpresa;
        });
    if (!Consultou(consultou, ok) || achou == 0)
        return 0;
    dados = lidos;
    return achou;
}

QString CoordenadaSQL(const QString& texto)
{
    QString t = texto.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double valor = QLocale::c().toDouble(t, &ok);
    return ok ? FormatNumSQL(valor) : QStringLiteral("0");
}

void CarregaDadosEmpresaAnexo(long idEmpresa, QWidget* form, bool* consultou, std::optional<QString>* nomeFantasia)
{
    Consultou(consultou);
    if (nomeFantasia)
        nomeFantasia->reset();
    if (!form)
        return;
    const QString log = QStringLiteral("CarregaDadosEmpresaAnexo - Erro: ");
    bool achou = false;
    const bool leu = ConsultaPrimeiraLinha(
        cnLocal, QStringLiteral("SELECT * FROM QVR_EMPRESAS WHERE IDEMPRESA=") + QString::number(idEmpresa), log,
        [&](db::Recordset& rs) {
            achou = true;
            if (nomeFantasia)
                *nomeFantasia = comoGravado(rs, "EMP_NomeFantasia");
            if (QWidget* d = descricaoVazia(form); d && form->objectName() == QLatin1String("frmContratoAnexo")) {
                DefineTexto(d, comoGravado(rs, "EMP_NomeFantasia"));
                DefineTexto(d, kMonitoracao + rt::UCase(rt::Trim(Texto(d))));
            }
            DefineTexto(controleObrigatorio(form, "txtInstEmpresa"), comoGravado(rs, "EMP_RazaoSocial"));
            DefineTexto(controleObrigatorio(form, "txtInstEndereco"), comoGravado(rs, "EMP_Endereco"));
            DefineTexto(controleObrigatorio(form, "txtInstBairro"), comoGravado(rs, "EMP_Bairro"));
            QWidget* cidade = controleObrigatorio(form, "txtInstCidade");
            DefineTexto(cidade, comoGravado(rs, "EMP_Cidade"));
            DefineTexto(cidade, Texto(cidade) + u'/' + comoGravado(rs, "EMP_Estado"));
            DefineTexto(controleObrigatorio(form, "txtInstCEP"), comoGravado(rs, "EMP_CEP"));
            DefineTexto(controleObrigatorio(form, "txtInstTelefone"), comoGravado(rs, "EMP_Telefone"));
            poeSeExiste(form, "txtInstFax", textoAparado(rs, "EMP_Fax"));
            poeSeExiste(form, "txtInstCNPJ", textoAparado(rs, "EMP_CNPJ"));
            poeSeExiste(form, "txtInstIEst", textoAparado(rs, "EMP_IE"));
        });
    if (!Consultou(consultou, leu))
        return;
    if (achou) {
        CarregaDadosContato(idEmpresa, form, consultou);
        return;
    }
    try {
        if (QWidget* d = descricaoVazia(form))
            DefineTexto(d, kMonitoracao);
        for (const char* nome : {"txtInstEmpresa", "txtInstEndereco", "txtInstBairro", "txtInstCidade", "txtInstCEP",
                                 "txtInstTelefone", "txtInstContato", "txtInstCargo"})
            DefineTexto(controleObrigatorio(form, nome), QString());
    } catch (const std::exception& e) {
        GravaLog(log + DescricaoErro(e));
        Consultou(consultou, false);
    }
}

void CarregaDadosContato(long idEmpresa, QWidget* form, bool* consultou)
{
    Consultou(consultou);
    if (!form)
        return;
    for (const char* nome : {"txtInstContato", "txtInstCargo", "txtInstEmail"})
        poeSeExiste(form, nome, QString());
    Consultou(consultou, ConsultaPrimeiraLinha(cnLocal,
                                               QStringLiteral("SELECT * FROM QVR_CONTATOS  WHERE IDEMPRESA=") + QString::number(idEmpresa) +
                                                   QStringLiteral(" ORDER BY CONT_PRINCIPAL DESC, CONT_NOME"),
                                               QStringLiteral("CarregaDadosContato - Erro: "), [&](db::Recordset& rs) {
                                                   DefineTexto(controleObrigatorio(form, "txtInstContato"), textoAparado(rs, "Cont_Nome"));
                                                   DefineTexto(controleObrigatorio(form, "txtInstCargo"), textoAparado(rs, "Cont_Cargo"));
                                                   poeSeExiste(form, "txtInstEmail", textoAparado(rs, "Cont_Email"));
                                               }));
}

QString BuscaEstadoUF(long idEmpresa, bool* consultou)
{
    QString estado;
    Consultou(consultou, ConsultaPrimeiraLinha(cnLocal,
                          QStringLiteral("SELECT EMP_ESTADO FROM QVR_EMPRESAS  WHERE IDEMPRESA=") + QString::number(idEmpresa),
                          QStringLiteral("BuscaEstadoUF - Erro: "),
                          [&](db::Recordset& rs) { estado = textoAparado(rs, "EMP_ESTADO"); }));
    return estado;
}

long BuscaRamoAtividade(long idEmpresa, bool* consultou)
{
    long ramo = 0;
    Consultou(consultou, ConsultaPrimeiraLinha(cnLocal,
                          QStringLiteral("SELECT EMP_RamoAtividade FROM QVR_EMPRESAS  WHERE IDEMPRESA=") +
                              QString::number(idEmpresa),
                          QStringLiteral("BuscaRamoAtividade - Erro: "), [&](db::Recordset& rs) {
                              if (!rs.field(0).isNull())
                                  ramo = CampoLong(rs.field(0));
                          }));
    return ramo;
}
