#!/bin/sh
# Choice sound: a soft wooden tick under a two-note chime (E6, then E7), 0.4 s.
# usage: click.sox.sh workdir out.wav
set -eu
T=$1; OUT=$2
S="sox -V1 -R -n -r 44100 -c 1 -b 16"
$S "$T/c_tick.wav" synth 0.03 pinknoise highpass 1800 fade l 0 0.03 0.028 gain -14
$S "$T/c_low.wav"  synth 0.36 sine 1318.5 fade l 0.003 0.36 0.34 gain -6
$S "$T/c_high.wav" synth 0.30 sine 2637.0 fade l 0.003 0.30 0.29 pad 0.06 gain -10
sox -V1 -R -m "$T/c_tick.wav" "$T/c_low.wav" "$T/c_high.wav" -c 2 "$T/c_mix.wav"
sox -V1 -R "$T/c_mix.wav" -b 16 "$OUT" pad 0 0.2 reverb 25 50 60 100 0 trim 0 0.42 fade t 0 0.42 0.08 gain -n -6
