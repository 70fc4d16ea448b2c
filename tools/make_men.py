#!/usr/bin/env python3
"""Builds every skin of the man from one table of looks: the man templates content/Man/Man<id>.json
(from Man1.json, with the look's colours and head pieces), their materials and the brush lists
content/ManOrder/. Man1 and Man2 are authored by hand.

A skin's pictures are SVG drawings beside the other pictures: the shop slot
content/ManUI/Svg/<id>.svg and, for a progress man, the meter's grey silhouette
content/ManProgress/Svg/JY-<id>.svg and its coloured fill JY-<id>-2.svg, rendered by
tools/render_pictures.py. They are front views of the pieces below, so a skin whose colours or
head pieces change here needs its drawings touched too.
Standard library only; the same bytes on every run.

    python3 tools/make_men.py
"""

import copy
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "content")

SKINS = {"skin": "#F6C9A2", "skinTan": "#D9A074", "skinBrown": "#A86B45", "skinDark": "#7A4A2E",
         "skinRobot": "#B8C2CE"}


def piece(name, mesh, center, size, paint, rotation=None):
    p = {"name": name, "mesh": mesh, "center": center, "size": size, "paint": paint}
    if rotation:
        p["rotation"] = rotation
    return p


def cone(name, base_y, radius, apex, paint, sides=10):
    pts = [[round(radius * math.cos(2 * math.pi * i / sides), 4), base_y,
            round(radius * math.sin(2 * math.pi * i / sides), 4)] for i in range(sides)]
    return {"name": name, "mesh": "Convex", "points": pts + [apex], "paint": paint}


# Head pieces by kind; "hat", "hat2", "hat3" and "hair" are the look's own colours.
def cap():
    return [piece("Cap", "Sphere", [0, 1.53, -0.01], [0.45, 0.26, 0.44], "hat"),
            piece("Brim", "Cube", [0, 1.48, 0.2], [0.34, 0.04, 0.2], "hat")]


def back_cap():
    return [piece("Cap", "Sphere", [0, 1.53, -0.01], [0.45, 0.26, 0.44], "hat"),
            piece("Brim", "Cube", [0, 1.48, -0.22], [0.34, 0.04, 0.2], "hat2")]


def chef():
    return [piece("Band", "Cylinder", [0, 1.59, 0], [0.4, 0.06, 0.4], "hat"),
            piece("Puff", "Sphere", [0, 1.76, 0], [0.48, 0.3, 0.46], "hat")]


def cowboy():
    return [piece("Brim", "Cylinder", [0, 1.54, 0], [0.74, 0.015, 0.7], "hat"),
            piece("Crown", "Cylinder", [0, 1.63, 0], [0.36, 0.08, 0.34], "hat"),
            piece("Top", "Sphere", [0, 1.71, 0], [0.36, 0.1, 0.34], "hat"),
            piece("Band", "Cylinder", [0, 1.575, 0], [0.37, 0.02, 0.35], "hat2")]


def police():
    return [piece("Cap", "Cylinder", [0, 1.59, 0], [0.44, 0.07, 0.44], "hat"),
            piece("Top", "Cylinder", [0, 1.67, 0.02], [0.52, 0.02, 0.5], "hat"),
            piece("Band", "Cylinder", [0, 1.54, 0], [0.45, 0.03, 0.45], "hat2"),
            piece("Badge", "Sphere", [0, 1.61, 0.23], [0.08, 0.08, 0.03], "hat2"),
            piece("Visor", "Cube", [0, 1.51, 0.2], [0.3, 0.03, 0.16], "hat3")]


def hard_hat():
    return [piece("Dome", "Sphere", [0, 1.55, 0], [0.48, 0.34, 0.48], "hat"),
            piece("Brim", "Cylinder", [0, 1.51, 0], [0.58, 0.012, 0.58], "hat"),
            piece("Ridge", "Cube", [0, 1.67, 0], [0.07, 0.08, 0.4], "hat2")]


def mohawk():
    return [piece("Ridge", "Cube", [0, 1.6, -0.02], [0.08, 0.18, 0.42], "hair"),
            piece("Tip", "Cube", [0, 1.7, -0.02], [0.05, 0.06, 0.34], "hair")]


def scrub_cap():
    return [piece("Cap", "Sphere", [0, 1.52, -0.02], [0.46, 0.26, 0.45], "hat"),
            piece("Mask", "Cube", [0, 1.28, 0.18], [0.24, 0.1, 0.04], "hat2")]


def crown():
    spikes = [piece("Spike%d" % i, "Cube", [0.0, 0.0, 0.0], [0.08, 0.08, 0.08], "hat",
                    rotation=[0, 0, 45]) for i in range(3)]
    for i, x in enumerate((-0.12, 0.0, 0.12)):
        spikes[i]["position"] = [x, 1.7 if x == 0 else 1.68, 0.12]
    return [piece("Ring", "Cylinder", [0, 1.62, 0], [0.38, 0.05, 0.38], "hat"),
            piece("Gem", "Sphere", [0, 1.62, 0.19], [0.07, 0.07, 0.04], "hat2")] + spikes


def straw_hat():
    return [piece("Brim", "Cylinder", [0, 1.53, 0], [0.82, 0.012, 0.8], "hat"),
            piece("Crown", "Cylinder", [0, 1.61, 0], [0.36, 0.07, 0.35], "hat"),
            piece("Band", "Cylinder", [0, 1.565, 0], [0.37, 0.02, 0.36], "hat2")]


def sailor():
    return [piece("Cap", "Cylinder", [0, 1.6, 0], [0.42, 0.06, 0.42], "hat"),
            piece("Band", "Cylinder", [0, 1.555, 0], [0.43, 0.022, 0.43], "hat2")]


def afro():
    return [piece("Afro", "Sphere", [0, 1.5, -0.04], [0.64, 0.54, 0.58], "hair")]


def beanie():
    return [piece("Beanie", "Sphere", [0, 1.53, -0.01], [0.46, 0.3, 0.45], "hat"),
            piece("Rim", "Cylinder", [0, 1.49, 0], [0.47, 0.035, 0.46], "hat2"),
            piece("Pompom", "Sphere", [0, 1.71, 0], [0.14, 0.14, 0.14], "hat2")]


def bun():
    return [piece("Hair", "Sphere", [0, 1.45, -0.04], [0.47, 0.4, 0.46], "hair"),
            piece("Bun", "Sphere", [0, 1.71, -0.06], [0.22, 0.2, 0.22], "hair"),
            piece("Clip", "Cylinder", [0, 1.62, -0.05], [0.16, 0.02, 0.16], "hat")]


def headband():
    return [piece("Hair", "Sphere", [0, 1.47, -0.03], [0.45, 0.36, 0.44], "hair"),
            piece("Band", "Cylinder", [0, 1.52, 0], [0.46, 0.035, 0.45], "hat")]


def top_hat():
    return [piece("Brim", "Cylinder", [0, 1.56, 0], [0.52, 0.012, 0.5], "hat"),
            piece("Tall", "Cylinder", [0, 1.74, 0], [0.32, 0.17, 0.32], "hat"),
            piece("Band", "Cylinder", [0, 1.61, 0], [0.33, 0.03, 0.33], "hat2")]


def helmet():
    return [piece("Helmet", "Sphere", [0, 1.4, 0], [0.58, 0.58, 0.56], "hat"),
            piece("Visor", "Sphere", [0, 1.39, 0.1], [0.42, 0.3, 0.4], "hat2"),
            piece("Pack", "Cube", [0, 0.95, -0.24], [0.4, 0.46, 0.16], "hat"),
            piece("Patch", "Cube", [0.13, 1.02, 0.17], [0.1, 0.08, 0.03], "hat3")]


def ninja():
    return [piece("Hood", "Sphere", [0, 1.4, -0.02], [0.47, 0.47, 0.44], "hat"),
            piece("Slit", "Cube", [0, 1.39, 0.19], [0.28, 0.1, 0.04], "skin"),
            piece("Band", "Cylinder", [0, 1.5, -0.01], [0.49, 0.03, 0.46], "hat2"),
            piece("TailA", "Cube", [0.06, 1.46, -0.28], [0.05, 0.04, 0.18], "hat2",
                  rotation=[0, 20, 0])]


def pirate():
    return [piece("Bandana", "Sphere", [0, 1.5, -0.01], [0.46, 0.28, 0.45], "hat"),
            piece("Knot", "Sphere", [0, 1.45, -0.24], [0.12, 0.1, 0.1], "hat"),
            piece("Patch", "Cube", [0.08, 1.39, 0.2], [0.12, 0.11, 0.03], "hat3"),
            piece("Strap", "Cube", [0, 1.44, 0.19], [0.42, 0.02, 0.03], "hat3"),
            piece("Ring", "Sphere", [-0.21, 1.3, 0.02], [0.05, 0.05, 0.05], "hat2")]


def viking():
    return [piece("Helmet", "Sphere", [0, 1.5, 0], [0.48, 0.34, 0.47], "hat"),
            piece("Rim", "Cylinder", [0, 1.49, 0], [0.49, 0.025, 0.48], "hat3"),
            piece("HornL", "Capsule", [0, 0, 0], [0.07, 0.1, 0.07], "hat2", rotation=[0, 0, -40]),
            piece("HornR", "Capsule", [0, 0, 0], [0.07, 0.1, 0.07], "hat2", rotation=[0, 0, 40]),
            piece("Beard", "Sphere", [0, 1.24, 0.12], [0.36, 0.28, 0.22], "hair")]


def wizard():
    return [cone("Hat", 1.52, 0.27, [0.06, 2.02, -0.04], "hat"),
            piece("Brim", "Cylinder", [0, 1.52, 0], [0.64, 0.012, 0.62], "hat"),
            piece("Star", "Cube", [0.05, 1.68, 0.17], [0.07, 0.07, 0.03], "hat2",
                  rotation=[0, 0, 45]),
            piece("Beard", "Sphere", [0, 1.2, 0.13], [0.34, 0.38, 0.22], "hair")]


def clown():
    return [piece("Nose", "Sphere", [0, 1.35, 0.22], [0.1, 0.1, 0.1], "hat3"),
            piece("PuffL", "Sphere", [-0.21, 1.45, -0.02], [0.2, 0.24, 0.28], "hair"),
            piece("PuffR", "Sphere", [0.21, 1.45, -0.02], [0.2, 0.24, 0.28], "hair"),
            cone("Hat", 1.56, 0.11, [0, 1.86, 0], "hat"),
            piece("Ball", "Sphere", [0, 1.87, 0], [0.08, 0.08, 0.08], "hat2")]


def robot():
    return [piece("Antenna", "Cylinder", [0, 1.63, 0], [0.03, 0.07, 0.03], "hat"),
            piece("Ball", "Sphere", [0, 1.72, 0], [0.09, 0.09, 0.09], "hat2"),
            piece("Panel", "Cube", [0, 0.96, 0.17], [0.2, 0.14, 0.03], "hat3")]


def horns_at(pieces):
    for p in pieces:
        if p["name"] == "HornL":
            p["position"] = [-0.25, 1.62, 0]
        if p["name"] == "HornR":
            p["position"] = [0.25, 1.62, 0]
    return pieces


# id, name, woman, skin, shirt, trousers, hat, hat2, hat3, hair, head pieces, part overrides.
LOOKS = [
    ("1", "Cap", False, "skin", "#2F80ED", "#2A3A66", "#FF9F1C", None, None, None, cap(), {}),
    ("2", "Ponytail", True, "skin", "#F0609E", "#5B3F8F", None, None, None, "#6B3E26",
     [piece("Hair", "Sphere", [0, 1.44, -0.04], [0.47, 0.4, 0.46], "hair"),
      piece("Tail", "Sphere", [0, 1.3, -0.26], [0.2, 0.26, 0.2], "hair")], {}),
    ("3", "Chef", False, "skin", "#F4F6FA", "#4B5366", "#FFFFFF", None, None, None, chef(), {}),
    ("4", "Cowboy", False, "skinTan", "#C8843E", "#3C5C8C", "#7A4A24", "#2B1C12", None, None,
     cowboy(), {}),
    ("5", "Officer", False, "skin", "#27407A", "#1F2A44", "#1F2F5C", "#FFC23A", "#15182A", None,
     police(), {}),
    ("6", "Builder", False, "skinTan", "#FF8A1F", "#59606E", "#FFD23F", "#F2B705", None, None,
     hard_hat(), {}),
    ("7", "Punk", False, "skin", "#2A2A33", "#7B3FA0", None, None, None, "#39D98A", mohawk(), {}),
    ("8", "Doctor", False, "skinBrown", "#2FC1B3", "#2FC1B3", "#5ED8CC", "#E9F7F6", None, None,
     scrub_cap(), {}),
    ("9", "King", False, "skin", "#7A3FC4", "#F2C14E", "#FFC83A", "#E8433B", None, None, crown(),
     {}),
    ("10", "Farmer", False, "skinTan", "#5DAA4A", "#3E6FB0", "#F1D279", "#C8553D", None, None,
     straw_hat(), {}),
    ("11", "Sailor", False, "skin", "#F4F6FA", "#22336B", "#FFFFFF", "#22336B", None, None,
     sailor(), {}),
    ("12", "Rapper", False, "skinDark", "#E2563B", "#23252C", "#23252C", "#FFC23A", None, None,
     back_cap(), {}),
    ("13", "Groovy", False, "skinDark", "#FFD23F", "#8A5A2E", None, None, None, "#2A1A12",
     afro(), {}),
    ("14", "Snowboarder", False, "skin", "#7F8C99", "#3C6FD1", "#D6455B", "#F4F6FA", None, None,
     beanie(), {}),
    ("15", "Bun", True, "skinTan", "#FF9F45", "#F4F6FA", "#FF5FA2", None, None, "#1E1A1A", bun(),
     {}),
    ("16", "Runner", False, "skinBrown", "#33BF6B", "#F4F6FA", "#FF5A3C", None, None, "#2A1A12",
     headband(), {}),
    ("17", "Gentleman", False, "skin", "#2B2E3A", "#6A717F", "#17181F", "#B33A5B", None, None,
     top_hat(), {}),
    ("18", "Astronaut", False, "skin", "#F4F6FA", "#E3E8EF", "#FFFFFF", "#4FC3F7", "#FF9F1C",
     None, helmet(), {}),
    ("101", "Ninja", False, "skin", "#1E2230", "#1E2230", "#1E2230", "#E8433B", None, None,
     ninja(), {"EyeL": {"center": [-0.08, 1.39, 0.215]}, "EyeR": {"center": [0.08, 1.39, 0.215]}}),
    ("102", "Pirate", False, "skinTan", "#F4F6FA", "#6B3E26", "#D6455B", "#FFC23A", "#17181F",
     None, pirate(), {}),
    ("103", "Viking", False, "skin", "#8A5A2E", "#59606E", "#A9B4C2", "#F4EBD0", "#6A717F",
     "#E07A2E", horns_at(viking()), {}),
    ("104", "Wizard", False, "skin", "#3B4FC4", "#2A3580", "#3B4FC4", "#FFD23F", None, "#F4F6FA",
     wizard(), {}),
    ("105", "Clown", False, "skin", "#FFD23F", "#2FB0E8", "#33BF6B", "#FF5FA2", "#E8433B",
     "#FF8A1F", clown(), {}),
    ("106", "Robot", False, "skinRobot", "#8E9BAD", "#5E6878", "#8E9BAD", "#FF5A3C", "#4FC3F7",
     None, robot(), {"Head": {"mesh": "Cube", "size": [0.42, 0.38, 0.38]},
                     "EyeL": {"paint": "hat3"}, "EyeR": {"paint": "hat3"}}),
]

NORMAL = [look[0] for look in LOOKS if int(look[0]) < 100]
PROGRESS = [look[0] for look in LOOKS if int(look[0]) >= 100]
HAND_MADE = {"1", "2"}


class Look:
    def __init__(self, row):
        (self.id, self.name, self.woman, self.skin, shirt, pants, hat, hat2, hat3, hair,
         self.head, self.overrides) = row
        self.colors = {"shirt": shirt, "pants": pants, "hat": hat, "hat2": hat2, "hat3": hat3,
                       "hair": hair, "skin": SKINS[self.skin], "eye": "#1D2233", "shoe": "#2B2B33"}

    def material(self, paint):
        fixed = {"skin": "Materials/" + self.skin, "eye": "Materials/eye", "shoe": "Materials/shoe"}
        if paint in fixed:
            return fixed[paint]
        if self.id == "1":
            return {"shirt": "Materials/man1", "pants": "Materials/man1Pants",
                    "hat": "Materials/man1Cap"}[paint]
        if self.id == "2":
            return {"shirt": "Materials/man2", "pants": "Materials/man2Pants",
                    "hair": "Materials/man2Hair"}[paint]
        suffix = {"shirt": "", "pants": "Pants", "hat": "Hat", "hat2": "Hat2", "hat3": "Hat3",
                  "hair": "Hair"}[paint]
        return "Materials/man%s%s" % (self.id, suffix)


# The body of Man1, by part: what paints it.
BODY_PAINT = {"Torso": "shirt", "ArmL": "shirt", "ArmR": "shirt", "LegL": "pants",
              "LegR": "pants", "ShoeL": "shoe", "ShoeR": "shoe", "HandL": "skin", "HandR": "skin",
              "Head": "skin", "EyeL": "eye", "EyeR": "eye"}


def body_pieces(base, look):
    """The look's pieces in the Body frame: Man1's body repainted, then the head pieces."""
    body = next(c for c in base["children"] if c["name"] == "Body")
    pieces = []
    for child in body["children"]:
        if child["name"] not in BODY_PAINT:
            continue
        mr = child["components"][0]
        p = piece(child["name"], mr["mesh"], mr["meshCenter"], mr["meshSize"],
                  BODY_PAINT[child["name"]])
        p.update(look.overrides.get(child["name"], {}))
        pieces.append(p)
    return pieces + copy.deepcopy(look.head)


def child_json(p, look):
    mr = {"type": "MeshRenderer", "mesh": p["mesh"], "materials": [look.material(p["paint"])]}
    if p["mesh"] == "Convex":
        mr["convexPoints"] = p["points"]
    else:
        mr["meshCenter"] = p["center"]
        mr["meshSize"] = p["size"]
    obj = {"name": p["name"]}
    if "position" in p:
        obj["position"] = p["position"]
    if "rotation" in p:
        obj["rotation"] = p["rotation"]
    obj["components"] = [mr]
    return obj


def write_template(base, look):
    man = copy.deepcopy(base)
    man["name"] = "Man" + look.id
    for comp in man["components"]:
        if comp["type"] == "Man":
            comp["isWoman"] = look.woman
    body = next(c for c in man["children"] if c["name"] == "Body")
    body["children"] = [child_json(p, look) for p in body_pieces(base, look)]
    with open(os.path.join(CONTENT, "Man", "Man%s.json" % look.id), "w") as f:
        f.write(dump_template(man))


def dump_template(man):
    """Man1's layout: one line per mesh part, so a diff shows which part changed."""
    head = {k: v for k, v in man.items() if k != "children"}
    lines = ["{"]
    for k in ("name", "tag", "layer"):
        lines.append('  "%s": %s,' % (k, json.dumps(head[k])))
    lines.append('  "components": [')
    comps = [json.dumps(c) for c in head["components"]]
    lines.append(",\n".join("    " + c for c in comps))
    lines.append("  ],")
    lines.append('  "children": [')
    kids = []
    for child in man["children"]:
        if child["name"] == "Body":
            parts = ",\n".join("        " + json.dumps(p) for p in child["children"])
            kids.append('    {\n      "name": "Body",\n      "rotation": %s,\n      "children": [\n%s\n      ]\n    }'
                        % (json.dumps(child["rotation"]), parts))
        else:
            kids.append("    " + json.dumps(child))
    lines.append(",\n".join(kids))
    lines.append("  ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


def write_materials(look):
    for paint in ("shirt", "pants", "hat", "hat2", "hat3", "hair"):
        color = look.colors[paint]
        if color is None:
            continue
        path = os.path.join(CONTENT, look.material(paint) + ".json")
        with open(path, "w") as f:
            f.write(json.dumps({"shader": "Standard", "color": color}) + "\n")


def main():
    base = json.load(open(os.path.join(CONTENT, "Man", "Man1.json")))
    looks = [Look(row) for row in LOOKS]
    for look in looks:
        if look.id not in HAND_MADE:
            write_template(base, look)
            write_materials(look)
    for name, color in SKINS.items():
        if name != "skin":
            with open(os.path.join(CONTENT, "Materials", name + ".json"), "w") as f:
                f.write(json.dumps({"shader": "Standard", "color": color}) + "\n")
    with open(os.path.join(CONTENT, "ManOrder", "ManOrder.txt"), "w") as f:
        f.write("\n".join(NORMAL) + "\n")
    with open(os.path.join(CONTENT, "ManOrder", "ManOrderProgress.txt"), "w") as f:
        f.write("\n".join(PROGRESS) + "\n")
    # The pictures are drawn, not built: only say which skin still lacks one.
    for look in looks:
        names = [("ManUI", look.id)]
        if look.id in PROGRESS:
            names += [("ManProgress", "JY-" + look.id), ("ManProgress", "JY-" + look.id + "-2")]
        for folder, name in names:
            path = os.path.join("content", folder, "Svg", name + ".svg")
            if not os.path.exists(os.path.join(CONTENT, folder, "Svg", name + ".svg")):
                print("make_men: no drawing yet: " + path + " (draw it, then run tools/render_pictures.py)")


if __name__ == "__main__":
    main()
