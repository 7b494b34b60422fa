# The shared part of the whole-game runs: the run's own virtual X server,
# home and process table, the input and screenshot helpers, the waits on the
# logs and the screen, and the layouts of the world screen's panels in the
# 1280 by 720 window. Sourced by each run with its arguments:
#
#   source Common.sh BINARIES XPLAY PROBE SHOTS
#
# BINARIES is the folder of Tarsune and TarsuneServer (the working folder of
# the run), XPLAY and PROBE the paths of the two test tools, SHOTS the
# folder for the screenshots and the logs of the run.
#
# Click positions are those of the panels' layouts in a 1280 by 720 window:
# a dialog is centred on the screen, so its buttons sit at the screen's centre
# plus their place in the dialog.

set -uo pipefail

binaries="$(cd "$1" && pwd)"
xplay="$2"
probe="$3"
rm -rf "$4"
mkdir -p "$4"
shots="$(cd "$4" && pwd)"

work="$(mktemp -d "${TMPDIR:-/tmp}/tarsune-wholegame.XXXXXX")"
home="$work/home"
mkdir -p "$home"
data="$home/data/Orvek Studios/Tarsune"
log="$data/Logs/Tarsune.log"
server_log="$data/Logs/TarsuneServer.log"
settings="$data/Config/Tarsune.xml"
saves="$data/SavedGames/SinglePlayer"
suffix="WholeGame$$"
export TARSUNE_PROCESS_CONTROL_SUFFIX="$suffix"
# Mesa's frame counts and the client's own output; a run with more than one
# client points them elsewhere while it drives another client.
hud_dir="$work/hud"
client_out="$work/client.out"
client_err="$work/client.err"

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# The software renderer draws on the client's own thread (0 threads of its
# own): the whole games run one at a time, and a leg drawn so takes about a
# quarter less processor time than on two threads for nearly the same wall
# time. WHOLEGAME_RENDER_THREADS sets another number.
render_threads="${WHOLEGAME_RENDER_THREADS:-0}"
width=1280
height=720
display=""
xvfb=""
client=""
servers=""
step_name="start"
step_number=0
declare -A peak=()

# Every process this run starts is ended by its ID, also when a step fails.
# A run that starts more defines cleanup_more, which comes first.
cleanup() {
    local server
    if declare -F cleanup_more > /dev/null; then cleanup_more; fi
    if [[ -n "$client" ]] && kill -0 "$client" 2> /dev/null; then
        for server in $(pgrep -P "$client" 2> /dev/null); do kill "$server" 2> /dev/null; done
        kill "$client" 2> /dev/null && wait "$client" 2> /dev/null
    fi
    [[ -n "$xvfb" ]] && kill "$xvfb" 2> /dev/null && wait "$xvfb" 2> /dev/null
    cp "$log" "$shots/Tarsune.log" 2> /dev/null
    cp "$server_log" "$shots/TarsuneServer.log" 2> /dev/null
    cp "$client_out" "$client_err" "$shots/" 2> /dev/null
    cp "$settings" "$shots/Tarsune.xml" 2> /dev/null
    cp "$hud_dir/fps" "$shots/FramesPerSecond.txt" 2> /dev/null
    rm -rf "$work"
    # A run ended early leaves its own process table behind.
    rm -f /dev/shm/TarsuneProcessControl-"$(id -u)"-"$suffix" /dev/shm/TarsuneProcessControl-"$(id -u)"-"$suffix".lock
}
trap cleanup EXIT

# The input tool on the run's display (built without the sanitizers).
xp() {
    "$xplay" "$display" "$@"
}

shot() {
    xp shot "$shots/$1.png" > /dev/null || echo "wholegame: no screenshot $1" >&2
}

fail() {
    shot "Failed-$(printf %02d "$step_number")-$step_name"
    {
        echo "wholegame: step $step_number \"$step_name\" failed: $*"
        echo "  screenshot: $shots/Failed-$(printf %02d "$step_number")-$step_name.png"
        echo "  the client's last log lines:"
        tail -n 15 "$log" 2> /dev/null | sed 's/^/    /'
        echo "  the server's last log lines:"
        tail -n 15 "$server_log" 2> /dev/null | sed 's/^/    /'
        echo "  the client's error output:"
        tail -n 15 "$client_err" 2> /dev/null | sed 's/^/    /'
        # What else a run with more programs shows of them.
        if declare -F fail_more > /dev/null; then fail_more; fi
    } >&2
    sample_memory
    figures >&2
    exit 1
}

# The peak resident memory so far and the frames per second on the map. Mesa
# writes a rate when at least a period has passed at a frame's end, so a rate
# below one frame a period stands for one frame of 1 / rate seconds.
figures() {
    local pid="${client_pid:-$client}" to="${fps_to:-}"
    [[ -n "$to" ]] || to=$(frames)
    echo "wholegame: peak resident memory (VmHWM): client ${peak[$pid]:-?} kB$(
        for server in $servers; do printf ', server %s %s kB' "$server" "${peak[$server]:-?}"; done)"
    if [[ -n "${fps_from:-}" ]] && ((to > fps_from)); then
        sed -n "$((fps_from + 1)),${to}p" "$hud_dir/fps" | awk -v period="$hud_period" '
            { d = $1 * period < 1 ? 1 / $1 : period; time += d; drawn += $1 * d; n++; if (n == 1 || $1 < low) low = $1; if ($1 > high) high = $1 }
            END { printf "wholegame: frames per second on the map: %.2f (%d frames in %.0f s; lowest %.2f, highest %.2f)\n", drawn / time, drawn, time, low, high }'
    fi
}

# The peak resident memory of the client and of every server it started,
# sampled at each step (the kernel keeps the high-water mark). A child counts
# once it runs the server: between its fork and its exec it still shows the
# client's memory.
sample_memory() {
    local pid kb
    [[ -n "$client" ]] || return 0
    for pid in "$client" $(pgrep -P "$client" 2> /dev/null); do
        if [[ "$pid" != "$client" && "$(cat "/proc/$pid/comm" 2> /dev/null)" != TarsuneServer ]]; then continue; fi
        kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2> /dev/null)
        [[ -n "$kb" ]] || continue
        if [[ "$pid" != "$client" && " $servers " != *" $pid "* ]]; then servers="$servers $pid"; fi
        if ((kb > ${peak[$pid]:-0})); then peak[$pid]=$kb; fi
    done
}

step() {
    sample_memory
    step_number=$((step_number + 1))
    step_name="$1"
    # With the seconds since the run began: where a slow run spends its time.
    echo "wholegame: $(printf %02d "$step_number") $step_name (at $SECONDS s)"
}

# The screenshot of the step, named by its number and name.
done_step() {
    shot "$(printf %02d "$step_number")-$step_name"
}

lines() {
    if [[ -f "$1" ]]; then wc -l < "$1"; else echo 0; fi
}

alive() {
    if [[ -n "$client" ]] && ! kill -0 "$client" 2> /dev/null; then
        fail "the client ended"
    fi
}

# Waits until the file holds the text after line $3 (0: anywhere), for up to
# $4 seconds; the client must stay alive meanwhile.
wait_log() {
    local file="$1" text="$2" after="${3:-0}" limit="${4:-120}"
    local since=$SECONDS since_frame
    since_frame=$(frames)
    while in_time $since $since_frame $limit; do
        if [[ -f "$file" ]] && tail -n "+$((after + 1))" "$file" | grep -qF -- "$text"; then
            return 0
        fi
        alive
        sleep 0.25
    done
    fail "no \"$text\" in $(basename "$file") within $limit s"
}

# The share of the rectangle X Y W H that differs now from the screenshot. A
# pixel differs where a colour channel differs by more than the tolerance, 24
# unless the caller sets another (tolerance=64 wait_region ...: a widget under
# a pulsing marker, whose shade changes all over it, is compared by what is
# drawn on it).
differs() {
    xp differs "$@" ${tolerance:+"$tolerance"} || fail "cannot compare the screen with $1"
}

# True when at least the share $6 of the rectangle X Y W H ($2 to $5) differs
# now from the screenshot $1.
changed() {
    awk -v d="$(differs "$1" "$2" "$3" "$4" "$5")" -v s="$6" 'BEGIN { exit !(d >= s) }'
}

# True when the rectangle X Y W H ($2 to $5) of the screenshot $1 shows one
# even colour (the share of its pixels that differ from its top left one is
# under a hundredth).
empty() {
    local share
    share=$(xp varies "$@") || fail "cannot read $1"
    awk -v d="$share" 'BEGIN { exit !(d < 0.01) }'
}

# How many times Mesa has written the frame rate: it writes when a frame is
# drawn, at most once a period (a quarter of a second), so two more lines mean
# at least two more frames. The period is shorter than the client's frames
# on the map in the software renderer: each of them is counted, and a wait
# for frames ends as soon as they are drawn.
hud_period=0.25
frames() { lines "$hud_dir/fps"; }

# Microseconds of the system's clock, for the waits that ask for at least
# half a second between two looks.
now_us() { printf -v "$1" '%s' "${EPOCHREALTIME//[!0-9]/}"; }

# True once the client has drawn $2 frames since the frame count $1 and $4
# microseconds have passed since the clock read $3.
drawn_and_passed() {
    (($(frames) - $1 >= $2)) || return 1
    local now
    now_us now
    ((now - $3 >= $4))
}

# A wait's time limit counts seconds and drawn frames: it runs out once its
# seconds have passed and the client has drawn a frame for every four of them
# since the wait began (on a machine slower than the one the limits were set on
# a wait gets more time, a stalled client none), and at the latest after eight
# times its seconds. Arguments: the wait's start (SECONDS), the frame count
# then, the limit in seconds.
in_time() {
    local spent=$((SECONDS - $1))
    ((spent < $3)) && return 0
    ((spent >= 8 * $3)) && return 1
    (($(frames) - $2 < ($3 + 3) / 4))
}

# Waits until the client has drawn $1 more frames.
frames_pass() {
    local from since=$SECONDS
    from=$(frames)
    while (($(frames) - from < $1)); do
        in_time $since $from 120 || fail "the client drew no frames"
        alive
        sleep 0.1
    done
}

# True once a click made at second $1 and frame count $2 has had its time: six
# seconds and four frames (a slow client takes a click in one frame and shows
# its effect in the next).
click_had_time() { ((SECONDS >= $1 + 6)) && (($(frames) - $2 >= 4)); }

# Waits until the rectangle X Y W H holds still: the same over two frames
# drawn half a second or more apart (longer than any fade; a stalled client
# draws no frames and so shows nothing still), for up to $5 seconds.
wait_still() {
    local x="$1" y="$2" w="$3" h="$4" limit="${5:-30}"
    local since=$SECONDS since_frame from shot_us
    since_frame=$(frames)
    xp shot "$work/still.png" > /dev/null || fail "cannot read the screen"
    from=$(frames)
    now_us shot_us
    while in_time $since $since_frame $limit; do
        sleep 0.25
        alive
        if changed "$work/still.png" "$x" "$y" "$w" "$h" 0.003; then
            xp shot "$work/still.png" > /dev/null || fail "cannot read the screen"
            from=$(frames)
            now_us shot_us
        elif drawn_and_passed $from 2 $shot_us 500000; then
            return 0
        fi
    done
    fail "the region $x $y $w $h did not hold still within $limit s"
}

# Waits until at least the share $6 of the rectangle X Y W H ($2 to $5)
# differs from the screenshot $1 and then until the rectangle holds still (a
# panel has faded in), for up to $7 seconds. With settle=gone (a panel that
# closes and leaves the moving map behind) the rectangle need not hold still,
# only stay changed over two frames half a second or more apart.
settle=still
wait_region() {
    local before="$1" x="$2" y="$3" w="$4" h="$5" share="$6" limit="${7:-30}"
    local started=$SECONDS started_frame since
    started_frame=$(frames)
    while in_time $started $started_frame $limit; do
        alive
        if changed "$before" "$x" "$y" "$w" "$h" "$share"; then
            if [[ "$settle" == gone ]]; then
                local since_us
                since=$(frames)
                now_us since_us
                while changed "$before" "$x" "$y" "$w" "$h" "$share"; do
                    drawn_and_passed $since 2 $since_us 500000 && return 0
                    alive
                    sleep 0.1
                done
                continue
            fi
            wait_still "$x" "$y" "$w" "$h" "$limit"
            # Still changed once it holds still: a single odd frame is no change.
            changed "$before" "$x" "$y" "$w" "$h" "$share" && return 0
        fi
        sleep 0.25
    done
    fail "the region $x $y $w $h did not change and settle within $limit s (a share of $(differs "$before" "$x" "$y" "$w" "$h") of the $share asked)"
}

# Saves the screen as the reference that the next wait compares with.
mark_screen() {
    xp shot "$work/$1.png" > /dev/null || fail "cannot read the screen"
}

# Clicks the button at the point once it holds still and waits until the
# log holds the text after line $4, for up to $5 seconds. The click is
# repeated only while the button still shows unchanged: a screen that is
# still fading in takes no clicks yet, and a screen that has reacted is
# clicked no more.
click_until() {
    local x="$1" y="$2" text="$3" after="$4" limit="${5:-60}"
    local since=$SECONDS since_frame button="$(($1 - 50)) $(($2 - 6)) 100 12"
    since_frame=$(frames)
    # The pointer rests on the button first: the button's hover look is then
    # part of what is compared, and a press never goes to where the pointer
    # was before.
    xp move "$x" "$y" || fail "cannot move the pointer to $x $y"
    while in_time $since $since_frame $limit; do
        wait_still $button "$limit"
        mark_screen button
        click "$x" "$y"
        local clicked=$SECONDS clicked_frame
        clicked_frame=$(frames)
        while in_time $since $since_frame $limit; do
            if tail -n "+$((after + 1))" "$log" 2> /dev/null | grep -qF -- "$text"; then return 0; fi
            alive
            sleep 0.25
            if click_had_time $clicked $clicked_frame && ! changed "$work/button.png" $button 0.02; then break; fi
        done
    done
    wait_log "$log" "$text" "$after" 1
}

click() { xp click "$1" "$2" || fail "cannot click at $1 $2"; }

# The pointer rests on the point for two drawn frames: a move and a press
# taken in one slow frame miss what they aim at.
rest_on() {
    xp move "$1" "$2" || fail "cannot move the pointer to $1 $2"
    frames_pass 2
}

# Presses the key and waits until the client has drawn two frames since.
key_then_frames() {
    local from since=$SECONDS
    from=$(frames)
    key "$@"
    while (($(frames) - from < 2)); do
        in_time $since $from 60 || fail "the client drew no frames after $*"
        alive
        sleep 0.1
    done
}
rclick() { xp rclick "$1" "$2" || fail "cannot right-click at $1 $2"; }
wheel() { xp wheel "$1" "$2" "$3" || fail "cannot turn the wheel at $1 $2"; }
key() { xp key "$@" || fail "cannot press $*"; }
type_text() { xp type "$1" || fail "cannot type \"$1\""; }

# Presses the key (or clicks, "click X Y", right-clicks, "rclick X Y", or turns
# the wheel, "wheel X Y NOTCHES") and
# waits until the panel's rectangle X Y W H has changed by at least the share
# and holds still. A click that shows no effect in six seconds and four frames is
# repeated, up to 60 s: a panel still fading in takes no clicks yet.
change_region() {
    local share="$1" x="$2" y="$3" w="$4" h="$5"
    shift 5
    mark_screen before
    [[ "$1" == key ]] && shift
    if [[ "$1" != click ]]; then
        case "$1" in
            rclick) rclick "$2" "$3" ;;
            wheel) wheel "$2" "$3" "$4" ;;
            *) key "$@" ;;
        esac
        wait_region "$work/before.png" "$x" "$y" "$w" "$h" "$share" 60
        return
    fi
    local since=$SECONDS since_frame clicked clicked_frame
    since_frame=$(frames)
    while in_time $since $since_frame 60; do
        click "$2" "$3"
        clicked=$SECONDS
        clicked_frame=$(frames)
        until click_had_time $clicked $clicked_frame; do
            if changed "$work/before.png" "$x" "$y" "$w" "$h" "$share"; then
                wait_region "$work/before.png" "$x" "$y" "$w" "$h" "$share" 60
                return
            fi
            alive
            sleep 0.25
        done
    done
    fail "a click at $2 $3 did not change the region $x $y $w $h within 60 s (a share of $(differs "$work/before.png" "$x" "$y" "$w" "$h") of the $share asked)"
}

# A virtual X server of a fixed size on a free display.
Xvfb -displayfd 6 -screen 0 "${width}x${height}x24" -nolisten tcp 6> "$work/display" 2> "$work/xvfb.log" &
xvfb=$!
for _ in $(seq 1 100); do
    [[ -s "$work/display" ]] && break
    sleep 0.1
done
number="$(tr -d '[:space:]' < "$work/display")"
[[ -n "$number" ]] || fail "the virtual X server did not start"
display=":$number"

# Starts the client in the run's home; its own TarsuneServer comes with it.
# Arguments go to the client. The runs read the client's debug lines (the
# reports, dialogues and events it shows), which "--debug" turns on.
start_client() {
    cd "$binaries"
    # The game plays at the lowest video settings a player can choose, which
    # change no screen, command, save or turn: anisotropic filtering off (1),
    # which Mesa's software renderer samples texel by texel in every textured
    # pixel of the map (with it the map drew half as many frames, and the
    # waits count frames), texture and shadow quality Low (0: the smallest
    # shadow map) and anti-aliasing off. The rest of the settings are the
    # game's own defaults or the run's; a setting the run wrote itself stays.
    if [[ ! -f "$settings" ]]; then
        mkdir -p "$(dirname "$settings")"
        printf '<?xml version="1.0" encoding="utf-8"?>\n<config>\n</config>\n' > "$settings"
    fi
    local setting
    for setting in AnisotropicFiltering=1 TextureQuality=0 ShadowQuality=0 AntiAliasing=0; do
        grep -qF "name=\"${setting%%=*}\"" "$settings" ||
            sed -i "s|</config>|\t<entry name=\"${setting%%=*}\" value=\"${setting#*=}\"/>\n</config>|" "$settings"
    done
    # Mesa counts the frames of the client's window, unseen, once a period
    # into $hud_dir/fps.
    mkdir -p "$hud_dir"
    env -u DISPLAY DISPLAY="$display" ALSOFT_DRIVERS=null HOME="$home" XDG_DATA_HOME="$home/data" \
        LP_NUM_THREADS="$render_threads" \
        LSAN_OPTIONS="suppressions=$here/MesaThreads.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
        XDG_CONFIG_HOME="$home/config" GALLIUM_HUD=fps GALLIUM_HUD_VISIBLE=false GALLIUM_HUD_PERIOD="$hud_period" \
        GALLIUM_HUD_DUMP_DIR="$hud_dir" ./Tarsune --no-update --debug "$@" > "$client_out" 2> "$client_err" &
    client=$!
}

# Rectangles inside the centred panels (X Y W H) that a panel covers when it
# is open, and the panels' button positions, for the 1280 by 720 window.
report_rect="420 210 440 280"
compendium_rect="320 210 640 280"
economy_rect="220 100 840 480"
military_rect="360 100 560 480"
research_rect="200 90 880 520"
# The left column only: the preview beside it turns the design round.
workshop_rect="265 100 245 520"
events_rect="440 100 400 480"
# The dialog's left column: its list marks the chosen row with a pulsing frame.
save_rect="385 145 170 310"
settings_rect="430 220 420 280"
menu_rect="545 290 190 170"
main_menu_rect="545 270 190 200"
# The main menu's Quit button.
menu_quit="640 473"
report_close="850 542"
economy_close="1038 641"
tax_slider_rect="368 600 710 18"
tax_slider_click="1090 609"
# The middles of the research tree's first two columns.
research_column_x=455
research_column2_x=859
# The tree's legend of node styles, at the window's left.
research_legend_rect="152 462 158 170"
# The top bar's caption of the research under way.
research_caption_rect="530 2 220 24"
research_close="1070 656"
# The city screen's panels: the statistics at the top left, the production
# options at the top right with the first option's row, the queue below
# them, and Return to map.
city_statistics_rect="5 35 345 245"
production_first_option="1030 120"
production_queue_rect="937 502 328 60"
return_to_map="640 606"
designs_rect="272 142 236 156"
workshop_new="329 314"
workshop_close="949 610"
# The selection panel beside its turning picture of the unit.
selection_rect="190 385 150 160"
# The army panel stands on the selection panel, its top a row lower for each
# unit fewer, with the map above it. The start's five units fill five rows
# from y = 130; the rectangle is what a panel of four rows covers below its
# first row (where the selected unit's row pulses), so that the moving map
# never shows in it when a unit leaves.
army_rect="5 245 350 125"
# The territories around the centred unit: its six neighbours (east, west,
# north-east, south-east, north-west, south-west), then the next ring's on its
# row and the rows beside it, for a start on a small island.
move_targets="830,350 450,350 735,200 735,500 545,200 545,500 1020,350 260,350 925,200 925,500 355,200 355,500"
# The name dialog of a new saved game, as wide as the save dialog's content,
# and its Save button.
new_save_rect="380 318 520 108"
save_new="468 592"
new_save_save="705 402"
load_cancel="840 592"
settings_page_rect="599 204 270 304"
settings_audio="500 339"
music_volume_click="800 450"
music_slider_rect="618 441 230 18"
settings_ok="809 526"
# To main menu: the menu names the local faction above its buttons, whose
# name takes one line or two, so the button's middle moves by some pixels;
# this point lies on it either way.
menu_exit_to_main_menu="640 435"

# Tips: the tip panel logs "Tip shown: N" each time it puts a tip on display
# (again for a tip of the map that gave way to a window and comes back),
# "Tip closed: N" once OK or Disable tips has ended it, and "Tip put away: N"
# when it went with its window (the reports' tip goes with the report) or gave
# way to one that opened (a tip of the map waits while a window, the city
# screen or a dialog is open): the last of these lines tells whether a tip is
# on display. A tip also marks itself as shown in the settings file. Its
# button "Disable tips", the same for every tip and never under the pointer,
# tells when it has faded in and when it has gone; the first tip that comes up
# and holds still is the picture of it (tip.png), over whatever it opened:
# the first leg's is the reports' tip over the welcome report.
# A tip stands below the top bar, a window's tip where it hides the least of
# its window: the client logs "Tip placed: N at X Y", the panel's top left
# corner, each time it puts a tip in its place, before the tip's flag is
# stored. Prints the corner of the last, or the place below the top bar.
tip_origin() {
    local at
    at=$(grep -oE "Tip placed: [0-9]+ at -?[0-9]+ -?[0-9]+" "$log" 2> /dev/null | tail -1 | sed 's/^.* at //')
    echo "${at:-440 33}"
}
# A point and a rectangle of the tip on display, from its top left corner:
# DX DY, or DX DY W H.
tip_point() {
    local origin
    read -ra origin <<< "$(tip_origin)"
    echo "$((origin[0] + $1)) $((origin[1] + $2))"
}
tip_rect() { echo "$(tip_point "$1" "$2") $3 $4"; }
# Its buttons (the picture of a tip compares them), its OK button and its text.
tip_buttons() { tip_rect 272 166 116 24; }
tip_ok() { tip_point 206 178; }
tip_text() { tip_rect 12 37 376 118; }
# The picture of a tip once it has faded in, and where that tip stood.
tip_reference_at=""
mark_tip() {
    wait_still $(tip_buttons) 60
    mark_screen tip
    tip_reference_at=$(tip_origin)
}
tips_answered=0
tip_flags() {
    [[ -f "$settings" ]] || { echo 0; return; }
    grep -cE '<entry name="Tip[0-9]+Shown" value="(1|true)"' "$settings"
}
tip_lines() { grep -E "Tip (shown|closed|put away): [0-9]+" "$log" 2> /dev/null; }
# The number of the tip on display, or nothing.
tip_displayed() { tip_lines | tail -1 | sed -n 's/^.*Tip shown: \([0-9]*\).*$/\1/p'; }
# How many times a tip has left the display so far: closed or put away.
tips_ended() { tip_lines | grep -cvF "Tip shown: "; }
tips_closed() { tip_lines | grep -cF "Tip closed: "; }
# Whether the tip on display is up: its buttons look as in the picture of a
# tip where it stands as that tip did, and hold still elsewhere.
tip_up() {
    if [[ "$(tip_origin)" == "$tip_reference_at" ]]; then
        ! changed "$work/tip.png" $(tip_buttons) 0.05
    else
        wait_still $(tip_buttons) 30
    fi
}
answer_tips() {
    local tip ended closed since since_frame clicked clicked_frame
    # The pointer leaves whatever it last clicked for the empty middle of the
    # top bar: over the tip's buttons it would light them up and open their
    # hints, over the map it would open the territories' hints.
    xp move 760 12 || fail "cannot move the pointer"
    # The frame count when a tip was last seen to end: the client logs the end
    # of a tip and the showing of the next in one go, and the log read between
    # the two lines shows no tip; a frame drawn since the end tells that the
    # next tip, if any, has been logged.
    local ended_frame=""
    while true; do
        tip=$(tip_displayed)
        if [[ -z "$tip" ]]; then
            [[ -n "$ended_frame" ]] || return 0
            since=$SECONDS
            while (($(frames) <= ended_frame)); do
                in_time $since $ended_frame 30 || fail "the client drew no frame after a tip ended"
                alive
                sleep 0.1
            done
            ended_frame=""
            continue
        fi
        ended=$(tips_ended)
        closed=$(tips_closed)
        # The first tip shows what a tip looks like once it has faded in.
        if [[ ! -f "$work/tip.png" ]]; then
            wait_still $(tip_buttons) 60
            (($(tips_ended) == ended)) || { ended_frame=$(frames); continue; }
            mark_tip
            echo "wholegame: tip $tip is the picture of a tip"
        fi
        # The tip may still be fading in.
        since=$SECONDS
        since_frame=$(frames)
        until tip_up; do
            # Gone with its window or behind one meanwhile.
            (($(tips_ended) > ended)) && { ended_frame=$(frames); continue 2; }
            in_time $since $since_frame 30 || fail "tip $tip is on display but did not show"
            alive
            sleep 0.25
        done
        # The next tip's text replaces the last one's in the open panel.
        wait_still $(tip_text) 20
        shot "$(printf %02d "$step_number")-$step_name-Tip$((tips_answered + 1))"
        # OK is clicked again until the tip has ended: a panel still fading
        # in takes no clicks yet. The next tip may take its place at once.
        since=$SECONDS
        since_frame=$(frames)
        clicked=""
        while (($(tips_ended) == ended)); do
            in_time $since $since_frame 60 || fail "tip $tip did not close"
            if [[ -z "$clicked" ]] || click_had_time $clicked $clicked_frame; then
                click $(tip_ok)
                clicked=$SECONDS
                clicked_frame=$(frames)
            fi
            sleep 0.25
            alive
        done
        ended_frame=$(frames)
        if (($(tips_closed) > closed)); then
            tips_answered=$((tips_answered + 1))
            ((tips_answered <= 25)) || fail "the tips do not end"
            echo "wholegame: tip $tip answered"
        fi
    done
}

# Reports: the report panel logs "Report: NAME" each time it shows one (a
# report it cannot compose is logged as skipped after that line), and shows the
# next waiting report in its place when one is closed. Its Close button, the
# rightmost of its button bar for every report, tells when it is up: the
# welcome report's screenshot is the reference.
report_button="822 535 56 14"
reports_handled=0
reports_logged() {
    local shown skipped
    shown=$(grep -cF "Report: " "$log" 2> /dev/null)
    skipped=$(grep -cF "has nothing to show; it is skipped" "$log" 2> /dev/null)
    echo $((${shown:-0} - ${skipped:-0}))
}
report_up() { ! changed "$work/report.png" $report_button 0.1; }
# The dialogue with a computer player (640 by 389, centred): its right
# column and its Close button.
dialogue_rect="518 200 432 345"
dialogue_close="889 531"
dialogue_close_rect="849 521 80 20"
dialogues_handled=0
dialogues_logged() {
    local shown
    shown=$(grep -cF "Dialogue: " "$log" 2> /dev/null)
    echo "${shown:-0}"
}
# Closes a dialogue that a computer player opened by itself (a first meeting
# or an offer) since the last one closed, keeping a screenshot of it; Close
# is pressed until no queued offer takes its place. A run that plays its
# dialogues itself counts them in dialogues_handled.
close_dialogues() {
    local logged tries=0
    logged=$(dialogues_logged)
    ((logged > dialogues_handled)) || return 0
    xp move 760 12 || fail "cannot move the pointer"
    frames_pass 2
    wait_still $dialogue_rect 60
    echo "wholegame: dialogue $(grep -F "Dialogue: " "$log" | tail -1 | sed 's/^.*Dialogue: //')"
    shot "$(printf %02d "$step_number")-$step_name-Dialogue$logged"
    mark_screen dialogue
    while ! changed "$work/dialogue.png" $dialogue_close_rect 0.3; do
        ((tries < 10)) || fail "the dialogue did not close"
        xp move $dialogue_close || fail "cannot move the pointer"
        frames_pass 2
        # The Close button's place: over a dark part of the map the whole
        # dialogue's rectangle can change by less than a tenth when it goes.
        settle=gone change_region 0.3 $dialogue_close_rect click $dialogue_close
        xp move 760 12 || fail "cannot move the pointer"
        frames_pass 2
        tries=$((tries + 1))
    done
    dialogues_handled=$logged
}
# Closes every report that has opened since the last one closed, keeping a
# screenshot of each. A run that waits for its reports itself takes no
# screenshot named report and so closes none here.
close_reports() {
    local since since_frame clicked clicked_frame logged
    [[ -f "$work/report.png" ]] || return 0
    while (($(reports_logged) > reports_handled)); do
        xp move 760 12 || fail "cannot move the pointer"
        since=$SECONDS
        since_frame=$(frames)
        until report_up; do
            in_time $since $since_frame 60 || fail "report $((reports_handled + 1)) was logged but did not show"
            alive
            sleep 0.25
        done
        wait_still $report_rect 30
        # The reports' tip comes with the first report and is answered over it.
        answer_tips
        reports_handled=$((reports_handled + 1))
        grep -F "Report: " "$log" | tail -1 | sed 's/^.*Report: /wholegame: report /'
        shot "$(printf %02d "$step_number")-$step_name-Report$reports_handled"
        logged=$(reports_logged)
        # The pointer rests on Close for two frames before the press (a move
        # and a press taken in one slow frame light the button but do not
        # press it), then leaves it, so that its lit look is gone when the
        # panel is looked at again. Close is pressed again until the panel has
        # gone or shows the next report. The panel has gone once its Close
        # has stayed away over two frames drawn since the press: the next
        # report would have come in the same frame as the close, in its
        # place.
        since=$SECONDS
        since_frame=$(frames)
        while true; do
            in_time $since $since_frame 60 || fail "the report did not close"
            xp move $report_close || fail "cannot move the pointer"
            frames_pass 2
            click $report_close
            clicked=$SECONDS
            clicked_frame=$(frames)
            xp move 760 12 || fail "cannot move the pointer"
            local gone_frame=""
            until click_had_time $clicked $clicked_frame; do
                (($(reports_logged) > logged)) && break 2
                if report_up; then
                    gone_frame=""
                elif [[ -z "$gone_frame" ]]; then
                    gone_frame=$(frames)
                elif (($(frames) - gone_frame >= 2)); then
                    break 2
                fi
                alive
                sleep 0.25
            done
            (($(reports_logged) > logged)) && break
            report_up || break
        done
    done
}

# Opens a window with its key and waits until it covers its rectangle: half
# of it changes, or the share open_share where the map behind is as dark as the
# window.
open_share=0.5
open_window() {
    local rect="$1"
    shift
    close_reports
    # A window that has just closed may still be fading out: the reference
    # is taken once it has gone.
    frames_pass 3
    change_region $open_share $rect key "$@"
    answer_tips
    done_step
}

# Closes the window shown in the rectangle with a click or a key.
close_window() {
    local rect="$1" settle=gone
    shift
    # The map behind a window can be as dark as the window where it is
    # unexplored: a closed window changes a small share of its rectangle.
    change_region 0.05 $rect "$@"
    shot "$(printf %02d "$step_number")-$step_name-Closed"
}

# Leaves the game for the main menu through the game's menu and waits until
# the server has quit. Escape opens the menu, or first clears a selection; the
# menu is open once its rectangle has changed and holds still (the map behind
# it does not: its cloud shadows move).
menu_shown=""
leave_game() {
    local tries=0
    close_reports
    answer_tips
    frames_pass 3
    mark_screen before-menu
    # A dialog opened from the menu shows the menu again as it closes.
    while [[ -z "$menu_shown" ]]; do
        ((tries < 5)) || fail "Escape did not open the game's menu"
        key Escape
        frames_pass 4
        mark_screen menu-now
        frames_pass 2
        if changed "$work/before-menu.png" $menu_rect 0.5 && ! changed "$work/menu-now.png" $menu_rect 0.003; then
            menu_shown=1
        fi
        tries=$((tries + 1))
    done
    menu_shown=""
    shot "$(printf %02d "$step_number")-$step_name-Menu"
    server_mark=$(lines "$server_log")
    # The pointer rests on the button before its click: a move and a press
    # taken in one slow frame light a button but do not press it.
    xp move $menu_exit_to_main_menu || fail "cannot move the pointer"
    frames_pass 2
    close_window "$menu_rect" click $menu_exit_to_main_menu
    wait_log "$server_log" "Quit." "$server_mark" 120
}

# Waits until the main menu is back: its panel looks as it did at the start
# (the screenshot menu.png) and holds still.
wait_main_menu() {
    local deadline=$((SECONDS + 300))
    while changed "$work/menu.png" $main_menu_rect 0.05; do
        ((SECONDS < deadline)) || fail "the main menu did not come back"
        alive
        sleep 0.5
    done
    wait_still $main_menu_rect 60
}

# Waits up to a minute until every server the client started has ended.
wait_servers_ended() {
    local deadline=$((SECONDS + 60)) server
    for server in $servers; do
        while kill -0 "$server" 2> /dev/null; do
            ((SECONDS < deadline)) || fail "the server $server still runs after its client left"
            sleep 0.25
        done
    done
}

# The last steps of a run from the main menu: Quit; the client leaves with
# code 0, every server it started ends once its last client has left, and the
# process table is empty again; the logs hold no fault.
quit_game() {
    local mark status table
    step "Quit"
    mark=$(lines "$log")
    click_until $menu_quit "Quit." "$mark" 120
    done_step

    step "ProcessesEnded"
    sample_memory
    wait "$client"
    status=$?
    client_pid=$client
    client=""
    ((status == 0)) || fail "the client ended with code $status"
    wait_servers_ended
    table="$("$probe" table)" || fail "cannot read the process table"
    [[ "$table" == "clients 0 servers 0" ]] || fail "the process table still holds $table"

    step "Logs"
    check_logs "$shots"/TarsuneServer-*.log
}

# A technology of the research tree's first or second column becomes the
# research target, which its node then shows in the colour of the research
# under way. The columns' technologies stand where the faction's knowledge
# puts them, so their rows are clicked from the top until one takes (a
# technology researched already takes none). The window is open; argument:
# the screenshot's name.
choose_research() {
    local targeted="" clicked="" column row done_node node
    # The window's tip lies over the tree's first columns: it is answered
    # first, as a player does, and the tree is compared once it has faded.
    answer_tips
    wait_still $(tip_rect 2 47 396 150) 30
    mark_screen research-open
    # The tree as it first opened with no research under way: the top bar's
    # research caption then reads "No research chosen".
    [[ -f "$work/research-none.png" ]] || cp "$work/research-open.png" "$work/research-none.png"
    for column in $research_column_x $research_column2_x; do
        for row in 146 206 266 326 386 446 506 566; do
            # A slot where the tree as it opened shows only its even
            # background holds no node: a click there could choose nothing.
            empty "$work/research-open.png" $((column - 127)) $((row - 22)) 256 44 && continue
            # The pointer rests on the node before the press: a move and a
            # press taken in one slow frame press what the pointer left.
            xp move $column $row || fail "cannot move the pointer"
            frames_pass 2
            click $column $row
            clicked="$clicked $((column - 127)),$((row - 22))"
            xp move 760 12 || fail "cannot move the pointer"
            # Every node clicked so far is compared with the tree as it
            # opened, for up to six frames after the click: a node's new
            # style may show only some frames after its click. The first two
            # frames still show the pointer's hover over the node; a node
            # counts once it has shown changed at two looks a frame or more
            # apart.
            frames_pass 2
            local from since=$SECONDS candidate="" candidate_frame=0 now
            from=$(frames)
            while true; do
                now=$(frames)
                done_node=""
                for node in $clicked; do
                    if changed "$work/research-open.png" ${node%,*} ${node#*,} 256 44 0.2; then
                        done_node=$node
                        break
                    fi
                done
                if [[ -n "$done_node" && "$done_node" == "$candidate" ]] && ((now > candidate_frame)); then
                    targeted=$done_node
                    break 3
                fi
                if [[ "$done_node" != "$candidate" ]]; then
                    candidate=$done_node
                    candidate_frame=$now
                fi
                ((now - from >= 4)) && [[ -z "$candidate" ]] && break
                in_time $since $from 60 || fail "the client drew no frames"
                alive
                sleep 0.25
            done
        done
    done
    # A faction whose first columns hold only the technology under way (the
    # others need it) has no other to choose: the target chosen before stands,
    # and the top bar names it in place of "No research chosen".
    if [[ -z "$targeted" ]] && ! cmp -s "$work/research-open.png" "$work/research-none.png" &&
        changed "$work/research-none.png" $research_caption_rect 0.05; then
        targeted=kept
        echo "wholegame: the research target chosen before stands; no other technology can be chosen"
    fi
    [[ -n "$targeted" ]] || fail "no technology of the tree's first two columns became the research target"
    shot "$(printf %02d "$step_number")-$step_name-$1"
}

# How many times the client has opened a city screen since the log's line $1.
city_screens_since() { tail -n "+$(($1 + 1))" "$log" | grep -cF "City screen: " || true; }
# How many times the client has opened the research window since the log's line $1.
research_windows_since() { tail -n "+$(($1 + 1))" "$log" | grep -cF "Research window opened" || true; }

# Return to map: the city screen closes and leaves the moving map behind.
leave_city_screen() {
    rest_on $return_to_map
    mark_screen before-leave
    # Taken once the client logs it: the picture behind a closed window may
    # look much like the window.
    click_until $return_to_map "City screen closed" "$(lines "$log")"
    # The screen fades out over the map, which may show colours much like it.
    settle=gone wait_region "$work/before-leave.png" $city_statistics_rect 0.1 30
    answer_tips
}

# The city screen, opened by the turn button, takes its first production
# option into its empty queue and goes back to the map. Argument: the
# screenshot's name.
choose_production() {
    wait_still $city_statistics_rect 30
    answer_tips
    rest_on $production_first_option
    change_region 0.05 $production_queue_rect click $production_first_option
    rest_on 760 12
    answer_tips
    shot "$(printf %02d "$step_number")-$step_name-$1"
    leave_city_screen
    rest_on 760 12
}

# Ends the turn with Space. While units stand idle, Space selects the next
# one instead, which is then told to found a city where it stands (B: only a
# settler has that order), to skip the turn (S: civilian units such as
# settlers and terraformers have no order to hold their position) or to hold
# its position (D: military units), until Space ends the turn. Waits for the
# turn to be processed and for its automatic save.
end_turn() {
    local server_mark client_mark tries=0 city_screens=0 research_windows=0
    # A report that opened since the last step (a loaded game shows its
    # turn's) is closed first: on a slow machine it shows only after the
    # load's last line, and the keys below would reach it before it is seen.
    # So is a dialogue that a computer player met in the last turn opened:
    # Space would press its button.
    close_reports
    close_dialogues
    answer_tips
    server_mark=$(lines "$server_log")
    client_mark=$(lines "$log")
    while true; do
        # Space ends the turn only over the bare map: a report, dialogue or
        # tip that opened since (the first city's report, a tip behind it) is
        # answered first, as a player does.
        close_reports
        close_dialogues
        answer_tips
        key space
        # Four frames and two seconds later the client has sent the end of
        # the turn, or has selected an idle unit instead.
        local since=$SECONDS from pressed_us
        from=$(frames)
        now_us pressed_us
        while in_time $since $from 60; do
            if tail -n "+$((server_mark + 1))" "$server_log" | grep -qF "Processing turn"; then break 2; fi
            drawn_and_passed $from 4 $pressed_us 2000000 && break
            alive
            sleep 0.25
        done
        if tail -n "+$((server_mark + 1))" "$server_log" | grep -qF "Processing turn"; then break; fi
        tries=$((tries + 1))
        ((tries < 20)) || fail "Space did not end the turn"
        # With no research under way the turn button stands at "Choose
        # research", and Space opens the research window: a target is chosen
        # there and the window closed before the turn can end.
        if (($(research_windows_since "$client_mark") > research_windows)); then
            research_windows=$((research_windows + 1))
            wait_still $research_legend_rect 30
            choose_research "Research$tries"
            close_window "$research_rect" key F5
            continue
        fi
        # With a city whose queue has run empty it stands at "Choose
        # production", and Space opens that city's screen: its first
        # production option goes into the queue and Return to map leaves it.
        if (($(city_screens_since "$client_mark") > city_screens)); then
            city_screens=$((city_screens + 1))
            choose_production "Production$tries"
            continue
        fi
        # One key a frame: keys taken in one frame would all go to the same
        # unit, the last order replacing the first.
        key_then_frames b
        key_then_frames s
        key_then_frames d
    done
    wait_log "$server_log" " processed." "$server_mark" 300
    wait_log "$log" "Game saved (" "$client_mark" 120
    # The turn's reports open with its events; tips may open over them.
    local from
    from=$(frames)
    until (($(frames) - from >= 2)); do alive; sleep 0.25; done
    answer_tips
    close_reports
    answer_tips
}

# Fails on anything the logs of the run may not hold: an uncaught exception, a
# sanitizer report, a packet read error, a password or query string, or a
# warning outside the known list. Arguments: more server logs to read.
check_logs() {
    local file text line known allowed
    # What no log of the run may hold.
    for file in "$log" "$server_log" "$@" "$client_err" "$client_out"; do
        [[ -f "$file" ]] || continue
        for text in "terminate called" "uncaught" "Uncaught" "ERROR: AddressSanitizer" "ERROR: LeakSanitizer" \
            "runtime error:" "Packet read error." "Tracer caught signal"; do
            if grep -qF -- "$text" "$file"; then
                grep -F -- "$text" "$file" | head -5 >&2
                fail "$(basename "$file") holds \"$text\""
            fi
        done
        # No account password and no web query string of the account service,
        # whether the run logs in or not.
        if grep -qiE 'password=|\?login=|login\.php|register\.php' "$file"; then
            fail "$(basename "$file") holds a password or a query string"
        fi
    done
    # Warnings the run may show, each with its reason; any other fails the run.
    allowed_warnings=(
        # A new user has no language in the registry; the default language is used.
        "Could not query registry key value"
        # The software renderer falls behind the menu's background clip; near the
        # clip's end no key frame is left to jump ahead to, so it decodes on.
        "Could not seek to "
        # The data set has no pictures for these names of its texts; the texts show
        # without them.
        "No picture \"Units/Aircraft2\""
        "No picture \"Units/Mech2\""
        "No picture \"Units/Tank2\""
        "No picture \"Weapons/Automatic2\""
        "No picture \"Weapons/Laser2\""
        "No picture \"Operations/BlackHole\""
        "No picture \"Buildings/BlackHoleBuilding\""
        # The data set has no icon for the colony pod; its row shows without one.
        "The operation type ColonyPod has no icon texture."
    )
    for file in "$log" "$server_log" "$@"; do
        [[ -f "$file" ]] || continue
        while IFS= read -r line; do
            known=""
            for allowed in "${allowed_warnings[@]}"; do
                if [[ "$line" == *"$allowed"* ]]; then known=1; fi
            done
            [[ -n "$known" ]] || fail "$(basename "$file") holds a warning outside the known list: $line"
        done < <(grep -E ': (Warning|Error): ' "$file")
    done
}
