// Plays the match screens on the scripted platform and writes what the
// window shows at chosen moments as lists of draws, for shots_render to draw
// with the real platform (tools/match-screens makes the sheet from them).
//
// usage: keldrum-shots-play OUTFILE   (run from the repository's root)
//
// Each moment is a shot: a line "shot NAME CAPTION", then one line per draw,
// tab-separated: "image x y transparent blend path" or
// "text x y blend colour font text" (the text last, with \ and line feeds
// escaped as \\ and \n), or "clear".
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/assets.h"
#include "app/language.h"
#include "app/main_menu.h"
#include "app/modes.h"
#include "app/records.h"
#include "app/records_screen.h"
#include "match/match_review.h"
#include "cpu/cpu.h"
#include "match/match_screens.h"
#include "match/screen_layout.h"
#include "match_screen_bot.h"
#include "story/story.h"
#include "story_driver.h"

using namespace matchtest;

namespace {

// Runs the game's own screens under a scripted clock, mouse and keys, and writes chosen pictures
// to one shared stream, g_out. A typical scenario resets the match with StartGameState, gives a
// Camera its moments and a bot, then calls a game function that returns only when its screen is
// over. The polls made inside that call drive everything: the Camera first tests its moments
// against the picture on show, then lets the bot act. Screens that need no input are drawn
// directly and taken from the draw log, which is cleared just before. The scenarios share g_match,
// so state must be set after the reset and before the screen runs.
std::ofstream g_out;

// Works in one pass over the input, so a backslash it has added is never escaped again. A line
// feed becomes a backslash and n, while a backslash already followed by n becomes two backslashes
// and n, and a reader can tell the two apart.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// Writes the draws in the order of the picture, which is the order they must be drawn in again for
// later ones to cover earlier ones. Only the text of a draw goes through Escape, so name, caption
// and image paths must hold no tab or line feed. A draw of another kind is passed over without a
// line.
void WriteShot(const std::string& name, const std::string& caption, const Picture& p) {
    g_out << "shot\t" << name << "\t" << caption << "\n";
    for (const auto& d : p) {
        if (d.op == script::Op::Clear) {
            g_out << "clear\n";
        } else if (d.op == script::Op::Image) {
            // The name of a draw has two uses: the file's path for an image here, and the words
            // themselves for a text below.
            g_out << "image\t" << d.x << "\t" << d.y << "\t" << d.transparent << "\t" << d.blend << "\t" << d.name
                  << "\n";
        } else if (d.op == script::Op::Text) {
            g_out << "text\t" << d.x << "\t" << d.y << "\t" << d.blend << "\t" << d.colour << "\t" << d.font << "\t"
                  << Escape(d.name) << "\n";
        }
    }
    std::cout << "shot " << name << std::endl;
}

// The same screen once more in English, when the catalogue is at hand: the
// shot NAME-en with its own caption.
void WriteEnglishShot(const std::string& name, const std::string& caption, const std::function<void()>& draw) {
    // Without a catalogue the English shot is left out quietly and the run goes on, so the list
    // may hold fewer shots than the calls suggest.
    if (LoadTranslations(KELDRUM_BINARY_DIR "/locale/en/LC_MESSAGES/keldrum.mo") != 0) return;
    SetLanguage(LanguageEnglish);
    // The draw log grows with each draw, so it is emptied first; otherwise Draws() would also hold
    // the Japanese screen drawn before.
    script::ClearLogs();
    draw();
    WriteShot(name + "-en", caption, script::Draws());
    // The moments look for Japanese words in the draws, so the language has to be put back before
    // the next scenario runs.
    SetLanguage(LanguageJapanese);
}

// Looks inside one draw at a time. Words that a screen draws in two pieces are not found as one
// text, so the text searched for must lie within a single draw.
bool HasText(const Picture& p, const std::string& text) {
    for (const auto& d : p)
        if (d.op == script::Op::Text && d.name.find(text) != std::string::npos) return true;
    return false;
}

bool HasTextAt(const Picture& p, ScreenPoint at) {
    for (const auto& d : p)
        if (d.op == script::Op::Text && d.x == at.x && d.y == at.y) return true;
    return false;
}

// The digits entered so far on the turn screen of a layout.
ScreenPoint TurnDigits(ScreenLayout layout) { return kTurnTextPlaces[LayoutRow(layout)].digits; }

// A moment worth a shot: taken once, the first time `when` holds for the
// picture on show.
struct Moment {
    std::string name, caption;
    // Receives the picture on show, but many of the conditions also read g_match, and they see it
    // as it stands at the poll.
    std::function<bool(const Picture&)> when;
    bool taken = false;
};

// Watches the draw log at every poll and takes the shots whose moment has come.
struct Camera {
    std::vector<Moment> moments;
    std::function<void()> then;  // runs after the watching at every poll (a bot)
    Picture shown;               // the picture on show at the last poll
    long long shownSince = 0;    // virtual time it appeared

    // The bot waits until the picture on show has stayed for a moment, so
    // every screen is seen settled before it is left.
    bool Settled() const { return script::NowMs() - shownSince >= 150; }

    // Moments are tested in the order they are added, and one picture can serve several of them.
    // They have to be added before the screen runs, as a picture that has passed is not tested
    // again.
    void Watch(const std::string& name, const std::string& caption, std::function<bool(const Picture&)> when) {
        moments.push_back({name, caption, std::move(when)});
    }

    // The moments are tested at every poll, not just when the picture changes, because a condition
    // on g_match can come true while the picture stays the same. The bot runs last, so its input
    // cannot alter the state before the shot is judged.
    void OnPoll() {
        const Picture& front = script::ShownPicture();
        if (!SamePicture(shown, front)) {
            shown = front;
            shownSince = script::NowMs();
        }
        for (Moment& m : moments) {
            if (m.taken || !m.when(front)) continue;
            WriteShot(m.name, m.caption, front);
            m.taken = true;
        }
        if (then) then();
    }

    // The hook keeps a pointer to this Camera, so the Camera must stay where it is until
    // script::OnPoll(nullptr) is called. Attaching again forgets the last picture but not the
    // taken flags, which lets StoryCommandMatch repeat a match and collect only the moments still
    // missing.
    void Attach() {
        shown.clear();
        shownSince = script::NowMs();
        script::OnPoll([this] { OnPoll(); });
    }

    // A missed moment is only named on the error stream; it does not change the program's exit
    // status.
    void Report() const {
        for (const Moment& m : moments)
            if (!m.taken) std::cerr << "shots: no moment for " << m.name << "\n";
    }
};

// Tells a finished screen from one still fading: an image at the top left corner with a blend
// other than 255 is a backdrop partly blended in. An empty picture does not count as steady
// either.
bool Steady(const Picture& p) {
    if (p.empty()) return false;
    for (const auto& d : p)
        if (d.op == script::Op::Image && d.x == 0 && d.y == 0 && d.blend != 255) return false;
    return true;
}

bool TurnFrame(const Picture& p) { return Steady(p) && HasText(p, "Player") && Shows(p, "media/1.png"); }

// ---- a whole VS match, played by the bot -----------------------------------------

void VsMatch() {
    StartGameState();
    // A fixed clock reading keeps the match the same from run to run, so the moments below keep
    // turning up.
    script::SetTimeSeconds(1700000321);
    Bot bot;
    bot.difficulty = DifficultyNormal;
    bot.secret = {{4, 7, 2}};
    // Uses both commands in the match, since the vs-highlow and vs-slash moments need their
    // answers on screen.
    bot.itemsByTurn = {ButtonHighLow, ButtonSlash};
    Camera cam;
    cam.Watch("vs-difficulty", "VS: difficulty, Hard hovered",
              [](const Picture& p) { return HasText(p, "(たまに作った本人も負ける)"); });
    cam.Watch("vs-secret-prompt", "VS: secret entry, prompt",
              [](const Picture& p) { return Steady(p) && HasText(p, "あなたのナンバーを設定してください"); });
    // The bot's number is 4 7 2, so 47 is what stands there after two digits. The finished 472
    // contains 47 as well; the shot shows two digits because that picture comes first and a moment
    // is taken once. The test for Player keeps the turn screen out.
    cam.Watch("vs-secret-two", "VS: secret entry, two digits in",
              [](const Picture& p) { return Steady(p) && !HasText(p, "Player") && HasText(p, "47"); });
    cam.Watch("vs-secret-confirmed", "VS: secret entry, confirmed",
              [](const Picture& p) { return HasText(p, "では、コマンドを入力してください"); });
    cam.Watch("vs-turn-first", "VS: player's turn, first turn",
              [](const Picture& p) { return TurnFrame(p) && g_match.turnCount == 0; });
    // Adding the two bools gives 0, 1 or 2, so either word is enough: an answer of three equal
    // letters has just one of them.
    cam.Watch("vs-highlow", "VS: HIGH&LOW answer and coins",
              [](const Picture& p) { return HasText(p, "残りコイン") && HasText(p, "HIGH") + HasText(p, "LOW") > 0; });
    cam.Watch("vs-slash", "VS: slash answer and coins",
              [](const Picture& p) { return HasText(p, "残りコイン") && HasText(p, "スラッシュナンバー"); });
    cam.Watch("vs-call-answer", "VS: a call and its answer",
              [](const Picture& p) { return HasText(p, "残りコイン") && HasText(p, "BITE"); });
    // Waiting for turnCount 3 passes over the CPU's first turns, when the board has few rows to
    // show.
    cam.Watch("vs-cpu-turn", "VS: the CPU's turn",
              [](const Picture& p) { return Shows(p, "media/enemyturn.png") && g_match.turnCount >= 3; });
    cam.Watch("vs-result", "VS: the result screen with the review button",
              [](const Picture& p) { return HasText(p, "相手のナンバーは"); });
    cam.Watch("vs-turn-two-digits", "VS: a call being entered", [](const Picture& p) {
        return TurnFrame(p) && g_match.turnCount >= 3 && HasTextAt(p, TurnDigits(LayoutVs)) && !HasText(p, "0EAT");
    });
    cam.then = [&] {
        // For the first 400 ms the mouse rests on Hard, which brings up the hover line the first
        // moment waits for. Only then does the bot take over and choose Normal. While a button is
        // held the bot is polled even on an unsettled picture, so that it can let go again.
        if (script::NowMs() < 400) {
            script::MoveMouse(DifficultySpot(DifficultyHard).x, DifficultySpot(DifficultyHard).y);
            return;
        }
        // The difficulty screen fades: it never settles.
        if (g_match.difficulty == DifficultyNone || cam.Settled() || (script::HeldButtons() & MouseLeft)) bot.OnPoll();
    };
    cam.Attach();
    RunVsMatch();
    script::OnPoll(nullptr);
    cam.Report();

    // The review of the match just played, as V on its result screen shows it.
    static ReviewCommand commands[ReviewTurnCapacity];
    // Static storage lets the lambda given to WriteEnglishShot use the review without capturing
    // it.
    static MatchReview review;
    // The commands are read from g_match, so this has to come before the next StartGameState.
    ReviewMatch(commands, CommandsOfCurrentMatch(commands, ReviewTurnCapacity), &review);
    script::ClearLogs();
    DrawReviewScreen(review, nullptr);
    WriteShot("vs-review", "VS: the review of that match", script::Draws());
    WriteEnglishShot("vs-review", "VS: the review, in English", [] { DrawReviewScreen(review, nullptr); });
}

// ---- the records, the daily number and the menu's entry -----------------------------

void RecordsShots() {
    StartGameState();
    OpenRecords("records.sqlite3", 100);
    // A history: Hard wins in 5, 6, 6, 7, 9 turns and two losses; a few at the
    // other levels; a story run that reached the final.
    ResetMatch();
    g_match.difficulty = DifficultyHard;
    g_match.bills = 4;
    AppendEntry(&g_match.playerCallLog, CallEntry{CallNumber, 123, {3, 0}});
    // Only turnCount changes between these records; the bills and the call log stay as set above.
    // Six turns comes up three times and 5, 7, 8 and 9 once each, which gives the wins by turns a
    // clear peak at 6.
    const int hardWins[] = {5, 6, 6, 7, 9, 6, 8};
    for (int turns : hardWins) {
        g_match.turnCount = turns;
        RecordCurrentMatch(RecordModeVs, DifficultyHard, RecordWon, nullptr);
    }
    RecordCurrentMatch(RecordModeVs, DifficultyHard, RecordLost, nullptr);
    for (int turns : {7, 8, 6, 10}) {
        g_match.turnCount = turns;
        RecordCurrentMatch(RecordModeVs, DifficultyNormal, RecordWon, nullptr);
    }
    RecordCurrentMatch(RecordModeVs, DifficultyPractice, RecordWon, nullptr);
    // For a story record the second argument is the opponent's number, where a VS record has the
    // difficulty.
    for (int opponent : {1, 2}) RecordCurrentMatch(RecordModeStory, opponent, RecordWon, nullptr);
    RecordCurrentMatch(RecordModeStory, 3, RecordLost, nullptr);
    RecordCurrentMatch(RecordModeVs, DifficultyNormal, RecordAbandoned, nullptr);
    RecordCurrentMatch(RecordModeVs, DifficultyEasy, RecordDraw, nullptr);
    g_match.turnCount = 1;
    // The day given here is one before the day passed to ReadRecordsSummary, so the summary sees
    // the daily win as the previous day's.
    RecordCurrentMatch(RecordModeDaily, DifficultyHard, RecordWon, "2026-12-15");
    script::ClearLogs();
    DrawRecordsScreen(ReadRecordsSummary("2026-12-16"), DifficultyHard);
    WriteShot("records", "Records: the levels, the story and Hard's wins by turns", script::Draws());
    WriteEnglishShot("records", "Records, in English",
                     [] { DrawRecordsScreen(ReadRecordsSummary("2026-12-16"), DifficultyHard); });

    // The first page of past matches, a row hovered, and that match's review.
    StartGameState();
    Camera list;
    list.Watch("records-list", "Records: the newest matches, one hovered",
               [](const Picture& p) { return HasText(p, "2/3"); });
    list.Watch("records-review", "Records: a past match's review",
               [](const Picture& p) { return HasText(p, "対戦の振り返り"); });
    int step = 0;
    list.then = [&step] {
        // Row 2, counted from 0, with rows 36 pixels high from y = 72, and 10 pixels into the row:
        // 72 + 72 + 10 = 154. The position is set again at each poll so the row is still hovered
        // when the click comes.
        script::MoveMouse(200, 72 + 36 * 2 + 10);
        const int keys[] = {KeyRight, KeyLeftButton, KeyEscape, KeyEscape};
        // The keys go out one at a time, after 300, 800, 1300 and 1800 ms: turn the page, click
        // the hovered row, then Escape out of the review and out of the list. The gaps give the
        // camera time to see each screen.
        if (step < 4 && script::NowMs() > 300 + 500 * step) script::TapKey(keys[step++]);
    };
    list.Attach();
    RunRecordsScreen();
    script::OnPoll(nullptr);
    list.Report();
    script::ClearLogs();
    // Closing the history first is what makes the summary below an empty one.
    CloseRecords();
    DrawRecordsScreen(ReadRecordsSummary("2026-12-16"), DifficultyNormal);
    WriteShot("records-empty", "Records: no history file (nothing kept)", script::Draws());

    // The main menu with its records entry under the mouse.
    StartGameState();
    Camera menu;
    menu.Watch("menu-records", "Menu: the records entry hovered",
               [](const Picture& p) { return HasText(p, "これまでの戦績"); });
    menu.then = [] {
        script::MoveMouse(100, 305);
        if (script::NowMs() > 300) script::SetKey(KeyEscape, 1);
    };
    menu.Attach();
    g_menuBatchLoaded = 1;
    RunMainMenu();
    script::OnPoll(nullptr);
    // Escape was held down to leave the menu and is let go here, so that the next screens do not
    // start with the key pressed.
    script::SetKey(KeyEscape, 0);
    menu.Report();

    // The daily number: its entry hovered, then a match won at once, with the
    // share text on the clipboard.
    StartGameState();
    OpenRecords("records.sqlite3", 100);
    script::SetTimeSeconds(1781600000);
    Bot bot;
    bot.difficulty = 5;
    bot.secret = {{3, 8, 1}};
    bot.strategy = Strategy::Cheat;
    // Winning no earlier than turn 3 leaves ordinary turns before the end, which daily-turn needs
    // because it waits for turnCount 1.
    bot.winFromTurn = 3;
    Camera cam;
    cam.Watch("daily-entry", "VS: the daily number's entry hovered",
              [](const Picture& p) { return HasText(p, "(毎日変わる一日一問)"); });
    cam.Watch("daily-turn", "Daily: a turn, the day under the player's number",
              [](const Picture& p) { return TurnFrame(p) && g_match.turnCount >= 1; });
    cam.Watch("daily-result", "Daily: won, the share text copied",
              [](const Picture& p) { return HasText(p, "コピーしました"); });
    cam.then = [&] {
        if (script::NowMs() < 400) {
            script::MoveMouse(DifficultySpot(5).x, DifficultySpot(5).y);
            return;
        }
        if (g_match.difficulty == DifficultyNone || cam.Settled() || (GetMouseButtons() & MouseLeft)) bot.OnPoll();
    };
    cam.Attach();
    RunVsMatch();
    script::OnPoll(nullptr);
    cam.Report();
    std::cout << script::ClipboardText();
    CloseRecords();
}

// ---- screens set up directly ----------------------------------------------------------

// A board of `rows` rows in both columns, with every kind of player row.
void FillBoard(int rows, bool withStarveil) {
    // Calls are stored as plain numbers, so 12 stands for the digits 0 1 2 and 50 for 0 5 0.
    static const int calls[] = {12,  987, 345, 102, 678, 913, 240, 856, 371, 529, 604,
                                182, 793, 415, 968, 237, 50,  814, 396, 521, 739};
    for (int i = 0; i < rows; ++i) {
        CallKind kind = CallNumber;
        if (i == 2) kind = CallHighLow;
        if (i == 5) kind = CallSlash;
        if (i == 7 && withStarveil) kind = CallSpecial;
        // Number rows take their answer from the row index: row 4 holds 678 with {1, 2}. Rows 2, 5
        // and, if asked for, 7 are commands; they have no call to judge and carry -1 in both
        // places.
        g_match.playerCallLog.entries[i] =
            kind == CallNumber ? CallEntry{kind, calls[i % 21], {i % 3, (i + 1) % 3}} : CallEntry{kind, 0, {-1, -1}};
        // The CPU's column starts 7 calls further on, so the same call never stands twice in one
        // row: row 0 has 12 on the left and 856 here.
        g_match.cpuCallLog.entries[i] = CallEntry{CallNumber, calls[(i + 7) % 21], {(i + 2) % 3, i % 2}};
    }
    // The count is only ever raised. Filling fewer rows than the log holds rewrites the first ones
    // and keeps the rest.
    for (CallLog* log : {&g_match.playerCallLog, &g_match.cpuCallLog})
        if (log->count < rows) log->count = rows;
    g_match.hlLetters[0] = 'L';
    g_match.hlLetters[1] = 'H';
    g_match.hlLetters[2] = 'H';
    g_match.slashValue = 8;
}

void SetDigits(int out[3], int a, int b, int c) {
    out[0] = a;
    out[1] = b;
    out[2] = c;
}

// The state of a long match: 20 turns played.
void LongMatch(ScreenLayout layout, int opponent) {
    StartGameState();
    script::SetTimeSeconds(1700000555);
    g_match.difficulty = layout == LayoutStory ? DifficultyNormal : DifficultyHard;
    // These screens run without the mode that would place the pad, so its top is set here.
    // PressingBot copies it, and so must be called after this.
    g_match.padTop = kPadTops[LayoutRow(layout)];
    g_match.opponentIndex = opponent;
    g_match.specialCommandEnabled = layout == LayoutStory ? 1 : 0;
    g_match.bills = 2;
    g_match.turnCount = 20;
    SetDigits(g_match.playerSecret, 4, 7, 2);
    SetDigits(g_match.cpuSecret, 9, 1, 5);
    FillBoard(20, layout == LayoutStory);
}

// One player's turn and the CPU's, as the modes run them.
void PlayTurnAndCpu(ScreenLayout layout, Bot* bot, Camera& cam) {
    bool clicked = false;
    // A null bot means the camera only watches and the input comes from elsewhere, as for opponent
    // 3. The lambda refers to locals of this function, so the hook has to be removed before it
    // returns.
    cam.then = [&cam, bot, &clicked] {
        if (!bot || !cam.Settled()) return;
        // The command picture waits for a click.
        if (!clicked && Shows(script::ShownPicture(), "media/reihu_s.png")) {
            clicked = true;
            bot->pressedResult = true;
        }
        bot->OnPoll();
    };
    cam.Attach();
    int command = ReadPlayerTurn(layout);
    // The turn is counted before the command is resolved, so after LongMatch the answer belongs to
    // turn 21. The outcome is not looked at: the CPU's call follows even when the player's call
    // was right.
    g_match.turnCount += 1;
    g_match.commandKind = command;
    ResolvePlayerCommand(layout);
    // Against the player's 4 7 2 this call has all three digits and none in its place, 0 EAT and 3
    // BITE, so the CPU's turn shows an answer without winning.
    SetDigits(g_match.cpu.cpuCall, 7, 2, 4);
    ResolveCpuCall(layout);
    script::OnPoll(nullptr);
}

Bot PressingBot(std::initializer_list<int> presses, ScreenLayout layout) {
    Bot bot;
    bot.strategy = Strategy::Scripted;
    bot.presses.assign(presses.begin(), presses.end());
    bot.padTop = g_match.padTop;
    bot.layout = layout;
    return bot;
}

void VsFullBoard() {
    LongMatch(LayoutVs, 0);
    Camera cam;
    cam.Watch("vs-turn-full", "VS: turn 21, a 20-row board", TurnFrame);
    cam.Watch("vs-refusal", "VS: a call refused",
              [](const Picture& p) { return HasText(p, "同じ数を２つ以上入れるのはやめましょう"); });
    cam.Watch("vs-cpu-full", "VS: the CPU's turn, 21 rows each",
              [](const Picture& p) { return Shows(p, "media/enemyturn.png"); });
    // The first three presses, 1 1 2, repeat a digit and bring the refusal; the other three, 9 1
    // 5, are the CPU's number from LongMatch.
    Bot bot = PressingBot({1, 1, 2, 9, 1, 5}, LayoutVs);
    PlayTurnAndCpu(LayoutVs, &bot, cam);
    cam.Report();
}

void VsPause() {
    LongMatch(LayoutVs, 0);
    FillBoard(6, false);
    Camera cam;
    bool paused = false;
    cam.Watch("vs-pause", "VS: the pause over the player's turn",
              [](const Picture& p) { return Shows(p, "media/ru_ru2.png"); });
    Bot bot = PressingBot({1, 2, 3}, LayoutVs);
    cam.then = [&] {
        if (!paused && TurnFrame(script::ShownPicture()) && script::NowMs() > 300) {
            paused = true;
            long long now = script::NowMs();
            // Two taps of Space on the virtual clock: down now, up at 100 ms, down at 200, up at
            // 300. The first opens the pause and the second closes it. The bot stays idle until
            // 1000 ms, so its digits do not fall into the pause.
            script::SetKey(KeySpace, 1);
            script::AtMs(now + 100, [] { script::SetKey(KeySpace, 0); });
            script::AtMs(now + 200, [] { script::SetKey(KeySpace, 1); });
            script::AtMs(now + 300, [] { script::SetKey(KeySpace, 0); });
            return;
        }
        if (paused && script::NowMs() > 1000) bot.OnPoll();
    };
    script::OnPoll([&] { cam.OnPoll(); });
    ReadPlayerTurn(LayoutVs);
    script::OnPoll(nullptr);
    cam.Report();
}

// Opponents are numbered from 1, so element 0 only fills a place. kStoryOpponents starts at 0 and
// is read with opponent - 1.
const char* const kOpponents[] = {"", "Pelli", "Velka", "Tomine", "Wenna"};

void StoryScreens(int opponent) {
    std::string who = kOpponents[opponent];
    std::string tag = "story" + std::to_string(opponent);
    LongMatch(LayoutStory, opponent);
    Camera cam;
    Bot bot;
    if (opponent == 1) {
        // Starveil offered and a call answered.
        g_match.cpuCloseCall = CloseCallMade;
        for (int d : {0, 3, 6, 8, 2}) g_match.digitRuledOut[d] = 1;
        cam.Watch(tag + "-turn", "story vs " + who + ": Starveil offered, 5 sealed", TurnFrame);
        cam.Watch(tag + "-call", "story vs " + who + ": a call answered",
                  [](const Picture& p) { return HasText(p, "残り札") && HasText(p, "BITE"); });
        cam.Watch(tag + "-cpu", "story vs " + who + ": the CPU's turn",
                  [](const Picture& p) { return HasText(p, "相手のコール"); });
        // None of 9, 1 and 4 is among the digits ruled out above. Against 9 1 5 the call scores 2
        // EAT and 0 BITE, so it is answered without winning.
        bot = PressingBot({9, 1, 4}, LayoutStory);
    } else if (opponent == 2) {
        for (int d = 0; d < 5; ++d) g_match.digitRuledOut[d] = 1;
        cam.Watch(tag + "-refusal", "story vs " + who + ": a call refused",
                  [](const Picture& p) { return HasText(p, "のはやめましょう"); });
        cam.Watch(tag + "-typing", "story vs " + who + ": a call being entered, 0-4 sealed",
                  [](const Picture& p) { return TurnFrame(p) && HasTextAt(p, TurnDigits(LayoutStory)); });
        cam.Watch(tag + "-highlow", "story vs " + who + ": HIGH&LOW answer and bills",
                  [](const Picture& p) { return HasText(p, "残り札") && HasText(p, "LOW"); });
        cam.Watch(tag + "-cpu", "story vs " + who + ": the CPU's turn",
                  [](const Picture& p) { return HasText(p, "相手のコール"); });
        // The digits avoid the sealed 0 to 4, so 7 7 8 is refused for its repeated 7. The 6 begins
        // a new call, and Cancel takes it back before HIGH&LOW is chosen.
        bot = PressingBot({7, 7, 8, 6, ButtonCancel, ButtonHighLow}, LayoutStory);
    } else if (opponent == 3) {
        g_match.boardFrozen = BoardFrozen;
        cam.Watch(tag + "-frozen", "story vs " + who + ": the frozen board",
                  [](const Picture& p) { return Steady(p) && Shows(p, "media/koori.png") && Shows(p, "media/1.png"); });
        cam.Watch(tag + "-slash", "story vs " + who + ": slash answer and bills",
                  [](const Picture& p) { return HasText(p, "残り札") && HasText(p, "スラッシュ"); });
        cam.Watch(tag + "-cpu", "story vs " + who + ": the CPU's turn, frozen board",
                  [](const Picture& p) { return HasText(p, "相手のコール"); });
        // The bot reads the board to know the turn screen: with the board
        // frozen, press by the clock.
        bot = PressingBot({}, LayoutStory);
        Spot slash = PadButtonSpot(ButtonSlash, kPadTops[LayoutRow(LayoutStory)]);
        long long now = script::NowMs();
        // The click comes 600 ms in, which leaves time for the frozen board to be shot first, and
        // the button is held for 100 ms so that the polls can see it.
        script::AtMs(now + 600, [slash] {
            script::MoveMouse(slash.x, slash.y);
            script::SetButtons(MouseLeft);
        });
        script::AtMs(now + 700, [] { script::SetButtons(0); });
    } else {
        FillBoard(20, true);
        g_match.cpuCloseCall = CloseCallMade;
        cam.Watch(tag + "-turn", "story vs " + who + ": Starveil offered", TurnFrame);
        cam.Watch(tag + "-cpu", "story vs " + who + ": the CPU's turn, 21 rows each",
                  [](const Picture& p) { return HasText(p, "相手のコール"); });
        cam.Watch(tag + "-starveil", "story vs " + who + ": Starveil used",
                  [](const Picture& p) { return Shows(p, "media/reihu_s.png"); });
        cam.Watch(tag + "-starveil-bills", "story vs " + who + ": the bills after Starveil",
                  [](const Picture& p) { return HasText(p, "残り札") && HasText(p, "reihu"); });
        // One press is enough here: PlayTurnAndCpu has the bot click the command picture away when
        // it appears.
        bot = PressingBot({ButtonSpecial}, LayoutStory);
    }
    PlayTurnAndCpu(LayoutStory, opponent == 3 ? nullptr : &bot, cam);
    cam.Report();
}

void StorySecret() {
    StartGameState();
    g_match.padTop = kPadTops[LayoutRow(LayoutStory)];
    Camera cam;
    cam.Watch("story-secret-prompt", "story: secret entry, prompt",
              [](const Picture& p) { return Steady(p) && HasText(p, "あなたのナンバーを設定してください"); });
    cam.Watch("story-secret-refusal", "story: secret entry, repeated digit",
              [](const Picture& p) { return HasText(p, "同じ数字を２つ以上入力しないでください"); });
    Bot bot = PressingBot({3, 3, 1, 4, 7, 2}, LayoutStory);
    cam.then = [&] {
        if (cam.Settled()) bot.OnPoll();
    };
    cam.Attach();
    EnterPlayerSecret(LayoutStory);
    script::OnPoll(nullptr);
    cam.Report();
}

// ---- story matches played through, for the opponents' commands on screen ----------

// A close call in turn 1, calls that miss everything after, the winning call
// in winTurn (0: never), against the CPU's number as it stands.
std::vector<int> StoryPlan(int turn, int winTurn) {
    const int* s = g_match.cpuSecret;
    std::vector<int> call;
    if (turn == winTurn) return {s[0], s[1], s[2]};
    if (turn == 1) {
        for (int x = 0; x < 10; ++x)
            if (x != s[0] && x != s[1] && x != s[2]) return {s[0], s[1], x};
    }
    for (int x = 9; x >= 0 && call.size() < 3; --x)
        if (x != s[0] && x != s[1] && x != s[2]) call.push_back(x);
    return call;
}

// Plays the match again with the clock a second later while the CPU wins
// before the moments of the match come (it finds the player's number early
// on some readings).
void StoryCommandMatch(int opponent, int winTurn, Camera& cam, std::function<bool()> played) {
    // Tries at most 100 clock readings and stops at the first match that played() accepts. Shots
    // taken in a rejected match are kept, so the moments of one camera may come from different
    // matches.
    for (long long clock = 5000; clock < 5100; ++clock) {
        StartGameState();
        for (int set = 1; set <= StoryOpponentCount; ++set) LoadOpponentImageSet(set);
        storytest::StoryDriver driver;
        driver.clockSeconds = clock;
        driver.bot.secret = {{7, 3, 9}};
        driver.bot.planner = [winTurn](int turn) { return StoryPlan(turn, winTurn); };
        // Draws made so far, by the reset and the image loading, are marked as already read, so
        // the driver and its bot react only to the match itself.
        driver.scanned = driver.bot.scanned = script::Draws().size();
        // The driver lives for one round of the loop, so the hook must be gone before the round
        // ends; the next round sets a new one.
        cam.then = [&driver] { driver.OnPoll(); };
        cam.Attach();
        RunStoryMatch(kStoryOpponents[opponent - 1]);
        PumpMessages();  // the result screen, as the story's click wait sees it
        script::OnPoll(nullptr);
        if (played()) break;
    }
    cam.Report();
}

// The story's start choice after a lost extra match, つづきから hovered.
void StoryStartChoice() {
    StartGameState();
    Camera cam;
    cam.Watch("story-start-choice", "story: where to start after a lost match",
              [](const Picture& p) { return HasText(p, "から始めます"); });
    script::MoveMouse(150, 135);
    long long now = script::NowMs();
    // The 2 key answers the choice after 300 ms, which leaves the hovered entry on show long
    // enough for the shot.
    script::AtMs(now + 300, [] { script::SetKey(KeyDigit0 + 2, 1); });
    script::AtMs(now + 400, [] { script::SetKey(KeyDigit0 + 2, 0); });
    cam.Attach();
    ChooseStoryStart(4);
    script::OnPoll(nullptr);
    cam.Report();
}

void StoryCommandMarks() {
    {
        Camera cam;
        cam.Watch("story1-frostbind", "story vs Pelli: Frostbind and its line",
                  [](const Picture& p) { return HasText(p, FreezeCaption); });
        StoryCommandMatch(1, 7, cam, [] { return g_match.matchOutcome == OutcomePlayerWon; });
    }
    {
        Camera cam;
        cam.Watch("story2-hightide", "story vs Velka: High Tide and its line",
                  [](const Picture& p) { return HasText(p, HighDigitsCaption); });
        cam.Watch("story2-faded", "story vs Velka: rows of the old number faded",
                  [](const Picture& p) { return TurnFrame(p) && g_match.oldNumberRows > 0 && g_match.turnCount >= 5; });
        StoryCommandMatch(2, 7, cam, [] { return g_match.matchOutcome == OutcomePlayerWon; });
    }
    {
        Camera cam;
        cam.Watch("story3-encore", "story vs Tomine: Maid's Encore and its line",
                  [](const Picture& p) { return HasText(p, ExtraCallCaption); });
        cam.Watch("story3-paired", "story vs Tomine: the extra call paired",
                  [](const Picture& p) { return TurnFrame(p) && HasText(p, "┘") && g_match.turnCount >= 2; });
        StoryCommandMatch(3, 4, cam, [] { return g_match.matchOutcome == OutcomePlayerWon; });
    }
    {
        Camera cam;
        cam.Watch("story4-masquerade", "story vs Wenna: Masquerade and its line",
                  [](const Picture& p) { return HasText(p, DeadlineCaption); });
        cam.Watch("story4-deadline-cpu", "story vs Wenna: the deadline set",
                  [](const Picture& p) { return HasText(p, "相手のコール") && HasText(p, "期限"); });
        cam.Watch("story4-deadline-last", "story vs Wenna: the deadline's last turn",
                  [](const Picture& p) { return TurnFrame(p) && HasText(p, "期限 あと1ターン"); });
        cam.Watch("story4-deadline-over", "story vs Wenna: the deadline's own turn, no call can win",
                  [](const Picture& p) { return TurnFrame(p) && HasText(p, "もうコールしても勝てません"); });
        cam.Watch("story4-deadline-lost", "story vs Wenna: lost at the deadline",
                  [](const Picture& p) { return HasText(p, DeadlineLossLine); });
        // A winning turn of 0 means the number is never called, so the match can run out at the
        // deadline. A match that ended on another turn is played again.
        StoryCommandMatch(4, 0, cam, [] { return g_match.turnCount == g_match.maskDeadlineTurn; });
    }
    {
        Camera cam;
        cam.Watch("story4-deadline-late", "story vs Wenna: the number hit in the deadline's own turn",
                  [](const Picture& p) { return HasText(p, DeadlineLateHitLine); });
        // Here the number is called in turn 6, and the match counts only if it ended in the
        // deadline's turn, so that the hit comes too late to win.
        StoryCommandMatch(4, 6, cam, [] { return g_match.turnCount == g_match.maskDeadlineTurn; });
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: keldrum-shots-play OUTFILE\n";
        return 2;
    }
    std::string outPath = argv[1];
    // A relative path is taken from the source folder, whatever folder the program was started in.
    // The stream is opened before the scratch folder is entered, where the save file and the
    // records history then go.
    if (outPath[0] != '/') outPath = std::string(KELDRUM_SOURCE_DIR) + "/" + outPath;
    g_out.open(outPath);
    if (!g_out) {
        std::cerr << "shots: cannot write " << outPath << "\n";
        return 1;
    }
    ScratchFolder dir = EnterScratchFolder(SaveTextFor(0));
    // The order of these calls is the order of the shots in the output.
    VsMatch();
    RecordsShots();
    VsFullBoard();
    VsPause();
    for (int who = 1; who <= 4; ++who) StoryScreens(who);
    StorySecret();
    StoryCommandMarks();
    StoryStartChoice();
    LeaveScratchFolder(dir);
    return 0;
}
