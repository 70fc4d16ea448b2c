// Typing on a phone: the browser's SDL opens no on-screen keyboard, so when the game starts text
// input the page focuses a text field of its own (a phone then shows its keyboard) and gives the
// game what the input method commits there. Here the debug dialog's amount field takes "1234"
// inserted as a keyboard's input method inserts it, a Backspace key, and then a Chinese
// character that is composed first, as a phone's pinyin keyboard does, then committed.
//
// As in touch.test.mjs, a page first plays the script (tests/web/scripts/debug_coins.json), which
// types through the game's own queue, and prints what it delivered; a second page gets the same
// input from the DevTools protocol alone, each line in its frame.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launch, PageRun, ROOT, siteDir } from './lib/browser.mjs';
import {
  asFingerWould, inputDifferences, inputLines, openHeld, replayInput, touchTolerance,
} from './lib/replay.mjs';
import { serve } from './lib/server.mjs';

const SCRIPT = '_tests/web/scripts/debug_coins.json';
const REFUSED = 'vrd DialogDebug.addCoin: refused "123李" (debugCoinNotNumber)';

function query(pairs) {
  return new URLSearchParams(pairs).toString();
}

function messages(lines) {
  return lines.filter((l) => l.event === 'log').map((l) => l.message);
}

async function coinsIn(context, site) {
  const dump = await PageRun.open(context, `${site.url}index.html?prefs=dump&log=json&frames=1`);
  const line = await dump.waitForLine((l) => l.event === 'prefs', { what: 'prefs line' });
  await dump.close();
  return line.values.coin;
}

describe('typing into the game on a phone', () => {
  let browser;
  let site;
  before(async () => {
    site = await serve([['/', siteDir()], ['/_tests/', path.join(ROOT, 'tests')]]);
    browser = await launch();
  });
  after(async () => {
    await browser?.close();
    await site?.close();
  });

  it('takes what the input method commits, once, in the frame it was typed', async () => {
    const scripted = await browser.createBrowserContext();
    let played;
    let coins;
    try {
      const run = await PageRun.open(scripted, `${site.url}index.html?${query([['script', SCRIPT], ['seed', '1'],
        ['log', 'json'], ['clock', 'fixed'], ['until', 'idle'], ['touches', 'print']])}`);
      await run.waitForEnd();
      assert.deepEqual(run.errors, []);
      played = run.lines;
      await run.close();
      coins = await coinsIn(scripted, site);
    } finally {
      await scripted.close();
    }
    assert.ok(played.some((l) => l.event === 'saved' && l.key === 'coin'), 'the scripted run added no coins');
    assert.ok(messages(played).includes(REFUSED), 'the scripted run typed something else');
    const input = inputLines(played);
    const end = played.find((l) => l.event === 'end').frame;

    const context = await browser.createBrowserContext();
    try {
      const { run, canvas } = await openHeld(context, `${site.url}index.html?${query([['seed', '1'], ['log', 'json'],
        ['clock', 'fixed'], ['hold', '0'], ['frames', String(end)], ['touches', 'print']])}`);
      const page = run.page;
      const fingers = asFingerWould(input, canvas);
      const focus = () => page.evaluate(() => ({
        typing: window.glintmoor.typing,
        field: document.activeElement === document.getElementById('typing'),
      }));
      assert.deepEqual(await focus(), { typing: false, field: false }, 'no keyboard before a field asks for it');
      await replayInput(page, canvas, fingers, {
        before: async (line) => {
          if (line.event === 'text' || line.event === 'key') {
            assert.deepEqual(await focus(), { typing: true, field: true },
              `the page's field has the focus (and a phone its keyboard up) before ${JSON.stringify(line)}`);
          }
        },
      });
      await page.evaluate(() => { window.glintmoor.hold = null; });
      await run.waitForEnd();
      assert.deepEqual(run.errors, []);
      assert.deepEqual(inputDifferences(fingers, inputLines(run.lines), touchTolerance(canvas)), [],
        'what was typed reaches the game once, on its frame');
      assert.ok(messages(run.lines).includes(REFUSED), run.tail());
      assert.deepEqual(await focus(), { typing: false, field: false }, 'the keyboard goes once the field is left');
      await run.close();
      assert.equal(await coinsIn(context, site), coins);
    } finally {
      await context.close();
    }
  });
});
