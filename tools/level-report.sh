#!/usr/bin/env bash
# Level report: for each level of GameSettings, ten seeded autoplay runs of one attempt at base
# upgrades, each on a fresh save folder, in parallel. Prints the clear rate and the median time
# used per level and writes the table to docs/levels.md.
#   tools/level-report.sh [-b BUILD_DIR] [-n RUNS] [-j JOBS] [-o OUT.md] [LEVEL...]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
runs=10
jobs=4
out="$root/docs/levels.md"
while getopts "b:n:j:o:" opt; do
    case "$opt" in
        b) build="$OPTARG" ;;
        n) runs="$OPTARG" ;;
        j) jobs="$OPTARG" ;;
        o) out="$OPTARG" ;;
        *) echo "usage: $0 [-b BUILD_DIR] [-n RUNS] [-j JOBS] [-o OUT.md] [LEVEL...]" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
for v in "$runs" "$jobs"; do
    [[ "$v" =~ ^[1-9][0-9]*$ ]] || { echo "level-report: counts must be positive integers" >&2; exit 2; }
done

game="$build/app/longhand"
[[ -x "$game" ]] || { echo "level-report: $game is missing: build the longhand target first" >&2; exit 2; }

settings="$root/content/resources/GameSettings.json"
mapfile -t names < <(python3 -c '
import json, sys
for n in json.load(open(sys.argv[1]))["fields"]["levelSettings"]["levels"]: print(n)' "$settings")
levels=("$@")
if [[ ${#levels[@]} -eq 0 ]]; then
    for ((i = 1; i <= ${#names[@]}; ++i)); do levels+=("$i"); done
fi
for n in "${levels[@]}"; do
    [[ "$n" =~ ^[1-9][0-9]*$ && "$n" -le ${#names[@]} ]] || { echo "level-report: no level $n" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One line per run: level seed; xargs keeps at most $jobs games going, each on its own folder.
for n in "${levels[@]}"; do
    for ((s = 1; s <= runs; ++s)); do echo "$n $s"; done
done | xargs -P "$jobs" -n 2 sh -c '
    dir="$1/L$2-S$3"; mkdir -p "$dir"
    "$0" --headless --autoplay --level "$2" --attempts 1 --seed "$3" --report "$dir/r.json" \
        --save-dir "$dir/save" >"$dir/log" 2>&1 || echo "exit $?" >>"$dir/log"
' "$game" "$work"

python3 - "$work" "$runs" "$out" "$settings" "$root" "${levels[@]}" <<'PY'
import json, os, statistics, sys
work, runs, out, settings, root = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
levels = [int(v) for v in sys.argv[6:]]
names = json.load(open(settings))["fields"]["levelSettings"]["levels"]

def staff_of(name):
    path = os.path.join(root, "content", "levels", name + ".json")
    try:
        obj = json.load(open(path))["object"]
    except (OSError, ValueError, KeyError):
        return "?", "?"
    count, rewards = 0, 0
    def walk(o):
        nonlocal count, rewards
        for c in o.get("components", []):
            if c.get("type") == "Staff":
                count += 1
                rewards += int(c.get("reward", 0))
        for ch in o.get("children", []):
            walk(ch)
    walk(obj)
    return count, rewards

rows, failing = [], []
for n in levels:
    cleared, times, broken = 0, [], 0
    for s in range(1, runs + 1):
        path = os.path.join(work, f"L{n}-S{s}", "r.json")
        try:
            attempt = json.load(open(path))["attempts"][0]
        except (OSError, ValueError, KeyError, IndexError):
            broken += 1
            continue
        times.append(float(attempt["seconds"]))
        if attempt["result"] == "complete":
            cleared += 1
    rate = 100.0 * cleared / runs
    median = statistics.median(times) if times else float("nan")
    count, rewards = staff_of(names[n - 1])
    ok = rate >= 90.0 and broken == 0
    if not ok:
        failing.append(n)
    rows.append((n, names[n - 1], count, rewards, f"{cleared}/{runs}", f"{rate:.0f} %", f"{median:.1f} s",
                 "" if broken == 0 else str(broken), "yes" if ok else "NO"))

head = ("level", "template", "staff", "coins in staff", "cleared", "rate", "median time", "no report", "goal")
lines = ["# Level report", "",
         f"Each level: {runs} runs of `longhand --headless --autoplay --level N --attempts 1 --seed S` "
         "(S = 1..%d), each on a fresh save folder, so at base upgrades and base time. "
         "Goal: cleared in at least 90 %% of the runs. Written by `tools/level-report.sh`." % runs, "",
         "| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
for r in rows:
    lines.append("| " + " | ".join(str(v) for v in r) + " |")
text = "\n".join(lines) + "\n"
print(text)
os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
with open(out, "w") as f:
    f.write(text)
if failing:
    print("levels short of the goal:", " ".join(str(n) for n in failing))
    sys.exit(1)
PY
