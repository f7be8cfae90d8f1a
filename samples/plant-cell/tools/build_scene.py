#!/usr/bin/env python3
"""Writes samples/plant-cell/scene.json from the tables below.

The lesson repeats one pattern for each of its fourteen parts (a piece of the
model, a label, a description, a locate-quiz target, an assembly place, an
exploded-view track), so the scene file is generated from one table of
parts instead of being kept consistent by hand. The output is an ordinary
scene file: read it, check it (`exhibit check samples/plant-cell`) and run
it like any other. Edit this script and run it again to change the lesson:

    python3 samples/plant-cell/tools/build_scene.py
    python3 samples/plant-cell/tools/build_scene.py --check   # is scene.json up to date?
    python3 samples/plant-cell/tools/build_scene.py --core FOLDER   # the core parts only, as a module

Coordinates: the cell's model space has its centre at the origin, the open
(cut-away) face towards the camera at -z, x to the right and y up; the
camera looks along +z. Screen-space UI uses pixels of the 1280 x 720 screen,
origin bottom-left.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "scene.json")

# --- the parts -------------------------------------------------------------
# key (language-file suffix), object name (what quiz questions and assembly
# places are matched by), colour, pieces. A piece: mesh, position, rotation,
# scale, the collider of its quiz target (in the piece's own space) and
# optional decorations (child meshes without colliders).

def box(size, center=(0, 0, 0)):
    return {"type": "engine.BoxCollider", "size": list(size), "center": list(center)}

def sphere(radius=0.5):
    return {"type": "engine.SphereCollider", "radius": radius}

# The layout of a mature cell: a permanent vacuole takes up over half of the
# space inside the membrane, and the organelles lie in the thin layer of
# cytoplasm between it and the open (cut-away) face. Sizes are chosen to be
# seen (the screen says "not to scale"), but keep their order: a chloroplast
# is over three times as long as a mitochondrion, and every ribosome is drawn
# at one size.
ORGANELLE_Z = -0.7
RIBOSOME = [0.07, 0.07, 0.07]

def envelope(radius=0.5, segments=12):
    """The nuclear envelope around the nucleus's outline: two membranes (arcs
    of a ring) broken by pores."""
    deco = []
    for r in (radius, radius - 0.04):
        for k in range(segments):
            a = 2 * math.pi * (k + 0.5) / segments
            deco.append(dict(mesh="cube", pos=[r * math.cos(a), r * math.sin(a), 0], rot=[0, 0, math.degrees(a) + 90],
                             scale=[2 * math.pi * r / segments * 0.72, 0.025, 0.05], color="envelope"))
    return deco

def tonoplast():
    """The vacuole's membrane, outlining its front face."""
    return [dict(mesh="cube", pos=[0, y, -0.5], scale=[1.0, 0.012, 0.02], color="tonoplast") for y in (-0.5, 0.5)] + \
           [dict(mesh="cube", pos=[x, 0, -0.5], scale=[0.007, 1.0, 0.02], color="tonoplast") for x in (-0.5, 0.5)]

def cytoplasm_rim(pos, scale):
    """The cytoplasm's edge in front of the vacuole: a frame between the
    vacuole and the membrane, as details of the back plate (world sizes
    turned into the plate's own space)."""
    inner_x, inner_y, outer_x, outer_y, z = 3.45, 1.9, 3.79, 2.24, -0.53
    strips = [(0, (inner_y + outer_y) / 2, 2 * outer_x, outer_y - inner_y), (0, -(inner_y + outer_y) / 2, 2 * outer_x, outer_y - inner_y),
              ((inner_x + outer_x) / 2, 0, outer_x - inner_x, 2 * inner_y), (-(inner_x + outer_x) / 2, 0, outer_x - inner_x, 2 * inner_y)]
    return [dict(mesh="cube", pos=[x / scale[0], y / scale[1], (z - pos[2]) / scale[2]],
                 scale=[w / scale[0], h / scale[1], 0.04 / scale[2]], color="cytoplasm") for x, y, w, h in strips]

PARTS = [
    dict(key="cellwall", name="Cell Wall", color=[0.30, 0.55, 0.20, 1], pieces=[
        dict(id="cellwall-top", mesh="cube", pos=[0, 2.45, 0], scale=[8.2, 0.2, 2.2], target=box([1, 1.6, 1])),
        dict(id="cellwall-bottom", mesh="cube", pos=[0, -2.45, 0], scale=[8.2, 0.2, 2.2], target=box([1, 1.6, 1])),
        dict(id="cellwall-left", mesh="cube", pos=[-4.0, 0, 0], scale=[0.2, 5.1, 2.2], target=box([1.6, 1, 1])),
        dict(id="cellwall-right", mesh="cube", pos=[4.0, 0, 0], scale=[0.2, 5.1, 2.2], target=box([1.6, 1, 1])),
    ]),
    dict(key="membrane", name="Cell Membrane", color=[0.98, 0.85, 0.30, 1], pieces=[
        dict(id="membrane-top", mesh="cube", pos=[0, 2.28, -0.05], scale=[7.6, 0.08, 2.0], target=box([1, 2.0, 1], [0, -0.3, 0])),
        dict(id="membrane-bottom", mesh="cube", pos=[0, -2.28, -0.05], scale=[7.6, 0.08, 2.0], target=box([1, 2.0, 1], [0, 0.3, 0])),
        dict(id="membrane-left", mesh="cube", pos=[-3.83, 0, -0.05], scale=[0.08, 4.5, 2.0], target=box([2.0, 1, 1], [0.3, 0, 0])),
        dict(id="membrane-right", mesh="cube", pos=[3.83, 0, -0.05], scale=[0.08, 4.5, 2.0], target=box([2.0, 1, 1], [-0.3, 0, 0])),
    ]),
    dict(key="cytoplasm", name="Cytoplasm", color=[0.85, 0.95, 0.85, 1], pieces=[
        # The layer behind the vacuole, seen in the margin around it.
        dict(id="cytoplasm", mesh="cube", pos=[0, 0, 0.95], scale=[7.6, 4.5, 0.1], target=box([1, 1, 1]),
             tap=[0.474, 0.067], deco=cytoplasm_rim([0, 0, 0.95], [7.6, 4.5, 0.1])),
    ]),
    dict(key="nucleus", name="Nucleus", color=[0.56, 0.36, 0.78, 1], pieces=[
        # Translucent, so that the nucleolus inside it shows.
        dict(id="nucleus", mesh="sphere", pos=[-1.9, 0.7, -0.55], scale=[1.4, 1.4, 0.9], target=sphere(),
             deco=envelope()),
    ]),
    dict(key="nucleolus", name="Nucleolus", color=[0.30, 0.12, 0.45, 1], pieces=[
        # Inside the nucleus; its target reaches out in front of the nucleus so
        # that a tap on it is a tap on the nucleolus.
        dict(id="nucleolus", mesh="sphere", pos=[-1.6, 1.0, -0.55], scale=[0.4, 0.4, 0.4],
             target=box([1.2, 1.2, 2.6], [0, 0, -0.8])),
    ]),
    dict(key="chloroplast", name="Chloroplast", color=[0.20, 0.72, 0.25, 1], pieces=[
        dict(id="chloroplast-%d" % (i + 1), mesh="sphere", pos=p, rot=[0, 0, r], scale=[0.9, 0.5, 0.35], target=box([1, 1, 1]),
             deco=[dict(mesh="cylinder", pos=[dx, -0.1, -0.45], rot=[90, 0, 0], scale=[0.16, 0.06, 0.3], color="grana")
                   for dx in (-0.25, 0, 0.25)]
                  + [dict(mesh="sphere", pos=[0.05, 0.26, -0.42], scale=[0.22, 0.16, 0.2], color="starch")])
        for i, (p, r) in enumerate([([-3.05, 1.65, ORGANELLE_Z], 10), ([-3.0, -1.55, ORGANELLE_Z], -15),
                                    ([2.25, 1.75, ORGANELLE_Z], -5), ([3.05, -1.65, ORGANELLE_Z], 20)])
    ]),
    dict(key="mitochondrion", name="Mitochondrion", color=[0.95, 0.50, 0.15, 1], pieces=[
        # Capsules 0.28 long (a chloroplast is 0.9); the target is larger than
        # the piece so that a finger can find it.
        dict(id="mitochondrion-%d" % (i + 1), mesh="capsule", pos=[x, y, ORGANELLE_Z], rot=[0, 0, r], scale=[0.14, 0.14, 0.12],
             target=box([3.4, 3.6, 1.2]),
             deco=[dict(mesh="cube", pos=[0, dy, -0.4], scale=[0.7, 0.12, 0.2], color="cristae") for dy in (-0.4, 0, 0.4)])
        for i, (x, y, r) in enumerate([(-3.1, 0.1, 20), (0.5, 1.75, 75), (1.2, 0.95, -30), (2.6, -0.2, 50),
                                       (0.45, -0.45, 10), (-3.3, 0.85, 60)])
    ]),
    dict(key="vacuole", name="Central Vacuole", color=[0.55, 0.78, 0.98, 1], pieces=[
        # 6.9 x 3.8 x 1.38 of the membrane's 7.6 x 4.5 x 2.0: 53 % of the space inside it.
        dict(id="vacuole", mesh="cube", pos=[0, 0, 0.19], scale=[6.9, 3.8, 1.38], target=box([0.9, 0.9, 1]),
             tap=[0.26, -0.053], deco=tonoplast()),
    ]),
    dict(key="ribosome", name="Ribosomes", color=[0.15, 0.15, 0.35, 1], pieces=[
        dict(id="ribosome", mesh=None, pos=[1.0, -1.9, ORGANELLE_Z], scale=[1, 1, 1], target=box([0.9, 0.4, 0.3]),
             deco=[dict(mesh="sphere", pos=[dx, dy, 0], scale=RIBOSOME, color="ribosome")
                   for dx, dy in ((-0.35, 0.05), (-0.18, -0.1), (0, 0.08), (0.16, -0.06), (0.33, 0.1), (0.08, -0.15))]),
    ]),
    dict(key="golgi", name="Golgi Apparatus", color=[0.85, 0.30, 0.60, 1], pieces=[
        dict(id="golgi", mesh=None, pos=[-0.3, -1.25, ORGANELLE_Z], scale=[1, 1, 1], target=box([1.1, 0.7, 0.35]),
             deco=[dict(mesh="capsule", pos=[0, dy, 0], rot=[0, 0, 90], scale=[0.09, 0.5 - 0.06 * abs(k - 1.5), 0.25], color="golgi")
                   for k, dy in enumerate((-0.24, -0.08, 0.08, 0.24))]),
    ]),
    dict(key="rougher", name="Rough ER", color=[0.95, 0.60, 0.70, 1], pieces=[
        dict(id="rougher", mesh=None, pos=[-0.55, 0.75, ORGANELLE_Z], scale=[1, 1, 1], target=box([0.9, 1.6, 0.4]), tap=[-0.08, 0],
             deco=[dict(mesh="cube", pos=[dx, 0, 0], rot=[0, 0, 6 * k - 6], scale=[0.1, 1.4 - 0.15 * k, 0.3], color="rougher")
                   for k, dx in enumerate((-0.28, 0, 0.28))]
                  + [dict(mesh="sphere", pos=[dx + 0.07, dy, -0.16], scale=RIBOSOME, color="ribosome")
                     for dx in (-0.28, 0, 0.28) for dy in (-0.45, -0.15, 0.15, 0.45)]),
    ]),
    dict(key="smoother", name="Smooth ER", color=[0.75, 0.65, 0.95, 1], pieces=[
        dict(id="smoother", mesh=None, pos=[-1.6, -1.15, ORGANELLE_Z], scale=[1, 1, 1], target=box([1.3, 0.8, 0.4]),
             deco=[dict(mesh="capsule", pos=[dx, dy, 0], rot=[0, 0, 90 + r], scale=[0.12, 0.45, 0.12], color="smoother")
                   for dx, dy, r in ((-0.15, 0.25, 8), (0.1, 0, -6), (-0.05, -0.25, 4))]),
    ]),
    dict(key="plasmodesmata", name="Plasmodesmata", color=[0.55, 0.35, 0.15, 1], pieces=[
        dict(id="plasmodesmata-%d" % (i + 1), mesh="cylinder", pos=p, rot=[0, 0, r], scale=[0.12, 0.25, 0.12], target=box([3, 1.4, 2]))
        for i, (p, r) in enumerate([([-4.0, -0.9, -1.15], 90), ([4.0, 0.9, -1.15], 90), ([1.5, 2.45, -1.15], 0)])
    ]),
    dict(key="peroxisome", name="Peroxisome", color=[0.20, 0.65, 0.65, 1], pieces=[
        dict(id="peroxisome", mesh="sphere", pos=[3.25, -0.7, ORGANELLE_Z], scale=[0.45, 0.45, 0.45], target=sphere(0.6)),
    ]),
]
DECO_COLORS = {"grana": [0.08, 0.45, 0.12, 1], "cristae": [0.75, 0.32, 0.08, 1], "ribosome": [0.15, 0.15, 0.35, 1],
               "golgi": [0.85, 0.30, 0.60, 1], "rougher": [0.95, 0.60, 0.70, 1], "smoother": [0.75, 0.65, 0.95, 1],
               "envelope": [0.36, 0.18, 0.55, 1], "cytoplasm": [0.78, 0.92, 0.72, 1], "tonoplast": [0.20, 0.45, 0.80, 1], "starch": [0.96, 0.95, 0.86, 1]}
PART = {p["key"]: p for p in PARTS}
# Portrait: the row just below the cell, left of the menu (reference pixels).
BELOW_MODEL = [145, 250]

# Core parts are the ones a GCSE / MYP course names in a plant cell; the rest
# are extension. `--core FOLDER` writes the lesson with the core parts only.
EXTENSION = {"nucleolus", "rougher", "smoother", "golgi", "plasmodesmata", "peroxisome"}

# Labels: key, column (-1 left, +1 right), row height, anchor point on the part.
# The rows stop above the bottom right corner, where the radial menu opens.
LABELS = [
    ("chloroplast", -1, 2.3, [-3.4, 1.8]), ("nucleus", -1, 1.7, [-2.45, 1.15]), ("nucleolus", -1, 1.1, [-1.75, 0.95]),
    ("mitochondrion", -1, 0.5, [-3.2, 0.05]), ("cellwall", -1, -0.1, [-3.95, -0.5]), ("plasmodesmata", -1, -0.7, [-4.05, -0.95]),
    ("smoother", -1, -1.3, [-1.9, -1.3]),
    ("membrane", 1, 2.3, [3.8, 1.95]), ("rougher", 1, 1.7, [-0.3, 1.35]), ("vacuole", 1, 1.1, [2.2, 0.5]),
    ("cytoplasm", 1, 0.5, [3.6, 0.3]), ("peroxisome", 1, -0.1, [3.4, -0.7]), ("golgi", 1, -0.7, [0.15, -1.3]),
    ("ribosome", 1, -1.3, [1.2, -1.9]),
]
# Where a small screen cannot show every label, those a first lesson on the
# cell needs most are kept: the parts every syllabus names first.
LABEL_PRIORITY = {"cellwall": 2, "membrane": 2, "cytoplasm": 2, "nucleus": 2, "chloroplast": 2, "vacuole": 2,
                  "mitochondrion": 2, "ribosome": 1}
LABEL_X = 6.0          # label centres, model space
LABEL_W, LABEL_H = 3.0, 0.34
LABEL_Z = -1.35

# Locate quiz: every labelled part asked by name, then six parts asked by
# what they do; all of them in one quiz, in an order drawn for the session.
QUIZ = ["cellwall", "membrane", "cytoplasm", "nucleus", "nucleolus", "chloroplast", "mitochondrion", "vacuole",
        "ribosome", "golgi", "rougher", "smoother", "plasmodesmata", "peroxisome"]
FUNCTION_QUIZ = ["mitochondrion", "chloroplast", "vacuole", "membrane", "nucleus", "ribosome"]
# Two questions compare the cell with an animal cell: any part of the right
# group answers (the central vacuole counts as plant-only: an animal cell's
# vacuoles are small and temporary).
COMPARE_QUIZ = [("plantonly", "Plant Cells Only", ["cellwall", "chloroplast", "vacuole", "plasmodesmata"]),
                ("both", "Both Cells", ["membrane", "cytoplasm", "nucleus", "nucleolus", "mitochondrion", "ribosome",
                                        "golgi", "rougher", "smoother", "peroxisome"])]

# Assembly: the parts the learner drags into the cell, with their tray slot.
ASSEMBLY = [("nucleus", -1, 2.0), ("chloroplast", -1, 0.8), ("mitochondrion", -1, -0.4), ("vacuole", -1, -1.6),
            ("golgi", 1, 2.0), ("rougher", 1, 0.8), ("smoother", 1, -0.4), ("peroxisome", 1, -1.6)]

# The drag-and-drop names quiz: name tags dragged onto their parts.
NAMES_QUIZ = ["nucleus", "chloroplast", "vacuole", "mitochondrion", "cellwall"]
# The group of name tags: the learning record's name for the names quiz.
NAMES_QUIZ_GROUP = "Name Tags"

# What a learning platform records as done: every exercise that scores the
# learner (the locate quiz, the assembly, the names quiz) completed, and
# passed with seven in ten of all their questions right at the first try.
LEARNING = {"quizzes": ["locate", "assemble", NAMES_QUIZ_GROUP], "masteryScore": 0.7, "title": "The plant cell"}

# Photosynthesis: four narrated steps on one timeline. The clips' lengths are
# the ones tools/make_narration.py measured; each step lasts as long as its
# longest clip (in either language) and a pause, rounded up to half a second.
def narration_lengths():
    path = os.path.join(HERE, "..", "audio", "narration.json")
    try:
        with open(path, encoding="utf-8") as f:
            clips = json.load(f)["clips"]
        return {code: [float(clips["step%d_%s" % (i, code)]["length"]) for i in range(1, 5)] for code in ("01", "30")}
    except (OSError, ValueError, KeyError, TypeError) as e:
        sys.exit("build_scene.py: cannot read the narration's lengths from %s (%s): run make narration"
                 % (os.path.relpath(path), e))

NARRATION = narration_lengths()
STEP_PAUSE = 1.0
STEP_LENGTHS = [math.ceil((max(lengths[i] for lengths in NARRATION.values()) + STEP_PAUSE) * 2) / 2 for i in range(4)]
STEP_TIMES = [float(sum(STEP_LENGTHS[:i])) for i in range(4)]
PROCESS_DURATION = sum(STEP_LENGTHS)

STAGE_POS = [0, 0.4, 0]


# --- helpers ---------------------------------------------------------------
def obj(name, id=None, components=None, children=None, active=True, pos=None, rot=None, scale=None):
    o = {"name": name}
    if id:
        o["id"] = id
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = [round(v, 4) for v in pos]
    if rot is not None and any(rot):
        o["rotation"] = [round(v, 4) for v in rot]
    if scale is not None and list(scale) != [1, 1, 1]:
        o["scale"] = [round(v, 4) for v in scale]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o

def renderer(mesh, material):
    return {"type": "engine.MeshRenderer", "mesh": mesh, "materials": ["@" + material]}

def hidden(component):
    component["enabled"] = False
    return component

def loc(key):
    return {"type": "Vendrake.Localization.LocalizationLabel", "key": key}

def named(key):
    """The name of a part, a piece or a place in the player's keyboard lists, in the current language."""
    return {"type": "engine.AccessibleName", "key": key}

def portrait(at, size=None, font=None):
    """Where an element goes in the portrait layout (pixels of the 390 x 844 portrait reference)."""
    c = {"type": "engine.UiPortrait", "position": list(at)}
    if size:
        c["size"] = list(size)
    if font:
        c["fontSize"] = font
    return c

def ui_text(name, id, key, x, y, w, h, color=(0.1, 0.12, 0.15, 1), active=True, children=None, extra=None, tall=None):
    comps = [{"type": "engine.UiRect", "size": [w, h]},
             {"type": "engine.UiText", "color": list(color), "raycastTarget": False}, loc(key)]
    if extra:
        comps = extra + comps
    if tall:
        comps.append(portrait(*tall))
    return obj(name, id, comps, children, active=active, pos=[x, y, 0])

def call(target, op, arg=None):
    c = {"target": target, "call": op}
    if arg is not None:
        c["arg"] = arg
    return c

def button(name, id, key, x, y, w, h, calls, color=(0.16, 0.42, 0.32, 1), extra=None, children=None, active=True,
           tall=None, view=False):
    comps = [{"type": "engine.UiRect", "size": [w, h]}, {"type": "engine.UiImage", "color": list(color)}]
    comps += extra or []
    comps.append({"type": "engine.UiButton", "onClick": calls, **({"view": True} if view else {})})
    # The web player sizes a text's font from its rectangle's height (0.6 x).
    text = [{"type": "engine.UiRect", "size": [w - 8, min(h - 6, 26)]},
            {"type": "engine.UiText", "color": [1, 1, 1, 1], "raycastTarget": False}, loc(key)]
    if tall:
        comps.append(portrait(*tall))
        pw, ph = tall[1]
        text.append(portrait([0, 0], [pw - 8, min(ph - 6, 26)]))
    kids = [obj(name + " Text", id + "-text", text)]
    kids += children or []
    return obj(name, id, comps, kids, active=active, pos=[x, y, 0])

def shade(c, k):
    return [round(min(1, v * k), 3) for v in c[:3]] + [c[3]]


# --- assets ----------------------------------------------------------------
def assets():
    materials = {}
    for p in PARTS:
        materials[p["key"]] = {"shader": "Standard", "color": p["color"]}
    materials["nucleus"] = {"shader": "Transparent/Diffuse", "color": PART["nucleus"]["color"][:3] + [0.5]}
    for k, c in DECO_COLORS.items():
        materials["deco-" + k] = {"shader": "Standard", "color": c}
    materials.update({
        "ChloroplastLit": {"shader": "Standard", "color": [0.55, 1.0, 0.35, 1]},
        "Ghost": {"shader": "Transparent/Diffuse", "color": [0.6, 0.6, 0.65, 0.35], "renderQueue": -1},
        "RightGlow": {"shader": "Transparent/Diffuse", "color": [1.0, 0.85, 0.1, 0.45], "renderQueue": -1},
        "EqBoard": {"shader": "Unlit/Color", "color": [0.98, 0.98, 1.0, 1]},
        "EqSlot": {"shader": "Unlit/Color", "color": [0.84, 0.87, 0.95, 1]},
        "EqWord": {"shader": "Unlit/Color", "color": [1.0, 0.93, 0.7, 1]},
        "EqPlaced": {"shader": "Unlit/Color", "color": [0.78, 0.94, 0.78, 1]},
        "LeaderLine": {"shader": "Unlit/Color", "color": [0.25, 0.27, 0.3, 1]},
        "Sunlight": {"shader": "Unlit/Color", "color": [1.0, 0.78, 0.1, 1]},
        "Water": {"shader": "Unlit/Color", "color": [0.15, 0.45, 0.95, 1]},
        "CarbonDioxide": {"shader": "Unlit/Color", "color": [0.45, 0.45, 0.5, 1]},
        "Oxygen": {"shader": "Unlit/Color", "color": [0.2, 0.75, 0.95, 1]},
        "Glucose": {"shader": "Unlit/Color", "color": [0.95, 0.45, 0.15, 1]},
        "Ground": {"shader": "Standard", "color": [0.55, 0.5, 0.45, 1]},
    })
    audio = {"yes": {"length": 0.2, "file": "audio/yes.wav"},
             "no": {"length": 0.25, "file": "audio/no.wav"},
             "click": {"length": 0.05, "file": "audio/click.wav"}}
    for code, lengths in NARRATION.items():
        for i, length in enumerate(lengths):
            audio["step%d_%s" % (i + 1, code)] = {"length": length, "file": "audio/step%d_%s.wav" % (i + 1, code)}
    return {
        "shaders": {"Standard": {}, "Unlit/Color": {}, "Transparent/Diffuse": {}},
        "materials": materials,
        "fonts": {"Latin": {}, "Naskh": {}},
        "texts": {"plantcell_01": {"file": "lang/plantcell_01.json"},
                  "plantcell_30": {"file": "lang/plantcell_30.json"}},
        "audio": audio,
        "animations": {"EXLOAD": exload(), "ASSEMBLED": assembled(), "drag and drop": tray_clip()},
        "timelines": {"Photosynthesis": photosynthesis_timeline()},
    }

def explode_offset(piece):
    x, y, z = piece["pos"]
    r = math.hypot(x, y)
    if r < 1e-6:
        return [0, 0, 1.2]
    k = 0.9 + 0.25 * r
    return [x / r * k, y / r * k * 0.7, -0.8 if z < 0.5 else 1.2]

def exload():
    tracks = []
    for p in PARTS:
        for pc in p["pieces"]:
            off = explode_offset(pc)
            if p["key"] == "nucleolus":
                off = [off[0], off[1], -1.4]
            end = [round(a + b, 3) for a, b in zip(pc["pos"], off)]
            tracks.append({"target": "#" + pc["id"], "property": "position",
                           "keys": [[0, pc["pos"]], [1.2, end]]})
    return {"length": 1.2, "wrapMode": "Once", "tracks": tracks}

def assembled():
    """The model put together at once: EXLOAD's first frame as a clip of no length."""
    return {"length": 0, "wrapMode": "Once",
            "tracks": [{"target": t["target"], "property": "position", "keys": [t["keys"][0]]} for t in exload()["tracks"]]}

def tray_clip():
    return {"length": 0.4, "wrapMode": "Once",
            "tracks": [{"property": "scale", "keys": [[0, [0.6, 0.6, 0.6]], [0.4, [1, 1, 1]]]}]}


# --- the model -------------------------------------------------------------
def front_collider(collider, tap=None):
    """The collider moved onto an object at the front face of its volume (at
    the point `tap` of the face, when the middle of the face is covered)."""
    c = dict(collider)
    center = list(c.get("center", [0, 0, 0]))
    tx, ty = tap or (0, 0)
    center[0] -= tx
    center[1] -= ty
    depth = c["size"][2] if c["type"] == "engine.BoxCollider" else 2 * c["radius"]
    z = center[2] - depth / 2 * 0.96
    center[2] = round(center[2] - z, 4)
    c["center"] = center
    return c, [tx, ty, round(z, 4)]

# --- the locate quiz's answer targets ------------------------------------------
# A sub-part that a teacher accepts for its whole answers for it too: the
# nucleolus is part of the nucleus, a plasmodesma is a channel through the
# cell wall, and the ribosomes on the rough ER are both ribosomes and what
# makes that ER rough. The other way round is wrong: asked for the nucleolus,
# the rest of the nucleus is not it.
ALSO_ANSWERS = {"nucleolus": ["Nucleus"], "plasmodesmata": ["Cell Wall"]}
BOUND_RIBOSOMES_ANSWER = ["Rough ER"]

# How long an answer's indicator stays (or until the next answer), and where:
# above the tapped part.
INDICATOR = {"indicatorTime": 1.5, "untilNextAnswer": True, "indicatorAtPart": True, "indicatorOffset": [0, 64]}

def highlight(collider):
    """A see-through glow over a target's collider: shown on the right part
    after a wrong tap."""
    if collider["type"] == "engine.SphereCollider":
        d = 2 * collider["radius"] * 1.05
        return obj("Right Part Glow", None, [renderer("sphere", "RightGlow")], pos=collider.get("center", [0, 0, 0]),
                   scale=[d, d, d])
    return obj("Right Part Glow", None, [renderer("cube", "RightGlow")], pos=collider.get("center", [0, 0, 0]),
               scale=[v * 1.05 for v in collider["size"]])

def glow_object(collider, id):
    """A highlight, hidden until an exercise shows where an answer belongs."""
    glow = highlight(collider)
    glow["id"] = id
    glow["active"] = False
    return glow

def locate_target(part, pc, name, id, collider, pos, key=None, also=None):
    key = key or part["key"]
    rq = {"type": "KV_Data.RandomQuestions", "audioClipyes": "@yes", "audioClipNo": "@no",
          "mhighlight": ["#" + id + "-glow"], "mwhy": ["#why-" + key]}
    answers = (also or ALSO_ANSWERS.get(key, [])) + [q for _, q, keys in COMPARE_QUIZ if key in keys]
    if answers:
        rq["alsoAnswers"] = answers
    rq.update(INDICATOR)
    return obj(name, id, [collider, rq, named("label." + key)], [glow_object(collider, id + "-glow")], active=False, pos=pos)

def bound_ribosome_targets(part, pc):
    """The ribosomes drawn on the rough ER: a narrow target in front of each
    column of them, named (and marked) as ribosomes."""
    if part["key"] != "rougher":
        return []
    xs = sorted({round(d["pos"][0], 3) for d in pc["deco"] if d["color"] == "ribosome"})
    return [locate_target(PART["ribosome"], pc, PART["ribosome"]["name"], "rougher-ribosomes-%d" % (i + 1),
                          box([0.08, 1.1, 0.1]), [x + 0.01, 0, -0.26], key="ribosome", also=BOUND_RIBOSOMES_ANSWER)
            for i, x in enumerate(xs)]

def cytoplasm_rim_targets(part, pc):
    """The cytoplasm a learner sees: the rim between the vacuole and the
    membrane. Four strips in front of the cell (the back plate's own target
    lies behind everything once the cell is turned), clear of the membrane's
    targets (world sizes turned into the plate's own space)."""
    if part["key"] != "cytoplasm":
        return []
    sx, sy, sz = pc["scale"]
    z = (-0.6 - pc["pos"][2]) / sz
    strips = [(-3.59, 0, 0.28, 3.8), (3.59, 0, 0.28, 3.8), (0, 2.04, 6.9, 0.28), (0, -2.04, 6.9, 0.28)]
    return [locate_target(part, pc, part["name"], "cytoplasm-rim-%d" % (i + 1),
                          box([round(w / sx, 4), round(h / sy, 4), round(0.1 / sz, 4)]), [x / sx, y / sy, z])
            for i, (x, y, w, h) in enumerate(strips)]

def locate_target_refs():
    """Every answer target of the locate quiz, as the views show and hide them."""
    refs = []
    for p in PARTS:
        for pc in p["pieces"]:
            refs.append("#" + pc["id"] + "-target")
            refs += ["#" + t["id"] for t in bound_ribosome_targets(p, pc) + cytoplasm_rim_targets(p, pc)]
    return refs

def names_slot(part, pc):
    """The names quiz's drop slot on a piece, and the name shown there once
    placed. Every piece of a part takes its name; the first piece's ids are
    the part's own (slot-nucleus), the others are numbered (slot-chloroplast-2)."""
    n = part["pieces"].index(pc)
    suffix = "" if n == 0 else "-%d" % (n + 1)
    return [obj("Slot " + part["name"], "slot-" + part["key"] + suffix, [pc["target"], named("label." + part["key"])],
                [glow_object({"type": "engine.BoxCollider", "size": pc["target"].get("size", [1, 1, 1]),
                              "center": pc["target"].get("center", [0, 0, 0])}
                             if pc["target"]["type"] == "engine.BoxCollider" else pc["target"],
                             "names-glow-" + part["key"] + suffix)], active=False),
            obj("Placed " + part["name"], "placed-" + part["key"] + suffix,
                [{"type": "engine.WidgetLabel", "size": [2.2, 0.4], "color": [0.05, 0.2, 0.1, 1]},
                 {"type": "engine.Sprite", "color": [0.85, 1, 0.85, 1]}, loc("label." + part["key"])],
                active=False, pos=[0, 0, -0.9], scale=[1 / s for s in pc["scale"]])]

def slot_ids(key):
    part = PART[key]
    return ["slot-" + key + ("" if n == 0 else "-%d" % (n + 1)) for n in range(len(part["pieces"]))]

def placed_ids(key):
    return ["placed" + i[len("slot"):] for i in slot_ids(key)]


def piece_object(part, pc):
    comps = []
    if pc["mesh"]:
        comps.append(renderer(pc["mesh"], part["key"]))
    kids = []
    for i, d in enumerate(pc.get("deco", [])):
        kids.append(obj(part["name"] + " Detail", None, [renderer(d["mesh"], "deco-" + d["color"])],
                        pos=d["pos"], rot=d.get("rot"), scale=d["scale"]))
    # The locate quiz's answer target: same name as the part, shown by the quiz.
    # It sits on the front face of the piece (its collider still covers the
    # whole piece), so that a tap on its point reaches this piece first.
    target, front = front_collider(pc["target"], pc.get("tap"))
    kids.append(locate_target(part, pc, part["name"], pc["id"] + "-target", target, front))
    kids += bound_ribosome_targets(part, pc) + cytoplasm_rim_targets(part, pc)
    if part["key"] in NAMES_QUIZ:
        kids += names_slot(part, pc)
    return obj(part["name"], pc["id"], comps, kids, pos=pc["pos"], rot=pc.get("rot"), scale=pc["scale"])

def place_objects():
    """The assembly places: a ghost of each part that the dragged piece snaps
    into. They stand beside the parts, not under them, because the assembly
    hides the parts until they are placed."""
    places = []
    for key, *_ in ASSEMBLY:
        part = PART[key]
        for pc in part["pieces"]:
            ghost = [renderer(pc["mesh"], "Ghost")] if pc["mesh"] else []
            kids = [] if pc["mesh"] else [obj(part["name"] + " Outline", None, [renderer(d["mesh"], "Ghost")],
                                               pos=d["pos"], rot=d.get("rot"), scale=d["scale"])
                                           for d in pc.get("deco", [])]
            kids.append(glow_object(pc["target"], pc["id"] + "-place-glow"))
            places.append(obj(part["name"], pc["id"] + "-place", ghost + [pc["target"], named("label." + key)], kids, active=False,
                              pos=pc["pos"], rot=pc.get("rot"), scale=pc["scale"]))
    return places

def label_objects():
    labels, lines = [], []
    for i, (key, side, y, anchor) in enumerate(LABELS):
        x = side * LABEL_X
        labels.append(obj("Label " + PART[key]["name"], "label-" + key, [
            {"type": "KV_Data.SelectLabel", "id": i, "mLabel": "#label-" + key, "mlablename": "#caption",
             "color": [1, 1, 1, 1], "color1": [1, 0.86, 0.35, 1]},
            {"type": "engine.Sprite", "color": [1, 1, 1, 1]},
            {"type": "engine.BoxCollider", "size": [LABEL_W, 0.5, 0.05]},
            {"type": "engine.WidgetLabel", "size": [LABEL_W, LABEL_H], "color": [0.08, 0.1, 0.12, 1],
             "priority": LABEL_PRIORITY.get(key, 0), "leader": True, "leaderEnd": [anchor[0], anchor[1], LABEL_Z]},
            loc("label." + key)], pos=[x, y, LABEL_Z]))
        # A leader line from the label's inner edge to the part: the player draws it from the label as it
        # is drawn (camera-facing, see the layout object) to its leaderEnd, so the 3D line stays hidden.
        sx, sy = x - side * LABEL_W / 2, y
        ax, ay = anchor
        length = math.hypot(ax - sx, ay - sy)
        angle = math.degrees(math.atan2(ay - sy, ax - sx))
        lines.append(obj("Leader " + PART[key]["name"], None, [hidden(renderer("cube", "LeaderLine"))],
                         pos=[(sx + ax) / 2, (sy + ay) / 2, LABEL_Z + 0.05], rot=[0, 0, angle],
                         scale=[length, 0.025, 0.025]))
    return labels + lines

def arrow(name, id, start, end, material, key, label_at):
    """A shaft and a head from start to end (model space, in front of the cell)."""
    sx, sy = start
    ex, ey = end
    length = math.hypot(ex - sx, ey - sy)
    angle = math.degrees(math.atan2(ey - sy, ex - sx))
    z = -1.4
    return obj(name, id, None, [
        obj(name + " Shaft", id + "-shaft", [hidden(renderer("cube", material))],
            pos=[(sx + ex) / 2, (sy + ey) / 2, z], rot=[0, 0, angle], scale=[length - 0.2, 0.08, 0.08]),
        obj(name + " Head", id + "-head", [hidden(renderer("cube", material))],
            pos=[ex - 0.1 * math.cos(math.radians(angle)), ey - 0.1 * math.sin(math.radians(angle)), z],
            rot=[0, 0, angle + 45], scale=[0.24, 0.24, 0.08]),
        obj(name + " Label", id + "-label",
            [hidden({"type": "engine.WidgetLabel", "size": [2.4, 0.4], "color": [0.1, 0.1, 0.12, 1]}), loc(key)],
            pos=[label_at[0], label_at[1], z]),
    ])

ARROWS = [  # name, id, start, end, material, key, label position, step it appears in (1-based)
    ("Sunlight", "arrow-light", [4.7, 3.0], [2.6, 2.0], "Sunlight", "process.light", [5.3, 3.2], 1),
    ("Water", "arrow-water", [5.6, -0.2], [2.75, 1.45], "Water", "process.water", [6.0, -0.5], 2),
    ("Oxygen", "arrow-oxygen", [2.0, 2.1], [1.2, 3.4], "Oxygen", "process.oxygen", [0.6, 3.7], 2),
    ("Carbon Dioxide", "arrow-co2", [6.3, 1.7], [3.0, 1.75], "CarbonDioxide", "process.co2", [6.3, 2.05], 3),
    ("Glucose", "arrow-glucose", [1.9, 1.55], [0.85, 1.7], "Glucose", "process.glucose", [1.4, 1.2], 4),
]

def model():
    parts = [piece_object(p, pc) for p in PARTS for pc in p["pieces"]]
    process3d = obj("Process Model", "process3d", None,
                    [arrow(n, i, s, e, m, k, l) for n, i, s, e, m, k, l, _ in ARROWS], active=False)
    labels3d = obj("Labels", "labels3d", None, label_objects())
    pivot = obj("Cell", "pivot", [
        {"type": "Vendrake.ObjectOrbitClamped", "speed": 5, "keySpeed": 60, "fling": True, "isRistrictRoteSide": True, "minRoteSide": -40,
         "maxRoteSide": 50, "isRistrictRoteUp": True, "minRoteUp": -20, "maxRoteUp": 25},
        {"type": "engine.Animation", "clips": ["@EXLOAD", "@ASSEMBLED"]},
    ], parts + [labels3d, process3d, obj("Assembly Places", "places", None, place_objects())])
    stage = obj("Stage", "stage", None, [pivot], pos=STAGE_POS)
    return obj("Lesson Space", "space", None, [stage])


# --- exercises outside the model ---------------------------------------------
def assembly_tray():
    pieces = []
    for key, side, y in ASSEMBLY:
        p = PART[key]
        pc = p["pieces"][0]
        s = max(pc["scale"])
        # Big parts shrink to fit the tray; the small mitochondrion doubles, for a finger, and stays shorter than a chloroplast.
        k = min(1.0, 1.1 / s) if s > 0.3 else 0.28 / s
        true_objs = ["#" + q["id"] for q in p["pieces"]]
        if key == "nucleus":
            true_objs += ["#" + q["id"] for q in PART["nucleolus"]["pieces"]] if "nucleolus" in PART else []
        comps = []
        if pc["mesh"]:
            comps.append(renderer(pc["mesh"], key))
        comps += [{"type": "engine.BoxCollider", "size": [1, 1, 1] if pc["mesh"] else [1.1, 1.2, 0.4]},
                  {"type": "KV_Data.DragAndAssemble", "TrueObjects": true_objs,
                   "FalseObjects": ["#" + q["id"] + "-place" for q in p["pieces"]],
                   "audioDragyes": "@yes", "audioDragno": "@no", "playDragNo": True,
                   "WrongObjects": ["#assembly-wrong"] + ["#" + q["id"] + "-place-glow" for q in p["pieces"]],
                   "wrongTime": FEEDBACK_TIME}, named("label." + key)]
        kids = [obj(p["name"] + " Detail", None, [renderer(d["mesh"], "deco-" + d["color"])],
                    pos=d["pos"], rot=d.get("rot"), scale=d["scale"]) for d in pc.get("deco", [])]
        scale = [v * k for v in pc["scale"]]
        pieces.append(obj(p["name"], "piece-" + key, comps, kids,
                          pos=[side * 5.9, STAGE_POS[1] + y - 0.4, -1.6], rot=pc.get("rot"), scale=scale))
    return obj("Parts Tray", "tray", [{"type": "engine.Animation", "clips": ["@drag and drop"]}], pieces, active=False)

def names_quiz_tags():
    tags = []
    for i, key in enumerate(NAMES_QUIZ):
        tags.append(obj("Tag " + PART[key]["name"], "tag-" + key, [
            {"type": "engine.BoxCollider", "size": [2.2, 0.45, 0.05]},
            {"type": "engine.Sprite", "color": [1, 0.95, 0.75, 1]},
            {"type": "engine.WidgetLabel", "size": [2.2, 0.45], "color": [0.1, 0.1, 0.12, 1], "priority": 5, "tidy": False},
            loc("label." + key),
            {"type": "KVFsmEventForwarder", "PointerDownEventName": "GRAB"},
            tag_machine(key, wrong="WRONG_" + key.upper())], pos=[5.9, 2.6 - 0.8 * i, -1.6]))
    return obj(NAMES_QUIZ_GROUP, "tags", None, tags, active=False)

def tag_machine(key, slots=None, placed=None, quiz="names quiz", feedback="names feedback", wrong="WRONG", name=None):
    """Carries a name tag, then compares the drop with each slot of the part
    in turn (every piece of a part takes its name): a match places the name
    on that piece, no match sends the tag back and says so (the feedback
    machine gets `wrong`)."""
    slots = slots or slot_ids(key)
    placed = placed or placed_ids(key)
    states = {
        "Waiting": {"transitions": {"GRAB": "Carried"}},
        "Carried": {"actions": [{"type": "KV_DragAndDrop", "drag_Object": "owner",
                                 "storeResult": {"var": "hit"}, "Reset_Position": True,
                                 "mFinish": "DROPPED"}],
                    "transitions": {"DROPPED": "Judged"}},
        "Missed": {"actions": [{"type": "KVAudioPlay", "gameObject": "#quiz-sound", "oneShotClip": "@no"},
                               {"type": "engine.fsm.SendEventAction", "event": wrong, "toMachine": feedback}],
                   "transitions": {"FINISHED": "Waiting"}},
    }
    for n, (slot, shown) in enumerate(zip(slots, placed)):
        judged = "Judged" if n == 0 else "Judged %d" % (n + 1)
        place = "Placed" if n == 0 else "Placed %d" % (n + 1)
        miss = "Missed" if n == len(slots) - 1 else "Judged %d" % (n + 2)
        states[judged] = {"actions": [{"type": "KVObjectCompare", "gameObjectVariable": {"var": "hit"},
                                       "compareTo": "#" + slot, "equalEvent": "RIGHT", "notEqualEvent": "WRONG"}],
                          "transitions": {"RIGHT": place, "WRONG": miss}}
        states[place] = {"actions": [
            {"type": "ActivateMultipleObjects", "recursive": False, "gameObjects": ["#" + shown], "activate": True},
            {"type": "KVAudioPlay", "gameObject": "#quiz-sound", "oneShotClip": "@yes"},
            {"type": "engine.fsm.SendEventAction", "event": "RIGHT", "toMachine": feedback},
            {"type": "engine.fsm.SendEventAction", "event": "PLACED", "toMachine": quiz},
            {"type": "ActivateMultipleObjects", "recursive": False, "gameObjects": ["#" + slot, "owner"], "activate": False}]}
    return {"type": "engine.StateMachine", "name": name or "tag " + key,
            "variables": {"hit": {"type": "sceneObject"}},
            "start": "Waiting",
            "states": states,
            # A new round of the quiz sends RESET: a tag placed in the last round
            # (its machine stopped in Placed when its object was hidden) waits again.
            "globalTransitions": {"RESET": "Waiting"}}

def feedback_machine(name, id, shown):
    """Says right or wrong for each drop of a tag, for FEEDBACK_TIME seconds
    or until the next drop. `shown`: event -> the objects it shows (each in a
    state of its own, named like the event)."""
    def showing(ids):
        return {"actions": [
            {"type": "ActivateMultipleObjects", "recursive": False, "gameObjects": [i], "activate": True, "resetOnExit": True}
            for i in ids] + [{"type": "engine.fsm.WaitAction", "time": FEEDBACK_TIME}],
            "transitions": {"FINISHED": "Quiet"}}
    states = {"Quiet": {}}
    states.update({event.title(): showing(ids) for event, ids in shown.items()})
    glob = {event: event.title() for event in shown}
    glob["STOP"] = "Quiet"
    return obj(name, id, [{"type": "engine.StateMachine", "name": name.lower(), "start": "Quiet",
                           "states": states, "globalTransitions": glob}])

def names_feedback_machine():
    """A wrong drop also shows where that name belongs: every piece of its part glows."""
    shown = {"RIGHT": ["#names-right"], "WRONG": ["#names-wrong"]}
    for key in NAMES_QUIZ:
        shown["WRONG_" + key.upper()] = ["#names-wrong"] + ["#names-glow" + i[len("slot"):] for i in slot_ids(key)]
    return feedback_machine("Names Feedback", "names-feedback", shown)

FEEDBACK_TIME = 1.5


# --- the photosynthesis word equation -------------------------------------------
# The four words dragged into "_ + _ -> _ + _": the two reactants take either
# slot before the arrow, the two products either slot after it. A word in the
# wrong half says why (it is used up, or it is made).
EQ_WORDS = [("oxygen", "process.oxygen", "products"), ("water", "process.water", "reactants"),
            ("glucose", "process.glucose", "products"), ("co2", "process.co2", "reactants")]
EQ_SLOTS = {"reactants": [(-3.6, 1), (-1.3, 2)], "products": [(1.7, 3), (4.0, 4)]}
EQ_Y, EQ_Z = 0.45, -2.4
EQ_W, EQ_H = 2.0, 0.42

def eq_label(name, id, key, x, y, w, h=0.36, color=(0.1, 0.12, 0.15, 1), text=None, extra=None, z=EQ_Z - 0.08):
    comps = [{"type": "engine.WidgetLabel", "size": [w, h], "color": list(color), "priority": 5, "tidy": False}]
    comps[0].update({"text": text} if text else {})
    return obj(name, id, comps + ([loc(key)] if key else []) + (extra or []), pos=[x, y, z])

def backing(material, w, h):
    """A flat box behind a text (the web player draws no sprites)."""
    return obj("Backing", None, [renderer("cube", material)], pos=[0, 0, 0.04], scale=[w, h, 0.03])

def equation_board():
    """In front of the cell: "_ + _ -> _ + _" under its headings, the four
    words below it."""
    kids = [obj("Equation Board", None, [renderer("cube", "EqBoard")], pos=[0.2, EQ_Y + 0.05, EQ_Z + 0.05], scale=[10.2, 2.75, 0.04]),
            eq_label("Equation Title", "eq-title", "eq.title", 0.2, EQ_Y + 1.1, 8, 0.4, color=(0.1, 0.3, 0.2, 1)),
            eq_label("Reactants", "eq-reactants", "eq.reactants", -2.45, EQ_Y + 0.55, 4.4, 0.3, color=(0.25, 0.27, 0.35, 1)),
            eq_label("Products", "eq-products", "eq.products", 2.85, EQ_Y + 0.55, 4.4, 0.3, color=(0.25, 0.27, 0.35, 1)),
            eq_label("Plus 1", None, None, -2.45, EQ_Y, 0.3, text="+"),
            eq_label("Plus 2", None, None, 2.85, EQ_Y, 0.3, text="+"),
            eq_label("Arrow Label", "eq-arrow-label", "eq.arrow", 0.2, EQ_Y + 0.25, 1.9, 0.22, color=(0.6, 0.45, 0.05, 1)),
            obj("Arrow Shaft", None, [renderer("cube", "LeaderLine")], pos=[0.15, EQ_Y, EQ_Z - 0.02], scale=[0.8, 0.05, 0.03]),
            obj("Arrow Head", None, [renderer("cube", "LeaderLine")], pos=[0.55, EQ_Y, EQ_Z - 0.02], rot=[0, 0, 45],
                scale=[0.14, 0.14, 0.03])]
    for half, slots in EQ_SLOTS.items():
        for x, n in slots:
            kids.append(obj("Equation Slot %d" % n, "eq-slot-%d" % n, [
                {"type": "engine.BoxCollider", "size": [EQ_W, EQ_H, 0.2]},
                {"type": "engine.WidgetLabel", "size": [EQ_W, EQ_H], "text": "?", "color": [0.45, 0.5, 0.62, 1], "priority": 5, "tidy": False},
                named("eq.slot.%d" % n)],
                [backing("EqSlot", EQ_W, EQ_H),
                 glow_object({"type": "engine.BoxCollider", "size": [EQ_W + 0.1, EQ_H + 0.1, 0.1]}, "eq-glow-%d" % n)],
                pos=[x, EQ_Y, EQ_Z - 0.06]))
            for word, key, h in EQ_WORDS:
                if h == half:
                    placed = eq_label("Placed " + word, "eq-placed-%s-%d" % (word, n), key, x, EQ_Y, EQ_W, EQ_H,
                                      color=(0.05, 0.2, 0.1, 1), z=EQ_Z - 0.12)
                    placed["children"] = [backing("EqPlaced", EQ_W, EQ_H)]
                    placed["active"] = False
                    kids.append(placed)
    for i, (word, key, half) in enumerate(EQ_WORDS):
        slots = ["eq-slot-%d" % n for _, n in EQ_SLOTS[half]]
        kids.append(obj("Word " + word, "eq-tag-" + word, [
            {"type": "engine.BoxCollider", "size": [EQ_W, EQ_H, 0.05]},
            {"type": "engine.WidgetLabel", "size": [EQ_W, EQ_H], "color": [0.1, 0.1, 0.12, 1], "priority": 5, "tidy": False},
            loc(key),
            {"type": "KVFsmEventForwarder", "PointerDownEventName": "GRAB"},
            tag_machine(word, slots=slots, placed=["eq-placed-%s-%d" % (word, n) for _, n in EQ_SLOTS[half]],
                        quiz="equation", feedback="equation feedback", wrong="WRONG_" + word.upper(), name="word " + word)],
            [backing("EqWord", EQ_W, EQ_H)], pos=[-3.3 + 2.3 * i, EQ_Y - 0.8, EQ_Z - 0.2]))
    kids.append(ui_text("Equation Hint", "eq-hint", "eq.hint", 610, 250, 720, 30, tall=(BELOW_MODEL, [270, 40], 14)))
    kids.append(progress("Equation Progress", "eq-progress", "eq.progress", 1080, 640, "variable", tall=([195, 596], [300, 30]),
                         machine="#equation:engine.StateMachine", countVariable="placed", totalVariable="total"))
    kids.append(ui_text("Equation Right", "eq-right", "eq.right", 610, 210, 720, 30, color=(0.1, 0.6, 0.2, 1), active=False,
                        tall=([195, 636], [370, 36], 14)))
    for word, _, _ in EQ_WORDS:
        kids.append(ui_text("Equation Why " + word, "eq-why-" + word, "eq.why." + word, 610, 210, 900, 30,
                            color=(0.8, 0.15, 0.1, 1), active=False, tall=([195, 636], [370, 36], 14)))
    kids.append(ui_text("Equation Success", "eq-success", "eq.success", 640, 560, 800, 40, color=(0.1, 0.5, 0.2, 1), active=False,
                        tall=([195, 672], [370, 36]),
                        children=[try_again("eq-retry", [call("#equation", "engine.StateMachine.SendEvent", "START")], 0, 520,
                                            tall=([0, -130], [200, 44]))]))
    return obj("Word Equation", "eq-board", None, kids, active=False)

def equation_machines():
    n = len(EQ_WORDS)
    placed = ["#eq-placed-%s-%d" % (w, k) for w, _, h in EQ_WORDS for _, k in EQ_SLOTS[h]]
    slots = ["#eq-slot-%d" % k for half in EQ_SLOTS.values() for _, k in half]
    tags = ["#eq-tag-" + w for w, _, _ in EQ_WORDS]
    quiz = obj("Equation Flow", "equation", [{
        "type": "engine.StateMachine", "name": "equation",
        "variables": {"placed": {"type": "int", "value": 0}, "total": {"type": "int", "value": n}},
        "start": "Off",
        "states": {
            "Off": {},
            "Closing": {"actions": [
                {"type": "ActivateMultipleObjects", "recursive": False, "gameObjects": ["#eq-board"], "activate": False},
                {"type": "engine.fsm.SendEventAction", "event": "STOP", "toMachine": "equation feedback"}],
                "transitions": {"FINISHED": "Off"}},
            "Opening": {"actions": [
                {"type": "ActivateMultipleObjects", "recursive": False, "gameObjects": placed + ["#eq-success", "#process3d"],
                 "activate": False},
                {"type": "engine.fsm.SetIntAction", "intVariable": {"var": "placed"}, "intValue": 0},
                {"type": "ActivateMultipleObjects", "recursive": False, "gameObjects": ["#eq-board"] + tags + slots, "activate": True}]
                + [{"type": "engine.fsm.SendEventAction", "event": "RESET", "toMachine": "word " + w} for w, _, _ in EQ_WORDS],
                "transitions": {"FINISHED": "Playing"}},
            "Playing": {"transitions": {"PLACED": "Counting"}},
            "Counting": {"actions": [
                {"type": "simpleLoopCounter", "maxCount": {"var": "total"}, "currentCount": {"var": "placed"},
                 "lessThan": "MORE", "equal": "ALL", "greaterThan": "ALL"}],
                "transitions": {"MORE": "Playing", "ALL": "Done"}},
            "Done": {"actions": [
                {"type": "ActivateMultipleObjects", "recursive": False, "gameObjects": ["#eq-success"], "activate": True}]},
        },
        "globalTransitions": {"START": "Opening", "STOP": "Closing"}}])
    shown = {"RIGHT": ["#eq-right"]}
    # A word in the wrong half says why, and the slots of its half light up.
    shown.update({"WRONG_" + w.upper(): ["#eq-why-" + w] + ["#eq-glow-%d" % n for _, n in EQ_SLOTS[h]] for w, _, h in EQ_WORDS})
    # Replay brings back the arrows the board hid.
    restore = obj("Equation Restore", "eq-restore", [{"type": "ForAssetbundle", "objtrue": ["#process3d"]}])
    return [quiz, feedback_machine("Equation Feedback", "equation-feedback", shown), restore]

def equation_button():
    """On the last photosynthesis step: the word equation."""
    b = button("Equation Button", "btn-equation", "eq.button", 0, 0, 170, 40,
               [call("#equation", "engine.StateMachine.SendEvent", "START")], color=(0.16, 0.42, 0.32, 1),
               tall=([-115, 81], [150, 44]))
    b["position"] = [170, 65, 0]
    return b


# --- machines ----------------------------------------------------------------
def process_machine():
    states = {"Idle": {}}
    for k in range(1, 5):
        states["Step%d" % k] = {"actions": [
            {"type": "ActivateMultipleObjects", "recursive": False, "gameObjects": ["#step%d" % k], "activate": True, "resetOnExit": True}]}
    return obj("Photosynthesis Flow", "flow", [{
        "type": "engine.StateMachine", "name": "photosynthesis", "start": "Idle", "states": states,
        "globalTransitions": dict([("STEP%d" % k, "Step%d" % k) for k in range(1, 5)] + [("RESET", "Idle")])}])

def names_quiz_machine():
    n = len(NAMES_QUIZ)
    views = ["#labels3d", "#labels-ui", "#caption-holder", "#process3d", "#process-ui", "#locate-ui",
             "#assembly-ui", "#tray", "#cell-hint", "#locate-success", "#assemble-success"]
    # The other exercises' tap and drop targets, which only their own view switches hide.
    views += locate_target_refs()
    views += ["#" + pc["id"] + "-place" for key, *_ in ASSEMBLY for pc in PART[key]["pieces"]]
    tags = ["#tag-" + k for k in NAMES_QUIZ]
    slots = ["#" + i for k in NAMES_QUIZ for i in slot_ids(k)]
    placed = ["#" + i for k in NAMES_QUIZ for i in placed_ids(k)]
    return obj("Names Quiz Flow", "namesquiz", [{
        "type": "engine.StateMachine", "name": "names quiz",
        "variables": {"placed": {"type": "int", "value": 0}, "total": {"type": "int", "value": n}},
        "start": "Off",
        "states": {
            "Off": {},
            "Closing": {"actions": [
                {"type": "ActivateMultipleObjects", "recursive": False, "gameObjects": ["#names-ui", "#names-success", "#tags"] + slots + placed,
                 "activate": False},
                {"type": "engine.fsm.SendEventAction", "event": "STOP", "toMachine": "names feedback"}],
                "transitions": {"FINISHED": "Off"}},
            "Opening": {"actions": [
                {"type": "ActivateMultipleObjects", "recursive": False, "gameObjects": views, "activate": False},
                {"type": "ActivateMultipleObjects", "recursive": False, "gameObjects": placed + ["#names-success"], "activate": False},
                {"type": "engine.fsm.SetIntAction", "intVariable": {"var": "placed"}, "intValue": 0},
                {"type": "ActivateMultipleObjects", "recursive": False, "gameObjects": ["#names-ui", "#tags"] + tags + slots, "activate": True}]
                + [{"type": "engine.fsm.SendEventAction", "event": "RESET", "toMachine": "tag " + k} for k in NAMES_QUIZ]
                + [{"type": "LearningQuiz", "quiz": NAMES_QUIZ_GROUP, "questions": {"var": "total"}}],
                "transitions": {"FINISHED": "Playing"}},
            "Playing": {"transitions": {"PLACED": "Counting"}},
            "Counting": {"actions": [
                {"type": "simpleLoopCounter", "maxCount": {"var": "total"}, "currentCount": {"var": "placed"},
                 "lessThan": "MORE", "equal": "ALL", "greaterThan": "ALL"}],
                "transitions": {"MORE": "Playing", "ALL": "Done"}},
            "Done": {"actions": [
                {"type": "ActivateMultipleObjects", "recursive": False, "gameObjects": ["#names-success"], "activate": True},
                {"type": "LearningQuiz", "quiz": NAMES_QUIZ_GROUP, "completes": True}]},
        },
        "globalTransitions": {"START": "Opening", "STOP": "Closing"}}])


# --- the photosynthesis timeline ---------------------------------------------
def clip(start, duration, asset, ease_in=0, ease_out=0):
    c = {"start": start, "duration": duration, "asset": asset}
    if ease_in:
        c["easeIn"] = ease_in
    if ease_out:
        c["easeOut"] = ease_out
    return c

def photosynthesis_timeline():
    end = PROCESS_DURATION
    narration = [clip(t, 0.5, {"type": "SendMessageIntAsset", "m_TargetObject": {"binding": "voice"},
                               "m_MethodName": "PlayVoiceOver", "m_Value": i})
                 for i, t in enumerate(STEP_TIMES)]
    steps = [clip(t, 0.5, {"type": "fsmTimelineEvent", "fsmObject": {"binding": "flow"},
                           "eventName": "STEP%d" % (i + 1)})
             for i, t in enumerate(STEP_TIMES)]
    arrows = []
    for _, id, _, _, _, _, _, step in ARROWS:
        start = STEP_TIMES[step - 1]
        for piece in ("shaft", "head"):
            arrows.append(clip(start, end - start, {"type": "ToggleMeshRenderAsset",
                                                     "m_Renderer": {"binding": id + "-" + piece},
                                                     "m_EnabledOnStart": True, "m_EnabledOnEnd": False}))
        # The arrow's name appears with it.
        arrows.append(clip(start, end - start, {"type": "ToggleComponentAsset", "m_Component": {"binding": id + "-label"},
                                                 "m_EnabledOnStart": True, "m_EnabledOnEnd": False}))
    glow = []
    for i in range(1, 5):
        glow.append({"type": "ChangeMaterialTrack", "name": "glow-%d" % i, "clips": [
            # The chloroplasts glow while step 1 (light absorbed) is told.
            clip(0.5, STEP_TIMES[1] - 1.0, {"type": "ChangeMaterialClip", "template": {"m_targetMaterial": "@ChloroplastLit"}}, 1, 1)]})
    return {"duration": end, "tracks": [
        {"type": "engine.PlayableTrack", "name": "narration", "clips": narration},
        {"type": "engine.PlayableTrack", "name": "steps", "clips": steps},
        {"type": "engine.PlayableTrack", "name": "arrows", "clips": arrows},
    ] + glow}

def photosynthesis_director():
    bindings = {"voice": "#localization", "flow": "#flow:engine.StateMachine"}
    for _, id, *_ in ARROWS:
        bindings[id + "-shaft"] = "#" + id + "-shaft"
        bindings[id + "-head"] = "#" + id + "-head"
        bindings[id + "-label"] = "#" + id + "-label:engine.WidgetLabel"
    return obj("Photosynthesis Director", "photosynthesis", [
        {"type": "engine.Director", "timeline": "@Photosynthesis", "bindings": bindings,
         "trackBindings": {"glow-%d" % i: "#chloroplast-%d" % i for i in range(1, 5)}},
        {"type": "TimelineReset", "playableDirectors": "#photosynthesis"},
        # Leaving the view jumps the timeline to its end before stopping it: there
        # no clip plays, so the chloroplasts get their own material back (a stop
        # alone keeps the material last written) without starting any narration.
        {"type": "Clickarrow", "mdirector": "#photosynthesis", "mtime": PROCESS_DURATION}])


# --- screen-space UI -----------------------------------------------------------
# What every view button does besides its view switch: put back the parts the
# assembly hid, let the model turn, close the names quiz, stop the
# photosynthesis timeline and its narration.
VIEW_LEAVE = [call("#restore", "ForAssetbundle.Enableobj"), call("#orbit-gate", "RestrictOrbit.OnPointerUp"),
              call("#namesquiz", "engine.StateMachine.SendEvent", "STOP"),
              call("#equation", "engine.StateMachine.SendEvent", "STOP"),
              call("#photosynthesis", "Clickarrow.OnClick"), call("#photosynthesis", "engine.Director.Stop"),
              call("#localization", "VoiceOverManager.PlayVoiceOver", -1)]

# Views other than the exploded one also put the model together again (a view
# switch rewinds the exploded-view clip but leaves the parts where they are).
ASSEMBLE_NOW = call("#pivot", "engine.Animation.Play", "ASSEMBLED")

# The locate quiz takes as its targets the parts shown when it starts: the
# parts the assembly hid are put back before it.
RESTORE_PARTS = call("#restore", "ForAssetbundle.Enableobj")
LOCATE_START = call("#manager", "KV_Data.LabelsManager.Locatelable", True)

def view_calls(first):
    return ([RESTORE_PARTS] if first == LOCATE_START else []) + [first, ASSEMBLE_NOW] + VIEW_LEAVE

# --- the exercises' screen texts ------------------------------------------------
def question_objects():
    """The locate quiz's questions: "where is" for every labelled part, then
    the function questions. Each is named like the part it asks for."""
    questions = []
    for key in QUIZ:
        questions.append(obj(PART[key]["name"], "q-" + key, [
            {"type": "engine.UiRect", "size": [520, 32]},
            {"type": "engine.UiText", "color": [0.1, 0.12, 0.15, 1], "raycastTarget": False}, loc("question.prefix"),
            portrait([195, 672], [370, 30])],
            [ui_text("Question Part", "q-" + key + "-part", "label." + key, 0, -40, 520, 44,
                     color=(0.1, 0.3, 0.6, 1), tall=([0, -36], [370, 36]))], active=False, pos=[640, 640, 0]))
    for key in FUNCTION_QUIZ:
        questions.append(obj(PART[key]["name"], "qf-" + key, [
            {"type": "engine.UiRect", "size": [520, 32]},
            {"type": "engine.UiText", "color": [0.1, 0.12, 0.15, 1], "raycastTarget": False}, loc("question.function"),
            portrait([195, 672], [370, 30])],
            [ui_text("Question Function", "qf-" + key + "-part", "question.fn." + key, 0, -40, 620, 40,
                     color=(0.1, 0.3, 0.6, 1), tall=([0, -36], [370, 36], 14))], active=False, pos=[640, 640, 0]))
    for key, name, _ in COMPARE_QUIZ:
        questions.append(obj(name, "qc-" + key, [
            {"type": "engine.UiRect", "size": [520, 32]},
            {"type": "engine.UiText", "color": [0.1, 0.12, 0.15, 1], "raycastTarget": False}, loc("question.compare"),
            portrait([195, 672], [370, 30])],
            [ui_text("Question Compare", "qc-" + key + "-part", "question.compare." + key, 0, -40, 620, 40,
                     color=(0.1, 0.3, 0.6, 1), tall=([0, -36], [370, 36], 14))], active=False, pos=[640, 640, 0]))
    return questions

def try_again(id, calls, y, x=0, tall=None):
    """A "Try again" button by a success message (placed relative to it)."""
    return button("Try Again", id, "button.tryagain", x, y, 200, 44, calls, color=(0.9, 0.55, 0.1, 1), tall=tall)

def progress(name, id, key, x, y, counts, tall=None, **fields):
    return obj(name, id, [{"type": "engine.UiRect", "size": [300, 30]},
                          {"type": "engine.UiText", "color": [0.2, 0.22, 0.3, 1], "raycastTarget": False},
                          dict({"type": "KV_Data.QuizProgress", "key": key, "counts": counts}, **fields)]
               + ([portrait(*tall)] if tall else []), pos=[x, y, 0])

def exercise_ui():
    items = []
    # Locate quiz: questions, progress, indicators (moved above the tapped
    # part), a sentence on what a wrongly tapped part is, then the score.
    whys = [ui_text("Why " + PART[key]["name"], "why-" + key, "why." + key, 610, 160, 900, 30,
                    color=(0.55, 0.12, 0.08, 1), active=False, tall=(BELOW_MODEL, [270, 40], 14)) for key in PART]
    items.append(obj("Locate UI", "locate-ui", None, question_objects() + [
        progress("Locate Progress", "locate-progress", "quiz.progress", 1080, 640, "question", tall=([195, 596], [300, 30])),
        ui_text("Right", "right", "right", 1010, 640, 220, 40, color=(0.1, 0.6, 0.2, 1), active=False,
                tall=([195, 560], [220, 36])),
        ui_text("Wrong", "wrong", "wrong", 1010, 640, 220, 40, color=(0.8, 0.15, 0.1, 1), active=False,
                tall=([195, 560], [220, 36])),
    ] + whys, active=False))
    retry = button("Try Again", "locate-retry", "button.tryagain", 0, -110, 200, 44,
                   [RESTORE_PARTS, LOCATE_START, ASSEMBLE_NOW] + VIEW_LEAVE,
                   color=(0.9, 0.55, 0.1, 1))
    items.append(ui_text("Locate Success", "locate-success", "locate.done", 640, 620, 700, 44,
                         color=(0.1, 0.5, 0.2, 1), active=False, tall=([195, 672], [370, 36]), children=[
                             progress("Locate Score", "locate-score", "locate.score", 0, -50, "score"), retry]))

    # Assembly and names quiz: hint, progress, what a drop did, success.
    items.append(obj("Assembly UI", "assembly-ui", None, [
        ui_text("Assembly Hint", "assembly-hint", "assemble.hint", 610, 115, 720, 30, tall=([195, 170], [370, 100], 16)),
        progress("Assembly Progress", "assembly-progress", "assemble.progress", 1080, 640, "assembled", total=len(ASSEMBLY),
                 tall=([195, 596], [300, 30])),
        ui_text("Assembly Wrong", "assembly-wrong", "assemble.wrong", 610, 160, 720, 30,
                color=(0.8, 0.15, 0.1, 1), active=False, tall=(BELOW_MODEL, [270, 40], 14))], active=False))
    summary = [ui_text("Summary %d" % k, "summary-%d" % k, "summary.%d" % k, 0, -50 - 34 * k, 760, 28,
                       color=(0.1, 0.25, 0.2, 1), tall=([0, -46 - 32 * k], [370, 30], 14)) for k in range(1, 5)]
    items.append(ui_text("Assemble Success", "assemble-success", "assemble.success", 640, 620, 700, 44,
                         color=(0.1, 0.5, 0.2, 1), active=False, tall=([195, 672], [370, 36]), children=[
                             ui_text("Summary Title", "summary-title", "summary.title", 0, -50, 760, 30,
                                     color=(0.1, 0.25, 0.2, 1), tall=([0, -44], [370, 30], 15))] + summary))
    items.append(obj("Names UI", "names-ui", None, [
        ui_text("Names Hint", "names-hint", "dragdrop.hint", 610, 115, 720, 30, tall=([195, 170], [370, 100], 16)),
        progress("Names Progress", "names-progress", "names.progress", 1080, 640, "variable",
                 machine="#namesquiz:engine.StateMachine", countVariable="placed", totalVariable="total",
                 tall=([195, 596], [300, 30])),
        ui_text("Names Right", "names-right", "names.right", 610, 160, 720, 30, color=(0.1, 0.6, 0.2, 1), active=False,
                tall=(BELOW_MODEL, [270, 40], 14)),
        ui_text("Names Wrong", "names-wrong", "names.wrong", 610, 160, 720, 30, color=(0.8, 0.15, 0.1, 1), active=False,
                tall=(BELOW_MODEL, [270, 40], 14)),
    ], active=False))
    items.append(ui_text("Names Success", "names-success", "names.success", 640, 620, 700, 44,
                         color=(0.1, 0.5, 0.2, 1), active=False, tall=([195, 672], [370, 36]),
                         children=[try_again("names-retry", [call("#namesquiz", "engine.StateMachine.SendEvent", "START")], -50)]))
    # Shown with the whole cell (the exploded view); the lesson opens on the labels.
    items.append(ui_text("Cell Hint", "cell-hint", "hint.turn", 610, 115, 720, 30, active=False, tall=([195, 170], [370, 100], 16)))
    return items


def ui():
    items = []
    items.append(ui_text("Title", "title", "title", 170, 690, 300, 40, tall=([195, 820], [360, 36])))
    items.append(obj("Banner EN", "banner-en", [{"type": "engine.UiRect", "size": [360, 28]},
                 {"type": "engine.UiText", "text": "Biology · ages 12 to 15", "raycastTarget": False},
                 loc("subtitle"), {"type": "EnglishLang"}, portrait([195, 788], [360, 26])], pos=[1080, 695, 0]))
    # The model's proportions are chosen to be seen, not measured.
    items.append(ui_text("Scale Note", "scale-note", "note.scale", 1080, 668, 360, 24, color=(0.35, 0.37, 0.4, 1),
                         tall=([195, 760], [360, 26])))
    items.append(obj("Banner HI", "banner-hi", [{"type": "engine.UiRect", "size": [360, 28]},
                 {"type": "engine.UiText", "text": "जीव विज्ञान · आयु 12 से 15", "raycastTarget": False},
                 {"type": "HindiLang"}, portrait([195, 788], [360, 26])], pos=[1080, 695, 0]))

    # Labels view: hint, description panel, one description per label.
    descs = [ui_text("Description " + PART[key]["name"], "desc-" + key, "desc." + key, 610, 125, 720, 30,
                     extra=[{"type": "Description"}], tall=([195, 170], [370, 100], 16)) for key, *_ in LABELS]
    items.append(obj("Labels UI", "labels-ui", None, [
        ui_text("Labels Hint", "labels-hint", "caption.default", 610, 115, 720, 30, tall=([195, 170], [370, 100], 16)),
        obj("Description Panel", "desc-bg", [{"type": "engine.UiRect", "size": [740, 78]},
            {"type": "engine.UiImage", "color": [1, 1, 1, 1], "raycastTarget": False},
            portrait([195, 170], [380, 110])], active=False, pos=[610, 115, 0]),
    ] + descs))

    # Photosynthesis: title and one panel per step with its step arrow.
    steps = []
    for k in range(1, 5):
        if k < 4:
            arrow_btn = button("Next %d" % k, "next-%d" % k, "button.next", 990, 180, 120, 40,
                               [call("#next-%d" % k, "Clickarrow.OnClick")], tall=([25, 81], [120, 44]),
                               extra=[{"type": "Clickarrow", "mdirector": "#photosynthesis", "mtime": STEP_TIMES[k]}],
                               color=(0.9, 0.55, 0.1, 1))
        else:
            arrow_btn = button("Replay", "replay", "button.replay", 990, 180, 120, 40,
                               [call("#replay", "Clickarrow.OnClick"), call("#equation", "engine.StateMachine.SendEvent", "STOP"),
                                call("#eq-restore", "ForAssetbundle.Enableobj")], tall=([25, 81], [120, 44]),
                               extra=[{"type": "Clickarrow", "mdirector": "#photosynthesis", "mtime": 0}],
                               color=(0.9, 0.55, 0.1, 1))
        steps.append(obj("Step %d" % k, "step%d" % k, None, [
            obj("Step %d Panel" % k, None, [{"type": "engine.UiRect", "size": [740, 78]},
                {"type": "engine.UiImage", "color": [1, 1, 1, 1], "raycastTarget": False},
                portrait([0, 0], [380, 110])], pos=[0, 0, 0]),
            ui_text("Step %d Text" % k, "step%d-text" % k, "process.step%d" % k, 0, 8, 720, 30,
                    tall=([0, 0], [370, 100], 16)),
            arrow_btn], active=False, pos=[610, 115, 0]))
        steps[-1]["components"] = [portrait([195, 170])]
    items.append(obj("Process UI", "process-ui", None,
                     [ui_text("Process Title", "process-title", "process.title", 640, 620, 500, 44,
                              tall=([195, 672], [370, 36])),
                      ui_text("Process Equation", "process-equation", "process.equation", 640, 574, 760, 24,
                              color=(0.1, 0.3, 0.15, 1), tall=([195, 630], [370, 24]))] + steps,
                     active=False))
    # The step panel's children are placed relative to it; the arrow sits to its upper right.
    for s in steps:
        s["children"][2]["position"] = [310, 65, 0]
    steps[-1]["children"].append(equation_button())

    items += exercise_ui()

    # Mode buttons with their cool-down rings.
    items.append(obj("Learn Ring", "learn-ring", [{"type": "engine.UiRect", "size": [142, 52]},
                 {"type": "engine.UiImage", "color": [1, 0.78, 0.2, 1], "fillAmount": 0, "raycastTarget": False},
                 portrait([100, 722], [182, 60])], pos=[470, 688, 0]))
    items.append(button("Learn", "learn", "button.learn", 470, 688, 130, 40,
                        [call("#learn", "CilckLearning.click"), call("#manager", "KV_Data.LabelsManager.ClickProcess", True),
                         ASSEMBLE_NOW] + VIEW_LEAVE,
                        color=(0.22, 0.35, 0.62, 1), tall=([100, 722], [170, 48]),
                        extra=[{"type": "CilckLearning", "cooldown": ["#learn-ring"], "waitTime": 1.5}]))
    items.append(obj("Test Ring", "test-ring", [{"type": "engine.UiRect", "size": [152, 52]},
                 {"type": "engine.UiImage", "color": [1, 0.78, 0.2, 1], "fillAmount": 0, "raycastTarget": False},
                 portrait([290, 722], [182, 60])], pos=[630, 688, 0]))
    items.append(button("Test", "test", "button.test", 630, 688, 140, 40,
                        [call("#test", "CilckEvaluate.click"), RESTORE_PARTS, LOCATE_START,
                         ASSEMBLE_NOW] + VIEW_LEAVE,
                        color=(0.22, 0.35, 0.62, 1), tall=([290, 722], [170, 48]),
                        extra=[{"type": "CilckEvaluate", "cooldown": ["#test-ring"], "waitTime": 1.5}]))

    # The view bar.
    # Easy to hard: labels, exploded view, photosynthesis, names, locate, assembly.
    bar = [("Labels Button", "btn-labels", "button.labels", call("#manager", "KV_Data.LabelsManager.ClickProcess", True)),
           ("Explode Button", "btn-explode", "button.explode", call("#manager", "KV_Data.LabelsManager.ClickExplode", False)),
           ("Process Button", "btn-process", "button.process", call("#manager", "KV_Data.LabelsManager.Clickfunction", True)),
           ("Names Button", "btn-names", "button.dragdrop", None),
           ("Locate Button", "btn-locate", "button.locate", LOCATE_START),
           ("Assemble Button", "btn-assemble", "button.assemble", call("#manager", "KV_Data.LabelsManager.ClickDragDrop", True))]
    for i, (name, id, key, first) in enumerate(bar):
        x = 105 + 160 * i
        if id == "btn-process":
            calls = view_calls(first) + [call("#photosynthesis", "TimelineReset.Reset_Timeline")]
        elif id == "btn-names":
            calls = [ASSEMBLE_NOW, call("#restore", "ForAssetbundle.Enableobj"), call("#orbit-gate", "RestrictOrbit.OnPointerUp"),
                     call("#photosynthesis", "Clickarrow.OnClick"), call("#photosynthesis", "engine.Director.Stop"),
                     call("#localization", "VoiceOverManager.PlayVoiceOver", -1),
                     call("#manager", "KV_Data.LabelsManager.SetAngle", 0.0), call("#equation", "engine.StateMachine.SendEvent", "STOP"),
                     call("#namesquiz", "engine.StateMachine.SendEvent", "START")]
        elif id == "btn-assemble":
            calls = [first, ASSEMBLE_NOW, call("#orbit-gate", "RestrictOrbit.OnPointerDown"),
                     call("#namesquiz", "engine.StateMachine.SendEvent", "STOP"), call("#equation", "engine.StateMachine.SendEvent", "STOP"),
                     call("#photosynthesis", "Clickarrow.OnClick"), call("#photosynthesis", "engine.Director.Stop"),
                     call("#localization", "VoiceOverManager.PlayVoiceOver", -1)]
        elif id == "btn-explode":
            calls = [first] + VIEW_LEAVE
        else:
            calls = view_calls(first)
        # Portrait: two rows of three across the bottom.
        tall = ([65 + 130 * (i % 3), 84 if i < 3 else 30], [120, 48])
        items.append(button(name, id, key, x, 40, 150, 48, calls, tall=tall, view=True))

    # The radial menu and its buttons: language, move (translate), AR, reset.
    menu_pos = [1215, 40]
    # Portrait: on the right of the row below the cell (the texts and step buttons there keep to its left),
    # low enough that a tablet's larger cell stays clear of it; the menu fans left and up over the model.
    menu_tall = [340, 251]
    rb = dict(tall=(menu_tall, [80, 48]))
    children = [
        button("Language Button", "rb-language", "button.language", *menu_pos, 80, 44,
               [call("#rb-language", "Vendrake.Localization.LocalizationButton.OnClick")],
               extra=[{"type": "Vendrake.Localization.LocalizationButton", "m_LngCodes": ["#lng-01", "#lng-30"]}],
               color=(0.45, 0.25, 0.55, 1), **rb),
        button("Move Button", "rb-move", "button.translate", *menu_pos, 80, 44,
               [call("#rb-move", "TranslateAct.OnClick")],
               extra=[{"type": "TranslateAct", "mhighlight": "#move-on"}], color=(0.45, 0.25, 0.55, 1), **rb,
               children=[obj("Move On", "move-on", [{"type": "engine.UiRect", "size": [12, 12]},
                             {"type": "engine.UiImage", "color": [1, 0.85, 0.2, 1], "raycastTarget": False}],
                             active=False, pos=[36, 16, 0])]),
        button("AR Button", "rb-ar", "button.ar", *menu_pos, 80, 44,
               [call("#ar-enter", "KV_Data.changeparent.ParentChange"), call("#ar-on", "ForAssetbundle.Enableobj"),
                call("#ar-collider-on", "KV_Colliderenables.ColliderEnable"),
                call("#orbit-gate", "RestrictOrbit.OnPointerDown")], color=(0.45, 0.25, 0.55, 1), **rb),
        button("Reset Button", "rb-reset", "button.reset", *menu_pos, 80, 44,
               [call("#ar-exit", "KV_Data.changeparent.ParentChange"), call("#ar-on", "ForAssetbundle.Disableobj"),
                call("#ar-collider-off", "KV_Colliderenables.ColliderEnable"),
                call("#zoom", "ZoomScript.ResetZoom"), call("#orbit-gate", "RestrictOrbit.OnPointerUp"),
                call("#pivot", "Vendrake.ObjectOrbitClamped.ResetView")],
               color=(0.45, 0.25, 0.55, 1), **rb),
    ]
    # The language button's text is its indicators: the language it switches to.
    lang = children[0]
    lang["children"] = [
        obj("English 01", "lng-01", [{"type": "engine.UiRect", "size": [72, 26]},
            {"type": "engine.UiText", "text": "English", "color": [1, 1, 1, 1], "raycastTarget": False}]),
        obj("Arabic 30", "lng-30", [{"type": "engine.UiRect", "size": [72, 26]},
            {"type": "engine.UiText", "text": "العربية", "color": [1, 1, 1, 1], "raycastTarget": False}]),
    ]
    items.extend(children)
    items.append(obj("Menu Ring", "menu-ring", [{"type": "engine.UiRect", "size": [104, 62]},
                 {"type": "engine.UiImage", "color": [1, 0.78, 0.2, 1], "fillAmount": 0, "raycastTarget": False},
                 portrait(menu_tall, [96, 54])], pos=menu_pos + [0]))
    items.append(button("Menu", "menu", "button.menu", *menu_pos, 90, 50,
                        [call("#menu", "CilckMenu.click"), call("#menu", "RadialMenu.OpenMenu")],
                        color=(0.22, 0.35, 0.62, 1), tall=(menu_tall, [90, 48]),
                        extra=[{"type": "CilckMenu", "cooldown": ["#menu-ring"], "waitTime": 1.5},
                               {"type": "RadialMenu", "childButtons": ["#" + c["id"] for c in children],
                                "open": True, "buttondistance": 170, "speed": 2}]))
    return items


# --- layout: how the UI and the labels reach the screen --------------------------
def layout():
    """The UI is authored for 1280 x 720 and, on a screen taller than wide, for 390 x 844 (the
    portrait places given with tall=...); all of it stays on the screen at any size. Labels face the
    camera at a legible size and are tidied; a press that moves is a drag, not a tap. docs/web.md
    explains each."""
    return obj("Layout", "layout", [
        {"type": "engine.UiScaler", "referenceResolution": [1280, 720], "screenMatchMode": "Expand",
         "portraitReferenceResolution": [390, 844], "mirrorRightToLeft": True, "rightToLeftLanguages": ["30"]},
        {"type": "engine.UiInputSettings", "clickThreshold": 10, "touchClickThreshold": 16},
        # The part labels keep off the cell (its walls' box, in the orbit's space) where the screen has room.
        {"type": "engine.WidgetLabelLayout", "minScale": 0.7, "maxScale": 1.5, "minFontSize": 14, "minTapSize": 44,
         "fitText": True, "clearLeaders": True, "searchScreen": True, "steady": True,
         "keepClear": "#pivot", "keepClearSize": [8.4, 5.3, 2.2]},
    ])


# --- the scene -----------------------------------------------------------------
def scene():
    loc_manager = obj("Localization", "localization", [
        {"type": "Vendrake.Localization.LocalizationManager", "languageCode": "01?30",
         "m_LocalizationDataList": [{"m_FileName": "@plantcell_01", "m_Font": "@Latin"},
                                    {"m_FileName": "@plantcell_30", "m_Font": "@Naskh"}]},
        {"type": "VoiceOverManager", "m_VoiceOverSource": "#narration",
         "m_VoiceOverData": [{"languageCode": code, "m_VoiceOverClips": ["@step%d_%s" % (i + 1, code) for i in range(4)]}
                             for code in NARRATION]},
    ])
    assembly_parts = ["#" + pc["id"] for key, *_ in ASSEMBLY for pc in PART[key]["pieces"]]
    assembly_parts += ["#" + pc["id"] for pc in PART["nucleolus"]["pieces"]] if "nucleolus" in PART else []
    places = ["#" + pc["id"] + "-place" for key, *_ in ASSEMBLY for pc in PART[key]["pieces"]]
    targets = locate_target_refs()
    manager = obj("Manager", "manager", [{
        "type": "KV_Data.LabelsManager",
        "mDescription": ["#desc-" + key for key, *_ in LABELS],
        "mDescriptionBG": ["#desc-bg"],
        "process": ["#process3d", "#process-ui"],
        "Labels": ["#labels3d", "#labels-ui", "#caption-holder"],
        "Assemble": ["#cell-hint"],
        "locate": ["#locate-ui"] + targets,
        "Locatelables": ["#q-" + key for key in QUIZ] + ["#qf-" + key for key in FUNCTION_QUIZ]
                        + ["#qc-" + key for key, _, _ in COMPARE_QUIZ],
        "questionCount": len(QUIZ) + len(FUNCTION_QUIZ) + len(COMPARE_QUIZ),
        "Explode": "#pivot",
        "DragDrop": ["#assembly-ui", "#tray"] + places,
        "Draghitobjects": places,
        "Dragobjects": ["#piece-" + key for key, *_ in ASSEMBLY],
        "appearobject": assembly_parts,
        "DragDropAnim": "#tray",
        "checkanswers": ["#right", "#wrong"],
        "Sucessmessage": ["#locate-success", "#assemble-success"],
        "value": 0,
    }])
    objects = [
        obj("Main Camera", "camera", [
            {"type": "engine.Camera", "main": True, "fieldOfView": 60, "minHorizontalFieldOfView": 86, "clearFlags": "SolidColor",
             "background": [0.95, 0.97, 1.0, 1]},
            {"type": "engine.EventCamera"}, {"type": "engine.PhysicsRaycaster"}], pos=[0, 0, -9]),
        layout(),
        obj("Launch", "launch", [{"type": "AARDemo", "Language": 1}]),
        obj("Launch Switch", "launch-switch", [{"type": "GetLanguage"}]),
        loc_manager,
        obj("Narration", "narration", [{"type": "engine.AudioSource"}]),
        obj("Quiz Sound", "quiz-sound", [{"type": "engine.AudioSource"}]),
        manager,
        obj("Model Restore", "restore", [{"type": "ForAssetbundle", "objtrue": assembly_parts}]),
        obj("Orbit Gate", "orbit-gate", [{"type": "RestrictOrbit"}]),
        obj("Zoom", "zoom", [{"type": "ZoomScript", "targetObject": "#stage", "minScale": [0.4, 0.4, 0.4],
                              "maxScale": [2, 2, 2], "wheelInBrowser": True}]),
        process_machine(),
        names_quiz_machine(),
        names_feedback_machine(),
    ] + equation_machines() + [
        photosynthesis_director(),
        model(),
        obj("Caption Holder", "caption-holder", None, [
            obj("Caption", "caption", [{"type": "engine.WidgetLabel", "size": [7, 0.5], "color": [0.08, 0.2, 0.45, 1],
                                        "priority": 10},
                                       loc("caption.default")], active=False, pos=[0, 3.35, -1.3])]),
        assembly_tray(),
        names_quiz_tags(),
        equation_board(),
        obj("AR Anchor", "ar-anchor", [
            {"type": "ObjectOrbit"},
            {"type": "engine.BoxCollider", "enabled": False, "size": [6, 4, 0.2], "center": [0, 1.6, 1.0]},
            {"type": "engine.DragTranslate", "requiredFingerCount": 100}],
            [obj("AR Ground", "ar-ground", [renderer("cylinder", "Ground")], active=False,
                 pos=[0, 0, 0], scale=[6, 0.05, 3])], pos=[0, -1.6, 1.5]),
        obj("AR Switch", "ar-enter", [{"type": "KV_Data.changeparent", "assetbundle": "#stage", "Arparent": "#ar-anchor",
                                        "monocamera": "#camera", "ARObjectPositions": [0, 1.6, 0],
                                        "ARObjectScale": [0.6, 0.6, 0.6], "Monomask": -1, "clearmask": "Depth"}]),
        obj("AR Exit", "ar-exit", [{"type": "KV_Data.changeparent", "assetbundle": "#stage", "Arparent": "#space",
                                     "monocamera": "#camera", "ARObjectPositions": STAGE_POS,
                                     "ARObjectScale": [1, 1, 1], "Monomask": -1, "clearmask": "SolidColor"}]),
        obj("AR Objects", "ar-on", [{"type": "ForAssetbundle", "objtrue": ["#ar-ground"], "objfalse": ["#ar-ground"]}]),
        obj("AR Collider On", "ar-collider-on", [{"type": "KV_Colliderenables", "colenble": ["#ar-anchor"]}]),
        obj("AR Collider Off", "ar-collider-off", [{"type": "KV_Colliderenables", "coldisable": ["#ar-anchor"]}]),
    ] + ui()
    return {
        "format": "exhibit-scene/1",
        "_about": "The plant cell: a biology lesson for 12 to 15 year olds in English and Arabic. Generated by "
                  "tools/build_scene.py; docs/authoring.md explains every part of it.",
        "settings": {"screen": [1280, 720], "platform": "Android", "seed": 7, "sessionSeed": True,
                     "learning": LEARNING},
        "assets": assets(),
        "objects": objects,
    }


# --- output: readable JSON, short arrays and objects on one line ------------------
def dump(value, indent=0):
    flat = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if len(flat) + indent <= 110 or not isinstance(value, (list, dict)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        return "[\n" + ",\n".join(pad + dump(v, indent + 2) for v in value) + "\n" + " " * indent + "]"
    return "{\n" + ",\n".join(pad + json.dumps(k, ensure_ascii=False) + ": " + dump(v, indent + 2)
                              for k, v in value.items()) + "\n" + " " * indent + "}"

def keep_core():
    """Every table without the extension parts."""
    global PARTS, PART, LABELS, QUIZ, ASSEMBLY, NAMES_QUIZ, FUNCTION_QUIZ, COMPARE_QUIZ
    PARTS = [p for p in PARTS if p["key"] not in EXTENSION]
    PART = {p["key"]: p for p in PARTS}
    LABELS = [l for l in LABELS if l[0] in PART]
    QUIZ = [k for k in QUIZ if k in PART]
    ASSEMBLY = [a for a in ASSEMBLY if a[0] in PART]
    NAMES_QUIZ = [k for k in NAMES_QUIZ if k in PART]
    FUNCTION_QUIZ = [k for k in FUNCTION_QUIZ if k in PART]
    COMPARE_QUIZ = [(k, name, [p for p in keys if p in PART]) for k, name, keys in COMPARE_QUIZ]

def write_core(folder):
    """The core lesson as a module of its own: its scene beside copies of the
    language files and sounds."""
    import shutil
    keep_core()
    os.makedirs(folder, exist_ok=True)
    for sub in ("lang", "audio"):
        shutil.copytree(os.path.join(HERE, "..", sub), os.path.join(folder, sub), dirs_exist_ok=True)
    out = scene()
    out["_about"] = "The plant cell, core parts only: written by samples/plant-cell/tools/build_scene.py --core."
    with open(os.path.join(folder, "scene.json"), "w", encoding="utf-8") as f:
        f.write(dump(out) + "\n")
    print("wrote the core lesson (%d of %d parts) into %s" % (len(PARTS), len(PARTS) + len(EXTENSION), folder))

def main():
    if "--core" in sys.argv[1:]:
        at = sys.argv.index("--core")
        if at + 1 >= len(sys.argv):
            sys.exit("build_scene.py: --core needs the folder to write the core lesson into")
        write_core(sys.argv[at + 1])
        return
    text = dump(scene()) + "\n"
    if "--check" in sys.argv[1:]:
        # For the test that keeps the committed scene and this script together.
        with open(OUT, encoding="utf-8") as f:
            if f.read() != text:
                print("samples/plant-cell/scene.json is not what tools/build_scene.py writes: "
                      "run python3 samples/plant-cell/tools/build_scene.py")
                sys.exit(1)
        print("samples/plant-cell/scene.json is up to date")
        return
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)
    print("wrote", os.path.relpath(OUT), "(%d lines)" % text.count("\n"))

if __name__ == "__main__":
    main()
