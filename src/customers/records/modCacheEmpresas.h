#pragma once
// The company name cache: an in-memory copy of every company's key, corporate name and trade name,
// so that captions, grid cells and e-mail texts all over the program name a company without a query.
// The copy is loaded on first use and kept until the flag bolCacheEmpresas (core/app/Globals.h) is
// cleared: by start-up, the idle reconnect, every company save or deletion of this program, and by a
// lookup that misses. The next lookup then reloads it.
//
// A key that no company has gives "? " + key + " ?". A failed load gives "" and a log line.
#include <QString>

struct CacheEmpresa {
    long IdEmpresa = 0;
    QString RazaoSocial;   // as stored; Null reads as ""
    QString NomeFantasia;  // as stored; Null reads as ""
};

// The corporate name / trade name of the company, loading the copy first when it is stale.
QString RetornaNomeEmpresa(long idEmpresa);
QString RetornaNomeFantasia(long idEmpresa);

// Searches of the loaded copy, without loading. A miss marks the copy stale (the corporate-name
// search only for keys above 0) and gives the miss text.
QString ProcuraNomeEmpresaCache(long idEmpresa);
QString ProcuraNomeFantasiaCache(long idEmpresa);

// Forgets the loaded copy altogether (not just stale: a failed reload will not fall back on it), for
// when the program switches to another business database.
void DescartaCacheEmpresas();
