"""Stacks on the track: the items racers pick up and carry on a tower, the tanks beside the road
that take them (with their columns of holders and the "received/capacity" label), and the pace
counter at the start of a level where the user spends money on a faster racer. Also the tower
every racer carries (its feet, its full label) and the racer tag the items look for.

A level description may hold, besides what levels.py reads:
  stacks=[(z, x, count), ...]   a line of `count` items along +z from (x, z), ITEM_SPACING apart
  tanks=[(z, side), ...]        a tank at z on the left (-1) or right (+1) edge of the road
  upgrade=(z, x) | True | False the pace counter (True: at UPGRADE_AT). Left out: there from
                                level UPGRADE_FROM on.
"""
from .entity_json import box, box_mesh_text, component, entity, entity_text, placed

ITEM = "templates/track/stack_item.json"
HOLDER = "templates/track/stack_holder.json"
UPGRADE = "templates/track/upgrade_counter.json"

ITEM_SIZE = 0.5
ITEM_SPACING = 3.0
ROAD_HALF_WIDTH = 7.0

# The racers' tower: one tower of TOWER_CAPACITY items behind and above the rider.
TOWER_CAPACITY = 5
TOWER_FOOT = (0, 1.0, -0.95)
TOWER_OFFSET = 0.5

# Tanks: capacity, columns (each holds 30), seconds between transfers, money an item pays.
TANK = dict(capacity=12, columns=3, delay=0.25, money=2)
TANK_PAD = (3.2, 4.0)  # the volume a racer stands in, across and along the road

# The pace counter: price of the first step, rise per step, seconds a full count-down takes,
# pace a step adds (the user's racer runs at about 8 to 16), steps on sale.
UPGRADE_PRICE = dict(basePrice=60, priceIncrease=40, moneyFillDuration=2.5, paceStep=0.6, maxLevel=8)
UPGRADE_FROM = 3
UPGRADE_AT = (16, -5.2)


def level_number(level):
    digits = "".join(ch for ch in level["name"] if ch.isdigit())
    return int(digits) if digits else 0


def upgrade_place(level):
    u = level.get("upgrade", level_number(level) >= UPGRADE_FROM)
    if u is True:
        return UPGRADE_AT
    return tuple(u) if u else None


def tank_file():
    return "templates/track/tank_%d.json" % TANK["capacity"]


# Meshes -----------------------------------------------------------------------------------

def item_mesh():
    """A scrap crate: a body, darker edges, a light band."""
    s = ITEM_SIZE
    body = "#FF8A3D"
    edge = "#B4501E"
    out = [box((0, s / 2, 0), (s - 0.04, s - 0.04, s - 0.04), body)]
    for y in (0.03, s - 0.03):
        out += [box((0, y, -s / 2 + 0.03), (s, 0.06, 0.06), edge), box((0, y, s / 2 - 0.03), (s, 0.06, 0.06), edge),
                box((-s / 2 + 0.03, y, 0), (0.06, 0.06, s), edge), box((s / 2 - 0.03, y, 0), (0.06, 0.06, s), edge)]
    for x in (-s / 2 + 0.03, s / 2 - 0.03):
        for z in (-s / 2 + 0.03, s / 2 - 0.03):
            out.append(box((x, s / 2, z), (0.06, s, 0.06), edge))
    out.append(box((0, s / 2, 0), (s + 0.01, 0.1, s + 0.01), "#FFE0A8"))
    return out


def tank_pad_mesh():
    w, d = TANK_PAD
    out = [box((0, 0.03, 0), (w, 0.03, d), "#1F6E8C"), box((0, 0.045, 0), (w - 0.3, 0.03, d - 0.3), "#2FA3C7")]
    for side in (-1, 1):  # yellow rails along the pad
        out.append(box((side * (w / 2 - 0.08), 0.07, 0), (0.16, 0.05, d), "#FFC21A"))
    for k in range(3):  # arrows toward the rack
        out.append(box((0, 0.07, -1.0 + k), (0.9, 0.02, 0.22), "#E8F8FF"))
    return out


def tank_rack_mesh(columns):
    """The tank beside the road: a base, a wall on the far side, thin corner posts and a top bar,
    open toward the road and the camera so the columns show."""
    width = 0.7 * columns + 0.3
    out = [box((0, 0.1, 0), (1.2, 0.2, width), "#2B3A55"), box((0.5, 1.1, 0), (0.12, 2.0, width), "#3C5478")]
    for x in (-0.55, 0.5):
        for z in (-width / 2, width / 2):
            out.append(box((x, 1.1, z), (0.1, 2.0, 0.1), "#4E6A94"))
    out.append(box((0.5, 2.14, 0), (0.2, 0.1, width + 0.1), "#FFC21A"))
    out.append(box((-0.55, 2.14, 0), (0.12, 0.08, width + 0.1), "#FFC21A"))
    return out


def upgrade_pad_mesh():
    out = [box((0, 0.03, 0), (3.2, 0.03, 3.2), "#2E7D32"), box((0, 0.045, 0), (2.9, 0.03, 2.9), "#5BE37A")]
    for k in range(2):  # chevrons up the road: faster
        z = -0.5 + k * 0.9
        for side in (-1, 1):
            out.append(box((side * 0.36, 0.07, z), (0.86, 0.02, 0.24), "#F4FFF0", rotation=(0, side * 40, 0)))
    return out


def upgrade_board_mesh():
    return [box((0, 0, 0.05), (2.6, 1.5, 0.1), "#1B5E20"), box((0, 0, 0.0), (2.4, 1.3, 0.04), "#2E7D32"),
            box((0, -1.4, 0.1), (0.16, 1.4, 0.12), "#DDE3EA")]


# Templates --------------------------------------------------------------------------------

def item_template():
    # The solid collider lands the item on the road; the two takers sit on layer VehiclePart, which
    # meets racers and nothing else, so an item carried on a tower touches no track trigger.
    trigger = lambda name: entity(name, [component("SphereCollider", isTrigger=True, center=[0, 0.3, 0], radius=0.9)],
                                  layer="VehiclePart")
    return entity("StackItem", [
        component("PlayerStack", jumpPower=1.6, jumpDuration=0.35, collideCollider="StackItem",
                  collectColliderForUser="StackItem/UserTrigger", collectColliderForAi="StackItem/AiTrigger",
                  rig="StackItem"),
        component("BoxCollider", center=[0, ITEM_SIZE / 2, 0], size=[ITEM_SIZE, ITEM_SIZE, ITEM_SIZE]),
        component("RigidBody", mass=0.5, drag=0.5, angularDrag=2),
    ], children=[trigger("UserTrigger"), trigger("AiTrigger"),
                 entity("Look", [component("Renderer", mesh="meshes/track/stack_item.json", material="materials/plain.json")])])


def holder_template():
    return entity("Holder", [component("StackHolder")])


def tank_template():
    n = TANK["columns"]
    w, d = TANK_PAD
    rack_x = w / 2 + 1.3  # beside the pad, off the road when the pad stands at its edge
    columns = [entity("Column%d" % (i + 1), [component("StackPoint", stackHolder=HOLDER, stackOffSetIncrease=ITEM_SIZE)],
                      position=(0, 0.2, (i - (n - 1) / 2.0) * 0.7)) for i in range(n)]
    return entity("Tank", [
        component("PlayerStackTaker", stackCounterText="Tank/Label", delayTakingStackFromUser=TANK["delay"],
                  tankCapacity=TANK["capacity"], stackPointManager="Tank/Rack/Columns", moneyPerStack=TANK["money"]),
        component("BoxCollider", isTrigger=True, center=[0, 0.8, 0], size=[w, 1.6, d]),
    ], children=[
        entity("Pad", [component("Renderer", mesh="meshes/track/tank_pad.json", material="materials/plain.json",
                                 castShadows=False)]),
        entity("Rack", [component("Renderer", mesh="meshes/track/tank_rack_%d.json" % n, material="materials/plain.json")],
               position=(rack_x, 0, 0), children=[
            entity("Columns", [component("StackPointManager",
                                         stackPoints=["Tank/Rack/Columns/" + c["name"] for c in columns])],
                   children=columns)]),
        entity("Label", [component("TextLabel", text="0/%d" % TANK["capacity"], size=0.9, color="#FFFFFF",
                                   billboard=True)], position=(rack_x, 3.2, 0)),
    ])


def upgrade_template():
    return entity("UpgradeCounter", [
        component("PaceUpgradeCounter", upgradeCounter="UpgradeCounter/Panel/Price", scalingObject="UpgradeCounter/Panel",
                  doPanelScaleMultiplier=1.25, **UPGRADE_PRICE),
        component("BoxCollider", isTrigger=True, center=[0, 0.8, 0], size=[3.0, 1.6, 3.0]),
    ], children=[
        entity("Pad", [component("Renderer", mesh="meshes/track/upgrade_pad.json", material="materials/plain.json",
                                 castShadows=False)]),
        # The board faces the camera (behind, looking along +z): its labels read from -z.
        entity("Panel", position=(0, 3.0, 0.8), children=[
            entity("Board", [component("Renderer", mesh="meshes/track/upgrade_board.json", material="materials/plain.json")]),
            entity("Title", [component("TextLabel", text="SPEED +", size=0.42, color="#FFE36B")], position=(0, 0.36, -0.05),
                   rotation=(0, 180, 0)),
            entity("Price", [component("TextLabel", text=str(UPGRADE_PRICE["basePrice"]), size=0.6, color="#FFFFFF")],
                   position=(0, -0.2, -0.05), rotation=(0, 180, 0)),
        ]),
    ])


def with_stack_tower(root, user):
    """A racer template with a tower: tagged "Player" (what items and counters look for), a
    UserStackManager over its tower feet and a full label; the user's also takes its saved pace."""
    name = root["name"]
    root["tag"] = "Player"
    root["components"].append(component("UserStackManager", stackPointParent=name + "/Tower",
                                        stackOffSetIncreaseHorizontal=TOWER_OFFSET, stackCapacity=TOWER_CAPACITY,
                                        stackFullText=name + "/StackFull/Label"))
    if user:
        root["components"].append(component("UserPaceUpgrade"))
    root["children"] += [
        entity("Tower", position=TOWER_FOOT, children=[entity("Foot", [component("Point")])]),
        entity("StackFull", position=(0, TOWER_FOOT[1] + TOWER_CAPACITY * TOWER_OFFSET + 0.6, TOWER_FOOT[2]), children=[
            entity("Label", [component("TextLabel", text="FULL!", size=0.7, color="#FF4D5E", billboard=True)],
                   active=False)]),
    ]
    return root


# Placing them in a level ------------------------------------------------------------------

def check(level):
    name, f = level["name"], level["finish"]
    for z, x, count in level.get("stacks", []):
        if count < 1 or not 10 < z < f - 5 - count * ITEM_SPACING or abs(x) > ROAD_HALF_WIDTH - 0.5:
            raise ValueError("%s: stack items at z %g, x %g run off the road before the finish" % (name, z, x))
    for z, side in level.get("tanks", []):
        if side not in (-1, 1) or not 20 < z < f - 10:
            raise ValueError("%s: a tank at z %g, side %s is not on a road edge before the finish" % (name, z, side))
    place = upgrade_place(level)
    if place and (not 10 < place[0] < f - 10 or abs(place[1]) > ROAD_HALF_WIDTH - 1.5):
        raise ValueError("%s: the upgrade counter at z %g, x %g is off the road" % (name, place[0], place[1]))


def level_parts(level):
    """The level's root entities for its stacks, tanks and counter (none when it has none)."""
    check(level)
    items, k = [], 0
    for z, x, count in level.get("stacks", []):
        for j in range(count):
            k += 1
            items.append(placed(ITEM, "Item%d" % k, position=(x, 0, z + j * ITEM_SPACING)))
    tanks = []
    for i, (z, side) in enumerate(level.get("tanks", [])):
        x = side * (ROAD_HALF_WIDTH - TANK_PAD[0] / 2)
        tanks.append(placed(tank_file(), "Tank%d" % (i + 1), position=(x, 0, z), rotation=(0, 0 if side > 0 else 180, 0)))
    out = []
    if items or tanks:
        out.append(entity("Stacks", children=items + tanks))
    place = upgrade_place(level)
    if place:
        out.append(placed(UPGRADE, "UpgradeCounter", position=(place[1], 0, place[0])))
    return out


def files():
    return [
        ("meshes/track/stack_item.json", box_mesh_text(item_mesh())),
        ("meshes/track/tank_pad.json", box_mesh_text(tank_pad_mesh())),
        ("meshes/track/tank_rack_%d.json" % TANK["columns"], box_mesh_text(tank_rack_mesh(TANK["columns"]))),
        ("meshes/track/upgrade_pad.json", box_mesh_text(upgrade_pad_mesh())),
        ("meshes/track/upgrade_board.json", box_mesh_text(upgrade_board_mesh())),
        (ITEM, entity_text(item_template())),
        (HOLDER, entity_text(holder_template())),
        (tank_file(), entity_text(tank_template())),
        (UPGRADE, entity_text(upgrade_template())),
    ]
