#!/usr/bin/env bash
# Kills a headless play session at random moments and checks, after every kill, that the player's saves are
# whole: every record loads, nothing was set aside as damaged, no temporary file or journal is left, and the
# statistics agree with the currencies (a race's coins and cups are saved exactly when the race is counted).
#
#   tests/soak/kill_saves.sh [KILLS] [CARGAME]       KILLS defaults to 20; CARGAME to build/cargame
#
# Each session plays one race from the main menu (tests/soak/race.txt); a kill lands anywhere from the start
# to a little after the session's usual end. Prints one summary line (races counts every race saved, those of
# the uninterrupted sessions that time the kills included); exits 1 at the first broken check.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
kills="${1:-20}"
game="${2:-$root/build/cargame}"
database="$root/assets/AssetsBundle/Data.json"

data="$(mktemp -d "${TMPDIR:-/tmp}/cargame-kill-XXXXXX")"
trap 'rm -rf "$data"' EXIT
play=(--headless --debug POWER_INFINITE=true --data-dir "$data")

# The first race shows the control guide; the sessions after it do not.
"$game" "${play[@]}" --seed 1 --script "$here/first_race.txt" >"$data/first.out" 2>&1 || {
    echo "kill_saves: the first race did not finish:"; tail -20 "$data/first.out"; exit 1; }

# How long an uninterrupted session takes, in milliseconds, with a margin: the kills spread over it. Measured
# again every 50 kills, since a loaded machine plays slower and the kills would all land before the finish.
measure() {
    local start
    start=$(date +%s%N)
    "$game" "${play[@]}" --seed "$1" --script "$here/race.txt" >"$data/timed.out" 2>&1 || {
        echo "kill_saves: an uninterrupted session failed:" >&2; tail -20 "$data/timed.out" >&2; return 1; }
    echo $(( ($(date +%s%N) - start) / 1000000 * 15 / 10 + 1 ))
}
span=$(measure 2)

check() {
    local dump
    if ! dump="$("$game" --headless --dump-state --data-dir "$data" 2>"$data/dump.err")"; then
        echo "kill_saves: kill $1: the saves do not load:" >&2; cat "$data/dump.err" >&2; return 1
    fi
    python3 - "$1" "$database" "$data" "$dump" <<'PY'
import json, os, sys
kill, database, folder, dump = sys.argv[1], sys.argv[2], sys.argv[3], json.loads(sys.argv[4])
db = json.load(open(database))
initial_coin = db["DBGameConsts"][0]["INITIAL_COIN"]
rewards = db["DBGameRewards"]  # by place: cup, coin
problems = []
left = [n for n in os.listdir(folder) if ".damaged-" in n or ".tmp-" in n or n.startswith("SaveJournal")]
if left: problems.append("left in the data folder: " + ", ".join(sorted(left)))
stats = dump["statistics"]
races = stats.get("TotalFinishCount", 0)
firsts = stats.get("TotalRankFirstCount", 0)
for daily in ("DailyFinishCount", "DailyRacingCount"):
    if stats.get(daily, 0) != races: problems.append(f"{daily} {stats.get(daily, 0)} but {races} races")
if stats.get("DailyRankFirstCount", 0) != firsts: problems.append("first places counted apart")
# Some split of the races over the places must give both the coins and the day's cups.
coins = dump["currencies"]["COIN"] - initial_coin
cups = stats.get("DailyCupCount", 0)
def splits(places, total):
    if places == 1:
        yield [total]
        return
    for k in range(total + 1):
        for rest in splits(places - 1, total - k):
            yield [k] + rest
others = races - firsts
found = others >= 0 and any(
    sum(n * r["coin"] for n, r in zip([firsts] + s, rewards)) == coins
    and sum(n * max(r["cup"], 0) for n, r in zip([firsts] + s, rewards)) == cups
    for s in splits(len(rewards) - 1, max(others, 0)))
if not found: problems.append(f"{coins} coins and {cups} cups won cannot come from {races} races ({firsts} first)")
fragments = sum(car["fragments"] for car in dump["cars"]["owned"].values())
if not races <= fragments <= 2 * races: problems.append(f"{fragments} fragments for {races} races")
if dump["chests"]["racerCount"] > races: problems.append("more racer-chest races than races")
if problems:
    print(f"kill_saves: kill {kill}: " + "; ".join(problems), file=sys.stderr)
    sys.exit(1)
print(races)
PY
}

races=0
for ((i = 1; i <= kills; i++)); do
    "$game" "${play[@]}" --seed $((i + 2)) --script "$here/race.txt" >/dev/null 2>&1 &
    pid=$!
    at=$(( (RANDOM * 32768 + RANDOM) % span ))
    sleep "$(printf '%d.%03d' $((at / 1000)) $((at % 1000)))"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    races=$(check "$i")
    if (( i % 50 == 0 )); then span=$(measure $((kills + i))); fi
    if (( i % 250 == 0 )); then echo "kill_saves: $i kills, $races races so far"; fi
done
echo "kill_saves: $kills kills, $races races saved whole, 0 half-landed, 0 damaged, 0 left over"
