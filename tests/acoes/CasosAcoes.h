#pragma once
// What every rule over the table of actions (tests/support/InventarioEscritas.h) is made of: the
// databases of one case with another workstation's connections on them (`Mundo`), and each action as a
// person does it (`CasoAcao`): the rows it works on among neighbours, the window opened as the program
// opens it, the moment another workstation may act while it is up, then the user's input. The cases
// are written once, in one file per subsystem (tests/acoes/Casos*.cpp), each registering its own with
// REGISTRA_CASOS_ACOES; every rule runs over `CasosDeAcoes()`.
#include "EsperaPeloLaco.h"
#include "AuxiliaresDeTeste.h"
#include "CliqueNaLista.h"
#include "ArquivoBanco.h"
#include "GuardaEstado.h"
#include "InventarioEscritas.h"
#include "Mundo.h"
#include "OrdemDeProducaoNaJanela.h"
#include "TestDatabases.h"
#include "billing/accounts/frmContasCorrentes.h"
#include "billing/accounts/frmNovaTransacao.h"
#include "billing/invoices/frmFatContrato.h"
#include "billing/invoices/modCarregaFatContrato.h"
#include "billing/invoices/modCondPgto.h"
#include "core/app/Globals.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/ButtonBar.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/ListaGridModel.h"
#include "core/text/Runtime.h"
#include "core/forms/modFormularios.h"
#include "core/text/modLiterais.h"
#include "customers/lookup/frmListContatos.h"
#include "customers/lookup/frmListaEmps2.h"
#include "customers/records/frmEmpresasEdit.h"
#include "contracts/monitoring/frmContratoMonit.h"
#include "contracts/monitoring/modCarregaContrato.h"
#include "contracts/registry/frmContratos.h"
#include "contracts/registry/frmNegociaContrato.h"
#include "contracts/franchise/frmModContratos.h"
#include "contracts/registry/modCombosParceiros.h"
#include "contracts/registry/modTiposServicos.h"
#include "market/frmSeriesEconomicas.h"
#include "core/grid/QuadroLista.h"
#include "portal/commands/frmProgGeral.h"
#include "portal/commands/frmProgRelogio.h"
#include "portal/points/frmParametros.h"
#include "portal/gateways/frmDetalhesGW.h"
#include "portal/gateways/frmDetalhesWeb.h"
#include "portal/gateways/modExibeGateways.h"
#include "portal/gateways/frmHistoricoGW.h"
#include "portal/gateways/frmTrocaCadastroGW.h"
#include "portal/gateways/frmLocalizaController.h"
#include "portal/groups/frmGrupoKPZ.h"
#include "portal/groups/frmRateioConfig.h"
#include "portal/points/frmManutencao.h"
#include "portal/users/frmListaUsersKPZ.h"
#include "production/frmBaixaOP.h"
#include "service/frmOrdemServico.h"
#include "service/frmSATs.h"
#include "service/modServicos.h"
#include "production/frmOrdemProducao.h"
#include "portal/users/frmUsuariosKPZ.h"
#include "shell/frmListaUsers.h"
#include "shell/frmUsuarios.h"
#include "shell/modSenha.h"
#include "shell/modDireitos.h"
#include <algorithm>
#include <QCoreApplication>
#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QMap>
#include <QTableView>
#include <QTableWidget>
#include <QCheckBox>
#include <QTest>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace acoes {

inline QString n(long long v) { return QString::number(v); }
inline QString data(int a, int m, int d) { return FormatDateSQL(rt::DataHora(QDate(a, m, d)), 2, true); }

// What the other workstation does so that the action no longer applies, and what the user then reads.
struct Desvio {
    const char* nome;
    std::function<void(Mundo&)> outra;
    QString aviso;
};

struct CasoAcao {
    QString acao; // its id in the table of actions
    // The rows the action works on, among neighbours.
    std::function<void(Mundo&)> semeia;
    // The other workstation changes the rows the action depends on, which it still applies to; then
    // what the action must have written, computed from the rows as they were stored.
    std::function<void(Mundo&)> muda;
    std::function<void(Mundo&)> confere;
    // The other workstation deletes the rows, or changes them so that the action no longer applies.
    QList<Desvio> desvios;
    // Opens the window on the rows as the program does; `outra` runs while it is up, then the user acts.
    std::function<void(Mundo&, const std::function<void()>& outra)> age;
    // Queries of the neighbours, "N:..." on the business database, "P:..." on the portal ("{name}" stands
    // for the id seeded under that name): their rows must read the same after the action as before the
    // other workstation acted.
    QStringList vizinhos;
    // The file of cases it is written in, without its extension ("CasosCobranca"): set by CasosDeAcoes.
    QString arquivo;
    // Empty: the window opened as its own case opens it. Otherwise the road into the window, the place
    // of the table of openers (tests/acoes/test_Abridores.cpp) it goes through: the opener reads first,
    // the other workstation acts, then the window opens through the opener.
    QString caminho;
    // Empty: the case's one input. Otherwise the branch of the window's choices its input takes ("sem
    // contrato", "nova ordem"): an action has a case for each branch its window's choices take.
    QString entrada;
    // Non-empty: why the case's moment comes after the window made rows of its own, and the stale-window
    // rule tries only those (regra::CasoDaRegra::soAsFeitas).
    QString soAsFeitas;
};

// The case's name in the rules' messages and lists: "<file>: <action>", and the road when it has one.
inline QString NomeDoCaso(const CasoAcao& k)
{
    return k.arquivo + QStringLiteral(": ") + k.acao + (k.entrada.isEmpty() ? QString() : QStringLiteral(" {") + k.entrada + u'}')
           + (k.caminho.isEmpty() ? QString() : QStringLiteral(" [por ") + k.caminho + u']');
}

inline QString leVizinhos(Mundo& m, const CasoAcao& k)
{
    QStringList r;
    for (QString q : k.vizinhos) {
        for (auto it = m.id.cbegin(); it != m.id.cend(); ++it)
            q.replace(u'{' + it.key() + u'}', n(it.value()));
        r << q << m.linhas(q.startsWith(u'P') ? Banco::Portal : Banco::Negocio, q.mid(2));
    }
    return r.join(u'\n');
}

// The tables whose rows differ between two readings of a database, each with both readings.
inline QString diferencas(const QMap<QString, QStringList>& antes, const QMap<QString, QStringList>& depois)
{
    QStringList r;
    QStringList tabelas = antes.keys() + depois.keys();
    tabelas.removeDuplicates();
    for (const QString& t : tabelas)
        if (antes.value(t) != depois.value(t))
            r << t + QStringLiteral(":\n  before: ") + antes.value(t).join(QStringLiteral("\n          "))
                    + QStringLiteral("\n  after:  ") + depois.value(t).join(QStringLiteral("\n          "));
    return r.join(u'\n');
}

inline bool avisado(const QString& texto)
{
    for (const auto& m : mensagens::shown())
        if (m.prompt.contains(texto))
            return true;
    return false;
}

inline QString mensagensMostradas()
{
    QStringList r;
    for (const auto& m : mensagens::shown())
        r << m.prompt;
    return r.isEmpty() ? QStringLiteral("no message") : r.join(QStringLiteral(" / "));
}

// Runs `outra` once, at the moment the box holding `texto` is shown: the other workstation acts while
// the user reads the question, after every check the window made before asking it.
inline void naPergunta(const QString& texto, const std::function<void()>& outra)
{
    auto feito = std::make_shared<bool>(false);
    mensagens::onShown([=](const mensagens::Shown& s) {
        if (!*feito && s.prompt.contains(texto)) {
            *feito = true;
            outra();
        }
    });
}

// The other workstation deletes the row `onde` (" WHERE ...") names in `tabela`.
inline Desvio excluido(Banco b, const QString& tabela, const std::function<QString(Mundo&)>& onde, const char* aviso)
{
    return {"deleted", [=](Mundo& m) { m.outraFaz(b, QStringLiteral("DELETE FROM ") + tabela + onde(m)); }, U(aviso)};
}

// The modal form `nome`, loaded and handed its rows as its opener does (`prepara`), then shown; `acao`
// runs while it is up.
template <class F>
inline void naJanelaModal(const QString& nome, const std::function<void(F*)>& prepara, const std::function<void(F*)>& acao)
{
    auto* f = Forms::get<F>(nome);
    ASSERT_NE(f, nullptr);
    prepara(f);
    noModal(nome, [&](QDialog* d) { acao(static_cast<F*>(d)); }, [f] { f->exec(); });
    Forms::unload(nome);
}

// The gateway details window opened on gateway `gw` of contract `contrato` (0: none), as the gateway
// lists open it; `acao` runs once it has filled itself.
inline void naJanelaDeDetalhes(long gw, long contrato, const std::function<void(frmDetalhesGW*)>& acao)
{
    naJanelaModal<frmDetalhesGW>(
        QStringLiteral("frmDetalhesGW"),
        [&](frmDetalhesGW* f) {
            f->RecebeIdController(gw);
            f->RecebeIDContrato(contrato);
        },
        [&](frmDetalhesGW* e) {
            ASSERT_TRUE(EsperaPeloLaco([e] { return e->carregado(); }));
            acao(e);
        });
}

// The portal gateway details opened on gateway `gw` as the gateway lists open them; `acao` runs once
// they have read the gateway and its points.
inline void naJanelaDeDetalhesWeb(long gw, const std::function<void(frmDetalhesWeb*)>& acao)
{
    noModal(
        QStringLiteral("frmDetalhesWeb"),
        [&](QDialog* d) {
            auto* e = qobject_cast<frmDetalhesWeb*>(d);
            ASSERT_TRUE(EsperaPeloLaco([e] { return e->carregado(); }));
            acao(e);
        },
        [gw] { ExibeFormDetalhesWeb(gw, QString(), 0); });
}

// The company editor open on a company; `acao` runs while it is up, as a person sees it: the editor
// active, its activation done.
inline void noEditorDeEmpresa(long idEmpresa, const std::function<void(frmEmpresasEdit*)>& acao)
{
    lngContextoTela = ctEmpresaEdit;
    auto* f = dynamic_cast<frmEmpresasEdit*>(AbreEditorRegistro(aeEditar, idEmpresa));
    ASSERT_NE(f, nullptr);
    noModal(
        QStringLiteral("frmEmpresasEdit"),
        [&](QDialog* d) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            acao(f);
        },
        [&] { f->exec(); });
    Forms::unload(QStringLiteral("frmEmpresasEdit"));
}

// The monitoring contract's editor opened on contract `numero` as a person opens it, activated;
// `acao` runs while it is up.
inline void noEditorMonitorado(long numero, const std::function<void(frmContratoMonit*)>& acao)
{
    noModal(
        QStringLiteral("frmContratoMonit"),
        [&](QDialog* d) {
            auto* f = qobject_cast<frmContratoMonit*>(d);
            f->Form_Activate();
            acao(f);
        },
        [numero] { ExibeFormContratoMonit(numero); });
}

inline QDateTime hojeMenos(int dias) { return rt::DataHora(QDate::currentDate().addDays(-dias)); }

// Two service orders of one contract exchanging gateway 501 for 502 (sent and swapped), the second
// the one acted on.
inline void ordensDeServico(Mundo& m)
{
    m.id[QStringLiteral("sol")] = m.empresa(QStringLiteral("Sol"));
    m.negocio(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_Email, AUT_STATUS) VALUES ('ANA', 'ana@q.com', 1)"));
    m.id[QStringLiteral("contrato")] = m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, IDEMPRESA_INST, CONTROLLERID, "
                                                                 "NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO) VALUES (")
                                                   + n(m.id[QStringLiteral("sol")]) + QStringLiteral(", ") + n(m.id[QStringLiteral("sol")])
                                                   + QStringLiteral(", 0, 77, 0, 0)"));
    for (const char* sn : {"501", "502"})
        m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO, PERDATOTAL, ID_SAT) VALUES ('GW', ")
                 + QLatin1String(sn) + QStringLiteral(", ") + n(m.id[QStringLiteral("contrato")]) + QStringLiteral(", 0, 0)"));
    const auto ordem = [&](long numero) {
        return m.negocio(QStringLiteral("INSERT INTO QVR_SERVICOS (NUMERO, ID_EMPRESA, DATA_EVENTO, ID_AUTOR, ID_RESPONSAVEL, PRIORIDADE, "
                                        "TIPO_EVENTO, STATUS, PROVIDENCIA, VALOR, IDCONTRATO, CONTROLLERSN, CONTROLLER2, ANDAMENTOTROCA, "
                                        "DESCR_SOLUCAO) VALUES (")
                         + n(numero) + QStringLiteral(", ") + n(m.id[QStringLiteral("sol")]) + QStringLiteral(", ") + data(2024, 3, 5)
                         + QStringLiteral(", 1, 1, 2, ") + n(eoTrocaGateway) + QStringLiteral(", 1, 'Trocar', 0, ") + n(m.id[QStringLiteral("contrato")])
                         + QStringLiteral(", 501, 502, 3, 'Visita')"));
    };
    ordem(40);
    m.id[QStringLiteral("os")] = ordem(41);
}

// The registered cases of every subsystem's file, in the order of their files' names.
using FabricaCasos = QList<CasoAcao> (*)();
bool RegistraCasosAcoes(const char* arquivo, FabricaCasos fabrica);
QList<CasoAcao> CasosDeAcoes();

} // namespace acoes

// One registration per file of cases, named after its factory (the files of cases compile together).
#define REGISTRA_CASOS_ACOES(fabrica) \
    static const bool registro_##fabrica = acoes::RegistraCasosAcoes(__FILE__, (fabrica))
