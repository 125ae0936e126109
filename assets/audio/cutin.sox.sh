#!/bin/sh
# Special-command cut-in: a rising whoosh that lands on a low hit, with a
# sparkling arpeggio (C7 E7 G7 C8) over it. About 1.1 s.
# usage: cutin.sox.sh workdir out.wav
set -eu
T=$1; OUT=$2
S="sox -V1 -R -n -r 44100 -c 1 -b 16"
$S "$T/w_noise.wav" synth 0.55 pinknoise highpass 300 lowpass 7000 fade q 0.42 0.55 0.12 gain -8
$S "$T/w_rise.wav"  synth 0.50 sine 220/1760 fade q 0.38 0.50 0.10 gain -16
$S "$T/w_hit.wav"   synth 0.55 sine 90/45 fade l 0.002 0.55 0.5 pad 0.45 gain -4
$S "$T/w_s1.wav"    synth 0.40 sine 2093.0 fade l 0.002 0.40 0.38 pad 0.45 gain -14
$S "$T/w_s2.wav"    synth 0.40 sine 2637.0 fade l 0.002 0.40 0.38 pad 0.52 gain -15
$S "$T/w_s3.wav"    synth 0.40 sine 3136.0 fade l 0.002 0.40 0.38 pad 0.59 gain -16
$S "$T/w_s4.wav"    synth 0.45 sine 4186.0 fade l 0.002 0.45 0.43 pad 0.66 gain -17
sox -V1 -R -m "$T/w_noise.wav" "$T/w_rise.wav" "$T/w_hit.wav" "$T/w_s1.wav" "$T/w_s2.wav" \
    "$T/w_s3.wav" "$T/w_s4.wav" -c 2 "$T/w_mix.wav"
sox -V1 -R "$T/w_mix.wav" -b 16 "$OUT" pad 0 0.3 flanger 0 2 0 71 0.5 sine 25 lin \
    reverb 40 50 80 100 10 trim 0 1.15 fade t 0 1.15 0.3 gain -n -4
