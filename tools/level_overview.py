#!/usr/bin/env python3
"""One page about the level set: per level its hands, what it is made of, whether its replays
still come out as they must, and how often a careless player wins it by spraying powers about.

    python3 tools/level_overview.py [--game build/glintmoor] [--sprays 20] [--jobs 6]
                                    [--levels ALevel2,ALevel8] [--no-replays] [--salt TEXT]

Each spray is a seeded run of taps and drags on random objects of the scene followed by a tap on
the lock; the share of sprays that win is given per hand. A level that is a puzzle and not a
corridor is won by at most 1 spray in 4, and the whole set by fewer than 1 in 10.
Runs the built game headless in data folders of its own; standard library only.
"""

import argparse
import concurrent.futures
import json
import os
import random
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
HANDS = {0: "ICE", 1: "DRAW", 2: "HIDE", 3: "FIRE", 4: "ZOOMIN"}

# Template path -> the kind of object it is, as the level docs name them.
KINDS = {
    "Enemy/Enemy1": "gunman",
    "Enemy/Enemy2": "armoured gunman",
    "Hazard/LaserShooter": "turret",
    "Hazard/Tnt": "explosive",
    "Hazard/Thorn": "spikes",
    "Hazard/Water": "water",
    "Hazard/Spring": "spring",
    "Props/Crate": "crate",
    "Props/Wall": "wall",
    "Level/Coin": "coin",
}
# Height above its placed position at which a tap meets the object (characters stand on their
# feet).
TAP_LIFT = {"Enemy/Enemy1": 0.9, "Enemy/Enemy2": 0.9, "Man/Man1": 0.9, "Man/Man2": 0.9,
            "companion": 0.8}
# Past the tutorials of a fresh game, as the replay test plays every level but the first.
PAST_TUTORIALS = ["--pref", "smallLevel_ICE=2"]
FRAMES = "1800"


def level_list():
    """[(scene, [hand names], bonus)] in the order of the level list."""
    levels, bonus = [], False
    with open(os.path.join(CONTENT, "LevelConfig", "levelConfig.txt")) as f:
        for line in f:
            line = line.strip()
            if not line:
                continue
            if line.startswith("=="):
                bonus = True
                continue
            record = json.loads(line)
            scene = ("ABonus" if bonus else "ALevel") + str(record["level"])
            levels.append((scene, [HANDS[h] for h in record["handTypes"]], bonus))
    return levels


def scene_objects(scene):
    """[(kind or template, x, y)] of the placed objects, and the lock's position."""
    with open(os.path.join(CONTENT, "scenes", scene + ".json")) as f:
        doc = json.load(f)
    placed, lock = [], None
    for obj in doc["objects"]:
        pos = obj.get("position", [0, 0, 0])
        template = obj.get("template", "")
        types = {c.get("type") for c in obj.get("components", [])}
        if template == "Level/Lock":
            lock = (pos[0], pos[1])
        elif "Help" in types or obj.get("tag") == "Help":
            placed.append(("companion", pos[0], pos[1]))
        elif template and not template.startswith("Bg/") and template != "Level/RunPath":
            placed.append((template, pos[0], pos[1]))
    return placed, lock


def naive_hands():
    """scene -> the hand its naive attempt is played with, as the replay test plays it."""
    path = os.path.join(ROOT, "tests", "levels", "LevelReplayTest.cpp")
    hands = {}
    try:
        with open(path) as f:
            text = f.read()
    except OSError:
        return hands
    for scene, hand in re.findall(r'\{"(A(?:Level|Bonus)\d+)", HandType::(\w+), Naive::', text):
        hands[scene] = hand
    return hands


def kinds_of(placed):
    names = []
    for template, _, _ in placed:
        kind = "companion" if template == "companion" else KINDS.get(template)
        if kind and kind not in names:
            names.append(kind)
    return names


def run(game, scene, hand, script_path):
    """'won', 'failed' or 'none': the scene's first end in a replay of `script_path`."""
    with tempfile.TemporaryDirectory() as data:
        env = dict(os.environ, GLINTMOOR_DATA_DIR=data, GLINTMOOR_CONTENT_DIR=CONTENT)
        args = [game, "--headless", "--scene", scene, "--hand", hand, "--script", script_path,
                "--seed", "1", "--frames", FRAMES, "--until-end"] + PAST_TUTORIALS
        out = subprocess.run(args, env=env, capture_output=True, text=True).stdout
    for line in out.splitlines():
        try:
            event = json.loads(line)
        except ValueError:
            continue
        if event.get("scene") != scene:
            continue
        if event.get("event") == "levelWon":
            return "won"
        if event.get("event") == "levelFailed":
            return "failed"
    return "none"


def spray_script(placed, lock, seed):
    """A careless player: two to five taps and drags on random objects, then the lock."""
    rng = random.Random(seed)
    points = [(x, y + TAP_LIFT.get(t, 0.0)) for t, x, y in placed] or [(0.0, 0.0)]
    touches, t = [], 0.5
    for _ in range(rng.randint(2, 5)):
        a = rng.choice(points)
        if rng.random() < 0.5:
            hold = rng.uniform(0.1, 0.8)
            touches += [{"time": round(t, 3), "down": list(a)},
                        {"time": round(t + hold, 3), "up": True}]
            t += hold + 0.3
        else:
            b = rng.choice(points)
            touches.append({"time": round(t, 3), "drag": [list(a), list(b)], "duration": 0.5})
            t += 0.8
    lx, ly = lock if lock else (0.0, 0.0)
    touches += [{"time": round(t + 0.5, 3), "down": [lx, ly + 1.0]},
                {"time": round(t + 0.6, 3), "up": True}]
    return {"space": "plane", "touches": touches}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "glintmoor"))
    parser.add_argument("--sprays", type=int, default=20)
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--levels", default="", help="comma-separated scenes (default: all)")
    parser.add_argument("--no-replays", action="store_true")
    parser.add_argument("--salt", default="",
                        help="draw other sprays than the default ones (any text), to check that a "
                             "level is not tuned to one set of seeds")
    opts = parser.parse_args()
    if not os.access(opts.game, os.X_OK):
        sys.exit("no built game at " + opts.game + " (tools/build.sh build)")

    wanted = set(filter(None, opts.levels.split(",")))
    levels = [lv for lv in level_list() if not wanted or lv[0] in wanted]
    solutions = os.path.join(CONTENT, "LevelSolutions")
    scratch = tempfile.mkdtemp(prefix="level_overview_")

    naive = naive_hands()
    jobs = {}  # key -> future
    with concurrent.futures.ThreadPoolExecutor(max_workers=opts.jobs) as pool:
        for scene, hands, _ in levels:
            placed, lock = scene_objects(scene)
            if not opts.no_replays:
                for hand in hands:
                    path = os.path.join(solutions, "%s_%s.json" % (scene, hand))
                    jobs[(scene, "solution", hand)] = pool.submit(run, opts.game, scene, hand, path)
                path = os.path.join(solutions, scene + "_naive.json")
                if os.path.exists(path):
                    # With the hand the replay test plays it with, else with each hand.
                    for hand in [naive[scene]] if scene in naive else hands:
                        jobs[(scene, "naive", hand)] = pool.submit(
                            run, opts.game, scene, hand, path)
            for hand in hands:
                for seed in range(opts.sprays):
                    path = os.path.join(scratch, "%s_%s_%d.json" % (scene, hand, seed))
                    with open(path, "w") as f:
                        name = opts.salt + "%s/%s/%d" % (scene, hand, seed)
                        json.dump(spray_script(placed, lock, name), f)
                    jobs[(scene, "spray", hand, seed)] = pool.submit(
                        run, opts.game, scene, hand, path)
        results = {key: future.result() for key, future in jobs.items()}

    print("%-8s %-22s %-44s %-26s %s" % ("level", "hands", "objects", "replays", "sprays won"))
    totals = {"normal": [0, 0], "bonus": [0, 0]}
    worst = (0.0, "")
    bad_replays = []
    for scene, hands, bonus in levels:
        placed, _ = scene_objects(scene)
        replay = "-"
        if not opts.no_replays:
            ok = sum(results[(scene, "solution", h)] == "won" for h in hands)
            tried = [results[k] for k in results if k[:2] == (scene, "naive")]
            naive_ok = bool(tried) and all(n != "won" for n in tried)
            replay = "%d/%d wins, naive %s" % (ok, len(hands), "ok" if naive_ok else "WINS")
            if ok < len(hands) or not naive_ok:
                bad_replays.append(scene)
        won = [sum(results[(scene, "spray", h, s)] == "won" for s in range(opts.sprays))
               for h in hands]
        share = sum(won) / float(opts.sprays * len(hands))
        part = totals["bonus" if bonus else "normal"]
        part[0] += sum(won)
        part[1] += opts.sprays * len(hands)
        if not bonus and share > worst[0]:
            worst = (share, scene)
        sprays = " ".join("%s %d" % (h, w) for h, w in zip(hands, won))
        print("%-8s %-22s %-44s %-26s %s (%.0f%%)%s" % (
            scene.replace("ALevel", "L").replace("ABonus", "B"), ",".join(hands),
            ", ".join(kinds_of(placed))[:44], replay, sprays, 100 * share,
            "  <- above 1 in 4" if share > 0.25 and not bonus else ""))

    print()
    for name in ("normal", "bonus"):
        won, runs = totals[name]
        if runs:
            print("%-7s levels: %d of %d sprays won (%.1f%%)" % (name, won, runs, 100.0 * won / runs))
    won = totals["normal"][0] + totals["bonus"][0]
    runs = totals["normal"][1] + totals["bonus"][1]
    if runs:
        print("whole set:      %d of %d sprays won (%.1f%%, aim below 10%%)" % (
            won, runs, 100.0 * won / runs))
    if worst[1]:
        print("most sprayable normal level: %s (%.0f%%, aim at most 25%%)" % (
            worst[1], 100 * worst[0]))
    if bad_replays:
        print("replays that do not come out as they must: " + ", ".join(bad_replays))
    return 1 if bad_replays else 0


if __name__ == "__main__":
    sys.exit(main())
