#pragma once
// Offers (QVR_OFERTAS): the code sets, the row the list reads, the offer number, the address lists
// and the look-ups of the save, and the e-mail notices a save queues. The rules here need no window,
// so the list, the editor and the tests share them.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;

inline const QString kTabelaOfertas = QStringLiteral("QVR_OFERTAS");

// StatusOferta: the stored code is the position in the editor's list.
enum StatusOferta : int {
    soNaoEnviada = 0,
    soEmAnalise = 1,
    soFechada = 2,    // won: the only status with a negotiated value
    soPerdida = 3,
    soCancelada = 4,
    soOrcamentoApenas = 5,
};
// ModalidadeOferta and MeioEnvioOferta, stored the same way.
enum ModalidadeOferta : int { moCompra = 0, moOrcamento = 1 };
enum MeioEnvioOferta : int { meNenhum = 0, meEmail = 1, meEmMaos = 2, meCorreio = 3 };

// Captions of the editor's lists, in code order.
QStringList LegendasStatusOferta();
QStringList LegendasModalidadeOferta();
QStringList LegendasMeioEnvioOferta();
// The list's own caption of a status ("Não enviada" outside the code set).
QString TextoStatusListaOferta(int status);

// One listed offer, as the list's search reads it.
struct LinhaOferta {
    long IDOferta = 0;
    QString NumOferta;
    long TipoOferta = 0;
    long IDEmpresa = 0;
    long IDClienteFinal = 0;
    long RamoAtividade = 0;
    long CanalVenda = 0;
    QString Estado;
    QString NomeProjeto;
    QDateTime DataPedido;
    QDateTime DataEmissao;
    double ValorOferta = 0;
    long TipoEnvio = 0;
    long IDAutor = 0;
    long Status = 0;
    QDateTime DataUpdate;
    double ValorNegociado = 0;
    QString Observacao;
    QString NomeFantasia;
    QString NomeClienteFinal;   // trade name of the final customer, as the search read it
    long TipoProduto = 0;
    long Filial = 0;
    long ID_Pessoa_Contato = 0;
    long IDCriadaPor = 0;
    QString NumeroSO;
};
// Its members are all relocatable, so the list's array grows by moving memory, not by copying rows.
Q_DECLARE_TYPEINFO(LinhaOferta, Q_RELOCATABLE_TYPE);

// The next offer number for the moment `data`: "M3.09." yy "." mm "." and the month's sequence
// (0001 for the first offer of a year and month). The number is reserved in QVR_NUMEROS_OFERTAS
// before it is returned, so no two saves get the same one. "" when none could be reserved (logged).
QString NumeroProximaOferta(const QDateTime& data);

// The first address of `texto` (trimmed, lower case, up to the first ";"); `texto` keeps the rest.
QString ExtraiProximoEmail(QString& texto);
// `lista` with every address of `texto` that it does not yet contain, joined by "; ". A `texto` that
// is not an address leaves the list as it was.
QString AdicionaEmail(const QString& texto, const QString& lista);

// Look-ups of the save (empty text when none, Null or on failure, which is logged; `consultou` as in
// Consultou of modGateways.h).
QString RetornaNomeAutor(long idAutor, bool* consultou);           // AUT_Nome, trimmed, upper case
QString RetornaEmailAutor(long idAutor, bool* consultou);          // AUT_Email, trimmed, lower case
QString RetornaEmailGerenteGrupo(long idEmpresa, bool* consultou); // the manager of the company's group

// The recipients of the sent and result notices: the product type's addresses, and above 3999 the
// branch's (when the product type asks for it) and the group manager's. `consultou` false when the
// group manager's address could not be read (the others are listed all the same).
QString DestinatariosOferta(long idProduto, long idFilial, long idEmpresa, double valor, bool* consultou);

// What one save tells, and the notices it makes of it.
struct DadosAvisosOferta {
    QString numero;           // the offer number
    QDateTime agora;
    QString empresa;          // txtInstEmpresa
    QString cidade;           // txtInstCidade
    QString contato;          // text of the chosen contact
    QString valorTexto;       // txtValorOferta as shown
    double valor = 0;         // the offered value, as stored
    QString produto;          // text of the chosen product type
    QString projeto;
    QString historico;        // the comment history as shown
    QString pdfs;             // documents attached during this editing
    QString usuario;          // the logged-in user's name
    QString emailDelegado;    // the new responsible's address ("" when not delegated)
    int statusAbertura = 0;
    int status = 0;
    long idProduto = 0;
    long idFilial = 0;
    long idEmpresa = 0;
};
struct AvisoOferta {
    QString destinatarios;
    QString assunto;
    QString corpo;
    QString anexos;
};
// The notices, in the order they are queued: delegation, sent, result. Only notices whose recipients
// are an address are returned. `leuEnderecos` false when an address of theirs could not be read.
QVector<AvisoOferta> MontaAvisosOferta(const DadosAvisosOferta& d, bool* leuEnderecos = nullptr);

// The list's date window for a period position (0 "Mês Atual" .. 7 "Ult. 36 meses"), or the last 60
// months for a company (`idEmpresa` above 0). The end is the last second of the window.
void PeriodoOfertas(int periodo, long idEmpresa, const QDate& hoje, QDateTime& inicio, QDateTime& fim);

// The list's search. `numero` not empty: offers whose number starts with it, nothing else. Otherwise
// the branch and product type (0 = all), the status position (0-5, 6 "-- Todos --"; ignored for a
// company), the company, the responsible (0 = all) and the period window.
QString MontaBuscaOfertas(const QString& numero, long filial, long produto, int status, long idEmpresa,
                          long autor, int periodo, const QDate& hoje);
