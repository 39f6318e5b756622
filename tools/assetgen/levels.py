"""The shipped levels, each a short description turned into its scene file.

A level is a straight road from z = 0 along +z to the finish line at `finish`, then the podium.
The description lists what stands along it, by z (and x across the road, which runs from -7 to 7):
gate rows (2-4 gates each, left to right, better vehicles further along), oil patches, walls,
loose brick piles, lines of coins and speed pads. The theme gives the level its look: ground
and road, light and sky, the scenery scattered beside the road, the road's markings. The levels
get harder along the list: more rivals, more gate rows (with worse vehicles beside the better
ones further along, so the choice matters), oil and walls closer together.

Everything placed on the track is a template of track.py, one line each in the scene. Scenery is
scattered by a fixed little generator of our own, so regenerating gives the same files.
"""
from . import racers as R
from . import stacks as S
from . import track as T
from .entity_json import box, box_mesh_text, component, entity, placed, scene_text

FLAG_SPRITES = ["sprites/" + name for name in (
    "flag_sunrise.png", "flag_lagoon.png", "flag_split.png", "flag_star.png", "flag_target.png",
    "flag_arrow.png", "flag_cross.png", "flag_checker.png")]

def along(first, step, xs):
    """(z, x) of a pattern: one item per x in `xs`, the first at z `first`, then every `step`."""
    return [(first + i * step, x) for i, x in enumerate(xs)]


LEVELS = [
    dict(
        name="Level1", theme="park", finish=440, rivals=5, rival_pace=0.98,
        rows=[
            (55, ["Skateboard", "Empty"]),
            (125, ["Bicycle", "Empty"]),
            (200, ["Bicycle", "Skateboard", "Empty"]),
            (275, ["Bike", "Empty", "Bicycle"]),
            (360, ["Yacht", "Plane", "Car", "Truck"]),
        ],
        oil=[(88, -3.0), (165, 3.5), (238, -1.0), (318, 4.0), (392, -3.5)],
        walls=[(102, 4.2), (180, -4.2), (250, 3.0), (335, -2.5), (410, 3.5)],
        bricks=[(70, -5.6), (146, 5.6), (222, -5.6), (300, 5.6), (380, 5.6)],
        coins=[(24, -3.0, 5), (72, 3.0, 5), (140, -4.0, 4), (186, 0.0, 5), (214, 4.5, 4), (290, -3.5, 5),
               (345, 3.5, 4), (398, 0.5, 6)],
        pads=[(40, 0.0), (110, -3.5), (214, -0.5), (305, 4.0), (376, -2.0), (420, 1.5)],
        flags_every=48,
        stacks=[(30, 3.5, 4), (92, -1.5, 4), (150, 0.5, 3), (206, -4.5, 3), (262, 1.5, 4), (328, 4.5, 3),
                (382, -5.0, 3)],
        tanks=[(232, 1), (410, -1)],
    ),
    dict(
        name="Level2", theme="desert", finish=550, rivals=6, rival_pace=0.95,
        rows=[
            (50, ["Skateboard", "Bicycle", "Empty"]),
            (120, ["Bicycle", "Empty"]),
            (195, ["Bike", "Skateboard", "Empty"]),
            (270, ["Bicycle", "Empty", "Skateboard"]),
            (350, ["Bike", "Bicycle", "Empty"]),
            (430, ["Yacht", "Plane", "Car", "Truck"]),
        ],
        oil=[(80, 2.5), (150, -3.5), (228, 0.5), (305, -4.0), (388, 3.5), (465, -1.0)],
        walls=[(95, -3.5), (170, 3.8), (245, -4.2), (320, 2.5), (405, -3.0), (480, 3.8)],
        bricks=[(65, 5.6), (135, -5.6), (212, 5.6), (290, -5.6), (370, -5.6), (450, 5.6)],
        coins=[(22, 2.5, 5), (68, -3.0, 5), (132, 3.5, 4), (182, -1.0, 5), (258, 4.0, 5), (332, -4.0, 4),
               (372, 1.0, 5), (452, 4.0, 5), (490, -2.0, 6)],
        pads=[(36, -2.5), (105, 3.0), (160, -0.5), (240, 3.5), (315, -1.5), (395, -3.0), (470, 2.0)],
        narrows=[(85, 0.0), (156.5, -2.4), (232.5, 2.4), (310, 0.0), (392, -2.4), (473, 2.4)],
        flags_every=52,
        upgrade=True,  # until the levels from the third on come
    ),
    # From here on the obstacles come in patterns (`along`): a list of x across the road, laid
    # from a first z every so many units.
    dict(
        name="Level3", theme="snow", finish=540, rivals=6, rival_pace=0.94,
        rows=[
            (55, ["Bicycle", "Empty", "Skateboard"]),
            (130, ["Skateboard", "Empty"]),
            (205, ["Empty", "Bike", "Skateboard"]),
            (285, ["Bicycle", "Skateboard", "Empty"]),
            (360, ["Bike", "Empty", "Bicycle"]),
            (425, ["Truck", "Yacht", "Plane", "Car"]),
        ],
        oil=along(85, 52, [-3.0, 3.5, 0.0, -4.0, 2.5, -1.5, 4.0]),
        walls=along(100, 60, [3.5, -3.8, 0.5, 4.0, -3.0, 2.0]),
        bricks=along(70, 75, [-5.6, 5.6, -5.6, 5.6, -5.6, 5.6]),
        coins=[(24, -3.0, 5), (75, 3.0, 5), (150, 0.0, 5), (228, -4.0, 4), (300, 4.0, 5), (380, -2.0, 5),
               (445, 2.5, 4)],
        pads=along(40, 58, [0.0, -3.5, 3.0, 0.0, -2.5, 3.5, -1.0, 1.5]),
        narrows=[(92.5, 0.0), (167.5, -2.4), (245, 2.4), (322.5, 0.0), (392.5, -2.0), (452.5, 2.4)],
        flags_every=50,
    ),
    dict(
        name="Level4", theme="city", finish=500, rivals=6, rival_pace=0.97,
        rows=[
            (50, ["Bicycle", "Skateboard"]),
            (115, ["Empty", "Skateboard"]),
            (185, ["Bike", "Skateboard", "Empty"]),
            (260, ["Bicycle", "Skateboard", "Empty"]),
            (330, ["Skateboard", "Empty", "Bicycle"]),
            (400, ["Bike", "Bicycle", "Empty"]),
            (455, ["Car", "Yacht", "Plane", "Truck"]),
        ],
        oil=along(78, 45, [2.5, -3.5, 0.5, -4.0, 3.5, -1.0, 4.0, -2.5, 1.0]),
        walls=along(95, 55, [-3.5, 3.8, -1.0, 4.2, -3.0, 0.5, 3.0]),
        bricks=along(65, 62, [5.6, -5.6, 5.6, -5.6, 5.6, -5.6, 5.6]),
        coins=[(22, 2.5, 5), (70, -3.0, 5), (140, 3.5, 4), (210, -1.0, 5), (285, 4.0, 5), (355, -4.0, 4),
               (425, 1.0, 5), (470, -2.0, 5)],
        pads=along(36, 52, [-2.5, 3.0, -0.5, 3.5, -1.5, -3.0, 2.0, 0.0, -3.5]),
        narrows=[(82.5, -2.4), (157, -2.4), (222.5, -1.0), (293, 2.4), (363, -2.4), (432.5, 1.0), (477.5, -2.0)],
        flags_every=46,
    ),
    dict(
        name="Level5", theme="harbour", finish=520, rivals=7,
        rows=[
            (50, ["Bicycle", "Empty", "Skateboard"]),
            (120, ["Skateboard", "Bicycle"]),
            (190, ["Bike", "Empty", "Skateboard"]),
            (260, ["Bicycle", "Skateboard", "Empty"]),
            (335, ["Skateboard", "Bicycle"]),
            (405, ["Bike", "Empty", "Skateboard"]),
            (470, ["Truck", "Yacht", "Plane", "Car"]),
        ],
        oil=along(72, 42, [-2.5, 3.5, -4.0, 0.5, 3.0, -1.5, 4.0, -3.5, 1.5, -0.5]),
        walls=along(88, 50, [3.5, -3.8, 1.0, -4.2, 3.0, -0.5, 4.0, -2.5]),
        bricks=along(60, 58, [-5.6, 5.6, -5.6, 5.6, -5.6, 5.6, -5.6, 5.6]),
        coins=[(24, -2.5, 5), (80, 3.0, 5), (150, -4.0, 4), (225, 0.5, 5), (300, 4.0, 5), (370, -3.0, 5),
               (440, 2.0, 4), (490, -1.0, 5)],
        pads=along(38, 55, [0.0, -3.0, 3.5, -1.0, 2.5, -3.5, 1.0, 3.0, -2.0]),
        narrows=[(81, 2.4), (152, -2.4), (225, 0.5), (297.5, 0.0), (371, -2.4), (430.5, 2.4), (495, -1.0)],
        stacks=[(86, 2.4, 3), (157, -2.4, 3), (230, 0.5, 4), (302, 0.0, 3), (376, -2.4, 3)],
        tanks=[(245, 1), (455, -1)],
        flags_every=48,
    ),
    dict(
        name="Level6", theme="airfield", finish=540, rivals=7,
        rows=[
            (48, ["Bicycle", "Skateboard", "Empty"]),
            (110, ["Skateboard", "Bicycle"]),
            (175, ["Skateboard", "Bike", "Empty"]),
            (245, ["Bicycle", "Skateboard"]),
            (315, ["Skateboard", "Empty", "Bicycle"]),
            (385, ["Bike", "Bicycle"]),
            (450, ["Skateboard", "Bicycle", "Empty"]),
            (500, ["Car", "Yacht", "Plane", "Truck"]),
        ],
        oil=along(70, 40, [3.0, -3.5, 0.0, 4.0, -2.0, 2.5, -4.0, 1.0, -1.0, 3.5, -3.0]),
        walls=along(85, 48, [-3.8, 3.5, -0.5, 4.2, -3.0, 1.5, -4.0, 3.0, 0.0]),
        bricks=along(62, 55, [5.6, -5.6, 5.6, -5.6, 5.6, -5.6, 5.6, -5.6, 5.6]),
        coins=[(22, 3.0, 5), (75, -3.0, 5), (140, 0.0, 5), (210, 4.0, 4), (280, -4.0, 5), (350, 2.0, 5),
               (420, -2.0, 5), (475, 3.5, 4), (515, 0.0, 4)],
        pads=along(34, 50, [-3.0, 2.5, 0.0, -2.0, 3.5, -3.5, 1.5, 0.0, -1.5, 2.0]),
        narrows=[(78, -2.4), (142.5, 0.0), (210, 2.4), (287, -2.4), (354, 2.0), (413.5, 2.4), (476, 2.4), (520, 0.0)],
        flags_every=45,
    ),
    dict(
        name="Level7", theme="forest", finish=560, rivals=7,
        rows=[
            (50, ["Empty", "Bicycle", "Skateboard"]),
            (115, ["Bicycle", "Skateboard"]),
            (180, ["Skateboard", "Bike", "Empty"]),
            (250, ["Skateboard", "Bicycle"]),
            (320, ["Bike", "Skateboard", "Empty"]),
            (390, ["Bicycle", "Skateboard"]),
            (455, ["Skateboard", "Bike", "Bicycle"]),
            (515, ["Truck", "Yacht", "Car", "Plane"]),
        ],
        oil=along(68, 38, [-3.0, 3.5, -0.5, 4.0, -4.0, 1.5, -2.0, 3.0, 0.0, -3.5, 2.5, -1.0]),
        walls=along(82, 45, [3.8, -3.5, 0.5, -4.2, 3.0, -1.0, 4.0, -3.0, 1.5, -2.0]),
        bricks=along(60, 52, [-5.6, 5.6, -5.6, 5.6, -5.6, 5.6, -5.6, 5.6, -5.6, 5.6]),
        coins=[(24, -3.0, 5), (78, 3.0, 5), (145, 0.0, 4), (215, -4.0, 5), (290, 4.0, 5), (360, -2.0, 5),
               (430, 2.5, 4), (490, -1.0, 5), (535, 3.0, 4)],
        pads=along(36, 50, [0.0, -3.0, 3.0, -1.5, 2.0, -3.5, 3.5, 0.5, -2.5, 1.0]),
        narrows=[(89.5, 2.4), (147.5, 0.0), (210, 2.4), (283, 0.0), (359, -2.0), (420.5, 2.4), (480, 0.0), (537.5, 2.4)],
        flags_every=44,
    ),
    dict(
        name="Level8", theme="stadium", finish=580, rivals=7, rival_pace=1.02,
        rows=[
            (45, ["Bicycle", "Empty", "Skateboard"]),
            (105, ["Skateboard", "Bicycle"]),
            (165, ["Bike", "Skateboard", "Empty"]),
            (230, ["Skateboard", "Bicycle"]),
            (295, ["Bicycle", "Skateboard", "Empty"]),
            (360, ["Bike", "Skateboard"]),
            (425, ["Skateboard", "Bicycle", "Bike"]),
            (490, ["Bicycle", "Skateboard"]),
            (540, ["Yacht", "Car", "Plane", "Truck"]),
        ],
        oil=along(64, 35, [3.0, -3.0, 0.0, -4.0, 4.0, -1.5, 1.5, -3.5, 3.5, -0.5, 2.5, -2.5, 0.5, -4.0]),
        walls=along(78, 42, [-3.5, 3.8, -0.5, 4.2, -3.0, 1.0, -4.0, 3.0, -1.5, 2.0, -2.5]),
        bricks=along(56, 48, [5.6, -5.6, 5.6, -5.6, 5.6, -5.6, 5.6, -5.6, 5.6, -5.6, 5.6]),
        coins=[(22, 3.0, 5), (72, -3.0, 5), (135, 0.0, 5), (200, 4.0, 4), (265, -4.0, 5), (330, 2.0, 5),
               (395, -2.0, 5), (460, 3.5, 4), (520, -1.0, 5), (556, 1.5, 4)],
        pads=along(32, 48, [-2.5, 3.0, 0.0, -3.5, 2.0, -1.0, 3.5, -3.0, 1.0, 0.0, -2.0]),
        narrows=[(71, -2.4), (138, 0.0), (196.5, 2.4), (262.5, 0.0), (337.5, 2.0), (395.5, -2.0), (467.5, 2.4), (515, -2.4), (560, 1.5)],
        stacks=[(76, -2.4, 3), (143, 0.0, 3), (201.5, 2.4, 3), (267.5, 0.0, 4), (342.5, 2.0, 3), (400.5, -2.0, 3)],
        tanks=[(280, -1), (445, 1)],
        flags_every=42,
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

# The newer themes: colours of the level's own materials (materials/level/<theme>_<part>.json;
# ground and road always, the rest for the scenery and the finish), light, and how the scenery
# and the road's markings are laid out (see `scenery` and `markings` below).
THEMES.update({
    "snow": dict(
        name="snow", sky="#CFE3F5", ambient="#A9BCD6", fog="#E4EEF8", sun=dict(rotation=(38, 30, 0), color="#FFFFFF"),
        colors=dict(ground="#EEF3F9", road="#5C6A80", post="#F4F7FB", banner="#3D8BEA", plaza="#C9D4E3",
                    house_red="#B8483E", house_wood="#9A6B47"),
        marks=dict(style="lanes", lane="#FFFFFF", curb=("#3D8BEA", "#FFFFFF")),
        props=[("meshes/level/pine_snow.json", 5, 9, 10, 27, (0.9, 1.6)), ("meshes/rocks.json", 14, 22, 11, 28, (1.0, 1.8))],
        blocks=dict(parts=["house_red", "house_wood"], every=(24, 34), x=(30, 36), size=((9, 13), (7, 11), (8, 12)))),
    "city": dict(
        name="city", sky="#141A33", ambient="#5A63A0", fog="#232A4D", sun=dict(rotation=(55, -25, 0), color="#B9C4FF"),
        sun_intensity=0.7,
        colors=dict(ground="#3A4052", road="#2A2D38", post="#FFD23F", banner="#7B4BD9", plaza="#4B5166",
                    tower_blue="#2F4B8C", tower_purple="#4E3A7A", tower_teal="#1F6B73"),
        marks=dict(style="lanes", lane="#FFD23F", curb=("#9AA3B8", "#5F6780")),
        props=[("meshes/level/street_lamp.json", 14, 14, 8.6, 8.6, (1.0, 1.0)),
               ("meshes/crate_stack.json", 40, 60, 9.5, 13, (1.0, 1.0), ["materials/crate_blue.json", "materials/crate_orange.json"])],
        blocks=dict(parts=["tower_blue", "tower_purple", "tower_teal"], every=(16, 22), x=(20, 24),
                    size=((10, 14), (22, 46), (10, 14)))),
    "harbour": dict(
        name="harbour", sky="#9FD3F0", ambient="#94A9C0", fog="#BFE3F6", sun=dict(rotation=(45, 20, 0), color="#FFF6E6"),
        colors=dict(ground="#8C96A3", road="#4B515E", post="#F4F7FB", banner="#E0453A", plaza="#A3ADBA",
                    sea="#2F7FC1", container_red="#C9463D", container_blue="#2F62B5", container_green="#3E9B5A"),
        marks=dict(style="edges", lane="#FFD23F", edge="#FFFFFF"),
        props=[("meshes/crate_stack.json", 18, 30, 9.5, 12, (1.0, 1.4), ["materials/crate_teal.json", "materials/crate_purple.json"]), ("meshes/rocks.json", 30, 45, 10, 13, (0.8, 1.2))],
        blocks=dict(parts=["container_red", "container_blue", "container_green"], every=(10, 16), x=(16, 22),
                    size=((6, 6), (2.6, 5.2), (12, 12))),
        water=-1),
    "airfield": dict(
        name="airfield", sky="#B9E2FF", ambient="#A2B6CC", fog="#D2EEFF", sun=dict(rotation=(48, -40, 0), color="#FFF8EA"),
        colors=dict(ground="#93C05E", road="#3D4048", post="#F4F7FB", banner="#F28C28", plaza="#8A8F9C",
                    hangar="#B8C0CC", hangar_door="#6F7A8C"),
        marks=dict(style="edges", lane="#FFFFFF", edge="#FFD23F"),
        props=[("meshes/level/runway_light.json", 10, 10, 7.8, 7.8, (1.0, 1.0)), ("meshes/tree.json", 12, 20, 18, 30, (0.9, 1.3))],
        blocks=dict(parts=["hangar", "hangar_door"], every=(55, 70), x=(30, 34), size=((22, 26), (10, 13), (18, 22)))),
    "forest": dict(
        name="forest", sky="#A8D8B0", ambient="#7FA08A", fog="#B9DDBF", sun=dict(rotation=(42, 35, 0), color="#FFF1CF"),
        colors=dict(ground="#3F7A3A", road="#7A6248", post="#8A5A35", banner="#3E9B5A", plaza="#8C7A62",
                    cabin="#8A5A35"),
        marks=dict(style="edges", lane="#E8D9B5", edge="#C9B48E"),
        props=[("meshes/tree.json", 3, 5, 9.5, 26, (1.0, 1.8)), ("meshes/level/pine.json", 4, 7, 10, 28, (0.9, 1.7)),
               ("meshes/rocks.json", 12, 20, 9.5, 20, (0.8, 1.6))],
        blocks=dict(parts=["cabin"], every=(60, 90), x=(18, 22), size=((7, 9), (5, 6), (7, 9)))),
    "stadium": dict(
        name="stadium", sky="#7FC4FF", ambient="#9CB0CC", fog="#B3DBFF", sun=dict(rotation=(52, 15, 0), color="#FFF7E8"),
        colors=dict(ground="#3FAE4C", road="#C0504D", post="#F4F7FB", banner="#2F62B5", plaza="#D96A5F",
                    stand_low="#8A94A8", stand_mid="#2F62B5", stand_high="#E0453A", roof="#DDE3EC"),
        marks=dict(style="lanes", lane="#FFFFFF", curb=("#FFFFFF", "#E8ECF3")),
        props=[("meshes/level/flag_banner.json", 16, 16, 8.8, 8.8, (1.0, 1.0))],
        stands=True),
})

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
        entity("Sun", [component("DirectionalLight", color=theme["sun"]["color"], intensity=theme.get("sun_intensity", 1.05),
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
        userPlayer="templates/racers/user_racer.json", enemy=R.rival_file(level.get("rival_pace", 1.0)))],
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


NARROWS_GAP = 4.6  # wide enough for two racers side by side, so the pack squeezes and meets


def narrows(level):
    """Brick walls across the road but for one gap at x (`narrows`: (z, x) of the gaps). The
    walls stand on static colliders that the navigation mesh leaves out, so the rivals crowd
    through the gap; a racer driving by translation may still smash through a wall, slowed."""
    out = []
    for i, (z, gap) in enumerate(level.get("narrows", [])):
        parts = [(-T.ROAD_HALF_WIDTH, gap - NARROWS_GAP / 2), (gap + NARROWS_GAP / 2, T.ROAD_HALF_WIDTH)]
        for side, (lo, hi) in zip("LR", parts):
            width = hi - lo
            if width < 0.5:
                continue
            name = "Narrows%d%s" % (i + 1, side)
            walls = max(1, int(-(-width // (T.WALL_WIDTH + 0.1))))
            step = width / walls
            squeeze = min(1.0, round(step / (T.WALL_WIDTH + 0.05), 2))  # a short stretch takes narrower walls
            out.append(entity(name, [component("BoxCollider", size=[width, 1.5, 0.9], center=[0, 0.75, 0])],
                              position=((lo + hi) / 2, 0, z), children=[
                placed("templates/track/wall.json", "Wall%d" % (k + 1), position=(-width / 2 + step * (k + 0.5), 0, 0),
                       scale=None if squeeze == 1 else [squeeze, 1, 1])
                for k in range(walls)]))
    return out


def obstacles(level):
    out = narrows(level)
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


# The newer themes' markings and scenery, laid out from the theme's description.

def markings(level, theme):
    """Lane dashes and striped curbs ("lanes"), or a centre line and edge lines ("edges")."""
    m, f = theme["marks"], level["finish"]
    stem = "meshes/%s_" % level["name"].lower()
    if m["style"] == "lanes":
        lanes = dashes([-2.35, 2.35], 12, f - 3, 3, 5, m["lane"])
        curbs = []
        z, k = ROAD_START, 0
        while z < f - 2:
            for side in (-1, 1):
                curbs.append(box((side * (T.ROAD_HALF_WIDTH + 0.35), 0.1, z + 1), (0.7, 0.2, 2.0), m["curb"][k % 2]))
            z += 2
            k += 1
        return [(stem + "lanes.json", lanes, False), (stem + "curbs.json", curbs, True)]
    center = dashes([0.0], 12, f - 3, 4, 6, m["lane"], width=0.3)
    edge = [box((side * (T.ROAD_HALF_WIDTH - 0.5), 0.026, (ROAD_START + f - 2) / 2), (0.25, 0.012, f - 2 - ROAD_START),
                m["edge"]) for side in (-1, 1)]
    return [(stem + "center.json", center, False), (stem + "edges.json", edge, False)]


def marking_name(path):
    return {"lanes": "LaneLines", "curbs": "Curbs", "center": "CenterLine", "edges": "EdgeLines"}[
        path.rsplit("_", 1)[1][:-len(".json")]]


# Props of the newer themes, small box meshes (meshes/level/).
PROP_MESHES = {
    "meshes/level/pine.json": [
        box((0, 0.6, 0), (0.35, 1.2, 0.35), "#6B4A2F"), box((0, 1.6, 0), (2.2, 0.9, 2.2), "#2F6B3A"),
        box((0, 2.4, 0), (1.6, 0.8, 1.6), "#367A42"), box((0, 3.1, 0), (1.0, 0.7, 1.0), "#3F8A4B")],
    "meshes/level/pine_snow.json": [
        box((0, 0.6, 0), (0.35, 1.2, 0.35), "#6B4A2F"), box((0, 1.6, 0), (2.2, 0.9, 2.2), "#2F6B4A"),
        box((0, 2.08, 0), (1.9, 0.12, 1.9), "#FFFFFF"), box((0, 2.4, 0), (1.6, 0.8, 1.6), "#367A52"),
        box((0, 2.84, 0), (1.3, 0.12, 1.3), "#FFFFFF"), box((0, 3.1, 0), (1.0, 0.7, 1.0), "#3F8A5B"),
        box((0, 3.5, 0), (0.7, 0.14, 0.7), "#FFFFFF")],
    "meshes/level/street_lamp.json": [
        box((0, 0.1, 0), (0.5, 0.2, 0.5), "#3A3F4F"), box((0, 2.5, 0), (0.2, 5.0, 0.2), "#59607A"),
        box((0.6, 4.95, 0), (1.4, 0.15, 0.2), "#59607A"), box((1.2, 4.78, 0), (0.7, 0.22, 0.45), "#FFF2B0")],
    "meshes/level/runway_light.json": [
        box((0, 0.12, 0), (0.34, 0.24, 0.34), "#59607A"), box((0, 0.34, 0), (0.24, 0.2, 0.24), "#FFB84D")],
    "meshes/level/flag_banner.json": [
        box((0, 2.0, 0), (0.14, 4.0, 0.14), "#F4F7FB"), box((0.55, 3.4, 0), (1.0, 1.1, 0.06), "#FFC21A"),
        box((0.55, 2.75, 0), (1.0, 0.2, 0.07), "#2F62B5")],
}
FACING_ROAD = {"meshes/level/street_lamp.json", "meshes/level/flag_banner.json"}


def scenery(level, theme):
    """Props beside the road on both sides in turn (mesh, gap between two, distance from the
    middle, scale, and their materials in turn, plain if none given), then the theme's blocks
    (houses, towers, containers, hangars), stands or sea."""
    rnd = Scatter(LEVELS.index(level) + 1)
    f = level["finish"]
    roots = []
    water = theme.get("water", 0)
    for n, (mesh, gap_lo, gap_hi, x_lo, x_hi, (s_lo, s_hi), *looks) in enumerate(theme["props"]):
        looks = looks[0] if looks else ["materials/plain.json"]
        out = []
        z, k = -8.0 + 3 * n, 0
        while z < f + 60:
            side = -1 if k % 2 == 0 else 1
            if side == water and mesh not in FACING_ROAD:
                side = -side
            turn = (0 if side < 0 else 180) if mesh in FACING_ROAD else rnd.between(0, 360)
            scale = round(rnd.between(s_lo, s_hi), 1) if s_hi > s_lo else None
            out.append(prop("Prop%d" % (k + 1), mesh, looks[k % len(looks)], (side * rnd.between(x_lo, x_hi), 0, z),
                            turn, scale))
            z += rnd.between(gap_lo, gap_hi)
            k += 1
        roots.append(entity(mesh.rsplit("/", 1)[1][:-len(".json")].title().replace("_", ""), children=out))
    blocks = theme.get("blocks")
    if blocks:
        out = []
        z, k = 16.0, 0
        (w_lo, w_hi), (h_lo, h_hi), (d_lo, d_hi) = blocks["size"]
        while z < f + 80:
            side = (-water if water else (-1 if k % 2 == 0 else 1))
            w, h, d = round(rnd.between(w_lo, w_hi), 1), round(rnd.between(h_lo, h_hi), 1), round(rnd.between(d_lo, d_hi), 1)
            part = blocks["parts"][k % len(blocks["parts"])]
            out.append(entity("Block%d" % (k + 1), [component("Renderer", mesh="box", material=theme_material(theme, part))],
                              position=(side * r1(rnd.between(*blocks["x"]) + w / 2), h / 2.0, r1(z)),
                              scale=[w, h, d]))
            z += rnd.between(*blocks["every"])
            k += 1
        roots.append(entity("Blocks", children=out))
    if water:
        length = f + 200
        roots.append(entity("Sea", [component("Renderer", mesh="box", material=theme_material(theme, "sea"),
                                              castShadows=False)],
                            position=(water * 55, 0.02, length / 2 - 60), scale=[90, 0.1, length]))
    if theme.get("stands"):
        out = []
        length = f + 40
        for side in (-1, 1):
            for i, (part, h) in enumerate((("stand_low", 1.4), ("stand_mid", 3.2), ("stand_high", 5.0))):
                out.append(entity("Stand%s%d" % ("L" if side < 0 else "R", i + 1), [
                    component("Renderer", mesh="box", material=theme_material(theme, part))],
                    position=(side * (11 + 3 * i), h / 2, length / 2 - 10), scale=[3, h, length]))
            out.append(entity("Roof%s" % ("L" if side < 0 else "R"), [
                component("Renderer", mesh="box", material=theme_material(theme, "roof"))],
                position=(side * 15.5, 9.5, length / 2 - 10), rotation=(0, 0, side * -12), scale=[9, 0.4, length]))
        roots.append(entity("Stands", children=out))
    return roots


MARKINGS = {"park": park_markings, "desert": desert_markings}
SCENERY = {"park": park_scenery, "desert": desert_scenery}
MARKING_NAMES = {"meshes/level1_lanes.json": "LaneLines", "meshes/level1_curbs.json": "Curbs",
                 "meshes/level2_center.json": "CenterLine", "meshes/level2_edges.json": "EdgeLines"}
for _name, _theme in THEMES.items():
    if "colors" in _theme:
        MARKINGS[_name], SCENERY[_name] = markings, scenery
        _theme.update(finish_post=theme_material(_theme, "post"), finish_banner=theme_material(_theme, "banner"),
                      plaza=theme_material(_theme, "plaza"))


# The scene --------------------------------------------------------------------------------

def check(level):
    """Refuses a description that cannot make a race, naming the level and the item."""
    name, f = level["name"], level["finish"]
    if racers(level) > len(T.STEP_HEIGHTS):
        raise ValueError("%s: %d racers, but a podium has at most %d steps" % (name, racers(level), len(T.STEP_HEIGHTS)))
    pace = level.get("rival_pace", 1.0)
    if pace not in R.RIVAL_PACES:
        raise ValueError("%s: rival_pace %g has no rival template (racers.py makes %s)" % (name, pace, list(R.RIVAL_PACES)))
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
    for z, gap in level.get("narrows", []):
        if not 20 < z < f - 10 or abs(gap) > T.ROAD_HALF_WIDTH - NARROWS_GAP / 2 - 2:
            raise ValueError("%s: the narrows at z %g (gap at x %g) is not on the road before the finish, with walls "
                             "on both sides" % (name, z, gap))
        near = [r for r, _ in level["rows"] if abs(r - z) < 12] + [w for w, _ in level["walls"] if abs(w - z) < 7]
        if near:
            raise ValueError("%s: the narrows at z %g is too close to the gate row or wall at z %g" % (name, z, near[0]))
    for z, x, count in level["coins"]:
        if not 10 < z < f - 5 - count * COIN_SPACING or abs(x) > T.ROAD_HALF_WIDTH:
            raise ValueError("%s: coins at z %g, x %g run off the road before the finish" % (name, z, x))


def scene(level):
    check(level)
    theme = THEMES[level["theme"]]
    marks = (MARKINGS[level["theme"]](level, theme) if "colors" in theme else MARKINGS[level["theme"]](level))
    roots = [level_info(level)] + lighting(theme) + ground_and_road(level, theme)
    roots += [spawner(level), enemy_targets(level)] + start_line()
    for path, _, shadows in marks:
        roots.append(entity(MARKING_NAMES.get(path) or marking_name(path), [component("Renderer", mesh=path, material="materials/plain.json",
                                                            **({} if shadows else {"castShadows": False}))]))
    roots += [gates(level), obstacles(level), pickups(level), flags(level),
              placed(T.finish_file(racers(level), theme), "Finish", position=(0, 0, level["finish"])),
              progress_bar(level)]
    roots += S.level_parts(level)
    roots += SCENERY[level["theme"]](level, theme) if "colors" in theme else SCENERY[level["theme"]](level)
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
    out = T.files(rows, finishes) + S.files()
    for theme in THEMES.values():
        colors = theme.get("colors") or {part: theme[part] for part in ("ground", "road")}
        for part, color in colors.items():
            out.append((theme_material(theme, part), T.material_text({"color": color})))
    for path, boxes in PROP_MESHES.items():
        out.append((path, box_mesh_text(boxes)))
    for level in LEVELS:
        text, meshes = scene(level)
        out += meshes
        out.append(("scenes/%s.json" % level["name"], text))
    return out
