// The first loop played with real touches on a phone-sized page, then the page reloaded, the tab
// closed and opened again, and the browser closed and started again on the same profile: the
// progress is read back each time.
//
// The script (tests/scenarios/first_loop.json) names objects and points of the play plane, which
// only the game can place on screen; so a page first plays it itself with touches=print, which
// prints every touch it delivers in screen pixels on its frame. A second page, on a storage of
// its own, then gets the same touches from the harness alone, as touch events of the DevTools
// protocol on the canvas, each in the frame the first page took it (hold=0: the page runs only
// the frames it is let run). The second page must come to the same end and save the same game.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launch, PageRun, ROOT, siteDir } from './lib/browser.mjs';
import {
  asFingerWould, inputDifferences, inputLines, openHeld, replayInput, touchTolerance,
} from './lib/replay.mjs';
import { serve } from './lib/server.mjs';

const SCRIPT = '_tests/scenarios/first_loop.json';
// What the native scenario test sees of the same loop.
const SCENES = ['Splash', 'Loading', 'Compose', 'ALevel1', 'ALevel15', 'Compose', 'ALevel8',
  'ALevel23', 'Compose'];
const OUTCOMES = new Set(['sceneLoaded', 'levelStarted', 'levelWon', 'levelFailed', 'dialogShown', 'adShown',
  'adRewarded']);

function query(pairs) {
  return new URLSearchParams(pairs).toString();
}

function outcomes(lines) {
  return lines.filter((l) => OUTCOMES.has(l.event)).map((l) => JSON.stringify(l));
}

function savedKeys(lines) {
  return [...new Set(lines.filter((l) => l.event === 'saved').map((l) => l.key))].sort();
}

async function prefsOf(run) {
  return (await run.waitForLine((l) => l.event === 'prefs', { what: 'prefs line' })).values;
}

describe('the first loop played with touch events, kept across a reload and a closed browser', () => {
  let site;
  let profile;
  before(async () => {
    site = await serve([['/', siteDir()], ['/_tests/', path.join(ROOT, 'tests')]]);
    profile = fs.mkdtempSync(path.join(os.tmpdir(), 'glintmoor-profile-'));
  });
  after(async () => {
    await site?.close();
    if (profile) fs.rmSync(profile, { recursive: true, force: true });
  });

  it('plays, saves and reads the progress back', async () => {
    const prefsQuery = query([['prefs', 'dump'], ['log', 'json'], ['frames', '1']]);
    let browser = await launch({ profile });
    try {
      // 1. The page plays the script and says where each touch landed.
      const scripted = await browser.createBrowserContext();
      let played;
      let playedPrefs;
      try {
        const run = await PageRun.open(scripted, `${site.url}index.html?${query([['script', SCRIPT], ['seed', '1'],
          ['log', 'json'], ['clock', 'fixed'], ['until', 'idle'], ['touches', 'print']])}`);
        await run.waitForEnd();
        assert.deepEqual(run.errors, []);
        assert.deepEqual(run.events('sceneLoaded').map((l) => l.scene), SCENES, run.tail());
        played = run.lines;
        await run.close();
        const dump = await PageRun.open(scripted, `${site.url}index.html?${prefsQuery}`);
        playedPrefs = await prefsOf(dump);
        await dump.close();
      } finally {
        await scripted.close();
      }
      const input = inputLines(played);
      assert.ok(input.filter((l) => l.event === 'touch').length > 20, 'the scripted run printed no touches');
      const end = played.find((l) => l.event === 'end').frame;

      // 2. The same loop by touch events alone, in the profile's own storage, to the same end.
      const { run, canvas } = await openHeld(browser.defaultBrowserContext(), `${site.url}index.html?${query([
        ['seed', '1'], ['log', 'json'], ['clock', 'fixed'], ['hold', '0'], ['frames', String(end)],
        ['touches', 'print']])}`);
      const page = run.page;
      const fingers = asFingerWould(input, canvas);
      await replayInput(page, canvas, fingers);
      await page.evaluate(() => { window.glintmoor.hold = null; });
      // The end line comes after the last save is on disk.
      await run.waitForEnd();
      // Both runs' lines are kept for a look when they part.
      const kept = path.join(ROOT, 'build-web', 'test-touch');
      fs.mkdirSync(kept, { recursive: true });
      for (const [name, lines] of [['scripted', played], ['replayed', run.lines]]) {
        fs.writeFileSync(path.join(kept, `${name}.jsonl`), lines.map((l) => JSON.stringify(l)).join('\n') + '\n');
      }
      assert.deepEqual(run.errors, []);
      assert.deepEqual(inputDifferences(fingers, inputLines(run.lines), touchTolerance(canvas)), [],
        'every touch reaches the game on its frame, where the script put it');
      assert.deepEqual(outcomes(run.lines), outcomes(played), run.tail());
      assert.deepEqual(savedKeys(run.lines), savedKeys(played));

      // 3. The page reloaded; the tab closed and another opened; the browser closed and started
      // again on the profile.
      await page.goto(`${site.url}index.html?${prefsQuery}`, { waitUntil: 'load' });
      const reloaded = await prefsOf(run);
      await run.close();
      const tab = await PageRun.open(browser.defaultBrowserContext(), `${site.url}index.html?${prefsQuery}`);
      const reopened = await prefsOf(tab);
      await browser.close();
      browser = await launch({ profile });
      const restarted = await prefsOf(
        await PageRun.open(browser.defaultBrowserContext(), `${site.url}index.html?${prefsQuery}`));
      for (const values of [reloaded, reopened, restarted]) {
        assert.deepEqual(values, playedPrefs);
        assert.equal(values.current_level, 2);
        assert.equal(values.smallLevel_ICE, 4);
        assert.equal(values.totalLevelPassed, 4);
        assert.ok(values.coin >= 2 * 80 + 80, `coins: ${values.coin}`);
      }
    } finally {
      await browser.close();
    }
  });
});
