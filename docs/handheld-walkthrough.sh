#!/bin/sh
# Replays the walkthrough of docs/handheld.md on a virtual display with a real mouse and
# keyboard (xdotool) and takes the screenshots beside this file. Needs Xvfb, xdotool and
# ImageMagick's import; signatures come from the sample data.
#   docs/handheld-walkthrough.sh [BUILD_DIR] [DATA_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
data=${2:-$here/../../shared/data}/svc2004-task1
device=$(mktemp -d /tmp/handheld-walkthrough-XXXXXX)
export DISPLAY=:97
Xvfb $DISPLAY -screen 0 1024x768x24 >/dev/null 2>&1 & xvfb=$!
sleep 1
LSAN_OPTIONS=detect_leaks=0 "$build/bin/handheld" --device "$device/device" --zoom 2 \
    >"$device/handheld.log" 2>&1 & shell=$!
trap 'kill $shell $xvfb 2>/dev/null; rm -rf "$device"' EXIT
sleep 3

# Device pixels to display pixels: the screen sits 12 px into the bezel, zoom 2.
tap() { xdotool mousemove $((24 + 2 * $1)) $((24 + 2 * $2)) click 1; sleep "${3:-1}"; }
power() { xdotool mousemove 424 698 click 1; sleep "${1:-1.5}"; }
shot() { import -window root -crop 528x736+0+0 +repage "$here/handheld-$1.png"; }
# Writes a signature file into the signature pad at the pace of its time stamps.
sign() {
    awk -v L=27 -v T=96 -v W=186 -v H=111 '
        NR == 1 { next }
        { x[NR] = $1; y[NR] = $2; t[NR] = $3; b[NR] = $4; n = NR
          if (NR == 2 || $1 < minx) minx = $1; if (NR == 2 || $1 > maxx) maxx = $1
          if (NR == 2 || $2 < miny) miny = $2; if (NR == 2 || $2 > maxy) maxy = $2 }
        END {
            s = W / (maxx - minx); if (H / (maxy - miny) < s) s = H / (maxy - miny)
            ox = L + (W - s * (maxx - minx)) / 2; oy = T + (H - s * (maxy - miny)) / 2
            down = 0; last = t[2]
            for (i = 2; i <= n; i++) {
                dt = (t[i] - last) / 1000; last = t[i]
                if (dt > 0) printf "sleep %.3f ", dt
                px = 24 + 2 * int(ox + (x[i] - minx) * s); py = 24 + 2 * int(oy + (y[i] - miny) * s)
                if (b[i] == 0) { if (down) printf "mouseup 1 "; down = 0; printf "mousemove %d %d ", px, py }
                else { printf "mousemove %d %d ", px, py; if (!down) printf "mousedown 1 "; down = 1 }
            }
            if (down) printf "mouseup 1"
        }' "$data/$1" | xargs xdotool
    sleep 0.5
}
accept() { tap 119 225 1.5; }

shot 01-today
tap 120 103; shot 02-control-panel
tap 40 65 1.5; shot 03-setup
tap 17 54; tap 45 84 1.5; shot 04-tips
tap 104 274 1.5
sign U1S1.TXT; shot 05-enroll-first; accept; shot 06-enroll-message
for n in 2 3 4; do tap 86 165; sign U1S$n.TXT; accept; done
shot 07-enrolled
tap 119 225 1.2; shot 08-setup-enabled
tap 188 122; shot 08-idle-list; xdotool key Escape; sleep 0.5
tap 224 12 1.5
tap 139 114 0.3; xdotool type --delay 40 Quill2026x
tap 139 145 0.3; xdotool type --delay 40 Quill2026x; sleep 0.3; shot 09-set-password
tap 91 185 1.5
tap 12 12; shot 10-start-menu; tap 45 35; shot 11-today-locked
power; shot 12-off
tap 120 181; shot 12-off-list; xdotool key Escape; sleep 0.5
power 2; shot 13-gate
sign U1S6.TXT; accept; shot 14-unlocked
power; power 2
for n in 1 2 3; do sign U2S$n.TXT; accept; [ "$n" = 1 ] && shot 15-mismatch; tap 119 156 1.5; done
sleep 1; shot 16-off-after-three
tap 119 216 2
tap 56 225 1.5; xdotool type --delay 40 Quill2026x; sleep 0.3; shot 17-password-prompt
xdotool key Return; sleep 1.5; shot 18-unlocked-by-password
