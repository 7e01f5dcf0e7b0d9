#!/usr/bin/env bash
# Drawing speed in the real window: starts the program under Xvfb on a 1600 x 1000 screen with
# the large sheet of bench_sheet.h (about 7,700 items; written by bench_startup --write-sheet
# and run through nolv-run), places the window at 1590 x 990, turns View > Results on, drives it
# with xdotool as a user would and prints the program's CPU time per action: all its threads,
# from /proc/PID/task/*/schedstat, read when the program is idle before and after the action.
#
#   bench/real_window_speed.sh [--build DIR] [--app DIR]... [--sheet FILE] [--notches N]
#                              [--runs N] [--display N] [--shots DIR] [--scale N]
#                              [--only NAME,...] [--perf NAME FILE]
#
# --sheet names a project to open instead (a .hnx or .hnx.gz, copied and unpacked into a
# folder of the script's own); it is run through nolv-run first and the solved project that
# run writes is opened. --notches is the number of Ctrl+wheel notches in (each 0.1 of zoom,
# default 10: zoom 2) before the actions at the larger zoom.
# --app names a program folder (default DIR/app); given twice or more, the programs are
# measured in turns, action by action, so that the machine's load falls on all of them alike.
# --shots keeps a screenshot of each program after each group of actions. Figures are ms of
# CPU, the median and the least of 2 N runs (N pairs, default 15). Needs Xvfb, xdotool and
# ImageMagick. The machine's load is printed with the table. --scale N (a whole number) runs the
# program at QT_SCALE_FACTOR=N on a screen, and in a window, N times as large each way: a HiDPI
# screen of N device pixels to a logical pixel. --only measures the actions named (by the
# names below: redraw, menu, notch_fit, scroll, zoom, drag, drag_all, drag_on) and skips the
# others, doing the steps between them all the same. --perf records a profile (`perf record
# -g`) of the first program into FILE through action NAME, from its third run on (its first
# runs meet new places and fill the program's tables).
#
# Actions: View > Redraw (Alt+V, R) with the whole page in view at zoom 1, and the View menu
# opened and closed alone (its share of the redraw); one wheel notch there (the page fits: the
# view cannot move); then at the larger zoom (2 by default; the page larger than the window): a
# wheel notch (scroll step), a Ctrl+wheel notch (zoom step 0.1 in and out), a mouse move
# dragging one junction by one grid step and back, the same after Edit > Select All, and that
# drag on across the sheet, each step to a place not met before (where a drag of everything
# meets the strokes' kept pixels at new places within their pixels).
set -u

build=build
apps=()
runs=15
display=57
shots=""
sheet_arg=""
notches=10
scale=1
only=""
perf_action=""
perf_file=""
while [[ $# -gt 0 ]]; do
    case $1 in
        --build) build=$2; shift 2 ;;
        --app) apps+=("$2"); shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --display) display=$2; shift 2 ;;
        --shots) shots=$2; shift 2 ;;
        --sheet) sheet_arg=$2; shift 2 ;;
        --notches) notches=$2; shift 2 ;;
        --scale) scale=$2; shift 2 ;;
        --only) only=",$2,"; shift 2 ;;
        --perf) perf_action=$2; perf_file=$3; shift 3 ;;
        *) echo "unknown argument $1" >&2; exit 2 ;;
    esac
done
[[ ${#apps[@]} -eq 0 ]] && apps=("$build/app")
for tool in Xvfb xdotool convert; do
    command -v $tool >/dev/null || { echo "$tool is missing" >&2; exit 2; }
done

export DISPLAY=:$display
tmp=$(mktemp -d /tmp/nolv_real_window.XXXXXX)
pids=()
xvfb=""
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

# The sheet, run through the headless driver (it refuses a network without feeds, but writes
# the project back with the result values the sheet carries): the named one, or the large
# sheet of bench_sheet.h.
if [[ -n $sheet_arg ]]; then
    base=$(basename "$sheet_arg")
    base=${base%.gz}
    case $sheet_arg in
        *.gz) gzip -dc -- "$sheet_arg" >"$tmp/$base" || exit 1 ;;
        *) cp -- "$sheet_arg" "$tmp/$base" || exit 1 ;;
    esac
else
    base=large_grid.hnx
    "$build/bench/bench_startup" --write-sheet "$tmp/$base" || exit 1
fi
stem=${base%.hnx}
sheet="$tmp/$base"
"$build/app/nolv-run" "$tmp/$base" --out "$tmp/run" >/dev/null 2>&1
[[ -f $tmp/run/$stem.solved.hnx ]] && sheet="$tmp/run/$stem.solved.hnx"
echo "Sheet: $sheet"

Xvfb :$display -screen 0 $((1600 * scale))x$((1000 * scale))x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
sleep 1

# CPU time of a process, all threads, in ns.
cpu() {
    local s=0 a f
    for f in /proc/$1/task/*/schedstat; do
        read -r a _ <"$f" 2>/dev/null && s=$((s + a))
    done
    echo $s
}
# CPU time of each thread (its task folder and ns), to take differences thread by thread: a
# thread that ends (Qt's pool lets idle threads go) takes its time out of the sum.
threads() {
    local a f
    for f in /proc/$1/task/*/schedstat; do
        read -r a _ <"$f" 2>/dev/null && echo "${f%/schedstat} $a"
    done
}
# Waits until the process has used no CPU for 100 ms (at most 10 s).
idle() {
    local prev cur same=0 i=0
    prev=$(cpu "$1")
    while ((same < 5 && i < 500)); do
        sleep 0.02
        cur=$(cpu "$1")
        if [[ $cur == "$prev" ]]; then same=$((same + 1)); else same=0; fi
        prev=$cur
        i=$((i + 1))
    done
}
window_of() {  # the visible window of a process whose name starts with $2
    local w
    for w in $(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null); do
        echo "$w"
        return
    done
}
wait_window() {
    local w i
    for ((i = 0; i < 200; i++)); do
        w=$(window_of "$1" "$2")
        [[ -n $w ]] && { echo "$w"; return; }
        sleep 0.1
    done
}

# Starts one program; sets win[k], pid[k], the canvas's page origin.
declare -a pid win
start() {
    local k=$1 app=$2 w
    mkdir -p "$tmp/home$k"
    QT_SCALE_FACTOR=$scale XDG_CONFIG_HOME="$tmp/home$k" XDG_DATA_HOME="$tmp/home$k" "$app/nolv" "$sheet" \
        >"$tmp/nolv$k.log" 2>&1 &
    pid[$k]=$!
    pids+=("${pid[$k]}")
    # The splash: its OK button dismisses it.
    w=$(wait_window "${pid[$k]}" "Nolv Hydraulics")
    [[ -z $w ]] && { echo "no splash" >&2; exit 1; }
    idle "${pid[$k]}"
    xdotool windowfocus "$w" key Return
    w=$(wait_window "${pid[$k]}" "NOLV")
    [[ -z $w ]] && { echo "no main window" >&2; exit 1; }
    xdotool windowmove "$w" 0 0 windowsize "$w" $((1590 * scale)) $((990 * scale))
    win[$k]=$w
    idle "${pid[$k]}"
    # View > Results, and OK in the dialog of quantities that it opens.
    xdotool windowfocus "$w" key alt+v key t
    local d
    d=$(wait_window "${pid[$k]}" "Select Properties")
    [[ -n $d ]] && xdotool windowfocus "$d" key Return
    sleep 0.3
    d=$(window_of "${pid[$k]}" "Select Properties")
    if [[ -n $d ]]; then  # the default button did not take the key: click OK
        eval "$(xdotool getwindowgeometry --shell "$d")"
        xdotool mousemove $((X + WIDTH - 144 * scale)) $((Y + HEIGHT - 42 * scale)) click 1
    fi
    xdotool windowfocus "$w"
    idle "${pid[$k]}"
}

# Pixel row or column where the white page starts, along a line of the screen.
page_top() {  # column x: first white pixel from the top
    import -window root -crop 1x$((600 * scale))+"$1"+0 txt:- 2>/dev/null |
        awk -F'[,:]' '/#FFFFFF/ {print $2; exit}'
}
page_left() {  # row y: first white pixel from the left
    import -window root -crop $((600 * scale))x1+0+"$1" txt:- 2>/dev/null |
        awk -F'[,:]' '/#FFFFFF/ {print $1; exit}'
}

# Only one program shows at a time at the screen's origin; the others wait off screen.
shown=-1
show() {
    local j
    [[ $1 == "$shown" ]] && return
    for j in "${!apps[@]}"; do
        if [[ $j == "$1" ]]; then xdotool windowmove "${win[$j]}" 0 0; else xdotool windowmove "${win[$j]}" $((1600 * scale)) 0; fi
    done
    shown=$1
    xdotool windowfocus "${win[$1]}"
    idle "${pid[$1]}"
}

# One action, measured on program k: idle, CPU, action, idle, CPU; the threads that ran
# through it and those that it started. Prints ms * 100.
measure() {
    local k=$1 action=$2 a b
    idle "${pid[$k]}"
    a=$(threads "${pid[$k]}")
    eval "$action"
    sleep 0.05
    idle "${pid[$k]}"
    b=$(threads "${pid[$k]}")
    awk 'NR == FNR {t[$1] = $2; next} {d += ($1 in t) ? $2 - t[$1] : $2}
        END {printf "%d\n", d / 10000}' <(echo "$a") <(echo "$b")
}

summary() {  # median / least of the values (ms * 100)
    printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1}
        END {printf "%.1f / %.1f", v[int((NR + 1) / 2)] / 100, v[1] / 100}'
}

declare -A results
# Action pair (a, b) measured alike, in turns on every program, `runs` times; `before` and
# `after` run around each turn (not measured).
run_action() {
    local name=$1 a=$2 b=$3 before=${4:-true} after=${5:-true} k r profiler=""
    [[ -n $only && $only != *",$name,"* ]] && return
    declare -A vals
    for ((r = 0; r < runs; r++)); do
        if [[ $name == "$perf_action" && $r == 2 ]]; then
            perf record -g -p "${pid[0]}" -o "$perf_file" >/dev/null 2>&1 &
            profiler=$!
            sleep 1
        fi
        for k in "${!apps[@]}"; do
            show "$k"
            eval "$before"
            vals[$k]+=" $(measure "$k" "$a")"
            vals[$k]+=" $(measure "$k" "$b")"
            eval "$after"
        done
    done
    if [[ -n $profiler ]]; then
        kill -INT "$profiler"
        wait "$profiler"
    fi
    for k in "${!apps[@]}"; do
        # shellcheck disable=SC2086
        results[$name,$k]=$(summary ${vals[$k]})
    done
}

for k in "${!apps[@]}"; do start "$k" "${apps[$k]}"; done

# Where the page's top-left corner lies at zoom 1 (the canvas's origin view).
show 0
xdotool mousemove $((800 * scale)) $((500 * scale))
sleep 0.5
top=$(page_top $((600 * scale)))
left=$(page_left $((400 * scale)))
if [[ -z $top || -z $left ]]; then echo "page not found on screen" >&2; exit 1; fi
# One page twip is z/15 logical pixels at 96 dpi; the outline's pixel is the page's first.
px() { awk -v t="$1" -v z="$2" -v o="$3" -v s="$scale" 'BEGIN {printf "%d", o + t * z * s / 15 + 0.5}'; }
shot() { [[ -n $shots ]] && import -window root "$shots/$1_$2.png"; }

# Zoom 1, the whole page in view.
run_action redraw "xdotool key alt+v key r" "xdotool key alt+v key r"
run_action menu "xdotool key alt+v key Escape key Escape" "xdotool key alt+v key Escape key Escape"
run_action notch_fit "xdotool click 5" "xdotool click 4"
for k in "${!apps[@]}"; do show "$k"; shot zoom1 "$k"; done
# The larger zoom by Ctrl+wheel notches; the view returns to the page's origin.
zoom=$(awk -v n="$notches" 'BEGIN {printf "%g", 1 + n / 10}')
for k in "${!apps[@]}"; do
    show "$k"
    for ((i = 0; i < notches; i++)); do xdotool keydown ctrl click 4 keyup ctrl; sleep 0.05; done
    idle "${pid[$k]}"
    shot zoom2 "$k"
done
run_action scroll "xdotool click 5" "xdotool click 4"
run_action zoom "xdotool keydown ctrl click 4 keyup ctrl" "xdotool keydown ctrl click 5 keyup ctrl"
# Junction (row 2, column 3) of the grid: page point (6000, 4500), dragged right one grid
# step (100 twips, 13.3 logical pixels at zoom 2) and back (on another sheet, whatever lies
# there).
jx=$(px 6000 "$zoom" "$left")
jy=$(px 4500 "$zoom" "$top")
run_action drag "xdotool mousemove $((jx + 14 * scale)) $jy" "xdotool mousemove $jx $jy" \
    "xdotool mousemove $jx $jy mousedown 1; idle \${pid[\$k]}" "xdotool mouseup 1"
for k in "${!apps[@]}"; do
    show "$k"
    shot dragged "$k"
    # Edit > Select All, the seventh item (its access key A is also Add's).
    xdotool key alt+e
    sleep 0.3
    xdotool key Down Down Down Down Down Down Return
    idle "${pid[$k]}"
done
run_action drag_all "xdotool mousemove $((jx + 14 * scale)) $jy" "xdotool mousemove $jx $jy" \
    "xdotool mousemove $jx $jy keydown ctrl mousedown 1 keyup ctrl; idle \${pid[\$k]}" \
    "xdotool mouseup 1"
for k in "${!apps[@]}"; do show "$k"; shot dragged_all "$k"; done
# The same drag on, each step to a place not met before, as a user drags a selection across
# the sheet: run r presses on the junction where run r - 1 left it (two grid steps on for each
# run) and moves it two grid steps further, one at a time (the selection stays where the last
# step left it).
step=$((14 * scale))
at_run='$(px $((6000 + 200 * r)) '"$zoom $left"')'
run_action drag_on "xdotool mousemove \$(($at_run + step)) $jy" \
    "xdotool mousemove \$(($at_run + 2 * step)) $jy" \
    "xdotool mousemove $at_run $jy keydown ctrl mousedown 1 keyup ctrl; idle \${pid[\$k]}" \
    "xdotool mouseup 1"
for k in "${!apps[@]}"; do show "$k"; shot dragged_on "$k"; done

echo "Program CPU time per action (all threads), ms: median / least of $((2 * runs)) runs"
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
header="| action |"
rule="|---|"
for k in "${!apps[@]}"; do header+=" ${apps[$k]} |"; rule+="---|"; done
echo "$header"
echo "$rule"
for name in redraw menu notch_fit scroll zoom drag drag_all drag_on; do
    case $name in
        redraw) label="View > Redraw, whole page in view (zoom 1)" ;;
        menu) label="the View menu opened and closed, nothing run (Alt+V, Esc, Esc)" ;;
        notch_fit) label="wheel notch, page fits (zoom 1)" ;;
        scroll) label="scroll step: wheel notch (zoom $zoom)" ;;
        zoom) label="zoom step: Ctrl+wheel notch ($zoom <-> $(awk -v z="$zoom" 'BEGIN {print z + 0.1}'))" ;;
        drag) label="drag step: page point (6000, 4500), one grid step (zoom $zoom)" ;;
        drag_all) label="drag step after Edit > Select All (zoom $zoom)" ;;
        drag_on) label="the same, each step to a new place (zoom $zoom)" ;;
    esac
    [[ -z ${results[$name,0]+set} ]] && continue
    row="| $label |"
    for k in "${!apps[@]}"; do row+=" ${results[$name,$k]} |"; done
    echo "$row"
done
