#pragma once

#include <QByteArray>
#include <QString>

// A state's path as the system names it: bytes, which on Linux need not be valid in any
// encoding. Qt's text decodes a name that is not valid UTF-8 with U+FFFD in place of its bad
// bytes, which would then name another file; so a path from the command line stays bytes, and
// the byte layer opens exactly those bytes: StateFile takes no other path.
//
// Windows names files in UTF-16, which text holds whole; there the bytes are the name's UTF-8,
// since QFile::encodeName would give the ANSI code page, which has no Greek letters on most
// machines.
namespace StatePath {

// The bytes of a path that the player typed or chose as text.
QByteArray fromText(const QString &path);

// The name as text, to show; a name that is not valid in the encoding then names another file.
QString toText(const QByteArray &nativePath);

} // namespace StatePath
