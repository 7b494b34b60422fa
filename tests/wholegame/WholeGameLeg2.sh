#!/usr/bin/env bash
# The whole-game run's second leg: the panels that need a situation. A saved
# game of our own making (wholegame_make_save) is loaded through the main
# menu's load dialog. Its first turn brings the first meeting with a computer
# player, whose dialogue opens by itself; the player declares war there, and
# the events panel's lines lead to the diplomacy panel and back to the
# dialogue. Its second turn brings the player's economy victory: the victory
# report, then the game-over panel with each of its categories, whose Exit
# leads to the main menu.
#
# The victory comes a turn after the meeting, not with it: it defeats every
# other player, and a defeated player is met in no dialogue and can no longer
# be declared war on.
#
# The whole game's second leg (`ctest -R WholeGameLeg2`, screenshots in
# build/asan/Screenshots/WholeGameLeg2/) loads a saved game that
# testprograms/wholegame_make_save writes from a seeded headless game: its next
# turn brings a first meeting, whose dialogue, the events and diplomacy panels
# follow, and the turn after it the player's economy victory with the
# game-over panel. Before it, the leg loads a copy of that game marked as saved
# by an older version: the game server refuses it, the client's message
# dialog leads back to the main menu, and the load dialog's Delete removes the
# copy after its confirmation; `ctest -R Leg2Save` (part of the test command)
# checks that saved game without the client.
#
#   WholeGameLeg2.sh BINARIES XPLAY PROBE SHOTS MAKE_SAVE
#
# The first four arguments are those of Common.sh; MAKE_SAVE is the tool that
# writes the saved game.
source "$(dirname "${BASH_SOURCE[0]}")/Common.sh"
make_save="$5"

# The panels of this leg in the 1280 by 720 window, each centred.
# The turn report (528 by 386): its text beside the picture, which may be a
# moving clip, and its Close button.
turn_report_rect="574 200 320 340"
turn_report_close="834 531"
# The dialogue (its right column and Close button in Common.sh): the
# partner's moving portrait, the partner's message and the answer options
# with their scroll bar.
dialogue_portrait_rect="340 210 120 100"
dialogue_message_rect="518 222 432 120"
dialogue_options_rect="518 369 412 140"
dialogue_options_track="941 490"
dialogue_options_down="941 500"
# With the options scrolled to their end, the last is Goodbye and the one
# above it DeclareWar, the last of the options that the rules allow.
declare_war_option="720 455"
# The events panel's first line: the newest event of the newest turn.
events_first_line="640 150"
# The diplomacy panel (640 by 609): the own faction's field, the contacts
# list with its first row, and the Close button.
diplomacy_rect="470 91 480 520"
diplomacy_edge_rect="324 100 72 500"
diplomacy_first_contact="710 240"
diplomacy_close="889 641"
# The world screen's bottom bar of panel buttons.
bottom_bar_rect="210 698 860 20"
# The game-over panel (680 by 436): the category list, the view beside it,
# and the button that leaves for the main menu.
game_over_rect="300 142 680 436"
# The panel above its button row, where a marker pulses on the exit button.
game_over_still_rect="300 142 680 395"
# The category list and the view beside it: a choice moves the list's
# highlight and shows its view.
game_over_view_rect="308 175 663 358"
game_over_categories="Total,395,233 Diplomacy,395,271 Economy,395,309 Military,395,347 Research,395,385"
game_over_exit="757 560"
# The load dialog's list entry of the only saved game (below the parent
# folder's entry), its preview and its Load button.
load_rect="400 150 480 400"
load_entry="734 197"
load_preview_rect="380 138 184 322"
load_load="592 592"
load_delete="716 592"
# The entry below it: an older saved game of another version.
older_entry="734 235"
# The message and confirmation dialogs (360 by 140, centred): the message
# dialog's OK, the confirmation's OK beside its Cancel.
dialog_rect="460 290 360 140"
message_ok="750 406"
confirmation_ok="626 406"

# Waits for the turn report of the event named $1 after the client log's line
# $2, for up to $3 seconds: the report panel logs the event as it shows it.
# Then the tips that came with it are answered and the report holds still.
wait_report() {
    wait_log "$log" "Report: $1" "$2" "${3:-300}"
    answer_tips
    wait_still $turn_report_rect 60
}

# Closes the turn report with its button.
close_report() {
    settle=gone change_region 0.3 $turn_report_rect click $turn_report_close
    answer_tips
    shot "$(printf %02d "$step_number")-$step_name-Closed"
}

step "MakeSave"
# The saved game, written in the run's home as the game would write it, then
# copied into the single-player folder the load dialog lists.
(cd "$binaries" && HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    "$make_save" "$work/Leg2.TarsuneSave" > "$work/make-save.out" 2> "$work/make-save.err") ||
    { cat "$work/make-save.err" >&2; fail "the saved game could not be made"; }
grep -F "wholegame_make_save:" "$work/make-save.out"
mkdir -p "$saves"
cp "$work/Leg2.TarsuneSave" "$saves/Leg2.TarsuneSave"
# The same game as an older version of the game would have saved it: its
# header names version 0.9.0, which this version cannot take. An hour older,
# it stands below the other in the load dialog.
gunzip -c "$work/Leg2.TarsuneSave" |
    perl -0777 -pe 's/\A\x{06}1\.0\.2\x{00}/\x{06}0.9.0\x{00}/ or die "no version 1.0.2 at the start\n"' |
    gzip -n > "$saves/Older.TarsuneSave" || fail "the older saved game could not be made"
touch -d "-1 hour" "$saves/Older.TarsuneSave"

step "MainMenu"
start_client
wait_log "$log" "Complete." 0 300
# The pointer starts in the middle of the screen, over Multiplayer; it rests
# off the menu's buttons, where it is again when the run comes back to the
# menu, so that no lit button tells the two pictures apart.
rest_on 760 12
wait_still $main_menu_rect 60
mark_screen menu
done_step

step "IncompatibleLoad"
# The load dialog greys the older game and names its version; loaded all
# the same, it goes to the game server, which refuses it. The client tells
# the player in its message dialog, leaves the game it was starting and
# comes back to the main menu with OK.
change_region 0.3 $load_rect click 640 333
change_region 0.1 $load_preview_rect click $older_entry
shot "$(printf %02d "$step_number")-$step_name-Selected"
mark=$(lines "$log")
rest_on $load_load
click_until $load_load "Receiving the world" "$mark" 120
sample_memory
wait_log "$log" "Game server: The game server runs a version of the game that is not compatible" "$mark" 300
wait_log "$log" "Error: Something went wrong" "$mark" 60
wait_still $dialog_rect 60
shot "$(printf %02d "$step_number")-$step_name-Message"
settle=gone change_region 0.3 $dialog_rect click $message_ok
wait_still $main_menu_rect 60
# The menu is as it was before the load: the dialog and the status pane
# are gone.
if changed "$work/menu.png" $main_menu_rect 0.02; then fail "the main menu did not come back"; fi
# The server started for the refused game ends once the client has left it,
# and the client collects it at once: its end is in the client's log, and no
# zombie of it stays behind.
wait_log "$log" "ended with exit code" "$mark" 60
refused="$(tail -n +"$((mark + 1))" "$log" | grep -oE "The game server [0-9]+ ended with exit code" | tail -1 |
    awk '{print $4}')"
[[ -n "$refused" ]] || fail "no game server was seen for the refused game"
deadline=$((SECONDS + 60))
while [[ -e "/proc/$refused" ]]; do
    ((SECONDS < deadline)) || fail "the server $refused of the refused game was not collected"
    sleep 0.25
done
# The probe's own log lines may stand beside the table's line.
table="$("$probe" table | grep -E "^clients [0-9]+ servers [0-9]+$")" || fail "cannot read the process table"
[[ "$table" == "clients 1 servers 0" ]] || fail "after the refused game the process table holds $table"
done_step

step "LoadDialog"
change_region 0.3 $load_rect click 640 333
done_step

step "DeleteConfirmation"
# Delete asks first; OK removes the older game from the folder and the list.
change_region 0.1 $load_preview_rect click $older_entry
rest_on $load_delete
change_region 0.3 $dialog_rect click $load_delete
shot "$(printf %02d "$step_number")-$step_name-Asked"
rest_on $confirmation_ok
# The dialog's frame, title, text and buttons go; its dark ground gives way to
# the list's, which a comparison barely tells apart.
settle=gone change_region 0.2 $dialog_rect click $confirmation_ok
deadline=$((SECONDS + 60))
while [[ -e "$saves/Older.TarsuneSave" ]]; do
    ((SECONDS < deadline)) || fail "OK left the older saved game in its folder"
    alive
    sleep 0.25
done
[[ -f "$saves/Leg2.TarsuneSave" ]] || fail "the delete took the other saved game too"
wait_still $load_rect 60
done_step

step "SelectSave"
change_region 0.1 $load_preview_rect click $load_entry
done_step

step "Load"
mark=$(lines "$log")
# The pointer rests on the button first: a move and a press taken in one slow
# frame leave the button lit but not pressed, and a lit button is not clicked
# again.
rest_on $load_load
click_until $load_load "Receiving the world" "$mark" 120
wait_log "$log" "Complete." "$mark" 300
# The world screen has faded in once its bottom bar stands.
wait_region "$work/menu.png" $bottom_bar_rect 0.3 300
done_step

step "VictoryNearReport"
fps_from=$(lines "$work/hud/fps")
# The saved game's own turn told that the economy victory is near: its report
# opens with the world. The tips of the new game open with it; the first one
# held still is the picture that tells a tip from no tip.
wait_log "$log" "Report: NewsEconomyVictoryNear" "$mark" 300
deadline=$((SECONDS + 120))
until (($(tip_flags) > 0)); do
    ((SECONDS < deadline)) || fail "no tip opened with the world"
    alive
    sleep 0.25
done
mark_tip
answer_tips
((tips_answered >= 1)) || fail "no tip was shown"
wait_still $turn_report_rect 60
done_step
close_report

step "ChooseProduction"
# The saved game's cities have empty queues: the turn button asks for
# production, and Space opens the city screen of such a city, where the first
# production option goes into the queue before Return to map.
mark=$(lines "$log")
rest_on 760 12
key space
wait_log "$log" "City screen: " "$mark" 60
choose_production "Chosen"
done_step

step "MeetingTurn"
mark=$(lines "$log")
mark_screen before-turn
end_turn
done_step

step "FirstMeeting"
# The first meeting's dialogue opens by itself.
wait_log "$log" "Debug: ContactEstablished" "$mark" 120
wait_region "$work/before-turn.png" $dialogue_rect 0.5 300
answer_tips
done_step

step "DeclareWar"
# Scrolled to the end, DeclareWar is the option above Goodbye.
# A click on the scroll bar's track below the thumb moves the list on; the
# arrow below the track then takes it to its end, click by click, until a
# click has had its time and changed nothing.
change_region 0.01 $dialogue_options_rect click $dialogue_options_track
for _ in 1 2 3 4 5 6 7 8; do
    mark_screen options
    click $dialogue_options_down
    clicked=$SECONDS
    clicked_frame=$(frames)
    until click_had_time $clicked $clicked_frame; do
        alive
        sleep 0.25
    done
    changed "$work/options.png" $dialogue_options_rect 0.01 || break
done
shot "$(printf %02d "$step_number")-$step_name-Options"
mark=$(lines "$log")
# The declaration is performed at once: the WarEntered event arrives, and the
# partner's answer replaces the message.
change_region 0.05 $dialogue_message_rect click $declare_war_option
wait_log "$log" "Debug: WarEntered" "$mark" 120
done_step

step "CloseDialogue"
# The declaration's report, held back while the dialogue was open, may fade in
# over the same place at once: the turn report's frame then stands where the
# dialogue's did, and a fifth of the rectangle (nothing happening changes at
# most a sixtieth) shows the dialogue gone.
settle=gone change_region 0.2 $dialogue_rect click $dialogue_close
shot "$(printf %02d "$step_number")-$step_name-Closed"
dialogues_handled=$(dialogues_logged)

step "WarReport"
# The declaration's report, held back while the dialogue was open.
wait_report FlavorWarDeclared "$mark" 120
done_step
close_report
mark_screen before-events

step "EventsPanel"
open_window "$events_rect" F7

step "DiplomacyPanel"
# The newest line, the declaration of war, opens the diplomacy panel behind
# the events panel; its left edge shows beside the events panel.
change_region 0.3 $diplomacy_edge_rect click $events_first_line
shot "$(printf %02d "$step_number")-$step_name-Opened"
# F7 closes the events panel, whether it stays in front of the diplomacy
# panel or the diplomacy panel has come to the front over it.
key_then_frames F7
frames_pass 4
changed "$work/before-events.png" $diplomacy_rect 0.5 || fail "the diplomacy panel did not open"
wait_still $diplomacy_rect 60
answer_tips
done_step

step "DialogueAgain"
# The contact row opens the dialogue with a greeting, in front of the
# diplomacy panel: the partner's portrait, which moves, takes the place of
# the advisor's.
settle=gone change_region 0.3 $dialogue_portrait_rect click $diplomacy_first_contact
wait_still $dialogue_rect 60
answer_tips
done_step
settle=gone change_region 0.3 $dialogue_portrait_rect click $dialogue_close
shot "$(printf %02d "$step_number")-$step_name-Closed"
dialogues_handled=$(dialogues_logged)

step "CloseDiplomacy"
close_window "$diplomacy_rect" click $diplomacy_close

step "VictoryTurn"
fps_to=$(lines "$work/hud/fps")
mark=$(lines "$log")
mark_screen before-victory
end_turn
done_step

step "VictoryReport"
wait_report FlavorEconomyVictory "$mark" 300
done_step

step "GameOver"
# Closing the victory report opens the game-over panel with its first
# category, the demographics table.
mark_screen before-game-over
settle=gone change_region 0.3 $turn_report_rect click $turn_report_close
wait_region "$work/before-game-over.png" $game_over_still_rect 0.1 120
done_step

for category in $game_over_categories; do
    IFS=, read -r name x y <<< "$category"
    step "GameOver$name"
    change_region 0.01 $game_over_view_rect click "$x" "$y"
    done_step
done

step "ExitToMainMenu"
server_mark=$(lines "$server_log")
close_window "$game_over_rect" click $game_over_exit
# Leaving the game takes the world screen's fade-out, frame by slow frame.
wait_log "$server_log" "Quit." "$server_mark" 600
cp "$server_log" "$shots/TarsuneServer-1.log"
xp move 760 12 || fail "cannot move the pointer"
wait_main_menu
done_step

quit_game

figures
echo "wholegame: screenshots and logs in $shots"
