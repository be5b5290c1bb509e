#pragma once

#include <QString>

class TextTable;

// Why the system will not start a program, in the system's own words: the user reads the
// reason in the language of the system (Windows' message table, the C library's texts), not as
// a number or in the words of a library.
namespace StartFailure {

// The system's error number (errno, or a Windows error code) that starting the program meets,
// found without running any of its code; 0 when nothing can be told.
int systemError(const QString& program);

// The system's text for the error, in the user's language; entry 3804 with the number where
// the system has none.
QString reason(int error, const TextTable& texts);

} // namespace StartFailure
