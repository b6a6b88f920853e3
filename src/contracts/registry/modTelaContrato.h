#pragma once
// What the contract editors (monitoring, franchise, annex, special services) share: named controls built for their
// layouts, the numbers and dates read from their boxes, the dialogs of other screens they open by
// name, and the column list of a QVR_CONTRATOS row written as an INSERT or an UPDATE.
#include <QDateTime>
#include <QList>
#include <QString>

class Form;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QPushButton;
class QWidget;
namespace db {
class Field;
}

QLineEdit* NovaCaixaContrato(QWidget* pai, const QString& nome, int largura = 0, bool somenteLeitura = false);
QComboBox* NovoComboContrato(QWidget* pai, const QString& nome);
QLabel* NovoRotuloContrato(QWidget* pai, const QString& texto, const QString& nome = QString());
QPushButton* NovoBotaoContrato(QWidget* pai, const QString& nome, const QString& texto);

// The company header of a contract editor ("Dados da Empresa"): names, phones, city, CNPJ, state
// registration and the payment condition, read-only, filled by CarregaDadosEmpresa.
struct CabecalhoEmpresaContrato {
    QGroupBox* quadro = nullptr;
    QLineEdit *txtNomeFantasia = nullptr, *txtRazaoSocial = nullptr, *txtTelefone = nullptr, *txtFax = nullptr,
              *txtCidade = nullptr, *txtCNPJ = nullptr, *txtIE = nullptr;
    QComboBox* cboCondPgto = nullptr;
};
CabecalhoEmpresaContrato NovoCabecalhoEmpresaContrato(QWidget* pai, const QString& nomeQuadro);

// The service lines of a contract editor ("Serviços"): per line the service combo and the quantity,
// adhesion-fee and monthly-fee boxes (named and indexed, numbers only), the two totals and the number
// of adhesion instalments. The quantity boxes send their events to `filtroQtde`.
struct LinhasServicoContrato {
    QGroupBox* quadro = nullptr;
    QLabel* lblTaxaAdesao = nullptr;
    QList<QComboBox*> cboServico;
    QList<QLineEdit*> txtQtde, txtAdesao, txtMensal;
    QLabel *TotalAdesao = nullptr, *TotalMensal = nullptr;
    QLineEdit* txtVezesAdesao = nullptr;
};
LinhasServicoContrato NovasLinhasServicoContrato(QWidget* pai, int linhas, QObject* filtroQtde);

// The partners and notes of a contract editor ("Parceiros e Observações"): support partner, two
// commissions with their percentages, the notes and the contract's notes.
struct ParceirosContrato {
    QGroupBox* quadro = nullptr;
    QComboBox *cboSuporte = nullptr, *cboComissao1 = nullptr, *cboComissao2 = nullptr;
    QLineEdit *txtComissao1 = nullptr, *txtComissao2 = nullptr;
    QPlainTextEdit *txtObs = nullptr, *txtObsContrato = nullptr;
};
ParceirosContrato NovosParceirosContrato(QWidget* pai);

// A number shown or typed in a box (decimal comma, dots between thousands); 0 when it is none.
double NumeroCaixaContrato(const QString& texto);
// A date typed in a box; invalid when it is none.
QDateTime DataCaixaContrato(const QString& texto);
// The item data of the combo's current entry; 0 without one.
long ItemAtualContrato(const QComboBox* combo);
// A stored code that is the entry index of a combo, selected without the loaders' tolerance: a
// Null or a code outside the list is a failure of the load (ErroConversao).
void SelecionaCodigoEstritoContrato(QComboBox* combo, const db::Field& campo);
// A date as a SQL literal of the business database.
QString DataSqlContrato(const QDateTime& data);

// Another screen's dialog by name: loaded when that screen is part of the program, else nullptr.
Form* DialogoContrato(const QString& nome);
// Calls a whole-number member of another screen's window, whichever integer width it declares; a
// missing member writes "<quem> - Erro: membro ausente <membro>" to the log.
void ChamaMembroContrato(QObject* alvo, const char* membro, long valor, const QString& quem);
// The text of another window's control by name; "" when it has none.
QString TextoControleContrato(QWidget* dono, const QString& nome);

// One column of a contract row and its SQL value text; `soInsercao` columns are not rewritten by an
// update of a stored row.
struct ColunaContrato {
    QString nome;
    QString valor;
    bool soInsercao = false;
};
QString SqlInsereContrato(const QList<ColunaContrato>& colunas);
QString SqlAtualizaContrato(const QList<ColunaContrato>& colunas, long idContrato);
