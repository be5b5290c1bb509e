#pragma once

#include <QByteArray>
#include <QString>

class TextTable;

// Reading a bank file from a disk: what the tool did not write can be anything, a file of
// gigabytes among them, and a bank file is never read past the size a bank can have.
namespace BankFile {

// The bytes of the bank file at path for bank 1 to 3, or 0 when which bank it holds is not known
// yet. Throws KtError naming the file when it cannot be read, or, without reading it, when it is
// larger than the bank can be (entry 3760).
QByteArray read(const QString& path, int bank, const TextTable& texts);

} // namespace BankFile
