#include "app/command_line.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdio>

// keldrum.exe is a windowed program: started from a console (for --help or
// --version), it writes to that console, where it has no output of its own.
static void UseParentConsole() {
    if (GetStdHandle(STD_OUTPUT_HANDLE) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
}
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    UseParentConsole();
#endif
    return RunProgram(argc, argv);
}
