"""The seven vehicle bodies, built from many small boxes and cylinders.

Every visible bit of a body is a visual piece (a Renderer and a VehiclePiece) under one of its
parts, so a hit can hide the bits it throws as car pieces. A body faces +z, stands on y = 0 and
is sized for a rider about 1.2 units tall; sizes grow along the evolution chain.

Panels are cut into grids of equal boxes (one slab to the eye, holes where pieces flew off);
tyres of the two-wheelers are rings of segments. Paint (the team colour) goes on the panels,
so thrown panels fly in the racer's colour; tyres, metal, glass and lights keep their own.
"""
import math

PAINT = "materials/team_blue.json"  # repainted per team; blue is also the unpainted look


def mat(name):
    return "materials/vehicle_%s.json" % name


# Vehicle materials: name -> colour.
MATERIALS = {
    "tire": "#2B2D42",
    "metal": "#8D99AE",
    "chrome": "#D9E2EC",
    "seat": "#3D3A4B",
    "glass": "#8FD3F4",
    "wood": "#C98A4B",
    "headlight": "#FFF3B0",
    "taillight": "#FF4D5E",
    "white": "#F4F6FA",
    "dark": "#4A4E69",
    "accent": "#FF8A1F",
    "wheel": "#7AE7C7",
}


class Part:
    def __init__(self, name, trigger_center, trigger_size, drop_count):
        self.name = name
        self.trigger_center = trigger_center
        self.trigger_size = trigger_size
        self.drawn_center = trigger_center  # round the part's pieces: where its hit sparks show
        self.drawn_size = trigger_size
        self.drop_count = drop_count
        self.pieces = []  # (name, position, rotation, scale, mesh, material)

    def add(self, name, position, scale, material, rotation=(0, 0, 0), mesh="box"):
        taken = {p[0] for p in self.pieces}
        base, n = name, 2
        while name in taken:
            name = "%s%d" % (base, n)
            n += 1
        self.pieces.append((name, tuple(position), tuple(rotation), tuple(scale), mesh, material))

    # Shapes -------------------------------------------------------------------------------

    def box(self, name, center, size, material, rotation=(0, 0, 0)):
        self.add(name, center, size, material, rotation)

    def grid(self, name, center, size, material, nx=1, ny=1, nz=1, rotation=(0, 0, 0)):
        """A slab cut into nx * ny * nz equal boxes (a small gap keeps the cuts readable)."""
        cx, cy, cz = center
        sx, sy, sz = size
        rot = _rotation_matrix(rotation)
        gap = 0.985
        k = 1
        for ix in range(nx):
            for iy in range(ny):
                for iz in range(nz):
                    local = ((ix + 0.5) / nx * sx - sx / 2, (iy + 0.5) / ny * sy - sy / 2,
                             (iz + 0.5) / nz * sz - sz / 2)
                    off = _apply(rot, local)
                    self.add("%s%d" % (name, k), (cx + off[0], cy + off[1], cz + off[2]),
                             (sx / nx * gap, sy / ny * gap, sz / nz * gap), material, rotation)
                    k += 1

    def tube(self, name, p0, p1, thickness, material, pieces=1, x=0.0):
        """A square tube from p0 to p1 in the y-z plane (p = (y, z)), cut along its length."""
        (y0, z0), (y1, z1) = p0, p1
        dy, dz = y1 - y0, z1 - z0
        length = math.hypot(dy, dz)
        angle = -math.degrees(math.atan2(dy, dz))
        for i in range(pieces):
            t = (i + 0.5) / pieces
            self.add("%s%d" % (name, i + 1) if pieces > 1 else name,
                     (x, y0 + dy * t, z0 + dz * t), (thickness, thickness, length / pieces * 0.99),
                     material, (angle, 0, 0))

    def panel(self, name, p0, p1, y, height, thickness, material, pieces=1):
        """An upright wall from p0 to p1 in the x-z plane (p = (x, z)), cut along its length."""
        (x0, z0), (x1, z1) = p0, p1
        dx, dz = x1 - x0, z1 - z0
        length = math.hypot(dx, dz)
        angle = math.degrees(math.atan2(dx, dz))
        for i in range(pieces):
            t = (i + 0.5) / pieces
            self.add("%s%d" % (name, i + 1) if pieces > 1 else name, (x0 + dx * t, y, z0 + dz * t),
                     (thickness, height, length / pieces * 0.99), material, (0, angle, 0))

    def cylinder(self, name, center, diameter, length, material, axis="x"):
        rotation = {"x": (0, 0, 90), "y": (0, 0, 0), "z": (90, 0, 0)}[axis]
        self.add(name, center, (diameter, length, diameter), material, rotation, mesh="cylinder")

    def ring(self, name, center, radius, width, thickness, segments, material):
        """A tyre about the x axis: `segments` boxes around a circle in the y-z plane."""
        cx, cy, cz = center
        seg = 2 * math.pi * radius / segments * 1.04
        for i in range(segments):
            a = 2 * math.pi * (i + 0.5) / segments
            y, z = cy + math.sin(a) * radius, cz + math.cos(a) * radius
            # The segment runs along the tangent (-sin a, cos a) in (z, y).
            angle = -math.degrees(math.atan2(math.cos(a), -math.sin(a)))
            self.add("%s%d" % (name, i + 1), (cx, y, z), (width, thickness, seg), material, (angle, 0, 0))

    def car_wheel(self, name, center, diameter, width):
        self.cylinder(name + "Tire", center, diameter, width, mat("tire"))
        side = 1 if center[0] > 0 else -1
        self.cylinder(name + "Hub", (center[0] + side * width * 0.32, center[1], center[2]),
                      diameter * 0.55, width * 0.42, mat("chrome"))


# The racer's own body box (its root collider, in racers.py): the volume that touches other
# racers' vehicles. Every vehicle rides inside it, scaled with the racer.
RACER_BODY_CENTER = (0, 0.65, 0)
RACER_BODY_SIZE = (1.0, 1.3, 1.3)
# A vehicle's hit volumes, together, fill this share of the body box across and along (and all of
# its height). They sit inside the box so that two racers meeting touch each other's parts at once,
# or the bigger (further evolved, more grown) racer first; volumes reaching out to the painted
# body's ends made the bigger vehicle the one always touched first and robbed.
HIT_SHARE = 0.6


class Body:
    def __init__(self, vehicle_type, max_collision_count, center, trails, size):
        self.type = vehicle_type
        self.max_collision_count = max_collision_count
        self.center = center  # where thrown pieces are launched towards
        self.trails = trails  # (name, position, start width)
        self.size = size      # rough (width, height, length), for the report and the bars
        self.parts = []

    def part(self, name, trigger_center, trigger_size, drop_count):
        """A part; its trigger is drawn round the part's share of the body and fitted later."""
        p = Part(name, trigger_center, trigger_size, drop_count)
        self.parts.append(p)
        return p

    def fit_hit_volumes(self):
        """Maps the parts' triggers, as drawn, into the hit share of the racer's body box: the
        layout (front and back, left and right) is kept, the reach is the body's."""
        lo = [min(p.trigger_center[a] - p.trigger_size[a] / 2 for p in self.parts) for a in range(3)]
        hi = [max(p.trigger_center[a] + p.trigger_size[a] / 2 for p in self.parts) for a in range(3)]
        share = (HIT_SHARE, 1.0, HIT_SHARE)
        size = [RACER_BODY_SIZE[a] * share[a] for a in range(3)]
        start = [RACER_BODY_CENTER[a] - size[a] / 2 for a in range(3)]
        for p in self.parts:
            k = [size[a] / (hi[a] - lo[a]) for a in range(3)]
            p.trigger_center = tuple(round(start[a] + (p.trigger_center[a] - lo[a]) * k[a], 4) for a in range(3))
            p.trigger_size = tuple(round(p.trigger_size[a] * k[a], 4) for a in range(3))
        return self


def _rotation_matrix(deg):
    """Rotation of Euler degrees in the engine's order: yaw (y) * pitch (x) * roll (z)."""
    x, y, z = (math.radians(a) for a in deg)

    def rx(a):
        return ((1, 0, 0), (0, math.cos(a), -math.sin(a)), (0, math.sin(a), math.cos(a)))

    def ry(a):
        return ((math.cos(a), 0, math.sin(a)), (0, 1, 0), (-math.sin(a), 0, math.cos(a)))

    def rz(a):
        return ((math.cos(a), -math.sin(a), 0), (math.sin(a), math.cos(a), 0), (0, 0, 1))

    def mul(a, b):
        return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))

    return mul(mul(ry(y), rx(x)), rz(z))


def _apply(m, v):
    return tuple(sum(m[i][k] * v[k] for k in range(3)) for i in range(3))


# The bodies -------------------------------------------------------------------------------

def skateboard():
    b = Body("Skateboard", 3, center=(0, 1.3, 0), size=(0.34, 0.2, 1.0),
             trails=[("TrailLeft", (-0.13, 0.05, -0.36), 0.1), ("TrailRight", (0.13, 0.05, -0.36), 0.1)])
    for name, s in (("Front", 1), ("Back", -1)):
        p = b.part(name, (0, 0.65, s * 0.33), (1.0, 1.3, 0.66), drop_count=4)
        p.grid("Deck", (0, 0.14, s * 0.2), (0.32, 0.05, 0.4), PAINT, nx=2, nz=3)
        p.grid("Tail", (0, 0.17, s * 0.46), (0.3, 0.05, 0.13), PAINT, nx=2, rotation=(-s * 18, 0, 0))
        p.box("Stripe", (0, 0.168, s * 0.2), (0.08, 0.01, 0.36), mat("white"))
        p.box("Axle", (0, 0.085, s * 0.3), (0.27, 0.035, 0.05), mat("chrome"))
        p.box("Plate", (0, 0.108, s * 0.3), (0.08, 0.025, 0.11), mat("metal"))
        for side in (-1, 1):
            p.cylinder("Wheel", (side * 0.135, 0.055, s * 0.3), 0.11, 0.06, mat("wheel"))
    return b


def bicycle():
    b = Body("Bicycle", 3, center=(0, 1.7, 0), size=(0.5, 1.0, 1.6),
             trails=[("Trail", (0, 0.04, -0.55), 0.12)])
    r, axle = 0.3, 0.3
    front = b.part("Front", (0, 0.7, 0.42), (0.8, 1.4, 0.85), drop_count=4)
    back = b.part("Back", (0, 0.7, -0.42), (0.8, 1.4, 0.85), drop_count=4)
    for p, z in ((front, 0.52), (back, -0.52)):
        p.ring("Tire", (0, axle, z), r, 0.07, 0.07, 8, mat("tire"))
        p.cylinder("Hub", (0, axle, z), 0.09, 0.09, mat("chrome"))
        p.tube("SpokeA", (axle - r * 0.85, z), (axle + r * 0.85, z), 0.018, mat("chrome"))
        p.tube("SpokeB", (axle, z - r * 0.85), (axle, z + r * 0.85), 0.018, mat("chrome"))
    # Frame: head tube at the front, seat above the bottom bracket.
    head, seat, bb = (0.8, 0.36), (0.78, -0.16), (0.34, 0.0)
    front.tube("Fork", (0.84, 0.38), (axle, 0.52), 0.05, PAINT, pieces=2)
    front.tube("DownTube", head, bb, 0.06, PAINT, pieces=2)
    front.box("Bar", (0, 0.97, 0.33), (0.5, 0.04, 0.05), mat("chrome"))
    front.tube("Stem", (0.84, 0.37), (0.97, 0.34), 0.045, mat("chrome"))
    for side in (-1, 1):
        front.box("Grip", (side * 0.23, 0.97, 0.33), (0.08, 0.055, 0.065), mat("seat"))
    front.box("Lamp", (0, 0.86, 0.42), (0.08, 0.07, 0.05), mat("headlight"))
    back.tube("TopTube", seat, head, 0.055, PAINT, pieces=2)
    back.tube("SeatTube", bb, seat, 0.055, PAINT, pieces=2)
    back.tube("ChainStay", bb, (axle, -0.52), 0.045, PAINT, pieces=2)
    back.tube("SeatStay", seat, (axle, -0.52), 0.04, PAINT, pieces=2)
    back.tube("Post", (0.78, -0.16), (0.87, -0.2), 0.035, mat("chrome"))
    back.box("Saddle", (0, 0.9, -0.21), (0.13, 0.06, 0.24), mat("seat"))
    back.cylinder("Crank", (0, 0.34, 0), 0.16, 0.05, mat("metal"))
    for side in (-1, 1):
        back.box("Pedal", (side * 0.12, 0.3, 0.02), (0.09, 0.03, 0.07), mat("seat"))
    back.box("Reflector", (0, 0.72, -0.42), (0.06, 0.05, 0.03), mat("taillight"))
    return b


def bike():
    b = Body("Bike", 3, center=(0, 2.0, 0), size=(0.7, 1.2, 1.9),
             trails=[("Trail", (0.12, 0.1, -0.95), 0.16)])
    r, axle = 0.34, 0.34
    front = b.part("Front", (0, 0.75, 0.7), (0.9, 1.5, 0.6), drop_count=5)
    middle = b.part("Middle", (0, 0.75, 0.05), (0.9, 1.5, 0.7), drop_count=5)
    back = b.part("Back", (0, 0.75, -0.65), (0.9, 1.5, 0.6), drop_count=5)
    for p, z in ((front, 0.68), (back, -0.66)):
        p.ring("Tire", (0, axle, z), r, 0.15, 0.1, 10, mat("tire"))
        p.cylinder("Rim", (0, axle, z), 0.42, 0.08, mat("chrome"))
        p.cylinder("Disc", (0, axle, z), 0.2, 0.11, mat("metal"))
    for side in (-1, 1):
        front.tube("Fork", (0.9, 0.56), (axle, 0.68), 0.05, mat("chrome"), x=side * 0.09)
    front.grid("Fender", (0, 0.74, 0.7), (0.18, 0.04, 0.36), PAINT, nz=2, rotation=(0, 0, 0))
    front.box("Headlight", (0, 0.92, 0.66), (0.16, 0.14, 0.08), mat("headlight"))
    front.grid("Cowl", (0, 0.98, 0.56), (0.3, 0.2, 0.14), PAINT, nx=2)
    front.box("Bar", (0, 1.08, 0.48), (0.62, 0.045, 0.05), mat("dark"))
    for side in (-1, 1):
        front.box("Grip", (side * 0.3, 1.08, 0.48), (0.09, 0.06, 0.06), mat("seat"))
        front.box("Mirror", (side * 0.24, 1.2, 0.5), (0.08, 0.05, 0.02), mat("chrome"))
    middle.grid("Tank", (0, 0.92, 0.22), (0.38, 0.22, 0.42), PAINT, nx=2, ny=1, nz=2)
    middle.grid("TankStripe", (0, 1.035, 0.22), (0.12, 0.02, 0.4), mat("white"), nz=2)
    middle.grid("Engine", (0, 0.55, 0.08), (0.3, 0.3, 0.4), mat("metal"), nx=2, ny=2)
    middle.grid("Seat", (0, 0.88, -0.2), (0.3, 0.1, 0.42), mat("seat"), nz=2)
    middle.tube("Exhaust", (0.36, 0.1), (0.5, -0.55), 0.09, mat("chrome"), pieces=2, x=0.2)
    back.grid("Tail", (0, 0.9, -0.55), (0.3, 0.14, 0.3), PAINT, nx=2, nz=2)
    back.box("Taillight", (0, 0.91, -0.72), (0.16, 0.07, 0.04), mat("taillight"))
    back.grid("Fender", (0, 0.74, -0.72), (0.18, 0.04, 0.32), PAINT, nz=2)
    for side in (-1, 1):
        back.tube("Swingarm", (0.48, -0.05), (axle, -0.66), 0.06, mat("metal"), x=side * 0.1)
    back.box("Plate", (0, 0.72, -0.85), (0.16, 0.1, 0.02), mat("white"))
    return b


def truck():
    b = Body("Truck", 4, center=(0, 2.4, 0), size=(1.3, 1.4, 2.8),
             trails=[("TrailLeft", (-0.6, 0.06, -1.0), 0.2), ("TrailRight", (0.6, 0.06, -1.0), 0.2)])
    hood = b.part("Hood", (0, 0.8, 1.05), (1.5, 1.6, 0.8), drop_count=4)
    cab = b.part("Cab", (0, 0.8, 0.2), (1.5, 1.6, 0.9), drop_count=4)
    bed = b.part("Bed", (0, 0.8, -0.9), (1.5, 1.6, 1.1), drop_count=4)
    for side in (-1, 1):
        hood.car_wheel("Wheel" + ("L" if side < 0 else "R"), (side * 0.6, 0.32, 0.9), 0.64, 0.28)
        bed.car_wheel("Wheel" + ("L" if side < 0 else "R"), (side * 0.6, 0.32, -0.9), 0.64, 0.28)
    # Hood: the engine cover, grille, lights and bumper.
    hood.grid("Hood", (0, 0.72, 1.05), (1.24, 0.3, 0.62), PAINT, nx=4, nz=2)
    hood.box("Grille", (0, 0.7, 1.38), (0.7, 0.24, 0.05), mat("chrome"))
    for side in (-1, 1):
        hood.box("Headlight", (side * 0.46, 0.74, 1.38), (0.2, 0.14, 0.05), mat("headlight"))
        hood.box("Arch", (side * 0.6, 0.68, 0.9), (0.12, 0.08, 0.72), mat("dark"))
    hood.grid("Bumper", (0, 0.42, 1.42), (1.32, 0.14, 0.12), mat("dark"), nx=3)
    # Cab: walls, glass and roof.
    cab.grid("Sill", (0, 0.62, 0.2), (1.26, 0.5, 0.86), PAINT, nx=2, ny=2, nz=2)
    cab.box("Windshield", (0, 1.1, 0.58), (1.1, 0.46, 0.06), mat("glass"), rotation=(-18, 0, 0))
    for side in (-1, 1):
        cab.grid("Door", (side * 0.61, 1.08, 0.18), (0.05, 0.44, 0.66), mat("glass"), nz=2)
        cab.box("Pillar", (side * 0.61, 1.08, -0.2), (0.06, 0.44, 0.08), PAINT)
    cab.box("Back", (0, 1.08, -0.2), (1.14, 0.44, 0.06), mat("glass"))
    cab.grid("Roof", (0, 1.34, 0.16), (1.22, 0.08, 0.8), PAINT, nx=2, nz=2)
    cab.box("Beacon", (0, 1.42, 0.16), (0.3, 0.08, 0.12), mat("accent"))
    # Bed: floor, side walls, tailgate, lights.
    bed.grid("Floor", (0, 0.5, -0.9), (1.24, 0.1, 1.1), mat("dark"), nx=2, nz=3)
    for side in (-1, 1):
        bed.grid("Wall", (side * 0.6, 0.75, -0.9), (0.06, 0.42, 1.1), PAINT, nz=3)
        bed.box("Taillight", (side * 0.5, 0.86, -1.47), (0.16, 0.12, 0.04), mat("taillight"))
    bed.grid("Tailgate", (0, 0.72, -1.45), (1.22, 0.36, 0.06), PAINT, nx=2)
    bed.box("Bumper", (0, 0.42, -1.5), (1.3, 0.14, 0.1), mat("dark"))
    return b


def car():
    b = Body("Car", 4, center=(0, 2.6, 0), size=(1.5, 1.0, 3.0),
             trails=[("TrailLeft", (-0.66, 0.05, -1.3), 0.24), ("TrailRight", (0.66, 0.05, -1.3), 0.24)])
    for zname, zs in (("Front", 1), ("Back", -1)):
        for xname, xs in (("Left", -1), ("Right", 1)):
            p = b.part(zname + xname, (xs * 0.42, 0.75, zs * 0.8), (0.84, 1.5, 1.6), drop_count=4)
            p.car_wheel("Wheel", (xs * 0.67, 0.3, zs * 0.98), 0.6, 0.26)
            # Lower body along the side: three panels, two high.
            p.grid("Side", (xs * 0.69, 0.46, zs * 0.75), (0.08, 0.3, 1.5), PAINT, ny=2, nz=3)
            p.grid("Deck", (xs * 0.36, 0.55, zs * 0.98), (0.66, 0.12, 1.04), PAINT, nx=1, nz=2)
            p.box("Stripe", (xs * 0.12, 0.617, zs * 0.98), (0.1, 0.01, 1.0), mat("white"))
            p.grid("Floor", (xs * 0.36, 0.33, zs * 0.45), (0.64, 0.16, 0.9), mat("dark"), nz=2)
            p.box("Bumper", (xs * 0.36, 0.36, zs * 1.53), (0.68, 0.16, 0.1), mat("dark"))
            p.box("Light", (xs * 0.5, 0.52, zs * 1.5), (0.26, 0.1, 0.05),
                  mat("headlight") if zs > 0 else mat("taillight"))
            p.box("Arch", (xs * 0.68, 0.63, zs * 0.98), (0.1, 0.06, 0.7), PAINT)
            if zs > 0:
                p.box("Windshield", (xs * 0.34, 0.8, 0.3), (0.64, 0.3, 0.04), mat("glass"), rotation=(-30, 0, 0))
                p.box("Seat", (xs * 0.32, 0.55, -0.05), (0.42, 0.34, 0.12), mat("seat"), rotation=(-12, 0, 0))
                p.box("Mirror", (xs * 0.74, 0.72, 0.28), (0.1, 0.07, 0.04), mat("chrome"))
                if xs < 0:
                    p.box("Wheel", (-0.32, 0.74, 0.18), (0.26, 0.26, 0.04), mat("seat"), rotation=(-30, 0, 0))
            else:
                p.grid("Trunk", (xs * 0.36, 0.62, -0.32), (0.66, 0.06, 0.26), PAINT)
                p.box("Headrest", (xs * 0.32, 0.78, -0.2), (0.24, 0.16, 0.08), mat("seat"))
                p.box("Fin", (xs * 0.45, 0.86, -1.38), (0.05, 0.2, 0.14), mat("dark"))
                p.box("Wing", (xs * 0.36, 0.96, -1.4), (0.7, 0.04, 0.24), PAINT)
    return b


def plane():
    b = Body("Plane", 4, center=(0, 3.0, 0), size=(4.2, 1.6, 3.3),
             trails=[("TrailLeft", (-2.0, 0.75, 0.0), 0.14), ("TrailRight", (2.0, 0.75, 0.0), 0.14)])
    nose = b.part("Nose", (0, 0.8, 0.8), (0.9, 1.6, 2.0), drop_count=4)
    left = b.part("LeftWing", (-1.25, 0.8, 0.3), (1.6, 1.6, 1.2), drop_count=4)
    right = b.part("RightWing", (1.25, 0.8, 0.3), (1.6, 1.6, 1.2), drop_count=4)
    tail = b.part("Tail", (0, 0.8, -1.05), (0.9, 1.6, 1.3), drop_count=4)
    # Fuselage: a tube of panels, nose to tail.
    nose.grid("Body", (0, 0.72, 0.6), (0.7, 0.62, 1.3), PAINT, nx=2, ny=2, nz=3)
    nose.grid("Cowl", (0, 0.72, 1.38), (0.6, 0.54, 0.28), mat("white"), nx=2)
    nose.cylinder("Spinner", (0, 0.72, 1.6), 0.2, 0.18, mat("accent"), axis="z")
    nose.box("BladeUp", (0, 1.02, 1.66), (0.1, 0.56, 0.03), mat("dark"))
    nose.box("BladeDown", (0, 0.42, 1.66), (0.1, 0.56, 0.03), mat("dark"))
    nose.box("Windshield", (0, 1.15, 0.38), (0.5, 0.26, 0.05), mat("glass"), rotation=(-35, 0, 0))
    for side in (-1, 1):
        nose.tube("Strut", (0.4, 0.7), (0.14, 0.75), 0.05, mat("metal"), x=side * 0.34)
        nose.cylinder("Wheel", (side * 0.36, 0.14, 0.75), 0.28, 0.12, mat("tire"))
    for p, s in ((left, -1), (right, 1)):
        p.grid("Wing", (s * 1.2, 0.76, 0.3), (1.6, 0.09, 0.8), PAINT, nx=5, nz=3)
        p.grid("Aileron", (s * 1.35, 0.76, -0.17), (1.2, 0.06, 0.14), mat("white"), nx=2)
        p.box("Tip", (s * 2.04, 0.76, 0.3), (0.08, 0.12, 0.76), mat("white"))
        p.box("Light", (s * 2.09, 0.78, 0.5), (0.04, 0.08, 0.1),
              mat("taillight") if s < 0 else mat("headlight"))
        p.box("Roundel", (s * 1.3, 0.812, 0.3), (0.34, 0.01, 0.34), mat("white"))
    tail.grid("Body", (0, 0.76, -0.55), (0.56, 0.5, 0.7), PAINT, nx=2, nz=3)
    tail.grid("Boom", (0, 0.82, -1.2), (0.36, 0.34, 0.6), PAINT, nz=3)
    tail.box("Seat", (0, 1.02, -0.16), (0.46, 0.06, 0.3), mat("seat"))
    tail.grid("Fin", (0, 1.24, -1.38), (0.06, 0.62, 0.4), mat("white"), ny=2)
    tail.grid("Stabilizer", (0, 0.86, -1.42), (1.5, 0.06, 0.34), PAINT, nx=6)
    tail.cylinder("TailWheel", (0, 0.1, -1.35), 0.14, 0.06, mat("tire"))
    tail.tube("TailStrut", (0.6, -1.32), (0.16, -1.35), 0.04, mat("metal"))
    return b


def yacht():
    b = Body("Yacht", 4, center=(0, 3.2, 0), size=(1.8, 2.0, 4.3),
             trails=[("TrailLeft", (-0.6, 0.1, -2.05), 0.3), ("TrailRight", (0.6, 0.1, -2.05), 0.3)])
    for zname, zs in (("Bow", 1), ("Stern", -1)):
        for xname, xs in (("Port", -1), ("Starboard", 1)):
            p = b.part(zname + xname, (xs * 0.5, 1.0, zs * 1.1), (1.0, 2.0, 2.2), drop_count=5)
            # Hull: white sides over a painted keel; towards the bow the sides close in a V.
            p.grid("Hull", (xs * 0.43, 0.52, zs * 0.5 if zs > 0 else -1.0), (0.86, 0.5, 1.0 if zs > 0 else 2.0),
                   mat("white"), nx=1, nz=2 if zs > 0 else 3)
            p.grid("Keel", (xs * 0.4, 0.17, zs * 0.5 if zs > 0 else -1.0), (0.8, 0.2, 1.0 if zs > 0 else 2.0),
                   PAINT, nz=2 if zs > 0 else 3)
            if zs > 0:
                p.panel("BowSide", (xs * 0.82, 1.0), (xs * 0.04, 2.15), 0.52, 0.5, 0.1, mat("white"), pieces=3)
                p.panel("BowKeel", (xs * 0.76, 1.0), (xs * 0.04, 1.95), 0.17, 0.2, 0.1, PAINT, pieces=2)
                for i, (z0, z1, half) in enumerate(((1.0, 1.5, 0.64), (1.5, 1.85, 0.38), (1.85, 2.06, 0.16))):
                    p.box("BowDeck%d" % (i + 1), (xs * half / 2, 0.8, (z0 + z1) / 2), (half, 0.06, z1 - z0), mat("wood"))
            p.grid("Deck", (xs * 0.4, 0.8, zs * 0.55), (0.8, 0.06, 1.1), mat("wood"), nz=2)
            p.box("Rail", (xs * 0.84, 1.02, zs * 0.8), (0.04, 0.04, 1.5), mat("chrome"))
            for i in range(2):
                p.box("Post%d" % (i + 1), (xs * 0.84, 0.92, zs * (0.3 + i * 0.9)), (0.04, 0.2, 0.04), mat("chrome"))
            if zs > 0:
                p.grid("Cabin", (xs * 0.3, 1.12, 0.35), (0.6, 0.6, 0.7), mat("white"), nz=2)
                p.box("Window", (xs * 0.3, 1.24, 0.71), (0.56, 0.26, 0.04), mat("glass"), rotation=(-20, 0, 0))
                p.grid("Roof", (xs * 0.32, 1.46, 0.2), (0.64, 0.06, 1.0), PAINT, nz=2)
                p.box("Porthole", (xs * 0.87, 0.56, 1.3), (0.03, 0.14, 0.14), mat("glass"))
            else:
                p.grid("Cockpit", (xs * 0.3, 0.96, -0.45), (0.6, 0.3, 0.6), mat("white"), nz=2)
                p.box("Bench", (xs * 0.3, 0.9, -1.6), (0.56, 0.16, 0.3), mat("seat"))
                p.box("Motor", (xs * 0.3, 0.55, -2.08), (0.3, 0.5, 0.18), mat("dark"))
                p.box("Stripe", (xs * 0.87, 0.62, -1.0), (0.03, 0.08, 1.9), PAINT)
                if xs > 0:
                    p.box("Mast", (0.12, 1.75, -0.3), (0.05, 0.9, 0.05), mat("chrome"))
                    p.box("Flag", (0.12, 2.08, -0.52), (0.03, 0.22, 0.4), mat("accent"))
                else:
                    p.box("Helm", (-0.12, 1.1, -0.8), (0.06, 0.3, 0.06), mat("chrome"))
    return b


def _fitted(make):
    def build():
        return make().fit_hit_volumes()
    build.__name__ = make.__name__
    return build


BODIES = [_fitted(make) for make in (skateboard, bicycle, bike, truck, car, plane, yacht)]
