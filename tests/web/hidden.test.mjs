// A tab put in the background (another tab opened over it, as a phone's browser does when the
// player switches tabs) pauses the game: no frame runs while it is hidden, the game hears that
// it lost the focus, and when the tab is shown again the time away does not come as one long
// frame. The waits count the other tab's animation frames, not the wall clock.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { PageRun, PHONE } from './lib/browser.mjs';
import { servedSite } from './lib/site.mjs';

const state = (page) => page.evaluate(() => ({
  frame: window.glintmoor?.frame ?? 0,
  seconds: window.glintmoor?.seconds ?? 0,
  visibility: document.visibilityState,
}));

// Opens a tab over `page` (which is then hidden), lets it run `frames` animation frames, and
// says how long they took on its clock.
async function coverFor(context, frames) {
  const cover = await context.newPage();
  await cover.setViewport(PHONE);
  const ms = await cover.evaluate((count) => new Promise((resolve) => {
    const start = performance.now();
    let left = count;
    const tick = () => (--left > 0 ? requestAnimationFrame(tick) : resolve(performance.now() - start));
    requestAnimationFrame(tick);
  }), frames);
  return { cover, seconds: ms / 1000 };
}

describe('the game paused while its tab is hidden', () => {
  const served = servedSite();

  it('runs no frame while hidden and does not count the time away', async () => {
    const context = await served.browser.createBrowserContext();
    try {
      // The player's game: the real clock, no query.
      const run = await PageRun.open(context, `${served.site.url}index.html`);
      const page = run.page;
      await page.waitForFunction(() => window.glintmoor?.frame >= 30, { timeout: 120_000 });

      const { cover, seconds: away } = await coverFor(context, 60);
      const hidden = await state(page);
      assert.equal(hidden.visibility, 'hidden');
      // Nothing ran while the other tab ran its frames.
      const { seconds: later } = await coverFor(context, 30);
      const still = await state(page);
      assert.equal(still.frame, hidden.frame, 'a hidden tab runs no frame');
      assert.equal(still.seconds, hidden.seconds);

      await cover.close();
      await page.bringToFront();
      await page.waitForFunction((f) => window.glintmoor.frame >= f + 3, { timeout: 60_000 }, hidden.frame);
      const back = await state(page);
      assert.equal(back.visibility, 'visible');
      // Three frames' worth, however loaded the machine; the time away was longer than that.
      const ran = back.seconds - hidden.seconds;
      assert.ok(ran < (away + later) / 2, `${ran.toFixed(3)} s ran in the first frames back after ` +
        `${(away + later).toFixed(3)} s away`);
      assert.deepEqual(run.errors, []);
    } finally {
      await context.close();
    }
  });

  it('tells the game it lost the focus and got it back', async () => {
    const context = await served.browser.createBrowserContext();
    try {
      const run = await PageRun.open(context, `${served.site.url}index.html?seed=1&log=json`);
      const page = run.page;
      await run.waitForLine((l) => l.event === 'sceneLoaded' && l.scene === 'Compose', { what: 'home screen' });
      const lifecycle = () => run.events('analytics').filter((l) => l.kind === 'lifecycle').map((l) => l.name);
      assert.deepEqual(lifecycle(), []);

      const { cover } = await coverFor(context, 30);
      const paused = await run.waitForLine((l) => l.kind === 'lifecycle' && l.name === 'pause', { what: 'pause' });
      await coverFor(context, 30);
      const hidden = await state(page);
      await cover.close();
      await page.bringToFront();
      const resumed = await run.waitForLine((l) => l.kind === 'lifecycle' && l.name === 'resume', { what: 'resume' });
      assert.deepEqual(lifecycle(), ['pause', 'resume']);
      // The driver's frames stood still in between: the game resumes in the frame after.
      assert.ok(hidden.frame <= resumed.frame && resumed.frame <= hidden.frame + 1,
        `paused at ${paused.frame}, hidden at ${hidden.frame}, resumed at ${resumed.frame}`);
      assert.deepEqual(run.errors, []);
    } finally {
      await context.close();
    }
  });
});
