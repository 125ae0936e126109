/*
 * Supplies file replacement on each platform and, on Windows, the display language as a short
 * code.
 */
#include "app/posix_compat.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>

int MoveOver(const char* from, const char* to) {
    // Windows' own rename refuses an existing target.
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
    // Callers see just two causes: EACCES for a refused access, EIO for anything else.
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return -1;
}

const char* WindowsDisplayLanguage() {
    switch (PRIMARYLANGID(GetUserDefaultUILanguage())) {
        case LANG_ENGLISH: return "en";
        case LANG_JAPANESE: return "ja";
        default: return "";
    }
}
#else
int MoveOver(const char* from, const char* to) { return std::rename(from, to); }
#endif
