"""The racers' designer data: vehicle templates from the bodies in vehicles.py, the effect
templates, the user's and the rival's racer templates (with their health
and progress bars), the vehicle catalogue and the materials they use.

The racer templates name the painted pieces of every vehicle body by path for the team-colour
records, which is why one generator writes the bodies and the racers together.
"""
import math

from . import stacks as S
from . import vehicles as V
from .entity_json import component, data_asset_text, entity, entity_text, placed

TEAM = {  # material file -> colour
    "team_blue": "#2F8CEB",
    "team_red": "#E63946",
    "team_yellow": "#FFC21A",
    "team_green": "#34C759",
    "team_purple": "#8E44D9",
    "team_orange": "#FF7A1A",
    "team_pink": "#FF5FB0",
}
# Colours past the first three: (field of the colour's material, material file), in spawn order.
EXTRA_TEAM = [("greenMat", "team_green"), ("purpleMat", "team_purple"), ("orangeMat", "team_orange"),
              ("pinkMat", "team_pink")]
EFFECT_MATERIALS = {}

CHAIN = ["Skateboard", "Bicycle", "Bike", "Truck", "Car", "Plane", "Yacht"]

# The catalogue, per vehicle type. Rivals drive at baseSpeed (their `speed` is 1); the user at
# baseSpeed + 1. nextVehicleCount is small at first so the first evolution comes early. The
# follow camera keeps its distance to the user's vehicle (it pulls back as the vehicle grows) along
# one line of sight, CAMERA_ELEVATION above the road, a little steeper than the level camera's
# pitch (levels.py) so the racer sits below the middle of the screen and the road ahead shows.
CATALOGUE = {
    #            speed count  min scale  max scale  camera distance (start, max)  rider pose
    "Skateboard": (7.0, 2, 1.00, 1.15, (13.4, 14.3), (True, (0, 0.17, 0), "OnSkateboard")),
    "Bicycle": (8.0, 2, 1.05, 1.20, (14.2, 15.2), (True, (0, 0.36, -0.2), "OnBicycle")),
    "Bike": (9.5, 5, 1.10, 1.25, (15.2, 16.3), (True, (0, 0.38, -0.22), "OnBike")),
    "Truck": (10.5, 7, 1.15, 1.30, (16.5, 17.6), (False, (0, 0.45, 0.2), "Idle")),
    "Car": (12.0, 9, 1.20, 1.35, (17.9, 19.1), (True, (-0.32, -0.08, 0.1), "OnBike")),
    "Plane": (13.5, 12, 1.25, 1.40, (19.5, 20.9), (True, (0, 0.5, -0.16), "OnBike")),
    "Yacht": (15.0, 16, 1.30, 1.50, (21.4, 22.9), (True, (-0.1, 0.83, -1.05), "Idle")),
}
CAMERA_ELEVATION = 39.0  # degrees


def camera_offset(distance):
    """CameraFollow's offset: the camera sits at the target minus this, behind and above it."""
    a = math.radians(CAMERA_ELEVATION)
    return (0, -distance * math.sin(a), distance * math.cos(a))


CATCH_UP = {"maxDistance": 35, "offset": 15, "speedBoostAmount": 0.7}

# Rival paces a level may ask for (its rivals' `speed`, a factor on every vehicle's baseSpeed): a
# rival template per pace, so the levels can grow harder without a rule of their own. 1 is the
# plain rival template.
RIVAL_PACES = (0.94, 0.95, 0.97, 0.98, 1.0, 1.02)


def rival_file(pace=1.0):
    if pace not in RIVAL_PACES:
        raise ValueError("no rival template for pace %g (the paces made are %s)" % (pace, list(RIVAL_PACES)))
    return ("templates/racers/rival_racer.json" if pace == 1.0 else
            "templates/racers/rival_racer_pace%03d.json" % round(pace * 100))

HEALTH_START, HEALTH_END = "#5BE37A", "#FF4D5E"
PROGRESS_FILL = "#FFC21A"


def icon_path(vehicle_type):
    return "sprites/icon_vehicle_%s.png" % vehicle_type.lower()


def vehicle_file(vehicle_type):
    return "templates/vehicles/%s.json" % vehicle_type.lower()


# Vehicle templates ------------------------------------------------------------------------

def vehicle_template(body):
    t = body.type
    parts = []
    for p in body.parts:
        pieces = [entity(name, [component("Renderer", mesh=mesh, material=material), component("VehiclePiece")],
                         position=pos, rotation=rot, scale=list(scale))
                  for name, pos, rot, scale, mesh, material in p.pieces]
        top = p.drawn_center[1] + p.drawn_size[1] / 2
        hit = placed("templates/effects/hit.json", "Hit", position=(p.drawn_center[0], top * 0.45, p.drawn_center[2]))
        parts.append(entity(p.name, [
            component("VehiclePart", dropCount=p.drop_count, hitEffect="%s/Parts/%s/Hit" % (t, p.name)),
            component("BoxCollider", isTrigger=True, center=list(p.trigger_center), size=list(p.trigger_size)),
        ], children=[hit] + pieces, layer="VehiclePart"))
    trails = [entity(name, [component("TrailRenderer", time=0.35, startWidth=width, endWidth=0,
                                      startColor="#FFFFFFB0", endColor="#FFFFFF00", minVertexDistance=0.15)],
                     position=pos) for name, pos, width in body.trails]
    root = entity(t, [
        component("VehicleMesh", vehicleType=t, trailRenderers=["%s/%s" % (t, name) for name, _, _ in body.trails]),
        component("VehicleEffectController", duration=0.8),
        component("HighlightEffect", color="#FFE36B", intensity=1.4, width=0.55),
    ], children=[entity("Parts", [
        component("VehiclePartParent", maxCollisionCount=body.max_collision_count, centerTransform="%s/Parts/Center" % t),
    ], children=[entity("Center", position=body.center)] + parts)] + trails)
    return root


def painted_pieces(body):
    """Paths (below the vehicle) of the pieces that take the team colour."""
    return ["%s/Parts/%s/%s" % (body.type, p.name, piece[0]) for p in body.parts for piece in p.pieces
            if piece[5] == V.PAINT]


# Effects ----------------------------------------------------------------------------------

EFFECTS = {
    # Sparks and chips at a hit.
    "hit": dict(burst=22, duration=0, lifetime=0.45, speed=4.5, speedVariance=1.5, spread=75, radius=0.15,
                gravity=9, startColor="#FFE36B", endColor="#FF6B1A00", startSize=0.26, endSize=0.05),
    # A ring of white puffs when a vehicle is swapped (evolution, respawn, break-down).
    "vehicle_change": dict(burst=48, duration=0, lifetime=0.75, speed=3.2, speedVariance=1.0, spread=100,
                           radius=0.6, gravity=-1.5, startColor="#FFFFFFE6", endColor="#7AE7FF00",
                           startSize=0.55, endSize=0.12),
    # Green streaks rising round the racer while it speeds up.
    "speed_up": dict(burst=16, duration=0.6, rate=40, lifetime=0.5, speed=3.0, speedVariance=0.8, spread=15,
                     radius=0.5, gravity=-2, startColor="#6BE37AE6", endColor="#B8FFCA00", startSize=0.3, endSize=0.06),
    # Grey smoke sinking round the racer while it slows down.
    "speed_down": dict(burst=16, duration=0.6, rate=30, lifetime=0.6, speed=1.2, speedVariance=0.5, spread=60,
                       radius=0.5, gravity=1.5, startColor="#6C6F80D0", endColor="#2B2D4200", startSize=0.45, endSize=0.2),
    # A vehicle falling apart: dark smoke rising over a spray of orange sparks.
    "break_down": dict(burst=40, duration=0.3, rate=60, lifetime=0.9, speed=3.5, speedVariance=1.5, spread=80,
                       radius=0.5, gravity=-1.0, startColor="#3A3C4AE0", endColor="#8A8C9A00", startSize=0.7,
                       endSize=0.25),
    # The bar is full: a tall golden fountain round the racer, as the new vehicle comes.
    "evolve": dict(burst=70, duration=0.4, rate=80, lifetime=0.9, speed=6.0, speedVariance=2.0, spread=25,
                   radius=0.8, gravity=5, startColor="#FFE36BFF", endColor="#FFFFFF00", startSize=0.35,
                   endSize=0.08),
    # Black splashes thrown up by the wheels on oil.
    "oil": dict(burst=26, duration=0, lifetime=0.6, speed=3.0, speedVariance=1.0, spread=60, radius=0.4,
                gravity=9, startColor="#141420F0", endColor="#2A2A3A00", startSize=0.32, endSize=0.1),
    # A coin taken: a little golden sparkle.
    "coin": dict(burst=18, duration=0, lifetime=0.45, speed=2.5, speedVariance=1.0, spread=90, radius=0.3,
                 gravity=-0.5, startColor="#FFD84DFF", endColor="#FFFFFF00", startSize=0.22, endSize=0.04),
}
# Confetti over the podium's winner: four colours of slow-falling flakes shot up high.
for _name, _color in [("red", "#E63946"), ("yellow", "#FFC21A"), ("blue", "#2F8CEB"), ("green", "#2FBF52")]:
    EFFECTS["confetti_" + _name] = dict(burst=40, duration=1.2, rate=30, lifetime=2.2, speed=9.0, speedVariance=3.0,
                                        spread=35, radius=1.5, gravity=4, startColor=_color + "FF",
                                        endColor=_color + "00", startSize=0.22, endSize=0.16)
EFFECT_NAMES = {"hit": "HitEffect", "vehicle_change": "VehicleChangeEffect", "speed_up": "SpeedUpEffect",
                "speed_down": "SpeedDownEffect", "break_down": "BreakDownEffect", "evolve": "EvolveEffect",
                "oil": "OilEffect", "coin": "CoinEffect", "confetti_red": "ConfettiEffect",
                "confetti_yellow": "ConfettiEffect", "confetti_blue": "ConfettiEffect",
                "confetti_green": "ConfettiEffect"}


def effect_room(fields):
    """Particles an effect keeps room for: what one play can have alive at once (its burst and what
    its rate adds while the first ones live), twice over for a play that starts before the last
    one faded. Every racer carries these effects on each of its vehicles, so the engine's default
    room of 200 would reserve a few megabytes for bursts of 20-70."""
    rate = fields.get("rate", 0)
    one_play = fields["burst"] + math.ceil(rate * min(fields["duration"], fields["lifetime"]))
    return min(200, 2 * one_play)


def effect_template(key):
    fields = dict(EFFECTS[key])
    fields["maxParticles"] = effect_room(fields)
    return entity(EFFECT_NAMES[key], [component("ParticleEffect", **fields)])


# Rider ------------------------------------------------------------------------------------

# The animated rig (templates/rider.json, graph animations/rider.json), placed as "Rider" under
# the steering body. Its team-painted parts, below its root, and its own team materials.
RIDER_TEMPLATE = "templates/rider.json"
RIDER_PAINTED = ["Body/Hips/Torso/Shirt", "Body/Hips/Torso/Head/Helmet", "Body/Hips/Torso/Head/Visor",
                 "Body/Hips/Torso/UpperArmL/SleeveL", "Body/Hips/Torso/UpperArmR/SleeveR"]
RIDER_TEAM = {"blueMat": "materials/rider_blue.json", "redMat": "materials/rider_red.json",
              "yellowMat": "materials/rider_yellow.json"}
RIDER_TEAM.update({field: "materials/%s.json" % name for field, name in EXTRA_TEAM})


# Bars over the racer ----------------------------------------------------------------------

def rect(**fields):
    return component("RectTransform", **fields)


def image(sprite=None, color="#FFFFFF", **fields):
    c = component("Image")
    if sprite:
        c["sprite"] = sprite
    c["color"] = color
    c.update(fields)
    c["raycastTarget"] = False
    return c


def world_canvas(size):
    # The bar's entity turns its forward axis to the camera; the canvas reads from its -z side,
    # so it sits turned half a turn.
    return entity("Canvas", [component("Canvas", renderMode="WorldSpace"), rect(sizeDelta=list(size))],
                  rotation=(0, 180, 0), scale=0.0065)


def bar_children(fill_color):
    return [
        entity("Frame", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                         image("sprites/bar_world_frame.png")]),
        entity("Fill", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-12, -12]),
                        image("sprites/bar_world_fill.png", fill_color, imageType="Filled",
                              fillMethod="Horizontal", fillOrigin="Left", fillAmount=1)]),
    ]


def health_bar(y):
    canvas = world_canvas((200, 34))
    canvas["children"] = bar_children(HEALTH_START)
    return entity("HealthBar", position=(0, y, 0), children=[canvas])


def progress_bar(y, first_icon):
    canvas = world_canvas((200, 34))
    fill = bar_children(PROGRESS_FILL)
    fill[1]["components"][1]["fillAmount"] = 0
    canvas["children"] = fill + [
        entity("NextVehicle", [rect(anchorMin=[1, 0.5], anchorMax=[1, 0.5], anchoredPosition=[34, 0],
                                    sizeDelta=[76, 76])], children=[
            entity("Badge", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                             image("sprites/icon_badge.png")]),
            entity("Icon", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-16, -16]),
                            image(first_icon)]),
        ]),
    ]
    return entity("ProgressBar", position=(0, y, 0), children=[canvas])


# Racer templates --------------------------------------------------------------------------

def racer_template(user, bodies, pace=1.0):
    root = "User" if user else "Enemy"
    form = "User" if user else "Enemy"
    steering = root + "/Body/Steering"
    vehicles_placed = [placed(vehicle_file(b.type), b.type) for b in bodies]
    paint = [steering + "/" + path for b in bodies for path in painted_pieces(b)]
    rider = [steering + "/Rider/" + name for name in RIDER_PAINTED]
    animator = steering + "/Rider"

    def team_record(renderers, materials=None):
        record = {"renderers": renderers}
        record.update(materials or dict({"blueMat": "materials/team_blue.json", "redMat": "materials/team_red.json",
                                         "yellowMat": "materials/team_yellow.json"},
                                        **{field: "materials/%s.json" % name for field, name in EXTRA_TEAM}))
        return record

    components = [
        component("UserPlayer" if user else "EnemyAI", dieMesh=root + "/Body", collectPoint=root + "/CollectPoint"),
        component("MeshTypeScript", meshColorCombines=[team_record(paint), team_record(rider, RIDER_TEAM)],
                  animator=animator),
        component("PlayerAnimManager", animator=animator),
        component("RiderAnimationBinding"),
        # The user wears blue; rivals take red, yellow, green, purple, orange and pink in spawn order, so
        # up to seven racers all differ.
        component("TeamColorBinding",
                  colors=["Blue"] if user else ["Red", "Yellow", "Green", "Purple", "Orange", "Pink"]),
        component(form + "Movement", speed=pace, childMesh=steering),
        component(form + "CollisionController", forcePower=12, getUpTime=1.2, collectCollider=root + "/Collector"),
        component(form + "DeathController", resetDelay=[1.8, 2.6], collectCollider=root + "/Collector"),
        component(form + "EffectController", vehicleChangeParticle=root + "/Effects/VehicleChange",
                  speedUpParticle=root + "/Effects/SpeedUp", speedDownParticle=root + "/Effects/SpeedDown"),
        component("VehicleMeshController", vehicleAttributeParent="data/vehicle_attributes.json",
                  startVehicleType="Skateboard"),
        component("VehicleHealthBarController", healthBarPanel=root + "/HealthBar",
                  fillImage=root + "/HealthBar/Canvas/Fill", lerpSmoothness=10, startColor=HEALTH_START,
                  endColor=HEALTH_END),
        component("VehicleProgressController", vehicleProgressAttribute="data/vehicle_progress.json"),
        component("VehicleScaleController", scaleSmoothness=5),
    ]
    if user:
        components.append(component("VehicleProgressUIController", uiTransform=root + "/ProgressBar",
                                    nextVehicleImageParent=root + "/ProgressBar/Canvas/NextVehicle",
                                    nextVehicleImage=root + "/ProgressBar/Canvas/NextVehicle/Icon",
                                    fillImage=root + "/ProgressBar/Canvas/Fill", fillSmoothness=5))
    components += [
        component("CollectController"),
        component("CollectableCarPieceSpawner"),
        component("BoxCollider", isTrigger=True, center=list(V.RACER_BODY_CENTER), size=list(V.RACER_BODY_SIZE)),
        component("RigidBody", mass=1, drag=1.5, angularDrag=4, isKinematic=True, freezeRotationX=True, freezeRotationY=True,
                  freezeRotationZ=True),
    ]
    if not user:
        components += [
            component("NavigationAgent", acceleration=40, angularSpeed=540, radius=0.3, height=1.3),
            component("EnemyStateMachine"),
            # A rival trailing the user by more than maxDistance drives at (1 + speedBoostAmount) times
            # its pace until it is back within maxDistance - offset: far-behind rivals (a respawn puts
            # them back at the start) return to the pack, but not past a user who drives well.
            component("EnemyDistanceHelper", maxDistance=CATCH_UP["maxDistance"], offset=CATCH_UP["offset"],
                      speedBoostAmount=CATCH_UP["speedBoostAmount"]),
        ]
    children = [
        entity("Body", children=[entity("Steering", children=vehicles_placed + [
            placed(RIDER_TEMPLATE, "Rider", position=CATALOGUE["Skateboard"][5][1])])]),
        entity("CollectPoint", position=(0, 0.8, 0)),
        entity("Collector", [component("SphereCollider", isTrigger=True, center=[0, 0.5, 0], radius=1.1)],
               layer="Collector"),
        entity("PieceSpawnPoint", [component("SpawnPoint")], position=(0, 1.0, 0)),
    ]
    if user:
        children += [health_bar(2.6), progress_bar(2.3, icon_path("Bicycle"))]
    else:
        children += [health_bar(2.35)]
    children.append(entity("Effects", children=[
        placed("templates/effects/vehicle_change.json", "VehicleChange", position=(0, 0.3, 0)),
        placed("templates/effects/speed_up.json", "SpeedUp", position=(0, 0.2, 0)),
        placed("templates/effects/speed_down.json", "SpeedDown", position=(0, 1.4, 0)),
        # Played by the game's feedback cues (the main scene's GameFeedback) by these names.
        placed("templates/effects/break_down.json", "BreakDown", position=(0, 0.6, 0)),
        placed("templates/effects/evolve.json", "Evolve", position=(0, 0.2, 0)),
        placed("templates/effects/oil.json", "Oil", position=(0, 0.1, 0)),
        placed("templates/effects/coin.json", "Coin", position=(0, 1.0, 0)),
        entity("Confetti", children=[
            placed("templates/effects/confetti_%s.json" % c, "Confetti_" + c, position=(0, 2.0, 0))
            for c in ("red", "yellow", "blue", "green")]),
    ]))
    return S.with_stack_tower(entity(root, components, children=children, layer="Racer"), user)


# Catalogue --------------------------------------------------------------------------------

def catalogue_assets():
    attributes = {"type": "VehicleAttributeParent", "vehicleAttributeList": []}
    progress = {"type": "VehicleProgressAttribute", "vehicleProgressStructs": []}
    for i, t in enumerate(CHAIN):
        speed, count, lo, hi, (near, far), (open_, pos, state) = CATALOGUE[t]
        nxt = CHAIN[i + 1] if i + 1 < len(CHAIN) else "None"
        attributes["vehicleAttributeList"].append({
            "vehicleType": t, "baseSpeed": speed, "isPlayerOpen": open_, "playerPosition": list(pos),
            "currentState": state})
        progress["vehicleProgressStructs"].append({
            "vehicleType": t, "nextVehicleType": nxt, "nextVehicleCount": count,
            "minScale": [lo, lo, lo], "maxScale": [hi, hi, hi],
            "startCamOffset": list(camera_offset(near)), "maxCamOffset": list(camera_offset(far)),
            # Shown as the vehicle to come once the racer rides this one.
            "vehicleIcon": icon_path(nxt) if nxt != "None" else "sprites/icon_vehicle_max.png"})
    return attributes, progress


def material_text(color):
    return '{"type": "Material", "color": "%s"}\n' % color


def files():
    """(path under assets/, text) of every file this module makes, in a fixed order."""
    out = []
    for name, color in sorted(list(V.MATERIALS.items())):
        out.append(("materials/vehicle_%s.json" % name, material_text(color)))
    for name, color in sorted(TEAM.items()):
        out.append(("materials/%s.json" % name, material_text(color)))
    for key in EFFECTS:
        out.append(("templates/effects/%s.json" % key, entity_text(effect_template(key))))
    bodies = [make() for make in V.BODIES]
    for b in bodies:
        out.append((vehicle_file(b.type), entity_text(vehicle_template(b))))
    out.append(("templates/racers/user_racer.json", entity_text(racer_template(True, bodies))))
    for pace in RIVAL_PACES:
        out.append((rival_file(pace), entity_text(racer_template(False, bodies, pace))))
    attributes, progress = catalogue_assets()
    out.append(("data/vehicle_attributes.json", data_asset_text(attributes)))
    out.append(("data/vehicle_progress.json", data_asset_text(progress)))
    return out, bodies
