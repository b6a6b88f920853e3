// Demand-history import: the file's line checks and warnings as a table, the window's file dialog,
// INI keys and preview, and the import of the accepted lines with task 56, all or nothing.
#include "PontosTest.h"
#include "ArquivoBanco.h"
#include "Despejo.h"
#include "OutraEstacao.h"

#include "core/files/IniFile.h"
#include "core/files/modLog.h"
#include "core/grid/ListaGrid.h"
#include "core/text/Runtime.h"
#include "portal/points/frmImportaHistoricoDemandasXLS.h"
#include "portal/points/modImportaHistorico.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class ImportaHistoricoTeste : public PontosTest {
protected:
    void SetUp() override
    {
        PontosTest::SetUp();
        ponto = pontoEmGateway(QStringLiteral("'Gateway Um'"), QStringLiteral("'Loja Centro'"), QStringLiteral("5"));
        outro = pontoEmGateway(QStringLiteral("'Gateway Dois'"), QStringLiteral("'Loja Sul'"), QStringLiteral("5"));
        ini = dbs.folder() + QStringLiteral("/KPZ.ini");
        guarda = std::make_unique<GuardaEstado>(ini);
    }
    void TearDown() override
    {
        guarda.reset();
        PontosTest::TearDown();
    }
    QString linha(const char* data, int grandeza, long p, const char* pulsos, int posto = 1, int tipo = 6)
    {
        return QStringLiteral("%1;%2;%3;%4;%5;%6").arg(QLatin1String(data)).arg(grandeza).arg(p).arg(QLatin1String(pulsos))
            .arg(posto).arg(tipo);
    }
    QString arquivo(const QString& texto, const QString& nome = QStringLiteral("planilha.csv"))
    {
        const QString caminho = dbs.folder() + u'/' + nome;
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toLatin1());
        return caminho;
    }
    QStringList importadas()
    {
        QStringList r;
        auto rs = dbs.portal().openRecordset(QStringLiteral(
            "SELECT IDSUBSTATION, IDGRANDEZA, HORARIO, VALOR, POSTOTARIFARIO, TIPO, RAW FROM HISTORICODEMANDASUP ORDER BY "
            "IDHISTDEMUP"));
        for (; !rs->eof(); rs->moveNext())
            r << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                     .arg(rs->value(0).toLongLong())
                     .arg(rs->value(1).toLongLong())
                     // As stored, also an hour the machine's time zone skips.
                     .arg(rs->value(2).toDateTime().date().toString(QStringLiteral("yyyy-MM-dd")) + u' '
                          + rs->value(2).toDateTime().time().toString(QStringLiteral("HH:mm")))
                     .arg(rs->value(3).toDouble())
                     .arg(rs->value(4).toLongLong())
                     .arg(rs->value(5).toLongLong())
                     .arg(rs->value(6).toLongLong());
        return r;
    }
    long ponto = 0, outro = 0;
    QString ini;
    std::unique_ptr<GuardaEstado> guarda;
};

TEST_F(ImportaHistoricoTeste, FileCases)
{
    const QString titulo = QStringLiteral("Data;Grandeza;Ponto;Pulsos;Posto;Tipo");
    const QString l1 = linha("01/05/2010 00:15", 30, ponto, "100");
    const QString l2 = linha("01/05/2010 00:30", 31, ponto, "12");
    struct Caso {
        const char* nome;
        QString texto;
        CargaHistorico::Estado estado;
        QString mensagem;
        int aceitas;
        long pontoArquivo;
        bool fracionados, altos;
    };
    const QList<Caso> casos = {
        {"title line", titulo + u'\n' + l1 + u'\n' + l2 + u'\n', CargaHistorico::Carregada, {}, 2, ponto, false, false},
        {"CR LF", titulo + "\r\n" + l1 + "\r\n" + l2 + "\r\n", CargaHistorico::Carregada, {}, 2, ponto, false, false},
        {"no final line end", l1 + u'\n' + l2, CargaHistorico::Carregada, {}, 2, ponto, false, false},
        {"blank and comment lines", u'\n' + l1 + "\n\n# fim\n", CargaHistorico::Carregada, {}, 1, ponto, false, false},
        {"quantity 40 skipped", l1 + u'\n' + linha("01/05/2010 00:45", 40, ponto, "5"), CargaHistorico::Carregada, {}, 1,
         ponto, false, false},
        {"too few fields skipped", l1 + u'\n' + QStringLiteral("01/05/2010 00:45;30;1"), CargaHistorico::Carregada, {}, 1,
         ponto, false, false},
        {"type 7 stops", l1 + u'\n' + linha("01/05/2010 00:45", 30, ponto, "5", 1, 7), CargaHistorico::Parada,
         QString::fromUtf8("Tipo deferente de 6 (inválido)."), 0, 0, false, false},
        {"post 10 stops", l1 + u'\n' + linha("01/05/2010 00:45", 30, ponto, "5", 10), CargaHistorico::Parada,
         QString::fromUtf8("Posto tarifário inválido."), 0, 0, false, false},
        {"unknown point stops", linha("01/05/2010 00:15", 30, 99999, "5"), CargaHistorico::Parada,
         QString::fromUtf8("Ponto de medição não existe."), 0, 0, false, false},
        {"second point on line 5", titulo + u'\n' + l1 + u'\n' + l2 + u'\n' + l1 + u'\n'
                                       + linha("01/05/2010 01:00", 30, outro, "5"),
         CargaHistorico::Parada, QStringLiteral("SubstationID diferente na linha 5."), 0, 0, false, false},
        {"point 0 shown, not a point", linha("01/05/2010 00:15", 30, 0, "5"), CargaHistorico::Carregada, {}, 1, 0, false,
         false},
        {"1800 no warning", linha("01/05/2010 00:15", 30, ponto, "1800"), CargaHistorico::Carregada, {}, 1, ponto, false,
         false},
        {"1800,5 both warnings", linha("01/05/2010 00:15", 30, ponto, "1800,5"), CargaHistorico::Carregada, {}, 1, ponto,
         true, true},
        {"12,15 fractional", linha("01/05/2010 00:15", 30, ponto, "12,15"), CargaHistorico::Carregada, {}, 1, ponto, true,
         false},
        {"warning of a skipped line counts", QStringLiteral("01/05/2010 00:15;30;%1;12,5;x;6").arg(ponto) + u'\n' + l1,
         CargaHistorico::Carregada, {}, 1, ponto, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const CargaHistorico r = CarregaHistorico(c.texto, u';');
        EXPECT_EQ(r.estado, c.estado);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.linhas.size(), c.aceitas);
        EXPECT_EQ(r.ponto, c.pontoArquivo);
        EXPECT_EQ(r.pulsosFracionados, c.fracionados);
        EXPECT_EQ(r.pulsosAltos, c.altos);
    }
    // A point that cannot be checked stops the load.
    const CargaHistorico r = CarregaHistorico(l1, u';', [](long) { return Existencia::Desconhecida; });
    EXPECT_EQ(r.estado, CargaHistorico::Parada);
    EXPECT_EQ(r.mensagem, QString::fromUtf8("Não foi possível verificar o ponto de medição no portal."));
}

TEST_F(ImportaHistoricoTeste, LinesThatCannotBeReadForSureAreSkippedWithTheirReason)
{
    const QString p = QString::number(ponto);
    const QString bom = linha("01/05/2010 00:15", 30, ponto, "100");
    struct Caso {
        const char* nome;
        QString linha;
        MotivoIgnorada motivo;
        int detalhe;
    };
    const QList<Caso> casos = {
        {"ISO date", QStringLiteral("2010-05-01 00:15;30;%1;100;1;6").arg(p), miDataForaDoFormato, 0},
        {"month name", QStringLiteral("1 mai 2010;30;%1;100;1;6").arg(p), miDataForaDoFormato, 0},
        {"time alone", QStringLiteral("00:15;30;%1;100;1;6").arg(p), miSoHora, 0},
        {"comma separated", QStringLiteral("01/05/2010 00:15,30,%1,100,1,6").arg(p), miOutroSeparador, ','},
        {"tab separated", QStringLiteral("01/05/2010 00:15\t30\t%1\t100\t1\t6").arg(p), miOutroSeparador, '\t'},
        {"quoted date", QStringLiteral("\"01/05/2010 00:15\";30;%1;100;1;6").arg(p), miAspas, 1},
        {"quoted quantity", QStringLiteral("01/05/2010 00:15;\"30\";%1;100;1;6").arg(p), miAspas, 2},
        {"quoted point", QStringLiteral("01/05/2010 00:15;30;\"%1\";100;1;6").arg(p), miAspas, 3},
        {"type missing", QStringLiteral("01/05/2010 00:15;30;%1;100;1").arg(p), miFaltaColuna, 5},
        {"pulses missing", QStringLiteral("01/05/2010 00:15;30"), miFaltaColuna, 2},
        {"quantity no number", QStringLiteral("01/05/2010 00:15;x;%1;100;1;6").arg(p), miGrandezaNaoNumero, 0},
        {"pulses no number", QStringLiteral("01/05/2010 00:15;30;%1;cem;1;6").arg(p), miPulsosNaoNumero, 0},
        {"pulses with a decimal point", QStringLiteral("01/05/2010 00:15;30;%1;12.15;1;6").arg(p), miPulsosPontoDecimal, 0},
        {"pulses 1.8000", QStringLiteral("01/05/2010 00:15;30;%1;1.8000;1;6").arg(p), miPulsosPontoDecimal, 0},
        {"post no number", QStringLiteral("01/05/2010 00:15;30;%1;100;x;6").arg(p), miPostoNaoNumero, 0},
        {"type no number", QStringLiteral("01/05/2010 00:15;30;%1;100;1;x").arg(p), miTipoNaoNumero, 0},
        {"point with a fraction", QStringLiteral("01/05/2010 00:15;30;%1.6;100;1;6").arg(p), miPontoNaoInteiro, 0},
        {"point followed by text", QStringLiteral("01/05/2010 00:15;30;%1abc;100;1;6").arg(p), miPontoNaoInteiro, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The good line after it fixes the point; the skipped line is number 2.
        const CargaHistorico r = CarregaHistorico(QStringLiteral("Data;Grandeza\n") + c.linha + u'\n' + bom, u';');
        EXPECT_EQ(r.estado, CargaHistorico::Carregada);
        ASSERT_EQ(r.linhas.size(), 1);
        EXPECT_EQ(r.linhas[0].numero, 3);
        ASSERT_EQ(r.ignoradas.size(), 1);
        EXPECT_EQ(r.ignoradas[0].numero, 2);
        EXPECT_EQ(r.ignoradas[0].motivo, c.motivo);
        EXPECT_EQ(r.ignoradas[0].detalhe, c.detalhe);
        EXPECT_FALSE(TextoMotivo(r.ignoradas[0], u';').isEmpty());
        EXPECT_EQ(r.semDados, 1); // the title
        EXPECT_EQ(r.linhasLidas, 3);
        EXPECT_FALSE(r.pulsosFracionados);
    }
    // Read as the regional rules read them, and silent: thousands, decimal comma, code 40 (also when
    // the next column holds a quantity code), blanks, empty rows of a spreadsheet, comments.
    const CargaHistorico r = CarregaHistorico(
        QStringLiteral("# exportado\n;;;;;\n\n   \n") + linha("01/05/2010 00:30", 30, ponto, "1.800") + u'\n'
            + linha("01/05/2010 00:45", 40, ponto, "5") + u'\n' + linha("01/05/2010 01:00", 31, ponto, "12,5") + u'\n'
            + QStringLiteral("01/05/2010 01:15;%1;30;100;1;6").arg(p),
        u';');
    ASSERT_EQ(r.linhas.size(), 2);
    EXPECT_EQ(r.linhas[0].pulsos, 1800);
    EXPECT_EQ(r.linhas[1].pulsos, 12.5);
    EXPECT_EQ(r.linhas[1].horario(), rt::DataHora(QDate(2010, 5, 1), QTime(1, 0)));
    EXPECT_TRUE(r.ignoradas.isEmpty());
    EXPECT_EQ(r.semDados, 5);
    EXPECT_EQ(r.linhasLidas, 7);
    EXPECT_EQ(r.linhasArquivo, 8);
}

TEST_F(ImportaHistoricoTeste, SummaryAndWhyNoLineWasAccepted)
{
    const QString p = QString::number(ponto);
    CargaHistorico r = CarregaHistorico(QStringLiteral("Data\n") + linha("01/05/2010 00:15", 30, 0, "5") + u'\n'
                                            + QStringLiteral("2010-05-01;30;%1;1;1;6").arg(p) + u'\n'
                                            + linha("01/05/2010 00:30", 30, ponto, "5"),
                                        u';');
    EXPECT_EQ(ResumoCarga(r),
              QString::fromUtf8("Linhas lidas: 4  -  aceitas: 2  -  ignoradas: 2 (1 sem dados de medição: títulos, "
                                "comentários ou grandezas que não se importam)  -  1 aceitas sem ponto de medição não "
                                "serão importadas"));
    struct Caso {
        const char* nome;
        QString texto;
        const char* porque;
    };
    const QList<Caso> casos = {
        {"empty file", QString(), "Nenhuma linha da planilha foi aceita: o arquivo está vazio."},
        {"blank lines", QStringLiteral("\r\n\r\n"), "Nenhuma linha da planilha foi aceita: o arquivo está vazio."},
        {"titles and quantities not imported", QStringLiteral("Data;Grandeza\n") + linha("01/05/2010 00:15", 40, ponto, "5"),
         "Nenhuma linha da planilha foi aceita: nenhuma linha traz uma data dd/mm/aaaa seguida de uma grandeza importada "
         "(30, 31, 2131 a 2136, 2144 ou 2145)."},
        {"the most frequent reason",
         QStringLiteral("Data\n01/05/2010 00:15,30,%1,1,1,6\n2010-05-01;30;%1;1;1;6\n01/05/2010 00:45,30,%1,1,1,6").arg(p),
         "Nenhuma linha da planilha foi aceita: 2 de 4 linhas foram ignoradas porque a linha não usa o separador \";\", e "
         "sim \",\" (a primeira é a linha 2)."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        r = CarregaHistorico(c.texto, u';');
        EXPECT_TRUE(r.linhas.isEmpty());
        EXPECT_EQ(PorQueNenhumaLinha(r, u';'), QString::fromUtf8(c.porque));
    }
}

TEST_F(ImportaHistoricoTeste, ImportWritesThePointsLinesAndTheTaskTogether)
{
    const QString texto = linha("01/05/2010 00:30", 31, ponto, "12,5", 2) + u'\n'
                          + linha("01/05/2010 00:15", 30, ponto, "100") + u'\n'
                          + linha("02/05/2010 00:00", 2131, 0, "7") + u'\n';
    CargaHistorico c = CarregaHistorico(texto, u';');
    ASSERT_EQ(c.linhas.size(), 3);
    EXPECT_EQ(InicioReconsolidacao(c.linhas, ponto), rt::DataHora(QDate(2010, 4, 30), QTime(21, 0)));
    int n = 0;
    long repetidasAgora = -1;
    QString erro;
    ASSERT_TRUE(ImportaHistorico(c, n, erro, 0, repetidasAgora)) << erro.toStdString();
    EXPECT_EQ(n, 2);
    EXPECT_EQ(repetidasAgora, 0);
    const QString p = QString::number(ponto);
    EXPECT_EQ(importadas(), QStringList({p + "|31|2010-05-01 00:30|12.5|2|6|0", p + "|30|2010-05-01 00:15|100|1|6|0"}));
    auto rs = dbs.portal().openRecordset(QStringLiteral("SELECT EVENTO, SUBSTATIONID, DATAEVENTO, VALORMEDIDO FROM TAREFAS"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->value(0).toInt(), 56);
    EXPECT_EQ(rs->value(1).toLongLong(), ponto);
    EXPECT_EQ(rs->value(2).toDateTime(), rt::DataHora(QDate(2010, 4, 30), QTime(21, 0)));
    EXPECT_EQ(rs->value(3).toDouble(), 1.0);
    rs->close();

    // A failure anywhere stores nothing.
    portal(QStringLiteral("DELETE FROM HISTORICODEMANDASUP"));
    portal(QStringLiteral("DELETE FROM TAREFAS"));
    // The reason told: the database's own words for a refused row, the task's for a task not scheduled.
    const std::pair<QString, const char*> recusas[] = {
        {GatilhoRecusa(QStringLiteral("INSERT"), QStringLiteral("TAREFAS")), "a tarefa de reconsolidação não pôde ser agendada."},
        {GatilhoRecusa(QStringLiteral("INSERT"), QStringLiteral("HISTORICODEMANDASUP"), QStringLiteral("NEW.IDGRANDEZA=30")),
         "recusado"},
    };
    for (const auto& [gatilho, motivo] : recusas) {
        ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("portal.db")), gatilho);
        erro.clear();
        EXPECT_FALSE(ImportaHistorico(c, n, erro, 0, repetidasAgora));
        EXPECT_TRUE(erro.contains(QString::fromUtf8(motivo))) << erro.toStdString();
        EXPECT_TRUE(importadas().isEmpty());
        EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM TAREFAS")), 0);
        ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("portal.db")), QStringLiteral("DROP TRIGGER recusa"));
    }
    // A file that names no point stores nothing and says why.
    const CargaHistorico semPonto = CarregaHistorico(linha("01/05/2010 00:15", 30, 0, "5") + u'\n', u';');
    ASSERT_EQ(semPonto.ponto, 0);
    ASSERT_EQ(semPonto.linhas.size(), 1);
    EXPECT_FALSE(ImportaHistorico(semPonto, n, erro, 0, repetidasAgora));
    EXPECT_EQ(n, 0);
    EXPECT_EQ(erro, QString::fromUtf8("nenhuma linha da planilha indica o ponto de medição."));
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM HISTORICODEMANDASUP")), 0);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM TAREFAS")), 0);
    // Many rows, all in one transaction.
    QString grande;
    for (int i = 0; i < 1203; ++i)
        grande += linha("01/06/2010 00:00", 30, ponto, "1") + u'\n';
    c = CarregaHistorico(grande, u';');
    ASSERT_TRUE(ImportaHistorico(c, n, erro, 0, repetidasAgora)) << erro.toStdString();
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM HISTORICODEMANDASUP")), 1203);
}

// Rows the portal already holds for the point, quantity and time of a line to import are repeats,
// from the file's first instant to its last one, both included; rows of another point, another
// quantity or another time are not.
TEST_F(ImportaHistoricoTeste, RepeatsAreCountedOverTheFilesWholeRangeEndsIncluded)
{
    const auto guarda = [&](long p, int grandeza, const char* horario) {
        portal(QStringLiteral("INSERT INTO HISTORICODEMANDASUP (IDSUBSTATION, IDGRANDEZA, HORARIO, VALOR, POSTOTARIFARIO, "
                              "TIPO, RAW) VALUES (%1, %2, '%3', 5, 1, 6, 0)")
                   .arg(p)
                   .arg(grandeza)
                   .arg(QLatin1String(horario)));
    };
    guarda(ponto, 30, "2010-05-01 00:15:00");   // the first instant
    guarda(ponto, 30, "2010-05-01 01:00:00");   // the last instant, both quantities
    guarda(ponto, 31, "2010-05-01 01:00:00");
    guarda(ponto, 2131, "2010-05-01 01:00:00"); // a quantity the file does not have there
    guarda(ponto, 31, "2010-05-01 00:15:00");
    guarda(outro, 30, "2010-05-01 01:00:00");   // another point
    guarda(ponto, 30, "2010-05-01 01:15:00");   // past the file's last instant
    guarda(ponto, 30, "2010-05-01 00:00:00");   // before its first
    guarda(ponto, 30, "2010-05-02 00:15:30");   // instants with seconds
    guarda(ponto, 30, "2010-05-02 01:00:30");
    guarda(0, 30, "2010-05-01 01:00:00");       // under no point at all
    const struct {
        QString texto;
        long ponto;
        long repetidas;
    } casos[] = {
        {linha("01/05/2010 00:15", 30, ponto, "5") + u'\n' + linha("01/05/2010 00:30", 31, ponto, "5") + u'\n'
             + linha("01/05/2010 01:00", 30, ponto, "5") + u'\n' + linha("01/05/2010 01:00", 31, ponto, "5") + u'\n',
         ponto, 3},
        // One instant is the whole range.
        {linha("01/05/2010 01:00", 30, ponto, "5") + u'\n', ponto, 1},
        // The ends carry their seconds.
        {linha("02/05/2010 00:15:30", 30, ponto, "5") + u'\n' + linha("02/05/2010 01:00:30", 30, ponto, "5") + u'\n',
         ponto, 2},
        // A file naming no point imports nothing, so nothing of it repeats.
        {linha("01/05/2010 01:00", 30, 0, "5") + u'\n', 0, 0},
    };
    for (const auto& c : casos) {
        const CargaHistorico carga = CarregaHistorico(c.texto, u';');
        ASSERT_EQ(carga.ponto, c.ponto);
        ASSERT_FALSE(carga.linhas.isEmpty());
        long repetidas = -1;
        QString erro;
        ASSERT_TRUE(ContaJaImportadas(carga, repetidas, erro)) << erro.toStdString();
        EXPECT_EQ(repetidas, c.repetidas) << c.texto.toStdString();
    }

    // A portal that cannot be asked is a failure, told and logged, not "no repeats".
    const CargaHistorico carga = CarregaHistorico(linha("01/05/2010 01:00", 30, ponto, "5") + u'\n', u';');
    tiraPortal(Queda::Fechada);
    long repetidas = -1;
    QString erro;
    EXPECT_FALSE(ContaJaImportadas(carga, repetidas, erro));
    EXPECT_EQ(repetidas, 0);
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmImportaHistoricoDemandasXLS.ContaJaImportadas - Erro: ")));
}

// The reconsolidation starts at 21:00 of the day before the earliest line of the point, also for a
// file of this year.
TEST_F(ImportaHistoricoTeste, ReconsolidationStartsTheEveningBeforeTheEarliestLine)
{
    const int ano = QDate::currentDate().year();
    const QString texto = QStringLiteral("02/01/%1 00:15;30;%2;5;1;6\n01/01/%1 00:15;31;%2;5;1;6\n").arg(ano).arg(ponto);
    const CargaHistorico carga = CarregaHistorico(texto, u';');
    ASSERT_EQ(carga.linhas.size(), 2);
    EXPECT_EQ(InicioReconsolidacao(carga.linhas, ponto), rt::DataHora(QDate(ano - 1, 12, 31), QTime(21, 0)));
}

TEST_F(ImportaHistoricoTeste, WindowPicksTheFileKeepsTheIniKeysAndImports)
{
    const QString caminho = arquivo(QStringLiteral("Data;Grandeza;Ponto;Pulsos;Posto;Tipo\r\n")
                                    + linha("01/05/2010 00:15", 30, ponto, "12,15") + "\r\n");
    auto* f = Forms::get<frmImportaHistoricoDemandasXLS>(QStringLiteral("frmImportaHistoricoDemandasXLS"));
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->Command2->isEnabled());
    // Cancelled: nothing changes; the separator key is written.
    mensagens::onNextModal(QStringLiteral("dlg"), [](QDialog* d) { d->reject(); });
    f->Command1_Click();
    EXPECT_EQ(LeIni(QStringLiteral("IMPORTAXLSHISTORICO"), QStringLiteral("SEPARADOR"), ini), QStringLiteral(";"));
    EXPECT_FALSE(f->Command2->isEnabled());
    mensagens::onNextModal(QStringLiteral("dlg"), [&](QDialog* d) {
        auto* dlg = static_cast<QFileDialog*>(d);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Selecione planilha a ser importada"));
        dlg->selectFile(caminho);
        d->accept();
    });
    f->Command1_Click();
    EXPECT_EQ(LeIni(QStringLiteral("IMPORTAXLSHISTORICO"), QStringLiteral("LASTDIR"), ini), dbs.folder() + u'/');
    EXPECT_EQ(f->lblSubestacao->text(), QStringLiteral("Gateway Um (Loja Centro)"));
    EXPECT_EQ(f->GridEX1->numeroRegistros(), 1);
    EXPECT_EQ(f->GridEX1->view()->model()->index(0, 3).data().toString(), QStringLiteral("12,15"));
    EXPECT_TRUE(f->Command2->isEnabled());
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QStringLiteral("Pulsos de energia fracionados !!!")));
    f->Command2->click();
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Dados importados com sucesso !!!"));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmImportaHistoricoDemandasXLS")));
    EXPECT_EQ(importadas().size(), 1);

    // Another separator from the INI; a file naming no point cannot be imported.
    WritePrivateProfileString(QStringLiteral("IMPORTAXLSHISTORICO"), QStringLiteral("SEPARADOR"), QStringLiteral(" | "), ini);
    const QString semPonto = arquivo(QStringLiteral("01/05/2010 00:15|30|0|5|1|6\n"), QStringLiteral("sem.csv"));
    f = Forms::get<frmImportaHistoricoDemandasXLS>(QStringLiteral("frmImportaHistoricoDemandasXLS"));
    mensagens::onNextModal(QStringLiteral("dlg"), [&](QDialog* d) {
        static_cast<QFileDialog*>(d)->selectFile(semPonto);
        d->accept();
    });
    f->Command1_Click();
    EXPECT_EQ(f->txtSep->text(), QStringLiteral("|"));
    EXPECT_EQ(f->GridEX1->numeroRegistros(), 1);
    EXPECT_FALSE(f->Command2->isEnabled());

    // A stop closes the window with the request to correct the sheet.
    const QString tipo7 = arquivo(linha("01/05/2010 00:15", 30, ponto, "5", 1, 7).replace(u';', u'|'), QStringLiteral("t.csv"));
    EXPECT_FALSE(f->CarregaXLSGrid(tipo7, u'|'));
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Tipo deferente de 6 (inválido).\rCorrija a planilha e repita o processo !!!"));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmImportaHistoricoDemandasXLS")));

    // An unreadable file is told and leaves nothing to import.
    f = Forms::get<frmImportaHistoricoDemandasXLS>(QStringLiteral("frmImportaHistoricoDemandasXLS"));
    EXPECT_FALSE(f->CarregaXLSGrid(dbs.folder() + QStringLiteral("/nao_existe.csv"), u';'));
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Erro na aplicação: ")));
    EXPECT_FALSE(f->Command2->isEnabled());
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmImportaHistoricoDemandasXLS.CarregaXLSGrid - Erro: ")));
}

TEST_F(ImportaHistoricoTeste, TheWindowListsSkippedLinesAndAsksBeforeRepeatingStoredRows)
{
    const QString caminho = arquivo(linha("01/05/2010 00:15", 30, ponto, "5") + QStringLiteral("\r\n")
                                    + linha("01/05/2010 00:30", 30, ponto, "12.5") + QStringLiteral("\r\n")
                                    + linha("01/05/2010 00:30", 31, ponto, "6") + QStringLiteral("\r\n"));
    // Already stored: the first line's quantity and time, and another quantity at the second's time.
    portal(QStringLiteral("INSERT INTO HISTORICODEMANDASUP (IDSUBSTATION, IDGRANDEZA, HORARIO, VALOR, POSTOTARIFARIO, "
                          "TIPO, RAW) VALUES (%1, 30, '2010-05-01 00:15:00', 5, 1, 6, 0), (%1, 30, "
                          "'2010-05-01 00:30:00', 5, 1, 6, 0), (%2, 31, '2010-05-01 00:30:00', 5, 1, 6, 0)")
               .arg(ponto)
               .arg(outro));
    const auto abreCarregado = [&] {
        auto* f = Forms::get<frmImportaHistoricoDemandasXLS>(QStringLiteral("frmImportaHistoricoDemandasXLS"));
        EXPECT_TRUE(f->CarregaXLSGrid(caminho, u';'));
        return f;
    };
    auto* f = abreCarregado();
    EXPECT_EQ(f->lblResumo->text(), QString::fromUtf8("Linhas lidas: 3  -  aceitas: 2  -  ignoradas: 1"));
    EXPECT_FALSE(f->GridIgnoradas->isHidden());
    ASSERT_EQ(f->GridIgnoradas->numeroRegistros(), 1);
    EXPECT_EQ(f->GridIgnoradas->view()->model()->index(0, 0).data().toString(), QStringLiteral("2"));
    EXPECT_EQ(f->GridIgnoradas->view()->model()->index(0, 1).data().toString(),
              QString::fromUtf8("os pulsos (coluna 4) têm ponto decimal; o separador decimal é a vírgula"));
    // One line of the file repeats a stored row of the point: No imports nothing and keeps the window.
    mensagens::clear();
    mensagens::queueAnswer(vbNo);
    f->Command2->click();
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("O portal já tem 1 registro(s) deste ponto")))
        << mensagens::last().prompt.toStdString();
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmImportaHistoricoDemandasXLS")));
    EXPECT_TRUE(f->Command2->isEnabled());
    EXPECT_EQ(importadas().size(), 3);
    // Yes imports.
    mensagens::queueAnswer(vbYes);
    f->Command2->click();
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Dados importados com sucesso !!!"));
    EXPECT_EQ(importadas().size(), 5);
    // A file without repeats asks nothing.
    portal(QStringLiteral("DELETE FROM HISTORICODEMANDASUP"));
    f = abreCarregado();
    mensagens::clear();
    f->Command2->click();
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Dados importados com sucesso !!!"));

    // A file with no accepted line says why and hides no list.
    const QString virgulas = arquivo(QStringLiteral("01/05/2010 00:15,30,%1,5,1,6\n").arg(ponto), QStringLiteral("v.csv"));
    f = Forms::get<frmImportaHistoricoDemandasXLS>(QStringLiteral("frmImportaHistoricoDemandasXLS"));
    mensagens::clear();
    EXPECT_TRUE(f->CarregaXLSGrid(virgulas, u';'));
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Nenhuma linha da planilha foi aceita: 1 de 1")))
        << mensagens::last().prompt.toStdString();
    EXPECT_FALSE(f->Command2->isEnabled());
    EXPECT_EQ(f->GridIgnoradas->numeroRegistros(), 1);
}

// Another workstation imports a row of the point, quantity and time of a line of the file between the
// count that found no repeat and the import (as the import begins its transaction): the repeats are
// counted again in the transaction that writes, so the row repeated unseen is asked about first - No
// stores nothing and keeps the window, Yes imports the file beside it. The other point's rows stay as
// they were.
TEST_F(ImportaHistoricoTeste, ARowAnotherWorkstationImportsMeanwhileIsAskedAboutBeforeTheImport)
{
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("portal"))));
    const QString caminho = arquivo(linha("01/05/2010 00:15", 30, ponto, "5") + QStringLiteral("\r\n")
                                    + linha("01/05/2010 00:30", 30, ponto, "6") + QStringLiteral("\r\n"));
    portal(QStringLiteral("INSERT INTO HISTORICODEMANDASUP (IDSUBSTATION, IDGRANDEZA, HORARIO, VALOR, POSTOTARIFARIO, TIPO, RAW) "
                          "VALUES (%1, 30, '2010-05-01 00:15:00', 9, 1, 6, 0)")
               .arg(outro));
    const QString doOutro = QStringLiteral("SELECT * FROM HISTORICODEMANDASUP WHERE IDSUBSTATION=%1").arg(outro);
    const QString vizinhas = despejo(dbs.portal(), doOutro);
    const auto doPonto = [&] {
        return conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM HISTORICODEMANDASUP WHERE IDSUBSTATION=%1").arg(ponto));
    };
    for (const int resposta : {vbNo, vbYes}) {
        SCOPED_TRACE(resposta == vbYes ? "Yes" : "No");
        portal(QStringLiteral("DELETE FROM HISTORICODEMANDASUP WHERE IDSUBSTATION=%1").arg(ponto));
        portal(QStringLiteral("DELETE FROM TAREFAS"));
        auto* f = Forms::get<frmImportaHistoricoDemandasXLS>(QStringLiteral("frmImportaHistoricoDemandasXLS"));
        ASSERT_TRUE(f->CarregaXLSGrid(caminho, u';'));
        mensagens::clear();
        mensagens::queueAnswer(resposta);
        // The import's button is off while the import runs: a second click imports nothing twice.
        bool desligado = false;
        AoEnviar durante(QStringLiteral("BEGIN TRANSACTION"), [&] { desligado = !f->Command2->isEnabled(); });
        GravaNoMeio(outra, {QStringLiteral("BEGIN TRANSACTION")},
                    QStringLiteral("INSERT INTO HISTORICODEMANDASUP (IDSUBSTATION, IDGRANDEZA, HORARIO, VALOR, POSTOTARIFARIO, TIPO, RAW) "
                                   "VALUES (%1, 30, '2010-05-01 00:15:00', 5, 1, 6, 0)")
                        .arg(ponto),
                    [&] { f->Command2->click(); });
        EXPECT_TRUE(durante.enviado() && desligado);
        ASSERT_FALSE(mensagens::shown().isEmpty());
        EXPECT_TRUE(mensagens::shown().at(0).prompt.startsWith(QString::fromUtf8("O portal já tem 1 registro(s) deste ponto")))
            << mensagens::shown().at(0).prompt.toStdString();
        if (resposta == vbNo) {
            EXPECT_EQ(mensagens::shown().size(), 1);
            EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmImportaHistoricoDemandasXLS")));
            EXPECT_TRUE(f->Command2->isEnabled());
            EXPECT_EQ(doPonto(), 1);
            EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM TAREFAS")), 0);
        } else {
            ASSERT_EQ(mensagens::shown().size(), 2);
            EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Dados importados com sucesso !!!"));
            EXPECT_EQ(doPonto(), 3);
            EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM TAREFAS")), 1);
        }
        EXPECT_EQ(despejo(dbs.portal(), doOutro), vizinhas);
    }
}

TEST_F(ImportaHistoricoTeste, AFailedImportIsToldAndKeepsTheWindow)
{
    const QString caminho = arquivo(linha("01/05/2010 00:15", 30, ponto, "5") + u'\n');
    auto* f = Forms::get<frmImportaHistoricoDemandasXLS>(QStringLiteral("frmImportaHistoricoDemandasXLS"));
    ASSERT_TRUE(f->CarregaXLSGrid(caminho, u';'));
    ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("portal.db")), GatilhoRecusa(QStringLiteral("INSERT"), QStringLiteral("TAREFAS")));
    f->Command2->click();
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmImportaHistoricoDemandasXLS")));
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Os dados não foram importados")));
    EXPECT_TRUE(importadas().isEmpty());
    EXPECT_TRUE(f->Command2->isEnabled());
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmImportaHistoricoDemandasXLS - Erro: ")));
}

// Brazil moved its clocks forward at midnight until 2018: in its time zone the first hour of those days
// does not exist, yet the meters recorded it. Every date and time a file holds is taken as written,
// checked against what is stored, stored and counted, on the first and the last line of a file.
TEST_F(ImportaHistoricoTeste, DaysTheClocksWentForwardImportAndCountAsWritten)
{
    const QString texto = linha("17/10/2010 00:15", 30, ponto, "5") + QStringLiteral("\r\n")
                          + linha("17/10/2010 00:30", 31, ponto, "6") + QStringLiteral("\r\n")
                          + linha("04/11/2018 00:45", 30, ponto, "7") + QStringLiteral("\r\n");
    const CargaHistorico c = CarregaHistorico(texto, u';');
    ASSERT_EQ(c.estado, CargaHistorico::Carregada) << c.mensagem.toStdString();
    ASSERT_EQ(c.linhas.size(), 3);
    EXPECT_EQ(rt::Format(c.linhas[0].horario(), u"dd/mm/yyyy hh:nn"), QStringLiteral("17/10/2010 00:15"));
    EXPECT_EQ(rt::Format(c.linhas[2].horario(), u"dd/mm/yyyy hh:nn"), QStringLiteral("04/11/2018 00:45"));
    EXPECT_EQ(rt::Format(InicioReconsolidacao(c.linhas, ponto), u"dd/mm/yyyy hh:nn"), QStringLiteral("16/10/2010 21:00"));

    // The first and the last line are already stored for the point; another point's row at the same
    // time is no repeat, and stays as it was.
    portal(QStringLiteral("INSERT INTO HISTORICODEMANDASUP (IDSUBSTATION, IDGRANDEZA, HORARIO, VALOR, POSTOTARIFARIO, TIPO, RAW) "
                          "VALUES (%1, 30, '2010-10-17 00:15:00', 5, 1, 6, 0), (%1, 30, '2018-11-04 00:45:00', 7, 1, 6, 0), "
                          "(%2, 31, '2010-10-17 00:30:00', 9, 1, 6, 0)")
               .arg(ponto)
               .arg(outro));
    long repetidas = -1;
    QString erro;
    ASSERT_TRUE(ContaJaImportadas(c, repetidas, erro)) << erro.toStdString();
    EXPECT_EQ(repetidas, 2);

    int n = 0;
    long repetidasAgora = -1;
    ASSERT_TRUE(ImportaHistorico(c, n, erro, repetidas, repetidasAgora)) << erro.toStdString();
    EXPECT_EQ(n, 3);
    EXPECT_EQ(repetidasAgora, 2);
    const QString p = QString::number(ponto), o = QString::number(outro);
    EXPECT_EQ(importadas(), QStringList({p + "|30|2010-10-17 00:15|5|1|6|0", p + "|30|2018-11-04 00:45|7|1|6|0",
                                         o + "|31|2010-10-17 00:30|9|1|6|0", p + "|30|2010-10-17 00:15|5|1|6|0",
                                         p + "|31|2010-10-17 00:30|6|1|6|0", p + "|30|2018-11-04 00:45|7|1|6|0"}));
    auto rs = dbs.portal().openRecordset(QStringLiteral("SELECT DATAEVENTO FROM TAREFAS WHERE EVENTO=56"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rt::Format(rs->value(0).toDateTime(), u"dd/mm/yyyy hh:nn"), QStringLiteral("16/10/2010 21:00"));
}

// A franchise's login (owner code above 2) sees and writes only its own points: a file naming another
// owner's point stops as a point that does not exist, and the window shows nothing of it; head-office
// logins (1 and 2) import into any point.
TEST_F(ImportaHistoricoTeste, AFranchiseImportsOnlyIntoItsOwnPoints)
{
    portal(QStringLiteral("UPDATE SUBSTATIONS SET CODIGODONO=7 WHERE SUBSTATIONID=%1").arg(ponto));
    portal(QStringLiteral("UPDATE SUBSTATIONS SET CODIGODONO=5 WHERE SUBSTATIONID=%1").arg(outro));
    const struct {
        long dono;
        long pontoArquivo;
        bool carrega;
    } casos[] = {{7, ponto, true}, {7, outro, false}, {1, outro, true}, {2, ponto, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.dono << " " << c.pontoArquivo);
        lngCodigoDonoSessao = c.dono;
        const CargaHistorico r = CarregaHistorico(linha("01/05/2010 00:15", 30, c.pontoArquivo, "5"), u';');
        EXPECT_EQ(r.estado, c.carrega ? CargaHistorico::Carregada : CargaHistorico::Parada);
        EXPECT_EQ(r.ponto, c.carrega ? c.pontoArquivo : 0);
        EXPECT_EQ(r.mensagem, c.carrega ? QString() : QString::fromUtf8("Ponto de medição não existe."));
    }
    lngCodigoDonoSessao = 7;
    const QString caminho = arquivo(linha("01/05/2010 00:15", 30, outro, "5") + u'\n');
    auto* f = Forms::get<frmImportaHistoricoDemandasXLS>(QStringLiteral("frmImportaHistoricoDemandasXLS"));
    EXPECT_FALSE(f->CarregaXLSGrid(caminho, u';'));
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Ponto de medição não existe.\rCorrija a planilha e repita o processo !!!"));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmImportaHistoricoDemandasXLS")));
    EXPECT_TRUE(importadas().isEmpty());

    // Its own point, passed to another owner by another workstation before "Importar Dados": told,
    // nothing stored.
    const CargaHistorico proprio = CarregaHistorico(linha("01/05/2010 00:15", 30, ponto, "5"), u';');
    ASSERT_EQ(proprio.ponto, ponto);
    portal(QStringLiteral("UPDATE SUBSTATIONS SET CODIGODONO=5 WHERE SUBSTATIONID=%1").arg(ponto));
    int n = 0;
    long repetidasAgora = 0;
    QString erro;
    EXPECT_FALSE(ImportaHistorico(proprio, n, erro, 0, repetidasAgora));
    EXPECT_EQ(erro, QString::fromUtf8("O dono deste ponto de medição foi alterado por outro usuário: nada foi gravado."));
    EXPECT_TRUE(importadas().isEmpty());
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM TAREFAS")), 0);
    // A head-office login imports into any owner's point.
    lngCodigoDonoSessao = 2;
    ASSERT_TRUE(ImportaHistorico(proprio, n, erro, 0, repetidasAgora)) << erro.toStdString();
    EXPECT_EQ(importadas().size(), 1);
}

// A file saved as UTF-8 with a byte-order mark and no title line: its first line is data like the
// others, and nothing is counted as a title.
TEST_F(ImportaHistoricoTeste, AByteOrderMarkIsNotPartOfTheFirstLine)
{
    const QString caminho = dbs.folder() + QStringLiteral("/utf8.csv");
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\xEF\xBB\xBF") + (linha("01/05/2010 00:15", 30, ponto, "5") + QStringLiteral("\r\n")
                                                 + linha("01/05/2010 00:30", 30, ponto, "6") + QStringLiteral("\r\n"))
                                                    .toUtf8());
    }
    auto* f = Forms::get<frmImportaHistoricoDemandasXLS>(QStringLiteral("frmImportaHistoricoDemandasXLS"));
    ASSERT_TRUE(f->CarregaXLSGrid(caminho, u';'));
    EXPECT_EQ(f->GridEX1->numeroRegistros(), 2);
    EXPECT_EQ(f->lblResumo->text(), QString::fromUtf8("Linhas lidas: 2  -  aceitas: 2  -  ignoradas: 0"));
    // The same text handed over as characters.
    const CargaHistorico c = CarregaHistorico(QChar(0xFEFF) + linha("01/05/2010 00:15", 30, ponto, "5"), u';');
    EXPECT_EQ(c.linhas.size(), 1);
    EXPECT_EQ(c.semDados, 0);
}

} // namespace
