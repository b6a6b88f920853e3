#pragma once
// An input box that tells a cancel from an empty answer, part of the message layer (Mensagens.h):
// scripted the same way, with mensagens::queueInput for a typed answer and
// mensagens::queueInputCancel for a cancel.
#include <QString>
#include <optional>

// The typed text (possibly empty), or nothing when the user cancels; `maximo` as for InputBox.
std::optional<QString> InputBoxOuCancela(const QString& prompt, const QString& title = QString(),
                                         const QString& defaultText = QString(), int maximo = 0);

namespace mensagens {
// Scripted mode: the next input box is cancelled (InputBox then answers "").
void queueInputCancel();
} // namespace mensagens
