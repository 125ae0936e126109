/*
 * Works out where the media, the save file and the settings are, and moves the process to the
 * media. CurrentPathInputs collects the facts from the system, ResolveDataPaths turns them into a
 * DataPaths by looking at the disk without changing it, and SetUpDataPaths stores the result in
 * g_paths, enters the media root and creates a save file if there is none. The reporting functions
 * read g_paths afterwards to explain what went wrong. The asset paths are relative, so media may
 * be requested or checked only once the media root is the working directory. An empty path stands
 * for a place that was not found.
 */
#include "app/data_paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/assets.h"
#include "app/files.h"
#include "app/language.h"
#include "app/posix_compat.h"
#include "app/save_file.h"
#include "platform/platform.h"

// Until SetUpDataPaths replaces them, these values mean loga.gfa in the working directory, as when
// the game runs from its own folder.
DataPaths g_paths = {"", "loga.gfa", "", "", 1};

namespace {

const char* const SaveFileName = "loga.gfa";
const char* const SettingsFileName = "settings";
const char* const GameFolder = "keldrum";

// stat follows symbolic links, so a link to a folder counts as a folder.
bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// strchr also finds the string's closing zero, so without the first test '\0' would pass for a
// separator.
bool IsSeparator(char c) { return c != '\0' && std::strchr(PathSeparators, c) != nullptr; }

// '/usr' and 'share' give '/usr/share', and a folder that already ends in a separator gets no
// second one. An empty folder gives the bare name, which then means the working directory; callers
// that want no path at all have to test for empty themselves.
std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty() || IsSeparator(folder.back())) return folder + name;
    return folder + "/" + name;
}

bool IsAbsolute(const std::string& path) {
    if (!path.empty() && IsSeparator(path[0])) return true;
#ifdef _WIN32
    // 'C:\games' is absolute, but 'C:games' is not, as it depends on the current folder of that
    // drive.
    return path.size() >= 3 && path[1] == ':' && IsSeparator(path[2]);  // C:\...
#else
    return false;
#endif
}

// Puts the folder in front without tidying: '../g' from '/a/b' becomes '/a/b/../g'. An empty path
// stays empty, so it does not turn into the folder itself.
std::string Absolute(const std::string& path, const std::string& from) {
    if (path.empty() || IsAbsolute(path)) return path;
    return Join(from, path);
}

// An XDG base folder: the variable when it holds an absolute path, else the
// default under the home folder.
std::string XdgFolder(const std::string& variable, const std::string& home, const char* fallback) {
    // A relative value is passed over as if the variable were not set.
    if (IsAbsolute(variable)) return variable;
    if (home.empty()) return "";
    return Join(home, fallback);
}

// Makes every missing folder of the path; true once it is a folder.
bool MakeFolder(const std::string& path) { return MakeFolders(path) && IsFolder(path); }

// '/a/b' gives '/a', '/a' gives '/' and a bare 'a' gives '.'. A trailing separator counts as well:
// '/a/' gives '/a', so a folder should come without one if its parent is wanted.
std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of(PathSeparators);
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.find_last_of(PathSeparators);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Names the game's files that the media folder lacks, or holds as
// something else than a file: the first few one by one, then how many more.
void ReportMissingMedia(const std::string& folder) {
    const size_t Named = 8;
    // These paths are relative to the working directory, and the stat calls below use them as they
    // are. The folder argument serves the messages alone. With 11 files missing, 8 are named and
    // the last line speaks of 3 more.
    std::vector<std::string> missing = MissingMediaFiles();
    for (size_t i = 0; i < missing.size() && i < Named; ++i) {
        const std::string name = NameOf(missing[i]);
        struct stat info;
        if (stat(missing[i].c_str(), &info) != 0)
            std::fprintf(stderr, "keldrum: cannot find the media file '%s' in the folder %s\n", name.c_str(),
                         folder.c_str());
        else
            std::fprintf(stderr, "keldrum: the media file '%s' in the folder %s %s\n", name.c_str(), folder.c_str(),
                         S_ISDIR(info.st_mode)    ? "is a folder, not a file"
                         : S_ISFIFO(info.st_mode) ? "is a named pipe, not a file"
                         : S_ISREG(info.st_mode)  ? "cannot be read"
                                                  : "is not a regular file");
    }
    if (missing.size() > Named)
        std::fprintf(stderr, "keldrum: ... and %zu more files of the game are missing or unusable there\n",
                     missing.size() - Named);
}

}  // namespace

// Returns null when the folder can be used. Whether it holds a media folder is left to
// ResolveDataPaths.
const char* DataDirProblem(const std::string& dir) {
    if (IsFolder(dir)) return nullptr;
    return Exists(dir) ? "not a folder" : "no such folder";
}

// Tries --data-dir, the working directory, share/keldrum next to the program's folder and the
// installed folder, in that order, and takes the first that holds media. It works from its
// argument and the disk, not from g_paths or the environment.
DataPaths ResolveDataPaths(const PathInputs& in) {
    DataPaths paths = {"", "", "", "", 0};
    std::string dataHome = XdgFolder(in.xdgDataHome, in.home, ".local/share");
    std::string configHome = XdgFolder(in.xdgConfigHome, in.home, ".config");
    // An empty base has to stay empty here: joining it would give a relative 'keldrum/loga.gfa'
    // under whatever the working directory is.
    std::string userSave = dataHome.empty() ? "" : Join(Join(dataHome, GameFolder), SaveFileName);
    paths.settingsFile = configHome.empty() ? "" : Join(Join(configHome, GameFolder), SettingsFileName);
    // A user folder, which CurrentPathInputs fills in on Windows, replaces both XDG places and
    // holds the files directly, without a keldrum folder in between.
    if (!in.userFolder.empty()) {
        userSave = Join(in.userFolder, SaveFileName);
        paths.settingsFile = Join(in.userFolder, SettingsFileName);
    }

    if (!in.dataDir.empty()) {
        paths.mediaRoot = Absolute(in.dataDir, in.workingDir);
        // Noted before mediaRoot may be emptied, so that the message can still name the folder. A
        // given --data-dir without media does not fall back to the other places.
        paths.looked = paths.mediaRoot;
        if (!IsFolder(Join(paths.mediaRoot, "media"))) paths.mediaRoot = "";
        paths.saveFile = userSave;
        return paths;
    }
    if (IsFolder(Join(in.workingDir, "media"))) {
        paths.mediaRoot = in.workingDir;
        if (Exists(Join(in.workingDir, SaveFileName))) {
            // The game's own folder, as it always ran.
            paths.saveFile = SaveFileName;
            paths.ownFolder = 1;
        } else {
            paths.saveFile = userSave;
        }
        return paths;
    }
    paths.saveFile = userSave;
    // A program in '/usr/bin' leads to '/usr/share/keldrum'.
    std::string candidates[2] = {
        in.programDir.empty() ? "" : Join(FolderOf(in.programDir), "share/keldrum"),
        in.installedDataDir,
    };
    paths.looked = in.workingDir;
    for (const std::string& folder : candidates) {
        if (folder.empty()) continue;
        paths.looked += ", " + folder;
        if (IsFolder(Join(folder, "media"))) {
            paths.mediaRoot = folder;
            break;
        }
    }
    return paths;
}

PathInputs CurrentPathInputs(const std::string& dataDir) {
    PathInputs in;
    in.dataDir = dataDir;
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer)) in.workingDir = buffer;
#ifdef _WIN32
    // The unpacked zip: media/ lies beside keldrum.exe.
    in.programDir = ProgramFolder();
    // Without this, FolderOf would strip just the separator and return the program's own folder in
    // place of its parent.
    if (!in.programDir.empty() && IsSeparator(in.programDir.back())) in.programDir.pop_back();
    in.installedDataDir = in.programDir;
    in.userFolder = UserFilesFolder();
#else
    // readlink does not end its result with a zero, so one byte is kept free for it. If the link
    // cannot be read, programDir stays empty and that candidate is skipped.
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length > 0) {
        buffer[length] = '\0';
        in.programDir = FolderOf(buffer);
    }
#endif
#ifdef KELDRUM_DATA_DIR
    if (in.installedDataDir.empty()) in.installedDataDir = KELDRUM_DATA_DIR;
#endif
    // getenv gives null for an unset variable, which a std::string must not be built from. Unset
    // and empty are treated alike from here on.
    auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    in.xdgDataHome = variable("XDG_DATA_HOME");
    in.xdgConfigHome = variable("XDG_CONFIG_HOME");
    in.home = variable("HOME");
    return in;
}

// The result speaks for the save file alone: -1 when it has no place or cannot be created. Trouble
// with the media is reported on stderr and does not change it.
int SetUpDataPaths(const DataPaths& paths) {
    g_paths = paths;
    if (paths.mediaRoot.empty()) {
        std::fprintf(stderr,
                     "keldrum: cannot find the game's media: there is no folder 'media' in %s.\n"
                     "keldrum: run the game from its own folder, install it (cmake --install), or pass\n"
                     "keldrum: --data-dir DIR with the folder that holds 'media'.\n",
                     paths.looked.c_str());
    } else {
        if (chdir(paths.mediaRoot.c_str()) != 0)
            std::fprintf(stderr, "keldrum: cannot enter the folder %s: %s\n", paths.mediaRoot.c_str(),
                         std::strerror(errno));
        ReportMissingMedia(Join(paths.mediaRoot, "media"));
    }
    // No place for the save file: reading it says so (ReportSaveFileProblem).
    if (paths.saveFile.empty()) return -1;
    // The tests run from left to right, so folders are made and a fresh file is written just when
    // no save file is found; an existing one is left as it is.
    if (!paths.ownFolder && !Exists(paths.saveFile) &&
        !(MakeFolder(FolderOf(paths.saveFile)) && WriteFreshSaveFile(paths.saveFile) == 0)) {
        std::fprintf(stderr, "keldrum: cannot create the save file '%s' in the folder %s: %s\n",
                     NameOf(paths.saveFile).c_str(), FolderOf(paths.saveFile).c_str(), std::strerror(errno));
        return -1;
    }
    return 0;
}

// '/d/loga.gfa' with 'records.sqlite3' gives '/d/records.sqlite3'. A path without a separator
// gives the bare name, in the working directory.
std::string FileBeside(const std::string& path, const char* name, const char* separators) {
    size_t slash = path.find_last_of(separators);
    return slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
}

// Picks the first cause that fits: no media root, then missing files, and the window or font if
// the media is complete. The translated texts are used as formats, so a translation has to keep %s
// and %zu in the same order. Text beyond the buffer is cut off.
void ShowStartupProblem() {
    char text[2048];
    const size_t missing = g_paths.mediaRoot.empty() ? 0 : MissingMediaFiles().size();
    if (g_paths.mediaRoot.empty()) {
        std::snprintf(text, sizeof text,
                      Tr("ゲームの画像と音の入ったフォルダー media が見つかりません。\n"
                         "ゲームをすべて展開するかインストールして、そのフォルダーから起動してください。\n"
                         "探した場所: %s"),
                      g_paths.looked.c_str());
    } else if (missing > 0) {
        std::snprintf(text, sizeof text,
                      Tr("フォルダー %s には、このゲームのファイルのうち %zu 個がありません。\n"
                         "別のプログラムの media フォルダーかもしれません。"
                         "ゲームを展開したフォルダーから起動してください。"),
                      Join(g_paths.mediaRoot, "media").c_str(), missing);
    } else {
        std::snprintf(text, sizeof text, "%s",
                      Tr("Keldrum を起動できませんでした。ウィンドウか、文字を描くフォントが使えません。\n"
                         "コマンドラインから起動すると、理由が表示されます。"));
    }
    ShowMessageBox("Keldrum", text);
}

void ReportSaveFileProblem(const char* doing, const char* reason) {
    // Saved first, since the calls below may change errno before it is printed. A reason from the
    // caller goes before it, and 0 gives 'unknown error'.
    int error = errno;
    if (g_paths.saveFile.empty()) {
        std::fprintf(stderr,
                     "keldrum: there is no place for the save file: neither HOME nor XDG_DATA_HOME "
                     "(as an absolute path) is set\n");
        return;
    }
    std::string folder = FolderOf(g_paths.saveFile);
    // A bare file name has no folder to show, so the working directory is named in its place; '.'
    // stays if that cannot be read.
    if (folder == ".") {
        char buffer[PATH_MAX];
        if (getcwd(buffer, sizeof buffer)) folder = buffer;
    }
    std::fprintf(stderr, "keldrum: cannot open the save file '%s' in the folder %s for %s: %s\n",
                 NameOf(g_paths.saveFile).c_str(), folder.c_str(), doing,
                 reason  ? reason
                 : error ? std::strerror(error)
                         : "unknown error");
}
