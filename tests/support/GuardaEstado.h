#pragma once
// Saves the login, installation and version globals on construction and puts them back on
// destruction, so a test may change them freely. KPZ.ini is pointed at `arquivoINI` meanwhile
// (when given).
#include "core/app/Globals.h"

#include <QString>
#include <QVariant>

class GuardaEstado {
public:
    explicit GuardaEstado(const QString& arquivoINI = QString())
    {
        if (!arquivoINI.isEmpty())
            strArquivoINI = arquivoINI;
    }
    ~GuardaEstado()
    {
        strArquivoINI = m_ini;
        lngIDUsuario = m_id;
        lngDireitosUsuario = m_direitos;
        lngConfiguracao = m_config;
        lngCodigoDonoSessao = m_dono;
        bolModoDiscreto = m_discreto;
        strNomeUsuario = m_nome;
        strEmailUsuario = m_email;
        strPathOfertas = m_ofertas;
        strEmailGerencia = m_gerencia;
        strEmailCoordProd = m_coordProd;
        strEmailEntregaOP = m_entregaOP;
        varEmailContratoLib = m_contratoLib;
        strEmailFatBaaN = m_fatBaaN;
        lngVersaoPrograma = m_versaoPrograma;
        lngVersaoBanco = m_versaoBanco;
        lngVersaoWeb = m_versaoWeb;
        bolSairPrograma = m_sair;
    }
    GuardaEstado(const GuardaEstado&) = delete;
    GuardaEstado& operator=(const GuardaEstado&) = delete;

private:
    QString m_ini = strArquivoINI;
    long m_id = lngIDUsuario, m_direitos = lngDireitosUsuario, m_config = lngConfiguracao, m_dono = lngCodigoDonoSessao;
    bool m_discreto = bolModoDiscreto;
    QString m_nome = strNomeUsuario, m_email = strEmailUsuario, m_ofertas = strPathOfertas;
    QString m_gerencia = strEmailGerencia, m_coordProd = strEmailCoordProd, m_entregaOP = strEmailEntregaOP;
    QVariant m_contratoLib = varEmailContratoLib;
    QString m_fatBaaN = strEmailFatBaaN;
    long m_versaoPrograma = lngVersaoPrograma, m_versaoBanco = lngVersaoBanco, m_versaoWeb = lngVersaoWeb;
    bool m_sair = bolSairPrograma;
};
