#pragma once

#include <QString>

/// The program's version block: one string table, language US English and
/// code page Windows Latin-1, compiled into the program from the build's settings.
/// Values are asked for by path, as "\StringFileInfo\040904E4\" followed by the key.
inline constexpr char VersionStringTablePath[] = "\\StringFileInfo\\040904E4\\";

/// The value at `path` in the program's version block. A key that the block
/// lacks, a key whose value is empty and any path outside the string table
/// all give an empty text.
QString VersionValue(const QString& path);
