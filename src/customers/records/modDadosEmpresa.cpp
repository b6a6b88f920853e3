#include "customers/records/modDadosEmpresa.h"

#include "billing/invoices/modCondPgto.h"
#include "core/app/Globals.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/modFuncoesComuns.h"
#include "portal/services/modGateways.h"

#include <QComboBox>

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

void preencheBloco(long idEmpresa, QWidget* form, const ColunasEndereco& c)
{
    if (!form)
        return;
    const QString sql = QStringLiteral("SELECT EMP_NomeFantasia, EMP_RazaoSocial, EMP_Telefone, EMP_Fax, ")
                        + QString::fromLatin1(c.estado) + QStringLiteral(", ") + QString::fromLatin1(c.cidade) + QStringLiteral(", ")
                        + QString::fromLatin1(c.cep) + QStringLiteral(", EMP_CNPJ, EMP_IE, ")
                        + (c.cobranca ? QStringLiteral("EMP_FormaPagto") : QStringLiteral("CondPgtoId")) + QStringLiteral(", ")
                        + QString::fromLatin1(c.endereco) + QStringLiteral(", ") + QString::fromLatin1(c.bairro)
                        + QStringLiteral(" FROM QVR_EMPRESAS WHERE QVR_EMPRESAS.IDEMPRESA = ") + QString::number(idEmpresa);
    ConsultaPrimeiraLinha(cnLocal, sql, QString::fromLatin1(c.rotina) + QStringLiteral(" - Erro: "), [&](db::Recordset& rs) {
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
}

} // namespace

void CarregaDadosEmpresa(long idEmpresa, QWidget* form) { preencheBloco(idEmpresa, form, kPrincipal); }

void CarregaDadosCobrancaEmpresa(long idEmpresa, QWidget* form) { preencheBloco(idEmpresa, form, kCobranca); }

long BuscaDadosEmpresa(long idEmpresa, DadosEmpresa& dados)
{
    dados = DadosEmpresa{};
    long achou = 0;
    DadosEmpresa lidos;
    const bool ok = ConsultaPrimeiraLinha(
        cnLocal,
        QStringLiteral("SELECT EMP_RAZAOSOCIAL, EMP_ENDERECO, EMP_Cidade, EMP_Estado, EMP_Telefone, EMP_Fax, EMP_CNPJ, "
                       "EMP_IE, EMP_NomeFantasia,  CAST(ISNULL(EMP_Latitude, 0) AS VARCHAR) as EMP_Latitude,  "
                       "CAST(ISNULL(EMP_Longitude, 0) AS VARCHAR) as EMP_Longitude  FROM QVR_EMPRESAS  WHERE "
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
            lidos.Latitude = texto(9);
            lidos.Longitude = texto(10);
            achou = idEmpresa;
        });
    if (!ok || achou == 0)
        return 0;
    dados = lidos;
    return achou;
}
