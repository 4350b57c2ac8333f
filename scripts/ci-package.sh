#!/usr/bin/env bash
# CI: the Debian packages as a user gets them. Builds them (make package),
# checks them with lintian (no errors allowed), installs them with apt, runs
# the installed game offscreen to the menu and back out, starts the installed
# room service (through systemd where it runs, else its unit's ExecStart line
# as written, with the unit's environment file and user), connects the
# installed game to it, then purges both packages and checks nothing is left.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -qq)
unit=/lib/systemd/system/janggi-server.service
conf=/etc/janggi-server/janggi-server.conf
work=$(mktemp -d)
server_pid=
cleanup() {
  if [[ -n "$server_pid" ]]; then "${sudo[@]}" kill "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "ci-package: $*" >&2; exit 1; }

rm -f build/package/*.deb
make package
debs=(build/package/*.deb)
[[ ${#debs[@]} -eq 2 ]] || fail "expected two packages, found ${debs[*]}"
lintian --fail-on error "${debs[@]}" || fail "lintian found errors"


"${apt[@]}" install "${debs[@]/#/./}" >/dev/null
[[ -x /usr/games/janggi && -x /usr/sbin/janggi-server ]] || fail "binaries not installed"
getent passwd janggi-server >/dev/null || fail "no janggi-server system user"

# A game without a display: SDL's offscreen video and dummy audio.
run_game() {  # run_game NAME SCRIPT [options...]
  local name=$1 script=$2
  shift 2
  printf '%b' "$script" > "$work/$name.txt"
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy JANGGI_LOG=warn \
    XDG_DATA_HOME="$work/xdg-$name" timeout 120 /usr/games/janggi --offscreen \
    --script "$work/$name.txt" --trace "$work/$name.jsonl" "$@" \
    || fail "the installed game exited with $? ($name)"
}

# To the menu and back out: the back key asks to quit, yes quits.
run_game menu 'until MenuScene 20\nwait 0.5\ntap 480 696.5\nwait 0.3\nkey back\nwait 0.3\ntap 506 739.5\nwait 1\n' \
  --server embedded:0 --fixed-step
grep -q '"name":"MenuScene"' "$work/menu.jsonl" || fail "the installed game never reached the menu"
grep -q '"name":"exit"' "$work/menu.jsonl" || fail "the back key did not offer to quit"
[[ -f "$work/xdg-menu/ninefold-board/settings.json" ]] || fail "player data not under XDG_DATA_HOME"

# The room service on a free port, set in its configuration file.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"${sudo[@]}" sed -i "s/--port [0-9]*/--port $port/" "$conf"
if [[ -d /run/systemd/system ]]; then
  "${sudo[@]}" systemctl restart janggi-server.service
else
  # What systemd would do: the unit's user, its environment file, its
  # ExecStart line with the variables expanded.
  user=$(sed -n 's/^User=//p' "$unit")
  exec_start=$(sed -n 's/^ExecStart=//p' "$unit")
  set -a
  # shellcheck source=/dev/null
  . "$conf"
  set +a
  read -r -a command <<< "$(eval echo "$exec_start")"
  "${sudo[@]}" setpriv --reuid="$user" --regid="$user" --init-groups \
    "${command[@]}" > "$work/server.log" 2>&1 &
  server_pid=$!
fi
for _ in $(seq 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done

# The installed game at that service, in real time: past the version check,
# then a search that connects.
run_game online 'until MenuScene 20\nwait 0.5\ntap 480 696.5\nwait 0.3\ntap 360 690\nwait 4\n' \
  --server "ws://127.0.0.1:$port"
grep -q '"name":"MenuScene"' "$work/online.jsonl" || fail "no menu with the installed service"
grep -q '"step":"connected"' "$work/online.jsonl" || fail "the game did not connect to the service"

if [[ -n "$server_pid" ]]; then
  "${sudo[@]}" kill "$server_pid"
  wait "$server_pid" 2>/dev/null || true
  server_pid=
fi
"${apt[@]}" purge ninefold-board janggi-server >/dev/null
for path in /usr/games/janggi /usr/sbin/janggi-server /usr/share/games/ninefold-board \
            /etc/janggi-server "$unit"; do
  [[ ! -e "$path" ]] || fail "$path left after purge"
done
echo "ci-package: packages built, installed, run and purged"
