// The screens of a turn: the secret entry, the player's turn and its answers,
// the history board and the CPU-turn screen, driven through the scripted
// platform as a player would.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "cpu/cpu.h"
#include "match_screen_bot.h"

namespace {

// The size of a PNG file, from its header; false when it is no PNG.
bool PngSize(const std::string& path, int* width, int* height) {
    // The PNG header needed here is 24 bytes: the 8-byte signature, the first chunk's length and
    // type, then the width at offset 16 and the height at 20.
    unsigned char h[24] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(h), sizeof h);
    // A missing file, or one shorter than 24 bytes, leaves the stream failed, so it gives false
    // here and *width and *height keep the caller's values.
    if (!in || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return false;
    // PNG stores its numbers with the highest byte first. A width of 640 is the bytes 0, 0, 2,
    // 128, which gives (2 << 8) | 128 = 640.
    auto be32 = [&h](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    *width = be32(16);
    *height = be32(20);
    return true;
}

// Tells pictures that fill the 640 x 480 window from the rest. A file that cannot be read as a PNG
// counts as not window-sized.
bool IsWindowSizedPng(const std::string& path) {
    int w = 0, h = 0;
    return PngSize(path, &w, &h) && w == 640 && h == 480;
}

using namespace matchtest;

// Runs the real screen functions on the scripted platform's clock, then checks the draw log and
// g_match. Each test starts in a fresh scratch folder with 4 bills and two fixed secrets, 321 for
// the CPU and 740 for the player, from which the expected answers are worked out. Tests that need
// another secret, pad position or difficulty change g_match before they call a screen.
class MatchScreens : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = EnterScratchFolder(SaveTextFor(0));
        StartGameState();
        g_match.difficulty = DifficultyNormal;
        g_match.bills = 4;
        // Against 321 a call of 123 has the 2 in place and the 1 and 3 misplaced, hence the
        // 1EAT-2BITE many tests expect.
        SetSecret(g_match.cpuSecret, 3, 2, 1);
        SetSecret(g_match.playerSecret, 7, 4, 0);
    }
    void TearDown() override {
        // The poll hook goes first: it leads to a bot, and bot_ is destroyed with the fixture soon
        // after this.
        script::OnPoll(nullptr);
        script::Reset();
        LeaveScratchFolder(dir_);
    }

    static void SetSecret(int out[3], int a, int b, int c) {
        out[0] = a;
        out[1] = b;
        out[2] = c;
    }

    // A bot that presses the given pad buttons, one per pad frame.
    Bot& ScriptedBot(std::initializer_list<int> presses) {
        // Sets just the strategy and the presses. Other settings and whatever bot_ has already
        // seen stay as they are, so a test that reuses it for a second match assigns a new Bot
        // first. The reference returned lets a test adjust the layout, pad or Escape rule before
        // the screen starts polling.
        bot_.strategy = Strategy::Scripted;
        bot_.presses.assign(presses.begin(), presses.end());
        bot_.Attach();
        return bot_;
    }

    // One whole player's turn as the mode runs it.
    int PlayTurn(ScreenLayout layout = LayoutVs) {
        // Reading logs the call or item; resolving then answers that entry, so the order is fixed
        // and commandKind must be set in between. Escape (-9) leaves before resolving, with
        // turnCount already raised. Otherwise the result is that of ResolvePlayerCommand: 1 for a
        // winning call, 0 when the match goes on.
        int command = ReadPlayerTurn(layout);
        g_match.turnCount += 1;
        g_match.commandKind = command;
        if (command == -9) return -9;
        return ResolvePlayerCommand(layout);
    }

    // Gives the first record whose whole text is equal, so "01" does not match "012". The pointer
    // leads into the draw log: use it before the log is cleared or drawn to again.
    static const script::DrawRecord* FindText(const std::string& text) {
        for (const auto& d : script::Draws())
            if (d.op == script::Op::Text && d.name == text) return &d;
        return nullptr;
    }

    static void ExpectTextAt(const std::string& text, int x, int y) {
        const script::DrawRecord* d = FindText(text);
        // A failed ASSERT leaves this helper alone; the calling test carries on with its next
        // line.
        ASSERT_NE(nullptr, d) << "no text " << text;
        EXPECT_EQ(x, d->x) << text;
        EXPECT_EQ(y, d->y) << text;
    }

    ScratchFolder dir_;
    Bot bot_;
};

// ---- secret entry -----------------------------------------------------------------

TEST_F(MatchScreens, SecretEntryKeepsALeadingZero) {
    // The secret is held as three digits, so the 0 in front survives; as a plain number 012 would
    // shrink to 12.
    ScriptedBot({0, 1, 2});
    EXPECT_EQ(0, EnterPlayerSecret(LayoutVs));
    EXPECT_EQ(0, g_match.playerSecret[0]);
    EXPECT_EQ(1, g_match.playerSecret[1]);
    EXPECT_EQ(2, g_match.playerSecret[2]);
    ExpectTextAt("あなたのナンバーを設定してください", 40, 220);
    ExpectTextAt("0", 100, 200);
    ExpectTextAt("01", 100, 200);
    ExpectTextAt("あなたのナンバーは012となりました", 40, 200);
    ExpectTextAt("では、コマンドを入力してください", 40, 240);
    // The confirmation stays up for 800 ms.
    const script::DrawRecord* confirmation = FindText("あなたのナンバーは012となりました");
    // The clock is read after the entry has returned, so the difference includes the wait that
    // follows the confirmation.
    EXPECT_GE(script::NowMs() - confirmation->timeMs, 800);
}

TEST_F(MatchScreens, SecretEntryRefusesRepeatedDigitsAndStartsOver) {
    // The three cases put the equal pair at each possible place: first and second, first and
    // third, second and third digit.
    for (auto presses : {std::vector<int>{5, 5, 7}, {5, 7, 5}, {7, 5, 5}}) {
        // Without this, FindText would return the refusal of an earlier round, since it takes the
        // first match in the log.
        script::ClearLogs();
        Bot bot;
        bot.strategy = Strategy::Scripted;
        bot.presses.assign(presses.begin(), presses.end());
        // A valid entry has to follow the refused one, because EnterPlayerSecret asks again until
        // it gets three different digits.
        for (int d : {0, 1, 2}) bot.presses.push_back(d);
        bot.Attach();
        EXPECT_EQ(0, EnterPlayerSecret(LayoutVs));
        // This bot lives for one round of the loop, so it is unhooked before it goes out of scope.
        script::OnPoll(nullptr);

        // All three digits are shown before the refusal, even when the second already repeats the
        // first: 5, 5, 7 must appear as "557".
        std::string typed = std::to_string(presses[0]) + std::to_string(presses[1]) + std::to_string(presses[2]);
        ExpectTextAt(typed, 100, 200);
        const script::DrawRecord* refusal = FindText("同じ数字を２つ以上入力しないでください");
        ASSERT_NE(nullptr, refusal) << typed;
        EXPECT_EQ(40, refusal->x);
        EXPECT_EQ(240, refusal->y);
        EXPECT_EQ(1, bot.refusals);
        // The prompt of the second entry comes 1500 ms after the refusal.
        auto prompts = TextsNamed("あなたのナンバーを設定してください");
        ASSERT_FALSE(prompts.empty());
        EXPECT_GE(prompts.back().timeMs - refusal->timeMs, 1500) << typed;
        EXPECT_EQ(0, g_match.playerSecret[0]);
        EXPECT_EQ(1, g_match.playerSecret[1]);
        EXPECT_EQ(2, g_match.playerSecret[2]);
    }
}

TEST_F(MatchScreens, SecretEntryCountsAHeldButtonOnce) {
    Spot five = PadButtonSpot(5), one = PadButtonSpot(1), two = PadButtonSpot(2);
    // The 5 is held from 50 to 700 ms, over many polls. If the entry read the button's state
    // instead of its going down, the 5 would fill further slots and bring the refusal that the
    // last check rules out.
    script::AtMs(50, [=] {
        script::MoveMouse(five.x, five.y);
        script::SetButtons(MouseLeft);
    });
    script::AtMs(700, [] { script::SetButtons(0); });
    script::ClickAt(900, one.x, one.y);
    script::ClickAt(1200, two.x, two.y);
    EXPECT_EQ(0, EnterPlayerSecret(LayoutVs));
    EXPECT_EQ(5, g_match.playerSecret[0]);
    EXPECT_EQ(1, g_match.playerSecret[1]);
    EXPECT_EQ(2, g_match.playerSecret[2]);
    EXPECT_EQ(nullptr, FindText("同じ数字を２つ以上入力しないでください"));
}

TEST_F(MatchScreens, SecretEntryEscapeDuringTheSecondDigit) {
    Bot& bot = ScriptedBot({3});
    // Slot 1 means one digit is already echoed, so Escape takes the place of the second press. The
    // first digit stays in playerSecret although the entry gives -9.
    bot.escapeWhen = [](const Frame& f, int) { return f.screen == Screen::Secret && f.slot == 1; };
    EXPECT_EQ(-9, EnterPlayerSecret(LayoutVs));
    EXPECT_EQ(3, g_match.playerSecret[0]);
}

TEST_F(MatchScreens, SecretEntryEndsAtOnceWhenTheWindowCloses) {
    script::AtMs(100, [] { script::CloseWindow(); });
    // A closed window gives 0, unlike Escape with its -9. Ending before 200 ms shows that the 800
    // ms of the confirmation are not waited out either.
    EXPECT_EQ(0, EnterPlayerSecret(LayoutVs));
    EXPECT_LT(script::NowMs(), 200);
    EXPECT_EQ(nullptr, FindText("では、コマンドを入力してください"));
}

TEST_F(MatchScreens, SecretEntryStoryPositions) {
    Bot& bot = ScriptedBot({9, 8, 7});
    // Just the positions of the texts change here. The pad stays in the VS row, for the game and
    // the bot alike, so the clicks still land.
    bot.layout = LayoutStory;
    EXPECT_EQ(0, EnterPlayerSecret(LayoutStory));
    ExpectTextAt("あなたのナンバーを設定してください", 40, 120);
    ExpectTextAt("98", 100, 100);
    ExpectTextAt("あなたのナンバーは987となりました", 40, 100);
    ExpectTextAt("では、コマンドを入力してください", 40, 200);
}

// ---- the player's turn ------------------------------------------------------------

TEST_F(MatchScreens, CallIsShownAnsweredAndLogged) {
    ScriptedBot({1, 2, 3});
    EXPECT_EQ(0, PlayTurn());
    ExpectTextAt("call 123", 40, 270);
    ExpectTextAt("1EAT-2BITE", 100, 300);
    // A bill is shown as 5 coins in VS: 4 bills are 20 coins here, and a plain call costs none.
    ExpectTextAt(" 残りコイン 20枚", 100, 320);
    EXPECT_EQ(ColorLightText, FindText("1EAT-2BITE")->colour);
    EXPECT_EQ(123, g_match.playerCallLog.entries[0].number);
    EXPECT_EQ(1, g_match.playerCallLog.entries[0].answer.eat);
    EXPECT_EQ(2, g_match.playerCallLog.entries[0].answer.bite);
    EXPECT_EQ(1, g_match.playerCloseCall);
    // The answer stays up for a second.
    EXPECT_TRUE(script::Shows(script::ShownPicture(), "1EAT-2BITE"));
    EXPECT_GE(script::NowMs() - FindText("1EAT-2BITE")->timeMs, 1000);
}

TEST_F(MatchScreens, TurnEnteredWithTheButtonStillHeldWaitsForItsRelease) {
    // The click that ended the previous screen is still down, over the 9.
    Spot nine = PadButtonSpot(9), three = PadButtonSpot(3), two = PadButtonSpot(2), one = PadButtonSpot(1);
    // The button is down before the screen is first polled. Had the held 9 been taken as a digit,
    // the call would be 9, 3, 2 instead of 321.
    script::MoveMouse(nine.x, nine.y);
    script::SetButtons(MouseLeft);
    script::AtMs(600, [] { script::SetButtons(0); });
    script::ClickAt(800, three.x, three.y);
    script::ClickAt(1100, two.x, two.y);
    script::ClickAt(1400, one.x, one.y);
    EXPECT_EQ(CommandCall, ReadPlayerTurn(LayoutVs));
    EXPECT_EQ(321, g_match.playerCallLog.entries[0].number);
    // ReadPlayerTurn logs the call itself, before ResolvePlayerCommand has answered it.
    EXPECT_EQ(1, g_match.playerCallLog.count);
    EXPECT_EQ(nullptr, FindText("同じ数字を２つ以上入力しないでください"));
}

TEST_F(MatchScreens, WinningCallGivesOne) {
    ScriptedBot({3, 2, 1});
    EXPECT_EQ(1, PlayTurn());
    ExpectTextAt("3EAT-0BITE", 100, 300);
}

// The bot's three ways of pressing the number pad's buttons.
const struct Input {
    const char* what;
    // Copied to the bot's useKeys and usePad; with both false it uses the mouse.
    bool keys, pad;
} kInputs[] = {{"with the mouse", false, false}, {"on the keyboard", true, false}, {"with the gamepad", false, true}};

// Entries that end without a command: the next call is logged in the same slot.
TEST_F(MatchScreens, CancelledAndRefusedEntriesAreReadAgain) {
    struct Case {
        const char* what;
        std::vector<int> presses;
        bool refused;
    } cases[] = {
        {"1, cancel", {1, ButtonCancel}, false},
        {"4, 5, cancel", {4, 5, ButtonCancel}, false},
        {"1, 1, 2", {1, 1, 2}, true},
        {"1, 2, 1", {1, 2, 1}, true},
    };
    for (const Case& c : cases)
        for (const Input& input : kInputs) {
            SCOPED_TRACE(input.what);
            // Each pairing of case and input needs an empty call log, since entry 0 and a count of
            // 1 are checked below. The difficulty and bills are set again after the reset.
            ResetMatch();
            g_match.difficulty = DifficultyNormal;
            g_match.bills = 4;
            script::ClearLogs();
            Bot bot;
            bot.useKeys = input.keys;
            bot.usePad = input.pad;
            bot.strategy = Strategy::Scripted;
            bot.presses.assign(c.presses.begin(), c.presses.end());
            // The call that should count follows the abandoned entry, so that ReadPlayerTurn can
            // return.
            for (int d : {9, 8, 7}) bot.presses.push_back(d);
            bot.Attach();
            EXPECT_EQ(0, ReadPlayerTurn(LayoutVs)) << c.what;
            script::OnPoll(nullptr);
            EXPECT_EQ(987, g_match.playerCallLog.entries[0].number) << c.what;
            // A count of 1 with 987 in entry 0 shows that the abandoned digits took no slot of the
            // log.
            EXPECT_EQ(1, g_match.playerCallLog.count) << c.what;
            const script::DrawRecord* refusal = FindText("同じ数を２つ以上入れるのはやめましょう");
            EXPECT_EQ(c.refused, refusal != nullptr) << c.what;
            if (refusal) {
                EXPECT_EQ(40, refusal->x);
                EXPECT_EQ(300, refusal->y);
                // The turn screen comes back 1500 ms later.
                long long back = -1;
                // The heading "Player" is drawn with the turn screen's board, so its first record
                // after the refusal marks the return. If there is none, back stays -1 and the
                // check below fails.
                for (const auto& d : script::Draws())
                    if (d.op == script::Op::Text && d.name == "Player" && d.timeMs > refusal->timeMs) {
                        back = d.timeMs;
                        break;
                    }
                EXPECT_GE(back - refusal->timeMs, 1500) << c.what;
            }
            EXPECT_EQ(1, static_cast<int>(TextsNamed("call 987").size())) << c.what;
        }
}

TEST_F(MatchScreens, HighLowInVsShowsWordsAndCoins) {
    // With 459 the 4 must show as LOW and the 5 as HIGH, which pins the boundary between the two
    // words. They stand 50 pixels apart, at x 100, 150 and 200.
    SetSecret(g_match.cpuSecret, 4, 5, 9);
    ScriptedBot({ButtonHighLow});
    EXPECT_EQ(0, PlayTurn());
    EXPECT_EQ(CommandHighLow, g_match.commandKind);
    ExpectTextAt("LOW", 100, 300);
    ExpectTextAt("HIGH", 150, 300);
    EXPECT_EQ(2u, TextsNamed("HIGH").size());
    EXPECT_EQ(200, TextsNamed("HIGH")[1].x);
    ExpectTextAt(" 残りコイン 10枚", 100, 320);
    // The item costs 2 of the 4 bills, and the 2 left are the 10 coins shown.
    EXPECT_EQ(2, g_match.bills);
    EXPECT_EQ(CallHighLow, g_match.playerCallLog.entries[0].kind);
    // The next turn's board shows the item's row.
    script::ClearLogs();
    Bot next;
    next.strategy = Strategy::Scripted;
    // An item button is a whole command in one press. The match goes on from the first turn, so
    // this turn's board already has the HIGH&LOW row at y 50.
    next.presses = {ButtonSlash};
    next.Attach();
    PlayTurn();
    ExpectTextAt("低 高 高", 400, 50);
}

TEST_F(MatchScreens, HighLowInStoryShowsBills) {
    SetSecret(g_match.cpuSecret, 4, 5, 9);
    // The game draws and reads the pad at g_match.padTop while the bot clicks by its own padTop.
    // Both have to be moved together or the clicks miss the buttons.
    g_match.padTop = 200;
    Bot& bot = ScriptedBot({ButtonHighLow});
    bot.padTop = 200;
    EXPECT_EQ(0, PlayTurn(LayoutStory));
    ExpectTextAt("LOW", 32, 100);
    // The story counts bills where VS counts coins: 4 less 2 is shown as 2, not 10.
    ExpectTextAt(" 残り札 2枚", 24, 120);
    EXPECT_EQ(ColorDarkText, FindText("LOW")->colour);
}

// The story's text panel (x 15) has a frame: every answer line, the refusal
// and the bills start past it with a margin. A leading line feed or space
// is half a character (8 pixels) of blank.
TEST_F(MatchScreens, StoryAnswerLinesStartInsideThePanelsFrame) {
    const int PanelLeft = 15, Margin = 12;
    SetSecret(g_match.cpuSecret, 9, 1, 5);
    g_match.padTop = 200;
    // These presses make three turns: 1, 1, 2 is refused and 1, 2, 3 called within the first,
    // HIGH&LOW is the second and slash the third.
    Bot& bot = ScriptedBot({1, 1, 2, 1, 2, 3, ButtonHighLow, ButtonSlash});
    bot.UseStoryLayout();
    for (int turn = 0; turn < 3; ++turn) PlayTurn(LayoutStory);
    std::set<std::string> seen;
    for (const auto& d : script::Draws()) {
        // The panel's two lines are at y 100 and 120; texts at other heights are not checked.
        if (d.op != script::Op::Text || (d.y != 100 && d.y != 120)) continue;
        // The limit is 15 + 12 = 27. The bills' line is drawn at x 24 but begins with a space, so
        // its first visible character is at 24 + 8 = 32 and passes.
        const int blank = !d.name.empty() && (d.name[0] == '\n' || d.name[0] == ' ') ? 8 : 0;
        EXPECT_GE(d.x + blank, PanelLeft + Margin) << d.name;
        seen.insert(d.name);
    }
    // The loop above checks whatever it finds, so this makes sure that each kind of line really
    // was among the texts. The story splits its refusal over two of them.
    for (const char* text : {"同じ数を複数入れる", "のはやめましょう", "0EAT-1BITE", "HIGH", "LOW",
                             "\nスラッシュナンバーは8", " 残り札 2枚"})
        EXPECT_EQ(1u, seen.count(text)) << text;
}

TEST_F(MatchScreens, SlashTextKeepsItsLeadingLineFeedOnTheAnswerLine) {
    SetSecret(g_match.cpuSecret, 9, 1, 5);
    ScriptedBot({ButtonSlash});
    EXPECT_EQ(0, PlayTurn());
    ExpectTextAt("\nスラッシュナンバーは8", 100, 300);
    // For 915 the slash number is 8, the distance from the 1 to the 9.
    EXPECT_EQ(8, g_match.slashValue);
    EXPECT_EQ(CallSlash, g_match.playerCallLog.entries[0].kind);
}

TEST_F(MatchScreens, ItemsWithNoBillsLeftAreStillAnswered) {
    g_match.bills = 0;
    ScriptedBot({ButtonSlash});
    PlayTurn();
    ExpectTextAt(" 残りコイン 0枚", 100, 320);
    // An item used with nothing left is answered and logged, and the count stops at 0 instead of
    // going negative.
    EXPECT_EQ(0, g_match.bills);
}

TEST_F(MatchScreens, EscapeOnTheThirdPressLogsNothing) {
    Bot& bot = ScriptedBot({1, 2});
    bot.escapeWhen = [](const Frame& f, int) { return f.screen == Screen::Turn && f.slot == 2; };
    EXPECT_EQ(-9, ReadPlayerTurn(LayoutVs));
    // The two digits typed before Escape stay in currentCall; the log is written once the third is
    // accepted, so its count is still 0.
    EXPECT_EQ(1, g_match.currentCall[0]);
    EXPECT_EQ(2, g_match.currentCall[1]);
    EXPECT_EQ(0, g_match.playerCallLog.count);
}

TEST_F(MatchScreens, SpecialCommandMarksFiveDigitsForFree) {
    // The special command is offered in the story once the CPU has made a close call. Using it
    // sets cpuCloseCall to -1, and the button is missing from the next turn.
    g_match.padTop = 200;
    g_match.specialCommandEnabled = 1;
    g_match.cpuCloseCall = CloseCallMade;
    g_match.opponentIndex = 2;
    Bot& bot = ScriptedBot({ButtonSpecial});
    bot.padTop = 200;
    EXPECT_EQ(CommandSpecial, ReadPlayerTurn(LayoutStory));
    // The turn is split by hand here: the bot is unhooked and its button released so that neither
    // interferes with the click scheduled below, and the steps PlayTurn does between reading and
    // resolving are repeated. Clearing the logs makes the command's own pictures the first ones
    // recorded.
    script::OnPoll(nullptr);
    script::SetButtons(0);
    g_match.turnCount = 1;
    g_match.commandKind = CommandSpecial;
    script::ClearLogs();
    // The command's picture stays up until a click. With the bot unhooked, this scheduled one lets
    // ResolvePlayerCommand go on.
    script::ClickAt(script::NowMs() + 2000, 10, 10);
    EXPECT_EQ(0, ResolvePlayerCommand(LayoutStory));

    EXPECT_EQ(4, g_match.bills);
    EXPECT_EQ(-1, g_match.cpuCloseCall);
    EXPECT_EQ(CallSpecial, g_match.playerCallLog.entries[0].kind);
    int marked = 0;
    // Each flag is 0 or 1, so the sum is the number of digits marked.
    for (int d = 0; d < 10; ++d) marked += g_match.digitRuledOut[d];
    EXPECT_EQ(5, marked);
    // table, cut-in, sound, command picture, in that order.
    std::vector<std::string> images;
    for (const auto& d : script::Draws())
        if (d.op == script::Op::Image) images.push_back(d.name);
    ASSERT_GE(images.size(), 4u);
    EXPECT_EQ((std::vector<std::string>{"media/table.png", "media/Sayanecut.png", "media/reihu_s.png"}),
              std::vector<std::string>(images.begin(), images.begin() + 3));
    EXPECT_EQ(1, CountSounds(script::SoundOp::Play, "media/el-sound03.mp3"));
    ExpectTextAt(" 残り札 4枚", 24, 120);
    // After the click the bills go on the turn screen drawn again, with the
    // board's new row, not over Sayane's cut-in.
    EXPECT_EQ("media/table.png", images[3]);
    std::string lastImageUnderBills;
    // Stops at the first bills text, leaving the name of the last picture drawn before it, which
    // is what the text was drawn after.
    for (const auto& d : script::Draws()) {
        if (d.op == script::Op::Image) lastImageUnderBills = d.name;
        if (d.op == script::Op::Text && d.name == " 残り札 4枚") break;
    }
    EXPECT_NE("media/reihu_s.png", lastImageUnderBills);
    EXPECT_NE("media/Sayanecut.png", lastImageUnderBills);
    EXPECT_FALSE(TextsNamed("reihu").empty());

    // From the next turn on the button is gone and the board shows the use.
    script::ClearLogs();
    Bot next;
    next.strategy = Strategy::Scripted;
    next.UseStoryLayout();
    next.presses = {9, 8, 7};
    next.Attach();
    ReadPlayerTurn(LayoutStory);
    EXPECT_EQ(0, CountImages("media/starveil.png"));
    EXPECT_GT(CountImages("media/huinn.png"), 0);
    ExpectTextAt("reihu", 400, 50);
    ExpectTextAt("call 987", 100, 70);
    EXPECT_GT(CountImages("media/velka_u.png"), 0);
}

TEST_F(MatchScreens, TurnScreenHasBackgroundBoardAndPad) {
    ScriptedBot({1, 2, 3});
    ReadPlayerTurn(LayoutVs);
    // Every frame is drawn on the back screen and begins with the background.
    bool sawFlip = false;
    for (const auto& d : script::Draws()) {
        if (d.op == script::Op::Flip) sawFlip = true;
        if (d.op == script::Op::Image && d.name == "media/highlow.png") {}
    }
    EXPECT_TRUE(sawFlip);
    EXPECT_GT(CountImages("media/back.png"), 0);
    EXPECT_GT(static_cast<int>(TextsNamed("Player").size()), 0);
    // The digits entered so far are echoed before the third press, hence "12".
    ExpectTextAt("12", 100, 200);
}

// The HIGH&LOW button is half transparent: on the first press nothing but
// the backdrop may lie under it, so the slot of the digits entered comes
// only with the first digit, under the digits.
TEST_F(MatchScreens, VsEntrySlotComesWithTheFirstDigitNotUnderTheItemButtons) {
    ScriptedBot({1, 2, 3});
    ReadPlayerTurn(LayoutVs);
    int firstPressFrames = 0, frames = 0;
    bool slot = false, highLow = false, pad = false;
    for (const auto& d : script::Draws()) {
        // The flags describe one frame: a clear resets them, the draws set them, and the flip is
        // where the finished frame is judged.
        if (d.op == script::Op::Clear) slot = highLow = pad = false;
        if (d.op == script::Op::Image && d.name == "media/0.png") pad = true;
        if (d.op == script::Op::Image && d.name == "media/entryslot.png") {
            slot = true;
            // The slot must come before any item button in the same frame; the other order would
            // fail here.
            EXPECT_FALSE(highLow);
            EXPECT_EQ(std::make_pair(91, 194), std::make_pair(d.x, d.y));
        }
        if (d.op == script::Op::Image && d.name == "media/highlow.png") highLow = true;
        if (d.op == script::Op::Text && d.x == 100 && d.y == 200) {
            EXPECT_TRUE(slot) << d.name;
        }
        if (d.op == script::Op::Flip && pad) {  // (the call's own line is a frame without the pad)
            ++frames;
            firstPressFrames += highLow;
            // Exactly one of the two is on show in each frame with the pad: the item button before
            // the first digit, the slot after it.
            EXPECT_NE(slot, highLow);
        }
    }
    // Both kinds of frame must have occurred, otherwise the checks in the loop would have proved
    // nothing.
    EXPECT_GT(firstPressFrames, 0);
    EXPECT_GT(frames, firstPressFrames);
}

TEST_F(MatchScreens, ClosingTheWindowMidCallLogsNothing) {
    Bot& bot = ScriptedBot({1, 2});
    bot.onAnswer = nullptr;
    // The window closes before a third digit is pressed, so there is no call to answer. Resolving
    // anyway must give 0 and leave entry 0 unanswered, with its eat still -1.
    script::AtMs(400, [] { script::CloseWindow(); });
    int command = ReadPlayerTurn(LayoutVs);
    g_match.commandKind = command;
    EXPECT_EQ(0, g_match.playerCallLog.count);
    EXPECT_EQ(0, ResolvePlayerCommand(LayoutVs));
    EXPECT_EQ(-1, g_match.playerCallLog.entries[0].answer.eat);
}

// ---- the history board -------------------------------------------------------------

TEST_F(MatchScreens, EmptyBoardHasOnlyItsHeadings) {
    DrawHistoryBoard(LayoutVs);
    EXPECT_EQ((std::vector<std::string>{"Player", "Enemy"}), script::Texts());
    ExpectTextAt("Enemy", 480, 30);
    script::ClearLogs();
    // At practice the board has no column for the enemy, not even its heading.
    g_match.difficulty = DifficultyPractice;
    DrawHistoryBoard(LayoutVs);
    EXPECT_EQ((std::vector<std::string>{"Player"}), script::Texts());
}

TEST_F(MatchScreens, BoardRowsShowEveryKindOfEntry) {
    // The number 12 must come out as "012". Both HIGH&LOW entries show the same words, since the
    // letters are kept once in g_match and not in the entries.
    const CallEntry entries[] = {{CallNumber, 12, {1, 1}}, {CallNumber, 987, {0, 0}},  {CallHighLow, 0, {-1, -1}},
                                 {CallSlash, 0, {-1, -1}}, {CallSpecial, 0, {-1, -1}}, {CallHighLow, 0, {-1, -1}},
                                 {CallNumber, 102, {0, 3}}};
    for (const CallEntry& e : entries) AppendEntry(&g_match.playerCallLog, e);
    g_match.hlLetters[0] = 'L';
    g_match.hlLetters[1] = 'H';
    g_match.hlLetters[2] = 'H';
    g_match.slashValue = 8;
    AppendEntry(&g_match.cpuCallLog, CallEntry{CallNumber, 47, {0, 1}});
    // The CPU's 123 is in the log but missing from the texts expected below: a call gets its row
    // once it has an answer.
    AppendNumber(&g_match.cpuCallLog, 123);  // called, not yet answered
    DrawHistoryBoard(LayoutVs);
    EXPECT_EQ((std::vector<std::string>{"Player", "012 1-1", "987 0-0", "低 高 高", "slash 8", "reihu", "低 高 高",
                                        "102 0-3", "Enemy", "047 0-1"}),
              script::Texts());
    // Rows start at y 50 and are 20 pixels apart, so the seventh is at 50 + 6 * 20 = 170.
    ExpectTextAt("102 0-3", 400, 170);
    ExpectTextAt("047 0-1", 480, 50);
    EXPECT_EQ(ColorLightText, FindText("047 0-1")->colour);
}

TEST_F(MatchScreens, TwentiethAndTwentyFirstRows) {
    for (int i = 0; i < 21; ++i) {
        AppendEntry(&g_match.playerCallLog, CallEntry{CallNumber, 123, {0, i % 4}});
        AppendEntry(&g_match.cpuCallLog, CallEntry{CallNumber, 456, {1, i % 3}});
    }
    DrawHistoryBoard(LayoutVs);
    std::vector<int> playerY, cpuY;
    for (const auto& d : script::Draws()) {
        if (d.op != script::Op::Text) continue;
        if (d.x == 400 && d.name != "Player") playerY.push_back(d.y);
        if (d.x == 480 && d.name != "Enemy") cpuY.push_back(d.y);
    }
    ASSERT_EQ(21u, playerY.size());
    ASSERT_EQ(21u, cpuY.size());
    EXPECT_EQ(430, playerY[19]);
    // The 21st row is at 50 + 20 * 20 = 450; with 20 pixels of height it ends at 470, still inside
    // the window's 480.
    EXPECT_EQ(450, playerY[20]);
    EXPECT_EQ(430, cpuY[19]);
    EXPECT_EQ(450, cpuY[20]);
}

TEST_F(MatchScreens, FrozenBoardShowsOnlyTheIce) {
    AppendEntry(&g_match.playerCallLog, CallEntry{CallNumber, 123, {0, 0}});
    g_match.boardFrozen = BoardFrozen;
    DrawHistoryBoard(LayoutStory);
    // The ice replaces the whole board: no background, headings or rows are drawn under it. The
    // log is kept, so the same row is back after the thaw.
    ASSERT_EQ(1u, script::Draws().size());
    EXPECT_EQ("media/koori.png", script::Draws()[0].name);
    EXPECT_EQ(380, script::Draws()[0].x);
    EXPECT_EQ(10, script::Draws()[0].y);
    script::ClearLogs();
    g_match.boardFrozen = BoardThawed;
    DrawHistoryBoard(LayoutStory);
    EXPECT_EQ("media/back2.png", script::Draws()[0].name);
    ExpectTextAt("123 0-0", 400, 50);
    EXPECT_EQ(ColorDarkText, FindText("123 0-0")->colour);
}

// ---- the CPU's turn -----------------------------------------------------------------

TEST_F(MatchScreens, CpuTurnScreenInVs) {
    // Against the player's 740 the call 047 has the 4 in place and the 0 and 7 misplaced: 1 EAT, 2
    // BITE.
    g_match.cpu.cpuCall[0] = 0;
    g_match.cpu.cpuCall[1] = 4;
    g_match.cpu.cpuCall[2] = 7;
    EXPECT_EQ(0, ResolveCpuCall(LayoutVs));
    ExpectTextAt("相手のコール 047", 40, 270);
    ExpectTextAt("1EAT-2BITE", 100, 300);
    EXPECT_EQ(ColorCpuResult, FindText("相手のコール 047")->colour);
    EXPECT_EQ(ColorCpuResult, FindText("1EAT-2BITE")->colour);
    ExpectTextAt("047 1-2", 480, 50);
    std::vector<std::string> images;
    for (const auto& d : script::Draws())
        if (d.op == script::Op::Image) images.push_back(d.name + "@" + std::to_string(d.x));
    // The list is compared in drawing order, so later pictures lie over earlier ones, with the
    // plate of the player's own number last.
    EXPECT_EQ((std::vector<std::string>{"media/back.png@0", "media/padtray.png@30", "media/boardframe.png@388",
                                        "media/answerpanel.png@26", "media/enemyturn.png@50", "media/back4.png@40"}),
              images);
    EXPECT_EQ(script::Op::Clear, script::Draws().front().op);
    EXPECT_TRUE(script::Shows(script::ShownPicture(), "1EAT-2BITE"));
    EXPECT_GE(script::NowMs(), 1000);
    EXPECT_EQ(1, g_match.cpuCloseCall);
}

TEST_F(MatchScreens, CpuTurnScreenInStoryAndAWinningCall) {
    g_match.opponentIndex = 2;
    g_match.cpu.cpuCall[0] = 7;
    g_match.cpu.cpuCall[1] = 4;
    g_match.cpu.cpuCall[2] = 0;
    EXPECT_EQ(1, ResolveCpuCall(LayoutStory));
    ExpectTextAt("相手のコール 740", 40, 70);
    ExpectTextAt("3EAT-0BITE", 100, 100);
    bool portrait = false;
    for (const auto& d : script::Draws())
        if (d.op == script::Op::Image && d.name == "media/velka_u.png") portrait = d.x == 120 && d.y == 0;
    EXPECT_TRUE(portrait);
}

TEST_F(MatchScreens, CpuTurnSkipsItsWaitOnAClosedWindow) {
    script::CloseWindow();
    g_match.cpu.cpuCall[0] = 1;
    g_match.cpu.cpuCall[1] = 2;
    g_match.cpu.cpuCall[2] = 3;
    EXPECT_EQ(0, ResolveCpuCall(LayoutVs));
    EXPECT_LT(script::NowMs(), 10);
    // The call is logged although the window is already closed; it is the wait after the answer
    // that falls away.
    EXPECT_EQ(123, g_match.cpuCallLog.entries[0].number);
}

}  // namespace

// ---- the player's own number ------------------------------------------------------

struct Box {
    int left, top, right, bottom;  // right and bottom excluded
};

bool Overlap(const Box& a, const Box& b) {
    // With right and bottom excluded, boxes that merely touch are apart: one from x 0 to 10 and
    // one from 10 to 20 fail the test 10 < 10.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Room a text of the default font may take: half-width characters up to
// 9 pixels, the others up to 17, 20 pixels high.
Box TextBox(const script::DrawRecord& d) {
    int width = 0;
    for (size_t i = 0; i < d.name.size();) {
        unsigned char c = static_cast<unsigned char>(d.name[i]);
        // The first byte of a UTF-8 character tells its length, and each character longer than one
        // byte is taken as wide. "あなたの数字 740" gives 6 * 17 + 4 * 9 = 138 pixels.
        int bytes = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        width += bytes == 1 ? 9 : 17;
        i += bytes;
    }
    return {d.x, d.y, d.x + width, d.y + 20};
}

TEST_F(MatchScreens, OwnNumberPlateIsOnBothTurnScreensClearOfEverythingElse) {
    const std::string plateText = "あなたの数字 740";
    for (ScreenLayout layout : {LayoutVs, LayoutStory}) {
        SCOPED_TRACE(layout == LayoutVs ? "VS" : "story");
        StartGameState();
        g_match.difficulty = DifficultyNormal;
        g_match.bills = 4;
        g_match.padTop = layout == LayoutStory ? 200 : 10;
        g_match.opponentIndex = 4;  // the widest portrait
        g_match.specialCommandEnabled = layout == LayoutStory ? 1 : 0;
        g_match.cpuCloseCall = CloseCallMade;
        SetSecret(g_match.cpuSecret, 3, 2, 1);
        SetSecret(g_match.playerSecret, 7, 4, 0);
        for (int i = 0; i < 20; ++i) {  // 21 rows once the next call is answered
            AppendEntry(&g_match.playerCallLog, CallEntry{CallNumber, 987, {0, 0}});
            AppendEntry(&g_match.cpuCallLog, CallEntry{CallNumber, 987, {0, 0}});
        }
        // A new bot drops the presses and counts of the previous layout before ScriptedBot fills
        // it again.
        bot_ = Bot();
        bot_.padTop = g_match.padTop;
        bot_.layout = layout;
        // A refused call, a call answered, the CPU's call, both items, a
        // cancelled call, and the CPU's screen with the board frozen.
        ScriptedBot({1, 1, 2, 9, 1, 5, ButtonHighLow, 4, 5, ButtonCancel, ButtonSlash});
        // Each PlayTurn takes its share of the presses: the refused 1, 1, 2 and then 915, next
        // HIGH&LOW, and last the cancelled 4, 5 followed by slash.
        PlayTurn(layout);
        SetSecret(g_match.cpu.cpuCall, 0, 4, 7);
        ResolveCpuCall(layout);
        PlayTurn(layout);
        PlayTurn(layout);
        g_match.boardFrozen = BoardFrozen;
        ResolveCpuCall(layout);

        int w = 0, h = 0;
        // The draw log holds positions but no sizes, so the sizes come from the picture files
        // themselves.
        ASSERT_TRUE(PngSize("media/back4.png", &w, &h));
        std::vector<Box> plates;
        for (const auto& d : script::Draws())
            if (d.op == script::Op::Image && d.name == "media/back4.png")
                plates.push_back({d.x, d.y, d.x + w, d.y + h});
        ASSERT_FALSE(plates.empty());
        // The first plate drawn is the reference: later ones must be at the same place, and
        // everything else is measured against it.
        const Box plate = plates[0];
        int frames = 0, cpuScreens = 0;
        bool plateSinceClear = false;
        for (const auto& d : script::Draws()) {
            if (d.op == script::Op::Clear) plateSinceClear = false;
            if (d.op == script::Op::Flip) {
                EXPECT_TRUE(plateSinceClear) << "a turn frame without the plate";
                ++frames;
            }
            if (d.op == script::Op::Image && d.name == "media/back4.png") {
                EXPECT_EQ(plate.left, d.x);
                EXPECT_EQ(plate.top, d.y);
            } else if (d.op == script::Op::Image && !IsWindowSizedPng(d.name)) {
                // Pictures that fill the window are left out above, as they cover the plate's area
                // by nature. The others must keep clear of it.
                int iw = 0, ih = 0;
                ASSERT_TRUE(PngSize(d.name, &iw, &ih)) << d.name;
                EXPECT_FALSE(Overlap({d.x, d.y, d.x + iw, d.y + ih}, plate)) << d.name;
            } else if (d.op == script::Op::Text && d.name == plateText) {
                EXPECT_TRUE(Overlap(TextBox(d), plate));
                // The text, not the picture, counts as the plate being there, so a frame with an
                // empty plate fails at its flip.
                plateSinceClear = true;
            } else if (d.op == script::Op::Text) {
                EXPECT_FALSE(Overlap(TextBox(d), plate)) << d.name << " at " << d.x << ", " << d.y;
                // Matches texts that begin with the CPU's call line. The plate has to be drawn
                // before that line, which is checked here and not left to a later flip.
                if (d.name.rfind("相手のコール", 0) == 0) {
                    EXPECT_TRUE(plateSinceClear) << "the CPU's screen without the plate";
                    ++cpuScreens;
                }
            }
        }
        EXPECT_GT(frames, 0);
        // ResolveCpuCall ran twice, once with the board open and once frozen; both screens must
        // have been seen.
        EXPECT_EQ(2, cpuScreens);
        // Entries 0 to 19 are the filler, so index 20 is the bot's first accepted call; the
        // refused 1, 1, 2 took no slot.
        EXPECT_EQ(915, g_match.playerCallLog.entries[20].number);
    }
}

TEST_F(MatchScreens, NoOwnNumberPlateAtPractice) {
    g_match.difficulty = DifficultyPractice;
    // One press completes the turn, so the screens for both the command and its answer are drawn
    // before the count.
    ScriptedBot({ButtonHighLow});
    PlayTurn();
    EXPECT_EQ(0, CountImages("media/back4.png"));
}
