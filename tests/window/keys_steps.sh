# Keyboard steps of the window test (sourced by window_test.sh, on the title
# screen): a practice call made with keys only, then F11 and M.

key Return
expect_text "Enter leads from the title to the menu" keys-menu 400x20+40+350 5
key 3
# The menu's own instructions lie where the difficulty prompt does and
# stay up while the choice sound plays: wait for the backdrop first.
expect_region "the backdrop is up after the menu" keys-difficulty-backdrop "$ROOT/media/back.png" 100x100+500+350 15
expect_text "3 in the menu chooses VS mode" keys-difficulty 300x20+40+360 10
key 1
expect_region "1 chooses practice" keys-turn "$ROOT/media/back.png" 100x100+500+350 5
sleep 0.5
for digit in 4 5 6; do key "$digit"; sleep 0.3; done
sleep 0.2
expect_text "a call typed on the keys is answered" keys-answer 150x18+100+300 2
sleep 1.2
key Escape
expect_region "Escape leaves the keyboard match" keys-title "$ROOT/media/title4.png" 640x480+0+0 10

# F11 and M are remembered at once in the settings file. (Under Xvfb there is
# no window manager to make the window fill the screen, so only the choice is
# checked here; the platform tests check the switch itself.)
settings="$XDG_CONFIG_HOME/keldrum/settings"
remembered() {  # label line
    for _ in $(seq 8); do grep -qx "$2" "$settings" 2>/dev/null && break; sleep 0.25; done
    if grep -qx "$2" "$settings" 2>/dev/null; then pass "$1"; else fail "$1 ($(tr '\n' ' ' <"$settings" 2>/dev/null))"; fi
}
key m
remembered "M mutes and remembers it" "mute=1"
# While muted, a crossed-out speaker sits in the top right corner.
mark=30x22+604+6
for _ in $(seq 8); do
    shot keys-muted
    e=$(region_error keys-muted "$ROOT/media/title4.png" "$mark")
    awk "BEGIN{exit !($e > 0.15)}" && break
    sleep 0.25
done
if awk "BEGIN{exit !($e > 0.15)}"; then pass "the muted mark shows in the corner (error $e)"; else fail "no muted mark in the corner (error $e)"; fi
key m
remembered "M again unmutes" "mute=0"
expect_region "the mark goes with the sound back" keys-unmuted "$ROOT/media/title4.png" "$mark" 3
key F11
remembered "F11 switches to full screen and remembers it" "fullscreen=1"
sleep 0.5
key F11
remembered "F11 again returns to the window" "fullscreen=0"
sleep 0.5
