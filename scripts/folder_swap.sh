#!/usr/bin/env bash
# Tries the folder swap against nolv-run, as two users would: a victim runs a private project
# with --out P/out, where P is a folder of another user (the attacker), who swaps P/out with a
# link of its own to the victim's private (0700) folder in a loop (an atomic exchange of the
# two names). Counts the runs that put a file into the victim's private folder, or removed or
# changed the files kept there (some of the names a run writes). Then kills runs at random
# moments and counts the partial reports and solved projects left behind. The victim runs a
# copy of nolv-run and its program folder made in the work folder, which every user may enter
# (the build may lie in a folder only its owner may enter).
#
# Needs root (it runs the two users with setpriv) and x86_64 (the exchange is the renameat2
# system call, 316). Usage:
#
#   scripts/folder_swap.sh [BUILD] [RUNS] [PAUSE_MS]
#
# BUILD defaults to build, RUNS to 300, PAUSE_MS (the attacker's pause between swaps) to 0.
set -euo pipefail

build=$(realpath "${1:-build}")
runs=${2:-300}
pause_ms=${3:-0}
built="$build/app/nolv-run"
here=$(cd "$(dirname "$0")/.." && pwd)
fixture="$here/tests/data/e2e/valve_rating.hnx"
cases="$here/tests/data/e2e/feed_line_product.hnx"  # two cases: the report grows case by case
victim=4301
attacker=4302

[[ $(id -u) == 0 ]] || { echo "folder_swap.sh: needs root" >&2; exit 2; }
[[ -x $built ]] || { echo "folder_swap.sh: no $built" >&2; exit 2; }

work=$(mktemp -d /tmp/nolv_swap.XXXXXX)
chmod 755 "$work"
trap 'kill "${swapper:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

# The program and its folder, where the victim may reach them.
mkdir "$work/app"
cp -r "$built" "$build/app/Template.hnx" "$build/app/Nolv.cfg" "$build/app/Lib" "$work/app/"
chmod -R a+rX "$work/app"
tool="$work/app/nolv-run"

as() { local who=$1; shift; setpriv --reuid="$who" --regid="$who" --clear-groups "$@"; }

# The victim's project and private folder.
mkdir -p "$work/home" "$work/private"
cp "$fixture" "$work/home/p.hnx"
cp "$cases" "$work/home/k.hnx"
chown -R "$victim:$victim" "$work/home" "$work/private"
chmod 700 "$work/private"
chmod 600 "$work/home/p.hnx" "$work/home/k.hnx"
# Files of the names a run writes, and one of another name.
kept_names="keep.txt resulth.rtf runlog.txt p.solved.hnx"
plant_kept() {
    for n in $kept_names; do
        echo "kept" > "$work/private/$n"
        chown "$victim:$victim" "$work/private/$n"
    done
}
plant_kept

# The attacker's folder on the victim's --out path (anyone may make entries in it), the
# victim's output folder there, and the attacker's link to the victim's private folder.
mkdir "$work/P"
chown "$attacker:$attacker" "$work/P"
chmod 777 "$work/P"
as "$victim" mkdir "$work/P/out"
as "$attacker" ln -s "$work/private" "$work/P/evil"

# Started by setpriv itself, so that $! is the loop's own process.
setpriv --reuid="$attacker" --regid="$attacker" --clear-groups perl -e '
    my ($a, $b, $pause) = @ARGV;
    while (1) {
        syscall(316, -100, $a, -100, $b, 2);  # renameat2(RENAME_EXCHANGE)
        select(undef, undef, undef, $pause / 1000) if $pause > 0;
    }' "$work/P/out" "$work/P/evil" "$pause_ms" &
swapper=$!

reached=0 files=0 touched=0 exits=""
private_state() {
    ls -A "$work/private" | sort | tr '\n' ' '
    for n in $kept_names; do cat "$work/private/$n" 2>/dev/null || echo gone; done
}
clean=$(private_state)
for ((i = 1; i <= runs; i++)); do
    code=0
    as "$victim" "$tool" "$work/home/p.hnx" --out "$work/P/out" \
        >/dev/null 2>&1 || code=$?
    exits+="$code "
    now=$(private_state)
    if [[ $now != "$clean" ]]; then
        reached=$((reached + 1))
        extra=$(ls -A "$work/private" | grep -cvxF -e keep.txt -e resulth.rtf -e runlog.txt \
            -e p.solved.hnx || true)
        files=$((files + extra))
        for n in $kept_names; do
            if [[ $(cat "$work/private/$n" 2>/dev/null) != kept ]]; then
                touched=$((touched + 1))
                break
            fi
        done
        find "$work/private" -mindepth 1 -delete
        plant_kept
    fi
done
kill "$swapper" 2>/dev/null || true
wait "$swapper" 2>/dev/null || true
swapper=
echo "swap loop, pause ${pause_ms} ms: $reached of $runs runs reached the private folder" \
     "($files files put there, $touched runs removed or changed its file)"
echo "exit codes: $(tr ' ' '\n' <<<"$exits" | sed '/^$/d' | sort | uniq -c | tr '\n' ' ')"

# Runs killed at random moments within their first 200 ms (a run takes some 150 ms): a report
# is whole or absent, and so is the solved project (whole: as a complete run writes it).
ref="$work/ref"
mkdir "$ref"
chown "$victim:$victim" "$ref"
as "$victim" "$tool" "$work/home/k.hnx" --out "$ref" >/dev/null 2>&1 || true
kills=${KILLS:-25} partial=0 partial_solved=0
for ((i = 1; i <= kills; i++)); do
    out="$work/killed$i"
    mkdir "$out"
    chown "$victim:$victim" "$out"
    setpriv --reuid="$victim" --regid="$victim" --clear-groups \
        "$tool" "$work/home/k.hnx" --out "$out" >/dev/null 2>&1 &
    sleep "$(printf '0.%03d' $((RANDOM % 200)))"
    kill -9 $! 2>/dev/null || true
    wait $! 2>/dev/null || true
    if [[ -e $out/resulth.rtf ]] && ! tail -c 20 "$out/resulth.rtf" | grep -q "End of file }"; then
        partial=$((partial + 1))
    fi
    if [[ -e $out/k.solved.hnx ]] && ! cmp -s "$out/k.solved.hnx" "$ref/k.solved.hnx"; then
        partial_solved=$((partial_solved + 1))
    fi
done
echo "kill -9 at random moments: $partial of $kills runs left a partial report," \
     "$partial_solved a partial solved project"
