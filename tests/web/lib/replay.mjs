// Plays a run again with the browser's own input, through the DevTools protocol: touches as touch
// events on the canvas, text as an input method commits it, editing keys and the back key as key
// presses. The run to copy is a page that played a script with touches=print, whose lines say
// where each touch landed and on which frame. The copy is a page opened with hold=0: it stops
// after each frame it is told to, so what is dispatched while it waits reaches exactly the frame
// after, as the script's input did.
import assert from 'node:assert/strict';
import { PageRun } from './browser.mjs';

const INPUT = new Set(['touch', 'text', 'key', 'back']);

// The lines of a run that are its input, in order.
export function inputLines(lines) {
  return lines.filter((l) => INPUT.has(l.event));
}

// A finger lifts where it last was: a script's up elsewhere on the page (a tap on something that
// moved between its down and its up) is played as a move there, then the up, in the same frame.
export function asFingerWould(input, canvas) {
  const played = [];
  let last = null;
  for (const line of input) {
    if (line.event === 'touch') {
      const at = pagePoint(canvas, line.x, line.y);
      if (line.kind === 'up' && last && (last.x !== at.x || last.y !== at.y)) {
        played.push({ ...line, kind: 'move' });
      }
      last = at;
    }
    played.push(line);
  }
  return played;
}

// The protocol's key presses for the game's editing keys and its back key.
const KEYS = {
  Backspace: { key: 'Backspace', code: 'Backspace', windowsVirtualKeyCode: 8 },
  Delete: { key: 'Delete', code: 'Delete', windowsVirtualKeyCode: 46 },
  Left: { key: 'ArrowLeft', code: 'ArrowLeft', windowsVirtualKeyCode: 37 },
  Right: { key: 'ArrowRight', code: 'ArrowRight', windowsVirtualKeyCode: 39 },
  Home: { key: 'Home', code: 'Home', windowsVirtualKeyCode: 36 },
  End: { key: 'End', code: 'End', windowsVirtualKeyCode: 35 },
  Enter: { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r' },
  back: { key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 },
};

// Lets the held page run to `frame` (the last frame it runs before it waits again) and waits
// until it is there (the wall-time limit only catches a page that stopped).
export async function runTo(page, frame) {
  await page.evaluate((f) => { window.glintmoor.hold = f; }, frame);
  await page.waitForFunction((f) => window.glintmoor.frame >= f, { polling: 'raf', timeout: 300_000 }, frame);
  const reached = await page.evaluate(() => window.glintmoor.frame);
  assert.equal(reached, frame, 'a held page ran past its hold');
}

// Opens `url` (a query with hold=0) in `context` and lets it run its first frame, by which the
// canvas has its size: the run and the canvas's place.
export async function openHeld(context, url) {
  const run = await PageRun.open(context, url);
  await run.page.waitForFunction(() => window.glintmoor !== undefined, { timeout: 120_000 });
  await runTo(run.page, 1);
  return { run, canvas: await canvasOf(run.page) };
}

// Where a point of the game's screen (pixels of the canvas, origin bottom-left, y up) is on the
// page. SDL's browser backend reads a touch in whole CSS pixels of the canvas, so the point goes
// to the nearest one (a quarter pixel in, which the truncation to whole pixels keeps).
function pagePoint(canvas, x, y) {
  const cssX = Math.round((x * canvas.width) / canvas.pixelWidth);
  const cssY = Math.round(((canvas.pixelHeight - y) * canvas.height) / canvas.pixelHeight);
  return { x: canvas.left + cssX + 0.25, y: canvas.top + cssY + 0.25 };
}

// How far a replayed touch may land from the scripted one, in the game's pixels: half a CSS pixel
// either way, and a little for the sums.
export function touchTolerance(canvas) {
  return (0.5 * canvas.pixelWidth) / canvas.width + 0.01;
}

export async function canvasOf(page) {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, pixelWidth: c.width, pixelHeight: c.height };
  });
}

async function press(cdp, keyEvent) {
  const { text, ...key } = keyEvent;
  await cdp.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', ...key, ...(text ? { text } : {}) });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
}

async function dispatch(cdp, canvas, line) {
  switch (line.event) {
    case 'touch': {
      const type = { down: 'touchStart', move: 'touchMove', up: 'touchEnd' }[line.kind];
      const point = pagePoint(canvas, line.x, line.y);
      await cdp.send('Input.dispatchTouchEvent', {
        type,
        touchPoints: type === 'touchEnd' ? [] : [{ ...point, id: 0, radiusX: 1, radiusY: 1, force: 1 }],
      });
      return;
    }
    case 'text':
      // Text that is not plain ASCII comes as a phone's input method gives it: composed first,
      // then committed.
      if (/[^\x20-\x7e]/.test(line.text)) {
        await cdp.send('Input.imeSetComposition', {
          text: line.text, selectionStart: line.text.length, selectionEnd: line.text.length,
        });
      }
      await cdp.send('Input.insertText', { text: line.text });
      return;
    case 'key':
      await press(cdp, KEYS[line.key]);
      return;
    case 'back':
      await press(cdp, KEYS.back);
      return;
    default:
      throw new Error(`no way to replay ${JSON.stringify(line)}`);
  }
}

// Replays `input` (asFingerWould of the scripted run's input lines) into a page opened with
// hold=0, each line in the frame it was printed in, and leaves the page held after the last.
// `before(line)`, when given, is awaited before each line goes out, the page held just before
// the line's frame.
export async function replayInput(page, canvas, input, { before } = {}) {
  const cdp = await page.createCDPSession();
  try {
    for (let i = 0; i < input.length;) {
      const frame = input[i].frame;
      await runTo(page, frame - 1);
      for (; i < input.length && input[i].frame === frame; ++i) {
        if (before) await before(input[i]);
        await dispatch(cdp, canvas, input[i]);
      }
    }
  } finally {
    await cdp.detach().catch(() => {});
  }
}

// What differs between the scripted run's input and the replay's, as readable lines; [] when
// every line came on its frame, of its kind, within `tolerance` pixels.
export function inputDifferences(scripted, replayed, tolerance) {
  const differences = [];
  const count = Math.max(scripted.length, replayed.length);
  for (let i = 0; i < count; ++i) {
    const a = scripted[i];
    const b = replayed[i];
    const same = a && b && a.frame === b.frame && a.event === b.event && a.kind === b.kind &&
      a.text === b.text && a.key === b.key &&
      (a.event !== 'touch' || (Math.abs(a.x - b.x) <= tolerance && Math.abs(a.y - b.y) <= tolerance));
    if (!same) differences.push(`${JSON.stringify(a ?? null)} replayed as ${JSON.stringify(b ?? null)}`);
  }
  return differences;
}
