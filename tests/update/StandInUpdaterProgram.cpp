// The stand-in for the device updater in the update tests: a program of its own, so that it
// starts the same way on every system, and one that needs no library beside it, so that a test
// can copy it anywhere. It follows the steps in stand-in-updater.txt beside it, one a line:
//   pid FILE        writes its process id into FILE
//   arguments FILE  writes into FILE how many arguments it was started with
//   sleep MS        waits MS milliseconds
//   exit CODE       ends with CODE
//   kill            ends by the signal KILL, as a crash does (not on Windows)
// Without a further step it ends with 0.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <ctime>
#include <unistd.h>
#endif

namespace {

std::string ownFolder(const char* argv0)
{
#ifdef _WIN32
    static_cast<void>(argv0);
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string own(path, length);
    return own.substr(0, own.find_last_of("\\/") + 1);
#else
    const std::string own = argv0;
    const std::string::size_type slash = own.find_last_of('/');
    return slash == std::string::npos ? std::string("./") : own.substr(0, slash + 1);
#endif
}

unsigned long processId()
{
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(getpid());
#endif
}

void pause(long milliseconds)
{
#ifdef _WIN32
    Sleep(static_cast<DWORD>(milliseconds));
#else
    timespec wait{milliseconds / 1000, (milliseconds % 1000) * 1000000};
    while (nanosleep(&wait, &wait) != 0) {
    }
#endif
}

bool writeNumber(const std::string& file, unsigned long number)
{
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
        return false;
    std::fprintf(out, "%lu\n", number);
    return std::fclose(out) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string steps = ownFolder(argv[0]) + "stand-in-updater.txt";
    std::FILE* in = std::fopen(steps.c_str(), "r");
    if (!in) {
        std::fprintf(stderr, "stand-in updater: no %s\n", steps.c_str());
        return 100;
    }
    char line[4096];
    while (std::fgets(line, sizeof line, in)) {
        std::string step(line);
        while (!step.empty() && (step.back() == '\n' || step.back() == '\r'))
            step.pop_back();
        const std::string::size_type space = step.find(' ');
        const std::string word = step.substr(0, space);
        const std::string value =
            space == std::string::npos ? std::string() : step.substr(space + 1);
        if (word == "pid") {
            if (!writeNumber(value, processId()))
                return 101;
        } else if (word == "arguments") {
            if (!writeNumber(value, static_cast<unsigned long>(argc - 1)))
                return 101;
        } else if (word == "sleep") {
            pause(std::atol(value.c_str()));
        } else if (word == "exit") {
            return std::atoi(value.c_str());
#ifndef _WIN32
        } else if (word == "kill") {
            std::raise(SIGKILL);
#endif
        } else if (!word.empty()) {
            std::fprintf(stderr, "stand-in updater: unknown step \"%s\"\n", step.c_str());
            return 102;
        }
    }
    return 0;
}
