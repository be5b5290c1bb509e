#include "update/StartFailure.h"

#include "common/TextFormat.h"
#include "texts/TextTable.h"

#include <QDir>

#include <qt_windows.h>

#include <string>

namespace StartFailure {

int systemError(const QString& program)
{
    // A suspended process runs none of the program's code: it is ended as soon as it exists.
    std::wstring application = QDir::toNativeSeparators(program).toStdWString();
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(application.c_str(), nullptr, nullptr, nullptr, FALSE,
                        CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process))
        return int(GetLastError());
    TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}

QString reason(int error, const TextTable& texts)
{
    // Language 0: the user's language, else the system's, else English, as Windows has it.
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, DWORD(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString shown;
    if (length > 0 && text)
        shown = QString::fromWCharArray(text, int(length)).trimmed();
    LocalFree(text);
    return shown.isEmpty() ? TextFormat::printf(texts.text(3804), error) : shown;
}

} // namespace StartFailure
