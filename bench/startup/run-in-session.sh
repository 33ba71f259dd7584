#!/usr/bin/env bash
# The start-up cases as a person on a desktop meets them, inside a private `dbus-run-session` with an
# unlocked GNOME Keyring (started by scripts/bench):
#   baseline  the empty ApplicationWindow
#   login     the app to the first frame of "/login", nothing stored
#   home      a returning user: a stored token pair, to the first frame of "/home" against the demo
#             service on loopback
#   login-gl, home-gl  the same with OpenGL forced (QSG_RHI_BACKEND=opengl), for comparison where the
#             app picks the software renderer (a machine without a GPU)
#   baseline-sw  the empty window drawn by the software renderer (QT_QUICK_BACKEND=software)
#   traffic-300, traffic-20000  the administrator, returning, to the first frame that holds a client card
#             of "/admin/traffic", against a demo service with 300 and with 20,000 generated clients
# Prints one line per run: "<case> <ms from main() to the first frame> <ms from the launch to the first
# frame> <wall ms> <peak RSS KiB> <renderer>".
set -euo pipefail
app=$1 baseline=$2 service=$3 runs=$4 work=$5

export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache \
    XDG_STATE_HOME=$work/state
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"

# The login keyring, created and unlocked; the daemon never sees the display (it would wait on a
# password dialog there).
daemon_env=$(printf '%s' "bench-$RANDOM-$RANDOM" | env -u DISPLAY gnome-keyring-daemon --daemonize --unlock --components=secrets)
while IFS= read -r line; do case "$line" in *=*) export "${line?}" ;; esac; done <<<"$daemon_env"
for _ in $(seq 100); do
    dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true && break
    sleep 0.1
done

# Starts a demo service with N generated clients; sets base_url. Its log is "$work/service-N.log".
start_service() {
    local clients=$1 log="$work/service-$1.log"
    "$service" --port 0 --access-ttl 86400 --extra-clients "$clients" >"$log" 2>&1 &
    service_pids+=($!)
    base_url=""
    for _ in $(seq 300); do
        base_url=$(grep -m1 -o 'listening on http://127\.0\.0\.1:[0-9]*' "$log" | sed 's/^listening on //' || true)
        [ -n "$base_url" ] && break
        sleep 0.1
    done
    [ -n "$base_url" ] || { echo "bench: the demo service did not start" >&2; exit 1; }
}
service_pids=()
trap 'kill "${service_pids[@]}" 2>/dev/null || true' EXIT

# A token pair of the account with this id, through the Telegram code the service printed at start:
# "telegram code for <name> (id <id>): <code>".
tokens_of() {
    local id=$1 log=$2 code
    code=$(sed -n "s/.*telegram code for .* (id $id): \([A-Z0-9]*\).*/\1/p" "$log" | head -n1)
    python3 - "$base_url" "$code" <<'PY'
import json, sys, urllib.request
base, code = sys.argv[1], sys.argv[2]
request = urllib.request.Request(base + "/app/auth/login-by-code", method="POST",
    data=json.dumps({"code": code, "device_uid": "bench-device", "platform": "linux"}).encode(),
    headers={"Content-Type": "application/json"})
answer = json.load(urllib.request.urlopen(request))["tokens"]
print(json.dumps({"a": answer["access_token"], "r": answer["refresh_token"]}, separators=(",", ":")))
PY
}

start_service 20000
base_20000=$base_url
admin_20000=$(tokens_of 1 "$work/service-20000.log")
start_service 300
base_300=$base_url
admin_300=$(tokens_of 1 "$work/service-300.log")
tokens=$(tokens_of 42 "$work/service-300.log")

forget() { secret-tool clear server Zorvan user auth_tokens_v2 2>/dev/null || true; }
store_tokens() {
    printf '%s' "$1" | secret-tool store --label="Zorvan/auth_tokens_v2" server Zorvan user auth_tokens_v2 type plaintext
}
remember() { store_tokens "$tokens"; }
remember_admin_300() { store_tokens "$admin_300"; }
remember_admin_20000() { store_tokens "$admin_20000"; }

# Microseconds of the wall clock, without starting a process.
now() { echo "${EPOCHREALTIME/./}"; }

# One run: "<ms from main() to the first frame, as the program prints it> <ms from the launch to the
# first frame> <wall ms to the end of the process> <peak RSS KiB>". The first frame is when the
# program's line arrives: the launch counts the loading of its libraries as well, which the program's
# own clock misses, and leaves out the tear-down that the wall time includes.
measure() {
    local start end line shown arrived renderer
    start=$(now)
    { /usr/bin/time -f '%M' -o "$work/rss" "$@" 2>"$work/stderr" || true; } | {
        IFS= read -r line || true
        arrived=$(now)
        cat >/dev/null
        echo "$arrived $line"
    } >"$work/line"
    end=$(now)
    read -r arrived line <"$work/line"
    [ -n "$line" ] || { echo "bench: the run printed nothing: $*" >&2; cat "$work/stderr" >&2; exit 1; }
    shown=$(sed -n 's/.* after \([0-9]*\) ms.*/\1/p' <<<"$line")
    renderer=$(sed -n 's/.* ms (\(.*\))$/\1/p' <<<"$line" | tr ' ' '-')
    echo "$shown $(( (arrived - start) / 1000 )) $(( (end - start) / 1000 )) $(cat "$work/rss") ${renderer:-toolkit}"
}

one() {
    local name=$1 prepare=$2
    shift 2
    $prepare
    echo "$name $(measure "$@")"
}

login=("$app" --api-base-url "$base_url" --exit-on-route /login)
home=("$app" --api-base-url "$base_url" --exit-on-route /home)
login_gl=(env QSG_RHI_BACKEND=opengl "${login[@]}")
home_gl=(env QSG_RHI_BACKEND=opengl "${home[@]}")
traffic_300=("$app" --api-base-url "$base_300" --exit-on-route /admin/traffic --exit-on-item clientCard)
traffic_20000=("$app" --api-base-url "$base_20000" --exit-on-route /admin/traffic --exit-on-item clientCard)
# Warm the page cache once, then take the cases in turn, so that a change in the machine's load
# touches each of them alike.
"$baseline" >/dev/null 2>&1 || true
forget && "${login[@]}" >/dev/null 2>&1 || true
remember && "${home[@]}" >/dev/null 2>&1 || true
forget && "${login_gl[@]}" >/dev/null 2>&1 || true
remember_admin_300 && "${traffic_300[@]}" >/dev/null 2>&1 || true
remember_admin_20000 && "${traffic_20000[@]}" >/dev/null 2>&1 || true
for _ in $(seq "$runs"); do
    one baseline true "$baseline"
    one login forget "${login[@]}"
    one home remember "${home[@]}"
    one login-gl forget "${login_gl[@]}"
    one home-gl remember "${home_gl[@]}"
    one baseline-sw true env QT_QUICK_BACKEND=software "$baseline"
    one traffic-300 remember_admin_300 "${traffic_300[@]}"
    one traffic-20000 remember_admin_20000 "${traffic_20000[@]}"
done
