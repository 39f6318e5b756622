"""Vehicle icons for the progress bar over the racer (the vehicle to come), the round badge they
sit on, and the world-space bar's frame and fill. Icons are navy side views facing right, drawn
at 128 x 128 so they stay crisp on the bar at phone size.
"""
from . import shapes as S
from .canvas import Canvas, hex_color as C, vertical

NAVY = C("#1B2A4A")
WHITE = C("#FFFFFF")
SIZE = 128


def _wheels(cv, xs, y, r, thickness):
    for x in xs:
        cv.fill(S.ring(x, y, r, thickness), NAVY)
        cv.fill(S.circle(x, y, thickness * 0.6), NAVY)


def skateboard():
    cv = Canvas(SIZE, SIZE)
    deck = S.union(S.rounded_rect(64, 70, 92, 11, 5.5), S.rounded_rect(16, 64, 20, 9, 4.5, angle=-25),
                   S.rounded_rect(112, 64, 20, 9, 4.5, angle=25))
    cv.fill(deck, NAVY)
    cv.fill(S.union(S.rounded_rect(38, 79, 14, 8, 2), S.rounded_rect(90, 79, 14, 8, 2)), NAVY)
    for x in (38, 90):
        cv.fill(S.circle(x, 89, 9), NAVY)
    return cv


def bicycle():
    cv = Canvas(SIZE, SIZE)
    _wheels(cv, (30, 98), 82, 22, 6)
    frame = S.union(S.segment(30, 82, 56, 56, 4), S.segment(56, 56, 64, 82, 4), S.segment(64, 82, 30, 82, 4),
                    S.segment(56, 56, 90, 56, 4), S.segment(90, 56, 64, 82, 4), S.segment(90, 56, 98, 82, 4),
                    S.segment(86, 44, 92, 60, 4), S.segment(80, 42, 94, 42, 4.5))
    cv.fill(frame, NAVY)
    cv.fill(S.rounded_rect(52, 48, 22, 8, 4), NAVY)
    return cv


def bike():
    cv = Canvas(SIZE, SIZE)
    _wheels(cv, (28, 100), 84, 20, 8)
    body = S.union(S.polygon([(40, 60), (84, 52), (96, 62), (86, 76), (46, 78)]),
                   S.rounded_rect(42, 56, 40, 10, 5), S.segment(96, 62, 100, 84, 5),
                   S.segment(88, 46, 100, 62, 4.5), S.segment(84, 42, 96, 42, 4))
    cv.fill(body, NAVY)
    cv.fill(S.circle(62, 72, 9), WHITE)
    return cv


def truck():
    cv = Canvas(SIZE, SIZE)
    body = S.union(S.rounded_rect(64, 72, 112, 26, 6), S.polygon([(60, 60), (60, 34), (88, 34), (100, 60)]))
    cv.fill(body, NAVY)
    cv.fill(S.polygon([(66, 56), (66, 40), (84, 40), (93, 56)]), WHITE)
    _wheels(cv, (30, 96), 86, 13, 5)
    cv.fill(S.union(S.circle(30, 86, 8), S.circle(96, 86, 8)), WHITE)
    cv.fill(S.union(S.circle(30, 86, 4), S.circle(96, 86, 4)), NAVY)
    return cv


def car():
    cv = Canvas(SIZE, SIZE)
    body = S.union(S.rounded_rect(64, 74, 116, 22, 9), S.polygon([(34, 66), (52, 48), (84, 48), (100, 66)]))
    cv.fill(body, NAVY)
    cv.fill(S.union(S.polygon([(44, 64), (55, 53), (66, 53), (66, 64)]),
                    S.polygon([(72, 64), (72, 53), (82, 53), (92, 64)])), WHITE)
    for x in (32, 96):
        cv.fill(S.circle(x, 86, 14), WHITE)
        cv.fill(S.circle(x, 86, 11), NAVY)
        cv.fill(S.circle(x, 86, 4), WHITE)
    return cv


def plane():
    cv = Canvas(SIZE, SIZE)
    body = S.union(S.rounded_rect(62, 66, 92, 20, 10), S.polygon([(16, 66), (22, 36), (34, 36), (40, 66)]),
                   S.polygon([(48, 70), (90, 70), (70, 100), (58, 100)]), S.circle(110, 66, 6))
    cv.fill(body, NAVY)
    cv.fill(S.rounded_rect(116, 66, 6, 40, 3), NAVY)
    cv.fill(S.rounded_rect(78, 60, 18, 8, 4), WHITE)
    return cv


def yacht():
    cv = Canvas(SIZE, SIZE)
    hull = S.polygon([(10, 68), (120, 68), (100, 94), (22, 94)])
    cv.fill(hull, NAVY)
    cv.fill(S.rounded_rect(56, 56, 52, 24, 5), NAVY)
    cv.fill(S.rounded_rect(54, 40, 28, 14, 4), NAVY)
    cv.fill(S.union(S.rounded_rect(46, 56, 12, 8, 2), S.rounded_rect(64, 56, 12, 8, 2)), WHITE)
    cv.fill(S.rounded_rect(64, 80, 80, 4, 2), WHITE)
    return cv


def crown():
    """The last vehicle's 'next' icon: nothing comes after it."""
    cv = Canvas(SIZE, SIZE)
    cv.fill(S.polygon([(20, 92), (14, 40), (42, 64), (64, 30), (86, 64), (114, 40), (108, 92)]), NAVY)
    cv.fill(S.rounded_rect(64, 100, 90, 12, 4), NAVY)
    for x, y in ((14, 38), (64, 28), (114, 38)):
        cv.fill(S.circle(x, y, 7), NAVY)
    return cv


def badge():
    cv = Canvas(SIZE, SIZE)
    cv.fill(S.circle(64, 67, 58), C("#0B1A33", 0.35), blur=4)
    cv.fill(S.circle(64, 64, 60), NAVY)
    cv.fill(S.circle(64, 64, 53), vertical(10, C("#FFFFFF"), 118, C("#DDE8F5")))
    return cv


def bar_frame():
    w, h = 240, 40
    cv = Canvas(w, h)
    cv.fill(S.rounded_rect(w / 2.0, h / 2.0, w - 2, h - 2, (h - 2) / 2.0), NAVY)
    cv.fill(S.rounded_rect(w / 2.0, h / 2.0, w - 10, h - 10, (h - 10) / 2.0), C("#0E1830"))
    return cv


def bar_fill():
    w, h = 240, 32
    cv = Canvas(w, h)
    cv.fill(S.rounded_rect(w / 2.0, h / 2.0, w - 2, h - 2, (h - 2) / 2.0), vertical(0, WHITE, h, C("#D4D4D4")))
    cv.fill(S.rounded_rect(w / 2.0, 9, w - 24, 6, 3), (1, 1, 1, 0.55))
    return cv


SPRITES = {
    "icon_vehicle_skateboard.png": skateboard,
    "icon_vehicle_bicycle.png": bicycle,
    "icon_vehicle_bike.png": bike,
    "icon_vehicle_truck.png": truck,
    "icon_vehicle_car.png": car,
    "icon_vehicle_plane.png": plane,
    "icon_vehicle_yacht.png": yacht,
    "icon_vehicle_max.png": crown,
    "icon_badge.png": badge,
    "bar_world_frame.png": bar_frame,
    "bar_world_fill.png": bar_fill,
}
