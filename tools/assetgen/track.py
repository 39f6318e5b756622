"""The track's templates: vehicle gates and their rows, oil patches, walls, loose bricks, coins,
speed pads, flag poles and the finish with its podium, plus the box meshes and materials they use.

Every template stands on y = 0 and faces the follow camera, which looks along +z from behind
and above: signs, flags and labels read from their -z side. Triggers sit on layer Default, which
racers meet. A level places each of these with one line (levels.py).

Gates are GATE_WIDTH wide, one look per vehicle type (its colour, its sign); a row template holds
two to four of them across the road, so a racer can
always see which gate it is heading for. Podium steps hang below their place transform, hidden
in the road until the finish raises them with the racers on top.
"""
from .entity_json import box, box_mesh_text, component, entity, entity_text, placed
from .track_sprites import GATE_COLORS

GATE_WIDTH = 3.4
WALL_WIDTH = 4.3
ROAD_HALF_WIDTH = 7.0

MATERIALS = {  # under materials/track/
    "oil": {"color": "#17131F"},
    "oil_sheen": {"color": "#5A4D78"},
    "brick": {"color": "#C8553D"},
    "coin": {"color": "#FFC21A"},
    "coin_face": {"color": "#FFE36B"},
    "glow": {"color": "#FFFFFF", "unlit": True},
    "plaza_park": {"color": "#9FA8BC"},
    "plaza_desert": {"color": "#B48E7A"},
}

# What a racer feels. Paces are about 8 (skateboard) to 16 (yacht) units a second.
OIL = dict(speedReduceValue=0.35, spinTime=0.8, spinCount=2)
WALL = dict(speedReduceValue=0.45)
BRICK = dict(power=4.5, torque=0.6)
COIN_VALUE = 5
SPEED_TO_ADD = 0.25


def material_path(name):
    return "materials/track/%s.json" % name


def sign_material(kind):
    return "materials/track/sign_gate_%s.json" % kind.lower()


def renderer(mesh, material="materials/plain.json", shadows=True):
    c = component("Renderer", mesh=mesh, material=material)
    if not shadows:
        c["castShadows"] = False
    return c


def shade(color, k):
    """color darkened (k < 1) or lightened toward white (k > 1)."""
    c = [int(color[i:i + 2], 16) for i in (1, 3, 5)]
    if k <= 1:
        c = [round(v * k) for v in c]
    else:
        c = [round(v + (255 - v) * (k - 1)) for v in c]
    return "#%02X%02X%02X" % tuple(max(0, min(255, v)) for v in c)


# Gates ------------------------------------------------------------------------------------

GATE_KINDS = ["Skateboard", "Bicycle", "Bike", "Truck", "Car", "Plane", "Yacht", "Empty"]


def gate_mesh_file(kind):
    return "meshes/track/gate_%s.json" % kind.lower()


def gate_frame_mesh(kind):
    color = GATE_COLORS[kind]
    dark, light = shade(color, 0.7), shade(color, 1.35)
    half = GATE_WIDTH / 2 - 0.14
    boxes = []
    for side in (-1, 1):
        x = side * half
        boxes += [
            box((x, 0.06, 0), (0.5, 0.12, 0.5), dark),          # foot
            box((x, 1.2, 0), (0.26, 2.3, 0.26), "#F4F6FA"),     # post
            box((x, 0.55, -0.01), (0.28, 0.3, 0.28), color),    # stripes
            box((x, 1.35, -0.01), (0.28, 0.3, 0.28), color),
            box((x, 2.42, 0), (0.34, 0.16, 0.34), dark),        # cap
        ]
    boxes += [
        box((0, 2.42, 0), (GATE_WIDTH - 0.3, 0.22, 0.22), light),          # beam
        box((0, 0.036, 0), (GATE_WIDTH - 0.6, 0.02, 1.6), color),         # the lane's colour on the road
        box((0, 0.04, -0.72), (GATE_WIDTH - 0.6, 0.02, 0.16), "#FFFFFF"),  # its front edge
    ]
    return boxes


def gate_entity(kind, name, x, row):
    """One gate of a row; `row` is the path of the row's root in its file."""
    empty = kind == "Empty"
    gate = component("VehicleGate", vehicleType="None" if empty else kind, gateUpperPart="%s/%s/Sign" % (row, name),
                     isEmptyGate=empty, closeTime=0.5, closeEase="InBack")
    sign = entity("Sign", children=[
        entity("Board", [renderer("box", material_path("sign_board_" + kind.lower()))], position=(0, 0, 0.06),
               scale=[2.5, 1.72, 0.1]),
        entity("Face", [renderer("quad", sign_material(kind), shadows=False)], scale=[2.34, 1.56, 1]),
        entity("Strut", [renderer("box", material_path("sign_board_" + kind.lower()))], position=(0, -0.9, 0.1),
               scale=[0.18, 0.5, 0.1]),
    ], position=(0, 3.45, 0), rotation=(28, 0, 0))
    return entity(name, [gate, component("BoxCollider", isTrigger=True, center=[0, 1.1, 0],
                                         size=[GATE_WIDTH - 0.1, 2.2, 0.8])], children=[
        entity("Frame", [renderer(gate_mesh_file(kind))]),
        sign,
    ], position=(x, 0, 0))


def row_name(kinds, is_finish):
    return "_".join(k.lower() for k in kinds) + ("_finish" if is_finish else "")


def row_file(kinds, is_finish=False):
    return "templates/track/rows/%s.json" % row_name(kinds, is_finish)


def row_template(kinds, is_finish=False):
    """A row of gates side by side across the middle of the road, the first on the left: a racer
    in the row's width goes through one of them (no gap between two), one beside it passes them by.
    The gates are written into the row (a gate needs its row above it wherever it is loaded)."""
    n = len(kinds)
    if not 2 <= n <= 4:
        raise ValueError("a gate row holds 2 to 4 gates, got %d" % n)
    gates = []
    for i, kind in enumerate(kinds):
        x = (i - (n - 1) / 2.0) * GATE_WIDTH
        gates.append(gate_entity(kind, "Gate%d%s" % (i + 1, kind), x, "Row"))
    return entity("Row", [component("GateGroup", isFinish=is_finish)], children=gates)


# Obstacles --------------------------------------------------------------------------------

OIL_EFFECT = dict(burst=26, duration=0, lifetime=0.6, speed=3.6, speedVariance=1.2, spread=55, radius=0.5,
                  gravity=11, startColor="#2A2238F0", endColor="#5A4D7800", startSize=0.34, endSize=0.1)


def oil_template():
    puddles = [
        ((0, 0.03, 0), (3.4, 0.02, 2.5)),
        ((-1.3, 0.031, 0.9), (1.6, 0.02, 1.2)),
        ((1.35, 0.031, -0.8), (1.5, 0.02, 1.3)),
        ((0.6, 0.031, 1.15), (1.2, 0.02, 0.9)),
    ]
    sheen = [
        ((-0.5, 0.042, -0.3), (0.9, 0.01, 0.4)),
        ((0.9, 0.042, 0.5), (0.5, 0.01, 0.25)),
        ((-1.4, 0.042, 0.95), (0.45, 0.01, 0.22)),
    ]
    children = [entity("Puddle%d" % (i + 1), [renderer("cylinder", material_path("oil"), shadows=False)],
                       position=p, scale=list(s)) for i, (p, s) in enumerate(puddles)]
    children += [entity("Sheen%d" % (i + 1), [renderer("cylinder", material_path("oil_sheen"), shadows=False)],
                        position=p, scale=list(s)) for i, (p, s) in enumerate(sheen)]
    children += [entity("Splash1", [component("ParticleEffect", **OIL_EFFECT)], position=(-0.6, 0.1, -0.4)),
                 entity("Splash2", [component("ParticleEffect", **OIL_EFFECT)], position=(0.7, 0.1, 0.5))]
    return entity("Oil", [
        component("OilObstacle", speedReduceValue=OIL["speedReduceValue"], _effects=["Oil/Splash1", "Oil/Splash2"],
                  spinTime=OIL["spinTime"], spinCount=OIL["spinCount"]),
        component("BoxCollider", isTrigger=True, center=[0, 0.5, 0], size=[3.4, 1.0, 2.6]),
    ], children=children)


BRICK_SIZE = (0.8, 0.38, 0.4)


def brick_template():
    # A resting brick sits on layer VehiclePart, whose rules are the ones it needs: it meets racers
    # (the first to touch it knocks it away) and nothing else, so the bricks of a wall raise no
    # trigger pairs with each other, the wall's own volume or the road. A knocked brick moves to
    # "Picked" and lands.
    return entity("Brick", [
        component("Brick", power=BRICK["power"], torque=BRICK["torque"]),
        component("BoxCollider", isTrigger=True, size=list(BRICK_SIZE)),
        component("RigidBody", mass=0.6, drag=0.3, angularDrag=0.5, isKinematic=True),
    ], children=[entity("Look", [renderer("box", material_path("brick"))],
                        scale=[BRICK_SIZE[0] - 0.03, BRICK_SIZE[1] - 0.03, BRICK_SIZE[2] - 0.03])], layer="VehiclePart")


def brick_courses(columns, rows, origin_y):
    """Bricks laid in courses, every other course shifted by half a brick; (x, y) centres."""
    w, h = BRICK_SIZE[0] + 0.02, BRICK_SIZE[1] + 0.01
    out = []
    for r in range(rows):
        n = columns - (r % 2)
        for c in range(n):
            x = (c - (n - 1) / 2.0) * w
            out.append((x, origin_y + h / 2 + r * h))
    return out


def wall_template():
    bricks = [placed("templates/track/brick.json", "Brick%d" % (i + 1), position=(x, y, 0))
              for i, (x, y) in enumerate(brick_courses(5, 3, 0.16))]
    base = [box((0, 0.08, 0), (4.3, 0.16, 0.7), "#B8BCC8"), box((0, 0.165, -0.36), (4.3, 0.02, 0.03), "#FFC21A")]
    return entity("Wall", [
        component("WallObstacle", speedReduceValue=WALL["speedReduceValue"]),
        component("BoxCollider", isTrigger=True, center=[0, 0.75, 0], size=[4.2, 1.5, 1.2]),
    ], children=[entity("Base", [renderer("meshes/track/wall_base.json")])] + bricks), base


def brick_pile_template():
    w, h = BRICK_SIZE[0] + 0.03, BRICK_SIZE[1] + 0.02
    low = 0.03 + BRICK_SIZE[1] / 2  # clear of the road
    spots = [(-w, low, 0), (0, low, 0), (w, low, 0), (-w / 2, low + h, 0), (w / 2, low + h, 0), (0, low + 2 * h, 0)]
    return entity("Bricks", children=[placed("templates/track/brick.json", "Brick%d" % (i + 1), position=p)
                                      for i, p in enumerate(spots)])


# Pickups ----------------------------------------------------------------------------------

def coin_template():
    return entity("Coin", [
        component("Currency", coinValue=COIN_VALUE),
        component("SphereCollider", isTrigger=True, center=[0, 0.8, 0], radius=0.7),
    ], children=[entity("Spin", [component("Wiggle", rotationSpeed=[0, 200, 0], yMagnitude=0.12, yFrequency=4)],
                        position=(0, 0.85, 0), children=[
        entity("Disc", [renderer("cylinder", material_path("coin"))], rotation=(90, 0, 0), scale=[0.9, 0.14, 0.9]),
        entity("Face", [renderer("cylinder", material_path("coin_face"))], rotation=(90, 0, 0),
               scale=[0.6, 0.17, 0.6]),
    ])])


def speed_pad_meshes():
    plate = [box((0, 0.035, 0), (2.4, 0.03, 2.8), "#1E2A44"), box((0, 0.04, 0), (2.2, 0.03, 2.6), "#28406B")]
    arrows = []
    for k, z in enumerate((-0.8, 0.0, 0.8)):
        for side in (-1, 1):
            # A chevron pointing +z: two bars meeting at the centre line.
            arrows.append(box((side * 0.36, 0.06, z), (0.86, 0.03, 0.26), "#3DF5C4" if k % 2 == 0 else "#B8FFEA",
                              rotation=(0, side * 40, 0)))
    return plate, arrows


def speed_pad_template():
    return entity("SpeedPad", [
        component("SpeedCollectable", speedToAdd=SPEED_TO_ADD),
        component("BoxCollider", isTrigger=True, center=[0, 0.5, 0], size=[2.3, 1.0, 2.7]),
    ], children=[
        entity("Plate", [renderer("meshes/track/speed_pad_plate.json", shadows=False)]),
        entity("Arrows", [renderer("meshes/track/speed_pad_arrows.json", material_path("glow"), shadows=False)]),
    ])


# Flags ------------------------------------------------------------------------------------

def flag_template(side):
    """A pole with a flag whose picture the level hands out; the cloth hangs toward `side` (+1 right)."""
    cloth_x = side * 0.95
    return entity("Flag", [component("FlagUIController", flagImage="Flag/Canvas/Flag")], children=[
        entity("Pole", [renderer("cylinder", "materials/post_white.json")], position=(0, 2.1, 0),
               scale=[0.14, 4.2, 0.14]),
        entity("Knob", [renderer("sphere", material_path("coin"))], position=(0, 4.28, 0), scale=0.26),
        entity("Canvas", [component("Canvas", renderMode="WorldSpace"),
                          component("RectTransform", sizeDelta=[160, 100])],
               position=(cloth_x, 3.55, 0), scale=0.011, children=[
            entity("Flag", [component("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                            component("Image", color="#FFFFFF", raycastTarget=False)]),
        ]),
    ])


# Finish and podium ------------------------------------------------------------------------

# Rise of each arrival place's step (world y of its top), best first.
STEP_HEIGHTS = [2.4, 1.9, 1.55, 1.25, 1.05, 0.9, 0.78, 0.68]
STEP_COLORS = ["#FFC21A", "#C9D3E0", "#E08A4A", "#7E8BA3"]
PODIUM_Z = 11.0
PLAZA_WIDTH = 26.0
STEP_DEPTH = 3.2  # how far a block reaches below its top


def step_x(place, count):
    """First in the middle, then left and right of it in turn."""
    spacing = 3.2 if count <= 6 else 2.9  # room for a yacht beside a yacht
    if place == 1:
        return 0.0
    k = place // 2
    return (-k if place % 2 == 0 else k) * spacing


def podium_step_mesh(place):
    color = STEP_COLORS[min(place, len(STEP_COLORS)) - 1]
    return [
        box((0, -STEP_DEPTH / 2, 0), (2.0, STEP_DEPTH, 2.0), color),
        box((0, -0.04, 0), (2.06, 0.08, 2.06), shade(color, 1.3)),
        box((0, -0.3, -1.01), (1.2, 0.02, 0.02), "#FFFFFF"),
    ]


CONFETTI = ["#FFC21A", "#FF5FA2", "#3DF5C4", "#6BB8FF"]


def finish_file(racers, theme):
    return "templates/track/finish_%s_%d.json" % (theme["name"], racers)


def finish_template(racers, theme):
    if racers > len(STEP_HEIGHTS):
        raise ValueError("the podium has steps for at most %d racers" % len(STEP_HEIGHTS))
    steps, records = [], []
    for place in range(1, racers + 1):
        name = "Step%d" % place
        steps.append(entity(name, children=[
            entity("Block", [renderer("meshes/track/podium_step_%d.json" % min(place, len(STEP_COLORS)))]),
            entity("Number", [component("TextLabel", text=str(place), size=0.75, color="#1B2A4A")],
                   position=(0, -0.55, -1.03), rotation=(0, 180, 0)),
        ], position=(step_x(place, racers), -0.06, 0)))
        records.append({"id": place, "place": "Finish/Podium/" + name, "placeTargetPositionY": STEP_HEIGHTS[place - 1]})
    # Celebration: four fountains between and beside the steps and confetti raining over them,
    # long and bright enough to show through the level-complete screen that opens with them.
    effects = []
    for i, color in enumerate(CONFETTI):
        x = (-1 if i % 2 == 0 else 1) * (4.8 if i < 2 else 8.2)
        effects.append(entity("Fountain%d" % (i + 1), [component(
            "ParticleEffect", burst=50, duration=4.5, rate=45, maxParticles=400, lifetime=2.0, speed=9.5,
            speedVariance=2.5, spread=22, radius=0.4, gravity=6.5, startColor=color, endColor=color + "00",
            startSize=0.36, endSize=0.18)], position=(x, 0.3, PODIUM_Z - 1.3)))
    for i, color in enumerate(CONFETTI[:2]):
        effects.append(entity("Rain%d" % (i + 1), [component(
            "ParticleEffect", burst=30, duration=4.5, rate=40, maxParticles=300, lifetime=3.0, speed=1.5,
            speedVariance=1.0, spread=80, radius=3.5, gravity=2.5, startColor=color, endColor=color + "00",
            startSize=0.32, endSize=0.24)], position=((-1 if i == 0 else 1) * 3.0, 7.0, PODIUM_Z - 0.5)))
    post = theme["finish_post"]
    banner = theme["finish_banner"]
    return entity("Finish", [
        component("FinishTrigger", finalSteps=records, effectParent="Finish/Effects"),
        component("BoxCollider", isTrigger=True, center=[0, 1.2, 0], size=[2 * ROAD_HALF_WIDTH + 2, 2.4, 1.6]),
    ], children=[
        entity("Line", [renderer("box", "materials/finish.json", shadows=False)], position=(0, 0.03, 0),
               scale=[2 * ROAD_HALF_WIDTH, 0.02, 2.4]),
        entity("PostLeft", [renderer("cylinder", post)], position=(-ROAD_HALF_WIDTH - 0.6, 3, 0), scale=[0.6, 6, 0.6]),
        entity("PostRight", [renderer("cylinder", post)], position=(ROAD_HALF_WIDTH + 0.6, 3, 0), scale=[0.6, 6, 0.6]),
        entity("Banner", [renderer("box", banner)], position=(0, 6.2, 0), scale=[2 * ROAD_HALF_WIDTH + 3, 1.4, 0.4]),
        entity("BannerLabel", [component("TextLabel", text="FINISH", size=1.0, color="#FFFFFF")],
               position=(0, 6.2, -0.25), rotation=(0, 180, 0)),
        entity("Plaza", [renderer("box", theme["plaza"], shadows=False)], position=(0, -0.024, PODIUM_Z),
               scale=[PLAZA_WIDTH, 0.1, 9]),
        entity("Podium", position=(0, 0, PODIUM_Z), children=steps),
        entity("Backdrop", [renderer("box", banner)], position=(0, 2.6, PODIUM_Z + 3.2),
               scale=[PLAZA_WIDTH - 2, 5.2, 0.3]),
        entity("BackdropLabel", [component("TextLabel", text="WINNERS", size=1.1, color="#FFFFFF")],
               position=(0, 4.3, PODIUM_Z + 3.0), rotation=(0, 180, 0)),
        entity("Effects", children=effects),
    ])


# Files ------------------------------------------------------------------------------------

def material_text(fields):
    out = '{"type": "Material", "color": "%s"' % fields["color"]
    if "texture" in fields:
        out += ', "texture": "%s"' % fields["texture"]
    if fields.get("unlit"):
        out += ', "unlit": true'
    return out + "}\n"


def files(rows, finishes):
    """(path, text) of the track's shared files; rows: the (kinds, is_finish) the levels use,
    finishes: (racers, theme) of their finishes."""
    out = []
    mats = dict(MATERIALS)
    for kind in GATE_KINDS:
        mats["sign_gate_" + kind.lower()] = {"color": "#FFFFFF", "texture": "sprites/sign_gate_%s.png" % kind.lower()}
        mats["sign_board_" + kind.lower()] = {"color": shade(GATE_COLORS[kind], 0.72)}
    for name in sorted(mats):
        out.append((material_path(name), material_text(mats[name])))
    for kind in GATE_KINDS:
        out.append((gate_mesh_file(kind), box_mesh_text(gate_frame_mesh(kind))))
    for kinds, is_finish in rows:
        out.append((row_file(kinds, is_finish), entity_text(row_template(kinds, is_finish))))
    wall, wall_base = wall_template()
    plate, arrows = speed_pad_meshes()
    out += [
        ("meshes/track/wall_base.json", box_mesh_text(wall_base)),
        ("meshes/track/speed_pad_plate.json", box_mesh_text(plate)),
        ("meshes/track/speed_pad_arrows.json", box_mesh_text(arrows)),
        ("templates/track/oil.json", entity_text(oil_template())),
        ("templates/track/brick.json", entity_text(brick_template())),
        ("templates/track/wall.json", entity_text(wall)),
        ("templates/track/bricks.json", entity_text(brick_pile_template())),
        ("templates/track/coin.json", entity_text(coin_template())),
        ("templates/track/speed_pad.json", entity_text(speed_pad_template())),
        ("templates/track/flag_left.json", entity_text(flag_template(1))),
        ("templates/track/flag_right.json", entity_text(flag_template(-1))),
    ]
    for place in range(1, len(STEP_COLORS) + 1):
        out.append(("meshes/track/podium_step_%d.json" % place, box_mesh_text(podium_step_mesh(place))))
    for racers, theme in finishes:
        out.append((finish_file(racers, theme), entity_text(finish_template(racers, theme))))
    return out
