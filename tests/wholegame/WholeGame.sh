#!/usr/bin/env bash
# Plays a whole game of the built client the way a player does: input goes to
# the client's window through the X server (XTest), the client starts its own
# TarsuneServer, and every step waits for something the player could see or
# the logs tell, within a time limit. A screenshot is kept for every step.
#
# This is the whole games' first leg, the test wholegame.WholeGame (label
# wholegame, like the online run and the second and third legs): it plays
# Binaries/Tarsune through its window on a virtual X server of its own (XTest
# input, a fresh home, the client starting its own TarsuneServer) and keeps a
# screenshot of each step, and of a failed wait, with the client's and the
# server's logs in build/asan/Screenshots/WholeGame/. The test command plays
# the whole games after the other tests, side by side, each once more from its
# start when it fails; run them alone with
# `cd build/asan && ctest -L wholegame --output-on-failure -j 4`.
#
#   WholeGame.sh BINARIES XPLAY PROBE SHOTS
#
# The arguments are those of Common.sh.
source "$(dirname "${BASH_SOURCE[0]}")/Common.sh"

step "MainMenu"
start_client
# The splash screen shows the loading steps; the menu has come once its title
# stands where the splash showed none and its buttons hold still.
wait_log "$log" "Creating GUI" 0 300
mark_screen splash
wait_log "$log" "Complete." 0 300
wait_region "$work/splash.png" 320 30 640 90 0.2 120
wait_still $main_menu_rect 60
done_step

step "NewGame"
mark=$(lines "$log")
click_until 640 305 "World loaded." "$mark" 120
done_step

step "TinyWorld"
# The set-up's category list, then the first choice of the size category: size
# 0, which gives two computer players.
change_region 0.05 500 200 400 250 click 412 243
change_region 0.002 500 200 400 250 click 736 285
done_step

step "Countdown"
mark=$(lines "$log")
click_until 664 551 "ANNOUNCE:" "$mark" 120
done_step

step "WorldScreen"
wait_log "$log" "Receiving the world" "$mark" 300
wait_log "$log" "Complete." "$mark" 300
# The map's scene is built once the world has arrived, and says how long it took.
wait_log "$log" "WorldScene::build: " "$mark" 60
grep -F "WorldScene::build: " "$log" | tail -1 | sed 's/^.*\] /wholegame: /'
client_lines=$(lines "$log")
mark_screen world
done_step



step "WelcomeReport"
# The frames per second on the map are counted from here to the first save.
fps_from=$(lines "$hud_dir/fps")
# The welcome report opens by itself once the start units stand and the map
# is quiet.
wait_log "$log" "Report: FlavorWelcome" "$client_lines" 300
wait_region "$work/world.png" $report_rect 0.5 60
mark_screen report
done_step

step "ReportClosed"
# The welcome report and any that waited behind it. The reports' tip comes
# with the first report and is answered over it; its picture tells a tip from
# no tip from then on.
close_reports
((reports_handled >= 1)) || fail "the welcome report was not closed"
grep -qF "Tip shown: 9" "$log" || fail "the reports' tip did not come with the welcome report"
((tips_answered >= 1)) || fail "no tip was answered over the welcome report"
done_step

step "Tips"
# The tips of the map that waited behind the report are on display once it
# has closed.
answer_tips
done_step

# Each window closes with the key that opened it: a Close button clicked once
# more after its window has gone would land on the map or the minimap.
step "Compendium"
open_window "$compendium_rect" F1
close_window "$compendium_rect" key F1

step "Economy"
open_window "$economy_rect" F3
# The tax rate slider: a click further right raises the rate.
change_region 0.02 $tax_slider_rect click $tax_slider_click
shot "$(printf %02d "$step_number")-TaxRate"
close_window "$economy_rect" key F3

step "Military"
open_window "$military_rect" F4
close_window "$military_rect" key F4

step "Workshop"
open_window "$workshop_rect" F6
# A new design joins the list of designs.
change_region 0.02 $designs_rect click $workshop_new
shot "$(printf %02d "$step_number")-Design"
close_window "$workshop_rect" key F6

step "Events"
open_window "$events_rect" F7
close_window "$events_rect" key F7

step "MoveOrder"
# Space selects the next idle unit and brings it to the centre of the map; a
# right click beside it gives it the order to move there.
change_region 0.02 $selection_rect key space
mark_screen selected
# A selected settler brings its tips. Answering them has been seen to clear
# the selection; Space then selects the next idle unit again.
answer_tips
if changed "$work/selected.png" $selection_rect 0.3; then
    echo "wholegame: the selection was lost while the tips were answered"
    change_region 0.02 $selection_rect key space
    answer_tips
fi
shot "$(printf %02d "$step_number")-Selected"
# The unit leaves its army, whose panel shrinks. A point beside the unit may
# lie on its own territory or on water, so the neighbours are tried in turn.
moved=""
for target in $move_targets; do
    mark_screen before-move
    rclick ${target/,/ }
    from=$(frames)
    until (($(frames) - from >= 4)); do alive; sleep 0.25; done
    if changed "$work/before-move.png" $army_rect 0.02; then
        wait_region "$work/before-move.png" $army_rect 0.02 60
        moved=1
        break
    fi
done
[[ -n "$moved" ]] || fail "no right click beside the unit gave it a move order"
answer_tips
done_step


step "Turn1"
end_turn
done_step

# The research window opens once the first city stands.
step "Research"
open_window "$research_rect" F5
choose_research Target
close_window "$research_rect" key F5

for turn in 2 3 4 5; do
    step "Turn$turn"
    end_turn
    done_step
done

step "FramesPerSecond"
# Alt+F1 shows the frames per second at the left edge of the map.
change_region 0.0005 0 140 200 40 key Alt_L F1
done_step
key Alt_L F1

step "SaveByName"
fps_to=$(lines "$hud_dir/fps")
open_window "$save_rect" Control_L s
change_region 0.05 $new_save_rect click $save_new
shot "$(printf %02d "$step_number")-Name"
type_text "WholeGame"
mark=$(lines "$log")
click_until $new_save_save "Game saved (" "$mark" 120
[[ -f "$saves/WholeGame.TarsuneSave" ]] || fail "no saved game WholeGame.TarsuneSave"
done_step

step "QuickSave"
mark=$(lines "$log")
key F11
wait_log "$log" "Game saved (" "$mark" 120
[[ -f "$saves/Quick Save 1.TarsuneSave" ]] || fail "no quick save"
done_step

step "MapViews"
# The map from close by, from far away, and across the world's seam at x = 0
# (the left edge of the minimap), and back.
map_rect="200 60 800 320"
map_view() {
    local name="$1" from
    shift
    close_reports
    answer_tips
    # A computer player met in the last turns may have opened a dialogue
    # over the map.
    close_dialogues
    # A click that shows no effect is repeated; the wheel's notches are
    # taken once.
    settle=gone change_region 0.2 $map_rect "$@"
    from=$(frames)
    until (($(frames) - from >= 3)); do alive; sleep 0.25; done
    shot "$(printf %02d "$step_number")-$name"
}
map_view ZoomedIn wheel 640 360 8
map_view ZoomedOut wheel 640 360 -8
map_view AcrossTheSeam click 1048 578
# A click on the selected unit's picture brings the camera back to it.
map_view BackToTheUnit click 95 570
done_step

step "LoadDialog"
open_window "$save_rect" Control_L l
close_window "$save_rect" click $load_cancel

step "Settings"
volume_key=MusicVolume
volume_before="$("$probe" setting "$settings" "$volume_key" 2> /dev/null || echo 0.25)"
open_window "$settings_rect" Control_L e
change_region 0.05 $settings_page_rect click $settings_audio
shot "$(printf %02d "$step_number")-Audio"
# The pointer rests on the slider before the press (a move and a press taken
# in one slow frame miss it); its bar shows the new value.
rest_on $music_volume_click
change_region 0.1 $music_slider_rect click $music_volume_click
shot "$(printf %02d "$step_number")-Volume"
close_window "$settings_rect" click $settings_ok
# Opened over the map, the settings dialog returns to the map: no menu
# opens by itself, and the next step opens it with Escape.
frames_pass 3
shot "$(printf %02d "$step_number")-$step_name-Map"

step "LeaveToMainMenu"
leave_game
cp "$server_log" "$shots/TarsuneServer-1.log"
mark_screen main-menu-before
done_step

step "Continue"
# Continue loads the newest saved game.
continued="$(ls -t "$saves" | grep -F .TarsuneSave | head -1)"
[[ -n "$continued" ]] || fail "no saved game to continue"
echo "wholegame: Continue loads \"$continued\""
cp "$saves/$continued" "$work/continued.TarsuneSave"
mark=$(lines "$log")
click_until 640 277 "Receiving the world" "$mark" 120
wait_log "$log" "Complete." "$mark" 300
mark_screen continued
done_step

step "QuickSaveAfterContinue"
mark=$(lines "$log")
key F11
wait_log "$log" "Game saved (" "$mark" 120
# The quick save holds what was loaded, but for the named transient fields.
gunzip -c "$work/continued.TarsuneSave" > "$work/continued.raw" || fail "the loaded save does not un-gzip"
gunzip -c "$saves/Quick Save 1.TarsuneSave" > "$work/saved-again.raw" || fail "the quick save does not un-gzip"
if ! cmp -s "$work/continued.raw" "$work/saved-again.raw"; then
    cmp -l "$work/continued.raw" "$work/saved-again.raw" | head -20 >&2
    fail "the quick save after Continue differs from the loaded file"
fi
cp "$saves/Quick Save 1.TarsuneSave" "$work/reloaded.TarsuneSave"
done_step

step "OneMoreTurn"
end_turn
done_step

step "QuickLoad"
mark=$(lines "$log")
key F12
wait_log "$log" "Receiving the world" "$mark" 300
wait_log "$log" "Complete." "$mark" 300
done_step

step "LeaveAgain"
leave_game
cp "$server_log" "$shots/TarsuneServer-2.log"
done_step

quit_game

step "Settings"
# The settings file parses as the game reads it, holds the changed volume and
# the flags of the tips that were shown, and no password in clear.
value="$("$probe" setting "$settings" "$volume_key")" || fail "the settings file does not parse or lacks $volume_key"
[[ "$value" != "$volume_before" ]] || fail "$volume_key is still $volume_before"
echo "wholegame: $volume_key went from $volume_before to $value"
flags=0
for tip in $(seq 0 24); do
    flag="$("$probe" setting "$settings" "Tip${tip}Shown")" || fail "the settings file lacks Tip${tip}Shown"
    [[ "$flag" == 1 ]] && flags=$((flags + 1))
done
((flags >= tips_answered)) || fail "$tips_answered tips were answered, but only $flags are marked as shown"
password="$("$probe" setting "$settings" AccountPassword 2> /dev/null)"
[[ -z "$password" ]] || fail "the settings file holds an account password"

figures
echo "wholegame: screenshots and logs in $shots"
