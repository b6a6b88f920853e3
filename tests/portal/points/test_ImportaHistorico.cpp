// Demand-history import: the file's line checks and warnings as a table, the window's file dialog,
// INI keys and preview, and the import of the accepted lines with task 56, all or nothing.
#include "PontosTest.h"
#include "PortalGatilhos.h"

#include "core/files/IniFile.h"
#include "core/files/modLog.h"
#include "core/grid/ListaGrid.h"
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
                     .arg(rs->value(2).toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")))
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

TEST_F(ImportaHistoricoTeste, ImportWritesThePointsLinesAndTheTaskTogether)
{
    const QString texto = linha("01/05/2010 00:30", 31, ponto, "12,5", 2) + u'\n'
                          + linha("01/05/2010 00:15", 30, ponto, "100") + u'\n'
                          + linha("02/05/2010 00:00", 2131, 0, "7") + u'\n';
    CargaHistorico c = CarregaHistorico(texto, u';');
    ASSERT_EQ(c.linhas.size(), 3);
    EXPECT_EQ(InicioReconsolidacao(c.linhas, ponto), QDateTime(QDate(2010, 4, 30), QTime(21, 0)));
    int n = 0;
    QString erro;
    ASSERT_TRUE(ImportaHistorico(c, n, erro)) << erro.toStdString();
    EXPECT_EQ(n, 2);
    const QString p = QString::number(ponto);
    EXPECT_EQ(importadas(), QStringList({p + "|31|2010-05-01 00:30|12.5|2|6|0", p + "|30|2010-05-01 00:15|100|1|6|0"}));
    auto rs = dbs.portal().openRecordset(QStringLiteral("SELECT EVENTO, SUBSTATIONID, DATAEVENTO, VALORMEDIDO FROM TAREFAS"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->value(0).toInt(), 56);
    EXPECT_EQ(rs->value(1).toLongLong(), ponto);
    EXPECT_EQ(rs->value(2).toDateTime(), QDateTime(QDate(2010, 4, 30), QTime(21, 0)));
    EXPECT_EQ(rs->value(3).toDouble(), 1.0);
    rs->close();

    // A failure anywhere stores nothing.
    portal(QStringLiteral("DELETE FROM HISTORICODEMANDASUP"));
    portal(QStringLiteral("DELETE FROM TAREFAS"));
    for (const QString& gatilho : {GatilhoFalha(QStringLiteral("INSERT"), QStringLiteral("TAREFAS")),
                                   GatilhoFalha(QStringLiteral("INSERT"), QStringLiteral("HISTORICODEMANDASUP"),
                                                QStringLiteral("NEW.IDGRANDEZA=30"))}) {
        ExecutaNoArquivoDoPortal(dbs.folder(), gatilho);
        EXPECT_FALSE(ImportaHistorico(c, n, erro));
        EXPECT_TRUE(importadas().isEmpty());
        EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM TAREFAS")), 0);
        ExecutaNoArquivoDoPortal(dbs.folder(), QStringLiteral("DROP TRIGGER falha"));
    }
    // Many rows, all in one transaction.
    QString grande;
    for (int i = 0; i < 1203; ++i)
        grande += linha("01/06/2010 00:00", 30, ponto, "1") + u'\n';
    c = CarregaHistorico(grande, u';');
    ASSERT_TRUE(ImportaHistorico(c, n, erro)) << erro.toStdString();
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM HISTORICODEMANDASUP")), 1203);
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

TEST_F(ImportaHistoricoTeste, AFailedImportIsToldAndKeepsTheWindow)
{
    const QString caminho = arquivo(linha("01/05/2010 00:15", 30, ponto, "5") + u'\n');
    auto* f = Forms::get<frmImportaHistoricoDemandasXLS>(QStringLiteral("frmImportaHistoricoDemandasXLS"));
    ASSERT_TRUE(f->CarregaXLSGrid(caminho, u';'));
    ExecutaNoArquivoDoPortal(dbs.folder(), GatilhoFalha(QStringLiteral("INSERT"), QStringLiteral("TAREFAS")));
    f->Command2->click();
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmImportaHistoricoDemandasXLS")));
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Os dados não foram importados")));
    EXPECT_TRUE(importadas().isEmpty());
    EXPECT_TRUE(f->Command2->isEnabled());
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmImportaHistoricoDemandasXLS - Erro: ")));
}

} // namespace
