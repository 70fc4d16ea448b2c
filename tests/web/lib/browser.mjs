// Debian's chromium, headless, driven through the DevTools protocol (puppeteer-core, which never
// downloads a browser), and the page runs the tests make of the game's site.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const ROOT = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../..');

// The chromium to drive: GLINTMOOR_CHROMIUM, else the first chromium on PATH.
export function chromiumPath() {
  const named = process.env.GLINTMOOR_CHROMIUM;
  if (named) return named;
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  throw new Error('no chromium on PATH (tools/web/deps.sh installs Debian\'s; or set GLINTMOOR_CHROMIUM)');
}

// WebGL 2 through SwiftShader, nothing that talks to the network on its own, and a profile of
// its own that is removed with the browser; or `profile`, a folder the caller keeps (a browser
// closed and started again on it finds what the pages stored).
export async function launch({ profile } = {}) {
  const userDataDir = profile ?? fs.mkdtempSync(path.join(os.tmpdir(), 'glintmoor-chromium-'));
  const args = [
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist',
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-quic',
    '--disable-domain-reliability',
    '--disable-breakpad',
    // Pages of parallel runs stay in the foreground: each runs its frames at full speed.
    '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows',
    '--autoplay-policy=no-user-gesture-required',
    '--mute-audio',
  ];
  // Chromium's sandbox needs user namespaces that a root process cannot use.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    userDataDir,
    args,
    defaultViewport: null,
    protocolTimeout: 600_000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    try {
      await close();
    } finally {
      if (!profile) fs.rmSync(userDataDir, { recursive: true, force: true });
    }
  };
  return browser;
}

// The phone the tests hold: 390x844 CSS pixels at 3 device pixels each, with touch.
export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// One page of the site, with every JSON line it prints on the console.
export class PageRun {
  constructor(page) {
    this.page = page;
    this.lines = [];
    this.texts = [];
    this.errors = [];
    this.waiters = [];
    page.on('console', (message) => this.onText(message.text()));
    page.on('pageerror', (error) => this.onError(error));
    page.on('crash', () => this.onError(new Error('the page crashed')));
  }

  // opens `url` in a new page of `context` (a browser context: its own storage).
  static async open(context, url, { viewport = PHONE } = {}) {
    const page = await context.newPage();
    await page.setViewport(viewport);
    const run = new PageRun(page);
    await page.goto(url, { waitUntil: 'load', timeout: 120_000 });
    return run;
  }

  onText(text) {
    this.texts.push(text);
    if (!text.startsWith('{')) return;
    let line;
    try {
      line = JSON.parse(text);
    } catch {
      return;
    }
    this.lines.push(line);
    this.waiters = this.waiters.filter((w) => !w.test(line));
  }

  onError(error) {
    this.errors.push(error);
    for (const w of this.waiters) w.fail(error);
    this.waiters = [];
  }

  events(name) {
    return this.lines.filter((l) => l.event === name);
  }

  // The first line (from `from` on) that `match` accepts; rejects on a page error, and after
  // `seconds` of wall time, which only guards against a page that hangs.
  waitForLine(match, { from = 0, seconds = 300, what = 'a line' } = {}) {
    const found = this.lines.slice(from).find(match);
    if (found) return Promise.resolve(found);
    if (this.errors.length) return Promise.reject(this.errors[0]);
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiters = this.waiters.filter((w) => w !== waiter);
        reject(new Error(`no ${what} after ${seconds} s; the page printed:\n${this.tail()}`));
      }, seconds * 1000);
      const waiter = {
        test: (line) => {
          if (!match(line)) return false;
          clearTimeout(timer);
          resolve(line);
          return true;
        },
        fail: (error) => {
          clearTimeout(timer);
          reject(error);
        },
      };
      this.waiters.push(waiter);
    });
  }

  // The run's `end` line.
  waitForEnd(options = {}) {
    return this.waitForLine((l) => l.event === 'end', { what: 'end line', ...options });
  }

  tail(count = 30) {
    return this.texts.slice(-count).join('\n');
  }

  async close() {
    await this.page.close().catch(() => {});
  }
}

// Runs `jobs` (functions returning promises) with at most `limit` at once, in order.
export async function pool(jobs, limit) {
  const results = new Array(jobs.length);
  let next = 0;
  async function worker() {
    while (next < jobs.length) {
      const i = next++;
      results[i] = await jobs[i]().then(
        (value) => ({ ok: true, value }),
        (error) => ({ ok: false, error }),
      );
    }
  }
  await Promise.all(Array.from({ length: Math.min(limit, jobs.length) }, worker));
  return results;
}

// How many pages run at once: GLINTMOOR_WEB_PAGES, else one per core up to 3.
export function pageLimit() {
  const named = Number.parseInt(process.env.GLINTMOOR_WEB_PAGES ?? '', 10);
  if (named > 0) return named;
  return Math.max(1, Math.min(3, os.availableParallelism?.() ?? os.cpus().length));
}

// The built site: GLINTMOOR_WEB_SITE, else build-web/site of this clone.
export function siteDir() {
  const dir = process.env.GLINTMOOR_WEB_SITE ?? path.join(ROOT, 'build-web', 'site');
  if (!fs.existsSync(path.join(dir, 'index.html'))) {
    throw new Error(`no site at ${dir}: build it with tools/web.sh`);
  }
  return dir;
}
