#!/usr/bin/env bash
# Runs a test executable against a private GNOME Keyring: its own D-Bus session, home and XDG dirs,
# and a login keyring created and unlocked with a random password. Fails when the keyring cannot be
# started; the test never reaches the keyring of the user who runs it.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 <test executable> [test arguments]" >&2
  exit 2
fi

for tool in dbus-run-session dbus-send gnome-keyring-daemon secret-tool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "keyring test: $tool is not installed (scripts/setup installs it)" >&2
    exit 1
  fi
done

root=$(mktemp -d "${TMPDIR:-/tmp}/zorvan-keyring.XXXXXX")
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/home" "$root/data" "$root/config" "$root/cache" "$root/run"
chmod 700 "$root" "$root/run"

export HOME="$root/home" XDG_DATA_HOME="$root/data" XDG_CONFIG_HOME="$root/config" \
  XDG_CACHE_HOME="$root/cache" XDG_RUNTIME_DIR="$root/run" ZORVAN_KEYRING_TEST_ROOT="$root"
# Asked to create a keyring with a display around, the daemon would wait on a password dialog.
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS GNOME_KEYRING_CONTROL SSH_AUTH_SOCK

# A private session bus with nothing to activate: a keyring daemon that a test stops stays stopped
# (the stock configuration would start a new, locked one on the next call).
cat > "$root/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$root/run</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF

# An empty password creates no keyring.
ZORVAN_KEYRING_PASSWORD=$(head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n')
export ZORVAN_KEYRING_PASSWORD

# Not exec: the trap removes the private home afterwards.
dbus-run-session --config-file="$root/bus.conf" -- bash -c '
set -euo pipefail
daemon_env=$(printf "%s" "$ZORVAN_KEYRING_PASSWORD" | gnome-keyring-daemon --daemonize --unlock --components=secrets) || {
  echo "keyring test: gnome-keyring-daemon did not start" >&2
  exit 1
}
unset ZORVAN_KEYRING_PASSWORD
while IFS= read -r line; do
  case "$line" in *=*) export "$line" ;; esac
done <<< "$daemon_env"

owner_pid() {
  dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets 2>/dev/null |
    awk "{print \$NF}"
}
# The daemon claims its name on the bus a moment after it has detached.
daemon_pid=""
for _ in $(seq 1 100); do
  daemon_pid=$(owner_pid || true)
  [ -n "$daemon_pid" ] && break
  sleep 0.1
done
if [ -z "$daemon_pid" ]; then
  echo "keyring test: no Secret Service on the private session bus" >&2
  exit 1
fi
export ZORVAN_KEYRING_DAEMON_PID="$daemon_pid"
status=0
"$@" || status=$?
kill "$daemon_pid" 2>/dev/null || true
exit "$status"
' zorvan-keyring-test "$@"
