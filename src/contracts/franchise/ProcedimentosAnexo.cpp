// Business-database procedure of the embedded engine used by the annex editor.
#include "core/db/Connection.h"
#include "core/db/ProcedureRegistry.h"

namespace {

// "dbo.PR_RETURN_CONTROLLER_ADD" (controller_id, contract_id): records the contract's gateway. A
// contract that does not exist or an id that is no number fails the call.
const db::ProcedureRegistration registroTrocaGatewayAnexo("dbo.PR_RETURN_CONTROLLER_ADD", [](db::ProcedureCall& call) {
    bool okGw = false, okCont = false;
    const long long gw = call.argument(QStringLiteral("controller_id"), 0).toLongLong(&okGw);
    const long long contrato = call.argument(QStringLiteral("contract_id"), 1).toLongLong(&okCont);
    if (!okGw || !okCont) {
        call.fail(QStringLiteral("PR_RETURN_CONTROLLER_ADD: argumentos inválidos"));
        return;
    }
    db::Connection& c = call.connection();
    auto rs = c.openRecordset(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + QString::number(contrato));
    const bool existe = !rs->eof() && rs->field(0).toLong() > 0;
    rs->close();
    if (!existe) {
        call.fail(QStringLiteral("PR_RETURN_CONTROLLER_ADD: contrato inexistente ") + QString::number(contrato));
        return;
    }
    c.clearErrors();
    if (!c.execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + QString::number(gw) + QStringLiteral(" WHERE ID_CONTRATO=")
                   + QString::number(contrato)))
        call.fail(c.errors().isEmpty() ? QStringLiteral("PR_RETURN_CONTROLLER_ADD") : c.errors().constLast());
});

} // namespace
