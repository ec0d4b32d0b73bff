#!/usr/bin/env bash
# The README's latitude study across machines: GNU parallel's --sshlogin
# through a real sshd, started here on 127.0.0.1 on a spare port with a
# throwaway host key, client key and configuration, and stopped by its
# process id. The study's lines are those of the serial study.
#   ssh_study_test.sh SUNHEAT_MODEL [--broken]
# (--broken: the remote side runs other parameters; the test must fail.)
set -uo pipefail
model=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")  # the remote login starts in its home
broken=${2:-}
for tool in parallel ssh ssh-keygen /usr/sbin/sshd; do
  command -v "$tool" > /dev/null || { echo "$tool is not installed (Debian: parallel, openssh-server): skipped"; exit 77; }
done
# sshd wants its privilege separation folder, which the package makes at
# boot; made here where this user may.
if [ ! -d /run/sshd ] && ! mkdir -p /run/sshd 2> /dev/null; then
  echo "no /run/sshd and no right to make it: skipped"
  exit 77
fi
work=$(mktemp -d)
sshd_pid=
cleanup() {
  [ -n "$sshd_pid" ] && kill "$sshd_pid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/../check_helpers.sh"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
ssh-keygen -q -t ed25519 -N '' -f "$work/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$work/client_key"
cp "$work/client_key.pub" "$work/authorized_keys"
chmod 700 "$work"
cat > "$work/sshd_config" <<CONFIG
ListenAddress 127.0.0.1
Port $port
HostKey $work/host_key
AuthorizedKeysFile $work/authorized_keys
PidFile $work/sshd.pid
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
PermitRootLogin prohibit-password
CONFIG
cat > "$work/ssh_config" <<CONFIG
Host study-machine
  HostName 127.0.0.1
  Port $port
  IdentityFile $work/client_key
  IdentitiesOnly yes
  UserKnownHostsFile /dev/null
  StrictHostKeyChecking no
  LogLevel ERROR
  BatchMode yes
CONFIG
/usr/sbin/sshd -D -e -f "$work/sshd_config" 2> "$work/sshd.log" &
sshd_pid=$!
for _ in $(seq 50); do
  ssh -F "$work/ssh_config" study-machine true 2> /dev/null && break
  sleep 0.1
done
check "sshd answers on 127.0.0.1:$port" ssh -F "$work/ssh_config" study-machine true

latitudes=(-60 -30 0 30 0.89011792rad)
remote=$model
[ "$broken" = --broken ] && remote="$model --process-noise 0.7"
set -o pipefail
# As the README gives it, the jobs sent through the machine's login.
printf '%s\n' "${latitudes[@]}" |
  parallel --ssh "ssh -F $work/ssh_config" --sshlogin 2/study-machine -k \
    "$remote" --summary --hours 2000 --latitude {} |
  awk 'NR == 1 || !/^latitude;/' > "$work/study.csv"
check "parallel --sshlogin: the pipeline's status 0" test $? -eq 0
printf '%s\n' "${latitudes[@]}" |
  while read -r latitude; do "$model" --summary --no-header --hours 2000 --latitude "$latitude"; done > "$work/serial.csv"
check "parallel --sshlogin: the serial study's lines, in order" cmp -s <(tail -n +2 "$work/study.csv") "$work/serial.csv"
check "  under its header" test "$(head -n 1 "$work/study.csv" | cut -c1-9)" = "latitude;"
finish
