#!/usr/bin/env python3
"""Turns one run of vantrell_bench (its --benchmark_format=json output) into the table of
ratios the project tracks: every figure is a ratio of two measurements of the same run, or a
share of the 8.3 ms frame of a 120 Hz screen, so the table means the same on any machine.

usage: ratios.py RAW_JSON [RAW_JSON ...] OUT_JSON (the runs of several processes make one table)
Prints the table and writes the rows, with the machine's context, to OUT_JSON. A benchmark that
is not built yet shows as "not measured"; a missed goal is marked but does not fail the run
(timings on a busy machine vary), except with --strict.
"""
import json
import sys

FRAME_NS = 1e9 / 120  # one frame at 120 Hz
FRAME60_NS = 1e9 / 60  # one frame at 60 Hz, against which a hitch is read
UNIT_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def load(path):
    with open(path, encoding="utf-8") as f:
        raw = json.load(f)
    runs = {}
    for b in raw.get("benchmarks", []):
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        name = b["run_name"].split("/iterations:")[0].removesuffix("/real_time").removesuffix("/manual_time")
        # Of repeated runs the fastest counts: a busy machine only ever adds time.
        if name not in runs or ns(b) < ns(runs[name]):
            runs[name] = b
        REPEATS.setdefault(name, []).append(b)
    return raw.get("context", {}), runs


# Every repetition of a benchmark, by name, for figures read from counters.
REPEATS = {}


def ns(b):
    return b["real_time"] * UNIT_NS[b.get("time_unit", "ns")]


def share(name, per=None):
    """The benchmark's time per iteration (divided by its counter `per`) over a 120 Hz frame."""
    def figure(runs):
        b = runs[name]
        t = ns(b) / (b[per] if per else 1.0)
        return 100.0 * t / FRAME_NS
    return figure


def counter_min(name, key):
    """A counter, the least of the repetitions (a busy machine only ever adds time)."""
    def figure(runs):
        if name not in runs:
            raise KeyError(name)
        return min(b[key] for b in REPEATS[name])
    return figure


def share60(name):
    """The benchmark's time per iteration over a 60 Hz frame."""
    return lambda runs: 100.0 * ns(runs[name]) / FRAME60_NS


def ratio(top, bottom):
    return lambda runs: ns(runs[top]) / ns(runs[bottom])


def counter(name, key):
    return lambda runs: runs[name][key]


def counter_share60(name, key):
    """A counter in nanoseconds over a 60 Hz frame, the least of the repetitions."""
    def figure(runs):
        if name not in runs:
            raise KeyError(name)
        return 100.0 * min(b[key] for b in REPEATS[name]) / FRAME60_NS
    return figure


# (figure, how it is computed, unit, goal as text, test of the value or None)
ROWS = [
    ("game logic of a frame mid-run (100 m), share of 8.3 ms", share("BM_GameFrame/100/0"), "%", "< 1 %",
     lambda v: v < 1),
    ("the same frame at 20 km against 100 m, the face laid by one set of rules",
     ratio("BM_GameFrame/20000/1", "BM_GameFrame/100/1"), "x", "<= 1.1 x", lambda v: v <= 1.1),
    ("the same frame at 20 km against 100 m, the first groups' lighter face at 100 m",
     ratio("BM_GameFrame/20000/0", "BM_GameFrame/100/0"), "x", "", None),
    ("the same frame at 20 km against 1 km", ratio("BM_GameFrame/20000/0", "BM_GameFrame/1000/0"), "x", "", None),
    ("headless simulation in the bench's process, game seconds per wall second",
     counter("BM_HeadlessRun/600", "game_s_per_wall_s"), "x", "", None),
    ("the headless program with --autoplay, start-up included, game seconds per wall second",
     counter("BM_HeadlessProgram/600", "game_s_per_wall_s"), "x", ">= 2000 x", lambda v: v >= 2000),
    ("machine load (1 min) while the headless program ran", counter("BM_HeadlessProgram/600", "load_1min"), "", "",
     None),
    ("resident memory after 60 game minutes against after 5", counter("BM_HeadlessMemory/3600", "rss_end_over_5min"),
     "x", "<= 1.02 x", lambda v: v <= 1.02),
    ("one committed store write, share of 8.3 ms", share("BM_CommittedStoreWrite"), "%", "", None),
    ("store write, median of 100 000, share of 16.7 ms", counter_share60("BM_StoreWriteLatency/100000", "p50_ns"),
     "%", "", None),
    ("store write, P99.9 of 100 000, share of 16.7 ms", counter_share60("BM_StoreWriteLatency/100000", "p999_ns"),
     "%", "<= 25 %", lambda v: v <= 25),
    ("store write, the slowest of 100 000, share of 16.7 ms",
     counter_share60("BM_StoreWriteLatency/100000", "worst_ns"), "%", "<= 25 %", lambda v: v <= 25),
    ("a run's end writes (best distance, diamonds), share of 8.3 ms", share("BM_RunEndWrites"), "%", "", None),
    ("main scene frame with the finger held, share of 8.3 ms", share("BM_MainSceneFrame"), "%", "", None),
    ("world mover frame with 600 parts, share of 8.3 ms", share("BM_SpineFrame/600"), "%", "", None),
    ("physics step with 400 colliders, share of 8.3 ms", share("BM_PhysicsStep/400"), "%", "", None),
    ("physics step with 1600 against 400 colliders", ratio("BM_PhysicsStep/1600", "BM_PhysicsStep/400"), "x", "", None),
    ("200 tweens advanced one frame, share of 8.3 ms", share("BM_TweenFrame200"), "%", "", None),
    ("panel open and close (widget tween), per frame, share of 8.3 ms", share("BM_PanelOpenClose", "frames"), "%", "",
     None),
    ("skin panel shown and hidden by the panel manager, per frame, share of 8.3 ms",
     share("BM_PanelOpenCloseWithTween", "frames"), "%", "", None),
    ("in-game HUD frame with every effect busy, share of 8.3 ms", share("BM_HudFrameFullyBusy"), "%", "", None),
    ("parallax landscape frame at portal speed, share of 8.3 ms", share("BM_BackgroundFrame/50/8"), "%", "", None),
    ("frame of 1000 updating components, share of 8.3 ms", share("BM_FrameWithUpdatingComponents/1000"), "%", "",
     None),
    ("10000 against 1000 updating components", ratio("BM_FrameWithUpdatingComponents/10000",
                                                    "BM_FrameWithUpdatingComponents/1000"), "x", "", None),
    ("event raised to 100 handlers against 1", ratio("BM_RaiseEvent/100", "BM_RaiseEvent/1"), "x", "", None),
    ("50-node template clone, share of 8.3 ms", share("BM_Instantiate50NodeTree"), "%", "", None),
    ("rendering a run's frame (GL ES 3, offscreen), share of 8.3 ms", share("BM_RenderRunFrame"), "%", "", None),
    ("a run's frame against the floor program with its draw calls, triangles and pixels, drawn in turn",
     counter_min("BM_RenderFloorProgram", "run_over_floor"), "x", "<= 1.2 x", lambda v: v <= 1.2),
    ("rendering the main menu's frame, share of 16.7 ms", share60("BM_RenderMenuFrame"), "%", "<= 35 %",
     lambda v: v <= 35),
    ("rendering a crowded synthetic face (200 meshes, rope, particles, HUD), share of 8.3 ms",
     share("BM_RenderBusyFrame"), "%", "", None),
    ("heap allocations of ours per steady window frame, run past its first minute",
     counter("BM_WindowFrameAllocations/1", "ours_per_frame"), "", "0", lambda v: v == 0),
    ("heap allocations of ours per steady window frame, main menu",
     counter("BM_WindowFrameAllocations/0", "ours_per_frame"), "", "0", lambda v: v == 0),
    ("the GL driver's own allocations inside its calls per window frame, run (apart)",
     counter("BM_WindowFrameAllocations/1", "driver_per_frame"), "", "", None),
    ("the GL driver's own allocations inside its calls per window frame, main menu (apart)",
     counter("BM_WindowFrameAllocations/0", "driver_per_frame"), "", "", None),
]


def main(argv):
    strict = "--strict" in argv
    args = [a for a in argv[1:] if a != "--strict"]
    if len(args) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    context, runs = {}, {}
    for raw in args[:-1]:
        more_context, more_runs = load(raw)
        context = context or more_context
        runs.update(more_runs)
    rows = []
    for figure, compute, unit, goal, test in ROWS:
        try:
            value = float(compute(runs))
        except KeyError:
            value = None
        met = None if value is None or test is None else bool(test(value))
        rows.append({"figure": figure, "value": value, "unit": unit, "goal": goal, "met": met})

    width = max(len(r["figure"]) for r in rows)
    print(f"{'figure':<{width}}  {'value':>12}  {'goal':<10}  ")
    print("-" * (width + 30))
    for r in rows:
        if r["value"] is None:
            shown = "not measured"
        elif r["unit"] == "":
            shown = f"{r['value']:.3g}"
        elif r["unit"] == "%":
            shown = f"{r['value']:.3g} %"
        elif r["value"] < 10:
            # A ratio near one is read to the third decimal: its goal may be 1.02 x.
            shown = f"{r['value']:.4g} x"
        else:
            shown = f"{r['value']:.3g} x" if r["value"] < 1000 else f"{r['value']:,.0f} x"
        mark = {None: "", True: "met", False: "MISSED"}[r["met"]]
        print(f"{r['figure']:<{width}}  {shown:>12}  {r['goal']:<10}  {mark}")
    load_avg = context.get("load_avg")
    if load_avg:
        print(f"(machine: {context.get('num_cpus')} cpus, load {load_avg[0]:.1f} while measuring)")

    with open(args[-1], "w", encoding="utf-8") as f:
        json.dump({"context": context, "frame_ms": FRAME_NS / 1e6, "rows": rows}, f, indent=2, ensure_ascii=False)
        f.write("\n")
    missed = [r["figure"] for r in rows if r["met"] is False]
    if missed and strict:
        print("missed: " + "; ".join(missed), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
