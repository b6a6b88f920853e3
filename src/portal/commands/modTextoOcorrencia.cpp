#include "portal/commands/modTextoOcorrencia.h"

#include "core/text/Runtime.h"

QString TextoOcorrencia(long codigo, double P1, double P2, double P3)
{
    const QString a = rt::CStr(P1), b = rt::CStr(P2), c = rt::CStr(P3);
    auto t = [](const char* texto) { return QString::fromUtf8(texto); };
    switch (codigo) {
    case 1: return t("Ligada Saída ");
    case 2: return t("Desligada Saída ");
    case 3: return t("Fim do intervalo ") + a + t(" (") + b + t(" kW - ") + c + t(" kVAr)");
    case 4: return t("Alarme: Sem medição na subestação ") + a;
    case 5: return t("Horário fora de ponta");
    case 6: return t("Horário de ponta");
    case 7: return t("Horario capacitivo");
    case 13: return t("Alarme: Demanda não controlável na subestação ") + a + t(" - ") + b + t(" kW");
    case 14: return t("Alarme: Fator de potência não controlável (baixo)");
    case 15: return t("Alarme: Fator de potência não controlável (alto)");
    case 16: return t("Controlador ligado - Versão ") + a + t(".") + b;
    case 25: return t("Fechamento de fatura pela concessionária");
    case 27: return t("Pulso de sincronismo");
    case 30: return t("Erro de comunicação com Dispositivo ") + a + t(" nó ") + b;
    case 41: return t("Relógio alterado pelo usuário");
    case 54: return t("Relógio alterado automaticamente");
    case 55: return t("Controlador desligado por falta de energia");
    case 56: return t("Reset comandado pelo usuário");
    case 64: return t("Controle de demanda restabelecido na subestação ") + a;
    case 68: return t("Restabelecida comunicação com Dispositivo ") + a + t(" nó ") + b;
    case 73: return t("Programação alterada pelo operador");
    case 74: return t("ALARME dectado entrada ") + a;
    case 75: return t("Fim de alarme entrada ") + a;
    case 100: return t("Medição restabelecida na subestação ") + a;
    case 101: return t("Controle de fator de potência restabelecido na subestação ") + a;
    case 102: return t("Intervalo fechado por timeout");
    case 111: return t("Erro ") + a + t(" no HTTP");
    case 2000: return t("Reposição de demanda (sem fech. fatura)");
    default:
        return t("Ocor.Desconhecida: ") + QString::number(codigo) + t(", ") + a + t(", ") + b + t(", ") + c;
    }
}
