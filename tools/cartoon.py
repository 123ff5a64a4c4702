"""Drawing kit for the game's flat cartoon art: palette, outline, gradients and the shapes many pictures share.

Everything is plain SVG text. One light from the top left: gradients run light at the top left to a soft shade at
the bottom right, highlights sit top left, and every object wears the warm dark outline.
"""
import math

OUTLINE = "#3b2618"
HOLLY = "#c8102e"
PINE = "#1f7a3a"
GOLD = "#f2b632"
SNOW = "#f7fbff"
ICE = "#d0eef0"
COCOA = "#6b3f22"
PINK = "#f48fb1"
NIGHT = "#1d3557"
FONT = "Yusei Magic"


def fmt(v):
    """Numbers as short as they can be written."""
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    return str(v)


def attrs(**kw):
    out = []
    for key, value in kw.items():
        if value is None:
            continue
        key = key.rstrip("_").replace("_", "-")
        out.append(f'{key}="{fmt(value)}"')
    return " ".join(out)


class Doc:
    """One SVG document: a viewBox in content units, gradient definitions with unique ids, and a body."""

    def __init__(self, width, height, title, source="tools/draw-shared-art"):
        self.width, self.height, self.title, self.source = width, height, title, source
        self.defs, self.body, self._ids = [], [], {}

    def uid(self, stem):
        n = self._ids.get(stem, 0) + 1
        self._ids[stem] = n
        return stem if n == 1 else f"{stem}{n}"

    def linear(self, stops, x1=0.15, y1=0.0, x2=0.85, y2=1.0, stem="lg", units=None, **extra):
        gid = self.uid(stem)
        self.defs.append(f'<linearGradient id="{gid}" {attrs(x1=x1, y1=y1, x2=x2, y2=y2, gradientUnits=units, **extra)}>'
                         + stop_list(stops) + "</linearGradient>")
        return f"url(#{gid})"

    def radial(self, stops, cx=0.35, cy=0.3, r=0.75, fx=None, fy=None, stem="rg", units=None, **extra):
        gid = self.uid(stem)
        self.defs.append(f'<radialGradient id="{gid}" {attrs(cx=cx, cy=cy, r=r, fx=fx, fy=fy, gradientUnits=units, **extra)}>'
                         + stop_list(stops) + "</radialGradient>")
        return f"url(#{gid})"

    def blur(self, amount, stem="soft"):
        fid = self.uid(stem)
        self.defs.append(f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
                         f'<feGaussianBlur stdDeviation="{fmt(amount)}"/></filter>')
        return f"url(#{fid})"

    def clip(self, shape, stem="clip"):
        cid = self.uid(stem)
        self.defs.append(f'<clipPath id="{cid}">{shape}</clipPath>')
        return f"url(#{cid})"

    def add(self, *parts):
        self.body.extend(parts)
        return self

    def svg(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {fmt(self.width)} {fmt(self.height)}" '
                f'width="{fmt(self.width)}" height="{fmt(self.height)}">\n'
                f"<title>{self.title}</title>\n<!-- Drawn by {self.source}; edit it there. -->\n")
        defs = "<defs>\n" + "\n".join(self.defs) + "\n</defs>\n" if self.defs else ""
        return head + defs + "\n".join(self.body) + "\n</svg>\n"


def stop_list(stops):
    out = []
    for stop in stops:
        offset, color = stop[0], stop[1]
        opacity = stop[2] if len(stop) > 2 else None
        out.append(f'<stop {attrs(offset=offset, stop_color=color, stop_opacity=opacity)}/>')
    return "".join(out)


def tag(name, content=None, **kw):
    if content is None:
        return f"<{name} {attrs(**kw)}/>"
    return f"<{name} {attrs(**kw)}>{content}</{name}>"


def group(*parts, **kw):
    return f"<g {attrs(**kw)}>" + "".join(parts) + "</g>"


def path(d, **kw):
    return tag("path", d=d, **kw)


def outlined(kw, width):
    kw.setdefault("stroke", OUTLINE)
    kw.setdefault("stroke_width", width)
    kw.setdefault("stroke_linejoin", "round")
    kw.setdefault("stroke_linecap", "round")
    return kw


def text(x, y, size, content, fill="#ffffff", anchor="middle", **kw):
    return tag("text", content, x=x, y=y, font_family=FONT, font_size=size, fill=fill, text_anchor=anchor, **kw)


# --- Paths -------------------------------------------------------------------------------------------------------

def pts(points):
    return " ".join(f"{fmt(float(x))} {fmt(float(y))}" for x, y in points)


def polygon_d(points):
    return "M" + " L".join(f"{fmt(float(x))} {fmt(float(y))}" for x, y in points) + " Z"


def smooth_d(points, closed=False, tension=1.0):
    """A smooth curve through the points (Catmull-Rom turned into cubic Beziers)."""
    p = list(points)
    n = len(p)
    if closed:
        get = lambda i: p[i % n]
        segments = range(n)
    else:
        get = lambda i: p[max(0, min(n - 1, i))]
        segments = range(n - 1)
    d = f"M{fmt(float(p[0][0]))} {fmt(float(p[0][1]))}"
    for i in segments:
        p0, p1, p2, p3 = get(i - 1), get(i), get(i + 1), get(i + 2)
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * tension, p1[1] + (p2[1] - p0[1]) / 6 * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * tension, p2[1] - (p3[1] - p1[1]) / 6 * tension)
        d += f" C{pts([c1, c2, p2])}"
    return d + (" Z" if closed else "")


def rounded_rect_d(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return (f"M{fmt(x + r)} {fmt(y)} H{fmt(x + w - r)} A{fmt(r)} {fmt(r)} 0 0 1 {fmt(x + w)} {fmt(y + r)} "
            f"V{fmt(y + h - r)} A{fmt(r)} {fmt(r)} 0 0 1 {fmt(x + w - r)} {fmt(y + h)} H{fmt(x + r)} "
            f"A{fmt(r)} {fmt(r)} 0 0 1 {fmt(x)} {fmt(y + h - r)} V{fmt(y + r)} A{fmt(r)} {fmt(r)} 0 0 1 {fmt(x + r)} {fmt(y)} Z")


def star_points(cx, cy, outer, inner, n=5, rotation=-90):
    out = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rotation + i * 180 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def star_d(cx, cy, outer, inner=None, n=5, rotation=-90, round_=0.0):
    inner = outer * 0.45 if inner is None else inner
    p = star_points(cx, cy, outer, inner, n, rotation)
    if not round_:
        return polygon_d(p)
    return smooth_d(p, closed=True, tension=round_)


def heart_d(cx, cy, w, h):
    """A plump heart, its box w x h centred on (cx, cy)."""
    x0, y0 = cx - w / 2, cy - h / 2
    X = lambda u: fmt(x0 + u * w)
    Y = lambda v: fmt(y0 + v * h)
    return (f"M{X(0.5)} {Y(0.22)} "
            f"C{X(0.42)} {Y(0.02)} {X(0.06)} {Y(-0.04)} {X(0.02)} {Y(0.3)} "
            f"C{X(-0.01)} {Y(0.55)} {X(0.25)} {Y(0.72)} {X(0.5)} {Y(1.0)} "
            f"C{X(0.75)} {Y(0.72)} {X(1.01)} {Y(0.55)} {X(0.98)} {Y(0.3)} "
            f"C{X(0.94)} {Y(-0.04)} {X(0.58)} {Y(0.02)} {X(0.5)} {Y(0.22)} Z")


def circle(cx, cy, r, **kw):
    return tag("circle", cx=cx, cy=cy, r=r, **kw)


def ellipse(cx, cy, rx, ry, **kw):
    return tag("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **kw)


def rect(x, y, w, h, rx=None, **kw):
    return tag("rect", x=x, y=y, width=w, height=h, rx=rx, **kw)


# --- Pieces many pictures share ----------------------------------------------------------------------------------

def gloss(cx, cy, rx, ry, opacity=0.55, rotate=-20):
    """The soft white shine where the light from the top left hits a round surface."""
    return ellipse(cx, cy, rx, ry, fill="#ffffff", opacity=opacity,
                   transform=f"rotate({fmt(rotate)} {fmt(cx)} {fmt(cy)})")


def sparkle(cx, cy, r, fill="#ffffff", opacity=1.0):
    """A four-pointed twinkle."""
    return path(star_d(cx, cy, r, r * 0.28, n=4, rotation=-90), fill=fill, opacity=opacity)


def snowflake(cx, cy, r, stroke="#ffffff", width=None, opacity=1.0):
    width = width or max(0.6, r * 0.16)
    parts = []
    for i in range(6):
        a = math.radians(i * 60 - 90)
        ex, ey = cx + r * math.cos(a), cy + r * math.sin(a)
        parts.append(f"M{fmt(cx)} {fmt(cy)} L{fmt(ex)} {fmt(ey)}")
        for side in (-1, 1):
            bx, by = cx + 0.55 * r * math.cos(a), cy + 0.55 * r * math.sin(a)
            b = a + side * math.radians(40)
            parts.append(f"M{fmt(bx)} {fmt(by)} L{fmt(bx + 0.32 * r * math.cos(b))} {fmt(by + 0.32 * r * math.sin(b))}")
    return path(" ".join(parts), fill="none", stroke=stroke, stroke_width=width, stroke_linecap="round",
                opacity=opacity)


def holly_leaf_d(x, y, length, angle):
    """A holly leaf from its stem at (x, y), pointing along angle (degrees): spiky, its edges scalloped between
    the spikes."""
    a = math.radians(angle)
    ca, sa = math.cos(a), math.sin(a)

    def place(u, v):
        px, py = u * length, v * length
        return (x + px * ca - py * sa, y + px * sa + py * ca)

    def half_width(u):
        return 0.27 * math.sin(math.pi * min(max(u, 0.0), 1.0)) ** 0.75

    spikes = [0.16, 0.4, 0.64, 0.86]
    d = "M" + pts([place(0, 0)])
    for side in (1, -1):
        order = spikes if side == 1 else list(reversed(spikes))
        stops = [0.0] + order + [1.0] if side == 1 else [1.0] + order + [0.0]
        for u0, u1 in zip(stops, stops[1:]):
            tip = place(u1, side * half_width(u1) * 1.08) if 0 < u1 < 1 else place(u1, 0)
            mid = (u0 + u1) / 2
            control = place(mid, side * half_width(mid) * 0.55)
            d += f" Q{pts([control, tip])}"
    return d + " Z"


def holly_sprig(doc, x, y, size, angle=0, width=None):
    """Two holly leaves and three berries, centred on (x, y)."""
    width = width or max(1.0, size * 0.06)
    leaf = doc.linear([(0, "#4cb464"), (0.5, "#238341"), (1, "#145a2a")])
    berry = doc.radial([(0, "#ff6b6b"), (0.5, HOLLY), (1, "#7d0a1b")], cx=0.35, cy=0.3, r=0.7)
    a = angle
    parts = [
        path(holly_leaf_d(x, y, size, a - 160), fill=leaf, **outlined({}, width)),
        path(holly_leaf_d(x, y, size, a - 20), fill=leaf, **outlined({}, width)),
    ]
    vein = lambda ang: (f"M{fmt(x)} {fmt(y)} L{fmt(x + size * 0.8 * math.cos(math.radians(ang)))} "
                        f"{fmt(y + size * 0.8 * math.sin(math.radians(ang)))}")
    parts.append(path(vein(a - 160) + " " + vein(a - 20), fill="none", stroke="#145a2a", stroke_width=width * 0.7,
                      stroke_linecap="round", opacity=0.7))
    r = size * 0.19
    for dx, dy in ((-r * 0.95, r * 0.35), (r * 0.95, r * 0.35), (0, -r * 0.55)):
        parts.append(circle(x + dx, y + dy, r, fill=berry, **outlined({}, width)))
        parts.append(circle(x + dx - r * 0.35, y + dy - r * 0.35, r * 0.28, fill="#ffffff", opacity=0.8))
    return group(*parts)


def snow_cap_d(x0, x1, top, bottom, drips, bumps=6, seed=0):
    """Snow lying along a top edge, from x0 to x1: a lumpy top at about `top`, an underside at `bottom`, and
    drips (centre as a fraction of the span, length) hanging from the underside."""
    import random
    rng = random.Random(seed)
    span = x1 - x0
    h = bottom - top
    d = f"M{fmt(x0)} {fmt(bottom - h * 0.1)} C{fmt(x0 - h * 0.25)} {fmt(top + h * 0.6)} {fmt(x0)} {fmt(top + h * 0.1)} " \
        f"{fmt(x0 + h * 0.6)} {fmt(top + h * 0.1)}"
    xs = [x0 + h * 0.6 + (span - h * 1.2) * i / bumps for i in range(bumps + 1)]
    for a, b in zip(xs, xs[1:]):
        lift = h * rng.uniform(0.22, 0.42)
        d += f" Q{fmt((a + b) / 2)} {fmt(top + h * 0.1 - lift * 2)} {fmt(b)} {fmt(top + h * 0.1)}"
    d += f" C{fmt(x1)} {fmt(top + h * 0.1)} {fmt(x1 + h * 0.25)} {fmt(top + h * 0.6)} {fmt(x1)} {fmt(bottom - h * 0.1)}"
    for u, length in sorted(drips, reverse=True):
        xc = x0 + span * u
        wd = h * 0.9
        d += (f" Q{fmt(xc + wd)} {fmt(bottom)} {fmt(xc + wd / 2)} {fmt(bottom)}"
              f" C{fmt(xc + wd / 2)} {fmt(bottom + length * 0.6)} {fmt(xc + wd * 0.42)} {fmt(bottom + length)} {fmt(xc)} {fmt(bottom + length)}"
              f" C{fmt(xc - wd * 0.42)} {fmt(bottom + length)} {fmt(xc - wd / 2)} {fmt(bottom + length * 0.6)} {fmt(xc - wd / 2)} {fmt(bottom)}")
    d += f" Q{fmt(x0 + h * 0.3)} {fmt(bottom)} {fmt(x0)} {fmt(bottom - h * 0.1)} Z"
    return d


def gingerbread_man(doc, cx, cy, h, wave="right", width=None, mirrored=False, extra=""):
    """A cheerful gingerbread man, centred on (cx, cy), h tall; one arm waves (`wave` = "left" or "right" as
    seen by the viewer)."""
    width = width or h * 0.035
    s = h / 100.0
    dough = doc.radial([(0, "#e0a267"), (0.55, "#c17a3e"), (1, "#8e5226")], cx=0.38, cy=0.3, r=0.8)
    def P(x, y):
        return f"{fmt(cx + x * s)} {fmt(cy + y * s)}"
    up = -1 if wave == "right" else 1
    # body: head, arms, legs as one rounded outline
    body = (f"M{P(0, -50)} C{P(14, -50)} {P(19, -40)} {P(17, -30)} "
            f"C{P(16, -24)} {P(13, -21)} {P(11, -19)} "
            f"C{P(22, -22 if up < 0 else -14)} {P(33, -32 if up < 0 else -16)} {P(40, -38 if up < 0 else -12)} "
            f"C{P(48, -42 if up < 0 else -12)} {P(52, -30 if up < 0 else 2)} {P(44, -24 if up < 0 else 2)} "
            f"C{P(36, -18 if up < 0 else 2)} {P(24, -8)} {P(17, -4)} "
            f"C{P(17, 6)} {P(19, 14)} {P(24, 26)} "
            f"C{P(30, 36)} {P(36, 42)} {P(30, 48)} "
            f"C{P(24, 53)} {P(16, 48)} {P(11, 40)} "
            f"C{P(7, 32)} {P(4, 26)} {P(0, 26)} "
            f"C{P(-4, 26)} {P(-7, 32)} {P(-11, 40)} "
            f"C{P(-16, 48)} {P(-24, 53)} {P(-30, 48)} "
            f"C{P(-36, 42)} {P(-30, 36)} {P(-24, 26)} "
            f"C{P(-19, 14)} {P(-17, 6)} {P(-17, -4)} "
            f"C{P(-24, -8)} {P(-36, -12)} {P(-42, -12)} "
            f"C{P(-52, -12)} {P(-52, 2)} {P(-42, 2)} "
            f"C{P(-34, 2)} {P(-22, -14)} {P(-11, -19)} "
            f"C{P(-13, -21)} {P(-16, -24)} {P(-17, -30)} "
            f"C{P(-19, -40)} {P(-14, -50)} {P(0, -50)} Z")
    icing = dict(fill="none", stroke="#ffffff", stroke_width=h * 0.03, stroke_linecap="round",
                 stroke_linejoin="round")
    zig = lambda x0, y0, x1, y1, n: "M" + " L".join(
        P(x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n + (2.2 if i % 2 else -2.2)) for i in range(n + 1))
    arm_r = (f"{zig(30, -33, 40, -36, 3)}" if up < 0 else f"{zig(31, -8, 41, -6, 3)}")
    parts = [
        path(body, fill=dough, **outlined({}, width)),
        # cheeks, eyes, smile
        circle(cx - 8 * s, cy - 29 * s, 3.2 * s, fill="#f48fb1", opacity=0.8),
        circle(cx + 8 * s, cy - 29 * s, 3.2 * s, fill="#f48fb1", opacity=0.8),
        circle(cx - 6 * s, cy - 36 * s, 3 * s, fill=OUTLINE), circle(cx + 6 * s, cy - 36 * s, 3 * s, fill=OUTLINE),
        circle(cx - 5 * s, cy - 37 * s, 1 * s, fill="#ffffff"), circle(cx + 7 * s, cy - 37 * s, 1 * s, fill="#ffffff"),
        path(f"M{P(-7, -27)} Q{P(0, -20)} {P(7, -27)}", fill="none", stroke=OUTLINE, stroke_width=h * 0.03,
             stroke_linecap="round"),
        # icing on the wrists and ankles, buttons down the front
        path(zig(-41, -8, -31, -8, 3) + " " + arm_r + " " + zig(-27, 40, -17, 44, 3) + " " + zig(17, 44, 27, 40, 3),
             **icing),
        circle(cx, cy - 6 * s, 3.6 * s, fill=HOLLY, **outlined({}, width * 0.8)),
        circle(cx, cy + 6 * s, 3.6 * s, fill=PINE, **outlined({}, width * 0.8)),
        circle(cx, cy + 17 * s, 3.6 * s, fill=GOLD, **outlined({}, width * 0.8)),
        gloss(cx - 7 * s, cy - 43 * s, 5 * s, 2.6 * s, 0.45),
        extra,
    ]
    g = group(*parts)
    if mirrored:
        g = group(g, transform=f"translate({fmt(2 * cx)} 0) scale(-1 1)")
    return g


def infinity_d(cx, cy, w, h):
    """A lemniscate-like infinity loop, w x h, drawn as one closed stroke path."""
    a, b = w / 2, h / 2
    points = []
    for i in range(72):
        t = 2 * math.pi * i / 72
        den = 1 + math.sin(t) ** 2
        points.append((cx + a * math.cos(t) / den, cy + b * 2 * math.sin(t) * math.cos(t) / den))
    return smooth_d(points, closed=True)


def pine_tree_d(x, y, h, tiers=3):
    """The outline of a pine tree's foliage, its base centred at (x, y), h tall: stacked tiers with drooping tips."""
    w = h * 0.34
    right, left = [], []
    for i in range(tiers):
        top = y - h + h * i / tiers * 0.85
        base = y - h + h * (i + 1) / tiers * 0.98
        half = w * (0.45 + 0.55 * (i + 1) / tiers)
        inner = half * 0.55
        right += [(x + inner, top + (base - top) * 0.45 if i else top), (x + half, base)]
        left = [(x - half, base), (x - inner, top + (base - top) * 0.45 if i else top)] + left
    d = f"M{fmt(x)} {fmt(y - h)}"
    prev = (x, y - h)
    for px, py in right:
        d += f" Q{fmt((prev[0] + px) / 2 + (py - prev[1]) * 0.12)} {fmt((prev[1] + py) / 2)} {fmt(px)} {fmt(py)}"
        prev = (px, py)
    d += f" Q{fmt(x)} {fmt(y + h * 0.05)} {fmt(left[0][0])} {fmt(left[0][1])}"
    prev = left[0]
    for px, py in left[1:] + [(x, y - h)]:
        d += f" Q{fmt((prev[0] + px) / 2 - (prev[1] - py) * 0.12)} {fmt((prev[1] + py) / 2)} {fmt(px)} {fmt(py)}"
        prev = (px, py)
    return d + " Z"
