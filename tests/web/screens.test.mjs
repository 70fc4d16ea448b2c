// The page on a phone (390x844 CSS pixels at 3x) draws the frame the native build draws: the
// home screen and a level, each after the same frames of the same seeded run, compared with the
// native screenshot of a window of the same 1170x2532 pixels.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { PageRun, PHONE, ROOT } from './lib/browser.mjs';
import { servedSite } from './lib/site.mjs';
import { compare, readPng, writePng } from './lib/pictures.mjs';

const NATIVE = process.env.GLINTMOOR_NATIVE ?? path.join(ROOT, 'build', 'glintmoor');
const KEPT = path.join(ROOT, 'build-web', 'test-screens');
const FRAMES = 90;

// SwiftShader and Mesa's llvmpipe rasterise edges, text outlines and filtered textures a little
// differently, and the level's bodies have had 1.5 s of physics on another maths library. A
// channel off by more than 40 counts as a changed pixel, and at most 0.5% of the picture may
// change: here 0.08% of the home screen and 0.01% of the level do, while a missing button (the
// skins button is 2% of the screen), a missing line of text (0.7%), another scene or a picture at
// the wrong scale changes more (the last test checks the limit against the other picture).
const THRESHOLD = 40;
const MAX_SHARE = 0.005;

const SHOTS = [
  { name: 'home screen', file: 'home', args: ['--scene', 'Compose'], query: [['scene', 'Compose']] },
  {
    name: 'a level',
    file: 'level',
    args: ['--scene', 'ALevel8', '--hand', 'ICE', '--pref', 'smallLevel_ICE=2'],
    query: [['scene', 'ALevel8'], ['hand', 'ICE'], ['pref', 'smallLevel_ICE:2']],
  },
];

function nativePicture(shot, dir) {
  const file = path.join(dir, `${shot.file}-native.png`);
  execFileSync(NATIVE, [...shot.args, '--seed', '1', '--frames', String(FRAMES), '--screenshot', file], {
    env: {
      ...process.env,
      GLINTMOOR_DATA_DIR: path.join(dir, `data-${shot.file}`),
      GLINTMOOR_WINDOW_WIDTH: String(PHONE.width * PHONE.deviceScaleFactor),
      GLINTMOOR_WINDOW_HEIGHT: String(PHONE.height * PHONE.deviceScaleFactor),
    },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  return readPng(file);
}

describe('the phone-sized page draws what the native build draws', () => {
  const served = servedSite();
  let dir;
  const pictures = {};
  before(() => {
    assert.ok(fs.existsSync(NATIVE), `no native build at ${NATIVE} (GLINTMOOR_NATIVE names another)`);
    dir = fs.mkdtempSync(path.join(os.tmpdir(), 'glintmoor-screens-'));
  });
  after(() => {
    if (dir) fs.rmSync(dir, { recursive: true, force: true });
  });

  for (const shot of SHOTS) {
    it(shot.name, async () => {
      const native = nativePicture(shot, dir);
      const params = new URLSearchParams([...shot.query, ['seed', '1'], ['frames', String(FRAMES)],
        ['clock', 'fixed'], ['log', 'json']]);
      const context = await served.browser.createBrowserContext();
      try {
        const run = await PageRun.open(context, `${served.site.url}index.html?${params}`);
        await run.waitForEnd();
        assert.deepEqual(run.errors, []);
        const page = readPng(await run.page.screenshot({ type: 'png' }));
        pictures[shot.file] = { native, page };
        const result = compare(native, page, THRESHOLD);
        if (result.share > 0) {
          fs.mkdirSync(KEPT, { recursive: true });
          writePng(native, path.join(KEPT, `${shot.file}-native.png`));
          writePng(page, path.join(KEPT, `${shot.file}-page.png`));
          writePng(result.diff, path.join(KEPT, `${shot.file}-diff.png`));
        }
        console.log(`${shot.name}: ${(result.share * 100).toFixed(3)}% of pixels beyond ${THRESHOLD}, ` +
          `mean difference ${result.mean.toFixed(2)} (pictures in ${KEPT} when any differ)`);
        assert.ok(result.share <= MAX_SHARE,
          `${(result.share * 100).toFixed(2)}% of the pixels differ from the native picture (at most ${MAX_SHARE * 100}%)`);
      } finally {
        await context.close();
      }
    });
  }

  it('its limit tells the two frames apart', () => {
    assert.ok(pictures.home && pictures.level, 'the pictures above were not taken');
    const crossed = compare(pictures.home.native, pictures.level.page, THRESHOLD);
    assert.ok(crossed.share > 4 * MAX_SHARE, `home and level differ in only ${(crossed.share * 100).toFixed(2)}%`);
  });
});
