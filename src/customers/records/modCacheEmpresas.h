#pragma once
// The company name cache: an in-memory copy of every company's key, corporate name and trade name,
// so that captions, grid cells and e-mail texts all over the program name a company without a query.
// The copy is loaded on first use and kept until the flag bolCacheEmpresas (core/app/Globals.h) is
// cleared: by start-up, the idle reconnect, every company save or deletion of this program, and by a
// lookup that misses. The next lookup then reloads it. When the program leaves its databases for others
// the copy is dropped whole (core/app/LidosDoBanco.h).
//
// A key that no company has gives "? " + key + " ?". A failed load gives "" and a log line, and says
// "could not ask" (`consultou` false) to its caller.
#include <QString>

struct CacheEmpresa {
    long IdEmpresa = 0;
    QString RazaoSocial;   // as stored; Null reads as ""
    QString NomeFantasia;  // as stored; Null reads as ""

    bool operator==(const CacheEmpresa&) const = default;
};

// The corporate name / trade name of the company, loading the copy first when it is stale. When that
// load fails, `consultou` is false: the corporate name is "", the trade name is "" or, when an earlier
// load is still at hand, that load's name (a name since changed, or "? key ?" for a company created
// since); neither is the company's name as stored.
QString RetornaNomeEmpresa(long idEmpresa, bool* consultou);
QString RetornaNomeFantasia(long idEmpresa, bool* consultou);
// The trade name as stored now, read from the company's row and not from the copy: for texts that
// leave the program (an ERP order), which must not carry a name another workstation changed since the
// copy was loaded. A company not found gives the miss text; a failed read gives "", a log line and
// `consultou` false.
QString LeNomeFantasiaAtual(long idEmpresa, bool* consultou);
// The corporate name / trade name for a list's row reader, whose rows are read as a whole: a name that
// could not be read raises (db::DbError), so the list fails as one read and is told, never listed with
// blanks.
QString NomeEmpresaDaLinha(long idEmpresa);
QString NomeFantasiaDaLinha(long idEmpresa);

// Searches of the loaded copy, without loading. A miss marks the copy stale (the corporate-name
// search only for keys above 0) and gives the miss text.
QString ProcuraNomeEmpresaCache(long idEmpresa);
QString ProcuraNomeFantasiaCache(long idEmpresa);

// Forgets the loaded copy altogether (not just stale: a failed reload will not fall back on it), as
// leaving the databases does.
void DescartaCacheEmpresas();
