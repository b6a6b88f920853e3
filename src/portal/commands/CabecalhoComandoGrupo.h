#pragma once
// The header the group command dialogs share: two centred labels, the caption text given (lblNomeGw)
// and the gateway id (lblIdGw, blank for 0).
#include <QLabel>
#include <QString>

inline QLabel* NovoRotuloComandoGrupo(QWidget* pai, const char* nome)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QLatin1String(nome));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

inline void MostraGatewayComandoGrupo(QLabel* nome, QLabel* id, const QString& GwName, long GwId)
{
    nome->setText(GwName);
    id->setText(GwId == 0 ? QString() : QString::number(GwId));
}
