#pragma once
// Files the program writes from what it read: written under a new name in the target's folder and put
// in place only when whole, so that a read or a write that fails halfway leaves the file as it was
// (or no file), never a part of one that reads as whole.
#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Writes `conteudo` as the whole of `caminho`, with `permissoes` when given (else those of the file it
// replaces). False, with the old file untouched and `erro` (when given) saying why, when the new one
// could not be written whole.
[[nodiscard]] bool GravaArquivoInteiro(const QString& caminho, const QByteArray& conteudo, QString* erro = nullptr,
                                       QFileDevice::Permissions permissoes = {});

// A name beside `destino` for a file being written, unused at the moment of asking.
QString NomeProvisorio(const QString& destino);

// Puts the whole file `provisorio` in the place of `destino` in one step (a file already there is
// replaced, never removed first). False, with `destino` untouched and `provisorio` removed, when it
// could not be done.
[[nodiscard]] bool PoeNoLugar(const QString& provisorio, const QString& destino, QString* erro = nullptr);
