#!/usr/bin/env bash
# The frame's budget in one table: draw calls, the scene walk, logic and physics, GL
# buffer allocations, memory, and (when the web build is there: scripts/build-web.sh)
# the page's: its frames' costs against the native build's on the same replay, its
# first drawn frame and its sizes (bench/web-page-costs.js; WEB=0 leaves the page out).
# Every timed figure is the minimum and median of RUNS runs; with BASE set to another
# build tree (the same presets' layout: BASE/bin, BASE/bench), each run of that tree is
# interleaved with one of this one and the ratio is printed, so a shared machine's load
# falls on both alike.
#
#   bench/frame-budget.sh                 print the table
#   bench/frame-budget.sh --write         and put it in docs/performance.md
#   RUNS=5 BASE=/path/to/old/build bench/frame-budget.sh
#   ALL_LEVELS=1 bench/frame-budget.sh    also draw every frame of all shipped levels
#                                         (this build only; each level played on its own
#                                         as the first level, ALL_LEVELS_JOBS (4) at a time,
#                                         llvmpipe on one thread each)
#
# Needs the release build (cmake --preset release && cmake --build --preset release).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/release}
base=${BASE:-}
runs=${RUNS:-5}
write=${1:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in "$build/bin/roadfill" "$build/bench/render_bench" "$build/bench/run_frame_bench"; do
  [ -x "$tool" ] || { echo "frame-budget: $tool is missing: build the release preset first" >&2; exit 1; }
done

# The longest shipped level as the first level, so the bot plays it straight away.
longest=$(cd "$root/content/levels" && for f in level*.json; do
  printf '%s %s\n' "$(grep -o '"Length": *[0-9]*' "$f" | grep -o '[0-9]*$' | head -1)" "$f"; done | sort -n | tail -1 | cut -d' ' -f2)
cp -r "$root/content" "$work/content"
cp "$root/content/levels/$longest" "$work/content/levels/level01.json"

tree_list() { if [ -n "$base" ]; then echo "$base $build"; else echo "$build"; fi; }

# ---- draw calls: every frame of the longest level, and the maximum over all levels ----
draw_calls() {  # tree content levels -> prints per-frame lines
  "$1/bin/roadfill" sim --bot --render --stats --size 130x281 --levels "$3" --frames 60000 --content "$2" 2>/dev/null
}
# (this build only: the base tree's draw calls are in render_bench's mid-run figure)
for tree in $build; do
  tag=now
  draw_calls "$tree" "$work/content" 1 >"$work/draw-longest-$tag.txt"
  levels=$(ls "$root/content/levels"/level*.json | wc -l)
  if [ -n "${ALL_LEVELS:-}" ] && [ "$tag" = now ]; then
    # Each level in a content tree of its own where it is the first level, several at once.
    export -f draw_calls
    ls "$root/content/levels"/level*.json | TREE=$tree ROOT=$root WORK=$work xargs -P "${ALL_LEVELS_JOBS:-4}" -I{} \
      bash -c 'n=$(basename {} .json); c=$WORK/all-$n; cp -r "$ROOT/content" "$c"; cp {} "$c/levels/level01.json";
               LP_NUM_THREADS=1 draw_calls "$TREE" "$c" 1 >"$WORK/draw-all-$n.part"; rm -rf "$c"'
    cat "$work"/draw-all-*.part >"$work/draw-all-$tag.txt"
  fi
done

# ---- timed runs, interleaved ----
for ((i = 1; i <= runs; ++i)); do
  for tree in $(tree_list); do
    tag=$([ "$tree" = "$build" ] && echo now || echo base)
    "$tree/bench/run_frame_bench" --benchmark_filter='BM_FrameOnLongestLevel' --benchmark_format=json \
      >"$work/frame-$tag-$i.json" 2>/dev/null
    "$tree/bench/render_bench" --benchmark_filter='BM_SceneWalkByRoadLength|BM_SubmitMidRunFrame' \
      --benchmark_min_time=0.2 --benchmark_format=json >"$work/render-$tag-$i.json" 2>/dev/null
  done
done

# ---- memory: headless (the game's own) and drawing (with the driver), this build ----
for tree in $build; do
  tag=now
  "$tree/bin/roadfill" sim --bot --stats --frames 1200 --content "$work/content" >"$work/mem-headless-$tag.txt" 2>&1 || true
  "$tree/bin/roadfill" sim --bot --stats --render --size 390x844 --frames 600 --content "$work/content" \
    >"$work/mem-render-$tag.txt" 2>&1 || true
done

# ---- the page (when the web build is there; WEB=0 leaves it out): a run the bot plays
# natively, replayed natively at the display's pace and in Chromium, interleaved ----
web=$root/build/web/page
if [ "${WEB:-1}" != 0 ] && [ -f "$web/roadfill.html" ]; then
  "$build/bin/roadfill" sim --bot --levels 1 --record "$work/web-replay.jsonl" >/dev/null
  for ((i = 1; i <= runs; ++i)); do
    "$build/bin/roadfill" sim --replay "$work/web-replay.jsonl" --frame-costs --real-time |
      grep '^{"frameCosts"' >"$work/web-native-$i.json"
    node "$root/bench/web-page-costs.js" "$web" "$work/web-replay.jsonl" 300 >"$work/web-page-$i.json" ||
      echo "frame-budget: the page's run $i failed" >&2
  done
fi

python3 - "$work" "$runs" "$longest" "$web" "${base:+yes}" >"$work/table.md" <<'EOF'
import glob, gzip, json, os, re, statistics, subprocess, sys

work, runs, longest, web, has_base = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5] == "yes"
tags = ["base", "now"] if has_base else ["now"]

def frames(path):
    out = []
    for line in open(path):
        if line.startswith('{"frame"'):
            out.append(json.loads(line))
    return out

def fmt(v, unit=""):
    if v is None: return "–"
    if abs(v) >= 100: return f"{v:,.0f}{unit}"
    if abs(v) >= 10: return f"{v:.1f}{unit}"
    return f"{v:.2f}{unit}"

rows = []
def row(name, goal, values, unit="", lower_is_better=True):
    cells = []
    for t in tags:
        vs = values.get(t)
        if not vs: cells.append("–"); continue
        if len(vs) == 1: cells.append(fmt(vs[0], unit))
        else: cells.append(f"{fmt(min(vs), unit)} / {fmt(statistics.median(vs), unit)}")
    if has_base:
        b, n = values.get("base"), values.get("now")
        ratio = f"{statistics.median(n) / statistics.median(b):.2f}×" if b and n and statistics.median(b) else "–"
        cells.append(ratio)
    rows.append(f"| {name} | {goal} | " + " | ".join(cells) + " |")

# Draw calls.
for t in tags:
    pass
def draw_stats(tag):
    if not os.path.exists(f"{work}/draw-longest-{tag}.txt"): return None
    longest_frames = [f for f in frames(f"{work}/draw-longest-{tag}.txt") if f["drawCalls"] > 3]
    all_path = f"{work}/draw-all-{tag}.txt"
    all_frames = frames(all_path) if os.path.exists(all_path) else []
    if not longest_frames: return None
    mid = longest_frames[len(longest_frames) // 2]
    last = longest_frames[-1]
    return mid, last, max(f["drawCalls"] for f in all_frames) if all_frames else None, max(f["drawCalls"] for f in longest_frames)
d = {t: draw_stats(t) for t in tags}
for key, label in [(0, "mid-run frame"), (1, "last frame (the end screen)")]:
    for field, goal in [("drawCalls", "≤ 30"), ("instances", ""), ("triangles", "")]:
        row(f"{field}, {longest} {label}", goal if field == "drawCalls" else "", {t: [d[t][key][field]] for t in tags if d[t]})
row("drawCalls, most in any frame of the longest level", "≤ 30", {t: [d[t][3]] for t in tags if d[t]})
row("drawCalls, most in any frame of all shipped levels (bot; ALL_LEVELS=1)", "≤ 30", {t: [d[t][2]] for t in tags if d[t] and d[t][2]})

# Frame timings.
def counters(pattern, name_filter):
    out = {}
    for t in tags:
        for path in sorted(glob.glob(f"{work}/{pattern}-{t}-*.json")):
            try: data = json.load(open(path))
            except Exception: continue
            for bench in data.get("benchmarks", []):
                if not re.search(name_filter, bench["name"]): continue
                for k, v in bench.items():
                    if isinstance(v, (int, float)):
                        out.setdefault((bench["name"], k), {}).setdefault(t, []).append(v)
    return out
frame = counters("frame", "BM_FrameOnLongestLevel")
names = sorted({n for n, _ in frame})
for n in names:
    short = n.split("/")[1] if "/" in n else n
    for key, goal in [("logic_us", ""), ("physics_us", ""), ("frame_us", "≤ 10 (logic + physics)"),
                      ("p99_frame_us", "≤ 60"), ("p99_steady_frame_us", "≤ 60"),
                      ("build_frame_us", "≤ 1,000"), ("teardown_frame_us", "≤ 1,000")]:
        if (n, key) in frame:
            row(f"{key.replace('_us', '')} µs/frame, {short} (bot, headless, mean)", goal, frame[(n, key)])
render = counters("render", "BM_")
for n in sorted({n for n, _ in render}):
    if "SceneWalk" in n:
        rows_key = (n, "real_time")
        row(f"scene walk µs (no GL), road of {n.split('/')[-1]} rows", "≤ 50", render[rows_key])
    if "SubmitMidRun" in n:
        row("draw calls, mid-run of the longest level (render_bench)", "≤ 30", render[(n, "drawCalls")])
        if (n, "glAllocations") in render:
            row("GL buffer allocations after the first frames (render_bench)", "0", render[(n, "glAllocations")])

# Memory: the last figure a run's --stats printed, headless and drawing, and the
# driver's share between them (this build's runs only).
def last_figure(path, pattern):
    text = open(path).read() if os.path.exists(path) else ""
    found = re.findall(pattern, text)
    return float(found[-1]) if found else None
def memory_rows(pattern, what, headless_label, drawn_label, goal):
    own, drawn = {}, {}
    for t in tags:
        for runs, kind in ((own, "headless"), (drawn, "render")):
            value = last_figure(f"{work}/mem-{kind}-{t}.txt", pattern)
            if value:
                runs[t] = [value]
    row(f"{what}, headless ({headless_label})", goal, own)
    row(f"{what}, drawing offscreen ({drawn_label})", "", drawn)
    row(f"{what}, the driver's share (drawing − headless)", "",
        {t: [drawn[t][0] - own[t][0]] for t in tags if t in own and t in drawn})
memory_rows(r"VmRSS ([0-9.]+) MB", "resident MB", "the game's own", "game + Mesa's llvmpipe", "≤ 30")
memory_rows(r"heap in use [^:]*: ([0-9.]+) MB", "C heap in use MB", "the game's own",
            "game + the driver's mallocs", "≤ 30")

# The page: its figures against the native build's on the same replay, and its sizes.
def load_all(pattern):
    out = []
    for path in sorted(glob.glob(f"{work}/{pattern}")):
        try: out.append(json.load(open(path)))
        except Exception: pass
    return out
page_runs = load_all("web-page-*.json")
native_runs = [r["frameCosts"] for r in load_all("web-native-*.json")]
web_rows = []
def web_row(name, goal, page, native=None, ratio_goal=None):
    def cell(vs): return f"{fmt(min(vs))} / {fmt(statistics.median(vs))}" if vs else "–"
    ratio = f"{statistics.median(page) / statistics.median(native):.2f}×" if page and native and statistics.median(native) else "–"
    web_rows.append(f"| {name} | {goal} | {cell(page)} | {cell(native)} | {ratio} |")
for part, label in [("logic", "logic"), ("physics", "physics"), ("logicAndPhysics", "logic + physics")]:
    for stat in ["p50", "p99"]:
        web_row(f"{label} µs/frame {stat}, level 1 replayed, drawing off", "≤ 3× native" if part == "logicAndPhysics" else "",
                [r["replay"][part][stat] for r in page_runs if "replay" in r], [n[part][stat] for n in native_runs])
for part, label in [("render", "render (scene walk, lists and the WebGL calls)"), ("frame", "whole frame")]:
    for stat in ["p50", "p99"]:
        web_row(f"{label} µs {stat}, drawn at devicePixelRatio 3 (first 300 frames)", "",
                [r["drawn"][part][stat] for r in page_runs if "drawn" in r])
for page in ["roadfill.html", "roadfill-ad.html"]:
    for dpr in [1, 3]:
        key = f"{page}@{dpr}"
        got = [r["firstFrame"][key] for r in page_runs if key in r.get("firstFrame", {})]
        web_row(f"first drawn frame ms, {page} at devicePixelRatio {dpr}", "≤ 500", [g["firstFrameMs"] for g in got])
        web_row(f"first paint (the loading bar) ms, {page} at devicePixelRatio {dpr}", "", [g["firstPaintMs"] for g in got if g["firstPaintMs"]])
        if dpr == 3:
            for k, label in [("codeRanMs", "the code ran at"), ("contextMs", "WebGL context and renderer"), ("bootMs", "content boot")]:
                web_row(f"  of which: {label}, ms, {page} at devicePixelRatio 3", "", [g[k] for g in got if k in g])
def sizes(paths):
    data = b"".join(open(p, "rb").read() for p in paths)
    br = subprocess.run(["node", "-e", "const z=require('zlib');let b=[];process.stdin.on('data',c=>b.push(c)).on('end',()=>"
                         "console.log(z.brotliCompressSync(Buffer.concat(b),{params:{[z.constants.BROTLI_PARAM_QUALITY]:11}}).length))"],
                        input=data, capture_output=True)
    brotli = int(br.stdout) if br.returncode == 0 else None
    return f"{len(data):,} / {len(gzip.compress(data, 9)):,} / {f'{brotli:,}' if brotli else '–'}"
size_rows = []
for label, names, goal in [("roadfill-ad.html (the playable ad)", ["roadfill-ad.html"], "gzip ≤ 600 KB"),
                           ("roadfill-single.html", ["roadfill-single.html"], "gzip ≤ 600 KB"),
                           ("roadfill.html + .js + .wasm + .data", ["roadfill.html", "roadfill.js", "roadfill.wasm", "roadfill.data"], "")]:
    paths = [os.path.join(web, n) for n in names]
    if all(os.path.exists(p) for p in paths):
        size_rows.append(f"| {label}, bytes raw / gzip -9 / brotli -q 11 | {goal} | {sizes(paths)} |")

head = "| figure | goal | " + " | ".join({"base": "before (min / median)", "now": "now (min / median)"}[t] for t in tags) + (" | ratio (median) |" if has_base else " |")
sep = "|---|---|" + "---|" * len(tags) + ("---|" if has_base else "")
print(head)
print(sep)
print("\n".join(rows))
print()
print(f"{runs} runs of each timed figure; " + ("the two builds interleaved run by run. " if has_base else "") +
      "Draw calls from `roadfill sim --bot --render --stats` at 130x281 (the same aspect as a phone).")
if web_rows:
    print()
    print("The page (build/web/page in Debian's Chromium headless, WebGL2 on SwiftShader, a phone at devicePixelRatio 3; "
          "`bench/web-page-costs.js`), against this build's `roadfill sim --replay --frame-costs --real-time` on the same "
          "replay, each page run after a native one:")
    print()
    print("| figure | goal | page (min / median) | native, paced (min / median) | ratio (median) |")
    print("|---|---|---|---|---|")
    print("\n".join(web_rows))
if size_rows:
    print()
    print("| file (build/web/page) | goal | bytes |")
    print("|---|---|---|")
    print("\n".join(size_rows))
EOF

cat "$work/table.md"
if [ "$write" = "--write" ]; then
  doc=$root/docs/performance.md
  python3 - "$doc" "$work/table.md" <<'EOF'
import sys
doc, table = sys.argv[1], open(sys.argv[2]).read()
text = open(doc).read()
begin, end = "<!-- frame-budget table -->", "<!-- end of frame-budget table -->"
start, stop = text.index(begin) + len(begin), text.index(end)
open(doc, "w").write(text[:start] + "\n" + table + text[stop:])
EOF
  echo "frame-budget: table written to $doc"
fi
