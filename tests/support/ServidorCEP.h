#pragma once
// A postal-code service on 127.0.0.1 for tests: a real HTTP/1.1 server that answers like the service
// the program asks ([CEP] "URL" of KPZ.ini), and the XML answer of an address.
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// One HTTP/1.1 server: records each request's first line and Authorization header, answers with the
// status and body the test set.
class ServidorCEP : public QObject {
public:
    ServidorCEP()
    {
        servidor.listen(QHostAddress::LocalHost, 0);
        connect(&servidor, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = servidor.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] {
                    entrada[s] += s->readAll();
                    const QByteArray& pedido = entrada[s];
                    if (!pedido.contains("\r\n\r\n"))
                        return;
                    linhas << QString::fromLatin1(pedido.left(pedido.indexOf("\r\n")));
                    for (const QByteArray& l : pedido.split('\n'))
                        if (l.toLower().startsWith("authorization:"))
                            autorizacao = QString::fromLatin1(l.mid(14).trimmed());
                    if (silencioso)
                        return;
                    QByteArray r = "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/xml\r\n"
                                   "Content-Length: " + QByteArray::number(corpo.size()) + "\r\nConnection: close\r\n\r\n" + corpo;
                    s->write(r);
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(servidor.serverPort()); }

    QTcpServer servidor;
    QHash<QTcpSocket*, QByteArray> entrada;
    QStringList linhas;
    QString autorizacao;
    int status = 200;
    QByteArray corpo;
    bool silencioso = false;
};

inline QByteArray respostaXML(int filhos = 10)
{
    const char* valores[] = {"01310100", "São João", "extra", "-23.5614", "-46.6559", "Avenida Paulista",
                             "Brasília", "x", "y", "df", "sobra"};
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cep>\n";
    for (int i = 0; i < filhos; ++i)
        xml += "  <c" + QByteArray::number(i) + ">" + QByteArray(valores[i]) + "</c" + QByteArray::number(i) + ">\n";
    return xml + "</cep>\n";
}

