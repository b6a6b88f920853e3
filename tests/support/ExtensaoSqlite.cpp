#include "BancoDeTeste.h"

QString ExtensaoSqliteDeTeste() { return QStringLiteral(GX_SQLITE_EXT); }
