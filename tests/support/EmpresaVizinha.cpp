#include "EmpresaVizinha.h"

#include "core/db/DbError.h"
#include "core/db/Recordset.h"

#include <QStringList>

namespace {

void leLinhas(db::Connection& cn, const QString& sql, QStringList& linhas)
{
    auto rs = cn.openRecordset(sql);
    while (!rs->eof()) {
        QStringList campos;
        for (int i = 0; i < rs->fieldCount(); ++i) {
            const db::Field f = rs->field(i);
            campos << f.name() + u'=' + (f.isNull() ? QStringLiteral("<null>") : f.value().toString());
        }
        linhas << campos.join(u'|');
        rs->moveNext();
    }
    rs->close();
}

long ultimoId(db::Connection& cn, const QString& tabela, const QString& chave)
{
    return long(cn.openRecordset(QStringLiteral("SELECT MAX(%1) FROM %2").arg(chave, tabela))->field(0).toLong());
}

} // namespace

QString RetratoEmpresa(db::Connection& cn, long idEmpresa)
{
    QStringList linhas;
    try {
        leLinhas(cn, QStringLiteral("SELECT * FROM QVR_EMPRESAS WHERE IDEMPRESA=%1").arg(idEmpresa), linhas);
        leLinhas(cn, QStringLiteral("SELECT * FROM QVR_CONTATOS WHERE IDEMPRESA=%1 ORDER BY IDCONTATO").arg(idEmpresa),
                 linhas);
    } catch (const db::DbError& e) {
        linhas << QStringLiteral("<não lido: ") + e.message() + u'>';
    }
    return linhas.join(u'\n');
}

bool EmpresaVizinha::cria(db::Connection& cn, long idGrupo)
{
    m_cn = &cn;
    if (!cn.execute(QString::fromUtf8(
                   "INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_CNPJ, EMP_IE, emp_InscMunicipal, "
                   "EMP_Telefone, EMP_Fax, EMP_Endereco, EMP_EnderecoNumero, EMP_EnderecoComplemento, EMP_Bairro, "
                   "EMP_Cidade, EMP_Estado, EMP_CEP, EMP_Latitude, EMP_Longitude, EMP_EndeCobranca, "
                   "EMP_EndeCobrancaNumero, EMP_EndeCobrancaComplemento, EMP_BairroCob, EMP_CidadeCob, EMP_EstadoCob, "
                   "EMP_CepCob, EMP_OBS, EMP_Grupo, CondPgtoId, CODIGO_SAP, BLOCK_FINANCEIRO, EMP_DataInclusao) VALUES "
                   "('Vizinha Comércio Ltda', 'Vizinha', '045.321.876/0001-78', '777.888', '4455', '(19) 3232.4545', "
                   "'(19) 3232.4546', 'Rua Vizinha', '12', 'sala 3', 'Centro', 'Campinas', 'SP', '13010-000', -22.9056, "
                   "-47.0608, 'Caixa Postal', '9', 'fundos', 'Cambuí', 'Campinas', 'SP', '13010-999', "
                   "'vizinha de porta', %1, 1, 'V100', 0, '2020-02-03')")
                   .arg(idGrupo)))
        return false;
    m_id = ultimoId(cn, QStringLiteral("QVR_EMPRESAS"), QStringLiteral("IDEMPRESA"));
    if (!cn.execute(QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Cargo, Cont_Email, Cont_Telefone, "
                              "Cont_Celular, Cont_Apelido, Cont_TelefoneRes, Cont_Outros, Cont_Principal, Cont_DTNascimento) "
                              "VALUES (%1, 'Vera Vizinha', 'Compras', 'vera@vizinha.com', '(19) 3232.4547', "
                              "'(19) 99999.1111', 'Verinha', '(19) 3333.2222', 'fala com a Vera', 1, '1975-05-06')")
                   .arg(m_id)))
        return false;
    m_idContato = ultimoId(cn, QStringLiteral("QVR_CONTATOS"), QStringLiteral("IDCONTATO"));
    m_antes = retrato();
    return true;
}

QString EmpresaVizinha::retrato() const
{
    return m_cn ? RetratoEmpresa(*m_cn, m_id) : QString();
}

::testing::AssertionResult EmpresaVizinha::intacta() const
{
    const QString agora = retrato();
    if (agora == m_antes)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the neighbouring company or its contact changed\nbefore:\n"
                                         << m_antes.toStdString() << "\nnow:\n" << agora.toStdString();
}
