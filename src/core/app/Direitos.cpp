#include "core/app/Direitos.h"

#include "core/app/Globals.h"

bool BitAtivo(long mascara, int n)
{
    // Only bits that a 32-bit mask can hold are meaningful; masks are stored as 32-bit numbers.
    if (n < 0 || n > 30)
        return false;
    return ((1L << n) & mascara) > 0;
}

bool VerificaDireito(short n) { return BitAtivo(lngDireitosUsuario, n); }

bool VerificaConfiguracao(short n) { return BitAtivo(lngConfiguracao, n); }

QString RestricaoDonoSessao(const QString& coluna)
{
    if (lngCodigoDonoSessao <= 2)
        return QString();
    return QStringLiteral(" AND (") + coluna + u'=' + QString::number(lngCodigoDonoSessao) + u')';
}

bool DonoDaSede(long codigoDono) { return codigoDono == 1 || codigoDono == 2; }
