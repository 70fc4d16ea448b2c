// The browser build's figures (docs/web.md), measured here: a benchmark that prints, not a test.
//   node tests/web/figures.mjs [--level ALevel31 --hand DRAW] [--runs 3]
// 1. the site's download, gzip and brotli compressed, file by file;
// 2. page load: from the navigation to the home screen's first frame, less the 2.0 s of waits
//    the start-up makes by design (the splash's second and the loading screen's minimum second);
// 3. frame time in the busiest level at 450x800: the game's own work per animation frame (the
//    frame callback: one step and the drawing) and the time between frames, p50 and p99;
// 4. page memory: the WebAssembly heap, the JavaScript heap and the resident memory of the
//    page's renderer and of the GPU process.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, siteDir, ROOT } from './lib/browser.mjs';
import { shippedLevels } from './lib/levels.mjs';
import { serve } from './lib/server.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const RUNS = Number(option('--runs', '3'));
const WAITS_MS = 2000;

const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;
const pct = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
};

// The level with the most objects placed in its scene, and its first hand.
function busiestLevel() {
  let best = null;
  for (const level of shippedLevels()) {
    const doc = JSON.parse(fs.readFileSync(path.join(ROOT, 'content', 'scenes', `${level.scene}.json`), 'utf8'));
    const count = doc.objects?.length ?? 0;
    if (!best || count > best.count) best = { scene: level.scene, hand: level.hands[0], count };
  }
  return best;
}

function download(dir) {
  let raw = 0;
  let gzip = 0;
  let brotli = 0;
  const rows = [];
  for (const name of fs.readdirSync(dir).sort()) {
    const file = path.join(dir, name);
    if (!fs.statSync(file).isFile()) continue;
    const data = fs.readFileSync(file);
    const g = zlib.gzipSync(data, { level: 9 }).length;
    const b = zlib.brotliCompressSync(data, {
      params: {
        [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
        [zlib.constants.BROTLI_PARAM_LGWIN]: 24,
        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length,
      },
    }).length;
    raw += data.length;
    gzip += g;
    brotli += b;
    rows.push(`  ${name.padEnd(12)} ${mb(data.length).padStart(10)} ${mb(g).padStart(10)} ${mb(b).padStart(10)}`);
  }
  console.log('download of the site (raw, gzip -9, brotli 11):');
  for (const row of rows) console.log(row);
  console.log(`  ${'all'.padEnd(12)} ${mb(raw).padStart(10)} ${mb(gzip).padStart(10)} ${mb(brotli).padStart(10)}`);
}

// Timestamps of the page's own: when each JSON line was printed, and how long each animation
// frame's callbacks ran.
function recorder() {
  const started = performance.now();
  const rec = { lines: [], frames: [] };
  window.__glintmoorFigures = rec;
  const log = console.log.bind(console);
  console.log = (...a) => {
    if (typeof a[0] === 'string' && a[0].startsWith('{')) rec.lines.push([performance.now(), a[0]]);
    log(...a);
  };
  const real = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) =>
    real((time) => {
      const t0 = performance.now();
      callback(time);
      rec.frames.push([t0, performance.now() - t0]);
    });
  rec.started = started;
}

async function openPage(browser, url, viewport) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(recorder);
  await page.goto(url, { waitUntil: 'load', timeout: 120_000 });
  return { context, page };
}

async function waitForEvent(page, event, extra = {}) {
  await page.waitForFunction(
    (e, x) => window.__glintmoorFigures.lines.some(([, text]) => {
      const l = JSON.parse(text);
      return l.event === e && Object.entries(x).every(([k, v]) => l[k] === v);
    }),
    { timeout: 300_000, polling: 100 }, event, extra);
}

async function pageLoad(browser, url) {
  const results = [];
  for (let i = 0; i < RUNS; i++) {
    const { context, page } = await openPage(browser, `${url}index.html?log=json&frames=100000`,
      { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await waitForEvent(page, 'sceneLoaded', { scene: 'Compose' });
    const t = await page.evaluate(() => {
      const rec = window.__glintmoorFigures;
      const [at, text] = rec.lines.find(([, s]) => s.includes('"sceneLoaded"') && s.includes('"Compose"'));
      const frame = rec.frames.find(([start]) => start > at);
      return { compose: at, firstFrame: frame ? frame[0] + frame[1] : at, gameFrame: JSON.parse(text).frame,
        waited: window.glintmoor.waitedMs || 0 };
    });
    // performance.now() counts from the navigation's start.
    results.push(t);
    await context.close();
  }
  // A test run's steps wait for each answer on the wire (the driver's rule); a player's page
  // never does, so that wait is taken off too and shown beside.
  const beyond = results.map((r) => r.firstFrame - WAITS_MS - r.waited);
  console.log(`page load to the home screen's first frame (${RUNS} runs, 390x844 at 3x): ` +
    results.map((r) => `${(r.firstFrame / 1000).toFixed(2)} s`).join(', ') +
    `; beyond the 2.0 s of waits and the test run's ` +
    results.map((r) => `${Math.round(r.waited)}`).join('/') + ` ms of waiting for the network: ` +
    `median ${(pct(beyond, 50) / 1000).toFixed(2)} s` +
    ` (the home screen came at game frame ${results[0].gameFrame})`);
}

// The same load as a player's page makes it: no test mode, so the game runs on the real clock and
// its 2.0 s of waits are 2.0 s whatever the frame rate; the home screen is the first animation
// frame after the page says "Compose" is on screen (window.glintmoor.scene).
async function playerPageLoad(browser, url) {
  const results = [];
  for (let i = 0; i < RUNS; i++) {
    const { context, page } = await openPage(browser, `${url}index.html`,
      { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await page.waitForFunction(() => window.glintmoor && window.glintmoor.scene === 'Compose',
      { timeout: 300_000, polling: 'raf' });
    const at = await page.evaluate(() => performance.now());
    const t = await page.evaluate((since) => {
      const frame = window.__glintmoorFigures.frames.find(([start]) => start >= since);
      return frame ? frame[0] + frame[1] : since;
    }, at - 20);
    results.push(t);
    await context.close();
  }
  const beyond = results.map((t) => t - WAITS_MS);
  console.log(`page load as a player's page (${RUNS} runs, 390x844 at 3x, the real clock): ` +
    results.map((t) => `${(t / 1000).toFixed(2)} s`).join(', ') +
    `; beyond the 2.0 s of waits: median ${(pct(beyond, 50) / 1000).toFixed(2)} s`);
}

async function frameTimes(browser, url, level) {
  const query = new URLSearchParams([['scene', level.scene], ['hand', level.hand],
    ['script', `LevelSolutions/${level.scene}_${level.hand}.json`], ['seed', '1'], ['log', 'json'],
    ['until', 'end'], ['pref', 'smallLevel_ICE:2']]);
  const { context, page } = await openPage(browser, `${url}index.html?${query}`,
    { width: 450, height: 800, deviceScaleFactor: 1 });
  await waitForEvent(page, 'end');
  const rec = await page.evaluate(() => window.__glintmoorFigures);
  await context.close();

  // The level's own frames: from its levelStarted line on.
  const startLine = rec.lines.find(([, s]) => s.includes('"levelStarted"'));
  const frames = rec.frames.filter(([start]) => !startLine || start >= startLine[0]);
  const work = frames.map(([, d]) => d);
  const gaps = frames.slice(1).map(([start], i) => start - frames[i][0]);
  console.log(`frame time in ${level.scene} (${level.count} objects placed) with ${level.hand} at 450x800, ` +
    `${frames.length} frames: the game's work p50 ${pct(work, 50).toFixed(2)} ms, p99 ${pct(work, 99).toFixed(2)} ms; ` +
    `between frames p50 ${pct(gaps, 50).toFixed(2)} ms, p99 ${pct(gaps, 99).toFixed(2)} ms`);

}

async function memory(browser, url, level) {
  // Measured while the level runs: the processes end with the page.
  const query = new URLSearchParams([['scene', level.scene], ['hand', level.hand],
    ['script', `LevelSolutions/${level.scene}_${level.hand}.json`], ['seed', '1'], ['log', 'json'],
    ['until', 'end'], ['pref', 'smallLevel_ICE:2']]);
  const { context, page } = await openPage(browser, `${url}index.html?${query}`,
    { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await waitForEvent(page, 'levelStarted');
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const metrics = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const wasm = await page.evaluate(() => window.Module?.HEAP8?.buffer?.byteLength ?? 0);
  const browserCdp = await browser.target().createCDPSession();
  const { processInfo } = await browserCdp.send('SystemInfo.getProcessInfo');
  const rss = (pid) => {
    try {
      const m = fs.readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmRSS:\s+(\d+) kB/);
      return m ? Number(m[1]) * 1024 : 0;
    } catch {
      return 0;
    }
  };
  const byType = {};
  for (const p of processInfo) {
    const type = p.type.toLowerCase();
    byType[type] = Math.max(byType[type] ?? 0, rss(p.id));
  }
  await waitForEvent(page, 'end');
  await context.close();
  console.log(`page memory in ${level.scene} at 390x844 at 3x: WebAssembly heap ${mb(wasm)}, ` +
    `JavaScript heap ${mb(metrics.JSHeapUsedSize)} used of ${mb(metrics.JSHeapTotalSize)}; ` +
    `resident: the largest renderer ${mb(byType.renderer ?? 0)}, the GPU process ${mb(byType.gpu ?? 0)}`);
}

const dir = siteDir();
download(dir);
const site = await serve([['/', dir]]);
const browser = await launch();
try {
  const level = option('--level') ? { scene: option('--level'), hand: option('--hand', 'ICE'), count: '?' } : busiestLevel();
  await pageLoad(browser, site.url);
  await playerPageLoad(browser, site.url);
  await frameTimes(browser, site.url, level);
  await memory(browser, site.url, level);
} finally {
  await browser.close();
  await site.close();
}
