#pragma once
// Lookups of one contract row (QVR_CONTRATOS on cnLocal): its companies, dates, gateway, row key,
// billing period, installation code, description, plan, model, type, portal group and support
// partner. A contract is taken by its business key (contract number and annex number; annex 0 is the
// contract itself) or by its row key ID_CONTRATO.
//
// Each lookup runs one read-only query, reads the first row only and returns the value, or its fixed
// default (0, "", 1900-01-01) for a missing row, a Null value or a failure. A failure writes one line
// "<Lookup> - Erro: <description>" to the daily log and is never shown. A caller that acts on the
// answer (and must not take "could not ask" for "no such contract") passes `consultou`: it is set to
// false when the database could not be asked or the value could not be read, true otherwise.
#include <QDateTime>
#include <QString>

// TiposContrato: the kind of a contract row (TIPO_CONTRATO).
enum TiposContrato : short {
    tcMonitoracao = 0,   // monitoring contract
    tcFranquia = 1,      // franchise or partner contract
    tcAnexo = 2,         // annex (addendum) of a franchise contract
    tcServicos = 3,      // special-services contract
};

// The date lookups answer when there is no date.
QDateTime DataNaoDefinida();   // 1900-01-01 00:00:00

// The condition (without "WHERE") that finds one contract row again: by its row key when the caller
// has it (above 0), so that a row whose contract or annex number is Null, which the lists show as 0,
// is found as any other; else by its contract and annex number.
QString CondicaoLinhaContrato(long idContrato, long numContrato, long numAnexo);

// A contract row in force (without "WHERE"): no rescission (Null, or the empty date 1900-01-01) or
// one after today's midnight, by the program's clock. Where several rows of a gateway or a company
// can answer, the row in force is the one meant, never a contract rescinded before.
QString CondicaoContratoEmVigor();
// The same, with the rescission after `momento` (a list of the contracts in force at this moment).
QString CondicaoContratoEmVigor(const QDateTime& momento);
// An ORDER BY key that puts the rows in force before the rescinded ones.
QString OrdemContratoEmVigor();

// Installation company (IDEMPRESA_INST).
long RetornaEmpresaInst(long numContrato, long numAnexo, bool* consultou);
// The company to invoice: IDEMPRESA_CONT when FATURA_EMPRESA_INST is 0, else IDEMPRESA_INST; the row
// found as CondicaoLinhaContrato finds it.
long RetornaEmpresaContrato(long idContrato, long numContrato, long numAnexo, bool* consultou);
// Demonstration days; a Null value is a failure.
long RetornaDiasDemo(long numContrato, long numAnexo, bool* consultou);
// Delivery date of the equipment; DataNaoDefinida() when none.
QDateTime RetornaDataEntrega(long numContrato, long numAnexo, bool* consultou);
// Gateway linked to the contract; a Null value is a failure.
long RetornaControllerID(long numContrato, long numAnexo, bool* consultou);
// Row key of the contract; a Null value is a failure.
long BuscaIDContrato(long numContrato, long numAnexo, bool* consultou);
// Billing period (TipoCobranca) and installation code (TipoInstalacao) of a row key.
short RetornaTipoCobranca(long idContrato, bool* consultou);
short RetornaTipoInstalacao(long idContrato, bool* consultou);
// Description of the contract.
QString RetornaDescricaoContrato(long numContrato, long numAnexo, bool* consultou);
// Description of a franchise contract of the company. With a number above 0 only that contract is
// looked at; with 0 or less the company's franchise contract in force answers (the newest of several;
// a rescinded one only when none is in force) and its number is written back into `numContrato`.
QString RetornaDescricaoContratoEmpresa(long idEmpresa, long& numContrato, bool* consultou);
// Installation company by row key when idContrato > 0, else by number when numContrato > 0; 0 with
// neither (no query). A Null value is a failure.
long RetornaIdEmpresaInst(long idContrato, long numContrato, long numAnexo, bool* consultou);
// Plan (PlanoContrato) of a row key; a Null plan reads as 2.
short BuscaPlanoContrato(long idContrato, bool* consultou);
// Contract model of the franchise/partner contract of that number (type 1, annex 0); 0 for a number
// of 0 or less (no query).
long BuscaModeloContrato(long numContrato, bool* consultou);
// TIPO_CONTRATO; 0 for a number of 0 or less (no query). 0 is also the monitoring type: a caller
// that must tell them apart passes `consultou` and checks BuscaIDContrato, or uses BuscaNumTipoContrato.
long BuscaTipoContrato(long numContrato, long numAnexo, bool* consultou);
// Portal group and support partner; only values above 0 count.
long BuscaGrupoKPZ(long numContrato, long numAnexo, bool* consultou);
long BuscaEmpresaSuporte(long numContrato, long numAnexo, bool* consultou);
// Number, annex and type of a row key: presets 0, 0 and -1, each overwritten when the row has a
// value. Traps nothing: a database failure reaches the caller as db::DbError, a type that is no
// contract type (out of the 16 bits types take) as ErroConversao.
void BuscaNumTipoContrato(long idContrato, long& numContrato, long& numAnexo, short& tipo);
