#!/usr/bin/env python3
"""A scripted tour of the game, offscreen on the software renderer, timed frame by frame.

    python3 bench/tour.py [--build DIR] [--size WxH] [--shots DIR]

The tour: the start, the main menu with the daily reward claimed, the level
map flung both ways and scrolled far, level 1 opened from its button and
played with chains (one through a booster) until it is won, the win popup,
and back to the map. The driver's `frame-times` command records the main
thread's work in every frame; the tour prints, as `name value` lines:
  tour_frames, tour_p50_ms, tour_p99_ms, tour_max_ms, tour_over16, tour_over33,
  tour_rasterisations, tour_peak_rss_mb
  rest_menu_ms, rest_map_ms, rest_board_ms   median frame of each screen at rest
First-time help (the tutorial cards and the hand) is off, as in the tests:
the tour times the game, not a tutorial, and each screen can come to rest.
It reports and never fails on a figure.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class Game:
    def __init__(self, command):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True, bufsize=1)
        self.serial = 0

    def run(self, *lines):
        """Sends the lines, then waits until they have all run; returns the output lines."""
        self.serial += 1
        mark = f"sync {self.serial}"
        for line in lines:
            self.process.stdin.write(line + "\n")
        self.process.stdin.write(f"echo {mark}\n")
        self.process.stdin.flush()
        seen = []
        while True:
            text = self.process.stdout.readline()
            if not text:
                raise RuntimeError(f"the game stopped: {seen[-3:]}")
            record = json.loads(text)
            if "error" in record:
                raise RuntimeError(f"the tour failed: {record['error']}")
            if record.get("echo") == mark:
                return seen
            seen.append(record)

    def first(self, key, *lines):
        for record in self.run(*lines):
            if key in record:
                return record[key]
        raise RuntimeError(f"no {key} line")

    def close(self):
        self.process.stdin.close()
        self.process.wait()


def neighbours(cell, width, height):
    c, r = cell
    for dc in (-1, 0, 1):
        for dr in (-1, 0, 1):
            if (dc or dr) and 0 <= c + dc < width and 0 <= r + dr < height:
                yield (c + dc, r + dr)


def longest_chain(board, colour=None, through=None, limit=7):
    """The longest chain (at most `limit` cells) of one colour, preferring `colour`."""
    width, height = board["width"], board["height"]
    cells = board["cells"]

    def colour_of(cell):
        token = cells[cell[1]][cell[0]]
        return token[:2] if token.startswith("C") else None

    best = []
    for r in range(height):
        for c in range(width):
            start = (c, r)
            first = colour_of(start)
            if not first:
                continue
            stack = [[start]]
            while stack:
                path = stack.pop()
                score = (len(path) + (10 if first == colour else 0) +
                         (20 if through and through in path else 0))
                best_score = (len(best) + (10 if best and colour_of(best[0]) == colour else 0) +
                              (20 if through and through in best else 0))
                if len(path) >= 3 and score > best_score:
                    best = path
                if len(path) < limit:
                    for nxt in neighbours(path[-1], width, height):
                        if nxt not in path and colour_of(nxt) == first:
                            stack.append(path + [nxt])
    return best


def chain_command(path):
    return "chain " + " ".join(f"{c} {r}" for c, r in path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--size", default="1080x1920")
    parser.add_argument("--shots", default="")
    args = parser.parse_args()
    data = tempfile.mkdtemp(prefix="tumbleberry_tour_")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
               TUMBLEBERRY_FIRST_TIME_HELP="off")
    os.environ.update(env)
    game = Game([os.path.join(args.build, "src", "tumbleberry"), "--offscreen", "--size",
                 args.size, "--script", "-", "--data-dir", data, "--seed", "1",
                 "--clock", "2026-12-24T10:00:00", "--config-url", "http://127.0.0.1:9/"])

    def shot(name):
        if args.shots:
            game.run(f"screenshot {os.path.join(args.shots, name)}.png")

    segments = []

    def tour_part():
        """What was recorded since the last start, kept as part of the tour."""
        segments.append(game.first("frame_times", "frame-times"))

    def rest(frames=120, settle=60):
        """The median frame of the screen as it is, at rest; not part of the tour."""
        game.run(f"frames {settle}")  # what still moves comes to rest
        tour_part()
        game.run(f"frames {frames}")
        times = game.first("frame_times", "frame-times")["ms"]
        return statistics.median(times)

    game.run("frame-times start")
    # The start scene, the menu and its daily reward.
    game.run("frames 240")
    shot("menu_reward")
    game.run("click ObtainButton", "frames 150")
    if game.first("dump", "dump")["popups"]:
        game.run("click CloseButton", "frames 60")
    rest_menu = rest()
    shot("menu")
    # The map: flings up and down, a far scroll and back.
    game.run("click PlayButton", "frames 120")
    for up in (True, True, False, True, False, False):
        ys = [1500, 1350, 1150, 900] if up else [500, 650, 850, 1100]
        game.run(f"pointer down 540 {ys[0]}", *[f"pointer move 540 {y}" for y in ys[1:]],
                 f"pointer up 540 {ys[-1]}", "frames 60")
    game.run("map-scroll 120", "frames 60", "map-scroll 1", "frames 90")
    # The avatar bobs twice (about 6 s) after the last touch, then rests.
    rest_map = rest(settle=420)
    shot("map")
    # Level 1 from its button, its start popups come and go.
    game.run("click LevelButton1", "frames 60")
    for _ in range(20):
        if not game.first("dump", "frames 30", "dump")["popups"]:
            break
    rest_board = rest()
    shot("level")
    moves = 0
    booster_used = False
    while moves < 15:
        dump = game.first("dump", "dump")
        if dump["game"] is None or dump["game"]["won"] or dump["game"]["lost"]:
            break
        board = dump["board"]
        through = None
        if not booster_used and moves == 2:
            path = longest_chain(board, "C0")
            if path:
                through = path[1]
                game.run(f"add-booster {through[0]} {through[1]} 0", "frames 10")
                booster_used = True
                board = game.first("dump", "dump")["board"]
        path = longest_chain(board, "C0", through)
        if not path:
            game.run("frames 60")
            continue
        game.run(chain_command(path), "frames 50")
        moves += 1
    won = False
    for _ in range(40):
        dump = game.first("dump", "frames 30", "dump")
        if "WinPopup" in dump["popups"]:
            won = True
            break
    game.run("frames 120")
    shot("won")
    # Back to the map.
    game.run("click CloseButton", "frames 240")
    shot("back_on_map")
    tour_part()
    game.close()

    times = [t for part in segments for t in part["ms"]]
    ordered = sorted(times)
    rasterised = sum(part["rasterisations"] for part in segments)
    print(f"tour_frames {len(times)}")
    print(f"tour_p50_ms {ordered[len(ordered) // 2]:.3f}")
    print(f"tour_p99_ms {ordered[min(len(ordered) - 1, int(len(ordered) * 0.99))]:.3f}")
    print(f"tour_max_ms {ordered[-1]:.3f}")
    print(f"tour_over16 {sum(1 for t in times if t > 16)}")
    print(f"tour_over33 {sum(1 for t in times if t > 33)}")
    print(f"tour_rasterisations {rasterised}")
    print(f"tour_peak_rss_mb {segments[-1]['peak_rss_mb']:.1f}")
    print(f"tour_won {1 if won else 0}")
    print(f"rest_menu_ms {rest_menu:.4f}")
    print(f"rest_map_ms {rest_map:.4f}")
    print(f"rest_board_ms {rest_board:.4f}")


if __name__ == "__main__":
    sys.exit(main())
