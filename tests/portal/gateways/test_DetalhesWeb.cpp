// The portal gateway editor: its rules as tables, and the real window against a real embedded portal
// (load, operator and blocking decoding, points, saving, the clock-offset occurrence, failures).
#include "TeclasDigitadas.h"
#include "ArquivoBanco.h"
#include "ConsultaFeita.h"
#include "Despejo.h"
#include "GatewaysTest.h"

#include "core/forms/ControlesTag.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/grid/ListaGrid.h"
#include "portal/commands/frmProgGMM.h"
#include "portal/commands/frmProgGeral.h"
#include "portal/commands/frmProgLinha.h"
#include "portal/commands/frmProgMemoriaMassa.h"
#include "portal/commands/frmProgRelogio.h"
#include "portal/commands/frmProgUpload.h"
#include "portal/commands/frmTipoSMS.h"
#include "portal/gateways/frmDetalhesWeb.h"
#include "portal/gateways/modDetalhesWeb.h"
#include "portal/gateways/modExibeGateways.h"
#include "AoEnviar.h"
#include "core/app/modConsulta.h"
#include "shell/modDireitos.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <functional>
#include <optional>

namespace {

// ---- rules without a window -----------------------------------------------------------------------

LocalInstalacao localValido()
{
    LocalInstalacao l;
    l.endereco = QStringLiteral("Rua das Flores");
    l.numero = QStringLiteral("120");
    l.cep = QStringLiteral("01001-000");
    l.contato = QStringLiteral("Ana");
    l.telefone = QStringLiteral("(11) 3333-4444");
    l.email = QStringLiteral("ana@empresa.com.br");
    l.indiceCidade = 2;
    l.indiceEstado = 1;
    return l;
}

TEST(RegrasDetalhesWeb, InstallationSiteRulesInOrder)
{
    struct Caso {
        const char* nome;
        std::function<void(LocalInstalacao&)> muda;
        CampoInstalacao campo;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"valid", [](LocalInstalacao&) {}, ciNenhum, ""},
        {"empty address", [](LocalInstalacao& l) { l.endereco = "   "; }, ciEndereco, "O logradouro não pode ser vazio"},
        {"two-letter address", [](LocalInstalacao& l) { l.endereco = " Ru "; }, ciEndereco,
         "O logradou não tem um nome válido"},
        {"three letters pass", [](LocalInstalacao& l) { l.endereco = "Rua"; }, ciNenhum, ""},
        {"CEP without hyphen", [](LocalInstalacao& l) { l.cep = "01001000"; }, ciCEP, "O CEP não é válido"},
        {"CEP four digits first", [](LocalInstalacao& l) { l.cep = "0100-0000"; }, ciCEP, "O CEP não é válido"},
        {"empty e-mail", [](LocalInstalacao& l) { l.email = ""; }, ciEmail, "O endereço de email não é válido"},
        {"empty contact", [](LocalInstalacao& l) { l.contato = " "; }, ciContato,
         "O campo 'Contato' precisa conter uma valor"},
        {"empty phone", [](LocalInstalacao& l) { l.telefone = ""; }, ciTelefone,
         "O campo 'Telefone' precisa conter uma valor. Ex.: (99) 9999-9999 ou (99) 99999-9999"},
        {"bad phone", [](LocalInstalacao& l) { l.telefone = "11 3333-4444"; }, ciTelefone,
         "O campo 'Telefone' precisa conter uma valor. Ex.: (99) 9999-9999 ou (99) 99999-9999"},
        {"empty number", [](LocalInstalacao& l) { l.numero = "  "; }, ciNumero,
         "O número do endereço precisa conter uma valor."},
        {"blank municipality, no state", [](LocalInstalacao& l) { l.indiceCidade = 0; l.indiceEstado = -1; },
         ciCidade, "Escolha uma Cidade para salvar o registro."},
        {"no state", [](LocalInstalacao& l) { l.indiceEstado = 0; }, ciEstado,
         "Escolha um Estado para salvar o registro."},
    };
    QString msg = QStringLiteral("left by the case before");
    for (const Caso& c : casos) {
        LocalInstalacao l = localValido();
        c.muda(l);
        EXPECT_EQ(ValidaDadosInstalacao(l, msg), c.campo) << c.nome;
        EXPECT_EQ(msg, QString::fromUtf8(c.mensagem)) << c.nome;
    }
}

TEST(RegrasDetalhesWeb, EmailAndPhonePatterns)
{
    const std::pair<const char*, bool> emails[] = {
        {"ana@empresa.com", true}, {"a.b_c%d+e-f@x-y.com.br", true}, {"ana@empresa.c", false},
        {"anaempresa.com", false}, {"", false},                    {"ana@empresa", false},
        {"ana @empresa.com", false},
    };
    for (const auto& [texto, ok] : emails)
        EXPECT_EQ(ValidaEmail(QString::fromUtf8(texto)), ok) << texto;
    const std::pair<const char*, bool> fones[] = {
        {"(99) 9999-9999", true}, {"(11) 99999-9999", true}, {"(11) 3333-44445", true},
        {"(10) 3333-4444", false}, {"11 3333-4444", false},   {"(11)3333-4444", false},
        {"(11) 333-4444", false},  {"", false},               {"(11) 3333-4444 ", false},
    };
    for (const auto& [texto, ok] : fones)
        EXPECT_EQ(ValidaTelefone(QString::fromUtf8(texto)), ok) << texto;
}

TEST(RegrasDetalhesWeb, OperatorAndBlockingCodes)
{
    const std::pair<const char*, const char*> operadoras[] = {
        {"Tim", "3"}, {" claro ", "5"}, {"Vivo", "10"}, {"Oi", "31"}, {"Não definida", "99"}, {"", "99"}};
    for (const auto& [nome, codigo] : operadoras)
        EXPECT_EQ(RetornaCodigoOperadora(QString::fromUtf8(nome)), QLatin1String(codigo)) << nome;

    const std::pair<const char*, long> sims[] = {
        {"895505123", 5}, {"89550212", 2}, {"8955AB12", -1}, {"8955", -1}, {"89553", -1}, {"8955 5123", -1}};
    for (const auto& [sim, codigo] : sims)
        EXPECT_EQ(CodigoOperadoraDoSIM(QLatin1String(sim)), codigo) << sim;

    const std::pair<long, int> bloqueios[] = {{0, 0}, {-4, 0}, {1, 1}, {2, 2}, {6, 2}, {12, 3}, {8, 4}};
    for (const auto& [valor, indice] : bloqueios)
        EXPECT_EQ(IndiceBloqueio(valor), indice) << valor;
    const std::pair<int, long> codigos[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 8}};
    for (const auto& [indice, valor] : codigos)
        EXPECT_EQ(CodigoBloqueio(indice), valor) << indice;
}

TEST(RegrasDetalhesWeb, NumbersReadFromTheBoxes)
{
    // A count is a whole number typed; one that is none (a fraction, a word, more than an INT holds)
    // is no count, never rounded or taken as 0.
    const std::pair<const char*, std::optional<long>> pontos[] = {
        {"-3", 0},          {"2.5", std::nullopt}, {"3.5", std::nullopt},        {"7", 7},
        {"abc", std::nullopt}, {"", 0},             {"2147483647", 2147483647L}, {"2147483648", std::nullopt},
        {"1.500", 1500}};
    for (const auto& [texto, n] : pontos)
        EXPECT_EQ(ContagemPontos(QLatin1String(texto)), n) << texto;
    // NumeroTelefone is a 32-bit column: from 2000000000 on (a mobile number with its area code) it
    // gets 0, and Linha_Tel_Gat keeps the whole text.
    const std::pair<const char*, long> fones[] = {
        {"1133334444", 1133334444L}, {"1999999999", 1999999999L}, {"2000000000", 0}, {"11987654321", 0},
        {" 12,6 ", 12},              {"", 0},                     {"  ", 0},          {"abc", 0}};
    for (const auto& [texto, n] : fones)
        EXPECT_EQ(NumeroTelefoneGateway(QLatin1String(texto)), n) << texto;
}

TEST(RegrasDetalhesWeb, DateWindowOfThePointsDates)
{
    const int ano = QDate::currentDate().year();
    const std::pair<int, bool> casos[] = {{2000, false}, {2001, true}, {ano + 4, true}, {ano + 5, false}};
    for (const auto& [a, dentro] : casos)
        EXPECT_EQ(DataNaJanela(rt::DataHora(QDate(a, 6, 1))), dentro) << a;
    EXPECT_FALSE(DataNaJanela(QDateTime()));
}

TEST(RegrasDetalhesWeb, GatewayStatementForAFixedState)
{
    GravacaoGateway g;
    g.controllerId = 77;
    g.numSerie = QStringLiteral(" NS-1 ");
    g.macAddress = QStringLiteral("AA:BB");
    g.versao = QStringLiteral("v2");
    g.operadora = QStringLiteral("Vivo");
    g.gravaDeltaTempo = true;
    g.deltaTempo = -180;
    g.indiceBloqueio = 3;
    g.programacao = true;
    g.telefone = QStringLiteral("11987654321");
    g.endereco = QStringLiteral("Rua d'Ouro -- 5");
    g.estado = 35;
    g.cidade = 3550308;
    g.contato = QStringLiteral("Ana");
    g.foneContato = QStringLiteral("(11) 9999-8888");
    g.email = QStringLiteral("a@b.com");
    g.obs = QStringLiteral("obs /* x */");
    g.nomeAlternativo = QStringLiteral("Loja");
    g.codigoDono = 2;
    g.numero = QStringLiteral("10");
    g.cep = QStringLiteral("01001-000");
    g.cliente = QStringLiteral("Cliente");
    g.inicio = QStringLiteral("15/03/2024");
    g.final_ = QStringLiteral("xx");
    g.numContrato = QStringLiteral("512");
    g.numAnexo = QStringLiteral("007");
    g.numContratoFR = QStringLiteral("98.0");
    g.numAnexoFR = QStringLiteral("5");
    g.tipoFR = 1;
    g.demo = false;
    g.diasDemo = QStringLiteral("30");
    const char* pts[6] = {"-3", "2.5", "3.5", "1", "0", "abc"};
    for (int i = 0; i < 6; ++i)
        g.pontos[i] = QLatin1String(pts[i]);

    EXPECT_EQ(MontaUpdateControllers(g).toStdString(),
              "UPDATE dbo.CONTROLLERS SET NUMSERIE='NS-1', MACADDRESS='AA:BB', VERSAO='v2', OPERADORA=10, "
              "DELTATEMPO=-180, BLOQUEIO=4, PROGRAMACAO=1, Linha_Tel_Gat='11987654321', "
              "NumeroTelefone=0, Ende_Instalacao='Rua d''Ouro   5', Estado=35, Cidade=3550308, "
              "Contato_Local='Ana', Telefone_Contato='(11) 9999-8888', Email_Contato='a@b.com', "
              "OBS_Contato='obs   x  ', NOMEALTERNATIVO='Loja', CODIGODONO=2, Endereco_Numero='10', "
              "CEP='01001-000', CT_Empresa='Cliente', CT_DataInicio='03/15/2024 00:00:00', "
              "CT_NumContratoQRN=512, CT_NumAnexoQRN=7, "
              "CT_NumContratoCLI=98, CT_NumAnexoCLI=5, CT_TipoContratoFR=1, CT_DiasDemo=0, "
              "SIGFOX_CFG_CONTRATO='', SIGFOX_CFG_SYNC=NULL, CT_Pts_Concessionaria=0, "
              "CT_Pts_Controle=1, CT_Pts_Utilidades=0 WHERE CONTROLLERID=77");
    // What does not read ("xx" for a date, "2.5", "3.5" and "abc" for counts) is left out, never
    // written as 01/01/1900, a rounded count or 0; an emptied date box is no date.
    g.final_.clear();
    EXPECT_TRUE(MontaUpdateControllers(g).contains(QStringLiteral(" CT_DataFinal='01/01/1900 00:00:00', ")));

    // Demonstration days, a Sigfox type with an apostrophe, no owner chosen, offset unchanged.
    g.demo = true;
    g.sigfox = QStringLiteral("PLANO D'AGUA");
    g.temDono = false;
    g.gravaDeltaTempo = false;
    const QString s = MontaUpdateControllers(g);
    EXPECT_TRUE(s.contains(QStringLiteral(" CT_DiasDemo=30, ")));
    EXPECT_TRUE(s.contains(QStringLiteral(" SIGFOX_CFG_CONTRATO='PLANO D''AGUA', ")));
    EXPECT_FALSE(s.contains(QStringLiteral("SIGFOX_CFG_SYNC")));
    EXPECT_FALSE(s.contains(QStringLiteral("CODIGODONO")));
    EXPECT_FALSE(s.contains(QStringLiteral("DELTATEMPO")));
}

TEST(RegrasDetalhesWeb, ValuesTheListsCannotShowAreKeptWhileTheirEntryStays)
{
    // Loaded: blocking 3 (two bits, shown as its lowest), operator 7 and owner 9 (no entry of theirs,
    // shown as entry 0), a Sigfox type the table does not know (box clear), dates the boxes hide.
    GatewayCarregado c;
    c.lido = true;
    c.indiceBloqueio = 1;
    c.bloqueio = 3;
    c.indiceOperadora = 0;
    c.operadora = 7;
    c.indiceDono = 0;
    c.dono = 9;
    c.sigfoxMarcado = false;
    c.indiceSigfox = -1;
    c.inicio = QString();
    c.final_ = QStringLiteral("05/05/2001");
    const auto base = [&] {
        GravacaoGateway g;
        g.controllerId = 3;
        g.operadora = QString::fromUtf8("Não definida");
        g.indiceOperadora = 0;
        g.indiceBloqueio = 1;
        g.indiceDono = 0;
        g.codigoDono = 0;
        g.final_ = QStringLiteral("05/05/2001");
        g.indiceSigfox = -1;
        g.carregado = c;
        return g;
    };
    struct Caso {
        const char* nome;
        std::function<void(GravacaoGateway&)> muda;
        QStringList tem, semTexto;
        std::optional<long> dono;
    };
    const Caso casos[] = {
        {"untouched", [](GravacaoGateway&) {},
         {" OPERADORA=7,", " BLOQUEIO=3,", " CODIGODONO=9,"},
         {"CT_DataInicio", "CT_DataFinal", "SIGFOX"}, 9},
        {"entries changed",
         [](GravacaoGateway& g) {
             g.operadora = QStringLiteral("Vivo");
             g.indiceOperadora = 4;
             g.indiceBloqueio = 3;
             g.indiceDono = 2;
             g.codigoDono = 5;
         },
         {" OPERADORA=10,", " BLOQUEIO=4,", " CODIGODONO=5,"}, {}, 5},
        {"entry 0 chosen again", [](GravacaoGateway& g) { g.indiceBloqueio = 0; }, {" BLOQUEIO=0,"}, {}, 9},
        {"dates typed",
         [](GravacaoGateway& g) {
             g.inicio = QStringLiteral("xx");
             g.final_ = QStringLiteral("06/05/2001");
         },
         // Text that is no date is left out (the window refuses it before it saves), never stored as 1900.
         {" CT_DataFinal='05/06/2001 00:00:00',"}, {"CT_DataInicio"}, 9},
        {"Sigfox ticked and chosen",
         [](GravacaoGateway& g) {
             g.sigfoxMarcado = true;
             g.indiceSigfox = 1;
             g.sigfox = QStringLiteral("Basico");
         },
         {" SIGFOX_CFG_CONTRATO='Basico',"}, {"SIGFOX_CFG_SYNC"}, 9},
        {"Sigfox ticked, nothing chosen",
         [](GravacaoGateway& g) {
             g.sigfoxMarcado = true;
             g.indiceSigfox = 0;
         },
         {" SIGFOX_CFG_CONTRATO='', SIGFOX_CFG_SYNC=NULL,"}, {}, 9},
        {"no owner chosen", [](GravacaoGateway& g) { g.indiceDono = -1; g.temDono = false; }, {}, {"CODIGODONO"},
         std::nullopt},
        {"stored operator Null", [](GravacaoGateway& g) { g.carregado.operadora.reset(); }, {" OPERADORA=99,"}, {}, 9},
        {"row not read: the boxes say all",
         [](GravacaoGateway& g) { g.carregado.lido = false; },
         {" OPERADORA=99,", " BLOQUEIO=1,", " CODIGODONO=0,", " CT_DataInicio='01/01/1900 00:00:00',",
          " SIGFOX_CFG_SYNC=NULL"},
         {}, 0},
    };
    for (const Caso& k : casos) {
        GravacaoGateway g = base();
        k.muda(g);
        const QString sql = MontaUpdateControllers(g);
        for (const QString& t : k.tem)
            EXPECT_TRUE(sql.contains(t)) << k.nome << ": " << t.toStdString() << " in " << sql.toStdString();
        for (const QString& t : k.semTexto)
            EXPECT_FALSE(sql.contains(t)) << k.nome << ": " << t.toStdString() << " in " << sql.toStdString();
        EXPECT_EQ(DonoParaGravar(g), k.dono) << k.nome;
    }
}

TEST(RegrasDetalhesWeb, SigfoxTypesMatchIgnoringCaseAndBlanks)
{
    const QVector<TipoSigfox> tipos = {{1, QStringLiteral("Basico"), {}}, {2, QStringLiteral(" PREMIUM "), {}}};
    QString armazenado;
    EXPECT_TRUE(BuscaCfgSigfox(tipos, QStringLiteral("BASICO"), armazenado));
    EXPECT_EQ(armazenado, "Basico");
    EXPECT_EQ(BuscaIdSigfox(tipos, QStringLiteral("premium")), 1);
    EXPECT_FALSE(BuscaCfgSigfox(tipos, QStringLiteral("OUTRO"), armazenado));
    EXPECT_TRUE(armazenado.isEmpty());
    EXPECT_EQ(BuscaIdSigfox(tipos, QString()), -1);
}

// ---- the window -----------------------------------------------------------------------------------

class DetalhesWeb : public GatewaysTest {
protected:
    void SetUp() override
    {
        GatewaysTest::SetUp();
        portal(QStringLiteral("INSERT INTO Franquias (CodigoFranquia, NomeFranquia, USAGESTRIX) VALUES (2, 'Norte', 1)"));
        portal(QStringLiteral("INSERT INTO Franquias (CodigoFranquia, NomeFranquia, USAGESTRIX) VALUES (5, 'Sul', 1)"));
        portal(QStringLiteral("INSERT INTO Franquias (CodigoFranquia, NomeFranquia, USAGESTRIX) VALUES (9, 'Fora', 0)"));
        portal(QStringLiteral("INSERT INTO TbEstado (Codigo, Nome) VALUES (35, 'Sao Paulo')"));
        portal(QStringLiteral("INSERT INTO TbEstado (Codigo, Nome) VALUES (33, 'rio de janeiro ')"));
        portal(QStringLiteral("INSERT INTO TbMunicipio (Codigo, Nome, Uf) VALUES (3550308, 'Sao Paulo', 35)"));
        portal(QStringLiteral("INSERT INTO TbMunicipio (Codigo, Nome, Uf) VALUES (3509502, 'Campinas', 35)"));
        portal(QStringLiteral("INSERT INTO TbMunicipio (Codigo, Nome, Uf) VALUES (3304557, 'Rio de Janeiro', 33)"));
        portal(QStringLiteral("INSERT INTO TbSigfoxCfg (id, tipo_contrato, cfg_string) VALUES (1, 'Basico', 'c1')"));
        portal(QStringLiteral("INSERT INTO TbSigfoxCfg (id, tipo_contrato, cfg_string) VALUES (2, 'PREMIUM', 'c2')"));
    }

    // A gateway with a complete, valid installation site.
    long gatewayCompleto(const QString& extraColunas = QString(), const QString& extraValores = QString())
    {
        QString c = QStringLiteral(
            "CONTROLLERNAME, NOMEALTERNATIVO, SERIALNUMBER, Operadora, SIM, Linha_Tel_Gat, ControllerVersion, "
            "Bloqueio, DeltaTempo, Programacao, Ende_Instalacao, Endereco_Numero, CEP, Estado, Cidade, "
            "Contato_Local, Telefone_Contato, Email_Contato, CODIGODONO, CT_Empresa, CT_DataInicio, CT_DataFinal, "
            "CT_NumContratoQRN, CT_NumAnexoQRN, CT_NumContratoCLI, CT_NumAnexoCLI, CT_DiasDemo, CT_TipoContratoFR, "
            "SIGFOX_CFG_CONTRATO, PERDATOTAL");
        QString v = QStringLiteral(
            "'GW Centro', '', 15, 10, '89551012345678', '1133334444', '3300', 2, 0, 1, 'Rua Um', '12', '01001-000', "
            "35, 3509502, 'Ana', '(11) 3333-4444', 'ana@x.com', 5, '', '2001-02-03', '2000-05-05', 512, 7, 0, 1, "
            "30, 1, 'basico', 0");
        if (!extraColunas.isEmpty()) {
            c += u',' + extraColunas;
            v += u',' + extraValores;
        }
        return gateway(c, v);
    }

    // The gateway of gatewayCompleto on the firmware `versao` and a neighbour on the same one, each with
    // its general programming row; the neighbour's id in `vizinho`.
    long gatewayProgramavel(const QString& versao, long& vizinho)
    {
        const long id = gatewayCompleto();
        portal(QStringLiteral("UPDATE CONTROLLERS SET CONTROLLERVERSION='%1' WHERE CONTROLLERID=%2").arg(versao).arg(id));
        vizinho = gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER, CONTROLLERVERSION"), QStringLiteral("'GW Norte', 16, '%1'").arg(versao));
        portal(QStringLiteral("INSERT INTO PROGGERAL (CONTROLLERID, NOME, HISH, HISM, OCOINT, TSMODE, SINC, FREQUPLOAD) VALUES "
                              "(%1, 'GW A', 0, 15, 0, 0, 0, 300), (%2, 'GW N', 0, 15, 0, 0, 0, 300)")
                   .arg(id)
                   .arg(vizinho));
        return id;
    }

    // Opens the editor on a gateway, runs `acao` once it has loaded, then unloads it.
    void abre(long id, const std::function<void(frmDetalhesWeb*)>& acao, const QString& telefone = QString())
    {
        auto* f = Forms::get<frmDetalhesWeb>(QStringLiteral("frmDetalhesWeb"));
        ASSERT_NE(f, nullptr);
        f->RecebeIdController(id);
        f->strNumeroTelefone = telefone;
        mensagens::onNextModal(QStringLiteral("frmDetalhesWeb"), [&](QDialog* d) {
            auto* e = static_cast<frmDetalhesWeb*>(d);
            ASSERT_TRUE(espera([e] { return e->carregado(); }));
            acao(e);
            if (Forms::isLoaded(QStringLiteral("frmDetalhesWeb")))
                e->unload();
        });
        f->exec();
        Forms::unload(QStringLiteral("frmDetalhesWeb"));
    }
    long conta5010(long serial)
    {
        return long(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS WHERE CodOcorrencia=5010 "
                                                       "AND ControllerNS=") +
                                             QString::number(serial)));
    }
};

TEST_F(DetalhesWeb, LoadsTheGatewayRow)
{
    const long id = gatewayCompleto();
    ponto(QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, NOMEFANTASIA, SUBSTATIONTYPE, PLANOCONTRATADO, "
                         "CODIGOFRANQUIA, FILTRAPICOS, PREENCHEBURACOS, PREENCHEPASSADO, USAOCORRENCIAS"),
          QString::number(id) + QStringLiteral(", 2, 'Medidor B', '  Loja  ', 8000, 3, 5, 1, 0, 1, 0"));
    ponto(QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, SUBSTATIONTYPE"),
          QString::number(id) + QStringLiteral(", 1, 'Canal interno', 8300"));
    ponto(QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, SUBSTATIONTYPE"),
          QString::number(id) + QStringLiteral(", 0, 'Interno', 1"));
    abre(id, [&](frmDetalhesWeb* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("GW Centro - ID: ") + QString::number(id) + QStringLiteral(" - SN: 15"));
        EXPECT_EQ(f->txtNomeOriginal->text(), "GW Centro");
        EXPECT_EQ(f->cboOperadora->currentText(), "Vivo");
        EXPECT_EQ(f->txtNumTelefone->text(), "1133334444");
        EXPECT_EQ(f->cboBloqueio->currentText(), "Pagamento atrasado");
        EXPECT_TRUE(f->chkProgRemota->isChecked());
        EXPECT_EQ(f->cmbInsUF->currentText(), "SAO PAULO");
        EXPECT_EQ(f->cmbInsCidade->currentText(), "CAMPINAS");
        EXPECT_EQ(f->cmbInsCidade->count(), 3); // blank + the two of the state
        EXPECT_EQ(f->cboDona->currentText(), "Sul");
        EXPECT_EQ(f->txtCliente->text(), "GW Centro");        // empty CT_Empresa: the gateway name
        EXPECT_EQ(f->txtCTInicio->text(), "03/02/2001");
        EXPECT_EQ(f->txtCTFinal->text(), "");                 // the year 2000 is not shown
        EXPECT_EQ(f->txtNumContrato->text(), "512");
        EXPECT_EQ(f->txtNumAnexo->text(), "007");
        EXPECT_EQ(f->txtNumContratoFR->text(), "0");
        EXPECT_EQ(f->txtNumAnexoFR->text(), "001");
        EXPECT_EQ(f->cboTipoFR->currentText(), "Franquia");
        EXPECT_TRUE(f->chkDemo->isChecked());
        EXPECT_EQ(f->txtDiasDemo->text(), "30");
        // A type stored in another letter case is still recognised.
        EXPECT_TRUE(f->chkIsSigfox->isChecked());
        EXPECT_EQ(f->cmbSigfoxContrato->currentText(), "BASICO");
        // One listed point: internal and hidden types are not.
        ASSERT_EQ(f->pontos().size(), 1);
        EXPECT_EQ(f->grid()->modelo()->data(f->grid()->modelo()->index(0, 1)).toString(), "Medidor B (Loja)");
        EXPECT_EQ(f->cboPlano->currentText(), "Advanced");
        EXPECT_EQ(f->cboLogotipo->currentText(), "Sul");
        EXPECT_TRUE(f->Check1->isChecked());
        EXPECT_FALSE(f->Check2->isChecked());
        EXPECT_TRUE(f->Check3->isChecked());
        EXPECT_TRUE(f->cmdSMS->isVisible());
        EXPECT_TRUE(f->cmdSalvar->isEnabled());
    });
    EXPECT_TRUE(logDoDia().isEmpty()) << logDoDia().toStdString();
}

// The gateway editor opened by its opener in the system's own program ("QVR_Gestrix", any letter case)
// shows the contract and annex of the contract id handed, read from the business database, in both
// pairs of boxes before it reads the gateway's row: a number that could not be read says so, a contract
// gone shows 0; a partner's login, or no contract, empties the boxes. Under another program name the
// boxes are left alone. Once loaded, the contract label offers the annex (its question-arrow pointer)
// only there, and only for a gateway whose row names a contract and an annex.
TEST_F(DetalhesWeb, TheSystemsOwnProgramShowsTheHandedContractsNumbersBeforeTheGatewayRow)
{
    struct NomeDoPrograma {
        ~NomeDoPrograma() { SetExecutableName(QString()); }
    } nomeDoPrograma;
    const long gw = gatewayCompleto();
    const long semNumero = gatewayCompleto();
    portal(QStringLiteral("UPDATE CONTROLLERS SET CT_NumContratoQRN=0 WHERE CONTROLLERID=") + QString::number(semNumero));
    const long contrato512 = contrato(QStringLiteral("NUM_CONTRATO_CONT, NUM_ANEXO_CONT"), QStringLiteral("512, 7"));
    const long semLinha = contrato(QStringLiteral("NUM_CONTRATO_CONT, NUM_ANEXO_CONT"), QStringLiteral("600, 1"));
    business(QStringLiteral("DELETE FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + QString::number(semLinha));
    const QString nd = ComoLido(false, QString());
    const struct {
        const char* nome;
        const char* programa;
        long dono;
        long idContrato;
        bool negada;
        QString numero, anexo;
        bool oferecido = true;     // the contract label's pointer offers the annex once loaded
        bool semNumeroNaLinha = false; // the gateway's row names no contract number
    } casos[] = {
        {"the system's program", "QVR_Gestrix", 1, contrato512, false, "512", "007"},
        {"its file in another letter case", "qvr_gestrix", 1, contrato512, false, "512", "007"},
        {"the contract could not be read", "QVR_Gestrix", 1, contrato512, true, nd, nd},
        {"the contract is gone", "QVR_Gestrix", 1, semLinha, false, "0", "000"},
        {"a partner's login", "QVR_Gestrix", 3, contrato512, false, "", ""},
        {"no contract", "QVR_Gestrix", 1, 0, false, "", ""},
        {"a gateway whose row names no contract number", "QVR_Gestrix", 1, contrato512, false, "512", "007", false, true},
        {"another program", "Outro", 1, contrato512, false, "9", "9", false},
        // Named by nothing: the running file, this test program.
        {"the test program's own file", "", 1, contrato512, false, "9", "9", false},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        SetExecutableName(QLatin1String(k.programa));
        lngCodigoDonoSessao = k.dono;
        auto* f = Forms::get<frmDetalhesWeb>(QStringLiteral("frmDetalhesWeb"));
        ASSERT_NE(f, nullptr);
        // Each box holds what it is given as far as its length goes ("N.D. (não " in the contract's).
        QStringList esperados;
        for (QLineEdit* c : {f->txtNumContrato, f->txtNumAnexo, f->txtNumContratoFR, f->txtNumAnexoFR}) {
            c->setText(QStringLiteral("9"));
            esperados << (c == f->txtNumContrato || c == f->txtNumContratoFR ? k.numero : k.anexo).left(c->maxLength());
        }
        QStringList mostrados;
        AoEnviar naLeituraDoGateway(QStringLiteral("CT_NumContratoQRN, CT_NumAnexoQRN"), [&] {
            for (QLineEdit* c : {f->txtNumContrato, f->txtNumAnexo, f->txtNumContratoFR, f->txtNumAnexoFR})
                mostrados << c->text();
        });
        std::optional<LeituraNegadaNoComando> negada;
        if (k.negada)
            negada.emplace(cnLocal, QStringLiteral("NUM_CONTRATO_CONT, NUM_ANEXO_CONT FROM QVR_CONTRATOS"),
                           QStringList{QStringLiteral("QVR_CONTRATOS")});
        bool oferecido = false;
        mensagens::onNextModal(QStringLiteral("frmDetalhesWeb"), [&](QDialog* d) {
            auto* e = static_cast<frmDetalhesWeb*>(d);
            ASSERT_TRUE(espera([e] { return e->carregado(); }));
            oferecido = e->lblNumContrato->testAttribute(Qt::WA_SetCursor) && e->lblNumContrato->cursor().shape() == Qt::WhatsThisCursor;
            d->close();
        });
        ExibeFormDetalhesWeb(k.semNumeroNaLinha ? semNumero : gw, QString(), k.idContrato);
        Forms::unload(QStringLiteral("frmDetalhesWeb"));
        if (negada)
            EXPECT_TRUE(negada->recusou());
        EXPECT_EQ(mostrados, esperados);
        EXPECT_EQ(oferecido, k.oferecido);
        mensagens::clear();
    }
}

// The site contact's notes show as stored (CR LF, LF, a non-breaking space, a tab); what the user types
// is stored with them, and the other gateway keeps its own.
TEST_F(DetalhesWeb, TheContactNotesShowAsStoredAndKeepThemAroundWhatIsTyped)
{
    const QString obs = QStringLiteral("Portaria 24h\r\nchave\u00a0com\tzelador\nfim");
    const long id = gatewayCompleto(QStringLiteral("OBS_Contato"), SqlQuote(obs));
    const long vizinho = gatewayCompleto(QStringLiteral("OBS_Contato"), QStringLiteral("'do vizinho'"));
    QString mostrado;
    abre(id, [&](frmDetalhesWeb* f) {
        mostrado = Texto(f->txtObsContato);
        f->txtObsContato->moveCursor(QTextCursor::End);
        QTest::keyClicks(f->txtObsContato, QStringLiteral(" ok"));
        mensagens::queueAnswer(vbYes);
        f->cmdSalvar_Click();
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDetalhesWeb")));
    });
    EXPECT_EQ(mostrado, obs);
    const auto le = [&](long gw) {
        return valor(dbs.portal(), QStringLiteral("SELECT OBS_Contato FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(gw)).toString();
    };
    EXPECT_EQ(le(id), obs + QStringLiteral(" ok"));
    EXPECT_EQ(le(vizinho), QStringLiteral("do vizinho"));
}

TEST_F(DetalhesWeb, OperatorFromTheSimIsWrittenOnlyWhenValidAndDifferent)
{
    struct Caso {
        const char* operadora;   // SQL literal
        const char* sim;         // SQL literal
        int indice;              // -1: nothing selected
        QVariant gravado;        // OPERADORA after the opening
    };
    const Caso casos[] = {
        {"31", "'89551012345678'", 3, 31},
        {"NULL", "'89550512345678'", 2, 5},
        {"99", "'89550212345678'", 0, 2},
        {"2", "'89550212345678'", 0, 2},
        {"NULL", "'8955AB12345678'", 0, QVariant()},
        {"NULL", "NULL", 0, QVariant()},
        {"NULL", "'   '", -1, QVariant()},
    };
    // A gateway never opened: the operator written by an opening is only the opened gateway's.
    const long vizinho = gateway(QStringLiteral("CONTROLLERNAME, Operadora, SIM, Bloqueio, DeltaTempo, Programacao"),
                                 QStringLiteral("'Vizinho', 77, NULL, 0, 0, 0"));
    for (const Caso& c : casos) {
        const long id = gateway(QStringLiteral("CONTROLLERNAME, Operadora, SIM, Bloqueio, DeltaTempo, Programacao"),
                                QStringLiteral("'GW', ") + QLatin1String(c.operadora) + QStringLiteral(", ") +
                                    QLatin1String(c.sim) + QStringLiteral(", 0, 0, 0"));
        abre(id, [&](frmDetalhesWeb* f) { EXPECT_EQ(f->cboOperadora->currentIndex(), c.indice) << c.sim; });
        const QVariant v = valor(dbs.portal(), QStringLiteral("SELECT OPERADORA FROM CONTROLLERS WHERE CONTROLLERID=") +
                                                   QString::number(id));
        EXPECT_EQ(v.isNull(), c.gravado.isNull()) << c.sim;
        if (!c.gravado.isNull())
            EXPECT_EQ(v.toLongLong(), c.gravado.toLongLong()) << c.sim;
    }
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT OPERADORA FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(vizinho)), 77);
    EXPECT_TRUE(logDoDia().isEmpty()) << logDoDia().toStdString();
}

TEST_F(DetalhesWeb, BlockingShowsItsLowestBit)
{
    const std::pair<int, const char*> casos[] = {
        {0, "Nenhum"}, {2, "Pagamento atrasado"}, {6, "Pagamento atrasado"}, {12, "Demo encerrada"}};
    for (const auto& [bloqueio, texto] : casos) {
        const long id = gateway(QStringLiteral("CONTROLLERNAME, Bloqueio, DeltaTempo, Programacao"),
                                QStringLiteral("'GW', ") + QString::number(bloqueio) + QStringLiteral(", 0, 0"));
        abre(id, [&](frmDetalhesWeb* f) { EXPECT_EQ(f->cboBloqueio->currentText(), QString::fromUtf8(texto)); });
    }
    // A lowest bit beyond the list cannot be shown: the editor must not save over it.
    const long id = gateway(QStringLiteral("CONTROLLERNAME, Bloqueio, DeltaTempo, Programacao"), QStringLiteral("'GW', 16, 0, 0"));
    abre(id, [&](frmDetalhesWeb* f) { EXPECT_FALSE(f->cmdSalvar->isEnabled()); });
}

TEST_F(DetalhesWeb, SavesTheGatewayAndRecordsAChangedClockOffset)
{
    const long id = gatewayCompleto();
    const long p1 = ponto(QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, FILTRAPICOS, PREENCHEBURACOS, "
                                         "PREENCHEPASSADO, USAOCORRENCIAS, CODIGODONO"),
                          QString::number(id) + QStringLiteral(", 1, 'P1', 1, 1, 1, 1, 5"));
    const long p2 = ponto(QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, FILTRAPICOS, PREENCHEBURACOS, "
                                         "PREENCHEPASSADO, USAOCORRENCIAS, CODIGODONO"),
                          QString::number(id) + QStringLiteral(", 2, 'P2', 0, 0, 0, 0, 5"));
    // Unchanged offset: no occurrence; the owner "Não definida" goes to the gateway and its points.
    abre(id, [&](frmDetalhesWeb* f) {
        f->cboDona->setCurrentIndex(0);
        f->txtInstContato->setText(QStringLiteral("Bea O'Hara"));
        mensagens::queueAnswer(vbYes);
        f->cmdSalvar_Click();
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDetalhesWeb")));
    });
    EXPECT_EQ(conta5010(15), 0);
    EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT Contato_Local FROM CONTROLLERS WHERE CONTROLLERID=") +
                                      QString::number(id))
                  .toString(),
              "Bea O'Hara");
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM SUBSTATIONS WHERE CODIGODONO=0")), 2);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT CODIGODONO FROM CONTROLLERS WHERE CONTROLLERID=") +
                                      QString::number(id)),
              0);
    // Each point keeps its own flags (the second was never shown).
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT FILTRAPICOS+PREENCHEBURACOS+PREENCHEPASSADO+USAOCORRENCIAS "
                                                 "FROM SUBSTATIONS WHERE SUBSTATIONID=") + QString::number(p1)),
              4);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT FILTRAPICOS+PREENCHEBURACOS+PREENCHEPASSADO+USAOCORRENCIAS "
                                                 "FROM SUBSTATIONS WHERE SUBSTATIONID=") + QString::number(p2)),
              0);

    // Changed offset: DELTATEMPO written and occurrence 5010 with the new offset, owner and user.
    abre(id, [&](frmDetalhesWeb* f) {
        f->txtDeltaTempo->setText(QStringLiteral("-180"));
        f->Check2->setChecked(false); // edited flag of the first (current) point
        mensagens::queueAnswer(vbYes);
        f->cmdSalvar_Click();
    });
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT DeltaTempo FROM CONTROLLERS WHERE CONTROLLERID=") +
                                      QString::number(id)),
              -180);
    ASSERT_EQ(conta5010(15), 1);
    auto rs = dbs.portal().openRecordset(QStringLiteral("SELECT P1, P2, P3, P4 FROM OCORRENCIAS WHERE CodOcorrencia=5010"));
    EXPECT_EQ(rs->field(0).toString(), "-180");
    EXPECT_EQ(rs->field(1).toString(), "1");
    EXPECT_EQ(rs->field(2).toString(), "7");
    EXPECT_EQ(rs->field(3).toString(), "Operador");
    rs->close();
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT PREENCHEBURACOS FROM SUBSTATIONS WHERE SUBSTATIONID=") +
                                      QString::number(p1)),
              0);
}

// Every column of the gateway's row and of its points' rows, as text.
QString linhasDoGateway(db::Connection& c, long id)
{
    QStringList r;
    for (const QString& sql : {QStringLiteral("SELECT * FROM CONTROLLERS WHERE CONTROLLERID=%1"),
                               QStringLiteral("SELECT * FROM SUBSTATIONS WHERE CONTROLLERID=%1 ORDER BY SUBSTATIONID")}) {
        auto rs = c.openRecordset(sql.arg(id));
        for (; !rs->eof(); rs->moveNext())
            for (int i = 0; i < rs->fieldCount(); ++i)
                r << rs->field(i).name() + u'=' + (rs->field(i).isNull() ? QStringLiteral("<null>") : rs->field(i).toString());
        rs->close();
    }
    return r.join(u'\n');
}

// The point counts and the demonstration days typed key by key as numbers are written: "1.500" and
// "1.500,00" store 1500 (never 2 or 1,5); a fraction is refused by the box's caption and nothing is
// written (never 1500 rounded). What another workstation changed in the gateway meanwhile stays, and
// the neighbouring gateway is untouched.
TEST_F(DetalhesWeb, CountsAndDemonstrationDaysAreStoredWholeAndAFractionIsRefusedByName)
{
    const long id = gatewayCompleto();
    const long vizinho = gatewayCompleto();
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("portal"))));
    const struct {
        const char* caixa;
        const char* coluna;
        const char* campo;
    } caixas[] = {{"txtCTConc", "CT_Pts_Concessionaria", "Conc"}, {"txtCTSet", "CT_Pts_Setoriais", "Set"},
                  {"txtCTVirt", "CT_Pts_Virtuais", "Virt"},       {"txtCTCont", "CT_Pts_Controle", "Cont"},
                  {"txtCTUtil", "CT_Pts_Utilidades", "Util"},     {"txtCTMLivre", "CT_Pts_MercLivre", "M.Liv"},
                  {"txtDiasDemo", "CT_DiasDemo", "Dias de demonstração"}};
    const struct {
        const char* digitado;
        long numero;   // 0: refused
    } casos[] = {{"1.500", 1500}, {"1.500,00", 1500}, {"1500,5", 0}, {"12.5", 0}};
    for (const auto& cx : caixas) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(cx.caixa) + " <- " + c.digitado);
            ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET %1=7, NOMEALTERNATIVO='' WHERE CONTROLLERID=%2")
                                                 .arg(QLatin1String(cx.coluna))
                                                 .arg(id)));
            const QString antes = linhasDoGateway(dbs.portal(), id), vizinhoAntes = linhasDoGateway(dbs.portal(), vizinho);
            mensagens::clear();
            abre(id, [&](frmDetalhesWeb* f) {
                auto* caixa = f->findChild<QLineEdit*>(QLatin1String(cx.caixa));
                ASSERT_NE(caixa, nullptr);
                f->chkDemo->setChecked(true);
                ASSERT_TRUE(caixa->isEnabled());
                ASSERT_TRUE(estacao.execute(QStringLiteral("UPDATE CONTROLLERS SET NOMEALTERNATIVO='Outra' WHERE CONTROLLERID=%1").arg(id)));
                DigitaNaCaixa(caixa, QString::fromUtf8(c.digitado));
                if (c.numero != 0) {
                    mensagens::queueAnswer(vbYes);
                    QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
                    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDetalhesWeb")));
                    return;
                }
                QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
                EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmDetalhesWeb")));
                ASSERT_EQ(mensagens::shown().size(), 1);
                EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Valor inválido no campo %1 !!!\r\nInforme um número inteiro.")
                                                        .arg(QString::fromUtf8(cx.campo)));
            });
            auto lida = estacao.openRecordsetWhole(
                QStringLiteral("SELECT %1, NOMEALTERNATIVO FROM CONTROLLERS WHERE CONTROLLERID=%2").arg(QLatin1String(cx.coluna)).arg(id));
            ASSERT_FALSE(lida->eof());
            EXPECT_EQ(lida->field(1).toString(), QStringLiteral("Outra"));
            if (c.numero == 0)
                EXPECT_EQ(linhasDoGateway(dbs.portal(), id), QString(antes).replace(QStringLiteral("NOMEALTERNATIVO=\n"),
                                                                                   QStringLiteral("NOMEALTERNATIVO=Outra\n")));
            else
                EXPECT_EQ(lida->field(0).toString(), QString::number(c.numero));
            EXPECT_EQ(linhasDoGateway(dbs.portal(), vizinho), vizinhoAntes);
        }
    }
}

// The clock offset, the customer's contract and annex numbers and the contract dates typed key by key
// and saved: what does not read is refused by the box's caption, leaving the box as typed, and the
// gateway row (and its neighbour) stays as stored, never taking 0, the text's leading digits or
// 01/01/1900; what reads is stored as typed, a day whose midnight the clocks skipped included.
TEST_F(DetalhesWeb, OffsetContractNumbersAndDatesThatDoNotReadAreRefusedByName)
{
    const long id = gatewayCompleto();
    const long vizinho = gatewayCompleto();
    const struct {
        const char* caixa;
        const char* digitado;
        const char* recusa;   // nullptr: stored
        const char* coluna;
        const char* gravado;
    } casos[] = {
        {"txtDeltaTempo", "-18O", "Valor inválido no campo Delta Tempo !!!\r\nInforme um número inteiro.", nullptr, nullptr},
        {"txtDeltaTempo", "1e3", "Valor inválido no campo Delta Tempo !!!\r\nInforme um número inteiro.", nullptr, nullptr},
        {"txtDeltaTempo", "-180", nullptr, "DeltaTempo", "-180"},
        {"txtNumContratoFR", "A-4411", "Valor inválido no campo Contrato !!!\r\nInforme um número inteiro.", nullptr, nullptr},
        {"txtNumContratoFR", "4411/2", "Valor inválido no campo Contrato !!!\r\nInforme um número inteiro.", nullptr, nullptr},
        {"txtNumContratoFR", "4.411", nullptr, "CT_NumContratoCLI", "4411"},
        {"txtNumAnexoFR", "(2)", "Valor inválido no campo Anexo !!!\r\nInforme um número inteiro.", nullptr, nullptr},
        {"txtCTInicio", "31/02/2027", "Data inválida no campo Data Início !!!", nullptr, nullptr},
        {"txtCTFinal", "15/13/2026", "Data inválida no campo Data Final !!!", nullptr, nullptr},
        {"txtCTFinal", "3O/06/2026", "Data inválida no campo Data Final !!!", nullptr, nullptr},
        {"txtCTInicio", "15/10/2017", nullptr, "CT_DataInicio", "2017-10-15 00:00:00"},
        // An emptied date is no date; a box left as the load showed it (a date of 2000 or before is not
        // shown) keeps the stored date.
        {"txtCTInicio", "", nullptr, "CT_DataInicio", "1900-01-01 00:00:00"},
        {"txtCTFinal", "", nullptr, "CT_DataFinal", "2000-05-05 00:00:00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.caixa) + " <- " + c.digitado);
        const QString antes = linhasDoGateway(dbs.portal(), id), vizinhoAntes = linhasDoGateway(dbs.portal(), vizinho);
        mensagens::clear();
        abre(id, [&](frmDetalhesWeb* f) {
            auto* caixa = f->findChild<QLineEdit*>(QLatin1String(c.caixa));
            ASSERT_NE(caixa, nullptr);
            DigitaNaCaixa(caixa, QString::fromUtf8(c.digitado));
            if (!c.recusa) {
                mensagens::queueAnswer(vbYes);
                QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
                EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDetalhesWeb"))) << mensagens::last().prompt.toStdString();
                return;
            }
            QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
            EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmDetalhesWeb")));
            ASSERT_EQ(mensagens::shown().size(), 1) << mensagens::last().prompt.toStdString();
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.recusa));
            EXPECT_EQ(caixa->text(), QString::fromUtf8(c.digitado));
            EXPECT_EQ(f->focusWidget(), caixa);
        });
        if (c.recusa) {
            EXPECT_EQ(linhasDoGateway(dbs.portal(), id), antes);
        } else {
            auto lida = dbs.portal().openRecordsetWhole(
                QStringLiteral("SELECT %1 FROM CONTROLLERS WHERE CONTROLLERID=%2").arg(QLatin1String(c.coluna)).arg(id));
            ASSERT_FALSE(lida->eof());
            const QVariant v = lida->field(0).value();
            EXPECT_EQ(v.typeId() == QMetaType::QDateTime ? rt::Format(v.toDateTime(), u"yyyy-mm-dd hh:nn:ss") : v.toString(),
                      QLatin1String(c.gravado));
        }
        EXPECT_EQ(linhasDoGateway(dbs.portal(), vizinho), vizinhoAntes);
    }
}

// The notes take what their column holds: typed or pasted beyond it, the box keeps the first 255
// characters and the gateway is saved with them, not refused whole by the portal.
TEST_F(DetalhesWeb, TheContactNotesTakeNoMoreThanTheirColumnHolds)
{
    const long id = gatewayCompleto();
    const long vizinho = gatewayCompleto(QStringLiteral("OBS_Contato"), QStringLiteral("'do vizinho'"));
    const QString vizinhoAntes = linhasDoGateway(dbs.portal(), vizinho);
    const QString longo = QString(250, u'a') + QStringLiteral("bcdefghij");
    abre(id, [&](frmDetalhesWeb* f) {
        f->txtObsContato->insertPlainText(longo);
        EXPECT_EQ(Texto(f->txtObsContato), longo.left(255));
        QTest::keyClicks(f->txtObsContato, QStringLiteral("xyz"));
        EXPECT_EQ(Texto(f->txtObsContato), longo.left(255));
        mensagens::queueAnswer(vbYes);
        f->cmdSalvar_Click();
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDetalhesWeb")));
    });
    EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT OBS_Contato FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(id)).toString(),
              longo.left(255));
    EXPECT_EQ(linhasDoGateway(dbs.portal(), vizinho), vizinhoAntes);
}

// A name typed into the state or city box is taken only as the entry it names: a state typed in takes
// its own cities (none chosen yet), and a name the list does not hold is no choice, refused by the rule
// of its box with nothing written, never the code of the entry still chosen behind the typed name.
TEST_F(DetalhesWeb, ATypedStateOrCityIsTakenOnlyAsTheEntryItNames)
{
    const struct {
        const char* lista;
        const char* digitado;
        const char* recusa;  // the message of the refusal; empty: saved
        long long cidade;    // Cidade stored afterwards
    } casos[] = {
        {"cmbInsCidade", "Xique-Xique", "Escolha uma Cidade para salvar o registro.", 3509502},
        {"cmbInsCidade", "Sao Paulo", "", 3550308},
        {"cmbInsCidade", "campinas", "", 3509502},
        {"cmbInsUF", "rio de janeiro", "Escolha uma Cidade para salvar o registro.", 3509502},
        {"cmbInsUF", "Narnia", "Escolha um Estado para salvar o registro.", 3509502},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.digitado);
        const long id = gatewayCompleto();
        const long vizinho = gatewayCompleto();
        const QString antes = linhasDoGateway(dbs.portal(), id), vizinhoAntes = linhasDoGateway(dbs.portal(), vizinho);
        abre(id, [&](frmDetalhesWeb* f) {
            auto* lista = f->findChild<QComboBox*>(QLatin1String(k.lista));
            ASSERT_NE(lista, nullptr);
            lista->setFocus();
            lista->lineEdit()->selectAll();
            QTest::keyClicks(lista->lineEdit(), QString::fromUtf8(k.digitado));
            f->txtInstContato->setFocus();
            mensagens::clear();
            mensagens::queueAnswer(vbYes);
            f->cmdSalvar_Click();
            if (*k.recusa) {
                ASSERT_FALSE(mensagens::shown().isEmpty());
                EXPECT_EQ(mensagens::shown().first().prompt, QString::fromUtf8(k.recusa));
                EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmDetalhesWeb")));
                mensagens::clear();
            } else {
                EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDetalhesWeb")));
            }
        });
        if (*k.recusa)
            EXPECT_EQ(linhasDoGateway(dbs.portal(), id), antes);
        EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT Cidade FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(id)).toLongLong(), k.cidade);
        EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT Estado FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(id)).toLongLong(), 35);
        EXPECT_EQ(linhasDoGateway(dbs.portal(), vizinho), vizinhoAntes);
    }
}

TEST_F(DetalhesWeb, AnUntouchedSaveChangesNoStoredValue)
{
    // Values the editor cannot show whole: blocking with two bits, an operator and an owner its lists
    // do not hold, a Sigfox type with its sync date (known, or unknown to the table), contract dates
    // the boxes leave empty, a point plan without a value and a logo the list does not hold.
    const QString colunas = QStringLiteral(
        "CONTROLLERNAME, NOMEALTERNATIVO, SERIALNUMBER, Operadora, SIM, Linha_Tel_Gat, NUMEROTELEFONE, "
        "ControllerVersion, Bloqueio, DeltaTempo, Programacao, Ende_Instalacao, Endereco_Numero, CEP, Estado, "
        "Cidade, Contato_Local, Telefone_Contato, Email_Contato, OBS_Contato, CODIGODONO, CT_Empresa, "
        "CT_DataInicio, CT_DataFinal, CT_NumContratoQRN, CT_NumAnexoQRN, CT_NumContratoCLI, CT_NumAnexoCLI, "
        "CT_DiasDemo, CT_TipoContratoFR, SIGFOX_CFG_CONTRATO, SIGFOX_CFG_SYNC, PERDATOTAL, NumSerie, MACAddress, "
        "Versao, CT_Pts_Concessionaria, CT_Pts_Setoriais, CT_Pts_Virtuais, CT_Pts_Controle, CT_Pts_Utilidades, "
        "CT_Pts_MercLivre");
    const auto novo = [&](const char* sigfox, const char* inicio) {
        return gateway(colunas,
                       QStringLiteral("'GW Leste', 'Loja', 16, 7, NULL, '11987654321', '0', '3300', 3, 0, 1, 'Rua Um', "
                                      "'12', '01001-000', 35, 3509502, 'Ana', '(11) 3333-4444', 'ana@x.com', 'obs', 9, "
                                      "'Cliente', %1, '1999-05-05 10:30:00', 512, 7, 3, 1, 30, 1, '%2', "
                                      "'2024-01-02 03:04:05', 0, 'NS-9', 'AA:BB', 'v3', 1, 2, 0, 0, 0, 0")
                           .arg(QLatin1String(inicio), QLatin1String(sigfox)));
    };
    const long conhecido = novo("PREMIUM", "NULL");
    const long desconhecido = novo("ANTIGO", "'2001-02-03 08:00:00'");
    for (const long id : {conhecido, desconhecido})
        for (int i = 1; i <= 2; ++i)
            ponto(QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, PLANOCONTRATADO, CODIGOFRANQUIA, "
                                 "FILTRAPICOS, PREENCHEBURACOS, PREENCHEPASSADO, USAOCORRENCIAS, CODIGODONO"),
                  QStringLiteral("%1, %2, 'P%2', NULL, 77, 1, 0, 1, 0, 9").arg(id).arg(i));
    const long vizinho = gatewayCompleto();
    ponto(QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, CODIGODONO"),
          QString::number(vizinho) + QStringLiteral(", 1, 'Vizinho', 5"));

    const std::pair<const char*, long> usuarios[] = {
        {"all rights", 65535},
        {"without right 12", 65535 & ~(1L << dirContratosClientes)},
        {"right 12 only", 1L << dirContratosClientes},
    };
    for (const auto& [quem, direitos] : usuarios) {
        for (const long id : {conhecido, desconhecido}) {
            SCOPED_TRACE(std::string(quem) + (id == conhecido ? ", known Sigfox type" : ", unknown Sigfox type"));
            lngDireitosUsuario = direitos;
            const QString antes = linhasDoGateway(dbs.portal(), id);
            const QString vizinhoAntes = linhasDoGateway(dbs.portal(), vizinho);
            abre(id, [&](frmDetalhesWeb* f) {
                EXPECT_EQ(f->cboBloqueio->currentText(), "Bloquear dados");
                EXPECT_EQ(f->cboDona->currentIndex(), 0);
                EXPECT_EQ(f->chkIsSigfox->isChecked(), id == conhecido);
                ASSERT_TRUE(f->cmdSalvar->isEnabled());
                mensagens::queueAnswer(vbYes);
                f->cmdSalvar_Click();
                EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDetalhesWeb")));
            });
            EXPECT_EQ(linhasDoGateway(dbs.portal(), id).toStdString(), antes.toStdString());
            EXPECT_EQ(linhasDoGateway(dbs.portal(), vizinho), vizinhoAntes);
        }
    }
    EXPECT_TRUE(logDoDia().isEmpty()) << logDoDia().toStdString();
}

// The users' clocks went forward at midnight on 17/10/2010 and 04/11/2018 (the tests run in their
// zone). Contract dates on such days open in their boxes and an untouched save keeps them; a date typed
// on such a day stays in its box when the user leaves it and is stored as typed. The neighbouring
// gateway stays as it was. (What else an untouched save writes is the untouched-save test's.)
TEST_F(DetalhesWeb, ContractDatesOnTheDaysTheClocksWentForwardOpenKeepAndStore)
{
    const long id = gatewayCompleto();
    const long vizinho = gatewayCompleto();
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET CT_DataInicio='2018-11-04 00:00:00', "
                                                    "CT_DataFinal='2010-10-17 00:00:00' WHERE CONTROLLERID=%1").arg(id)));
    const QString vizinhoAntes = linhasDoGateway(dbs.portal(), vizinho);
    auto datas = [&] {
        auto rs = dbs.portal().openRecordset(QStringLiteral("SELECT CT_DataInicio, CT_DataFinal FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(id));
        return rs->eof() ? std::pair<QDateTime, QDateTime>() : std::pair(rs->field(0).toDateTime(), rs->field(1).toDateTime());
    };
    abre(id, [&](frmDetalhesWeb* f) {
        EXPECT_EQ(f->txtCTInicio->text(), "04/11/2018");
        EXPECT_EQ(f->txtCTFinal->text(), "17/10/2010");
        ASSERT_TRUE(f->cmdSalvar->isEnabled());
        mensagens::queueAnswer(vbYes);
        f->cmdSalvar_Click();
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDetalhesWeb")));
    });
    EXPECT_EQ(datas(), std::pair(rt::DataHora(QDate(2018, 11, 4)), rt::DataHora(QDate(2010, 10, 17))));
    abre(id, [&](frmDetalhesWeb* f) {
        f->txtCTInicio->setText(QStringLiteral("17/10/2010"));
        f->SaiCaixa(f->txtCTInicio);
        EXPECT_EQ(f->txtCTInicio->text(), "17/10/2010");
        f->txtCTFinal->setText(QStringLiteral("04/11/2018"));
        f->SaiCaixa(f->txtCTFinal);
        EXPECT_EQ(f->txtCTFinal->text(), "04/11/2018");
        mensagens::queueAnswer(vbYes);
        f->cmdSalvar_Click();
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDetalhesWeb")));
    });
    EXPECT_EQ(datas(), std::pair(rt::DataHora(QDate(2010, 10, 17)), rt::DataHora(QDate(2018, 11, 4))));
    EXPECT_EQ(linhasDoGateway(dbs.portal(), vizinho), vizinhoAntes);
    EXPECT_TRUE(logDoDia().isEmpty()) << logDoDia().toStdString();
}

// The opening stores the operator it derives from the SIM card; a save that leaves the list as shown
// keeps that code, not the one the row held before the opening.
TEST_F(DetalhesWeb, AnUntouchedSaveKeepsTheOperatorDerivedAtTheOpening)
{
    struct Caso {
        const char* operadora;   // SQL literal, before the opening
        const char* sim;         // SQL literal
        long derivado;
        const char* mostrado;
    };
    const Caso casos[] = {
        {"99", "'89550512345678'", 5, "Claro"},
        {"99", "'89550212345678'", 2, "Não definida"},
        {"NULL", "'89550212345678'", 2, "Não definida"},
    };
    // Never opened: its code, which its SIM would change, stays.
    const long vizinho = gatewayCompleto();
    portal(QStringLiteral("UPDATE CONTROLLERS SET Operadora=99, SIM='89550512345678' WHERE CONTROLLERID=%1").arg(vizinho));
    const QString vizinhoAntes = linhasDoGateway(dbs.portal(), vizinho);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.operadora) + " / " + c.sim);
        const long id = gatewayCompleto();
        // Every column the save writes holds what the boxes show, so the row must read the same after.
        portal(QStringLiteral("UPDATE CONTROLLERS SET Operadora=%1, SIM=%2, NumSerie='NS-1', MACAddress='AA:BB', "
                              "Versao='v3', OBS_Contato='obs', CT_Empresa='Cliente', NUMEROTELEFONE=1133334444 "
                              "WHERE CONTROLLERID=%3")
                   .arg(QLatin1String(c.operadora), QLatin1String(c.sim))
                   .arg(id));
        QString aberto;
        abre(id, [&](frmDetalhesWeb* f) {
            EXPECT_EQ(f->cboOperadora->currentText(), QString::fromUtf8(c.mostrado));
            aberto = linhasDoGateway(dbs.portal(), id);
            mensagens::queueAnswer(vbYes);
            f->cmdSalvar_Click();
            EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDetalhesWeb")));
        });
        EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT OPERADORA FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(id)),
                  c.derivado);
        EXPECT_EQ(linhasDoGateway(dbs.portal(), id).toStdString(), aberto.toStdString());
    }
    EXPECT_EQ(linhasDoGateway(dbs.portal(), vizinho), vizinhoAntes);
    EXPECT_TRUE(logDoDia().isEmpty()) << logDoDia().toStdString();
}

// A logo code above 32767 (a franchise's code, an INT) is written as it is, never wrapped into another.
TEST_F(DetalhesWeb, ALogoCodeAbove32767IsWrittenAsItIs)
{
    portal(QStringLiteral("INSERT INTO Franquias (CodigoFranquia, NomeFranquia, USAGESTRIX) VALUES (40000, 'Larga', 1)"));
    const long id = gatewayCompleto();
    const long p = ponto(QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, CODIGOFRANQUIA"), QString::number(id) + QStringLiteral(", 1, 'P1', 2"));
    const long p2 = ponto(QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, CODIGOFRANQUIA"), QString::number(id) + QStringLiteral(", 2, 'P2', 5"));
    abre(id, [&](frmDetalhesWeb* f) {
        f->grid()->setRegistroAtual(0);
        ASSERT_EQ(f->pontoAtual(), p);
        f->cboLogotipo->setCurrentIndex(f->cboLogotipo->findText(QStringLiteral("Larga")));
        f->pctSalvaLogo_Click();
    });
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT CODIGOFRANQUIA FROM SUBSTATIONS WHERE SUBSTATIONID=%1").arg(p)), 40000);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT CODIGOFRANQUIA FROM SUBSTATIONS WHERE SUBSTATIONID=%1").arg(p2)), 5);
}

// The phone a gateway's row holds as text (NumeroTelefone, VARCHAR(20)) is shown as stored when the line
// is blank: digits, the widest number the column takes, letters; nothing for 0, blanks or Null.
TEST_F(DetalhesWeb, TheStoredPhoneIsShownAsTheColumnHoldsIt)
{
    const long id = gatewayCompleto();
    const struct {
        const char* numero; // nullptr: Null
        const char* mostrado;
    } casos[] = {{"1133334444", "1133334444"}, {"99999999999999999999", "99999999999999999999"}, {"(11) 3333", "(11) 3333"},
                 {"0", ""}, {"   ", ""}, {nullptr, ""}};
    for (const auto& c : casos) {
        portal(QStringLiteral("UPDATE CONTROLLERS SET Linha_Tel_Gat='', NumeroTelefone=")
               + (c.numero ? SqlQuote(QString::fromLatin1(c.numero)) : QStringLiteral("NULL")) + QStringLiteral(" WHERE CONTROLLERID=")
               + QString::number(id));
        abre(id, [&](frmDetalhesWeb* f) { EXPECT_EQ(f->txtNumTelefone->text(), QString::fromLatin1(c.mostrado)) << (c.numero ? c.numero : "Null"); });
    }
}

TEST_F(DetalhesWeb, ChosenEntriesWriteWhatTheyStandFor)
{
    const long id = gatewayCompleto();
    portal(QStringLiteral("UPDATE CONTROLLERS SET Bloqueio=3, Operadora=7, SIM=NULL, CODIGODONO=9, "
                          "SIGFOX_CFG_CONTRATO='PREMIUM', SIGFOX_CFG_SYNC='2024-01-02 03:04:05' WHERE CONTROLLERID=")
           + QString::number(id));
    const long p = ponto(QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, CODIGODONO, PLANOCONTRATADO, "
                                        "CODIGOFRANQUIA"),
                         QString::number(id) + QStringLiteral(", 1, 'P1', 9, NULL, 77"));
    const long p2 = ponto(QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, CODIGODONO, PLANOCONTRATADO, "
                                         "CODIGOFRANQUIA"),
                          QString::number(id) + QStringLiteral(", 2, 'P2', 9, 3, 5"));
    // Another Sigfox type: stored as the table writes it, its sync date kept.
    abre(id, [&](frmDetalhesWeb* f) {
        f->cmbSigfoxContrato->setCurrentIndex(1);
        mensagens::queueAnswer(vbYes);
        f->cmdSalvar_Click();
    });
    EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT SIGFOX_CFG_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(id))
                  .toString(),
              "Basico");
    EXPECT_FALSE(valor(dbs.portal(), QStringLiteral("SELECT SIGFOX_CFG_SYNC FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(id))
                     .isNull());
    // The logo of the point shown last is written only when changed there.
    abre(id, [&](frmDetalhesWeb* f) {
        f->grid()->setRegistroAtual(1);
        ASSERT_EQ(f->pontoAtual(), p2);
        f->grid()->setRegistroAtual(0);
        ASSERT_EQ(f->pontoAtual(), p);
        mensagens::queueAnswer(vbYes);
        f->cmdSalvar_Click();
    });
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT CODIGOFRANQUIA FROM SUBSTATIONS WHERE SUBSTATIONID=%1").arg(p)), 77);
    abre(id, [&](frmDetalhesWeb* f) {
        f->grid()->setRegistroAtual(1);
        f->cboLogotipo->setCurrentIndex(f->cboLogotipo->findText(QStringLiteral("Norte")));
        mensagens::queueAnswer(vbYes);
        f->cmdSalvar_Click();
    });
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT CODIGOFRANQUIA FROM SUBSTATIONS WHERE SUBSTATIONID=%1").arg(p2)), 2);
    abre(id, [&](frmDetalhesWeb* f) {
        f->cboBloqueio->setCurrentIndex(3);
        f->cboOperadora->setCurrentIndex(4);
        f->cboDona->setCurrentIndex(1);
        f->chkIsSigfox->setChecked(false);
        f->cboPlano->setCurrentIndex(1);
        f->txtNumTelefone->setText(QStringLiteral("11987654321"));
        mensagens::queueAnswer(vbYes);
        f->cmdSalvar_Click();
    });
    auto rs = dbs.portal().openRecordset(
        QStringLiteral("SELECT Bloqueio, Operadora, CODIGODONO, SIGFOX_CFG_CONTRATO, SIGFOX_CFG_SYNC, Linha_Tel_Gat, "
                       "NUMEROTELEFONE FROM CONTROLLERS WHERE CONTROLLERID=")
        + QString::number(id));
    EXPECT_EQ(rs->field(0).toLong(), 4);
    EXPECT_EQ(rs->field(1).toLong(), 10);
    EXPECT_EQ(rs->field(2).toLong(), 2);
    EXPECT_EQ(rs->field(3).toString(), "");
    EXPECT_TRUE(rs->field(4).isNull());
    EXPECT_EQ(rs->field(5).toString(), "11987654321");
    EXPECT_EQ(rs->field(6).toLong(), 0);
    rs->close();
    // The owner goes to the points; the changed plan is saved, the logo left as shown is not.
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT CODIGODONO FROM SUBSTATIONS WHERE SUBSTATIONID=%1").arg(p)), 2);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT PLANOCONTRATADO FROM SUBSTATIONS WHERE SUBSTATIONID=%1").arg(p)), 3);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT CODIGOFRANQUIA FROM SUBSTATIONS WHERE SUBSTATIONID=%1").arg(p)), 77);
}

TEST_F(DetalhesWeb, RefusedSiteOrNoAnswerWritesNothingAndKeepsTheEditor)
{
    const long id = gatewayCompleto();
    abre(id, [&](frmDetalhesWeb* f) {
        f->txtInsCEP->setText(QStringLiteral("01001000"));
        f->cmdSalvar_Click();
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O CEP não é válido"));
        EXPECT_EQ(mensagens::last().title, QString::fromUtf8("Campos Obrigatórios"));
        EXPECT_EQ(QApplication::focusWidget(), f->txtInsCEP);
        f->txtInsCEP->setText(QStringLiteral("01001-000"));
        // The blank state leaves only the blank municipality, and the save stops at the municipality.
        f->cmbInsUF->setCurrentIndex(0);
        emit f->cmbInsUF->activated(0);
        EXPECT_EQ(f->cmbInsCidade->count(), 1);
        f->cmdSalvar_Click();
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Escolha uma Cidade para salvar o registro."));
        EXPECT_EQ(QApplication::focusWidget(), f->cmbInsCidade);
        f->cmbInsUF->setCurrentIndex(1);
        emit f->cmbInsUF->activated(1);
        f->cmbInsCidade->setCurrentIndex(1);
        f->txtNomeAlternativo->setText(QStringLiteral("Novo nome"));
        mensagens::queueAnswer(vbNo);
        f->cmdSalvar_Click();
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Deseja realmente salvar as alterações?"));
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmDetalhesWeb")));
        EXPECT_EQ(f->txtNomeAlternativo->text(), "Novo nome");
    });
    EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT NOMEALTERNATIVO FROM CONTROLLERS WHERE CONTROLLERID=") +
                                      QString::number(id))
                  .toString(),
              "");
}

TEST_F(DetalhesWeb, FailedSaveTellsTheUserKeepsTheEditorAndRecordsNoOccurrence)
{
    const long id = gatewayCompleto();
    abre(id, [&](frmDetalhesWeb* f) {
        f->txtDeltaTempo->setText(QStringLiteral("60"));
        tiraPortal(Queda::Fechada);
        mensagens::queueAnswer(vbYes);
        f->cmdSalvar_Click();
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmDetalhesWeb")));
        EXPECT_EQ(mensagens::last().style & 48, vbCritical);
        devolvePortal();
    });
    EXPECT_EQ(conta5010(15), 0);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmDetalhesWeb.cmdSalvar_Click - Erro: ")));
    EXPECT_EQ(conta(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web")), 0);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT DeltaTempo FROM CONTROLLERS WHERE CONTROLLERID=") +
                                      QString::number(id)),
              0);
}

// Another workstation deleted the gateway while the editor was open: the save writes nothing (no row
// made again, no point, no clock-offset occurrence) and says so; the editor stays open.
TEST_F(DetalhesWeb, AGatewayDeletedMeanwhileGetsNothingWritten)
{
    const long id = gatewayCompleto();
    const long p = ponto(QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, CODIGODONO, FILTRAPICOS"),
                         QString::number(id) + QStringLiteral(", 1, 'P1', 5, 0"));
    abre(id, [&](frmDetalhesWeb* f) {
        portal(QStringLiteral("DELETE FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(id));
        f->txtDeltaTempo->setText(QStringLiteral("-180"));
        f->Check1->setChecked(true);
        f->cboDona->setCurrentIndex(2);
        mensagens::queueAnswer(vbYes);
        f->cmdSalvar_Click();
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmDetalhesWeb")));
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Este gateway foi excluído por outro usuário: nada foi gravado."));
    });
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(id)), 0);
    EXPECT_EQ(conta5010(15), 0);
    EXPECT_EQ(conta(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web")), 0);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT FILTRAPICOS FROM SUBSTATIONS WHERE SUBSTATIONID=%1").arg(p)), 0);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT CODIGODONO FROM SUBSTATIONS WHERE SUBSTATIONID=%1").arg(p)), 5);
}

// A point's flags go to the point only where this user changed them: the flag another workstation set
// meanwhile, on this point or another, stays. The points' owner is the gateway's at every save: one
// another workstation gave the points alone goes back to the gateway's.
TEST_F(DetalhesWeb, APointKeepsTheFlagsAndOwnerThisUserLeftAlone)
{
    const long id = gatewayCompleto();
    const QString colunas = QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, CODIGODONO, FILTRAPICOS, PREENCHEBURACOS, "
                                           "PREENCHEPASSADO, USAOCORRENCIAS");
    const long p1 = ponto(colunas, QString::number(id) + QStringLiteral(", 1, 'P1', 5, 0, 0, 0, 0"));
    const long p2 = ponto(colunas, QString::number(id) + QStringLiteral(", 2, 'P2', 5, 0, 0, 0, 0"));
    abre(id, [&](frmDetalhesWeb* f) {
        ASSERT_EQ(f->pontoAtual(), p1);
        portal(QStringLiteral("UPDATE SUBSTATIONS SET FILTRAPICOS=1, CODIGODONO=9 WHERE CONTROLLERID=%1").arg(id));
        f->Check2->setChecked(true);
        mensagens::queueAnswer(vbYes);
        f->cmdSalvar_Click();
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDetalhesWeb")));
    });
    const auto flags = [&](long p) {
        return valor(dbs.portal(), QStringLiteral("SELECT FILTRAPICOS*1000 + PREENCHEBURACOS*100 + PREENCHEPASSADO*10 + USAOCORRENCIAS "
                                                  "FROM SUBSTATIONS WHERE SUBSTATIONID=%1")
                                       .arg(p))
            .toLongLong();
    };
    EXPECT_EQ(flags(p1), 1100);
    EXPECT_EQ(flags(p2), 1000);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM SUBSTATIONS WHERE CODIGODONO=5")), 2);
}

// The gateway row, the clock-offset occurrence and the points' owner are one portal transaction: when
// the portal refuses the points' owner, nothing of the save stays (the gateway keeps its owner, no
// occurrence) and the user is told; saved again once the portal takes it, all of it goes, the points
// with the gateway's new owner. The neighbouring gateway's point stays as it was.
TEST_F(DetalhesWeb, TheGatewayItsPointsOwnerAndTheOccurrenceAreSavedTogetherOrNotAtAll)
{
    const long id = gatewayCompleto();
    const QString colunas = QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, CODIGODONO");
    ponto(colunas, QString::number(id) + QStringLiteral(", 1, 'P1', 5"));
    ponto(colunas, QString::number(id) + QStringLiteral(", 2, 'P2', 5"));
    const long vizinho = gatewayCompleto();
    ponto(colunas, QString::number(vizinho) + QStringLiteral(", 1, 'Vizinho', 5"));
    const QString vizinhoAntes = linhasDoGateway(dbs.portal(), vizinho);
    const QString antes = linhasDoGateway(dbs.portal(), id);
    const QString arquivo = QDir(dbs.folder()).filePath(QStringLiteral("portal.db"));
    ExecutaNoArquivo(arquivo, GatilhoRecusa(QStringLiteral("UPDATE"), QStringLiteral("SUBSTATIONS"),
                                            QStringLiteral("NEW.CODIGODONO IS NOT OLD.CODIGODONO")));
    abre(id, [&](frmDetalhesWeb* f) {
        f->cboDona->setCurrentIndex(1);   // "Norte", code 2
        f->txtDeltaTempo->setText(QStringLiteral("-180"));
        mensagens::queueAnswer(vbYes);
        f->cmdSalvar_Click();
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmDetalhesWeb")));
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Não foi possível salvar as alterações do gateway no portal.")))
            << mensagens::last().prompt.toStdString();
        EXPECT_EQ(linhasDoGateway(dbs.portal(), id), antes);
        EXPECT_EQ(conta5010(15), 0);
        // The portal takes it now: the same save, again.
        ExecutaNoArquivo(arquivo, QStringLiteral("DROP TRIGGER recusa"));
        mensagens::queueAnswer(vbYes);
        f->cmdSalvar_Click();
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDetalhesWeb")));
    });
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT CODIGODONO FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(id)), 2);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM SUBSTATIONS WHERE CONTROLLERID=%1 AND CODIGODONO=2").arg(id)), 2);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT DeltaTempo FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(id)), -180);
    EXPECT_EQ(conta5010(15), 1);
    EXPECT_EQ(linhasDoGateway(dbs.portal(), vizinho), vizinhoAntes);
}

TEST_F(DetalhesWeb, AFailedLoadDisablesTheSave)
{
    // A Null clock offset cannot be read: the editor must not save its empty boxes over the row.
    const long id = gateway(QStringLiteral("CONTROLLERNAME, Bloqueio, DeltaTempo, Programacao, Ende_Instalacao"),
                            QStringLiteral("'GW', 0, NULL, 0, 'Rua Um'"));
    abre(id, [&](frmDetalhesWeb* f) {
        EXPECT_FALSE(f->cmdSalvar->isEnabled());
        EXPECT_EQ(mensagens::last().style & 48, vbExclamation);
    });
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("BuscaCadGW - Erro: ")));
}

// The save reached all the same after a failed load writes nothing and tells why; the button being
// disabled is not the only guard.
// The Sigfox types or the logos' franchises that could not be read as the editor opens: a type cannot
// be shown, so the gateway is not read whole and nothing of it is saved (the user is told); a logo list
// unread writes no logo from its icon. The stored row stays as it was.
TEST_F(DetalhesWeb, SigfoxTypesOrLogosThatCouldNotBeReadWriteNothing)
{
    const long id = gatewayCompleto();
    ponto(QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, CODIGOFRANQUIA"), QString::number(id) + QStringLiteral(", 1, 'P1', 2"));
    const QString antes = despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS"));
    const QString pontos = despejo(dbs.portal(), QStringLiteral("SELECT * FROM SUBSTATIONS ORDER BY SUBSTATIONID"));
    {
        mensagens::clear();
        LeituraNegadaNoComando negada(cnWeb, QStringLiteral("TbSigfoxCfg"), {QStringLiteral("TbSigfoxCfg")});
        abre(id, [&](frmDetalhesWeb* f) {
            EXPECT_TRUE(negada.recusou());
            EXPECT_FALSE(f->cmdSalvar->isEnabled());
            EXPECT_TRUE(LeituraIncompleta(f));
            ASSERT_FALSE(mensagens::shown().isEmpty());
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível ler todos os dados do gateway no portal. "
                                                                  "Os dados podem ser consultados, mas não serão salvos."));
            f->txtCliente->setText(QStringLiteral("Outro"));
            mensagens::clear();
            mensagens::queueAnswer(vbYes);
            f->cmdSalvar_Click();
        });
    }
    EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS")), antes);
    {
        LeituraNegadaNoComando negada(cnWeb, QStringLiteral("Franquias ORDER BY"), {QStringLiteral("Franquias")});
        abre(id, [&](frmDetalhesWeb* f) {
            EXPECT_TRUE(negada.recusou());
            EXPECT_EQ(f->cboLogotipo->count(), 0);
            mensagens::clear();
            f->pctSalvaLogo_Click();
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8("não pôde ser lido por inteiro")));
        });
    }
    EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT * FROM SUBSTATIONS ORDER BY SUBSTATIONID")), pontos);
}

TEST_F(DetalhesWeb, AFailedLoadRefusesTheSaveAndSaysSo)
{
    const QString colunas = QStringLiteral("CONTROLLERNAME, Bloqueio, DeltaTempo, Programacao, Ende_Instalacao");
    const long id = gateway(colunas, QStringLiteral("'GW', 0, NULL, 0, 'Rua Um'"));
    gateway(colunas, QStringLiteral("'Vizinho', 0, 5, 0, 'Rua Dois'"));
    const QString todos = QStringLiteral("SELECT * FROM CONTROLLERS ORDER BY CONTROLLERID");
    const QString antes = despejo(dbs.portal(), todos);
    abre(id, [&](frmDetalhesWeb* f) {
        f->txtInstEndereco->setText(QStringLiteral("Rua Nova"));
        mensagens::clear();
        f->cmdSalvar_Click();
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8("não pôde ser lido por inteiro")))
            << mensagens::last().prompt.toStdString();
    });
    EXPECT_EQ(despejo(dbs.portal(), todos), antes);
}

TEST_F(DetalhesWeb, PlanAndLogoOfTheCurrentPointAndRowChanges)
{
    const long id = gatewayCompleto();
    const long p1 = ponto(QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, PLANOCONTRATADO, CODIGOFRANQUIA, "
                                         "LastUpdate"),
                          QString::number(id) + QStringLiteral(", 1, 'P1', NULL, 2, '") +
                              rt::Now().addSecs(-25 * 3600).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                              u'\'');
    const long p2 = ponto(QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, PLANOCONTRATADO, CODIGOFRANQUIA"),
                          QString::number(id) + QStringLiteral(", 2, 'P2', 5, 5"));
    abre(id, [&](frmDetalhesWeb* f) {
        EXPECT_EQ(f->pontoAtual(), p1);
        EXPECT_EQ(f->cboPlano->currentText(), "Special"); // Null plan
        EXPECT_EQ(f->txtUltConexao->palette().color(QPalette::Disabled, QPalette::Text), QColor(Qt::red));
        f->grid()->setRegistroAtual(1);
        EXPECT_EQ(f->pontoAtual(), p2);
        EXPECT_EQ(f->cboPlano->currentText(), "Merc.Livre");
        EXPECT_EQ(f->cboLogotipo->currentText(), "Sul");
        EXPECT_EQ(f->txtUltConexao->text(), "N.D.");
        f->cboPlano->setCurrentIndex(1);
        f->pctSalvaPlano_Click();
        f->cboLogotipo->setCurrentIndex(-1);
        f->pctSalvaLogo_Click();
    });
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT PLANOCONTRATADO FROM SUBSTATIONS WHERE SUBSTATIONID=") +
                                      QString::number(p2)),
              3);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT CODIGOFRANQUIA FROM SUBSTATIONS WHERE SUBSTATIONID=") +
                                      QString::number(p2)),
              0);
    // The first logo of the list is a logo like the others: its own code, not "none".
    abre(id, [&](frmDetalhesWeb* f) {
        f->grid()->setRegistroAtual(1);
        ASSERT_EQ(f->cboLogotipo->findText(QStringLiteral("Fora")), 0);
        f->cboLogotipo->setCurrentIndex(0);
        f->pctSalvaLogo_Click();
    });
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT CODIGOFRANQUIA FROM SUBSTATIONS WHERE SUBSTATIONID=") +
                                      QString::number(p2)),
              9);
    // The point shown first keeps its own plan and logo.
    EXPECT_TRUE(valor(dbs.portal(), QStringLiteral("SELECT PLANOCONTRATADO FROM SUBSTATIONS WHERE SUBSTATIONID=%1").arg(p1))
                    .isNull());
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT CODIGOFRANQUIA FROM SUBSTATIONS WHERE SUBSTATIONID=%1").arg(p1)), 2);
}

// A plan or logo the portal refuses is told, by its icon and by the save, and the point keeps what it
// had: the icon's silence is never read as saved.
TEST_F(DetalhesWeb, APlanOrLogoThePortalRefusesIsToldNotTakenAsSaved)
{
    const long id = gatewayCompleto();
    const long p = ponto(QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, PLANOCONTRATADO, CODIGOFRANQUIA"),
                         QString::number(id) + QStringLiteral(", 1, 'P1', 5, 5"));
    const QString arquivo = QDir(dbs.folder()).filePath(QStringLiteral("portal.db"));
    ExecutaNoArquivo(arquivo, GatilhoRecusa(QStringLiteral("UPDATE"), QStringLiteral("SUBSTATIONS"),
                                            QStringLiteral("NEW.PLANOCONTRATADO IS NOT OLD.PLANOCONTRATADO "
                                                           "OR NEW.CODIGOFRANQUIA IS NOT OLD.CODIGOFRANQUIA")));
    abre(id, [&](frmDetalhesWeb* f) {
        const struct {
            std::function<void()> muda;
            std::function<void()> clica;
            const char* aviso;
        } casos[] = {
            {[f] { f->cboPlano->setCurrentIndex(1); }, [f] { f->pctSalvaPlano_Click(); },
             "O pacote de serviços do ponto não foi gravado no portal."},
            {[f] { f->cboLogotipo->setCurrentIndex(-1); }, [f] { f->pctSalvaLogo_Click(); },
             "O logotipo do ponto não foi gravado no portal."},
        };
        for (const auto& c : casos) {
            mensagens::clear();
            c.muda();
            c.clica();
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.aviso));
        }
        // The save writes the gateway and tells what of the point the portal did not take.
        mensagens::clear();
        f->cmdSalvar_Click();
        // The save's question, then what the portal did not take.
        ASSERT_EQ(mensagens::shown().size(), 2);
        EXPECT_EQ(mensagens::shown().at(0).prompt, QString::fromUtf8("Deseja realmente salvar as alterações?"));
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("O gateway foi gravado, mas o portal não recebeu o logotipo do ponto, o pacote de serviços do ponto."));
    });
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT PLANOCONTRATADO FROM SUBSTATIONS WHERE SUBSTATIONID=%1").arg(p)), 5);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT CODIGOFRANQUIA FROM SUBSTATIONS WHERE SUBSTATIONID=%1").arg(p)), 5);
    // The portal's own words stay in the log for whoever looks into it.
    for (const char* icone : {".pctSalvaPlano_Click - Erro: ", ".pctSalvaLogo_Click - Erro: "})
        EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmDetalhesWeb") + QLatin1String(icone))) << icone;
}

// The icons write to the point the list showed, while it is still on this gateway: a point another
// workstation moved to another gateway meanwhile keeps its plan and logo, and the icon and the save say
// why; a point deleted meanwhile simply gets nothing, as before. The gateway's other point is untouched.
TEST_F(DetalhesWeb, PlanAndLogoOfAPointMovedToAnotherGatewayAreRefused)
{
    const long id = gatewayCompleto();
    const long outroGw = gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER"), QStringLiteral("'GW Norte', 16"));
    // The points carry their gateway's owner, as every save of the gateway leaves them.
    const QString colunas = QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, PLANOCONTRATADO, CODIGOFRANQUIA, CODIGODONO");
    const long p = ponto(colunas, QString::number(id) + QStringLiteral(", 1, 'P1', 5, 5, 5"));
    ponto(colunas, QString::number(id) + QStringLiteral(", 2, 'P2', 5, 5, 5"));
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("portal"))));
    const QString pontos = QStringLiteral("SELECT * FROM SUBSTATIONS ORDER BY SUBSTATIONID");
    const QString movido = QString::fromUtf8("Este ponto de medição foi transferido para outro gateway por outro usuário: nada foi gravado.");
    abre(id, [&](frmDetalhesWeb* f) {
        ASSERT_EQ(f->pontoAtual(), p);
        ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE SUBSTATIONS SET CONTROLLERID=%1 WHERE SUBSTATIONID=%2").arg(outroGw).arg(p)));
        const QString antes = despejo(dbs.portal(), pontos);
        for (const auto& [muda, clica] : {std::pair<std::function<void()>, std::function<void()>>{[f] { f->cboPlano->setCurrentIndex(1); },
                                                                                                  [f] { f->pctSalvaPlano_Click(); }},
                                          {[f] { f->cboLogotipo->setCurrentIndex(-1); }, [f] { f->pctSalvaLogo_Click(); }}}) {
            mensagens::clear();
            muda();
            clica();
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::last().prompt, movido);
        }
        mensagens::clear();
        f->cmdSalvar_Click();
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("O gateway foi gravado, mas o portal não recebeu o logotipo do ponto, o pacote de serviços do ponto (Este "
                                    "ponto de medição foi transferido para outro gateway por outro usuário)."));
        EXPECT_EQ(despejo(dbs.portal(), pontos), antes);
        // Deleted meanwhile: nothing to write, nothing said.
        ASSERT_TRUE(outra.execute(QStringLiteral("DELETE FROM SUBSTATIONS WHERE SUBSTATIONID=%1").arg(p)));
        const QString semEle = despejo(dbs.portal(), pontos);
        mensagens::clear();
        f->cboPlano->setCurrentIndex(2);
        f->pctSalvaPlano_Click();
        EXPECT_TRUE(mensagens::shown().isEmpty());
        EXPECT_EQ(despejo(dbs.portal(), pontos), semEle);
    });
}

// A point whose plan could not be read shows no plan: neither "Standard" nor the plan of the point
// shown before it; read again, it shows its own.
TEST_F(DetalhesWeb, APlanThatCouldNotBeReadShowsNone)
{
    const long id = gatewayCompleto();
    const QString colunas = QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, PLANOCONTRATADO");
    ponto(colunas, QString::number(id) + QStringLiteral(", 1, 'P1', 3"));
    const long p2 = ponto(colunas, QString::number(id) + QStringLiteral(", 2, 'P2', 4"));
    abre(id, [&](frmDetalhesWeb* f) {
        EXPECT_EQ(f->cboPlano->currentText(), "Advanced");
        {
            LeituraNegadaNoComando negada(dbs.portal(), QStringLiteral("SELECT PLANOCONTRATADO FROM SUBSTATIONS"),
                                          {QStringLiteral("SUBSTATIONS")});
            f->grid()->setRegistroAtual(1);
            EXPECT_TRUE(negada.recusou());
        }
        ASSERT_EQ(f->pontoAtual(), p2);
        EXPECT_EQ(f->cboPlano->currentIndex(), -1);
        f->grid()->setRegistroAtual(0);
        f->grid()->setRegistroAtual(1);
        EXPECT_EQ(f->cboPlano->currentText(), "Special");
    });
}

// A plan or logo whose read failed is no answer: its icon writes nothing over the stored one and says
// so; once the point is read again, the icon writes what is chosen.
TEST_F(DetalhesWeb, APlanOrLogoThatCouldNotBeReadIsNotWrittenByItsIcon)
{
    const struct {
        const char* nome;
        const char* leitura;   // the statement refused when the second point becomes the current one
        std::function<void(frmDetalhesWeb*)> escolhe;
        std::function<void(frmDetalhesWeb*)> clica;
        const char* gravado;   // what the second point holds after the icon, read again
    } casos[] = {
        {"plan", "SELECT PLANOCONTRATADO FROM SUBSTATIONS", [](frmDetalhesWeb* f) { f->cboPlano->setCurrentIndex(0); },
         [](frmDetalhesWeb* f) { f->pctSalvaPlano_Click(); }, "2|5"},
        {"logo", "SELECT LASTUPDATE, ULTDATALIDA", [](frmDetalhesWeb* f) { f->cboLogotipo->setCurrentIndex(f->cboLogotipo->findText(QStringLiteral("Norte"))); },
         [](frmDetalhesWeb* f) { f->pctSalvaLogo_Click(); }, "4|2"},
    };
    const QString colunas = QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, PLANOCONTRATADO, CODIGOFRANQUIA");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const long id = gatewayCompleto();
        ponto(colunas, QString::number(id) + QStringLiteral(", 1, 'P1', 3, 2"));
        const long p2 = ponto(colunas, QString::number(id) + QStringLiteral(", 2, 'P2', 4, 5"));
        const long vizinho = gatewayCompleto();
        ponto(colunas, QString::number(vizinho) + QStringLiteral(", 1, 'Vizinho', 4, 5"));
        const QString antes = despejo(dbs.portal(), QStringLiteral("SELECT * FROM SUBSTATIONS ORDER BY SUBSTATIONID"));
        const QString outros = QStringLiteral("SELECT * FROM SUBSTATIONS WHERE CONTROLLERID<>%1 ORDER BY SUBSTATIONID").arg(id);
        const QString vizinhos = despejo(dbs.portal(), outros);
        abre(id, [&](frmDetalhesWeb* f) {
            {
                LeituraNegadaNoComando negada(dbs.portal(), QLatin1String(c.leitura), {QStringLiteral("SUBSTATIONS")});
                f->grid()->setRegistroAtual(1);
                EXPECT_TRUE(negada.recusou());
            }
            ASSERT_EQ(f->pontoAtual(), p2);
            // What the box shows, untouched or chosen, is not written over what could not be read.
            for (const bool escolhido : {false, true}) {
                mensagens::clear();
                if (escolhido)
                    c.escolhe(f);
                c.clica(f);
                ASSERT_EQ(mensagens::shown().size(), 1);
                EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8("não pôde ser lido por inteiro")))
                    << mensagens::last().prompt.toStdString();
                EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT * FROM SUBSTATIONS ORDER BY SUBSTATIONID")), antes);
            }
            f->grid()->setRegistroAtual(0);
            f->grid()->setRegistroAtual(1);
            mensagens::clear();
            c.escolhe(f);
            c.clica(f);
            EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
        });
        EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT PLANOCONTRATADO FROM SUBSTATIONS WHERE SUBSTATIONID=%1").arg(p2)).toString() + u'|'
                      + valor(dbs.portal(), QStringLiteral("SELECT CODIGOFRANQUIA FROM SUBSTATIONS WHERE SUBSTATIONID=%1").arg(p2)).toString(),
                  QLatin1String(c.gravado));
        EXPECT_EQ(despejo(dbs.portal(), outros), vizinhos);
    }
}

// The filling flags of a point that could not be read are not offered: their boxes stay disabled
// while that point is shown, and the save writes none of its flags over the stored ones; a point
// read whole offers them again. The maintenance window, which names the gateway in its notices,
// opens only once the gateway's name was read.
TEST_F(DetalhesWeb, FlagsOrANameThatCouldNotBeReadAreNotActedOn)
{
    const long id = gatewayCompleto();
    // The points have the gateway's owner, which every save writes to them.
    const QString colunas = QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, FILTRAPICOS, PREENCHEBURACOS, PREENCHEPASSADO, "
                                           "USAOCORRENCIAS, CODIGODONO");
    ponto(colunas, QString::number(id) + QStringLiteral(", 1, 'P1', 0, 0, 0, 0, 5"));
    const long p2 = ponto(colunas, QString::number(id) + QStringLiteral(", 2, 'P2', 1, 1, 1, 1, 5"));
    const QString antes = despejo(dbs.portal(), QStringLiteral("SELECT * FROM SUBSTATIONS ORDER BY SUBSTATIONID"));
    abre(id, [&](frmDetalhesWeb* f) {
        const auto caixas = [f] { return QList<QCheckBox*>{f->Check1, f->Check2, f->Check3, f->Check4}; };
        {
            LeituraNegadaNoComando negada(dbs.portal(), QStringLiteral("USAOCORRENCIAS FROM SUBSTATIONS"), {QStringLiteral("SUBSTATIONS")});
            f->grid()->setRegistroAtual(1);
            EXPECT_TRUE(negada.recusou());
        }
        ASSERT_EQ(f->pontoAtual(), p2);
        for (QCheckBox* c : caixas())
            EXPECT_FALSE(c->isEnabled());

        bool abriu = false;
        {
            LeituraNegadaNoComando negada(dbs.portal(), QStringLiteral("SELECT CONTROLLERNAME, NOMEALTERNATIVO"), {QStringLiteral("CONTROLLERS")});
            mensagens::clear();
            emit f->grid()->abreLinha(1);
            EXPECT_TRUE(negada.recusou());
        }
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("Não foi possível ler no portal o nome do gateway: a manutenção do ponto não foi aberta."));
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmManutencao")));
        mensagens::onNextModal(QStringLiteral("frmManutencao"), [&](QDialog* d) {
            abriu = true;
            EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("lblControlador"))->text(), QStringLiteral("GW Centro"));
            static_cast<Form*>(d)->unload();
        });
        emit f->grid()->abreLinha(1);
        EXPECT_TRUE(abriu);

        mensagens::queueAnswer(vbYes);
        f->cmdSalvar_Click();
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDetalhesWeb")));
    });
    EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT * FROM SUBSTATIONS ORDER BY SUBSTATIONID")), antes);

    // Read whole, the same point's boxes are offered and what the user changes is written.
    abre(id, [&](frmDetalhesWeb* f) {
        f->grid()->setRegistroAtual(1);
        ASSERT_EQ(f->pontoAtual(), p2);
        EXPECT_TRUE(f->Check1->isEnabled() && f->Check4->isEnabled());
        f->Check1->setChecked(false);
        // Back on a point already shown, its boxes are offered again with what the user left in them.
        f->grid()->setRegistroAtual(0);
        f->grid()->setRegistroAtual(1);
        ASSERT_EQ(f->pontoAtual(), p2);
        EXPECT_TRUE(f->Check1->isEnabled() && f->Check4->isEnabled());
        EXPECT_FALSE(f->Check1->isChecked());
        EXPECT_TRUE(f->Check4->isChecked());
        mensagens::queueAnswer(vbYes);
        f->cmdSalvar_Click();
    });
    EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT FILTRAPICOS FROM SUBSTATIONS WHERE SUBSTATIONID=%1").arg(p2)).toLongLong(), 0);
}

// A point of the list another workstation deleted, or moved to another gateway, since the list read it
// opens no maintenance under this gateway's name, and the user reads why; a point that could not be
// read again opens none either. The point still on the gateway, renamed meanwhile, opens.
TEST_F(DetalhesWeb, APointNoLongerOfTheGatewayOpensNoMaintenance)
{
    const long id = gatewayCompleto();
    const long outroGw = gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER"), QStringLiteral("'GW Norte', 16"));
    const QString colunas = QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, CODIGODONO");
    const long p1 = ponto(colunas, QString::number(id) + QStringLiteral(", 1, 'P1', 5"));
    const long p2 = ponto(colunas, QString::number(id) + QStringLiteral(", 2, 'P2', 5"));
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("portal"))));
    abre(id, [&](frmDetalhesWeb* f) {
        ASSERT_EQ(f->pontos().mid(0, 2), (QVector<long>{p1, p2}));
        const struct {
            const char* nome;
            QString sql;
            int registro;
            const char* aviso; // none: it opens
        } casos[] = {
            {"renamed", QStringLiteral("UPDATE SUBSTATIONS SET SUBSTATIONNAME='P1 Novo' WHERE SUBSTATIONID=%1").arg(p1), 0, nullptr},
            {"moved", QStringLiteral("UPDATE SUBSTATIONS SET CONTROLLERID=%1 WHERE SUBSTATIONID=%2").arg(outroGw).arg(p1), 0,
             "Este ponto de medição foi transferido para outro gateway por outro usuário: a manutenção do ponto não foi aberta."},
            {"deleted", QStringLiteral("DELETE FROM SUBSTATIONS WHERE SUBSTATIONID=%1").arg(p2), 1,
             "Este ponto de medição foi excluído por outro usuário: a manutenção do ponto não foi aberta."},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.nome);
            ASSERT_TRUE(outra.execute(c.sql));
            mensagens::clear();
            bool abriu = false;
            if (!c.aviso)
                mensagens::onNextModal(QStringLiteral("frmManutencao"), [&](QDialog* d) {
                    abriu = true;
                    static_cast<Form*>(d)->unload();
                });
            emit f->grid()->abreLinha(c.registro);
            EXPECT_EQ(abriu, !c.aviso);
            EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmManutencao")));
            if (c.aviso) {
                ASSERT_EQ(mensagens::shown().size(), 1);
                EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.aviso));
            } else {
                EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
            }
        }
        // Back on its gateway, the point whose re-reading is refused opens nothing either.
        ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE SUBSTATIONS SET CONTROLLERID=%1 WHERE SUBSTATIONID=%2").arg(id).arg(p1)));
        {
            LeituraNegadaNoComando negada(dbs.portal(), QStringLiteral("FROM SUBSTATIONS WITH (UPDLOCK"), {QStringLiteral("SUBSTATIONS")});
            mensagens::clear();
            emit f->grid()->abreLinha(0);
            EXPECT_TRUE(negada.recusou());
        }
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmManutencao")));
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("Não foi possível ler no portal o ponto de medição: a manutenção do ponto não foi aberta."));
        f->unload();
    });
}

// The owners that could not be read (or a partner's franchise not among them): the owner cannot be
// changed and a save keeps the stored one; the user is told; a partner's login is kept away from the
// point maintenance as from a gateway of the main owners, the head office's is not. Read, the partner's
// maintenance opens.
TEST_F(DetalhesWeb, OwnersThatCouldNotBeReadNeverOpenThePointMaintenanceToAPartner)
{
    portal(QStringLiteral("INSERT INTO Franquias (CodigoFranquia, NomeFranquia, USAGESTRIX) VALUES (3, 'Delta', 1)"));
    const long id = gatewayCompleto();  // owned by 'Sul'
    ponto(QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME"), QString::number(id) + QStringLiteral(", 1, 'P1'"));
    const QString antes = despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS"));
    const QString semManutencao =
        QString::fromUtf8("Não foi possível ler no portal a empresa dona do gateway: a manutenção do ponto não foi aberta.");
    const struct {
        long dono;
        bool recusada;  // the owners' read refused
        bool semDelta;  // the partner's franchise no longer uses the program
        bool abre;
    } casos[] = {{3, true, false, false}, {3, false, true, false}, {2, true, false, true}, {3, false, false, true}};
    for (const auto& c : casos) {
        lngCodigoDonoSessao = c.dono;
        portal(QStringLiteral("UPDATE Franquias SET USAGESTRIX=%1 WHERE CodigoFranquia=3").arg(c.semDelta ? 0 : 1));
        const bool lidas = !c.recusada && !c.semDelta;
        mensagens::clear();
        mensagens::setScripted(true);
        std::optional<LeituraNegadaNoComando> negada;
        if (c.recusada)
            negada.emplace(cnWeb, QStringLiteral("USAGESTRIX=1"), QStringList{QStringLiteral("Franquias")});
        abre(id, [&](frmDetalhesWeb* f) {
            EXPECT_TRUE(!negada || negada->recusou());
            EXPECT_EQ(f->cboDona->isEnabled(), lidas && c.dono != 3) << c.dono;  // owner 3 is locked when read
            // Nor is the gateway's deletion offered where its maintenance would not open.
            EXPECT_EQ(f->cmdExcluir->isHidden(), !c.abre) << c.dono;
            if (lidas) {
                EXPECT_TRUE(mensagens::shown().isEmpty());
            } else {
                ASSERT_EQ(mensagens::shown().size(), 1);
                EXPECT_EQ(mensagens::last().prompt,
                          QString::fromUtf8("Não foi possível ler as franquias no portal: a empresa do gateway não pode ser mudada")
                              + (c.dono > 2 ? QString::fromUtf8(" e a manutenção dos pontos não pode ser aberta.") : QStringLiteral(".")));
            }
            // Ready for the maintenance window either way, so that one opened where it should not never waits.
            bool abriu = false;
            mensagens::clear();
            mensagens::onNextModal(QStringLiteral("frmManutencao"), [&](QDialog* d) {
                abriu = true;
                static_cast<Form*>(d)->unload();
            });
            emit f->grid()->abreLinha(0);
            EXPECT_EQ(abriu, c.abre) << c.dono;
            if (!c.abre) {
                ASSERT_EQ(mensagens::shown().size(), 1);
                EXPECT_EQ(mensagens::last().prompt, semManutencao);
                EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmManutencao")));
                mensagens::clear();
            }
            mensagens::queueAnswer(vbYes);
            f->cmdSalvar_Click();
        });
        negada.reset();
        portal(QStringLiteral("UPDATE Franquias SET USAGESTRIX=1 WHERE CodigoFranquia=3"));
        EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS")), antes) << c.dono;
    }
}

// A partner's login is kept from the head office's gateway (owner 1 or 2) by the owner code the portal
// holds, whatever the names' order: here the partner "Alfa Parceira" (3) sorts before the head office's
// "Norte" (2). Its own gateway, another partner's and one without owner open their point maintenance
// and offer the deletion; the head office's neither, also to a partner whose owner list is left free
// and moved by the user. The head office's login opens every one.
TEST_F(DetalhesWeb, APartnerIsKeptFromTheHeadOfficesGatewayByItsOwnerCode)
{
    portal(QStringLiteral("INSERT INTO Franquias (CodigoFranquia, NomeFranquia, USAGESTRIX) VALUES (3, 'Alfa Parceira', 1)"));
    const long id = gatewayCompleto();
    ponto(QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME"), QString::number(id) + QStringLiteral(", 1, 'P1'"));
    const struct {
        long sessao;
        long dono;       // the gateway's stored owner
        int movidoPara;  // the owner entry the user picks before the double-click; -1: none
        bool abre;
    } casos[] = {
        {3, 2, -1, false}, {3, 1, -1, false}, {3, 3, -1, true}, {3, 5, -1, true}, {3, 0, -1, true},
        {5, 2, 0, false},  {5, 1, 3, false},  {5, 5, 1, true},  {2, 2, -1, true}, {1, 3, -1, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("session %1, owner %2").arg(c.sessao).arg(c.dono).toStdString());
        lngCodigoDonoSessao = c.sessao;
        portal(QStringLiteral("UPDATE CONTROLLERS SET CODIGODONO=%1 WHERE CONTROLLERID=%2").arg(c.dono).arg(id));
        const QString antes = despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS"));
        mensagens::clear();
        abre(id, [&](frmDetalhesWeb* f) {
            EXPECT_EQ(f->cboDona->currentData().toLongLong(), c.dono == 1 ? 0 : c.dono);
            EXPECT_EQ(f->cmdExcluir->isHidden(), !c.abre);
            if (c.movidoPara >= 0)
                f->cboDona->setCurrentIndex(c.movidoPara);
            // Ready for a maintenance window that opens where it should not, so that none waits.
            bool abriu = false;
            mensagens::onNextModal(QStringLiteral("frmManutencao"), [&](QDialog* d) {
                abriu = true;
                static_cast<Form*>(d)->unload();
            });
            emit f->grid()->abreLinha(0);
            EXPECT_EQ(abriu, c.abre);
            EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmManutencao")));
            EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
            mensagens::clear();
            f->unload();
        });
        EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS")), antes);
    }
}

// The owner is the portal's at the double-click: a gateway another workstation gave to the head office
// after the editor loaded opens nothing to a partner, told; one the head office gave to the partner
// since opens; an owner that cannot be read opens nothing, told.
TEST_F(DetalhesWeb, APartnersPointMaintenanceFollowsTheOwnerTheGatewayHasNow)
{
    portal(QStringLiteral("INSERT INTO Franquias (CodigoFranquia, NomeFranquia, USAGESTRIX) VALUES (3, 'Alfa Parceira', 1)"));
    const long id = gatewayCompleto();
    ponto(QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME"), QString::number(id) + QStringLiteral(", 1, 'P1'"));
    lngCodigoDonoSessao = 3;
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("portal"))));
    const auto dono = [&](long codigo) {
        ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE CONTROLLERS SET CODIGODONO=%1 WHERE CONTROLLERID=%2").arg(codigo).arg(id)));
    };
    // The double-click: whether the maintenance opened (ready for it either way, so that none waits),
    // and the boxes shown.
    struct Clique {
        bool abriu = false;
        QStringList avisos;
    };
    const auto duploClique = [](frmDetalhesWeb* f) {
        Clique r;
        mensagens::clear();
        mensagens::onNextModal(QStringLiteral("frmManutencao"), [&](QDialog* d) {
            r.abriu = true;
            static_cast<Form*>(d)->unload();
        });
        emit f->grid()->abreLinha(0);
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmManutencao")));
        for (const auto& m : mensagens::shown())
            r.avisos << m.prompt;
        mensagens::clear();
        return r;
    };
    const QString naoAberta = QString::fromUtf8("a manutenção do ponto não foi aberta.");
    dono(3);
    abre(id, [&](frmDetalhesWeb* f) {
        dono(2);
        Clique r = duploClique(f);
        EXPECT_FALSE(r.abriu);
        EXPECT_EQ(r.avisos, QStringList{QString::fromUtf8("A empresa dona deste gateway foi alterada por outro usuário: ") + naoAberta});
        {
            LeituraNegadaNoComando negada(dbs.portal(), QStringLiteral("SELECT CODIGODONO FROM CONTROLLERS"), {QStringLiteral("CONTROLLERS")});
            r = duploClique(f);
            EXPECT_TRUE(negada.recusou());
        }
        EXPECT_FALSE(r.abriu);
        EXPECT_EQ(r.avisos, QStringList{QString::fromUtf8("Não foi possível ler no portal a empresa dona do gateway: ") + naoAberta});
        dono(3);
        r = duploClique(f);
        EXPECT_TRUE(r.abriu);
        EXPECT_TRUE(r.avisos.isEmpty()) << r.avisos.join(u' ').toStdString();
        f->unload();
    });
    dono(2);
    abre(id, [&](frmDetalhesWeb* f) {
        EXPECT_TRUE(f->cmdExcluir->isHidden());
        dono(5);
        const Clique r = duploClique(f);
        EXPECT_TRUE(r.abriu);
        EXPECT_TRUE(r.avisos.isEmpty()) << r.avisos.join(u' ').toStdString();
        f->unload();
    });
}

// The dates of the current point show as stored, to the minute (the consolidation to the day); a last
// connection more than a day old shows in red, active or not, and a recent one in the usual colour.
TEST_F(DetalhesWeb, TheDatesOfTheCurrentPointShowAsStored)
{
    const long id = gatewayCompleto();
    const QDateTime agora = rt::Now();
    const QDateTime recente = agora.addSecs(-2 * 3600), atrasada = agora.addSecs(-25 * 3600);
    const auto sql = [](const QDateTime& d) { return u'\'' + d.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + u'\''; };
    const QString colunas = QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, LastUpdate, ULTDATALIDA, FIRST_UPDATE, DATACONSOLIDADA");
    ponto(colunas, QStringLiteral("%1, 1, 'P1', %2, '2026-03-04 10:20:30', '2025-01-02 08:09:00', '2026-03-03 00:00:00'").arg(id).arg(sql(recente)));
    ponto(colunas, QStringLiteral("%1, 2, 'P2', %2, NULL, NULL, NULL").arg(id).arg(sql(atrasada)));
    const auto cor = [](QLineEdit* c, QPalette::ColorGroup g) { return c->palette().color(g, QPalette::Text); };
    abre(id, [&](frmDetalhesWeb* f) {
        EXPECT_EQ(f->txtUltConexao->text(), recente.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
        EXPECT_EQ(f->txtUltLeitura->text(), "04/03/2026 10:20");
        EXPECT_EQ(f->txtPrimeiraConexao->text(), "02/01/2025 08:09");
        EXPECT_EQ(f->txtUltConsolidacao->text(), "03/03/2026");
        for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Disabled})
            EXPECT_NE(cor(f->txtUltConexao, g), QColor(Qt::red)) << int(g);
        f->grid()->setRegistroAtual(1);
        EXPECT_EQ(f->txtUltConexao->text(), atrasada.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
        for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Disabled})
            EXPECT_EQ(cor(f->txtUltConexao, g), QColor(Qt::red)) << int(g);
        for (QLineEdit* c : {f->txtUltLeitura, f->txtPrimeiraConexao, f->txtUltConsolidacao})
            EXPECT_EQ(c->text(), "N.D.") << c->objectName().toStdString();
    });
}

// "Primeira Leitura:" is the first reading of the point the details show: a row change shows the new
// point's own (a day of the clocks going forward included), "N.D." for a point without readings, and
// back on the first point its own again.
TEST_F(DetalhesWeb, TheFirstReadingFollowsTheCurrentPoint)
{
    const long id = gatewayCompleto();
    const QString colunas = QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME");
    const long p1 = ponto(colunas, QStringLiteral("%1, 1, 'P1'").arg(id));
    const long p2 = ponto(colunas, QStringLiteral("%1, 2, 'P2'").arg(id));
    ponto(colunas, QStringLiteral("%1, 3, 'P3'").arg(id));
    const auto leitura = [&](long p, const char* dia, const char* foraPonta) {
        insere(dbs.portal(), QStringLiteral("GRANDEZASDIARIAS"), QStringLiteral("SUBSTATIONID, DTDATA, CONSUMOFORAPONTA"),
               QStringLiteral("%1, '%2', %3").arg(p).arg(QLatin1String(dia), QLatin1String(foraPonta)));
    };
    leitura(p1, "2019-03-02 00:00:00", "5");
    leitura(p2, "2018-11-04 00:00:00", "7");
    leitura(p2, "2018-11-03 00:00:00", "0");
    abre(id, [&](frmDetalhesWeb* f) {
        EXPECT_EQ(f->txtPrimeiraLeitura->text(), "02/03/2019");
        const char* const esperadas[] = {"02/03/2019", "04/11/2018", "N.D.", "02/03/2019"};
        const int linhas[] = {0, 1, 2, 0};
        for (int i = 0; i < 4; ++i) {
            f->grid()->setRegistroAtual(linhas[i]);
            EXPECT_EQ(f->txtPrimeiraLeitura->text(), QLatin1String(esperadas[i])) << "row " << linhas[i];
        }
        // A first reading that could not be read is told as such, never the day of the point before.
        LeituraNegada negada(dbs.portal(), {QStringLiteral("GRANDEZASDIARIAS")});
        f->grid()->setRegistroAtual(1);
        EXPECT_EQ(f->txtPrimeiraLeitura->text(), QString::fromUtf8("N.D. (não foi possível ler)"));
    });
}

// A point whose row another workstation deleted after the opening shows nothing of the point shown
// before it: no dates, no late colour, no logo.
TEST_F(DetalhesWeb, APointWithoutItsRowShowsNothingOfThePointBefore)
{
    const long id = gatewayCompleto();
    const QString colunas = QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, CODIGOFRANQUIA, LastUpdate, ULTDATALIDA");
    const QString ontem =
        rt::Now().addSecs(-25 * 3600).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    ponto(colunas, QStringLiteral("%1, 1, 'P1', 2, '%2', '%2'").arg(id).arg(ontem));
    const long p2 = ponto(colunas, QStringLiteral("%1, 2, 'P2', 5, '%2', '%2'").arg(id).arg(ontem));
    abre(id, [&](frmDetalhesWeb* f) {
        EXPECT_EQ(f->txtUltConexao->palette().color(QPalette::Disabled, QPalette::Text), QColor(Qt::red));
        EXPECT_NE(f->cboLogotipo->currentIndex(), -1);
        portal(QStringLiteral("DELETE FROM SUBSTATIONS WHERE SUBSTATIONID=%1").arg(p2));
        f->grid()->setRegistroAtual(1);
        ASSERT_EQ(f->pontoAtual(), p2);
        EXPECT_EQ(f->txtUltConexao->text(), "N.D.");
        EXPECT_EQ(f->txtUltLeitura->text(), "N.D.");
        EXPECT_NE(f->txtUltConexao->palette().color(QPalette::Disabled, QPalette::Text), QColor(Qt::red));
        EXPECT_EQ(f->cboLogotipo->currentIndex(), -1);
    });
}

// A point whose row becomes the current one shows its own plan; a save made there leaves its stored
// plan as it was (none stays none, one the list cannot hold stays), whatever the point shown before had.
TEST_F(DetalhesWeb, ASecondPointsPlanIsItsOwnOnASave)
{
    const struct {
        const char* guardado;   // PLANOCONTRATADO of the second point, SQL literal
        int indice;             // what the list shows for it
    } casos[] = {{"1", -1}, {"NULL", 2}, {"6", 2}};
    const QString colunas = QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, PLANOCONTRATADO");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guardado);
        const long id = gatewayCompleto();
        const long p1 = ponto(colunas, QString::number(id) + QStringLiteral(", 1, 'P1', 3"));
        const long p2 = ponto(colunas, QString::number(id) + QStringLiteral(", 2, 'P2', ") + QLatin1String(c.guardado));
        const long vizinho = gatewayCompleto();
        const long pv = ponto(colunas, QString::number(vizinho) + QStringLiteral(", 1, 'Vizinho', ") + QLatin1String(c.guardado));
        const auto plano = [&](long p) {
            return valor(dbs.portal(), QStringLiteral("SELECT PLANOCONTRATADO FROM SUBSTATIONS WHERE SUBSTATIONID=%1").arg(p));
        };
        abre(id, [&](frmDetalhesWeb* f) {
            EXPECT_EQ(f->cboPlano->currentText(), "Advanced");
            f->grid()->setRegistroAtual(1);
            ASSERT_EQ(f->pontoAtual(), p2);
            EXPECT_EQ(f->cboPlano->currentIndex(), c.indice);
            mensagens::queueAnswer(vbYes);
            f->cmdSalvar_Click();
            EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDetalhesWeb")));
        });
        EXPECT_EQ(plano(p1).toLongLong(), 3);
        for (const long p : {p2, pv}) {
            const QVariant v = plano(p);
            if (QLatin1String(c.guardado) == QLatin1String("NULL"))
                EXPECT_TRUE(v.isNull()) << v.toString().toStdString();
            else
                EXPECT_EQ(v.toLongLong(), QByteArray(c.guardado).toLongLong());
        }
    }
}

TEST_F(DetalhesWeb, RightsShapeTheEditor)
{
    const long id = gatewayCompleto();
    lngDireitosUsuario = 1 << dirContratosClientes;
    abre(id, [&](frmDetalhesWeb* f) {
        EXPECT_TRUE(f->pctSalvaLogo->isHidden());
        EXPECT_TRUE(f->pctSalvaPlano->isHidden());
        EXPECT_FALSE(f->cboLogotipo->isEnabled());
        EXPECT_TRUE(f->cboPlano->isEnabled());
        EXPECT_FALSE(f->frmFiltros->isEnabled());
        EXPECT_FALSE(f->cmdGWProg->isEnabled());
        EXPECT_TRUE(f->cmdExcluir->isHidden());
        EXPECT_FALSE(f->cmdSMS->isEnabled());
        EXPECT_TRUE(f->frmZentrova->isEnabled());
    });
    lngDireitosUsuario = 1 << dirCadastroGateways;
    abre(id, [&](frmDetalhesWeb* f) {
        EXPECT_FALSE(f->frmZentrova->isEnabled());
        EXPECT_FALSE(f->pctSalvaLogo->isHidden());
    });
}

TEST_F(DetalhesWeb, AnOpenersPhoneWinsAndEmptyListsWithoutThePortal)
{
    const long id = gatewayCompleto();
    abre(id, [&](frmDetalhesWeb* f) { EXPECT_EQ(f->txtNumTelefone->text(), " 11999 "); }, QStringLiteral(" 11999 "));
    QVector<EntradaLista> estados = GetState(ConsultaFeita());
    ASSERT_EQ(estados.size(), 2);
    EXPECT_EQ(estados[0].nome, "rio de janeiro ");
    tiraPortal(Queda::Ausente);
    estados = GetState(ConsultaFeita(false));
    ASSERT_EQ(estados.size(), 1);
    EXPECT_EQ(estados[0].codigo, -1);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("GetState - ")));
}

} // namespace

namespace {

TEST_F(DetalhesWeb, EntryRulesWhenLeavingABox)
{
    const long id = gatewayCompleto();
    abre(id, [&](frmDetalhesWeb* f) {
        struct Caso {
            QLineEdit* caixa;
            const char* digitado;
            const char* fica;
        };
        const int ano = QDate::currentDate().year();
        const QString mais3 = QStringLiteral("10/05/") + QString::number(ano + 3);
        const QString mais4 = QStringLiteral("10/05/") + QString::number(ano + 4);
        const Caso casos[] = {
            {f->txtCTConc, "-3", "0"},        {f->txtCTSet, "0", "0"},           {f->txtCTVirt, "abc", "abc"},
            // A count with a fraction stays as typed, for the save to refuse it by name; a grouped one is whole.
            {f->txtCTCont, "7.4", "7.4"},     {f->txtCTUtil, "7,9", "7,9"},      {f->txtNumAnexoFR, "5", "005"},
            {f->txtCTMLivre, "1.500,00", "1500"}, {f->txtCTSet, "1.500", "1500"},
            {f->txtNumContratoFR, "98.0", "98"}, {f->txtNumTelefone, " (11) 3333-4444 ", "1133334444"},
            {f->txtCTFinal, "xx", "xx"},        {f->txtCTInicio, "3/2/2001", "03/02/2001"},
        };
        for (const Caso& c : casos) {
            c.caixa->setText(QLatin1String(c.digitado));
            f->SaiCaixa(c.caixa);
            EXPECT_EQ(c.caixa->text(), QLatin1String(c.fica)) << c.digitado;
        }
        mensagens::clear();
        f->txtCTInicio->setText(mais3);
        f->SaiCaixa(f->txtCTInicio);
        EXPECT_EQ(f->txtCTInicio->text(), mais3);
        f->txtCTInicio->setText(QStringLiteral("10/05/1999"));
        f->SaiCaixa(f->txtCTInicio);
        EXPECT_EQ(f->txtCTInicio->text(), "");
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Data Inválida !!!"));
        mensagens::clear();
        f->txtCTFinal->setText(mais4);
        f->SaiCaixa(f->txtCTFinal);
        EXPECT_EQ(f->txtCTFinal->text(), "");
        EXPECT_TRUE(mensagens::shown().isEmpty());
    });
}

TEST_F(DetalhesWeb, UploadProgrammingGateByFirmware)
{
    const long id = gatewayCompleto();
    abre(id, [&](frmDetalhesWeb* f) {
        const std::pair<const char*, bool> casos[] = {{"299", true}, {"400", true}, {"437", true}, {"", true},
                                                      {"300", false}, {"399", false}, {"438", false}, {"437.6", false}};
        for (const auto& [versao, recusa] : casos) {
            mensagens::clear();
            f->txtVersion->setText(QLatin1String(versao));
            bool abriu = false;
            if (!recusa)
                mensagens::onNextModal(QStringLiteral("frmProgUpload"), [&](QDialog*) { abriu = true; });
            f->AbreProgramacao(QStringLiteral("mnuUpload"));
            EXPECT_EQ(abriu, !recusa) << versao;
            EXPECT_EQ(!mensagens::shown().isEmpty(), recusa) << versao;
            if (recusa)
                EXPECT_EQ(mensagens::last().title, QString::fromUtf8("Configuração remota"));
        }
    });
}

TEST_F(DetalhesWeb, ProgrammingAndSmsOpenTheirDialogsForThisGateway)
{
    const long id = gatewayCompleto();
    abre(id, [&](frmDetalhesWeb* f) {
        f->txtVersion->setText(QStringLiteral("3318"));
        QString titulo;
        mensagens::onNextModal(QStringLiteral("frmProgLinha"), [&](QDialog* d) { titulo = d->windowTitle(); });
        f->AbreProgramacao(QStringLiteral("mnuLinha2"));
        EXPECT_EQ(titulo, QString::fromUtf8("Programação linha 2"));

        long serial = 0;
        QString telefone;
        mensagens::onNextModal(QStringLiteral("frmTipoSMS"), [&](QDialog* d) {
            serial = d->property("ControllerSerialNumber").value<long>();
            telefone = static_cast<frmTipoSMS*>(d)->telefone();
        });
        ASSERT_TRUE(f->cmdSMS->isEnabled());
        f->cmdSMS->click();
        EXPECT_EQ(serial, 15);
        EXPECT_EQ(telefone, QStringLiteral("1133334444"));
        EXPECT_EQ(mensagens::pendingModals(), 0);
    });
}

// Every programming dialog of the editor queues its commands to the serial number the editor read, and
// the general and clock programming write the gateway's row by its id. A gateway another workstation
// gave another serial number, or deleted, while the dialog is up gets nothing: no command, the row as
// it was, and the user told. The neighbour gateway's programming stays as it was.
TEST_F(DetalhesWeb, ProgrammingGoesOnlyToTheSerialNumberTheEditorRead)
{
    struct Dialogo {
        const char* item;
        const char* nome;
        std::function<bool(QDialog*)> aplica; // the user's change, then "Aplicar"
    };
    const QList<Dialogo> dialogos = {
        {"mnuProgGeral", "frmProgGeral",
         [](QDialog* d) {
             auto* g = qobject_cast<frmProgGeral*>(d);
             g->txtNome->setText(QStringLiteral("GW B"));
             return g->cmdAplicar_Click();
         }},
        {"mnuRelogio", "frmProgRelogio",
         [](QDialog* d) {
             auto* r = qobject_cast<frmProgRelogio*>(d);
             r->chkAjusteQuartoHora->setChecked(true);
             return r->cmdAplicar_Click();
         }},
        {"mnuUpload", "frmProgUpload",
         [](QDialog* d) {
             auto* u = qobject_cast<frmProgUpload*>(d);
             u->cboConexao->setCurrentIndex(2);
             return u->Command1_Click();
         }},
        {"mnuMemoriaMassa", "frmProgMemoriaMassa", [](QDialog* d) { return qobject_cast<frmProgMemoriaMassa*>(d)->cmdSalvar_Click(); }},
        {"mnuGMM", "frmProgGMM",
         [](QDialog* d) {
             auto* g = qobject_cast<frmProgGMM*>(d);
             g->chkLog[0]->setChecked(true);
             return g->cmdSalvar_Click();
         }},
        {"mnuLinha1", "frmProgLinha",
         [](QDialog* d) {
             auto* l = qobject_cast<frmProgLinha*>(d);
             l->txtNome->setText(QStringLiteral("Entrada B"));
             return l->cmdOK_Click();
         }},
    };
    struct Mudanca {
        const char* nome;
        const char* sql;
        const char* aviso;
    };
    const QList<Mudanca> mudancas = {
        {"another serial number", "UPDATE CONTROLLERS SET SERIALNUMBER=17 WHERE CONTROLLERID=%1",
         "O número de série deste gateway foi alterado por outro usuário: nenhum comando foi enviado ao gateway."},
        {"deleted", "DELETE FROM CONTROLLERS WHERE CONTROLLERID=%1",
         "Este gateway foi excluído por outro usuário: nenhum comando foi enviado ao gateway."},
        // Below 3318 the channel and mask registers are left out; the dialog was built for 3318.
        {"another firmware version", "UPDATE CONTROLLERS SET CONTROLLERVERSION='3317' WHERE CONTROLLERID=%1",
         "A versão do firmware deste gateway foi alterada por outro usuário: nenhum comando foi enviado ao gateway."},
    };
    // The user has a portal login: only the gateway's change stops the commands.
    portal(QStringLiteral("INSERT INTO Usuarios (UsersName) VALUES ('") + strNomeUsuario + QStringLiteral("')"));
    db::Connection outraPortal;
    ASSERT_TRUE(outraPortal.open(dbs.connectionString(QStringLiteral("portal"))));
    const QString programacao = QStringLiteral("SELECT * FROM PROGGERAL ORDER BY CONTROLLERID");
    for (const Mudanca& mudanca : mudancas)
        for (const Dialogo& dialogo : dialogos) {
            SCOPED_TRACE(std::string(dialogo.nome) + ", " + mudanca.nome);
            portal(QStringLiteral("DELETE FROM CONTROLLERS"));
            portal(QStringLiteral("DELETE FROM PROGGERAL"));
            portal(QStringLiteral("DELETE FROM SUBSTATIONS"));
            long vizinho = 0;
            const long id = gatewayProgramavel(QStringLiteral("3318"), vizinho);
            portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME) VALUES (%1, 1, 'Entrada'), (%2, 1, 'Norte')")
                       .arg(id)
                       .arg(vizinho));
            const QString antes = despejo(dbs.portal(), programacao);
            const QString vizinhoAntes = despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(vizinho));
            abre(id, [&](frmDetalhesWeb* f) {
                mensagens::clear();
                bool abriu = false;
                mensagens::onNextModal(QLatin1String(dialogo.nome), [&](QDialog* d) {
                    abriu = true;
                    ASSERT_TRUE(outraPortal.execute(QString::fromLatin1(mudanca.sql).arg(id)));
                    EXPECT_FALSE(dialogo.aplica(d));
                    qobject_cast<Form*>(d)->unload();
                });
                f->AbreProgramacao(QLatin1String(dialogo.item));
                EXPECT_TRUE(abriu);
                EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(mudanca.aviso));
            });
            EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM COMANDOS")), 0);
            EXPECT_EQ(despejo(dbs.portal(), programacao), antes);
            EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(vizinho)), vizinhoAntes);
        }
}

// The same dialogs, undisturbed, queue their commands to the gateway's serial number: the check that
// refuses a changed gateway lets the unchanged one through.
TEST_F(DetalhesWeb, ProgrammingOfAnUnchangedGatewayIsQueued)
{
    // The commands are queued under the user's portal login.
    portal(QStringLiteral("INSERT INTO Usuarios (UsersName) VALUES ('") + strNomeUsuario + QStringLiteral("')"));
    const long id = gatewayCompleto();
    portal(QStringLiteral("UPDATE CONTROLLERS SET CONTROLLERVERSION='3318' WHERE CONTROLLERID=%1").arg(id));
    portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME) VALUES (%1, 1, 'Entrada')").arg(id));
    abre(id, [&](frmDetalhesWeb* f) {
        for (const auto& [item, nome] : {std::pair{"mnuUpload", "frmProgUpload"}, std::pair{"mnuMemoriaMassa", "frmProgMemoriaMassa"},
                                         std::pair{"mnuGMM", "frmProgGMM"}}) {
            SCOPED_TRACE(item);
            bool aplicou = false;
            mensagens::onNextModal(QLatin1String(nome), [&](QDialog* d) {
                if (auto* u = qobject_cast<frmProgUpload*>(d)) {
                    u->cboConexao->setCurrentIndex(2);
                    aplicou = u->Command1_Click();
                } else if (auto* m = qobject_cast<frmProgMemoriaMassa*>(d)) {
                    aplicou = m->cmdSalvar_Click();
                } else if (auto* g = qobject_cast<frmProgGMM*>(d)) {
                    g->chkLog[0]->setChecked(true);
                    aplicou = g->cmdSalvar_Click();
                }
            });
            f->AbreProgramacao(QLatin1String(item));
            EXPECT_TRUE(aplicou) << mensagens::last().prompt.toStdString();
        }
    });
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM COMANDOS WHERE SUBDEVICEID=15")), 3);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM COMANDOS")), 3);
}

// The upload frequency goes to register 26408 in hundredths of hours on firmware 399, to register 7850 in
// hours on 500, and a gateway on 420 is not programmed remotely at all. With the dialog open at 399,
// another workstation moves the gateway to 500 or to 420: "Aplicar" queues nothing, says why and leaves
// the dialog open with the user's choice, to be looked at again; with the version unchanged the
// 6-hour entry queues register 26408 = 600 as before. The neighbour gateway, on the same version, keeps
// its rows.
TEST_F(DetalhesWeb, UploadFrequencyIsNotSentForAFirmwareTheGatewayNoLongerHas)
{
    portal(QStringLiteral("INSERT INTO Usuarios (UsersName) VALUES ('") + strNomeUsuario + QStringLiteral("')"));
    db::Connection outraPortal;
    ASSERT_TRUE(outraPortal.open(dbs.connectionString(QStringLiteral("portal"))));
    const char* const versoes[] = {nullptr, "500", "420"};
    for (const char* nova : versoes) {
        SCOPED_TRACE(nova ? nova : "unchanged");
        for (const char* tabela : {"CONTROLLERS", "PROGGERAL", "COMANDOS", "OCORRENCIAS"})
            portal(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
        long vizinho = 0;
        const long id = gatewayProgramavel(QStringLiteral("399"), vizinho);
        const QString doVizinho = QStringLiteral("SELECT * FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(vizinho);
        const QString programacao = QStringLiteral("SELECT * FROM PROGGERAL ORDER BY CONTROLLERID");
        const QString vizinhoAntes = despejo(dbs.portal(), doVizinho);
        const QString programacaoAntes = despejo(dbs.portal(), programacao);
        bool abriu = false;
        abre(id, [&](frmDetalhesWeb* f) {
            mensagens::clear();
            mensagens::onNextModal(QStringLiteral("frmProgUpload"), [&](QDialog* d) {
                abriu = true;
                auto* u = qobject_cast<frmProgUpload*>(d);
                ASSERT_NE(u, nullptr);
                u->cboConexao->setCurrentIndex(u->cboConexao->findData(600));
                if (nova)
                    ASSERT_TRUE(outraPortal.execute(QStringLiteral("UPDATE CONTROLLERS SET CONTROLLERVERSION='%1' WHERE CONTROLLERID=%2")
                                                        .arg(QLatin1String(nova))
                                                        .arg(id)));
                EXPECT_EQ(u->Command1_Click(), nova == nullptr);
                if (nova) {
                    ASSERT_EQ(mensagens::shown().size(), 1);
                    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("A versão do firmware deste gateway foi alterada por outro usuário: "
                                                                          "nenhum comando foi enviado ao gateway."));
                    EXPECT_TRUE(u->isVisible());
                    EXPECT_EQ(u->cboConexao->currentData().toInt(), 600);
                    u->unload();
                } else {
                    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
                }
            });
            f->AbreProgramacao(QStringLiteral("mnuUpload"));
        });
        EXPECT_TRUE(abriu);
        EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT COMANDO, CMDABNT, SUBDEVICEID FROM COMANDOS")),
                  nova ? QString() : QStringLiteral("COMANDO=26408 CMDABNT=672800010258 SUBDEVICEID=15"));
        EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS")), nova ? 0 : 1);
        EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT CONTROLLERVERSION FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(id)).toString(),
                  QLatin1String(nova ? nova : "399"));
        EXPECT_EQ(despejo(dbs.portal(), doVizinho), vizinhoAntes);
        EXPECT_EQ(despejo(dbs.portal(), programacao), programacaoAntes);
    }
}

} // namespace

