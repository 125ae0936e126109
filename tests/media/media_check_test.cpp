// Every media file the game names exists, decodes through the real loaders,
// and has the size the screens draw it at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "extras/credits.h"
#include "extras/tutorial.h"
#include "platform/platform.h"
#include "platform/platform_sdl_probe.h"

namespace {

const std::string SourceDir = KELDRUM_SOURCE_DIR;

// Every file the game reads from media/, whether the code that draws it has
// landed yet or not (the tutorial's screenshots are captured from the game and
// are checked once they exist).
// clang-format off
const char* const MediaFiles[] = {
    "title4.png", "nek.png", "草原の民.mp3", "ブラックチックアドベンチャー.mp3", "vs1.png", "tyuto.png",
    "sr.png", "sorvanetaisen.png", "wasitu.jpg", "heya.jpg", "back.png", "0.png", "1.png", "2.png", "3.png",
    "4.png", "5.png", "6.png", "7.png", "8.png", "9.png", "Pelli.png", "slash.png", "highlow.png",
    "cancel.png", "enemyturn.png", "youwin.png", "youlose.png", "draw.png", "ru_ru2.png", "pra.png", "E.png",
    "N.png", "H.png", "tomine(普).png", "tomine(普２).png", "tomine(汗).png", "tomine(笑).png", "ber.png",
    "table.png", "button68.mp3", "back2.png", "nv36.mp3", "back3.png", "enemyband.png", "answerpanel.png", "padtray.png", "boardframe.png", "el-sound03.mp3", "battle30.mp3",
    "entryslot.png", "storyfirst.png", "storyretry.png",
    "battle37.mp3", "battle36.mp3", "boss08.mp3", "鞄と少年.mp3", "v05.mp3", "theme01.mp3", "Sayanecut.png",
    "reihu_s.png", "huinn.png", "starveil.png", "sayane(普).png", "sayane(笑).png", "sayane(泣).png",
    "sayane(怒).png", "sayane(驚).png", "tomine_u2.png", "back4.png", "Sayane.png", "Tomine.png", "ED.png",
    "Pellicut.png", "pelli_u2.png", "pelli(普).png", "pelli(笑).png", "pelli(泣).png", "touhu_s.png",
    "koori.png", "velka(普).png", "velka(笑).png", "velka(や).png", "velka_u.png", "Velkacut.png",
    "koihu_s.png", "Velka.png", "Tominecut.png", "tominenosekai_s.png", "wenna(普).png", "wenna(笑).png",
    "wenna(敗).png", "wenna_u.png", "Wennacut.png", "kamen_s.png", "Wenna.png", "win.mid", "lose.mid",
    "キャプチャ2.png", "キャプチャ3.png", "キャプチャ4.png", "キャプチャ5.png", "キャプチャ6.png", "キャプチャ7.png",
};
// clang-format on

struct SizeRule {
    const char* name;
    int width, height;  // exact
};

const SizeRule ExactSizes[] = {
    // full-screen pictures
    {"back.png", 640, 480},
    {"heya.jpg", 640, 480},
    {"wasitu.jpg", 640, 480},
    {"table.png", 640, 480},
    {"youwin.png", 640, 480},
    {"youlose.png", 640, 480},
    {"draw.png", 640, 480},
    {"title4.png", 640, 480},
    {"ED.png", 640, 480},
    {"ru_ru2.png", 640, 480},
    {"Sayanecut.png", 640, 480},
    {"Pellicut.png", 640, 480},
    {"Velkacut.png", 640, 480},
    {"Tominecut.png", 640, 480},
    {"Wennacut.png", 640, 480},
    {"reihu_s.png", 640, 480},
    {"touhu_s.png", 640, 480},
    {"koihu_s.png", 640, 480},
    {"tominenosekai_s.png", 640, 480},
    {"kamen_s.png", 640, 480},
    // buttons match their hit areas
    {"tyuto.png", 200, 50},
    {"sorvanetaisen.png", 200, 50},
    {"vs1.png", 200, 50},
    {"sr.png", 200, 50},
    {"pra.png", 200, 50},
    {"E.png", 200, 50},
    {"N.png", 200, 50},
    {"H.png", 200, 50},
    {"0.png", 55, 80},
    {"1.png", 55, 80},
    {"2.png", 55, 80},
    {"3.png", 55, 80},
    {"4.png", 55, 80},
    {"5.png", 55, 80},
    {"6.png", 55, 80},
    {"7.png", 55, 80},
    {"8.png", 55, 80},
    {"9.png", 55, 80},
    {"huinn.png", 55, 80},
    {"highlow.png", 100, 70},
    {"slash.png", 100, 70},
    {"cancel.png", 100, 70},
    {"starveil.png", 90, 70},
    // the records screen, the review and the daily number
    {"daily.png", 200, 50},
    {"kiroku.png", 130, 34},
    {"review.png", 150, 40},
    {"review_pad.png", 150, 40},
    {"sheet.png", 640, 480},
    {"bar.png", 18, 6},
};

// Pictures drawn at a place that must stay inside the window (x, y of the
// top-left corner where the game draws it).
struct PlaceRule {
    const char* name;
    int x, y;
};

const PlaceRule Places[] = {
    {"ber.png", 20, 350},      {"back4.png", 40, 310},       {"back2.png", 380, 10},     {"back3.png", 15, 60},
    {"enemyband.png", 26, 64}, {"answerpanel.png", 26, 192}, {"padtray.png", 30, 2},     {"boardframe.png", 388, 20},
    {"koori.png", 380, 10},    {"enemyturn.png", 50, 50},    {"entryslot.png", 91, 194},
};

std::string MediaPath(const std::string& name) { return SourceDir + "/media/" + name; }

bool EndsWith(const std::string& s, const char* suffix) {
    std::string t = suffix;
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The media names written in the game's sources ("media/....").
std::set<std::string> NamesInSources() {
    std::set<std::string> names;
    const char* const folders[] = {"app", "match", "cpu", "story", "extras"};
    std::regex literal("\"media/([^\"]+)\"");
    for (const char* folder : folders) {
        std::string dirPath = SourceDir + "/src/" + folder;
        DIR* dir = opendir(dirPath.c_str());
        if (!dir) continue;
        while (dirent* entry = readdir(dir)) {
            std::string file = entry->d_name;
            if (!EndsWith(file, ".cpp") && !EndsWith(file, ".h")) continue;
            std::string text = ReadAll(dirPath + "/" + file);
            for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
                names.insert((*it)[1].str());
            }
        }
        closedir(dir);
    }
    return names;
}

class MediaCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(StartPlatform(), 0);
        SetAsyncLoading(0);
    }
    static void TearDownTestSuite() { EndPlatform(); }
};

TEST_F(MediaCheck, EveryNamedFileExistsAndDecodes) {
    std::set<std::string> names(std::begin(MediaFiles), std::end(MediaFiles));
    std::set<std::string> inCode = NamesInSources();
    EXPECT_GE(inCode.size(), 60u);  // the scan found the catalogue
    names.insert(inCode.begin(), inCode.end());
    for (const std::string& name : names) {
        const std::string path = MediaPath(name);
        ASSERT_EQ(access(path.c_str(), R_OK), 0) << "missing: media/" << name;
        if (EndsWith(name, ".png") || EndsWith(name, ".jpg")) {
            int image = LoadImageFile(path.c_str());
            EXPECT_NE(image, -1) << "does not decode: media/" << name;
            EXPECT_EQ(IsLoading(image), 0) << name;
        } else if (EndsWith(name, ".mp3")) {
            int sound = LoadSoundFile(path.c_str());
            EXPECT_NE(sound, -1) << "does not decode: media/" << name;
            EXPECT_EQ(IsLoading(sound), 0) << name;
        } else if (EndsWith(name, ".mid")) {
            std::string midi = ReadAll(path);
            ASSERT_GE(midi.size(), 22u) << name;
            EXPECT_EQ(midi.substr(0, 4), "MThd") << name;
            EXPECT_NE(midi.find("MTrk"), std::string::npos) << name;
        } else {
            ADD_FAILURE() << "unexpected kind of file: media/" << name;
        }
    }
}

// Every English picture stands in for a Japanese one of the same name and
// size, and decodes; the pictures that carry text all have one.
TEST_F(MediaCheck, EnglishPicturesReplaceJapaneseOnesOfTheSameSize) {
    const std::string folder = SourceDir + "/media/en";
    DIR* dir = opendir(folder.c_str());
    ASSERT_NE(dir, nullptr) << folder;
    std::set<std::string> english;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (EndsWith(name, ".png") || EndsWith(name, ".jpg")) english.insert(name);
    }
    closedir(dir);
    for (const std::string& name : english) {
        int width = 0, height = 0, jaWidth = 0, jaHeight = 0;
        const int picture = LoadImageFile((folder + "/" + name).c_str());
        ASSERT_EQ(GetImageSize(picture, &width, &height), 0) << "does not decode: media/en/" << name;
        ASSERT_EQ(GetImageSize(LoadImageFile(MediaPath(name).c_str()), &jaWidth, &jaHeight), 0)
            << "no Japanese picture for media/en/" << name;
        EXPECT_EQ(width, jaWidth) << name;
        EXPECT_EQ(height, jaHeight) << name;
    }
    for (const char* withText : {"title4.png",
                                 "tyuto.png",
                                 "sorvanetaisen.png",
                                 "vs1.png",
                                 "sr.png",
                                 "pra.png",
                                 "E.png",
                                 "N.png",
                                 "H.png",
                                 "youwin.png",
                                 "youlose.png",
                                 "draw.png",
                                 "ru_ru2.png",
                                 "enemyturn.png",
                                 "koori.png",
                                 "huinn.png",
                                 "reihu_s.png",
                                 "touhu_s.png",
                                 "koihu_s.png",
                                 "tominenosekai_s.png",
                                 "kamen_s.png",
                                 "pelli_u2.png",
                                 "velka_u.png",
                                 "tomine_u2.png",
                                 "wenna_u.png",
                                 "キャプチャ2.png",
                                 "キャプチャ3.png",
                                 "キャプチャ4.png",
                                 "キャプチャ5.png",
                                 "キャプチャ6.png",
                                 "キャプチャ7.png"})
        EXPECT_EQ(english.count(withText), 1u) << "no English version of media/" << withText;
}

TEST_F(MediaCheck, PicturesHaveTheSizesTheScreensExpect) {
    for (const SizeRule& rule : ExactSizes) {
        int image = LoadImageFile(MediaPath(rule.name).c_str());
        int width = 0, height = 0;
        ASSERT_EQ(GetImageSize(image, &width, &height), 0) << rule.name;
        EXPECT_EQ(width, rule.width) << rule.name;
        EXPECT_EQ(height, rule.height) << rule.name;
    }
    for (const PlaceRule& rule : Places) {
        int image = LoadImageFile(MediaPath(rule.name).c_str());
        int width = 0, height = 0;
        ASSERT_EQ(GetImageSize(image, &width, &height), 0) << rule.name;
        EXPECT_LE(rule.x + width, 640) << rule.name;
        EXPECT_LE(rule.y + height, 480) << rule.name;
    }
    // The tutorial's screenshots sit at (20, 30), left of Tomine's portrait at
    // x 400 and above the text bar at y 350, in the screens' 4:3 shape, and
    // large enough to read.
    for (const char* shot : TutorialShotFiles) {
        int image = LoadImageFile(MediaPath(std::string(shot).substr(6)).c_str());
        int width = 0, height = 0;
        ASSERT_EQ(GetImageSize(image, &width, &height), 0) << shot;
        EXPECT_LE(20 + width, 400) << shot;
        EXPECT_LE(30 + height, 350) << shot;
        EXPECT_GE(width, 340) << shot;
        EXPECT_NEAR(width * 3, height * 4, 8) << shot;
    }
    // The credits roll scrolls the picture up one pixel a frame for 1,521 frames.
    int roll = LoadImageFile(MediaPath("nek.png").c_str());
    int width = 0, height = 0;
    ASSERT_EQ(GetImageSize(roll, &width, &height), 0);
    EXPECT_EQ(width, 640);
    EXPECT_GE(height, 1520 + 480);
}

TEST_F(MediaCheck, ReviewSummaryAndDailyLinesFit) {
    // The longest summary the review can write (three-digit counts), from
    // x 28 inside the panel's right edge; the share note and the hints of
    // the daily entry beside their neighbours.
    struct Line {
        const char* text;
        int x, right;
    } lines[] = {
        {"最善20・好手20・悪手20。残り720通り、平均であと5.1手で解けた", 28, 612},
        {"最善20・好手20・悪手20。21手で正解（最善手だけなら平均5.1手）", 28, 612},
        {"共有用にコピーしました", 330, 548},
        {"相手のコール 999", 40, 310},
        // the review's columns, each a space short of the next
        {"コール", 52, 102},
        {"答え", 106, 164},
        {"720→720", 168, 246},
        {"情報量", 250, 324},
        {"9.5ビット", 250, 324},
        {"期待残り", 328, 396},
        {"最善のコール", 400, 552},
        {"987（719.9）", 400, 552},
        {"高 低 高", 400, 476},
        {"スコアは12410でした。", 100, 322},
        {"(毎日変わる一日一問)", 40, 630},
        {"(今日は挑戦済み。また明日)", 40, 630},
        {"マスカレードの期限切れ。", 20, 355},
        {"もうコールしても勝てません", 20, 355},
        {"記録ボードが凍りついた！　次の2ターン、記録が見えない！", 40, 630},
        {"アンコール！　このターン、相手は2回続けてコールしてくる！", 40, 630},
        {"次の2ターンで当てられなければ、あなたの負け！", 40, 630},
        {"ナンバーは当たりましたが、もう期限切れでした。", 100, 540},
        {"ストーリーのクリア 999回", 380, 612},
        {"ストーリー", 40, 170},
    };
    for (const Line& line : lines) {
        int width = SdlTextWidth(line.text, -1);
        ASSERT_GT(width, 0) << line.text;
        EXPECT_LE(line.x + width, line.right) << line.text;
    }
}

TEST_F(MediaCheck, CreditLinesFitAcrossTheWindow) {
    // The credits are drawn in their own font; the scenes' and the tutorial's
    // lines are measured with the scene texts.
    int font = MakeFont(25, 7);
    ASSERT_NE(font, -1);
    for (const CreditLine& line : kCreditLines) {
        int width = SdlTextWidth(line.text, font);
        ASSERT_GT(width, 0) << line.text;
        EXPECT_LE(line.x + width, 630) << line.text;
    }
}

TEST_F(MediaCheck, SoundsTheGameWaitsForAreShort) {
    // The choice sound is waited for before every mode, the cut-in sound at
    // every special command: their MP3 files stay small (~1 s at most).
    for (const char* name : {"button68.mp3", "el-sound03.mp3"}) {
        std::string data = ReadAll(MediaPath(name));
        EXPECT_GT(data.size(), 1000u) << name;
        EXPECT_LT(data.size(), 40000u) << name;
    }
}

// Loudness as the ear takes it over a piece: the RMS of its 100 ms blocks,
// leaving out those more than 30 dB under the loudest (the silence before
// and after, the last of a fade). In dB below full scale.
double LoudnessDb(const std::vector<short>& samples) {
    const size_t block = 44100 / 10 * 2;  // stereo frames of 100 ms
    std::vector<double> power;
    for (size_t start = 0; start + block <= samples.size(); start += block) {
        double sum = 0;
        for (size_t i = start; i < start + block; ++i) sum += (samples[i] / 32768.0) * (samples[i] / 32768.0);
        power.push_back(sum / block);
    }
    if (power.empty()) return -200;
    const double loudest = *std::max_element(power.begin(), power.end());
    double kept = 0;
    int count = 0;
    for (double p : power) {
        if (p < loudest * 1e-3) continue;
        kept += p;
        ++count;
    }
    return 10 * std::log10(kept / count);
}

TEST_F(MediaCheck, ResultJinglesSoundAsLoudAsTheMatchMusic) {
    // The result screens' jingles follow the match music straight away: a
    // quieter jingle sounds like the music fading out, a louder one startles.
    // (They are heard as the build rendered them.)
    std::vector<std::pair<std::string, double>> music;
    for (const char* name : {"nv36.mp3", "battle30.mp3", "battle37.mp3", "battle36.mp3", "boss08.mp3"}) {
        std::vector<short> samples = SdlProbeDecodeSound(MediaPath(name).c_str());
        ASSERT_GT(samples.size(), 44100u * 2 * 10) << name;
        music.push_back({name, LoudnessDb(samples)});
    }
    for (const char* jingle : {"win.mid", "lose.mid"}) {
        std::vector<short> samples = SdlProbeDecodeSound(MediaPath(jingle).c_str());
        ASSERT_GT(samples.size(), 44100u * 2) << jingle;
        const double loudness = LoudnessDb(samples);
        int peak = 0;
        for (short s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        std::printf("loudness %-9s %.1f dB, peak %.1f dB\n", jingle, loudness, 20 * std::log10(peak / 32768.0));
        EXPECT_LT(peak, 32000) << jingle << " clips";
        for (const auto& [name, level] : music) EXPECT_NEAR(loudness, level, 3.0) << jingle << " against " << name;
    }
}

// ---- contrast of the match screens' texts on their grounds ------------------------

double Channel(int c) {
    double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Luminance(Colour c) {
    return 0.2126 * Channel((c >> 16) & 0xFF) + 0.7152 * Channel((c >> 8) & 0xFF) + 0.0722 * Channel(c & 0xFF);
}

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct Layer {
    const char* name;
    int x, y, transparent;
};

struct TextGround {
    const char* what;
    std::vector<Layer> layers;     // the ground, bottom first
    int left, top, width, height;  // where the text lies
    int r, g, b;                   // its colour
};

const std::vector<Layer> kVsTurn = {{"back.png", 0, 0, 0},
                                    {"padtray.png", 30, 2, 1},
                                    {"boardframe.png", 388, 20, 1},
                                    {"answerpanel.png", 26, 192, 1},
                                    {"back4.png", 40, 400, 1}};
const std::vector<Layer> kVsSecret = {{"back.png", 0, 0, 0}, {"padtray.png", 30, 2, 1}};
const std::vector<Layer> kVsBack = {{"back.png", 0, 0, 0}};
const std::vector<Layer> kStoryTurn = {
    {"table.png", 0, 0, 0}, {"back3.png", 15, 60, 1}, {"back2.png", 380, 10, 1}, {"back4.png", 24, 156, 1}};
const std::vector<Layer> kStoryDeadline = {{"table.png", 0, 0, 0}, {"back4.png", 200, 156, 1}};
const std::vector<Layer> kStoryCpu = {
    {"table.png", 0, 0, 0}, {"back3.png", 15, 60, 1}, {"enemyband.png", 26, 64, 1}, {"back2.png", 380, 10, 1}};

// The plain backdrop stands on its own under the story's narration and the
// loading screens: the pad's tray and the history board's frame are pictures
// the VS screens lay over it, not part of it. Drawn over the backdrop, each
// changes most of the pixels it covers.
TEST_F(MediaCheck, TheBackdropHoldsNoneOfTheVsPanels) {
    const Layer panels[] = {{"padtray.png", 30, 2, 1}, {"boardframe.png", 388, 20, 1}};
    const int back = LoadImageFile(MediaPath("back.png").c_str());
    for (const Layer& panel : panels) {
        const int image = LoadImageFile(MediaPath(panel.name).c_str());
        int width = 0, height = 0;
        ASSERT_EQ(GetImageSize(image, &width, &height), 0) << panel.name;
        ClearScreen();
        DrawImage(0, 0, back, 0);
        const std::vector<Colour> alone = SdlProbeScreen(BackScreen);
        DrawImage(panel.x, panel.y, image, 1);
        const std::vector<Colour> covered = SdlProbeScreen(BackScreen);
        int changed = 0, inside = 0;
        // the panel's inner part, clear of its rounded corners and shadow
        for (int y = panel.y + 12; y < panel.y + height - 12; ++y) {
            for (int x = panel.x + 12; x < panel.x + width - 12; ++x, ++inside) {
                const Colour a = alone[y * 640 + x], b = covered[y * 640 + x];
                int most = 0;
                for (int shift : {16, 8, 0})
                    most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
                if (most > 12) ++changed;
            }
        }
        EXPECT_GT(changed * 10, inside * 6) << panel.name << " is already part of back.png";
    }
}

// Every pixel a text may cover must give its colour 4.5:1 contrast.
TEST_F(MediaCheck, MatchScreenTextsReachFourAndAHalfToOne) {
    const TextGround grounds[] = {
        {"VS: CPU's call", kVsTurn, 40, 270, 135, 18, 200, 100, 100},
        {"VS: CPU's answer", kVsTurn, 100, 300, 90, 18, 200, 100, 100},
        {"VS: call line", kVsTurn, 40, 270, 110, 18, 225, 225, 225},
        {"VS: answers, refusal, coins", kVsTurn, 40, 300, 310, 36, 225, 225, 225},
        {"VS: call being entered", kVsTurn, 100, 200, 30, 18, 225, 225, 225},
        {"VS: secret entry lines", kVsSecret, 40, 200, 310, 56, 225, 225, 225},
        {"story: secret entry lines", kVsSecret, 40, 100, 310, 36, 225, 225, 225},
        {"difficulty prompt", kVsBack, 40, 360, 200, 17, 225, 225, 225},
        {"difficulty hover texts", kVsBack, 370, 65, 230, 197, 225, 225, 225},
        {"loading text", kVsBack, 400, 400, 150, 18, 225, 225, 225},
        {"VS: history board", kVsTurn, 400, 30, 150, 436, 225, 225, 225},
        {"VS: own number", kVsTurn, 62, 409, 130, 17, 225, 225, 225},
        {"VS: daily match's day", kVsTurn, 48, 446, 170, 17, 247, 218, 138},
        {"story: CPU's call", kStoryCpu, 40, 70, 135, 18, 200, 100, 100},
        {"story: CPU's answer", kStoryCpu, 100, 100, 90, 18, 200, 100, 100},
        {"story: call line and digits", kStoryTurn, 100, 70, 70, 26, 10, 10, 10},
        {"story: answers and bills", kStoryTurn, 20, 100, 170, 36, 10, 10, 10},
        {"story: history board", kStoryTurn, 400, 30, 150, 436, 10, 10, 10},
        {"story: own number", kStoryTurn, 46, 165, 130, 17, 225, 225, 225},
        {"story: deadline plate", kStoryDeadline, 222, 165, 130, 17, 225, 225, 225},
    };
    for (const TextGround& t : grounds) {
        ClearScreen();
        for (const Layer& l : t.layers) DrawImage(l.x, l.y, LoadImageFile(MediaPath(l.name).c_str()), l.transparent);
        const double text = Luminance(MakeColor(t.r, t.g, t.b));
        double worst = 100;
        for (int y = t.top; y < t.top + t.height; y += 2)
            for (int x = t.left; x < t.left + t.width; x += 2)
                worst = std::min(worst, Contrast(text, Luminance(SdlProbePixel(BackScreen, x, y))));
        std::printf("contrast %-28s %.2f:1\n", t.what, worst);
        EXPECT_GE(worst, 4.5) << t.what;
    }
}

}  // namespace
