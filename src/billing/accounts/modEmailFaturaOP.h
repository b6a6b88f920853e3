#pragma once
// The e-mail that announces the billing of a production-order delivery to the installation's
// management list (strEmailGerencia): a delivery recorded by the order editor is born billed through
// the ERP, and a delivery billed later from the delivery billing form is announced the same way.
#include <QDateTime>
#include <QString>

// Queues "Faturamento OP <number> - R$ <value>" with the delivery's lines (value = (service + product
// price) x quantity), inside the caller's transaction when it holds one: the billing and its
// announcement are one. False (log line) when the mail could not be queued; the caller's transaction
// must then roll back, and the user is told (kMsgEmailFaturaOP) once it is over.
[[nodiscard]] bool EnviaEmail_Fatura_OP(const QDateTime& dataFatura, long numOP, long quantidade, double precoServ, double precoProd,
                          const QString& nomeFantasia, const QString& razaoSocial, const QString& produto);
inline constexpr const char* kMsgEmailFaturaOP = "Não foi possível enviar email comunicando o faturamento da Ordem de Produção";
