#pragma once
// The e-mail that announces the billing of a production-order delivery to the installation's
// management list (strEmailGerencia): a delivery recorded by the order editor is born billed through
// the ERP, and a delivery billed later from the delivery billing form is announced the same way.
#include <QDateTime>
#include <QString>

// What became of the announcement: queued; not queued because the management list holds no address
// (nothing to roll back: the caller's billing stays, and the user is told kMsgEmailFaturaOP); not
// queued because the queue refused it (log line; the caller's transaction must roll back, and the user
// is told kMsgEmailFaturaOP once it is over).
enum class AvisoFaturaOP { Enfileirado, SemDestinatario, Falhou };

// Queues "Faturamento OP <number> - R$ <value>" with the delivery's lines (value = (service + product
// price) x quantity), inside the caller's transaction when it holds one: the billing and its
// announcement are one.
[[nodiscard]] AvisoFaturaOP EnviaEmail_Fatura_OP(const QDateTime& dataFatura, long numOP, long quantidade, double precoServ,
                                                 double precoProd, const QString& nomeFantasia, const QString& razaoSocial,
                                                 const QString& produto);
inline constexpr const char* kMsgEmailFaturaOP = "Não foi possível enviar email comunicando o faturamento da Ordem de Produção";
