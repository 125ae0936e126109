/*
 * Plays matches unattended by reading what the program draws and answering with mouse, keyboard or
 * gamepad input. Once Attach has hooked it to the platform, OnPoll drives everything: new texts go
 * to ReadEvent, which narrows the candidate numbers, and each flip is classified into the screen
 * and digit slot awaiting input. A poll then takes at most one input step, and a press made in one
 * poll is released in a later one before anything else is pressed. Frame serial numbers keep it
 * from answering the same frame twice. NewMatch clears what was learned about the previous match.
 */
#include "match_screen_bot.h"

#include <algorithm>
#include <cstdio>

namespace matchtest {

// Compares the whole text and searches all draws now in the log, not just the latest frame. The
// records are copies, so they outlive a clearing of the log.
std::vector<script::DrawRecord> TextsNamed(const std::string& text) {
    std::vector<script::DrawRecord> found;
    for (const auto& d : script::Draws())
        if (d.op == script::Op::Text && d.name == text) found.push_back(d);
    return found;
}

// Counts draws, not distinct images: one picture shown in three logged frames counts three times.
int CountImages(const std::string& path) {
    int n = 0;
    for (const auto& d : script::Draws())
        if (d.op == script::Op::Image && d.name == path) ++n;
    return n;
}

int CountSounds(script::SoundOp op, const std::string& path) {
    int n = 0;
    for (const auto& s : script::Sounds())
        if (s.op == op && s.name == path) ++n;
    return n;
}

// A rectangle of zero width means the button has no place on the pad. The spot returned then still
// allows a click, but one that hits no button.
Spot PadButtonSpot(int button, int padTop) {
    const ScreenRect r = PadButtonRect(button, padTop);
    if (r.width == 0) return {630, 470};  // over nothing
    return CentreOf(r);
}

Spot DifficultySpot(int difficulty) { return CentreOf(DifficultyButtonRect(difficulty)); }

namespace {

bool At(const script::DrawRecord& d, ScreenPoint p) { return d.x == p.x && d.y == p.y; }

// Cancel and the items have keys of their own and are looked up first. What remains is taken as a
// digit, so button 7 gives KeyDigit0 + 7.
int KeyOf(int button) {
    if (button == ButtonCancel) return KeyBackspace;
    if (const ItemRule* item = ItemOfButton(button)) return item->key;
    return KeyDigit0 + button;
}

}  // namespace

// Clears only what belongs to one match. Strategy, input device, secretPrompts and refusals carry
// over. The outcome has to return to None, because ReadEvent records a loss only from there.
void Bot::NewMatch() {
    candidates = Candidates();
    lastCall = {{-1, -1, -1}};
    plan.clear();
    answers = 0;
    cpuAnswers = 0;
    score = -1;
    outcome = Outcome::None;
    numberLine.clear();
}

// Works from the texts gathered since the last clear. The length of the echoed digits gives the
// slot to fill: "12" on show means slot 2, and three digits mean that the call is complete. A
// frame that fits no case keeps the defaults of Frame.
Frame Bot::Classify() const {
    const TurnTextPlaces& turn = kTurnTextPlaces[LayoutRow(layout)];
    const ScreenPoint secretDigits = kSecretTextPlaces[LayoutRow(layout)].digits;
    Frame f;
    bool player = false, difficultyPrompt = false, secretPrompt = false;
    int echoed = -1, secretEchoed = -1;
    // The frames of an answer (the budget line under it) and of the CPU's
    // turn show the board too, without the pad.
    bool answered = false;
    for (const auto& t : frameTexts) {
        if (t.op == script::Op::Text && (At(t, turn.budget) || At(t, kCpuTurnTextPlaces[LayoutRow(layout)].call)))
            answered = true;
        if (t.name == "難易度を選択してください") difficultyPrompt = true;
        if (t.name == "あなたのナンバーを設定してください") secretPrompt = true;
        if (t.name == "Player" && At(t, {BoardPlayerColumnX, BoardHeadingY})) player = true;
        // OnPoll lets only one image into frameTexts, so no path has to be checked here.
        if (t.op == script::Op::Image) player = true;  // the iced-over board stands for it
        if (t.op == script::Op::Text && At(t, turn.digits)) echoed = static_cast<int>(t.name.size());
        if (At(t, secretDigits)) secretEchoed = static_cast<int>(t.name.size());
    }
    if (difficultyPrompt) {
        f.screen = Screen::Difficulty;
    } else if (player && echoed < 3 && !answered) {
        f.screen = Screen::Turn;
        f.slot = echoed < 0 ? 0 : echoed;
    } else if (secretPrompt) {
        f.screen = Screen::Secret;
    } else if (!player && (secretEchoed == 1 || secretEchoed == 2)) {
        // One or two echoed digits identify this screen even without its prompt.
        f.screen = Screen::Secret;
        f.slot = secretEchoed;
    }
    return f;
}

// The count goes up before the callback runs, so the callback sees the answer included.
// PlanCommand takes the turn number from the same count.
void Bot::CountAnswer() {
    ++answers;
    if (onAnswer) onAnswer(answers);
}

// Gets each logged text once. Colour and position tell the player's answers from the CPU's, since
// both use the same wording.
void Bot::ReadEvent(const script::DrawRecord& t) {
    const TurnTextPlaces& turn = kTurnTextPlaces[LayoutRow(layout)];
    const std::string& s = t.name;
    int a = 0, b = 0;
    const Colour ownColour = layout == LayoutStory ? ColorDarkText : ColorLightText;
    // Gives the end pointer when x is none of the three letter columns, which the HIGH and LOW
    // branch below tests for.
    const int* highLowX = std::find(turn.highLowX, turn.highLowX + 3, t.x);
    const std::string drawLine = layout == LayoutStory ? "引き分けです。18ターン以内に決着をつけましょう"
                                                       : "引き分けです。20ターン以内に決着をつけましょう";
    if (t.colour == ownColour && At(t, turn.answer) && std::sscanf(s.c_str(), "%dEAT-%dBITE", &a, &b) == 2) {
        Number call = lastCall;
        // Keeps the numbers that would have given the same answer. After 123 scored 1EAT-1BITE,
        // 135 stays, but 145 goes because it would score 1EAT-0BITE.
        candidates.Keep([&](const Number& n) { return Score(call, n) == std::make_pair(a, b); });
        CountAnswer();
    } else if (t.colour == ColorCpuResult && std::sscanf(s.c_str(), "%dEAT-%dBITE", &a, &b) == 2) {
        ++cpuAnswers;
    } else if (t.y == turn.highLowY && (s == "HIGH" || s == "LOW") && highLowX != turn.highLowX + 3) {
        const int p = static_cast<int>(highLowX - turn.highLowX);
        const bool high = s == "HIGH";
        candidates.Keep([&](const Number& n) { return (n.d[p] >= 5) == high; });
        // The three letters arrive as separate texts but form one answer, so only the last place
        // counts it.
        if (p == 2) CountAnswer();
    } else if (At(t, turn.slash) && std::sscanf(s.c_str(), "\nスラッシュナンバーは%d", &a) == 1) {
        // Keeps the numbers whose largest digit minus smallest digit equals the answer: 7 keeps
        // 703 and drops 123.
        candidates.Keep(
            [&](const Number& n) { return *std::max_element(n.d, n.d + 3) - *std::min_element(n.d, n.d + 3) == a; });
        CountAnswer();
    } else if (std::sscanf(s.c_str(), "スコアは%dでした。", &a) == 1) {
        score = a;
        outcome = Outcome::Won;
    } else if (s == drawLine || s == "20ターン以内に数を特定しましょう") {
        outcome = Outcome::Draw;
    } else if (s.find("ナンバーは") != std::string::npos && s.find("でした。") != std::string::npos) {
        numberLine = s;
        // This line does not itself tell who won. A win or draw read earlier stands, and only
        // without one is it a loss.
        if (outcome == Outcome::None) outcome = Outcome::Lost;
        // The result screen waits for any input: click it away.
        pressedResult = true;
    } else if (s == "あなたのナンバーを設定してください") {
        ++secretPrompts;
    } else if (s == "同じ数字を２つ以上入力しないでください" || s == "同じ数を２つ以上入れるのはやめましょう") {
        // Two wordings of the same refusal, for a digit entered twice, share one counter.
        ++refusals;
    }
}

// Decides a whole turn: first the planner, then the item listed for the turn, then the strategy.
// The result is one item button or three digits. An empty answer from the planner passes the
// choice on.
std::vector<int> Bot::PlanCommand() {
    int turn = answers + 1;
    if (planner) {
        std::vector<int> planned = planner(turn);
        if (!planned.empty()) {
            // An item has a single button and leaves lastCall alone. Only a call of three digits
            // is scored against later answers.
            if (planned.size() == 3) lastCall = {{planned[0], planned[1], planned[2]}};
            return planned;
        }
    }
    if (turn <= static_cast<int>(itemsByTurn.size())) {
        int item = itemsByTurn[turn - 1];
        if (item == ButtonHighLow || item == ButtonSlash) return {item};
    }
    // Needs at least one candidate left, as front() on an empty list is undefined.
    Number call = candidates.left.front();
    // A winFromTurn of 0 means that the win is never forced.
    bool goForWin = winFromTurn > 0 && turn >= winFromTurn;
    // Stalling opens with 987 and then asks for probes that are known to be wrong, until the turn
    // for winning comes.
    if (strategy == Strategy::Stall && !goForWin) call = answers == 0 ? Number{{9, 8, 7}} : candidates.BestWrongProbe();
    if (strategy == Strategy::Cheat)
        call = goForWin ? Number{{g_match.cpuSecret[0], g_match.cpuSecret[1], g_match.cpuSecret[2]}}
                        : (answers == 0 ? Number{{9, 8, 7}} : candidates.KnownWrong());
    // ReadEvent filters with lastCall, so it must hold exactly the digits about to be entered.
    lastCall = call;
    return {call.d[0], call.d[1], call.d[2]};
}

void Bot::Press(Spot at) {
    // On the gamepad a press takes several polls. Only the goal is stored here, and
    // StepTowardsGoal walks the focus there.
    if (usePad) {
        padGoal = at;
        padGoing = true;
        padSteps = 0;
        return;
    }
    script::MoveMouse(at.x, at.y);
    script::SetButtons(MouseLeft);
}

void Bot::PressPad(int button) {
    heldPad = button;
    script::SetPadButton(button, 1);
}

namespace {

// All four edges count as inside, so a point on a shared edge belongs to both rectangles.
bool Inside(const GamepadRect& r, Spot p) { return r.x <= p.x && p.x <= r.x + r.w && r.y <= p.y && p.y <= r.y + r.h; }

// Squared distance from the centre, in doubled coordinates to avoid halves: x 10 with width 5 has
// its centre at 12.5, held as 25. The result is four times the true square, so use it only for
// comparing.
long long DistanceTo(const GamepadRect& r, Spot p) {
    const long long dx = 2 * p.x - (2 * r.x + r.w), dy = 2 * p.y - (2 * r.y + r.h);
    return dx * dx + dy * dy;
}

}  // namespace

// One D-pad step, by the platform's own rule, to the target nearest the
// one wanted: the smallest on show that holds the goal (a share entry
// inside its row); A once the focus is on it. A goal no step comes nearer
// to is a fault of the focus: it says so and closes the window.
void Bot::StepTowardsGoal() {
    GamepadRect focus;
    if (!script::PadFocusRect(&focus)) return;  // no targets on show yet
    const std::vector<GamepadRect>& targets = script::PadTargets();
    const GamepadRect* wanted = nullptr;
    for (const GamepadRect& t : targets)
        if (Inside(t, padGoal) && (!wanted || t.w * t.h < wanted->w * wanted->h)) wanted = &t;
    // The focus has arrived, so the walk ends before A is pressed and the next polls only release
    // the button.
    if (wanted && *wanted == focus) {
        padGoing = false;
        PressPad(GamepadA);
        return;
    }
    // If no target holds the goal, the walk heads for the goal point itself.
    const Spot aim = wanted ? Spot{wanted->x + wanted->w / 2, wanted->y + wanted->h / 2} : padGoal;
    int best = -1;
    // Starting from the distance of the present focus means that only a step that comes strictly
    // nearer is taken, which keeps the focus from swinging between two targets.
    long long bestDistance = DistanceTo(focus, aim);
    for (int direction = GamepadGoUp; direction <= GamepadGoRight; ++direction) {
        const int next = NextPadTarget(targets, focus, direction);
        if (next >= 0 && DistanceTo(targets[next], aim) < bestDistance) {
            best = direction;
            bestDistance = DistanceTo(targets[next], aim);
        }
    }
    // The limit of 60 steps also ends a walk whose targets keep changing between polls.
    if (best < 0 || ++padSteps > 60) {
        std::fprintf(stderr, "match bot: the pad's focus at (%d, %d) comes no nearer to (%d, %d)\n", focus.x, focus.y,
                     padGoal.x, padGoal.y);
        padGoing = false;
        gaveUp = true;
        script::CloseWindow();
        return;
    }
    // Relies on the directions and the D-pad buttons being numbered in the same order, with
    // GamepadGoUp at 0.
    PressPad(GamepadUp + best);
}

void Bot::PressKey(int key) {
    heldKey = key;
    script::SetKey(key, 1);
}

void Bot::PressButton(int button) {
    // The keyboard wins if both useKeys and usePad are set. Otherwise Press chooses between
    // gamepad and mouse.
    if (useKeys)
        PressKey(KeyOf(button));
    else
        Press(PadButtonSpot(button, padTop));
}

void Bot::Act(const Frame& f) {
    if (escapeWhen && escapeWhen(f, answers)) {
        // Escape is not stored in heldKey, so OnPoll does not release it.
        script::SetKey(KeyEscape, 1);
        return;
    }
    // A script supplies one button per frame, on every screen except the difficulty prompt. When
    // it runs out, nothing is pressed.
    if (strategy == Strategy::Scripted && f.screen != Screen::Difficulty) {
        if (presses.empty()) return;
        int b = presses.front();
        presses.pop_front();
        PressButton(b);
        // Digits typed by a script are noted slot by slot, so that ReadEvent can still score the
        // call.
        if (b >= 0 && b <= 9 && f.screen == Screen::Turn && f.slot < 3) lastCall.d[f.slot] = b;
        return;
    }
    switch (f.screen) {
        case Screen::Difficulty:
            // A difficulty of 0 leaves the prompt unanswered.
            if (difficulty > 0 && useKeys) PressKey(KeyDigit0 + difficulty);
            if (difficulty > 0 && !useKeys) Press(DifficultySpot(difficulty));
            break;
        case Screen::Secret: PressButton(secret.d[f.slot]); break;
        case Screen::Turn:
            // The turn is planned once, at its first slot. Slots 1 and 2 read the same plan, so
            // the three digits belong to one call.
            if (f.slot == 0) plan = PlanCommand();
            if (f.slot < static_cast<int>(plan.size())) PressButton(plan[f.slot]);
            break;
        case Screen::None: break;
    }
}

// A frame it does not recognise counts towards the limit; at the limit it
// prints the last one's texts and closes the window.
void Bot::CountFrame(const Frame& f) {
    if (f.screen != Screen::None) {
        unknownFrames = 0;
        return;
    }
    // gaveUp keeps the report and the closing from happening twice.
    if (++unknownFrames < unknownFrameLimit || gaveUp) return;
    gaveUp = true;
    std::fprintf(stderr,
                 "match bot: %lld frames in a row that it does not recognise (%d answers seen); the last one showed:\n",
                 unknownFrames, answers);
    for (const auto& t : frameTexts)
        if (t.op == script::Op::Text) std::fprintf(stderr, "  text (%d, %d) \"%s\"\n", t.x, t.y, t.name.c_str());
    std::fprintf(stderr, "match bot: closing the window\n");
    script::CloseWindow();
}

void Bot::OnPoll() {
    const auto& draws = script::Draws();
    // A log shorter than the position reached must have been emptied, so reading starts again from
    // its beginning.
    if (scanned > draws.size()) scanned = 0;  // the log was cleared
    for (; scanned < draws.size(); ++scanned) {
        const auto& d = draws[scanned];
        if (d.op == script::Op::Text) {
            ReadEvent(d);
            frameTexts.push_back(d);
        } else if (d.op == script::Op::Image && d.name == "media/koori.png" && At(d, kBoardOrigin)) {
            frameTexts.push_back(d);
        } else if (d.op == script::Op::Flip) {
            // The flip completes a frame. It must be classified and counted before frameTexts is
            // emptied, as both steps read those texts.
            pending = Classify();
            pending.serial = ++framesFlipped;
            CountFrame(pending);
            frameTexts.clear();
        } else if (d.op == script::Op::Clear) {
            // Each frame of a screen loop begins with a clear.
            frameTexts.clear();
        }
    }
    // Checked only after the scan, so the texts drawn before the window closed are still read.
    if (script::WindowClosed()) return;
    if (script::HeldButtons() & MouseLeft) {
        script::SetButtons(0);
        actedSerial = framesFlipped;  // a frame shown while the button was down is stale
        unknownFrames = 0;
        return;
    }
    // As with the mouse, frames shown while the key was down are skipped: if frame 5 was the
    // latest at the release, only frame 6 or later is acted on.
    if (heldKey) {
        script::SetKey(heldKey, 0);
        heldKey = 0;
        actedSerial = framesFlipped;
        unknownFrames = 0;
        return;
    }
    // Held is tested with >= 0 because -1, not 0, stands for no gamepad button.
    if (heldPad >= 0) {
        script::SetPadButton(heldPad, 0);
        heldPad = -1;
        actedSerial = framesFlipped;
        unknownFrames = 0;
        return;
    }
    if (pressedResult) {
        pressedResult = false;
        if (useKeys)
            PressKey(KeyReturn);
        else if (usePad)
            PressPad(GamepadA);
        else
            script::SetButtons(MouseLeft);
        return;
    }
    // A walk in progress comes before any new frame, or a second goal could replace the first
    // halfway.
    if (padGoing) {
        StepTowardsGoal();
        return;
    }
    if (pending.serial > actedSerial && pending.screen != Screen::None) {
        // Marked as handled before acting, so the frame is not answered again at the next poll
        // even if Act pressed nothing.
        actedSerial = pending.serial;
        Act(pending);
    }
}

void Bot::Attach() {
    // The hook keeps a pointer to this object, which must stay alive and in place as long as the
    // platform polls.
    script::OnPoll([this] { OnPoll(); });
}

}  // namespace matchtest
