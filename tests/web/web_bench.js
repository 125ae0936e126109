// The web figures of tools/bench: dist/web served on localhost and loaded
// cold in Debian's headless Chromium, its network held to 20 Mbit/s down
// with 40 ms of latency. Per load: the time from navigation to the title on
// screen, the bytes transferred by then, and all the bytes of the folder.
// Then, as many times, the renderer process's memory through a practice
// match beside a blank page's, and on the way the game's answers to the
// title's click, the first VS click and the first call, timed as tools/bench
// times the desktop's: from the press to the present of the frame that
// shows the answer, both from the game's own log. Those clicks come once
// every batch has arrived, so that they time the game's frames, not the
// network. Medians of the loads and of the matches. Usage:
//   node tests/web/web_bench.js dist/web [loads]
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');
const { serve } = require('./static_server');

const SITE = path.resolve(process.argv[2] || 'dist/web');
const LOADS = Number(process.argv[3] || 3);
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function folderBytes(folder) {
    let total = 0;
    for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
        const full = path.join(folder, entry.name);
        total += entry.isDirectory() ? folderBytes(full) : fs.statSync(full).size;
    }
    return total;
}

// The resident memory of the renderer processes of the browser (its
// children whose command line names the renderer), in MB.
function rendererMegabytes(browser) {
    const root = browser.process().pid;
    const lines = execFileSync('ps', ['-eo', 'pid,ppid,rss,args'], { encoding: 'utf8' }).split('\n').slice(1);
    const children = new Map();
    for (const line of lines) {
        const [pid, ppid, rss, ...args] = line.trim().split(/\s+/);
        if (pid) children.set(Number(pid), { ppid: Number(ppid), rss: Number(rss), args: args.join(' ') });
    }
    let total = 0;
    for (const [pid, info] of children) {
        let up = info.ppid;
        while (up && up !== root && children.has(up)) up = children.get(up).ppid;
        if (up === root && pid !== root && /--type=renderer/.test(info.args)) total += info.rss;
    }
    return total / 1024;
}

async function launch() {
    return puppeteer.launch({ executablePath: process.env.KELDRUM_CHROMIUM || '/usr/bin/chromium', headless: true,
        args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'] });
}

// The title is on screen once the page's picture shows the title's start
// button as media/en/title4.png (the browser's language is English) has it.
// The picture is read here, not fetched, so the bench's own look adds
// nothing to the bytes the page transfers.
const TITLE = 'data:image/png;base64,' + fs.readFileSync(path.join(SITE, 'media/en/title4.png')).toString('base64');
async function titleShown(page) {
    const shot = await page.screenshot({ encoding: 'base64', clip: { x: 180, y: 410, width: 400, height: 60 } });
    return page.evaluate(async (data, title) => {
        const load = (source) => new Promise((resolve) => { const i = new Image(); i.onload = () => resolve(i); i.src = source; });
        const c = new OffscreenCanvas(640, 480).getContext('2d');
        c.drawImage(await load('data:image/png;base64,' + data), 0, 0);
        const seen = c.getImageData(0, 0, 400, 60).data;
        const want = new OffscreenCanvas(640, 480).getContext('2d');
        want.drawImage(await load(title), 0, 0);
        const other = want.getImageData(180, 410, 400, 60).data;
        let sum = 0;
        for (let i = 0; i < seen.length; i += 4) sum += Math.abs(seen[i] - other[i]) + Math.abs(seen[i + 1] - other[i + 1]);
        return sum / (2 * 255 * (seen.length / 4)) < 0.02;
    }, shot, TITLE).catch(() => false);
}

async function coldLoad(site) {
    const browser = await launch();
    const page = await browser.newPage();
    await page.setViewport({ width: 640, height: 480 + 36 });  // the picture and the strip under it
    const cdp = await page.target().createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 40,
        downloadThroughput: 20e6 / 8, uploadThroughput: 20e6 / 8 });
    let bytes = 0;
    cdp.on('Network.dataReceived', (event) => { bytes += event.encodedDataLength || event.dataLength; });
    const started = Date.now();
    await page.goto(site, { waitUntil: 'domcontentloaded' });
    let seen = null, seenBytes = 0;
    while (Date.now() - started < 60000) {
        if (await titleShown(page)) {
            seen = (Date.now() - started) / 1000;
            seenBytes = bytes;
            break;
        }
        await sleep(20);
    }
    // The screenshots lag the picture by their own time: the title's first
    // frame, as the game marks it on the page's timeline, gives the time,
    // and the bytes of what had come in whole by then (headers included).
    const marked = seen === null ? null : await page.evaluate(() => {
        const mark = performance.getEntriesByName('keldrum-first-picture')[0];
        if (!mark) return null;
        const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
        const bytes = entries.filter((e) => e.responseEnd <= mark.startTime).reduce((sum, e) => sum + e.transferSize, 0);
        return { seconds: mark.startTime / 1000, bytes };
    });
    await browser.close();
    return { seconds: marked ? marked.seconds : seen, megabytes: (marked ? marked.bytes : seenBytes) / 1e6,
        seen, seenMegabytes: seenBytes / 1e6 };
}

// The game's own log of presses and presents (KELDRUM_PRESENT_LOG, sent to
// the console under ?presentlog): "<microseconds> P|F|R" on the page's clock.
function presentLog(page) {
    const lines = [];
    page.on('console', (message) => {
        const m = /^(\d+) ([PFR])$/.exec(message.text());
        if (m) lines.push({ at: Number(m[1]) / 1000, what: m[2] });
    });
    return lines;
}

// From a press to the present of the frame that shows the game's answer to
// it, in ms, both from the game's log, as tools/bench times the desktop's:
// the press is the first logged after the act began, the answer's present
// the first one logged after the last frame the page's screencast painted
// without the answer (shows(png) tells it), once a later one shows it.
// (The screencast's stamps are the compositor's, a few ms off the page's
// clock either way, so they only say which present it was; their delay
// is not in the figure.)
const StampSlackMs = 5;
const FrameMs = 1000 / 60;
async function answerTime(page, log, act, shows) {
    const cdp = await page.target().createCDPSession();
    const frames = [];
    cdp.on('Page.screencastFrame', (frame) => {
        frames.push({ at: frame.metadata.timestamp * 1000, data: frame.data });
        cdp.send('Page.screencastFrameAck', { sessionId: frame.sessionId }).catch(() => {});
    });
    await cdp.send('Page.startScreencast', { format: 'png', everyNthFrame: 1 });
    await sleep(300);
    const origin = await page.evaluate(() => performance.timeOrigin);
    const began = await page.evaluate(() => performance.now());
    await act();
    await sleep(2500);
    await cdp.send('Page.stopScreencast');
    await cdp.detach();
    const press = log.find((line) => line.what === 'P' && line.at >= began);
    if (!press) return null;
    let without = press.at;
    for (const frame of frames) {
        const seen = frame.at - origin;
        if (seen < press.at) continue;
        if (!(await shows(frame.data))) {
            without = seen;
            continue;
        }
        // (A frame's stamp may come a frame before its present, or after
        // the next one: then the answer's is the last one up to the frame
        // that shows it.)
        const presents = log.filter((line) => (line.what === 'F' || line.what === 'R') && line.at > press.at);
        const shown = presents.find((line) => line.at > without && line.at <= seen + FrameMs) ||
            presents.filter((line) => line.at <= seen + StampSlackMs).pop();
        return shown ? shown.at - press.at : null;
    }
    return null;
}

// Whether a region of a picture of the page holds light text: over 20
// pixels light in every channel, as tests/window/xwin.py's waittext counts.
function holdsText(page, data, r) {
    return page.evaluate(async (data, r) => {
        const image = new Image();
        await new Promise((resolve) => { image.onload = resolve; image.src = 'data:image/png;base64,' + data; });
        const c = new OffscreenCanvas(640, 516).getContext('2d');
        c.drawImage(image, 0, 0);
        const seen = c.getImageData(r[0], r[1], r[2], r[3]).data;
        let light = 0;
        for (let i = 0; i < seen.length; i += 4) if (seen[i] > 180 && seen[i + 1] > 180 && seen[i + 2] > 180) light++;
        return light > 20;
    }, data, r);
}

async function matchMemory(site) {
    const browser = await launch();
    const page = await browser.newPage();
    await page.setViewport({ width: 640, height: 480 + 36 });  // the picture and the strip under it
    await page.goto('about:blank');
    await sleep(1000);
    const blank = rendererMegabytes(browser);
    const log = presentLog(page);
    await page.goto(site + '?presentlog');
    while (!(await titleShown(page))) await sleep(100);
    const key = async (name) => { await page.keyboard.press(name); await sleep(150); };
    let peak = rendererMegabytes(browser);
    // The timed clicks come once every batch is in: the figures are the
    // game's frames, not the network's.
    while (!(await page.evaluate(() => Module.keldrumFiles.allIn()))) await sleep(100);
    await sleep(1000);
    // As tools/bench times them on the desktop: the title's click to the
    // menu's text, the first VS click to the difficulty screen's, and the
    // first call to its row on the board.
    const answers = {};
    answers.title_click_to_menu_ms = await answerTime(page, log, () => page.mouse.click(320, 240),
        (data) => holdsText(page, data, [40, 350, 400, 20]));
    await sleep(1500);
    answers.first_vs_click_to_difficulty_ms = await answerTime(page, log, () => page.mouse.click(150, 195),
        // (Its prompt, and not the menu's second line, which its own first line reaches down to.)
        async (data) => (await holdsText(page, data, [40, 360, 300, 20])) && !(await holdsText(page, data, [160, 400, 300, 20])));
    await sleep(1500);
    await page.mouse.click(310, 75);
    await sleep(2000);
    await key('0');
    await key('1');
    // (The third digit clicked on the pad, as the desktop's is.)
    answers.call_to_answer_ms = await answerTime(page, log, () => page.mouse.click(142, 50),
        (data) => holdsText(page, data, [396, 50, 160, 16]));
    await sleep(900);
    for (const call of ['345', '678', '901', '234', '567', '890', '123', '456', '789']) {
        for (const digit of call) await key(digit);
        await sleep(900);
        peak = Math.max(peak, rendererMegabytes(browser));
    }
    await browser.close();
    return { blank, peak, answers };
}

(async () => {
    const server = await serve(SITE);
    const site = `http://127.0.0.1:${server.address().port}/`;
    const loads = [];
    for (let i = 0; i < LOADS; ++i) loads.push(await coldLoad(site));
    const shown = loads.filter((load) => load.seconds !== null);
    console.log(`web: title on screen after ${shown.length ? median(shown.map((l) => l.seconds)).toFixed(2) : '-'} s ` +
        `(median of ${LOADS} cold loads at 20 Mbit/s, 40 ms; each ${loads.map((l) => l.seconds === null ? '-' : l.seconds.toFixed(2)).join(' ')})`);
    console.log(`web: ${shown.length ? median(shown.map((l) => l.megabytes)).toFixed(2) : '-'} MB transferred before the title; ` +
        `the whole folder ${(folderBytes(SITE) / 1e6).toFixed(1)} MB`);
    console.log(`web: the bench's screenshots saw the title after ${shown.length ? median(shown.map((l) => l.seen)).toFixed(2) : '-'} s, ` +
        `${shown.length ? median(shown.map((l) => l.seenMegabytes)).toFixed(2) : '-'} MB in by then`);
    const matches = [];
    for (let i = 0; i < LOADS; ++i) matches.push(await matchMemory(site));
    const each = (values) => values.map((v) => (v === null ? '-' : v.toFixed(1))).join(' ');
    console.log(`web: renderer memory through a practice match ${median(matches.map((m) => m.peak)).toFixed(1)} MB peak, ` +
        `a blank page's ${median(matches.map((m) => m.blank)).toFixed(1)} MB (medians of ${LOADS} matches)`);
    console.log('web: the answers below are timed once every batch has arrived (the frames, not the network)');
    // For tools/bench, which sets them beside the desktop's.
    for (const name of Object.keys(matches[0].answers)) {
        const times = matches.map((m) => m.answers[name]);
        const timed = times.filter((ms) => ms !== null);
        console.log(`web: ${name} each ${each(times)}`);
        console.log(`web_${name} ${timed.length ? median(timed).toFixed(1) : '-'}`);
    }
    server.close();
})();
