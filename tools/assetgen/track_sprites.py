"""Track sprites: the flag set a level hands out to its flag poles (team pennants of our own
design, not any country's), the gate signs (the vehicle's icon on a board in the gate's colour),
and the finish mark at the end of the level progress bar.

Flags are 160 x 100 with a thin navy border and a soft sheen, so they read as cloth at the
small size a flag pole shows them. Gate signs are opaque through and through: they are drawn as
textured quads among the 3D scene, where a racer in front of a sign must hide it.
"""
from . import shapes as S
from . import vehicle_icons
from .canvas import Canvas, hex_color as C, vertical

# A gate's colour by what it gives: dull for the worst, warm and bright for the best.
GATE_COLORS = {
    "Skateboard": "#8D99AE",
    "Bicycle": "#4CC764",
    "Bike": "#20B2A6",
    "Truck": "#2F7BEB",
    "Car": "#7E5CF0",
    "Plane": "#F0508F",
    "Yacht": "#FFB000",
    "Empty": "#5C6680",
}

NAVY = C("#1B2A4A")
WHITE = C("#FFFFFF")
W, H = 160, 100


def _flag(paint):
    def make():
        cv = Canvas(W, H)
        cv.fill(S.rounded_rect(W / 2.0, H / 2.0, W - 2, H - 2, 8), NAVY)
        field = S.rounded_rect(W / 2.0, H / 2.0, W - 10, H - 10, 5)
        paint(cv, lambda shape: S.intersect(shape, field))
        # A light fold across the cloth.
        cv.fill(S.intersect(S.rounded_rect(W / 2.0, 26, W + 40, 22, 11, angle=-8), field), (1, 1, 1, 0.16))
        return cv
    return make


def _rect(x0, y0, x1, y1):
    return S.polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])


def tricolor_rows(a, b, c):
    def paint(cv, clip):
        for i, col in enumerate((a, b, c)):
            cv.fill(clip(_rect(0, i * H / 3.0, W, (i + 1) * H / 3.0 + 0.5)), C(col))
    return paint


def diagonal(a, b):
    def paint(cv, clip):
        cv.fill(clip(_rect(0, 0, W, H)), C(a))
        cv.fill(clip(S.polygon([(W, 0), (W, H), (0, H)])), C(b))
    return paint


def star(field, band, mark):
    def paint(cv, clip):
        cv.fill(clip(_rect(0, 0, W, H)), C(field))
        cv.fill(clip(_rect(0, 66, W, H)), C(band))
        cv.fill(S.star(46, 36, 22, 9), C(mark))
    return paint


def target(field, mark):
    def paint(cv, clip):
        cv.fill(clip(_rect(0, 0, W, H)), C(field))
        cv.fill(S.ring(W / 2.0, H / 2.0, 26, 9), C(mark))
        cv.fill(S.circle(W / 2.0, H / 2.0, 9), C(mark))
    return paint


def sunrise(sky, ground, sun):
    def paint(cv, clip):
        cv.fill(clip(_rect(0, 0, W, H)), C(sky))
        cv.fill(clip(S.intersect(S.circle(W / 2.0, 62, 30), _rect(0, 0, W, 62))), C(sun))
        cv.fill(clip(_rect(0, 62, W, H)), C(ground))
    return paint


def chevron(field, mark):
    def paint(cv, clip):
        cv.fill(clip(_rect(0, 0, W, H)), C(field))
        cv.fill(clip(S.polygon([(0, 0), (70, H / 2.0), (0, H)])), C(mark))
        cv.fill(clip(S.polygon([(0, 14), (50, H / 2.0), (0, H - 14)])), WHITE)
    return paint


def cross(field, mark):
    def paint(cv, clip):
        cv.fill(clip(_rect(0, 0, W, H)), C(field))
        cv.fill(clip(_rect(52, 0, 72, H)), C(mark))
        cv.fill(clip(_rect(0, 40, W, 60)), C(mark))
    return paint


def checker(a, b):
    def paint(cv, clip):
        cv.fill(clip(_rect(0, 0, W, H)), C(a))
        n = 20
        for y in range(0, H, n):
            for x in range(0, W, n):
                if (x // n + y // n) % 2:
                    cv.fill(clip(_rect(x, y, x + n, y + n)), C(b))
    return paint


FLAGS = {
    "flag_sunrise.png": sunrise("#FF8A1F", "#E63946", "#FFE36B"),
    "flag_lagoon.png": tricolor_rows("#2EC4B6", "#FFE36B", "#8E6CFF"),
    "flag_split.png": diagonal("#8E6CFF", "#FFC21A"),
    "flag_star.png": star("#2F8CEB", "#FFFFFF", "#FFC21A"),
    "flag_target.png": target("#5BE37A", "#FFFFFF"),
    "flag_arrow.png": chevron("#E63946", "#1B2A4A"),
    "flag_cross.png": cross("#FFC21A", "#E63946"),
    "flag_checker.png": checker("#FFFFFF", "#1B2A4A"),
}


def empty_gate():
    """An empty gate's sign: a ban mark, the vehicle stays as it is."""
    cv = Canvas(128, 128)
    cv.fill(S.ring(64, 66, 33, 10), NAVY)
    cv.fill(S.segment(42, 88, 86, 44, 5), NAVY)
    return cv


def finish_mark():
    """The end of the level progress bar: a small checkered flag on a pole."""
    cv = Canvas(96, 96)
    cv.fill(S.rounded_rect(48, 48, 90, 90, 24), NAVY)
    cv.fill(S.rounded_rect(48, 48, 80, 80, 19), vertical(4, C("#FFFFFF"), 92, C("#DDE8F5")))
    cv.fill(S.rounded_rect(30, 50, 6, 60, 3), NAVY)
    cloth = _rect(33, 22, 74, 50)
    cv.fill(cloth, WHITE)
    n = 7
    for iy in range(4):
        for ix in range(6):
            if (ix + iy) % 2:
                x, y = 33 + ix * n, 22 + iy * n
                cv.fill(_rect(x, y, x + n + 0.3, y + n + 0.3), NAVY)
    return cv


def _over(dst, src, ox, oy):
    """Lays canvas src over dst with its top-left corner at (ox, oy) (both premultiplied)."""
    for y in range(src.h):
        ty = y + oy
        if ty < 0 or ty >= dst.h:
            continue
        for x in range(src.w):
            tx = x + ox
            if tx < 0 or tx >= dst.w:
                continue
            i = (y * src.w + x) * 4
            a = src.px[i + 3]
            if a <= 0:
                continue
            j = (ty * dst.w + tx) * 4
            k = 1.0 - a
            for c in range(4):
                dst.px[j + c] = src.px[i + c] + dst.px[j + c] * k


def gate_sign(kind, icon):
    def make():
        w, h = 192, 128
        cv = Canvas(w, h)
        base = C(GATE_COLORS[kind])
        cv.fill(S.polygon([(0, 0), (w, 0), (w, h), (0, h)]), tuple(c * 0.72 for c in base[:3]) + (1.0,))
        cv.fill(S.rounded_rect(w / 2.0, h / 2.0, w - 10, h - 10, 14), base)
        cv.fill(S.rounded_rect(w / 2.0, h / 2.0 + 2, w - 30, h - 30, 12), vertical(14, WHITE, h - 14, C("#DDE8F5")))
        _over(cv, icon(), (w - 128) // 2, (h - 128) // 2 - 2)
        return cv
    return make


SPRITES = dict((name, _flag(paint)) for name, paint in FLAGS.items())
SIGN_ICONS = {
    "Skateboard": vehicle_icons.skateboard, "Bicycle": vehicle_icons.bicycle, "Bike": vehicle_icons.bike,
    "Truck": vehicle_icons.truck, "Car": vehicle_icons.car, "Plane": vehicle_icons.plane,
    "Yacht": vehicle_icons.yacht, "Empty": empty_gate,
}
for _kind, _icon in SIGN_ICONS.items():
    SPRITES["sign_gate_%s.png" % _kind.lower()] = gate_sign(_kind, _icon)
SPRITES["icon_finish.png"] = finish_mark
