#pragma once
// Numbers of new contracts and annexes, and the billing-state tests of one contract row.
//
// A number handed out is reserved in QVR_NUMEROS_CONTRATOS (unique key: contract number and annex
// number), so two workstations asking at the same time never get the same number, even though
// the contract row itself is written later, by the editor's save. A number reserved for an editor is
// given back when the editor closes without a row having taken it (`NumeroReservado`); one that could
// not be given back is simply skipped.
#include <QDateTime>

// Next contract number: one above the highest contract number stored or reserved as a contract
// (annex 0; an annex reserved under a number is not a contract), reserved for this call. 0 when no number could be reserved (the failure is in the daily log): 0 is never a
// valid contract number, so a caller cannot mistake it for a free one.
long BuscaNumProxContrato();
// The number BuscaNumProxContrato would give now, reserved for nobody: what an editor of a new
// contract shows until its save takes the number inside its own transaction. 0 when it could not be
// read (the failure is in the daily log).
long PreveNumProxContrato();
// Next annex number of a contract (1 for a contract with only its annex 0, or without rows),
// reserved likewise; 0 when none could be reserved.
long BuscaNumProxAnexo(long numContrato);

// Gives back the reserved number (contract, annex), unless a contract row holds it now. One
// statement, so a save another path makes at the same moment either took the number first or finds it
// free. A failure is logged only: the number is then skipped, as a number is after a kill.
void DevolveNumeroNaoUsado(long numContrato, long numAnexo);

// A number reserved for a new row an editor is about to make: given back when this goes out of scope
// (the editor closed, refused its load or its save, or was never opened), unless a row took it.
class NumeroReservado {
public:
    NumeroReservado() = default;
    NumeroReservado(long numContrato, long numAnexo) : m_contrato(numContrato), m_anexo(numAnexo) {}
    ~NumeroReservado() { devolve(); }
    NumeroReservado(const NumeroReservado&) = delete;
    NumeroReservado& operator=(const NumeroReservado&) = delete;
    // Gives back the number held (if any) and holds this one instead.
    void troca(long numContrato, long numAnexo)
    {
        devolve();
        m_contrato = numContrato;
        m_anexo = numAnexo;
    }
    void devolve()
    {
        if (m_contrato > 0)
            DevolveNumeroNaoUsado(m_contrato, m_anexo);
        m_contrato = 0;
    }

private:
    long m_contrato = 0;
    long m_anexo = 0;
};

// Whether the adhesion fee of the contract counts as billed: DATA_FAT_ADESAO after 2000. A row not
// marked yet but already billed (DATA_ULT_FATURA set) is marked on the day of its last invoice and
// counts as billed. A Null DATA_FAT_ADESAO counts as not billed. False when there is no row; with
// `consultou`, false tells the caller that the row could not be read (the answer is then False
// and must not be acted on as "not billed").
bool JaFaturouAdesao(long numContrato, long numAnexo, bool* consultou);
// Records the day the adhesion fee was billed (audited write). False when the write failed.
[[nodiscard]] bool MarcaFaturamentoAdesao(long numContrato, long numAnexo, const QDateTime& data);
// Whether the last invoice lies less than 60 calendar days from today, either way. A Null last
// invoice or a missing row gives False.
bool ContratoAtivo(long numContrato, long numAnexo, bool* consultou);
// Whether the last invoice is dated before now plus 7 days. A Null last invoice or a missing row
// gives False.
bool ContratoEmCobranca(long numContrato, long numAnexo, bool* consultou);
