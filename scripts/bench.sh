#!/usr/bin/env bash
# Builds the release preset and prints the game's performance figures beside
# a bare SDL program drawing the same sprites, each with its goal:
#   scripts/bench.sh [runs]      runs: repetitions of each timing (default 7)
#   BENCH_BEFORE=DIR scripts/bench.sh [runs]
#                                also tours with the game built in DIR (its
#                                src/tumbleberry: an older tree's release
#                                build) and shows those figures beside, as
#                                it does the start and the board's memory
#   scripts/bench.sh [runs] --before COMMIT
#                                the same, with the game as of that commit
#                                built in a scratch tree under /tmp
# The tour (bench/tour.py) times every frame of a player's way through the
# menu, the map and a level, and the cost of each screen at rest.
# The frame figures measure whatever the game screen shows (the draws of one
# game frame are replayed by bench/bare_sdl_baseline), so the script is
# re-run as screens and widgets land. Every figure is the median of the runs
# (the machine may be shared: one run says little). It reports; it never
# fails on a figure.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=7
before=""
while [ $# -gt 0 ]; do
  case "$1" in
    --before) before="${2:?--before needs a git commit}"; shift 2 ;;
    *) runs="$1"; shift ;;
  esac
done
targets=(tumbleberry game_frame bare_sdl_baseline board_bench prefs_bench)
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --parallel 4 --target "${targets[@]}" >/dev/null
if [ -n "$before" ]; then
  tree="$(mktemp -d /tmp/tumbleberry_before_XXXXXX)"
  git archive "$(git rev-parse --verify "$before^{commit}")" | tar -x -C "$tree"
  (cd "$tree" && cmake --preset release >/dev/null &&
   cmake --build --preset release --parallel 4 --target tumbleberry >/dev/null)
  BENCH_BEFORE="$tree/build/release"
fi
# First-time help off (as in the tests): a tutorial's hand would keep the
# screens at rest from resting.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TUMBLEBERRY_FIRST_TIME_HELP=off
RUNS="$runs" BENCH_BEFORE="${BENCH_BEFORE:-}" python3 - <<'PY'
import json, os, re, statistics, subprocess, tempfile, time

build = "build/release"
game = f"{build}/src/tumbleberry"
frame_tool = f"{build}/bench/game_frame"
bare = f"{build}/bench/bare_sdl_baseline"
runs = int(os.environ["RUNS"])
content = os.path.abspath("content")
work = tempfile.mkdtemp(prefix="tumbleberry_bench_")
rows = []

def figures(command):
    out = subprocess.run(command, capture_output=True, text=True, check=True).stdout
    return {k: float(v) for k, v in re.findall(r"^(\w+) ([-\d.]+)$", out, re.M)}

def row(name, value, unit, goal, ok, note=""):
    rows.append((name, f"{value:.2f} {unit}", goal, "meets" if ok else "MISSES", note))

def wall(command, **kwargs):
    start = time.perf_counter()
    subprocess.run(command, capture_output=True, check=True, **kwargs)
    return time.perf_counter() - start

# The frame: an 8 x 9 board (level 9), median of each run's median frame.
for size in ("540x960", "1080x1920"):
    draws = os.path.join(work, f"draws_{size}.txt")
    game_runs = [figures([frame_tool, "frame", size, "9", "300", draws]) for _ in range(runs)]
    ours = statistics.median(r["frame_ms"] for r in game_runs)
    full = statistics.median(r["full_frame_ms"] for r in game_runs)
    theirs = statistics.median(
        figures([bare, "frame", draws, content, "300"])["frame_ms"] for _ in range(runs))
    row(f"frame, 8 x 9 board, {size}", ours / theirs, "x bare", "<= 1.3", ours / theirs <= 1.3,
        f"{ours:.2f} ms vs {theirs:.2f} ms (from the static layer)")
    row(f"frame drawn step by step, 8 x 9 board, {size}", full / theirs, "x bare", "<= 1.3",
        full / theirs <= 1.3, f"{full:.2f} ms vs {theirs:.2f} ms (every sprite drawn)")

# A board one column wide: the camera zooms in until the backdrop is many
# times the window; it must still draw at the speed of the others.
narrow = os.path.join(work, "narrow_levels")
os.makedirs(narrow)
with open("content/levels/1.json") as f:
    record = json.load(f)
cell = {"TileType": 0, "ColorTileType": 0, "RandomColorTileType": 0, "BlockerType": 0,
        "CollectibleType": 0, "SlotType": 0}
record.update({"Number": 1, "id": 1, "Width": 1, "Height": 5,
               "Tiles": [dict(cell, ColorTileType=0 if row < 3 else 1) for row in range(5)]})
with open(os.path.join(narrow, "1.json"), "w") as f:
    json.dump(record, f)
size = "1080x1920"
draws = os.path.join(work, "draws_narrow.txt")
ours = statistics.median(
    figures([frame_tool, "frame", size, "1", "300", draws, narrow])["frame_ms"]
    for _ in range(runs))
theirs = statistics.median(
    figures([bare, "frame", draws, content, "300"])["frame_ms"] for _ in range(runs))
row(f"frame, 1 x 5 board, {size}", ours / theirs, "x bare", "<= 1.3", ours / theirs <= 1.3,
    f"{ours:.2f} ms vs {theirs:.2f} ms")

# Start to a 9-wide board on screen (level 11) against the bare program's first frame.
script = os.path.join(work, "start.txt")
with open(script, "w") as f:
    f.write("start-level 11\nframes 1\n")
# With BENCH_BEFORE, an older build's start and memory are measured in turn
# with this one's and shown beside.
before_build = os.environ.get("BENCH_BEFORE", "")
before_game = f"{before_build}/src/tumbleberry" if before_build else ""

def start_seconds(binary, size, run):
    data = os.path.join(work, f"data_{size}_{os.path.basename(os.path.dirname(binary))}_{run}")
    return wall([binary, "--offscreen", "--size", size, "--script", script, "--data-dir", data,
                 "--seed", "1"])

for size in ("540x960", "1080x1920"):
    draws = os.path.join(work, f"draws_start_{size}.txt")
    figures([frame_tool, "frame", size, "11", "10", draws])
    ours_runs, before_runs = [], []
    for run in range(runs):
        ours_runs.append(start_seconds(game, size, run))
        if before_game:
            before_runs.append(start_seconds(before_game, size, run))
    ours = statistics.median(ours_runs)
    theirs = statistics.median(wall([bare, "start", draws, content]) for _ in range(runs))
    was = (f"; before {statistics.median(before_runs) / theirs:.2f}x "
           f"({statistics.median(before_runs) * 1000:.0f} ms)" if before_runs else "")
    row(f"start to a 9-wide board, {size}", ours / theirs, "x bare", "<= 2.5", ours / theirs <= 2.5,
        f"{ours * 1000:.0f} ms vs {theirs * 1000:.0f} ms" + was)

# Peak memory of the game showing a 9 x 9 board for ten seconds.
play = os.path.join(work, "play.txt")
with open(play, "w") as f:
    f.write("start-level 11\nframes 600\n")
def peak_megabytes(binary, size, run):
    data = os.path.join(work, f"memory_{size}_{len(binary)}_{run}")
    result = subprocess.run(["/usr/bin/time", "-f", "%M", binary, "--offscreen", "--size", size,
                             "--script", play, "--data-dir", data, "--seed", "1"],
                            capture_output=True, text=True, check=True)
    return int(result.stderr.strip().splitlines()[-1]) / 1024

for size, goal in (("540x960", 40), ("1080x1920", 60)):
    peaks = [peak_megabytes(game, size, run) for run in range(runs)]
    megabytes = statistics.median(peaks)
    was = ""
    if before_game:
        before_peak = statistics.median(
            peak_megabytes(before_game, size, run) for run in range(runs))
        was = f"; before {before_peak:.1f} MB"
    row(f"peak memory, board, {size}", megabytes, "MB", f"<= {goal}", megabytes <= goal,
        f"{min(peaks):.1f} to {max(peaks):.1f} MB" + was)

# The tour a player takes (bench/tour.py): menu and daily reward, the map
# flung and scrolled far, a level with chains, a booster and the win popup,
# back to the map; every frame's main-thread work, offscreen on the software
# renderer. And each screen at rest against a bare loop that only clears and
# presents at the same size.
# With BENCH_BEFORE, the same tour with an older build, run in turn with
# this one (so both see the same load), each figure's median beside.
tour_runs = max(1, min(runs, 3))

def tour_of(build_dir, size):
    return figures(["python3", "bench/tour.py", "--build", build_dir, "--size", size])

def medians(tours):
    return {k: statistics.median(t[k] for t in tours) for k in tours[0]}

for size, memory_goal in (("540x960", 40), ("1080x1920", 60)):
    ours_runs, before_runs = [], []
    for _ in range(tour_runs):
        ours_runs.append(tour_of(build, size))
        if before_build:
            before_runs.append(tour_of(before_build, size))
    tour = medians(ours_runs)
    before = medians(before_runs) if before_runs else None
    def was(key, unit="", scale=1.0):
        return f"; before {before[key] * scale:.2f}{unit}" if before else ""
    row(f"tour, {size}: frame p50 / p99", tour["tour_p99_ms"], "ms p99", "<= 16",
        tour["tour_p99_ms"] <= 16,
        f"p50 {tour['tour_p50_ms']:.2f} ms over {tour['tour_frames']:.0f} frames"
        + (f"; before p99 {before['tour_p99_ms']:.2f}, p50 {before['tour_p50_ms']:.2f} ms"
           if before else ""))
    row(f"tour, {size}: worst frame", tour["tour_max_ms"], "ms", "<= 16",
        tour["tour_max_ms"] <= 16, was("tour_max_ms", " ms").lstrip("; "))
    row(f"tour, {size}: frames over 16 ms", tour["tour_over16"], "", "0",
        tour["tour_over16"] == 0, f"over 33 ms: {tour['tour_over33']:.0f}"
        + (f"; before {before['tour_over16']:.0f} / {before['tour_over33']:.0f}" if before else ""))
    row(f"tour, {size}: rasterisations", tour["tour_rasterisations"], "", "", True,
        "sprites rasterised along the tour" + was("tour_rasterisations"))
    row(f"tour, {size}: peak memory", tour["tour_peak_rss_mb"], "MB", f"<= {memory_goal}",
        tour["tour_peak_rss_mb"] <= memory_goal, was("tour_peak_rss_mb", " MB").lstrip("; "))
    bare_rest = statistics.median(
        figures([bare, "rest", size, "300"])["frame_ms"] for _ in range(runs))
    for screen in ("menu", "map", "board"):
        ours = tour[f"rest_{screen}_ms"]
        row(f"{screen} at rest, {size}", ours / bare_rest, "x bare", "<= 1.2",
            ours / bare_rest <= 1.2, f"{ours:.3f} ms vs {bare_rest:.3f} ms (clear + present)"
            + (f"; before {before[f'rest_{screen}_ms'] / bare_rest:.2f}x" if before else ""))

# The headless game: chains of three on a 9 x 9 board, a move every 40 frames.
moves = statistics.median(
    figures([frame_tool, "moves", "11", "1000"])["moves_per_cpu_s"] for _ in range(runs))
row("headless game, moves per CPU second", moves, "", ">= 2000", moves >= 2000)

# One settle cycle and the no-moves check on a 9 x 9 board.
out = subprocess.run([f"{build}/bench/board_bench", "--benchmark_format=json",
                      f"--benchmark_repetitions={runs}", "--benchmark_report_aggregates_only=true"],
                     capture_output=True, text=True, check=True).stdout
medians = {b["run_name"].split("/")[0]:
           b["cpu_time"] / 1000 if b["time_unit"] == "ns" else b["cpu_time"]
           for b in json.loads(out)["benchmarks"] if b.get("aggregate_name") == "median"}
settle = medians.get("BM_SettleCycleAfterChainOfThree", 0)
check = medians.get("BM_CheckPossibleMovesOnAFullBoard", 0)
row("settle cycle + no-moves check, 9 x 9", settle + check, "us", "<= 20", settle + check <= 20,
    f"settle {settle:.1f} us, check {check:.1f} us")

# The settings store's write, and what ships.
out = subprocess.run([f"{build}/bench/prefs_bench", "--benchmark_format=json",
                      "--benchmark_filter=BM_SetIntSameKey"],
                     capture_output=True, text=True, check=True).stdout
p99 = json.loads(out)["benchmarks"][0]["p99_us"] / 1000
row("settings write p99", p99, "ms", "<= 1", p99 <= 1)
size = (os.path.getsize(game) + sum(os.path.getsize(os.path.join(d, f))
                                    for d, _, fs in os.walk(content) for f in fs)) / 2**20
row("binary + content size", size, "MB", "<= 10", size <= 10)

width = max(len(r[0]) for r in rows)
print(f"{'figure':<{width}}  {'value':>14}  {'goal':>8}")
for name, value, goal, verdict, note in rows:
    print(f"{name:<{width}}  {value:>14}  {goal:>8}  {verdict:<6}  {note}")
PY
