"""The shipped levels, each a short description turned into its scene file.

A level is a straight road from z = 0 along +z to the finish line at `finish`, then the podium.
The description lists what stands along it, by z (and x across the road, which runs from -7 to 7):
gate rows (2-4 gates each, left to right, better vehicles further along), oil patches, walls,
loose brick piles, lines of coins and speed pads. The theme gives the level its look: ground
and road, light and sky, the scenery scattered beside the road, the road's markings.

Everything placed on the track is a template of track.py, one line each in the scene. Scenery is
scattered by a fixed little generator of our own, so regenerating gives the same files.
"""
from . import racers as R
from . import track as T
from .entity_json import box, box_mesh_text, component, entity, placed, scene_text

FLAG_SPRITES = ["sprites/" + name for name in (
    "flag_sunrise.png", "flag_lagoon.png", "flag_split.png", "flag_star.png", "flag_target.png",
    "flag_arrow.png", "flag_cross.png", "flag_checker.png")]

LEVELS = [
    dict(
        name="Level1", theme="park", finish=440, rivals=5,
        rows=[
            (55, ["Bicycle", "Empty"]),
            (125, ["Bike", "Skateboard", "Bicycle"]),
            (200, ["Truck", "Empty", "Bike"]),
            (275, ["Car", "Truck", "Plane", "Empty"]),
            (360, ["Yacht", "Car", "Plane"]),
        ],
        oil=[(88, -3.0), (165, 3.5), (238, -1.0), (318, 4.0), (392, -3.5)],
        walls=[(102, 4.2), (180, -4.2), (250, 3.0), (335, -2.5), (410, 3.5)],
        bricks=[(70, -5.6), (146, 5.6), (222, -5.6), (300, 5.6), (380, 5.6)],
        coins=[(24, -3.0, 5), (72, 3.0, 5), (140, -4.0, 4), (186, 0.0, 5), (214, 4.5, 4), (290, -3.5, 5),
               (345, 3.5, 4), (398, 0.5, 6)],
        pads=[(40, 0.0), (110, -3.5), (214, -0.5), (305, 4.0), (376, -2.0), (420, 1.5)],
        flags_every=48,
    ),
    dict(
        name="Level2", theme="desert", finish=520, rivals=6,
        rows=[
            (50, ["Bicycle", "Skateboard", "Empty"]),
            (120, ["Bike", "Bicycle"]),
            (195, ["Truck", "Bike", "Empty", "Skateboard"]),
            (270, ["Car", "Empty", "Truck"]),
            (350, ["Plane", "Car"]),
            (430, ["Yacht", "Empty", "Plane", "Truck"]),
        ],
        oil=[(80, 2.5), (150, -3.5), (228, 0.5), (305, -4.0), (388, 3.5), (465, -1.0)],
        walls=[(95, -3.5), (170, 3.8), (245, -4.2), (320, 2.5), (405, -3.0), (480, 3.8)],
        bricks=[(65, 5.6), (135, -5.6), (212, 5.6), (290, -5.6), (370, -5.6), (450, 5.6)],
        coins=[(22, 2.5, 5), (68, -3.0, 5), (132, 3.5, 4), (182, -1.0, 5), (258, 4.0, 5), (332, -4.0, 4),
               (372, 1.0, 5), (452, 4.0, 5), (490, -2.0, 6)],
        pads=[(36, -2.5), (105, 3.0), (160, -0.5), (240, 3.5), (315, -1.5), (395, -3.0), (470, 2.0)],
        flags_every=52,
    ),
]

THEMES = {
    "park": dict(
        name="park", ground="#5DB043", road="#4D556B", sky="#8FD8FF",
        ambient="#98AEC8", fog="#B4E6FF", sun=dict(rotation=(50, -35, 0), color="#FFF4E0"),
        finish_post="materials/post_white.json", finish_banner="materials/banner_orange.json",
        plaza="materials/track/plaza_park.json"),
    "desert": dict(
        name="desert", ground="#F2C26B", road="#6E6183", sky="#FFB08A",
        ambient="#9A7DB5", fog="#FFC29E", sun=dict(rotation=(22, 38, 0), color="#FFD2A1"),
        finish_post="materials/post_purple.json", finish_banner="materials/banner_teal.json",
        plaza="materials/track/plaza_desert.json"),
}

ROAD_START = -12.0
ROAD_PAST_FINISH = 22.0
COIN_SPACING = 2.4


class Scatter:
    """A small linear congruential generator: the same numbers on every machine and version."""

    def __init__(self, seed):
        self.state = seed & 0x7FFFFFFF

    def unit(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / float(0x7FFFFFFF)

    def between(self, lo, hi):
        return lo + (hi - lo) * self.unit()


def r1(x):
    return round(x, 1)


# Level parts -----------------------------------------------------------------------------

def racers(level):
    return level["rivals"] + 1


def gate_rows(level):
    rows = level["rows"]
    return [(kinds, i == len(rows) - 1) for i, (_, kinds) in enumerate(rows)]


CAMERA_PITCH = 34.0  # degrees down; a little under the line of sight to the racer (racers.py)


def level_info(level):
    offset = R.camera_offset(R.CATALOGUE["Skateboard"][4][0])
    start = (0, -offset[1], 6 - offset[2])  # behind the start grid
    return entity("LevelInfo", [
        component("LevelInfo", PlayerSpawner="PlayerSpawner", enemyTargetParent="EnemyTargets", gateParent="Gates"),
        component("NavigationMesh"),
        component("FlagContainer", spriteContainer=FLAG_SPRITES),
    ], children=[entity("MainCamera", [
        component("Camera", fieldOfView=62, background=THEMES[level["theme"]]["sky"], farClip=400),
        component("CameraFollow", smoothness=4, offset=list(offset)),
    ], position=start, rotation=(CAMERA_PITCH, 0, 0))])


def lighting(theme):
    return [
        entity("Environment", [component("Environment", ambient=theme["ambient"], fogColor=theme["fog"],
                                         fogStart=70, fogEnd=240)]),
        entity("Sun", [component("DirectionalLight", color=theme["sun"]["color"], intensity=1.05,
                                 shadowStrength=0.55, shadowDistance=70)], rotation=theme["sun"]["rotation"]),
    ]


def theme_material(theme, part):
    return "materials/level/%s_%s.json" % (theme["name"], part)


def ground_and_road(level, theme):
    f = level["finish"]
    road_end = f + ROAD_PAST_FINISH
    road_len = road_end - ROAD_START
    ground_start, ground_end = -60.0, f + 120.0
    # The ground catches what flies off the road near it; beyond, it is only seen. (The navigation
    # grid spans every static collider, so a narrow catch keeps it small.)
    return [
        entity("Ground", [component("Renderer", mesh="box", material=theme_material(theme, "ground"), castShadows=False)],
               position=(0, -0.5, (ground_start + ground_end) / 2), scale=[180, 1, ground_end - ground_start]),
        entity("GroundCatch", [component("BoxCollider")], position=(0, -0.5, (ROAD_START - 10 + road_end + 10) / 2),
               scale=[50, 1, road_end - ROAD_START + 20]),
        entity("Road", [component("Renderer", mesh="box", material=theme_material(theme, "road"), castShadows=False),
                        component("BoxCollider", walkable=True)],
               position=(0, -0.03, (ROAD_START + road_end) / 2), scale=[2 * T.ROAD_HALF_WIDTH, 0.1, road_len]),
    ]


def spawner(level):
    n = racers(level)
    points = []
    columns = [-4.5, -1.5, 1.5, 4.5]
    for i in range(max(n, 8)):
        points.append(entity("Point%d" % (i + 1), position=(columns[i % 4], 0, 4 + 4 * (i // 4))))
    return entity("PlayerSpawner", [component(
        "PlayerSpawner", enemyCount=level["rivals"], spawnPoints=["PlayerSpawner/" + p["name"] for p in points],
        userPlayer="templates/racers/user_racer.json", enemy="templates/racers/rival_racer.json")],
        children=points)


def enemy_targets(level):
    """Just past the finish line, across the road: whichever a rival draws leads it to the finish."""
    z = level["finish"] + 4
    xs = [-5.0, -3.0, -1.0, 1.0, 3.0, 5.0]
    return entity("EnemyTargets", [component("EnemyTargetParent")], children=[
        entity("Target%d" % (i + 1), [component("EnemyTarget")], position=(x, 0, z)) for i, x in enumerate(xs)])


def gates(level):
    return entity("Gates", [component("GateParent")], children=[
        placed(T.row_file(kinds, is_finish), "Row%d" % (i + 1), position=(0, 0, z))
        for i, ((z, kinds), (_, is_finish)) in enumerate(zip(level["rows"], gate_rows(level)))])


def obstacles(level):
    out = []
    out += [placed("templates/track/oil.json", "Oil%d" % (i + 1), position=(x, 0, z))
            for i, (z, x) in enumerate(level["oil"])]
    out += [placed("templates/track/wall.json", "Wall%d" % (i + 1), position=(x, 0, z))
            for i, (z, x) in enumerate(level["walls"])]
    out += [placed("templates/track/bricks.json", "Bricks%d" % (i + 1), position=(x, 0, z),
                   rotation=(0, 90 if x > 0 else -90, 0))
            for i, (z, x) in enumerate(level["bricks"])]
    return entity("Obstacles", children=out)


def pickups(level):
    out = []
    k = 0
    for z, x, count in level["coins"]:
        for j in range(count):
            k += 1
            out.append(placed("templates/track/coin.json", "Coin%d" % k, position=(x, 0, z + j * COIN_SPACING)))
    out += [placed("templates/track/speed_pad.json", "SpeedPad%d" % (i + 1), position=(x, 0, z))
            for i, (z, x) in enumerate(level["pads"])]
    return entity("Pickups", children=out)


def flags(level):
    out = []
    z = 20
    i = 0
    while z < level["finish"] - 10:
        left = i % 2 == 0
        x = -(T.ROAD_HALF_WIDTH + 1.3) if left else T.ROAD_HALF_WIDTH + 1.3
        out.append(placed("templates/track/flag_left.json" if left else "templates/track/flag_right.json",
                          "Flag%d" % (i + 1), position=(x, 0, z)))
        z += level["flags_every"]
        i += 1
    return entity("Flags", children=out)


def progress_bar(level):
    """The level's progress along the road, under the level number at the top of the screen."""
    def rect(**fields):
        return component("RectTransform", **fields)

    def image(sprite, color="#FFFFFF", **fields):
        c = component("Image", sprite=sprite, color=color)
        c.update(fields)
        c["raycastTarget"] = False
        return c
    return entity("LevelCanvas", [
        component("Canvas", sortOrder=5),
        component("PlayerProgressBar", maxValue=level["finish"], mask="LevelCanvas/Progress/Fill"),
    ], children=[entity("Progress", [rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], anchoredPosition=[-20, -272],
                                          sizeDelta=[600, 46]),
                                     image("sprites/bar_world_frame.png")], children=[
        entity("Fill", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-14, -14]),
                        image("sprites/bar_world_fill.png", "#5BE37A", imageType="Filled", fillMethod="Horizontal",
                              fillOrigin="Left", fillAmount=0)]),
        entity("FinishMark", [rect(anchorMin=[1, 0.5], anchorMax=[1, 0.5], anchoredPosition=[40, 0],
                                   sizeDelta=[84, 84]), image("sprites/icon_finish.png")]),
    ])])


def start_line():
    return [
        entity("StartLine", [component("Renderer", mesh="box", material="materials/white.json", castShadows=False)],
               position=(0, 0.03, 1.5), scale=[2 * T.ROAD_HALF_WIDTH, 0.02, 0.6]),
        entity("StartLabel", [component("TextLabel", text="START", size=2.2, color="#FFFFFF")],
               position=(0, 0.05, -1.5), rotation=(-90, 180, 0)),
    ]


# Markings and scenery --------------------------------------------------------------------

def dashes(xs, z0, z1, length, gap, color, width=0.25):
    out = []
    for x in xs:
        z = z0
        while z + length <= z1:
            out.append(box((x, 0.026, z + length / 2), (width, 0.012, length), color))
            z += length + gap
    return out


def park_markings(level):
    f = level["finish"]
    lanes = dashes([-2.35, 2.35], 12, f - 3, 3, 5, "#FFFFFF")
    curbs = []
    z = ROAD_START
    k = 0
    while z < f - 2:  # up to the finish; the podium's plaza is wider than the road
        for side in (-1, 1):
            curbs.append(box((side * (T.ROAD_HALF_WIDTH + 0.35), 0.1, z + 1), (0.7, 0.2, 2.0),
                             "#FF4D5E" if k % 2 == 0 else "#FFFFFF"))
        z += 2
        k += 1
    return [("meshes/level1_lanes.json", lanes, False), ("meshes/level1_curbs.json", curbs, True)]


def desert_markings(level):
    f = level["finish"]
    center = dashes([0.0], 12, f - 3, 4, 6, "#FFD23F", width=0.3)
    edge = []
    for side in (-1, 1):
        edge.append(box((side * (T.ROAD_HALF_WIDTH - 0.5), 0.026, (ROAD_START + f - 2) / 2), (0.25, 0.012, f - 2 - ROAD_START),
                        "#FFF1E0"))
    return [("meshes/level2_center.json", center, False), ("meshes/level2_edges.json", edge, False)]


def prop(name, mesh, material, position, turn, scale=None):
    return entity(name, [component("Renderer", mesh=mesh, material=material)],
                  position=(r1(position[0]), position[1], r1(position[2])), rotation=(0, round(turn), 0),
                  scale=scale)


def park_scenery(level):
    rnd = Scatter(1)
    f = level["finish"]
    trees, crates, buildings = [], [], []
    z, k = -8.0, 0
    while z < f + 60:
        side = -1 if k % 2 == 0 else 1
        x = side * rnd.between(10.5, 27)
        trees.append(prop("Tree%d" % (k + 1), "meshes/tree.json", "materials/plain.json", (x, 0, z),
                          rnd.between(0, 360), round(rnd.between(0.9, 1.6), 1)))
        z += rnd.between(5, 9)
        k += 1
    z, k = 12.0, 0
    colors = ["materials/crate_orange.json", "materials/crate_blue.json"]
    while z < f:
        side = -1 if k % 2 == 0 else 1
        crates.append(prop("Crates%d" % (k + 1), "meshes/crate_stack.json", colors[k % 2],
                           (side * rnd.between(9.5, 13), 0, z), rnd.between(-40, 40)))
        z += rnd.between(35, 60)
        k += 1
    z, k = 20.0, 0
    looks = ["materials/building_yellow.json", "materials/building_pink.json", "materials/building_teal.json"]
    while z < f + 80:
        side = -1 if k % 2 == 0 else 1
        w, h, d = round(rnd.between(10, 15)), round(rnd.between(14, 28)), round(rnd.between(10, 14))
        buildings.append(entity("Building%d" % (k + 1), [component("Renderer", mesh="box", material=looks[k % 3])],
                                position=(side * r1(rnd.between(31, 36) + w / 2 - 5), h / 2.0, r1(z)),
                                scale=[w, h, d]))
        z += rnd.between(22, 34)
        k += 1
    return [entity("Trees", children=trees), entity("Crates", children=crates),
            entity("Buildings", children=buildings)]


def desert_scenery(level):
    rnd = Scatter(2)
    f = level["finish"]
    cacti, rocks, containers, mesas = [], [], [], []
    z, k = -6.0, 0
    while z < f + 60:
        side = -1 if k % 2 == 0 else 1
        cacti.append(prop("Cactus%d" % (k + 1), "meshes/cactus.json", "materials/plain.json",
                          (side * rnd.between(10, 28), 0, z), rnd.between(0, 360), round(rnd.between(0.9, 1.5), 1)))
        z += rnd.between(7, 12)
        k += 1
    z, k = 4.0, 0
    while z < f + 60:
        side = 1 if k % 2 == 0 else -1
        rocks.append(prop("Rocks%d" % (k + 1), "meshes/rocks.json", "materials/plain.json",
                          (side * rnd.between(11, 30), 0, z), rnd.between(0, 360), round(rnd.between(1.0, 2.0), 1)))
        z += rnd.between(10, 18)
        k += 1
    z, k = 30.0, 0
    looks = ["materials/crate_teal.json", "materials/crate_purple.json"]
    while z < f:
        side = -1 if k % 2 == 0 else 1
        containers.append(prop("Container%d" % (k + 1), "meshes/crate_stack.json", looks[k % 2],
                               (side * rnd.between(9.5, 13), 0, z), rnd.between(-35, 35)))
        z += rnd.between(40, 65)
        k += 1
    z, k = 60.0, 0
    while z < f + 120:
        side = -1 if k % 2 == 0 else 1
        w, h, d = round(rnd.between(22, 32)), round(rnd.between(16, 28)), round(rnd.between(16, 24))
        mesas.append(entity("Mesa%d" % (k + 1), [component("Renderer", mesh="box", material="materials/mesa.json")],
                            position=(side * r1(rnd.between(40, 48)), h / 2.0, r1(z)),
                            rotation=(0, round(rnd.between(-20, 20)), 0), scale=[w, h, d]))
        z += rnd.between(40, 60)
        k += 1
    sun = entity("SunDisc", [component("Renderer", mesh="sphere", material="materials/sun_disc.json",
                                       castShadows=False)], position=(-60, 55, f + 130), scale=40)
    return [entity("Cacti", children=cacti), entity("Rocks", children=rocks),
            entity("Containers", children=containers), entity("Mesas", children=mesas), sun]


MARKINGS = {"park": park_markings, "desert": desert_markings}
SCENERY = {"park": park_scenery, "desert": desert_scenery}
MARKING_NAMES = {"meshes/level1_lanes.json": "LaneLines", "meshes/level1_curbs.json": "Curbs",
                 "meshes/level2_center.json": "CenterLine", "meshes/level2_edges.json": "EdgeLines"}


# The scene --------------------------------------------------------------------------------

def check(level):
    """Refuses a description that cannot make a race, naming the level and the item."""
    name, f = level["name"], level["finish"]
    if racers(level) > len(T.STEP_HEIGHTS):
        raise ValueError("%s: %d racers, but a podium has at most %d steps" % (name, racers(level), len(T.STEP_HEIGHTS)))
    last = 0
    offered = set()
    for z, kinds in level["rows"]:
        unknown = [k for k in kinds if k not in T.GATE_KINDS]
        if unknown:
            raise ValueError("%s: the gate row at z %g offers %s, not a vehicle type or Empty" % (name, z, unknown[0]))
        offered.update(kinds)
        if not 2 <= len(kinds) <= 4:
            raise ValueError("%s: the gate row at z %g has %d gates (2 to 4)" % (name, z, len(kinds)))
        if z <= last:
            raise ValueError("%s: gate rows must go up the road, z %g follows %g" % (name, z, last))
        last = z
        if not 20 < z < f - 10:
            raise ValueError("%s: the gate row at z %g is not between the start and the finish" % (name, z))
    missing = [k for k in T.GATE_KINDS if k not in offered]
    if missing:
        raise ValueError("%s: no gate row offers %s" % (name, ", ".join(missing)))
    for what in ("oil", "walls", "bricks", "pads"):
        for z, x in level[what]:
            if not 10 < z < f - 5 or abs(x) > T.ROAD_HALF_WIDTH:
                raise ValueError("%s: %s at z %g, x %g is off the road before the finish" % (name, what, z, x))
    for z, x, count in level["coins"]:
        if not 10 < z < f - 5 - count * COIN_SPACING or abs(x) > T.ROAD_HALF_WIDTH:
            raise ValueError("%s: coins at z %g, x %g run off the road before the finish" % (name, z, x))


def scene(level):
    check(level)
    theme = THEMES[level["theme"]]
    marks = MARKINGS[level["theme"]](level)
    roots = [level_info(level)] + lighting(theme) + ground_and_road(level, theme)
    roots += [spawner(level), enemy_targets(level)] + start_line()
    for path, _, shadows in marks:
        roots.append(entity(MARKING_NAMES[path], [component("Renderer", mesh=path, material="materials/plain.json",
                                                            **({} if shadows else {"castShadows": False}))]))
    roots += [gates(level), obstacles(level), pickups(level), flags(level),
              placed(T.finish_file(racers(level), theme), "Finish", position=(0, 0, level["finish"])),
              progress_bar(level)]
    roots += SCENERY[level["theme"]](level)
    return scene_text(roots), [(path, box_mesh_text(boxes)) for path, boxes, _ in marks]


def files():
    """(path under assets/, text) of the levels and of every track file they use."""
    rows, finishes = [], []
    for level in LEVELS:
        for row in gate_rows(level):
            if row not in rows:
                rows.append(row)
        fin = (racers(level), THEMES[level["theme"]])
        if fin not in finishes:
            finishes.append(fin)
    out = T.files(rows, finishes)
    for theme in THEMES.values():
        for part in ("ground", "road"):
            out.append((theme_material(theme, part), T.material_text({"color": theme[part]})))
    for level in LEVELS:
        text, meshes = scene(level)
        out += meshes
        out.append(("scenes/%s.json" % level["name"], text))
    return out
