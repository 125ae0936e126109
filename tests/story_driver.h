// A player for the story: the match bot for the turns, plus clicks on every
// scene page, result screen and command cut-in, through the real screens.
#pragma once

#include <set>

#include "match_screen_bot.h"
#include "story/story.h"
#include "story/story_scenes.h"

namespace storytest {

using namespace matchtest;

// The pictures that wait for a click once drawn: the command pictures.
inline bool IsCommandPicture(const std::string& name) {
    static const std::set<std::string> names = {"media/reihu_s.png", "media/touhu_s.png", "media/koihu_s.png",
                                                "media/tominenosekai_s.png", "media/kamen_s.png"};
    return names.count(name) > 0;
}

inline bool IsSceneLine(const script::DrawRecord& d) {
    if (d.op != script::Op::Text || d.y < 380) return false;
    const std::string& s = d.name;
    static const std::string marker = "▼";
    return (s.size() >= marker.size() && s.compare(s.size() - marker.size(), marker.size(), marker) == 0) ||
           (d.x == 40 && d.y == 380 && s == "…");  // the ending's first page
}

struct StoryDriver {
    Bot bot;
    // What happened, in order.
    std::vector<Outcome> outcomes;                    // each match's result as drawn
    std::vector<std::pair<std::string, int>> cutIns;  // cut-in picture, turnCount when drawn
    std::vector<std::string> pagesShown;              // last line of each page waited on
    int clicks = 0;
    // Hold Escape when a page whose last line is this text waits (empty: never).
    std::string escapeOnPage;
    // Called at every poll before acting (tests add their own checks).
    std::function<void()> onPoll;

    size_t scanned = 0;
    bool waiting = false;  // a page or cut-in waits for a click
    bool waitingOnPage = false;
    std::string waitingOn;

    StoryDriver() {
        bot.UseStoryLayout();
        bot.strategy = Strategy::Cheat;
        bot.winFromTurn = 1;
    }

    long long clockSeconds = 1000;  // the wall clock when the virtual clock reads 0

    void OnPoll() {
        // The whole-second clock moves with the virtual one, as on a real machine.
        script::SetTimeSeconds(clockSeconds + script::NowMs() / 1000);
        const auto& draws = script::Draws();
        if (scanned > draws.size()) scanned = 0;
        for (; scanned < draws.size(); ++scanned) {
            const auto& d = draws[scanned];
            if (d.op == script::Op::Image && (d.name.find("cut.png") != std::string::npos)) {
                cutIns.push_back({d.name, g_match.turnCount});
                if (d.name == "media/Sayanecut.png") {
                    ++bot.answers;  // the player's command of this turn is answered by the cut-in
                    if (bot.onAnswer) bot.onAnswer(bot.answers);
                }
            }
            if (IsSceneLine(d) || (d.op == script::Op::Image && IsCommandPicture(d.name))) {
                waiting = true;
                waitingOnPage = d.op == script::Op::Text;
                waitingOn = d.name;
            } else if (d.op != script::Op::Blend && d.op != script::Op::Flip &&
                       !(waiting && !waitingOnPage && d.op == script::Op::Text)) {
                // (a command picture's caption is part of the picture)
                waiting = false;
            }
        }
        if (onPoll) onPoll();
        if (script::WindowClosed()) return;
        if (bot.numberLine.size()) {
            outcomes.push_back(bot.outcome);
            bot.NewMatch();  // keeps the result screen's pending click
        }
        if (waiting && !(script::HeldButtons() & MouseLeft) && bot.heldPad < 0) {
            waiting = false;
            if (waitingOnPage) pagesShown.push_back(waitingOn);
            if (!escapeOnPage.empty() && waitingOn == escapeOnPage) {
                script::SetKey(KeyEscape, 1);
                return;
            }
            ++clicks;
            if (bot.usePad)
                bot.PressPad(GamepadA);
            else
                script::SetButtons(MouseLeft);
            return;
        }
        bot.OnPoll();
    }

    void Attach() {
        // Only what is drawn from now on counts.
        scanned = bot.scanned = script::Draws().size();
        script::OnPoll([this] { OnPoll(); });
    }
};

// The last line of a page as drawn.
inline std::string LastLineOf(const ScenePage& page) { return page.lines[LineCountOf(page) - 1]; }

}  // namespace storytest
