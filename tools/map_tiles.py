#!/usr/bin/env python3
"""Draws the level map's scenery tiles (content/sprites/map_tile_*.svg).

Every tile is 1080 x 2400 and carries the same winding trail through the ten
stops of src/menu/MapTrail.h, so tiles join without a seam whatever their
order. The scenery (meadow, hills, a river with a bridge, a pond, berry
bushes, trees, flowers) keeps clear of the trail. Run it again after moving a
stop; the output is deterministic.
"""
import math
import random
from pathlib import Path

W, H = 1080, 2400
# Stops: x, and y up from the tile's bottom (keep in step with MapTrail.h).
STOPS = [(540, 330), (790, 540), (850, 790), (630, 990), (350, 1120),
         (230, 1360), (410, 1580), (690, 1720), (830, 1950), (610, 2170)]


def svg_point(stop, tile_offset=0):
    x, up = stop
    return (x, H - up - tile_offset * H)


def trail_points():
    # The trail's spline points, with two stops of each neighbouring tile so
    # the curve leaves the top exactly as the next tile's curve enters its bottom.
    pts = [svg_point(STOPS[8], -1), svg_point(STOPS[9], -1)]
    pts += [svg_point(s) for s in STOPS]
    pts += [svg_point(STOPS[0], 1), svg_point(STOPS[1], 1)]
    return pts


def spline_segments(pts):
    # Catmull-Rom through pts as cubic Beziers, from pts[1] to pts[-2].
    segs = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        segs.append((p1, c1, c2, p2))
    return segs


def bezier(seg, t):
    p1, c1, c2, p2 = seg
    u = 1 - t
    return (u ** 3 * p1[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t ** 3 * p2[0],
            u ** 3 * p1[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t ** 3 * p2[1])


SEGS = spline_segments(trail_points())
SAMPLES = [bezier(s, t / 24) for s in SEGS for t in range(25)]


def trail_d():
    p = SEGS[0][0]
    d = [f"M{p[0]:.1f} {p[1]:.1f}"]
    for _, c1, c2, p2 in SEGS:
        d.append(f"C{c1[0]:.1f} {c1[1]:.1f} {c2[0]:.1f} {c2[1]:.1f} {p2[0]:.1f} {p2[1]:.1f}")
    return " ".join(d)


def clear_of_trail(x, y, room):
    return all(math.hypot(x - px, y - py) > room for px, py in SAMPLES)


def defs(meadow_top, meadow_mid):
    return f"""  <defs>
    <linearGradient id="meadow" x1="0%" y1="0%" x2="0%" y2="100%">
      <stop offset="0%" stop-color="{meadow_top}"/>
      <stop offset="50%" stop-color="{meadow_mid}"/>
      <stop offset="100%" stop-color="{meadow_top}"/>
    </linearGradient>
    <linearGradient id="hill" x1="0%" y1="0%" x2="0%" y2="100%">
      <stop offset="0%" stop-color="#8fdc6a"/>
      <stop offset="100%" stop-color="#5fb84a"/>
    </linearGradient>
    <linearGradient id="hillFar" x1="0%" y1="0%" x2="0%" y2="100%">
      <stop offset="0%" stop-color="#b5ec8f"/>
      <stop offset="100%" stop-color="#86d26c"/>
    </linearGradient>
    <linearGradient id="water" x1="0%" y1="0%" x2="0%" y2="100%">
      <stop offset="0%" stop-color="#9fe3ff"/>
      <stop offset="100%" stop-color="#3fa4e8"/>
    </linearGradient>
    <radialGradient id="bush" cx="40%" cy="35%" r="70%">
      <stop offset="0%" stop-color="#5fcf55"/>
      <stop offset="100%" stop-color="#2a8a3a"/>
    </radialGradient>
    <radialGradient id="canopy" cx="38%" cy="32%" r="72%">
      <stop offset="0%" stop-color="#7ee06a"/>
      <stop offset="100%" stop-color="#2f9444"/>
    </radialGradient>
    <radialGradient id="berry" cx="35%" cy="30%" r="70%">
      <stop offset="0%" stop-color="#ff8fc4"/>
      <stop offset="100%" stop-color="#d61f6b"/>
    </radialGradient>
    <radialGradient id="blueberry" cx="35%" cy="30%" r="70%">
      <stop offset="0%" stop-color="#a6a8ff"/>
      <stop offset="100%" stop-color="#4b3bc4"/>
    </radialGradient>
    <linearGradient id="sand" x1="0%" y1="0%" x2="100%" y2="0%">
      <stop offset="0%" stop-color="#f3d9a0"/>
      <stop offset="100%" stop-color="#e8c37e"/>
    </linearGradient>
    <linearGradient id="plank" x1="0%" y1="0%" x2="0%" y2="100%">
      <stop offset="0%" stop-color="#d89a5c"/>
      <stop offset="100%" stop-color="#a4642e"/>
    </linearGradient>
  </defs>
"""


def hill(cx, base, rx, ry, fill):
    return (f'  <path d="M{cx - rx} {base} Q{cx - rx * 0.55} {base - ry * 1.15} {cx} {base - ry} '
            f'Q{cx + rx * 0.55} {base - ry * 1.15} {cx + rx} {base} Z" fill="url(#{fill})" '
            f'stroke="#4a9c3c" stroke-width="4" stroke-opacity="0.35"/>\n')


def bush(x, y, s, rnd, blue=False):
    out = [f'  <g transform="translate({x:.0f} {y:.0f}) scale({s:.2f})">\n',
           '    <ellipse cx="0" cy="46" rx="70" ry="16" fill="#2a6a2a" opacity="0.25"/>\n',
           '    <circle cx="-34" cy="10" r="36" fill="url(#bush)" stroke="#216b2e" stroke-width="4"/>\n',
           '    <circle cx="32" cy="12" r="34" fill="url(#bush)" stroke="#216b2e" stroke-width="4"/>\n',
           '    <circle cx="0" cy="-14" r="42" fill="url(#bush)" stroke="#216b2e" stroke-width="4"/>\n']
    grad = "blueberry" if blue else "berry"
    for _ in range(6):
        bx, by = rnd.uniform(-48, 48), rnd.uniform(-36, 26)
        out.append(f'    <circle cx="{bx:.0f}" cy="{by:.0f}" r="9" fill="url(#{grad})" '
                   f'stroke="#7a0f3c" stroke-width="2"/>\n')
        out.append(f'    <circle cx="{bx - 3:.0f}" cy="{by - 3:.0f}" r="3" fill="#ffffff" opacity="0.8"/>\n')
    out.append('  </g>\n')
    return "".join(out)


def tree(x, y, s):
    return (f'  <g transform="translate({x:.0f} {y:.0f}) scale({s:.2f})">\n'
            '    <ellipse cx="0" cy="92" rx="60" ry="16" fill="#2a6a2a" opacity="0.25"/>\n'
            '    <rect x="-13" y="30" width="26" height="64" rx="8" fill="#9a5b2e" stroke="#5e3417" stroke-width="4"/>\n'
            '    <circle cx="0" cy="-8" r="62" fill="url(#canopy)" stroke="#1f6e33" stroke-width="5"/>\n'
            '    <circle cx="-22" cy="-30" r="16" fill="#ffffff" opacity="0.25"/>\n'
            '  </g>\n')


def flowers(x, y, rnd):
    colors = ["#ffffff", "#ffe05a", "#ff9ad0", "#b9a4ff"]
    out = []
    for _ in range(3):
        fx, fy = x + rnd.uniform(-26, 26), y + rnd.uniform(-14, 14)
        c = rnd.choice(colors)
        for a in range(5):
            ang = a * math.tau / 5
            out.append(f'  <circle cx="{fx + 7 * math.cos(ang):.0f}" cy="{fy + 7 * math.sin(ang):.0f}" '
                       f'r="5" fill="{c}"/>\n')
        out.append(f'  <circle cx="{fx:.0f}" cy="{fy:.0f}" r="4" fill="#f5a623"/>\n')
    return "".join(out)


def grass(x, y):
    return (f'  <path d="M{x:.0f} {y:.0f} q-8 -14 -14 -22 M{x:.0f} {y:.0f} q0 -14 2 -26 '
            f'M{x:.0f} {y:.0f} q8 -12 14 -20" fill="none" stroke="#4fae3c" stroke-width="5" '
            f'stroke-linecap="round" opacity="0.6"/>\n')


def trail():
    d = trail_d()
    out = [f'  <path d="{d}" fill="none" stroke="#2f6a2a" stroke-opacity="0.22" stroke-width="112" '
           'stroke-linecap="round" transform="translate(0 10)"/>\n',
           f'  <path d="{d}" fill="none" stroke="#b88a4a" stroke-width="104" stroke-linecap="round"/>\n',
           f'  <path d="{d}" fill="none" stroke="url(#sand)" stroke-width="86" stroke-linecap="round"/>\n',
           f'  <path d="{d}" fill="none" stroke="#fff4d6" stroke-opacity="0.7" stroke-width="10" '
           'stroke-linecap="round" stroke-dasharray="18 34"/>\n']
    return "".join(out)


def river_band(y0):
    # A wavy river across the tile, centred on y0.
    top, bottom = [], []
    for i in range(0, 13):
        x = i * 90
        yc = y0 + 38 * math.sin(x / 150)
        top.append((x, yc - 62))
        bottom.append((x, yc + 62))
    d = f"M{top[0][0]} {top[0][1]:.0f} " + " ".join(f"L{x} {y:.0f}" for x, y in top[1:])
    d += " " + " ".join(f"L{x} {y:.0f}" for x, y in reversed(bottom)) + " Z"
    bank = f"M{top[0][0]} {top[0][1]:.0f} " + " ".join(f"L{x} {y:.0f}" for x, y in top[1:])
    bank2 = f"M{bottom[0][0]} {bottom[0][1]:.0f} " + " ".join(f"L{x} {y:.0f}" for x, y in bottom[1:])
    out = [f'  <path d="{d}" fill="url(#water)"/>\n',
           f'  <path d="{bank}" fill="none" stroke="#e9d7a0" stroke-width="14" stroke-linejoin="round"/>\n',
           f'  <path d="{bank2}" fill="none" stroke="#e9d7a0" stroke-width="14" stroke-linejoin="round"/>\n']
    for i in range(7):
        x = 80 + i * 150
        yc = y0 + 38 * math.sin(x / 150)
        out.append(f'  <path d="M{x - 30} {yc - 8:.0f} q15 -10 30 0 q15 10 30 0" fill="none" '
                   'stroke="#ffffff" stroke-opacity="0.6" stroke-width="5" stroke-linecap="round"/>\n')
    return "".join(out), lambda x, y: abs(y - (y0 + 38 * math.sin(x / 150))) < 110


def bridge(y0):
    # Where the trail crosses the river centre line.
    best = min(SAMPLES, key=lambda p: abs(p[1] - (y0 + 38 * math.sin(p[0] / 150))))
    i = SAMPLES.index(best)
    a, b = SAMPLES[max(0, i - 1)], SAMPLES[min(len(SAMPLES) - 1, i + 1)]
    angle = math.degrees(math.atan2(b[1] - a[1], b[0] - a[0])) - 90
    x, y = best
    out = [f'  <g transform="translate({x:.0f} {y:.0f}) rotate({angle:.1f})">\n',
           '    <rect x="-74" y="-96" width="148" height="192" rx="10" fill="#6b3a17" opacity="0.35"/>\n']
    for k in range(6):
        py = -88 + k * 30
        out.append(f'    <rect x="-66" y="{py}" width="132" height="26" rx="6" fill="url(#plank)" '
                   'stroke="#6b3a17" stroke-width="3"/>\n')
    out.append('    <rect x="-78" y="-100" width="12" height="200" rx="6" fill="#8a4f22" stroke="#5a2f10" stroke-width="3"/>\n')
    out.append('    <rect x="66" y="-100" width="12" height="200" rx="6" fill="#8a4f22" stroke="#5a2f10" stroke-width="3"/>\n')
    out.append('  </g>\n')
    return "".join(out)


def pond(x, y):
    return (f'  <ellipse cx="{x}" cy="{y + 8}" rx="150" ry="70" fill="#2a6a2a" opacity="0.2"/>\n'
            f'  <ellipse cx="{x}" cy="{y}" rx="150" ry="70" fill="url(#water)" stroke="#e9d7a0" stroke-width="12"/>\n'
            f'  <ellipse cx="{x - 40}" cy="{y - 18}" rx="50" ry="12" fill="#ffffff" opacity="0.45"/>\n'
            f'  <circle cx="{x + 60}" cy="{y + 10}" r="18" fill="#4fbf56" stroke="#2a7a33" stroke-width="3"/>\n')


def scatter(rnd, count, room, avoid, make):
    out, placed, tries = [], [], 0
    while len(placed) < count and tries < 4000:
        tries += 1
        x, y = rnd.uniform(60, W - 60), rnd.uniform(60, H - 60)
        if not clear_of_trail(x, y, room) or avoid(x, y):
            continue
        if any(math.hypot(x - px, y - py) < room for px, py in placed):
            continue
        placed.append((x, y))
        out.append(make(x, y))
    return "".join(out), placed


def tile(name, seed, meadow_top, meadow_mid, with_river):
    rnd = random.Random(seed)
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {W} {H}" width="{W}" height="{H}">\n',
             f'  <!-- level map scenery ({name}); drawn by tools/map_tiles.py -->\n',
             defs(meadow_top, meadow_mid),
             f'  <rect x="0" y="0" width="{W}" height="{H}" fill="url(#meadow)"/>\n']
    # Hills at the edges, behind everything.
    for cx, base, rx, ry, fill in ([(-40, 700, 320, 260, "hillFar"), (1120, 1250, 340, 300, "hillFar"),
                                    (-60, 1900, 300, 220, "hill"), (1100, 2300, 300, 240, "hill")]
                                   if with_river else
                                   [(1120, 520, 360, 320, "hillFar"), (-40, 1050, 330, 300, "hill"),
                                    (1110, 1700, 320, 260, "hill"), (-60, 2280, 320, 240, "hillFar")]):
        parts.append(hill(cx, base, rx, ry, fill))
    avoid = lambda x, y: False
    if with_river:
        band, avoid = river_band(1480)
        parts.append(band)
    else:
        px, py = 880, 1260
        if clear_of_trail(px, py, 200):
            parts.append(pond(px, py))
            avoid = lambda x, y: math.hypot(x - px, y - py) < 220
    # Small things first, tall things last (drawn in front).
    g, _ = scatter(rnd, 26, 70, avoid, grass)
    parts.append(g)
    f, _ = scatter(rnd, 9, 110, avoid, lambda x, y: flowers(x, y, rnd))
    parts.append(f)
    parts.append(trail())
    if with_river:
        parts.append(bridge(1480))
    b, _ = scatter(rnd, 6 if with_river else 9, 170, avoid,
                   lambda x, y: bush(x, y, rnd.uniform(0.8, 1.1), rnd, blue=rnd.random() < 0.3))
    parts.append(b)
    t, _ = scatter(rnd, 5 if with_river else 3, 190, avoid,
                   lambda x, y: tree(x, y, rnd.uniform(0.85, 1.15)))
    parts.append(t)
    parts.append('</svg>\n')
    return "".join(parts)


if __name__ == "__main__":
    out = Path(__file__).resolve().parent.parent / "content" / "sprites"
    (out / "map_tile_meadow.svg").write_text(tile("meadow and river", 7, "#9be37a", "#84d86a", True))
    (out / "map_tile_hills.svg").write_text(tile("hills and pond", 11, "#9be37a", "#8ee070", False))
