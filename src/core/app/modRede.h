#pragma once
// Host-name resolution: start-up replaces the server names of KPZ.ini by their addresses when asked
// to, and the gateway programming screens accept a name where an address is expected.
#include <QString>

// The first IPv4 address of the name as dotted decimal text ("10.1.2.30"); a name already written as
// an address gives the same address; "" when the name does not resolve (an empty name included).
// Blocks until the system's resolver answers.
QString GetIPFromHostName(const QString& nomeHost);
