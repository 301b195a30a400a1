// levelbot: plays every level many times on the game's own board code and
// publishes how hard each one is (docs/level-report.csv and its picture), and
// checks every level, failing loudly with the level and what is wrong.
//
// The engine is one instance per process, so the plays run in worker
// processes (this program again, with --worker-shard), one per job; a thread
// per worker reads its lines. A play depends only on its level, policy and
// seed, so the report is the same whatever the number of jobs.
//
// For looking into one play: LEVELBOT_ONE="level policy run" (policy 0 fair,
// 1 random) plays just that one in this process, and LEVELBOT_TRACE=1 prints
// every chain drawn and what kept a board from coming to rest.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "LevelChecks.h"
#include "LevelRunner.h"
#include "Report.h"
#include "model/FileUtils.h"
#include "model/ReadProblems.h"
#include "platform/log/Log.h"

// posix_spawn takes the environment as an argument; passing this one on gives the workers the same
// variables as the parent.
extern char** environ;

using namespace tb;
using namespace tb::levelbot;

namespace {

// Parent and workers parse the same command line into this struct. A shard of -1 marks the parent,
// and a limitOverride of 0 leaves the levels' own limits in place.
struct Options {
    std::string levelsDir;
    int first = 1;
    int last = 250;
    int runs = 50;
    int jobs = 6;
    std::uint64_t seed = 1000;
    bool checkOnly = false;
    int checkPlays = 16;
    int limitOverride = 0;
    std::string csv;
    std::string svg;
    std::string playsOut;
    int shard = -1;
    int shards = 1;
    bool quiet = false;
    bool fairOnly = false;
};

// Gives each level a block of 1000 seeds: with the base 1000, level 3 and run 7 give 4007. Run
// numbers must stay below 1000, or they reach into the next level's block. The policy is left out,
// so both policies play a given run from the same seed.
std::uint64_t SeedFor(const Options& o, int level, int run) {
    return o.seed + static_cast<std::uint64_t>(level) * 1000 + static_cast<std::uint64_t>(run);
}

// A worker: plays its share of the levels and prints one line per play or
// problem, and "done N" after each level.
int RunWorker(const Options& o) {
    // The plays' own log lines (shuffles, award notes) would drown the rows.
    Log::SetSink([](LogLevel level, std::string_view text) {
        // Errors go to stderr because stdout carries the rows that the parent parses.
        if (level == LogLevel::Error) {
            fmt::print(stderr, "{}\n", text);
        }
    });
    LevelRunner runner;
    for (int level = o.first; level <= o.last; ++level) {
        // Deals the levels out in turn, so that neighbouring levels go to different workers: with
        // first 1 and 6 shards, shard 2 plays levels 3, 9, 15 and so on.
        if ((level - o.first) % o.shards != o.shard) {
            continue;
        }
        ReadProblems problems;
        auto record = FileUtils::ReadLevelFile(FileUtils::LevelFilePath(level), level, problems);
        if (!record) {
            std::string text = "the record does not load";
            for (const std::string& p : problems.Errors) {
                text += ": " + p;
            }
            fmt::print("problem {} {}\n", level, text);
            // An unreadable level still counts as done. The parent compares the number of done
            // lines with the number of levels, so without this line a bad record would look like a
            // failed worker.
            fmt::print("done {}\n", level);
            std::fflush(stdout);
            continue;
        }
        // Replaced before the checks, so that they and the plays see the same limit.
        if (o.limitOverride > 0) {
            record->LimitAmount = o.limitOverride;
        }
        for (const std::string& p : GoalProblems(*record)) {
            fmt::print("problem {} {}\n", level, p);
        }
        // Tries three openings with runs 900 to 902, apart from the seeds of the plays as long as
        // there are no more than 900 runs. One failure is enough to report the level.
        for (int s = 0; s < 3; ++s) {
            if (!runner.OpensWithChain(*record, SeedFor(o, level, 900 + s))) {
                fmt::print("problem {} the board opens with no possible chain (seed {})\n", level,
                           SeedFor(o, level, 900 + s));
                break;
            }
        }
        // The fast mode stops at the first win, so an easy level costs one play and only a level
        // that is never won uses up all checkPlays. No play rows are printed here.
        if (o.checkOnly) {
            bool won = false;
            for (int run = 0; run < o.checkPlays && !won; ++run) {
                const PlayResult r = runner.Play(*record, PolicyKind::Fair, SeedFor(o, level, run));
                won = r.Won;
                if (r.TimedOut) {
                    fmt::print("problem {} the board never came to rest\n", level);
                    break;
                }
            }
            if (!won) {
                fmt::print("problem {} the fair policy won none of {} plays\n", level,
                           o.checkPlays);
            }
        } else {
            for (const PolicyKind policy : {PolicyKind::Fair, PolicyKind::Random}) {
                if (o.fairOnly && policy != PolicyKind::Fair) {
                    continue;
                }
                for (int run = 0; run < o.runs; ++run) {
                    PlayRow row{level, policy, run,
                                runner.Play(*record, policy, SeedFor(o, level, run))};
                    fmt::print("{}\n", FormatPlayRow(row));
                }
            }
        }
        fmt::print("done {}\n", level);
        // Output to a pipe is buffered in blocks; without the flush the parent's progress would
        // lag behind the finished levels.
        std::fflush(stdout);
    }
    return 0;
}

// Filled by the reader threads, with the mutex held for each line. The main thread reads it
// without the lock once all threads are joined. The map keeps problems in level order, whichever
// worker reports first.
struct Collected {
    std::mutex mutex;
    std::vector<PlayRow> plays;
    std::map<int, std::vector<std::string>> problems;
    int levelsDone = 0;
    int playsDone = 0;
};

// Starts the workers with one reader thread each, shows progress, and returns true only if all of
// them started, exited with 0 and together finished every level. The caller's Collected must
// outlive the threads, which hold a reference to it.
bool RunWorkers(const Options& o, const std::vector<std::string>& baseArgs, Collected& out) {
    // No more workers than levels: levels 1 to 4 with 6 jobs start 4 processes.
    const int jobs = std::max(1, std::min(o.jobs, o.last - o.first + 1));
    std::vector<std::thread> readers;
    std::vector<pid_t> pids;
    bool ok = true;
    for (int k = 0; k < jobs; ++k) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) {
            return false;
        }
        std::vector<std::string> args = baseArgs;
        args.insert(args.end(),
                    {"--worker-shard", std::to_string(k), "--worker-shards", std::to_string(jobs)});
        // The pointers lead into the strings of args, so args must not change between here and the
        // spawn. The list has to end with a null pointer.
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The worker's stdout becomes the write end of the pipe, while its stderr stays shared
        // with the parent.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        pid_t pid = 0;
        const int spawned =
            posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop its copy of the write end, or the reader would never see end of
        // file and the join below would hang.
        close(pipeFds[1]);
        // The remaining workers still run and their plays are collected, but the overall result is
        // already a failure.
        if (spawned != 0) {
            close(pipeFds[0]);
            fmt::print(stderr, "levelbot: could not start a worker\n");
            ok = false;
            continue;
        }
        pids.push_back(pid);
        // The descriptor is copied into the lambda because pipeFds ends with this pass of the
        // loop. Closing the stream also closes the descriptor.
        readers.emplace_back([fd = pipeFds[0], &out] {
            FILE* in = fdopen(fd, "r");
            char buffer[512];
            while (in && std::fgets(buffer, sizeof buffer, in)) {
                std::string line(buffer);
                if (!line.empty() && line.back() == '\n') {
                    line.pop_back();
                }
                std::lock_guard lock(out.mutex);
                PlayRow row;
                if (ParsePlayRow(line, row)) {
                    out.plays.push_back(row);
                    ++out.playsDone;
                } else if (line.rfind("problem ", 0) == 0) {
                    // Skips the 8 characters of "problem ". In "problem 12 no goal" the next space
                    // is at 10, so the level is "12" and the text starts at 11.
                    const std::size_t space = line.find(' ', 8);
                    out.problems[std::stoi(line.substr(8, space - 8))].push_back(
                        line.substr(space + 1));
                } else if (line.rfind("done ", 0) == 0) {
                    ++out.levelsDone;
                }
            }
            if (in) {
                std::fclose(in);
            }
        });
    }
    // The progress line.
    const auto start = std::chrono::steady_clock::now();
    const int levels = o.last - o.first + 1;
    // Zero in the fast mode, which reports no single plays; this also picks the shorter progress
    // text. Otherwise 250 levels with 50 runs and two policies make 25000.
    const int plays = o.checkOnly ? 0 : levels * o.runs * (o.fairOnly ? 1 : 2);
    std::thread progress([&] {
        while (true) {
            int done = 0;
            int played = 0;
            {
                std::lock_guard lock(out.mutex);
                done = out.levelsDone;
                played = out.playsDone;
            }
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!o.quiet) {
                if (plays > 0) {
                    fmt::print(stderr, "\rlevelbot: {}/{} levels, {}/{} plays, {:.0f} s   ", done,
                               levels, played, plays, seconds);
                } else {
                    fmt::print(stderr, "\rlevelbot: checked {}/{} levels, {:.0f} s   ", done,
                               levels, seconds);
                }
            }
            if (done >= levels) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            // Looks without reaping: the exit status is read once, below.
            bool running = false;
            // With WNOHANG, waitid succeeds and leaves si_pid at 0 while a child is still running,
            // hence the zeroed info. Stopping once none runs keeps this thread from looping
            // forever when a worker dies before finishing its levels.
            for (pid_t pid : pids) {
                siginfo_t info{};
                running = running || (waitid(P_PID, static_cast<id_t>(pid), &info,
                                             WEXITED | WNOHANG | WNOWAIT) == 0 &&
                                      info.si_pid == 0);
            }
            if (!running) {
                break;
            }
        }
        if (!o.quiet) {
            fmt::print(stderr, "\n");
        }
    });
    // A reader ends when its worker closes its output, so after these joins all rows are in and
    // levelsDone is final.
    for (std::thread& t : readers) {
        t.join();
    }
    for (pid_t pid : pids) {
        int status = 0;
        const bool reaped = waitpid(pid, &status, 0) == pid;
        ok = ok && reaped && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    progress.join();
    // Comparing the count also catches a worker that exits with 0 without finishing its levels.
    return ok && out.levelsDone == levels;
}

// The mechanics each level is the first to use.
std::map<int, std::string> FirstMechanics(const Options& o) {
    std::map<int, std::string> first;
    std::vector<std::string> seen;
    // Starts at level 1 even when the report starts later, so that a mechanic from level 12 is not
    // credited to level 50 when first is 50. Levels before first only fill seen.
    for (int level = 1; level <= o.last; ++level) {
        ReadProblems problems;
        auto record = FileUtils::ReadLevelFile(FileUtils::LevelFilePath(level), level, problems);
        if (!record) {
            continue;
        }
        std::string names;
        for (const std::string& m : Mechanics(*record)) {
            if (std::find(seen.begin(), seen.end(), m) == seen.end()) {
                seen.push_back(m);
                names += names.empty() ? m : " + " + m;
            }
        }
        // Level 1 is always credited with the chains themselves, ahead of whatever else it
        // introduces.
        if (level == 1) {
            names = names.empty() ? "chains" : "chains + " + names;
        }
        if (!names.empty() && level >= o.first) {
            first[level] = names;
        }
    }
    return first;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Plays every level with a fair and a random policy, writes the difficulty "
        "report and checks every level"};
    Options o;
    app.add_option("--levels-dir", o.levelsDir, "folder of the level records (default: shipped)");
    app.add_option("--first", o.first, "first level")->check(CLI::PositiveNumber);
    app.add_option("--last", o.last, "last level")->check(CLI::PositiveNumber);
    app.add_option("--runs", o.runs, "plays per level and policy")->check(CLI::PositiveNumber);
    app.add_option("--jobs", o.jobs, "worker processes")->check(CLI::PositiveNumber);
    app.add_option("--seed", o.seed, "base seed of the plays");
    app.add_flag("--check", o.checkOnly,
                 "fast mode: only the checks, the fair policy playing until its first win");
    app.add_option("--check-plays", o.checkPlays, "plays the fast check may take to win");
    app.add_option("--limit-override", o.limitOverride,
                   "play every level with this limit instead of its own (for tuning)");
    app.add_option("--csv", o.csv, "where to write the report table");
    app.add_option("--svg", o.svg, "where to write the report picture");
    app.add_option("--plays-out", o.playsOut, "where to write one line per play (for tuning)");
    app.add_flag("--quiet", o.quiet, "no progress line");
    app.add_flag("--fair-only", o.fairOnly, "play the fair policy only (for tuning)");
    app.add_option("--worker-shard", o.shard)->group("");
    app.add_option("--worker-shards", o.shards)->group("");
    CLI11_PARSE(app, argc, argv);
    // Done before the branches below, so that the parent, the workers and a single play all read
    // the same folder.
    if (!o.levelsDir.empty()) {
        FileUtils::SetLevelsDirectory(o.levelsDir);
    }
    // Must come before the code that starts workers, or a worker would start workers of its own.
    // It also means that workers ignore the report options they inherit.
    if (o.shard >= 0) {
        return RunWorker(o);
    }
    if (const char* one = std::getenv("LEVELBOT_ONE")) {
        // LEVELBOT_ONE="level policy run": one play in this process, traced.
        int level = 0, policy = 0, run = 0;
        // Numbers missing from the string stay 0, so "12" plays level 12 with the fair policy and
        // run 0. The cast below relies on the order of the values in PolicyKind.
        std::sscanf(one, "%d %d %d", &level, &policy, &run);
        auto record = FileUtils::LoadLevel(level);
        LevelRunner runner;
        const PlayRow row{
            level, static_cast<PolicyKind>(policy), run,
            runner.Play(*record, static_cast<PolicyKind>(policy), SeedFor(o, level, run))};
        fmt::print("{}\n", FormatPlayRow(row));
        return 0;
    }

    std::vector<std::string> baseArgs(argv, argv + argc);
    Collected collected;
    const bool ran = RunWorkers(o, baseArgs, collected);

    int failures = 0;
    for (const auto& [level, lines] : collected.problems) {
        for (const std::string& line : lines) {
            fmt::print(stderr, "level {}: {}\n", level, line);
            ++failures;
        }
    }
    if (!o.checkOnly) {
        // Rows arrive in whatever order the workers finish. Sorting makes the output independent
        // of that and puts the plays of one level and policy side by side, which the grouping
        // below needs.
        std::sort(
            collected.plays.begin(), collected.plays.end(), [](const PlayRow& a, const PlayRow& b) {
                return std::tie(a.Level, a.Policy, a.Run) < std::tie(b.Level, b.Policy, b.Run);
            });
        if (!o.playsOut.empty()) {
            std::ofstream plays(o.playsOut);
            for (const PlayRow& row : collected.plays) {
                plays << FormatPlayRow(row) << "\n";
            }
        }
        std::vector<LevelFigures> figures;
        int refused = 0;
        // Each pass takes one stretch of equal level and policy, from i up to j. The row at i
        // matches itself, so j moves on by at least one and the loop ends. Two levels with two
        // policies give four figures.
        for (std::size_t i = 0; i < collected.plays.size();) {
            std::size_t j = i;
            std::vector<PlayResult> results;
            while (j < collected.plays.size() &&
                   collected.plays[j].Level == collected.plays[i].Level &&
                   collected.plays[j].Policy == collected.plays[i].Policy) {
                results.push_back(collected.plays[j].Result);
                ++j;
            }
            figures.push_back(
                Summarise(collected.plays[i].Level, collected.plays[i].Policy, results));
            i = j;
        }
        for (const LevelFigures& f : figures) {
            // Only the fair policy has to win; a level that the random one never wins is no
            // failure. Comparing with exactly 0.0 works because no wins divided by the plays gives
            // exactly zero.
            if (f.Policy == PolicyKind::Fair && f.WinRate == 0.0) {
                fmt::print(stderr, "level {}: the fair policy won none of {} plays\n", f.Level,
                           f.Plays);
                ++failures;
            }
            // Counts as one failure per level and policy, however many plays were affected.
            if (f.Faults > 0) {
                fmt::print(stderr, "level {}: {} {} plays where the board never came to rest\n",
                           f.Level, f.Faults, PolicyName(f.Policy));
                ++failures;
            }
            refused += f.RefusedChains;
        }
        if (refused > 0 && !o.quiet) {
            fmt::print(stderr,
                       "levelbot: {} chains drawn were not taken by the board (the bot drew "
                       "another)\n",
                       refused);
        }
        const auto mechanics = FirstMechanics(o);
        if (!o.csv.empty()) {
            std::ofstream(o.csv) << ReportCsv(figures, mechanics);
        }
        if (!o.svg.empty()) {
            std::ofstream(o.svg) << ReportSvg(figures, mechanics);
        }
    }
    // A failed worker takes precedence over level problems, since the figures may then be
    // incomplete: exit status 2 here, 1 for problems, 0 for none. The report files have been
    // written by this point either way.
    if (!ran) {
        fmt::print(stderr, "levelbot: a worker failed\n");
        return 2;
    }
    if (failures > 0) {
        fmt::print(stderr, "levelbot: {} problem(s)\n", failures);
        return 1;
    }
    if (!o.quiet) {
        fmt::print(stderr, "levelbot: levels {}..{} checked, no problem\n", o.first, o.last);
    }
    return 0;
}
