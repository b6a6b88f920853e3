#pragma once
// INI files read and written with the rules of the Windows profile functions, which the program's
// settings file has always followed:
//  - section and key names match in any letter case (accented letters included); a section name may
//    hold blanks ("S Q L"); the first matching section and the first matching key win;
//  - a value is what follows the first "=", without surrounding blanks; a value enclosed in a matching
//    pair of double or single quotes loses them; lines starting with ";" are comments;
//  - the file is text in the Windows ANSI code page with CR LF line ends.
//
// A write replaces the value of the key in place (keeping the key's spelling) and leaves every other
// byte of the file as it was: comments, order, other sections. A missing key is added at the end of its
// section, a missing section at the end of the file, a missing file is created. The new contents go to
// a temporary file in the same folder that then replaces the old one, so a crash never leaves half a
// file and a reader never finds it missing. Programs writing the files of one folder take turns, so that
// no write puts back a value another program had just changed. The files this program writes hold database credentials, so a file it creates is readable and
// writable by its owner only; a file that exists keeps the permissions, owner and group it had (an
// administrator's choice). When the replacement could not keep them (another account owns the file) or
// the folder takes no new file, the file is rewritten in place instead.
#include <QString>

// The value of the key, or `padrao` (without trailing blanks) when the file, the section or the key is
// missing. As with a receiving buffer of `tamanhoBuffer` characters, at most tamanhoBuffer - 1
// characters come back.
QString GetPrivateProfileString(const QString& secao, const QString& chave, const QString& padrao,
                                const QString& arquivo, int tamanhoBuffer = 255);

// Sets the key's value, creating the file, the section or the key when missing. False when the file
// cannot be read or replaced, or when a name or the value holds a line break (it would split the
// line and turn part of the value into a key of its own); the file is then left as it was.
bool WritePrivateProfileString(const QString& secao, const QString& chave, const QString& valor,
                               const QString& arquivo);
