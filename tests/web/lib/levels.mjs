// The shipped levels and their replays, read from the same files the native replay test reads:
// the level list, the solutions folder, and the native test's table of naive attempts (which
// hand plays each, and whether it must fail or only never win).
import fs from 'node:fs';
import path from 'node:path';
import { ROOT } from './browser.mjs';

const CONTENT = path.join(ROOT, 'content');
const HANDS = ['ICE', 'DRAW', 'HIDE', 'FIRE', 'ZOOMIN'];
// The native test checks that this is the first level of a fresh game; its ice solution is the
// one replay that starts from a fresh saved game.
const FIRST_TUTORIAL = 'ALevel1';
// Past the tutorials of a fresh game, as the native replays of every other level start.
const PAST_TUTORIALS = ['smallLevel_ICE:2'];
// 30 s of play, as natively: every replay is decided within a few seconds of its last touch.
const FRAMES = 1800;

export function shippedLevels() {
  const levels = [];
  let bonus = false;
  const text = fs.readFileSync(path.join(CONTENT, 'LevelConfig', 'levelConfig.txt'), 'utf8');
  for (const raw of text.split('\n')) {
    const line = raw.trim();
    if (!line) continue;
    if (line.startsWith('==')) {
      bonus = true;
      continue;
    }
    const record = JSON.parse(line);
    levels.push({
      scene: (bonus ? 'ABonus' : 'ALevel') + record.level,
      hands: record.handTypes.map((h) => HANDS[h]),
      bonus,
    });
  }
  return levels;
}

export function naiveCases() {
  const source = fs.readFileSync(path.join(ROOT, 'tests', 'levels', 'LevelReplayTest.cpp'), 'utf8');
  const cases = [];
  for (const m of source.matchAll(/\{"(A(?:Level|Bonus)\d+)", HandType::(\w+), Naive::(\w+)\}/g)) {
    cases.push({ scene: m[1], hand: m[2], outcome: m[3] === 'Fails' ? 'levelFailed' : '' });
  }
  return cases;
}

function query(fields) {
  const params = new URLSearchParams();
  for (const [key, value] of fields) params.append(key, value);
  return params.toString().replace(/%2F/g, '/').replace(/%3A/g, ':');
}

function replayQuery(scene, hand, script, prefs) {
  return query([
    ['scene', scene], ['hand', hand], ['script', script], ['seed', '1'],
    ['frames', String(FRAMES)], ['log', 'json'], ['clock', 'fixed'], ['until', 'end'],
    ...prefs.map((p) => ['pref', p]),
  ]);
}

// [{name, query, scene, expected}]: every solution must win its level, every naive attempt
// must end as the native table says ('' is: the level never ends).
export function replayCases() {
  const cases = [];
  for (const level of shippedLevels()) {
    for (const hand of level.hands) {
      const fresh = level.scene === FIRST_TUTORIAL && hand === 'ICE';
      cases.push({
        name: `${level.scene}_${hand} wins`,
        scene: level.scene,
        query: replayQuery(level.scene, hand, `LevelSolutions/${level.scene}_${hand}.json`,
          fresh ? [] : PAST_TUTORIALS),
        expected: 'levelWon',
      });
    }
  }
  for (const c of naiveCases()) {
    cases.push({
      name: `${c.scene}_naive with ${c.hand} ${c.outcome ? 'fails' : 'never wins'}`,
      scene: c.scene,
      query: replayQuery(c.scene, c.hand, `LevelSolutions/${c.scene}_naive.json`, PAST_TUTORIALS),
      expected: c.outcome,
    });
  }
  return cases;
}

// The first levelWon or levelFailed of `scene`, or '' when it never ended.
export function endOf(lines, scene) {
  const end = lines.find((l) => (l.event === 'levelWon' || l.event === 'levelFailed') && l.scene === scene);
  return end ? end.event : '';
}
