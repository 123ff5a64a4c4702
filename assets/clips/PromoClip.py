"""The menu's promotional clip: an ad for "Penguin Dash!", another game of ours.

146 x 260 content units, 8 seconds at 12 frames a second. The menu starts it at its 2-second mark and plays it
once, so the clip opens on the game in action and ends on the title card, which stays on screen:
  0.0 - 2.0 s  the title drops in (seen only from the start)
  2.0 - 6.0 s  a penguin slides down a snowy slope, snapping up fish and hopping over a snowman
  6.0 - 8.0 s  the title card: the penguin waves, the Play button pulses
"""
import math
import random

from cartoon import (GOLD, HOLLY, OUTLINE, PINE, NIGHT, circle, ellipse, fmt, gloss, group, outlined, path,
                     pine_tree_d, polygon_d, rect, rounded_rect_d, smooth_d, sparkle, star_d, text)

WIDTH, HEIGHT = 146, 260
FPS = 12
SECONDS = 8.0

SLOPE = math.radians(24)
U = (math.cos(SLOPE), math.sin(SLOPE))      # down the slope
N = (math.sin(SLOPE), -math.cos(SLOPE))     # up, away from the snow
ANCHOR = (52, 150)                          # where the penguin stays on screen while the world rushes past
SPEED = 70.0                                # units a second along the slope
TREES = [40 + 55 * i + (17 if i % 2 else 0) for i in range(10)]
FISH = [150, 185, 220, 330, 365]
SNOWMAN = 275


def ease_out_back(x):
    x = min(max(x, 0.0), 1.0)
    c = 1.70158
    return 1 + (c + 1) * (x - 1) ** 3 + c * (x - 1) ** 2


def smoothstep(a, b, x):
    x = min(max((x - a) / (b - a), 0.0), 1.0)
    return x * x * (3 - 2 * x)


def to_screen(s, h, sp):
    k = s - sp
    return ANCHOR[0] + k * U[0] + h * N[0], ANCHOR[1] + k * U[1] + h * N[1]


# --- Characters -------------------------------------------------------------------------------------------------

def fish(doc, x, y, size, angle=0):
    body = doc.linear([(0, "#ffd27a"), (1, "#f07a1c")], x1=0, y1=0, x2=0, y2=1)
    s = size / 10
    return group(
        path(f"M{fmt(-9 * s)} 0 L{fmt(-14 * s)} {fmt(-5 * s)} L{fmt(-14 * s)} {fmt(5 * s)} Z", fill="#f07a1c",
             **outlined({}, 1.1)),
        ellipse(0, 0, 10 * s, 5.5 * s, fill=body, **outlined({}, 1.2)),
        circle(5 * s, -1.2 * s, 1.3 * s, fill=OUTLINE),
        path(f"M{fmt(-2 * s)} {fmt(-4.5 * s)} Q0 {fmt(-1 * s)} {fmt(-2 * s)} {fmt(4.5 * s)}", fill="none",
             stroke="#c85a10", stroke_width=0.8),
        transform=f"translate({fmt(x)} {fmt(y)}) rotate({fmt(angle)})")


def penguin_sliding(doc, x, y, angle, t):
    """Side view, on its belly, head first; (x, y) is the middle of its belly."""
    body = doc.linear([(0, "#43577a"), (1, "#1a2438")], x1=0, y1=0, x2=0, y2=1)
    flap = math.sin(t * 18) * 6
    scarf_wave = math.sin(t * 22)
    return group(
        ellipse(-2, 9.5, 19, 2.5, fill="#000000", opacity=0.12),
        path(f"M-22 2 L-29 {fmt(-1 + flap * 0.3)} L-27 5 Z", fill="#f59a1c", **outlined({}, 1.2)),
        ellipse(-2, 0, 21, 9, fill=body, **outlined({}, 1.6)),
        path("M-20 2 Q-2 12 17 4 Q4 9 -20 2 Z", fill="#ffffff"),
        path("M-18 3.5 Q-2 10.5 16 5", fill="none", stroke="#ffffff", stroke_width=4, stroke_linecap="round"),
        circle(16, -2, 8.5, fill=body, **outlined({}, 1.6)),
        path("M12 2 Q18 6 23 1 Q21 -2 16 -1 Z", fill="#ffffff"),
        circle(18.5, -4.5, 2.6, fill="#ffffff"), circle(19.5, -4.5, 1.4, fill=OUTLINE),
        circle(14, -0.5, 1.7, fill="#f48fb1", opacity=0.8),
        path("M23 -3.5 L30.5 -1.2 L23 0.8 Z", fill="#f59a1c", **outlined({}, 1.1)),
        # the scarf, its end flying back in the wind
        path(f"M9 -8 Q6 -2 9 5 L12 5 Q10 -1 12.5 -8 Z", fill=HOLLY, **outlined({}, 1.1)),
        path(f"M9.5 -6 Q0 {fmt(-11 + scarf_wave * 2)} -9 {fmt(-9 - scarf_wave * 3)} "
             f"L-8 {fmt(-5 - scarf_wave * 3)} Q0 {fmt(-6 + scarf_wave)} 9.5 -3 Z", fill=HOLLY, **outlined({}, 1.1)),
        path(f"M2 {fmt(-8 + scarf_wave * 1.3)} L0 {fmt(-4 + scarf_wave)}", stroke="#ffffff", stroke_width=1.3),
        path(f"M-2 -8 Q-6 {fmt(-12 - flap)} -14 {fmt(-11 - flap)} Q-9 -6 -2 -5 Z", fill="#2c3a55", **outlined({}, 1.2)),
        gloss(-8, -5, 6, 2, 0.25, 0),
        transform=f"translate({fmt(x)} {fmt(y)}) rotate({fmt(angle)})")


def penguin_standing(doc, x, y, scale, wave):
    """Front view, waving; (x, y) is between its feet."""
    body = doc.radial([(0, "#5a70a0"), (0.6, "#2a3858"), (1, "#151d30")], cx=0.35, cy=0.3, r=0.8)
    belly = doc.radial([(0, "#ffffff"), (0.8, "#f3f8fc"), (1, "#cfe3ef")], cx=0.4, cy=0.35, r=0.7)
    arm = -60 - 35 * wave
    return group(
        ellipse(0, 0, 20, 4, fill="#000000", opacity=0.18),
        ellipse(-8, -1, 7, 3.5, fill="#f59a1c", **outlined({}, 1.4)),
        ellipse(8, -1, 7, 3.5, fill="#f59a1c", **outlined({}, 1.4)),
        path("M-17 -30 Q-27 -18 -22 -8 Q-17 -12 -15 -22 Z", fill="#2a3858", **outlined({}, 1.4)),
        group(path("M0 0 Q-5 -12 -1 -22 Q4 -12 4 0 Z", fill="#2a3858", **outlined({}, 1.4)),
              transform=f"translate(16 -30) rotate({fmt(arm + 60)})"),
        path(smooth_d([(0, -58), (13, -53), (19, -36), (19, -16), (12, -3), (0, -1), (-12, -3), (-19, -16),
                       (-19, -36), (-13, -53)], closed=True), fill=body, **outlined({}, 1.8)),
        path(smooth_d([(0, -44), (10, -38), (13, -22), (9, -7), (0, -4), (-9, -7), (-13, -22), (-10, -38)],
                      closed=True), fill=belly),
        ellipse(-6, -45, 4.2, 5, fill="#ffffff"), ellipse(6, -45, 4.2, 5, fill="#ffffff"),
        circle(-5.2, -44.5, 2.3, fill=OUTLINE), circle(6.8, -44.5, 2.3, fill=OUTLINE),
        circle(-4.4, -45.5, 0.8, fill="#ffffff"), circle(7.6, -45.5, 0.8, fill="#ffffff"),
        path("M-4.5 -39 L4.5 -39 L0 -33.5 Z", fill="#f59a1c", **outlined({}, 1.2)),
        circle(-11, -38, 2.4, fill="#f48fb1", opacity=0.8), circle(11, -38, 2.4, fill="#f48fb1", opacity=0.8),
        path("M-15 -32 Q0 -25 15 -32 L15 -27 Q0 -20 -15 -27 Z", fill=HOLLY, **outlined({}, 1.3)),
        path("M6 -27 L9 -12 L14 -13 L12 -27 Z", fill=HOLLY, **outlined({}, 1.3)),
        path("M-8 -29.5 L-8 -24.5 M0 -27.8 L0 -22.6 M8 -29.5 L8 -24.5", stroke="#ffffff", stroke_width=1.4),
        gloss(-9, -50, 4, 2.2, 0.35, -30),
        transform=f"translate({fmt(x)} {fmt(y)}) scale({fmt(scale)})")


def snowman(doc, x, y, scale):
    snow = doc.radial([(0, "#ffffff"), (0.7, "#f2f8fc"), (1, "#b9d9ea")], cx=0.35, cy=0.3, r=0.8)
    return group(
        circle(0, -9, 10, fill=snow, **outlined({}, 1.4)),
        circle(0, -25, 7, fill=snow, **outlined({}, 1.4)),
        circle(-2.5, -26.5, 1, fill=OUTLINE), circle(2.5, -26.5, 1, fill=OUTLINE),
        path("M0 -24.5 L6 -23.5 L0 -22.5 Z", fill="#f59a1c"),
        path("M-6 -31 L6 -31 L5 -38 L-5 -38 Z", fill="#2c2c34", **outlined({}, 1.2)),
        rect(-8, -32, 16, 2.4, fill="#2c2c34", **outlined({}, 1)),
        path("M-6 -19 Q0 -16 6 -19", stroke=HOLLY, stroke_width=3, fill="none", stroke_linecap="round"),
        transform=f"translate({fmt(x)} {fmt(y)}) scale({fmt(scale)})")


def logo(doc, cx, cy, scale, opacity=1.0):
    ice = doc.linear([(0, "#ffffff"), (0.5, "#d8f1ff"), (1, "#8fcdf0")], x1=0, y1=0, x2=0, y2=1)
    gold = doc.linear([(0, "#fff0a0"), (0.5, GOLD), (1, "#e07b1f")], x1=0, y1=0, x2=0, y2=1)
    words = []
    for word, dy, size, fill in (("Penguin", -9, 25, ice), ("Dash!", 17, 31, gold)):
        words += [text(0, dy + 2.5, size, word, fill="#000000", opacity=0.25),
                  text(0, dy, size, word, fill=fill, stroke=OUTLINE, stroke_width=4, paint_order="stroke",
                       stroke_linejoin="round")]
    return group(*words, transform=f"translate({fmt(cx)} {fmt(cy)}) scale({fmt(scale)})", opacity=opacity)


def play_button(doc, cx, cy, scale):
    body = doc.linear([(0, "#52b96c"), (0.5, "#238341"), (1, "#17602e")], x1=0, y1=0, x2=0, y2=1)
    return group(
        path(rounded_rect_d(-46, -13, 92, 30, 15), fill="#145a2a", **outlined({}, 2)),
        path(rounded_rect_d(-46, -15, 92, 28, 14), fill=body, **outlined({}, 2)),
        path(rounded_rect_d(-40, -12, 80, 9, 5), fill="#ffffff", opacity=0.3),
        text(0, 6, 15, "Play now!", fill="#ffffff", stroke=OUTLINE, stroke_width=2.4, paint_order="stroke"),
        transform=f"translate({fmt(cx)} {fmt(cy)}) scale({fmt(scale)})")


# --- Scenes -----------------------------------------------------------------------------------------------------

def sky(doc):
    fill = doc.linear([(0, "#6fc0ec"), (0.6, "#c4e8f8"), (1, "#eef9fd")], x1=0, y1=0, x2=0, y2=1)
    doc.add(rect(0, 0, WIDTH, HEIGHT, fill=fill))


PEAKS = [(0, 96), (38, 70), (80, 104), (118, 62), (160, 92), (196, 76)]   # one period of 200 units


def mountains(doc, offset):
    """Distant peaks with snow on their tops, drifting slowly past."""
    far = doc.linear([(0, "#cfe4f1"), (1, "#b3d3e6")], x1=0, y1=0, x2=0, y2=1)
    shift = -(offset % 200)
    points = [(x + shift + k * 200, y) for k in range(3) for x, y in PEAKS]
    outline = polygon_d(points[:1] + points + [(points[-1][0], 260), (points[0][0], 260)])
    caps = []
    for (x0, y0), (x1, y1), (x2, y2) in zip(points, points[1:], points[2:]):
        if y1 < y0 and y1 < y2:
            caps.append(polygon_d([(x1, y1), (x1 + (x2 - x1) * 0.3, y1 + (y2 - y1) * 0.3),
                                   (x1 + (x2 - x1) * 0.15, y1 + (y2 - y1) * 0.22), (x1, y1 + (y2 - y1) * 0.3),
                                   (x1 - (x1 - x0) * 0.15, y1 + (y0 - y1) * 0.2),
                                   (x1 - (x1 - x0) * 0.3, y1 + (y0 - y1) * 0.3)]))
    doc.add(path(outline, fill=far, stroke="#a6c8dc", stroke_width=1, stroke_linejoin="round"),
            path(" ".join(caps), fill="#ffffff"))
    hills = doc.linear([(0, "#e4f1f8"), (1, "#cfe4ef")], x1=0, y1=0, x2=0, y2=1)
    doc.add(path(f"M-10 {fmt(140 + 4 * math.sin(offset / 40))} Q40 120 90 136 T190 130 L190 260 L-10 260 Z",
                 fill=hills))


def slope_scene(doc, t):
    sp = SPEED * t
    sky(doc)
    mountains(doc, sp * 0.25)
    # the slope: everything below the line through the penguin's belly
    a, b = to_screen(sp - 200, 0, sp), to_screen(sp + 300, 0, sp)
    snow = doc.linear([(0, "#ffffff"), (1, "#d6ecf6")], x1=0, y1=0, x2=0.3, y2=1)
    doc.add(path(polygon_d([a, b, (b[0], 400), (a[0], 400)]), fill=snow),
            path(f"M{fmt(a[0])} {fmt(a[1])} L{fmt(b[0])} {fmt(b[1])}", stroke="#a9cfe0", stroke_width=1.5))
    # ski tracks behind the penguin
    for h, width in ((-3, 1), (-5, 0.8)):
        p, q = to_screen(sp - 200, h, sp), to_screen(sp - 14, h, sp)
        doc.add(path(f"M{fmt(p[0])} {fmt(p[1])} L{fmt(q[0])} {fmt(q[1])}", stroke="#b9dcea", stroke_width=width))
    # trees standing on the slope
    for s in TREES:
        x, y = to_screen(s, 0, sp)
        if -30 < x < WIDTH + 30:
            doc.add(tree(doc, x, y + 1, 34 + (s % 3) * 5))
    # the snowman to hop over
    x, y = to_screen(SNOWMAN, 0, sp)
    doc.add(snowman(doc, x, y + 1, 0.95))
    # fish: they hover over the slope until the penguin snaps them up
    caught = 0
    for s in FISH:
        if sp >= s - 6:
            caught += 1
            age = (sp - (s - 6)) / SPEED
            if age < 0.5:
                x, y = ANCHOR
                doc.add(group(*[sparkle(x + 14 * math.cos(k * 1.26) * (0.4 + age * 2),
                                        y - 18 + 14 * math.sin(k * 1.26) * (0.4 + age * 2), 3.2, fill=GOLD)
                                for k in range(5)], opacity=1 - age * 2),
                        text(x + 4, y - 26 - age * 30, 13, "+1", fill="#ffffff", stroke=OUTLINE, stroke_width=2.2,
                             paint_order="stroke", opacity=1 - age * 1.6))
            continue
        x, y = to_screen(s, 13 + 2 * math.sin(t * 6 + s), sp)
        doc.add(fish(doc, x, y, 9, angle=math.degrees(SLOPE) + 10 * math.sin(t * 8 + s)))
    # the penguin, hopping over the snowman
    hop = 0.0
    if SNOWMAN - 45 < sp < SNOWMAN + 25:
        u = (sp - (SNOWMAN - 45)) / 70
        hop = 48 * 4 * u * (1 - u)
    px, py = ANCHOR[0] + hop * N[0], ANCHOR[1] + hop * N[1]
    for k in range(3):
        streak = to_screen(sp - 30 - k * 9, 4 + k * 6 + hop, sp)
        doc.add(path(f"M{fmt(streak[0])} {fmt(streak[1])} l{fmt(-16 * U[0])} {fmt(-16 * U[1])}", stroke="#ffffff",
                     stroke_width=2, stroke_linecap="round", opacity=0.8))
    tilt = math.degrees(SLOPE) - (12 * math.sin(math.pi * min(1, hop / 48)) if hop else 0)
    doc.add(penguin_sliding(doc, px - 8 * N[0], py - 8 * N[1], tilt, t))
    # the ad's own little score and logo
    doc.add(group(rect(0, 0, WIDTH, 30, fill="#1d3557", opacity=0.35)),
            fish(doc, 16, 15, 8),
            text(30, 20.5, 14, f"x {caught}", fill="#ffffff", anchor="start", stroke=OUTLINE, stroke_width=2.2,
                 paint_order="stroke"),
            logo(doc, 110, 13, 0.42))


def tree(doc, x, y, h):
    fill = doc.linear([(0, "#4cb464"), (0.5, "#238341"), (1, "#145a2a")], x1=0, y1=0, x2=1, y2=1)
    return group(rect(x - 2.5, y - 7, 5, 8, fill="#6b3f22", **outlined({}, 1.2)),
                 path(pine_tree_d(x, y - 5, h), fill=fill, **outlined({}, 1.4)),
                 path(f"M{fmt(x - h * 0.12)} {fmt(y - h * 0.82)} Q{fmt(x)} {fmt(y - h * 0.78)} "
                      f"{fmt(x + h * 0.12)} {fmt(y - h * 0.82)} L{fmt(x)} {fmt(y - h - 4)} Z", fill="#ffffff"))


def intro_scene(doc, t):
    sky(doc)
    mountains(doc, 0)
    snow = doc.linear([(0, "#ffffff"), (1, "#d6ecf6")], x1=0, y1=0, x2=0, y2=1)
    doc.add(path("M-10 200 Q70 180 160 196 L160 270 L-10 270 Z", fill=snow))
    drop = ease_out_back(t / 0.9)
    doc.add(logo(doc, 73, -60 + 150 * drop, 1.05))
    rise = ease_out_back((t - 0.7) / 0.7)
    doc.add(penguin_standing(doc, 73, 300 - 95 * rise, 1.0, math.sin(t * 9)))


def end_card(doc, t):
    bg = doc.linear([(0, "#3e6aa8"), (1, NIGHT)], x1=0, y1=0, x2=0, y2=1)
    glow = doc.radial([(0, "#ffffff", 0.35), (1, "#ffffff", 0)], cx=0.5, cy=0.45, r=0.5)
    doc.add(rect(0, 0, WIDTH, HEIGHT, fill=bg), rect(-40, 40, 226, 200, fill=glow))
    rng = random.Random(7)
    for _ in range(16):
        x, y = rng.uniform(5, 141), rng.uniform(5, 255)
        doc.add(sparkle(x, y, rng.uniform(1.5, 3.2), fill="#ffffff",
                        opacity=0.4 + 0.4 * math.sin(t * 5 + x)))
    snow = doc.linear([(0, "#ffffff"), (1, "#cfe6f2")], x1=0, y1=0, x2=0, y2=1)
    doc.add(path("M-10 206 Q73 192 156 206 L156 270 L-10 270 Z", fill=snow))
    pop = ease_out_back(t / 0.5)
    doc.add(logo(doc, 73, 58, 1.05 * pop))
    doc.add(penguin_standing(doc, 73, 200, 1.25 * ease_out_back((t - 0.15) / 0.5), math.sin(t * 8)))
    for k, (fx, fy) in enumerate(((22, 150), (124, 140), (112, 184))):
        doc.add(fish(doc, fx, fy + 3 * math.sin(t * 4 + k), 8, angle=-15 + 30 * k))
    pulse = 1 + 0.06 * math.sin(t * 9) if t > 0.6 else ease_out_back((t - 0.3) / 0.3)
    doc.add(play_button(doc, 73, 232, pulse))


def frame(t, doc):
    # the menu starts the clip at 2 s, so by then the slope is in full view
    if t < 1.7:
        intro_scene(doc, t)
        if t > 1.4:
            doc.add(rect(0, 0, WIDTH, HEIGHT, fill="#ffffff", opacity=smoothstep(1.4, 1.7, t)))
    elif t < 6.0:
        slope_scene(doc, t - 1.7)
        if t < 1.95:
            doc.add(rect(0, 0, WIDTH, HEIGHT, fill="#ffffff", opacity=1 - smoothstep(1.7, 1.95, t)))
        if t > 5.7:
            doc.add(rect(0, 0, WIDTH, HEIGHT, fill="#ffffff", opacity=smoothstep(5.7, 6.0, t)))
    else:
        end_card(doc, t - 6.0)
        if t < 6.3:
            doc.add(rect(0, 0, WIDTH, HEIGHT, fill="#ffffff", opacity=1 - smoothstep(6.0, 6.3, t)))
