#!/usr/bin/env bash
# The whole-game run's third leg: situations on the map within one turn, then
# the two turns after it.
# A saved game of our own making (wholegame_make_save --situations) is loaded
# through the main menu's load dialog. In it the local player is at war with
# a computer player; its only idle unit, a military one, stands west of a
# damaged military unit of the enemy, and it owns a missile operation;
# another military unit holds its position in its first city.
#
# - The move's target mode: the selection panel's Move order shows the
# The third leg (`ctest -R wholegame.Leg3`, screenshots in
# build/asan/Screenshots/WholeGameLeg3/) loads a game that
# `wholegame_make_save --situations` writes: a move's target mode with the
# reachable territories, the path and its turn counters, a fight beside the
# player's city with the battle preview and the fight on the map, a nuclear
# missile's target mode and explosion, the minimap centring the start
# territory, the city screen with its production queue and a colonist moved,
# and the economy window's city row (purchase, production, colonist, lock)
# answered by the server, the city's razing set and stopped, a unit in the
# city refitted to the player's own design through the refit panel, and three
# turns ended: the refitted unit is sent to the city's neighbour, the events of
# the turn are listed, a unit queued and bought in the city screen is built and
# selected, and the automatic saves after each turn, read by
# `wholegame_make_save --inspect`, show what the server made of the leg's
# commands; `ctest -R Leg3Save` checks that saved game without the client.
#
#   territories the unit reaches this turn, the pointer over a territory two
#   turns away the path with its turn counters and the target marker; a
#   right-click leaves the target mode without an order.
# - The fight: Space selects the unit, the pointer over the enemy's territory
#   shows the battle preview, a right-click there orders the attack, which
#   the server carries out at once; its weapons and explosions are shot frame
#   by frame, its result in the army panel and the events window.
# - The operation: its row in the operations panel starts the target mode
#   (the status caption and the marker under the pointer, with the preview of
#   the damage), a click on the enemy's territory deploys the missile; its
#   flight and its explosion are shot frame by frame.
# - The minimap: its middle shows the start territory, which holds the first
#   city; a click there centres the map on the city.
# - The city screen: the city's label on the map opens it; one production
#   option goes into the queue and a colonist moves from the miners to the
#   farmers; the population panel's raze button sets razing and clears it;
#   Return to map leaves it.
# - The economy panel: the city's row, built from the mirror, takes its four
#   commands (a purchase, a production choice, a colonist moved and a job
#   locked); the server's answer to each is a record of the city (and of the
#   player for the purchase) that the row then shows.
# - The refit: a click on the city's territory selects the unit that holds
#   its position there; its Refit order opens the refit panel, whose only
#   design is chosen; OK refits the unit for credits, which the server's
#   records show in the top bar and the selection panel.
# - Two turns: Space ends the first (the turn button's "please wait" until
#   the world scene has settled); the refitted unit, its moves back, is
#   selected in the city and sent to the city's neighbour with a
#   right-click; Control+Space ends the second; the unit stands there, the
#   events window lists the turn's events, and the city screen shows the
#   colonists as the leg's commands left them. The client's automatic save
#   after each turn, read by wholegame_make_save --inspect, shows what the
#   server made of them: the refit, the colonists, the lock, no razing and
#   the unit's move.
# - A unit bought: in the city screen the first production option, the unit
#   the economy window bought, goes into the production queue behind what
#   the city builds, and its row's purchase button buys it (for nothing: the
#   first turn's purchase of it is still stored in the city); Control+Space ends the turn, the automatic save holds one unit
#   more of the player in the first city, and a click on the city's
#   territory selects it in the selection panel.
# - Then the game is left for the main menu, the client quits with code 0,
#   the server ends, the process table is empty and the logs are clean.
#
#   WholeGameLeg3.sh BINARIES XPLAY PROBE SHOTS MAKE_SAVE
#
# The first four arguments are those of Common.sh; MAKE_SAVE is the tool that
# writes the saved game.
source "$(dirname "${BASH_SOURCE[0]}")/Common.sh"
make_save="$5"

# The turn report (528 by 386): its text beside the picture, and its Close
# button.
turn_report_rect="574 200 320 340"
turn_report_close="834 531"
# The load dialog's list entry of the only saved game (below the parent
# folder's entry), its preview and its Load button.
load_rect="400 150 480 400"
load_entry="734 197"
load_preview_rect="380 138 184 322"
load_load="592 592"
# The world screen's bottom bar of panel buttons.
bottom_bar_rect="210 698 860 20"
# The map is centred on the selected unit at the load; the enemy's unit
# stands on the next territory east, the left half of that territory, clear
# of the unit's health bar.
enemy_territory="810 340"
# The territory west of the unit, open water.
west_water="450 350"
# The selection panel's Move order, the first of its order buttons, and the
# current order's caption above them.
move_order="201 573"
current_order_rect="183 512 160 33"
# The two territories north of the unit, the only ones of the map that its
# path finder lets it reach this turn, and the territory two rows north of
# it, two turns away through either; the path's second turn there, with the
# first turn's counter, left of the territory's hint.
move_area_rect="490 225 300 80"
move_target="640 185"
move_path_rect="555 180 90 80"
# The battle preview, anchored at the bottom beside the selection panel.
battle_rect="365 518 560 165"
# The first row of the operations panel, at the top left.
operation_row="180 87"
operation_row_rect="15 68 305 40"
operations_rect="5 35 350 85"
# The minimap's picture (220 by 196) and the main map that it moves. The
# picture holds the whole map of 24 by 16 territories, with the start
# territory where the map's middle territory (12, 8) would be: 128 right of
# and 111 above the map's middle, half a territory, 5 pixels right and 6 up
# of the picture's middle. Its own frame, the camera's, moves with the map.
minimap_rect="1044 478 220 196"
minimap_start="1159 570"
map_rect="360 120 660 400"
# The local player's city, on the start territory, once the map is centred
# on it: points of its label below it (the label stands a few pixels higher
# or lower with where in the territory the minimap's click centres the map),
# and a point of its territory clear of the label and of the city's buildings.
city_label_points="650,418 650,405"
city_territory="600 360"
# The unit's additional orders beside the selection panel: the middle one of
# a military unit's three is Refit. The selection panel's loadout (the unit
# type's, the weapon's, the armour's and the device's icons) and its weapon.
refit_order="360 575"
selection_loadout_rect="183 464 160 36"
# The selection panel's title, the same for every unit: where it shows as
# in a screenshot with a unit selected, a unit is selected.
selection_title_rect="20 386 300 16"
selection_weapon_rect="226 466 32 32"
# The refit panel, in the middle of the screen: its list's first row, the
# line below the list, and OK.
refit_rect="448 166 384 388"
refit_first_row="640 240"
refit_line_rect="455 492 370 18"
refit_ok="520 531"
# The city screen's panels (the statistics, the production options with
# the first option's row, the queue and Return to map are Common.sh's): the
# food line of the statistics and the population rows below them (farmers
# and miners, with the miner's icon).
city_food_rect="138 116 205 18"
miners_row_rect="138 350 182 20"
# The growth line of the statistics, the population panel's rows and its
# raze button below them, under the room the line that says why a colonist
# mines keeps.
city_growth_rect="138 91 205 18"
population_rows_rect="138 326 182 92"
raze_button="284 476"
raze_button_rect="226 464 116 24"
miner_icon="147 360"
farmers_row="200 336"
# The queue's second row, below the first (rows of 32 and 3 above and below
# each), and its purchase button at the right.
queue_second_row_rect="937 542 328 34"
queue_second_purchase="1250 555"
# The economy panel's first row, the city's (the rows go by name): its
# summary (the figures on its second line), its four job fields (farmers and
# miners, then workers and scientists, each with its lock right of it) with
# the farmer's icon and the farmers' lock, its production box with the
# purchase button of the shown production, the production's turns and the
# box's arrow, and the second entry of the box's list, the first after the
# head of the queue.
row_figures_rect="400 116 480 18"
row_fields_rect="390 145 356 43"
row_farmers_rect="390 145 163 19"
row_farmer_icon="405 154"
row_workers_rect="582 145 163 19"
row_workers="660 154"
row_farmers_lock="567 154"
row_farmers_lock_rect="559 146 17 17"
row_production_rect="776 146 296 40"
row_turns_rect="826 166 200 18"
row_purchase="1059 166"
row_production_arrow="1085 166"
row_list_rect="776 190 296 120"
row_second_option="900 250"
# The credits in the top bar: the whole figure, whose hundreds change with a
# purchase, and its income behind it.
top_credits_rect="286 5 72 19"
# The turn button's caption, below the events list at the right. The
# button's marker pulses over the whole button, brightening it by up to 27 of
# 255 in each colour channel, more than the screen comparison's usual
# tolerance: the caption is compared by its letters (caption_tolerance),
# whose colours stand further apart from the button's.
turn_caption_rect="1050 411 170 18"
caption_tolerance=64
# The territories west and east of the map's middle, on its row.
west_of_middle="450 350"
east_of_middle="830 350"
# The game's menu's To main menu.
to_main_menu="640 431"

# The reports the panel has logged so far; each one is closed with its
# button, with its screenshot.
reports_closed=0
close_new_reports() {
    local shown
    shown=$(grep -cF "Report: " "$log" 2> /dev/null)
    while ((${shown:-0} > reports_closed)); do
        reports_closed=$((reports_closed + 1))
        answer_tips
        wait_still $turn_report_rect 60
        grep -F "Report: " "$log" | sed -n "${reports_closed}p" | sed 's/^.*Report: /wholegame: report /'
        shot "$(printf %02d "$step_number")-$step_name-Report$reports_closed"
        settle=gone change_region 0.3 $turn_report_rect click $turn_report_close
        answer_tips
        shown=$(grep -cF "Report: " "$log" 2> /dev/null)
    done
}

# Screenshots NAME-01, NAME-02, ... one a drawn frame, until the client log
# holds one of the texts (a regular expression) after line $2 and $3 more
# frames have been drawn since, for up to $4 frames in all.
shots_until() {
    local name="$1" after="$2" more="$3" most="$4" texts="$5" count=0 seen=""
    while ((count < most)); do
        frames_pass 1
        count=$((count + 1))
        shot "$name-$(printf %02d $count)"
        if [[ -z "$seen" ]] && tail -n "+$((after + 1))" "$log" | grep -qE -- "$texts"; then seen=$count; fi
        if [[ -n "$seen" ]] && ((count - seen >= more)); then return 0; fi
    done
    [[ -n "$seen" ]] || fail "no \"$texts\" in Tarsune.log within $most frames"
}

step "MakeSave"
# The saved game, written in the run's home as the game would write it, then
# copied into the single-player folder the load dialog lists.
(cd "$binaries" && HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    "$make_save" --situations "$work/Leg3.TarsuneSave" > "$work/make-save.out" 2> "$work/make-save.err") ||
    { cat "$work/make-save.err" >&2; fail "the saved game could not be made"; }
grep -F "wholegame_make_save:" "$work/make-save.out"
mkdir -p "$saves"
cp "$work/Leg3.TarsuneSave" "$saves/Leg3.TarsuneSave"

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

step "LoadDialog"
change_region 0.3 $load_rect click 640 333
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

step "WarReport"
fps_from=$(lines "$work/hud/fps")
# The declaration of war in the saved game's turn has its report, which
# opens with the world; the tips of the new game open over it. The first tip
# held still is the picture that tells a tip from no tip.
wait_log "$log" "Report: FlavorWarDeclared" "$mark" 300
deadline=$((SECONDS + 120))
until (($(tip_flags) > 0)); do
    ((SECONDS < deadline)) || fail "no tip opened with the world"
    alive
    sleep 0.25
done
mark_tip
answer_tips
((tips_answered >= 1)) || fail "no tip was shown"
close_new_reports
rest_on 760 12
done_step

step "SelectUnit"
# The world opens with the idle unit selected. A click on the empty water
# west of it clears the selection, and the selection panel goes; Tab
# selects the only idle unit, the military one, and centres the map on it:
# the selection panel is back. (The turn button asks for the first city's
# production first, so Space would open its city screen.)
rest_on $west_water
settle=gone change_region 0.3 $selection_rect click $west_water
shot "$(printf %02d "$step_number")-$step_name-Cleared"
# The pointer leaves the map before the picture that Tab is compared with.
rest_on 760 12
change_region 0.3 $selection_rect key Tab
done_step

step "MoveTarget"
# The selection panel's Move order starts the move's target mode: the
# territories the unit reaches this turn are marked around it. The pointer
# over a territory two turns away adds the path: its band, a counter where
# each turn's movement runs out, and the target marker. The band's pattern
# runs along it and the marker turns: the path never holds still.
answer_tips
mark_screen before-move
rest_on $move_order
change_region 0.2 $move_area_rect click $move_order
shot "$(printf %02d "$step_number")-$step_name-Area"
mark_screen move-area
rest_on $move_target
settle=gone wait_region "$work/move-area.png" $move_path_rect 0.1 60
done_step

step "LeaveTargetMode"
# A right-click in the target mode leaves it without an order: the area, the
# path and the marker go, and the unit is still idle; the next steps need its
# move.
mark_screen path
settle=gone change_region 0.2 $move_area_rect rclick $move_target
changed "$work/path.png" $move_path_rect 0.1 || fail "the path still shows after the right-click"
rest_on 760 12
changed "$work/before-move.png" $current_order_rect 0.05 && fail "the unit has an order after the right-click"
done_step

step "BattlePreview"
# The pointer over the enemy's unit shows the preview of the fight.
mark_screen before-preview
xp move $enemy_territory || fail "cannot move the pointer"
wait_region "$work/before-preview.png" $battle_rect 0.3 60
done_step

step "Fight"
# A right-click on the enemy's territory orders the attack, which the
# server carries out between turns at once; the client shows the shots and
# the explosions and then lists the fight's event (its debug line names the
# event as the events list reads it).
mark=$(lines "$log")
rclick $enemy_territory
shots_until "$(printf %02d "$step_number")-$step_name" "$mark" 4 40 "Debug: Unit(AttackedUnit|KilledUnit)$"
tail -n "+$((mark + 1))" "$log" | grep -oE "Debug: Unit(AttackedUnit|KilledUnit)$" | head -1 | sed 's/^Debug: /wholegame: fight: /'
answer_tips
close_new_reports
rest_on 760 12
done_step

step "FightResult"
# The events window lists the fight; F7 closes it again.
open_window "$events_rect" F7
close_window "$events_rect" key F7
answer_tips

step "TargetMode"
# The operation's row starts the target mode: the row is marked and the
# status caption asks for the target. The pointer over the enemy's territory
# shows the target marker and the preview of the damage.
rest_on $operation_row
change_region 0.05 $operation_row_rect click $operation_row
shot "$(printf %02d "$step_number")-$step_name-Row"
mark_screen before-target
xp move $enemy_territory || fail "cannot move the pointer"
wait_region "$work/before-target.png" $battle_rect 0.3 60
done_step

step "Operation"
# A click on the enemy's territory deploys the missile: the operations panel
# goes, the missile flies and explodes.
mark_screen before-operation
click $enemy_territory
count=0
until changed "$work/before-operation.png" $operations_rect 0.3; do
    ((count < 30)) || fail "the operation was not deployed"
    frames_pass 1
    count=$((count + 1))
    shot "$(printf %02d "$step_number")-$step_name-$(printf %02d $count)"
done
for _ in 1 2 3 4 5 6 7 8; do
    frames_pass 1
    count=$((count + 1))
    shot "$(printf %02d "$step_number")-$step_name-$(printf %02d $count)"
done
answer_tips
close_new_reports
rest_on 760 12
done_step

step "Minimap"
# The minimap's start territory: a click there moves the map, and with it the
# minimap's frame of the camera, from the unit to the start territory, whose
# city then stands in the map's middle.
rest_on $minimap_start
mark_screen before-minimap
settle=gone change_region 0.2 $map_rect click $minimap_start
rest_on 760 12
changed "$work/before-minimap.png" $minimap_rect 0.01 || fail "the minimap's frame did not move"
done_step

# A click on the city's label opens the city screen: its points are tried in
# turn, each until the client logs the city screen or the click has had its
# time, and the statistics panel then shows.
open_city_by_label() {
    local point mark clicked clicked_frame
    mark=$(lines "$log")
    mark_screen before-city
    for point in $city_label_points $city_label_points; do
        rest_on ${point/,/ }
        click ${point/,/ }
        clicked=$SECONDS
        clicked_frame=$(frames)
        until click_had_time $clicked $clicked_frame; do
            if (($(city_screens_since "$mark") > 0)); then
                wait_region "$work/before-city.png" $city_statistics_rect 0.3 60
                return
            fi
            alive
            sleep 0.25
        done
    done
    fail "no click on the city's label opened the city screen"
}

step "CityScreen"
# The city's label, where it stands with the map centred on the city, opens
# the city screen: the minimap's click has centred the map on the city of
# the start territory.
open_city_by_label
answer_tips
rest_on 760 12
done_step

step "ProductionQueue"
# The first production option goes into the queue.
rest_on $production_first_option
change_region 0.05 $production_queue_rect click $production_first_option
answer_tips
rest_on 760 12
done_step

step "Colonist"
# The miner's icon is picked up and put down on the farmers' row: the city
# works a field for food instead of minerals.
rest_on $miner_icon
# The icon in the hand covers the row's figure: a small share of the row
# changes. A second click would put it back, so a click is repeated only
# while the row shows unchanged.
change_region 0.01 $miners_row_rect click $miner_icon
rest_on $farmers_row
shot "$(printf %02d "$step_number")-$step_name-Held"
# A farmer more changes the food line's figures, a twentieth of the line.
change_region 0.05 $city_food_rect click $farmers_row
rest_on 760 12
answer_tips
done_step

step "Raze"
# The population panel's raze button: the city shrinks instead of growing,
# which the button's caption ("Stop razing") and the statistics' growth line,
# in red, show. The server takes the policy.
server_mark=$(lines "$server_log")
mark_screen before-raze
rest_on $raze_button
change_region 0.05 $raze_button_rect click $raze_button
rest_on 760 12
wait_region "$work/before-raze.png" $city_growth_rect 0.05 60
changed "$work/before-raze.png" $raze_button_rect 0.05 || fail "the raze button does not show the razing"
if tail -n "+$((server_mark + 1))" "$server_log" | grep -F "Refused " >&2; then
    fail "the server refused the razing"
fi
answer_tips
done_step

step "StopRazing"
# The same button clears it: the caption and the growth line are back as
# they were.
server_mark=$(lines "$server_log")
rest_on $raze_button
change_region 0.05 $raze_button_rect click $raze_button
rest_on 760 12
deadline=$((SECONDS + 60))
while changed "$work/before-raze.png" $city_growth_rect 0.02 || changed "$work/before-raze.png" $raze_button_rect 0.02; do
    ((SECONDS < deadline)) || fail "the growth line or the raze button did not come back"
    alive
    sleep 0.5
done
if tail -n "+$((server_mark + 1))" "$server_log" | grep -F "Refused " >&2; then
    fail "the server refused the end of the razing"
fi
answer_tips
done_step

step "ReturnToMap"
leave_city_screen
done_step

step "Economy"
# The economy panel lists the local player's cities, a row each, built from
# the mirror.
open_window "$economy_rect" F3

# Each of the row's commands is checked with the pointer off the row: over a
# button it opens the button's hint after a while. The server takes each:
# it logs a command it refuses.
taken() {
    if tail -n "+$((server_mark + 1))" "$server_log" | grep -F "Refused " >&2; then
        fail "the server refused the $1"
    fi
}

step "CityRowPurchase"
# The production box shows the head of the queue, the unit the city screen
# queued, with its purchase button. The client changes nothing of its own on
# a purchase: the server's record of the player lowers the credits in the
# top bar, its record of the city shows the unit bought, due next turn.
server_mark=$(lines "$server_log")
mark_screen before-purchase
# A digit or two of the credits change: the price is small beside them. The
# top bar lies above the button's hint, which opens below the pointer. A
# click the client did not take is made again; a second purchase of what the
# city has bought costs nothing.
rest_on $row_purchase
change_region 0.03 $top_credits_rect click $row_purchase
xp move 760 12 || fail "cannot move the pointer"
wait_still $row_production_rect 30
# Its figures change: a few digits of the line.
changed "$work/before-purchase.png" $row_turns_rect 0.03 || fail "the row does not show the purchase"
taken purchase
done_step

step "CityRowProduction"
# The box's arrow opens the list of what the city can produce; its second
# entry becomes the city's production in place of the unit bought.
server_mark=$(lines "$server_log")
mark_screen before-production
rest_on $row_production_arrow
change_region 0.3 $row_list_rect click $row_production_arrow
shot "$(printf %02d "$step_number")-$step_name-List"
rest_on $row_second_option
settle=gone change_region 0.3 $row_list_rect click $row_second_option
rest_on 760 12
wait_still $row_production_rect 30
changed "$work/before-production.png" $row_production_rect 0.05 || fail "the row does not show the new production"
taken "production choice"
done_step

step "CityRowColonist"
# The farmer's icon is picked up and put down on the workers' field: the
# city's figures change with the job.
server_mark=$(lines "$server_log")
mark_screen before-colonist
rest_on $row_farmer_icon
change_region 0.01 $row_fields_rect click $row_farmer_icon
rest_on $row_workers
shot "$(printf %02d "$step_number")-$step_name-Held"
change_region 0.01 $row_figures_rect click $row_workers
rest_on 760 12
taken "colonist's transfer"
done_step

step "CityRowLock"
# The farmers' lock: the client sends it and changes nothing, the server's
# record of the city shows it open again (the miner the city screen moved to
# the farmers by hand had closed it). That record holds the whole city: the
# row built from it still shows the production chosen and the colonist
# moved, which the server has taken too.
server_mark=$(lines "$server_log")
mark_screen before-lock
rest_on $row_farmers_lock
click $row_farmers_lock
xp move 760 12 || fail "cannot move the pointer"
wait_region "$work/before-lock.png" $row_farmers_lock_rect 0.2 60
changed "$work/before-production.png" $row_production_rect 0.05 ||
    fail "the city's record does not hold the production chosen"
changed "$work/before-colonist.png" $row_farmers_rect 0.02 && changed "$work/before-colonist.png" $row_workers_rect 0.02 ||
    fail "the city's record does not hold the colonist moved"
taken lock
done_step

step "CloseEconomy"
close_window "$economy_rect" key F3
answer_tips

# The minimap's start territory centres the map on the city (where the map
# stands there already, nothing moves). At a turn's start the client selects
# the next idle unit and centres the map on it, which may come after the
# first click on a slow machine: the territory is clicked again once the
# client has drawn a few frames, as a player clicks again whose map moved away.
centre_on_city() {
    rest_on $minimap_start
    click $minimap_start
    frames_pass 4
    click $minimap_start
    xp move 760 12 || fail "cannot move the pointer"
    frames_pass 6
}

step "SelectRefitUnit"
# The unit to refit holds its position in the city, in the map's middle: a
# click on the city's territory selects it (a territory's unit comes before
# its city), and the selection panel shows it with its orders.
centre_on_city
rest_on $city_territory
settle=gone change_region 0.02 $selection_rect click $city_territory
rest_on 760 12
wait_still $selection_loadout_rect 30
mark_screen refit-selected
done_step

step "RefitPanel"
# Its Refit order, the middle one of the additional orders beside the
# panel, opens the refit panel, which lists the player's designs of the
# unit's category that it may build, with the cost of each.
server_mark=$(lines "$server_log")
rest_on $refit_order
change_region 0.3 $refit_rect click $refit_order
answer_tips
rest_on 760 12
wait_still $refit_rect 30
done_step

step "RefitDesign"
# The list's first row, the only design offered, is chosen: the line below
# the list names the cost.
mark_screen before-design
rest_on $refit_first_row
change_region 0.02 $refit_line_rect click $refit_first_row
rest_on 760 12
done_step

step "Refit"
# OK sends the refit and closes the panel. The server takes it: its record
# of the player lowers the credits in the top bar; it makes the unit anew,
# which leaves the selection. Selected again, the unit shows the new design
# in the selection panel: the weapon of its loadout.
mark_screen before-refit
rest_on $refit_ok
settle=gone change_region 0.3 $refit_rect click $refit_ok
rest_on 760 12
# Two of the four digits change: the cost is small beside the credits.
wait_region "$work/before-refit.png" $top_credits_rect 0.03 60
shot "$(printf %02d "$step_number")-$step_name-Credits"
rest_on $city_territory
click $city_territory
rest_on 760 12
frames_pass 2
wait_still $selection_loadout_rect 30
changed "$work/refit-selected.png" $selection_title_rect 0.1 && fail "the click on the city selected no unit"
changed "$work/refit-selected.png" $selection_weapon_rect 0.1 || fail "the unit's loadout does not show the new weapon"
if tail -n "+$((server_mark + 1))" "$server_log" | grep -F "Refused " >&2; then
    fail "the server refused the refit"
fi
answer_tips
done_step

step "CityBeforeTurn"
# The city screen, opened once more before the turn ends, shows the colonists
# as the city's row left them: the reference for the city's record after
# the turn.
centre_on_city
open_city_by_label
answer_tips
rest_on 760 12
wait_still $population_rows_rect 30
mark_screen city-before-turn
done_step
leave_city_screen
rest_on 760 12

# What a saved game holds of the human player, read as the game server would
# load it (see wholegame_make_save --inspect), in a home of its own: no file
# of the client's home takes part. Arguments: the file's name in $work
# without its extension, which the facts' file then shares.
inspect_file() {
    mkdir -p "$work/inspect-home"
    (cd "$binaries" && HOME="$work/inspect-home" XDG_DATA_HOME="$work/inspect-home/data" \
        XDG_CONFIG_HOME="$work/inspect-home/config" "$make_save" --inspect "$work/$1.TarsuneSave" 2> "$work/$1.err" |
        grep -E '^(turn|credits|unit|city) ' > "$work/$1.txt") ||
        { cat "$work/$1.err" >&2; fail "the saved game $1 could not be read"; }
}

# The newest automatic save, that the client asks the server for after each
# turn: the server's record of the human player.
inspect_save() {
    local newest
    newest=$(ls -t "$saves"/*.TarsuneSave 2> /dev/null | grep -F "Auto Save" | head -1)
    [[ -n "$newest" ]] || fail "no automatic save in $saves"
    cp "$newest" "$work/$1.TarsuneSave"
    inspect_file "$1"
    sed "s/^/wholegame: $1: /" "$work/$1.txt"
}

# Waits for the turn that the client has asked the server to end: the turn
# button's "please wait" caption while the server works, then, once the
# turn is processed and the world scene has settled, the new turn's
# caption; then its automatic save.
turn_ends() {
    local name="$1" since=$SECONDS since_frame
    since_frame=$(frames)
    # The first frame whose caption has changed shows "Please wait": it stays
    # until the world scene has settled after the server's turn. The caption
    # after the turn may read as before it ("Order units (1)"), so only its
    # letters tell the two apart from "Please wait"; the marker's pulse,
    # which brightens the whole button, changes none of them.
    until tolerance=$caption_tolerance changed "$work/before-turn.png" $turn_caption_rect 0.1; do
        in_time $since $since_frame 120 || fail "the turn button did not change"
        alive
        sleep 0.1
    done
    mark_screen please-wait
    cp "$work/please-wait.png" "$shots/$(printf %02d "$step_number")-$step_name-PleaseWait.png"
    wait_log "$server_log" "Processing turn" "$server_mark" 120
    wait_log "$server_log" " processed." "$server_mark" 300
    tolerance=$caption_tolerance wait_region "$work/please-wait.png" $turn_caption_rect 0.1 300
    wait_log "$log" "Game saved (" "$client_mark" 120
    answer_tips
    close_new_reports
    answer_tips
    inspect_save "$name"
}

step "EndTurn"
# Space on the turn button ("End turn": no unit waits for orders) ends the
# turn.
server_mark=$(lines "$server_log")
client_mark=$(lines "$log")
xp move 760 12 || fail "cannot move the pointer"
frames_pass 2
mark_screen before-turn
# The button's "End turn", for the second turn's end.
cp "$work/before-turn.png" "$work/end-turn.png"
key space
turn_ends Turn1
done_step
cp "$work/Leg3.TarsuneSave" "$work/Start.TarsuneSave"
inspect_file Start
# The refit and the city's commands are in the server's record: the unit
# refitted has the design chosen, and the first city's colonists moved as
# the city screen and the city's row moved them: a miner to the farmers, a
# farmer to the workers; the workers locked by the hand that moved a colonist
# to them, the farmers' lock opened by its click, and no razing.
refitted_id=$(grep -oE "its unit [0-9]+ to refit" "$work/make-save.out" | grep -oE "[0-9]+")
read -r _ city_id city_x city_y farmers miners workers scientists _ _ < <(grep "^city " "$work/Start.txt" | head -1)
grep -qE "^unit $refitted_id $city_x $city_y -Trooper0\+Rifle\+None\+None " "$work/Turn1.txt" ||
    fail "the server's record of unit $refitted_id does not show the refit in the city"
grep -qE "^city $city_id $city_x $city_y $farmers $((miners - 1)) $((workers + 1)) $scientists 0[01]1[01] 0$" "$work/Turn1.txt" ||
    fail "the server's record of the first city does not show the colonists moved, the lock and no razing"

step "CityUnit"
# The new turn has given the refitted unit its moves back; it still holds
# its position in the city. The minimap centres the map on the city again,
# and a click on the city's territory selects the unit.
centre_on_city
rest_on $city_territory
settle=gone change_region 0.02 $selection_rect click $city_territory
rest_on 760 12
wait_still $selection_loadout_rect 30
changed "$work/refit-selected.png" $selection_title_rect 0.1 && fail "the click on the city selected no unit"
changed "$work/before-move.png" $current_order_rect 0.05 || fail "the unit selected is idle, not the one holding its position"
done_step

step "MoveUnit"
# A right-click on the city's neighbour orders the unit there in place of
# holding its position; the server moves it at once, its moves allowing.
# The selection panel's order caption changes: the unit's own, or that of
# the next idle unit, which the client selects once the unit has moved.
# Where the unit went, the server's record after the turn shows.
move_direction=$(grep -oE "it then goes (east|west)" "$work/make-save.out" | grep -oE "(east|west)$")
if [[ "$move_direction" == east ]]; then move_to=$east_of_middle; target_x=$((city_x + 1)); else move_to=$west_of_middle; target_x=$((city_x - 1)); fi
mark_screen before-unit-move
rest_on $move_to
rclick $move_to
rest_on 760 12
wait_region "$work/before-unit-move.png" $current_order_rect 0.05 60
answer_tips
done_step

step "EndSecondTurn"
# The unit moved may have moves left once it stands on its new territory, or
# another unit may wait for orders: the turn button then reads "Order units
# (1)", and Space selects the unit instead of ending the turn. As a player
# does, each unit Space selects so is told to skip its turn (S; the next
# turn makes it idle again), until the button, holding still, reads "End
# turn" as at the first turn's end; then Space ends the turn.
server_mark=$(lines "$server_log")
client_mark=$(lines "$log")
xp move 760 12 || fail "cannot move the pointer"
frames_pass 2
idle_answered=0
while tolerance=$caption_tolerance wait_still $turn_caption_rect 60 &&
    tolerance=$caption_tolerance changed "$work/end-turn.png" $turn_caption_rect 0.1; do
    idle_answered=$((idle_answered + 1))
    ((idle_answered <= 5)) || fail "the turn button does not come to read \"End turn\""
    key_then_frames space
    key_then_frames s
    xp move 760 12 || fail "cannot move the pointer"
    frames_pass 2
done
echo "wholegame: units told to skip their turn before its end: $idle_answered"
mark_screen before-turn
key space
turn_ends Turn2
done_step
grep -qE "^unit $refitted_id $target_x $city_y " "$work/Turn2.txt" ||
    fail "the server's record does not show unit $refitted_id $move_direction of the city"

step "UnitMoved"
# The client shows the unit where the server moved it: a click on that
# territory selects it, idle in the new turn (a territory without a unit of
# the player would clear the selection).
centre_on_city
rest_on $move_to
click $move_to
rest_on 760 12
frames_pass 2
changed "$work/refit-selected.png" $selection_title_rect 0.1 && fail "no unit of the player stands $move_direction of the city"
changed "$work/before-move.png" $current_order_rect 0.05 && fail "the unit there is not idle"
done_step

step "TurnEvents"
# The events window lists the turn's events.
open_window "$events_rect" F7
close_window "$events_rect" key F7
answer_tips

step "CityAfterTurns"
# The city screen, opened again, shows the colonists as before the turns:
# the mirror rebuilt from the server's records of the city agrees with what
# the client's commands made of it.
open_city_by_label
answer_tips
rest_on 760 12
wait_still $population_rows_rect 30
changed "$work/city-before-turn.png" $population_rows_rect 0.02 && fail "the city's colonists changed over the turns"
done_step

step "QueueUnit"
# The queue holds the production the city's row chose, a row of its own;
# the first production option, the unit the city screen queued first and the
# economy window bought, goes in behind it as the queue's second row.
server_mark=$(lines "$server_log")
shot "$(printf %02d "$step_number")-$step_name-Before"
mark_screen before-queue-unit
rest_on $production_first_option
change_region 0.05 $production_queue_rect click $production_first_option
answer_tips
rest_on 760 12
wait_still $production_queue_rect 30
changed "$work/before-queue-unit.png" $queue_second_row_rect 0.05 || fail "the queue shows no second row"
taken "production added"
done_step

step "BuyUnit"
# The second row's purchase button buys the unit. The client changes nothing
# of its own: the server's record of the city puts the unit at the head of
# the queue, finished at the end of the turn. The first turn's purchase of
# the same unit is still stored in the city (the city's row then chose
# another production in its place), so nothing is owed: the credits in the
# top bar stay as they were.
server_mark=$(lines "$server_log")
mark_screen before-buy-unit
rest_on $queue_second_purchase
click $queue_second_purchase
xp move 760 12 || fail "cannot move the pointer"
wait_region "$work/before-buy-unit.png" $production_queue_rect 0.05 60
wait_still $production_queue_rect 30
wait_still $top_credits_rect 30
changed "$work/before-buy-unit.png" $top_credits_rect 0.03 && fail "the credits fell for a unit already paid for"
taken "unit's purchase"
answer_tips
done_step
leave_city_screen
# Escape clears a selection before it opens the game's menu or before a
# click selects another unit: the unit still selected is let go first.
clear_selection() {
    if ! changed "$work/refit-selected.png" $selection_title_rect 0.1; then
        settle=gone change_region 0.3 $selection_rect key Escape
    fi
}
clear_selection
rest_on 760 12

step "EndThirdTurn"
# Control+Space ends the turn; the unit bought is built in the first city,
# where no other unit of the player stood: the server's record of the player
# after the turn holds one unit more there.
server_mark=$(lines "$server_log")
client_mark=$(lines "$log")
xp move 760 12 || fail "cannot move the pointer"
frames_pass 2
mark_screen before-turn
key Control_L space
turn_ends Turn3
done_step
units_before=$(grep -cE "^unit [0-9]+ $city_x $city_y " "$work/Turn2.txt")
units_after=$(grep -cE "^unit [0-9]+ $city_x $city_y " "$work/Turn3.txt")
((units_after == units_before + 1)) ||
    fail "the server's record shows $units_after units of the player in the first city after the turn, $units_before before it"

step "SelectNewUnit"
# The new unit is the territory's unit (the refitted one stands beside the
# city): a click on the city's territory selects it, and the selection panel
# shows it. The client may select it of its own at the turn's start: a click
# on the city's other neighbour, where no unit of the player stands, clears
# that first (Escape there opens the game's menu instead).
if [[ "$move_direction" == east ]]; then no_unit=$west_of_middle; else no_unit=$east_of_middle; fi
centre_on_city
if ! changed "$work/refit-selected.png" $selection_title_rect 0.1; then
    rest_on $no_unit
    settle=gone change_region 0.3 $selection_rect click $no_unit
fi
rest_on 760 12
mark_screen before-new-unit
rest_on $city_territory
settle=gone change_region 0.02 $selection_rect click $city_territory
rest_on 760 12
frames_pass 2
wait_still $selection_loadout_rect 30
changed "$work/refit-selected.png" $selection_title_rect 0.1 && fail "the click on the city selected no unit"
changed "$work/before-new-unit.png" $selection_rect 0.1 || fail "the selection panel does not show the new unit"
done_step
rest_on $no_unit
settle=gone change_region 0.3 $selection_rect click $no_unit
rest_on 760 12

step "ExitToMainMenu"
open_window "$menu_rect" Escape
server_mark=$(lines "$server_log")
# The game's menu names the local faction above its buttons, which puts To
# main menu a little higher than in a new game's menu. The pointer rests on
# the button first; its lit look alone is not the menu's change.
rest_on $to_main_menu
settle=gone change_region 0.3 $menu_rect click $to_main_menu
shot "$(printf %02d "$step_number")-$step_name-Closed"
fps_to=$(lines "$work/hud/fps")
# The pointer leaves the button: at its place in the main menu it would light
# Website up and open its hint.
xp move 760 12 || fail "cannot move the pointer"
# Leaving the game takes the world screen's fade-out, frame by slow frame.
wait_log "$server_log" "Quit." "$server_mark" 600
cp "$server_log" "$shots/TarsuneServer-1.log"
wait_main_menu
done_step

quit_game

figures
echo "wholegame: screenshots and logs in $shots"
