/* audio_probe: decode sound files the way the game does (SDL_mixer chunks,
 * 44.1 kHz stereo 16-bit) and print what matters for the game's audio:
 * length, integrated loudness (ITU-R BS.1770 K-weighted, gated), sample peak,
 * the level of the first and last 50 ms, and the size of the jump at the
 * loop point compared with ordinary sample-to-sample steps.
 *
 *   audio_probe file...             one line per file
 *   audio_probe -q file             print only the integrated loudness and peak (dB)
 *
 * Build: cc -O2 -o audio_probe audio_probe.c $(sdl2-config --cflags --libs) -lSDL2_mixer -lm
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Opens the mixer on a dummy device, then takes the named files one at a time through decoding,
   measuring and printing. SDL_mixer has to be open before the first load, because it converts
   chunks to the format it was opened with, and the measuring code relies on interleaved left and
   right samples. Loudness comes from two filters run in series on each channel, then summed and
   gated in blocks, while peak and edge levels use the unfiltered samples. A level of -99 stands
   for silence or nothing measurable. */
#define RATE 44100

/* Coefficients are already divided by a0. z1 and z2 carry the filter's memory between samples, so
   one instance serves one channel, fed in order. */
typedef struct { double b0, b1, b2, a1, a2, z1, z2; } Biquad;

static double biquad_run(Biquad *f, double x)
{
    double y = f->b0 * x + f->z1;
    f->z1 = f->b1 * x - f->a1 * y + f->z2;
    f->z2 = f->b2 * x - f->a2 * y;
    return y;
}

/* Works out both filters for the sample rate fs and clears their memory, so a call also starts a
   fresh signal. */
static void k_weighting(Biquad *shelf, Biquad *hp, double fs)
{
    double G = 3.999843853973347, f0 = 1681.974450955533, Q = 0.7071752369554196;
    double A = pow(10.0, G / 40.0), w0 = 2.0 * M_PI * f0 / fs, al = sin(w0) / (2.0 * Q);
    double c = cos(w0), sa = sqrt(A);
    double a0 = (A + 1) - (A - 1) * c + 2 * sa * al;
    memset(shelf, 0, sizeof *shelf);
    shelf->b0 = A * ((A + 1) + (A - 1) * c + 2 * sa * al) / a0;
    shelf->b1 = -2 * A * ((A - 1) + (A + 1) * c) / a0;
    shelf->b2 = A * ((A + 1) + (A - 1) * c - 2 * sa * al) / a0;
    shelf->a1 = 2 * ((A - 1) - (A + 1) * c) / a0;
    shelf->a2 = ((A + 1) - (A - 1) * c - 2 * sa * al) / a0;
    /* The variables are reused from here for the high-pass, so the shelf's coefficients must be
       finished first. */
    f0 = 38.13547087602444; Q = 0.5003270373238773;
    w0 = 2.0 * M_PI * f0 / fs; al = sin(w0) / (2.0 * Q); c = cos(w0);
    a0 = 1 + al;
    memset(hp, 0, sizeof *hp);
    hp->b0 = (1 + c) / 2 / a0; hp->b1 = -(1 + c) / a0; hp->b2 = (1 + c) / 2 / a0;
    hp->a1 = -2 * c / a0; hp->a2 = (1 - al) / a0;
}

static double integrated_lufs(const Sint16 *s, long frames)
{
    /* Blocks are four 100 ms steps long and start one step apart. One second is 44100 / 4410 = 10
       steps, giving 7 blocks; fewer than 4 steps give none, and frames after the last whole step
       are ignored. */
    long step = RATE / 10, block = 4 * step, nsteps = frames / step, i, ch, n;
    double *sq = calloc((size_t)nsteps + 1, sizeof(double)), *blk;
    long nblk = nsteps >= 4 ? nsteps - 3 : 0, kept = 0;
    double sum = 0, gate;
    (void)block;
    for (ch = 0; ch < 2; ch++) {
        Biquad sh, hp;
        k_weighting(&sh, &hp, RATE);
        for (i = 0; i < nsteps * step; i++) {
            double y = biquad_run(&hp, biquad_run(&sh, s[2 * i + ch] / 32768.0));
            /* Both channels add into the same step, so a block's value is the sum of the two
               channels' mean squares. */
            sq[i / step] += y * y;
        }
    }
    blk = calloc((size_t)nblk + 1, sizeof(double));
    for (n = 0; n < nblk; n++)
        blk[n] = (sq[n] + sq[n + 1] + sq[n + 2] + sq[n + 3]) / (4.0 * step);
    for (n = 0; n < nblk; n++)
        if (-0.691 + 10 * log10(blk[n] + 1e-20) > -70) { sum += blk[n]; kept++; }
    if (kept == 0) { free(sq); free(blk); return -99; }
    /* The relative gate lies 10 below the loudness of the blocks that passed -70. A mean of -65
       puts it at -75, which is why the second pass tests -70 again. */
    gate = -0.691 + 10 * log10(sum / kept) - 10;
    sum = 0; kept = 0;
    for (n = 0; n < nblk; n++)
        if (-0.691 + 10 * log10(blk[n] + 1e-20) > gate && -0.691 + 10 * log10(blk[n] + 1e-20) > -70) {
            sum += blk[n]; kept++;
        }
    free(sq); free(blk);
    return kept ? -0.691 + 10 * log10(sum / kept) : -99;
}

static double db(double v) { return v > 0 ? 20 * log10(v) : -99; }

/* from and count are in frames, two samples each; both channels are averaged together. */
static double rms(const Sint16 *s, long from, long count)
{
    double acc = 0; long i;
    if (count <= 0) return 0;
    for (i = from * 2; i < (from + count) * 2; i++) acc += (s[i] / 32768.0) * (s[i] / 32768.0);
    return sqrt(acc / (count * 2));
}

static int cmp_double(const void *a, const void *b)
{
    double x = *(const double *)a, y = *(const double *)b;
    return x < y ? -1 : x > y;
}

int main(int argc, char **argv)
{
    int quiet = 0, a;
    /* Dropping the option leaves the first file at argv[1] in both modes. */
    if (argc > 1 && strcmp(argv[1], "-q") == 0) { quiet = 1; argv++; argc--; }
    if (argc < 2) { fprintf(stderr, "usage: audio_probe [-q] file...\n"); return 2; }
    /* Must precede SDL_Init, which picks the driver; no sound card is needed. */
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0) { fprintf(stderr, "SDL_Init: %s\n", SDL_GetError()); return 1; }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_MID);
    if (Mix_OpenAudio(RATE, AUDIO_S16SYS, 2, 1024) != 0) { fprintf(stderr, "Mix_OpenAudio: %s\n", Mix_GetError()); return 1; }
    if (!quiet)
        printf("%-34s %8s %7s %7s %7s %7s %9s\n", "file", "seconds", "LUFS", "peakdB", "head", "tail", "loopjump");
    for (a = 1; a < argc; a++) {
        Mix_Chunk *c = Mix_LoadWAV(argv[a]);
        const Sint16 *s; long frames, w = RATE / 20, i, k;
        double lufs, peak = 0, jump, steps[2000], med;
        if (!c) { printf("%-34s cannot decode: %s\n", argv[a], Mix_GetError()); continue; }
        /* alen is in bytes, and a stereo 16-bit frame takes 4. */
        s = (const Sint16 *)c->abuf; frames = (long)c->alen / 4;
        for (i = 0; i < frames * 2; i++) { double v = fabs(s[i] / 32768.0); if (v > peak) peak = v; }
        lufs = integrated_lufs(s, frames);
        if (quiet) { printf("%.2f %.2f\n", lufs, db(peak)); Mix_FreeChunk(c); continue; }
        /* wrap step: last frame to first frame, against typical steps near the ends */
        jump = fmax(fabs((double)s[0] - s[2 * frames - 2]), fabs((double)s[1] - s[2 * frames - 1]));
        for (k = 0, i = frames - 1000; i < frames - 1 && k < 1000; i++, k++)
            steps[k] = fabs((double)s[2 * i + 2] - s[2 * i]);
        for (i = 0; i < 999 && k < 1998; i++, k++) steps[k] = fabs((double)s[2 * i + 2] - s[2 * i]);
        qsort(steps, (size_t)k, sizeof(double), cmp_double);
        /* After sorting, this picks the 99th percentile, not the middle: with 1998 steps, index
           1978. */
        med = steps[k * 99 / 100];
        printf("%-34s %8.3f %7.2f %7.2f %7.1f %7.1f %5.0f/%-4.0f\n", argv[a], (double)frames / RATE, lufs,
               db(peak), db(rms(s, 0, w)), db(rms(s, frames - w, w)), jump, med);
        Mix_FreeChunk(c);
    }
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
