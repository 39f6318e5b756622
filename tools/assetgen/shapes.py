"""Signed distance shapes, in pixels, y down: negative inside, positive outside.

Each shape knows its bounding box so that drawing only visits the pixels it can touch.
Combinators (union, subtract, intersect, offset, grow) keep the boxes right.
"""
import math


class Shape:
    def __init__(self, d, bbox):
        self.d = d
        self.bbox = bbox  # x0, y0, x1, y1

    def __call__(self, x, y):
        return self.d(x, y)

    def offset(self, dx, dy):
        d = self.d
        x0, y0, x1, y1 = self.bbox
        return Shape(lambda x, y: d(x - dx, y - dy), (x0 + dx, y0 + dy, x1 + dx, y1 + dy))

    def grow(self, r):
        d = self.d
        x0, y0, x1, y1 = self.bbox
        return Shape(lambda x, y: d(x, y) - r, (x0 - r, y0 - r, x1 + r, y1 + r))


def _box_union(shapes):
    return (min(s.bbox[0] for s in shapes), min(s.bbox[1] for s in shapes),
            max(s.bbox[2] for s in shapes), max(s.bbox[3] for s in shapes))


def union(*shapes):
    ds = [s.d for s in shapes]
    return Shape(lambda x, y: min(d(x, y) for d in ds), _box_union(shapes))


def subtract(a, b):
    da, db = a.d, b.d
    return Shape(lambda x, y: max(da(x, y), -db(x, y)), a.bbox)


def intersect(a, b):
    da, db = a.d, b.d
    box = (max(a.bbox[0], b.bbox[0]), max(a.bbox[1], b.bbox[1]),
           min(a.bbox[2], b.bbox[2]), min(a.bbox[3], b.bbox[3]))
    return Shape(lambda x, y: max(da(x, y), db(x, y)), box)


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ring(cx, cy, r, thickness):
    half = thickness / 2.0
    return Shape(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half,
                 (cx - r - half, cy - r - half, cx + r + half, cy + r + half))


def rounded_rect(cx, cy, w, h, r, angle=0.0):
    """A w x h rect centred at (cx, cy) with corner radius r, turned by angle degrees."""
    hx, hy = w / 2.0 - r, h / 2.0 - r
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def d(x, y):
        px, py = x - cx, y - cy
        if angle:
            px, py = px * c + py * s, -px * s + py * c
        qx, qy = abs(px) - hx, abs(py) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r

    reach = math.hypot(w, h) / 2.0 if angle else None
    box = (cx - reach, cy - reach, cx + reach, cy + reach) if angle else (cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2)
    return Shape(d, box)


def segment(ax, ay, bx, by, r):
    """A capsule: the segment a-b thickened by r."""
    vx, vy = bx - ax, by - ay
    vv = vx * vx + vy * vy or 1e-9

    def d(x, y):
        t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / vv))
        return math.hypot(x - ax - vx * t, y - ay - vy * t) - r

    return Shape(d, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r))


def arc(cx, cy, r, thickness, a0, a1):
    """A stroke along the circle from angle a0 to a1 (degrees, clockwise on screen), round ends."""
    half = thickness / 2.0
    r0, r1 = math.radians(a0), math.radians(a1)
    ends = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (r0, r1)]
    mid = (r0 + r1) / 2.0
    span = (r1 - r0) / 2.0

    def d(x, y):
        a = math.atan2(y - cy, x - cx)
        delta = (a - mid + math.pi) % (2 * math.pi) - math.pi
        if abs(delta) <= span:
            return abs(math.hypot(x - cx, y - cy) - r) - half
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - half

    return Shape(d, (cx - r - half, cy - r - half, cx + r + half, cy + r + half))


def polygon(points):
    """Exact distance to a simple polygon (either winding)."""
    pts = list(points)
    n = len(pts)

    def d(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[i - 1]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            ee = ex * ex + ey * ey or 1e-9
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / ee))
            dx, dy = wx - ex * t, wy - ey * t
            dd = dx * dx + dy * dy
            if dd < best:
                best = dd
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / (ey or 1e-9):
                inside = not inside
        dist = math.sqrt(best)
        return -dist if inside else dist

    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return Shape(d, (min(xs), min(ys), max(xs), max(ys)))


def star(cx, cy, outer, inner, points=5, rotation=-90.0):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rotation + i * 180.0 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def gear(cx, cy, body, tooth_length, tooth_width, teeth, hole):
    parts = [circle(cx, cy, body)]
    for i in range(teeth):
        a = 360.0 * i / teeth
        dist = body + tooth_length / 2.0 - 2
        tx = cx + dist * math.cos(math.radians(a))
        ty = cy + dist * math.sin(math.radians(a))
        parts.append(rounded_rect(tx, ty, tooth_length + 4, tooth_width, tooth_width * 0.25, angle=a))
    return subtract(union(*parts), circle(cx, cy, hole))
