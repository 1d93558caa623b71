#!/usr/bin/env bash
# Which folder of src/ may include which. Every quoted include of a header in another folder
# must follow a row of the tables below, and src/platform never includes a game header. A
# direction that is not listed fails the check: a new one is a design decision, so add its
# row with the reason here and in docs/architecture.md.
# usage: check-layering.sh [ROOT]   (ROOT holds src/; default .)
set -u
root=${1:-.}

# The game's folders. Every one of them may include src/platform.
# from     | may include                                 | why
game_table='
app        | content game road driving hud rewards menus | main, the runners and the tools drive the whole game
app        | autopilot                                   | a run with --autopilot makes the driver
autopilot  | game road driving                           | the driver reads the car, its road, the crossings and the traffic near the screen
content    | game road driving hud rewards menus         | the scene builders and templates make and configure every component
game       | road driving hud rewards menus              | the scene coordinator makes the car, road builder, spawner and destination and wires them to the display, menus and gift panel; the second chance goes through the ads controller
road       | game                                        | the road builder reads the level catalogue and the progress keys
road       | driving                                     | the builder hands the car to crossings and the spawner; crossings send traffic; the destination stops the car
road       | hud                                         | the city names belong to the play-screen display; the destination plays sounds
road       | menus                                       | the fireworks at the destination follow the vibration setting
driving    | game                                        | the progress keys; traffic reads the scene coordinator
driving    | road                                        | the car follows the road pieces and reacts to their lines; figures walk to the points of the lines
driving    | hud                                         | the car asks the display for the next order, pays fares into the cash and plays sounds
driving    | menus                                       | the car and the figures read the settings and the screen state
hud        | game                                        | the progress keys; the panels reload the scene through the coordinator
hud        | driving                                     | the display sets TouchDetected on the car and reads its flags; the engine sound follows the car
hud        | menus                                       | the first touch hides the home panel; the display reads the settings and the device adaptation
hud        | rewards                                     | the level-end panel asks the ads controller for rewarded videos and interstitials
rewards    | game                                        | the progress keys; a second chance goes back to the coordinator
rewards    | hud                                         | rewards pay out into the level-end panel; buttons play sounds
rewards    | menus                                       | the gift panel and the consent flow reach the garage, home panel, privacy button and device adaptation
menus      | game                                        | the progress keys; the home screen and the device adaptation read the coordinator
menus      | driving                                     | the car changer gives the car its look
menus      | hud                                         | menus open and close the display and its widgets and play sounds
menus      | rewards                                     | the home screen and the garage show rewarded videos and interstitials
'

# Inside src/platform.
# from     | may include                                 | why
platform_table='
geometry   | math                                        | maps and rectangles are made of vectors
core       | math                                        | transforms hold vectors
core       | services trace tween                        | the engine carries the services, the trace and the tween manager; they work on it in turn
services   | core                                        | services are engine systems and signal through it
services   | audio input                                 | the desktop services bundle the sound device, the input and gamepad rumble
services   | trace                                       | haptic pulses are traced
services   | store                                       | the local game service keeps its leaderboard in the progress file, opened like the store
trace      | core                                        | trace lines carry the frame and the game time
tween      | core math                                   | tweens move objects and values
audio      | core trace                                  | the sound system is an engine system; plays are traced
input      | core math                                   | input is an engine system
input      | geometry                                    | pointers map from drawable pixels to the canvas through the letterbox
physics    | core math                                   | bodies and colliders are components on objects
render     | core math geometry                          | drawing walks the world and maps with affine maps
render     | ui                                          | the renderer paints the widgets of the canvases, in between the world layers
ui         | core math geometry                          | widgets are components laid out with rectangles and affine maps
ui         | input                                       | the event system takes the pointers from the input
ui         | render                                      | an image shows a sprite; world-space canvases are placed by the main camera
ui         | services                                    | the ad card is a widget over the local ad network: banner and full-screen ads
'

declare -A allowed=()
declare -A known=()
read_table() { # prefix table
    local prefix=$1 from to why t
    while IFS='|' read -r from to why; do
        from=$(echo "$from" | xargs)
        [ -z "$from" ] && continue
        known["$prefix$from"]=1
        for t in $to; do
            allowed["$prefix$from>$prefix$t"]=1
            known["$prefix$t"]=1
        done
    done <<<"$2"
}
read_table "" "$game_table"
read_table "platform/" "$platform_table"
known[platform]=1

# The folder a path under src/ belongs to: the first part, or platform/<second part>.
folder_of() {
    local first=${1%%/*} rest=${1#*/}
    if [ "$first" = platform ]; then
        echo "platform/${rest%%/*}"
    else
        echo "$first"
    fi
}

bad=0
checked=0
while IFS= read -r file; do
    rel=${file#"$root/src/"}
    case $rel in */*) ;; *) continue ;; esac
    from=$(folder_of "$rel")
    top=${from%%/*}
    if [ -z "${known[$from]:-}" ] && [ -z "${known[$top]:-}" ]; then
        echo "src/$from has no row in the layering table ($rel)"
        bad=1
        continue
    fi
    lineno=0
    while IFS= read -r line; do
        lineno=$((lineno + 1))
        [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
        inc=${BASH_REMATCH[1]}
        case $inc in */*) ;; *) continue ;; esac
        to=$(folder_of "$inc")
        [ -n "${known[${to%%/*}]:-}" ] || [ -d "$root/src/${to%%/*}" ] || continue # not ours
        checked=$((checked + 1))
        [ "$from" = "$to" ] && continue
        if [ "$top" = platform ]; then
            if [ "${to%%/*}" != platform ]; then
                echo "src/$rel:$lineno: the engine includes a game header: $inc"
                bad=1
            elif [ -z "${allowed["$from>$to"]:-}" ]; then
                echo "src/$rel:$lineno: $from may not include $to: $inc"
                bad=1
            fi
        elif [ "${to%%/*}" != platform ] && [ -z "${allowed["$from>$to"]:-}" ]; then
            echo "src/$rel:$lineno: $from may not include $to: $inc"
            bad=1
        fi
    done <"$file"
done < <(find "$root/src" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if [ $bad != 0 ]; then
    echo "layering: directions outside the table (scripts/check-layering.sh, docs/architecture.md)"
    exit 1
fi
if [ $checked = 0 ]; then
    echo "layering: no include found under $root/src"
    exit 1
fi
echo "layering: $checked includes follow the table; src/platform includes no game header"
