// Every line of every scene page fits the text bar, every speaker's name fits
// its name box, and no text is drawn over a standing picture, in Japanese and
// in English, measured with the game's real default font and the real
// pictures; and the English texts of the other screens fit their places.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "app/assets.h"
#include "app/language.h"
#include "extras/credits.h"
#include "platform/platform.h"
#include "platform/platform_sdl_probe.h"
#include "extras/tutorial.h"
#include "match/match_review.h"
#include "story/story_scenes.h"

namespace {

std::string FormatOne(const char* format, const char* value) {
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Lines start 20 pixels inside the 600-pixel bar and keep the same margin
// on the right; names start 20 pixels inside the 172-pixel name box.
constexpr int LineWidthLimit = 560;
constexpr int SpeakerWidthLimit = 172 - 2 * 20;

// The scene lists whose texts are checked; another list is one more row, and a
// single scene a list of one.
struct SceneList {
    const NamedScene* scenes;
    int count;
};
const NamedScene TutorialScenes[] = {{"Tutorial", &TutorialScene}};
const SceneList CheckedScenes[] = {
    {kStoryScenes, static_cast<int>(std::size(kStoryScenes))},
    {TutorialScenes, 1},
};

// The pictures the checks draw (the story loads some of them itself).
struct Figure {
    int* handle;
    const char* path;
};
const Figure Figures[] = {
    {&g_assets.sayaneFigure, "media/Sayane.png"}, {&g_assets.pelliFigure, "media/Pelli.png"},
    {&g_assets.velkaFigure, "media/Velka.png"},   {&g_assets.tomineFigure, "media/Tomine.png"},
    {&g_assets.wennaFigure, "media/Wenna.png"},
};

class SceneTextFit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadTranslations(KELDRUM_BINARY_DIR "/locale/en/LC_MESSAGES/keldrum.mo"), 0);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        SetWindowedMode(1);
        ASSERT_EQ(StartPlatform(), 0);
    }
    void TearDown() override {
        EndPlatform();
        SetLanguage(LanguageJapanese);
    }
};

const int Languages[] = {LanguageJapanese, LanguageEnglish};

// Calls check(page, where, text, x, y) for every speaker name and line of
// every page, as drawn in each language.
template <typename Check>
void ForEachText(Check check) {
    for (int language : Languages) {
        SetLanguage(language);
        const std::string in = language == LanguageEnglish ? " (English)" : "";
        for (const SceneList& list : CheckedScenes) {
            for (int s = 0; s < list.count; ++s) {
                const NamedScene& named = list.scenes[s];
                for (int p = 0; p < named.scene->count; ++p) {
                    const ScenePage& page = named.scene->pages[p];
                    const std::string where = std::string(named.name) + " page " + std::to_string(p + 1) + in;
                    if (page.speaker) check(page, where + " speaker", Tr(page.speaker), 60, 320);
                    for (int i = 0; i < LineCountOf(page); ++i)
                        check(page, where + " line " + std::to_string(i + 1), Tr(page.lines[i]), page.lineX,
                              page.lineY + page.lineStep * i);
                }
            }
        }
    }
    SetLanguage(LanguageJapanese);
}

TEST_F(SceneTextFit, EveryLineAndSpeakerFitsItsBox) {
    int widest = 0;
    std::string widestAt;
    ForEachText([&](const ScenePage& page, const std::string& where, const char* text, int, int) {
        const int width = SdlTextWidth(text, -1);
        ASSERT_GT(width, 0) << "no default font to measure with";
        const bool speaker = page.speaker && text == Tr(page.speaker);
        EXPECT_LE(width, speaker ? SpeakerWidthLimit : LineWidthLimit) << where << " is " << width << " px: " << text;
        if (!speaker && width > widest) {
            widest = width;
            widestAt = where;
        }
    });
    RecordProperty("widest_line_px", widest);
    std::printf("widest line: %d px (%s)\n", widest, widestAt.c_str());
}

// Texts are drawn over everything, so a line or a name that runs across a
// standing figure becomes hard to read. Each page's figure is drawn alone on
// black and every text's area is sampled for the figure's pixels.
TEST_F(SceneTextFit, NoTextCrossesAStandingPicture) {
    ResetAssets();
    for (const Figure& figure : Figures) {
        *figure.handle = LoadImageFile(figure.path);
        ASSERT_GE(*figure.handle, 0) << figure.path;
    }
    int checkedPages = 0;
    const ScenePage* lastPage = nullptr;
    ForEachText([&](const ScenePage& page, const std::string& where, const char* text, int x, int y) {
        if (!page.standingPicture.image) return;
        if (&page != lastPage) {
            ClearScreen();
            DrawImage(page.standingPicture.x, page.standingPicture.y, *page.standingPicture.image, 1);
            lastPage = &page;
            ++checkedPages;
        }
        const int width = SdlTextWidth(text, -1);
        for (int dy = 2; dy < 16; dy += 3) {
            for (int dx = 0; dx < width; dx += 2) {
                if (SdlProbePixel(BackScreen, x + dx, y + dy) != 0) {
                    ADD_FAILURE() << where << " runs into the standing picture at (" << x + dx << ", " << y + dy
                                  << "): " << text;
                    return;
                }
            }
        }
    });
    EXPECT_GT(checkedPages, 0);
    ResetAssets();
}

// The other screens' texts in English, each against the room its place
// leaves: to the window's edge, or to what stands beside it. The widest
// number a format can show is filled in.
TEST_F(SceneTextFit, TheOtherScreensEnglishTextsFitTheirPlaces) {
    SetLanguage(LanguageEnglish);
    struct Place {
        const char* japanese;
        int x;
        int right;           // the text must end at or before this x
        const char* sample;  // a format's widest values, "" for a plain text
    } places[] = {
        // main menu: instructions on the room, hints right of the buttons
        {"モードを選択してください", 40, 630, ""},
        {"（初見の方はチュートリアルを見てから、対戦のpracticeモードを", 40, 630, ""},
        {"一回やるのを強く推奨します", 40, 630, ""},
        {"初めての方は是非", 255, 630, ""},
        {"Sorvaneの２次創作です", 255, 630, ""},
        {"キャラは登場しません", 255, 445, ""},  // the high-score line follows at x 450
        {"完全におまけです", 255, 630, ""},
        {"ハイスコア(Hard):%d", 450, 636, "12410"},
        // difficulty screen: hover texts right of the buttons
        {"難易度を選択してください", 40, 630, ""},
        {"(相手が出てこない練習用)", 370, 636, ""},
        {"(相手が勝つことはほぼ無い)", 370, 636, ""},
        {"(そんなに強くはない)", 370, 636, ""},
        {"(たまに作った本人も負ける)", 370, 636, ""},
        // result screens: on the plate from x 100
        {"スコアは%dでした。", 100, 540, "12410"},
        {"20ターン以内に数を特定しましょう", 100, 540, ""},
        {"引き分けです。20ターン以内に決着をつけましょう", 100, 540, ""},
        {"引き分けです。18ターン以内に決着をつけましょう", 100, 540, ""},
        {"ナンバーは%d%d%dでした。", 100, 540, "999"},
        {"相手のナンバーは%d%d%dでした。", 100, 540, "999"},
        // secret entry and the turn: left of the number pad's digits (x 50 on)
        // in the story layout, inside the answer panel in VS
        {"あなたのナンバーを設定してください", 40, 378, ""},
        {"同じ数字を２つ以上入力しないでください", 40, 378, ""},
        {"あなたのナンバーは%d%d%dとなりました", 40, 378, "999"},
        {"では、コマンドを入力してください", 40, 378, ""},
        {"同じ数を２つ以上入れるのはやめましょう", 40, 378, ""},
        {"同じ数を複数入れる", 20, 355, ""},  // on the story panel, x 15 to 361
        {"のはやめましょう", 20, 355, ""},
        {" 残りコイン %d枚", 100, 378, "20"},
        {" 残り札 %d枚", 20, 355, "4"},
        {"ファイルが読み込めないよ！", 100, 630, ""},
        // the menu's records entry: its hint right of the entry
        {"これまでの戦績", 190, 630, ""},
        // the daily entry's hover texts under the prompt, as the levels' are,
        // and the copied line inside the result's box, right of its second line
        {"(毎日変わる一日一問)", 40, 630, ""},
        {"(今日は挑戦済み。また明日)", 40, 630, ""},
        {"共有用にコピーしました", 330, 548, ""},
        {"スコアは%dでした。", 100, 322, "12410"},
        // the CPU's call over its answer panel (the story's dark panel ends at x 320)
        {"相手のコール %d%d%d", 40, 310, "999"},
        // the extra match: the pad's notice in the deadline's own turn, on the
        // story panel; the commands' captions across the picture; the lose
        // screen's reasons on the result plate
        {"マスカレードの期限切れ。", 20, 355, ""},
        {"もうコールしても勝てません", 20, 355, ""},
        {"記録ボードが凍りついた！　次の2ターン、記録が見えない！", 40, 630, ""},
        {"相手のナンバーが、5〜9だけの新しいナンバーに入れ替わった！", 40, 630, ""},
        {"アンコール！　このターン、相手は2回続けてコールしてくる！", 40, 630, ""},
        {"次の2ターンで当てられなければ、あなたの負け！", 40, 630, ""},
        {"マスカレードの期限までに当てられませんでした。", 100, 540, ""},
        {"ナンバーは当たりましたが、もう期限切れでした。", 100, 540, ""},
        // records screen: each heading a space short of the next column, the
        // last short of the frame's corner
        {"対戦", 174, 224, ""},
        {"勝利", 228, 272, ""},
        {"負け", 276, 320, ""},
        {"引分", 324, 372, ""},
        {"中断", 378, 416, ""},
        {"勝率", 420, 472, ""},
        {"連勝", 476, 520, ""},
        {"最高連勝", 524, 600, ""},
        {"合計", 40, 176, ""},
        // the chosen level's best score and average under the chart's title
        {"ベスト", 30, 96, ""},
        {"勝ち平均", 170, 252, ""},
        {"1〜5・クリックでグラフ切替　Escで戻る", 322, 630, ""},
        {"Aでグラフ切替　Bで戻る", 322, 630, ""},
        // the pages of past matches: the hint where the first page has its
        // own, each heading and value a space short of the next column
        {"←→で頁送り　クリックで振り返り", 322, 630, ""},
        {"LB・RBで頁送り　Aで振り返り", 322, 630, ""},
        {"日時", 30, 172, ""},
        {"結果", 372, 440, ""},
        {"勝ち", 372, 440, ""},
        {"負け", 372, 440, ""},
        {"引き分け", 372, 440, ""},
        {"中断", 372, 440, ""},
        {"手数", 448, 500, ""},
        {"%d手", 448, 500, "20"},
        {"共有をコピー", 508, 612, ""},
        {"コピーしました", 508, 612, ""},
        {"まだ対戦の記録がありません", 30, 612, ""},
        {"まだ勝ちがありません", 230, 612, ""},
        {"戦績ファイルが使えないため、今回は記録されません", 30, 612, ""},
        // review: title and leave hint on one line, each heading, figure and
        // mark in its column, ending a space (8 pixels) short of the next
        {"対戦の振り返り", 30, 466, ""},
        {"クリックかEnterで戻る", 466, 630, ""},
        {"AかBで戻る", 466, 630, ""},
        {"手", 28, 48, ""},
        {"コール", 52, 102, ""},
        {"答え", 106, 164, ""},
        {"候補", 168, 246, ""},
        {"情報量", 250, 324, ""},
        {"期待残り", 328, 396, ""},
        {"最善のコール", 400, 552, ""},
        {"評価", 556, 600, ""},
        {"最善", 556, 600, ""},
        {"好手", 556, 600, ""},
        {"悪手", 556, 600, ""},
        // the plates over the turn screens (from their left edge): the text
        // ends short of the plate's star at x 152
        {"あなたの数字 %d%d%d", 22, 146, "999"},
        {"期限 あと%dターン", 22, 146, "17"},
        {"期限 あと1ターン", 22, 146, ""},
        {"期限切れ", 22, 146, ""},
        // the story's start choice after a lost match: its lines on the room,
        // the hints right of the buttons
        {"どこから始めますか？", 40, 630, ""},
        {"（つづきからは、負けた試合の前の場面から始まります）", 40, 630, ""},
        {"オープニングから始めます", 255, 630, ""},
        {"一回戦（vs Pelli）から始めます", 255, 630, ""},
        {"二回戦（vs Velka）から始めます", 255, 630, ""},
        {"決勝戦（vs Tomine）から始めます", 255, 630, ""},
        {"初代チャンピオン戦（vs Wenna）から始めます", 255, 630, ""},
        // High Tide's line under the cut-in
        {"相手のナンバーが、5〜9だけの新しいナンバーに入れ替わった！", 40, 630, ""},
        // the board's headings: the player's column up to the CPU's, the
        // CPU's short of the VS frame's star
        {"Player", 400, 474, ""},
        {"Enemy", 480, 540, ""},
    };
    for (const Place& place : places) {
        const char* english = Tr(place.japanese);
        EXPECT_STRNE(english, place.japanese) << "no English for " << place.japanese;
        std::string shown = english;
        const size_t format = shown.find("%d");
        if (*place.sample && format != std::string::npos) {
            for (size_t at; (at = shown.find("%d")) != std::string::npos;) shown.erase(at, 2);
            shown.insert(format, place.sample);
        }
        const int width = SdlTextWidth(shown.c_str(), -1);
        ASSERT_GT(width, 0);
        EXPECT_LE(place.x + width, place.right) << shown << " is " << width << " px";
    }
    // Lines with several values, filled in with the widest they take, inside
    // the frame of the records screen and the review (its inner edge at x 612).
    char line[256];
    // The story's clears right of the chart's title, and its label before the columns.
    std::snprintf(line, sizeof line, TrN("ストーリーのクリア %d回", 999), 999);
    EXPECT_LE(380 + SdlTextWidth(line, -1), 612) << line;
    EXPECT_LE(40 + SdlTextWidth(Tr("ストーリー"), -1), 170) << Tr("ストーリー");
    std::snprintf(line, sizeof line, TrN("%sの勝ち手数（%d勝）", 999), "Practice", 999);
    EXPECT_LE(30 + SdlTextWidth(line, -1), 612) << line;
    // HIGH&LOW's row on the board, left of the CPU's column at x 480.
    std::snprintf(line, sizeof line, "%s %s %s", Tr("高"), Tr("低"), Tr("高"));
    EXPECT_LE(400 + SdlTextWidth(line, -1), 476) << line;
    // A past match's name in its column, in its review's caption before the
    // leave hint, and a daily match's day under the own number, left of the board.
    const std::string matchNames[] = {FormatOne(Tr("VS %s"), "Practice"), FormatOne(Tr("ストーリー vs %s"), "Tomine"),
                                      FormatOne(Tr("今日の一問 %s"), "2026-12-16")};
    for (const std::string& name : matchNames) {
        EXPECT_LE(180 + SdlTextWidth(name.c_str(), -1), 364) << name;
        char caption[128];
        std::snprintf(caption, sizeof caption, Tr("%s　%s"), name.c_str(), "2027-01-04");
        EXPECT_LE(170 + SdlTextWidth(caption, -1), 458) << caption;
    }
    EXPECT_LE(48 + SdlTextWidth(matchNames[2].c_str(), -1), 380) << matchNames[2];
    std::snprintf(line, sizeof line, Tr("%.1fビット"), 9.5);  // log2 of 720, the most a turn can teach
    EXPECT_LE(250 + SdlTextWidth(line, -1), 324) << line;
    std::snprintf(line, sizeof line, Tr("%03d（%.1f）"), 987, 719.9);
    EXPECT_LE(400 + SdlTextWidth(line, -1), 552) << line;
    static MatchReview review;
    review.marks[ReviewBest] = 10;
    review.marks[ReviewGood] = 10;
    review.marks[ReviewWeak] = 0;
    review.turnCount = 20;
    for (int solved = 0; solved < 2; ++solved) {
        review.solved = solved;
        review.possibleLeft = 720;
        review.bestPlayCallsLeft = 5.5;
        ReviewSummary(review, line, sizeof line);
        EXPECT_LE(28 + SdlTextWidth(line, -1), 612) << line;
    }
    // The credits, in their own font, across the window.
    const int font = MakeFont(25, 7);
    ASSERT_NE(font, -1);
    for (const CreditLine& line : kCreditLines) {
        const int width = SdlTextWidth(Tr(line.text), font);
        EXPECT_LE(line.x + width, 630) << Tr(line.text) << " is " << width << " px";
    }
}

}  // namespace
