"""The rewarded video: a five-second ad, full screen, for our Halloween edition.

480 x 320 content units, 5 seconds at 12 frames a second:
  0.0 - 1.4 s  bats flutter past the moon; a jack-o'-lantern bounces in
  1.0 - 2.6 s  the title pops up: "The Zorbic Test: Halloween!"
  2.4 - 5.0 s  a friendly ghost asks its trick question; "Out now!" pulses
"""
import math
import random

from cartoon import (GOLD, OUTLINE, circle, ellipse, fmt, gloss, group, outlined, path, polygon_d, rect,
                     rounded_rect_d, smooth_d, sparkle, star_d, text)

WIDTH, HEIGHT = 480, 320
FPS = 12
SECONDS = 5.0


def clamp(x):
    return min(max(x, 0.0), 1.0)


def ease_out_back(x):
    x = clamp(x)
    c = 1.70158
    return 1 + (c + 1) * (x - 1) ** 3 + c * (x - 1) ** 2


def ease_out_bounce(x):
    x = clamp(x)
    n, d = 7.5625, 2.75
    if x < 1 / d:
        return n * x * x
    if x < 2 / d:
        x -= 1.5 / d
        return n * x * x + 0.75
    if x < 2.5 / d:
        x -= 2.25 / d
        return n * x * x + 0.9375
    x -= 2.625 / d
    return n * x * x + 0.984375


def night(doc, t):
    sky = doc.linear([(0, "#1e1240"), (0.6, "#4a2a78"), (1, "#7a4a9a")], x1=0, y1=0, x2=0, y2=1)
    moon = doc.radial([(0, "#fffbe0"), (0.7, "#ffe9a0"), (1, "#f2c45a")], cx=0.4, cy=0.35, r=0.7)
    halo = doc.radial([(0, "#fff3c0", 0.5), (1, "#fff3c0", 0)], cx=0.5, cy=0.5, r=0.5)
    doc.add(rect(0, 0, WIDTH, HEIGHT, fill=sky))
    rng = random.Random(31)
    for _ in range(40):
        x, y = rng.uniform(0, 480), rng.uniform(0, 180)
        doc.add(circle(x, y, rng.uniform(0.6, 1.4), fill="#ffffff", opacity=0.5 + 0.4 * math.sin(t * 4 + x)))
    doc.add(rect(320, -80, 220, 220, fill=halo),
            circle(430, 48, 36, fill=moon, stroke="#e0a94a", stroke_width=2),
            circle(416, 38, 6, fill="#f2d37a", opacity=0.6), circle(443, 62, 8, fill="#f2d37a", opacity=0.5),
            circle(447, 32, 3.5, fill="#f2d37a", opacity=0.5))
    hills = doc.linear([(0, "#3a2060"), (1, "#24123e")], x1=0, y1=0, x2=0, y2=1)
    near = doc.linear([(0, "#2a1648"), (1, "#160a28")], x1=0, y1=0, x2=0, y2=1)
    doc.add(path("M-10 250 Q80 215 170 240 T360 230 T500 236 L500 330 L-10 330 Z", fill=hills),
            path("M-10 282 Q120 262 250 280 T500 274 L500 330 L-10 330 Z", fill=near))
    # a bare, crooked tree on the right
    doc.add(path("M446 276 Q440 230 452 200 Q436 186 420 190 M450 214 Q470 196 478 182 M449 236 Q428 226 414 232 "
                 "M452 200 Q458 176 450 160", fill="none", stroke="#160a28", stroke_width=7, stroke_linecap="round"))
    # drifting mist
    mist = doc.blur(6)
    for k in range(3):
        x = (t * 18 + k * 170) % 640 - 80
        doc.add(ellipse(x, 262 + k * 9, 90, 8, fill="#c9b8f0", opacity=0.22, filter=mist))


def bat(x, y, size, t, phase):
    flap = math.sin(t * 16 + phase)
    wing = 10 * flap
    s = size / 20
    return group(
        path(f"M0 0 Q-8 {fmt(-6 - wing)} -20 {fmt(-4 - wing)} Q-16 0 -18 4 Q-12 2 -9 6 Q-5 2 0 4 "
             f"Q5 2 9 6 Q12 2 18 4 Q16 0 20 {fmt(-4 - wing)} Q8 {fmt(-6 - wing)} 0 0 Z", fill="#120818"),
        ellipse(0, 2, 4.5, 5.5, fill="#120818"),
        path("M-3 -2 L-4 -7 L-1 -3 Z M3 -2 L4 -7 L1 -3 Z", fill="#120818"),
        circle(-1.6, 1, 0.9, fill="#ffcf40"), circle(1.6, 1, 0.9, fill="#ffcf40"),
        transform=f"translate({fmt(x)} {fmt(y)}) scale({fmt(s)})")


def jack_o_lantern(doc, x, y, size, glow):
    pumpkin = doc.radial([(0, "#ffc170"), (0.5, "#f28a1c"), (1, "#a8480a")], cx=0.35, cy=0.3, r=0.8)
    light = doc.radial([(0, "#fff2a0"), (1, "#ffb020")], cx=0.5, cy=0.5, r=0.6)
    halo = doc.radial([(0, "#ffb347", 0.45), (1, "#ffb347", 0)], cx=0.5, cy=0.5, r=0.5)
    s = size / 100
    face_opacity = 0.75 + 0.25 * glow
    return group(
        rect(-110, -100, 220, 200, fill=halo, opacity=0.5 + 0.5 * glow),
        path("M-2 -44 Q0 -62 12 -66", fill="none", stroke="#3f7a2a", stroke_width=8, stroke_linecap="round",
             **{"stroke-linejoin": "round"}),
        path(smooth_d([(0, -44), (30, -48), (50, -28), (50, 10), (32, 38), (0, 42), (-32, 38), (-50, 10),
                       (-50, -28), (-30, -48)], closed=True), fill=pumpkin, **outlined({}, 3)),
        path("M0 -43 Q-14 0 0 41 M0 -43 Q14 0 0 41 M-22 -44 Q-40 0 -20 39 M22 -44 Q40 0 20 39", fill="none",
             stroke="#b4520a", stroke_width=2, opacity=0.75),
        group(path(polygon_d([(-28, -16), (-10, -18), (-18, -2)]), fill=light),
              path(polygon_d([(28, -16), (10, -18), (18, -2)]), fill=light),
              path("M-30 8 Q0 34 30 8 L24 10 L19 18 L12 12 L5 20 L-2 13 L-9 20 L-15 12 L-21 18 L-25 10 Z",
                   fill=light), opacity=face_opacity),
        gloss(-28, -30, 9, 5, 0.45, -35),
        transform=f"translate({fmt(x)} {fmt(y)}) scale({fmt(s)})")


def ghost(doc, x, y, size, t):
    body = doc.radial([(0, "#ffffff"), (0.7, "#f3f0ff"), (1, "#c9c0ea")], cx=0.4, cy=0.3, r=0.8)
    s = size / 100
    wob = math.sin(t * 7) * 3
    return group(
        ellipse(0, 62, 34, 6, fill="#000000", opacity=0.2),
        path(f"M-38 40 Q-40 -50 0 -50 Q40 -50 38 40 Q30 {fmt(48 + wob)} 24 40 Q16 {fmt(50 - wob)} 8 40 "
             f"Q0 {fmt(50 + wob)} -8 40 Q-16 {fmt(50 - wob)} -24 40 Q-30 {fmt(48 + wob)} -38 40 Z",
             fill=body, **outlined({}, 3)),
        ellipse(-13, -14, 6, 8, fill=OUTLINE), ellipse(13, -14, 6, 8, fill=OUTLINE),
        circle(-11, -17, 2.2, fill="#ffffff"), circle(15, -17, 2.2, fill="#ffffff"),
        ellipse(0, 4, 7, 6, fill=OUTLINE), circle(-22, -1, 5, fill="#f48fb1", opacity=0.6),
        circle(22, -1, 5, fill="#f48fb1", opacity=0.6),
        gloss(-20, -34, 9, 5, 0.6, -30),
        transform=f"translate({fmt(x)} {fmt(y + math.sin(t * 3) * 5)}) scale({fmt(s)})")


def title(doc, t):
    orange = doc.linear([(0, "#ffe08a"), (0.5, "#ff9a2a"), (1, "#d4500a")], x1=0, y1=0, x2=0, y2=1)
    parts = []
    top = ease_out_back((t - 1.0) / 0.4)
    parts.append(group(text(0, 2.5, 26, "The Zorbic Test:", fill="#000000", opacity=0.3),
                       text(0, 0, 26, "The Zorbic Test:", fill="#ffffff", stroke=OUTLINE, stroke_width=4,
                            paint_order="stroke", stroke_linejoin="round"),
                       transform=f"translate(290 72) scale({fmt(top)})"))
    word = "Halloween!"
    widths = [0.62 if c in "Hw" else 0.5 if c in "aoen" else 0.3 for c in word]
    x = 290 - sum(widths) * 56 / 2
    for i, c in enumerate(word):
        pop = ease_out_back((t - 1.3 - i * 0.08) / 0.35)
        cx = x + widths[i] * 56 / 2
        parts.append(group(text(0, 3, 56, c, fill="#000000", opacity=0.3),
                           text(0, 0, 56, c, fill=orange, stroke=OUTLINE, stroke_width=5, paint_order="stroke",
                                stroke_linejoin="round"),
                           transform=f"translate({fmt(cx)} 126) scale({fmt(pop)}) rotate({fmt((1 - pop) * 20)})"))
        x += widths[i] * 56
    return parts


def frame(t, doc):
    night(doc, t)
    for k, (y, phase, speed) in enumerate(((70, 0.0, 190), (110, 1.3, 160), (52, 2.2, 230))):
        x = -40 + (t * speed + k * 120) % 620
        doc.add(bat(x, y + 10 * math.sin(t * 3 + k), 22 + 4 * k, t, phase))
    # the jack-o'-lantern bounces in from the left and glows
    land = ease_out_bounce(t / 1.2)
    jx = -60 + 165 * clamp(t / 1.0)
    doc.add(jack_o_lantern(doc, jx, -40 + 272 * land, 92, 0.5 + 0.5 * math.sin(t * 10)))
    for part in title(doc, t):
        doc.add(part)
    # the ghost drifts in and asks its question
    if t > 2.3:
        arrive = ease_out_back((t - 2.3) / 0.6)
        doc.add(ghost(doc, 570 - 165 * arrive, 236, 62, t))
        bubble = ease_out_back((t - 2.8) / 0.35)
        doc.add(group(path(rounded_rect_d(-34, -24, 68, 44, 18) + " M-6 19 L-14 34 L8 19 Z", fill="#ffffff",
                           **outlined({}, 2.5)),
                      text(0, 12, 38, "?", fill="#8a4ad0", stroke=OUTLINE, stroke_width=2, paint_order="stroke"),
                      transform=f"translate(446 168) scale({fmt(bubble * 0.85)})"))
    if t > 2.9:
        show = ease_out_back((t - 2.9) / 0.4)
        pulse = 1 + 0.05 * math.sin((t - 2.9) * 10)
        doc.add(group(text(0, 0, 18, "45 spooky trick questions", fill="#f3eaff", stroke=OUTLINE, stroke_width=3,
                           paint_order="stroke"), transform=f"translate(290 166) scale({fmt(show)})"))
        badge = doc.linear([(0, "#52b96c"), (0.5, "#238341"), (1, "#17602e")], x1=0, y1=0, x2=0, y2=1)
        doc.add(group(path(rounded_rect_d(-62, -17, 124, 38, 19), fill="#145a2a", **outlined({}, 2.5)),
                      path(rounded_rect_d(-62, -20, 124, 36, 18), fill=badge, **outlined({}, 2.5)),
                      path(rounded_rect_d(-54, -16, 108, 11, 5), fill="#ffffff", opacity=0.3),
                      text(0, 7, 22, "Out now!", fill="#ffffff", stroke=OUTLINE, stroke_width=3, paint_order="stroke"),
                      transform=f"translate(290 214) scale({fmt(show * pulse)})"))
        for k, (sx, sy) in enumerate(((212, 202), (368, 198), (226, 230), (354, 232))):
            doc.add(sparkle(sx, sy, 5 + 2 * math.sin(t * 8 + k), fill=GOLD))
