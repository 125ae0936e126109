// The SDL platform's input: quick taps, kept presses, the mouse in a
// letterboxed window, and the keys the game reads or the platform keeps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "platform/platform_sdl_probe.h"
#include "platform_sdl_fixture.h"

namespace {

TEST_F(SdlPlatform, InputTimeAndRandomBasics) {
    EXPECT_EQ(GetMouseButtons() & ~3, 0);
    EXPECT_EQ(IsKeyDown(KeyEscape), 0);
    EXPECT_EQ(IsKeyDown(KeySpace), 0);
    int x = -99, y = -99;
    GetMousePosition(&x, &y);
    EXPECT_NE(x, -99);
    long long now = CurrentTimeSeconds();
    EXPECT_GT(now, 1600000000LL);
    bool seen[6] = {};
    for (int i = 0; i < 2000; ++i) {
        int r = RandomUpTo(5);
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 5);
        seen[r] = true;
    }
    for (bool s : seen) EXPECT_TRUE(s);
    EXPECT_EQ(RandomUpTo(0), 0);
}

TEST_F(SdlPlatform, AQuickTapIsSeenOnceAndDroppedWhenNotReadInTime) {
    // Pressed and released between two reads: the game still sees it, in
    // every read until the next pump, and never again. Each pass reads the
    // input and pumps, as every screen loop does.
    auto pass = [] {
        GetMouseButtons();
        PumpMessages();
    };
    pass();
    SdlProbeQueueButton(MouseLeft, 1);
    SdlProbeQueueButton(MouseLeft, 0);
    SdlProbeQueueKey(KeyEscape, 1);
    SdlProbeQueueKey(KeyEscape, 0);
    pass();
    EXPECT_EQ(GetMouseButtons() & MouseLeft, MouseLeft);
    EXPECT_EQ(GetMouseButtons() & MouseLeft, MouseLeft);
    EXPECT_EQ(IsKeyDown(KeyEscape), 1);
    PumpMessages();
    EXPECT_EQ(GetMouseButtons() & MouseLeft, 0);
    EXPECT_EQ(IsKeyDown(KeyEscape), 0);

    // A tap nobody reads within 150 ms (made during a long wait) is dropped,
    // so it does not act on the next screen.
    SdlProbeQueueButton(MouseLeft, 1);
    SdlProbeQueueButton(MouseLeft, 0);
    SdlProbeQueueKey(KeySpace, 1);
    SdlProbeQueueKey(KeySpace, 0);
    WaitMs(20);  // reads the events
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(GetMouseButtons() & MouseLeft, 0);
    EXPECT_EQ(IsKeyDown(KeySpace), 0);
}

TEST_F(SdlPlatform, PressesAreKeptInOrderUntilTakenOrDropped) {
    const int digits[] = {KeyDigit0 + 3, KeyDigit0 + 4, KeyDigit0 + 5};
    const int all[] = {KeyDigit0 + 3, KeyDigit0 + 4, KeyDigit0 + 5, KeyEscape, KeyLeftButton};
    PumpMessages();
    // 4 goes down before 3 is let go, 5 is tapped, all between two reads.
    SdlProbeQueueKey(KeyDigit0 + 3, 1);
    SdlProbeQueueKey(KeyDigit0 + 4, 1);
    SdlProbeQueueKey(KeyDigit0 + 3, 0);
    SdlProbeQueueKey(KeyDigit0 + 5, 1);
    SdlProbeQueueKey(KeyDigit0 + 5, 0);
    SdlProbeQueueKey(KeyEscape, 1);
    WaitMs(20);
    EXPECT_EQ(TakePress(digits, 3), KeyDigit0 + 3);
    EXPECT_EQ(TakePress(digits, 3), KeyDigit0 + 4);
    // Taken while still down: it reads as up from now on.
    EXPECT_EQ(IsKeyDown(KeyDigit0 + 4), 0);
    EXPECT_EQ(TakePress(digits, 3), KeyDigit0 + 5);
    EXPECT_EQ(TakePress(digits, 3), -1);
    // Escape was neither taken nor dropped: still there, and down.
    EXPECT_EQ(IsKeyDown(KeyEscape), 1);
    DropPresses(nullptr, 0);
    EXPECT_EQ(TakePress(all, 5), -1);
    // A click between two reads is kept like a key.
    SdlProbeQueueButton(MouseLeft, 1);
    SdlProbeQueueButton(MouseLeft, 0);
    WaitMs(20);
    EXPECT_EQ(TakePress(all, 5), KeyLeftButton);
    SdlProbeQueueKey(KeyEscape, 0);
    SdlProbeQueueKey(KeyDigit0 + 4, 0);
    WaitMs(20);
}

TEST_F(SdlPlatform, ATappedLIsKeptForTakePress) {
    const int l = KeyL;
    PumpMessages();
    SdlProbeKeyTap("L", 0);
    WaitMs(20);
    EXPECT_EQ(TakePress(&l, 1), KeyL);
}

// Every key but Ctrl, tapped between two reads, reads as down once and is
// kept for TakePress once, as itself; Ctrl counts only while held. Of the
// mouse buttons the left one alone is kept.
TEST_F(SdlPlatform, EveryKeyTappedBetweenTwoReadsIsKeptOnce) {
    PumpMessages();
    for (int key = KeyEscape; key < KeyCount; ++key) {
        const bool kept = key != KeyControl;
        SdlProbeQueueKey(key, 1);
        SdlProbeQueueKey(key, 0);
        WaitMs(20);
        EXPECT_EQ(kept ? 1 : 0, IsKeyDown(key)) << "key " << key;
        EXPECT_EQ(kept ? key : -1, TakePress(nullptr, 0)) << "key " << key;
        EXPECT_EQ(0, IsKeyDown(key)) << "key " << key << ": taken, so up";
        EXPECT_EQ(-1, TakePress(nullptr, 0)) << "key " << key << ": kept once";
        PumpMessages();
    }
    for (int button : {MouseLeft, MouseRight}) {
        SdlProbeQueueButton(button, 1);
        SdlProbeQueueButton(button, 0);
        WaitMs(20);
        EXPECT_EQ(button == MouseLeft ? KeyLeftButton : -1, TakePress(nullptr, 0)) << "button " << button;
        PumpMessages();
    }
}

TEST_F(SdlPlatform, TheMouseMapsToGamePixelsInAResizedLetterboxedWindow) {
    struct Case {
        int windowWidth, windowHeight;  // the picture is as large as fits, centred
        int pointerX, pointerY;
        int gameX, gameY;
    } cases[] = {
        {1280, 960, 0, 0, 0, 0},  // twice the size: no bars
        {1280, 960, 1279, 959, 639, 479}, {1280, 960, 640, 480, 320, 240},
        {1280, 600, 240, 0, 0, 0},  // wide: bars left and right of an 800 x 600 picture
        {1280, 600, 1039, 599, 639, 479}, {1280, 600, 640, 300, 320, 240},
        {1280, 600, 100, 300, -112, 240},  // on the left bar: outside the picture
        {640, 960, 0, 240, 0, 0},          // tall: bars above and below
        {640, 960, 639, 719, 639, 479},   {640, 960, 320, 100, 320, -140},
    };
    for (const Case& c : cases) {
        SdlProbeResizeWindow(c.windowWidth, c.windowHeight);
        SdlProbeMovePointer(c.pointerX, c.pointerY);
        PumpMessages();
        int x = -999, y = -999;
        GetMousePosition(&x, &y);
        EXPECT_EQ(x, c.gameX) << c.windowWidth << "x" << c.windowHeight << " at " << c.pointerX << "," << c.pointerY;
        EXPECT_EQ(y, c.gameY) << c.windowWidth << "x" << c.windowHeight << " at " << c.pointerX << "," << c.pointerY;
    }
    SdlProbeResizeWindow(640, 480);
}

int g_choicesTold = 0;
void CountChoice() { ++g_choicesTold; }

// Keys reach the game as quick taps too, on the main row and the keypad; the
// window and sound keys are the platform's own and never game input.
TEST_F(SdlPlatform, KeysTapsAndTheWindowAndSoundKeys) {
    struct Tap {
        const char* name;
        int withAlt;
        int key;  // the key that reads as down once, or 0 for none
    } taps[] = {
        {"3", 0, KeyDigit0 + 3},
        {"Keypad 7", 0, KeyDigit0 + 7},
        {"H", 0, KeyH},
        {"Backspace", 0, KeyBackspace},
        {"Keypad Enter", 0, KeyReturn},
        {"Return", 1, 0},  // Alt+Enter is not Enter
        {"F11", 0, 0},
        {"M", 0, 0},
    };
    const int watched[] = {KeyDigit0 + 3, KeyDigit0 + 7, KeyH, KeyBackspace, KeyReturn, KeyEscape, KeySpace};
    SetChoiceListener(CountChoice);
    g_choicesTold = 0;
    int fullscreen = IsFullscreen();
    for (const Tap& t : taps) {
        SdlProbeKeyTap(t.name, t.withAlt);
        WaitMs(5);  // the events are read
        for (int key : watched) EXPECT_EQ(key == t.key ? 1 : 0, IsKeyDown(key)) << t.name << " / key " << key;
        PumpMessages();
        if (t.key) {
            EXPECT_EQ(0, IsKeyDown(t.key)) << t.name << ": read once, then let go";
        }
    }
    // Alt+Enter and F11 switched full screen on and off again; M muted.
    EXPECT_EQ(fullscreen, IsFullscreen());
    EXPECT_EQ(1, IsMuted());
    EXPECT_EQ(3, g_choicesTold);
    SdlProbeKeyTap("F11", 0);
    SdlProbeKeyTap("M", 0);
    WaitMs(5);
    EXPECT_EQ(1 - fullscreen, IsFullscreen());
    EXPECT_EQ(0, IsMuted());
    EXPECT_EQ(5, g_choicesTold);
    SetChoiceListener(nullptr);
    SetWindowedMode(1);
}

}  // namespace

namespace {

// Passes (for up to a second or so) until the condition holds.
bool PumpUntil(const std::function<bool()>& holds) {
    for (int i = 0; i < 60 && !holds(); ++i) {
        PumpMessages();
        WaitMs(16);
    }
    return holds();
}

// A pad plugged in is opened at the next reads of events: its buttons
// pressed from then on count.
void PlugPad() {
    ASSERT_EQ(0, SdlProbePlugPad());
    for (int i = 0; i < 4; ++i) WaitMs(16);
}

bool PointerAt(int x, int y) {
    int px = -1, py = -1;
    GetMousePosition(&px, &py);
    return px == x && py == y;
}

}  // namespace

// A pad plugged in while the game runs is taken: the D-pad moves the focus
// over the frame's targets, B is Escape and A the left button; pulled out
// mid-press, it lets go of them, and plugged in again it plays again.
TEST_F(SdlPlatform, APadPluggedInMidGamePlaysAndPulledOutMidPressLetsGo) {
    // SDL's dummy window never has the focus, without which SDL keeps a pad's input back.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    ClearScreen();
    AddPadTarget(100, 100, 40, 20);
    AddPadTarget(200, 100, 40, 20);
    FlipScreen();  // the pads are looked for once a picture is up
    PlugPad();
    SdlProbePadButton("right", 1);
    EXPECT_TRUE(PumpUntil([] { return PointerAt(220, 110); }));
    EXPECT_EQ(1, LastInputWasPad());
    SdlProbePadButton("right", 0);
    SdlProbePadButton("b", 1);
    SdlProbePadButton("a", 1);
    EXPECT_TRUE(PumpUntil([] { return IsKeyDown(KeyEscape) == 1 && (GetMouseButtons() & MouseLeft) != 0; }));
    SdlProbeUnplugPad();
    EXPECT_TRUE(PumpUntil([] { return IsKeyDown(KeyEscape) == 0 && (GetMouseButtons() & MouseLeft) == 0; }));
    PlugPad();
    SdlProbePadButton("b", 1);
    EXPECT_TRUE(PumpUntil([] { return IsKeyDown(KeyEscape) == 1; }));
    SdlProbePadButton("b", 0);
    EXPECT_TRUE(PumpUntil([] { return IsKeyDown(KeyEscape) == 0; }));
    unsetenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS");
}
