#!/usr/bin/env python3
"""Runs every benchmark of the project and prints one table of the figures that matter.

Per level of the build (scenes named level*, but not the menu scene level0): the headless
realtime factor (game seconds per wall second, and per CPU second: the figure that a loaded
machine does not blur), the frame cost (median and 99th percentile) and the scene's load time,
from `orvball --headless --frame-stats` pinned to one core (taskset, where the system has it),
each played to its finish by the autopilot. Then the 2,000-object scene load and the store flush (Google Benchmark's JSON
output of orvball_bench) and the position server's throughput and latency (orvball_posserver_load).

usage: bench/report.py [--build DIR] [--server-seconds S] [--clients N]
"""
import argparse
import json
import os
import pathlib
import shutil
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent


def run(command, **kwargs):
    return subprocess.run([str(c) for c in command], check=True, text=True, **kwargs)


def level_names():
    build = json.loads((ROOT / "assets" / "scenes" / "build.json").read_text())
    return [name for name in build["scenes"] if name.startswith("level") and name != "level0"]


def one_core():
    """taskset's arguments that pin a run to one core this process may use, or none."""
    if not shutil.which("taskset") or not hasattr(os, "sched_getaffinity"):
        return []
    return ["taskset", "-c", str(max(os.sched_getaffinity(0)))]


def per_second(game_s, seconds):
    return game_s / seconds if seconds > 0 else float("inf")


def level_figures(game, folder):
    pin = one_core()
    rows = []
    for level in level_names():
        command = pin + [game, "--headless", "--scene", level, "--frame-stats", "--save", folder / level / "save.db",
                         "--autopilot"]
        out = subprocess.run([str(c) for c in command], capture_output=True, text=True).stdout
        summary = re.search(r"game_s=([0-9.]+) wall_s=[0-9.]+ state=(\S+)", out)
        frames = re.search(r"frame_us p50=([0-9.]+) p99=([0-9.]+) max=([0-9.]+) load_ms=([0-9.]+) wall_ms=([0-9.]+)"
                           r" cpu_ms=([0-9.]+)", out)
        if not summary or not frames:
            sys.exit(f"report.py: no summary from {level}:\n{out}")
        game_s = float(summary[1])
        rows.append((level, game_s, per_second(game_s, float(frames[5]) / 1e3), per_second(game_s, float(frames[6]) / 1e3),
                     float(frames[1]), float(frames[2]), float(frames[4]), summary[2]))
    return rows, bool(pin)


def benchmark_figures(bench, out_file):
    run([bench, f"--benchmark_out={out_file}", "--benchmark_out_format=json"])
    results = {b["name"]: b for b in json.loads(pathlib.Path(out_file).read_text())["benchmarks"]}

    def find(prefix):
        for name, b in results.items():
            if name.startswith(prefix) and b.get("run_type", "iteration") == "iteration":
                return b
        sys.exit(f"report.py: orvball_bench ran no {prefix}")

    return find("BM_SceneReload2000"), find("BM_ScenePrepare2000"), find("BM_StoreFlush")


def server_figures(load, clients, seconds):
    out = run([load, "--clients", clients, "--seconds", seconds], capture_output=True).stdout
    rate = re.search(r"requests=(\d+) rate=(\d+)/s failures=(\d+)", out)
    latency = re.search(r"latency_us p50=(\d+) p90=(\d+) p99=(\d+)", out)
    if not rate or not latency:
        sys.exit(f"report.py: no figures from orvball_posserver_load:\n{out}")
    return int(rate[2]), int(rate[3]), int(latency[1]), int(latency[3])


def in_ms(benchmark):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[benchmark["time_unit"]]
    return benchmark["real_time"] * scale


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--server-seconds", default="10")
    parser.add_argument("--clients", default="200")
    args = parser.parse_args()
    build = pathlib.Path(args.build)

    with tempfile.TemporaryDirectory(prefix="orvball-report-") as folder:
        reload, prepare, flush = benchmark_figures(build / "bench" / "orvball_bench", pathlib.Path(folder) / "bench.json")
        levels, pinned = level_figures(build / "app" / "orvball", pathlib.Path(folder))
    rate, failures, server_p50, server_p99 = server_figures(build / "bench" / "orvball_posserver_load",
                                                            args.clients, args.server_seconds)

    where = ", one core" if pinned else ""
    print(f"\n== orvball figures (levels played to the finish by the autopilot{where}) ==")
    print(f"{'level':<10} {'game s':>8} {'realtime x':>11} {'x by CPU':>9} {'frame p50 us':>13} {'frame p99 us':>13} "
          f"{'load ms':>8}  state")
    for level, game_s, factor, cpu_factor, p50, p99, load, state in levels:
        print(f"{level:<10} {game_s:>8.1f} {factor:>11.0f} {cpu_factor:>9.0f} {p50:>13.1f} {p99:>13.1f} {load:>8.2f}  {state}")
    factors = sorted(row[3] for row in levels)
    if factors:
        print(f"{'realtime x by CPU':<40} median {factors[len(factors) // 2]:.0f}  lowest {factors[0]:.0f}")
    print(f"{'scene load, 2,000 objects':<40} {in_ms(reload):>9.2f} ms  (prepare only {in_ms(prepare):.2f} ms)")
    print(f"{'store flush, 10 keys':<40} p50 {flush['p50_us']:>7.0f} us  p99 {flush['p99_us']:.0f} us")
    print(f"{'position server, ' + args.clients + ' clients':<40} {rate:>9} req/s  p50 {server_p50} us  "
          f"p99 {server_p99} us  failures {failures}")


if __name__ == "__main__":
    main()
