#!/bin/sh
# Regenerates every sound and music file of the game into media/ from the
# text sources in assets/audio/.
#
#   tools/media/make_audio.sh            build everything
#   tools/media/make_audio.sh title menu build only the named pieces
#
# Music:   ABC (abc2midi) -> MIDI -> fluidsynth with a General MIDI soundfont
#          -> loop seam folded (sox) -> loudness to -16 LUFS -> lame VBR MP3.
# Effects: sox synthesis (seeded with -R, so noise is the same every run).
# Jingles: ABC -> Standard MIDI File, rendered by the build with the game's
#          own renderer, FluidSynth and TimGM6mb at a fixed gain
#          (platform_sdl_fluidsynth.cpp).
#          Their channel volumes balance the two jingles against each other:
#          through the game both come out as loud (RMS) as the match music,
#          peaks a few dB below full scale (checked by the media tests).
#
# Looped pieces: each source names its loop length (% loop-beats: N, counted
# in the Q: beat). The piece is rendered once with its release tail; the tail
# after the loop point is mixed back onto the head, so the wrap sounds like
# the piece playing on. The MP3s keep lame's gapless header, which the game's
# decoder (SDL_mixer over libmpg123) uses to drop encoder delay and padding:
# decoded length equals the loop length to the sample.
#
# Needs: abc2midi, fluidsynth, sox, lame, a C compiler with SDL2 and
# SDL2_mixer (for tools/media/audio_probe.c), and the fluid-soundfont-gm
# package (falls back to TimGM6mb if missing; the files then sound different).
set -eu

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
SRC=$ROOT/assets/audio
OUT=$ROOT/media
SF2=${SF2:-/usr/share/sounds/sf2/FluidR3_GM.sf2}
[ -f "$SF2" ] || SF2=/usr/share/sounds/sf2/TimGM6mb.sf2
TARGET_LUFS=-16
PEAK_CEIL=-1.5
RATE=44100

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$OUT"

PROBE=$TMP/audio_probe
cc -O2 -o "$PROBE" "$ROOT/tools/media/audio_probe.c" \
    $(sdl2-config --cflags --libs) -lSDL2_mixer -lm

# source  output                          how
PIECES='title    ブラックチックアドベンチャー.mp3 loop
menu     草原の民.mp3                   loop
vs       nv36.mp3                       once
round1   battle30.mp3                   loop
round2   battle37.mp3                   loop
final    battle36.mp3                   loop
extra    boss08.mp3                     loop
scene    鞄と少年.mp3                   loop
ending   v05.mp3                        loop
tutorial theme01.mp3                    loop'

selected() { # name, then the command line's names
    n=$1; shift
    [ $# -eq 0 ] && return 0
    for w in "$@"; do [ "$w" = "$n" ] && return 0; done
    return 1
}

encode() { # wav mp3
    lame --quiet --noreplaygain -V 4 -q 2 --resample 44.1 "$1" "$2"
}

# Scale a WAV to the target loudness; if that would push the peak past the
# ceiling, a soft knee limiter on the loudest moments keeps it below.
level() { # in out
    read -r lufs peak <<LEVELS
$("$PROBE" -q "$1")
LEVELS
    gain=$(awk -v t=$TARGET_LUFS -v l="$lufs" 'BEGIN { printf "%.2f", t - l }')
    over=$(awk -v p="$peak" -v g="$gain" -v c=$PEAK_CEIL 'BEGIN { print (p + g > c) ? 1 : 0 }')
    if [ "$over" = 1 ]; then
        sox -V1 -R "$1" -b 16 "$2" gain "$gain" \
            compand 0.002,0.15 6:-8,-8,-2.5,-2.5 0 -90 0.004 gain -n $PEAK_CEIL
    else
        sox -V1 -R "$1" -b 16 "$2" gain "$gain"
    fi
}

music() { # name output how
    abc=$SRC/$1.abc
    abc2midi "$abc" -o "$TMP/$1.mid" -silent >/dev/null
    fluidsynth -ni -q -F "$TMP/$1.raw.wav" -O float -r $RATE "$SF2" "$TMP/$1.mid" >/dev/null
    if [ "$3" = loop ]; then
        beats=$(sed -n 's/^% *loop-beats: *\([0-9]*\).*/\1/p' "$abc")
        bpm=$(sed -n 's/^Q: *[0-9]*\/[0-9]*= *\([0-9]*\).*/\1/p' "$abc" | head -n 1)
        # abc2midi stores the tempo as whole microseconds per beat
        n=$(awk -v b="$beats" -v q="$bpm" -v r=$RATE 'BEGIN { printf "%d", b * int(60000000 / q) / 1000000 * r + 0.5 }')
        sox -V1 "$TMP/$1.raw.wav" "$TMP/$1.head.wav" trim 0 "${n}s"
        sox -V1 "$TMP/$1.raw.wav" "$TMP/$1.tail.wav" trim "${n}s"
        sox -V1 -m -v 1 "$TMP/$1.head.wav" -v 1 "$TMP/$1.tail.wav" "$TMP/$1.full.wav" trim 0 "${n}s"
    else
        # played once: end on the final chord's natural decay
        sox -V1 "$TMP/$1.raw.wav" "$TMP/$1.full.wav" reverse silence 1 0.01 -70d reverse
    fi
    level "$TMP/$1.full.wav" "$TMP/$1.wav"
    encode "$TMP/$1.wav" "$OUT/$2"
}

jingle() { # name output
    abc2midi "$SRC/$1.abc" -o "$OUT/$2" -silent >/dev/null
}

effect() { # name output
    sh "$SRC/$1.sox.sh" "$TMP" "$TMP/$1.wav"
    encode "$TMP/$1.wav" "$OUT/$2"
}

echo "$PIECES" | while read -r name file how; do
    if selected "$name" "$@"; then
        echo "music  $name -> media/$file"
        music "$name" "$file" "$how"
    fi
done
if selected win "$@"; then echo "jingle win -> media/win.mid"; jingle win win.mid; fi
if selected lose "$@"; then echo "jingle lose -> media/lose.mid"; jingle lose lose.mid; fi
if selected click "$@"; then echo "effect click -> media/button68.mp3"; effect click button68.mp3; fi
if selected cutin "$@"; then echo "effect cutin -> media/el-sound03.mp3"; effect cutin el-sound03.mp3; fi

cd "$OUT"
"$PROBE" ブラックチックアドベンチャー.mp3 草原の民.mp3 nv36.mp3 battle30.mp3 battle37.mp3 \
    battle36.mp3 boss08.mp3 鞄と少年.mp3 v05.mp3 theme01.mp3 button68.mp3 el-sound03.mp3 2>/dev/null || true
