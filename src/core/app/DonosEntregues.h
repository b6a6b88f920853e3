#pragma once
// The rows a window is handed by key and writes under: the company a new movement, contract, service
// order or contact is added for, the company a contact's principal rule is applied to, the gateway a
// point is programmed on, the company a production order is saved, delivered or given a VIP pass under.
//
// A key handed by an opener is what the opener read, maybe long before the window writes: another
// workstation may have deleted the company since, moved the contact to another company, moved the point
// to another gateway or given it another number. A window that adds a row for a handed row, or applies
// a rule to a handed row's relations, reads that row again inside its own transaction with one of the
// values below (ConfereValor, ValoresEntregues.h; or handed to it with EntregaValor and read again by
// ConfereEntregues): the row still there and still related as handed, or nothing is written and the
// user is told ("... foi excluída por outro usuário: nada foi gravado."). A key that names no row (0 or
// less: "no company") gives a value that checks nothing.
#include "core/app/ValoresEntregues.h"

#include <QString>
#include <optional>

// The company `idEmpresa` still exists. `excluida`: the start of the user's sentence when it is gone.
ValorEntregue EmpresaEntregue(long idEmpresa, const QString& excluida = QString::fromUtf8("Esta empresa foi excluída"));

// The contact `idContato` still exists and still belongs to the company `idEmpresa`.
ValorEntregue ContatoDaEmpresaEntregue(long idContato, long idEmpresa);

// The production order `idOP` still exists and still belongs to the company `idEmpresa`.
ValorEntregue OrdemDaEmpresaEntregue(long idOP, long idEmpresa);

// The portal's point `idPonto` still exists, still on the gateway `idGateway` and, with `numero`, still
// under that number (SUBDEVICEID) in it.
ValorEntregue PontoDoGatewayEntregue(long idPonto, long idGateway, std::optional<long> numero = std::nullopt);
