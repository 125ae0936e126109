# Story steps of the window test (sourced by window_test.sh, on the title screen).

# Title -> menu -> Story: the opening's first page, light text in the text box.
click 320 240
expect_text "menu for the story" story-menu 400x20+40+350 5
click 150 135
expect_text "the opening's first page shows its text in the box" story-opening 540x50+40+380 10

# Four more pages of narration, then the host speaks with a name box.
for page in 2 3 4 5 6; do
    sleep 0.5
    click 320 240
done
expect_text "the host's page shows the speaker's name" story-host 40x18+60+320 5
check_text "the host's page shows its lines" story-host 540x50+40+380
expect_region "the host's page is drawn over the table" story-host "$ROOT/media/table.png" 200x150+420+20

# Escape on a page leaves the story for the title screen.
key Escape
expect_region "Escape in a scene returns to the title" story-title "$ROOT/media/title4.png" 640x480+0+0 10
