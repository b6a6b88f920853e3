#pragma once
// The e-mail that announces the billing of a production-order delivery to the installation's
// management list (strEmailGerencia): a delivery recorded by the order editor is born billed through
// the ERP, and a delivery billed later from the delivery billing form is announced the same way.
#include <QDateTime>
#include <QString>

// Queues "Faturamento OP <number> - R$ <value>" with the delivery's lines (value = (service + product
// price) x quantity). When the mail cannot be queued the user is told; nothing written before is undone.
void EnviaEmail_Fatura_OP(const QDateTime& dataFatura, long numOP, long quantidade, double precoServ, double precoProd,
                          const QString& nomeFantasia, const QString& razaoSocial, const QString& produto);
