#!/usr/bin/env bash
# Plays the online road of the built client the way two players do: the
# account-service and master-server stand-ins run on free loopback ports, and
# two clients, each in a home, a process table and a virtual X server of its
# own, are pointed at them by their settings files. The first player creates
# an account, logs in, reaches the game browser and hosts a game; the second
# creates an account of its own, logs in, finds the game in its browser and
# joins it, and the host's lobby shows the guest. Both leave through their
# panels and quit. Input goes to the windows through the X servers (XTest);
# every step waits for a log line or for what the screen shows, within a time
# limit, and a screenshot is kept for every step, in SHOTS/A and SHOTS/B.
#
# The online run, the test wholegame.Online (label wholegame), starts
# TarsuneAccountService and TarsuneMasterServer on free loopback ports and two
# clients, each with a home, a process table and a virtual X server of its
# own: one creates an account, logs in and hosts a game from the browser, the
# other creates its own, logs in and joins; the screenshots and logs are in
# build/asan/Screenshots/Online/ (A/, B/ and the stand-ins' output). Run it
# alone with `ctest -R wholegame.Online --output-on-failure`.
#
#   Online.sh BINARIES XPLAY PROBE SHOTS
#
# The arguments are those of Common.sh.
source "$(dirname "${BASH_SOURCE[0]}")/Common.sh"

# The accounts of the two players. The passwords hold a blank and "&", which
# the query encodes; neither may show in any log.
name_a="Ilsa_Host"
password_a="Tide 9&pass"
email_a="ilsa.host@mail.example"
name_b="Oren_Guest"
password_b="Reef 4&pass"
email_b="oren+guest@mail.example"

mkdir -p "$shots/A" "$shots/B"
shots_root="$shots"

# ---------------------------------------------------------------- clients

# The per-client state that Common.sh's helpers read: the home and its logs
# and settings, the X server, the client's process, Mesa's frame counts, the
# client's output, the process table and the folder of the screenshots.
declare -A client_of=()
current=""
use_client() {
    [[ -n "$current" ]] && client_of[$current]="$client"
    current="$1"
    if [[ "$1" == A ]]; then
        home="$work/home"
        display="$display_a"
        hud_dir="$work/hud"
        client_out="$work/client.out"
        client_err="$work/client.err"
        TARSUNE_PROCESS_CONTROL_SUFFIX="$suffix"
    else
        home="$work/home-b"
        display="$display_b"
        hud_dir="$work/hud-b"
        client_out="$work/client-b.out"
        client_err="$work/client-b.err"
        TARSUNE_PROCESS_CONTROL_SUFFIX="${suffix}B"
    fi
    export TARSUNE_PROCESS_CONTROL_SUFFIX
    shots="$shots_root/$1"
    data="$home/data/Orvek Studios/Tarsune"
    log="$data/Logs/Tarsune.log"
    server_log="$data/Logs/TarsuneServer.log"
    settings="$data/Config/Tarsune.xml"
    client="${client_of[$1]:-}"
}

# A second virtual X server for the second client, as Common.sh starts the
# first.
Xvfb -displayfd 6 -screen 0 "${width}x${height}x24" -nolisten tcp 6> "$work/display-b" 2> "$work/xvfb-b.log" &
xvfb_b=$!
for _ in $(seq 1 100); do
    [[ -s "$work/display-b" ]] && break
    sleep 0.1
done
number="$(tr -d '[:space:]' < "$work/display-b")"
display_a="$display"
display_b=":$number"

account_service=""
master_server=""

# Ends what this run started beside the first client, each by its ID: the
# second client with the servers it started, the stand-ins and the second X
# server; keeps their logs. Common.sh's cleanup then ends the first client.
cleanup_more() {
    local pid server
    use_client B
    if [[ -n "$client" ]] && kill -0 "$client" 2> /dev/null; then
        for server in $(pgrep -P "$client" 2> /dev/null); do kill "$server" 2> /dev/null; done
        kill "$client" 2> /dev/null && wait "$client" 2> /dev/null
    fi
    cp "$log" "$shots/Tarsune.log" 2> /dev/null
    cp "$server_log" "$shots/TarsuneServer.log" 2> /dev/null
    cp "$client_out" "$shots/client.out" 2> /dev/null
    cp "$client_err" "$shots/client.err" 2> /dev/null
    cp "$settings" "$shots/Tarsune.xml" 2> /dev/null
    rm -f /dev/shm/TarsuneProcessControl-"$(id -u)"-"${suffix}B" /dev/shm/TarsuneProcessControl-"$(id -u)"-"${suffix}B".lock
    for pid in "$account_service" "$master_server" "$xvfb_b"; do
        [[ -n "$pid" ]] && kill "$pid" 2> /dev/null && wait "$pid" 2> /dev/null
    done
    cp "$work/accounts.out" "$work/accounts.err" "$work/master.out" "$work/master.err" "$shots_root/" 2> /dev/null
    # Common.sh's cleanup goes on with the first client and its folders.
    use_client A
    shots="$shots_root/A"
}

# On a failure: the stand-ins' last lines and those of the other client.
fail_more() {
    local other=A
    [[ "$current" == A ]] && other=B
    echo "  the account service's last lines:"
    tail -n 10 "$work/accounts.out" "$work/accounts.err" 2> /dev/null | sed 's/^/    /'
    echo "  the master server's last lines:"
    tail -n 10 "$work/master.out" "$work/master.err" 2> /dev/null | sed 's/^/    /'
    local other_home="$work/home"
    [[ "$other" == B ]] && other_home="$work/home-b"
    echo "  client $other's last log lines:"
    tail -n 10 "$other_home/data/Orvek Studios/Tarsune/Logs/Tarsune.log" 2> /dev/null | sed 's/^/    /'
}

# Waits until the file holds the text after line $3 while the process $4
# runs, for up to $5 seconds.
wait_output() {
    local file="$1" text="$2" after="$3" pid="$4" limit="$5"
    local deadline=$((SECONDS + limit))
    while ((SECONDS < deadline)); do
        if [[ -f "$file" ]] && tail -n "+$((after + 1))" "$file" | grep -qF -- "$text"; then
            return 0
        fi
        kill -0 "$pid" 2> /dev/null || fail "$(basename "$file"): its program ended"
        sleep 0.25
    done
    fail "no \"$text\" in $(basename "$file") within $limit s"
}

# The settings of a new player: the stand-ins, and the port of the game
# server the client starts when it hosts.
write_settings() {
    mkdir -p "$(dirname "$settings")"
    cat > "$settings" << EOF
<?xml version="1.0" encoding="utf-8"?>
<config>
  <entry name="AccountService" value="http://127.0.0.1:$account_port"/>
  <entry name="MasterServer" value="127.0.0.1:$master_port"/>
  <entry name="ServerPort" value="$1"/>
</config>
EOF
}

# The rectangle of a button of the usual size around its centre.
button_rect() { echo "$(($1 - 50)) $(($2 - 6)) 100 12"; }

# Clicks the button once, with the pointer resting on it and the button
# holding still, and waits for the log line after line $4 for up to $5
# seconds: for a button that must not be pressed twice (a second New would
# host a second game while the first server starts).
click_once() {
    local x="$1" y="$2" text="$3" after="$4" limit="$5"
    xp move "$x" "$y" || fail "cannot move the pointer to $x $y"
    wait_still $(button_rect "$x" "$y") 60
    click "$x" "$y"
    wait_log "$log" "$text" "$after" "$limit"
}

# Waits until the client has drawn two frames since the call.
two_frames() {
    local from deadline=$((SECONDS + 60))
    from=$(frames)
    while (($(frames) - from < 2)); do
        ((SECONDS < deadline)) || fail "the client drew no frames"
        alive
        sleep 0.25
    done
}

# Clicks into the text box at the point and types the text: the pointer
# rests on the box first, and the box has taken the focus before the keys
# come.
fill() {
    xp move "$1" "$2" || fail "cannot move the pointer to $1 $2"
    two_frames
    click "$1" "$2"
    two_frames
    type_text "$3"
}

# ---------------------------------------------------------------- layouts

# The panels of the menu in the 1280 by 720 window, each centred: rectangles
# they cover (X Y W H) and their buttons and boxes.
menu_multiplayer="640 361"
# Inside the main menu and inside each panel that takes its place, so that
# the moving background beside them plays no part.
menu_inner="535 250 210 220"
login_rect="452 243 376 234"
login_name="730 314"
login_password="730 346"
login_create_account="640 374"
login_button="636 454"
create_rect="430 229 420 262"
create_confirm="740 364"
create_email="740 396"
create_ok="656 457"
message_rect="462 292 356 136"
message_ok="750 405"
browser_rect="448 182 384 356"
browser_list="458 237 364 229"
browser_first_row="640 245"
browser_new="516 522"
browser_join="640 522"
lobby_rect="310 130 660 455"
# The second row of the lobby's players.
lobby_players="308 192 412 22"
lobby_cancel="911 585"
# The lobby's chat: the lines above, the box to type in below.
lobby_chat="310 320 412 218"
lobby_chat_box="577 553"

# ---------------------------------------------------------------- the road

# Creates the player's account through the log-in and create-account panels
# and logs in with it, which opens the game browser.
create_account_and_log_in() {
    local name="$1" password="$2" email="$3" mark service_mark

    step "LogIn"
    # The menu has faded in when its button holds still.
    wait_still $(button_rect $menu_multiplayer) 60
    change_region 0.3 $menu_inner click $menu_multiplayer
    fill $login_name "$name"
    fill $login_password "$password"
    wait_still $login_rect 30
    done_step

    step "CreateAccount"
    # The account dialog's fields take the place of the log-in dialog's.
    change_region 0.2 $login_rect click $login_create_account
    fill $create_confirm "$password"
    fill $create_email "$email"
    # The status line says everything is fine, and OK is enabled.
    wait_still $create_rect 30
    done_step

    step "AccountCreated"
    mark=$(lines "$log")
    service_mark=$(lines "$work/accounts.out")
    click_until $create_ok "Your account was created." "$mark" 240
    wait_output "$work/accounts.out" "Account \"$name\" created." "$service_mark" "$account_service" 60
    # The notice has logged itself as it opened; it fades in.
    wait_still $message_rect 60
    done_step

    step "BackToLogIn"
    mark_screen message
    change_region 0.3 $login_rect click $message_ok
    done_step

    step "GameBrowser"
    service_mark=$(lines "$work/accounts.out")
    master_mark=$(lines "$work/master.out")
    # The browser's dark list takes the place of the dark log-in fields.
    change_region 0.2 $login_rect click $login_button
    wait_output "$work/accounts.out" "Log-in of \"$name\"." "$service_mark" "$account_service" 60
    # The browser asks the master server for the list once it shows.
    wait_output "$work/master.out" "from 127.0.0.1." "$master_mark" "$master_server" 120
    wait_still $browser_list 60
    done_step
}

# Leaves the lobby through its Cancel button, which leads to the main menu,
# then quits from there; the client must end with code 0.
leave_and_quit() {
    local mark status
    step "LeaveLobby"
    change_region 0.3 $menu_inner click $lobby_cancel
    done_step

    step "Quit"
    mark=$(lines "$log")
    click_until $menu_quit "Quit." "$mark" 120
    sample_memory
    wait "$client"
    status=$?
    client=""
    ((status == 0)) || fail "client $current ended with code $status"
}

# ---------------------------------------------------------------- run

step "StandIns"
account_port=0
"$binaries/TarsuneAccountService" --accounts "$work/accounts.db" --port 0 > "$work/accounts.out" 2> "$work/accounts.err" &
account_service=$!
wait_output "$work/accounts.out" "Listening on port " 0 "$account_service" 60
account_port="$(sed -n 's/^Listening on port \([0-9]*\)$/\1/p' "$work/accounts.out" | head -1)"
[[ -n "$account_port" && "$account_port" != 0 ]] || fail "the account service names no port"
master_port="$("$probe" port)" || fail "no free port for the master server"
"$binaries/TarsuneMasterServer" --address 127.0.0.1 --port "$master_port" > "$work/master.out" 2> "$work/master.err" &
master_server=$!
wait_output "$work/master.out" "Master server listening on 127.0.0.1:$master_port." 0 "$master_server" 60
server_port="$("$probe" port)" || fail "no free port for the game server"
echo "online: account service on $account_port, master server on $master_port, game server on $server_port"

use_client B
write_settings "$("$probe" port)"
use_client A
write_settings "$server_port"

step "MainMenu"
start_client
wait_log "$log" "Complete." 0 300
done_step

create_account_and_log_in "$name_a" "$password_a" "$email_a"

step "HostGame"
mark=$(lines "$log")
master_mark=$(lines "$work/master.out")
mark_screen browser
click_once $browser_new "Receiving info ..." "$mark" 180
wait_output "$work/master.out" "Registered the game" "$master_mark" "$master_server" 120
wait_region "$work/browser.png" $lobby_rect 0.3 120
mark_screen lobby-alone
done_step

use_client B
step "MainMenu"
start_client
wait_log "$log" "Complete." 0 300
done_step

create_account_and_log_in "$name_b" "$password_b" "$email_b"

step "GameListed"
# The host's game is the first row; a click selects it, which enables Join.
# The pointer rests on the row first, and its tooltip opens.
xp move $browser_first_row || fail "cannot move the pointer to the first row"
wait_still $browser_list 60
# Enabled, the button's caption turns from grey to white (about a tenth of
# the rectangle).
change_region 0.05 $(button_rect $browser_join) click $browser_first_row
done_step

step "JoinGame"
mark=$(lines "$log")
mark_screen browser
click_once $browser_join "Receiving info ..." "$mark" 180
wait_region "$work/browser.png" $lobby_rect 0.3 120
done_step

use_client A
step "GuestShown"
# The host's server took the guest's connection, and the guest's row joins
# the host's list of players.
wait_log "$server_log" "(connection 1)." 0 60
wait_region "$work/lobby-alone.png" $lobby_players 0.03 120
mark_screen lobby-both
done_step

# A line typed into one lobby's chat box shows in the other's, through the
# server, both ways.
chat_line() {
    local to="$1" text="$2" reference="chat-$1-before"
    use_client $to
    wait_still $lobby_chat 60
    mark_screen "$reference"
    use_client $from_client
    click $lobby_chat_box
    frames_pass 2
    type_text "$text"
    key Return
    use_client $to
    wait_region "$work/$reference.png" $lobby_chat 0.002 120
}
from_client=B
step "GuestChats"
chat_line A "Hello from the guest"
done_step
from_client=A
step "HostAnswers"
chat_line B "Welcome aboard"
done_step

use_client B
leave_and_quit

use_client A
step "GuestLeft"
# The guest's row is open again in the host's lobby.
wait_region "$work/lobby-both.png" $lobby_players 0.03 120
done_step
leave_and_quit

step "ProcessesEnded"
wait_servers_ended
for player in A B; do
    use_client $player
    table="$("$probe" table)" || fail "cannot read the process table of client $player"
    [[ "$table" == "clients 0 servers 0" ]] || fail "the process table of client $player still holds $table"
done

step "StandInsEnded"
# Each stand-in ends cleanly on SIGTERM.
for pid in "$account_service" "$master_server"; do
    kill "$pid" 2> /dev/null
    wait "$pid"
    status=$?
    ((status == 0)) || fail "the stand-in $pid ended with code $status"
done
account_service=""
master_server=""

step "Logs"
for player in A B; do
    use_client $player
    check_logs
done
use_client A
for file in "$work/accounts.out" "$work/accounts.err" "$work/master.out" "$work/master.err"; do
    if grep -qiE 'password=|\?login=|login\.php|register\.php' "$file"; then
        fail "$(basename "$file") holds a password or a query string"
    fi
done
# Neither password, as typed or as the query encodes it, in any file the run
# wrote: logs, settings, outputs and the accounts file. The screenshots are
# compressed pixels, where a short word turns up by chance now and then.
for password in "$password_a" "$password_b"; do
    word="${password%% *}"
    for form in "$password" "${password// /+}" "${password// /%20}" "$word"; do
        hits="$(grep -rlF --exclude='*.png' -- "$form" "$work" 2> /dev/null)"
        [[ -z "$hits" ]] || fail "\"$form\" is written in $hits"
    done
done

echo "online: screenshots and logs in $shots_root"
