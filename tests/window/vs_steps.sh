# VS mode steps of the window test (sourced by window_test.sh, on the title screen).

# Title -> menu -> VS -> practice.
click 320 240
expect_text "menu is back" vs-menu 400x20+40+350 5
click 150 195
# The menu's own instructions lie where the difficulty prompt does and
# stay up while the choice sound plays: wait for the backdrop first.
expect_region "the backdrop is up after the menu" difficulty-backdrop "$ROOT/media/back.png" 100x100+500+350 15
expect_text "difficulty screen asks for a level" difficulty 300x20+40+360 10
click 310 75

# The practice match: the pad at the top left, then a call with three clicks.
expect_region "practice turn shows the number pad" practice-turn "$ROOT/media/back.png" 100x100+500+350 5
sleep 0.5

# The pause dims the turn screen rather than showing over black, and the
# turn screen is back once it is resumed.
key space
sleep 0.6
expect_text "the pause picture is up" pause-up 200x60+220+220 3
check_level "the pad still shows under the pause" pause-up 320x170+45+10 0.15
key space
sleep 0.6
expect_region "resumed, the turn screen is back" pause-resumed "$ROOT/media/back.png" 100x100+500+350 3
click 77 50
sleep 0.3
click 142 50
sleep 0.3
click 207 50
sleep 0.4
expect_text "the call's answer is shown" practice-answer 150x18+100+300 2
check_text "the call line is shown" practice-answer 150x18+40+270
check_text "the coin line is shown" practice-answer 200x18+100+320

# Escape leaves the match for the title screen.
sleep 1.2
key Escape
expect_region "Escape in a match returns to the title" vs-title "$ROOT/media/title4.png" 640x480+0+0 10

# Title -> menu -> VS -> easy: the secret-entry screen.
click 320 240
expect_text "menu again" vs-menu-2 400x20+40+350 5
click 150 195
# The menu's own instructions lie where the difficulty prompt does and
# stay up while the choice sound plays: wait for the backdrop first.
expect_region "the backdrop is up after the menu" difficulty-2-backdrop "$ROOT/media/back.png" 100x100+500+350 15
expect_text "difficulty screen again" difficulty-2 300x20+40+360 10
click 310 135
expect_text "secret entry asks for the player's number" secret-entry 300x18+40+220 5
key Escape
expect_region "Escape in the secret entry returns to the title" vs-title-2 "$ROOT/media/title4.png" 640x480+0+0 10
