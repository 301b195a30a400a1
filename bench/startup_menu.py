#!/usr/bin/env python3
"""Start-up road timing: from the game's launch to the main menu's first frame.

    python3 bench/startup_menu.py [--build DIR] [--runs N] [--size WxH] [--slow]

Runs the game offscreen and times, on the wall clock, the moment its driver
prints that the menu scene is active (the menu's first frame is drawn in that
frame), in these cases:
  online      a local HTTPS server answers the remote configuration at once
  offline     no server at all (the connection is refused)
  never       (with --slow) a server that takes the request and never answers:
              the menu waits for the client's 10 s total time-out
The server is tests/support/https_test_server.py with a certificate of a test
authority made here with openssl; everything stays on 127.0.0.1. It reports
medians and never fails on a figure.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SERVER = os.path.join(ROOT, "tests", "support", "https_test_server.py")
DOCUMENT = {"android": {"ads_show_flag": "on", "am_banner": "b", "am_app_open": "o",
                        "am_interstitial": "i", "am_reward_video": "r",
                        "in_review_ads_show_flag": "on"}}


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, capture_output=True)


def make_certificates(folder):
    ca_key, ca = os.path.join(folder, "ca.key"), os.path.join(folder, "ca.pem")
    key, cert = os.path.join(folder, "key.pem"), os.path.join(folder, "cert.pem")
    csr, ext = os.path.join(folder, "cert.csr"), os.path.join(folder, "ext.cnf")
    openssl("ecparam", "-name", "prime256v1", "-genkey", "-noout", "-out", ca_key)
    openssl("req", "-x509", "-new", "-key", ca_key, "-out", ca, "-days", "1",
            "-subj", "/CN=Startup-Bench-CA")
    openssl("ecparam", "-name", "prime256v1", "-genkey", "-noout", "-out", key)
    openssl("req", "-new", "-key", key, "-out", csr, "-subj", "/CN=127.0.0.1")
    with open(ext, "w") as f:
        f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n")
    openssl("x509", "-req", "-in", csr, "-CA", ca, "-CAkey", ca_key, "-CAcreateserial",
            "-out", cert, "-days", "1", "-extfile", ext)
    return ca, key, cert


class Server:
    """The test server in one mode; it stops when its standard input closes."""

    def __init__(self, mode, key, cert, body):
        self.process = subprocess.Popen(
            [sys.executable, SERVER, "--cert", cert, "--key", key, "--mode", mode,
             "--body", body], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline().split()
        if len(line) != 2 or line[0] != "PORT":
            raise RuntimeError("the test server did not start")
        self.port = int(line[1])

    def close(self):
        self.process.stdin.close()
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.process.kill()


def free_port():
    import socket
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]  # closed again: nothing listens there


def time_to_menu(game, size, url, ca, work):
    """Seconds from launch to the driver's line that the menu scene is active."""
    script = os.path.join(work, "menu.txt")
    with open(script, "w") as f:
        # The fetch starts in the start scene's first frames; the menu follows its end.
        f.write("frames 3\nhttp-wait\nframes 3\n")
    data = tempfile.mkdtemp(dir=work)
    start = time.perf_counter()
    process = subprocess.Popen(
        [game, "--offscreen", "--size", size, "--script", script, "--data-dir", data,
         "--seed", "1", "--config-url", url, "--ca-file", ca],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    reached = None
    for line in process.stdout:
        if reached is None and json.loads(line).get("scene", {}).get("index") == 1:
            reached = time.perf_counter() - start
    process.wait()
    shutil.rmtree(data, ignore_errors=True)
    if reached is None:
        raise RuntimeError(f"the menu was never reached ({url})")
    return reached


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--size", default="540x960")
    parser.add_argument("--slow", action="store_true")
    args = parser.parse_args()
    game = os.path.join(args.build, "src", "tumbleberry")
    if not os.path.exists(game):
        sys.exit(f"no game at {game}: build it first (cmake --build --preset release)")
    os.environ.setdefault("SDL_VIDEODRIVER", "dummy")
    os.environ.setdefault("SDL_AUDIODRIVER", "dummy")

    work = tempfile.mkdtemp(prefix="tumbleberry_startup_")
    try:
        ca, key, cert = make_certificates(work)
        body = os.path.join(work, "body.json")
        with open(body, "w") as f:
            json.dump(DOCUMENT, f)
        rows = []

        server = Server("body", key, cert, body)
        try:
            url = f"https://127.0.0.1:{server.port}/config"
            online = [time_to_menu(game, args.size, url, ca, work) for _ in range(args.runs)]
        finally:
            server.close()
        rows.append(("online, server answers at once", online))

        url = f"https://127.0.0.1:{free_port()}/config"
        offline = [time_to_menu(game, args.size, url, ca, work) for _ in range(args.runs)]
        rows.append(("offline, no server at all", offline))

        if args.slow:
            server = Server("never", key, cert, body)
            try:
                url = f"https://127.0.0.1:{server.port}/config"
                rows.append(("server never answers (10 s time-out)",
                             [time_to_menu(game, args.size, url, ca, work)]))
            finally:
                server.close()

        print(f"start to the menu's first frame, {args.size}, median of {args.runs} runs")
        width = max(len(name) for name, _ in rows)
        for name, times in rows:
            print(f"{name:<{width}}  {statistics.median(times) * 1000:8.0f} ms"
                  f"  (min {min(times) * 1000:.0f}, max {max(times) * 1000:.0f})")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
