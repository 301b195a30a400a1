#!/usr/bin/env python3
"""Draws the six colour tiles (content/sprites/tile_color1..6.svg) and the
booster marks drawn over them (booster_marker.svg, arrows_*.svg).

The tiles are one family of berries and fruit, each with a silhouette of its
own so that they can be told apart without their colour: a strawberry, a
lemon, a pear, three blueberries, a bunch of grapes and a pair of cherries.
Their colours differ in lightness as well as in hue (dark blue, lighter
violet, red, pink, green, yellow), so that no two are alike to a colour-blind
player either.

The booster marks keep to the tile's rim (arrowheads at its edges, a thin
ring, sparkles in the corners), so that the fruit and its colour stay in
view. Run it again after changing a shape; the output is deterministic.
"""
import math
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "content" / "sprites"
HEAD = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 128 128" width="128" height="128">'


def gradient_defs(prefix, light, mid, dark):
    return f"""    <radialGradient id="{prefix}Body" cx="36%" cy="28%" r="85%">
      <stop offset="0%" stop-color="{light}"/>
      <stop offset="45%" stop-color="{mid}"/>
      <stop offset="100%" stop-color="{dark}"/>
    </radialGradient>"""


LEAF_DEFS = """    <linearGradient id="leaf" x1="0%" y1="0%" x2="100%" y2="100%">
      <stop offset="0%" stop-color="#a8f07a"/>
      <stop offset="100%" stop-color="#2f9a3c"/>
    </linearGradient>
    <linearGradient id="gloss" x1="0%" y1="0%" x2="0%" y2="100%">
      <stop offset="0%" stop-color="#ffffff" stop-opacity="0.85"/>
      <stop offset="100%" stop-color="#ffffff" stop-opacity="0"/>
    </linearGradient>"""


def body(path, grad, outline, width=5):
    """A shape with its offset shadow, gradient body and outline."""
    return (f'  <path d="{path}" fill="#2a1038" opacity="0.25" transform="translate(0 5)"/>\n'
            f'  <path d="{path}" fill="url(#{grad})" stroke="{outline}" stroke-width="{width}" '
            f'stroke-linejoin="round"/>')


def circle_path(cx, cy, r):
    return (f"M{cx - r} {cy} A{r} {r} 0 1 0 {cx + r} {cy} A{r} {r} 0 1 0 {cx - r} {cy} Z")


def shine(cx, cy, rx, ry, angle=-35):
    return (f'  <ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#ffffff" opacity="0.9" '
            f'transform="rotate({angle} {cx} {cy})"/>')


def leaf(x, y, angle, length=26, width=11):
    """A leaf with its vein, from its base at x, y, turned by angle degrees."""
    d = (f"M0 0 C {length * 0.3} {-width}, {length * 0.75} {-width}, {length} 0 "
         f"C {length * 0.75} {width}, {length * 0.3} {width}, 0 0 Z")
    return (f'  <g transform="translate({x} {y}) rotate({angle})">\n'
            f'    <path d="{d}" fill="url(#leaf)" stroke="#0f5222" stroke-width="3.5" '
            f'stroke-linejoin="round"/>\n'
            f'    <path d="M3 0 L{length * 0.8} 0" stroke="#1d6b2a" stroke-width="2" '
            f'stroke-linecap="round" opacity="0.7"/>\n'
            f'  </g>')


def stem(d, width=6):
    return (f'  <path d="{d}" fill="none" stroke="#4a2a10" stroke-width="{width + 3.5}" '
            f'stroke-linecap="round"/>\n'
            f'  <path d="{d}" fill="none" stroke="#9a6a2e" stroke-width="{width}" '
            f'stroke-linecap="round"/>')


def tile(comment, defs, parts):
    # Drawn a little smaller than the box, so that it keeps a margin in its cell.
    return "\n".join([HEAD, f"  <!-- {comment} -->", "  <defs>", defs, LEAF_DEFS, "  </defs>",
                      '  <g transform="translate(64 65) scale(0.88) translate(-64 -64)">']
                     + parts + ["  </g>", "</svg>", ""])


def strawberry():
    outline = "#5e0a14"
    d = ("M64 118 C 44 110, 16 84, 16 56 C 16 40, 30 32, 44 33 C 52 34, 58 37, 64 37 "
         "C 70 37, 76 34, 84 33 C 98 32, 112 40, 112 56 C 112 84, 84 110, 64 118 Z")
    parts = [body(d, "sBody", outline)]
    # Seeds in staggered rows, each a small yellow drop with a dark rim.
    rows = [(52, [34, 52, 76, 94]), (68, [28, 44, 64, 84, 100]), (84, [38, 56, 72, 90]),
            (99, [50, 64, 78])]
    for y, xs in rows:
        for x in xs:
            parts.append(f'  <ellipse cx="{x}" cy="{y}" rx="3" ry="4.4" fill="#ffe27a" '
                         f'stroke="#8a2a10" stroke-width="1.2"/>')
    parts.append(shine(38, 50, 9, 5.5))
    # The green crown: five leaves round the stalk.
    for angle in (-160, -120, -60, -20, 90 + 180):
        parts.append(leaf(64, 36, angle, 24, 8))
    parts.append(stem("M64 34 C 63 26, 64 20, 68 14", 5))
    return tile("colour 1: red strawberry",
                gradient_defs("s", "#ff9a8a", "#ea3a30", "#a8141e"), parts)


def lemon():
    outline = "#7a5000"
    d = ("M8 70 C 12 60, 16 56, 20 52 C 32 32, 56 24, 76 28 C 96 32, 112 46, 114 60 "
         "C 116 64, 120 66, 122 70 C 118 72, 114 74, 112 78 C 104 98, 80 108, 58 104 "
         "C 38 100, 22 90, 16 80 C 14 76, 10 74, 8 70 Z")
    parts = [body(d, "lBody", outline)]
    # The peel's dimples.
    for x, y in [(44, 50), (62, 44), (82, 48), (36, 72), (56, 66), (78, 68), (96, 66),
                 (48, 88), (70, 88), (88, 84)]:
        parts.append(f'  <circle cx="{x}" cy="{y}" r="1.8" fill="#c98a00" opacity="0.45"/>')
    parts.append(f'  <path d="M30 60 C 40 44, 58 36, 76 38" fill="none" stroke="#ffffff" '
                 f'stroke-width="5" stroke-linecap="round" opacity="0.55"/>')
    parts.append(shine(40, 50, 9, 5))
    parts.append(leaf(74, 28, -35, 30, 10))
    return tile("colour 2: yellow lemon",
                gradient_defs("l", "#fffbc0", "#f8d820", "#d89400"), parts)


def pear():
    outline = "#14501e"
    d = ("M64 24 C 76 24, 82 34, 82 46 C 82 56, 98 64, 102 84 C 106 106, 88 120, 64 120 "
         "C 40 120, 22 106, 26 84 C 30 64, 46 56, 46 46 C 46 34, 52 24, 64 24 Z")
    parts = [body(d, "pBody", outline)]
    # Freckles and a soft blush on the round side.
    parts.append('  <ellipse cx="84" cy="96" rx="12" ry="9" fill="#fff27a" opacity="0.35"/>')
    for x, y in [(50, 90), (60, 104), (76, 108), (88, 86), (54, 72), (70, 62), (44, 100)]:
        parts.append(f'  <circle cx="{x}" cy="{y}" r="1.7" fill="#1f6a28" opacity="0.45"/>')
    parts.append(shine(52, 44, 6, 9, -15))
    parts.append(shine(40, 86, 7, 11, 20))
    parts.append(stem("M64 26 C 63 18, 65 12, 70 6", 5))
    parts.append(leaf(67, 13, -15, 28, 10))
    return tile("colour 3: green pear",
                gradient_defs("p", "#d8ff9a", "#5ccc48", "#23843a"), parts)


def blueberries():
    outline = "#0c1650"
    berries = [(64, 42, 25), (40, 82, 26), (88, 82, 26)]
    parts = []
    for cx, cy, r in berries:
        parts.append(body(circle_path(cx, cy, r), "bBody", outline))
        # The berry's little crown: a five-pointed dimple at its top.
        points = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            rr = 7 if i % 2 == 0 else 3
            points.append(f"{cx + rr * math.cos(a):.2f} {cy - r * 0.45 + rr * math.sin(a):.2f}")
        parts.append(f'  <path d="M{" L".join(points)} Z" fill="#1a2a78" stroke="#0c1650" '
                     f'stroke-width="1.5" stroke-linejoin="round"/>')
        parts.append(f'  <circle cx="{cx - r * 0.42:.1f}" cy="{cy - r * 0.1:.1f}" '
                     f'r="{r * 0.5:.1f}" fill="#b8ccff" opacity="0.25"/>')
        parts.append(shine(round(cx - r * 0.45, 1), round(cy - r * 0.42, 1), 6, 3.8))
    parts.append(leaf(76, 20, -30, 24, 9))
    return tile("colour 4: blue blueberries",
                gradient_defs("b", "#8aa8f8", "#2a48c0", "#101c5c"), parts)


def grapes():
    outline = "#3a0f68"
    grapes = [(38, 46), (64, 44), (90, 46), (50, 70), (78, 70), (64, 94)]
    parts = [stem("M64 30 C 64 22, 62 16, 58 10", 5), leaf(66, 24, -20, 30, 11)]
    for cx, cy in grapes:
        parts.append(body(circle_path(cx, cy, 15), "gBody", outline, 4.5))
        parts.append(shine(cx - 5, cy - 6, 4.5, 2.8))
    return tile("colour 5: violet grapes",
                gradient_defs("g", "#f8e0ff", "#cc8ef2", "#8a48c8"), parts)


def cherries():
    outline = "#6a0a3a"
    parts = [stem("M42 70 C 44 48, 56 28, 74 14", 4.5), stem("M90 66 C 88 46, 82 30, 74 14", 4.5)]
    parts.append(leaf(74, 14, -10, 32, 11))
    for cx, cy in [(40, 88), (90, 84)]:
        parts.append(body(circle_path(cx, cy, 25), "cBody", outline))
        parts.append(f'  <path d="M{cx - 4} {cy - 22} C {cx - 2} {cy - 18}, {cx + 2} {cy - 18}, '
                     f'{cx + 4} {cy - 22}" fill="none" stroke="{outline}" stroke-width="3" '
                     f'stroke-linecap="round"/>')
        parts.append(shine(cx - 10, cy - 9, 7, 4.5))
    return tile("colour 6: pink cherries",
                gradient_defs("c", "#ffc2dc", "#ff5ca6", "#c21a6a"), parts)


MARK_DEFS = """  <defs>
    <linearGradient id="head" x1="0%" y1="0%" x2="0%" y2="100%">
      <stop offset="0%" stop-color="#ffffff"/>
      <stop offset="60%" stop-color="#fff4c4"/>
      <stop offset="100%" stop-color="#ffd24a"/>
    </linearGradient>
  </defs>"""


def arrowhead(x, y, angle):
    """An arrowhead whose tip is at x, y, pointing at angle degrees (0: right)."""
    d = ("M0 0 L-20 -15 Q-24 -18 -24 -13 L-24 -5 L-33 -5 Q-36 -5 -36 -2 L-36 2 Q-36 5 -33 5 "
         "L-24 5 L-24 13 Q-24 18 -20 15 Z")
    return (f'  <g transform="translate({x} {y}) rotate({angle})">\n'
            f'    <path d="{d}" fill="#2b1846" opacity="0.35" transform="translate(0 3)"/>\n'
            f'    <path d="{d}" fill="url(#head)" stroke="#2b1846" stroke-width="3.5" '
            f'stroke-linejoin="round"/>\n'
            f'  </g>')


def arrows(comment, angle):
    """Two short arrows at the tile's rim, pointing out along the booster's line."""
    a = math.radians(angle)
    reach = 60 if angle % 90 == 0 else 62
    tips = [(64 + reach * math.cos(a), 64 + reach * math.sin(a), angle),
            (64 - reach * math.cos(a), 64 - reach * math.sin(a), angle + 180)]
    parts = [HEAD, f"  <!-- {comment}; the heads keep to the rim, so the tile shows -->",
             MARK_DEFS]
    for x, y, turn in tips:
        parts.append(arrowhead(round(x, 2), round(y, 2), turn))
    return "\n".join(parts + ["</svg>", ""])


def sparkle(x, y, r, colour):
    k = r * 0.22
    return (f'  <path d="M{x} {y - r} Q{x + k} {y - k} {x + r} {y} Q{x + k} {y + k} {x} {y + r} '
            f'Q{x - k} {y + k} {x - r} {y} Q{x - k} {y - k} {x} {y - r} Z" fill="{colour}"/>')


def ring():
    parts = [HEAD, "  <!-- booster ring: a thin golden rim with sparkles; the tile shows inside -->",
             """  <defs>
    <linearGradient id="ring" x1="0%" y1="0%" x2="100%" y2="100%">
      <stop offset="0%" stop-color="#fffbe0"/>
      <stop offset="50%" stop-color="#ffd54a"/>
      <stop offset="100%" stop-color="#f29a00"/>
    </linearGradient>
  </defs>""",
             '  <circle cx="64" cy="64" r="59" fill="none" stroke="#8f4a00" stroke-width="7" '
             'opacity="0.55"/>',
             '  <circle cx="64" cy="64" r="59" fill="none" stroke="url(#ring)" stroke-width="4"/>',
             '  <path d="M20 40 A 50 50 0 0 1 52 8" fill="none" stroke="#ffffff" '
             'stroke-width="2.5" stroke-linecap="round" opacity="0.9"/>',
             sparkle(110, 16, 11, "#ffffff"), sparkle(16, 110, 8, "#ffffff"),
             sparkle(114, 108, 6, "#fff3b0"), sparkle(14, 18, 5, "#fff3b0")]
    return "\n".join(parts + ["</svg>", ""])


def star_mark():
    """The star booster's mark: short golden rays all round the rim and a
    star in the corner; it clears in every direction."""
    parts = [HEAD, "  <!-- star booster: rays all round the rim and a corner star; the tile shows inside -->",
             MARK_DEFS]
    for i in range(8):
        angle = i * 45 + 22.5
        a = math.radians(angle)
        x, y = 64 + 61 * math.cos(a), 64 + 61 * math.sin(a)
        parts.append(f'  <g transform="translate({x:.2f} {y:.2f}) rotate({angle})">\n'
                     f'    <path d="M0 0 L-14 -7 L-14 7 Z" fill="url(#head)" stroke="#2b1846" '
                     f'stroke-width="3" stroke-linejoin="round"/>\n'
                     f'  </g>')
    points = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 17 if i % 2 == 0 else 7.5
        points.append(f"{104 + r * math.cos(a):.2f} {24 + r * math.sin(a):.2f}")
    star = "M" + " L".join(points) + " Z"
    parts.append(f'  <path d="{star}" fill="#2b1846" opacity="0.35" transform="translate(0 3)"/>')
    parts.append(f'  <path d="{star}" fill="url(#head)" stroke="#8f4a00" stroke-width="3" '
                 f'stroke-linejoin="round"/>')
    return "\n".join(parts + ["</svg>", ""])


def main():
    files = {
        "tile_color1.svg": strawberry(),
        "tile_color2.svg": lemon(),
        "tile_color3.svg": pear(),
        "tile_color4.svg": blueberries(),
        "tile_color5.svg": grapes(),
        "tile_color6.svg": cherries(),
        "arrows_horizontal.svg": arrows("booster arrows along the row", 0),
        "arrows_vertical.svg": arrows("booster arrows along the column", 90),
        "arrows_diagonal_left.svg": arrows("booster arrows from top-left to bottom-right", 45),
        "arrows_diagonal_right.svg": arrows("booster arrows from top-right to bottom-left", -45),
        "booster_marker.svg": ring(),
        "booster_star.svg": star_mark(),
    }
    for name, text in files.items():
        (OUT / name).write_text(text)


if __name__ == "__main__":
    main()
