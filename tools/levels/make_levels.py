#!/usr/bin/env python3
"""Writes the level templates content/levels/LevelNN.json and their list in GameSettings.

Each level below is laid out by hand; this script only spells the JSON, so that a table, a
trigger set or a staff kind is the same in every level. Run it from anywhere:
    python3 tools/levels/make_levels.py
The hand's shoulder stands at (0, 0.3, -5.7) and reaches 8 units at base upgrades, so staff
that must go stand within x -3.5..3.5 and z -2.4..1.8; staff further off are for longer hands.
Nearer the shoulder than about 4.5 the rope (never shorter than 6) bunches up and throws the tip
about, over the near edge at worst, where it hangs and cannot be lifted back.
Check a change with tools/level-report.sh, and again with the rope damping in
content/resources/HandRig.json nudged by 1 % either way: a level that only clears at one
setting is tuned on a knife edge.
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
LOOP_FROM = 4  # after the last level play goes on from the fourth: the three lessons are not replayed

# Staff kinds: (primitive, scale, collider, material, reward, colour). Rewards fall in the bands
# the clearing rule and the coin pop-ups know: small < 10, medium 10-19, large 20-29, huge 30+.
KINDS = {
    "skittle": ("Cylinder", [0.6, 0.5, 0.6], {"type": "BoxCollider", "size": [0.9, 2, 0.9]}, "M.Mint", 5, "#5ED6A0"),
    "pin": ("Cylinder", [0.45, 0.6, 0.45], {"type": "BoxCollider", "size": [0.9, 2, 0.9]}, "M.Pin", 6, "#FAF6EE"),
    "ball": ("Sphere", [0.7, 0.7, 0.7], {"type": "SphereCollider"}, "M.Teal", 8, "#3FB8C9"),
    "lime": ("Cube", [0.6, 0.6, 0.6], {"type": "BoxCollider"}, "M.Lime", 4, "#A5D65A"),
    "crate": ("Cube", [0.8, 0.8, 0.8], {"type": "BoxCollider"}, "M.Sky", 14, "#4A90E2"),
    "crateL": ("Cube", [0.8, 0.8, 0.8], {"type": "BoxCollider"}, "M.SkyLight", 14, "#86BBF2"),
    "violet": ("Cube", [0.9, 0.9, 0.9], {"type": "BoxCollider"}, "M.Violet", 15, "#8E6CEF"),
    "violetL": ("Cube", [0.9, 0.9, 0.9], {"type": "BoxCollider"}, "M.VioletLight", 15, "#B7A0F7"),
    "plank": ("Cube", [0.3, 1.2, 0.9], {"type": "BoxCollider"}, "M.Teal", 11, "#3FB8C9"),
    "post": ("Cylinder", [0.7, 0.8, 0.7], {"type": "BoxCollider", "size": [0.9, 2, 0.9]}, "M.Pink", 22, "#F25CA2"),
    "coral": ("Cube", [1.0, 1.0, 1.0], {"type": "BoxCollider"}, "M.Coral", 25, "#FF7A59"),
    "coralBall": ("Sphere", [0.9, 0.9, 0.9], {"type": "SphereCollider"}, "M.Coral", 28, "#FF7A59"),
    "gold": ("Sphere", [1.0, 1.0, 1.0], {"type": "SphereCollider"}, "M.Gold", 40, "#FFC83D"),
    "goldBlock": ("Cube", [0.8, 0.8, 0.8], {"type": "BoxCollider"}, "M.Gold", 35, "#FFC83D"),
    "safe": ("Cube", [0.9, 0.9, 0.9], {"type": "BoxCollider"}, "M.Red", 50, "#E84545"),
}


def r(v):
    return round(v, 3)


def half_height(kind):
    prim, scale, collider = KINDS[kind][0], KINDS[kind][1], KINDS[kind][2]
    if prim == "Cylinder":
        return scale[1]  # the unit cylinder is two high
    return scale[1] * 0.5


def piece(name, pos, scale, material, collider=True, layer="Level", primitive="Cube", extra=None):
    comps = [{"type": "MeshFilter", "primitive": primitive}, {"type": "MeshRenderer", "material": material}]
    if collider:
        comps.append({"type": "BoxCollider"})
    comps += extra or []
    return {"name": name, "layer": layer, "transform": {"position": [r(v) for v in pos], "scale": scale},
            "components": comps}


class Level:
    def __init__(self, number, note):
        self.name = "Level%02d" % number
        self.note = note
        self.staff = []
        self.extras = []
        self.rails = True
        self.coins = [(-3, -4.5), (3, -4.5)]
        self.table = piece("Table", [0, -0.25, 0], [8.0, 0.5, 12.0], "M.Table")
        self.counts = {}

    def add(self, kind, x, z, floor=0.0, stack=1, spin=None):
        """A staff of `kind` standing on `floor` at (x, z); `stack` of them one on another."""
        prim, scale, collider, material, reward, colour = KINDS[kind]
        h = half_height(kind)
        for i in range(stack):
            self.counts[kind] = self.counts.get(kind, 0) + 1
            mat, col = material, colour
            # Stacks alternate the light and dark crate so that each one reads as an object.
            if stack > 1 and i % 2 == 1 and kind in ("crate", "violet"):
                mat, col = KINDS[kind + "L"][3], KINDS[kind + "L"][5]
            t = {"position": [r(x), r(floor + h + 0.002 + i * 2 * h), r(z)], "scale": scale}
            turn = spin
            # A kind with no light twin is told apart in a stack by turning every other piece.
            if stack > 1 and i % 2 == 1 and kind + "L" not in KINDS:
                turn = (spin or 0) + 45
            if turn is not None:
                t["rotation"] = [0, turn, 0]
            self.staff.append({
                "name": "%s%d" % (kind[0].upper() + kind[1:], self.counts[kind]),
                "layer": "Staff",
                "transform": t,
                "components": [{"type": "MeshFilter", "primitive": prim}, dict(collider),
                               {"type": "MeshRenderer", "material": mat}, {"type": "Rigidbody", "mass": 1.0},
                               {"type": "Staff", "reward": reward, "color": col}],
            })

    def row(self, kind, xs, z, **kw):
        for x in xs:
            self.add(kind, x, z, **kw)

    def block(self, name, pos, scale, material="M.TableSide"):
        """A fixed part of the level: a shelf, a step, a wall."""
        self.extras.append(piece(name, pos, scale, material))

    def mover(self, name, pos, scale, material, motion, primitive="Cube"):
        """An obstacle moved by a framework utility: kinematic, so it pushes staff and the hand."""
        self.extras.append(piece(name, pos, scale, material, primitive=primitive,
                                 extra=[{"type": "Rigidbody", "isKinematic": True, "useGravity": False}] + motion))

    def spinner(self, name, x, z, length, speed, material="M.Violet", height=0.25):
        self.mover(name, [x, height, z], [length, 0.3, 0.3], material,
                   [{"type": "Rotator", "angularVelocity": [0, speed, 0], "updateType": 2}])

    def slider(self, name, x, z, dx, period, scale=(0.5, 0.5, 1.6), material="M.Coral"):
        self.mover(name, [x, scale[1] * 0.5, z], list(scale), material,
                   [{"type": "PositionSequence", "loopType": "Yoyo", "updateType": 2,
                     "keyframes": [{"endValue": [r(x + dx), scale[1] * 0.5, r(z)], "duration": period,
                                    "ease": "InOutSine"}]}])

    def swinger(self, name, x, z, angle, period, length=2.6, material="M.Teal"):
        # A gate hinged at one end: the pivot turns, the arm hangs off it.
        arm = piece("Arm", [length * 0.5, 0, 0], [length, 0.35, 0.3], material,
                    extra=[{"type": "Rigidbody", "isKinematic": True, "useGravity": False}])
        post = piece("Hinge", [0, 0, 0], [0.45, 0.5, 0.45], "M.TableSide", collider=False, primitive="Cylinder")
        self.extras.append({"name": name, "layer": "Level",
                            "transform": {"position": [r(x), 0.22, r(z)], "rotation": [0, -angle, 0]},
                            "components": [{"type": "RotatorSequence", "loopType": "Yoyo", "updateType": 2,
                                            "keyframes": [{"endValue": [0, angle, 0], "duration": period,
                                                           "ease": "InOutSine"}]}],
                            "children": [post, arm]})

    def pinwheel(self, name, x, z, speed, arms=3, length=1.4):
        # Several blades turned together by one ObjectsRotator.
        blades = []
        for i in range(arms):
            blades.append({"name": "Blade%d" % (i + 1), "layer": "Level",
                           "transform": {"position": [r(x), 0.25, r(z)], "rotation": [0, r(180.0 * i / arms), 0]},
                           "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                          {"type": "MeshRenderer", "material": "M.Pink"},
                                          {"type": "BoxCollider"},
                                          {"type": "Rigidbody", "isKinematic": True, "useGravity": False}]})
            blades[-1]["transform"]["scale"] = [length * 2, 0.3, 0.25]
        hub = piece("Hub", [x, 0.3, z], [0.5, 0.3, 0.5], "M.Gold", collider=False, primitive="Cylinder")
        refs = ["%s/%s/Blade%d" % (self.name, name, i + 1) for i in range(arms)]
        self.extras.append({"name": name, "components": [{"type": "ObjectsRotator", "updateType": 2, "batches": [
            {"isLocal": False, "angularVelocity": [0, speed, 0], "objects": refs}]}], "children": blades + [hub]})

    def clouds(self, speed=0.6, material="M.GroundLight", direction="Left"):
        # Light patches drifting over the ground in front of the table, where the camera sees
        # the most ground: an endless strip of five pieces.
        pieces = []
        for i in range(5):
            z = [0.0, 0.9, -0.7, 0.5, -0.3][i]
            pieces.append({"name": "Cloud%d" % (i + 1), "layer": "Level",
                           "transform": {"position": [r(-14 + i * 7.0), 0, z],
                                         "scale": [2.6 + (i % 2) * 1.2, 0.12, 1.1 + (i % 3) * 0.3]},
                           "components": [{"type": "MeshFilter", "primitive": "Sphere"},
                                          {"type": "MeshRenderer", "material": material}]})
        refs = ["%s/Backdrop/Cloud%d" % (self.name, i + 1) for i in range(5)]
        self.extras.append({"name": "Backdrop", "transform": {"position": [0, -6.72, -7.4]},
                            "components": [{"type": "ReusableMovingBackground2D", "speed": speed, "length": 7.0,
                                            "direction": direction, "objects": refs}],
                            "children": pieces})

    def json(self):
        children = [self.table,
                    piece("TableBase", [0, -1.1, 0], [7.4, 1.2, 11.4], "M.TableSide", collider=False)]
        if self.rails:
            children += [piece("RailLeft", [-3.85, 0.15, 0], [0.3, 0.3, 12.0], "M.TableSide"),
                         piece("RailRight", [3.85, 0.15, 0], [0.3, 0.3, 12.0], "M.TableSide")]
        children.append(piece("Ground", [0, -7, 6], [60, 0.5, 60], "M.Ground", collider=False))
        children += [
            {"name": "RewardTrigger", "layer": "Triggers", "transform": {"position": [0, -0.8, 0], "scale": [40, 0.4, 40]},
             "components": [{"type": "BoxCollider", "isTrigger": True},
                            {"type": "StaffRewardTrigger", "animateDelay": 0.25, "offset": [0, 2.0, 0]}]},
            {"name": "ParticleTrigger", "layer": "Triggers", "transform": {"position": [0, -1.6, 0], "scale": [40, 0.4, 40]},
             "components": [{"type": "BoxCollider", "isTrigger": True}, {"type": "StaffParticleTrigger"}]},
            {"name": "DestroyTrigger", "layer": "Triggers", "transform": {"position": [0, -3.5, 0], "scale": [40, 1, 40]},
             "components": [{"type": "BoxCollider", "isTrigger": True}, {"type": "StaffDestroyTrigger"}]},
            {"name": "Finish", "transform": {"position": [0, 0, 6.0]}, "components": [{"type": "Finish"}]},
        ]
        for i, (x, z) in enumerate(self.coins):
            children.append({"name": "Coin%d" % (i + 1), "transform": {"position": [x, 0.6, z]},
                             "components": [{"type": "CoinSpawner"}]})
        children += self.extras
        children.append({"name": "Staff", "children": self.staff})
        return {"template": self.name, "object": {"name": self.name, "components": [{"type": "Level"}],
                                                  "children": children}}


def levels():
    out = []

    # 1: steering. Small staff by the rails, nothing in the way.
    L = Level(1, "steering: skittles and crates by the rails")
    L.row("skittle", [-3.0, 3.0], -2.0)
    L.row("skittle", [-3.0, 3.0], -0.8)
    L.row("crate", [-2.9, 2.9], 0.4)
    L.add("lime", 3.35, -0.1)
    L.add("lime", -3.35, -0.1)
    out.append(L)

    # 2: lifting. A step in the middle of the table: the tip lifts over it to the staff behind.
    L = Level(2, "lifting: a step in the middle with the staff behind it")
    L.rails = False
    L.block("Step", [0, 0.15, -2.6], [4.0, 0.3, 0.5])
    L.row("ball", [-2.8, 2.8], -1.4)
    L.row("crate", [-3.0, 3.0], -0.2)
    L.add("skittle", 0.0, -0.6)
    L.add("post", -2.8, 1.0)
    L.clouds()
    L.add("lime", 3.45, 0.65)
    L.add("lime", -3.45, -2.1)
    out.append(L)

    # 3: growing. Rows further and further off; the last ones need the whole hand.
    L = Level(3, "growing: rows of pins further and further from the shoulder")
    L.row("pin", [-3.0, 3.0], -2.2)
    L.row("pin", [-3.0, 3.0], -0.7)
    L.row("crate", [-3.0, 3.0], 0.7)
    L.add("lime", 3.1, -1.35)
    L.add("lime", -3.1, -1.35)
    out.append(L)

    # 4: a table crowded with small staff along both rails.
    L = Level(4, "crowd: small staff along both rails")
    L.row("skittle", [-3.1, 3.1], -3.2)
    L.row("ball", [-3.0, 3.0], -1.0)
    L.row("crate", [-3.0, 3.0], 0.6, spin=20)
    L.clouds(speed=0.4)
    L.add("lime", 3.35, -2.1)
    L.add("lime", -3.35, -2.1)
    out.append(L)

    # 5: two towers that topple in a chain when the foot goes.
    L = Level(5, "towers: two stacks of crates by the rails")
    L.add("crate", -2.9, -1.3, stack=2)
    L.add("crate", 2.9, -1.3, stack=2)
    L.add("skittle", 3.0, 0.5)
    L.add("post", -2.9, 0.6)
    L.add("lime", -3.1, -0.35)
    L.add("lime", -3.1, -2.1)
    out.append(L)

    # 6: a bar spinning in the middle of the table sweeps what comes near it.
    L = Level(6, "spinner: a bar turning in the middle of the table")
    L.rails = False
    L.spinner("Spinner", 0.0, 2.6, 2.6, 40.0)
    L.row("ball", [-3.1, 3.1], -3.2)
    L.row("crate", [-3.1, 3.1], -1.2)
    L.row("skittle", [-3.1, 3.1], 0.6)
    L.add("gold", 0.0, 3.0)
    L.clouds(speed=0.5, direction="Right")
    L.add("lime", 3.45, -2.1)
    out.append(L)

    # 7: shelves along both sides: staff stand high and drop off the outer edge.
    L = Level(7, "shelves: low shelves along both sides, staff on top")
    L.rails = False
    L.block("ShelfLeft", [-3.3, 0.2, -1.0], [1.4, 0.4, 5.0])
    L.block("ShelfRight", [3.3, 0.2, -1.0], [1.4, 0.4, 5.0])
    L.row("pin", [-3.3, 3.3], -2.2, floor=0.4)
    L.row("crate", [-3.3, 3.3], -0.8, floor=0.4)
    L.row("ball", [-3.3, 3.3], 0.7, floor=0.4)
    L.add("lime", 3.1, -0.1, floor=0.4)
    L.add("lime", -3.1, -0.1, floor=0.4)
    out.append(L)

    # 8: a narrow slot down the middle of the table: staff fall through it as well as off the sides.
    L = Level(8, "narrow gap: the table in two halves with a slot between")
    L.rails = False
    L.table = piece("TableNear", [0, -0.25, -1.9], [8.0, 0.5, 8.2], "M.Table")
    L.block("TableLeft", [-2.2, -0.25, 4.1], [3.6, 0.5, 3.8], "M.Table")
    L.block("TableRight", [2.2, -0.25, 4.1], [3.6, 0.5, 3.8], "M.Table")
    L.row("ball", [-3.1, 3.1], -0.6)
    L.row("crate", [-3.1, 3.1], 0.9)
    L.row("lime", [-0.9, 0.9], 1.8)
    L.add("lime", 3.45, -2.1)
    L.add("lime", -3.45, -2.1)
    out.append(L)

    # 9: a gate swinging across the near half, keyframed by a rotation sequence.
    L = Level(9, "swinging gate: a hinged arm sweeping the near half")
    L.rails = False
    L.swinger("Gate", -3.6, -2.4, 70.0, 2.2)
    L.row("pin", [-3.0, 3.0], -3.6)
    L.row("crate", [-3.0, 3.0], -1.6)
    L.row("violet", [-2.9, 2.9], 0.3)
    L.row("lime", [-3.0, 3.0], -0.6)
    L.clouds(speed=0.7)
    out.append(L)

    # 10: a block sliding from side to side on a position sequence: it shoves staff too.
    L = Level(10, "slider: a block shuttling across the table")
    L.slider("Slider", -2.0, 1.9, 4.0, 1.8)
    L.row("skittle", [-3.1, 3.1], -2.4)
    L.add("ball", -3.1, -1.0)
    L.row("crate", [-3.1, 3.1], 0.8)

    L.add("lime", 3.35, -0.85)
    L.add("lime", -3.35, -0.1)
    L.add("lime", 3.35, -1.6)
    out.append(L)

    # 11: dominoes: a row of planks that fall in a chain towards the edge.
    L = Level(11, "dominoes: planks in a row that fall in a chain off the side")
    L.rails = False
    L.add("pin", 1.35, -2.0)
    L.row("plank", [2.1, 2.85], -2.0)
    L.add("pin", -1.35, -0.4)
    L.row("plank", [-2.1, -2.85], -0.4)
    L.add("coral", 3.0, 0.8, spin=20)
    L.add("lime", -3.45, -2.1)
    out.append(L)

    # 12: steps on both sides: the staff wait on the upper level by the edges.
    L = Level(12, "steps: a raised band the tip must lift onto")
    L.rails = False
    L.block("StepFar", [0, 0.12, 1.6], [8.0, 0.24, 1.8])
    L.row("ball", [-3.0, 3.0], -2.2)
    L.row("crate", [-3.1, 3.1], 1.0, floor=0.24)
    L.add("lime", -3.0, -0.8)
    L.clouds(speed=0.5)
    L.add("lime", 3.1, -0.9)
    L.add("lime", -3.45, 0.15)
    L.add("lime", 1.5, -2.6)
    out.append(L)

    # 13: a pinwheel of three blades turned by one ObjectsRotator in the middle.
    L = Level(13, "pinwheel: three blades turning together between the rows")
    L.rails = False
    L.pinwheel("Pinwheel", 0.0, 2.6, 35.0)
    L.row("pin", [-3.1, 3.1], -2.2)
    L.row("violet", [-3.1, 3.1], -0.9)
    L.add("coral", 0.0, 1.4)
    L.add("lime", 3.45, 0.65)
    L.add("lime", -3.45, 0.65)
    L.add("lime", 3.45, -0.1)
    out.append(L)

    # 14: tall towers of mixed staff: their tops fly further than their feet.
    L = Level(14, "tall towers: four stacks, a chain of falls")
    L.rails = False
    L.add("violet", -3.0, -1.6, stack=2, spin=20)
    L.add("lime", 3.0, -1.6, stack=3)
    L.add("coralBall", 0.0, 1.2)
    L.add("lime", -3.0, -0.2, stack=2)
    out.append(L)

    # 15: two spinners in a row, turning opposite ways.
    L = Level(15, "twin spinners: two bars turning opposite ways")
    L.rails = False
    L.spinner("SpinnerLeft", -1.4, 2.4, 2.2, 45.0, material="M.Teal")
    L.spinner("SpinnerRight", 1.4, 2.4, 2.2, -45.0, material="M.Teal")
    L.row("skittle", [-3.2, 3.2], -2.4)
    L.row("crate", [-3.2, 3.2], -0.8, spin=20)
    L.add("post", -3.0, 1.0)
    L.add("gold", 0.0, 1.6)
    L.clouds(speed=0.8, direction="Right")
    L.add("lime", 3.1, 0.65)
    L.add("lime", -3.1, -1.6)
    out.append(L)

    # 16: a walled corridor: low walls with narrow openings to push through.
    L = Level(16, "corridor: low walls down the sides with openings")
    L.rails = False
    L.block("WallLeftNear", [-2.4, 0.2, -3.6], [0.3, 0.4, 2.2])
    L.block("WallRightNear", [2.4, 0.2, -3.6], [0.3, 0.4, 2.2])
    L.row("ball", [-1.4, 1.4], -1.6)
    L.row("crate", [-3.2, 3.2], -1.6)
    L.row("skittle", [-3.2, 3.2], 0.6)
    L.add("lime", 3.45, -0.6)
    L.add("lime", -3.45, -0.6)
    out.append(L)

    # 17: the slider and a tower behind it.
    L = Level(17, "slider and towers: a shuttle in front of two stacks")
    L.rails = False
    L.slider("Slider", 2.0, 2.0, -4.0, 2.0, scale=(0.5, 0.5, 1.2), material="M.Violet")
    L.add("crate", -3.0, -0.8, stack=2)
    L.add("violet", 3.0, -0.8)
    L.row("pin", [-3.2, 3.2], -2.4)
    L.add("post", 0.0, 1.0)
    L.add("lime", 3.45, 0.65)
    L.add("lime", -3.45, 0.65)
    out.append(L)

    # 18: shelves and a gate: the gate sweeps in front of the high staff.
    L = Level(18, "gate and shelves: a swinging arm under two shelves")
    L.rails = False
    L.block("ShelfLeft", [-3.3, 0.2, 0.2], [1.4, 0.4, 3.0])
    L.block("ShelfRight", [3.3, 0.2, 0.2], [1.4, 0.4, 3.0])
    L.swinger("Gate", 3.6, 2.2, -60.0, 2.4, material="M.Violet")
    L.row("crate", [-3.3, 3.3], -0.6, floor=0.4)
    L.row("ball", [-3.3, 3.3], 0.6, floor=0.4)
    L.row("skittle", [-3.0, 3.0], -3.8)
    L.add("coral", 0.0, -1.8)
    L.clouds(speed=0.6)
    L.add("lime", 3.1, -2.1)
    out.append(L)

    # 19: the slot again with a pinwheel at its near end.
    L = Level(19, "gap and pinwheel: a slot down the middle, blades at its mouth")
    L.rails = False
    L.table = piece("TableNear", [0, -0.25, -2.25], [8.0, 0.5, 7.5], "M.Table")
    L.block("TableLeft", [-2.3, -0.25, 3.75], [3.4, 0.5, 4.5], "M.Table")
    L.block("TableRight", [2.3, -0.25, 3.75], [3.4, 0.5, 4.5], "M.Table")
    L.pinwheel("Pinwheel", 0.0, 2.8, -30.0, arms=2, length=0.9)
    L.row("ball", [-3.1, 3.1], -2.2)
    L.row("violet", [-1.0, 1.0], 0.5)
    L.add("post", 3.0, 0.8)
    L.add("safe", -1.4, 3.6)
    L.add("lime", -3.45, 0.65)
    L.add("lime", 3.45, -0.6)
    out.append(L)

    # 20: the finale: a spinner, towers and every band of staff.
    L = Level(20, "finale: a spinner between towers, every kind of staff")
    L.rails = False
    L.spinner("Spinner", 0.0, 2.4, 2.6, 50.0, material="M.Coral")
    L.add("crate", -3.0, -1.8, stack=2)
    L.add("violet", 3.0, -1.8)
    L.row("ball", [-3.1, 3.1], -0.6)
    L.row("pin", [-1.6, 1.6], 0.8)
    L.add("coralBall", -3.0, 1.0)
    L.add("gold", 0.0, 3.4)
    L.clouds(speed=0.9)
    out.append(L)
    return out


def main():
    all_levels = levels()
    folder = os.path.join(ROOT, "content", "levels")
    for L in all_levels:
        with open(os.path.join(folder, L.name + ".json"), "w") as f:
            json.dump(L.json(), f, indent=1)
            f.write("\n")
    path = os.path.join(ROOT, "content", "resources", "GameSettings.json")
    settings = json.load(open(path))
    settings["fields"]["levelSettings"] = {"loopLevelsFromLevel": LOOP_FROM, "levels": [L.name for L in all_levels]}
    with open(path, "w") as f:
        json.dump(settings, f, indent=2)
        f.write("\n")
    for L in all_levels:
        print(L.name, len(L.staff), "staff:", L.note)


if __name__ == "__main__":
    main()
