#include "core/app/modRede.h"

#include "core/forms/LeituraDigitada.h"
#include "core/text/CodePage1252.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

// The four bytes in the order they are stored (network order), each without leading zeros.
QString TextoIPv4(const in_addr& endereco)
{
    const auto* b = reinterpret_cast<const unsigned char*>(&endereco.s_addr);
    return QStringLiteral("%1.%2.%3.%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]);
}

} // namespace

QString GetIPFromHostName(const QString& nomeHost)
{
    const QByteArray nome = ToAnsi(nomeHost);
    if (TextoEmBranco(nome) || nome.contains('\0'))
        return QString();

    addrinfo pedido{};
    pedido.ai_family = AF_INET;
    pedido.ai_socktype = SOCK_STREAM;
    addrinfo* lista = nullptr;
    if (getaddrinfo(nome.constData(), nullptr, &pedido, &lista) != 0 || !lista)
        return QString();

    QString resultado;
    for (const addrinfo* a = lista; a; a = a->ai_next) {
        if (a->ai_family == AF_INET && a->ai_addr) {
            resultado = TextoIPv4(reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr);
            break;
        }
    }
    freeaddrinfo(lista);
    return resultado;
}
