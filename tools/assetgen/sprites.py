"""The game's sprites, drawn from shapes. Each is made at the size (in pixels) that the screens
show it at on the 1080 x 1920 reference canvas, so nothing is stretched out of shape.

White sprites (pills, rows, icons) are tinted by the Image colour in the scenes; coloured ones
(buttons, coin, stars) carry their own palette, the game's one:
"""
import math

from . import shapes as S
from .canvas import Canvas, hex_color as C, mix, vertical

WHITE = C("#FFFFFF")
NAVY = C("#1B2A4A")
SHADOW = C("#0B1A33", 0.30)

BUTTONS = {
    # face top, face bottom, lip
    "green": (C("#6BE37A"), C("#2FBF52"), C("#1E8A3C")),
    "orange": (C("#FFC04D"), C("#FF8A1F"), C("#C45A0C")),
    "blue": (C("#5CC2FF"), C("#2F8CEB"), C("#1C5FB0")),
    "red": (C("#FF7A7F"), C("#E63946"), C("#A3212C")),
}
GOLD_TOP, GOLD_BOTTOM, GOLD_DARK = C("#FFE36B"), C("#FFB300"), C("#C77A00")


def _button(w, h, colors, round_=False):
    top, bottom, lip = colors
    cv = Canvas(w, h)
    cx = w / 2.0
    body_h = h - 22
    face_h = body_h - 12
    if round_:
        r = (w - 12) / 2.0
        cv.fill(S.circle(cx, h / 2.0 + 6, r - 2), SHADOW, blur=6)
        cv.fill(S.circle(cx, h / 2.0 + 2, r), lip)
        cv.fill(S.circle(cx, h / 2.0 - 4, r - 1), vertical(h / 2.0 - r, top, h / 2.0 + r, bottom))
        gloss = S.intersect(S.circle(cx, h / 2.0 - 4, r - 8), S.circle(cx, h / 2.0 - r * 0.55, r * 0.75))
        cv.fill(gloss, (1, 1, 1, 0.28))
        return cv
    r = min(body_h / 2.0, 64)
    cv.fill(S.rounded_rect(cx, h / 2.0 + 8, w - 12, body_h, r), SHADOW, blur=8)
    cv.fill(S.rounded_rect(cx, h / 2.0 + 2, w - 10, body_h, r), lip)
    face_cy = h / 2.0 + 2 - 6
    cv.fill(S.rounded_rect(cx, face_cy, w - 10, face_h, r - 2),
            vertical(face_cy - face_h / 2, top, face_cy + face_h / 2, bottom))
    gloss_h = face_h * 0.36
    cv.fill(S.rounded_rect(cx, face_cy - face_h / 2 + 10 + gloss_h / 2, w - 60, gloss_h, gloss_h / 2),
            (1, 1, 1, 0.24))
    return cv


def _pill(w, h):
    cv = Canvas(w, h)
    cv.fill(S.rounded_rect(w / 2.0, h / 2.0, w - 2, h - 2, (h - 2) / 2.0), WHITE)
    return cv


def _rounded(w, h, r):
    cv = Canvas(w, h)
    cv.fill(S.rounded_rect(w / 2.0, h / 2.0, w - 2, h - 2, r), WHITE)
    return cv


def settings_panel():
    w, h = 820, 780
    cv = Canvas(w, h)
    body = S.rounded_rect(w / 2.0, h / 2.0 - 6, w - 40, h - 52, 56)
    cv.fill(body.offset(0, 12), C("#0B1A33", 0.35), blur=16)
    cv.fill(body, C("#F4F8FD"))
    header = S.intersect(body, S.rounded_rect(w / 2.0, 20 + 80, w, 160, 0))
    cv.fill(header, vertical(20, C("#5CC2FF"), 180, C("#2F8CEB")))
    cv.fill(S.intersect(body, S.rounded_rect(w / 2.0, 178, w, 8, 0)), C("#1C5FB0", 0.35))
    return cv


def ribbon(name):
    band_top, band_bottom, tail, fold = {
        "gold": (C("#FFD84D"), C("#FFA51F"), C("#E07F0A"), C("#9C5200")),
        "red": (C("#FF7A7F"), C("#E63946"), C("#B8232F"), C("#7A121B")),
    }[name]
    w, h = 960, 250
    cv = Canvas(w, h)
    band_w, band_h = 780, 150
    bx0, by0 = (w - band_w) / 2.0, 30
    # Tails behind the band, lower and notched.
    for side in (-1, 1):
        outer = w / 2.0 + side * (w / 2.0 - 8)
        inner = w / 2.0 + side * (band_w / 2.0 - 50)
        notch = w / 2.0 + side * (w / 2.0 - 70)
        tail_shape = S.polygon([(inner, by0 + 60), (outer, by0 + 60), (notch, by0 + 60 + band_h / 2.0 - 10),
                                (outer, by0 + 60 + band_h - 20), (inner, by0 + 60 + band_h - 20)])
        cv.fill(tail_shape.offset(0, 8), SHADOW, blur=6)
        cv.fill(tail_shape, tail)
        edge = w / 2.0 + side * band_w / 2.0
        cv.fill(S.polygon([(edge, by0 + band_h), (edge - side * 50, by0 + band_h),
                           (edge - side * 50, by0 + band_h + 40)]), fold)
    band = S.rounded_rect(w / 2.0, by0 + band_h / 2.0, band_w, band_h, 18)
    cv.fill(band.offset(0, 10), SHADOW, blur=8)
    cv.fill(band, vertical(by0, band_top, by0 + band_h, band_bottom))
    cv.fill(S.rounded_rect(w / 2.0, by0 + 30, band_w - 40, 30, 15), (1, 1, 1, 0.25))
    return cv


def star():
    w = h = 160
    cv = Canvas(w, h)
    shape = S.star(w / 2.0, h / 2.0 + 4, 66, 30).grow(6)
    cv.fill(shape.offset(0, 8), SHADOW, blur=6)
    cv.fill(shape.grow(6), GOLD_DARK)
    cv.fill(shape, vertical(16, GOLD_TOP, 140, GOLD_BOTTOM))
    cv.fill(S.intersect(shape, S.circle(w / 2.0 - 16, h / 2.0 - 22, 30)), (1, 1, 1, 0.35))
    return cv


def coin():
    w = h = 96
    cv = Canvas(w, h)
    c = w / 2.0
    cv.fill(S.circle(c, c + 3, 44), C("#0B1A33", 0.25), blur=3)
    cv.fill(S.circle(c, c, 44), GOLD_DARK)
    cv.fill(S.circle(c, c - 2, 40), vertical(8, GOLD_TOP, 86, GOLD_BOTTOM))
    cv.fill(S.ring(c, c - 2, 30, 4), C("#E09500", 0.8))
    cv.fill(S.star(c, c - 1, 19, 8).grow(1.5), C("#E39400"))
    cv.fill(S.intersect(S.circle(c, c - 2, 40), S.circle(c - 14, c - 20, 18)), (1, 1, 1, 0.35))
    return cv


def logo_badge():
    w, h = 900, 420
    cv = Canvas(w, h)
    badge = S.rounded_rect(w / 2.0, h / 2.0 - 6, w - 60, h - 80, 80)
    cv.fill(badge.offset(0, 16), C("#0B1A33", 0.35), blur=14)
    cv.fill(badge.grow(14), NAVY)
    cv.fill(badge, vertical(40, C("#FFE36B"), h - 40, C("#FF8A1F")))
    cv.fill(S.intersect(badge, S.rounded_rect(w / 2.0, 90, w - 120, 90, 45)), (1, 1, 1, 0.30))
    # Bolts in the corners: scrap, riveted together.
    for bx, by in ((80, 80), (w - 80, 80), (80, h - 92), (w - 80, h - 92)):
        cv.fill(S.circle(bx, by, 14), NAVY)
        cv.fill(S.circle(bx, by - 2, 9), C("#C9D3DE"))
    return cv


def window_icon():
    """The game's icon for the window and the task bar: the logo's gold badge with its navy rim
    and a scrap gear riding on speed streaks; bold enough to read at 32 pixels."""
    size = 128
    cv = Canvas(size, size)
    badge = S.rounded_rect(64, 64, 112, 112, 28)
    cv.fill(badge.grow(6), NAVY)
    cv.fill(badge, vertical(8, C("#FFE36B"), 120, C("#FF8A1F")))
    cv.fill(S.intersect(badge, S.rounded_rect(64, 22, 96, 24, 12)), (1, 1, 1, 0.30))
    for y, length in ((46, 30), (64, 40), (82, 30)):
        cv.fill(S.segment(18, y, 18 + length, y, 5), NAVY)
    cv.fill(S.gear(76, 64, 28, 12, 13, 8, 10), NAVY)
    cv.fill(S.circle(76, 64, 6), C("#C9D3DE"))
    return cv


def switch(on):
    w, h = 180, 92
    cv = Canvas(w, h)
    track = S.rounded_rect(w / 2.0, h / 2.0, w - 6, h - 10, (h - 10) / 2.0)
    cv.fill(track, C("#34C759") if on else C("#AEB9C6"))
    cv.fill(S.intersect(track, S.rounded_rect(w / 2.0, 8, w, 16, 0)), C("#000000", 0.10))
    kx = w - h / 2.0 if on else h / 2.0
    cv.fill(S.circle(kx, h / 2.0 + 3, 34), C("#0B1A33", 0.3), blur=4)
    cv.fill(S.circle(kx, h / 2.0, 34), vertical(10, WHITE, 80, C("#E4EAF1")))
    return cv


def icon_gear():
    cv = Canvas(140, 140)
    cv.fill(S.gear(70, 70, 42, 21, 22, 8, 17), WHITE)
    return cv


def icon_close():
    cv = Canvas(60, 60)
    cv.fill(S.union(S.segment(14, 14, 46, 46, 6.5), S.segment(46, 14, 14, 46, 6.5)), WHITE)
    return cv


def icon_sound():
    cv = Canvas(96, 96)
    body = S.union(S.rounded_rect(24, 48, 18, 28, 3),
                   S.polygon([(30, 36), (52, 18), (52, 78), (30, 60)]).grow(1))
    cv.fill(body, WHITE)
    cv.fill(S.arc(54, 48, 16, 7, -50, 50), WHITE)
    cv.fill(S.arc(54, 48, 30, 7, -50, 50), WHITE)
    return cv


def icon_vibration():
    cv = Canvas(96, 96)
    cv.fill(S.subtract(S.rounded_rect(48, 48, 40, 64, 10), S.rounded_rect(48, 45, 26, 42, 3)), WHITE)
    cv.fill(S.circle(48, 73, 3.5), WHITE)
    for side in (-1, 1):
        cv.fill(S.segment(48 + side * 30, 34, 48 + side * 30, 62, 3.5), WHITE)
        cv.fill(S.segment(48 + side * 40, 40, 48 + side * 40, 56, 3.5), WHITE)
    return cv


def icon_slash():
    cv = Canvas(96, 96)
    cv.fill(S.segment(18, 18, 78, 78, 10), WHITE)
    cv.fill(S.segment(18, 18, 78, 78, 6), C("#E63946"))
    return cv


def icon_swipe():
    w, h = 280, 96
    cv = Canvas(w, h)
    cy = h / 2.0
    arrow = S.union(S.segment(58, cy, w - 58, cy, 7),
                    S.polygon([(14, cy), (66, cy - 30), (66, cy + 30)]).grow(3),
                    S.polygon([(w - 14, cy), (w - 66, cy - 30), (w - 66, cy + 30)]).grow(3))
    cv.fill(arrow, WHITE)
    return cv


def joystick_ring():
    w = h = 300
    cv = Canvas(w, h)
    cv.fill(S.circle(150, 150, 138), (1, 1, 1, 0.16))
    cv.fill(S.ring(150, 150, 138, 10), (1, 1, 1, 0.85))
    return cv


def joystick_knob():
    w = h = 150
    cv = Canvas(w, h)
    cv.fill(S.circle(75, 80, 62), C("#0B1A33", 0.35), blur=6)
    cv.fill(S.circle(75, 75, 62), vertical(13, WHITE, 137, C("#D6E0EB")))
    cv.fill(S.ring(75, 75, 40, 4), C("#9FB0C3", 0.7))
    return cv


def _bar_color(h):
    base = vertical(0, C("#FFE36B"), h, C("#FF9A1F"))

    def f(x, y):
        c = base(x, y)
        t = 1.0 - min(1.0, abs(y - h * 0.3) / (h * 0.14))
        return mix(c, WHITE, 0.45 * max(0.0, t))

    return f


def bar_track():
    w, h = 800, 76
    cv = Canvas(w, h)
    track = S.rounded_rect(w / 2.0, h / 2.0, w - 4, h - 4, (h - 4) / 2.0)
    cv.fill(track, C("#0B1A33", 0.45))
    cv.fill(S.intersect(track, S.rounded_rect(w / 2.0, 6, w, 12, 0)), C("#000000", 0.15))
    return cv


def bar_cap(left):
    h = 56
    w = h // 2
    cv = Canvas(w, h)
    cv.fill(S.circle(w if left else 0, h / 2.0, h / 2.0), _bar_color(h))
    return cv


def bar_middle():
    h = 56
    cv = Canvas(8, h)
    cv.fill(S.rounded_rect(4, h / 2.0, 20, h, 0), _bar_color(h))
    return cv


def loading_background():
    w, h = 540, 960
    cv = Canvas(w, h)
    top, bottom = C("#52C1FF"), C("#2A63D4")
    angle = math.radians(30)
    ca, sa = math.cos(angle), math.sin(angle)

    def f(x, y):
        c = mix(top, bottom, y / h)
        # Soft diagonal stripes and a light from the upper middle.
        band = (x * ca + y * sa) % 90.0
        if band < 45:
            c = mix(c, WHITE, 0.06)
        glow = max(0.0, 1.0 - math.hypot(x - w / 2.0, y - h * 0.3) / (w * 0.8))
        return mix(c, WHITE, 0.25 * glow * glow)

    cv.fill(S.rounded_rect(w / 2.0, h / 2.0, w + 4, h + 4, 0), f)
    return cv


def checker():
    w, h = 128, 32
    cv = Canvas(w, h)
    cv.fill(S.rounded_rect(w / 2.0, h / 2.0, w + 2, h + 2, 0), WHITE)
    cell = 16
    for j in range(2):
        for i in range(8):
            if (i + j) % 2 == 0:
                cv.fill(S.rounded_rect(i * cell + cell / 2.0, j * cell + cell / 2.0, cell, cell, 0), C("#1B2A4A"))
    return cv


# File name (under assets/sprites/) -> painter.
SPRITES = {
    "button_green.png": lambda: _button(560, 190, BUTTONS["green"]),
    "button_orange.png": lambda: _button(620, 190, BUTTONS["orange"]),
    "button_round_blue.png": lambda: _button(136, 136, BUTTONS["blue"], round_=True),
    "button_round_red.png": lambda: _button(112, 112, BUTTONS["red"], round_=True),
    "pill_level.png": lambda: _pill(440, 124),
    "pill_currency.png": lambda: _pill(280, 100),
    "row.png": lambda: _rounded(700, 150, 40),
    "panel_settings.png": settings_panel,
    "ribbon_gold.png": lambda: ribbon("gold"),
    "ribbon_red.png": lambda: ribbon("red"),
    "star.png": star,
    "coin.png": coin,
    "logo_badge.png": logo_badge,
    "window_icon.png": window_icon,
    "switch_on.png": lambda: switch(True),
    "switch_off.png": lambda: switch(False),
    "icon_gear.png": icon_gear,
    "icon_close.png": icon_close,
    "icon_sound.png": icon_sound,
    "icon_vibration.png": icon_vibration,
    "icon_slash.png": icon_slash,
    "icon_swipe.png": icon_swipe,
    "joystick_ring.png": joystick_ring,
    "joystick_knob.png": joystick_knob,
    "bar_track.png": bar_track,
    "bar_cap_left.png": lambda: bar_cap(True),
    "bar_cap_right.png": lambda: bar_cap(False),
    "bar_middle.png": bar_middle,
    "loading_background.png": loading_background,
    "checker.png": checker,
}
