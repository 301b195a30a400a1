#!/usr/bin/env python3
"""Drafts the level records 13..250 from one seed and the parameters below.

Every level is drawn from its own random stream (seed + level number), so a
level can be changed without moving the others. The draft fixes the board
(size, shape, pieces, slots), the goals and the colours; its limit and its
three star scores are set afterwards from the bot's plays (tools/levelgen/tune.py).

The choices, for a designer to tune:
  - TIER: the sawtooth. Every tenth level is hard, every fifth (not tenth) is
    tough, the first two after a hard one are easy, the rest ordinary.
  - COLOURS: four colours up to level 40, then five, six on some hard levels
    from level 150.
  - SIZE: 5..9 wide, 6..9 high; small boards come more often early on.
  - FEATURES: each level takes one to three of the mechanics the first levels
    introduced; later levels take more. Shapes cut holes and empty cells into
    the board.
  - Grass never stands above a playable cell (the board never refills below a
    blocker and only the crusher breaks grass); no blocker stands below a
    collectible or where a column's refills come in.
  - MAX_HEIGHT: boards fit the game screen on every screen shape.
"""

import argparse
import json
import random
from pathlib import Path

SEED = 19
FIRST, LAST = 13, 250

# Cell record field order of the existing levels.
def cell(tile_type=1, colour=0, random_colour=0, blocker=0, collectible=0, slot=0):
    return {"TileType": tile_type, "ColorTileType": colour, "RandomColorTileType": random_colour,
            "BlockerType": blocker, "CollectibleType": collectible, "SlotType": slot}


def goal(kind, amount, colour=0, random_colour=0, slot=0, blocker=0, collectible=0):
    return {"Type": kind, "ColorTileType": colour, "RandomColorTileType": random_colour,
            "SlotType": slot, "BlockerType": blocker, "CollectibleType": collectible,
            "Amount": amount}


COLOR, RANDOM, BLOCKER, COLLECTIBLE, HOLE, EMPTY = range(6)
GRASS, STONE, WOOD = range(3)
ICE, JELLY = 1, 2
CAKE, CUPCAKE, DONUT = range(3)


def tier(n):
    if n % 10 == 0:
        return "hard"
    if n % 5 == 0:
        return "tough"
    if n % 10 in (1, 2):
        return "easy"
    return "ordinary"


def colour_count(n, rng):
    if n <= 40:
        return 4
    if n >= 150 and tier(n) == "hard" and rng.random() < 0.5:
        return 6
    if n >= 200 and rng.random() < 0.2:
        return 6
    return 5


# The tallest board of each width that leaves the game screen room for its
# goals, score and powerups on every screen shape the camera zooms are made for.
MAX_HEIGHT = {5: 7, 6: 8, 7: 8, 8: 9, 9: 9}


def board_size(n, rng):
    small = max(0.1, 0.6 - n / 250)
    if rng.random() < small:
        w, h = rng.randint(5, 7), rng.randint(6, 8)
    else:
        w, h = rng.randint(6, 9), rng.randint(7, 9)
    return w, min(h, MAX_HEIGHT[w])


# Shapes: masks of holes (H) and empty cells (E) over the board.
def shape_none(w, h, rng):
    return set(), set()


def shape_corners(w, h, rng):
    holes = {(0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)}
    if rng.random() < 0.5 and w >= 7:
        holes |= {(1, 0), (w - 2, 0), (0, 1), (w - 1, 1)}
    return holes, set()


def shape_diamond(w, h, rng):
    holes = set()
    cut = min(w, h) // 3
    for y in range(h):
        for x in range(w):
            d = min(x, w - 1 - x) + min(y, h - 1 - y)
            if d < cut:
                holes.add((x, y))
    return holes, set()


def shape_pillar(w, h, rng):
    x = w // 2
    top = rng.randint(2, max(2, h - 4))
    holes = {(x, y) for y in range(top, min(h - 1, top + rng.randint(2, 3)))}
    if w % 2 == 0:
        holes |= {(x - 1, y) for (_, y) in holes}
    return holes, set()


def shape_notch(w, h, rng):
    holes = set()
    depth = rng.randint(1, 2)
    for y in range(h // 2 - 1, h // 2 + 1):
        for x in range(depth):
            holes.add((x, y))
            holes.add((w - 1 - x, y))
    return holes, set()


def shape_empty_top(w, h, rng):
    rows = rng.randint(2, 3)
    return set(), {(x, y) for y in range(rows) for x in range(w)}


def shape_empty_middle(w, h, rng):
    empties = set()
    for y in range(h // 2 - 1, h // 2 + 1):
        for x in range(1, w - 1):
            empties.add((x, y))
    return set(), empties


SHAPES = [shape_none, shape_corners, shape_diamond, shape_pillar, shape_notch,
          shape_empty_top, shape_empty_middle]

FEATURES = ["ice", "jelly", "stone", "wood", "grass", "cake", "cupcake", "donut", "timed",
            "colour_tiles", "tiles"]


def pick_features(n, rng):
    count = 1
    if n > 30 and rng.random() < 0.5:
        count += 1
    if n > 100 and rng.random() < 0.4:
        count += 1
    weights = {f: 1.0 for f in FEATURES}
    weights["timed"] = 0.4
    weights["grass"] = 0.6
    chosen = []
    pool = list(FEATURES)
    while len(chosen) < count and pool:
        f = rng.choices(pool, [weights[p] for p in pool])[0]
        pool.remove(f)
        if f == "timed" and chosen:
            continue
        chosen.append(f)
    return chosen


def draft(n, seed=SEED):
    rng = random.Random(seed * 1000 + n)
    w, h = board_size(n, rng)
    colours = colour_count(n, rng)
    features = pick_features(n, rng)
    shape = rng.choice(SHAPES)
    holes, empties = shape(w, h, rng)
    # Keep the board one piece: no hole in the bottom row under play, at
    # least two thirds of the cells playable.
    if len(holes) > (w * h) // 3:
        holes = set()

    grid = {}
    for y in range(h):
        for x in range(w):
            if (x, y) in holes:
                grid[(x, y)] = cell(HOLE)
            elif (x, y) in empties:
                grid[(x, y)] = cell(EMPTY)
            else:
                grid[(x, y)] = cell(RANDOM, random_colour=rng.randrange(colours))

    playable = [(x, y) for y in range(h) for x in range(w) if (x, y) not in holes]
    goals = []
    grade = {"easy": 0.8, "ordinary": 1.0, "tough": 1.15, "hard": 1.3}[tier(n)]
    growth = 1.0 + min(n, 250) / 250.0

    def pieces_cells(cells):
        return [c for c in cells if grid[c]["TileType"] in (RANDOM, COLOR, EMPTY)]

    limit_type = 0
    for f in features:
        if f in ("ice", "jelly"):
            slot = ICE if f == "ice" else JELLY
            region = rng.choice(["band", "block", "checker", "bottom"])
            cells = pieces_cells(playable)
            if region == "band":
                y0 = rng.randrange(max(1, h - 2))
                chosen = [c for c in cells if y0 <= c[1] < y0 + 2]
            elif region == "block":
                chosen = [c for c in cells if w // 4 <= c[0] < w - w // 4 and h // 4 <= c[1] < h - h // 4]
            elif region == "checker":
                chosen = [c for c in cells if (c[0] + c[1]) % 2 == 0]
            else:
                chosen = [c for c in cells if c[1] >= h - 2]
            chosen = [c for c in chosen if grid[c]["SlotType"] == 0]
            for c in chosen:
                grid[c]["SlotType"] = slot
            if chosen:
                goals.append(goal(2, len(chosen), slot=slot))
        elif f in ("stone", "wood"):
            kind = STONE if f == "stone" else WOOD
            row = rng.randrange(2, h - 1)
            cells = [c for c in pieces_cells(playable) if c[1] == row and grid[c]["SlotType"] == 0]
            rng.shuffle(cells)
            count = min(len(cells), max(2, int(round(rng.randint(3, 6) * grade))))
            for c in cells[:count]:
                grid[c] = cell(BLOCKER, blocker=kind)
            if count:
                goals.append(goal(3, count, blocker=kind))
        elif f == "grass":
            bottom = [c for c in pieces_cells(playable) if c[1] == h - 1]
            rng.shuffle(bottom)
            for c in bottom[:rng.randint(2, max(2, w // 2))]:
                grid[c] = cell(BLOCKER, blocker=GRASS, slot=grid[c]["SlotType"])
        elif f in ("cake", "cupcake", "donut"):
            kind = {"cake": CAKE, "cupcake": CUPCAKE, "donut": DONUT}[f]
            columns = [x for x in range(w)
                       if (x, 0) not in holes and grid[(x, 0)]["TileType"] in (RANDOM, EMPTY)]
            # A collectible's column must not hold grass: it could never pass it.
            columns = [x for x in columns
                       if not any(grid[(x, y)]["TileType"] == BLOCKER and
                                  grid[(x, y)]["BlockerType"] == GRASS for y in range(h))]
            rng.shuffle(columns)
            count = min(len(columns), rng.randint(2, 4))
            for x in columns[:count]:
                grid[(x, 0)] = cell(COLLECTIBLE, collectible=kind)
            if count:
                goals.append(goal(4, count, collectible=kind))
        elif f == "timed":
            limit_type = 1
        elif f == "colour_tiles":
            # A few fixed-colour tiles and a goal in one of the level's colours.
            pass
        # "tiles": a colour goal below.

    # Nothing falls past a blocker: none under a collectible, none where a
    # column's refills come in (its first cell below the holes).
    for x in range(w):
        column = [(x, y) for y in range(h) if grid[(x, y)]["TileType"] != HOLE]
        keep_clear = []
        if column:
            keep_clear.append(column[0])
        if any(grid[c]["TileType"] == COLLECTIBLE for c in column):
            keep_clear += column
        for c in keep_clear:
            if grid[c]["TileType"] == BLOCKER:
                grid[c] = cell(RANDOM, random_colour=rng.randrange(colours),
                               slot=grid[c]["SlotType"])

    # Few pieces to collect make a level of a handful of moves: a colour goal
    # gives it a body.
    small = sum(g["Amount"] for g in goals if g["Type"] in (3, 4)) < 8 and not any(
        g["Type"] == 2 for g in goals)
    if not goals or small or "tiles" in features or limit_type == 1 or (
            n > 60 and rng.random() < 0.3):
        amount = int(round((12 + rng.randint(0, 8)) * grade * growth))
        slots = rng.sample(range(colours), k=1 if rng.random() < 0.6 else 2)
        for s in slots:
            goals.append(goal(1, amount, random_colour=s))

    # Slot and blocker goals count what is left once every piece is placed.
    for g in goals:
        if g["Type"] == 2:
            g["Amount"] = sum(1 for c in grid.values() if c["SlotType"] == g["SlotType"])
        elif g["Type"] == 3:
            g["Amount"] = sum(1 for c in grid.values()
                              if c["TileType"] == BLOCKER and c["BlockerType"] == g["BlockerType"])
    goals = [g for g in goals if g["Amount"] > 0]

    tiles = [grid[(x, y)] for y in range(h) for x in range(w)]
    return {
        "Number": n,
        "Width": w,
        "Height": h,
        "Moves": 0,
        "id": n,
        "limitType": limit_type,
        "limit": 0,
        "Star1Score": 0,
        "Star2Score": 0,
        "Star3Score": 0,
        "IsCrusherAvailable": True,
        "IsBombAvailable": True,
        "IsSwapAvailable": True,
        "IsColorBombAvailable": True,
        "EndGameAward": True,
        "Tiles": tiles,
        "Goals": goals,
        "AvailableColors": sorted(random.Random(seed * 7 + n).sample(range(6), colours)),
        "_tier": tier(n),
        "_features": features,
    }


def write_record(record, folder):
    """Writes a level as the shipped files are laid out: one cell per line."""
    body = {k: v for k, v in record.items() if not k.startswith("_")}
    lines = ["{"]
    keys = list(body.keys())
    for i, key in enumerate(keys):
        end = "," if i + 1 < len(keys) else ""
        value = body[key]
        if key in ("Tiles", "Goals"):
            lines.append(f'  "{key}": [')
            for j, item in enumerate(value):
                sep = "," if j + 1 < len(value) else ""
                lines.append("    " + json.dumps(item, separators=(", ", ": ")) + sep)
            lines.append("  ]" + end)
        else:
            lines.append(f'  "{key}": ' + json.dumps(value, separators=(", ", ": ")) + end)
    lines.append("}")
    Path(folder, f"{record['Number']}.json").write_text("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="folder for the drafted records")
    parser.add_argument("--seed", type=int, default=SEED)
    parser.add_argument("--first", type=int, default=FIRST)
    parser.add_argument("--last", type=int, default=LAST)
    args = parser.parse_args()
    Path(args.out).mkdir(parents=True, exist_ok=True)
    for n in range(args.first, args.last + 1):
        write_record(draft(n, args.seed), args.out)


if __name__ == "__main__":
    main()
