#!/usr/bin/env bash
# Builds the program and the benchmarks, generates the small, medium and
# maximal results files, and measures:
#   1. whole runs of the real program without a terminal (a session of its
#      own, the base name piped on standard input): median wall time of
#      several runs and peak resident memory (GNU time's %M); then runs of
#      bench/timed_run (the program timing its own iteration), whose share
#      outside the iteration is taken run by run, less the time an empty
#      program takes to start and end;
#   2. the phase benchmarks (Google Benchmark), in-process;
#   3. whole runs inside tmux (80x25): median wall time against the runs
#      without a terminal, and the bytes the terminal receives;
#   4. the growth of the iteration with results times cycles on three sizes;
#   5. whole runs of the program against whole runs of the flat-array floor
#      (bench/flat_floor: parse the file, iterate over flat arrays, write
#      nothing), in turn, the ratio taken pair by pair.
#
#   bench/run_benchmarks.sh [RUNS]        (RUNS whole runs per file, default 7)
#
# Needs cmake, ninja, tmux, python3, GNU time (/usr/bin/time) and Google
# Benchmark. Builds in build-bench/ at the top of the repository.
set -euo pipefail

runs=${1:-7}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
work=$(mktemp -d "${TMPDIR:-/tmp}/quiralen-bench-XXXXXX")
socket="quiralen-bench-$$"
# BENCH_KEEP=1 keeps the work directory (files, reports, terminal bytes).
trap 'tmux -L "$socket" kill-server 2>/dev/null || true
      if [[ ${BENCH_KEEP:-0} == 1 ]]; then echo "kept $work"; else rm -rf "$work"; fi' EXIT

for tool in cmake ninja tmux python3 /usr/bin/time setsid; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

echo "== build (Release, -DQUIRALEN_BENCHMARKS=ON) in build-bench/"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUIRALEN_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target quiralen timed_run generate_results phase_benchmarks flat_floor >/dev/null
program="$build/quiralen"

echo "== generate (seed 1)"
declare -A preset=([SMALL]=small [MEDIUM]=medium [MAX]=maximal)
sizes=(SMALL MEDIUM MAX)
for base in "${sizes[@]}"; do
  "$build/bench/generate_results" --preset "${preset[$base]}" --seed 1 >"$work/$base.DAT"
  printf '%s\n' "$base" >"$work/$base.keys"
  printf '  %-7s %8d bytes\n' "$base.DAT" "$(stat -c %s "$work/$base.DAT")"
done

# Runs the program COUNT times on BASE in the work directory and appends the
# wall time of each run, in microseconds, to TIMES; for bench/timed_run,
# which tells how long its iteration took, that time follows on the line.
# Used both without a terminal and inside tmux, so that both are timed the
# same way.
cat >"$work/runner.sh" <<'EOF'
#!/usr/bin/env bash
set -u
program=$1 base=$2 count=$3 times=$4
for ((i = 0; i < count; i++)); do
  start=$EPOCHREALTIME
  "$program" <"$base.keys" >"$base.stdout" 2>"$base.stderr"
  code=$?
  end=$EPOCHREALTIME
  if [[ $code -ne 0 || -s $base.stdout ]]; then
    echo "run failed: exit $code $(cat "$base.stdout")" >>"$times.failed"
  fi
  iteration=$(awk '/^iteration_us/ { print " " $2 }' "$base.stderr")
  echo "$(( (${end/./} - ${start/./}) ))$iteration" >>"$times"
done
EOF
chmod +x "$work/runner.sh"

median() {  # of the numbers in a file, one per line
  sort -n "$1" | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}
fail_if_failed() {
  if [[ -e $1.failed ]]; then cat "$1.failed" >&2; exit 1; fi
}

echo "== an empty run: a program that does nothing, started the same way"
# What the shell and setsid cost to start and reap any program; the
# program's own start-up is what its runs take beyond this.
cat >"$work/EMPTY.keys" </dev/null
(cd "$work" && setsid -w ./runner.sh "$(type -P true)" EMPTY "$runs" "$work/EMPTY.plain")
printf '  median %.2f ms, fastest %.2f ms\n' "$(median "$work/EMPTY.plain")e-3" \
  "$(sort -n "$work/EMPTY.plain" | head -n 1)e-3"

echo "== whole runs without a terminal ($runs runs each)"
printf '  %-7s %12s %12s %14s\n' file "median ms" "fastest ms" "peak RSS KiB"
for base in "${sizes[@]}"; do
  (cd "$work" && setsid -w ./runner.sh "$program" "$base" "$runs" "$work/$base.plain")
  fail_if_failed "$work/$base.plain"
  peak=0
  for ((i = 0; i < 3; i++)); do
    (cd "$work" && setsid -w /usr/bin/time -f %M -o "$work/$base.rss" \
      "$program" <"$work/$base.keys" >/dev/null)
    rss=$(tail -n 1 "$work/$base.rss")
    ((rss > peak)) && peak=$rss
  done
  echo "$peak" >"$work/$base.peak"
  printf '  %-7s %12.1f %12.1f %14d\n' "$base" "$(median "$work/$base.plain")e-3" \
    "$(sort -n "$work/$base.plain" | head -n 1)e-3" "$peak"
done

echo "== whole runs of the maximal file against the flat-array floor ($runs pairs)"
# The floor is started the same way, the base name piped on its standard
# input; each program run is divided by the floor run right after it, so
# that both meet the same load. Both are pinned to one processor
# (BENCH_CPU, the last one unless told) where taskset is at hand.
pin=()
if command -v taskset >/dev/null; then pin=(taskset -c "${BENCH_CPU:-$(($(nproc) - 1))}"); fi
rm -f "$work/MAX.pair" "$work/MAX.floor"
for ((i = 0; i < runs; i++)); do
  (cd "$work" && setsid -w "${pin[@]}" ./runner.sh "$program" MAX 1 "$work/MAX.pair")
  (cd "$work" && setsid -w "${pin[@]}" ./runner.sh "$build/bench/flat_floor" MAX 1 "$work/MAX.floor")
done
fail_if_failed "$work/MAX.pair"
fail_if_failed "$work/MAX.floor"
paste "$work/MAX.pair" "$work/MAX.floor" | awk '{ print $1 / $2 }' | sort -n >"$work/MAX.ratio"
printf '  median program / floor %.3f (%.3f to %.3f); medians %.1f ms and %.1f ms\n' \
  "$(median "$work/MAX.ratio")" "$(head -n 1 "$work/MAX.ratio")" "$(tail -n 1 "$work/MAX.ratio")" \
  "$(median "$work/MAX.pair")e-3" "$(median "$work/MAX.floor")e-3"

echo "== whole runs of the maximal file timing their own iteration ($runs runs)"
(cd "$work" && setsid -w ./runner.sh "$build/bench/timed_run" MAX "$runs" "$work/MAX.timed")
fail_if_failed "$work/MAX.timed"
awk '{ printf "  run %6.1f ms, iteration %6.1f ms\n", $1 / 1000, $2 / 1000 }' "$work/MAX.timed"

echo "== phase benchmarks (in-process, maximal file unless named)"
# Repeated, and the fastest repetition counts: on a shared machine the
# slower ones measure the neighbours.
"$build/bench/phase_benchmarks" --benchmark_out="$work/phases.json" \
  --benchmark_out_format=json --benchmark_counters_tabular=true \
  --benchmark_repetitions="${BENCH_REPETITIONS:-3}" --benchmark_display_aggregates_only=true

echo "== whole runs inside tmux (80x25)"
tmux_session() {  # NAME COMMAND: a detached 80x25 session in the work dir
  tmux -L "$socket" -f /dev/null new-session -d -s "$1" -x 80 -y 25 -c "$work" \
    "env LC_ALL=C.UTF-8 bash -c '$2; touch $1.finished; exec sleep 600'"
}
wait_for() {  # FILE, up to 10 minutes
  local k
  for ((k = 0; k < 12000; k++)); do [[ -e $1 ]] && return 0; sleep 0.05; done
  echo "timed out waiting for $1" >&2; exit 1
}
# One run with everything the pane receives copied to a file; the run
# waits for the copy to be in place.
tmux_session bytes "while [ ! -e bytes.go ]; do sleep 0.05; done; ./runner.sh $program MAX 1 $work/MAX.bytesrun"
tmux -L "$socket" pipe-pane -t bytes -O "cat >$work/MAX.sent"
touch "$work/bytes.go"
wait_for "$work/bytes.finished"
fail_if_failed "$work/MAX.bytesrun"
tmux -L "$socket" pipe-pane -t bytes
sleep 0.2
# The timed runs, without the copy, each right after a run without a
# terminal, so that both meet the same load on the machine.
rm -f "$work/MAX.plain2"
tmux_session timed "for ((i = 0; i < $runs; i++)); do
    while [ ! -e go.\$i ]; do sleep 0.02; done
    ./runner.sh $program MAX 1 $work/MAX.tmux; touch done.\$i; done"
for ((i = 0; i < runs; i++)); do
  (cd "$work" && setsid -w ./runner.sh "$program" MAX 1 "$work/MAX.plain2")
  touch "$work/go.$i"
  wait_for "$work/done.$i"
done
wait_for "$work/timed.finished"
fail_if_failed "$work/MAX.plain2"
fail_if_failed "$work/MAX.tmux"
tmux -L "$socket" capture-pane -p -t timed >"$work/MAX.screen"
tmux -L "$socket" kill-server
sent=$(stat -c %s "$work/MAX.sent")
plain=$(median "$work/MAX.plain2")
inside=$(median "$work/MAX.tmux")
printf '  median without terminal %9.1f ms\n' "$plain"e-3
printf '  median inside tmux      %9.1f ms  (%+.1f %%)\n' "$inside"e-3 \
  "$(awk -v a="$inside" -v b="$plain" 'BEGIN { print 100 * (a - b) / b }')"
printf '  bytes sent to the terminal %d (%.1f KiB)\n' "$sent" \
  "$(awk -v s="$sent" 'BEGIN { print s / 1024 }')"
echo "  last screen:"
sed 's/^/    |/' "$work/MAX.screen"

echo "== summary"
python3 - "$work" "$runs" <<'EOF'
import json, os, sys

work, runs = sys.argv[1], sys.argv[2]
# The fastest repetition of each benchmark, by its name without the
# "/min_time:..." that some carry.
bench = {}
for b in json.load(open(os.path.join(work, "phases.json")))["benchmarks"]:
    if b.get("run_type") != "iteration":
        continue
    name = b["run_name"].split("/min_time:")[0]
    if name not in bench or b["real_time"] < bench[name]["real_time"]:
        bench[name] = b

def ms(name):
    b = bench[name]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * scale

def median(path):
    values = sorted(int(line) for line in open(path))
    return values[(len(values) - 1) // 2] / 1000.0

def fastest(path):
    return min(int(line) for line in open(path)) / 1000.0

def peak(base):
    return int(open(os.path.join(work, base + ".peak")).read())

results = {"SMALL": 0, "MEDIUM": 1, "MAX": 2}
print("  growth with results x cycles:")
print("    %-7s %8s %7s %12s %12s %14s" % ("file", "results", "cycles", "iter ms", "run ms",
                                          "ns/result-cycle"))
for base, size in results.items():
    it = bench["BM_Iteration/size:%d" % size]
    cycles, count = int(it["cycles"]), int(it["results"])
    per = it["ns_per_result_cycle"]
    print("    %-7s %8d %7d %12.2f %12.1f %14.2f" % (base, count, cycles,
          ms("BM_Iteration/size:%d" % size), fastest(os.path.join(work, base + ".plain")), per))

iteration = ms("BM_Iteration/size:2")
empty = median(os.path.join(work, "EMPTY.plain"))
pass_step = ms("BM_PassAndStep")
baseline = ms("BM_BaselinePassAndStep")
checked = ms("BM_BaselineCheckedPassAndStep")
sent = os.path.getsize(os.path.join(work, "MAX.sent"))
parts = bench.get("BM_WholeRunParts/size:2/display:0", {})

def verdict(ok):
    return "ok" if ok else "MISSED"

print("  targets on the maximal file (fastest run or repetition of each):")
# Each timed run against its own iteration, less what starting any program
# costs; the median of those shares.
timed = [tuple(int(v) for v in line.split()) for line in open(os.path.join(work, "MAX.timed"))]
shares = sorted((wall / 1000.0 - empty - it / 1000.0) / (it / 1000.0) * 100 for wall, it in timed)
rest = shares[(len(shares) - 1) // 2]
walls = sorted(wall / 1000.0 for wall, it in timed)
its = sorted(it / 1000.0 for wall, it in timed)
print("    outside the iteration (process)   %6.1f %% (median of %d runs, %.1f to %.1f %%)  (<= 10 %%)  %s"
      % (rest, len(shares), shares[0], shares[-1], verdict(rest <= 10)))
print("      (median run %.1f ms, iteration %.1f ms, less %.2f ms of an empty run)"
      % (walls[(len(walls) - 1) // 2], its[(len(its) - 1) // 2], empty))
if parts:
    print("    outside the iteration (in-process) %5.1f %%: read %.2f, prepare %.2f, reports %.2f ms"
          % (parts["outside_pct"], parts["read_ms"], parts["prepare_ms"], parts["reports_ms"]))
ratio = pass_step / baseline
print("    pass + step / baseline            %6.2f x (%.1f / %.1f us)  (<= 1.2)  %s"
      % (ratio, pass_step * 1e3, baseline * 1e3, verdict(ratio <= 1.2)))
print("      (the same loop with the fault checks: %.2f x the floor; the program %.2f x that)"
      % (checked / baseline, pass_step / checked))
# Reading the maximal season in UTF-8 against its ASCII twin (the same
# characters, one byte each): with German umlauts, and in five scripts.
ascii = ms("BM_ReadResultsFile/3")
for arg, what in ((4, "umlauts"), (5, "five scripts")):
    more = (ms("BM_ReadResultsFile/%d" % arg) / ascii - 1) * 100
    print("    reading UTF-8, %-13s / ASCII twin %+5.1f %% (%.2f / %.2f ms)  (<= 10 %%)  %s"
          % (what + ":", more, ms("BM_ReadResultsFile/%d" % arg), ascii, verdict(more <= 10)))
# The UTF-8 season in five scripts saved as UTF-16 with its mark, against
# that UTF-8 file: the decoding to UTF-8 before the same reading.
more = (ms("BM_ReadResultsFile/6") / ms("BM_ReadResultsFile/5") - 1) * 100
print("    reading UTF-16 / its UTF-8 twin    %+5.1f %% (%.2f / %.2f ms)"
      % (more, ms("BM_ReadResultsFile/6"), ms("BM_ReadResultsFile/5")))
rss = peak("MAX")
print("    peak RSS                          %6.2f MiB  (<= 7)  %s" % (rss / 1024, verdict(rss <= 7168)))
# Each tmux run against the run without a terminal just before it; the
# median of those ratios, which the load of the moment hardly moves.
pairs = sorted(int(t) / int(p) for t, p in zip(open(os.path.join(work, "MAX.tmux")),
                                                open(os.path.join(work, "MAX.plain2"))))
slower = (pairs[(len(pairs) - 1) // 2] - 1) * 100
print("    inside tmux (median of paired runs) %+5.1f %%  (<= 10 %%)  %s" % (slower, verdict(slower <= 10)))
print("      (medians: %.1f ms without a terminal, %.1f ms inside tmux)"
      % (median(os.path.join(work, "MAX.plain2")), median(os.path.join(work, "MAX.tmux"))))
disk = ms("BM_AllReports/disk:1") - ms("BM_AllReports/disk:0")
print("    the reports' file writes alone    %6.1f ms = %.1f %% of the iteration" % (disk, disk / iteration * 100))
print("    sent to the terminal              %6.1f KiB  (<= 64)  %s" % (sent / 1024, verdict(sent <= 65536)))
EOF
