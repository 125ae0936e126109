/*
 * Turns the argument list into a CommandLine record and carries the launch through to the game.
 * RunProgram answers help, version and usage errors first, before it sets up any path or reads any
 * file. After that the order is fixed by what each step needs: the paths tell where the settings
 * are, the settings are read before the options are laid over them, and the remembered language is
 * one input to the choice of language. In the record, -1 or an empty string means that an option
 * was not given, so a remembered or default value can take its place.
 */
#include "app/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/data_paths.h"
#include "app/game.h"
#include "app/language.h"
#include "app/posix_compat.h"
#include "app/settings.h"
#include "match/daily_number.h"
#include "platform/platform.h"
#include "story/story_progress.h"

#ifndef KELDRUM_VERSION
// Used when the build does not define the version itself. A definition from the build has to be a
// quoted string, since it initialises a const char pointer.
#define KELDRUM_VERSION "0"
#endif

const char* const GameVersion = KELDRUM_VERSION;

// Where the player's files are kept, in the folders of the system the game
// runs on.
#ifdef _WIN32
#define KeptFilesEnglish                                                               \
    "The save file is %APPDATA%\\Keldrum\\loga.gfa, or loga.gfa beside media\\ when\n" \
    "the game is started from its own folder. Full screen, sound and language\n"       \
    "choices are kept in %APPDATA%\\Keldrum\\settings, the story's progress in\n"      \
    "%APPDATA%\\Keldrum\\story-progress. Every match is kept in records.sqlite3\n"     \
    "beside the save file; press R on the main menu to see your records.\n"
#define KeptFilesJapanese                                                                                                                    \
    "セーブファイルは %APPDATA%\\Keldrum\\loga.gfa です。\n"                                                                      \
    "ゲームのフォルダー (media と loga.gfa のある場所) から起動したときは、そこの loga.gfa を使います。\n" \
    "フルスクリーン、音、言語の設定は %APPDATA%\\Keldrum\\settings、\n"                                                     \
    "ストーリーの進み具合は %APPDATA%\\Keldrum\\story-progress に残ります。\n"                                              \
    "対戦の記録はセーブファイルと同じ場所の records.sqlite3 に残り、メインメニューの R で見られます。\n"
#else
// A macro and not a variable, because UsageText is put together from adjacent string literals at
// compile time. Both system branches have to define both macros, or UsageText does not compile
// there.
#define KeptFilesEnglish                                                            \
    "The save file is $XDG_DATA_HOME/keldrum/loga.gfa (~/.local/share/keldrum/),\n" \
    "or loga.gfa beside media/ when the game is started from its own folder.\n"     \
    "Full screen, sound and language choices are kept in\n"                         \
    "$XDG_CONFIG_HOME/keldrum/settings. Every match is recorded in\n"               \
    "records.sqlite3 beside the save file; press R on the main menu to see\n"      \
    "your records.\n"
// Says in Japanese what KeptFilesEnglish says for the same system, so a change to where files are
// kept has to be made in both texts.
#define KeptFilesJapanese                                                                                                                     \
    "セーブファイルは $XDG_DATA_HOME/keldrum/loga.gfa (~/.local/share/keldrum/) です。\n"                                          \
    "ゲームのフォルダー (media/ と loga.gfa のある場所) から起動したときは、そこの loga.gfa を使います。\n" \
    "フルスクリーン、音、言語の設定は $XDG_CONFIG_HOME/keldrum/settings に残ります。\n"                                 \
    "対戦の記録はセーブファイルと同じ場所の records.sqlite3 に残り、メインメニューの R で見られます。\n"
#endif

const char* const UsageText =
    "Usage: keldrum [OPTION]...\n"
    "Keldrum is a number-guessing game: you and the computer each hide a\n"
    "three-digit number and take turns guessing the other's. It is in Japanese\n"
    "or English: your locale (LANGUAGE, LC_ALL, LC_MESSAGES or LANG) chooses,\n"
    "and the L key on the title screen switches.\n"
    "\n"
    "  --fullscreen      start in full screen\n"
    "  --windowed        start in a window\n"
    "  --lang ja|en      play in Japanese or English\n"
    "  --data-dir DIR    read the game's pictures and sounds from DIR/media\n"
    "  --daily-date DATE play the daily number of DATE (YYYY-MM-DD) instead of\n"
    "                    today's; a day you have already played is not recorded\n"
    "  --version         print the version and exit\n"
    "  --help            print this help and exit\n"
    "\n"
    "Play with the mouse or the keyboard. On the number pad: the digit keys,\n"
    "H (HIGH&LOW), S (Slash), C (Starveil, when offered) and Backspace (cancel).\n"
    "In the menus: 1 to 4 to choose, Enter to go on. Escape goes back, the space\n"
    "bar pauses, F11 or Alt+Enter switches full screen, M turns the sound off\n"
    "and on, and holding Ctrl speeds up the game's pauses. Close the window to\n"
    "quit.\n"
    "\n"
    "Or with a gamepad: the D-pad or the left stick moves the focus over the\n"
    "buttons, A presses (and pages on), B goes back, Start pauses, Y opens the\n"
    "review on a result screen, LB and RB turn the records' pages, holding Back\n"
    "speeds up, and X on the title screen switches the language.\n"
    "\n" KeptFilesEnglish
    "\n"
    "使い方: keldrum [オプション]...\n"
    "コンピューターとお互いに三桁の数を隠し、交互に相手の数を当て合うゲームです。\n"
    "日本語と英語で遊べます。ロケール (LANGUAGE、LC_ALL、LC_MESSAGES、LANG) で決まり、\n"
    "タイトル画面の L キーで切り替えられます。\n"
    "\n"
    "  --fullscreen      フルスクリーンで起動する\n"
    "  --windowed        ウィンドウで起動する\n"
    "  --lang ja|en      日本語 (ja) か英語 (en) で遊ぶ\n"
    "  --data-dir DIR    画像と音を DIR/media から読み込む\n"
    "  --daily-date DATE 今日の一問の代わりに DATE (YYYY-MM-DD) の問題で遊ぶ\n"
    "                    （挑戦済みの日は記録に残さずに遊べる）\n"
    "  --version         バージョンを表示して終了する\n"
    "  --help            このヘルプを表示して終了する\n"
    "\n"
    "マウスで遊べるほか、キーでも操作できます。数字パッドでは数字キー、\n"
    "H (HIGH&LOW)、S (slash)、C (固有コマンド Starveil)、Backspace (キャンセル)。\n"
    "メニューでは 1〜4 で選び、Enter で先へ進みます。Esc で戻る、スペースで一時停止、\n"
    "F11 か Alt+Enter でフルスクリーン切り替え、M で音のオン・オフ、\n"
    "Ctrl を押している間は待ち時間が早送りになります。終わるときはウィンドウを閉じてください。\n"
    "\n"
    "ゲームパッドでも遊べます。十字キーか左スティックでボタンを選び、A で押す（ページを\n"
    "進める）、B で戻る、Start で一時停止、結果画面の Y でふりかえり、LB と RB で\n"
    "戦績のページ送り、Back を押している間は早送り、タイトル画面の X で言語切り替え。\n"
    "\n" KeptFilesJapanese;

// Reads from left to right and stops at the first help, version or mistake. So '--help --lang xx'
// shows the help, while '--lang xx --help' is a usage error. When an option is repeated, the last
// one counts. Nothing outside the returned record is changed.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
    // The values follow the order of the struct's fields: action, fullscreen, dataDir, language,
    // dailyDate, error. A new field in the middle has to be added here too.
    CommandLine line = {LaunchPlay, -1, "", -1, "", ""};
    for (int i = 1; i < argc; ++i) {
        // A null entry is read as an empty argument, which matches no option and ends as an
        // unknown one.
        const char* arg = argv[i] ? argv[i] : "";
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            line.action = LaunchHelp;
            return line;
        }
        if (std::strcmp(arg, "--version") == 0) {
            line.action = LaunchVersion;
            return line;
        }
        if (std::strcmp(arg, "--fullscreen") == 0) {
            line.fullscreen = 1;
        } else if (std::strcmp(arg, "--windowed") == 0) {
            line.fullscreen = 0;
        } else if (std::strncmp(arg, "--daily-date=", 13) == 0 || std::strcmp(arg, "--daily-date") == 0) {
            // '--daily-date' is 12 characters long, so arg[12] is either '=' or the end of the
            // string. With '=' the value starts at arg + 13; otherwise the next argument is taken
            // and i moves past it. A missing value becomes nullptr and goes through the same
            // check, so IsDailyDate has to turn null down before it can reach the string
            // assignment below.
            const char* date = arg[12] == '=' ? arg + 13 : (i + 1 < argc && argv[i + 1]) ? argv[++i] : nullptr;
            if (!IsDailyDate(date)) {
                line.action = LaunchBadUsage;
                line.error = "option '--daily-date' needs a date written YYYY-MM-DD";
                return line;
            }
            line.dailyDate = date;
        } else if (std::strncmp(arg, "--lang=", 7) == 0 || std::strcmp(arg, "--lang") == 0) {
            // The same scheme with 6 characters: '--lang=en' gives arg + 7, which is 'en', and
            // '--lang en' gives the next argument.
            const char* code = arg[6] == '=' ? arg + 7 : (i + 1 < argc ? argv[i + 1] : nullptr);
            // Skips the value of the two-word form, which would otherwise be read as an unknown
            // option on the next turn. When the value is missing, i may pass the end.
            if (arg[6] != '=') ++i;
            line.language = LanguageFromCode(code);
            if (line.language == -1) {
                line.action = LaunchBadUsage;
                line.error = "option '--lang' needs ja or en";
                return line;
            }
        } else if (std::strncmp(arg, "--data-dir=", 11) == 0) {
            line.dataDir = arg + 11;
        } else if (std::strcmp(arg, "--data-dir") == 0) {
            // Catches the option as the last argument. A value that is there but empty gets
            // through and is caught after the branches.
            if (i + 1 >= argc || !argv[i + 1]) {
                line.action = LaunchBadUsage;
                line.error = "option '--data-dir' needs a folder";
                return line;
            }
            line.dataDir = argv[++i];
        } else {
            line.action = LaunchBadUsage;
            line.error = std::string("unknown option '") + arg + "'";
            return line;
        }
        // Reached by both forms, '--data-dir=' and '--data-dir' followed by an empty argument. The
        // name has to be compared as well, because dataDir is also empty on turns that read some
        // other option. arg still points at the option here, even when i has moved on to its
        // value.
        if (line.dataDir.empty() && (std::strncmp(arg, "--data-dir", 10) == 0)) {
            line.action = LaunchBadUsage;
            line.error = "option '--data-dir' needs a folder";
            return line;
        }
    }
    return line;
}

// Any value other than -1 counts as a choice and ends the search. The locale variables are looked
// at when neither the command line nor the settings give one.
int ChooseLanguage(int fromCommandLine, int remembered) {
    if (fromCommandLine != -1) return fromCommandLine;
    if (remembered != -1) return remembered;
    const char* lang = std::getenv("LANG");
#ifdef _WIN32
    // The display language stands in for LANG when none of the four variables exists. A variable
    // that is set but empty counts as existing and keeps the display language out.
    if (!std::getenv("LANGUAGE") && !std::getenv("LC_ALL") && !std::getenv("LC_MESSAGES") && !lang)
        lang = WindowsDisplayLanguage();
#endif
    return LanguageFromLocale(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), lang);
}

int RunProgram(int argc, const char* const* argv) {
    CommandLine line = ParseCommandLine(argc, argv);
    switch (line.action) {
        // Written with fputs because the text holds percent signs on Windows, as in %APPDATA%,
        // which printf would take for conversions.
        case LaunchHelp: std::fputs(UsageText, stdout); return 0;
        case LaunchVersion: std::printf("keldrum %s\n", GameVersion); return 0;
        case LaunchBadUsage:
            std::fprintf(stderr, "keldrum: %s\nTry 'keldrum --help' for more information.\n", line.error.c_str());
            // Status 2 stands for a command line that cannot be used, here and for a bad
            // --data-dir below; help and version end with 0.
            return 2;
        default: break;
    }
    // A mistyped folder must not leave the game playing without its media
    // from wherever it was started.
    const char* dataDirProblem = line.dataDir.empty() ? nullptr : DataDirProblem(line.dataDir);
    // This check has to come before SetUpDataPaths, which changes the working directory: a
    // relative folder given by the player is meant from where the program was started.
    if (dataDirProblem) {
        std::fprintf(stderr, "keldrum: option '--data-dir': %s: %s\n", line.dataDir.c_str(), dataDirProblem);
        return 2;
    }
    // Taken before the working directory changes, and kept because programDir is needed again to
    // find the translations.
    const PathInputs inputs = CurrentPathInputs(line.dataDir);
    SetUpDataPaths(ResolveDataPaths(inputs));
    g_settings = ReadSettingsFile(g_paths.settingsFile);
    g_storyProgress = ReadStoryProgressFile(StoryProgressPath());
    // Laid over the settings after they are read, or the file's value would win. This changes
    // g_settings in memory; the file is not written here.
    if (line.fullscreen != -1) g_settings.fullscreen = line.fullscreen;
    g_daily.forcedDate = line.dailyDate;
    LoadTranslations(FindTranslations(inputs.programDir));
    // The --lang value is passed to the choice without being stored in g_settings.language, so the
    // remembered language keeps its value here, unlike full screen above.
    SetLanguage(ChooseLanguage(line.language, g_settings.language));
    return RunGame();
}
