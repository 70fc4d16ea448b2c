// Every shipped level in the browser: each solution wins and each naive attempt comes to what
// the native replay test demands. The physics need not match the native build to the bit (the
// maths libraries differ), only the outcomes.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { pageLimit, PageRun } from './lib/browser.mjs';
import { servedSite } from './lib/site.mjs';
import { endOf, replayCases } from './lib/levels.mjs';

// The native replays' screen (the settings' 450x800 window): plane points reach the same pixels,
// and the software renderer draws an eighth of a phone's 1170x2532.
const SCREEN = { width: 450, height: 800, deviceScaleFactor: 1 };

const only = process.env.GLINTMOOR_WEB_LEVELS?.split(',').filter(Boolean);
const cases = replayCases().filter((c) => !only || only.some((s) => c.name.startsWith(s + '_')));

describe('every shipped level replayed in the browser', { concurrency: pageLimit() }, () => {
  const served = servedSite();

  it('finds the level list and the naive attempts', () => {
    assert.ok(cases.some((c) => c.expected === 'levelWon'), 'no solution to replay');
    assert.ok(cases.some((c) => c.expected !== 'levelWon'), 'no naive attempt to replay');
  });

  for (const c of cases) {
    it(c.name, async () => {
      // A context of its own: a fresh saved game in a storage nobody else writes.
      const context = await served.browser.createBrowserContext();
      try {
        const run = await PageRun.open(context, `${served.site.url}index.html?${c.query}`, { viewport: SCREEN });
        await run.waitForEnd();
        assert.deepEqual(run.errors, []);
        assert.ok(run.events('levelStarted').some((l) => l.scene === c.scene),
          `${c.scene} never started:\n${run.tail()}`);
        assert.equal(endOf(run.lines, c.scene), c.expected, run.tail());
      } finally {
        await context.close();
      }
    });
  }
});
