// Typing on the number pad through the SDL platform's event path, at a
// person's pace: every press counts once, in order, however briefly it is
// held and however it overlaps the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "app/assets.h"
#include "match/match_screens.h"
#include "match/match_state.h"
#include "platform/platform.h"
#include "platform/platform_sdl_probe.h"

namespace {

struct KeyEvent {
    double atMs;
    int key;
    int down;
};

// A typist's presses and releases: press to press 40 to 120 ms, each held
// 30 to 90 ms (so a press often comes before the one before it is let go),
// never a key pressed again while it is still down.
std::vector<KeyEvent> TypingOf(const std::vector<int>& digits, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> gap(40, 120), hold(30, 90);
    std::vector<KeyEvent> events;
    std::vector<double> releasedAt(10, -1);
    double t = 300;
    for (int d : digits) {
        t = std::max(t, releasedAt[d] + 10);
        double up = t + hold(random);
        events.push_back({t, KeyDigit0 + d, 1});
        events.push_back({up, KeyDigit0 + d, 0});
        releasedAt[d] = up;
        t += gap(random);
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const KeyEvent& a, const KeyEvent& b) { return a.atMs < b.atMs; });
    return events;
}

TEST(Typing, AHundredNumbersTypedAtAPersonsPaceArriveWhole) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SetWindowedMode(1);
    ASSERT_EQ(StartPlatform(), 0);
    ResetAssets();
    ResetMatch();
    g_match.padTop = 10;
    g_match.difficulty = DifficultyPractice;

    const unsigned seed = 20261216;
    std::mt19937 random(seed);
    std::vector<std::vector<int>> numbers;
    std::vector<int> digits;
    for (int i = 0; i < 100; ++i) {
        std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        std::shuffle(all.begin(), all.end(), random);
        numbers.push_back({all[0], all[1], all[2]});
        digits.insert(digits.end(), all.begin(), all.begin() + 3);
    }
    // The typist goes straight on from one number to the next: the first
    // digits of a number are typed while the last call is still shown.
    const std::vector<KeyEvent> events = TypingOf(digits, seed);
    auto start = std::chrono::steady_clock::now();
    std::atomic<bool> done{false};
    std::thread typist([&] {
        for (const KeyEvent& e : events) {
            std::this_thread::sleep_until(start + std::chrono::microseconds(static_cast<long long>(e.atMs * 1000)));
            SdlProbeQueueKey(e.key, e.down);
        }
        // A pad still waiting for a press that was lost gives up with the window.
        auto last = std::chrono::steady_clock::now();
        while (!done && std::chrono::steady_clock::now() - last < std::chrono::seconds(3))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!done) SdlProbeQueueClose();
    });
    std::vector<std::vector<int>> entered;
    for (size_t i = 0; i < numbers.size(); ++i) {
        int command = ReadPlayerTurn(LayoutVs);
        ASSERT_EQ(CommandCall, command) << "number " << i;
        entered.push_back({g_match.currentCall[0], g_match.currentCall[1], g_match.currentCall[2]});
        if (entered.back() != numbers[i]) break;  // one lost press shifts all that follow
    }
    done = true;
    typist.join();
    EndPlatform();
    for (size_t i = 0; i < entered.size(); ++i)
        EXPECT_EQ(numbers[i], entered[i]) << "number " << i << " of " << numbers.size();
    EXPECT_EQ(numbers.size(), entered.size());
}

}  // namespace
