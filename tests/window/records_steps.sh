# Records steps of the window test (sourced by window_test.sh once the game
# has ended): the game again on a given day's daily number, the records
# screen from the main menu with R, the daily match won in one call, its
# review opened with V on the result screen, then the records' list of past
# matches and that match's review opened from it.

DAY=2026-12-16
NUMBER=$("$(dirname "$GAME")/keldrum-sim" --daily-number "$DAY")
start_game --daily-date "$DAY"
expect_region "the game starts again" records-title "$ROOT/media/title4.png" 640x480+0+0 10
key Return
expect_text "menu before the records" records-menu 400x20+40+350 5
key r
expect_region "R on the menu opens the records screen" records "$ROOT/media/sheet.png" 40x40+560+380 30
expect_text "the records screen shows its title" records-shown 200x20+28+12 30
check_text "the records screen shows the levels' figures" records-shown 440x46+176+72
check_text "the records screen shows the story's line" records-shown 560x20+28+320
key Escape
expect_text "Escape goes back to the menu" records-menu-again 400x20+40+350 5

# The daily number: 5 on the difficulty screen, a number of our own, then the
# CPU's number of the day (worked out by the simulator) wins in one call.
key 3
# The menu's own instructions lie where the difficulty prompt does and
# stay up while the choice sound plays: wait for the backdrop first.
expect_region "the backdrop is up after the menu" daily-difficulty-backdrop "$ROOT/media/back.png" 100x100+500+350 15
expect_text "difficulty screen with the daily entry" daily-difficulty 300x20+40+360 10
key 5
expect_text "the daily match asks for the player's number" daily-secret 300x18+40+220 5
for digit in 9 8 7; do key "$digit"; sleep 0.3; done
sleep 1.5
for digit in $(echo "$NUMBER" | grep -o .); do key "$digit"; sleep 0.3; done
expect_region "the daily number is found in one call" daily-won "$ROOT/media/youwin.png" 300x200+170+60 10
check_text "the share text's note is on the result screen" daily-won 400x18+100+390
key v
expect_region "V on the result screen opens the review" review "$ROOT/media/sheet.png" 200x60+400+300 5
check_text "the review shows its title" review 200x20+28+12
check_text "the review shows the first turn's row" review 560x18+28+76
check_text "the review shows its summary" review 560x20+28+440
key Return
expect_region "the result screen is back after the review" daily-won-again "$ROOT/media/youwin.png" 300x200+170+60 5
key Return
expect_region "the result screen leads to the title" daily-title "$ROOT/media/title4.png" 640x480+0+0 10

# The records again: → turns to the past matches, the daily match on top
# with its share entry (right of the figures of the first page); 1 opens its
# review from the calls kept (its summary at the bottom, where the list has
# nothing), Enter goes back to the list.
key Return
expect_text "menu before the records again" records-menu-2 400x20+40+350 5
key r
expect_text "the records screen opens again" records-again 200x20+28+12 30
key Right
expect_text "→ turns to the past matches, the daily one first" records-list 60x18+550+80 5
check_text "the list shows its headings" records-list 300x20+28+49
key 1
expect_text "1 opens the newest match's review" records-review 560x20+28+440 5
check_text "the past match's review shows its first turn's row" records-review 560x18+28+76
key Return
expect_region "Enter leaves the review for the list" records-list-again "$ROOT/media/sheet.png" 560x20+28+440 5
key Escape
expect_text "Escape goes back to the menu from the list" records-menu-3 400x20+40+350 5

# The history holds the day's try, beside the save file.
if [ -s "$WORK/records.sqlite3" ]; then pass "records.sqlite3 is written beside the save file"; else fail "records.sqlite3 is written beside the save file"; fi
