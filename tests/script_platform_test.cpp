// The scripted platform itself: the clock and its waits, scheduled input,
// a window closed mid-wait, background loading and the logs. Every screen
// test leans on these behaving exactly as documented.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/script_platform.h"

namespace {

class ScriptPlatformTest : public ::testing::Test {
protected:
    void SetUp() override { script::Reset(); }
    void TearDown() override {
        // The list also holds paths whose file could not be created. Removing those simply fails,
        // and the result is ignored.
        for (const std::string& p : files_) std::remove(p.c_str());
        script::Reset();
    }

    // A file in the temporary folder with the given bytes; returns its path.
    std::string MakeFile(const std::string& name, const std::string& bytes) {
        std::string path = ::testing::TempDir() + "script_platform_" + std::to_string(getpid()) + "_" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        files_.push_back(path);
        return path;
    }

    std::vector<std::string> files_;
};

// A game-style loop: polls until the left button is down or the window closes.
void PollUntilLeftDown() {
    // The button is tested before each poll, so a button already down returns without polling. The
    // loop has no limit of its own: a test must schedule a press or a close.
    while (!(GetMouseButtons() & MouseLeft))
        if (PumpMessages() == -1) return;
}

TEST_F(ScriptPlatformTest, PollsAndWaitsAdvanceTheVirtualClock) {
    EXPECT_EQ(0, PumpMessages());
    EXPECT_EQ(1, script::NowMs());
    EXPECT_EQ(1, script::PollCount());

    script::SetPollCostMs(5);
    PumpMessages();
    // The first poll cost the default 1 ms and this one the new 5 ms, so 1 + 5 = 6.
    EXPECT_EQ(6, script::NowMs());

    // Short waits poll once per ms; long ones take coarser steps but land
    // exactly on their length.
    long long polls = script::PollCount();
    // Ten polls take ten milliseconds here, so the 5 ms poll cost set above does not apply inside
    // a wait: 6 + 10 = 16.
    WaitMs(10);
    EXPECT_EQ(16, script::NowMs());
    EXPECT_EQ(polls + 10, script::PollCount());

    polls = script::PollCount();
    WaitMs(1000);
    EXPECT_EQ(1016, script::NowMs());
    // The bounds allow 17 to 199 polls for 1000 ms, an average step of roughly 5 to 59 ms. The
    // exact step is left open.
    EXPECT_GT(script::PollCount() - polls, 16);
    EXPECT_LT(script::PollCount() - polls, 200);

    // WaitMs(0) still gives the scheduled actions a poll, without time.
    WaitMs(0);
    EXPECT_EQ(1016, script::NowMs());
}

TEST_F(ScriptPlatformTest, ScheduledActionsRunInOrderThenTheCallback) {
    std::vector<std::string> seen;
    // Registered first but due last, so the expected order shows that due time decides and not the
    // order of registration.
    script::AtMs(3, [&] { seen.push_back("ms3"); });
    script::AtPoll(2, [&] { seen.push_back("poll2"); });
    script::AtMs(2, [&] {
        seen.push_back("ms2");
        // Already due: runs in this same poll, after the others.
        script::AtMs(0, [&] { seen.push_back("nested"); });
    });
    // The callback puts the current poll count in its label, which shows that the count has
    // already gone up when it runs.
    script::OnPoll([&] { seen.push_back("cb" + std::to_string(script::PollCount())); });

    PumpMessages();  // t=1
    PumpMessages();  // t=2
    PumpMessages();  // t=3
    // Poll 1 has nothing due and leaves only cb1. Poll 2, at 2 ms, runs poll2, ms2 and the nested
    // action before cb2. Poll 3 runs ms3, then cb3.
    std::vector<std::string> expected = {"cb1", "poll2", "ms2", "nested", "cb2", "ms3", "cb3"};
    EXPECT_EQ(expected, seen);

    // An action due inside a long wait runs during it, at most one coarse step late.
    long long ranAt = -1;
    // A null callback takes the earlier one away. Otherwise it would add a label to the list on
    // each poll of the long wait.
    script::OnPoll(nullptr);
    script::AtMs(500, [&] { ranAt = script::NowMs(); });
    WaitMs(2000);
    EXPECT_GE(ranAt, 500);
    // 516 is the due time plus one 16 ms step. The action runs at the first poll at or after 500,
    // and the wait still ends on 3 + 2000 = 2003.
    EXPECT_LT(ranAt, 516);
    EXPECT_EQ(2003, script::NowMs());
}

TEST_F(ScriptPlatformTest, ClickAtPressesAtItsTimeAndReleasesAfterTheHold) {
    script::ClickAt(40, 120, 300);
    PollUntilLeftDown();
    // Each poll advances the clock by 1 ms, so the loop sees the press at exactly 40. A larger
    // poll cost could step past it.
    EXPECT_EQ(40, script::NowMs());
    int x = 0, y = 0;
    GetMousePosition(&x, &y);
    EXPECT_EQ(120, x);
    EXPECT_EQ(300, y);

    while (GetMouseButtons() & MouseLeft) PumpMessages();
    // No hold was passed, so the default of 30 ms applies: 40 + 30 = 70.
    EXPECT_EQ(70, script::NowMs());

    // The release keeps any other button held.
    script::SetButtons(MouseRight);
    // Times are absolute, not counted from now. The clock stands at 70, so waiting 30 ms reaches
    // the press at 100 and 10 ms more reaches the release at 110.
    script::ClickAt(100, 5, 5, 10);
    WaitMs(30);
    EXPECT_EQ(MouseRight | MouseLeft, GetMouseButtons());
    WaitMs(10);
    EXPECT_EQ(MouseRight, GetMouseButtons());
}

TEST_F(ScriptPlatformTest, ClosingTheWindowEndsEveryWait) {
    script::AtMs(500, script::CloseWindow);
    // The wait asks for a full minute but must stop within one coarse step of the close at 500 ms.
    WaitMs(60000);
    EXPECT_TRUE(script::WindowClosed());
    EXPECT_GE(script::NowMs(), 500);
    EXPECT_LT(script::NowMs(), 516);
    EXPECT_EQ(-1, PumpMessages());

    // Once closed, nothing waits any more.
    long long now = script::NowMs();
    // Neither call may move the clock. WaitAnyInput has no press to find here, so only the closed
    // window can make it return.
    WaitMs(1000);
    WaitAnyInput();
    EXPECT_EQ(now, script::NowMs());

    // A game loop waiting for a click ends when the window closes.
    script::Reset();
    // The reset before this line reopened the window and set the poll count back to zero, which is
    // why the count below is exactly 7.
    script::AtPoll(7, script::CloseWindow);
    PollUntilLeftDown();
    EXPECT_EQ(7, script::PollCount());

    // PlayAndWait is cut short too, but the sound was still started.
    script::Reset();
    std::string mp3 = MakeFile("ok.mp3", "ID3");
    int sound = LoadSoundFile(mp3.c_str());
    // At 5000 ms the sound is far longer than the 200 ms before the close, so a clock below 216
    // can only come from the wait being cut short.
    script::SetSoundLengthMs(5000);
    script::AtMs(200, script::CloseWindow);
    PlaySoundHandle(sound, PlayAndWait, 1);
    EXPECT_LT(script::NowMs(), 216);
    // A fatal assertion, because the next line indexes the log and must not run on an empty one.
    ASSERT_EQ(1u, script::Sounds().size());
    EXPECT_EQ(mp3, script::Sounds()[0].name);
}

TEST_F(ScriptPlatformTest, WaitAnyInputWaitsForReleaseThenANewPress) {
    script::SetButtons(MouseLeft);                           // held on entry
    script::AtMs(100, [] { script::SetButtons(0); });        // released
    script::AtMs(300, [] { script::SetKey(KeySpace, 1); });  // new press
    WaitAnyInput();
    EXPECT_GE(script::NowMs(), 300);
    EXPECT_LT(script::NowMs(), 316);
    EXPECT_EQ(1, IsKeyDown(KeySpace));
    EXPECT_EQ(0, IsKeyDown(KeyEscape));
}

// The presses kept for TakePress, by the rule both platforms share: the
// oldest of the keys asked for first; a press taken while its key is held
// makes the key read as up only if it is the key's latest; Ctrl is never
// kept; dropping lets go of the given keys' presses; and past PressesKept
// the oldest go.
TEST_F(ScriptPlatformTest, PressesAreTakenOldestFirstAndSpendOnlyTheLatest) {
    const int digits[] = {KeyDigit0 + 1, KeyDigit0 + 2};
    script::TapKey(KeyEscape);
    script::SetKey(KeyDigit0 + 2, 1);
    script::TapKey(KeyDigit0 + 1);
    script::SetKey(KeyControl, 1);
    EXPECT_EQ(KeyDigit0 + 2, TakePress(digits, 2));
    EXPECT_EQ(0, IsKeyDown(KeyDigit0 + 2));
    EXPECT_EQ(KeyDigit0 + 1, TakePress(digits, 2));
    EXPECT_EQ(-1, TakePress(digits, 2));
    EXPECT_EQ(KeyEscape, TakePress(nullptr, 0));
    EXPECT_EQ(-1, TakePress(nullptr, 0));
    EXPECT_EQ(1, IsKeyDown(KeyControl));

    // Two presses of the button: taking the first leaves it down.
    script::SetButtons(MouseLeft);
    script::TapButton();
    EXPECT_EQ(KeyLeftButton, TakePress(nullptr, 0));
    EXPECT_EQ(MouseLeft, GetMouseButtons());
    EXPECT_EQ(KeyLeftButton, TakePress(nullptr, 0));
    EXPECT_EQ(0, GetMouseButtons());
    script::SetButtons(0);
    script::SetButtons(MouseLeft);
    EXPECT_EQ(MouseLeft, GetMouseButtons());

    const int h = KeyH, r = KeyR;
    script::TapKey(KeyH);
    DropPresses(&h, 1);
    EXPECT_EQ(KeyLeftButton, TakePress(nullptr, 0));
    EXPECT_EQ(-1, TakePress(nullptr, 0));
    for (int i = 0; i <= PressesKept; ++i) script::TapKey(i == 0 ? KeyR : KeyV);
    EXPECT_EQ(-1, TakePress(&r, 1));
    EXPECT_EQ(KeyV, TakePress(nullptr, 0));
    DropPresses(nullptr, 0);
    EXPECT_EQ(-1, TakePress(nullptr, 0));
}

TEST_F(ScriptPlatformTest, PlayAndWaitTakesTheSoundLength) {
    std::string mp3 = MakeFile("tune.mp3", "ID3");
    int sound = LoadSoundFile(mp3.c_str());
    PlaySoundHandle(sound, PlayAndWait, 1);
    // 300 ms is the default sound length. Only PlayAndWait spends it: the looped play, the stop
    // and the background music below leave the clock at 300.
    EXPECT_EQ(300, script::NowMs());
    PlaySoundHandle(sound, PlayLooped, 0);
    StopSound(sound);
    PlayMusicFile("media/win.mid", PlayInBackground);
    EXPECT_EQ(300, script::NowMs());

    const std::vector<script::SoundRecord>& s = script::Sounds();
    ASSERT_EQ(4u, s.size());
    EXPECT_EQ(script::SoundOp::Play, s[0].op);
    EXPECT_EQ(PlayAndWait, s[0].mode);
    // A play is stamped with the time it starts, before its wait, so the record says 0 although
    // the call returned at 300.
    EXPECT_EQ(0, s[0].timeMs);
    EXPECT_EQ(PlayLooped, s[1].mode);
    EXPECT_EQ(0, s[1].fromStart);
    EXPECT_EQ(script::SoundOp::Stop, s[2].op);
    // A stop is logged under the path the sound was loaded from, so tests can match plays and
    // stops by file name.
    EXPECT_EQ(mp3, s[2].name);
    EXPECT_EQ(script::SoundOp::Music, s[3].op);
    EXPECT_EQ("media/win.mid", s[3].name);
}

TEST_F(ScriptPlatformTest, BackgroundLoadingAndBadFiles) {
    std::string png = MakeFile("a.png", "not really a png");
    std::string empty = MakeFile("empty.png", "");
    const char* missing = "media/no-such-file.png";

    // Without background loading, a bad file gives no handle at all.
    int ready = LoadImageFile(png.c_str());
    // IsLoading has three answers: 1 while loading, 0 when ready, and -1 for a failed load or an
    // unknown handle. The content here is no real image, yet it loads.
    EXPECT_EQ(0, IsLoading(ready));
    EXPECT_EQ(png, script::NameOf(ready));
    EXPECT_EQ(-1, LoadImageFile(missing));
    EXPECT_EQ(-1, LoadImageFile(empty.c_str()));
    EXPECT_EQ(-1, LoadSoundFile(missing));
    EXPECT_EQ(-1, IsLoading(-1));
    EXPECT_EQ("", script::NameOf(-1));

    // With it, every request gets a handle that loads for SetLoadPolls polls.
    script::SetLoadPolls(2);
    SetAsyncLoading(1);
    int image = LoadImageFile(png.c_str());
    int bad = LoadImageFile(missing);
    int font = MakeFont(25, 7);
    // Turning background loading off affects later requests only. The three made above go on
    // loading, as the states below show.
    SetAsyncLoading(0);
    // In the background a missing file still gets a handle. The failure shows only once its
    // loading polls are over, when IsLoading turns to -1.
    ASSERT_NE(-1, bad);
    EXPECT_EQ(missing, script::NameOf(bad));
    std::vector<int> states;
    // Each pass reads the states before it polls, so the passes see 0, 1 and 2 polls done. The
    // first two rows are all 1; the third gives 0, -1 and 0.
    for (int poll = 0; poll < 3; ++poll) {
        states.push_back(IsLoading(image));
        states.push_back(IsLoading(bad));
        states.push_back(IsLoading(font));
        DrawImage(0, 0, image, 1);  // nothing while loading
        DrawImage(0, 0, bad, 1);    // nothing, ever
        PumpMessages();
    }
    std::vector<int> expected = {1, 1, 1, 1, 1, 1, 0, -1, 0};
    EXPECT_EQ(expected, states);

    // Only the ready image's draw reached the log; a sound handle is no image.
    int sound = LoadSoundFile(png.c_str());
    // This sound was loaded from the same path as the image, so a wrongly logged draw would carry
    // the same name. The count of one is what rules it out.
    DrawImage(0, 0, sound, 1);
    PlaySoundHandle(image, PlayInBackground, 1);
    DrawTextWithFont(0, 0, "no font", 0, -1);
    DrawTextWithFont(0, 0, "not a font", 0, image);
    ASSERT_EQ(1u, script::Draws().size());
    EXPECT_EQ(png, script::Draws()[0].name);
    EXPECT_EQ(0u, script::Sounds().size());
}

TEST_F(ScriptPlatformTest, ImageSizeFromThePngOrJpegHeader) {
    // The length of 24 is explicit because the zero bytes would end a plain C string. Width and
    // height are big-endian: 0x0280 is 640 and 0x01E0 is 480.
    std::string pngBytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x02\x80\0\0\x01\xe0", 24);
    // SOI, an APP0 segment of 4 bytes, then SOF0 with height 48, width 64.
    std::string jpgBytes("\xff\xd8\xff\xe0\0\x04\0\0\xff\xc0\0\x11\x08\0\x30\0\x40\x03", 18);
    int png = LoadImageFile(MakeFile("size.png", pngBytes).c_str());
    // The temporary path string lives until the end of the full expression, so its c_str() stays
    // valid during the call.
    int jpg = LoadImageFile(MakeFile("size.jpg", jpgBytes).c_str());
    int other = LoadImageFile(MakeFile("size.bmp", "BM....").c_str());
    // Start values that no image can have, so the checks below show that the call really wrote
    // both numbers.
    int w = -5, h = -5;
    EXPECT_EQ(0, GetImageSize(png, &w, &h));
    EXPECT_EQ(640, w);
    EXPECT_EQ(480, h);
    EXPECT_EQ(0, GetImageSize(jpg, &w, &h));
    EXPECT_EQ(64, w);
    EXPECT_EQ(48, h);
    // A loaded file of another format is not an error: the call returns 0 and overwrites the old
    // width of 64 with 0. Only the bad handle gives -1.
    EXPECT_EQ(0, GetImageSize(other, &w, &h));
    EXPECT_EQ(0, w);
    EXPECT_EQ(-1, GetImageSize(-1, &w, &h));
}

TEST_F(ScriptPlatformTest, DrawLogRecordsBlendTextsAndTheShownPicture) {
    int image = LoadImageFile(MakeFile("pic.png", "x").c_str());
    int font = MakeFont(25, 7);
    Colour grey = MakeColor(225, 225, 225);
    EXPECT_EQ(0xE1E1E1u, grey);
    EXPECT_EQ(0xFF0000u, MakeColor(300, -4, 0));

    ClearScreen();
    SetBlendMode(BlendAlpha, 400);
    DrawImage(10, 20, image, 1);
    SetBlendMode(BlendNone, 0);
    DrawTextAt(1, 2, "Now Loading", grey);
    DrawTextFormatAt(3, 4, grey, "%d EAT %d BITE", 2, 1);
    DrawTextWithFont(5, 6, "credits", grey, font);
    FlipScreen();

    const std::vector<script::DrawRecord>& d = script::Draws();
    ASSERT_EQ(8u, d.size());
    EXPECT_EQ(script::Op::Clear, d[0].op);
    EXPECT_EQ(script::Op::Blend, d[1].op);
    EXPECT_EQ(255, d[1].blend);  // clamped
    EXPECT_EQ(script::Op::Image, d[2].op);
    EXPECT_EQ(10, d[2].x);
    EXPECT_EQ(20, d[2].y);
    EXPECT_EQ(1, d[2].transparent);
    EXPECT_EQ(script::Op::Text, d[4].op);
    EXPECT_EQ(grey, d[4].colour);
    EXPECT_EQ(-1, d[4].font);
    EXPECT_EQ(font, d[6].font);
    EXPECT_EQ(script::Op::Flip, d[7].op);
    std::vector<std::string> texts = {"Now Loading", "2 EAT 1 BITE", "credits"};
    EXPECT_EQ(texts, script::Texts());
    // The window shows what was flipped: the clear and the draws after it.
    ASSERT_EQ(5u, script::ShownPicture().size());
    EXPECT_EQ(script::Op::Clear, script::ShownPicture()[0].op);
    EXPECT_TRUE(script::Shows(script::ShownPicture(), "credits"));
    // A draw after the flip is on the back screen only, until the next flip;
    // a clear starts the back screen's picture afresh.
    DrawTextAt(7, 8, "later", grey);
    EXPECT_FALSE(script::Shows(script::ShownPicture(), "later"));
    EXPECT_TRUE(script::Shows(script::BackPicture(), "later"));
    ClearScreen();
    EXPECT_EQ(1u, script::BackPicture().size());
    // A text written into a picture is logged and counted as drawn, but is
    // not a draw on the screen.
    EXPECT_EQ(0, DrawTextOnImage(image, 1, 2, "on the picture", grey, font));
    EXPECT_EQ(script::Op::TextOnImage, script::Draws().back().op);
    EXPECT_EQ("on the picture", script::Texts().back());
    EXPECT_EQ(1u, script::BackPicture().size());
    EXPECT_EQ(-1, DrawTextOnImage(-1, 1, 2, "nowhere", grey, font));

    // The blend in force follows each draw.
    script::ClearLogs();
    SetBlendMode(BlendAlpha, 100);
    DrawImage(0, 0, image, 0);
    EXPECT_EQ(100, script::Draws().back().blend);
    EXPECT_EQ(100, script::CurrentBlend());

    // Formatted texts stop at 2048 bytes with their terminator.
    std::string longText(5000, 'a');
    DrawTextFormatAt(0, 0, grey, "%s", longText.c_str());
    EXPECT_EQ(2047u, script::Draws().back().name.size());
}

TEST_F(ScriptPlatformTest, ExitStartAndEndAreObservable) {
    // ExitProgram throws instead of ending the process, which lets a test catch the status. The
    // FAIL line is reached only if the call returns.
    try {
        ExitProgram(1);
        FAIL() << "ExitProgram returned";
    } catch (const script::ExitCalled& e) {
        EXPECT_EQ(1, e.status);
    }
    EXPECT_EQ(0, StartPlatform());
    script::SetStartFails(true);
    EXPECT_EQ(-1, StartPlatform());
    EXPECT_FALSE(script::EndPlatformCalled());
    EndPlatform();
    EXPECT_TRUE(script::EndPlatformCalled());
    // After EndPlatform a poll answers -1 just as for a closed window, so game loops end although
    // nothing closed it.
    EXPECT_EQ(-1, PumpMessages());
}

TEST_F(ScriptPlatformTest, RandomAndWallClockAreReproducible) {
    EXPECT_EQ(1000000, CurrentTimeSeconds());
    script::SetTimeSeconds(42);
    EXPECT_EQ(42, CurrentTimeSeconds());

    std::vector<int> first, again;
    bool sawZero = false, sawTop = false;
    // With three possible values, 200 draws are ample to meet both ends, and the fixed starting
    // point makes each run draw the same numbers.
    for (int i = 0; i < 200; ++i) {
        int r = RandomUpTo(2);
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 2);
        sawZero |= r == 0;
        sawTop |= r == 2;
        first.push_back(r);
    }
    EXPECT_TRUE(sawZero && sawTop);  // both ends are reachable
    // Starts the random sequence over, so the second 200 numbers must equal the first, and also
    // brings the wall clock back from 42 to its default.
    script::Reset();
    for (int i = 0; i < 200; ++i) again.push_back(RandomUpTo(2));
    EXPECT_EQ(first, again);
    EXPECT_EQ(1000000, CurrentTimeSeconds());
}

TEST_F(ScriptPlatformTest, ResetGivesAFreshPlatform) {
    int image = LoadImageFile(MakeFile("r.png", "x").c_str());
    script::SetPollCostMs(9);
    script::SetKey(KeyEscape, 1);
    script::SetButtons(MouseLeft);
    script::MoveMouse(7, 8);
    SetBlendMode(BlendAlpha, 10);
    DrawTextAt(1, 1, "before", 0);
    FlipScreen();
    bool ran = false;
    script::AtMs(50, [&] { ran = true; });
    script::OnPoll([&] { ran = true; });
    script::CloseWindow();
    PumpMessages();

    script::Reset();
    EXPECT_EQ(0, script::NowMs());
    EXPECT_EQ(0, script::PollCount());
    EXPECT_FALSE(script::WindowClosed());
    EXPECT_EQ(0, IsKeyDown(KeyEscape));
    EXPECT_EQ(0, GetMouseButtons());
    int x = -1, y = -1;
    GetMousePosition(&x, &y);
    EXPECT_EQ(0, x + y);
    EXPECT_EQ(255, script::CurrentBlend());
    EXPECT_TRUE(script::ShownPicture().empty());
    EXPECT_EQ(-1, IsLoading(image));
    EXPECT_TRUE(script::Draws().empty());
    ran = false;
    WaitMs(100);
    EXPECT_FALSE(ran);
    EXPECT_EQ(100, script::NowMs());
}

TEST_F(ScriptPlatformTest, AWaitForInputThatNeverComesFailsInsteadOfHanging) {
    // Nothing is scheduled and the window stays open, so no press or close can end this wait. The
    // exception turns a forgotten input into a failed test.
    EXPECT_THROW(WaitAnyInput(), std::runtime_error);
}

}  // namespace
