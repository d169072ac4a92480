#!/usr/bin/env bash
# tools/install-deps as ./run and ./test call it, with a PATH of stand-ins:
# id (root or not), dpkg-query (which packages are installed),
# dpkg-checkbuilddeps (the Build-Depends met or not), apt-get (notes its
# calls) and, in some cases, sudo (notes that it was used). Without root
# and without sudo it names the missing packages and the commands to run as
# root, with status 1 and no apt-get; otherwise it installs through sudo,
# or directly as root.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
script="$(cd "$(dirname "$0")/../.." && pwd)/tools/install-deps"
tree="$(dirname "$(dirname "$script")")"

bin="$WORK/bin"
mkdir -p "$bin"
for tool in dirname awk tr grep cat; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
cat >"$bin/id" <<'EOF'
#!/bin/bash
[ "$1" = -u ] && echo "$FAKE_UID"
EOF
cat >"$bin/dpkg-query" <<'EOF'
#!/bin/bash
for name in $FAKE_MISSING; do
  [ "$name" = "${!#}" ] && { echo "dpkg-query: no packages found matching $name" >&2; exit 1; }
done
echo "install ok installed"
EOF
cat >"$bin/dpkg-checkbuilddeps" <<'EOF'
#!/bin/bash
exit "$FAKE_BUILD_DEPENDS_STATUS"
EOF
cat >"$bin/apt-get" <<'EOF'
#!/bin/bash
echo "${THROUGH_SUDO:+sudo }apt-get $*" >>"$CALLS"
EOF
cat >"$WORK/sudo" <<'EOF'
#!/bin/bash
THROUGH_SUDO=1 exec "$@"
EOF
chmod +x "$bin"/* "$WORK/sudo"

apt="apt-get -y -qq --no-install-recommends"
# mode | uid | sudo on PATH | missing packages | Build-Depends status |
# status | what standard error says (lines, "^" between) | the apt-get calls ("^" between)
cases=(
  "run|1000|no|cmake libncurses-dev|0|1|install-deps: these Debian packages are missing: cmake libncurses-dev^install-deps: there is no sudo and this is not root; as root, run:^  apt-get install cmake libncurses-dev|"
  "test|1000|no|tmux libgtest-dev|1|1|install-deps: these Debian packages are missing: tmux libgtest-dev^install-deps: there is no sudo and this is not root; as root, run:^  apt-get install tmux libgtest-dev^  apt-get build-dep $tree/|"
  "test|1000|no||1|1|install-deps: the Build-Depends of debian/control are not met (versions)^install-deps: there is no sudo and this is not root; as root, run:^  apt-get build-dep $tree/|"
  "run|1000|no||0|0||"
  "test|1000|no||0|0||"
  "run|1000|yes|cmake|0|0||sudo $apt update^sudo $apt install cmake"
  "run|0|no|cmake|0|0||$apt update^$apt install cmake"
  "test|0|no|lintian|1|0||$apt update^$apt install lintian^$apt build-dep $tree/"
)
for case in "${cases[@]}"; do
  IFS='|' read -r mode uid with_sudo missing build_depends expected_status expected_err expected_calls <<<"$case"
  step "$mode as uid $uid, sudo: $with_sudo, missing: ${missing:-nothing}, Build-Depends status $build_depends"
  rm -f "$bin/sudo" "$WORK/calls"
  touch "$WORK/calls"
  [ "$with_sudo" = yes ] && ln -s "$WORK/sudo" "$bin/sudo"
  status=0
  env -i PATH="$bin" CALLS="$WORK/calls" FAKE_UID="$uid" FAKE_MISSING="$missing" \
    FAKE_BUILD_DEPENDS_STATUS="$build_depends" "$BASH" "$script" "$mode" >"$WORK/out" 2>"$WORK/err" || status=$?
  [ "$status" = "$expected_status" ] || fail "status $status, expected $expected_status: $(cat "$WORK/err")"
  [ "$(cat "$WORK/err")" = "$(tr '^' '\n' <<<"$expected_err" | sed '/^$/d')" ] ||
    fail "standard error: $(cat "$WORK/err")"
  [ "$(cat "$WORK/calls")" = "$(tr '^' '\n' <<<"$expected_calls" | sed '/^$/d')" ] ||
    fail "apt-get calls: $(cat "$WORK/calls")"
done
