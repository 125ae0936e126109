// Japanese and English: the language chosen from the locale, the option and
// the title screen's L key; the English catalogue behind every text the
// player reads; and English pictures with the Japanese ones as fallback.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "app/assets.h"
#include "app/command_line.h"
#include "app/data_paths.h"
#include "app/game.h"
#include "app/save_file.h"
#include "app/language.h"
#include "app/settings.h"
#include "extras/credits.h"
#include "extras/tutorial.h"
#include "platform/script_platform.h"
#include "shell_fixture.h"
#include "story/story_scenes.h"

namespace {

const char* const BuiltCatalogue = KELDRUM_BINARY_DIR "/locale/en/LC_MESSAGES/keldrum.mo";

// The locale's variables, unset for the test and put back after it.
class LocaleVariables {
public:
    LocaleVariables() {
        for (int i = 0; i < 4; ++i) {
            const char* value = std::getenv(kNames[i]);
            had_[i] = value != nullptr;
            if (value) old_[i] = value;
            unsetenv(kNames[i]);
        }
    }
    ~LocaleVariables() {
        for (int i = 0; i < 4; ++i) {
            if (had_[i])
                setenv(kNames[i], old_[i].c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }
    static constexpr const char* kNames[4] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

private:
    bool had_[4];
    std::string old_[4];
};

class Language : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadTranslations(BuiltCatalogue), 0) << BuiltCatalogue;
        SetLanguage(LanguageJapanese);
    }
    void TearDown() override {
        SetLanguage(LanguageJapanese);
        g_settings = PlayerSettings{0, 0};
    }
};

TEST_F(Language, EachLocaleVariableChoosesAsGettextWould) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        int expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, LanguageJapanese},
        {"en_GB:ja", nullptr, nullptr, nullptr, LanguageEnglish},
        {"fr:en", nullptr, nullptr, "ja_JP.UTF-8", LanguageEnglish},  // first of ours in the list
        {"fr:ja:en", nullptr, nullptr, nullptr, LanguageJapanese},
        {"de", nullptr, nullptr, "en_US.UTF-8", LanguageJapanese},  // a list without English
        {"", nullptr, nullptr, "en_US.UTF-8", LanguageEnglish},     // empty counts as unset
        {nullptr, "en_US.UTF-8", nullptr, "ja_JP.UTF-8", LanguageEnglish},
        {nullptr, "C", nullptr, "en_US.UTF-8", LanguageJapanese},  // LC_ALL outranks LANG
        {nullptr, nullptr, "en_AU.UTF-8", "ja_JP.UTF-8", LanguageEnglish},
        {nullptr, nullptr, "ja_JP.UTF-8", "en_US.UTF-8", LanguageJapanese},
        {nullptr, nullptr, nullptr, "en", LanguageEnglish},
        {nullptr, nullptr, nullptr, "C.UTF-8", LanguageJapanese},
        {nullptr, nullptr, nullptr, "fr_FR.UTF-8", LanguageJapanese},
    };
    LocaleVariables scope;
    for (const Case& c : cases) {
        const std::string what = std::string(c.language ? c.language : "-") + " / " + (c.lcAll ? c.lcAll : "-") +
                                 " / " + (c.lcMessages ? c.lcMessages : "-") + " / " + (c.lang ? c.lang : "-");
        EXPECT_EQ(LanguageFromLocale(c.language, c.lcAll, c.lcMessages, c.lang), c.expected) << what;
        // The same through the process's environment, as the program reads it.
        const char* values[4] = {c.language, c.lcAll, c.lcMessages, c.lang};
        for (int i = 0; i < 4; ++i) {
            if (values[i])
                setenv(LocaleVariables::kNames[i], values[i], 1);
            else
                unsetenv(LocaleVariables::kNames[i]);
        }
        EXPECT_EQ(ChooseLanguage(-1, -1), c.expected) << what;
    }
}

TEST_F(Language, TheOptionOutranksTheRememberedKeyWhichOutranksTheLocale) {
    LocaleVariables scope;
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(ChooseLanguage(-1, -1), LanguageEnglish);
    EXPECT_EQ(ChooseLanguage(-1, LanguageJapanese), LanguageJapanese);
    EXPECT_EQ(ChooseLanguage(LanguageEnglish, LanguageJapanese), LanguageEnglish);
    setenv("LANG", "ja_JP.UTF-8", 1);
    EXPECT_EQ(ChooseLanguage(-1, LanguageEnglish), LanguageEnglish);
    EXPECT_EQ(ChooseLanguage(LanguageJapanese, LanguageEnglish), LanguageJapanese);

    struct Case {
        std::vector<const char*> args;
        int action;
        int language;
    } cases[] = {
        {{"keldrum"}, LaunchPlay, -1},
        {{"keldrum", "--lang", "en"}, LaunchPlay, LanguageEnglish},
        {{"keldrum", "--lang=ja", "--windowed"}, LaunchPlay, LanguageJapanese},
        {{"keldrum", "--lang", "fr"}, LaunchBadUsage, -1},
        {{"keldrum", "--lang"}, LaunchBadUsage, -1},
        {{"keldrum", "--lang="}, LaunchBadUsage, -1},
        {{"keldrum", "--language", "en"}, LaunchBadUsage, -1},
    };
    for (const Case& c : cases) {
        CommandLine line = ParseCommandLine(static_cast<int>(c.args.size()), c.args.data());
        EXPECT_EQ(line.action, c.action) << c.args.back();
        if (c.action == LaunchPlay) {
            EXPECT_EQ(line.language, c.language) << c.args.back();
        }
    }
    EXPECT_NE(std::strstr(UsageText, "--lang ja|en"), nullptr);
}

TEST_F(Language, SettingsKeepTheLanguageOnlyOnceChosen) {
    EXPECT_EQ(ParseSettingsText("fullscreen=1\n").language, -1);
    EXPECT_EQ(ParseSettingsText("language=en\n").language, LanguageEnglish);
    EXPECT_EQ(ParseSettingsText("language = ja\nmute=1\n").language, LanguageJapanese);
    EXPECT_EQ(ParseSettingsText("language=fr\n").language, -1);
    EXPECT_EQ(ParseSettingsText("language=1\n").language, -1);

    ScratchDir dir = EnterScratchDir();
    ASSERT_EQ(WriteSettingsFile("settings", PlayerSettings{1, 0}), 0);
    EXPECT_EQ(ReadFileText("settings").find("language"), std::string::npos);
    ASSERT_EQ(WriteSettingsFile("settings", PlayerSettings{0, 1, LanguageEnglish}), 0);
    PlayerSettings back = ReadSettingsFile("settings");
    EXPECT_EQ(back.language, LanguageEnglish);
    EXPECT_EQ(back.muted, 1);
    LeaveScratchDir(dir);
}

// Every text a scene page, the credits or a table shows is in the catalogue:
// in English it reads differently, and in Japanese it is the very same text.
TEST_F(Language, EveryJapaneseTextOfThePagesAndTheCreditsHasItsEnglish) {
    EXPECT_GT(TranslationCount(), 100);
    std::vector<const char*> texts;
    const NamedScene tutorial = {"Tutorial", &TutorialScene};
    std::vector<NamedScene> scenes(std::begin(kStoryScenes), std::end(kStoryScenes));
    scenes.push_back(tutorial);
    for (const NamedScene& named : scenes) {
        for (int p = 0; p < named.scene->count; ++p) {
            const ScenePage& page = named.scene->pages[p];
            if (page.speaker) texts.push_back(page.speaker);
            for (int i = 0; i < LineCountOf(page); ++i) texts.push_back(page.lines[i]);
        }
    }
    for (const CreditLine& line : kCreditLines) texts.push_back(line.text);
    int japanese = 0;
    for (const char* text : texts) {
        SetLanguage(LanguageJapanese);
        EXPECT_EQ(Tr(text), text);
        const bool ascii = std::all_of(text, text + std::strlen(text), [](char c) { return (c & 0x80) == 0; });
        if (ascii) continue;  // names and "Thank you for playing!" read the same
        ++japanese;
        SetLanguage(LanguageEnglish);
        const std::string english = Tr(text);
        EXPECT_FALSE(english.empty()) << text;
        EXPECT_NE(english, text) << "no English for: " << text;
    }
    EXPECT_GT(japanese, 100);
}

TEST_F(Language, AMissingOrBrokenCatalogueLeavesTheJapanese) {
    ScratchDir dir = EnterScratchDir();
    WriteFileText("broken.mo", "not a catalogue at all, just text");
    EXPECT_EQ(LoadTranslations("broken.mo"), -1);
    EXPECT_EQ(LoadTranslations("missing.mo"), -1);
    SetLanguage(LanguageEnglish);
    EXPECT_STREQ(Tr("モードを選択してください"), "モードを選択してください");
    LeaveScratchDir(dir);
    ASSERT_EQ(LoadTranslations(BuiltCatalogue), 0);
    EXPECT_STREQ(Tr("モードを選択してください"), "Choose a mode");
    EXPECT_EQ(FindTranslations(KELDRUM_BINARY_DIR), BuiltCatalogue);
}

// A catalogue of the given texts, as msgfmt writes one (little-endian, no
// hash table).
std::string Catalogue(const std::vector<std::pair<std::string, std::string>>& texts) {
    const size_t count = texts.size(), tables = 28, strings = tables + 16 * count;
    std::string out(strings, '\0'), pool;
    auto word = [&out](size_t at, size_t value) {
        for (int b = 0; b < 4; ++b) out[at + b] = static_cast<char>((value >> (8 * b)) & 0xff);
    };
    word(0, 0x950412de);
    word(8, count);
    word(12, tables);
    word(16, tables + 8 * count);
    for (size_t i = 0; i < count; ++i) {
        const std::string* both[2] = {&texts[i].first, &texts[i].second};
        for (int t = 0; t < 2; ++t) {
            word(tables + 8 * count * t + 8 * i, both[t]->size());
            word(tables + 8 * count * t + 8 * i + 4, strings + pool.size());
            pool += *both[t] + '\0';
        }
    }
    return out + pool;
}

// Texts are used as formats: a translation that asks for other values than
// its text would read values never passed (and crash on %s), so it is
// refused and the text is used; one that only words the same values
// otherwise is kept.
TEST_F(Language, ATranslationAskingForOtherValuesThanItsTextIsRefused) {
    struct Case {
        const char* japanese;
        const char* english;
        bool kept;
    };
    const Case cases[] = {
        {"スコアは%dでした。", "Your score: %d.", true},
        {"相手のナンバーは%d%d%dでした。", "%s%s%s", false},
        {"残りコイン %d枚", "%d coins left, %d", false},
        {"%d枚", "coins", false},
        {"%03d（%.1f）", "%3d (%.2f)", true},
        {"%d回", "%ld times", false},
        {"勝率", "Win %", true},
        {"100%%", "100%%", true},
    };
    std::vector<std::pair<std::string, std::string>> texts;
    for (const Case& c : cases) texts.push_back({c.japanese, c.english});
    ScratchDir dir = EnterScratchDir();
    WriteFileText("formats.mo", Catalogue(texts));
    ASSERT_EQ(LoadTranslations("formats.mo"), 0);
    SetLanguage(LanguageEnglish);
    for (const Case& c : cases) EXPECT_STREQ(Tr(c.japanese), c.kept ? c.english : c.japanese) << c.japanese;
    LeaveScratchDir(dir);
    // Every text of the shipped catalogue asks for what its source does.
    ASSERT_EQ(LoadTranslations(BuiltCatalogue), 0);
    EXPECT_STREQ(Tr("相手のナンバーは%d%d%dでした。"), "Your opponent's number was %d%d%d.");
}

// Plural forms as gettext numbers them: the header's rule picks the form for
// n, and a malformed rule picks none.
TEST_F(Language, APluralRuleNumbersTheFormsAsGettextDoes) {
    const char* const polish = "(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)";
    struct Case {
        const char* rule;
        long n;
        long form;
    } cases[] = {
        {"(n != 1)", 0, 1}, {"(n != 1)", 1, 0},   {"(n != 1)", 2, 1}, {"n > 1", 0, 0},    {"n > 1", 2, 1},
        {"0", 7, 0},        {polish, 1, 0},       {polish, 3, 1},     {polish, 13, 2},    {polish, 22, 1},
        {polish, 25, 2},    {"!(n % 10)", 20, 1}, {"n / 0", 3, -1},   {"(n != 1", 1, -1}, {"n !! 1", 1, -1},
        {"m != 1", 1, -1},  {"", 1, -1},
    };
    const std::string deep = std::string(100000, '(') + "n" + std::string(100000, ')');
    for (const Case& c : cases) EXPECT_EQ(PluralFormOf(c.rule, c.n), c.form) << c.rule << " for " << c.n;
    EXPECT_EQ(PluralFormOf(deep.c_str(), 1), -1);  // a damaged rule, not a crash
    EXPECT_EQ(PluralFormOf(std::string(100000, '!').append("n").c_str(), 1), -1);
    std::string chain;
    for (int i = 0; i < 100000; ++i) chain += "0 ? 0 : ";
    EXPECT_EQ(PluralFormOf((chain + "n").c_str(), 1), -1);
}

// A text that counts comes in the catalogue's forms for n; its forms must
// ask for the values its text does, like any translation.
TEST_F(Language, ATextThatCountsIsWordedForItsNumber) {
    const std::string wins = "%d勝", times = "%d回";
    ScratchDir dir = EnterScratchDir();
    WriteFileText("plurals.mo",
                  Catalogue({{"",
                              "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: nplurals=3; plural=n==1 ? 0 : "
                              "n==2 ? 1 : 2;\n"},
                             {wins + '\0' + wins, std::string("%d win") + '\0' + "%d wins, two" + '\0' + "%d wins"},
                             {times + '\0' + times, std::string("%d time") + '\0' + "%s times"}}));
    ASSERT_EQ(LoadTranslations("plurals.mo"), 0);
    SetLanguage(LanguageEnglish);
    EXPECT_STREQ(TrN("%d勝", 1), "%d win");
    EXPECT_STREQ(TrN("%d勝", 2), "%d wins, two");
    EXPECT_STREQ(TrN("%d勝", 5), "%d wins");
    EXPECT_STREQ(TrN("%d回", 1), "%d回");  // its second form asks for a string
    EXPECT_STREQ(Tr("%d勝"), "%d勝");      // a text that counts is not looked up as one that does not
    SetLanguage(LanguageJapanese);
    EXPECT_STREQ(TrN("%d勝", 5), "%d勝");
    LeaveScratchDir(dir);
    // The shipped catalogue says "1 time" and "2 times".
    ASSERT_EQ(LoadTranslations(BuiltCatalogue), 0);
    SetLanguage(LanguageEnglish);
    EXPECT_STREQ(TrN("ストーリーのクリア %d回", 1), "Story cleared %d time");
    EXPECT_STREQ(TrN("ストーリーのクリア %d回", 2), "Story cleared %d times");
    EXPECT_STREQ(TrN("ストーリーのクリア %d回", 0), "Story cleared %d times");
}

// media/en/ holds a picture of the same name: it is loaded in English; a
// name it lacks falls back to media/.
TEST_F(Language, EnglishPicturesFallBackToTheJapaneseOnes) {
    ScratchDir dir = EnterScratchDir();
    WriteFileText("media/tyuto.png", "ja");
    mkdir("media/en", 0755);
    WriteFileText("media/en/tyuto.png", "en");
    WriteFileText("media/heya.jpg", "room");
    EXPECT_EQ(LocalisedMediaPath("media/tyuto.png"), "media/tyuto.png");
    SetLanguage(LanguageEnglish);
    EXPECT_EQ(LocalisedMediaPath("media/tyuto.png"), "media/en/tyuto.png");
    EXPECT_EQ(LocalisedMediaPath("media/heya.jpg"), "media/heya.jpg");
    EXPECT_EQ(LocalisedMediaPath("media/none.png"), "media/none.png");

    int button = -1, room = -1;
    LoadPictureInto(&button, "media/tyuto.png");
    LoadPictureInto(&room, "media/heya.jpg");
    EXPECT_EQ(script::NameOf(button), "media/en/tyuto.png");
    EXPECT_EQ(script::NameOf(room), "media/heya.jpg");
    // Back in Japanese the English picture is replaced in its handle; the other stays.
    const int buttonBefore = button, roomBefore = room;
    SetLanguage(LanguageJapanese);
    EXPECT_EQ(script::NameOf(button), "media/tyuto.png");
    EXPECT_EQ(button, buttonBefore);
    EXPECT_EQ(room, roomBefore);
    ForgetLocalisedPictures();
    LeaveScratchDir(dir);
}

// L on the title screen switches, redraws the title in the other language,
// reloads its pictures and remembers the choice; one press is one switch.
// A picture keeps its handle across a switch, and is only read: the title
// decodes its own picture as it draws it, the menu's wait for the menu.
TEST_F(Language, TheLKeyOnTheTitleSwitchesAndIsRemembered) {
    ScratchDir dir = EnterScratchDir();
    WriteShellMediaPlaceholders();
    mkdir("media/en", 0755);
    WriteFileText("media/en/title4.png", "en");
    WriteFileText("media/en/vs1.png", "en");
    g_paths.settingsFile = dir.path + "/settings";
    ResetAssets();
    StartPlatform();
    SetAsyncLoading(0);
    RequestTitleFiles();
    RequestStartupBatch();
    EXPECT_EQ(script::NameOf(g_assets.title), "media/title4.png");
    const int title = g_assets.title, button = g_assets.buttonVs;

    script::AtMs(100, [] { script::SetKey(KeyL, 1); });
    script::AtMs(400, [] { script::SetKey(KeyL, 0); });  // held for a while: still one switch
    script::ClickAt(600, 320, 240);
    RunTitleScreen();
    EXPECT_EQ(g_language, LanguageEnglish);
    EXPECT_EQ(g_assets.title, title);
    EXPECT_EQ(g_assets.buttonVs, button);
    EXPECT_EQ(script::NameOf(g_assets.title), "media/en/title4.png");
    EXPECT_EQ(script::NameOf(g_assets.buttonVs), "media/en/vs1.png");
    EXPECT_TRUE(script::IsDeferred(g_assets.title));
    EXPECT_TRUE(script::IsDeferred(g_assets.buttonVs));
    EXPECT_TRUE(script::Shows(script::ShownPicture(), "media/en/title4.png"));
    EXPECT_EQ(CountTexts("L: English"), 1);
    EXPECT_EQ(CountTexts("L: 日本語"), 1);
    EXPECT_EQ(ReadSettingsFile(g_paths.settingsFile).language, LanguageEnglish);

    script::ClearLogs();
    script::SetButtons(0);  // the click that ended the first wait is over
    script::AtMs(script::NowMs() + 50, [] { script::SetKey(KeyL, 1); });
    script::AtMs(script::NowMs() + 80, [] { script::SetKey(KeyL, 0); });
    script::ClickAt(script::NowMs() + 200, 320, 240);
    RunTitleScreen();
    EXPECT_EQ(g_language, LanguageJapanese);
    EXPECT_EQ(g_assets.title, title);
    EXPECT_EQ(script::NameOf(g_assets.title), "media/title4.png");
    EXPECT_EQ(ReadSettingsFile(g_paths.settingsFile).language, LanguageJapanese);

    g_paths.settingsFile.clear();
    EndPlatform();
    ResetAssets();
    LeaveScratchDir(dir);
}

// The menu, the difficulty screen and a refused call played in English: no
// Japanese reaches the screen but the key that switches back to it.
TEST_F(Language, TheMenusAndAMatchDrawNoJapaneseInEnglish) {
    ScratchDir dir = EnterScratchDir();
    WriteShellMediaPlaceholders();
    WriteFileText("loga.gfa", std::string(LockedMarker) + "\n0\n");
    ResetAssets();
    g_save.hardHighScore = 0;
    SetLanguage(LanguageEnglish);
    auto press = [](long long ms, int key) {
        script::AtMs(ms, [key] { script::SetKey(key, 1); });
        script::AtMs(ms + 60, [key] { script::SetKey(key, 0); });
    };
    script::ClickAt(100, 600, 470);  // the title
    // every hint of the menu, then VS mode
    const int menuHints[][2] = {{100, 60}, {100, 120}, {100, 180}, {100, 240}};
    for (int i = 0; i < 4; ++i) {
        const int x = menuHints[i][0], y = menuHints[i][1];
        script::AtMs(300 + 100 * i, [x, y] { script::MoveMouse(x, y); });
    }
    script::AtMs(750, [] { script::MoveMouse(600, 470); });
    press(800, KeyDigit0 + 3);
    // every hover text of the difficulty screen, then practice
    for (int i = 0; i < 4; ++i) {
        const int y = 75 + 60 * i;
        script::AtMs(3000 + 100 * i, [y] { script::MoveMouse(300, y); });
    }
    script::AtMs(3450, [] { script::MoveMouse(600, 470); });
    press(3500, KeyDigit0 + 1);
    // a call with a repeated digit, a good one, then Escape
    press(6000, KeyDigit0 + 1);
    press(6300, KeyDigit0 + 1);
    press(6600, KeyDigit0 + 2);
    press(9000, KeyDigit0 + 4);
    press(9300, KeyDigit0 + 5);
    press(9600, KeyDigit0 + 6);
    press(12000, KeyEscape);
    script::AtMs(14000, [] { script::CloseWindow(); });
    EXPECT_EQ(RunGame(), 0);

    int hovers = 0;
    for (const std::string& text : script::Texts()) {
        const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
        if (text != "L: 日本語") {
            EXPECT_TRUE(ascii) << "Japanese on an English screen: " << text;
        }
        if (text == "(Even its maker loses at times)" || text == "Just you and the CPU") ++hovers;
    }
    EXPECT_GT(hovers, 1);
    EXPECT_GT(CountTexts("Use each digit only once."), 0);
    EXPECT_GT(CountTexts(" Coins left: 20"), 0);
    ResetAssets();
    LeaveScratchDir(dir);
}

}  // namespace
