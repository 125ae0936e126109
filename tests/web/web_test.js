// The browser stage of tools/run-tests: the web build (dist/web) served from
// a local server and played in Debian's Chromium, headless, through the
// DevTools protocol (puppeteer-core). Usage:
//   node tests/web/web_test.js dist/web [screenshot folder]
// The page is played as a player meets it: the title, English with L, the
// records (empty), the menu, a practice match called with keys to its
// result, its review, the day's daily match won in one call (its share
// text on the clipboard), the records again; then a reload, which must
// find the language and the matches kept in the browser's storage and
// fetch nothing again, and a tap for a click; the tutorial, the story, the
// pause, mute and full screen. Last, a browser that refuses
// the game its storage: the game plays and says once that nothing is kept.
// Screenshots of every screen are kept for a person to look at.
// The daily number of the day is worked out by the Linux build's simulator
// (KELDRUM_SIM, else build/keldrum-sim).
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');
const { serve } = require('./static_server');

const SITE = path.resolve(process.argv[2] || 'dist/web');
const OUT = path.resolve(process.argv[3] || 'build-web/web-test');
const CHROMIUM = process.env.KELDRUM_CHROMIUM || '/usr/bin/chromium';
const SIM = process.env.KELDRUM_SIM || path.resolve(__dirname, '../../build/keldrum-sim');
fs.rmSync(OUT, { recursive: true, force: true });
fs.mkdirSync(OUT, { recursive: true });

let passed = 0, failed = 0;
function check(label, ok, detail) {
    if (ok) passed++; else failed++;
    console.log(`${ok ? 'ok  ' : 'FAIL'} - ${label}${detail ? ` (${detail})` : ''}`);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Compares a region of a screenshot with the same region of a picture of
// the site (drawn at 0,0), or counts its light pixels, in the page itself.
async function measure(page, shot, how) {
    return page.evaluate(async (shotData, how) => {
        const load = (source) => new Promise((resolve, reject) => {
            const image = new Image();
            image.onload = () => resolve(image);
            image.onerror = reject;
            image.src = source;
        });
        const pixels = (image, r) => {
            const canvas = new OffscreenCanvas(640, 480);
            const context = canvas.getContext('2d');
            context.drawImage(image, 0, 0);
            return context.getImageData(r[0], r[1], r[2], r[3]).data;
        };
        const r = how.region;
        const seen = pixels(await load('data:image/png;base64,' + shotData), r);
        if (how.light) {
            let light = 0;
            for (let i = 0; i < seen.length; i += 4) if (seen[i] + seen[i + 1] + seen[i + 2] > 3 * 180) light++;
            return light / (seen.length / 4);
        }
        const other = how.picture ? pixels(await load(how.picture), r) : how.pixels;
        let sum = 0;
        for (let i = 0; i < seen.length; i += 4)
            sum += Math.abs(seen[i] - other[i]) + Math.abs(seen[i + 1] - other[i + 1]) + Math.abs(seen[i + 2] - other[i + 2]);
        return sum / (3 * 255 * (seen.length / 4));
    }, shot, how);
}

// A region of a screenshot as its RGBA bytes, to compare later shots with.
function regionPixels(page, shot, region) {
    return page.evaluate(async (data, r) => {
        const image = new Image();
        await new Promise((resolve) => { image.onload = resolve; image.src = 'data:image/png;base64,' + data; });
        const canvas = new OffscreenCanvas(640, 480);
        canvas.getContext('2d').drawImage(image, 0, 0);
        return Array.from(canvas.getContext('2d').getImageData(r[0], r[1], r[2], r[3]).data);
    }, shot, region);
}

async function main() {
    const server = await serve(SITE);
    const site = `http://127.0.0.1:${server.address().port}/`;
    // Root in CI: Chromium's sandbox needs a user of its own.
    const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true,
        args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'] });
    await browser.defaultBrowserContext().overridePermissions(site, ['clipboard-read', 'clipboard-sanitized-write']);
    const page = await browser.newPage();
    // The picture's 640 x 480 and the strip under it for the page's button;
    // a screen that takes touches too.
    await page.setViewport({ width: 640, height: 480 + 36, hasTouch: true });
    // A browser whose first language is Japanese (headless Chromium's own is English).
    await page.evaluateOnNewDocument(() => {
        Object.defineProperty(navigator, 'languages', { get: () => ['ja-JP', 'ja'] });
        Object.defineProperty(navigator, 'language', { get: () => 'ja-JP' });
    });
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    page.on('console', (message) => { if (/Aborted|exception/i.test(message.text())) problems.push(message.text()); });
    let shots = 0;
    const shoot = async (name, on = page) => {
        const data = await on.screenshot({ encoding: 'base64' });
        fs.writeFileSync(path.join(OUT, `${String(++shots).padStart(2, '0')}-${name}.png`), Buffer.from(data, 'base64'));
        return data;
    };
    // Waits until the screen shows what `how` asks for (a picture's region
    // within `limit`, or light pixels over it); the last shot is kept.
    const expect = async (label, name, how, seconds = 15, on = page) => {
        const end = Date.now() + seconds * 1000;
        let value, shot;
        do {
            shot = await shoot(name, on);
            value = await measure(on, shot, how);
            const ok = how.light ? value > how.light : how.differs ? value > how.differs : value < (how.limit || 0.08);
            if (ok) {
                check(label, true, value.toFixed(3));
                return shot;
            }
            fs.unlinkSync(path.join(OUT, `${String(shots--).padStart(2, '0')}-${name}.png`));
            await sleep(250);
        } while (Date.now() < end);
        await shoot(name, on);
        check(label, false, `last ${value.toFixed(3)}`);
        return shot;
    };
    const key = async (name) => { await page.keyboard.press(name); await sleep(120); };
    const click = async (x, y) => { await page.mouse.click(x, y, { delay: 80 }); await sleep(120); };

    // The title's start button carries its language's words.
    const title = { picture: 'media/title4.png', region: [180, 410, 400, 60], limit: 0.02 };
    const englishTitle = { picture: 'media/en/title4.png', region: [180, 410, 400, 60], limit: 0.02 };
    const menuText = { light: 0.01, region: [40, 350, 400, 20] };
    const records = { picture: 'media/sheet.png', region: [560, 380, 40, 40] };
    const backdrop = { picture: 'media/back.png', region: [500, 350, 100, 100] };

    // The page, from a cold start, in Japanese (the browser's language).
    const started = Date.now();
    await page.goto(site);
    await expect('the title is shown in Japanese', 'title', title, 30);
    console.log(`# title after ${((Date.now() - started) / 1000).toFixed(1)} s`);
    check('the window title is the game\'s', (await page.title()) === 'Keldrum', await page.title());

    // L switches to English (and is remembered); the records are empty.
    await key('l');
    await expect('L shows the English title', 'title-en', englishTitle);
    await click(320, 240);
    await expect('a click leads to the menu', 'menu', menuText);
    await key('r');
    await expect('R opens the records', 'records-empty', records, 30);
    const emptyRecords = await shoot('records-empty-figures');
    await key('Escape');
    await expect('Escape goes back to the menu', 'menu-again', menuText);

    // VS at practice, by clicks: the menu's VS button, then practice.
    await click(150, 195);
    await expect('the VS choice leads to the difficulty screen', 'difficulty', backdrop, 20);
    await sleep(500);
    await click(310, 75);
    await expect('practice shows the number pad', 'practice', backdrop);
    await sleep(500);
    // Calls by keys, typed ahead as a player may: at most 21 (the draw), the
    // rest of a won match's keys are dropped by the result screen.
    const calls = ['012', '345', '678', '901', '234', '567', '890', '123', '456', '789', '102', '354', '687',
        '910', '243', '576', '809', '132', '465', '798', '021'];
    const result = { region: [170, 60, 300, 200], limit: 0.12 };
    let outcome = null;
    for (const call of calls) {
        for (const digit of call) await key(digit);
        await page.keyboard.down('Control');
        await sleep(700);
        await page.keyboard.up('Control');
        const shot = await page.screenshot({ encoding: 'base64' });
        for (const name of ['youwin', 'youlose', 'draw']) {
            if (await measure(page, shot, { ...result, picture: `media/en/${name}.png` }) < result.limit) outcome = name;
        }
        if (outcome) break;
    }
    await expect(`the practice match ends on its result screen (${outcome})`, 'result',
        { ...result, picture: `media/en/${outcome || 'draw'}.png` }, 20);
    await key('v');
    await expect('V opens the review', 'review', { picture: 'media/sheet.png', region: [400, 300, 200, 60] });
    await key('Enter');
    await sleep(600);
    await shoot('result-again');
    await key('Enter');
    await expect('the result screen leads to the title', 'title-after-match', englishTitle, 20);

    // The day's daily match (key 5 on the difficulty screen): a number of
    // our own, then the day's number wins in one call, and the share text
    // goes to the clipboard.
    const day = await page.evaluate(() => {
        const d = new Date();
        return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
    });
    const number = execFileSync(SIM, ['--daily-number', day], { encoding: 'utf8' }).trim();
    await click(320, 240);
    await expect('the menu before the daily match', 'daily-menu', menuText);
    await click(150, 195);
    await expect('the difficulty screen before the daily match', 'daily-difficulty', backdrop, 20);
    await sleep(500);
    await key('5');
    await sleep(800);
    for (const digit of '987') await key(digit);
    await sleep(1500);
    for (const digit of number) await key(digit);
    await expect('the daily number is found in one call', 'daily-won',
        { ...result, picture: 'media/en/youwin.png' }, 20);
    const copied = await page.evaluate(() => navigator.clipboard.readText()).catch((error) => `(${error})`);
    check('the daily\'s share text is on the clipboard', copied.includes(day), JSON.stringify(copied.slice(0, 60)));
    await key('Enter');
    await expect('the daily\'s result screen leads to the title', 'daily-title', englishTitle, 20);

    // The records now hold the matches.
    await click(320, 240);
    await expect('the menu once more', 'menu-3', menuText);
    await key('r');
    await expect('the records once more', 'records-played', records, 30);
    const figures = { region: [176, 72, 440, 46] };
    const played = await shoot('records-played-figures');
    const emptyPixels = await regionPixels(page, emptyRecords, figures.region);
    const changed = await measure(page, played, { ...figures, pixels: emptyPixels });
    check('the records show the match played', changed > 0.002, changed.toFixed(4));
    await key('Escape');
    await sleep(800);  // the storage takes the files before the next screen

    // A reload: the language and the records come back from the browser's
    // storage, and the browser's cache holds every file fetched before.
    const fetched = [];
    const onResponse = (response) => fetched.push(response);
    page.on('response', onResponse);
    await page.reload();
    await expect('after a reload the title is in English (remembered)', 'reload-title', englishTitle, 30);
    page.off('response', onResponse);
    const again = fetched.filter((r) => /\/(keldrum\.(js|wasm)|media\/.*)$/.test(r.url()) && !r.fromCache() && r.status() !== 304);
    check('the reload takes the program and the media from the browser\'s cache',
        fetched.length > 0 && again.length === 0, `${fetched.length} responses, fetched again: ${again.slice(0, 3).map((r) => r.url()).join(' ')}`);
    // A tap stands for a click.
    await page.touchscreen.tap(320, 240);
    await expect('a tap on the title leads to the menu', 'reload-menu', menuText);
    await key('r');
    await expect('the records after the reload', 'reload-records', records, 30);
    const reloaded = await shoot('reload-records-figures');
    const playedPixels = await regionPixels(page, played, figures.region);
    const kept = await measure(page, reloaded, { ...figures, pixels: playedPixels });
    check('the matches are still in the records after the reload', kept < 0.002, kept.toFixed(4));

    // The rest of what a player meets: the tutorial's first page, the
    // story's opening, the pause in a match, mute and full screen.
    await key('Escape');
    await expect('Escape leaves the records for the menu', 'whole-menu', menuText);
    await click(100, 60);
    await expect('the tutorial opens on its first page', 'tutorial',
        { picture: 'media/wasitu.jpg', region: [20, 140, 600, 300] }, 20);
    await key('Escape');
    await expect('Escape in the tutorial returns to the title', 'tutorial-title', englishTitle, 20);
    await click(320, 240);
    await expect('the menu before the story', 'story-menu', menuText);
    await click(150, 135);
    await expect('the story opens on its first page', 'story', { picture: 'media/back.png', region: [0, 0, 640, 340] }, 30);
    await expect('the story\'s first page has its text in the box', 'story-text', { light: 0.01, region: [40, 380, 540, 50] });
    await key('Escape');
    await expect('Escape in the story returns to the title', 'story-title', englishTitle, 20);
    await click(320, 240);
    await expect('the menu before the paused match', 'pause-menu', menuText);
    await click(150, 195);
    await expect('the difficulty screen before the paused match', 'pause-difficulty', backdrop, 20);
    await sleep(500);
    await click(310, 75);
    await expect('practice before the pause', 'pause-practice', backdrop);
    await sleep(500);
    await key('Space');
    await expect('the space bar pauses the match', 'paused', { light: 0.01, region: [220, 220, 200, 60] }, 5);
    await key('Space');
    await expect('the space bar again resumes it', 'resumed', backdrop, 5);
    await key('Escape');
    await expect('Escape leaves the paused match', 'pause-title', englishTitle, 20);
    const corner = { picture: 'media/en/title4.png', region: [604, 6, 30, 22] };
    await key('m');
    await expect('M shows the muted mark in the corner', 'muted', { ...corner, differs: 0.15 }, 5);
    await key('m');
    await expect('M again takes the mark away', 'unmuted', corner, 5);
    await page.click('#fullscreen');
    await sleep(800);
    check('the page\'s button puts the game in full screen',
        await page.evaluate(() => document.fullscreenElement !== null));
    await page.evaluate(() => document.exitFullscreen());
    await sleep(500);

    // A browser that refuses the game its storage (as some private windows
    // do): the page says so once, and the game plays all the same.
    await page.close();
    const refused = await (await browser.createBrowserContext()).newPage();
    await refused.setViewport({ width: 640, height: 480 + 36 });
    refused.on('pageerror', (error) => problems.push(error.message));
    await refused.evaluateOnNewDocument(() => {
        Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('refused', 'SecurityError'); } });
        // How often the page's note comes up.
        window.keldrumNotes = 0;
        new MutationObserver((changes) => {
            for (const change of changes) if (change.target.id === 'note' && !change.target.hidden) window.keldrumNotes++;
        }).observe(document, { subtree: true, attributes: true, attributeFilter: ['hidden'] });
    });
    await refused.goto(site + '?lang=en');
    await expect('without storage the title is shown', 'refused-title', englishTitle, 30, refused);
    await sleep(300);
    await refused.mouse.click(320, 240, { delay: 80 });
    await expect('without storage a click leads to the menu', 'refused-menu', menuText, 15, refused);
    // The records open from the history the game made in memory; the note does not come again.
    await refused.keyboard.press('r');
    await expect('without storage the records open', 'refused-records', records, 30, refused);
    const note = await refused.evaluate(() => [window.keldrumNotes, document.getElementById('note').textContent]);
    check('the page says once that nothing will be kept', note[0] === 1 && /nothing will be kept/.test(note[1]),
        `${note[0]} times: ${note[1]}`);

    check('the page ran without errors', problems.length === 0, problems.slice(0, 3).join(' | '));
    await browser.close();
    server.close();
}

main().catch((error) => {
    console.log(`FAIL - the browser test stopped: ${error.stack || error}`);
    failed++;
}).finally(() => {
    console.log(`web-test: ${passed} passed, ${failed} failed`);
    console.log(`${passed} passed, ${failed} failed`);
    process.exit(failed === 0 && passed > 0 ? 0 : 1);
});
