// The web figures of tools/bench: dist/web served on localhost and loaded
// cold in Debian's headless Chromium, its network held to 20 Mbit/s down
// with 40 ms of latency. Per load: the time from navigation to the title on
// screen, the bytes transferred by then, and all the bytes of the folder.
// Then, once, the renderer process's memory through a practice match beside
// a blank page's. Medians of the loads. Usage:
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
async function titleShown(page) {
    const shot = await page.screenshot({ encoding: 'base64', clip: { x: 180, y: 410, width: 400, height: 60 } });
    return page.evaluate(async (data) => {
        const load = (source) => new Promise((resolve) => { const i = new Image(); i.onload = () => resolve(i); i.src = source; });
        const c = new OffscreenCanvas(640, 480).getContext('2d');
        c.drawImage(await load('data:image/png;base64,' + data), 0, 0);
        const seen = c.getImageData(0, 0, 400, 60).data;
        const want = new OffscreenCanvas(640, 480).getContext('2d');
        want.drawImage(await load('media/en/title4.png'), 0, 0);
        const other = want.getImageData(180, 410, 400, 60).data;
        let sum = 0;
        for (let i = 0; i < seen.length; i += 4) sum += Math.abs(seen[i] - other[i]) + Math.abs(seen[i + 1] - other[i + 1]);
        return sum / (2 * 255 * (seen.length / 4)) < 0.02;
    }, shot).catch(() => false);
}

async function coldLoad(site) {
    const browser = await launch();
    const page = await browser.newPage();
    await page.setViewport({ width: 640, height: 480 });
    const cdp = await page.target().createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 40,
        downloadThroughput: 20e6 / 8, uploadThroughput: 20e6 / 8 });
    let bytes = 0;
    cdp.on('Network.dataReceived', (event) => { bytes += event.encodedDataLength || event.dataLength; });
    const started = Date.now();
    await page.goto(site, { waitUntil: 'domcontentloaded' });
    let seconds = null, before = 0;
    while (Date.now() - started < 60000) {
        if (await titleShown(page)) {
            seconds = (Date.now() - started) / 1000;
            before = bytes;
            break;
        }
        await sleep(20);
    }
    await browser.close();
    return { seconds, megabytes: before / 1e6 };
}

async function matchMemory(site) {
    const browser = await launch();
    const page = await browser.newPage();
    await page.setViewport({ width: 640, height: 480 });
    await page.goto('about:blank');
    await sleep(1000);
    const blank = rendererMegabytes(browser);
    await page.goto(site);
    while (!(await titleShown(page))) await sleep(100);
    const key = async (name) => { await page.keyboard.press(name); await sleep(150); };
    let peak = rendererMegabytes(browser);
    await page.mouse.click(320, 240);
    await sleep(2000);
    await page.mouse.click(150, 195);
    await sleep(4000);
    await page.mouse.click(310, 75);
    await sleep(2000);
    for (const call of ['012', '345', '678', '901', '234', '567', '890', '123', '456', '789']) {
        for (const digit of call) await key(digit);
        await sleep(900);
        peak = Math.max(peak, rendererMegabytes(browser));
    }
    await browser.close();
    return { blank, peak };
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
    const memory = await matchMemory(site);
    console.log(`web: renderer memory through a practice match ${memory.peak.toFixed(1)} MB peak, ` +
        `a blank page's ${memory.blank.toFixed(1)} MB`);
    server.close();
})();
