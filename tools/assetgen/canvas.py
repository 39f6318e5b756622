"""An RGBA picture painted layer by layer with anti-aliased signed-distance shapes.

Pixels are kept premultiplied while painting and written straight (unpremultiplied) to PNG.
Fully transparent pixels take the colour of their painted neighbours, so linear filtering and
mipmaps on the GPU do not pull dark fringes into the edges.
"""
import math

from . import png


def hex_color(text, alpha=1.0):
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255.0, int(text[2:4], 16) / 255.0, int(text[4:6], 16) / 255.0, alpha)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def vertical(y0, c0, y1, c1):
    """A colour function: c0 at row y0 to c1 at row y1."""
    span = (y1 - y0) or 1.0

    def f(x, y):
        t = max(0.0, min(1.0, (y - y0) / span))
        return mix(c0, c1, t)

    return f


def radial(cx, cy, r, c0, c1):
    def f(x, y):
        t = max(0.0, min(1.0, math.hypot(x - cx, y - cy) / r))
        return mix(c0, c1, t)

    return f


class Canvas:
    def __init__(self, width, height):
        self.w = width
        self.h = height
        self.px = [0.0] * (width * height * 4)

    def fill(self, shape, color, blur=0.0):
        """Paints `shape` over what is there. color: (r, g, b, a) or a function of (x, y).
        blur > 0 softens the edge over that many pixels (shadows, glows)."""
        soft = max(blur, 0.5)
        x0, y0, x1, y1 = shape.bbox
        x0 = max(0, int(math.floor(x0 - soft - 1)))
        y0 = max(0, int(math.floor(y0 - soft - 1)))
        x1 = min(self.w, int(math.ceil(x1 + soft + 1)))
        y1 = min(self.h, int(math.ceil(y1 + soft + 1)))
        d = shape.d
        px = self.px
        constant = not callable(color)
        for y in range(y0, y1):
            fy = y + 0.5
            row = y * self.w
            for x in range(x0, x1):
                dist = d(x + 0.5, fy)
                if dist >= soft:
                    continue
                if dist <= -soft:
                    cover = 1.0
                elif blur > 0:
                    t = (soft - dist) / (2 * soft)
                    cover = t * t * (3 - 2 * t)
                else:
                    cover = 0.5 - dist
                c = color if constant else color(x + 0.5, fy)
                a = c[3] * cover
                if a <= 0:
                    continue
                i = (row + x) * 4
                k = 1.0 - a
                px[i] = c[0] * a + px[i] * k
                px[i + 1] = c[1] * a + px[i + 1] * k
                px[i + 2] = c[2] * a + px[i + 2] * k
                px[i + 3] = a + px[i + 3] * k

    def _bleed(self):
        """Straight RGB for every pixel; transparent ones borrow from painted neighbours."""
        w, h, px = self.w, self.h, self.px
        rgb = [None] * (w * h)
        for i in range(w * h):
            a = px[i * 4 + 3]
            if a > 1e-6:
                rgb[i] = (px[i * 4] / a, px[i * 4 + 1] / a, px[i * 4 + 2] / a)
        for _ in range(4):
            grown = list(rgb)
            changed = False
            for y in range(h):
                for x in range(w):
                    i = y * w + x
                    if rgb[i] is not None:
                        continue
                    acc = [0.0, 0.0, 0.0]
                    n = 0
                    for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                        if 0 <= nx < w and 0 <= ny < h:
                            c = rgb[ny * w + nx]
                            if c is not None:
                                acc[0] += c[0]
                                acc[1] += c[1]
                                acc[2] += c[2]
                                n += 1
                    if n:
                        grown[i] = (acc[0] / n, acc[1] / n, acc[2] / n)
                        changed = True
            rgb = grown
            if not changed:
                break
        painted = [c for c in rgb if c is not None]
        if painted:
            avg = tuple(sum(c[k] for c in painted) / len(painted) for k in range(3))
        else:
            avg = (1.0, 1.0, 1.0)
        return [c if c is not None else avg for c in rgb]

    def to_bytes(self):
        rgb = self._bleed()
        out = bytearray(self.w * self.h * 4)
        for i, c in enumerate(rgb):
            a = max(0.0, min(1.0, self.px[i * 4 + 3]))
            out[i * 4] = max(0, min(255, int(round(c[0] * 255))))
            out[i * 4 + 1] = max(0, min(255, int(round(c[1] * 255))))
            out[i * 4 + 2] = max(0, min(255, int(round(c[2] * 255))))
            out[i * 4 + 3] = int(round(a * 255))
        return out

    def save(self, path):
        png.write_png(path, self.w, self.h, self.to_bytes())
