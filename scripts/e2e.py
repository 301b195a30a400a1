#!/usr/bin/env python3
"""The game in a real window under Xvfb, played with real X input.

Run through scripts/e2e.sh. The game runs with its script driver reading from a
pipe: the driver is used only to let frames run (`wait`), to read the game's
state (`dump`, its log lines) and to ask where a button or a cell lies on the
window (`locate`). Every press is real X input from xdotool (clicks, drags in
small steps, Escape), and the screens are checked by screenshots of the window
taken from the X server and compared with small committed reference images.
"""

import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
REFERENCES = ROOT / "tests" / "e2e" / "references"
FIXTURE_LEVELS = ROOT / "tests" / "e2e" / "levels"

# The whole run must end well within two minutes; every wait is bounded by it.
DEADLINE_SECONDS = 110
# Screenshots are compared at this width (the height keeps the aspect): small
# references, and a per-pixel tolerance that forgives anti-aliasing.
COMPARE_WIDTH = 108
PIXEL_FUZZ_PERCENT = 12
ALLOWED_DIFFERENT_FRACTION = 0.03
# A fixed local time, so the daily reward's day and the lives are the same on every run.
CLOCK = "2026-12-24T10:00:00"
SEED = "7"
# Game seconds after a level opens by which the popups of its start have shown.
SETTLED_AFTER_START = 3.0


class E2eFailure(Exception):
    pass


class Run:
    """Processes started here, stopped by their ids on the way out."""

    def __init__(self):
        self.processes = []
        self.start = time.monotonic()

    def started(self, process):
        self.processes.append(process)
        return process

    def remaining(self):
        return DEADLINE_SECONDS - (time.monotonic() - self.start)

    def check_deadline(self, what):
        if self.remaining() <= 0:
            raise E2eFailure(f"out of time ({DEADLINE_SECONDS} s) while {what}")

    def stop_all(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.processes.clear()


def start_xvfb(run):
    """Xvfb on a display it picks as free itself (-displayfd)."""
    read_end, write_end = os.pipe()
    xvfb = run.started(
        subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1200x2500x24", "-nolisten",
             "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            raise E2eFailure("Xvfb did not start")
        number += chunk
    os.close(read_end)
    display = ":" + number.decode().strip()
    print(f"e2e: Xvfb on display {display} (pid {xvfb.pid})")
    return display


class Game:
    """The game in a window, its script driver fed through a pipe."""

    def __init__(self, run, binary, display, size, data_dir, levels_dir, out_dir):
        self.run = run
        self.env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        self.env.pop("SDL_VIDEODRIVER", None)
        self.size = size
        self.out_dir = out_dir
        self.lines = []
        self.log_file = open(out_dir / f"game-{size}.jsonl", "w")
        # An address that refuses at once: start-up goes on without the remote configuration.
        self.process = run.started(
            subprocess.Popen(
                [str(binary), "--script", "-", "--size", size, "--seed", SEED, "--clock", CLOCK,
                 "--data-dir", str(data_dir), "--levels-dir", str(levels_dir), "--config-url",
                 "https://127.0.0.1:9/"],
                stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=self.env, text=True, bufsize=1))
        self.marker = 0
        self.window = None

    # The driver.
    def send(self, command):
        """Runs one driver command; returns the lines it printed."""
        self.run.check_deadline(f"running \"{command}\"")
        self.marker += 1
        echo = f"e2e-{self.marker}"
        self.process.stdin.write(f"{command}\necho {echo}\n")
        self.process.stdin.flush()
        return self.collect(echo)

    def collect(self, echo):
        printed = []
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise E2eFailure(f"the game ended (exit code {self.process.wait()})")
            self.log_file.write(line)
            record = json.loads(line)
            if record.get("echo") == echo:
                return printed
            if "error" in record:
                raise E2eFailure(f"driver error: {record['error']}")
            printed.append(record)
            self.lines.append(record)

    def dump(self, frames=3):
        for record in self.send(f"frames {frames}\ndump"):
            if "dump" in record:
                return record["dump"]
        raise E2eFailure("no dump line")

    def wait_for(self, what, predicate, timeout=20):
        """Lets the game run until its dump satisfies predicate."""
        limit = time.monotonic() + min(timeout, self.run.remaining())
        while True:
            state = self.dump()
            if predicate(state):
                return state
            if time.monotonic() > limit:
                raise E2eFailure(
                    f"{self.size}: waited in vain for {what}; last state: "
                    f"scene {state['scene']['name']}, popups {state['popups']}")

    def until(self, what, act, predicate, tries=4):
        """Acts, then waits a little for the state; acts again when it did not come.

        A board just shown can still be settling for a moment after it first
        reports that it takes input (the goals popup animating away); a press
        in that moment is not taken, as for a player, who would press again."""
        for attempt in range(tries):
            act()
            try:
                return self.wait_for(what, predicate, timeout=3 if attempt + 1 < tries else 10)
            except E2eFailure:
                if attempt + 1 == tries:
                    raise
                print(f"e2e: {self.size}: {what}: not yet, again")
        raise AssertionError("unreachable")

    def values(self, key):
        return [record[key] for record in self.lines if key in record]

    def showing(self, name):
        """Whether an active object of that name is on screen (from the driver's inspect)."""
        for record in self.send(f"inspect {name}"):
            if "inspect" in record:
                return record["inspect"]["found"] and record["inspect"]["active"]
        raise E2eFailure(f"no inspect line for {name}")

    def locate(self, *name):
        for record in self.send("locate " + " ".join(str(n) for n in name)):
            if "locate" in record:
                return record["locate"]["x"], record["locate"]["y"]
        raise E2eFailure(f"no locate line for {name}")

    # Real X input, while the game runs frames for as long as it takes.
    def xdotool(self, *args, seconds):
        self.process.stdin.write(f"wait {seconds + 0.3:.2f}\n")
        self.process.stdin.flush()
        self.marker += 1
        echo = f"e2e-{self.marker}"
        subprocess.run(["xdotool", *args], env=self.env, check=True)
        self.process.stdin.write(f"echo {echo}\n")
        self.process.stdin.flush()
        self.collect(echo)

    def find_window(self):
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                    str(self.process.pid)], env=self.env, capture_output=True,
                                   text=True).stdout.split()
            if found:
                self.window = found[-1]
                return
            self.send("frames 5")
        raise E2eFailure("the game's window did not show")

    def click(self, name):
        self.press(*self.settled_location(name))

    def settled_location(self, name):
        """Where the object is once it stands still (popups scale in as they open)."""
        where = self.locate(name)
        for _ in range(40):
            self.send("wait 0.1")
            now = self.locate(name)
            if now == where:
                return now
            where = now
        raise E2eFailure(f"{self.size}: {name} never stood still")

    def tap_cell(self, column, row):
        x, y = self.locate("cell", column, row)
        self.press(x, y)

    def press(self, x, y):
        self.xdotool("mousemove", "--window", self.window, str(x), str(y), "sleep", "0.05",
                     "mousedown", "1", "sleep", "0.08", "mouseup", "1", seconds=0.15)

    def drag(self, cells):
        """Presses on the first cell and moves through the others in small steps."""
        points = [self.locate("cell", c, r) for c, r in cells]
        args = ["mousemove", "--window", self.window, str(points[0][0]), str(points[0][1]),
                "sleep", "0.05", "mousedown", "1"]
        steps = 6
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            for i in range(1, steps + 1):
                x = round(x0 + (x1 - x0) * i / steps)
                y = round(y0 + (y1 - y0) * i / steps)
                args += ["sleep", "0.03", "mousemove", "--window", self.window, str(x), str(y)]
        args += ["sleep", "0.08", "mouseup", "1"]
        self.xdotool(*args, seconds=0.15 + 0.03 * steps * (len(points) - 1))

    def escape(self):
        self.xdotool("windowfocus", "--sync", self.window, "key", "Escape", seconds=0.1)

    def screenshot(self, path):
        subprocess.run(["import", "-window", self.window, str(path)], env=self.env, check=True,
                       stderr=subprocess.DEVNULL)

    def close(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log_file.close()


def small(path, out, width):
    subprocess.run(["convert", str(path), "-resize", f"{width}x", "-strip", str(out)], check=True)


def differing_pixels(a, b, diff):
    result = subprocess.run(["compare", "-metric", "AE", "-fuzz", f"{PIXEL_FUZZ_PERCENT}%",
                             str(a), str(b), str(diff)], capture_output=True, text=True)
    if result.returncode not in (0, 1):
        raise E2eFailure(f"compare failed: {result.stderr.strip()}")
    return float(result.stderr.split()[0])


def image_size(path):
    out = subprocess.run(["identify", "-format", "%w %h", str(path)], capture_output=True,
                         text=True, check=True).stdout.split()
    return int(out[0]), int(out[1])


class Checker:
    """Screenshots against the references, or new references with --update."""

    def __init__(self, out_dir, update):
        self.out_dir = out_dir
        self.update = update
        self.failures = []

    def check(self, game, name, timeout=8):
        """Waits (letting frames run) until the window looks like the reference."""
        key = f"{name}-{game.size}"
        reference = REFERENCES / f"{key}.png"
        shot = self.out_dir / f"{key}.png"
        shot_small = self.out_dir / f"{key}-small.png"
        diff = self.out_dir / f"{key}-diff.png"
        if self.update:
            self.settle(game, shot, shot_small)
            REFERENCES.mkdir(parents=True, exist_ok=True)
            shutil.copy(shot_small, reference)
            print(f"e2e: reference {reference.relative_to(ROOT)} written")
            return
        if not reference.exists():
            self.failures.append(f"{key}: no reference {reference} (scripts/e2e.sh --update)")
            return
        limit = time.monotonic() + min(timeout, game.run.remaining())
        while True:
            game.screenshot(shot)
            small(shot, shot_small, COMPARE_WIDTH)
            if image_size(shot_small) != image_size(reference):
                count, total = float("inf"), 1
            else:
                count = differing_pixels(shot_small, reference, diff)
                w, h = image_size(reference)
                total = w * h
            if count <= ALLOWED_DIFFERENT_FRACTION * total:
                print(f"e2e: {key} matches its reference ({int(count)} of {total} pixels differ)")
                for stale in (shot, shot_small, diff):
                    stale.unlink(missing_ok=True)
                return
            if time.monotonic() > limit:
                self.failures.append(
                    f"{key}: {count:.0f} of {total} pixels differ from {reference.name}; "
                    f"screenshot {shot}, difference {diff}")
                print(f"e2e: MISMATCH {self.failures[-1]}")
                return
            game.send("wait 0.25")

    def settle(self, game, shot, shot_small):
        """Waits until two screenshots in a row agree (animations at rest)."""
        previous = self.out_dir / "previous-small.png"
        for _ in range(30):
            game.send("wait 0.4")
            game.screenshot(shot)
            small(shot, shot_small, COMPARE_WIDTH)
            if previous.exists() and image_size(previous) == image_size(shot_small) and \
                    differing_pixels(previous, shot_small, self.out_dir / "settle-diff.png") == 0:
                break
            shutil.copy(shot_small, previous)
        previous.unlink(missing_ok=True)
        (self.out_dir / "settle-diff.png").unlink(missing_ok=True)


def find_chain(board):
    """The first chain of three same-coloured neighbouring tiles, in reading order."""
    cells = board["cells"]
    height, width = len(cells), len(cells[0])

    def colour(c, r):
        token = cells[r][c]
        if not token.startswith("C") or "*" in token:
            return None
        return token[:2]

    def neighbours(c, r):
        for dc in (-1, 0, 1):
            for dr in (-1, 0, 1):
                if (dc or dr) and 0 <= c + dc < width and 0 <= r + dr < height:
                    yield c + dc, r + dr

    for r in range(height):
        for c in range(width):
            kind = colour(c, r)
            if not kind:
                continue
            for second in neighbours(c, r):
                if colour(*second) != kind:
                    continue
                for third in neighbours(*second):
                    if third != (c, r) and colour(*third) == kind:
                        return [(c, r), second, third]
    raise E2eFailure("no chain of three on the board")


def popups(state):
    return state["popups"]


def board_ready(state):
    game = state.get("game")
    return (state["scene"]["name"] == "Game" and state.get("board") is not None and game
            and not game["inputLocked"] and not popups(state) and not state.get("tutorial"))


# The notice of a free powerup, given on entering a level without any.
FREE_POWERUP_NOTICE = "AutoUnlockPowerupsPopup"


def enter_level(game, checker, reference, free_powerup):
    state = game.until("the game scene", lambda: game.click("LevelButton1"),
                       lambda s: s["scene"]["name"] == "Game")
    # The level's goals show first and close by themselves, and so does the
    # notice of a free powerup that opens 2 s into the level; a tutorial card
    # (when there is one) closes on a tap anywhere.
    opened = state["time"]
    deadline = time.monotonic() + 20
    notice_seen = False
    while True:
        showing = game.showing(FREE_POWERUP_NOTICE)
        if showing and not notice_seen:
            notice_seen = True
            if reference:
                checker.check(game, "free-powerup")
        if (board_ready(state) and not showing and state["time"] - opened >= SETTLED_AFTER_START
                and notice_seen == free_powerup):
            break
        if state.get("tutorial") and "LevelGoalsPopup" not in popups(state):
            game.click("TutorialCard")
        if time.monotonic() > deadline:
            raise E2eFailure(f"{game.size}: the board never took input; popups {popups(state)}, "
                             f"free powerup notice seen: {notice_seen}")
        state = game.dump(6)
    if reference:
        checker.check(game, reference)
    return state


def level_end(state):
    """What a replay must reach: the board and the level's state."""
    return {"board": state["board"], "game": state["game"], "coins": state["coins"],
            "lives": state["lives"]}


def check_replay(binary, levels_dir, size, report, live, checker):
    """Replays a problem report headless and compares its end with the live one."""
    data_dir = Path(tempfile.mkdtemp(prefix="tb-e2e-replay-"))
    try:
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
        result = subprocess.run([str(binary), "--headless", "--script", str(report), "--data-dir",
                                 str(data_dir), "--levels-dir", str(levels_dir)], env=env,
                                capture_output=True, text=True, timeout=60)
    finally:
        shutil.rmtree(data_dir, ignore_errors=True)
    dumps = [json.loads(line)["dump"] for line in result.stdout.splitlines() if '"dump"' in line]
    if result.returncode != 0 or not dumps:
        checker.failures.append(f"{size}: the report {report} did not replay "
                                f"(exit code {result.returncode})")
        return
    if level_end(dumps[-1]) != live:
        checker.failures.append(f"{size}: the report {report} replays to another end: "
                                f"{json.dumps(level_end(dumps[-1]))} instead of {json.dumps(live)}")
        return
    print(f"e2e: {size}: the problem report replays headless to the same board and score")


def play_size(run, binary, display, size, levels_dir, out_dir, checker, replays):
    data_dir = Path(tempfile.mkdtemp(prefix=f"tb-e2e-{size}-"))
    game = Game(run, binary, display, size, data_dir, levels_dir, out_dir)
    try:
        game.find_window()
        # Start, then the menu with today's reward.
        state = game.wait_for("the daily reward on the menu",
                              lambda s: s["scene"]["name"] == "MainMenu"
                              and "DailyRewardPopup" in popups(s))
        checker.check(game, "daily-reward")
        coins = state["coins"]
        game.click("ObtainButton")
        state = game.wait_for("the reward claimed and its popup closed",
                              lambda s: not popups(s) and s["coins"] > coins)
        print(f"e2e: {size}: daily reward claimed, coins {coins} -> {state['coins']}")

        # Play, the map, level 1.
        game.click("PlayButton")
        game.wait_for("the level map", lambda s: s["scene"]["name"] == "LevelMap" and not popups(s))
        checker.check(game, "map")
        state = enter_level(game, checker, "level", free_powerup=True)

        # Three chains by mouse drags; the fixture level has three moves.
        for move in range(3):
            moves = state["game"]["movesLeft"]
            chain = find_chain(state["board"])
            state = game.until(
                f"chain {move + 1} {chain} taken", lambda: game.drag(chain),
                lambda s: s.get("game") and (s["game"]["movesLeft"] < moves or s["game"]["won"]
                                             or s["game"]["lost"]))
            if move < 2:
                state = game.wait_for(f"the board at rest after chain {move + 1}", board_ready)
        print(f"e2e: {size}: three chains taken, score {state['game']['score']}")

        state = game.wait_for(
            "the end of the level",
            lambda s: any(p in popups(s) for p in ("WinPopup", "LosePopup", "OutOfMovesPopup")))
        if "OutOfMovesPopup" in popups(state):
            game.click("QuitButton")
            state = game.wait_for("the lose popup",
                                  lambda s: any(p in popups(s) for p in ("WinPopup", "LosePopup")))
        ending = "win" if "WinPopup" in popups(state) else "lose"
        print(f"e2e: {size}: the {ending} popup is up")
        checker.check(game, ending)
        game.click("CloseButton")
        game.wait_for("the map after the level",
                      lambda s: s["scene"]["name"] == "LevelMap" and not popups(s))

        # Again into the level: pause and continue, a powerup by its button, Back.
        enter_level(game, checker, None, free_powerup=False)
        game.click("PauseButton")
        game.wait_for("the pause popup", lambda s: "PausePopup" in popups(s))
        checker.check(game, "pause")
        game.click("ContinueButton")
        state = game.wait_for("the pause popup closed", board_ready)

        coins = state["coins"]
        game.click("CrusherButton")
        state = game.wait_for("the crusher armed, or the shop for it",
                              lambda s: s["game"]["powerupSelected"] or popups(s))
        if "BuyPowerupsPopup" in popups(state):
            game.click("BuyButton")
            state = game.wait_for("the crusher bought and armed",
                                  lambda s: s["game"]["powerupSelected"] and not popups(s))
            print(f"e2e: {size}: crusher bought, coins {coins} -> {state['coins']}")
        board_before = state["board"]["cells"]
        column, row = find_chain(state["board"])[0]
        state = game.until("the crusher used", lambda: game.tap_cell(column, row),
                           lambda s: board_ready(s) and not s["game"]["powerupSelected"]
                           and s["board"]["cells"] != board_before)
        print(f"e2e: {size}: crusher used on cell ({column}, {row})")
        moves = state["game"]["movesLeft"]
        chain = find_chain(state["board"])
        game.until(f"chain {chain} taken", lambda: game.drag(chain),
                   lambda s: s["game"]["movesLeft"] < moves)
        state = game.wait_for("the board at rest after the chain", board_ready)

        # Back pauses and asks whether to quit; Back again answers no, and a
        # third Back closes the pause popup.
        game.escape()
        game.wait_for("Back to pause and ask to quit",
                      lambda s: popups(s) == ["PausePopup", "ConfirmationPopup"])
        checker.check(game, "back")
        game.escape()
        game.wait_for("Back to close the question", lambda s: popups(s) == ["PausePopup"])
        # "Report a problem" on the pause popup: its file replays headless to
        # this very board and score.
        reported = len(game.values("report"))
        state = game.until("the problem report", lambda: game.click("ReportButton"),
                           lambda s: len(game.values("report")) > reported
                           and "AlertPopup" in popups(s))
        report = Path(game.values("report")[-1])
        shutil.copy(report, out_dir / f"report-{size}.txt")
        replays.append((size, out_dir / f"report-{size}.txt", level_end(state)))
        print(f"e2e: {size}: problem report written, {report.name}")
        game.click("OkButton")
        game.wait_for("the report's alert closed", lambda s: popups(s) == ["PausePopup"])
        game.escape()
        game.wait_for("Back to close the pause popup", board_ready)
        print(f"e2e: {size}: Back paused, asked to quit, and closed both")
    finally:
        game.close()
        shutil.rmtree(data_dir, ignore_errors=True)
    scenes = [r["scene"]["name"] for r in game.lines if "scene" in r]
    expected = ["Start", "MainMenu", "LevelMap", "Game", "LevelMap", "Game"]
    if scenes != expected:
        checker.failures.append(f"{size}: scenes {scenes}, expected {expected}")
    errors = [r["log"]["text"] for r in game.lines
              if "log" in r and r["log"]["level"] == "error" and "ad unit id is empty"
              not in r["log"]["text"]]
    if errors:
        checker.failures.append(f"{size}: error lines in the game's log: {errors}")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--game", required=True, type=Path)
    parser.add_argument("--out", required=True, type=Path)
    parser.add_argument("--update", action="store_true",
                        help="write the reference images anew from this run")
    parser.add_argument("--sizes", default="540x960,1080x2400")
    args = parser.parse_args()

    # Stopped from outside, it still stops what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    args.out.mkdir(parents=True, exist_ok=True)
    for stale in args.out.glob("*.png"):
        stale.unlink()
    run = Run()
    checker = Checker(args.out, args.update)
    levels_dir = Path(tempfile.mkdtemp(prefix="tb-e2e-levels-"))
    try:
        # The shipped levels, with level 1 replaced by a fixture of three moves,
        # so that three chains end it and the references do not follow retuning.
        for record in (ROOT / "content" / "levels").glob("*.json"):
            shutil.copy(record, levels_dir)
        shutil.copy(FIXTURE_LEVELS / "1.json", levels_dir / "1.json")
        display = start_xvfb(run)
        replays = []
        for size in args.sizes.split(","):
            play_size(run, args.game, display, size, levels_dir, args.out, checker, replays)
        for size, report, live in replays:
            check_replay(args.game, levels_dir, size, report, live, checker)
    except E2eFailure as failure:
        checker.failures.append(str(failure))
    finally:
        run.stop_all()
        shutil.rmtree(levels_dir, ignore_errors=True)
    elapsed = time.monotonic() - run.start
    if checker.failures:
        print(f"e2e: FAILED after {elapsed:.0f} s:")
        for failure in checker.failures:
            print(f"  {failure}")
        print(f"e2e: the game's output lines are in {args.out}/game-*.jsonl")
        return 1
    print(f"e2e: passed in {elapsed:.0f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
