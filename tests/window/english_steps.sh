# English steps of the window test (sourced by window_test.sh, on the title
# screen in Japanese): L switches to English and is remembered; the title, a
# tutorial page and a story page are then in English; L switches back.

# The title's picture without its bottom-left corner, where the key is named.
title_region=500x480+140+0

key l
expect_region "L shows the English title" en-title "$ROOT/media/en/title4.png" "$title_region" 5
remembered "L remembers English" "language=en"

# Tutorial page 8: the English game's secret-entry screenshot and Tomine's
# lines in English (they end further left than the Japanese ones).
click 320 240
expect_text "English menu" en-menu 200x20+40+350 5
click 100 60
expect_region "English tutorial page 1 shows the room" en-tutorial-1 "$ROOT/media/wasitu.jpg" 600x300+20+140 10
for _ in 1 2 3 4 5 6 7; do
    sleep 0.3
    click 320 240
done
convert "$ROOT/media/wasitu.jpg" "$ROOT/media/en/キャプチャ5.png" -geometry +20+30 -composite "$OUT/en-page-8-expect.png"
expect_region "English tutorial page 8 shows the English screenshot" en-tutorial-8 "$OUT/en-page-8-expect.png" \
    376x283+20+30 3
# Its lines are the English page as the presenter draws it (docs/scenes/en).
expect_region "English tutorial page 8 shows its English lines" en-tutorial-8 \
    "$ROOT/docs/scenes/en/Tutorial-8.png" 560x80+40+375 3
# The Japanese shot and lines differ from the English ones.
e=$(region_error en-tutorial-8 "$ROOT/media/キャプチャ5.png" 372x279+22+32)
if awk "BEGIN{exit !($e > 0.01)}"; then pass "the English shot is not the Japanese one (error $e)"; else fail "the English shot is not the Japanese one (error $e)"; fi
e=$(region_error en-tutorial-8 "$ROOT/docs/scenes/Tutorial-8.png" 560x80+40+375)
if awk "BEGIN{exit !($e > 0.01)}"; then pass "the English lines are not the Japanese ones (error $e)"; else fail "the English lines are not the Japanese ones (error $e)"; fi
key Escape
expect_region "Escape in the English tutorial returns to the English title" en-tutorial-title \
    "$ROOT/media/en/title4.png" "$title_region" 10

# Story: the host's page with its name and lines, in English.
click 320 240
expect_text "English menu for the story" en-story-menu 200x20+40+350 5
click 150 135
expect_text "the English opening shows its text" en-story-opening 540x50+40+380 10
for page in 2 3 4 5 6; do
    sleep 0.5
    click 320 240
done
expect_text "the English host's page shows the speaker's name" en-story-host 40x18+60+320 5
expect_region "the English host's page shows its English name and lines" en-story-host \
    "$ROOT/docs/scenes/en/SceneOpening-6.png" 560x140+40+310 3
key Escape
expect_region "Escape in the English story returns to the English title" en-story-title \
    "$ROOT/media/en/title4.png" "$title_region" 10

# Back to Japanese for the steps that follow.
key l
expect_region "L again shows the Japanese title" ja-title "$ROOT/media/title4.png" "$title_region" 5
remembered "L remembers Japanese" "language=ja"
